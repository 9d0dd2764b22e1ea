// The main window's side bars: the sizing control bar and the tree bar that hosts pages.
#include "frame/treebar.h"

#include <algorithm>
#include <cstdio>

#include "app/appdirs.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "platform/ctl/menu.h"
#include "platform/docview/view.h"
#include "platform/sys/profile.h"
#include "toolkit/ctlcommon.h"

namespace {

constexpr int kCaptionHeight = 14;
constexpr int kTabHeight = 23;
constexpr int kButtonSize = 12;
constexpr int kMinRestHeight = 50;
constexpr UINT kButtonIds[4] = {kBarCmdHide, kBarCmdFloat, kBarCmdDefaultHeight, kBarCmdFullSize};
const char* const kButtonTips[4] = {"隐藏", "浮动", "缺省高度", "整屏"};

std::string UserIni() { return std::string(g_UserDir) + "user.ini"; }

}  // namespace

// The first paint after start-up of a bar that remembers floating reads RestFloat, once.
bool g_bRestFloatRead = false;

BOOL ReadRestFloat() {
  return GetPrivateProfileInt("Other", "RestFloat", 0, UserIni().c_str()) == 1 ? TRUE : FALSE;
}

// ---- CBarButton
BOOL CBarButton::CreateFor(CWnd* bar, UINT id) {
  return Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, kButtonSize, kButtonSize), bar, id);
}

void CBarButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect r(dis->rcItem);
  dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
  if (m_pImages && m_pImages->GetSafeHandle()) {
    // The 13 x 13 icon centred on the 12-pixel button, a pixel further when pressed.
    const int shift = (dis->itemState & ODS_SELECTED) ? 1 : 0;
    m_pImages->Draw(dc, m_nImage, CPoint(r.left + shift, r.top + shift), ILD_TRANSPARENT);
  }
  if (dis->itemState & ODS_SELECTED)
    dc->Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

// ---- CMyControlBar
IMPLEMENT_DYNAMIC(CMyControlBar, CControlBar)

BEGIN_MESSAGE_MAP(CMyControlBar, CControlBar)
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_NCHITTEST()
  ON_WM_SETCURSOR()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_WM_WINDOWPOSCHANGED()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CONTEXTMENU()
  ON_WM_DESTROY()
  ON_MESSAGE(kMsgSkinButtonClick, OnSkinClose)
END_MESSAGE_MAP()

