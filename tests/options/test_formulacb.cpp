// The formula engine's option callbacks over a demo option of the store: the data callback's
// option values (slot queries, overrides, each result kind), the information callback's option
// figures and implied volatility series, and the security record's option figures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "formula/calcinfo.h"
#include "formula/hostcallbacks.h"
#include "options_fixture.h"

namespace {

double N(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
double Density(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2 * M_PI); }

// The textbook's price and greeks (theta per calendar day, vega and rho per percentage point).
struct Textbook {
  double price, delta, gamma, theta, vega, rho;
};
Textbook Bs(bool put, double S, double K, double T, double r, double v) {
  const double d1 = (std::log(S / K) + (r + 0.5 * v * v) * T) / (v * std::sqrt(T));
  const double d2 = d1 - v * std::sqrt(T), disc = K * std::exp(-r * T);
  Textbook b;
  b.price = put ? disc * N(-d2) - S * N(-d1) : S * N(d1) - disc * N(d2);
  b.delta = put ? N(d1) - 1 : N(d1);
  b.gamma = Density(d1) / (S * v * std::sqrt(T));
  b.theta = (-S * Density(d1) * v / (2 * std::sqrt(T)) + (put ? r * disc * N(-d2) : -r * disc * N(d2))) / 365;
  b.vega = S * Density(d1) * std::sqrt(T) / 100;
  b.rho = (put ? -K * T * std::exp(-r * T) * N(-d2) : K * T * std::exp(-r * T) * N(d2)) / 100;
  return b;
}
// The volatility under which the call is worth `price`, by plain bisection.
double ImpliedByBisection(double S, double K, double T, double r, double price) {
  double lo = 0.001, hi = 5;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (Bs(false, S, K, T, r, mid).price < price ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

constexpr double kT = 24.0 / 365;   // 2 June to 25 June 2025, plus one
constexpr double kRate = 0.04f;

struct Entry {
  int32_t slot1;
  float value1;
  int32_t slot2;
  float value2;
  int32_t kind;
  float result;
};
static_assert(sizeof(Entry) == 24);

class FormulaOptionTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadMarket({{12, 8, "10000001", "购2400"}, {12, 8, "10000002", "沽2600"}}));
    m_call = Ext(8, "10000001");
    m_put = Ext(8, "10000002");
    const int etf = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket("510050", 1));
    SetTerms(m_call, EtfTerms('C', 2.4f, 2506));
    SetTerms(m_put, EtfTerms('P', 2.6f, 2506));
    SetQuote(etf, 2.5f, 2.45f);
    OptionQuoteFields f{};
    f.histVolatility = 0.3f;
    SetOptionQuoteFields(&m_ext, f);
    SetQuote(m_call, 0.15f, 0.14f, 0, &m_ext);
    SetQuote(m_put, 0, 0.2f, 0, &m_ext);   // no trade today: the previous close
  }
  int Values(const char* code, void* buf, short count) {
    char text[32] = {};
    std::strcpy(text, code);
    return CalcDataCallBack(text, 8, 46, buf, count, {}, {}, 0, 0);
  }
  int m_call = -1, m_put = -1;
  ExtQuoteInfo m_ext = {};
};

