// The security master: code-table loading and its failures, the index scheme, the lookups by
// index, code and set code, counts and class lists, marks, local instruments and the base reload.
#include <chrono>
#include <cstring>
#include <thread>

#include "app/appflags.h"
#include "app/editions.h"
#include "app/util/tradstr.h"
#include "datastore/baseinfo.h"
#include "datastore/classify/stockclass.h"
#include "datastore_fixture.h"
#include "extlibs/umbrel/umbrel.h"

namespace {

// Writes small code tables, quote caches and mark files to the user path, loads them into a
// CHqDataMgr and checks what the store then returns. A security's index is its row within its
// market plus the rows of the markets before it, and most expectations here are that sum worked
// out by hand. Files have to be written before the load, because the load reads them. Restart
// tests save, free and delete the store before loading a second one from the same files. The
// store, the main-frame flag and the view notifier are shared globals, so a test that changes the
// flag or the notifier puts it back.
class CodeTableTest : public DataStoreTest {
 protected:
  // Shenzhen: 000001 (share), 399001 (index), 200011 (B share); Shanghai: 000001 (index),
  // 600000 (share), 999999 (index).
  CHqDataMgr* LoadSmall() {
    // Indices 0 to 2 are the Shenzhen rows and 3 to 5 the Shanghai rows, so 600000 (row 1) is
    // index 3 + 1 = 4. Reordering these rows or adding one breaks the literal indices in nearly
    // every test below.
    return LoadStore({Stock("000001", "平安银行", 0, 10.5f), Stock("399001", "深证成指", 0),
                      Stock("200011", "深物业B", 0)},
                     {Stock("000001", "上证指数", 1), Stock("600000", "浦发银行", 1, 9.0f),
                      Stock("999999", "上证指数", 1)});
  }
};

TEST_F(CodeTableTest, IndexSchemeNumbersShenzhenThenShanghai) {
  CHqDataMgr* store = LoadSmall();
  ASSERT_TRUE(store->IsLoaded());
  EXPECT_STREQ(store->GetStockByIndex(0)->Code, "000001");
  EXPECT_EQ(+store->GetStockByIndex(0)->nMarket, 0);
  // The unary plus hands gtest a promoted copy of the value instead of a reference to the record's
  // field.
  EXPECT_EQ(+store->GetStockByIndex(2)->nRow, 2);
  StockInfo* sh = store->GetStockByIndex(4);
  ASSERT_NE(sh, nullptr);
  EXPECT_STREQ(sh->Code, "600000");
  EXPECT_EQ(+sh->nRow, 1);
  EXPECT_EQ(+sh->nCode, 600000);
  // Six securities fill 0 to 5, so 6 is the first index past the end. 19999 lies just below the
  // extended range and 20000 opens it; each must give null rather than a neighbouring record.
  for (int index : {-1, 6, 19999, 20000, 20001})
    EXPECT_EQ(store->GetStockByIndex(index), nullptr) << index;
  g_HasDS = 1;   // enabled, but no extended table loaded
  EXPECT_EQ(store->GetStockByIndex(20000), nullptr);
  // Rows count from 0 within a market: Shanghai row 2 is index 3 + 2 = 5, and row 3 is already
  // past its three rows.
  EXPECT_EQ(store->GetStockInMarket(1, 2), store->GetStockByIndex(5));
  EXPECT_EQ(store->GetStockInMarket(1, 3), nullptr);
  // Names are held in their display form; the previous close reaches the quote row.
  EXPECT_EQ(std::string(store->GetStockByIndex(0)->Name), Trad("平安银行"));
  CurrQuote q;
  ASSERT_TRUE(store->GetCurrQuote(store->GetStockByIndex(4), &q, nullptr, nullptr));
  EXPECT_FLOAT_EQ(+q.fPrevClose, 9.0f);
  EXPECT_EQ(g_lCodeTableDate, 20150619);
}

TEST_F(CodeTableTest, CodeAndSetCodeLookupsAgree) {
  CHqDataMgr* store = LoadSmall();
  // Without a separator the first character is the market and the rest the code, so "1600000" and
  // "1#600000" name the same security.
  EXPECT_EQ(store->GetIndexBySetCode("1600000"), 4);
  EXPECT_EQ(store->GetIndexBySetCode("1#600000"), 4);
  EXPECT_EQ(store->FindStockBySetCode("1#600000"), store->GetStockByIndex(4));
  // The numeric compare: "0#1" finds Shenzhen 000001, "1#1" the Shanghai index 000001.
  EXPECT_EQ(store->GetIndexBySetCode("0#1"), 0);
  EXPECT_EQ(store->GetIndexBySetCode("1#1"), 3);
  EXPECT_EQ(store->GetIndexBySetCode(""), -1);
  EXPECT_EQ(store->GetIndexBySetCode("1#600001"), -1);
  // By code, Shenzhen wins over Shanghai.
  EXPECT_EQ(store->FindStockByCode("000001", FALSE), store->GetStockByIndex(0));
  EXPECT_EQ(store->GetIndexByCode("999999", FALSE), 5);
  EXPECT_EQ(store->GetIndexByCode("12345", FALSE), -1);
  EXPECT_EQ(store->FindStockByCodeInMarket("000001", 1), store->GetStockByIndex(3));
  EXPECT_EQ(store->GetIndexByNumCode(600000, 1), 4);
  EXPECT_EQ(store->GetIndexByNumCode(1, 0), 0);
  // A market other than 0 or 1 finds nothing, even for numbers that exist in both or one of the
  // real markets.
  for (LONG n : {0, 1, 600000}) EXPECT_EQ(store->GetIndexByNumCode(n, 2), -1);
}

TEST_F(CodeTableTest, CountsAndClassLists) {
  CHqDataMgr* store = LoadSmall();
  EXPECT_EQ(store->GetStockCount(0), 3);
  EXPECT_EQ(store->GetStockCount(3), 2);
  EXPECT_EQ(store->GetStockCount(4), 3);
  EXPECT_EQ(store->GetStockCount(7), 1);
  // The whole store: 3 Shenzhen plus 3 Shanghai rows.
  EXPECT_EQ(store->GetStockCount(10), 6);
  EXPECT_EQ(store->GetStockCount(11), 0);
  EXPECT_EQ(store->GetStockCount(5), 0);
  EXPECT_EQ(store->GetAShareCount(0), 2);   // 000001 and the B share 200011
  EXPECT_EQ(store->GetAShareCount(1), 1);

  int out[16];
  EXPECT_EQ(store->CollectStocksByClass(1, kClassMaskSme, out, 16), 0);
  // Market 3 takes both markets, 0 and 1 a single one. The results are store indices in ascending
  // order, here 000001, 200011 and 600000 at 0, 2 and 4.
  ASSERT_EQ(store->CollectStocksByClass(3, kClassMaskAllButIndex, out, 16), 3);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(out[2], 4);
  ASSERT_EQ(store->CollectStocksByClass(3, kClassMaskIndexOnly, out, 16), 3);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 3);
  ASSERT_EQ(store->CollectStocksByClass(0, kClassMaskBShare, out, 16), 1);
  EXPECT_EQ(out[0], 2);
  // Two A shares match, indices 0 and 4, but the capacity of 1 stops the collection; the return
  // value is the number written, not the number that matched.
  EXPECT_EQ(store->CollectStocksByClass(3, kClassMaskAShare, out, 1), 1);
  // A delisting-arrangement mark keeps a security out of the class lists.
  store->GetStatInfoByIndex(4)->cDelist = 1;
  EXPECT_EQ(store->CollectStocksByClass(1, kClassMaskAShare, out, 16), 0);
}

