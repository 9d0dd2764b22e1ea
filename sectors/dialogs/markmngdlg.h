// CMarkMngDlg (dialog 768): the marked securities listed by mark, their marks changed or removed
// in one go, put into a custom sector, and the mark file exported or merged in.
#pragma once

#include <vector>

#include "platform/ctl/dialog.h"

// The sixteen marks: the filter box and the list text of a value (1 to 16), null outside.
int MarkFilterBoxId(int value);
const char* MarkColumnText(int value);
// The marks' pop-up menu of a button, in its order: "取消标记", a separator, "标记文字", then the
// numbered and lettered marks (command 33781 + value).
void AppendMarkMenuItems(HMENU menu);
// Posts a repaint to the active view of the open-view registry (marks changed).
void RepaintActiveView();

class CMarkMngDlg : public CDialog {
 public:
  enum {
    IDD = 768, kList = 1303, kAll = 1408, kNone = 43, kToBlock = 27, kChange = 1897,
    kImport = 1594, kExport = 1593, kMaxRows = 9900, kCmdFirst = 33781, kCmdLast = 33797
  };
  explicit CMarkMngDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void FillList();
  // The listed security indices.
  const std::vector<int>& Rows() const { return m_rows; }
  BOOL m_bFilter[16];
  // Set while an import runs; the dialog then stays open.
  static BOOL s_bImporting;

 protected:
  afx_msg void OnFilter(UINT id);
  afx_msg void OnAll();
  afx_msg void OnNone();
  afx_msg void OnToBlock();
  afx_msg void OnChangeMenu();
  afx_msg void OnMarkCommand(UINT id);
  afx_msg void OnImport();
  afx_msg void OnExport();
  afx_msg void OnListDblClk(NMHDR*, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<int> CheckedRows() const;
  std::vector<int> m_rows;
};
