// Tests of the small data holders: the area-list tests, areas.dat, the my-stock extra records
// and zxgmore.dat, and the option product table with its main-contract lookup.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>

#include "app/editions.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/categorylist.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dstables.h"
#include "store2_fixture.h"

namespace {

// Checks list matching, the loading and saving of the files, and the building of the futures
// product table. Each test gets a new object behind the global g_pExtraDataLists and a cleared
// g_bFuturesProductsBuilt, so no list entry carries over from the test before. The file tests
// write below m_root, call the loader and compare entries or raw bytes. The product tests load
// extended securities first, then set their contract fields by hand or through FillExtOptionInfo,
// because the build reads those fields.
class ExtraListsTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    g_pExtraDataLists = new CExtraDataLists;
    g_bFuturesProductsBuilt = 0;
    std::filesystem::create_directories(m_root + "K0002/blocknew");
  }
  void TearDown() override {
    delete g_pExtraDataLists;
    g_pExtraDataLists = nullptr;
    Store2Test::TearDown();
  }
  std::string ZxgMore() const { return UserPath("blocknew\\zxgmore.dat"); }
};

// Clears the whole structure first, so the time of day is midnight and no field is left undefined.
// SetMyStockExtra turns this day into 20150619.
void FixedDay(SYSTEMTIME* t) {
  std::memset(t, 0, sizeof *t);
  t->wYear = 2015;
  t->wMonth = 6;
  t->wDay = 19;
}

