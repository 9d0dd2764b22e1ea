// The options analysis end to end against the project's quote host: logged in to the quote host
// and to its extended port, the option contracts of the demo market loaded from the extended
// host's tables and option lists, the chains of 510050 and of the 300 index built by month and
// strike, and every contract's value figures, greeks and status texts computed from the quotes;
// the option lists brought by the post-login synchronisation from the quote host's package; the
// trading statistics of the demo month.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "comm/basefilerefresh.h"
#include "comm/dsconnect.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/wire/wireext.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "records/quoterecs.h"
#include "datastore/classify/relatedstocks.h"
#include "comm/sync/postlogin.h"
#include "extlibs/umbrel/umbrel.h"
#include "options/contracts/customvol.h"
#include "options/contracts/optionchain.h"
#include "options/contracts/optionsetup.h"
#include "options/contracts/optionstatus.h"
#include "options/contracts/optionterms.h"
#include "options/contracts/optionvalue.h"
#include "options/dialogs/qqbdlsetdlg.h"
#include "options/dialogs/qqtradestat.h"
#include "options/dialogs/qqtradestatdlg.h"
#include "quotehost/extdemooptions.h"
#include "quotehost/extmarket.h"
#include "quotehost/marketfolder.h"
#include "tests/comm/livehost.h"
#include "tests/common/resourcelib.h"
#include "tests/options/bdlrecord.h"
#include "tests/platform_wnd/testapp.h"
#include "tests/common/pictures.h"
#include "options/strategy/qqclrecord.h"
#include "options/columns/tgridcols.h"
#include "options/tquote/tgridunit.h"
#include "options/tquote/tgridview.h"
#include "options/trading/qqmulwtunit.h"
#include "options/trading/qqorderboxdlg.h"
#include "toolkit/dropdownbox.h"
#include "units/unitmsg.h"
#include "platform/wnd/wndtest.h"
#include <QCoreApplication>
#include <QImage>
#include <QMetaObject>
#include <atomic>
#include <memory>

namespace fs = std::filesystem;

