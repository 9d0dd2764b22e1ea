// FXT_UNIT's procedure and paint with the formula engine on the shipped formulas and three of the
// test's own (seven lines without colours, a body that does not compile, an expert system that
// does not compile): pushed changes waiting for the 500 ms timer, the overlay limit, the expert
// system refused for a compile failure, answers below 100, the zoom steps, the default colours
// taken in turn and the status text of a formula that did not compile.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/util/tradstr.h"
#include "formula/condselectdlg.h"
#include "formula/datetool.h"
#include "datastore/classify/sessions.h"
#include "datastore/marketclock.h"
#include "kline/fxtunit.h"
#include "kline/hisday.h"
#include "app/settings/periodtable.h"
#include "platform/wnd/wndimpl.h"
#include "tests/kline/fxttest.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {

constexpr const char* kOwnFormulas =
    "\r\n#FORMULA SEVEN\r\n#KIND 0\r\n#DESC seven\r\n"
    "A1:1;\r\nA2:2;\r\nA3:3;\r\nA4:4;\r\nA5:5;\r\nA6:6;\r\nA7:7;\r\n#END\r\n"
    "\r\n#FORMULA BROKEN\r\n#KIND 0\r\n#DESC broken\r\nX:CLOSE+;\r\n#END\r\n"
    "\r\n#FORMULA BADEXP\r\n#KIND 2\r\n#DESC broken expert\r\nENTERLONG(CLOSE>>1);\r\n#END\r\n";

// The unit with the unit messages it sends itself recorded.
class Unit : public FXT_UNIT {
 public:
  Unit() : FXT_UNIT(TestUnitInfo(kFxtPlainKind, 0), FALSE, FALSE, nullptr) {}
  LRESULT UnitProc(UINT m, WPARAM w, LPARAM l) override {
    seen.push_back(m);
    if (m == 2248 && keepBarsOnReload) return 1;
    return FXT_UNIT::UnitProc(m, w, l);
  }
  int Count(UINT m) const { return (int)std::count(seen.begin(), seen.end(), m); }
  std::vector<UINT> seen;
  bool keepBarsOnReload = false;   // 2248 recorded, not carried out
};

class FxtUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTestRoot("fxtunit", {"vandel", "K0002"});
    SetTestFolders(root_);
    std::filesystem::copy_file(std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml",
                               root_ + "/vandel/system.fml");
    std::ofstream(root_ + "/vandel/system.fml", std::ios::app | std::ios::binary) << kOwnFormulas;
    QelSetMessageBoxHook([this](HWND, LPCSTR text, LPCSTR, UINT style) {
      boxes_.push_back(text);
      styles_.push_back(style);
      return IDOK;
    });
    ResetPeriodTable();
    ASSERT_EQ(1, InitCalcInterface());
    ft::ResetUnitState(&stock_);
  }
  void TearDown() override {
    qelwnd::NoteKeyEvent(VK_CONTROL, false);
    qelwnd::NoteKeyEvent(VK_SHIFT, false);
    unit_.reset();
    ExitCalcInterface();
    QelSetMessageBoxHook(nullptr);
    std::filesystem::remove_all(root_);
  }
  Unit& Make(std::vector<const char*> windows, int bars = 80) {
    ft::SetClass(ft::kNoViewClass, "MA", windows);
    unit_ = std::make_unique<Unit>();
    unit_->m_pStock = &stock_;
    unit_->m_nGpIndex = 0;
    unit_->SetRect(RECT{0, 0, 640, 480});
    std::vector<BarRecord> b = ft::Bars(bars);
    unit_->SetBars(b.data(), bars);
    unit_->seen.clear();
    return *unit_;
  }
  std::string root_;
  StockInfo stock_;
  std::unique_ptr<Unit> unit_;
  std::vector<std::string> boxes_;
  std::vector<UINT> styles_;
};

TEST_F(FxtUnit, PushedChangesWaitForTheHalfSecondTimer) {
  Unit& u = Make({"VOL"});
  struct Case {
    const char* what;
    int period;
    bool atOnce;
  } cases[] = {
      {"a minute period", kPeriodMin5, false},
      {"the day", kPeriodDay, false},
      {"a second period", kPeriodSec5, true},
  };
  for (const Case& k : cases) {
    u.UnitProc(kUmSetPeriod, (WPARAM)k.period, 0);
    u.seen.clear();
    EXPECT_EQ(1, u.UnitProc(kUmQuoteChanged, 0, 0)) << k.what;
    EXPECT_EQ(k.atOnce ? 1 : 0, u.Count(kUmDataArrived)) << k.what;
    EXPECT_EQ(k.atOnce ? 0 : 1, u.m_bRefreshPending) << k.what;
    u.UnitProc(kUmTimer, 4389, 0);
    EXPECT_EQ(1, u.Count(kUmDataArrived)) << k.what;
    EXPECT_EQ(0, u.m_bRefreshPending) << k.what;
  }
  // Another security's change, or one before the bars are ready, does nothing.
  u.seen.clear();
  u.UnitProc(kUmQuoteChanged, 5, 0);
  EXPECT_EQ(0, u.m_bRefreshPending);
  u.m_bDataReady = 0;
  u.UnitProc(kUmQuoteChanged, 0, 0);
  EXPECT_EQ(0, u.m_bRefreshPending);
}

