// The function menus' dynamic items: the extended-markets menu from the market groups (group
// separators, the second column), the function-module items by kind and rights letter, and the
// function menu's fixer that does not double its items when it opens again.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/appdirs.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/settings/brokerpages.h"
#include "app/rightsrecord.h"
#include "app/util/tradstr.h"
#include "app/settings/sectorlist.h"
#include "frame/extmarketmenu.h"
#include "frame/funcmenus.h"
#include "frame/helppages.h"
#include "frametestapp.h"
#include "login/userrights.h"
#include "platform/ctl/menutest.h"
#include "platform/wnd/wndtest.h"
#include "platform/ctl/menu.h"
#include "platform/sys/profile.h"
#include "trade/modulehost.h"
#include "trade/temodulemgr.h"
#include "trade/temodules/tesample.h"
#include "tests/common/testfolders.h"
#include "units/padlist.h"

namespace {

struct MenuItem {
  UINT id;
  bool separator, barBreak;
};

std::vector<MenuItem> Items(CMenu& menu) {
  std::vector<MenuItem> out;
  for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID;
    menu.GetMenuItemInfo(i, &info, TRUE);
    out.push_back({info.wID, (info.fType & MFT_SEPARATOR) != 0, (info.fType & MFT_MENUBARBREAK) != 0});
  }
  return out;
}

void SetGroups(const std::vector<std::vector<short>>& groups) {
  std::memset(g_GuiMarkets, 0, sizeof g_GuiMarkets);
  g_nGuiMarketNum = static_cast<int>(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    std::snprintf(g_GuiMarkets[g].Name, sizeof g_GuiMarkets[g].Name, "G%zu", g);
    for (size_t k = 0; k < groups[g].size(); ++k) {
      g_GuiMarkets[g].Market[k] = groups[g][k];
      std::snprintf(g_GuiMarkets[g].DispName[k], sizeof g_GuiMarkets[g].DispName[k], "M%d", groups[g][k]);
    }
    g_GuiMarkets[g].nMarket = static_cast<int>(groups[g].size());
  }
}

struct ExtMenuGuard {
  ~ExtMenuGuard() {
    SetGroups({});
    g_nExtMarketGroupSep = 0;
    g_HasHKMarket = 0;
    g_UserRight.bHKRight = 0;
  }
};

// Group separators: one before each group that lists a market; a group of only empty slots and
// market 70 adds nothing at all. Without group separators the classes follow one separator.
TEST(FuncMenus, ExtendedMarketClassesByGroup) {
  ExtMenuGuard guard;
  struct Case {
    int groupSep;
    std::vector<std::vector<short>> groups;
    std::vector<UINT> ids;   // 0 a separator
  } cases[] = {
      {1, {{27, 31}, {0, 70}, {47}}, {0, 9327, 9331, 0, 9347}},
      {1, {{0, -3}, {70}}, {}},
      {0, {{27}, {0}, {47}}, {9327, 9347}},
  };
  for (const Case& c : cases) {
    g_nExtMarketGroupSep = c.groupSep;
    SetGroups(c.groups);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    const int n = AppendExtMarketMenuItems(&menu, FALSE);
    std::vector<UINT> ids;
    for (const MenuItem& it : Items(menu)) ids.push_back(it.separator ? 0u : it.id);
    EXPECT_EQ(c.ids, ids) << "groupSep " << c.groupSep;
    EXPECT_EQ(static_cast<int>(c.ids.size()), n);
    menu.DestroyMenu();
  }
  // The quick-code form: the ranking command and its number.
  g_nExtMarketGroupSep = 0;
  SetGroups({{27}});
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  AppendExtMarketMenuItems(&menu, TRUE);
  char text[64] = {};
  menu.GetMenuString(0, text, sizeof text, MF_BYPOSITION);
  EXPECT_EQ(3077u, menu.GetMenuItemID(0));
  EXPECT_STREQ(ToTradStr("M27\t827"), text);
  menu.DestroyMenu();
}

// With the market-group extras on, market 51 (53 with the alternative switch) is followed by the
// custom sectors named by a dot command, ".OTHER" left out.
TEST(FuncMenus, MarketGroupExtrasListTheDotSectors) {
  ExtMenuGuard guard;
  const int blocks = g_nBlockNum;
  const char* names[3] = {".ABC", ".OTHER", "plain"};
  for (int i = 0; i < 3; ++i) std::snprintf(g_BlockCfg[i].Name, sizeof g_BlockCfg[i].Name, "%s", names[i]);
  g_nBlockNum = 3;
  SetGroups({{51, 53}});
  const struct {
    int on, alt;
    std::vector<UINT> ids;
  } cases[] = {{0, 0, {9351, 9353}}, {1, 0, {9351, 36901, 9353}}, {1, 1, {9351, 9353, 36901}}};
  for (const auto& c : cases) {
    g_bExtMarketGroupExtras = c.on;
    g_bExtMarketGroupExtrasAlt = c.alt;
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    const int n = AppendExtMarketMenuItems(&menu, FALSE);
    std::vector<UINT> ids;
    for (const MenuItem& it : Items(menu)) ids.push_back(it.id);
    EXPECT_EQ(c.ids, ids) << c.on << c.alt;
    EXPECT_EQ(static_cast<int>(c.ids.size()), n);
    menu.DestroyMenu();
  }
  g_bExtMarketGroupExtras = g_bExtMarketGroupExtrasAlt = 0;
  g_nBlockNum = blocks;
  std::memset(g_BlockCfg, 0, 3 * sizeof g_BlockCfg[0]);
}

