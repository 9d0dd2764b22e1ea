// The related-quotes list: the tab a security opens on, the row-number column's width, the sort
// with the rows without a value last in both directions, the header clicks, paging, the option
// tabs' title, and the list beside the quote grid following the grid's cursor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "grid/columns/celldata.h"
#include "grid/columns/colcatalog.h"
#include "grid/engine/gridview.h"
#include "grid/engine/hqgridunit.h"
#include "grid/paint/glhqunit.h"
#include "tests/grid/grid_fixture.h"
#include "units/comscreen.h"
#include "units/layoutfactory.h"
#include "units/relatedtabs.h"
#include "units/unitbase.h"
#include "units/unitmsg.h"

namespace {

TEST(RelatedTabs, TheRememberedTabOrTabTwoOrTheFirst) {
  struct Case {
    int remembered, count, expected;
  };
  // Tab 2 is the fallback when the remembered tab is out of range, and tab 0 when there is no tab
  // 2: 5 of 3 gives 2, 5 of 2 gives 0. A negative value counts as out of range, and no tabs at all
  // still gives 0.
  const Case cases[] = {{5, 3, 2}, {5, 2, 0}, {1, 3, 1}, {-1, 4, 2}, {0, 0, 0}, {2, 3, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, ChooseRelatedTab(c.remembered, c.count)) << c.remembered << "/" << c.count;
}

TEST(RelatedSort, RowsWithoutAValueStayLastBothWaysAndTiesKeepTheirOrder) {
  const double v[] = {3, kNoValue, 1, 3, kNoValue, 2};
  const int rows[] = {10, 11, 12, 13, 14, 15};
  int out[6], pos[6];
  SortRelatedRows(v, rows, 6, TRUE, out, pos);
  // Rows 10 and 13 tie at 3 and keep their order, then come 15 (2) and 12 (1); 11 and 14 have no
  // value and close the list.
  EXPECT_EQ((std::vector<int>{10, 13, 15, 12, 11, 14}), std::vector<int>(out, out + 6));
  // The second output names the source position of each sorted row: 15 stood at position 5 and is
  // now third.
  EXPECT_EQ((std::vector<int>{0, 3, 5, 2, 1, 4}), std::vector<int>(pos, pos + 6));
  SortRelatedRows(v, rows, 6, FALSE, out, pos);
  // Ascending is not the descending result reversed: 10 still stands before 13, and the rows
  // without a value stay at the end.
  EXPECT_EQ((std::vector<int>{12, 15, 10, 13, 11, 14}), std::vector<int>(out, out + 6));
}

class RelatedListTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    InitDrawing(0);
  }
  void TearDown() override {
    // The list was set up on the fixture's window, so it goes before the base class tears down.
    m_list.reset();
    GridTest::TearDown();
  }
  // A side list (kind 1) of the owner window on (0, 0, 450, 400) with the security set.
  void MakeList(int security) {
    MakeOwnerWindow(800, 600);
    UnitCreateInfo info;
    info.pView = m_owned;
    info.nSlot = 1;
    m_list = std::make_unique<GLHQ_UNIT>(&info);
    ASSERT_EQ(1, m_list->Setup(m_owned, 1));
    m_list->UnitProc(kUmSetRect, PackUnitPos(0, 0), PackUnitSize(450, 400));
    m_list->UnitProc(kUmSetSecurity, static_cast<WPARAM>(security), 0);
  }
  // Column and digit widths come from the window's device context. The row-number column depends
  // on the row count, so call this after SetRows and again when rows or settings change.
  void Measure() {
    CDC* dc = m_owned->GetDC();
    m_list->Measure(dc);
    m_owned->ReleaseDC(dc);
  }
  std::vector<int> ListRows() const {
    return std::vector<int>(m_list->m_Rows, m_list->m_Rows + m_list->m_nRowCount);
  }
  std::unique_ptr<GLHQ_UNIT> m_list;
};

TEST_F(RelatedListTest, ARememberedTabBeyondTheTabsOpensOnTabTwo) {
  Load(MakeRows(0, 5), {});
  MakeList(0);
  const int kind = GetRelatedTabKind(0);
  for (int count : {3, 2}) {
    m_list->m_nTabCount = count;
    for (int i = 0; i < count; ++i) m_list->m_Tabs[i].nCode = kRowRelated;
    // The stored tab 5 is out of range in both passes; CollectRows resolves it to tab 2 of three
    // and to tab 0 of two.
    SetRememberedRelatedTab(kind, 5);
    int rows[kRelatedMaxRows];
    m_list->CollectRows(rows, kRelatedMaxRows);
    EXPECT_EQ(count == 3 ? 2 : 0, m_list->m_nCurTab) << count;
  }
  // A tab chosen is remembered for the kind.
  m_list->UnitProc(kUmSubKindCmd, 1, 0);
  EXPECT_EQ(1, GetRememberedRelatedTab(kind));
  // The memory outlasts the list, so later tests would otherwise start from tab 1.
  SetRememberedRelatedTab(kind, 2);
}

