// Classification and rule configuration: the industry levels and flags of incon.dat, the level-3
// rule, the fund sections, a line longer than its buffer, the index, ADR, bond, new-issue and
// block files, outside signals and the least-recently-used series slots.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "platform/sys/files.h"
#include "store2_fixture.h"

namespace {

// Checks the classification lists, rule files and signal series held by CBlockCfgData. The fixture
// writes one incon.dat with valid and malformed lines and creates the object, but loads nothing;
// each test adds its own files and then calls the loader it needs. Lists are addressed by number,
// and the same section of the file can feed two of them, one complete and one reduced to the
// entries in use. The date-dependent checks rest on g_lCodeTableDate, and the series cache runs on
// a clock the test sets by hand.
SYSTEMTIME g_clock;
// The time source is a plain function that can carry no state, so the test moves time by changing
// g_clock.
void Clock(SYSTEMTIME* out) { *out = g_clock; }

// The object belongs to g_pBlockCfgData, and Store2Test::TearDown deletes it through that global;
// m_cfg is only a shortcut and must not be deleted.
class BlockCfgTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    g_lCodeTableDate = 20150619;
    std::string longLine = "A02|" + std::string(300, 'x') + "|tail";
    // The codes 1X and T0103X break the form of their sections and must be dropped without
    // disturbing their neighbours.
    WriteBytes(m_root + "incon.dat",
               "#ZJHHY\r\nA|农林牧渔\r\nA01|农业\r\n" + longLine + "\r\nC|制造业\r\nC13|食品\r\n"
               "M|科研\r\nM73|研究\r\n1X|坏\r\n######\r\n"
               "#QelNHY\r\nT01|能源\r\nT0101|石油\r\nT010101|石油开采\r\nT0102|  煤炭  \r\n"
               "T0103X|坏\r\n######\r\n"
               "#SWHY\r\n110000|农林牧渔\r\n110100|种植业\r\n110101|种子\r\n######\r\n"
               "#FUND_LB\r\n1|股票型\r\n#comment\r\n2|债券型\r\n##\r\n"
               "#FUND_Company\r\n80000222|华夏基金\r\n##\r\n");
    m_cfg = new CBlockCfgData;
    g_pBlockCfgData = m_cfg;
  }
  CBlockCfgData* m_cfg = nullptr;
};

TEST_F(BlockCfgTest, RegulatorIndustriesLevelsFlagsAndNumbers) {
  m_cfg->LoadCategoryFiles();
  ASSERT_EQ(m_cfg->GetCount(0), 7);
  // The number is the letter counted from A = 10, followed by the two digits: C13 gives 12 x 100 +
  // 13 = 1213 and M73 gives 2273. A letter alone gives just its own value, so M is 22.
  const struct {
    const char* code;
    int level, listed;
    long number;
  } cases[] = {{"A", 1, 0, 10}, {"A01", 2, 1, 1001}, {"A02", 2, 1, 1002}, {"C", 0, 0, 12},
               {"C13", 2, 1, 1213}, {"M", 1, 1, 22}, {"M73", 2, 1, 2273}};
  for (int i = 0; i < 7; ++i) {
    const CategoryEntry* e = m_cfg->GetEntry(0, i);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->Code, cases[i].code);
    EXPECT_EQ(+e->nLevel, cases[i].level) << cases[i].code;
    EXPECT_EQ(+e->bListed, cases[i].listed) << cases[i].code;
    EXPECT_EQ(+e->lNumber, cases[i].number) << cases[i].code;
    EXPECT_EQ(+e->lPosition, i);
  }
  // The line longer than its buffer was cut; the lines after it still loaded.
  EXPECT_EQ(std::string(m_cfg->GetName(0, 2)), std::string(49, 'x'));
  // The fraction is dropped, and longer numbers are reduced to their first four digits, so 1213.2
  // and 12134567 both lead to C13.
  EXPECT_STREQ(m_cfg->FindNameByNumber(1213.2f), "食品");
  EXPECT_STREQ(m_cfg->FindNameByNumber(12134567.0f), "食品");
  EXPECT_EQ(m_cfg->FindNameByNumber(9999), nullptr);
  EXPECT_EQ(m_cfg->FindIndexByNumber(2273), 6);
  EXPECT_TRUE(m_cfg->IsEntryOfNumber(121345.0f, 4));
  EXPECT_FALSE(m_cfg->IsEntryOfNumber(1001.0f, 4));
  // An index or a list out of range yields a placeholder name instead of null, so the result can
  // be shown directly.
  EXPECT_STREQ(m_cfg->GetName(0, -1), "空");
  EXPECT_STREQ(m_cfg->GetName(9, 0), "空");
  EXPECT_STREQ(m_cfg->GetCode(0, 1), "");
  EXPECT_EQ(m_cfg->GetEntryLevel(0, 99), 0);
  // Membership is a prefix test: C1320 starts with C13, C14 does not.
  EXPECT_TRUE(m_cfg->IsCodeInEntry(0, "C1320", 4));
  EXPECT_FALSE(m_cfg->IsCodeInEntry(0, "C14", 4));
  EXPECT_FALSE(m_cfg->IsCodeInEntry(0, "C13", 99));
  // An unknown list accepts any code, whereas an unknown entry of a known list, as in the check
  // before, accepts none.
  EXPECT_TRUE(m_cfg->IsCodeInEntry(9, "anything", 0));
}

