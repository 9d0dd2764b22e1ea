// The futures plug-in's page on the main frame's assistant bar (page 3), with the plug-in built
// here logged in at the broker simulator: 245 on the hidden page opens the futures login, the
// page then shows the account, 33001 hides it again; a cancelled login shows nothing; a futures
// login made before the frame shows the page at creation; with the trading host, a futures login
// in F12's trade login window shows the futures page.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "frame/tradepage.h"
#include "keyguyfixture.h"
#include "login/accountkinds.h"
#include "login/futureslogin.h"
#include "login/logodlgclassic.h"
#include "login/savedaccounts.h"
#include "platform/sys/codepage.h"
#include "platform/sys/profile.h"
#include "tests/addin_sim/simhosts.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "trade/tcdll.h"
#include "units/unitmsg.h"

using QelCtlTest::Scope;

namespace {

constexpr int kPageState = 1301, kPageFunds = 1302;   // the plug-in page's account and funds lines

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class FrameFuturesPage : public KeyGuyWindow {
 protected:
  void SetUp() override {
    hosts.Start("futurespage");
    if (LoadsTradingHost()) {
      // The trading host, loaded from the build and not logged in.
      const std::string cfg = (hosts.root / "Connect.cfg").string();
      std::ofstream(cfg) << "[BROKER]\nIPAddress01=127.0.0.1\nPort01=" << hosts.BrokerPort() << "\n";
      const std::string user = (hosts.root / "user").string() + "/";
      std::filesystem::create_directories(user);
      SetModuleHostDirs(QEL_PROGRAM_DIR, user.c_str());
      ASSERT_TRUE(LoadTcDll());
      const std::string prog = std::string(QEL_PROGRAM_DIR) + "/";
      ASSERT_TRUE(InitTcDll("qel", prog.c_str(), user.c_str(), cfg.c_str(), "Quorvel.dll"));
    }
    ASSERT_TRUE(hosts.store->AddFuturesAccount("F0001", "期货甲", "login-pw", "trade-pw", 100000 * kUnit));
    std::filesystem::create_directories(hosts.root / "QHPlugins");
    std::filesystem::copy_file(EBRAXON_PATH, hosts.root / "QHPlugins" / "Ebraxon.dll");
    std::ofstream(hosts.root / "QHPlugins" / "Ebraxon.ini")
        << "[BROKER]\nBrokerNum=1\nBrokerID01=3\nIPAddress01=127.0.0.1\nPort01=" << hosts.BrokerPort() << "\n";
    QelFlushProfileCache();
    const std::string prog = hosts.root.string() + "/";
    SetModuleHostDirs(prog.c_str(), prog.c_str());
    ASSERT_TRUE(StartOptModule(kOptFutures, 0));
    ASSERT_TRUE(IsOptModulePresent(kOptFutures));
    g_CTPWTVersion = 1;
    std::snprintf(g_QHShortName, sizeof g_QHShortName, "%s", "期权交易");
    if (LogsInFirst()) {
      BYTE block[kCtpLoginBlockSize];
      MakeCtpLoginBlock(block, 1, 3, "F0001", "login-pw", nullptr);
      std::string refusal;
      ASSERT_EQ(1, LoginCtpAccount(block, 0, &refusal)) << refusal;
    }
    savedRestShow = UserSettings.bRestShow;
    savedLastRest = UserSettings.LastRestSel;
    UserSettings.bRestShow = 0;
    UserSettings.LastRestSel = 0;
    KeyGuyWindow::SetUp();
  }
  void TearDown() override {
    KeyGuyWindow::TearDown();
    FreeOptModule(kOptFutures);
    if (LoadsTradingHost()) FreeTcDll();
    g_CTPWTVersion = 0;
    g_QHShortName[0] = 0;
    g_szCtpAccountName[0] = 0;
    g_bCtpTradePageCurrent = 0;
    UserSettings.bRestShow = savedRestShow;
    UserSettings.LastRestSel = savedLastRest;
    hosts.Stop();
  }
  virtual bool LogsInFirst() const { return false; }
  virtual bool LoadsTradingHost() const { return false; }
  CCtpPageHost* FuturesPage() {
    CTreeBar& bar = frame->GetAssistBar();
    for (int i = 0; i < bar.GetPageCount(); ++i)
      if (auto* host = dynamic_cast<CCtpPageHost*>(bar.GetPage(i))) return host;
    return nullptr;
  }
  std::string PageText(int id = kPageState) {
    CCtpPageHost* host = FuturesPage();
    char text[256] = {};
    if (host && host->HostedPage()) ::GetDlgItemText(host->HostedPage(), id, text, sizeof text);
    return text;
  }
  std::string PageState() { return PageText(); }
  SimHosts hosts;
  int savedRestShow = 0, savedLastRest = 0;
};

class FrameFuturesPageLoggedIn : public FrameFuturesPage {
 protected:
  bool LogsInFirst() const override { return true; }
};

// With the trading host too: F12 is stock trading, and its trade login window offers the futures
// kind (chosen last time) beside the stock account kind of eTrade.xml.
class FrameFuturesPageWithTradingHost : public FrameFuturesPage {
 protected:
  void SetUp() override {
    savedPasswordLen = EmbUiSettings.LogoMaxPassordLen;
    EmbUiSettings.LogoMaxPassordLen = 30;
    savedKind = UserSettings.Embed_ScSel;
    UserSettings.Embed_ScSel = 1;   // the futures kind follows the one kind of eTrade.xml
    g_nSavedZhCount = 0;            // no account saved by an earlier login chooses another kind
    FrameFuturesPage::SetUp();
    if (HasFatalFailure()) return;
    savedDebug = g_DebugMode;
    g_DebugMode = 1;   // no picture code to type
    std::ofstream(QelOsPath((std::string(g_ProgramDir) + "eTrade.xml").c_str()))
        << "<?xml version=\"1.0\" encoding=\"GB2312\"?><eTrade broker=\"演示证券\"><Kind code=\"8\" name=\"\" "
           "branch=\"0\"/></eTrade>";
  }
  void TearDown() override {
    FrameFuturesPage::TearDown();
    g_DebugMode = savedDebug;
    EmbUiSettings.LogoMaxPassordLen = savedPasswordLen;
    UserSettings.Embed_ScSel = savedKind;
    g_WtDef = WtDefInfo();
    g_bCtpReLoggedIn = 0;
  }
  bool LoadsTradingHost() const override { return true; }
  int savedDebug = 0, savedPasswordLen = 0, savedKind = 0;
};

// The user types the password into the plug-in's login window: a wrong one is refused with the
// broker's text and the window stays; the right one logs in.
void TypeLogin(Scope& scope, std::vector<std::string>* boxes) {
  scope.AnswerDialogCaption(u8"登錄期貨賬戶", [boxes, &scope](CWnd* dlg) {
    dlg->SetDlgItemText(1312, "F0001");
    dlg->SetDlgItemText(1313, "wrong");
    dlg->SendMessage(WM_COMMAND, IDOK, 0);
    for (const auto& s : scope.Log())
      if (s.kind == QelCtlTest::Kind::MessageBox) boxes->push_back(s.text);
    EXPECT_TRUE(::IsWindow(dlg->GetSafeHwnd()));
    dlg->SetDlgItemText(1313, "login-pw");
    dlg->SendMessage(WM_COMMAND, IDOK, 0);
  });
}

}  // namespace

