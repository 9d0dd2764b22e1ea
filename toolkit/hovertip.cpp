// CHoverTip: tools and regions, the relayed messages, and the tip window (sized to its text,
// painted in the scheme's information colours with the toolkit's hint font).
#include "toolkit/hovertip.h"

#include <algorithm>

#include "platform/wnd/windc.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"

// Shows a small popup with the text for whatever lies under the mouse. Windows register as tools
// and add rectangles as regions; RelayEvent passes on messages of registered tools only, and
// OnMouseMove picks the first region hit, else the tool's own text. Show then sizes, places and
// repaints the popup, which Start creates on first use if nobody did before. Tools and regions are
// matched by window handle, so the window must exist when they are added.
CHoverTip* g_pHoverTip = nullptr;

namespace {

constexpr char kHoverTipClass[] = "QelHoverTip";
constexpr int kHintFont = 6;
constexpr int kMaxWidth = 400;
constexpr int kMargin = 4;
// Shared by every CHoverTip; while it is null, security regions show no tip.
HoverSecurityText g_securityText = nullptr;

class CHoverTipWnd : public CWnd {
 public:
  std::string text;
  // Wraps the text at 400 pixels and measures it, then adds the margin and a one-pixel frame on
  // both sides: a 120 x 16 text gives a 130 x 26 window. OnPaint deflates by the same 5 pixels a
  // side, so the text wraps there as measured.
  void SetTipText(const std::string& t) {
    text = t;
    CRect r(0, 0, kMaxWidth, 0);
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(g_DrawToolkit.GetFont(kHintFont));
    dc.DrawText(text.c_str(), static_cast<int>(text.size()), &r,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    dc.SelectObject(old);
    size = CSize(r.Width() + 2 * kMargin + 2, r.Height() + 2 * kMargin + 2);
  }
  CSize size;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, GetSchemeColor(kSlotInfoBack));
    dc.Draw3dRect(&r, GetSchemeColor(kSlotInfoText), GetSchemeColor(kSlotInfoText));
    CFont* old = dc.SelectObject(g_DrawToolkit.GetFont(kHintFont));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSchemeColor(kSlotInfoText));
    r.DeflateRect(kMargin + 1, kMargin + 1);
    dc.DrawText(text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
    if (old) dc.SelectObject(old);
  }
  // OnPaint fills the whole client area, so erasing first would only flicker.
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  // The tip never takes the mouse from the window below it.
  afx_msg LRESULT OnNcHitTest(CPoint) { return HTTRANSPARENT; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHoverTipWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

}  // namespace

void CHoverTip::SetSecurityTextSource(HoverSecurityText source) { g_securityText = source; }

CHoverTip::CHoverTip(CWnd* owner) : m_owner(owner) {}

CHoverTip::~CHoverTip() {
  if (m_tip) {
    if (m_tip->GetSafeHwnd()) m_tip->DestroyWindow();
    delete m_tip;
  }
  // Cleared only if it names this object, so destroying another instance leaves the shared one in
  // place.
  if (g_pHoverTip == this) g_pHoverTip = nullptr;
}

BOOL CHoverTip::Start() {
  if (m_tip) return TRUE;
  RegisterToolkitClass(kHoverTipClass, 0);
  auto* tip = new CHoverTipWnd;
  HWND owner = m_owner ? m_owner->GetSafeHwnd() : nullptr;
  if (!tip->CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kHoverTipClass, "", WS_POPUP, 0, 0, 1, 1,
                     owner, nullptr)) {
    delete tip;
    return FALSE;
  }
  // Set only once the window exists, so a failed Start can be tried again.
  m_tip = tip;
  return TRUE;
}

const CHoverTip::Tool* CHoverTip::FindTool(HWND window) const {
  for (const Tool& t : m_tools)
    if (t.window == window) return &t;
  return nullptr;
}

// One entry per window: a second call replaces the text.
void CHoverTip::AddTool(CWnd* window, LPCSTR text, int, int) {
  if (!window || !window->GetSafeHwnd()) return;
  const HWND h = window->GetSafeHwnd();
  for (Tool& t : m_tools)
    if (t.window == h) {
      t.text = text ? text : "";
      return;
    }
  m_tools.push_back(Tool{h, text ? text : ""});
}

void CHoverTip::RemoveTool(CWnd* window) {
  if (!window) return;
  const HWND h = window->GetSafeHwnd();
  // Regions go with their tool, as they are useless without relayed messages.
  RemoveRegions(window);
  m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(),
                               [h](const Tool& t) { return t.window == h; }),
                m_tools.end());
}

void CHoverTip::AddRegion(CWnd* window, const RECT& rect, LPCSTR text) {
  if (!window || !text || !*text) return;
  m_regions.push_back(Region{window->GetSafeHwnd(), CRect(rect), text, nullptr});
}