namespace {

constexpr LONG kDate = 20261214;   // a Monday, two weeks before the demo market's day
constexpr LONG kTime = 103000;
constexpr WORD kKindOptionQuotes = 41;

double N(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
// Black-Scholes of the textbook (stocks, funds and indices).
double Bs(bool put, double S, double K, double T, double r, double v) {
  double d1 = (std::log(S / K) + (r + 0.5 * v * v) * T) / (v * std::sqrt(T));
  double d2 = d1 - v * std::sqrt(T);
  return put ? K * std::exp(-r * T) * N(-d2) - S * N(-d1) : S * N(d1) - K * std::exp(-r * T) * N(d2);
}

class OptionsLiveTest : public LiveHostTest {
 protected:
  static void SetUpTestSuite() { EnsureQApp(); }
  void SetUp() override {
    ASSERT_TRUE(UseTestResourceLibrary()) << QelLastModuleError();
    g_HasDS = 1;
    g_HasQQMarket = 1;
    g_fDsHostVersion = 0;
    g_bHostOnline[kExtHost] = FALSE;
    ResetDsServerInfoCheck();
    UserSettings.NORISK_RATE = 0.03f;
    UserSettings.CalcGreeksType = 0;
    g_pExtraDataLists = new CExtraDataLists;
    // Installed as the main frame's start-up does.
    InstallOptionsAnalysis();
    ASSERT_NO_FATAL_FAILURE(StartLiveHost("optlive", kDate, kTime));
    ServerDate = kDate;

    // The extended port: the demo's extended markets, open logins.
    std::string error;
    ASSERT_TRUE(m_ext.Build(m_root + "/ext", 5, kDemoToday, &error)) << error;
    m_mode.market = &m_ext;
    m_extConfig.openLogins = true;
    m_extConfig.ext = &m_mode;
    m_extConfig.clock = [](LONG* d, LONG* t) {
      *d = kDate;
      *t = kTime;
    };
    m_extHost = std::make_unique<CQuoteHost>(m_extConfig);
    ASSERT_TRUE(m_extHost->Start("127.0.0.1", 0, &error)) << error;
    m_extConn = std::make_unique<CHostConnect>(TRUE, &m_extSink);
    m_extSink.connects[kExtHost] = m_extConn.get();
    g_pHostConnect[kExtHost] = m_extConn.get();
    m_extSink.onAnswer = [this](int conn, const wire::AnswerHead&) {
      if (conn == kExtHost && m_onExt) m_onExt();
    };
    ASSERT_EQ(kConnectOk, ConnectAndStart(m_extConn.get(), &m_extSink, m_extHost->Port()));
    ASSERT_TRUE(ConnectHostKind(kExtHost, kConnectOk));
  }
  void TearDown() override {
    EXPECT_TRUE(WaitBaseFileRefresh(kMustComeMs));
    m_extSink.onAnswer = nullptr;
    m_extConn.reset();
    g_pHostConnect[kExtHost] = nullptr;
    g_bHostOnline[kExtHost] = FALSE;
    if (m_extHost) m_extHost->Stop();
    StopLiveHost();
    delete g_pExtraDataLists;
    g_pExtraDataLists = nullptr;
    g_pfnOptionProductsBuilt = nullptr;
    g_HasQQMarket = 0;
    g_HasDS = 0;
    ServerDate = 0;
  }

  // One request on the extended connection, its answer decoded on delivery.
  void ExtExchange(const std::function<BOOL()>& req, std::function<void()> decode) {
    m_onExt = std::move(decode);
    size_t before = m_extSink.AnswerCount();
    g_CurRequest.requesterId = 0x0401;
    g_CurRequest.answerKind = kKindOptionQuotes;
    ASSERT_TRUE(req());
    ASSERT_TRUE(m_extSink.WaitAnswers(before + 1, kMustComeMs));
    m_onExt = nullptr;
    ASSERT_FALSE(m_extSink.Answer(before).head.IsError());
  }
  // The connect steps: the extended login, the tables, the load of the extended securities.
  void ConnectExtended() {
    CDsConnector c;
    m_onExt = [&c] { c.OnAnswer(); };
    ASSERT_TRUE(c.Begin());
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMustComeMs);
    while (c.GetState() != CDsConnector::kDone && c.GetState() != CDsConnector::kFailed &&
           std::chrono::steady_clock::now() < until)
      m_extSink.WaitAnswers(m_extSink.AnswerCount() + 1, 100);
    m_onExt = nullptr;
    ASSERT_EQ(CDsConnector::kDone, c.GetState()) << c.GetText();
  }
  // A file the extended host hands out, into hq_cache\ (the option lists fit one chunk).
  void FetchFile(const char* name) {
    LONG len = 0;
    ASSERT_NO_FATAL_FAILURE(ExtExchange([&] { return g_pHqProtocol->ReqDsFileInfo(name); }, [&] {
      BYTE flag = 0;
      char md5[33] = {};
      len = g_pHqProtocol->GetDsFileInfoAns(&flag, md5);
    }));
    ASSERT_GT(len, 0) << name;
    ASSERT_LT(len, 30000) << name;
    std::vector<BYTE> data(30000);
    int got = -1;
    ASSERT_NO_FATAL_FAILURE(ExtExchange([&] { return g_pHqProtocol->ReqDsFileChunk(name, 0); },
                                        [&] { got = g_pHqProtocol->GetDsFileChunkAns(data.data()); }));
    ASSERT_EQ(len, got);
    FILE* f = std::fopen((m_root + "/K0002/hq_cache/" + name).c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(data.data(), 1, (size_t)got, f);
    std::fclose(f);
  }
  // Snapshots of the extended securities (80 a request) and of 510050 from the quote host.
  void FetchQuotes(const std::vector<int>& indices) {
    for (size_t at = 0; at < indices.size(); at += 80) {
      std::vector<BYTE> keys;
      for (size_t i = at; i < indices.size() && i < at + 80; ++i) {
        const StockInfo* s = g_pHqDataMgr->GetStockByIndex(indices[i]);
        BYTE key[wire::kKeySize10] = {};
        key[0] = s->nMarket;
        std::memcpy(key + 1, s->Code, strnlen(s->Code, 8));
        keys.insert(keys.end(), key, key + sizeof key);
      }
      int n = 0;
      const int count = (int)(keys.size() / wire::kKeySize10);
      ASSERT_NO_FATAL_FAILURE(ExtExchange([&] { return g_pHqProtocol->ReqDsQuotes(keys.data(), count); },
                                          [&] { n = g_pHqProtocol->GetDsQuotesAns(nullptr, 80); }));
      ASSERT_EQ(count, n);
    }
    BYTE etf[7] = {1, '5', '1', '0', '0', '5', '0'};
    int n = 0;
    m_decode = [&](const wire::AnswerHead&) { n = g_pHqProtocol->GetQuotesAns(nullptr, 80); };
    size_t before = m_sink.AnswerCount();
    g_CurRequest.requesterId = 0x0401;
    g_CurRequest.answerKind = kKindOptionQuotes;
    ASSERT_TRUE(g_pHqProtocol->ReqQuotes(etf, 1));
    ASSERT_TRUE(m_sink.WaitAnswers(before + 1, kMustComeMs));
    m_decode = nullptr;
    ASSERT_EQ(1, n);
  }

  // The post-login synchronisation on the quote connection as the login window runs it: start()
  // and then every answer to the runner until it gives a result; -100 when none came in time.
  int Drive(CPostLoginSync& sync, const std::function<int()>& start) {
    std::mutex lock;
    std::condition_variable cv;
    int result = CPostLoginSync::kSyncPending;
    std::unique_lock<std::mutex> lk(lock);
    m_decode = [&](const wire::AnswerHead& h) {
      std::lock_guard<std::mutex> g(lock);
      if (result != CPostLoginSync::kSyncPending) return;
      result = sync.OnAnswer(h);
      if (result != CPostLoginSync::kSyncPending) cv.notify_all();
    };
    result = start();
    bool done = cv.wait_for(lk, std::chrono::milliseconds(kMustComeMs),
                            [&] { return result != CPostLoginSync::kSyncPending; });
    m_decode = nullptr;
    return done ? result : -100;
  }

  CExtMarket m_ext;
  ExtHostMode m_mode;
  QuoteHostConfig m_extConfig;
  std::unique_ptr<CQuoteHost> m_extHost;
  TestSink m_extSink;
  std::unique_ptr<CHostConnect> m_extConn;
  std::function<void()> m_onExt;
};

}  // namespace

TEST_F(OptionsLiveTest, ChainsLoadAfterLoginAndEveryContractIsValued) {
  ASSERT_NO_FATAL_FAILURE(ConnectExtended());
  // The option lists the extended host hands out (in the program they come with the start-up
  // synchronisation), the user's volatilities, then the extended markets loaded as on the next
  // connection: the contracts' terms, the product table, the option settings.
  ASSERT_NO_FATAL_FAILURE(FetchFile("ggqqcode.txt"));
  ASSERT_NO_FATAL_FAILURE(FetchFile("code2name_qq.ini"));
  fs::create_directories(m_root + "/K0002/qqdata");
  QQBdlSetRecord vols[] = {BdlRecord(1, "510050", {{202701, 25}, {202702, 25}}),
                           BdlRecord(47, "IF300", {{202701, 20}, {202703, 20}})};
  FILE* f = std::fopen((m_root + "/K0002/qqdata/QQBdlSet.dat").c_str(), "wb");
  ASSERT_NE(nullptr, f);
  std::fwrite(vols, sizeof vols[0], 2, f);
  std::fclose(f);
  g_pHqDataMgr->LoadExtMarkets(FALSE);
  ASSERT_TRUE(g_bOptionMode);
  ASSERT_EQ(2u, g_QQBdlSet.size());

  // Two products: 510050 and the index options IO, two months each; 510050 first, as the T-quote
  // board opens on the first product.
  ASSERT_EQ(2, GetFuturesProductCount());
  EXPECT_STREQ("510050", GetFuturesProduct(0)->Code);
  std::set<std::string> products;
  std::vector<int> contracts, underlyings;
  for (int i = 0; i < GetFuturesProductCount(); ++i) {
    const FuturesProduct* p = GetFuturesProduct(i);
    products.insert(p->Code);
    int under = FindOptionUnderlying(p->nMarket, p->MainCode, p->Code, 0);
    ASSERT_GE(under, 0) << p->Code;
    underlyings.push_back(under);
    ASSERT_EQ(2, +p->nCount) << p->Code;
    for (int m = 0; m < p->nCount; ++m) {
      std::vector<int> calls(kChainCapacity), puts(kChainCapacity);
      int rows = BuildOptionChain(p->nMarket, p->Code, p->lMonthKey[m], calls.data(), puts.data(),
                                  kChainCapacity);
      ASSERT_EQ(5, rows) << p->Code << " " << p->lMonthKey[m];
      float last = 0;
      for (int r = 0; r < rows; ++r) {
        ASSERT_GE(calls[r], 0);
        ASSERT_GE(puts[r], 0);
        const ExtStockInfo* c = g_pHqDataMgr->GetExtInfoByIndex(calls[r]);
        const ExtStockInfo* q = g_pHqDataMgr->GetExtInfoByIndex(puts[r]);
        EXPECT_EQ('C', c->cCallPut);
        EXPECT_EQ('P', q->cCallPut);
        EXPECT_FLOAT_EQ(c->fStrike, q->fStrike);
        EXPECT_GT(+c->fStrike, last);
        EXPECT_GT(+c->lExpiryDate, kDate);
        last = c->fStrike;
        contracts.push_back(calls[r]);
        contracts.push_back(puts[r]);
      }
    }
    std::vector<int> expanded(kProductMonths, 1), calls(64), puts(64);
    EXPECT_EQ(12, BuildAllMonthsChain(p, expanded.data(), calls.data(), puts.data(), 64));
  }
  EXPECT_EQ((std::set<std::string>{"510050", "IO"}), products);
  ASSERT_EQ(40u, contracts.size());
  size_t demoOptions = 0;   // every option of the demo is in a chain
  for (const ExtSecurity& d : m_ext.Securities()) demoOptions += d.rec.nType == 12 ? 1 : 0;
  EXPECT_EQ(demoOptions, contracts.size());

  // Their quotes, then every contract's figures against the textbook at the user's volatility.
  std::vector<int> ext = contracts;
  ext.push_back(underlyings[0] >= kExtIndexBase ? underlyings[0] : underlyings[1]);
  ASSERT_NO_FATAL_FAILURE(FetchQuotes(ext));
  int implied = 0;
  for (int index : contracts) {
    StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
    CurrQuote q{};
    ExtQuoteInfo xq{};
    ExtStockInfo x{};
    ASSERT_TRUE(g_pHqDataMgr->GetExtQuote(s, &q, nullptr, &xq, &x));
    ASSERT_GT(q.fNow, 0) << s->Code;
    OptionContractTerms t;
    GetOptionContractTerms(x, &t);
    const bool put = t.callPut == 'P';
    const StockInfo* under = g_pHqDataMgr->FindStockByCodeInMarket(t.underCode, t.underMarket);
    ASSERT_NE(nullptr, under) << s->Code;
    CurrQuote uq{};
    g_pHqDataMgr->GetCurrQuote(under, &uq, nullptr, nullptr);
    const double S = uq.fNow, K = t.strike, P = q.fNow;
    const double T = (SubLongTime(t.expiryDate, kDate) + 1) / 365.0;
    const double vol = s->nMarket == 8 ? 0.25 : 0.20;

    float intrinsic, timeValue, premium, leverage, moneyness, breakEven, distance;
    CalcQQValueInfo(s, &q, &xq, &intrinsic, &timeValue, &premium, &leverage, &moneyness,
                    &breakEven, &distance);
    EXPECT_NEAR(put ? std::max(K - S, 0.0) : std::max(S - K, 0.0), intrinsic, 1e-3 * K);
    EXPECT_NEAR(put ? K - P : K + P, breakEven, 1e-4 * K);
    EXPECT_NEAR(S / P, leverage, 1e-3 * S / P);

    float price, delta, gamma, theta, vega, rho, iv;
    CalcQQGreeks(s, &q, &xq, &price, &delta, &gamma, &theta, &vega, &rho, &iv);
    EXPECT_NEAR(Bs(put, S, K, T, 0.03f, vol), price, 2e-5 * K) << s->Code;
    EXPECT_TRUE(put ? delta < 0 && delta > -1 : delta > 0 && delta < 1) << s->Code;
    EXPECT_GT(gamma, 0);
    EXPECT_GT(vega, 0);
    EXPECT_TRUE(std::isfinite(theta) && std::isfinite(rho));
    // A volatility exactly when the price lies between what the option is worth without
    // volatility and what it is worth with unlimited volatility.
    const double df = std::exp(-0.03f * T);
    const double lower = put ? std::max(K * df - S, 0.0) : std::max(S - K * df, 0.0);
    const double upper = put ? K * df : S;
    if (P > lower + 1e-4 * K && P < upper - 1e-4 * K) {
      ++implied;
      ASSERT_GT(iv, 0) << s->Code;
      EXPECT_NEAR(P, Bs(put, S, K, T, 0.03f, iv), 1e-4 * K) << s->Code;
      // The same model for the volatility of given prices (index options too).
      EXPECT_NEAR(iv, CalcQQImpliedVol(s, &xq, (float)S, (float)P), 1e-5) << s->Code;
    } else if (P < lower - 1e-4 * K) {
      EXPECT_EQ(0, iv) << s->Code;   // below its lower bound: no volatility
    }

    char text[64];
    GetOptionTradingStatusText(text, sizeof text, xq, x);
    EXPECT_EQ(s->nMarket == 8 ? std::string("单位10000") : std::string("单位100"), text);
    GetOptionExpiryText(text, sizeof text, s->nMarket, x);
    char days[32];
    std::snprintf(days, sizeof days, " 剩余%d天", (int)SubLongTime(t.expiryDate, kDate));
    EXPECT_EQ((s->nMarket == 8 ? std::string("存续期") : std::string()) + days, text);
  }
  EXPECT_GE(implied, 20);   // most of the demo's prices lie inside their bounds
}

// The program's way to the option lists: the post-login synchronisation fetches the quote host's
// information package zhb.zip and unpacks it into hq_cache\; the extended connection then loads
// the contracts with the terms the lists give.
TEST_F(OptionsLiveTest, PostLoginSyncBringsTheOptionListsTheTermsComeFrom) {
  const std::string cache = m_root + "/K0002/hq_cache/";
  for (const auto& [name, text] : DemoOptionLists(kDemoToday)) ASSERT_FALSE(fs::exists(cache + name)) << name;
  WORD requester = 0;
  CPostLoginSync sync(&m_proto, &requester, 6);
  ASSERT_EQ(CPostLoginSync::kSyncFilesDone, Drive(sync, [&] { return sync.StartFiles(); }))
      << sync.FailText();
  ASSERT_EQ(CPostLoginSync::kSyncFinished,
            Drive(sync, [&] { return sync.StartCodeTables(kDate, 0, kDate, 0); }))
      << sync.FailText();
  ASSERT_TRUE(sync.TablesWritten());   // a first login: tables, then the block files and zhb.zip
  for (const auto& [name, text] : DemoOptionLists(kDemoToday)) {
    std::ifstream in(cache + name, std::ios::binary);
    EXPECT_EQ(text, std::string(std::istreambuf_iterator<char>(in), {})) << name;
  }

  ASSERT_NO_FATAL_FAILURE(ConnectExtended());
  // 10009001: the 2.8 call on 510050 of the month after the demo's day (ggqqcode.txt).
  int index = FindIndexByMarketCode(8, "10009001");
  ASSERT_GE(index, kExtIndexBase);
  OptionContractTerms t;
  GetOptionContractTerms(*g_pHqDataMgr->GetExtInfoByIndex(index), &t);
  EXPECT_STREQ("510050", t.underCode);
  EXPECT_EQ(1, t.underMarket);
  EXPECT_FLOAT_EQ(2.8f, t.strike);
  EXPECT_EQ(20270127, t.expiryDate);   // the fourth Wednesday
  EXPECT_EQ('C', t.callPut);
  EXPECT_EQ('E', t.exerciseStyle);
  EXPECT_EQ(10000, t.contractUnit);
  // Every contract of both products has its terms; the index options their product's name and
  // figure from code2name_qq.ini.
  int stock = 0, io = 0;
  for (const ExtSecurity& d : m_ext.Securities()) {
    if (d.rec.nType != 12) continue;
    const std::string code(d.rec.Code, strnlen(d.rec.Code, sizeof d.rec.Code));
    index = FindIndexByMarketCode(d.rec.nMarket, code.c_str());
    ASSERT_GE(index, kExtIndexBase) << code;
    const ExtStockInfo& x = *g_pHqDataMgr->GetExtInfoByIndex(index);
    GetOptionContractTerms(x, &t);
    EXPECT_GT(t.strike, 0) << code;
    EXPECT_TRUE(t.callPut == 'C' || t.callPut == 'P') << code;
    if (d.rec.nMarket == 8) {
      ++stock;
      EXPECT_EQ(10000, t.contractUnit) << code;
      EXPECT_GT(t.expiryDate, kDate) << code;
    } else {
      ++io;
      EXPECT_STREQ("沪深300", x.ProductName) << code;
      EXPECT_EQ(100u, +x.dwProductFigure) << code;
    }
  }
  EXPECT_EQ(20, stock);
  EXPECT_EQ(20, io);
}

// The T-quote view over the demo market: the board of 510050 asks the extended host for its
// contracts and the quote host for the underlying under one requester id of view kind 21 with
// answer kind 41, shows their prices and greeks, Tab turns the pages and a click on a put makes
// it the current strategy. The picture is kept as build/tgrid-demo.png.
TEST_F(OptionsLiveTest, TQuoteBoardOverTheDemoMarket) {
  ASSERT_NO_FATAL_FAILURE(ConnectExtended());
  ASSERT_NO_FATAL_FAILURE(FetchFile("ggqqcode.txt"));
  ASSERT_NO_FATAL_FAILURE(FetchFile("code2name_qq.ini"));
  fs::create_directories(m_root + "/K0002/qqdata");
  const QQBdlSetRecord vol = BdlRecord(1, "510050", {{202701, 25}, {202702, 25}});
  FILE* f = std::fopen((m_root + "/K0002/qqdata/QQBdlSet.dat").c_str(), "wb");
  ASSERT_NE(nullptr, f);
  std::fwrite(&vol, sizeof vol, 1, f);
  std::fclose(f);
  g_pHqDataMgr->LoadExtMarkets(FALSE);
  ASSERT_EQ(2, GetFuturesProductCount());
  UseTestDrawingSettings(1);
  UserSettings.QQTGridShowCode = 0;
  std::memset(&CurQQCl, 0, sizeof CurQQCl);
  g_bHostOnline[kQuoteHost] = TRUE;   // the live connection is logged in

  auto wnd = std::make_unique<CWnd>();
  ASSERT_TRUE(wnd->CreateEx(0, AfxRegisterWndClass(0), "tgrid", WS_POPUP | WS_VISIBLE, 0, 0, 1306,
                            300, nullptr, nullptr));
  auto* view = new CTGridView;   // destroyed with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1306, 300), wnd.get(),
                           0xE900, nullptr));
  // What each host answered besides the answers this test's connections delivered (the
  // base-file thread's own connection), once that thread is done.
  ASSERT_TRUE(WaitBaseFileRefresh(kMustComeMs));
  const uint64_t extOthers = m_extHost->Counters().requests - m_extSink.AnswerCount();
  const uint64_t others = m_host->Counters().requests - m_sink.AnswerCount();
  std::atomic<int> extQuotes{0}, quotes{0};
  m_onExt = [&] { extQuotes += g_pHqProtocol->GetDsQuotesAns(nullptr, 80); };
  m_decode = [&](const wire::AnswerHead&) { quotes += g_pHqProtocol->GetQuotesAns(nullptr, 80); };
  view->OnInitialUpdate();
  TGREPORT_UNIT* unit = view->GetUnit();
  const int etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
  ASSERT_GE(etf, 0);
  view->SendMessage(kMsgShowOptionBoard, static_cast<WPARAM>(etf), 1);
  ASSERT_EQ(etf, unit->underlying);
  ASSERT_EQ(5, unit->rowCount);

  // One more request of the page once the first ones are answered: the five calls and five puts
  // from the extended host, the underlying from the quote host.
  // The board's first requests settled first: nothing sent and unanswered or queued on either
  // connection, and every answer its host built delivered.
  auto quiet = [](CHostConnect& conn, TestSink& sink, const CQuoteHost& host, uint64_t others) {
    return conn.GetPendingCount() == 0 && conn.GetQueueLen() == 0 &&
           sink.AnswerCount() + others == host.Counters().requests;
  };
  auto bothQuiet = [&] {
    return quiet(*m_extConn, m_extSink, *m_extHost, extOthers) &&
           quiet(*m_conn, m_sink, *m_host, others);
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMustComeMs);
  while (!bothQuiet() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(bothQuiet()) << m_extSink.AnswerCount() << " + " << extOthers << " of "
                           << m_extHost->Counters().requests << " and " << m_sink.AnswerCount()
                           << " + " << others << " of " << m_host->Counters().requests
                           << " answers delivered";
  extQuotes = 0;
  quotes = 0;
  const size_t extBefore = m_extSink.AnswerCount(), before = m_sink.AnswerCount();
  unit->RequestQuotes();
  ASSERT_TRUE(m_extSink.WaitAnswers(extBefore + 1, kMustComeMs));
  ASSERT_TRUE(m_sink.WaitAnswers(before + 1, kMustComeMs));
  m_onExt = nullptr;
  m_decode = nullptr;
  EXPECT_EQ(10, extQuotes.load());
  EXPECT_EQ(1, quotes.load());
  const wire::AnswerHead ext = m_extSink.Answer(extBefore).head;
  EXPECT_EQ(41, ext.answerKind);
  EXPECT_EQ(21, RequesterType(ext.requesterId));
  EXPECT_EQ(view->GetRequesterId(), ext.requesterId);
  EXPECT_EQ(ext.requesterId, m_sink.Answer(before).head.requesterId);

  // Live prices on both sides; the greeks page.
  CurrQuote q{};
  ASSERT_TRUE(g_pHqDataMgr->GetExtQuote(g_pHqDataMgr->GetStockByIndex(unit->leftRows[2]), &q,
                                        nullptr, nullptr, nullptr));
  EXPECT_GT(q.fNow, 0);
  EXPECT_GT(unit->atMoneyStrike, -1.0f);
  // The first page's open interest (持仓量) of every contract is the host's figure of it, a
  // count of contracts, not an average price read as one (10.41亿).
  for (int r = 0; r < unit->rowCount; ++r)
    for (int index : {unit->leftRows[r], unit->rightRows[r]}) {
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
      ASSERT_NE(nullptr, s);
      TGridContract c;
      ASSERT_TRUE(g_pHqDataMgr->GetExtQuote(s, &c.quote, nullptr, nullptr, nullptr));
      LiveSecurity live;
      ASSERT_TRUE(m_ext.Live(s->nMarket, s->Code, kDate, kTime, &live));
      EXPECT_EQ(+live.quote.dwOpenInterest, +c.quote.dwOpenInterest) << s->Code;
      const std::string text = TGridFigureCell(6, c).text;
      EXPECT_EQ(text.substr(text.find_first_not_of(' ')), std::to_string(c.quote.dwOpenInterest)) << s->Code;
    }
  view->Invalidate(FALSE);
  QelTest::Pump();
  QelTest::RenderWindow(wnd->m_hWnd).save(QString::fromUtf8(QEL_PROGRAM_DIR "/../tgrid-demo-quotes.png"));
  for (int page : {1, 2}) {
    view->SendMessage(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(page, unit->page);
  }
  view->Invalidate(FALSE);
  QelTest::Pump();
  const QImage shot = QelTest::RenderWindow(wnd->m_hWnd);
  shot.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../tgrid-demo.png"));
  EXPECT_GT(unit->atMoneyStrike, 0.0f);   // the underlying has a price
  // The middle call's greeks at the user's 25 %: a delta strictly between 0 and 1.
  const StockInfo* call = g_pHqDataMgr->GetStockByIndex(unit->leftRows[2]);
  CurrQuote cq{};
  ExtQuoteInfo cx{};
  ASSERT_TRUE(g_pHqDataMgr->GetExtQuote(call, &cq, nullptr, &cx, nullptr));
  float price = 0, delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0, iv = 0;
  CalcQQGreeks(call, &cq, &cx, &price, &delta, &gamma, &theta, &vega, &rho, &iv);
  EXPECT_GT(delta, 0.05f);
  EXPECT_LT(delta, 0.95f);
  // A click on a put of the middle row.
  const int y = unit->gridRect.top + unit->headerHeight + 2 * unit->rowHeight + 4;
  view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(unit->ColumnLayout().strikeRight + 30, y));
  EXPECT_EQ(1, +CurQQCl.legNum);
  EXPECT_EQ(1, CurQQCl.legs[0].cp);
  EXPECT_EQ(+unit->rightRows[2], +CurQQCl.legs[0].index);
  EXPECT_EQ(etf, +CurQQCl.index);
  wnd.reset();
  g_bHostOnline[kQuoteHost] = FALSE;
}

