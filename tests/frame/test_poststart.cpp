// The post-login start-up and the close of the main frame: the decisions they take (the drawing
// tool bar's point, the local-data question, the morning gate, the day-data offer, the saved
// rectangle), the online steps that an offline run skips, and a close that is forced, offers the
// download, or saves a maximised frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/appflags.h"
#include "app/predicates.h"
#include "app/rightsrecord.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/brokerpages.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/commmsg.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "comm/startupfetch.h"
#include "comm/sync/postlogin.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/jelk/jelk.h"
#include "formula/alerts/warnrecords.h"
#include "frame/exitpromptdlg.h"
#include "frame/frameclose.h"
#include "frame/mainframe.h"
#include "frame/poststart.h"
#include "info/openers/urlopen.h"
#include "login/loginstate.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/profile.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"
#include "trade/modulehost.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

// ---- Decisions --------------------------------------------------------------------------------

TEST(PostStartDecisions, TheDrawingToolBarPointStaysOnlyInsideTheMainWindow) {
  const RECT main{100, 50, 1124, 818};
  struct Case {
    int x, y;
    bool moves;
  } cases[] = {
      {1114, 400, false},   // x = right - 10 stays
      {1115, 400, true},    // beyond it
      {101, 51, false},     // just inside the left and top edges
      {100, 400, true},     // on the left edge
      {500, 50, true},      // on the top edge
      {500, 808, false},    // y = bottom - 10
      {500, 809, true},
      {0, 0, true},         // never saved
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    EXPECT_EQ(c.moves, PlaceDrawToolPoint(main, &x, &y) != FALSE) << c.x << "," << c.y;
    if (c.moves) {
      EXPECT_EQ(1024, x);
      EXPECT_EQ(50 + 768 / 10, y);
    } else {
      EXPECT_EQ(c.x, x);
      EXPECT_EQ(c.y, y);
    }
  }
}

TEST(PostStartDecisions, TheLocalDataQuestionWaitsForTheEndOfTheTradingDay) {
  struct Case {
    long lastBar;
    BOOL notTradingDay;
    int minute;
    bool asked;
  } cases[] = {
      {20240104, FALSE, 15 * 60 + 44, false},   // yesterday's bar, today still trading
      {20240104, FALSE, 15 * 60 + 46, true},    // after 15:45
      {20240104, FALSE, 15 * 60 + 45, false},
      {20240103, FALSE, 10 * 60, true},         // older than the previous trading day
      {20240104, TRUE, 10 * 60, true},          // no trading today: the day is complete
      {20240105, FALSE, 16 * 60, false},        // today's bar is there
  };
  for (const Case& c : cases) {
    LocalDataCheck k;
    k.lastBar = c.lastBar;
    k.tradeDate = 20240105;
    k.prevTradeDate = 20240104;
    k.notTradingDay = c.notTradingDay;
    k.minute = c.minute;
    EXPECT_EQ(c.asked, LocalDataQuestionDue(k) != FALSE) << c.lastBar << " " << c.minute;
  }
}

