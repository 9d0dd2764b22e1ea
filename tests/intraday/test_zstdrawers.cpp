// The intraday chart's drawers on images and its range pass: Level-2 areas (ranges too narrow,
// one record, increments below 1000, records repaired from the minute before, the flat first
// segment of area 11), the area ranges of the price, count and Level-2 areas, the formula
// indicator's notes and range, and the helpers (mine marks, tabs, the multi-security list).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <cstring>
#include <string>
#include <vector>

#include "intraday/zstchart.h"
#include "app/settings/globalobjects.h"
#include "app/settings/usersettings.h"
#include "units/unitmsg.h"
#include "tests/common/unitinfo.h"
#include "intraday/zstunit.h"
#include "intraday/zsthelpers.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/classify/fundflow.h"
#include "datastore/marketclock.h"
#include "app/predicates.h"
#include "login/userrights.h"
#include "info/data/infomine.h"
#include "platform/wnd/msgbox.h"
#include "tests/intraday/zsttest.h"
#include "tests/kline/fxttest.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"

namespace {

class Drawers : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestScheme();
    UserSettings.BoldZSTLine = 0;
    g_DrawToolkit.CreateSchemeObjects();
  }
};

int Count(const Canvas& c, COLORREF ink) {
  int n = 0;
  for (int y = 0; y < c.img.height(); ++y)
    for (int x = 0; x < c.img.width(); ++x) n += c.At(x, y) == ink;
  return n;
}

// A Level-2 record whose amount table gives F(category) = share (total 50000).
L2FlowStat Flow(float price, std::initializer_list<std::pair<int, WORD>> amountShares) {
  L2FlowStat r{};
  r.fValue6 = price;
  r.fValue10 = 50000;
  for (auto [i, v] : amountShares) r.wCountB[i] = v;
  return r;
}

TEST_F(Drawers, BidAskRangeAndOneRecord) {
  CZstBidAskOverlay d;
  d.SetRect(0, -5, 0, 100);
  EXPECT_EQ(0, d.m_nWidth);
  d.SetRect(0, 100, 0, 100);
  d.SetSlots(10, 0, 0);
  AuxSeriesRec r{};
  r.dwBidTotal = 100;
  r.dwAskTotal = 0;
  d.OnMessage((WPARAM)&r, 1);
  Canvas c(100, 100);
  d.SetRange(0.5, 0, 10);
  EXPECT_EQ(0, d.Draw(&c.dc, 10));
  EXPECT_EQ(100, d.ValueToY(40, 10));   // the bottom of the area
  // With (200, 0): the difference 50 stands at y(150) = 25; the bar runs to the middle (50) at
  // the record's x, trunc(100 x 1 / 10) = 10; no lines from a single record.
  d.SetRange(200, 0, 10);
  EXPECT_EQ(1, d.Draw(&c.dc, 10));
  EXPECT_EQ(QRect(10, 25, 1, 25), c.Ink(kTestBack));
  EXPECT_EQ(kTestUp, c.At(10, 30));
}

TEST_F(Drawers, CancelAreaFirstSegmentIsFlatAtRecordOne) {
  CZstCancelOverlay d;
  d.SetRect(0, 100, 0, 100);
  d.SetSlots(10, 0, 0);
  AuxSeriesRec r[2] = {};
  r[0].fBuyOrderAdd = 100;   // never shown
  r[1].fBuyOrderAdd = 50;
  d.OnMessage((WPARAM)r, 2);
  d.SetRange(200, -200, 11);
  Canvas c(100, 100);
  EXPECT_EQ(1, d.Draw(&c.dc, 11));
  const COLORREF line = g_DrawToolkit.GetSchemeColor(12);
  EXPECT_EQ(line, c.At(12, 37));   // y(50) = 100 - 250 x 100 / 400 = 37
  for (int y = 0; y < 100; ++y) EXPECT_EQ(y == 37, c.At(12, y) == line) << y;
  // First index at the record count: nothing drawn, 1.
  d.SetSlots(10, 0, 2);
  EXPECT_EQ(1, d.Draw(&c.dc, 11));
  EXPECT_EQ(1, d.Draw(&c.dc, 3));   // not an area of this drawer
}

