// The alert manager over the store: snapshots of watched securities reach the condition alerts and
// the radar, hits come back through the owner's message 2177 and are recorded, logged and sounded;
// the formula alerts run on the calculation thread against a serial replay.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "extlibs/vandel/vandel.h"
#include "formula/alerts/warnmanager.h"
#include "store2_fixture.h"

namespace {

struct Posted {
  UINT msg;
  WPARAM w;
  LPARAM l;
};
std::mutex g_postLock;
std::vector<Posted> g_posted;

BOOL Record(HWND, UINT msg, WPARAM w, LPARAM l) {
  std::lock_guard<std::mutex> lock(g_postLock);
  g_posted.push_back({msg, w, l});
  return TRUE;
}

std::vector<Posted> TakePosted() {
  std::lock_guard<std::mutex> lock(g_postLock);
  std::vector<Posted> out;
  out.swap(g_posted);
  return out;
}

HWND FakeOwner() { return reinterpret_cast<HWND>(0x10); }

class WarnManagerTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    LoadStore({Stock("000001", "平安银行", 0, 10), Stock("000002", "万科A", 0, 20)},
              {Stock("600000", "浦发银行", 1, 10)});
    SetWarnDefaults(g_Warn, false);
    g_Warn.radarHits.clear();
    g_Warn.condHits.clear();
    UserSettings.WarnSwitch = 0;
    UserSettings.TjWarnSwitch = 1;
    TakePosted();
    m_mgr = std::make_unique<CWarnManager>();
    m_mgr->m_post = &Record;
    m_mgr->m_tickMs = [this] { return m_now; };
    m_mgr->m_beep = [] {};
  }
  void TearDown() override {
    m_mgr.reset();
    SetWarnDefaults(g_Warn, false);
    g_Warn.condHits.clear();
    g_Warn.radarHits.clear();
    UserSettings.WarnSwitch = UserSettings.TjWarnSwitch = 0;
    Store2Test::TearDown();
  }
  int Index(short market, const char* code) {
    return g_pHqDataMgr->GetIndexByMarketCode(code, market);
  }
  StockInfo* Sec(short market, const char* code) {
    return g_pHqDataMgr->GetStockByIndex(Index(market, code));
  }
  // A snapshot with the book one tick around the last price (ask1 0: sealed at the limit).
  void Quote(short market, const char* code, float prev, float last, DWORD stamp,
             float ask1 = -1) {
    StockInfo* s = Sec(market, code);
    CurrQuote q{};
    q.dwStamp = stamp;
    q.fPrevClose = prev;
    q.fOpen = prev;
    q.fHigh = std::max(prev, last);
    q.fLow = std::min(prev, last);
    q.fNow = last;
    q.dwVolume = 1000 + stamp;
    q.lNowVol = 1;
    q.fBuyPrice[0] = last - 0.01f;
    q.fSellPrice[0] = ask1 < 0 ? last + 0.01f : ask1;
    q.dwBuyVol[0] = q.dwSellVol[0] = 10;
    g_pHqDataMgr->SetCurrQuote(s->nMarket, s->nRow, &q, nullptr);
  }
  static WarnCondItem Item(const char* code, short market, float up, float down) {
    WarnCondItem c;
    std::memset(&c, 0, sizeof c);
    std::strcpy(c.Code, code);
    c.nMarket = market;
    c.fUpPrice = up;
    c.fDownPrice = down;
    return c;
  }
  // The posted 2177 messages handed to the hit handler, as the frame does.
  std::vector<Posted> DeliverHits() {
    std::vector<Posted> hits;
    for (const Posted& p : TakePosted())
      if (p.msg == kMsgCondHit) {
        hits.push_back(p);
        m_mgr->OnCondHit((int)p.w, (int)p.l);
      }
    return hits;
  }

  std::unique_ptr<CWarnManager> m_mgr;
  uint64_t m_now = 100000;
};

