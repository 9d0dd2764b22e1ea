// Tests of the Hestel table calls: write and read back, update in place and append, a table from
// an independent writer, refused headers, field text rules and write failures reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "extlibs/hestel/hestel.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

// Gives an empty string when the file can't be opened, since the iterator of a failed stream is at
// its end at once. A missing file therefore shows up in the callers' checks of size and content.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
// The temporary stream truncates the old file and closes at the end of the statement, so an
// OpenBase on the next line sees the new bytes in full.
void WriteAll(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
// Reads the bytes as unsigned so that values from 0x80 up aren't sign-extended, and widens the top
// one before the shift because it could overflow an int. There is no bounds check: at + 4 must not
// pass the end of s.
uint32_t Le32(const std::string& s, size_t at) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data() + at);
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
std::string Field(DbfInfo& t, const char* name) {
  char buf[300];
  return GetFieldStr(&t, name, buf) >= 0 ? std::string(buf) : std::string("<none>");
}

// The layout numbers further down follow from these four columns. The widths add up to 28, and the
// deletion flag makes a record 29 bytes; the header is 32 + 4 * 32 + 1 = 161 bytes, with its
// terminator at offset 160. A change here must be carried into those literals.
const DbfFieldDef kDefs[] = {
    {"GPDM", 'C', 6, 0}, {"SC", 'C', 2, 0}, {"MC", 'C', 8, 0}, {"LTAG", 'N', 12, 2}};

class Hestel : public testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTestRoot("hestel");
    ASSERT_FALSE(dir.empty());
    path = (dir / "base.dbf").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // A table of three rows written through the calls.
  void MakeTable() {
    // A failed ASSERT leaves this helper but not the test that called it, so the calling test goes
    // on with whatever table was written up to then.
    DbfInfo t{};
    ASSERT_EQ(CreateBase(&t, path.c_str(), kDefs, 4), HESTEL_OK);
    const char* rows[3][4] = {{"000001", "0", "平安银行", "1940575.25"},
                              {"600000", "1", "浦发银行", "2935217.5"},
                              {"600519", "1", "贵州茅台", "125619.78"}};
    for (auto& r : rows) {
      // Each round prepares a record in memory, fills it column by column and appends it with -1
      // as the record number.
      ASSERT_EQ(BlankDbf(&t), HESTEL_OK);
      for (int i = 0; i < 4; ++i) ASSERT_EQ(PrevFieldStr(&t, kDefs[i].name, r[i]), HESTEL_OK);
      ASSERT_EQ(WriteDbf(&t, -1), HESTEL_OK);
    }
    EXPECT_EQ(t.recordCount, 3);
    ASSERT_EQ(CloseBase(&t), HESTEL_OK);
    EXPECT_EQ(t.table, nullptr);
  }

  fs::path dir;
  std::string path;
};

TEST_F(Hestel, WrittenTableReadsBackWithDbaseLayout) {
  MakeTable();
  std::string bytes = ReadAll(path);
  // dBASE III: version 3, 32-byte header, 32 bytes per column, 0x0D, records, 0x1A.
  ASSERT_GE(bytes.size(), 32u);
  EXPECT_EQ(bytes[0], 0x03);
  EXPECT_EQ(Le32(bytes, 4), 3u);
  // That is 161 and 29, so three records and the end mark give a file of 161 + 87 + 1 = 249 bytes.
  const size_t headerSize = 32 + 4 * 32 + 1, recordSize = 1 + 6 + 2 + 8 + 12;
  // The casts matter here: the low byte of 161 is 0xA1, which is negative where char is signed.
  EXPECT_EQ(static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8),
            headerSize);
  EXPECT_EQ(bytes[headerSize - 1], 0x0D);
  ASSERT_EQ(bytes.size(), headerSize + 3 * recordSize + 1);
  EXPECT_EQ(bytes.back(), 0x1A);
  // The leading space is the flag of a record that isn't deleted. "0" is padded to its two
  // columns, and the ten characters of the number stand at the right of twelve.
  EXPECT_EQ(bytes.substr(headerSize, recordSize), std::string(" 0000010 平安银行  1940575.25"));

  DbfInfo t{};
  ASSERT_EQ(OpenBase(&t, path.c_str(), HESTEL_MODE_READ), HESTEL_OK);
  EXPECT_EQ(t.fieldCount, 4);
  EXPECT_EQ(t.headerSize, static_cast<int16_t>(headerSize));
  EXPECT_EQ(t.recordSize, static_cast<int16_t>(recordSize));
  EXPECT_EQ(t.recordCount, 3);
  EXPECT_EQ(t.fields[3].type, 'N');
  EXPECT_EQ(t.fields[3].decimals, 2);
  std::vector<std::string> seen;
  ASSERT_EQ(ReadDbf(&t, 1), HESTEL_OK);
  // ReadDbf must load record 1 first, because Skip moves on from the current record. The
  // lower-case "gpdm" also checks that column names are matched without regard to case.
  do {
    seen.push_back(Field(t, "gpdm") + "|" + Field(t, "SC") + "|" + Field(t, "MC") + "|" +
                   Field(t, "LTAG"));
  } while (Skip(1, &t) == 0);
  EXPECT_EQ(t.currentRecord, 3);  // the failed Skip keeps the last record
  EXPECT_EQ(seen, (std::vector<std::string>{"000001|0 |平安银行|  1940575.25",
                                            "600000|1 |浦发银行|   2935217.5",
                                            "600519|1 |贵州茅台|   125619.78"}));
  EXPECT_EQ(WriteDbf(&t, 1), HESTEL_ERR_STATE);  // read only
  EXPECT_EQ(CloseBase(&t), HESTEL_OK);
}

