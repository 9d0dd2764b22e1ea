// The frame's connection commands: the re-login and the disconnect by connection state, the
// information host's reset mark, the speed test's stored choice and the pending update record's
// checks before the updater may start, and timer 29's automatic update.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "comm/autoupflag.h"
#include "comm/configreaders.h"
#include "comm/hostconnect.h"
#include "comm/hostlist.h"
#include "comm/loginconfig.h"
#include "datastore/marketclock.h"
#include "frame/frametimers.h"
#include "units/viewmanager.h"
#include "keyguyfixture.h"
#include "platform/sys/codepage.h"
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

const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

SYSTEMTIME At(WORD dayOfWeek, WORD hour, WORD minute) {
  SYSTEMTIME t{};
  t.wYear = 2026;
  t.wMonth = 12;
  t.wDay = 26 + dayOfWeek - 6;   // Saturday the 26th
  t.wDayOfWeek = dayOfWeek;
  t.wHour = hour;
  t.wMinute = minute;
  return t;
}

TEST(FrameUpdater, AutomaticUpdateAtWeekendsAndInsideItsWindows) {
  const struct {
    int level;
    BOOL started;
    int rnd;
    SYSTEMTIME t;
    const char* windows;
    BOOL due;
  } cases[] = {
      {1, FALSE, 11, At(6, 10, 0), "", TRUE},             // Saturday
      {2, FALSE, 1, At(0, 23, 59), "", TRUE},             // Sunday
      {0, FALSE, 1, At(6, 10, 0), "", FALSE},             // no update asked
      {1, TRUE, 1, At(6, 10, 0), "", FALSE},              // already started
      {1, FALSE, 12, At(6, 10, 0), "", FALSE},            // the random number misses
      {1, FALSE, 1, At(3, 10, 0), "", FALSE},             // a weekday without windows
      {1, FALSE, 1, At(3, 10, 0), "0-480,600-610", TRUE}, // inside the second, its first minute
      {1, FALSE, 1, At(3, 10, 10), "0-480, 600-610", TRUE},
      {1, FALSE, 1, At(3, 10, 11), "0-480,600-610", FALSE},
      {1, FALSE, 1, At(3, 8, 0), "0-480", TRUE},
      {1, FALSE, 1, At(3, 10, 0), "x,600-610", FALSE},    // a bad window ends the list
  };
  int i = 0;
  for (const auto& c : cases) EXPECT_EQ(c.due, AutoUpdateDue(c.level, c.started, c.rnd, c.t, c.windows)) << i++;
}

