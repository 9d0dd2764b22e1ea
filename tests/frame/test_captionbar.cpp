// The caption bar: the menu buttons' widths and how they give way on a narrow window, the title's
// place, the caption and web buttons' rectangles, and the bar in the main window of CustomJCB:
// 24 pixels high, its menu buttons open their popups, its system buttons and drag move the window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/bigdatacfg.h"
#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/brokerpages.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "info/openers/urlopen.h"
#include "login/accountkinds.h"
#include "login/loginstate.h"
#include "tests/common/testfolders.h"
#include "info/browser/navpolicy.h"
#include "info/views/mywebbrowser.h"
#include "extlibs/yeltor/yeltor.h"
#include "frame/captionbar.h"
#include "frametestapp.h"
#include "platform/ctl/menutest.h"
#include "trade/handover.h"
#include "trade/modulehost.h"

namespace {

TEST(CaptionLayout, MenuButtonsGiveWayFromTheEndButTheFirstStays) {
  EXPECT_EQ(42, CaptionMenuButtonWidth(3));
  EXPECT_EQ(84, CaptionMenuButtonWidth(20));
  EXPECT_EQ(56, CaptionMenuButtonWidth(8));
  const std::vector<int> texts = {4, 8, 4, 4};
  auto shown = [&](int limit) {
    int n = 0;
    for (const CRect& r : LayoutCaptionMenuButtons(texts, 18, limit)) n += !r.IsRectEmpty();
    return n;
  };
  const std::vector<CRect> wide = LayoutCaptionMenuButtons(texts, 18, 2000);
  EXPECT_EQ(CRect(18, 3, 60, 23), wide[0]);
  EXPECT_EQ(CRect(61, 3, 117, 23), wide[1]);
  EXPECT_EQ(CRect(118, 3, 160, 23), wide[2]);
  EXPECT_EQ(4, shown(2000));
  // Narrowing: one button after the other goes, the first never.
  int last = 4;
  for (int limit = 400; limit >= 0; limit -= 7) {
    const int n = shown(limit);
    EXPECT_LE(n, last);
    EXPECT_GE(n, 1);
    last = n;
  }
  EXPECT_EQ(1, shown(0));
  // A button stands when one more of its width would still end 5 pixels before the limit.
  EXPECT_EQ(2, shown(103 + 5 + 56 + 1));
}

TEST(CaptionLayout, TitleOnlyWhereMoreThan115PixelsAreFree) {
  EXPECT_TRUE(CaptionTitleRect(10, 100, {}, 100 + 5 + 5 + 115, 20).IsRectEmpty());
  const CRect r = CaptionTitleRect(10, 100, {}, 100 + 5 + 5 + 116, 20);
  ASSERT_FALSE(r.IsRectEmpty());
  EXPECT_EQ(60, r.Width());
  EXPECT_EQ(105 + (116 - 60) / 2, r.left);
  EXPECT_EQ(2, r.top);
  EXPECT_EQ(22, r.bottom);
  // Menu windows after the buttons take their widths first.
  EXPECT_TRUE(CaptionTitleRect(10, 100, {60}, 100 + 5 + 5 + 116, 20).IsRectEmpty());
  // A title wider than the space starts at its left edge.
  EXPECT_EQ(105, CaptionTitleRect(100, 100, {}, 400, 20).left);
}

TEST(CaptionLayout, CaptionAndWebButtons) {
  CSize sizes[9] = {{18, 16}, {18, 16}, {18, 16}, {36, 20}, {36, 20}, {36, 20}, {36, 20}, {30, 20}, {30, 20}};
  CaptionButtonRects r = BuildCaptionButtonRects(sizes, false, true, false);
  EXPECT_FALSE(r.web);
  EXPECT_FALSE(r.web2);   // BT5 only with BT4
  EXPECT_EQ(CRect(0, 3, 18, 19), r.close);
  EXPECT_EQ(CRect(-20, 3, -2, 19), r.restore);
  EXPECT_EQ(CRect(-40, 3, -22, 19), r.minimize);
  EXPECT_EQ(-42, r.caption[0].right);
  EXPECT_EQ(2, r.caption[0].top);
  EXPECT_EQ(r.caption[0].left, r.caption[1].right);
  EXPECT_EQ(r.caption[2].left, r.caption[3].right);
  EXPECT_TRUE(r.caption[4].IsRectEmpty());
  // Web buttons at the right: BT5 next to minimise, BT4 a pixel before it, BT0 a pixel before BT4.
  r = BuildCaptionButtonRects(sizes, true, true, true);
  ASSERT_TRUE(r.web && r.web2);
  EXPECT_EQ(r.minimize.left - 2, r.caption[5].right);
  EXPECT_EQ(r.caption[5].left - 1, r.caption[4].right);
  EXPECT_EQ(r.caption[4].left - 1, r.caption[0].right);
  // On the left: after BT3.
  r = BuildCaptionButtonRects(sizes, true, false, false);
  EXPECT_EQ(r.caption[3].left, r.caption[4].right);
  EXPECT_TRUE(r.caption[5].IsRectEmpty());
  // BT4 without a picture: no web button at all.
  sizes[7] = CSize(0, 0);
  r = BuildCaptionButtonRects(sizes, true, true, true);
  EXPECT_FALSE(r.web);
  EXPECT_FALSE(r.web2);
}

struct CaptionFrame : ::testing::Test {
  void SetUp() override {
    savedJcb = g_CustomJCB;
    g_CustomJCB = 1;
    UserSettings.bToolBarShow = UserSettings.bStatusBarShow = 1;
    UserSettings.AutoHideToolBar = 0;
  }
  void TearDown() override {
    CloseMainFrame(FrameTestApp());
    g_CustomJCB = savedJcb;
    QelMenuTest::Reset();
  }
  int savedJcb = 0;
};

TEST_F(CaptionFrame, MenuButtonsOpenTheirPopupsAndTheBarStandsForTheTitleBar) {
  CMainFrame* frame = MakeShownMainFrame(FrameTestApp());
  ASSERT_NE(nullptr, frame);
  CMyCaptionBar* bar = frame->GetCaptionBar();
  ASSERT_NE(nullptr, bar);
  EXPECT_EQ(nullptr, ::GetMenu(frame->GetSafeHwnd()));   // the bar holds the menu
  frame->RecalcLayout();
  CRect r;
  bar->GetWindowRect(&r);
  frame->ScreenToClient(&r);
  EXPECT_EQ(kCaptionHeight, r.Height());
  EXPECT_EQ(0, r.top);
  // Its first paint builds the menu buttons.
  bar->Invalidate();
  QelTest::RenderWindow(bar->GetSafeHwnd());
  ASSERT_TRUE(bar->IsReady());
  ASSERT_GT(bar->GetMenuButtonCount(), 3);
  EXPECT_FALSE(bar->GetMenuButtonRect(0).IsRectEmpty());
  EXPECT_EQ(CaptionMenuButtonWidth(static_cast<int>(bar->GetMenuButtonText(0).size())),
            bar->GetMenuButtonRect(0).Width());
  EXPECT_FALSE(bar->GetTitleText().empty());
  // A click on a menu button tracks that popup of the menu below the button, owned by the frame.
  HMENU tracked = nullptr;
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) {
    tracked = info.hMenu;
    EXPECT_EQ(frame->GetSafeHwnd(), info.hOwner);
    return 0u;
  });
  bar->SendMessage(kMsgSkinButtonClick, 0, kCaptionMenuButtonBase + 1);
  QelTest::Pump();
  EXPECT_NE(nullptr, tracked);
  EXPECT_EQ(0, bar->GetMenuButton(1)->GetCheck());
  // The system buttons: close, minimise and maximise go to the frame as system commands.
  ASSERT_NE(nullptr, bar->GetSystemButton(kCaptionClose));
  CRect close;
  bar->GetSystemButton(kCaptionClose)->GetWindowRect(&close);
  bar->ScreenToClient(&close);
  EXPECT_EQ(r.Width() - 5, close.right);
  EXPECT_EQ(3, close.top);
  // The caption buttons stand left of the system buttons, the title between them and the menu.
  const CRect& title = bar->GetTitleRect();
  if (!title.IsRectEmpty()) EXPECT_LT(title.right, bar->LeftLimit());
}

