// Tests of the Umbrel protected INI files: round trip with the profile reader's semantics, wrong
// pass phrase, truncated and tampered files, and the qelini packing tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/profile.h"
#include "tests/common/testfolders.h"

namespace {

const char kText[] =
    "; version file\r\n"
    "[VERSION]\r\n"
    "MAINVERSION = 7.52 \r\n"
    "HasCL=1\r\n"
    "CloudQSID=\"qel yun\"\r\n"
    "MAINTC=12abc\r\n"
    "Negative=-3\r\n"
    "Empty=\r\n"
    "HasCL=2\r\n"
    "[EMBUI]\n"
    "QSID=券商\n";

// A file of that name in a folder of the test program's own.
std::string Temp(const char* name) {
  static const std::string dir = MakeTestRoot("qelini");
  return dir + "/" + name;
}

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteAll(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << data;
}

}  // namespace

TEST(UmbrelQelIni, RoundTripWithProfileSemantics) {
  std::string path = Temp("qelw.daq");
  ASSERT_TRUE(WriteQelIniFile(path.c_str(), "qel@3@abcdef", kText, sizeof kText - 1));
  // The plain text is not readable in the file.
  EXPECT_EQ(ReadAll(path).find("MAINVERSION"), std::string::npos);

  HQELINI ini = OpenQelIni(path.c_str(), "qel@3@abcdef");
  ASSERT_NE(ini, nullptr);
  char buf[64];
  EXPECT_EQ(GetQELProfileString("version", "mainversion", "", buf, sizeof buf, ini), 4u);
  EXPECT_STREQ(buf, "7.52");
  GetQELProfileString("VERSION", "CloudQSID", "", buf, sizeof buf, ini);
  EXPECT_STREQ(buf, "qel yun");                             // enclosing quotes removed
  EXPECT_EQ(GetQELProfileString("VERSION", "CloudQSID", "", buf, 4, ini), 3u);
  EXPECT_STREQ(buf, "qel");                                 // cut to the buffer
  GetQELProfileString("VERSION", "Missing", "dflt  ", buf, sizeof buf, ini);
  EXPECT_STREQ(buf, "dflt");                                // default without trailing blanks
  GetQELProfileString("VERSION", "Missing", nullptr, buf, sizeof buf, ini);
  EXPECT_STREQ(buf, "");
  GetQELProfileString("EMBUI", "QSID", "", buf, sizeof buf, ini);
  EXPECT_STREQ(buf, "券商");

  EXPECT_EQ(GetQELProfileInt("VERSION", "HasCL", 0, ini), 1);   // the first entry wins
  EXPECT_EQ(GetQELProfileInt("VERSION", "MAINTC", 0, ini), 12);
  EXPECT_EQ(GetQELProfileInt("VERSION", "Negative", 0, ini), -3);
  EXPECT_EQ(GetQELProfileInt("VERSION", "Empty", 9, ini), 9);
  EXPECT_EQ(GetQELProfileInt("VERSION", "Missing", 5, ini), 5);
  EXPECT_EQ(GetQELProfileInt("OTHER", "HasCL", 5, ini), 5);
  CloseQelIni(ini);
  std::remove(path.c_str());
}

TEST(UmbrelQelIni, SameAnswersAsThePlatformProfileReader) {
  std::string plain = Temp("profile_plain.ini"), packed = Temp("profile_packed.dai");
  WriteAll(plain, kText);
  ASSERT_TRUE(WriteQelIniFile(packed.c_str(), "p", kText, sizeof kText - 1));
  HQELINI ini = OpenQelIni(packed.c_str(), "p");
  ASSERT_NE(ini, nullptr);
  struct Key { const char* section; const char* key; const char* def; };
  const Key keys[] = {{"VERSION", "MAINVERSION", ""}, {"version", "cloudqsid", ""},
                      {"VERSION", "HasCL", "0"},      {"VERSION", "MAINTC", ""},
                      {"VERSION", "Negative", ""},    {"VERSION", "Empty", "x"},
                      {"VERSION", "Missing", "d  "},  {"EMBUI", "QSID", ""},
                      {"NONE", "QSID", "n"}};
  for (const Key& k : keys) {
    for (DWORD size : {64u, 3u, 1u}) {
      char a[64] = "a", b[64] = "b";
      DWORD na = GetQELProfileString(k.section, k.key, k.def, a, size, ini);
      DWORD nb = GetPrivateProfileString(k.section, k.key, k.def, b, size, plain.c_str());
      EXPECT_EQ(na, nb) << k.section << " " << k.key << " size " << size;
      EXPECT_STREQ(a, b) << k.section << " " << k.key << " size " << size;
    }
    EXPECT_EQ(GetQELProfileInt(k.section, k.key, 77, ini),
              static_cast<int>(GetPrivateProfileInt(k.section, k.key, 77, plain.c_str())))
        << k.section << " " << k.key;
  }
  CloseQelIni(ini);
  std::remove(plain.c_str());
  std::remove(packed.c_str());
}