TEST_F(Drawers, FundDriveBlocksOnlyFromIncrementsOfAThousand) {
  CZstFundOverlay d;
  d.SetRect(0, 100, 0, 100);
  d.SetSlots(10, 0, 0);
  d.SetRange(4000, -4000, 5);
  const L2FlowStat probe = Flow(1, {{2, 999}});
  EXPECT_DOUBLE_EQ(999.0, GetFundFlowValue(&probe, 42));
  std::vector<L2FlowStat> r = {Flow(1, {}), Flow(1, {{2, 999}}), Flow(1, {{2, 500}})};
  d.OnMessage((WPARAM)r.data(), 3);
  Canvas c(100, 100);
  EXPECT_EQ(1, d.Draw(&c.dc, 5));
  // 999 and a fall count as 0: no blocks, only the zero line and the three lines.
  EXPECT_EQ(0, Count(c, RGB(255, 150, 50)));
  EXPECT_EQ(0, Count(c, kTestUp));
  EXPECT_GT(Count(c, g_DrawToolkit.GetSchemeColor(1)), 60);   // under the three lines
  r[1] = Flow(1, {{2, 1000}});
  Canvas b(100, 100);
  d.Draw(&b.dc, 5);
  EXPECT_GT(Count(b, kTestUp), 0);   // the block of A = F42 + F44 in colour 3
}

TEST_F(Drawers, CauseRepairsMinutesWithoutPriceButNeverRecordZero) {
  CZstCauseOverlay d;
  d.SetRect(0, 100, 0, 100);
  d.SetSlots(10, 0, 0);
  d.SetRange(100, 0, 8);
  std::vector<L2FlowStat> r(4);
  r[0].wCountM[0] = 7;            // no price, kept
  r[1].wCountM[0] = 3;            // no price: takes record 0
  r[2].wCountM[0] = 4;            // no price: takes the repaired record 1
  r[3].fValue6 = 5;
  r[3].wCountM[0] = 9;
  d.OnMessage((WPARAM)r.data(), 4);
  Canvas c(100, 100);
  d.Draw(&c.dc, 8);
  EXPECT_EQ(7, r[0].wCountM[0]);
  EXPECT_EQ(7, r[1].wCountM[0]);
  EXPECT_EQ(7, r[2].wCountM[0]);
  EXPECT_EQ(9, r[3].wCountM[0]);
  d.SetRange(0.5, 0, 9);
  EXPECT_EQ(0, d.Draw(&c.dc, 9));
}

// ---- The range pass.

class Ranges : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = UserSettings;
    UserSettings.ZSTAxis = 0;
    UserSettings.ZSTVolScale = 7;
    UserSettings.DenseZSTAxis = 0;
    UserSettings.ShowAverage = 1;
  }
  void TearDown() override { UserSettings = saved_; }
  UserSettingsRec saved_;
};

TEST_F(Ranges, FlatStockIndexAndRows) {
  StockInfo s = zt::Stock("600000", 1);
  zt::TestChart c(&s, 0);
  c.m_Quote.fPrevClose = c.m_Quote.fHigh = c.m_Quote.fLow = 10.0f;
  c.CalcAxisCentre();
  c.CalcAreaRanges();
  EXPECT_DOUBLE_EQ(10.0, c.m_dCentrePrice);
  EXPECT_NEAR(0.07, c.m_Ranges.halfRange, 1e-9);   // 7 rows of 0.01 win over 0.04
  EXPECT_EQ(7, c.m_Ranges.priceRows);

  StockInfo i = zt::Stock("000001", 1);
  i.nType = 0;
  zt::TestChart ic(&i, 0);
  ic.m_bIndex = 1;
  ic.m_Quote.fPrevClose = ic.m_Quote.fHigh = ic.m_Quote.fLow = 3000.0f;
  ic.CalcAxisCentre();
  ic.CalcAreaRanges();
  EXPECT_NEAR(30.0, ic.m_Ranges.halfRange, 1e-6);

  // ZSTVolScale 0: 10 rows and no volume area for area types 0, 1 and 50; 7 for 2..49.
  UserSettings.ZSTVolScale = 0;
  const struct { int area, rows, volume; } cases[] = {{0, 10, 0}, {1, 10, 0}, {50, 10, 0}, {3, 7, 1}};
  for (const auto& k : cases) {
    zt::TestChart a(&s, k.area);
    a.m_Quote.fPrevClose = 10.0f;
    a.CalcAreaRanges();
    EXPECT_EQ(k.rows, a.m_Ranges.priceRows) << k.area;
    EXPECT_EQ(k.volume, a.m_Ranges.volumeArea) << k.area;
  }
}

