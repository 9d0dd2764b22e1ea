// The keyboard wizard in a running main frame over a small store: a typed character opens it and
// its choice shows the security, an input-method burst opens it once with the whole text, the
// security picker's market, the function dispatch into the grid and layout views, and a picture
// of a two-area layout view with the wizard over it.
#include <gtest/gtest.h>
#include "login/accountkinds.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/manifest.h"
#include "app/rightsrecord.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "datastore/basedata/extralists.h"
#include "tests/datastore/composite_fixture.h"
#include "datastore/marketclock.h"
#include "datastore/storenotify.h"
#include "frame/frameutil.h"
#include "frame/keyguydlg.h"
#include "frame/keyguymatch.h"
#include "frame/viewhelpers.h"
#include "info/data/infomine.h"
#include "info/openers/urlopen.h"
#include "keyguyfixture.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "tests/datastore/datastore_fixture.h"
#include "units/comview2.h"
#include "units/padlist.h"
#include "units/padlist.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

TEST_F(KeyGuyWindow, ATypedDigitOpensTheWizardAndItsChoiceShowsTheSecurity) {
  CView* com = OpenViewByName("Com");
  ASSERT_NE(nullptr, com);
  QelCtlTest::Scope scope;
  std::string first;
  size_t rowsAt6 = 0;
  scope.AnswerDialog(kKeyGuyDlgId, [&](CWnd* d) {
    auto* k = static_cast<CKeyGuyDlg*>(d);
    first = EditText(d);
    rowsAt6 = k->ShownRows().size();
    Type(d, "600000");
    k->OnOK();
  });
  MSG m{com->GetSafeHwnd(), WM_CHAR, '6', 0, 0, {}};
  int handled = 0;
  const int screen = static_cast<CComView*>(com)->GetScreenCode();
  EXPECT_EQ(1, KeyGuyOnChar(&m, com->GetSafeHwnd(), &handled, 0));
  EXPECT_EQ(0, handled);
  EXPECT_EQ("6", first);
  EXPECT_GE(rowsAt6, 1u);
  // The composite view shows the chosen security on the screen it had, and the row entered the
  // recent results.
  EXPECT_EQ(g_pHqDataMgr->GetIndexByNumCode(600000, 1), static_cast<CComView*>(com)->GetCurrentSecurity());
  EXPECT_EQ(screen, static_cast<CComView*>(com)->GetScreenCode());
  ASSERT_EQ(1u, KeyGuyRecent().size());
  // A character the wizard does not take, and one while the assistant bar fills the frame.
  MSG other{com->GetSafeHwnd(), WM_CHAR, '#', 0, 0, {}};
  EXPECT_EQ(0, KeyGuyOnChar(&other, com->GetSafeHwnd(), &handled, 0));
  SetKeyGuyBarMaximizedHook([] { return 1; });
  EXPECT_EQ(0, KeyGuyOnChar(&m, com->GetSafeHwnd(), &handled, 0));
  SetKeyGuyBarMaximizedHook(nullptr);
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::Dialog));
}

TEST_F(KeyGuyWindow, AnInputMethodBurstOpensTheWizardOnceWithTheWholeText) {
  CView* com = OpenViewByName("Com");
  ASSERT_NE(nullptr, com);
  QelCtlTest::Scope scope;
  std::string seen;
  std::vector<std::string> rows;
  scope.AnswerDialog(kKeyGuyDlgId, [&](CWnd* d) {
    seen = EditText(d);
    for (const auto& r : static_cast<CKeyGuyDlg*>(d)->ShownRows()) rows.push_back(r.text);
    static_cast<CKeyGuyDlg*>(d)->OnCancel();
  });
  const char* name = "浦发";
  // The input method hands the characters over in the display code page: four Big5 bytes.
  const std::string typed = ToTradStr(name);
  ASSERT_EQ(4u, typed.size());
  int handled = 0;
  for (unsigned char c : typed) {
    MSG m{com->GetSafeHwnd(), WM_CHAR, static_cast<WPARAM>(c), 0, 0, {}};
    EXPECT_EQ(0, KeyGuyOnChar(&m, com->GetSafeHwnd(), &handled, 0));
  }
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::Dialog));   // nothing before the timer
  EXPECT_EQ(typed, KeyGuyPendingText().text);
  OnKeyGuyTimer();
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::Dialog));
  EXPECT_EQ(name, seen);
  ASSERT_EQ(1u, rows.size());
  EXPECT_NE(std::string::npos, rows[0].find("600000"));
  EXPECT_EQ(0, KeyGuyPendingText().pending);
  OnKeyGuyTimer();   // nothing pending: nothing opens
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::Dialog));
}

