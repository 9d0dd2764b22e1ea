// TICKZST_UNIT: the slots of a day (empty minutes, busy minutes, trades moved forward), the grid
// minutes, zoom bounds, the paging of today and the past days against a recording protocol,
// pushed trades following the newest, a painted chart, the cursor's overlays (XOR crosshair,
// value labels, data box, drag rectangle) restoring the picture, the settings of the average,
// the volume colours and the open interest, and time labels kept apart.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <deque>
#include <memory>
#include <vector>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "comm/requester.h"
#include "intraday/chartunits.h"
#include "intraday/tickzstunit.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/unitinfo.h"
#include "tests/intraday/zsttest.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"
#include "units/chartshared.h"
#include "units/comscreen.h"
#include "units/comview.h"
#include "units/layoutfactory.h"
#include "units/unitmsg.h"

namespace {

constexpr LONG kToday = 20240105;

TickRec Tick(int minute, int price, int volume) {
  TickRec t{};
  t.nMinute = (SHORT)minute;
  t.lPrice = price;
  t.dwVolume = (DWORD)volume;
  return t;
}

LightningSessions TwoSessions() {
  const WORD s[4][2] = {{570, 690}, {780, 900}, {0, 0}, {0, 0}};
  return LightningSessionsOf(s);
}

int CountTicks(const std::vector<LightningPoint>& v, int minute) {
  int n = 0;
  for (const LightningPoint& p : v) n += p.minute == minute && p.tick >= 0;
  return n;
}

TEST(Lightning, BothFactoriesMakeTheUnitAndTheLightningModePicksIt) {
  EXPECT_EQ(kMakeTickZst, GetFactoryRow(19).make);
  EXPECT_EQ(nullptr, GetFactoryRow(19).waitsFor);
  EXPECT_EQ(kLayChart, GetLayoutFactoryRow(19).make);
  EXPECT_EQ(kMakeTickZst, GetLayoutFactoryRow(19).chartKind);
  InstallChartUnits();
  UnitCreateInfo info = *TestUnitInfo(0, 0);
  std::unique_ptr<CUnitBase> u(GetChartUnitMaker()(kMakeTickZst, info, nullptr));
  EXPECT_NE(nullptr, dynamic_cast<TICKZST_UNIT*>(u.get()));
  ScreenInputs in;
  in.kind = kScreenIntraday;
  in.lightning = TRUE;
  int trailing = -1;
  const std::vector<PlannedUnit> plan = PlanScreenUnits(in, &trailing);
  ASSERT_FALSE(plan.empty());
  EXPECT_EQ(19, plan[0].type);
}

TEST(Lightning, GridMinutesOfTwoSessions) {
  int grid[5];
  ASSERT_EQ(5, LightningGridMinutes(TwoSessions(), grid));
  EXPECT_EQ(570, grid[0]);
  EXPECT_EQ(630, grid[1]);
  EXPECT_EQ(780, grid[2]);
  EXPECT_EQ(840, grid[3]);
  EXPECT_EQ(900, grid[4]);
}

TEST(Lightning, EmptyMinutesTakeOneSlotAndBusyOnesOneATrade) {
  std::vector<TickRec> ticks = {Tick(571, 1000, 5)};
  for (int i = 0; i < 30; ++i) ticks.push_back(Tick(573, 1001 + i % 3, 10));
  std::vector<LightningPoint> out;
  LightningWalkDay(TwoSessions(), ticks.data(), (int)ticks.size(), kToday, FALSE, TRUE, &out);
  // Not complete: from the first trade's minute to the close.
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(571, out.front().minute);
  EXPECT_EQ(900, out.back().minute);
  EXPECT_EQ(1 + 1 + 30 + (690 - 574 + 1) + (900 - 780 + 1), (int)out.size());
  EXPECT_EQ(-1, out[1].tick);   // 09:32 without trades
  EXPECT_EQ(572, out[1].minute);
  EXPECT_EQ(30, CountTicks(out, 573));
  // The break is not walked: 11:30 is followed by 13:00, which starts a grid line and a label.
  for (size_t i = 1; i < out.size(); ++i)
    if (out[i - 1].minute == 690) {
      EXPECT_EQ(780, out[i].minute);
      EXPECT_EQ(3, out[i].flags);
      EXPECT_EQ(0, out[i - 1].flags & 1);
    }
}

TEST(Lightning, ACompleteDayStartsAtTheOpenAndEarlierTradesMoveForward) {
  const std::vector<TickRec> ticks = {Tick(565, 1000, 100), Tick(720, 1010, 3), Tick(905, 1020, 7)};
  std::vector<LightningPoint> out;
  LightningWalkDay(TwoSessions(), ticks.data(), (int)ticks.size(), kToday, TRUE, FALSE, &out);
  EXPECT_EQ(570, out.front().minute);
  EXPECT_EQ(0, out.front().tick);        // the auction trade at 09:25 belongs to 09:30
  EXPECT_EQ(1, CountTicks(out, 780));    // a trade in the break belongs to 13:00
  EXPECT_EQ(905, out.back().minute);     // a trade after the close is still shown
  EXPECT_EQ(0, out.front().flags & 2);   // no labels without asking
  LightningAverages(out.data(), 0, (int)out.size());
  EXPECT_EQ(1000, out.front().average);
  EXPECT_EQ(1000, out[1].average);       // an empty slot keeps the average
}

TEST(Lightning, AveragesRunPerDay) {
  std::vector<LightningPoint> p(3);
  p[0] = {0, 1, 570, 0, 1000, 100, 0, 0, 0};
  p[1] = {0, 1, 571, 1, 3000, 100, 0, 0, 0};
  p[2] = {0, 1, 572, 2, 1000, 200, 0, 0, 0};
  LightningAverages(p.data(), 0, 3);
  EXPECT_EQ(1000, p[0].average);
  EXPECT_EQ(2000, p[1].average);
  EXPECT_EQ(1500, p[2].average);
  // A new day starts its own sums.
  p[2].date = 2;
  LightningAverages(p.data(), 0, 3);
  EXPECT_EQ(1000, p[2].average);
}

// A pushed trade's minute: the extended record's refresh time when positive, else the clock; a
// home security's snapshot hhmmss in snapshot-time mode.
TEST(Lightning, PushedTradeMinute) {
  zt::SetClock(kToday, 10, 0);
  struct Case {
    BOOL extended;
    LONG seconds;      // the extended record's refresh time
    LONG hhmmss;       // the snapshot's time
    int snapshotMode;
    int minute;
  } cases[] = {
      {TRUE, 11 * 3600 + 29 * 60 + 59, 0, 0, 689},
      {TRUE, 0, 0, 0, 600},
      {TRUE, -60, 0, 0, 600},
      {TRUE, 0, 143005, 1, 600},     // the snapshot's hhmmss is not an extended quote's time
      {FALSE, 41400, 143005, 1, 870},
      {FALSE, 41400, 143005, 0, 600},
  };
  const int mode = g_bSnapshotTime;
  for (const Case& c : cases) {
    CurrQuote q{};
    q.lOpenPosVol = c.hhmmss;
    ExtQuoteInfo x{};
    SetExtQuoteSeconds(&x, c.seconds);
    g_bSnapshotTime = c.snapshotMode;
    EXPECT_EQ(c.minute, LightningPushedMinute(c.extended, q, x, nullptr, 99)) << c.seconds << " " << c.hhmmss;
  }
  g_bSnapshotTime = mode;
  SetLocalTimeSource(nullptr);
}

TEST(Lightning, ZoomBounds) {
  struct Case { int span, total, in, out; } cases[] = {
      {100, 120, 50, 120}, {20, 500, 16, 30}, {16, 16, 16, 16}, {10, 10, 16, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.in, LightningZoomIn(c.span)) << c.span;
    EXPECT_EQ(c.out, LightningZoomOut(c.span, c.total)) << c.span;
  }
  // The anchor keeps its place; the window stays inside the series.
  EXPECT_EQ(50, LightningZoomFirst(0, 100, 100, 50, 200));
  EXPECT_EQ(0, LightningZoomFirst(0, 100, 10, 150, 200));
  EXPECT_EQ(50, LightningZoomFirst(100, 100, 199, 150, 200));
}

struct Sent {
  int sub, slot, start;
  WORD kind;
};

// The unit with its requests recorded and its pages scripted.
class RecZst : public TICKZST_UNIT {
 public:
  RecZst() : TICKZST_UNIT(TestUnitInfo(0, 3)) {}
  std::vector<Sent> sent;
  std::deque<std::vector<TickRec>> pages;
  float ref = 9.8f;

