// Pens, brushes, fonts, bitmaps and regions: their records, their Qt forms, the class-library
// objects CPen, CBrush, CFont, CBitmap, CRgn and the handle calls that make and query them.
#include <cstring>

#include <QPainterPath>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/sys/resource.h"

namespace qelgdi {
namespace {

// Dash patterns of one-pixel styled pens, in pixels (on, off, ...).
const QVector<qreal> kDash = {18, 6};
// Lengths alternate between drawn and skipped pixels and come in pairs, as Qt's dash patterns
// require. SetDashes hands them to QPen and SetPixelDashes copies them as whole numbers, so a
// fraction here would be cut off in the second form.
const QVector<qreal> kDot = {3, 3};
const QVector<qreal> kDashDot = {9, 6, 3, 6};
const QVector<qreal> kDashDotDot = {9, 3, 3, 3, 3, 3};
const QVector<qreal> kAlternate = {1, 1};

// Styles without a fixed pattern end as a solid line. That includes PS_USERSTYLE, whose pattern
// MakeExtPen sets on the finished pen afterwards.
void SetDashes(QPen& pen, int style) {
  switch (style) {
    case PS_DASH: pen.setDashPattern(kDash); break;
    case PS_DOT: pen.setDashPattern(kDot); break;
    case PS_DASHDOT: pen.setDashPattern(kDashDot); break;
    case PS_DASHDOTDOT: pen.setDashPattern(kDashDotDot); break;
    case PS_ALTERNATE: pen.setDashPattern(kAlternate); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
}

void SetPixelDashes(PenData& p) {
  // Integer dashes are kept just for one-pixel styled pens. Wider pens leave the list empty and
  // have their pattern in the QPen alone.
  if (!p.thin || !p.styled) return;
  const QVector<qreal>* v = nullptr;
  switch (p.style) {
    case PS_DASH: v = &kDash; break;
    case PS_DOT: v = &kDot; break;
    case PS_DASHDOT: v = &kDashDot; break;
    case PS_DASHDOTDOT: v = &kDashDotDot; break;
    case PS_ALTERNATE: v = &kAlternate; break;
    default: return;
  }
  for (qreal d : *v) p.dashes.push_back(int(d));
}

void BuildQPen(PenData& p, Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
  QColor c = ToQColor(p.lp.lopnColor);
  p.rgb = c.rgb();
  // The null test comes after the colour is stored, so rgb is set even for a pen that draws
  // nothing.
  if (p.null) { p.qpen = QPen(Qt::NoPen); return; }
  QPen pen(c);
  if (p.thin) {
    // Cap and join arguments are ignored for thin pens. A cosmetic pen also measures its dashes in
    // device pixels, which is why the tables can be used unscaled.
    pen.setWidth(0);                   // cosmetic: one device pixel
    pen.setCapStyle(Qt::FlatCap);      // the end point is left out
    pen.setJoinStyle(Qt::MiterJoin);
  } else {
    pen.setWidth(p.width);
    pen.setCapStyle(cap);
    pen.setJoinStyle(join);
  }
  // Dashes go in last, on a pen whose width is already set, because Qt counts them in pen widths
  // for non-cosmetic pens.
  if (p.styled) SetDashes(pen, p.style);
  p.qpen = pen;
}

}  // namespace

std::shared_ptr<PenData> MakePen(int style, int width, COLORREF color) {
  int base = style & PS_STYLE_MASK;
  // Styles above PS_INSIDEFRAME, such as PS_USERSTYLE and PS_ALTERNATE, belong to MakeExtPen and
  // are refused here, as is a negative width.
  if (base > PS_INSIDEFRAME || width < 0) return nullptr;
  auto p = std::make_shared<PenData>();
  p->lp.lopnStyle = style;
  p->lp.lopnWidth.x = width;
  p->lp.lopnWidth.y = 0;
  p->lp.lopnColor = color & 0x00FFFFFFu;
  // The requested width stays in lp for queries, while drawing uses at least 1. A width of 0 thus
  // reports 0, draws as 1 and counts as thin.
  p->width = width < 1 ? 1 : width;
  p->thin = width <= 1;
  p->null = base == PS_NULL;
  // A styled pen wider than one pixel draws solid, as the platform's CreatePen does.
  p->style = (base >= PS_DASH && base <= PS_DASHDOTDOT && !p->thin) ? PS_SOLID : base;
  // This must read the adjusted p->style, not base: PS_DASH with width 3 has just become PS_SOLID,
  // so it is not styled and gets no dashes.
  p->styled = p->style >= PS_DASH && p->style <= PS_DASHDOTDOT;
  BuildQPen(*p, Qt::RoundCap, Qt::RoundJoin);
  SetPixelDashes(*p);
  return p;
}

std::shared_ptr<PenData> MakeExtPen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD count,
                                    const DWORD* styles) {
  if (!lb) return nullptr;
  int base = style & PS_STYLE_MASK;
  bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
  // A cosmetic pen must have width 1, and PS_USERSTYLE needs both a list and a non-zero count,
  // since the code further down reads styles[i] and takes the last entry.
  if (base > PS_ALTERNATE || (!geometric && width != 1) || (base == PS_USERSTYLE && (!styles || !count)))
    return nullptr;
  auto p = std::make_shared<PenData>();
  p->extended = true;
  p->extStyle = style;
  p->lp.lopnStyle = base;
  p->lp.lopnWidth.x = width;
  p->lp.lopnColor = lb->lbColor & 0x00FFFFFFu;
  p->width = width < 1 ? 1 : int(width);
  // Cosmetic pens are thin by definition. A geometric pen of width 0 or 1 is treated the same way,
  // so its cap and join have no effect.
  p->thin = !geometric || width <= 1;
  p->null = base == PS_NULL || lb->lbStyle == BS_NULL;
  p->style = base;
  p->styled = (base >= PS_DASH && base <= PS_DASHDOTDOT) || base == PS_ALTERNATE || base == PS_USERSTYLE;
  // Round is the fallback for both cap and join; the masks isolate their bits from the style and
  // type bits packed in the same DWORD.
  Qt::PenCapStyle cap = Qt::RoundCap;
  if ((style & PS_ENDCAP_MASK) == PS_ENDCAP_SQUARE) cap = Qt::SquareCap;
  if ((style & PS_ENDCAP_MASK) == PS_ENDCAP_FLAT) cap = Qt::FlatCap;
  Qt::PenJoinStyle join = Qt::RoundJoin;
  if ((style & PS_JOIN_MASK) == PS_JOIN_BEVEL) join = Qt::BevelJoin;
  if ((style & PS_JOIN_MASK) == PS_JOIN_MITER) join = Qt::MiterJoin;
  BuildQPen(*p, cap, join);
  // User patterns are applied after BuildQPen, which assigns a whole new QPen and would wipe them
  // out if it ran later.
  if (base == PS_USERSTYLE && !p->null) {
    QVector<qreal> pattern;
    // Qt wants positive dash lengths, so a zero becomes a tiny 0.0001 in the QPen. The integer
    // list further down uses 1 instead.
    for (DWORD i = 0; i < count; ++i) pattern.push_back(styles[i] ? qreal(styles[i]) : 0.0001);
    // An odd list is made even by repeating its last entry: {5, 2, 1} becomes {5, 2, 1, 1}. The
    // integer list is padded the same way, so both forms keep the same number of entries.
    if (pattern.size() % 2) pattern.push_back(pattern.back());
    // Geometric user styles are in logical units; the painter's dashes are in pen widths.
    if (!p->thin) for (qreal& v : pattern) v /= p->width;
    // With width 5, an entry of 10 was divided to 2 pen widths, which the painter draws as 10
    // units again.
    p->qpen.setDashPattern(pattern);
    if (p->thin)
      for (DWORD i = 0; i < count; ++i) p->dashes.push_back(styles[i] ? int(styles[i]) : 1);
    if (p->dashes.size() % 2) p->dashes.push_back(p->dashes.back());
  } else {
    SetPixelDashes(*p);
  }
  return p;
}

std::shared_ptr<BrushData> MakeBrush(const LOGBRUSH& lb) {
  auto b = std::make_shared<BrushData>();
  b->lb = lb;
  // Only the three colour bytes are kept; the top byte of a COLORREF carries no colour.
  b->lb.lbColor &= 0x00FFFFFFu;
  QColor c = ToQColor(b->lb.lbColor);
  b->rgb = c.rgb();
  switch (lb.lbStyle) {
    case BS_SOLID:
      b->solid = true;
      b->qbrush = QBrush(c);
      break;
    case BS_NULL:
      b->null = true;
      b->qbrush = QBrush(Qt::NoBrush);
      break;
    case BS_HATCHED: {
      static const Qt::BrushStyle kHatch[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                              Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
      // The hatch value indexes kHatch, so this check must come first. lbHatch is unsigned, and a
      // negative hatch passed by a caller arrives as a huge number and is refused too.
      if (lb.lbHatch > HS_DIAGCROSS) return nullptr;
      b->hatched = true;
      b->qbrush = QBrush(c, kHatch[lb.lbHatch]);
      break;
    }
    case BS_PATTERN:
    case BS_PATTERN8X8: {
      // For pattern brushes lbHatch holds a bitmap handle instead of a hatch index. A handle that
      // is not a live bitmap makes the whole brush fail.
      auto bmp = Lookup<BitmapData>(reinterpret_cast<HGDIOBJ>(lb.lbHatch), Kind::Bitmap);
      if (!bmp) return nullptr;
      b->pattern = bmp;
      // QBrush gets an implicitly shared copy of the image. Later painting on the bitmap through
      // Qt detaches the two, so qbrush keeps the pixels of this moment.
      b->qbrush = QBrush(bmp->image);
      break;
    }
    default:
      return nullptr;   // DIB pattern brushes are not offered
  }
  return b;
}

std::shared_ptr<FontData> MakeFont(const LOGFONTA& lf) {
  auto f = std::make_shared<FontData>();
  f->lf = lf;
  // The face name is cut to fit, since the caller's array may lack a terminator and later reads
  // treat it as a C string.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return f;
}

std::shared_ptr<BitmapData> MakeBitmap(int width, int height, bool mono) {
  if (width < 0 || height < 0) return nullptr;
  // A zero side gives a 1 x 1 monochrome bitmap, whatever the other side or the mono argument was.
  if (width == 0 || height == 0) { width = height = 1; mono = true; }
  // The limit is on area, so 65536 x 1024 passes as well. Widening to 64 bits first keeps the
  // product from overflowing int.
  if (qint64(width) * height > (qint64(1) << 26)) return nullptr;   // 8192 x 8192 at most
  auto b = std::make_shared<BitmapData>();
  b->image = QImage(width, height, QImage::Format_RGB32);
  if (b->image.isNull()) return nullptr;
  // QImage leaves new pixels uninitialised, so they are set to opaque black here.
  b->image.fill(0xFF000000u);
  b->mono = mono;
  return b;
}

}  // namespace qelgdi

using namespace qelgdi;

namespace {

template <class T>
BOOL Adopt(CGdiObject* self, std::shared_ptr<T> d) {
  // An object that already holds a handle refuses a new one, and the record in d is then dropped
  // with its last pointer. The test comes before RegisterObject, so a refusal leaves no stray
  // handle behind.
  if (self->m_hObject || !d) return FALSE;
  HGDIOBJ h = RegisterObject(d);
  // Registering, naming the owner and storing the handle belong together. The members that call
  // the global functions repeat the last two steps themselves, because those functions have
  // already registered the record.
  SetOwner(h, self);
  self->m_hObject = h;
  return TRUE;
}

// Rows of packed bits as the platform's bitmap calls take them: monochrome rows are word-aligned.
int MonoStride(int w) { return ((w + 15) / 16) * 2; }

void MonoFromBits(QImage& img, const uint8_t* bits) {
  int stride = MonoStride(img.width());
  for (int y = 0; y < img.height(); ++y) {
    // The leftmost pixel is the highest bit of a byte. A set bit becomes opaque white and a clear
    // one opaque black, so monochrome bitmaps are stored as 32-bit rows too.
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    const uint8_t* src = bits + size_t(y) * stride;
    for (int x = 0; x < img.width(); ++x)
      row[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFFFFu : 0xFF000000u;
  }
}

}  // namespace

// ---- CPen.
CPen* CPen::FromHandle(HPEN handle) { return static_cast<CPen*>(WrapperOf(handle, Kind::Pen)); }
BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Adopt(this, MakePen(style, width, color)); }
BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles) {
  return Adopt(this, MakeExtPen(style, width, brush, styleCount, styles));
}
// Just the x part of the LOGPEN width is used; y has no meaning for a pen.
BOOL CPen::CreatePenIndirect(LPLOGPEN pen) {
  return pen ? Adopt(this, MakePen(pen->lopnStyle, pen->lopnWidth.x, pen->lopnColor)) : FALSE;
}

