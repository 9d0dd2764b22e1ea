// CTabBar: the tabs, their layout down the column (marked tabs at their own size), painting in
// the bar colours and the mouse.
#include "toolkit/tabbar.h"

#include <algorithm>
#include <cstring>

#include "platform/wnd/windc.h"

namespace {
// Keeps a list of tabs and gives them client rectangles in Layout, stacked from m_first downwards.
// Painting and hit testing read those rectangles, and a tab scrolled off or below the client area
// has an empty one. A change to the texts, fonts, sizes or scroll position must therefore run
// Layout before the repaint. A click goes from HitTest to ClickTab, which selects the tab and
// sends its message to the owner or, failing that, the parent.
constexpr char kTabBarClass[] = "QelTabBar";
// Pixels of bar background left between two tabs.
constexpr int kGap = 1;
}  // namespace

IMPLEMENT_DYNAMIC(CTabBar, CWnd)

BEGIN_MESSAGE_MAP(CTabBar, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CTabBar::CTabBar(CWnd* owner) : m_owner(owner) {}
// Destroys the window while the members its message handlers use still exist.
CTabBar::~CTabBar() {
  if (m_hWnd) DestroyWindow();
}

BOOL CTabBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  RegisterToolkitClass(kTabBarClass, 0);
  return CWnd::Create(kTabBarClass, "", style | WS_CHILD, rect, parent, id);
}

// Tabs may be added before the window exists: Layout then leaves their rectangles empty, and
// OnSize lays them out later.
int CTabBar::AddTab(LPCSTR label, LPCSTR second, UINT message, int value, COLORREF color,
                    BOOL marked) {
  TabBarTab t;
  CopyTextCut(t.label, sizeof t.label, label);
  CopyTextCut(t.second, sizeof t.second, second);
  t.message = message;
  t.value = value;
  t.color = color;
  t.marked = marked;
  m_tabs.push_back(t);
  Layout();
  if (m_hWnd) Invalidate(FALSE);
  return GetTabCount() - 1;
}

void CTabBar::DeleteAllTabs() {
  m_tabs.clear();
  // The indexes would point past the emptied list. No Layout is needed, as the rectangles went
  // with the tabs.
  m_cur = m_hot = -1;
  m_first = 0;
  if (m_hWnd) Invalidate(FALSE);
}

// The pointer leads into the vector, so it holds only until tabs are added or deleted.
const TabBarTab* CTabBar::GetTab(int pos) const {
  return pos >= 0 && pos < GetTabCount() ? &m_tabs[pos] : nullptr;
}

BOOL CTabBar::SetTabText(int pos, LPCSTR label, LPCSTR second) {
  if (pos < 0 || pos >= GetTabCount()) return FALSE;
  if (label) CopyTextCut(m_tabs[pos].label, sizeof m_tabs[pos].label, label);
  if (second) CopyTextCut(m_tabs[pos].second, sizeof m_tabs[pos].second, second);
  // A second line that appears or goes changes the tab's height and moves the tabs below it.
  Layout();
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

// Sends no message, unlike ClickTab. The bar scrolls just when the new tab lies above the first
// one shown.
int CTabBar::SetCurTab(int pos) {
  const int previous = m_cur;
  m_cur = pos >= 0 && pos < GetTabCount() ? pos : -1;
  if (m_cur >= 0 && m_cur < m_first) {
    m_first = m_cur;
    Layout();
  }
  if (m_hWnd) Invalidate(FALSE);
  return previous;
}

void CTabBar::SetMarks(int width, int height) {
  m_markWidth = std::max(0, width);
  // At least 1, so a marked tab never gets an empty rectangle, which would hide it from painting
  // and clicks.
  m_markHeight = std::max(1, height);
  Layout();
  if (m_hWnd) Invalidate(FALSE);
}

void CTabBar::SetStyle(const COLORREF colors[kBarColorNum], LPCSTR face, int size) {
  m_hasLook = colors != nullptr;
  if (colors) std::memcpy(m_look, colors, sizeof m_look);
  CopyTextCut(m_face, sizeof m_face, face && *face ? face : "Arial");
  m_size = size ? size : -12;
  // Set before Layout, which measures with the fonts and so rebuilds them through Font.
  m_fontDirty = TRUE;
  Layout();
  if (m_hWnd) Invalidate(FALSE);
}

void CTabBar::Look(COLORREF out[kBarColorNum]) const {
  if (m_hasLook)
    std::memcpy(out, m_look, sizeof m_look);
  else
    DefaultBarLook(0, out);
}

CFont* CTabBar::Font(BOOL small) {
  // Both fonts are rebuilt together on the first use after a change. The small height is three
  // quarters of the main one: -12 gives -9. A size of -1 would round to 0, so -9 is used there.
  if (m_fontDirty) {
    MakeLookFont(&m_font, m_face, m_size, 0);
    // The second line a quarter smaller.
    MakeLookFont(&m_small, m_face, m_size * 3 / 4 ? m_size * 3 / 4 : -9, 0);
    m_fontDirty = FALSE;
  }
  CFont* f = small ? &m_small : &m_font;
  return f->GetSafeHandle() ? f : nullptr;
}

void CTabBar::Layout() {
  // Cleared first, so the tabs the loop below doesn't reach stay empty and can be neither painted
  // nor hit.
  for (TabBarTab& t : m_tabs) t.rect.SetRectEmpty();
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  CClientDC dc(this);
  TEXTMETRIC tm{}, tms{};
  CFont* old = dc.SelectObject(Font(TRUE));
  dc.GetTextMetrics(&tms);
  dc.SelectObject(Font(FALSE));
  dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  // The list may have shrunk since the last scroll; with no tabs the result is 0.
  m_first = std::clamp(m_first, 0, std::max(0, GetTabCount() - 1));
  int y = 0;
  for (int i = m_first; i < GetTabCount() && y < client.bottom; ++i) {
    TabBarTab& t = m_tabs[i];
    // With a main font 15 high and a small one 11, a two-line tab is 15 + 10 + 11 = 36 high and
    // the next starts at 37. The last tab may run past the client's bottom edge.
    int h = tm.tmHeight + 10 + (t.second[0] ? tms.tmHeight : 0);
    int w = client.Width();
    if (t.marked) {
      h = m_markHeight;
      if (m_markWidth > 0) w = std::min(w, m_markWidth);
    }
    t.rect.SetRect(0, y, w, y + h);
    y += h + kGap;
  }
}

// Gives -1 for the gaps and for the space beside a narrow marked tab; ClickTab ignores that value.
int CTabBar::HitTest(CPoint pt) const {
  for (int i = 0; i < GetTabCount(); ++i)
    if (m_tabs[i].rect.PtInRect(pt)) return i;
  return -1;
}

void CTabBar::ClickTab(int pos) {
  if (pos < 0 || pos >= GetTabCount()) return;
  m_cur = pos;
  Invalidate(FALSE);
  // A copy, because SendMessage runs the owner's handler before it returns and that handler may
  // change the list.
  const TabBarTab t = m_tabs[pos];
  // Falls back to the parent when no owner was given or its window is gone.
  CWnd* target = m_owner && ::IsWindow(m_owner->GetSafeHwnd()) ? m_owner : GetParent();
  if (!target || !t.message) return;
  // The command is cut to its low 16 bits, with a notification code of 0 as from a menu: 70000
  // would arrive as 4464. Other messages carry the full value.
  if (t.message == WM_COMMAND)
    target->SendMessage(WM_COMMAND, MAKEWPARAM(t.value, 0), 0);
  else
    target->SendMessage(t.message, static_cast<WPARAM>(t.value), 0);
}

BOOL CTabBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CTabBar::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  Layout();
  Invalidate(FALSE);
}