TEST_F(KeyGuyWindow, ThePickerGivesTheMarketOfTheRowAndNullWhenCancelled) {
  QelCtlTest::Scope scope;
  const char* typed = "000001";
  scope.AnswerDialog(kKeyGuyDlgId, [&](CWnd* d) {
    EXPECT_EQ("0", EditText(d));   // the first character given
    Type(d, typed);
    static_cast<CKeyGuyDlg*>(d)->OnOK();
  });
  short market = 9;
  const char* code = OpenKeyGuyDlg(0, 0, 500, 400, 1, 1, '0', &market);
  ASSERT_NE(nullptr, code);
  EXPECT_STREQ("000001", code);
  EXPECT_EQ(0, market);
  typed = "600000";
  code = OpenKeyGuyDlg(10, 10, 0, 0, 1, 1, '0', &market);
  ASSERT_NE(nullptr, code);
  EXPECT_EQ(1, market);
  // The picker searches securities only: a function key gives no row, so OK gives "".
  typed = ".501";
  code = OpenKeyGuyDlg(10, 10, 0, 0, 1, 1, '0', &market);
  ASSERT_NE(nullptr, code);
  EXPECT_STREQ("", code);
  QelCtlTest::Scope cancel;
  cancel.AnswerDialog(kKeyGuyDlgId, IDCANCEL);
  EXPECT_EQ(nullptr, OpenKeyGuyDlg(0, 0, 500, 400, 1, 0, 0, &market));
}

TEST_F(KeyGuyWindow, FunctionsDispatchIntoTheGridAndLayoutViews) {
  QelCtlTest::Scope scope;
  auto last = [] { return Routes().empty() ? RouteLog{0, 0, 0} : Routes().back(); };
  // Grid class 200 is opened as 201; the wizard's "HQT" row reaches the same.
  EXPECT_EQ(1, frame->OpenFuncByKind(1, 200));
  EXPECT_EQ(130u, last().view);
  EXPECT_EQ(kMsgShowFunc, last().msg);
  EXPECT_EQ(201u, last().w);
  Routes().clear();
  ExecKeyGuyResult(7, "HQT", 0);
  ASSERT_FALSE(Routes().empty());
  EXPECT_EQ(201u, last().w);
  // Grid class 28: the Hong Kong warrant classes of the extended markets while the warrant
  // analysis is present, else a class like any other.
  EXPECT_EQ(1, frame->OpenFuncByKind(1, 28));
  EXPECT_EQ(kMsgShowFunc, last().msg);
  EXPECT_EQ(28u, last().w);
  g_bHkWarrantModule = 1;
  EXPECT_EQ(1, frame->OpenFuncByKind(1, 28));
  QelTest::Pump();
  g_bHkWarrantModule = 0;
  EXPECT_EQ(static_cast<UINT>(WM_COMMAND), last().msg);
  EXPECT_EQ(9344u, last().w);
  // A market-category row posts 9300 + its number, which the frame routes to the grid.
  ExecKeyGuyResult(8, "5", 0);
  QelTest::Pump();
  EXPECT_EQ(static_cast<UINT>(WM_COMMAND), last().msg);
  EXPECT_EQ(9305u, last().w);
  // Numbers of 2000 and more go to the layout view past the system and cloud layouts.
  PadSysCount = 2;
  PadCloudCount = 1;
  frame->OpenFuncByKind(0, 2003);
  EXPECT_EQ(448u, last().view);
  EXPECT_EQ(6u, last().w);
  frame->SendMessage(WM_COMMAND, 2502, 0);
  EXPECT_EQ(2u, last().w);
  frame->SendMessage(WM_COMMAND, 2701, 0);
  EXPECT_EQ(3u, last().w);
  frame->SendMessage(WM_COMMAND, 2105, 0);
  EXPECT_EQ(8u, last().w);
  PadSysCount = PadCloudCount = 0;
  // The book-level quick orders outside a composite view only tell; unknown numbers do nothing.
  const size_t before = Routes().size();
  frame->ExecFuncNumber(1011);
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  frame->ExecFuncNumber(1999);
  EXPECT_EQ(before, Routes().size());
  // A sector row sends 9001 to the grid; an unknown function key does nothing.
  ExecKeyGuyResult(3, "700", 0);
  EXPECT_EQ(9001u, last().msg);
  EXPECT_EQ(700u, last().w);
  const size_t count = Routes().size();
  ExecKeyGuyResult(7, "NOSUCH", 0);
  EXPECT_EQ(count, Routes().size());
}

