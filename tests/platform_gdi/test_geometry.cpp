// CPoint, CSize, CRect and the rectangle functions: half-open rectangles, empty results, operators.
#include <gtest/gtest.h>

#include "platform/gdi/geometry.h"

// Checks rectangles, points, sizes and the plain RECT functions against results worked out by hand
// from small whole numbers. The tests share no state and can run in any order. Inside some of them
// a rectangle is changed in place, so an expectation depends on the calls above it and a new step
// in the middle shifts the numbers that follow.
TEST(Geometry, RectIsHalfOpen) {
  CRect r(10, 20, 30, 60);
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 40);
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_TRUE(r.PtInRect(CPoint(29, 59)));
  EXPECT_FALSE(r.PtInRect(CPoint(30, 59)));
  EXPECT_FALSE(r.PtInRect(CPoint(29, 60)));
  EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
  EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
  EXPECT_EQ(r.BottomRight(), CPoint(30, 60));
  r.BottomRight() = CPoint(40, 70);   // the corners are views of the rectangle
  EXPECT_EQ(r, CRect(10, 20, 40, 70));
}

TEST(Geometry, EmptyAndNormalize) {
  EXPECT_TRUE(CRect(5, 5, 5, 10).IsRectEmpty());
  // Right 4 lies left of 5, so the width is -1: a negative extent counts as empty, just as a zero
  // one does.
  EXPECT_TRUE(CRect(5, 5, 4, 10).IsRectEmpty());
  EXPECT_TRUE(CRect().IsRectNull());
  CRect r(30, 40, 10, 20);
  EXPECT_TRUE(r.IsRectEmpty());
  // Swaps the left and right pair (30, 10) and the top and bottom pair (40, 20).
  r.NormalizeRect();
  EXPECT_EQ(r, CRect(10, 20, 30, 40));
}

TEST(Geometry, IntersectAndUnion) {
  CRect a(0, 0, 10, 10), b(5, 5, 20, 20), c(10, 0, 20, 10);
  CRect i;
  EXPECT_TRUE(i.IntersectRect(a, b));
  EXPECT_EQ(i, CRect(5, 5, 10, 10));
  // Touching edges do not intersect: the result is the empty rectangle.
  i = CRect(1, 2, 3, 4);
  // The rectangle holds 1, 2, 3, 4 beforehand, so the next check proves that a failed intersection
  // writes zeros and doesn't keep the old values.
  EXPECT_FALSE(i.IntersectRect(a, c));
  EXPECT_TRUE(i.IsRectNull());
  CRect u;
  EXPECT_TRUE(u.UnionRect(a, b));
  EXPECT_EQ(u, CRect(0, 0, 20, 20));
  // Empty rectangles take no part in a union.
  EXPECT_TRUE(u.UnionRect(CRect(50, 50, 50, 60), a));
  EXPECT_EQ(u, a);
  EXPECT_EQ(a & b, CRect(5, 5, 10, 10));
  EXPECT_EQ(a | b, CRect(0, 0, 20, 20));
}

TEST(Geometry, OffsetInflateDeflate) {
  CRect r(10, 10, 20, 20);
  r.OffsetRect(5, -5);
  EXPECT_EQ(r, CRect(15, 5, 25, 15));
  r.InflateRect(2, 3);
  EXPECT_EQ(r, CRect(13, 2, 27, 18));
  // The four amounts are left, top, right and bottom: 13 + 1, 2 + 1, 27 - 2, 18 - 2.
  r.DeflateRect(1, 1, 2, 2);
  EXPECT_EQ(r, CRect(14, 3, 25, 16));
  EXPECT_EQ(r + CPoint(1, 1), CRect(15, 4, 26, 17));
  EXPECT_EQ(r - CSize(1, 1), CRect(13, 2, 24, 15));
  // The sums above left r alone, so its size is still 25 - 14 by 16 - 3.
  r.MoveToXY(0, 0);
  EXPECT_EQ(r, CRect(0, 0, 11, 13));
}

TEST(Geometry, PointsAndSizes) {
  CPoint p(3, 4);
  p += CSize(1, 1);
  EXPECT_EQ(p, CPoint(4, 5));
  CSize d = CPoint(10, 10) - p;
  EXPECT_EQ(d, CSize(6, 5));
  EXPECT_EQ(p + d, CPoint(10, 10));
  EXPECT_EQ(-p, CPoint(-4, -5));
  // A mouse message's packed coordinates are signed 16-bit.
  CPoint m(LPARAM(MAKELPARAM(-3, 7)));
  EXPECT_EQ(m, CPoint(-3, 7));
}

TEST(Geometry, Win32Functions) {
  RECT a, b{0, 0, 4, 4}, out;
  SetRect(&a, 2, 2, 6, 6);
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  EXPECT_TRUE(EqualRect(&out, CRect(2, 2, 4, 4)));
  EXPECT_TRUE(UnionRect(&out, &a, &b));
  EXPECT_TRUE(EqualRect(&out, CRect(0, 0, 6, 6)));
  OffsetRect(&a, 1, 1);
  // Negative amounts shrink: the offset made 3..7, which becomes 4..6.
  InflateRect(&a, -1, -1);
  EXPECT_TRUE(EqualRect(&a, CRect(4, 4, 6, 6)));
  EXPECT_TRUE(PtInRect(&a, POINT{4, 4}));
  EXPECT_FALSE(PtInRect(&a, POINT{6, 4}));
  SetRectEmpty(&a);
  EXPECT_TRUE(IsRectEmpty(&a));
  CopyRect(&a, &b);
  EXPECT_TRUE(EqualRect(&a, &b));
  EXPECT_FALSE(IntersectRect(nullptr, &a, &b));
  // A strip covering a whole side is taken off.
  RECT cut{0, 0, 4, 1};
  EXPECT_TRUE(SubtractRect(&out, &b, &cut));
  EXPECT_TRUE(EqualRect(&out, CRect(0, 1, 4, 4)));
}