TEST_F(FormulaOptionTest, DataCallbackOptionValues) {
  // count -1: the slots' current values; slot 12 is the rate, slot 3 is no slot.
  Entry q[1] = {{10, -1, 14, -1, 0, 0}};
  EXPECT_EQ(0, Values("10000001", q, -1));
  EXPECT_NEAR(0.3, q[0].value1, 1e-7);
  EXPECT_NEAR(2.5, q[0].value2, 1e-7);
  q[0] = {11, -1, 13, -1, 0, 0};
  Values("10000001", q, -1);
  EXPECT_NEAR(kT, q[0].value1, 1e-6);
  EXPECT_NEAR(2.4, q[0].value2, 1e-7);
  q[0] = {12, -1, 3, -7, 0, 0};
  Values("10000001", q, -1);
  EXPECT_NEAR(kRate, q[0].value1, 1e-7);
  EXPECT_EQ(-7, q[0].value2);

  // Each kind its result; the overrides change only their entry.
  const Textbook c = Bs(false, 2.5, 2.4, kT, kRate, 0.3);
  const Textbook moved = Bs(false, 2.6, 2.4, kT, kRate, 0.25);
  const Textbook dearer = Bs(false, 2.5, 2.4, kT, 0.06, 0.3);
  struct Case {
    Entry e;
    double want, tolerance;
  } cases[] = {
      {{0, 0, 0, 0, 5, 0}, c.price, 2e-5},      {{0, 0, 0, 0, 0, 0}, c.delta, 2e-5},
      {{0, 0, 0, 0, 3, 0}, c.gamma, 2e-4},      {{0, 0, 0, 0, 1, 0}, c.theta, 2e-6},
      {{0, 0, 0, 0, 4, 0}, c.vega, 2e-6},       {{0, 0, 0, 0, 2, 0}, c.rho, 2e-6},
      {{14, 2.6f, 10, 0.25f, 5, 0}, moved.price, 2e-5},
      {{12, 0.06f, 99, 5, 5, 0}, dearer.price, 2e-5},   // slot 99 is ignored
      {{13, 2.5f, 0, 0, 6, 9}, 0, 0},                   // no such kind: 0
  };
  std::vector<Entry> entries;
  for (const Case& k : cases) entries.push_back(k.e);
  EXPECT_EQ(0, Values("10000001", entries.data(), static_cast<short>(entries.size())));
  for (size_t i = 0; i < entries.size(); ++i)
    EXPECT_NEAR(cases[i].want, entries[i].result, cases[i].tolerance) << "entry " << i;

  // The put at its previous close; a security that is no option is refused untouched.
  Entry p[1] = {{0, 0, 0, 0, 5, 0}};
  Values("10000002", p, 1);
  EXPECT_NEAR(Bs(true, 2.5, 2.6, kT, kRate, 0.3).price, p[0].result, 2e-5);
  Entry untouched[1] = {{0, 0, 0, 0, 5, 42}};
  char code[] = "600000";
  EXPECT_EQ(0, CalcDataCallBack(code, 1, 46, untouched, 1, {}, {}, 0, 0));
  EXPECT_EQ(42, untouched[0].result);
}

TEST_F(FormulaOptionTest, InformationCallbackOptionFigures) {
  BYTE in[37] = {};
  const int16_t market = 8;
  std::memcpy(in, &market, 2);
  std::strcpy(reinterpret_cast<char*>(in) + 2, "10000001");
  float years = kComputeYears;
  std::memcpy(in + 33, &years, 4);
  float out[7] = {};
  int outLen = sizeof out;
  ASSERT_EQ(1, CalcInfoCallBack(34, in, sizeof in, out, outLen, 0));
  EXPECT_EQ(28, outLen);
  const Textbook c = Bs(false, 2.5, 2.4, kT, kRate, 0.3);
  EXPECT_NEAR(c.price, out[0], 2e-5);
  EXPECT_NEAR(c.delta, out[1], 2e-5);
  EXPECT_NEAR(c.rho, out[5], 2e-6);
  EXPECT_NEAR(ImpliedByBisection(2.5, 2.4, kT, kRate, 0.15), out[6], 1e-5);
  // The caller's years.
  years = 0.5f;
  std::memcpy(in + 33, &years, 4);
  CalcInfoCallBack(34, in, sizeof in, out, outLen, 0);
  EXPECT_NEAR(Bs(false, 2.5, 2.4, 0.5, kRate, 0.3).price, out[0], 2e-5);
  // No option, or no room for the figures.
  std::strcpy(reinterpret_cast<char*>(in) + 2, "10000009");
  EXPECT_EQ(0, CalcInfoCallBack(34, in, sizeof in, out, outLen, 0));
  std::strcpy(reinterpret_cast<char*>(in) + 2, "10000001");
  int small = 24;
  EXPECT_EQ(0, CalcInfoCallBack(34, in, sizeof in, out, small, 0));
}

