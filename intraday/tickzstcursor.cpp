// TICKZST_UNIT's cursor overlays over the kept picture: the strips' value labels, the XOR
// crosshair, the data box and the XOR drag rectangle. XOR lines go by drawing them again; labels
// and the box go by copying the picture back over their rectangles.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/util/tradstr.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "intraday/tickzstunit.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"

// The unit's finished painting, kept in memory at the unit's size, so an overlay can be taken away
// by copying pixels back instead of painting the chart again.
struct TICKZST_UNIT::Picture {
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
  int w = 0, h = 0;
  // GDI will not delete a bitmap that is still selected into a DC, and bitmap is destroyed before
  // dc, so the former bitmap has to go back in first.
  ~Picture() {
    if (old) dc.SelectObject(old);
  }
};

// Here, where the picture's type is complete.
TICKZST_UNIT::TICKZST_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {}
TICKZST_UNIT::~TICKZST_UNIT() = default;

namespace {

COLORREF Slot(int s) { return g_DrawToolkit.GetSchemeColor(s); }

// Returns a pointer into the given text, not a copy, so the result lasts as long as that buffer
// keeps its contents.
const char* Trimmed(const char* text) {
  while (*text == ' ') ++text;
  return text;
}

}  // namespace

BOOL TICKZST_UNIT::ShowsInterest() const { return IsFutureLike() && g_DZVerType != 1; }

// The reference price a trade is compared with depends on its day. A past slot whose refPrice lies
// below -0.0001 counts as not loaded and is passed over; a date found in no slot falls back to the
// chart's own reference.
double TICKZST_UNIT::DayReference(LONG date) const {
  for (int k = 1; k <= 10; ++k)
    if (past[k].date == date && past[k].refPrice >= -0.0001f) return past[k].refPrice;
  return reference;
}

// Clears the records without drawing anything, for marks whose pixels are already gone or lie on
// another DC. A null target stands for the view's own DC.
void TICKZST_UNIT::ForgetOverlays(CDC* target) {
  bXorShown = bDragShown = 0;
  labelShown[0].SetRectEmpty();
  labelShown[1].SetRectEmpty();
  boxShown.SetRectEmpty();
  overlayDC = target;
}

// Paints the chart into the kept picture and copies it to the target in one step. The picture must
// be complete before the overlays return, because they are later erased from it.
void TICKZST_UNIT::PaintPicture(CDC* target) {
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  if (w <= 0 || h <= 0) return;
  // What the overlays drew is gone with the repaint.
  ForgetOverlays(target);
  if (!picture || picture->w != w || picture->h != h) {
    // Made after the target's format (a fresh memory DC's own would be monochrome).
    CPoint offset;
    BOOL release;
    CDC* ref = OverlayTarget(target, &offset, &release);
    if (!ref) return;
    auto p = std::make_unique<Picture>();
    const BOOL made = p->dc.CreateCompatibleDC(ref) && p->bitmap.CreateCompatibleBitmap(ref, w, h);
    DoneTarget(target, ref, release);
    // The new picture replaces the old one after both the DC and the bitmap exist; on failure the
    // former picture stays and nothing is painted.
    if (!made) return;
    p->old = p->dc.SelectObject(&p->bitmap);
    p->w = w;
    p->h = h;
    picture = std::move(p);
  }
  PaintTo(&picture->dc);
  if (target) {
    target->BitBlt(0, 0, w, h, &picture->dc, 0, 0, SRCCOPY);
  } else {
    CUnitPaintDC paint(this);
    if (CDC* mem = paint.Get()) mem->BitBlt(0, 0, w, h, &picture->dc, 0, 0, SRCCOPY);
  }
  // Past 10 pixels the drag rectangle has taken over, so the crosshair is not put back while it is
  // being pulled.
  if (bDragging && std::abs(dragX - dragX0) > 10) return;
  // The crosshair again at its place while it lies in the chart.
  if (bCursor && bCrossDrawn && !visible.empty() && crossX >= left && crossX <= right && crossY >= top &&
      crossY <= volBottom)
    ShowOverlays(target, crossX, crossY);
  else
    bCrossDrawn = 0;
}