TEST_F(FxtUnit, CommandsRefusedAndAnswersIgnored) {
  Unit& u = Make({"VOL"});
  // A fourth overlaid security.
  u.m_nOverlays = 3;
  EXPECT_EQ(1, u.UnitProc(1127, 0, 0));
  ASSERT_EQ(1u, boxes_.size());
  EXPECT_EQ(std::string(ToTradStr("超过叠加的最大品种数!")), boxes_[0]);
  EXPECT_NE(0u, styles_[0] & MB_ICONWARNING);

  // An expert system the engine could not compile is refused; one it compiled is placed.
  const int bad = g_pCalcInterface->GetIndexNo(kFxtExpert, "BADEXP");
  ASSERT_GE(bad, 0);
  ASSERT_NE(0u, g_pCalcInterface->GetIndexInfo(kFxtExpert, bad)->dwFlags & 0x40);
  const int before = u.m_Win[0].count;
  EXPECT_EQ(0, u.UnitProc(1135, 1, bad));
  EXPECT_EQ(before, u.m_Win[0].count);
  EXPECT_EQ(nullptr, u.m_pExpert);
  EXPECT_EQ(0, u.UnitProc(1135, 1, 9999));   // no such formula
  const int good = g_pCalcInterface->GetIndexNo(kFxtExpert, "MACD专家");
  ASSERT_GE(good, 0);
  EXPECT_EQ(1, u.UnitProc(1135, 1, good));
  ASSERT_NE(nullptr, ft::Find(u, 0, "MACD专家"));
  EXPECT_EQ(1, u.UnitProc(1135, 0, 0));      // both removed
  EXPECT_EQ(nullptr, ft::Find(u, 0, "MACD专家"));

  // Answer kinds below 100 are ignored.
  const int loaded = u.m_nLoaded;
  EXPECT_EQ(1, u.UnitProc(kUmAnswer, 99, 0));
  EXPECT_EQ(loaded, u.m_nLoaded);
}

// Esc is the chart's only while it turns a cursor off; otherwise it is left to the view, which
// takes it as going back.
TEST_F(FxtUnit, EscapeIsUsedOnlyToTurnACursorOff) {
  Unit& u = Make({"VOL"});
  EXPECT_EQ(0, u.UnitProc(256, 27, 0));
  u.m_bKeyCursor = 1;
  u.m_nCursorBar = 40;
  EXPECT_EQ(1, u.UnitProc(256, 27, 0));
  EXPECT_EQ(0, u.m_bKeyCursor);
  EXPECT_EQ(-1, u.m_nCursorBar);
  u.m_bCross = 1;
  EXPECT_EQ(1, u.UnitProc(256, 27, 0));
  EXPECT_EQ(0, u.m_bCross);
  EXPECT_EQ(0, u.UnitProc(256, 27, 0));
}

// The arrow keys turn the key cursor on at the newest visible bar and move it bar by bar; it
// holds at the newest bar, scrolls the view at the oldest visible one; Ctrl moves 4 or 40 bars.
TEST_F(FxtUnit, ArrowKeysTurnOnAndMoveTheKeyCursor) {
  Unit& u = Make({"VOL"}, 300);
  u.m_bNoMore = 1;
  ASSERT_EQ(299, u.m_nLast);
  const int first = u.m_nFirst;
  ASSERT_GT(first, 50);
  EXPECT_EQ(1, u.UnitProc(256, 37, 1));        // Left, no cursor yet: on at the newest bar
  EXPECT_EQ(1, u.m_bKeyCursor);
  EXPECT_EQ(299, u.m_nCursorBar);
  EXPECT_GT(u.m_ptKey.x, 0);
  const int x299 = u.m_ptKey.x;
  u.UnitProc(256, 37, 1);
  EXPECT_EQ(298, u.m_nCursorBar);
  EXPECT_LT(u.m_ptKey.x, x299);
  EXPECT_EQ(first, u.m_nFirst);                // the view stays
  u.UnitProc(256, 39, 1);
  u.UnitProc(256, 39, 1);                      // Right at the newest bar: it stays
  EXPECT_EQ(299, u.m_nCursorBar);
  EXPECT_EQ(299, u.m_nLast);

  qelwnd::NoteKeyEvent(VK_CONTROL, true);
  u.UnitProc(256, 37, 2);                      // 40 bars
  EXPECT_EQ(259, u.m_nCursorBar);
  u.UnitProc(256, 37, 1);                      // 4 bars
  EXPECT_EQ(255, u.m_nCursorBar);
  qelwnd::NoteKeyEvent(VK_CONTROL, false);

  // At the oldest visible bar Left scrolls the view one bar back with the cursor on its first bar.
  u.m_nCursorBar = first;
  u.UnitProc(256, 37, 1);
  EXPECT_EQ(first - 1, u.m_nFirst);
  EXPECT_EQ(first - 1, u.m_nCursorBar);

  // With Shift the view moves and the cursor bar with it; not past the newest bar.
  qelwnd::NoteKeyEvent(VK_SHIFT, true);
  u.UnitProc(256, 37, 1);
  EXPECT_EQ(first - 2, u.m_nFirst);
  EXPECT_EQ(first - 2, u.m_nCursorBar);
  ASSERT_EQ(299, u.m_nLast);
  u.UnitProc(256, 39, 1);
  qelwnd::NoteKeyEvent(VK_SHIFT, false);
  EXPECT_EQ(first - 2, u.m_nFirst);
  EXPECT_EQ(first - 2, u.m_nCursorBar);

  // Esc turns it off and is used; the next Esc is not.
  EXPECT_EQ(1, u.UnitProc(256, 27, 0));
  EXPECT_EQ(0, u.m_bKeyCursor);
  EXPECT_EQ(0, u.UnitProc(256, 27, 0));
}

// At the oldest bar held (nothing more on the host) Left holds; a zoom keeps the cursor on its
// bar.
// The history-day window's day stepping (5097): the cursor one bar back or on, the bar and the
// previous close published, the date returned; nothing outside the day period.
TEST_F(FxtUnit, DayStepsOfTheHistoryDayWindow) {
  Unit& u = Make({"VOL"}, 100);
  u.m_bNoMore = 1;
  ASSERT_EQ(kPeriodDay, u.m_nPeriod);
  const BarRecord* bars = u.Bars();
  EXPECT_EQ(bars[99].lDate, u.UnitProc(5097, 0, 0));   // the cursor comes on at the newest bar
  EXPECT_EQ(bars[98].lDate, u.UnitProc(5097, 0, 0));
  EXPECT_EQ(bars[98].lDate, g_HisDayBar.lDate);
  EXPECT_FLOAT_EQ(bars[98].fClose, g_HisDayBar.fClose);
  EXPECT_FLOAT_EQ(bars[97].fClose, g_fHisDayPrevClose);
  EXPECT_EQ(bars[99].lDate, u.UnitProc(5097, 1, 0));
  EXPECT_EQ(bars[99].lDate, u.UnitProc(5097, 1, 0));    // the newest bar holds
  u.m_nPeriod = kPeriodWeek;
  EXPECT_EQ(-1, u.UnitProc(5097, 0, 0));
  g_HisDayBar = BarRecord{};
  g_fHisDayPrevClose = 0;
}

