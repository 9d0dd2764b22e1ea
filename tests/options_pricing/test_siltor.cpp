// The option calculation library: European prices and greeks against the textbook closed forms
// written out here, put-call parity, Black-76, the tree's convergence and early-exercise premium,
// implied-volatility round trips and "no solution", the domain guards and historical volatility.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "extlibs/siltor/siltor.h"

namespace {

// ---- The textbook, independent of the library.
double N(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Black-Scholes (futures = false) or Black-76 (the underlying is the futures price).
double Textbook(bool futures, bool put, double S, double K, double T, double r, double v) {
  double F = futures ? S : S * std::exp(r * T);
  double d1 = (std::log(F / K) + 0.5 * v * v * T) / (v * std::sqrt(T));
  double d2 = d1 - v * std::sqrt(T);
  double df = std::exp(-r * T);
  return put ? df * (K * N(-d2) - F * N(-d1)) : df * (F * N(d1) - K * N(d2));
}

siltor::Contract Make(bool futures, bool put, double S, double K, double T, double r,
                      bool american = false) {
  siltor::Contract c;
  c.futures = futures;
  c.put = put;
  c.american = american;
  c.S = S;
  c.K = K;
  c.T = T;
  c.r = r;
  return c;
}

double Price(const siltor::Contract& c, double v) {
  siltor::Figures f;
  EXPECT_TRUE(siltor::ModelFigures(c, v, &f));
  return f.price;
}

}  // namespace

TEST(SiltorPricing, EuropeanCallOfTheTextbook) {
  siltor::Contract c = Make(false, false, 100, 100, 1, 0.05);
  EXPECT_NEAR(10.4506, Price(c, 0.2), 5e-5);
  EXPECT_NEAR(Textbook(false, false, 100, 100, 1, 0.05, 0.2), Price(c, 0.2), 1e-12);
  // The entry point: per option for an exercise ratio of 1, in float.
  float p = 0;
  EXPECT_EQ(SILTOR_OK, Siltor_Index(0, 0, 0, 1, 100, 100, 1, 0.05f, 0.2f, 0, &p, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_NEAR(10.4506, p, 1e-4);
}

TEST(SiltorPricing, PutCallParityAndBlack76AcrossAGrid) {
  for (bool futures : {false, true})
    for (double S : {50.0, 100.0, 180.0})
      for (double K : {60.0, 100.0, 150.0})
        for (double T : {0.02, 0.5, 3.0})
          for (double v : {0.05, 0.3, 1.5}) {
            const double r = 0.04;
            double call = Price(Make(futures, false, S, K, T, r), v);
            double put = Price(Make(futures, true, S, K, T, r), v);
            double forward = futures ? S : S * std::exp(r * T);
            EXPECT_NEAR(call - put, std::exp(-r * T) * (forward - K), 1e-9)
                << futures << " S " << S << " K " << K << " T " << T << " v " << v;
            EXPECT_NEAR(Textbook(futures, false, S, K, T, r, v), call, 1e-9);
            EXPECT_NEAR(Textbook(futures, true, S, K, T, r, v), put, 1e-9);
          }
  // A futures option worked by hand: F 3000, K 3100, T 0.25, r 3%, vol 22%.
  double d1 = (std::log(3000.0 / 3100) + 0.5 * 0.22 * 0.22 * 0.25) / (0.22 * 0.5);
  double want = std::exp(-0.03 * 0.25) * (3000 * N(d1) - 3100 * N(d1 - 0.11));
  EXPECT_NEAR(want, Price(Make(true, false, 3000, 3100, 0.25, 0.03), 0.22), 1e-9);
}

// Each greek against a central difference of the textbook price, in the units of the entry point.
TEST(SiltorPricing, GreeksMatchTheTextbookDerivatives) {
  struct Case {
    bool futures, put;
    double S, K, T, r, v;
  } cases[] = {{false, false, 2.5, 2.4, 0.2, 0.03, 0.25}, {false, true, 2.5, 2.6, 0.6, 0.03, 0.3},
               {true, false, 3500, 3400, 0.1, 0.02, 0.2},  {true, true, 3500, 3700, 1.0, 0.02, 0.35}};
  for (const Case& k : cases) {
    auto P = [&](double S, double T, double r, double v) {
      return Textbook(k.futures, k.put, S, k.K, T, r, v);
    };
    const double hS = k.S * 1e-4, hT = 1e-5, hr = 1e-5, hv = 1e-5;
    const double delta = (P(k.S + hS, k.T, k.r, k.v) - P(k.S - hS, k.T, k.r, k.v)) / (2 * hS);
    const double gamma = (P(k.S + hS, k.T, k.r, k.v) - 2 * P(k.S, k.T, k.r, k.v) +
                          P(k.S - hS, k.T, k.r, k.v)) / (hS * hS);
    const double theta = -(P(k.S, k.T + hT, k.r, k.v) - P(k.S, k.T - hT, k.r, k.v)) / (2 * hT);
    const double rho = (P(k.S, k.T, k.r + hr, k.v) - P(k.S, k.T, k.r - hr, k.v)) / (2 * hr);
    const double vega = (P(k.S, k.T, k.r, k.v + hv) - P(k.S, k.T, k.r, k.v - hv)) / (2 * hv);

    siltor::Figures f;
    ASSERT_TRUE(siltor::EuropeanFigures(Make(k.futures, k.put, k.S, k.K, k.T, k.r), k.v, &f));
    EXPECT_NEAR(delta, f.delta, 1e-6);
    EXPECT_NEAR(gamma, f.gamma, 1e-4 * std::max(1.0, gamma));
    EXPECT_NEAR(theta, f.theta, 1e-5 * std::max(1.0, std::fabs(theta)));
    EXPECT_NEAR(rho, f.rho, 1e-5 * std::max(1.0, std::fabs(rho)));
    EXPECT_NEAR(vega, f.vega, 1e-5 * std::max(1.0, vega));

    // Per option with ratio 2: price and greeks halved, theta a day, vega and rho a point.
    float p, d, g, t, ve, rh;
    ASSERT_EQ(SILTOR_OK, Siltor_Index(k.futures, 0, k.put, 2, (float)k.S, (float)k.K, (float)k.T,
                                      (float)k.r, (float)k.v, 0, &p, &d, &g, &t, &ve, &rh, nullptr, 0));
    const double tol = 2e-4;
    EXPECT_NEAR(P(k.S, k.T, k.r, k.v) / 2, p, tol * std::max(1.0, std::fabs((double)p)));
    EXPECT_NEAR(delta / 2, d, tol);
    EXPECT_NEAR(gamma / 2, g, tol * std::max(1.0, gamma));
    EXPECT_NEAR(theta / 365 / 2, t, tol * std::max(1.0, std::fabs((double)t)));
    EXPECT_NEAR(vega / 100 / 2, ve, tol * std::max(1.0, std::fabs((double)ve)));
    EXPECT_NEAR(rho / 100 / 2, rh, tol * std::max(1.0, std::fabs((double)rh)));
  }
}

TEST(SiltorTree, ConvergesToBlackScholesAndPricesEarlyExercise) {
  for (bool put : {false, true}) {
    siltor::Contract c = Make(false, put, 100, 105, 0.75, 0.05);
    double tree = 0;
    ASSERT_TRUE(siltor::TreePrice(c, 0.25, false, 4000, &tree));
    EXPECT_NEAR(Textbook(false, put, 100, 105, 0.75, 0.05, 0.25), tree, 2e-3);
  }
  // The American put of S = K = 100, T = 1, r 5%, vol 20% is worth about 6.090 against 5.573
  // for the European one; the American call on a stock without payouts is never exercised early.
  siltor::Contract put = Make(false, true, 100, 100, 1, 0.05, true);
  double american = Price(put, 0.2);
  EXPECT_NEAR(6.090, american, 0.01);
  EXPECT_GT(american - Textbook(false, true, 100, 100, 1, 0.05, 0.2), 0.5);
  siltor::Contract call = Make(false, false, 100, 100, 1, 0.05, true);
  EXPECT_NEAR(Textbook(false, false, 100, 100, 1, 0.05, 0.2), Price(call, 0.2), 0.02);
  // Deep in the money the American put is worth its exercise.
  EXPECT_NEAR(60.0, Price(Make(false, true, 40, 100, 1, 0.05, true), 0.2), 1e-9);
  // Its greeks: delta of a put between -1 and 0, positive gamma and vega.
  siltor::Figures f;
  ASSERT_TRUE(siltor::TreeFigures(put, 0.2, siltor::kTreeSteps, &f));
  EXPECT_LT(f.delta, 0);
  EXPECT_GT(f.delta, -1);
  EXPECT_GT(f.gamma, 0);
  EXPECT_GT(f.vega, 0);
  EXPECT_LT(f.rho, 0);
  EXPECT_NEAR(-0.41, f.delta, 0.03);
}

TEST(SiltorImplied, RoundTripsFromFiveToTwoHundredPercent) {
  for (bool futures : {false, true})
    for (bool put : {false, true})
      for (double K : {90.0, 100.0, 110.0})
        for (double T : {0.25, 1.0})
          for (double v = 0.05; v <= 2.0001; v += 0.05) {
            siltor::Contract c = Make(futures, put, 100, K, T, 0.03);
            double price = Textbook(futures, put, 100, K, T, 0.03, v);
            if (price < 1e-3) continue;   // far out of the money: no volatility left to read
            double iv = -1;
            ASSERT_TRUE(siltor::ImpliedVolatility(c, price, 0.3, &iv)) << v;
            EXPECT_NEAR(v, iv, 1e-6) << futures << put << " K " << K << " T " << T;
          }
  // Through the entry point, in float, at the ends of the range.
  for (double v : {0.05, 0.5, 2.0}) {
    float price = (float)Textbook(false, false, 2.5, 2.5, 0.5, 0.03, v);
    float iv = Siltor_Yhbdl(0, 0, 0, 1, 2.5f, 2.5f, 0.5f, 0.25f, 0.03f, price);
    EXPECT_NEAR(v, iv, 1e-5) << v;
  }
  // The American put's volatility read back from its tree price.
  siltor::Contract am = Make(false, true, 100, 100, 1, 0.05, true);
  double iv = 0;
  ASSERT_TRUE(siltor::ImpliedVolatility(am, Price(am, 0.35), 0.2, &iv));
  EXPECT_NEAR(0.35, iv, 1e-6);
}

TEST(SiltorImplied, PricesOutsideTheBoundsHaveNoSolution) {
  // Call S 100, K 90: below what it is worth without volatility (intrinsic and carry), at or
  // above the underlying itself.
  double floor = 100 - 90 * std::exp(-0.03 * 0.5);
  EXPECT_EQ(kSiltorNoValue, Siltor_Yhbdl(0, 0, 0, 1, 100, 90, 0.5f, 0.2f, 0.03f, 9.0f));
  EXPECT_EQ(kSiltorNoValue, Siltor_Yhbdl(0, 0, 0, 1, 100, 90, 0.5f, 0.2f, 0.03f, (float)floor - 0.01f));
  EXPECT_EQ(kSiltorNoValue, Siltor_Yhbdl(0, 0, 0, 1, 100, 90, 0.5f, 0.2f, 0.03f, 100.0f));
  EXPECT_EQ(kSiltorNoValue, Siltor_Yhbdl(0, 1, 1, 1, 100, 120, 0.5f, 0.2f, 0.03f, 19.5f));   // American
  EXPECT_EQ(kSiltorNoValue, Siltor_Yhbdl(0, 0, 1, 1, 100, 120, 0.5f, 0.2f, 0.03f, 0));
  // Siltor_Index says so too, and in greeks mode 1 gives no figures.
  float p = 7, iv = 7, d = 7;
  EXPECT_EQ(SILTOR_NO_IMPLIED, Siltor_Index(0, 0, 0, 1, 100, 90, 0.5f, 0.03f, 0.2f, 9.0f, &p,
                                            nullptr, nullptr, nullptr, nullptr, nullptr, &iv, 0));
  EXPECT_EQ(0, iv);
  EXPECT_GT(p, 10);
  EXPECT_EQ(SILTOR_NO_IMPLIED, Siltor_Index(0, 0, 0, 1, 100, 90, 0.5f, 0.03f, 0.2f, 9.0f, &p, &d,
                                            nullptr, nullptr, nullptr, nullptr, &iv, 1));
  EXPECT_EQ(0, p);
  EXPECT_EQ(0, d);
  // Greeks mode 1 prices at the implied volatility: the theoretical price is the market price.
  float market = (float)Textbook(false, true, 100, 95, 0.5, 0.03, 0.4);
  EXPECT_EQ(SILTOR_OK, Siltor_Index(0, 0, 1, 1, 100, 95, 0.5f, 0.03f, 0.1f, market, &p, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, &iv, 1));
  EXPECT_NEAR(0.4, iv, 1e-5);
  EXPECT_NEAR(market, p, 1e-4);
}

// Every divisor guarded: no NaN, "no value" outside the domain, the limits at its edge.
TEST(SiltorDomain, OutsideInputsGiveNoValueAndEdgesGiveLimits) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Bad {
    float ratio, S, K, T, r, v, market;
  } bad[] = {{1, 0, 100, 1, 0.05f, 0.2f, 0},    {1, -5, 100, 1, 0.05f, 0.2f, 0},
             {1, 100, 0, 1, 0.05f, 0.2f, 0},    {1, 100, -1, 1, 0.05f, 0.2f, 0},
             {0, 100, 100, 1, 0.05f, 0.2f, 0},  {1, 100, 100, -0.1f, 0.05f, 0.2f, 0},
             {1, 100, 100, 1, 0.05f, -0.2f, 0}, {1, nan, 100, 1, 0.05f, 0.2f, 0},
             {1, 100, 100, 1, nan, 0.2f, 0},    {1, 100, 100, 1, 0.05f, nan, 0},
             {1, 100, 100, inf, 0.05f, 0.2f, 0}, {1, 100, 100, 1, 0.05f, 0.2f, nan}};
  for (const Bad& b : bad)
    for (int american : {0, 1}) {
      float o[7];
      for (float& x : o) x = 99;
      EXPECT_EQ(SILTOR_NO_VALUE, Siltor_Index(0, american, 0, b.ratio, b.S, b.K, b.T, b.r, b.v,
                                              b.market, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5],
                                              &o[6], 0));
      for (float x : o) EXPECT_EQ(0, x);
      // The volatility given to Siltor_Yhbdl is only where its search starts.
      if (b.v >= 0 && b.market == 0) {
        EXPECT_EQ(kSiltorNoValue,
                  Siltor_Yhbdl(0, american, 0, b.ratio, b.S, b.K, b.T, b.v, b.r, 5));
      }
    }
  // T = 0: intrinsic value, delta a step; vol 0: the discounted forward's intrinsic value.
  for (int american : {0, 1}) {
    float o[6];
    Siltor_Index(0, american, 1, 1, 90, 100, 0, 0.05f, 0.2f, 0, &o[0], &o[1], &o[2], &o[3], &o[4],
                 &o[5], nullptr, 0);
    EXPECT_FLOAT_EQ(10, o[0]);
    EXPECT_FLOAT_EQ(-1, o[1]);
    for (int k = 2; k < 6; ++k) EXPECT_EQ(0, o[k]) << k;
    Siltor_Index(0, american, 0, 1, 100, 90, 1, 0.05f, 0, 0, &o[0], &o[1], &o[2], &o[3], &o[4],
                 &o[5], nullptr, 0);
    EXPECT_NEAR(100 - 90 * std::exp(-0.05), o[0], 1e-4);
    EXPECT_FLOAT_EQ(1, o[1]);
    for (float x : o) EXPECT_TRUE(std::isfinite(x));
  }
}

TEST(SiltorHistory, VolatilityOfDayRecords) {
  // Closes alternating 10 and 10.1: returns +-ln(1.01) about a zero mean.
  const int n = 61;
  std::vector<unsigned char> recs(n * siltor::kDayRecordSize, 0xEE);
  for (int i = 0; i < n; ++i) {
    float c = i % 2 ? 10.1f : 10.0f;
    std::memcpy(&recs[i * siltor::kDayRecordSize + siltor::kDayCloseOffset], &c, 4);
  }
  double step = std::log(10.1f / 10.0f);
  EXPECT_NEAR(step * std::sqrt(250.0), Siltor_Lsbdl(recs.data(), n), 1e-5);
  // A close of 0 is no move on either side: closes 10, 10.1, 0, 10.1, 10 give returns
  // +s, 0, 0, -s.
  float c0 = 0;
  std::memcpy(&recs[2 * siltor::kDayRecordSize + siltor::kDayCloseOffset], &c0, 4);
  EXPECT_NEAR(std::sqrt(2 * step * step / 4) * std::sqrt(250.0), Siltor_Lsbdl(recs.data(), 5), 1e-5);
  // Two records: one return, no spread about its own mean.
  EXPECT_EQ(0, Siltor_Lsbdl(recs.data() + 3 * siltor::kDayRecordSize, 2));
  EXPECT_EQ(kSiltorNoValue, Siltor_Lsbdl(recs.data(), 1));
  EXPECT_EQ(kSiltorNoValue, Siltor_Lsbdl(nullptr, 10));
}
