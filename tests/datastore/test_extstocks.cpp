// Extended-market securities in the store: loading ds_code.dat into the extended vector, the
// code map and the index scheme from 20000, reloads, quotes, lists and the futures details.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/embui.h"
#include "app/util/tradstr.h"
#include "datastore/datacache.h"
#include "datastore/sync/dstables.h"
#include "datastore_fixture.h"

namespace {

// Builds a record as it sits in the code table. Unset fields stay zero, and a text that fills its
// field gets no terminator: "SR509C55" takes all 8 bytes of Code, so whoever reads the raw record
// has to bound the length. A timeNo of 0 selects the first time table, and decimals of 0 leave the
// choice to the market's default.
DsCodeRecord Rec(int type, int market, const char* code, const char* name, int timeNo = 0,
                 int decimals = 0) {
  DsCodeRecord r;
  std::memset(&r, 0, sizeof r);
  r.nType = static_cast<BYTE>(type);
  r.nMarket = static_cast<BYTE>(market);
  r.nDecimals = static_cast<BYTE>(decimals);
  std::memcpy(r.Code, code, std::strlen(code) < 8 ? std::strlen(code) : 8);
  std::memcpy(r.Name, name, std::strlen(name) < 16 ? std::strlen(name) : 16);
  r.nTimeNo = static_cast<short>(timeNo);
  float unit = 300;
  std::memcpy(r.VolUnit, &unit, 4);
  // With 20 here and 10 in cPercent62, the load test expects 0.2 and 0.1 in the stored security.
  short step = 20;
  std::memcpy(r.Value60, &step, 2);
  r.cPercent62 = 10;
  return r;
}

// SetUp puts base securities in the store and the market and time tables on disk, but loads
// nothing extended. A test writes its codes with WriteCodes, and its own markets first if it needs
// others, and then calls LoadExtMarkets. The load reads what was written before it, so files
// changed later need another load.
class ExtStockTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    g_HasDS = 1;
    g_lCodeTableDate = 20150619;
    LoadStore(MakeRows(0, 2), MakeRows(1, 2));
    DsMarketInfo markets[4];
    std::memset(markets, 0, sizeof markets);
    // Market 48 is left out on purpose: Table() has a record for it that the load must reject.
    const struct {
      int number;
      const char* name;
      int decimals;
    } defs[] = {{27, "香港指数", 2}, {47, "中金所", 1}, {31, "香港主板", 3}, {49, "香港创业", 3}};
    for (int i = 0; i < 4; ++i) {
      markets[i].nMarket = static_cast<BYTE>(defs[i].number);
      std::snprintf(markets[i].Name, sizeof markets[i].Name, "%s", defs[i].name);
      markets[i].nDefDecimals = static_cast<BYTE>(defs[i].decimals);
    }
    WriteDsMarkets(markets, 4);
    // The position in this array is the time number that code records refer to. The IF contracts
    // use entry 0, while HSI, 00700 and 08001 use entry 1, whose close of 960 is read back through
    // HSI's wTimeSlot.
    StockTimeInfo times[2];
    std::memset(times, 0, sizeof times);
    times[0].nMarket = 47;
    times[0].wOpen[0] = 555;
    times[0].wClose[0] = 915;
    times[0].wDayEnd = 915;
    times[1].nMarket = 27;
    times[1].lTableNo = 1;
    times[1].wOpen[0] = 570;
    times[1].wClose[0] = 960;
    times[1].wDayEnd = 960;
    WriteBytes(UserPath("hq_cache\\ds_time.dat"),
               std::string(reinterpret_cast<char*>(times), sizeof times));
  }

  // Writes the header, the records and the header again, with a different argument each time. A
  // failed ASSERT returns from this helper only, so the calling test still runs on.
  void WriteCodes(const std::vector<DsCodeRecord>& recs) {
    std::memset(&g_DsHostHeader, 0, sizeof g_DsHostHeader);
    std::snprintf(g_DsHostHeader.Text, sizeof g_DsHostHeader.Text, "DS");
    g_DsHostHeader.lCodeCount = static_cast<LONG>(recs.size());
    // Matches the two time tables written by SetUp; a record's time number has to lie below it,
    // which is why the record with 500 is refused.
    g_DsHostHeader.lTimeCount = 2;
    ASSERT_EQ(WriteDsCodeHeader(1), 1);
    ASSERT_EQ(AppendDsCodeRecords(static_cast<int>(recs.size()), recs.data()), 1);
    ASSERT_EQ(WriteDsCodeHeader(0), 1);
  }

  // Eleven records, of which three are refused: type 16, time number 500 and market 48. The other
  // eight are numbered in file order without gaps, so HSI is 20000, IF1506 to IF1508 are 20001 to
  // 20005, 00700 is 20006 and 08001 is 20007. IF1508 stands after IF1512 so that file order
  // differs from contract order. Other tests rely on these positions, so a record inserted here
  // shifts their expected indices.
  std::vector<DsCodeRecord> Table() {
    return {Rec(1, 27, "HSI", "恒生指数", 1), Rec(3, 47, "IF1506", "沪深1506"),
            Rec(3, 47, "IF1507", "沪深1507"), Rec(3, 47, "IF1509", "沪深1509"),
            Rec(3, 47, "IF1512", "沪深1512"), Rec(3, 47, "IF1508", "沪深1508"),
            Rec(2, 31, "00700", "", 1, 3),    Rec(16, 47, "IF1601", "坏类型"),
            Rec(3, 47, "IF1602", "坏时间", 500), Rec(3, 48, "X1", "无市场"),
            Rec(2, 49, "08001", "创业港股", 1)};
  }
};