// Overlay code works in the unit's own coordinates. A given DC has its origin at the unit, so its
// offset is 0; the view's DC needs the unit's position added. Pass the result to DoneTarget with
// the same release flag, or the view's DC stays taken.
CDC* TICKZST_UNIT::OverlayTarget(CDC* given, CPoint* offset, BOOL* release) const {
  *release = FALSE;
  *offset = CPoint(0, 0);
  if (given) return given;
  if (!m_pView || !m_pView->GetSafeHwnd()) return nullptr;
  CDC* dc = m_pView->GetDC();
  if (!dc) return nullptr;
  *release = TRUE;
  *offset = CPoint(m_rcUnit.left, m_rcUnit.top);
  return dc;
}

void TICKZST_UNIT::DoneTarget(CDC* given, CDC* dc, BOOL release) const {
  (void)given;
  if (release && dc && m_pView) m_pView->ReleaseDC(dc);
}

// The source rectangle is local to the picture; the offset applies to the destination alone. An
// empty rectangle means nothing was shown there.
void TICKZST_UNIT::Restore(CDC* dc, CPoint offset, const CRect& r) {
  if (r.IsRectEmpty() || !picture) return;
  dc->BitBlt(offset.x + r.left, offset.y + r.top, r.Width(), r.Height(), &picture->dc, r.left, r.top, SRCCOPY);
}

// Drawing the same lines a second time erases them, so callers must pass exactly the offset and
// point of the first call. LineTo leaves out its end pixel: with top 20 and volBottom 282 the
// vertical line covers y 21 to 281.
void TICKZST_UNIT::XorCross(CDC* dc, CPoint offset, int x, int y) {
  CPen pen(PS_SOLID, 1, g_DrawToolkit.GetXorPenColor());
  CPen* old = dc->SelectObject(&pen);
  const int rop = dc->SetROP2(R2_XORPEN);
  // Inside the frame, so the labels and the box beside it never share a pixel with it.
  dc->MoveTo(offset.x + x, offset.y + top + 1);
  dc->LineTo(offset.x + x, offset.y + volBottom);
  dc->MoveTo(offset.x + left + 1, offset.y + y);
  dc->LineTo(offset.x + right, offset.y + y);
  dc->SetROP2(rop);
  dc->SelectObject(old);
}

void TICKZST_UNIT::XorRect(CDC* dc, CPoint offset, const CRect& r) {
  CPen pen(PS_SOLID, 1, g_DrawToolkit.GetXorPenColor());
  CPen* old = dc->SelectObject(&pen);
  const int rop = dc->SetROP2(R2_XORPEN);
  g_DrawToolkit.DrawRect(dc, offset.x + r.left, offset.y + r.top, offset.x + r.right, offset.y + r.bottom);
  dc->SetROP2(rop);
  dc->SelectObject(old);
}

// Turns a pixel row back into a value, the reverse of PriceY and VolumeY. With reference 10, half
// 0.5, top 20 and mid 120, row 70 gives 0.5 / 100 * 50 + 10 = 10.25. Below priceBottom the scale
// runs from 0 at volBottom up to volMax.
CString TICKZST_UNIT::ValueTextAt(int y) const {
  char text[48];
  if (y <= priceBottom) {
    const double price = mid > top ? half / (mid - top) * (mid - y) + reference : reference;
    // The security's own decimals, at most three; none for an index.
    const int decimals = m_bIndex ? 0 : std::clamp(m_nDecimals, 0, 3);
    std::snprintf(text, sizeof text, "%9.*f", decimals, price);
  } else {
    const double volume = volBottom > priceBottom ? volMax / (volBottom - priceBottom) * (volBottom - y) : 0;
    std::snprintf(text, sizeof text, "%9.0f", volume);
  }
  return CString(text);
}

