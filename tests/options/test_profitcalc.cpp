// The profit-and-loss model over 510050 options of one month (and a later one), checked against
// plain payoff sums and the closed-form lognormal law: break-evens and extremes, the added
// underlying leg, the multiple, ranges and their texts, the long walk, margins and the margin
// multiplier's setting.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "options/contracts/qqdatafiles.h"
#include "extlibs/siltor/siltor.h"
#include "options/profit/qqprofitcalc.h"
#include "options_fixture.h"
#include "platform/sys/profile.h"
#include "tests/common/testfolders.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"

namespace {

struct Contract {
  const char* code;
  char cp;
  float strike;
  int yymm;
  // Premium per unit of the underlying; one contract covers 10000 units, so 0.1 means 1000.
  float last;
};
// SetUp loads these rows as options on 510050. The call with strike 150 stands far above the
// others so that a break-even can lie very far from the spot price.
const Contract kContracts[] = {
    {"10000001", 'C', 2.4f, 2606, 0.17f}, {"10000002", 'P', 2.4f, 2606, 0.02f},
    {"10000003", 'C', 2.5f, 2606, 0.1f},  {"10000004", 'P', 2.5f, 2606, 0.05f},
    {"10000005", 'C', 2.6f, 2606, 0.05f}, {"10000006", 'P', 2.6f, 2606, 0.1f},
    {"10000007", 'C', 2.7f, 2606, 0.02f}, {"10000008", 'P', 2.7f, 2606, 0.18f},
    {"10000009", 'C', 150.0f, 2606, 0.001f},
    {"10000011", 'C', 2.5f, 2609, 0.15f},
};

// Fixture that fills the shared market data with the options, their quotes and two underlyings.
// Strategy() then builds the record a test passes to the calculator, and Payoff() works out
// independently what it should earn at expiry.
class ProfitCalcTest : public OptionsTest {
 protected:
  // The market has to be loaded before Ext() can turn a code into an index, and each contract
  // needs its index before terms and quotes are set. The wrappers are needed because a failed
  // ASSERT inside a helper leaves just that helper, not SetUp.
  void SetUp() override {
    OptionsTest::SetUp();
    std::vector<ExtDef> defs;
    for (const Contract& c : kContracts) defs.push_back({12, 8, c.code, "opt"});
    // Kept out of kContracts because the loop below gives each row there the terms of a 510050
    // option.
    defs.push_back({12, 8, "10000021", "opt"});   // a put on 600000
    ASSERT_NO_FATAL_FAILURE(LoadMarket(defs));
    for (const Contract& c : kContracts) {
      const int i = Ext(8, c.code);
      ASSERT_NO_FATAL_FAILURE(SetTerms(i, EtfTerms(c.cp, c.strike, c.yymm)));
      ASSERT_NO_FATAL_FAILURE(SetQuote(i, c.last, c.last, 100));
    }
    // Starts from the fund option's terms and replaces the underlying code, leaving a put with
    // strike 8.0 on the stock.
    OptionContractTerms t = EtfTerms('P', 8.0f, 2606);
    std::snprintf(t.underCode, sizeof t.underCode, "600000");
    ASSERT_NO_FATAL_FAILURE(SetTerms(Ext(8, "10000021"), t));
    ASSERT_NO_FATAL_FAILURE(SetQuote(Ext(8, "10000021"), 0.3f, 0.3f, 100));
    m_etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    m_stock = g_pHqDataMgr->GetIndexByMarketCode("600000", 1);
    // Last price 2.55 and previous close 2.5 differ on purpose-built checks: the cost of an
    // underlying leg takes the first, the opening margin the second.
    ASSERT_NO_FATAL_FAILURE(SetQuote(m_etf, 2.55f, 2.5f, 1000));
    ASSERT_NO_FATAL_FAILURE(SetQuote(m_stock, 8.2f, 8.0f, 1000));
    // The day count includes both ends: 25 - 2 + 1 = 24.
    ServerDate = 20260602;   // 2606 expires on the 25th: 24 days
    // Global settings; the lognormal test repeats the 0.03 in its own formula, so the two must
    // stay equal.
    UserSettings.NORISK_RATE = 0.03f;
    UserSettings.CalcGreeksType = 0;
  }

