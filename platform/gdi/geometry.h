// Geometry of the window layer: CPoint, CSize, CRect on POINT/SIZE/RECT, and the Win32 rectangle
// functions (SetRect, PtInRect, IntersectRect, UnionRect, OffsetRect, InflateRect, ...).
#pragma once

#include "platform/win/wintypes.h"

#include <algorithm>

// Rectangles are plain edge values with right and bottom lying just outside, and the free
// functions here hold the rules for them. CRect wraps those functions as members and operators,
// while CPoint and CSize supply the offsets it moves by. Nothing normalizes a rectangle by itself:
// one with crossed edges is kept as given and counts as empty until NormalizeRect is called. The
// free functions accept null pointers and answer FALSE, apart from IsRectEmpty, which answers
// TRUE.
inline BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  r->left = left; r->top = top; r->right = right; r->bottom = bottom;
  return TRUE;
}
inline BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }
inline BOOL CopyRect(LPRECT dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}
// Crossed edges count as empty as well as zero size: (10, 0, 5, 8) is empty because right is less
// than left.
inline BOOL IsRectEmpty(const RECT* r) {
  return !r || r->right <= r->left || r->bottom <= r->top;
}
// Compares edges, not areas, so two empty rectangles at different places are unequal.
inline BOOL EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
// Inside means left <= x < right and top <= y < bottom.
inline BOOL PtInRect(const RECT* r, POINT pt) {
  return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}
// Moves both edges of each axis by the same amount, so the size stays the same.
inline BOOL OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx; r->right += dx; r->top += dy; r->bottom += dy;
  return TRUE;
}
// Each side moves, so the width changes by twice dx. Negative values shrink and can cross the
// edges: (0, 0, 4, 4) with -3, -3 becomes (3, 3, 1, 1), which is empty.
inline BOOL InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx; r->right += dx; r->top -= dy; r->bottom += dy;
  return TRUE;
}
// An empty intersection gives the empty rectangle (0,0,0,0) and FALSE.
inline BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // Built in a local so that dst may be the same rectangle as a or b, as in CRect's &= operator.
  RECT r;
  r.left = std::max(a->left, b->left);
  r.top = std::max(a->top, b->top);
  r.right = std::min(a->right, b->right);
  r.bottom = std::min(a->bottom, b->bottom);
  // Rectangles that merely touch do not intersect: (0, 0, 10, 10) and (10, 0, 20, 10) give left 10
  // and right 10, which is empty.
  if (IsRectEmpty(&r)) { SetRectEmpty(dst); return FALSE; }
  *dst = r;
  return TRUE;
}
// Empty rectangles take no part; two empty ones give the empty rectangle and FALSE.
inline BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // Without this test an empty rectangle would still pull the result towards its position: (0, 0,
  // 0, 0) joined with (50, 50, 60, 60) would grow to (0, 0, 60, 60).
  const bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
  if (ea && eb) { SetRectEmpty(dst); return FALSE; }
  if (ea) { *dst = *b; return TRUE; }
  if (eb) { *dst = *a; return TRUE; }
  // The result is the bounding box, so it can cover ground that belongs to neither input. The
  // local again lets dst be one of the inputs.
  RECT r;
  r.left = std::min(a->left, b->left);
  r.top = std::min(a->top, b->top);
  r.right = std::max(a->right, b->right);
  r.bottom = std::max(a->bottom, b->bottom);
  *dst = r;
  return TRUE;
}
// The smallest rectangle holding a minus b when b covers a whole side of a; otherwise a itself.
inline BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // Works on a copy, so dst may be a, and a survives unchanged when b does not cut off a side.
  RECT r = *a;
  if (IsRectEmpty(&r)) { SetRectEmpty(dst); return FALSE; }
  RECT i;
  if (IntersectRect(&i, a, b)) {
    // b spans the full height, so a strip can come off the left or right. With a = (0, 0, 10, 10)
    // and b = (0, -5, 4, 20), i is (0, 0, 4, 10) and the result is (4, 0, 10, 10). A b of (3, 0,
    // 6, 10) touches neither side and leaves a whole.
    if (i.top == r.top && i.bottom == r.bottom) {
      if (i.left == r.left) r.left = i.right;
      else if (i.right == r.right) r.right = i.left;
    } else if (i.left == r.left && i.right == r.right) {
      // The same step for a b that spans the full width: the strip comes off the top or the
      // bottom.
      if (i.top == r.top) r.top = i.bottom;
      else if (i.bottom == r.bottom) r.bottom = i.top;
    }
  }
  // Reached with an empty r when b covers all of a, because left was then moved up to right.
  if (IsRectEmpty(&r)) { SetRectEmpty(dst); return FALSE; }
  *dst = r;
  return TRUE;
}

// The three classes return one another by value, so they are declared first, and the operators
// that need a later class get their bodies after CRect.
class CSize;
class CPoint;
class CRect;