TEST_F(CodeTableTest, ShortOrMissingCodeTablesFail) {
  const std::string bad = Trad("存盘数据出错,请用数据维护工具清除出错数据!");
  // The Shanghai table is valid throughout, which leaves the Shenzhen file as the only cause of
  // each failure.
  WriteCodeTable(1, MakeRows(1, 2));
  // None of these sizes holds a complete record; 363 is one byte short of the 364 that do.
  for (size_t size : {0, 49, 50, 363}) {
    m_boxes.clear();
    WriteBytes(UserPath("hq_cache\\szm.tnf"), std::string(size, '\0'));
    CHqDataMgr store;
    EXPECT_EQ(store.LoadCodeTables(false), 0) << size;
    ASSERT_EQ(m_boxes.size(), 1u) << size;
    EXPECT_EQ(m_boxes[0], bad);
  }
  // 364 bytes hold one record.
  WriteBytes(UserPath("hq_cache\\szm.tnf"), std::string(364, '\0'));
  CHqDataMgr one;
  EXPECT_EQ(one.LoadCodeTables(false), 1);
  // The count follows from the file size alone: a record of zero bytes still counts as one
  // security.
  EXPECT_EQ(one.GetStockCount(0), 1);
  one.SaveAndFree();

  struct Case {
    bool offline;
    int loginMode;
    const char* text;
  };
  // With no file at all the message depends on how the program was started: the login mode picks
  // between the two offline texts.
  const Case cases[] = {
      {false, 0, "初始化数据没有取得!"},
      {true, 0, "初始化文件不存在,不能脱机运行,必须先连接一次行情后才能脱机运行!"},
      {true, 2, "初始化文件不存在,必须先连接一次行情后才能使用独立交易方式!\r\n\r\n"
                "首次登录的客户请采用[行情+交易]方式登录."}};
  // The one-record file written above would load successfully, so it has to go before the cases
  // run.
  std::remove(UserPath("hq_cache\\szm.tnf").c_str());
  for (const Case& c : cases) {
    m_boxes.clear();
    g_nLoginMode = c.loginMode;
    CHqDataMgr store;
    EXPECT_EQ(store.LoadCodeTables(c.offline), 0);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], Trad(c.text));
  }
}