 protected:
  BOOL Request(int sub, int slot) override {
    g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, sub);
    sent.push_back({sub, slot, received[slot], g_CurRequest.answerKind});
    return TRUE;
  }
  int DecodePage(int, TickRec* out, int max, float* r, LONG*) override {
    if (r) *r = ref;
    if (pages.empty()) return 0;
    std::vector<TickRec> a = pages.front();
    pages.pop_front();
    const int n = std::min<int>((int)a.size(), max);
    std::copy(a.begin(), a.begin() + n, out);
    return n;
  }
  void ComputePastDates() override {
    for (int k = 10; k >= 1; --k) past[k].date = kToday - (11 - k);
  }
};

// n trades spread over the morning, oldest first, ending at `last`.
std::vector<TickRec> Page(int n, int last) {
  std::vector<TickRec> v;
  for (int i = 0; i < n; ++i) v.push_back(Tick(std::max(570, last - (n - 1 - i) / 50), 1000 + i % 7, 10));
  return v;
}

class TickZstUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
    zt::SetClock(kToday, 10, 0);
    g_bHostOnline[0] = 1;
    std::snprintf(stock_.Code, sizeof stock_.Code, "600000");
    stock_.nMarket = 1;
    stock_.nDecimals = 2;
    stock_.fVolUnit = 100;
    unit_.m_pStock = &stock_;
    unit_.m_nGpIndex = 0;
    unit_.m_nDecimals = 2;
    unit_.m_rcLocal = CRect(0, 0, 600, 400);
    const WORD s[4][2] = {{570, 690}, {780, 900}, {0, 0}, {0, 0}};
    std::memcpy(unit_.m_Sessions, s, sizeof s);
    refs_ = GetChartSharedRefs();
    ChartSharedRefs r = refs_;
    r.zstMultiDay = &multiDay_;
    r.zstPastDays = &pastDays_;
    SetChartSharedRefs(r);
  }
  void TearDown() override {
    UserSettings.ZsShowAverage = 0;
    UserSettings.DiffVolColor = 0;
    g_DZVerType = 0;
    SetChartSharedRefs(refs_);
    g_bHostOnline[0] = 0;
    SetLocalTimeSource(nullptr);
  }
  void Answer(int sub, std::vector<TickRec> page) {
    unit_.pages.push_back(std::move(page));
    unit_.UnitProc(kUmAnswer, (WPARAM)sub, 0);
  }
  // Today complete with the page's trades, against a previous close of 10.
  void Fill(std::vector<TickRec> page) {
    unit_.UnitProc(kUmRequestData, 0, 0);
    Answer(0, std::move(page));
    Answer(1, {});
    unit_.quote.fPrevClose = 10.0f;
    unit_.Rebuild();
  }
  StockInfo stock_{};
  RecZst unit_;
  int multiDay_ = 0, pastDays_ = 1;
  ChartSharedRefs refs_;
};

