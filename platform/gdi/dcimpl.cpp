// The device-context state behind CDC: the painter on the target image and how the DC's state
// reaches it, object selection, SaveDC/RestoreDC, coordinates, clipping, lines, shapes and fills.
#include <QPainterPath>

#include <cmath>
#include <unordered_map>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/textcache.h"

namespace qelgdi {
namespace {

// One painter per image: a DC that begins painting on an image ends the painter of any other DC
// on it (that DC begins again, with its own state, on its next call).
std::mutex g_ownerMutex;
// The map is allocated once and never freed, so a DC destroyed during program exit can still look
// itself up. Hold g_ownerMutex around each access.
std::unordered_map<const QImage*, DcImpl*>& Owners() {
  static auto* m = new std::unordered_map<const QImage*, DcImpl*>;
  return *m;
}

// Indexed directly by the R2_ value, which starts at 1, so slot 0 is only a filler. The order of
// the entries must follow the numbering of the constants; Rop2Mode guards the index.
const QPainter::CompositionMode kRop2[R2_LAST + 1] = {
  QPainter::CompositionMode_SourceOver,               // (unused)
  QPainter::RasterOp_ClearDestination,                // R2_BLACK
  QPainter::RasterOp_NotSourceAndNotDestination,      // R2_NOTMERGEPEN  ~(P | D)
  QPainter::RasterOp_NotSourceAndDestination,         // R2_MASKNOTPEN   ~P & D
  QPainter::RasterOp_NotSource,                       // R2_NOTCOPYPEN   ~P
  QPainter::RasterOp_SourceAndNotDestination,         // R2_MASKPENNOT   P & ~D
  QPainter::RasterOp_NotDestination,                  // R2_NOT          ~D
  QPainter::RasterOp_SourceXorDestination,            // R2_XORPEN       P ^ D
  QPainter::RasterOp_NotSourceOrNotDestination,       // R2_NOTMASKPEN   ~(P & D)
  QPainter::RasterOp_SourceAndDestination,            // R2_MASKPEN      P & D
  QPainter::RasterOp_NotSourceXorDestination,         // R2_NOTXORPEN    ~(P ^ D)
  QPainter::CompositionMode_Destination,              // R2_NOP          D
  QPainter::RasterOp_NotSourceOrDestination,          // R2_MERGENOTPEN  ~P | D
  QPainter::CompositionMode_SourceOver,               // R2_COPYPEN      P
  QPainter::RasterOp_SourceOrNotDestination,          // R2_MERGEPENNOT  P | ~D
  QPainter::RasterOp_SourceOrDestination,             // R2_MERGEPEN     P | D
  QPainter::RasterOp_SetDestination,                  // R2_WHITE
};

// Coordinates are taken within the platform's 27-bit range, so extents cannot overflow.
constexpr int kCoordLimit = (1 << 27) - 1;
// With both ends held to 2^27 - 1 in size, a difference such as r - l is at most 2^28 - 2 and fits
// an int.
inline int Clamp(int v) { return v < -kCoordLimit ? -kCoordLimit : (v > kCoordLimit ? kCoordLimit : v); }

// Right and bottom are exclusive here and may come in either order: (10, 5, 2, 9) gives the
// rectangle at (2, 5) that is 8 wide and 4 high. Equal edges give an empty rectangle.
QRect Normalized(int l, int t, int r, int b) {
  l = Clamp(l); t = Clamp(t); r = Clamp(r); b = Clamp(b);
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  return QRect(l, t, r - l, b - t);
}

// These formats keep one 32-bit QRgb per pixel, which the code that writes straight into the image
// bits (ThinLine, SetPixel) depends on.
bool IsRgbFormat(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
         f == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

// The drawing code dereferences s.pen, s.brush and s.font without a null check, so a DC has to
// start with stock objects in all three.
DcImpl::DcImpl() {
  s.pen = std::static_pointer_cast<PenData>(Stock(BLACK_PEN));
  s.brush = std::static_pointer_cast<BrushData>(Stock(WHITE_BRUSH));
  s.font = std::static_pointer_cast<FontData>(Stock(SYSTEM_FONT));
}

// The painter ends first: it must not outlive the image it works on, and its entry in the owner
// map would otherwise keep pointing at a destroyed DC.
DcImpl::~DcImpl() {
  EndPainter();
  ReleaseAll();
}

// released_ makes a second call harmless. Without it the destructor would drop the selection
// counts again after an earlier explicit release.
void DcImpl::ReleaseAll() {
  if (released_) return;
  released_ = true;
  ReleaseSelected(s.pen.get());
  ReleaseSelected(s.brush.get());
  ReleaseSelected(s.font.get());
  if (s.bitmap) {
    if (s.bitmap->selectedIn == this) s.bitmap->selectedIn = nullptr;
    ReleaseSelected(s.bitmap.get());
  }
  target_ = nullptr;
}

// ---- Target and painter.
BOOL DcImpl::AttachImage(QImage* image, const QRect& clip) {
  // A memory DC is refused because its target comes from the selected bitmap. Only the pointer is
  // kept, so the image has to stay alive until DetachImage. An empty clip means no extra limit,
  // not that nothing may be drawn.
  if (deleted || memory || !image || image->isNull()) return FALSE;
  DetachImage();
  target_ = image;
  external_ = true;
  hasAttachClip_ = !clip.isEmpty();
  attachClip_ = clip;
  dirtyCount_ = 0;
  StateChanged();
  effValid_ = false;
  return TRUE;
}

void DcImpl::DetachImage() {
  // Targets that came from a selected bitmap are left alone; only an image given to AttachImage is
  // dropped here.
  if (!external_) return;
  EndPainter();
  target_ = nullptr;
  external_ = false;
  hasAttachClip_ = false;
  effValid_ = false;
}

// Points the DC at the image inside the selected bitmap, which s.bitmap keeps alive. A stock
// bitmap or none leaves target_ null; Begin then returns null and the drawing calls do nothing.
void DcImpl::TargetFromBitmap() {
  EndPainter();
  target_ = (s.bitmap && !s.bitmap->stock) ? &s.bitmap->image : nullptr;
  effValid_ = false;
  StateChanged();
}

void DcImpl::EndPainter() {
  if (!painter_.isActive()) return;
  // The device has to be read before end(), after which the painter no longer knows it. It is also
  // taken from the painter rather than from target_, as the two can differ while the target is
  // being changed.
  const QImage* img = static_cast<const QImage*>(painter_.device());
  painter_.end();
  std::lock_guard<std::mutex> lock(g_ownerMutex);
  auto it = Owners().find(img);
  // Only this DC's own entry is erased; one that belongs to another DC must survive.
  if (it != Owners().end() && it->second == this) Owners().erase(it);
}

// Gives the painter ready for use, or null when there is nothing to draw on. It is started on the
// first call and then kept, and the transform and clip are sent again only when marked dirty.
// Drawing methods call this first, then SetComposition and the Apply methods, since those act on
// an active painter.
QPainter* DcImpl::Begin(Use) {
  if (!target_) return nullptr;
  if (!painter_.isActive()) {
    DcImpl* other = nullptr;
    {
      std::lock_guard<std::mutex> lock(g_ownerMutex);
      auto it = Owners().find(target_);
      if (it != Owners().end() && it->second != this) other = it->second;
    }
    // Called with the mutex free, because the other DC's EndPainter locks the same non-recursive
    // mutex and would deadlock.
    if (other) other->EndPainter();
    if (!painter_.begin(target_)) return nullptr;
    {
      std::lock_guard<std::mutex> lock(g_ownerMutex);
      Owners()[target_] = this;
    }
    // A new painter starts from Qt's defaults, so the hints are set here and whatever was recorded
    // as applied to the previous painter stops counting.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    StateChanged();
  }
  if (xformDirty_) {
    painter_.setTransform(Transform());
    xformDirty_ = false;
  }
  if (clipDirty_) {
    bool any = HasAnyClip();
    if (!any && !tempClipOn_) {
      painter_.setClipping(false);
    } else {
      if (any) {
        const QRegion& r = EffectiveClip();
        // The effective clip is in device pixels, while QPainter reads a clip through its current
        // transform. The identity is therefore set for the clip call and the DC's own transform
        // put back before the temporary clip, which is in logical units.
        painter_.setTransform(QTransform());
        if (r.rectCount() <= 1) painter_.setClipRect(r.boundingRect());
        else painter_.setClipRegion(r);
        painter_.setTransform(Transform());
      }
      // With a region already set the temporary rectangle narrows it; otherwise it has to replace
      // whatever clip the painter still holds.
      if (tempClipOn_) painter_.setClipRect(tempClip_, any ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    clipDirty_ = false;
  }
  return &painter_;
}

QPainter* DcImpl::Painter() {
  // Drawing done through the returned painter is not seen by the dirty boxes; the caller has to
  // add its own area.
  QPainter* p = Begin(Use::Blit);
  // Whoever draws through the painter directly may change its state: set ours again next time.
  if (p) StateChanged();
  return p;
}

QRegion DcImpl::ClipToSurface(QRegion r) const {
  if (target_) r &= SurfaceRect();
  if (hasAttachClip_) r &= attachClip_;
  return r;
}

// Hands over the bounding rectangle of the dirty boxes and empties the list, so a second call
// returns nothing new. Boxes (0,0)-(10,10) and (90,90)-(100,100) come back as one 100 x 100
// rectangle. Boxes may reach outside the surface and are trimmed only here.
QRect DcImpl::TakeDirty() {
  QRect r;
  for (int i = 0; i < dirtyCount_; ++i) {
    const Box& b = dirty_[i];
    r |= QRect(b.l, b.t, b.r - b.l, b.b - b.t);
  }
  dirtyCount_ = 0;
  if (target_) r &= SurfaceRect();
  if (hasAttachClip_) r &= attachClip_;
  return r;
}

// Keeps the boxes apart instead of joining them, so untouched space between them is not reported.
// It empties the same list as TakeDirty: use one or the other for a given update.
QRegion DcImpl::TakeDirtyRegion() {
  QRegion r;
  for (int i = 0; i < dirtyCount_; ++i) {
    const Box& b = dirty_[i];
    r += QRect(b.l, b.t, b.r - b.l, b.b - b.t);
  }
  dirtyCount_ = 0;
  return ClipToSurface(r);
}

// Boxes have exclusive right and bottom edges, and at most kDirtyRects of them are kept. A box
// already covered adds nothing; otherwise it replaces those it covers, takes a free slot, or is
// merged into an existing one.
void DcImpl::AddDirtyBox(int l, int t, int r, int b) {
  if (r <= l || b <= t) return;
  int n = dirtyCount_;
  for (int i = 0; i < n; ++i) {
    Box& d = dirty_[i];
    if (d.l <= l && d.t <= t && d.r >= r && d.b >= b) return;  // already covered
  }
  // Boxes the new one covers go.
  for (int i = 0; i < n;) {
    Box& d = dirty_[i];
    // The last box moves into the gap and i stays put, so the moved box is tested as well.
    // dirtyCount_ is brought up to date on both ways out below.
    if (l <= d.l && t <= d.t && r >= d.r && b >= d.b) dirty_[i] = dirty_[--n];
    else ++i;
  }
  if (n < kDirtyRects) {
    dirty_[n++] = Box{l, t, r, b};
    dirtyCount_ = n;
    return;
  }
  // Full: the new box joins the one whose union with it grows least.
  int best = 0;
  long long bestGrowth = -1;
  for (int i = 0; i < n; ++i) {
    const Box& d = dirty_[i];
    long long ul = std::min(d.l, l), ut = std::min(d.t, t), ur = std::max(d.r, r), ub = std::max(d.b, b);
    // The area the merge would add, in 64 bits because products of extents overflow an int.
    // Merging (10,0)-(20,10) into (0,0)-(10,10) costs 200 - 100 = 100; into (100,100)-(110,110) it
    // costs 11000 - 100 = 10900, so the first is chosen.
    long long growth = (ur - ul) * (ub - ut) - static_cast<long long>(d.r - d.l) * (d.b - d.t);
    // A union is never smaller than the box it contains, so growth is at least 0 and -1 can stand
    // for no candidate yet. Ties keep the earlier box.
    if (bestGrowth < 0 || growth < bestGrowth) {
      bestGrowth = growth;
      best = i;
    }
  }
  Box& d = dirty_[best];
  d = Box{std::min(d.l, l), std::min(d.t, t), std::max(d.r, r), std::max(d.b, b)};
  dirtyCount_ = n;
}

void DcImpl::AddDirtyDevice(const QRect& r) {
  if (r.isEmpty()) return;
  // left + width is used because QRect::right() is the last pixel inside, one less than the
  // exclusive edge that AddDirtyBox takes.
  AddDirtyBox(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void DcImpl::AddDirtyLogical(int l, int t, int r, int b) {
  l = Clamp(l); t = Clamp(t); r = Clamp(r); b = Clamp(b);
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  // Without scaling the mapping is a plain shift: a viewport origin of 10 and a window origin of 3
  // add 7.
  if (!Scaled()) {
    int dx = s.vpOrg.x() - s.winOrg.x(), dy = s.vpOrg.y() - s.winOrg.y();
    AddDirtyBox(l + dx, t + dy, r + dx, b + dy);
    return;
  }
  // Rounding under a scale can put painted pixels just outside the mapped rectangle, so it grows
  // by one pixel on each side.
  AddDirtyDevice(ToDevice(QRect(l, t, r - l, b - t)).adjusted(-1, -1, 1, 1));
}

// Changes of the mode have to go through here; setting it on the painter directly would leave
// comp_ stale and a later call could be skipped wrongly.
void DcImpl::SetComposition(QPainter::CompositionMode m) {
  if (compSet_ && comp_ == m) return;
  painter_.setCompositionMode(m);
  comp_ = m;
  compSet_ = true;
}

// A value outside the table falls back to plain copying instead of reading past its end.
QPainter::CompositionMode DcImpl::Rop2Mode() const {
  int r = s.rop2;
  return (r >= 1 && r <= R2_LAST) ? kRop2[r] : QPainter::CompositionMode_SourceOver;
}

// The painter has one pen that serves for lines, text or nothing, so both its current use and the
// serial of the pen must match before the call can be skipped. Code that sets the painter's pen
// itself has to reset penUse_ or penSet_, as ThinLine does.
void DcImpl::ApplyLinePen(QPainter* p) {
  if (penSet_ && penUse_ == PenUse::Line && appliedPen_ == s.pen->serial) return;
  p->setPen(s.pen->qpen);
  penSet_ = true;
  penUse_ = PenUse::Line;
  appliedPen_ = s.pen->serial;
}

void DcImpl::ApplyTextPen(QPainter* p) {
  if (penSet_ && penUse_ == PenUse::Text && appliedText_ == s.text) return;
  p->setPen(ToQColor(s.text));
  penSet_ = true;
  penUse_ = PenUse::Text;
  appliedText_ = s.text;
}

void DcImpl::ApplyNoPen(QPainter* p) {
  if (penSet_ && penUse_ == PenUse::Null) return;
  p->setPen(Qt::NoPen);
  penSet_ = true;
  penUse_ = PenUse::Null;
}

// s.brushOrg is in device pixels and the painter wants logical units, hence the conversion.
// Methods that put another brush or origin on the painter clear brushSet_ so that this one is
// applied again.
void DcImpl::ApplyBrush(QPainter* p) {
  if (brushSet_ && appliedBrush_ == s.brush->serial) return;
  p->setBrush(s.brush->qbrush);
  p->setBrushOrigin(ToLogical(s.brushOrg));
  brushSet_ = true;
  appliedBrush_ = s.brush->serial;
}

void DcImpl::ApplyFont(QPainter* p) {
  FontData* f = Font();
  if (fontSet_ && appliedFont_ == f->serial && appliedExtra_ == s.charExtra) return;
  // The extra spacing goes on a copy, because the font object can be selected elsewhere and must
  // keep its own spacing.
  if (s.charExtra) {
    QFont q = f->qfont;
    q.setLetterSpacing(QFont::AbsoluteSpacing, s.charExtra);
    p->setFont(q);
  } else {
    p->setFont(f->qfont);
  }
  // The painter holds the font as resolved for its device: the text cache keys on that.
  drawFontId_ = FontLayoutId(p->font());
  fontSet_ = true;
  appliedFont_ = f->serial;
  appliedExtra_ = s.charExtra;
}

FontData* DcImpl::Font() const {
  // Resolved on each access, so callers should fetch the font through here rather than read s.font
  // themselves.
  s.font->Resolve();
  return s.font.get();
}

// ---- Objects.
HGDIOBJ DcImpl::Select(HGDIOBJ h) {
  if (deleted) return nullptr;
  std::shared_ptr<ObjData> d = LookupObject(h);
  if (!d) return nullptr;
  return SelectData(d);
}

// Returns the handle that was selected before, or null when the object is refused. The new object
// is counted before the old one is released, and reselecting the same object changes no counts.
// Pens, brushes and fonts are not sent to the painter here: the Apply methods notice the new
// serial at the next drawing call.
HGDIOBJ DcImpl::SelectData(const std::shared_ptr<ObjData>& d) {
  if (deleted || !d) return nullptr;
  HGDIOBJ prev = nullptr;
  switch (d->kind) {
    case Kind::Pen:
      prev = s.pen->handle;
      if (s.pen != d) {
        AddSelected(d.get());
        // The local pointer keeps the old pen alive until ReleaseSelected has finished with it.
        // The brush, font and bitmap cases do the same.
        std::shared_ptr<PenData> old = std::move(s.pen);
        s.pen = std::static_pointer_cast<PenData>(d);
        ReleaseSelected(old.get());
      }
      return prev;
    case Kind::Brush:
      prev = s.brush->handle;
      if (s.brush != d) {
        AddSelected(d.get());
        std::shared_ptr<BrushData> old = std::move(s.brush);
        s.brush = std::static_pointer_cast<BrushData>(d);
        ReleaseSelected(old.get());
      }
      return prev;
    case Kind::Font:
      prev = s.font->handle;
      if (s.font != d) {
        AddSelected(d.get());
        std::shared_ptr<FontData> old = std::move(s.font);
        s.font = std::static_pointer_cast<FontData>(d);
        ReleaseSelected(old.get());
      }
      return prev;
    case Kind::Bitmap: {
      // Only a memory DC takes a bitmap, and a bitmap sits in one DC at a time.
      if (!memory) return nullptr;
      auto bmp = std::static_pointer_cast<BitmapData>(d);
      if (bmp->selectedIn && bmp->selectedIn != this) return nullptr;
      prev = s.bitmap ? s.bitmap->handle : nullptr;
      if (s.bitmap != bmp) {
        // The painter still works on the old bitmap's image, so it has to end before that bitmap
        // is released.
        EndPainter();
        AddSelected(bmp.get());
        // Stock bitmaps are never marked, so the check above lets several DCs hold one at the same
        // time.
        if (!bmp->stock) bmp->selectedIn = this;
        std::shared_ptr<BitmapData> old = std::move(s.bitmap);
        s.bitmap = bmp;
        if (old) {
          if (old->selectedIn == this) old->selectedIn = nullptr;
          ReleaseSelected(old.get());
        }
        TargetFromBitmap();
      }
      return prev;
    }
    default:
      return nullptr;
  }
}

// Returns the depth of the stack after the push, 1 for the first save, which RestoreDC accepts as
// its positive argument. 0 means failure.
int DcImpl::SaveDC() {
  if (deleted) return 0;
  saved.push_back(s);
  // Saved states hold their objects as selected ones.
  AddSelected(s.pen.get());
  AddSelected(s.brush.get());
  AddSelected(s.font.get());
  if (s.bitmap) AddSelected(s.bitmap.get());
  return int(saved.size());
}

// A positive n names a level and a negative one counts back from the top. With three saved states,
// -1 restores index 2, while 1 restores index 0 and discards the other two. 0 maps to index -1 and
// fails, as does a level that does not exist; the DC is then unchanged.
BOOL DcImpl::RestoreDC(int n) {
  if (deleted) return FALSE;
  int count = int(saved.size());
  int index = n < 0 ? count + n : n - 1;    // -1 = the last saved state
  if (index < 0 || index >= count) return FALSE;
  // Copied out first, because the resize below destroys the entry.
  DcState restored = saved[size_t(index)];
  // The restored state's objects stay counted (they were counted when saved); drop the counts of
  // the states popped above it and of the current one.
  for (int i = count - 1; i >= index; --i) {
    DcState& st = saved[size_t(i)];
    if (i != index) {
      ReleaseSelected(st.pen.get());
      ReleaseSelected(st.brush.get());
      ReleaseSelected(st.font.get());
      if (st.bitmap) ReleaseSelected(st.bitmap.get());
    }
  }
  saved.resize(size_t(index));
  // Held across the assignment so that the old bitmap can still be unmarked and released
  // afterwards.
  std::shared_ptr<BitmapData> oldBitmap = s.bitmap;
  ReleaseSelected(s.pen.get());
  ReleaseSelected(s.brush.get());
  ReleaseSelected(s.font.get());
  s = std::move(restored);
  // The target and painter change only when the bitmap does.
  if (oldBitmap != s.bitmap) {
    if (oldBitmap) {
      if (oldBitmap->selectedIn == this) oldBitmap->selectedIn = nullptr;
      ReleaseSelected(oldBitmap.get());
    }
    if (s.bitmap && !s.bitmap->stock) s.bitmap->selectedIn = this;
    TargetFromBitmap();
  } else if (oldBitmap) {
    // The same bitmap was counted once for the current state and once for the saved one. One state
    // remains, so one count goes.
    ReleaseSelected(oldBitmap.get());
  }
  // The restored clip and mapping may differ even when the bitmap is the same.
  effValid_ = false;
  StateChanged();
  return TRUE;
}

// ---- Coordinates.
QTransform DcImpl::Transform() const {
  // Logical to device mapping. Without scaling only the origins matter.
  if (!Scaled()) {
    return QTransform::fromTranslate(s.vpOrg.x() - s.winOrg.x(), s.vpOrg.y() - s.winOrg.y());
  }
  // A window extent of zero counts as scale 1, which avoids dividing by zero. With window extent
  // 200, viewport extent 100, window origin 10 and viewport origin 5, the scale is 0.5 and the
  // offset 5 - 10 * 0.5 = 0, so logical 10 lands on device 5, the viewport origin.
  double sx = s.winExt.width() ? double(s.vpExt.width()) / s.winExt.width() : 1.0;
  double sy = s.winExt.height() ? double(s.vpExt.height()) / s.winExt.height() : 1.0;
  if (s.mapMode == MM_ISOTROPIC) {
    // Both axes take the smaller scale, each keeping its direction: 2 and -0.5 become 0.5 and
    // -0.5.
    double m = std::min(std::fabs(sx), std::fabs(sy));
    sx = sx < 0 ? -m : m;
    sy = sy < 0 ? -m : m;
  }
  return QTransform(sx, 0, 0, sy, s.vpOrg.x() - s.winOrg.x() * sx, s.vpOrg.y() - s.winOrg.y() * sy);
}

// Scaled results go to the nearest pixel, with halves away from zero: 2.5 gives 3 and -2.5 gives
// -3.
QPoint DcImpl::ToDevice(QPoint p) const {
  if (!Scaled()) return p + s.vpOrg - s.winOrg;
  QPointF q = Transform().map(QPointF(p));
  return QPoint(int(std::lround(q.x())), int(std::lround(q.y())));
}

// Not an exact inverse of ToDevice once scaling rounds: at scale 0.5, logical 3 maps to device 2,
// and that maps back to logical 4.
QPoint DcImpl::ToLogical(QPoint p) const {
  if (!Scaled()) return p - s.vpOrg + s.winOrg;
  QPointF q = Transform().inverted().map(QPointF(p));
  return QPoint(int(std::lround(q.x())), int(std::lround(q.y())));
}

// Maps the two corners, the far one exclusive, and sorts them again because a negative scale flips
// the rectangle. With y scaled by -1, a 10 x 5 rectangle at (0, 0) becomes the one at (0, -5).
QRect DcImpl::ToDevice(const QRect& r) const {
  QPoint a = ToDevice(r.topLeft());
  QPoint b = ToDevice(QPoint(r.left() + r.width(), r.top() + r.height()));
  return Normalized(a.x(), a.y(), b.x(), b.y());
}

QRect DcImpl::ToLogical(const QRect& r) const {
  QPoint a = ToLogical(r.topLeft());
  QPoint b = ToLogical(QPoint(r.left() + r.width(), r.top() + r.height()));
  return Normalized(a.x(), a.y(), b.x(), b.y());
}

QRect DcImpl::SurfaceRect() const {
  if (target_) return QRect(0, 0, target_->width(), target_->height());
  // Reached with a stock bitmap, which gives no target but still has a size. A DC with neither
  // counts as one pixel.
  if (s.bitmap) return QRect(0, 0, s.bitmap->image.width(), s.bitmap->image.height());
  return QRect(0, 0, 1, 1);
}

// The visible area in device pixels: surface, attach clip and the DC's own clip intersected, and
// cached until effValid_ is cleared. effRect_ and effBox_ are refreshed only here, so call this
// before reading them. Code that changes the target or a clip has to clear effValid_.
const QRegion& DcImpl::EffectiveClip() const {
  if (!effValid_) {
    QRegion r(SurfaceRect());
    if (hasAttachClip_) r &= attachClip_;
    if (s.hasClip) r &= s.clip;
    eff_ = r;
    // An empty region has no rectangles and counts as simple too; effBox_ is then empty.
    effRect_ = r.rectCount() <= 1;
    effBox_ = r.boundingRect();
    effValid_ = true;
  }
  return eff_;
}

bool DcImpl::Visible(QPoint device) const {
  const QRegion& r = EffectiveClip();
  return effRect_ ? effBox_.contains(device) : r.contains(device);
}

// ---- Clipping.
int DcImpl::ClipResult() const {
  const QRegion& r = EffectiveClip();
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The rectangle is in logical units and is copied; null turns it off. It reaches the painter in
// Begin only and is no part of EffectiveClip, so Visible, ClipBox and direct pixel writes do not
// take it into account.
void DcImpl::SetTempClip(const QRect* logical) {
  tempClipOn_ = logical != nullptr;
  if (logical) tempClip_ = *logical;
  clipDirty_ = true;
}

// The two flags stand for two copies: effValid_ for the cached region, clipDirty_ for the clip
// inside the painter.
void DcImpl::ClipUpdated() {
  effValid_ = false;
  clipDirty_ = true;
}

int DcImpl::IntersectClip(const QRect& logical) {
  if (deleted) return ERROR;
  // The clip is stored in device pixels, so later changes of the mapping do not move it.
  QRect d = ToDevice(logical);
  if (s.hasClip) s.clip &= d;
  else { s.clip = QRegion(d); s.hasClip = true; }
  ClipUpdated();
  return ClipResult();
}

int DcImpl::ExcludeClip(const QRect& logical) {
  if (deleted) return ERROR;
  QRect d = ToDevice(logical);
  // There must be something to subtract from, so a DC without a clip starts with the whole
  // surface. Excluding the top 40 rows of a 100 x 100 surface leaves one 100 x 60 rectangle.
  if (!s.hasClip) { s.clip = QRegion(SurfaceRect()); s.hasClip = true; }
  s.clip -= d;
  ClipUpdated();
  return ClipResult();
}

// The region is in device pixels. A null region removes the clip and is accepted only with
// RGN_COPY.
int DcImpl::SelectClip(const QRegion* rgn, int mode) {
  if (deleted) return ERROR;
  if (!rgn) {
    if (mode != RGN_COPY) return ERROR;
    s.hasClip = false;
    s.clip = QRegion();
    ClipUpdated();
    return ClipResult();
  }
  // For the combining modes, no clip means the whole surface. An unknown mode returns before
  // s.hasClip is set, leaving the state as it was.
  QRegion current = s.hasClip ? s.clip : QRegion(SurfaceRect());
  switch (mode) {
    case RGN_COPY: s.clip = *rgn; break;
    case RGN_AND: s.clip = current & *rgn; break;
    case RGN_OR: s.clip = current | *rgn; break;
    case RGN_XOR: s.clip = current ^ *rgn; break;
    case RGN_DIFF: s.clip = current - *rgn; break;
    default: return ERROR;
  }
  s.hasClip = true;
  ClipUpdated();
  return ClipResult();
}

int DcImpl::OffsetClip(int dx, int dy) {
  if (deleted) return ERROR;
  if (s.hasClip) {
    // Mapping both points and taking the difference cancels the origins and leaves the scale: at
    // 0.5, an offset of 10 moves the clip by 5 pixels.
    QPoint a = ToDevice(QPoint(0, 0)), b = ToDevice(QPoint(dx, dy));
    s.clip.translate(b - a);
    ClipUpdated();
  }
  return ClipResult();
}

int DcImpl::ClipBox(RECT* rc) const {
  if (!rc) return ERROR;
  const QRegion& r = EffectiveClip();
  if (r.isEmpty()) { *rc = RECT{0, 0, 0, 0}; return NULLREGION; }
  // The region is kept in device pixels, but callers get the box in logical units.
  QRect l = ToLogical(r.boundingRect());
  *rc = RECT{l.left(), l.top(), l.left() + l.width(), l.top() + l.height()};
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// ---- Lines.
// ---- One-pixel lines, drawn as the platform draws them: the pixels of the line from a with b
// left out, minor coordinate rounded to the nearest pixel (halves towards a), dashes counted in
// pixels from a, and every pixel once, so XOR drawing twice restores what was there.
namespace {

struct CopyOp { QRgb c; QRgb operator()(QRgb) const { return c; } };
// The mask leaves the destination's top byte alone; XOR of two opaque pixels would otherwise clear
// it. FF102030 with pen FF0000FF gives FF1020CF, and a second pass gives FF102030 again.
struct XorOp { QRgb c; QRgb operator()(QRgb d) const { return d ^ (c & 0x00FFFFFFu); } };
struct NotXorOp { QRgb c; QRgb operator()(QRgb d) const { return 0xFF000000u | (~(d ^ c) & 0x00FFFFFFu); } };
struct Rop2Op {
  QRgb c;
  unsigned code;   // R2_* - 1: bit k is the result for pen bit (k & 2), destination bit (k & 1)
  QRgb operator()(QRgb d) const {
    uint32_t r = 0;
    // Builds the result from the truth table. R2_MASKPEN is 9, so the code is 8 and only k = 3 is
    // set, giving c & d. R2_COPYPEN is 13, so the code is 12: k = 2 and k = 3 together give c
    // whatever d is.
    for (unsigned k = 0; k < 4; ++k)
      if ((code >> k) & 1) r |= ((k & 2) ? c : ~c) & ((k & 1) ? d : ~d);
    return 0xFF000000u | (r & 0x00FFFFFFu);
  }
};

struct LinePlot {
  uchar* bits;
  qsizetype bpl;
  // The clip box: left, top, width and height. The sizes are unsigned so that one comparison can
  // reject positions on both sides.
  int cl, ct;
  unsigned cw, ch;
};

// The pixels of a line as steps i = 0 .. n-1 along the major axis; the minor offset of step i is
// floor((n - 1 + 2 m i) / 2n) (m = minor length), which rounds halves towards the start.
struct LineWalk {
  // The start pixel, the step direction on each axis, and which axis is the major one.
  long long ax, ay;
  int sx, sy;
  bool xMajor;
  // The major and minor lengths, with m <= n. From (0,0) to (4,2), n is 4 and m is 2; the minor
  // offsets floor((3 + 4i) / 8) for i = 0 to 3 are 0, 0, 1, 1.
  long long n, m;
  // Steps [first, last) whose pixels fall inside [l, r) x [t, b).
  bool Clip(int l, int t, int r, int b, long long* first, long long* last) const {
    // The range is solved arithmetically instead of by walking, so the part of a long line outside
    // the box costs nothing, while the pixels inside are the same as for the unclipped line.
    long long lo = 0, hi = n;
    long long majA = xMajor ? ax : ay, minA = xMajor ? ay : ax;
    int smaj = xMajor ? sx : sy, smin = xMajor ? sy : sx;
    long long majLo = xMajor ? l : t, majHi = xMajor ? r : b;
    long long minLo = xMajor ? t : l, minHi = xMajor ? b : r;
    // Major axis: majA + smaj * i in [majLo, majHi).
    if (smaj > 0) { lo = std::max(lo, majLo - majA); hi = std::min(hi, majHi - majA); }
    else { lo = std::max(lo, majA - majHi + 1); hi = std::min(hi, majA - majLo + 1); }
    // Minor axis: minA + smin * q(i) in [minLo, minHi), q non-decreasing in i.
    long long qa, qb;
    // qa and qb are the smallest and largest minor offsets that lie inside the box.
    if (smin > 0) { qa = minLo - minA; qb = minHi - 1 - minA; }
    else { qa = minA - minHi + 1; qb = minA - minLo; }
    // The offsets of the line run from 0 to m, so nothing is visible if the two ranges do not
    // meet. first and last are not written on this way out.
    if (qb < 0 || qa > m) return false;
    if (m > 0) {
      // Lengths can reach 2^32, so twoN * qa can exceed 64 bits.
      __int128 twoN = 2 * (__int128)n, twoM = 2 * (__int128)m;
      if (qa > 0) {
        // First step whose offset reaches qa, rounded up. In the (0,0)-(4,2) line with qa = 1,
        // need is 8 - 3 = 5 and i0 = (5 + 3) / 4 = 2, the first step with offset 1.
        __int128 need = twoN * qa - (n - 1);                 // 2 m i >= need
        long long i0 = (long long)((need + twoM - 1) / twoM);
        lo = std::max(lo, i0);
      }
      if (qb < m) {
        // First step whose offset passes qb, used as the exclusive end. In the same line with qb =
        // 0, limit is 5 and i1 is 2, which keeps steps 0 and 1.
        __int128 limit = twoN * (qb + 1) - (n - 1);          // 2 m i < limit
        long long i1 = (long long)((limit + twoM - 1) / twoM);
        hi = std::min(hi, i1);
      }
    }
    *first = lo;
    *last = hi;
    return lo < hi;
  }
  // Position and error term at step i.
  void At(long long i, long long* x, long long* y, long long* r) const {
    // Lets a clipped walk start in the middle with the exact error term. At step 2 of the
    // (0,0)-(4,2) line num is 11, so the offset is 1 and the remainder 3. n must not be 0; Clip
    // returns false for such a line before this is called.
    __int128 num = (__int128)(n - 1) + 2 * (__int128)m * i;
    long long q = (long long)(num / (2 * (__int128)n));
    *r = (long long)(num % (2 * (__int128)n));
    long long maj = (xMajor ? ax : ay) + (xMajor ? sx : sy) * i;
    long long min = (xMajor ? ay : ax) + (xMajor ? sy : sx) * q;
    *x = xMajor ? maj : min;
    *y = xMajor ? min : maj;
  }
};

LineWalk Walk(QPoint a, QPoint b) {
  LineWalk w;
  w.ax = a.x();
  w.ay = a.y();
  // Widened before subtracting, as the difference of two ints can overflow an int.
  long long dx = (long long)b.x() - a.x(), dy = (long long)b.y() - a.y();
  long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  w.sx = dx > 0 ? 1 : -1;
  w.sy = dy > 0 ? 1 : -1;
  // Exact diagonals count as x-major.
  w.xMajor = adx >= ady;
  w.n = w.xMajor ? adx : ady;
  w.m = w.xMajor ? ady : adx;
  return w;
}

// Where a dash pattern stands at step i: the entry and the pixels left in it.
void DashAt(const std::vector<int>& dashes, long long i, size_t* entry, int* left, bool* lit) {
  long long total = 0;
  for (int d : dashes) total += d;
  // Finds the entry by remainder, so a clipped line shows the same dashes as an unclipped one.
  // With the pattern 18, 6, step 20 is 2 pixels into the gap and 4 are left. Even entries are lit.
  // The pattern must hold a positive length, or the loop below would not end.
  long long pos = total > 0 ? i % total : 0;
  size_t k = 0;
  while (pos >= dashes[k]) { pos -= dashes[k]; k = (k + 1) % dashes.size(); }
  *entry = k;
  *left = int(dashes[k] - pos);
  *lit = (k % 2) == 0;
}

// Writes the line straight into the image bits, so the box in lp has to lie inside the image. The
// on operation applies to lit pixels; off applies to dash gaps, and only when gaps is set.
template <class Op>
void Bresenham(const LinePlot& lp, QPoint a, QPoint b, Op on, Op off, const std::vector<int>* dashes,
               bool gaps) {
  LineWalk w = Walk(a, b);
  long long first, last;
  if (!w.Clip(lp.cl, lp.ct, lp.cl + int(lp.cw), lp.ct + int(lp.ch), &first, &last)) return;
  long long x64, y64, r;
  w.At(first, &x64, &y64, &r);
  int x = int(x64), y = int(y64);
  if (!dashes && w.m == 0) {
    // Level and upright solid lines: the clipped steps lie inside the box, each pixel once.
    int count = int(last - first);
    if (w.xMajor) {
      // A leftward run starts at its right end, so its lowest column is x - count + 1: four pixels
      // from column 9 are columns 6 to 9. The order of writing does not matter because each pixel
      // depends only on itself.
      QRgb* q = reinterpret_cast<QRgb*>(lp.bits + qsizetype(y) * lp.bpl) + (w.sx > 0 ? x : x - count + 1);
      for (int i = 0; i < count; ++i) q[i] = on(q[i]);
    } else {
      uchar* row = lp.bits + qsizetype(w.sy > 0 ? y : y - count + 1) * lp.bpl;
      for (int i = 0; i < count; ++i, row += lp.bpl) {
        QRgb* q = reinterpret_cast<QRgb*>(row) + x;
        *q = on(*q);
      }
    }
    return;
  }
  // r carries on from the remainder that At returned: each step adds 2m, and reaching 2n moves the
  // minor axis by one. As m <= n, one subtraction is enough.
  const long long twoN = 2 * w.n, step = 2 * w.m;
  size_t dash = 0;
  int left = 0;
  bool lit = true;
  if (dashes) DashAt(*dashes, first, &dash, &left, &lit);
  for (long long i = first; i < last; ++i) {
    if (!dashes || lit || gaps) {
      // A negative difference turns into a large unsigned number, so each comparison checks both
      // ends.
      if (unsigned(x - lp.cl) < lp.cw && unsigned(y - lp.ct) < lp.ch) {
        QRgb* q = reinterpret_cast<QRgb*>(lp.bits + qsizetype(y) * lp.bpl) + x;
        *q = (!dashes || lit) ? on(*q) : off(*q);
      }
    }
    // Gap pixels count down too, even when they are not drawn.
    if (dashes && --left == 0) {
      dash = (dash + 1) % dashes->size();
      left = (*dashes)[dash];
      lit = !lit;
    }
    r += step;
    if (w.xMajor) {
      x += w.sx;
      if (r >= twoN) { r -= twoN; y += w.sy; }
    } else {
      y += w.sy;
      if (r >= twoN) { r -= twoN; x += w.sx; }
    }
  }
}

// The same pixels inside a box, for targets the fast path does not take (complex clip, other
// formats); the painter clips them further.
void LinePoints(QPoint a, QPoint b, const QRect& box, const std::vector<int>* dashes, QVector<QPoint>* on,
                QVector<QPoint>* off) {
  // Clipping to the box first bounds the lists by the box, not by the length of the line. Gap
  // pixels are collected in off regardless of the background mode; the caller decides whether to
  // draw them.
  LineWalk w = Walk(a, b);
  long long first, last;
  if (!w.Clip(box.left(), box.top(), box.left() + box.width(), box.top() + box.height(), &first, &last)) return;
  long long x64, y64, r;
  w.At(first, &x64, &y64, &r);
  int x = int(x64), y = int(y64);
  const long long twoN = 2 * w.n, step = 2 * w.m;
  size_t dash = 0;
  int left = 0;
  bool lit = true;
  if (dashes) DashAt(*dashes, first, &dash, &left, &lit);
  for (long long i = first; i < last; ++i) {
    (lit ? on : off)->push_back(QPoint(x, y));
    if (dashes && --left == 0) { dash = (dash + 1) % dashes->size(); left = (*dashes)[dash]; lit = !lit; }
    r += step;
    if (w.xMajor) { x += w.sx; if (r >= twoN) { r -= twoN; y += w.sy; } }
    else { y += w.sy; if (r >= twoN) { r -= twoN; x += w.sx; } }
  }
}

}  // namespace

void DcImpl::ThinLine(QPainter* p, QPoint a, QPoint b) {
  // The line is walked in device pixels, so a thin pen stays one pixel wide under a scaled
  // mapping.
  QPoint da = ToDevice(a), db = ToDevice(b);
  // The end pixel is left out, so a line within one pixel draws nothing.
  if (da == db) return;
  const PenData& pen = *s.pen;
  const std::vector<int>* dashes = pen.styled && !pen.dashes.empty() ? &pen.dashes : nullptr;
  // Gaps take the background colour only in OPAQUE mode; in the other case they leave the image
  // untouched.
  bool gaps = dashes && s.bkMode == OPAQUE;
  QRgb bk = ToQRgb(s.bk);
  // Also refreshes effRect_ and effBox_, which the rest of the method reads.
  const QRegion& clip = EffectiveClip();
  if (effRect_ && IsRgbFormat(target_->format())) {
    if (effBox_.isEmpty()) return;
    // constBits() does not detach the image. A detach would move the writes to a copy that the
    // painter does not share.
    LinePlot lp{const_cast<uchar*>(target_->constBits()), target_->bytesPerLine(), effBox_.left(),
                effBox_.top(), unsigned(effBox_.width()), unsigned(effBox_.height())};
    // Three common modes have their own operation; the others go through the truth table of
    // Rop2Op.
    switch (s.rop2) {
      case R2_COPYPEN: Bresenham(lp, da, db, CopyOp{pen.rgb}, CopyOp{bk}, dashes, gaps); break;
      case R2_XORPEN: Bresenham(lp, da, db, XorOp{pen.rgb}, XorOp{bk}, dashes, gaps); break;
      case R2_NOTXORPEN: Bresenham(lp, da, db, NotXorOp{pen.rgb}, NotXorOp{bk}, dashes, gaps); break;
      case R2_NOP: break;
      default: {
        unsigned code = unsigned(s.rop2 - 1) & 0xF;
        Bresenham(lp, da, db, Rop2Op{pen.rgb, code}, Rop2Op{bk, code}, dashes, gaps);
        break;
      }
    }
  } else {
    if (clip.isEmpty()) return;
    QVector<QPoint> on, off;
    LinePoints(da, db, effBox_, dashes, &on, &off);
    // The points are already device pixels, so they must not be mapped a second time.
    p->setTransform(QTransform());
    QPen dot(QColor(pen.rgb));
    dot.setWidth(0);
    if (gaps && !off.isEmpty()) {
      dot.setColor(QColor(bk));
      p->setPen(dot);
      p->drawPoints(off.constData(), int(off.size()));
      dot.setColor(QColor(pen.rgb));
    }
    p->setPen(dot);
    p->drawPoints(on.constData(), int(on.size()));
    // The painter now holds the dot pen, so the next Apply call has to set its own.
    penUse_ = PenUse::None;
    xformDirty_ = true;
    // The painter's clip is set in logical units under the transform: set it again.
    clipDirty_ = true;
  }
  // The dirty area is the box of the line cut to the clip. Both corners are inclusive here, which
  // is why the rectangle is built from two points.
  int dl = std::max(std::min(da.x(), db.x()), effBox_.left()), dr = std::min(std::max(da.x(), db.x()), effBox_.right());
  int dt = std::max(std::min(da.y(), db.y()), effBox_.top()), dbm = std::min(std::max(da.y(), db.y()), effBox_.bottom());
  if (dl <= dr && dt <= dbm) AddDirtyDevice(QRect(QPoint(dl, dt), QPoint(dr, dbm)));
}

// Draws one piece with the selected pen: thin pens pixel by pixel, wider ones through Qt. The
// caller must already have set the composition mode. Both ways record their own dirty area.
void DcImpl::Segment(QPainter* p, QPoint a, QPoint b) {
  const PenData& pen = *s.pen;
  if (pen.null || a == b) return;
  if (pen.thin) { ThinLine(p, a, b); return; }
  ApplyLinePen(p);
  p->drawLine(a, b);
  // Half the width plus one covers the stroke on either side: 3 for a pen of width 5. The extra 1
  // on the right and bottom makes those edges exclusive.
  int w = pen.width / 2 + 1;
  AddDirtyLogical(std::min(a.x(), b.x()) - w, std::min(a.y(), b.y()) - w,
                  std::max(a.x(), b.x()) + w + 1, std::max(a.y(), b.y()) + w + 1);
}

BOOL DcImpl::LineTo(int x, int y) {
  if (deleted) return FALSE;
  QPoint a = s.cp, b(x, y);
  // The current position moves even if the pen is null or there is no target, so later relative
  // drawing starts from the right place.
  s.cp = b;
  if (s.pen->null) return TRUE;
  QPainter* p = Begin(Use::Line);
  if (!p) return TRUE;
  SetComposition(Rop2Mode());
  Segment(p, a, b);
  return TRUE;
}

BOOL DcImpl::Polyline(const POINT* pts, int n, bool fromCp) {
  // From the current position one point makes a line; otherwise two are needed. Only the first
  // form moves the current position.
  if (deleted || !pts || n < (fromCp ? 1 : 2)) return FALSE;
  QPoint a = fromCp ? s.cp : QPoint(pts[0].x, pts[0].y);
  int first = fromCp ? 0 : 1;
  if (fromCp) s.cp = QPoint(pts[n - 1].x, pts[n - 1].y);
  if (s.pen->null) return TRUE;
  QPainter* p = Begin(Use::Line);
  if (!p) return TRUE;
  SetComposition(Rop2Mode());
  if (!s.pen->thin) {
    // Wide pens join their segments.
    QPolygon poly;
    poly.reserve(n + 1);
    poly << a;
    for (int i = first; i < n; ++i) poly << QPoint(pts[i].x, pts[i].y);
    ApplyLinePen(p);
    p->drawPolyline(poly);
    QRect br = poly.boundingRect();
    int w = s.pen->width / 2 + 1;
    AddDirtyLogical(br.left() - w, br.top() - w, br.right() + w + 1, br.bottom() + w + 1);
    return TRUE;
  }
  // Each segment omits its end pixel and the next one begins there, so joints are drawn once and
  // XOR does not cancel them. The very last point stays undrawn.
  for (int i = first; i < n; ++i) {
    QPoint b(pts[i].x, pts[i].y);
    Segment(p, a, b);
    a = b;
  }
  return TRUE;
}

// ---- Shapes.
void DcImpl::FillInterior(QPainter* p, const QRect& r) {
  const BrushData& br = *s.brush;
  if (br.null || r.isEmpty()) return;
  // A hatch pattern covers only its lines, so in OPAQUE mode the background colour goes underneath
  // first.
  if (br.hatched && s.bkMode == OPAQUE) p->fillRect(r, ToQColor(s.bk));
  if (br.solid) p->fillRect(r, QColor(br.rgb));
  else {
    p->setBrushOrigin(ToLogical(s.brushOrg));
    p->fillRect(r, br.qbrush);
  }
  AddDirtyLogical(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void DcImpl::Outline(QPainter* p, const QPoint* pts, int n) {
  // The modulo closes the ring with a segment from the last point to the first. Each corner is
  // drawn by the segment that starts there.
  for (int i = 0; i < n; ++i) Segment(p, pts[i], pts[(i + 1) % n]);
}

// Kind 0 is a rectangle, 1 a rounded one and other values an ellipse. A rounded rectangle without
// a corner size is drawn as a plain one. Edges may come in either order, with right and bottom
// exclusive.
BOOL DcImpl::RectShape(int kind, int l, int t, int r, int b, int cw, int ch) {
  if (deleted) return FALSE;
  l = Clamp(l); t = Clamp(t); r = Clamp(r); b = Clamp(b);
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  QPainter* p = Begin(Use::Shape);
  if (!p) return TRUE;
  SetComposition(Rop2Mode());
  const PenData& pen = *s.pen;
  int w = r - l, h = b - t;
  if (w <= 1 && h <= 1 && pen.null) return TRUE;
  if (kind == 0 || (kind == 1 && (cw <= 0 || ch <= 0))) {
    // Rectangle: the outline covers [l, r-1] x [t, b-1], the brush the inside; without a pen the
    // brush covers [l, r-1) x [t, b-1).
    if (pen.null) { FillInterior(p, QRect(l, t, w - 1, h - 1)); return TRUE; }
    if (pen.thin && pen.style != PS_INSIDEFRAME) {
      // The inside starts one pixel in, so brush and outline never share a pixel, which matters
      // for modes that combine with the destination. Small shapes give an empty rectangle, which
      // FillInterior ignores.
      FillInterior(p, QRect(l + 1, t + 1, w - 2, h - 2));
      if (!pen.styled) {
        QColor c(pen.rgb);
        p->fillRect(QRect(l, t, w, 1), c);
        // The size checks keep a side from being painted twice. At a height of 1 the top and
        // bottom are the same row, and a second XOR pass would erase it.
        if (h > 1) p->fillRect(QRect(l, b - 1, w, 1), c);
        if (h > 2) {
          p->fillRect(QRect(l, t + 1, 1, h - 2), c);
          if (w > 1) p->fillRect(QRect(r - 1, t + 1, 1, h - 2), c);
        }
        AddDirtyLogical(l, t, r, b);
      } else {
        // Dashed sides go through ThinLine, so the pattern starts afresh at each corner.
        QPoint c[4] = {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}};
        Outline(p, c, 4);
      }
      return TRUE;
    }
    // Wide pens centre on the outline; PS_INSIDEFRAME keeps them inside [l, r) x [t, b).
    ApplyLinePen(p);
    ApplyBrush(p);
    if (pen.style == PS_INSIDEFRAME) {
      // Moving the path in by half the width puts the whole stroke inside: a pen of width 4 on a
      // 20-wide shape runs from 2 to 18 and covers 0 to 20.
      double half = pen.width / 2.0;
      p->drawRect(QRectF(l + half, t + half, w - pen.width, h - pen.width));
    } else {
      p->drawRect(QRect(l, t, w - 1, h - 1));
    }
    AddDirtyLogical(l - pen.width, t - pen.width, r + pen.width, b + pen.width);
    return TRUE;
  }
  QRectF box(l, t, w - 1, h - 1);
  if (pen.style == PS_INSIDEFRAME && !pen.thin) {
    double half = pen.width / 2.0;
    box = QRectF(l + half, t + half, w - pen.width, h - pen.width);
  }
  if (pen.null) { ApplyNoPen(p); box = QRectF(l, t, w - 1, h - 1); }
  else ApplyLinePen(p);
  ApplyBrush(p);
  if (s.brush->hatched && s.bkMode == OPAQUE) {
    // save and restore bring back the pen and brush that the Apply methods have recorded, so their
    // cached state stays true.
    p->save();
    p->setPen(Qt::NoPen);
    p->setBrush(ToQColor(s.bk));
    if (kind == 1) p->drawRoundedRect(box, cw / 2.0, ch / 2.0);
    else p->drawEllipse(box);
    p->restore();
  }
  if (kind == 1) p->drawRoundedRect(box, cw / 2.0, ch / 2.0);
  else p->drawEllipse(box);
  AddDirtyLogical(l - pen.width, t - pen.width, r + pen.width, b + pen.width);
  return TRUE;
}

// Kind 0 is an open arc, 1 a pie and other values a chord. The two points only give directions
// from the centre and need not lie on the ellipse.
BOOL DcImpl::ArcShape(int kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  if (deleted) return FALSE;
  l = Clamp(l); t = Clamp(t); r = Clamp(r); b = Clamp(b);
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  QPainter* p = Begin(Use::Shape);
  if (!p) return TRUE;
  SetComposition(Rop2Mode());
  QRectF box(l, t, r - l - 1, b - t - 1);
  double cx = box.center().x(), cy = box.center().y();
  double rx = box.width() / 2, ry = box.height() / 2;
  // Boxes one pixel wide or high have no radius, and the angles below divide by it.
  if (rx <= 0 || ry <= 0) return TRUE;
  // Angles of the radials on the ellipse, counter-clockwise from 3 o'clock.
  double a1 = std::atan2(-(y1 - cy) / ry, (x1 - cx) / rx) * 180.0 / M_PI;
  // y is negated because it grows downwards while the angles run counter-clockwise. Dividing by
  // the radii turns the direction into the ellipse's own angle, as drawArc expects.
  double a2 = std::atan2(-(y2 - cy) / ry, (x2 - cx) / rx) * 180.0 / M_PI;
  double span = a2 - a1;
  if (s.arcDir == AD_CLOCKWISE) {
    // Adding 720 keeps the argument positive. From 90 to 0 degrees, clockwise gives -90 and
    // counter-clockwise 270. Equal angles mean the full ellipse.
    span = -std::fmod(a1 - a2 + 720.0, 360.0);
    if (span == 0) span = -360;
  } else {
    span = std::fmod(span + 720.0, 360.0);
    if (span == 0) span = 360;
  }
  // Qt takes sixteenths of a degree, so 90 degrees is 1440.
  int start16 = int(std::lround(a1 * 16)), span16 = int(std::lround(span * 16));
  if (kind == 0) {
    if (s.pen->null) return TRUE;
    ApplyLinePen(p);
    p->setBrush(Qt::NoBrush);
    // The painter's brush was just replaced, so the next ApplyBrush must not be skipped.
    brushSet_ = false;
    p->drawArc(box, start16, span16);
  } else {
    if (s.pen->null) ApplyNoPen(p);
    else ApplyLinePen(p);
    ApplyBrush(p);
    if (kind == 1) p->drawPie(box, start16, span16);
    else p->drawChord(box, start16, span16);
  }
  int w = s.pen->width;
  AddDirtyLogical(l - w, t - w, r + w, b + w);
  return TRUE;
}

BOOL DcImpl::Polygon(const POINT* pts, const int* counts, int polys) {
  if (deleted || !pts || !counts || polys < 1) return FALSE;
  QPainter* p = Begin(Use::Shape);
  if (!p) return TRUE;
  SetComposition(Rop2Mode());
  QPainterPath path;
  // The rings share one path, so the fill rule works across them: with the alternate rule, a ring
  // inside another leaves a hole.
  path.setFillRule(s.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  int at = 0;
  QRect bound;
  std::vector<std::vector<QPoint>> rings;
  for (int k = 0; k < polys; ++k) {
    int n = counts[k];
    // A ring this short fails the call before anything is drawn, since the rings are only
    // collected at this point.
    if (n < 2) return FALSE;
    QPolygon poly(n);
    std::vector<QPoint> ring;
    for (int i = 0; i < n; ++i) {
      poly.setPoint(i, pts[at + i].x, pts[at + i].y);
      ring.push_back(QPoint(pts[at + i].x, pts[at + i].y));
    }
    at += n;
    path.addPolygon(poly);
    path.closeSubpath();
    bound |= poly.boundingRect();
    rings.push_back(std::move(ring));
  }
  const BrushData& br = *s.brush;
  if (!br.null) {
    ApplyNoPen(p);
    if (br.hatched && s.bkMode == OPAQUE) p->fillPath(path, ToQColor(s.bk));
    p->setBrushOrigin(ToLogical(s.brushOrg));
    p->fillPath(path, br.qbrush);
  }
  if (!s.pen->null) {
    // Thin outlines are walked pixel by pixel like other thin lines; wide ones are stroked as a
    // path so that their corners join.
    if (s.pen->thin) {
      for (auto& ring : rings) Outline(p, ring.data(), int(ring.size()));
    } else {
      ApplyLinePen(p);
      p->setBrush(Qt::NoBrush);
      brushSet_ = false;
      p->drawPath(path);
    }
  }
  int w = s.pen->width;
  AddDirtyLogical(bound.left() - w, bound.top() - w, bound.right() + w + 1, bound.bottom() + w + 1);
  return TRUE;
}

BOOL DcImpl::Bezier(const POINT* pts, int n) {
  // A chain needs a start point and three more per curve: 4 points make one curve, 7 make two, and
  // 5 are refused.
  if (deleted || !pts || n < 4 || (n - 1) % 3) return FALSE;
  QPainter* p = Begin(Use::Line);
  if (!p || s.pen->null) return TRUE;
  SetComposition(Rop2Mode());
  QPainterPath path(QPointF(pts[0].x, pts[0].y));
  for (int i = 1; i + 2 < n; i += 3)
    path.cubicTo(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pts[i + 2].x, pts[i + 2].y);
  ApplyLinePen(p);
  p->setBrush(Qt::NoBrush);
  brushSet_ = false;
  p->drawPath(path);
  QRect br = path.boundingRect().toAlignedRect();
  int w = s.pen->width;
  AddDirtyLogical(br.left() - w, br.top() - w, br.right() + w + 1, br.bottom() + w + 1);
  return TRUE;
}

// ---- Fills (block transfers of the brush: not through ROP2).
void DcImpl::FillRectColor(const QRect& r, QRgb color) {
  if (deleted || r.isEmpty()) return;
  QPainter* p = Begin(Use::Fill);
  if (!p) return;
  // Set explicitly, because an earlier shape may have left a raster operation on the painter.
  SetComposition(QPainter::CompositionMode_SourceOver);
  p->fillRect(r, QColor(color));
  AddDirtyLogical(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

// Takes a brush that need not be the selected one. fillRect does not touch the painter's own
// brush, and the origin set here is the one ApplyBrush uses, so the cached state holds.
void DcImpl::FillRectBrush(const QRect& r, const BrushData& b) {
  if (deleted || r.isEmpty() || b.null) return;
  QPainter* p = Begin(Use::Fill);
  if (!p) return;
  SetComposition(QPainter::CompositionMode_SourceOver);
  if (b.solid) {
    p->fillRect(r, QColor(b.rgb));
  } else {
    if (b.hatched && s.bkMode == OPAQUE) p->fillRect(r, ToQColor(s.bk));
    p->setBrushOrigin(ToLogical(s.brushOrg));
    p->fillRect(r, b.qbrush);
  }
  AddDirtyLogical(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void DcImpl::FrameRect(const QRect& r, const BrushData& b) {
  if (r.width() <= 0 || r.height() <= 0) return;
  int l = r.left(), t = r.top(), w = r.width(), h = r.height();
  FillRectBrush(QRect(l, t, w, 1), b);
  // The height and width checks, and the shorter sides, keep the four strips from overlapping.
  if (h > 1) FillRectBrush(QRect(l, t + h - 1, w, 1), b);
  if (h > 2) {
    FillRectBrush(QRect(l, t + 1, 1, h - 2), b);
    if (w > 1) FillRectBrush(QRect(l + w - 1, t + 1, 1, h - 2), b);
  }
}

void DcImpl::InvertRect(const QRect& r) {
  if (deleted || r.isEmpty()) return;
  QPainter* p = Begin(Use::Fill);
  if (!p) return;
  // The source colour plays no part in this mode, and inverting the same area twice restores it.
  SetComposition(QPainter::RasterOp_NotDestination);
  p->fillRect(r, Qt::black);
  AddDirtyLogical(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void DcImpl::FillRegion(const QRegion& deviceRgn, const BrushData* b, bool invert) {
  if (deleted || deviceRgn.isEmpty()) return;
  QPainter* p = Begin(Use::Fill);
  if (!p) return;
  // The region is in device pixels, so it is filled under the identity; xformDirty_ below makes
  // the next Begin put the mapping back.
  p->setTransform(QTransform());
  if (invert) {
    SetComposition(QPainter::RasterOp_NotDestination);
    for (const QRect& r : deviceRgn) p->fillRect(r, Qt::black);
  } else if (b && !b->null) {
    // The selected brush goes through ROP2; other brushes are copied plainly. The test compares
    // addresses, so an equal but separate brush does not count as selected.
    SetComposition(b == s.brush.get() ? Rop2Mode() : QPainter::CompositionMode_SourceOver);
    // Under the identity the device origin is used unconverted. It differs from what ApplyBrush
    // set, hence brushSet_ is cleared below.
    p->setBrushOrigin(s.brushOrg);
    for (const QRect& r : deviceRgn) {
      if (b->hatched && s.bkMode == OPAQUE) p->fillRect(r, ToQColor(s.bk));
      p->fillRect(r, b->qbrush);
    }
  }
  xformDirty_ = true;
  brushSet_ = false;
  AddDirtyDevice(deviceRgn.boundingRect());
}

COLORREF DcImpl::SetPixel(int x, int y, COLORREF c) {
  if (deleted || !target_) return CLR_INVALID;
  QPoint d = ToDevice(QPoint(x, y));
  // A pixel outside the clip is reported as invalid. This check also keeps the direct write below
  // inside the image.
  if (!Visible(d)) return CLR_INVALID;
  if (IsRgbFormat(target_->format())) {
    // Straight into the image the painter works on (no detach: the painter holds the same bits).
    auto* row = reinterpret_cast<QRgb*>(const_cast<uchar*>(target_->constScanLine(d.y())));
    row[d.x()] = ToQRgb(c);
  } else {
    QPainter* p = Begin(Use::Fill);
    if (!p) return CLR_INVALID;
    // Source mode overwrites the pixel whatever ROP2 is selected.
    SetComposition(QPainter::CompositionMode_Source);
    p->fillRect(QRect(x, y, 1, 1), ToQColor(c));
  }
  AddDirtyDevice(QRect(d.x(), d.y(), 1, 1));
  return c & 0x00FFFFFFu;
}

COLORREF DcImpl::GetPixel(int x, int y) const {
  if (deleted) return CLR_INVALID;
  QPoint d = ToDevice(QPoint(x, y));
  // A stock bitmap gives no target but can still be read.
  const QImage* img = target_ ? target_ : (s.bitmap ? &s.bitmap->image : nullptr);
  if (!img || !QRect(0, 0, img->width(), img->height()).contains(d) || !Visible(d)) return CLR_INVALID;
  QRgb px = img->pixel(d);
  // For this format pixel() returns the stored value, whose colours are already multiplied by
  // alpha.
  if (img->format() == QImage::Format_ARGB32_Premultiplied) px = qUnpremultiply(px);
  return FromQRgb(px);
}

// ---- Gradients.
BOOL DcImpl::Gradient(const TRIVERTEX* v, ULONG nv, const void* mesh, ULONG nm, ULONG mode) {
  if (deleted || !v || !mesh) return FALSE;
  ULONG op = mode & GRADIENT_FILL_OP_FLAG;
  if (op > GRADIENT_FILL_TRIANGLE) return FALSE;
  QPainter* p = Begin(Use::Fill);
  if (!p) return TRUE;
  SetComposition(QPainter::CompositionMode_SourceOver);
  // Vertex colours have 16 bits, of which the high byte is used. From 0x0000 to 0xFF00 at step 50
  // of 100 the result is 255 * 50 / 100 = 127. Steps stay below den, so the end colour itself is
  // not reached.
  auto channel = [](COLOR16 a, COLOR16 b, long num, long den) {
    long ca = a >> 8, cb = b >> 8;
    return int(ca + (cb - ca) * num / den);
  };
  if (op != GRADIENT_FILL_TRIANGLE) {
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    bool horizontal = op == GRADIENT_FILL_RECT_H;
    for (ULONG k = 0; k < nm; ++k) {
      // Indices are checked one rectangle at a time, so those before a bad one are already drawn
      // when the call fails.
      if (rects[k].UpperLeft >= nv || rects[k].LowerRight >= nv) return FALSE;
      const TRIVERTEX& a = v[rects[k].UpperLeft];
      const TRIVERTEX& b = v[rects[k].LowerRight];
      QRect r = Normalized(a.x, a.y, b.x, b.y);
      if (r.isEmpty()) continue;
      // Only the visible part is built; colours still run over the whole rectangle.
      EffectiveClip();
      QRect vis = r & ToLogical(effBox_);
      if (vis.isEmpty()) continue;
      // The colour of column (row) i is a + (b - a) * i / n, from the first vertex's side.
      bool aFirst = horizontal ? a.x <= b.x : a.y <= b.y;
      // Normalized sorts the edges, so the colours are swapped along with them when the first
      // vertex lies on the right or bottom.
      const TRIVERTEX& c0 = aFirst ? a : b;
      const TRIVERTEX& c1 = aFirst ? b : a;
      int n = horizontal ? r.width() : r.height();
      // Offset of the visible part within the whole: if the first 40 columns are clipped, the
      // colours start at step 40 of n, not at 0.
      int from = horizontal ? vis.left() - r.left() : vis.top() - r.top();
      int count = horizontal ? vis.width() : vis.height();
      // The strip is one pixel thick, as the colour changes along one axis only; drawImage
      // stretches it over the visible part.
      QImage strip(horizontal ? count : 1, horizontal ? 1 : count, QImage::Format_RGB32);
      if (strip.isNull()) return FALSE;
      auto* px = reinterpret_cast<QRgb*>(strip.bits());
      for (int k = 0; k < count; ++k) {
        int i = from + k;
        px[k] = qRgb(channel(c0.Red, c1.Red, i, n), channel(c0.Green, c1.Green, i, n),
                     channel(c0.Blue, c1.Blue, i, n));
      }
      p->drawImage(vis, strip);
      AddDirtyLogical(vis.left(), vis.top(), vis.left() + vis.width(), vis.top() + vis.height());
    }
    return TRUE;
  }
  const auto* tris = static_cast<const GRADIENT_TRIANGLE*>(mesh);
  for (ULONG k = 0; k < nm; ++k) {
    if (tris[k].Vertex1 >= nv || tris[k].Vertex2 >= nv || tris[k].Vertex3 >= nv) return FALSE;
    const TRIVERTEX& a = v[tris[k].Vertex1];
    const TRIVERTEX& b = v[tris[k].Vertex2];
    const TRIVERTEX& c = v[tris[k].Vertex3];
    int l = std::min({a.x, b.x, c.x}), t = std::min({a.y, b.y, c.y});
    int r = std::max({a.x, b.x, c.x}), bt = std::max({a.y, b.y, c.y});
    // Twice the signed area. Zero means the three points lie on one line, and there is nothing to
    // fill.
    double den = double(b.y - c.y) * (a.x - c.x) + double(c.x - b.x) * (a.y - c.y);
    if (r <= l || bt <= t || den == 0) continue;
    EffectiveClip();
    QRect vis = QRect(l, t, r - l, bt - t) & ToLogical(effBox_);
    if (vis.isEmpty()) continue;
    l = vis.left(); t = vis.top(); r = vis.left() + vis.width(); bt = vis.top() + vis.height();
    QImage img(r - l, bt - t, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) return FALSE;
    // Pixels outside the triangle stay transparent, so drawing the image leaves the target there
    // as it was.
    img.fill(0);
    for (int y = t; y < bt; ++y) {
      auto* row = reinterpret_cast<QRgb*>(img.scanLine(y - t));
      for (int x = l; x < r; ++x) {
        double px = x + 0.5, py = y + 0.5;
        // Weights of the three vertices at the pixel's centre. For (0,0), (10,0), (0,10), den is
        // 100; pixel (2,3) gives 0.40, 0.25 and 0.35. A negative weight means outside. Dividing by
        // the signed area makes either vertex order work.
        double wa = ((b.y - c.y) * (px - c.x) + (c.x - b.x) * (py - c.y)) / den;
        double wb = ((c.y - a.y) * (px - c.x) + (a.x - c.x) * (py - c.y)) / den;
        double wc = 1 - wa - wb;
        if (wa < 0 || wb < 0 || wc < 0) continue;
        auto mix = [&](COLOR16 ca, COLOR16 cb, COLOR16 cc) {
          return int(((ca >> 8) * wa + (cb >> 8) * wb + (cc >> 8) * wc) + 0.5);
        };
        row[x - l] = qRgb(mix(a.Red, b.Red, c.Red), mix(a.Green, b.Green, c.Green), mix(a.Blue, b.Blue, c.Blue));
      }
    }
    p->drawImage(QPoint(l, t), img);
    AddDirtyLogical(l, t, r, bt);
  }
  return TRUE;
}

// ---- 3-D edges, in the system colours: the window layer's once it gives them, else the classic
// scheme's.
namespace {
std::atomic<DWORD (*)(int)> g_sysColorHook{nullptr};
}

// Passing null brings back the built-in colours. The pointer is atomic, so it can be replaced
// while another thread reads it.
void SetSysColorHook(DWORD (*fn)(int)) { g_sysColorHook.store(fn); }

COLORREF SysColor3d(int which) {
  // Loaded once, so the function tested is the one called. The mask drops the top byte of its
  // result.
  if (DWORD (*fn)(int) = g_sysColorHook.load()) return fn(which) & 0x00FFFFFFu;
  switch (which) {
    case 5: return RGB(255, 255, 255);    // COLOR_WINDOW
    case 6: return RGB(0, 0, 0);          // COLOR_WINDOWFRAME
    case 8: return RGB(0, 0, 0);          // COLOR_WINDOWTEXT
    case 15: return RGB(212, 208, 200);   // COLOR_3DFACE
    case 16: return RGB(128, 128, 128);   // COLOR_3DSHADOW
    case 20: return RGB(255, 255, 255);   // COLOR_3DHILIGHT
    case 21: return RGB(64, 64, 64);      // COLOR_3DDKSHADOW
    case 22: return RGB(212, 208, 200);   // COLOR_3DLIGHT
    default: return CLR_INVALID;
  }
}

// Draws up to two nested one-pixel borders, the outer first, then optionally the middle. The
// rectangle may have its edges in either order.
BOOL DcImpl::DrawEdge(RECT* rc, UINT edge, UINT flags) {
  if (deleted || !rc) return FALSE;
  if (flags & BF_DIAGONAL) return FALSE;   // diagonal edges are not offered
  enum { Face = 15, Shadow = 16, HiLight = 20, DkShadow = 21, Light = 22 };
  // Outer and inner border colours, top-left and bottom-right.
  int outerTL = -1, outerBR = -1, innerTL = -1, innerBR = -1;
  bool soft = flags & BF_SOFT;
  // -1 marks a border that was not asked for, and border() then skips it. If both raised and
  // sunken are given, raised wins.
  if (edge & BDR_RAISEDOUTER) { outerTL = soft ? HiLight : Light; outerBR = DkShadow; }
  else if (edge & BDR_SUNKENOUTER) { outerTL = soft ? DkShadow : Shadow; outerBR = HiLight; }
  if (edge & BDR_RAISEDINNER) { innerTL = soft ? Light : HiLight; innerBR = Shadow; }
  else if (edge & BDR_SUNKENINNER) { innerTL = soft ? Shadow : DkShadow; innerBR = Light; }
  if (flags & BF_MONO) {
    // Mono takes precedence over flat, and both recolour only borders that exist.
    if (outerTL >= 0) outerTL = outerBR = 6;
    if (innerTL >= 0) innerTL = innerBR = 5;
  } else if (flags & BF_FLAT) {
    if (outerTL >= 0) outerTL = outerBR = Shadow;
    if (innerTL >= 0) innerTL = innerBR = Face;
  }
  QRect r = Normalized(rc->left, rc->top, rc->right, rc->bottom);
  // Draws one border and shrinks r past the sides it drew, so the next call works inside it. With
  // four sides, 20 x 10 at (0,0) becomes 18 x 8 at (1,1), then 16 x 6 at (2,2).
  auto border = [&](int tl, int br) {
    if (tl < 0 || r.width() <= 0 || r.height() <= 0) return;
    QRgb ctl = ToQRgb(SysColor3d(tl)), cbr = ToQRgb(SysColor3d(br));
    int l = r.left(), t = r.top(), w = r.width(), h = r.height();
    if (flags & BF_TOP) FillRectColor(QRect(l, t, w, 1), ctl);
    if (flags & BF_LEFT) FillRectColor(QRect(l, t, 1, h), ctl);
    // Drawn after the top and left, so the corners they share take the bottom-right colour.
    if (flags & BF_BOTTOM) FillRectColor(QRect(l, t + h - 1, w, 1), cbr);
    if (flags & BF_RIGHT) FillRectColor(QRect(l + w - 1, t, 1, h), cbr);
    if (flags & BF_LEFT) r.setLeft(r.left() + 1);
    if (flags & BF_TOP) r.setTop(r.top() + 1);
    if (flags & BF_RIGHT) r.setRight(r.right() - 1);
    if (flags & BF_BOTTOM) r.setBottom(r.bottom() - 1);
  };
  border(outerTL, outerBR);
  border(innerTL, innerBR);
  if ((flags & BF_MIDDLE) && r.width() > 0 && r.height() > 0)
    FillRectColor(r, ToQRgb(SysColor3d((flags & BF_MONO) ? 5 : Face)));
  // Returns what remains inside the drawn sides, with its edges sorted.
  if (flags & BF_ADJUST) *rc = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return TRUE;
}

}  // namespace qelgdi
