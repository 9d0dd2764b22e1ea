// CDC: the class library's device context over the layer's DC state, and the handle-based DC
// calls of the platform (SelectObject, TextOutA, BitBlt, ... on an HDC).
#include <QGuiApplication>
#include <QScreen>

#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_internal.h"

using namespace qelgdi;

namespace qelgdi {
// The handle's side of Attach and Detach. The first ties a CDC to a DC handle and hands the shared
// state back through impl, the second unties it; on FALSE from the first, CDC::Attach leaves its
// own members untouched.
BOOL AttachDcOwner(HDC dc, CDC* owner, std::shared_ptr<DcImpl>* impl);
void DetachDcOwner(HDC dc, CDC* owner);
}

namespace {

// Within the platform's 27-bit coordinate range, so extents cannot overflow.
int Clamp27(int v) { return v < -((1 << 27) - 1) ? -((1 << 27) - 1) : (v > (1 << 27) - 1 ? (1 << 27) - 1 : v); }

// Turns two corners in either order into a QRect. The edges are clamped before the subtraction, so
// the largest width is 2 * (2^27 - 1), which still fits an int. The right and bottom edges are
// exclusive: (10, 5, 2, 9) becomes left 2, top 5, width 8, height 4.
QRect LRect(int l, int t, int r, int b) {
  l = Clamp27(l); t = Clamp27(t); r = Clamp27(r); b = Clamp27(b);
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  return QRect(l, t, r - l, b - t);
}
QRect LRect(const RECT* rc) { return LRect(rc->left, rc->top, rc->right, rc->bottom); }

// A DC handle's state, or NULL for a stale one.
std::shared_ptr<DcImpl> Dc(HDC dc) {
  // A state can still be found after its DC was marked deleted, so the flag is tested as well. The
  // shared pointer keeps the state alive while the caller works with it.
  std::shared_ptr<DcImpl> d = LookupDc(dc);
  return d && !d->deleted ? d : nullptr;
}

}  // namespace

// ---- Life.
CDC::CDC() = default;

CDC::~CDC() {
  // The handle is needed to report that its owner is going, so this comes before the members are
  // cleared.
  if (m_hDC) DcOwnerGone(m_hDC, this);
  m_hDC = m_hAttribDC = nullptr;
  m_impl.reset();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnonnull-compare"
HDC CDC::GetSafeHdc() const {
  const volatile void* self = this;
  return self ? m_hDC : nullptr;
}
#pragma GCC diagnostic pop

// Gives null for a stale handle. Most of the handle calls further down go through here to reach
// the CDC methods, so this test is what makes them fail cleanly on a dead DC.
CDC* CDC::FromHandle(HDC dc) {
  std::shared_ptr<DcImpl> d = Dc(dc);
  return d ? DcWrapperOf(dc) : nullptr;
}

// Refuses a null handle and a CDC that already has one, which must be detached or deleted first.
// The handle and the state are set only after the tie has succeeded, so m_hDC and m_impl are
// either both set or both null.
BOOL CDC::Attach(HDC dc) {
  if (m_hDC || !dc) return FALSE;
  std::shared_ptr<DcImpl> impl;
  if (!AttachDcOwner(dc, this, &impl)) return FALSE;
  m_impl = impl;
  m_hDC = m_hAttribDC = dc;
  return TRUE;
}

// Gives the handle up without removing the DC, unlike DeleteDC: the caller gets it back and has to
// see to its end. On an empty CDC the result is null.
HDC CDC::Detach() {
  HDC h = m_hDC;
  if (h) DetachDcOwner(h, this);
  m_hDC = m_hAttribDC = nullptr;
  m_impl.reset();
  return h;
}

// Makes a memory DC. The dc argument is only checked for having a state; no attribute is taken
// from it, and null is accepted.
BOOL CDC::CreateCompatibleDC(CDC* dc) {
  if (m_hDC) return FALSE;
  if (dc && !dc->m_impl) return FALSE;
  auto impl = std::make_shared<DcImpl>();
  impl->memory = true;
  // The stock bitmap is selected from the start, so that the first bitmap the caller selects has a
  // previous one to return, which the caller can select back later.
  impl->SelectData(Stock(kStockDefaultBitmap));
  m_hDC = m_hAttribDC = RegisterDc(impl, this);
  m_impl = impl;
  return TRUE;
}

// The handle is copied and the members cleared before the DC is removed, so this object no longer
// holds the state by then. Afterwards the methods take their no-state path, and the CDC can be
// attached or created anew.
BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  HDC h = m_hDC;
  m_hDC = m_hAttribDC = nullptr;
  m_impl.reset();
  return RemoveDc(h);
}

// Zero means failure here, as for the platform's call; a usable saved level is passed on to
// RestoreDC.
int CDC::SaveDC() { return m_impl ? m_impl->SaveDC() : 0; }
BOOL CDC::RestoreDC(int saved) { return m_impl ? m_impl->RestoreDC(saved) : FALSE; }

// Sizes come from the primary screen for an ordinary DC and from the selected surface for a memory
// DC. Without a GUI application or a screen the surface size stands in, and a CDC with no state
// reports 1 by 1.
int CDC::GetDeviceCaps(int index) const {
  DcImpl* d = m_impl.get();
  QRect surface = d ? d->SurfaceRect() : QRect(0, 0, 1, 1);
  QSize screen = surface.size();
  if (d && !d->memory) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      if (QScreen* sc = app->primaryScreen()) screen = sc->geometry().size();
    }
  }
  switch (index) {
    // The resolution is fixed at 96 dots per inch whatever the screen reports, and the millimetre
    // sizes below are derived from the same figure.
    case LOGPIXELSX: case LOGPIXELSY: return 96;
    case HORZRES: case DESKTOPHORZRES: return screen.width();
    case VERTRES: case DESKTOPVERTRES: return screen.height();
    // Pixels to millimetres at 96 dots per inch: 25.4 / 96 is written as 254 / 960 to stay in
    // integers. A width of 1920 gives 1920 * 254 / 960 = 508.
    case HORZSIZE: return screen.width() * 254 / 960;
    case VERTSIZE: return screen.height() * 254 / 960;
    case BITSPIXEL: return (d && d->IsMono()) ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case NUMBRUSHES: case NUMPENS: return -1;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case ASPECTX: case ASPECTY: return 36;
    // The diagonal of the two aspect values above: the square root of 36 * 36 + 36 * 36 is about
    // 50.9, rounded to 51. It has to change together with them.
    case ASPECTXY: return 51;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_GRAD_RECT;
    case COLORRES: return 24;
    case VREFRESH: return 60;
    case DRIVERVERSION: return 0x4000;
    default: return 0;
  }
}

// ---- The window layer's hook.
BOOL CDC::QelAttachImage(QImage* target, const QRect& clip) {
  if (!m_impl) {
    auto impl = std::make_shared<DcImpl>();
    m_hDC = m_hAttribDC = RegisterDc(impl, this);
    m_impl = impl;
  }
  return m_impl->AttachImage(target, clip);
}