TEST_F(Ranges, CountsRoundUpToMultiplesOfFour) {
  StockInfo s = zt::Stock("600000", 1);
  const struct { DWORD extreme; int want; } cases[] = {{4, 4}, {5, 8}, {0, 4}, {100, 108}};
  for (const auto& k : cases) {
    zt::TestChart c(&s, 3);
    c.m_Quote.fPrevClose = 10.0f;
    std::vector<ZstMinuteRec> m = zt::Minutes(3);
    m[1].dwBuyVol = k.extreme;
    std::copy(m.begin(), m.end(), c.m_Minutes.begin());
    c.m_nMinuteCount = c.m_nShownMinutes = 3;
    c.m_AuxA[2].dwAskTotal = k.extreme;
    c.m_AuxA[1].fSellCancel = (float)k.extreme;
    c.CalcAreaRanges();
    EXPECT_EQ(k.want, c.m_Ranges.countMax) << k.extreme;
    EXPECT_EQ(k.want, c.m_Ranges.bidAskMax) << k.extreme;
    EXPECT_EQ(k.want, c.m_Ranges.placeCancelMax) << k.extreme;
    EXPECT_EQ(-c.m_Cancel.m_dRange[0][0], c.m_Cancel.m_dRange[0][1]);   // area 11 symmetric
  }
}

// The open-interest range spans the minutes' open interest (floats, as the host's minutes and the
// live minute hold it), widened by 0.3 of the span on both sides.
TEST_F(Ranges, OpenInterestRangeOfTheMinutesValues) {
  StockInfo s = zt::Stock("600000", 1);
  zt::TestChart c(&s, 0);
  c.m_Quote.fPrevClose = 10.0f;
  std::vector<ZstMinuteRec> m = zt::Minutes(3);
  const float oi[3] = {12000.0f, 12500.0f, 11800.0f};
  for (int i = 0; i < 3; ++i) m[(size_t)i].fExtra = oi[i];
  std::copy(m.begin(), m.end(), c.m_Minutes.begin());
  c.m_nMinuteCount = c.m_nShownMinutes = 3;
  c.CalcAreaRanges();
  EXPECT_DOUBLE_EQ(11800.0 - 0.3 * 700, c.m_Ranges.oiMin);
  EXPECT_DOUBLE_EQ(12500.0 + 0.3 * 700, c.m_Ranges.oiMax);
}

// ---- The formula indicator drawer.

class IndexDrawer : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ft::StartEngine("zstindex");
    ASSERT_FALSE(root_.empty());
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
    stock_ = zt::Stock("600000", 1);
    bars_.assign(60, IndicatorBar{});
    for (int i = 0; i < 60; ++i) {
      IndicatorBar& b = bars_[(size_t)i];
      b.time = tag_NTime{2024, 3, 1, (BYTE)(9 + (30 + i) / 60), (BYTE)((30 + i) % 60), 0};
      b.fOpen = b.fHigh = b.fLow = b.fClose = 10.0f + 0.02f * (i % 9);
      b.fVolume = 1000;
      b.fAmount = 10000;
    }
  }
  void TearDown() override { ft::StopEngine(root_); }
  std::string root_;
  StockInfo stock_;
  std::vector<IndicatorBar> bars_;
};

