// Inside the drawing layer: the records behind the object handles, the handle registries, fonts
// resolved to Qt, text conversion, and the device-context state. Not for the system's code.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "platform/win/wingdi.h"

namespace qelgdi {

enum class Kind : uint8_t { None = 0, Pen = 1, Brush = 2, Font = 3, Bitmap = 4, Region = 5, Dc = 6 };

inline QColor ToQColor(COLORREF c) {
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline QRgb ToQRgb(COLORREF c) {
  return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF FromQRgb(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

// Every object gets a serial of its own when it is made, never given out again: a DC remembers
// what it applied to its painter by serial, since a freed object's address is soon reused.
uint64_t NextObjectSerial();

struct ObjData {
  explicit ObjData(Kind k) : kind(k), serial(NextObjectSerial()) {}
  virtual ~ObjData() = default;
  const Kind kind;
  const uint64_t serial;
  bool stock = false;
  HGDIOBJ handle = nullptr;
  int selected = 0;           // DCs that hold it now (guarded by the registry lock)
  bool orphan = false;        // its owner went while it was selected: delete when released
};

struct PenData : ObjData {
  PenData() : ObjData(Kind::Pen) {}
  LOGPEN lp{};
  int style = PS_SOLID;       // after the width rule (styled pens wider than 1 draw solid)
  int width = 1;
  bool null = false;
  bool thin = true;           // one device pixel
  bool styled = false;        // dashes or dots
  bool extended = false;      // made by ExtCreatePen
  DWORD extStyle = 0;
  QRgb rgb = 0xFF000000u;
  QPen qpen;                  // ready for the painter
  std::vector<int> dashes;    // one-pixel styled pens: on, off, ... in pixels
};

struct BitmapData;

struct BrushData : ObjData {
  BrushData() : ObjData(Kind::Brush) {}
  LOGBRUSH lb{};
  bool null = false;
  bool solid = false;
  bool hatched = false;
  QRgb rgb = 0xFF000000u;
  QBrush qbrush;
  std::shared_ptr<BitmapData> pattern;
};

struct FontData : ObjData {
  FontData() : ObjData(Kind::Font) {}
  LOGFONTA lf{};
  // Resolved on first use: the font database needs the GUI application.
  void Resolve() {
    if (!resolved.load(std::memory_order_acquire)) ResolveOnce();
  }
  void ResolveOnce();
  std::once_flag once;
  std::atomic<bool> resolved{false};
  QFont qfont;
  std::optional<QFontMetrics> fm;
  int em = 12;
  int ascent = 0, descent = 0, height = 0, externalLeading = 0;
  int aveCharWidth = 0, maxCharWidth = 0;
  QString family;             // the installed face in use
  uint32_t layoutId = 0;      // FontLayoutId of qfont: its key in the text cache
};

struct BitmapData : ObjData {
  BitmapData() : ObjData(Kind::Bitmap) {}
  QImage image;               // Format_RGB32, or ARGB32_Premultiplied for pictures with alpha
  bool mono = false;
  SIZE dimension{0, 0};
  class DcImpl* selectedIn = nullptr;
};

struct RegionData : ObjData {
  RegionData() : ObjData(Kind::Region) {}
  QRegion rgn;
};

// ---- Registry of object handles (pens, brushes, fonts, bitmaps, regions).
HGDIOBJ RegisterObject(std::shared_ptr<ObjData> data);
std::shared_ptr<ObjData> LookupObject(HGDIOBJ handle);
template <class T>
std::shared_ptr<T> Lookup(HGDIOBJ handle, Kind kind) {
  std::shared_ptr<ObjData> d = LookupObject(handle);
  if (!d || d->kind != kind) return nullptr;
  return std::static_pointer_cast<T>(d);
}
inline Kind KindOfHandle(const void* h) { return Kind(reinterpret_cast<uintptr_t>(h) & 0xF); }
// The object that owns the handle, or a temporary one the registry keeps; NULL when stale.
CGdiObject* WrapperOf(HGDIOBJ handle, Kind kind);
void SetOwner(HGDIOBJ handle, CGdiObject* owner);
// The owner is going: unlink it, delete the object unless a DC holds it (then delete on release).
void OwnerGone(HGDIOBJ handle, CGdiObject* owner);
// FALSE for stale handles and objects selected into a DC; TRUE (nothing done) for stock objects.
BOOL DeleteHandle(HGDIOBJ handle);
// Selection bookkeeping of a DC's current objects.
void AddSelected(ObjData* d);
void ReleaseSelected(ObjData* d);
// Stock objects by GetStockObject index; kStockDefaultBitmap is the 1x1 monochrome bitmap a new
// memory DC holds.
constexpr int kStockDefaultBitmap = 21;
std::shared_ptr<ObjData> Stock(int index);

// ---- Registry of DC handles.
HDC RegisterDc(std::shared_ptr<DcImpl> impl, CDC* owner);
std::shared_ptr<DcImpl> LookupDc(HDC dc);
CDC* DcWrapperOf(HDC dc);
void SetDcOwner(HDC dc, CDC* owner);
void DcOwnerGone(HDC dc, CDC* owner);
BOOL AttachDcOwner(HDC dc, CDC* owner, std::shared_ptr<DcImpl>* impl);
void DetachDcOwner(HDC dc, CDC* owner);
BOOL RemoveDc(HDC dc);

// ---- Objects made without a class-library object.
std::shared_ptr<PenData> MakePen(int style, int width, COLORREF color);
std::shared_ptr<PenData> MakeExtPen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD count,
                                    const DWORD* styles);
std::shared_ptr<BrushData> MakeBrush(const LOGBRUSH& lb);
std::shared_ptr<FontData> MakeFont(const LOGFONTA& lf);
std::shared_ptr<BitmapData> MakeBitmap(int width, int height, bool mono);
// Copies the GDI record of an object into out; returns bytes written (or needed when out is NULL).
int GetObjectRecord(const ObjData& d, int size, void* out);

// ---- Fonts: the installed family for a face name (950, 936 or ASCII bytes), the CJK fallback.
extern const char* const kCjkFallbackFamily;
QString ResolveFamily(const char* face);
double CellToEmRatio(const QString& family);

// ---- Text: code page 950 bytes to Qt, with an ASCII fast path. len < 0 = up to the zero.
QString Text950(const char* text, int len);
// The same into a string kept by the caller (its storage reused from call to call).
void Text950(const char* text, int len, QString* out);
int TextLength(const char* text, int len);

// ---- Picture files.
QString OsPath(const char* gbPath);
bool LoadPicture(const QString& path, QImage* out);
bool SavePicture(const QImage& image, const QString& path, const char* format);
// A DIB in memory (BITMAPINFOHEADER, colours, bits) as an image.
bool ImageFromDib(const void* data, size_t size, QImage* out);

// ---- The state of a device context.
struct DcState {
  std::shared_ptr<PenData> pen;
  std::shared_ptr<BrushData> brush;
  std::shared_ptr<FontData> font;
  std::shared_ptr<BitmapData> bitmap;     // memory DCs
  COLORREF text = RGB(0, 0, 0);
  COLORREF bk = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  UINT align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  int polyFill = ALTERNATE;
  int stretch = BLACKONWHITE;
  int charExtra = 0;
  int arcDir = AD_COUNTERCLOCKWISE;
  int mapMode = MM_TEXT;
  QPoint vpOrg{0, 0}, winOrg{0, 0};
  QSize vpExt{1, 1}, winExt{1, 1};
  QPoint cp{0, 0};
  QPoint brushOrg{0, 0};
  bool hasClip = false;
  QRegion clip;                           // device units
};

class DcImpl {
public:
  DcImpl();
  ~DcImpl();

  // Ties a class-library object to a DC handle and its state (or unties it).
  static void Bind(CDC* c, HDC h, std::shared_ptr<DcImpl> impl) {
    c->m_hDC = c->m_hAttribDC = h;
    c->m_impl = std::move(impl);
  }

  HDC handle = nullptr;
  bool memory = false;                    // made by CreateCompatibleDC
  bool deleted = false;
  DcState s;
  std::vector<DcState> saved;

  // ---- Painting target: an attached image, or the bitmap of a memory DC.
  BOOL AttachImage(QImage* image, const QRect& clip);
  void DetachImage();
  QImage* Target() const { return target_; }
  const QImage* SurfaceImage() const;     // what transfers read: the target or the held bitmap
  bool IsMono() const;
  void TargetFromBitmap();
  QPainter* Painter();                    // for the window layer: begun and set up, or NULL
  QRect TakeDirty();                      // the bounding rectangle of what was drawn
  QRegion TakeDirtyRegion();              // the few rectangles drawn (at most kDirtyRects)
  void EndPainter();                      // ends the painter; it begins again when needed

  // ---- Objects.
  HGDIOBJ Select(HGDIOBJ h);              // pens, brushes, fonts, bitmaps (regions: SelectClip)
  HGDIOBJ SelectData(const std::shared_ptr<ObjData>& d);
  int SaveDC();
  BOOL RestoreDC(int n);
  void ReleaseAll();

  // ---- What the painter must take again.
  void StateChanged() {
    penSet_ = brushSet_ = fontSet_ = compSet_ = false;
    xformDirty_ = clipDirty_ = true;
  }
  void XformChanged() { xformDirty_ = true; clipDirty_ = true; effValid_ = false; brushSet_ = false; }
  void ClipChanged() { clipDirty_ = true; }
  void ClipUpdated();
  void SetTempClip(const QRect* logical);

  // ---- Coordinates.
  bool Scaled() const { return s.mapMode == MM_ANISOTROPIC || s.mapMode == MM_ISOTROPIC; }
  QPoint ToDevice(QPoint p) const;
  QPoint ToLogical(QPoint p) const;
  QRect ToDevice(const QRect& r) const;   // r as [l, r) x [t, b)
  QRect ToLogical(const QRect& r) const;
  QTransform Transform() const;
  QRect SurfaceRect() const;
  const QRegion& EffectiveClip() const;   // device units: surface, attach clip, clip region
  bool Visible(QPoint device) const;
  bool HasAnyClip() const { return s.hasClip || hasAttachClip_; }

  // ---- Clipping.
  int ClipResult() const;
  int IntersectClip(const QRect& logical);
  int ExcludeClip(const QRect& logical);
  int SelectClip(const QRegion* rgn, int mode);
  int OffsetClip(int dx, int dy);
  int ClipBox(RECT* rc) const;

  // ---- Lines, shapes, fills.
  BOOL LineTo(int x, int y);
  BOOL Polyline(const POINT* pts, int n, bool fromCp);
  BOOL Polygon(const POINT* pts, const int* counts, int polys);
  BOOL RectShape(int kind, int l, int t, int r, int b, int w, int h);   // 0 rect, 1 round, 2 ellipse
  BOOL ArcShape(int kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2);  // 0 arc, 1 pie, 2 chord
  BOOL Bezier(const POINT* pts, int n);
  void FillRectColor(const QRect& logical, QRgb color);
  void FillRectBrush(const QRect& logical, const BrushData& b);
  void FrameRect(const QRect& logical, const BrushData& b);
  void InvertRect(const QRect& logical);
  void FillRegion(const QRegion& deviceRgn, const BrushData* b, bool invert);
  COLORREF SetPixel(int x, int y, COLORREF c);
  COLORREF GetPixel(int x, int y) const;
  BOOL Gradient(const TRIVERTEX* v, ULONG nv, const void* mesh, ULONG nm, ULONG mode);
  BOOL DrawEdge(RECT* rc, UINT edge, UINT flags);

  // ---- Text.
  FontData* Font() const;                 // resolved
  int TextWidth(const QString& t) const;
  BOOL TextOut(int x, int y, const QString& t);
  BOOL TextOut(int x, int y, const char* text, int len);
  BOOL ExtTextOut(int x, int y, UINT options, const RECT* rc, const char* text, int len,
                  const INT* dx);
  int DrawText(const char* text, int len, RECT* rc, UINT format);
  void TextMetrics(TEXTMETRICA* tm) const;

  // ---- Block transfers.
  BOOL Blt(int x, int y, int w, int h, DcImpl* src, int xs, int ys, int ws, int hs, DWORD rop,
           bool stretch);
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop);
  BOOL TransparentBlt(int x, int y, int w, int h, DcImpl* src, int xs, int ys, int ws, int hs,
                      UINT transparent);
  BOOL AlphaBlend(int x, int y, int w, int h, DcImpl* src, int xs, int ys, int ws, int hs,
                  BLENDFUNCTION bf);
  // A picture drawn over the destination (its alpha kept), for the imaging library.
  BOOL DrawPicture(const QImage& pic, const QRect& dst, const QRect& src, bool smooth);

private:
  enum class Use { Line, Shape, Fill, Text, Blit };
  QPainter* Begin(Use use);
  void SetComposition(QPainter::CompositionMode m);
  QPainter::CompositionMode Rop2Mode() const;
  void ApplyLinePen(QPainter* p);
  void ApplyTextPen(QPainter* p);
  void ApplyNoPen(QPainter* p);
  void ApplyBrush(QPainter* p);
  void ApplyFont(QPainter* p);
  void AddDirtyLogical(int l, int t, int r, int b);   // [l, r) x [t, b), logical
  void AddDirtyDevice(const QRect& r);
  void ThinLine(QPainter* p, QPoint a, QPoint b);
  void Segment(QPainter* p, QPoint a, QPoint b);
  void FillInterior(QPainter* p, const QRect& r);
  void Outline(QPainter* p, const QPoint* pts, int n);
  void DrawRun(QPainter* p, int left, int top, int width, const QString& t, bool opaque);
  QImage PatternImage(const QRect& device) const;
  void GenericRop(QPainter* p, const QRect& device, const QImage* source, DWORD rop);

  QPainter painter_;
  QString textBuf_;
  QImage* target_ = nullptr;
  bool external_ = false;
  bool released_ = false;
  bool hasAttachClip_ = false;
  QRect attachClip_;
  bool tempClipOn_ = false;
  QRect tempClip_;
  bool penSet_ = false, brushSet_ = false, fontSet_ = false, compSet_ = false;
  bool xformDirty_ = true, clipDirty_ = true;
  enum class PenUse { None, Line, Text, Null } penUse_ = PenUse::None;
  uint64_t appliedPen_ = 0;               // serials of the objects last applied (0: none)
  COLORREF appliedText_ = 0;
  uint64_t appliedBrush_ = 0;
  uint64_t appliedFont_ = 0;
  int appliedExtra_ = 0;
  uint32_t drawFontId_ = 0;               // FontLayoutId of the painter's font, once applied
  QPainter::CompositionMode comp_ = QPainter::CompositionMode_SourceOver;
  // What was drawn since the last take, device units, as a few rectangles: a cross-hair is two
  // thin strips, not the box around them. Past kDirtyRects a new one merges into the nearest.
  static constexpr int kDirtyRects = 8;
  struct Box { int l, t, r, b; };                  // [l, r) x [t, b)
  Box dirty_[kDirtyRects];
  int dirtyCount_ = 0;
  void AddDirtyBox(int l, int t, int r, int b);
  QRegion ClipToSurface(QRegion r) const;
  mutable bool effValid_ = false;
  mutable bool effRect_ = true;
  mutable QRegion eff_;
  mutable QRect effBox_;
};

// System colours for DrawEdge and system-colour brushes.
COLORREF SysColor3d(int which);
void SetSysColorHook(DWORD (*fn)(int));

}  // namespace qelgdi