// Takes no part of this CDC's state: the function is handed to the drawing layer as a whole,
// whichever CDC the call is made on.
void CDC::QelSetSysColorHook(DWORD (*getSysColor)(int)) { SetSysColorHook(getSysColor); }
void CDC::QelDetachImage() { if (m_impl) m_impl->DetachImage(); }
QImage* CDC::QelTargetImage() const { return m_impl ? m_impl->Target() : nullptr; }
const QImage* CDC::QelSourceImage() const { return m_impl ? m_impl->SurfaceImage() : nullptr; }
QPainter* CDC::QelPainter() { return m_impl ? m_impl->Painter() : nullptr; }
QRect CDC::QelTakeDirty() { return m_impl ? m_impl->TakeDirty() : QRect(); }
QRegion CDC::QelTakeDirtyRegion() { return m_impl ? m_impl->TakeDirtyRegion() : QRegion(); }
// The RECTs have exclusive right and bottom edges, so plain differences give the sizes. They are
// neither clamped nor put in order here, unlike the rectangles that go through LRect.
BOOL CDC::QelDrawImage(const QImage& image, const RECT& dst, const RECT& src) {
  if (!m_impl || image.isNull()) return FALSE;
  return m_impl->DrawPicture(image, QRect(dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top),
                             QRect(src.left, src.top, src.right - src.left, src.bottom - src.top), false);
}

// ---- Objects.
template <class T>
static T* SelectTyped(DcImpl* d, CGdiObject* obj, Kind kind) {
  // Shared by the typed SelectObject overloads. The object must be live and of the expected kind,
  // otherwise nothing is selected. Since selecting replaces an object of the same kind, the
  // previous handle's wrapper can be cast to T and returned for the caller to select back.
  if (!d || !obj || !obj->m_hObject) return nullptr;
  std::shared_ptr<ObjData> data = LookupObject(obj->m_hObject);
  if (!data || data->kind != kind) return nullptr;
  HGDIOBJ prev = d->SelectData(data);
  return prev ? static_cast<T*>(WrapperOf(prev, kind)) : nullptr;
}

CPen* CDC::SelectObject(CPen* pen) { return SelectTyped<CPen>(m_impl.get(), pen, Kind::Pen); }
CBrush* CDC::SelectObject(CBrush* brush) { return SelectTyped<CBrush>(m_impl.get(), brush, Kind::Brush); }
CFont* CDC::SelectObject(CFont* font) { return SelectTyped<CFont>(m_impl.get(), font, Kind::Font); }
CBitmap* CDC::SelectObject(CBitmap* bitmap) { return SelectTyped<CBitmap>(m_impl.get(), bitmap, Kind::Bitmap); }
// A region is not swapped like the other objects: the result is the clip's complexity code or
// ERROR, not a previous object, so there is nothing to select back.
int CDC::SelectObject(CRgn* rgn) { return SelectClipRgn(rgn); }

CGdiObject* CDC::SelectObject(CGdiObject* obj) {
  if (!m_impl || !obj) return nullptr;
  // A region has no previous object to return, and its complexity code cannot be passed off as a
  // CGdiObject pointer, so this overload refuses it. The typed and the handle overloads accept
  // regions.
  if (KindOfHandle(obj->m_hObject) == Kind::Region) return nullptr;
  HGDIOBJ prev = m_impl->Select(obj->m_hObject);
  return prev ? WrapperOf(prev, Kind::None) : nullptr;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ obj) {
  if (!m_impl) return nullptr;
  if (KindOfHandle(obj) == Kind::Region) {
    auto r = Lookup<RegionData>(obj, Kind::Region);
    // For a region the platform's call returns the complexity code in place of a handle. The
    // number is only dressed as an HGDIOBJ; a caller must compare it and not use it as an object.
    return r ? reinterpret_cast<HGDIOBJ>(intptr_t(m_impl->SelectClip(&r->rgn, RGN_COPY))) : nullptr;
  }
  return m_impl->Select(obj);
}

CGdiObject* CDC::SelectStockObject(int index) {
  std::shared_ptr<ObjData> d = Stock(index);
  // DEFAULT_GUI_FONT is the highest index let through, even if Stock would answer a higher one.
  // Internal stock items are selected through SelectData instead, as CreateCompatibleDC does.
  if (!m_impl || !d || index > DEFAULT_GUI_FONT) return nullptr;
  HGDIOBJ prev = m_impl->SelectData(d);
  return prev ? WrapperOf(prev, Kind::None) : nullptr;
}

// Pen, brush and font are read with no null test, so a state has to hold one of each at any time.
// Only the bitmap may be missing, which GetCurrentBitmap tests.
CPen* CDC::GetCurrentPen() const { return m_impl ? CPen::FromHandle((HPEN)m_impl->s.pen->handle) : nullptr; }
CBrush* CDC::GetCurrentBrush() const { return m_impl ? CBrush::FromHandle((HBRUSH)m_impl->s.brush->handle) : nullptr; }
CFont* CDC::GetCurrentFont() const { return m_impl ? CFont::FromHandle((HFONT)m_impl->s.font->handle) : nullptr; }
CBitmap* CDC::GetCurrentBitmap() const {
  return m_impl && m_impl->s.bitmap ? CBitmap::FromHandle((HBITMAP)m_impl->s.bitmap->handle) : nullptr;
}

// ---- Attributes.
#define QEL_SET(field, value)              \
  if (!m_impl) return 0;                   \
  auto old = m_impl->s.field;              \
  m_impl->s.field = value;                 \
  return old