TEST_F(Hestel, UpdateInPlaceAndAppendKeepTheCountOnDisk) {
  MakeTable();
  DbfInfo t{};
  ASSERT_EQ(OpenBase(&t, path.c_str(), HESTEL_MODE_UPDATE), HESTEL_OK);
  ASSERT_EQ(ReadDbf(&t, 2), HESTEL_OK);
  ASSERT_EQ(PrevFieldStr(&t, "LTAG", "7.5"), HESTEL_OK);
  ASSERT_EQ(WriteDbf(&t, 2), HESTEL_OK);
  // Without the blanking the new record would carry over the columns of record 2, which is still
  // in memory. The MC column, not set here, must read back as eight spaces.
  ASSERT_EQ(BlankDbf(&t), HESTEL_OK);
  ASSERT_EQ(PrevFieldStr(&t, "GPDM", "300750"), HESTEL_OK);
  ASSERT_EQ(WriteDbf(&t, -1), HESTEL_OK);
  EXPECT_EQ(t.recordCount, 4);
  EXPECT_EQ(t.currentRecord, 4);
  // Before the close the file already holds the record and the new count.
  std::string bytes = ReadAll(path);
  EXPECT_EQ(Le32(bytes, 4), 4u);
  EXPECT_NE(bytes.find("300750"), std::string::npos);
  // Numbers start at 1 and the table now has four records, so both 6 and 0 lie outside it.
  EXPECT_EQ(WriteDbf(&t, 6), HESTEL_ERR_RANGE);
  EXPECT_EQ(WriteDbf(&t, 0), HESTEL_ERR_RANGE);
  ASSERT_EQ(CloseBase(&t), HESTEL_OK);

  ASSERT_EQ(OpenBase(&t, path.c_str(), HESTEL_MODE_READ), HESTEL_OK);
  EXPECT_EQ(t.recordCount, 4);
  ASSERT_EQ(ReadDbf(&t, 2), HESTEL_OK);
  EXPECT_EQ(Field(t, "GPDM"), "600000");
  EXPECT_EQ(Field(t, "LTAG"), "         7.5");
  ASSERT_EQ(ReadDbf(&t, 4), HESTEL_OK);
  EXPECT_EQ(Field(t, "GPDM"), "300750");
  EXPECT_EQ(Field(t, "MC"), "        ");
  EXPECT_EQ(ReadDbf(&t, 5), HESTEL_ERR_RANGE);
  EXPECT_EQ(ReadDbf(&t, 0), HESTEL_ERR_RANGE);
  CloseBase(&t);
  bytes = ReadAll(path);
  // 161 + 116 + 1 = 278 bytes: the appended record took the place of the old end mark, and a
  // single new one follows it.
  EXPECT_EQ(bytes.size(), 161u + 4 * 29 + 1);
  EXPECT_EQ(bytes.back(), 0x1A);
}