TEST_F(FxtUnit, TheKeyCursorAtTheOldestBarAndThroughAZoom) {
  Unit& u = Make({"VOL"}, 80);
  u.m_bNoMore = 1;
  ASSERT_EQ(0, u.m_nFirst);
  u.UnitProc(256, 39, 1);
  ASSERT_EQ(79, u.m_nCursorBar);
  u.m_nCursorBar = 1;
  u.UnitProc(256, 37, 1);
  EXPECT_EQ(0, u.m_nCursorBar);
  u.UnitProc(256, 37, 1);
  u.UnitProc(256, 37, 1);
  EXPECT_EQ(0, u.m_nCursorBar);
  EXPECT_EQ(0, u.m_nFirst);
  u.UnitProc(256, 39, 1);                      // Right resets the count and moves on
  EXPECT_EQ(1, u.m_nCursorBar);

  u.m_nCursorBar = 70;
  u.UnitProc(256, 39, 1);                      // to 71
  u.UnitProc(256, 38, 0);                      // Up: fewer bars wanted
  EXPECT_EQ(1, u.m_bKeyCursor);
  EXPECT_EQ(71, u.m_nCursorBar);
}

// Home and End with a cursor go to the first and last visible bar, up to the fourth press in a
// row; Ctrl jumps once to the first or last bar; without a cursor they leave the cursor off.
TEST_F(FxtUnit, HomeAndEndWithTheKeyCursor) {
  Unit& u = Make({"VOL"}, 300);
  u.m_bNoMore = 1;
  const int first = u.m_nFirst;
  u.UnitProc(256, 36, 0);
  EXPECT_EQ(0, u.m_bKeyCursor);
  u.UnitProc(256, 37, 1);
  u.UnitProc(256, 36, 0);                      // Home
  EXPECT_EQ(first, u.m_nCursorBar);
  u.UnitProc(256, 35, 0);                      // End
  EXPECT_EQ(299, u.m_nCursorBar);
  for (int press = 2; press <= 4; ++press) {
    u.m_nCursorBar = 200;
    u.UnitProc(256, 35, 0);
    EXPECT_EQ(299, u.m_nCursorBar) << press;
  }
  u.m_nCursorBar = 200;
  u.UnitProc(256, 35, 0);                      // the fifth End in a row
  EXPECT_EQ(200, u.m_nCursorBar);

  qelwnd::NoteKeyEvent(VK_CONTROL, true);
  u.UnitProc(256, 36, 0);                      // Ctrl+Home: the first bar
  EXPECT_EQ(0, u.m_nFirst);
  EXPECT_EQ(0, u.m_nCursorBar);
  u.UnitProc(256, 36, 0);                      // once only: the first visible bar again
  EXPECT_EQ(0, u.m_nCursorBar);
  qelwnd::NoteKeyEvent(VK_CONTROL, false);
}

TEST_F(FxtUnit, ZoomSteps) {
  Unit& u = Make({"VOL"}, 300);
  u.m_bNoMore = 1;
  ASSERT_EQ(133, u.m_nWanted);
  u.UnitProc(256, 38, 0);     // Up: 40 fewer from 100
  EXPECT_EQ(93, u.m_nWanted);
  u.UnitProc(256, 38, 0);     // from 60: 20 fewer
  EXPECT_EQ(73, u.m_nWanted);
  u.UnitProc(256, 40, 0);     // Down: 40 more from 60
  EXPECT_EQ(113, u.m_nWanted);
  u.m_nWanted = 9;
  u.UnitProc(256, 38, 0);     // at least 8
  EXPECT_EQ(8, u.m_nWanted);
  u.UnitProc(256, 38, 0);     // 8 or fewer: unchanged
  EXPECT_EQ(8, u.m_nWanted);
  u.m_nWanted = 290;
  u.UnitProc(1175, 0, 0);     // zoom out never past all bars + 3
  EXPECT_EQ(303, u.m_nWanted);
}

TEST_F(FxtUnit, DefaultColoursInTurnAndTheStatusOfABrokenFormula) {
  Unit& u = Make({"SEVEN", "BROKEN"});
  ASSERT_EQ(3, u.m_nWindows);
  ASSERT_NE(nullptr, ft::Find(u, 1, "SEVEN"));
  ASSERT_NE(nullptr, ft::Find(u, 2, "BROKEN"));
  Canvas pic(640, 480);
  u.PaintWindow(&pic.dc, 1);
  u.PaintWindow(&pic.dc, 2);
  // Seven lines without colours of their own: slots 12 to 17, then 12 again.
  const int x = u.m_Win[1].plot.left + u.m_BarX[(size_t)u.m_nFirst + 10];
  for (int k = 0; k < 7; ++k) {
    const int y = u.ValueToY(1, k + 1, 0);
    EXPECT_EQ(g_DrawToolkit.GetSchemeColor(kSlotIndicator1 + k % 6), pic.At(x, y)) << k;
  }
  // The formula that did not compile shows its status text, and nothing else, in its window.
  const RECT& r = u.m_Win[2].plot;
  int text = 0, lines = 0;
  for (int py = r.top; py < r.bottom; ++py)
    for (int px = r.left; px < r.right; ++px) {
      const COLORREF c = pic.At(px, py);
      text += c == kTestText;
      for (int k = 0; k < 6; ++k) lines += c == g_DrawToolkit.GetSchemeColor(kSlotIndicator1 + k);
      lines += c == kTestUp || c == kTestDown;
    }
  EXPECT_GT(text, 20);
  EXPECT_EQ(0, lines);
  // The status text's position: centred in the window.
  const QRect ink = [&] {
    QRect box;
    for (int py = r.top; py < r.bottom; ++py)
      for (int px = r.left; px < r.right; ++px)
        if (pic.At(px, py) == kTestText) box |= QRect(px, py, 1, 1);
    return box;
  }();
  EXPECT_NEAR((r.left + r.right) / 2.0, ink.center().x(), 3);
  EXPECT_NEAR((r.top + r.bottom) / 2.0, ink.center().y(), 3);
}