// The extended-markets menu keeps its two connection items, rebuilds the rest on every opening,
// and with more than 35 items starts a second column at the middle item.
TEST(FuncMenus, ExtendedMarketsMenuRebuildsAndSplits) {
  ExtMenuGuard guard;
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  AppendExtHostItems(&menu);
  // Two connection items, the separator and 33 markets: 36 items, the break at item 18.
  std::vector<short> markets;
  for (short m = 1; m <= 33; ++m) markets.push_back(m == 30 ? 34 : m);
  SetGroups({markets});
  EXPECT_EQ(36, FillExtMarketMenu(&menu));
  EXPECT_EQ(36, FillExtMarketMenu(&menu));   // not doubled
  std::vector<MenuItem> items = Items(menu);
  ASSERT_EQ(36u, items.size());
  EXPECT_EQ(34384u, items[0].id);
  EXPECT_EQ(34385u, items[1].id);
  EXPECT_TRUE(items[2].separator);
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(i == 18, items[i].barBreak) << i;
  // 35 items stay in one column.
  markets.pop_back();
  SetGroups({markets});
  EXPECT_EQ(35, FillExtMarketMenu(&menu));
  for (const MenuItem& it : Items(menu)) EXPECT_FALSE(it.barBreak);
  // The Hong Kong broker-seat tracking with the market and the right, after a separator when
  // there is more than one group.
  g_HasHKMarket = 1;
  g_UserRight.bHKRight = 1;
  SetGroups({{27}, {47}});
  FillExtMarketMenu(&menu);
  items = Items(menu);
  ASSERT_GE(items.size(), 2u);
  EXPECT_TRUE(items[items.size() - 2].separator);
  EXPECT_EQ(34392u, items.back().id);
  g_UserRight.bHKRight = 0;
  FillExtMarketMenu(&menu);
  EXPECT_EQ(9347u, Items(menu).back().id);
  menu.DestroyMenu();
}

// The two-column menu as shown: its popup is wider than tall enough for one column, and the
// picture is kept beside the build's other pictures.
TEST(FuncMenus, ExtendedMarketsMenuPicture) {
  ExtMenuGuard guard;
  CFrameTestApp& app = FrameTestApp();
  CMainFrame* frame = MakeShownMainFrame(app);
  ASSERT_NE(nullptr, frame);
  std::vector<short> markets;
  for (short m = 1; m <= 40; ++m) markets.push_back(m == 30 ? 41 : m);
  SetGroups({markets});
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  AppendExtHostItems(&menu);
  ASSERT_EQ(43, FillExtMarketMenu(&menu));
  QImage picture;
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) {
    picture = QelTest::RenderWindow(info.hPopup);
    return 0u;
  });
  menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, frame);
  QelMenuTest::Reset();
  ASSERT_FALSE(picture.isNull());
  picture.save(QStringLiteral(QEL_PROGRAM_DIR "/../ext-markets-menu.png"));
  EXPECT_GT(picture.width(), 150);
  EXPECT_LT(picture.height(), 23 * ::GetSystemMetrics(SM_CYMENU));
  menu.DestroyMenu();
  CloseMainFrame(app);
}

// Function modules: shown only with their rights letter; the function menu holding 33251 gets
// them after a separator, once however often it opens.
TEST(FuncMenus, FunctionModulesByRightsLetter) {
  SetModuleHostDirs(QEL_PROGRAM_DIR, "");
  CTEModuleMgr mgr;
  ASSERT_EQ(1, mgr.LoadAll(nullptr, nullptr, nullptr));
  const UINT id = kTEKindView == 1 ? 23401 : 23501;
  struct Case {
    const char* letters;
    int count;
  } cases[] = {{"", 0}, {"ABQ", 0}, {"AS", 1}};
  for (const Case& c : cases) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_EQ(c.count, AppendFuncModuleItems(&menu, TRUE, mgr, c.letters)) << c.letters;
    const std::vector<MenuItem> items = Items(menu);
    ASSERT_EQ(static_cast<size_t>(c.count ? 2 : 0), items.size()) << c.letters;
    if (c.count) {
      EXPECT_TRUE(items[0].separator);
      EXPECT_EQ(id, items[1].id);
      char text[128] = {};
      menu.GetMenuString(1, text, sizeof text, MF_BYPOSITION);
      EXPECT_STREQ(ToTradStr(kTESampleDisplayName), text);
    }
    menu.DestroyMenu();
  }
  mgr.Release();

  ASSERT_EQ(1, g_TEModuleMgr.LoadAll(nullptr, nullptr, nullptr));
  char saved[sizeof g_szRightLetters];
  std::memcpy(saved, g_szRightLetters, sizeof saved);
  std::snprintf(g_szRightLetters, sizeof g_szRightLetters, "%s", "S");
  CMenu func;
  ASSERT_TRUE(func.CreatePopupMenu());
  func.AppendMenu(MF_STRING, 33666, "a");
  func.AppendMenu(MF_STRING, 33251, "b");
  for (int open = 0; open < 2; ++open) {
    ASSERT_TRUE(FixFuncMenu(&func, 3));
    const std::vector<MenuItem> items = Items(func);
    ASSERT_EQ(4u, items.size()) << open;
    EXPECT_TRUE(items[2].separator);
    EXPECT_EQ(id, items[3].id);
  }
  CMenu other;
  ASSERT_TRUE(other.CreatePopupMenu());
  other.AppendMenu(MF_STRING, 33666, "a");
  EXPECT_FALSE(FixFuncMenu(&other, 3));
  EXPECT_EQ(1u, other.GetMenuItemCount());
  other.DestroyMenu();
  func.DestroyMenu();
  std::memcpy(g_szRightLetters, saved, sizeof saved);
  g_TEModuleMgr.Release();
  SetModuleHostDirs(nullptr, nullptr);
}

