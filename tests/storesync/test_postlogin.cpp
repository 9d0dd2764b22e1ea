// The post-login synchronisation against the project's quote host: files whole in chunks with
// their MD5, packages installed without program files or hostile names, code tables with their
// header test, base data into base.dbf and the version maps, and old files kept when a step fails.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/appdirs.h"
#include "app/editions.h"
#include "comm/hostlist.h"
#include "comm/wire/wirecodes.h"
#include "comm/sync/postlogin.h"
#include "extlibs/hestel/hestel.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "quotehost/extdemooptions.h"
#include "tests/common/testfolders.h"
#include "tests/storesync/synchost.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kSpecSize = 70000;

std::string Pattern(size_t n, int seed) {
  std::string b(n, '\0');
  for (size_t i = 0; i < n; ++i) b[i] = (char)((i * 131 + i / 977 + (size_t)seed) & 0xFF);
  return b;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// Files left behind by a write beside its target or by a staging folder.
std::vector<std::string> Leftovers(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::string n = it->path().filename().string();
    if (n.find(".~sy") != std::string::npos || n.find("~qelsync") != std::string::npos)
      out.push_back(it->path().string());
  }
  return out;
}

// A small ELF image: a program file whatever its name says.
std::string ElfBytes() {
  return std::string(
             "\x7f"
             "ELF\x02\x01\x01",
             7) +
         std::string(60, '\0');
}

class SyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = MakeTestRoot("sync");
    ASSERT_FALSE(m_root.empty());
    h = std::make_unique<SyncHarness>(m_root);
  }
  void TearDown() override {
    h.reset();
    fs::remove_all(m_root);
  }
  // Runs steps 1 and 2 (files and remote messages).
  int Files() {
    return h->Drive([&] { return h->Runner().StartFiles(); });
  }
  int Tables() {
    return h->Drive([&] {
      return h->Runner().StartCodeTables(h->stamps[0], h->stamps[1], h->stamps[2], h->stamps[3]);
    });
  }

  std::string m_root;
  std::unique_ptr<SyncHarness> h;
};

