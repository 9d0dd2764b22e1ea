// The K-line chart's user lines: a line placed by clicks and by a drag, found again after the
// store is reloaded, not shown on another period, dragged whole and by a point (not when
// locked), the Ctrl snap, the refusals, the wave template stored, the adjustment ratio, delete,
// lock and show-all commands, and the properties dialog on the selected line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "app/globalstate.h"
#include "platform/gdi/dc.h"
#include "drawing/selfline.h"
#include "drawing/selflinedlgs.h"
#include "kline/fxtunit.h"
#include "platform/wnd/wndimpl.h"
#include "tests/kline/fxttest.h"
#include "units/unitmsg.h"

namespace {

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

class Unit : public FXT_UNIT {
 public:
  Unit() : FXT_UNIT(TestUnitInfo(kFxtPlainKind, 0), FALSE, FALSE, nullptr) {}
  LRESULT SendToView(UINT, WPARAM, LPARAM) override { return 0; }
  void SetMouseCursor(int shape) override { m_nCursorShape = shape; }
  void ClipMouse(const RECT*) override {}
  int SelfLineMessage(const char* gb, UINT) override {
    messages.push_back(gb);
    return answer;
  }
  BOOL AskSelfLineText(SELFLINE* l) override {
    SetSelfLineText(l, "note");
    l->FontSize = 8;
    return TRUE;
  }
  BOOL EditSelfLine(SELFLINE* l, const BarRecord* chart, const BarRecord*) override {
    edited = true;
    withBars = chart != nullptr;
    l->Price0 = 12.5f;
    return TRUE;
  }
  int X(int bar) const { return BarXOf(bar); }
  std::vector<std::string> messages;
  int answer = IDYES;
  bool edited = false, withBars = false;
};

class FxtSelfLine : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ft::StartEngine("fxtselfline");
    ASSERT_FALSE(root_.empty());
    ft::ResetUnitState(&stock_);
    g_lCurrDate = 20261230;
    UserSettings.DefaultLine = 1;
    store_ = std::make_unique<Store>();
    store_->SetFolder((root_ + "/").c_str());
    store_->Load();
    g_pSelfLineMgr = store_.get();
  }
  void TearDown() override {
    qelwnd::NoteKeyEvent(VK_CONTROL, false);
    unit_.reset();
    g_pSelfLineMgr = nullptr;
    store_.reset();
    ft::StopEngine(root_);
  }
  Unit& Make(std::vector<const char*> windows, int period = 4) {
    ft::SetClass(ft::kNoViewClass, "MA", windows);
    unit_ = std::make_unique<Unit>();
    unit_->m_pStock = &stock_;
    unit_->m_nGpIndex = 0;
    unit_->m_nPeriod = period;
    unit_->SetRect(RECT{0, 0, 800, 600});
    std::vector<BarRecord> b = ft::Bars(200);
    unit_->SetBars(b.data(), 200);
    unit_->m_bDataReady = 1;
    return *unit_;
  }
  void Click(Unit& u, int x, int y) {
    u.OnMouseMove(x, y);
    u.OnLeftButtonDown(x, y);
    u.OnLeftButtonUp(x, y);
  }
  // A segment from bar a at price pa to bar b at price pb, placed by two clicks.
  void DrawSegment(Unit& u, int tool, int a, float pa, int b, float pb) {
    u.SelfLineCommand(tool);
    Click(u, u.X(a), u.ValueToY(0, pa, 0));
    Click(u, u.X(b), u.ValueToY(0, pb, 0));
  }
  std::string root_;
  StockInfo stock_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Unit> unit_;
};

}  // namespace

