// The futures-product sectors (codes 4100 up): the products of the store's code-to-name table
// and their continuous and monthly contracts among the futures securities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datastore/classify/categorylist.h"
#include "datastore/hqdatamgr.h"
#include "sectors/blocks/systemsectors.h"
#include "store2_fixture.h"

namespace {

class FuturesProductTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    LoadStore({Stock("000001", "平安银行", 0)}, {Stock("600000", "浦发银行", 1)});
    WriteBytes(UserPath("hq_cache\\code2name.ini"), "CF,棉花,CZ\nSR,白糖,CZ\n");
    ASSERT_NO_FATAL_FAILURE(LoadExtended({{3, 47, "CF1505", "棉花1505"},
                                          {3, 47, "cfL8", "棉花连续"},
                                          {3, 47, "CF15", "短"},
                                          {3, 47, "CFX505", "非月份"},
                                          {3, 47, "CF15050", "长"},
                                          {3, 47, "ZZ_CF", "组合"},
                                          {3, 31, "CF1509", "非期货市场"},
                                          {3, 47, "SR1505", "白糖1505"}}));
    ASSERT_EQ(2, g_pHqDataMgr->GetCode2NameCount());
    SetSystemSectorReader(&GetSystemSectorGp);
  }
  void TearDown() override {
    SetSystemSectorReader(nullptr);
    Store2Test::TearDown();
  }
  std::vector<std::string> Codes(const std::vector<int>& v) {
    std::vector<std::string> r;
    for (int i : v) {
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(i);
      r.push_back(s ? std::string(s->Code) : "?");
    }
    return r;
  }
  std::vector<std::string> Product(int n, int max = 32) {
    std::vector<int> out(static_cast<size_t>(max));
    out.resize(static_cast<size_t>(GetFuturesProductGp(n, out.data(), max)));
    return Codes(out);
  }
  std::vector<std::string> Category(int code) {
    std::vector<int> out(32);
    out.resize(static_cast<size_t>(GetCategoryStocks(code, kListByCategory, 0, out.data(), 32)));
    return Codes(out);
  }
};

using V = std::vector<std::string>;

TEST_F(FuturesProductTest, ContinuousMonthlyAndJoinedContractsOfTheProduct) {
  // Letter case aside; other lengths, a letter after the product and other markets are not.
  EXPECT_EQ((V{"CF1505", "cfL8", "ZZ_CF"}), Product(0));
  EXPECT_EQ((V{"SR1505"}), Product(1));
  EXPECT_TRUE(Product(2).empty());
  EXPECT_TRUE(Product(-1).empty());
  EXPECT_EQ((V{"CF1505"}), Product(0, 1));   // never more than the room
  // The category list serves them as sector codes 4100 + n.
  EXPECT_EQ(Product(0), Category(4100));
  EXPECT_EQ(Product(1), Category(4101));
}

}  // namespace