// independent.dbf was written by another DBF writer (make_independent.py beside it).
TEST_F(Hestel, TableFromAnIndependentWriterReadsTheSame) {
  DbfInfo t{};
  std::string fixture = std::string(QEL_FIXTURES) + "/hestel/independent.dbf";
  ASSERT_EQ(OpenBase(&t, fixture.c_str(), HESTEL_MODE_READ), HESTEL_OK);
  EXPECT_EQ(t.fieldCount, 5);
  EXPECT_EQ(t.recordCount, 3);
  struct Row {
    const char *code, *sc, *name, *ltag, *gxrq;
    int deleted;
  } rows[] = {{"000001", "0", "平安银行", "    1940575.25", "20240331", 0},
              {"600000", "1", "浦发银行", "    2935217.50", "20231231", 1},
              {"600519", "1", "贵州茅台", "     125619.78", "20240331", 0}};
  for (int i = 0; i < 3; ++i) {
    // Row 2 is marked deleted in the fixture, yet Skip stops on it like on the others; a caller
    // has to ask DeletedDbf.
    ASSERT_EQ(i == 0 ? ReadDbf(&t, 1) : Skip(1, &t), HESTEL_OK);
    EXPECT_EQ(Field(t, "GPDM"), rows[i].code);
    EXPECT_EQ(Field(t, "SC"), rows[i].sc);
    EXPECT_EQ(Field(t, "MC"), rows[i].name);
    EXPECT_EQ(Field(t, "LTAG"), rows[i].ltag);
    EXPECT_EQ(Field(t, "GXRQ"), rows[i].gxrq);
    EXPECT_EQ(DeletedDbf(&t), rows[i].deleted);
  }
  EXPECT_EQ(Skip(1, &t), -1);
  CloseBase(&t);
}

// The other direction: the Debian dbfread module reads what the calls wrote.
TEST_F(Hestel, IndependentReaderReadsTheWrittenTable) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-dbfread not installed";
  MakeTable();
  std::string out = (dir / "out.txt").string();
  // Strict decoding makes the script fail on half a character or a wrong encoding. "%.2f" prints
  // the stored 2935217.5 as 2935217.50.
  std::string cmd =
      "/usr/bin/python3 -c \"import dbfread,sys\n"
      "t=dbfread.DBF(sys.argv[1],encoding='gb18030',char_decode_errors='strict')\n"
      "open(sys.argv[2],'w',encoding='utf-8').write(';'.join("
      "'%s|%s|%s|%.2f'%(r['GPDM'],r['SC'],r['MC'],r['LTAG']) for r in t))\" " +
      path + " " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // The script writes UTF-8, while the plain literals of this file take two bytes per Chinese
  // character, as the eight-byte MC column shows. Hence the u8 literal, whose char8_t type needs
  // the cast for the comparison.
  const char8_t expected[] =
      u8"000001|0|平安银行|1940575.25;600000|1|浦发银行|2935217.50;"
      u8"600519|1|贵州茅台|125619.78";
  EXPECT_EQ(ReadAll(out), reinterpret_cast<const char*>(expected));
}

TEST_F(Hestel, HostileHeadersAreRefused) {
  MakeTable();
  const std::string good = ReadAll(path);
  // Both helpers take the bytes by value, so each case starts from the sound table and carries one
  // fault. Offset 4 holds the record count, 8 the header length and 10 the record length.
  auto put16 = [](std::string s, size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
    return s;
  };
  auto put32 = [](std::string s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
    return s;
  };
  std::string noTerminator = good;
  noTerminator[160] = 'X';
  std::string zeroWidth = good;
  // The width byte is at offset 16 of a descriptor, and the first descriptor follows the 32-byte
  // header.
  zeroWidth[32 + 16] = 0;
  // Each number just breaks one rule. Four records would need 161 + 116 = 277 bytes of a 249-byte
  // file; a record of 20 can't hold columns that end at 29; a header of 40 has no room for a
  // descriptor, which ends at 64; and one of 160 leaves out the terminator. 0xFFFFFFF0 would be
  // -16 as a signed count.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"record count beyond the file", put32(good, 4, 4)},
      {"record count near 2^32", put32(good, 4, 0xFFFFFFF0u)},
      {"record length 0", put16(good, 10, 0)},
      {"columns past the record", put16(good, 10, 20)},
      {"header longer than the file", put16(good, 8, 0xFFFF)},
      {"header shorter than one descriptor", put16(good, 8, 40)},
      {"header ends before the terminator", put16(good, 8, 160)},
      {"no terminator", noTerminator},
      {"zero-width column", zeroWidth},
      {"not a dBASE III table", std::string("\x02") + good.substr(1)},
      {"shorter than a header", good.substr(0, 20)},
      {"empty file", std::string()},
  };
  for (const auto& c : cases) {
    WriteAll(path, c.bytes);
    DbfInfo t{};
    EXPECT_EQ(OpenBase(&t, path.c_str(), HESTEL_MODE_READ), HESTEL_ERR_FORMAT) << c.what;
    EXPECT_EQ(t.table, nullptr) << c.what;
    EXPECT_EQ(t.record, nullptr) << c.what;
  }
  // Fewer records than the file holds is a sound table; a missing 0x1A too.
  WriteAll(path, put32(good, 4, 2).substr(0, good.size() - 1));
  DbfInfo t{};
  ASSERT_EQ(OpenBase(&t, path.c_str(), HESTEL_MODE_READ), HESTEL_OK);
  EXPECT_EQ(t.recordCount, 2);
  CloseBase(&t);
}

