// The main frame's information commands: the research-report addresses of 6054 from the
// edition's host and counts, and what the commands show when the information library and the
// notices have nothing (connect without the quote host, no notice, no behaviour data, a failed
// report download).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/rightsrecord.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/globalstate.h"
#include "app/settings/usersettings.h"
#include "app/notefile.h"
#include "app/predicates.h"
#include "app/settings/brokerpages.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/marketclock.h"
#include "formula/condselectdlg.h"
#include "formula/formuladlgs.h"
#include "extlibs/ostrid/ostrid.h"
#include "formula/hostcallbacks.h"
#include "frame/frametimers.h"
#include "frame/frameutil.h"
#include "frame/helppages.h"
#include "frame/infocmds.h"
#include "frame/mainframe.h"
#include "info/dialogs/searchdlgs.h"
#include "info/openers/urlopen.h"
#include "platform/sys/profile.h"
#include "trade/optmodules.h"
#include "platform/sys/registry.h"
#include "toolkit/inputdlg.h"
#include "login/accountkinds.h"
#include "login/loginstate.h"
#include "records/stockrecs.h"
#include "platform/ctl/ctltest.h"
#include "platform/ctl/menu.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"
#include "trade/modulehost.h"
#include "units/padlist.h"

using QelCtlTest::Kind;
using QelCtlTest::Scope;

namespace {

const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// 96-byte position entries, each beginning with its code.
std::string Positions(std::initializer_list<const char*> codes) {
  std::string b;
  for (const char* c : codes) {
    std::string e(96, '\0');
    std::memcpy(e.data(), c, std::strlen(c));
    b += e;
  }
  return b;
}

}  // namespace

TEST(ResearchReports, AddressesTakeTheHostCodesAndTheirCounts) {
  ResearchReportSettings s;
  std::strcpy(s.host, "https://r.example");
  for (int i = 0; i < 5; ++i) s.counts[i] = i + 1;   // 1, 2, 3, 4, 5
  const std::string cc = Positions({"600000", "000001", "300750", "601398", "000002"});
  const BYTE* p = reinterpret_cast<const BYTE*>(cc.data());
  struct Case {
    int kind;
    const char* codes;
    int ccCount;
    const char* url;
  } cases[] = {
      // A search: its codes, the first count.
      {0, "600000,000001", 5, "https://r.example/YCPJ/YJBGByCodes.aspx?codes=600000,000001&topcount=1"},
      // The positions' reports: the first (second count = 2) entries, the third count.
      {1, "", 5, "https://r.example/YCPJ/YJBGByCodes.aspx?codes=600000,000001&topcount=3"},
      // The positions' notices: cut at the fourth count, the fifth count.
      {2, "", 5, "https://r.example/YCPJ/GSGGByCodes.aspx?codes=600000,000001,300750,601398&topcount=5"},
      // Fewer positions than the count.
      {2, "", 1, "https://r.example/YCPJ/GSGGByCodes.aspx?codes=600000&topcount=5"},
      // Nothing to ask for.
      {1, "", 0, ""},
      {0, "", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(ResearchReportUrl(s, c.kind, c.codes, p, c.ccCount), c.url);
  }
  s.host[0] = 0;
  EXPECT_EQ(ResearchReportUrl(s, 0, "600000", p, 0), "") << "no research host";
}

namespace {

class FrameInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseTestResourceLibrary());
    const std::string tmpl = MakeTestRoot("frameinfo");
    ASSERT_FALSE(tmpl.empty());
    m_dir = tmpl;
    std::strcpy(m_savedCfg, g_ConnectCfg);
    std::strcpy(m_savedUser, g_UserDir);
    std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%s/Connect.cfg", tmpl.c_str());
    std::snprintf(g_UserDir, sizeof g_UserDir, "%s/", tmpl.c_str());
    std::filesystem::create_directory(m_dir / "tmp");
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    frame->ShowWindow(SW_SHOW);
    QelTest::Pump();
  }
  void TearDown() override {
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    frame = nullptr;
    QelTest::Pump();
    std::strcpy(g_ConnectCfg, m_savedCfg);
    std::strcpy(g_UserDir, m_savedUser);
    g_HasNote = g_HasLog = 0;
    g_bHostOnline[0] = FALSE;
    std::filesystem::remove_all(m_dir);
  }
  void Command(UINT id) {
    frame->SendMessage(WM_COMMAND, id, 0);
    QelTest::Pump();
  }
  CMainFrame* frame = nullptr;
  std::filesystem::path m_dir;
  char m_savedCfg[MAX_PATH] = {}, m_savedUser[MAX_PATH] = {};
};

}  // namespace

