// CQQClEditDlg: modal dialog 974 "添加期權策略組合", a strategy of one to four legs put together by
// hand (product, leg count, name; per leg buy or sell, month, call or put, contract, quantity);
// OK builds one QQClRecord for the caller. The box fillers for buy/sell and call/put serve the
// screening dialog's leg rows too.
#pragma once

#include "options/strategy/qqclrecord.h"
#include "platform/ctl/dialog.h"

class CComboBox;

// Empties the box, adds "买入" and "卖出" and selects the first (position = the leg's bs).
void FillBuySellBox(CComboBox* box);
// Empties the box, adds the call name and the put name and selects the first (position = cp).
void FillCallPutBox(CComboBox* box);

class CQQClEditDlg : public CDialog {
 public:
  enum { IDD = 974 };
  static constexpr int kIdcProduct = 2111, kIdcLegCount = 2112, kIdcName = 2164;
  static constexpr int kIdcTitle[4] = {2170, 2171, 2172, 2173};
  static constexpr int kIdcBuySell[4] = {1402, 1403, 1404, 1405};
  static constexpr int kIdcMonth[4] = {2113, 2114, 2119, 2121};
  static constexpr int kIdcCallPut[4] = {2122, 2123, 2124, 2126};
  static constexpr int kIdcContract[4] = {2115, 2116, 2120, 2125};
  static constexpr int kIdcQtyTitle[4] = {2166, 2167, 2168, 2169};
  static constexpr int kIdcQty[4] = {2161, 2162, 2163, 2165};
  static constexpr int kNameChars = 12;

  explicit CQQClEditDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  // Refills the contract box of leg 0 to 3, or of every leg for -1.
  void RefreshLegContracts(int leg);

  // Set by the caller before opening: the underlying, and the leg count 1 to 4.
  int m_product = 0;
  int m_underlying = -1;
  int m_singleMonth = 0;
  int m_legCount = 2;
  int m_qty[4] = {};
  CString m_name;
  // The strategy built by OK; markets and codes stay zero for AddMyCl to fill.
  QQClRecord m_result{};
  // OK closed the dialog.
  BOOL m_accepted = FALSE;

  afx_msg void OnSelchangeProduct();
  afx_msg void OnSelchangeLegCount();
  afx_msg void OnSelchangeLeg1Month();
  afx_msg void OnSelchangeLeg1Side() { RefreshLegContracts(0); }
  afx_msg void OnSelchangeLeg2() { RefreshLegContracts(1); }
  afx_msg void OnSelchangeLeg3() { RefreshLegContracts(2); }
  afx_msg void OnSelchangeLeg4() { RefreshLegContracts(3); }

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CComboBox* Box(int id);
  void FillProducts();
  void FillMonthBox(CComboBox* box);
  void FillLegContracts(CComboBox* month, CComboBox* side, CComboBox* contracts);
  void ShowLegRows();
  // The security index of product p's underlying, or -1.
  int ProductUnderlying(int p) const;
  void EnableLaterMonths();
};
