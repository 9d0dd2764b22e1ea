// The grids' pictures of the resource library: the name cell's alert and margin-trading marks,
// the cell image, the lock mark of the fixed columns and the help icons of the band and the
// header, each where its rule puts it and only while its rule holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "grid/paint/gridimages.h"
#include "tests/common/resourcelib.h"
#include "tests/grid/grid_fixture.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"

namespace {

class GridImagesTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    InitDrawing(0);
    ASSERT_TRUE(UseTestResourceLibrary());
    FreeGridImageLists();
    Load(MakeRows(0, 3), {});
    std::vector<int> idx;
    for (const char* code : {"000001", "000002", "000003"}) {
      SetQuote(0, code, Quote(10, 10.2f));
      idx.push_back(IndexOf(0, code));
    }
    UseRows(idx);
    static int32_t ids[] = {0, 1, 14, 15};
    m_grid->m_pColIds = ids;
    m_grid->m_pColCountSrc = nullptr;
    m_grid->m_nColCount = 4;
    std::memset(UserSettings.IsTokenShow, 0, sizeof UserSettings.IsTokenShow);
    UserSettings.TjWarnSwitch = 0;
  }
  void TearDown() override {
    std::memset(UserSettings.IsTokenShow, 0, sizeof UserSettings.IsTokenShow);
    UserSettings.TjWarnSwitch = 0;
    FreeGridImageLists();
    GridTest::TearDown();
  }
  StockFlagRec* Tfz(int row) { return g_pHqDataMgr->GetTfzInMarket(0, row); }
  StockStatInfo* Stat(int row) { return g_pHqDataMgr->GetStatInfoInMarket(0, row); }
  int RowTop(int slot) const { return m_grid->GetBandH() + m_grid->GetBodyTop() + slot * m_grid->GetRowH(); }
  // The pixels of the colour within the rectangle.
  static int Count(const QImage& img, COLORREF c, int l, int t, int r, int b) {
    int n = 0;
    for (int y = std::max(t, 0); y < b && y < img.height(); ++y)
      for (int x = std::max(l, 0); x < r && x < img.width(); ++x) n += PixelAt(img, x, y) == c;
    return n;
  }
  static constexpr COLORREF kRed = RGB(220, 30, 30), kGreen = RGB(20, 150, 40),
                            kGray = RGB(120, 120, 120), kBlue = RGB(30, 80, 200);
};

TEST_F(GridImagesTest, TheNameCellsMarksFollowTheirSwitchesAndRecords) {
  Tfz(0)->Flag[0] = 1;   // a condition alert on the first
  Stat(1)->Member[4] = 2;   // margin buying only on the second
  Stat(2)->Member[4] = 3;   // short selling only on the third
  int w = 0;
  const int L = m_grid->GetColumnX(1, &w) + w;   // the name cell's right end
  auto around = [&](const QImage& img, COLORREF c, int slot) {
    return Count(img, c, L - 8, RowTop(slot) - 6, L + 14, RowTop(slot) + m_grid->GetRowH() + 6);
  };
  // All switches off: no marks.
  QImage img = PaintPicture(600, 200);
  EXPECT_EQ(0, around(img, kGray, 0));
  EXPECT_EQ(0, around(img, kRed, 1));
  EXPECT_EQ(0, around(img, kGreen, 2));
  // The alert token: the plain alert mark, the switched-on one with the alerts' switch.
  UserSettings.IsTokenShow[3] = 1;
  img = PaintPicture(600, 200);
  EXPECT_GT(around(img, kGray, 0), 10);
  EXPECT_EQ(0, around(img, kGray, 1));   // no alert on the second
  UserSettings.TjWarnSwitch = 1;
  img = PaintPicture(600, 200);
  EXPECT_EQ(0, around(img, kGray, 0));
  EXPECT_GT(around(img, kRed, 0), 10);
  // The margin token: the margin byte chooses the picture.
  UserSettings.IsTokenShow[3] = 0;
  UserSettings.IsTokenShow[4] = 1;
  img = PaintPicture(600, 200);
  EXPECT_EQ(0, around(img, kRed, 0));
  EXPECT_GT(around(img, kRed, 1), 10);
  EXPECT_EQ(0, around(img, kGreen, 1));
  EXPECT_GT(around(img, kGreen, 2), 10);
  EXPECT_EQ(0, around(img, kRed, 2));
  // The Hong Kong edition has its own mark instead.
  g_HKVersion = 1;
  img = PaintPicture(600, 200);
  g_HKVersion = 0;
  EXPECT_EQ(0, around(img, kRed, 1));
}