TEST_F(CodeTableTest, MoreSecuritiesThanTheIndexSchemeHoldsAreRefused) {
  // 10000 + 10000 securities would need indices up to 19999, one more than the scheme allows. The
  // load is refused as a whole instead of being cut to fit.
  WriteCodeTable(0, MakeRows(0, 10000));
  WriteCodeTable(1, MakeRows(1, 10000));
  CHqDataMgr store;
  EXPECT_EQ(store.LoadCodeTables(false), 0);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], Trad("存盘数据出错,请用数据维护工具清除出错数据!"));
  EXPECT_FALSE(store.IsLoaded());
  store.SaveAndFree();

  // One fewer fits: the last Shanghai security has index 19998.
  WriteCodeTable(1, MakeRows(1, 9999));
  CHqDataMgr fits;
  ASSERT_EQ(fits.LoadCodeTables(false), 1);
  EXPECT_NE(fits.GetStockByIndex(19998), nullptr);
  EXPECT_EQ(fits.GetStockByIndex(19999), nullptr);
  // And no local instrument is appended beyond the scheme.
  BYTE entry[kLocalStockEntrySize] = {};
  std::memcpy(entry + 4, "393001", 6);
  // With 19999 securities loaded there is no index left, so the append reports 0 entries taken.
  EXPECT_EQ(fits.AppendLocalStocks(entry, 1), 0);
  fits.SaveAndFree();
}

TEST_F(CodeTableTest, QuoteCachesAreCreatedReadAndSaved) {
  CHqDataMgr* store = LoadSmall();
  // Missing caches are created as zero rows of the loaded count.
  EXPECT_EQ(ReadBytes(UserPath("hq_cache\\sz.tcu")), std::string(3 * 150, '\0'));
  // Each row takes 96 + 216 = 312 bytes in this cache, so three rows make 936.
  EXPECT_EQ(ReadBytes(UserPath("hq_cache\\sh.th2")), std::string(3 * (96 + 216), '\0'));

  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  // A decoy: this 1.0 goes into the cache with the quote, and must not be the previous close seen
  // after the restart.
  q.fPrevClose = 1.0f;
  q.fNow = 11.25f;
  q.dwVolume = 500;
  BookLevels6to10 book;
  std::memset(&book, 0, sizeof book);
  book.dwStat[0] = 77;
  store->SetCurrQuote(0, 0, &q, &book);
  BestOrderQueue queue;
  std::memset(&queue, 0, sizeof queue);
  queue.wBuyOrders = 9;
  store->SetOrderQueue(0, 0, &queue);
  store->SetCurrQuote(0, 3, &q, nullptr);   // beyond the rows: ignored
  // Saving writes the cache files that the second store reads. The global is cleared after the
  // delete so that it does not point at a freed store.
  store->SaveAndFree();
  delete store;
  g_pHqDataMgr = nullptr;

  // After a restart the saved quote shows, with the previous close of the current table.
  WriteCodeTable(0, {Stock("000001", "平安银行", 0, 10.75f), Stock("399001", "深证成指", 0),
                     Stock("200011", "深物业B", 0)});
  g_pHqDataMgr = store = new CHqDataMgr;
  ASSERT_EQ(store->LoadCodeTables(false), 1);
  CurrQuote got;
  BookLevels6to10 gotBook;
  ASSERT_TRUE(store->GetCurrQuote(store->GetStockByIndex(0), &got, &gotBook, nullptr));
  EXPECT_FLOAT_EQ(+got.fNow, 11.25f);
  EXPECT_EQ(+got.dwVolume, 500u);
  EXPECT_FLOAT_EQ(+got.fPrevClose, 10.75f);
  EXPECT_EQ(+gotBook.dwStat[0], 77u);
  BestOrderQueue gotQueue;
  ASSERT_TRUE(store->GetOrderQueue(store->GetStockByIndex(0), &gotQueue));
  EXPECT_EQ(+gotQueue.wBuyOrders, 9);
}

