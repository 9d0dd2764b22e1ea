// The strategy screening run over a 510050 month of ten strikes: generation counts, moneyness,
// the win count and the kept set against a plain enumeration with the test's own payoff, the
// capital with the exchange margin, ranking, validation and stopping; and the figures of listed
// strategies (margins by underlying, probabilities, the screening-results variant).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/settings/usersettings.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "options/contracts/optionchain.h"
#include "options/screening/qqclscreen.h"
#include "options/strategy/qqclfigures.h"
#include "options_fixture.h"

namespace {

class ScreeningTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    static char codes[20][9];
    std::vector<EtfContract> c;
    for (int k = 0; k < 10; ++k)
      for (int side = 0; side < 2; ++side) {
        char* code = codes[k * 2 + side];
        std::snprintf(code, 9, "1000%02d%02d", k, side);
        const float K = 2.05f + 0.1f * k;
        const float intrinsic = side == 0 ? std::max(2.5f - K, 0.0f) : std::max(K - 2.5f, 0.0f);
        const float price = std::round((intrinsic + 0.04f) * 10000) / 10000;
        c.push_back({code, side == 0 ? 'C' : 'P', K, 2606, 'M', price, price});
      }
    ASSERT_NO_FATAL_FAILURE(LoadEtfContracts(c));
    etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    ASSERT_NO_FATAL_FAILURE(SetQuote(etf, 2.5f, 2.5f, 1000));
    std::memset(&product, 0, sizeof product);
    std::snprintf(product.Code, sizeof product.Code, "510050");
    product.nMarket = 1;
    product.nCount = 1;
    product.lMonthKey[0] = MakeOptionMonthCode(2606, 'M');
    ServerDate = 20260602;
    in.product = &product;
    in.underlying = etf;
    in.choices = DefaultQQClChose();
  }
  int Contract(int k, int side) const {
    char code[9];
    std::snprintf(code, sizeof code, "1000%02d%02d", k, side);
    return Ext(8, code);
  }
  float Strike(int index) const {
    OptionContractTerms t{};
    GetOptionContractTerms(*g_pHqDataMgr->GetExtInfoByIndex(index), &t);
    return t.strike;
  }
  float Last(int index) const {
    CurrQuote q{};
    g_pHqDataMgr->GetExtQuote(Sec(index), &q, nullptr, nullptr, nullptr);
    return q.fNow;
  }
  // The test's own payoff at expiry of one-month candidates: premium the last price.
  double Payoff(const QQClRecord& c, double P) const {
    double sum = 0;
    for (int k = 0; k < c.legNum; ++k) {
      const QQClLeg& l = c.legs[k];
      const double K = Strike(l.index), prem = Last(l.index);
      const double intrinsic = l.cp == 0 ? std::max(P - K, 0.0) : std::max(K - P, 0.0);
      sum += (l.bs == 0 ? intrinsic - prem : prem - intrinsic) * 10000 * std::max<int>(1, +l.volume);
    }
    return sum;
  }
  FuturesProduct product{};
  QQClScreenInputs in;
  int etf = -1;
};

}  // namespace

TEST_F(ScreeningTest, GenerationCountsOfTheCatalogueRules) {
  struct {
    int strategy;
    size_t count;
  } const cases[] = {{0, 10}, {3, 10}, {4, 100}, {5, 100}, {6, 45}, {9, 45}, {14, 10},
                     {16, 20}, {19, 20}, {20, 12}, {24, 20}, {26, 12}};
  CQQClScreenRun run;
  for (const auto& c : cases) {
    in.strategy = c.strategy;
    run.Generate(in);
    EXPECT_EQ(run.candidates.size(), c.count) << c.strategy;
  }
  // Strategy 6: the bought call below the sold one; 14 on one strike.
  in.strategy = 6;
  run.Generate(in);
  for (const QQClRecord& r : run.candidates) EXPECT_LT(Strike(r.legs[0].index), Strike(r.legs[1].index));
  in.strategy = 14;
  run.Generate(in);
  EXPECT_EQ(+run.candidates[3].legs[1].index, Contract(3, 1));
  EXPECT_EQ(+run.candidates[3].kind, 117);
  EXPECT_EQ(+run.candidates[3].index, etf);
  // 26 stops a row's walk at the first L that does not fit: for N = 0 the rows 0, 1, 2, 3 and
  // 0, 2, 4, 6 and 0, 3, 6, 9.
  in.strategy = 26;
  run.Generate(in);
  EXPECT_EQ(Strike(run.candidates[2].legs[3].index), Strike(Contract(9, 0)));
  // The at-the-money strike: S 2.5 lies between 2.45 and 2.55; the lower one.
  EXPECT_FLOAT_EQ(run.atm[0], Strike(Contract(4, 0)));
  in.product = nullptr;
  run.Generate(in);
  EXPECT_TRUE(run.candidates.empty());
}

