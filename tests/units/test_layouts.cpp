// Custom layouts: the area tree's rectangles, limits and flattening; the layout files read with
// their defaults and corrections and written back; the screen-layout list's keyboard numbers; the
// shortcut file; and the linkage of the layout view's groups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "datastore/classify/boardindex.h"
#include "datastore/classify/categorylist.h"
#include "datastore/hqdatamgr.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "quotehost/demosectors.h"
#include "sectors/blocks/serverblocks.h"
#include "sectors/blocks/systemsectors.h"
#include "tests/datastore/datastore_fixture.h"
#include "tests/units/layoutfixture.h"
#include "units/comview2.h"
#include "units/layoutfile.h"
#include "units/layouttree.h"
#include "units/padlist.h"
#include "units/shortcutfile.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"
#include "units/webunithooks.h"

namespace {

// A host that counts units and records what the tree asks of the view.
class FakeHost : public CLayoutTreeHost {
 public:
  int TreeUnitCount() const override { return count; }
  void TreeAddUnit(AreaUnit& e, int, const CRect& r) override {
    e.position = count;
    rects.push_back(r);
    ++count;
  }
  int TreeGroupSecurity(int) const override { return 0; }
  void TreeHandGroupSecurity(const AreaUnit&) override {}
  void TreeInfoBox(const char* t) override { boxes.push_back(t); }
  BOOL TreeUpdateSwitchBar(LayoutArea&) override { return TRUE; }
  void TreeDestroySwitchBar(LayoutArea&) override {}
  void TreeSetUnitRect(int p, const CRect& r, int) override {
    if (p >= 0 && p < static_cast<int>(rects.size())) rects[p] = r;
  }
  int TreeAutoSize() const override { return autoSize; }
  int TreeSwitchBarHeight() const override { return 20; }
  COLORREF TreeSplitterColour() const override { return 0; }
  int count = 0;
  int autoSize = 0;
  std::vector<CRect> rects;
  std::vector<std::string> boxes;
};

struct TreeFixture {
  FakeHost host;
  CLayoutTree tree{&host};
  explicit TreeFixture(int w = 1000, int h = 600) {
    tree.SetLayoutRect(CRect(0, 0, w, h));
    tree.CreateFirstArea(-1, -1, 0, 0, "a");
  }
};

TEST(LayoutTree, HalfSplitOfA1000PixelRootTruncatesTheSinglePrecisionCut) {
  TreeFixture f;
  ASSERT_TRUE(f.tree.SplitArea(0, -1, -1, 1, 50.0f, 0, 0, 0, "b"));
  // 50 x 0.01f x 1000 = 499.99998...: the cut lies at 499.
  EXPECT_TRUE(CRect(0, 0, 499, 600) == f.tree.Area(1)->rect);
  EXPECT_TRUE(CRect(499, 0, 1000, 600) == f.tree.Area(2)->rect);
  ASSERT_EQ(1u, f.tree.SplitBars().size());
  EXPECT_EQ(CRect(496, 0, 502, 600), f.tree.SplitBars()[0].rect);
  EXPECT_EQ(CRect(499, 0, 1000, 600), f.host.rects[1]);
  EXPECT_EQ(CRect(0, 0, 499, 600), f.host.rects[0]);
}

TEST(LayoutTree, LimitsOfDepthStackAndUnitCount) {
  TreeFixture f;
  // Always split the second child: slots 0, 2, 6, ... 510 split; leaf 1022 (slot >= 511) cannot.
  int slot = 0;
  for (int depth = 0; depth < 9; ++depth) {
    ASSERT_TRUE(f.tree.SplitArea(slot, -1, -1, 1, 50.0f, 0, 0, 0, "")) << depth;
    slot = 2 * slot + 2;
  }
  EXPECT_EQ(1022, slot);
  const int before = f.host.count;
  EXPECT_FALSE(f.tree.SplitArea(slot, -1, -1, 1, 50.0f, 0, 0, 0, ""));
  ASSERT_EQ(1u, f.host.boxes.size());
  EXPECT_EQ(kTreeFullText, f.host.boxes[0]);
  EXPECT_EQ(before, f.host.count);
  EXPECT_TRUE(f.tree.IsLeaf(1022));

  TreeFixture g;
  for (int i = 1; i < kAreaMaxUnits; ++i) ASSERT_TRUE(g.tree.StackUnitInArea(0, -1, -1, 0, 0, 0, ""));
  EXPECT_FALSE(g.tree.StackUnitInArea(0, -1, -1, 0, 0, 0, ""));   // the eleventh
  EXPECT_EQ(10, g.tree.Area(0)->unitCount);

  TreeFixture h;
  h.host.count = kLayoutMaxUnits;
  EXPECT_FALSE(h.tree.SplitArea(0, -1, -1, 1, 50.0f, 0, 0, 0, ""));
}

TEST(LayoutTree, FixedHeightIsHonouredUnlessAutoSize) {
  for (int autoSize : {0, 1}) {
    TreeFixture f(400, 400);
    f.host.autoSize = autoSize;
    ASSERT_TRUE(f.tree.SplitArea(0, -1, -1, -1, 50.0f, 0, 0, 0, ""));
    f.tree.Area(1)->fixedHeight = 300;
    f.tree.LayoutAreaTree(0, 0, -1);
    // Proportional: 50 x 0.01f x 400 truncates to 199.
    const int cut = autoSize ? 199 : 300;
    EXPECT_EQ(CRect(0, 0, 400, cut), f.tree.Area(1)->rect) << autoSize;
    EXPECT_EQ(CRect(0, cut, 400, 400), f.tree.Area(2)->rect) << autoSize;
  }
}

TEST(LayoutTree, CollapsedAndNaNSplitsGiveTheNewAreaNothingAndAreNotSaved) {
  for (float ratio : {0.5f, std::nanf("")}) {
    TreeFixture f;
    ASSERT_TRUE(f.tree.SplitArea(0, -1, -1, 1, 50.0f, 0, 0, 0, ""));
    ASSERT_TRUE(f.tree.SplitArea(2, -1, -1, -1, ratio, 0, 0, 0, ""));
    EXPECT_TRUE(f.tree.Area(6)->rect.IsRectEmpty());
    EXPECT_EQ(f.tree.Area(2)->rect, f.tree.Area(5)->rect);
    f.tree.FlattenAreaTree(0);
    ASSERT_EQ(2u, f.tree.Steps().size());
    EXPECT_EQ(1, f.tree.Steps()[0].leafSlot);
    EXPECT_EQ(5, f.tree.Steps()[1].leafSlot);
  }
}

TEST(LayoutTree, CollapsingTheOnlyUnitOfTheSecondChildGivesTheFirstAll) {
  TreeFixture f;
  ASSERT_TRUE(f.tree.SplitArea(0, -1, -1, 1, 30.0f, 0, 0, 0, ""));
  EXPECT_EQ(0, f.tree.CollapseArea(2));
  f.tree.LayoutAreaTree(0, 0, -1);
  EXPECT_EQ(CRect(0, 0, 1000, 600), f.tree.Area(1)->rect);
  EXPECT_TRUE(f.tree.Area(2)->rect.IsRectEmpty());
}

TEST(LayoutTree, FlatteningListsEachVisibleAreaOnceWithTheAreaItSplits) {
  TreeFixture f;
  ASSERT_TRUE(f.tree.SplitArea(0, -1, -1, 1, 40.0f, 0, 0, 0, ""));    // units 0 | 1
  ASSERT_TRUE(f.tree.SplitArea(2, -1, -1, -1, 25.0f, 0, 0, 0, ""));   // 1 over 2
  ASSERT_TRUE(f.tree.StackUnitInArea(6, -1, -1, 0, 0, 1, ""));        // 3 behind 2
  f.tree.FlattenAreaTree(0);
  const auto& s = f.tree.Steps();
  ASSERT_EQ(3u, s.size());
  EXPECT_EQ(-1, s[0].splitWhich);
  EXPECT_EQ(1, s[0].leafSlot);
  EXPECT_EQ(0, s[1].splitWhich);
  EXPECT_EQ(1, s[1].dir);
  EXPECT_EQ(5, s[1].leafSlot);
  EXPECT_FLOAT_EQ(40.0f, s[1].ratio);   // the root's second child, not its visible leaf (75)
  EXPECT_EQ(1, s[2].splitWhich);
  EXPECT_EQ(-1, s[2].dir);
  EXPECT_EQ(6, s[2].leafSlot);
  EXPECT_EQ(2, f.tree.Area(6)->unitCount);
  EXPECT_EQ(1, f.tree.Area(6)->current);
}

TEST(LayoutFileKeys, CorrectionsOfSplitKeys) {
  const struct { const char* text; float ratio; } ratios[] = {
      {"0", 50.0f}, {"250", 50.0f}, {"0.5", 0.5f}, {"nan", 50.0f}, {"abc", 50.0f},
      {"100.001", 100.001f}, {"-3", 50.0f}, {"33.3", 33.3f}};
  for (const auto& r : ratios) EXPECT_FLOAT_EQ(r.ratio, ParseSplitRatio(r.text)) << r.text;
  EXPECT_EQ(1, CorrectHowToSplit(-3));
  EXPECT_EQ(1, CorrectHowToSplit(7));
  EXPECT_EQ(-1, CorrectHowToSplit(-1));
  EXPECT_EQ(0, CorrectHowToSplit(0));
  EXPECT_EQ(3, CorrectSplitWhich(9, 4));
  EXPECT_EQ(3, CorrectSplitWhich(-3, 4));
  EXPECT_EQ(-2, CorrectSplitWhich(-2, 4));
  EXPECT_EQ(2, CorrectSplitWhich(2, 4));
  int market = 0;
  char code[23];
  EXPECT_TRUE(ParseLayoutSecurity("27_HSI", &market, code));
  EXPECT_EQ(27, market);
  EXPECT_STREQ("HSI", code);
  EXPECT_FALSE(ParseLayoutSecurity("600000", &market, code));
  EXPECT_EQ("1_600807", DefaultGroupSecurityText(8));
}

class LayoutViewTest : public LayoutFixture {
 protected:
  std::string Key(const std::string& file, const char* sec, const char* key) {
    return GetProfileText(file.c_str(), sec, key, "<none>", 200);
  }
  // A view that opens a user layout of the stem.
  void Open(CComView2& v, const char* stem) {
    v.m_nPadKind = 0;
    v.m_rcLayout.SetRect(0, 0, 1000, 600);
    v.Tree().SetLayoutRect(v.m_rcLayout);
    ASSERT_TRUE(v.LoadLayout(stem));
  }
};

TEST_F(LayoutViewTest, OnlyTheHeaderGivesThreeDefaultUnits) {
  WriteText(PadFile("only"), "[DEAFULTGP]\r\nName=only\r\n");
  CComView2 v;
  Open(v, "only");
  EXPECT_EQ(3, v.GetUnitCount());
  CLayoutTree& t = v.Tree();
  // Root split side by side at 50; the third unit split the second's area, side by side again.
  ASSERT_TRUE(t.IsLeaf(1));
  ASSERT_FALSE(t.IsLeaf(2));
  EXPECT_EQ(1, t.Area(0)->splitDir);
  EXPECT_EQ(1, t.Area(2)->splitDir);
  EXPECT_FLOAT_EQ(50.0f, t.Area(2)->ratio);
  EXPECT_TRUE(t.IsLeaf(5) && t.IsLeaf(6));
  EXPECT_EQ(0, t.Area(1)->units[0].position);
  EXPECT_EQ(1, t.Area(5)->units[0].position);
  EXPECT_EQ(2, t.Area(6)->units[0].position);
  // Unknown types make the empty placeholder cells; group 1 unresolved without a store.
  EXPECT_EQ(-1, v.m_nUnitType[0]);
  EXPECT_NE(nullptr, v.GetUnit(0));
  EXPECT_EQ(1000, v.m_nGroupGp[0]);
}

TEST_F(LayoutViewTest, BadFilesLoadTheRestWithDefaults) {
  // A missing file is refused; corrupt keys, an unknown unit type, a huge UnitNum, a split into
  // a slot beyond the tree and a truncated last line all load without a crash.
  CComView2 missing;
  missing.m_nPadKind = 0;
  EXPECT_FALSE(missing.LoadLayout("nothere"));
  std::string text = "[DEAFULTGP]\r\nUnitNum=500\r\nAutoSize=1\r\n";
  for (int n = 0; n < 90; ++n) {
    text += "[STEP" + std::to_string(n) + "]\r\nSplitWhich=" + std::to_string(n % 3 ? 5000 : -7) +
            "\r\nUnitType=NO_SUCH_UNIT\r\nHowToSplit=-3\r\nSplitRatio=nan\r\nShowGpNo=99\r\n";
  }
  text += "[STEP90]\r\nSplitRa";
  WriteText(PadFile("bad"), text);
  CComView2 v;
  Open(v, "bad");
  EXPECT_LE(v.GetUnitCount(), kLayoutMaxUnits);
  EXPECT_GT(v.GetUnitCount(), 10);
  for (int i = 0; i < v.GetUnitCount(); ++i) {
    EXPECT_EQ(-1, v.m_nUnitType[i]);
    EXPECT_EQ(8, v.m_nGroup[i]) << i;   // a group outside the range counts as group 1
  }
}

TEST_F(LayoutViewTest, FixedLayoutsKeepTheirHeaderAndSplitKeys) {
  const std::string file = PadFile("fix");
  WriteText(file,
            "[DEAFULTGP]\r\nName=Fixed\r\nFixMode=1\r\nUnitNum=2\r\n"
            "[STEP0]\r\nUnitStr=left\r\n"
            "[STEP1]\r\nSplitWhich=0\r\nUnitStr=right\r\nSplitRatio=30\r\nIsCurrent=0\r\n");
  CComView2 v;
  v.m_nFixMode = 1;
  Open(v, "fix");
  ASSERT_EQ(2, v.GetUnitCount());
  std::snprintf(v.Tree().Area(2)->units[0].title, 40, "changed");
  v.Tree().Area(2)->oneCanShowSwitch = 1;
  v.SaveLayout(7);
  EXPECT_EQ("right", Key(file, "STEP1", "UnitStr"));
  EXPECT_EQ("0", Key(file, "STEP1", "SplitWhich"));
  EXPECT_EQ("<none>", Key(file, "DEAFULTGP", "CmdNum"));
  EXPECT_EQ("1", Key(file, "STEP1", "IsCurrent"));
  EXPECT_EQ("1", Key(file, "STEP1", "OneCanShowSwitch"));
}

TEST_F(LayoutViewTest, SaveThenLoadRebuildsTheSameTree) {
  const std::string file = PadFile("round");
  WriteText(file,
            "; kept\r\n[DEAFULTGP]\r\nName=Round\r\nUnitNum=4\r\nOther=kept\r\n"
            "[STEP0]\r\nUnitStr=A\r\n"
            "[STEP1]\r\nSplitWhich=0\r\nHowToSplit=1\r\nSplitRatio=40\r\nUnitStr=B\r\nShowGpNo=3\r\n"
            "[STEP2]\r\nSplitWhich=1\r\nHowToSplit=-1\r\nSplitRatio=25\r\nUnitStr=C\r\nShowGpNo=-2\r\n"
            "[STEP3]\r\nSplitWhich=-2\r\nUnitStr=D\r\nIsCurrent=1\r\nIsLocked=1\r\n");
  CComView2 v;
  Open(v, "round");
  ASSERT_EQ(4, v.GetUnitCount());
  v.SaveLayout(12);
  EXPECT_EQ("kept", Key(file, "DEAFULTGP", "Other"));
  EXPECT_EQ("12", Key(file, "DEAFULTGP", "CmdNum"));
  EXPECT_EQ("4", Key(file, "DEAFULTGP", "UnitNum"));
  EXPECT_EQ("-2", Key(file, "STEP3", "SplitWhich"));
  EXPECT_EQ("25.00", Key(file, "STEP2", "SplitRatio"));
  EXPECT_EQ("-2", Key(file, "STEP2", "ShowGpNo"));   // group code 5, the Shenzhen index
  EXPECT_FALSE(QelFileExists((file + ".new").c_str()));

  CComView2 w;
  Open(w, "round");
  ASSERT_EQ(4, w.GetUnitCount());
  for (int k = 0; k < kLayoutSlots; ++k) {
    const LayoutArea* a = v.Tree().Area(k);
    const LayoutArea* b = w.Tree().Area(k);
    ASSERT_EQ(a == nullptr, b == nullptr) << k;
    if (!a) continue;
    EXPECT_TRUE(a->rect == b->rect) << k;
    EXPECT_EQ(a->unitCount, b->unitCount) << k;
    EXPECT_EQ(a->current, b->current) << k;
    for (int j = 0; j < a->unitCount; ++j) {
      EXPECT_STREQ(a->units[j].title, b->units[j].title);
      EXPECT_EQ(a->units[j].group, b->units[j].group);
      EXPECT_EQ(a->units[j].locked, b->units[j].locked);
    }
  }
}

TEST_F(LayoutViewTest, AWriterThatIsNotCommittedLeavesTheOldFile) {
  const std::string file = PadFile("keep");
  WriteText(file, "[DEAFULTGP]\r\nName=Old\r\n");
  {
    CLayoutFileWriter w(file);
    ASSERT_TRUE(w.IsOpen());
    w.Write(kLayoutHeaderSection, "Name", "New");
    EXPECT_EQ("Old", Key(file, "DEAFULTGP", "Name"));
  }
  EXPECT_EQ("Old", Key(file, "DEAFULTGP", "Name"));
  EXPECT_FALSE(QelFileExists((file + ".new").c_str()));
}

TEST_F(LayoutViewTest, ScreenLayoutListRenumbersCollidingUserLayouts) {
  WriteText(PadFile("a"), "[DEAFULTGP]\r\nName=Alpha\r\nCmdNum=5\r\n");
  WriteText(PadFile("b"), "[DEAFULTGP]\r\nName=Beta\r\nCmdNum=5\r\n");
  WriteText(PadFile("c"), "[DEAFULTGP]\r\nName=Gamma\r\n");
  WriteText(PadFile(""), "[DEAFULTGP]\r\nName=Nameless\r\n");
  WriteText(std::string(g_ProgramDir) + "funcs\\sys1.sp", "[DEAFULTGP]\r\nUserPadFlag=4\r\n");
  LoadPadList();
  ASSERT_EQ(1, PadSysCount);
  EXPECT_STREQ("sys1", PadList[0].name);
  EXPECT_EQ(0, PadList[0].cmdNum);
  EXPECT_EQ(1, PadList[0].fixMode);
  ASSERT_EQ(4u, PadList.size());
  // Distinct numbers: one file keeps 5, the others get 1 and 2 in find order, written back.
  std::vector<int> nums;
  for (size_t i = 1; i < PadList.size(); ++i) nums.push_back(PadList[i].cmdNum);
  std::sort(nums.begin(), nums.end());
  EXPECT_EQ((std::vector<int>{1, 2, 5}), nums);
  for (size_t i = 1; i < PadList.size(); ++i) {
    const PadInfo& p = PadList[i];
    EXPECT_EQ(std::to_string(p.cmdNum), Key(PadFile(p.stem), "DEAFULTGP", "CmdNum")) << p.stem;
    char expect[12];
    std::snprintf(expect, sizeof expect, ".%03d", p.cmdNum);
    EXPECT_STREQ(expect, p.shortcutText);
    EXPECT_EQ(2000 + static_cast<int>(i) - 1, p.listId);
    if (i > 1) EXPECT_LE(PadList[i - 1].cmdNum, p.cmdNum);
  }
  EXPECT_EQ(LayoutFindByFile("a", 0), LayoutFindByName("alpha", 0));
  EXPECT_GE(LayoutFindByName("alpha", 0), 1);
  EXPECT_EQ(-1, LayoutFindByName("alpha", 1));
  EXPECT_EQ(0, LayoutFindByFile("SYS1", 1));
  EXPECT_EQ(0, LayoutFindByGroup(4, 1));
  EXPECT_EQ(3, FindFreePadCmdNum());
}

TEST_F(LayoutViewTest, ShortcutFileRoundTripAndBadLines) {
  const std::string file = std::string(g_UserDir) + "shortcut.dat";
  WriteText(file,
            "ZS,1,600000\r\nA,1,\r\nAB,0,000001\r\nAB,0,000002\r\nLONG,27,123456789AB\r\n"
            "XY|1|600036\r\nTRUNC,1");
  UserShortcuts.clear();
  LoadUserShortcuts();
  ASSERT_EQ(4u, UserShortcuts.size());
  EXPECT_STREQ("600000", UserShortcuts["ZS"].code);
  EXPECT_EQ(1, UserShortcuts["ZS"].market);
  EXPECT_STREQ("000002", UserShortcuts["AB"].code);   // the later line wins
  EXPECT_STREQ("12345678", UserShortcuts["LONG"].code);
  EXPECT_EQ(27, UserShortcuts["LONG"].market);
  EXPECT_STREQ("600036", UserShortcuts["XY"].code);
  EXPECT_EQ(0u, UserShortcuts.count("A"));
  EXPECT_EQ(0u, UserShortcuts.count("TRUNC"));
  ASSERT_TRUE(SaveUserShortcuts());
  EXPECT_EQ("AB,0,000002\r\nLONG,27,12345678\r\nXY,1,600036\r\nZS,1,600000\r\n",
            ReadBytes(QelOsPath(file.c_str())));
  const auto saved = UserShortcuts;
  LoadUserShortcuts();
  ASSERT_EQ(saved.size(), UserShortcuts.size());
  for (const auto& [k, s] : saved) {
    EXPECT_EQ(s.market, UserShortcuts[k].market);
    EXPECT_STREQ(s.code, UserShortcuts[k].code);
  }
  // A file that cannot be opened leaves the map.
  std::filesystem::remove(QelOsPath(file.c_str()));
  LoadUserShortcuts();
  EXPECT_EQ(saved.size(), UserShortcuts.size());
}

TEST(LayoutLinkage, ASecondLinkWithin100MsIsIgnored) {
  ResetLinkThrottle();
  EXPECT_TRUE(PassLinkThrottle(5000));
  EXPECT_FALSE(PassLinkThrottle(5050));
  EXPECT_FALSE(PassLinkThrottle(5099));
  EXPECT_TRUE(PassLinkThrottle(5100));
  EXPECT_FALSE(PassLinkThrottle(5150));
}

TEST_F(LayoutViewTest, ChangeSecurityMovesTheActiveGroupAndArmsTheRelatedGroup) {
  std::vector<StockInfo> sh = MakeRows(1, 20);
  sh.push_back(Stock("999999", "上证指数", 1));
  LoadStore(MakeRows(0, 20), sh);
  const int shStock = 20;   // "600000", after the twenty Shenzhen rows
  // Group 1 (two followers, one locked), an independent unit and the related group.
  WriteText(PadFile("link"),
            "[DEAFULTGP]\r\nUnitNum=4\r\nRelType=2\r\n"
            "[STEP0]\r\nUnitType=F10_UNIT\r\nShowGpNo=1\r\n"
            "[STEP1]\r\nUnitType=F10_UNIT\r\nShowGpNo=1\r\nIsLocked=1\r\n"
            "[STEP2]\r\nUnitType=F10_UNIT\r\nShowGpNo=0\r\n"
            "[STEP3]\r\nUnitType=F10_UNIT\r\nShowGpNo=19\r\n");
  CComView2 v;
  v.m_nRelType = 2;   // the header keys come with the layout's list entry
  Open(v, "link");
  ASSERT_EQ(4, v.GetUnitCount());
  ASSERT_EQ(24, v.m_nUnitType[0]);
  v.Tree().LayoutAreaTree(0, -1, -1);
  for (int i = 0; i < 4; ++i) ASSERT_FALSE(v.m_rcUnit[i].IsRectEmpty());
  auto sec = [&](int i) { return v.GetUnit(i)->GetSecurity(); };
  const int before1 = sec(1), before2 = sec(2);
  v.m_nActiveUnit = 0;
  EXPECT_EQ(0, v.ChangeSecurity(5, 0, 0, 0));   // the frame is not running
  g_bMainFrameCreated = 1;
  EXPECT_EQ(0, v.ChangeSecurity(99999, 0, 0, 0));
  ASSERT_EQ(1, v.ChangeSecurity(shStock, 0, 0, 0));
  EXPECT_EQ(shStock, v.m_nGroupGp[0]);
  EXPECT_EQ(shStock, sec(0));
  EXPECT_EQ(before1, sec(1));   // locked
  EXPECT_EQ(before2, sec(2));   // another group
  EXPECT_EQ(shStock, v.GetCurrentSecurity());
  // The related group (RelType 2, the security's index) waits 500 ms for "999999".
  const int board = g_pHqDataMgr->GetIndexByNumCode(999999, 1);
  ASSERT_GE(board, 0);
  EXPECT_EQ(1, v.m_bRelatedTimerArmed);
  EXPECT_EQ(3, v.m_nRelatedUnit);
  v.OnRelatedGroupTimer();
  EXPECT_EQ(board, sec(3));
  EXPECT_EQ(0, v.m_bRelatedTimerArmed);
}

// A grid unit's sector stored by name is found again at its current position in the server's
// sector files; an unknown name or a code outside the server sectors keeps the stored number.
TEST_F(LayoutViewTest, GridSectorNamesWinOverTheirStoredNumbers) {
  LoadStore(MakeRows(0, 20), MakeRows(1, 20));
  for (const auto& [name, bytes] : DemoSectorFiles())
    WriteBytes(QelOsPath((std::string(g_UserDir) + "hq_cache\\" + name).c_str()), bytes);
  LoadServerSectors();
  InstallSystemSectorLists();
  const struct {
    int stored;
    const char* key;
    const char* name;
    int expected;
  } steps[] = {{700, "ConceptBlockName", "医药", 703},  {1000, "FGBlockName", "低价股", 1001},
               {1300, "ZSBlockName", "上证50", 1301},   {705, "ConceptBlockName", "无此板块", 705},
               {1000, "ConceptBlockName", "医药", 1000}, {15, "ConceptBlockName", "医药", 15}};
  std::string text = "[DEAFULTGP]\r\nUnitNum=6\r\n";
  for (int i = 0; i < 6; ++i)
    text += "[STEP" + std::to_string(i) + "]\r\nUnitType=HQGRID_UNIT\r\nGPType=-1\r\nBlockFlag=" +
            std::to_string(steps[i].stored) + "\r\n" + steps[i].key + "=" + steps[i].name + "\r\n";
  WriteText(PadFile("grids"), text);
  CComView2 v;
  Open(v, "grids");
  ASSERT_EQ(6, v.GetUnitCount());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(steps[i].expected, v.m_nBlockFlag[i]) << i;
  // Saved, a server sector is written with its name too.
  v.m_nBlockFlag[1] = 1301;
  v.SaveLayout(1);
  const std::string file = PadFile("grids");
  EXPECT_EQ("医药", Key(file, "STEP0", "ConceptBlockName"));
  EXPECT_EQ("1301", Key(file, "STEP1", "BlockFlag"));
  EXPECT_EQ("上证50", Key(file, "STEP1", "ZSBlockName"));
  CComView2 again;
  Open(again, "grids");
  EXPECT_EQ(1301, again.m_nBlockFlag[1]);
  SetSectorLookups(SectorLookups{});
  SetSectorNameReader(nullptr);
  SetSystemSectorReader(nullptr);
}

// The my-stock playback cursors: in order by one, the odd and even positions by two, each
// starting again (at 0, 0 and 1) once it reaches the list's end; -1 stays.
TEST(LayoutPlayback, CursorsStepAndStartAgainAtTheEnd) {
  struct Case {
    int before[3], count, after[3];
  } cases[] = {
      {{0, 0, 1}, 5, {1, 2, 3}},  {{4, 2, 3}, 5, {0, 4, 1}},   {{3, 4, 1}, 4, {0, 0, 3}},
      {{-1, 0, -1}, 1, {-1, 0, -1}}, {{0, -1, 1}, 1, {0, -1, 1}},
  };
  for (const Case& c : cases) {
    int cur[3] = {c.before[0], c.before[1], c.before[2]};
    StepPlaybackCursors(cur, c.count);
    EXPECT_EQ(c.after[0], cur[0]) << c.count;
    EXPECT_EQ(c.after[1], cur[1]) << c.count;
    EXPECT_EQ(c.after[2], cur[2]) << c.count;
  }
  EXPECT_EQ(0, PlaybackCursorOf(60));
  EXPECT_EQ(1, PlaybackCursorOf(110));
  EXPECT_EQ(2, PlaybackCursorOf(62));
  EXPECT_EQ(-1, PlaybackCursorOf(59));
}

}  // namespace

