// Tests of the base-data loaders: base.dbf into the records with its conversions, growth figures,
// bond zeroing and staleness rule, refused tables, and the industry, index, delisting and margin
// files with their line rules, the extended securities' Hong Kong marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "datastore/basedata/baseloaders.h"
#include "datastore/basedata/financefields.h"
#include "datastore/baseinfo.h"
#include "datastore/storenotify.h"
#include "extlibs/hestel/hestel.h"
#include "platform/sys/files.h"
#include "store2_fixture.h"

namespace {

// The order is that of the fFinance array: a loop below labels fFinance[k] with the name at k, so
// a name moved here would mislabel a failure. The same names serve as column names in base.dbf.
const char* const kFigureNames[29] = {
    "ZGB",  "GJG",  "FQRFRG", "FRG",    "BG",    "HG",   "ZGG",  "ZZC",   "LDZC",  "GDZC",
    "WXZC", "CQTZ", "LDFZ",   "CQFZ",   "ZBGJJ", "JZC",  "ZYSY", "ZYLY",  "QTLY",  "YYLY",
    "TZSY", "BTSY", "YYWSZ",  "SNSYTZ", "LYZE",  "SHLY", "JLY",  "WFPLY", "TZMGJZ"};

using Row = std::map<std::string, std::string>;

// Adds the base.dbf writer and the immediate reload to the store fixture. The flags it resets are
// globals that the loaders read directly.
class BaseLoaderTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    g_bBaseDataStale = 0;
    g_RZRQFromQS = 0;
    g_DebugMode = 0;
    // A message left waiting by an earlier test would otherwise turn up among this test's boxes.
    DropDeferredBaseMessages();
  }
  void TearDown() override {
    // LoadNow sets this flag; left on, it would make later tests reload at once where they expect
    // a thread.
    g_bMainFrameCreated = 0;
    g_RZRQFromQS = 0;
    Store2Test::TearDown();
  }

  // The columns of the host's base.dbf (all character columns), less the ones left out.
  static std::vector<std::string> Columns(const std::vector<std::string>& without = {}) {
    std::vector<std::string> c = {"GPDM", "SC", "LTAG", "GXRQ", "SSDATE", "DY", "HY", "ZBNB"};
    for (const char* f : kFigureNames) c.push_back(f);
    std::vector<std::string> out;
    // Leaving a column out of the table differs from leaving it blank in a row, and the loaders
    // have separate rules for a missing column.
    for (const auto& n : c)
      if (std::find(without.begin(), without.end(), n) == without.end()) out.push_back(n);
    return out;
  }
  void WriteBaseDbf(const std::vector<Row>& rows,
                    const std::vector<std::string>& columns = Columns(),
                    const std::vector<int>& deleted = {}) {
    std::vector<DbfFieldDef> defs;
    // The definition keeps a pointer to the name, so the loop variable has to be a reference: a
    // copy would be gone before CreateBase reads it. The code column is exactly six wide.
    for (const auto& n : columns) defs.push_back({n.c_str(), 'C', n == "GPDM" ? 6 : 16, 0});
    std::string path = std::string(g_UserDir) + "hq_cache\\base.dbf";
    DbfInfo t{};
    ASSERT_EQ(CreateBase(&t, path.c_str(), defs.data(), static_cast<int>(defs.size())), HESTEL_OK);
    for (size_t i = 0; i < rows.size(); ++i) {
      // Each record starts blank, so a column that a row does not name stays empty and does not
      // keep the previous row's value.
      BlankDbf(&t);
      // PrevFieldStr puts the text into the record buffer; nothing reaches the file until
      // WriteDbf.
      for (const auto& [k, v] : rows[i])
        ASSERT_EQ(PrevFieldStr(&t, k.c_str(), v.c_str()), HESTEL_OK) << k;
      // The numbers in deleted are row positions counted from 0. The mark has to be set before the
      // record is written, and -1 then appends it.
      if (std::find(deleted.begin(), deleted.end(), static_cast<int>(i)) != deleted.end())
        DeleteDbf(&t, 1);
      ASSERT_EQ(WriteDbf(&t, -1), HESTEL_OK);
    }
    ASSERT_EQ(CloseBase(&t), HESTEL_OK);
  }
  // Loads the code tables with the reload run at once on the records.
  CHqDataMgr* LoadNow(const std::vector<StockInfo>& sz, const std::vector<StockInfo>& sh) {
    // Without this flag the reload runs on a thread, and the figures might not be in the records
    // when LoadStore returns.
    g_bMainFrameCreated = 1;
    return LoadStore(sz, sh);
  }
  void WriteCache(const char* name, const std::string& text) {
    WriteBytes(UserPath(std::string("hq_cache\\") + name), text);
  }
  // The rows refer to the live store, so what a loader does through them can be read back from the
  // store's records.
  BaseInfoRows Live() {
    BaseInfoRows rows;
    g_pHqDataMgr->GetLiveBaseInfoRows(rows);
    return rows;
  }
};

