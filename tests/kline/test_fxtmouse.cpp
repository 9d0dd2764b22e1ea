// FXT_UNIT's mouse and the keys that act on what it selects: the zoom box, pan, the same point
// twice, breakout lines swapped by a drag, an indicator dropped on the date strip, the hit test,
// the wave tools' points and Ctrl snapping; Tab, F8, Space marks, Enter on a day bar, Delete and
// the common-indicator stepping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formula/alerts/warnbreak.h"
#include "formula/formulaglue.h"
#include "kline/fxtintervaldlg.h"
#include "kline/fxtunit.h"
#include "app/editions.h"
#include "datastore/classify/sessions.h"
#include "datastore/marketclock.h"
#include "trade/chartorders.h"
#include "platform/wnd/wndimpl.h"
#include "tests/common/resourcelib.h"
#include "tests/kline/fxttest.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "units/comview.h"
#include "units/unitmsg.h"

namespace {

class Unit : public FXT_UNIT {
 public:
  Unit() : FXT_UNIT(TestUnitInfo(kFxtPlainKind, 0), FALSE, FALSE, nullptr) {}
  LRESULT UnitProc(UINT m, WPARAM w, LPARAM l) override {
    procs.push_back({m, w});
    return FXT_UNIT::UnitProc(m, w, l);
  }
  LRESULT SendToView(UINT m, WPARAM w, LPARAM) override {
    sent.push_back({m, w});
    return 0;
  }
  void SetMouseCursor(int shape) override { m_nCursorShape = shape; }
  void ClipMouse(const RECT*) override {}
  BOOL ConfirmOrderChange(const char*) override {
    ++confirms;
    return confirm;
  }
  BOOL confirm = TRUE;
  int confirms = 0;
  INT_PTR RunHisDay(const BarRecord& bar, float reference) override {
    hisDays.push_back({bar.lDate, reference});
    return IDOK;
  }
  void RunIntervalStat(CIntervalStatDlg* dlg) override { intervals.push_back({dlg->m_nStart, dlg->m_nEnd}); }
  void PostToMainFrame(UINT m, WPARAM w, LPARAM) override { posted.push_back({m, w}); }
  void PostToView(UINT m, WPARAM w, LPARAM) override { viewPosted.push_back({m, w}); }
  int SentCount(UINT m) const {
    return (int)std::count_if(sent.begin(), sent.end(), [m](auto& p) { return p.first == m; });
  }
  // The x of a bar's centre in the unit.
  int X(int bar) const { return m_Win[0].plot.left + BarToPoint(bar - m_nFirst).x; }
  std::vector<std::pair<UINT, WPARAM>> procs, sent, posted, viewPosted;
  std::vector<std::pair<LONG, float>> hisDays;
  std::vector<std::pair<int, int>> intervals;
};

class FxtMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ft::StartEngine("fxtmouse");
    ASSERT_FALSE(root_.empty());
    ft::ResetUnitState(&stock_);
    g_Warn = WarnRecords{};
  }
  void TearDown() override {
    qelwnd::NoteKeyEvent(VK_CONTROL, false);
    qelwnd::NoteKeyEvent(VK_SHIFT, false);
    unit_.reset();
    g_Warn = WarnRecords{};
    ft::StopEngine(root_);
  }
  Unit& Make(std::vector<const char*> windows, int bars = 200) {
    ft::SetClass(ft::kNoViewClass, "MA", windows);
    unit_ = std::make_unique<Unit>();
    unit_->m_pStock = &stock_;
    unit_->m_nGpIndex = 0;
    unit_->SetRect(RECT{0, 0, 800, 600});
    std::vector<BarRecord> b = ft::Bars(bars);
    unit_->SetBars(b.data(), bars);
    unit_->m_bDataReady = 1;
    unit_->procs.clear();
    return *unit_;
  }
  int PlotMidY(const Unit& u, int w) const { return (u.m_Win[w].plot.top + u.m_Win[w].plot.bottom) / 2; }
  std::string root_;
  StockInfo stock_;
  std::unique_ptr<Unit> unit_;
};

}  // namespace

// A box zooms to its bars only when wider than 10 pixels, over at least 5 bars, left to right.
TEST_F(FxtMouse, BoxZoomsOnlyWideEnoughLeftToRight) {
  struct Case {
    int from, to;      // bar offsets from the first visible bar (the x of their centres)
    int dx;            // extra pixels on the end point
    bool zooms;
  } cases[] = {{10, 29, 0, true}, {10, 13, 0, false}, {29, 10, 0, false}, {10, 10, 9, false}};
  for (const Case& c : cases) {
    Unit& u = Make({"VOL"});
    const int first = u.m_nFirst, last = u.m_nLast, wanted = u.m_nWanted;
    const int y = PlotMidY(u, 0);
    u.OnLeftButtonDown(u.X(first + c.from), y);
    u.OnMouseMove(u.X(first + c.to) + c.dx, y + 5);
    u.OnLeftButtonUp(u.X(first + c.to) + c.dx, y + 5);
    if (c.zooms) {
      EXPECT_EQ(first + c.from, u.m_nFirst) << c.from << "-" << c.to;
      EXPECT_EQ(first + c.to, u.m_nLast);
      EXPECT_EQ(c.to - c.from + 1, u.m_nWanted);
      EXPECT_EQ(-1, u.m_nCursorBar);
    } else {
      EXPECT_EQ(first, u.m_nFirst) << c.from << "-" << c.to;
      EXPECT_EQ(last, u.m_nLast);
      EXPECT_EQ(wanted, u.m_nWanted);
    }
    EXPECT_EQ(0, u.m_bBox);
  }
}