TEST_F(ExtStockTest, LoadNumbersExtendedSecuritiesFrom20000) {
  WriteCodes(Table());
  GridSelectionMemory kept;
  // Planted before the load, so that the checks below can tell a cleared selection from one that
  // was never set.
  kept.list = {20001};
  kept.pos[2] = 4;
  SetGridSelectionMemory(kept);
  g_pHqDataMgr->LoadExtMarkets(FALSE);
  CHqDataMgr* store = g_pHqDataMgr;
  ASSERT_TRUE(store->IsExtLoaded());
  // The grid's remembered selection named indices of the old table: cleared.
  EXPECT_TRUE(GetGridSelectionMemory().list.empty());
  EXPECT_EQ(-1, GetGridSelectionMemory().pos[2]);
  ASSERT_EQ(store->GetExtCount(), 8);   // bad type, bad time number, unknown market skipped
  StockInfo* hsi = store->GetStockByIndex(20000);
  ASSERT_NE(hsi, nullptr);
  EXPECT_STREQ(hsi->Code, "HSI");
  EXPECT_EQ(+hsi->nRow, 20000);
  EXPECT_EQ(+hsi->nMarket, 27);
  EXPECT_EQ(+hsi->nExtDecimals, 2);       // the market's default
  EXPECT_EQ(+hsi->wTimeSlot, 1);
  EXPECT_EQ(std::string(hsi->Name), Trad("恒生指数"));
  EXPECT_EQ(+hsi->nRegion, -1);
  EXPECT_FLOAT_EQ(+hsi->fDetail116, 0.2f);
  EXPECT_FLOAT_EQ(+hsi->fDetail120, 0.1f);
  // Eight securities occupy 20000 to 20007, so both neighbours of that range must give null.
  EXPECT_EQ(store->GetStockByIndex(20008), nullptr);
  EXPECT_EQ(store->GetStockByIndex(19999), nullptr);
  StockInfo* tencent = store->GetStockByIndex(20006);
  ASSERT_NE(tencent, nullptr);
  EXPECT_STREQ(tencent->Name, "00700");   // an empty name takes the code
  EXPECT_EQ(+tencent->nExtDecimals, 3);
  // The slot leads to the second table from SetUp; 500 is outside the two tables and gives null.
  StockTimeInfo* times = store->GetExtTimeTable(static_cast<short>(hsi->wTimeSlot));
  ASSERT_NE(times, nullptr);
  EXPECT_EQ(+times->wClose[0], 960);
  EXPECT_EQ(store->GetExtTimeTable(500), nullptr);

  // Code lookups: FindStockByCode ignores case for extended codes, GetIndexByCode does not.
  EXPECT_EQ(store->FindStockByCode("hsi", TRUE), hsi);
  EXPECT_EQ(store->FindStockByCode("hsi", FALSE), nullptr);
  EXPECT_EQ(store->GetIndexByCode("hsi", TRUE), -1);
  EXPECT_EQ(store->GetIndexByCode("HSI", TRUE), 20000);
  EXPECT_EQ(store->FindExtStock(47, "IF1507"), store->GetStockByIndex(20002));
  // A set code is the market number, '#' and the code, and it must find the same security as the
  // separate market and code do.
  EXPECT_EQ(store->GetIndexBySetCode("47#IF1507"), 20002);
  EXPECT_EQ(store->FindStockBySetCode("27#HSI"), hsi);
  EXPECT_EQ(store->FindStockByCodeInMarket("00700", 31), tencent);
  EXPECT_EQ(store->GetStockInMarket(47, 20001), store->GetStockByIndex(20001));
  EXPECT_TRUE(HasExtStock(31, "00700"));
  EXPECT_FALSE(HasExtStock(31, "00701"));
  EXPECT_TRUE(IsExtStockLoaded(hsi));
  EXPECT_EQ(store->GetStockCount(11), 8);
  EXPECT_EQ(std::string(GetMarketName(hsi)), "香港指数");

  // Hong Kong set codes of market 31 are retried in market 49 when Hong Kong markets are on.
  EXPECT_EQ(store->GetIndexBySetCode("31#00700"), 20006);
  EXPECT_EQ(store->GetIndexBySetCode("31#08001"), -1);
  g_HasHKMarket = 1;
  EXPECT_EQ(store->GetIndexBySetCode("31#08001"), 20007);
  // Only the index lookup falls back to market 49; the pointer lookup stays strict under the same
  // setting.
  EXPECT_EQ(store->FindStockBySetCode("31#08001"), nullptr);

  // With the extended markets switched off nothing of them is found.
  g_HasDS = 0;
  // No reload happens after the switch, so the lookups themselves must honour the flag, even for a
  // security that was found a moment ago.
  EXPECT_EQ(store->GetStockByIndex(20000), nullptr);
  EXPECT_EQ(store->FindStockByCode("HSI", TRUE), nullptr);
  EXPECT_FALSE(IsExtStockLoaded(hsi));
}

