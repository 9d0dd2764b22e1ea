// The clipboard watch's candidates: the domestic shares and funds, the extended markets' Hong Kong
// securities and markets 8, 9 and 44, found by code or by name in a copied text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editions.h"
#include "datastore/codematcher.h"
#include "datastore/hqdatamgr.h"
#include "frame/framewndproc.h"
#include "store2_fixture.h"

namespace {

class ClipWatchTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    LoadStore({Stock("000001", "平安银行", 0, 10.0f)}, {Stock("600000", "浦发银行", 1, 8.0f)});
    LoadExtended({{2, 31, "00700", "腾讯控股"},
                  {3, 47, "IF2403", "沪深主连"},
                  {0, 44, "430047", "诺思兰德"},
                  {2, 12, "HSIX", "恒指成份"}});
  }
  int Ext(int market, const char* code) {
    return g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindExtStock(market, code));
  }
  std::vector<int> Found(const char* text) {
    CCodeMatcher matcher;
    FillClipboardMatcher(&matcher);
    return SecuritiesInClipText(&matcher, text);
  }
};

TEST_F(ClipWatchTest, HongKongSecuritiesAreFoundWithTheExtendedMarkets) {
  const int hk = Ext(31, "00700"), hk12 = Ext(12, "HSIX"), future = Ext(47, "IF2403"),
            sb = Ext(44, "430047");
  ASSERT_GE(hk, kExtIndexBase);
  ASSERT_GE(hk12, kExtIndexBase);
  ASSERT_GE(future, kExtIndexBase);
  ASSERT_GE(sb, kExtIndexBase);
  // The names as the store holds them (converted for display).
  auto name = [](int index) { return std::string(g_pHqDataMgr->GetStockByIndex(index)->Name); };
  const struct {
    std::string text;
    std::vector<int> want;
  } cases[] = {
      {name(hk), {hk}},                     // by name, type class 2 in market 31
      {"看看00700", {hk}},                  // by code
      {name(hk12), {hk12}},                 // type class 2 in another market
      {name(future) + " IF2403", {}},       // a futures contract is no candidate
      {name(sb), {sb}},                     // market 44 whatever its type
      {name(0), {0}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, Found(c.text.c_str())) << c.text;
  // Without the extended markets only the domestic ones are candidates.
  const std::string hkName = name(hk);
  g_HasDS = 0;
  EXPECT_TRUE(Found(hkName.c_str()).empty());
  EXPECT_EQ(std::vector<int>{0}, Found(name(0).c_str()));
}

}  // namespace
