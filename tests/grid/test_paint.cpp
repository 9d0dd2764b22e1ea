// The cells and the painting frame: number texts and cell figures, the cell primitives' shapes,
// the page's rows and columns from the rectangle, the header's groups and sort mark, the grid
// lines, the change snapshot, the XOR cursor, the small-grid rule, the colour-marked sectors and
// the text export.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/settings/colorscheme.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "app/appdirs.h"
#include "app/embui.h"
#include "app/globalstate.h"
#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "grid/columns/celldata.h"
#include "info/data/infomine.h"
#include "grid/columns/cellformat.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/files.h"
#include "sectors/blocks/blockcache.h"
#include "tests/grid/grid_fixture.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "toolkit/drawtoolkit.h"

namespace {

class GridPaintTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    InitDrawing(0);
  }
  // A store of n Shenzhen shares with quotes, and the engine on them (unsorted).
  void LoadShares(int n) {
    Load(MakeRows(0, n), {});
    std::vector<int> idx;
    for (int i = 0; i < n; ++i) {
      char code[8];
      std::snprintf(code, sizeof code, "%06d", i + 1);
      SetQuote(0, code, Quote(10, 10 + 0.1f * (i % 7) - 0.3f, 10, 11, 9));
      idx.push_back(IndexOf(0, code));
    }
    UseRows(idx);
  }
  // The scheme becomes the current one and the toolkit's objects are made again from it.
  static void UseScheme(const ColorScheme& s) {
    g_ColorScheme[0] = s;
    SelectColorScheme(0);
    g_DrawToolkit.CreateSchemeObjects();
  }
  // The text a cell of the column shows for a security.
  std::string Cell(int id, int market, const char* code, COLORREF* color = nullptr) {
    CellData d;
    EXPECT_TRUE(LoadCellData(g_pHqDataMgr->FindStockByCodeInMarket(code, static_cast<short>(market)),
                             false, &d));
    CellOut o;
    FormatGridCell(*m_grid, id, d, nullptr, 2, &o);
    if (color) *color = o.style.color;
    std::string t = o.text;
    size_t a = t.find_first_not_of(' ');
    return a == std::string::npos ? t : t.substr(a);
  }
};

TEST_F(GridPaintTest, NumberTextsOfTheCells) {
  struct Case {
    double value;
    int decimals, suffix;
    const char* text;
  };
  const Case cases[] = {
      {12.5, 2, 2, "+12.50"}, {12.5, 2, 1, "12.50%"}, {12.5, 2, 0, "12.50"},
      {-3.456, 1, 2, "-3.5"}, {0.00001, 2, 2, "0.00"}, {7, 0, 0, "7"},
      {1.23456, 5, 0, "1.23456"}, {1.5, 9, 0, "1.50"}, {2.25, 3, 2, "+2.250"},
  };
  for (const Case& c : cases) {
    char t[64];
    CHqGrid::FormatCellNumber(t, sizeof t, c.value, c.decimals, c.suffix);
    EXPECT_STREQ(c.text, t) << c.value << " " << c.decimals << " " << c.suffix;
  }
}

