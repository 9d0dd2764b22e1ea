// The index contribution calculator: its refusals, the weights and the points a price change
// gives, a tab's points summing to the index's move, the banded free-float ratio and the
// composite's choice of constituents; and the eight calculators built from a small store.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "../datastore/datastore_fixture.h"
#include "panels/indexcontrib.h"
#include "records/stockrecs.h"

namespace {

StockInfo Sec(const char* code, int market = 1) {
  StockInfo s{};
  std::snprintf(s.Code, sizeof s.Code, "%s", code);
  s.nMarket = static_cast<BYTE>(market);
  return s;
}

TEST(IndexContrib, RefusalsOfTheCalculator) {
  CIndexContribCalc c;
  const StockInfo a = Sec("600000");
  EXPECT_EQ(0, c.AddConstituent(1, &a, 10, 10, 100));   // not ready
  EXPECT_EQ(0, c.Init("", 3000, 10));
  EXPECT_EQ(0, c.Init("x", 0.0005f, 10));
  EXPECT_EQ(0, c.Init("x", 3000, 0));
  EXPECT_EQ(0, c.ready);
  ASSERT_EQ(1, c.Init("上证指数", 3000, 2));
  const StockInfo empty = Sec("");
  EXPECT_EQ(0, c.AddConstituent(1, &empty, 10, 10, 100));
  EXPECT_EQ(0, c.AddConstituent(1, &a, 10, 0.00005f, 100));
  EXPECT_EQ(0, c.AddConstituent(1, &a, 10, 10, 0.00005f));
  EXPECT_EQ(1, c.AddConstituent(1, &a, 10, 10, 100));
  EXPECT_EQ(1, c.AddConstituent(1, &a, 10, 10, 100));
  EXPECT_EQ(0, c.AddConstituent(1, &a, 10, 10, 100));   // maxCount reached
  EXPECT_EQ(0, c.UpdatePrice(1, "600000", 11));          // no weights yet
  EXPECT_EQ(0, c.GetEntries(nullptr));
  // An empty sum leaves the calculator without weights.
  CIndexContribCalc none;
  none.Init("x", 100, 5);
  EXPECT_EQ(0, none.ComputeWeights());
  EXPECT_EQ(0, none.weightsDone);
}

TEST(IndexContrib, ATabSumsToTheIndexMove) {
  CIndexContribCalc c;
  ASSERT_EQ(1, c.Init("沪深300", 4000, 100));
  const struct {
    const char* code;
    float prev, now, shares;
  } rows[] = {{"600000", 10, 11, 500}, {"600036", 30, 29.4f, 200}, {"601318", 50, 50.5f, 120}, {"600519", 1700, 1700, 12}};
  for (const auto& r : rows) {
    const StockInfo s = Sec(r.code);
    ASSERT_EQ(1, c.AddConstituent(1, &s, r.prev, r.prev, r.shares));
  }
  ASSERT_EQ(1, c.ComputeWeights());
  double sumPrev = 0, sumNow = 0;
  for (const auto& r : rows) {
    sumPrev += (double)r.shares * r.prev;
    sumNow += (double)r.shares * r.now;
    EXPECT_EQ(1, c.UpdatePrice(1, r.code, r.now));
  }
  EXPECT_EQ(0, c.UpdatePrice(0, "600000", 12));   // another market: no entry
  EXPECT_EQ(1, c.UpdatePrice(1, "600000", 11));   // a lower-case code would match as well
  const IndexContribEntry* e = nullptr;
  ASSERT_EQ(4, c.GetEntries(&e));
  double points = 0;
  for (int i = 0; i < 4; ++i) points += e[i].contribution;
  EXPECT_NEAR(4000 * (sumNow / sumPrev - 1), points, 1e-3);
  // One entry by hand: (11 - 10) x 4000 x 500 / sum.
  EXPECT_NEAR(1.0 * 4000 * 500 / sumPrev, e[0].contribution, 1e-4);
  // A price of 0 keeps the last price and contributes nothing.
  EXPECT_EQ(1, c.UpdatePrice(1, "600036", 0));
  EXPECT_FLOAT_EQ(29.4f, e[1].last);
  EXPECT_EQ(0.0f, e[1].contribution);
}

TEST(IndexContrib, TheFreeFloatBands) {
  const struct {
    float ratio, band;
  } cases[] = {{0.05f, 0.05f}, {0.1f, 0.1f}, {0.15f, 0.2f}, {0.25f, 0.3f}, {0.3f, 0.3f},
               {0.45f, 0.5f},  {0.69f, 0.7f}, {0.71f, 1.0f}, {1.0f, 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(c.band, BandedFreeFloat(c.ratio * 1000, 1000), 1e-6) << c.ratio;
  EXPECT_EQ(0.0f, BandedFreeFloat(50, 0));
}

TEST(IndexContrib, TheShanghaiCompositeLeavesNewAndNamedNListingsOut) {
  StockInfo a = Sec("600000");
  a.fFinance[0] = 3000;   // total
  a.fFinance[4] = 0;
  a.fFinance[5] = 500;    // H shares
  a.lListDate = 19991110;
  EXPECT_FLOAT_EQ(2500, CompositeShares(0, a, 10, 20240110));
  a.lListDate = 20231231;   // 10 days before
  EXPECT_EQ(0.0f, CompositeShares(0, a, 10, 20240110));
  a.lListDate = 20231227;   // 14 days before
  EXPECT_FLOAT_EQ(2500, CompositeShares(0, a, 10, 20240110));
  a.lListDate = 19950101;
  std::snprintf(a.Name, sizeof a.Name, "N浦发");
  EXPECT_EQ(0.0f, CompositeShares(0, a, 10, 20240110));
  a.Name[0] = 0;
  EXPECT_EQ(0.0f, CompositeShares(0, a, 0.00001f, 20240110));   // no previous close
  StockInfo b = Sec("900901");
  b.fFinance[4] = 700;
  EXPECT_FLOAT_EQ(700, CompositeShares(0, b, 0.5f, 20240110));
  EXPECT_TRUE(IsNewListing(20240301, 20240310));
  EXPECT_FALSE(IsNewListing(20000101, 20000105));
}

class IndexContribStore : public DataStoreTest {};

TEST_F(IndexContribStore, TheCompositeTabIsBuiltFromTheStore) {
  StockInfo idx = Stock("000001", "上证指数", 1, 3000);
  StockInfo a = Stock("600000", "浦发银行", 1, 10);
  a.fFinance[0] = 1000;
  a.lListDate = 19991110;
  StockInfo b = Stock("600036", "招商银行", 1, 20);
  b.fFinance[0] = 500;
  b.lListDate = 20020409;
  LoadStore({Stock("399001", "深证成指", 0, 10000)}, {idx, a, b});
  CIndexContribCalc calcs[kIndexContribTabs];
  BuildIndexContribCalcs(calcs, 20240110);
  const IndexContribEntry* e = nullptr;
  // Only the Shanghai composite's index record has a previous close among the tabs built here.
  EXPECT_EQ(1, calcs[0].ready);
  ASSERT_EQ(2, calcs[0].GetEntries(&e));
  EXPECT_NEAR(1000.0 / (1000 * 10 + 500 * 20), e[0].weight, 1e-9);
  EXPECT_EQ(0, calcs[2].ready);   // 399106 is not in the store
}

}  // namespace