namespace {

// A unit that counts the view timers reaching it.
class TimerProbe : public CUnitBase {
 public:
  explicit TimerProbe(const UnitCreateInfo* info) : CUnitBase(info) {}
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kUmTimer) ticks.push_back(static_cast<int>(wParam));
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
  std::vector<int> ticks;
};

// The view's refresh timers reach the unit kinds of their rows, the quote-list rows only while
// the view is the current one; a removed unit gets none.
TEST_F(LayoutViewTest, RefreshTimersReachTheirUnitKinds) {
  CComView2 v;
  const int types[] = {8, 40, 1, 0, 8};
  UnitCreateInfo info;
  for (int i = 0; i < 5; ++i) {
    v.m_Slots.pUnit[i] = new TimerProbe(&info);
    v.m_nUnitType[i] = static_cast<short>(types[i]);
  }
  v.m_Slots.nCount = 5;
  v.m_bRemoved[4] = 1;
  auto ticks = [&v](int i) { return static_cast<TimerProbe*>(v.m_Slots.pUnit[i])->ticks; };
  // Not current: only the timers of every unit and of the K-line charts.
  for (int id : {1, 2, 4369, 4389}) v.WindowProc(WM_TIMER, static_cast<WPARAM>(id), 0);
  EXPECT_EQ((std::vector<int>{4369}), ticks(0));
  EXPECT_EQ((std::vector<int>{4369, 4389}), ticks(2));
  EXPECT_EQ((std::vector<int>{4369}), ticks(3));
  // Current: 1 reaches the grid and the T-quote board, 2 the grid only.
  g_bMainFrameCreated = 1;
  g_ViewManager.AddView("版面", &v);
  g_ViewManager.m_pActiveView = &v;
  for (int id : {1, 2}) v.WindowProc(WM_TIMER, static_cast<WPARAM>(id), 0);
  g_ViewManager.m_pActiveView = nullptr;
  EXPECT_EQ((std::vector<int>{4369, 1, 2}), ticks(0));
  EXPECT_EQ((std::vector<int>{4369, 1}), ticks(1));
  EXPECT_EQ((std::vector<int>{4369, 4389}), ticks(2));
  EXPECT_TRUE(ticks(4).empty());
}

}  // namespace