// Fills the arrays in display order and returns the number of entries. At most seven are added, so
// the eight places suffice; a new entry has to respect that room.
int TICKZST_UNIT::DataBoxRows(const LightningPoint& p, const char* labels[8], CString values[8],
                              COLORREF colors[8]) {
  const double toPrice = m_pStock ? IntToPrice(m_pStock, 1000000) / 1000000.0 : 0.001;
  const double price = p.price * toPrice, average = p.average * toPrice;
  const double ref = DayReference(p.date);
  // Large prices give up decimals to fit the narrow box: with two decimals 12345.67 is shown with
  // one, and from 100000 on there are none.
  int decimals = m_bIndex ? 0 : m_nDecimals;
  const double larger = std::max(price, average);
  if (larger >= 100000) decimals = 0;
  else if (larger >= 10000 && decimals > 1) decimals = 1;
  char text[48];
  int n = 0;
  const auto add = [&](const char* label, const char* value, COLORREF color) {
    labels[n] = label;
    values[n] = value;
    colors[n] = color;
    ++n;
  };
  // Leaves its result in the shared text buffer and returns the colour, so add must follow before
  // the next call overwrites the text.
  const auto number = [&](double v, double against) {
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return Slot(CDrawToolkit::CompareSlot(v, against, decimals));
  };
  if (bMultiDay) add("日期", FormatDateMD(p.date, FALSE), Slot(kSlotLevel));
  add("时间", MinuteToHHMM(p.minute), Slot(kSlotChartText));
  COLORREF c = number(price, ref);
  add("价位", text, c);
  c = number(average, ref);
  add("均价", text, c);
  // A slot without a trade shows a change of 0 instead of its price less the reference.
  c = number(p.tick < 0 ? 0 : price - ref, 0);
  add("涨跌", text, c);
  std::snprintf(text, sizeof text, "%9d", p.volume);
  add(m_bIndex ? "成交额" : "成交量", Trimmed(text), Slot(kSlotVolume));
  if (ShowsInterest()) {
    std::snprintf(text, sizeof text, "%9d", p.interest);
    add(m_nMarket >= 50 && m_nMarket <= 53 ? "订货量" : "持仓量", Trimmed(text), Slot(kSlotChartText));
  }
  return n;
}

// Draws the box in the unit's upper left corner and records it in boxShown, from which it is
// erased later. Each entry takes two lines, label above value: seven entries of 14-pixel lines
// need 2 * 7 * 14 + 3 = 199 pixels.
void TICKZST_UNIT::DrawDataBox(CDC* dc, CPoint offset, const LightningPoint& p) {
  const char* labels[8];
  CString values[8];
  COLORREF colors[8];
  const int n = DataBoxRows(p, labels, values, colors);
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 0);
  const int rowH = std::max((int)dc->GetTextExtent("0", 1).cy, 12);
  const int boxH = std::min(2 * n * rowH + 3, std::max(volBottom, 1));
  boxShown = CRect(0, 0, kDataBoxWidth, boxH);
  const int x0 = offset.x, y0 = offset.y;
  dc->FillSolidRect(x0, y0, kDataBoxWidth, boxH, Slot(kSlotBack));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  int y = 1;
  // When the chart is too low for the full box, entries that do not fit whole are dropped from the
  // end.
  for (int i = 0; i < n && y + 2 * rowH <= boxH; ++i) {
    g_DrawToolkit.DrawString(dc, x0 + 1, y0 + y, Slot(kSlotChartText), ToTradStr(labels[i]));
    y += rowH;
    g_DrawToolkit.DrawStringRight(dc, x0, y0 + y, colors[i], kDataBoxWidth - 2, values[i]);
    y += rowH;
  }
  dc->SetBkMode(oldMode);
  // The frame closes the box on its right and bottom edges.
  const COLORREF axis = Slot(kSlotAxis);
  g_DrawToolkit.FillSolid(dc, x0 + kDataBoxWidth - 1, y0, x0 + kDataBoxWidth, y0 + boxH, axis);
  g_DrawToolkit.FillSolid(dc, x0, y0 + boxH - 1, x0 + kDataBoxWidth, y0 + boxH, axis);
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

