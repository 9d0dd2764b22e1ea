// CWtProgSelDlg: the choice among up to three outside order programs (dialog 637).
#pragma once

#include "platform/ctl/dialog.h"

constexpr int kWtProgMax = 3;
constexpr int kWtProgNameSize = 50;

class CWtProgSelDlg : public CDialog {
 public:
  enum { IDD = 637, kList = 1001 };
  explicit CWtProgSelDlg(CWnd* parent = nullptr);
  // Set by the caller: the names (GB), their count and the current choice; after IDOK
  // m_nCurrent is the index chosen.
  char m_szNames[kWtProgMax][kWtProgNameSize] = {};
  int m_nCount = 0;
  int m_nCurrent = 0;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnDblClk();
  DECLARE_MESSAGE_MAP()
};