TEST_F(ScreeningTest, WinCountStepsOverAnIntegerIndex) {
  CQQClScreenRun run;
  in.strategy = 0;
  run.Generate(in);
  const QQClRecord c = run.candidates[0];
  run.eval = QQClEvalInfo{};
  run.eval.decimals = 4;
  struct {
    float from, to;
    int samples;
  } const cases[] = {{2.5f, 2.75f, 1001}, {2.5f, 2.5f, 1}, {2.6f, 2.5f, 0}, {2.5f, 2.5005f, 6},
                     {90000.0f, 90010.0f, 1001}};
  for (const auto& k : cases) {
    int samples = 0, wins = 0;
    run.CountWins(c, k.from, k.to, &samples, &wins);
    EXPECT_EQ(samples, k.samples) << k.from << " " << k.to;
  }
  // A bought call, strike 2.5, premium 0.1, unit 10000.
  QQClRecord call = c;
  run.eval.strike[0] = 2.5f;
  run.eval.premium[0] = 0.1f;
  run.eval.unit[0] = 10000;
  EXPECT_NEAR(run.CalcPayoff(call, 2.7f), 1000, 0.05);
  EXPECT_NEAR(run.CalcPayoff(call, 2.5f), -1000, 0.05);
  EXPECT_NEAR(run.CalcPayoff(call, 2.1f), -1000, 0.05);
  // A payoff of exactly 0 is no win: premium 0 at and below the strike.
  run.eval.premium[0] = 0;
  int samples = 0, wins = 0;
  run.CountWins(call, 2.4f, 2.5f, &samples, &wins);
  EXPECT_EQ(wins, 0);
}

TEST_F(ScreeningTest, KeptSetEqualsAPlainEnumerationAndTheThresholdIsStrict) {
  in.strategy = 6;   // 复式 温涨: bull call spreads
  // A price whose sample grid meets no break-even exactly (a payoff of 0 there is rounding).
  const float S = 2.5013f;
  ASSERT_NO_FATAL_FAILURE(SetQuote(etf, S, 2.5f, 1000));
  in.choices.riseOn = 1;
  in.choices.lowerBound[0] = 1;
  in.choices.upperBound[0] = 10;
  CQQClScreenRun run;
  run.Generate(in);
  // The plain enumeration's probabilities.
  const int dec = GetPriceDecimals(Sec(Contract(0, 0)));
  const double tick = std::pow(10.0, -dec);
  std::vector<double> prob;
  for (const QQClRecord& c : run.candidates) {
    const float from = S * (1 + 1 / 100.0f), to = S * (1 + 10 / 100.0f);
    const double step = std::max((double)(to - from) * 0.001, tick);
    int samples = 0, wins = 0;
    for (long i = 0; from + i * step <= to + 1e-9; ++i) {
      ++samples;
      wins += Payoff(c, (float)(from + i * step)) > 0;
    }
    prob.push_back(wins * 100.0 / samples);
  }
  // A threshold equal to one of them: that one is left out, the higher ones kept.
  std::vector<double> sorted = prob;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  ASSERT_GE(sorted.size(), 3u);
  const double threshold = sorted[sorted.size() - 2];
  in.choices.threshold = (float)threshold;
  std::vector<QQClRecord> out;
  ASSERT_EQ(run.Run(in, &out), 0);
  using Legs = std::pair<int, int>;
  std::vector<Legs> expected;
  for (size_t k = 0; k < prob.size(); ++k)
    if ((float)prob[k] > (float)threshold)
      expected.push_back({+run.candidates[k].legs[0].index, +run.candidates[k].legs[1].index});
  std::vector<Legs> got;
  for (const QQClRecord& r : out) got.push_back({+r.legs[0].index, +r.legs[1].index});
  EXPECT_EQ(got, expected);
  EXPECT_FALSE(got.empty());
  EXPECT_LT(got.size(), prob.size());

  // Top 3: the highest probabilities first; N 0 keeps nothing.
  in.choices.rankKind = 1;
  in.choices.topN = 3;
  ASSERT_EQ(run.Run(in, &out), 0);
  ASSERT_EQ(out.size(), 3u);
  in.choices.topN = 0;
  run.Run(in, &out);
  EXPECT_TRUE(out.empty());
}

