// CWarnCondDlg (dialog 359), the price and volume conditions of one security's condition alert,
// and CWarnPairDlg (dialog 11046), one arbitrage pair; with the checks and steps they apply.
#pragma once

#include <string>

#include "formula/alerts/warnrecords.h"
#include "platform/ctl/dialog.h"
#include "records/stockrecs.h"

// What CWarnCondDlg edits (percentages in percent).
struct WarnCondEdit {
  float upPrice = 0, downPrice = 0;
  int upAction = 0, downAction = 0;   // 0 none, 1 buy, 2 sell
  int avgCross = 0;
  float dailyChange = 0, turnover = 0, etfPremium = 0;
};
// The refusal (GB) of the fields in the dialog's order, null when OK takes them.
const char* WarnCondRefusal(const WarnCondEdit& f, bool needCondition);
// One spin step of a break price at the decimals (delta > 0 raises it); below 0.0001 it is 0.
float StepBreakPrice(float price, int decimals, int delta);
// The break price of a percent of the previous close, rounded to the decimals.
float BreakPriceOfPercent(int percent, float prevClose, int decimals);
// The percent edit's text of a break price: "%.2f", or "" below 0.0001 (or without a close).
std::string BreakPercentText(float price, float prevClose);
// The refusal (GB) of a pair, null when it is complete.
const char* WarnPairRefusal(const WarnPairItem& pair);

class CWarnCondDlg : public CDialog {
 public:
  enum {
    IDD = 359, kSecurity = 1072, kExplain = 2011, kDownAction = 1401, kUpAction = 1400, kDownPrice = 1288,
    kUpPrice = 1287, kDailyChange = 1294, kEtfPremium = 1292, kTurnover = 1291, kAvgCross = 2010,
    kUpPercent = 1289, kDownPercent = 1290, kUpSpin = 1270, kDownSpin = 1271, kUpPercentSpin = 1272,
    kDownPercentSpin = 1273, kDelete = 35, kAllSettings = 36, kHint1 = 4830, kHint2 = 4831,
  };
  static constexpr UINT kMsgBreakLinesMoved = 2247;

  explicit CWarnCondDlg(CWnd* parent = nullptr);
  WarnCondEdit m_fields;
  int m_nSecurity = -1;
  int m_bNeedCondition = 0;
  int m_bShowExtraButtons = 0;
  int m_bDeleted = 0;
  int m_nItemPos = -1;   // the item edited live, -1 none
  BOOL m_bTradeHints = FALSE;

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  afx_msg void OnUpPriceChange();
  afx_msg void OnDownPriceChange();
  afx_msg void OnDelete();
  afx_msg void OnAllSettings();
  DECLARE_MESSAGE_MAP()

  // A spin's step on one of the four edits (the spin's id; delta > 0 is the upper arrow).
  void Spin(int spinId, int delta);

 private:
  void ReadFields();
  float ReadFloat(int id) const;
  void ShowPrice(int id, float price);
  void ShowPercent(int priceId);
  void PriceChanged(int priceId);

  const StockInfo* m_pStock = nullptr;
  int m_nDecimals = 2;
  bool m_bFilling = false;
};

class CWarnPairDlg : public CDialog {
 public:
  enum { IDD = 11046, kOperation = 1400, kLeg2 = 4831, kLeg1 = 4830, kThreshold = 2207, kPick1 = 1592, kPick2 = 1594,
         kDelete = 35 };
  explicit CWarnPairDlg(CWnd* parent = nullptr);
  WarnPairItem m_pair{};
  BOOL m_bHideDelete = FALSE;
  BOOL m_bDeleted = FALSE;

  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnPick1() { Pick(0); }
  afx_msg void OnPick2() { Pick(1); }
  afx_msg void OnDelete();
  DECLARE_MESSAGE_MAP()

  // Copies the security into leg 0 or 1 and shows its name.
  void SetLeg(int leg, const StockInfo* s);

 private:
  void Pick(int leg);
  void ShowLeg(int leg);
};