TEST_F(SyncTest, WholeSynchronisationInstallsWhatTheHostServes) {
  const std::string special = Pattern(kSpecSize, 1), block = Pattern(60000, 2);
  WriteAll(h->HostFile("infoharbor_spec.cfg"), special);
  WriteAll(h->HostFile("block_gn.dat"), block);  // exactly two chunks: an empty third ends it
  WriteZip(h->Prog("tmp/pages.zip"), {{"a/b.html", "<p>"}, {"tool.dll", "x"}});
  std::string newhost =
      "[HQHOST]\r\nHostNum=1\r\nHostName01=merged host\r\nIPAddress01=10.1.2.3\r\nPort01=7711\r\n";
  WriteZip(h->HostFile("customcfg_qel.zip"), {{"welcome.bmp", "BM-new"},
                                              {"sorvane.exe", "MZ-program"},
                                              {"logo.jpg", ElfBytes()},
                                              {"newhost.lst", newhost},
                                              {"pages.zip", ReadAll(h->Prog("tmp/pages.zip"))},
                                              {"sub/inner.dat", "nested"}});
  WriteAll(h->Prog("Connect.cfg"),
           "[HQHOST]\r\nHostNum=1\r\nHostName01=old\r\nIPAddress01=10.0.0.1\r\n");
  WriteBaseDbf(QelSystemPath(m_root + "/base.dbf"), {"000001", "999998"});
  // Files the host no longer has: their local copies go.
  g_HasXMLFunc = 1;
  g_bBigData = 1;
  WriteAll(h->User("morl_qs.xml"), "<old/>");
  WriteAll(h->User("bigdata.zip"), "old");
  WriteAll(h->User("bigdata.cfg"), "old");
  ASSERT_TRUE(h->StartAndLogin());

  ASSERT_EQ(CPostLoginSync::kSyncFilesDone, Files()) << h->Runner().FailText();
  EXPECT_TRUE(Contains(h->status, "更新券商趋势导航信息..."));
  EXPECT_TRUE(Contains(h->status, "更新大数据功能设置..."));
  for (const char* gone : {"morl_qs.xml", "bigdata.zip", "bigdata.cfg"})
    EXPECT_FALSE(fs::exists(h->User(gone))) << gone;
  auto at = [&](const char* s) {
    return std::find(h->status.begin(), h->status.end(), s) - h->status.begin();
  };
  EXPECT_LT(at("更新特别品种数据..."), at("更新券商信息文件..."));
  EXPECT_LT(at("更新券商信息文件..."), at("提取远程消息配置..."));
  EXPECT_TRUE(Contains(h->status, "更新特别品种数据 42%"));
  EXPECT_EQ(special, ReadAll(h->User("hq_cache/infoharbor_spec.cfg")));

  // The broker package: data files installed, program files and nested names refused, the host
  // list merged after the user agreed.
  EXPECT_EQ("BM-new", ReadAll(h->Prog("welcome.bmp")));
  EXPECT_FALSE(fs::exists(h->Prog("sorvane.exe")));
  EXPECT_FALSE(fs::exists(h->User("sorvane.exe")));
  EXPECT_FALSE(fs::exists(h->Prog("logo.jpg")));
  EXPECT_FALSE(fs::exists(h->User("logo.jpg")));
  EXPECT_FALSE(fs::exists(h->User("sub")));
  EXPECT_EQ("<p>", ReadAll(h->Prog("pages/a/b.html")));
  EXPECT_FALSE(fs::exists(h->Prog("pages/tool.dll")));
  ASSERT_EQ(1u, h->boxes.size());
  char addr[64] = {};
  GetPrivateProfileStringA("HQHOST", "IPAddress01", "", addr, sizeof addr, g_ConnectCfg);
  EXPECT_STREQ("10.1.2.3", addr);

  // Code tables, block files, base data and ex-rights.
  ASSERT_EQ(CPostLoginSync::kSyncFinished, Tables()) << h->Runner().FailText();
  EXPECT_TRUE(h->Runner().TablesWritten());
  EXPECT_EQ(block, ReadAll(h->User("hq_cache/block_gn.dat")));
  for (const char* m : {"sz", "sh"}) {
    size_t count = h->Runner().Sync().Stocks(m[1] == 'z' ? 0 : 1).size();
    EXPECT_GE(count, 100u);
    std::string tnf = ReadAll(h->User(std::string("hq_cache/") + m + "m.tnf"));
    ASSERT_EQ(kTnfHeadBytes + count * sizeof(StockInfo), tnf.size()) << m;
    TnfHeader head;
    std::memcpy(&head, tnf.data(), sizeof head);
    EXPECT_STREQ("127.0.0.1", head.szHost);
    EXPECT_EQ(std::string(count * kTfzEntryBytes, '\0'),
              ReadAll(h->User(std::string("hq_cache/") + m + ".tfz")));
  }
  EXPECT_EQ(0, h->Runner().Sync().IsTnfCurrent(0));
  for (int m = 0; m < 2; ++m) {
    for (const StockInfo& s : h->Runner().Sync().Stocks(m)) {
      EXPECT_LE(s.nFinanceVer, 0) << s.Code;
      EXPECT_LE(s.nGbbqVer, 0) << s.Code;
    }
  }
  // base.dbf: the old record of a held security rewritten, the others appended, an unknown
  // one kept.
  DbfInfo info{};
  ASSERT_EQ(HESTEL_OK, OpenBase(&info, (std::string(g_UserDir) + "hq_cache\\base.dbf").c_str(),
                                HESTEL_MODE_READ));
  int versioned = 0;
  bool has000001 = false;
  for (int m = 0; m < 2; ++m) {
    for (const StockInfo& s : h->Runner().Sync().Stocks(m)) {
      versioned += s.nFinanceVer != 0;
      has000001 |= m == 0 && s.nFinanceVer != 0 && std::strcmp(s.Code, "000001") == 0;
    }
  }
  ASSERT_TRUE(has000001);
  EXPECT_EQ(2 + versioned - 1, info.recordCount);
  char text[64];
  ASSERT_EQ(HESTEL_OK, ReadDbf(&info, 1));
  GetFieldStr(&info, "LTAG", text);
  EXPECT_NE(std::string::npos, std::string(text).find('.')) << text;
  ASSERT_EQ(HESTEL_OK, ReadDbf(&info, 2));
  GetFieldStr(&info, "GPDM", text);
  EXPECT_STREQ("999998", text);
  GetFieldStr(&info, "LTAG", text);
  EXPECT_EQ(0, std::strncmp(text, "old", 3));
  CloseBase(&info);
  std::string baseMap = ReadAll(h->User("hq_cache/base.map"));
  std::string gbbqMap = ReadAll(h->User("hq_cache/gbbq.map"));
  EXPECT_FALSE(baseMap.empty());
  EXPECT_FALSE(gbbqMap.empty());
  EXPECT_EQ(0u, baseMap.size() % 14);  // "%-6s%-6d\r\n" lines
  EXPECT_TRUE(Leftovers(m_root + "/K0002").empty());
  EXPECT_TRUE(Leftovers(m_root + "/pages").empty());

  // The next login: every file current, both tables current, nothing fetched again.
  h->NewRunner();
  h->status.clear();
  h->chunkAnswers = 0;
  ASSERT_TRUE(h->StartAndLogin(false));
  ASSERT_EQ(CPostLoginSync::kSyncFilesDone, Files());
  ASSERT_EQ(CPostLoginSync::kSyncFinished, Tables());
  EXPECT_EQ(0, h->chunkAnswers);
  EXPECT_FALSE(h->Runner().TablesWritten());
  EXPECT_EQ(baseMap, ReadAll(h->User("hq_cache/base.map")));
}