// The layout sub-menus keep their own first items and list the user layouts of their group;
// the function menu ends with the system layouts; each fix can run again without doubling.
TEST(FuncMenus, LayoutListsOfTheFixer) {
  auto pad = [](const char* name, BYTE group, short kind) {
    PadInfo p{};
    std::snprintf(p.name, sizeof p.name, "%s", name);
    p.group = group;
    p.kind = kind;
    return p;
  };
  PadList = {pad("S1", 0, 1), pad("A", 0, 0), pad("B", 1, 0), pad("C", 0, 0)};
  PadSysCount = 1;
  PadCloudCount = 0;
  struct Case {
    int kind, own;
    std::vector<UINT> tail;   // after the own items; 0 a separator
  } cases[] = {{2, 11, {2100, 2102}}, {11, 5, {0, 2101}}, {2, 14, {2100, 2102}}};
  for (const Case& c : cases) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    for (int i = 0; i < c.own; ++i) menu.AppendMenu(MF_STRING, 100 + i, "x");
    const int kept = c.kind == 2 ? 11 : 5;
    for (int open = 0; open < 2; ++open) {
      ASSERT_TRUE(FixFuncMenu(&menu, c.kind));
      std::vector<UINT> tail;
      const std::vector<MenuItem> items = Items(menu);
      ASSERT_GE(items.size(), static_cast<size_t>(kept));
      for (size_t i = kept; i < items.size(); ++i) tail.push_back(items[i].separator ? 0u : items[i].id);
      EXPECT_EQ(c.tail, tail) << c.kind << " " << c.own;
      EXPECT_EQ(100u + kept - 1, items[kept - 1].id);
    }
    menu.DestroyMenu();
  }
  CMenu func;
  ASSERT_TRUE(func.CreatePopupMenu());
  func.AppendMenu(MF_STRING, 33251, "b");
  for (int open = 0; open < 2; ++open) {
    ASSERT_TRUE(FixFuncMenu(&func, 3));
    const std::vector<MenuItem> items = Items(func);
    ASSERT_EQ(3u, items.size());
    EXPECT_TRUE(items[1].separator);
    EXPECT_EQ(2500u, items[2].id);
  }
  func.DestroyMenu();
  PadList.clear();
  PadSysCount = 0;
}

// Connect.cfg in the test folder and the broker pages as the test sets them, both put back at
// the end with the profile cache flushed.
class ScopedConnectCfg {
 public:
  explicit ScopedConnectCfg(const std::string& root) : m_pages(g_BrokerPages) {
    std::memcpy(m_cfg, g_ConnectCfg, sizeof m_cfg);
    std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%s/Connect.cfg", root.c_str());
  }
  ~ScopedConnectCfg() {
    g_BrokerPages = m_pages;
    std::memcpy(g_ConnectCfg, m_cfg, sizeof m_cfg);
    QelFlushProfileCache();
  }

 private:
  char m_cfg[sizeof g_ConnectCfg];
  BrokerPagesRec m_pages;
};

}  // namespace

// The special-analysis pop-up by edition: the futures items, and otherwise the fund-flow items
// (32889 before 32887) with the level-2 and the topic groups only when allowed.
TEST(FuncMenus, SpecialAnalysisItemsFollowTheEditionAndRights) {
  struct Case {
    SpecialAnalysisEdition e;
    std::vector<UINT> ids;   // 0 a separator
  } cases[] = {
      {{1, true, true, true}, {9296, 9297, 0, 9298, 9299}},
      {{2, false, false, true}, {33701, 33703, 0, 32889, 32887, 33705, 33711}},
      {{2, true, false, false},
       {33701, 33703, 0, 32889, 32887, 33705, 33711, 0, 33702, 33704, 0, 33707, 33708}},
      {{2, false, true, false}, {33701, 33703, 0, 32889, 32887, 33705, 33711, 0, 9281, 9282, 9283, 9284, 9285}},
      {{2, false, true, true},
       {33701, 33703, 0, 32889, 32887, 33705, 33711, 0, 9281, 9282, 9283, 9284, 9285, 9286}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e.kind * 1000 + c.e.level2Right * 100 + c.e.infoTopic * 10 + c.e.economyItem);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    AppendSpecialAnalysisItems(&menu, c.e);
    std::vector<UINT> ids;
    for (const MenuItem& m : Items(menu)) ids.push_back(m.separator ? 0 : m.id);
    EXPECT_EQ(ids, c.ids);
  }
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  AppendSpecialAnalysisItems(&menu, {0, false, false, false});
  ASSERT_EQ(menu.GetMenuItemCount(), 12u) << "no system layouts here";
  EXPECT_EQ(menu.GetMenuItemID(0), 33179u);
  EXPECT_EQ(menu.GetMenuItemID(11), 33710u);
  CString text;
  menu.GetMenuString(3, text, MF_BYPOSITION);
  EXPECT_STREQ(static_cast<const char*>(text), ToTradStr("设置条件预警\tCtrl+Y"));
}

