// Internal command URLs in a running main frame: the five URL forms, a whole internal URL run
// once, the deep-data, plug-in and layout commands, the ribbon pool, the chat text limit and the
// named-function table.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/manifest.h"
#include "app/usagestat.h"
#include "extlibs/ostrid/ostrid.h"
#include "app/appdirs.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "comm/configreaders.h"
#include "frame/childframe.h"
#include "frame/innercmds.h"
#include "frame/innerurl.h"
#include "login/accountcaches.h"
#include "login/userrights.h"
#include "frame/viewhelpers.h"
#include "info/openers/urlopen.h"
#include "keyguyfixture.h"
#include "platform/ctl/ctltest.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"
#include "platform/sys/profile.h"
#include "tests/common/testfolders.h"
#include "app/rightsrecord.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "trade/strategystore.h"
#include "trade/temodulemgr.h"
#include "trade/temodules/tesample.h"
#include "units/chartshared.h"
#include "units/comview.h"
#include "units/viewmanager.h"

namespace {

class InnerUrl : public KeyGuyWindow {
 protected:
  // The commands and messages posted to the main window since the last call, in order (taken
  // off its queue, so they do not run).
  std::vector<std::pair<UINT, WPARAM>> Posted() {
    std::vector<std::pair<UINT, WPARAM>> out;
    MSG m;
    while (PeekMessage(&m, frame->GetSafeHwnd(), 0, 0, PM_REMOVE))
      if (m.message == WM_COMMAND || m.message == 2128) out.emplace_back(m.message, m.wParam);
    return out;
  }
  static std::pair<UINT, WPARAM> Cmd(WPARAM id) { return {static_cast<UINT>(WM_COMMAND), id}; }
  void TearDown() override {
    g_bRestartProgram = g_bCloseByCommand = 0;
    KeyGuyWindow::TearDown();
  }
};

TEST_F(InnerUrl, TheFiveFormsAndOrdinaryUrls) {
  Posted();
  // Both prefixes in any case; "reenter" in any case sets the restart flag and closes.
  EXPECT_EQ(1, DispatchInnerUrl("HTTP://TREEID/reenter"));
  EXPECT_EQ(1, g_bRestartProgram);
  EXPECT_EQ(1, g_bCloseByCommand);
  EXPECT_EQ(1, DispatchInnerUrl("http://www.TreeId/QUITALL"));
  EXPECT_EQ(0, g_bRestartProgram);
  Posted();
  // An attachment: eight characters of id, the rest the file name.
  EXPECT_EQ(1, DispatchInnerUrl("http://attach/00001234a.doc"));
  int id = 0;
  std::string name;
  ASSERT_TRUE(ParseAttachmentUrl("00001234a.doc", &id, &name));
  EXPECT_EQ(1234, id);
  EXPECT_EQ("a.doc", name);
  ASSERT_TRUE(ParseAttachmentUrl("12", &id, &name));
  EXPECT_EQ(12, id);
  EXPECT_EQ("", name);
  EXPECT_FALSE(ParseAttachmentUrl("abcdefgh.doc", &id, &name));
  // An F11 link without right 105 is swallowed; an ordinary address is the caller's.
  EXPECT_EQ(1, DispatchInnerUrl("http://f11treeid/page"));
  EXPECT_EQ(0, DispatchInnerUrl("http://example.com/treeid/reenter"));
  EXPECT_EQ(0, DispatchInnerUrl("https://www.treeid/hq"));
  EXPECT_EQ(0, DispatchInnerUrl(""));
  // A whole internal URL handed to the executor runs once (through the link row).
  ExecInnerUrlCmd("http://www.treeid/gnplug_dlg_3");
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{Cmd(23403)}), Posted());
}

// "tloverlap_" leaves the second security for the chart to overlay, only when both are found.
TEST_F(InnerUrl, TheOverlapLinkLeavesTheSecondSecurityPending) {
  PendingOverlayStock = PendingOverlayRec{};
  ExecInnerUrlCmd("tloverlap_1#600000_0#999999");
  EXPECT_EQ(0, PendingOverlayStock.set);
  ExecInnerUrlCmd("tloverlap_1#600000_0#000001");
  QelTest::Pump();
  EXPECT_EQ(1, PendingOverlayStock.set);
  EXPECT_EQ(0, PendingOverlayStock.market);
  EXPECT_STREQ("000001", PendingOverlayStock.code);
  PendingOverlayStock = PendingOverlayRec{};
  Posted();
}