namespace {

// A unit answering its selected security, the others' answers follow their group.
class SecurityProbe : public CUnitBase {
 public:
  explicit SecurityProbe(const UnitCreateInfo* info) : CUnitBase(info) {}
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kUmGetSecurity) return 77;
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
};

// The units with a selection of their own answer it: big orders (11), rankings, radar, the
// option boards (37, 39 to 42, 44, 45); a chart of group 0 follows the group table.
TEST_F(LayoutViewTest, ActiveUnitsWithASelectionAnswerTheirOwnSecurity) {
  CComView2 v;
  UnitCreateInfo info;
  v.m_Slots.pUnit[0] = new SecurityProbe(&info);
  v.m_Slots.nCount = 1;
  v.m_nActiveUnit = 0;
  for (int type : {11, 13, 15, 37, 39, 40, 41, 42, 44, 45}) {
    v.m_nUnitType[0] = static_cast<short>(type);
    EXPECT_EQ(77, v.GetCurrentSecurity()) << type;
  }
  v.m_nUnitType[0] = 1;
  v.m_nGroup[0] = 0;
  EXPECT_NE(77, v.GetCurrentSecurity());
}

}  // namespace

namespace {

// The addresses that the layout hands to its web units.
std::vector<std::string> g_webUrls;
CUnitBase* MakeWebProbe(UnitCreateInfo& info, const WebUnitSetup&) { return new TimerProbe(&info); }
void KeepWebUrl(CUnitBase*, const WebUnitSetup& setup) { g_webUrls.push_back(setup.url); }

}  // namespace

