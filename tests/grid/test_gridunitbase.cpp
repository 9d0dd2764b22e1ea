// The grid-unit base: page rows and the partial row, paging with its wraps, the page-bound
// cursor, the throttle of scroll notices, Ctrl and Shift marks, the mark commands on the marked
// rows, adding them to my-stocks, number cells, the list switch and the byte-exact export.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "platform/sys/files.h"
#include "platform/wnd/msgbox.h"
#include "grid/units/gridunit.h"
#include "sectors/blocks/customblocks.h"
#include "tests/common/pictures.h"
#include "tests/grid/grid_fixture.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "toolkit/switchex.h"

namespace {

// A grid of n rows holding the security indices 100 + row, with an area of h pixels.
std::unique_ptr<CGridUnit> MakeGrid(int n, int h) {
  auto g = std::make_unique<CGridUnit>(2, 1, 1, nullptr);
  g->rowCount = n;
  for (int i = 0; i < n; ++i) g->rows[i] = g->listItems[i] = 100 + i;
  g->gridRect = CRect(0, 0, 400, h);
  g->CalcPageRows();
  return g;
}

TEST(GridUnitBase, PageRowsAndThePartialRow) {
  struct Case {
    int rows, height, topRow;
    int pageRows, clean, toDraw;
  };
  // Header 22, rows 20 high.
  const Case cases[] = {
      {200, 22 + 100, 0, 5, 1, 5},          // no leftover
      {200, 22 + 100 + 18, 0, 5, 1, 5},     // 18 pixels left: no partial row
      {200, 22 + 100 + 19, 0, 5, 0, 6},     // one pixel short of a row: a partial row
      {200, 22 + 20 * 100, 0, 79, 1, 79},   // never more than 79 rows
      {3, 22 + 100 + 19, 0, 3, 1, 3},       // the list ends on the page
      {12, 22 + 200, 10, 2, 1, 2},
  };
  for (const Case& c : cases) {
    auto g = std::make_unique<CGridUnit>(2, 1, 1, nullptr);
    g->rowCount = c.rows;
    g->topRow = c.topRow;
    g->gridRect = CRect(0, 0, 400, c.height);
    g->CalcPageRows();
    EXPECT_EQ(c.pageRows, g->pageRows) << c.height;
    EXPECT_EQ(c.clean, g->pageEndsClean) << c.height;
    EXPECT_EQ(c.toDraw, g->rowsToDraw) << c.height;
    EXPECT_EQ(c.topRow + c.pageRows - 1, g->lastVisibleRow);
  }
}

TEST(GridUnitBase, PagingWrapsAtBothEnds) {
  auto g = MakeGrid(25, 22 + 200);   // 10 rows a page
  ASSERT_EQ(10, g->pageRows);
  g->PageDown(FALSE);
  EXPECT_EQ(10, g->topRow);
  EXPECT_EQ(10, g->curRow);
  g->CalcPageRows();
  g->PageDown(FALSE);
  EXPECT_EQ(20, g->topRow);
  EXPECT_EQ(20, g->curRow);
  g->CalcPageRows();   // the last page holds rows 20..24
  g->PageDown(FALSE);
  EXPECT_EQ(0, g->topRow);
  EXPECT_EQ(0, g->curRow);
  g->CalcPageRows();
  g->PageUp(FALSE);    // first page: to the last page, rowCount - pageRows
  EXPECT_EQ(15, g->topRow);
  EXPECT_EQ(15, g->curRow);
  g->topRow = g->curRow = 0;
  g->CalcPageRows();
  g->GoLastRow();      // Ctrl+End: the last row is both current and top
  EXPECT_EQ(24, g->topRow);
  EXPECT_EQ(24, g->curRow);

  // Everything on one page: both keys only move the cursor.
  auto one = MakeGrid(5, 22 + 200);
  one->PageDown(FALSE);
  EXPECT_EQ(0, one->topRow);
  EXPECT_EQ(4, one->curRow);
  one->PageUp(FALSE);
  EXPECT_EQ(0, one->curRow);
}

TEST(GridUnitBase, WithoutVerticalScrollingTheCursorWrapsInThePage) {
  auto g = MakeGrid(25, 22 + 200);
  g->noVScroll = 1;
  g->RowUp();
  EXPECT_EQ(9, g->curRow);
  g->RowDown();
  EXPECT_EQ(0, g->curRow);
  EXPECT_EQ(0, g->topRow);
  // Releasing a page key only repaints.
  g->PageDown(TRUE);
  EXPECT_EQ(0, g->topRow);
}

TEST(GridUnitBase, ScrollNoticesCloserThan30MsAreDropped) {
  auto g = MakeGrid(25, 22 + 200);
  g->lastScrollTick = 1000;
  EXPECT_EQ(0, g->AcceptScrollNotice(1010));   // 10 ms after: ignored
  EXPECT_EQ(1, g->AcceptScrollNotice(1030));
  EXPECT_EQ(0, g->AcceptScrollNotice(1059));
  g->lastScrollTick = 0xFFFFFFF0u;             // across the wrap of the tick count
  EXPECT_EQ(1, g->AcceptScrollNotice(0x10u));
  EXPECT_EQ(0, g->AcceptScrollNotice(0x11u));
}

TEST(GridUnitBase, CtrlAndShiftClicksMarkRows) {
  auto g = MakeGrid(25, 22 + 200);
  auto y = [](int row) { return 22 + row * 20 + 5; };
  g->ClickRowWith(nullptr, 50, y(3), FALSE, FALSE, FALSE);
  EXPECT_EQ(3, g->curRow);
  g->ClickRowWith(nullptr, 50, y(7), FALSE, FALSE, TRUE);   // Shift: rows 3..7
  EXPECT_EQ((std::vector<int>{103, 104, 105, 106, 107}), g->MarkedSecurities());
  EXPECT_EQ(7, g->curRow);
  g->ClickRowWith(nullptr, 50, y(5), FALSE, TRUE, FALSE);   // Ctrl on a marked row unmarks it
  EXPECT_EQ((std::vector<int>{103, 104, 106, 107}), g->MarkedSecurities());
  g->ClickRowWith(nullptr, 50, y(1), TRUE, FALSE, FALSE);   // the right button keeps the marks
  EXPECT_EQ(4u, g->MarkedSecurities().size());
  EXPECT_EQ(5, g->curRow);
  g->ClickRowWith(nullptr, 50, y(1), FALSE, FALSE, FALSE);  // a plain left click clears them
  EXPECT_TRUE(g->marks.empty());
  EXPECT_EQ(1, g->curRow);
  g->ClickRowWith(nullptr, 50, 10, FALSE, FALSE, FALSE);    // the header is no row
  EXPECT_EQ(1, g->curRow);

  // Shift after the grid scrolled adds nothing.
  g->ClickRowWith(nullptr, 50, y(2), FALSE, TRUE, FALSE);
  ASSERT_EQ(2u, g->MarkedSecurities().size());
  g->topRow = 10;
  g->CalcPageRows();
  g->ClickRowWith(nullptr, 50, y(6), FALSE, FALSE, TRUE);
  EXPECT_EQ(2u, g->MarkedSecurities().size());
  g->RowDown();   // a row key clears the marks
  EXPECT_TRUE(g->marks.empty());
}

TEST(GridUnitBase, NumberCells) {
  EXPECT_EQ("1.23", CGridUnit::FormatCellNumber(1.234f, 7, 0));   // other decimals: 2
  EXPECT_EQ("0.00", CGridUnit::FormatCellNumber(0.00005f, 2, 2));  // too small for a "+"
  EXPECT_EQ("+1.50", CGridUnit::FormatCellNumber(1.5f, 2, 2));
  EXPECT_EQ("12.500%", CGridUnit::FormatCellNumber(12.5f, 3, 1));
  EXPECT_EQ("3", CGridUnit::FormatCellNumber(3.2f, 0, 0));
}

class GridUnitStoreTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Load(MakeRows(0, 30), MakeRows(1, 10));
  }
};