// A box up to the newest bar keeps the empty slots after it.
TEST_F(FxtMouse, BoxToTheNewestBarKeepsTheEmptyTail) {
  Unit& u = Make({"VOL"});
  const int y = PlotMidY(u, 0);
  u.OnLeftButtonDown(u.X(180), y);
  u.OnMouseMove(u.X(199), y);
  u.OnLeftButtonUp(u.X(199), y);
  EXPECT_EQ(199, u.m_nLast);
  EXPECT_EQ(180, u.m_nFirst);
  EXPECT_EQ(23, u.m_nWanted);
}

// The same point twice is one move; in pan mode the pressed bar stays under the cursor.
TEST_F(FxtMouse, SamePointOnceAndPanKeepsThePressedBar) {
  Unit& u = Make({"VOL"}, 400);
  const int y = PlotMidY(u, 0);
  EXPECT_EQ(1, u.OnMouseMove(300, y));
  EXPECT_EQ(0, u.OnMouseMove(300, y));

  u.m_bPanMode = 1;
  const int pressed = u.XToBar(400);
  u.OnLeftButtonDown(400, y);
  for (int x : {450, 520, 480, 430}) {
    u.OnMouseMove(x, y);
    EXPECT_EQ(pressed, u.XToBar(x)) << x;
  }
  u.OnLeftButtonUp(430, y);
  EXPECT_EQ(0, u.m_nPanField & FXT_UNIT::kPanDragging);
  EXPECT_EQ(1, u.m_bPanMode);
  EXPECT_EQ(1, u.UnitProc(256, 27, 0));   // Esc leaves pan mode
  EXPECT_EQ(0, u.m_bPanMode);
}

// The upper line dropped under the lower one: the prices change places, both registered.
TEST_F(FxtMouse, UpperBreakoutLineDroppedBelowTheLowerSwaps) {
  Unit& u = Make({"VOL"});
  const RECT& plot = u.m_Win[0].plot;
  auto placeUpper = [&](float price) {
    u.m_fAlertUpper = price;
    const int y = u.ValueToY(0, price, 0);
    u.m_rcAlertHit[0] = RECT{0, y - 3 - plot.top, plot.right - plot.left, y + 3 - plot.top};
    return y;
  };
  u.m_fAlertLower = 11.4f;
  const int yUp = placeUpper(12.2f);
  const int yTo = u.ValueToY(0, 11.0, 0);
  u.OnLeftButtonDown(300, yUp);
  EXPECT_EQ(1, u.m_nAlertDrag);
  u.OnMouseMove(300, yTo);
  u.OnLeftButtonUp(300, yTo);
  EXPECT_NEAR(11.4, u.m_fAlertUpper, 1e-6);
  EXPECT_NEAR(11.0, u.m_fAlertLower, 0.02);
  EXPECT_EQ(1, u.m_nSelAlert);
  const int item = FindWarnCondItem(g_Warn, stock_.nMarket, stock_.Code);
  ASSERT_GE(item, 0);
  EXPECT_NEAR(11.4, g_Warn.cond[(size_t)item].fUpPrice, 1e-4);
  EXPECT_NEAR(11.0, g_Warn.cond[(size_t)item].fDownPrice, 0.02);

  // Delete with the line selected takes its price off the alert.
  u.UnitProc(256, 46, 0);
  EXPECT_EQ(0.0f, +g_Warn.cond[(size_t)item].fUpPrice);
  EXPECT_EQ(0, u.m_nSelAlert);

  // Released within 4 pixels of the press: nothing moves.
  const int y2 = placeUpper(12.2f);
  u.OnLeftButtonDown(300, y2);
  u.OnLeftButtonUp(300, y2 + 4);
  EXPECT_EQ(12.2f, u.m_fAlertUpper);
}