TEST_F(BlockCfgTest, ProgramIndustriesWithAndWithoutLevelThree) {
  m_cfg->LoadCategoryFiles();
  ASSERT_EQ(m_cfg->GetCount(2), 4);
  EXPECT_EQ(m_cfg->GetEntryLevel(2, 2), 3);
  EXPECT_EQ(m_cfg->GetEntryFlag(2, 2), 0);
  // List 2 holds every valid entry; list 1 holds only those in use, here the two of level 2, T0101
  // and T0102.
  ASSERT_EQ(m_cfg->GetCount(1), 2);
  EXPECT_STREQ(m_cfg->GetCode(1, 0), "T0101");
  EXPECT_STREQ(m_cfg->GetName(1, 1), "煤炭");
  UserSettings.UseQelL3HY = 1;
  // Loading again replaces the lists instead of adding to them. T0101 is now represented by its
  // child T010101, while T0102 has no children and stays, so the count is 2 again.
  m_cfg->LoadCategoryFiles();
  ASSERT_EQ(m_cfg->GetCount(1), 2);   // the level-2 entry with children gives way to them
  EXPECT_STREQ(m_cfg->GetCode(1, 0), "T010101");
  EXPECT_EQ(m_cfg->GetEntry(1, 1)->lPosition, 1);
  EXPECT_EQ(m_cfg->GetEntryFlag(2, 2), 1);
  EXPECT_EQ(m_cfg->FindIndexByCode2("t0102"), 3);
  EXPECT_STREQ(m_cfg->FindNameByCode2("T0101"), "石油");
  // The six-digit standard.
  ASSERT_EQ(m_cfg->GetCount(3), 1);
  EXPECT_STREQ(m_cfg->GetCode(3, 0), "110100");
  ASSERT_EQ(m_cfg->GetCount(4), 3);
  // The level follows from the trailing zero pairs: 110000 is level 1, 110100 level 2 and 110101
  // level 3. List 3 keeps just the level 2 entry, list 4 all three.
  EXPECT_EQ(m_cfg->GetEntryLevel(4, 0), 1);
  EXPECT_TRUE(m_cfg->IsCodeInEntry(4, "119999", 0));    // level 1: two characters
  EXPECT_TRUE(m_cfg->IsCodeInEntry(4, "110199", 1));    // level 2: four
  EXPECT_FALSE(m_cfg->IsCodeInEntry(4, "110199", 2));   // level 3: six
  EXPECT_EQ(m_cfg->CountSwLevel2("11"), 1);
  EXPECT_EQ(m_cfg->CountSwLevel3("1101"), 1);
  EXPECT_STREQ(m_cfg->FindNameByCode4("110101"), "种子");
}

