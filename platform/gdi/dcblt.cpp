// Block transfers of the device context: BitBlt/StretchBlt with the raster operations (the common
// ones through the painter's raster modes, any other by evaluating the ternary operation),
// PatBlt, TransparentBlt, AlphaBlend, and the monochrome conversions of transfers.
#include <cmath>

#include "platform/gdi/gdi_internal.h"

namespace qelgdi {
namespace {

// The operation code sits in bits 16 to 23, one result bit for each mix of pattern, source and
// destination. Results for source 0 are compared with those for source 1, two bits higher; any
// difference means the source matters. SRCCOPY (code 0xCC) differs, PATCOPY (0xF0) does not.
bool UsesSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x00330000u) != 0; }
// The same test for the pattern, whose two halves lie four bits apart: 0xF0 has unequal nibbles
// and needs the pattern, 0xCC has equal ones and does not.
bool UsesPattern(DWORD rop) { return (((rop >> 4) ^ rop) & 0x000F0000u) != 0; }

// Raster operations the painter does itself (source against destination).
bool SourceMode(DWORD rop, QPainter::CompositionMode* m) {
  // The top byte is masked off because it can carry flags such as CAPTUREBLT that are not part of
  // the operation.
  switch (rop & 0x00FFFFFFu) {
    case SRCCOPY: *m = QPainter::CompositionMode_Source; return true;
    case SRCPAINT: *m = QPainter::RasterOp_SourceOrDestination; return true;
    case SRCAND: *m = QPainter::RasterOp_SourceAndDestination; return true;
    case SRCINVERT: *m = QPainter::RasterOp_SourceXorDestination; return true;
    case SRCERASE: *m = QPainter::RasterOp_SourceAndNotDestination; return true;
    case NOTSRCCOPY: *m = QPainter::RasterOp_NotSource; return true;
    case NOTSRCERASE: *m = QPainter::RasterOp_NotSourceAndNotDestination; return true;
    case MERGEPAINT: *m = QPainter::RasterOp_NotSourceOrDestination; return true;
    default: return false;
  }
}

// The ternary raster operation on 24-bit colours: bit i of the code is the result for
// pattern = bit 2, source = bit 1, destination = bit 0 of i.
inline uint32_t Ternary(uint32_t code, uint32_t P, uint32_t S, uint32_t D) {
  // Each set bit of the code adds the pixels' bits where that mix of inputs occurs. For 0x66
  // (SRCINVERT), bits 1, 2, 5 and 6 are set, which gives source XOR destination whatever the
  // pattern.
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((code >> i) & 1)) continue;
    r |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
  }
  // The complements above also set the top byte, so it is cleared here and the caller puts the
  // opaque alpha back.
  return r & 0x00FFFFFFu;
}

// The pixels of a transfer rectangle: a negative extent runs back from the given corner, which
// stays included ((x + w, x], so that (w - 1, -w) mirrors onto [0, w)).
QRect Extent(int x, int y, int w, int h) {
  // Clamping to 27 bits keeps the sums and negations below from overflowing an int, however
  // extreme the caller's values.
  const int lim = (1 << 27) - 1;
  auto c = [lim](int v) { return v < -lim ? -lim : (v > lim ? lim : v); };
  x = c(x); y = c(y); w = c(w); h = c(h);
  // With x = 9 and w = -10 the left edge is 9 - 10 + 1 = 0 and the width 10, so pixels 0 to 9 are
  // covered.
  int l = w >= 0 ? x : x + w + 1, t = h >= 0 ? y : y + h + 1;
  return QRect(l, t, w >= 0 ? w : -w, h >= 0 ? h : -h);
}

// Unlike Extent, a negative size here leaves out the starting corner: x = 10 with w = -10 gives 0
// to 9.
QRect Normalized(int l, int t, int r, int b) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  return QRect(l, t, r - l, b - t);
}

// Monochrome source into colour: black takes the destination's text colour, white its
// background colour.
void MonoToColour(QImage& img, COLORREF text, COLORREF bk) {
  // The image must have 32 bits per pixel, as the rows are read as QRgb. Alpha is ignored in the
  // test, and every pixel that is not pure white counts as black.
  QRgb fg = ToQRgb(text), bg = ToQRgb(bk);
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) row[x] = (row[x] & 0xFFFFFF) == 0xFFFFFF ? bg : fg;
  }
}

// Colour source into monochrome: the source's background colour becomes white, the rest black.
void ColourToMono(QImage& img, COLORREF srcBk) {
  // Only an exact match with the key becomes white; a colour one step away turns black.
  QRgb key = ToQRgb(srcBk) & 0xFFFFFF;
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      row[x] = (row[x] & 0xFFFFFF) == key ? 0xFFFFFFFFu : 0xFF000000u;
  }
}