// An analysis view opened under the caption bar brings no menu back: neither the main window nor
// the view's child frame gets one, while the view is open nor after it closes.
TEST_F(CaptionFrame, OpenViewsBringNoMenuUnderTheBar) {
  CMainFrame* frame = MakeShownMainFrame(FrameTestApp());
  ASSERT_NE(nullptr, frame);
  ASSERT_NE(nullptr, frame->GetCaptionBar());
  CView* view = OpenViewByName("Com");
  ASSERT_NE(nullptr, view);
  QelTest::Pump();
  CFrameWnd* child = view->GetParentFrame();
  ASSERT_NE(nullptr, child);
  EXPECT_EQ(nullptr, ::GetMenu(frame->GetSafeHwnd()));
  EXPECT_EQ(nullptr, ::GetMenu(child->GetSafeHwnd()));
  child->SendMessage(WM_CLOSE);
  QelTest::Pump();
  EXPECT_EQ(nullptr, ::GetMenu(frame->GetSafeHwnd()));
}

}  // namespace

namespace {

// With the top page the bar is 24 + its height (28 by default) and the page lies below the strip;
// a remote top page may not run internal commands, the program's own page may.
TEST_F(CaptionFrame, TopHomePageBelowTheStripAndItsCommandsOnlyFromOurPages) {
  const int savedTop = g_HasTopHomePage;
  g_HasTopHomePage = 1;
  UserSettings.ShowTopHomePage = 1;
  g_BrokerPages.nTopHomePageHeight = 28;
  g_BrokerPages.TopHomePage[0] = 0;
  CMainFrame* frame = MakeShownMainFrame(FrameTestApp());
  ASSERT_NE(nullptr, frame);
  CMyCaptionBar* bar = frame->GetCaptionBar();
  ASSERT_NE(nullptr, bar);
  ASSERT_NE(nullptr, bar->GetTopPage());
  frame->RecalcLayout();
  CRect r, page;
  bar->GetClientRect(&r);
  EXPECT_EQ(24 + 28, r.Height());
  bar->GetTopPage()->GetWindowRect(&page);
  bar->ScreenToClient(&page);
  EXPECT_EQ(24, page.top);
  EXPECT_EQ(r.Width(), page.Width());
  const std::string ours = CMyCaptionBar::TopPageAddress();
  EXPECT_NE(std::string::npos, ours.find("pages\\topmain.htm"));
  const NavPolicy policy;
  EXPECT_EQ(NavVerdict::kRefused, DecideNavigation("http://www.treeid/HQ", "http://pages.example.com/top.htm",
                                                  false, policy));
  EXPECT_EQ(NavVerdict::kInnerCommand,
            DecideNavigation("http://www.treeid/HQ", BrowserUrl(ours), false, policy));
  // Hidden, the bar is the strip again; the choice is kept.
  bar->ToggleTopPage();
  EXPECT_EQ(nullptr, bar->GetTopPage());
  EXPECT_EQ(0, UserSettings.ShowTopHomePage);
  frame->RecalcLayout();
  bar->GetClientRect(&r);
  EXPECT_EQ(24, r.Height());
  g_HasTopHomePage = savedTop;
}

}  // namespace