// A futures quick-order row without the futures login says so with the plug-in's name.
TEST_F(KeyGuyWindow, AFuturesQuickOrderWithoutTheFuturesLoginAsksForIt) {
  char saved[sizeof g_QHPreName];
  std::memcpy(saved, g_QHPreName, sizeof saved);
  std::strcpy(g_QHPreName, "期货期权交易");
  QelCtlTest::Scope scope;
  ASSERT_FALSE(IsCtpJyLogin());
  ExecKeyGuyResult(13, "0000", 0);
  std::memcpy(g_QHPreName, saved, sizeof saved);
  ASSERT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  // Shown in traditional characters.
  EXPECT_EQ(reinterpret_cast<const char*>(u8"期貨期權交易未登錄，請先登錄交易，再進行相關操作！"), scope.Log().back().text);
}

// The program's source offers the loaded product list: a Chinese text lists the enabled products
// whose name holds it (190000 + position), the row shows the name, and its link opens.
TEST_F(KeyGuyWindow, EnabledProductsOfTheLoadedListAreOffered) {
  auto product = [](const char* name, BYTE enabled) {
    ProductEntry e{};
    std::strcpy(e.name, name);
    e.enabled = enabled;
    return e;
  };
  g_ProductList = {product("期权宝", 1), product("期权通", 0), product("资讯", 1)};
  char text[16] = "期权";
  int codes[50];
  const int n = MatchKeyGuyText(ProgramKeyGuySource(), text, 1, 0, 50, codes, 0);
  const std::set<int> got(codes, codes + n);
  EXPECT_TRUE(got.count(kKgProduct));
  EXPECT_FALSE(got.count(kKgProduct + 1));
  EXPECT_FALSE(got.count(kKgProduct + 2));
  char row[200] = {};
  KeyGuyRow rec{};
  FormatKeyGuyRow(ProgramKeyGuySource(), row, &rec, kKgProduct, 0, 1);
  EXPECT_EQ(std::string(ToTradStr("期权宝")), std::string(row));
  // Carried out, the product's link opens in the browser view; a position past the list opens
  // nothing.
  std::vector<std::string> opened;
  SetBrowserOpeners([&](HWND, const std::string& url) { return opened.push_back(url), true; },
                    nullptr);
  std::strcpy(g_ProductList[0].link, "http://example.com/p");
  ExecKeyGuyResult(12, "0", 0);
  ExecKeyGuyResult(12, "3", 0);
  ExecKeyGuyResult(12, "x", 0);
  SetBrowserOpeners(nullptr, nullptr);
  EXPECT_EQ(std::vector<std::string>{"http://example.com/p"}, opened);
  // An empty list is not in use: nothing is offered.
  g_ProductList.clear();
  std::strcpy(text, "期权");
  const int m = MatchKeyGuyText(ProgramKeyGuySource(), text, 1, 0, 50, codes, 0);
  EXPECT_EQ(0, static_cast<int>(std::count(codes, codes + m, kKgProduct)));
}