// The pop-up of the program's edition: the stock-analysis edition comes before the futures one,
// the professional edition adds the economy item without the level-2 right, and the topic group
// needs the login's topic right beside the information service.
TEST(FuncMenus, SpecialAnalysisPopUpReadsTheEditionSwitches) {
  const PredicateInputs savedInputs = g_PredInputs;
  const int savedQh = g_QHVersion, savedL2 = g_bL2RightsFlag, savedF11 = g_HasQELF11;
  struct Case {
    BYTE stockAnalysis, pro;
    int qh;
    UINT first, last;
    UINT count;
    int topic = 1;
  } cases[] = {
      {0, 0, 0, 33701, 9285, 13},
      {0, 1, 0, 33701, 9286, 14},
      {0, 0, 1, 9296, 9299, 5},
      {1, 0, 1, 33179, 33710, 12},
      {0, 0, 0, 33701, 33711, 7, 0},
  };
  g_bL2RightsFlag = 0;
  g_HasQELF11 = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stockAnalysis * 100 + c.pro * 10 + c.qh + c.topic * 1000);
    g_PredInputs.bStockAnalysisEdition = c.stockAnalysis;
    g_PredInputs.bProEdition = c.pro;
    g_QHVersion = c.qh;
    g_UserRight.bTopicRight = c.topic;
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    AppendSpecialAnalysisItems(&menu);
    ASSERT_EQ(menu.GetMenuItemCount(), c.count);
    EXPECT_EQ(menu.GetMenuItemID(0), c.first);
    EXPECT_EQ(menu.GetMenuItemID(c.count - 1), c.last);
  }
  g_PredInputs = savedInputs;
  g_QHVersion = savedQh;
  g_bL2RightsFlag = savedL2;
  g_HasQELF11 = savedF11;
  g_UserRight.bTopicRight = 0;
}

// The help menus' configured pages: the named web items and the question and feedback pages go
// in front of the anchor only when configured, an older copy replaced; the exchange holidays
// with the extended markets and the Hong Kong market, in case 8 only without the extra flag.
TEST(FuncMenus, HelpMenusShowTheConfiguredPagesBeforeTheirAnchor) {
  const std::string root = MakeTestRoot("helpmenu");
  ASSERT_FALSE(root.empty());
  const ScopedConnectCfg scoped(root);
  const int savedDs = g_HasDS, savedHk = g_HasHKMarket;
  auto build = [](UINT anchor) {
    auto* m = new CMenu;
    m->CreatePopupMenu();
    m->AppendMenu(MF_STRING, 182, "tip");
    m->AppendMenu(MF_STRING, anchor, "anchor");
    m->AppendMenu(MF_STRING, 57664, "about");
    return m;
  };
  auto ids = [](CMenu* m) {
    std::vector<UINT> out;
    for (const MenuItem& i : Items(*m)) out.push_back(i.id);
    return out;
  };
  struct Case {
    const char* cfg;
    const char* faq;
    int ds, hk, kind;
    BOOL extra;
    std::vector<UINT> items;
  } cases[] = {
      {"", "", 0, 0, 9, FALSE, {182, 9276, 57664}},
      // A URL without its name shows nothing.
      {"HelpWebURL=http://a.example\nHelpWebName2=Two\nHelpWebURL2=http://b.example\n", "", 0, 0, 9, FALSE,
       {182, 32969, 9276, 57664}},
      {"HelpWebName=One\nHelpWebURL=http://a.example\n", "http://faq.example", 1, 1, 9, TRUE,
       {182, 32965, 32967, 34391, 9276, 57664}},
      {"HelpWebName=One\nHelpWebName2=Two\n", "http://faq.example", 1, 1, 8, FALSE,
       {182, 32965, 32969, 34391, 9280, 57664}},
      {"HelpWebName=One\n", "", 1, 1, 8, TRUE, {182, 32965, 9280, 57664}},
      {"HelpWebName=One\n", "", 1, 0, 8, FALSE, {182, 32965, 9280, 57664}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cfg);
    std::ofstream(g_ConnectCfg) << "[Other]\n" << c.cfg;
    std::snprintf(g_BrokerPages.FAQPopURL, sizeof g_BrokerPages.FAQPopURL, "%s", c.faq);
    g_BrokerPages.FeedBackPopURL[0] = 0;
    g_HasDS = c.ds;
    g_HasHKMarket = c.hk;
    CMenu* m = build(c.kind == 9 ? 9276 : 9280);
    for (int open = 0; open < 2; ++open) {   // opened again: nothing doubled
      ASSERT_TRUE(FixFuncMenu(m, c.kind, c.extra));
      EXPECT_EQ(c.items, ids(m)) << open;
    }
    EXPECT_FALSE(FixFuncMenu(m, c.kind == 9 ? 8 : 9, c.extra)) << "the other case's anchor is missing";
    m->DestroyMenu();
    delete m;
  }
  // The names are shown in display form, and an item no longer configured leaves the menu.
  std::ofstream(g_ConnectCfg) << "[Other]\nHelpWebName=常见下载\n";
  CMenu* m = build(9276);
  ASSERT_TRUE(FixFuncMenu(m, 9, FALSE));
  CString name;
  m->GetMenuString(32965, name, MF_BYCOMMAND);
  EXPECT_STREQ(ToTradStr("常见下载"), static_cast<const char*>(name));
  std::ofstream(g_ConnectCfg) << "[Other]\n";
  ASSERT_TRUE(FixFuncMenu(m, 9, FALSE));
  EXPECT_EQ((std::vector<UINT>{182, 9276, 57664}), ids(m));
  m->DestroyMenu();
  delete m;

  g_HasDS = savedDs;
  g_HasHKMarket = savedHk;
  std::filesystem::remove_all(root);
}