namespace {

TEST(CaptionLayout, MenuWindowsFollowTheButtonsWhileTheyFit) {
  // Kinds 1, 3, 5, 7, 8, 6: 1 and 3 always placed, 5 needs 60 pixels, the others their width.
  const std::vector<CaptionMenuWndSlot> wnds = {{1, 30}, {3, 0}, {5, 50}, {7, 56}, {8, 60}, {6, 40}};
  std::vector<int> xs = LayoutCaptionMenuWnds(100, wnds, 1000);
  EXPECT_EQ((std::vector<int>{100, 0, 135, 190, 251, 316}), xs);
  xs = LayoutCaptionMenuWnds(100, wnds, 250);
  EXPECT_EQ((std::vector<int>{100, 0, 135, 190, 0, 0}), xs);   // 8 and 6 do not fit
  xs = LayoutCaptionMenuWnds(100, wnds, 190);
  EXPECT_EQ((std::vector<int>{100, 0, 0, 0, 0, 135}), xs);      // 5 needs 60, 7 and 8 their widths
  xs = LayoutCaptionMenuWnds(0, wnds, 1000);
  EXPECT_EQ((std::vector<int>(6, 0)), xs);                      // no menu button: all hidden
}

TEST_F(CaptionFrame, YeltorMenuWindowsStandAfterTheMenuButtons) {
  SetModuleHostDirs(QEL_PROGRAM_DIR, QEL_PROGRAM_DIR);
  ASSERT_TRUE(InitYeltor());
  const int savedFlat = g_HasFlatJY, savedQq = g_HasQQMarket;
  g_HasFlatJY = 1;
  g_HasQQMarket = 2;
  CMainFrame* frame = MakeShownMainFrame(FrameTestApp());
  ASSERT_NE(nullptr, frame);
  frame->MoveWindow(0, 0, 1400, 700);
  CMyCaptionBar* bar = frame->GetCaptionBar();
  ASSERT_NE(nullptr, bar);
  bar->Invalidate();
  QelTest::RenderWindow(bar->GetSafeHwnd());
  bar->LayoutMenuWnds();
  auto* options = static_cast<ITFrameMenuWnd*>(bar->GetMenuWnd(5));
  auto* flat = static_cast<ITFrameMenuWnd*>(bar->GetMenuWnd(7));
  ASSERT_NE(nullptr, options);
  ASSERT_NE(nullptr, flat);
  EXPECT_EQ(nullptr, bar->GetMenuWnd(8));
  EXPECT_EQ(56, flat->Width());
  EXPECT_STREQ("http://www.treeid/flatjy", flat->Url());
  CRect last = bar->GetMenuButtonRect(bar->GetMenuButtonCount() - 1), a, b;
  ::GetWindowRect(options->Window(), &a);
  ::GetWindowRect(flat->Window(), &b);
  bar->ScreenToClient(&a);
  bar->ScreenToClient(&b);
  EXPECT_EQ(last.right + 10, a.left);
  EXPECT_EQ(a.right + 5, b.left);
  EXPECT_TRUE(::IsWindowVisible(flat->Window()));
  CloseMainFrame(FrameTestApp());
  g_HasFlatJY = savedFlat;
  g_HasQQMarket = savedQq;
  FreeYeltorDll();
}

// The cloud-data entry: asked for by bigdata.cfg, refused by the special editions and by
// OutStandBigData 0.
TEST_F(CaptionFrame, CloudDataMenuWindowFollowsItsConfiguration) {
  SetModuleHostDirs(QEL_PROGRAM_DIR, QEL_PROGRAM_DIR);
  ASSERT_TRUE(InitYeltor());
  const BigDataSettings saved = g_BigData;
  const int savedHk = g_HKVersion, savedOut = g_OutStandBigData;
  g_BigData.needTopShow = 1;
  g_BigData.topShowLen = 44;
  g_BigData.changed = TRUE;
  const struct {
    int needTopShow, hk, outStand;
    bool shown;
  } cases[] = {{1, 0, 1, true}, {0, 0, 1, false}, {1, 1, 1, false}, {1, 0, 0, false}};
  for (const auto& c : cases) {
    g_BigData.needTopShow = c.needTopShow;
    g_HKVersion = c.hk;
    g_OutStandBigData = c.outStand;
    CMainFrame* frame = MakeShownMainFrame(FrameTestApp());
    ASSERT_NE(nullptr, frame);
    CMyCaptionBar* bar = frame->GetCaptionBar();
    ASSERT_NE(nullptr, bar);
    auto* cloud = static_cast<ITFrameMenuWnd*>(bar->GetMenuWnd(6));
    EXPECT_EQ(c.shown, cloud != nullptr) << c.needTopShow << c.hk << c.outStand;
    if (cloud) {
      EXPECT_EQ(44, cloud->Width());
      EXPECT_STREQ("http://www.treeid/expandbigdata", cloud->Url());
    }
    CloseMainFrame(FrameTestApp());
  }
  g_BigData = saved;
  g_HKVersion = savedHk;
  g_OutStandBigData = savedOut;
  FreeYeltorDll();
}

}  // namespace

