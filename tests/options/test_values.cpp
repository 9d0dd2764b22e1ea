// Value figures and greeks of option contracts from the store: the worked examples, the price and
// underlying-price rules, the greeks against the textbook formula with the custom volatility,
// greeks mode 1, the 20-second cache on a monotonic clock, and the implied volatility.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/settings/usersettings.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/marketclock.h"
#include "options/contracts/customvol.h"
#include "options/contracts/optionvalue.h"
#include "options_fixture.h"

namespace {

double N(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
// Black-Scholes as the textbook writes it: price and delta.
double Bs(bool put, double S, double K, double T, double r, double v, double* delta = nullptr) {
  double d1 = (std::log(S / K) + (r + 0.5 * v * v) * T) / (v * std::sqrt(T));
  double d2 = d1 - v * std::sqrt(T);
  if (delta) *delta = put ? N(d1) - 1 : N(d1);
  return put ? K * std::exp(-r * T) * N(-d2) - S * N(-d1) : S * N(d1) - K * std::exp(-r * T) * N(d2);
}

long long g_now = 0;
long long Clock() { return g_now; }

class ValueTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadMarket({{12, 8, "10000001", "购2400"}, {12, 8, "10000002", "沽2600"},
                                        {3, 47, "IF2506", "沪深2506"}}));
    m_call = Ext(8, "10000001");
    m_put = Ext(8, "10000002");
    m_etf = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket("510050", 1));
    SetTerms(m_call, EtfTerms('C', 2.4f, 2506));   // expires 20250625
    SetTerms(m_put, EtfTerms('P', 2.6f, 2506));
    SetQuote(m_etf, 2.5f, 2.45f);
    SetQuote(m_call, 0.15f, 0.14f, 0, &m_ext);
    SetQuote(m_put, 0.2f, 0.21f, 0, &m_ext);
    g_now = 1000;
    SetOptionFigureClock(&Clock);
  }
  void TearDown() override {
    SetOptionFigureClock(nullptr);
    OptionsTest::TearDown();
  }
  void SetCustomVol(float percent) {
    QQBdlSetRecord r;
    std::memset(&r, 0, sizeof r);
    r.setcode = 1;
    std::snprintf(r.code, sizeof r.code, "510050");
    r.n = 1;
    r.months[0] = 202506;
    r.vols[0] = percent;
    g_QQBdlSet = {r};
  }
  struct Greeks {
    float price = 0, delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0, iv = 0;
  };
  Greeks All(int index) {
    Greeks g;
    CurrQuote q{};
    ExtQuoteInfo x{};
    g_pHqDataMgr->GetExtQuote(Sec(index), &q, nullptr, &x, nullptr);
    CalcQQGreeks(Sec(index), &q, &x, &g.price, &g.delta, &g.gamma, &g.theta, &g.vega, &g.rho, &g.iv);
    return g;
  }
  float PriceOnly(int index) {
    float p = 0;
    CurrQuote q{};
    ExtQuoteInfo x{};
    g_pHqDataMgr->GetExtQuote(Sec(index), &q, nullptr, &x, nullptr);
    CalcQQGreeks(Sec(index), &q, &x, &p, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return p;
  }
  int m_call = -1, m_put = -1, m_etf = -1;
  ExtQuoteInfo m_ext = {};
};

struct Values {
  float intrinsic = 9, time = 9, premium = 9, leverage = 9, moneyness = 9, breakEven = 9,
        distance = 9;
};
Values ValuesOf(const StockInfo* s, const ExtQuoteInfo* x = nullptr) {
  Values v;
  CurrQuote q{};
  g_pHqDataMgr->GetExtQuote(s, &q, nullptr, nullptr, nullptr);
  CalcQQValueInfo(s, &q, x, &v.intrinsic, &v.time, &v.premium, &v.leverage, &v.moneyness,
                  &v.breakEven, &v.distance);
  return v;
}

}  // namespace

TEST_F(ValueTest, ValueFiguresOfTheWorkedExamples) {
  // Call S 2.5, K 2.4, P 0.15, R 1.
  Values c = ValuesOf(Sec(m_call));
  EXPECT_NEAR(0.1, c.intrinsic, 1e-6);
  EXPECT_NEAR(0.05, c.time, 1e-6);
  EXPECT_NEAR(2.0, c.premium, 1e-4);
  EXPECT_NEAR(16.67, c.leverage, 0.005);
  EXPECT_NEAR(4.17, c.moneyness, 0.005);
  EXPECT_NEAR(2.55, c.breakEven, 1e-6);
  EXPECT_EQ(0, c.distance);   // market 32 only
  // Put K 2.6, P 0.2.
  Values p = ValuesOf(Sec(m_put));
  EXPECT_NEAR(0.1, p.intrinsic, 1e-6);
  EXPECT_NEAR(0.1, p.time, 1e-6);
  EXPECT_NEAR(4.0, p.premium, 1e-4);
  EXPECT_NEAR(2.4, p.breakEven, 1e-6);
  EXPECT_NEAR(12.5, p.leverage, 1e-4);
  EXPECT_NEAR(0.1 * 100 / 2.6, p.moneyness, 1e-4);
}