TEST(UmbrelQelIni, WrongPassTruncatedOrTamperedGivesNoHandle) {
  std::string path = Temp("embui.dai");
  ASSERT_TRUE(WriteQelIniFile(path.c_str(), "pass-1", kText, sizeof kText - 1));
  std::string good = ReadAll(path);
  EXPECT_EQ(OpenQelIni(path.c_str(), "pass-2"), nullptr);
  EXPECT_EQ(OpenQelIni(path.c_str(), ""), nullptr);
  EXPECT_EQ(OpenQelIni(path.c_str(), nullptr), nullptr);

  std::string bad = Temp("embui_bad.dai");
  for (size_t cut : {size_t{0}, size_t{10}, size_t{95}, size_t{96}, good.size() - 1}) {
    WriteAll(bad, good.substr(0, cut));
    EXPECT_EQ(OpenQelIni(bad.c_str(), "pass-1"), nullptr) << "cut at " << cut;
  }
  WriteAll(bad, good + "x");
  EXPECT_EQ(OpenQelIni(bad.c_str(), "pass-1"), nullptr);
  // One flipped bit anywhere (header, tag or text) is refused.
  for (size_t pos : {size_t{0}, size_t{12}, size_t{20}, size_t{40}, size_t{48}, size_t{70},
                     size_t{96}, good.size() - 1}) {
    std::string t = good;
    t[pos] = static_cast<char>(t[pos] ^ 0x01);
    WriteAll(bad, t);
    EXPECT_EQ(OpenQelIni(bad.c_str(), "pass-1"), nullptr) << "flip at " << pos;
  }
  EXPECT_EQ(OpenQelIni(Temp("no_such.dai").c_str(), "pass-1"), nullptr);

  // A null handle reads as defaults.
  char buf[8];
  GetQELProfileString("A", "B", "d", buf, sizeof buf, nullptr);
  EXPECT_STREQ(buf, "d");
  EXPECT_EQ(GetQELProfileInt("A", "B", 4, nullptr), 4);
  CloseQelIni(nullptr);
  std::remove(path.c_str());
  std::remove(bad.c_str());
}

TEST(UmbrelQelIni, EmptyTextAndFreshSaltEachWrite) {
  std::string a = Temp("empty1.dai"), b = Temp("empty2.dai");
  ASSERT_TRUE(WriteQelIniFile(a.c_str(), "p", "", 0));
  ASSERT_TRUE(WriteQelIniFile(b.c_str(), "p", "", 0));
  EXPECT_NE(ReadAll(a), ReadAll(b));
  HQELINI ini = OpenQelIni(a.c_str(), "p");
  ASSERT_NE(ini, nullptr);
  EXPECT_EQ(GetQELProfileInt("X", "Y", 3, ini), 3);
  CloseQelIni(ini);
  std::remove(a.c_str());
  std::remove(b.c_str());
}

TEST(UmbrelQelIni, ToolPacksAndUnpacks) {
  std::string tool = std::string(QEL_PROGRAM_DIR) + "/qelini";
  std::string plain = Temp("host_plain.ini"), packed = Temp("host.dai"), back = Temp("host_back.ini");
  std::string passFile = Temp("host_pass.txt");
  WriteAll(plain, kText);
  WriteAll(passFile, "qel@1@abcdef\n");
  ASSERT_EQ(std::system((tool + " pack " + plain + " " + packed + " -p " + passFile).c_str()), 0);
  HQELINI ini = OpenQelIni(packed.c_str(), "qel@1@abcdef");
  ASSERT_NE(ini, nullptr);
  EXPECT_EQ(GetQELProfileInt("VERSION", "HasCL", 0, ini), 1);
  CloseQelIni(ini);
  ASSERT_EQ(std::system((tool + " unpack " + packed + " " + back + " -p " + passFile).c_str()), 0);
  EXPECT_EQ(ReadAll(back), std::string(kText));
  WriteAll(passFile, "wrong\n");
  EXPECT_NE(std::system((tool + " unpack " + packed + " " + back + " -p " + passFile + " 2>/dev/null").c_str()), 0);
  for (const std::string& p : {plain, packed, back, passFile}) std::remove(p.c_str());
}
