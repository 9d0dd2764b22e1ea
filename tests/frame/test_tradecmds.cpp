// The trading commands in a running main frame: the broker terminal's command texts, quotes beside
// trading, the trading layout, the binding step of the unified-account editions and the
// broker-run module's switches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/embui.h"
#include "app/imcommand.h"
#include "app/settings/brokerpages.h"
#include "app/settings/usersettings.h"
#include "app/usagestat.h"
#include "extlibs/jelk/jelkrecords.h"
#include "frame/frametimers.h"
#include "frame/innercmds.h"
#include "frame/innerurl.h"
#include "keyguyfixture.h"
#include "login/accountkinds.h"
#include "login/logodlgunified.h"
#include "login/unifiedaccount.h"
#include "platform/ctl/ctltest.h"
#include "platform/wnd/wndtest.h"
#include "sectors/blocks/customblocks.h"
#include "trade/modulehost.h"

namespace {

class TradeCmds : public KeyGuyWindow {
 protected:
  std::vector<WPARAM> PostedCommands() {
    std::vector<WPARAM> out;
    MSG m;
    while (PeekMessage(&m, frame->GetSafeHwnd(), 0, 0, PM_REMOVE))
      if (m.message == WM_COMMAND) out.push_back(m.wParam);
    return out;
  }
  void SetUp() override {
    KeyGuyWindow::SetUp();
    m_keptEntries = g_ModuleEntry;
    PostedCommands();
  }
  void TearDown() override {
    g_ModuleEntry = m_keptEntries;
    g_EmbWt = {};
    g_QsRun = {};
    EmbUiSettings.QSRun = 0;
    g_bOneAccountMode = 0;
    OneAccountRelease();
    KeyGuyWindow::TearDown();
  }
  ModuleEntryPointers m_keptEntries;
};

// The fund platform with the extended markets and their switch posts the open-end fund list.
TEST_F(TradeCmds, TheFundPlatformOpensTheExtendedFundListWithItsSwitch) {
  const int hasDs = g_HasDS;
  g_HasDS = 1;
  g_bFundPlatformExt = 1;
  frame->SendMessage(WM_COMMAND, 795, 0);
  EXPECT_EQ((std::vector<WPARAM>{9333}), PostedCommands());
  g_bFundPlatformExt = 0;
  frame->SendMessage(WM_COMMAND, 795, 0);
  for (WPARAM w : PostedCommands()) EXPECT_NE(9333u, w);
  g_HasDS = hasDs;
}

int g_jyStatus = 0;
int JyStatus(char*, int*, int) { return g_jyStatus; }

TEST(TerminalCommandText, BuildsTheTerminalsTexts) {
  const std::string longCode(300, '6');
  const struct {
    const char* in;
    std::string out;
  } kCases[] = {
      {"BUY_1|600000|X|10.005|100",
       "COMM=COMM_QUERY_ENTRUST|TYPE=BUY|EXCHANGETYPE=1|STOCKCODE=600000|STOCKNAME=X|PRICE=10.005|VOLUME=100"},
      {"BUY", "COMM=COMM_QUERY_ENTRUST|TYPE=BUY|EXCHANGETYPE=2|STOCKCODE=|STOCKNAME=|PRICE=0.000|VOLUME=0"},
      {"sell_0|000001|PA|12.5|200",
       "COMM=COMM_QUERY_ENTRUST|TYPE=SELL|EXCHANGETYPE=2|STOCKCODE=000001|STOCKNAME=PA|PRICE=12.500|VOLUME=200"},
      {"SELL_0|000001", "COMM=COMM_QUERY_ENTRUST|TYPE=SELL|EXCHANGETYPE=2|STOCKCODE=000001|STOCKNAME=|PRICE=0.000|VOLUME=0"},
      {"ADDUSER", "COMM=COMM_ADDUSER"},
      {"adduser", "COMM=COMM_SUBFUNC|TYPE=adduser"},
      {"changeuser_7", "COMM=COMM_CHANGEUSER|VALUE=7"},
      {"DELETEUSER_abc", "COMM=COMM_DELETEUSER|VALUE=abc"},
      {"XGSG", "COMM=COMM_QUERY_ENTRUST|TYPE=XGSG"},
      {"xgsg", "COMM=COMM_SUBFUNC|TYPE=xgsg"},
      {"", "COMM=COMM_SUBFUNC|TYPE="},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.out, TerminalCommandText(c.in)) << c.in;
  // A field is at most 255 bytes.
  const std::string text = TerminalCommandText(("BUY_1|" + longCode + "|X").c_str());
  EXPECT_NE(std::string::npos, text.find("STOCKCODE=" + longCode.substr(0, 255) + "|STOCKNAME=X"));
}

std::vector<std::string> g_sent;
std::string Encrypt(int, const char* text, int len) { return std::string(text, static_cast<size_t>(len)); }
int Send(const char* text, int len) {
  g_sent.emplace_back(text, static_cast<size_t>(len));
  return -1;
}

// A page link reaches the terminal with the built text, also without a main window.
TEST_F(TradeCmds, TerminalCommandsReachTheTerminal) {
  g_EmbWt.encryptBuff = Encrypt;
  g_EmbWt.sendQuery = Send;
  g_sent.clear();
  EXPECT_EQ(1, DispatchInnerUrl("http://www.treeid/VORBJY_BUY_0|000001|PA|9.99|300"));
  g_pMainFrame = nullptr;
  ExecInnerUrlCmd("vorbjy_STKASSET");
  g_pMainFrame = frame;
  EXPECT_EQ((std::vector<std::string>{
                "COMM=COMM_QUERY_ENTRUST|TYPE=BUY|EXCHANGETYPE=2|STOCKCODE=000001|STOCKNAME=PA|PRICE=9.990|VOLUME=300",
                "COMM=COMM_QUERY_ENTRUST|TYPE=STKASSET"}),
            g_sent);
}

// The trading host's double: what it was handed, and its answer.
struct HostCall {
  int function;
  std::string text;
};
std::vector<HostCall> g_hostCalls;
int g_hostResult = 0;
const char* g_hostAnswer = "";
int HostFunction(int function, const void* in, int, void* out, int* outLen, int) {
  g_hostCalls.push_back({function, static_cast<const char*>(in)});
  const int n = static_cast<int>(std::strlen(g_hostAnswer)) + 1;
  if (out && outLen && *outLen >= n) {
    std::memcpy(out, g_hostAnswer, static_cast<size_t>(n));
    *outLen = n;
  }
  return g_hostResult;
}

// The timer of the usage statistics uploads a changed my-stocks list through the trading host
// every sixth tick, once: the upload clears the changed mark.
TEST_F(TradeCmds, ChangedMyStocksAreUploadedEverySixthTickOnce) {
  const std::string zxg = QelOsPath(std::string(g_UserDir) + GetZxgFileName());
  std::filesystem::create_directories(std::filesystem::path(zxg).parent_path());
  std::ofstream(zxg, std::ios::binary) << "0000001\r\n";
  g_ModuleEntry.pJelk_GetJyStatus = JyStatus;
  g_ModuleEntry.pJelk_DoBrannokGN = HostFunction;
  g_jyStatus = 1;
  g_hostResult = 0;
  g_hostAnswer = "";
  const int keptAuto = UserSettings.AutoCloud;
  UserSettings.AutoCloud = 1;
  auto tick = [&] { frame->SendMessage(WM_TIMER, kTimerUsage, 0); };
  // Up to the first upload (the count of ticks is the frame's own).
  g_bZxgChanged = 1;
  g_hostCalls.clear();
  for (int i = 0; i < 6 && g_hostCalls.empty(); ++i) tick();
  ASSERT_EQ(1u, g_hostCalls.size());
  EXPECT_EQ(0, g_bZxgChanged);
  // Unchanged: no upload; changed again: the sixth tick after the first uploads it.
  for (int i = 0; i < 6; ++i) tick();
  EXPECT_EQ(1u, g_hostCalls.size());
  g_bZxgChanged = 1;
  std::vector<int> uploadedAt;
  for (int i = 1; i <= 12; ++i) {
    const size_t before = g_hostCalls.size();
    tick();
    if (g_hostCalls.size() > before) uploadedAt.push_back(i);
    g_bZxgChanged = 1;
  }
  EXPECT_EQ((std::vector<int>{6, 12}), uploadedAt);
  UserSettings.AutoCloud = keptAuto;
  g_bZxgChanged = 0;
}

// Timer 7 pages the my-stocks quotes for the watch mark and for a plug-in page's ask as for a
// rolling row that shows them.
TEST_F(TradeCmds, TheWatchMarkAndAPluginPageAskForTheMyStocksPaging) {
  const UserSettingsRec kept = UserSettings;
  UserSettings.RollOpen = UserSettings.RollOpen_Slow = 0;
  const int write = g_WriteZXGHQ;
  g_WriteZXGHQ = 0;
  EXPECT_FALSE(frame->WantsMyStocksPaging());
  frame->m_bMyStocksWatch = TRUE;
  EXPECT_TRUE(frame->WantsMyStocksPaging());
  frame->m_bMyStocksWatch = FALSE;
  frame->m_bPluginWantsMyStocks = TRUE;
  EXPECT_TRUE(frame->WantsMyStocksPaging());
  frame->m_bPluginWantsMyStocks = FALSE;
  UserSettings.RollOpen = 1;
  UserSettings.InfoType = 1;
  EXPECT_TRUE(frame->WantsMyStocksPaging());
  UserSettings = kept;
  g_WriteZXGHQ = write;
}

// Timer 28 saves the usage statistics now and then while a usage-record flag is set, never while
// the broker file's PauseDeed is set or with both flags off.
TEST_F(TradeCmds, UsageStatisticsAreSavedWhileAUsageRecordFlagIsSet) {
  const std::string file = QelOsPath(UsageFilePath());
  auto savedWithin = [&](int ticks) {
    std::filesystem::remove(file);
    std::srand(7);
    for (int i = 0; i < ticks && !std::filesystem::exists(file); ++i) frame->SendMessage(WM_TIMER, kTimerUsage, 0);
    return std::filesystem::exists(file);
  };
  const int pause = g_BrokerPages.PauseDeed;
  EXPECT_FALSE(savedWithin(60));
  for (int flag : {0, 1}) {
    g_UsageRecordFlags[flag] = 1;
    EXPECT_TRUE(savedWithin(60)) << flag;
    g_BrokerPages.PauseDeed = 1;
    EXPECT_FALSE(savedWithin(60)) << flag;
    g_BrokerPages.PauseDeed = pause;
    g_UsageRecordFlags[flag] = 0;
  }
  std::filesystem::remove(file);
}

// Without the terminal the command text goes to the trading host once trading is logged in
// (before, the trading login opens and the host is not asked); a command the host does not offer
// is said in a box, a refused order is not (its ticket said so).
TEST_F(TradeCmds, WithoutTheTerminalTheTradingHostCarriesTheCommands) {
  g_ModuleEntry.pJelk_GetJyStatus = JyStatus;
  g_ModuleEntry.pJelk_DoBrannokGN = HostFunction;
  g_hostCalls.clear();
  g_jyStatus = 0;
  QelCtlTest::Scope scope;
  EXPECT_EQ(1, DispatchInnerUrl("http://www.treeid/VORBJY_BUY_1|600000|X|10.005|100"));
  EXPECT_TRUE(g_hostCalls.empty());
  EXPECT_EQ((std::vector<WPARAM>{33029}), PostedCommands());

  g_jyStatus = 1;
  g_hostResult = 1;
  EXPECT_TRUE(ImCommand("COMM=COMM_QUERY_ENTRUST|TYPE=SELL|EXCHANGETYPE=2|STOCKCODE=000001|STOCKNAME=PA|PRICE=9.990|VOLUME=300", TRUE));
  g_hostResult = 0;
  g_hostAnswer = "可卖数量不足";
  ExecInnerUrlCmd("VORBJY_BUY_1|600000|X|10.005|100");
  g_hostAnswer = "本系统暂不支持该交易功能(COMM_QUERY_ENTRUST:STKASSET)";
  ExecInnerUrlCmd("VORBJY_STKASSET");
  EXPECT_FALSE(ImCommand("not a terminal text", TRUE));
  ASSERT_EQ(3u, g_hostCalls.size());
  EXPECT_EQ(kJelkFnTerminalCommand, g_hostCalls[0].function);
  EXPECT_EQ("COMM=COMM_QUERY_ENTRUST|TYPE=BUY|EXCHANGETYPE=1|STOCKCODE=600000|STOCKNAME=X|PRICE=10.005|VOLUME=100",
            g_hostCalls[1].text);
  EXPECT_EQ("COMM=COMM_QUERY_ENTRUST|TYPE=STKASSET", g_hostCalls[2].text);
  ASSERT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  EXPECT_NE(std::string::npos, scope.Last(QelCtlTest::Kind::MessageBox)->text.find("STKASSET"));
  g_hostAnswer = "";
}

// "hqjy" shows the grid and opens trading when it is not logged in; "flatjy" opens trading, or
// the trading layout when it is logged in (none here: nothing).
TEST_F(TradeCmds, QuotesBesideTradingAndTheTradingLayout) {
  g_ModuleEntry.pJelk_GetJyStatus = nullptr;
  ExecInnerUrlCmd("hqjy_anything");
  ExecInnerUrlCmd("flatjy");
  EXPECT_EQ((std::vector<WPARAM>{33039}), PostedCommands());
  g_ModuleEntry.pJelk_GetJyStatus = JyStatus;
  g_jyStatus = 0;
  ExecInnerUrlCmd("HQJY");
  ExecInnerUrlCmd("flatjy");
  EXPECT_EQ((std::vector<WPARAM>{33039, 33029, 33029}), PostedCommands());
  g_jyStatus = 1;
  ExecInnerUrlCmd("hqjy");
  ExecInnerUrlCmd("flatjy");
  EXPECT_EQ((std::vector<WPARAM>{33039}), PostedCommands());
}

// Edition 19 with the unified-account mode: a kind without a bound sub-account asks to bind one
// and does nothing on No; a bound kind switches the grid (9308 for kind 5) with the flag cleared
// only meanwhile. Other editions have neither step.
TEST_F(TradeCmds, BindingStepOfTheUnifiedAccountEditions) {
  QelCtlTest::Scope scope;
  g_bOneAccountMode = 1;
  OneAccountRecords().resize(1);
  OneAccountRecords()[0].wHostType = 3;
  g_OneAccountHead.wCount = 1;
  scope.AnswerBox(u8"您未關聯該類型的交易帳號", IDNO);
  EXPECT_TRUE(TradeEditionSteps(19, 5));
  ASSERT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  EXPECT_EQ(IDNO, scope.Last(QelCtlTest::Kind::MessageBox)->result);
  EXPECT_TRUE(PostedCommands().empty());
  EXPECT_TRUE(Routes().empty());
  EXPECT_FALSE(TradeEditionSteps(0, 5));
  EXPECT_TRUE(Routes().empty());
  OneAccountRecords()[0].wHostType = 5;
  EXPECT_FALSE(TradeEditionSteps(19, 5));
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  ASSERT_FALSE(Routes().empty());
  EXPECT_EQ(static_cast<UINT>(WM_COMMAND), Routes().back().msg);
  EXPECT_EQ(9308u, Routes().back().w);
  EXPECT_EQ(1, GridSwitchFlag);
  // Without the mode the kind is not looked for.
  g_bOneAccountMode = 0;
  EXPECT_FALSE(TradeEditionSteps(19, 4));
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
}

std::vector<std::pair<int, int>> g_triggers;
int Trigger(int code, int value) {
  g_triggers.emplace_back(code, value);
  return 0;
}

// The switches reach the trigger only while it is loaded and QSRun is on.
TEST_F(TradeCmds, BrokerRunSwitchesNeedTheTriggerAndQsRun) {
  g_triggers.clear();
  EmbUiSettings.QSRun = 1;
  ExecInnerUrlCmd("addinwt_on");
  g_QsRun.pQS_Trigger = Trigger;
  EmbUiSettings.QSRun = 0;
  ExecInnerUrlCmd("addinwt_on");
  EXPECT_TRUE(g_triggers.empty());
  EmbUiSettings.QSRun = 1;
  for (const char* c : {"addinwt_on", "ADDINWT_OFF", "lockwt_on", "lockwt_off", "lockwt_onx"}) ExecInnerUrlCmd(c);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {4, 0}, {5, 0}}), g_triggers);
}

