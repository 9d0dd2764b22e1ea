// COtherPage, settings page 1 of the system option sheet: paging interval, rise-speed period,
// grid highlights, the multi-security layout, the tool bar, price adjustment, chart axis lines,
// quote-grid switches and four reset buttons. The owner copies its fields after OK.
#pragma once

#include "platform/ctl/propsheet.h"

constexpr UINT kOtherPageId = 249;
constexpr int kMultiLayoutNum = 12;

// The multi-security layout list: a position to its cell count (position 0 and any position
// outside the list give 4) and a cell count to its position (a count not in the list gives 0).
int GetMultiGpCellCount(int position);
int CellCountToChoice(int cells);

class COtherPage : public CPropertyPage {
 public:
  COtherPage();

  int m_nAutoPageTime, m_nZFPeriod, m_nHligtType, m_nHligtNowVol, m_nHligtAmount;
  float m_fHligtHSL;
  int m_nMulPos, m_nToolBarMode, m_nToolBarPos, m_nHisViewTQ;
  int m_bHasIFAxis, m_bXHidden, m_bYHidden, m_bFixedXAxis, m_nFixedXAxisNum, m_bVOLTQ, m_bDBTQ;
  int m_bDuiqiCWCL, m_bNotifyDownLoad, m_bHasPopTip, m_bOnlyDownAG, m_bLocalData, m_bDrawBlue;
  int m_bVerticalSel, m_bSolidSel, m_nLockLineNum, m_bShowSelStock, m_bShowZAF, m_bLockHQSort;
  int m_bNoVScroll, m_bNoXHCol;
  BOOL m_bAccepted = FALSE;

  // Copies the fields into the live settings (the owner's steps; the paging interval, the tool
  // bar and the sort lock are the owner's own steps and are left out here).
  void StoreRest() const;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  enum {
    kAutoPage = 1038, kZFPeriod = 1061, kHligtVol = 1373, kEditVol = 1073, kEditAmount = 1078,
    kEditHSL = 1076, kMulList = 1974, kToolMode = 1975, kToolPos = 1977, kTQList = 1976,
    kIFAxis = 1056, kXHidden = 1054, kYHidden = 1055, kFixedX = 1906, kFixedXNum = 1907,
    kVOLTQ = 1060, kDBTQ = 1071, kDuiqi = 2075, kNotifyDown = 1062, kPopTip = 1092,
    kOnlyDownAG = 1854, kLocalData = 1932, kDrawBlue = 1072, kVertSel = 1050, kSolidSel = 1046,
    kLockLine = 1074, kSelStock = 1051, kShowZAF = 1052, kLockSort = 1077, kNoVScroll = 1075,
    kNoXHCol = 1064, kToolLabel = 4831, kResetOrder = 1045, kResetWidth = 1047,
    kResetParams = 1048, kClearJoin = 1049
  };

 protected:
  afx_msg void OnHligtType();
  afx_msg void OnXHidden();
  afx_msg void OnToolModeChange();
  afx_msg void OnAutoPageKillFocus();
  afx_msg void OnVolTQ();
  afx_msg void OnOnlyDownAG();
  afx_msg void OnLocalData();
  afx_msg void OnResetOrder();
  afx_msg void OnResetWidth();
  afx_msg void OnResetParams();
  afx_msg void OnClearJoin();
  DECLARE_MESSAGE_MAP()

 private:
  void EnableByState();
};

// Whether every parameter of the formula engine's kinds 0 to 3 holds its default in all values.
bool IndicatorParamsAreDefault();
// Sets the first 12 values of every such parameter to its default.
void ResetIndicatorParams();
