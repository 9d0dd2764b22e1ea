// CalcMarketTotals over a small store, against sums worked out by hand: A shares with their H and
// B shares taken off, B shares by their circulating shares at the dollar and Hong Kong rates, a
// loss-making company, one without a report period, and the securities that do not count.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/settings/usersettings.h"
#include "datastore/basedata/financefields.h"
#include "panels/markettotals.h"
#include "tests/datastore/datastore_fixture.h"

namespace {

class MarketTotalsTest : public DataStoreTest {
 protected:
  // Base-data figures of a security (10^4 shares, 10^4 yuan) and its snapshot's previous close.
  void Set(const char* code, int market, float total, float h, float b, float circulating,
           float prevClose, float months, float profit, float assets) {
    StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(code, (short)market);
    ASSERT_NE(nullptr, s) << code;
    s->fFinance[kFinZGB] = total;
    s->fFinance[kFinHG] = h;
    s->fFinance[kFinBG] = b;
    s->fLTAG = circulating;
    s->fReportMonths = months;
    s->fFinance[kFinJLY] = profit;
    s->fFinance[kFinJZC] = assets;
    CurrQuote q{};
    q.fPrevClose = prevClose;
    g_pHqDataMgr->SetCurrQuote((short)market, s->nRow, &q, nullptr);
  }
};

TEST_F(MarketTotalsTest, AnEmptyStoreGivesSevenZeros) {
  CHqDataMgr empty;
  MarketTotals t;
  std::memset(&t, 0x55, sizeof t);
  CalcMarketTotals(2, &t, &empty);
  const float* f = &t.totalShares;
  for (int i = 0; i < 7; ++i) EXPECT_EQ(0.0f, f[i]) << i;
}

TEST_F(MarketTotalsTest, SharesValuesAndAverages) {
  UserSettings.USD_RATE = 6.380f;
  UserSettings.HKD_RATE = 0.810f;
  LoadStore({Stock("000001", "A1", 0), Stock("200002", "B1", 0), Stock("159901", "F1", 0)},
            {Stock("600000", "A2", 1), Stock("600004", "A3", 1), Stock("900901", "B2", 1),
             Stock("999999", "I1", 1)});
  Set("000001", 0, 1000, 100, 50, 600, 10, 12, 120, 1000);
  Set("200002", 0, 500, 0, 0, 200, 5, 12, 10, 100);     // B share: circulating only, x 0.81
  Set("159901", 0, 800, 0, 0, 800, 1, 12, 10, 100);     // a fund: left out
  Set("600000", 1, 2000, 0, 0, 2000, 8, 6, -30, 4000);  // a loss
  Set("600004", 1, 100, 0, 0, 100, 10, 0, 50, 500);     // no report period: totals only
  Set("900901", 1, 300, 0, 0, 100, 0.5f, 12, 10, 100);  // B share x 6.38
  Set("999999", 1, 9000, 0, 0, 9000, 3000, 12, 10, 100);

  MarketTotals sz, sh, both;
  CalcMarketTotals(0, &sz);
  CalcMarketTotals(1, &sh);
  CalcMarketTotals(7, &both);
  // Shenzhen: 1000 - 100 - 50 = 850 and 200; values 850 x 10 x 10^4 + 200 x 4.05 x 10^4.
  EXPECT_FLOAT_EQ(1050, sz.totalShares);
  EXPECT_FLOAT_EQ(800, sz.totalFloatShares);
  EXPECT_FLOAT_EQ(93100000, sz.abMarketValue);
  EXPECT_FLOAT_EQ(68100000, sz.floatMarketValue);
  EXPECT_NEAR(1e8 / 1.2e6, sz.avgPE, 1e-3);   // V 1000 x 10 x 10^4, E 120 x 120000 / 12
  EXPECT_NEAR(10.0, sz.avgPB, 1e-5);
  EXPECT_NEAR(0.12, sz.avgROE, 1e-7);
  // Shanghai: the loss leaves no profit to divide by; the priced value over the net assets.
  EXPECT_FLOAT_EQ(2200, sh.totalShares);
  EXPECT_FLOAT_EQ(3190000 + 160000000 + 10000000, sh.abMarketValue);
  EXPECT_EQ(0.0f, sh.avgPE);
  EXPECT_NEAR(1.6e8 / 4e7, sh.avgPB, 1e-5);
  EXPECT_NEAR(-6e5 / 4e7, sh.avgROE, 1e-7);
  // Both: the loss lowers the profit of the Shenzhen company.
  EXPECT_FLOAT_EQ(3250, both.totalShares);
  EXPECT_NEAR(2.6e8 / 6e5, both.avgPE, 1e-2);
  EXPECT_NEAR(2.6e8 / 5e7, both.avgPB, 1e-5);
  EXPECT_NEAR(6e5 / 5e7, both.avgROE, 1e-7);
}

TEST_F(MarketTotalsTest, NoReportPeriodsGiveZeroAveragesButFullTotals) {
  LoadStore({Stock("000001", "A1", 0), Stock("000002", "A2", 0)}, {Stock("999999", "I1", 1)});
  Set("000001", 0, 100, 0, 0, 50, 10, 0, 10, 100);
  Set("000002", 0, 200, 0, 0, 80, 5, 0, 10, 100);
  MarketTotals t;
  CalcMarketTotals(0, &t);
  EXPECT_FLOAT_EQ(300, t.totalShares);
  EXPECT_FLOAT_EQ(100 * 10 * 1e4 + 200 * 5 * 1e4, t.abMarketValue);
  EXPECT_EQ(0.0f, t.avgPE);
  EXPECT_EQ(0.0f, t.avgPB);
  EXPECT_EQ(0.0f, t.avgROE);
}

}  // namespace
