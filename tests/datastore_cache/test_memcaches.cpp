// The ranking cache, the information title tables, the numbered INI lists, the clean-up of the
// caches and temporary pages, and the data objects' creation and category load.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "cache_fixture.h"
#include "datastore/basedata/baseloaders.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/datacache.h"
#include "datastore/hisstat.h"

namespace fs = std::filesystem;

namespace {

// An answer filled with one repeated byte, so comparing whole buffers tells which store a result
// came from.
std::vector<BYTE> Answer(BYTE seed) { return std::vector<BYTE>(kRankAnswerSize, seed); }

}  // namespace

// ---- Ranking cache --------------------------------------------------------------------------------

TEST_F(CacheTest, RankCacheAnswersOnlyForTheCurrentStampAndValue) {
  auto a = Answer(1), b = Answer(2);
  std::vector<BYTE> out(kRankAnswerSize, 0);
  StoreRankCache(3, nullptr, 10, a.data());
  ASSERT_EQ(FindRankCache(3, nullptr, 10, out.data()), 1);
  EXPECT_EQ(out, a);
  // The value is part of the match: the entry was stored with 10, so asking for 11 misses although
  // kind and stamp agree.
  EXPECT_EQ(FindRankCache(3, nullptr, 11, out.data()), 0);   // other variant
  EXPECT_EQ(FindRankCache(4, nullptr, 10, out.data()), 0);   // other kind

  // Only the global stamp moves here, yet the same kind and value that answered a moment ago now
  // miss.
  ++g_wRankStamp;
  EXPECT_EQ(FindRankCache(3, nullptr, 10, out.data()), 0);
  // Storing again updates the entry of the kind: its stamp, value and answer.
  StoreRankCache(3, nullptr, 11, b.data());
  EXPECT_EQ(RankCacheCount(), 1);
  // The entry now carries value 11, so the old value 10 misses even under the current stamp.
  EXPECT_EQ(FindRankCache(3, nullptr, 10, out.data()), 0);
  ASSERT_EQ(FindRankCache(3, nullptr, 11, out.data()), 1);
  EXPECT_EQ(out, b);
}

TEST_F(CacheTest, RankCacheKeepsOneEntryPerKey) {
  // The two keys differ in their first byte alone, so a lookup that ignored that byte would mix up
  // the entries.
  const BYTE k1[9] = {1, 0, 0, 0, 2, 0, 0, 0, 3}, k2[9] = {9, 0, 0, 0, 2, 0, 0, 0, 3};
  auto a = Answer(1), b = Answer(2), c = Answer(3);
  std::vector<BYTE> out(kRankAnswerSize);
  StoreRankCache(5, k1, 0, a.data());
  StoreRankCache(5, k2, 0, b.data());
  EXPECT_EQ(RankCacheCount(), 2);
  ASSERT_EQ(FindRankCache(5, k2, 0, out.data()), 1);
  EXPECT_EQ(out, b);
  // A second store under k1 replaces that entry's answer in place: the count stays at 2 and k2
  // gets no duplicate.
  StoreRankCache(5, k1, 0, c.data());
  EXPECT_EQ(RankCacheCount(), 2);
  ASSERT_EQ(FindRankCache(5, k1, 0, out.data()), 1);
  EXPECT_EQ(out, c);
  // Without a key the first entry of the kind answers.
  ASSERT_EQ(FindRankCache(5, nullptr, 0, out.data()), 1);
  // The entry of k1 was created before that of k2, and it holds c since the second store.
  EXPECT_EQ(out, c);
}

// ---- Information title tables ---------------------------------------------------------------------