// The part of a stretched source that lands in dstVisible when srcRect goes to dstFull, at the
// visible size (nearest pixels).
QImage ScaledPart(const QImage& src, const QRect& srcRect, const QRect& dstFull, const QRect& vis) {
  // Works back from the visible part to the source pixels it needs, so that clipped-off areas are
  // never scaled. With 10 source pixels going to 20, fx is 0.5, and a visible part 4 pixels in and
  // 6 wide reads from source pixel 2 for 3 pixels. dstFull must not be empty, since its size is
  // the divisor.
  double fx = double(srcRect.width()) / dstFull.width(), fy = double(srcRect.height()) / dstFull.height();
  QRectF part(srcRect.left() + (vis.left() - dstFull.left()) * fx, srcRect.top() + (vis.top() - dstFull.top()) * fy,
              vis.width() * fx, vis.height() * fy);
  // Rounding outwards to whole pixels may step over the edge, so the result is cut back to srcRect
  // and no neighbouring pixels leak in.
  QRect aligned = part.toAlignedRect() & srcRect;
  QImage piece = src.copy(aligned);
  if (piece.size() != vis.size()) piece = piece.scaled(vis.size());
  return piece;
}

}  // namespace

// An attached target takes precedence over a selected bitmap. NULL means there is nothing to read,
// and the transfers then return FALSE.
const QImage* DcImpl::SurfaceImage() const {
  if (target_) return target_;
  if (s.bitmap) return &s.bitmap->image;
  return nullptr;
}

bool DcImpl::IsMono() const { return memory && s.bitmap && s.bitmap->mono; }

QImage DcImpl::PatternImage(const QRect& device) const {
  QImage pat(device.size(), QImage::Format_RGB32);
  const BrushData& b = *s.brush;
  if (b.null) { pat.fill(Qt::black); return pat; }
  if (b.solid) { pat.fill(b.rgb); return pat; }
  pat.fill(b.hatched && s.bkMode == OPAQUE ? ToQRgb(s.bk) : 0xFF000000u);
  QPainter p(&pat);
  // The pattern image starts at its own (0, 0), so the origin is shifted to keep the pattern
  // aligned with the surface: for a device rectangle at (5, 3) and a brush origin of (0, 0) it
  // becomes (-5, -3).
  p.setBrushOrigin(s.brushOrg - device.topLeft());
  p.fillRect(pat.rect(), b.qbrush);
  return pat;
}

// Any raster operation, pixel by pixel over the destination rectangle (device units); the result
// goes back through the painter so the clip applies.
void DcImpl::GenericRop(QPainter* p, const QRect& full, const QImage* source, DWORD rop) {
  // Must come before effBox_ is read. Limiting the work to that box avoids computing pixels the
  // clip would discard.
  EffectiveClip();
  QRect device = full & effBox_;
  if (device.isEmpty()) return;
  QImage dst = target_->copy(device).convertToFormat(QImage::Format_RGB32);
  QImage pat = UsesPattern(rop) ? PatternImage(device) : QImage();
  QImage src;
  if (source) {
    src = ScaledPart(*source, source->rect(), full, device).convertToFormat(QImage::Format_RGB32);
    // The loop indexes both images with the same x and y, so a source piece of another size must
    // not reach it.
    if (src.size() != device.size()) return;
  }
  if (dst.isNull()) return;
  uint32_t code = (rop >> 16) & 0xFF;
  for (int y = 0; y < dst.height(); ++y) {
    auto* d = reinterpret_cast<QRgb*>(dst.scanLine(y));
    const QRgb* sr = source ? reinterpret_cast<const QRgb*>(src.constScanLine(y)) : nullptr;
    const QRgb* pr = pat.isNull() ? nullptr : reinterpret_cast<const QRgb*>(pat.constScanLine(y));
    // A pattern that was not built counts as 0, which cannot alter the result because the code was
    // found not to depend on it.
    for (int x = 0; x < dst.width(); ++x)
      d[x] = 0xFF000000u | Ternary(code, pr ? pr[x] : 0, sr ? sr[x] : 0, d[x]);
  }
  // The destination is already mixed into dst, so it simply replaces what is there. It is in
  // device pixels, hence the identity transform; xformDirty_ records that the painter no longer
  // holds the DC's own mapping.
  SetComposition(QPainter::CompositionMode_Source);
  p->setTransform(QTransform());
  p->drawImage(device.topLeft(), dst);
  xformDirty_ = true;
  AddDirtyDevice(device);
}

