// Base-data files: relation and rename records with their refusals, the enciphered Hong Kong,
// US and fund files, the code-correspondence, product, option and third-board lists, and the key
// settings of the enciphered files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/financefields.h"
#include "datastore/sync/dshelpers.h"
#include "platform/sys/files.h"
#include "store2_fixture.h"

namespace {

// Checks how base-data files become fields on stocks and entries in lookup tables. Each test first
// writes its files with the Store2Test helpers and then triggers a load, through a CBaseDataLoader
// of its own, through the store's loader, or through LoadExtended, which fills the extended stocks
// on the way. Expected values are worked out from the text or records just written, so a change to
// an input line usually needs a change to the checks below it. Market switches are set before the
// load, since they belong to the state under which the files are read.
std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

// Fills the store with two stocks of market 0 and one of market 1. Their order matters: 000001 has
// index 0 and 600000 has index 2, which the mapping test compares directly. The store pointer is
// borrowed and is taken after LoadStore.
class BaseDataTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    LoadStore({Stock("000001", "平安银行", 0, 10.0f), Stock("031001", "权证", 0, 0.5f)},
              {Stock("600000", "浦发银行", 1, 10.0f)});
    m_store = g_pHqDataMgr;
  }
  CHqDataMgr* m_store = nullptr;
};

TEST_F(BaseDataTest, RelationGroupsAreCopiedWholeWhileTheyFit) {
  RelationRecord odd = Relation(0, "000002", "A股");
  odd.Code[0] = '\x01';   // not a letter or digit: a blank, trimmed away
  // The first two records form one group across markets 0 and 31, and the altered record forms a
  // group of its own.
  WriteRelations({2, 1}, {Relation(0, "000001", "A股"), Relation(31, "00700", "H股"), odd});
  CBaseDataLoader* loader = m_store->GetBaseDataLoader();
  ASSERT_NE(loader, nullptr);
  RelationRecord out[8];
  StockInfo* sz = m_store->GetStockByIndex(0);
  ASSERT_EQ(m_store->FindRelatedStocks(sz, out, 100), 2);
  EXPECT_STREQ(out[1].Code, "00700");
  EXPECT_STREQ(out[1].Kind, "H股");
  StockInfo hk = Stock("00700", "腾讯", 31);
  EXPECT_EQ(loader->GetRelatedStocks(&hk, out, 100), 2);   // found from the other member too
  EXPECT_EQ(loader->GetRelatedStocks(sz, out, 2), 0);      // the group must fit below capacity
  StockInfo two = Stock("00002", "x", 0);
  std::snprintf(two.Code, sizeof two.Code, "00002");
  StockInfo shifted = Stock("000002", "万科", 0);
  EXPECT_EQ(loader->GetRelatedStocks(&shifted, out, 100), 0);   // code "00002" after trimming
  EXPECT_EQ(loader->GetRelatedStocks(&two, out, 100), 1);
}

TEST_F(BaseDataTest, MalformedRelationFilesAreRefused) {
  CBaseDataLoader loader;
  RelationRecord out[4];
  StockInfo sz = Stock("000001", "平安银行", 0);
  EXPECT_EQ(loader.GetRelatedStocks(&sz, out, 100), -1);   // missing
  // The cut drops one byte of the second record, while the header still promises both.
  WriteRelations({2}, {Relation(0, "000001", "A股"), Relation(31, "00700", "H股")}, 1);
  EXPECT_EQ(loader.GetRelatedStocks(&sz, out, 100), -1);   // short of its records
  // The sizes 3 and -1 add up to 2, exactly the number of records written, so comparing the total
  // with the file length would not catch this; each size has to be checked by itself.
  WriteRelations({3, -1}, {Relation(0, "000001", "A股"), Relation(31, "00700", "H股")});
  EXPECT_EQ(loader.GetRelatedStocks(&sz, out, 100), -1);   // a negative group size
  // The file exists but holds only a group count of zero. That gives -1 like a missing file, and
  // not the 0 that stands for a stock without a group.
  WriteRelations({}, {});
  EXPECT_EQ(loader.GetRelatedStocks(&sz, out, 100), -1);
  WriteRelations({2}, {Relation(0, "000001", "A股"), Relation(31, "00700", "H股")});
  EXPECT_EQ(loader.GetRelatedStocks(&sz, out, 100), 2);    // tried again after a refusal
}