CMyControlBar::CMyControlBar() {
  const int screen = GetSystemMetrics(SM_CXSCREEN);
  m_szFloat = CSize(std::clamp(screen, 1080, 1250), 386);
  m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CMyControlBar::~CMyControlBar() = default;

CImageList* CMyControlBar::SetImageList(CImageList* images) {
  CImageList* old = m_pImages;
  m_pImages = images;
  return old;
}

void CMyControlBar::SetOptions(BOOL hideButton, BOOL sizeButtons, BOOL rememberFloat) {
  m_bHideButton = hideButton;
  m_bSizeButtons = sizeButtons;
  m_bRememberFloat = rememberFloat;
  if (m_hWnd) PlaceButtons();
}

BOOL CMyControlBar::Create(CWnd* parent, UINT id, LPCSTR title, int dockedWidth, int dockedHeight, DWORD style) {
  m_szVert.cx = dockedWidth;
  m_szHorz.cy = dockedHeight;
  m_dwStyle = style & (0xFFFFu | 0x400000u);
  RegisterToolkitClass("Vesk_ControlBar", 0);
  LPCSTR cls = RegisterToolkitClass("Vesk_ControlBarWnd", CS_DBLCLKS);
  if (!CWnd::Create(cls, title ? ToTradStr(title) : "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                    CRect(0, 0, 0, 0), parent, id))
    return FALSE;
  m_tip.Create(this);
  for (int i = 0; i < 4; ++i) {
    m_btn[i].m_pImages = m_pImages;
    m_btn[i].m_nImage = i == 0 ? 0 : i == 1 ? 1 : i == 2 ? 3 : 5;
    if (!m_btn[i].CreateFor(this, kButtonIds[i])) return FALSE;
    if (m_tip.GetSafeHwnd()) m_tip.AddTool(&m_btn[i], ToTradStr(kButtonTips[i]));
  }
  PlaceButtons();
  return TRUE;
}

UINT CMyControlBar::DockSide() const {
  if (!m_pDockBar || !m_pDockBar->m_hWnd) return 0;
  const UINT id = static_cast<UINT>(m_pDockBar->GetDlgCtrlID());
  return id >= AFX_IDW_DOCKBAR_TOP && id <= AFX_IDW_DOCKBAR_BOTTOM ? id : 0;
}

BOOL CMyControlBar::IsFloatingBar() const { return DockSide() == 0; }

BOOL CMyControlBar::IsHorzDocked() const {
  const UINT side = DockSide();
  return side == AFX_IDW_DOCKBAR_TOP || side == AFX_IDW_DOCKBAR_BOTTOM;
}

CRect CMyControlBar::FrameClient() const {
  CRect r(0, 0, 0, 0);
  if (m_pDockSite && m_pDockSite->m_hWnd) m_pDockSite->GetClientRect(&r);
  return r;
}

CSize CMyControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  // The length along the side is the free length the side's dock bar was last laid out in (the
  // frame's client before its first layout).
  auto sideLength = [&](bool horz) {
    if (m_pDockBar && m_pDockBar->m_nLayoutLength > 0) return m_pDockBar->m_nLayoutLength;
    const CRect c = FrameClient();
    return horz ? c.Width() : c.Height();
  };
  if (bHorz) return CSize(bStretch ? 32767 : sideLength(true), m_szHorz.cy);
  return CSize(m_szVert.cx, bStretch ? 32767 : sideLength(false));
}

CSize CMyControlBar::CalcDynamicLayout(int nLength, DWORD nMode) {
  if (nMode & (LM_HORZDOCK | LM_VERTDOCK)) {
    if (m_pDockSite && nLength != -1) m_pDockSite->DelayRecalcLayout();
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
  }
  if (nMode & LM_MRUWIDTH) return m_szFloat;
  if (nMode & LM_COMMIT) {
    m_szFloat.cx = nLength;
    return m_szFloat;
  }
  if (nLength >= 0) {
    if (nMode & LM_LENGTHY) m_szFloat.cy = std::max<LONG>(m_szMin.cy, nLength);
    else m_szFloat.cx = std::max<LONG>(m_szMin.cx, nLength);
  }
  return m_szFloat;
}

BOOL CMyControlBar::PreTranslateMessage(MSG* pMsg) {
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CControlBar::PreTranslateMessage(pMsg);
}

// ---- Non-client area: a one-pixel border and the splitter strip on the inner side.
void CMyControlBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) {
  RECT& r = params->rgrc[0];
  ::InflateRect(&r, -1, -1);
  switch (DockSide()) {
    case AFX_IDW_DOCKBAR_TOP: r.bottom -= m_cxEdge; break;
    case AFX_IDW_DOCKBAR_LEFT: r.right -= m_cxEdge; break;
    case AFX_IDW_DOCKBAR_RIGHT: r.left += m_cxEdge; break;
    case AFX_IDW_DOCKBAR_BOTTOM: r.top += m_cxEdge; break;
    default: break;
  }
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
}

CRect CMyControlBar::SplitterRect() const {
  CRect w;
  GetWindowRect(&w);
  w.OffsetRect(-w.left, -w.top);
  const int edge = m_cxEdge + 1;
  switch (DockSide()) {
    case AFX_IDW_DOCKBAR_TOP: return CRect(0, w.bottom - edge, w.right, w.bottom);
    case AFX_IDW_DOCKBAR_LEFT: return CRect(w.right - edge, 0, w.right, w.bottom);
    case AFX_IDW_DOCKBAR_RIGHT: return CRect(0, 0, edge, w.bottom);
    case AFX_IDW_DOCKBAR_BOTTOM: return CRect(0, 0, w.right, edge);
    default: return CRect(0, 0, 0, 0);
  }
}

void CMyControlBar::OnNcPaint() {
  CWindowDC dc(this);
  CRect window;
  GetWindowRect(&window);
  CRect client;
  GetClientRect(&client);
  ClientToScreen(&client);
  client.OffsetRect(-window.left, -window.top);
  window.OffsetRect(-window.left, -window.top);
  dc.ExcludeClipRect(&client);
  dc.FillSolidRect(&window, GetSysColor(COLOR_BTNFACE));
  const CRect split = SplitterRect();
  if (!split.IsRectEmpty())
    dc.Draw3dRect(&split, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

LRESULT CMyControlBar::OnNcHitTest(CPoint point) {
  CRect w;
  GetWindowRect(&w);
  const CPoint at(point.x - w.left, point.y - w.top);
  if (SplitterRect().PtInRect(at)) {
    switch (DockSide()) {
      case AFX_IDW_DOCKBAR_TOP: return HTBOTTOM;
      case AFX_IDW_DOCKBAR_LEFT: return HTRIGHT;
      case AFX_IDW_DOCKBAR_RIGHT: return HTLEFT;
      case AFX_IDW_DOCKBAR_BOTTOM: return HTTOP;
      default: break;
    }
  }
  CRect c;
  GetClientRect(&c);
  ClientToScreen(&c);
  return c.PtInRect(point) ? HTCLIENT : HTBORDER;
}

BOOL CMyControlBar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (hitTest == HTTOP || hitTest == HTBOTTOM) {
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
    return TRUE;
  }
  if (hitTest == HTLEFT || hitTest == HTRIGHT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    return TRUE;
  }
  return CControlBar::OnSetCursor(wnd, hitTest, message);
}

// ---- The splitter drag: a half-tone outline of the bar follows the mouse along the free axis.
void CMyControlBar::OnNcLButtonDown(UINT hitTest, CPoint point) {
  if ((hitTest == HTTOP || hitTest == HTBOTTOM || hitTest == HTLEFT || hitTest == HTRIGHT) && !IsFloatingBar()) {
    BeginSplitterDrag(point);
    return;
  }
  CControlBar::OnNcLButtonDown(hitTest, point);
}

void CMyControlBar::BeginSplitterDrag(CPoint screen) {
  if (m_bDragging || IsFloatingBar()) return;
  m_bDragging = TRUE;
  m_ptDragStart = screen;
  GetWindowRect(&m_rectTracker);
  if (!IsHorzDocked()) m_rectTracker.bottom -= 4;
  SetCapture();
  MoveSplitterDrag(screen);
}

void CMyControlBar::MoveSplitterDrag(CPoint screen) {
  if (!m_bDragging) return;
  CRect r = m_rectTracker;
  if (IsHorzDocked()) r.OffsetRect(0, screen.y - m_ptDragStart.y);
  else r.OffsetRect(screen.x - m_ptDragStart.x, 0);
  CDC* dc = CWnd::GetDesktopWindow()->GetDCEx(nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  if (dc) {
    dc->DrawDragRect(&r, CSize(3, 3), m_rectShown.IsRectEmpty() ? nullptr : &m_rectShown, CSize(3, 3));
    CWnd::GetDesktopWindow()->ReleaseDC(dc);
  }
  m_rectShown = r;
}

void CMyControlBar::EndSplitterDrag(BOOL apply) {
  if (!m_bDragging) return;
  m_bDragging = FALSE;
  if (!m_rectShown.IsRectEmpty()) {
    if (CDC* dc = CWnd::GetDesktopWindow()->GetDCEx(nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE)) {
      dc->DrawDragRect(nullptr, CSize(3, 3), &m_rectShown, CSize(3, 3));
      CWnd::GetDesktopWindow()->ReleaseDC(dc);
    }
  }
  CRect track = m_rectShown;
  m_rectShown.SetRectEmpty();
  if (GetCapture() == this) ReleaseCapture();
  if (!apply || track.IsRectEmpty()) return;
  const UINT side = DockSide();
  const int dx = track.left - m_rectTracker.left, dy = track.top - m_rectTracker.top;
  switch (side) {
    case AFX_IDW_DOCKBAR_TOP: m_szHorz.cy = std::max<LONG>(m_szMin.cy, m_szHorz.cy + dy); break;
    case AFX_IDW_DOCKBAR_BOTTOM: m_szHorz.cy = std::max<LONG>(m_szMin.cy, m_szHorz.cy - dy); break;
    case AFX_IDW_DOCKBAR_LEFT: m_szVert.cx = std::max<LONG>(m_szMin.cx, m_szVert.cx + dx); break;
    case AFX_IDW_DOCKBAR_RIGHT: m_szVert.cx = std::max<LONG>(m_szMin.cx, m_szVert.cx - dx); break;
    default: return;
  }
  if (IsHorzDocked() && !m_bFullSize && !m_bMinimized && !m_bAltHeight)
    UserSettings.DefaultRestHeight = std::max(kMinRestHeight, static_cast<int>(m_szHorz.cy));
  RelayoutFrame();
}

void CMyControlBar::OnMouseMove(UINT flags, CPoint point) {
  if (m_bDragging) {
    ClientToScreen(&point);
    MoveSplitterDrag(point);
    return;
  }
  CControlBar::OnMouseMove(flags, point);
}

void CMyControlBar::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bDragging) {
    ClientToScreen(&point);
    MoveSplitterDrag(point);
    EndSplitterDrag(TRUE);
    return;
  }
  CControlBar::OnLButtonUp(flags, point);
}

void CMyControlBar::OnCaptureChanged(CWnd* wnd) {
  if (m_bDragging && wnd != this) EndSplitterDrag(FALSE);
  CControlBar::OnCaptureChanged(wnd);
}

// A press in the client area starts no docking drag; a double click floats or docks.
void CMyControlBar::OnLButtonDown(UINT, CPoint) {}

void CMyControlBar::OnLButtonDblClk(UINT, CPoint) { PostMessage(WM_COMMAND, kBarCmdFloat, 0); }

// ---- Buttons, caption and pages follow every move.
void CMyControlBar::OnWindowPosChanged(WINDOWPOS* pos) {
  CControlBar::OnWindowPosChanged(pos);
  PlaceButtons();
  LayoutPages();
}

void CMyControlBar::PlaceButtons() {
  if (!m_hWnd) return;
  CRect c;
  GetClientRect(&c);
  const bool floating = IsFloatingBar() != 0;
  const bool horz = IsHorzDocked() != 0;
  const bool show[4] = {!floating && m_bButtons && m_bHideButton, !floating && m_bButtons && horz,
                        !floating && m_bButtons && m_bSizeButtons, !floating && m_bButtons && m_bSizeButtons};
  for (int i = 0; i < 4; ++i) {
    if (!m_btn[i].m_hWnd) continue;
    m_btn[i].m_pImages = m_pImages;
    if (i == 1) m_btn[i].m_nImage = horz ? 2 : 1;
    CPoint at;
    if (horz) at = CPoint(m_bTabsRight ? c.right - kButtonSize - 1 : 1, 1 + 14 * i);
    else at = CPoint(c.right - kButtonSize - 1, 1);
    m_btn[i].SetWindowPos(nullptr, at.x, at.y, kButtonSize, kButtonSize, SWP_NOZORDER | SWP_NOACTIVATE);
    m_btn[i].ShowWindow(show[i] ? SW_SHOWNA : SW_HIDE);
  }
}

BOOL CMyControlBar::OnEraseBkgnd(CDC* dc) {
  CRect c;
  GetClientRect(&c);
  dc->FillSolidRect(&c, GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

void CMyControlBar::OnPaint() {
  CPaintDC dc(this);
  CRect c;
  GetClientRect(&c);
  if (m_bCaption && !IsFloatingBar()) {
    if (IsHorzDocked()) {
      CRect strip = m_bTabsRight ? CRect(c.right - kCaptionHeight, c.top, c.right, c.bottom)
                                 : CRect(c.left, c.top, c.left + kCaptionHeight, c.bottom);
      dc.FillSolidRect(&strip, GetSysColor(COLOR_BTNFACE));
    } else {
      // The caption of a side bar, a grey gradient from top to bottom.
      for (int y = 0; y < kCaptionHeight; ++y) {
        const int v = 220 - (220 - 168) * y / (kCaptionHeight - 1);
        dc.FillSolidRect(c.left, c.top + y, c.Width(), 1, RGB(v, v, v));
      }
    }
  }
  if (m_bRememberFloat && !g_bRestFloatRead) {
    g_bRestFloatRead = true;
    if (ReadRestFloat()) PostMessage(WM_COMMAND, kBarCmdFloat, 0);
  }
}

void CMyControlBar::OnContextMenu(CWnd*, CPoint point) {
  if (!m_nMenuId) return;
  if (point.x == -1 && point.y == -1) {
    point = CPoint(5, 5);
    ClientToScreen(&point);
  }
  CMenu menu;
  if (!menu.LoadMenu(m_nMenuId)) return;
  CMenu* sub = menu.GetSubMenu(0);
  if (!sub) return;
  CWnd* owner = this;
  while (owner && (owner->GetStyle() & WS_CHILD) && owner->GetParent()) owner = owner->GetParent();
  sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, owner);
}

void CMyControlBar::OnDestroy() {
  if (m_bDragging) EndSplitterDrag(FALSE);
  if (m_bRememberFloat)
    WritePrivateProfileString("Other", "RestFloat", IsFloatingBar() ? "1" : "0", UserIni().c_str());
  CControlBar::OnDestroy();
}

LRESULT CMyControlBar::OnSkinClose(WPARAM, LPARAM lParam) {
  if (lParam == 9607) PostMessage(WM_COMMAND, kBarCmdHide, 0);
  return 0;
}

// ---- Commands.
void CMyControlBar::RelayoutFrame() {
  if (m_pDockSite && m_pDockSite->m_hWnd) m_pDockSite->RecalcLayout();
}

void CMyControlBar::RunDefaultHeight() {
  m_bFullSize = FALSE;
  const CRect c = FrameClient();
  if (IsHorzDocked()) {
    int h;
    if (!m_bAltHeight) {
      h = UserSettings.DefaultRestHeight;
      if (h > c.Height() - 260) UserSettings.DefaultRestHeight = h = c.Height() - 260;
      if (h < kMinRestHeight) UserSettings.DefaultRestHeight = h = kMinRestHeight;
    } else if (UserSettings.DefaultRestHeight_Jgb > c.Height()) {
      h = c.Height() - 15;
    } else {
      h = std::max(UserSettings.DefaultRestHeight_Jgb, UserSettings.DefaultRestHeight);
      h = std::max(kMinRestHeight, std::min(h, static_cast<int>(c.Height()) - 260));
    }
    m_szHorz.cy = h;
  } else {
    m_szVert.cx = (c.Width() + 30) / 3;
  }
  RelayoutFrame();
}

void CMyControlBar::RunFullSize() {
  m_bFullSize = TRUE;
  const CRect c = FrameClient();
  if (IsHorzDocked()) m_szHorz.cy = c.Height() - 15;
  else m_szVert.cx = c.Width() - 15;
  RelayoutFrame();
}

void CMyControlBar::RunFloat() {
  if (m_bFullSize || !m_pDockSite) return;
  if (IsFloatingBar()) {
    if (m_pDockContext && m_pDockContext->m_uMRUDockID) m_pDockContext->ToggleDocking();
    else m_pDockSite->DockControlBar(this, static_cast<UINT>(0));
    return;
  }
  if (m_pDockContext) {
    m_pDockContext->m_uMRUDockID = DockSide();
    GetWindowRect(&m_pDockContext->m_rectMRUDockPos);
  }
  const CPoint at((GetSystemMetrics(SM_CXSCREEN) - m_szFloat.cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - m_szFloat.cy) / 2);
  m_pDockSite->FloatControlBar(this, at);
}

BOOL CMyControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kBarCmdHide:
      if (m_pDockSite) {
        m_pDockSite->ShowControlBar(this, FALSE, FALSE);
        CFrameWnd* f = m_pDockSite->GetActiveFrame();
        if (CView* v = f ? f->GetActiveView() : nullptr) v->SetFocus();
      }
      return TRUE;
    case kBarCmdFloat:
      RunFloat();
      return TRUE;
    case kBarCmdDefaultHeight:
      RunDefaultHeight();
      return TRUE;
    case kBarCmdFullSize:
      RunFullSize();
      return TRUE;
    default:
      return CControlBar::OnCommand(wParam, lParam);
  }
}