// A width and height pair that can also act as an offset. Values may be negative.
class CSize : public SIZE {
public:
  CSize() { cx = 0; cy = 0; }
  CSize(int x, int y) { cx = x; cy = y; }
  // Implicit, so a plain SIZE can be used wherever a CSize is expected; the POINT and packed forms
  // are explicit to avoid silent mix-ups.
  CSize(SIZE s) { cx = s.cx; cy = s.cy; }
  explicit CSize(POINT p) { cx = p.x; cy = p.y; }
  // The halves go through short to keep their sign: 0xFFFF0005 gives cx 5 and cy -1.
  explicit CSize(DWORD packed) { cx = (short)LOWORD(packed); cy = (short)HIWORD(packed); }

  BOOL operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
  BOOL operator!=(SIZE s) const { return !(*this == s); }
  void operator+=(SIZE s) { cx += s.cx; cy += s.cy; }
  void operator-=(SIZE s) { cx -= s.cx; cy -= s.cy; }
  void SetSize(int x, int y) { cx = x; cy = y; }
  CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
  CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
  CSize operator-() const { return CSize(-cx, -cy); }
  inline CPoint operator+(POINT p) const;
  inline CPoint operator-(POINT p) const;
  inline CRect operator+(const RECT* r) const;
  inline CRect operator-(const RECT* r) const;
};

// A position. Adding a SIZE or a POINT shifts it and gives a point; the operators changing it in
// place return nothing, so they cannot be chained.
class CPoint : public POINT {
public:
  CPoint() { x = 0; y = 0; }
  CPoint(int ix, int iy) { x = ix; y = iy; }
  CPoint(POINT p) { x = p.x; y = p.y; }
  // Explicit, so a size is not taken for a position by accident.
  explicit CPoint(SIZE s) { x = s.cx; y = s.cy; }
  // The packed x/y of a mouse message's lParam.
  explicit CPoint(LPARAM packed) { x = GET_X_LPARAM(packed); y = GET_Y_LPARAM(packed); }

  void Offset(int dx, int dy) { x += dx; y += dy; }
  void Offset(POINT p) { x += p.x; y += p.y; }
  void Offset(SIZE s) { x += s.cx; y += s.cy; }
  void SetPoint(int ix, int iy) { x = ix; y = iy; }
  BOOL operator==(POINT p) const { return x == p.x && y == p.y; }
  BOOL operator!=(POINT p) const { return !(*this == p); }
  void operator+=(SIZE s) { x += s.cx; y += s.cy; }
  void operator-=(SIZE s) { x -= s.cx; y -= s.cy; }
  void operator+=(POINT p) { x += p.x; y += p.y; }
  void operator-=(POINT p) { x -= p.x; y -= p.y; }
  CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
  CPoint operator-() const { return CPoint(-x, -y); }
  CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
  // Point minus point is the distance between them.
  CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
  inline CRect operator+(const RECT* r) const;
  inline CRect operator-(const RECT* r) const;
};

// A RECT with members and no added data, so it can be passed wherever a RECT pointer is wanted.
// Constructors store edges as given, without sorting them.
class CRect : public RECT {
public:
  CRect() { left = top = right = bottom = 0; }
  CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  CRect(const RECT& r) { left = r.left; top = r.top; right = r.right; bottom = r.bottom; }
  // A null pointer gives the all-zero rectangle.
  CRect(const RECT* r) {
    if (r) { left = r->left; top = r->top; right = r->right; bottom = r->bottom; }
    else { left = top = right = bottom = 0; }
  }
  // Position and size: point (10, 20) with size (30, 40) gives the edges (10, 20, 40, 60).
  CRect(POINT p, SIZE s) { left = p.x; top = p.y; right = p.x + s.cx; bottom = p.y + s.cy; }
  CRect(POINT tl, POINT br) { left = tl.x; top = tl.y; right = br.x; bottom = br.y; }

  // Negative when the edges are crossed; call NormalizeRect first if that can happen.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(right - left, bottom - top); }
  // A live view of left and top, so writing through it changes the rectangle. It relies on left
  // and top lying together in the order of x and y, as right and bottom must for BottomRight.
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
  // Integer division rounds towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  // Lets a CRect be handed to the rectangle functions without taking its address.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  // The leading :: is needed, since the member's name hides the global function inside the class.
  BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
  // Stricter than empty: (5, 5, 5, 5) is empty but not null.
  BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
  BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
  BOOL EqualRect(const RECT* r) const { return ::EqualRect(this, r); }

  void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  void SetRect(POINT tl, POINT br) { SetRect(tl.x, tl.y, br.x, br.y); }
  void SetRectEmpty() { left = top = right = bottom = 0; }
  // A null source leaves the rectangle as it was, unlike the pointer constructor, which zeroes it.
  void CopyRect(const RECT* r) { if (r) *static_cast<RECT*>(this) = *r; }

