// The open page that starts from the underlying ("Option.BuyKC", "Option.SellKC"): an underlying
// typed or a row of the host list, narrowed by expiry, strike and call/put to a trading code (or
// an eight-digit contract code typed), then price, quantity, the order amount, the reminders
// around the confirmation and the order.
#pragma once

#include <string>

#include "addin/pages/orderpage.h"

class CDlgKCWT : public COrderPage {
 public:
  enum { kTagOrder = 1, kTagMaxOpen = 200, kTagPutReminder = 205 };
  // The buy page hides the margin row and moves what is below it up by this much.
  static constexpr int kMarginRowHeight = 20;
  CDlgKCWT();

  int m_openKind = 100;   // 100 buy open, 101 sell open
  int m_direction = 0;    // field 130: 0 buy, 1 sell
  long m_listFunction = 1296;
  int m_optionType = 0;
  // Texts bound to the controls, GBK.
  std::string m_underlying, m_underlyingName, m_tradingCode, m_code, m_name, m_margin, m_funds,
      m_price, m_maxOpen, m_quantity, m_amount, m_unit;
  std::string m_reminder1, m_reminder2;
  // A host-list row chosen: the contract to select once its underlying's contracts arrive.
  std::string m_pendingTradingCode, m_pendingCode;
  bool m_match = false, m_rowChosen = false, m_codeTyped = false;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOrder() override;
  LRESULT OnRefresh(WPARAM, LPARAM) override;
  void Reload() override;

  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnListRowChosen(WPARAM, LPARAM text);
  void OnUnderlyingChange();
  void OnContractCodeChange();
  void RebuildTradingCodes();
  void OnTradingCodeChosen();
  void ClearContract();
  void ClearAll();
  bool BuyPage() const { return m_openKind == 100; }

 protected:
  BOOL PageKey(WPARAM key, HWND focus) override;
  void PlaceHostControls() override { PlaceBesideQuote(0); }

 private:
  void SetupMode();
  void ReadFields();
  void WriteFields();
  void RequestContractList(long function);
  void QueryContracts(const std::string& underlying);
  void QueryOrderInfo(const std::string& code, const std::string& underlying, int optionType,
                      const std::string& extra);
  void RequeryMaxOpen(const std::string& tradingCode);
  void QueryPutReminder();
  void SendOrder(int priceType);
  void ShowListForUnderlying();
  void ShowWarningLabel(bool show);
  void SetWarning(const std::string& text);
  void UpdateAmount() override;
  void OnContracts(IJelkJob* job);
  void OnOrderInfo(IJelkJob* job);
  void OnListAnswer(IJelkJob* job, int function);
  void OnPriceTypeChanged();
  void OnTakeAll();
  void OnCallChosen();
  void OnPutChosen();
  void OnFilterChosen();
  void OnAccountChosen();
  void OnUnderlyingComboEdit();
  void OnUnderlyingComboChosen();
  void OnUnderlyingComboFocus();
  void ContinueUnderlyingChange();

  CHostTypedCtrl<IHostButton> m_order{"ButtonEx"}, m_reset{"ButtonEx"}, m_all{"ButtonEx"};
  CHostTypedCtrl<IHostButton> m_radioCall{"RadioButton"}, m_radioPut{"RadioButton"};
  CHostTypedCtrl<IHostLabel> m_warning{"Label"}, m_codeLabel{"Label"};
  CComboBox m_months, m_strikes, m_tradingCodes, m_underlyingCombo;
  CEdit m_underlyingEdit, m_contractEdit;
  std::string m_lastComboText;   // the last valid text of the underlying combo
  bool m_attached = false;
  bool m_warningShown = false;
  int m_writing = 0;   // the page writes its own edits
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgKCWT();