TEST_F(BaseDataTest, RenameRecordsNeedAWholeNumberOfRecords) {
  RenameRecord r[2];
  std::memset(r, 0, sizeof r);
  for (int i = 0; i < 2; ++i) {
    r[i].nMarket = 0;
    std::snprintf(r[i].Code, sizeof r[i].Code, "000001");
    std::snprintf(r[i].OldName, sizeof r[i].OldName, i ? "深发展" : "深发展A");
    r[i].lDate = 20100101 + i;
  }
  // Two stray bytes make the length no multiple of the record size, so the whole table is refused
  // rather than cut to its two complete records.
  WriteBytes(UserPath("hq_cache\\profile.dat"), Bytes(r, sizeof r) + "xy");
  CBaseDataLoader bad;
  const RenameRecord* table = nullptr;
  EXPECT_EQ(bad.GetRenameTable(&table), -1);
  WriteBytes(UserPath("hq_cache\\profile.dat"), Bytes(r, sizeof r));
  // A second loader reads the corrected file with no state left over from the refused one.
  CBaseDataLoader good;
  EXPECT_EQ(good.GetRenameTable(&table), 2);
  ASSERT_NE(table, nullptr);
  EXPECT_STREQ(table[1].OldName, "深发展");
  RenameRecord out[4];
  StockInfo sz = Stock("000001", "平安银行", 0);
  EXPECT_EQ(good.GetRenameRecords(&sz, out, 4), 2);
  // A small capacity shortens the result to one record here, whereas a relation group that does
  // not fit is left out entirely.
  EXPECT_EQ(good.GetRenameRecords(&sz, out, 1), 1);
  // The code still matches, so the 0 that follows shows that the market is compared as well.
  sz.nMarket = 1;
  EXPECT_EQ(good.GetRenameRecords(&sz, out, 4), 0);
}

TEST_F(BaseDataTest, HongKongFinanceReadsAnEmptyFieldAsZero) {
  g_HasHKMarket = 1;
  // The third field of the first line is empty and must keep its place; if the two separators were
  // merged, 1.5 would slide into the date. The second line names a code that is not among the
  // loaded stocks.
  WriteHkUsText("hkcwdata.dat",
                "00700|12345||1.5|200|300|4|5|6|7|INTERNET\r\n"
                "99999|1|2|3|4|5|6|7|8|9|X\r\n");
  LoadExtended({{2, 31, "00700", "腾讯"}});
  StockInfo* hk = m_store->FindExtStock(31, "00700");
  ASSERT_NE(hk, nullptr);
  // The field 12345 is divided by 10000. The unary plus yields a temporary value, so the macro,
  // which takes its arguments by reference, does not bind to the record member itself.
  EXPECT_FLOAT_EQ(+hk->fFinance[kFinHG], 1.2345f);
  EXPECT_EQ(+hk->lFinanceDate, 0);
  EXPECT_FLOAT_EQ(+hk->fFinance[kFinZYSY], 1.5f);
  // This field and the next are divided by 100: 200 gives 2 and 300 gives 3, while the 1.5 before
  // them is taken unscaled.
  EXPECT_FLOAT_EQ(+hk->fFinance[kFinWFPLY], 2.0f);
  EXPECT_FLOAT_EQ(+hk->fFinance[kFinZGG], 3.0f);
  EXPECT_FLOAT_EQ(+hk->fFinance[kFinTZMGJZ], 7.0f);
  // The text is read at its byte offset in the extended record, so a change of the record layout
  // breaks this check.
  const char* x = reinterpret_cast<const char*>(m_store->GetExtInfoByIndex(hk->nRow));
  EXPECT_STREQ(x + 43, "INTERNET");
}

