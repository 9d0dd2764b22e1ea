// CSkinScrollBar: range and position, the parts of the bar, stepping by arrows and pages (with
// repeat while held), thumb dragging, and painting in the skin colours.
#include "toolkit/skinscrollbar.h"

#include <algorithm>

#include "platform/ctl/ctlfactory.h"
#include "platform/wnd/windc.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"

namespace {
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatFirst = 300;   // ms before a held arrow repeats
constexpr UINT kRepeatNext = 50;
// A static object, so the class name and the function that makes a bar are handed over during
// static initialisation, without any call from the program.
QelControlRegistrar s_reg(kSkinScrollBarClass, []() -> CWnd* { return new CSkinScrollBar; });
}  // namespace

IMPLEMENT_DYNAMIC(CSkinScrollBar, CWnd)

BEGIN_MESSAGE_MAP(CSkinScrollBar, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CSkinScrollBar::CSkinScrollBar() = default;
CSkinScrollBar::~CSkinScrollBar() {
  // The window goes while the object is still a CSkinScrollBar, so messages sent during
  // destruction meet a complete object.
  if (m_hWnd) DestroyWindow();
}

BOOL CSkinScrollBar::Create(LPCSTR, LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent,
                            UINT id, CCreateContext* context) {
  RegisterToolkitClass(kSkinScrollBarClass);
  return CWnd::Create(kSkinScrollBarClass, caption, style | WS_CHILD, rect, parent, id, context);
}

void CSkinScrollBar::SetOwner(int horizontal, CWnd* target, UINT message, LPARAM extra) {
  m_horizontal = horizontal != 0;
  m_target = target;
  m_message = message;
  m_extra = extra;
  if (m_hWnd) Invalidate(FALSE);
}

void CSkinScrollBar::SetColors(COLORREF base, int mode, COLORREF back, COLORREF line) {
  m_base = base;
  m_mode = mode;
  m_back = back;
  m_line = line;
  m_hasColors = TRUE;
  if (m_hWnd) Invalidate(FALSE);
}

void CSkinScrollBar::SetRange(int min, int max, BOOL repaint) {
  m_min = min;
  m_max = std::max(min, max);
  // Narrowing the range can move the position, and the target is not told about it.
  m_pos = std::clamp(m_pos, m_min, m_max);
  if (repaint && m_hWnd) Invalidate(FALSE);
}

void CSkinScrollBar::GetRange(int* min, int* max) const {
  if (min) *min = m_min;
  if (max) *max = m_max;
}

int CSkinScrollBar::SetPos(int pos, BOOL repaint) {
  m_pos = std::clamp(pos, m_min, m_max);
  if (repaint && m_hWnd) Invalidate(FALSE);
  return m_pos;
}

// Compares the position after clamping, so an arrow held at the range's end sends nothing. The
// message is sent, not posted: the target has handled it before this returns, and may call SetPos
// from its handler without causing another message.
void CSkinScrollBar::ScrollTo(int pos) {
  const int before = m_pos;
  SetPos(pos, TRUE);
  if (m_pos != before && m_target && ::IsWindow(m_target->GetSafeHwnd()) && m_message)
    m_target->SendMessage(m_message, static_cast<WPARAM>(m_pos), m_extra);
}

// ---- Geometry -----------------------------------------------------------------------------------

BOOL CSkinScrollBar::Horizontal() const {
  CRect r;
  if (m_hWnd) GetClientRect(&r);
  // The shape of the window decides first. The flag is used only for a square or empty client
  // area, which includes a bar without a window.
  if (r.Width() != r.Height()) return r.Width() > r.Height();
  return m_horizontal;
}

int CSkinScrollBar::Breadth() const {
  CRect r;
  GetClientRect(&r);
  return Horizontal() ? r.Height() : r.Width();
}

int CSkinScrollBar::Length() const {
  CRect r;
  GetClientRect(&r);
  return Horizontal() ? r.Width() : r.Height();
}

// The track is what the two arrows leave. A bar of 200 by 20 has a track of 160; with the range
// 0..100 an even share would be 160 / 101 = 1, so the thumb is raised to the breadth, 20. It
// cannot exceed the track.
int CSkinScrollBar::ThumbLength() const {
  const int track = Length() - 2 * Breadth();
  const int span = m_max - m_min + 1;
  return std::min(track, std::max(Breadth(), track / std::max(span, 1)));
}

int CSkinScrollBar::ThumbOffset() const {
  const int free = Length() - 2 * Breadth() - ThumbLength();
  // No room to move, or a single position, puts the thumb at the track's start and keeps the
  // division below from a zero divisor.
  if (free <= 0 || m_max == m_min) return 0;
  // Continuing the 200 by 20 bar, 140 pixels are free, so position 50 lies at 50 * 140 / 100 = 70.
  return static_cast<int>(static_cast<long long>(m_pos - m_min) * free / (m_max - m_min));
}

CRect CSkinScrollBar::GetThumbRect() const {
  const int b = Breadth();
  if (Length() - 2 * b < 4) return CRect();
  const int from = b + ThumbOffset(), to = from + ThumbLength();
  return Horizontal() ? CRect(from, 0, to, b) : CRect(0, from, b, to);
}

// Only the coordinate along the bar counts, so a pointer that drifts off sideways still meets the
// same part. The arrows are tested first, and the thumb owns its first pixel but not the one at
// its end. When the thumb is empty the track answers kNone, and a press there is ignored.
CSkinScrollBar::Part CSkinScrollBar::PartAt(CPoint pt) const {
  const int a = Along(pt), b = Breadth(), len = Length();
  if (a < b) return kArrowLess;
  if (a >= len - b) return kArrowMore;
  const CRect thumb = GetThumbRect();
  if (thumb.IsRectEmpty()) return kNone;
  const int from = Horizontal() ? thumb.left : thumb.top;
  const int to = Horizontal() ? thumb.right : thumb.bottom;
  if (a < from) return kPageLess;
  if (a >= to) return kPageMore;
  return kThumb;
}

// A page is a tenth of the range, at least one.
int CSkinScrollBar::PageStep() const { return std::max(1, (m_max - m_min) / 10); }

// ---- Mouse --------------------------------------------------------------------------------------

void CSkinScrollBar::Repeat() {
  switch (m_pressed) {
    case kArrowLess: ScrollTo(m_pos - 1); break;
    case kArrowMore: ScrollTo(m_pos + 1); break;
    case kPageLess: ScrollTo(m_pos - PageStep()); break;
    case kPageMore: ScrollTo(m_pos + PageStep()); break;
    default: break;
  }
}

void CSkinScrollBar::OnLButtonDown(UINT, CPoint pt) {
  m_pressed = PartAt(pt);
  if (m_pressed == kNone) return;
  SetCapture();
  if (m_pressed == kThumb) {
    const CRect thumb = GetThumbRect();
    // Remembers where inside the thumb the mouse took hold, so the thumb does not jump to the
    // pointer when the drag begins.
    m_grab = Along(pt) - (Horizontal() ? thumb.left : thumb.top);
    return;
  }
  // The first step comes at once and the timer brings the later ones. ScrollTo repaints even when
  // the position stays, which is how a pressed arrow gets its filled look at the range's end.
  Repeat();
  SetTimer(kRepeatTimer, kRepeatFirst);
}

// The second press of a fast pair arrives as a double click, and without this every other quick
// click on an arrow would be lost.
void CSkinScrollBar::OnLButtonDblClk(UINT flags, CPoint pt) { OnLButtonDown(flags, pt); }

void CSkinScrollBar::OnMouseMove(UINT, CPoint pt) {
  if (m_pressed != kThumb) return;
  const int free = Length() - 2 * Breadth() - ThumbLength();
  if (free <= 0) return;
  const int offset = std::clamp(Along(pt) - m_grab - Breadth(), 0, free);
  // The nearest position to the thumb's place.
  const long long span = m_max - m_min;
  // Adding half the divisor rounds instead of cutting off: with 140 free pixels and a span of 100,
  // offset 71 gives (7100 + 70) / 140 = 51.
  ScrollTo(m_min + static_cast<int>((offset * span + free / 2) / free));
}

void CSkinScrollBar::OnLButtonUp(UINT, CPoint) {
  if (m_pressed == kNone) return;
  // Cleared before the capture is released, because ReleaseCapture brings OnCaptureChanged in at
  // once.
  m_pressed = kNone;
  KillTimer(kRepeatTimer);
  if (GetCapture() == this) ReleaseCapture();
  Invalidate(FALSE);
}

// Ends the press when the capture goes elsewhere without a button release; otherwise the timer
// would keep scrolling.
void CSkinScrollBar::OnCaptureChanged(CWnd*) {
  m_pressed = kNone;
  KillTimer(kRepeatTimer);
}

void CSkinScrollBar::OnTimer(UINT_PTR id) {
  if (id != kRepeatTimer) return;
  // Setting the same timer again replaces the long first delay by the short one. It happens before
  // the pointer test, so paging resumes if the pointer moves further out while the button is still
  // held.
  SetTimer(kRepeatTimer, kRepeatNext);
  // Page steps stop once the thumb reaches the pointer.
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(&p);
  const Part under = PartAt(CPoint(p.x, p.y));
  if ((m_pressed == kPageLess || m_pressed == kPageMore) && under != m_pressed) return;
  Repeat();
}

// ---- Painting -----------------------------------------------------------------------------------

BOOL CSkinScrollBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinScrollBar::OnPaint() {
  CPaintDC dc(this);
  const COLORREF back = m_hasColors ? m_back : GetSchemeColor(kSlotBack);
  const COLORREF line = m_hasColors ? m_line : GetSchemeColor(kSlotAxis);
  const COLORREF base = m_hasColors ? m_base : g_DrawToolkit.GetGrayLineColor();
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, back);
  const int b = Breadth(), len = Length();
  // The arrows: framed squares with a triangle pointing outwards.
  for (int k = 0; k < 2; ++k) {
    const int from = k ? len - b : 0;
    CRect r = Horizontal() ? CRect(from, 0, from + b, b) : CRect(0, from, b, from + b);
    if ((k ? kArrowMore : kArrowLess) == m_pressed) dc.FillSolidRect(&r, base);
    dc.Draw3dRect(&r, line, line);
    const CPoint c = r.CenterPoint();
    // With a breadth of 20 this is 5, so six strips grow from 1 to 11 pixels or shrink back,
    // depending on the arrow.
    const int half = std::max(1, b / 4);
    for (int i = 0; i <= half; ++i) {
      const int d = k ? half - i : i;   // the triangle's width at step i
      if (Horizontal())
        dc.FillSolidRect(c.x - half / 2 + i, c.y - d, 1, 2 * d + 1, line);
      else
        dc.FillSolidRect(c.x - d, c.y - half / 2 + i, 2 * d + 1, 1, line);
    }
  }
  CRect thumb = GetThumbRect();
  if (!thumb.IsRectEmpty()) {
    // The inset is for the eye only; hit testing uses the full rectangle.
    thumb.DeflateRect(1, 1);
    if (m_mode == 1)
      CDrawModule::GradientRect(&dc, &thumb, CDrawModule::LightenColor(60, base), base,
                                Horizontal() ? 0 : 1);
    else
      dc.FillSolidRect(&thumb, base);
    dc.Draw3dRect(&thumb, line, line);
  }
}