  void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
  void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
  // Uses r as four separate margins, not as an area: (10, 10, 20, 20) with margins (1, 2, 3, 4)
  // becomes (9, 8, 23, 24). r must not be null.
  void InflateRect(const RECT* r) {
    left -= r->left; top -= r->top; right += r->right; bottom += r->bottom;
  }
  void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
  // Shrinks each side by the given amount; too large an amount crosses the edges rather than
  // stopping at zero.
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
  void DeflateRect(const RECT* r) {
    left += r->left; top += r->top; right -= r->right; bottom -= r->bottom;
  }
  void DeflateRect(int l, int t, int r, int b) { left += l; top += t; right -= r; bottom -= b; }

  void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
  // right is set first because Width() still needs the old left. Moving (10, 0, 30, 5) to x 50
  // gives right 70, then left 50; the other order would use a wrong width.
  void MoveToX(int x) { right = x + Width(); left = x; }
  void MoveToY(int y) { bottom = y + Height(); top = y; }
  void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
  void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }

  // Sorts each axis on its own, for instance after a rectangle was dragged out from right to left.
  // Until then PtInRect finds no point inside it.
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
  BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }
  BOOL SubtractRect(const RECT* a, const RECT* b) { return ::SubtractRect(this, a, b); }

  void operator=(const RECT& r) { left = r.left; top = r.top; right = r.right; bottom = r.bottom; }
  BOOL operator==(const RECT& r) const { return ::EqualRect(this, &r); }
  BOOL operator!=(const RECT& r) const { return !::EqualRect(this, &r); }
  void operator+=(POINT p) { OffsetRect(p.x, p.y); }
  void operator+=(SIZE s) { OffsetRect(s.cx, s.cy); }
  // The operand type decides the meaning: a POINT or SIZE moves the rectangle, a RECT pointer
  // grows it by margins.
  void operator+=(const RECT* r) { InflateRect(r); }
  void operator-=(POINT p) { OffsetRect(-p.x, -p.y); }
  void operator-=(SIZE s) { OffsetRect(-s.cx, -s.cy); }
  void operator-=(const RECT* r) { DeflateRect(r); }
  // Passes itself as both input and target. Without an overlap the rectangle becomes all zero.
  void operator&=(const RECT& r) { ::IntersectRect(this, this, &r); }
  void operator|=(const RECT& r) { ::UnionRect(this, this, &r); }
  CRect operator+(POINT p) const { CRect c(*this); c.OffsetRect(p.x, p.y); return c; }
  CRect operator-(POINT p) const { CRect c(*this); c.OffsetRect(-p.x, -p.y); return c; }
  CRect operator+(SIZE s) const { CRect c(*this); c.OffsetRect(s.cx, s.cy); return c; }
  CRect operator-(SIZE s) const { CRect c(*this); c.OffsetRect(-s.cx, -s.cy); return c; }
  CRect operator+(const RECT* r) const { CRect c(*this); c.InflateRect(r); return c; }
  CRect operator-(const RECT* r) const { CRect c(*this); c.DeflateRect(r); return c; }
  // The BOOL result is dropped here, so test the returned rectangle with IsRectEmpty to learn
  // whether there was an overlap.
  CRect operator&(const RECT& r) const { CRect c; ::IntersectRect(&c, this, &r); return c; }
  CRect operator|(const RECT& r) const { CRect c; ::UnionRect(&c, this, &r); return c; }
};

inline CPoint CSize::operator+(POINT p) const { return CPoint(cx + p.x, cy + p.y); }
inline CPoint CSize::operator-(POINT p) const { return CPoint(cx - p.x, cy - p.y); }
// Moves a copy of the rectangle by this size, whereas CRect plus a RECT pointer grows it. A null r
// counts as the zero rectangle, which is then moved.
inline CRect CSize::operator+(const RECT* r) const { CRect c(r); c.OffsetRect(cx, cy); return c; }
inline CRect CSize::operator-(const RECT* r) const { CRect c(r); c.OffsetRect(-cx, -cy); return c; }
inline CRect CPoint::operator+(const RECT* r) const { CRect c(r); c.OffsetRect(x, y); return c; }
// Despite the operand order, the point is subtracted from the rectangle: CPoint(5, 5) minus (10,
// 10, 20, 20) gives (5, 5, 15, 15).
inline CRect CPoint::operator-(const RECT* r) const { CRect c(r); c.OffsetRect(-x, -y); return c; }

// TopLeft and BottomRight view part of a RECT as a CPoint, which needs these sizes to match. A
// data member or virtual function added to one of the classes would stop the build here.
static_assert(sizeof(CPoint) == sizeof(POINT) && sizeof(CSize) == sizeof(SIZE) &&
              sizeof(CRect) == sizeof(RECT), "geometry classes add no data");