// The hit test finds an indicator curve and the K-line body; an indicator dragged onto the date
// strip opens a window of its own below the others, Ctrl copies instead of moving.
TEST_F(FxtMouse, IndicatorDroppedOnTheDateStripOpensAWindow) {
  for (bool copy : {false, true}) {
    Unit& u = Make({"VOL", "MACD"});
    ASSERT_EQ(3, u.m_nWindows);
    const int bar = 150;
    FxtIndicator* vol = u.m_Win[1].ind[0];
    ASSERT_TRUE(vol && vol->kind == kFxtTechnical && vol->out[0]);
    const int y = u.ValueToY(1, vol->out[0][bar], 0);
    ASSERT_EQ(1, u.HitTestObject(u.X(bar), y));
    EXPECT_EQ(kFxtTechnical, u.m_bySelKind);
    EXPECT_EQ(1, u.m_nSelWindow);
    EXPECT_EQ(vol->number, u.m_nSelValue);

    const int volNumber = vol->number;
    qelwnd::NoteKeyEvent(VK_CONTROL, copy);
    u.OnLeftButtonDown(u.X(bar), y);
    const int stripY = u.m_Rect.bottom - 8;
    u.OnMouseMove(u.X(bar), PlotMidY(u, 0));
    EXPECT_EQ(copy ? FXT_UNIT::kCursorCopy : FXT_UNIT::kCursorMove, u.m_nCursorShape);
    u.OnMouseMove(u.X(bar) + 1, stripY);
    u.OnLeftButtonUp(u.X(bar) + 1, stripY);
    qelwnd::NoteKeyEvent(VK_CONTROL, false);
    // Moved, the emptied window closes: the indicator ends up in the last window either way.
    const int n = copy ? 4 : 3;
    ASSERT_EQ(n, u.m_nWindows) << copy;
    ASSERT_GT(u.m_Win[n - 1].count, 0);
    EXPECT_EQ(volNumber, u.m_Win[n - 1].ind[0]->number);
    EXPECT_EQ(copy, u.m_Win[1].ind[0]->number == volNumber);
    EXPECT_GT(u.m_Win[n - 1].rect.top, u.m_Win[n - 2].rect.top);
  }

  Unit& u = Make({"VOL"});
  const BarRecord b = u.Bars()[120];
  const int mid = (u.ValueToY(0, b.fHigh, 0) + u.ValueToY(0, b.fLow, 0)) / 2;
  ASSERT_EQ(1, u.HitTestObject(u.X(120), mid));
  EXPECT_EQ(kFxtKLine, u.m_bySelKind);
  EXPECT_EQ(0, u.m_nSelSlot);
}

// A colour-K formula's label rectangle selects the formula (kind 3); outside it nothing.
TEST_F(FxtMouse, TheColourKLabelSelectsItsFormula) {
  Unit& u = Make({"VOL"});
  FxtIndicator colourK{};
  colourK.kind = kFxtColorK;
  const int slot = u.m_Win[0].count;
  u.m_Win[0].ind[u.m_Win[0].count++] = &colourK;
  struct Remove {
    FxtWindow& w;
    ~Remove() { w.ind[--w.count] = nullptr; }
  } remove{u.m_Win[0]};
  const int x = u.X(u.m_nFirst + 5), y = u.m_Win[0].rect.top + 3;
  EXPECT_EQ(0, u.HitTestObject(x, y));
  u.m_rcFormulaLabel[0] = CRect(x - 20, y - 3, x + 20, y + 8);
  ASSERT_EQ(1, u.HitTestObject(x, y));
  EXPECT_EQ(kFxtColorK, u.m_bySelKind);
  EXPECT_EQ(slot, u.m_nSelSlot);
  // The expert label belongs to an expert formula only.
  u.m_rcFormulaLabel[0].SetRectEmpty();
  u.m_rcFormulaLabel[1] = CRect(x - 20, y - 3, x + 20, y + 8);
  EXPECT_EQ(0, u.HitTestObject(x, y));
}

// Window 0's title shows the colour K-line's icon, then the expert system's, each 16 pixels from
// 8 left of the title's x; a press on an icon selects its formula, whose icon then takes its
// selected form.
TEST_F(FxtMouse, TheSystemIndicatorsTitleIconsSelectTheirFormulas) {
  HINSTANCE previous = AfxGetResourceHandle();
  ASSERT_TRUE(UseTestResourceLibrary());
  Unit& u = Make({"VOL"});
  FxtIndicator colourK{}, expert{};
  colourK.kind = kFxtColorK;
  expert.kind = kFxtExpert;
  FxtWindow& w0 = u.m_Win[0];
  const int count = w0.count;
  w0.ind[w0.count++] = &expert;
  w0.ind[w0.count++] = &colourK;
  struct Remove {
    FxtWindow& w;
    int count;
    ~Remove() {
      while (w.count > count) w.ind[--w.count] = nullptr;
    }
  } remove{w0, count};
  constexpr COLORREF kRed = RGB(220, 30, 30), kGreen = RGB(20, 150, 40), kFrame = RGB(240, 200, 30);
  auto pixels = [](const Canvas& c, COLORREF colour, const CRect& r) {
    int n = 0;
    for (int y = std::max(0, (int)r.top); y < r.bottom && y < c.img.height(); ++y)
      for (int x = std::max(0, (int)r.left); x < r.right && x < c.img.width(); ++x) n += c.At(x, y) == colour;
    return n;
  };
  Canvas pic(1000, 600);
  u.DrawWindowTitle(&pic.dc, 0, 0);
  const CRect k = u.m_rcFormulaLabel[0], e = u.m_rcFormulaLabel[1];
  ASSERT_EQ(CSize(16, 16), k.Size());
  ASSERT_EQ(CSize(16, 16), e.Size());
  EXPECT_EQ(k.right, e.left);   // the colour K-line's first, the expert system's next
  EXPECT_EQ(w0.rect.top + 1, k.top);
  for (const CRect& r : {k, e}) {
    EXPECT_GT(pixels(pic, kRed, r), 5);
    EXPECT_GT(pixels(pic, kGreen, r), 5);
    EXPECT_EQ(0, pixels(pic, kFrame, r));
  }
  // The pictures keep to their rectangles.
  CRect both;
  both.UnionRect(k, e);
  EXPECT_EQ(pixels(pic, kRed, CRect(0, 0, 1000, 600)), pixels(pic, kRed, both));
  // A press on the expert system's icon selects it; its icon is framed, the other's is not.
  ASSERT_EQ(1, u.HitTestObject(e.CenterPoint().x, e.CenterPoint().y));
  EXPECT_EQ(kFxtExpert, u.m_bySelKind);
  Canvas selected(1000, 600);
  u.DrawWindowTitle(&selected.dc, 0, 0);
  EXPECT_GT(pixels(selected, kFrame, u.m_rcFormulaLabel[1]), 20);
  EXPECT_EQ(0, pixels(selected, kFrame, u.m_rcFormulaLabel[0]));
  ASSERT_EQ(1, u.HitTestObject(k.CenterPoint().x, k.CenterPoint().y));
  EXPECT_EQ(kFxtColorK, u.m_bySelKind);
  // Without the system indicators neither icon nor rectangle.
  w0.ind[--w0.count] = nullptr;
  w0.ind[--w0.count] = nullptr;
  Canvas none(1000, 600);
  u.DrawWindowTitle(&none.dc, 0, 0);
  EXPECT_TRUE(u.m_rcFormulaLabel[0].IsRectEmpty());
  EXPECT_TRUE(u.m_rcFormulaLabel[1].IsRectEmpty());
  EXPECT_EQ(0, pixels(none, kRed, both));
  AfxSetResourceHandle(previous);
}