TEST_F(CodeTableTest, ShortQuoteCacheLeavesTheRestZero) {
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  q.fNow = 5.0f;
  // One cached row for a table of three. It is written before LoadSmall since the caches are read
  // during the load.
  WriteBytes(UserPath("hq_cache\\sz.tcu"), std::string(reinterpret_cast<char*>(&q), sizeof q));
  CHqDataMgr* store = LoadSmall();
  CurrQuote got;
  ASSERT_TRUE(store->GetCurrQuote(store->GetStockByIndex(0), &got, nullptr, nullptr));
  EXPECT_FLOAT_EQ(+got.fNow, 5.0f);
  ASSERT_TRUE(store->GetCurrQuote(store->GetStockByIndex(1), &got, nullptr, nullptr));
  EXPECT_FLOAT_EQ(+got.fNow, 0.0f);
  // A record whose row is beyond the count: 0 and the outputs zeroed.
  StockInfo stray = *store->GetStockByIndex(0);
  stray.nRow = 3;
  got.fNow = 1;
  EXPECT_FALSE(store->GetCurrQuote(&stray, &got, nullptr, nullptr));
  EXPECT_FLOAT_EQ(+got.fNow, 0.0f);
}

TEST_F(CodeTableTest, BookCacheWrittenWithLocalRowsKeepsQueuesInPlace) {
  CHqDataMgr* store = LoadSmall();
  BYTE entries[2 * kLocalStockEntrySize] = {};
  std::memcpy(entries + 4, "393001", 6);
  std::memcpy(entries + 11, "自定指数", 8);
  std::memcpy(entries + kLocalStockEntrySize + 4, "394001", 6);
  ASSERT_EQ(store->AppendLocalStocks(entries, 2), 2);
  BestOrderQueue queue;
  std::memset(&queue, 0, sizeof queue);
  queue.wBuyOrders = 42;
  // Row 2 is the last row of the code table itself. The save covers 3 + 2 = 5 rows and the restart
  // loads 3, yet this queue must come back although the two runs disagree on the row count.
  store->SetOrderQueue(0, 2, &queue);
  store->SaveAndFree();   // 5 Shenzhen rows written
  EXPECT_EQ(ReadBytes(UserPath("hq_cache\\sz.th2")).size(), 5u * (96 + 216));
  delete store;
  g_pHqDataMgr = store = new CHqDataMgr;
  ASSERT_EQ(store->LoadCodeTables(false), 1);   // 3 rows read
  BestOrderQueue got;
  ASSERT_TRUE(store->GetOrderQueue(store->GetStockByIndex(2), &got));
  EXPECT_EQ(+got.wBuyOrders, 42);
}

TEST_F(CodeTableTest, LocalInstrumentsAreAppendedAsShenzhenRows) {
  CHqDataMgr* store = LoadSmall();
  BYTE entry[kLocalStockEntrySize] = {};
  // An entry holds its code from byte 4 and its name, in GB, from byte 11.
  std::memcpy(entry + 4, "393001", 6);
  std::memcpy(entry + 11, "自定指数", 8);
  ASSERT_EQ(store->AppendLocalStocks(entry, 1), 1);
  EXPECT_EQ(store->GetLocalStockCount(), 1);
  // The new row follows the three Shenzhen rows and takes index 3, which was Shanghai's first. Any
  // Shanghai index kept from before an append is therefore stale: 600000 goes from 4 to 5.
  StockInfo* local = store->GetStockByIndex(3);
  ASSERT_NE(local, nullptr);
  EXPECT_STREQ(local->Code, "393001");
  EXPECT_EQ(std::string(local->Name), Trad("自定指数"));
  EXPECT_STREQ(local->PyCode, GetQelPYStr("自定指数", 8));
  EXPECT_EQ(+local->nRow, 3);
  // Shanghai moved up by one and the code lookups follow.
  EXPECT_STREQ(store->GetStockByIndex(5)->Code, "600000");
  EXPECT_EQ(store->GetIndexByCode("600000", FALSE), 5);
  EXPECT_EQ(store->GetIndexByCode("393001", FALSE), 3);
  EXPECT_TRUE(IsLocalInstrument(local));
  int out[8];
  // Only 000001 and 200011 are collected; the local instrument is left out, just as the index
  // 399001 is.
  EXPECT_EQ(store->CollectStocksByClass(0, kClassMaskAllButIndex, out, 8), 2);
  // Appending again replaces the local rows; the spare rows hold at most 1200.
  std::vector<BYTE> many(1300 * kLocalStockEntrySize, 0);
  // All entries carry the same code, and repeats are not merged: each one takes a row until the
  // spare rows run out.
  for (int i = 0; i < 1300; ++i) std::memcpy(&many[i * kLocalStockEntrySize + 4], "394001", 6);
  EXPECT_EQ(store->AppendLocalStocks(many.data(), 1300), kSpareRows);
  // 3 + 1200 = 1203, not 1204, because the row appended earlier was replaced.
  EXPECT_EQ(store->GetStockCount(0), 3 + kSpareRows);
}

