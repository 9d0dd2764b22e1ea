// The computed fund-flow sectors: the first switch on decides the condition, a change of exactly
// -0.9999 % is no fall, the top 30 with its order of near-equal values, and the ranking list
// through the category lists over a small store, by a test source and by the store's own figures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/settings/usersettings.h"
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

// The ranking list from the statistics records' flow figures, with no source installed.
// Shenzhen 000001..000040 are indices 0..39, Shanghai 600000..600039 are 40..79 and the B share
// 900901 is 80. Index i has today's group-0 inflow w(i) = 7i mod 80 + 1 shares of a base of 1e6
// (a net of 20 w yuan): w runs over 1..80 once.
class FundFlowFiguresTest : public DataStoreTest {
 protected:
  static int W(int i) { return i * 7 % 80 + 1; }
  void SetUp() override {
    DataStoreTest::SetUp();
    savedSettings_ = UserSettings;
    saved_ = g_FundFlowBlocks;
    std::vector<StockInfo> sh = MakeRows(1, 40);
    sh.push_back(Stock("900901", "沪Ｂ股", 1, 10));
    LoadStore(MakeRows(0, 40), sh);
    for (int i = 0; i <= 80; ++i) {
      CurrQuote q = {};
      q.fPrevClose = 10;
      q.fNow = i == kUnpriced ? 0 : 10.2f;
      q.fAmount = 5e7f;
      g_pHqDataMgr->SetCurrQuote(i < 40 ? 0 : 1, i < 40 ? i : i - 40, &q, nullptr);
      Flow(i).fBase = 1e6f;
      Flow(i).today.wShare[0][0] = static_cast<WORD>(i == 80 ? 1000 : W(i));
    }
    InstallFundFlowLists();
  }
  void TearDown() override {
    g_FundFlowBlocks = saved_;
    UserSettings = savedSettings_;
    SetFundFlowListReader(nullptr);
    DataStoreTest::TearDown();
  }
  // The flow part of index i, written back to its statistics record by Store.
  StatFlowPart& Flow(int i) { return parts_[i]; }
  void Store() {
    for (int i = 0; i <= 80; ++i) {
      StockStatInfo* st = g_pHqDataMgr->GetStatInfoByIndex(i);
      ASSERT_NE(nullptr, st);
      std::memcpy(st->dwL2Snap, &parts_[i], sizeof parts_[i]);
    }
  }
  void Only(std::initializer_list<int> kinds) {
    for (int& k : g_FundFlowBlocks.m_nRanking) k = 0;
    for (int k : kinds) g_FundFlowBlocks.m_nRanking[k - 6] = 1;
  }
  std::vector<int> List26() {
    Store();
    std::vector<int> out(200);
    out.resize(static_cast<size_t>(GetCategoryStocks(0, 26, 0, out.data(), 200)));
    return out;
  }
  static constexpr int kUnpriced = 57;   // w = 80, the largest A-share figure
  StatFlowPart parts_[81] = {};
  CFundFlowBlocks saved_;
  decltype(UserSettings) savedSettings_;
};

TEST_F(FundFlowFiguresTest, TodaysStrongestAreTheThirtyLargestNetInflowsInIndexOrder) {
  // Kind 6 (column 211): w 50..79 without the unpriced 80; the B share's 1000 takes no part.
  std::vector<int> expected;
  for (int i = 0; i < 80; ++i)
    if (W(i) >= 50 && i != kUnpriced) expected.push_back(i);
  ASSERT_EQ(30u, expected.size());
  EXPECT_EQ(expected, List26());
  EXPECT_EQ(7, expected.front());   // w(7) = 50 is the 30th
  CurrQuote q = {};
  q.fPrevClose = 10;
  q.fNow = 10.2f;
  EXPECT_NEAR(20.0 * W(9), GetFundFlowRankValue(9, 6, &q), 1e-6);

  // Kind 8 (column 213, groups 2 and 3): fewer than 30 positive, a net outflow left out.
  Flow(5).today.wShare[2][0] = 10;                                     // w(5) = 36
  Flow(12).today.wShare[2][0] = 10, Flow(12).today.wShare[3][1] = 30;  // net outflow
  Flow(44).today.wShare[3][0] = 1;                                     // w(44) = 69
  Flow(70).today.wShare[2][0] = 5;                                     // w(70) = 11
  Flow(80).today.wShare[2][0] = 50;                                    // B share
  Only({8});
  EXPECT_EQ((std::vector<int>{5, 44, 70}), List26());
  // Kinds 6 and 8: in both top lists.
  Only({6, 8});
  EXPECT_EQ((std::vector<int>{44}), List26());
  // A security whose figures vanish leaves the list.
  Flow(44).today.wShare[3][0] = 0;
  EXPECT_TRUE(List26().empty());
}

TEST_F(FundFlowFiguresTest, MultiDayStrongestFollowTheDayChoice) {
  // Index 3 (w = 22) had a large 5-day inflow: 1000 shares of 1e8 in item 1.
  FlowPeriodItem items[3] = {};
  items[1].fAmount = 1e8f;
  items[1].wShare[0][2] = 1000;
  std::memcpy(g_pHqDataMgr->GetStatInfoByIndex(3)->StatBlock, items, sizeof items);
  Only({9});
  std::vector<int> today;
  for (int i = 0; i < 80; ++i)
    if (W(i) >= 50 && i != kUnpriced) today.push_back(i);
  // 3 days (column 221): item 0 is empty, today's figures alone decide.
  UserSettings.Day_Choice = 3;
  EXPECT_EQ(today, List26());
  // 5 days (column 226): index 3 enters first, the weakest of today's (7, w = 50) drops out.
  UserSettings.Day_Choice = 5;
  std::vector<int> five = today;
  five.erase(five.begin());
  five.insert(five.begin(), 3);
  EXPECT_EQ(five, List26());
}

}  // namespace