// Both records belong to market 71 and differ in type: type 1 is refused with one message box,
// type 2 is kept. The count of 1 shows that the bad record does not stop the rest of the load.
TEST_F(ExtStockTest, HongKongConnectRecordOfWrongTypeIsWarnedAndSkipped) {
  DsMarketInfo m71;
  std::memset(&m71, 0, sizeof m71);
  m71.nMarket = 71;
  std::snprintf(m71.Name, sizeof m71.Name, "港股通");
  WriteDsMarkets(&m71, 1);
  WriteCodes({Rec(1, 71, "00700", "腾讯"), Rec(2, 71, "SHGGT", "港股通")});
  g_pHqDataMgr->LoadExtMarkets(FALSE);
  EXPECT_EQ(g_pHqDataMgr->GetExtCount(), 1);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], Trad("港股通的市场配置有错误,请联系券商检查!"));
  EXPECT_EQ(g_nHasMarket71, 2);
}

// A reload matches records by market and code instead of starting over. HSI is updated in place at
// 20000, the new IF1510 is appended at 20008, and the seven securities absent from the second
// table stay with cDetail -1. That makes 8 + 1 = 9, and indices held elsewhere keep their meaning.
TEST_F(ExtStockTest, ReloadKeepsIndicesAndMarksLeftOvers) {
  WriteCodes(Table());
  CHqDataMgr* store = g_pHqDataMgr;
  store->LoadExtMarkets(FALSE);
  int out[16];
  ASSERT_EQ(CollectExtStocksOfMarket(47, out, 16, FALSE), 5);

  // The new contract comes first in the file, which shows that an index does not follow the file
  // order on a reload.
  std::vector<DsCodeRecord> again = {Rec(3, 47, "IF1510", "沪深1510"),
                                     Rec(1, 27, "HSI", "恒指", 1)};
  WriteCodes(again);
  store->LoadExtMarkets(FALSE);
  ASSERT_EQ(store->GetExtCount(), 9);
  EXPECT_EQ(+store->GetStockByIndex(20000)->cDetail, 0);
  EXPECT_EQ(std::string(store->GetStockByIndex(20000)->Name), Trad("恒指"));
  EXPECT_EQ(+store->GetStockByIndex(20001)->cDetail, -1);
  EXPECT_STREQ(store->GetStockByIndex(20008)->Code, "IF1510");
  // The five contracts of the first load are left-overs now, so listing the market skips them and
  // returns the new one alone.
  ASSERT_EQ(CollectExtStocksOfMarket(47, out, 16, FALSE), 1);
  EXPECT_EQ(out[0], 20008);
  // Left-over records are still found by code and keep their index.
  EXPECT_EQ(store->GetIndexByCode("IF1506", TRUE), 20001);

  // The quote side tables were rebuilt and the quotes cleared.
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  q.fPrevClose = 3500.0f;
  q.fNow = 3510.0f;
  store->SetCurrQuote(47, 20008, &q, nullptr);
  CurrQuote got;
  ExtQuoteInfo ext;
  ASSERT_TRUE(store->GetCurrQuote(store->GetStockByIndex(20008), &got, nullptr, &ext));
  EXPECT_FLOAT_EQ(+got.fNow, 3510.0f);
  // 20008 - 20000 = 8, the position in the extended vector.
  EXPECT_EQ(+got.dwExtra2, 8u);   // the link to its extended record
  // Setting a quote also carries the previous close over to the security's own record.
  EXPECT_FLOAT_EQ(+store->GetStockByIndex(20008)->fPrevClose, 3500.0f);
  EXPECT_FLOAT_EQ(store->GetPrevClose(store->GetStockByIndex(20008)), 3500.0f);
  BestOrderQueue queue;
  std::memset(&queue, 0, sizeof queue);
  queue.wSellOrders = 4;
  store->SetOrderQueue(47, 20008, &queue);
  store->SetOrderQueue(47, 20009, &queue);   // beyond the extended count: ignored
  BestOrderQueue gotQueue;
  ASSERT_TRUE(store->GetOrderQueue(store->GetStockByIndex(20008), &gotQueue));
  EXPECT_EQ(+gotQueue.wSellOrders, 4);
  EXPECT_NE(store->GetTfzByIndex(20008), nullptr);
  EXPECT_NE(store->GetExtInfoByIndex(20008), nullptr);
  EXPECT_EQ(store->GetExtInfoByIndex(20009), nullptr);
}