// Ctrl and a press on the K-line's body mark the bar as a time point of the chart's period; the
// same press again unmarks it; a press without Ctrl, or on an indicator, marks nothing.
TEST_F(FxtMouse, CtrlOnTheKLineTogglesTheBarsTimePoint) {
  AnalysisTimePoints(nullptr, 3, 0, 0);
  Unit& u = Make({"VOL"});
  const int bar = 120;
  const BarRecord b = u.Bars()[bar];
  const int mid = (u.ValueToY(0, b.fHigh, 0) + u.ValueToY(0, b.fLow, 0)) / 2;
  auto press = [&](int x, int y, bool ctrl) {
    qelwnd::NoteKeyEvent(VK_CONTROL, ctrl);
    u.OnLeftButtonDown(x, y);
    u.OnLeftButtonUp(x, y);
    qelwnd::NoteKeyEvent(VK_CONTROL, false);
  };
  press(u.X(bar), mid, false);
  EXPECT_EQ(0, GetTimePointCount());
  press(u.X(bar), mid, true);
  ASSERT_EQ(1, GetTimePointCount());
  LONG date = 0;
  short period = -1;
  ASSERT_TRUE(GetTimePoint(0, &date, &period));
  EXPECT_EQ(+b.lDate, date);
  EXPECT_EQ(u.m_nPeriod, period);
  EXPECT_TRUE(u.IsHighlightedBar(bar));
  EXPECT_FALSE(u.IsHighlightedBar(bar + 1));
  FxtIndicator* vol = u.m_Win[1].ind[0];
  ASSERT_TRUE(vol && vol->out[0]);
  press(u.X(bar + 1), u.ValueToY(1, vol->out[0][bar + 1], 0), true);
  EXPECT_EQ(1, GetTimePointCount());
  press(u.X(bar), mid, true);
  EXPECT_EQ(0, GetTimePointCount());
}

// A double click on an information-mine mark shows the information panels of its bar (unit
// message 2259); on the second information layer's mark it shows them itself, the crosshair left
// off. On the price axis beside window 0 the intraday chart (the lightning chart in its mode)
// takes the screen, a custom layout enlarges the unit; a chart of local data does neither.
TEST_F(FxtMouse, DoubleClicksOnMarksAndOnThePriceAxis) {
  Unit& u = Make({"VOL"});
  int bar = u.m_nFirst;   // the bar reaching least high: no K-line under the mine icons
  for (int i = u.m_nFirst; i <= u.m_nLast; ++i)
    if (u.Bars()[i].fHigh < u.Bars()[bar].fHigh) bar = i;
  ASSERT_NE(nullptr, u.MineLayer(kFxtThunder));
  ASSERT_NE(nullptr, u.MineLayer(kFxtGgbw));
  u.MineLayer(kFxtThunder)->AddMark(bar, 20240105, 2);
  u.MineLayer(kFxtGgbw)->AddMark(bar, 20240105, 1);
  const FxtWindow& w0 = u.m_Win[0];
  u.OnDoubleClick(u.X(bar), w0.plot.top + 1);
  EXPECT_EQ(1, std::count(u.procs.begin(), u.procs.end(), std::pair<UINT, WPARAM>{2259, (WPARAM)bar}));
  EXPECT_EQ(0, u.m_bCross);
  ASSERT_GT(w0.rect.bottom - 1, w0.plot.bottom);
  u.procs.clear();
  u.OnDoubleClick(u.X(bar), w0.plot.bottom + 1);
  EXPECT_TRUE(u.procs.empty() || u.procs[0].first != 2259);
  EXPECT_EQ(0, u.m_bCross);
  // A mark's neighbour without one: the crosshair on.
  u.OnDoubleClick(u.X(bar + 1), w0.plot.bottom + 1);
  EXPECT_EQ(1, u.m_bCross);

  struct Case {
    int layoutFamily, lightning, creationMode;
    UINT frameCommand, viewCommand;
  } cases[] = {{0, 0, 0, 4331, 0}, {0, 1, 0, 4338, 0}, {1, 0, 0, 0, 33291}, {0, 0, 2, 0, 0}};
  const int axisX = u.m_Rect.right - u.m_nBand / 2, axisY = (w0.rect.top + w0.rect.bottom) / 2;
  for (const Case& c : cases) {
    u.posted.clear();
    u.viewPosted.clear();
    u.m_nLayoutFamily = c.layoutFamily;
    g_bLightningMode = c.lightning;
    u.m_nParam1 = c.creationMode;
    u.OnDoubleClick(axisX, axisY);
    const std::vector<std::pair<UINT, WPARAM>> frame =
        c.frameCommand ? std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, c.frameCommand}}
                       : std::vector<std::pair<UINT, WPARAM>>{};
    const std::vector<std::pair<UINT, WPARAM>> view =
        c.viewCommand ? std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, c.viewCommand}}
                      : std::vector<std::pair<UINT, WPARAM>>{};
    EXPECT_EQ(frame, u.posted) << c.layoutFamily << c.lightning << c.creationMode;
    EXPECT_EQ(view, u.viewPosted) << c.layoutFamily << c.lightning << c.creationMode;
  }
  g_bLightningMode = 0;
  u.m_nLayoutFamily = 0;
  u.m_nParam1 = 0;
}

