// The start-up's test of a security's special sector rows: the call and put option rows follow
// the store's option mark of an underlying, with the option markets and outside the futures
// edition.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/embui.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "frame/frameutil.h"
#include "sectors/blocks/belongblocks.h"
#include "store2_fixture.h"

namespace {

// Checks when the call and put option rows are offered, first by asking BelongRowOffered directly,
// then through GetGpBelongBlocks with that function installed as its row test. The fixture loads
// one option row and two futures, of which only IF300 becomes an option underlying. The edition
// flags, the row test and the extra lists are globals, so TearDown puts them back for the tests
// that follow.
class BelongRowsTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    g_pExtraDataLists = new CExtraDataLists;
    LoadStore({Stock("000001", "平安银行", 0, 10.0f)}, {Stock("600000", "浦发银行", 1, 8.0f)});
    LoadExtended({{12, 7, "IO2106C", "IO2106-C-5"}, {3, 47, "IF300", "IF"}, {3, 47, "IC300", "IC"}});
    g_pHqDataMgr->FillExtOptionInfo();
    // Saved before a test body changes them; TearDown writes these values back.
    m_qq = g_HasQQMarket;
    m_qh = g_QHVersion;
  }
  void TearDown() override {
    g_HasQQMarket = m_qq;
    g_QHVersion = m_qh;
    SetBelongRowTest(nullptr);
    delete g_pExtraDataLists;
    g_pExtraDataLists = nullptr;
    Store2Test::TearDown();
  }
  int m_qq = 0, m_qh = 0;
};

TEST_F(BelongRowsTest, OptionRowsNeedTheStoresMarkTheOptionMarketsAndNoFuturesEdition) {
  const StockInfo* underlying = g_pHqDataMgr->FindExtStock(47, "IF300");
  const StockInfo* other = g_pHqDataMgr->FindExtStock(47, "IC300");   // no options listed
  const StockInfo* domestic = g_pHqDataMgr->FindStockByCode("600000", FALSE);
  ASSERT_TRUE(underlying && other && domestic);
  // Two futures are loaded but one product is expected: IC300 has no option row, which makes it
  // the negative case below.
  ASSERT_EQ(1, GetFuturesProductCount());
  ASSERT_STREQ("IF300", GetFuturesProduct(0)->MainCode);
  ASSERT_EQ(47, +GetFuturesProduct(0)->nMarket);
  // Only the first case is offered; each later one changes a single condition of it: the option
  // markets, the futures edition, or the security, null included.
  const struct {
    int qq, qh;
    const StockInfo* s;
    BOOL offered;
  } cases[] = {{1, 0, underlying, TRUE}, {0, 0, underlying, FALSE}, {1, 1, underlying, FALSE},
               {1, 0, other, FALSE},     {1, 0, domestic, FALSE},   {1, 0, nullptr, FALSE}};
  for (const auto& c : cases) {
    g_HasQQMarket = c.qq;
    g_QHVersion = c.qh;
    EXPECT_EQ(c.offered, BelongRowOffered(kRowCallOptions, c.s))
        << c.qq << c.qh << (c.s ? c.s->Code : "none");
  }
  // The related list's tabs get both rows after the related row.
  g_HasQQMarket = 1;
  g_QHVersion = 0;
  SetBelongRowTest(&BelongRowOffered);
  std::vector<GpListEntry> rows(300);
  const int n = GetGpBelongBlocks(g_pHqDataMgr->GetIndexOf(underlying), rows.data(), 300, TRUE, FALSE);
  std::vector<int> codes;
  for (int i = 0; i < n; ++i) codes.push_back(rows[static_cast<size_t>(i)].nCode);
  // Only the first three codes count, so further sector rows may follow; min keeps the range valid
  // when fewer come back, and the comparison then fails.
  EXPECT_EQ((std::vector<int>{kRowRelated, kRowCallOptions, kRowPutOptions}),
            std::vector<int>(codes.begin(), codes.begin() + std::min<size_t>(3, codes.size())));
}

}  // namespace