// The demo host rebuilt on the same day: with the same contents the next login fetches nothing;
// with other contents (here the option lists of another day in zhb.zip) the tables are stale, so
// the login fetches them and the information package again and unpacks the new option lists.
TEST_F(SyncTest, ADemoHostWithOtherContentsOfTheSameDayIsFetchedAgain) {
  const std::string market = m_root + "/market";
  h->keepPort = true;
  auto login = [&] {
    h->NewRunner();
    h->chunkAnswers = 0;
    ASSERT_TRUE(h->StartAndLogin(true));
    ASSERT_EQ(CPostLoginSync::kSyncFilesDone, Files()) << h->Runner().FailText();
    ASSERT_EQ(CPostLoginSync::kSyncFinished, Tables()) << h->Runner().FailText();
  };
  auto optionList = [](LONG day) {
    for (const auto& [name, text] : DemoOptionLists(day))
      if (name == "ggqqcode.txt") return text;
    return std::string();
  };
  ASSERT_NO_FATAL_FAILURE(login());
  ASSERT_TRUE(h->Runner().TablesWritten());
  ASSERT_EQ(optionList(kDemoToday), ReadAll(h->User("hq_cache/ggqqcode.txt")));

  std::string error;
  ASSERT_TRUE(BuildDemoMarket(market, &error, 1, kDemoToday)) << error;
  ASSERT_NO_FATAL_FAILURE(login());
  EXPECT_FALSE(h->Runner().TablesWritten());
  EXPECT_EQ(0, h->chunkAnswers);

  const LONG otherDay = 20260131;
  ASSERT_NE(optionList(kDemoToday), optionList(otherDay));
  ASSERT_TRUE(BuildDemoMarket(market, &error, 1, otherDay)) << error;
  ASSERT_NO_FATAL_FAILURE(login());
  EXPECT_TRUE(h->Runner().TablesWritten());
  EXPECT_TRUE(ReadAll(h->HostFile("zhb.zip")) == ReadAll(h->User("hq_cache/zhb.zip")));
  EXPECT_EQ(optionList(otherDay), ReadAll(h->User("hq_cache/ggqqcode.txt")));
}

TEST_F(SyncTest, DeclinedHostListAndHostilePackageInstallNothing) {
  // An absolute member name pointing outside the program's folders, into a folder of the test's.
  const std::string outside = MakeTestRoot("sync_outside");
  ASSERT_FALSE(outside.empty());
  const std::string absEscape = outside + "/abs_escape.txt";
  struct Case {
    std::vector<std::pair<std::string, std::string>> members;
    int answer;
    bool merged;
    bool installed;
  } cases[] = {
      {{{"newhost.lst", "[HQHOST]\r\nHostNum=1\r\nIPAddress01=10.9.9.9\r\n"}, {"oem.bmp", "oem"}},
       IDNO,
       false,
       true},
      {{{"oem.bmp", "oem"}, {"../escape.txt", "x"}}, IDYES, false, false},
      {{{"oem.bmp", "oem"}, {absEscape, "x"}}, IDYES, false, false},
  };
  for (const Case& c : cases) {
    fs::remove(h->Prog("oem.bmp"));
    fs::remove(h->User("oem.bmp"));
    WriteAll(h->Prog("Connect.cfg"), "[HQHOST]\r\nHostNum=1\r\nIPAddress01=10.0.0.1\r\n");
    WriteZip(h->HostFile("customcfg_qel.zip"), c.members);
    h->boxAnswer = c.answer;
    h->NewRunner();
    ASSERT_TRUE(h->StartAndLogin());
    ASSERT_EQ(CPostLoginSync::kSyncFilesDone, Files());
    char addr[64] = {};
    GetPrivateProfileStringA("HQHOST", "IPAddress01", "", addr, sizeof addr, g_ConnectCfg);
    EXPECT_STREQ(c.merged ? "10.9.9.9" : "10.0.0.1", addr);
    EXPECT_EQ(c.installed, fs::exists(h->Prog("oem.bmp")));
    EXPECT_FALSE(fs::exists(m_root + "/escape.txt"));
    EXPECT_FALSE(fs::exists(h->User("../escape.txt")));
    EXPECT_FALSE(fs::exists(absEscape));
    EXPECT_TRUE(Leftovers(m_root + "/K0002").empty());
  }
}

// A file whose content does not match the host's MD5: fetched once more, installed when the
// second transfer matches, else nothing is written and the old file stays.
TEST_F(SyncTest, WrongMd5IsFetchedAgainOrFailsCleanly) {
  const std::string good = Pattern(kSpecSize, 3), bad = Pattern(kSpecSize, 4);
  for (bool recovers : {true, false}) {
    WriteAll(h->HostFile("infoharbor_spec.cfg"), good);
    WriteAll(h->User("hq_cache/infoharbor_spec.cfg"), "old content");
    h->NewRunner();
    ASSERT_TRUE(h->StartAndLogin());
    int chunks = 0;
    h->before = [&](const wire::AnswerHead& a) {
      if (a.answerKind == wire::kKindFileInfo && chunks == 0)  // the host's MD5 is of `good`
        WriteAll(h->HostFile("infoharbor_spec.cfg"), bad);
      if (a.answerKind == wire::kKindFileChunk && ++chunks == 3 && recovers)
        WriteAll(h->HostFile("infoharbor_spec.cfg"), good);
      return true;
    };
    ASSERT_EQ(CPostLoginSync::kSyncFilesDone, Files());
    h->before = nullptr;
    EXPECT_EQ(6, chunks) << "the file is fetched twice";
    EXPECT_EQ(recovers ? good : std::string("old content"),
              ReadAll(h->User("hq_cache/infoharbor_spec.cfg")));
    EXPECT_TRUE(Leftovers(m_root + "/K0002").empty());
  }
}