  // A strategy of legs (side, code, volume) on 510050.
  struct Leg {
    // 0 buys, 1 sells.
    int bs;
    const char* code;   // null: the underlying
    // Contracts for an option but single units for the underlying, so 10000 units balance one
    // contract.
    int volume;
  };
  // Without an underlying given, the record points to 510050. The list must fit the record's leg
  // array, as the loop does not check its length.
  QQClRecord Strategy(std::initializer_list<Leg> legs, int kind = 0, int under = -1) {
    QQClRecord r;
    // legNum must start at 0 because the loop uses it as the write position.
    std::memset(&r, 0, sizeof r);
    r.index = under >= 0 ? under : m_etf;
    r.kind = kind;
    for (const Leg& l : legs) {
      QQClLeg& g = r.legs[r.legNum++];
      g.bs = static_cast<BYTE>(l.bs);
      if (!l.code) {
        // An underlying leg carries the same index as the strategy itself.
        g.cp = kLegUnderlying;
        g.index = r.index;
      } else {
        g.index = Ext(8, l.code);
        g.cp = Leg0Cp(l.code);
      }
      g.volume = l.volume;
    }
    return r;
  }
  // Returns 0 for a call and 1 for a put. A code outside the table counts as a put, which is right
  // for 10000021.
  static BYTE Leg0Cp(const char* code) {
    for (const Contract& c : kContracts)
      if (std::strcmp(c.code, code) == 0) return c.cp == 'C' ? 0 : 1;
    return 1;
  }
  // The plain payoff at expiry of options of the nearest month and the underlying.
  float Payoff(const QQClRecord& r, float S) const {
    // Adds up the legs without using the calculator, so an error in the model cannot cancel itself
    // out in the comparison. Expiry months are not looked at, hence the limit to the nearest
    // month.
    double sum = 0;
    for (int i = 0; i < r.legNum; ++i) {
      const QQClLeg& l = r.legs[i];
      const int sign = l.bs ? -1 : 1;
      if (l.cp == kLegUnderlying) {
        // 2.55 is the last price set in SetUp, and the volume is already in units, so there is no
        // factor of 10000. Selling 10000 units with S at 2.65 gives about -1000.
        sum += sign * (S - 2.55) * l.volume;
        continue;
      }
      for (const Contract& c : kContracts)
        if (Ext(8, c.code) == l.index) {
          const double intrinsic = c.cp == 'C' ? std::max<double>(S - c.strike, 0) : std::max<double>(c.strike - S, 0);
          // The premium is taken off before the sign is applied, so a sold leg gains it. A bought
          // 2.5 call at S = 2.7 earns (0.2 - 0.1) * 10000 = 1000.
          sum += sign * (intrinsic - c.last) * 10000 * l.volume;
        }
    }
    return static_cast<float>(sum);
  }