TEST_F(FormulaOptionTest, ImpliedVolatilitySeries) {
  // The underlying's days in May 2025; the estimates end on 9 and 16 May.
  std::vector<BarRecord> days;
  const float closes[] = {2.40f, 2.44f, 2.42f, 2.47f, 2.45f, 2.50f, 2.48f, 2.52f, 2.49f, 2.55f};
  const long dates[] = {20250505, 20250506, 20250507, 20250508, 20250509,
                        20250512, 20250513, 20250514, 20250515, 20250516};
  for (int i = 0; i < 10; ++i) days.push_back(Day(dates[i], closes[i], closes[i], closes[i], closes[i], 100));
  WriteDayFile(1, "510050", days, 1000);
  g_lCodeTableDate = 20250602;

  std::vector<BYTE> in(46 + 3 * 23);
  auto put = [&](size_t off, auto v) { std::memcpy(in.data() + off, &v, sizeof v); };
  put(0, int16_t{8});
  std::strcpy(reinterpret_cast<char*>(in.data()) + 2, "10000001");
  put(33, int32_t{4});
  put(37, int32_t{5});
  in[41] = 1;
  put(42, int32_t{3});
  const tag_NTime at[3] = {{2025, 5, 9, 15, 0, 0}, {2025, 5, 16, 15, 0, 0}, {2025, 5, 16, 15, 0, 0}};
  const float prices[3] = {0.17f, 0.21f, 0.001f};   // the last below what it is worth at no volatility
  for (int k = 0; k < 3; ++k) {
    std::memcpy(in.data() + 46 + 23 * k, &at[k], sizeof at[k]);
    put(46 + 23 * k + 19, prices[k]);
  }
  float out[3] = {9, 9, 9};
  int outLen = sizeof out;
  ASSERT_EQ(1, CalcInfoCallBack(35, in.data(), static_cast<int>(in.size()), out, outLen, 0));
  EXPECT_EQ(12, outLen);
  // From 9 May: 48 days to 25 June, plus one; from 16 May 41, plus one.
  EXPECT_NEAR(ImpliedByBisection(2.45, 2.4, 48.0 / 365, kRate, 0.17), out[0], 2e-5);
  EXPECT_NEAR(ImpliedByBisection(2.55, 2.4, 41.0 / 365, kRate, 0.21), out[1], 2e-5);
  EXPECT_EQ(0, out[2]);
}

TEST_F(FormulaOptionTest, SecurityRecordOfAnOption) {
  CalcStockRecord r;
  std::memset(&r, 0x55, sizeof r);
  char code[] = "10000001";
  ASSERT_EQ(1, CalcDataCallBack(code, 8, 105, &r, 1, {}, {}, 0, 0));
  // S 2.5, K 2.4, P 0.15: leverage 16.67, intrinsic 0.1, premium 2 %.
  EXPECT_NEAR(2.5 / 0.15, r.afClass[0], 1e-4);
  EXPECT_NEAR(0.1, r.afClass[1], 1e-6);
  EXPECT_NEAR(2.0, r.afClass[2], 1e-4);
  const Textbook c = Bs(false, 2.5, 2.4, kT, kRate, 0.3);
  EXPECT_NEAR(c.price, r.afAssets[3], 2e-5);
  EXPECT_NEAR(c.delta, r.fUndistributed, 2e-5);
  EXPECT_NEAR(ImpliedByBisection(2.5, 2.4, kT, kRate, 0.15), r.fAdjNetPerShare, 1e-5);
  EXPECT_EQ(23, +r.fRatio177);   // days from 2 June to 25 June
  EXPECT_EQ(1, r.bOption);
}

}  // namespace