// Lengths the transfer must not trust: a length beyond the cap is not fetched (no buffer of that
// size), and chunks beyond the announced length are refused without writing.
TEST_F(SyncTest, HostLengthsAreCheckedBeforeTheBuffer) {
  WriteAll(h->User("hq_cache/infoharbor_spec.cfg"), "old content");
  {
    std::string huge = h->HostFile("infoharbor_spec.cfg");
    WriteAll(huge, "");
    ASSERT_EQ(0, truncate(huge.c_str(), (off_t)kMaxSyncFileLength + 1));
  }
  ASSERT_TRUE(h->StartAndLogin());
  h->chunkAnswers = 0;
  ASSERT_EQ(CPostLoginSync::kSyncFilesDone, Files());
  EXPECT_EQ(0, h->chunkAnswers);
  EXPECT_EQ("old content", ReadAll(h->User("hq_cache/infoharbor_spec.cfg")));

  // 40000 bytes announced, then the file grows to 70000 on the host.
  WriteAll(h->HostFile("infoharbor_spec.cfg"), Pattern(40000, 5));
  h->NewRunner();
  ASSERT_TRUE(h->StartAndLogin());
  h->before = [&](const wire::AnswerHead& a) {
    if (a.answerKind == wire::kKindFileInfo)
      WriteAll(h->HostFile("infoharbor_spec.cfg"), Pattern(kSpecSize, 6));
    return true;
  };
  h->chunkAnswers = 0;
  ASSERT_EQ(CPostLoginSync::kSyncFilesDone, Files());
  h->before = nullptr;
  EXPECT_EQ(2, h->chunkAnswers);
  EXPECT_EQ("old content", ReadAll(h->User("hq_cache/infoharbor_spec.cfg")));
  EXPECT_TRUE(Leftovers(m_root + "/K0002").empty());
}

// A sync that stops part-way (the connection lost: answers no longer come) leaves the files as
// they were; code tables written before the stop are made stale so the next login fetches again.
TEST_F(SyncTest, InterruptedSyncLeavesTheOldFiles) {
  WriteBaseDbf(QelSystemPath(m_root + "/base.dbf"), {"000001"});
  ASSERT_TRUE(h->StartAndLogin());
  ASSERT_EQ(CPostLoginSync::kSyncFilesDone, Files());
  ASSERT_EQ(CPostLoginSync::kSyncFinished, Tables());
  const std::string tnf = ReadAll(h->User("hq_cache/szm.tnf"));
  const std::string dbf = ReadAll(h->User("hq_cache/base.dbf"));
  ASSERT_TRUE(fs::exists(h->User("hq_cache/base.map")));

  // New stamps on the host: the tables are fetched again.
  WritePrivateProfileStringA("CodeTable", "SzTime", "93100", QelSystemPath(h->MarketIni()).c_str());
  WriteAll(h->HostFile("infoharbor_spec.cfg"), Pattern(kSpecSize, 7));
  WriteAll(h->User("hq_cache/infoharbor_spec.cfg"), "old content");

  // Lost during a file transfer.
  h->NewRunner();
  ASSERT_TRUE(h->StartAndLogin());
  h->chunkAnswers = 0;
  h->before = [&](const wire::AnswerHead& a) {
    return a.answerKind != wire::kKindFileChunk || h->chunkAnswers < 2;
  };
  EXPECT_EQ(-100, h->Drive([&] { return h->Runner().StartFiles(); }, 1500));
  h->Runner().Abandon();
  h->before = nullptr;
  EXPECT_EQ("old content", ReadAll(h->User("hq_cache/infoharbor_spec.cfg")));

  // Lost during the Shanghai pages: nothing written yet.
  h->NewRunner();
  ASSERT_TRUE(h->StartAndLogin());
  h->before = [&](const wire::AnswerHead& a) { return a.answerKind != wire::kKindCodePageSh; };
  EXPECT_EQ(-100, h->Drive(
                      [&] {
                        return h->Runner().StartCodeTables(h->stamps[0], h->stamps[1], h->stamps[2],
                                                           h->stamps[3]);
                      },
                      1500));
  h->Runner().Abandon();
  h->before = nullptr;
  EXPECT_EQ(tnf, ReadAll(h->User("hq_cache/szm.tnf")));

  // Lost during the finance batches (no base.map: every finance version is fetched): the tables
  // are written but made stale again, base.dbf as it was and no base.map written.
  fs::remove(h->User("hq_cache/base.map"));
  h->NewRunner();
  ASSERT_TRUE(h->StartAndLogin());
  h->before = [&](const wire::AnswerHead& a) { return a.answerKind != wire::kKindBaseData; };
  EXPECT_EQ(-100, h->Drive(
                      [&] {
                        return h->Runner().StartCodeTables(h->stamps[0], h->stamps[1], h->stamps[2],
                                                           h->stamps[3]);
                      },
                      1500));
  h->before = nullptr;
  EXPECT_TRUE(h->Runner().TablesWritten());
  h->Runner().Abandon();
  EXPECT_EQ(1, h->Runner().Sync().IsTnfCurrent(0));
  EXPECT_EQ(std::string(40, '\0'), ReadAll(h->User("hq_cache/szm.tnf")).substr(0, 40));
  EXPECT_EQ(dbf, ReadAll(h->User("hq_cache/base.dbf")));
  EXPECT_FALSE(fs::exists(h->User("hq_cache/base.map")));
  EXPECT_TRUE(Leftovers(m_root + "/K0002").empty());
}