// SetUp wrote the time table but no code table. The load still counts as done, with no securities,
// and it removes the time table and the contents of ds_cache while keeping that directory.
TEST_F(ExtStockTest, MissingCodeTableDeletesTheCachedTables) {
  WriteBytes(UserPath("ds_cache\\page.dat"), "x");
  g_pHqDataMgr->LoadExtMarkets(FALSE);
  EXPECT_TRUE(g_pHqDataMgr->IsExtLoaded());
  EXPECT_EQ(g_pHqDataMgr->GetExtCount(), 0);
  EXPECT_FALSE(Exists(UserPath("hq_cache\\ds_time.dat")));
  EXPECT_FALSE(Exists(UserPath("ds_cache\\page.dat")));
  EXPECT_TRUE(Exists(UserPath("ds_cache")));
  // No tables: an extended quote is dropped.
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  g_pHqDataMgr->SetCurrQuote(47, 20000, &q, nullptr);
  EXPECT_EQ(g_pHqDataMgr->GetStockByIndex(20000), nullptr);
}

TEST_F(ExtStockTest, CurrentStockIndexFuturesContracts) {
  WriteCodes(Table());
  g_pHqDataMgr->LoadExtMarkets(FALSE);
  // Joins the codes in the order returned, with a space after each one, so the expected strings
  // end in a space.
  auto codes = [&] {
    int out[8];
    int n = GetIfContractIndices(out, 8);
    std::string text;
    for (int i = 0; i < n; ++i) text += std::string(g_pHqDataMgr->GetStockByIndex(out[i])->Code) + " ";
    return text;
  };
  g_lCodeTableDate = 20150619;   // the third Friday
  EXPECT_EQ(codes(), "IF1506 IF1507 IF1509 IF1512 ");
  // The Monday after expiry. IF1506 was still listed on its last day; now IF1507 and IF1508 are
  // the near months, followed by the quarter months IF1509 and IF1512. The result ascends by
  // contract although IF1508 is stored last.
  g_lCodeTableDate = 20150622;
  EXPECT_EQ(codes(), "IF1507 IF1508 IF1509 IF1512 ");
}