void CTabBar::OnPaint() {
  CPaintDC dc(this);
  COLORREF look[kBarColorNum];
  Look(look);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, look[kBarBack]);
  dc.SetBkMode(TRANSPARENT);
  for (int i = 0; i < GetTabCount(); ++i) {
    const TabBarTab& t = m_tabs[i];
    if (t.rect.IsRectEmpty()) continue;
    const BOOL sel = i == m_cur, hot = i == m_hot;
    COLORREF back = sel ? look[kBarSelBack] : hot ? look[kBarHotBack] : look[kBarItemBack];
    COLORREF text = sel ? look[kBarSelText] : hot ? look[kBarHotText] : look[kBarText];
    if (!sel && t.color != CLR_NONE) text = t.color;
    CRect r = t.rect;
    // Overrides the colours chosen above, so a marked tab looks the same whether selected, hot or
    // given its own colour.
    if (t.marked) {
      // A marked tab is a button in the mark colour.
      back = look[kBarSelMark];
      text = look[kBarBack];
    }
    dc.FillSolidRect(&r, back);
    dc.Draw3dRect(&r, look[kBarFrame], look[kBarFrame]);
    if (sel && !t.marked) dc.FillSolidRect(r.left, r.top, 3, r.Height(), look[kBarSelMark]);
    dc.SetTextColor(text);
    CRect tr = r;
    tr.DeflateRect(4, 0);
    CFont* old = dc.SelectObject(Font(FALSE));
    if (t.second[0]) {
      TEXTMETRIC tm{};
      dc.GetTextMetrics(&tm);
      CRect top(tr.left, tr.top + 4, tr.right, tr.top + 4 + tm.tmHeight);
      dc.DrawText(t.label, static_cast<int>(std::strlen(t.label)), &top,
                  DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      dc.SelectObject(Font(TRUE));
      CRect bottom(tr.left, top.bottom, tr.right, tr.bottom - 4);
      dc.DrawText(t.second, static_cast<int>(std::strlen(t.second)), &bottom,
                  DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    } else {
      dc.DrawText(t.label, static_cast<int>(std::strlen(t.label)), &tr,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    dc.SelectObject(old);
  }
}

void CTabBar::OnLButtonDown(UINT, CPoint pt) { ClickTab(HitTest(pt)); }

void CTabBar::OnMouseMove(UINT, CPoint pt) {
  const int hot = HitTest(pt);
  if (hot != m_hot) {
    m_hot = hot;
    Invalidate(FALSE);
  }
  // A leave request is used up once it is reported, so OnMouseLeave clears the flag and the next
  // move asks again. A failed request is also retried on the next move.
  if (!m_tracking) m_tracking = TrackMouseLeave(m_hWnd);
}

void CTabBar::OnMouseLeave() {
  m_tracking = FALSE;
  if (m_hot != -1) {
    m_hot = -1;
    Invalidate(FALSE);
  }
}

BOOL CTabBar::OnMouseWheel(UINT, short delta, CPoint) {
  const int before = m_first;
  // One tab per wheel message, whatever the size of delta. The upper limit keeps the last tab in
  // view.
  m_first = std::clamp(m_first + (delta < 0 ? 1 : -1), 0, std::max(0, GetTabCount() - 1));
  if (m_first != before) {
    Layout();
    Invalidate(FALSE);
  }
  return TRUE;
}