// A security picked in the wizard goes first to the active report view's own show: taken, the
// active view is left as it was; refused, the view shows it the usual way.
TEST_F(KeyGuyWindow, APickedSecurityGoesToTheReportViewsOwnShowFirst) {
  auto* com = static_cast<CComView*>(OpenViewByName("Com"));
  ASSERT_NE(nullptr, com);
  const int before = com->GetCurrentSecurity();
  const int picked = g_pHqDataMgr->GetIndexByNumCode(600000, 1);
  ASSERT_NE(before, picked);
  static std::vector<std::pair<CView*, int>> asked;
  static BOOL takes = TRUE;
  asked.clear();
  SetReportViewShowHook([](CView* v, const StockInfo* s) {
    asked.emplace_back(v, g_pHqDataMgr->GetIndexOf(s));
    return takes;
  });
  ExecKeyGuyResult(2, "600000", 0);
  QelTest::Pump();
  EXPECT_EQ((std::vector<std::pair<CView*, int>>{{com, picked}}), asked);
  EXPECT_EQ(before, com->GetCurrentSecurity());
  takes = FALSE;
  ExecKeyGuyResult(2, "600000", 0);
  QelTest::Pump();
  EXPECT_EQ(2u, asked.size());
  EXPECT_EQ(picked, com->GetCurrentSecurity());
  SetReportViewShowHook(nullptr);
  takes = TRUE;
}

// The program's source reads the market-category table: ".6nn" lists category nn, "8nn" its
// ranking only while the extended host is connected, and the row shows the slot's name.
TEST_F(KeyGuyWindow, MarketCategoriesComeFromTheMarketGroups) {
  const int savedCount = g_nGuiMarketNum;
  std::memset(g_GuiMarkets, 0, sizeof g_GuiMarkets[0]);
  g_GuiMarkets[0].Market[2] = 31;
  std::strcpy(g_GuiMarkets[0].DispName[2], "香港主板");
  g_nGuiMarketNum = 1;
  auto match = [](const char* typed) {
    char text[16];
    std::strcpy(text, typed);
    int codes[50];
    const int n = MatchKeyGuyText(ProgramKeyGuySource(), text, 1, 0, 50, codes, 0);
    return std::set<int>(codes, codes + n);
  };
  EXPECT_TRUE(match(".631").count(kKgCategoryList + 31));
  EXPECT_FALSE(match("831").count(kKgCategoryRank + 31)) << "the extended host is not connected";
  g_bHostOnline[kExtHost] = TRUE;
  EXPECT_TRUE(match("831").count(kKgCategoryRank + 31));
  g_bHostOnline[kExtHost] = FALSE;
  char row[200] = {};
  KeyGuyRow rec{};
  FormatKeyGuyRow(ProgramKeyGuySource(), row, &rec, kKgCategoryList + 31, 0, 1);
  const std::string shown = ToTradStr("香港主板");
  EXPECT_NE(std::string::npos, std::string(row).find(shown)) << row;
  EXPECT_STREQ("31", rec.acCode);
  g_nGuiMarketNum = 0;
  EXPECT_FALSE(match(".631").count(kKgCategoryList + 31));
  g_nGuiMarketNum = savedCount;
}

// The local composite indices are the wizard's combination sectors (1600 up): matched by the
// initials of their names, shown with the name, carried out as their sector code.
TEST_F(KeyGuyWindow, LocalCompositesAreTheCombinationSectors) {
  std::filesystem::create_directories(m_root + "K0002/lc");
  CLocalStkMng mng;
  ScopedLocalStkMng installed(&mng);
  mng.LoadAll(TRUE);
  ASSERT_EQ(1, AddTestComposite(mng, "393001", "组合一"));
  ASSERT_EQ(1, AddTestComposite(mng, "393002", "银行组合"));
  char text[16] = "YHZ";
  int codes[50];
  const int n = MatchKeyGuyText(ProgramKeyGuySource(), text, 1, 0, 50, codes, 0);
  const std::set<int> got(codes, codes + n);
  EXPECT_TRUE(got.count(kKgCombination + 1));
  EXPECT_FALSE(got.count(kKgCombination));
  char row[200] = {};
  KeyGuyRow rec{};
  FormatKeyGuyRow(ProgramKeyGuySource(), row, &rec, kKgCombination + 1, 0, 1);
  EXPECT_NE(std::string::npos, std::string(row).find(ToTradStr("银行组合")));
  EXPECT_STREQ("1601", rec.acCode);
}