// The top byte of a COLORREF holds palette flags and is dropped: 0x02FF0000 is stored as
// 0x00FF0000. A stored colour therefore can never equal CLR_INVALID, which stays free to signal
// that there is no state.
COLORREF CDC::SetTextColor(COLORREF color) {
  if (!m_impl) return CLR_INVALID;
  COLORREF old = m_impl->s.text;
  m_impl->s.text = color & 0x00FFFFFFu;
  return old;
}
COLORREF CDC::GetTextColor() const { return m_impl ? m_impl->s.text : CLR_INVALID; }
COLORREF CDC::SetBkColor(COLORREF color) {
  if (!m_impl) return CLR_INVALID;
  COLORREF old = m_impl->s.bk;
  m_impl->s.bk = color & 0x00FFFFFFu;
  return old;
}
COLORREF CDC::GetBkColor() const { return m_impl ? m_impl->s.bk : CLR_INVALID; }
// Returns the previous mode, or 0, which is no valid mode, when the new one is refused. The macro
// ends with its own return, so the checks have to stand before it.
int CDC::SetBkMode(int mode) {
  if (!m_impl || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  QEL_SET(bkMode, mode);
}
int CDC::GetBkMode() const { return m_impl ? m_impl->s.bkMode : 0; }
int CDC::SetROP2(int mode) {
  if (!m_impl || mode < 1 || mode > R2_LAST) return 0;
  QEL_SET(rop2, mode);
}
int CDC::GetROP2() const { return m_impl ? m_impl->s.rop2 : 0; }
// Zero is a valid alignment (left and top), so failure has to be GDI_ERROR. Bits outside TA_MASK
// are dropped without an error.
UINT CDC::SetTextAlign(UINT flags) {
  if (!m_impl) return GDI_ERROR;
  UINT old = m_impl->s.align;
  m_impl->s.align = flags & TA_MASK;
  return old;
}
UINT CDC::GetTextAlign() const { return m_impl ? m_impl->s.align : GDI_ERROR; }
int CDC::SetPolyFillMode(int mode) {
  if (!m_impl || (mode != ALTERNATE && mode != WINDING)) return 0;
  QEL_SET(polyFill, mode);
}
int CDC::GetPolyFillMode() const { return m_impl ? m_impl->s.polyFill : 0; }
// The valid modes are consecutive numbers from BLACKONWHITE to HALFTONE, so a range test is
// enough. As with the other mode setters, 0 means that nothing was changed.
int CDC::SetStretchBltMode(int mode) {
  if (!m_impl || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  QEL_SET(stretch, mode);
}
int CDC::GetStretchBltMode() const { return m_impl ? m_impl->s.stretch : 0; }
// Zero and negative spacing are both legal, so neither could signal failure; the lowest int value
// is used for that, as in the getter.
int CDC::SetTextCharacterExtra(int extra) {
  if (!m_impl) return int(0x80000000u);
  int old = m_impl->s.charExtra;
  m_impl->s.charExtra = extra;
  return old;
}
int CDC::GetTextCharacterExtra() const { return m_impl ? m_impl->s.charExtra : int(0x80000000u); }
// The brush origin is kept beside the mapping values, and the state has to be told of the change
// just as when an origin or extent moves. Setting the field alone would skip that step.
CPoint CDC::SetBrushOrg(int x, int y) {
  if (!m_impl) return CPoint();
  QPoint old = m_impl->s.brushOrg;
  m_impl->s.brushOrg = QPoint(x, y);
  m_impl->XformChanged();
  return CPoint(old.x(), old.y());
}
CPoint CDC::GetBrushOrg() const {
  return m_impl ? CPoint(m_impl->s.brushOrg.x(), m_impl->s.brushOrg.y()) : CPoint();
}
int CDC::SetArcDirection(int direction) {
  if (!m_impl || (direction != AD_CLOCKWISE && direction != AD_COUNTERCLOCKWISE)) return 0;
  QEL_SET(arcDir, direction);
}
int CDC::GetArcDirection() const { return m_impl ? m_impl->s.arcDir : 0; }
#undef QEL_SET

// ---- Coordinates.
int CDC::SetMapMode(int mode) {
  // Accepts the pixel mode and the two scalable modes. The fixed-unit modes of the platform, such
  // as MM_LOMETRIC, return 0 and leave the mapping as it was.
  if (!m_impl) return 0;
  if (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) return 0;
  int old = m_impl->s.mapMode;
  m_impl->s.mapMode = mode;
  // Back in MM_TEXT one unit is one pixel, so old extents must not linger. The origins are kept. A
  // later switch to a scalable mode then starts at a scale of 1 until new extents are set.
  if (mode == MM_TEXT) { m_impl->s.vpExt = QSize(1, 1); m_impl->s.winExt = QSize(1, 1); }
  m_impl->XformChanged();
  return old;
}
int CDC::GetMapMode() const { return m_impl ? m_impl->s.mapMode : 0; }

// Works for either origin through a reference into the state. The new value comes in by value, so
// the offset methods can compute it from the very field that is overwritten here.
static CPoint SetOrg(DcImpl* d, QPoint& field, QPoint value) {
  if (!d) return CPoint();
  QPoint old = field;
  field = value;
  d->XformChanged();
  return CPoint(old.x(), old.y());
}

CPoint CDC::SetViewportOrg(int x, int y) {
  return m_impl ? SetOrg(m_impl.get(), m_impl->s.vpOrg, QPoint(x, y)) : CPoint();
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  return m_impl ? SetOrg(m_impl.get(), m_impl->s.vpOrg, m_impl->s.vpOrg + QPoint(dx, dy)) : CPoint();
}
CPoint CDC::GetViewportOrg() const {
  return m_impl ? CPoint(m_impl->s.vpOrg.x(), m_impl->s.vpOrg.y()) : CPoint();
}
CPoint CDC::SetWindowOrg(int x, int y) {
  return m_impl ? SetOrg(m_impl.get(), m_impl->s.winOrg, QPoint(x, y)) : CPoint();
}
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
  return m_impl ? SetOrg(m_impl.get(), m_impl->s.winOrg, m_impl->s.winOrg + QPoint(dx, dy)) : CPoint();
}
CPoint CDC::GetWindowOrg() const {
  return m_impl ? CPoint(m_impl->s.winOrg.x(), m_impl->s.winOrg.y()) : CPoint();
}

// The mapping mode has to be set before the extents, since in MM_TEXT they are ignored. The old
// extents are returned whether or not the new ones were taken, so the result does not show a
// refusal.
static CSize SetExt(DcImpl* d, QSize& field, int cx, int cy) {
  if (!d) return CSize();
  QSize old = field;
  // Extents count only in the scalable modes, and never as zero.
  if (d->Scaled() && cx != 0 && cy != 0) {
    field = QSize(cx, cy);
    d->XformChanged();
  }
  return CSize(old.width(), old.height());
}

CSize CDC::SetViewportExt(int cx, int cy) { return m_impl ? SetExt(m_impl.get(), m_impl->s.vpExt, cx, cy) : CSize(); }
CSize CDC::GetViewportExt() const {
  return m_impl ? CSize(m_impl->s.vpExt.width(), m_impl->s.vpExt.height()) : CSize();
}
CSize CDC::SetWindowExt(int cx, int cy) { return m_impl ? SetExt(m_impl.get(), m_impl->s.winExt, cx, cy) : CSize(); }
CSize CDC::GetWindowExt() const {
  return m_impl ? CSize(m_impl->s.winExt.width(), m_impl->s.winExt.height()) : CSize();
}

// Converts in place. Without a state or points the array is left unchanged, and nothing tells the
// caller so.
void CDC::LPtoDP(LPPOINT pts, int count) const {
  if (!m_impl || !pts) return;
  for (int i = 0; i < count; ++i) {
    QPoint q = m_impl->ToDevice(QPoint(pts[i].x, pts[i].y));
    pts[i] = POINT{q.x(), q.y()};
  }
}
// A RECT is read as two POINTs, left and top followed by right and bottom, which works because
// both types consist of consecutive values of the same type. A null rectangle arrives as a null
// array and is ignored.
void CDC::LPtoDP(LPRECT rc) const { LPtoDP(reinterpret_cast<LPPOINT>(rc), 2); }
// A size has no position, so both ends of it are mapped and subtracted, which cancels the origins.
// If 0 maps to 7 and 10 maps to 27, a cx of 10 becomes 20. The absolute value keeps the size
// positive when an axis is flipped.
void CDC::LPtoDP(LPSIZE size) const {
  if (!m_impl || !size) return;
  QPoint a = m_impl->ToDevice(QPoint(0, 0)), b = m_impl->ToDevice(QPoint(size->cx, size->cy));
  size->cx = std::abs(b.x() - a.x());
  size->cy = std::abs(b.y() - a.y());
}
void CDC::DPtoLP(LPPOINT pts, int count) const {
  if (!m_impl || !pts) return;
  for (int i = 0; i < count; ++i) {
    QPoint q = m_impl->ToLogical(QPoint(pts[i].x, pts[i].y));
    pts[i] = POINT{q.x(), q.y()};
  }
}
void CDC::DPtoLP(LPRECT rc) const { DPtoLP(reinterpret_cast<LPPOINT>(rc), 2); }
// The reverse of the size conversion above, again by difference so that the origins drop out and a
// flipped axis gives no negative size.
void CDC::DPtoLP(LPSIZE size) const {
  if (!m_impl || !size) return;
  QPoint a = m_impl->ToLogical(QPoint(0, 0)), b = m_impl->ToLogical(QPoint(size->cx, size->cy));
  size->cx = std::abs(b.x() - a.x());
  size->cy = std::abs(b.y() - a.y());
}

// ---- Clipping.
int CDC::IntersectClipRect(int l, int t, int r, int b) {
  return m_impl ? m_impl->IntersectClip(LRect(l, t, r, b)) : ERROR;
}
int CDC::ExcludeClipRect(int l, int t, int r, int b) {
  return m_impl ? m_impl->ExcludeClip(LRect(l, t, r, b)) : ERROR;
}
int CDC::SelectClipRgn(CRgn* rgn) { return SelectClipRgn(rgn, RGN_COPY); }
// Null for rgn is passed on as no region, which with RGN_COPY is the platform's way to remove the
// clip. A CRgn object without a live region is an error instead and leaves the clip alone, so the
// two cases must not be merged.
int CDC::SelectClipRgn(CRgn* rgn, int mode) {
  if (!m_impl) return ERROR;
  if (!rgn) return m_impl->SelectClip(nullptr, mode);
  auto r = Lookup<RegionData>(rgn->m_hObject, Kind::Region);
  if (!r) return ERROR;
  return m_impl->SelectClip(&r->rgn, mode);
}
int CDC::OffsetClipRgn(int dx, int dy) { return m_impl ? m_impl->OffsetClip(dx, dy) : ERROR; }
int CDC::GetClipBox(LPRECT rc) const { return m_impl ? m_impl->ClipBox(rc) : ERROR; }
// The point is given in logical units while the clip is tested in device units, so it has to be
// mapped first. RectVisible does the same and also accepts corners in reverse order, through
// LRect.
BOOL CDC::PtVisible(int x, int y) const {
  return m_impl && m_impl->Visible(m_impl->ToDevice(QPoint(x, y)));
}
BOOL CDC::RectVisible(LPCRECT rc) const {
  return m_impl && rc && m_impl->EffectiveClip().intersects(m_impl->ToDevice(LRect(rc)));
}

// ---- Lines and shapes.
CPoint CDC::MoveTo(int x, int y) {
  // The current position is stored in logical units, so a change of the mapping afterwards moves
  // where it lies on the device. Nothing is drawn here.
  if (!m_impl) return CPoint();
  QPoint old = m_impl->s.cp;
  m_impl->s.cp = QPoint(x, y);
  return CPoint(old.x(), old.y());
}
BOOL CDC::LineTo(int x, int y) { return m_impl ? m_impl->LineTo(x, y) : FALSE; }
CPoint CDC::GetCurrentPosition() const {
  return m_impl ? CPoint(m_impl->s.cp.x(), m_impl->s.cp.y()) : CPoint();
}
BOOL CDC::Polyline(const POINT* pts, int count) { return m_impl ? m_impl->Polyline(pts, count, false) : FALSE; }
BOOL CDC::PolylineTo(const POINT* pts, int count) { return m_impl ? m_impl->Polyline(pts, count, true) : FALSE; }
// Walks one flat point array, using each count to find where the next line begins: counts of 3 and
// 2 draw points 0 to 2 and then 3 to 4. It stops at the first line that fails, and the lines drawn
// before it stay.
BOOL CDC::PolyPolyline(const POINT* pts, const DWORD* counts, int polys) {
  if (!m_impl || !pts || !counts) return FALSE;
  const POINT* at = pts;
  for (int i = 0; i < polys; ++i) {
    if (!m_impl->Polyline(at, int(counts[i]), false)) return FALSE;
    at += counts[i];
  }
  return TRUE;
}
// A single polygon is the many-polygon case with one entry, so the address of count serves as the
// array of counts.
BOOL CDC::Polygon(const POINT* pts, int count) {
  return m_impl ? m_impl->Polygon(pts, &count, 1) : FALSE;
}
BOOL CDC::PolyPolygon(const POINT* pts, const INT* counts, int polys) {
  return m_impl ? m_impl->Polygon(pts, counts, polys) : FALSE;
}
BOOL CDC::PolyBezier(const POINT* pts, int count) { return m_impl ? m_impl->Bezier(pts, count) : FALSE; }
// The first argument picks the outline: 0 for a rectangle, 1 for rounded corners, 2 for an
// ellipse. Only the rounded form uses the last two values.
BOOL CDC::Rectangle(int l, int t, int r, int b) { return m_impl ? m_impl->RectShape(0, l, t, r, b, 0, 0) : FALSE; }
BOOL CDC::RoundRect(int l, int t, int r, int b, int w, int h) {
  return m_impl ? m_impl->RectShape(1, l, t, r, b, w, h) : FALSE;
}
BOOL CDC::Ellipse(int l, int t, int r, int b) { return m_impl ? m_impl->RectShape(2, l, t, r, b, 0, 0) : FALSE; }
// Arc, pie and chord share one routine and differ in the first argument, 0, 1 and 2. The last four
// values are the two points whose directions from the centre set where the curve starts and ends.
BOOL CDC::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return m_impl ? m_impl->ArcShape(0, l, t, r, b, x1, y1, x2, y2) : FALSE;
}
BOOL CDC::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return m_impl ? m_impl->ArcShape(1, l, t, r, b, x1, y1, x2, y2) : FALSE;
}
BOOL CDC::Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return m_impl ? m_impl->ArcShape(2, l, t, r, b, x1, y1, x2, y2) : FALSE;
}