TEST_F(GridUnitStoreTest, MarkCommandsWorkOnTheMarkedRows) {
  auto g = MakeGrid(0, 22 + 200);
  g->SetCategory(-1, 6);
  ASSERT_GT(g->rowCount, 5);
  g->gridRect = CRect(0, 0, 400, 22 + 200);
  g->CalcPageRows();
  auto y = [](int row) { return 22 + row * 20 + 5; };
  g->ClickRowWith(nullptr, 50, y(1), FALSE, FALSE, FALSE);
  g->ClickRowWith(nullptr, 50, y(3), FALSE, FALSE, TRUE);   // rows 1..3 marked
  g->curRow = 5;
  auto mark = [&](int row) { return g_pHqDataMgr->GetStockByIndex(g->rows[row])->nMark; };
  g->MarkItems(33784);   // mark 3
  EXPECT_EQ(3, mark(1));
  EXPECT_EQ(3, mark(2));
  EXPECT_EQ(3, mark(3));
  EXPECT_EQ(0, mark(5));   // not the current row
  g->ClearItemMarks();
  EXPECT_EQ(0, mark(2));
  EXPECT_EQ(3u, g->MarkedSecurities().size());   // the grid's own marks stay
}

TEST_F(GridUnitStoreTest, TheMarkedRowsGoToMyStocks) {
  UserSettings.AddBlockPrompt = 0;
  UserSettings.BlockToHead = 0;
  SetZxgUser("", false);
  auto g = MakeGrid(0, 22 + 200);
  g->SetCategory(-1, 6);
  g->gridRect = CRect(0, 0, 400, 22 + 200);
  g->CalcPageRows();
  auto y = [](int row) { return 22 + row * 20 + 5; };
  g->ClickRowWith(nullptr, 50, y(1), FALSE, FALSE, FALSE);
  g->ClickRowWith(nullptr, 50, y(3), FALSE, FALSE, TRUE);   // rows 1..3 marked
  g->AddMarkedToZxg();
  std::string want;
  for (int row = 1; row <= 3; ++row) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(g->rows[row]);
    want += (want.empty() ? "" : "\r\n") + BlockKey(s->nMarket, s->Code);
  }
  const std::string file = ReadBytes(UserPath("blocknew\\ZXG.blk"));
  EXPECT_NE(std::string::npos, file.find(want)) << file;
  EXPECT_EQ(std::string::npos,
            file.find(BlockKey(0, g_pHqDataMgr->GetStockByIndex(g->rows[4])->Code)));
}

