// The option reminders' settings page ("SysSubSet_GGQQ", 个股期权) in the host's settings tree:
// the far-out-of-the-money threshold (brokers of group A) and the three open-position reminders.
#pragma once

#include "addin/core/pagebase.h"
#include "platform/ctl/controls.h"

class CSetOptionGGQQ : public CSettingDlg {
 public:
  CSetOptionGGQQ();

  int m_ratio = 0, m_queryReminder = 0, m_orderBox = 0, m_orderText = 0;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  int Apply(int code) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CEdit m_ratioEdit;
  bool m_attached = false;
  int m_showing = 0;   // the values being shown: the edit's change is ours
  void ShowValues();
};

CFeatureObject* CreateSetOptionGGQQ();