TEST_F(TickZstUnit, TodayIsPagedBackwardsInPagesOfAThousand) {
  unit_.UnitProc(kUmRequestData, 0, 0);
  ASSERT_EQ(1u, unit_.sent.size());
  EXPECT_EQ(0, unit_.sent[0].sub);
  EXPECT_EQ((3 + 1) * 256 + 0, unit_.sent[0].kind);
  std::vector<TickRec> newest = Page(1000, 690);
  newest[10].lPrice = 0;   // cannot be shown: dropped
  Answer(0, newest);
  ASSERT_EQ(999u, unit_.today.size());
  ASSERT_EQ(2u, unit_.sent.size());
  EXPECT_EQ(1, unit_.sent[1].sub);
  EXPECT_EQ(1000, unit_.sent[1].start);   // the host's count, the dropped trade included
  Answer(1, Page(1000, 640));
  Answer(1, Page(37, 580));
  ASSERT_EQ(4u, unit_.sent.size());
  EXPECT_EQ(2037, unit_.sent[3].start);
  // Older pages went in front.
  EXPECT_EQ(580, unit_.today.front().nMinute);
  EXPECT_EQ(690, unit_.today.back().nMinute);
  Answer(1, {});
  EXPECT_TRUE(unit_.bTodayComplete);
  EXPECT_EQ(4u, unit_.sent.size());
  EXPECT_EQ(570, unit_.points.front().minute);   // complete: from the open
  // An answer nobody waits for is ignored.
  Answer(2, Page(5, 600));
  EXPECT_EQ(2036u, unit_.today.size());
}