// ---- CTreeBar
IMPLEMENT_DYNAMIC(CTreeBar, CMyControlBar)

CTreeBar::CTreeBar() : m_tabs(this) {}

CTreeBar::~CTreeBar() {
  for (Page& p : m_pages) {
    if (p.wnd->m_hWnd) p.wnd->DestroyWindow();
    delete p.wnd;
  }
}

BOOL CTreeBar::Create(CWnd* parent, UINT id, LPCSTR title, int dockedWidth, int dockedHeight, DWORD style) {
  if (!CMyControlBar::Create(parent, id, title, dockedWidth, dockedHeight, style)) return FALSE;
  if (!m_tabs.CreateStrip(this, kTreeBarTabsId)) return FALSE;
  LayoutPages();
  return TRUE;
}

int CTreeBar::AddPage(LPCSTR name, CRuntimeClass* pageClass) {
  if (!m_hWnd || !pageClass) return 0;
  CWnd* page = dynamic_cast<CWnd*>(pageClass->CreateObject());
  if (!page) return 0;
  if (!page->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, m_hWnd,
                      nullptr)) {
    delete page;
    return 0;
  }
  std::string text = name ? name : "";
  if (text.size() > 31) text.resize(31);
  m_pages.push_back({page, text});
  m_tabs.AddTab(ToTradStr(text.c_str()));
  if (m_pages.size() == 1) {
    m_tabs.SelectTab(0);
  } else {
    page->EnableWindow(FALSE);
    page->ShowWindow(SW_HIDE);
  }
  LayoutPages();
  return 1;
}