TEST_F(FrameInfo, CommandsSayWhenThereIsNothingAndNeverClaimSuccess) {
  Scope scope;
  // Without the information host the command is disabled; with it, it needs the quote host.
  Command(kCmdConnectInfo);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 0);
  std::ofstream(g_ConnectCfg) << "[INFOHOST]\nInfo=1\n";
  Command(kCmdConnectInfo);
  ASSERT_EQ(scope.Count(Kind::MessageBox), 1);
  EXPECT_NE(scope.Last(Kind::MessageBox)->text.find(U8(u8"行情主站")), std::string::npos);
  // Connected: the library is asked (it stays unconnected), quietly.
  g_bHostOnline[0] = TRUE;
  Command(kCmdConnectInfo);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 1);

  // Server notices: none without the edition's notices; "no notice" when neither kind has one.
  Command(kCmdServerNotice);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 1);
  g_HasNote = 1;
  Command(kCmdServerNotice);
  ASSERT_EQ(scope.Count(Kind::MessageBox), 2);
  EXPECT_NE(scope.Last(Kind::MessageBox)->text.find(U8(u8"公告")), std::string::npos);
  // An empty notice file shows nothing either.
  std::ofstream(m_dir / "tmp" / "urgent.dat") << "  \r\n";
  Command(kCmdServerNotice);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 3);
  EXPECT_FALSE(frame->SendMessage(kMsgUrgentPage, 0, 0)) << "7172: nothing to show";

  // 611 with the behaviour log on: the library has no data.
  g_HasLog = 1;
  Command(kCmdMultiPurpose);
  ASSERT_EQ(scope.Count(Kind::MessageBox), 4);
  EXPECT_NE(scope.Last(Kind::MessageBox)->text.find(U8(u8"資訊")), std::string::npos);
  g_HasLog = 0;

  // 611 with the deep-data module's trading page open: its automatic page, nothing else.
  std::vector<std::string> inner;
  SetInnerUrlHandler([&inner](const std::string& command) { inner.push_back(command); });
  g_bDeepTradePageOpen = 1;
  Command(kCmdMultiPurpose);
  g_bDeepTradePageOpen = 0;
  SetInnerUrlHandler(nullptr);
  EXPECT_EQ(inner, std::vector<std::string>{"deep_auto"});
  EXPECT_EQ(scope.Count(Kind::MessageBox), 4);
}

TEST_F(FrameInfo, ResearchReportSearchReportsAFailedDownload) {
  std::ofstream(g_ConnectCfg) << "[Other]\nResearchHost=https://127.0.0.1:1\nReportCount1=0\n";
  const ResearchReportSettings s = ReadResearchReportSettings();
  EXPECT_STREQ(s.host, "https://127.0.0.1:1");
  EXPECT_EQ(s.counts[0], 1) << "a count is at least 1";
  EXPECT_EQ(s.counts[4], 5) << "5 by default";

  Scope scope;
  int runs = 0;
  scope.AnswerDialog(CReportSearchDlg::IDD, [&runs](CWnd* dlg) {
    if (runs++ == 0) return QelCtlTest::Press(dlg, IDCANCEL);
    dlg->SetDlgItemText(CReportSearchDlg::kCodes, "600000");
    QelCtlTest::Press(dlg, IDOK);
  });
  // Cancelled: nothing fetched, nothing said.
  EXPECT_EQ(frame->SendMessage(kMsgResearchReports, 0, 0), 0);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 0);
  // Codes given, the host unreachable: "取数据失败!", no page.
  EXPECT_EQ(frame->SendMessage(kMsgResearchReports, 0, 0), 0);
  ASSERT_EQ(scope.Count(Kind::MessageBox), 1);
  EXPECT_EQ(scope.Last(Kind::MessageBox)->type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
  EXPECT_FALSE(std::filesystem::exists(m_dir / "meta_vardisk.htm"));
  // Without positions the positions' reports ask for nothing.
  EXPECT_EQ(frame->SendMessage(kMsgResearchReports, 1, 0), 0);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 1);
}

