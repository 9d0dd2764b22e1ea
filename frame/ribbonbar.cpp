#include "frame/ribbonbar.h"

#include <algorithm>

#include "app/util/tradstr.h"
#include "frame/innerurl.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"

namespace {

constexpr int kMinBarHeight = 24;
constexpr int kDefaultTabWidth = 72;
constexpr int kGroupSpace = 8;   // between two groups, a separator line in its middle

TabBarItem* ItemAt(int group, int item) {
  if (group < 0 || group >= static_cast<int>(g_TabBarGroups.size())) return nullptr;
  TabBarGroup& g = g_TabBarGroups[static_cast<size_t>(group)];
  if (item < 0 || item >= g.itemCount || g.items[item].hide) return nullptr;
  return &g.items[item];
}

}  // namespace

bool WantsRibbonTabBar(const std::vector<TabBarGroup>& groups) {
  for (const TabBarGroup& g : groups)
    for (int i = 0; i < g.itemCount; ++i)
      if (!g.items[i].hide) return true;
  return false;
}

int CRibbonTabBar::BarHeight() {
  int h = kMinBarHeight;
  for (const TabBarGroup& g : g_TabBarGroups) h = std::max(h, g.cy + 2);
  return h;
}

BOOL CRibbonTabBar::CreateBar(CFrameWnd* frame) {
  m_dwStyle = CBRS_TOP;
  SetBorders(0, 0, 0, 0);
  LPCSTR cls = RegisterToolkitClass("Vesk_RibbonTabBar", CS_DBLCLKS);
  if (!CWnd::Create(cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), frame, kRibbonTabBarId))
    return FALSE;
  m_bAutoDelete = TRUE;
  LayoutTabs();
  return TRUE;
}

void CRibbonTabBar::LayoutTabs() {
  const int barH = BarHeight();
  int x = 4;
  for (TabBarGroup& g : g_TabBarGroups) {
    const int w = g.cx > 0 ? g.cx : kDefaultTabWidth;
    const int h = g.cy > 0 ? std::min(g.cy, barH) : barH - 4;
    bool any = false;
    for (int i = 0; i < g.itemCount; ++i) {
      TabBarItem& it = g.items[i];
      if (it.hide) {
        it.rect = RECT{0, 0, 0, 0};
        continue;
      }
      it.rect = RECT{x, barH - h, x + w, barH};
      x += w + std::max(g.gap, 0);
      any = true;
    }
    if (any) x += kGroupSpace;
  }
}

BOOL CRibbonTabBar::HitTab(CPoint pt, int* group, int* item) const {
  for (size_t gi = 0; gi < g_TabBarGroups.size(); ++gi) {
    const TabBarGroup& g = g_TabBarGroups[gi];
    for (int i = 0; i < g.itemCount; ++i) {
      if (g.items[i].hide || !CRect(g.items[i].rect).PtInRect(pt)) continue;
      *group = static_cast<int>(gi);
      *item = i;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CRibbonTabBar::RunTab(int group, int item) {
  TabBarItem* it = ItemAt(group, item);
  if (!it) return FALSE;
  for (TabBarGroup& g : g_TabBarGroups)
    for (int i = 0; i < g.itemCount; ++i) g.items[i].state = 0;
  it->state = 1;
  if (GetSafeHwnd()) Invalidate(FALSE);
  if (it->menuCommand) {
    if (CWnd* frame = GetParent()) frame->PostMessage(WM_COMMAND, static_cast<WPARAM>(it->menuId), 0);
  } else {
    ExecInnerUrlCmd(it->command);
  }
  return TRUE;
}

CSize CRibbonTabBar::CalcFixedLayout(BOOL bStretch, BOOL) {
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  return CSize(bStretch ? 32767 : client.Width(), BarHeight());
}

void CRibbonTabBar::Paint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  const COLORREF back = g_DrawToolkit.GetRoleColor(kColorBack);
  const COLORREF frame = g_DrawToolkit.GetRoleColor(kColorFrame);
  const COLORREF text = g_DrawToolkit.GetRoleColor(kColorText);
  dc.FillSolidRect(&client, back);
  CFont* old = dc.SelectObject(g_DrawToolkit.GetFont(13));
  dc.SetBkMode(TRANSPARENT);
  int lastRight = -1;
  for (const TabBarGroup& g : g_TabBarGroups) {
    bool any = false;
    for (int i = 0; i < g.itemCount; ++i) {
      const TabBarItem& it = g.items[i];
      if (it.hide) continue;
      CRect r(it.rect);
      if (!any && lastRight >= 0) {
        const int sep = (lastRight + r.left) / 2;
        dc.FillSolidRect(sep, 3, 1, client.Height() - 6, frame);
      }
      any = true;
      if (it.state) dc.FillSolidRect(&r, frame);
      else dc.Draw3dRect(&r, frame, frame);
      dc.SetTextColor(it.state ? back : text);
      dc.DrawText(ToTradStr(it.name), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
      lastRight = r.right;
    }
  }
  dc.SelectObject(old);
}

LRESULT CRibbonTabBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      int g = 0, i = 0;
      if (HitTab(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), &g, &i)) RunTab(g, i);
      return 0;
    }
    default:
      return CControlBar::WindowProc(message, wParam, lParam);
  }
}

CRibbonTabBar* CreateRibbonTabBar(CFrameWnd* frame) {
  if (!frame || !WantsRibbonTabBar(g_TabBarGroups)) return nullptr;
  auto* bar = new CRibbonTabBar;
  if (!bar->CreateBar(frame)) {
    delete bar;
    return nullptr;
  }
  return bar;
}
