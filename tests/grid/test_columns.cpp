// Column editing on the quote grid's header: the limits of insert and delete with their
// warnings, replacing by a shown id swapping the two, the item states, the menu of a list variant
// that offers no columns, the code and name cells without a menu, and the border drag's least
// width.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/predicates.h"
#include "app/rightsrecord.h"
#include "app/settings/columnfiles.h"
#include "app/util/tradstr.h"
#include "grid/columns/colcatalog.h"
#include "grid/engine/gridpresets.h"
#include "grid/engine/hqgrid.h"
#include "platform/ctl/menu.h"
#include "platform/wnd/msgbox.h"
#include "tests/grid/grid_fixture.h"

namespace {

class ReloadOwner : public TestGridOwner {
 public:
  void ReloadList() override { ++reloads; }
  int reloads = 0;
};

class ColumnEditTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    InitDrawing(0);
    Load(MakeRows(0, 10), {});
    m_grid->SetOwner(&m_own, nullptr, CRect(0, 0, 900, 300), 0);
    m_grid->SetList(-1, 6);
    m_saved = g_SavedColumnSets[0];
    QelSetMessageBoxHook([this](HWND, LPCSTR text, LPCSTR, UINT) {
      m_shown.push_back(text);
      return IDOK;
    });
  }
  void TearDown() override {
    QelSetMessageBoxHook(nullptr);
    g_SavedColumnSets[0] = m_saved;
    GridTest::TearDown();
  }
  // The grid on saved set 0 holding n columns: code, name, spacer, then ids 3, 4 ...
  void UseColumns(int n) {
    GridColumnSet& s = g_SavedColumnSets[0];
    s.nCount = n;
    const int first[3] = {kColCode, kColName, kColSpacer};
    for (int i = 0; i < n; ++i) s.nIds[i] = i < 3 ? first[i] : i;
    m_grid->m_pColIds = s.nIds;
    m_grid->m_pColCountSrc = &s.nCount;
    m_grid->m_nColCount = n;
    m_grid->m_nFirstScrollCol = 0;
    m_grid->SetMenuColumn(2);   // the first scrolled column
  }
  int Count() const { return g_SavedColumnSets[0].nCount; }

  ReloadOwner m_own;
  GridColumnSet m_saved;
  std::vector<std::string> m_shown;
};

TEST_F(ColumnEditTest, InsertAndDeleteKeepToTheirLimits) {
  struct Case {
    int columns;
    UINT command;
    int after;
    const char* warning;
  };
  const Case cases[] = {
      {119, 40501, 120, nullptr},
      {120, 40501, 120, "超过最大栏目数的限制,不能再插入栏目."},
      {120, 40502, 120, "超过最大栏目数的限制,不能再插入栏目."},
      {4, 40503, 4, "不能再删除了."},
      {5, 40503, 4, nullptr},
  };
  for (const Case& c : cases) {
    UseColumns(c.columns);
    m_shown.clear();
    const int reloads = m_own.reloads;
    m_grid->EditColumns(c.command);
    EXPECT_EQ(c.after, Count()) << c.columns << " " << c.command;
    if (c.warning) {
      ASSERT_EQ(1u, m_shown.size()) << c.columns;
      EXPECT_EQ(std::string(ToTradStr(c.warning)), m_shown[0]);
      EXPECT_EQ(reloads, m_own.reloads);
    } else {
      EXPECT_TRUE(m_shown.empty());
      EXPECT_EQ(reloads + 1, m_own.reloads);   // the unit switches to the list again
    }
  }
  // The insert duplicates the column after itself.
  UseColumns(6);
  m_grid->EditColumns(40501);
  EXPECT_EQ((std::vector<int>{0, 1, 41, 41, 3, 4, 5}),
            std::vector<int>(g_SavedColumnSets[0].nIds, g_SavedColumnSets[0].nIds + 7));
}

TEST_F(ColumnEditTest, ReplacingByAShownIdSwapsTheTwo) {
  UseColumns(8);
  m_grid->SetMenuColumn(3);   // position 3, id 3
  m_grid->EditColumns(40001 + 6);
  EXPECT_EQ((std::vector<int>{0, 1, 41, 6, 4, 5, 3, 7}),
            std::vector<int>(g_SavedColumnSets[0].nIds, g_SavedColumnSets[0].nIds + 8));
  m_grid->EditColumns(40001 + 30);   // not shown: it takes the place
  EXPECT_EQ(30, g_SavedColumnSets[0].nIds[3]);
  EXPECT_EQ(8, Count());
  // Outside the list nothing happens.
  m_grid->SetMenuColumn(20);
  m_grid->EditColumns(40503);
  EXPECT_EQ(8, Count());
}