TEST_F(WarnManagerTest, PriceAlertFiresOnceWhenThePriceCrossesIt) {
  g_Warn.cond = {Item("600000", 1, 10.5f, 9.5f)};
  std::string log = m_root + "warn.log";
  g_Warn.settings.bLog = 1;
  std::strcpy(g_Warn.settings.LogPath, log.c_str());
  m_mgr->StartWarnThread(FakeOwner(), nullptr);
  const StockInfo* s = Sec(1, "600000");

  Quote(1, "600000", 10, 10.4f, 1);
  m_mgr->OnCondQuote(s);
  EXPECT_TRUE(DeliverHits().empty());
  Quote(1, "600000", 10, 10.5f, 2);   // at the break price
  m_mgr->OnCondQuote(s);
  std::vector<Posted> hits = DeliverHits();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ((int)hits[0].w, Index(1, "600000"));
  EXPECT_EQ(hits[0].l, 13);
  Quote(1, "600000", 10, 10.6f, 3);   // still above: no second hit with the repeat switch off
  m_mgr->OnCondQuote(s);
  DeliverHits();
  ASSERT_EQ(g_Warn.condHits.size(), 1u);
  EXPECT_EQ(g_Warn.condHits[0].nKind, 13);
  EXPECT_FLOAT_EQ(g_Warn.condHits[0].fPrice, 10.5f);
  std::string text = ReadBytes(log);
  EXPECT_NE(text.find("600000\t"), std::string::npos);
  EXPECT_NE(text.find("\t10.50\t 5.00%\t"), std::string::npos);
  // Name and kind in the one display code.
  EXPECT_NE(text.find(Trad("浦发银行") + "\t"), std::string::npos);
  EXPECT_NE(text.find("\t" + Trad("价位上破") + "\t\r\n"), std::string::npos);
  EXPECT_EQ(text.find("\r\n"), text.size() - 2);   // one line

  // Switched off, or a snapshot without a previous close: nothing is evaluated.
  m_mgr->SetCondSwitch(false);
  Quote(1, "600000", 10, 9.0f, 4);
  m_mgr->OnCondQuote(s);
  m_mgr->SetCondSwitch(true);
  Quote(1, "600000", 0, 9.0f, 5);
  m_mgr->OnCondQuote(s);
  EXPECT_TRUE(TakePosted().empty());
}

TEST_F(WarnManagerTest, HitsWithinOneSecondSoundOnce) {
  int sounds = 0;
  m_mgr->m_beep = [&] { ++sounds; };
  m_mgr->StartWarnThread(FakeOwner(), nullptr);
  int a = Index(0, "000001"), b = Index(0, "000002"), c = Index(1, "600000");
  Quote(0, "000001", 10, 11, 1);
  Quote(0, "000002", 20, 22, 1);
  Quote(1, "600000", 10, 11, 1);
  m_mgr->OnCondHit(a, 42);
  m_now += 400;
  m_mgr->OnCondHit(b, 42);
  m_now += 400;
  m_mgr->OnCondHit(c, 42);
  EXPECT_EQ(g_Warn.condHits.size(), 3u);
  EXPECT_EQ(sounds, 1);
  m_now += 1001;
  m_mgr->OnCondHit(a, 43);
  EXPECT_EQ(sounds, 2);
  m_mgr->OnCondHit(-1, 43);   // no such security
  EXPECT_EQ(g_Warn.condHits.size(), 4u);
}

// Sound 2 plays the settings' wave file (the condition sound once a second, as the beep); an empty
// path plays nothing.
TEST_F(WarnManagerTest, WaveSoundsPlayTheSettingsFiles) {
  std::vector<std::string> played;
  m_mgr->m_wave = [&](const char* path) { played.emplace_back(path); };
  m_mgr->m_beep = [] { ADD_FAILURE() << "a beep where the wave file was set"; };
  g_Warn.settings.nCondSound = 2;
  std::strcpy(g_Warn.settings.CondWave, "C:\\sounds\\hit.wav");
  m_mgr->StartWarnThread(FakeOwner(), nullptr);
  const int a = Index(0, "000001");
  Quote(0, "000001", 10, 11, 1);
  m_mgr->OnCondHit(a, 42);
  m_now += 400;
  m_mgr->OnCondHit(a, 43);
  EXPECT_EQ((std::vector<std::string>{"C:\\sounds\\hit.wav"}), played);
  m_now += 1001;
  g_Warn.settings.CondWave[0] = 0;
  m_mgr->OnCondHit(a, 44);
  EXPECT_EQ(1u, played.size());
  // A radar hit with sound 2: the radar's file.
  UserSettings.WarnSwitch = 1;
  UserSettings.TjWarnSwitch = 0;
  g_Warn.settings.nRadarDomain = 0;
  g_Warn.settings.nUpLimitSealed = 1;
  g_Warn.settings.nRadarSound = 2;
  std::memset(g_Warn.settings.RadarWave, 'r', sizeof g_Warn.settings.RadarWave);   // full field
  StockInfo* s = Sec(0, "000001");
  Quote(0, "000001", 10, 11, 5, 0);
  m_mgr->OnRadarQuote(s);
  ASSERT_EQ(2u, played.size());
  EXPECT_EQ(std::string(sizeof g_Warn.settings.RadarWave, 'r'), played[1]);
}

