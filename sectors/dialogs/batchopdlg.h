// CBatchOperateDlg (dialog 569): the securities of a list (the screen, the whole report or the
// clipboard's) ticked and added to a custom sector, deleted from the sector shown, or marked.
#pragma once

#include <vector>

#include "platform/ctl/dialog.h"

class CBatchOperateDlg : public CDialog {
 public:
  enum {
    IDD = 569, kList = 1303, kAdd = 27, kDelete = 36, kMarkMenu = 1897, kAll = 1408, kNone = 43,
    kInvert = 44, kMaxStocks = 9900, kCmdFirst = 33781, kCmdLast = 33797
  };
  explicit CBatchOperateDlg(CWnd* parent = nullptr);
  // Set by the opener before DoModal (at most kMaxStocks are taken).
  void SetStocks(const int* indices, int count);
  std::vector<int> m_Stocks;
  int m_nListType = 15;
  int m_nBlockCode = -1;
  int m_bNoDelete = 1;
  int m_bSortSuffix = 0;
  int m_bTopMost = 0;
  int m_bWholeReport = 0;
  BYTE m_bFromClipboard = 0;
  // Read after the run: a deletion went through.
  int m_bChanged = 0;

  BOOL OnInitDialog() override;

 protected:
  afx_msg void OnAdd();
  afx_msg void OnDelete();
  afx_msg void OnAll();
  afx_msg void OnNone();
  afx_msg void OnInvert();
  afx_msg void OnMarkMenu();
  afx_msg void OnMarkCommand(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<int> Ticked() const;
};