// ---- Fills.
void CDC::FillRect(LPCRECT rc, CBrush* brush) {
  // A missing rectangle, a null brush or a handle that is not a live brush draws nothing, and with
  // no result the caller cannot tell. The handle version of FillRect returns 0 in these cases.
  if (!m_impl || !rc || !brush) return;
  auto b = Lookup<BrushData>(brush->m_hObject, Kind::Brush);
  if (b) m_impl->FillRectBrush(LRect(rc), *b);
}
void CDC::FillSolidRect(LPCRECT rc, COLORREF color) {
  if (!m_impl || !rc) return;
  // The background colour stays changed after the call, as in the class library. Code that draws
  // opaque text afterwards depends on it or has to set its own colour again.
  m_impl->s.bk = color & 0x00FFFFFFu;
  m_impl->FillRectColor(LRect(rc), ToQRgb(color));
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  RECT rc{x, y, x + cx, y + cy};
  FillSolidRect(&rc, color);
}
void CDC::FrameRect(LPCRECT rc, CBrush* brush) {
  if (!m_impl || !rc || !brush) return;
  auto b = Lookup<BrushData>(brush->m_hObject, Kind::Brush);
  // Emptiness is tested on the caller's own values, because LRect would swap reversed edges and
  // turn such a rectangle into one that can be drawn.
  if (b && rc->right > rc->left && rc->bottom > rc->top) m_impl->FrameRect(LRect(rc), *b);
}
void CDC::InvertRect(LPCRECT rc) { if (m_impl && rc) m_impl->InvertRect(LRect(rc)); }
void CDC::DrawFocusRect(LPCRECT rc) {
  if (!m_impl || !rc) return;
  // Every other pixel of the outline inverted: drawing it twice removes it.
  QRect r = LRect(rc);
  if (r.width() < 1 || r.height() < 1) return;
  // From here on rr and b are the last column and row inside the rectangle, not the exclusive
  // edges of the RECT.
  int l = r.left(), t = r.top(), rr = r.left() + r.width() - 1, b = r.top() + r.height() - 1;
  // The pattern depends on the absolute coordinates, not on the rectangle's corner, so drawing the
  // same rectangle again hits the same pixels and restores them. A 3 by 3 outline at 0, 0 inverts
  // just its four corners.
  auto dot = [&](int x, int y) { if (((x + y) & 1) == 0) m_impl->InvertRect(QRect(x, y, 1, 1)); };
  // The rows include the corners, and the columns below run strictly between them. The tests for a
  // single row or column keep a pixel from being inverted twice, which would make it vanish.
  for (int x = l; x <= rr; ++x) { dot(x, t); if (b != t) dot(x, b); }
  for (int y = t + 1; y < b; ++y) { dot(l, y); if (rr != l) dot(rr, y); }
}
BOOL CDC::DrawEdge(LPRECT rc, UINT edge, UINT flags) { return m_impl ? m_impl->DrawEdge(rc, edge, flags) : FALSE; }
void CDC::Draw3dRect(LPCRECT rc, COLORREF topLeft, COLORREF bottomRight) {
  if (rc) Draw3dRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, topLeft, bottomRight);
}
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  // Top and left in the first colour, right and bottom in the second; the background colour is
  // left at the second, as FillSolidRect leaves it.
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  // These two strips run the full length, while the first two stop one pixel short. The top right
  // and bottom left corners therefore take the second colour. The order matters too, as the last
  // fill decides the background colour that remains.
  FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}