TEST_F(InnerUrl, DeepDataPluginAndLayoutCommands) {
  Posted();
  // "deep_gp" without a current security: kind 1 for 601398 of market 1, to the F9 view.
  ExecInnerUrlCmd("deep_gp");
  QelTest::Pump();
  ASSERT_FALSE(Routes().empty());
  const RouteLog r = Routes().back();
  EXPECT_EQ(338u, r.view);
  EXPECT_EQ(kMsgShowFuncGp, r.msg);
  EXPECT_EQ(1u, r.w);
  EXPECT_EQ(g_pHqDataMgr->GetIndexByMarketCode("601398", 1), r.l);
  EXPECT_EQ("deep", PendingPages().topic);
  Posted();
  // Plug-in numbers count from 1; 0 is raised to the first entry.
  ExecInnerUrlCmd("gnplug_dlg_0");
  ExecInnerUrlCmd("GNPLUG_VIEW_2");
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{Cmd(23401), Cmd(23502)}), Posted());
  // "cloudpadcode_" is a layout code, never "cloudpad"; a user layout posts 2100 + its place.
  PadList.resize(4);
  PadSysCount = 1;
  PadCloudCount = 1;
  std::snprintf(PadList[0].stem, sizeof PadList[0].stem, "sys");
  std::snprintf(PadList[1].stem, sizeof PadList[1].stem, "cloud");
  std::snprintf(PadList[2].stem, sizeof PadList[2].stem, "mine");
  std::snprintf(PadList[3].stem, sizeof PadList[3].stem, "other");
  ExecInnerUrlCmd("padcode_OTHER");
  ExecInnerUrlCmd("syspadcode_sys");
  ExecInnerUrlCmd("cloudpadcode_cloud");
  ExecInnerUrlCmd("padcode_sys");   // not in the user part: nothing
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{Cmd(2101), Cmd(2500), Cmd(2700)}), Posted());
  PadList.clear();
  PadSysCount = PadCloudCount = 0;
}

// "unithttp": the address after "unit" waits for the layout web unit, and the cloud layout
// "WEBPAD" (in the cloud part only, any case) is loaded again to show it.
TEST_F(InnerUrl, UnitHttpHandsItsAddressToTheWebLayout) {
  PadList.resize(4);
  PadSysCount = 1;
  PadCloudCount = 2;
  std::snprintf(PadList[0].stem, sizeof PadList[0].stem, "WEBPAD");
  std::snprintf(PadList[1].stem, sizeof PadList[1].stem, "cloud");
  std::snprintf(PadList[2].stem, sizeof PadList[2].stem, "WebPad");
  std::snprintf(PadList[3].stem, sizeof PadList[3].stem, "WEBPAD");
  Routes().clear();
  ExecInnerUrlCmd("unithttp://example.com/a?b=1");
  QelTest::Pump();
  EXPECT_EQ("http://example.com/a?b=1", PendingPages().layoutUrl);
  ASSERT_FALSE(Routes().empty());
  EXPECT_EQ(448u, Routes().back().view);
  EXPECT_EQ(kMsgOpenPad, Routes().back().msg);
  EXPECT_EQ(2u, Routes().back().w);
  EXPECT_EQ(1, Routes().back().l);
  // Without the cloud layout the address is kept and no layout opens.
  std::snprintf(PadList[2].stem, sizeof PadList[2].stem, "other");
  Routes().clear();
  ExecInnerUrlCmd("UNITHTTP://example.com/c");
  EXPECT_EQ("HTTP://example.com/c", PendingPages().layoutUrl);
  EXPECT_TRUE(Routes().empty());
  PendingPages().layoutUrl.clear();
  PadList.clear();
  PadSysCount = PadCloudCount = 0;
}

TEST_F(InnerUrl, TheEleventhRibbonPageReusesTheOldestEntry) {
  CRibbonPool pool;
  std::vector<std::unique_ptr<CRecGridView>> views;
  std::vector<std::pair<CView*, std::string>> loads;
  int activations = 0;
  pool.openView = [&] {
    views.push_back(std::make_unique<CRecGridView>());
    return views.back().get();
  };
  pool.loadPage = [&](CView* v, const std::string& url, const std::string&) {
    loads.emplace_back(v, url);
  };
  pool.activate = [&](CView*) { ++activations; };
  for (int i = 1; i <= 10; ++i) pool.Show("page" + std::to_string(i), "");
  EXPECT_EQ(10u, views.size());
  pool.Show("page3", "");   // open already: activated, no new view, the counter stays
  EXPECT_EQ(1, activations);
  EXPECT_EQ(10, pool.Counter());
  pool.Show("page11", "");
  EXPECT_EQ(10u, views.size());
  EXPECT_EQ(views[0].get(), loads.back().first);   // the entry of sequence 1
  EXPECT_EQ(nullptr, pool.Find(1));
  ASSERT_NE(nullptr, pool.Find(11));
  EXPECT_EQ("page11", pool.Find(11)->url);
}

