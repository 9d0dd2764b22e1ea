// CBlockIndexSetDlg (dialog 11034): the two options of the sector-index list, which industry
// classification it lists and how its rise column is computed.
#pragma once

#include "platform/ctl/dialog.h"

class CBlockIndexSetDlg : public CDialog {
 public:
  enum { IDD = 11034, kIndustry0 = 1373, kRise0 = 1376 };
  explicit CBlockIndexSetDlg(CWnd* parent = nullptr);
  int m_nIndustry = 0;   // 0 the program's industries, 1 the detailed ones, 2 the second-level Shenwan
  int m_nRiseMode = 0;   // 0 weighted rise of the members, 1 their average rise
  BOOL OnInitDialog() override;
  void OnOK() override;
};