// The program's source reads the web shortcut entries of the extra lists as its area links (a web
// address whose key the text starts; carried out, the link opens) and marks the settings' initial
// and linked layouts in their rows.
TEST_F(KeyGuyWindow, AreaLinksAndTheMarkedLayoutsOfTheSettings) {
  CExtraDataLists lists;
  CExtraDataLists* const saved = g_pExtraDataLists;
  g_pExtraDataLists = &lists;
  auto link = [](const char* key, const char* url, const char* name) {
    WebLinkEntry e{};
    std::strcpy(e.Key, key);
    std::strcpy(e.Url, url);
    std::strcpy(e.Text2, name);
    return e;
  };
  lists.AddLink(link("ZXWEB", "http://example.com/z", "资讯"));
  lists.AddLink(link("ZXFTP", "ftp://example.com/f", "文件"));
  char text[16] = "ZX";
  int codes[50];
  int n = MatchKeyGuyText(ProgramKeyGuySource(), text, 1, 0, 50, codes, 0);
  std::set<int> got(codes, codes + n);
  EXPECT_TRUE(got.count(kKgAreaLink));
  EXPECT_FALSE(got.count(kKgAreaLink + 1));   // not a web address
  char row[200] = {};
  KeyGuyRow rec{};
  FormatKeyGuyRow(ProgramKeyGuySource(), row, &rec, kKgAreaLink, 0, 1);
  EXPECT_NE(std::string::npos, std::string(row).find("ZXWEB"));
  EXPECT_NE(std::string::npos, std::string(row).find(ToTradStr("资讯")));
  std::vector<std::string> opened;
  SetBrowserOpeners([&](HWND, const std::string& url) { return opened.push_back(url), true; },
                    nullptr);
  ExecKeyGuyResult(10, "0", 0);
  ExecKeyGuyResult(10, "2", 0);
  ExecKeyGuyResult(10, "x", 0);
  SetBrowserOpeners(nullptr, nullptr);
  EXPECT_EQ(std::vector<std::string>{"http://example.com/z"}, opened);
  g_pExtraDataLists = saved;

  auto pad = [](const char* name, const char* key) {
    PadInfo p{};
    std::strcpy(p.stem, name);
    std::strcpy(p.name, name);
    std::strcpy(p.showName, name);
    std::strcpy(p.shortcutText, key);
    p.showShortCut = 1;
    return p;
  };
  PadList = {pad("PADA", ".001"), pad("PADB", ".002"), pad("PADC", ".003")};
  std::strcpy(UserSettings.UserDef_CudPad, "PADB");
  std::strcpy(UserSettings.GPVip_CudPad, "PADC");
  const char* marks[3] = {"", "(初始)", "(关联)"};
  for (int j = 0; j < 3; ++j) {
    FormatKeyGuyRow(ProgramKeyGuySource(), row, &rec, kKgLayout + j, 0, 1);
    const std::string shown(row);
    EXPECT_NE(std::string::npos, shown.find(PadList[(size_t)j].name)) << j;
    if (*marks[j]) EXPECT_NE(std::string::npos, shown.find(ToTradStr(marks[j]))) << j;
    else EXPECT_EQ(std::string::npos, shown.find("(")) << j;
  }
  UserSettings.UserDef_CudPad[0] = UserSettings.GPVip_CudPad[0] = 0;
}