// The special pool has no bound and no numbers: every different page gets a view of its own
// with the title it was given; the same page again is activated.
TEST_F(InnerUrl, TheSpecialPoolOpensAViewForEveryDifferentPage) {
  CRibbonPool pool(true);
  std::vector<std::unique_ptr<CRecGridView>> views;
  std::vector<std::string> titles;
  int activations = 0;
  pool.openView = [&] {
    views.push_back(std::make_unique<CRecGridView>());
    return views.back().get();
  };
  pool.loadPage = [&](CView*, const std::string&, const std::string& t) { titles.push_back(t); };
  pool.activate = [&](CView*) { ++activations; };
  for (int i = 1; i <= 12; ++i) pool.Show("page" + std::to_string(i), i == 1 ? "first" : "");
  pool.Show("page5", "");
  EXPECT_EQ(12u, views.size());
  EXPECT_EQ(12u, pool.Entries().size());
  EXPECT_EQ(1, activations);
  EXPECT_EQ(0, pool.Counter());
  EXPECT_EQ("first", titles[0]);
  EXPECT_EQ("", titles[1]);
  for (const auto& e : pool.Entries()) EXPECT_EQ(0, e.sequence);
  pool.Remove(views[4].get());
  pool.Show("page5", "");   // its view went: a new one
  EXPECT_EQ(13u, views.size());
}

TEST_F(InnerUrl, AnOpenRibbonPageOlderThanTenMinutesIsLoadedAgain) {
  CRibbonPool pool;
  CRecGridView view;
  int loads = 0, clock = 0, last = -1;
  pool.openView = [&] { return &view; };
  pool.loadPage = [&](CView*, const std::string&, const std::string&) {
    ++loads;
    last = clock;
  };
  pool.lastLoad = [&](CView*) { return last; };
  pool.now = [&] { return clock; };
  // Loaded at 23:55; seen again at 00:04 (540 s later, across midnight): kept; at 00:06 reloaded.
  const struct {
    int clock;
    int loads;
  } steps[] = {{86100, 1}, {86399, 1}, {240, 1}, {360, 2}, {360 + 600, 2}, {360 + 601, 3}};
  for (const auto& s : steps) {
    clock = s.clock;
    pool.Show("page", "");
    EXPECT_EQ(s.loads, loads) << s.clock;
  }
}

TEST_F(InnerUrl, ChatTextsAreLimitedTo1000Characters) {
  QelCtlTest::Scope scope;
  Posted();
  ExecInnerUrlCmd(("ruvek/OpenChatWnd/" + std::string(1000, 'a')).c_str());
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::MessageBox));
  ExecInnerUrlCmd(("ruvek/openchatwnd/" + std::string(1001, 'a')).c_str());
  ASSERT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  EXPECT_NE(std::string::npos, scope.Last(QelCtlTest::Kind::MessageBox)->text.find(
                                   reinterpret_cast<const char*>(u8"內容太長")));
  // Without a partner the messaging module's main window is asked for by its name.
  ExecInnerUrlCmd("ruvek/OpenChatWnd/_hello");
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{Cmd(629)}), Posted());
}

// The pool commands reach the stock-pool module with the user's pool right (the pool view first
// for "openpool_"), the chat sub-commands the messaging module's entries with their fields.
TEST_F(InnerUrl, PoolAndChatCommandsReachTheirModules) {
  const std::string dir = MakeTestRoot("poolchat") + "/";
  std::filesystem::copy_file(OPTIONAL_FULL_PATH, dir + "Harvol.dll");
  std::filesystem::copy_file(OPTIONAL_FULL_PATH, dir + "Ruvek.dll");
  SetModuleHostDirs(dir.c_str(), dir.c_str());
  ASSERT_TRUE(StartOptModule(kOptStockPool, 0));
  ASSERT_TRUE(StartOptModule(kOptIm, 0));
  using Log = const char* (*)();
  auto log = [](OptModuleId id) {
    auto fn = reinterpret_cast<Log>(OptModuleEntry(id, "OptionalFull_Log"));
    return fn ? std::string(fn()) : std::string("no module");
  };
  const int savedRight = g_UserRight.bStockPoolRight;
  g_UserRight.bStockPoolRight = 0;
  ExecInnerUrlCmd("runpool_A");
  EXPECT_EQ("", log(kOptStockPool)) << "without the pool right";
  g_UserRight.bStockPoolRight = 1;
  ExecInnerUrlCmd("stoppool_A");
  ExecInnerUrlCmd("pausepool_B");
  ExecInnerUrlCmd("runpool_C");
  ExecInnerUrlCmd("openpool_D");   // no pool view can be opened here: nothing
  EXPECT_EQ("pool A -1;pool B 0;pool C 1;", log(kOptStockPool));
  ExecInnerUrlCmd("ruvek/OpenChatWnd/x_y");
  ExecInnerUrlCmd("ruvek/sendmsg/p_q_r");
  ExecInnerUrlCmd("ruvek/SendSMS/hi_there");
  ExecInnerUrlCmd("ruvek/ExecURL/http://a/b");
  ExecInnerUrlCmd("ruvek/Other/z");
  EXPECT_EQ("chat x y;msg p q;sms hi_there;url http://a/b 0;", log(kOptIm));
  g_UserRight.bStockPoolRight = savedRight;
  FreeOptModule(kOptStockPool);
  FreeOptModule(kOptIm);
  SetModuleHostDirs(nullptr, nullptr);
}

