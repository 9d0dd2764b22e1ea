// The chart units in the composite view against the project's quote host with its live demo
// market: the K-line unit of 600000 gets the host's day bars and its MACD is the engine's over
// them, the intraday unit holds the host's minute line of today; each request goes out with the
// view's requester id and its answer comes back through the frame's dispatch and the view's
// routing to the unit that asked. The ten-level order book of 600000 shows the host's ten levels
// and follows them. A condition selection of the MACD cross over the demo market's A shares fills
// the condition-stocks sector with the securities a plain computation over the same bars picks.
// The parameter form edits the engine's values of its period in place.
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "comm/commmsg.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "formula/formulaglue.h"
#include "frame/viewhelpers.h"
#include "frametestapp.h"
#include "intraday/zstshared.h"
#include "intraday/zsttext.h"
#include "intraday/zstunit.h"
#include "intraday/chartunits.h"
#include "kline/fxttext.h"
#include "kline/fxtunit.h"
#include "panels/hq10unit.h"
#include "panels/hqunit.h"
#include "panels/queueunit.h"
#include "app/util/tradstr.h"
#include "formula/condselectdlg.h"
#include "formula/formuladlgs.h"
#include "platform/ctl/ctltest.h"
#include "datastore/hisdownload.h"
#include "datastore/classify/quotemath.h"
#include "sectors/blocks/customblocks.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/wndimpl.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "comm/hqprotocol.h"
#include "app/settings/periodtable.h"
#include "tests/comm/livehost.h"
#include "tests/common/golden.h"
#include "tests/common/offscreen.h"
#include "tests/intraday/zsttest.h"
#include "tests/kline/fxttest.h"
#include "tests/common/pdfcheck.h"
#include "platform/docview/print.h"
#include "platform/wnd/msgbox.h"
#include "app/settings/colorscheme.h"
#include "units/frameservices.h"
#include "units/viewmanager.h"
#include "toolkit/drawtoolkit.h"

namespace {

constexpr LONG kDate = 20240105;

class ChartUnits : public LiveHostTest {
 protected:
  void SetUp() override {
    // What a test changes of the settings and the rights goes back after it, whatever the order.
    m_settings = UserSettings;
    m_pred = g_PredInputs;
    m_l2 = g_bL2Server;
    ServerDate = kDate;
    InstallChartUnits();
    g_ZstShared = ZstSharedState{};
    zt::SetClock(kDate, 14, 30);
    StartLiveHost("frame_charts", kDate, 143000, {"cache", "zst_cache"}, 0, true);
    std::filesystem::create_directories(m_root + "/vandel");
    std::filesystem::copy_file(std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml",
                               m_root + "/vandel/system.fml");
    ResetPeriodTable();
    ASSERT_EQ(1, InitCalcInterface());
    ft::SetClass(0, "MA", {"VOL", "MACD"});   // the layout class of a Shanghai share
    LoadColorSchemes();
    g_DrawToolkit.CreateSchemeObjects();
  }
  void TearDown() override {
    m_sink.onAnswer = nullptr;
    CloseMainFrame(app);
    ExitCalcInterface();
    StopLiveHost();
    g_bHostOnline[kQuoteHost] = FALSE;
    SetLocalTimeSource(nullptr);
    UserSettings = m_settings;
    g_PredInputs = m_pred;
    g_bL2Server = m_l2;
  }
  // The main window's picture (kept in the build folder as `name`): the unit's frame in the axis
  // colour along its edges and text in the chart-text colour inside it.
  void ExpectFrameAndText(CMainFrame* frame, const CUnitBase& unit, const char* name) {
    QelTest::Pump();
    QImage pic = QelTest::RenderWindow(frame->GetSafeHwnd());
    pic.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../") + QString::fromUtf8(name));
    CRect r = unit.GetRect();
    CPoint origin(0, 0);
    ::ClientToScreen(unit.GetView()->GetSafeHwnd(), &origin);
    CPoint base(0, 0);
    ::ClientToScreen(frame->GetSafeHwnd(), &base);
    r.OffsetRect(origin.x - base.x, origin.y - base.y);
    auto rgb = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)).rgb(); };
    const QRgb frameColour = rgb(g_DrawToolkit.GetRoleColor(kColorFrame));
    const QRgb textColour = rgb(g_DrawToolkit.GetRoleColor(kColorText));
    ASSERT_NE(frameColour, rgb(g_DrawToolkit.GetRoleColor(kColorBack)));
    EXPECT_EQ(frameColour, pic.pixel(r.left, r.CenterPoint().y));
    EXPECT_EQ(frameColour, pic.pixel(r.CenterPoint().x, r.bottom - 1));
    int text = 0;
    for (int y = r.top + 2; y < r.top + 60; ++y)
      for (int x = r.left + 2; x < r.left + 300; ++x) text += pic.pixel(x, y) == textColour;
    EXPECT_GT(text, 20) << name;
  }
  // The K-line unit's picture (kept as `name`): every window's plot holds rising or falling bars
  // or sticks, in their scheme colours.
  void ExpectChartPainted(CMainFrame* frame, const FXT_UNIT& unit, const char* name) {
    QelTest::Pump();
    QImage pic = QelTest::RenderWindow(frame->GetSafeHwnd());
    pic.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../") + QString::fromUtf8(name));
    CPoint origin(0, 0);
    ::ClientToScreen(unit.GetView()->GetSafeHwnd(), &origin);
    CPoint base(0, 0);
    ::ClientToScreen(frame->GetSafeHwnd(), &base);
    auto rgb = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)).rgb(); };
    const QRgb up = rgb(g_DrawToolkit.GetSchemeColor(kSlotUp));
    const QRgb down = rgb(g_DrawToolkit.GetSchemeColor(kSlotDownCandle));
    for (int w = 0; w < unit.m_nWindows; ++w) {
      CRect r(unit.m_Win[w].plot);
      r.OffsetRect(unit.GetRect().left + origin.x - base.x, unit.GetRect().top + origin.y - base.y);
      int ink = 0;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) ink += pic.pixel(x, y) == up || pic.pixel(x, y) == down;
      EXPECT_GT(ink, 50) << name << " window " << w;
    }
  }
  // The intraday chart's picture: the plot's right edge in the axis colour and the price line
  // (pen 10) inside the plot, at the y of the host's last price.
  void ExpectMinuteLine(CMainFrame* frame, const ZST_UNIT& unit, const char* name) {
    QelTest::Pump();
    QImage pic = QelTest::RenderWindow(frame->GetSafeHwnd());
    pic.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../") + QString::fromUtf8(name));
    CPoint origin(0, 0);
    ::ClientToScreen(unit.GetView()->GetSafeHwnd(), &origin);
    CPoint base(0, 0);
    ::ClientToScreen(frame->GetSafeHwnd(), &base);
    const CPoint at(unit.GetRect().left + origin.x - base.x, unit.GetRect().top + origin.y - base.y);
    auto rgb = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)).rgb(); };
    const ZstLayout& L = unit.m_Layout;
    EXPECT_EQ(rgb(g_DrawToolkit.GetRoleColor(kColorFrame)), pic.pixel(at.x + L.plotRight, at.y + L.centreLine - 5));
    const QRgb line = rgb(g_DrawToolkit.GetPenColor(10));
    int last = unit.m_nMinuteCount - 2;
    const int x = at.x + unit.MinuteToPlotX(unit.m_Minutes[last].nMinute, -1);
    const int y = at.y + unit.PriceToPlotY(unit.m_Minutes[last].fPrice);
    int found = 0;
    for (int dy = -1; dy <= 1; ++dy) found += pic.pixel(x, y + dy) == line;
    EXPECT_GT(found, 0) << name << " at " << x << "," << y;
    // The chart of the demo market's fixed day, with its lower band, against its stored picture.
    const QImage chart = pic.copy(at.x, at.y, unit.m_rcFull.Width(), unit.m_rcFull.Height());
    EXPECT_TRUE(MatchesGolden(chart, "intraday/zst_demo_600000.png"));
  }
  CFrameTestApp& app = FrameTestApp();
  UserSettingsRec m_settings;
  decltype(g_PredInputs) m_pred;
  decltype(g_bL2Server) m_l2;
};

