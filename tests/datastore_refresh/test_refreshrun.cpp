// The refresh dialogs' batches without a host: the snapshot phases (home market first, then the
// extended securities, local instruments never), the special-network batch size, the statistics
// selection with its age rule, and what a run that cannot send reports as not refreshed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/predicates.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "datastore/marketclock.h"
#include "comm/sync/refreshrun.h"
#include "store2_fixture.h"

namespace {

class RefreshRunTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    UseSpecNet = 0;
    g_PredInputs.bHasL2Quote = 0;
  }
  void TearDown() override {
    UseSpecNet = 0;
    g_PredInputs.bHasL2Quote = 0;
    Store2Test::TearDown();
  }
  // n Shenzhen A shares 000001.., n Shanghai A shares 600000.., and the two extended securities.
  void Load(int n) {
    LoadStore(MakeRows(0, n), MakeRows(1, n));
    LoadExtended({{2, 31, "00700", "腾讯"}, {3, 47, "IF2601", "沪深"}});
  }
  int Ext(int market, const char* code) {
    return g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindExtStock(market, code));
  }
  WORD m_seq = 0;
};

TEST_F(RefreshRunTest, HomeMarketBatchesThenTheExtendedOnes) {
  Load(100);
  const int if2601 = Ext(47, "IF2601"), hk = Ext(31, "00700");
  std::vector<int> list;
  list.push_back(if2601);
  for (int i = 0; i < 200; ++i) list.push_back(i);
  list.push_back(hk);
  CRefreshRun run(13, &m_seq);
  run.SetList(list.data(), static_cast<int>(list.size()));
  struct Case {
    int specNet, first, second;   // batch sizes
  } cases[] = {{0, 80, 80}, {1, 30, 30}};
  for (const Case& c : cases) {
    UseSpecNet = c.specNet;
    int most = CRefreshRun::QuoteBatchSize();
    int pos = 0;
    std::vector<BYTE> e;
    std::vector<int> taken;
    EXPECT_EQ(c.first, run.TakeQuoteBatch(0, &pos, most, &e, &taken));
    EXPECT_EQ(c.first + 1, pos);   // the extended entry before them is passed over
    ASSERT_EQ(static_cast<size_t>(c.first) * 7, e.size());
    EXPECT_EQ(0, e[0]);
    EXPECT_EQ(0, std::memcmp(&e[1], "000001", 6));
    EXPECT_EQ(1, taken[0]);   // list positions
  }
  // Phase 1 takes only the extended securities, as 10-byte keys.
  int pos = 0;
  std::vector<BYTE> e;
  std::vector<int> taken;
  EXPECT_EQ(2, run.TakeQuoteBatch(1, &pos, 80, &e, &taken));
  EXPECT_EQ(static_cast<int>(list.size()), pos);
  ASSERT_EQ(20u, e.size());
  EXPECT_EQ(47, e[0]);
  EXPECT_STREQ("IF2601", reinterpret_cast<const char*>(&e[1]));
  EXPECT_EQ(31, e[10]);
}

TEST_F(RefreshRunTest, AListOfExtendedSecuritiesGoesStraightToPhaseOne) {
  Load(10);
  std::vector<int> list = {Ext(47, "IF2601"), Ext(31, "00700")};
  CRefreshRun run(13, &m_seq);
  run.SetList(list.data(), 2);
  int pos = 0;
  std::vector<BYTE> e;
  EXPECT_EQ(0, run.TakeQuoteBatch(0, &pos, 80, &e, nullptr));
  EXPECT_EQ(2, pos);
  // Without hosts nothing goes out; the run reports every security as not refreshed.
  CHqProtocol proto;
  g_pHqProtocol = &proto;
  EXPECT_FALSE(run.SendNext());
  g_pHqProtocol = nullptr;
  EXPECT_EQ(1, run.GetPhase());
  EXPECT_FALSE(run.IsComplete());
  EXPECT_EQ(list, run.GetUnrefreshed());
  // An empty list is done at once.
  CRefreshRun empty(13, &m_seq);
  EXPECT_FALSE(empty.SendNext());
  EXPECT_TRUE(empty.IsComplete());
}

TEST_F(RefreshRunTest, StatisticsAreAskedForWhenTheirRecordIsOld) {
  // The age rule: seconds of the day less the stamp above 21690, across midnight; no stamp: old.
  struct Case {
    LONG now;
    WORD stamp;
    BOOL stale;
  } cases[] = {{40000, 40000 - 21690, FALSE}, {40000, 40000 - 21691, TRUE}, {40000, 0, TRUE},
               {40000, 30000, FALSE},         {600, 64740, TRUE},          {600, 65535, FALSE}};
  for (const Case& c : cases)
    EXPECT_EQ(c.stale, CRefreshRun::IsStatStale(c.now, c.stamp)) << c.now << " " << c.stamp;

  Load(5);
  std::vector<int> list = {0, 1, 2, 5, 6, Ext(31, "00700")};
  const LONG now = 50000;
  StockInfo* fresh = g_pHqDataMgr->GetStockByIndex(1);
  fresh->wL2Arrive20 = static_cast<WORD>(now - 21690);
  fresh->wL2Arrive110 = static_cast<WORD>(now - 21691);
  g_pHqDataMgr->GetStockByIndex(0)->wL2Arrive20 = static_cast<WORD>(now - 21691);
  CRefreshRun run(13, &m_seq);
  run.SetList(list.data(), static_cast<int>(list.size()));
  int pos = 0;
  std::vector<BYTE> e;
  std::vector<int> taken;
  // No level-2 quotes: nothing.
  EXPECT_EQ(0, run.TakeStatBatch(kRefreshL2Stat, &pos, now, &e, &taken));
  g_PredInputs.bHasL2Quote = 1;
  pos = 0;
  EXPECT_EQ(4, run.TakeStatBatch(kRefreshL2Stat, &pos, now, &e, &taken));
  EXPECT_EQ((std::vector<int>{0, 2, 3, 4}), taken);   // 1 is fresh, the extended one no home share
  EXPECT_EQ(4u * 11, e.size());
  pos = 0;
  e.clear();
  taken.clear();
  EXPECT_EQ(5, run.TakeStatBatch(kRefreshL2Flow, &pos, now, &e, &taken));   // 1's flow is old
  pos = 0;
  e.clear();
  EXPECT_EQ(5, run.TakeStatBatch(kRefreshStatBlock, &pos, now, &e, nullptr));   // every one
  EXPECT_EQ(5u * 7, e.size());
}

}  // namespace