TEST(PostStartDecisions, TheMorningGateOpensAfterItsRandomMinute) {
  struct Case {
    BOOL closed;
    int minute, coo, rnd;
    bool open;
  } cases[] = {
      {TRUE, 0, 0, 0, true},
      {FALSE, 564, 0, 0, false}, {FALSE, 565, 0, 0, true},    // 9:24 plus 0
      {FALSE, 567, 0, 3, false}, {FALSE, 568, 0, 3, true},    // plus 3 (rnd mod 4)
      {FALSE, 568, 0, 7, true},                               // 7 mod 4 = 3
      {FALSE, 555, 2, 0, false}, {FALSE, 556, 2, 0, true},    // with a cooperating host
      {FALSE, 599, 2, 44, false}, {FALSE, 600, 2, 44, true},
      {FALSE, 556, 2, 45, true},                              // 45 mod 45 = 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.open, MorningGateOpen(c.closed, c.minute, c.coo, c.rnd) != FALSE)
        << c.minute << " " << c.coo << " " << c.rnd;
}

TEST(CloseDecisions, TheDayDataOfferAndTheSavedRectangle) {
  EXPECT_FALSE(DayDataOfferDue(945, TRUE, 20240104, 20240105));
  EXPECT_TRUE(DayDataOfferDue(946, TRUE, 20240104, 20240105));
  EXPECT_FALSE(DayDataOfferDue(946, TRUE, 20240105, 20240105));   // the bar is there
  EXPECT_FALSE(DayDataOfferDue(585, FALSE, 20240104, 20240105));
  EXPECT_TRUE(DayDataOfferDue(586, FALSE, 20240104, 20240105));
  const RECT normal{10, 20, 810, 620};
  struct Case {
    BOOL maximised, minimised, embedded;
    bool zero;
  } cases[] = {{FALSE, FALSE, FALSE, false},
               {TRUE, FALSE, FALSE, true},
               {FALSE, TRUE, FALSE, true},
               {FALSE, FALSE, TRUE, true}};
  for (const Case& c : cases) {
    const RECT r = SavedFrameRect(c.maximised, c.minimised, c.embedded, normal);
    if (c.zero) {
      EXPECT_EQ(0, r.left | r.top | r.right | r.bottom);
    } else {
      EXPECT_EQ(10, r.left);
      EXPECT_EQ(620, r.bottom);
    }
  }
}

// ---- The frame ---------------------------------------------------------------------------------

// Messages the frame got, for those it sends itself.
class CLogFrame : public CMainFrame {
 public:
  std::vector<UINT>* log = nullptr;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (log && (m == UM_UPDATE_NOTICE_CHECK || m == kMsgUrgentPage || m == 7173 ||
                m == kMsgResumeStrategies))
      log->push_back(m);
    if (m == WM_COMMAND && w == kOptionBoard) {   // logged, not opened
      if (log) log->push_back(kOptionBoard);
      return 0;
    }
    return CMainFrame::WindowProc(m, w, l);
  }
  static constexpr UINT kOptionBoard = 9270;
};

// A view that the frame takes for the grid view (its class name), logging the commands posted to
// it and running none.
class CCommandGridView : public CView {
 public:
  std::vector<WPARAM> commands;
  CRuntimeClass* GetRuntimeClass() const override {
    static CRuntimeClass named{"CGridView", sizeof(CCommandGridView), 0xFFFF, nullptr, nullptr, nullptr};
    return &named;
  }
  void OnDraw(CDC*) override {}
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_COMMAND) {
      commands.push_back(w);
      return 0;
    }
    return CView::WindowProc(m, w, l);
  }
};

std::vector<std::string> g_notices;
int FakeNotify(HWND, const char*, const char* text, int, int, int, int, int, int) {
  g_notices.push_back(text ? text : "");
  return 1;
}

std::vector<int> g_downloads;
void FakeDownload(CWnd*, int mode) { g_downloads.push_back(mode); }

SYSTEMTIME g_now{};
void FixedNow(SYSTEMTIME* out) { *out = g_now; }

class FrameStartCloseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseTestResourceLibrary());
    root = MakeTestRoot("poststart", {"K0002", "K0002/blocknew"});
    ASSERT_FALSE(root.empty());
    SetTestFolders(root, kTestConnectCfg | kTestVipdoc);
    saved = UserSettings;
    g_notices.clear();
    g_downloads.clear();
    g_ModuleEntry.pTFrame_ShowNotify = &FakeNotify;
    g_now = SYSTEMTIME{};
    g_now.wYear = 2024;
    g_now.wMonth = 1;
    g_now.wDay = 5;
    g_now.wHour = 16;
    SetLocalTimeSource(&FixedNow);
  }
  void TearDown() override {
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    frame = nullptr;
    g_ModuleEntry.pTFrame_ShowNotify = nullptr;
    SetLocalTimeSource(nullptr);
    SetDayDataDownloadRunner(nullptr);
    g_bHostOnline[kQuoteHost] = FALSE;
    g_bOfflineLogin = 0;
    g_bClockSkew = 0;
    g_bSiteAuthorised = 1;
    g_InitRemoteCWSysOnceIn = 0;
    g_bForceClose = 0;
    g_bReLogin = 0;
    g_lCodeTableDate = 0;
    g_ViewManager.m_bClosing = FALSE;
    UserSettings = saved;
    QelTest::Pump();
    std::filesystem::remove_all(root);
  }
  // The frame made; what its creation posted is dropped.
  void Create(std::vector<UINT>* log = nullptr) {
    frame = new CLogFrame;
    frame->log = log;
    ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    frame->MoveWindow(100, 50, 1024, 768);
    frame->ShowWindow(SW_SHOW);
    MSG msg;
    while (PeekMessage(&msg, frame->GetSafeHwnd(), 0, 0, PM_REMOVE)) {
    }
  }
  // The frame closed through WM_CLOSE; TRUE when it went.
  bool Close() {
    const HWND h = frame->GetSafeHwnd();
    frame->SendMessage(WM_CLOSE, 0, 0);
    QelTest::Pump();
    if (IsWindow(h)) return false;
    frame = nullptr;   // it deleted itself
    g_ViewManager.m_bClosing = FALSE;
    return true;
  }
  std::string Ini(const char* file, const char* key) {
    char out[64] = {};
    GetPrivateProfileString("Other", key, "", out, sizeof out, (root + "/K0002/" + file).c_str());
    return out;
  }

  std::string root;
  UserSettingsRec saved;
  CLogFrame* frame = nullptr;
};