TEST_F(BaseDataTest, UsCorporateActionsAdjustUsBars) {
  // Bars are adjusted at this value; the end of the test repeats the forward call with 1 and finds
  // the prices unchanged.
  g_HasUSMarket = 2;
  WriteHkUsText("mgcwdata.dat", "AAPL|5000|20150331|1|2|3|4|5|6|7|TECH|1.5|2.5|3.5|4.5|5.5\n");
  // 48 bytes: the last whole block holds the second line's figures.
  WriteHkUsText("mgqxinfo.dat", "AAPL|20150610|old|0.5|2\nAAPL|20140101|old|0.2|1\n");
  LoadExtended({{13, 74, "AAPL", "苹果"}});
  StockInfo* us = m_store->FindExtStock(74, "AAPL");
  ASSERT_NE(us, nullptr);
  EXPECT_FLOAT_EQ(+us->fFinance[kFinZGB], 0.5f);
  ExtRightsRecord recs[4];
  ASSERT_EQ(m_store->GetExtFinance(us, recs, 4), 2);
  EXPECT_STREQ(recs[0].Text, "派息:0.500 分拆:2.000");
  EXPECT_STREQ(recs[1].Text, "派息:0.200 ");   // a ratio of 1 is no split
  std::vector<BarRecord> bars = {Day(20150605, 100, 100, 100, 100), Day(20150612, 50, 50, 50, 50)};
  // Adjustment works in place, so each mode gets its own copy of the untouched bars.
  std::vector<BarRecord> fwd = bars;
  EXPECT_EQ(m_store->AdjustBarsForRights(us, fwd.data(), 0, 1, 2, kAdjustForward, 4, FALSE), 2);
  // Only the action of 20150610 falls between the two bars, so only the earlier bar changes.
  EXPECT_FLOAT_EQ(+fwd[0].fClose, 49.75f);   // (100 - 0.5) / 2
  EXPECT_FLOAT_EQ(+fwd[1].fClose, 50.0f);
  std::vector<BarRecord> back = bars;
  m_store->GetBaseDataLoader()->AdjustUsBars(us, back.data(), 0, 1, 2, kAdjustBackward, 4);
  EXPECT_FLOAT_EQ(+back[1].fClose, 101.0f);  // (50 + 0.5) x 2
  // The payment of 20140101 precedes both bars and has no effect on them; counting it would have
  // raised this price by 0.2.
  EXPECT_FLOAT_EQ(+back[0].fClose, 100.0f);
  g_HasUSMarket = 1;
  std::vector<BarRecord> off = bars;
  m_store->GetBaseDataLoader()->AdjustUsBars(us, off.data(), 0, 1, 2, kAdjustForward, 4);
  EXPECT_FLOAT_EQ(+off[0].fClose, 100.0f);
}