TEST_F(BaseLoaderTest, BaseDbfFillsTheRecordsWithTheirConversions) {
  Row a = {{"GPDM", "000001"},     {"SC", "0"},      {"LTAG", "1000.5"}, {"GXRQ", "20150601"},
           {"SSDATE", "19910403"}, {"DY", "18"},     {"HY", "5"},        {"ZBNB", "6"},
           {"ZGB", "2000"},        {"GJG", "7"},     {"FQRFRG", "100"},  {"FRG", "50"},
           {"ZZC", "500"},         {"CQTZ", "30"},   {"ZYSY", "66"},     {"JLY", "120"},
           {"WFPLY", "-40"},       {"TZMGJZ", "1.5"}};
  // A second row for the same security, with other values, shows that the first one wins.
  Row again = {{"GPDM", "000001"}, {"SC", "0"}, {"LTAG", "9999"}, {"GXRQ", "20150602"}};
  Row sh = {{"GPDM", "600000"}, {"SC", "1"},   {"LTAG", "300"}, {"GXRQ", "20150301"}, {"ZBNB", "0"},
            {"FQRFRG", "0"},    {"JLY", "55"}, {"FRG", "10"},   {"ZYSY", "0"}};
  // Carries figures in many columns, so that the zeros expected later come from the bond rule and
  // not from an empty row.
  Row bond = {{"GPDM", "111000"},     {"SC", "0"},    {"LTAG", "8"},  {"GXRQ", "20150601"},
              {"SSDATE", "20140101"}, {"DY", "3"},    {"HY", "4"},    {"ZBNB", "9"},
              {"ZGB", "77"},          {"JLY", "120"}, {"TZMGJZ", "2"}};
  Row deleted = {{"GPDM", "000002"}, {"SC", "0"}, {"LTAG", "1"}, {"GXRQ", "20150601"}};
  Row unknown = {{"GPDM", "000009"}, {"SC", "0"}, {"LTAG", "1"}};
  // Position 4 is the row of 000002, which is present in the file but marked deleted.
  WriteBaseDbf({a, again, sh, bond, deleted, unknown}, Columns(), {4});
  std::vector<StockInfo> sz = {Stock("000001", "平安银行", 0), Stock("000002", "万科A", 0),
                               Stock("111000", "债券", 0)};
  sz[1].fLTAG = 42.0f;  // the code table's figure goes: the row is deleted
  CHqDataMgr* store = LoadNow(sz, {Stock("600000", "浦发银行", 1)});

  // Store positions run through market 0 first: 0 to 2 are the sz list and 3 is 600000. The unary
  // plus hands the macro a value, so it does not bind a reference to the field itself.
  const StockInfo* s = store->GetStockByIndex(0);
  EXPECT_FLOAT_EQ(+s->fLTAG, 1000.5f);  // the second row of 000001 is ignored
  EXPECT_EQ(+s->lFinanceDate, 20150601);
  EXPECT_EQ(+s->lListDate, 19910403);
  EXPECT_EQ(+s->nRegion, 18);
  EXPECT_EQ(+s->nIndustry, 5);
  EXPECT_FLOAT_EQ(+s->fReportMonths, 6.0f);
  // Share figures such as ZGB and GJG are taken as they stand, while the money figures below are
  // divided by ten: 500 becomes 50 and -40 becomes -4.
  EXPECT_FLOAT_EQ(+s->fFinance[kFinZGB], 2000.0f);
  EXPECT_FLOAT_EQ(+s->fFinance[kFinGJG], 7.0f);
  EXPECT_FLOAT_EQ(+s->fFinance[kFinZZC], 50.0f);
  EXPECT_FLOAT_EQ(+s->fFinance[kFinJLY], 12.0f);
  EXPECT_FLOAT_EQ(+s->fFinance[kFinWFPLY], -4.0f);
  EXPECT_FLOAT_EQ(+s->fFinance[kFinTZMGJZ], 1.5f);
  EXPECT_FLOAT_EQ(+s->fFinance[kFinCQTZ], 30.0f);    // restored to its stored value
  // The table delivers last year's figure in this column, and the loader replaces it with the
  // growth in percent. 100 is scaled to 10 and JLY to 12, so (12 - 10) / 10 is 20 %. FRG is
  // handled in the same way against ZYSY: (6.6 - 5) / 5 is 32 %.
  EXPECT_FLOAT_EQ(+s->fFinance[kFinFQRFRG], 20.0f);  // net profit 12 against 10: 20 %
  EXPECT_FLOAT_EQ(+s->fFinance[kFinFRG], 32.0f);     // income 6.6 against 5
  // Figures are cleared before the rows are applied, so a security without a valid row ends at 0
  // and does not keep an old value.
  EXPECT_FLOAT_EQ(+store->GetStockByIndex(1)->fLTAG, 0.0f);

  const StockInfo* b = store->GetStockByIndex(2);
  // For a bond the LTAG figure is the one value kept from the row.
  EXPECT_FLOAT_EQ(+b->fLTAG, 8.0f);
  EXPECT_EQ(+b->nRegion, 0);
  EXPECT_EQ(+b->nIndustry, 0);
  EXPECT_EQ(+b->lFinanceDate, 0);
  EXPECT_EQ(+b->lListDate, 0);
  EXPECT_FLOAT_EQ(+b->fReportMonths, 0.0f);
  for (int k = 0; k < 29; ++k) EXPECT_EQ(+b->fFinance[k], 0.0f) << kFigureNames[k];

  const StockInfo* p = store->GetStockByIndex(3);
  EXPECT_FLOAT_EQ(+p->fLTAG, 300.0f);
  EXPECT_FLOAT_EQ(+p->fReportMonths, 12.0f);        // below 0.0001: a whole year
  // With nothing to compare against, growth is set to 0, which avoids a division by zero. An
  // income of 0 gives 0 as well, where the formula would say -100 %.
  EXPECT_FLOAT_EQ(+p->fFinance[kFinFQRFRG], 0.0f);  // no previous-year figure
  EXPECT_FLOAT_EQ(+p->fFinance[kFinFRG], 0.0f);     // no income
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(g_bBaseDataStale, 1);  // four securities are far fewer than 2000
}