TEST_F(FrameFuturesPage, TheHiddenPageOpensTheFuturesLoginThenShowsTheAccountAndF12HidesIt) {
  QelTest::Pump();
  ASSERT_NE(nullptr, FuturesPage()) << "page 3 is the plug-in's";
  ASSERT_TRUE(::IsWindow(FuturesPage()->HostedPage()));
  EXPECT_FALSE(frame->GetAssistBar().IsWindowVisible()) << "no login: the bar starts hidden";
  EXPECT_EQ(QelGbToDisplay("期货账户未登录"), PageState());
  {
    // 245 on the hidden page: the login comes first, cancelled it shows nothing.
    Scope scope;
    scope.AnswerDialogCaption(u8"登錄期貨賬戶", IDCANCEL);
    frame->SendMessage(WM_COMMAND, 245, 0);
    QelTest::Pump();
    EXPECT_FALSE(frame->GetAssistBar().IsWindowVisible());
    EXPECT_FALSE(IsCtpJyLogin());
  }
  Scope scope;
  std::vector<std::string> boxes;
  TypeLogin(scope, &boxes);
  frame->SendMessage(WM_COMMAND, 245, 0);
  QelTest::Pump();
  ASSERT_TRUE(IsCtpJyLogin());
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].find(U8(u8"密碼"))) << boxes[0];
  ASSERT_TRUE(frame->AssistBarShowsPage(3));
  EXPECT_EQ(1, g_bCtpTradePageCurrent);
  EXPECT_STREQ("期货甲", g_szCtpAccountName);
  EXPECT_EQ(QelGbToDisplay("期货账户: F0001  期货甲"), PageState());
  EXPECT_EQ(0u, PageText(kPageFunds).find(QelGbToDisplay("权益: 100000"))) << PageText(kPageFunds);
  // 33001 a second time hides the bar; once more shows the page without a login window.
  frame->SendMessage(WM_COMMAND, 33001, 0);
  QelTest::Pump();
  EXPECT_FALSE(frame->AssistBarShowsPage(3));
  frame->SendMessage(WM_COMMAND, 33001, 0);
  QelTest::Pump();
  EXPECT_TRUE(frame->AssistBarShowsPage(3));
  // Hiding the bar with 26 leaves the logged-in futures page up.
  frame->SendMessage(6434, 26, 0);
  QelTest::Pump();
  EXPECT_TRUE(frame->AssistBarShowsPage(3));
}

