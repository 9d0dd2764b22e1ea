// CQQTlSetDlg (1001): what the arbitrage monitor watches (underlyings, months, kinds) and its
// rates, multiple and book filter, over the settings block g_QQTlSett. Modeless, made once by the
// main window on command 927; OK and Cancel hide it.
#pragma once

#include <vector>

#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"

class CQQTlSetDlg : public CDialog {
 public:
  enum { IDD = 1001 };
  static constexpr int kIdcStock = 2142, kIdcFutures = 1897, kIdcAllMonths = 2117, kIdcList = 2154;
  static constexpr int kIconUnticked = 9165, kIconTicked = 9166;

  explicit CQQTlSetDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  int m_stockOptOn = 1, m_futuresOptOn = 1, m_monthRange = 0;
  int m_parityFwd = 1, m_parityRev = 1, m_verticalOn = 1, m_boxOn = 1;
  float m_borrowRate = 0, m_lendRate = 0;
  int m_monitorMultiple = 1, m_filterNoBook = 0;
  // Product table positions of the list's items and their check states.
  std::vector<int> m_rowProduct;
  std::vector<char> m_checked;

  void FillList();
  void ToggleRow(int row);

 protected:
  afx_msg void OnProductKind();
  afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowCheck(int row);

  CListCtrl m_list;
  CImageList m_images;
};