TEST_F(ColumnEditTest, ItemStatesTheVariantMenuAndTheFixedCells) {
  UseColumns(10);
  PaintPicture(900, 300);
  // A right click on the code and name cells opens no menu; the first scrolled one does.
  const int band = m_grid->GetBandH() + 2;
  int w = 0;
  const int nameX = m_grid->GetColumnX(1, &w);
  EXPECT_EQ(-1, m_grid->MenuColumnAt(nameX + 2, band));
  const int x3 = m_grid->GetColumnX(3, &w);
  const int menuCol = m_grid->MenuColumnAt(x3 + w / 2, band);
  ASSERT_GE(menuCol, 0);
  m_grid->ShowColumnMenu(x3 + w / 2, band);   // no window: remembered, nothing shown
  EXPECT_FALSE(m_grid->IsColumnMenuItemEnabled(40001 + 3));
  EXPECT_TRUE(m_grid->IsColumnMenuItemEnabled(40001 + 4));
  for (UINT id = 40501; id <= 40505; ++id) EXPECT_TRUE(m_grid->IsColumnMenuItemEnabled(id));
  // A list variant other than 0 offers no columns.
  m_grid->SetColSet(1);
  CMenu menu;
  ASSERT_TRUE(m_grid->BuildColumnMenu(&menu));
  ASSERT_GE(menu.GetMenuItemCount(), 2);
  EXPECT_EQ(4101u, menu.GetMenuItemID(0));
  for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) {
    const UINT id = menu.GetMenuItemID(i);
    EXPECT_TRUE(id == 4101 || id == 0 || id == 40505) << id;
  }
  m_grid->SetColSet(0);
  CMenu full;
  ASSERT_TRUE(m_grid->BuildColumnMenu(&full));
  EXPECT_NE(nullptr, full.GetSubMenu(0));
}

// The extended statistics of the login answer add "附加栏目" after the basic columns.
TEST_F(ColumnEditTest, ExtendedStatisticsAddTheirSubmenu) {
  UseColumns(10);
  auto titles = [](CMenu& m) {
    std::vector<std::string> out;
    for (int i = 0; i < static_cast<int>(m.GetMenuItemCount()); ++i) {
      CString t;
      m.GetMenuString(i, t, MF_BYPOSITION);
      out.push_back(static_cast<const char*>(t));
    }
    return out;
  };
  CMenu plain;
  ASSERT_TRUE(m_grid->BuildColumnMenu(&plain));
  ASSERT_GE(plain.GetMenuItemCount(), 2);
  EXPECT_EQ(std::string(ToTradStr("财务关联栏目")), titles(plain)[1]);
  g_UserRight.bExtendedStats = 1;
  CMenu with;
  ASSERT_TRUE(m_grid->BuildColumnMenu(&with));
  g_UserRight.bExtendedStats = 0;
  ASSERT_GE(with.GetMenuItemCount(), 3);
  EXPECT_EQ(std::string(ToTradStr("附加栏目")), titles(with)[1]);
  EXPECT_EQ(std::string(ToTradStr("财务关联栏目")), titles(with)[2]);
  CMenu* sub = with.GetSubMenu(1);
  ASSERT_NE(nullptr, sub);
  std::vector<UINT> ids;
  for (int i = 0; i < static_cast<int>(sub->GetMenuItemCount()); ++i) ids.push_back(sub->GetMenuItemID(i));
  EXPECT_EQ((std::vector<UINT>{40282, 40283, 40284, 40286, 40285, 40287, 40288}), ids);
}

// With level-2 quotes the fund-flow and order-size sets follow from their sixth column on (12 and
// 11 columns without the multi-day fund flow); the edition's fund flow leaves the order sizes off.
TEST_F(ColumnEditTest, LevelTwoQuotesAddTheFundFlowSubmenus) {
  UseColumns(10);
  auto submenus = [this] {
    CMenu m;
    EXPECT_TRUE(m_grid->BuildColumnMenu(&m));
    std::vector<std::pair<std::string, size_t>> out;
    for (int i = 0; i < static_cast<int>(m.GetMenuItemCount()); ++i) {
      CString t;
      m.GetMenuString(i, t, MF_BYPOSITION);
      if (CMenu* sub = m.GetSubMenu(i)) out.emplace_back(static_cast<const char*>(t), sub->GetMenuItemCount());
    }
    return out;
  };
  const size_t plain = submenus().size();
  g_bL2Server = 1;
  auto with = submenus();
  ASSERT_EQ(plain + 2, with.size());
  EXPECT_EQ(std::make_pair(std::string(ToTradStr("资金驱动力栏目")), size_t{12}), with[plain]);
  EXPECT_EQ(std::make_pair(std::string(ToTradStr("资金博弈栏目")), size_t{11}), with[plain + 1]);
  CMenu m;
  ASSERT_TRUE(m_grid->BuildColumnMenu(&m));
  EXPECT_EQ(40001u + 36, m.GetSubMenu(static_cast<int>(plain))->GetMenuItemID(0));
  g_bEditionFundFlow = 1;
  with = submenus();
  ASSERT_EQ(plain + 1, with.size());
  EXPECT_EQ(std::string(ToTradStr("资金驱动力栏目")), with[plain].first);
  g_bEditionFundFlow = 0;
  g_bL2Server = 0;
}

TEST_F(ColumnEditTest, ADraggedBorderKeepsAtLeastFourCharacters) {
  UseColumns(10);
  PaintPicture(900, 300);
  int w = 0;
  const int left = m_grid->GetColumnX(3, &w);
  const int digit = (w - 4) / std::max(1.0f, m_grid->GetColumnWidth(3));
  ASSERT_GT(digit, 0);
  // To 2 characters: stored as 4; to 12: stored as 12 in the program-wide widths too.
  m_grid->DragColumnBorder(3, left + 2 * digit - 5);
  EXPECT_FLOAT_EQ(4, m_grid->GetColumnWidth(3));
  EXPECT_FLOAT_EQ(4, g_fColumnWidths[3]);
  m_grid->DragColumnBorder(3, left + 12 * digit - 5);
  EXPECT_FLOAT_EQ(12, m_grid->GetColumnWidth(3));
  EXPECT_FLOAT_EQ(12, g_fColumnWidths[3]);
}

}  // namespace