// A formula set in window 1 while another window is shown enlarged goes to that window's place:
// its name, and the indicator it shows when the others come back.
TEST_F(FxtMouse, AnIndicatorChosenWhileEnlargedGoesToTheEnlargedWindow) {
  Unit& u = Make({"VOL", "MACD", "KDJ"});
  ASSERT_EQ(4, u.m_nWindows);
  ASSERT_STREQ("VOL", u.m_szNames[1]);
  u.OnDoubleClick(u.X(120), PlotMidY(u, 3));
  ASSERT_EQ(1, u.m_bZoomed);
  ASSERT_EQ(2, u.m_nWindows);
  const int rsi = g_pCalcInterface->GetIndexNo(0, "RSI");
  ASSERT_GE(rsi, 0);
  u.SetWindowIndicator(1, rsi, kFxtTechnical, TRUE, TRUE, FALSE);
  EXPECT_STREQ("RSI", u.m_szNames[3]);
  EXPECT_STREQ("VOL", u.m_szNames[1]);
  u.SetRect(RECT{0, 0, 800, 600});   // laid out again, as a paint does
  u.OnDoubleClick(u.X(120), PlotMidY(u, 1));
  ASSERT_EQ(0, u.m_bZoomed);
  ASSERT_EQ(4, u.m_nWindows);
  ASSERT_TRUE(u.m_Win[3].ind[0] && u.m_Win[1].ind[0]);
  EXPECT_STREQ("RSI", u.m_Win[3].ind[0]->name);
  EXPECT_STREQ("VOL", u.m_Win[1].ind[0]->name);
}

// The mouse over a bar hands the bar's figures to the tip; over the price axis the tip is emptied.
TEST_F(FxtMouse, TheTipFollowsTheMouse) {
  Unit& u = Make({"VOL"});
  const int bar = 120;
  const BarRecord b = u.Bars()[bar];
  const int mid = (u.ValueToY(0, b.fHigh, 0) + u.ValueToY(0, b.fLow, 0)) / 2;
  u.OnMouseMove(u.X(bar), mid);
  EXPECT_FALSE(u.m_strTipShown.empty());
  EXPECT_EQ(u.m_strTip, u.m_strTipShown);
  u.OnMouseMove(u.m_Rect.right - u.m_nBand / 2, mid);
  EXPECT_TRUE(u.m_strTipShown.empty());
}

// In a fixed composite view a full chart has two corner buttons right of window 0's title: the
// link cursor over them, a press on the first asks the view for its quote panel (4021), on the
// second the main frame for its marks dialog (1928). Compact charts and other hosts have none.
TEST_F(FxtMouse, CornerButtonsInAFixedCompositeView) {
  Unit& u = Make({"VOL"});
  EXPECT_EQ(-1, u.CornerButtonAt(u.m_Rect.right - u.m_nBand - 8, u.m_Win[0].rect.top + 8));
  CComView view;
  u.m_pView = &view;
  const RECT a = u.CornerButtonRect(0), b = u.CornerButtonRect(1);
  EXPECT_EQ(u.m_Rect.right - u.m_nBand - 3, a.right);
  EXPECT_EQ(u.m_Win[0].rect.top + 3, a.top);
  EXPECT_EQ(10, a.right - a.left);
  EXPECT_EQ(10, a.bottom - a.top);
  EXPECT_EQ(a.right - 15, b.right);
  const POINT pa{(a.left + a.right) / 2, (a.top + a.bottom) / 2}, pb{(b.left + b.right) / 2, pa.y};
  u.m_nCursorShape = -1;
  u.OnMouseMove(pa.x, pa.y);
  EXPECT_EQ(FXT_UNIT::kCursorLink, u.m_nCursorShape);
  u.OnMouseMove(pa.x - 8, pa.y + 40);
  EXPECT_NE(FXT_UNIT::kCursorLink, u.m_nCursorShape);
  u.sent.clear();
  u.OnLeftButtonDown(pa.x, pa.y);
  u.OnLeftButtonUp(pa.x, pa.y);
  EXPECT_EQ(1, std::count(u.sent.begin(), u.sent.end(), std::pair<UINT, WPARAM>{WM_COMMAND, 4021}));
  EXPECT_EQ(0, u.m_bBox);
  u.OnLeftButtonDown(pb.x, pb.y);
  u.OnLeftButtonUp(pb.x, pb.y);
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, 1928}}), u.posted);
  u.m_nStyle = 101;
  EXPECT_EQ(-1, u.CornerButtonAt(pa.x, pa.y));
  u.m_nStyle = 0;
  u.m_pView = nullptr;
}

