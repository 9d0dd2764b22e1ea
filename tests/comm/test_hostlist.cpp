// Host lists (reading with their checks, the protected broker file, the merging writer, the
// current entry, the area test, the login's host walk), the login settings and the refresh queue.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/appdirs.h"
#include "app/editions.h"
#include "comm/hostconnect.h"
#include "comm/hostlist.h"
#include "comm/loginconfig.h"
#include "comm/refreshqueue.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

class HostListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = MakeTestRoot("hosts", {"K0002"});
    ASSERT_FALSE(m_root.empty());
    SetTestFolders(m_root, kTestConnectCfg);
    for (HostList& l : g_HostLists) l = HostList();
  }
  void TearDown() override {
    QelFlushProfileCache();
    fs::remove_all(m_root);
  }
  void Write(const char* name, const std::string& text) {
    std::ofstream(m_root + "/" + name, std::ios::binary) << text;
    QelFlushProfileCache();
  }
  std::string Path(const char* name) const { return QelSystemPath(m_root + "/" + name); }
  static std::string Hosts(const char* section, int n, int firstPort) {
    std::string s = std::string("[") + section + "]\r\nHostNum=" + std::to_string(n) + "\r\n";
    for (int i = 1; i <= n; ++i) {
      char b[200];
      std::snprintf(b, sizeof b,
                    "HostName%02d=主站%d\r\nIPAddress%02d=10.0.0.%d\r\nPort%02d=%d\r\nAreas%02d=%d,%d\r\n",
                    i, i, i, i, i, firstPort + i, i, i, i + 10);
      s += b;
    }
    return s;
  }
  std::string m_root;
};

TEST_F(HostListTest, ListsAreReadWithTheirChecks) {
  Write("Connect.cfg",
        Hosts("HQHOST", 3, 7700) + "PrimaryHost=2\r\n" +
            "[DSHOST]\r\nHostNum=200\r\nHostName01=a\r\nIPAddress01=1.2.3.4\r\nPort01=99999\r\n"
            "HostName02=bad\r\nIPAddress02=5.6.7.8 ;x\r\nIPAddress03=9.9.9.9\r\nAreas03=1,x\r\n"
            "[OTHERHOST]\r\nCooDSPrimaryHost=7\r\n");
  ReadHostListFiles();
  const HostList& hq = g_HostLists[kListHq];
  ASSERT_EQ(3, hq.nCount);
  EXPECT_EQ(2, hq.nCurrent);
  EXPECT_STREQ("10.0.0.3", hq.Hosts[2].Address);
  EXPECT_EQ(7703, hq.Hosts[2].nPort);
  EXPECT_STREQ("3,13", hq.Hosts[2].Areas);
  const HostList& ds = g_HostLists[kListDs];
  ASSERT_EQ(1, ds.nCount);                     // a blank in the address or a bad area list skips
  EXPECT_EQ(kDefaultHostPort, ds.Hosts[0].nPort);   // a port out of range becomes 7709
  EXPECT_EQ(0, g_HostLists[kListCoo].nCurrent);
}

TEST_F(HostListTest, BrokerProtectedFileReplacesTheListsItHolds) {
  Write("Connect.cfg", Hosts("HQHOST", 2, 7700) + Hosts("VIPHOST", 1, 8800));
  std::string broker = Hosts("HQHOST", 4, 9900);
  char pass[64];
  GetProtectedIniPassPhrase(pass, sizeof pass);
  ASSERT_TRUE(WriteQelIniFile(Path("qscomte.dat").c_str(), pass, broker.data(), broker.size()));
  ReadHostListFiles();
  EXPECT_EQ(4, g_HostLists[kListHq].nCount);
  EXPECT_EQ(9901, g_HostLists[kListHq].Hosts[0].nPort);
  EXPECT_EQ(1, g_HostLists[kListVip].nCount);    // not in the broker file: Connect.cfg's
  // A file under another pass phrase is not read.
  ASSERT_TRUE(WriteQelIniFile(Path("qscomte.dat").c_str(), "other", broker.data(), broker.size()));
  ReadHostListFiles();
  EXPECT_EQ(2, g_HostLists[kListHq].nCount);
}

