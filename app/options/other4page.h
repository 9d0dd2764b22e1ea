// COther4Page, settings page 4 of the system option sheet: the six status-bar quote slots (edited
// live), the quote-information area of the quote panel and the display switches of the quote
// panel, intraday and K-line charts and tick list, which the owner copies after OK.
#pragma once

#include "platform/ctl/propsheet.h"
#include "platform/win/wintypes.h"

constexpr UINT kOther4PageId = 654;
constexpr int kStatusSlotNum = 6;
constexpr int kSlotTextBytes = 4;   // the shown text is cut to 4 bytes

// A status-bar slot of the live settings: slot k is area k % 3 + 1, first layer for k < 3.
struct StatusSlotRef {
  char* text;
  BYTE* market;
  char* code;
};
StatusSlotRef GetStatusSlot(int slot);
// Sets slot k to a security and its shown text, in display form like the defaults of the
// settings reader (cut to 4 bytes on whole characters).
void SetStatusSlot(int slot, const char* shownText, int market, const char* code);
void ClearStatusSlot(int slot);

class COther4Page : public CPropertyPage {
 public:
  COther4Page();

  int m_nShowJUNJ, m_bBigHQ, m_bPillarBS, m_bShowMmpChg, m_bABMMPUseAmo, m_bShowTPPrice;
  int m_bShowComBar, m_bZstGradient, m_bZsShowAverage, m_bBoldZST, m_bBoldFXT, m_bDenseZSTAxis;
  int m_bZstNoAxis, m_bDiffVolColor, m_bEmptyMulZSTLeft, m_bShowAverage, m_bZsShowLX;
  int m_bUseQelL3HY, m_bShowKGap, m_nShowGapNum, m_bLockKNum, m_nInitKNum, m_bLockKNum2;
  int m_nInitKNum2, m_bPinAssistPad, m_bShowBS, m_bMinuteDotLine, m_bBigStatusBar;
  int m_bStatusBarShowZCJ;

  // The owner's copy of every switch but ShowJUNJ and BigStatusBar (the page's own); an initial
  // K-line count whose lock is off becomes -1.
  void StoreSwitches() const;
  // Runs the picker and the text dialog for slot k; FALSE when either was cancelled.
  BOOL PickSlot(int slot);
  void RefreshAreaLabels();

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  enum {
    kJunjList = 2080, kBigHQ = 1072, kPillar = 1071, kMmpChg = 1912, kAmo = 1914, kTPPrice = 1076,
    kComBar = 1079, kGradient = 1080, kZsAverage = 1762, kBoldZST = 1073, kBoldFXT = 1078,
    kDenseAxis = 1763, kNoAxis = 1764, kDiffVol = 1760, kEmptyLeft = 1761, kShowAverage = 1766,
    kZsLX = 1765, kQelHY = 2056, kKGap = 1911, kGapNum = 1854, kLock1 = 1850, kKNum1 = 1851,
    kLock2 = 1852, kKNum2 = 1853, kPin = 1913, kShowBS = 1880, kMinuteDot = 2081,
    kBigStatus = 1075, kZCJ = 1077, kHQGroup = 1081, kArea1Btn = 1592, kSlotMenu = 784,
    kSetFirst = 1651, kSetLast = 1656, kClearFirst = 1661, kClearLast = 1666
  };

 protected:
  afx_msg void OnEnableRules();
  afx_msg void OnAreaButton(UINT id);
  afx_msg void OnSetSlot(UINT id);
  afx_msg void OnClearSlot(UINT id);
  DECLARE_MESSAGE_MAP()
};