namespace {

// The inserted popups: the extended-market menu under its name at position 4, the two custom web
// menus after it with their titles (an entry without a name a separator); an entry's command
// opens its address.
TEST_F(CaptionFrame, DeepExtendedStrategyAndWebMenusAreInsertedAndTheirEntriesOpen) {
  const int savedDs = g_HasDS, savedCl = g_HasCL, savedTl = g_HasTL;
  const WebPageMenu saved0 = g_WebPageMenu[0], saved1 = g_WebPageMenu[1];
  g_HasDS = 1;
  g_HasCL = 1;
  g_HasTL = 2;
  auto fill = [](WebPageMenu& m, const char* title, std::vector<std::pair<const char*, const char*>> items) {
    m = WebPageMenu();
    std::snprintf(m.title, sizeof m.title, "%s", title);
    m.count = static_cast<int>(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      std::snprintf(m.entry[i].name, sizeof m.entry[i].name, "%s", items[i].first);
      std::snprintf(m.entry[i].url, sizeof m.entry[i].url, "%s", items[i].second);
    }
  };
  fill(g_WebPageMenu[0], "Web1", {{"P1", "http://www.treeid/one"}, {"", ""}, {"P3", "http://www.treeid/three"}});
  fill(g_WebPageMenu[1], "Web2", {{"Q1", "http://www.treeid/four"}});
  std::vector<std::string> opened;
  SetInnerUrlHandler([&](const std::string& command) { opened.push_back(command); });
  CMainFrame* frame = MakeShownMainFrame(FrameTestApp());
  ASSERT_NE(nullptr, frame);
  CMyCaptionBar* bar = frame->GetCaptionBar();
  ASSERT_NE(nullptr, bar);
  frame->RecalcLayout();
  bar->Invalidate();
  QelTest::RenderWindow(bar->GetSafeHwnd());
  // " 深度 " at 2, the extended market at 5, " 策略交易 " after it, then the web menus.
  ASSERT_GT(bar->GetMenuButtonCount(), 8);
  EXPECT_EQ(std::string(ToTradStr(" 深度 ")), bar->GetMenuButtonText(2));
  EXPECT_EQ(std::string(ToTradStr(g_DSOEMName[0] ? g_DSOEMName : "扩展行情")), bar->GetMenuButtonText(5));
  EXPECT_EQ(std::string(ToTradStr(" 策略交易 ")), bar->GetMenuButtonText(6));
  EXPECT_EQ("Web1", bar->GetMenuButtonText(7));
  EXPECT_EQ("Web2", bar->GetMenuButtonText(8));
  // Each pop-up is filled again as it drops down: the deep menu holds the fund-flow models (the
  // strong-fund list 32889 among them), the strategy menu the tools with the arbitrage matrix.
  auto itemsOf = [&](int button) {
    std::vector<UINT> ids;
    QelMenuTest::Answer([&](const QelMenuTrackInfo& info) {
      for (int i = 0; i < ::GetMenuItemCount(info.hMenu); ++i) ids.push_back(::GetMenuItemID(info.hMenu, i));
      return 0u;
    });
    bar->SendMessage(kMsgSkinButtonClick, 0, kCaptionMenuButtonBase + button);
    QelTest::Pump();
    return ids;
  };
  for (int round = 0; round < 2; ++round) {   // the second opening has no items twice
    const std::vector<UINT> deep = itemsOf(2);
    ASSERT_GE(deep.size(), 7u);
    EXPECT_EQ((std::vector<UINT>{33701, 33703, 0, 32889, 32887, 33705, 33711}),
              std::vector<UINT>(deep.begin(), deep.begin() + 7));
    EXPECT_EQ((std::vector<UINT>{33280, 0, 33031, 33033, 0, 33712}), itemsOf(6));
  }
  HMENU web1 = nullptr;
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) {
    web1 = info.hMenu;
    return 0u;
  });
  bar->SendMessage(kMsgSkinButtonClick, 0, kCaptionMenuButtonBase + 7);
  QelTest::Pump();
  ASSERT_NE(nullptr, web1);
  ASSERT_EQ(3, ::GetMenuItemCount(web1));
  EXPECT_EQ(kCmdWebPageMenu1, ::GetMenuItemID(web1, 0));
  EXPECT_EQ(0u, ::GetMenuItemID(web1, 1));   // the separator
  EXPECT_EQ(kCmdWebPageMenu1 + 2, ::GetMenuItemID(web1, 2));
  frame->SendMessage(WM_COMMAND, kCmdWebPageMenu1 + 2, 0);
  frame->SendMessage(WM_COMMAND, kCmdWebPageMenu1 + 1, 0);   // the separator's place: nothing
  frame->SendMessage(WM_COMMAND, kCmdWebPageMenu2, 0);
  frame->SendMessage(WM_COMMAND, kCmdWebPageMenu2 + 1, 0);   // past the list: nothing
  EXPECT_EQ((std::vector<std::string>{"three", "four"}), opened);
  SetInnerUrlHandler(nullptr);
  g_HasDS = savedDs;
  g_HasCL = savedCl;
  g_HasTL = savedTl;
  g_WebPageMenu[0] = saved0;
  g_WebPageMenu[1] = saved1;
}

}  // namespace