TEST_F(HostListTest, HostListFileIsMergedIntoConnectCfg) {
  Write("Connect.cfg", Hosts("HQHOST", 3, 7700) + "PrimaryHost=1\r\n" + Hosts("DSHOST", 2, 7000) +
                           "[Other]\r\nHasDS=1\r\n");
  // The new list holds the current host (10.0.0.2:7702) at another place, and a line that tries
  // to add a section through a value.
  Write("newhost.lst", std::string("[HQHOST]\r\nHostNum=2\r\nHostName01=新\r\nIPAddress01=10.0.0.9\r\n"
                                   "Port01=7709\r\nHostName02=旧\r\nIPAddress02=10.0.0.2\r\nPort02=7702\r\n"
                                   "HostName03=x\r\nIPAddress03=[Other]\r\n"));
  EXPECT_EQ(1, MergeHostListFile(Path("newhost.lst").c_str(), g_ConnectCfg));
  ReadHostListFiles();
  const HostList& hq = g_HostLists[kListHq];
  ASSERT_EQ(2, hq.nCount);
  EXPECT_STREQ("10.0.0.9", hq.Hosts[0].Address);
  EXPECT_EQ(1, hq.nCurrent);                    // still 10.0.0.2:7702
  char buf[16];
  GetPrivateProfileString("HQHOST", "IPAddress03", "none", buf, sizeof buf, g_ConnectCfg);
  EXPECT_STREQ("none", buf);                    // the old third entry is gone
  EXPECT_EQ(2, g_HostLists[kListDs].nCount);    // lists the file does not hold stay
  EXPECT_EQ(1, (int)GetPrivateProfileInt("Other", "HasDS", 0, g_ConnectCfg));
}