// Unfilled gaps: the newest first, as many as ShowGapNum; a gap a later bar filled is none.
TEST_F(FxtUnit, GapBandsOfTheNewestUnfilledGaps) {
  Unit& u = Make({"VOL"});
  // Bars 0..4 around 8, 5..14 around 10, 15..19 around 12: two gaps up, neither filled since.
  std::vector<BarRecord> bars(20);
  for (int i = 0; i < 20; ++i) {
    const float c = i < 5 ? 8.0f : i < 15 ? 10.0f : 12.0f;
    bars[(size_t)i] = BarRecord{};
    bars[(size_t)i].lDate = 20230102 + i;
    bars[(size_t)i].fOpen = bars[(size_t)i].fClose = c;
    bars[(size_t)i].fHigh = c + 0.2f;
    bars[(size_t)i].fLow = c - 0.2f;
    bars[(size_t)i].dwVolume = 100;
  }
  u.SetBars(bars.data(), 20);
  UserSettings.ShowKGap = 1;
  const COLORREF band = g_DrawToolkit.GetBrushColor(7);
  const RECT& plot = u.m_Win[0].plot;
  auto at = [&](const Canvas& c, double price) {
    return c.At(plot.right - 3, u.ValueToY(0, price, 0));
  };
  struct Case {
    int gaps;
    bool newest, older;
  } cases[] = {{1, true, false}, {2, true, true}, {0, false, false}};
  for (const Case& k : cases) {
    UserSettings.ShowGapNum = k.gaps;
    Canvas pic(640, 480);
    u.PaintWindow(&pic.dc, 0);
    EXPECT_EQ(k.newest, at(pic, 11.0) == band) << k.gaps;   // between 10.2 and 11.8
    EXPECT_EQ(k.older, at(pic, 9.0) == band) << k.gaps;     // between 8.2 and 9.8
  }
  // The band starts half a body right of the bar before the gap.
  UserSettings.ShowGapNum = 1;
  Canvas pic(640, 480);
  u.PaintWindow(&pic.dc, 0);
  const int y = u.ValueToY(0, 11.0, 0);
  const int start = plot.left + u.m_BarX[14] + (int)(u.m_dBody * 0.5);
  EXPECT_EQ(band, pic.At(start + 1, y));
  EXPECT_NE(band, pic.At(start - 2, y));
  // The second close-line flag keeps the bands out.
  u.m_bDayCloseLine = 1;
  Canvas flagged(640, 480);
  u.PaintWindow(&flagged.dc, 0);
  EXPECT_NE(band, flagged.At(start + 1, y));
  UserSettings.ShowKGap = 0;
}

// The quote box at the top of window 0's axis: only for a security the unit base gives one and
// with a previous close; a double click on it closes the box for every chart.
TEST_F(FxtUnit, QuoteBoxOfWindowZeroAndItsSwitch) {
  Unit& u = Make({"VOL"});
  u.m_bDataReady = 1;
  u.m_Quote.fPrevClose = 10.0f;
  u.m_Quote.fNow = 10.5f;
  const COLORREF back = g_DrawToolkit.GetSchemeColor(kSlotBack);
  auto paint = [&](Canvas& c) {
    u.Paint(&c.dc);
    int ink = 0;
    const CRect& r = u.m_rcQuoteBox;
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
      for (int x = r.left + 1; x < r.right - 1; ++x) ink += c.At(x, y) != back;
    return ink;
  };
  Canvas none(640, 480);
  paint(none);
  EXPECT_TRUE(u.m_rcQuoteBox.IsRectEmpty());
  u.m_bQuoteBox = 1;
  Canvas box(640, 480);
  const int ink = paint(box);
  const CRect& r = u.m_rcQuoteBox;
  ASSERT_FALSE(r.IsRectEmpty());
  EXPECT_EQ(CRect(640 - u.m_nBand, u.m_Win[0].plot.top, 640, u.m_Win[0].plot.top + 8 * u.m_nRowHeight + 14), r);
  EXPECT_GT(ink, 50);
  u.m_Quote.fPrevClose = 0;
  Canvas noClose(640, 480);
  paint(noClose);
  EXPECT_TRUE(u.m_rcQuoteBox.IsRectEmpty());
  u.m_Quote.fPrevClose = 10.0f;
  Canvas again(640, 480);
  paint(again);
  const CPoint mid = u.m_rcQuoteBox.CenterPoint();
  u.seen.clear();
  EXPECT_EQ(1, u.OnDoubleClick(mid.x, mid.y));
  EXPECT_EQ(0, g_FxtShared.bQuoteBox);
  EXPECT_TRUE(u.m_rcQuoteBox.IsRectEmpty());
  Canvas off(640, 480);
  paint(off);
  EXPECT_TRUE(u.m_rcQuoteBox.IsRectEmpty());
  g_FxtShared.bQuoteBox = 1;
}

// The unit base's close-line flags choose style 2 over the drawing style: the first in every
// period, the second in the day period only.
TEST_F(FxtUnit, CloseLineFlagsOfTheUnitBase) {
  Unit& u = Make({"VOL"});
  UserSettings.MainZb = 1;
  struct Case {
    int first, second, period, style;
  } cases[] = {{0, 0, kPeriodDay, 1},  {1, 0, kPeriodDay, 2},  {1, 0, kPeriodWeek, 2},
               {0, 1, kPeriodDay, 2},  {0, 1, kPeriodWeek, 1}, {0, 1, kPeriodMin5, 1}};
  for (const Case& k : cases) {
    u.m_bCloseLine = k.first;
    u.m_bDayCloseLine = k.second;
    u.m_nPeriod = k.period;
    EXPECT_EQ(k.style, u.PriceBarStyle()) << k.first << k.second << " period " << k.period;
  }
  UserSettings.MainZb = 0;
}