TEST_F(ChartUnits, TheUnitsOf600000HoldTheHostsBarsAndMinutes) {
  const int index = g_pHqDataMgr->GetIndexByNumCode(600000, 1);
  ASSERT_GE(index, 0);
  CMainFrame* frame = nullptr;
  CComView* view = OpenLiveComView(app, m_sink, "600000", &frame);
  ASSERT_NE(nullptr, view);
  ASSERT_EQ(kScreenKline, ScreenKindOf(view->GetScreenCode()));
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));

  // Slot 0 of the K-line screen: the host's newest day bars, MACD by hand over them.
  auto* kline = dynamic_cast<FXT_UNIT*>(view->GetUnit(0));
  ASSERT_NE(nullptr, kline);
  EXPECT_EQ(index, kline->GetSecurity());
  std::vector<BarRecord> host;
  ASSERT_TRUE(m_live.DayBars(1, "600000", &host));
  EXPECT_EQ(std::min<int>(KLinePageSize(), (int)host.size()), kline->m_nLoaded);
  ASSERT_NO_FATAL_FAILURE(ft::ExpectHostBarsAndMacd(*kline, 2, host));
  const std::vector<std::string> klines = FxtLastValueLines(*kline);
  ASSERT_GE(klines.size(), 5u);
  EXPECT_EQ(0u, klines[4].find("MACD ")) << klines[4];
  // The store holds the name as it is shown: the line carries it unconverted.
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
  EXPECT_NE(std::string::npos, klines[0].find(std::string("600000 ") + s->Name)) << klines[0];
  // The frame's title: the prefix converted, the name as shown; the strip's status ends with it.
  CString title;
  view->GetParentFrame()->GetWindowText(title);
  EXPECT_EQ(std::string(ToTradStr("组合图-")) + s->Name, title.GetString());
  const std::string status = frame->GetCaptionStatusText();
  const std::string simpName = ToSimpStr(s->Name);
  ASSERT_GE(status.size(), simpName.size()) << status;
  EXPECT_EQ(simpName, status.substr(status.size() - simpName.size())) << status;
  ASSERT_NO_FATAL_FAILURE(ExpectChartPainted(frame, *kline, "kline-unit.png"));
  // The first page shows the default zoom, the newest bar at the right.
  EXPECT_EQ(kline->m_nDefaultRequest + 2, kline->m_nWanted);
  EXPECT_EQ(kline->m_nLoaded - 1, kline->m_nLast);
  // One refresh at a new price: the newest bar follows the store's snapshot. The host's day ends
  // at the snapshot of its fixed clock, so a trade at a new high is put in the store.
  {
    CurrQuote q{};
    ASSERT_TRUE(g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr));
    ASSERT_GT(q.fNow, 0.0f);
    q.fNow = q.fHigh = q.fHigh + 0.05f;
    q.dwVolume += 100;
    q.fAmount += 100 * s->fVolUnit * q.fNow;
    g_pHqDataMgr->SetCurrQuote(s->nMarket, s->nRow, &q, nullptr);
    CurrQuote stored{};
    ASSERT_TRUE(g_pHqDataMgr->GetCurrQuote(s, &stored, nullptr, nullptr));
    ASSERT_FLOAT_EQ(q.fNow, stored.fNow);
    const int n = kline->m_nLoaded;
    view->SendMessage(kUmQuoteChanged, static_cast<WPARAM>(index), 0);
    kline->UnitProc(kUmTimer, 4389, 0);   // the pushed change is merged on the half-second timer
    ASSERT_EQ(n, kline->m_nLoaded);
    const BarRecord& last = kline->Bars()[n - 1];
    EXPECT_EQ(ServerDate, last.lDate);
    EXPECT_FLOAT_EQ(q.fNow, last.fClose);
    EXPECT_FLOAT_EQ(q.fNow, last.fHigh);
    EXPECT_FLOAT_EQ(host.back().fLow, last.fLow);
    EXPECT_EQ(host.back().dwVolume + 100, last.dwVolume);   // the host's bars hold lots
  }
  // Keys through the view: Left turns the key cursor on at the newest visible bar, Shift+Left
  // scrolls the chart one bar back, "]" moves to the next period of the cycle (the week) and
  // loads its bars.
  const int first = kline->m_nFirst;
  ASSERT_GT(first, 0);
  view->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
  EXPECT_EQ(1, kline->m_bKeyCursor);
  EXPECT_EQ(kline->m_nLast, kline->m_nCursorBar);
  EXPECT_EQ(first, kline->m_nFirst);
  qelwnd::NoteKeyEvent(VK_SHIFT, true);
  view->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
  qelwnd::NoteKeyEvent(VK_SHIFT, false);
  EXPECT_EQ(first - 1, kline->m_nFirst);
  view->SendMessage(WM_CHAR, ']', 1);
  EXPECT_EQ(kPeriodWeek, kline->m_nPeriod);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  QelTest::Pump();
  EXPECT_EQ(1, kline->m_bDataReady);
  // Weeks, not days: about a fifth of the day bars.
  EXPECT_GE(kline->m_nLoaded, (int)host.size() / 6);
  EXPECT_LE(kline->m_nLoaded, (int)host.size() / 4);

  // The intraday screen: slot 0 holds today's minute line of the host.
  view->ApplyMode(MakeScreenCode(kScreenIntraday, 1, 1), index);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  auto* zst = dynamic_cast<ZST_UNIT*>(view->GetUnit(0));
  ASSERT_NE(nullptr, zst);
  EXPECT_EQ(nullptr, dynamic_cast<FXT_UNIT*>(view->GetUnit(0)));
  std::vector<LiveMinute> minutes;
  CurrQuote quote;
  zt::HostDay(m_live, "600000", &minutes, &quote);
  ASSERT_EQ(1, zst->m_bMinuteLineArrived);
  ASSERT_EQ(211, zst->m_nMinuteCount);   // 14:30: the 211th minute of the day has begun
  ASSERT_GE(minutes.size(), 209u);
  for (size_t i = 0; i < minutes.size() && i < 211; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(minutes[i].minute, zst->m_Minutes[i].nMinute);
    EXPECT_FLOAT_EQ(minutes[i].price, zst->m_Minutes[i].fPrice);
    EXPECT_EQ(minutes[i].volume, +zst->m_Minutes[i].dwVolume);
  }
  EXPECT_EQ(3u, ZstLastValueLines(*zst).size());
  ASSERT_NO_FATAL_FAILURE(ExpectMinuteLine(frame, *zst, "intraday-unit.png"));

  // The mouse over the plot: the view hands the move to the unit, whose cross-hair stands there.
  const ZstLayout& L = zst->m_Layout;
  const CPoint over(zst->GetRect().left + (L.plotLeft + L.plotRight) / 2,
                    zst->GetRect().top + (L.plotTop + L.priceBottom) / 2);
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
  EXPECT_EQ(1, zst->m_bLabelsShown);
  EXPECT_EQ(over.x - zst->GetRect().left, zst->m_nCrossX);
  EXPECT_EQ(over.y - zst->GetRect().top, zst->m_nCrossY);

  // A pushed change of the security reaches the unit through the view (2233) and re-reads it.
  zst->m_nShownMinutes = 1;
  view->SendMessage(kUmQuoteChanged, static_cast<WPARAM>(index), 0);
  EXPECT_EQ(zst->m_nMinuteCount, zst->m_nShownMinutes);

  // Three days (4872, as Alt+3 and the day buttons give it): the chart asks for its earlier
  // days; one day (4870 through the main frame's command routing) again.
  view->SendMessage(WM_COMMAND, 4872, 0);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  EXPECT_EQ(1, g_ZstShared.bMultiDay);
  EXPECT_EQ(2, g_ZstShared.nPastDays);
  EXPECT_EQ(1, zst->m_bMultiDay);
  EXPECT_EQ(2, zst->m_nPastDays);
  g_ViewManager.SetActiveView(view);
  frame->SendMessage(WM_COMMAND, 4870, 0);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  EXPECT_EQ(0, g_ZstShared.bMultiDay);
  EXPECT_EQ(0, zst->m_bMultiDay);

  // The chart's lower band on the view: a tab's 33187 makes the intraday screen's chart take that
  // lower area; "+" reaches the chart through the view (1174, 1175) and shows two days, "-" one.
  ASSERT_EQ(1, zst->m_bTabStrip);
  EXPECT_EQ(5, zst->m_Band.m_Strip.GetItemCount());
  EXPECT_TRUE(zst->m_Band.m_Strip.IsWindowVisible());
  EXPECT_EQ(zst->m_rcFull.bottom - 18, zst->GetRect().bottom);
  zst->m_Band.m_Strip.ClickItem(2);
  QelTest::Pump();
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  EXPECT_EQ(2, zst->AreaType());
  zst->m_Band.m_Plus.ClickItem(0);
  QelTest::Pump();
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  EXPECT_EQ(1, zst->m_bMultiDay);
  EXPECT_EQ(1, zst->m_nPastDays);
  zst->m_Band.m_Minus.ClickItem(0);
  QelTest::Pump();
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  EXPECT_EQ(0, zst->m_bMultiDay);
  zst->m_Band.m_Strip.ClickItem(0);
  QelTest::Pump();
  EXPECT_EQ(0, zst->AreaType());

  // F5 (command 33299) turns the intraday screen into the analysis screen, and back.
  g_ViewManager.SetActiveView(view);
  frame->SendMessage(WM_COMMAND, kCmdChartSwitch, 0);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  EXPECT_EQ(kScreenKline, ScreenKindOf(view->GetScreenCode()));
  EXPECT_NE(nullptr, dynamic_cast<FXT_UNIT*>(view->GetUnit(0)));
  // A pending common indicator (function 301 + its entry of the list) goes into the new K-line
  // unit by its engine number, and is used up.
  UserSettings.nOftenUseZb = 2;
  std::snprintf(UserSettings.OftenUseZb[0], kZbNameSize, "MACD");
  std::snprintf(UserSettings.OftenUseZb[1], kZbNameSize, "KDJ");
  view->m_nPendingIndicator = 302;
  view->Rebuild();
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  auto* withKdj = dynamic_cast<FXT_UNIT*>(view->GetUnit(0));
  ASSERT_NE(nullptr, withKdj);
  bool shown = false;
  for (int w = 0; w < withKdj->m_nWindows; ++w) shown = shown || ft::Find(*withKdj, w, "KDJ");
  EXPECT_TRUE(shown);
  EXPECT_EQ(-1, view->m_nPendingIndicator);
  frame->SendMessage(WM_COMMAND, kCmdChartSwitch, 0);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  EXPECT_EQ(kScreenIntraday, ScreenKindOf(view->GetScreenCode()));
  EXPECT_NE(nullptr, dynamic_cast<ZST_UNIT*>(view->GetUnit(0)));
}

