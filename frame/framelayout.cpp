// The main window's own layout rules: its dock bars, the auto-hide tool bar above the views, the
// maximised area, the minimum size by broker edition, full-screen mode and always on top.
#include <cstdio>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/settings/usersettings.h"
#include "frame/captionbar.h"
#include "frame/childframe.h"
#include "frame/exitpromptdlg.h"
#include "frame/mainframe.h"
#include "frame/mydockbar.h"
#include "platform/docview/dockclass.h"
#include "platform/sys/profile.h"
#include "platform/wnd/winapi.h"

namespace {

// Set once by OnGetMinMaxInfo and not cleared again, so the caption style is taken off a single
// time in the life of the process.
bool g_bCaptionRemoved = false;   // once a run

}  // namespace

// A listed broker number wins over the other two arguments: broker 4 gets 640 x 365 even with
// light set. Light is tested next, then trade mode 2. The call in OnGetMinMaxInfo with 0, FALSE, 0
// falls through to 640 x 426.
SIZE MinTrackSizeOf(int broker, BOOL light, int embTradeMode) {
  switch (broker) {
    case 2: return {795, 400};
    case 3: return {1040, 630};
    case 4: return {640, 365};
    case 6: case 10: case 11: case 12: case 22: return {970, 630};
    case 20: return {1010, 630};
    case 23: return {960, 630};
    case 24: case 27: return {920, 630};
    default: break;
  }
  if (light) return {830, 630};
  if (embTradeMode == 2) return {400, 250};
  return {640, 426};
}

// TRUE lets the window hang out by up to 99 pixels on a side. On a screen 1920 wide, left -99 and
// right 2019 still pass, left -100 or right 2020 fail. A minimised window or one under 100 pixels
// in either direction counts as on screen, whatever its position.
BOOL IsRectOnScreen(const RECT& r, BOOL minimised, int screenW, int screenH) {
  if (minimised || r.right - r.left < 100 || r.bottom - r.top < 100) return TRUE;
  if (r.left < -99) return FALSE;
  return r.right < screenW + 100 && r.top >= -99 && r.bottom < screenH + 100;
}

RECT GetMaximizedWorkArea() {
  RECT area{};
  if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0)) ::GetWindowRect(::GetDesktopWindow(), &area);
  // An auto-hidden task bar keeps a strip of 3 pixels reachable on its side.
  HWND tray = ::FindWindow("Shell_TrayWnd", nullptr);
  RECT t{};
  // Without a task bar window the area stays as the system gave it.
  if (!tray || !::GetWindowRect(tray, &t)) return area;
  const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
  // A hidden bar is known by less than 5 pixels of it lying on the screen. At width 1920 a bar
  // with left 1918 leaves 2, so the right edge moves in by 3; a visible bar with left 1860 leaves
  // 60 and changes nothing. One side at most is cut.
  if (t.left > 0 && w - t.left < 5) area.right -= 3;
  else if (t.bottom < 5 && t.top <= 0) area.top += 3;
  else if (t.top > 0 && h - t.top < 5) area.bottom -= 3;
  else if (t.left <= 0 && t.right < 5) area.left += 3;
  return area;
}

void CMainFrame::EnableFrameDocking(DWORD sides, BOOL ownDockBars) {
  EnableFrameDockBars(this, sides, ownDockBars ? RUNTIME_CLASS(CMyDockBar) : RUNTIME_CLASS(CDockBar));
}