// Titles: window 0 names the security and the period; MA shows only its line legends; MACD its
// name with the parameters of the period; a bar outside the data shows ": -" for every line.
TEST_F(FxtUnit, TitlesNameIndicatorsAndTheirValuesAtTheBar) {
  Unit& u = Make({"VOL", "MACD"}, 80);
  const int last = u.m_nLoaded - 1;
  auto texts = [&](int w, int bar) {
    std::vector<std::string> v;
    for (const FxtTitleItem& i : u.TitleItems(w, bar)) v.push_back(i.text);
    return v;
  };
  const std::vector<std::string> w0 = texts(0, last);
  ASSERT_GE(w0.size(), 3u);
  EXPECT_EQ("600000  ", w0[0]);                          // the code and the (empty) name
  EXPECT_EQ(std::string(ToTradStr("(日线) ")), w0[1]);
  EXPECT_EQ(0u, w0[2].find("MA1: "));                    // MA: no name of its own, its lines
  FxtIndicator* ma = ft::Find(u, 0, "MA");
  ASSERT_NE(nullptr, ma);
  char want[32];
  std::snprintf(want, sizeof want, "MA1: %.2f", ma->out[0][last]);
  EXPECT_EQ(want, w0[2]);
  const std::vector<std::string> w2 = texts(2, last);
  ASSERT_GE(w2.size(), 4u);
  EXPECT_EQ("MACD(12,26,9)", w2[0]);
  EXPECT_EQ(0u, w2[1].find("DIF: "));
  for (int bar : {-1, u.m_nLoaded}) {
    const std::vector<std::string> outside = texts(2, bar);
    ASSERT_EQ(w2.size(), outside.size());
    for (size_t k = 1; k < outside.size(); ++k)
      EXPECT_EQ(": -", outside[k].substr(outside[k].size() - 3)) << bar << " " << outside[k];
  }
  // The legends' hit rectangles are kept, one a line drawn.
  Canvas pic(640, 480);
  EXPECT_EQ(1, u.DrawWindowTitle(&pic.dc, 2, u.m_nShown - 1));
  EXPECT_EQ((SHORT)(w2.size() - 1), u.m_Win[2].titleHitCount);
  EXPECT_EQ(0, u.m_Win[2].titleHits[0].line);
  EXPECT_LT(u.m_Win[2].titleHits[0].rc.right, u.m_Win[2].titleHits[1].rc.left);
}

// The live merge: a unit on today's minute or day bars as the local files hold them, the snapshot
// set by hand with its clock (snapshot-time mode) and the home sessions 09:30-11:30, 13:00-15:00.
// The host's bars (in the snapshot's units) are merged in the frame's live-host test.
class FxtMerge : public FxtUnit {
 protected:
  void SetUp() override {
    FxtUnit::SetUp();
    saved_ = {ServerDate, g_bSnapshotTime, g_bClosedDay, g_nAdjustMode};
    ServerDate = kToday;
    g_bSnapshotTime = 1;
    g_bClosedDay = 0;
    g_nAdjustMode = 0;
    g_bHostOnline[0] = TRUE;
    stock_.fVolUnit = 100;
    stock_.fAmountFactor = 1;
  }
  void TearDown() override {
    ServerDate = saved_[0];
    g_bSnapshotTime = saved_[1];
    g_bClosedDay = saved_[2];
    g_nAdjustMode = saved_[3];
    g_bHostOnline[0] = FALSE;
    FxtUnit::TearDown();
  }
  // The unit in the period over bars (the day's bars for intraday periods), with the baselines
  // of a load: the day's bars elapsed and the snapshot's volume and amount.
  Unit& Load(int period, std::vector<BarRecord> bars, int dayBars, double baseVolume,
             double baseAmount, bool index = false) {
    Unit& u = Make({"VOL"});
    static const WORD kHome[4][2] = {{570, 690}, {780, 900}, {900, 900}, {900, 900}};
    std::memcpy(u.m_Sessions, kHome, sizeof kHome);
    u.m_bIndex = index ? 1 : 0;
    u.m_bPlainShare = 1;
    u.m_nPeriod = period;
    u.SetBars(bars.data(), (int)bars.size());
    u.m_bLocalLoaded = 1;   // bars as the local files hold them: shares
    u.m_nDayBars = dayBars;
    u.m_dBaseVolume = baseVolume;
    u.m_dBaseAmount = baseAmount;
    u.seen.clear();
    return u;
  }
  // A snapshot at hh:mm:ss with the cumulative volume (lots) and amount.
  static CurrQuote Quote(LONG hhmmss, float open, float high, float low, float now, DWORD volume,
                         float amount) {
    CurrQuote q{};
    q.fPrevClose = 10.0f;
    q.fOpen = open;
    q.fHigh = high;
    q.fLow = low;
    q.fNow = now;
    q.lOpenPosVol = hhmmss;
    q.dwVolume = volume;
    q.fAmount = amount;
    return q;
  }
  static std::vector<BarRecord> Minutes(int n) {
    std::vector<BarRecord> v = ft::Bars(n, true);
    for (int i = 0; i < n; ++i) {
      v[(size_t)i].t.wDate = PackBarDate(i == n - 1 ? kToday : 20240102);
      v[(size_t)i].t.wMinutes = (WORD)(i == n - 1 ? 571 : 600 + i);
    }
    return v;
  }
  static constexpr LONG kToday = 20240103;
  std::array<long, 4> saved_{};
};