// The online steps (notices, first-run counts, urgent page, update check, the finance engine)
// run only when the login was online; the alert question and the tool bar's point always.
TEST_F(FrameStartCloseTest, AnOfflineRunSkipsTheOnlineStepsButNotTheAlertsAndTheToolBar) {
  for (int offline : {1, 0}) {
    std::vector<UINT> log;
    Create(&log);
    g_bOfflineLogin = offline;
    g_bClockSkew = 1;
    g_bSiteAuthorised = 0;
    g_InitRemoteCWSysOnceIn = 1;
    g_bNoUrgent = 0;
    UseSpecNet = 0;
    UserSettings.QelUseCount = 1;
    UserSettings.SysQelUseCount = 4;
    UserSettings.DrawToolPos_x = UserSettings.DrawToolPos_y = 0;
    UserSettings.TjWarnSwitch = 1;
    g_Warn.settings.nCondPopup = 0;
    QelCtlTest::Scope scope;
    scope.AnswerBox(u8"預警", IDNO);
    frame->SendMessage(kMsgPostCreate, 0, 0);
    QelTest::Pump();
    CRect r;
    frame->GetWindowRect(&r);
    EXPECT_EQ(r.right - 100, UserSettings.DrawToolPos_x) << offline;
    EXPECT_EQ(r.top + r.Height() / 10, UserSettings.DrawToolPos_y) << offline;
    EXPECT_EQ(0, UserSettings.TjWarnSwitch) << offline;   // the question was answered No
    auto got = [&](UINT m) { return std::count(log.begin(), log.end(), m); };
    if (offline) {
      EXPECT_TRUE(g_notices.empty());
      EXPECT_EQ(0, got(UM_UPDATE_NOTICE_CHECK));
      EXPECT_EQ(0, got(kMsgUrgentPage));
      EXPECT_EQ(0, got(7173));
      EXPECT_EQ("", Ini("user.ini", "QelUseCount"));
    } else {
      EXPECT_EQ(2u, g_notices.size());   // the clock and the unauthorised site
      EXPECT_EQ(1, got(UM_UPDATE_NOTICE_CHECK));
      EXPECT_EQ(1, got(kMsgUrgentPage));
      EXPECT_EQ(1, got(7173));
      EXPECT_EQ("1", Ini("user.ini", "QelUseCount"));
      EXPECT_EQ("4", Ini("syscomm.ini", "QelUseCount"));
    }
    frame->DestroyWindow();
    frame = nullptr;
    g_notices.clear();
    g_Warn.settings.nCondPopup = 1;
  }
}

// A login download that replaced the trading host's customisation is told once, and only with a
// trading account logged in (else the flag waits for a later start).
int g_jyStatusBits = 0;
int FakeJyStatus(char* text, int* number, int) {
  if (text) text[0] = 0;
  if (number) *number = 0;
  return g_jyStatusBits;
}