TEST_F(GridPaintTest, CellFiguresAndTheirColours) {
  Load({Stock("000001", "甲", 0), Stock("000002", "乙", 0), Stock("000003", "丙", 0),
        Stock("399001", "深证成指", 0), Stock("000004", "丁", 0)},
       {});
  SetQuote(0, "000001", Quote(10, 133.5f));   // +1235 %
  SetQuote(0, "000002", Quote(10, 22.34f));   // +123.4 %
  CurrQuote idx = Quote(1000, 1010);
  idx.fBuyPrice[0] = 1009;
  idx.fSellPrice[0] = 1011;
  SetQuote(0, "399001", idx);
  SetQuote(0, "000003", Quote(10, 0));        // no trade today
  CurrQuote auction = Quote(10, 0);
  auction.fBuyPrice[0] = auction.fSellPrice[0] = 10.4f;
  SetQuote(0, "000004", auction);             // the opening auction's price
  EXPECT_EQ("1235", Cell(14, 0, "000001"));
  EXPECT_EQ("123.4", Cell(14, 0, "000002"));
  EXPECT_EQ(kNoValueText, Cell(7, 0, "399001"));
  EXPECT_EQ(kNoValueText, Cell(23, 0, "399001"));
  EXPECT_EQ(kNoValueText, Cell(81, 0, "399001"));
  EXPECT_EQ(kNoValueText, Cell(14, 0, "000003"));
  EXPECT_EQ(kNoValueText, Cell(12, 0, "000003"));
  EXPECT_EQ("10.00", Cell(2, 0, "000003"));
  EXPECT_EQ("4.00", Cell(14, 0, "000004"));
  EXPECT_EQ("0.40", Cell(12, 0, "000004"));
  COLORREF c = 0;
  Cell(14, 0, "000002", &c);
  EXPECT_EQ(GetSchemeColor(kSlotGridUp), c);
  Cell(14, 0, "000004", &c);
  EXPECT_EQ(GetSchemeColor(kSlotGridUp), c);
  // The rise speed: the accent colour above 1.499 in magnitude, else the price colour.
  g_bHostOnline[0] = TRUE;
  StockInfo* s1 = g_pHqDataMgr->FindStockByCodeInMarket("000001", 0);
  s1->fQuoteValue = 1.5f;
  EXPECT_EQ("1.50", Cell(46, 0, "000001", &c));
  EXPECT_EQ(g_DrawToolkit.GetAccentColorA(), c);
  s1->fQuoteValue = 1.49f;
  Cell(46, 0, "000001", &c);
  EXPECT_EQ(GetSchemeColor(kSlotGridUp), c);
  s1->fQuoteValue = -1.6f;
  Cell(46, 0, "000001", &c);
  EXPECT_EQ(g_DrawToolkit.GetAccentColorA(), c);
  g_bHostOnline[0] = FALSE;
  EXPECT_EQ(kNoValueText, Cell(46, 0, "000001"));
}

TEST_F(GridPaintTest, RowsAndColumnsOfThePage) {
  LoadShares(200);
  QImage img = PaintPicture(600, 40 + 200);
  const int rowH = m_grid->GetRowH(), top = m_grid->GetBodyTop() + m_grid->GetBandH();
  ASSERT_GT(rowH, 0);
  // A leftover of rowH - 1 pixels: one more, partly visible row is painted and requested.
  struct Case {
    int leftover;
    bool partial;
  };
  for (Case c : {Case{rowH - 1, true}, Case{rowH - 2, false}, Case{0, false}}) {
    const int h = top + 5 * rowH + c.leftover;
    PaintPicture(600, h);
    EXPECT_EQ(5, m_grid->GetPageRows()) << c.leftover;
    EXPECT_EQ(c.partial ? 6 : 5, m_grid->GetPageRowsReq()) << c.leftover;
  }
  // More than 79 whole rows fit: 79 shown, at most 80 asked for.
  PaintPicture(600, top + 100 * rowH + rowH - 1);
  EXPECT_EQ(79, m_grid->GetPageRows());
  EXPECT_EQ(80, m_grid->GetPageRowsReq());
  // A list of 3 in a tall grid.
  m_grid->m_nRowCount = 3;
  PaintPicture(600, 900);
  EXPECT_EQ(3, m_grid->GetPageRows());
  EXPECT_EQ(3, m_grid->GetPageRowsReq());
  EXPECT_EQ(2, m_grid->GetBottomRow());
  // A width below one character hides the column.
  m_grid->m_pColWidths[14] = 0.9f;
  EXPECT_EQ(0, m_grid->GetColumnPixelWidth(14));
  m_grid->m_pColWidths[14] = 1.0f;
  EXPECT_EQ(m_grid->m_nDigitW + 4, m_grid->GetColumnPixelWidth(14));
}

