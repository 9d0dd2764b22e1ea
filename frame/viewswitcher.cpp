// CViewSwitcher: the entries, the selection and its keys, and the painting of the list.
#include "frame/viewswitcher.h"

#include <algorithm>

#include "app/util/tradstr.h"
#include "platform/docview/frame.h"
#include "platform/docview/view.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawtoolkit.h"
#include "units/viewmanager.h"

namespace {
// Runs the Ctrl+Tab list from the first key to the activation. RouteSwitcherKey fills it from the
// view registry and opens the pop-up, then hands every key to HandleKey until Choose or Cancel
// empties it. A non-empty m_views is what counts as open, not the window, so each way out has to
// clear the entries. The entries are plain pointers copied at opening, and Choose checks the
// registry again before using one.
constexpr int kRowHeight = 24, kWidth = 320;
}  // namespace

BEGIN_MESSAGE_MAP(CViewSwitcher, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CViewSwitcher::Fill(const std::vector<CView*>& views, const std::vector<std::string>& titles,
                         CView* active) {
  m_views.clear();
  m_titles.clear();
  // A missing title becomes an empty string, so both vectors keep the same length and OnPaint can
  // index them together.
  auto titleOf = [&](size_t i) { return i < titles.size() ? titles[i] : std::string(); };
  for (size_t i = 0; i < views.size(); ++i)
    if (views[i] == active) {
      m_views.push_back(views[i]);
      m_titles.push_back(titleOf(i));
    }
  for (size_t i = 0; i < views.size(); ++i)
    if (views[i] && views[i] != active) {
      m_views.push_back(views[i]);
      m_titles.push_back(titleOf(i));
    }
  // Entry 1 is the first view other than the active one, so a short Ctrl+Tab already leaves the
  // active view. A single entry selects itself.
  m_nSel = m_views.size() > 1 ? 1 : 0;
}

BOOL CViewSwitcher::Open(CWnd* owner) {
  if (m_views.empty() || !owner || !owner->GetSafeHwnd()) return FALSE;
  CRect r;
  owner->GetWindowRect(&r);
  // Three views give 3 * 24 + 4 = 76 pixels. A window that already exists is not created again,
  // only moved and resized below, and it is shown without taking the activation from the frame.
  const int h = kRowHeight * static_cast<int>(m_views.size()) + 4;
  const int x = r.CenterPoint().x - kWidth / 2 - 62, y = r.CenterPoint().y - h / 2 - 62;
  if (!GetSafeHwnd() &&
      !CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0), "", WS_POPUP | WS_BORDER, x, y,
                kWidth, h, owner->GetSafeHwnd(), nullptr))
    return FALSE;
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, kWidth, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate(FALSE);
  return TRUE;
}

void CViewSwitcher::Next() {
  if (!m_views.empty()) m_nSel = (m_nSel + 1) % static_cast<int>(m_views.size());
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CViewSwitcher::Prev() {
  const int n = static_cast<int>(m_views.size());
  // Adding n before the modulo keeps the value from going negative: with three entries, 0 becomes
  // (0 + 3 - 1) % 3 = 2.
  if (n) m_nSel = (m_nSel + n - 1) % n;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

CView* CViewSwitcher::Selected() const {
  return m_nSel >= 0 && m_nSel < static_cast<int>(m_views.size()) ? m_views[static_cast<size_t>(m_nSel)] : nullptr;
}

void CViewSwitcher::Choose() {
  // Taken before Cancel, which clears the entries and would leave nothing selected.
  CView* v = Selected();
  Cancel();
  // Only a view that is still open is activated.
  if (v && g_ViewManager.IndexOf(v) >= 0)
    if (CFrameWnd* f = v->GetParentFrame()) f->ActivateFrame();
}

void CViewSwitcher::Cancel() {
  if (GetSafeHwnd()) DestroyWindow();
  m_views.clear();
  m_titles.clear();
  m_nSel = 0;
}

// Keys other than Tab, Esc and the release of Ctrl give FALSE and leave the list open.
BOOL CViewSwitcher::HandleKey(const MSG* msg) {
  if (m_views.empty()) return FALSE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
    if (GetKeyState(VK_SHIFT) & 0x8000) Prev();
    else Next();
    return TRUE;
  }
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    Cancel();
    return TRUE;
  }
  if (msg->message == WM_KEYUP && msg->wParam == VK_CONTROL) {
    Choose();
    return TRUE;
  }
  return FALSE;
}

void CViewSwitcher::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, g_DrawToolkit.GetRoleColor(kColorBack));
  CFont* old = dc.SelectObject(g_DrawToolkit.GetFont(13));
  dc.SetBkMode(TRANSPARENT);
  for (size_t i = 0; i < m_views.size(); ++i) {
    // Row 0 covers 2 to 26 and row 1 covers 26 to 50, matching the height worked out in Open.
    CRect row(2, 2 + kRowHeight * static_cast<int>(i), client.right - 2, 2 + kRowHeight * static_cast<int>(i + 1));
    const bool sel = static_cast<int>(i) == m_nSel;
    if (sel) dc.FillSolidRect(&row, g_DrawToolkit.GetRoleColor(kColorFrame));
    dc.SetTextColor(g_DrawToolkit.GetRoleColor(sel ? kColorBack : kColorText));
    CRect text = row;
    text.left += 8;
    dc.DrawText(ToTradStr(m_titles[i].c_str()), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  dc.SelectObject(old);
}

CViewSwitcher& FrameViewSwitcher() {
  // Kept for the whole run: no window of it outlives the platform at the program's end.
  static CViewSwitcher* switcher = new CViewSwitcher;
  return *switcher;
}

void EndSwitcherWithoutCtrl() {
  CViewSwitcher& s = FrameViewSwitcher();
  // Catches a release of Ctrl whose WM_KEYUP never reached HandleKey, for example because another
  // window had the focus.
  if (s.GetCount() > 0 && !(GetKeyState(VK_CONTROL) & 0x8000)) s.Choose();
}

BOOL IsFrameCtrlMode() { return FrameViewSwitcher().GetCount() > 0; }

BOOL RouteSwitcherKey(CWnd* frame, const MSG* msg) {
  CViewSwitcher& s = FrameViewSwitcher();
  if (s.GetCount() > 0) return s.HandleKey(msg);
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_TAB || !(GetKeyState(VK_CONTROL) & 0x8000))
    return FALSE;
  if (g_ViewManager.m_views.size() < 2) return FALSE;
  s.Fill(g_ViewManager.m_views, g_ViewManager.m_titles, g_ViewManager.m_pActiveView);
  // A failed opening must clear the entries, or the switcher would count as open without a window
  // and go on taking keys. The Ctrl+Tab itself is still reported as taken.
  if (!s.Open(frame)) s.Cancel();
  return TRUE;
}