TEST_F(WarnManagerTest, WithoutTheMailModuleOneMessageARun) {
  g_Warn.settings.bMail = 1;
  m_mgr->StartWarnThread(FakeOwner(), nullptr);
  Quote(0, "000001", 10, 11, 1);
  Quote(0, "000002", 0, 22, 1);   // no previous close: no e-mail
  m_boxes.clear();
  m_mgr->OnCondHit(Index(0, "000002"), 42);
  EXPECT_TRUE(m_boxes.empty());
  m_mgr->OnCondHit(Index(0, "000001"), 42);
  m_mgr->OnCondHit(Index(0, "000001"), 43);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], Trad("预警通知邮件发送失败,请检查邮件设置"));
  EXPECT_EQ(g_Warn.condHits.size(), 3u);   // the alerts go on
}

TEST_F(WarnManagerTest, ArbitragePairFiresOnItsUpwardCrossingOnly) {
  WarnPairItem p;
  std::memset(&p, 0, sizeof p);
  p.nMarket1 = 0;
  std::strcpy(p.Code1, "000002");
  p.nMarket2 = 0;
  std::strcpy(p.Code2, "000001");
  p.nOperation = 0;        // minus
  p.fThreshold = 10.5f;
  g_Warn.pairs = {p};
  m_mgr->StartWarnThread(FakeOwner(), nullptr);
  Quote(0, "000001", 10, 10, 1);
  Quote(0, "000002", 20, 21, 1);   // 21 - 10 = 11 above 10.5 from a previous value of 0: fires
  m_mgr->OnCondQuote(Sec(0, "000002"));
  std::vector<Posted> hits = DeliverHits();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ((int)hits[0].w, Index(0, "000002"));
  EXPECT_EQ(hits[0].l, 36);
  Quote(0, "000002", 20, 21.5f, 2);   // stays above: silent
  m_mgr->OnCondQuote(Sec(0, "000002"));
  EXPECT_TRUE(DeliverHits().empty());
  EXPECT_FLOAT_EQ(g_Warn.pairs[0].fLastValue, 11.5f);
}

TEST_F(WarnManagerTest, RadarReportsASealedLimitOnceAndKeepsTheStateInTheRecord) {
  UserSettings.WarnSwitch = 1;
  UserSettings.TjWarnSwitch = 0;
  g_Warn.settings.nRadarDomain = 0;   // A-shares
  g_Warn.settings.nUpLimitSealed = 1;
  g_Warn.settings.nUpLimitOpened = 1;
  int beeps = 0;
  m_mgr->m_beep = [&] { ++beeps; };
  m_mgr->StartWarnThread(FakeOwner(), nullptr);
  StockInfo* s = Sec(0, "000001");
  Quote(0, "000001", 10, 11, 5, 0);   // ask1 0, last +10 %: sealed up
  m_mgr->OnRadarQuote(s);
  ASSERT_FALSE(g_Warn.radarHits.empty());
  EXPECT_EQ(g_Warn.radarHits.back().nKind, 17);
  EXPECT_EQ(s->nUnitWork2, 1);
  EXPECT_EQ(beeps, 1);
  size_t n = g_Warn.radarHits.size();
  Quote(0, "000001", 10, 11, 6, 0);   // still sealed: nothing new
  m_mgr->OnRadarQuote(s);
  EXPECT_EQ(g_Warn.radarHits.size(), n);
  Quote(0, "000001", 10, 10.9f, 7);   // the book opens
  m_mgr->OnRadarQuote(s);
  EXPECT_EQ(g_Warn.radarHits.back().nKind, 19);
  EXPECT_EQ(s->nUnitWork2, 0);
  // Radar switched off and no radar unit: the hook does nothing.
  UserSettings.WarnSwitch = 0;
  n = g_Warn.radarHits.size();
  Quote(0, "000001", 10, 11, 8, 0);
  m_mgr->OnRadarQuote(s);
  EXPECT_EQ(g_Warn.radarHits.size(), n);
}