TEST_F(TickZstUnit, PastDaysLoadOneAfterAnotherAndEmptyDaysStayOut) {
  multiDay_ = 1;
  pastDays_ = 3;
  unit_.UnitProc(kUmRequestData, 0, 0);
  Answer(0, Page(20, 600));
  Answer(1, {});
  ASSERT_EQ(3u, unit_.sent.size());
  EXPECT_EQ(2, unit_.sent[2].sub);
  EXPECT_EQ(10, unit_.sent[2].slot);
  Answer(2, Page(30, 640));
  EXPECT_EQ(10, unit_.sent.back().slot);   // its next page
  EXPECT_EQ(30, unit_.sent.back().start);
  Answer(2, {});
  EXPECT_EQ(9, unit_.sent.back().slot);
  Answer(2, {});                            // day 9 has no trades
  EXPECT_EQ(8, unit_.sent.back().slot);
  Answer(2, Page(10, 620));
  Answer(2, {});
  EXPECT_EQ(8, unit_.sent.back().slot);     // no slot 7: three days wanted
  EXPECT_EQ(2, unit_.nPastShown);
  // Oldest day first, today last; a date change breaks the day order only forwards.
  EXPECT_EQ(kToday - 3, unit_.points.front().date);
  EXPECT_EQ(kToday, unit_.points.back().date);
  for (size_t i = 1; i < unit_.points.size(); ++i) EXPECT_LE(unit_.points[i - 1].date, unit_.points[i].date);
  int days = 0;
  for (size_t i = 0; i < unit_.points.size(); ++i) days += i == 0 || unit_.points[i - 1].date != unit_.points[i].date;
  EXPECT_EQ(3, days);
  // Multi-day off: today alone.
  multiDay_ = 0;
  unit_.UnitProc(1153, 0, 0);
  EXPECT_EQ(kToday, unit_.points.front().date);
}

TEST_F(TickZstUnit, PushedTradesFollowTheNewestAndZoomKeepsSixteen) {
  unit_.UnitProc(kUmRequestData, 0, 0);
  Answer(0, Page(200, 600));
  Answer(1, {});
  const int total = (int)unit_.points.size();
  unit_.UnitProc(kUmKeyDown, 36, 0);   // Home
  EXPECT_EQ(total / 2, (int)unit_.visible.size());
  for (int i = 0; i < 10; ++i) unit_.UnitProc(kUmKeyDown, 36, 0);
  EXPECT_EQ(16, (int)unit_.visible.size());
  for (int i = 0; i < 20; ++i) unit_.UnitProc(kUmKeyDown, 35, 0);   // End
  EXPECT_EQ(total, (int)unit_.visible.size());
  // A trade appended while the window reaches the newest stays in view.
  unit_.UnitProc(kUmKeyDown, 36, 0);
  unit_.AppendPushed(Tick(600, 1005, 40));
  unit_.Rebuild();
  bool seen = false;
  for (const LightningPoint& p : unit_.visible) seen |= p.tick == 200 && p.volume == 40;
  EXPECT_TRUE(seen);
  // Reset shows all again.
  unit_.UnitProc(1160, 0, 0);
  EXPECT_EQ((int)unit_.points.size(), (int)unit_.visible.size());
}

TEST_F(TickZstUnit, PaintsThePriceLineAndVolumes) {
  unit_.UnitProc(kUmRequestData, 0, 0);
  Answer(0, Page(200, 600));
  Answer(1, {});
  unit_.quote.fPrevClose = 10.0f;
  unit_.Rebuild();
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, 600, 400);
  CBitmap* old = dc.SelectObject(&bmp);
  unit_.PaintTo(&dc);
  // A trade's volume bar rises from the volume bottom; an empty minute has none.
  int trade = -1, empty = -1;
  for (int i = 0; i < (int)unit_.visible.size(); ++i) {
    const LightningPoint& p = unit_.visible[(size_t)i];
    if (trade < 0 && p.tick >= 0) trade = i;
    if (empty < 0 && p.minute == 605) empty = i;
  }
  ASSERT_GE(trade, 0);
  ASSERT_GE(empty, 0);
  const int y = 400 - 18 - 2;
  EXPECT_NE(dc.GetPixel(unit_.SlotWidthX(trade), y), dc.GetPixel(unit_.SlotWidthX(empty), y));
  dc.SelectObject(old);
  // Too small: only the background.
  unit_.m_rcLocal = CRect(0, 0, 100, 50);
  CDC small;
  small.CreateCompatibleDC(nullptr);
  CBitmap sb;
  sb.CreateCompatibleBitmap(&small, 100, 50);
  small.SelectObject(&sb);
  unit_.PaintTo(&small);
  EXPECT_EQ(small.GetPixel(1, 1), small.GetPixel(60, 30));
}

COLORREF Xor(COLORREF c) { return (c ^ g_DrawToolkit.GetXorPenColor()) & 0xFFFFFF; }