BOOL CDC::FillRgn(CRgn* rgn, CBrush* brush) {
  if (!m_impl || !rgn || !brush) return FALSE;
  auto r = Lookup<RegionData>(rgn->m_hObject, Kind::Region);
  auto b = Lookup<BrushData>(brush->m_hObject, Kind::Brush);
  if (!r || !b) return FALSE;
  m_impl->FillRegion(r->rgn, b.get(), false);
  return TRUE;
}
BOOL CDC::FrameRgn(CRgn* rgn, CBrush* brush, int w, int h) {
  if (!m_impl || !rgn || !brush) return FALSE;
  auto r = Lookup<RegionData>(rgn->m_hObject, Kind::Region);
  auto b = Lookup<BrushData>(brush->m_hObject, Kind::Brush);
  if (!r || !b) return FALSE;
  // The frame is the region minus the region shrunk by w and h.
  QRegion inner = r->rgn;
  // A pixel stays inside only if the pixels w to its left and right and h above and below also
  // belong to the region. For a 10 by 10 region with w 2 and h 1 this leaves columns 2 to 7 and
  // rows 1 to 8, so the frame is 2 wide at the sides and 1 high at top and bottom.
  inner &= r->rgn.translated(w, 0);
  inner &= r->rgn.translated(-w, 0);
  inner &= r->rgn.translated(0, h);
  inner &= r->rgn.translated(0, -h);
  m_impl->FillRegion(r->rgn - inner, b.get(), false);
  return TRUE;
}
BOOL CDC::InvertRgn(CRgn* rgn) {
  if (!m_impl || !rgn) return FALSE;
  auto r = Lookup<RegionData>(rgn->m_hObject, Kind::Region);
  if (!r) return FALSE;
  // Inverting needs no brush, so null goes with the true flag here; the filling calls pass a brush
  // and false.
  m_impl->FillRegion(r->rgn, nullptr, true);
  return TRUE;
}
BOOL CDC::PaintRgn(CRgn* rgn) {
  if (!m_impl || !rgn) return FALSE;
  auto r = Lookup<RegionData>(rgn->m_hObject, Kind::Region);
  if (!r) return FALSE;
  // Uses the brush selected in the DC, where FillRgn takes one from the caller.
  m_impl->FillRegion(r->rgn, m_impl->s.brush.get(), false);
  return TRUE;
}
COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return m_impl ? m_impl->SetPixel(x, y, color) : CLR_INVALID; }
// Gives only success or failure, read from whether SetPixel returned CLR_INVALID.
BOOL CDC::SetPixelV(int x, int y, COLORREF color) {
  return m_impl && m_impl->SetPixel(x, y, color) != CLR_INVALID;
}
COLORREF CDC::GetPixel(int x, int y) const { return m_impl ? m_impl->GetPixel(x, y) : CLR_INVALID; }
BOOL CDC::GradientFill(TRIVERTEX* vertices, ULONG nVertices, void* mesh, ULONG nMesh, ULONG mode) {
  return m_impl ? m_impl->Gradient(vertices, nVertices, mesh, nMesh, mode) : FALSE;
}

// ---- Text.
BOOL CDC::TextOut(int x, int y, LPCSTR text, int len) {
  if (!m_impl || !text) return FALSE;
  return m_impl->TextOut(x, y, text, len);
}
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rc, LPCSTR text, UINT len, LPINT dx) {
  // A null text is allowed and gets length 0 whatever len says, so that the call can be used just
  // to fill or clip with the rectangle.
  return m_impl ? m_impl->ExtTextOut(x, y, options, rc, text, text ? int(len) : 0, dx) : FALSE;
}
int CDC::DrawText(LPCSTR text, int len, LPRECT rc, UINT format) {
  return m_impl ? m_impl->DrawText(text, len, rc, format) : 0;
}
// The width depends on the decoded text, but the height is that of the selected font and is the
// same for any text.
CSize CDC::GetTextExtent(LPCSTR text, int len) const {
  if (!m_impl) return CSize();
  return CSize(m_impl->TextWidth(Text950(text, len)), m_impl->Font()->height);
}

// Lays out text with tabs for both measuring and drawing, so the two cannot disagree. With runs
// given it also records the start of each piece between tabs. The result is the width from x0 to
// the end of the last piece.
static int TabbedWidth(DcImpl* d, const QString& t, int tabCount, const int* tabs, int origin, int x0,
                       std::vector<std::pair<int, QString>>* runs) {
  // Tab spacing is eight average characters unless exactly one stop is given, in which case that
  // value is the spacing. With several stops they are used as positions instead, and this spacing
  // applies after the last one.
  int defTab = 8 * d->Font()->aveCharWidth;
  if (tabCount == 1 && tabs) defTab = tabs[0];
  int x = x0;
  const QStringList parts = t.split(QLatin1Char('\t'));
  for (int k = 0; k < parts.size(); ++k) {
    if (runs) runs->emplace_back(x, parts[k]);
    x += d->TextWidth(parts[k]);
    // There is one tab fewer than there are pieces, so the last piece is not followed by a jump.
    if (k + 1 == parts.size()) break;
    int next = -1;
    if (tabCount > 1 && tabs) {
      // Takes the first listed stop beyond the current position, which supposes that the stops are
      // in ascending order.
      for (int i = 0; i < tabCount; ++i) if (origin + tabs[i] > x) { next = origin + tabs[i]; break; }
    }
    // Jumps to the next multiple of the spacing counted from origin. With origin 0 and spacing 64,
    // x 70 goes to 128, and x 64 also goes to 128, because a tab has to move on even when it
    // starts exactly on a stop. A spacing of zero or less leaves x where it is and avoids the
    // division.
    if (next < 0) next = defTab > 0 ? origin + ((x - origin) / defTab + 1) * defTab : x;
    x = next;
  }
  return x - x0;
}

