// The main frame's command "系統設置" (32958): runs the system option sheet and does the frame's
// share of the steps after OK (scheme, tool bar, tray icon, composite views, 4066).
#include <vector>

#include "app/editions.h"
#include "app/options/syssheet.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "frame/captionbar.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "platform/ctl/shell.h"
#include "platform/docview/view.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

constexpr UINT kMsgSettingsChanged = 4066;

class CFrameSheetHost : public SysSheetHost {
 public:
  explicit CFrameSheetHost(CMainFrame* frame) : m_frame(frame) {}
  void ApplySchemeChange() override { m_frame->ApplySchemeChange(); }
  void RestyleToolBar() override { m_frame->RestyleMainToolBar(); }
  void SetTrayIcon(bool shown) override { m_frame->SetTrayIcon(shown); }
  void ApplyBossKey() override { m_frame->ApplyBossKey(); }
  void CloseComViews() override { CloseComViewsForRebuild(); }
  void NotifyActiveComView() override {
    if (!HasCurrentView()) return;
    CView* v = g_ViewManager.m_pActiveView;
    if (IsObjectOfClass(v, "CComView") || IsObjectOfClass(v, "CComView2"))
      v->SendMessage(kUmDisplayOptions, 0, 0);
  }
  void SettingsChanged() override {
    m_frame->RefillTreePages(TRUE);
    m_frame->PostMessage(kMsgSettingsChanged, 1, 0);
  }

 private:
  CMainFrame* m_frame;
};

SystemSettingsRunner g_pfnRunSystemSettings = nullptr;

}  // namespace

void SetSystemSettingsRunner(SystemSettingsRunner run) { g_pfnRunSystemSettings = run; }

void CMainFrame::OnSystemSettings() {
  if (!g_pfnRunSystemSettings) return;
  CFrameSheetHost host(this);
  g_pfnRunSystemSettings(this, m_nSheetStartPage, host);
}

void CMainFrame::OnSystemSettingsPage(UINT id) {
  static const struct {
    UINT id;
    int page;
  } kPages[] = {{9062, kStartTlPage}, {9063, kStartHomePage}, {9064, kStartTabPage}, {9065, kStartPeriodPage}};
  // The arbitrage-line page is in the sheet of the editions that have it only.
  if (id == 9062 && !g_HasTL) return;
  for (const auto& p : kPages) {
    if (p.id != id) continue;
    m_nSheetStartPage = p.page;
    OnSystemSettings();
    m_nSheetStartPage = 0;
  }
}

void CMainFrame::ApplySchemeChange() {
  ApplyColorScheme(g_nCurrentScheme, FALSE);
  RecolourTreePages();
  RecolourOptionDialogs();
  // The caption bar, or the strip in the menu bar, is drawn again.
  if (m_pCaptionBar && m_pCaptionBar->GetSafeHwnd()) m_pCaptionBar->Invalidate();
  else if (m_hStripBar && ::IsWindow(m_hStripBar)) ::InvalidateRect(m_hStripBar, nullptr, FALSE);
  // The open news and text views close; they reopen with the new colours.
  std::vector<CFrameWnd*> frames;
  for (CView* v : g_ViewManager.m_views)
    if (v && (IsObjectOfClass(v, "CTxtView") || IsObjectOfClass(v, "CNewsView")))
      if (CFrameWnd* f = v->GetParentFrame()) frames.push_back(f);
  for (CFrameWnd* f : frames)
    if (f->GetSafeHwnd()) f->SendMessage(WM_CLOSE, 0, 0);
  // Waits for the option-analysis library (Dravek_SetScheme: the scheme's colour and font blocks;
  // an outside module, not the option add-in, which only the trading host loads) and for the
  // information library's scheme (INFO_Scheme: its library here shows no news or trees, and no
  // record lays out the menu colours and the alternate text colour its scheme carries).
  SaveColorSchemes();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
}

void CMainFrame::RestyleMainToolBar() {
  if (!m_wndToolBar.GetSafeHwnd()) return;
  const UserSettingsRec& u = UserSettings;
  const int mode = u.AutoHideToolBar;
  if (mode == 1 || mode == 2 || u.ToolBarPos == 2) m_nToolBarDockBar = AFX_IDW_DOCKBAR_TOP;
  else if (u.ToolBarPos == 1) m_nToolBarDockBar = AFX_IDW_DOCKBAR_RIGHT;
  else if (u.ToolBarPos == 3) m_nToolBarDockBar = AFX_IDW_DOCKBAR_BOTTOM;
  else m_nToolBarDockBar = AFX_IDW_DOCKBAR_LEFT;
  m_wndToolBar.EnableDocking(mode == 1 || mode == 2 ? CBRS_ALIGN_TOP : CBRS_ALIGN_ANY);
  DockControlBar(&m_wndToolBar, m_nToolBarDockBar);
  if (mode == 0 || mode == 3) ShowControlBar(&m_wndToolBar, TRUE, FALSE);
  RecalcLayout();
}