TEST_F(HostListTest, CurrentEntryAndArea) {
  HostList l;
  char addr[64];
  int port = 0, entry = -1;
  EXPECT_FALSE(GetListHost(&l, addr, sizeof addr, &port, &entry, TRUE));
  l.nCount = 3;
  for (int i = 0; i < 3; ++i) {
    std::snprintf(l.Hosts[i].Address, sizeof l.Hosts[i].Address, "h%d", i);
    l.Hosts[i].nPort = (WORD)(100 + i);
  }
  l.nCurrent = 2;
  ASSERT_TRUE(GetListHost(&l, addr, sizeof addr, &port, &entry, TRUE));
  EXPECT_EQ(0, entry);                          // wrapped
  EXPECT_STREQ("h0", addr);
  ASSERT_TRUE(GetListHost(&l, addr, sizeof addr, &port, &entry, FALSE));
  EXPECT_EQ(100, port);

  struct Case {
    int count, area;
    const char* areas;
    BOOL serves;
  } cases[] = {
      {10, 0, "5", TRUE},   {10, 12, "5", TRUE},  {10, 3, "", TRUE},   {10, 3, "1,3", TRUE},
      {10, 3, "13", FALSE}, {10, 3, "4,5", FALSE}, {10, 5, "1,3", FALSE}, {10, 3, "1,2", FALSE},
      {10, 1, "11", FALSE}, {10, 1, "21,1", TRUE}, {10, 3, "3", TRUE},   {10, 3, "1, 3", TRUE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.serves, IsAreaInList(c.count, c.area, c.areas)) << c.area << " in " << c.areas;
}

TEST_F(HostListTest, LoginHostWalk) {
  HostList l;
  l.nCount = 4;
  std::snprintf(l.Hosts[2].Areas, sizeof l.Hosts[2].Areas, "7");   // host 2 serves area 7 only
  LoginHostWalk walk;
  // Two retries on the first host, then hosts 1 and 3 (2 does not serve area 5), then host 0 of
  // the first attempt again, then the walk ends at host 1, the first one switched to.
  std::vector<int> seen;
  for (int step; (step = NextLoginHost(&l, &walk, 2, 10, 5)) != kHostWalkEnd;)
    seen.push_back(step == kHostWalkRetry ? -1 : l.nCurrent);
  EXPECT_EQ((std::vector<int>{-1, -1, 1, -1, -1, 3, -1, -1, 0, -1, -1}), seen);
  // A list of one host never switches, but is retried.
  HostList one;
  one.nCount = 1;
  LoginHostWalk w1;
  EXPECT_EQ(kHostWalkRetry, NextLoginHost(&one, &w1, 1, 0, 0));
  EXPECT_EQ(kHostWalkEnd, NextLoginHost(&one, &w1, 1, 0, 0));
}

TEST_F(HostListTest, LoginSettings) {
  Write("Connect.cfg", "[Other]\r\nLogoTimeOut=0\r\nReConnectNum=2\r\n[UserHost]\r\nReVerifySpan=500\r\n");
  Write("K0002/usercomm.ini", "[Other]\r\nUseSpecNet=1\r\n[USER]\r\nUserName=alice\r\n");
  Write("K0002/syscomm.ini", "[Other]\r\nUseSpecNet=0\r\nNoUrgent=1\r\n");
  ReadLoginConfig();
  ReadCommSettings();
  EXPECT_EQ(8, g_LoginCfg.nLogoTimeOut);       // below 1: 8
  EXPECT_EQ(2, g_LoginCfg.nReConnectNum);
  EXPECT_EQ(100, g_LoginCfg.nReVerifySpan);
  EXPECT_EQ(1, g_LoginCfg.nWtUserVerifyStyle);
  EXPECT_STREQ("alice", g_LoginCfg.szUserName);
  EXPECT_EQ(1, UseSpecNet);                     // usercomm.ini over syscomm.ini
  EXPECT_EQ(1, g_bNoUrgent);
  EXPECT_EQ(6000, FileChunkSize());
  UseSpecNet = 0;
  EXPECT_EQ(30000, FileChunkSize());

  char user[64], pass[64];
  GetHqLoginUser(user, sizeof user, pass, sizeof pass, FALSE);
  EXPECT_STREQ("newjy", user);
  SetHqLoginAccount("bob", "pw");
  GetHqLoginUser(user, sizeof user, pass, sizeof pass, FALSE);
  EXPECT_STREQ("pw", pass);
  ClearHqLoginAccount();
  GetHqLoginUser(user, sizeof user, pass, sizeof pass, TRUE);
  EXPECT_STREQ("alice", user);
  EXPECT_STREQ("", pass);
}

TEST(RefreshQueue, CapacityReplacementAndLogin) {
  CRefreshQueue q(nullptr);
  int idx[3] = {0, 1, 2};
  HWND wnd = reinterpret_cast<HWND>(0x10);
  g_bHostOnline[kQuoteHost] = FALSE;
  EXPECT_FALSE(q.AddRequest(wnd, 5000, 1, 1, 0, idx, 3, 0, nullptr));
  g_bHostOnline[kQuoteHost] = TRUE;
  EXPECT_FALSE(q.AddRequest(wnd, 5000, 1, 1, 0, idx, 0, 0, nullptr));   // an empty list
  for (int kind = 0; kind < kMaxRefreshRequests; ++kind)
    EXPECT_TRUE(q.AddRequest(wnd, 5000 + kind, 1, kind, 0, idx, 3, 0, nullptr));
  // Kind 0 runs (its batch waits: nothing to send it with here).
  ASSERT_NE(nullptr, q.GetRunning());
  EXPECT_EQ(0, q.GetRunning()->nKind);
  EXPECT_FALSE(q.AddRequest(wnd, 6000, 1, 99, 0, idx, 3, 0, nullptr));   // 20 pending
  EXPECT_TRUE(q.AddRequest(wnd, 7000, 1, 5, 0, idx, 1, 0, nullptr));     // same kind replaces
  EXPECT_EQ(kMaxRefreshRequests, q.GetPendingCount());
  // The running request of kind 0 is not replaced, and 20 are still pending.
  EXPECT_FALSE(q.AddRequest(wnd, 8000, 1, 0, 0, idx, 2, 0, nullptr));
  EXPECT_EQ(0, q.GetBatchesSent());
  q.Clear();
  EXPECT_EQ(0, q.GetPendingCount());
  g_bHostOnline[kQuoteHost] = FALSE;
}

}  // namespace