TEST_F(GridUnitStoreTest, TheListSwitchKeepsTheStoredListWhereItMust) {
  auto g = MakeGrid(0, 22 + 200);
  g->SetCategory(-1, 6);
  const int all = g->rowCount;
  EXPECT_EQ(6, g->listType);
  g->SetCategory(-1, -1);   // reloads the stored list
  EXPECT_EQ(6, g->listType);
  EXPECT_EQ(all, g->rowCount);
  g->listNameTab = 1;
  g->SetCategory(-1, 0);    // a market category is not stored with the list-name tab
  EXPECT_EQ(6, g->listType);
  EXPECT_EQ(all, g->rowCount);
  // The row of a security by its code.
  g->gridRect = CRect(0, 0, 400, 22 + 200);
  g->CalcPageRows();
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(g->rows[12]);
  ASSERT_EQ(1, g->LocateSecurity(s->Code, s->nMarket));
  EXPECT_EQ(12, g->curRow);
  EXPECT_EQ(12, g->topRow);
  EXPECT_EQ(0, g->LocateSecurity("999998", 0));
}

TEST_F(GridUnitStoreTest, ExportOfThreeColumnsAndTwoRowsIsByteExact) {
  MakeOwnerWindow(400, 300);
  CGridUnit g(1, 0, 0, nullptr);
  g.hostWnd = m_owned;
  m_owned->onPaint = [&](CDC*) {
    if (!g.exportFile) return;
    const char* cells[3][3] = {{"代码", "名称", "收盘"}, {"000001", "平安", "10.50"},
                               {"600000", "浦发", "7.25"}};
    for (const auto& line : cells) {
      for (const char* c : line) g.ExportCell(c);
      g.ExportEndLine();
    }
  };
  const std::string path = std::string(g_UserDir) + "unit.txt";
  ASSERT_EQ(1, g.Export(path.c_str(), 0));
  std::ifstream in(QelOsPath(path), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(std::string("代码\t名称\t收盘\t\r\n000001\t平安\t10.50\t\r\n600000\t浦发\t7.25\t\r\n"),
            text);

  std::string shown;
  QelSetMessageBoxHook([&](HWND, LPCSTR t, LPCSTR, UINT) {
    shown = t;
    return IDOK;
  });
  EXPECT_EQ(0, g.Export((std::string(g_UserDir) + "none/unit.txt").c_str(), 0));
  QelSetMessageBoxHook(nullptr);
  EXPECT_EQ(0u, shown.find(ToTradStr("文件创建错误!\n")));
}

}  // namespace

// The tab bar of broker 24 of the configuration is of style 5 with its own dark look; other
// brokers keep style 0 and the dark scheme's look.
TEST(GridUnitBase, BrokerTwentyFourHasItsOwnTabStyleAndDarkLook) {
  EnsureQApp();
  UseTestDrawingSettings(1);
  char saved[sizeof g_QSID];
  std::memcpy(saved, g_QSID, sizeof saved);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 600, 300, nullptr, nullptr));
  struct Case {
    const char* broker;
    int style;
    COLORREF first, sixth;
  } cases[] = {{"24", 5, RGB(50, 50, 50), RGB(187, 187, 187)},
               {"qel", 0, GetSchemeColor(kSlotBack), GetSchemeColor(kSlotBack)}};
  for (const Case& c : cases) {
    std::snprintf(g_QSID, sizeof g_QSID, "%s", c.broker);
    CGridUnit g(1, 1, 1, nullptr);
    ASSERT_EQ(1, g.Create(0, &host, 0, 0, 600, 300, 0, 0));
    ASSERT_TRUE(g.tabBar && g.tabBar->GetSafeHwnd());
    EXPECT_EQ(c.style, g.tabBar->GetSwitchStyle()) << c.broker;
    COLORREF look[kBarColorNum];
    g.tabBar->CurrentLook(look);
    EXPECT_EQ(c.first, look[0]) << c.broker;
    EXPECT_EQ(c.sixth, look[5]) << c.broker;
  }
  std::memcpy(g_QSID, saved, sizeof saved);
  host.DestroyWindow();
}