TEST_F(FxtSelfLine, PlacedLineIsStoredAndFoundAgainAfterReload) {
  Unit& u = Make({"VOL"});
  const BarRecord* bars = u.Bars();
  DrawSegment(u, kToolSegment, 120, 11.0f, 160, 11.5f);
  ASSERT_EQ(1, store_->GetCount());
  EXPECT_EQ((std::vector<int>{kToolSegment}), store_->posted);
  EXPECT_EQ(0, u.GetCurrentTool());   // back to idle
  SELFLINE l = *store_->Line(0);
  EXPECT_STREQ("600000", l.Code);
  EXPECT_STREQ("STANDK", l.WindowName);
  EXPECT_EQ(4, +l.Period);
  EXPECT_EQ(bars[120].lDate, +l.Time0);
  EXPECT_EQ(bars[160].lDate, +l.Time1);
  EXPECT_NEAR(11.0, +l.Price0, 0.02);
  EXPECT_NEAR(11.5, +l.Price1, 0.02);
  ASSERT_TRUE(store_->Save());

  Store again;
  again.SetFolder((root_ + "/").c_str());
  again.Load();
  g_pSelfLineMgr = &again;
  const POINT p0 = u.SelfLinePointToScreen(0, 0), p1 = u.SelfLinePointToScreen(0, 1);
  EXPECT_EQ(u.X(120), p0.x);
  EXPECT_EQ(u.X(160), p1.x);
  EXPECT_NEAR(u.ValueToY(0, 11.0, 0), p0.y, 1);
  // The line is under the mouse half-way along.
  const int w = 0;
  EXPECT_EQ(0, u.HitTestSelfLines(w, (p0.x + p1.x) / 2, (p0.y + p1.y) / 2));
  EXPECT_EQ(0, u.m_nGrabbedPart);
  g_pSelfLineMgr = store_.get();
}

TEST_F(FxtSelfLine, DragDrawnLineAndOtherPeriodHidden) {
  Unit& u = Make({"VOL"});
  u.SelfLineCommand(kToolRectangle);
  const int y0 = u.ValueToY(0, 11.0, 0), y1 = u.ValueToY(0, 10.5, 0);
  u.OnMouseMove(u.X(100), y0);
  u.OnLeftButtonDown(u.X(100), y0);
  u.OnMouseMove(u.X(130), y1);
  u.OnLeftButtonUp(u.X(130), y1);
  ASSERT_EQ(1, store_->GetCount());
  EXPECT_EQ(kToolRectangle, +store_->Line(0)->ToolId);
  // On the weekly chart (period 5) the day line is neither hit nor painted.
  Unit& week = Make({"VOL"}, 5);
  EXPECT_EQ(-1, week.HitTestSelfLines(0, week.X(100), y0));
}

TEST_F(FxtSelfLine, DragMovesTheLineOrOnePointButNotALockedLine) {
  Unit& u = Make({"VOL"});
  DrawSegment(u, kToolSegment, 100, 11.0f, 140, 11.0f);
  ASSERT_EQ(1, store_->GetCount());
  const BarRecord* bars = u.Bars();
  const float price0 = store_->Line(0)->Price0;
  // Body: both points move ten bars on.
  const int y = u.ValueToY(0, 11.0, 0);
  u.OnMouseMove(u.X(120), y);
  u.OnLeftButtonDown(u.X(120), y);
  EXPECT_EQ(0, u.m_nSelectedLine);
  u.OnMouseMove(u.X(125), y);
  u.OnMouseMove(u.X(130), y);
  u.OnLeftButtonUp(u.X(130), y);
  EXPECT_EQ(bars[110].lDate, +store_->Line(0)->Time0);
  EXPECT_EQ(bars[150].lDate, +store_->Line(0)->Time1);
  EXPECT_FLOAT_EQ(price0, +store_->Line(0)->Price0);   // kept exactly: not moved in y
  // Point 1 alone.
  const int y1 = u.ValueToY(0, 11.0, 0);
  u.OnLeftButtonDown(u.X(150), y1);
  EXPECT_EQ(2, u.m_nGrabbedPart);
  u.OnMouseMove(u.X(170), u.ValueToY(0, 12.0, 0));
  u.OnLeftButtonUp(u.X(170), u.ValueToY(0, 12.0, 0));
  EXPECT_EQ(bars[110].lDate, +store_->Line(0)->Time0);
  EXPECT_EQ(bars[170].lDate, +store_->Line(0)->Time1);
  EXPECT_NEAR(12.0, +store_->Line(0)->Price1, 0.02);
  // Locked (the line stays selected after the drag): a drag does nothing.
  u.SelfLineCommand(kLineCmdLock);
  ASSERT_EQ(1, store_->IsLocked(0));
  const SELFLINE before = *store_->Line(0);
  const POINT p0 = u.SelfLinePointToScreen(0, 0);
  u.OnLeftButtonDown(p0.x, p0.y);
  u.OnMouseMove(p0.x + 40, p0.y + 30);
  u.OnLeftButtonUp(p0.x + 40, p0.y + 30);
  EXPECT_EQ(0, std::memcmp(&before, store_->Line(0), sizeof before));
}