// "连接扩展行情主站再查找..." is offered for a text that finds nothing only while the extended host
// is not connected, whatever the rights record says.
TEST_F(KeyGuyWindow, TheExtendedHostIsOfferedOnlyWhileNotConnected) {
  const int hasDS = g_HasDS;
  g_HasDS = 1;
  g_UserRight.bDsQuoteRight = 0;
  int codes[50];
  for (BOOL online : {FALSE, TRUE}) {
    g_bHostOnline[kExtHost] = online;
    char text[16] = "QQQQQ";
    const int n = MatchKeyGuyText(ProgramKeyGuySource(), text, 1, kKgAllMarkets, 50, codes, 0);
    EXPECT_EQ(online ? 0 : 1, n) << online;
    if (n == 1) EXPECT_EQ(kKgFuncRow, codes[0]);
  }
  g_bHostOnline[kExtHost] = FALSE;
  g_HasDS = hasDS;
}

// A main-chart type chosen in the wizard sets the K-line bar style and the solid rising candles.
TEST_F(KeyGuyWindow, MainChartTypesSetTheBarStyle) {
  const struct {
    const char* key;
    int style, solid;
  } cases[] = {{"KR", 0, 1}, {"k", 0, 0}, {"BAR", 1, 0}, {"CLOSE", 2, 0},
               {"SCLOSE", 3, 0}, {"MTOW", 4, 0}};
  for (const auto& c : cases) {
    UserSettings.MainZb = 9;
    UserSettings.RealUPK = 9;
    ExecKeyGuyResult(6, c.key, 0);
    EXPECT_EQ(c.style, UserSettings.MainZb) << c.key;
    EXPECT_EQ(c.solid, UserSettings.RealUPK) << c.key;
  }
  UserSettings.MainZb = UserSettings.RealUPK = 0;
  ExecKeyGuyResult(6, "NONE", 0);   // not a chart type: nothing changes
  EXPECT_EQ(0, UserSettings.MainZb);
}