// ---- CBrush.
CBrush::CBrush(CBitmap* pattern) { CreatePatternBrush(pattern); }
CBrush* CBrush::FromHandle(HBRUSH handle) { return static_cast<CBrush*>(WrapperOf(handle, Kind::Brush)); }
BOOL CBrush::CreateSolidBrush(COLORREF color) { return Adopt(this, MakeBrush(LOGBRUSH{BS_SOLID, color, 0})); }
BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) {
  return Adopt(this, MakeBrush(LOGBRUSH{BS_HATCHED, color, ULONG_PTR(hatch)}));
}
BOOL CBrush::CreatePatternBrush(CBitmap* pattern) {
  if (!pattern || !pattern->m_hObject) return FALSE;
  return Adopt(this, MakeBrush(LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(pattern->m_hObject)}));
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) { return brush ? Adopt(this, MakeBrush(*brush)) : FALSE; }
BOOL CBrush::CreateSysColorBrush(int index) {
  // An index without a colour yields CLR_INVALID, which must be caught here: MakeBrush would mask
  // it to 0x00FFFFFF and give a white brush.
  COLORREF c = SysColor3d(index);
  return c == CLR_INVALID ? FALSE : CreateSolidBrush(c);
}

// ---- CFont.
CFont* CFont::FromHandle(HFONT handle) { return static_cast<CFont*>(WrapperOf(handle, Kind::Font)); }
BOOL CFont::CreateFontIndirect(const LOGFONT* lf) { return lf ? Adopt(this, MakeFont(*lf)) : FALSE; }
BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                       BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face) {
  HFONT h = ::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                          charSet, outPrecision, clipPrecision, quality, pitchAndFamily, face);
  if (!h) return FALSE;
  // The font is made before m_hObject is tested, so the surplus handle has to be deleted here, or
  // it would stay registered with no owner.
  if (m_hObject) { ::DeleteObject(h); return FALSE; }
  SetOwner(h, this);
  m_hObject = h;
  return TRUE;
}
BOOL CFont::CreatePointFont(int pointSize10, LPCSTR face, CDC* dc) {
  LOGFONT lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  // The height is in tenths of a point at this stage; CreatePointFontIndirect converts it to
  // pixels.
  lf.lfHeight = pointSize10;
  // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name
  // stays terminated even when it is cut.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreatePointFontIndirect(&lf, dc);
}
BOOL CFont::CreatePointFontIndirect(const LOGFONT* lf, CDC* dc) {
  if (!lf) return FALSE;
  LOGFONT l = *lf;
  int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
  // There are 720 tenths of a point to an inch. A 12-point font is 120, and at 96 dpi that gives
  // 96 * 120 / 720 = 16 pixels.
  int h = MulDiv(dpi, l.lfHeight, 720);
  // The sign is forced negative, which in a LOGFONT asks for character height rather than cell
  // height. The caller's structure is not changed, as l is a copy.
  l.lfHeight = -(h < 0 ? -h : h);
  return CreateFontIndirect(&l);
}