// Cases 1 and 10: the personal-data items by the sync switches; opened again nothing is doubled
// and nothing more is removed.
TEST(FuncMenus, PersonalDataItemsFollowTheSyncSwitches) {
  auto ids = [](CMenu& m) {
    std::vector<UINT> out;
    for (const MenuItem& i : Items(m)) out.push_back(i.id);
    return out;
  };
  struct Case {
    bool level2, zxg, full, cloud;
    std::vector<UINT> system, personal;   // 0: a separator
  } cases[] = {
      {true, true, true, false, {34396, 34397, 9278, 9261}, {1, 2, 3, 4, 0, 34396, 34397, 0, 34399, 34400}},
      {false, true, false, true, {34395, 9278, 9261}, {1, 2, 3, 4, 0, 34396, 34397}},
      {false, true, true, false, {34396, 34397, 34066, 9278, 9261}, {1, 2, 3, 4, 0, 34396, 34397, 0, 34399, 34400}},
      {false, false, true, false, {9278, 9261}, {1, 2, 3, 4, 0, 34399, 34400}},
      {false, false, false, false, {9278, 9261}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level2 << c.zxg << c.full << c.cloud);
    PersonalDataMenuState st;
    st.level2Connected = c.level2;
    st.zxgSync = c.zxg;
    st.fullSync = c.full;
    st.autoCloud = c.cloud;
    CMenu system, personal;
    system.CreatePopupMenu();
    system.AppendMenu(MF_STRING, 34066, "old ranking");
    system.AppendMenu(MF_STRING, 9278, "site");
    system.AppendMenu(MF_STRING, 9261, "settings");
    personal.CreatePopupMenu();
    for (UINT id : {1u, 2u, 3u, 4u}) personal.AppendMenu(MF_STRING, id, "x");
    personal.AppendMenu(MF_SEPARATOR);
    personal.AppendMenu(MF_STRING, 34396, "up");
    personal.AppendMenu(MF_STRING, 34397, "down");
    personal.AppendMenu(MF_SEPARATOR);
    personal.AppendMenu(MF_STRING, 34399, "all up");
    personal.AppendMenu(MF_STRING, 34400, "all down");
    for (int open = 0; open < 2; ++open) {
      EXPECT_TRUE(FixPersonalDataMenus(&system, 1, st));
      EXPECT_EQ(c.system, ids(system)) << open;
      FixPersonalDataMenus(&personal, 10, st);
      EXPECT_EQ(c.personal, ids(personal)) << open;
    }
    EXPECT_FALSE(FixPersonalDataMenus(&personal, 1, st)) << "no anchors of case 1";
    system.DestroyMenu();
    personal.DestroyMenu();
  }
  CMenu level2;
  level2.CreatePopupMenu();
  level2.AppendMenu(MF_STRING, 9278, "site");
  level2.AppendMenu(MF_STRING, 9261, "settings");
  PersonalDataMenuState st;
  st.level2Connected = true;
  FixPersonalDataMenus(&level2, 1, st);
  CString text;
  level2.GetMenuString(34396, text, MF_BYCOMMAND);
  EXPECT_STREQ(ToTradStr("上传个性化数据"), static_cast<const char*>(text));
  level2.DestroyMenu();
  // A named futures plug-in: its settings (9262) under its name, in front of 9261, once.
  CMenu named;
  named.CreatePopupMenu();
  named.AppendMenu(MF_STRING, 9262, "option settings");
  named.AppendMenu(MF_STRING, 9278, "site");
  named.AppendMenu(MF_STRING, 9261, "settings");
  PersonalDataMenuState plugin;
  for (int open = 0; open < 2; ++open) {
    FixPersonalDataMenus(&named, 1, plugin);
    EXPECT_EQ((std::vector<UINT>{9262, 9278, 9261}), ids(named)) << "no name: kept as it is";
  }
  plugin.tradeModuleName = "期货";
  for (int open = 0; open < 2; ++open) {
    FixPersonalDataMenus(&named, 1, plugin);
    EXPECT_EQ((std::vector<UINT>{9278, 9262, 9261}), ids(named)) << open;
  }
  named.GetMenuString(9262, text, MF_BYCOMMAND);
  EXPECT_STREQ(ToTradStr("期货设置"), static_cast<const char*>(text));
  named.DestroyMenu();
}