TEST_F(FxtSelfLine, CtrlSnapsToTheHighAndLow) {
  Unit& u = Make({"VOL"});
  const BarRecord b = u.Bars()[120];
  qelwnd::NoteKeyEvent(VK_CONTROL, true);
  u.SelfLineCommand(kToolSegment);
  Click(u, u.X(120), u.ValueToY(0, b.fHigh, 0) - 15);
  Click(u, u.X(140), u.ValueToY(0, u.Bars()[140].fLow, 0) + 3);
  ASSERT_EQ(1, store_->GetCount());
  EXPECT_FLOAT_EQ(b.fHigh, +store_->Line(0)->Price0);
  EXPECT_FLOAT_EQ(u.Bars()[140].fLow, +store_->Line(0)->Price1);
}

TEST_F(FxtSelfLine, Refusals) {
  Unit& u = Make({"MACD"});
  const int y = (u.m_Win[1].plot.top + u.m_Win[1].plot.bottom) / 2;
  u.SelfLineCommand(4111);
  Click(u, u.X(100), y);
  ASSERT_EQ(1u, u.messages.size());
  EXPECT_EQ("一般指标线上不允许画线性回归等画线!", u.messages[0]);
  EXPECT_EQ(0, u.m_bPlacing);
  u.SelfLineCommand(kToolAlert);
  Click(u, u.X(100), u.ValueToY(0, 11.0, 0));
  EXPECT_EQ("请在当日分时图界面上画预警线!", u.messages.back());
  EXPECT_EQ(0, store_->GetCount());
  // A segment on the MACD window is stored under its name.
  u.SelfLineCommand(kToolSegment);
  Click(u, u.X(100), y);
  Click(u, u.X(120), y - 10);
  ASSERT_EQ(1, store_->GetCount());
  EXPECT_STREQ("MACD", store_->Line(0)->WindowName);
}

TEST_F(FxtSelfLine, FullStoreRefusesTheClick) {
  Unit& u = Make({"VOL"});
  {
    std::vector<SELFLINE> many(kMaxSelfLines, SELFLINE{});
    ASSERT_TRUE(store_->ReplaceAll(many.data(), kMaxSelfLines));
  }
  u.SelfLineCommand(kToolSegment);
  Click(u, u.X(100), u.ValueToY(0, 11.0, 0));
  ASSERT_EQ(1u, u.messages.size());
  EXPECT_NE(std::string::npos, u.messages[0].find("画线空间已满"));
  EXPECT_EQ(0, u.m_bPlacing);
}

TEST_F(FxtSelfLine, WaveTemplateIsStored) {
  Unit& u = Make({"VOL"});
  DrawSegment(u, kToolFiveWaves, 100, 10.5f, 105, 11.5f);
  ASSERT_EQ(1, store_->GetCount());
  const SELFLINE& l = *store_->Line(0);
  const BarRecord* bars = u.Bars();
  for (int k = 2; k < 6; ++k) EXPECT_EQ(bars[100 + 5 * k].lDate, +l.TimeN[k - 2]) << k;
  // Point 3 lies 5/3 of the first wave beyond point 2 (the template's pixels, in prices).
  EXPECT_LT(+l.PriceN[0], 11.5f);
  EXPECT_GT(+l.PriceN[1], +l.PriceN[0]);
}