TEST_F(InnerUrl, NamedFunctions) {
  Posted();
  for (const char* name : {"hq", "Hq", "HQ"}) ExecInnerUrlCmd(name);
  ExecInnerUrlCmd("HQX");
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{Cmd(33039), Cmd(33039), Cmd(33039)}), Posted());
  ExecInnerUrlCmd("GZQH");
  ExecInnerUrlCmd("QH");
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{Cmd(9347), Cmd(9347)}), Posted());
  ExecInnerUrlCmd("PAD3");
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{{2128u, 1u}, Cmd(2102)}), Posted());
  ExecInnerUrlCmd("MODULE14");
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{Cmd(33714)}), Posted());
  // "ZX" posts 605, or opens the customisation's web page by its mode when OutStandZXGHY is on.
  ExecInnerUrlCmd("ZX");
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{Cmd(605)}), Posted());
  std::vector<std::string> opened;
  SetBrowserOpeners([&](HWND, const std::string& url) { return opened.push_back(url), true; },
                    nullptr);
  EmbUiSettings.OutStandZXGHY = 1;
  EmbUiSettings.MainWebPageInsideOpen = 1;
  std::snprintf(EmbUiSettings.WebButtonURL, sizeof EmbUiSettings.WebButtonURL, "http://example.com/zx");
  ExecInnerUrlCmd("ZX");
  EmbUiSettings.OutStandZXGHY = EmbUiSettings.MainWebPageInsideOpen = 0;
  EmbUiSettings.WebButtonURL[0] = 0;
  SetBrowserOpeners(nullptr, nullptr);
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(std::vector<std::string>{"http://example.com/zx"}, opened);
  // "jy/closejy" belongs to the trading commands; alone it is no named function.
  EXPECT_EQ(nullptr, FindNamedFunction("closejy"));
  // A grid class opens the grid view with the class.
  Routes().clear();
  ExecInnerUrlCmd("ZXG");
  ASSERT_FALSE(Routes().empty());
  EXPECT_EQ(16u, Routes().back().w);
}


// "block_" selects a custom sector by name in the grid (code = its entry), the named concept and
// index sectors of 33669/33670 show nothing while those sectors are not loaded, the indicator
// commands switch the composite view to its K-line screen first, and "closemyview" leaves the
// start-up frame open.
TEST_F(InnerUrl, SectorsIndicatorsAndClosingTheActiveView) {
  std::memset(g_BlockCfg, 0, sizeof g_BlockCfg);
  std::strcpy(g_BlockCfg[0].Name, "甲");
  std::strcpy(g_BlockCfg[1].Name, "Tech");
  g_nBlockNum = 2;
  Routes().clear();
  ExecInnerUrlCmd("block_TECH");
  ASSERT_EQ(1u, Routes().size());
  EXPECT_EQ(130u, Routes()[0].view);
  EXPECT_EQ(9001u, Routes()[0].msg);
  EXPECT_EQ(1u, Routes()[0].w);
  EXPECT_EQ(-1, Routes()[0].l);
  ExecInnerUrlCmd("block_乙");
  frame->SendMessage(WM_COMMAND, 33669, 0);
  frame->SendMessage(WM_COMMAND, 33670, 0);
  EXPECT_EQ(1u, Routes().size());
  g_nBlockNum = 0;

  auto* com = static_cast<CComView*>(OpenViewByName("Com"));
  ASSERT_NE(nullptr, com);
  com->m_nKindField = 0x10000;   // the intraday screen
  Posted();
  ExecInnerUrlCmd("zb_MACD");
  ExecInnerUrlCmd("breedzb_1#600000#KDJ");
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{Cmd(33041), Cmd(33041)}), Posted());

  const HWND child = com->GetParentFrame()->GetSafeHwnd();
  g_hProtectedChildFrame = child;
  ExecInnerUrlCmd("closemyview");
  QelTest::Pump();
  EXPECT_TRUE(IsWindow(child));
  g_hProtectedChildFrame = nullptr;
  g_ViewManager.SetActiveView(com);   // going back made the grid view the active one
  ExecInnerUrlCmd("closemyview");
  QelTest::Pump();
  EXPECT_FALSE(IsWindow(child));
}

