// The open-position order page of "Option.MRKC", "Option.MCKC" and "Option.BDKCEX": the order
// column (contract, price type, price, quantity, maxima, warning), the contract-selection panel
// (underlying, expiry, strike, call/put, trading code), the host's mini quote and contract list.
#pragma once

#include <string>

#include "addin/pages/orderpage.h"

// The list filter of the selection panel (empty texts for "any"; both boxes, one or none).
std::string ContractListFilter(const std::string& underlying, const std::string& expiry,
                               const std::string& strike, bool call, bool put, long broker);

class CDlgKC : public COrderPage {
 public:
  enum { kKindBuyOpen = 100, kKindSellOpen = 101, kKindCoveredOpen = 104 };
  // Cache numbers beside the contract list: the locked underlyings, one underlying's contracts.
  enum { kCacheLocked = 1306, kCacheUnderlying = 1322 };
  CDlgKC();

  int m_openKind = kKindBuyOpen;
  std::string m_f113 = "1", m_f130 = "0", m_f1217;
  int m_optionType = -1;
  int m_nearExpiry = 0, m_outOfMoney = 0;
  // Texts bound to the controls, GBK.
  std::string m_code, m_name, m_tradingCode, m_unit, m_funds, m_price, m_maxOpen, m_quantity,
      m_underlying, m_underlyingName;
  std::string m_lastUnderlying;   // the last valid text of the underlying combo

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  void SetupMode();
  void ReadFields();
  void WriteFields();
  void ClearContract();
  void EmptyContractFields();
  void ClearAll();

  void RequestContractList();
  void RequestLockedUnderlyings();
  void QueryContracts(const std::string& underlying, const std::string& f113,
                      const std::string& f130, const std::string& f1217);
  void QueryOrderInfo(const std::string& code, const std::string& underlying,
                      const std::string& price, int optionType, int priceType, int tag);
  void SendOrder(int priceType, const std::string& code, const std::string& price,
                 const std::string& quantity);
  void RequeryMaxOpen();
  void RebuildTradingCodes();
  void ApplyListFilter(const std::string& filter);

  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnRefresh(WPARAM, LPARAM) override;
  void Reload() override;
  LRESULT OnListRowChosen(WPARAM, LPARAM text);
  void OnCodeChange();
  void OnOrder() override;
  void OnQuery();

  CHostTypedCtrl<IHostLabel>& Warning() { return m_warning; }

 protected:
  BOOL PageKey(WPARAM key, HWND focus) override;

 private:
  void OnPriceTypeChanged();
  void OnTakeMaximum();
  void OnPriceChanged();
  void OnQuantityChanged();
  void OnPriceKillFocus();
  void OnCodeFocus();
  void OnSelectionChanged();
  void OnBoxClicked();
  void OnLockedChanged();
  void OnUnderlyingSelected();
  void OnUnderlyingEdited();
  void OnOrderAnswer(IJelkJob* job);
  void OnContractListAnswer(IJelkJob* job, LPARAM tag);
  void OnOrderInfoAnswer(IJelkJob* job);
  std::string MaxOpenText(const std::string& field) const;
  void OnLockedAnswer(IJelkJob* job);
  void OnUnderlyingAnswer(IJelkJob* job);
  void ResetCombo(CComboBox& combo, UINT textId);
  void LoadCodeForOrder(const std::string& code);

  CComboBox m_underlyings, m_locked, m_expiries, m_strikes, m_tradingCodes;
  CHostTypedCtrl<IHostButton> m_all{"ButtonEx"}, m_reset{"ButtonEx"}, m_order{"ButtonEx"},
      m_query{"ButtonEx"};
  CHostTypedCtrl<IHostButton> m_radioCall{"RadioButton"}, m_radioPut{"RadioButton"};
  CHostTypedCtrl<IHostButton> m_boxCall{"CheckBoxEx"}, m_boxPut{"CheckBoxEx"};
  CHostTypedCtrl<IHostLabel> m_warning{"Label"};
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgKC();
