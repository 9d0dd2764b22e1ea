// Drawing objects and their handles: SelectObject returning the previous object, stale handles
// refused, stock objects, deleting selected objects, records read back with GetObject.
#include <QImage>

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"

namespace {

class ObjectsTest : public ::testing::Test {
protected:
  void SetUp() override {
    image = QImage(40, 40, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    ASSERT_TRUE(dc.QelAttachImage(&image, QRect()));
  }
  void TearDown() override { dc.QelDetachImage(); }
  QImage image;
  CDC dc;
};

}  // namespace

TEST_F(ObjectsTest, SelectObjectReturnsThePreviousObject) {
  CPen red(PS_SOLID, 1, RGB(255, 0, 0)), blue(PS_SOLID, 1, RGB(0, 0, 255));
  // The DC starts with the stock black pen: a layer-kept object for that handle.
  CPen* first = dc.SelectObject(&red);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_hObject, GetStockObject(BLACK_PEN));
  EXPECT_EQ(dc.SelectObject(&blue), &red);   // the owning object comes back, not a copy
  EXPECT_EQ(dc.GetCurrentPen(), &blue);
  EXPECT_EQ(dc.SelectObject(first), &blue);

  CFont font;
  LOGFONT lf{};
  lf.lfHeight = -12;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  CFont* oldFont = dc.SelectObject(&font);
  ASSERT_NE(oldFont, nullptr);
  EXPECT_EQ(oldFont->m_hObject, GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(dc.SelectObject(oldFont), &font);

  // The handle call gives handles back the same way.
  CBrush brush(RGB(1, 2, 3));
  HGDIOBJ prev = ::SelectObject(dc.m_hDC, brush.m_hObject);
  EXPECT_EQ(prev, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(::SelectObject(dc.m_hDC, prev), brush.m_hObject);
}

TEST_F(ObjectsTest, StaleHandlesAreRefused) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  ASSERT_NE(pen, nullptr);
  EXPECT_NE(CPen::FromHandle(pen), nullptr);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(CPen::FromHandle(pen), nullptr);
  EXPECT_EQ(::SelectObject(dc.m_hDC, pen), nullptr);
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), 0u);

  // A handle of one kind is not taken for another.
  HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
  EXPECT_EQ(CPen::FromHandle(reinterpret_cast<HPEN>(brush)), nullptr);
  EXPECT_NE(CBrush::FromHandle(brush), nullptr);
  DeleteObject(brush);

  // The object of a deleted handle cannot be selected either.
  CPen gone(PS_SOLID, 1, RGB(0, 0, 0));
  gone.DeleteObject();
  EXPECT_EQ(dc.SelectObject(&gone), nullptr);

  // DCs: a deleted memory DC's handle is refused.
  HDC mem = CreateCompatibleDC(dc.m_hDC);
  ASSERT_NE(CDC::FromHandle(mem), nullptr);
  EXPECT_TRUE(DeleteDC(mem));
  EXPECT_EQ(CDC::FromHandle(mem), nullptr);
  EXPECT_FALSE(::LineTo(mem, 1, 1));
}

TEST_F(ObjectsTest, DeletingASelectedObjectFails) {
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  HGDIOBJ old = ::SelectObject(dc.m_hDC, brush);
  EXPECT_FALSE(DeleteObject(brush));           // still selected: refused, as the platform does
  EXPECT_NE(CBrush::FromHandle(brush), nullptr);
  ::SelectObject(dc.m_hDC, old);
  EXPECT_TRUE(DeleteObject(brush));

  // An owner destroyed while its object is selected does not leave a dangling object behind.
  HGDIOBJ keep = nullptr;
  {
    CPen pen(PS_SOLID, 1, RGB(0, 255, 0));
    keep = pen.m_hObject;
    dc.SelectObject(&pen);
  }
  CPen* left = CPen::FromHandle(static_cast<HPEN>(keep));
  ASSERT_NE(left, nullptr);                    // a layer-kept object, not the destroyed one
  dc.MoveTo(0, 5);
  dc.LineTo(10, 5);
  EXPECT_EQ(image.pixel(3, 5) & 0xFFFFFF, 0x00FF00u);
  dc.SelectStockObject(BLACK_PEN);             // released now: deleted
  EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(keep)), nullptr);
}