TEST_F(BaseLoaderTest, TableWithoutMarketAndListingColumns) {
  WriteBaseDbf({{{"GPDM", "600000"}, {"LTAG", "12"}, {"GXRQ", "20150601"}},
                {{"GPDM", "000001"}, {"LTAG", "5"}}},
               Columns({"SC", "SSDATE", "ZBNB"}));
  std::vector<StockInfo> sz = {Stock("000001", "平安银行", 0)};
  // A non-zero start value makes the 0 expected below a sign that the loader wrote the field.
  sz[0].lListDate = 20000101;
  CHqDataMgr* store = LoadNow(sz, {Stock("600000", "浦发银行", 1)});
  // Found by code alone; the listing date is 0; report months 12 without the column.
  EXPECT_FLOAT_EQ(+store->GetStockByIndex(0)->fLTAG, 5.0f);
  EXPECT_EQ(+store->GetStockByIndex(0)->lListDate, 0);
  EXPECT_FLOAT_EQ(+store->GetStockByIndex(1)->fLTAG, 12.0f);
  EXPECT_FLOAT_EQ(+store->GetStockByIndex(1)->fReportMonths, 12.0f);
}

TEST_F(BaseLoaderTest, StalenessByDatedCountAndRecentUpdate) {
  // The table is fresh when at least 2000 securities are dated and the update is recent. One row
  // less, or a date 169 days back, makes it stale. The edition flags lift one condition or the
  // other: g_HKVersion excuses the old date, g_QHVersion and g_DZVersion the small count.
  struct Case {
    int rows;
    const char* date;
    // The flag to switch on for this case, or null to run without an edition.
    int* edition;
    BYTE stale;
  } cases[] = {
      {2000, "20150601", nullptr, 0},  // 18 days before the trading date 20150619
      {1999, "20150601", nullptr, 1},      {2000, "20150101", nullptr, 1},
      {2000, "20150101", &g_HKVersion, 0}, {10, "20150601", &g_QHVersion, 0},
      {10, "20150601", &g_DZVersion, 0},
  };
  for (const Case& c : cases) {
    std::vector<Row> rows;
    for (int i = 0; i < c.rows; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "%06d", 1 + i);
      rows.push_back({{"GPDM", code}, {"SC", "0"}, {"LTAG", "1"}, {"GXRQ", c.date}});
    }
    WriteBaseDbf(rows);
    // SetUp runs once for the whole loop, so the result of the previous case has to be cleared
    // here.
    g_bBaseDataStale = 0;
    if (c.edition) *c.edition = 1;
    CHqDataMgr* store = LoadNow(MakeRows(0, 2000), MakeRows(1, 1));
    EXPECT_EQ(g_bBaseDataStale, c.stale) << c.rows << " " << c.date;
    // Switched off at once, so the edition does not excuse the next case too.
    if (c.edition) *c.edition = 0;
    store->SaveAndFree();
    delete store;
    // Each round builds a store of its own. The global would otherwise keep pointing at the
    // deleted one.
    g_pHqDataMgr = nullptr;
  }
}