// ---- CBitmap.
CBitmap* CBitmap::FromHandle(HBITMAP handle) { return static_cast<CBitmap*>(WrapperOf(handle, Kind::Bitmap)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  if (m_hObject || !dc) return FALSE;
  // The leading :: is needed, since inside the class the plain name finds the member of the same
  // name.
  HBITMAP h = ::CreateCompatibleBitmap(dc->m_hDC, width, height);
  if (!h) return FALSE;
  SetOwner(h, this);
  m_hObject = h;
  return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (m_hObject) return FALSE;
  HBITMAP h = ::CreateBitmap(width, height, planes, bitsPerPixel, bits);
  if (!h) return FALSE;
  SetOwner(h, this);
  m_hObject = h;
  return TRUE;
}

BOOL CBitmap::CreateBitmapIndirect(LPBITMAP bm) {
  return bm ? CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits) : FALSE;
}

BOOL CBitmap::LoadBitmap(LPCSTR name) {
  if (m_hObject) return FALSE;
  HRSRC res = FindResourceA(AfxGetResourceHandle(), name, RT_BITMAP);
  if (!res) return FALSE;
  HGLOBAL g = LoadResource(AfxGetResourceHandle(), res);
  const void* data = g ? LockResource(g) : nullptr;
  DWORD size = SizeofResource(AfxGetResourceHandle(), res);
  auto b = std::make_shared<BitmapData>();
  // The picture is decoded into a fresh record, so a missing or unreadable resource leaves this
  // object as it was.
  if (!data || !ImageFromDib(data, size, &b->image)) return FALSE;
  return Adopt(this, b);
}

