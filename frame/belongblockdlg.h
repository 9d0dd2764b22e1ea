// CBelongBlockDlg (dialog 568): the modeless list of every sector holding one security, which
// follows the active security on request and shows a sector in the quote grid with the security
// located. The main frame creates it on message 6040 and releases it on its close notice.
#pragma once

#include <vector>

#include "platform/ctl/dialog.h"
#include "sectors/blocks/belongblocks.h"

// The category text and image of a sector code in the list.
const char* BelongBlockKind(int code, int* image);

class CBelongBlockDlg : public CDialog {
 public:
  enum { IDD = 568, kList = 1759, kOther = 1755, kFollow = 1881, kTheme = 1882 };
  static constexpr UINT kMsgShowSecurity = 6040;
  static constexpr int kMaxRows = 884;
  explicit CBelongBlockDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // Fills the list for the security (a negative index or one naming nothing leaves it as it is).
  void ShowSecurity(int index);
  int ShownSecurity() const { return m_shown; }
  const std::vector<GpListEntry>& Rows() const { return m_rows; }
  // The double-click on row r, column c (3: the index column).
  void OpenRow(int r, int column);
  // The check states kept between openings (process memory).
  static BOOL s_bFollow, s_bTheme;

 protected:
  afx_msg LRESULT OnShowSecurity(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnListDblClk(NMHDR*, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<GpListEntry> m_rows;
  int m_shown = -1;
};
