// The computed fund-flow sectors: the first switch on decides the condition, a change of exactly
// -0.9999 % is no fall, the top 30 with its order of near-equal values, and the ranking list
// through the category lists over a small store.
#include <gtest/gtest.h>

#include <vector>

#include "datastore/classify/categorylist.h"
#include "datastore/hqdatamgr.h"
#include "datastore_fixture.h"
#include "panels/fundflowblocks.h"

namespace {

TEST(FundFlowConditions, FirstSwitchOnDecides) {
  CFundFlowBlocks b;
  const double big = 4e6;
  struct Case {
    std::vector<int> on;   // switches A..F
    double c, g, l;
    int match;
  } cases[] = {
      {{0}, -2.0, big, 0, 0},
      {{0, 2}, 2.0, -big, 0, -1},      // A and C on: only A applies
      {{2}, 2.0, -big, 0, 2},
      {{0}, -0.9999, big, big, -1},   // exactly -0.9999 %: neither A
      {{1}, -0.99990234, big, big, -1},
      {{1}, -1.0, 0, big, 1},
      {{3}, 1.5, 0, -big, 3},
      {{4}, 0, 0, big, 4},            // g - l = -4e6
      {{5}, 0, 0, -big, 5},
      {{}, -5.0, big, big, -1},       // nothing on
  };
  for (const Case& k : cases) {
    for (int& s : b.m_nCondition) s = 0;
    for (int s : k.on) b.m_nCondition[s] = 1;
    EXPECT_EQ(k.match, b.MatchCondition(k.c, k.g, k.l)) << k.c << " " << k.g << " " << k.l;
  }
}

TEST(FundFlowRankings, TopThirtyAndNearEqualValues) {
  // 40 values; 7 and 8 differ by less than 0.0001 and are the largest: the larger index first.
  std::vector<double> values;
  std::vector<int> indices;
  for (int i = 0; i < 40; ++i) {
    values.push_back(i == 7 ? 1000.00003 : i == 8 ? 1000.00001 : 10.0 + i);
    indices.push_back(i);
  }
  int slots[kFundFlowTop];
  CFundFlowBlocks::TopOf(values.data(), indices.data(), 40, slots);
  EXPECT_EQ(8, slots[0]);
  EXPECT_EQ(7, slots[1]);
  EXPECT_EQ(39, slots[2]);
  EXPECT_EQ(12, slots[29]);
  // Fewer than 30: the rest stays -1.
  CFundFlowBlocks::TopOf(values.data(), indices.data(), 3, slots);
  EXPECT_EQ(2, slots[0]);
  EXPECT_EQ(0, slots[2]);
  EXPECT_EQ(-1, slots[3]);
  EXPECT_EQ(-1, slots[29]);
  EXPECT_EQ(211, FundFlowRankColumn(6, 5));
  EXPECT_EQ(227, FundFlowRankColumn(10, 5));
  EXPECT_EQ(223, FundFlowRankColumn(11, 3));
  EXPECT_EQ(231, FundFlowRankColumn(9, 10));
  EXPECT_EQ(0, FundFlowRankColumn(12, 5));
}

class FundFlowStoreTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    std::vector<StockInfo> sz, sh;
    for (int i = 0; i < 50; ++i) {
      char code[8];
      std::snprintf(code, sizeof code, "%06d", 1 + i);
      sz.push_back(Stock(code, "深股", 0, 10));
      std::snprintf(code, sizeof code, "%06d", 600000 + i);
      sh.push_back(Stock(code, "沪股", 1, 10));
    }
    LoadStore(sz, sh);
    for (int m = 0; m < 2; ++m)
      for (int row = 0; row < 50; ++row) {
        CurrQuote q = {};
        q.fPrevClose = 10;
        q.fNow = row == 3 ? 0 : 10.5f;   // row 3 of each market has no last price
        g_pHqDataMgr->SetCurrQuote(static_cast<short>(m), row, &q, nullptr);
      }
    InstallFundFlowLists();
    SetFundFlowRankSource([](int index, int kind, const CurrQuote*) {
      // Kind 6: the index itself; kind 7: the reverse order.
      return kind == 6 ? static_cast<double>(index) : static_cast<double>(1000 - index);
    });
    saved_ = g_FundFlowBlocks;
  }
  void TearDown() override {
    g_FundFlowBlocks = saved_;
    SetFundFlowRankSource(nullptr);
    SetFundFlowListReader(nullptr);
    DataStoreTest::TearDown();
  }
  std::vector<int> List26() {
    std::vector<int> out(200);
    out.resize(static_cast<size_t>(GetCategoryStocks(0, 26, 0, out.data(), 200)));
    return out;
  }
  CFundFlowBlocks saved_;
};

TEST_F(FundFlowStoreTest, TheRankingListIsTheThirtyStrongestOfEveryKindOn) {
  std::vector<int> strongest = List26();
  ASSERT_EQ(30u, strongest.size());
  for (int index : strongest) {
    EXPECT_GE(index, 100 - 30);
    EXPECT_NE(53, index);   // no last price: not ranked
  }
  // Kinds 6 and 7 on: a security must be in both top 30 lists (kind 7 favours the low indices).
  g_FundFlowBlocks.m_nRanking[1] = 1;
  EXPECT_TRUE(List26().empty());
  g_FundFlowBlocks.m_nRanking[0] = 0;
  const std::vector<int> low = List26();
  ASSERT_EQ(30u, low.size());
  EXPECT_EQ(0, low.front());
  EXPECT_EQ(30, low.back());   // 0..30 without 3
  // No ranking on: empty.
  g_FundFlowBlocks.m_nRanking[1] = 0;
  EXPECT_TRUE(List26().empty());
}

}  // namespace
