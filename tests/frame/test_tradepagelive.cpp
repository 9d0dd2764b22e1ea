// The trading host's page on the main frame's assistant bar, with the trading host logged in at
// the broker simulator: shown when the frame is made, F12 hides it and shows it again, a confirmed
// flash buy of the order book's lower row 0 is in the simulator's stock orders at the ask, and
// "一键全撤" (5335) cancels it. Without a login, or with the trading face hidden, the frame starts
// with the bar hidden, and 245 on the hidden trading page asks for the trading login first.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

#include "tests/addin_sim/jelkloginrecord.h"
#include "extlibs/jelk/jelklogin.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "datastore/marketclock.h"
#include "formula/hostcallbacks.h"
#include "frame/framewndproc.h"
#include "frame/infocmds.h"
#include "frame/innerurl.h"
#include "frame/tradepage.h"
#include "login/accountkinds.h"
#include "login/logodlgclassic.h"
#include "keyguyfixture.h"
#include "platform/sys/blowfish.h"
#include "platform/sys/profile.h"
#include "app/appdirs.h"
#include "tests/addin_sim/simhosts.h"
#include "trade/modulehost.h"
#include "trade/orderquote.h"
#include "trade/tcdll.h"

using QelCtlTest::Kind;
using QelCtlTest::Press;
using QelCtlTest::Scope;