TEST_F(WarnManagerTest, MonitoredSetAndReadiness) {
  g_Warn.cond = {Item("000002", 0, 25, 0)};
  m_mgr->StartWarnThread(FakeOwner(), nullptr);
  m_mgr->BuildWarnGPList();
  EXPECT_EQ(m_mgr->GetMonitorSet().indices, std::vector<int>{Index(0, "000002")});
  EXPECT_EQ(m_mgr->GetMonitorSet().radarCount, 0);

  // Enabled alert formulas without any condition item: the hint.
  g_Warn.cond.clear();
  g_Warn.formulas[3].nFormula = 7;
  g_Warn.formulas[3].bEnabled = 1;
  m_boxes.clear();
  m_mgr->CheckCondWarnReady();
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].find(Trad("没有设置预警品种")), std::string::npos);
  g_Warn.formulas[3].bEnabled = 0;
  m_boxes.clear();
  m_mgr->CheckCondWarnReady();
  EXPECT_TRUE(m_boxes.empty());
}

// ---- The formula alerts on the calculation thread.

std::map<std::string, int> g_barReads;
std::mutex g_barLock;

// 30 day bars closing at 10 for every security.
int Bars(char* code, short, short, void* buf, short count, tag_NTime, tag_NTime, BYTE,
         DWORD_PTR) {
  {
    std::lock_guard<std::mutex> lock(g_barLock);
    if (buf) ++g_barReads[code];
  }
  if (!buf || count == -1) return 30;
  auto* bars = static_cast<CalcBarRecord*>(buf);
  int n = std::min<int>(count, 30);
  for (int i = 0; i < n; ++i) {
    std::memset(&bars[i], 0, sizeof bars[i]);
    bars[i].time = tag_NTime{2024, 3, (BYTE)(1 + i % 28), 0, 0, 0};
    bars[i].fOpen = bars[i].fHigh = bars[i].fLow = bars[i].fClose = 10;
    bars[i].fVolume = 100;
  }
  return n;
}

class FormulaAlertTest : public WarnManagerTest {
 protected:
  void SetUp() override {
    WarnManagerTest::SetUp();
    m_fml = m_root + "vandel/";
    std::filesystem::create_directories(m_fml);
    WriteBytes(m_fml + "system.fml",
               "#FORMULA UPX\n#KIND 1\nXG:CLOSE>9;\n#END\n#FORMULA DOWNX\n#KIND 1\nXG:CLOSE<9;\n#END\n");
    ASSERT_TRUE(m_engine.Init(m_root.c_str(), "", "", ""));
    m_engine.RegisterCallBackFunc(&Bars, nullptr, nullptr);
    g_barReads.clear();
  }
  void Use(int r, const char* name) {
    std::strcpy(g_Warn.formulas[r].Name, name);
    g_Warn.formulas[r].nFormula = 0;
    g_Warn.formulas[r].bEnabled = 1;
    g_Warn.formulas[r].nPeriod = 4;
  }
  // Until the stack is empty; the stop then waits for the evaluation in progress.
  void Drain() {
    while (m_mgr->CalcCount() > 0) std::this_thread::yield();
    m_mgr->StopWarnThread();
  }
  std::vector<Posted> m_formulaHits;
  std::string m_fml;
  CMainCalcInterface m_engine;
};

