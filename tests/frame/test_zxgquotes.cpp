// The my-stocks quote paging of the main frame: pages of at most 50 from a cursor that wraps, the
// domestic and extended parts, and the lines of export\zxghq.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "datastore/hqdatamgr.h"
#include "frame/zxgquotes.h"
#include "platform/sys/files.h"
#include "store2_fixture.h"

namespace {

class ZxgQuotesTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    LoadStore({Stock("000001", "平安银行", 0, 10.0f), Stock("000002", "万科", 0, 9.5f)},
              {Stock("600000", "浦发银行", 1, 8.0f)});
    LoadExtended({{2, 31, "00700", "腾讯控股"}});
  }
  void Quote(int index, float prev, float now) {
    CurrQuote q{};
    q.fPrevClose = prev;
    q.fNow = now;
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
    g_pHqDataMgr->SetCurrQuote(s->nMarket, s->nRow, &q, nullptr);
  }
};

TEST_F(ZxgQuotesTest, PagesOfFiftyWrapToTheStart) {
  const int ext = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindExtStock(31, "00700"));
  ASSERT_GE(ext, kExtIndexBase);
  // 120 entries: the three home securities, the extended one and an index naming nothing.
  std::vector<int> members;
  for (int i = 0; i < 24; ++i)
    for (int index : {0, 1, 2, ext, -1}) members.push_back(index);
  int cursor = 0;
  struct Step {
    size_t home, ext;
    int cursorAfter;
  } steps[] = {{30, 10, 50}, {30, 10, 100}, {12, 4, 120}, {30, 10, 50}};
  for (const Step& s : steps) {
    const MyStocksPage page = NextMyStocksPage(members, &cursor);
    EXPECT_EQ(s.home, page.home.size());
    EXPECT_EQ(s.ext, page.ext.size());
    EXPECT_EQ(s.cursorAfter, cursor);
  }
  for (int index : NextMyStocksPage(members, &cursor).ext) EXPECT_EQ(ext, index);
  std::vector<int> none;
  EXPECT_TRUE(NextMyStocksPage(none, &cursor).home.empty());
}

TEST_F(ZxgQuotesTest, QuoteLinesAndTheirFile) {
  Quote(0, 10.0f, 10.4f);
  Quote(1, 9.5f, 0);      // no trade: the previous close, no change
  Quote(2, 0, 0);         // no previous close: no change either
  const std::string want = std::string("000001 ") + g_pHqDataMgr->GetStockByIndex(0)->Name +
                           " 10.40 4.00%  \r\n000002 " + g_pHqDataMgr->GetStockByIndex(1)->Name +
                           "  9.50 0.00%  \r\n600000 " + g_pHqDataMgr->GetStockByIndex(2)->Name +
                           "  0.00 0.00%  \r\n";
  EXPECT_EQ(want, MyStocksQuoteText({0, 1, -5, 2}));
  ASSERT_TRUE(WriteMyStocksQuoteFile({0, 1, 2}));
  std::ifstream in(QelOsPath((std::string(g_UserDir) + "export\\zxghq.txt").c_str()), std::ios::binary);
  EXPECT_EQ(want, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

}  // namespace
