// The exercise order page of "Option.XQ": the exercisable positions in the host list, the chosen
// contract's data, the broker checks (the put's underlying, out of the money, reminders) and the
// exercise order.
#pragma once

#include <string>

#include "addin/pages/orderpage.h"

// What the broker checks before an exercise decide.
struct ExerciseChecks {
  long broker = 0;
  int inList = 0;             // the contract is in the 1332 list
  std::string checkMessage;   // the put check's field 149
  long requiredUnit = 0;      // its field 542
  long available = 0;         // its field 201
  std::string underlyingPrice, strike;
  int optionType = 0;
  long quantity = 0;
};
// The shortfall text that stops a broker-114 exercise, empty when it goes on.
std::string ExerciseShortfall(const ExerciseChecks& c);
// The out-of-the-money warning (brokers 56 and 73 with an underlying price), empty otherwise.
bool ExerciseOutOfMoney(const ExerciseChecks& c);

class CDlgXQ : public COrderPage {
 public:
  enum { kPositionList = 105, kTagPutCheck = 205 };
  CDlgXQ();

  std::string m_quantity, m_available, m_name, m_tradingCode, m_code, m_moneyness;
  int m_accountChanged = 0;
  int m_market = -1;
  std::string m_shareholder, m_f1227, m_underlyingPrice, m_strike, m_b32;
  int m_optionType = -1;
  std::string m_checkMessage, m_requiredUnit, m_availableStock;
  int m_inList = 0;
  // The chosen row's fields the requests carry.
  std::string m_rowUnderlying, m_rowType, m_rowTradingCode, m_rowCode;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOrder() override;
  LRESULT OnRefresh(WPARAM, LPARAM) override;
  void Reload() override { RequestPositions(); }

  void ReadFields();
  void WriteFields();
  void ClearForm();
  void RequestPositions();
  void RequestContractData();
  void PutCheck();
  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnListRowChosen(WPARAM, LPARAM text);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PageKey(WPARAM key, HWND focus) override;
  void PlaceHostControls() override;

 private:
  std::string RowCode(IJelkJob* job);
  void OnTakeAll();
  void OnQuantityChanged();
  void OnContractData(IJelkJob* job);
  bool Confirm(const char* text);

  CComboBox m_types, m_prices;
  CEdit m_quantityEditXq;
  CHostTypedCtrl<IHostButton> m_all{"ButtonEx"}, m_exercise{"ButtonEx"};
  CHostTypedCtrl<IHostLabel> m_codeLabel{"Label"};
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgXQ();