TEST_F(BlockCfgTest, FundSectionsAndNamedEntries) {
  m_cfg->LoadFundSections();
  char name[64];
  ASSERT_TRUE(m_cfg->FindNamedEntry("FUND_LB", "2", name, sizeof name));
  EXPECT_STREQ(name, "债券型");
  // A line with a single # inside a section is stored like an ordinary entry and does not end the
  // section. The section name is matched without regard to case.
  EXPECT_TRUE(m_cfg->FindNamedEntry("fund_lb", "#comment", name, sizeof name));
  // Extra characters after a known section name are tolerated, while a wholly unknown name, tried
  // below, finds nothing.
  ASSERT_TRUE(m_cfg->FindNamedEntry("FUND_Company_x", "80000222", name, sizeof name));
  EXPECT_STREQ(name, "华夏基金");
  EXPECT_FALSE(m_cfg->FindNamedEntry("FUND_TZLB", "1", name, sizeof name));
  EXPECT_FALSE(m_cfg->FindNamedEntry("OTHER", "1", name, sizeof name));

  // A section left without its "##" ends at the next section's header.
  WriteBytes(m_root + "incon.dat",
             "#FUND_LB\r\n1|股票型\r\n#FUND_Company\r\n80000222|华夏基金\r\n"
             "#SWHY\r\n110000|农林牧渔\r\n######\r\n#FUND_TZLB\r\n7|价值型\r\n##\r\n");
  m_cfg->LoadFundSections();
  ASSERT_TRUE(m_cfg->FindNamedEntry("FUND_Company", "80000222", name, sizeof name));
  EXPECT_STREQ(name, "华夏基金");
  EXPECT_FALSE(m_cfg->FindNamedEntry("FUND_LB", "#FUND_Company", name, sizeof name));
  EXPECT_FALSE(m_cfg->FindNamedEntry("FUND_LB", "80000222", name, sizeof name));
  // The header of an industry section ends an open fund section too, so its codes do not leak into
  // the company list.
  EXPECT_FALSE(m_cfg->FindNamedEntry("FUND_Company", "110000", name, sizeof name));
  ASSERT_TRUE(m_cfg->FindNamedEntry("FUND_TZLB", "7", name, sizeof name));
  EXPECT_STREQ(name, "价值型");
}

TEST_F(BlockCfgTest, IndexAdrBondAndNewIssueFiles) {
  g_HasHKMarket = 1;
  g_HasUSMarket = 1;
  // Blanks around the first name and around the member code must be trimmed, or the lookups below
  // would miss them.
  WriteBytes(UserPath("hq_cache\\qelzs.cfg"),
             "  银行|881001|1|0|0|12  \r\n细分|881002|2|0|0| T010101 \r\n概念|881003|4|0|0|含H股\r\n");
  WriteBytes(UserPath("hq_cache\\qeladr.cfg"), "x|00700|TCEHY|2.5\r\n");
  WriteBytes(UserPath("hq_cache\\csibond.txt"),
             "20150608|010107|101001|1|2|3|4|5|6\r\n 20150609|010108|101002|1|2|3|4|5|6 \r\n");
  WriteBytes(UserPath("hq_cache\\xgsg.cfg"),
             "1|780001|20150619|10|0|0|0||20150701|0|780001|0|20150623|0\r\n"
             "0|300999|20150619|0|0|0|0||20150619|0|300999|0|20150619|0\r\n");
  WriteBytes(UserPath("hq_cache\\hkblock.dat"), "#蓝筹股\r\nnot a block\r\n#红筹股\r\n");
  m_cfg->LoadCategoryFiles();
  m_cfg->LoadHkUsBlocks();
  ASSERT_EQ(m_cfg->GetIndexDefCount(), 3);
  const IndexDefEntry* bank = m_cfg->FindIndexDefByCode("881001");
  ASSERT_NE(bank, nullptr);
  EXPECT_STREQ(bank->Name, "银行");
  EXPECT_EQ(+bank->lMemberKey, 12);
  EXPECT_STREQ(m_cfg->GetIndexDef(1)->Member, "T010101");
  EXPECT_STREQ(m_cfg->GetIndexKindName("881002"), "Qel细分行业");
  EXPECT_STREQ(m_cfg->GetIndexKindName("881003"), "概念");
  // This code is not in the file, so the kind comes from the code itself; 881009 is not listed
  // either and gets an empty name.
  EXPECT_STREQ(m_cfg->GetIndexKindName("880011"), "统计指数");
  EXPECT_STREQ(m_cfg->GetIndexKindName("881009"), "");
  EXPECT_EQ(m_cfg->FindIndexDefByName(4, "概念"), m_cfg->GetIndexDef(2));
  EXPECT_FLOAT_EQ(m_cfg->GetAdrRatio("TCEHY"), 2.5f);
  // A code without an entry gets the ratio 1, which leaves a price unchanged when multiplied.
  EXPECT_FLOAT_EQ(m_cfg->GetAdrRatio("NONE"), 1.0f);
  EXPECT_EQ(m_cfg->FindCsiBond(1, "010107"), nullptr);   // 11 days before the code-table date
  ASSERT_NE(m_cfg->FindCsiBond(1, "010108"), nullptr);   // 10 days
  // Each bond line carries two codes: the second field is found under market 1 and the third under
  // market 0.
  EXPECT_NE(m_cfg->FindCsiBond(0, "101002"), nullptr);
  EXPECT_EQ(m_cfg->GetNewIssueCount(), 2);
  EXPECT_EQ(m_cfg->GetTodaySubscribeCount(), 1);   // column 4 must exceed 0.0001
  // Today is the code-table date, 20150619. The second issue has it as both listing and result
  // date; the first has 20150701 and 20150623, so each count is 1.
  EXPECT_EQ(m_cfg->GetTodayListCount(), 1);
  EXPECT_EQ(m_cfg->GetTodayResultCount(), 1);
  // The line without a leading # is no block, which leaves two.
  ASSERT_EQ(GetHkBlockCount(), 2);
  EXPECT_STREQ(GetHkBlockName(1), "红筹股");
  EXPECT_EQ(1, FindHkBlockName("红筹股"));
  EXPECT_EQ(-1, FindHkBlockName("红筹"));   // the whole name
  EXPECT_EQ(-1, FindHkBlockName(nullptr));
  // Region and old-industry membership by the security's numbers.
  StockInfo s = Stock("000001", "平安银行", 0);
  s.nIndustry = 12;
  // The index entry has member key 12, and the stock belongs to it as long as its nIndustry is the
  // same number.
  EXPECT_TRUE(IsIndexMember(&s, bank));
  s.nIndustry = 13;
  EXPECT_FALSE(IsIndexMember(&s, bank));
}

