// The cloud-data list of bigdata.cfg with the broker filter of bigdata.qx, the ribbon's tab groups
// of Tabbar.dax (both files enciphered here with the producer's default keys), and the embedded
// terminal's account commands against a terminal double.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/appdirs.h"
#include "app/bigdatacfg.h"
#include "app/editions.h"
#include "app/imcommand.h"
#include "app/tabbarcfg.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/blowfish.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "tests/common/testfolders.h"
#include "tests/platform_wnd/testapp.h"

namespace {

// Every test gets a root folder of its own with K0002 inside, removed again at the end. The
// loaders fill globals (g_BigData, g_TabBarGroups, g_EmbWt), which TearDown does not touch, so a
// test must set up or reset what it relies on there.
class CloudLists : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = MakeTestRoot("cloud", {"K0002"});
    SetTestFolders(m_root, kTestConnectCfg);
    std::ofstream(m_root + "/Connect.cfg") << "[Other]\r\n";
    // The broker id that the lists in bigdata.qx are matched against; "abc,qel," and "xqel," below
    // are built around it.
    std::snprintf(g_QSID, sizeof g_QSID, "qel");
  }
  void TearDown() override { std::filesystem::remove_all(m_root); }

  // Works in place on whole 8-byte blocks; a rest of 1 to 7 bytes stays plain. A failed ASSERT
  // leaves just this helper: the test is marked failed, but the caller runs on.
  static void Encipher(std::string* bytes, const std::string& key) {
    CBlowfish fish(reinterpret_cast<const BYTE*>(key.data()), static_cast<WORD>(key.size()));
    ASSERT_EQ(fish.Encrypt(bytes->data(), static_cast<DWORD>(bytes->size() / 8 * 8)), 1);
  }
  // Record layout: id from byte 0, active flag as 16 bits at 32, mode at 34, broker list from 35,
  // zeros elsewhere. The id must stay under 32 bytes so that a zero ends it before the flag.
  static std::string FilterRecord(const char* id, int16_t active, BYTE mode, const char* brokers) {
    std::string r(kBigDataQxRecord, '\0');
    std::memcpy(r.data(), id, std::strlen(id));
    std::memcpy(r.data() + 32, &active, 2);
    r[34] = static_cast<char>(mode);
    std::memcpy(r.data() + 35, brokers, std::strlen(brokers));
    return r;
  }
  void Write(const std::string& rel, const std::string& bytes) {
    std::ofstream(m_root + "/" + rel, std::ios::binary) << bytes;
  }
  // The pointer leads into g_BigData.funcs, so fetch it anew after another load. Null when the id
  // is not listed.
  const BigDataFunc* Func(const char* id) const {
    for (const BigDataFunc& f : g_BigData.funcs)
      if (std::strcmp(f.id, id) == 0) return &f;
    return nullptr;
  }
  std::string m_root;
};

}  // namespace

TEST_F(CloudLists, FunctionsFollowTheCoreVersionAndTheBrokerFilter) {
  // "same" must come out on and "newer" off, so a function needs a core version at least as high
  // as its NeedCoreVer, and the one in force here lies from 5.891 to below 5.892.
  std::string cfg =
      "[BIGDATA]\r\nName=云数据中心\r\n"
      "TopShowInHQ=a1,a2,a3,a4,a5,a6,a7,a8,a9,a10\r\n"
      "TopShowInZST=1234567890123456789012345678901234567890\r\n"
      "[GN]\r\nGNNum=8\r\n"
      "ID1=same\r\nNeedCoreVer1=5.891\r\nIcon1=0\r\n"
      "ID2=older\r\nNeedCoreVer2=5.89\r\nIcon2=20\r\n"
      "ID3=newer\r\nNeedCoreVer3=5.892\r\nIcon3=21\r\n"
      "ID4=onlyothers\r\n"      // mode 0, the broker not listed: off
      "ID5=excludeothers\r\n"   // mode 1, the broker not listed: on
      "ID6=excludeus\r\n"       // mode 1, the broker listed: off
      "ID7=inactive\r\n"        // its only record is inactive: on
      "ID8=lookalike\r\n";      // mode 0 with "xqel,": not the broker "qel"
  Write("K0002/bigdata.cfg", cfg);
  // The active flag is 3 for "excludeus" and its record still counts, so an active record is not
  // just one with the value 1.
  std::string qx = FilterRecord("onlyothers", 1, 0, "abc,def,") + FilterRecord("excludeothers", 1, 1, "abc,def,") +
                   FilterRecord("excludeus", 3, 1, "abc,qel,") + FilterRecord("inactive", 0, 0, "abc,") +
                   FilterRecord("lookalike", 1, 0, "xqel,");
  Encipher(&qx, BigDataQxKey());
  Write("K0002/bigdata.qx", qx + "tail");   // a part shorter than a record is ignored
  LoadBigDataCfg();

  EXPECT_STREQ(g_BigData.name, "云数据中心");
  // Ten names are listed and the first eight places are all that is kept; below, one name of 40
  // digits is cut to 31.
  EXPECT_EQ(g_BigData.topShowInHQ.size(), 8u);
  ASSERT_EQ(g_BigData.topShowInZST.size(), 1u);
  EXPECT_EQ(g_BigData.topShowInZST[0].size(), 31u);
  ASSERT_EQ(g_BigData.funcs.size(), 8u);
  struct Want {
    const char* id;
    BOOL enabled;
  } wants[] = {{"same", TRUE},         {"older", TRUE},          {"newer", FALSE},   {"onlyothers", FALSE},
               {"excludeothers", TRUE}, {"excludeus", FALSE},     {"inactive", TRUE}, {"lookalike", FALSE}};
  for (const Want& w : wants) {
    const BigDataFunc* f = Func(w.id);
    ASSERT_NE(f, nullptr) << w.id;
    EXPECT_EQ(f->enabled, w.enabled) << w.id;
  }
  // Icon numbers 0 and 21 both fall back to 1, while 20 is kept as it is.
  EXPECT_EQ(Func("same")->icon, 1);
  EXPECT_EQ(Func("older")->icon, 20);
  EXPECT_EQ(Func("newer")->icon, 1);

  // The file's digest goes to user.ini; the same file again is no change.
  EXPECT_TRUE(g_BigData.changed);
  char md5[64] = {};
  GetPrivateProfileString("Other", "BigDataCfgMD5", "", md5, sizeof md5, (std::string(g_UserDir) + "user.ini").c_str());
  EXPECT_EQ(std::strlen(md5), 32u);
  LoadBigDataCfg();
  EXPECT_FALSE(g_BigData.changed);
}