void CTreeBar::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  m_pages.erase(m_pages.begin() + index);
  m_tabs.RemoveTab(index);
  if (m_nCur >= GetPageCount()) m_nCur = std::max(0, GetPageCount() - 1);
}

int CTreeBar::SelectPage(int index) {
  if (m_bResetWidthOnSelect && m_szVert.cx != kTreeBarDefaultWidth) {
    m_szVert.cx = kTreeBarDefaultWidth;
    RelayoutFrame();
  }
  const int count = GetPageCount();
  if (index == -1 || index >= count) return count;
  if (index < 0 || index == m_nCur) return m_nCur;
  if (m_nCur >= 0 && m_nCur < count) {
    m_pages[static_cast<size_t>(m_nCur)].wnd->EnableWindow(FALSE);
    m_pages[static_cast<size_t>(m_nCur)].wnd->ShowWindow(SW_HIDE);
  }
  CWnd* page = m_pages[static_cast<size_t>(index)].wnd;
  page->EnableWindow(TRUE);
  page->ShowWindow(SW_SHOW);
  page->SetFocus();
  m_nCur = index;
  m_tabs.SelectTab(index);
  page->SendMessage(kMsgTreePageShown, 0, 0);
  return index;
}

int CTreeBar::GetCurPage() const { return m_tabs.GetSelectedTab(); }