BOOL DcImpl::Blt(int x, int y, int w, int h, DcImpl* src, int xs, int ys, int ws, int hs, DWORD rop,
                 bool stretch) {
  if (deleted) return FALSE;
  DWORD op = rop & 0x00FFFFFFu;
  // Decided before src is looked at, so operations such as PATCOPY or BLACKNESS work with a NULL
  // source DC.
  if (!UsesSource(op)) return PatBlt(x, y, w, h, op);
  if (!src || src->deleted) return FALSE;
  if (!stretch) { ws = w; hs = h; }
  if (w == 0 || h == 0 || ws == 0 || hs == 0) return TRUE;
  const QImage* simg = src->SurfaceImage();
  if (!simg) return FALSE;
  // Two negative extents on the same axis cancel out; only differing signs mirror the picture.
  bool mirrorX = (w < 0) != (ws < 0), mirrorY = (h < 0) != (hs < 0);
  QRect dst = Extent(x, y, w, h);
  QRect from = src->ToDevice(Extent(xs, ys, ws, hs));
  if (from.isEmpty()) return TRUE;
  // Only the part of the source inside its surface is transferred; the destination shrinks with it.
  QRect inside = from & QRect(0, 0, simg->width(), simg->height());
  if (inside.isEmpty()) return TRUE;
  // Trims the destination in proportion to the source. If 100 source pixels starting at -10 go to
  // 200 at 0, cutL is 10 and sx is 2, so the destination becomes 20 to 199. When mirrored, the
  // cuts change sides and it becomes 0 to 179.
  if (inside != from) {
    double sx = double(dst.width()) / from.width(), sy = double(dst.height()) / from.height();
    int cutL = inside.left() - from.left(), cutR = (from.left() + from.width()) - (inside.left() + inside.width());
    int cutT = inside.top() - from.top(), cutB = (from.top() + from.height()) - (inside.top() + inside.height());
    if (mirrorX) std::swap(cutL, cutR);
    if (mirrorY) std::swap(cutT, cutB);
    int l = dst.left() + int(std::lround(cutL * sx)), r = dst.left() + dst.width() - int(std::lround(cutR * sx));
    int t = dst.top() + int(std::lround(cutT * sy)), b = dst.top() + dst.height() - int(std::lround(cutB * sy));
    if (r <= l || b <= t) return TRUE;
    dst = QRect(l, t, r - l, b - t);
    from = inside;
  }
  QPainter* p = Begin(Use::Blit);
  if (!p) return TRUE;
  QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
  bool known = SourceMode(op, &mode);
  bool srcMono = src->IsMono(), dstMono = IsMono();
  // A separate copy is needed when reading and writing the same image, where an overlap could read
  // pixels already overwritten, and when pixels must be flipped, converted or combined by
  // GenericRop.
  bool copy = simg == target_ || mirrorX || mirrorY || srcMono != dstMono || !known;
  if (!copy) {
    SetComposition(mode);
    p->drawImage(dst, *simg, from);
  } else {
    QImage piece = simg->copy(from);
    // The conversions below walk the rows as 32-bit pixels, so any other format is changed first.
    if (piece.format() != QImage::Format_RGB32 && piece.format() != QImage::Format_ARGB32_Premultiplied)
      piece = piece.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (mirrorX || mirrorY) piece = piece.mirrored(mirrorX, mirrorY);
    // The colours come from different DCs: the destination's text and background colours on the
    // way to colour, the source's background colour on the way to monochrome.
    if (srcMono && !dstMono) MonoToColour(piece, s.text, s.bk);
    else if (!srcMono && dstMono) ColourToMono(piece, src->s.bk);
    if (known) {
      SetComposition(mode);
      p->drawImage(dst, piece);
    } else {
      // GenericRop takes device units and records the dirty area itself, so the logical update
      // below is skipped.
      GenericRop(p, ToDevice(dst), &piece, op);
      return TRUE;
    }
  }
  AddDirtyLogical(dst.left(), dst.top(), dst.left() + dst.width(), dst.top() + dst.height());
  return TRUE;
}