TEST_F(FxtSelfLine, AdjustedLineFollowsTheRatio) {
  Unit& u = Make({"VOL"});
  // The raw bars at half the displayed prices: a line following adjustment stores half.
  u.m_RawBars.assign(u.Bars(), u.Bars() + u.m_nLoaded);
  for (BarRecord& b : u.m_RawBars) b.fClose /= 2;
  u.SelfLineCommand(kToolHLine);
  g_nSelfLineAutoAdjust = 1;
  Click(u, u.X(100), u.ValueToY(0, 11.0, 0));
  g_nSelfLineAutoAdjust = 0;
  ASSERT_EQ(1, store_->GetCount());
  EXPECT_NEAR(5.5, +store_->Line(0)->Price0, 0.02);
  EXPECT_NEAR(u.ValueToY(0, 11.0, 0), u.SelfLinePointToScreen(0, 0).y, 1);
}

TEST_F(FxtSelfLine, DeleteLockShowAllAndEdit) {
  Unit& u = Make({"VOL"});
  DrawSegment(u, kToolSegment, 100, 11.0f, 140, 11.0f);
  u.SelfLineCommand(kToolText);
  Click(u, u.X(110), u.ValueToY(0, 10.5, 0));
  ASSERT_EQ(2, store_->GetCount());
  EXPECT_STREQ("note", store_->Line(1)->Text);
  // Edit on the selected segment: the dialog gets the bars, its answer is stored and saved.
  const int y = u.ValueToY(0, 11.0, 0);
  u.OnLeftButtonDown(u.X(120), y);
  u.OnLeftButtonUp(u.X(120), y);
  u.SelfLineCommand(kLineCmdEdit);
  EXPECT_TRUE(u.edited);
  EXPECT_TRUE(u.withBars);
  EXPECT_FLOAT_EQ(12.5f, +store_->Line(0)->Price0);
  // Lines hidden: nothing is hit.
  u.SelfLineCommand(kLineCmdShowAll);
  EXPECT_EQ(0, store_->GetShowAll());
  EXPECT_EQ(-1, u.HitTestSelfLines(0, u.X(120), u.SelfLinePointToScreen(0, 1).y));
  u.SelfLineCommand(kLineCmdShowAll);
  // Delete without a selection asks about the period's lines; the locked one stays.
  store_->ToggleLock(1);
  u.SelfLineCommand(kLineCmdDelete);
  ASSERT_EQ(1u, u.messages.size());
  EXPECT_EQ("您要删除当前品种当前周期的所有画线吗?", u.messages[0]);
  ASSERT_EQ(1, store_->GetCount());
  EXPECT_EQ(kToolText, +store_->Line(0)->ToolId);
  // A security without lines: nothing is asked.
  store_->ToggleLock(0);
  store_->MarkDeleted(-1);
  store_->Compact();
  u.messages.clear();
  u.SelfLineCommand(kLineCmdDelete);
  EXPECT_TRUE(u.messages.empty());
}

TEST_F(FxtSelfLine, CursorsOverALine) {
  Unit& u = Make({"VOL"});
  DrawSegment(u, kToolSegment, 100, 11.0f, 140, 11.0f);
  const int y = u.ValueToY(0, 11.0, 0);
  const POINT p1 = u.SelfLinePointToScreen(0, 1);
  EXPECT_EQ(2, u.SelfLinePartAt(p1.x, p1.y));
  EXPECT_EQ(0, u.SelfLinePartAt(u.X(120), y));
  EXPECT_EQ(-1, u.SelfLinePartAt(u.X(120), y + 40));
  EXPECT_EQ(0, u.m_nSelectState);   // nothing selected by looking
  u.OnMouseMove(u.X(120), y);
  EXPECT_EQ(FXT_UNIT::kCursorMove, u.m_nCursorShape);
}

// A right click over a line gives the line menu (the menu's texts: test_fxtmenu).
TEST_F(FxtSelfLine, RightClickOverALineGivesTheLineMenu) {
  Unit& u = Make({"VOL"});
  DrawSegment(u, kToolSegment, 100, 11.0f, 140, 11.0f);
  ASSERT_EQ(1, store_->GetCount());
  const int y = u.ValueToY(0, 11.0, 0);
  EXPECT_EQ(6, u.HitTestMenuArea(u.X(120), y));
  EXPECT_EQ(0, u.m_nSelectedLine);
  EXPECT_EQ(0, u.m_bLineDrag);
  EXPECT_EQ(1, u.HitTestMenuArea(u.X(120), y - 20));   // off the line: the main chart
}