TEST_F(BaseDataTest, FundFilesUnderTheirKey) {
  g_HasFundMarket = 1;
  FundInfoRecord info;
  std::memset(&info, 0, sizeof info);
  std::snprintf(info.Code, sizeof info.Code, "510050");
  std::snprintf(info.Company, sizeof info.Company, "华夏");
  info.lDate = 20150101;
  FundDivRecord div[2];
  std::memset(div, 0, sizeof div);
  std::snprintf(div[0].Code, sizeof div[0].Code, "510050");
  div[0].fDividend = 1.5f;
  div[0].fRatio = 2.0f;
  div[0].lDate = 20150301;
  std::snprintf(div[1].Code, sizeof div[1].Code, "510050");
  // This record has a ratio below 1 and no dividend, so its text speaks of a merge and leaves the
  // dividend out, while the first record shows both a dividend and a split.
  div[1].fRatio = 0.5f;
  div[1].lDate = 20150401;
  const char* key = "KOLBEN85173649_RXWMT";
  WriteCipherRecords("fundinfo.dat", Bytes(&info, sizeof info), key);
  WriteCipherRecords("funddiv.dat", Bytes(div, sizeof div), key);
  FundHoldRecord hold;
  std::memset(&hold, 0, sizeof hold);
  std::snprintf(hold.Code, sizeof hold.Code, "510050");
  hold.nHoldings = 1;
  WriteCipherRecords("fundhold.dat", Bytes(&hold, sizeof hold), key);
  LoadExtended({{8, 33, "510050", "50ETF"}});
  StockInfo* fund = m_store->FindExtStock(33, "510050");
  ASSERT_NE(fund, nullptr);
  EXPECT_EQ(+fund->nRegion, 1);
  EXPECT_EQ(+fund->nIndustry, 1);
  ASSERT_EQ(GetFundInfoCount(), 1);
  EXPECT_STREQ(GetFundInfo(0)->Company, "华夏");
  ExtRightsRecord recs[4];
  ASSERT_EQ(m_store->GetExtFinance(fund, recs, 4), 2);
  EXPECT_STREQ(recs[0].Text, "派现比例:1.50,分拆比例:2.00");
  EXPECT_STREQ(recs[1].Text, "合并比例:0.50");
  // Fund bars: forward the bars before a record lose the dividend per unit, then the ratio.
  std::vector<BarRecord> bars = {Day(20150227, 3, 3, 3, 3), Day(20150305, 1.4f, 1.4f, 1.4f, 1.4f)};
  m_store->GetBaseDataLoader()->AdjustFundBars(fund, bars.data(), 0, 1, 2, kAdjustForward, 4);
  // The dividend of 1.5 counts as 0.015 per unit, giving 2.985 / 2 = 1.4925. The record of
  // 20150401 comes after the last bar and is not applied; dividing by its 0.5 would have doubled
  // the result.
  EXPECT_FLOAT_EQ(+bars[0].fClose, (3 - 0.015f) / 2);
}

TEST_F(BaseDataTest, FundHoldingsAreReadOnceWithTheirKey) {
  FundHoldRecord hold;
  std::memset(&hold, 0, sizeof hold);
  std::snprintf(hold.Code, sizeof hold.Code, "161005");
  hold.nHoldings = 1;
  std::snprintf(hold.Holding[0].Code, sizeof hold.Holding[0].Code, "600000");
  hold.Holding[0].fShares = 1234.5f;
  FundBaseRecord base;
  std::memset(&base, 0, sizeof base);
  std::snprintf(base.Code, sizeof base.Code, "161005");
  base.fTotal = 99.0f;
  // The three extra bytes do not spoil the file: the one whole record is still read, unlike the
  // rename table, where a remainder means refusal.
  WriteCipherRecords("jjhold.dat", Bytes(&hold, sizeof hold) + "123", "MIRTEL63948215_JQPVA");
  WriteCipherRecords("jjbase.dat", Bytes(&base, sizeof base), "MIRTEL63948215_JQPVA");
  m_store->LoadFundData();
  ASSERT_EQ(GetFundHoldCount(), 1);
  EXPECT_STREQ(GetFundHold(0)->Holding[0].Code, "600000");
  EXPECT_FLOAT_EQ(GetFundHold(0)->Holding[0].fShares, 1234.5f);
  ASSERT_EQ(GetFundBaseCount(), 1);
  EXPECT_FLOAT_EQ(GetFundBase(0)->fTotal, 99.0f);
  // Emptying the file makes a second read visible, since the count would no longer be 1.
  WriteBytes(UserPath("hq_cache\\jjhold.dat"), "");
  m_store->LoadFundData();   // loaded already: not read again
  EXPECT_EQ(GetFundHoldCount(), 1);
}