// Case 6: the information menu's items by rights, configured pages, markets and edition; opened
// again nothing is doubled.
TEST(FuncMenus, InformationMenuItemsFollowRightsPagesAndEdition) {
  const std::string root = MakeTestRoot("infomenu");
  ASSERT_FALSE(root.empty());
  char savedUser[sizeof g_UserDir], savedStem[sizeof EmbUiSettings.SpecialCfgFileName];
  std::memcpy(savedUser, g_UserDir, sizeof savedUser);
  std::memcpy(savedStem, EmbUiSettings.SpecialCfgFileName, sizeof savedStem);
  std::snprintf(g_UserDir, sizeof g_UserDir, "%s/", root.c_str());
  std::snprintf(EmbUiSettings.SpecialCfgFileName, sizeof EmbUiSettings.SpecialCfgFileName, "broker");
  auto ids = [](CMenu& m) {
    std::vector<UINT> out;
    for (const MenuItem& i : Items(m)) out.push_back(i.id);
    return out;
  };
  struct Case {
    const char* broker;
    InfoMenuState st;
    std::vector<UINT> items;
  } cases[] = {
      {"", {}, {622, 32998, 33176, 33307, 33768, 32161, 33309}},
      {"ExtraInfoName=Extra\nExtraInfo=http://x.example\nServiceInfo=https://s.example\n",
       {true, true, true, true, false},
       {648, 647, 622, 32970, 32998, 33176, 33308, 34390, 33307, 33768, 32161, 33309}},
      // A name without an address, the Hong Kong market without the extended ones, a special
      // edition.
      {"ExtraInfoName=Extra\n", {false, true, false, true, true}, {647, 622, 32998, 33176, 33307}},
      // The compact special edition drops 33176 and the configured 33308 too.
      {"ServiceInfo=https://s.example\n", {false, false, false, false, true, true}, {622, 32998, 33307}},
      {"ServiceInfo=https://s.example\n", {false, false, false, false, false, true},
       {622, 32998, 33176, 33308, 33307, 33768, 32161, 33309}},
      // "消息中心" stays only with the message service.
      {"", {false, false, false, false, false, false, true},
       {622, 32998, 33176, 33307, 33768, 32161, 33309, 34398}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.broker);
    std::ofstream(root + "/broker.cfg") << "[Url]\n" << c.broker;
    QelFlushProfileCache();
    CMenu m;
    m.CreatePopupMenu();
    for (UINT id : {622u, 32998u, 33176u, 33308u, 33307u, 33768u, 32161u, 33309u, 34398u}) m.AppendMenu(MF_STRING, id, "x");
    for (int open = 0; open < 2; ++open) {
      ASSERT_TRUE(FixInfoMenu(&m, c.st));
      EXPECT_EQ(c.items, ids(m)) << open;
    }
    m.DestroyMenu();
  }
  CMenu other;
  other.CreatePopupMenu();
  other.AppendMenu(MF_STRING, 622, "x");
  EXPECT_FALSE(FixInfoMenu(&other, {})) << "33768 is missing";
  other.DestroyMenu();
  std::memcpy(g_UserDir, savedUser, sizeof savedUser);
  std::memcpy(EmbUiSettings.SpecialCfgFileName, savedStem, sizeof savedStem);
  std::filesystem::remove_all(root);
}