// "jylogin/5" of the futures trade edition without a futures login: in the unified-account mode
// the unified login window runs as the trade-login window (a login shows the trading bar and the
// tree bar), else the futures trading command (33001) takes it.
TEST_F(TradeCmds, FuturesLoginOfTheUnifiedAccountModeRunsTheUnifiedWindow) {
  const int keptCtp = g_CTPWTVersion, keptNoTrading = g_bNoTrading;
  g_CTPWTVersion = 1;
  g_bNoTrading = 1;   // 33001 then says so in a box
  ASSERT_FALSE(IsCtpJyLogin());
  QelCtlTest::Scope scope;
  scope.AnswerBox(u8"不支持交易功能", IDOK);
  ExecInnerUrlCmd("jylogin/5");
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::Dialog));
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));

  g_bOneAccountMode = 1;
  int windows = 0;
  int answer = IDCANCEL;
  scope.AnswerDialog(CLogoDlgUnified::IDD, [&](CWnd* w) {
    ++windows;
    static_cast<CDialog*>(w)->EndDialog(answer);
  });
  frame->ShowControlBar(&frame->GetTreeBar(), FALSE, FALSE);
  frame->ShowControlBar(&frame->GetAssistBar(), FALSE, FALSE);
  ExecInnerUrlCmd("jylogin/5");
  QelTest::Pump();
  EXPECT_EQ(1, windows);
  EXPECT_FALSE(frame->GetTreeBar().IsWindowVisible());
  EXPECT_FALSE(frame->GetAssistBar().IsWindowVisible());
  answer = IDOK;
  ExecInnerUrlCmd("jylogin/5");
  QelTest::Pump();
  EXPECT_EQ(2, windows);
  EXPECT_TRUE(frame->GetTreeBar().IsWindowVisible());
  EXPECT_TRUE(frame->GetAssistBar().IsWindowVisible());
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  g_CTPWTVersion = keptCtp;
  g_bNoTrading = keptNoTrading;
}

}  // namespace