TEST_F(BaseLoaderTest, MissingOrRefusedTableKeepsTheFiguresAndWarns) {
  const std::string dbf = UserPath("hq_cache\\base.dbf");
  WriteBaseDbf({{{"GPDM", "000001"}, {"LTAG", "5"}}});
  std::string good = ReadBytes(dbf);
  std::string beyond = good;
  // Byte 4 of a DBF header is the low byte of the record count.
  beyond[4] = 9;  // nine records announced, one in the file
  std::vector<DbfFieldDef> many;
  std::vector<std::string> names;
  // The names are completed before any pointer is taken: a growing vector moves its strings, and
  // pointers collected in the same loop would dangle.
  for (int i = 0; i < 101; ++i) names.push_back("F" + std::to_string(i));
  for (const auto& n : names) many.push_back({n.c_str(), 'C', 1, 0});
  struct Case {
    const char* what;
    // Empty means that no file is written, and "many" is a marker for building the wide table;
    // other text is the file's content.
    std::string bytes;
  } cases[] = {{"missing", ""}, {"count beyond the file", beyond}, {"101 columns", "many"}};
  for (const Case& c : cases) {
    // Removes the table of the previous case, which the "missing" case depends on.
    std::remove(dbf.c_str());
    if (c.bytes == "many") {
      DbfInfo t{};
      std::string path = std::string(g_UserDir) + "hq_cache\\base.dbf";
      ASSERT_EQ(CreateBase(&t, path.c_str(), many.data(), 101), HESTEL_OK);
      CloseBase(&t);
    } else if (!c.bytes.empty()) {
      WriteBytes(dbf, c.bytes);
    }
    m_boxes.clear();
    g_bBaseDataStale = 0;
    std::vector<StockInfo> sz = {Stock("000001", "平安银行", 0)};
    // Preset so that clearing would show. A readable table resets the figures before filling them,
    // so a refused one has to be recognised before that step, or the old values would be lost.
    sz[0].fLTAG = 55.0f;
    sz[0].lFinanceDate = 20150101;
    CHqDataMgr* store = LoadNow(sz, MakeRows(1, 1));
    EXPECT_EQ(g_bBaseDataStale, 1) << c.what;
    // Stops the test if there is no box, since the next line reads the first one.
    ASSERT_EQ(m_boxes.size(), 1u) << c.what;
    EXPECT_EQ(m_boxes[0], Trad("打开base文件失败!"));
    EXPECT_FLOAT_EQ(+store->GetStockByIndex(0)->fLTAG, 55.0f) << c.what;
    EXPECT_EQ(+store->GetStockByIndex(0)->lFinanceDate, 20150101) << c.what;
    store->SaveAndFree();
    delete store;
    g_pHqDataMgr = nullptr;
  }
}