// The book of the host's security as the unit builds it: levels 1-5 of the quote, 6-10 of the book.
TenLevelBook HostBook(const CLiveMarket& live, const char* code) {
  auto lk = live.ReadLock();
  const LiveSecurity* s = live.Find(1, code);
  return s ? MakeTenLevelBook(s->quote, s->book2, true) : TenLevelBook{};
}

TEST_F(ChartUnits, TheOrderBookOf600000ShowsAndFollowsTheHostsTenLevels) {
  g_bL2Server = 1;
  g_PredInputs.bShL2Right = 1;
  g_PredInputs.bHasL2Quote = 1;
  UserSettings.RightShow = 1;        // the right panel with the level-2 face: the book's slot
  UserSettings.FXTLevel2Face = 1;
  UserSettings.ShowMmpChg = 1;
  UserSettings.FixedWidth = 200;     // the widths of the right columns as the settings' defaults
  UserSettings.FixedWidth2 = 212;
  const int index = g_pHqDataMgr->GetIndexByNumCode(600000, 1);
  ASSERT_GE(index, 0);
  CMainFrame* frame = nullptr;
  CComView* view = OpenLiveComView(app, m_sink, "600000", &frame);
  ASSERT_NE(nullptr, view);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  HQ10_UNIT* book = nullptr;
  for (int slot = 0; slot < kMaxUnits && !book; ++slot)
    book = dynamic_cast<HQ10_UNIT*>(view->GetUnit(slot));
  ASSERT_NE(nullptr, book);
  EXPECT_EQ(index, book->GetSecurity());
  EXPECT_GE(book->GetRect().Height(), 390);   // the level-2 face gives it 399 px

  // Its own request (1318 with the held stamp), the answer routed back to it: the host's ten
  // levels on both sides and the side summaries.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    book->UnitProc(kUmRequestData, 0, 0);
    ASSERT_TRUE(WaitConnectionIdle(*m_conn));
    const TenLevelBook host = HostBook(m_live, "600000");
    const TenLevelBook& shown = book->Current();
    ASSERT_GT(host.fBuyPrice[9], 0.0f);
    ASSERT_GT(host.fSellPrice[9], 0.0f);
    for (int k = 0; k < 10; ++k) {
      EXPECT_FLOAT_EQ(host.fBuyPrice[k], shown.fBuyPrice[k]) << k;
      EXPECT_EQ(host.dwBuyVol[k], shown.dwBuyVol[k]) << k;
      EXPECT_FLOAT_EQ(host.fSellPrice[k], shown.fSellPrice[k]) << k;
      EXPECT_EQ(host.dwSellVol[k], shown.dwSellVol[k]) << k;
    }
    EXPECT_FLOAT_EQ(host.fPrevClose, shown.fPrevClose);
    EXPECT_EQ(host.dwTotalBuy, shown.dwTotalBuy);
    EXPECT_EQ(host.dwTotalSell, shown.dwTotalSell);
    EXPECT_EQ(0, book->m_bNewSecurity) << "the same security keeps its history";
  }
  book->UnitProc(kUmPaint, 0, 0);
  QelTest::Pump();
  QImage pic = QelTest::RenderWindow(frame->GetSafeHwnd());
  pic.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../") + QString::fromUtf8("hq10-unit.png"));
  g_bL2Server = 0;
  g_PredInputs.bShL2Right = 0;
  g_PredInputs.bHasL2Quote = 0;
}