// "firstshowpage_" n with the home-page feature: n is the start page of the next runs (user.ini
// [Other] ShowHomePage), 0 opens the quote grid as well; without the feature nothing happens.
TEST_F(InnerUrl, FirstShowPageSetsTheStartPage) {
  char savedDir[sizeof g_UserDir];
  std::memcpy(savedDir, g_UserDir, sizeof g_UserDir);
  const std::string root = MakeTestRoot("firstshowpage") + "/";
  std::snprintf(g_UserDir, sizeof g_UserDir, "%s", root.c_str());
  const std::string ini = root + "user.ini";
  const int savedHas = g_HasHomePage, savedShow = UserSettings.ShowHomePage;
  g_HasHomePage = 0;
  Posted();
  ExecInnerUrlCmd("firstshowpage_0");
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(-1, (int)GetPrivateProfileInt("Other", "ShowHomePage", -1, ini.c_str()));
  g_HasHomePage = 1;
  ExecInnerUrlCmd("firstshowpage_2");
  EXPECT_EQ(2, UserSettings.ShowHomePage);
  EXPECT_EQ(2, (int)GetPrivateProfileInt("Other", "ShowHomePage", -1, ini.c_str()));
  EXPECT_TRUE(Posted().empty());
  ExecInnerUrlCmd("firstshowpage_0");
  EXPECT_EQ(0, (int)GetPrivateProfileInt("Other", "ShowHomePage", -1, ini.c_str()));
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{Cmd(33039)}), Posted());
  g_HasHomePage = savedHas;
  UserSettings.ShowHomePage = savedShow;
  std::memcpy(g_UserDir, savedDir, sizeof g_UserDir);
}

// Plug-in functions by name: the registry's place of a module of the kind asked for (views 23501,
// dialogs 23401 upward); a name of the other kind or no module posts nothing.
TEST_F(InnerUrl, PluginFunctionsByNameOfTheRegistry) {
  SetModuleHostDirs(QEL_PROGRAM_DIR, "");
  ASSERT_EQ(1, g_TEModuleMgr.LoadAll(nullptr, nullptr, nullptr));
  Posted();
  ExecInnerUrlCmd(std::string("pluginview_").append(kTESampleName).c_str());
  ExecInnerUrlCmd(std::string("plugindlg_").append(kTESampleName).c_str());
  ExecInnerUrlCmd("pluginview_Nothing");
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{Cmd(23501)}), Posted());
  g_TEModuleMgr.Release();
  SetModuleHostDirs(nullptr, nullptr);
}

// "opencl_" opens the named strategy shown in its slot, only once the strategy store is loaded.
std::vector<std::pair<std::string, int>> g_openedSlots;
BOOL RecordSlot(int, const char* name, int flag) {
  g_openedSlots.emplace_back(name, flag);
  return TRUE;
}

TEST_F(InnerUrl, StrategyOpensInItsSlotOnceTheStoreIsLoaded) {
  SetStrategySlotOpener(&RecordSlot);
  g_openedSlots.clear();
  ASSERT_FALSE(g_StrategyStore.IsLoaded());
  ExecInnerUrlCmd("opencl_Trend");
  EXPECT_TRUE(g_openedSlots.empty());
  g_StrategyStore.SetUserDir((m_root + "K0002/").c_str());
  ASSERT_TRUE(g_StrategyStore.Load());
  ExecInnerUrlCmd("opencl_Trend");
  EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"Trend", 1}}), g_openedSlots);
  for (int slot = 0; slot < 8; ++slot) CloseStrategySlot(slot);
  SetStrategySlotOpener(nullptr);
}

// After changed display options "Com" and "Com2" close to be rebuilt; a layout view that is the
// start-up's protected first view stays.
TEST_F(InnerUrl, CompositeViewsCloseForTheRebuildButNotTheFirstLayout) {
  auto frameOf = [](const char* name) {
    CView* v = OpenViewByName(name);
    return v ? v->GetParentFrame()->GetSafeHwnd() : nullptr;
  };
  for (bool firstIsLayout : {false, true}) {
    const HWND com2 = frameOf("Com2");
    const HWND com = frameOf("Com");
    ASSERT_TRUE(com2 && com);
    g_hProtectedChildFrame = firstIsLayout ? com2 : nullptr;
    CloseComViewsForRebuild();
    QelTest::Pump();
    EXPECT_FALSE(IsWindow(com)) << firstIsLayout;
    EXPECT_EQ(firstIsLayout, IsWindow(com2) != FALSE) << firstIsLayout;
  }
  g_hProtectedChildFrame = nullptr;
}