// A code table that cannot be stored stops the login, and neither table is taken as current at
// the next login: the one written (or kept) would otherwise skip the base data of the new tables.
TEST_F(SyncTest, FailedTableWriteLeavesBothTablesStale) {
  WriteBaseDbf(QelSystemPath(m_root + "/base.dbf"), {"000001"});
  ASSERT_TRUE(h->StartAndLogin());
  ASSERT_EQ(CPostLoginSync::kSyncFilesDone, Files());
  ASSERT_EQ(CPostLoginSync::kSyncFinished, Tables());
  ASSERT_EQ(0, h->Runner().Sync().IsTnfCurrent(1));

  // New Shenzhen stamps; the Shanghai table cannot be written (its temporary is a folder).
  WritePrivateProfileStringA("CodeTable", "SzTime", "93100", QelSystemPath(h->MarketIni()).c_str());
  fs::create_directory(h->User("hq_cache/shm.tnf.~sy"));
  h->NewRunner();
  ASSERT_TRUE(h->StartAndLogin());
  h->boxes.clear();
  EXPECT_EQ(CPostLoginSync::kSyncFailed, Tables());
  EXPECT_EQ(0u, h->Runner().FailText().find("数据存盘失败!"));
  EXPECT_FALSE(h->Runner().TablesWritten());
  EXPECT_EQ(1u, h->boxes.size());
  EXPECT_EQ(1, h->Runner().Sync().IsTnfCurrent(0));
  EXPECT_EQ(1, h->Runner().Sync().IsTnfCurrent(1));
  fs::remove(h->User("hq_cache/shm.tnf.~sy"));
}

// Securities the host does not hold keep their ex-rights version: the batches stop when an
// answer serves none of them instead of asking for them again and again.
TEST_F(SyncTest, ExRightsBatchesEndWhenNothingIsServed) {
  WriteBaseDbf(QelSystemPath(m_root + "/base.dbf"), {});
  ASSERT_TRUE(h->StartAndLogin());
  ASSERT_EQ(CPostLoginSync::kSyncFilesDone, Files());
  int answers = 0;
  h->before = [&](const wire::AnswerHead& a) {
    if (a.answerKind == wire::kKindExRights && answers++ == 0) {
      for (const char* code : {"999996", "999997", "999998"}) {
        StockInfo s = {};
        std::snprintf(s.Code, sizeof s.Code, "%s", code);
        s.nMarket = 1;
        s.nGbbqVer = 5;
        h->Runner().Sync().Stocks(1).push_back(s);
      }
    }
    return true;
  };
  EXPECT_EQ(CPostLoginSync::kSyncFinished, Tables());
  h->before = nullptr;
  // The last answer serves none of the three: no further batch.
  EXPECT_LE(
      answers,
      1 + (int)(h->Runner().Sync().Stocks(0).size() + h->Runner().Sync().Stocks(1).size()) / 200 +
          1);
  EXPECT_EQ(3, h->Runner().Sync().PendingGbbq());
}

// A first login with no base table of its own: the program folder's empty table is copied and
// takes every security the host serves finance data for, with its figures.
TEST_F(SyncTest, TheShippedBaseTableTakesTheFirstFinanceData) {
  fs::copy_file(QEL_PROGRAM_DIR "/base.dbf", m_root + "/base.dbf");
  ASSERT_TRUE(h->StartAndLogin());
  ASSERT_EQ(CPostLoginSync::kSyncFilesDone, Files());
  ASSERT_EQ(CPostLoginSync::kSyncFinished, Tables()) << h->Runner().FailText();
  int versioned = 0;
  for (int m = 0; m < 2; ++m) {
    for (const StockInfo& s : h->Runner().Sync().Stocks(m)) {
      versioned += s.nFinanceVer != 0;
      EXPECT_LE(s.nFinanceVer, 0) << s.Code;  // stored, so current
    }
  }
  ASSERT_GT(versioned, 0);
  DbfInfo info{};
  ASSERT_EQ(HESTEL_OK, OpenBase(&info, (std::string(g_UserDir) + "hq_cache\\base.dbf").c_str(),
                                HESTEL_MODE_READ));
  EXPECT_EQ(versioned, info.recordCount);
  char code[32] = {}, ltag[32] = {};
  ASSERT_EQ(HESTEL_OK, ReadDbf(&info, 1));
  GetFieldStr(&info, "GPDM", code);
  GetFieldStr(&info, "LTAG", ltag);
  CloseBase(&info);
  EXPECT_EQ(6u, std::strlen(code));
  EXPECT_GT(std::atof(ltag), 0.0) << code;
  EXPECT_FALSE(ReadAll(h->User("hq_cache/base.map")).empty());
}

