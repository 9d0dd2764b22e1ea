// The function tree and the securities tree: their nodes and codes, and the leaf code sent when the
// selection moves to a leaf; the indicator tree by the engine's types and its fixed entries.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "tests/datastore/composite_fixture.h"
#include "extlibs/vandel/vandel.h"
#include "formula/formulaglue.h"
#include "frame/functrees.h"
#include "platform/wnd/wndtest.h"
#include "tests/datastore/datastore_fixture.h"
#include "units/padlist.h"

namespace {

// Searches depth first, a node before its children, and returns the first match. The pointer
// points into the caller's vector, so that vector must stay alive and unchanged while the result
// is used.
const FuncTreeNode* FindNode(const std::vector<FuncTreeNode>& nodes, const std::string& text) {
  for (const FuncTreeNode& n : nodes) {
    if (n.text == text) return &n;
    if (const FuncTreeNode* c = FindNode(n.children, text)) return c;
  }
  return nullptr;
}

// Starts each test with no user layouts, because a layout in PadList adds a group at the front of
// the function tree. Clearing in SetUp also keeps the layout one test pushes from reaching the
// next.
class FuncTreeTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    PadList.clear();
    PadSysCount = PadCloudCount = 0;
    m_often = UserSettings.nOftenUseZb;
  }
  void TearDown() override {
    UserSettings.nOftenUseZb = m_often;
    DataStoreTest::TearDown();
  }
  int m_often = 0;
};

TEST_F(FuncTreeTest, TheFunctionTreeGroupsAndLeafCodes) {
  // Fixed to a known value, since the test below expects exactly three children under "技术分析";
  // TearDown puts the saved setting back.
  UserSettings.nOftenUseZb = 3;
  const std::vector<FuncTreeNode> tree = BuildFunctionTree();
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ("大盘分析", tree.front().text);   // no saved layouts
  struct Case {
    const char* text;
    // A code carries a group in its high word and a number in its low word: 65739 is (1 << 16) |
    // 203, matching the ".203" in its text. 1100 and 950 have a high word of 0.
    DWORD code;
  } cases[] = {{".203 今日涨幅排名", 65739}, {"基本资料", 1100}, {".101 上证１８０走势", (2u << 16) | 101},
               {".900 公式管理器", 950}, {".406 区间振荡幅度", (5u << 16) | 406}};
  for (const Case& c : cases) {
    const FuncTreeNode* n = FindNode(tree, c.text);
    ASSERT_NE(nullptr, n) << c.text;
    EXPECT_TRUE(n->children.empty()) << c.text;
    EXPECT_EQ(c.code, n->code) << c.text;
  }
  const FuncTreeNode* tech = FindNode(tree, "技术分析");
  ASSERT_NE(nullptr, tech);
  ASSERT_EQ(3u, tech->children.size());
  for (int i = 0; i < 3; ++i) {
    // find() returning 0 means the text starts with the shortcut. For i = 0 that is ".301", with
    // code (2 << 16) | 301 = 131373.
    EXPECT_EQ(0u, tech->children[static_cast<size_t>(i)].text.find(".30" + std::to_string(i + 1)));
    EXPECT_EQ((2u << 16) | static_cast<DWORD>(301 + i), tech->children[static_cast<size_t>(i)].code);
  }
  // With a user layout the tree starts with the layouts.
  PadInfo p{};
  std::snprintf(p.stem, sizeof p.stem, "mine");
  std::snprintf(p.name, sizeof p.name, "Mine");
  std::snprintf(p.shortcutText, sizeof p.shortcutText, ".001");
  // With this flag set the shortcut text comes before the name, so ".001" and "Mine" give the leaf
  // ".001 Mine" expected below.
  p.showShortCut = 1;
  PadList.push_back(p);
  // The tree is a value built from the globals at the time of the call, so the new layout shows up
  // only in a fresh build.
  const std::vector<FuncTreeNode> withPad = BuildFunctionTree();
  EXPECT_EQ("定制版面", withPad.front().text);
  ASSERT_EQ(1u, withPad.front().children.size());
  EXPECT_EQ(".001 Mine", withPad.front().children[0].text);
  EXPECT_EQ(2000u, withPad.front().children[0].code);
}

