// The transfer form with the transfer records of a date range ("Option.ZJHZ"): direction, bank,
// currency, amount and bank password above a host list of the records; only reset acts.
#pragma once

#include <string>

#include "addin/core/hostctrl.h"
#include "addin/core/pagebase.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"

class CDlgZJHZ : public CFeatureDlg {
 public:
  enum { kListId = 100 };
  CDlgZJHZ();

  int m_setUp = 0;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnRefresh(WPARAM, LPARAM);
  void ResetForm();
  void Query();
  // The host-cache key of the records: their own, beside the contract list the others keep.
  static std::string RecordsKey();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnPasswordFocus();
  void ToList(UINT message, WPARAM w, LPARAM l);
  static std::string DateText(CDateTimeCtrl& picker);

  CComboBox m_currency, m_bank, m_direction;
  CDateTimeCtrl m_end, m_start;
  CHostTypedCtrl<IHostButton> m_transfer{"ButtonEx"}, m_query{"ButtonEx"}, m_reset{"ButtonEx"};
  CHostTypedCtrl<IHostSafeEdit> m_password{"SafeEdit"};
  CHostCtrl m_list{"AddinTList"};
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgZJHZ();