BOOL CBitmap::LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCE(id)); }

BOOL CBitmap::QelLoadFile(LPCSTR path) {
  if (m_hObject) return FALSE;
  // An object in use was turned away above, before the file is opened, so no handle needs undoing
  // here.
  HBITMAP h = QelLoadBitmapFile(path);
  if (!h) return FALSE;
  SetOwner(h, this);
  m_hObject = h;
  return TRUE;
}

CSize CBitmap::GetBitmapDimension() const {
  auto b = Lookup<BitmapData>(m_hObject, Kind::Bitmap);
  return b ? CSize(b->dimension) : CSize();
}

// The dimension is a note kept with the bitmap for the caller. Setting it does not resize the
// image, and the previous value is returned.
CSize CBitmap::SetBitmapDimension(int width, int height) {
  auto b = Lookup<BitmapData>(m_hObject, Kind::Bitmap);
  if (!b) return CSize();
  CSize old(b->dimension);
  b->dimension = SIZE{width, height};
  return old;
}

DWORD CBitmap::GetBitmapBits(DWORD size, LPVOID bits) const { return ::GetBitmapBits((HBITMAP)m_hObject, size, bits); }
DWORD CBitmap::SetBitmapBits(DWORD size, const void* bits) { return ::SetBitmapBits((HBITMAP)m_hObject, size, bits); }

