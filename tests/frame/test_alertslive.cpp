// The alerts end to end against the project's quote host with its live demo market: the frame's
// timer 8 polls the monitored set, the answers pass through the frame's dispatch into the store and
// the alert manager, and hits come back through message 2177. The market's clock is stepped by
// the test, three seconds a round, so that prices move the same way on every run.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "app/settings/usersettings.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "frametestapp.h"
#include "login/logodlgclassic.h"
#include "tests/comm/livehost.h"

namespace {

class AlertsLive : public LiveHostTest {
 protected:
  void SetUp() override {
    StartLiveHost("frame_alerts", Date(), 100000);
    m_live.SetClock([this](LONG* d, LONG* t) {
      *d = Date();
      *t = m_time.load();
    });
    UserSettings.WarnSwitch = UserSettings.TjWarnSwitch = 0;
    ASSERT_NE(nullptr, OpenLiveComView(app, m_sink, "600000", &m_frame));
    ASSERT_TRUE(WaitConnectionIdle(*m_conn));
    SetWarnDefaults(g_Warn, false);
    g_Warn.condHits.clear();
    g_Warn.radarHits.clear();
  }
  void TearDown() override {
    CloseMainFrame(app);
    UserSettings.WarnSwitch = UserSettings.TjWarnSwitch = 0;
    SetWarnDefaults(g_Warn, false);
    StopLiveHost();
  }
  // One tick of timer 8, its answers delivered and the hits they posted handled.
  void Tick() {
    m_frame->OnAlertSetTick(TRUE);
    ASSERT_TRUE(WaitConnectionIdle(*m_conn));
    QelTest::Pump();
  }
  void NextRound() {
    LONG t = m_time.load();
    t += 3;
    if (t % 100 >= 60) t += 40;
    if (t / 100 % 100 >= 60) t += 4000;
    m_time = t;
  }
  CurrQuote QuoteOf(int index) {
    CurrQuote q{};
    g_pHqDataMgr->GetCurrQuote(g_pHqDataMgr->GetStockByIndex(index), &q, nullptr, nullptr);
    return q;
  }
  // Shares of both markets, at most n.
  std::vector<int> Shares(int n) {
    std::vector<int> out;
    for (int i = 0; i < g_pHqDataMgr->GetStockCount(10) && (int)out.size() < n; ++i) {
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(i);
      short c = s ? GetStockClass(s) : -1;
      if (c == 0 || c == 11) out.push_back(i);
    }
    return out;
  }
  // A condition alert on each security, its up price out of reach.
  void WatchWithCondAlerts(const std::vector<int>& watched) {
    for (int index : watched) {
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
      WarnCondItem c;
      std::memset(&c, 0, sizeof c);
      std::memcpy(c.Code, s->Code, 6);
      c.nMarket = s->nMarket;
      c.fUpPrice = 99999;
      g_Warn.cond.push_back(c);
    }
  }
  virtual LONG Date() const { return 20240105; }
  CFrameTestApp& app = FrameTestApp();
  CMainFrame* m_frame = nullptr;
  std::atomic<LONG> m_time{100000};
};

TEST_F(AlertsLive, PriceAlertFiresWithinOneRefreshOfTheCrossing) {
  std::vector<int> watched = Shares(20);
  ASSERT_GE(watched.size(), 10u);
  WatchWithCondAlerts(watched);   // each placed once the prices are known
  UserSettings.TjWarnSwitch = 1;
  m_frame->Warn().SetCondSwitch(true);
  m_frame->RestartAlertPolling();
  Tick();
  ASSERT_EQ(m_frame->Warn().GetMonitorSet().indices.size(), watched.size());
  // Each alert a tick above the price the host now shows.
  for (size_t k = 0; k < watched.size(); ++k) {
    CurrQuote q = QuoteOf(watched[k]);
    ASSERT_GT(q.fNow, 0.0f);
    g_Warn.cond[k].fUpPrice = q.fNow + 0.01f;
  }
  std::set<int> fired;
  for (int round = 0; round < 200 && fired.size() < 3; ++round) {
    NextRound();
    Tick();
    for (size_t k = 0; k < watched.size(); ++k) {
      int index = watched[k];
      bool crossed = QuoteOf(index).fNow >= g_Warn.cond[k].fUpPrice;
      bool hit = HasCondHit(g_Warn, index, 13);
      if (crossed) EXPECT_TRUE(hit) << "no alert in the refresh that crossed, security " << index;
      if (hit && !fired.count(index)) {
        fired.insert(index);
        // The hit was taken from the snapshot that crossed.
        for (const WarnHit& h : g_Warn.condHits)
          if (h.nSecurity == index && h.nKind == 13) EXPECT_GE(+h.fPrice, +g_Warn.cond[k].fUpPrice);
      }
    }
  }
  EXPECT_GE(fired.size(), 3u);
  // Each fired once: the repeat switch is off.
  EXPECT_EQ(g_Warn.condHits.size(), fired.size());
}

// While a login window is open the timer leaves the alerts alone; the next tick after it closed
// builds the monitored set and polls it.
TEST_F(AlertsLive, NoPollWhileALoginWindowIsOpen) {
  std::vector<int> watched = Shares(5);
  ASSERT_FALSE(watched.empty());
  WatchWithCondAlerts(watched);
  UserSettings.TjWarnSwitch = 1;
  m_frame->Warn().SetCondSwitch(true);
  m_frame->RestartAlertPolling();
  {
    CLogoDlgClassic login(m_frame, 0);
    g_pCurLoginWnd = &login;
    Tick();
    EXPECT_TRUE(m_frame->Warn().GetMonitorSet().indices.empty());
    g_pCurLoginWnd = nullptr;
  }
  Tick();
  EXPECT_EQ(m_frame->Warn().GetMonitorSet().indices.size(), watched.size());
}

// A day whose afternoon holds three limit-ups in the demo market of the fixture's seed.
class RadarLive : public AlertsLive {
 protected:
  LONG Date() const override { return 20240103; }
};

TEST_F(RadarLive, RadarListsTheLimitUps) {
  std::memset(&g_Warn.settings, 0, sizeof g_Warn.settings);
  g_Warn.settings.nRadarDomain = 0;   // A-shares
  g_Warn.settings.nUpLimitSealed = 1;
  UserSettings.WarnSwitch = 1;
  m_time = 140000;
  m_frame->RestartAlertPolling();
  Tick();
  const MonitorSet& set = m_frame->Warn().GetMonitorSet();
  ASSERT_GT(set.radarCount, 0);
  for (size_t i = 80; i < set.indices.size(); i += 80) Tick();   // one whole pass
  std::set<int> sealed, listed;
  for (int index : set.indices) {
    CurrQuote q = QuoteOf(index);
    if (q.fSellPrice[0] < 0.0001f && q.fBuyPrice[0] > 0.0001f && q.fNow > q.fPrevClose * 1.04f)
      sealed.insert(index);
  }
  for (const WarnHit& h : g_Warn.radarHits)
    if (h.nKind == 17) listed.insert(h.nSecurity);
  ASSERT_FALSE(sealed.empty()) << "the demo market holds no limit-up at this time";
  EXPECT_EQ(listed, sealed);
}

}  // namespace
