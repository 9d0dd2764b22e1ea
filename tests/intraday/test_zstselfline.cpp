// The intraday chart's user lines: the minute and price maps, the alert line placed in the price
// area and told to the main window, the refusal outside it, a line dragged, painted and hit, the
// multi-day section, and the delete questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/globalstate.h"
#include "app/settings/usersettings.h"
#include "drawing/selfline.h"
#include "intraday/zstunit.h"
#include "tests/common/testfolders.h"
#include "tests/intraday/zsttest.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {

constexpr int kW = 640, kH = 400;

// Records what the line manager would show or post instead of doing it. ShowMessage answers 1,
// which is IDOK, so a message box never blocks a test.
class Store : public CSelfLineMgr {
 public:
  int ShowMessage(const char* gb, UINT) override {
    messages.push_back(gb);
    return 1;
  }
  void PostAdded(int tool) override { posted.push_back(tool); }
  std::vector<std::string> messages;
  std::vector<int> posted;
};

// A chart unit that runs without a window: the constructor feeds it 60 minutes and a quote, and
// the overrides swallow posted commands and log menus and messages. Positions in the tests come
// from its m_Layout, so they follow the layout instead of being fixed pixels.
class LineUnit : public ZST_UNIT {
 public:
  explicit LineUnit(StockInfo* s) : ZST_UNIT(TestUnitInfo(3, 0), false) {
    zt::PlaceSecurity(this, s);
    UnitProc(kUmSetRect, PackUnitPos(0, 0), PackUnitSize(kW, kH));
    std::vector<ZstMinuteRec> m = zt::Minutes(60);
    std::copy(m.begin(), m.end(), m_Minutes.begin());
    // Both counts must equal the number of records just copied; the rest of m_Minutes isn't test
    // data.
    m_nMinuteCount = m_nShownMinutes = 60;
    m_Quote.fPrevClose = 10.0f;
    m_Quote.fNow = m.back().fPrice;
    m_Quote.fHigh = m.back().fPrice;
    m_Quote.fLow = 10.0f;
    // The minutes and the quote are filled in before these calculations, and the maps between
    // pixels and prices are used only after all three.
    CalcAxisCentre();
    CalcAreaRanges();
    ComputeLayout(kW, kH);
  }
  void PostFrameCommand(UINT) override {}
  void PostViewCommand(UINT) override {}
  // Returning 0 picks no command, so a test sees which menu was asked for and nothing else
  // follows.
  UINT ShowMenu(int menu, int sub, CPoint, BOOL) override {
    menus.push_back({menu, sub});
    return 0;
  }
  // Answers yes to each question, so a delete command goes through at once and the test can look
  // at the store afterwards.
  int SelfLineMessage(const char* gb, UINT) override {
    messages.push_back(gb);
    return IDYES;
  }
  void ClipSelfLineMouse(const RECT*) override {}
  // One full click at a position, with the move first so that the pointer is already there when
  // the button goes down. A tool with two points needs two calls.
  void Click(int x, int y) {
    OnMouse(WM_MOUSEMOVE, 0, CPoint(x, y));
    OnMouse(WM_LBUTTONDOWN, 0, CPoint(x, y));
    OnMouse(WM_LBUTTONUP, 0, CPoint(x, y));
  }
  std::vector<std::string> messages;
  std::vector<std::pair<int, int>> menus;
};

class ZstSelfLine : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTestRoot("zstselfline");
    // Stops when no folder was made; going on with an empty root would set the store's folder to
    // "/".
    ASSERT_FALSE(root_.empty());
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
    // This state is global and outlives a test, so each test starts from a default one.
    g_ZstShared = ZstSharedState{};
    UserSettings.DefaultLine = 1;
    g_lCurrDate = 20261230;
    store_.SetFolder((root_ + "/").c_str());
    store_.Load();
    // The chart reaches its lines through this global, so it has to be set before a test builds a
    // LineUnit.
    g_pSelfLineMgr = &store_;
  }
  void TearDown() override {
    // store_ dies with the fixture, so the global must not keep pointing at it.
    g_pSelfLineMgr = nullptr;
    std::filesystem::remove_all(root_);
  }
  std::string root_;
  Store store_;
  StockInfo s_ = zt::Stock("600000", 1);
};

}  // namespace