TEST_F(BaseLoaderTest, ReloadThreadLeavesTheMessageToTheUiThread) {
  // LoadStore is called directly, without the main frame flag, so the reload goes to a thread. No
  // base.dbf has been written, which gives it something to report.
  CHqDataMgr* store = LoadStore({Stock("000001", "平安银行", 0)}, MakeRows(1, 1));
  // Waits in steps of 2 ms, up to 500 of them, so a hanging thread fails the test and does not
  // block it.
  for (int i = 0; i < 500 && store->IsBaseInfoThreadRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The thread has already set the stale flag but only noted the message. Publishing the result on
  // the UI thread is what shows it.
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(g_bBaseDataStale, 1);
  ASSERT_TRUE(store->PublishBaseInfo());
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], Trad("打开base文件失败!"));
  // The message was used up when it was shown, so asking again adds no second box.
  ShowDeferredBaseMessages();
  EXPECT_EQ(m_boxes.size(), 1u);
}

TEST_F(BaseLoaderTest, IndustryAndIndexFiles) {
  // A table without records still opens, so the load raises no warning and leaves the figures to
  // the files under test.
  WriteBaseDbf({});
  CHqDataMgr* store = LoadNow({Stock("000001", "平安银行", 0), Stock("399001", "深证成指", 0)},
                              {Stock("600000", "浦发银行", 1)});
  // A line of more than 254 characters goes on as the next line.
  std::string longLine = "0|399001|HY1|HY2|";
  // Filled to exactly 254 characters and given no line end. The reader has to cut there, and the
  // record of 600000 that follows in the same physical line is then read as a line of its own.
  longLine += std::string(254 - longLine.size(), 'x');
  WriteCache(HY_CFG_FILE, " 0|000001|AB1234567890|CD12345678 \r\n" + longLine +
                              "1|600000|SH1|SH2\r\n0|999999|ZZ|ZZ\r\n\r\n");
  // The fields after market and code are ZGB, LTAG, three index figures, a date, one whole number
  // and three extras. The two lines differ in their dates, on which the extras depend.
  WriteCache(ZS_BASE_FILE,
             "0|399001|100.5|50.25|1.5|2.5|13.5|20150101|7|0.1|0.2|0.3\r\n"
             "1|600000|9|8|1|2|3|20100101|7|0.1|0.2|0.3\r\n");
  BaseInfoRows rows = Live();
  // Both files were written after the store was loaded, so the values checked below come from this
  // call, which reads the industry file and the index file. FALSE leaves yhhy.dat out.
  LoadHyCfg(rows, FALSE);
  const StockStatInfo* a = store->GetStatInfoByIndex(0);
  EXPECT_STREQ(a->HyCode, "AB1234567");  // 9 characters kept
  // The second code is cut at 6 characters, where the first one keeps 9.
  EXPECT_STREQ(a->HyCode2, "CD1234");
  const StockStatInfo* p = store->GetStatInfoByIndex(2);
  EXPECT_STREQ(p->HyCode, "SH1");
  EXPECT_STREQ(p->HyCode2, "SH2");

  const StockStatInfo* z = store->GetStatInfoByIndex(1);
  EXPECT_STREQ(z->HyCode, "HY1");
  const StockInfo* zs = store->GetStockByIndex(1);
  // An index has no base.dbf figures of its own here; the file's first two numbers go into the
  // ordinary ZGB and LTAG fields of its record.
  EXPECT_FLOAT_EQ(+zs->fFinance[kFinZGB], 100.5f);
  EXPECT_FLOAT_EQ(+zs->fLTAG, 50.25f);
  EXPECT_FLOAT_EQ(+z->fIndexFig[2], 13.5f);
  EXPECT_EQ(+z->lIndexDate, 20150101);
  EXPECT_EQ(+z->lIndexExtra, 7);
  EXPECT_FLOAT_EQ(+z->fIndexExtra[2], 0.3f);
  // Dated 20100101, not later: no extras.
  EXPECT_EQ(+p->lIndexDate, 20100101);
  EXPECT_EQ(+p->lIndexExtra, 0);
  EXPECT_FLOAT_EQ(+p->fIndexExtra[0], 0.0f);

  // yhhy.dat gives the second industry codes in its own section, never to an index.
  WriteCache(YHHY_FILE,
             "#GN_X\r\n000001|NO\r\n#yhhy\r\n000001|YH01\r\n399001|YH02\r\n"
             "600000|YH03\r\n#END\r\n600000|NO\r\n");
  // The lines with "NO" stand before the section and after "#END", so a reader that ignored the
  // borders would leave NO in a record. The lines carry a code but no market.
  LoadHyCfg(rows, TRUE);
  EXPECT_STREQ(a->HyCode2, "YH01");
  EXPECT_STREQ(z->HyCode2, "HY2");
  EXPECT_STREQ(p->HyCode2, "YH03");

  // The marks' refresh takes yhhy.dat only in trading mode 7 with Connect.cfg naming it.
  const std::string cfg = m_root + "Connect.cfg";
  WriteBytes(cfg, "[Other]\r\nCacheFileName=YHHY.dat\r\n");
  std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%s", QelSystemPath(cfg).c_str());
  const int mode = g_NewJy;
  struct Case {
    int mode;
    const char* second;
  } cases[] = {{1, "CD1234"}, {7, "YH01"}, {1, "CD1234"}};
  // The return to mode 1 matters: the refresh has to bring back the code of the industry file, and
  // YH01 must not stay from the round before.
  for (const Case& c : cases) {
    g_NewJy = c.mode;
    RefreshStatMarks(rows);
    EXPECT_STREQ(a->HyCode2, c.second) << c.mode;
  }
  // Mode 7 alone is not enough: with another file named, the second code again comes from the
  // industry file.
  WriteBytes(cfg, "[Other]\r\nCacheFileName=other.dat\r\n");
  g_NewJy = 7;
  RefreshStatMarks(rows);
  EXPECT_STREQ(a->HyCode2, "CD1234");
  // Mode and path are globals; later tests would otherwise read this test's Connect.cfg.
  g_NewJy = mode;
  g_ConnectCfg[0] = 0;
}

