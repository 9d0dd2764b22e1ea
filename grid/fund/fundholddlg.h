// CFundHoldDlg (dialog 798 "基金持股"): the funds whose latest top ten hold a security (mode 1)
// or a fund's top ten (mode 0), as a sortable list above a pie chart.
#pragma once

#include <string>
#include <vector>

#include "grid/fund/fundholdcalc.h"
#include "platform/ctl/dialog.h"
#include "toolkit/piechart.h"

class CFundHoldDlg : public CDialog {
 public:
  enum { IDD = 798, kList = 1398, kPie = 1934 };

  explicit CFundHoldDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  // The parameter block the caller fills.
  int m_nMode = 1;
  char m_szCode[9] = {};
  float m_fNetAssets = 0;
  int m_nHoldCount = 0, m_nBaseCount = 0;
  std::string m_strCaption = "基金分析平台";
  BOOL m_bCaptionShown = FALSE;   // the caption is already display text

  // The list's texts in shown order, and the slices.
  const std::vector<std::vector<std::string>>& Cells() const { return m_Cells; }
  const std::vector<FundPieSlice>& Slices() const { return m_Slices; }
  CPieChartCtrl& Pie() { return m_Pie; }
  // A click on a column title.
  void SortOn(int col);
  // The selection moved to row r.
  void SelectRow(int r);

 protected:
  afx_msg void OnColumnClick(NMHDR* nm, LRESULT* result);
  afx_msg void OnItemChanged(NMHDR* nm, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void Fill();
  void ShowCells();

  std::vector<std::vector<std::string>> m_Cells;
  std::vector<std::string> m_SliceLabels;
  std::vector<FundPieSlice> m_Slices;
  CPieChartCtrl m_Pie;
  int m_nSortAscending = 1;
  int m_nSortColumn = -1;
};

// Runs the dialog for a security of the store: mode 0 the top ten of the fund it is (its net
// assets from the fund bases), mode 1 the funds holding it.
void RunFundHoldDlg(CWnd* parent, int mode, int security);