// The corner cell's icon by the list, left out with the number column; painted at the top of
// the header once the program's pictures are loaded.
TEST_F(GridPaintTest, TheCornerIconByTheList) {
  LoadShares(20);
  const int sync = EmbUiSettings.CanUpDownZXG, noNumbers = UserSettings.NoXHCol;
  struct Case {
    int type, code, sync, noNumbers;
    UINT icon;
    int x;
  } cases[] = {{15, 0, 1, 0, 9167, 4}, {15, 0, 0, 0, 9108, 12}, {20, 0, 0, 0, 9168, 4},
               {6, 3337, 0, 0, 1024, 4}, {6, 0, 1, 0, 9108, 12},  {20, 0, 0, 1, 0, -1}};
  for (const Case& c : cases) {
    m_grid->m_nListType = c.type;
    m_grid->m_nListCode = c.code;
    EmbUiSettings.CanUpDownZXG = c.sync;
    UserSettings.NoXHCol = c.noNumbers;
    int x = -1;
    EXPECT_EQ(c.icon, m_grid->CornerIcon(&x)) << c.type << " " << c.code;
    EXPECT_EQ(c.x, x) << c.type << " " << c.code;
  }
  EmbUiSettings.CanUpDownZXG = sync;
  UserSettings.NoXHCol = noNumbers;

  m_grid->m_nListType = 6;
  m_grid->m_nListCode = 0;
  const QImage plain = PaintPicture(600, 300);
  ASSERT_EQ(1, InitGlobalData());
  const QImage marked = PaintPicture(600, 300);
  FreeGlobalData();
  const int top = m_grid->GetBandH() + 1;
  int inside = 0, outside = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 600; ++x)
      if (PixelAt(plain, x, y) != PixelAt(marked, x, y))
        ++(x >= 12 && x < 28 && y >= top && y < top + 16 ? inside : outside);
  EXPECT_GT(inside, 10);
  EXPECT_EQ(0, outside);
}

TEST_F(GridPaintTest, ASmallGridIsOnlyItsBackground) {
  LoadShares(5);
  for (int h : {39, 40}) {
    QImage img = PaintPicture(300, h);
    int other = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 300; ++x) other += PixelAt(img, x, y) != GetSchemeColor(kSlotBack);
    if (h == 39) EXPECT_EQ(0, other);
    else EXPECT_GT(other, 0);
  }
}

TEST_F(GridPaintTest, TwoLineHeaderGroupsNeighbours) {
  Load({Stock("000001", "甲", 0)}, {});
  UseRows({IndexOf(0, "000001")});
  static int32_t ids[] = {0, 1, 41, 205, 208, 206, 14};
  m_grid->m_pColIds = ids;
  m_grid->m_pColCountSrc = nullptr;
  m_grid->m_nColCount = 7;
  m_grid->m_bTwoLineHeader = TRUE;
  m_grid->m_nScrollColCount = 5;
  QImage img = PaintPicture(800, 200);
  const int band = m_grid->GetBandH(), hh = m_grid->GetHeaderH();
  int w3 = 0, x3 = m_grid->GetColumnX(3, &w3);
  int w4 = 0, x4 = m_grid->GetColumnX(4, &w4);
  int w5 = 0, x5 = m_grid->GetColumnX(5, &w5);
  ASSERT_EQ(x3 + w3, x4);
  const COLORREF line = GetSchemeColor(kSlotGridLine) != GetSchemeColor(kSlotGridBack)
                            ? GetSchemeColor(kSlotGridLine)
                            : GetSchemeColor(kSlotAxis);
  const int upper = band + hh / 4, lower = band + hh * 3 / 4;
  // "3日" spans 205 and 208: no separator between them in the upper half, one in the lower half;
  // "5日" opens at 206 with its own edge.
  EXPECT_NE(line, PixelAt(img, x4 - 1, upper));
  EXPECT_EQ(line, PixelAt(img, x4 - 1, lower));
  EXPECT_EQ(line, PixelAt(img, x5 - 1, upper));
  EXPECT_EQ(line, PixelAt(img, x3 - 1, upper));
  // The group's line under its text runs over both columns.
  EXPECT_EQ(line, PixelAt(img, x3 + 2, band + hh / 2));
  EXPECT_EQ(line, PixelAt(img, x4 + w4 - 3, band + hh / 2));
}

