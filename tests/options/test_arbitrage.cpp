// The arbitrage monitor's computation over 510050 options of market 8: the settings block and
// the combinations file, the months "近三月" keeps, the user's list keyed by its legs, and the
// parity, vertical and box profits against the test's own no-arbitrage relations at the same
// book prices, rates and days.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "options/arbitrage/qqtlcalc.h"
#include "options/contracts/qqdatafiles.h"
#include "options_fixture.h"

namespace {

struct Book {
  const char* code;
  char cp;
  float strike;
  float bid, ask;
};
// Month 2606 (expiring on the 25th), unit 10000: C2.4 offered below C2.5's bid (a vertical
// violation), the 2.5 pair against the underlying a forward parity violation, the rest wide.
const Book kBooks[] = {
    {"10000001", 'C', 2.4f, 0.180f, 0.195f}, {"10000002", 'P', 2.4f, 0.010f, 0.020f},
    {"10000003", 'C', 2.5f, 0.200f, 0.210f}, {"10000004", 'P', 2.5f, 0.050f, 0.060f},
    {"10000005", 'C', 2.6f, 0.050f, 0.150f}, {"10000006", 'P', 2.6f, 0.050f, 0.150f},
};
constexpr float kUnderBid = 2.600f, kUnderAsk = 2.610f;
constexpr long kToday = 20260602;

class ArbitrageTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    ForgetQQTlFiles();
    ServerDate = kToday;
  }
  void TearDown() override {
    ForgetQQTlFiles();
    OptionsTest::TearDown();
  }
  void LoadBooks() {
    std::vector<EtfContract> c;
    for (const Book& b : kBooks) c.push_back({b.code, b.cp, b.strike, 2606, 'M', (b.bid + b.ask) / 2, b.bid});
    ASSERT_NO_FATAL_FAILURE(LoadEtfContracts(c));
    ASSERT_EQ(1, CFuturesProducts::Build());
    etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    CurrQuote q{};
    q.fNow = 2.605f;
    q.fPrevClose = 2.5f;
    q.fBuyPrice[0] = kUnderBid;
    q.fSellPrice[0] = kUnderAsk;
    const StockInfo* s = Sec(etf);
    g_pHqDataMgr->SetCurrQuote(s->nMarket, s->nRow, &q, nullptr);
    table.clear();
    for (const Book& b : kBooks) {
      wire::ArbitrageRow r{};
      r.nMarket = 8;
      std::memcpy(r.Code, b.code, 8);
      r.fValue[0] = b.bid;                 // previous close
      r.fValue[1] = (b.bid + b.ask) / 2;   // last
      r.fValue[2] = b.bid;
      r.fValue[3] = b.ask;
      table.push_back(r);
    }
  }
  const Book& At(char cp, float k) const {
    for (const Book& b : kBooks)
      if (b.cp == cp && std::fabs(b.strike - k) < 1e-4) return b;
    return kBooks[0];
  }
  std::vector<wire::ArbitrageRow> table;
  int etf = -1;
};

}  // namespace