// Measures with both the text and the tab origin at 0. TabbedTextOut can return another width for
// the same text: with stops every 64, a leading tab is 64 wide from 0 but 54 wide when drawing
// starts at x 10.
CSize CDC::GetTabbedTextExtent(LPCSTR text, int len, int tabCount, LPINT tabStops) const {
  if (!m_impl || !text) return CSize();
  return CSize(TabbedWidth(m_impl.get(), Text950(text, len), tabCount, tabStops, 0, 0, nullptr),
               m_impl->Font()->height);
}

CSize CDC::TabbedTextOut(int x, int y, LPCSTR text, int len, int tabCount, LPINT tabStops, int tabOrigin) {
  if (!m_impl || !text) return CSize();
  std::vector<std::pair<int, QString>> runs;
  int w = TabbedWidth(m_impl.get(), Text950(text, len), tabCount, tabStops, tabOrigin, x, &runs);
  UINT align = m_impl->s.align;
  // Each run is placed by its left edge, so horizontal alignment and moving the current position
  // have to be off meanwhile. TA_CENTER includes the bit of TA_RIGHT, so right alignment is
  // cleared with it. Vertical alignment still applies, and the caller's flags are put back below.
  m_impl->s.align = align & ~(TA_CENTER | TA_UPDATECP);
  for (auto& [at, run] : runs) m_impl->TextOut(at, y, run);
  m_impl->s.align = align;
  return CSize(w, m_impl->Font()->height);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const {
  if (!m_impl || !tm) return FALSE;
  m_impl->TextMetrics(tm);
  return TRUE;
}

// With a null buffer this returns the space needed, counting the closing zero; otherwise it
// returns the characters copied without it. For "Arial" that is 6 with no buffer, and 3 with a
// size of 4, which receives "Ari".
int CDC::GetTextFace(int size, LPSTR face) const {
  if (!m_impl) return 0;
  const char* name = m_impl->s.font->lf.lfFaceName;
  int n = int(std::strlen(name));
  if (!face) return n + 1;
  if (size <= 0) return 0;
  // One byte of size is kept for the closing zero, so the copied name is cut to fit and is always
  // terminated.
  int copy = n < size - 1 ? n : size - 1;
  std::memcpy(face, name, size_t(copy));
  face[copy] = 0;
  return copy;
}

// The caller's array must hold last - first + 1 entries. Each code is decoded and measured alone
// as a single byte, without the extra character spacing of the DC being added here.
BOOL CDC::GetCharWidth(UINT first, UINT last, LPINT widths) const {
  if (!m_impl || !widths || last < first) return FALSE;
  FontData* f = m_impl->Font();
  for (UINT c = first; c <= last; ++c) {
    char b = char(c & 0xFF);
    widths[c - first] = f->fm->horizontalAdvance(Text950(&b, 1));
  }
  return TRUE;
}

// ---- Transfers.
BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop) {
  // A plain copy is the stretching copy with equal sizes on both sides and the stretch flag off.
  // The source may be null, for raster operations that need none.
  return m_impl ? m_impl->Blt(x, y, w, h, src ? src->m_impl.get() : nullptr, xs, ys, w, h, rop, false) : FALSE;
}
BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop) {
  return m_impl ? m_impl->Blt(x, y, w, h, src ? src->m_impl.get() : nullptr, xs, ys, ws, hs, rop, true) : FALSE;
}
BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) { return m_impl ? m_impl->PatBlt(x, y, w, h, rop) : FALSE; }
BOOL CDC::TransparentBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, UINT transparent) {
  // Transparency needs source pixels, so unlike BitBlt this refuses a null source, as does
  // AlphaBlend.
  return m_impl && src ? m_impl->TransparentBlt(x, y, w, h, src->m_impl.get(), xs, ys, ws, hs, transparent) : FALSE;
}
BOOL CDC::AlphaBlend(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, BLENDFUNCTION blend) {
  return m_impl && src ? m_impl->AlphaBlend(x, y, w, h, src->m_impl.get(), xs, ys, ws, hs, blend) : FALSE;
}

// =============================================================================================
// Handle calls on DCs.
#define QEL_DC(dc, fail)           \
  CDC* c = CDC::FromHandle(dc);    \
  if (!c) return fail

// Like most handle calls below, this finds the CDC with QEL_DC, which declares c or returns the
// given failure value for a stale handle, and then forwards. The failure value has to match what
// the method itself returns on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) { QEL_DC(dc, nullptr); return c->SelectObject(obj); }
int SelectClipRgn(HDC dc, HRGN rgn) { return ExtSelectClipRgn(dc, rgn, RGN_COPY); }
// Works on the state directly and looks the region up by its handle. Null and a dead region handle
// differ: the first is passed on as no region, the second gives ERROR with the clip unchanged.
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) {
  std::shared_ptr<DcImpl> d = Dc(dc);
  if (!d) return ERROR;
  if (!rgn) return d->SelectClip(nullptr, mode);
  auto r = Lookup<RegionData>(rgn, Kind::Region);
  return r ? d->SelectClip(&r->rgn, mode) : ERROR;
}
HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  std::shared_ptr<DcImpl> d = Dc(dc);
  if (!d) return nullptr;
  switch (type) {
    case OBJ_PEN: return d->s.pen->handle;
    case OBJ_BRUSH: return d->s.brush->handle;
    case OBJ_FONT: return d->s.font->handle;
    case OBJ_BITMAP: return d->s.bitmap ? d->s.bitmap->handle : nullptr;
    default: return nullptr;
  }
}

// Differs from the CDC method in registering the state with no owner, so no CDC destructor ends it
// and the caller has to call DeleteDC. A handle that is given must be live, though nothing is
// copied from it.
HDC CreateCompatibleDC(HDC dc) {
  if (dc && !Dc(dc)) return nullptr;
  auto impl = std::make_shared<DcImpl>();
  impl->memory = true;
  impl->SelectData(Stock(kStockDefaultBitmap));
  return RegisterDc(impl, nullptr);
}
BOOL DeleteDC(HDC dc) {
  CDC* c = CDC::FromHandle(dc);
  if (!c) return FALSE;
  return RemoveDc(dc);
}
int SaveDC(HDC dc) { QEL_DC(dc, 0); return c->SaveDC(); }
BOOL RestoreDC(HDC dc, int saved) { QEL_DC(dc, FALSE); return c->RestoreDC(saved); }
int GetDeviceCaps(HDC dc, int index) { QEL_DC(dc, 0); return c->GetDeviceCaps(index); }
COLORREF SetTextColor(HDC dc, COLORREF color) { QEL_DC(dc, CLR_INVALID); return c->SetTextColor(color); }
COLORREF GetTextColor(HDC dc) { QEL_DC(dc, CLR_INVALID); return c->GetTextColor(); }
COLORREF SetBkColor(HDC dc, COLORREF color) { QEL_DC(dc, CLR_INVALID); return c->SetBkColor(color); }
COLORREF GetBkColor(HDC dc) { QEL_DC(dc, CLR_INVALID); return c->GetBkColor(); }
int SetBkMode(HDC dc, int mode) { QEL_DC(dc, 0); return c->SetBkMode(mode); }
int GetBkMode(HDC dc) { QEL_DC(dc, 0); return c->GetBkMode(); }
int SetROP2(HDC dc, int mode) { QEL_DC(dc, 0); return c->SetROP2(mode); }
int GetROP2(HDC dc) { QEL_DC(dc, 0); return c->GetROP2(); }
UINT SetTextAlign(HDC dc, UINT align) { QEL_DC(dc, GDI_ERROR); return c->SetTextAlign(align); }
UINT GetTextAlign(HDC dc) { QEL_DC(dc, GDI_ERROR); return c->GetTextAlign(); }
int SetPolyFillMode(HDC dc, int mode) { QEL_DC(dc, 0); return c->SetPolyFillMode(mode); }
int SetStretchBltMode(HDC dc, int mode) { QEL_DC(dc, 0); return c->SetStretchBltMode(mode); }
int SetMapMode(HDC dc, int mode) { QEL_DC(dc, 0); return c->SetMapMode(mode); }
int GetMapMode(HDC dc) { QEL_DC(dc, 0); return c->GetMapMode(); }