// 33001's futures login offers the strategies of the last run again (7175) with the strategy
// feature only.
TEST_F(FrameFuturesPage, TheFuturesLoginOf33001ResumesTheStrategiesWithTheFeature) {
  QelTest::Pump();
  const int savedCl = g_HasCL;
  g_HasCL = 1;
  Scope scope;
  std::vector<std::string> boxes;
  TypeLogin(scope, &boxes);
  frame->SendMessage(WM_COMMAND, 33001, 0);
  g_HasCL = savedCl;
  ASSERT_TRUE(IsCtpJyLogin());
  MSG m;
  int resumes = 0;
  while (PeekMessage(&m, frame->GetSafeHwnd(), kMsgResumeStrategies, kMsgResumeStrategies, PM_REMOVE)) ++resumes;
  EXPECT_EQ(1, resumes);
}

TEST_F(FrameFuturesPageLoggedIn, AFuturesLoginBeforeTheFrameShowsItsPageAtCreation) {
  QelTest::Pump();
  ASSERT_TRUE(frame->AssistBarShowsPage(3));
  EXPECT_EQ(1, +UserSettings.bRestShow);
  EXPECT_EQ(1, g_bCtpTradePageCurrent);
  EXPECT_EQ(QelGbToDisplay("期货账户: F0001  期货甲"), PageState());
  // The page was given the program's look as the frame made it: the grid background and the
  // chart text of the scheme.
  const HWND page = FuturesPage()->HostedPage();
  HDC dc = ::GetDC(page);
  const HBRUSH brush = reinterpret_cast<HBRUSH>(::SendMessage(page, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0));
  LOGBRUSH lb{};
  ASSERT_EQ(::GetObject(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, g_GridColor.color[0]);
  EXPECT_EQ(::GetTextColor(dc), g_ChartColor.color[kSlotChartText]);
  ::ReleaseDC(page, dc);
}

// F12 with the trading host: the trade login window logs the futures account in, and the page
// shown after it is the futures page, not the trading host's.
TEST_F(FrameFuturesPageWithTradingHost, AFuturesLoginInTheTradeLoginWindowShowsTheFuturesPage) {
  QelTest::Pump();
  Scope scope;
  std::string status;
  scope.AnswerDialog(CLogoDlgClassic::IDD, [&](CWnd* d) {
    auto* w = static_cast<CLogoDlgClassic*>(d);
    w->AccountBox().Edit().SetText("F0001");
    w->PasswordField().SetText("login-pw");
    w->SecurityField().SetFocus();
    QelTest::KeyPress(w->SecurityField().GetSafeHwnd(), VK_RETURN);
    QelTest::Pump();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::IsWindow(w->GetSafeHwnd()) && w->IsWindowVisible() && std::chrono::steady_clock::now() < until) {
      QelTest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (::IsWindow(w->GetSafeHwnd())) status = w->StatusText();
  });
  frame->SendMessage(WM_COMMAND, 33029, 0);
  QelTest::Pump();
  ASSERT_TRUE(IsCtpJyLogin()) << status;
  EXPECT_TRUE(frame->AssistBarShowsPage(3));
  EXPECT_FALSE(frame->AssistBarShowsPage(2));
  EXPECT_EQ(0, g_bCtpReLoggedIn) << "read once";
}
