// CDdesupPage, the fund-flow page of the system option sheet: the day counts of the fund-flow
// and SUP statistics, the filters of the level-2 tick-by-tick lists, and the sector statistics.
#pragma once

#include "platform/ctl/propsheet.h"

constexpr UINT kDdesupPageId = 11014;

// The SUP periods in order: a long period shorter than the short one is swapped with it.
void OrderSupPeriods(int& shortPeriod, int& longPeriod);

class CDdesupPage : public CPropertyPage {
 public:
  CDdesupPage();
  int m_nShort, m_nLong, m_nFilterWTVol, m_nFilterCJVol;
  int m_bB, m_bS, m_bOT, m_bErrorBS, m_bBeep, m_bShowZJLX, m_bHotBlockZJLX;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  enum { kDays = 1400, kShort = 2012, kLong = 2013, kWTVol = 2015, kB = 1895, kS = 1896,
         kOT = 1899, kErrorBS = 1900, kCJVol = 2016, kBeep = 1898, kZJLX = 1897, kHotBlock = 1901,
         kL2Group = 1902, kL2Label1 = 1903, kL2Label2 = 1904 };
};