CWnd* CTreeBar::GetPage(int index) const {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  return m_pages[static_cast<size_t>(index)].wnd;
}

void CTreeBar::SetMaximized(BOOL maximized) {
  m_bMinimized = FALSE;
  if (maximized) RunFullSize();
  else RunDefaultHeight();
}

void CTreeBar::Minimize() {
  m_bMinimized = TRUE;
  m_bFullSize = FALSE;
  if (IsHorzDocked()) m_szHorz.cy = m_szMin.cy;
  else m_szVert.cx = m_szMin.cx;
  RelayoutFrame();
}

void CTreeBar::ReapplyFullSize() {
  if (m_bFullSize) RunFullSize();
}

void CTreeBar::PostDefaultHeight() {
  if (m_hWnd) PostMessage(WM_COMMAND, kBarCmdDefaultHeight, 0);
}

void CTreeBar::SetAltHeightMode(BOOL alt) {
  const bool changed = (alt != 0) != (m_bAltHeight != 0);
  m_bAltHeight = alt;
  if (changed && !m_bFullSize) RunDefaultHeight();
}

void CTreeBar::LayoutPages() {
  if (!m_hWnd) return;
  CRect c;
  GetClientRect(&c);
  CRect pages, tabs;
  const UINT side = DockSide();
  if (side == 0) {
    pages = CRect(1, 1, c.right, c.bottom - kTabHeight);
    tabs = CRect(1, c.bottom - kTabHeight, c.right, c.bottom);
  } else if (IsHorzDocked()) {
    const int column = kButtonSize + 2;
    pages = m_bTabsRight ? CRect(0, 0, c.right - column, c.bottom - kTabHeight)
                         : CRect(column, 0, c.right, c.bottom - kTabHeight);
    tabs = CRect(pages.left, c.bottom - kTabHeight, pages.right, c.bottom);
  } else {
    const int top = m_bCaption ? kCaptionHeight : 0;
    pages = CRect(0, top, c.right, c.bottom - 28);
    tabs = CRect(0, c.bottom - 28, c.right, c.bottom - 28 + kTabHeight);
  }
  if (!m_bShowTabs) {
    pages.bottom = c.bottom;
    tabs = CRect(-2000, -2000, -2000 + tabs.Width(), -2000 + kTabHeight);
  }
  if (pages.bottom < pages.top) pages.bottom = pages.top;
  if (pages.right < pages.left) pages.right = pages.left;
  if (m_tabs.m_hWnd)
    m_tabs.SetWindowPos(nullptr, tabs.left, tabs.top, tabs.Width(), tabs.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  for (Page& p : m_pages)
    if (p.wnd->m_hWnd)
      p.wnd->SetWindowPos(nullptr, pages.left, pages.top, pages.Width(), pages.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CTreeBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMsgTreeBarTab: {
      const int sel = m_tabs.GetSelectedTab();
      SelectPage(sel >= 0 ? sel : static_cast<int>(wParam));
      return 0;
    }
    case 6432: case 6469: case 6470: case 6471: case 6472: case 6473:
    case 6480: case 6481: case 6482: case 6483: case 6484: case 6485: case 6486:
      for (Page& p : m_pages)
        if (p.wnd->m_hWnd)
          p.wnd->SendMessage(message, message == 6432 ? 0 : wParam, message == 6432 ? 0 : lParam);
      return GetPageCount();
    case WM_ERASEBKGND:
      if (!m_bShowTabs) return TRUE;
      break;
    default:
      break;
  }
  return CMyControlBar::WindowProc(message, wParam, lParam);
}