// The two web buttons open a web address and start any other target as a program: BT4 hands a
// "Wirsa" program the logged-in user, BT5 never; an empty target does nothing.
TEST_F(CaptionFrame, WebButtonsOpenAddressesAndStartPrograms) {
  CMainFrame* frame = MakeShownMainFrame(FrameTestApp());
  ASSERT_NE(nullptr, frame);
  CMyCaptionBar* bar = frame->GetCaptionBar();
  ASSERT_NE(nullptr, bar);
  const std::filesystem::path root = MakeTestRoot("captionweb");
  ASSERT_FALSE(root.empty());
  // The program writes its arguments to out.txt beside itself.
  const std::filesystem::path prog = root / "Wirsa.sh", plain = root / "tool.sh", out = root / "out.txt";
  for (const auto& p : {prog, plain}) {
    std::ofstream(p) << "#!/bin/sh\necho \"$#:$1\" > \"" << out.string() << ".tmp\" && mv \"" << out.string()
                     << ".tmp\" \"" << out.string() << "\"\n";
    std::filesystem::permissions(p, std::filesystem::perms::owner_all);
  }
  const EmbUiSettingsRec saved = EmbUiSettings;
  char savedUser[sizeof g_szLoginUser];
  std::memcpy(savedUser, g_szLoginUser, sizeof savedUser);
  std::snprintf(g_szLoginUser, sizeof g_szLoginUser, "zhang san");
  std::vector<std::string> opened;
  SetBrowserOpeners([&](HWND, const std::string& url) { return opened.push_back(url), true; }, nullptr);
  auto ran = [&](UINT button, const std::string& target) {
    std::filesystem::remove(out);
    std::snprintf(EmbUiSettings.WebButtonURL, sizeof EmbUiSettings.WebButtonURL, "%s", button == 4 ? target.c_str() : "");
    std::snprintf(EmbUiSettings.WebButtonURL2, sizeof EmbUiSettings.WebButtonURL2, "%s", button == 5 ? target.c_str() : "");
    bar->SendMessage(kMsgSkinButtonClick, 0, kCaptionButtonBase + button);
    QelTest::Pump();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string line;
    std::ifstream in(out);
    std::getline(in, line);
    return line;
  };
  EXPECT_EQ("1:zhang san", ran(4, prog.string()));
  EXPECT_EQ("0:", ran(4, plain.string()));
  EXPECT_EQ("0:", ran(5, prog.string()));
  EXPECT_TRUE(opened.empty());
  EmbUiSettings.MainWebPageInsideOpen = 1;   // in the program's browser view
  std::snprintf(EmbUiSettings.WebButtonURL2, sizeof EmbUiSettings.WebButtonURL2, "HTTPS://w.example/");
  bar->SendMessage(kMsgSkinButtonClick, 0, kCaptionButtonBase + 5);
  QelTest::Pump();
  EXPECT_EQ(std::vector<std::string>{"HTTPS://w.example/"}, opened);
  // Trading mode 13: BT4 starts the messaging program of the program folder instead.
  std::filesystem::create_directories(root / "Zeln");
  std::filesystem::copy_file(plain, root / "Zeln" / "Ruvek.exe");
  char savedDir[sizeof g_ProgramDir];
  std::memcpy(savedDir, g_ProgramDir, sizeof savedDir);
  std::snprintf(g_ProgramDir, sizeof g_ProgramDir, "%s/", root.string().c_str());
  const int savedJy = g_NewJy;
  g_NewJy = 13;
  EXPECT_EQ("1:TYPE:10", ran(4, "HTTPS://w.example/"));
  g_NewJy = savedJy;
  std::memcpy(g_ProgramDir, savedDir, sizeof savedDir);
  SetBrowserOpeners(nullptr, nullptr);
  EmbUiSettings = saved;
  std::memcpy(g_szLoginUser, savedUser, sizeof savedUser);
  std::filesystem::remove_all(root);
}