TEST_F(GridPaintTest, SortMarkAndTheChangeSnapshot) {
  LoadShares(30);
  ColorScheme s = g_ColorScheme[0];
  s.color[kSlotSortArrow] = RGB(1, 200, 3);
  UseScheme(s);
  m_grid->m_nSortPos = m_grid->FindColumn(14);
  m_grid->m_bSortDesc = TRUE;
  QImage img = PaintPicture(900, 300);
  int w = 0, x = m_grid->GetColumnX(m_grid->m_nSortPos, &w);
  int arrow = 0, elsewhere = 0;
  for (int y = 0; y < m_grid->GetHeaderH() + 2; ++y)
    for (int px = 0; px < 900; ++px) {
      bool near = px >= x + w - 2 * m_grid->m_nDigitW && px < x + w + 3;
      QRgb p = img.pixel(px, y);
      bool hit = qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60;
      (near ? arrow : elsewhere) += hit;
    }
  EXPECT_GT(arrow, 3);
  EXPECT_EQ(0, elsewhere);
  // A sorted list is never change-flashed; an unsorted one is after its first full paint.
  EXPECT_FALSE(m_grid->IsPrevValid());
  m_grid->m_nSortPos = 0;
  PaintPicture(900, 300);
  EXPECT_TRUE(m_grid->IsPrevValid());
  EXPECT_EQ(2, m_grid->GetLastPaint());
  EXPECT_EQ(2, m_grid->GetRefreshMode());
}