// Lets the org calls report success and hand out the point in one expression. The output pointer
// is optional, as in the platform's calls.
static BOOL OutPoint(CPoint p, LPPOINT old) {
  if (old) *old = p;
  return TRUE;
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old) { QEL_DC(dc, FALSE); return OutPoint(c->SetViewportOrg(x, y), old); }
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old) { QEL_DC(dc, FALSE); return OutPoint(c->SetWindowOrg(x, y), old); }
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT old) {
  QEL_DC(dc, FALSE);
  return OutPoint(c->OffsetViewportOrg(dx, dy), old);
}
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT old) {
  QEL_DC(dc, FALSE);
  return OutPoint(c->OffsetWindowOrg(dx, dy), old);
}
BOOL GetViewportOrgEx(HDC dc, LPPOINT out) { QEL_DC(dc, FALSE); return OutPoint(c->GetViewportOrg(), out); }
BOOL GetWindowOrgEx(HDC dc, LPPOINT out) { QEL_DC(dc, FALSE); return OutPoint(c->GetWindowOrg(), out); }
// Returns TRUE for any live DC, even when the mode or a zero value made SetExt ignore the extents.
// The previous ones are stored only if the caller asked for them.
BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE old) {
  QEL_DC(dc, FALSE);
  CSize s = c->SetViewportExt(x, y);
  if (old) *old = s;
  return TRUE;
}
BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE old) {
  QEL_DC(dc, FALSE);
  CSize s = c->SetWindowExt(x, y);
  if (old) *old = s;
  return TRUE;
}
BOOL LPtoDP(HDC dc, LPPOINT pts, int count) { QEL_DC(dc, FALSE); c->LPtoDP(pts, count); return TRUE; }
BOOL DPtoLP(HDC dc, LPPOINT pts, int count) { QEL_DC(dc, FALSE); c->DPtoLP(pts, count); return TRUE; }
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old) { QEL_DC(dc, FALSE); return OutPoint(c->SetBrushOrg(x, y), old); }

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old) { QEL_DC(dc, FALSE); return OutPoint(c->MoveTo(x, y), old); }
BOOL LineTo(HDC dc, int x, int y) { QEL_DC(dc, FALSE); return c->LineTo(x, y); }
BOOL GetCurrentPositionEx(HDC dc, LPPOINT out) { QEL_DC(dc, FALSE); return OutPoint(c->GetCurrentPosition(), out); }
BOOL Polyline(HDC dc, const POINT* pts, int count) { QEL_DC(dc, FALSE); return c->Polyline(pts, count); }
BOOL PolylineTo(HDC dc, const POINT* pts, DWORD count) { QEL_DC(dc, FALSE); return c->PolylineTo(pts, int(count)); }
BOOL PolyPolyline(HDC dc, const POINT* pts, const DWORD* counts, DWORD polys) {
  QEL_DC(dc, FALSE);
  return c->PolyPolyline(pts, counts, int(polys));
}
BOOL Polygon(HDC dc, const POINT* pts, int count) { QEL_DC(dc, FALSE); return c->Polygon(pts, count); }
BOOL PolyPolygon(HDC dc, const POINT* pts, const INT* counts, int polys) {
  QEL_DC(dc, FALSE);
  return c->PolyPolygon(pts, counts, polys);
}
BOOL Rectangle(HDC dc, int l, int t, int r, int b) { QEL_DC(dc, FALSE); return c->Rectangle(l, t, r, b); }
BOOL RoundRect(HDC dc, int l, int t, int r, int b, int w, int h) { QEL_DC(dc, FALSE); return c->RoundRect(l, t, r, b, w, h); }
BOOL Ellipse(HDC dc, int l, int t, int r, int b) { QEL_DC(dc, FALSE); return c->Ellipse(l, t, r, b); }
BOOL Arc(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  QEL_DC(dc, FALSE);
  return c->Arc(l, t, r, b, x1, y1, x2, y2);
}
BOOL Pie(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  QEL_DC(dc, FALSE);
  return c->Pie(l, t, r, b, x1, y1, x2, y2);
}
BOOL Chord(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  QEL_DC(dc, FALSE);
  return c->Chord(l, t, r, b, x1, y1, x2, y2);
}
// Looks the brush up by handle and draws on the state without going through the CDC wrapper.
// Returns 1 when the fill was requested and 0 when the DC, the brush or the rectangle is missing.
int FillRect(HDC dc, const RECT* rc, HBRUSH brush) {
  std::shared_ptr<DcImpl> d = Dc(dc);
  auto b = Lookup<BrushData>(brush, Kind::Brush);
  if (!d || !b || !rc) return 0;
  d->FillRectBrush(LRect(rc), *b);
  return 1;
}
int FrameRect(HDC dc, const RECT* rc, HBRUSH brush) {
  std::shared_ptr<DcImpl> d = Dc(dc);
  auto b = Lookup<BrushData>(brush, Kind::Brush);
  if (!d || !b || !rc) return 0;
  // An empty or reversed rectangle draws nothing but still counts as success.
  if (rc->right > rc->left && rc->bottom > rc->top) d->FrameRect(LRect(rc), *b);
  return 1;
}
BOOL InvertRect(HDC dc, const RECT* rc) { QEL_DC(dc, FALSE); if (!rc) return FALSE; c->InvertRect(rc); return TRUE; }
BOOL DrawFocusRect(HDC dc, const RECT* rc) { QEL_DC(dc, FALSE); if (!rc) return FALSE; c->DrawFocusRect(rc); return TRUE; }
BOOL DrawEdge(HDC dc, LPRECT rc, UINT edge, UINT flags) { QEL_DC(dc, FALSE); return c->DrawEdge(rc, edge, flags); }
BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush) {
  QEL_DC(dc, FALSE);
  return c->FillRgn(CRgn::FromHandle(rgn), CBrush::FromHandle(brush));
}
BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int w, int h) {
  QEL_DC(dc, FALSE);
  return c->FrameRgn(CRgn::FromHandle(rgn), CBrush::FromHandle(brush), w, h);
}
BOOL InvertRgn(HDC dc, HRGN rgn) { QEL_DC(dc, FALSE); return c->InvertRgn(CRgn::FromHandle(rgn)); }
BOOL PaintRgn(HDC dc, HRGN rgn) { QEL_DC(dc, FALSE); return c->PaintRgn(CRgn::FromHandle(rgn)); }
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) { QEL_DC(dc, CLR_INVALID); return c->SetPixel(x, y, color); }
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { QEL_DC(dc, FALSE); return c->SetPixelV(x, y, color); }
COLORREF GetPixel(HDC dc, int x, int y) { QEL_DC(dc, CLR_INVALID); return c->GetPixel(x, y); }
BOOL GradientFill(HDC dc, TRIVERTEX* v, ULONG nv, void* mesh, ULONG nm, ULONG mode) {
  QEL_DC(dc, FALSE);
  return c->GradientFill(v, nv, mesh, nm, mode);
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int len) { QEL_DC(dc, FALSE); return c->TextOut(x, y, text, len); }
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rc, LPCSTR text, UINT len, const INT* dx) {
  QEL_DC(dc, FALSE);
  // The cast only fits the class method's parameter type, which lacks the const that this
  // signature promises to the caller.
  return c->ExtTextOut(x, y, options, rc, text, len, const_cast<LPINT>(dx));
}
int DrawTextA(HDC dc, LPCSTR text, int len, LPRECT rc, UINT format) { QEL_DC(dc, 0); return c->DrawText(text, len, rc, format); }
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int len, LPSIZE size) {
  QEL_DC(dc, FALSE);
  // A negative length is refused here, while the class method passes it on to the text conversion.
  if (!size || len < 0) return FALSE;
  *size = c->GetTextExtent(text, len);
  return TRUE;
}
BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA tm) { QEL_DC(dc, FALSE); return c->GetTextMetrics(tm); }
int GetTextFaceA(HDC dc, int size, LPSTR face) { QEL_DC(dc, 0); return c->GetTextFace(size, face); }

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop) {
  QEL_DC(dst, FALSE);
  // A null src is legal for raster operations that read no source, so it goes on as a null CDC
  // instead of failing here.
  return c->BitBlt(x, y, w, h, src ? CDC::FromHandle(src) : nullptr, xs, ys, rop);
}
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop) {
  QEL_DC(dst, FALSE);
  return c->StretchBlt(x, y, w, h, src ? CDC::FromHandle(src) : nullptr, xs, ys, ws, hs, rop);
}
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) { QEL_DC(dc, FALSE); return c->PatBlt(x, y, w, h, rop); }
BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, UINT transparent) {
  QEL_DC(dst, FALSE);
  return c->TransparentBlt(x, y, w, h, CDC::FromHandle(src), xs, ys, ws, hs, transparent);
}
BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, BLENDFUNCTION blend) {
  QEL_DC(dst, FALSE);
  return c->AlphaBlend(x, y, w, h, CDC::FromHandle(src), xs, ys, ws, hs, blend);
}

