// CMyDockBar: the layout step of a docking side, with the auto-hide tool bar over the views.
#include "frame/mydockbar.h"

#include "app/editions.h"
#include "app/settings/usersettings.h"

CToolBar* g_pMainToolBar = nullptr;

IMPLEMENT_DYNCREATE(CMyDockBar, CDockBar)

BEGIN_MESSAGE_MAP(CMyDockBar, CDockBar)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

LRESULT CMyDockBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  const CRect arrived(layout->rect);
  const DWORD style = (m_dwStyle & ~WS_VISIBLE) | (GetStyle() & WS_VISIBLE);
  if (!(style & WS_VISIBLE) || !(style & CBRS_ALIGN_ANY)) return 0;
  DWORD mode = 0;
  if (layout->bStretch) mode = LM_STRETCH;
  if ((m_dwStyle & CBRS_FLOATING) && (m_dwStyle & CBRS_SIZE_DYNAMIC)) mode |= LM_HORZ | LM_MRUWIDTH;
  else if (style & CBRS_ORIENT_HORZ) mode |= LM_HORZ | LM_HORZDOCK;
  else mode |= LM_VERTDOCK;
  m_bLayoutQuery = layout->hDWP == nullptr;
  CSize size = (mode & (LM_HORZDOCK | LM_VERTDOCK))
                   ? CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZDOCK) != 0)
                   : CalcDynamicLayout(-1, mode);
  m_bLayoutQuery = FALSE;
  TakeLayoutStrip(layout, size, style);
  // The auto-hide tool bar takes no room: the views keep the free part as it came.
  if (UserSettings.AutoHideToolBar != 0 && g_pMainToolBar && g_pMainToolBar->GetSafeHwnd() &&
      g_pMainToolBar->m_pDockBar == this) {
    layout->rect = arrived;
    if (g_bCustomMenu && layout->hDWP) {
      CRect placed;
      GetWindowRect(&placed);
      GetParent()->ScreenToClient(&placed);
      SetWindowPos(nullptr, placed.left, placed.top + 24, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  return 0;
}