TEST_F(ZstSelfLine, MapsOfMinutesAndPrices) {
  LineUnit u(&s_);
  const ZstLayout& L = u.m_Layout;
  EXPECT_EQ(0, u.XToMinute(L.plotLeft));
  EXPECT_EQ(u.MinutesPerDay(), u.XToMinute(L.plotRight));
  // Each minute goes to a pixel and back and must not slip to a neighbour through rounding.
  for (int m : {0, 1, 59, 120, 239}) EXPECT_EQ(m, u.XToMinute(u.MinuteToX(m))) << m;
  const double p = u.YToPrice((L.plotTop + L.priceBottom) / 2);
  // One pixel of tolerance, since PriceToY ends on a whole pixel.
  EXPECT_NEAR((L.plotTop + L.priceBottom) / 2, u.PriceToY(p), 1);
  // No width: minute 0, never the pixel of the left edge.
  u.m_Layout.plotRight = u.m_Layout.plotLeft;
  EXPECT_EQ(0, u.XToMinute(L.plotLeft + 30));
  // Restores the width that was collapsed above, so that only the half-range is degenerate in the
  // next checks. L refers to the same layout and follows.
  u.ComputeLayout(kW, kH);
  // A half-range of 0: every price in the middle of the price area.
  u.m_Ranges.halfRange = 0;
  EXPECT_EQ((L.plotTop + L.priceBottom) / 2, u.PriceToY(12.0));
  EXPECT_EQ((L.plotTop + L.priceBottom) / 2, u.PriceToY(3.0));
}

TEST_F(ZstSelfLine, AlertLineIsAddedAndTold) {
  LineUnit u(&s_);
  const ZstLayout& L = u.m_Layout;
  const int y0 = L.plotTop + 30, y1 = L.priceBottom - 30;
  u.SelfLineCommand(kToolAlert);
  EXPECT_EQ(kToolAlert, u.GetCurrentTool());
  u.Click(u.MinuteToX(10), y0);
  u.Click(u.MinuteToX(50), y1);
  ASSERT_EQ(1, store_.GetCount());
  EXPECT_EQ((std::vector<int>{kToolAlert}), store_.posted);
  const SELFLINE& l = *store_.Line(0);
  EXPECT_STREQ("ZST_PX", l.WindowName);
  // The unary plus hands the macro a plain value instead of a reference to the record's field.
  EXPECT_EQ(kPeriodIntraday, +l.Period);
  EXPECT_EQ(10, +l.Time0);
  EXPECT_EQ(50, +l.Time1);
  EXPECT_NEAR(u.YToPrice(y0), +l.Price0, 0.0001);
  StockInfo s = s_;
  EXPECT_EQ(0, store_.FindAlertLine(&s, -1));
  // Painted (the icon and the line) and hit along the line.
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  // The canvas is painted again below, so the first picture has to be copied. Only the lines'
  // visibility changes in between, so a difference shows that the line was drawn.
  const QImage with = c.img.copy();
  store_.SetShowAll(0);
  u.PaintPicture(&c.dc);
  EXPECT_NE(with, c.img);
  store_.SetShowAll(1);
  // Minute 30 is the middle of 10 and 50, and the height is the middle of y0 and y1, so the probe
  // lies on the line. The result is the line's index, 0 being the first line.
  EXPECT_EQ(0, u.HitTestSelfLines(u.MinuteToX(30), (y0 + y1) / 2));
  // Its menu over it.
  u.ShowContextMenu(CPoint(u.MinuteToX(30), (y0 + y1) / 2), CPoint(0, 0));
  ASSERT_FALSE(u.menus.empty());
  EXPECT_EQ(std::make_pair(472, 6), u.menus.back());
}