// The topic items: 675-679 with the topic right and the information service, 680 and 681 with
// the topic right without it, none without the right.
TEST(FuncMenus, InformationMenuTopicItemsFollowTheTopicRight) {
  struct Case {
    bool topicRight, infoService;
    std::vector<UINT> items;
  } cases[] = {
      {false, false, {622, 33768}},
      {false, true, {622, 33768}},
      {true, true, {622, 675, 676, 677, 678, 679, 33768}},
      {true, false, {622, 680, 681, 33768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topicRight * 10 + c.infoService);
    CMenu m;
    m.CreatePopupMenu();
    for (UINT id : {622u, 675u, 676u, 677u, 678u, 679u, 680u, 681u, 33768u}) m.AppendMenu(MF_STRING, id, "x");
    InfoMenuState st;
    st.topicRight = c.topicRight;
    st.infoService = c.infoService;
    ASSERT_TRUE(FixInfoMenu(&m, st));
    std::vector<UINT> ids;
    for (const MenuItem& i : Items(m)) ids.push_back(i.id);
    EXPECT_EQ(c.items, ids);
    m.DestroyMenu();
  }
}

// The broker's own information item carries F11: the registry-named program (2322, named by
// [EXTERN] HKey_MenuName) when Connect.cfg names it, else the menu's 2321 while the information
// address is configured; opened again nothing is doubled.
TEST(FuncMenus, InformationMenuBrokerItemTakesF11) {
  const std::string root = MakeTestRoot("infomenuf11");
  ASSERT_FALSE(root.empty());
  const ScopedConnectCfg scoped(root);
  struct Case {
    const char* connect;
    const char* address;
    std::vector<UINT> items;
    const char* text2322;   // shown form; null: 2322 absent
    const char* text2321;
  } cases[] = {
      {"", "", {622, 33768}, nullptr, nullptr},
      {"", "https://zx.example/", {622, 2321, 33768}, nullptr, "资讯\tF11"},
      {"[EXTERN]\nHKey_Path=Software\\Qel\\Info\n", "https://zx.example/", {2322, 622, 33768},
       "F11资讯程序\tF11", nullptr},
      {"[EXTERN]\nHKey_Path=Software\\Qel\\Info\nHKey_MenuName=券商资讯\n", "", {2322, 622, 33768},
       "券商资讯\tF11", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connect);
    std::ofstream(g_ConnectCfg) << c.connect;
    QelFlushProfileCache();
    std::snprintf(g_BrokerPages.ZXHomePage, sizeof g_BrokerPages.ZXHomePage, "%s", c.address);
    CMenu m;
    m.CreatePopupMenu();
    for (UINT id : {622u, 2321u, 2322u, 33768u}) m.AppendMenu(MF_STRING, id, id == 2321 ? ToTradStr("资讯\tF7") : "x");
    for (int open = 0; open < 2; ++open) {
      ASSERT_TRUE(FixInfoMenu(&m, {}));
      std::vector<UINT> ids;
      for (const MenuItem& i : Items(m)) ids.push_back(i.id);
      EXPECT_EQ(c.items, ids) << open;
      CString text;
      if (c.text2322) {
        m.GetMenuString(2322, text, MF_BYCOMMAND);
        EXPECT_STREQ(ToTradStr(c.text2322), static_cast<const char*>(text));
      }
      if (c.text2321) {
        m.GetMenuString(2321, text, MF_BYCOMMAND);
        EXPECT_STREQ(ToTradStr(c.text2321), static_cast<const char*>(text));
      }
    }
    m.DestroyMenu();
  }
  std::filesystem::remove_all(root);
}

namespace {

std::vector<UINT> MenuIds(CMenu& m) {
  std::vector<UINT> out;
  for (const MenuItem& i : Items(m)) out.push_back(i.id);
  return out;
}

std::vector<UINT> Numbered(UINT first, int count) {
  std::vector<UINT> out;
  for (int i = 0; i < count; ++i) out.push_back(first + static_cast<UINT>(i));
  return out;
}

}  // namespace

// Cases 4 and 5 through the fixer under the compact-edition switch: the first 8 items of the
// menu holding 795 when it has more than 10, the first item of a case-5 menu when it has more
// than 15, once per menu; with the switch off nothing goes.
TEST(FuncMenus, CompactEditionTrimsCases4And5Once) {
  struct Case {
    int kind;
    BYTE compact;
    std::vector<UINT> items, left;
    BOOL result;
  } cases[] = {
      {4, 1, Numbered(1, 11), {}, FALSE},   // no 795: not the menu of case 4
      {4, 1, [] { auto v = Numbered(1, 10); v.push_back(795); return v; }(), {9, 10, 795}, TRUE},
      {4, 1, [] { auto v = Numbered(1, 9); v.push_back(795); return v; }(), [] { auto v = Numbered(1, 9); v.push_back(795); return v; }(), TRUE},
      {4, 0, [] { auto v = Numbered(1, 10); v.push_back(795); return v; }(), [] { auto v = Numbered(1, 10); v.push_back(795); return v; }(), TRUE},
      {5, 1, Numbered(1, 16), Numbered(2, 15), TRUE},
      {5, 1, Numbered(1, 15), Numbered(1, 15), TRUE},
      {5, 0, Numbered(1, 16), Numbered(1, 16), TRUE},
  };
  const BYTE saved = g_PredInputs.bCompactEdition;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << c.kind << " compact " << int(c.compact) << " items " << c.items.size());
    g_PredInputs.bCompactEdition = c.compact;
    CMenu m;
    ASSERT_TRUE(m.CreatePopupMenu());
    for (UINT id : c.items) m.AppendMenu(MF_STRING, id, "x");
    for (int open = 0; open < 2; ++open) {
      EXPECT_EQ(c.result, FixFuncMenu(&m, c.kind)) << open;
      EXPECT_EQ(c.result ? c.left : c.items, MenuIds(m)) << open;
    }
    m.DestroyMenu();
  }
  g_PredInputs.bCompactEdition = saved;
  // A special edition drops 795 after the compact trim, and a menu loaded again is trimmed again.
  for (int load = 0; load < 2; ++load) {
    CMenu m;
    ASSERT_TRUE(m.CreatePopupMenu());
    for (UINT id : Numbered(1, 12)) m.AppendMenu(MF_STRING, id, "x");
    m.AppendMenu(MF_STRING, 795, "x");
    EXPECT_TRUE(FixCompactMenu(&m, 4, true, true));
    EXPECT_EQ(Numbered(9, 4), MenuIds(m)) << load;
    m.DestroyMenu();
  }
}