TEST_F(IndexDrawer, NotesAndRanges) {
  CZstIndexOverlay d;
  EXPECT_EQ(0, d.SetFormula("NO_SUCH"));
  double mx = 5, mn = 4;
  EXPECT_EQ(0, d.GetRange(&mx, &mn, 0));
  EXPECT_EQ(5, mx);
  ASSERT_EQ(1, d.SetFormula("MACD"));
  // While a refresh window of the main frame runs nothing is calculated.
  g_bRefreshDlgRunning = 1;
  d.SetData(bars_.data(), 60, &stock_);
  EXPECT_EQ(0, d.m_bCalculated);
  g_bRefreshDlgRunning = 0;
  ASSERT_EQ(1, d.SetData(bars_.data(), 60, &stock_));
  d.SetRect(0, 200, 0, 100);
  d.SetSlots(60, 0, 0);
  Canvas plain(200, 100);
  EXPECT_EQ(1, d.Draw(&plain.dc, 1));
  EXPECT_FALSE(plain.Ink(kTestBack).isEmpty());

  // Refusing notes: the text in colour 9 at (4, 4) and nothing else.
  const struct { DWORD option, draw; int result; COLORREF ink; } cases[] = {
      {IOF_COMPILEFAIL, 0, 0, g_DrawToolkit.GetSchemeColor(9)},
      {0, 0x20, 0, g_DrawToolkit.GetSchemeColor(9)},   // PUCU
      {IOF_FUTURE, 0, 1, RGB(0x60, 0x60, 0x60)},       // grey, outputs drawn
  };
  for (const auto& k : cases) {
    tag_INDEXINFO keep = d.m_Info;
    d.m_Info.dwFlags |= k.option;
    d.m_Info.dwDrawFlags |= k.draw;
    Canvas c(200, 100);
    EXPECT_EQ(k.result, d.Draw(&c.dc, 1));
    const QRect ink = c.Ink(kTestBack);
    if (k.result == 0) {
      EXPECT_GE(ink.left(), 4);
      EXPECT_LT(ink.bottom(), 30);
    }
    EXPECT_GT(Count(c, k.ink), 0);
    d.m_Info = keep;
  }
  // A constant output spans 0.002 around its value.
  std::vector<IndicatorBar> flat = bars_;
  for (IndicatorBar& b : flat) b.fOpen = b.fHigh = b.fLow = b.fClose = 10.0f;
  CZstIndexOverlay ma;
  ASSERT_EQ(1, ma.SetFormula("MA"));
  ASSERT_EQ(1, ma.SetData(flat.data(), 60, &stock_));
  double hi = 0, lo = 0;
  ASSERT_EQ(1, ma.GetRange(&hi, &lo, 0));
  EXPECT_NEAR(10.001, hi, 1e-5);
  EXPECT_NEAR(9.999, lo, 1e-5);
  EXPECT_EQ(0, ma.XToIndex(5));   // no slots: the cursor is -1
  EXPECT_EQ(-1, ma.m_nCursor);
}

// The chart hands its indicators their formulas by the security's name set and its minutes as
// bars: the indicator window only in area type 1, the price-area indicator when it has a name;
// a replay position limits the bars.
TEST_F(IndexDrawer, TheChartsIndicatorsTakeTheirFormulasAndTheShownMinutes) {
  const ZstSharedState saved = g_ZstShared;
  std::snprintf(g_ZstShared.names[kZstGroupWindow][0], kZstNameSize, "MACD");
  std::snprintf(g_ZstShared.names[kZstGroupMain][0], kZstNameSize, "%s", "");
  {
    zt::TestChart c(&stock_, 1);
    c.ResetForSecurity();
    EXPECT_EQ(0, c.m_bMainIndicator);
    const std::vector<ZstMinuteRec> m = zt::Minutes(40);
    std::copy(m.begin(), m.end(), c.m_Minutes.begin());
    c.m_nMinuteCount = 40;
    c.RecalcIndicators(40);
    EXPECT_EQ(1, c.m_WindowIndex.m_bCalculated);
    EXPECT_EQ(40, c.m_WindowIndex.m_nBarCount);
    EXPECT_EQ(0, c.m_MainIndex.m_nBarCount);
    c.RecalcIndicators(10);   // a replay at the tenth minute
    EXPECT_EQ(10, c.m_WindowIndex.m_nBarCount);
    c.RecalcIndicators(99);   // no more than the minutes held
    EXPECT_EQ(40, c.m_WindowIndex.m_nBarCount);
  }
  std::snprintf(g_ZstShared.names[kZstGroupMain][0], kZstNameSize, "MA");
  {
    zt::TestChart c(&stock_, 0);
    c.ResetForSecurity();
    EXPECT_EQ(1, c.m_bMainIndicator);
    const std::vector<ZstMinuteRec> m = zt::Minutes(30);
    std::copy(m.begin(), m.end(), c.m_Minutes.begin());
    c.m_nMinuteCount = 30;
    c.RecalcIndicators(30);
    EXPECT_EQ(30, c.m_MainIndex.m_nBarCount);
    EXPECT_EQ(1, c.m_MainIndex.m_bCalculated);
    EXPECT_EQ(0, c.m_WindowIndex.m_nBarCount);   // area type 0: no indicator window
  }
  g_ZstShared = saved;
}