// The information pages' rules: the broker file's keys, the service pages' refusals by login tab,
// account kind and broker, the company web site's markets and classes, 2258's pages.
TEST(InfoPages, RulesOfTheBrokerPagesAndTheSecurityPages) {
  EXPECT_EQ(ZxCenterKey(904), "ZxCenter");
  EXPECT_EQ(ZxCenterKey(905), "ZxCenter2");
  EXPECT_EQ(ZxCenterKey(908), "ZxCenter5");

  struct Refusal {
    UINT id;
    int tab;
    short kind;
    int broker;
    const char* text;   // null: the page opens
  };
  const Refusal refusals[] = {
      {5415, 1, kKindServiceUser, 0, "交易用户身份请在交易委托功能中修改密码!"},   // trading login
      {5415, 0, kKindFunds, 0, "交易用户身份请在交易委托功能中修改密码!"},          // trading kind
      {5415, 0, kKindServiceUser, 1, "该用户类型不能使用修改密码功能!"},
      {5415, 3, kKindServiceUser, 0, nullptr},
      {5407, 0, kKindServiceUser, 0, "非交易用户不能进行此操作。"},
      {5407, 2, kKindServiceUser, 0, nullptr},
      {5410, 0, kKindServiceUser, 0,
       "尊敬的客户，非常抱歉，此处仅供注册客户修改个人信息，\r\n如果您是交易客户，还请进入交易模块直接修改或到营业部临柜办理，谢谢！"},
      {5409, 1, kKindFunds, 0, nullptr},
  };
  ASSERT_TRUE(IsUserAccountType(kKindServiceUser));
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(testing::Message() << r.id << " tab " << r.tab << " kind " << r.kind << " broker " << r.broker);
    const char* got = ServicePageRefusal(r.id, r.tab, r.kind, r.broker);
    if (!r.text) EXPECT_EQ(got, nullptr);
    else EXPECT_STREQ(got, r.text);
  }

  struct Site {
    short market;
    const char* code;
    bool has;
  };
  const Site sites[] = {{1, "600000", true}, {0, "000001", true}, {0, "300750", true}, {1, "900901", true},
                        {1, "000001", false}, {0, "159915", false}, {31, "00700", true}, {47, "IF2606", false}};
  for (const Site& c : sites) {
    SCOPED_TRACE(c.code);
    StockInfo s{};
    s.nMarket = c.market;
    std::memcpy(s.Code, c.code, std::strlen(c.code));
    EXPECT_EQ(HasCompanyWebSite(&s), c.has);
  }
  EXPECT_FALSE(HasCompanyWebSite(nullptr));

  EXPECT_STREQ(TopicPageOf(-5, true), "gg_zxts_sql");
  EXPECT_STREQ(TopicPageOf(-3, true), "gg_ztfx_sql");
  EXPECT_STREQ(TopicPageOf(-2, false), "gg_lyb");
  EXPECT_STREQ(TopicPageOf(7, false), "gg_jyds");

  for (const char* ok : {"http://a.example/x", "HTTPS://a.example", "http://www.treeid/MYUSERINFO"})
    EXPECT_TRUE(IsConfiguredWebAddress(ok)) << ok;
  for (const char* bad : {"", "file:///etc/passwd", "calc.exe", "ftp://a.example", "javascript:alert(1)"})
    EXPECT_FALSE(IsConfiguredWebAddress(bad)) << bad;
}

// A new frame hands the information library the host services, itself, its folders, the
// connection file and its notification message, then the login name with the branch number.
TEST_F(FrameInfo, TheFrameStartsTheInformationLibrary) {
  const InfoStartState& st = INFO_GetStartState();
  EXPECT_EQ(1, st.initialised);
  EXPECT_EQ(frame->GetSafeHwnd(), st.frame);
  EXPECT_EQ(&CalcDataCallBack, st.dataFunc);
  EXPECT_EQ(&CalcCmdCallBack, st.cmdFunc);
  EXPECT_EQ(&CalcInfoCallBack, st.infoFunc);
  EXPECT_EQ(std::string(g_ConnectCfg), st.connectCfg);
  EXPECT_EQ(std::string(g_UserDir), st.userDir);
  EXPECT_EQ(std::string(g_ProgramDir), st.homeDir);
  EXPECT_EQ("embui.dai", st.embuiFile);
  EXPECT_EQ(6419u, st.notifyMsg);
  EXPECT_EQ(0, INFO_AfterDataOK(0)) << "nothing asked while not connected";
  const int savedGuest = g_bGuest;
  char savedUser[sizeof g_szLoginUser];
  std::memcpy(savedUser, g_szLoginUser, sizeof savedUser);
  for (const int guest : {0, 1}) {
    g_bGuest = guest;
    std::snprintf(g_szLoginUser, sizeof g_szLoginUser, "%s", "zhang");
    frame->DestroyWindow();
    QelTest::Pump();
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    const std::string want = std::string(guest ? "GUEST" : "zhang") + "|" + [] {
      char b[8];
      std::snprintf(b, sizeof b, "%04d", static_cast<int>(GetCurYybNo()));
      return std::string(b);
    }();
    EXPECT_EQ(want, st.loginName) << guest;
    EXPECT_EQ(frame->GetSafeHwnd(), st.frame);
  }
  g_bGuest = savedGuest;
  std::memcpy(g_szLoginUser, savedUser, sizeof savedUser);
}