TEST_F(RelatedListTest, AThousandRowsWidenTheRowNumberColumn) {
  Load(MakeRows(0, 1000), {});
  MakeList(0);
  std::vector<int> rows(999);
  for (int i = 0; i < 999; ++i) rows[static_cast<size_t>(i)] = i;
  m_list->SetRows(rows.data(), 999);
  Measure();
  // With a digit width of zero the width checks below would hold for any row count.
  ASSERT_GT(m_list->m_nDigitW, 0);
  // The column holds the digits of the row count and one spare: 999 needs three plus one, 1000
  // four plus one.
  EXPECT_EQ(4 * m_list->m_nDigitW, m_list->m_nMarkerW);
  rows.push_back(999);
  m_list->SetRows(rows.data(), 1000);
  Measure();
  EXPECT_EQ(5 * m_list->m_nDigitW, m_list->m_nMarkerW);
  // "NoXHCol" drops the column.
  UserSettings.NoXHCol = 1;
  Measure();
  EXPECT_EQ(0, m_list->m_nMarkerW);
  UserSettings.NoXHCol = 0;
}

TEST_F(RelatedListTest, HeaderClicksSortWithTheUnvaluedRowsLastAndRestoreTheOrder) {
  Load(MakeRows(0, 5), {});
  // Changes of 000001..000005: +1 %, none (no previous close), +3 %, -2 %, none.
  SetQuote(0, "000001", Quote(10, 10.1f, 10));
  // Without a previous close there is nothing to measure the change against, so the row has no
  // value, which is not the same as a change of 0.
  SetQuote(0, "000002", Quote(0, 0, 0));
  SetQuote(0, "000003", Quote(10, 10.3f, 10));
  SetQuote(0, "000004", Quote(10, 9.8f, 10));
  SetQuote(0, "000005", Quote(0, 0, 0));
  std::vector<int> idx;
  for (const char* c : {"000001", "000002", "000003", "000004", "000005"}) idx.push_back(IndexOf(0, c));
  MakeList(idx[0]);
  // Position 0 means unsorted. It is set before SetRows so that the list starts in the order
  // handed over, which the last header click must bring back.
  m_list->m_nSortPos = 0;
  m_list->SetRows(idx.data(), 5);
  Measure();
  EXPECT_EQ(idx, ListRows());
  // The "涨幅%" header (position 1): descending, then ascending; the rows without a change last.
  const int x = m_list->m_nMarkerW + m_list->GetColumnPixelWidth(1) + 3;
  m_list->OnHeaderClick(x, 3);
  EXPECT_EQ(1, m_list->m_nSortPos);
  EXPECT_TRUE(m_list->m_bSortDesc);
  // +3, +1 and -2 percent, then the two rows without a change in their given order.
  EXPECT_EQ((std::vector<int>{idx[2], idx[0], idx[3], idx[1], idx[4]}), ListRows());
  m_list->OnHeaderClick(x, 3);
  EXPECT_FALSE(m_list->m_bSortDesc);
  EXPECT_EQ((std::vector<int>{idx[3], idx[0], idx[2], idx[1], idx[4]}), ListRows());
  // The first column drops the sort.
  m_list->OnHeaderClick(m_list->m_nMarkerW + 2, 3);
  EXPECT_EQ(0, m_list->m_nSortPos);
  EXPECT_EQ(idx, ListRows());
}

TEST_F(RelatedListTest, PagingWrapsAtBothEnds) {
  Load(MakeRows(0, 100), {});
  MakeList(0);
  std::vector<int> rows(100);
  for (int i = 0; i < 100; ++i) rows[static_cast<size_t>(i)] = i;
  m_list->SetRows(rows.data(), 100);
  Measure();
  m_list->PageKey(VK_PRIOR);
  // Page up from the first row puts the last row at the top, not the last full page; page down
  // from there starts again at 0.
  EXPECT_EQ(99, m_list->m_nTopRow);
  EXPECT_EQ(99, m_list->m_nCurRow);
  m_list->PageKey(VK_NEXT);
  EXPECT_EQ(0, m_list->m_nTopRow);
  m_list->PageKey(VK_NEXT);
  // Only whole rows below the header count; the integer division drops a partly shown one.
  const int page = (m_list->m_rcList.Height() - m_list->m_nHeaderH) / m_list->m_nRowH;
  EXPECT_EQ(page, m_list->m_nTopRow);
  EXPECT_EQ(page, m_list->m_nCurRow);
  // A click on the third shown row moves the cursor there.
  m_list->OnRowClick(100, m_list->m_nHeaderH + 2 * m_list->m_nRowH + 2);
  // The click lies two rows and two pixels below the header, so it hits shown row 2, counted from
  // the top row: page + 2.
  EXPECT_EQ(page + 2, m_list->m_nCurRow);
  EXPECT_EQ(rows[static_cast<size_t>(page + 2)], m_list->GetCurrentIndex());
}