TEST_F(CloudLists, FunctionCountIsBoundedAndAMissingFileChangesNothing) {
  // The section has no ID keys at all: GNNum alone sets how many entries are made, 250 being cut
  // to 200 and -3 giving none.
  Write("K0002/bigdata.cfg", "[GN]\r\nGNNum=250\r\n");
  LoadBigDataCfg();
  EXPECT_EQ(g_BigData.funcs.size(), 200u);
  Write("K0002/bigdata.cfg", "[GN]\r\nGNNum=-3\r\n");
  LoadBigDataCfg();
  EXPECT_TRUE(g_BigData.funcs.empty());
  // After the -3 step the list is empty, and keeping it could not be told from clearing it. Two
  // entries are loaded first so that the missing file has something to leave alone.
  Write("K0002/bigdata.cfg", "[GN]\r\nGNNum=2\r\n");
  LoadBigDataCfg();
  std::filesystem::remove(m_root + "/K0002/bigdata.cfg");
  LoadBigDataCfg();
  EXPECT_EQ(g_BigData.funcs.size(), 2u);
}

TEST_F(CloudLists, TabGroupsKeepFiftyItemsAndTheMenuCommands) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"gb2312\"?><TABBAR>"
                    "<TAB ID=\"3\" STYLE=\"1\" CX=\"80\" CY=\"24\" GAP=\"2\">"
                    "<ITEM NAME=\"menu\" MENUID=\"120\" MENUNO=\"4\"/>"
                    "<ITEM NAME=\"both\" COMMAND=\"#600000\" MENUID=\"121\" HIDE=\"1\"/>";
  // With the two items above, the group holds 60. The first 50 stay, so index 49 is n47 (2 + 47).
  for (int i = 0; i < 58; ++i) xml += "<ITEM NAME=\"n" + std::to_string(i) + "\" COMMAND=\"c\"/>";
  xml += "</TAB><TAB ID=\"4\"><ITEM NAME=\"x\"/></TAB></TABBAR>";
  // Pads with zeros to a full block; a length that already divides by 8 gets 8 more, so at least
  // one zero always follows the XML.
  std::string bytes = xml + std::string(8 - xml.size() % 8, '\0');
  Encipher(&bytes, TabBarKey());
  Write("Tabbar.dax", bytes + "xyz");   // a last part shorter than a block stays as it is
  g_TabBarGroups.resize(3);
  LoadTabBarCfg();
  ASSERT_EQ(g_TabBarGroups.size(), 2u) << "emptied before loading";
  const TabBarGroup& g = g_TabBarGroups[0];
  EXPECT_EQ(g.id, 3);
  EXPECT_EQ(g.cx, 80);
  EXPECT_EQ(g.gap, 2);
  EXPECT_EQ(g.itemCount, 50);
  EXPECT_TRUE(g.items[0].menuCommand);
  EXPECT_EQ(g.items[0].menuId, 120);
  EXPECT_EQ(g.items[0].menuNo, 4);
  EXPECT_FALSE(g.items[1].menuCommand) << "a command wins over the menu";
  EXPECT_STREQ(g.items[1].command, "#600000");
  EXPECT_EQ(g.items[1].hide, 1);
  EXPECT_STREQ(g.items[49].name, "n47");
  EXPECT_EQ(g_TabBarGroups[1].itemCount, 1);
  // The load must not leave its plain XML behind in the tmp folder.
  EXPECT_FALSE(std::filesystem::exists(m_root + "/K0002/tmp/tmptabbar001.xml"));

  // Unlike bigdata.cfg, a missing Tabbar.dax leaves an empty list, not the last one loaded.
  std::filesystem::remove(m_root + "/Tabbar.dax");
  LoadTabBarCfg();
  EXPECT_TRUE(g_TabBarGroups.empty());
}