// Every level, cycle, projection, fan, regression and circle tool placed by clicks is stored,
// painted and found again under the mouse on its figure.
TEST_F(FxtSelfLine, EveryRatioCycleAndFanToolDrawsAndHits) {
  struct Case {
    int tool;
    std::vector<std::pair<int, float>> points;   // bar, price
    int probeBar;                                 // -1: half-way between points 0 and 1
    float probePrice;                             // 0: half-way between their prices
  } cases[] = {
      {4108, {{100, 11.5f}, {140, 12.5f}}, 170, 12.0f},
      {4109, {{100, 11.5f}, {140, 12.5f}}, 170, 12.0f},
      {4110, {{100, 11.5f}, {140, 12.5f}}, 170, 12.0f},
      {4127, {{100, 11.5f}, {140, 12.5f}}, 170, 12.5f},
      {4132, {{100, 11.5f}, {120, 12.5f}, {140, 11.5f}}, 120, 12.5f},
      {4114, {{100, 12.0f}, {110, 12.0f}}, 120, 0},
      {4115, {{100, 12.0f}, {110, 12.0f}}, 117, 0},
      {4121, {{100, 12.0f}, {110, 12.0f}}, 114, 0},
      {4145, {{100, 12.0f}, {110, 12.0f}}, 113, 0},
      {4143, {{100, 12.0f}, {110, 12.0f}}, 114, 0},
      {4144, {{100, 11.5f}, {102, 12.5f}, {104, 12.0f}}, 107, 12.0f},
      {4128, {{100, 11.5f}, {120, 12.0f}, {140, 11.8f}}, 170, 11.8f},
      {4116, {{100, 11.5f}, {120, 12.5f}}, -1, 0},
      {4117, {{100, 11.5f}, {120, 12.5f}}, -1, 0},
      {4111, {{100, 11.5f}, {140, 12.5f}}, -2, 0},
      {4112, {{100, 11.5f}, {140, 12.5f}}, -2, 0},
      {4113, {{100, 11.5f}, {140, 12.5f}}, -2, 0},
  };
  for (const Case& k : cases) {
    store_->ReplaceAll(nullptr, 0);
    Unit& u = Make({"VOL"});
    u.SelfLineCommand(k.tool);
    for (const auto& [bar, price] : k.points) Click(u, u.X(bar), u.ValueToY(0, price, 0));
    ASSERT_EQ(1, store_->GetCount()) << k.tool;
    EXPECT_EQ(k.tool, +store_->Line(0)->ToolId);
    // Painted: the chart's picture holds the figure.
    QImage img(800, 600, QImage::Format_RGB32);
    img.fill(Qt::black);
    CDC dc;
    dc.QelAttachImage(&img, QRect());
    u.PaintSelfLines(&dc);
    dc.QelDetachImage();
    int lit = 0;
    for (int y = 0; y < 600; y += 2)
      for (int x = 0; x < 800; x += 2) lit += img.pixel(x, y) != qRgb(0, 0, 0);
    EXPECT_GT(lit, 20) << k.tool;
    int x, y;
    if (k.probeBar == -2) {
      ASSERT_TRUE(u.CalcSelfLineRegression(u.X(100), u.X(140))) << k.tool;
      x = (u.m_RawPoints[2].x + u.m_RawPoints[3].x) / 2;
      y = (u.m_RawPoints[2].y + u.m_RawPoints[3].y) / 2;
    } else if (k.probeBar == -1) {
      x = (u.X(k.points[0].first) + u.X(k.points[1].first)) / 2;
      y = (u.ValueToY(0, k.points[0].second, 0) + u.ValueToY(0, k.points[1].second, 0)) / 2;
    } else {
      x = u.X(k.probeBar);
      y = k.probePrice > 0 ? u.ValueToY(0, k.probePrice, 0) : u.ValueToY(0, 12.0, 0);
    }
    EXPECT_EQ(0, u.HitTestSelfLines(0, x, y)) << k.tool;
  }
}
