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
