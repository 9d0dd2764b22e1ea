// The class library's drawing objects: CGdiObject and CPen, CBrush, CFont, CBitmap, CRgn over the
// layer's handle registries (a deleted object's handle is refused, never dereferenced).
#pragma once

#include "platform/gdi/geometry.h"
#include "platform/win/wingdi.h"

class CDC;
class QImage;
class QRegion;

// Base of the drawing objects. The object owns its handle: the destructor deletes it. FromHandle
// gives the object that owns a handle, or a temporary one kept by the layer until the handle is
// deleted; NULL for a stale handle.
class CGdiObject {
public:
  HGDIOBJ m_hObject = nullptr;

  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  operator HGDIOBJ() const { return m_hObject; }
  // NULL also for a NULL object pointer, as the class library's.
  HGDIOBJ GetSafeHandle() const;
  static CGdiObject* FromHandle(HGDIOBJ handle);

  BOOL Attach(HGDIOBJ handle);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  BOOL CreateStockObject(int index);
  int GetObject(int size, LPVOID out) const;
  UINT GetObjectType() const;
  BOOL UnrealizeObject() { return m_hObject != nullptr; }
  BOOL operator==(const CGdiObject& other) const { return m_hObject == other.m_hObject; }
  BOOL operator!=(const CGdiObject& other) const { return m_hObject != other.m_hObject; }
};

class CPen : public CGdiObject {
public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  CPen(int style, int width, const LOGBRUSH* brush, int styleCount = 0,
       const DWORD* styles = nullptr) {
    CreatePen(style, width, brush, styleCount, styles);
  }
  static CPen* FromHandle(HPEN handle);
  operator HPEN() const { return (HPEN)GetSafeHandle(); }

  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount = 0,
                 const DWORD* styles = nullptr);
  BOOL CreatePenIndirect(LPLOGPEN pen);
  int GetLogPen(LOGPEN* out) const { return GetObject(sizeof(LOGPEN), out); }
};

class CBrush : public CGdiObject {
public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
  explicit CBrush(class CBitmap* pattern);
  static CBrush* FromHandle(HBRUSH handle);
  operator HBRUSH() const { return (HBRUSH)GetSafeHandle(); }

  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateHatchBrush(int hatch, COLORREF color);
  BOOL CreatePatternBrush(CBitmap* pattern);
  BOOL CreateBrushIndirect(const LOGBRUSH* brush);
  BOOL CreateSysColorBrush(int index);
  int GetLogBrush(LOGBRUSH* out) const { return GetObject(sizeof(LOGBRUSH), out); }
};

class CFont : public CGdiObject {
public:
  CFont() = default;
  static CFont* FromHandle(HFONT handle);
  operator HFONT() const { return (HFONT)GetSafeHandle(); }

  BOOL CreateFontIndirect(const LOGFONT* lf);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                  BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face);
  // Height in tenths of a point at 96 pixels per inch, as a character (em) height.
  BOOL CreatePointFont(int pointSize10, LPCSTR face, CDC* dc = nullptr);
  BOOL CreatePointFontIndirect(const LOGFONT* lf, CDC* dc = nullptr);
  int GetLogFont(LOGFONT* out) const { return GetObject(sizeof(LOGFONT), out); }
};

// Every bitmap is held as 32-bit colour; a monochrome bitmap (1 bit per pixel, or compatible with
// a memory DC that still holds its default bitmap) keeps only black and white and converts through
// the text and background colours in BitBlt, as the platform's do.
class CBitmap : public CGdiObject {
public:
  CBitmap() = default;
  static CBitmap* FromHandle(HBITMAP handle);
  operator HBITMAP() const { return (HBITMAP)GetSafeHandle(); }

  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  BOOL CreateDiscardableBitmap(CDC* dc, int width, int height) {
    return CreateCompatibleBitmap(dc, width, height);
  }
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  BOOL CreateBitmapIndirect(LPBITMAP bm);
  // A bitmap resource (RT_BITMAP) of the current resource module.
  BOOL LoadBitmap(UINT id);
  BOOL LoadBitmap(LPCSTR name);
  // A BMP, PNG or other picture file (GB path, "\" accepted).
  BOOL QelLoadFile(LPCSTR path);
  int GetBitmap(BITMAP* out) const { return GetObject(sizeof(BITMAP), out); }
  CSize GetBitmapDimension() const;
  CSize SetBitmapDimension(int width, int height);
  // Rows top-down at 4 bytes a pixel (B, G, R, 0) for colour bitmaps.
  DWORD GetBitmapBits(DWORD size, LPVOID bits) const;
  DWORD SetBitmapBits(DWORD size, const void* bits);
};

// Regions in device units.
class CRgn : public CGdiObject {
public:
  CRgn() = default;
  static CRgn* FromHandle(HRGN handle);
  operator HRGN() const { return (HRGN)GetSafeHandle(); }

  BOOL CreateRectRgn(int left, int top, int right, int bottom);
  BOOL CreateRectRgnIndirect(LPCRECT rc);
  BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
  BOOL CreateEllipticRgnIndirect(LPCRECT rc);
  BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h);
  BOOL CreatePolygonRgn(const POINT* pts, int count, int fillMode);
  int CombineRgn(const CRgn* a, const CRgn* b, int mode);
  int CopyRgn(const CRgn* src) { return CombineRgn(src, nullptr, RGN_COPY); }
  void SetRectRgn(int left, int top, int right, int bottom);
  void SetRectRgn(LPCRECT rc) { SetRectRgn(rc->left, rc->top, rc->right, rc->bottom); }
  int OffsetRgn(int dx, int dy);
  int OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }
  int GetRgnBox(LPRECT rc) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
  BOOL RectInRegion(LPCRECT rc) const;
  BOOL EqualRgn(const CRgn* other) const;
};

// The window layer's access to regions: the region of a handle (false for a stale or other
// handle), and a new region handle holding a region (the caller deletes it).
bool QelRegionOf(HRGN rgn, QRegion* out);
HRGN QelCreateRegion(const QRegion& region);
// Sets an existing region handle to a region; FALSE for a stale handle.
BOOL QelSetRegion(HRGN rgn, const QRegion& region);

// Picture files. Paths are GB ("\" accepted, found without case as the layer's files are).
// The format follows the extension (".bmp", ".png", ".jpg", ".gif" read only); a bitmap is saved
// as 24-bit BMP or as PNG. Failures return NULL / FALSE.
HBITMAP QelLoadBitmapFile(LPCSTR path);
BOOL QelSaveBitmapFile(HBITMAP bitmap, LPCSTR path);
// An image (a window's picture, rendered by the window layer) saved the same way.
BOOL QelSaveImageFile(const QImage& image, LPCSTR path);