// The base reload of a code-table load made before the main frame existed runs on its own
// thread; the frame takes its records over when it ends, whether it ended before the frame's
// start-up message or after.
TEST_F(KeyGuyWindow, TheFrameTakesOverTheStartUpBaseReload) {
  QelCtlTest::Scope scope;   // the fixture has no base.dbf: its notice is answered
  for (bool postCreate : {true, false}) {
    g_bMainFrameCreated = 0;
    LoadStore({Stock("000001", "平安银行", 0)}, {Stock("600000", "浦发银行", 1)});
    g_bMainFrameCreated = 1;
    for (int i = 0; i < 500 && g_pHqDataMgr->IsBaseInfoThreadRunning(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(g_pHqDataMgr->IsBaseInfoThreadRunning());
    if (postCreate) {
      MSG m;
      while (PeekMessage(&m, frame->GetSafeHwnd(), kMsgBaseInfoReloaded, kMsgBaseInfoReloaded,
                         PM_REMOVE)) {
      }   // the thread's notice lost, as when no main window existed yet
      frame->SendMessage(kMsgPostCreate, 0, 0);
    } else {
      QelTest::Pump();
    }
    EXPECT_FALSE(g_pHqDataMgr->PublishBaseInfo()) << postCreate;   // already taken
  }
}

// "報價分析" from a chart screen brings the quote grid up; the menu item is live.
TEST_F(KeyGuyWindow, TheQuoteAnalysisCommandShowsTheGrid) {
  CView* com = OpenViewByName("Com");
  ASSERT_NE(nullptr, com);
  QelTest::Pump();
  ASSERT_EQ(com, g_ViewManager.m_pActiveView);
  AFX_CMDHANDLERINFO info{};
  EXPECT_TRUE(frame->OnCmdMsg(33039, CN_COMMAND, nullptr, &info));
  frame->SendMessage(WM_COMMAND, 33039, 0);
  QelTest::Pump();
  EXPECT_NE(nullptr, dynamic_cast<CRecGridView*>(g_ViewManager.m_pActiveView));
}
TEST_F(KeyGuyWindow, PictureOfATwoAreaLayoutWithTheWizardOverIt) {
  LoadColorSchemes();   // the built-in light set without a scheme file
  SelectColorScheme(0);
  const std::string file = std::string(g_UserDir) + "pad\\two.sp";
  QelFlushProfileCache();
  WriteBytes(QelOsPath(file.c_str()),
             "[DEAFULTGP]\r\nName=two\r\nShowName=two\r\nUnitNum=2\r\n[STEP0]\r\nUnitStr=A\r\n"
             "[STEP1]\r\nSplitWhich=0\r\nHowToSplit=1\r\nSplitRatio=40\r\nUnitStr=B\r\n");
  LoadPadList();
  const int index = LayoutFindByFile("two", 0);
  ASSERT_GE(index, 0);
  ASSERT_EQ(1, frame->SendToLayoutView(index));
  auto* view = dynamic_cast<CComView2*>(g_ViewManager.m_pActiveView);
  ASSERT_NE(nullptr, view);
  QelTest::Pump();
  EXPECT_EQ(2, view->GetUnitCount());
  QelCtlTest::Scope scope;
  QImage picture;
  CRect wizard;
  scope.AnswerDialog(kKeyGuyDlgId, [&](CWnd* d) {
    QelTest::Pump();
    picture = QelTest::RenderWindow(frame->GetSafeHwnd());
    d->GetWindowRect(&wizard);
    frame->ScreenToClient(&wizard);
    QImage over = QelTest::RenderWindow(d->GetSafeHwnd());
    QPainter p(&picture);
    p.drawImage(wizard.left, wizard.top, over);
    p.end();
    static_cast<CKeyGuyDlg*>(d)->OnCancel();
  });
  MSG m{view->GetSafeHwnd(), WM_CHAR, '6', 0, 0, {}};
  int handled = 0;
  KeyGuyOnChar(&m, view->GetSafeHwnd(), &handled, 0);
  ASSERT_FALSE(picture.isNull());
  picture.save(QStringLiteral(QEL_PROGRAM_DIR "/../keyguy-layout.png"));
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 3)
    for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y) & 0xFFFFFF);
  EXPECT_GT(colours.size(), 4u);
  // The wizard's caption strip is there, inside the frame's client area.
  ASSERT_TRUE(wizard.Width() > 0 && wizard.left >= 0 && wizard.top >= 0);
  EXPECT_EQ(qRgb(36, 60, 112) & 0xFFFFFF,
            picture.pixel(wizard.left + wizard.Width() / 2, wizard.top + 10) & 0xFFFFFF);
}

}  // namespace

namespace {

// The mine-count scan asks for the securities whose mark is not known, and a reset forgets the
// marks; after a whole pass the scan starts again from the first security.
TEST_F(KeyGuyWindow, TheMineScanAsksForSecuritiesWithoutAMark) {
  frame->ResetMineScan(FALSE);
  auto codes = [this] {
    BYTE out[120 * 7];
    const int n = frame->CollectMineScan(out, 120);
    std::vector<std::string> got;
    for (int i = 0; i < n; ++i) got.push_back(std::to_string(out[i * 7]) + std::string(reinterpret_cast<char*>(out + i * 7 + 1), 6));
    return got;
  };
  const std::vector<std::string> all = {"0000001", "1600000", "1601398"};
  EXPECT_EQ(all, codes());
  const BYTE mark[] = {1, '6', '0', '0', '0', '0', '0', 2};
  ASSERT_EQ(1, StoreInfoMarks(mark, 1));
  EXPECT_EQ((std::vector<std::string>{"0000001", "1601398"}), codes()) << "the pass starts again";
  BYTE one[7];
  EXPECT_EQ(0, frame->CollectMineScan(one, 0));
  frame->ResetMineScan(FALSE);
  EXPECT_EQ(0, InfoMarkOf(g_pHqDataMgr->GetIndexByMarketCode("600000", 1)));
  EXPECT_EQ(all, codes());
}

}  // namespace