// The order queue panel under the book of 600000's view: made by the view's factory, its request
// every second (timer 4372) answered by the host, the host's queue shown in its cells.
TEST_F(ChartUnits, TheOrderQueueOf600000FollowsTheHost) {
  g_bL2Server = 1;
  g_PredInputs.bShL2Right = 1;
  g_PredInputs.bHasL2Quote = 1;
  CMainFrame* frame = nullptr;
  CComView* view = OpenLiveComView(app, m_sink, "600000", &frame);
  ASSERT_NE(nullptr, view);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  QUEUE_UNIT* panel = nullptr;
  for (int slot = 0; slot < kMaxUnits && !panel; ++slot)
    panel = dynamic_cast<QUEUE_UNIT*>(view->GetUnit(slot));
  ASSERT_NE(nullptr, panel);
  ASSERT_EQ(1, panel->m_bL2[0]);
  panel->UnitProc(kUmTimer, 4372, 0);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  BestOrderQueue host;
  {
    auto lk = m_live.ReadLock();
    const LiveSecurity* s = m_live.Find(1, "600000");
    ASSERT_NE(nullptr, s);
    host = s->queue;
  }
  EXPECT_EQ(1, panel->bAnswered);
  EXPECT_EQ(0, std::memcmp(&host, &panel->queue, sizeof host));
  PaintOffscreen(200, 300, [panel](CDC* dc) { panel->PaintTo(dc); });
  const int bids = std::min<int>(host.wBuyOrders, kQueueListed);
  ASSERT_GT(bids, 0);
  EXPECT_EQ(bids, panel->shown[0].count);
  EXPECT_EQ(+host.wBuyQueue[0], +panel->shown[0].volume[0]);
  g_bL2Server = 0;
  g_PredInputs.bShL2Right = 0;
  g_PredInputs.bHasL2Quote = 0;
}

