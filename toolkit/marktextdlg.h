// CMarkTextDlg (dialog 776): the note of a security's text mark, written or removed.
#pragma once

#include <string>

#include "platform/ctl/dialog.h"
#include "toolkit/richeditex.h"

struct StockInfo;

class CMarkTextDlg : public CDialog {
 public:
  enum { IDD = 776, kEdit = 1996, kDelete = 287 };
  explicit CMarkTextDlg(CWnd* parent = nullptr);
  // Set before DoModal.
  StockInfo* m_pStock = nullptr;
  // After IDOK: the trimmed note as typed (display form, as notes and names are held).
  std::string m_strText;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Notes added since start-up (the late-hour message comes with the 133rd).
  static int s_nAdded;

 protected:
  afx_msg void OnDeleteMark();
  DECLARE_MESSAGE_MAP()

 private:
  CRichEditEx m_edit;
};

// The dialog for one security; on OK the note is stored (SetGpMarkText). IDOK, IDCANCEL, or
// IDCANCEL after "刪除標記" cleared the mark.
int EditGpMarkText(CWnd* parent, StockInfo* stock);