BOOL CMainFrame::IsOnScreen() {
  RECT r{};
  GetWindowRect(&r);
  return IsRectOnScreen(r, IsIconic(), ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
  // The caption is the program's own only with its caption bar; without it the window keeps the
  // platform's caption to be moved by.
  if (!g_bCaptionRemoved && m_pCaptionBar && GetSafeHwnd()) {
    // The flag is set before the style changes, so a message arriving during the change does not
    // enter this block again.
    g_bCaptionRemoved = true;
    ModifyStyle(WS_CAPTION, 0);
  }
  if (!info) return;
  // The track limit is raised to the full-screen rectangle, which can be larger than the screen;
  // with the normal limit the system would cut the window back. The minimum size below does not
  // apply in this mode.
  if (m_pFullScreenChild) {
    info->ptMaxTrackSize.x = m_rcFullScreen.Width();
    info->ptMaxTrackSize.y = m_rcFullScreen.Height();
    return;
  }
  const BOOL customMenu = m_pCaptionBar != nullptr;
  if (IsOnScreen()) {
    const RECT a = GetMaximizedWorkArea();
    // For a work area of 0, 0, 1920, 1040 the maximised frame starts at y -3 and is 1044 high.
    // Without the caption bar it also starts at x -3 and is 1927 wide, which puts its side borders
    // outside the area.
    info->ptMaxPosition = {a.left, a.top - 3};
    info->ptMaxSize = {a.right - a.left, a.bottom - a.top + 4};
    if (!customMenu) {
      info->ptMaxPosition.x = a.left - 3;
      info->ptMaxSize.x = a.right - a.left + 7;
    }
  } else if (customMenu) {
    // Off the screen the values already filled in by the system are adjusted, not replaced: 5
    // pixels are left free on each side.
    info->ptMaxPosition.x += 5;
    info->ptMaxSize.x -= 10;
    info->ptMaxSize.y += 4;
  }
  // This edition's broker number is 0; the embedded-trade mode is not offered here.
  const SIZE min = MinTrackSizeOf(0, FALSE, 0);
  info->ptMinTrackSize = {min.cx, min.cy};
  Default();
}

// FALSE means no full screen is active, and size is then left untouched. A null size just asks for
// the state.
BOOL CMainFrame::GetFullScreenSize(SIZE* size) const {
  if (!m_pFullScreenChild || m_rcFullScreen.IsRectEmpty()) return FALSE;
  if (size) *size = {m_rcFullScreen.Width(), m_rcFullScreen.Height()};
  return TRUE;
}

// Works as a toggle. Entering saves the placement and bar states that LeaveFullScreen puts back.
void CMainFrame::OnFullScreen() {
  // Waits for the home-page views: their own mode; it takes no full screen.
  if (m_pFullScreenChild) {
    LeaveFullScreen();
    return;
  }
  m_rcFullScreen.SetRectEmpty();
  if (m_bFullScreenPrompt) {
    CExitPromptDlg prompt(CExitPromptDlg::Small{}, this);
    prompt.m_strPrompt = "切换成全屏模式后,按Ctrl+P键恢复到正常模式";
    prompt.m_strCheckText = "总是进行提示";
    prompt.m_bCheck = 1;
    prompt.DoModal();
    // The check box is kept however the dialog was closed, and the switch to full screen goes on
    // in either case.
    m_bFullScreenPrompt = prompt.m_bCheck;
  }
  CMDIChildWnd* child = MDIGetActive();
  if (!child) return;
  m_fullScreenPlacement.length = sizeof m_fullScreenPlacement;
  // Taken before anything is hidden or resized, as LeaveFullScreen restores exactly this
  // placement, including a maximised state.
  GetWindowPlacement(&m_fullScreenPlacement);
  // Visibility must be read before the bars are hidden below; afterwards each flag would be FALSE
  // and the bars would not come back.
  m_bFullScreenTreeBar = m_wndTreeBar.GetSafeHwnd() && m_wndTreeBar.IsWindowVisible();
  m_bFullScreenToolBar = m_wndToolBar.GetSafeHwnd() && m_wndToolBar.IsWindowVisible();
  m_bFullScreenStatusBar = m_wndStatusBar.GetSafeHwnd() && m_wndStatusBar.IsWindowVisible();
  if (m_wndTreeBar.GetSafeHwnd()) ShowControlBar(&m_wndTreeBar, FALSE, FALSE);
  if (m_wndToolBar.GetSafeHwnd()) ShowControlBar(&m_wndToolBar, FALSE, FALSE);
  if (m_wndStatusBar.GetSafeHwnd()) ShowControlBar(&m_wndStatusBar, FALSE, FALSE);
  RECT area{};
  const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
  if (::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0)) area = {3, -3, w + 3, h + 3};
  else ::GetWindowRect(::GetDesktopWindow(), &area);
  ::AdjustWindowRectEx(&area, GetStyle(), TRUE, GetExStyle());
  // The rectangle now includes borders, caption and menu. It and the child must be set before
  // SetWindowPlacement, because OnGetMinMaxInfo reads both to allow the larger size.
  m_rcFullScreen = area;
  m_pFullScreenChild = child;
  m_bFullScreen = TRUE;
  g_szFullScreen = {m_rcFullScreen.Width(), m_rcFullScreen.Height()};
  LockWindowUpdate();
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  // The frame has to be in the normal state for rcNormalPosition to become its actual rectangle; a
  // maximised frame would keep its maximised size.
  wp.showCmd = SW_SHOWNORMAL;
  wp.rcNormalPosition = area;
  SetWindowPlacement(&wp);
  UnlockWindowUpdate();
  child->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  if (m_wndAssistBar.GetSafeHwnd() && m_wndAssistBar.IsWindowVisible() && !m_wndAssistBar.IsFloating())
    m_wndAssistBar.PostMessage(WM_COMMAND, 1001, 0);
}

void CMainFrame::OnUpdateFullScreen(CCmdUI* ui) {
  ui->Enable(MDIGetActive() != nullptr);
  ui->SetCheck(m_pFullScreenChild ? 1 : 0);
}

// Does nothing outside full screen, so OnClose can call it unconditionally before it reads which
// bars are visible.
void CMainFrame::LeaveFullScreen() {
  if (!m_bFullScreen) return;
  m_bFullScreen = FALSE;
  // Cleared before the placement is restored, so that OnGetMinMaxInfo gives the normal limits
  // again. It also makes GetFullScreenSize answer FALSE although m_rcFullScreen keeps its old
  // value.
  m_pFullScreenChild = nullptr;
  g_szFullScreen = {0, 0};
  LockWindowUpdate();
  // The saved flags are passed on, so a bar the user had hidden before full screen stays hidden.
  if (m_wndTreeBar.GetSafeHwnd()) ShowControlBar(&m_wndTreeBar, m_bFullScreenTreeBar, FALSE);
  if (m_wndToolBar.GetSafeHwnd()) ShowControlBar(&m_wndToolBar, m_bFullScreenToolBar, FALSE);
  if (m_wndStatusBar.GetSafeHwnd()) ShowControlBar(&m_wndStatusBar, m_bFullScreenStatusBar, FALSE);
  SetWindowPlacement(&m_fullScreenPlacement);
  UnlockWindowUpdate();
}

void CMainFrame::OnTopMost() {
  UserSettings.TopMost = !UserSettings.TopMost;
  ::SetWindowPos(GetSafeHwnd(), UserSettings.TopMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
  char ini[MAX_PATH + 16];
  std::snprintf(ini, sizeof ini, "%suser.ini", g_UserDir);
  // Written at once, so the choice does not depend on the settings saved at closing.
  WritePrivateProfileString("Other", "TopMost", UserSettings.TopMost ? "1" : "0", ini);
}

void CMainFrame::OnUpdateTopMost(CCmdUI* ui) { ui->SetCheck(UserSettings.TopMost ? 1 : 0); }