// The layout "RUDA" of the broker "Golvask" shows the program's service page when its address
// names one after the first character; any other broker, layout or address keeps the address.
TEST_F(LayoutViewTest, TheBrokersServiceLayoutShowsTheProgramsServicePage) {
  SetWebUnitHooks(&MakeWebProbe, &KeepWebUrl, nullptr);
  struct Case {
    const char* broker;
    const char* stem;
    const char* url;
    const char* shown;
  } cases[] = {
      {"Golvask", "ruda", "http://x/service.htm", "##homepath##pages\\service.htm"},
      {"Golvask", "RUDA", "http://x/service_new.htm?a", "##homepath##pages\\service.htm"},
      {"Golvask", "RUDA", "service.htm", "service.htm"},   // only after the first character
      {"Golvask", "RUDA", "http://x/index.htm", "http://x/index.htm"},
      {"Golvask", "other", "http://x/service.htm", "http://x/service.htm"},
      {"Javrel", "RUDA", "http://x/service.htm", "http://x/service.htm"},
  };
  for (const Case& c : cases) {
    std::snprintf(g_szBrokerName, sizeof g_szBrokerName, "%s", c.broker);
    WriteText(PadFile(c.stem), std::string("[DEAFULTGP]\r\nUnitNum=1\r\n[STEP0]\r\nUnitType=WEB_UNIT\r\nUrl=") +
                                   c.url + "\r\n");
    g_webUrls.clear();
    CComView2 v;
    Open(v, c.stem);
    ASSERT_EQ(1u, g_webUrls.size()) << c.broker << " " << c.stem << " " << c.url;
    EXPECT_EQ(c.shown, g_webUrls[0]) << c.broker << " " << c.stem << " " << c.url;
  }
  g_szBrokerName[0] = 0;
  SetWebUnitHooks(nullptr, nullptr, nullptr);
}