// ---- The operations on their own.

TEST(SyncNames, PlainNamesAndProgramFiles) {
  struct {
    const char* name;
    BOOL plain;
  } names[] = {{"block_gn.dat", TRUE}, {"行情.txt", TRUE}, {"", FALSE},     {".", FALSE},
               {"..", FALSE},          {"a/b", FALSE},     {"a\\b", FALSE}, {"/etc", FALSE},
               {"C:x.dat", FALSE},     {"a\tb", FALSE},    {"..x", TRUE}};
  for (const auto& c : names) EXPECT_EQ(c.plain, IsPlainFileName(c.name)) << c.name;
  EXPECT_FALSE(IsPlainFileName(nullptr));

  std::string pe(0x80, '\0');
  pe[0] = 'M';
  pe[1] = 'Z';
  pe[0x3C] = 0x40;
  pe.replace(0x40, 4, std::string("PE\0\0", 4));
  std::string mzText = "MZ is just text here, not a program image at all, no header follows it..";
  struct {
    const char* name;
    std::string head;
    BOOL program;
  } files[] = {{"sorvane.exe", "", TRUE},
               {"QELUPEX.EXE", "", TRUE},
               {"x.DLL", "", TRUE},
               {"libq.so.1", "", TRUE},
               {"run.bat", "", TRUE},
               {"logo.jpg", ElfBytes(), TRUE},
               {"welcome.bmp", pe, TRUE},
               {"welcome.bmp", mzText, FALSE},
               {"pages.js", "function f(){}", FALSE},
               {"areas.dat", "", FALSE}};
  for (const auto& c : files)
    EXPECT_EQ(c.program, IsProgramFile(c.name, (const BYTE*)c.head.data(), c.head.size()))
        << c.name;
}

TEST(SyncNames, TableTakesOnlyPlainConfiguredNames) {
  std::string root = MakeTestRoot("synctab");
  ASSERT_FALSE(root.empty());
  {
    SyncHarness h(root);
    WriteAll(h.Prog("Connect.cfg"),
             "[Other]\r\nOtherFileName=..\\evil.zip\r\nCacheFileName=flash.zip\r\n"
             "CacheFileName2=x/../y.zip\r\n");
    WriteBaseDbf(QelSystemPath(root + "/base.dbf"), {});
    CDataSync s;
    s.BuildSyncFileTable();
    EXPECT_STREQ("", s.Entry(0).szRemote);
    EXPECT_EQ(0, s.StartFileSync(0));
    EXPECT_STREQ("xml/flash.zip", s.Entry(10).szRemote);
    EXPECT_EQ(std::string(g_UserDir) + "flash.zip", s.Entry(10).szLocal);
    EXPECT_STREQ("", s.Entry(11).szRemote);
    EXPECT_STREQ("xml/morl_qs.xml", s.Entry(9).szRemote);
    EXPECT_STREQ("", s.Entry(6).szRemote);
    EXPECT_TRUE(fs::exists(h.User("hq_cache/base.dbf")));  // copied from the program folder
    EXPECT_EQ(std::string(g_ProgramDir) + "figs\\pytp\\pytp.zip", CacheFileLocalPath("pytp.zip"));
    EXPECT_EQ(std::string(g_UserDir) + "hq_cache\\other.zip", CacheFileLocalPath("other.zip"));
    EXPECT_EQ("", CacheFileLocalPath("../other.zip"));
  }
  fs::remove_all(root);
}

class SyncFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = MakeTestRoot("syncf", {"K0002/hq_cache"});
    ASSERT_FALSE(m_root.empty());
    SetTestFolders(m_root);
  }
  void TearDown() override { fs::remove_all(m_root); }
  std::string Cache(const char* name) const { return m_root + "/K0002/hq_cache/" + name; }
  static StockInfo Stock(const char* code, int market, short fin, short gbbq) {
    StockInfo s = {};
    std::snprintf(s.Code, sizeof s.Code, "%s", code);
    s.nMarket = (BYTE)market;
    s.nFinanceVer = fin;
    s.nGbbqVer = gbbq;
    return s;
  }
  std::string m_root;
};