TEST_F(ZstSelfLine, OnlyThePriceAreaTakesLines) {
  LineUnit u(&s_);
  const ZstLayout& L = u.m_Layout;
  u.SelfLineCommand(kToolSegment);
  // Half-way between the bottoms of the price and volume areas, so below the price area but in a
  // valid minute column.
  u.Click(u.MinuteToX(20), (L.priceBottom + L.volumeBottom) / 2);
  ASSERT_EQ(1u, u.messages.size());
  EXPECT_EQ("目前只允许在价量主图区画线!", u.messages[0]);
  // The refused click must not leave a line half placed.
  EXPECT_EQ(0, u.m_bPlacing);
  u.Click(L.plotLeft - 5, L.plotTop + 40);   // outside the data columns: nothing, no message
  EXPECT_EQ(1u, u.messages.size());
  EXPECT_EQ(0, store_.GetCount());
}

TEST_F(ZstSelfLine, DraggedLineStoresItsNewMinutes) {
  LineUnit u(&s_);
  const ZstLayout& L = u.m_Layout;
  const int y = L.plotTop + 60;
  u.SelfLineCommand(kToolSegment);
  u.Click(u.MinuteToX(10), y);
  u.Click(u.MinuteToX(40), y);
  ASSERT_EQ(1, store_.GetCount());
  // Grabs the line at minute 25, the middle between its ends, so the whole line moves rather than
  // one end. Released at 35, it has shifted by 10 minutes: 10 becomes 20 and 40 becomes 50.
  u.OnMouse(WM_LBUTTONDOWN, 0, CPoint(u.MinuteToX(25), y));
  u.OnMouse(WM_MOUSEMOVE, 0, CPoint(u.MinuteToX(30), y));
  u.OnMouse(WM_MOUSEMOVE, 0, CPoint(u.MinuteToX(35), y));
  u.OnMouse(WM_LBUTTONUP, 0, CPoint(u.MinuteToX(35), y));
  EXPECT_EQ(20, +store_.Line(0)->Time0);
  EXPECT_EQ(50, +store_.Line(0)->Time1);
}

TEST_F(ZstSelfLine, MultiDayLinesLiveInTodaysSection) {
  LineUnit u(&s_);
  u.m_bMultiDay = 1;
  u.m_nPastDays = 2;
  // The layout is computed again because the constructor did it for a single day.
  u.ComputeLayout(kW, kH);
  const ZstLayout& L = u.m_Layout;
  // Two past days and today share the width in thirds, so today starts at two thirds.
  const int todayLeft = L.plotLeft + (L.plotRight - L.plotLeft) * 2 / 3;
  EXPECT_EQ(0, u.XToMinute(todayLeft));
  EXPECT_GE(u.MinuteToX(0), todayLeft);
}

TEST_F(ZstSelfLine, DeleteAsksAboutTheIntradayLinesOrAllLines) {
  LineUnit u(&s_);
  // A line of the same security but of another window and period, so it doesn't count as an
  // intraday line.
  SELFLINE k{};
  k.Market = 1;
  std::snprintf(k.Code, sizeof k.Code, "600000");
  std::snprintf(k.WindowName, sizeof k.WindowName, "STANDK");
  k.Period = 4;
  k.ToolId = kToolSegment;
  store_.AddLine(&k);
  u.SelfLineCommand(kLineCmdDelete);
  // With no intraday line stored, the question covers all lines of the security.
  ASSERT_EQ(1u, u.messages.size());
  EXPECT_EQ("您要删除当前品种的所有画线吗?", u.messages[0]);
  EXPECT_EQ(0, store_.GetCount());   // the K-line line went too
  store_.AddLine(&k);
  k.Period = kPeriodIntraday;
  store_.AddLine(&k);
  // Now one line of each kind is stored: the question narrows to the intraday chart, and the line
  // with period 4 survives.
  u.SelfLineCommand(kLineCmdDelete);
  EXPECT_EQ("您要删除当前品种分时图上的所有画线吗?", u.messages.back());
  ASSERT_EQ(1, store_.GetCount());
  EXPECT_EQ(4, +store_.Line(0)->Period);
}