// "頭肩型" and the other wave tools from two points; Ctrl snapping to the bar's nearest price.
TEST(FxtDrawTools, WavePointsAndSnapping) {
  POINT p[9];
  ASSERT_EQ(7, FxtWaveToolPoints(4147, POINT{100, 200}, POINT{120, 150}, p));
  const int xs[] = {100, 120, 140, 160, 180, 200, 220}, ys[] = {200, 150, 200, 100, 200, 150, 200};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(xs[k], p[k].x) << k;
    EXPECT_EQ(ys[k], p[k].y) << k;
  }
  // h = -50: three waves y2 = 150 + 37, y3 = y2 - 62 (divisions truncate toward zero).
  ASSERT_EQ(4, FxtWaveToolPoints(4149, POINT{100, 200}, POINT{120, 150}, p));
  EXPECT_EQ(187, p[2].y);
  EXPECT_EQ(125, p[3].y);
  EXPECT_EQ(9, FxtWaveToolPoints(4150, POINT{0, 0}, POINT{10, 30}, p));
  EXPECT_EQ(5, FxtWaveToolPoints(4146, POINT{0, 0}, POINT{10, 30}, p));
  EXPECT_EQ(6, FxtWaveToolPoints(4148, POINT{0, 0}, POINT{10, 30}, p));
  EXPECT_EQ(0, FxtWaveToolPoints(4100, POINT{0, 0}, POINT{10, 30}, p));

  BarRecord bar{};
  bar.fOpen = 10, bar.fHigh = 12, bar.fLow = 9, bar.fClose = 11;
  auto toY = [](double v) { return (int)(400 - v * 20); };   // high 160, close 180, open 200, low 220
  float price = 0;
  EXPECT_EQ(160, FxtSnapToBar(bar, toY, 165, &price));
  EXPECT_EQ(12.0f, price);
  EXPECT_EQ(160, FxtSnapToBar(bar, toY, 145, &price));   // within the 20 pixels above the high
  EXPECT_EQ(220, FxtSnapToBar(bar, toY, 212, &price));
  EXPECT_EQ(9.0f, price);
  EXPECT_EQ(0, FxtSnapToBar(bar, toY, 100, &price));
}

// Tab shows window 0's indicator; F8 steps the period back with lparam 1 and forward otherwise.
TEST_F(FxtMouse, TabAndF8) {
  Unit& u = Make({"VOL"});
  u.UnitProc(256, 9, 0);
  const int ma = g_pCalcInterface->GetIndexNo(kFxtTechnical, "MA");
  ASSERT_GE(ma, 0);
  EXPECT_TRUE(std::find(u.procs.begin(), u.procs.end(), std::pair<UINT, WPARAM>(1133, (WPARAM)ma)) != u.procs.end());
  u.procs.clear();
  u.UnitProc(256, 119, 1);
  EXPECT_TRUE(std::find(u.procs.begin(), u.procs.end(), std::pair<UINT, WPARAM>(258, '[')) != u.procs.end());
  u.procs.clear();
  u.UnitProc(256, 119, 0);
  EXPECT_TRUE(std::find(u.procs.begin(), u.procs.end(), std::pair<UINT, WPARAM>(258, ']')) != u.procs.end());
  // "]" in a fixed composite view: the view keeps the new period as its pending one; not for a
  // unit of a custom layout.
  CComView view;
  u.m_pView = &view;
  const BOOL online = g_bHostOnline[0].load();
  g_bHostOnline[0] = TRUE;   // bars of the host, not of the local files
  UserSettings.LocalData = 0;
  for (int family : {0, 1}) {
    u.m_nLayoutFamily = family;
    view.m_nPendingPeriod = -1;
    u.m_bDataReady = 1;
    const int before = u.m_nPeriod;
    u.UnitProc(258, ']', 0);
    ASSERT_NE(before, u.m_nPeriod);
    EXPECT_EQ(family ? -1 : u.m_nPeriod, view.m_nPendingPeriod) << family;
  }
  g_bHostOnline[0] = online;
  u.m_nLayoutFamily = 0;
  u.m_pView = nullptr;
}