TEST_F(CacheTest, TitleTablesAreFreedAndZeroed) {
  FreeIntradayCache();   // nothing there yet
  // Three records of one known byte; reading the last byte of the third one back later shows that
  // the full length was taken over.
  std::vector<BYTE> titles(3 * kInfoTitleSize, 0x41);
  ASSERT_EQ(SetInfoTitles(0, 5, 777, titles.data(), 3), 1);
  ASSERT_EQ(SetInfoTitles(1, kInfoTitleSlots - 1, 1, titles.data(), 1), 1);
  // Valid slots run from 0 to kInfoTitleSlots - 1 and the markets used here are 0 and 1; one past
  // either end is refused with 0.
  EXPECT_EQ(SetInfoTitles(1, kInfoTitleSlots, 1, titles.data(), 1), 0);
  EXPECT_EQ(SetInfoTitles(2, 0, 1, titles.data(), 1), 0);
  EXPECT_EQ(InfoTitleSlotAt(0, -1), nullptr);
  // This pointer is used again after FreeIntradayCache, which relies on the slot itself staying in
  // place while its title buffer is released and its fields are zeroed.
  InfoTitleSlot* s = InfoTitleSlotAt(0, 5);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->lStamp, 777);
  EXPECT_EQ(s->wCount, 3);
  EXPECT_EQ(s->pTitles[3 * kInfoTitleSize - 1], 0x41);
  FreeIntradayCache();
  EXPECT_EQ(s->pTitles, nullptr);
  EXPECT_EQ(s->wCount, 0);
  EXPECT_EQ(s->lStamp, 0);
  EXPECT_EQ(InfoTitleSlotAt(1, kInfoTitleSlots - 1)->pTitles, nullptr);
}

// ---- Numbered INI lists ---------------------------------------------------------------------------

class IniListTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    // Built after the base SetUp, so that the path follows the g_UserDir in effect for this test.
    m_ini = std::string(g_UserDir) + "user.ini";
  }
  void Write(const std::string& text) { WriteBytes(Os(m_ini.c_str()), text); }
  // max is both the capacity of out in entries and the count returned when the file's own count
  // cannot be used.
  int Read(char (*out)[kIniListEntrySize], int max) {
    return ReadIniList(out, "CACHETXT", "TXTFIND", max, "CACHENUM", m_ini.c_str());
  }
  std::string m_ini;
};

TEST_F(IniListTest, MissingOrBadCountReadsTheMaximum) {
  Write("[TXTFIND]\r\nCACHETXT01=alpha\r\nCACHETXT3=gamma\r\n");
  char out[20][kIniListEntrySize];
  // The filler makes untouched entries visible: an empty string for a missing key proves that the
  // reader wrote that entry.
  std::memset(out, 'x', sizeof out);
  ASSERT_EQ(Read(out, 20), 20);
  EXPECT_STREQ(out[0], "alpha");
  EXPECT_STREQ(out[1], "");
  EXPECT_STREQ(out[2], "gamma");   // the key without the leading zero
  EXPECT_STREQ(out[19], "");
  // Zero, a negative number and one above the maximum of 20 each fall back to 20 entries.
  for (const char* count : {"0", "-3", "21"}) {
    Write(std::string("[TXTFIND]\r\nCACHENUM=") + count + "\r\nCACHETXT01=alpha\r\n");
    EXPECT_EQ(Read(out, 20), 20) << count;
  }
  // The third key exists, but the count of 2 ends the reading before it.
  Write("[TXTFIND]\r\nCACHENUM=2\r\nCACHETXT01=alpha\r\nCACHETXT02=beta\r\nCACHETXT03=c\r\n");
  ASSERT_EQ(Read(out, 20), 2);
  EXPECT_STREQ(out[1], "beta");
}

TEST_F(IniListTest, EntriesAreCutAtControlCharactersOnlyAndRoundTrip) {
  Write("[TXTFIND]\r\nCACHENUM=2\r\nCACHETXT01=ab\tcd\r\nCACHETXT02=行情 A\r\n");
  char out[2][kIniListEntrySize];
  ASSERT_EQ(Read(out, 2), 2);
  // The tab is a control character and ends the entry, dropping "cd"; the space in the next entry
  // is not one and stays.
  EXPECT_STREQ(out[0], "ab");
  // Where char is signed, these bytes are negative, so a plain "less than 32" test would cut the
  // text at its first GB byte.
  EXPECT_STREQ(out[1], "行情 A");   // GB bytes above 127 are kept

  char entries[3][kIniListEntrySize] = {"one", "行情", ""};
  // With no terminator inside the entry, the writer has to stop at kIniListEntrySize by itself or
  // it would run past the array.
  std::memset(entries[2], 'z', kIniListEntrySize);   // a full entry without its end
  ASSERT_EQ(WriteIniList(entries, "CACHETXT", "TXTFIND", 3, "CACHENUM", m_ini.c_str()), 1);
  std::string text = Bytes(Os(m_ini.c_str()));
  // The count is written with two digits, like the key numbers: 3 becomes 03.
  EXPECT_NE(text.find("CACHENUM=03"), std::string::npos);
  EXPECT_NE(text.find("CACHETXT02=行情"), std::string::npos);
  char back[20][kIniListEntrySize];
  ASSERT_EQ(Read(back, 20), 3);
  EXPECT_STREQ(back[0], "one");
  EXPECT_STREQ(back[1], "行情");
  // One character of the full entry is lost on the round trip, because the last byte is needed for
  // the terminator.
  EXPECT_EQ(std::string(back[2]), std::string(kIniListEntrySize - 1, 'z'));
}