// The trading statistics of 510050's nearest month over the demo quotes: the max-pain strike, the
// put/call ratios and the averaged volatilities against a plain computation over the same open
// interest and volumes; the statistics window and the volatility settings drawn at the demo time.
TEST_F(OptionsLiveTest, TradeStatisticsOverTheDemoMarket) {
  ASSERT_NO_FATAL_FAILURE(ConnectExtended());
  ASSERT_NO_FATAL_FAILURE(FetchFile("ggqqcode.txt"));
  ASSERT_NO_FATAL_FAILURE(FetchFile("code2name_qq.ini"));
  g_pHqDataMgr->LoadExtMarkets(FALSE);
  ASSERT_EQ(2, GetFuturesProductCount());
  const FuturesProduct* p = GetFuturesProduct(0);
  ASSERT_STREQ("510050", p->Code);
  std::vector<int> calls(kChainCapacity), puts(kChainCapacity);
  const int rows = BuildOptionChain(p->nMarket, p->Code, p->lMonthKey[0], calls.data(), puts.data(), kChainCapacity);
  ASSERT_EQ(5, rows);
  std::vector<int> all;
  for (int m = 0; m < p->nCount; ++m) {
    std::vector<int> c(kChainCapacity), u(kChainCapacity);
    const int n = BuildOptionChain(p->nMarket, p->Code, p->lMonthKey[m], c.data(), u.data(), kChainCapacity);
    for (int r = 0; r < n; ++r) all.insert(all.end(), {c[r], u[r]});
  }
  ASSERT_NO_FATAL_FAILURE(FetchQuotes(all));
  UseTestDrawingSettings(1);

  // The plain figures of the month.
  struct Leg {
    double strike, oi, volume, iv, vega;
    bool call;
  };
  std::vector<Leg> legs;
  std::vector<double> strikes;
  for (int r = 0; r < rows; ++r)
    for (int index : {calls[r], puts[r]}) {
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
      CurrQuote q{};
      ExtQuoteInfo x{};
      ExtStockInfo info{};
      ASSERT_TRUE(g_pHqDataMgr->GetExtQuote(s, &q, nullptr, &x, &info));
      float iv = 0, vega = 0;
      CalcQQGreeks(s, &q, &x, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &iv);
      CalcQQGreeks(s, &q, &x, nullptr, nullptr, nullptr, nullptr, &vega, nullptr, nullptr);
      legs.push_back({info.fStrike, static_cast<double>(q.dwOpenInterest), static_cast<double>(q.dwVolume),
                      iv * 100.0, vega, index == calls[r]});
      if (index == calls[r]) strikes.push_back(info.fStrike);
    }
  double bestPain = -1, bestStrike = 0, cv = 0, pv = 0, co = 0, po = 0;
  for (double S : strikes) {
    double pain = 0;
    for (const Leg& l : legs) pain += l.oi * 10000 * std::max(l.call ? S - l.strike : l.strike - S, 0.0);
    if (bestPain < 0 || pain < bestPain) bestPain = pain, bestStrike = S;
  }
  for (const Leg& l : legs) (l.call ? cv : pv) += l.volume, (l.call ? co : po) += l.oi;
  ASSERT_GT(cv, 0);
  ASSERT_GT(co, 0);
  const TradeStat st = ComputeTradeStat(*p, 1, TradeStatSettings{0, 0});
  EXPECT_FLOAT_EQ(static_cast<float>(bestStrike), static_cast<float>(st.maxPain));
  EXPECT_NEAR(pv / cv, st.table[kRowVolume][2], 1e-9);
  EXPECT_NEAR(po / co, st.table[kRowOpenInterest][2], 1e-9);
  EXPECT_DOUBLE_EQ(cv + pv, st.totals[kTotVolume]);
  for (int side = 0; side < 2; ++side) {
    double sum = 0, n = 0, byVol = 0, vol = 0, byVega = 0, vega = 0;
    for (const Leg& l : legs)
      if (l.call == (side == 0)) sum += l.iv, ++n, byVol += l.volume * l.iv, vol += l.volume, byVega += l.vega * l.iv, vega += l.vega;
    ASSERT_GT(vega, 0);
    EXPECT_NEAR(sum / n, st.table[kRowImpliedVol][side], 1e-3) << side;
    EXPECT_NEAR(byVol / vol, ComputeTradeStat(*p, 1, TradeStatSettings{1, 0}).table[kRowImpliedVol][side], 1e-3) << side;
    EXPECT_NEAR(byVega / vega, ComputeTradeStat(*p, 1, TradeStatSettings{1, 1}).table[kRowImpliedVol][side], 1e-3) << side;
  }

  // The windows at the demo's time.
  CQQTradeStatDlg stat;
  ASSERT_TRUE(stat.Create(CQQTradeStatDlg::IDD, nullptr));
  stat.ShowWindow(SW_SHOW);
  stat.ChooseTab(3);
  EXPECT_FLOAT_EQ(static_cast<float>(bestStrike), static_cast<float>(stat.m_stat.maxPain));
  QelTest::Pump();
  QelTest::RenderWindow(stat.m_hWnd).save(QString::fromUtf8(QEL_PROGRAM_DIR "/../tradestat-demo.png"));
  stat.ChooseMonth(0);
  stat.ChooseTab(6);
  QelTest::Pump();
  QelTest::RenderWindow(stat.m_hWnd).save(QString::fromUtf8(QEL_PROGRAM_DIR "/../tradestat-months-demo.png"));
  stat.DestroyWindow();
  CQQBdlSetDlg vols;
  ASSERT_TRUE(vols.Create(CQQBdlSetDlg::IDD, nullptr));
  vols.ShowWindow(SW_SHOW);
  QelTest::Pump();
  QelTest::RenderWindow(vols.m_hWnd).save(QString::fromUtf8(QEL_PROGRAM_DIR "/../bdlset-demo.png"));
  vols.DestroyWindow();
}