TEST_F(BaseDataTest, CodeListsOptionsAndThirdBoard) {
  g_HasQQMarket = 1;
  g_HasSBMarket = 1;
  g_HasQSFundMarket = 1;
  WriteBytes(UserPath("hq_cache\\code2name.ini"),
             "CF,棉花,CZ,5,1505,20150515,7,,,,,,吨,100,2\n,空,CZ\nXX1,坏,XX\nCU,铜,QS\n");
  // CF and CU give two entries and the total checked below is three, so just one of these two SR
  // lines may become an entry.
  WriteBytes(UserPath("hq_cache\\code2name_qq.ini"), "SR,白糖期权,OZ\nSR,白糖,CZ\n");
  // The heading line yields no option. The two dates sit on either side of a limit: 250123 is
  // reduced to 123, while 200000 itself is kept.
  WriteBytes(UserPath("hq_cache\\szqqcode.txt"),
             "header\n90000001,000001C1506M,平安购6月,000001xx,,250123,,5,1.5,20150101\n"
             "90000002,000001P1506,平安沽6月,000001,,200000\n");
  WriteBytes(UserPath("hq_cache\\neeqcode.txt"), "430002,挂牌,,,50000,30000,20150101,,3, YTT1 \n");
  // The middle line has no product and maps nothing. The third is in lower case and still has to
  // match CU.
  WriteBytes(UserPath("hq_cache\\code2gp.dat"), "x|CU|0|000001\nx||0|000001\nx|cu|1|600000\n");
  WriteBytes(UserPath("hq_cache\\qsfund.txt"), "510050|A|B|  中文  \n");
  LoadExtended({{1, 44, "430002", "三板"}, {8, 33, "510050", "50ETF"}, {3, 47, "CF1505", "棉花1505"},
                {3, 47, "CF1509", "棉花1509"}, {12, 9, "90000001", "平安购"}});
  CBaseDataLoader* loader = m_store->GetBaseDataLoader();
  // The futures take unit and expiry from their product entry, the options their listed entry.
  const ExtStockInfo* cf05 = m_store->GetExtInfoByIndex(m_store->FindExtStock(47, "CF1505")->nRow);
  EXPECT_STREQ(cf05->Unit, "吨");
  EXPECT_EQ(+cf05->lExpiryDate, 20150515);
  EXPECT_EQ(+cf05->nExpiryRule, 100);
  const ExtStockInfo* cf09 = m_store->GetExtInfoByIndex(m_store->FindExtStock(47, "CF1509")->nRow);
  // The product entry gives a fixed date for month 1505 only. For 1509 the date is computed from
  // the entry's last two figures, 100 and 2.
  EXPECT_EQ(+cf09->lExpiryDate, ComputeExpiryDate(1509, 100, 2));
  const ExtStockInfo* opt = m_store->GetExtInfoByIndex(m_store->FindExtStock(9, "90000001")->nRow);
  EXPECT_STREQ(opt->LongName, "平安购6月");
  EXPECT_EQ(+opt->lContractMonth, 123);
  EXPECT_FLOAT_EQ(+opt->fStrike, 1.5f);
  EXPECT_EQ(+opt->cMark218, 'M');
  EXPECT_EQ(m_store->GetCode2NameCount(), 3);   // the empty code and the exchange XX skipped
  const Code2NameEntry* cf = m_store->FindCode2Name(47, "cf");
  ASSERT_NE(cf, nullptr);
  EXPECT_EQ(+cf->nValue24, 5);
  EXPECT_EQ(+cf->lValue26, 1505);
  EXPECT_EQ(+cf->lValue30, 20150515);
  EXPECT_EQ(+cf->lValue38, 7);
  EXPECT_STREQ(cf->Text42, "吨");
  EXPECT_EQ(+cf->nValue34, 100);
  EXPECT_EQ(+cf->nValue36, 2);
  ASSERT_NE(m_store->FindCode2Name(4, "SR"), nullptr);
  char code[16], name[16];
  EXPECT_EQ(m_store->GetCode2NameText(2, code, name), 1);
  EXPECT_STREQ(code, "SR");
  EXPECT_EQ(m_store->GetCode2NameText(3, code, name), 0);

  ASSERT_EQ(loader->GetOptionCodeCount(), 2);
  const OptionCodeEntry* call = loader->FindOptionCode(9, "90000001");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(+call->lValue147, 123);   // above 200000: modulo 10000
  // The mark is the letter that closes 000001C1506M. The second option's 000001P1506 ends in a
  // digit, so its mark is 0.
  EXPECT_EQ(+call->cValue151, 'M');
  // The file gives the underlying as 000001xx; the name belongs to stock 000001 of the store and
  // is compared after passing through Trad.
  EXPECT_EQ(std::string(call->UnderName), Trad("平安银行"));
  EXPECT_FLOAT_EQ(+call->fValue156, 1.5f);
  const OptionCodeEntry* put = loader->FindOptionCode(9, "90000002");
  ASSERT_NE(put, nullptr);
  EXPECT_EQ(+put->lValue147, 200000);
  EXPECT_EQ(+put->cValue151, 0);

  StockInfo* neeq = m_store->FindExtStock(44, "430002");
  ASSERT_NE(neeq, nullptr);
  // Both share figures are divided by 10000: 50000 gives 5 and 30000 gives 3.
  EXPECT_FLOAT_EQ(+neeq->fFinance[kFinZGB], 5.0f);
  EXPECT_FLOAT_EQ(+neeq->fLTAG, 3.0f);
  EXPECT_EQ(+neeq->lListDate, 20150101);
  const char* x = reinterpret_cast<const char*>(m_store->GetExtInfoByIndex(neeq->nRow));
  EXPECT_STREQ(x + 265, "YTT1");
  short layer;
  // The number starts at an odd offset, so it is copied out instead of being read through a short
  // pointer.
  std::memcpy(&layer, x + 263, 2);
  EXPECT_EQ(layer, 3);

  int idx[4];
  // The contract CU1506 is reduced to its product CU, and the results are store indices: 0 is
  // 000001 and 2 is 600000.
  ASSERT_EQ(m_store->FindMappedStocks(30, "CU1506", idx, 4), 2);
  EXPECT_EQ(idx[0], 0);
  EXPECT_EQ(idx[1], 2);
  QsFundEntry fund;
  ASSERT_TRUE(m_store->FindQsFund(m_store->FindExtStock(33, "510050"), &fund));
  EXPECT_EQ(+fund.cValue7, 'A');
  EXPECT_STREQ(fund.Text9, "中文");
  EXPECT_FALSE(m_store->FindQsFund(m_store->GetStockByIndex(0), &fund));   // not extended
}