// Damaged headers: every table that opens reads all its records and columns within the file
// (run under the address sanitizer this catches any read past a buffer).
TEST_F(Hestel, DamagedHeadersNeverReadPastTheFile) {
  MakeTable();
  const std::string good = ReadAll(path);
  // The fixed seed gives the same damage on every run, so a failing round can be repeated.
  std::mt19937 rng(11);
  int opened = 0;
  for (int round = 0; round < 1500; ++round) {
    std::string bytes = good;
    int flips = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < flips; ++k) bytes[rng() % 161] = static_cast<char>(rng());
    // About one round in four also cuts the file, to anything from 0 bytes to one less than its
    // length.
    if (rng() % 4 == 0) bytes.resize(rng() % bytes.size());
    WriteAll(path, bytes);
    DbfInfo t{};
    if (OpenBase(&t, path.c_str(), HESTEL_MODE_READ) != HESTEL_OK) {
      ASSERT_EQ(t.table, nullptr);
      continue;
    }
    ++opened;
    // The sizes are kept in signed 16-bit fields, so from 32768 up they read as negative without
    // the unsigned cast. The sum is taken in 64 bits so that it can't wrap, and a negative record
    // count would turn huge and fail here.
    ASSERT_LE(static_cast<uint64_t>(static_cast<uint16_t>(t.headerSize)) +
                  static_cast<uint64_t>(t.recordCount) * static_cast<uint16_t>(t.recordSize),
              bytes.size());
    char buf[300];
    for (int32_t r = 1; r <= t.recordCount; ++r) {
      ASSERT_EQ(ReadDbf(&t, r), HESTEL_OK);
      for (int f = 0; f < t.fieldCount; ++f) {
        ASSERT_LE(t.fields[f].offset + t.fields[f].width, static_cast<uint16_t>(t.recordSize));
        // The result is left unchecked because damage may have changed or doubled a name; what
        // counts is that the read stays within its buffers.
        GetFieldStr(&t, t.fields[f].name, buf);
      }
    }
    CloseBase(&t);
  }
  // Keeps the test from passing with nothing checked if every damaged table were refused.
  EXPECT_GT(opened, 0);
}

TEST_F(Hestel, OpenAndCreateArgumentsAreChecked) {
  DbfInfo t{};
  EXPECT_EQ(OpenBase(&t, (dir / "missing.dbf").c_str(), HESTEL_MODE_READ), HESTEL_ERR_OPEN);
  MakeTable();
  fs::copy_file(path, dir / "base.txt");
  // The content is a sound table, so the refusal comes from the file name.
  EXPECT_EQ(OpenBase(&t, (dir / "base.txt").c_str(), HESTEL_MODE_READ), HESTEL_ERR_OPEN);
  EXPECT_EQ(OpenBase(&t, path.c_str(), 0), HESTEL_ERR_ARG);
  EXPECT_EQ(OpenBase(&t, dir.c_str(), HESTEL_MODE_READ), HESTEL_ERR_OPEN);

  // One fault per definition: an empty name, one of 11 characters, one with a space, widths 0 and
  // 255, a number whose 4 decimals leave no room in 5 for a point and a digit, a date not 8 wide,
  // and an unsupported type.
  const DbfFieldDef bad[][1] = {{{"", 'C', 4, 0}},    {{"TOOLONGNAME", 'C', 4, 0}},
                                {{"A B", 'C', 4, 0}}, {{"A", 'C', 0, 0}},
                                {{"A", 'C', 255, 0}}, {{"A", 'N', 5, 4}},
                                {{"A", 'D', 6, 0}},   {{"A", 'M', 10, 0}}};
  for (const auto& d : bad)
    EXPECT_EQ(CreateBase(&t, path.c_str(), d, 1), HESTEL_ERR_ARG) << d[0].name;
  const DbfFieldDef twice[] = {{"A", 'C', 1, 0}, {"a", 'C', 1, 0}};
  EXPECT_EQ(CreateBase(&t, path.c_str(), twice, 2), HESTEL_ERR_ARG);
  EXPECT_EQ(t.table, nullptr);

  // A closed info answers every call with an error and never crashes.
  char buf[8] = "x";
  EXPECT_EQ(ReadDbf(&t, 1), HESTEL_ERR_STATE);
  EXPECT_EQ(Skip(1, &t), HESTEL_ERR_STATE);
  // The buffer starts as "x", so the empty text afterwards proves that a failed call clears it.
  EXPECT_EQ(GetFieldStr(&t, "A", buf), HESTEL_ERR_STATE);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(WriteDbf(&t, -1), HESTEL_ERR_STATE);
  EXPECT_EQ(CloseBase(&t), HESTEL_OK);
}