// ---- CRgn.
CRgn* CRgn::FromHandle(HRGN handle) { return static_cast<CRgn*>(WrapperOf(handle, Kind::Region)); }

static std::shared_ptr<RegionData> NewRegion(const QRegion& r) {
  auto d = std::make_shared<RegionData>();
  d->rgn = r;
  return d;
}

static QRect RectOf(int l, int t, int r, int b) {
  // Corners may come in any order: (20, 5, 10, 15) becomes a rectangle at (10, 5), 10 wide and 10
  // high. The right and bottom edges lie outside it.
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  return QRect(l, t, r - l, b - t);
}

static int RegionType(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  // One rectangle counts as simple. An ellipse usually breaks into many row strips and so reports
  // COMPLEXREGION.
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL CRgn::CreateRectRgn(int l, int t, int r, int b) { return Adopt(this, NewRegion(QRegion(RectOf(l, t, r, b)))); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT rc) { return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : FALSE; }
BOOL CRgn::CreateEllipticRgn(int l, int t, int r, int b) {
  return Adopt(this, NewRegion(QRegion(RectOf(l, t, r, b), QRegion::Ellipse)));
}
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT rc) {
  return rc ? CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom) : FALSE;
}
BOOL CRgn::CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
  HRGN rgn = ::CreateRoundRectRgn(l, t, r, b, w, h);
  // The region exists before m_hObject is tested, so it is deleted when this object is already
  // taken. CreatePolygonRgn below follows the same pattern.
  if (!rgn || m_hObject) { if (rgn) ::DeleteObject(rgn); return FALSE; }
  SetOwner(rgn, this);
  m_hObject = rgn;
  return TRUE;
}
BOOL CRgn::CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
  HRGN rgn = ::CreatePolygonRgn(pts, count, fillMode);
  if (!rgn || m_hObject) { if (rgn) ::DeleteObject(rgn); return FALSE; }
  SetOwner(rgn, this);
  m_hObject = rgn;
  return TRUE;
}
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  // A missing operand is passed on as a null handle. That lets RGN_COPY work without b, because
  // the global call looks b up only for the other modes.
  return ::CombineRgn((HRGN)m_hObject, a ? (HRGN)a->m_hObject : nullptr, b ? (HRGN)b->m_hObject : nullptr, mode);
}
void CRgn::SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn((HRGN)m_hObject, l, t, r, b); }
int CRgn::OffsetRgn(int dx, int dy) { return ::OffsetRgn((HRGN)m_hObject, dx, dy); }
int CRgn::GetRgnBox(LPRECT rc) const { return ::GetRgnBox((HRGN)m_hObject, rc); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion((HRGN)m_hObject, x, y); }
BOOL CRgn::RectInRegion(LPCRECT rc) const { return ::RectInRegion((HRGN)m_hObject, rc); }
BOOL CRgn::EqualRgn(const CRgn* other) const {
  return other ? ::EqualRgn((HRGN)m_hObject, (HRGN)other->m_hObject) : FALSE;
}