TEST_F(GridPaintTest, GridLinesHiddenAndTheMarkerColumnLeftOut) {
  LoadShares(10);
  ColorScheme s = g_ColorScheme[0];
  s.color[kSlotGridLine] = RGB(7, 8, 9);
  UseScheme(s);
  auto linePixels = [&](const QImage& img) {
    int n = 0;
    for (int y = m_grid->GetHeaderH() + 1; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += PixelAt(img, x, y) == RGB(7, 8, 9);
    return n;
  };
  EXPECT_GT(linePixels(PaintPicture(600, 200)), 100);
  s.color[kSlotGridLine] = s.color[kSlotGridBack];
  s.color[kSlotAxis] = RGB(11, 12, 13);
  UseScheme(s);
  QImage hidden = PaintPicture(600, 200);
  // No line under the rows; the header's bottom line falls back to the axis colour.
  int axis = 0;
  for (int y = m_grid->GetHeaderH() + 2; y < 200; ++y)
    for (int x = 0; x < 600; ++x) axis += PixelAt(hidden, x, y) == RGB(11, 12, 13);
  EXPECT_EQ(0, axis);
  EXPECT_EQ(0, linePixels(hidden));
  UserSettings.NoXHCol = 1;
  PaintPicture(600, 200);
  EXPECT_EQ(0, m_grid->GetMarkerW());
  EXPECT_EQ(0, m_grid->GetColumnX(0, nullptr));
}

TEST_F(GridPaintTest, CellBarsAndTheRightEdge) {
  LoadShares(1);
  QImage img(400, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  CDC dc;
  dc.QelAttachImage(&img, QRect());
  m_grid->SetRect(CRect(0, 0, 400, 200));
  m_grid->m_rcPaint = CRect(0, 0, 400, 200);
  CFont* f = g_DrawToolkit.SelectFont(&dc, 0);
  m_grid->CalcMetrics(&dc);
  g_DrawToolkit.RestoreFont(&dc, f);
  // Column 14 made 104 pixels wide: (104 - 4) / digit width characters.
  m_grid->m_pColWidths[14] = 100.0f / m_grid->m_nDigitW;
  const int pos = m_grid->FindColumn(14);
  m_grid->m_nFirstScrollCol = pos - m_grid->m_nFixedCols;
  int w = 0, x = m_grid->GetColumnX(pos, &w);
  ASSERT_EQ(104, w);
  m_grid->DrawCellBar(&dc, 0, pos, -5, 10, "-5");
  m_grid->DrawCellBar(&dc, 1, pos, 0.00001, 10, "0");
  dc.QelDetachImage();
  // The bar runs from x + 2 to its first white pixel.
  auto barLength = [&](int slot) {
    const int y = m_grid->GetBandH() + m_grid->GetBodyTop() + slot * m_grid->GetRowH() + 4;
    int n = 0;
    while (x + 2 + n < x + w && PixelAt(img, x + 2 + n, y) != RGB(255, 255, 255)) ++n;
    return n;
  };
  EXPECT_EQ(50, barLength(0));   // |-5 / 10| x (104 - 4)
  const int y0 = m_grid->GetBandH() + m_grid->GetBodyTop() + 4;
  QRgb bar = img.pixel(x + 3, y0);
  EXPECT_GT(qGreen(bar), qRed(bar) + 30);
  // 0.00001: a grey bar of 2 pixels and no text.
  EXPECT_EQ(2, barLength(1));
  const int y1 = y0 + m_grid->GetRowH();
  QRgb grey = img.pixel(x + 2, y1);
  EXPECT_TRUE(qRed(grey) == qGreen(grey) && qGreen(grey) == qBlue(grey) && qRed(grey) < 0x90);
  int text = 0;
  for (int px = x + 10; px < x + w; ++px)
    for (int y = y1 - 4; y < y1 - 4 + m_grid->GetRowH(); ++y) text += PixelAt(img, px, y) != RGB(255, 255, 255);
  EXPECT_EQ(0, text);

  // A cell whose right edge lies beyond the grid's width + 3 draws nothing.
  QImage narrow(x + w - 4, 200, QImage::Format_RGB32);
  narrow.fill(Qt::white);
  CDC nd;
  nd.QelAttachImage(&narrow, QRect());
  m_grid->m_rcPaint = CRect(0, 0, x + w - 4, 200);
  m_grid->DrawCellBar(&nd, 0, pos, -5, 10, "-5");
  m_grid->DrawCellText(&nd, 1, pos, 0, "12.34", RGB(0, 0, 0), FALSE, FALSE, nullptr);
  m_grid->DrawCellTag(&nd, 2, pos, "12.34");
  nd.QelDetachImage();
  int drawn = 0;
  for (int yy = 0; yy < 200; ++yy)
    for (int xx = 0; xx < narrow.width(); ++xx) drawn += PixelAt(narrow, xx, yy) != RGB(255, 255, 255);
  EXPECT_EQ(0, drawn);
}

TEST_F(GridPaintTest, TheCursorMarkIsDrawnInXorTwiceToNothing) {
  LoadShares(10);
  m_grid->m_nCurRow = 2;
  QImage img = PaintPicture(500, 300);
  // The mark is on the picture after the paint; drawing it again removes it.
  CDC dc;
  dc.QelAttachImage(&img, QRect());
  const QImage withMark = img.copy();
  m_grid->DrawCursorMark(&dc);
  dc.QelDetachImage();
  const int y = m_grid->GetBandH() + m_grid->GetRowH() * 3 + m_grid->GetBodyTop() - 1;
  const int x = m_grid->GetMarkerW() + 10;
  EXPECT_EQ(GetSchemeColor(kSlotGridCursor), PixelAt(withMark, x, y));
  EXPECT_NE(PixelAt(withMark, x, y), PixelAt(img, x, y));
  dc.QelAttachImage(&img, QRect());
  m_grid->DrawCursorMark(&dc);
  dc.QelDetachImage();
  EXPECT_EQ(withMark, img);
}

TEST_F(GridPaintTest, ANameInAColourMarkedSectorTakesItsColourAndMarkOrder) {
  LoadShares(3);
  std::memset(g_BlockCfg, 0, sizeof g_BlockCfg);
  std::strcpy(g_BlockCfg[0].Name, "板块A");
  std::strcpy(g_BlockCfg[0].Stem, "BKA");
  g_nBlockNum = 1;
  std::memset(g_BlockColors, 0, sizeof g_BlockColors);
  std::strcpy(g_BlockColors[3].Name, "板块A");
  g_BlockColors[3].Color = 0x00FF00;
  WriteBytes(UserPath("blocknew\\BKA.blk"), "0000002\r\n");
  LoadBlockCache();
  COLORREF marked = 0, plain = 0;
  Cell(kColName, 0, "000002", &marked);
  Cell(kColName, 0, "000001", &plain);
  EXPECT_EQ(0x00FF00u, marked);
  EXPECT_EQ(GetSchemeColor(kSlotGridName), plain);
  // The mark order: the sector's number times 10,000; a user mark goes before it.
  CellData d;
  ASSERT_TRUE(LoadCellData(g_pHqDataMgr->FindStockByCodeInMarket("000002", 0), false, &d));
  EXPECT_EQ(30000.0, m_grid->GetColumnValueOf(41, d));
  ASSERT_TRUE(LoadCellData(g_pHqDataMgr->FindStockByCodeInMarket("000001", 0), false, &d));
  EXPECT_EQ(0.0, m_grid->GetColumnValueOf(41, d));
  // The information marks of the library's mine list: added to the sector's order when above 0,
  // the order themselves outside a marked sector; an unknown security stores nothing.
  BYTE packed[] = {0, '0', '0', '0', '0', '0', '2', 3,
                   0, '0', '0', '0', '0', '0', '1', 0xFE,
                   1, '9', '9', '9', '9', '9', '9', 5};
  EXPECT_EQ(2, StoreInfoMarks(packed, 3));
  EXPECT_EQ(-2.0, m_grid->GetColumnValueOf(41, d));
  ASSERT_TRUE(LoadCellData(g_pHqDataMgr->FindStockByCodeInMarket("000002", 0), false, &d));
  EXPECT_EQ(30003.0, m_grid->GetColumnValueOf(41, d));
  packed[7] = 0xFF;   // a negative mark adds nothing
  StoreInfoMarks(packed, 1);
  EXPECT_EQ(30000.0, m_grid->GetColumnValueOf(41, d));
  ClearInfoMarks();
  ASSERT_TRUE(LoadCellData(g_pHqDataMgr->FindStockByCodeInMarket("000001", 0), false, &d));
  EXPECT_EQ(0.0, m_grid->GetColumnValueOf(41, d));
  EXPECT_EQ(0, InfoMarkOf(-1));
  EXPECT_EQ(0, InfoMarkOf(kInfoMarkSecurities));
  g_nBlockNum = 0;
  std::memset(g_BlockColors, 0, sizeof g_BlockColors);
  LoadBlockCache();
}

TEST_F(GridPaintTest, TheTextExportOfThreeColumnsAndTwoRowsIsByteExact) {
  Load({Stock("000001", "平安银行", 0, 10), Stock("000002", "万科Ａ", 0, 7)}, {});
  SetQuote(0, "000001", Quote(10, 10.5f, 10, 10.8f, 9.9f));
  SetQuote(0, "000002", Quote(7, 7.25f, 7, 7.3f, 6.9f));
  UseRows({IndexOf(0, "000001"), IndexOf(0, "000002")});
  static int32_t ids[3] = {kColCode, kColName, 6};   // code, name, last price
  m_grid->m_pColIds = ids;
  m_grid->m_pColCountSrc = nullptr;
  m_grid->m_nColCount = 3;
  m_grid->SetRect(CRect(0, 0, 600, 300));
  const std::string path = std::string(g_UserDir) + "grid3x2.txt";
  ASSERT_TRUE(m_grid->ExportText(path.c_str(), 0));
  std::ifstream in(QelOsPath(path), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The header, one line a row (every cell followed by a tab), the source line; CR LF each.
  // Texts as shown: converted for display.
  const std::string want = Trad("代码") + "\t" + Trad("名称") + "\t" + Trad("现价") + "\t\r\n" +
                           "000001\t" + Trad("平安银行") + "\t10.50\t\r\n" + "000002\t" +
                           Trad("万科Ａ") + "\t7.25\t\r\n" + Trad("数据来源:QelW") + "\r\n";
  EXPECT_EQ(want, text);
}

}  // namespace
