// CSkinProgressCtrl: its state and the bar.
#include "toolkit/skinprogress.h"

#include <algorithm>

#include "platform/wnd/windc.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"

// Keeps a position inside a range and paints it as a filled share of the client area. Every change
// of position goes through a clamp, so OnPaint can rely on lower <= position <= upper. Setters
// work before the window exists and ask for a repaint only once it does.
IMPLEMENT_DYNAMIC(CSkinProgressCtrl, CWnd)

BEGIN_MESSAGE_MAP(CSkinProgressCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
constexpr char kSkinProgressClass[] = "QelSkinProgress";
}

CSkinProgressCtrl::CSkinProgressCtrl() = default;
CSkinProgressCtrl::~CSkinProgressCtrl() {
  if (m_hWnd) DestroyWindow();
}

BOOL CSkinProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  RegisterToolkitClass(kSkinProgressClass, 0);
  return CWnd::Create(kSkinProgressClass, "", style | WS_CHILD, rect, parent, id);
}

void CSkinProgressCtrl::SetRange32(int lower, int upper) {
  m_lower = lower;
  // Must come before the clamp below, since std::clamp needs its lower bound not above its upper
  // one.
  m_upper = std::max(lower, upper);
  m_pos = std::clamp(m_pos, m_lower, m_upper);
  if (m_hWnd) Invalidate(FALSE);
}

void CSkinProgressCtrl::GetRange(int& lower, int& upper) const {
  lower = m_lower;
  upper = m_upper;
}

int CSkinProgressCtrl::SetStep(int step) {
  const int previous = m_step;
  m_step = step;
  return previous;
}

int CSkinProgressCtrl::SetPos(int pos) {
  const int previous = m_pos;
  m_pos = std::clamp(pos, m_lower, m_upper);
  if (m_hWnd && m_pos != previous) Invalidate(FALSE);
  return previous;
}

int CSkinProgressCtrl::StepIt() {
  // Added in 64 bits so that a position near the int limit cannot overflow. At 95 with step 10 the
  // sum 105 is held at 100.
  const long long next = static_cast<long long>(m_pos) + m_step;
  return SetPos(static_cast<int>(std::clamp<long long>(next, m_lower, m_upper)));
}

// OnPaint fills the whole client area, so erasing first would only flicker.
BOOL CSkinProgressCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinProgressCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  const COLORREF back = GetSchemeColor(kSlotBack);
  dc.FillSolidRect(&r, back);
  dc.Draw3dRect(&r, GetSchemeColor(kSlotAxis), GetSchemeColor(kSlotAxis));
  CRect bar = r;
  bar.DeflateRect(2, 2);
  const long long span = static_cast<long long>(m_upper) - m_lower;
  // An empty range draws no bar and avoids a division by zero.
  const int filled = span > 0 ? static_cast<int>((m_pos - m_lower) * bar.Width() / span) : 0;
  bar.right = bar.left + std::max(0, filled);
  if (!bar.IsRectEmpty()) dc.FillSolidRect(&bar, g_DrawToolkit.GetAccentColorA());
}