// ---- Clean-up -------------------------------------------------------------------------------------

TEST_F(CacheTest, ClearLocalCachesEmptiesTheCacheFoldersAndEdayCaches) {
  const std::string user = m_root + "K0002/", vip = m_root + "vipdoc/";
  // The set includes a file in a subfolder, which must go too, and one in hq_cache, which must
  // stay.
  for (const char* f : {"zst_cache/0#000001.zst", "zst_cache/sub/x.lb", "cache/sz000001.~~day",
                        "hq_cache/szm.tnf"})
    WriteBytes(user + f, "x");
  // The extension is matched in either case, and a .day file beside the .cah files is left alone.
  for (const char* f : {"sz/eday/sz000001.cah", "sh/eday/SH600000.CAH", "sz/eday/keep.day"})
    WriteBytes(vip + f, "x");
  ClearLocalCaches();
  // is_empty throws for a path that does not exist, so the clean-up must empty the folder but keep
  // the folder itself.
  EXPECT_TRUE(fs::is_empty(user + "zst_cache"));
  EXPECT_TRUE(fs::is_empty(user + "cache"));
  EXPECT_TRUE(Exists(user + "hq_cache/szm.tnf"));
  EXPECT_FALSE(Exists(vip + "sz/eday/sz000001.cah"));
  EXPECT_FALSE(Exists(vip + "sh/eday/SH600000.CAH"));
  EXPECT_TRUE(Exists(vip + "sz/eday/keep.day"));
}

TEST_F(CacheTest, TempHtmlPagesOnlyAreDeleted) {
  const std::string a = m_root + "QHPlugins/qh_jspage/common/",
                    b = m_root + "JelkPlugins/jelk_jspage/jycx/";
  // A page counts as temporary when its name ends in ~_~.html in either case; a plain .html name
  // or the .htm ending does not qualify.
  for (const std::string& f : {a + "p1~_~.html", a + "keep.html", b + "P2~_~.HTML", b + "x~_~.htm"})
    WriteBytes(f, "x");
  DeleteTempHtmlPages();
  EXPECT_FALSE(Exists(a + "p1~_~.html"));
  EXPECT_FALSE(Exists(b + "P2~_~.HTML"));
  EXPECT_TRUE(Exists(a + "keep.html"));
  EXPECT_TRUE(Exists(b + "x~_~.htm"));
}

TEST_F(CacheTest, CodeTablesAreDeletedAtCloseOnlyWhenTheBaseDataIsStale) {
  const char* const kFiles[] = {"szm.tnf", "shm.tnf", "base.dbf", "base.map", "gbbq", "gbbq.map"};
  struct Case {
    BYTE stale;
    const char* specInfo;
    // Deletion needs both a nonzero stale flag and an empty g_Version_SpecInfo; stale with
    // "remark" set keeps the files.
    bool deleted;
  } cases[] = {{0, "", false}, {1, "", true}, {1, "remark", false}};
  const BYTE savedStale = g_bBaseDataStale;
  for (const auto& c : cases) {
    // Written anew for each case, since the case before may have deleted them.
    for (const char* f : kFiles) WriteBytes(m_root + "K0002/hq_cache/" + f, "x");
    // Same folder and same stem as a deleted table, but not in the list, so it survives in each
    // case.
    WriteBytes(m_root + "K0002/hq_cache/szm.tcu", "x");
    g_bBaseDataStale = c.stale;
    std::snprintf(g_Version_SpecInfo, sizeof g_Version_SpecInfo, "%s", c.specInfo);
    DeleteCodeTablesOnClose();
    for (const char* f : kFiles)
      EXPECT_EQ(Exists(m_root + "K0002/hq_cache/" + f), !c.deleted) << f << " " << int(c.stale);
    EXPECT_TRUE(Exists(m_root + "K0002/hq_cache/szm.tcu"));
  }
  g_bBaseDataStale = savedStale;
  g_Version_SpecInfo[0] = 0;
}

