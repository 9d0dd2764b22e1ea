// The trading entry: F12's command by edition, the account refusals of stock trading, the
// outside order program whose path is asked again until it starts or the user cancels, and the
// along-with order program and the information-centre login (33026 to 33028).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "sectors/blocks/customblocks.h"
#include "comm/hostconnect.h"
#include "comm/configreaders.h"
#include "datastore/hqdatamgr.h"
#include "frame/infocmds.h"
#include "keyguyfixture.h"
#include "extlibs/ostrid/ostrid.h"
#include "login/accountkinds.h"
#include "login/loginfiles.h"
#include "login/loginstate.h"
#include "login/userrights.h"
#include "platform/sys/profile.h"
#include "toolkit/inputdlg.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "units/frameservices.h"
#include "units/padlist.h"

using QelCtlTest::Press;
using QelCtlTest::Scope;

namespace {

TEST(FrameTradeEntry, F12CommandByEdition) {
  const struct {
    int ctp, qh;
    BOOL added;
    int cur;
    UINT cmd;
    BOOL f9 = FALSE;
  } cases[] = {
      {1, 1, TRUE, 2, 33001},   // futures edition first
      {1, 0, TRUE, 2, 33004},   // added program 2 without asking
      {0, 0, TRUE, 1, 33003},  {0, 0, TRUE, 0, 0}, {0, 0, TRUE, -1, 0},
      {0, 0, FALSE, 2, 0},      // CurAddedWT without a configured program
      {0, 1, FALSE, 0, 0},
      {0, 0, FALSE, 0, 33005, TRUE},   // the F9 order program as the edition's trade program
      {0, 0, TRUE, 1, 33003, TRUE},    // after the added programs
      {1, 1, FALSE, 0, 33001, TRUE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.cmd, TradeEntryCommand(c.ctp, c.qh, c.added, c.cur, c.f9))
        << c.ctp << c.qh << c.added << c.cur << c.f9;
}

TEST(FrameTradeEntry, StockTradingRefusals) {
  int ask = 9;
  EXPECT_STREQ("请以统一帐号登录，由绑定的交易帐号进行交易!", StockTradingRefusal(20, 999, true, &ask));
  EXPECT_EQ(0, ask);
  const char* q = StockTradingRefusal(0, 27, true, &ask);
  ASSERT_NE(nullptr, q);
  EXPECT_NE(nullptr, std::strstr(q, "非交易用户不能进行交易"));
  EXPECT_EQ(1, ask);
  EXPECT_STREQ("当前版本设置，不支持交易功能!", StockTradingRefusal(0, kKindServiceUser, false, &ask));
  EXPECT_EQ(0, ask);
  EXPECT_EQ(nullptr, StockTradingRefusal(0, 3, false, &ask));
  EXPECT_EQ(nullptr, StockTradingRefusal(20, 3, false, &ask));
  // The unified single-account login of editions 4, 19 and 20: an account must be bound; with one,
  // the account-type checks of the other logins do not apply.
  const struct {
    int broker, bound;
    const char* text;
  } unified[] = {{19, 0, "您尚未关联交易帐号"}, {4, 0, "如果您尚未关联交易账号"}, {20, 0, "您尚未绑定交易帐号"},
                 {20, 1, nullptr}, {19, 2, nullptr}};
  for (const auto& c : unified) {
    const char* r = StockTradingRefusal(c.broker, 999, true, &ask, true, c.bound);
    if (c.text) {
      ASSERT_NE(nullptr, r) << c.broker;
      EXPECT_EQ(r, std::strstr(r, c.text)) << c.broker;
    } else {
      EXPECT_EQ(nullptr, r) << c.broker << " " << c.bound;
    }
    EXPECT_EQ(0, ask);
  }
  EXPECT_STREQ("当前版本设置，不支持交易功能!", StockTradingRefusal(20, kKindServiceUser, false, &ask, true, 1));
  EXPECT_NE(nullptr, StockTradingRefusal(23, 27, true, &ask, true, 0)) << "another edition: the usual checks";
  EXPECT_EQ(1, ask);
  g_bNoTrading = 1;   // a version without trading refuses every account after the login checks
  EXPECT_STREQ("当前版本设置，不支持交易功能!", StockTradingRefusal(0, 3, false, &ask));
  EXPECT_STREQ("请以统一帐号登录，由绑定的交易帐号进行交易!", StockTradingRefusal(20, 999, false, &ask));
  g_bNoTrading = 0;
}

// HasFlatJY opens the system layout "JY1_ZQJY" by its command; a user layout of that name or no
// switch gives none.
TEST(FrameTradeEntry, FlatTradingLayoutIsTheSystemLayoutOfItsName) {
  const std::vector<PadInfo> keptList = PadList;
  const int keptSys = PadSysCount, keptCloud = PadCloudCount, keptFlat = g_HasFlatJY;
  auto pad = [](const char* name) {
    PadInfo p{};
    std::snprintf(p.name, sizeof p.name, "%s", name);
    return p;
  };
  PadList = {pad("综合排名"), pad("jy1_zqjy"), pad("JY1_ZQJY")};
  PadSysCount = 2;
  PadCloudCount = 0;
  g_HasFlatJY = 0;
  EXPECT_EQ(0u, FlatTradeLayoutCommand());
  g_HasFlatJY = 1;
  EXPECT_EQ(2501u, FlatTradeLayoutCommand());
  PadList = {pad("综合排名"), pad("JY1_ZQJY")};
  PadSysCount = 1;
  EXPECT_EQ(0u, FlatTradeLayoutCommand()) << "a user layout is not the trading layout";
  PadList = keptList;
  PadSysCount = keptSys;
  PadCloudCount = keptCloud;
  g_HasFlatJY = keptFlat;
}

class FrameTradeEntryLive : public KeyGuyWindow {
 protected:
  void SetUp() override {
    KeyGuyWindow::SetUp();
    std::strcpy(m_savedCfg, g_ConnectCfg);
    std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%sConnect.cfg", g_ProgramDir);
    m_savedPrograms = g_nWtPrograms;
    g_nWtPrograms = 0;
  }
  void TearDown() override {
    g_nWtPrograms = m_savedPrograms;
    std::strcpy(g_ConnectCfg, m_savedCfg);
    KeyGuyWindow::TearDown();
  }
  char m_savedCfg[MAX_PATH] = {};
  int m_savedPrograms = 0;
};

TEST_F(FrameTradeEntryLive, OutsideProgramPathAskedAgainStoredAndCancelled) {
  const std::string missing = std::string(g_ProgramDir) + "nowt/order.exe";
  const std::string second = std::string(g_ProgramDir) + "nowt/other.exe";
  WritePrivateProfileString("EXTERN", "WTPATH", missing.c_str(), g_ConnectCfg);
  Scope scope;
  int asked = 0;
  scope.AnswerDialog(kInputDlgId, [&](CWnd* w) {
    ++asked;
    CString text;
    w->GetDlgItem(CInputDlg::kEditId)->GetWindowText(text);
    EXPECT_STREQ(asked == 1 ? missing.c_str() : second.c_str(), text) << asked;
    if (asked == 1) {
      w->GetDlgItem(CInputDlg::kEditId)->SetWindowText(second.c_str());
      Press(w, IDOK);
    } else {
      Press(w, IDCANCEL);
    }
  });
  frame->SendMessage(WM_COMMAND, 33029, 0);
  EXPECT_EQ(2, asked) << "asked again after the stored path failed, ended by Cancel";
  char stored[MAX_PATH] = {};
  GetPrivateProfileString("EXTERN", "WTPATH", "", stored, sizeof stored, g_ConnectCfg);
  EXPECT_EQ(second, stored);
}

TEST(FrameTradeEntry, AlongProgramPathMacrosAndLength) {
  const std::string at199 = "C:\\" + std::string(196, 'a');
  EXPECT_EQ(199u, at199.size());
  EXPECT_EQ(at199, AlongProgramPath(at199.c_str()));
  EXPECT_EQ("", AlongProgramPath((at199 + "b").c_str())) << "cut short it would name another program";
  EXPECT_EQ("", AlongProgramPath(""));
  const std::string dated = AlongProgramPath("d:\\jy\\#YYYYMMDD#.exe");
  EXPECT_EQ(std::string::npos, dated.find('#')) << dated;
  EXPECT_EQ(std::string("d:\\jy\\.exe").size() + 8, dated.size()) << dated;
}

TEST_F(FrameTradeEntryLive, AlongProgramAndInformationCentreStart) {
  const std::string along = std::string(g_ProgramDir) + "along.out";
  const std::string centre = std::string(g_ProgramDir) + "centre.out";
  WritePrivateProfileString("EXTERN", "AlongPathFile", RecordingProgram("jy/along.sh", along).c_str(), g_ConnectCfg);
  RecordingProgram("infocenter/Kaldrin.exe", centre);
  frame->SendMessage(WM_COMMAND, 33026, 0);
  EXPECT_EQ("0:", RecordedArgs(along, std::chrono::seconds(30))) << "started without arguments";
  frame->SendMessage(WM_COMMAND, 33027, 0);
  char handle[24];
  std::snprintf(handle, sizeof handle, "%X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(frame->GetSafeHwnd())));
  EXPECT_EQ(std::string("1:") + handle, RecordedArgs(centre, std::chrono::seconds(30)));
  // Without a trading login 33028 hands nothing over.
  std::filesystem::remove(QelOsPath(along));
  frame->SendMessage(WM_COMMAND, 33028, 0);
  EXPECT_EQ("", RecordedArgs(along, std::chrono::seconds(1)));
  WritePrivateProfileString("EXTERN", "AlongPathFile", nullptr, g_ConnectCfg);
}

TEST_F(FrameTradeEntryLive, BackToQuotesOpensTheGridWithoutALoginWhileConnected) {
  g_bHostOnline[kQuoteHost] = TRUE;
  Scope scope;
  frame->SendMessage(WM_COMMAND, 372, 0);
  g_bHostOnline[kQuoteHost] = FALSE;
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::Dialog)) << "no login window while connected";
  EXPECT_NE(nullptr, dynamic_cast<CRecGridView*>(g_ViewManager.m_pActiveView));
}

// 629 with the chat module off (the start-up clears HasRuvek, and with it right 106): nothing is
// shown, no module is loaded and the function-tree bar stays as it was.
TEST_F(FrameTradeEntryLive, ChatCommandDoesNothingWhileTheChatModuleIsOff) {
  ASSERT_EQ(0, g_HasRuvek);
  ASSERT_EQ(0, HasRight106());
  CTreeBar& tree = frame->GetTreeBar();
  const BOOL shown = tree.IsWindowVisible();
  const int page = tree.GetCurPage();
  Scope scope;
  frame->SendMessage(WM_COMMAND, 629, 0);
  QelTest::Pump();
  EXPECT_TRUE(scope.Log().empty());
  EXPECT_FALSE(IsOptModuleLoaded(kOptIm));
  EXPECT_EQ(shown, tree.IsWindowVisible());
  EXPECT_EQ(page, tree.GetCurPage());
}

// 4835 goes to the futures plug-in for what it trades, to the trading host for markets 8 and 9
// (plain) and 63 (flagged) when trading is built in, and nowhere for any other security.
TEST(FrameTradeEntry, LightningOrderRouteByModuleAndMarket) {
  const struct {
    bool futures, builtIn;
    int market;
    LightningRoute route;
  } cases[] = {
      {true, true, 0, LightningRoute::kFutures},  {true, false, 8, LightningRoute::kFutures},
      {false, true, 8, LightningRoute::kStock},   {false, true, 9, LightningRoute::kStock},
      {false, true, 63, LightningRoute::kStockFlagged},
      {false, true, 0, LightningRoute::kNone},    {false, true, 1, LightningRoute::kNone},
      {false, false, 8, LightningRoute::kNone},   {false, false, 63, LightningRoute::kNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.route, LightningOrderRoute(c.futures, c.builtIn, c.market)) << c.futures << c.builtIn << c.market;
}

// 32929: nothing without trading; the rights text before the stock module's login; the trade
// settings dialog (2) once logged in. 4835 without a security of its markets only says so.
TEST_F(FrameTradeEntryLive, TradeSettingsAskForTheLoginFirstAndTheLightningOrderRefusesOtherSecurities) {
  static int s_status = 0;
  static std::vector<int> s_dialogs;
  s_dialogs.clear();
  const ModuleEntryPointers kept = g_ModuleEntry;
  const int keptMode = g_nLoginMode, keptCtp = g_CTPWTVersion;
  const BYTE keptQs = g_QSWTVersion;
  g_nLoginMode = 0;
  g_CTPWTVersion = 0;
  g_QSWTVersion = 0;
  g_ModuleEntry.tcInitialised = FALSE;
  g_ModuleEntry.pJelk_GetJyStatus = [](char*, int*, int) { return s_status; };
  g_ModuleEntry.pJelk_GetDlg = [](int tool) {
    s_dialogs.push_back(tool);
    return TRUE;
  };
  Scope scope;
  frame->SendMessage(WM_COMMAND, 32929, 0);
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::MessageBox)) << "no trading in the edition";
  g_ModuleEntry.tcInitialised = TRUE;
  frame->SendMessage(WM_COMMAND, 32929, 0);
  ASSERT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  EXPECT_NE(std::string::npos, scope.Last(QelCtlTest::Kind::MessageBox)->text.find(
                                   reinterpret_cast<const char*>(u8"交易未登")));
  EXPECT_TRUE(s_dialogs.empty());
  s_status = 1;
  frame->SendMessage(WM_COMMAND, 32929, 0);
  EXPECT_EQ((std::vector<int>{2}), s_dialogs);
  g_QSWTVersion = 1;
  frame->SendMessage(WM_COMMAND, 32929, 0);
  EXPECT_EQ(1u, s_dialogs.size()) << "the broker's own terminal has no such settings";