// Moves the labels, the box and the crosshair to a new point: first the old marks go, then the new
// ones are drawn. Without bCursor the labels alone follow the point.
void TICKZST_UNIT::ShowOverlays(CDC* target, int x, int y) {
  CPoint offset;
  BOOL release;
  CDC* dc = OverlayTarget(target, &offset, &release);
  if (!dc) return;
  // Marks on another DC: what this one shows is the picture.
  if (overlayDC != target) ForgetOverlays(target);
  Layout();
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  // The point is kept inside the frame. The inner max keeps the upper bound from falling below the
  // lower one in a tiny unit, which std::clamp does not allow.
  x = std::clamp(x, left + 1, std::max(right - 1, left + 1));
  y = std::clamp(y, top + 1, std::max(volBottom - 1, top + 1));
  if (bXorShown) XorCross(dc, offset, xorX, xorY);
  bXorShown = 0;
  for (CRect& r : labelShown) Restore(dc, offset, r), r.SetRectEmpty();
  Restore(dc, offset, boxShown);
  boxShown.SetRectEmpty();

  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 1);
  CPen* oldPen = g_DrawToolkit.SelectPen(dc, 0);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const int n = (int)visible.size();
  // While the server is online but no answer has come yet, the slots hold no loaded trades, so no
  // labels are shown.
  if (n > 0 && (bDataArrived || !IsServerOnline())) {
    // The time of the slot under x below the chart (not the first slot nor an empty one).
    const int i = SlotAtX(x);
    const LightningPoint& p = visible[(size_t)i];
    if (i > 0 && p.tick >= 0) {
      const char* t = MinuteToHHMM(p.minute);
      const CSize e = dc->GetTextExtent(t, (int)std::strlen(t));
      const int bw = e.cx + 3;
      const int l = std::clamp(x - bw / 2, 0, std::max(right - bw, 0));
      labelShown[0] = CRect(l, volBottom + 1, l + bw, std::min(volBottom + 1 + (int)e.cy + 1, h));
      const CRect& r = labelShown[0];
      g_DrawToolkit.DrawLabelBox(dc, offset.x + r.left, offset.y + r.top, offset.x + r.right, offset.y + r.bottom, t, 5);
    }
    // The value at y on the right strip.
    const CString v = ValueTextAt(y);
    const char* t = Trimmed(v);
    const CSize e = dc->GetTextExtent(t, (int)std::strlen(t));
    if (right + 1 < w) {
      const int t0 = std::clamp(y - (int)e.cy / 2, 0, std::max(h - (int)e.cy - 1, 0));
      labelShown[1] = CRect(right + 1, t0, w, t0 + e.cy + 1);
      const CRect& r = labelShown[1];
      g_DrawToolkit.DrawLabelBox(dc, offset.x + r.left, offset.y + r.top, offset.x + r.right, offset.y + r.bottom, t, 5);
    }
  }
  dc->SetBkMode(oldMode);
  g_DrawToolkit.RestorePen(dc, oldPen);
  g_DrawToolkit.RestoreFont(dc, oldFont);
  if (bCursor && n > 0) {
    DrawDataBox(dc, offset, visible[(size_t)SlotAtX(x)]);
    // The crosshair comes last and its position is noted at once, since the next call can erase it
    // at exactly this point alone.
    XorCross(dc, offset, x, y);
    bXorShown = 1;
    xorX = x;
    xorY = y;
    crossX = x;
    crossY = y;
    bCrossDrawn = 1;
  }
  DoneTarget(target, dc, release);
}

// Takes the marks off but leaves bCursor set, so the crosshair returns with the next move inside
// the chart. Marks recorded for another DC are left alone.
void TICKZST_UNIT::HideOverlays(CDC* target) {
  if (overlayDC != target) return;
  CPoint offset;
  BOOL release;
  CDC* dc = OverlayTarget(target, &offset, &release);
  if (!dc) return;
  if (bXorShown) XorCross(dc, offset, xorX, xorY);
  bXorShown = 0;
  bCrossDrawn = 0;
  for (CRect& r : labelShown) Restore(dc, offset, r), r.SetRectEmpty();
  Restore(dc, offset, boxShown);
  boxShown.SetRectEmpty();
  DoneTarget(target, dc, release);
}

// Both corners are pulled inside the frame and then ordered, so a drag in any direction gives a
// proper rectangle.
void TICKZST_UNIT::ShowDragRect(CDC* target, int x, int y) {
  CPoint offset;
  BOOL release;
  CDC* dc = OverlayTarget(target, &offset, &release);
  if (!dc) return;
  if (overlayDC != target) ForgetOverlays(target);
  Layout();
  const auto inside = [&](int px, int py) {
    return CPoint(std::clamp(px, left + 1, std::max(right - 1, left + 1)),
                  std::clamp(py, top + 1, std::max(volBottom - 1, top + 1)));
  };
  const CPoint a = inside(dragX0, dragY0), b = inside(x, y);
  // The old rectangle must be erased before dragShown is overwritten, as its coordinates are kept
  // nowhere else.
  if (bDragShown) XorRect(dc, offset, dragShown);
  dragShown = CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  XorRect(dc, offset, dragShown);
  bDragShown = 1;
  DoneTarget(target, dc, release);
}

void TICKZST_UNIT::HideDragRect(CDC* target) {
  if (!bDragShown || overlayDC != target) return;
  CPoint offset;
  BOOL release;
  CDC* dc = OverlayTarget(target, &offset, &release);
  if (!dc) return;
  XorRect(dc, offset, dragShown);
  bDragShown = 0;
  DoneTarget(target, dc, release);
}