TEST_F(BaseDataTest, CipherKeysAreSettingsWithTheHostsDefaults) {
  char key[64];
  GetGbbqKey(key, sizeof key);
  EXPECT_STREQ(key, "418596142587");
  GetFundDataKey(key, sizeof key);
  EXPECT_STREQ(key, "KOLBEN85173649_RXWMT");
  std::string cfg = QelSystemPath(m_root) + "\\Connect.cfg";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // any key is read.
  std::ofstream(m_root + "Connect.cfg") << "[Other]\nGbbqKey=OWNKEY1\nHkUsDataKey=OWNKEY2\n";
  std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%s", cfg.c_str());
  // The same call returned the default a few lines earlier, so the setting is looked up again and
  // not remembered from the first use.
  GetGbbqKey(key, sizeof key);
  EXPECT_STREQ(key, "OWNKEY1");
  GetHkUsDataKey(key, sizeof key);
  EXPECT_STREQ(key, "OWNKEY2");
  // The file has no entry for this key, so its default still applies although a configuration is
  // present.
  GetFundHoldKey(key, sizeof key);
  EXPECT_STREQ(key, "MIRTEL63948215_JQPVA");
  // The path is global; clearing it keeps later tests from reading this configuration.
  g_ConnectCfg[0] = 0;
}

}  // namespace