TEST_F(BaseLoaderTest, DelistingAndMarginMarks) {
  WriteBaseDbf({});
  CHqDataMgr* store = LoadNow(MakeRows(0, 4), MakeRows(1, 1));
  // The dates in the next file are judged against this one, so the cases for today and tomorrow
  // hold only if it is 20150619.
  ASSERT_EQ(g_lCodeTableDate, 20150619);
  // The fields are market, code, kind and date. A date of 0 counts as already in force. 000099 is
  // not in the store and must not be counted.
  WriteCache(INFOHARBOR_SPEC_FILE,
             "0|000001|0|0\r\n0|000002|0|20150619\r\n0|000003|0|20150620\r\n0|000004|1|0\r\n"
             "0|000099|0|0\r\n");
  // The third field is the margin mark, which ends up in Member[4] as it stands.
  WriteBytes(UserPath(QS_CODE_FILE), "0|000002|1\r\n1|600000|2\r\n");
  g_RZRQFromQS = 1;
  BaseInfoRows rows = Live();
  RefreshStatMarks(rows);
  const BYTE expected[4] = {1, 1, 0, 0};  // now, today, tomorrow (counted only), other kind
  for (int i = 0; i < 4; ++i) EXPECT_EQ(+store->GetStatInfoByIndex(i)->cDelist, expected[i]) << i;
  // Counted are 000001, 000002 and 000003, one more than the records marked, because tomorrow's
  // date is included in the count.
  EXPECT_EQ(LoadInfoHarborSpec(rows), 3);
  EXPECT_EQ(+store->GetStatInfoByIndex(1)->Member[4], 1);
  EXPECT_EQ(+store->GetStatInfoByIndex(4)->Member[4], 2);
  EXPECT_EQ(+store->GetStatInfoByIndex(0)->Member[4], 0);

  // Without RZRQFromQS the margin marks are not taken from qscode.dat.
  g_RZRQFromQS = 0;
  // The refresh also clears: the mark of 1 set before goes back to 0 once the source is switched
  // off.
  RefreshStatMarks(rows);
  EXPECT_EQ(+store->GetStatInfoByIndex(1)->Member[4], 0);
}