// ---- Handle calls that make objects.
HPEN CreatePen(int style, int width, COLORREF color) { return (HPEN)RegisterObject(MakePen(style, width, color)); }
HPEN CreatePenIndirect(const LOGPEN* lp) {
  return lp ? CreatePen(lp->lopnStyle, lp->lopnWidth.x, lp->lopnColor) : nullptr;
}
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD count, const DWORD* styles) {
  return (HPEN)RegisterObject(MakeExtPen(style, width, lb, count, styles));
}
HBRUSH CreateSolidBrush(COLORREF color) { return (HBRUSH)RegisterObject(MakeBrush(LOGBRUSH{BS_SOLID, color, 0})); }
HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  return (HBRUSH)RegisterObject(MakeBrush(LOGBRUSH{BS_HATCHED, color, ULONG_PTR(hatch)}));
}
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  return (HBRUSH)RegisterObject(MakeBrush(LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)}));
}
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) { return lb ? (HBRUSH)RegisterObject(MakeBrush(*lb)) : nullptr; }
HFONT CreateFontIndirectA(const LOGFONTA* lf) { return lf ? (HFONT)RegisterObject(MakeFont(*lf)) : nullptr; }
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = BYTE(italic);
  lf.lfUnderline = BYTE(underline);
  lf.lfStrikeOut = BYTE(strikeOut);
  lf.lfCharSet = BYTE(charSet);
  lf.lfOutPrecision = BYTE(outPrecision);
  lf.lfClipPrecision = BYTE(clipPrecision);
  lf.lfQuality = BYTE(quality);
  lf.lfPitchAndFamily = BYTE(pitchAndFamily);
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  std::shared_ptr<DcImpl> d = LookupDc(dc);
  // The DC decides the kind of bitmap, so the call fails without a valid one.
  if (!d) return nullptr;
  // A memory DC that still holds its default bitmap is monochrome, so is what is made from it.
  bool mono = d->memory && d->s.bitmap && d->s.bitmap->mono;
  return (HBITMAP)RegisterObject(MakeBitmap(width, height, mono));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
  if (planes != 1 || width < 0 || height < 0) return nullptr;
  if (bpp != 1 && bpp != 24 && bpp != 32) return nullptr;   // palette formats are not offered
  auto b = MakeBitmap(width, height, bpp == 1);
  if (!b) return nullptr;
  // MakeBitmap turns a zero side into a 1 x 1 image, so the caller's bits are read only when both
  // sides are positive.
  if (bits && width > 0 && height > 0) {
    if (bpp == 1) {
      MonoFromBits(b->image, static_cast<const uint8_t*>(bits));
    } else {
      // Rows are padded to 16 bits here, not 32 as in a DIB: at 24 bits, 3 pixels take 9 bytes and
      // the stride is 10.
      int stride = bpp == 32 ? width * 4 : ((width * 3 + 1) / 2) * 2;
      int step = bpp / 8;
      for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(b->image.scanLine(y));
        const uint8_t* src = static_cast<const uint8_t*>(bits) + size_t(y) * stride;
        // Bytes arrive as blue, green, red. qRgb sets full alpha, so the fourth byte of a 32-bit
        // source is ignored.
        for (int x = 0; x < width; ++x, src += step) row[x] = qRgb(src[2], src[1], src[0]);
      }
    }
  }
  return (HBITMAP)RegisterObject(b);
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  return bm ? CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits) : nullptr;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
  auto b = Lookup<BitmapData>(bitmap, Kind::Bitmap);
  if (!b || size < 0) return 0;
  const QImage& img = b->image;
  int stride = b->mono ? MonoStride(img.width()) : img.width() * 4;
  LONG total = LONG(stride) * img.height();
  // A null buffer asks for the size needed, and size itself is not looked at.
  if (!bits) return total;
  LONG n = size < total ? size : total;
  auto* out = static_cast<uint8_t*>(bits);
  // The part to be filled is zeroed first, because monochrome bits are only ever switched on, and
  // row padding must not hold old data.
  std::memset(out, 0, n);
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      if (b->mono) {
        LONG at = LONG(y) * stride + (x >> 3);
        if (at >= n) return n;
        if ((row[x] & 0xFFFFFF) == 0xFFFFFF) out[at] |= uint8_t(0x80 >> (x & 7));
      } else {
        LONG at = LONG(y) * stride + x * 4;
        // A pixel that does not fit whole is left zero. With size 10 two pixels are written, bytes
        // 8 and 9 stay 0, and 10 is returned.
        if (at + 4 > n) return n;
        out[at] = uint8_t(qBlue(row[x])); out[at + 1] = uint8_t(qGreen(row[x]));
        out[at + 2] = uint8_t(qRed(row[x])); out[at + 3] = 0;
      }
    }
  }
  return n;
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
  auto b = Lookup<BitmapData>(bitmap, Kind::Bitmap);
  if (!b || !bits) return 0;
  QImage& img = b->image;
  int stride = b->mono ? MonoStride(img.width()) : img.width() * 4;
  const auto* in = static_cast<const uint8_t*>(bits);
  LONG done = 0;
  for (int y = 0; y < img.height(); ++y) {
    // Whole rows are taken, never part of one. With a 40-byte stride and size 100, two rows are
    // copied and 80 is returned.
    if (DWORD(y + 1) * stride > size) break;
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    const uint8_t* src = in + size_t(y) * stride;
    for (int x = 0; x < img.width(); ++x) {
      if (b->mono) row[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFFFFu : 0xFF000000u;
      else row[x] = qRgb(src[x * 4 + 2], src[x * 4 + 1], src[x * 4]);
    }
    done += stride;
  }
  return done;
}