TEST_F(FuncTreeTest, TheSecuritiesTreeListsTheCategories) {
  LoadStore(MakeRows(0, 3), MakeRows(1, 3));
  const std::vector<FuncTreeNode> tree = BuildSecurityTree();
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ("沪深股票", tree.front().text);
  EXPECT_TRUE(tree.front().expanded);
  const FuncTreeNode* sz = FindNode(tree, "深证Ａ股");
  ASSERT_NE(nullptr, sz);
  EXPECT_EQ(2u, sz->code);
  const FuncTreeNode* regions = FindNode(tree, "地区板块");
  ASSERT_NE(nullptr, regions);
  EXPECT_EQ(32u, regions->children.size());
  EXPECT_EQ(nullptr, FindNode(tree, "自定义板块"));   // no custom sectors
  // "板块指数" only while the code table holds sector indices ("880" or "887" codes).
  const int kept880 = g_bHas880Code, kept887 = g_bHas887Code;
  const struct {
    int has880, has887;
    bool listed;
  } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}};
  for (const auto& c : cases) {
    // The flags are read while the tree is built, so they are set before each build and put back
    // after the loop.
    g_bHas880Code = c.has880, g_bHas887Code = c.has887;
    // Kept in a named variable because sectors points into it and is read again below.
    const std::vector<FuncTreeNode> built = BuildSecurityTree();
    const FuncTreeNode* sectors = FindNode(built, "板块指数");
    EXPECT_EQ(c.listed, sectors != nullptr) << c.has880 << c.has887;
    if (sectors) {
      EXPECT_EQ(18u, sectors->code);
    }
  }
  g_bHas880Code = kept880, g_bHas887Code = kept887;
}

// The local composite indices appear as "组合板块" (group 7) only once one exists.
TEST_F(FuncTreeTest, TheSecuritiesTreeListsTheLocalCompositesOnceThereAreSome) {
  LoadStore(MakeRows(0, 3), MakeRows(1, 3));
  std::filesystem::create_directories(m_root + "K0002/lc");
  CLocalStkMng mng;
  // Declared after mng and so destroyed before it: the installed manager is never left pointing at
  // a dead object.
  ScopedLocalStkMng installed(&mng);
  mng.LoadAll(TRUE);
  // The temporary tree lives until the end of this statement, which is enough for a comparison
  // with null.
  EXPECT_EQ(nullptr, FindNode(BuildSecurityTree(), "组合板块"));
  ASSERT_EQ(1, AddTestComposite(mng, "393001", "银行组合"));
  const std::vector<FuncTreeNode> tree = BuildSecurityTree();
  const FuncTreeNode* group = FindNode(tree, "组合板块");
  ASSERT_NE(nullptr, group);
  ASSERT_EQ(1u, group->children.size());
  EXPECT_EQ("银行组合", group->children[0].text);
  // Group 7 in the high word and 0 in the low word for the single composite, 458752 in all.
  EXPECT_EQ(7u << 16, group->children[0].code);
}

// The market-category table gives one leaf (9/number) per filled slot but 60, in table order and
// only with the extended markets: after the sectors, or first in the special editions.
TEST_F(FuncTreeTest, TheSecuritiesTreeListsTheExtendedMarketCategories) {
  LoadStore(MakeRows(0, 3), MakeRows(1, 3));
  const int savedDs = g_HasDS, savedHk = g_HKVersion, savedCount = g_nGuiMarketNum;
  std::memset(g_GuiMarkets, 0, 2 * sizeof g_GuiMarkets[0]);
  g_GuiMarkets[0].Market[0] = 31;
  std::strcpy(g_GuiMarkets[0].DispName[0], "香港主板");
  g_GuiMarkets[0].Market[1] = 60;
  std::strcpy(g_GuiMarkets[0].DispName[1], "其它");
  // Slot 2 stays zero from the memset, so a build that stopped at the first empty slot would lose
  // this entry.
  g_GuiMarkets[0].Market[3] = 27;   // after an empty slot
  std::strcpy(g_GuiMarkets[0].DispName[3], "港股指数");
  g_GuiMarkets[1].Market[0] = 74;
  std::strcpy(g_GuiMarkets[1].DispName[0], "美国股票");
  g_nGuiMarketNum = 2;
  // Collects the top-level nodes whose high word is 9 and keeps their order, so the comparison
  // covers texts, codes and sequence at once.
  auto categories = [](const std::vector<FuncTreeNode>& tree) {
    std::vector<std::pair<std::string, DWORD>> got;
    for (const FuncTreeNode& n : tree)
      if (n.code >> 16 == 9) got.emplace_back(n.text, n.code);
    return got;
  };
  // 31 comes before 27, which shows that table order counts and not the number; 60 is absent
  // although its slot is filled. The first code is 589824 + 31 = 589855.
  const std::vector<std::pair<std::string, DWORD>> want = {
      {"香港主板", 9u << 16 | 31}, {"港股指数", 9u << 16 | 27}, {"美国股票", 9u << 16 | 74}};
  struct Case {
    int ds, hk;
    bool listed, first;
  } cases[] = {{0, 0, false, false}, {1, 0, true, false}, {1, 1, true, true}};
  for (const Case& c : cases) {
    g_HasDS = c.ds;
    g_HKVersion = c.hk;
    const std::vector<FuncTreeNode> tree = BuildSecurityTree();
    EXPECT_EQ(c.listed ? want : decltype(want){}, categories(tree)) << c.ds << c.hk;
    if (!c.listed) continue;
    // Leading categories put the first table entry at the front of the tree; trailing ones put the
    // last entry at its back.
    EXPECT_EQ(c.first ? "香港主板" : "美国股票", (c.first ? tree.front() : tree.back()).text) << c.hk;
  }
  std::memset(g_GuiMarkets, 0, 2 * sizeof g_GuiMarkets[0]);
  g_nGuiMarketNum = savedCount;
  g_HasDS = savedDs;
  g_HKVersion = savedHk;
}