// Global because the notice handler is a plain function pointer and cannot capture a local list.
std::vector<std::pair<std::string, int>> g_notices;
void KeepNotice(const char* gbText, int seconds) { g_notices.emplace_back(gbText, seconds); }

// In debug mode the delisting count is a notice of 20 seconds: at once on the UI thread, after
// ShowStoreNotices when a reload thread counted; none out of debug mode or without a handler.
TEST_F(BaseLoaderTest, DebugModeAnnouncesTheDelistingCount) {
  WriteBaseDbf({});
  LoadNow(MakeRows(0, 4), MakeRows(1, 1));
  WriteCache(INFOHARBOR_SPEC_FILE, "0|000001|0|0\r\n0|000002|0|20150619\r\n0|000004|1|0\r\n");
  g_notices.clear();
  SetStoreNoticeHandler(&KeepNotice);
  BaseInfoRows rows = Live();
  // The count of two is returned in either mode; the debug mode decides about the notice alone.
  // 000004 is of another kind and is left out.
  EXPECT_EQ(LoadInfoHarborSpec(rows), 2);
  EXPECT_TRUE(g_notices.empty());   // not in debug mode

  g_DebugMode = 1;
  EXPECT_EQ(LoadInfoHarborSpec(rows), 2);
  const std::pair<std::string, int> shown{"调试信息:明天将有2只退市整理板,请核实!", 20};
  EXPECT_EQ(g_notices, (std::vector<std::pair<std::string, int>>{shown}));

  g_notices.clear();
  // Joining before the check means the count is finished, so an empty list shows that the notice
  // was held back and not merely late.
  std::thread([&] { LoadInfoHarborSpec(rows); }).join();
  EXPECT_TRUE(g_notices.empty());
  ShowStoreNotices();
  EXPECT_EQ(g_notices, (std::vector<std::pair<std::string, int>>{shown}));
  // The waiting notice was handed out by the first call, so the second one finds nothing.
  ShowStoreNotices();
  EXPECT_EQ(g_notices.size(), 1u);

  // Also keeps the handler from being called by tests that run later.
  SetStoreNoticeHandler(nullptr);
  g_notices.clear();
  LoadInfoHarborSpec(rows);
  EXPECT_TRUE(g_notices.empty());
}

TEST_F(BaseLoaderTest, LineReaderSplitsAt254AndTrims) {
  // 300 characters are split into 254 and 46. The empty line between the last two line ends is
  // returned as an empty string, and the end of the file adds no further one.
  std::string text = "  a|b  \r\n" + std::string(300, 'y') + "\n\n";
  WriteBytes(UserPath("lines.txt"), text);
  CBaseTextFile f((std::string(g_UserDir) + "lines.txt").c_str());
  ASSERT_TRUE(f.IsOpen());
  // Room for 254 characters and the closing zero; this size is what sets the split.
  char buf[255];
  std::vector<std::string> got;
  while (f.Next(buf)) got.push_back(buf);
  EXPECT_EQ(got,
            (std::vector<std::string>{"a|b", std::string(254, 'y'), std::string(46, 'y'), ""}));
  EXPECT_FALSE(CBaseTextFile("/nonexistent/x.txt").IsOpen());
}