bool QelRegionOf(HRGN rgn, QRegion* out) {
  auto d = Lookup<RegionData>(rgn, Kind::Region);
  // The caller receives a copy of the region, so later changes to the handle do not reach it.
  if (!d || !out) return false;
  *out = d->rgn;
  return true;
}

HRGN QelCreateRegion(const QRegion& region) { return (HRGN)RegisterObject(NewRegion(region)); }

BOOL QelSetRegion(HRGN rgn, const QRegion& region) {
  auto d = Lookup<RegionData>(rgn, Kind::Region);
  if (!d) return FALSE;
  // The record is changed in place, so the handle stays the same and later lookups of it see the
  // new shape.
  d->rgn = region;
  return TRUE;
}

HRGN CreateRectRgn(int l, int t, int r, int b) { return (HRGN)RegisterObject(NewRegion(QRegion(RectOf(l, t, r, b)))); }
HRGN CreateRectRgnIndirect(const RECT* rc) { return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr; }
HRGN CreateEllipticRgn(int l, int t, int r, int b) {
  return (HRGN)RegisterObject(NewRegion(QRegion(RectOf(l, t, r, b), QRegion::Ellipse)));
}
HRGN CreateEllipticRgnIndirect(const RECT* rc) {
  return rc ? CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}
HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
  QRect rc = RectOf(l, t, r, b);
  QPainterPath path;
  // w and h are the full width and height of the corner ellipse, while Qt takes radii, hence the
  // halves.
  path.addRoundedRect(QRectF(rc), w / 2.0, h / 2.0);
  // Turning the curve into whole-number points can round outward, so the result is clipped to the
  // rectangle.
  return (HRGN)RegisterObject(NewRegion(QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill) & QRegion(rc)));
}
HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
  // At least two points are needed to get past this test. Qt closes the outline itself, so the
  // first point need not be repeated.
  if (!pts || count < 2) return nullptr;
  QPolygon poly(count);
  for (int i = 0; i < count; ++i) poly.setPoint(i, pts[i].x, pts[i].y);
  return (HRGN)RegisterObject(NewRegion(QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill)));
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  auto d = Lookup<RegionData>(dst, Kind::Region);
  auto ra = Lookup<RegionData>(a, Kind::Region);
  if (!d || !ra) return ERROR;
  // Copying needs one source, so it is done before b is looked up; a null b is no error in this
  // mode.
  if (mode == RGN_COPY) { d->rgn = ra->rgn; return RegionType(d->rgn); }
  auto rb = Lookup<RegionData>(b, Kind::Region);
  if (!rb) return ERROR;
  switch (mode) {
    // Both sources are read in full before d->rgn is assigned, so dst may be the same handle as a
    // or b. An unknown mode returns ERROR and leaves dst unchanged.
    case RGN_AND: d->rgn = ra->rgn & rb->rgn; break;
    case RGN_OR: d->rgn = ra->rgn | rb->rgn; break;
    case RGN_XOR: d->rgn = ra->rgn ^ rb->rgn; break;
    case RGN_DIFF: d->rgn = ra->rgn - rb->rgn; break;
    default: return ERROR;
  }
  return RegionType(d->rgn);
}

