// The transfer between the option account and the securities account of the same investor
// ("Option.ZJHB"): a direction, the option account's figure for it, an amount and the transfer.
#pragma once

#include <string>

#include "addin/core/hostctrl.h"
#include "addin/core/pagebase.h"
#include "platform/ctl/controls.h"

class CDlgZJHB : public CFeatureDlg {
 public:
  CDlgZJHB();

  int m_direction = -1;    // 0 into the option account, 1 out of it
  std::string m_amount, m_available, m_funds;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnRefresh(WPARAM, LPARAM);
  void OnDirectionChange();
  void OnTransfer();
  void ClearFields();

 private:
  void QueryFunds();
  void SubmitTransfer();
  void OnAmountChange();
  void Show();
  int Box(const char* text, UINT style, HWND owner);

  CComboBox m_currency, m_directions;
  CEdit m_amountEdit;
  CHostTypedCtrl<IHostButton> m_transfer{"ButtonEx"};
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgZJHB();