TEST_F(GridImagesTest, TheCellImageAndTheLockOfTheFixedColumns) {
  // The cell image ends 7 pixels before the next position, 3 below the row's top.
  QImage img(600, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  CDC dc;
  dc.QelAttachImage(&img, QRect());
  m_grid->SetRect(CRect(0, 0, 600, 200));
  m_grid->PaintGrid(&dc, TRUE);
  int w = 0;
  const int x = m_grid->GetColumnX(2, &w);
  const int top = RowTop(1) + 3;
  const int before = Count(img, kRed, x + w - 7, top, x + w + 5, top + 12);
  m_grid->DrawCellImage(&dc, 1, 2, 0);   // the rise picture
  dc.QelDetachImage();
  EXPECT_GT(Count(img, kRed, x + w - 7, top, x + w + 5, top + 12) - before, 5);

  // The name followed by the hidden spacer: the lock while fixed columns scroll.
  static int32_t ids[] = {0, 1, 41, 14, 15};
  m_grid->m_pColIds = ids;
  m_grid->m_nColCount = 5;
  const COLORREF lockBody = RGB(240, 200, 30);
  auto lockPixels = [&](int fixed, int firstScroll) {
    m_grid->m_nFixedCols = fixed;
    m_grid->m_nFirstScrollCol = firstScroll;
    QImage p = PaintPicture(600, 200);
    int nw = 0;
    const int nx = m_grid->GetColumnX(1, &nw);
    return Count(p, lockBody, nx + nw - 14, m_grid->GetBandH(), nx + nw, m_grid->GetBandH() + m_grid->GetHeaderH());
  };
  EXPECT_GT(lockPixels(3, 0), 10);
  EXPECT_GT(lockPixels(2, 0), 10);
  EXPECT_EQ(0, lockPixels(3, 2));   // the first scrolled column not before the last fixed one
  EXPECT_EQ(0, lockPixels(2, 1));
}

TEST_F(GridImagesTest, TheBandsHelpIconIsAHelpSpot) {
  auto helpPixels = [&](int type, int tabs) {
    m_grid->m_nListType = type;
    m_grid->m_nSubTabCount = tabs;
    for (int i = 0; i < tabs; ++i) std::snprintf(m_grid->m_SubTabs[i].name, sizeof m_grid->m_SubTabs[i].name, "T%d", i);
    QImage img = PaintPicture(600, 200);
    return Count(img, kBlue, 0, 0, 600, m_grid->GetBandH());
  };
  EXPECT_GT(helpPixels(26, 2), 30);
  const CRect spot = m_grid->m_rcBandHelp;
  EXPECT_EQ(23, spot.Width());
  EXPECT_EQ(15, spot.Height());
  EXPECT_EQ(m_grid->m_SubTabs[1].rcHit.right + 5, spot.left);
  EXPECT_EQ(0, helpPixels(26, 0));   // no sub-tabs: no icon
  EXPECT_TRUE(m_grid->m_rcBandHelp.IsRectEmpty());
  EXPECT_EQ(0, helpPixels(25, 2));   // no help for the list
  EXPECT_TRUE(m_grid->m_rcBandHelp.IsRectEmpty());
}

}  // namespace
