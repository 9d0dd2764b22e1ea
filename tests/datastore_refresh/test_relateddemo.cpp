// The related-security lookups over the code tables of the quote host's demo market, as the
// store holds them after the login: board indices (the Shanghai composite under 999999), index
// members and the related-quotes lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datastore/classify/boardindex.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "tests/comm/livehost.h"

namespace {

class RelatedDemoTest : public LiveHostTest {
 protected:
  void SetUp() override { StartLiveHost("relateddemo", 20240105, 103000); }
  void TearDown() override { StopLiveHost(); }
  int Index(int market, const char* code) { return FindIndexByMarketCode(market, code); }
  std::vector<std::string> Codes(const int* list, int n) {
    std::vector<std::string> codes;
    for (int i = 0; i < n; ++i) codes.push_back(g_pHqDataMgr->GetStockByIndex(list[i])->Code);
    return codes;
  }
};

TEST_F(RelatedDemoTest, TheLookupsAnswerForTheDemosSecurities) {
  // The demo's boards: 002 small and medium, 300 growth, the main board; every Shanghai
  // security has the Shanghai composite.
  struct Case {
    int market;
    const char* code;
    const char* board;
  } cases[] = {{0, "002001", "399005"}, {0, "002004", "399005"}, {0, "300001", "399006"},
               {0, "300005", "399006"}, {0, "000001", "399001"}, {0, "000015", "399001"},
               {1, "600000", "999999"}, {1, "688001", "999999"}, {1, "510050", "999999"}};
  for (const Case& c : cases) {
    int board = GetBoardIndexOfStock(Index(c.market, c.code), FALSE);
    ASSERT_GE(board, 0) << c.code;
    EXPECT_STREQ(c.board, g_pHqDataMgr->GetStockByIndex(board)->Code) << c.code;
    EXPECT_EQ(c.market, +g_pHqDataMgr->GetStockByIndex(board)->nMarket) << c.code;
    EXPECT_EQ(board, GetRelatedIndex(2, g_pHqDataMgr->GetStockByIndex(Index(c.market, c.code))));
  }

  // 深证综指 holds every Shenzhen A share of the demo, small and medium and growth boards too.
  const StockInfo* composite = g_pHqDataMgr->GetStockByIndex(Index(0, "399106"));
  ASSERT_NE(nullptr, composite);
  std::vector<int> out(400);
  int n = GetIndexComponents(composite, out.data(), 400);
  int shares = 0;
  for (int i = 0; i < g_pHqDataMgr->GetStockCount(0); ++i) {
    short c = GetStockClass(g_pHqDataMgr->GetStockByIndex(i));
    shares += c == kClassSzAShare || c == kClassSzSmeBoard || c == kClassSzGrowthBoard;
  }
  EXPECT_GT(shares, 100);
  EXPECT_EQ(shares, n);
  std::vector<std::string> members = Codes(out.data(), n);
  EXPECT_NE(members.end(), std::find(members.begin(), members.end(), "002001"));
  EXPECT_NE(members.end(), std::find(members.begin(), members.end(), "300001"));

  // 上证指数 holds every Shanghai A share.
  const StockInfo* sh = g_pHqDataMgr->GetStockByIndex(Index(1, "999999"));
  ASSERT_NE(nullptr, sh);
  n = GetIndexComponents(sh, out.data(), 400);
  members = Codes(out.data(), n);
  EXPECT_GT(n, 100);
  EXPECT_NE(members.end(), std::find(members.begin(), members.end(), "600000"));
  EXPECT_EQ(members.end(), std::find(members.begin(), members.end(), "510050"));

  // The related quotes of an index: the main indices the demo holds.
  n = GetRelatedList(Index(0, "399001"), out.data(), 400);
  std::vector<std::string> related = Codes(out.data(), n);
  EXPECT_EQ((std::vector<std::string>{"999999", "399001", "399005", "399006", "000300"}), related);
}

}  // namespace