// The trading host as the trading commands see it: a status and a function entry that record.
int g_fakeJyStatus = 0;
std::vector<std::string> g_pageCalls;
int FakeJyStatus(char*, int*, int) { return g_fakeJyStatus; }
int FakeBrannok(int fn, const void* in, int inLen, void*, int* outLen, int) {
  g_pageCalls.push_back(std::to_string(fn) + "|" + static_cast<const char*>(in) + "|" +
                        std::to_string(inLen) + "|" + std::to_string(*outLen));
  return 0;
}

// "jy/" and "jylogin/": the requested kind; not logged in, open trading (33029) except for
// "jy/closejy"; logged in, the page's function 200 with the whole address in 304 bytes, and
// nothing while the trading window is in front.
TEST_F(InnerUrl, TradingCommandsOpenTradingOrRunThePageFunction) {
  const ModuleEntryPointers kept = g_ModuleEntry;
  g_ModuleEntry.pJelk_GetJyStatus = FakeJyStatus;
  g_ModuleEntry.pJelk_DoBrannokGN = FakeBrannok;
  g_pageCalls.clear();
  Posted();
  g_fakeJyStatus = 0;
  ExecInnerUrlCmd("jylogin/3");
  EXPECT_EQ(3, g_nJyRequestedKind);
  ExecInnerUrlCmd("jy/closejy");
  EXPECT_EQ(0, g_nJyRequestedKind);
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{Cmd(33029)}), Posted());
  g_fakeJyStatus = 1;
  ExecInnerUrlCmd("jy/cancel");
  g_fakeJyStatus = 3;
  ExecInnerUrlCmd("jy/query");
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ((std::vector<std::string>{"200|http://www.treeid/jy/cancel|304|0"}), g_pageCalls);
  g_ModuleEntry = kept;
}


std::vector<int> g_tools;
BOOL FakeGetDlg(int tool) {
  g_tools.push_back(tool);
  return FALSE;
}

// The trading host's tools by name: the account report refused to a quotes-only login, the
// messages refused without a trade login, the others handed over as they are.
TEST_F(InnerUrl, TradeToolsAndTheirRefusals) {
  QelCtlTest::Scope scope;
  const ModuleEntryPointers kept = g_ModuleEntry;
  const int keptMode = g_nLoginMode;
  g_ModuleEntry.pJelk_GetJyStatus = FakeJyStatus;
  g_ModuleEntry.pJelk_GetDlg = FakeGetDlg;
  g_tools.clear();
  auto lastBox = [&] {
    auto* b = scope.Last(QelCtlTest::Kind::MessageBox);
    return b ? b->text : std::string();
  };
  g_nLoginMode = 1;
  ExecInnerUrlCmd("REQACCREPORT");
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  EXPECT_NE(std::string::npos, lastBox().find(reinterpret_cast<const char*>(u8"非交易")));
  g_nLoginMode = 2;
  ExecInnerUrlCmd("REQACCREPORT");
  g_fakeJyStatus = 0;
  ExecInnerUrlCmd("LEAVEWORD");
  EXPECT_EQ(2, scope.Count(QelCtlTest::Kind::MessageBox));
  EXPECT_NE(std::string::npos, lastBox().find(reinterpret_cast<const char*>(u8"留言信息")));
  g_fakeJyStatus = 1;
  ExecInnerUrlCmd("LEAVEWORD");
  ExecInnerUrlCmd("AUTHPASS");
  EXPECT_EQ((std::vector<int>{24, 6, 11}), g_tools);
  EXPECT_EQ(2, scope.Count(QelCtlTest::Kind::MessageBox));
  g_nLoginMode = keptMode;
  g_ModuleEntry = kept;
}