int IntersectClipRect(HDC dc, int l, int t, int r, int b) { QEL_DC(dc, ERROR); return c->IntersectClipRect(l, t, r, b); }
int ExcludeClipRect(HDC dc, int l, int t, int r, int b) { QEL_DC(dc, ERROR); return c->ExcludeClipRect(l, t, r, b); }
int OffsetClipRgn(HDC dc, int dx, int dy) { QEL_DC(dc, ERROR); return c->OffsetClipRgn(dx, dy); }
int GetClipBox(HDC dc, LPRECT rc) { QEL_DC(dc, ERROR); return c->GetClipBox(rc); }
BOOL PtVisible(HDC dc, int x, int y) { QEL_DC(dc, FALSE); return c->PtVisible(x, y); }
BOOL RectVisible(HDC dc, const RECT* rc) { QEL_DC(dc, FALSE); return c->RectVisible(rc); }
#undef QEL_DC

// ---- Tracking outlines.
CBrush* CDC::GetHalftoneBrush() {
  // Built on the first call and then shared by all callers, so nobody may delete it. It is kept
  // until the program ends.
  static CBrush* brush = []() {
    WORD rows[8];
    // Even rows are 0x5555 and odd rows 0xAAAA, the same bits moved by one, which makes a
    // checkerboard. One-bit bitmap rows are padded to 16 bits, hence a WORD for each row although
    // only 8 pixels are used.
    for (int i = 0; i < 8; ++i) rows[i] = static_cast<WORD>(0x5555u << (i & 1));
    CBitmap bmp;
    bmp.CreateBitmap(8, 8, 1, 1, rows);
    auto* b = new CBrush;
    b->CreatePatternBrush(&bmp);
    return b;
  }();
  return brush;
}

namespace {
// Inverts a frame with the selected brush. PATINVERT is an exclusive-or, so the same call with the
// same brush restores the picture, provided that no pixel is covered twice within one call. The
// limits below see to that.
void InvertOutline(CDC* dc, const RECT& r, SIZE sz) {
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  // A border thicker than the rectangle is cut to its size, so nothing is drawn outside it.
  int cx = std::min<int>(sz.cx, w), cy = std::min<int>(sz.cy, h);
  dc->PatBlt(r.left, r.top, w, cy, PATINVERT);
  // The bottom strip gets only the rows the top strip left over. With height 5 and thickness 3 the
  // top takes rows 0 to 2 and the bottom rows 3 and 4; a full 3 would invert row 2 twice and erase
  // it.
  if (h > cy) dc->PatBlt(r.left, r.bottom - std::min<int>(cy, h - cy), w, std::min<int>(cy, h - cy), PATINVERT);
  // The rows between the two strips. The sides cover just these, so the corners are not inverted
  // again; at zero or less the strips already fill the rectangle.
  int mid = h - 2 * cy;
  if (mid > 0) {
    dc->PatBlt(r.left, r.top + cy, cx, mid, PATINVERT);
    if (w > cx) dc->PatBlt(r.right - std::min<int>(cx, w - cx), r.top + cy, std::min<int>(cx, w - cx), mid, PATINVERT);
  }
}
}  // namespace

// Moves a tracking outline: the previous one is inverted again to remove it, then the new one is
// drawn. A drag starts with last null, which only draws, and ends with rect null, which only
// erases. The previous rectangle and size must be passed exactly as drawn, or remains stay on the
// surface.
void CDC::DrawDragRect(LPCRECT rect, SIZE size, LPCRECT last, SIZE sizeLast, CBrush* brush,
                       CBrush* brushLast) {
  if (!m_impl) return;
  CBrush* half = GetHalftoneBrush();
  if (last) {
    // The erasing brush has to be the one the outline was drawn with. If brushLast is missing, the
    // current brush is taken as unchanged, and with neither given both passes use the halftone
    // brush.
    CBrush* old = SelectObject(brushLast ? brushLast : (brush ? brush : half));
    InvertOutline(this, *last, sizeLast);
    SelectObject(old);
  }
  if (rect) {
    // Chosen afresh, since the new outline may use another brush than the erased one. The caller's
    // own brush is selected back after each pass.
    CBrush* old = SelectObject(brush ? brush : half);
    InvertOutline(this, *rect, size);
    SelectObject(old);
  }
}
