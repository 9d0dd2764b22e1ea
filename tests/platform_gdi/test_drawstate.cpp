// Drawing state across objects that come and go: temporary pens, brushes and fonts made,
// selected, deleted and made again on one DC (the freed object's memory is reused at once), as
// the grid and chart code draws; each item's pixels are checked.
#include <QImage>

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"

namespace {

constexpr int kItems = 40;

COLORREF ItemColor(int i) { return RGB((i * 37) & 255, (i * 91 + 40) & 255, (i * 53 + 7) & 255); }

QRgb Q(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

struct Surface {
  Surface(int w, int h) : img(w, h, QImage::Format_RGB32) {
    img.fill(0xFFFFFFFFu);
    dc.QelAttachImage(&img, QRect());
  }
  ~Surface() { dc.QelDetachImage(); }
  QImage Cell(int i, int w, int h) {
    dc.QelDetachImage();  // ends the painter so the image holds everything drawn
    QImage c = img.copy(0, i * h, w, h);
    dc.QelAttachImage(&img, QRect());
    return c;
  }
  QImage img;
  CDC dc;
};

// One item of each kind, drawn into row i: a thin line, a wide line, a filled rectangle, text.
void DrawItem(CDC& dc, int i, int top) {
  const COLORREF c = ItemColor(i);
  {
    CPen thin(PS_SOLID, 1, c);
    CPen* old = dc.SelectObject(&thin);
    dc.MoveTo(2, top + 2);
    dc.LineTo(30, top + 2);
    dc.SelectObject(old);
  }
  {
    CPen wide(PS_SOLID, 3, c);
    CPen* old = dc.SelectObject(&wide);
    dc.MoveTo(2, top + 8);
    dc.LineTo(30, top + 8);
    dc.SelectObject(old);
  }
  {
    CBrush brush(c);
    CBrush* old = dc.SelectObject(&brush);
    CPen* oldPen = static_cast<CPen*>(dc.SelectStockObject(NULL_PEN));
    dc.Rectangle(34, top + 1, 50, top + 12);
    dc.SelectObject(oldPen);
    dc.SelectObject(old);
  }
  {
    CFont font;
    font.CreateFont(-(10 + (i % 5) * 4), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                    NONANTIALIASED_QUALITY, 0, "Arial");
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(54, top, "H", 1);
    dc.SelectObject(old);
  }
}

constexpr int kRowH = 32, kWidth = 80;

TEST(DrawState, TemporaryObjectsReusingFreedMemoryDrawAsThemselves) {
  Surface shared(kWidth, kRowH * kItems);
  for (int i = 0; i < kItems; ++i) DrawItem(shared.dc, i, i * kRowH);
  for (int i = 0; i < kItems; ++i) {
    QImage got = shared.Cell(i, kWidth, kRowH);
    const QRgb want = Q(ItemColor(i));
    EXPECT_EQ(got.pixel(10, 2), want) << "thin pen, item " << i;
    EXPECT_EQ(got.pixel(10, 7), want) << "wide pen, item " << i;
    EXPECT_EQ(got.pixel(10, 9), want) << "wide pen, item " << i;
    EXPECT_EQ(got.pixel(40, 6), want) << "brush, item " << i;
    // The whole row as a DC that never saw another object draws it.
    Surface fresh(kWidth, kRowH);
    DrawItem(fresh.dc, i, 0);
    EXPECT_EQ(got, fresh.Cell(0, kWidth, kRowH)) << "item " << i;
  }
}

TEST(DrawState, MemberObjectsDeletedAndMadeAgainTakeTheirNewState) {
  Surface s(40, 20);
  CBrush brush;
  CPen pen;
  for (int i = 0; i < kItems; ++i) {
    const COLORREF c = ItemColor(i);
    brush.DeleteObject();
    ASSERT_TRUE(brush.CreateSolidBrush(c));
    pen.DeleteObject();
    ASSERT_TRUE(pen.CreatePen(PS_SOLID, 2, ItemColor(i + 1)));
    CBrush* oldBrush = s.dc.SelectObject(&brush);
    CPen* oldPen = s.dc.SelectObject(&pen);
    s.dc.Rectangle(0, 0, 40, 20);
    s.dc.SelectObject(oldPen);
    s.dc.SelectObject(oldBrush);
    QImage got = s.Cell(0, 40, 20);
    EXPECT_EQ(got.pixel(20, 10), Q(c)) << "brush, round " << i;
    EXPECT_EQ(got.pixel(20, 0), Q(ItemColor(i + 1))) << "pen, round " << i;
  }
}

// The same object handle selected, another selected, then the first again: no state is lost.
TEST(DrawState, SwitchingBetweenLiveObjectsKeepsEachOnesState) {
  Surface s(30, 10);
  CPen red(PS_SOLID, 1, RGB(255, 0, 0)), blue(PS_SOLID, 1, RGB(0, 0, 255));
  const CPen* pens[] = {&red, &blue, &red, &red, &blue};
  for (int i = 0; i < 5; ++i) {
    CPen* old = s.dc.SelectObject(const_cast<CPen*>(pens[i]));
    s.dc.MoveTo(0, i * 2);
    s.dc.LineTo(30, i * 2);
    s.dc.SelectObject(old);
  }
  QImage got = s.Cell(0, 30, 10);
  const QRgb want[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(255, 0, 0),
                       qRgb(0, 0, 255)};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(got.pixel(5, i * 2), want[i]) << "line " << i;
}

}  // namespace