// The order box's prices come from the first answer after a hand-over after which its legs have
// their quotes: an answer of kind 41 to another unit's request (other contracts) leaves the
// prices empty and the box waiting; the answer with the legs fills the bought leg's price with
// the ask.
TEST_F(OptionsLiveTest, TheOrderBoxTakesItsPricesFromTheAnswerHoldingItsLegs) {
  ASSERT_NO_FATAL_FAILURE(ConnectExtended());
  ASSERT_NO_FATAL_FAILURE(FetchFile("ggqqcode.txt"));
  ASSERT_NO_FATAL_FAILURE(FetchFile("code2name_qq.ini"));
  g_pHqDataMgr->LoadExtMarkets(FALSE);
  const int etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
  ASSERT_GE(etf, 0);
  // Three contracts of the demo's list: two legs and one other.
  std::vector<int> contracts;
  const std::string list = DemoOptionLists(kDemoToday)[0].second;
  for (size_t at = list.find('\n'); at != std::string::npos && contracts.size() < 3; at = list.find('\n', at + 1)) {
    const std::string code = list.substr(at + 1, 8);
    if (code.size() < 8) break;
    const int index = g_pHqDataMgr->GetIndexByMarketCode(code.c_str(), 8);
    ASSERT_GE(index, 0) << code;
    contracts.push_back(index);
  }
  ASSERT_EQ(3u, contracts.size());

  auto wnd = std::make_unique<CWnd>();
  ASSERT_TRUE(wnd->CreateEx(0, AfxRegisterWndClass(0), "box", WS_POPUP | WS_VISIBLE, 0, 0, 420, 200, nullptr, nullptr));
  UnitCreateInfo info;
  info.pView = wnd.get();
  auto unit = std::make_unique<QQMULWT_UNIT>(&info);
  ASSERT_TRUE(unit->CreateOrderBox());
  unit->UnitProc(kUmSetSecurity, static_cast<WPARAM>(etf), 0);
  unit->UnitProc(kUmSetRect, MAKELONG(0, 0), MAKELONG(420, 200));
  for (short& t : g_QQOrderPriceType) t = 0;   // limit prices
  std::memset(&CurQQCl, 0, sizeof CurQQCl);
  CurQQCl.index = etf;
  CurQQCl.legNum = 2;
  CurQQCl.legs[0] = {0, 0, 8, {}, contracts[0], 1};
  CurQQCl.legs[1] = {1, 1, 8, {}, contracts[1], 1};
  // Handed over while the box asks nothing itself: the answers below are the only ones.
  g_bHostOnline[kExtHost] = FALSE;
  unit->UnitProc(5446, 0, 0);
  g_bHostOnline[kExtHost] = TRUE;
  CDropDownBox* price = unit->Box()->Box(kIdPriceFirst);
  auto text = [](CDropDownBox* b) { return std::string(static_cast<const char*>(b->GetText())); };
  EXPECT_EQ("0.0000", text(price));

  auto answer = [&](const std::vector<int>& indices) {
    std::vector<BYTE> keys;
    for (int index : indices) {
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
      BYTE key[wire::kKeySize10] = {};
      key[0] = s->nMarket;
      std::memcpy(key + 1, s->Code, strnlen(s->Code, 8));
      keys.insert(keys.end(), key, key + sizeof key);
    }
    // The answer reaches the unit on the window thread, as the view passes it on, while the
    // connection holds it as its current answer.
    std::atomic<bool> done{false};
    m_onExt = [&] {
      QMetaObject::invokeMethod(qApp, [&] { unit->OnQuotesAns(TRUE); }, Qt::BlockingQueuedConnection);
      done = true;
    };
    g_CurRequest.requesterId = 0x0401;
    g_CurRequest.answerKind = 41;
    ASSERT_TRUE(g_pHqProtocol->ReqDsQuotes(keys.data(), static_cast<int>(indices.size())));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMustComeMs);
    while (!done && std::chrono::steady_clock::now() < until) {
      QelTest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_onExt = nullptr;
    ASSERT_TRUE(done.load());
  };
  ASSERT_NO_FATAL_FAILURE(answer({contracts[2]}));
  EXPECT_FALSE(unit->QuotesTaken());
  EXPECT_EQ("0.0000", text(price));
  ASSERT_NO_FATAL_FAILURE(answer({contracts[0], contracts[1]}));
  EXPECT_TRUE(unit->QuotesTaken());
  CurrQuote q{};
  ASSERT_TRUE(g_pHqDataMgr->GetExtQuote(g_pHqDataMgr->GetStockByIndex(contracts[0]), &q, nullptr, nullptr, nullptr));
  ASSERT_GT(q.fSellPrice[0], 0.0f);
  char ask[32];
  std::snprintf(ask, sizeof ask, "%.4f", q.fSellPrice[0]);
  EXPECT_EQ(ask, text(price));
  unit.reset();
  wnd.reset();
  std::memset(&CurQQCl, 0, sizeof CurQQCl);
  g_QQOrderPriceType[1] = g_QQOrderPriceType[2] = g_QQOrderPriceType[3] = 1;
}