  int m_etf = -1, m_stock = -1;
};

TEST_F(ProfitCalcTest, ABoughtCallBreaksEvenAtStrikePlusCostWithUnboundedGain) {
  CQQProfitCalc calc;
  ASSERT_TRUE(calc.SetStrategy(Strategy({{0, "10000003", 1}}), FALSE));
  EXPECT_EQ(24, calc.days[0]);
  EXPECT_EQ(24, calc.nearestDays);
  EXPECT_EQ(10000, calc.units[0]);
  EXPECT_EQ(1, calc.breakEvenCount);
  // Strike 2.5 plus premium 0.1; the tolerance is just over one tick of 0.0001.
  EXPECT_NEAR(2.6f, calc.breakEven[0], 0.00011f);
  EXPECT_EQ("∞", calc.maxGainText);
  EXPECT_NEAR(-1000.0f, calc.maxLoss, 0.01f);
  EXPECT_EQ("-1000.00元", calc.maxLossText);
  // Entry 0 describes the prices below the break-even and entry 1 those above it; 1 stands for
  // profit.
  EXPECT_EQ(0, calc.rangeProfit[0]);
  EXPECT_EQ(1, calc.rangeProfit[1]);
  EXPECT_EQ("支出 1000.00元", calc.PremiumText());

  // Sold, the loss is unbounded and the premium received is the gain.
  ASSERT_TRUE(calc.SetStrategy(Strategy({{1, "10000003", 2}}), FALSE));
  // Two contracts sold at 0.1 bring in 2 * 0.1 * 10000 = 2000, which is also the most this
  // position can earn.
  EXPECT_EQ("-∞", calc.maxLossText);
  EXPECT_EQ("2000.00元", calc.maxGainText);
  EXPECT_EQ("收入 2000.00元", calc.PremiumText());
}

TEST_F(ProfitCalcTest, AtExpiryTheModelEqualsThePlainPayoffSum) {
  const struct {
    const char* name;
    QQClRecord r;
    // Expected count of zero crossings. The butterfly costs 0.17 + 0.05 - 2 * 0.1 = 0.02, giving
    // 2.42 and 2.58. Three 2.6 calls against 10000 sold units cross at 2.40, where the fall pays
    // for the 0.15 premium, and at 2.70.
    int breakEvens;
  } cases[] = {
      {"bull call spread", Strategy({{0, "10000003", 1}, {1, "10000005", 1}}), 1},
      {"bear put spread", Strategy({{0, "10000008", 1}, {1, "10000004", 1}}), 1},
      {"short straddle", Strategy({{1, "10000003", 1}, {1, "10000004", 1}}), 2},
      {"butterfly", Strategy({{0, "10000001", 1}, {1, "10000003", 2}, {0, "10000005", 1}}), 2},
      {"calls against a sold underlying", Strategy({{0, "10000005", 3}, {1, nullptr, 10000}}), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CQQProfitCalc calc;
    ASSERT_TRUE(calc.SetStrategy(c.r, FALSE));
    // The step does not divide the 0.1 between strikes, so the samples fall at varying distances
    // from the kinks.
    for (float S = 2.0f; S < 3.2f; S += 0.0137f) EXPECT_NEAR(Payoff(c.r, S), calc.ExpiryPL(S), 0.05f) << S;
    EXPECT_EQ(c.breakEvens, calc.breakEvenCount);
    for (int k = 0; k < calc.breakEvenCount; ++k) {
      // At a true crossing the payoffs on either side have opposite signs and their product is not
      // positive; the 0.001 forgives rounding when one of them is nearly zero.
      const float b = calc.breakEven[k];
      // The sign changes within one tick of every break-even.
      EXPECT_LE(Payoff(c.r, b - 0.0001f) * Payoff(c.r, b + 0.0001f), 0.001f) << b;
    }
    EXPECT_FALSE(calc.maxGainText.empty() || calc.maxLossText.empty());
  }
  // The bull call spread: finite extremes from its two flat stretches.
  CQQProfitCalc calc;
  ASSERT_TRUE(calc.SetStrategy(Strategy({{0, "10000003", 1}, {1, "10000005", 1}}), FALSE));
  // The net premium of 0.05 is lost below 2.5, and above 2.6 the spread of 0.1 less that premium
  // is kept: 500 each way.
  EXPECT_NEAR(-500.0f, calc.maxLoss, 0.01f);
  EXPECT_NEAR(500.0f, calc.maxGain, 0.01f);
  EXPECT_NEAR(2.55f, calc.breakEven[0], 0.00011f);
}

TEST_F(ProfitCalcTest, KindHundredGetsItsUnderlyingLegAndTheMultipleScalesVolumes) {
  CQQProfitCalc calc;
  // Kind 101 with three legs gets a fourth, a bought underlying of 10000 units.
  QQClRecord r = Strategy({{0, "10000003", 1}, {1, "10000005", 2}, {0, "10000007", 1}}, 101);
  ASSERT_TRUE(calc.SetStrategy(r, FALSE));
  ASSERT_EQ(4, +calc.current.legNum);
  const QQClLeg& u = calc.current.legs[3];
  EXPECT_EQ(kLegUnderlying, u.cp);
  EXPECT_EQ(0, u.bs);
  EXPECT_EQ(10000, +u.volume);
  EXPECT_EQ(m_etf, +u.index);
  float costs[4];
  calc.LegCosts(costs);
  EXPECT_FLOAT_EQ(2.55f, costs[3]);   // no book: the last price
  // Strategy() filled in the index alone, so market and code were derived from it by SetStrategy.
  EXPECT_EQ(1, +calc.current.setcode);
  EXPECT_STREQ("510050", calc.current.code);
  // Four legs already: nothing added; another kind: nothing added.
  r = Strategy({{0, "10000003", 1}, {1, "10000005", 1}, {0, "10000007", 1}, {1, "10000001", 1}}, 100);
  ASSERT_TRUE(calc.SetStrategy(r, FALSE));
  EXPECT_EQ(4, +calc.current.legNum);
  ASSERT_TRUE(calc.SetStrategy(Strategy({{0, "10000003", 1}}, 103), FALSE));
  EXPECT_EQ(1, +calc.current.legNum);

  ASSERT_TRUE(calc.SetStrategy(Strategy({{0, "10000003", 1}, {1, "10000005", 2}}), FALSE));
  const float loss = calc.maxLoss;
  calc.SetMultiple(TRUE, 3);
  EXPECT_EQ(3, +calc.current.legs[0].volume);
  EXPECT_EQ(6, +calc.current.legs[1].volume);
  EXPECT_NEAR(3 * loss, calc.maxLoss, 0.05f);
  // The calculator itself raises zero to 1, so the volumes cannot vanish.
  calc.SetMultiple(TRUE, 0);   // at least 1
  EXPECT_EQ(1, calc.multiple);
  // Switched off, the 3 passed in is ignored: the multiple returns to 1 and the volumes to those
  // of the original strategy.
  calc.SetMultiple(FALSE, 3);
  EXPECT_EQ(1, calc.multiple);
  EXPECT_EQ(2, +calc.current.legs[1].volume);
  EXPECT_NEAR(loss, calc.maxLoss, 0.05f);
  // A refresh keeps the user's costs, a new strategy drops them.
  const float user[4] = {0.2f, 0.01f, 0, 0};
  // FALSE turns the book prices off, so the typed costs count.
  calc.SetUserCosts(user, FALSE);
  ASSERT_TRUE(calc.SetStrategy(Strategy({{0, "10000003", 1}, {1, "10000005", 2}}), TRUE));
  EXPECT_EQ(0, calc.useBook);
  EXPECT_FLOAT_EQ(0.2f, calc.userCosts[0]);
  ASSERT_TRUE(calc.SetStrategy(Strategy({{0, "10000003", 1}, {1, "10000005", 2}}), FALSE));
  EXPECT_EQ(1, calc.useBook);
  EXPECT_FLOAT_EQ(0, calc.userCosts[0]);
  // An underlying that is not there: nothing computed.
  QQClRecord lost = Strategy({{0, "10000003", 1}});
  // An index outside the loaded data makes SetStrategy return FALSE, so its result must be checked
  // before the figures are read.
  lost.index = 99999;
  EXPECT_FALSE(calc.SetStrategy(lost, FALSE));
}

TEST_F(ProfitCalcTest, RangesFollowTheLognormalLaw) {
  CQQProfitCalc calc;
  // The last two numbers are the left and right edges of the plot. From 100 to 700 there are 601
  // pixels, which is the number of samples expected below.
  calc.SetGeometry({0, 800, 300, 100, 700});
  ASSERT_TRUE(calc.SetStrategy(Strategy({{0, "10000003", 1}}), FALSE));
  calc.volatility = 0.25f;
  // Assigning the volatility does not update mu, s or the ranges; Recompute derives them from it.
  calc.Recompute();
  // The drift is the rate less half the variance: 0.03 - 0.03125 = -0.00125 a year.
  const double mu = std::log(2.55) + (0.03 - 0.25 * 0.25 / 2) * calc.T;
  const double sd = 0.25 * std::sqrt(calc.T);
  EXPECT_NEAR(mu, calc.mu, 1e-6);
  EXPECT_NEAR(sd, calc.s, 1e-6);
  EXPECT_NEAR(std::exp(mu - 3 * sd), calc.pLo, 1e-6);
  ASSERT_EQ(601u, calc.cumulative.size());
  // The normal distribution function written with erfc; at x = e^mu it gives 0.5.
  auto law = [&](double x) { return 0.5 * std::erfc(-(std::log(x) - mu) / (sd * std::sqrt(2.0))); };
  for (double x : {2.35, 2.45, 2.55, 2.6, 2.7, 2.8}) EXPECT_NEAR(law(x), calc.ProbabilityBelow(x), 0.01) << x;
  // One break-even: a loss range below, a profit range above it, their probabilities adding up.
  ASSERT_EQ(2u, calc.ranges.size());
  EXPECT_EQ(0, calc.ranges[0].profit);
  EXPECT_EQ(1, calc.ranges[1].profit);
  EXPECT_NEAR(calc.breakEven[0], calc.ranges[0].high, 1e-6f);
  const std::string profit = calc.ProfitRangeText(), loss = calc.LossRangeText();
  // Position 0 means that the text begins with the break-even.
  EXPECT_EQ(0u, profit.find("2.6")) << profit;
  EXPECT_NE(std::string::npos, profit.find(" ～ ∞  概率:")) << profit;
  EXPECT_EQ(0u, loss.find("0 ～ 2.6")) << loss;
  // atof reads the number after the colon and stops at the percent sign.
  const double p = std::atof(profit.substr(profit.find(':') + 1).c_str()),
               l = std::atof(loss.substr(loss.find(':') + 1).c_str());
  EXPECT_NEAR(100.0, p + l, 0.02);
  EXPECT_NEAR(100 * (1 - law(2.6)), p, 1.0);
  // The mappings between prices, pixels and samples stay on the axis.
  EXPECT_EQ(100, calc.PriceToX(static_cast<float>(calc.pLo) + 1e-5f));
  EXPECT_NEAR(calc.pHi, calc.XToPrice(700), 1e-5);
  EXPECT_EQ(0, calc.XToSample(100));
  // The table's last index is 600, so the right edge already maps past it and the result needs a
  // bounds check before it is used as an index.
  EXPECT_GT(calc.XToSample(700), 600);
  // A straight-line mapping would give some thousands of pixels; prices far off the axis get a
  // much larger number instead.
  EXPECT_GT(calc.PriceToX(10.0f), 100000);

  // Without spread the law is the point e^mu, and nothing is NaN.
  calc.volatility = 0;
  calc.Recompute();
  EXPECT_TRUE(calc.cumulative.empty());
  // e^mu is about 2.555, so all the probability lies between 2.5 and 2.6 and the result jumps from
  // 0 to 1.
  EXPECT_FLOAT_EQ(0.0f, calc.ProbabilityBelow(2.5f));
  EXPECT_FLOAT_EQ(1.0f, calc.ProbabilityBelow(2.6f));
  EXPECT_EQ(std::string::npos, calc.ProfitRangeText().find("nan"));
}

TEST_F(ProfitCalcTest, AlwaysProfitableHasNoBreakEvenAndAFlatAxis) {
  CQQProfitCalc calc;
  ASSERT_TRUE(calc.SetStrategy(Strategy({{0, "10000003", 1}, {1, "10000003", 1}}), FALSE));
  // The same call is bought at 0.05 and sold at 0.1. The payoffs cancel at any price and 0.05 *
  // 10000 = 500 remains.
  const float costs[4] = {0.05f, 0.1f, 0, 0};
  calc.SetUserCosts(costs, FALSE);
  EXPECT_EQ(0, calc.breakEvenCount);
  EXPECT_EQ(1, calc.rangeProfit[0]);
  EXPECT_EQ("0 ～ ∞  概率:100%", calc.ProfitRangeText());
  EXPECT_EQ("--  概率:--", calc.LossRangeText());
  EXPECT_EQ("500.00元", calc.maxGainText);
  // Highest and lowest result are equal, so the scale is 0 and must not be divided by.
  EXPECT_FLOAT_EQ(0.0f, calc.valuePerPixel);   // the graph draws its frame only
  ASSERT_EQ(1u, calc.ranges.size());
}

TEST_F(ProfitCalcTest, AFarBreakEvenIsFoundPastTheWalkCap) {
  CQQProfitCalc calc;
  ASSERT_TRUE(calc.SetStrategy(Strategy({{0, "10000003", 1}, {0, "10000009", 1}}), FALSE));
  // Paying 110 for the 2.5 call puts the break-even at 112.5. That is below the other call's
  // strike of 150, and this one costs nothing, so it does not shift the result.
  const float costs[4] = {110.0f, 0, 0, 0};
  calc.SetUserCosts(costs, FALSE);
  ASSERT_EQ(1, calc.breakEvenCount);
  EXPECT_NEAR(112.5f, calc.breakEven[0], 0.0011f);   // 110,000 ticks of 0.001 above the strike
  EXPECT_GT(calc.lowPrice, 0.0f);   // never below one tick
}

TEST_F(ProfitCalcTest, OpeningMarginsFollowTheExchangeFormula) {
  CQQProfitCalc calc;
  // Sets the factor to 1 so that the saved or default setting does not enter the expected amounts.
  calc.SetMarginMultiplier(1.0f);
  ASSERT_TRUE(calc.SetStrategy(Strategy({{1, "10000005", 2}, {1, "10000004", 1}, {0, "10000003", 1}}), FALSE));
  double m = 0;
  ASSERT_TRUE(calc.OpeningMargin(&m));
  // 510050 is a fund: 0.12 and 0.07 on both sides; S the previous close 2.5.
  const double call = 0.05 + std::max(0.12 * 2.5 - 0.1, 0.07 * 2.5);
  // The put is at the money, so nothing is deducted: 0.05 + 0.3 = 0.35, below the cap of its
  // strike. The call is 0.1 out of the money and needs 0.05 + 0.2 = 0.25.
  const double put = std::min(0.05 + std::max(0.12 * 2.5 - 0.0, 0.07 * 2.5), 2.5);
  // (2 * 0.25 + 0.35) * 10000 = 8500; the bought call adds nothing.
  EXPECT_NEAR((2 * call + put) * 10000, m, 0.5);
  calc.SetMarginMultiplier(1.5f);
  // A changed multiplier takes effect at the next query, without setting the strategy again.
  ASSERT_TRUE(calc.OpeningMargin(&m));
  EXPECT_NEAR((2 * call + put) * 10000 * 1.5, m, 0.5);
  // A put on a Shanghai stock: high 0.19.
  ASSERT_TRUE(calc.SetStrategy(Strategy({{1, "10000021", 1}}, 0, m_stock), FALSE));
  calc.SetMarginMultiplier(1.0f);
  ASSERT_TRUE(calc.OpeningMargin(&m));
  // 0.3 + 1.52 = 1.82 per unit, or 18200.
  EXPECT_NEAR(std::min(0.3 + std::max(0.19 * 8.0 - 0.0, 0.10 * 8.0), 8.0) * 10000, m, 0.5);
  // The margin curve values the sold legs at the price given, on the margin day.
  calc.volatility = 0.2f;
  float t[4], K[4];
  calc.YearsAtDay(0, t);
  calc.LegStrikes(K);
  float F = 0;
  Siltor_Index(0, 0, 1, 1.0f, 7.0f, 8.0f, t[0], 0.03f, 0.2f, 0, &F, nullptr, nullptr, nullptr,
               nullptr, nullptr, nullptr, 0);
  // A put with strike 8 is worth about 1 at a price of 7; this shows that the model wrote a real
  // value over the initial 0.
  ASSERT_GT(F, 0.9f);
  // In the money there is no deduction, so 0.19 * 7 = 1.33 is added to the model value in place of
  // the quoted premium.
  EXPECT_NEAR(std::min(F + 0.19 * 7.0, 8.0) * 10000, calc.CalcMargin(calc.Underlying(), 7.0f, t, K), 1.0);
}

TEST_F(ProfitCalcTest, WithTheFuturesPluginLoggedInItsMarginsCount) {
  namespace fs = std::filesystem;
  const std::string root = MakeTestRoot("plugin", {"QHPlugins"});
  ASSERT_FALSE(root.empty());
  fs::copy_file(FUTURES_PLUGIN_PATH, fs::path(root) / "QHPlugins" / "Ebraxon.dll");
  // The folders must be set before the module is started, since it is loaded from there.
  SetModuleHostDirs((root + "/").c_str(), (root + "/").c_str());
  ASSERT_TRUE(StartOptModule(kOptFutures, 0));
  ASSERT_TRUE(IsOptModulePresent(kOptFutures));
  CQQProfitCalc calc;
  ASSERT_TRUE(calc.SetStrategy(Strategy({{1, "10000005", 2}, {1, "10000004", 1}, {0, "10000003", 1}}), FALSE));
  // Starts at a value no margin can have, so a result that was never written would show.
  double m = -1;
  ASSERT_TRUE(calc.OpeningMargin(&m));
  EXPECT_NEAR(2 * 1234.5, m, 1e-6);   // the put's query fails: it adds nothing
  ASSERT_TRUE(calc.SetStrategy(Strategy({{1, "10000004", 1}}), FALSE));
  ASSERT_TRUE(calc.OpeningMargin(&m));
  // A failed query still counts as an answer of 0, and it replaces the amount left in m by the
  // previous call.
  EXPECT_DOUBLE_EQ(0.0, m);
  // The module is released before its folder is deleted, because Windows does not delete the file
  // of a loaded library.
  FreeOptModule(kOptFutures);
  SetModuleHostDirs(nullptr, nullptr);
  fs::remove_all(root);
}

TEST_F(ProfitCalcTest, TheMarginMultiplierSettingKeepsTwoDecimals) {
  // Before anything is saved the multiplier reads as 1.2.
  EXPECT_FLOAT_EQ(1.2f, ReadQQMarginMultiplier());
  ASSERT_TRUE(SaveQQMarginMultiplier(1.234f));
  char text[32] = {};
  GetPrivateProfileStringA("QQSYT", "bzjcs", "", text, sizeof text, QQDataPath("QQConfig.ini").c_str());
  EXPECT_STREQ("1.23", text);
  EXPECT_FLOAT_EQ(1.23f, ReadQQMarginMultiplier());
  // A new calculator takes the saved multiplier when it is constructed.
  EXPECT_FLOAT_EQ(1.23f, CQQProfitCalc().marginMultiplier);
}

}  // namespace