// 904 and 905 open the broker file's ZxCenter and ZxCenter2 in the browser view; an address that
// is not a web address is not opened, nor is a broker stem that leaves the user folder.
TEST_F(FrameInfo, InformationCentrePagesComeFromTheBrokerFile) {
  std::vector<std::string> opened;
  SetBrowserOpeners([&](HWND, const std::string& url) { opened.push_back(url); return true; }, nullptr);
  std::ofstream(m_dir / "broker.cfg") << "[Url]\nZxCenter=http://zx.example/0\nZxCenter2=https://zx.example/2\n"
                                         "ZxCenter3=file:///etc/passwd\n";
  char savedStem[sizeof EmbUiSettings.SpecialCfgFileName];
  std::memcpy(savedStem, EmbUiSettings.SpecialCfgFileName, sizeof savedStem);
  std::snprintf(EmbUiSettings.SpecialCfgFileName, sizeof EmbUiSettings.SpecialCfgFileName, "broker");
  Command(904);
  Command(905);
  Command(906);
  Command(907);   // no key
  EXPECT_EQ(opened, (std::vector<std::string>{"http://zx.example/0", "https://zx.example/2"}));
  std::snprintf(EmbUiSettings.SpecialCfgFileName, sizeof EmbUiSettings.SpecialCfgFileName, "../broker");
  EXPECT_EQ(ReadBrokerUrl(EmbUiSettings.SpecialCfgFileName, "ZxCenter"), "");
  std::memcpy(EmbUiSettings.SpecialCfgFileName, savedStem, sizeof savedStem);
  SetBrowserOpeners(nullptr, nullptr);
}

// A new frame turns the XML grid switch off when the module does not load, and keeps it when it
// does.
TEST_F(FrameInfo, TheXmlGridSwitchNeedsItsModule) {
  const int saved = g_HasXMLFunc;
  for (const bool loads : {false, true}) {
    frame->DestroyWindow();
    QelTest::Pump();
    SetXmlGridLoader(loads ? +[]() -> BOOL { return TRUE; } : +[]() -> BOOL { return FALSE; });
    g_HasXMLFunc = 1;
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    EXPECT_EQ(loads ? 1 : 0, g_HasXMLFunc) << loads;
  }
  SetXmlGridLoader(nullptr);
  g_HasXMLFunc = saved;
}

// A new frame starts the stock-pool module only for an account with the pool right (here its
// stand-in: the module file is not in the program folder).
TEST_F(FrameInfo, TheStockPoolModuleStartsWithThePoolRight) {
  const int saved = g_UserRight.bStockPoolRight;
  for (const int right : {0, 1}) {
    frame->DestroyWindow();
    QelTest::Pump();
    FreeOptModule(kOptStockPool);
    g_UserRight.bStockPoolRight = right;
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    EXPECT_EQ(right == 1, IsOptModuleLoaded(kOptStockPool) != FALSE) << right;
    EXPECT_FALSE(IsOptModulePresent(kOptStockPool));
  }
  FreeOptModule(kOptStockPool);
  g_UserRight.bStockPoolRight = saved;
}

// 605 asks for the quote host in the trading-only login with the assistant bar maximised, and the
// professional edition's information centre does nothing at all.
TEST_F(FrameInfo, InformationCentreNeedsTheQuoteHostAndIsOffInTheProfessionalEdition) {
  const int savedMode = g_nLoginMode;
  g_nLoginMode = 2;
  CTreeBar& assist = frame->GetAssistBar();
  if (!assist.IsWindowVisible()) frame->SendMessage(WM_COMMAND, 245, 0);
  ASSERT_TRUE(assist.IsWindowVisible());
  assist.SetMaximized(TRUE);
  Scope scope;
  Command(605);
  ASSERT_EQ(scope.Count(Kind::MessageBox), 1);
  EXPECT_NE(scope.Last(Kind::MessageBox)->text.find(U8(u8"行情主站")), std::string::npos);
  g_PredInputs.bProEdition = 1;
  Command(605);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 1) << "nothing in the professional edition";
  g_PredInputs.bProEdition = 0;
  g_nLoginMode = savedMode;
}

