// The comment fetch against the demo's comment host (quotehost's seeded store on a port of its
// own, with the test's clock), and the UI thread's publish that stores the host the worker moved
// to in Connect.cfg.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/appdirs.h"
#include "comm/hostlist.h"
#include "panels/bulletfetch.h"
#include "platform/sys/profile.h"
#include "platform/wnd/winapi.h"
#include "quotehost/bullethost.h"
#include "tests/common/testfolders.h"

namespace {

LONG IdAt(const BulletCommentList& l, int i) {
  LONG id;
  std::memcpy(&id, l.comments.data() + (size_t)i * kBulletCommentSize, 4);
  return id;
}

HostList OneHost(int port) {
  HostList l;
  HostInfo& h = l.Hosts[l.nCount++];
  std::snprintf(h.Address, sizeof h.Address, "127.0.0.1");
  h.nPort = static_cast<WORD>(port);
  l.nCurrent = 0;
  return l;
}

}  // namespace

// The host's store answers new comments only; the fetcher keeps what it holds between polls and
// the records carry the security's code and a text.
TEST(BulletHost, TheFetcherTakesTheDemoStoreAsItGrows) {
  long long clock = 1000;
  CBulletHost host(7, [&] { return clock; });
  std::string error;
  ASSERT_TRUE(host.Start("127.0.0.1", 0, &error)) << error;

  BulletCommentList list;
  CBulletFetcher::Hooks hooks;
  hooks.target = [] {
    BulletTarget t;
    t.index = 3;
    t.market = 1;
    std::snprintf(t.code, sizeof t.code, "600000");
    return t;
  };
  hooks.enabled = [] { return TRUE; };
  hooks.hostOnline = [] { return TRUE; };
  hooks.hostChosen = [](int) {};
  hooks.notify = [] {};
  CBulletFetcher f(OneHost(host.Port()), hooks);
  f.list = &list;
  f.broker = "QEL";

  const DWORD now = 500000;
  f.Turn(now);
  ASSERT_EQ(CBulletHost::kAtStart, list.count);
  EXPECT_EQ(3, list.security);
  EXPECT_EQ(1, IdAt(list, 0));
  EXPECT_EQ(CBulletHost::kAtStart, IdAt(list, CBulletHost::kAtStart - 1));
  const char* first = list.comments.data();
  EXPECT_STREQ("600000", first + 6);
  EXPECT_GT(std::strlen(first + 87), 0u);

  // Two intervals later: the two new ones only.
  clock += 2 * CBulletHost::kEverySeconds;
  f.Turn(now + 15000);
  ASSERT_EQ(2, list.count);
  EXPECT_EQ(CBulletHost::kAtStart + 1, IdAt(list, 0));
  EXPECT_EQ(CBulletHost::kAtStart + 2, IdAt(list, 1));
  EXPECT_EQ((CBulletHost::kAtStart + 2) * kBulletCommentSize, list.total);
  f.Stop();
  host.Stop();
}

// Anything but a well-formed 9571 closes the connection without an answer; the store gives at
// most 50 records of a long-held security.
TEST(BulletHost, MalformedRequestsAndTheFiftyCap) {
  long long clock = 0;
  CBulletHost host(7, [&] { return clock; });
  BYTE q[kBulletRequestSize];
  BuildBulletRequest(q, 1, "600000", 0, 0, "QEL");
  std::vector<BYTE> body;
  clock = 100 * CBulletHost::kEverySeconds;
  ASSERT_TRUE(host.Answer(q, sizeof q, &body));
  short count;
  std::memcpy(&count, body.data(), 2);
  EXPECT_EQ(50, count);
  EXPECT_EQ(6u + 50u * kBulletCommentSize, body.size());
  LONG firstId;
  std::memcpy(&firstId, body.data() + 6, 4);
  EXPECT_EQ(CBulletHost::kAtStart + 100 - 49, firstId);   // the newest 50

  BYTE bad[kBulletRequestSize];
  std::memcpy(bad, q, sizeof q);
  bad[10] = 0x24;   // another function
  EXPECT_FALSE(host.Answer(bad, sizeof bad, &body));
  std::memcpy(bad, q, sizeof q);
  bad[6] = 0;       // a body length that does not match
  EXPECT_FALSE(host.Answer(bad, sizeof bad, &body));
  std::memcpy(bad, q, sizeof q);
  std::memcpy(bad + 14, "../x", 4);   // no code
  EXPECT_FALSE(host.Answer(bad, sizeof bad, &body));
  EXPECT_FALSE(host.Answer(q, sizeof q - 1, &body));
}

// The host the worker moved to is stored by the UI thread's publish as CooDSPrimaryHost.
TEST(BulletHost, TheChosenHostIsWrittenOnTheUiThread) {
  const std::string root = MakeTestRoot("bullethost");
  ASSERT_FALSE(root.empty());
  SetTestFolders(root, kTestConnectCfg);
  HostList& coo = g_HostLists[kListCoo];
  const HostList saved = coo;
  coo = OneHost(1);
  coo.Hosts[coo.nCount++] = coo.Hosts[0];
  PublishBulletState(-1, TRUE, nullptr);   // nothing chosen: nothing written
  EXPECT_EQ(-1, (int)GetPrivateProfileInt("OTHERHOST", "CooDSPrimaryHost", -1, g_ConnectCfg));
  NoteBulletHostChosen(1);
  PublishBulletState(-1, TRUE, nullptr);
  EXPECT_EQ(1, (int)GetPrivateProfileInt("OTHERHOST", "CooDSPrimaryHost", -1, g_ConnectCfg));
  EXPECT_EQ(1, coo.nCurrent);
  coo = saved;
  std::filesystem::remove_all(root);
}