TEST_F(SyncFiles, TnfHeaderDecidesWhetherTheTableIsCurrent) {
  CDataSync s;
  s.SetHost("10.0.0.5", 7709);
  s.SetLoginStamps(20260105, 93512, 20260105, 93000);
  EXPECT_EQ(1, s.IsTnfCurrent(0));  // missing
  s.Stocks(0).assign(3, Stock("000001", 0, 1, 1));
  WriteAll(Cache("sz.tfz"), std::string(50 * kTfzEntryBytes, '\x01'));  // a longer old table
  WriteAll(Cache("sz.tcu"), "rows");
  WriteAll(Cache("sh.th2"), "rows");
  ASSERT_EQ(1, s.WriteTnf(0));
  EXPECT_EQ(std::string(3 * kTfzEntryBytes, '\0'), ReadAll(Cache("sz.tfz")));
  EXPECT_FALSE(fs::exists(Cache("sz.tcu")));
  EXPECT_TRUE(fs::exists(Cache("sh.th2")));  // another market's cache
  EXPECT_EQ(kTnfHeadBytes + 3 * sizeof(StockInfo), ReadAll(Cache("szm.tnf")).size());

  struct {
    const char* host;
    int port;
    LONG date, time;
    int stale;
  } cases[] = {
      {"10.0.0.5", 7709, 20260105, 93512, 0},  {"10.0.0.5", 7709, 20260105, 93599, 0},
      {"10.0.0.5", 7709, 20260105, 93612, 1},  {"10.0.0.5", 7709, 20260106, 93512, 1},
      {"10.0.0.50", 7709, 20260105, 93512, 1}, {"10.0.0.5", 7711, 20260105, 93512, 1},
      {"10.0.0.", 7709, 20260105, 93512, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.stale, IsTnfCurrent(0, c.host, c.port, c.date, c.time)) << c.host << " " << c.time;
  WriteAll(Cache("shm.tnf"), std::string(49, 'x'));  // shorter than its header
  EXPECT_EQ(1, IsTnfCurrent(1, "10.0.0.5", 7709, 20260105, 93000));
  EXPECT_EQ(1, InvalidateTnf(0));
  EXPECT_EQ(1, s.IsTnfCurrent(0));
  fs::remove(Cache("shm.tnf"));
  EXPECT_EQ(0, InvalidateTnf(1));
}

TEST_F(SyncFiles, VersionMapsMarkWhatIsCurrent) {
  StockInfo sz[3] = {Stock("000001", 0, 5, 2), Stock("000002", 0, 7, 3), Stock("600000", 0, 4, 4)};
  StockInfo sh[2] = {Stock("600000", 1, 9, 9), Stock("600004", 1, 1, 1)};
  WriteAll(Cache("base.map"), "000001 5\r\n000002 6\r\n600004 1     \r\n600000\r\n");
  WriteAll(Cache("gbbq.map"), "000001 2\r\n600000 4\r\n");
  MarkCurrentVersions(sz, 3, sh, 2);
  EXPECT_EQ(-5, sz[0].nFinanceVer);  // equal: current
  EXPECT_EQ(7, sz[1].nFinanceVer);   // another version: still to fetch
  EXPECT_EQ(4, sz[2].nFinanceVer);   // "600000" alone (6 characters) is skipped
  EXPECT_EQ(-1, sh[1].nFinanceVer);  // found among Shanghai
  EXPECT_EQ(-2, sz[0].nGbbqVer);
  EXPECT_EQ(-4, sz[2].nGbbqVer);  // Shenzhen searched first
  EXPECT_EQ(9, sh[0].nGbbqVer);

  sz[1].nFinanceVer = 0;  // no version: no line
  ASSERT_EQ(1, WriteVersionMap(1, sz, 3, sh, 2));
  EXPECT_EQ("0000015     \r\n6000004     \r\n6000009     \r\n6000041     \r\n",
            ReadAll(Cache("base.map")));
  EXPECT_EQ(-5, sz[0].nFinanceVer);  // the arrays are not changed by writing
}

TEST_F(SyncFiles, BaseDbfRewrittenOnlyWhole) {
  std::string dbf = std::string(g_UserDir) + "hq_cache\\base.dbf";
  StockInfo sz[2] = {Stock("000001", 0, 3, 0), Stock("000002", 0, 2, 0)};
  StockInfo sh[1] = {Stock("600000", 1, -1, 0)};
  sz[0].fLTAG = 1234.5f;
  sz[0].lFinanceDate = 20251231;
  sz[0].fFinance[28] = 2.25f;
  sz[0].fReportMonths = 12;
  EXPECT_EQ(0, UpdateBaseDbf(sz, 2, sh, 1));  // no table
  EXPECT_EQ(3, sz[0].nFinanceVer);

  WriteBaseDbf(dbf, {"999999", "000001"});
  ASSERT_EQ(1, UpdateBaseDbf(sz, 2, sh, 1));
  EXPECT_EQ(-3, sz[0].nFinanceVer);
  EXPECT_EQ(-2, sz[1].nFinanceVer);
  EXPECT_EQ(-1, sh[0].nFinanceVer);
  DbfInfo info{};
  ASSERT_EQ(HESTEL_OK, OpenBase(&info, dbf.c_str(), HESTEL_MODE_READ));
  EXPECT_EQ(3, info.recordCount);  // 000002 appended, 600000 already current
  char text[64];
  ReadDbf(&info, 1);
  GetFieldStr(&info, "LTAG", text);
  EXPECT_EQ(0, std::strncmp(text, "old", 3));
  ReadDbf(&info, 2);
  struct {
    const char* field;
    const char* value;
  } fields[] = {{"GPDM", "000001"},   {"SC", "0"},    {"LTAG", "1234.500000"},
                {"GXRQ", "20251231"}, {"ZBNB", "12"}, {"TZMGJZ", "2.250000"}};
  for (const auto& f : fields) {
    GetFieldStr(&info, f.field, text);
    std::string v = text;
    v.erase(v.find_last_not_of(' ') + 1);
    EXPECT_EQ(f.value, v) << f.field;
  }
  ReadDbf(&info, 3);
  GetFieldStr(&info, "GPDM", text);
  EXPECT_STREQ("000002", text);
  CloseBase(&info);
  EXPECT_TRUE(Leftovers(m_root + "/K0002").empty());

  // A header that counts more records than the file holds: refused, nothing written.
  std::string os = m_root + "/K0002/hq_cache/base.dbf";
  std::string bytes = ReadAll(os);
  int32_t many = 1000;
  bytes.replace(4, 4, reinterpret_cast<const char*>(&many), 4);
  WriteAll(os, bytes);
  StockInfo fresh[1] = {Stock("000003", 0, 4, 0)};
  EXPECT_EQ(0, UpdateBaseDbf(fresh, 1, nullptr, 0));
  EXPECT_EQ(4, fresh[0].nFinanceVer);
  EXPECT_EQ(bytes, ReadAll(os));
  EXPECT_TRUE(Leftovers(m_root + "/K0002").empty());
}

// 000001 is a Shenzhen share and the Shanghai index: each record keeps its own market's figures.
TEST_F(SyncFiles, BaseDbfMatchesMarketAndCode) {
  std::string dbf = std::string(g_UserDir) + "hq_cache\\base.dbf";
  auto ltag = [&](int rec) {
    DbfInfo info{};
    EXPECT_EQ(HESTEL_OK, OpenBase(&info, dbf.c_str(), HESTEL_MODE_READ));
    char code[64] = {}, sc[64] = {}, text[64] = {};
    ReadDbf(&info, rec);
    GetFieldStr(&info, "GPDM", code);
    GetFieldStr(&info, "SC", sc);
    GetFieldStr(&info, "LTAG", text);
    const int n = info.recordCount;
    CloseBase(&info);
    std::string v = std::string(code) + "/" + sc + "/" + text + "/" + std::to_string(n);
    v.erase(std::remove(v.begin(), v.end(), ' '), v.end());
    return v;
  };
  struct {
    short szVer, shVer;
    const char *rec1, *rec2;
  } cases[] = {
      {-3, 4, "000001/0/old/2", "000001/1/22.000000/2"},  // only the index has news
      {3, -4, "000001/0/11.000000/2", "000001/1/old/2"},  // only the share
      {3, 4, "000001/0/11.000000/2", "000001/1/22.000000/2"},
  };
  for (const auto& c : cases) {
    WriteBaseDbf(dbf, {"000001", "000001"}, {"0", "1"});
    StockInfo sz[1] = {Stock("000001", 0, c.szVer, 0)};
    StockInfo sh[1] = {Stock("000001", 1, c.shVer, 0)};
    sz[0].fLTAG = 11;
    sh[0].fLTAG = 22;
    ASSERT_EQ(1, UpdateBaseDbf(sz, 1, sh, 1));
    EXPECT_EQ(c.rec1, ltag(1)) << c.szVer << " " << c.shVer;
    EXPECT_EQ(c.rec2, ltag(2)) << c.szVer << " " << c.shVer;
    EXPECT_EQ(-std::abs(c.szVer), sz[0].nFinanceVer);
    EXPECT_EQ(-std::abs(c.shVer), sh[0].nFinanceVer);
  }
  // A record without a market is Shenzhen's when Shenzhen has the code: the index is appended.
  WriteBaseDbf(dbf, {"000001"});
  StockInfo sz[1] = {Stock("000001", 0, -3, 0)};
  StockInfo sh[1] = {Stock("000001", 1, 4, 0)};
  sh[0].fLTAG = 22;
  ASSERT_EQ(1, UpdateBaseDbf(sz, 1, sh, 1));
  EXPECT_EQ("000001//old/2", ltag(1));
  EXPECT_EQ("000001/1/22.000000/2", ltag(2));
}

TEST(SyncHosts, PickHostForArea) {
  HostList l;
  l.nCount = 3;
  const char* areas[3] = {"2", "11,4", ""};
  for (int i = 0; i < 3; ++i)
    std::snprintf(l.Hosts[i].Areas, sizeof l.Hosts[i].Areas, "%s", areas[i]);
  struct {
    int preferred, area, pick;
  } cases[] = {{1, 4, 2}, {0, 4, 2}, {0, 2, 1}, {1, 1, 3}, {2, 11, 3}, {-1, 11, 2}, {5, 2, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(&l.Hosts[c.pick - 1], PickHostForArea(l, c.preferred, 20, c.area))
        << c.preferred << "/" << c.area;
  l.Hosts[2].Areas[0] = '7';
  EXPECT_EQ(nullptr, PickHostForArea(l, 0, 20, 1));
}

}  // namespace