TEST_F(RelatedListTest, TitlesOfTheNameColumnAndOfTheOptionTabs) {
  Load(MakeRows(0, 3), {});
  MakeList(0);
  const int rows[] = {0, 1, 2};
  m_list->SetRows(rows, 3);
  char t[160];
  m_list->GetColumnTitle(1, t, sizeof t);
  EXPECT_STREQ("名称(3)", t);
  // A title set on the list takes the place of the plain column name; the row count in brackets
  // stays.
  std::snprintf(m_list->m_szTitle, sizeof m_list->m_szTitle, "%s", "上证50");
  m_list->GetColumnTitle(1, t, sizeof t);
  EXPECT_STREQ("上证50(3)", t);
  m_list->GetColumnTitle(14, t, sizeof t);
  EXPECT_STREQ("涨幅%", t);
  m_list->GetColumnTitle(17, t, sizeof t);
  EXPECT_STRNE("持仓量", t);
  for (int code : {kRowCallOptions, kRowPutOptions}) {
    m_list->m_nTabCode = code;
    // SetRows picks the column set from the tab code, so the code has to be in place before the
    // call.
    m_list->SetRows(rows, 3);
    m_list->GetColumnTitle(17, t, sizeof t);
    EXPECT_STREQ("持仓量", t);
    EXPECT_EQ(25, m_list->m_pColIds[3]);   // the option set
  }
  // The warrant tab takes the warrant set only while the Hong Kong warrant analysis is present.
  m_list->m_nTabCode = kRowWarrants;
  m_list->SetRows(rows, 3);
  EXPECT_NE(102, m_list->m_pColIds[4]);
  g_bHkWarrantModule = 1;
  m_list->SetRows(rows, 3);
  g_bHkWarrantModule = 0;
  EXPECT_EQ(16, m_list->m_nColCount);
  EXPECT_EQ(102, m_list->m_pColIds[4]);   // "类型"
}

TEST_F(GridTest, TheGridShowsTheRelatedListBesideItAndPushesItsCursor) {
  InitDrawing(0);
  Load(MakeRows(0, 30), {});
  MakeOwnerWindow(1200, 600);
  UnitCreateInfo info;
  info.pView = m_owned;
  auto unit = std::make_unique<HQGRID_UNIT>(&info);
  ASSERT_EQ(1, unit->Create(TRUE, m_owned, CRect(0, 0, 1200, 600), 0, 0));
  unit->ChangeList(-1, 6, FALSE, 0, TRUE, FALSE, TRUE);
  EXPECT_FALSE(unit->m_bShowRelated);
  EXPECT_TRUE(unit->m_rcRelated.IsRectEmpty());
  // Custom instruments (list type 20) show the list in a 450-pixel strip at the right.
  unit->ChangeList(-1, 20, FALSE, 0, TRUE, FALSE, TRUE);
  ASSERT_TRUE(unit->m_bShowRelated);
  EXPECT_EQ(450, unit->m_rcRelated.Width());
  EXPECT_EQ(1200, unit->m_rcRelated.right);
  EXPECT_EQ(unit->m_rcRelated.left, unit->GetGrid()->GetUnitRect().right);
  // Timer 30584 hands the grid's cursor security to the list, once per change.
  unit->ChangeList(-1, 6, FALSE, 0, TRUE, FALSE, TRUE);
  // List type 6 does not bring the related list by itself, so it is switched on by message before
  // the timer is tried.
  unit->UnitProc(kUmRelatedOnOff, 1, 0);
  unit->GetGrid()->SetCurRow(3);
  unit->UnitProc(kUmTimer, kTimerRelatedPush, 0);
  EXPECT_EQ(unit->GetGrid()->GetRow(3), unit->m_pRelated->GetSecurity());
  // Locked, the list keeps its security.
  unit->m_pRelated->m_bLocked = TRUE;
  unit->GetGrid()->SetCurRow(5);
  unit->UnitProc(kUmTimer, kTimerRelatedPush, 0);
  EXPECT_EQ(unit->GetGrid()->GetRow(3), unit->m_pRelated->GetSecurity());
  unit.reset();
}

TEST_F(RelatedListTest, TheViewsMakeTheListThroughTheInstalledMaker) {
  EXPECT_EQ(kMakeRelatedList, GetFactoryRow(22).make);
  EXPECT_EQ(kLayRelated, GetLayoutFactoryRow(22).make);
  // The hooks register the maker, so they have to be installed before it is asked for.
  InstallGridViewHooks();
  const RelatedUnitMaker make = GetRelatedUnitMaker();
  ASSERT_NE(nullptr, make);
  MakeOwnerWindow(800, 600);
  for (int kind : {0, 5, 6, 7}) {
    UnitCreateInfo info;
    info.pView = m_owned;
    std::unique_ptr<CUnitBase> unit(make(info, m_owned, kind));
    auto* list = dynamic_cast<GLHQ_UNIT*>(unit.get());
    ASSERT_NE(nullptr, list) << kind;
    EXPECT_EQ(kind, list->m_nKind);
    EXPECT_EQ(kind == 0 ? 18 : 0, list->m_nTabStripH);
    EXPECT_EQ(kind >= 5 ? 2 : 1, list->m_nSortPos);   // the third column for the fund lists
    EXPECT_TRUE(list->m_bHosted);
  }
}

}  // namespace
