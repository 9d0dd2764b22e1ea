// The column and alert-list files: colwidth.dat and diycol.dat as written and as read in their
// short and older forms, user_fx.dat, and the alert files with their older forms converted once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/settings/columnfiles.h"
#include "platform/sys/files.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own, under two spellings: m_os for the standard file calls here,
// and m_folder for the load and save functions under test. The tests put raw bytes in the folder
// and load them, or save and inspect the bytes, so they check the file layout apart from the
// structs in memory.
class ColumnFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string tmpl = MakeTestRoot("colfiles");
    // A failure here also keeps the test body from running, so no test works with an empty folder
    // name.
    ASSERT_FALSE(tmpl.empty());
    m_os = std::string(tmpl) + "/";
    m_folder = QelSystemPath(m_os);
    // Names are appended directly to m_folder, so it has to end in a separator.
    if (m_folder.back() != '\\') m_folder += '\\';
    g_DZVerType = 0;
  }
  void TearDown() override {
    // With an error code remove_all reports a failure without throwing, so a file that can't be
    // deleted doesn't end the run.
    std::error_code ec;
    fs::remove_all(m_os, ec);
  }
  // Reads in binary, so no byte is translated. A missing file gives an empty string, which the
  // size checks then catch.
  std::string Read(const char* name) {
    std::ifstream f(m_os + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  void Write(const char* name, const std::string& bytes) {
    // trunc drops the old content, so a shorter file keeps no tail from the one before.
    std::ofstream f(m_os + name, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  bool Exists(const char* name) { return fs::exists(m_os + name); }

  std::string m_os, m_folder;
};

// Copies the bytes out because an offset in a file need not be aligned for T. There is no bounds
// check: make sure of the string's size before calling.
template <typename T>
T At(const std::string& b, size_t off) {
  T v;
  std::memcpy(&v, b.data() + off, sizeof v);
  return v;
}

void PutI32(std::string& b, int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }
void PutF32(std::string& b, float v) { b.append(reinterpret_cast<const char*>(&v), 4); }
// One stored set: the count, then 120 ids (the first count given, the rest 0).
void PutSet(std::string& b, std::initializer_list<int32_t> ids) {
  // The count comes from the list itself. With the padding a set takes 4 + 120 * 4 = 484 bytes; a
  // list of more than 120 ids would push the following sets out of place.
  PutI32(b, static_cast<int32_t>(ids.size()));
  int n = 0;
  for (int32_t id : ids) {
    PutI32(b, id);
    ++n;
  }
  for (; n < 120; ++n) PutI32(b, 0);
}

TEST_F(ColumnFilesTest, DefaultsAreWrittenAtTheirOffsets) {
  LoadColumnFiles(m_folder.c_str());   // no files: every default
  // The result 3 matches the three files read back in this test.
  ASSERT_EQ(3, SaveColumnFiles(m_folder.c_str()));
  const std::string w = Read("colwidth.dat");
  // 4 bytes of count, 338 widths of 4 bytes and 8 sets of 484 bytes: 4 + 1352 + 3872 = 5228. The
  // first set therefore starts at 1356.
  ASSERT_EQ(5228u, w.size());
  EXPECT_EQ(338, At<int32_t>(w, 0));
  EXPECT_EQ(7.0f, At<float>(w, 4 + 4 * 0));      // code
  EXPECT_EQ(10.0f, At<float>(w, 4 + 4 * 1));     // name
  EXPECT_EQ(8.5f, At<float>(w, 4 + 4 * 17));
  EXPECT_EQ(0.0f, At<float>(w, 4 + 4 * 41));     // the spacer
  EXPECT_EQ(10.0f, At<float>(w, 4 + 4 * 337));
  EXPECT_EQ(84, At<int32_t>(w, 1356));            // basic set: 84 ids
  EXPECT_EQ(0, At<int32_t>(w, 1360));
  EXPECT_EQ(41, At<int32_t>(w, 1360 + 8));
  EXPECT_EQ(203, At<int32_t>(w, 1360 + 4 * 83));
  // Each further set: 484 bytes, its count first.
  const int counts[8] = {84, 47, 51, 36, 50, 41, 22, 26};
  for (int s = 0; s < 8; ++s) EXPECT_EQ(counts[s], At<int32_t>(w, 1356 + 484 * s)) << "set " << s;
  // The fourth set starts at 1356 + 3 * 484 = 2808. Its ids follow the 4-byte count, and index 35
  // is the last of its 36.
  EXPECT_EQ(119, At<int32_t>(w, 2808 + 4 + 4 * 35));   // futures ends with 119
  const std::string d = Read("diycol.dat");
  // A 4-byte count and four records of 150 bytes.
  ASSERT_EQ(604u, d.size());
  EXPECT_EQ(4, At<int32_t>(d, 0));
  EXPECT_EQ(576u, Read("user_fx.dat").size());
}

TEST_F(ColumnFilesTest, WrittenFilesReadBackByteForByte) {
  LoadColumnFiles(m_folder.c_str());
  g_fColumnWidths[14] = 9.5f;
  // Lowering the count doesn't clear the ids behind it. The byte comparison below covers those
  // too, so the whole 120-id array has to survive the round trip.
  g_SavedColumnSets[kColSetUS].nCount = 3;
  g_SavedColumnSets[kColSetUS].nIds[2] = 162;
  g_UserDataColumns[1].dataId = 77;
  std::memcpy(g_UserDataColumns[1].title, "ABC", 3);
  // A byte outside the id and title, to show that the rest of the record is carried through the
  // file as well.
  g_UserDataColumns[1].rest[118] = 0x5A;
  g_fKLineUserBlock[0] = 1.5f;
  ASSERT_EQ(3, SaveColumnFiles(m_folder.c_str()));
  const std::string w1 = Read("colwidth.dat"), d1 = Read("diycol.dat"), k1 = Read("user_fx.dat");
  LoadColumnFiles(m_folder.c_str());
  EXPECT_EQ(9.5f, g_fColumnWidths[14]);
  // The unary plus hands over a copy of the value. EXPECT_EQ takes its arguments by reference, and
  // a member of a packed struct can't be bound to one.
  EXPECT_EQ(3, +g_SavedColumnSets[kColSetUS].nCount);
  EXPECT_EQ(77, +g_UserDataColumns[1].dataId);
  EXPECT_EQ(1.5f, g_fKLineUserBlock[0]);
  ASSERT_EQ(3, SaveColumnFiles(m_folder.c_str()));
  EXPECT_EQ(w1, Read("colwidth.dat"));
  EXPECT_EQ(d1, Read("diycol.dat"));
  EXPECT_EQ(k1, Read("user_fx.dat"));
  // No temporary file may stay behind after a save.
  EXPECT_FALSE(Exists("colwidth.dat.tmp"));
}

TEST_F(ColumnFilesTest, ShortAndOlderColWidthFiles) {
  // Count 300: the default widths stay, all eight sets are read from offset 1204.
  std::string b;
  PutI32(b, 300);
  for (int i = 0; i < 300; ++i) PutF32(b, 3.0f);
  ASSERT_EQ(1204u, b.size());
  // The fourth id is 100 + s, different in each set, so a set read from the wrong offset shows up.
  for (int s = 0; s < 8; ++s) PutSet(b, {0, 1, 41, 100 + s});
  Write("colwidth.dat", b);
  LoadColumnFiles(m_folder.c_str());
  EXPECT_EQ(10.0f, g_fColumnWidths[1]);
  for (int s = 0; s < 8; ++s) {
    EXPECT_EQ(4, +g_SavedColumnSets[s].nCount) << s;
    EXPECT_EQ(100 + s, +g_SavedColumnSets[s].nIds[3]) << s;
  }

  // Only four sets (an older file): sets 5 to 8 keep their defaults; 41 is 0 whatever is stored.
  b.clear();
  PutI32(b, 338);
  // 5.0 differs from the defaults checked below, and it is also stored for column 41, which must
  // still load as 0.
  for (int i = 0; i < 338; ++i) PutF32(b, 5.0f);
  for (int s = 0; s < 4; ++s) PutSet(b, {0, 1, 41, 9});
  Write("colwidth.dat", b);
  LoadColumnFiles(m_folder.c_str());
  EXPECT_EQ(5.0f, g_fColumnWidths[1]);
  EXPECT_EQ(0.0f, g_fColumnWidths[41]);
  EXPECT_EQ(4, +g_SavedColumnSets[3].nCount);
  EXPECT_EQ(50, +g_SavedColumnSets[kColSetOption].nCount);
  EXPECT_EQ(22, +g_SavedColumnSets[kColSetSectorIndex].nCount);
  EXPECT_EQ(26, +g_SavedColumnSets[kColSetCommodity].nCount);

  // A width count outside 1..338 ignores the whole file; a set count beyond 120 keeps its default.
  for (int32_t bad : {0, -5, 339}) {
    b.clear();
    PutI32(b, bad);
    for (int i = 0; i < 338; ++i) PutF32(b, 2.0f);
    Write("colwidth.dat", b);
    LoadColumnFiles(m_folder.c_str());
    // The load before this loop left width 5.0 and a count of 4. Finding 10.0 and 84 shows that a
    // load puts the defaults back before it looks at the file.
    EXPECT_EQ(10.0f, g_fColumnWidths[1]) << bad;
    EXPECT_EQ(84, +g_SavedColumnSets[0].nCount) << bad;
  }
  b.clear();
  PutI32(b, 338);
  for (int i = 0; i < 338; ++i) PutF32(b, 5.0f);
  // A count of 500 is refused, yet its 120 ids still fill their place, so the next set is found
  // 484 bytes on. Id 14 at index 3 below, not 7, shows that the ids were refused together with the
  // count.
  PutI32(b, 500);
  for (int i = 0; i < 120; ++i) PutI32(b, 7);
  PutSet(b, {0, 1, 41});
  Write("colwidth.dat", b);
  LoadColumnFiles(m_folder.c_str());
  EXPECT_EQ(84, +g_SavedColumnSets[0].nCount);
  EXPECT_EQ(14, +g_SavedColumnSets[0].nIds[3]);
  EXPECT_EQ(3, +g_SavedColumnSets[1].nCount);
}

TEST_F(ColumnFilesTest, DiyColReadsAtMostFourRecords) {
  // The file holds nine records whatever the count says, so the count alone decides how many are
  // taken: 9 gives 4, 2 gives 2, and 0 or -1 give none. The first round fills all four slots, so
  // the zeros expected later also show that each load clears them.
  for (int32_t count : {9, 2, 0, -1}) {
    std::string b;
    PutI32(b, count);
    for (int k = 0; k < 9; ++k) {
      std::string rec(150, '\0');
      int32_t id = 1000 + k;
      std::memcpy(&rec[0], &id, 4);
      b += rec;
    }
    Write("diycol.dat", b);
    LoadColumnFiles(m_folder.c_str());
    int expect = count > 4 ? 4 : count > 0 ? count : 0;
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(k < expect ? 1000 + k : 0, +g_UserDataColumns[k].dataId) << count << " " << k;
  }
}

TEST_F(ColumnFilesTest, CommodityDefaultFollowsTheEdition) {
  for (int type : {1, 2, 0}) {
    // Set before the load, because the load picks the default list by the edition of that moment.
    g_DZVerType = type;
    LoadColumnFiles(m_folder.c_str());
    const GridColumnSet& s = g_SavedColumnSets[kColSetCommodity];
    ASSERT_EQ(26, +s.nCount);
    // The fourth id tells the three lists apart: 6 for type 1, 12 for type 2 and the others;
    // the tenth: 36, 11 and 9.
    EXPECT_EQ(type == 1 ? 6 : 12, +s.nIds[3]) << type;
    EXPECT_EQ(type == 1 ? 36 : type == 2 ? 11 : 9, +s.nIds[9]) << type;
  }
  // A saved commodity set loads as saved whatever the edition says now.
  g_DZVerType = 1;
  LoadColumnFiles(m_folder.c_str());
  // 5 differs from the 26 ids of the default lists, so it can't come from a default after the
  // edition changes to 2.
  g_SavedColumnSets[kColSetCommodity].nCount = 5;
  SaveColumnFiles(m_folder.c_str());
  g_DZVerType = 2;
  LoadColumnFiles(m_folder.c_str());
  EXPECT_EQ(5, +g_SavedColumnSets[kColSetCommodity].nCount);
}

// ---- Alert files ----------------------------------------------------------------------------------

std::string AlertItemBytes(const char* code, BYTE b34 = 0) {
  // A stored alert item is 61 bytes with the code at the start. The zero fill ends the code, and
  // byte 34 lies within the bytes 33..35 that the loader examines.
  std::string r(61, '\0');
  std::memcpy(&r[0], code, std::strlen(code));
  r[34] = static_cast<char>(b34);
  return r;
}

TEST_F(ColumnFilesTest, AlertBlockDefaultsAndCounts) {
  LoadAlertFiles(m_folder.c_str(), FALSE);
  EXPECT_EQ(1, At<int32_t>(std::string(reinterpret_cast<char*>(g_AlertLists.block), 868), 96));
  EXPECT_EQ(0.012f, At<float>(std::string(reinterpret_cast<char*>(g_AlertLists.block), 868), 32));
  // The second argument changes this byte of the defaults: 4 with FALSE, 1 with TRUE.
  EXPECT_EQ(4, g_AlertLists.block[268]);
  LoadAlertFiles(m_folder.c_str(), TRUE);
  EXPECT_EQ(1, g_AlertLists.block[268]);
  int32_t first;
  // Formula records are 126 bytes apart, so this reads the first four bytes of the eighth one.
  std::memcpy(&first, g_AlertLists.formulas + 126 * 7, 4);
  EXPECT_EQ(-1, first);

  // A first security with a top bit in bytes 33..35: no securities, the records still load.
  std::string b(868, '\0');
  PutI32(b, 2);
  PutI32(b, 3);
  // The second security has no such bit but is dropped with the first. The loader must still step
  // over both, 122 bytes, to reach the records.
  b += AlertItemBytes("600000", 0x80) + AlertItemBytes("000001");
  for (const char* c : {"A", "B", "C"}) b += AlertItemBytes(c);
  Write("col_cfgwarn.dat", b);
  std::string t;
  PutI32(t, 250);
  // Each 112-byte record is filled with its own index. After the cut from 250 to 100, the value 99
  // in the last one kept shows that the first hundred stayed.
  for (int i = 0; i < 250; ++i) t += std::string(112, static_cast<char>(i));
  Write("col_tlwarn.dat", t);
  LoadAlertFiles(m_folder.c_str(), FALSE);
  EXPECT_EQ(0, +g_AlertLists.nSecurities);
  ASSERT_EQ(3u, g_AlertLists.records.size());
  EXPECT_EQ('C', g_AlertLists.records[2].bytes[0]);
  EXPECT_EQ(100, +g_AlertLists.nArbitrage);
  EXPECT_EQ(99, g_AlertLists.arbitrage[99 * 112]);

  // Written back with the counts held.
  ASSERT_EQ(3, SaveAlertFiles(m_folder.c_str()));
  const std::string w = Read("col_cfgwarn.dat");
  // The block, two 4-byte counts and three items of 61 bytes, 1059 in all. The dropped securities
  // are not written back, so their count at 868 is 0.
  ASSERT_EQ(868u + 8 + 3 * 61, w.size());
  EXPECT_EQ(0, At<int32_t>(w, 868));
  EXPECT_EQ(3, At<int32_t>(w, 872));
  EXPECT_EQ(4u + 100 * 112, Read("col_tlwarn.dat").size());
  EXPECT_EQ(6300u, Read("col_tjwarn.dat").size());
}

TEST_F(ColumnFilesTest, OlderAlertFilesAreConvertedOnce) {
  // An older record has 24 bytes: the code at 0, the market at 7 and the first value at 8.
  auto legacy = [](const char* code, BYTE market, int32_t v0) {
    std::string r(24, '\0');
    std::memcpy(&r[0], code, std::strlen(code));
    r[7] = static_cast<char>(market);
    std::memcpy(&r[8], &v0, 4);
    return r;
  };
  // Two records with no count in front, so their number has to follow from the file's 48 bytes.
  Write("col_warn_self.dat", legacy("600036", 1, 42) + legacy("000002", 0, 7));
  // The 200 bytes of 'x' must not reach the block: its first byte is expected to be 0x11, from the
  // 180 bytes after them. A count and one record close the file.
  std::string w3(200, 'x');
  w3 += std::string(180, '\x11');
  PutI32(w3, 1);
  w3 += legacy("000858", 0, 5);
  Write("col_warn3.dat", w3);
  std::string w2(188, '\x22');
  Write("col_warn2.dat", w2);

  LoadAlertFiles(m_folder.c_str(), FALSE);
  ASSERT_EQ(2u, g_AlertLists.records.size());
  const AlertItem& r = g_AlertLists.records[0];
  EXPECT_EQ(0, std::memcmp(r.bytes, "600036", 6));
  // The conversion moves the market from byte 7 to 23 and the value from byte 8 to 25.
  EXPECT_EQ(1, r.bytes[23]);
  EXPECT_EQ(42, At<int32_t>(std::string(reinterpret_cast<const char*>(r.bytes), 61), 25));
  ASSERT_EQ(1, +g_AlertLists.nSecurities);
  EXPECT_EQ(0, std::memcmp(g_AlertLists.securities[0].bytes, "000858", 6));
  EXPECT_EQ(0x11, g_AlertLists.block[0]);
  EXPECT_EQ(0x22, g_AlertLists.block[180]);
  // Bytes 267 and 319 must be 0 after the conversion, although the older files hold no zero in
  // their filled parts.
  EXPECT_EQ(0, g_AlertLists.block[267]);
  EXPECT_EQ(0, g_AlertLists.block[319]);
  // The new file holds what was converted; the next load reads it, not the older ones.
  ASSERT_TRUE(Exists("col_cfgwarn.dat"));
  // A different code and one record instead of two, so reading the older file again would show in
  // both the count and the code.
  Write("col_warn_self.dat", legacy("999999", 1, 1));
  LoadAlertFiles(m_folder.c_str(), FALSE);
  ASSERT_EQ(2u, g_AlertLists.records.size());
  EXPECT_EQ(0, std::memcmp(g_AlertLists.records[0].bytes, "600036", 6));
}

TEST_F(ColumnFilesTest, TheDeleteFlagRemovesOnlyAFileOfTheFolder) {
  // Lies beside the test folder, not in it, so TearDown doesn't remove it and the test does so at
  // its end.
  const std::string outside = m_os + "../qel_colfiles_victim";
  {
    std::ofstream(outside) << "keep";
  }
  Write("alert.log", "x");
  struct Case {
    std::string path;
    const char* file;   // inside the folder, or null for the outside file
    bool removed;
  };
  const std::string outsideSys = QelSystemPath(outside);
  // The third path begins with the folder's own name and leaves it through "..", so comparing the
  // start of the path is not enough to tell inside from outside.
  const Case cases[] = {
      {"alert.log", "alert.log", true},
      {m_folder + "alert.log", "alert.log", true},
      {m_folder + "..\\qel_colfiles_victim", nullptr, false},
      {outsideSys, nullptr, false},
      {"..\\qel_colfiles_victim", nullptr, false},
  };
  for (const Case& c : cases) {
    // Written anew for each case, since an earlier one has already removed it.
    if (c.file) Write(c.file, "x");
    std::string b(868, '\0');
    // The path starts at byte 323 and is cut to 79 bytes, so byte 402 stays zero and ends it. The
    // delete flag is the next byte, 403.
    std::memcpy(&b[323], c.path.data(), std::min<size_t>(c.path.size(), 79));
    b[403] = 1;
    // Both counts are 0: the file holds no securities and no records, just the block with the path
    // and flag.
    PutI32(b, 0);
    PutI32(b, 0);
    Write("col_cfgwarn.dat", b);
    LoadAlertFiles(m_folder.c_str(), FALSE);
    if (c.file) EXPECT_EQ(!c.removed, Exists(c.file)) << c.path;
    else EXPECT_TRUE(fs::exists(outside)) << c.path;
  }
  fs::remove(outside);
}

}  // namespace