class FrameConn : public KeyGuyWindow {
 protected:
  void SetUp() override {
    KeyGuyWindow::SetUp();
    std::strcpy(m_savedCfg, g_ConnectCfg);
    std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%sConnect.cfg", g_ProgramDir);
  }
  void TearDown() override {
    SetLocalTimeSource(nullptr);
    g_bAutoUpStarted = 0;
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

// The commands and WM_CLOSE posted to the frame since the last call (taken off its queue).
std::vector<std::pair<UINT, WPARAM>> TakePosted(CWnd* frame) {
  std::vector<std::pair<UINT, WPARAM>> out;
  MSG m;
  while (PeekMessage(&m, frame->GetSafeHwnd(), 0, 0, PM_REMOVE))
    if (m.message == WM_COMMAND || m.message == WM_CLOSE) out.emplace_back(m.message, m.wParam);
  return out;
}

TEST_F(FrameConn, AReconnectBurstDropsWhileHiddenOrClosingElseRestarts) {
  const std::pair<UINT, WPARAM> drop{WM_COMMAND, kCmdDropQuote}, close{WM_CLOSE, 0};
  TakePosted(frame);
  Scope scope;
  g_ViewManager.m_bClosing = TRUE;
  frame->OnReconnectBurst();
  g_ViewManager.m_bClosing = FALSE;
  EXPECT_EQ(std::vector{drop}, TakePosted(frame));
  EXPECT_EQ(0, scope.Count(Kind::MessageBox));
  EXPECT_EQ(0, g_bReLogin);

  frame->OnReconnectBurst();
  EXPECT_EQ(std::vector{close}, TakePosted(frame));
  ASSERT_EQ(1, scope.Count(Kind::MessageBox));
  EXPECT_EQ(QelToUtf8(QelGbToDisplay("检测到网络连接不稳定,系统环境可能发生了变化.\r\n\r\n点确定按钮后系统将会退出并重新进入!"), 950),
            scope.Last(Kind::MessageBox)->text);
  EXPECT_EQ(1, g_bReLogin);
  EXPECT_EQ(1, g_bForceClose);
  g_bReLogin = g_bForceClose = 0;
}

// Every sixth rights tick takes the heartbeat mark: the built-in level-2 user without heartbeat
// activity drops the quote connection; another user keeps it.
TEST_F(FrameConn, AnIdleHeartbeatDropsTheLevel2UsersConnection) {
  for (int l2 : {0, 1}) {
    g_bL2LoginMode = l2;
    g_bHostOnline[kQuoteHost] = TRUE;
    for (int i = 0; i < 6; ++i) frame->SendMessage(WM_TIMER, kTimerRights, 0);
    EXPECT_EQ(l2 ? FALSE : TRUE, g_bHostOnline[kQuoteHost]) << l2;
  }
  g_bL2LoginMode = 0;
}

TEST_F(FrameConn, TheWideFrameStartsWiderAndLowerWhenTradingOnly) {
  const struct {
    int wide, loginMode, cx, cy;
  } cases[] = {{0, 0, 795, 526}, {0, 2, 795, 526}, {1, 0, 1024, 630}, {1, 1, 1024, 630}, {1, 2, 1024, 365}};
  const int savedMode = g_nLoginMode;
  for (const auto& c : cases) {
    g_bWideFrame = c.wide;
    g_nLoginMode = c.loginMode;
    CREATESTRUCT cs{};
    ASSERT_TRUE(frame->PreCreateWindow(cs));
    EXPECT_EQ(c.cx, cs.cx) << c.wide << c.loginMode;
    EXPECT_EQ(c.cy, cs.cy) << c.wide << c.loginMode;
  }
  g_bWideFrame = 0;
  g_nLoginMode = savedMode;
}

// usercomm.ini [Other] UseDS or a market-use flag wants the extended host without HasDS.
TEST_F(FrameConn, UseDsAndTheMarketUseFlagsWantTheExtendedHost) {
  const int savedHasDs = g_HasDS;
  g_HasDS = 0;
  char usercomm[MAX_PATH * 2];
  GetUserCommIni(usercomm, sizeof usercomm);
  ReadLoginConfig();
  frame->DecideDsConnect();
  EXPECT_FALSE(frame->WantsDsHost());
  WritePrivateProfileString("Other", "UseDS", "1", usercomm);
  ReadLoginConfig();
  frame->DecideDsConnect();
  EXPECT_TRUE(frame->WantsDsHost());
  WritePrivateProfileString("Other", "UseDS", "0", usercomm);
  ReadLoginConfig();
  for (int i = 0; i < 3; ++i) {
    g_LoginCfg.bMarketUse[i] = 2;   // only 1 counts
    frame->DecideDsConnect();
    EXPECT_FALSE(frame->WantsDsHost()) << i;
    g_LoginCfg.bMarketUse[i] = 1;
    frame->DecideDsConnect();
    EXPECT_TRUE(frame->WantsDsHost()) << i;
    g_LoginCfg.bMarketUse[i] = 0;
  }
  g_LoginCfg = LoginConfig();
  g_HasDS = savedHasDs;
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

SYSTEMTIME g_now{};
void Now(SYSTEMTIME* out) { *out = g_now; }

// Timer 29 ticks until the update question comes (one tick in ten on average): TRUE when it came.
bool UpdateAskedWithin(CMainFrame* frame, Scope& scope, int ticks) {
  const int before = scope.Count(Kind::MessageBox);
  for (int i = 0; i < ticks; ++i) {
    frame->SendMessage(WM_TIMER, kTimerUpdateCheck, 0);
    if (scope.Count(Kind::MessageBox) > before) return true;
  }
  return false;
}

TEST_F(FrameConn, TimerAsksForThePendingUpdateAtTheWeekendOnly) {
  NeedAutoUpRecord rec{};
  rec.level = 1;
  rec.newVersion = 7.5f;
  std::strcpy(rec.package, "qelw3_tcpip");
  ASSERT_TRUE(WriteNeedAutoUpFlag(rec));
  SetLocalTimeSource(Now);
  Scope scope;
  g_now = At(3, 10, 0);   // a Wednesday, no windows
  EXPECT_FALSE(UpdateAskedWithin(frame, scope, 300));
  WritePrivateProfileString("Other", "AutoUpTimes", "590-620", g_ConnectCfg);
  ASSERT_TRUE(UpdateAskedWithin(frame, scope, 300));
  EXPECT_NE(scope.Last(Kind::MessageBox)->text.find(U8(u8"升級")), std::string::npos);
  WritePrivateProfileString("Other", "AutoUpTimes", nullptr, g_ConnectCfg);
  g_now = At(6, 10, 0);
  EXPECT_TRUE(UpdateAskedWithin(frame, scope, 300));
  // Once the updater has started, no more questions.
  g_bAutoUpStarted = 1;
  EXPECT_FALSE(UpdateAskedWithin(frame, scope, 300));
}

}  // namespace