TEST_F(ExtraListsTest, AreaListTests) {
  CExtraDataLists ten;
  // The object holds the ids 0 to 9. Id 9 is held and missing from "5", so it fails, while id 10
  // is not held and passes the same list; ids of 0 or below pass as well.
  for (int i = 0; i < 10; ++i) ten.AddArea(NetAreaEntry{static_cast<short>(i), "", ""});
  CExtraDataLists none;
  // An id must match a whole entry between commas: 3 is in "13,31,3" but not in "33". A null or
  // empty id string sets no limit, nor does a null or empty area object.
  struct Case {
    const CExtraDataLists* areas;
    int id;
    const char* ids;
    BOOL in;
  } cases[] = {
      {&ten, 3, "1,3", TRUE}, {&ten, 3, "1,2", FALSE}, {&ten, 3, "", TRUE},
      {&ten, 1, "11", FALSE}, {&ten, 1, "21,1", TRUE}, {&ten, 3, "13,31,3", TRUE},
      {&ten, 3, "33", FALSE}, {&ten, 0, "5", TRUE},    {&ten, -2, "5", TRUE},
      {&ten, 10, "5", TRUE},  {&ten, 9, "5", FALSE},   {&ten, 3, nullptr, TRUE},
      {&none, 3, "5", TRUE},  {nullptr, 3, "5", TRUE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsAreaInList(c.areas, c.id, c.ids), c.in)
        << c.id << " in " << (c.ids ? c.ids : "null");

  // Here the id is compared as text of at least four digits: 3 becomes "0003", so the list "3"
  // does not match it, and 12345 keeps its five digits. Id 0 and an empty list pass.
  struct Case4 {
    int id;
    const char* ids;
    BOOL in;
  } cases4[] = {{3, "0001,0003", TRUE}, {3, "0013", FALSE}, {13, "0013", TRUE},    {3, "3", FALSE},
                {3, "", TRUE},          {0, "0001", TRUE},  {12345, "12345", TRUE}};
  for (const Case4& c : cases4)
    EXPECT_EQ(IsAreaInList4(c.id, c.ids), c.in) << c.id << " in " << c.ids;
}

TEST_F(ExtraListsTest, AreasFileLoadsAcceptedLines) {
  std::string name25(25, 'N'), desc250(250, 'D');
  // The id is kept in 16 bits, so 65536 (0x10000) becomes 0 and its line is dropped like the line
  // with id 0. Blank lines are passed over, and spaces around a line are trimmed.
  WriteBytes(m_root + "areas.dat",
             "1|电信|南方电信\r\n\r\n   \r\n  2|联通|北方联通  \r\n"
             "65536|skipped|low 16 bits zero\r\n0|zero|skipped\r\n3|" +
                 name25 + "|" + desc250 + "\r\n");
  CExtraDataLists& l = *g_pExtraDataLists;
  EXPECT_EQ(l.LoadAreas(TRUE), 1);
  ASSERT_EQ(l.GetAreaCount(), 4);
  EXPECT_EQ(+l.GetArea(0)->nId, 0);
  EXPECT_STREQ(l.GetArea(0)->Name, "我不知道");
  EXPECT_STREQ(l.GetArea(0)->Desc, "我不知道");
  EXPECT_STREQ(l.GetArea(1)->Name, "电信");
  EXPECT_STREQ(l.FindArea(2)->Desc, "北方联通");
  EXPECT_EQ(std::string(l.FindArea(3)->Name), std::string(20, 'N'));
  EXPECT_EQ(std::string(l.FindArea(3)->Desc), std::string(200, 'D'));
  EXPECT_EQ(l.FindAreaPos(2), 2);
  EXPECT_EQ(l.FindAreaPos(0), 0);
  EXPECT_EQ(l.FindAreaPos(99), -1);
  EXPECT_EQ(l.FindArea(99), nullptr);
  EXPECT_EQ(l.GetArea(4), nullptr);
  EXPECT_EQ(l.GetArea(-1), nullptr);

  // FALSE empties the list and still returns 1, and so does a load without the file; the count,
  // not the result, tells whether areas are there.
  EXPECT_EQ(l.LoadAreas(FALSE), 1);
  EXPECT_EQ(l.GetAreaCount(), 0);
  std::remove((m_root + "areas.dat").c_str());
  EXPECT_EQ(l.LoadAreas(TRUE), 1);
  EXPECT_EQ(l.GetAreaCount(), 0);  // no file: not even the entry 0
}

TEST_F(ExtraListsTest, MyStockExtrasSetReplaceSaveAndLoad) {
  SetLocalTimeSource(FixedDay);
  CHqDataMgr* store =
      LoadStore({Stock("000001", "平安银行", 0, 10.5f)}, {Stock("600000", "浦发银行", 1, 8.0f)});
  CurrQuote q{};
  q.fNow = 11.25f;
  q.fPrevClose = 10.5f;
  store->SetCurrQuote(0, 0, &q, nullptr);
  q = CurrQuote{};
  q.fPrevClose = 8.0f;  // no trade yet: the previous close
  store->SetCurrQuote(1, 0, &q, nullptr);

  CExtraDataLists& l = *g_pExtraDataLists;
  ASSERT_TRUE(l.SetMyStockExtra(0, "000001", FALSE));
  ASSERT_TRUE(l.SetMyStockExtra(1, "600000", FALSE));
  ASSERT_TRUE(l.SetMyStockExtra(0, "000001", FALSE));  // replaced, not added
  ASSERT_TRUE(l.SetMyStockExtra(47, "IF300", TRUE));   // unknown: zero price
  ASSERT_EQ(l.GetMyStockExtraCount(), 3);
  const MyStockExtra* a = FindKeyedName80(0, "000001");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(+a->lDate, 20150619);
  EXPECT_FLOAT_EQ(+a->fPrice, 11.25f);
  EXPECT_FLOAT_EQ(+FindKeyedName80(1, "600000")->fPrice, 8.0f);
  EXPECT_FLOAT_EQ(+FindKeyedName80(47, "if300")->fPrice, 0.0f);  // letter case ignored
  EXPECT_EQ(FindKeyedName80(1, "000001"), nullptr);

  std::string bytes = ReadBytes(ZxgMore());
  // Three records of 80 bytes. The code starts at byte 2 of a record, and bytes 41 to 79 are
  // written as zeros.
  ASSERT_EQ(bytes.size(), 240u);
  EXPECT_EQ(bytes.substr(2, 6), "000001");
  EXPECT_EQ(bytes.substr(41, 39), std::string(39, '\0'));

  // A shorter tail is ignored; byte 32 of each record is forced to 0.
  bytes[32] = 'X';
  bytes += std::string(50, 'Z');
  WriteBytes(ZxgMore(), bytes);
  EXPECT_EQ(l.LoadMyStockExtras(), 3);
  // Code starts at record byte 2, so Code[30] is the file's byte 32, the one set to 'X' above.
  EXPECT_EQ(+l.GetMyStockExtra(0)->Code[30], 0);

  EXPECT_TRUE(l.RemoveMyStockExtra(0, "000001", TRUE));
  EXPECT_FALSE(l.RemoveMyStockExtra(0, "000001", TRUE));
  EXPECT_EQ(+l.GetMyStockExtra(0)->nMarket, 1);  // later records moved up
  EXPECT_EQ(ReadBytes(ZxgMore()).size(), 160u);
  l.ClearMyStockExtras(TRUE);
  EXPECT_EQ(l.GetMyStockExtraCount(), 0);
  // Clearing with TRUE saves an empty list as a file of 0 bytes instead of deleting it; an empty
  // and a missing file both load as 0 records.
  EXPECT_TRUE(Exists(ZxgMore()));
  EXPECT_EQ(ReadBytes(ZxgMore()).size(), 0u);
  EXPECT_EQ(l.LoadMyStockExtras(), 0);
  std::remove(ZxgMore().c_str());
  EXPECT_EQ(l.LoadMyStockExtras(), 0);
}

TEST_F(ExtraListsTest, MyStockSaveFailureIsReported) {
  CExtraDataLists& l = *g_pExtraDataLists;
  std::filesystem::remove_all(m_root + "K0002/blocknew");
  // A plain file under the folder's name keeps zxgmore.dat from being created in it. The real
  // folder must be removed first, or this write could not take its name.
  WriteBytes(m_root + "K0002/blocknew", "a file where the folder should be");
  EXPECT_FALSE(l.SetMyStockExtra(0, "000001", TRUE));
  // FALSE reports the failed save only: the record stays in the list in memory.
  EXPECT_EQ(l.GetMyStockExtraCount(), 1);
}

TEST_F(ExtraListsTest, OptionProductsFromListedContracts) {
  LoadStore({Stock("000001", "平安银行", 0)}, {Stock("600000", "浦发银行", 1)});
  // Option contracts (type 12) of two products, one contract not listed, one of another type.
  std::vector<ExtDef> defs = {{12, 47, "IO2106C5", "IO"}, {12, 47, "IO2103P5", "IO"},
                              {12, 47, "IO2103C6", "IO"}, {12, 28, "M2109C3", "M"},
                              {12, 28, "M2109X", "M"},    {3, 28, "M2109", "M"}};
  // The strings are complete in their own vector before c_str() is taken, so no reallocation moves
  // them and the pointers hold until LoadExtended.
  std::vector<std::string> cuCodes;
  for (int i = 0; i < 95; ++i) cuCodes.push_back("CU" + std::to_string(1000 + i));
  for (const std::string& c : cuCodes) defs.push_back({12, 29, c.c_str(), "CU"});
  LoadExtended(defs);
  CHqDataMgr* store = g_pHqDataMgr;
  // Sets the fields that Build groups and sorts by; pos is the place in defs, counted from
  // kExtIndexBase. A failing ASSERT_NE leaves the lambda alone, not the test.
  auto fill = [&](int pos, const char* product, short market, const char* under, LONG month,
                  char mark, LONG expiry) {
    ExtStockInfo* x = store->GetExtInfoByIndex(kExtIndexBase + pos);
    ASSERT_NE(x, nullptr);
    std::snprintf(x->Product, sizeof x->Product, "%s", product);
    std::snprintf(x->ProductName, sizeof x->ProductName, "%s name", product);
    x->nUnderMarket = market;
    std::snprintf(x->UnderCode, sizeof x->UnderCode, "%s", under);
    x->lContractMonth = month;
    x->cMark218 = mark;
    x->lExpiryDate = expiry;
  };
  fill(0, "IO", 47, "000300", 2106, 'M', 20210618);
  fill(1, "IO", 47, "000300", 2103, 'M', 20210319);
  fill(2, "IO", 47, "000300", 2103, 'M', 20210319);  // same month: one key
  fill(3, "m", 28, "M2109", 2109, 'A', 20210807);    // key 2109 + 1 x 10000
  fill(4, "M", 28, "M2109", 2109, 'M', 20210807);
  store->GetExtStockInternal(kExtIndexBase + 4)->cDetail = -1;  // not listed
  fill(5, "M", 28, "M2109", 2110, 'M', 1);                      // not an option
  for (int i = 0; i < 95; ++i) fill(6 + i, "CU", 29, "CU", 1000 + i, 'M', 20220000 + i);

  ASSERT_EQ(CFuturesProducts::Build(), 1);
  EXPECT_EQ(g_bFuturesProductsBuilt, 1);
  ASSERT_EQ(GetFuturesProductCount(), 3);
  // The walk runs from the last security down: CU first, then m, then IO.
  const FuturesProduct* cu = GetFuturesProduct(0);
  EXPECT_STREQ(cu->Code, "CU");
  EXPECT_EQ(+cu->nCount, 90);  // a 91st month is ignored
  // The walk delivers the months from high to low, so the build has to sort them, moving each
  // expiry with its key: key 1005 keeps 20220005.
  for (int k = 1; k < cu->nCount; ++k) EXPECT_LT(+cu->lMonthKey[k - 1], +cu->lMonthKey[k]);
  EXPECT_EQ(+cu->lMonthKey[0], 1005);  // the walk from the top kept months 1094 down to 1005
  EXPECT_EQ(+cu->lExpiry[0], 20220005);
  EXPECT_STREQ(cu->MainCode, "CU");  // equal to the product code: kept

  const FuturesProduct* m = GetFuturesProduct(1);
  EXPECT_STREQ(m->Code, "m");
  EXPECT_STREQ(m->Name, "m name");
  EXPECT_EQ(+m->nMarket, 28);
  // In market 28 the underlying M2109 is replaced by the product code followed by L9.
  EXPECT_STREQ(m->MainCode, "mL9");
  ASSERT_EQ(+m->nCount, 1);
  EXPECT_EQ(+m->lMonthKey[0], 12109);

  const FuturesProduct* io = GetFuturesProduct(2);
  EXPECT_STREQ(io->MainCode, "000300");  // market 47 keeps its underlying
  ASSERT_EQ(+io->nCount, 2);
  EXPECT_EQ(+io->lMonthKey[0], 2103);
  EXPECT_EQ(+io->lMonthKey[1], 2106);
  EXPECT_EQ(+io->lExpiry[0], 20210319);
  EXPECT_EQ(+io->lExpiry[1], 20210618);
  EXPECT_EQ(GetFuturesProduct(3), nullptr);

  // Letter case is ignored, and the market must agree. The plain code m fails because its main
  // code is mL9, whereas cu matches since CU is its own main code; CUL9 finds that product too. In
  // market 47 the product is found by 000300, not by IOL9.
  struct Case {
    short market;
    const char* code;
    int pos;
  } cases[] = {{28, "ML9", 1},   {28, "mL9", 1}, {28, "m", -1},    {29, "CUL9", 0},
               {47, "000300", 2}, {47, "IOL9", -1}, {29, "cu", 0},  {28, "XXL9", -1},
               {30, "CUL9", -1}};
  for (const Case& c : cases)
    EXPECT_EQ(CFuturesProducts::FindMainContract(c.market, c.code), c.pos)
        << c.market << " " << c.code;
}

// A reload keeps the positions of the securities held before; the products still follow the
// code table loaded last, from its last security up (here the host moved 510050 to the end).
TEST_F(ExtraListsTest, OptionProductsFollowTheLastLoadedTableAfterAReload) {
  LoadStore({Stock("000001", "平安银行", 0)}, {Stock("510050", "50ETF", 1)});
  const ExtDef etf = {12, 8, "10009001", "50ETF"}, index = {12, 47, "90000001", "IO"};
  auto products = [&] {
    for (const auto& [market, code, product] :
         {std::tuple{8, "10009001", "510050"}, std::tuple{47, "90000001", "IO"}}) {
      ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(g_pHqDataMgr->FindExtStock(market, code)->nRow);
      std::snprintf(x->Product, sizeof x->Product, "%s", product);
      x->lContractMonth = 2701;
      x->cMark218 = 'M';
    }
    EXPECT_EQ(CFuturesProducts::Build(), 1);
    EXPECT_EQ(GetFuturesProductCount(), 2);
    return std::string(GetFuturesProduct(0)->Code);
  };
  ASSERT_NO_FATAL_FAILURE(LoadExtended({etf, index}));
  // The index contract stands last in the first table, so its product comes out first; after the
  // second load the other option is last and 510050 leads.
  EXPECT_EQ("IO", products());
  ASSERT_NO_FATAL_FAILURE(LoadExtended({index, etf}));
  // The position is the old one although the contract is now second in the table. A walk by
  // position would therefore still give IO first.
  ASSERT_EQ(kExtIndexBase, g_pHqDataMgr->FindExtStock(8, "10009001")->nRow);   // position kept
  EXPECT_EQ("510050", products());
}

// The option fill of the extended load rebuilds the product table and marks the underlyings;
// list group 37 gives the products' main securities.
TEST_F(ExtraListsTest, OptionFillMarksUnderlyingsAndFeedsGroup37) {
  LoadStore({Stock("000001", "平安银行", 0)}, {Stock("600000", "浦发银行", 1)});
  g_HasDS = 1;
  std::vector<DsMarketInfo> markets;
  // The options sit in markets 4 and 7, their main securities in 28 and 47, so the fill has to
  // cross from one market to the other.
  for (int m : {4, 7, 28, 47}) {
    DsMarketInfo info{};
    info.nMarket = static_cast<BYTE>(m);
    std::snprintf(info.Name, sizeof info.Name, "M%d", m);
    info.nDefDecimals = 2;
    markets.push_back(info);
  }
  ASSERT_EQ(WriteDsMarkets(markets.data(), static_cast<int>(markets.size())), 1);
  StockTimeInfo time{};
  time.nMarket = 28;
  WriteBytes(UserPath("hq_cache\\ds_time.dat"),
             std::string(reinterpret_cast<char*>(&time), sizeof time));
  struct Def {
    int type, market;
    const char *code, *name;
  } defs[] = {{12, 4, "m2109C", "m2109-C-3000"},
              {12, 7, "IO2106C", "IO2106-C-5"},
              {3, 28, "mL9", "M"},
              {3, 47, "IF300", "IF"}};
  std::vector<DsCodeRecord> recs;
  for (const Def& d : defs) {
    DsCodeRecord r{};
    r.nType = static_cast<BYTE>(d.type);
    r.nMarket = static_cast<BYTE>(d.market);
    std::memcpy(r.Code, d.code, std::strlen(d.code));
    std::memcpy(r.Name, d.name, std::strlen(d.name));
    recs.push_back(r);
  }
  ASSERT_NO_FATAL_FAILURE(WriteExtCodes(recs));
  CHqDataMgr* store = g_pHqDataMgr;
  store->LoadExtMarkets(FALSE);
  ASSERT_EQ(store->GetExtCount(), 4);
  store->FillExtOptionInfo();

  // Only the two type 12 records make products. IO is first because its contract stands behind
  // that of m in the table.
  ASSERT_EQ(GetFuturesProductCount(), 2);
  EXPECT_STREQ(GetFuturesProduct(0)->Code, "IO");
  EXPECT_STREQ(GetFuturesProduct(0)->MainCode, "IF300");
  EXPECT_STREQ(GetFuturesProduct(1)->MainCode, "mL9");
  const StockInfo* ml9 = store->FindExtStock(28, "mL9");
  const StockInfo* if300 = store->FindExtStock(47, "IF300");
  ASSERT_TRUE(ml9 && if300);
  const StockFlagRec* f = store->GetTfzByIndex(store->GetIndexOf(ml9));
  EXPECT_EQ(+f->Flag[2], 1);
  EXPECT_EQ(+f->Flag[1], 0);  // markets 28 to 30 mark byte 2 only
  f = store->GetTfzByIndex(store->GetIndexOf(if300));
  EXPECT_EQ(+f->Flag[2], 1);
  EXPECT_EQ(+f->Flag[1], 1);
  // The extended records carry no region or industry.
  EXPECT_EQ(+ml9->nRegion, -1);
  EXPECT_EQ(+ml9->nIndustry, -1);

  int out[8];
  // The order is that of the product table, IF300 before mL9, and the count is limited by the size
  // passed: with 1 the call returns 1, not the full 2.
  ASSERT_EQ(GetExtGroupStocks(37, out, 8, 0), 2);
  EXPECT_EQ(out[0], store->GetIndexOf(if300));
  EXPECT_EQ(out[1], store->GetIndexOf(ml9));
  EXPECT_EQ(GetExtGroupStocks(37, out, 1, 0), 1);
}

}  // namespace