// The pointer is kept and handed to the text source on hover, so info must outlive the region.
void CHoverTip::AddSecurityRegion(CWnd* window, const RECT& rect, const StockInfo* info) {
  if (!window || !info) return;
  const HWND h = window->GetSafeHwnd();
  // The same mark painted again keeps its one region.
  for (const Region& r : m_regions)
    if (r.window == h && r.info == info && r.rect == CRect(rect)) return;
  m_regions.push_back(Region{h, CRect(rect), std::string(), info});
}

void CHoverTip::RemoveRegions(CWnd* window) {
  if (!window) return;
  const HWND h = window->GetSafeHwnd();
  // The index is a position in m_regions, which the erase shifts; resetting it makes the next move
  // show the tip afresh.
  m_shownIndex = -1;
  m_regions.erase(std::remove_if(m_regions.begin(), m_regions.end(),
                                 [h](const Region& r) { return r.window == h; }),
                  m_regions.end());
}

int CHoverTip::GetRegionCount(CWnd* window) const {
  const HWND h = window ? window->GetSafeHwnd() : nullptr;
  return static_cast<int>(std::count_if(m_regions.begin(), m_regions.end(),
                                        [h](const Region& r) { return r.window == h; }));
}

void CHoverTip::RelayEvent(const MSG* msg) {
  if (!msg || !FindTool(msg->hwnd)) return;
  switch (msg->message) {
    case WM_MOUSEMOVE:
      // The casts to short keep the sign: with the mouse captured, 0xFFFB means x = -5, not 65531.
      OnMouseMove(static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam)),
                  CWnd::FromHandle(msg->hwnd));
      break;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: case WM_MOUSEWHEEL: case WM_KEYDOWN: case WM_SYSKEYDOWN:
    case WM_MOUSELEAVE:
      Hide();
      break;
    default:
      break;
  }
}

void CHoverTip::OnMouseMove(int x, int y, CWnd* window) {
  if (!window || !window->GetSafeHwnd()) {
    Hide();
    return;
  }
  const HWND h = window->GetSafeHwnd();
  const CPoint pt(x, y);
  const Region* hit = nullptr;
  int index = -1;
  for (size_t i = 0; i < m_regions.size(); ++i)
    if (m_regions[i].window == h && m_regions[i].rect.PtInRect(pt)) {
      hit = &m_regions[i];
      index = static_cast<int>(i);
      break;
    }
  std::string text;
  if (hit) {
    if (hit->info) {
      // The text is asked for on each move, so a changed mark shows at once. A hit without text
      // hides the tip and does not fall back to the tool's text.
      if (!g_securityText || !g_securityText(hit->info, &text)) text.clear();
    } else {
      text = hit->text;
    }
  } else if (const Tool* t = FindTool(h)) {
    text = t->text;
  }
  if (text.empty()) {
    Hide();
    return;
  }
  // The tip stays where it is while the pointer stays in the same region.
  if (IsShown() && hit && index == m_shownIndex && text == m_shown) return;
  m_shownIndex = index;
  CPoint screen = pt;
  window->ClientToScreen(&screen);
  Show(text, screen);
}

void CHoverTip::Show(const std::string& text, CPoint screen) {
  if (!m_tip && !Start()) return;
  auto* tip = static_cast<CHoverTipWnd*>(m_tip);
  tip->SetTipText(text);
  m_shown = text;
  // Below right of the pointer, kept on the work area.
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // If the tip would cross the bottom it flips above the pointer: with y = 1000, height 26 and
  // bottom 1030, 1020 + 26 is too low, so it goes to 970. The left and top limits come last, so an
  // oversized tip still shows its beginning.
  int x = screen.x + 12, y = screen.y + 20;
  if (work.right > work.left) {
    x = std::min<int>(x, work.right - tip->size.cx);
    if (y + tip->size.cy > work.bottom) y = screen.y - tip->size.cy - 4;
    x = std::max<int>(x, work.left);
    y = std::max<int>(y, work.top);
  }
  // Neither this call nor SW_SHOWNOACTIVATE activates the tip, so the keyboard focus stays where
  // it was.
  tip->SetWindowPos(nullptr, x, y, tip->size.cx, tip->size.cy, SWP_NOACTIVATE | SWP_NOZORDER);
  tip->ShowWindow(SW_SHOWNOACTIVATE);
  // New text of the same size would not cause a repaint by itself.
  tip->Invalidate();
}

void CHoverTip::Hide() {
  m_shown.clear();
  m_shownIndex = -1;
  if (m_tip && m_tip->GetSafeHwnd() && m_tip->IsWindowVisible()) m_tip->ShowWindow(SW_HIDE);
}

BOOL CHoverTip::IsShown() const {
  return m_tip && m_tip->GetSafeHwnd() && m_tip->IsWindowVisible();
}