// Two Space presses mark a range and open the statistics over it, low to high; the marks clear.
TEST_F(FxtMouse, SpaceMarksOpenTheIntervalStatistics) {
  Unit& u = Make({"VOL"});
  u.UnitProc(256, 37, 1);                 // key cursor on the newest bar
  for (int i = 0; i < 5; ++i) u.UnitProc(256, 37, 1);
  const int high = u.m_nCursorBar;
  u.UnitProc(256, 32, 0);
  EXPECT_EQ(high, u.m_nIntervalMark[0]);
  for (int i = 0; i < 10; ++i) u.UnitProc(256, 37, 1);
  u.UnitProc(256, 32, 0);
  ASSERT_EQ(1u, u.intervals.size());
  EXPECT_EQ(high - 10, u.intervals[0].first);
  EXPECT_EQ(high, u.intervals[0].second);
  EXPECT_EQ(-1, u.m_nIntervalMark[0]);
  EXPECT_EQ(-1, u.m_nIntervalMark[1]);
  EXPECT_EQ(0, u.m_bKeyCursor);
}

// Enter opens the history day of the cursor's day bar with the previous close; outside the day
// period no window opens.
TEST_F(FxtMouse, EnterOpensTheHistoryDayOfADayBar) {
  Unit& u = Make({"VOL"});
  u.UnitProc(256, 37, 1);
  u.UnitProc(256, 37, 1);
  const int bar = u.m_nCursorBar;
  u.UnitProc(256, 13, 0);
  ASSERT_EQ(1u, u.hisDays.size());
  EXPECT_EQ(u.Bars()[bar].lDate, u.hisDays[0].first);
  EXPECT_EQ(u.Bars()[bar - 1].fClose, u.hisDays[0].second);

  u.m_nPeriod = kPeriodWeek;
  u.UnitProc(256, 13, 0);
  EXPECT_EQ(1u, u.hisDays.size());
}

// Delete on a selected indicator removes it and keeps its number for the next new window;
// numpad * and Home without a cursor post the next and previous common indicator.
TEST_F(FxtMouse, DeleteAnIndicatorAndStepTheCommonList) {
  Unit& u = Make({"VOL", "MACD"});
  FxtIndicator* macd = u.m_Win[2].ind[0];
  ASSERT_TRUE(macd);
  const int number = macd->number;
  u.m_bOutputSelected = 1;
  u.m_nSelWindow = 2;
  u.m_nSelSlot = 0;
  u.m_bySelKind = kFxtTechnical;
  u.UnitProc(256, 46, 0);
  EXPECT_EQ(2, u.m_nWindows);   // its window went with it
  EXPECT_EQ(number, u.PopClosedIndicator());
  EXPECT_EQ(-1, u.PopClosedIndicator());

  UserSettingsRec& s = UserSettings;
  s.nOftenUseZb = 3;
  std::strcpy(s.OftenUseZb[0], "MACD");
  std::strcpy(s.OftenUseZb[1], "VOL");
  std::strcpy(s.OftenUseZb[2], "KDJ");
  u.m_nSelWindow = 1;   // VOL
  u.sent.clear();
  u.UnitProc(256, 106, 0);   // *: KDJ
  u.UnitProc(256, 36, 0);    // Home without a cursor: MACD
  std::vector<WPARAM> posted;
  for (auto& p : u.sent)
    if (p.first == 1133) posted.push_back(p.second);
  ASSERT_EQ(2u, posted.size());
  EXPECT_EQ((WPARAM)g_pCalcInterface->GetIndexNo(kFxtTechnical, "KDJ"), posted[0]);
  EXPECT_EQ((WPARAM)g_pCalcInterface->GetIndexNo(kFxtTechnical, "MACD"), posted[1]);
}

// The shown indicator is found in the common list with ASCII letters compared without case,
// and the bytes of a double-byte character exactly: a second byte that looks like a letter does
// not match its other case.
TEST_F(FxtMouse, TheCommonListMatchesGbNamesByWholeCharacters) {
  Unit& u = Make({"VOL"});
  UserSettingsRec& s = UserSettings;
  const struct {
    const char* shown;
    const char* list[3];
    const char* next;
  } cases[] = {
      {"macd", {"MACD", "VOL", "KDJ"}, "VOL"},
      {"\xB0" "a", {"MACD", "\xB0" "A", "KDJ"}, "MACD"},   // not in the list: its first
      {"\xB0" "A", {"KDJ", "\xB0" "A", "MACD"}, "MACD"},
  };
  for (const auto& c : cases) {
    s.nOftenUseZb = 3;
    for (int i = 0; i < 3; ++i) {
      std::memset(s.OftenUseZb[i], 0, kZbNameSize);
      std::memcpy(s.OftenUseZb[i], c.list[i], std::strlen(c.list[i]));
    }
    FxtIndicator* shown = u.m_Win[1].ind[0];
    ASSERT_TRUE(shown);
    std::snprintf(shown->name, sizeof shown->name, "%s", c.shown);
    u.m_nSelWindow = 1;
    u.sent.clear();
    u.UnitProc(256, 106, 0);   // *: the next common indicator
    std::vector<WPARAM> posted;
    for (auto& p : u.sent)
      if (p.first == 1133) posted.push_back(p.second);
    ASSERT_EQ(1u, posted.size()) << c.shown;
    EXPECT_EQ((WPARAM)g_pCalcInterface->GetIndexNo(kFxtTechnical, c.next), posted[0]) << c.shown;
  }
}

namespace {
int g_orderCalls = 0;
int CountOrder(int, ChartOrderItem*, int, const void*) { return ++g_orderCalls; }
}  // namespace