// Records the leaf codes a tree page sends.
class LeafTarget : public CWnd {
 public:
  // Notes the message, then still passes it to the base class. wParam is the sending page's number
  // and lParam the leaf code.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgTreeLeaf) got.push_back({static_cast<int>(wParam), static_cast<DWORD>(lParam)});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<std::pair<int, DWORD>> got;
};

TEST_F(FuncTreeTest, SelectingALeafSendsItsCodeAGroupNothing) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "trees", WS_POPUP | WS_VISIBLE, 0, 0, 200, 400, nullptr, nullptr));
  LeafTarget target;
  ASSERT_TRUE(target.CreateEx(0, nullptr, "target", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  auto* page = new CGnTree;
  // Set before Create, so a code sent while the page is being created would also be recorded and
  // fail the empty check below.
  page->m_pTarget = &target;
  ASSERT_TRUE(page->Create(&parent, CRect(0, 0, 200, 400), 100));
  COwnerTree& t = page->Tree();
  // Looks at the root items and their direct children, no deeper, and returns null when neither
  // level has the text.
  auto find = [&t](const char* trad) {
    for (HTREEITEM g = t.GetRootItem(); g; g = t.GetNextSiblingItem(g)) {
      if (t.GetItemText(g) == trad) return g;
      for (HTREEITEM c = t.GetChildItem(g); c; c = t.GetNextSiblingItem(c))
        if (t.GetItemText(c) == trad) return c;
    }
    return static_cast<HTREEITEM>(nullptr);
  };
  // The page shows its texts converted by Trad, so the search text needs the same conversion.
  HTREEITEM group = find(DataStoreTest::Trad("报价分析").c_str());
  HTREEITEM leaf = find(DataStoreTest::Trad(".203 今日涨幅排名").c_str());
  ASSERT_NE(nullptr, group);
  ASSERT_NE(nullptr, leaf);
  t.SelectItem(group);
  // Runs the message queue so that a posted leaf message would arrive before the check.
  QelTest::Pump();
  EXPECT_TRUE(target.got.empty());
  t.SelectItem(leaf);
  QelTest::Pump();
  // Comparing the whole list proves a single message: the earlier group selection added nothing
  // and the leaf was sent once, with page number 0.
  EXPECT_EQ((std::vector<std::pair<int, DWORD>>{{0, 65739}}), target.got);
  // The page window goes before its parent, and the object is deleted by hand once its window is
  // gone.
  page->DestroyWindow();
  delete page;
  target.DestroyWindow();
  parent.DestroyWindow();
}

TEST(IndicatorTree, WithoutAnEngineOnlyTheFixedEntries) {
  const std::vector<FuncTreeNode> nodes = BuildIndicatorTree(nullptr);
  ASSERT_EQ(4u, nodes.size());
  EXPECT_EQ("特殊画线指标", nodes[0].text);
  ASSERT_EQ(8u, nodes[0].children.size());
  EXPECT_EQ("EQUVOL 等量图", nodes[0].children[0].text);
  EXPECT_EQ(0x40000u, nodes[0].children[0].code);
  EXPECT_EQ(0x40007u, nodes[0].children[7].code);
  EXPECT_EQ("专家系统指示", nodes[1].text);
  // A group keeps the group code even with no children, so an empty one is not taken for a leaf.
  EXPECT_EQ(kTreeGroupCode, nodes[1].code);
  EXPECT_TRUE(nodes[1].children.empty());
  EXPECT_EQ("五彩K线指示", nodes[2].text);
  EXPECT_EQ("删除指示", nodes[3].text);
  // A leaf at the top level, with a code of its own instead of the group code.
  EXPECT_EQ(0x30000u, nodes[3].code);
}

TEST(IndicatorTree, TheEngineTypesHoldTheirIndicatorsAndLeavesSendTheirCodes) {
  CMainCalcInterface engine;
  ASSERT_TRUE(engine.Init(QEL_PROGRAM_DIR, "", "", ""));
  const std::vector<FuncTreeNode> nodes = BuildIndicatorTree(&engine);
  const int types = engine.GetTypeNum();
  // The engine's types come first and the four fixed entries follow, so a fixed entry's index is
  // the type count plus its position.
  ASSERT_EQ(static_cast<size_t>(types) + 4, nodes.size());
  // Every technical indicator whose type byte names a type sits under that type once.
  size_t listed = 0, expect = 0;
  for (int t = 0; t < types; ++t) listed += nodes[static_cast<size_t>(t)].children.size();
  for (int i = 0; i < engine.GetIndexNum(VANDEL_KIND_TECH); ++i) {
    const tag_INDEXINFO* info = engine.GetIndexInfo(VANDEL_KIND_TECH, i);
    // An indicator whose type is out of range has no group to sit in and is left out of the
    // expected count.
    if (info && info->nType < types) ++expect;
  }
  EXPECT_EQ(expect, listed);
  const int kdj = engine.GetIndexNo(VANDEL_KIND_TECH, "KDJ");
  ASSERT_GE(kdj, 0);
  const int kdjType = engine.GetIndexInfo(VANDEL_KIND_TECH, kdj)->nType;
  // Searches the children of KDJ's own type alone, so a leaf placed under another type would not
  // be found.
  const FuncTreeNode* leaf = FindNode(nodes[static_cast<size_t>(kdjType)].children, "KDJ " +
      std::string(engine.GetIndexInfo(VANDEL_KIND_TECH, kdj)->acDesc));
  ASSERT_NE(nullptr, leaf);
  // An indicator leaf carries the engine's plain index, unlike the fixed entries with their group
  // in the high word.
  EXPECT_EQ(static_cast<DWORD>(kdj), leaf->code);
  // Index types + 1 is "专家系统指示", the second fixed entry, which is empty without an engine.
  EXPECT_EQ(static_cast<size_t>(engine.GetIndexNum(VANDEL_KIND_EXPERT)), nodes[static_cast<size_t>(types) + 1].children.size());

  // On the page: a group sends nothing, KDJ sends wparam 2 with its number.
  CMainCalcInterface* saved = g_pCalcInterface;
  // The page is given no engine directly, so the global has to point at this one before Create. It
  // is put back at the end because engine is local to the test.
  g_pCalcInterface = &engine;
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "trees", WS_POPUP | WS_VISIBLE, 0, 0, 200, 400, nullptr, nullptr));
  LeafTarget target;
  ASSERT_TRUE(target.CreateEx(0, nullptr, "target", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  auto* page = new CZbTree;
  page->m_pTarget = &target;
  ASSERT_TRUE(page->Create(&parent, CRect(0, 0, 200, 400), 100));
  COwnerTree& t = page->Tree();
  HTREEITEM group = t.GetRootItem();
  // Root items follow the order of the nodes, so kdjType steps from the first root reach KDJ's
  // group; a type of 2 lands on the third root.
  for (int i = 0; i < kdjType && group; ++i) group = t.GetNextSiblingItem(group);
  ASSERT_NE(nullptr, group);
  // The leaf is found by its item data, which holds the code, so no text conversion is needed
  // here.
  HTREEITEM item = t.GetChildItem(group);
  while (item && t.GetItemData(item) != static_cast<DWORD_PTR>(kdj)) item = t.GetNextSiblingItem(item);
  ASSERT_NE(nullptr, item);
  t.SelectItem(group);
  QelTest::Pump();
  EXPECT_TRUE(target.got.empty());
  t.SelectItem(item);
  QelTest::Pump();
  EXPECT_EQ((std::vector<std::pair<int, DWORD>>{{2, static_cast<DWORD>(kdj)}}), target.got);
  page->DestroyWindow();
  delete page;
  target.DestroyWindow();
  parent.DestroyWindow();
  g_pCalcInterface = saved;
}

}  // namespace