TEST_F(FormulaAlertTest, TrueFormulaReportsItsKindAndAMissingOneFreesItsRecord) {
  Use(0, "UPX");
  Use(1, "DOWNX");
  Use(2, "GONE");
  g_Warn.cond = {Item("600000", 1, 0, 0)};
  m_mgr->StartWarnThread(FakeOwner(), &m_engine);
  Quote(1, "600000", 10, 10.2f, 1);
  m_mgr->OnCondQuote(Sec(1, "600000"));
  Drain();
  std::vector<Posted> hits = DeliverHits();
  int up = m_engine.GetIndexNo(1, "UPX");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].l, up + kFormulaWarnKindBase);
  EXPECT_EQ(g_Warn.formulas[2].nFormula, -1);   // freed
  EXPECT_EQ(+g_Warn.formulas[2].nPeriod, 4);
  EXPECT_EQ(g_barReads["600000"], 1);           // one read for the records of one period
}

// 10,000 snapshot refreshes from the UI side while the thread evaluates: every security's latest
// snapshot is evaluated, none twice for one snapshot, and the UI-side hits equal a serial replay.
TEST_F(FormulaAlertTest, ConcurrentRefreshesAgainstASerialReplay) {
  Use(0, "UPX");
  g_Warn.cond = {Item("000001", 0, 10.5f, 9.5f), Item("000002", 0, 21, 19),
                 Item("600000", 1, 10.5f, 9.5f)};
  const char* codes[3][2] = {{"000001", "0"}, {"000002", "0"}, {"600000", "1"}};
  // Each security walks 9.9 % either side of its previous close, crossing both break prices.
  auto price = [](int i, int k) {
    return (k == 1 ? 20.0f : 10.0f) * (1 + ((i / 3 * 5 + k) % 21 - 10) * 0.0099f);
  };
  auto run = [&](CWarnManager& m, std::vector<Posted>* uiHits) {
    for (int i = 0; i < 10000; ++i) {
      int k = i % 3;
      short market = (short)(codes[k][1][0] - '0');
      Quote(market, codes[k][0], k == 1 ? 20 : 10, price(i, k), (DWORD)(i + 1));
      m.OnCondQuote(Sec(market, codes[k][0]));
      for (const Posted& p : TakePosted())
        if (p.l < kFormulaWarnKindBase) {
          uiHits->push_back(p);
          m.OnCondHit((int)p.w, (int)p.l);
        } else {
          std::lock_guard<std::mutex> lock(g_barLock);
          m_formulaHits.push_back(p);
        }
    }
  };
  g_Warn.settings.bRepeatBreak = 1;   // each new crossing alerts again
  std::vector<Posted> serial, threaded;
  std::vector<WarnHit> serialList;
  {
    CWarnManager replay;
    replay.m_post = &Record;
    replay.m_beep = [] {};
    replay.StartWarnThread(FakeOwner(), nullptr);   // no engine: the UI side alone
    run(replay, &serial);
    serialList = g_Warn.condHits;
  }
  g_Warn.condHits.clear();
  m_formulaHits.clear();
  m_mgr->StartWarnThread(FakeOwner(), &m_engine);
  run(*m_mgr, &threaded);
  Drain();
  for (const Posted& p : TakePosted())
    if (p.l >= kFormulaWarnKindBase) m_formulaHits.push_back(p);

  ASSERT_EQ(threaded.size(), serial.size());
  for (size_t i = 0; i < serial.size(); ++i) {
    EXPECT_EQ(threaded[i].w, serial[i].w);
    EXPECT_EQ(threaded[i].l, serial[i].l);
  }
  ASSERT_EQ(g_Warn.condHits.size(), serialList.size());
  EXPECT_GT(serialList.size(), 10u);
  for (size_t i = 0; i < serialList.size(); ++i) {
    EXPECT_EQ(g_Warn.condHits[i].nSecurity, serialList[i].nSecurity);
    EXPECT_EQ(g_Warn.condHits[i].nKind, serialList[i].nKind);
  }
  std::map<WPARAM, int> perSecurity;
  for (const Posted& p : m_formulaHits) ++perSecurity[p.w];
  EXPECT_EQ(perSecurity.size(), 3u);   // none lost
  for (auto& [index, n] : perSecurity) {
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 3334);                // at most once per snapshot of the security
  }
}

}  // namespace