// 624 with an outside finance program that does not start asks for its path; Cancel ends
// without storing anything, and the command never reaches the built-in finance.
TEST_F(FrameInfo, PersonalFinanceAsksForAProgramThatDoesNotStart) {
  const std::string ini = std::string(g_UserDir) + "user.ini";
  const std::string invest = (m_dir / "none" / "invest.exe").string();
  WritePrivateProfileStringA("OTHER", "INVESTPATH", invest.c_str(), ini.c_str());
  char path[MAX_PATH] = {};
  {
    Scope scope;
    scope.AnswerDialog(kInputDlgId, IDCANCEL);
    Command(624);
    EXPECT_EQ(scope.Count(Kind::Dialog), 1);
    GetPrivateProfileStringA("OTHER", "INVESTPATH", "", path, sizeof path, ini.c_str());
    EXPECT_EQ(std::string(path), invest);
  }
  // 33309 the same with the outside information program: the answered path is stored and tried.
  Scope scope;
  WritePrivateProfileStringA("Other", "INFOPATH", "*****", ini.c_str());
  Command(33309);
  EXPECT_EQ(scope.Count(Kind::Dialog), 0) << "nothing configured, nothing asked";
  WritePrivateProfileStringA("Other", "INFOPATH", (m_dir / "none" / "info.exe").string().c_str(), ini.c_str());
  scope.AnswerDialog(kInputDlgId, [&](CWnd* dlg) {
    dlg->SetDlgItemText(CInputDlg::kEditId, "");
    dlg->SendMessage(WM_COMMAND, IDOK, 0);
  });
  Command(33309);
  EXPECT_EQ(scope.Count(Kind::Dialog), 1);
  GetPrivateProfileStringA("Other", "INFOPATH", "*", path, sizeof path, ini.c_str());
  EXPECT_STREQ(path, "") << "an empty answer is stored and ends";
}

// 2322 reads the program's path from the registry key Connect.cfg names and starts it with its
// parameters as arguments (no shell); a missing key shows the configured module name and error
// text.
TEST_F(FrameInfo, RegistryNamedProgramStartsOrNamesTheMissingModule) {
  QelSetRegistryFolder(g_UserDir);
  WritePrivateProfileStringA("EXTERN", "HKey_Path", "Software\\Qel\\Info", g_ConnectCfg);
  WritePrivateProfileStringA("EXTERN", "HKey_KeyString", "Path", g_ConnectCfg);
  WritePrivateProfileStringA("EXTERN", "HKey_ErrorInfo", "E42", g_ConnectCfg);
  {
    Scope scope;
    Command(2322);
    ASSERT_EQ(scope.Count(Kind::MessageBox), 1);
    const std::string text = scope.Last(Kind::MessageBox)->text;
    EXPECT_NE(text.find("[F11"), std::string::npos) << text;
    EXPECT_NE(text.find("E42"), std::string::npos) << text;
  }
  // The program writes its first argument's file; the parameter holds a ';' a shell would split.
  const std::filesystem::path prog = m_dir / "info.sh", mark = m_dir / "ran;x";
  std::ofstream(prog) << "#!/bin/sh\n: > \"$1\"\n";
  std::filesystem::permissions(prog, std::filesystem::perms::owner_all);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Qel\\Info", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::string p = prog.string();
  RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(p.c_str()),
                 static_cast<DWORD>(p.size() + 1));
  RegCloseKey(key);
  WritePrivateProfileStringA("EXTERN", "HKey_RunParam", ("\"" + mark.string() + "\"").c_str(), g_ConnectCfg);
  Scope scope;
  Command(2322);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 0);
  // The started program writes its mark: waited for up to 30 s (the sanitizer build is slow).
  for (int i = 0; i < 3000 && !std::filesystem::exists(mark); ++i) usleep(10000);
  EXPECT_TRUE(std::filesystem::exists(mark));
  QelSetRegistryFolder(nullptr);
}

// The display switches flip their settings both ways; the follow-up lock is not saved.
TEST_F(FrameInfo, DisplaySwitchesFlipBothWays) {
  struct Case {
    UINT id;
    int* value;
  } cases[] = {{33089, &UserSettings.BigFontGrid}, {33101, &UserSettings.OnlyTodayMinLine},
               {33100, &UserSettings.ShowKGap}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const int was = *c.value;
    Command(c.id);
    EXPECT_EQ(*c.value, !was);
    Command(c.id);
    EXPECT_EQ(*c.value, was);
  }
  Command(33151);
  EXPECT_TRUE(g_bLockFollowArea);
  Command(33151);
  EXPECT_FALSE(g_bLockFollowArea);
}

// A running formula tool (a selection or an open formula dialog) holds the automatic reconnect:
// the frame's pop-ups stay and no connection is asked for.
TEST_F(FrameInfo, AutomaticReconnectWaitsForARunningFormulaTool) {
  const int keptCreated = g_bMainFrameCreated;
  g_bMainFrameCreated = 1;
  for (int* busy : {&g_bSelectionRunning, &g_bFormulaDlgOpen}) {
    *busy = 1;
    g_bDownloadBusy = 1;
    frame->AutoReconnect();
    EXPECT_EQ(g_bDownloadBusy, 1);
    *busy = 0;
  }
  g_bDownloadBusy = 0;
  g_bMainFrameCreated = keptCreated;
}

