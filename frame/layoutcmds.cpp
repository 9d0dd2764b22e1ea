// The frame's screen-layout commands: a new blank layout, the layout play on timer 12, the layout
// switch area, the unit overlay and mouse modes, paging the active view, the window list and the
// security shown in the linked layout.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "datastore/hqdatamgr.h"
#include "frame/childframe.h"
#include "frame/mainframe.h"
#include "frame/padmanagedlg.h"
#include "frame/specialpaddlg.h"
#include "frame/viewhelpers.h"
#include "platform/docview/view.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "units/comview.h"
#include "units/comview2.h"
#include "units/padlist.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

constexpr char kNewBlankNotice[] =
    "Qel(R)提示:\r\n\r\n新建版面时,请点右键进行操作,\r\n新建完毕后,选择右键[保存并退出设置]";

CView* ActiveRegisteredView() { return HasCurrentView() ? g_ViewManager.m_pActiveView : nullptr; }

bool HasUserLayouts() { return static_cast<int>(PadList.size()) > PadSysCount + PadCloudCount; }

// 6658 to every open layout view: its switch area follows the settings.
void RefreshLayoutViews() {
  for (CView* v : g_ViewManager.m_views)
    if (v && v->GetSafeHwnd() && dynamic_cast<CComView2*>(v)) v->SendMessage(kMsgRefreshPadBars, 0, 0);
}

}  // namespace

int NextPlayedLayout(int position, int group) {
  const int n = static_cast<int>(PadList.size());
  if (n <= 0) return -1;
  int p = position;
  for (int step = 0; step < n; ++step) {
    p = (p + 1 + n) % n;
    const PadInfo& pad = PadList[static_cast<size_t>(p)];
    if (pad.kind == 0 && pad.group == group && pad.showShortCut) return p;
  }
  return -1;
}

int WindowListTarget(int id, int activePos, int count) {
  if (id < static_cast<int>(kCmdWindowListFirst) || id > static_cast<int>(kCmdWindowListLast)) return -1;
  const int k = id - static_cast<int>(kCmdWindowListFirst);
  const int target = activePos >= 0 && activePos <= k ? k + 1 : k;
  return target >= 0 && target < count ? target : -1;
}

void CMainFrame::OnNewBlankLayout() {
  const std::string file = std::string(g_UserDir) + "pad\\tmp.spo";
  FILE* f = std::fopen(QelOsPath(file.c_str()).c_str(), "wb");
  if (!f) return;
  std::fclose(f);
  QelFlushProfileCache();
  WritePrivateProfileString("DEAFULTGP", "UnitNum", "1", file.c_str());
  SendToLayoutView(kTempPadIndex);
  AppMessageBox(GetSafeHwnd(), kNewBlankNotice, MB_ICONINFORMATION);
}

void CMainFrame::OnSpecialLayouts() {
  if (!HasUserLayouts()) {
    AppMessageBox(GetSafeHwnd(), "请先定义一些定制版面,才能设置特定版面!", MB_ICONINFORMATION);
    return;
  }
  CSpecialPadDlg dlg(this);
  dlg.DoModal();
}

void CMainFrame::OnUpdateSpecialLayouts(CCmdUI* ui) {
  // Waits for the home-page views: while the script home page is in use the command is off too.
  ui->Enable(HasUserLayouts());
}

void CMainFrame::OnLayoutManager() {
  CPadManageDlg dlg(this);
  dlg.DoModal();
  if (!dlg.m_bPadsChanged && !dlg.m_bShortcutChanged) return;
  RefillTreePages();
  RefreshLayoutViews();
}