// With the right-bound functions switch, a command the function right list binds to a contract
// the user has not signed is refused with the rights text; a signed contract, the switch off,
// MetaRightFromZXCookie off or an unlisted command let it run.
TEST_F(InnerUrl, RightBoundFunctionsNeedTheirContract) {
  QelCtlTest::Scope scope;
  const int keptCookie = EmbUiSettings.MetaRightFromZXCookie, keptZx = g_nZxCount;
  const int keptLogin = UserSettings.LastLoginType;
  g_FuncRightList.Clear();
  g_FuncRightList.Add("77", "HTTP://www.treeid/GNPLUG_DLG_3");
  g_bRightBoundFuncs = 1;
  EmbUiSettings.MetaRightFromZXCookie = 1;
  g_nZxCount = 0;
  UserSettings.LastLoginType = 0;
  Posted();
  ExecInnerUrlCmd("gnplug_dlg_3");
  EXPECT_TRUE(Posted().empty());
  ASSERT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  EXPECT_NE(std::string::npos, scope.Last(QelCtlTest::Kind::MessageBox)->text.find(
                                   reinterpret_cast<const char*>(u8"此功能")));
  UserSettings.LastLoginType = 1;
  ExecInnerUrlCmd("gnplug_dlg_3");
  ASSERT_EQ(2, scope.Count(QelCtlTest::Kind::MessageBox));
  EXPECT_NE(std::string::npos, scope.Last(QelCtlTest::Kind::MessageBox)->text.find(
                                   reinterpret_cast<const char*>(u8"您是")));
  ExecInnerUrlCmd("gnplug_dlg_2");
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{Cmd(23402)}), Posted()) << "not in the list";
  g_ZxEntries[0] = ZxCacheEntry{};
  g_ZxEntries[0].lContractNo = 77;
  g_nZxCount = 1;
  ExecInnerUrlCmd("gnplug_dlg_3");
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{Cmd(23403)}), Posted()) << "signed";
  g_nZxCount = 0;
  EmbUiSettings.MetaRightFromZXCookie = 0;
  ExecInnerUrlCmd("gnplug_dlg_3");
  EmbUiSettings.MetaRightFromZXCookie = 1;
  g_bRightBoundFuncs = 0;
  ExecInnerUrlCmd("gnplug_dlg_3");
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{Cmd(23403), Cmd(23403)}), Posted());
  EXPECT_EQ(2, scope.Count(QelCtlTest::Kind::MessageBox));
  g_FuncRightList.Clear();
  EmbUiSettings.MetaRightFromZXCookie = keptCookie;
  g_nZxCount = keptZx;
  UserSettings.LastLoginType = keptLogin;
}

// The F10 function records: "f10fun_" splits at the last "." (not at position 0), "fixfile_"
// names a PDF; the value 1 at +357 and zeros elsewhere.
TEST(InnerUrlRecords, F10FunctionRecordsSplitAtTheLastDot) {
  const struct { const char* command; bool made; const char* first; const char* second; } cases[] = {
      {"f10fun_gsgk.htm", true, "gsgk", "htm"},  {"F10FUN_a.b.c", true, "a.b", "c"},
      {"f10fun_x.", true, "x", ""},              {"f10fun_.htm", false, "", ""},
      {"f10fun_nodot", false, "", ""},           {"fixfile_600000_2024", true, "600000_2024.pdf", ""},
      {"infourl_http://a.b", false, "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    InfoF10FuncRec rec;
    std::memset(&rec, 0x5A, sizeof rec);
    ASSERT_EQ(c.made, MakeF10FuncRecord(c.command, &rec) != FALSE);
    if (!c.made) continue;
    EXPECT_STREQ(c.first, rec.first);
    EXPECT_EQ(std::string(c.second), std::string(rec.second, strnlen(rec.second, sizeof rec.second)));
    const BYTE* b = reinterpret_cast<const BYTE*>(&rec);
    EXPECT_EQ(1, b[357]);
    EXPECT_EQ(0, b[356]);
    EXPECT_EQ(0, b[408]);
    EXPECT_EQ(0, b[255]);
  }
  // A second text of more than 100 characters fills its field and no more.
  InfoF10FuncRec rec;
  ASSERT_TRUE(MakeF10FuncRecord(("f10fun_a." + std::string(150, 'z')).c_str(), &rec));
  EXPECT_EQ(std::string(100, 'z'), std::string(rec.second, sizeof rec.second));
  EXPECT_EQ(0, rec.spare356);
}

// With use counting on, a command counts one use of the first function entry that links to it
// (any case); a product counts only when the user holds it. Counting off, or the function store
// off, counts nothing.
TEST_F(InnerUrl, CommandsCountTheUsesOfTheirManifestEntries) {
  EmbUiSettingsRec& e = EmbUiSettings;
  const int keptDeed = e.SupportAppDeed, keptFunc = e.SupportFuncStore, keptApp = e.SupportAppStore;
  const std::vector<ProductEntry> keptFuncs = g_FuncList, keptProducts = g_ProductList;
  auto entry = [](int id, const char* link) {
    ProductEntry p{};
    p.id = id;
    std::snprintf(p.link, sizeof p.link, "%s", link);
    return p;
  };
  g_FuncList = {entry(90501, "HTTP://www.TREEID/NoSuchFunc_Q"), entry(90502, "http://www.treeid/nosuchfunc_q")};
  g_ProductList = {entry(90105, "http://www.treeid/nosuchfunc_q")};
  auto uses = [](int id) {
    int n = 0;
    for (int i = 0; i < g_UsageStat.GetUseCount(); ++i)
      if (g_UsageStat.GetUse(i)->id == id) n += g_UsageStat.GetUse(i)->uses;
    return n;
  };
  const int f1 = uses(90501), f2 = uses(90502), p = uses(90105);
  e.SupportAppDeed = e.SupportFuncStore = e.SupportAppStore = 1;
  ExecInnerUrlCmd("nosuchfunc_q");
  ExecInnerUrlCmd("nosuchfunc_q");
  EXPECT_EQ(f1 + 2, uses(90501));
  EXPECT_EQ(f2, uses(90502));
  EXPECT_EQ(p, uses(90105));
  e.SupportFuncStore = 0;
  ExecInnerUrlCmd("nosuchfunc_q");
  e.SupportFuncStore = 1;
  e.SupportAppDeed = 0;
  ExecInnerUrlCmd("nosuchfunc_q");
  EXPECT_EQ(f1 + 2, uses(90501));
  e.SupportAppDeed = keptDeed;
  e.SupportFuncStore = keptFunc;
  e.SupportAppStore = keptApp;
  g_FuncList = keptFuncs;
  g_ProductList = keptProducts;
}

}  // namespace