namespace {

// What the terminal double saw: the texts sent and the current folder at each send, in step with
// each other. g_answers holds the replies still to give, the front one first.
std::vector<std::string> g_sent;
std::vector<std::string> g_sentFrom;
std::vector<int> g_answers;
// The "E:" prefix shows in g_sent that a text went through the encryption entry before it was
// sent.
std::string FakeEncrypt(int, const char* text, int len) { return "E:" + std::string(text, static_cast<size_t>(len)); }
int FakeSend(const char* text, int len) {
  g_sent.emplace_back(text, static_cast<size_t>(len));
  char dir[1024] = {};
  GetCurrentDirectoryA(sizeof dir, dir);
  g_sentFrom.push_back(dir);
  // With no reply queued the answer is -1, which ImCommand takes as success; a test queues 0 to
  // have a command refused.
  const int a = g_answers.empty() ? -1 : g_answers.front();
  if (!g_answers.empty()) g_answers.erase(g_answers.begin());
  return a;
}

}  // namespace

TEST_F(CloudLists, TerminalCommandsKeepTheAccountListAndTheCurrentFolder) {
  EXPECT_FALSE(ImCommand("COMM=COMM_CHANGEUSER|VALUE=b", TRUE)) << "no terminal: nothing sent";
  EnsureQApp();
  g_EmbWt.encryptBuff = &FakeEncrypt;
  g_EmbWt.sendQuery = &FakeSend;
  // "b" stands in both groups; changing to it must pick the first match, group 0 index 1, and
  // leave the one in group 1 not current.
  g_EmbWtAccounts.groups = {{{"a"}, {"b"}, {"c"}}, {{"b"}, {"d"}}};
  std::filesystem::create_directories(m_root + "/Dregol/bin");
  const std::string before = std::filesystem::current_path();

  EXPECT_TRUE(ImCommand("COMM=COMM_CHANGEUSER|VALUE=b", TRUE));
  EXPECT_EQ(g_sent.back(), "E:COMM=COMM_CHANGEUSER|VALUE=b");
  EXPECT_EQ(g_EmbWtAccounts.curGroup, 0);
  EXPECT_EQ(g_EmbWtAccounts.curIndex, 1);
  EXPECT_FALSE(g_EmbWtAccounts.groups[1][0].current) << "one current account";

  // Removing "a" at index 0 moves "b" from index 1 to 0, and curIndex has to follow or it would
  // point at "c".
  EXPECT_TRUE(ImCommand("COMM=COMM_DELETEUSER|VALUE=a", TRUE));
  ASSERT_EQ(g_EmbWtAccounts.groups[0].size(), 2u);
  EXPECT_EQ(g_EmbWtAccounts.groups[0][0].name, "b");
  EXPECT_EQ(g_EmbWtAccounts.curIndex, 0) << "the current account moved up with the others";
  EXPECT_EQ(g_EmbWtAccounts.groups[1].size(), 2u);

  EXPECT_TRUE(ImCommand("COMM=COMM_ADDUSER", FALSE));
  EXPECT_EQ(QelOsPath(g_sentFrom.back()), m_root + "/Dregol/bin");
  EXPECT_EQ(std::filesystem::current_path().string(), before) << "the folder is restored";

  QelCtlTest::Scope scope;
  // One refusal for each of the two commands below. Only the second, with TRUE as its last
  // argument, may show a message box.
  g_answers = {0, 0};
  EXPECT_FALSE(ImCommand("COMM=COMM_DELETEUSER|VALUE=d", FALSE));
  EXPECT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 0);
  EXPECT_FALSE(ImCommand("COMM=COMM_DELETEUSER|VALUE=d", TRUE));
  ASSERT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 1);
  EXPECT_EQ(g_EmbWtAccounts.groups[1].size(), 2u) << "a refused command changes nothing";
  // Takes the fake entries out again, so that a later test does not send through them.
  g_EmbWt = EmbWtEntries{};
}