// A home security's live data merges only while the market's data date is today: on a closed
// day the chart keeps its bars.
TEST_F(FxtMerge, LiveDataWaitsWhileTheDayIsClosed) {
  Unit& u = Load(kPeriodMin1, Minutes(30), 1, 1000, 5e5);
  u.m_bDataReady = 1;
  u.m_Quote = Quote(93110, 10.0f, 10.3f, 9.9f, 10.2f, 1500, 6e5);
  const BarRecord last = u.Bars()[29];
  g_bClosedDay = 1;
  u.UnitProc(kUmDataArrived, 0, 0);
  EXPECT_EQ(30, u.m_nLoaded);
  EXPECT_EQ(0, std::memcmp(&last, &u.Bars()[29], sizeof last));
  g_bClosedDay = 0;
  u.UnitProc(kUmDataArrived, 0, 0);
  EXPECT_EQ(31, u.m_nLoaded);
}

TEST_F(FxtMerge, MinuteBarsOpenByTheClockAndAddOnlyTheNewVolume) {
  // 1 minute at 09:31: one bar of the day elapsed, F = 2.
  Unit& u = Load(kPeriodMin1, Minutes(30), 1, 1000, 5e5);
  const BarRecord before = u.Bars()[29];
  u.m_Quote = Quote(93110, 10.0f, 10.3f, 9.9f, 10.2f, 1500, 6e5);
  u.MergeSnapshotBar(0);
  ASSERT_EQ(31, u.m_nLoaded);
  EXPECT_EQ(0, std::memcmp(&before, &u.Bars()[29], sizeof before));   // the 09:31 bar untouched
  const BarRecord& b = u.Bars()[30];
  EXPECT_EQ(PackBarDate(kToday), b.t.wDate);
  EXPECT_EQ(572, b.t.wMinutes);                 // the end of the session's second bar, 09:32
  EXPECT_FLOAT_EQ(10.2f, b.fOpen);
  EXPECT_FLOAT_EQ(10.2f, b.fClose);
  EXPECT_EQ(50000u, b.dwVolume);                // (1500 - 1000) lots of 100 shares
  EXPECT_FLOAT_EQ(1e5f, b.fAmount);
  EXPECT_EQ(0, std::memcmp(&b, &u.m_RawBars[30], sizeof b));
  EXPECT_EQ(1, u.m_nAppended);
  EXPECT_EQ(u.m_nLoaded - 1, u.m_nLast);        // the view follows the new bar
  // A second snapshot in the same minute: the prices widen, only 1600 - 1500 lots are added.
  u.m_Quote = Quote(93140, 10.0f, 10.5f, 9.9f, 10.5f, 1600, 6.5e5);
  u.MergeSnapshotBar(0);
  ASSERT_EQ(31, u.m_nLoaded);
  EXPECT_FLOAT_EQ(10.5f, u.Bars()[30].fHigh);
  EXPECT_FLOAT_EQ(10.2f, u.Bars()[30].fLow);
  EXPECT_FLOAT_EQ(10.5f, u.Bars()[30].fClose);
  EXPECT_EQ(60000u, u.Bars()[30].dwVolume);
  EXPECT_FLOAT_EQ(1.5e5f, u.Bars()[30].fAmount);
  // An older snapshot adds nothing.
  u.m_Quote = Quote(93150, 10.0f, 10.5f, 9.9f, 10.4f, 1550, 6.4e5);
  u.MergeSnapshotBar(0);
  EXPECT_EQ(60000u, u.Bars()[30].dwVolume);
  // No snapshot for two minutes: one bar at 09:35, and the next merge at 09:34 opens no second.
  u.m_Quote = Quote(93400, 10.0f, 10.5f, 9.9f, 10.4f, 1700, 7e5);
  u.MergeSnapshotBar(0);
  u.MergeSnapshotBar(0);
  ASSERT_EQ(32, u.m_nLoaded);
  EXPECT_EQ(575, u.Bars()[31].t.wMinutes);
  EXPECT_EQ(15000u, u.Bars()[31].dwVolume);    // (1700 - 1550) lots
}

// A bar opened with the newest bar in view takes the key cursor one bar on; while a stock
// selection runs the chart is not refreshed (nothing recomputed, the view stays).
TEST_F(FxtMerge, TheKeyCursorFollowsANewBarAndASelectionRunHoldsTheRefresh) {
  Unit& u = Load(kPeriodMin1, Minutes(30), 1, 1000, 5e5);
  u.UnitProc(256, 37, 1);
  ASSERT_EQ(29, u.m_nCursorBar);
  u.m_Quote = Quote(93110, 10.0f, 10.3f, 9.9f, 10.2f, 1500, 6e5);
  u.MergeSnapshotBar(0);
  ASSERT_EQ(31, u.m_nLoaded);
  EXPECT_EQ(30, u.m_nCursorBar);
  EXPECT_EQ(30, u.m_nLast);

  g_bSelectionRunning = 1;
  u.m_Quote = Quote(93400, 10.0f, 10.5f, 9.9f, 10.4f, 1700, 7e5);
  u.MergeSnapshotBar(0);
  g_bSelectionRunning = 0;
  ASSERT_EQ(32, u.m_nLoaded);
  EXPECT_EQ(30, u.m_nLast);        // the view did not follow
  EXPECT_EQ(30, u.m_nCursorBar);   // nor the cursor, the newest bar being off the view
}

TEST_F(FxtMerge, AnEmptyFiveSecondBarIsReused) {
  std::vector<BarRecord> bars = Minutes(10);
  bars.back().dwVolume = 0;
  Unit& u = Load(kPeriodSec5, bars, 1, 1000, 5e5);
  u.m_Quote = Quote(93007, 10.0f, 10.1f, 10.0f, 10.1f, 1010, 5.1e5);   // second 8: F = 2
  u.MergeSnapshotBar(0);
  EXPECT_EQ(10, u.m_nLoaded);
  EXPECT_EQ(0, u.m_nAppended);
  EXPECT_FLOAT_EQ(10.1f, u.Bars()[9].fClose);
  EXPECT_EQ(1000u, u.Bars()[9].dwVolume);
  // Bar 2 of the day ends at 09:30:10.
  EXPECT_EQ((DWORD)CDateTool::DateToLongTime(kToday, 570 * 60 + 10), (DWORD)u.Bars()[9].lDate);
}