// The configured pages: each command opens its own address (the information address in the
// browser view), the forum behind "http://"; nothing configured, or an address that is not a web
// address, opens nothing.
TEST_F(FrameInfo, ConfiguredPagesOpenTheirOwnAddress) {
  std::vector<std::string> inner, view;
  SetInnerUrlHandler([&](const std::string& command) { inner.push_back(command); });
  SetBrowserOpeners([&](HWND, const std::string& url) { view.push_back(url); return true; }, nullptr);
  const BrokerPagesRec saved = g_BrokerPages;
  std::ofstream(g_ConnectCfg) << "[Other]\nHelpWebName=A\nHelpWebURL=http://www.treeid/web1\n"
                                 "HelpWebName2=B\nHelpWebURL2=calc.exe\nForumURL=www.treeid/forum\n";
  std::snprintf(g_BrokerPages.FAQPopURL, sizeof g_BrokerPages.FAQPopURL, "http://www.treeid/faq");
  std::snprintf(g_BrokerPages.FeedBackPopURL, sizeof g_BrokerPages.FeedBackPopURL, "file:///etc/passwd");
  std::snprintf(g_BrokerPages.MainHomePage, sizeof g_BrokerPages.MainHomePage, "http://www.treeid/home");
  std::snprintf(g_BrokerPages.ZXHomePage, sizeof g_BrokerPages.ZXHomePage, "https://zx.example/");
  for (UINT id : {32965u, 32969u, 32967u, 32968u, 2300u, 2321u, 9280u}) Command(id);
  EXPECT_EQ((std::vector<std::string>{"web1", "faq", "home", "forum"}), inner);
  EXPECT_EQ((std::vector<std::string>{"https://zx.example/"}), view);
  // A forum address with its own scheme keeps it.
  std::ofstream(g_ConnectCfg) << "[Other]\nForumURL=HTTP://www.treeid/f2\n";
  QelFlushProfileCache();
  Command(9280);
  EXPECT_EQ("f2", inner.back());
  g_BrokerPages = saved;
  inner.clear();
  std::ofstream(g_ConnectCfg) << "[Other]\n";
  QelFlushProfileCache();
  for (UINT id : {32965u, 32969u, 32967u, 32968u, 2300u, 9280u}) Command(id);
  EXPECT_TRUE(inner.empty());
  SetInnerUrlHandler(nullptr);
  SetBrowserOpeners(nullptr, nullptr);
}

