// CQQSellerDlg (924): the seller analysis of one product month: its contracts by side and
// moneyness, the chosen contract's terms and figures, and the seller's profit over thirteen
// underlying levels under three volatility scenarios. Modeless, made once by the main window;
// closing hides it.
#pragma once

#include <vector>

#include "options/dialogs/qqsellermodel.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"

class CQQSellerDlg : public CDialog {
 public:
  enum { IDD = 924 };
  static constexpr int kIdcProducts = 2111, kIdcMonths = 2112, kIdcCalls = 2155, kIdcPuts = 2156,
                       kIdcInMoney = 2121, kIdcAtMoney = 2120, kIdcOutMoney = 2122,
                       kIdcContracts = 2154, kIdcTable = 1419, kIdcSummary = 2159,
                       kIdcCalc = 2129, kIdcClear = 2114, kIdcRefresh = 2115, kIdcUseHist = 2116,
                       kIdcRefreshQuotes = 2128;
  static constexpr int kIconContract = 324, kIconRow = 377;

  explicit CQQSellerDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override {}
  void OnCancel() override;

  // Bound values (percent values in percent).
  CString m_strName, m_strType, m_strKind, m_strStyle, m_strExpiry = "0", m_strUnder;
  float m_fK = 0, m_fRatio = 1, m_fS = 0, m_fPrice = 0, m_fSell = 0, m_fQty = 1;
  int m_nDays = 100, m_nVolDays = 60;
  float m_fVol = 0, m_fRate = 0;
  float m_fTheo = 0, m_fDelta = 0, m_fGamma = 0, m_fTheta = 0, m_fVega = 0, m_fRho = 0, m_fImplied = 0;
  int m_nStep = 6, m_nSpread = 10;
  int m_bCalls = 1, m_bPuts = 1, m_bInMoney = 0, m_bAtMoney = 0, m_bOutMoney = 0;

  // The chosen contract and what the table was last built from.
  int m_nContract = -1, m_nUnderlying = -1;
  int m_nFutures = 0, m_nPut = 0, m_nAmerican = 0, m_nUnit = 0;
  SellerTable m_table;

  // The buttons' and boxes' work, callable without a click.
  void SelectProduct(int pos);
  void SelectMonth(int pos);
  void FillContracts();
  void ChooseContract(int index);
  void Calculate();
  void UseHistVolatility();
  void RebuildTable();

 protected:
  afx_msg void OnProductChange();
  afx_msg void OnMonthChange();
  afx_msg void OnFilter();
  afx_msg void OnCalc() { Calculate(); }
  afx_msg void OnClear();
  afx_msg void OnRefresh();
  afx_msg void OnUseHist() { UseHistVolatility(); }
  afx_msg void OnContractChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnContractDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void ClearFigures();
  void EnsureDayData();

  CComboBox m_products, m_months;
  CListCtrl m_contracts, m_tableList;
  CImageList m_images;
  int m_product = 0, m_month = 0, m_underDecimals = 2;
  std::vector<int> m_calls, m_puts;
  int m_rows = 0;
};