// The price-area indicator (a formula name for the main chart) is drawn over the price area on
// the price scale: MA's first line at the last minute stands at the y of its own value, and the
// picture changes nowhere below the price area.
TEST_F(IndexDrawer, ThePriceAreaIndicatorStandsOnThePriceScale) {
  const ZstSharedState saved = g_ZstShared;
  const UserSettingsRec savedSettings = UserSettings;
  UserSettings.ZSTVolScale = 7;
  UserSettings.ShowAverage = 1;
  constexpr int kW = 640, kH = 400;
  auto paint = [&](const char* mainName, Canvas* c, double* lastValue, int* x, int* y) {
    std::snprintf(g_ZstShared.names[kZstGroupMain][0], kZstNameSize, "%s", mainName);
    ZST_UNIT u(TestUnitInfo(0, 0), false);
    zt::PlaceSecurity(&u, &stock_);
    u.UnitProc(kUmSetRect, PackUnitPos(0, 0), PackUnitSize(kW, kH));
    zt::FillDay(&u, 60);
    u.PaintPicture(&c->dc);
    if (!lastValue) return u.m_Layout;
    const CZstIndexOverlay& d = u.m_MainIndex;
    EXPECT_EQ(1, d.m_bCalculated);
    *lastValue = d.m_pOut[0] ? d.m_pOut[0][59] : 0;
    *x = d.XOfBar(59);
    *y = u.PriceToPlotY(*lastValue);
    return u.m_Layout;
  };
  Canvas plain(kW, kH), withMa(kW, kH);
  paint("", &plain, nullptr, nullptr, nullptr);
  double v = 0;
  int x = 0, y = 0;
  const ZstLayout L = paint("MA", &withMa, &v, &x, &y);
  // MA5 of the last five minutes 10.55 .. 10.59.
  EXPECT_NEAR(10.57, v, 0.001);
  // A line leaves out its end pixel: the segment into the last bar ends one pixel before x.
  int near = 0;
  for (int dx = -2; dx <= 0; ++dx)
    for (int dy = -2; dy <= 2; ++dy) near += withMa.At(x + dx, y + dy) != plain.At(x + dx, y + dy) ? 1 : 0;
  EXPECT_GT(near, 0) << x << "," << y;
  int below = 0;
  for (int yy = L.priceBottom + 1; yy < kH; ++yy)
    for (int xx = 0; xx < kW; ++xx) below += withMa.At(xx, yy) != plain.At(xx, yy);
  EXPECT_EQ(0, below);
  g_ZstShared = saved;
  UserSettings = savedSettings;
}

// ---- Helpers.

TEST(ZstHelpers, MineTitlesMoveToTheNextOpenOrTheLastClose) {
  StockInfo s = zt::Stock("600000", 1);
  zt::TestChart c(&s, 0);
  const int32_t times[] = {114500, 152000, 93000, 93010};
  c.m_nMineTitles = 4;
  c.m_MineTitles.assign(4 * 156, 0);
  for (int j = 0; j < 4; ++j) std::memcpy(c.m_MineTitles.data() + j * 156 + 14, &times[j], 4);
  c.BuildMineMarks();
  ASSERT_EQ(3, c.m_nMarks);
  EXPECT_EQ(780, c.m_Marks[0].minute);   // 13:00
  EXPECT_EQ(900, c.m_Marks[1].minute);   // 15:00
  EXPECT_EQ(570, c.m_Marks[2].minute);
  EXPECT_EQ(2, c.m_Marks[2].count);
}

// Asking anew drops the former security's titles and marks; an answer is read only for this
// security and only from a connected library (this one never is).
TEST(ZstHelpers, MineTitlesAskedAnewDropTheOldOnes) {
  StockInfo s = zt::Stock("600000", 1);
  zt::TestChart c(&s, 0);
  c.m_nMineTitles = 1;
  c.m_MineTitles.assign(156, 0);
  c.BuildMineMarks();
  c.m_nSelectedMark = 0;
  ASSERT_EQ(1, c.m_nMarks);
  c.ReadMineTitles(0, 0);   // not connected: kept as they are
  EXPECT_EQ(1, c.m_nMineTitles);
  c.AskMineTitles();
  EXPECT_EQ(0, c.m_nMineTitles);
  EXPECT_TRUE(c.m_MineTitles.empty());
  EXPECT_EQ(0, c.m_nMarks);
  EXPECT_EQ(-1, c.m_nSelectedMark);
}