BOOL DcImpl::PatBlt(int x, int y, int w, int h, DWORD rop) {
  if (deleted) return FALSE;
  DWORD op = rop & 0x00FFFFFFu;
  QRect r = Normalized(x, y, x + w, y + h);
  if (r.isEmpty()) return TRUE;
  // The frequent operations go to the fill helpers and need no pixel loop. PATCOPY with a null
  // brush paints nothing and still succeeds.
  switch (op) {
    case PATCOPY:
      if (s.brush->null) return TRUE;
      FillRectBrush(r, *s.brush);
      return TRUE;
    case BLACKNESS: FillRectColor(r, 0xFF000000u); return TRUE;
    case WHITENESS: FillRectColor(r, 0xFFFFFFFFu); return TRUE;
    case DSTINVERT: InvertRect(r); return TRUE;
    default: break;
  }
  QPainter* p = Begin(Use::Blit);
  if (!p) return TRUE;
  // With a single colour, XOR can be left to the painter; other brushes go through GenericRop with
  // a pattern image.
  if (op == PATINVERT && s.brush->solid) {
    SetComposition(QPainter::RasterOp_SourceXorDestination);
    p->fillRect(r, QColor(s.brush->rgb));
    AddDirtyLogical(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return TRUE;
  }
  if (op == 0x00AA0029u) return TRUE;   // D: nothing to do
  GenericRop(p, ToDevice(r), nullptr, op);
  return TRUE;
}

BOOL DcImpl::TransparentBlt(int x, int y, int w, int h, DcImpl* src, int xs, int ys, int ws, int hs,
                            UINT transparent) {
  // Stricter than Blt: zero or negative extents fail, and below, a source rectangle that reaches
  // outside its surface is refused instead of trimmed.
  if (deleted || !src || src->deleted || w <= 0 || h <= 0 || ws <= 0 || hs <= 0) return FALSE;
  const QImage* simg = src->SurfaceImage();
  if (!simg) return FALSE;
  QRect from = src->ToDevice(QRect(xs, ys, ws, hs));
  if (!QRect(0, 0, simg->width(), simg->height()).contains(from)) return FALSE;
  QPainter* p = Begin(Use::Blit);
  if (!p) return TRUE;
  QRect dstDev = ToDevice(QRect(x, y, w, h));
  EffectiveClip();
  QRect vis = dstDev & effBox_;
  if (vis.isEmpty()) return TRUE;
  QImage piece = ScaledPart(*simg, from, dstDev, vis).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // The key is compared after scaling, which works because nearest-pixel scaling creates no
  // blended colours. A match is set to 0, which is fully transparent in the premultiplied format.
  QRgb key = ToQRgb(transparent) & 0xFFFFFF;
  for (int yy = 0; yy < piece.height(); ++yy) {
    auto* row = reinterpret_cast<QRgb*>(piece.scanLine(yy));
    for (int xx = 0; xx < piece.width(); ++xx)
      if ((row[xx] & 0xFFFFFF) == key) row[xx] = 0;
  }
  SetComposition(QPainter::CompositionMode_SourceOver);
  p->setTransform(QTransform());
  p->drawImage(vis, piece);
  xformDirty_ = true;
  brushSet_ = false;
  AddDirtyDevice(vis);
  return TRUE;
}

BOOL DcImpl::AlphaBlend(int x, int y, int w, int h, DcImpl* src, int xs, int ys, int ws, int hs,
                        BLENDFUNCTION bf) {
  if (deleted || !src || src->deleted || w <= 0 || h <= 0 || ws <= 0 || hs <= 0) return FALSE;
  if (bf.BlendOp != AC_SRC_OVER) return FALSE;
  const QImage* simg = src->SurfaceImage();
  if (!simg) return FALSE;
  QRect from = src->ToDevice(QRect(xs, ys, ws, hs));
  if (!QRect(0, 0, simg->width(), simg->height()).contains(from)) return FALSE;
  QPainter* p = Begin(Use::Blit);
  if (!p) return TRUE;
  // Per-pixel alpha only where the source holds alpha; colour bitmaps count as opaque.
  QRect dstDev = ToDevice(QRect(x, y, w, h));
  EffectiveClip();
  QRect vis = dstDev & effBox_;
  if (vis.isEmpty()) return TRUE;
  QImage piece = ScaledPart(*simg, from, dstDev, vis);
  // Without AC_SRC_ALPHA the alpha channel is dropped, so only the constant alpha below has an
  // effect.
  if (!(bf.AlphaFormat & AC_SRC_ALPHA)) piece = piece.convertToFormat(QImage::Format_RGB32);
  SetComposition(QPainter::CompositionMode_SourceOver);
  p->setTransform(QTransform());
  // The constant scales the whole picture on top of any pixel alpha: 255 gives 1.0, 128 about 0.5.
  // It is set back to 1.0 after drawing, since the painter is kept between calls and later output
  // would otherwise fade.
  p->setOpacity(bf.SourceConstantAlpha / 255.0);
  p->drawImage(vis, piece);
  p->setOpacity(1.0);
  xformDirty_ = true;
  brushSet_ = false;
  AddDirtyDevice(vis);
  return TRUE;
}

BOOL DcImpl::DrawPicture(const QImage& pic, const QRect& dst, const QRect& src, bool smooth) {
  if (deleted) return FALSE;
  QPainter* p = Begin(Use::Blit);
  if (!p) return TRUE;
  SetComposition(QPainter::CompositionMode_SourceOver);
  p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  p->drawImage(dst, pic, src);
  // Switched off again because the painter is shared with Blt, whose stretched copies would
  // otherwise be smoothed.
  p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  AddDirtyLogical(dst.left(), dst.top(), dst.left() + dst.width(), dst.top() + dst.height());
  return TRUE;
}

}  // namespace qelgdi