std::string Trim(const char* s) {
  std::string t(s);
  t.erase(0, t.find_first_not_of(' '));
  return t;
}

TEST_F(TickZstUnit, TheCursorsOverlaysGoAgainWithoutATrace) {
  Fill(Page(200, 600));
  unit_.bCursor = 1;
  Canvas c(600, 400);
  unit_.PaintPicture(&c.dc);
  const QImage before = c.img.copy();
  const int x = (unit_.left + unit_.right) / 2, y = (unit_.top + unit_.mid) / 2;
  unit_.ShowOverlays(&c.dc, x, y);
  const QImage first = c.img.copy();
  // The crosshair is the picture XOR the pen: a vertical line and a horizontal one.
  for (int py : {unit_.top + 2, unit_.mid + 5, unit_.volBottom - 2}) {
    const QRgb b = before.pixel(x, py);
    EXPECT_EQ(Xor(RGB(qRed(b), qGreen(b), qBlue(b))), c.At(x, py)) << py;
  }
  const QRgb b = before.pixel(unit_.left + 20, y);
  EXPECT_EQ(Xor(RGB(qRed(b), qGreen(b), qBlue(b))), c.At(unit_.left + 20, y));
  // The data box covers the left strip's top; the value label stands on the right strip.
  EXPECT_NE(before.copy(0, 0, 52, 60), c.img.copy(0, 0, 52, 60));
  EXPECT_EQ(g_DrawToolkit.GetSchemeColor(kSlotHighlightBack), c.At(597, y));
  EXPECT_NE(before.copy(x - 20, unit_.volBottom + 1, 40, 14), c.img.copy(x - 20, unit_.volBottom + 1, 40, 14));
  // Away and back gives the same picture; a repaint puts the crosshair back at its place.
  unit_.ShowOverlays(&c.dc, x + 40, y + 60);
  EXPECT_NE(first, c.img);
  unit_.ShowOverlays(&c.dc, x, y);
  EXPECT_EQ(first, c.img);
  unit_.PaintPicture(&c.dc);
  EXPECT_EQ(first, c.img);
  unit_.HideOverlays(&c.dc);
  EXPECT_EQ(before, c.img);
  EXPECT_FALSE(unit_.bCrossDrawn);
  // Leaving the chart takes everything away.
  unit_.ShowOverlays(&c.dc, x, y);
  unit_.OnMouseMove(x, unit_.volBottom + 5, &c.dc);
  EXPECT_EQ(before, c.img);
}

// On the window, at the unit's place in its view: a repaint brings the crosshair back, hiding
// it leaves the chart as painted, and the screen shows what painting on an image shows.
TEST_F(TickZstUnit, OnTheWindowTheOverlaysStandAtTheUnitsPlace) {
  CWnd view;
  ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), "view", WS_POPUP | WS_VISIBLE, 0, 0, 640, 430,
                            nullptr, nullptr));
  Fill(Page(200, 600));
  unit_.m_pView = &view;
  unit_.m_rcUnit = CRect(30, 20, 630, 420);
  const QRect place(30, 20, 600, 400);
  unit_.UnitProc(kUmPaint, 0, 0);
  const QImage bare = QelTest::RenderWindow(view.GetSafeHwnd()).copy(place);
  // What the crosshair at (x + 15, y + 10) looks like painted on an image.
  const int x = (unit_.left + unit_.right) / 2, y = (unit_.top + unit_.mid) / 2;
  Canvas c(600, 400);
  unit_.bCursor = 1;
  unit_.PaintPicture(&c.dc);
  unit_.ShowOverlays(&c.dc, x + 15, y + 10);
  unit_.bCursor = unit_.bCrossDrawn = 0;
  // Cursor mode by a double click in the chart, then the mouse moves (view coordinates).
  unit_.UnitProc(515, 0, MAKELPARAM(30 + x, 20 + y));
  ASSERT_TRUE(unit_.bCursor);
  unit_.UnitProc(512, 0, MAKELPARAM(30 + x + 15, 20 + y + 10));
  const QImage shown = QelTest::RenderWindow(view.GetSafeHwnd()).copy(place);
  EXPECT_EQ(c.img, shown);
  EXPECT_NE(bare, shown);
  // A move out of the chart takes it all away.
  unit_.UnitProc(512, 0, MAKELPARAM(30 + x, 20 + unit_.volBottom + 6));
  EXPECT_EQ(bare, QelTest::RenderWindow(view.GetSafeHwnd()).copy(place));
  unit_.m_pView = nullptr;
  view.DestroyWindow();
}