TEST_F(FrameStartCloseTest, AChangedTradingCustomisationIsToldWithATradingLogin) {
  const auto savedStatus = g_ModuleEntry.pJelk_GetJyStatus;
  g_ModuleEntry.pJelk_GetJyStatus = &FakeJyStatus;
  const std::string text = ToTradStr("交易功能配置已升级,重新进入本程序即可使用");
  const struct { int changed, logged, told, left; } cases[] = {{1, 1, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.changed << c.logged);
    std::vector<UINT> log;
    Create(&log);
    g_bOfflineLogin = 0;
    g_bClockSkew = 0;
    g_bSiteAuthorised = 1;
    g_bNoUrgent = 1;
    UserSettings.QelUseCount = UserSettings.SysQelUseCount = 5;
    UserSettings.TjWarnSwitch = 1;
    g_Warn.settings.nCondPopup = 0;
    g_bJyCustomChanged = c.changed;
    g_jyStatusBits = c.logged ? JELK_STATUS_LOGGED_IN : 0;
    QelCtlTest::Scope scope;
    scope.AnswerBox(u8"預警", IDNO);
    frame->SendMessage(kMsgPostCreate, 0, 0);
    QelTest::Pump();
    g_Warn.settings.nCondPopup = 1;
    EXPECT_EQ(c.told, std::count(g_notices.begin(), g_notices.end(), text));
    EXPECT_EQ(c.left, g_bJyCustomChanged);
    frame->DestroyWindow();
    frame = nullptr;
    g_notices.clear();
  }
  g_bJyCustomChanged = 0;
  g_jyStatusBits = 0;
  g_ModuleEntry.pJelk_GetJyStatus = savedStatus;
}

// The finance engine starts with InitRemoteCWSysOnceIn or in the professional edition.
TEST_F(FrameStartCloseTest, TheFinanceEngineStartsInTheProfessionalEditionToo) {
  struct Case {
    int once;
    BYTE pro;
    long posted;
  } cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}};
  for (const Case& c : cases) {
    std::vector<UINT> log;
    Create(&log);
    g_bOfflineLogin = 0;
    g_bClockSkew = 1;
    g_bSiteAuthorised = 0;
    g_InitRemoteCWSysOnceIn = c.once;
    g_PredInputs.bProEdition = c.pro;
    g_bNoUrgent = 0;
    UseSpecNet = 0;
    UserSettings.QelUseCount = 1;
    UserSettings.SysQelUseCount = 4;
    UserSettings.TjWarnSwitch = 1;
    g_Warn.settings.nCondPopup = 0;
    QelCtlTest::Scope scope;
    scope.AnswerBox(u8"預警", IDNO);
    frame->SendMessage(kMsgPostCreate, 0, 0);
    QelTest::Pump();
    g_PredInputs.bProEdition = 0;
    EXPECT_EQ(c.posted, std::count(log.begin(), log.end(), 7173u)) << c.once << " " << +c.pro;
    frame->DestroyWindow();
    frame = nullptr;
    g_notices.clear();
    g_Warn.settings.nCondPopup = 1;
  }
}

// The drawing tool bar floats at its point (a point inside the frame stays, one outside moves to
// the frame's upper right) with top alignment, and shows at once only when the setting asks.
TEST_F(FrameStartCloseTest, TheDrawingToolBarFloatsAtItsPointAndShowsWhenAsked) {
  struct Case {
    int x, y, show;
    bool moves;
  } const cases[] = {{400, 300, 1, false}, {400, 300, 0, false}, {5, 5, 1, true}};
  for (const Case& c : cases) {
    QelCtlTest::Scope scope;   // the start-up pop-ups (the tip of the day) answered
    Create();
    g_bOfflineLogin = 1;
    UserSettings.DrawToolPos_x = c.x;
    UserSettings.DrawToolPos_y = c.y;
    UserSettings.bDrawToolBarShow = c.show;
    UserSettings.TjWarnSwitch = UserSettings.WarnSwitch = 0;
    frame->SendMessage(kMsgPostCreate, 0, 0);
    QelTest::Pump();
    CRect r;
    frame->GetWindowRect(&r);
    const CPoint want = c.moves ? CPoint(r.right - 100, r.top + r.Height() / 10) : CPoint(c.x, c.y);
    EXPECT_EQ(want.x, UserSettings.DrawToolPos_x);
    EXPECT_EQ(want.y, UserSettings.DrawToolPos_y);
    CMyToolBar& draw = frame->GetDrawToolBar();
    CFrameWnd* mini = draw.GetParentFrame();
    ASSERT_NE(nullptr, mini) << c.x;
    ASSERT_NE(static_cast<CFrameWnd*>(frame), mini) << c.x;   // floating, in a frame of its own
    CPoint origin(0, 0);
    mini->ClientToScreen(&origin);
    EXPECT_EQ(want, origin) << c.x << "," << c.y;
    EXPECT_EQ(c.show != 0, draw.IsWindowVisible() != FALSE) << c.show;
    EXPECT_EQ(c.show != 0, mini->IsWindowVisible() != FALSE) << c.show;
    frame->DestroyWindow();
    frame = nullptr;
  }
}