TEST_F(ArbitrageTest, SettingsDefaultsAndTheFilesBounds) {
  LoadQQTlSett();   // no file: the defaults
  EXPECT_EQ(-1, +g_QQTlSett.underlyingNum);
  EXPECT_EQ(1, +g_QQTlSett.parityFwd);
  EXPECT_EQ(0, +g_QQTlSett.parityRev);
  EXPECT_FLOAT_EQ(0.35f, +g_QQTlSett.lendRate);
  EXPECT_EQ(1, +g_QQTlSett.filterNoBook);
  EXPECT_EQ(1, +g_QQTlSett.monitorMultiple);

  ASSERT_NO_FATAL_FAILURE(LoadBooks());
  QQTlSett s;
  ResetQQTlSett(&s);
  s.underlyingNum = 600;   // more than the block holds
  s.underlyings[0].market = 1;
  std::memcpy(s.underlyings[0].code, "510050", 7);
  s.underlyings[1].market = 1;
  std::memset(s.underlyings[1].code, 'A', sizeof s.underlyings[1].code);   // no NUL
  EnsureQQDataFolder();
  ASSERT_TRUE(WriteQQDataFile("QQTlSett.dat", &s, sizeof s));
  ForgetQQTlFiles();
  LoadQQTlSett();
  EXPECT_EQ(500, +g_QQTlSett.underlyingNum);
  EXPECT_EQ(etf, +g_QQTlSett.underlyingIndex[0]);
  EXPECT_EQ(-1, +g_QQTlSett.underlyingIndex[1]);
  EXPECT_TRUE(IsMonitoredUnderlying(etf));
  ASSERT_TRUE(SaveQQTlSett());
  std::string bytes;
  ASSERT_TRUE(ReadQQDataFile("QQTlSett.dat", &bytes));
  EXPECT_EQ(static_cast<size_t>(kQQTlSettSize), bytes.size());

  // Combinations: a leg count outside 1 to 4 and an unknown leg drop the record.
  QQTlRecord good{};
  good.tlKind = 2;
  good.cl.setcode = 1;
  std::memcpy(good.cl.code, "510050", 7);
  good.cl.legNum = 2;
  for (int k = 0; k < 2; ++k) {
    good.cl.legs[k].setcode = 8;
    std::memcpy(good.cl.legs[k].code, kBooks[k * 2].code, 9);
  }
  QQTlRecord five = good, unknown = good;
  five.cl.legNum = 5;
  std::memcpy(unknown.cl.legs[1].code, "19999999", 9);
  std::string file;
  for (const QQTlRecord* r : {&five, &good, &unknown}) file.append(reinterpret_cast<const char*>(r), sizeof *r);
  file += "tail";   // a remainder is ignored
  ASSERT_TRUE(WriteQQDataFile("QQWdtl.dat", file.data(), file.size()));
  LoadQQWdtl();
  ASSERT_EQ(1u, MyTlList.size());
  EXPECT_EQ(Ext(8, kBooks[2].code), +MyTlList[0].cl.legs[1].index);
}

// December 2024: the nearest three months from now; an expired month and an adjusted series'
// month (12503) are left out, 2504 is too far.
TEST_F(ArbitrageTest, NearestThreeMonthsOfDecember2024) {
  const int yymm[] = {2411, 2412, 2501, 2502, 2503, 2504};
  std::vector<std::string> codes;
  for (int i = 0; i < 6; ++i) codes.push_back("1000000" + std::to_string(i)), codes.push_back("2000000" + std::to_string(i));
  std::vector<EtfContract> all;
  for (int i = 0; i < 6; ++i) {
    all.push_back({codes[2 * i].c_str(), 'C', 2.5f, yymm[i], 'M', 0.1f, 0.1f});
    all.push_back({codes[2 * i + 1].c_str(), 'P', 2.5f, yymm[i], 'M', 0.1f, 0.1f});
  }
  all.push_back({"30000001", 'C', 2.5f, 2503, 'A', 0.1f, 0.1f});
  all.push_back({"30000002", 'P', 2.5f, 2503, 'A', 0.1f, 0.1f});
  ASSERT_NO_FATAL_FAILURE(LoadEtfContracts(all));
  ASSERT_EQ(1, CFuturesProducts::Build());
  struct Case {
    int range;
    std::set<int> months;
  } cases[] = {{2, {2412, 2501, 2502, 2503}}, {0, {2411, 2412, 2501, 2502, 2503, 2504}}, {1, {2411}}};
  for (const Case& k : cases) {
    g_QQTlSett.monthRange = k.range;
    CQQTlCalc calc(kTlUnderlyingPanel);
    calc.BuildCandidates(2024, 12);
    std::map<int, int> seen;
    for (const QQTlRecord& r : calc.candidates) ++seen[+r.month];
    std::set<int> months;
    for (const auto& [m, count] : seen) months.insert(m);
    EXPECT_EQ(months, k.months) << k.range;
    // Two variants a strike; the adjusted series shares 2503 when all months are kept.
    EXPECT_EQ(seen.count(2503) ? seen[2503] : 0, k.range == 0 ? 4 : k.range == 2 ? 2 : 0) << k.range;
  }
}