TEST_F(ScreeningTest, MoneynessFlagsPerLeg) {
  in.strategy = 0;
  CQQClScreenRun run;
  std::vector<QQClRecord> out;
  in.choices.threshold = -1;   // keep every valued candidate
  in.choices.riseOn = 1;
  // All off keeps all; only the at-the-money flag keeps the strike nearest S.
  for (int k = 0; k < 4; ++k) in.choices.itmCheck[k] = in.choices.atmCheck[k] = in.choices.otmCheck[k] = 0;
  run.Run(in, &out);
  EXPECT_EQ(out.size(), 10u);
  in.choices.atmCheck[0] = 1;
  run.Run(in, &out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(+out[0].legs[0].index, Contract(4, 0));
  // Only in the money: calls below S.
  in.choices.atmCheck[0] = 0;
  in.choices.itmCheck[0] = 1;
  run.Run(in, &out);
  EXPECT_EQ(out.size(), 5u);
  for (const QQClRecord& r : out) EXPECT_LT(Strike(r.legs[0].index), 2.5f);
}

TEST_F(ScreeningTest, CapitalAndTargetPriceMode) {
  // A sold put 2.35 (row 3): premium the last price 0.04, previous close 0.04.
  CQQClScreenRun run;
  in.strategy = 2;
  run.Generate(in);
  QQClRecord put = run.candidates[3];
  run.FillEval(put);
  const double margin = (0.04 + std::max(2.5 * 0.12 - 0.15, 2.35 * 0.07)) * 10000;
  EXPECT_NEAR(run.CalcCapital(put), -0.04 * 10000 + margin, 0.5);
  // Volume 0: one contract in the profit, none in the capital.
  put.legs[0].volume = 0;
  EXPECT_NEAR(run.CalcCapital(put), 0, 0.01);
  EXPECT_NEAR(run.CalcPayoff(put, 3.0f), 400, 0.05);

  // Mode 1: target price 0 keeps nothing; a target of 3.0 ranks by profit.
  in.choices.mode = 1;
  in.choices.threshold = 0;
  std::vector<QQClRecord> out;
  in.choices.targetPrice = 0;
  run.Run(in, &out);
  EXPECT_TRUE(out.empty());
  in.choices.targetPrice = 3.0f;
  in.choices.rankKind = 1;
  in.choices.topN = 2;
  run.Run(in, &out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_GE(Payoff(out[0], 3.0), Payoff(out[1], 3.0));
}

TEST_F(ScreeningTest, ValidationStopAndRankKeys) {
  std::vector<QQClRecord> out(3);
  in.strategy = 4;
  in.choices.fallOn = 1;
  in.choices.lowerBound[1] = 0;
  EXPECT_EQ(CQQClScreenRun().Run(in, &out), 2);
  EXPECT_EQ(out.size(), 3u);
  EXPECT_STREQ(QQClScreenBoundsMessage(2), "标的价格下跌设置不合法!");
  in.choices.lowerBound[1] = 1;
  // A stop at the first pumping point values nothing.
  CQQClScreenRun run;
  int pumps = 0;
  run.Run(in, &out, [&] { return ++pumps < 3; });
  EXPECT_TRUE(run.stopped);
  EXPECT_EQ(pumps, 3);
  EXPECT_EQ(CompareRankKeys(55.00004, 55.00008), 0);
  EXPECT_EQ(CompareRankKeys(55.1, 55.0), 1);
  EXPECT_EQ(FindAtmStrike(nullptr, nullptr, 0, 2.5f), 2.5f - FLT_MAX);
}

TEST_F(ScreeningTest, FiguresMarginsByUnderlyingAndProbabilities) {
  // A short straddle on 2.45: the fund rates whatever the leg order.
  auto strategy = [&](std::initializer_list<std::pair<int, int>> legs, int bs) {
    QQClRecord r;
    std::memset(&r, 0, sizeof r);
    r.index = etf;
    for (auto [k, side] : legs) {
      QQClLeg& l = r.legs[r.legNum++];
      l.bs = (BYTE)bs;
      l.cp = (BYTE)side;
      l.index = Contract(k, side);
      l.volume = 1;
    }
    return r;
  };
  const double call = (0.09 + std::max(2.5 * 0.12 - 0, 2.5 * 0.07)) * 10000;
  const double put = std::min(0.04 + std::max(2.5 * 0.12 - 0.05, 2.45 * 0.07), 2.45) * 10000;
  CQQClFigures fig;
  fig.Rebuild({strategy({{4, 0}, {4, 1}}, 1), strategy({{4, 1}, {4, 0}}, 1), strategy({{4, 0}}, 0)}, false);
  fig.CalcColumn(-1);
  EXPECT_NEAR(fig.rows[0].fig[kFigMargin], call + put, 0.5);
  EXPECT_NEAR(fig.rows[1].fig[kFigMargin], call + put, 0.5);
  EXPECT_NEAR(fig.rows[0].fig[kFigPremium], (0.09 + 0.04) * 10000, 0.5);
  EXPECT_NEAR(fig.rows[2].fig[kFigPremium], -0.09 * 10000, 0.5);
  EXPECT_EQ(fig.rows[2].fig[kFigMargin], 0);
  EXPECT_EQ(fig.rows[2].fig[kFigMaxProfit], kQQClUnlimited);
  // The bought call's probability: above its break-even under the law.
  const QQClEvalInfo& info = fig.rows[2].info;
  EXPECT_NEAR(fig.rows[2].fig[kFigWinProb], (1 - GetQQClBelowProb(info, info.breakEven[0])) * 100, 1e-3);
  EXPECT_GT(fig.rows[2].fig[kFigDelta], 0);

  // The screening-results variant: only the range outlook, 5 % either side.
  QQClChoseRecord ch = DefaultQQClChose();
  ch.rangeOn = 1;
  fig.choices = &ch;
  fig.Rebuild({strategy({{4, 0}, {4, 1}}, 1)}, true);
  fig.CalcClFigures(0, -1);
  const QQClRecord& s = fig.rows[0].strategy;
  const QQClEvalInfo& e = fig.rows[0].info;
  int ticks = 0, wins = 0;
  const double tick = std::pow(10.0, -e.decimals);
  for (double P = 2.375; P < 2.625 - tick / 2; P += tick, ++ticks) wins += Payoff(s, P + tick / 2) > 0;
  EXPECT_NEAR(fig.rows[0].fig[kFigWinProb], wins * 100.0 / ticks, 0.5);
  EXPECT_NEAR(fig.rows[0].fig[kFigMaxProfit], Payoff(s, 2.45), 0.5);
  EXPECT_NEAR(fig.rows[0].fig[kFigMaxLoss], std::min(Payoff(s, 2.375), Payoff(s, 2.625)), 0.5);
}
