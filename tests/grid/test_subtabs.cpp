// The quote grid's sub-tab strip: the Hong Kong/US items by the market flag, the short labels of
// a narrow composite grid, the clicks that leave a selected item alone, the exclusive strategy
// items of the signal list and the commands the unit gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "grid/engine/gridsubtabs.h"
#include "grid/engine/hqgrid.h"
#include "sectors/dialogs/blockindexsetdlg.h"
#include "platform/ctl/ctltest.h"
#include "tests/common/resourcelib.h"
#include "tests/grid/grid_fixture.h"

namespace {

class CommandOwner : public TestGridOwner {
 public:
  BOOL IsInComposite() const override { return composite; }
  void RunUnitCommand(UINT id) override { commands.push_back(id); }
  BOOL composite = FALSE;
  std::vector<UINT> commands;
};

class SubTabTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    InitDrawing(0);
    Load({Stock("880301", "煤炭", 0), Stock("000001", "平安银行", 0)}, {});
    m_uz = g_UZMarketFlag;
    m_filters = g_GridSubTabFilters;
  }
  void TearDown() override {
    g_UZMarketFlag = m_uz;
    g_GridSubTabFilters = m_filters;
    GridTest::TearDown();
  }
  // The grid on list type t (its strip built), painted w pixels wide so that the items have
  // their places.
  void Show(int t, int w = 900) {
    m_grid->SetOwner(&m_own, nullptr, CRect(0, 0, w, 400), 0);
    m_grid->SetList(-1, t);
    PaintPicture(w, 400);
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (int i = 0; i < m_grid->GetSubTabCount(); ++i) out.push_back(m_grid->GetSubTab(i).name);
    return out;
  }
  std::vector<int> Selected() const {
    std::vector<int> out;
    for (int i = 0; i < m_grid->GetSubTabCount(); ++i) out.push_back(m_grid->GetSubTab(i).bSelected);
    return out;
  }
  BOOL Click(int i) {
    const CRect& r = m_grid->GetSubTab(i).rcHit;
    return m_grid->OnSubTabClick(r.CenterPoint().x, r.CenterPoint().y);
  }

  CommandOwner m_own;
  int m_uz = 0;
  GridSubTabFilters m_filters;
};

TEST_F(SubTabTest, TheHongKongUsStripFollowsTheMarketFlag) {
  struct Case {
    int flag, cur;
    std::vector<std::string> labels;
    int selected, curAfter;
  };
  const Case cases[] = {
      {0, 1, {}, -1, 1},
      {1, 2, {"港股板块"}, 0, 0},
      {2, 7, {"港股板块", "美股板块", "中美联动"}, 0, 0},
      {2, 2, {"港股板块", "美股板块", "中美联动"}, 2, 2},
  };
  for (const Case& c : cases) {
    g_UZMarketFlag = c.flag;
    UserSettings.CurSpecialIndex2 = static_cast<BYTE>(c.cur);
    Show(33);
    EXPECT_EQ(c.labels, Labels()) << c.flag;
    EXPECT_EQ(c.curAfter, UserSettings.CurSpecialIndex2) << c.flag;
    for (int i = 0; i < m_grid->GetSubTabCount(); ++i)
      EXPECT_EQ(i == c.selected, m_grid->GetSubTab(i).bSelected != 0) << c.flag << " item " << i;
  }
}

TEST_F(SubTabTest, ANarrowCompositeGridShowsTheShortLabels) {
  ASSERT_TRUE(g_bHas880Code);
  m_own.composite = TRUE;
  Show(18, 499);
  ASSERT_EQ(6, m_grid->GetSubTabCount());
  EXPECT_STREQ("全部", m_grid->GetSubTab(0).name);
  EXPECT_STREQ("统计", m_grid->GetSubTab(5).name);
  Show(18, 500);
  EXPECT_STREQ("全部板块", m_grid->GetSubTab(0).name);
  EXPECT_EQ("设置", m_grid->GetSubLink(1));
}

TEST_F(SubTabTest, ClickingTheSelectedSectorItemSendsNothingAnotherReloadsTheList) {
  UserSettings.CurSpecialIndex = 2;
  Show(18);
  PaintPicture(900, 400).save(QString::fromUtf8(QEL_PROGRAM_DIR "/../grid-subtabs.png"));
  EXPECT_EQ((std::vector<int>{0, 0, 1, 0, 0, 0}), Selected());
  EXPECT_TRUE(Click(2));
  EXPECT_TRUE(m_own.commands.empty());
  EXPECT_TRUE(Click(4));
  EXPECT_EQ(4, UserSettings.CurSpecialIndex);
  EXPECT_EQ((std::vector<UINT>{32863}), m_own.commands);
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 1, 0}), Selected());
  // Below the band nothing is a sub-tab.
  EXPECT_FALSE(m_grid->OnSubTabClick(10, m_grid->GetBandH() + 5));
}