TEST_F(TickZstUnit, ValueLabelsWaitForDataUnlessTheHostIsOffline) {
  unit_.UnitProc(kUmRequestData, 0, 0);   // asked, nothing arrived
  unit_.quote.fPrevClose = 10.0f;
  unit_.Rebuild();
  ASSERT_FALSE(unit_.visible.empty());
  Canvas c(600, 400);
  unit_.PaintPicture(&c.dc);
  const QImage before = c.img.copy();
  const int x = (unit_.left + unit_.right) / 2;
  unit_.ShowOverlays(&c.dc, x, unit_.mid);
  EXPECT_EQ(before, c.img);
  g_bHostOnline[0] = 0;
  unit_.ShowOverlays(&c.dc, x, unit_.mid);
  EXPECT_NE(before.copy(unit_.right + 1, 0, 47, 400), c.img.copy(unit_.right + 1, 0, 47, 400));
  unit_.HideOverlays(&c.dc);
  EXPECT_EQ(before, c.img);
}

TEST_F(TickZstUnit, TheRightStripReadsPricesAboveAndVolumesBelow) {
  Fill(Page(200, 600));
  Canvas c(600, 400);
  unit_.PaintPicture(&c.dc);
  struct Case { int decimals; BOOL index; const char* mid; } cases[] = {
      {2, FALSE, "10.00"}, {3, FALSE, "10.000"}, {1, FALSE, "10.0"}, {0, FALSE, "10"}, {2, TRUE, "10"}};
  for (const Case& k : cases) {
    unit_.m_nDecimals = k.decimals;
    unit_.m_bIndex = k.index;
    EXPECT_EQ(k.mid, Trim(unit_.ValueTextAt(unit_.mid))) << k.decimals << k.index;
  }
  unit_.m_nDecimals = 2;
  unit_.m_bIndex = FALSE;
  char top[32];
  std::snprintf(top, sizeof top, "%.2f", unit_.reference + unit_.half);
  EXPECT_EQ(top, Trim(unit_.ValueTextAt(unit_.top)));
  // Below the price area a volume, 0 at the volume bottom.
  EXPECT_EQ("0", Trim(unit_.ValueTextAt(unit_.volBottom)));
  const int h = unit_.volBottom - unit_.priceBottom;
  char vol[32];
  std::snprintf(vol, sizeof vol, "%.0f", unit_.volMax / h * (h / 2));
  EXPECT_EQ(vol, Trim(unit_.ValueTextAt(unit_.volBottom - h / 2)));
}

TEST_F(TickZstUnit, TheDataBoxRows) {
  Fill(Page(200, 600));
  const char* labels[8];
  CString values[8];
  COLORREF colors[8];
  LightningPoint p;
  p.date = kToday;
  p.minute = 600;
  p.tick = 3;
  p.price = 10500;   // thousandths
  p.average = 10200;
  p.volume = 77;
  p.interest = 4321;
  ASSERT_EQ(5, unit_.DataBoxRows(p, labels, values, colors));
  EXPECT_STREQ("时间", labels[0]);
  EXPECT_STREQ("10:00", values[0]);
  EXPECT_STREQ("10.50", values[1]);
  EXPECT_EQ(kTestUp, colors[1]);          // against today's previous close 10
  EXPECT_STREQ("0.50", values[3]);
  EXPECT_STREQ("77", values[4]);
  // A past day's price is coloured against that day's reference.
  unit_.past[10].date = kToday - 1;
  unit_.past[10].refPrice = 11.0f;
  p.date = kToday - 1;
  unit_.DataBoxRows(p, labels, values, colors);
  EXPECT_EQ(kTestDown, colors[1]);
  // An empty slot has no change.
  p.tick = -1;
  unit_.DataBoxRows(p, labels, values, colors);
  EXPECT_STREQ("0.00", values[3]);
  // Large prices drop decimals.
  struct Case { int price; const char* text; } big[] = {{12345670, "12345.7"}, {123456780, "123457"}};
  for (const Case& k : big) {
    p.price = p.average = k.price;
    unit_.DataBoxRows(p, labels, values, colors);
    EXPECT_STREQ(k.text, values[1]);
  }
  // Futures-like securities add their open interest unless DZVerType is 1; markets 50 to 53 call
  // it the order volume.
  unit_.m_nClassCode = 3;
  ASSERT_EQ(6, unit_.DataBoxRows(p, labels, values, colors));
  EXPECT_STREQ("持仓量", labels[5]);
  EXPECT_STREQ("4321", values[5]);
  unit_.m_nMarket = 51;
  unit_.DataBoxRows(p, labels, values, colors);
  EXPECT_STREQ("订货量", labels[5]);
  g_DZVerType = 1;
  EXPECT_EQ(5, unit_.DataBoxRows(p, labels, values, colors));
  // Multi-day mode puts the date first.
  unit_.bMultiDay = 1;
  unit_.DataBoxRows(p, labels, values, colors);
  EXPECT_STREQ("日期", labels[0]);
}

