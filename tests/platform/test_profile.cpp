// INI profile calls: the reading rules (case, defaults, quotes, blanks, truncation, lists), edits
// that keep every other byte of the file, damaged files, the parsed-file cache and threads.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/profile.h"
#include "tests/common/testfolders.h"

namespace {

namespace fs = std::filesystem;

// Every test gets its own folder with one Settings.ini path in it. The file does not exist until a
// test calls Put or a write call creates it, which lets the tests cover missing files too.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string tmpl = MakeTestRoot("profile");
    ASSERT_FALSE(tmpl.empty());
    dir = tmpl;
    file = dir + "/Settings.ini";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Binary mode keeps line ends as given, and the unnamed stream is closed when the statement
  // ends, so the next profile call sees all the bytes.
  void Put(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
  std::string Get() {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The result is built from the returned count and not from the terminating zero. A wrong count
  // therefore shows up as a wrong string, with '#' filler where too much was claimed.
  std::string Read(const char* section, const char* key, const char* def = "DEF", DWORD size = 256,
                   DWORD* count = nullptr) {
    std::vector<char> buf(size + 1, '#');
    DWORD n = GetPrivateProfileString(section, key, def, buf.data(), size, file.c_str());
    if (count) *count = n;
    return std::string(buf.data(), n);
  }
  // A double-zero list as its items.
  static std::vector<std::string> Items(const char* buf, DWORD n) {
    std::vector<std::string> out;
    // The walk ends at an empty item or at the count, whichever comes first, so it also copes with
    // an empty list. Each step skips one string and its zero.
    for (const char* p = buf; p < buf + n && *p; p += std::strlen(p) + 1) out.push_back(p);
    return out;
  }

  std::string dir, file;
};

// The sample holds "General" twice in different case. Reads and edits must use the first one, so
// "Second" never turns up as a value of Name.
const char kSample[] =
    "; settings\r\n"
    "[General]\r\n"
    "  Name = Qel  \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Mismatch=\"abc'\r\n"
    "Empty=\r\n"
    "Num=12abc\r\n"
    "Neg=-42\r\n"
    "Hex=0x10\r\n"
    "Plus=+7\r\n"
    "NoEq\r\n"
    "; inner comment\r\n"
    "\r\n"
    "[其他]\r\n"
    "键=值\r\n"
    "\r\n"
    "[general]\r\n"
    "Name=Second\r\n";

TEST_F(ProfileTest, ReadingRules) {
  Put(kSample);
  // A null default counts as an empty string. Blanks are trimmed only from the end of a default,
  // so " d" keeps its leading one.
  struct Case { const char* section; const char* key; const char* def; const char* expected; };
  const Case cases[] = {
      {"General", "Name", "DEF", "Qel"},           // blanks around the key and the value
      {"GENERAL", "name", "DEF", "Qel"},           // any ASCII case, first section of the name
      {"general", " NAME ", "DEF", "Qel"},
      {"General", "Quoted", "DEF", "  spaced  "},  // matching quotes removed, inside kept
      {"General", "Single", "DEF", "x"},
      {"General", "Mismatch", "DEF", "\"abc'"},
      {"General", "Empty", "DEF", ""},             // present and empty: not the default
      {"General", "NoEq", "DEF", "DEF"},           // a line without "=" is no value
      {"General", "Missing", "DEF  ", "DEF"},      // trailing blanks of the default go
      {"General", "Missing", nullptr, ""},
      {"Nowhere", "Name", " d", " d"},
      {"其他", "键", "DEF", "值"},
      {"General", "; settings", "DEF", "DEF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, Read(c.section, c.key, c.def)) << c.section << "/" << (c.key ? c.key : "");

  // Conversion takes an optional sign and digits and stops at the first other character: "12abc"
  // gives 12 and "0x10" gives 0. Text without leading digits gives 0, not the default, which is
  // used only for a missing or empty value.
  struct IntCase { const char* key; int def; int expected; };
  const IntCase ints[] = {{"Num", 5, 12}, {"Neg", 5, -42}, {"Hex", 5, 0}, {"Plus", 5, 7},
                          {"Name", 5, 0}, {"Empty", 5, 5}, {"Missing", -3, -3}, {"Quoted", 1, 0}};
  for (const IntCase& c : ints)
    EXPECT_EQ(c.expected, static_cast<int>(GetPrivateProfileInt("general", c.key, c.def, file.c_str()))) << c.key;
  // The other file does not exist, so the default 9 comes back and not the 12 from the sample.
  EXPECT_EQ(9, static_cast<int>(GetPrivateProfileIntA("General", "Num", 9, (dir + "/none.ini").c_str())));
}

TEST_F(ProfileTest, TruncationAndLists) {
  Put(kSample);
  DWORD n = 0;
  // The size includes the terminating zero: 3 bytes hold "Qe" and a zero, and the count is 2. With
  // size 1 only the zero fits.
  EXPECT_EQ("Qe", Read("General", "Name", "", 3, &n));
  EXPECT_EQ(2u, n);
  EXPECT_EQ("", Read("General", "Name", "", 1, &n));
  EXPECT_EQ(0u, n);
  // A default is cut by the same rule as a value from the file.
  EXPECT_EQ("DE", Read("General", "Missing", "DEF", 3));

  char buf[256];
  n = GetPrivateProfileSectionNames(buf, sizeof buf, file.c_str());
  // Names come in file order with their own spelling, and a repeated section is listed again.
  EXPECT_EQ((std::vector<std::string>{"General", "其他", "general"}), Items(buf, n));
  // The count covers each name's zero but not the final one. With two bytes per Chinese character
  // that is 8 + 5 + 8 = 21, and the closing zero makes the 22 bytes compared here.
  EXPECT_EQ(std::string("General\0其他\0general\0\0", 22), std::string(buf, n + 1));
  // A null key asks for the key names of the section. The line "NoEq" has no "=" and is left out,
  // and so is the key of the second "general".
  n = GetPrivateProfileString("GENERAL", nullptr, "", buf, sizeof buf, file.c_str());
  EXPECT_EQ((std::vector<std::string>{"Name", "Quoted", "Single", "Mismatch", "Empty", "Num", "Neg",
                                      "Hex", "Plus"}),
            Items(buf, n));
  // A list cut by the buffer ends in two zeros and counts size-2.
  n = GetPrivateProfileSectionNames(buf, 8, file.c_str());
  EXPECT_EQ(6u, n);
  EXPECT_EQ(std::string("Genera\0\0", 8), std::string(buf, 8));
  n = GetPrivateProfileString("General", nullptr, "", buf, 12, file.c_str());
  // "Name" with its zero takes 5 bytes and "Quote" 5 more, which leaves the two closing zeros of
  // the 12.
  EXPECT_EQ(10u, n);
  EXPECT_EQ(std::string("Name\0Quote\0\0", 12), std::string(buf, 12));
  n = GetPrivateProfileString("Nowhere", nullptr, "", buf, sizeof buf, file.c_str());
  EXPECT_EQ(0u, n);
  // An empty list still ends in two zeros, so a caller that walks it without looking at the count
  // stops at once.
  EXPECT_EQ(0, buf[0]);
  EXPECT_EQ(0, buf[1]);

  n = GetPrivateProfileSection("general", buf, sizeof buf, file.c_str());
  // Here whole lines come back. Blanks around the key and value are gone, but quotes stay, unlike
  // when a single value is read. "NoEq" is included, while comments and blank lines are not.
  EXPECT_EQ((std::vector<std::string>{"Name=Qel", "Quoted=\"  spaced  \"", "Single='x'", "Mismatch=\"abc'",
                                      "Empty=", "Num=12abc", "Neg=-42", "Hex=0x10", "Plus=+7", "NoEq"}),
            Items(buf, n));
  // Five bytes leave room for three before the two zeros: the two-byte key and its "=".
  n = GetPrivateProfileSection("其他", buf, 5, file.c_str());
  EXPECT_EQ(3u, n);
  EXPECT_EQ(std::string("键=\0\0", 5), std::string(buf, 5));
}

TEST_F(ProfileTest, WritingKeepsTheRestOfTheFile) {
  Put(kSample);
  ASSERT_TRUE(WritePrivateProfileString("GENERAL", "name", "New Value", file.c_str()));
  std::string expected = kSample;
  // Only the text from the key to the end of the line changes. The indent before it stays, and so
  // does the file's own spelling "Name" although the caller wrote "name". The 12 characters
  // replaced include the two trailing blanks.
  expected.replace(expected.find("Name = Qel  "), 12, "Name=New Value");
  EXPECT_EQ(expected, Get());
  EXPECT_EQ("New Value", Read("general", "NAME"));

  // A new key goes after the section's last entry, before the comment that follows it.
  ASSERT_TRUE(WritePrivateProfileString("General", "Added", "1", file.c_str()));
  // "NoEq" counts as the last entry for this purpose, although it is no key when read.
  expected.insert(expected.find("; inner comment"), "Added=1\r\n");
  EXPECT_EQ(expected, Get());

  // A new section at the end, after a blank line.
  ASSERT_TRUE(WritePrivateProfileStringA("新节", "k", "v", file.c_str()));
  expected += "\r\n[新节]\r\nk=v\r\n";
  EXPECT_EQ(expected, Get());

  // NULL value deletes the key, NULL key the section; deleting what is not there changes nothing.
  ASSERT_TRUE(WritePrivateProfileString("general", "Quoted", nullptr, file.c_str()));
  // The line goes together with its line end, so no blank line is left in its place.
  expected.erase(expected.find("Quoted="), std::string("Quoted=\"  spaced  \"\r\n").size());
  EXPECT_EQ(expected, Get());
  ASSERT_TRUE(WritePrivateProfileString("其他", nullptr, nullptr, file.c_str()));
  // Removing a section takes everything from its heading up to the next one, including the blank
  // line between them.
  expected.erase(expected.find("[其他]"), std::string("[其他]\r\n键=值\r\n\r\n").size());
  EXPECT_EQ(expected, Get());
  // Deleting something absent is reported as success, and the bytes stay as they were.
  ASSERT_TRUE(WritePrivateProfileString("Nowhere", nullptr, nullptr, file.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("General", "Nothing", nullptr, file.c_str()));
  EXPECT_EQ(expected, Get());
  EXPECT_EQ("DEF", Read("其他", "键"));

  // A value cannot add lines.
  ASSERT_TRUE(WritePrivateProfileString("General", "Inject", "a\r\n[Other]\r\nx=1", file.c_str()));
  // The value is cut at its first line break, so neither the heading nor "x=1" reaches the file. A
  // section name with a line break is refused outright.
  EXPECT_EQ("a", Read("General", "Inject"));
  EXPECT_EQ("DEF", Read("Other", "x"));
  EXPECT_FALSE(WritePrivateProfileString("Bad\nName", "k", "v", file.c_str()));

  // No temporary files stay behind.
  for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(file, e.path().string());
}

TEST_F(ProfileTest, LineEndsAndNewFiles) {
  // The file uses bare line feeds, and added lines must follow it, including the blank line put
  // before a new section.
  Put("[A]\nx=1\n");
  ASSERT_TRUE(WritePrivateProfileString("A", "y", "2", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("B", "z", "3", file.c_str()));
  EXPECT_EQ("[A]\nx=1\ny=2\n\n[B]\nz=3\n", Get());

  // A last line without its line end.
  Put("[A]\r\nx=1");
  // The last line has to be closed first, or the new key would run on from "x=1". The same holds
  // below for a file that is only a heading.
  ASSERT_TRUE(WritePrivateProfileString("A", "y", "2", file.c_str()));
  EXPECT_EQ("[A]\r\nx=1\r\ny=2\r\n", Get());
  Put("[A]");
  ASSERT_TRUE(WritePrivateProfileString("A", "y", "2", file.c_str()));
  EXPECT_EQ("[A]\r\ny=2\r\n", Get());

  fs::remove(file);
  // A missing file is created with CRLF line ends and no blank line before its first section. A
  // missing folder is not created, and the write then fails.
  ASSERT_TRUE(WritePrivateProfileString("New", "Key", "Val", file.c_str()));
  EXPECT_EQ("[New]\r\nKey=Val\r\n", Get());
  EXPECT_FALSE(WritePrivateProfileString("New", "Key", "Val", (dir + "/no/such/dir.ini").c_str()));

  // Sections replaced whole; their trailing blank lines and the next section stay.
  Put("[S]\r\na=1\r\n; c\r\nb=2\r\n\r\n[T]\r\nt=1\r\n");
  // The literal's own terminating zero supplies the second zero that ends the list. The heading
  // keeps its spelling "[S]", while the comment between the old entries goes with them.
  ASSERT_TRUE(WritePrivateProfileSection("s", "x=9\0y=8\0", file.c_str()));
  EXPECT_EQ("[S]\r\nx=9\r\ny=8\r\n\r\n[T]\r\nt=1\r\n", Get());
  ASSERT_TRUE(WritePrivateProfileSection("U", "u=1\0", file.c_str()));
  EXPECT_EQ("[S]\r\nx=9\r\ny=8\r\n\r\n[T]\r\nt=1\r\n\r\n[U]\r\nu=1\r\n", Get());
  // A null list removes the section, heading and trailing blank line included.
  ASSERT_TRUE(WritePrivateProfileSection("S", nullptr, file.c_str()));
  EXPECT_EQ("[T]\r\nt=1\r\n\r\n[U]\r\nu=1\r\n", Get());
}

TEST_F(ProfileTest, DamagedFilesNeverBreakReading) {
  // One megabyte on a single line checks that line length has no small fixed limit.
  std::string longLine(1 << 20, 'v');
  std::string bytes = "[A]\r\nk=" + longLine + "\r\n";
  // The explicit length 11 keeps the zero byte and what follows it, where a plain literal would
  // end at the zero. The value read back stops there, as "ab".
  bytes += std::string("nul=ab\0cd\r\n", 11);
  bytes += "\xFF\xFE garbage \x01\x02\r\n[Broken\r\n=novalue\r\n[B]\r\nlast=1";   // no final newline
  Put(bytes);
  EXPECT_EQ(longLine.size(), Read("A", "k", "", longLine.size() + 10).size());
  EXPECT_EQ("ab", Read("A", "nul"));
  EXPECT_EQ("1", Read("B", "last"));
  EXPECT_EQ("DEF", Read("Broken", "x"));
  char buf[64];
  DWORD n = GetPrivateProfileSectionNames(buf, sizeof buf, file.c_str());
  // A heading without its closing bracket starts no section, so "[Broken" is absent from the list.
  EXPECT_EQ((std::vector<std::string>{"A", "B"}), Items(buf, n));
  // Writing keeps the damaged bytes as they were.
  ASSERT_TRUE(WritePrivateProfileString("B", "more", "2", file.c_str()));
  // The only addition besides the new line is the line end that the last line lacked. Everything
  // before it is compared byte for byte.
  EXPECT_EQ(bytes + "\r\nmore=2\r\n", Get());
  // A truncated or empty file, and a folder given as the file.
  Put("[A]\r\nke");
  // The line was cut before its "=", so it holds no value and the default is used.
  EXPECT_EQ("DEF", Read("A", "ke"));
  Put("");
  EXPECT_EQ("DEF", Read("A", "k"));
  // A folder in place of the file reads like a file without the key: the default comes back with
  // its length, 3. Writing to it must fail.
  EXPECT_EQ(3u, GetPrivateProfileString("A", "k", "DEF", buf, sizeof buf, dir.c_str()));
  EXPECT_STREQ("DEF", buf);
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", dir.c_str()));
}

TEST_F(ProfileTest, CacheFollowsTheFile) {
  Put("[A]\r\nk=1\r\n");
  EXPECT_EQ("1", Read("A", "k"));
  Put("[A]\r\nk=22\r\n");   // changed behind the layer's back
  // The new content is one byte longer, so the size differs even if both writes carry the same
  // time stamp.
  EXPECT_EQ("22", Read("A", "k"));
  ASSERT_TRUE(WritePrivateProfileString("A", "k", "3", file.c_str()));
  EXPECT_EQ("3", Read("A", "k"));
  fs::remove(file);
  // Once the file is gone, its parsed copy must not go on answering.
  EXPECT_EQ("DEF", Read("A", "k"));
  // A path in another case and with backslashes is the same file.
  Put("[A]\r\nk=4\r\n");
  // Only the file name differs in case here, and the section and key asked for below do as well.
  std::string other = dir + "\\SETTINGS.INI";
  char buf[16];
  GetPrivateProfileString("a", "K", "", buf, sizeof buf, other.c_str());
  EXPECT_STREQ("4", buf);
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing) {
  Put("[A]\r\n");
  std::vector<std::thread> threads;
  // All four threads edit the same file, each with keys of its own. An edit based on an outdated
  // copy would drop another thread's key. The reads in between make the cache work while the file
  // changes.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([this, t] {
      for (int i = 0; i < 25; ++i) {
        std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
        WritePrivateProfileString("A", key.c_str(), std::to_string(i).c_str(), file.c_str());
        char buf[16];
        GetPrivateProfileString("A", key.c_str(), "", buf, sizeof buf, file.c_str());
      }
    });
  for (auto& t : threads) t.join();
  // The values written are 0 to 24, so a lost key shows up as the default -1.
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 25; ++i)
      EXPECT_EQ(i, static_cast<int>(GetPrivateProfileInt("A", ("k" + std::to_string(t) + "_" + std::to_string(i)).c_str(), -1, file.c_str())));
}

}  // namespace
