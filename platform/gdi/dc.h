// CDC, the class library's device context, painting with QPainter on a QImage: a window's backing
// image (attached by the window layer), or the bitmap selected into a memory DC.
#pragma once

#include <memory>
#include <string_view>

#include "platform/gdi/gdiobj.h"
#include "platform/gdi/geometry.h"
#include "platform/sys/cstring.h"
#include "platform/win/wingdi.h"

class QImage;
class QPainter;
class QRect;
class QRegion;

namespace qelgdi { class DcImpl; }

// Coordinates are logical (MM_TEXT: pixels moved by the window and viewport origins). Text is
// code page 950. Shapes and lines are aliased and follow the platform's pixel rules: LineTo leaves
// out its end point, Rectangle/Ellipse/RoundRect cover [left, right-1] x [top, bottom-1],
// FillRect/FillSolidRect fill [left, right) x [top, bottom). GetDeviceCaps(LOGPIXELSX/Y) is 96.
class CDC {
public:
  HDC m_hDC = nullptr;
  HDC m_hAttribDC = nullptr;

  CDC();
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  operator HDC() const { return m_hDC; }
  // NULL also for a NULL object pointer, as the class library's.
  HDC GetSafeHdc() const;
  // The object of a live DC handle (the one that owns it, or one kept by the layer); NULL when the
  // handle is stale or unknown.
  static CDC* FromHandle(HDC dc);
  BOOL Attach(HDC dc);
  HDC Detach();

  // A memory DC: holds a 1x1 monochrome bitmap until a bitmap is selected into it.
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();
  int SaveDC();
  BOOL RestoreDC(int saved);
  int GetDeviceCaps(int index) const;

  // ---- The window layer's hook. A DC attached to an image paints on it until detached; the
  // painter is begun on the first drawing call and kept until detach. clip empty = whole image.
  BOOL QelAttachImage(QImage* target, const QRect& clip);
  void QelDetachImage();
  QImage* QelTargetImage() const;
  // What transfers from this DC read: its target, or the bitmap a memory DC holds (NULL: none).
  const QImage* QelSourceImage() const;
  QPainter* QelPainter();
  // The bounding rectangle (device pixels) touched since attach or the last call; then reset.
  QRect QelTakeDirty();
  // The same as a few rectangles (two thin strips for a cross-hair, not the box around them).
  QRegion QelTakeDirtyRegion();
  // A picture drawn over the DC, its alpha kept: src of the picture into dst (logical units).
  BOOL QelDrawImage(const QImage& image, const RECT& dst, const RECT& src);
  // The window layer's system colours (GetSysColor), used by DrawEdge and CreateSysColorBrush;
  // until it is set, the classic scheme's.
  static void QelSetSysColorHook(DWORD (*getSysColor)(int index));

  // ---- Objects. SelectObject returns the object selected before (NULL on failure or a stale
  // object); a region is copied as the clip region and the region type returned.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  virtual CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  int SelectObject(CRgn* rgn);
  CGdiObject* SelectObject(CGdiObject* obj);
  HGDIOBJ SelectObject(HGDIOBJ obj);
  virtual CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  // ---- Attributes.
  virtual COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  virtual COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  int SetROP2(int mode);
  int GetROP2() const;
  UINT SetTextAlign(UINT flags);
  UINT GetTextAlign() const;
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const;
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const;
  int SetTextCharacterExtra(int extra);
  int GetTextCharacterExtra() const;
  CPoint SetBrushOrg(int x, int y);
  CPoint SetBrushOrg(POINT p) { return SetBrushOrg(p.x, p.y); }
  CPoint GetBrushOrg() const;
  int SetArcDirection(int direction);
  int GetArcDirection() const;

  // ---- Coordinates. MM_ANISOTROPIC / MM_ISOTROPIC scale by viewport extent / window extent; the
  // metric modes are not offered (SetMapMode returns 0 for them).
  int SetMapMode(int mode);
  int GetMapMode() const;
  virtual CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  virtual CPoint OffsetViewportOrg(int dx, int dy);
  CPoint GetViewportOrg() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
  CPoint OffsetWindowOrg(int dx, int dy);
  CPoint GetWindowOrg() const;
  virtual CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
  CSize GetViewportExt() const;
  virtual CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
  CSize GetWindowExt() const;
  void LPtoDP(LPPOINT pts, int count = 1) const;
  void LPtoDP(LPRECT rc) const;
  void LPtoDP(LPSIZE size) const;
  void DPtoLP(LPPOINT pts, int count = 1) const;
  void DPtoLP(LPRECT rc) const;
  void DPtoLP(LPSIZE size) const;

  // ---- Clipping (the clip region is in device units).
  virtual int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(LPCRECT rc) { return IntersectClipRect(rc->left, rc->top, rc->right, rc->bottom); }
  virtual int ExcludeClipRect(int left, int top, int right, int bottom);
  int ExcludeClipRect(LPCRECT rc) { return ExcludeClipRect(rc->left, rc->top, rc->right, rc->bottom); }
  int SelectClipRgn(CRgn* rgn);
  int SelectClipRgn(CRgn* rgn, int mode);
  int OffsetClipRgn(int dx, int dy);
  int OffsetClipRgn(SIZE s) { return OffsetClipRgn(s.cx, s.cy); }
  virtual int GetClipBox(LPRECT rc) const;
  BOOL PtVisible(int x, int y) const;
  BOOL PtVisible(POINT p) const { return PtVisible(p.x, p.y); }
  BOOL RectVisible(LPCRECT rc) const;