  frame->SendMessage(WM_COMMAND, 4835, 0);
  ASSERT_EQ(2, scope.Count(QelCtlTest::Kind::MessageBox));
  EXPECT_NE(std::string::npos, scope.Last(QelCtlTest::Kind::MessageBox)->text.find(
                                   reinterpret_cast<const char*>(u8"不能使用此")));
  g_ModuleEntry = kept;
  g_nLoginMode = keptMode;
  g_CTPWTVersion = keptCtp;
  g_QSWTVersion = keptQs;
}

// 4835 for a security of markets 8, 9 or 63 while the stock module is logged in hands the trading
// host its lightning order (7, or 17 for 63) with no security; before the login only the rights
// text shows.
TEST_F(FrameTradeEntryLive, TheLightningOrderGoesToTheTradingHostByMarket) {
  struct Call {
    int function;
    std::string code, text1, text2;
  };
  static std::vector<Call> s_calls;
  static int s_status = 0;
  s_calls.clear();
  s_status = 0;
  const ModuleEntryPointers kept = g_ModuleEntry;
  const int keptMode = g_nLoginMode, keptCtp = g_CTPWTVersion, keptOverride = g_nCurGpOverride;
  g_nLoginMode = 0;
  g_CTPWTVersion = 0;
  g_ModuleEntry.tcInitialised = TRUE;
  g_ModuleEntry.pJelk_GetJyStatus = [](char*, int*, int) { return s_status; };
  g_ModuleEntry.pJelk_TradeFunc = [](int function, const char* code, const char* t1, const char* t2) {
    s_calls.push_back({function, code, t1, t2});
    return 1;
  };
  const int index = g_pHqDataMgr->GetIndexByCode("600000", FALSE);
  ASSERT_GE(index, 0);
  StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
  const BYTE market = s->nMarket;
  g_nCurGpOverride = index;
  Scope scope;
  s->nMarket = 8;
  frame->SendMessage(WM_COMMAND, 4835, 0);
  EXPECT_TRUE(s_calls.empty()) << "not logged in";
  ASSERT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  s_status = 1;
  for (int m : {8, 9, 63}) {
    s->nMarket = static_cast<BYTE>(m);
    frame->SendMessage(WM_COMMAND, 4835, 0);
  }
  s->nMarket = market;
  g_nCurGpOverride = keptOverride;
  ASSERT_EQ(3u, s_calls.size());
  const int functions[] = {7, 7, 17};
  for (size_t i = 0; i < s_calls.size(); ++i) {
    EXPECT_EQ(functions[i], s_calls[i].function) << i;
    EXPECT_EQ("0000", s_calls[i].code);
    EXPECT_EQ("", s_calls[i].text1);
    EXPECT_EQ("", s_calls[i].text2);
  }
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  g_ModuleEntry = kept;
  g_nLoginMode = keptMode;
  g_CTPWTVersion = keptCtp;
}