// Case 7: each tools item goes only when its own switch or right is off; the items every edition
// has stay whatever the switches; opened again nothing more goes.
TEST(FuncMenus, ToolsItemsFollowTheirSwitches) {
  const std::vector<UINT> all = {4000, 245, 246, 624, 32160, 32161, 4002, 33667,
                                 34395, 33315, 59392, 32929, 9259, 9260, 9275};
  ToolMenuState on;
  on.zxgSync = on.tradeSettings = on.cloudCalc = on.assetAnalysis = on.stockPool = true;
  struct Case {
    const char* name;
    void (*change)(ToolMenuState&);
    std::vector<UINT> gone;
  } cases[] = {
      {"every switch on", [](ToolMenuState&) {}, {}},
      {"special edition", [](ToolMenuState& s) { s.special = true; }, {624, 32160, 32161}},
      {"special edition, outside finance", [](ToolMenuState& s) { s.special = s.investProgram = true; }, {32160, 32161}},
      {"compact edition", [](ToolMenuState& s) { s.compact = true; }, {624}},
      {"compact edition, outside finance", [](ToolMenuState& s) { s.compact = s.investProgram = true; }, {}},
      {"no personal-data sync", [](ToolMenuState& s) { s.zxgSync = false; }, {34395}},
      {"no trade settings", [](ToolMenuState& s) { s.tradeSettings = false; }, {32929}},
      {"no cloud calc", [](ToolMenuState& s) { s.cloudCalc = false; }, {9259}},
      {"no asset analysis", [](ToolMenuState& s) { s.assetAnalysis = false; }, {9260}},
      {"no stock-pool right", [](ToolMenuState& s) { s.stockPool = false; }, {9275}},
      {"everything off", [](ToolMenuState& s) { s = ToolMenuState{}; s.special = s.compact = true; },
       {624, 32160, 32161, 34395, 32929, 9259, 9260, 9275}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolMenuState st = on;
    c.change(st);
    std::vector<UINT> left;
    for (UINT id : all)
      if (std::find(c.gone.begin(), c.gone.end(), id) == c.gone.end()) left.push_back(id);
    CMenu m;
    ASSERT_TRUE(m.CreatePopupMenu());
    for (UINT id : all) m.AppendMenu(MF_STRING, id, "x");
    for (int open = 0; open < 2; ++open) {
      EXPECT_TRUE(FixToolsMenu(&m, st));
      EXPECT_EQ(left, MenuIds(m)) << open;
    }
    m.DestroyMenu();
  }
  CMenu other;
  ASSERT_TRUE(other.CreatePopupMenu());
  other.AppendMenu(MF_STRING, 33030, "x");
  EXPECT_FALSE(FixToolsMenu(&other, ToolMenuState{})) << "no tools item";
  EXPECT_EQ(std::vector<UINT>{33030}, MenuIds(other));
  other.DestroyMenu();
}

// The tools switches as the edition and the user folder give them: the outside finance program
// of user.ini, the trade settings of the futures and broker trade editions, the compact edition
// of the edition record.
TEST(FuncMenus, ToolsSwitchesComeFromTheEdition) {
  struct EditionGuard {
    std::string root = MakeTestRoot("toolsmenu");
    std::string user = g_UserDir;
    int ctp = g_CTPWTVersion;
    BYTE qs = g_QSWTVersion, compact = g_PredInputs.bCompactEdition;
    ~EditionGuard() {
      g_CTPWTVersion = ctp;
      g_QSWTVersion = qs;
      g_PredInputs.bCompactEdition = compact;
      std::snprintf(g_UserDir, sizeof g_UserDir, "%s", user.c_str());
      QelFlushProfileCache();
      if (!root.empty()) std::filesystem::remove_all(root);
    }
  } guard;
  const std::string& root = guard.root;
  ASSERT_FALSE(root.empty());
  std::snprintf(g_UserDir, sizeof g_UserDir, "%s/", root.c_str());
  QelFlushProfileCache();
  ToolMenuState st = CurrentToolMenuState();
  EXPECT_FALSE(st.investProgram);
  EXPECT_FALSE(st.compact);
  EXPECT_FALSE(st.tradeSettings) << "no trading host loaded";
  std::ofstream(root + "/user.ini") << "[OTHER]\nINVESTPATH=/opt/invest/run\n";
  QelFlushProfileCache();
  g_CTPWTVersion = 1;
  g_PredInputs.bCompactEdition = 1;
  st = CurrentToolMenuState();
  EXPECT_TRUE(st.investProgram);
  EXPECT_TRUE(st.compact);
  EXPECT_TRUE(st.tradeSettings) << "the futures trade edition";
  g_QSWTVersion = 1;
  EXPECT_FALSE(CurrentToolMenuState().tradeSettings) << "the broker trade edition";
  std::ofstream(root + "/user.ini") << "[OTHER]\nINVESTPATH=*****\n";
  QelFlushProfileCache();
  EXPECT_FALSE(CurrentToolMenuState().investProgram) << "the settings page's unset path";
}