  // ---- Lines and shapes with the current pen and brush, through the ROP2 mode.
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const;
  BOOL Polyline(const POINT* pts, int count);
  BOOL PolylineTo(const POINT* pts, int count);
  BOOL PolyPolyline(const POINT* pts, const DWORD* counts, int polys);
  BOOL Polygon(const POINT* pts, int count);
  BOOL PolyPolygon(const POINT* pts, const INT* counts, int polys);
  BOOL PolyBezier(const POINT* pts, int count);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(LPCRECT rc) { return Rectangle(rc->left, rc->top, rc->right, rc->bottom); }
  BOOL RoundRect(int left, int top, int right, int bottom, int w, int h);
  BOOL RoundRect(LPCRECT rc, POINT corner) {
    return RoundRect(rc->left, rc->top, rc->right, rc->bottom, corner.x, corner.y);
  }
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(LPCRECT rc) { return Ellipse(rc->left, rc->top, rc->right, rc->bottom); }
  // Counter-clockwise (the default arc direction) from the start radial to the end radial.
  BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
  BOOL Arc(LPCRECT rc, POINT start, POINT end) {
    return Arc(rc->left, rc->top, rc->right, rc->bottom, start.x, start.y, end.x, end.y);
  }
  BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
  BOOL Pie(LPCRECT rc, POINT start, POINT end) {
    return Pie(rc->left, rc->top, rc->right, rc->bottom, start.x, start.y, end.x, end.y);
  }
  BOOL Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
  BOOL Chord(LPCRECT rc, POINT start, POINT end) {
    return Chord(rc->left, rc->top, rc->right, rc->bottom, start.x, start.y, end.x, end.y);
  }

  // ---- Fills (not through ROP2). FillSolidRect leaves the background colour set to its colour,
  // as the class library's does.
  void FillRect(LPCRECT rc, CBrush* brush);
  void FillSolidRect(LPCRECT rc, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FrameRect(LPCRECT rc, CBrush* brush);
  void InvertRect(LPCRECT rc);
  // The tracking outline of docking and splitting: the last outline (when given) removed and the
  // new one drawn, each size wide, by inverting with the brush (the half-tone brush by default).
  void DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast,
                    CBrush* pBrush = nullptr, CBrush* pBrushLast = nullptr);
  // The 8 x 8 brush of every other pixel, kept for the program's life.
  static CBrush* GetHalftoneBrush();
  void DrawFocusRect(LPCRECT rc);
  BOOL DrawEdge(LPRECT rc, UINT edge, UINT flags);
  void Draw3dRect(LPCRECT rc, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  BOOL FillRgn(CRgn* rgn, CBrush* brush);
  BOOL FrameRgn(CRgn* rgn, CBrush* brush, int w, int h);
  BOOL InvertRgn(CRgn* rgn);
  BOOL PaintRgn(CRgn* rgn);
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }
  BOOL SetPixelV(int x, int y, COLORREF color);
  BOOL SetPixelV(POINT p, COLORREF color) { return SetPixelV(p.x, p.y, color); }
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
  // GRADIENT_FILL_RECT_H / _V (GRADIENT_RECT mesh) and GRADIENT_FILL_TRIANGLE.
  BOOL GradientFill(TRIVERTEX* vertices, ULONG nVertices, void* mesh, ULONG nMesh, ULONG mode);

  // ---- Text (code page 950). len -1 (or any negative) = up to the terminating zero.
  virtual BOOL TextOut(int x, int y, LPCSTR text, int len);
  BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
  virtual BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rc, LPCSTR text, UINT len,
                          LPINT dx);
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rc, const CString& text, LPINT dx) {
    return ExtTextOut(x, y, options, rc, text, (UINT)text.GetLength(), dx);
  }
  // Returns the height of the text drawn (or measured, with DT_CALCRECT); 0 on failure.
  virtual int DrawText(LPCSTR text, int len, LPRECT rc, UINT format);
  int DrawText(const CString& text, LPRECT rc, UINT format) {
    return DrawText(text, text.GetLength(), rc, format);
  }
  CSize GetTextExtent(LPCSTR text, int len) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
  CSize GetOutputTextExtent(LPCSTR text, int len) const { return GetTextExtent(text, len); }
  CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
  CSize GetTabbedTextExtent(LPCSTR text, int len, int tabCount, LPINT tabStops) const;
  CSize TabbedTextOut(int x, int y, LPCSTR text, int len, int tabCount, LPINT tabStops,
                      int tabOrigin);
  BOOL GetTextMetrics(LPTEXTMETRIC tm) const;
  BOOL GetOutputTextMetrics(LPTEXTMETRIC tm) const { return GetTextMetrics(tm); }
  int GetTextFace(int size, LPSTR face) const;
  // Advance widths of single-byte characters first..last.
  BOOL GetCharWidth(UINT first, UINT last, LPINT widths) const;

  // ---- Block transfers. The source DC's pixels at (xs, ys) in its logical units.
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop);
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop);
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop);
  BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs,
                      UINT transparent);
  BOOL AlphaBlend(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs,
                  BLENDFUNCTION blend);

  // The layer's state behind this object (NULL while the DC has no handle).
  qelgdi::DcImpl* QelImpl() const { return m_impl.get(); }

protected:
  std::shared_ptr<qelgdi::DcImpl> m_impl;
  friend class qelgdi::DcImpl;
};
