// CQQFilterDlg (923): the option screening over ticked products and months; the result goes to
// the condition sector ("執行篩選") or a chosen sector, cleared or appended ("篩選入板塊").
// Modeless, made once by the main window; closing hides it.
#pragma once

#include <vector>

#include "options/dialogs/qqfiltermodel.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"

class CQQFilterDlg : public CDialog {
 public:
  enum { IDD = 923 };
  static constexpr int kIdcStock = 2142, kIdcFutures = 1897, kIdcAllMonths = 2117, kIdcCalls = 1898,
                       kIdcPuts = 1899, kIdcProducts = 2154, kIdcRun = 2113, kIdcRunInto = 2114;
  static constexpr int kIconTicked = 9166, kIconUnticked = 9165;
  // Sector code of the condition sector.
  static constexpr int kConditionSector = -1;

  explicit CQQFilterDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override {}
  void OnCancel() override;

  QQFilterSettings m_set;
  // Product table positions of the list's rows and their ticks.
  std::vector<int> m_rowProduct;
  std::vector<char> m_ticked;
  // The last run's result.
  std::vector<int> m_result;

  // Screens into the sector (clear: replace its content). FALSE when nothing was screened.
  BOOL Run(int sectorCode, BOOL clear);
  void FillProducts();
  void ToggleRow(int row);

 protected:
  afx_msg void OnProductKind();
  afx_msg void OnConditionBox();
  afx_msg void OnRun();
  afx_msg void OnRunInto();
  afx_msg void OnProductClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void EnableNumbers();
  void ShowTick(int row);

  CListCtrl m_products;
  CImageList m_images;
};