TEST_F(ValueTest, PriceAndUnderlyingRules) {
  // No trade today: the previous close stands in; with none either, every figure is 0.
  SetQuote(m_call, 0, 0.16f, 0, &m_ext);
  EXPECT_NEAR(0.06, ValuesOf(Sec(m_call)).time, 1e-6);
  SetQuote(m_call, 0, 0, 0, &m_ext);
  Values none = ValuesOf(Sec(m_call));
  for (float v : {none.intrinsic, none.time, none.premium, none.leverage, none.moneyness,
                  none.breakEven, none.distance})
    EXPECT_EQ(0, v);
  // The underlying below the record's reference volume: S = P - price offset (0.15 + 0.05).
  SetQuote(m_call, 0.15f, 0.14f, 0, &m_ext);
  SetQuote(m_etf, 2.5f, 2.45f, 50);
  ExtQuoteInfo x{};
  OptionQuoteFields f;
  GetOptionQuoteFields(x, &f);
  f.refVolume = 100;
  f.priceOffset = -2.55f;
  SetOptionQuoteFields(&x, f);
  EXPECT_NEAR(0.3, ValuesOf(Sec(m_call), &x).intrinsic, 1e-5);
  f.refVolume = 0;   // no reference volume: the underlying's own price
  SetOptionQuoteFields(&x, f);
  EXPECT_NEAR(0.1, ValuesOf(Sec(m_call), &x).intrinsic, 1e-6);
  // Not an option, or another call/put letter: nothing.
  EXPECT_EQ(0, ValuesOf(Sec(Ext(47, "IF2506"))).breakEven);
  OptionContractTerms odd = EtfTerms('X', 2.4f, 2506);
  SetTerms(m_call, odd);
  EXPECT_EQ(0, ValuesOf(Sec(m_call)).breakEven);
}