TEST_F(FrameStartCloseTest, LaterRunsWriteNoUseCounts) {
  QelCtlTest::Scope scope;
  Create();
  UserSettings.QelUseCount = 2;
  UserSettings.SysQelUseCount = 3;
  frame->SendMessage(kMsgPostCreate, 0, 0);
  QelTest::Pump();
  EXPECT_EQ("", Ini("user.ini", "QelUseCount"));
  EXPECT_EQ("", Ini("syscomm.ini", "QelUseCount"));
}

// The close on a trading day at 16:00 with the local day data behind: the offer comes, its box
// kept whatever button closed it; a forced close asks nothing, offers nothing and still writes
// every file.
TEST_F(FrameStartCloseTest, TheDayDataOfferAndAForcedClose) {
  SetDayDataDownloadRunner(&FakeDownload);
  g_lCodeTableDate = 20240105;
  UserSettings.HasPopTip = 0;
  UserSettings.NotifyDownLoad = 1;
  struct Case {
    int button;
    bool untick;
    int downloads, notify;
  } cases[] = {{IDOK, false, 1, 1}, {IDCANCEL, true, 0, 0}};
  for (const Case& c : cases) {
    Create();
    g_bHostOnline[kQuoteHost] = TRUE;
    UserSettings.NotifyDownLoad = 1;
    g_downloads.clear();
    QelCtlTest::Scope scope;
    int shown = 0;
    scope.AnswerDialog(kExitPromptDlgId, [&](CWnd* d) {
      ++shown;
      if (c.untick) d->CheckDlgButton(CExitPromptDlg::kCheckId, BST_UNCHECKED);
      QelCtlTest::Press(d, c.button);
    });
    ASSERT_TRUE(Close());
    EXPECT_EQ(1, shown);
    EXPECT_EQ(c.downloads, static_cast<int>(g_downloads.size()));
    if (c.downloads) {
      EXPECT_EQ(1, g_downloads[0]);   // the after-close mode
    }
    EXPECT_EQ(c.notify, UserSettings.NotifyDownLoad);
  }
  // Forced: no question and no offer, every file written.
  Create();
  g_bHostOnline[kQuoteHost] = TRUE;
  UserSettings.NotifyDownLoad = 1;
  UserSettings.HasPopTip = 1;
  g_bForceClose = 1;
  g_downloads.clear();
  std::filesystem::remove(root + "/K0002/user.ini");
  QelCtlTest::Scope scope;
  ASSERT_TRUE(Close());
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::Dialog));
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::MessageBox));
  EXPECT_TRUE(g_downloads.empty());
  for (const char* f : {"user.ini", "colwidth.dat", "recentgp.dat"})
    EXPECT_TRUE(std::filesystem::exists(root + "/K0002/" + f)) << f;
}

// A maximised frame saves an all-zero rectangle (the next start takes the default placement); a
// normal one its rectangle; the status bar's state is kept for the next start.
TEST_F(FrameStartCloseTest, AMaximisedFrameSavesAnAllZeroRectangle) {
  UserSettings.HasPopTip = 0;
  QelCtlTest::Scope scope;
  for (bool maximise : {true, false}) {
    Create();
    if (maximise) frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->ShowControlBar(&frame->GetStatusBar(), !maximise, FALSE);
    WINDOWPLACEMENT place{};
    place.length = sizeof place;
    ASSERT_TRUE(frame->GetWindowPlacement(&place));
    ASSERT_TRUE(Close());
    const UserSettingsRec& u = UserSettings;
    if (maximise) {
      EXPECT_EQ(0, u.SaveMainRect_Left | u.SaveMainRect_Top | u.SaveMainRect_Right |
                       u.SaveMainRect_Bottom);
      EXPECT_EQ(1, u.LastIsMaximize);
      EXPECT_EQ("0", Ini("user.ini", "bStatusBarShow"));
    } else {
      EXPECT_EQ(place.rcNormalPosition.left, u.SaveMainRect_Left);
      EXPECT_EQ(place.rcNormalPosition.bottom, u.SaveMainRect_Bottom);
      EXPECT_GT(u.SaveMainRect_Right, u.SaveMainRect_Left);
      EXPECT_EQ(0, u.LastIsMaximize);
      EXPECT_EQ("1", Ini("user.ini", "bStatusBarShow"));
    }
  }
}