// A chart order moves and is cancelled only after the user confirms; a release within 4 pixels
// changes nothing.
TEST_F(FxtMouse, ChartOrdersReachTheTradingModuleOnlyWhenConfirmed) {
  Unit& u = Make({"VOL"});
  g_ChartOrderTable = CChartOrderTable{};
  g_TradeCallbacks.chartOrder = CountOrder;
  g_orderCalls = 0;
  ASSERT_EQ(0, g_ChartOrderTable.Place(stock_.nMarket, stock_.Code, kChartOrderBuyOpen, 12.0, 100));
  const int placed = g_orderCalls;
  auto price = [&] { return g_ChartOrderTable.Find(stock_.nMarket, stock_.Code)->items[0].dPrice; };
  const int y = u.ValueToY(0, 12.0, 0);

  u.OnLeftButtonDown(300, y);
  EXPECT_EQ(0, u.m_nOrderDrag);
  u.OnLeftButtonUp(300, y + 3);                       // within 4 pixels
  EXPECT_EQ(12.0, price());
  EXPECT_EQ(placed, g_orderCalls);
  EXPECT_EQ(0, u.confirms);

  u.confirm = FALSE;                                  // moved, then refused
  u.OnLeftButtonDown(300, y);
  u.OnLeftButtonUp(300, u.ValueToY(0, 11.5, 0));
  EXPECT_EQ(12.0, price());
  EXPECT_EQ(placed, g_orderCalls);

  u.confirm = TRUE;
  u.OnLeftButtonDown(300, y);
  u.OnLeftButtonUp(300, u.ValueToY(0, 11.5, 0));
  EXPECT_NEAR(11.5, price(), 0.02);
  EXPECT_EQ(placed + 1, g_orderCalls);
  EXPECT_EQ(0, u.m_nSelOrder);

  u.confirm = FALSE;                                  // Delete refused: the order stays
  u.UnitProc(256, 46, 0);
  EXPECT_EQ(1, +g_ChartOrderTable.Find(stock_.nMarket, stock_.Code)->nCount);
  u.m_nSelOrder = 0;
  u.confirm = TRUE;
  u.UnitProc(256, 46, 0);
  EXPECT_EQ(0, +g_ChartOrderTable.Find(stock_.nMarket, stock_.Code)->nCount);
  EXPECT_EQ(placed + 2, g_orderCalls);
  g_TradeCallbacks.chartOrder = nullptr;
  g_ChartOrderTable = CChartOrderTable{};
}

// The view's "平移畫面" switches pan mode (the hand cursor, the check mark); off again keeps the
// bars the drag moved to.
TEST_F(FxtMouse, ThePanCommandSwitchesPanModeAndKeepsThePannedBars) {
  Unit& u = Make({"VOL"}, 400);
  const int y = PlotMidY(u, 0);
  const int newest = u.m_nLast;
  EXPECT_EQ(1, u.UnitProc(kUmCommand, kCmdPanChart, 0));
  EXPECT_EQ(1, u.m_bPanMode);
  EXPECT_EQ(FXT_UNIT::kCursorHand, u.m_nCursorShape);
  CCmdUI ui;
  ui.m_nID = kCmdPanChart;
  EXPECT_EQ(1, u.UnitProc(kUmUpdateCommand, 0, reinterpret_cast<LPARAM>(&ui)));
  EXPECT_EQ(1, ui.m_nCheck);
  u.OnLeftButtonDown(300, y);
  u.OnMouseMove(500, y);   // drags older bars into view
  u.OnLeftButtonUp(500, y);
  const int panned = u.m_nLast;
  EXPECT_LT(panned, newest);
  EXPECT_EQ(1, u.UnitProc(kUmCommand, kCmdPanChart, 0));
  EXPECT_EQ(0, u.m_bPanMode);
  EXPECT_EQ(FXT_UNIT::kCursorArrow, u.m_nCursorShape);
  EXPECT_EQ(panned, u.m_nLast);
  // Off without keeping: the newest bar last again.
  u.SetMoveCursorMode(TRUE, FALSE);
  u.SetMoveCursorMode(FALSE, FALSE);
  EXPECT_EQ(newest, u.m_nLast);
}

// A press on the mark icons: the ex-rights marks ask the main frame for command 33768 in any
// case; the FC marks open their topic page (2258 with the mark's value) only with right 105.
TEST_F(FxtMouse, MarkLayerPressesPostTheFrameOnlyWithTheirRight) {
  Unit& u = Make({"VOL"});
  struct Case {
    int kind, right;
    std::vector<std::pair<UINT, WPARAM>> posted;
  };
  const Case cases[] = {
      {kFxtGbbq, 0, {{WM_COMMAND, 33768}}},
      {kFxtGbbq, 1, {{WM_COMMAND, 33768}}},
      {kFxtFc, 0, {}},
      {kFxtFc, 1, {{2258, 17}}},
      {kFxtGgbw, 1, {}},
  };
  const int saved = g_HasQELF11;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " right " << c.right);
    g_HasQELF11 = c.right;
    u.posted.clear();
    u.PressMarkLayer(c.kind, 17);
    EXPECT_EQ(c.posted, u.posted);
  }
  g_HasQELF11 = saved;
}