TEST_F(TickZstUnit, TheDragRectangleFollowsInXorAndZoomsOnlyWideDrags) {
  Fill(Page(200, 600));
  Canvas c(600, 400);
  unit_.PaintPicture(&c.dc);
  const QImage before = c.img.copy();
  const QRect chart(unit_.left + 1, unit_.top + 1, unit_.right - unit_.left - 1, unit_.volBottom - unit_.top - 1);
  const int x0 = unit_.left + 40, y0 = unit_.top + 30;
  unit_.UnitProc(513, 0, MAKELPARAM(x0, y0));
  ASSERT_TRUE(unit_.bDragging);
  unit_.OnMouseMove(x0 + 8, y0 + 20, &c.dc);   // not yet 10 px: no rectangle
  EXPECT_EQ(before.copy(chart), c.img.copy(chart));
  unit_.OnMouseMove(x0 + 100, y0 + 50, &c.dc);
  const QRgb b = before.pixel(x0, y0 + 25);
  EXPECT_EQ(Xor(RGB(qRed(b), qGreen(b), qBlue(b))), c.At(x0, y0 + 25));
  unit_.OnMouseMove(x0 + 150, y0 + 60, &c.dc);
  // The old right edge is gone, the new one is there.
  EXPECT_EQ(before.pixel(x0 + 100, y0 + 25), c.img.pixel(x0 + 100, y0 + 25));
  const QRgb e = before.pixel(x0 + 150, y0 + 25);
  EXPECT_EQ(Xor(RGB(qRed(e), qGreen(e), qBlue(e))), c.At(x0 + 150, y0 + 25));
  // Released: the window starts at the slot under the start and holds the dragged slots.
  const int total = (int)unit_.points.size();
  const int from = unit_.SlotAtX(x0);
  const int dragged = (int)(150 / unit_.slotWidth);
  unit_.OnButtonUp(x0 + 150, &c.dc);
  EXPECT_FALSE(unit_.bDragging);
  EXPECT_EQ(from, unit_.first);
  EXPECT_EQ(dragged, (int)unit_.visible.size());
  EXPECT_LT((int)unit_.visible.size(), total);
  // A drag of fewer than 16 slots, or from right to left, only repaints.
  unit_.UnitProc(1160, 0, 0);
  for (int dx : {(int)(15 * unit_.slotWidth), -200}) {
    unit_.UnitProc(513, 0, MAKELPARAM(x0 + 250, y0));
    unit_.OnMouseMove(x0 + 250 + dx, y0 + 40, &c.dc);
    unit_.OnButtonUp(x0 + 250 + dx, &c.dc);
    EXPECT_EQ(total, (int)unit_.visible.size()) << dx;
  }
  // Leaving the chart while dragging ends the drag and restores the chart.
  unit_.UnitProc(1160, 0, 0);
  unit_.PaintPicture(&c.dc);
  const QImage whole = c.img.copy();
  unit_.UnitProc(513, 0, MAKELPARAM(x0, y0));
  unit_.OnMouseMove(x0 + 100, y0 + 50, &c.dc);
  unit_.OnMouseMove(unit_.right + 10, y0 + 50, &c.dc);
  EXPECT_FALSE(unit_.bDragging);
  EXPECT_EQ(whole, c.img);
}

// Pixels of a colour inside the chart (below the header).
int CountInChart(const Canvas& c, const TICKZST_UNIT& u, COLORREF color) {
  int n = 0;
  for (int y = u.top + 1; y < u.priceBottom; ++y)
    for (int x = u.left + 1; x < u.right; ++x) n += c.At(x, y) == color;
  return n;
}