TEST_F(FxtMerge, TheDayBarOfANewTradingDay) {
  Unit& u = Load(kPeriodDay, ft::Bars(40), 1, 0, 0);
  // Before the open: today's bar at once, standing at the previous close.
  u.m_Quote = Quote(91500, 0, 0, 0, 0, 0, 0);
  u.MergeSnapshotBar(0);
  ASSERT_EQ(41, u.m_nLoaded);
  const BarRecord& b = u.Bars()[40];
  EXPECT_EQ(kToday, b.lDate);
  EXPECT_FLOAT_EQ(10.0f, b.fOpen);
  EXPECT_FLOAT_EQ(10.0f, b.fHigh);
  EXPECT_FLOAT_EQ(10.0f, b.fLow);
  EXPECT_FLOAT_EQ(10.0f, b.fClose);
  // Trading: the snapshot's open, high and low, the last as the close, the day's totals.
  u.m_Quote = Quote(100000, 10.1f, 10.6f, 9.8f, 10.4f, 3000, 3.1e6);
  u.MergeSnapshotBar(0);
  ASSERT_EQ(41, u.m_nLoaded);
  EXPECT_FLOAT_EQ(10.1f, b.fOpen);
  EXPECT_FLOAT_EQ(10.6f, b.fHigh);
  EXPECT_FLOAT_EQ(9.8f, b.fLow);
  EXPECT_FLOAT_EQ(10.4f, b.fClose);
  EXPECT_EQ(300000u, b.dwVolume);
  EXPECT_FLOAT_EQ(3.1e6f, b.fAmount);
  // A snapshot that has not traded leaves a traded bar of the day as it is.
  const BarRecord traded = b;
  u.m_Quote = Quote(100010, 0, 0, 0, 0, 0, 0);
  u.MergeSnapshotBar(1);
  EXPECT_EQ(0, std::memcmp(&traded, &u.Bars()[40], sizeof traded));
  u.m_Quote = Quote(100000, 10.1f, 10.6f, 9.8f, 10.4f, 3000, 3.1e6);
  // A second merge on the same day updates the bar, never opens another.
  u.m_Quote.fNow = 10.5f;
  u.m_Quote.dwVolume = 3100;
  u.MergeSnapshotBar(0);
  EXPECT_EQ(41, u.m_nLoaded);
  EXPECT_FLOAT_EQ(10.5f, u.Bars()[40].fClose);
  EXPECT_EQ(310000u, u.Bars()[40].dwVolume);
  // A locked display end date keeps the bars as they are.
  g_FxtShared.lLockEnd = 20240102;
  u.m_Quote.fNow = 10.6f;
  u.MergeSnapshotBar(1);
  g_FxtShared.lLockEnd = 0;
  EXPECT_FLOAT_EQ(10.5f, u.Bars()[40].fClose);
}

TEST_F(FxtMerge, AWeekKeepsItsOpenAndGrowsByHundredths) {
  std::vector<BarRecord> bars = ft::Bars(20, true);
  Unit& u = Load(kPeriodWeek, bars, 1, 1000, 1e6);
  u.m_Quote = Quote(100000, 10.3f, 10.8f, 9.7f, 10.6f, 1500, 1.5e6);
  u.MergeSnapshotBar(0);
  ASSERT_EQ(20, u.m_nLoaded);
  const BarRecord& b = u.Bars()[19];
  EXPECT_FLOAT_EQ(10.0f, b.fOpen);
  EXPECT_FLOAT_EQ(10.8f, b.fHigh);
  EXPECT_FLOAT_EQ(9.7f, b.fLow);
  EXPECT_FLOAT_EQ(10.6f, b.fClose);
  EXPECT_EQ(bars[19].dwVolume + 500u, b.dwVolume);   // 500 lots x 100 shares x 0.01
  EXPECT_FLOAT_EQ(bars[19].fAmount + 5e5f, b.fAmount);
  EXPECT_EQ(0, std::memcmp(&bars[19], &u.m_RawBars[19], sizeof(BarRecord)));   // raw kept
}

TEST_F(FxtMerge, BackwardAdjustmentSkipsStocksButNotIndices) {
  for (bool index : {false, true}) {
    Unit& u = Load(kPeriodMin1, Minutes(30), 1, 1000, 5e5, index);
    g_nAdjustMode = 2;
    u.m_Quote = Quote(93110, 10.0f, 10.3f, 9.9f, 10.2f, 1500, 6e5);
    u.m_Quote.dwBuyVol[0] = 700;
    u.m_Quote.dwSellVol[0] = 300;
    u.MergeSnapshotBar(0);
    g_nAdjustMode = 0;
    ASSERT_EQ(index ? 31 : 30, u.m_nLoaded) << index;
    if (!index) continue;
    const BarRecord& b = u.Bars()[30];
    EXPECT_EQ(10u, b.dwVolume);                  // an index: (6e5 - 5e5) x 0.0001
    EXPECT_EQ(700, b.wCount[0]);
    EXPECT_EQ(300, b.wCount[1]);
  }
}

TEST_F(FxtMerge, TheSpareBarsUsedUpReload) {
  Unit& u = Load(kPeriodMin1, Minutes(30), 1, 1000, 5e5);
  u.m_nAppended = u.m_nReserve - 2;
  u.m_Quote = Quote(93110, 10.0f, 10.3f, 9.9f, 10.2f, 1500, 6e5);
  u.MergeSnapshotBar(0);
  EXPECT_EQ(0, u.Count(2248));                   // the 719th
  EXPECT_EQ(1500, u.m_dBaseVolume);
  u.m_Quote = Quote(93210, 10.0f, 10.3f, 9.9f, 10.2f, 1600, 6.5e5);
  u.MergeSnapshotBar(0);
  EXPECT_EQ(1, u.Count(2248));                   // the 720th
  // A new day without room for its bar reloads and leaves yesterday's bar as it was.
  Unit& d = Load(kPeriodDay, ft::Bars(40), 1, 0, 0);
  d.m_BarX.resize(40);
  d.keepBarsOnReload = true;
  const BarRecord yesterday = d.Bars()[39];
  d.m_Quote = Quote(100000, 10.1f, 10.6f, 9.8f, 10.4f, 3000, 3.1e6);
  d.MergeSnapshotBar(0);
  EXPECT_EQ(1, d.Count(2248));
  EXPECT_EQ(0, std::memcmp(&yesterday, &d.Bars()[39], sizeof yesterday));
}