TEST_F(CodeTableTest, MarksAboveSixteenAreStoredAsZero) {
  // A key is two digits of market and six of code, so 01600000 is Shanghai 600000. 16 is the
  // highest mark kept; 17 becomes 0 and is not lowered to 16.
  WriteBytes(UserPath("mark.dat"), "[MARK]\n00000001=5\n01600000=17\n00399001=16\n");
  CHqDataMgr* store = LoadSmall();
  EXPECT_EQ(+store->GetStockByIndex(0)->nMark, 5);
  EXPECT_EQ(+store->GetStockByIndex(1)->nMark, 16);
  EXPECT_EQ(+store->GetStockByIndex(4)->nMark, 0);
}

TEST_F(CodeTableTest, BaseReloadThreadResultsArePublishedWhole) {
  std::vector<StockInfo> sz = {Stock("000001", "平安银行", 0)};
  // The first four values differ from what the load resets them to, so a skipped reset would show.
  // fLTAG is not a working field and has to survive both the load and the publish.
  sz[0].fAmountFactor = 3.0f;
  sz[0].fReportMonths = 6.0f;
  sz[0].wL2Arrive20 = 99;
  sz[0].lQuoteStamp = 1234;
  sz[0].fLTAG = 55.0f;
  CHqDataMgr* store = LoadStore(sz, MakeRows(1, 1));
  // The working fields were reset before the thread started.
  StockInfo* s = store->GetStockByIndex(0);
  EXPECT_FLOAT_EQ(+s->fAmountFactor, 1.0f);
  EXPECT_FLOAT_EQ(+s->fReportMonths, 12.0f);
  EXPECT_EQ(+s->wL2Arrive20, 0);
  EXPECT_EQ(+s->lQuoteStamp, 0);
  // Waits about a second at least, 500 steps of 2 ms, before giving up.
  for (int i = 0; i < 500 && store->IsBaseInfoThreadRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_FALSE(store->IsBaseInfoThreadRunning());
  // Publishing takes over the finished thread's records once; the second call finds nothing
  // pending and returns false.
  EXPECT_TRUE(store->PublishBaseInfo());
  EXPECT_FALSE(store->PublishBaseInfo());
  EXPECT_FLOAT_EQ(+s->fLTAG, 55.0f);

  // Once the main frame exists the reload runs at once, on the records themselves.
  store->SaveAndFree();
  // The flag is read by the load, so it must be set first. It is put back at the end, or later
  // loads would also skip the thread.
  g_bMainFrameCreated = 1;
  ASSERT_EQ(store->LoadCodeTables(false), 1);
  EXPECT_FALSE(store->IsBaseInfoThreadRunning());
  EXPECT_FALSE(store->PublishBaseInfo());
  EXPECT_FLOAT_EQ(+store->GetStockByIndex(0)->fAmountFactor, 1.0f);
  g_bMainFrameCreated = 0;
}

// The views hear of the start-up reload once, on the thread that takes its records over; a
// reload run in place (the main frame up) and a second publish tell no one.
TEST_F(CodeTableTest, TheViewNotifierRunsOnceTheThreadsRecordsAreTaken) {
  // Static, so the lambda can count without capturing anything; it is reset below because its
  // value outlives a single run of the test.
  static int s_notified;
  s_notified = 0;
  SetBaseReloadViewNotifier([] { ++s_notified; });
  CHqDataMgr* store = LoadStore({Stock("000001", "平安银行", 0)}, MakeRows(1, 1));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (store->IsBaseInfoThreadRunning() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_FALSE(store->IsBaseInfoThreadRunning());
  EXPECT_EQ(0, s_notified);   // not from the thread itself
  EXPECT_TRUE(store->PublishBaseInfo());
  EXPECT_EQ(1, s_notified);
  EXPECT_FALSE(store->PublishBaseInfo());
  store->SaveAndFree();
  g_bMainFrameCreated = 1;
  ASSERT_EQ(store->LoadCodeTables(false), 1);
  EXPECT_FALSE(store->PublishBaseInfo());
  EXPECT_EQ(1, s_notified);
  g_bMainFrameCreated = 0;
  // Removes the callback so that publishes in later tests do not reach this counter.
  SetBaseReloadViewNotifier(nullptr);
}

TEST_F(CodeTableTest, SideRecordsByRowAndIndex) {
  CHqDataMgr* store = LoadSmall();
  StockInfo* sh = store->GetStockByIndex(4);
  L2StatRec a = {{1, 2, 3, 4, 5}};
  L2FlowStat b;
  std::memset(&b, 0, sizeof b);
  b.fValue6 = 2.5f;
  // Written by market and row, read back through the record: Shanghai row 1 is index 4.
  store->SetL2Stat(1, 1, &a, &b);
  L2StatRec gotA;
  L2FlowStat gotB;
  ASSERT_TRUE(store->GetL2Stat(sh, &gotA, &gotB));
  EXPECT_EQ(+gotA.dwValue[4], 5u);
  EXPECT_FLOAT_EQ(+gotB.fValue6, 2.5f);
  BYTE block[132];
  std::memset(block, 7, sizeof block);
  store->SetStatBlock(sh, block);
  EXPECT_EQ(store->GetStatInfoInMarket(1, 1)->StatBlock[131], 7);
  // Both lookups return the same address, so a change made through one is visible through the
  // other.
  EXPECT_EQ(store->GetStatInfoByIndex(4), store->GetStatInfoInMarket(1, 1));
  EXPECT_EQ(store->GetStatInfoByIndex(6), nullptr);
  EXPECT_EQ(store->GetTfzByIndex(4), store->GetTfzInMarket(1, 1));
  EXPECT_EQ(store->GetTfzByIndex(20000), nullptr);
  // The previous close comes from the code table, while the current price stays 0 because no quote
  // has been set.
  EXPECT_FLOAT_EQ(store->GetPrevClose(sh), 9.0f);
  EXPECT_FLOAT_EQ(GetNowPrice(sh), 0.0f);
  // A quote for an extended index is dropped while the extended markets are off.
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  store->SetCurrQuote(47, 20000, &q, nullptr);
  EXPECT_EQ(store->GetExtCount(), 0);
}

TEST_F(CodeTableTest, QuoteChangeNeedsVolumeOrAPriceStep) {
  CHqDataMgr* store = LoadSmall();
  const StockInfo* s = store->GetStockByIndex(0);
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  q.fNow = 10.00005f;
  q.dwVolume = 100;
  q.fAmount = 2000000.0f;
  // The price differs by only 0.00005 and the volume equals the earlier 100, so nothing counts as
  // changed. The next two calls change one of them each: a price step of about 0.1, then a volume
  // of 99.
  EXPECT_FALSE(IsQuoteChanged(s, &q, FALSE, FALSE, 10.0f, 100.0));
  EXPECT_TRUE(IsQuoteChanged(s, &q, FALSE, FALSE, 10.1f, 100.0));
  EXPECT_TRUE(IsQuoteChanged(s, &q, FALSE, FALSE, 10.0f, 99.0));
  EXPECT_TRUE(IsQuoteChanged(s, &q, FALSE, TRUE, 10.0f, 150.0));   // amount x 0.0001 = 200
  // With the amount in use, 200 against 200 is no change, though the volume of 100 would differ.
  EXPECT_FALSE(IsQuoteChanged(s, &q, FALSE, TRUE, 10.0f, 200.0));
  q.fNow = 0;
  // A current price of 0 is never a change here, even though both price and volume differ from the
  // earlier values.
  EXPECT_FALSE(IsQuoteChanged(s, &q, FALSE, FALSE, 10.0f, 0.0));
  EXPECT_FALSE(IsQuoteChanged(nullptr, &q, FALSE, FALSE, 10.0f, 0.0));
}

}  // namespace
