// CQQPriceCalcDlg (922): the option pricing calculator over hand-entered terms or a contract
// chosen in CQQChooseDlg (925): theoretical price, greeks, implied volatility, intrinsic and time
// value, and the historical volatility of the underlying's day records. Modeless, made once by
// the main window; closing hides it.
#pragma once

#include <vector>

#include "options/dialogs/qqdlgcommon.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"

class CQQChooseDlg : public CDialog {
 public:
  enum { IDD = 925 };
  static constexpr int kIdcProducts = 2111, kIdcMonths = 2112, kIdcList = 1398, kIdcChoose = 2113;
  static constexpr int kIconItem = 324;

  explicit CQQChooseDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override {}

  int m_nContract = -1;     // the chosen contract, -1 none
  int m_nUnderlying = -1;   // its underlying, -1 unknown

 protected:
  afx_msg void OnProductChange();
  afx_msg void OnMonthChange();
  afx_msg void OnChoose();
  afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void FillMonths();
  void FillChain();
  int Selected() const;

  CComboBox m_products, m_months;
  CListCtrl m_list;
  CImageList m_images;
  int m_product = 0, m_month = 0;
  std::vector<int> m_calls, m_puts;
};

class CQQPriceCalcDlg : public CDialog {
 public:
  enum { IDD = 922 };
  static constexpr int kIdcType = 2130, kIdcKind = 1402, kIdcStyle = 1403, kIdcPrompt = 2158;
  static constexpr int kIdcExisting = 1895, kIdcChoose = 2113, kIdcCalc = 2129, kIdcUseHist = 2115,
                       kIdcClear = 2114;

  explicit CQQPriceCalcDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override {}
  void OnCancel() override;

  // Bound values (percent values in percent).
  float m_fS = 110, m_fK = 100, m_fRatio = 1, m_fPrice = 100;
  int m_nDays = 100;
  float m_fVol = 20, m_fRate = 0;
  int m_nVolDays = 60;
  CString m_strExpiry = "0", m_strChosen;
  int m_bExisting = 0;
  float m_fTheo = 0, m_fDelta = 0, m_fGamma = 0, m_fTheta = 0, m_fVega = 0, m_fRho = 0, m_fImplied = 0;
  CString m_strIntrinsic = "0", m_strTimeValue = "0";
  int m_nType = 0, m_nKind = 0, m_nStyle = 0;
  // The years the last calculation passed to the option library.
  float m_fLastYears = 0;

  int m_nContract = -1, m_nUnderlying = -1;

  // The buttons' work, callable without a click.
  void Calculate();
  void UseHistVolatility();
  void ClearOutputs();
  void ChooseContract();
  void OnExistingChanged();

 protected:
  afx_msg void OnCalc() { Calculate(); }
  afx_msg void OnUseHist() { UseHistVolatility(); }
  afx_msg void OnClear();
  afx_msg void OnChoose() { ChooseContract(); }
  afx_msg void OnExisting() { OnExistingChanged(); }
  DECLARE_MESSAGE_MAP()

 private:
  void FillFromChosen();
  void UpdateEnabled();
  void SetPrompt(bool chosen);
};