void CMainFrame::OnPlayLayouts() {
  if (m_bPadPlaying) {
    KillTimer(kTimerLayoutPlay);
    m_bPadPlaying = FALSE;
    AppMessageBox(GetSafeHwnd(), "定制版面的自动播放已停止.", MB_ICONINFORMATION);
    return;
  }
  if (!HasUserLayouts()) {
    AppMessageBox(GetSafeHwnd(), "请先定义一些定制版面.", MB_ICONINFORMATION);
    return;
  }
  char ask[256];
  std::snprintf(ask, sizeof ask,
                "您是否想自动播放定制版面吗?(播放间隔:%d秒)\r\n\r\n您可以在[版面管理器]中设置播放的版面和间隔",
                UserSettings.PadPlaySeconds);
  if (AppMessageBox(GetSafeHwnd(), ask, MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
  m_bPadPlaying = TRUE;
  m_nPadPlayPos = -1;
  CComView2* layout = dynamic_cast<CComView2*>(ActiveRegisteredView());
  m_nPadPlayGroup = layout ? layout->m_byPadGroup : 0;
  PlayLayoutStep();
}

void CMainFrame::PlayLayoutStep() {
  const int next = NextPlayedLayout(m_nPadPlayPos, m_nPadPlayGroup);
  if (next < 0) return;   // nothing to play: playing stays on without a timer
  KillTimer(kTimerLayoutPlay);
  CloseModalPopups();
  m_nPadPlayPos = next;
  SendToLayoutView(next);
  const int secs = UserSettings.PadPlaySeconds > 0 ? UserSettings.PadPlaySeconds : 1;
  SetTimer(kTimerLayoutPlay, static_cast<UINT>(secs) * 1000u);
}

void CMainFrame::OnUpdatePlayLayouts(CCmdUI* ui) { ui->SetCheck(m_bPadPlaying ? 1 : 0); }

void CMainFrame::OnToggleLayoutSwitch() {
  UserSettings.ShowCustomPadSwitch = !UserSettings.ShowCustomPadSwitch;
  RefreshLayoutViews();
}

void CMainFrame::OnUpdateToggleLayoutSwitch(CCmdUI* ui) { ui->SetCheck(UserSettings.ShowCustomPadSwitch ? 1 : 0); }

void CMainFrame::OnLayoutSwitchPos(UINT id) {
  UserSettings.CustomPadSwitchPos = static_cast<int>(id - kCmdPadSwitchTop);
  RefreshLayoutViews();
}

void CMainFrame::OnUpdateLayoutSwitchPos(CCmdUI* ui) {
  ui->Enable(UserSettings.ShowCustomPadSwitch ? TRUE : FALSE);
  ui->SetRadio(UserSettings.CustomPadSwitchPos == static_cast<int>(ui->m_nID - kCmdPadSwitchTop));
}

void CMainFrame::OnUnitOverlay() { g_bUnitStackMode = !g_bUnitStackMode; }

void CMainFrame::OnUpdateUnitOverlay(CCmdUI* ui) { ui->SetCheck(g_bUnitStackMode ? 1 : 0); }

void CMainFrame::OnLayoutMouseMode(UINT id) { m_nPadMouseMode = static_cast<int>(id - kCmdPadMouseFirst); }

void CMainFrame::OnUpdateLayoutMouseMode(CCmdUI* ui) {
  ui->SetRadio(m_nPadMouseMode == static_cast<int>(ui->m_nID - kCmdPadMouseFirst));
}

void CMainFrame::OnPageActiveView(UINT id) {
  CView* v = ActiveRegisteredView();
  if (!v || !v->GetSafeHwnd()) return;
  if (IsObjectOfClass(v, "CGridView") || dynamic_cast<CComView*>(v) || dynamic_cast<CComView2*>(v))
    v->PostMessage(WM_COMMAND, id, 0);
  else
    v->PostMessage(WM_KEYDOWN, id == kCmdPageUp ? VK_PRIOR : VK_NEXT, 0);
}

void CMainFrame::OnWindowList(UINT id) {
  const CViewManager& m = g_ViewManager;
  const int target = WindowListTarget(static_cast<int>(id), m.IndexOf(ActiveRegisteredView()), m.GetViewCount());
  if (target < 0) return;
  CView* v = m.m_views[static_cast<size_t>(target)];
  if (CFrameWnd* f = v ? v->GetParentFrame() : nullptr) f->ActivateFrame();
}

std::vector<HWND> ViewFramesToClose(BOOL keepMain) {
  std::vector<HWND> frames;
  for (auto it = g_ViewManager.m_views.rbegin(); it != g_ViewManager.m_views.rend(); ++it) {
    CFrameWnd* f = *it ? (*it)->GetParentFrame() : nullptr;
    if (!f || !f->GetSafeHwnd()) continue;
    if (keepMain && f->GetSafeHwnd() == g_hProtectedChildFrame) continue;
    if (std::find(frames.begin(), frames.end(), f->GetSafeHwnd()) == frames.end()) frames.push_back(f->GetSafeHwnd());
  }
  return frames;
}

void CMainFrame::CloseAllViews(BOOL keepMain) {
  // Taken first: a view's close takes it out of the registry.
  const std::vector<HWND> frames = ViewFramesToClose(keepMain);
  for (HWND h : frames)
    if (::IsWindow(h)) ::SendMessage(h, WM_CLOSE, 0, 0);
  if (keepMain && g_bMainFrameCreated && GetSafeHwnd()) SendMessage(kMsgScreenKind, m_bBigToolBar ? 12 : 0, 0);
}

void CMainFrame::OnCloseAllViews() { CloseAllViews(TRUE); }

int ShowGpInPadLayout(const StockInfo* security) {
  CMainFrame* frame = g_pMainFrame;
  if (!security || !frame || !g_pHqDataMgr || !UserSettings.GPVip_CudPad[0]) return 0;
  const int layout = LayoutFindByName(UserSettings.GPVip_CudPad, 0);
  if (layout < 0) return 0;
  const int index = g_pHqDataMgr->GetIndexByMarketCode(security->Code, security->nMarket);
  if (index < 0) return 0;
  CComView2* open = dynamic_cast<CComView2*>(FindViewByName("Com2"));
  if (!open) {
    g_nPadStartSecurity = index;
    CView* v = GetOrOpenView("Com2");
    if (v) v->SendMessage(kMsgOpenPad, static_cast<WPARAM>(layout), 0);
    return 1;
  }
  if (std::strcmp(open->m_szName, UserSettings.GPVip_CudPad) != 0)
    open->SendMessage(kMsgOpenPad, static_cast<WPARAM>(layout), 0);
  open->ChangeSecurity(index, 0, 1, 0);
  return 1;
}

void CMainFrame::OnMinimiseFrame() { PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); }

void CMainFrame::OnRestoreOrMaximiseFrame() { PostMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0); }

void CMainFrame::OnViewForward() { g_ViewManager.GoForward(); }

void CMainFrame::OnHideTreeBar() {
  if (m_wndTreeBar.GetSafeHwnd()) ShowSideBar(m_wndTreeBar, FALSE);
}

void CMainFrame::OnHideAssistBar() {
  if (m_wndAssistBar.GetSafeHwnd()) ShowSideBar(m_wndAssistBar, FALSE);
}