TEST_F(TickZstUnit, AnIndexDrawsItsAverageOnlyWithZsShowAverage) {
  std::vector<TickRec> page;
  for (int i = 0; i < 60; ++i) page.push_back(Tick(575 + i, 1000 + (i % 10) * 3, 10 + i));
  Fill(page);
  unit_.m_bIndex = TRUE;
  const COLORREF average = g_DrawToolkit.GetPenColor(11);
  for (int on : {0, 1}) {
    UserSettings.ZsShowAverage = on;
    Canvas c(600, 400);
    unit_.PaintPicture(&c.dc);
    if (on) EXPECT_GT(CountInChart(c, unit_, average), 20);
    else EXPECT_EQ(0, CountInChart(c, unit_, average));
  }
  // A stock always has its average line.
  unit_.m_bIndex = FALSE;
  UserSettings.ZsShowAverage = 0;
  Canvas c(600, 400);
  unit_.PaintPicture(&c.dc);
  EXPECT_GT(CountInChart(c, unit_, average), 20);
}

TEST_F(TickZstUnit, DiffVolColorPaintsEachBarByItsDirection) {
  std::vector<TickRec> page;
  for (int i = 0; i < 30; ++i) {
    page.push_back(Tick(575 + 2 * i, 1000 + i % 4, 100));
    page.back().nSide = (SHORT)(i % 3);
  }
  unit_.m_rcLocal = CRect(0, 0, 1600, 400);
  Fill(page);
  for (int on : {0, 1}) {
    UserSettings.DiffVolColor = on;
    Canvas c(1600, 400);
    unit_.PaintPicture(&c.dc);
    const COLORREF want[3] = {kTestUp, kTestDown, kTestLevel};
    for (int i = 0; i < (int)unit_.visible.size(); ++i) {
      const LightningPoint& p = unit_.visible[(size_t)i];
      if (p.tick < 0) continue;
      EXPECT_EQ(on ? want[p.direction] : g_DrawToolkit.GetPenColor(8), c.At(unit_.SlotWidthX(i), unit_.volBottom - 2))
          << i;
    }
  }
}

// Dense trades share pixel columns; the bars left out are the ones a later bar covers, so drawing
// every bar in order over the painted chart changes nothing.
TEST_F(TickZstUnit, DenseVolumeBarsLookAsIfEveryBarWereDrawn) {
  std::vector<TickRec> page;
  for (int i = 0; i < 3000; ++i) {
    page.push_back(Tick(571 + i / 30, 10000 + i % 11, 5 + (i * 37) % 101));
    page.back().nSide = (SHORT)(i * 7 % 3);
  }
  Fill(page);
  for (int on : {0, 1}) {
    UserSettings.DiffVolColor = on;
    Canvas c(600, 400);
    unit_.PaintTo(&c.dc);
    const QImage painted = c.img.copy();
    for (int i = 0; i < (int)unit_.visible.size(); ++i) {
      const LightningPoint& p = unit_.visible[(size_t)i];
      if (p.tick < 0) continue;
      CPen* old = g_DrawToolkit.SelectPen(&c.dc, on ? (p.direction == 0 ? 3 : p.direction == 1 ? 6 : 7) : 8);
      const int x = unit_.SlotWidthX(i);
      g_DrawToolkit.DrawLine(&c.dc, x, unit_.volBottom, x, unit_.VolumeY(p.volume));
      g_DrawToolkit.RestorePen(&c.dc, old);
    }
    EXPECT_EQ(painted, c.img) << on;
  }
}

TEST_F(TickZstUnit, TimeLabelsNearTheCloseStayApart) {
  // Three thousand trades before 14:00 leave the last hour a few pixels.
  std::vector<TickRec> page;
  for (int i = 0; i < 3000; ++i) page.push_back(Tick(i < 1500 ? 571 + i / 20 : 781 + (i - 1500) / 30, 1000, 10));
  unit_.UnitProc(kUmRequestData, 0, 0);
  Answer(0, page);   // today not complete: the walk runs on to the close
  unit_.quote.fPrevClose = 10.0f;
  unit_.Rebuild();
  Canvas c(600, 400);
  unit_.PaintPicture(&c.dc);
  const int cx = c.dc.GetTextExtent("00:00", 5).cx;
  ASSERT_GE(unit_.labelXs.size(), 2u);
  for (size_t i = 1; i < unit_.labelXs.size(); ++i) EXPECT_GT(unit_.labelXs[i] - cx, unit_.labelXs[i - 1] + 2);
  // Wide enough, all five show.
  unit_.m_rcLocal = CRect(0, 0, 1600, 400);
  Fill(Page(200, 600));
  Canvas w(1600, 400);
  unit_.PaintPicture(&w.dc);
  EXPECT_EQ(5u, unit_.labelXs.size());
}

}  // namespace