// Every level, cycle, projection, fan, regression and circle tool placed by clicks in the price
// area is stored as an intraday line, painted, and found again under the mouse on its figure.
TEST_F(ZstSelfLine, EveryRatioCycleAndFanToolDrawsAndHits) {
  // A tool, the points to click and a place its figure must pass through. For {4108, {{10, 10.1f},
  // {30, 10.4f}}, 50, 0} the probe is at minute 50, at the height half-way between 10.1 and 10.4,
  // about 10.25.
  struct Case {
    int tool;
    std::vector<std::pair<int, float>> points;   // minute, price
    int probeMinute;                              // -1: half-way between points 0 and 1; -2: the fit
    float probePrice;                             // 0: half-way between points 0 and 1
  } cases[] = {
      {4108, {{10, 10.1f}, {30, 10.4f}}, 50, 0},
      {4109, {{10, 10.1f}, {30, 10.4f}}, 50, 0},
      {4110, {{10, 10.1f}, {30, 10.4f}}, 50, 0},
      {4127, {{10, 10.1f}, {30, 10.4f}}, 50, 10.4f},
      {4132, {{10, 10.1f}, {20, 10.4f}, {30, 10.1f}}, 20, 10.4f},
      {4114, {{10, 10.2f}, {20, 10.3f}}, 30, 0},
      {4115, {{10, 10.2f}, {20, 10.3f}}, 27, 0},
      {4121, {{10, 10.2f}, {20, 10.3f}}, 24, 0},
      {4145, {{10, 10.2f}, {20, 10.3f}}, 23, 0},
      {4143, {{10, 10.2f}, {20, 10.3f}}, 24, 0},
      {4144, {{10, 10.1f}, {12, 10.4f}, {14, 10.2f}}, 17, 10.25f},
      {4128, {{10, 10.1f}, {20, 10.3f}, {30, 10.2f}}, 50, 10.2f},
      {4116, {{10, 10.1f}, {30, 10.4f}}, -1, 0},
      {4117, {{10, 10.1f}, {30, 10.4f}}, -1, 0},
      {4111, {{10, 10.1f}, {40, 10.4f}}, -2, 0},
      {4112, {{10, 10.1f}, {40, 10.4f}}, -2, 0},
      {4113, {{10, 10.1f}, {40, 10.4f}}, -2, 0},
  };
  for (const Case& k : cases) {
    // Empties the store so that this tool's line is again index 0, as the checks below expect.
    store_.ReplaceAll(nullptr, 0);
    LineUnit u(&s_);
    u.SelfLineCommand(k.tool);
    for (const auto& [m, p] : k.points) u.Click(u.MinuteToX(m), u.PriceToY(p));
    // Exactly one line shows that the last click completed the figure; three-point tools get three
    // clicks.
    ASSERT_EQ(1, store_.GetCount()) << k.tool;
    EXPECT_EQ(kPeriodIntraday, +store_.Line(0)->Period);
    Canvas c(kW, kH);
    u.PaintPicture(&c.dc);
    const QImage with = c.img.copy();
    store_.SetShowAll(0);
    u.PaintPicture(&c.dc);
    EXPECT_NE(with, c.img) << k.tool;
    store_.SetShowAll(1);
    int x, y;
    const int y0 = u.PriceToY(k.points[0].second), y1 = u.PriceToY(k.points[1].second);
    if (k.probeMinute == -2) {
      // The fit depends on the minute data, not on the clicked prices, so the unit computes it and
      // the probe is the middle of raw points 2 and 3. Those are read only after the calculation
      // succeeded.
      ASSERT_TRUE(u.CalcSelfLineRegression(u.MinuteToX(k.points[0].first), u.MinuteToX(k.points[1].first)));
      x = (u.m_RawPoints[2].x + u.m_RawPoints[3].x) / 2;
      y = (u.m_RawPoints[2].y + u.m_RawPoints[3].y) / 2;
    } else if (k.probeMinute == -1) {
      x = (u.MinuteToX(k.points[0].first) + u.MinuteToX(k.points[1].first)) / 2;
      y = (y0 + y1) / 2;
    } else {
      x = u.MinuteToX(k.probeMinute);
      // A price of 0 can't be a real probe here, so it selects the middle height of the first two
      // points.
      y = k.probePrice > 0 ? u.PriceToY(k.probePrice) : (y0 + y1) / 2;
    }
    EXPECT_EQ(0, u.HitTestSelfLines(x, y)) << k.tool;
  }
}