// Each panel's profits against the no-arbitrage relations written here: parity
// C - P = S - K e^(-rT), the vertical bounds 0 <= C(K1) - C(K2) <= (K2 - K1) e^(-rT) (and the
// same for puts turned over), and the box worth (K2 - K1) e^(-rT); each traded at the ask for
// what is bought and the bid for what is sold, times the unit and the multiple.
TEST_F(ArbitrageTest, ProfitsMatchTheNoArbitrageRelations) {
  ASSERT_NO_FATAL_FAILURE(LoadBooks());
  g_QQTlSett.parityRev = 1;
  g_QQTlSett.borrowRate = 3.0f;
  g_QQTlSett.lendRate = 2.0f;
  g_QQTlSett.monitorMultiple = 2;
  const double T = (23 + 1) / 365.0, unitTimes = 10000.0 * 2;
  auto disc = [&](double ratePercent) { return std::exp(-ratePercent / 100 * T); };
  const double strikes[] = {2.4, 2.5, 2.6};
  auto C = [&](double k) { return At('C', static_cast<float>(k)); };
  auto P = [&](double k) { return At('P', static_cast<float>(k)); };

  // Expected profits by label, each combination of the relations that is violated.
  std::map<std::string, double> parity, vertical, box;
  for (double k : strikes) {
    char label[64];
    std::snprintf(label, sizeof label, "50ETF2606/%.3f", k);
    // Forward: sell the call, buy the put and the underlying, receive K at expiry.
    const double fwd = (C(k).bid - P(k).ask - kUnderAsk + k * disc(3.0)) * unitTimes;
    // Reverse: buy the call, sell the put and the underlying, pay K at expiry.
    const double rev = (P(k).bid - C(k).ask + kUnderBid - k * disc(2.0)) * unitTimes;
    if (fwd > 0.00009) parity[std::string(label) + "/F"] = fwd;
    if (rev > 0.00009) parity[std::string(label) + "/R"] = rev;
  }
  for (int j = 0; j < 3; ++j)
    for (int m = j + 1; m < 3; ++m) {
      const double a = strikes[j], b = strikes[m], width = b - a;
      char base[64];
      std::snprintf(base, sizeof base, "50ETF2606/%.3f-%.3f", a, b);
      const double cases[4] = {
          C(a).bid - C(b).ask - width * disc(2.0),   // the calls' spread above its bound
          P(b).bid - P(a).ask - width * disc(2.0),   // the puts' spread above its bound
          C(b).bid - C(a).ask,                       // the lower call below the higher
          P(a).bid - P(b).ask,                       // the higher put below the lower
      };
      for (int v = 0; v < 4; ++v)
        if (cases[v] * unitTimes > 0.00009)
          vertical[std::string(base) + (v == 0 || v == 2 ? "-C" : "-P") + std::to_string(v)] = cases[v] * unitTimes;
      const double bought = C(a).ask - C(b).bid - P(a).bid + P(b).ask;   // the long box
      const double sold = C(a).bid - C(b).ask - P(a).ask + P(b).bid;     // the short box
      const double longBox = (width * disc(3.0) - bought) * unitTimes;
      const double shortBox = (sold - width * disc(2.0)) * unitTimes;
      if (longBox > 0.00009) box[base] = longBox;
      if (shortBox > 0.00009) box[std::string(base) + "-R"] = shortBox;
    }
  ASSERT_FALSE(parity.empty());
  ASSERT_FALSE(vertical.empty());

  auto run = [&](int kind) {
    CQQTlCalc calc(kind);
    calc.BuildCandidates(2026, 6);
    calc.CalcArbitrage(table.data(), static_cast<int>(table.size()), kToday);
    std::map<std::string, double> got;
    for (const QQTlRecord& r : calc.results) {
      std::string label(r.label, strnlen(r.label, sizeof r.label));
      label.replace(0, label.find("2606"), "50ETF");
      if (kind == kTlUnderlyingPanel) label += r.variant == 0 ? "/F" : "/R";
      if (kind == kTlVerticalPanel) label += std::to_string(r.variant);
      got[label] = r.profit;
    }
    for (size_t i = 1; kind >= kTlVerticalPanel && i < calc.results.size(); ++i)
      EXPECT_GE(calc.results[i - 1].profit, calc.results[i].profit) << kind;
    return got;
  };
  struct Panel {
    int kind;
    const std::map<std::string, double>* want;
  } panels[] = {{kTlUnderlyingPanel, &parity}, {kTlVerticalPanel, &vertical}, {kTlBoxPanel, &box}};
  for (const Panel& p : panels) {
    const auto got = run(p.kind);
    ASSERT_EQ(got.size(), p.want->size()) << p.kind;
    for (const auto& [label, profit] : *p.want) {
      ASSERT_TRUE(got.count(label)) << p.kind << " " << label;
      EXPECT_NEAR(got.at(label), profit, 0.05) << label;
    }
  }
}

