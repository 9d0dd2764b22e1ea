// The selection domain in user.ini [XGDomain]: bad entries skipped, the count bounded by the
// caller's room, and a shorter range written over a longer one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "formula/selectdomain.h"
#include "tests/common/testfolders.h"

namespace {

// A file of that name in a new folder of the test's.
std::string TempIni(const char* name) {
  return MakeTestRoot("selectdomain") + "/" + name;
}

GroupRecord Item(short kind, short number, const char* name) {
  GroupRecord g;
  std::memset(&g, 0, sizeof g);
  g.nKind = kind;
  g.nNumber = number;
  std::snprintf(reinterpret_cast<char*>(g.Caller), sizeof g.Caller, "%s", name);
  return g;
}

TEST(SelectDomain, SkipsBadEntriesAndStopsAtTheRoom) {
  const std::string ini = TempIni("qel_domain_a.ini");
  {
    std::ofstream f(ini);
    f << "[XGDomain]\nDomainNum=3\nFlag01=0\nWhich01=0\nName01=A\nFlag02=14\nWhich02=1\nName02=B\n"
         "Flag03=4\nWhich03=7\nName03=C\n";
  }
  GroupRecord items[kMaxDomainItems];
  ASSERT_EQ(2, ReadSelectDomain(items, kMaxDomainItems, ini.c_str()));
  EXPECT_EQ(0, items[0].nKind);
  EXPECT_STREQ("A", reinterpret_cast<const char*>(items[0].Caller));
  EXPECT_EQ(4, +items[1].nKind);
  EXPECT_EQ(7, +items[1].nNumber);
  EXPECT_STREQ("C", reinterpret_cast<const char*>(items[1].Caller));
  {
    std::ofstream f(ini);
    f << "[XGDomain]\nDomainNum=150\n";
    for (int i = 1; i <= 150; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "Flag%02d=1\nWhich%02d=%d\nName%02d=n%d\n", i, i, i, i, i);
      f << line;
    }
  }
  EXPECT_EQ(100, ReadSelectDomain(items, kMaxDomainItems, ini.c_str()));
  EXPECT_EQ(100, +items[99].nNumber);
  std::filesystem::remove(ini);
  EXPECT_EQ(0, ReadSelectDomain(items, kMaxDomainItems, ini.c_str()));   // no file: empty
}

TEST(SelectDomain, AShorterRangeHidesTheOldKeys) {
  const std::string ini = TempIni("qel_domain_b.ini");
  std::filesystem::remove(ini);
  GroupRecord five[5] = {Item(0, 0, "上证Ａ股"), Item(0, 2, "深证Ａ股"), Item(3, 1, "x"),
                         Item(3, 2, "y"), Item(3, 3, "z")};
  ASSERT_TRUE(WriteSelectDomain(five, 5, ini.c_str()));
  ASSERT_TRUE(WriteSelectDomain(five, 2, ini.c_str()));
  GroupRecord items[kMaxDomainItems];
  ASSERT_EQ(2, ReadSelectDomain(items, kMaxDomainItems, ini.c_str()));
  EXPECT_STREQ("深证Ａ股", reinterpret_cast<const char*>(items[1].Caller));
  EXPECT_EQ(2, +items[1].nNumber);
  std::ifstream f(ini);
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, text.find("Name05=z"));   // left in the file, hidden by the count
  std::filesystem::remove(ini);
}

}  // namespace