TEST_F(Hestel, FieldTextsAreCutOrRefusedByType) {
  DbfInfo t{};
  ASSERT_EQ(CreateBase(&t, path.c_str(), kDefs, 4), HESTEL_OK);
  char small[6];
  // The cases share one record and depend on their order: the refused 13-digit number must leave
  // the text of the case before it. For 1234567.123456, seven digits and the point leave four of
  // twelve places, so it is rounded to .1235; 123456789012.7 has no place left for a point and
  // rounds up to a whole number.
  struct Case {
    const char *field, *text;
    int rc;
    const char* stored;
  } cases[] = {
      {"GPDM", "1234567890", HESTEL_OK, "123456"},            // character column: cut at the width
      {"MC", "平安银行A", HESTEL_OK, "平安银行"},             // cut on a whole character
      {"MC", "ABC平安银行", HESTEL_OK, "ABC平安 "},           // never half a character
      {"LTAG", "12.5", HESTEL_OK, "        12.5"},            // number: right-aligned
      {"LTAG", "1234567.123456", HESTEL_OK, "1234567.1235"},  // fewer decimals to fit
      {"LTAG", "123456789012.7", HESTEL_OK, "123456789013"},
      {"LTAG", "1234567890123", HESTEL_ERR_RANGE, "123456789013"},  // too wide: left as it was
      {"NONE", "1", HESTEL_ERR_NOFIELD, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrevFieldStr(&t, c.field, c.text), c.rc) << c.field << " " << c.text;
    if (c.stored) {
      EXPECT_EQ(Field(t, c.field), c.stored) << c.field << " " << c.text;
    }
  }
  EXPECT_EQ(GetFieldStr(&t, "NONE", small), HESTEL_ERR_NOFIELD);
  EXPECT_STREQ(small, "");
  // A short out buffer gets whole characters only.
  ASSERT_EQ(PrevFieldStr(&t, "MC", "平安银行"), HESTEL_OK);
  // Six bytes leave five for text. Two characters take four, and the third would be split, so it
  // is dropped.
  EXPECT_EQ(GetFieldStr(&t, "MC", small), 4);
  EXPECT_STREQ(small, "平安");
  EXPECT_EQ(DeletedDbf(&t), 0);
  // The mark is set on the record in memory, before the table holds any; the append below carries
  // it into the file, where the reopened table finds it.
  ASSERT_EQ(DeleteDbf(&t, 1), HESTEL_OK);
  EXPECT_EQ(DeletedDbf(&t), 1);
  ASSERT_EQ(WriteDbf(&t, -1), HESTEL_OK);
  CloseBase(&t);
  ASSERT_EQ(OpenBase(&t, path.c_str(), HESTEL_MODE_READ), HESTEL_OK);
  ASSERT_EQ(ReadDbf(&t, 1), HESTEL_OK);
  EXPECT_EQ(DeletedDbf(&t), 1);
  CloseBase(&t);
}

TEST_F(Hestel, FailedWriteIsReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  fs::path full = dir / "full.dbf";
  // The device opens normally but fails each write for lack of space, and the link gives it a .dbf
  // name. CreateBase can report this itself only if the header is really written out before it
  // returns, not left in a buffer.
  fs::create_symlink("/dev/full", full);
  DbfInfo t{};
  EXPECT_EQ(CreateBase(&t, full.c_str(), kDefs, 4), HESTEL_ERR_IO);
  EXPECT_EQ(t.table, nullptr);
}

}  // namespace