// The quote panel of a Shanghai security's K-line view over the demo market: its rows read the
// host's snapshot, and its picture is the stored one of the fixed day.
void ExpectQuotePanel(CFrameTestApp& app, TestSink& sink, CHostConnect& conn,
                      const char* code, const char* golden) {
  const UserSettingsRec saved = UserSettings;
  UserSettings.RightShow = 1;        // the right column with the quote panel
  UserSettings.FixedWidth = 200;
  UserSettings.FixedWidth2 = 212;
  UserSettings.BigHQ = 0;
  UserSettings.PillarBSChart = 0;
  UserSettings.ShowJUNJ = 0;
  CMainFrame* frame = nullptr;
  CComView* view = OpenLiveComView(app, sink, code, &frame);
  ASSERT_NE(nullptr, view);
  ASSERT_TRUE(WaitConnectionIdle(conn));
  HQ_UNIT* hq = nullptr;
  for (int slot = 0; slot < kMaxUnits && !hq; ++slot) hq = dynamic_cast<HQ_UNIT*>(view->GetUnit(slot));
  ASSERT_NE(nullptr, hq);
  ASSERT_GE(hq->GetRect().Width(), 150);
  ASSERT_GE(hq->GetRect().Height(), 300);
  hq->UnitProc(kUmRequestData, 0, 0);
  ASSERT_TRUE(WaitConnectionIdle(conn));
  CurrQuote q{};
  ASSERT_TRUE(g_pHqDataMgr->GetCurrQuote(hq->GetStock(), &q, nullptr, nullptr));
  ASSERT_GT(q.fNow, 0.0f);
  PanelPicture rows;
  char last[32];
  std::snprintf(last, sizeof last, "%.2f", q.fNow);
  if (hq->m_bIndex) {
    hq->LayoutIndexPanel(nullptr, &rows);
    EXPECT_EQ(last, rows.ValueOf(ToTradStr("最新指数")));
    EXPECT_NE(nullptr, rows.Find(ToTradStr("上证换手")));
    EXPECT_NE(nullptr, rows.Find(ToTradStr("涨家数")));
  } else {
    hq->LayoutHomeMarketPanel(nullptr, &rows);
    EXPECT_EQ(last, rows.ValueOf(ToTradStr("现价")));
    char bid[32];
    std::snprintf(bid, sizeof bid, "%.2f", q.fBuyPrice[0]);
    EXPECT_EQ(bid, rows.ValueOf(ToTradStr("买一")));
    EXPECT_EQ(0, hq->noData);
  }
  hq->UnitProc(kUmPaint, 0, 0);
  QelTest::Pump();
  const QImage pic = QelTest::RenderWindow(frame->GetSafeHwnd());
  CPoint origin(0, 0);
  ::ClientToScreen(view->GetSafeHwnd(), &origin);
  CPoint base(0, 0);
  ::ClientToScreen(frame->GetSafeHwnd(), &base);
  const CRect r = hq->GetRect();
  const QImage panel = pic.copy(r.left + origin.x - base.x, r.top + origin.y - base.y, r.Width(), r.Height());
  panel.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../") + QString::fromUtf8(golden).section('/', -1));
  EXPECT_TRUE(MatchesGolden(panel, golden));
  UserSettings = saved;
}