// The bar-by-bar replay (5075, timer 4373): from no bar shown one more each tick, the view on the
// newest shown; it ends by itself once every bar is shown, and a data request ends it too. Without
// a snapshot (nothing to merge) the bars still show.
TEST_F(FxtMerge, TheReplayShowsOneMoreBarEachTickAndEndsByItself) {
  Unit& u = Load(kPeriodDay, ft::Bars(40), 1, 0, 0);
  u.m_Quote = CurrQuote{};
  u.UnitProc(kUmBarReplay, 0, 0);
  ASSERT_EQ(1, u.m_bReplay);
  EXPECT_EQ(1, g_FxtShared.bReplayActive);
  EXPECT_EQ(0, u.m_nLoaded);
  EXPECT_EQ(40, u.HeldBars());
  for (int i = 1; i <= 3; ++i) {
    u.UnitProc(kUmTimer, kTimerReplay, 0);
    EXPECT_EQ(i, u.m_nLoaded);
    EXPECT_EQ(i - 1, u.m_nLast);
  }
  // No period change while it runs.
  u.UnitProc(1124, (WPARAM)kPeriodWeek, 0);
  EXPECT_EQ(kPeriodDay, u.m_nPeriod);
  for (int i = 0; i < 100 && u.m_bReplay; ++i) u.UnitProc(kUmTimer, kTimerReplay, 0);
  EXPECT_EQ(0, u.m_bReplay);
  EXPECT_EQ(0, g_FxtShared.bReplayActive);
  EXPECT_EQ(2, u.Count(kUmBarReplay));
  EXPECT_EQ(40, u.m_nLoaded);
  EXPECT_EQ(39, u.m_nLast);
  // Painting that asks for data ends a replay first.
  u.UnitProc(kUmBarReplay, 0, 0);
  u.UnitProc(kUmTimer, kTimerReplay, 0);
  u.keepBarsOnReload = true;
  u.UnitProc(kUmPaint, 1, 0);
  EXPECT_EQ(0, u.m_bReplay);
  EXPECT_EQ(4, u.Count(kUmBarReplay));
}

TEST_F(FxtMerge, TheReplayEndsAtTheFirstTickUnderBackwardOrFixedDateAdjustment) {
  for (int mode : {2, 3}) {
    Unit& u = Load(kPeriodDay, ft::Bars(40), 1, 0, 0);
    u.m_Quote = CurrQuote{};
    u.UnitProc(kUmBarReplay, 0, 0);
    g_nAdjustMode = mode;
    u.UnitProc(kUmTimer, kTimerReplay, 0);
    g_nAdjustMode = 0;
    EXPECT_EQ(0, u.m_bReplay) << mode;
    EXPECT_EQ(40, u.m_nLoaded) << mode;
  }
  // Forward adjustment replays bar by bar.
  Unit& f = Load(kPeriodDay, ft::Bars(40), 1, 0, 0);
  f.UnitProc(kUmBarReplay, 0, 0);
  g_nAdjustMode = 1;
  f.UnitProc(kUmTimer, kTimerReplay, 0);
  f.UnitProc(kUmTimer, 4369, 0);
  g_nAdjustMode = 0;
  EXPECT_EQ(1, f.m_bReplay);
  EXPECT_EQ(1, f.m_nLoaded);
}

// Live data during a replay goes into the bars held: a new minute opens a bar behind the shown
// ones without showing it; the merges stay pending until the first one after the replay caught
// up, which shows the newest bar.
TEST_F(FxtMerge, LiveBarsDuringAReplayWaitBehindItAndThePendingMergeEndsWhenItCaughtUp) {
  Unit& u = Load(kPeriodMin1, Minutes(30), 2, 1000, 5e5);
  u.m_Quote = Quote(93110, 10.0f, 10.3f, 9.9f, 10.2f, 1500, 6e5);   // the same bar: F = 2
  u.UnitProc(kUmBarReplay, 0, 0);
  EXPECT_EQ(1, u.m_bReplayPending);
  for (int i = 0; i < 5; ++i) u.UnitProc(kUmTimer, kTimerReplay, 0);
  ASSERT_EQ(5, u.m_nLoaded);
  const BarRecord shown = u.Bars()[4];
  u.m_Quote = Quote(93400, 10.0f, 10.5f, 9.9f, 10.4f, 1700, 7e5);    // 09:35: a new bar
  u.MergeSnapshotBar(0);
  EXPECT_EQ(5, u.m_nLoaded);
  EXPECT_EQ(31, u.HeldBars());
  EXPECT_EQ(575, u.Bars()[30].t.wMinutes);
  EXPECT_EQ(20000u, u.Bars()[30].dwVolume);   // (1700 - 1500) lots
  EXPECT_EQ(0, std::memcmp(&u.Bars()[30], &u.m_RawBars[30], sizeof(BarRecord)));
  EXPECT_EQ(0, std::memcmp(&shown, &u.Bars()[4], sizeof shown));
  while (u.m_nLoaded < 30) u.UnitProc(kUmTimer, kTimerReplay, 0);
  EXPECT_EQ(1, u.m_bReplayPending);
  u.UnitProc(kUmTimer, kTimerReplay, 0);   // the 31st shown: the replay caught up
  ASSERT_EQ(31, u.m_nLoaded);
  EXPECT_EQ(1, u.m_bReplay);
  EXPECT_EQ(0, u.m_bReplayPending);
  EXPECT_EQ(30, u.m_nLast);
  u.UnitProc(kUmTimer, kTimerReplay, 0);
  EXPECT_EQ(0, u.m_bReplay);
  EXPECT_EQ(31, u.m_nLoaded);
}

}  // namespace