TEST_F(ExtStockTest, FuturesUnitsAndContractSizes) {
  DsMarketInfo markets[2];
  std::memset(markets, 0, sizeof markets);
  markets[0].nMarket = 55;
  std::snprintf(markets[0].Name, sizeof markets[0].Name, "黄金");
  markets[1].nMarket = 76;
  std::snprintf(markets[1].Name, sizeof markets[1].Name, "现货");
  WriteDsMarkets(markets, 2);
  WriteCodes({Rec(3, 55, "au99.99", "黄金9999"), Rec(3, 55, "Au(T+D)", "黄金延期"),
              Rec(3, 55, "Pt99.95", "铂金"), Rec(3, 76, "USOIL", "原油"),
              Rec(3, 76, "XAG", "白银")});
  CHqDataMgr* store = g_pHqDataMgr;
  store->LoadExtMarkets(FALSE);
  // Has to follow the load, since it fills in the loaded securities. The contract size depends on
  // the code and not just the market: the three codes of market 55 get 10, 1000 and 100.
  store->FillExtFuturesUnits();
  EXPECT_EQ(+store->GetStockByIndex(20000)->lDetail112, 10);
  EXPECT_EQ(+store->GetStockByIndex(20001)->lDetail112, 1000);
  EXPECT_EQ(+store->GetStockByIndex(20002)->lDetail112, 100);
  EXPECT_STREQ(store->GetExtInfoByIndex(20000)->Unit, "克");
  EXPECT_STREQ(store->GetExtInfoByIndex(20003)->Unit, "桶");
  EXPECT_STREQ(store->GetExtInfoByIndex(20003)->Currency, "美元");
  EXPECT_STREQ(store->GetExtInfoByIndex(20004)->Unit, "千克");
  EXPECT_STREQ(store->GetExtInfoByIndex(20004)->Currency, "元");
  EXPECT_EQ(ParseContractNumber("IF1506", nullptr, FALSE), 1506);
  // A three-digit number gains its decade here, 509 becoming 1509, whereas the option form below
  // returns 509 as written. A single digit, as in "IF1", is no contract and gives 0.
  EXPECT_EQ(ParseContractNumber("SR509", nullptr, FALSE), 1509);
  EXPECT_EQ(ParseContractNumber("IF1", nullptr, FALSE), 0);
  EXPECT_EQ(ParseContractNumber(nullptr, "m1509-C-2800", TRUE), 1509);
  EXPECT_EQ(ParseContractNumber(nullptr, "SR509C5000", TRUE), 509);
  EXPECT_EQ(ParseContractNumber(nullptr, "ABC", TRUE), 0);
}

// The code has room only for "SR509C55", so the full strike of 5500 has to come from the name
// "SR509-C-5500".
TEST_F(ExtStockTest, FuturesOptionDetailsFromTheName) {
  DsMarketInfo m4;
  std::memset(&m4, 0, sizeof m4);
  m4.nMarket = 4;
  std::snprintf(m4.Name, sizeof m4.Name, "郑商期权");
  WriteDsMarkets(&m4, 1);
  WriteCodes({Rec(12, 4, "SR509C55", "SR509-C-5500")});
  CHqDataMgr* store = g_pHqDataMgr;
  store->LoadExtMarkets(FALSE);
  store->FillExtOptionInfo();
  const ExtStockInfo* x = store->GetExtInfoByIndex(20000);
  ASSERT_NE(x, nullptr);
  EXPECT_STREQ(x->Product, "SR");
  EXPECT_EQ(+x->nUnderMarket, 28);
  EXPECT_EQ(+x->cCallPut, 'C');
  EXPECT_FLOAT_EQ(+x->fStrike, 5500.0f);
  // The long name has the call letter replaced by its Chinese word, while the underlying code
  // keeps the dash that follows the month.
  EXPECT_STREQ(x->LongName, "SR509-购-5500");
  EXPECT_STREQ(x->UnderCode, "SR509-");
  // The month stays at three digits, as in the option form of ParseContractNumber.
  EXPECT_EQ(+x->lContractMonth, 509);
  EXPECT_EQ(+x->cExerciseStyle, 'A');
  EXPECT_EQ(+x->cMark218, 'M');
}

}  // namespace
