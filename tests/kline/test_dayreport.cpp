// The daily report: blocks by width, rows by height, the paging keys over the loaded bars, the
// row texts with and without a reference, and the local day file read while the host is offline.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../datastore/store2_fixture.h"
#include "app/settings/usersettings.h"
#include "datastore/classify/relatedstocks.h"
#include "kline/dayreport.h"
#include "platform/win/winuser.h"
#include "units/unitmsg.h"

namespace {

TEST(DayReport, BlocksAndRowsFollowTheUnitsSize) {
  const struct {
    int width, blocks;
  } widths[] = {{100, 1}, {753, 1}, {800, 1}, {1503, 1}, {1504, 2}, {2254, 3}};
  for (const auto& w : widths) EXPECT_EQ(w.blocks, DayReportBlocks(w.width)) << w.width;
  EXPECT_EQ(0, DayReportRowsPerBlock(60));
  EXPECT_EQ(10, DayReportRowsPerBlock(51 + 210));
}

TEST(DayReport, PageUpAndDownWalkThePages) {
  UnitCreateInfo info;
  CDayReportUnit u(&info);
  u.m_nCount = 30;
  u.m_nLastRow = 29;
  u.m_nRowsPerPage = 10;
  EXPECT_EQ(20, u.FirstShown());
  const struct {
    bool up;
    bool changed;
    int first, last;
  } steps[] = {{true, true, 10, 19}, {true, true, 0, 9}, {true, false, 0, 9},
               {false, true, 10, 19}, {false, true, 20, 29}, {false, false, 20, 29}};
  for (const auto& s : steps) {
    EXPECT_EQ(s.changed, (u.*(s.up ? &CDayReportUnit::PageUp : &CDayReportUnit::PageDown))() != 0);
    EXPECT_EQ(s.first, u.FirstShown());
    EXPECT_EQ(s.last, u.m_nLastRow);
  }
  // The keys do the same; Esc of a custom layout's unit is the view's.
  u.m_nLayoutFamily = 1;
  EXPECT_EQ(1, u.UnitProc(kUmKeyDown, VK_PRIOR, 0));
  EXPECT_EQ(19, u.m_nLastRow);
  EXPECT_EQ(1, u.UnitProc(kUmKeyDown, VK_DOWN, 0));
  EXPECT_EQ(29, u.m_nLastRow);
  EXPECT_EQ(0, u.UnitProc(kUmKeyDown, VK_ESCAPE, 0));
}

TEST(DayReport, TheFirstBarHasNoChangeAndTheOthersTheirPreviousClose) {
  std::vector<BarRecord> bars(3);
  const float closes[3] = {10.0f, 11.0f, 9.9f};
  for (int i = 0; i < 3; ++i) {
    bars[i] = BarRecord{};
    bars[i].lDate = 20240102 + i;
    bars[i].fOpen = bars[i].fClose = closes[i];
    bars[i].fHigh = closes[i] + 0.5f;
    bars[i].fLow = closes[i] - 0.5f;
    bars[i].dwVolume = 120000;
    bars[i].fAmount = 1.2e6f;
  }
  const DayReportRow first = FormatDayReportRow(bars.data(), 0, 0, 2, 100, 5000, false);
  EXPECT_EQ("2024/01/02", first.date);
  EXPECT_TRUE(first.change.empty());
  EXPECT_TRUE(first.changePct.empty());
  EXPECT_TRUE(first.amplitude.empty());
  const DayReportRow second = FormatDayReportRow(bars.data(), 1, 0, 2, 100, 5000, false);
  EXPECT_EQ("1.00", second.change);
  EXPECT_EQ("10.00", second.changePct);
  EXPECT_EQ("10.00", second.amplitude);   // (11.5 - 10.5) x 100 / 10
  EXPECT_EQ("1200", second.volume);       // lots of 100
  EXPECT_EQ("  0.24", second.turnover);   // 120000 / (5000 x 100)
  EXPECT_EQ("120万", second.amount);      // from 100,000 in units of 10,000
  const DayReportRow third = FormatDayReportRow(bars.data(), 2, 0, 2, 100, 5000, true);
  EXPECT_EQ("-1.10", third.change);
  EXPECT_TRUE(third.turnover.empty());    // indices have none
  // A futures contract takes the previous bar's settlement.
  bars[1].fExtra = 10.5f;
  EXPECT_EQ("-0.60", FormatDayReportRow(bars.data(), 2, 3, 2, 1, 0, false).change);
}

class DayReportStore : public Store2Test {};

TEST_F(DayReportStore, OfflineTheLocalDayFileIsRead) {
  LoadStore({Stock("000001", "平安银行", 0)}, {Stock("600000", "浦发银行", 1)});
  std::vector<BarRecord> days;
  for (int i = 0; i < 30; ++i) days.push_back(Day(20240102 + i, 10 + i * 0.1f, 10.5f + i * 0.1f, 9.5f + i * 0.1f, 10 + i * 0.1f, 1000 + i));
  WriteDayFile(1, "600000", days);
  UnitCreateInfo info;
  CDayReportUnit u(&info);
  u.UnitProc(kUmSetSecurity, (WPARAM)FindIndexByMarketCode(1, "600000"), 0);
  u.UnitProc(kUmAnswer, 0, 0);   // the answer road while offline reads the day file
  EXPECT_EQ(1, u.m_bAnswered);
  ASSERT_EQ(30, u.m_nCount);
  EXPECT_EQ(29, u.m_nLastRow);
  EXPECT_EQ(20240102, u.m_Bars[0].lDate);
  EXPECT_NEAR(12.9f, u.m_Bars[29].fClose, 0.001f);
  // Without local data the table has no rows.
  CDayReportUnit other(&info);
  other.UnitProc(kUmSetSecurity, (WPARAM)FindIndexByMarketCode(0, "000001"), 0);
  other.UnitProc(kUmAnswer, 0, 0);
  EXPECT_EQ(0, other.m_nCount);
}

}  // namespace
