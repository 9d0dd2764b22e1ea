// The covered-call open page ("Option.BDKC"): from an underlying through expiry, strike and
// trading code (or an eight-digit contract code typed) to price and quantity; sells calls against
// the locked cover, with the covered securities (or the contract list) in the host list.
#pragma once

#include <string>

#include "addin/pages/orderpage.h"

class CDlgBDKCWT : public COrderPage {
 public:
  enum { kTagOrder = 1, kTagPriceCheck = 200, kTagListShown = 10000, kTimerResend = 10005 };
  CDlgBDKCWT();

  // Texts bound to the controls, GBK.
  std::string m_underlying, m_underlyingName, m_price, m_quantity, m_maxOpen, m_name,
      m_tradingCode, m_amount, m_unit, m_code;
  int m_optionType = 0;
  bool m_autoLock = false;
  long m_listFunction = 1306;
  std::string m_risk;
  // The row chosen in the host list.
  std::string m_rowTradingCode, m_rowCode;
  bool m_codeTyped = false, m_rowMatch = false, m_skipListRefresh = false;
  // The last confirmed order, sent again on the timer.
  struct Saved {
    std::string code, tradingCode;
    double price = 0;
    int quantity = 0;
    std::string f113, f1217, f130;
    int priceType = 0;
  } m_saved;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOrder() override;
  LRESULT OnRefresh(WPARAM, LPARAM) override;
  void Reload() override;

  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnRowChosen(WPARAM, LPARAM text);
  void OnCodeChange();
  void OnContractCodeChange();
  void SelectContract();
  void RefilterContracts();
  void ClearContract();
  void ClearForm();
  void QueryList();
  void ShowCachedList();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The mini quote over 4035, the list beside it (the template has no list placeholder).
  void PlaceHostControls() override { PlaceBesideQuote(5); }
  // Underlying -> expiry -> strike -> trading code -> contract code, and back with Up.
  BOOL PageKey(WPARAM key, HWND focus) override;

 private:
  void ReadFields();
  void WriteFields();
  void QueryContracts();
  void QueryMaxQty(const std::string& underlying, const std::string& code, int optionType,
                   int f1217, const std::string& reference);
  void QueryMaxQtyAtPrice();
  void SendOrder(bool resend);
  void OnContracts(IJelkJob* job);
  void OnMaxQty(IJelkJob* job);
  void OnOrderAnswer(IJelkJob* job);
  void OnListAnswer(IJelkJob* job, int function, long tag);
  void OnPriceTypeChanged();
  void OnTakeAll();
  void OnAutoLock();
  void OnFilterChosen();
  void OnTradingCodeChosen();
  void UpdateAmount() override;

  CHostTypedCtrl<IHostButton> m_order{"ButtonEx"}, m_reset{"ButtonEx"}, m_all{"ButtonEx"};
  CHostTypedCtrl<IHostLabel> m_riskLabel{"Label"}, m_codeLabel{"Label"};
  CComboBox m_months, m_strikes, m_tradingCodes;
  CEdit m_underlyingEdit, m_contractEdit;
  bool m_attached = false;
  int m_clearing = 0;   // the page writes its own edits and selections
  bool m_resendArmed = false;
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgBDKCWT();