// 5404 opens the broker's start page in the pop-up browser, nothing without one; 6163 asks about
// the strategies of the last run only with the extended host at start-up (else 2184 does), which
// the strategies themselves turn on.
TEST_F(FrameStartCloseTest, TheBrokerStartPageAndTheExtendedHostAtStartUp) {
  const BrokerPagesRec savedPages = g_BrokerPages;
  const int savedDs = g_HasDS, savedCl = g_HasCL;
  const struct { const char* page; int ds, cl, resumes; } cases[] = {
      {"http://broker.test/mini", 1, 1, 1}, {"", 1, 0, 0}, {"", 0, 1, 1}, {"", 0, 0, 0}};
  for (const auto& c : cases) {
    g_HasDS = c.ds;
    g_HasCL = c.cl;
    std::vector<UINT> log;
    Create(&log);
    std::vector<std::string> opened;
    SetBrowserOpeners(nullptr, [&](HWND, const std::string& url, const std::string&, int, int) {
      opened.push_back(url);
      return true;
    });
    std::snprintf(g_BrokerPages.MiniHomePage, sizeof g_BrokerPages.MiniHomePage, "%s", c.page);
    frame->SendMessage(WM_COMMAND, 5404, 0);
    frame->SendMessage(kMsgDsConnectStart, 0, 0);
    QelTest::Pump();
    SCOPED_TRACE(testing::Message() << c.page << " " << c.ds << c.cl);
    EXPECT_EQ(c.page[0] ? std::vector<std::string>{c.page} : std::vector<std::string>{}, opened);
    EXPECT_EQ(c.resumes, std::count(log.begin(), log.end(), kMsgResumeStrategies));
    frame->DestroyWindow();
    frame = nullptr;
    SetBrowserOpeners(nullptr, nullptr);
  }
  g_BrokerPages = savedPages;
  g_HasDS = savedDs;
  g_HasCL = savedCl;
}

// 6163 with the extended host connected: the login answer's futures-account byte sends 9347 to
// an active grid view, its option-account byte (or account type 98) the option board to the frame
// with the option market configured.
TEST_F(FrameStartCloseTest, TheLoginAnswersAccountBytesOpenTheirListsAtTheExtendedStart) {
  const int savedQQ = g_HasQQMarket, savedMarket = g_DefaultMarket;
  const BOOL quote = g_bHostOnline[kQuoteHost], ext = g_bHostOnline[kExtHost];
  const struct { int futures, option, qq, toGrid, toFrame; } cases[] = {
      {0, 0, 1, 0, 0}, {1, 0, 1, 1, 0}, {0, 1, 1, 0, 1}, {0, 1, 0, 0, 0}, {1, 1, 1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.futures << c.option << c.qq);
    std::vector<UINT> log;
    Create(&log);
    auto* view = new CCommandGridView;   // destroyed with its window
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD, CRect(0, 0, 400, 300), frame, 0xE901, nullptr));
    g_ViewManager.AddView("行情表", view);
    g_ViewManager.m_pActiveView = view;
    g_bHostOnline[kQuoteHost] = FALSE;   // no connect attempt
    g_bHostOnline[kExtHost] = TRUE;
    g_DefaultMarket = 0;
    g_HasQQMarket = c.qq;
    g_UserRight.bFuturesAccount = c.futures;
    g_UserRight.bOptionAccount = c.option;
    frame->SendMessage(kMsgDsConnectStart, 0, 0);
    QelTest::Pump();
    EXPECT_EQ(c.toGrid, std::count(view->commands.begin(), view->commands.end(), WPARAM{9347}));
    EXPECT_EQ(c.toFrame, std::count(log.begin(), log.end(), CLogFrame::kOptionBoard));
    g_ViewManager.m_pActiveView = nullptr;
    g_ViewManager.RemoveView(view);
    frame->DestroyWindow();
    frame = nullptr;
  }
  g_UserRight.bFuturesAccount = g_UserRight.bOptionAccount = 0;
  g_HasQQMarket = savedQQ;
  g_DefaultMarket = savedMarket;
  g_bHostOnline[kQuoteHost] = quote;
  g_bHostOnline[kExtHost] = ext;
}

}  // namespace
