// The frame's connection commands: the re-login and the disconnect by connection state, the
// information host's reset mark, the speed test's stored choice and the pending update record's
// checks before the updater may start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "comm/autoupflag.h"
#include "comm/hostconnect.h"
#include "comm/hostlist.h"
#include "keyguyfixture.h"
#include "platform/sys/profile.h"

using QelCtlTest::Kind;
using QelCtlTest::Scope;

namespace {

std::string Record(BYTE level, const char* package, BYTE address) {
  NeedAutoUpRecord rec{};
  rec.level = level;
  rec.newVersion = 7.5f;
  std::strncpy(rec.package, package, sizeof rec.package);
  rec.hostPackage = address;
  return std::string(reinterpret_cast<const char*>(&rec), sizeof rec);
}

TEST(FrameUpdater, OnlyTheConfiguredPackageOverHttps) {
  std::string unterminated = Record(1, "", 0);
  std::memset(&unterminated[5], 'a', kNeedAutoUpPackage);
  const struct {
    std::string bytes;
    int state;
    const char* package;
  } cases[] = {
      {"", kUpdateNoRecord, ""},
      {Record(1, "qelw3_tcpip", 0).substr(0, 100), kUpdateRefused, ""},   // short
      {Record(0, "qelw3_tcpip", 0), kUpdateNotDue, ""},
      {unterminated, kUpdateRefused, ""},
      {Record(1, "qelw3_tcpip", 0), kUpdateDue, "update/qelw3_tcpip.zip"},
      {Record(2, "qelw3_tcpip.zip", 0), kUpdateDue, "update/qelw3_tcpip.zip"},
      {Record(1, "..\\..\\qelw3_tcpip.zip", 0), kUpdateRefused, ""},       // a path
      {Record(1, "C:/tmp/qelw3_tcpip", 0), kUpdateRefused, ""},
      {Record(1, "other", 0), kUpdateRefused, ""},                         // not the configured one
      {Record(1, "https://up.example/p/qelw3_tcpip.zip", 1), kUpdateDue, "update/qelw3_tcpip.zip"},
      {Record(1, "http://up.example/p/qelw3_tcpip.zip", 1), kUpdateRefused, ""},   // plain http
      {Record(1, "https://up.example/p/evil.zip", 1), kUpdateRefused, ""},
  };
  int i = 0;
  for (const auto& c : cases) {
    std::string package;
    int level = 0;
    EXPECT_EQ(c.state, CheckPendingUpdate(c.bytes, "qelw3_tcpip", &package, &level)) << i;
    EXPECT_EQ(c.package, package) << i;
    ++i;
  }
}

class FrameConn : public KeyGuyWindow {
 protected:
  void SetUp() override {
    KeyGuyWindow::SetUp();
    std::strcpy(m_savedCfg, g_ConnectCfg);
    std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%sConnect.cfg", g_ProgramDir);
  }
  void TearDown() override {
    std::strcpy(g_ConnectCfg, m_savedCfg);
    g_bHostOnline[kQuoteHost] = FALSE;
    g_HostLists[kListHq] = HostList();
    KeyGuyWindow::TearDown();
  }
  char m_savedCfg[MAX_PATH] = {};
};

TEST_F(FrameConn, ReloginOnlyWhenNotConnectedAndTheResetMark) {
  Scope scope;
  g_bHostOnline[kQuoteHost] = TRUE;
  frame->SendMessage(WM_COMMAND, kCmdConnectQuote, 0);
  EXPECT_EQ(0, scope.Count(Kind::Dialog)) << "no login window while connected";
  EXPECT_EQ(0, frame->ReloginCount());

  // The disconnect clears the connected flag; a second one does nothing.
  frame->SendMessage(WM_COMMAND, kCmdDisconnectQuote, 0);
  EXPECT_FALSE(g_bHostOnline[kQuoteHost]);
  frame->SendMessage(WM_COMMAND, kCmdDropQuote, 0);
  EXPECT_FALSE(g_bHostOnline[kQuoteHost]);

  // 33306 without the information host leaves the mark; with it the mark is 100.
  frame->SendMessage(WM_COMMAND, kCmdDisconnectInfo, 0);
  EXPECT_EQ(0, frame->InfoResetMark());
  WritePrivateProfileString("INFOHOST", "Info", "1", g_ConnectCfg);
  frame->SendMessage(WM_COMMAND, kCmdDisconnectInfo, 0);
  EXPECT_EQ(100, frame->InfoResetMark());
}

TEST_F(FrameConn, SpeedTestChoiceBeyondItsListIsIgnored) {
  g_HostLists[kListHq].nCount = 2;
  const HostListDef& def = GetHostListDef(kListHq);
  WritePrivateProfileString(def.currentSection, def.currentKey, "0", g_ConnectCfg);
  EXPECT_EQ(0, frame->StoreSpeedTestChoice(FALSE, 2));
  EXPECT_EQ(0, frame->StoreSpeedTestChoice(FALSE, -1));
  EXPECT_EQ(0, static_cast<int>(GetPrivateProfileInt(def.currentSection, def.currentKey, 9, g_ConnectCfg)));
  EXPECT_EQ(1, frame->StoreSpeedTestChoice(FALSE, 1));
  EXPECT_EQ(1, static_cast<int>(GetPrivateProfileInt(def.currentSection, def.currentKey, 9, g_ConnectCfg)));
  EXPECT_EQ(1, g_HostLists[kListHq].nCurrent);
}

}  // namespace