// The titles a connected library answers go into the program-wide cache; a chart of the same
// security asking within 45 seconds takes them from there without asking, later it asks anew.
// The data request (here offline) re-reads the security's announcement titles, as
// "ReReadGGBWMessage" does, into the buffer of 1000; a count beyond the buffer is cut to it.
TEST(ZstHelpers, TheRequestReReadsTheAnnouncementTitles) {
  class GgbwChart : public zt::TestChart {
   public:
    using zt::TestChart::TestChart;
    int GgbwTitles(int market, const char* code, ext_ggbw_title* out, int max) override {
      asked.emplace_back(market, code);
      if (out && max > 0) out[0].date = 20240105;
      return answer;
    }
    std::vector<std::pair<int, std::string>> asked;
    int answer = 3;
  };
  StockInfo s = zt::Stock("600000", 1);
  zt::SetClock(20240105, 10, 0);
  const BOOL online = g_bHostOnline[0].load();
  g_bHostOnline[0] = FALSE;
  GgbwChart chart(&s, 0);
  chart.RequestData(false, true);
  ASSERT_EQ(1u, chart.asked.size());
  EXPECT_EQ(1, chart.asked[0].first);
  EXPECT_EQ("600000", chart.asked[0].second);
  EXPECT_EQ(3, chart.m_nGgbwTitles);
  ASSERT_EQ(1000u, chart.m_GgbwTitles.size());
  EXPECT_EQ(20240105, chart.m_GgbwTitles[0].date);
  chart.answer = 5000;
  chart.ReReadGgbw(1);
  EXPECT_EQ(2u, chart.asked.size());
  EXPECT_EQ(1000, chart.m_nGgbwTitles);
  g_bHostOnline[0] = online;
  // The unit takes the registered message itself.
  class GgbwUnit : public ZST_UNIT {
   public:
    using ZST_UNIT::ZST_UNIT;
    int GgbwTitles(int, const char*, ext_ggbw_title*, int) override { return ++asked; }
    int asked = 0;
  } unit(TestUnitInfo(0, 0), false);
  zt::PlaceSecurity(&unit, &s);
  ASSERT_NE(0u, g_uReReadGGBWMsg);
  EXPECT_EQ(1, unit.UnitProc(g_uReReadGGBWMsg, 0, 0));
  EXPECT_EQ(1, unit.asked);
  EXPECT_EQ(1, unit.m_nGgbwTitles);
}

TEST(ZstHelpers, MineTitlesComeFromTheCacheForFortyFiveSeconds) {
  class MineChart : public zt::TestChart {
   public:
    using zt::TestChart::TestChart;
    int MineConnected() const override { return 1; }
    int MineAsk(int, const StockInfo*, const LONG*, LONG*) override { return ++asked; }
    int MineCount() const override { return (int)answer.size(); }
    int MineTitles(int n, InfoTitleRec* out) const override {
      for (int i = 0; i < n && i < (int)answer.size(); ++i) out[i] = answer[(size_t)i];
      return n;
    }
    int asked = 0;
    std::vector<InfoTitleRec> answer;
  };
  ClearMineTitles();
  StockInfo s = zt::Stock("600000", 1);
  zt::SetClock(20240105, 10, 0);
  MineChart first(&s, 0);
  first.answer.assign(2, InfoTitleRec{});
  const int16_t valid = 1;
  const int32_t times[] = {100500, 131000};
  for (int j = 0; j < 2; ++j) {
    std::memcpy(&first.answer[(size_t)j], &valid, sizeof valid);
    std::memcpy(reinterpret_cast<BYTE*>(&first.answer[(size_t)j]) + 14, &times[j], sizeof times[j]);
  }
  first.AskMineTitles();
  EXPECT_EQ(1, first.asked);
  first.ReadMineTitles(0, 0);
  ASSERT_EQ(2, first.m_nMineTitles);
  const MineTitleEntry* kept = FindMineTitles(first.m_nGpIndex);
  ASSERT_NE(nullptr, kept);
  EXPECT_EQ(2, kept->count);
  EXPECT_EQ(10 * 3600, kept->time);

  zt::SetClock(20240105, 10, 0);
  MineChart second(&s, 0);
  second.AskMineTitles();
  EXPECT_EQ(0, second.asked);
  EXPECT_EQ(2, second.m_nMineTitles);
  ASSERT_EQ(2, second.m_nMarks);
  EXPECT_EQ(605, second.m_Marks[0].minute);
  // 45 seconds on the titles are asked for again.
  SYSTEMTIME later = zt::Now();
  later.wSecond = 45;
  zt::Now() = later;
  second.AskMineTitles();
  EXPECT_EQ(1, second.asked);
  EXPECT_EQ(0, second.m_nMineTitles);
  SetLocalTimeSource(nullptr);
  ClearMineTitles();
}

