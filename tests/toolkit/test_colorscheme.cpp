// The colour schemes file in a temporary user folder: the built-in table, the template copy, the
// byte-exact round trip, the count and current-number rules, damaged values and the live sets.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/appdirs.h"
#include "app/settings/colorscheme.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a folder of its own as g_UserDir. Write and Read reach its files directly by
// dir_, while the code under test goes through the profile cache, so the cache is flushed when a
// file changes behind its back.
class SchemeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string tmpl = MakeTestRoot("scheme");
    ASSERT_FALSE(tmpl.empty());
    dir_ = std::string(tmpl) + "/";
    std::string user = QelSystemPath(dir_);
    // File names are appended straight to g_UserDir, so it has to end in a backslash. back() needs
    // a non-empty string, which the slash put on dir_ provides for.
    if (user.back() != '\\') user += '\\';
    std::snprintf(g_UserDir, sizeof g_UserDir, "%s", user.c_str());
    QelFlushProfileCache();
    // The names are globals that outlive a test. Emptied here, a name found later must come from
    // the load being tested.
    for (auto& n : g_strSchemeName) n.Empty();
  }
  void TearDown() override {
    QelFlushProfileCache();
    std::error_code ec;
    // With an error code passed in, a folder that can't be deleted doesn't throw out of TearDown.
    fs::remove_all(dir_, ec);
  }
  // Binary mode keeps the CRLF pairs as given. The temporary stream closes at the end of its
  // statement, so the text is in the file before the cache is flushed.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + name, std::ios::binary) << text;
    QelFlushProfileCache();
  }
  // A file that can't be opened reads as an empty string, so a missing file fails a comparison
  // instead of stopping the test.
  std::string Read(const std::string& name) {
    std::ifstream f(dir_ + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static std::string Value(const ColorScheme& s) {
    // Two digits for each byte, two for the check byte and one terminating zero: a 3-byte record
    // would need 3 * 2 + 3 = 9 characters.
    char buf[sizeof(ColorScheme) * 2 + 3];
    EncodeProfileStruct(&s, sizeof s, buf);
    return buf;
  }
  // A scheme whose slot i holds base + i.
  static ColorScheme Ramp(COLORREF base) {
    ColorScheme s;
    for (int i = 0; i < kSchemeColorNum; ++i) s.color[i] = base + COLORREF(i);
    return s;
  }
  // A [Color] section of n schemes Ramp(0x10000 * (i + 1)), CRLF lines.
  static std::string File(int num, int current, int stored) {
    // The count written and the number of schemes stored are separate arguments, so a test can
    // make them disagree. Key order and line ends matter, because the round trip compares whole
    // files.
    std::string t = "[Color]\r\nSchemeNum=" + std::to_string(num) +
                    "\r\nCurrentScheme=" + std::to_string(current) + "\r\n";
    for (int i = 0; i < stored; ++i) {
      t += "SchemeName" + std::to_string(i) + "=S" + std::to_string(i) + "\r\n";
      t += "Scheme" + std::to_string(i) + "=" + Value(Ramp(0x10000 * (i + 1))) + "\r\n";
    }
    return t;
  }
  static ColorScheme SetA() {
    ColorScheme s{};
    GetBuiltinScheme(0, &s);
    return s;
  }
  static bool Same(const ColorScheme& a, const ColorScheme& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }

  std::string dir_;
};

TEST_F(SchemeFile, MissingFileAndTemplateGiveTheBuiltinTable) {
  LoadColorSchemes();
  // The table has four entries but only three different sets: entries 0 and 1 both hold built-in
  // set 0, and entries 2 and 3 hold sets 1 and 2. Current number 2 therefore means built-in set 1.
  ASSERT_EQ(g_nSchemeNum, 4);
  EXPECT_EQ(g_nCurrentScheme, 2);
  EXPECT_STREQ(g_strSchemeName[0], "自定义");
  EXPECT_STREQ(g_strSchemeName[1], "典雅白");
  EXPECT_STREQ(g_strSchemeName[2], "红黑");
  EXPECT_STREQ(g_strSchemeName[3], "汇金");
  ColorScheme b{}, c{};
  GetBuiltinScheme(1, &b);
  GetBuiltinScheme(2, &c);
  EXPECT_TRUE(Same(g_ColorScheme[0], SetA()));
  EXPECT_TRUE(Same(g_ColorScheme[1], SetA()));
  EXPECT_TRUE(Same(g_ColorScheme[2], b));
  EXPECT_TRUE(Same(g_ColorScheme[3], c));
  EXPECT_TRUE(Same(g_CurrentScheme, b));
  // Spot checks of the sets as the table gives them.
  EXPECT_EQ(SetA().color[3], 0x4141FAu);
  EXPECT_EQ(b.color[31], 0xF4E202u);
  EXPECT_EQ(c.color[28], 0x96C8C8u);
  EXPECT_EQ(SetA().color[19], 0xFAE4CBu);
  EXPECT_EQ(b.color[20], 0u);
  // The live sets hold scheme 2.
  EXPECT_EQ(g_ChartColor.color[0], 0x0A0A0Au);
  // The grid's colours start at scheme slot 21, so slot 31 is its entry 10.
  EXPECT_EQ(g_GridColor.color[31 - 21], 0xF4E202u);
  EXPECT_EQ(g_InfoColor.text, 0x00FFFFu);
  EXPECT_EQ(g_TreeColor.text, 0xD2D2D2u);
  // Another set number leaves the record as it was.
  ColorScheme keep = Ramp(5);
  GetBuiltinScheme(3, &keep);
  GetBuiltinScheme(-1, &keep);
  EXPECT_TRUE(Same(keep, Ramp(5)));
}

TEST_F(SchemeFile, TemplateIsCopiedWhenTheFileIsMissing) {
  Write("scheme_def.dat", File(3, 1, 3));
  LoadColorSchemes();
  EXPECT_EQ(Read("scheme.dat"), File(3, 1, 3));
  EXPECT_EQ(g_nSchemeNum, 3);
  EXPECT_EQ(g_nCurrentScheme, 1);
  // Scheme i is stored as Ramp(0x10000 * (i + 1)), so current number 1 gives 0x20000.
  EXPECT_TRUE(Same(g_CurrentScheme, Ramp(0x20000)));
}

TEST_F(SchemeFile, RoundTripsByteExactly) {
  std::string text = File(5, 3, 5);
  Write("scheme.dat", text);
  LoadColorSchemes();
  ASSERT_EQ(g_nSchemeNum, 5);
  EXPECT_STREQ(g_strSchemeName[4], "S4");
  EXPECT_TRUE(Same(g_ColorScheme[4], Ramp(0x50000)));
  // Nothing was changed since the load, so saving must leave the same bytes.
  SaveColorSchemes();
  QelFlushProfileCache();
  EXPECT_EQ(Read("scheme.dat"), text);

  // A table saved into a new file loads back the same.
  fs::remove(dir_ + "scheme.dat");
  // Without this flush the cache could still answer with the text of the file just removed.
  QelFlushProfileCache();
  SaveColorSchemes();
  std::string saved = Read("scheme.dat");
  LoadColorSchemes();
  SaveColorSchemes();
  // The second save is compared with the first one, not with the text above, since a file built
  // from nothing need not have the same layout.
  EXPECT_EQ(Read("scheme.dat"), saved);
  EXPECT_EQ(g_nCurrentScheme, 3);
}

TEST_F(SchemeFile, CountOfZeroOrLessInstallsTheBuiltins) {
  // Two valid schemes are stored, yet the count decides: entry 1 becomes set A and not
  // Ramp(0x20000), and the file's current number 1 gives way to 2.
  for (int num : {0, -3}) {
    Write("scheme.dat", File(num, 1, 2));
    LoadColorSchemes();
    EXPECT_EQ(g_nSchemeNum, 4) << num;
    EXPECT_EQ(g_nCurrentScheme, 2) << num;
    EXPECT_STREQ(g_strSchemeName[0], "自定义") << num;
    EXPECT_TRUE(Same(g_ColorScheme[1], SetA())) << num;
  }
}

TEST_F(SchemeFile, OneOrTwoUserSchemesAreKept) {
  Write("scheme.dat", File(2, 1, 2));
  LoadColorSchemes();
  ASSERT_EQ(g_nSchemeNum, 2);
  EXPECT_EQ(g_nCurrentScheme, 1);
  EXPECT_STREQ(g_strSchemeName[1], "S1");
  EXPECT_TRUE(Same(g_ColorScheme[1], Ramp(0x20000)));
  EXPECT_TRUE(Same(g_CurrentScheme, Ramp(0x20000)));
  // A current number outside a short table falls back to its first scheme.
  for (const char* current : {"2", "7", ""}) {
    std::string text = File(1, 0, 1);
    // 15 is the length of "CurrentScheme=0". The text must come from File with current 0, because
    // replace throws when find has no match.
    text.replace(text.find("CurrentScheme=0"), 15, std::string("CurrentScheme=") + current);
    Write("scheme.dat", text);
    LoadColorSchemes();
    ASSERT_EQ(g_nSchemeNum, 1) << current;
    // The usual fallback number 2 lies outside a table of one itself, so the result is 0.
    EXPECT_EQ(g_nCurrentScheme, 0) << current;
    EXPECT_TRUE(Same(g_CurrentScheme, Ramp(0x10000))) << current;
  }
}

TEST_F(SchemeFile, CountAboveFiftyReadsFifty) {
  // The current number 49 is the last index that survives the cut from 60 to 50. Its scheme is
  // Ramp(0x320000), as 50 * 0x10000.
  Write("scheme.dat", File(60, 49, 60));
  LoadColorSchemes();
  EXPECT_EQ(g_nSchemeNum, 50);
  EXPECT_EQ(g_nCurrentScheme, 49);
  EXPECT_TRUE(Same(g_ColorScheme[49], Ramp(0x10000 * 50)));
  EXPECT_STREQ(g_strSchemeName[49], "S49");
}

TEST_F(SchemeFile, CurrentOutsideTheTableBecomesTwo) {
  // With five schemes 4 is the last valid index and 5 the first invalid one. An empty value counts
  // as invalid and not as 0.
  const struct { const char* value; int expected; } cases[] = {
      {"7", 2}, {"5", 2}, {"-1", 2}, {"4", 4}, {"0", 0}, {"", 2}};
  for (const auto& c : cases) {
    std::string text = File(5, 0, 5);
    text.replace(text.find("CurrentScheme=0"), 15, std::string("CurrentScheme=") + c.value);
    Write("scheme.dat", text);
    LoadColorSchemes();
    EXPECT_EQ(g_nCurrentScheme, c.expected) << c.value;
    EXPECT_TRUE(Same(g_CurrentScheme, g_ColorScheme[c.expected])) << c.value;
  }
}

TEST_F(SchemeFile, DamagedValuesFallBackToSetAUnderTheirNames) {
  std::string text = File(5, 2, 5);
  // Scheme 3: one hexadecimal digit changed, so the check byte no longer fits.
  size_t at = text.find("Scheme3=") + 8 + 10;
  // The swap changes the digit whatever it was. It is the high digit of a byte, so the byte sum
  // shifts by a multiple of 16 below 256 and can't match the old check byte.
  text[at] = text[at] == 'F' ? 'E' : 'F';
  // Scheme 1: too short; scheme 4: no name.
  size_t one = text.find("Scheme1=") + 8;
  text.erase(one, 2);
  size_t name4 = text.find("SchemeName4=S4\r\n");
  // 16 characters are the whole line: 12 for the key with its equals sign, 2 for the name, 2 for
  // CRLF.
  text.erase(name4, 16);
  Write("scheme.dat", text);
  LoadColorSchemes();
  ASSERT_EQ(g_nSchemeNum, 5);
  EXPECT_STREQ(g_strSchemeName[3], "S3");
  EXPECT_TRUE(Same(g_ColorScheme[3], SetA()));
  EXPECT_TRUE(Same(g_ColorScheme[1], SetA()));
  EXPECT_TRUE(Same(g_ColorScheme[2], Ramp(0x30000)));
  EXPECT_STREQ(g_strSchemeName[4], "无名方案");
  EXPECT_TRUE(Same(g_ColorScheme[4], Ramp(0x50000)));
}

TEST_F(SchemeFile, GradientTopOfZeroReadsAsDarkGrey) {
  ColorScheme s = Ramp(0x40000);
  s.color[19] = 0;
  std::string text = File(3, 0, 3);
  std::string old = "Scheme0=" + Value(Ramp(0x10000));
  // Value computes a fitting check byte for the changed record, so it decodes, and the zero in
  // slot 19 alone causes the replacement.
  text.replace(text.find(old), old.size(), "Scheme0=" + Value(s));
  Write("scheme.dat", text);
  LoadColorSchemes();
  EXPECT_EQ(g_ColorScheme[0].color[19], 0x303030u);
  // Scheme 0 is the current one, so the replaced colour has to reach the live chart set too.
  EXPECT_EQ(g_ChartColor.color[19], 0x303030u);
  EXPECT_EQ(g_ColorScheme[0].color[18], s.color[18]);
}

TEST_F(SchemeFile, ShorterSaveLeavesTheOldKeys) {
  Write("scheme.dat", File(6, 0, 6));
  LoadColorSchemes();
  // Only the count shrinks. The save leaves the entries of schemes 4 and 5 in the file, and the
  // next load stops at the count.
  g_nSchemeNum = 4;
  SaveColorSchemes();
  QelFlushProfileCache();
  std::string saved = Read("scheme.dat");
  EXPECT_NE(saved.find("SchemeNum=4\r\n"), std::string::npos);
  EXPECT_NE(saved.find("SchemeName5=S5\r\n"), std::string::npos);
  EXPECT_NE(saved.find("Scheme4=" + Value(Ramp(0x50000))), std::string::npos);
  LoadColorSchemes();
  EXPECT_EQ(g_nSchemeNum, 4);
}

TEST(ProfileStruct, HexDigitsAndCheckByte) {
  const unsigned char bytes[3] = {0x01, 0xFF, 0x10};
  char out[16];
  EncodeProfileStruct(bytes, 3, out);
  EXPECT_STREQ(out, "01FF1010");   // sum 0x110, low byte 0x10
  unsigned char back[3] = {};
  EXPECT_TRUE(DecodeProfileStruct("01FF1010", back, 3));
  EXPECT_EQ(std::memcmp(back, bytes, 3), 0);
  EXPECT_TRUE(DecodeProfileStruct("01ff1010", back, 3));
  unsigned char keep[3] = {7, 7, 7};
  // In turn: wrong check byte, a byte too few, a byte too many, a letter that is no hexadecimal
  // digit, nothing at all, and a space inside. A refused text must leave the output as it was.
  for (const char* bad : {"01FF1011", "01FF10", "01FF101010", "01FG1010", "", "01FF10 10"}) {
    EXPECT_FALSE(DecodeProfileStruct(bad, keep, 3)) << bad;
    EXPECT_EQ(keep[0], 7) << bad;
  }
}

TEST(SchemeTable, LiveSetsFollowTheChosenScheme) {
  g_nSchemeNum = 2;
  for (int i = 0; i < 2; ++i)
    for (int s = 0; s < kSchemeColorNum; ++s) g_ColorScheme[i].color[s] = COLORREF(i * 1000 + s);
  ASSERT_TRUE(SelectColorScheme(1));
  EXPECT_EQ(g_nCurrentScheme, 1);
  for (int s = 0; s < kSchemeColorNum; ++s) EXPECT_EQ(GetSchemeColor(s), COLORREF(1000 + s)) << s;
  EXPECT_EQ(g_ChartColor.color[20], 1020u);
  EXPECT_EQ(g_GridColor.color[0], 1021u);
  EXPECT_EQ(g_GridColor.color[10], 1031u);
  EXPECT_EQ(g_InfoColor.back, 1033u);
  EXPECT_EQ(g_TreeColor.back, 1035u);
  EXPECT_EQ(GetSchemeColor(36), 0u);
  EXPECT_EQ(GetSchemeColor(-1), 0u);
  // A refused number leaves the current one at 1.
  EXPECT_FALSE(SelectColorScheme(2));
  EXPECT_FALSE(SelectColorScheme(-1));
  EXPECT_EQ(g_nCurrentScheme, 1);
}

}  // namespace