// ---- Data objects ---------------------------------------------------------------------------------

TEST_F(CacheTest, CreateDataObjectsClearsCachesAndRenewsTheObjects) {
  WriteBytes(m_root + "K0002/cache/sz000001.~~day", "x");
  std::vector<BYTE> titles(kInfoTitleSize, 1);
  ASSERT_EQ(SetInfoTitles(0, 1, 1, titles.data(), 1), 1);
  // Creating the objects also empties the cache folder and frees the title tables, which is why
  // both were filled beforehand.
  CreateDataObjects();
  CBlockCfgData* first = g_pBlockCfgData;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(fs::is_empty(m_root + "K0002/cache"));
  EXPECT_EQ(InfoTitleSlotAt(0, 1)->pTitles, nullptr);
  CreateDataObjects();   // re-created, the old one deleted (checked by the sanitizers)
  EXPECT_NE(g_pBlockCfgData, nullptr);
  DeleteDataObjects();
  EXPECT_EQ(g_pBlockCfgData, nullptr);
  DeleteDataObjects();   // nothing left: nothing happens
}

TEST_F(CacheTest, CategoryLoadFillsTheNewObjectAndSetsTheStatisticsFlag) {
  WriteBytes(m_root + "K0002/hq_cache/hqrule.dat", "[RULE]\r\nCYBZDRatio=0.20\r\n");
  // Two entries stand between the section line and the closing ###### line, which gives the count
  // of 2 checked after the load.
  WriteBytes(m_root + "incon.dat", "#ZJHHY\r\nA|农林牧渔\r\nA01|农业\r\n######\r\n");
  CreateDataObjects();
  // Creation alone leaves the object empty; the categories arrive with LoadCategoryData.
  ASSERT_EQ(g_pBlockCfgData->GetCount(0), 0);
  // Static, so that the lambda can count without a capture.
  static int s_resets = 0;
  SetComViewSecurityReset([] { ++s_resets; });
  GridSelectionMemory kept;
  kept.list = {3, 1};
  // Positions 0 to 4 and a filled list differ from the cleared state of -1 and empty, so the load
  // must really have reset them.
  for (int i = 0; i < 5; ++i) kept.pos[i] = i;
  SetGridSelectionMemory(kept);
  LoadCategoryData();
  EXPECT_EQ(s_resets, 1) << "the composite views' security is reset";
  // The hook is global and would otherwise stay set for the second load below and for later tests.
  SetComViewSecurityReset(nullptr);
  const GridSelectionMemory cleared = GetGridSelectionMemory();
  EXPECT_TRUE(cleared.list.empty());
  for (int p : cleared.pos) EXPECT_EQ(-1, p);
  EXPECT_EQ(g_pBlockCfgData->GetCount(0), 2);
  EXPECT_FLOAT_EQ(g_pBlockCfgData->GetCYBZDRatio(), 0.20f);
  EXPECT_TRUE(IsHisStatRecalc());
  // After a reconnection the objects are new and loaded again.
  CreateDataObjects();
  LoadCategoryData();
  // Still 2 and not 4: the second load filled a new object instead of adding to the old one.
  EXPECT_EQ(g_pBlockCfgData->GetCount(0), 2);
  DeleteDataObjects();
}

TEST_F(CacheTest, TraditionalEditionClearsTheXmlSwitch) {
  const int trad = g_bTradEdition, xml = g_HasXMLFunc;
  for (int t : {0, 1}) {
    g_bTradEdition = t;
    // Set to 1 before each run, so edition 0 shows the switch left alone and edition 1 shows it
    // cleared.
    g_HasXMLFunc = 1;
    ApplyStartupOptionFixes();
    EXPECT_EQ(g_HasXMLFunc, t ? 0 : 1);
  }
  // Both globals outlive the test, so their earlier values are put back.
  g_bTradEdition = trad;
  g_HasXMLFunc = xml;
}