TEST(ZstHelpers, LowerAreaTabsByKind) {
  StockInfo i = zt::Stock("000001", 1);
  zt::TestChart ic(&i, 0, 0);
  ic.m_bIndex = 1;
  const char* tabs[16];
  EXPECT_EQ(4, ic.LowerAreaTabs(tabs, 16));   // no Level-2 quotes
  EXPECT_STREQ("涨跌率", tabs[3]);
  StockInfo s = zt::Stock("600000", 1);
  EXPECT_EQ(5, zt::TestChart(&s, 0, 0).LowerAreaTabs(tabs, 16));
  EXPECT_EQ(0, zt::TestChart(&s, 0, 2).LowerAreaTabs(tabs, 16));   // not unit 0
  // With Level-2 quotes the Level-2 tabs follow the five: one with the fund-flow text summary,
  // two when the host offers no multi-day fund flow, else five or eight.
  const int l2 = g_bL2Server, days = g_UserRight.bFundFlowDays;
  g_bL2Server = 1;
  struct Case {
    int summary, multiDay, count;
  } cases[] = {{1, 1, 6}, {1, 0, 6}, {0, 0, 7}};
  for (const Case& k : cases) {
    g_bFundFlowTextSummary = k.summary;
    g_UserRight.bFundFlowDays = k.multiDay;
    EXPECT_EQ(k.count, zt::TestChart(&s, 0, 0).LowerAreaTabs(tabs, 16)) << k.summary << k.multiDay;
    EXPECT_STREQ("资金驱动力", tabs[5]);
  }
  g_bFundFlowTextSummary = 0;
  g_UserRight.bFundFlowDays = 1;
  const int full = zt::TestChart(&s, 0, 0).LowerAreaTabs(tabs, 16);
  EXPECT_TRUE(full == 10 || full == 13) << full;
  g_bL2Server = l2;
  g_UserRight.bFundFlowDays = days;
}

TEST(ZstHelpers, TheTwentyFirstSecurityIsRefused) {
  static std::string shown;
  QelSetMessageBoxHook([](HWND, LPCSTR text, LPCSTR, UINT) {
    shown = text ? text : "";
    return IDOK;
  });
  StockInfo s = zt::Stock("600000", 1);
  zt::TestChart c(&s, 0, 2, true);
  c.m_bListStrip = 1;
  int list[20];
  for (int k = 0; k < 20; ++k) list[k] = 100 + k;
  ASSERT_TRUE(c.SetStockList(list, 20, 19, FALSE));
  EXPECT_STREQ(kZstListFullText, c.StockListCommand(35935, 7));
  EXPECT_EQ(20, c.GetStockListCount());
  EXPECT_NE(std::string::npos, shown.find("20"));
  ASSERT_TRUE(c.SetStockList(list, 1, 0, FALSE));
  EXPECT_STREQ(kZstListLastText, c.StockListCommand(35937, -1));
  EXPECT_EQ(1, c.GetStockListCount());
  QelSetMessageBoxHook(nullptr);
}

TEST(ZstHelpers, PrevTradeDateIsTheBarBeforeOrTheWorkingDayBefore) {
  std::vector<BarRecord> bars(3);
  bars[0].lDate = 20240301;
  bars[1].lDate = 20240304;
  bars[2].lDate = 20240305;
  EXPECT_EQ(20240304, PrevTradeDate(bars.data(), 3, 20240305));
  EXPECT_EQ(20240229, PrevTradeDate(bars.data(), 3, 20240301));   // the first bar: a day back
  EXPECT_EQ(20240229, PrevTradeDate(nullptr, 0, 20240301));
}

}  // namespace