TEST_F(ValueTest, GreeksFollowTheTextbookWithTheCustomVolatility) {
  SetCustomVol(30);   // 30% for 510050's June 2025 month, whatever the historical volatility
  OptionQuoteFields f{};
  f.histVolatility = 0.9f;
  SetOptionQuoteFields(&m_ext, f);
  SetQuote(m_call, 0.15f, 0.14f, 0, &m_ext);
  const double T = 24.0 / 365;   // 2 June to 25 June, plus one
  double delta = 0;
  double price = Bs(false, 2.5, 2.4, T, 0.04f, 0.3, &delta);
  Greeks g = All(m_call);
  EXPECT_NEAR(price, g.price, 2e-5);
  EXPECT_NEAR(delta, g.delta, 2e-5);
  EXPECT_GT(g.gamma, 0);
  EXPECT_LT(g.theta, 0);
  EXPECT_GT(g.vega, 0);
  EXPECT_GT(g.rho, 0);
  // The implied volatility prices the call at its market price 0.15.
  EXPECT_NEAR(0.15, Bs(false, 2.5, 2.4, T, 0.04f, g.iv), 1e-5);

  // Greeks mode 1: the figures at the implied volatility, so the theoretical price is the market's.
  UserSettings.CalcGreeksType = 1;
  g_now += 100;
  Greeks m = All(m_call);
  EXPECT_NEAR(0.15, m.price, 1e-5);
  EXPECT_NEAR(g.iv, m.iv, 1e-6);

  // Expiry unknown: priced at T = 0, the intrinsic value.
  UserSettings.CalcGreeksType = 0;
  OptionContractTerms t = EtfTerms('C', 2.4f, 2506);
  t.expiryDate = 0;
  SetTerms(m_call, t);
  g_now += 100;
  EXPECT_NEAR(0.1, PriceOnly(m_call), 1e-6);
  // Without the extended quote record nothing is computed.
  float p = 9;
  CurrQuote q{};
  CalcQQGreeks(Sec(m_call), &q, nullptr, &p, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(0, p);
}

TEST_F(ValueTest, CachedFiguresLastTwentySecondsOnAMonotonicClock) {
  SetCustomVol(25);
  g_now = 0;   // the first second of the clock: nothing computed yet reads as computed now
  const float first = PriceOnly(m_call);
  EXPECT_GT(first, 0.1f);
  SetQuote(m_etf, 2.7f, 2.45f);   // the underlying moves
  g_now = 10;
  EXPECT_EQ(first, PriceOnly(m_call));   // from the cache
  float p = 0, gamma = 0;
  CurrQuote q{};
  ExtQuoteInfo x{};
  g_pHqDataMgr->GetExtQuote(Sec(m_call), &q, nullptr, &x, nullptr);
  CalcQQGreeks(Sec(m_call), &q, &x, &p, nullptr, &gamma, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(first, p);
  const double T = 24.0 / 365;
  double d1 = (std::log(2.7 / 2.4) + (0.04f + 0.5 * 0.25 * 0.25) * T) / (0.25 * std::sqrt(T));
  EXPECT_NEAR(std::exp(-0.5 * d1 * d1) / std::sqrt(2 * M_PI) / (2.7 * 0.25 * std::sqrt(T)), gamma,
              1e-4);   // not cached yet: computed at the new price
  g_now = 25;
  const float later = PriceOnly(m_call);
  EXPECT_NEAR(Bs(false, 2.7, 2.4, T, 0.04f, 0.25), later, 2e-5);
  // A stamp of the same second of an older period is no longer fresh.
  SetQuote(m_etf, 2.5f, 2.45f);
  g_now = 25 + 65535;
  EXPECT_NEAR(Bs(false, 2.5, 2.4, T, 0.04f, 0.25), PriceOnly(m_call), 2e-5);
}

TEST_F(ValueTest, ImpliedVolatilityOfGivenPrices) {
  const double T = 24.0 / 365;
  for (double v : {0.1, 0.25, 0.8}) {
    float price = (float)Bs(true, 2.5, 2.6, T, 0.04f, v);
    EXPECT_NEAR(v, CalcQQImpliedVol(Sec(m_put), &m_ext, 2.5f, price), 1e-4) << v;
  }
  // Below what the put is worth without volatility: no volatility, 0.
  EXPECT_EQ(0, CalcQQImpliedVol(Sec(m_put), &m_ext, 2.5f, 0.05f));
  EXPECT_EQ(0, CalcQQImpliedVol(Sec(Ext(47, "IF2506")), &m_ext, 2.5f, 0.2f));
  EXPECT_EQ(0, CalcQQImpliedVol(Sec(m_put), &m_ext, 0, 0.2f));   // no underlying price
}

// A Hong Kong warrant (market 32) is priced against its related security: the index its name
// names, else the share its extended quote record numbers; none, no figures.
TEST_F(OptionsTest, HongKongWarrantsTakeTheirRelatedSecurity) {
  ASSERT_NO_FATAL_FAILURE(LoadMarket({{0, 27, "HSI", "恒生指数"},
                                      {0, 31, "00700", "腾讯控股"},
                                      {5, 32, "13001", "恒指购C"},
                                      {5, 32, "12345", "腾讯购A"}}));
  auto terms = [](float strike, float second) {
    OptionContractTerms t = EtfTerms('C', strike, 2506);
    t.productKind = 'C';
    t.secondLevel = second;
    t.underCode[0] = 0;   // a warrant names no underlying of its own
    return t;
  };
  const int hsi = Ext(27, "HSI"), tencent = Ext(31, "00700");
  const int indexWarrant = Ext(32, "13001"), shareWarrant = Ext(32, "12345");
  SetTerms(indexWarrant, terms(19000, 18000));
  SetTerms(shareWarrant, terms(300, 0));
  SetQuote(hsi, 20000, 19900);
  SetQuote(tencent, 320, 318);
  SetQuote(indexWarrant, 1200, 1100);
  SetQuote(shareWarrant, 25, 24);

  Values v = ValuesOf(Sec(indexWarrant));
  EXPECT_NEAR(1000, v.intrinsic, 1e-3);
  EXPECT_NEAR(200, v.time, 1e-3);
  EXPECT_NEAR(20200, v.breakEven, 1e-2);
  EXPECT_NEAR(2000.0 * 100 / 18000, v.distance, 1e-3);   // S 20000 against the second level

  ExtQuoteInfo numbered{};
  SetExtUnderlyingNo(&numbered, 700);
  EXPECT_NEAR(20, ValuesOf(Sec(shareWarrant), &numbered).intrinsic, 1e-4);
  EXPECT_EQ(0, ValuesOf(Sec(shareWarrant)).breakEven);   // no number, no name: no underlying
}