// The trading host's logout (module code 29): with the trading modules loaded the account cache
// of a login no longer valid goes; a trade-only login restarts the program instead.
TEST_F(FrameTradeEntryLive, TheTradeLogoutDropsTheStaleAccountCacheOrRestartsATradeOnlyLogin) {
  const ModuleEntryPointers kept = g_ModuleEntry;
  const int keptMode = g_nLoginMode, keptCloud = UserSettings.AutoCloud, keptZjzh = EmbUiSettings.ZXGUseZjzh;
  const BOOL keptHost = g_bHostOnline[kQuoteHost];
  g_nLoginMode = 0;
  UserSettings.AutoCloud = 0;
  EmbUiSettings.ZXGUseZjzh = 0;
  g_bReLogin = 0;
  const std::string cache = UserFilePath("clcache.dat");
  auto writeStale = [&] { std::ofstream(QelOsPath(cache.c_str()), std::ios::binary) << "stale"; };
  auto cached = [&] { return std::filesystem::exists(QelOsPath(cache.c_str())); };
  Scope scope;
  writeStale();
  frame->OnModuleCommand(29, 0);
  EXPECT_TRUE(cached()) << "without the trading modules the step does not run";
  g_ModuleEntry.tcInitialised = TRUE;
  g_ModuleEntry.pJelk_GetJyStatus = [](char*, int*, int) { return 0; };
  frame->OnModuleCommand(29, 0);
  EXPECT_FALSE(cached());
  EXPECT_EQ(0, g_bReLogin);
  // Login tab 2 without the quote host and the bar filling the frame: the program starts again.
  writeStale();
  g_bHostOnline[kQuoteHost] = FALSE;
  frame->OnModuleCommand(30, 1);
  g_nLoginMode = 2;
  frame->OnModuleCommand(29, 0);
  EXPECT_EQ(1, g_bReLogin);
  EXPECT_TRUE(cached());
  MSG m;
  EXPECT_TRUE(PeekMessage(&m, frame->GetSafeHwnd(), WM_CLOSE, WM_CLOSE, PM_REMOVE));
  g_bReLogin = 0;
  std::filesystem::remove(QelOsPath(cache.c_str()));
  g_ModuleEntry = kept;
  g_nLoginMode = keptMode;
  g_bHostOnline[kQuoteHost] = keptHost;
  UserSettings.AutoCloud = keptCloud;
  EmbUiSettings.ZXGUseZjzh = keptZjzh;
}