TEST_F(ChartUnits, TheQuotePanelOf600000IsTheHomeMarketPanel) {
  ExpectQuotePanel(app, m_sink, *m_conn, "600000", "panels/hq_demo_600000.png");
}

TEST_F(ChartUnits, TheQuotePanelOfTheShanghaiCompositeIsTheIndexPanel) {
  ExpectQuotePanel(app, m_sink, *m_conn, "999999", "panels/hq_demo_999999.png");
}

// The Shanghai composite's intraday chart: every minute of the day carries its share of the
// turnover (in ten thousands), and the minutes add up to the snapshot's amount x 0.0001. A minute
// line in another unit than the current minute's shows as one bar at the last minute.
TEST_F(ChartUnits, TheCompositeIndexsMinuteVolumesShareItsTurnover) {
  CMainFrame* frame = nullptr;
  CComView* view = OpenLiveComView(app, m_sink, "999999", &frame);
  ASSERT_NE(nullptr, view);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  const int index = g_pHqDataMgr->GetIndexByNumCode(999999, 1);
  ASSERT_GE(index, 0);
  view->ApplyMode(MakeScreenCode(kScreenIntraday, 1, 1), index);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  auto* zst = dynamic_cast<ZST_UNIT*>(view->GetUnit(0));
  ASSERT_NE(nullptr, zst);
  ASSERT_EQ(1, zst->m_bIndex);
  ASSERT_EQ(1, zst->m_bMinuteLineArrived);
  ASSERT_EQ(211, zst->m_nMinuteCount);
  CurrQuote q{};
  ASSERT_TRUE(g_pHqDataMgr->GetCurrQuote(zst->GetStock(), &q, nullptr, nullptr));
  const double day = q.fAmount * 0.0001;
  ASSERT_GT(day, 1000.0);
  double sum = 0;
  int empty = 0;
  for (int i = 0; i < zst->m_nMinuteCount; ++i) {
    sum += zst->m_Minutes[i].dwVolume;
    empty += zst->m_Minutes[i].dwVolume == 0;
  }
  EXPECT_EQ(0, empty);
  EXPECT_NEAR(day, sum, day * 0.01);
  EXPECT_LT(+zst->m_Minutes[zst->m_nMinuteCount - 1].dwVolume, day * 0.05);
}

// The intraday chart's indicator window takes the formula of the user settings (ZstZb, loaded
// with the chart units) and computes it over today's minutes of the host.
TEST_F(ChartUnits, TheIndicatorWindowComputesTheSettingsFormulaOverTheMinutes) {
  char saved[sizeof UserSettings.ZstZb[0]];
  std::memcpy(saved, UserSettings.ZstZb[0], sizeof saved);
  std::snprintf(UserSettings.ZstZb[0], sizeof UserSettings.ZstZb[0], "MACD");
  InstallChartUnits();
  CMainFrame* frame = nullptr;
  CComView* view = OpenLiveComView(app, m_sink, "600000", &frame);
  ASSERT_NE(nullptr, view);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  const int index = g_pHqDataMgr->GetIndexByNumCode(600000, 1);
  view->ApplyMode(MakeScreenCode(kScreenIntraday, 1, 1), index);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  auto* zst = dynamic_cast<ZST_UNIT*>(view->GetUnit(0));
  ASSERT_NE(nullptr, zst);
  zst->UnitProc(kUmSetZstStyle, 1, 1);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  EXPECT_EQ(1, zst->m_nStyle);
  EXPECT_EQ(1, zst->m_WindowIndex.m_bFormulaValid);
  EXPECT_EQ(1, zst->m_WindowIndex.m_bCalculated);
  EXPECT_EQ(zst->m_nMinuteCount, zst->m_WindowIndex.m_nBarCount);
  std::memcpy(UserSettings.ZstZb[0], saved, sizeof saved);
  InstallChartUnits();
}