// 645 takes the first user layout of the default group, after the system and cloud layouts;
// without one it shows the warning and opens nothing.
TEST_F(FrameInfo, LatestLayoutIsTheFirstOfTheDefaultGroup) {
  auto pad = [](const char* name, BYTE group) {
    PadInfo p{};
    std::snprintf(p.name, sizeof p.name, "%s", name);
    p.group = group;
    return p;
  };
  const auto savedList = PadList;
  const int savedSys = PadSysCount, savedCloud = PadCloudCount;
  struct Case {
    std::vector<PadInfo> pads;
    int sys, cloud, command;
  } cases[] = {
      {{pad("S", 0), pad("C", 0), pad("A", 1), pad("B", 0)}, 1, 1, 2101},
      {{pad("S", 0), pad("B", 0)}, 1, 0, 2100},
      {{pad("S", 0), pad("A", 1)}, 1, 0, 0},   // the system layout does not count
      {{}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    PadList = c.pads;
    PadSysCount = c.sys;
    PadCloudCount = c.cloud;
    EXPECT_EQ(c.command, LatestLayoutCommand()) << c.pads.size();
  }
  Scope scope;
  Command(kCmdLatestLayout);
  ASSERT_EQ(1, scope.Count(Kind::MessageBox));
  EXPECT_NE(scope.Last(Kind::MessageBox)->text.find(U8(u8"版面")), std::string::npos);
  PadList = savedList;
  PadSysCount = savedSys;
  PadCloudCount = savedCloud;
}

// 33048 and 33032: after the module's manager the sector configuration reads the custom data
// (outside signals) or the extended data again, so a changed file is seen.
TEST_F(FrameInfo, DataManagersMakeChangedDefinitionsSeen) {
  static std::vector<int> s_calls;
  s_calls.clear();
  const ModuleEntryPointers kept = g_ModuleEntry;
  g_ModuleEntry.pQelDeep_Func = [](int function, const char*, const char*, int, const void*, int, void*, int*,
                                   int, HWND) {
    s_calls.push_back(function);
    return 1;
  };
  CBlockCfgData* const savedCfg = g_pBlockCfgData;
  CBlockCfgData cfg;
  g_pBlockCfgData = &cfg;
  std::filesystem::create_directories(m_dir / "signals");
  std::filesystem::create_directories(m_dir / "extdata");
  auto write = [&](const char* rel, const std::string& bytes) {
    std::ofstream(m_dir / rel, std::ios::binary) << bytes;
  };
  StockInfo s{};
  std::strcpy(s.Code, "000001");
  s.nMarket = 0;
  auto signal = [&] {
    DWORD value = 0;
    char text[64] = {};
    return cfg.FindExternSignal(&s, FALSE, 20150601, &value, text, sizeof text) ? std::string(text) : "";
  };
  auto idx = [](const char* code, LONG count) {
    std::string rec(29, '\0');
    std::memcpy(&rec[2], code, std::strlen(code));
    std::memcpy(&rec[25], &count, 4);
    return rec;
  };
  auto extData = [&](LONG v1, LONG v2) {
    write("extdata/extdata_3.idx", idx("000001", 1));
    const LONG rec[3] = {20150601, v1, v2};
    write("extdata/extdata_3.dat", std::string(reinterpret_cast<const char*>(rec), sizeof rec));
  };
  auto extValue = [&] {
    LONG out[3] = {};
    return cfg.GetExtDataSeries(&s, 3, 20150601, 20150601, out, 1) == 1 ? out[1] : -1;
  };

  write("signals/extern_user.txt", "0|000001|20150601|old|1\r\n");
  extData(7, 8);
  EXPECT_EQ("old", signal());
  EXPECT_EQ(7, extValue());
  write("signals/extern_user.txt", "0|000001|20150601|new|2\r\n");
  extData(9, 10);
  EXPECT_EQ("old", signal()) << "read once";
  EXPECT_EQ(7, extValue());

  Command(33048);
  EXPECT_EQ("new", signal());
  EXPECT_EQ(7, extValue()) << "the custom-data manager leaves the extended data";
  Command(33032);
  EXPECT_EQ(9, extValue());
  EXPECT_EQ((std::vector<int>{3, 13}), s_calls);

  // Without the module nothing ran and nothing is read again.
  g_ModuleEntry.pQelDeep_Func = nullptr;
  write("signals/extern_user.txt", "0|000001|20150601|later|3\r\n");
  Command(33048);
  EXPECT_EQ("new", signal());
  g_pBlockCfgData = savedCfg;
  g_ModuleEntry = kept;
}

// The broker file "broker" of the user folder while it lives, and what its pages open: the
// internal commands and the browser view's addresses.
struct BrokerPages {
  BrokerPages() {
    SetInnerUrlHandler([this](const std::string& command) { inner.push_back(command); });
    SetBrowserOpeners([this](HWND, const std::string& url) { view.push_back(url); return true; }, nullptr);
    std::memcpy(savedStem, EmbUiSettings.SpecialCfgFileName, sizeof savedStem);
    std::snprintf(EmbUiSettings.SpecialCfgFileName, sizeof EmbUiSettings.SpecialCfgFileName, "broker");
  }
  ~BrokerPages() {
    std::memcpy(EmbUiSettings.SpecialCfgFileName, savedStem, sizeof savedStem);
    SetInnerUrlHandler(nullptr);
    SetBrowserOpeners(nullptr, nullptr);
  }
  std::vector<std::string> inner, view;
  char savedStem[sizeof EmbUiSettings.SpecialCfgFileName];
};

// The broker file's adviser page (5407, an internal command address) and information-centre page
// (605, in the browser view); addresses that are not web ones, or none, open nothing.
TEST_F(FrameInfo, AdviserAndInformationCentrePagesOfTheBrokerFile) {
  BrokerPages pages;
  std::vector<std::string>& inner = pages.inner;
  std::vector<std::string>& view = pages.view;
  const int savedMode = g_nLoginMode;
  g_nLoginMode = 2;   // a trading login: the adviser page is not refused
  const std::filesystem::path broker = m_dir / "broker.cfg";
  std::ofstream(broker) << "[Url]\nAdviserPage=http://www.treeid/tgfc_1\nInfoCenterPage=https://c.example/zx\n";
  QelFlushProfileCache();
  Command(5407);
  g_nLoginMode = 0;
  Command(605);
  EXPECT_EQ((std::vector<std::string>{"tgfc_1"}), inner);
  EXPECT_EQ((std::vector<std::string>{"https://c.example/zx"}), view);
  inner.clear();
  view.clear();
  std::ofstream(broker) << "[Url]\nAdviserPage=calc.exe\nInfoCenterPage=file:///etc/passwd\n";
  QelFlushProfileCache();
  g_nLoginMode = 2;
  Command(5407);
  g_nLoginMode = 0;
  if (frame->GetTreeBar().IsWindowVisible()) frame->ShowSideBar(frame->GetTreeBar(), FALSE);
  Command(605);
  EXPECT_TRUE(inner.empty());
  EXPECT_TRUE(view.empty());
  g_nLoginMode = savedMode;
}

// The broker file's [Url] pages: 9278 behind "http://" when it has no scheme, 610 in the browser
// view, 32970 in its configured mode, 9274 as it is; 33308's address is only a web one; with
// nothing configured nothing opens.
TEST_F(FrameInfo, BrokerFilePagesOpenTheirOwnAddress) {
  BrokerPages pages;
  std::vector<std::string>& inner = pages.inner;
  std::vector<std::string>& view = pages.view;
  const std::filesystem::path broker = m_dir / "broker.cfg";
  std::ofstream(broker) << "[Url]\nQSWebURL=www.treeid/site\nExtraFunc=https://f.example/\n"
                           "ExtraInfo=https://i.example/\nExtraInfoMode=1\nExtraPage=http://www.treeid/page\n"
                           "ServiceInfo=calc.exe\n";
  QelFlushProfileCache();
  for (UINT id : {9278u, 610u, 32970u, 9274u}) Command(id);
  EXPECT_EQ((std::vector<std::string>{"site", "page"}), inner);
  EXPECT_EQ((std::vector<std::string>{"https://f.example/", "https://i.example/"}), view);
  EXPECT_EQ("", HelpPageAddress(33308)) << "not a web address";
  // The help menu shows the site by its name, and not without one.
  for (const char* name : {"券商网站", ""}) {
    std::ofstream(broker) << "[Url]\nQSWebURL=www.treeid/site\nQSWebName=" << name << "\n";
    QelFlushProfileCache();
    CMenu m;
    m.CreatePopupMenu();
    m.AppendMenu(MF_STRING, 9278, "old");
    m.AppendMenu(MF_STRING, 9276, "anchor");
    ASSERT_TRUE(FixHelpMenu(&m, 9, FALSE));
    std::vector<UINT> ids;
    for (UINT i = 0; i < m.GetMenuItemCount(); ++i) ids.push_back(m.GetMenuItemID(static_cast<int>(i)));
    const std::vector<UINT> want = name[0] ? std::vector<UINT>{9278, 9276} : std::vector<UINT>{9276};
    EXPECT_EQ(want, ids) << name;
    CString text;
    if (name[0]) m.GetMenuString(9278, text, MF_BYCOMMAND);
    if (name[0]) EXPECT_STREQ(ToTradStr(name), static_cast<const char*>(text));
    m.DestroyMenu();
  }
  std::ofstream(broker) << "[Url]\nServiceInfo=https://s.example/\nExtraInfo=http://www.treeid/x\n";
  QelFlushProfileCache();
  EXPECT_EQ("https://s.example/", HelpPageAddress(33308));
  int mode = -1;
  EXPECT_EQ("http://www.treeid/x", HelpPageAddress(32970, &mode));
  EXPECT_EQ(0, mode) << "no mode configured";
  inner.clear();
  view.clear();
  std::ofstream(broker) << "[Url]\n";
  QelFlushProfileCache();
  for (UINT id : {9278u, 610u, 32970u, 9274u, 33308u}) Command(id);
  EXPECT_TRUE(inner.empty());
  EXPECT_TRUE(view.empty());
}

namespace {

class CServicePage : public CWnd {
  DECLARE_DYNCREATE(CServicePage)
};
IMPLEMENT_DYNCREATE(CServicePage, CWnd)

}  // namespace

// With the assistant bar's service-information page, 33308 shows that page and, pressed again
// while it shows, hides the bar; the menu item is enabled by the page alone.
TEST_F(FrameInfo, ServiceInformationTogglesItsAssistantPage) {
  CTreeBar& bar = frame->GetAssistBar();
  ASSERT_TRUE(bar.GetSafeHwnd());
  ASSERT_TRUE(frame->AddAssistPage(kAssistServiceInfo, "服务资讯", RUNTIME_CLASS(CServicePage)));
  frame->ShowSideBar(bar, FALSE);
  Command(kCmdServiceInfo);
  EXPECT_TRUE(bar.IsWindowVisible());
  EXPECT_EQ(bar.GetPageCount() - 1, bar.GetCurPage());
  EXPECT_TRUE(frame->AssistBarShowsPage(kAssistServiceInfo));
  Command(kCmdServiceInfo);
  EXPECT_FALSE(bar.IsWindowVisible());
  Command(kCmdServiceInfo);
  EXPECT_TRUE(frame->AssistBarShowsPage(kAssistServiceInfo)) << "shown again";
  EXPECT_FALSE(frame->AddAssistPage(9, "x", RUNTIME_CLASS(CServicePage))) << "numbers are 0 to 8";
}