// BT0: the futures edition without the trading host starts the program folder's Jelk.exe; without
// that file, or in another edition, the broker address opens (trading mode 7 without a trading
// login in the browser view).
TEST_F(CaptionFrame, SiteButtonStartsTheFuturesProgramOrOpensTheBrokerAddress) {
  CMainFrame* frame = MakeShownMainFrame(FrameTestApp());
  ASSERT_NE(nullptr, frame);
  CMyCaptionBar* bar = frame->GetCaptionBar();
  ASSERT_NE(nullptr, bar);
  ASSERT_FALSE(IsTradeBuiltIn());
  const std::filesystem::path root = MakeTestRoot("captionsite");
  ASSERT_FALSE(root.empty());
  const std::filesystem::path prog = root / "Jelk.exe", out = root / "out.txt";
  std::ofstream(prog) << "#!/bin/sh\necho \"ran\" > \"" << out.string() << ".tmp\" && mv \"" << out.string()
                      << ".tmp\" \"" << out.string() << "\"\n";
  std::filesystem::permissions(prog, std::filesystem::perms::owner_all);
  const EmbUiSettingsRec saved = EmbUiSettings;
  char savedDir[sizeof g_ProgramDir];
  std::memcpy(savedDir, g_ProgramDir, sizeof savedDir);
  std::snprintf(g_ProgramDir, sizeof g_ProgramDir, "%s/", root.string().c_str());
  const int savedCtp = g_CTPWTVersion, savedJy = g_NewJy;
  std::vector<std::string> opened;
  SetBrowserOpeners([&](HWND, const std::string& url) { return opened.push_back(url), true; }, nullptr);
  std::snprintf(EmbUiSettings.CaptionQSWebURL, sizeof EmbUiSettings.CaptionQSWebURL, "https://qs.example/");
  EmbUiSettings.MainWebPageInsideOpen = 1;
  auto click = [&] {
    std::filesystem::remove(out);
    opened.clear();
    bar->SendMessage(kMsgSkinButtonClick, 0, kCaptionButtonBase + 0);
    QelTest::Pump();
  };
  auto ran = [&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::filesystem::exists(out);
  };
  g_CTPWTVersion = 1;
  click();
  EXPECT_TRUE(ran());
  EXPECT_TRUE(opened.empty());
  g_CTPWTVersion = 0;   // another edition: the address, not the program
  click();
  EXPECT_EQ(std::vector<std::string>{"https://qs.example/"}, opened);
  g_CTPWTVersion = 1;   // the futures edition without the program
  std::filesystem::remove(prog);
  click();
  EXPECT_EQ(std::vector<std::string>{"https://qs.example/"}, opened);
  EmbUiSettings.MainWebPageInsideOpen = 0;
  g_NewJy = 7;          // no trading login: the browser view all the same
  ASSERT_FALSE(IsJyLogin());
  click();
  EXPECT_EQ(std::vector<std::string>{"https://qs.example/"}, opened);
  EXPECT_FALSE(std::filesystem::exists(out));
  g_CTPWTVersion = savedCtp;
  g_NewJy = savedJy;
  std::memcpy(g_ProgramDir, savedDir, sizeof savedDir);
  SetBrowserOpeners(nullptr, nullptr);
  EmbUiSettings = saved;
  std::filesystem::remove_all(root);
}