TEST_F(ArbitrageTest, AMissingBookIsDroppedOnlyWhenFilteredAndTheParityCellsFill) {
  ASSERT_NO_FATAL_FAILURE(LoadBooks());
  // C2.5 without an ask: the bought leg of the reverse parity takes its last price.
  table[2].fValue[3] = 0;
  g_QQTlSett.parityRev = 1;
  for (int filter : {1, 0}) {
    g_QQTlSett.filterNoBook = filter;
    CQQTlCalc mine(kTlMinePanel);
    QQTlRecord r{};
    r.tlKind = 1;
    r.variant = 1;
    r.month = 2606;
    r.cl.index = etf;
    r.cl.legNum = 3;
    r.cl.legs[0] = {0, 0, 8, {}, Ext(8, "10000003"), 1};
    r.cl.legs[1] = {1, 1, 8, {}, Ext(8, "10000004"), 1};
    r.cl.legs[2] = {1, kLegUnderlying, 1, {}, etf, 10000};
    MyTlList = {r};
    mine.BuildCandidates(2026, 6);
    mine.CalcArbitrage(table.data(), static_cast<int>(table.size()), kToday);
    EXPECT_EQ(mine.results.size(), filter ? 0u : 1u) << filter;
  }
  g_QQTlSett.filterNoBook = 1;
  table[2].fValue[3] = 0.210f;
  CQQTlCalc matrix(kTlParityPanel);
  ASSERT_TRUE(matrix.SetUnderlying(etf));
  EXPECT_EQ(matrix.strikes, (std::vector<float>{2.4f, 2.5f, 2.6f}));
  EXPECT_EQ(matrix.months, std::vector<int>{202606});
  matrix.BuildCandidates(2026, 6);
  matrix.CalcArbitrage(table.data(), static_cast<int>(table.size()), kToday);
  EXPECT_GT(+matrix.Cell(1, 0).profit, 0.00009f);   // the 2.5 forward parity
  EXPECT_EQ(0, +matrix.Cell(1, 0).variant);
  EXPECT_EQ(0.0f, +matrix.Cell(0, 1).profit);
}

TEST_F(ArbitrageTest, MyListKeysOnKindVariantAndLegs) {
  ASSERT_NO_FATAL_FAILURE(LoadBooks());
  CQQTlCalc calc(kTlUnderlyingPanel);
  calc.BuildCandidates(2026, 6);
  ASSERT_GE(calc.candidates.size(), 2u);
  QQTlRecord fwd = calc.candidates[0], rev = calc.candidates[1];
  std::snprintf(fwd.label, sizeof fwd.label, "same");
  std::snprintf(rev.label, sizeof rev.label, "same");   // forward and reverse share their label
  EXPECT_TRUE(AddMyTl(fwd));
  EXPECT_FALSE(AddMyTl(fwd));   // "该套利组合已存在"
  QQTlRecord asMatrix = fwd;
  asMatrix.tlKind = 1;          // the same parity from the matrix
  EXPECT_FALSE(AddMyTl(asMatrix));
  EXPECT_TRUE(AddMyTl(rev));
  ASSERT_EQ(2u, MyTlList.size());
  EXPECT_EQ(8, +MyTlList[0].cl.legs[0].setcode);
  EXPECT_STREQ(MyTlList[0].cl.code, "510050");
  EXPECT_TRUE(DeleteMyTl(rev));
  EXPECT_FALSE(DeleteMyTl(rev));   // nothing went: no "成功删除我的套利"
  EXPECT_EQ(1u, MyTlList.size());
}