// A custom web page's command (2301 + its position) opens the page's address through the link
// opener in the user's page mode, with the view's security filled in and percent-encoded; a
// command past the configured pages opens nothing.
TEST_F(InnerUrl, ACustomPageCommandOpensItsPageForTheViewsSecurity) {
  const int savedLinks = g_nWebLinks, savedMode = UserSettings.InsideOpenPage;
  std::snprintf(g_WebLinks[0].url, sizeof g_WebLinks[0].url, "http://example.invalid/first");
  std::snprintf(g_WebLinks[1].url, sizeof g_WebLinks[1].url,
                "http://example.invalid/p?c=##SC##&n=##STOCKNAME##");
  g_nWebLinks = 2;
  UserSettings.InsideOpenPage = 1;   // the program's browser view
  std::vector<std::string> opened;
  SetBrowserOpeners([&](HWND, const std::string& url) { return opened.push_back(url), true; },
                    nullptr);
  SetLinkOpenerHook(&OpenURL);
  std::snprintf(g_PendingShow.code, sizeof g_PendingShow.code, "600000");
  g_PendingShow.market = 1;
  ASSERT_NE(nullptr, OpenViewByName("Com"));
  QelTest::Pump();
  frame->SendMessage(WM_COMMAND, 2302, 0);
  frame->SendMessage(WM_COMMAND, 2303, 0);   // no third page
  // The store keeps names in the display's code page: 浦發銀行 is AE FA, B5 6F ('o'), BB C8, A6 E6.
  EXPECT_EQ(std::vector<std::string>{"http://example.invalid/p?c=600000&n=%AE%FA%B5o%BB%C8%A6%E6"},
            opened);
  SetLinkOpenerHook(nullptr);
  SetBrowserOpeners(nullptr, nullptr);
  g_nWebLinks = savedLinks;
  UserSettings.InsideOpenPage = savedMode;
  g_PendingShow = PendingShowRequest{};
}

// "exe:" runs a program of the program folder with the text after "param:" as its arguments; the
// address macros are filled without a security (the current one stays out of the arguments).
TEST_F(InnerUrl, ExeRunsAProgramOfTheProgramFolderWithoutTheSecurity) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(QelOsPath(g_ProgramDir));
  const fs::path out = dir / "args.txt";
  {
    std::FILE* f = std::fopen((dir / "echoargs").c_str(), "w");
    ASSERT_NE(nullptr, f);
    std::fprintf(f, "#!/bin/sh\necho \"$@\" > \"%s.tmp\" && mv \"%s.tmp\" \"%s\"\n", out.c_str(),
                 out.c_str(), out.c_str());
    std::fclose(f);
  }
  fs::permissions(dir / "echoargs", fs::perms::owner_all);
  std::snprintf(g_PendingShow.code, sizeof g_PendingShow.code, "600000");
  g_PendingShow.market = 1;
  ASSERT_NE(nullptr, OpenViewByName("Com"));
  QelTest::Pump();
  ASSERT_GE(GetCurGpIndex(), 0);
  ExecInnerUrlCmd("exe:echoargsparam:code=##SC##");
  for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string text;
  if (std::FILE* f = std::fopen(out.c_str(), "r")) {
    char buf[64] = {};
    text = std::fgets(buf, sizeof buf, f) ? buf : "";
    std::fclose(f);
  }
  EXPECT_EQ("code=##SC##\n", text);
  g_PendingShow = PendingShowRequest{};
}