// The MACD cross (12, 26, 9) on the last bar, computed here.
bool MacdCrossAtLast(const std::vector<BarRecord>& bars) {
  const size_t n = bars.size();
  if (n < 2) return false;
  double es = 0, el = 0, dea = 0, dif = 0, prevDif = 0, prevDea = 0;
  for (size_t k = 0; k < n; ++k) {
    const double c = bars[k].fClose;
    es = k ? (2 * c + 11 * es) / 13 : c;
    el = k ? (2 * c + 25 * el) / 27 : c;
    prevDif = dif;
    prevDea = dea;
    dif = es - el;
    dea = k ? (2 * dif + 8 * dea) / 10 : dif;
  }
  return dif > dea && prevDif <= prevDea;
}

TEST_F(ChartUnits, AConditionSelectionOverTheDemoMarketFillsTheConditionSector) {
  std::vector<std::string> boxes;
  QelSetMessageBoxHook([&boxes](HWND, LPCSTR text, LPCSTR, UINT) {
    boxes.push_back(text ? text : "");
    return IDOK;
  });
  CMainFrame* frame = nullptr;
  ASSERT_NE(nullptr, OpenLiveComView(app, m_sink, "600000", &frame));
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  // The local day bars: the host's day bars of every security of the range, as a download
  // leaves them.
  const std::vector<CondTarget> targets = CollectCondTargets(DefaultSelectionRange());
  ASSERT_GT(targets.size(), 20u);
  std::vector<int> expected;
  for (const CondTarget& t : targets) {
    std::vector<BarRecord> bars;
    ASSERT_TRUE(m_live.DayBars(t.market, t.code, &bars)) << t.code;
    const StockInfo* stock = g_pHqDataMgr->GetStockByIndex(t.index);
    // The day file holds prices x price unit, rounded; the selection reads them back so.
    const double unit = GetPriceUnit(stock);
    std::vector<BarRecord> file = bars;
    for (size_t k = 0; k < bars.size(); ++k) {
      for (float BarRecord::*f : {&BarRecord::fOpen, &BarRecord::fHigh, &BarRecord::fLow,
                                  &BarRecord::fClose}) {
        const DWORD raw = static_cast<DWORD>(bars[k].*f * unit + 0.503);
        std::memcpy(&(file[k].*f), &raw, sizeof raw);
        bars[k].*f = static_cast<float>(raw / unit);
      }
    }
    ASSERT_TRUE(MergeDayFile(stock, file.data(), static_cast<int>(file.size()), 4));
    if (MacdCrossAtLast(bars)) expected.push_back(t.index);
  }

  frame->SendMessage(WM_COMMAND, kCmdCondSelect, 0);
  CCondSelectDlg* dlg = nullptr;
  for (int i = 0; i < 20 && !dlg; ++i) {
    QelTest::Pump();
    dlg = frame->CondSelectDialog();
  }
  ASSERT_NE(nullptr, dlg);
  auto* formulas = static_cast<CComboBox*>(dlg->GetDlgItem(1645));
  const int macd = g_pCalcInterface->GetIndexNo(1, "MACD买入");
  ASSERT_GE(macd, 0);
  // A formula handed over while the window is open is chosen at once (ASCII case ignored).
  formulas->SetCurSel(macd == 0 ? 1 : 0);
  dlg->Preselect("macd买入");
  EXPECT_EQ(macd, formulas->GetCurSel());
  formulas->SetCurSel(macd);
  dlg->OnFormulaChange();
  dlg->CheckDlgButton(1336, BST_UNCHECKED);   // the bars as the host gave them
  ASSERT_TRUE(dlg->AddCondition());
  ASSERT_EQ(1, dlg->Conditions().count);
  EXPECT_EQ(26.0f, +dlg->Conditions().item[0].afParam[1]);
  ASSERT_TRUE(dlg->Run(-1)) << (boxes.empty() ? "" : boxes.back());
  EXPECT_EQ(expected, dlg->Result());
  std::vector<int> sector(1000);
  sector.resize(static_cast<size_t>(GetCustomBlockGp(kTjgBlock, sector.data(), 1000, FALSE)));
  std::sort(sector.begin(), sector.end());
  std::vector<int> sortedExpected = expected;
  std::sort(sortedExpected.begin(), sortedExpected.end());
  EXPECT_EQ(sortedExpected, sector);
  EXPECT_EQ(0, g_bSelectionRunning);
  QelTest::Pump();
  QImage pic = QelTest::RenderWindow(dlg->GetSafeHwnd());
  pic.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../") + QString::fromUtf8("condselect-dialog.png"));
  // Close: the frame is asked to release it (167) and forgets it.
  dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
  QelTest::Pump();
  EXPECT_EQ(nullptr, frame->CondSelectDialog());
  QelSetMessageBoxHook(nullptr);
}