TEST_F(ObjectsTest, StockObjectsAndRecords) {
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), DWORD(OBJ_PEN));
  EXPECT_EQ(GetObjectType(GetStockObject(NULL_BRUSH)), DWORD(OBJ_BRUSH));
  EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), DWORD(OBJ_FONT));
  EXPECT_EQ(GetObjectType(dc.m_hDC), DWORD(OBJ_DC));
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));   // ignored for stock objects
  EXPECT_NE(CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), nullptr);
  EXPECT_EQ(GetStockObject(99), nullptr);

  CPen pen(PS_DOT, 1, RGB(1, 2, 3));
  LOGPEN lp{};
  EXPECT_EQ(pen.GetLogPen(&lp), int(sizeof(LOGPEN)));
  EXPECT_EQ(lp.lopnStyle, UINT(PS_DOT));
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));

  LOGBRUSH lb{};
  CBrush hatch(HS_CROSS, RGB(4, 5, 6));
  EXPECT_EQ(hatch.GetLogBrush(&lb), int(sizeof(LOGBRUSH)));
  EXPECT_EQ(lb.lbStyle, UINT(BS_HATCHED));
  EXPECT_EQ(lb.lbHatch, ULONG_PTR(HS_CROSS));

  CFont font;
  ASSERT_TRUE(font.CreateFont(-14, 0, 0, 0, FW_BOLD, 1, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
  LOGFONT lf{};
  font.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -14);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_STREQ(lf.lfFaceName, "Arial");

  // Points at 96 pixels per inch: 9 points are a 12-pixel character height.
  CFont points;
  ASSERT_TRUE(points.CreatePointFont(90, "Arial"));
  points.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -12);

  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 17, 9));
  BITMAP bm{};
  bmp.GetBitmap(&bm);
  EXPECT_EQ(bm.bmWidth, 17);
  EXPECT_EQ(bm.bmHeight, 9);
  EXPECT_EQ(bm.bmBitsPixel, 32);
}

TEST_F(ObjectsTest, AttachDetachAndTemporaryObjects) {
  HPEN h = CreatePen(PS_SOLID, 2, RGB(7, 7, 7));
  CPen* temp = CPen::FromHandle(h);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(CPen::FromHandle(h), temp);          // the same kept object each time
  {
    CPen owner;
    ASSERT_TRUE(owner.Attach(h));
    EXPECT_EQ(CPen::FromHandle(h), &owner);
    EXPECT_EQ(owner.Detach(), h);
  }
  EXPECT_NE(CPen::FromHandle(h), nullptr);       // detached: the handle lives on
  CPen other;
  EXPECT_TRUE(other.Attach(h));
  CPen second;
  EXPECT_FALSE(second.Attach(h));                // one owner at a time
  // other's destructor deletes h.
}

TEST_F(ObjectsTest, BitmapsGoIntoOneMemoryDcAtATime) {
  CDC a, b;
  ASSERT_TRUE(a.CreateCompatibleDC(&dc));
  ASSERT_TRUE(b.CreateCompatibleDC(&dc));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 8, 8));
  CBitmap* def = a.SelectObject(&bmp);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(b.SelectObject(&bmp), nullptr);
  EXPECT_EQ(dc.SelectObject(&bmp), nullptr);     // not a memory DC
  EXPECT_FALSE(DeleteObject(bmp.m_hObject));      // selected: refused
  a.SelectObject(def);
  EXPECT_NE(b.SelectObject(&bmp), nullptr);
}

TEST_F(ObjectsTest, CompatibleBitmapOfAFreshMemoryDcIsMonochrome) {
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&dc));
  CBitmap mono, colour;
  ASSERT_TRUE(mono.CreateCompatibleBitmap(&mem, 4, 4));
  ASSERT_TRUE(colour.CreateCompatibleBitmap(&dc, 4, 4));
  BITMAP bm{};
  mono.GetBitmap(&bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  colour.GetBitmap(&bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
}

TEST(Regions, CombineAndQuery) {
  CRgn a, b, c;
  ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
  ASSERT_TRUE(b.CreateRectRgn(5, 5, 15, 15));
  ASSERT_TRUE(c.CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(c.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
  CRect box;
  c.GetRgnBox(&box);
  EXPECT_EQ(box, CRect(5, 5, 10, 10));
  EXPECT_EQ(c.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(c.PtInRegion(14, 14));
  EXPECT_FALSE(c.PtInRegion(14, 2));
  EXPECT_EQ(c.CombineRgn(&a, &a, RGN_DIFF), NULLREGION);
  EXPECT_EQ(c.CombineRgn(&a, nullptr, RGN_COPY), SIMPLEREGION);
  EXPECT_TRUE(c.EqualRgn(&a));
  c.OffsetRgn(100, 0);
  EXPECT_TRUE(c.PtInRegion(100, 0));
  EXPECT_FALSE(c.PtInRegion(10, 0));
  CRect probe(105, 5, 200, 6);
  EXPECT_TRUE(c.RectInRegion(probe));
  EXPECT_EQ(CombineRgn(nullptr, a, b, RGN_AND), ERROR);
}

TEST(MulDivTest, RoundsAndRefusesZero) {
  EXPECT_EQ(MulDiv(96, 90, 720), 12);
  EXPECT_EQ(MulDiv(5, 3, 2), 8);     // 7.5 rounds away from zero
  EXPECT_EQ(MulDiv(-5, 3, 2), -8);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}