TEST_F(BaseLoaderTest, LoadersWithoutAStoreDoNothing) {
  // With no rows the loader returns before it looks for the table. A missing base.dbf would
  // otherwise raise a box and the stale flag, as the test of refused tables shows.
  BaseInfoRows rows;
  EXPECT_EQ(LoadBaseDbf(rows), 0);
  EXPECT_EQ(LoadInfoHarborSpec(rows), 0);
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(g_bBaseDataStale, 0);
}

}  // namespace

namespace {
// The sectors' hkblock.dat reader as a table: "港股通" holds the first and third extended
// securities, "含权证港股" the second; an index outside the extended range is ignored.
int ReadHkBlock(const char* name, int* out, int maxCount) {
  std::vector<int> members;
  // 5 lies below the extended range and stands for an ordinary security that a section may name.
  if (std::strcmp(name, "港股通") == 0) members = {kExtIndexBase, kExtIndexBase + 2, 5};
  if (std::strcmp(name, "含权证港股") == 0) members = {kExtIndexBase + 1};
  const int n = std::min<int>(static_cast<int>(members.size()), maxCount);
  std::copy(members.begin(), members.begin() + n, out);
  return n;
}
}  // namespace

// The Hong Kong-connect mark with Hong Kong markets present, and the "含权证港股" mark only in the
// Hong Kong edition with the Hong Kong right.
TEST_F(BaseLoaderTest, ExtendedMarksFromTheHongKongSections) {
  LoadStore({Stock("000001", "平安银行", 0)}, MakeRows(1, 1));
  LoadExtended({{1, 31, "00001", "长和"}, {1, 31, "00005", "汇丰"}, {1, 31, "00700", "腾讯"}});
  ASSERT_EQ(g_pHqDataMgr->GetExtCount(), 3);
  // These globals are changed in every round below and put back at the end.
  const int savedHk = g_HasHKMarket, savedEdition = g_HKVersion;
  SetHkBlockFileReader(&ReadHkBlock);
  // Reads one flag byte of the three extended securities in order: byte 3 is the connect mark,
  // byte 4 the warrant mark.
  auto marks = [](int byte) {
    std::vector<int> out;
    for (int i = 0; i < 3; ++i) out.push_back(g_pHqDataMgr->GetTfzByIndex(kExtIndexBase + i)->Flag[byte]);
    return out;
  };
  using V = std::vector<int>;
  // The last two cases differ in hasHk alone: 1 means the markets are present, 2 adds the right
  // that the warrant mark needs.
  struct Case {
    int hasHk, edition;
    V connect, warrants;
  } cases[] = {{0, 0, {0, 0, 0}, {0, 0, 0}},
               {1, 0, {1, 0, 1}, {0, 0, 0}},
               {1, 1, {1, 0, 1}, {0, 0, 0}},     // no Hong Kong right
               {2, 1, {1, 0, 1}, {0, 1, 0}}};
  for (const Case& c : cases) {
    g_HasHKMarket = c.hasHk;
    g_HKVersion = c.edition;
    // The same store serves all rounds, so the refresh has to rewrite the marks each time and not
    // just add to them.
    RefreshExtMarks(g_pHqDataMgr);
    EXPECT_EQ(marks(3), c.connect) << c.hasHk << c.edition;
    EXPECT_EQ(marks(4), c.warrants) << c.hasHk << c.edition;
  }
  // The flags still have the values of the last case, with which the marks were set. That they are
  // now 0 is due to the missing reader alone: old marks are cleared and not kept.
  SetHkBlockFileReader(nullptr);
  RefreshExtMarks(g_pHqDataMgr);
  EXPECT_EQ(marks(3), (V{0, 0, 0})) << "without the reader";
  g_HasHKMarket = savedHk;
  g_HKVersion = savedEdition;
}