TEST_F(BlockCfgTest, MissingIndexFileIsReportedOnlyWhenTheTablesHaveSectorIndices) {
  // Reloads the store with 880001 in market 1, the sector index that makes the missing qelzs.cfg
  // worth a message.
  LoadStore({Stock("000001", "平安银行", 0)}, {Stock("880001", "银行", 1)});
  g_bOnline = 1;
  m_boxes.clear();
  m_cfg->LoadCategoryFiles();
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], Trad("打开qelzs文件失败!"));
  // The file is still missing, but offline the loader stays silent.
  g_bOnline = 0;
  m_boxes.clear();
  m_cfg->LoadCategoryFiles();
  EXPECT_TRUE(m_boxes.empty());
  // No incon.dat: nothing at all is loaded.
  std::filesystem::remove(m_root + "incon.dat");
  // A new object is needed, because m_cfg still holds the entries of its earlier loads.
  CBlockCfgData empty;
  empty.LoadCategoryFiles();
  EXPECT_EQ(empty.GetCount(0), 0);
  EXPECT_FLOAT_EQ(empty.GetCYBZDRatio(), 0.1f);
}

TEST_F(BlockCfgTest, SignalsAndTheLeastRecentlyUsedSeriesSlot) {
  StockInfo s = Stock("000001", "平安银行", 0);
  WriteBytes(UserPath("signals\\extern_sys.txt"), "0|000001|20150601| 买入信号 |1.5\r\n");
  DWORD value = 0;
  char text[64];
  ASSERT_TRUE(m_cfg->FindExternSignal(&s, TRUE, 20150601, &value, text, sizeof text));
  float f;
  // The value is handed back as a DWORD holding the bits of a float, so it is copied bytewise and
  // not converted.
  std::memcpy(&f, &value, 4);
  EXPECT_FLOAT_EQ(f, 1.5f);
  EXPECT_STREQ(text, "买入信号");
  // The flag selects a different signal file, and none was written for FALSE.
  EXPECT_FALSE(m_cfg->FindExternSignal(&s, FALSE, 20150601, &value, text, sizeof text));

  std::memset(&g_clock, 0, sizeof g_clock);
  g_clock.wYear = 2015;
  g_clock.wMonth = 6;
  g_clock.wDay = 19;
  SetLocalTimeSource(Clock);
  auto write = [&](int series, const char* code) {
    // A file is a run of date and value pairs, so these four numbers make two records and every
    // successful read returns 2.
    LONG rec[4] = {20150601, 7, 20150602, 8};
    WriteBytes(UserPath(std::string("signals\\signals_user_") + std::to_string(series) + "\\0_" +
                        code + ".dat"),
               std::string(reinterpret_cast<char*>(rec), sizeof rec));
  };
  BYTE out[4 * 32];
  auto read = [&](int series, const char* code) {
    StockInfo t = Stock(code, "x", 0);
    return m_cfg->GetSignalSeries(&t, series, 20150101, 20151231, out, 4);
  };
  // The uses straddle midnight: the order of use decides, not the clock.
  g_clock.wHour = 23;
  // Fills one hundred slots between 23:58:00 and 23:59:39, each with its own code.
  for (int i = 0; i < 100; ++i) {
    g_clock.wSecond = static_cast<WORD>(i % 60);
    g_clock.wMinute = static_cast<WORD>(58 + i / 60);
    write(1, std::to_string(100000 + i).c_str());
    ASSERT_EQ(read(1, std::to_string(100000 + i).c_str()), 2);
  }
  LONG second;
  // Results are 32 bytes apart and the value follows the four-byte date, so this is the value of
  // the second record.
  std::memcpy(&second, out + 32 + 4, 4);
  EXPECT_EQ(second, 8);
  // At 00:05 the time of day is smaller than at every earlier use. Ordering by it would make the
  // series used last look like the oldest.
  g_clock.wDay = 20;
  g_clock.wHour = 0;
  g_clock.wMinute = 5;
  EXPECT_EQ(read(1, "100000"), 2);   // used again: now the most recent
  write(1, "200000");
  g_clock.wMinute = 6;
  EXPECT_EQ(read(1, "200000"), 2);   // the 101st series takes the least recently used slot
  // With the files gone, a read can succeed only from the cache, which shows which series kept a
  // slot.
  for (const char* code : {"100000", "100001", "200000"})
    std::filesystem::remove(QelOsPath((std::string(g_UserDir) + "signals\\signals_user_1\\0_" +
                                       code + ".dat").c_str()));
  EXPECT_EQ(read(1, "100000"), 2);   // still cached
  EXPECT_EQ(read(1, "200000"), 2);
  EXPECT_EQ(read(1, "100001"), 0);   // evicted, and its file is gone
  // A series file of a bad length leaves the slot empty.
  WriteBytes(UserPath("signals\\signals_user_2\\0_000001.dat"), "1234567890");
  // Ten bytes are not a whole number of 8-byte pairs.
  EXPECT_EQ(read(2, "000001"), 0);
  // The time source is global and would otherwise stay in force for later tests.
  SetLocalTimeSource(nullptr);
}

