// The chart units in the composite view against the project's quote host with its live demo
// market: the K-line unit of 600000 gets the host's day bars and its MACD is the engine's over
// them, the intraday unit holds the host's minute line of today; each request goes out with the
// view's requester id and its answer comes back through the frame's dispatch and the view's
// routing to the unit that asked.
#include <gtest/gtest.h>

#include <QImage>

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
#include "app/settings/periodtable.h"
#include "tests/comm/livehost.h"
#include "tests/common/golden.h"
#include "tests/intraday/zsttest.h"
#include "tests/kline/fxttest.h"
#include "app/settings/colorscheme.h"
#include "units/frameservices.h"
#include "units/viewmanager.h"
#include "toolkit/drawtoolkit.h"

namespace {

constexpr LONG kDate = 20240105;

class ChartUnits : public LiveHostTest {
 protected:
  void SetUp() override {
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
    // The chart of the demo market's fixed day against its stored picture.
    const QImage chart = pic.copy(at.x, at.y, unit.GetRect().Width(), unit.GetRect().Height());
    EXPECT_TRUE(MatchesGolden(chart, "intraday/zst_demo_600000.png"));
  }
  CFrameTestApp& app = FrameTestApp();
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
  ASSERT_NO_FATAL_FAILURE(ExpectFrameAndText(frame, *kline, "kline-unit.png"));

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
    EXPECT_EQ(minutes[i].volume, zst->m_Minutes[i].dwVolume);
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

  // F5 (command 33299) turns the intraday screen into the analysis screen, and back.
  g_ViewManager.SetActiveView(view);
  frame->SendMessage(WM_COMMAND, kCmdChartSwitch, 0);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  EXPECT_EQ(kScreenKline, ScreenKindOf(view->GetScreenCode()));
  EXPECT_NE(nullptr, dynamic_cast<FXT_UNIT*>(view->GetUnit(0)));
  frame->SendMessage(WM_COMMAND, kCmdChartSwitch, 0);
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  EXPECT_EQ(kScreenIntraday, ScreenKindOf(view->GetScreenCode()));
  EXPECT_NE(nullptr, dynamic_cast<ZST_UNIT*>(view->GetUnit(0)));
}

}  // namespace