// The sector-index list sorts by rise % when it shows unsorted with its column set unchanged,
// except on its statistics sub-tab.
TEST_F(SubTabTest, TheStatisticsSubTabTakesNoSortPreset) {
  const BYTE before = UserSettings.CurSpecialIndex;
  for (int tab : {2, 5}) {
    UserSettings.CurSpecialIndex = static_cast<BYTE>(tab);
    Show(18);
    m_grid->m_nSortPos = 0;
    m_grid->m_nRankPreset = 0;
    m_grid->m_nColSetOld = m_grid->m_nColSet;
    m_grid->SetupSort(FALSE, 0, FALSE, FALSE);
    EXPECT_EQ(tab != 5, m_grid->IsSorted() != 0) << tab;
  }
  UserSettings.CurSpecialIndex = before;
}

// The settings link of the sector lists opens "板塊指數設置" on the two options; OK stores them,
// names item 1 after the chosen classification and reloads the list; Cancel changes nothing.
TEST_F(SubTabTest, TheSectorSettingsLinkStoresTheIndexOptions) {
  ASSERT_TRUE(UseTestResourceLibrary());
  const BYTE hy = UserSettings.SpecialUseHY;
  const int rise = UserSettings.SpecIndexUseJZAF;
  UserSettings.SpecialUseHY = 1;
  UserSettings.SpecIndexUseJZAF = 0;
  struct Case {
    int list;
    UINT answer;
    UINT command;
  } const cases[] = {{18, IDOK, 32863}, {18, IDCANCEL, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    Show(c.list);
    const CRect link = m_grid->m_rcSubBtn1;
    ASSERT_FALSE(link.IsRectEmpty());
    const std::string item1 = m_grid->GetSubTabCount() > 1 ? m_grid->GetSubTab(1).name : "";
    m_own.commands.clear();
    UserSettings.SpecialUseHY = 1;
    UserSettings.SpecIndexUseJZAF = 0;
    QelCtlTest::Scope scope;
    int shownIndustry = -1;
    scope.AnswerDialog(CBlockIndexSetDlg::IDD, [&](CWnd* d) {
      for (int i = 0; i < 3; ++i)
        if (d->IsDlgButtonChecked(CBlockIndexSetDlg::kIndustry0 + i) == BST_CHECKED) shownIndustry = i;
      d->CheckRadioButton(1373, 1375, 1375);
      d->CheckRadioButton(1376, 1377, 1377);
      QelCtlTest::Press(d, c.answer);
    });
    EXPECT_TRUE(m_grid->OnSubTabClick(link.CenterPoint().x, link.CenterPoint().y));
    EXPECT_EQ(1, shownIndustry);
    const bool ok = c.answer == IDOK;
    EXPECT_EQ(ok ? 2 : 1, UserSettings.SpecialUseHY);
    EXPECT_EQ(ok ? 1 : 0, UserSettings.SpecIndexUseJZAF);
    EXPECT_EQ(ok ? std::vector<UINT>{c.command} : std::vector<UINT>{}, m_own.commands);
    ASSERT_GT(m_grid->GetSubTabCount(), 1);
    EXPECT_EQ(ok ? std::string("申万行业") : item1, m_grid->GetSubTab(1).name);
  }
  UserSettings.SpecialUseHY = hy;
  UserSettings.SpecIndexUseJZAF = rise;
}

TEST_F(SubTabTest, AStrategyItemIsExclusiveAndTheSignalItemsToggle) {
  g_GridSubTabFilters.signal[0] = 1;   // 买入信号 on
  g_GridSubTabFilters.signal[3] = 1;   // 2号策略 on
  Show(32);
  EXPECT_EQ((std::vector<int>{1, 0, 0, 1, 0}), Selected());
  EXPECT_TRUE(Click(2));   // 1号策略
  EXPECT_EQ((std::vector<int>{1, 0, 1, 0, 0}), Selected());
  EXPECT_EQ(1, g_GridSubTabFilters.signal[0]);
  EXPECT_EQ(1, g_GridSubTabFilters.signal[2]);
  EXPECT_EQ(0, g_GridSubTabFilters.signal[3]);
  EXPECT_TRUE(Click(1));   // 卖出信号 toggles on
  EXPECT_EQ((std::vector<int>{1, 1, 1, 0, 0}), Selected());
  EXPECT_EQ((std::vector<UINT>{32877, 32877}), m_own.commands);
  // The decision kinds toggle one by one.
  Show(23);
  EXPECT_TRUE(Click(1));
  EXPECT_EQ(1, g_GridSubTabFilters.decision[2]);
  EXPECT_EQ(32868u, m_own.commands.back());
}

}  // namespace