TEST_F(BlockCfgTest, ExtendedDataSeriesFromTheIndexOffsets) {
  auto idx = [](short market, const char* code, LONG count) {
    // An index entry takes 29 bytes: the market at 0, the code at 2 and the record count at 25. It
    // holds no data position.
    std::string rec(29, '\0');
    std::memcpy(&rec[0], &market, 2);
    std::memcpy(&rec[2], code, std::strlen(code));
    std::memcpy(&rec[25], &count, 4);
    return rec;
  };
  // The position follows from the counts of the entries before it. The two records of 600000,
  // three numbers each, come first, so those of 000001 start at the seventh number and its second
  // record is 20150602, 7, 8.
  WriteBytes(UserPath("extdata\\extdata_3.idx"), idx(1, "600000", 2) + idx(0, "000001", 2));
  LONG data[12] = {20150601, 1, 2, 20150602, 3, 4, 20150601, 5, 6, 20150602, 7, 8};
  WriteBytes(UserPath("extdata\\extdata_3.dat"), std::string(reinterpret_cast<char*>(data), sizeof data));
  StockInfo s = Stock("000001", "平安银行", 0);
  LONG out[6];
  ASSERT_EQ(m_cfg->GetExtDataSeries(&s, 3, 20150602, 20150602, out, 2), 1);
  EXPECT_EQ(out[0], 20150602);
  EXPECT_EQ(out[1], 7);
  EXPECT_EQ(out[2], 8);
  // The extra byte makes the index 30 bytes long, no multiple of 29, so the series comes back
  // empty although its entry matches the stock.
  WriteBytes(UserPath("extdata\\extdata_4.idx"), idx(0, "000001", 5) + "x");
  EXPECT_EQ(m_cfg->GetExtDataSeries(&s, 4, 0, 99999999, out, 2), 0);
  m_cfg->FreeExtData();
}

}  // namespace
