// The order distribution's geometry and guards, the main-force vane's rows, shares, row choice,
// units and period settings, the mini quotes' arrow and turnover, and the factory rows of the
// four panels in both views.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "intraday/chartunits.h"
#include "panels/minihqunit.h"
#include "panels/seatunit.h"
#include "panels/wtfbunit.h"
#include "panels/zlfxbunit.h"
#include "tests/common/unitinfo.h"
#include "units/comscreen.h"
#include "units/comview.h"
#include "units/layoutfactory.h"

namespace {

// A book between the limits 11 and 9 (previous close 10) on a unit of 100 x 200: y = 100 x (11 - p).
TenLevelBook Book() {
  TenLevelBook b;
  std::memset(&b, 0, sizeof b);
  b.fPrevClose = 10;
  for (int k = 0; k < 10; ++k) {
    b.fSellPrice[k] = 10.01f + 0.01f * k;
    b.fBuyPrice[k] = 10.0f - 0.01f * k;
  }
  b.fAvgSell = 10.3f;
  b.fAvgBuy = 9.7f;
  b.dwTotalSell = 1000;
  b.dwTotalBuy = 3000;
  return b;
}

TEST(OrderDistribution, SidesFactorsAndBand) {
  const TenLevelBook b = Book();
  const WtfbChart c = ComputeWtfbChart(b, 11, 9, 100, 200);
  ASSERT_TRUE(c.drawn);
  EXPECT_NEAR(99, c.askY, 0.01);
  EXPECT_NEAR(100, c.bidY, 0.01);
  EXPECT_NEAR(70, c.avgAskY, 0.01);
  // The sell average lies in the lower half of its span: distance from the best ask (29).
  EXPECT_NEAR(std::pow(1 - 29.0 / 99, 0.382), c.sellFactor, 1e-6);
  EXPECT_NEAR(std::pow(1 - 30.0 / 100, 0.382), c.buyFactor, 1e-6);
  // The denser buy side takes the full width, the sell side its share.
  const double full = 100 / std::max(c.sellFactor, c.buyFactor);
  EXPECT_NEAR(full, c.buyWidth, 1e-6);
  EXPECT_NEAR(full * (1000 / c.askY) / (3000 / (200 - c.bidY)), c.sellWidth, 1e-6);
  EXPECT_NEAR(75, c.buyRatio, 1e-9);
  EXPECT_NEAR(100, c.prevCloseY, 0.01);

  // Level 10 empty, level 8 present: the band's edge at level 8.
  TenLevelBook shallow = b;
  shallow.fSellPrice[9] = shallow.fSellPrice[8] = 0;
  shallow.fBuyPrice[9] = 0;
  const WtfbChart s = ComputeWtfbChart(shallow, 11, 9, 100, 200);
  EXPECT_NEAR(100 * (11 - shallow.fSellPrice[7]), s.bandTop, 0.01);
  EXPECT_NEAR(100 * (11 - shallow.fBuyPrice[8]), s.bandBottom, 0.01);
}

TEST(OrderDistribution, EmptySidesEqualDensitiesAndMissingLimits) {
  // No asks: the best ask at the top, no sell bulge; the band starts at the best bid.
  TenLevelBook noAsk = Book();
  for (float& p : noAsk.fSellPrice) p = 0;
  const WtfbChart a = ComputeWtfbChart(noAsk, 11, 9, 100, 200);
  EXPECT_EQ(0, a.askY);
  EXPECT_EQ(0, a.sellFactor);
  EXPECT_EQ(0, a.sellWidth);
  EXPECT_GT(a.buyWidth, 0);
  EXPECT_NEAR(a.bidY, a.bandTop, 1e-9);

  // Limit up: no asks and the bid at the upper limit: only the buy bulge, from the top.
  TenLevelBook up = noAsk;
  up.fBuyPrice[0] = 11;
  const WtfbChart u = ComputeWtfbChart(up, 11, 9, 100, 200);
  EXPECT_NEAR(0, u.bidY, 1e-6);
  EXPECT_EQ(0, u.sellWidth);
  EXPECT_GT(u.buyWidth, 0);

  // Equal densities: both get the full width; the larger factor reaches the unit's width.
  TenLevelBook even = Book();
  even.dwTotalSell = 990;    // over a span of 99
  even.dwTotalBuy = 1000;    // over 100
  const WtfbChart e = ComputeWtfbChart(even, 11, 9, 100, 200);
  EXPECT_NEAR(e.sellWidth, e.buyWidth, 1e-3);
  EXPECT_NEAR(100, std::max(e.sellWidth * e.sellFactor, e.buyWidth * e.buyFactor), 1e-3);

  // Neither best price: both factors 0, no bulge at all (no infinite width).
  TenLevelBook none = Book();
  for (int k = 0; k < 10; ++k) none.fSellPrice[k] = none.fBuyPrice[k] = 0;
  const WtfbChart n = ComputeWtfbChart(none, 11, 9, 100, 200);
  EXPECT_TRUE(n.drawn);
  EXPECT_EQ(0, n.sellWidth);
  EXPECT_EQ(0, n.buyWidth);
  EXPECT_TRUE(std::isfinite(n.sellWidth + n.buyWidth));

  // No volume: no buy ratio. No limits (CalcPriceLimit 0): the frame only.
  TenLevelBook dry = Book();
  dry.dwTotalBuy = dry.dwTotalSell = 0;
  EXPECT_EQ(-1, ComputeWtfbChart(dry, 11, 9, 100, 200).buyRatio);
  EXPECT_EQ(0, ComputeWtfbChart(dry, 11, 9, 100, 200).sellDensity);
  EXPECT_FALSE(ComputeWtfbChart(Book(), 0, 0, 100, 200).drawn);
  // An average beyond its side's span gives a factor of 0, never a root of a negative number.
  TenLevelBook odd = Book();
  odd.fAvgSell = 9.5f;
  const WtfbChart o = ComputeWtfbChart(odd, 11, 9, 100, 200);
  EXPECT_TRUE(std::isfinite(o.sellFactor));
  EXPECT_GE(o.sellFactor, 0);
}

EdayStatRec Day(LONG date, float activeBuy, float activeSell, float mainBuy, float mainSell) {
  EdayStatRec r;
  std::memset(&r, 0, sizeof r);
  r.lDate = date;
  r.fA[2] = activeBuy;    // class 0 active buy
  r.fA[3] = activeSell;
  r.fA[0] = mainBuy / 2;  // classes 0 and 1 buy
  r.fA[4] = mainBuy / 2;
  r.fA[1] = mainSell;
  r.fA[12] = 7;           // class 3's buy volume is no main force
  return r;
}

TEST(MainForceVane, SharesRowsAndTheDayShown) {
  EXPECT_DOUBLE_EQ(27.0 / 28, VaneShare(3, 1));
  EXPECT_DOUBLE_EQ(0.5, VaneShare(0, 0));
  EXPECT_DOUBLE_EQ(0.5, VaneShare(0.5, 0.5));   // cubes below 1
  // Large volumes in double: no overflow to infinity.
  EXPECT_NEAR(0.5, VaneShare(3e38, 3e38), 1e-12);

  std::vector<EdayStatRec> recs;
  for (int i = 0; i < 8; ++i) recs.push_back(Day(20240101 + i, 1 + i, 1, 2, 1));
  const std::vector<VaneRow> rows = ComputeVaneRows(recs.data(), 8, 5, 6);
  ASSERT_EQ(8u, rows.size());
  EXPECT_DOUBLE_EQ(2, rows[0].day.mainBuy);
  EXPECT_DOUBLE_EQ(1 + 2 + 3, rows[2].shortSum.activeBuy);           // three days so far
  EXPECT_DOUBLE_EQ(3 + 4 + 5 + 6 + 7, rows[6].shortSum.activeBuy);   // five days ending on day 7
  EXPECT_DOUBLE_EQ(2 + 3 + 4 + 5 + 6 + 7, rows[6].longSum.activeBuy);
  EXPECT_DOUBLE_EQ(5, rows[6].shortSum.activeSell);

  // The day to show between two recorded days: the later; after the last: the last.
  std::vector<VaneRow> gaps = rows;
  gaps[3].date = 20240110;
  gaps[4].date = 20240115;
  EXPECT_EQ(4, VaneRowFor(gaps, 20240112));
  EXPECT_EQ(7, VaneRowFor(rows, kVaneLatest));
  EXPECT_EQ(0, VaneRowFor(rows, 20231231));
  EXPECT_EQ(-1, VaneRowFor({}, 20240101));

  const char* label = nullptr;
  VaneRow r;
  r.day.activeBuy = 100000;
  EXPECT_EQ(100, VaneDivisor(r, &label));
  EXPECT_STREQ("百手", label);
  r.longSum.mainSell = 100001;
  EXPECT_EQ(10000, VaneDivisor(r, &label));
  r.shortSum.activeSell = 10000001;
  EXPECT_EQ(1000000, VaneDivisor(r, &label));
  EXPECT_STREQ("百万手", label);

  EXPECT_EQ(RGB(153, 0, 60), ScaleColor(RGB(255, 0, 100), 0.6));
  EXPECT_EQ(RGB(255, 0, 100), ScaleColor(RGB(255, 0, 100), 7));
}

TEST(MainForceVane, LayoutsAndPeriodSettingsAtThePaint) {
  const VaneLayout wide = VaneLayoutOf(300, 230);   // d 135 < f 300
  EXPECT_EQ(135, wide.d);
  EXPECT_EQ(100, wide.dayCentre.x);
  EXPECT_EQ(77, wide.dayCentre.y);
  EXPECT_EQ(56, wide.dayRadius);
  const VaneLayout tall = VaneLayoutOf(100, 400);   // d 305 >= f 100
  EXPECT_EQ(50, tall.dayCentre.x);
  EXPECT_EQ(48, tall.dayRadius);
  EXPECT_EQ(24, tall.smallRadius);
  EXPECT_EQ(114, VaneLayoutOf(100, 100).d);   // at least 114

  const int savedS = UserSettings.ShortPeriod, savedL = UserSettings.LongPeriod;
  UserSettings.ShortPeriod = 5;
  UserSettings.LongPeriod = 60;
  ZLFXB_UNIT u(TestUnitInfo(0, 4));
  std::vector<EdayStatRec> recs;
  for (int i = 0; i < 4; ++i) recs.push_back(Day(20240101 + i, 1, 1, 1, 1));
  u.m_records = recs;
  u.m_nRecords = 4;
  EXPECT_FALSE(u.ApplyPeriods());
  // A short period larger than the long one is swapped when read.
  UserSettings.ShortPeriod = 3;
  UserSettings.LongPeriod = 2;
  EXPECT_TRUE(u.ApplyPeriods());
  EXPECT_EQ(2, u.m_nShort);
  EXPECT_EQ(3, u.m_nLong);
  ASSERT_EQ(4u, u.m_rows.size());
  EXPECT_DOUBLE_EQ(2, u.m_rows[3].shortSum.activeBuy);
  UserSettings.ShortPeriod = savedS;
  UserSettings.LongPeriod = savedL;
}

TEST(MiniQuote, ArrowAndTurnover) {
  int slot = -1;
  EXPECT_STREQ("  ", MiniHqArrow(0.00005, &slot));
  EXPECT_EQ(kSlotLevel, slot);
  EXPECT_STREQ("▲", MiniHqArrow(0.01, &slot));
  EXPECT_EQ(kSlotUp, slot);
  EXPECT_STREQ("▼", MiniHqArrow(-0.01, &slot));
  EXPECT_EQ(kSlotDown, slot);

  StockInfo s;
  std::memset(&s, 0, sizeof s);
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  q.dwVolume = 5000;
  s.fVolUnit = 100;
  s.fLTAG = 1000000;
  std::strcpy(s.Code, "000001");
  EXPECT_DOUBLE_EQ(5000.0 * 100 / (1000000.0 * 100), MiniHqTurnover(s, q));
  std::strcpy(s.Code, "399001");
  EXPECT_EQ(0, MiniHqTurnover(s, q));
  s.fLTAG = 1;
  std::strcpy(s.Code, "000001");
  EXPECT_EQ(0, MiniHqTurnover(s, q));
}

TEST(PanelFactories, BothViewsMakeTheFourPanels) {
  for (int type : {20, 46, 48}) EXPECT_EQ(nullptr, GetFactoryRow(type).waitsFor) << type;
  EXPECT_STREQ("ZLFXB_UNIT", GetFactoryRow(48).unitClass);
  EXPECT_STREQ("ZLFXB_UNIT", FindLowerChoice(8)->unitClass);
  // The custom layouts: 20, 33, 34 and 46; the vane only in the fixed view.
  EXPECT_EQ(kLayChart, GetLayoutFactoryRow(20).make);
  EXPECT_EQ(kMakeMiniHq, GetLayoutFactoryRow(33).chartKind);
  EXPECT_EQ(kMakeMiniHq2, GetLayoutFactoryRow(34).chartKind);
  EXPECT_EQ(kMakeWtfb, GetLayoutFactoryRow(46).chartKind);
  EXPECT_EQ(kLayNothing, GetLayoutFactoryRow(48).make);

  InstallChartUnits();
  UnitCreateInfo info = *TestUnitInfo(0, 0);
  const ChartUnitMaker make = GetChartUnitMaker();
  std::unique_ptr<CUnitBase> seat(make(kMakeSeat, info, nullptr));
  EXPECT_NE(nullptr, dynamic_cast<SEAT_UNIT*>(seat.get()));
  std::unique_ptr<CUnitBase> wtfb(make(kMakeWtfb, info, nullptr));
  EXPECT_NE(nullptr, dynamic_cast<WTFB_UNIT*>(wtfb.get()));
  std::unique_ptr<CUnitBase> vane(make(kMakeZlgjt, info, nullptr));
  EXPECT_NE(nullptr, dynamic_cast<ZLFXB_UNIT*>(vane.get()));
  std::unique_ptr<CUnitBase> one(make(kMakeMiniHq, info, nullptr));
  std::unique_ptr<CUnitBase> two(make(kMakeMiniHq2, info, nullptr));
  ASSERT_NE(nullptr, dynamic_cast<MINIHQ_UNIT*>(one.get()));
  ASSERT_NE(nullptr, dynamic_cast<MINIHQ_UNIT*>(two.get()));
  EXPECT_EQ(0, dynamic_cast<MINIHQ_UNIT*>(one.get())->m_bTwoPart);
  EXPECT_EQ(1, dynamic_cast<MINIHQ_UNIT*>(two.get())->m_bTwoPart);
}

}  // namespace