BOOL SetRectRgn(HRGN rgn, int l, int t, int r, int b) {
  auto d = Lookup<RegionData>(rgn, Kind::Region);
  if (!d) return FALSE;
  d->rgn = QRegion(RectOf(l, t, r, b));
  return TRUE;
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  auto d = Lookup<RegionData>(rgn, Kind::Region);
  if (!d) return ERROR;
  // The shift changes the region itself and adds to earlier ones. Shape and rectangle count stay
  // the same, so the returned type does too.
  d->rgn.translate(dx, dy);
  return RegionType(d->rgn);
}

int GetRgnBox(HRGN rgn, LPRECT rc) {
  auto d = Lookup<RegionData>(rgn, Kind::Region);
  if (!d || !rc) return ERROR;
  QRect r = d->rgn.boundingRect();
  // QRect::right() is the last pixel inside, one less than a RECT needs, so the edges are built
  // from left + width. A region from 10 to 20 has right() 19 and reports 20.
  if (r.isEmpty()) *rc = RECT{0, 0, 0, 0};
  else *rc = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return RegionType(d->rgn);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  auto d = Lookup<RegionData>(rgn, Kind::Region);
  // Right and bottom edges are outside: a region made from (0, 0, 10, 10) contains (9, 9) but not
  // (10, 10).
  return d && d->rgn.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN rgn, const RECT* rc) {
  auto d = Lookup<RegionData>(rgn, Kind::Region);
  // Partial overlap is enough, and RectOf lets the corners come in any order.
  return d && rc && d->rgn.intersects(RectOf(rc->left, rc->top, rc->right, rc->bottom));
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto ra = Lookup<RegionData>(a, Kind::Region);
  auto rb = Lookup<RegionData>(b, Kind::Region);
  // Two invalid handles do not compare equal. Otherwise the covered area counts, not the handle,
  // so separately made regions can match.
  return ra && rb && ra->rgn == rb->rgn;
}

int MulDiv(int a, int b, int c) {
  // Failure is reported as -1, both here and on overflow, but -1 is also a possible true result,
  // as in MulDiv(-1, 1, 1).
  if (c == 0) return -1;
  // Rounded half away from zero, as the platform's.
  long long p = (long long)a * b;
  // Signs are removed first so that adding half the divisor rounds away from zero: 7 / 2 gives (7
  // + 1) / 2 = 4, and -7 / 2 gives -4. Widening c before negating it keeps the lowest int from
  // overflowing.
  long long ac = c < 0 ? -(long long)c : c;
  long long ap = p < 0 ? -p : p;
  long long q = (ap + ac / 2) / ac;
  if ((p < 0) != (c < 0)) q = -q;
  // The product of two ints fits in 64 bits, so the range needs checking just once, on the signed
  // quotient.
  if (q > 0x7FFFFFFFLL || q < -0x7FFFFFFFLL - 1) return -1;
  return int(q);
}