// 5403: once the trading modules hold the account, the information library gets the login name
// of the account and its branch.
TEST_F(FrameTradeEntryLive, TheLoadedTradingModulesPassTheLoginNameToTheInformationLibrary) {
  const ModuleEntryPointers kept = g_ModuleEntry;
  const int keptGuest = g_bGuest;
  char keptUser[sizeof g_szLoginUser];
  std::memcpy(keptUser, g_szLoginUser, sizeof keptUser);
  g_bGuest = 0;
  std::snprintf(g_szLoginUser, sizeof g_szLoginUser, "%s", "trader58");
  INFO_SetLoginName("before", 0, 0, "");
  Scope scope;
  frame->SendMessage(WM_COMMAND, 5403, 0);
  EXPECT_EQ("before", INFO_GetStartState().loginName) << "no trading modules, nothing to read";
  g_ModuleEntry.tcInitialised = TRUE;
  g_ModuleEntry.pJelk_GetJyStatus = [](char*, int*, int) { return 1; };
  frame->SendMessage(WM_COMMAND, 5403, 0);
  const std::string name = INFO_GetStartState().loginName;
  EXPECT_EQ(0u, name.rfind("trader58|", 0)) << name;
  EXPECT_EQ(std::string("trader58|").size() + 4, name.size()) << name;
  g_ModuleEntry = kept;
  g_bGuest = keptGuest;
  std::memcpy(g_szLoginUser, keptUser, sizeof keptUser);
}

}  // namespace