TEST_F(ChartUnits, TheParameterFormEditsTheEnginesValuesOfItsPeriod) {
  CMainFrame* frame = MakeShownMainFrame(app);
  ASSERT_NE(nullptr, frame);
  CDescFormDlg form;
  ASSERT_TRUE(form.CreateIn(frame, CRect(0, 0, 300, 200), nullptr));
  const int macd = g_pCalcInterface->GetIndexNo(1, "MACD买入");
  tag_INDEXINFO* info = g_pCalcInterface->GetIndexInfo(1, macd);
  const float dayShort = VandelGetParamValue(info, 0, 4);
  form.SetIndex(1, macd, 3, FALSE, FALSE, nullptr);   // the 60-minute values
  QelTest::Pump();
  for (int id : {1397, 1398, 1399}) EXPECT_TRUE(form.GetDlgItem(id)->IsWindowVisible()) << id;
  EXPECT_FALSE(form.GetDlgItem(1400)->IsWindowVisible());
  EXPECT_TRUE(form.GetDlgItem(1270)->IsWindowVisible());

  // Typing 500 where the maximum is 200 stores 200 in the 60-minute cell only.
  form.SetDlgItemText(1397, "500");
  QelTest::Pump();
  float values[16] = {};
  form.GetParamValues(values);
  EXPECT_EQ(200.0f, values[0]);
  EXPECT_EQ(200.0f, VandelGetParamValue(info, 0, 3));
  EXPECT_EQ(dayShort, VandelGetParamValue(info, 0, 4));
  CString shown;
  form.GetDlgItemText(1397, shown);
  EXPECT_STREQ("200", shown.GetString());

  // A spin up from the maximum gives the minimum.
  NMUPDOWN nm = {};
  nm.hdr.hwndFrom = form.GetDlgItem(1270)->GetSafeHwnd();
  nm.hdr.idFrom = 1270;
  nm.hdr.code = UDN_DELTAPOS;
  nm.iDelta = 1;
  form.SendMessage(WM_NOTIFY, 1270, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(2.0f, VandelGetParamValue(info, 0, 3));
  EXPECT_EQ(2.0f, form.Current()[0]);
  // 1140: the form's own copy goes back to the values it was given; the engine keeps its own.
  form.SendMessage(kMsgRestoreParams, 0, 0);
  EXPECT_NE(2.0f, form.Current()[0]);
  EXPECT_EQ(2.0f, VandelGetParamValue(info, 0, 3));
  VandelSetParamValue(info, 0, 3, info->aParam[0].fDefault);
  form.DestroyWindow();

  // A form lower than its text scrolls: the boxes move with the text, the top command returns.
  CDescFormDlg low;
  ASSERT_TRUE(low.CreateIn(frame, CRect(0, 0, 300, 40), nullptr));
  low.SetIndex(1, macd, 4, FALSE, FALSE, nullptr);
  QelTest::Pump();
  auto boxTop = [&low](int id) {
    CRect r;
    low.GetDlgItem(id)->GetWindowRect(&r);
    low.ScreenToClient(&r);
    return r.top;
  };
  const int before = boxTop(1399);
  low.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_LT(boxTop(1399), before);
  low.SendMessage(WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(before, boxTop(1399));
  low.DestroyWindow();
}

// The print preview of the K-line screen: the view's picture on the PDF printer's landscape
// page; a dark background is printed only after the user's yes.
TEST_F(ChartUnits, ThePrintPreviewOfTheKlineRendersToAPdf) {
  CMainFrame* frame = nullptr;
  CComView* view = OpenLiveComView(app, m_sink, "600000", &frame);
  ASSERT_NE(nullptr, view);
  ASSERT_EQ(kScreenKline, ScreenKindOf(view->GetScreenCode()));
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  QelTest::Pump();
  const std::string pdf = m_root + "/kline-preview.pdf";
  int mode = -1;
  bool landscape = false;
  pdfcheck::PrintIntoPdf(pdf, &mode, &landscape);
  std::vector<std::string> asked;
  QelSetMessageBoxHook([&](HWND, LPCSTR text, LPCSTR, UINT) {
    asked.push_back(text ? text : "");
    return IDOK;
  });
  view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
  QelSetMessageBoxHook(nullptr);
  QelSetPrintHook(nullptr);
  EXPECT_EQ(g_DrawToolkit.IsDarkBack() ? 1u : 0u, asked.size());
  EXPECT_EQ(kQelPrintPreview, mode);
  EXPECT_TRUE(landscape);
  const std::vector<QImage> pages = pdfcheck::Images(pdf);
  ASSERT_EQ(1u, pages.size());
  CRect client;
  view->GetClientRect(&client);
  EXPECT_NEAR(double(client.Width()) / client.Height(), double(pages[0].width()) / pages[0].height(),
              0.05);
  EXPECT_GE(pdfcheck::Colours(pages[0], 8), 8);   // bars, lines and texts, not a blank page
}

}  // namespace

// 33031 runs the engine's manager with the frame as owner; a change made there is reported; a
// running selection keeps it closed.
TEST_F(ChartUnits, TheFormulaManagerCommandRunsTheEnginesManager) {
  CMainFrame* frame = MakeShownMainFrame(app);
  ASSERT_NE(nullptr, frame);
  ASSERT_NE(nullptr, g_pCalcInterface);
  QelCtlTest::Scope scope;
  int managers = 0;
  bool openDuring = false;
  scope.AnswerDialog(CFormulaManagerDlg::IDD, [&](CWnd* m) {
    ++managers;
    openDuring = g_bFormulaDlgOpen != 0;
    QelCtlTest::Press(m, IDCANCEL);
  });
  frame->SendMessage(WM_COMMAND, kCmdFormulaManager, 0);
  EXPECT_EQ(1, managers);
  EXPECT_TRUE(openDuring);
  EXPECT_EQ(0, g_bFormulaDlgOpen);
  g_bSelectionRunning = 1;
  frame->SendMessage(WM_COMMAND, kCmdFormulaManager, 0);
  g_bSelectionRunning = 0;
  EXPECT_EQ(1, managers);
}