namespace {

class FrameTradePage : public KeyGuyWindow {
 protected:
  void SetUp() override {
    // The trading host is loaded and logged in before the frame is made.
    hosts.Start("framepage");
    const std::string cfg = (hosts.root / "Connect.cfg").string();
    std::ofstream(cfg) << "[BROKER]\nIPAddress01=127.0.0.1\nPort01=" << hosts.BrokerPort() << "\n";
    const std::string user = (hosts.root / "user").string() + "/";
    std::filesystem::create_directories(user);
    SetModuleHostDirs(QEL_PROGRAM_DIR, user.c_str());
    ASSERT_TRUE(LoadTcDll());
    const std::string prog = std::string(QEL_PROGRAM_DIR) + "/";
    ASSERT_TRUE(InitTcDll("qel", prog.c_str(), user.c_str(), cfg.c_str(), "Quorvel.dll"));
    if (LogsIn()) {
      std::vector<BYTE> r = JelkLoginRecord("880001", "login-pw");
      ASSERT_NE(0, g_ModuleEntry.pJelk_Login2(0, 1, r.data(), 0));
    }
    savedHideFace = UserSettings.UserHideWTFace;
    savedRestShow = UserSettings.bRestShow;
    UserSettings.UserHideWTFace = HidesFace() ? 1 : 0;
    UserSettings.bRestShow = 1;
    KeyGuyWindow::SetUp();
    index = g_pHqDataMgr->GetIndexByMarketCode("600000", 1);
    ASSERT_GE(index, 0);
    g_nCurGpOverride = index;
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
    CurrQuote q{};
    q.fPrevClose = 10.0f;
    q.fNow = 10.05f;
    for (int i = 0; i < 5; ++i) {
      q.fBuyPrice[i] = 10.04f - 0.01f * static_cast<float>(i);
      q.fSellPrice[i] = 10.06f + 0.01f * static_cast<float>(i);
      q.dwBuyVol[i] = q.dwSellVol[i] = 100;
    }
    g_pHqDataMgr->SetCurrQuote(s->nMarket, s->nRow, &q, nullptr);
  }
  void TearDown() override {
    g_nCurGpOverride = -1;
    KeyGuyWindow::TearDown();
    UserSettings.UserHideWTFace = savedHideFace;
    UserSettings.bRestShow = savedRestShow;
    FreeTcDll();
    hosts.Stop();
  }
  std::vector<std::vector<std::string>> StockOrders() {
    std::vector<std::vector<std::string>> rows;
    hosts.store->Exec("SELECT code, market, direction, qty, price, status FROM stock_orders ORDER BY order_no", {},
                      [&](const std::vector<std::string>& x) { rows.push_back(x); });
    return rows;
  }
  // Module code 28 with the login window cancelled: how often the window came.
  int ModuleCode28Logins() {
    Scope scope;
    int logins = 0;
    scope.AnswerDialog(CLogoDlgClassic::IDD, [&](CWnd* w) {
      ++logins;
      Press(w, IDCANCEL);
    });
    frame->OnModuleCommand(28, 0);
    QelTest::Pump();
    return logins;
  }
  virtual bool LogsIn() const { return true; }
  virtual bool HidesFace() const { return false; }
  SimHosts hosts;
  int index = -1;
  int savedHideFace = 0, savedRestShow = 0;
};

class FrameTradePageLoggedOut : public FrameTradePage {
 protected:
  bool LogsIn() const override { return false; }
};

// A quotes-only start (login mode 1): the trading host is there, not logged in.
class FrameTradePageQuotesOnly : public FrameTradePage {
 protected:
  void SetUp() override {
    savedMode = g_nLoginMode;
    g_nLoginMode = 1;
    // Debug mode: no picture code to type; the password length the program's settings give.
    savedDebug = g_DebugMode;
    g_DebugMode = 1;
    savedPasswordLen = EmbUiSettings.LogoMaxPassordLen;
    EmbUiSettings.LogoMaxPassordLen = 30;
    FrameTradePage::SetUp();
    if (HasFatalFailure()) return;
    std::ofstream(QelOsPath((std::string(g_ProgramDir) + "eTrade.xml").c_str()))
        << "<?xml version=\"1.0\" encoding=\"GB2312\"?><eTrade broker=\"演示证券\"><Kind code=\"8\" name=\"\" "
           "branch=\"0\"/></eTrade>";
    BuildAccountTypeList(0);
  }
  void TearDown() override {
    FrameTradePage::TearDown();
    g_nLoginMode = savedMode;
    g_DebugMode = savedDebug;
    EmbUiSettings.LogoMaxPassordLen = savedPasswordLen;
    g_WtDef = WtDefInfo();
  }
  bool LogsIn() const override { return false; }
  int savedMode = 0, savedDebug = 0, savedPasswordLen = 0;
};

class FrameTradePageFaceHidden : public FrameTradePage {
 protected:
  bool HidesFace() const override { return true; }
};

TEST_F(FrameTradePage, F12ShowsThePageAFlashBuyIsPlacedAndCancelAllCancelsIt) {
  QelTest::Pump();
  ASSERT_TRUE(frame->AssistBarShowsPage(2)) << "shown when the frame is made";
  EXPECT_EQ(1, +UserSettings.bRestShow);
  Scope scope;
  // The F12 key itself, through the frame's accelerators: hides the page, then shows it again.
  MSG key{};
  key.hwnd = frame->GetSafeHwnd();
  key.message = WM_KEYDOWN;
  key.wParam = VK_F12;
  EXPECT_TRUE(frame->PreTranslateMessage(&key));
  QelTest::Pump();
  ASSERT_FALSE(frame->AssistBarShowsPage(2));
  EXPECT_TRUE(frame->PreTranslateMessage(&key));
  QelTest::Pump();
  ASSERT_TRUE(frame->AssistBarShowsPage(2)) << "F12 shows the trading host's page";
  CWnd* host = frame->GetAssistBar().GetPage(frame->GetAssistBar().GetCurPage());
  ASSERT_NE(nullptr, dynamic_cast<CJelkPageHost*>(host));
  EXPECT_TRUE(::IsWindow(static_cast<CJelkPageHost*>(host)->HostedPage()));

  // The flash buy of the lower row 0 (level 11: the first ask), confirmed.
  scope.AnswerBox(u8"下單嗎", IDYES);
  frame->SendMessage(WM_COMMAND, 5091, 0);
  QelTest::Pump();
  std::vector<std::vector<std::string>> rows = StockOrders();
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ((std::vector<std::string>{"600000", "37", "0", "100", "100600", "0"}), rows[0]);

  // 一键全撤: asked, then cancelled at the broker; a second time finds nothing.
  scope.AnswerBox(u8"撤消所有", IDYES);
  frame->SendMessage(WM_COMMAND, 5335, 0);
  rows = StockOrders();
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ("3", rows[0][5]);
  const int before = scope.Count(Kind::MessageBox);
  frame->SendMessage(WM_COMMAND, 5335, 0);
  ASSERT_EQ(before + 2, scope.Count(Kind::MessageBox));
  EXPECT_NE(std::string::npos, scope.Last(Kind::MessageBox)->text.find(reinterpret_cast<const char*>(u8"可以撤單")));

  // F12 again hides the bar.
  frame->SendMessage(WM_COMMAND, 33029, 0);
  QelTest::Pump();
  EXPECT_FALSE(frame->GetAssistBar().IsWindowVisible());
  EXPECT_FALSE(frame->AssistBarShowsPage(2));
}

TEST_F(FrameTradePage, AlongProgramGetsTheTradingAccountOnly) {
  const std::string out = (hosts.root / "along.out").string();
  const std::string cfg = (hosts.root / "Connect.cfg").string();
  char saved[MAX_PATH];
  std::snprintf(saved, sizeof saved, "%s", g_ConnectCfg);
  std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%s", cfg.c_str());
  WritePrivateProfileString("EXTERN", "AlongPathFile", RecordingProgram("jy/along.sh", out).c_str(), g_ConnectCfg);
  frame->SendMessage(WM_COMMAND, 33026, 0);
  EXPECT_EQ("0:", RecordedArgs(out, std::chrono::seconds(30)));
  std::filesystem::remove(out);
  frame->SendMessage(WM_COMMAND, 33028, 0);
  EXPECT_EQ("1:880001", RecordedArgs(out, std::chrono::seconds(30)));
  // An edition that hands the account over: 33026 takes the road of 33028.
  std::filesystem::remove(out);
  g_bAlongTakesTradeAccount = 1;
  frame->SendMessage(WM_COMMAND, 33026, 0);
  QelTest::Pump();
  g_bAlongTakesTradeAccount = 0;
  EXPECT_EQ("1:880001", RecordedArgs(out, std::chrono::seconds(30)));
  std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%s", saved);
}

TEST_F(FrameTradePageFaceHidden, TheHiddenTradingFaceKeepsTheBarHiddenAtCreation) {
  QelTest::Pump();
  EXPECT_FALSE(frame->GetAssistBar().IsWindowVisible());
  EXPECT_EQ(0, +UserSettings.bRestShow);
}

// With the trading face hidden at first, the first layout (PAD1) brings the logged-in trading
// host's page into view; so does the module command 33.
TEST_F(FrameTradePageFaceHidden, TheFirstLayoutAndModuleCommand33ShowTheTradingPage) {
  QelTest::Pump();
  ASSERT_FALSE(frame->AssistBarShowsPage(2));
  ASSERT_TRUE(ExecNamedFunction("PAD1"));
  QelTest::Pump();
  EXPECT_TRUE(frame->AssistBarShowsPage(2));
  frame->SendMessage(WM_COMMAND, 33029, 0);   // F12 hides it again
  QelTest::Pump();
  ASSERT_FALSE(frame->AssistBarShowsPage(2));
  frame->OnModuleCommand(33, 0);
  QelTest::Pump();
  EXPECT_TRUE(frame->AssistBarShowsPage(2));
}

TEST_F(FrameTradePageLoggedOut, HiddenTradingPageAsksForTheLoginFirst) {
  QelTest::Pump();
  ASSERT_FALSE(frame->GetAssistBar().IsWindowVisible()) << "no trading login: hidden at creation";
  EXPECT_EQ(0, +UserSettings.bRestShow);
  frame->GetAssistBar().SelectPage(frame->GetAssistBar().GetPageCount() - 1);
  ASSERT_NE(nullptr, dynamic_cast<CJelkPageHost*>(frame->GetAssistBar().GetPage(frame->GetAssistBar().GetCurPage())));
  // 245 runs the trading login; cancelled, the bar stays hidden.
  Scope scope;
  int logins = 0;
  scope.AnswerDialog(CLogoDlgClassic::IDD, [&](CWnd* w) {
    ++logins;
    Press(w, IDCANCEL);
  });
  frame->SendMessage(WM_COMMAND, 245, 0);
  QelTest::Pump();
  EXPECT_EQ(1, logins);
  EXPECT_FALSE(frame->GetAssistBar().IsWindowVisible());
}

// Module code 28 is the stock trading login: the login window without a trading login, nothing
// once logged in.
TEST_F(FrameTradePageLoggedOut, ModuleCode28RunsTheTradingLogin) {
  QelTest::Pump();
  EXPECT_EQ(1, ModuleCode28Logins());
  EXPECT_FALSE(frame->GetAssistBar().IsWindowVisible());
}

TEST_F(FrameTradePage, ModuleCode28AsksNothingOnceLoggedIn) {
  QelTest::Pump();
  ASSERT_TRUE(frame->AssistBarShowsPage(2));
  EXPECT_EQ(0, ModuleCode28Logins());
  EXPECT_TRUE(frame->AssistBarShowsPage(2)) << "the page stays";
}

// F12 after a quotes-only start is stock trading: the trade login window takes the account and
// the password the user types, logs in to the trading host and the trading page follows.
TEST_F(FrameTradePageQuotesOnly, F12OpensTheTradeLoginAndItsLoginShowsTheTradingPage) {
  QelTest::Pump();
  ASSERT_FALSE(frame->GetAssistBar().IsWindowVisible());
  Scope scope;
  bool inputsEnabled = false;
  std::string status;
  scope.AnswerDialog(CLogoDlgClassic::IDD, [&](CWnd* d) {
    auto* w = static_cast<CLogoDlgClassic*>(d);
    inputsEnabled = w->AccountBox().Edit().IsWindowEnabled() && w->PasswordField().IsWindowEnabled();
    w->AccountBox().Edit().SetText("880001");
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
  EXPECT_TRUE(inputsEnabled);
  ASSERT_TRUE(g_ModuleEntry.pJelk_GetJyStatus(nullptr, nullptr, 0) & JELK_STATUS_LOGGED_IN) << status;
  EXPECT_TRUE(frame->AssistBarShowsPage(2));
}

// An order window of the shown trading page asks for a security (module code 22): the security is
// shown and its quote goes to the window while the quote host is connected; with the page hidden
// the request is ignored.
TEST_F(FrameTradePage, AnOrderWindowOfTheTradingPageGetsTheSecuritysQuote) {
  QelTest::Pump();
  ASSERT_TRUE(frame->AssistBarShowsPage(2));
  struct OrderWnd : CWnd {
    std::vector<OrderQuoteBlock> got;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
      if (m != WM_COPYDATA) return CWnd::WindowProc(m, w, l);
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
      OrderQuoteBlock b{};
      if (cds->cbData == sizeof b) std::memcpy(&b, cds->lpData, sizeof b);
      got.push_back(b);
      return 1;
    }
  } order;
  ASSERT_TRUE(order.CreateEx(0, nullptr, "order", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  const LPARAM target = reinterpret_cast<LPARAM>(order.GetSafeHwnd());
  const BOOL keptOnline = g_bHostOnline[kQuoteHost];
  std::strcpy(g_CalcCmdState.acCode, "600000");
  g_CalcCmdState.nSetcode = 1;
  g_bHostOnline[kQuoteHost] = FALSE;
  frame->OnModuleCommand(22, target);
  EXPECT_TRUE(order.got.empty()) << "no quote without the quote host";
  EXPECT_EQ(order.GetSafeHwnd(), g_OrderHandOver.target);
  g_bHostOnline[kQuoteHost] = TRUE;
  frame->OnModuleCommand(22, target);
  ASSERT_EQ(1u, order.got.size());
  EXPECT_STREQ("600000", order.got[0].code);
  EXPECT_EQ(1, order.got[0].market);
  EXPECT_FLOAT_EQ(10.05f, order.got[0].quote.fNow);
  EXPECT_FLOAT_EQ(10.06f, order.got[0].quote.fSellPrice[0]);
  EXPECT_STREQ("600000", g_OrderHandOver.code);
  // An unknown code and a hidden page hand nothing over.
  std::strcpy(g_CalcCmdState.acCode, "699999");
  frame->OnModuleCommand(22, target);
  std::strcpy(g_CalcCmdState.acCode, "600000");
  frame->ShowControlBar(&frame->GetAssistBar(), FALSE, FALSE);
  ASSERT_FALSE(frame->AssistBarShowsPage(2));
  frame->OnModuleCommand(22, target);
  EXPECT_EQ(1u, order.got.size());
  g_bHostOnline[kQuoteHost] = keptOnline;
  order.DestroyWindow();
}

}  // namespace
