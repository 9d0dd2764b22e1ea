// CMainFrame::OnClose: the exit question, the day-data offer, the outside libraries stopped, the
// worker threads ended, the window state saved, the views closed last first, the settings files
// written (each save on its own, so that one failing does not lose the others) and the frame
// closed.
#include <algorithm>
#include "frame/frameclose.h"
#include "drawing/selfline.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "info/shellopen.h"
#include "app/applogs.h"
#include "app/appflags.h"
#include "app/embui.h"
#include "app/reportstate.h"
#include "app/settings/brokerpages.h"
#include "app/settings/columnfiles.h"
#include "app/settings/globalobjects.h"
#include "app/settings/smallfiles.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "comm/hostconnect.h"
#include "comm/loginconfig.h"
#include "comm/refreshqueue.h"
#include "comm/workerstop.h"
#include "datastore/hisfiledates.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/storenotify.h"
#include "extlibs/ostrid/ostrid.h"
#include "formula/formulaglue.h"
#include "frame/exitpromptdlg.h"
#include "frame/mainframe.h"
#include "info/openers/urlmacro.h"
#include "login/savedaccounts.h"
#include "login/verifycache.h"
#include "panels/bulletfetch.h"
#include "platform/docview/frame.h"
#include "platform/docview/view.h"
#include "platform/docview/winapp.h"
#include "platform/sys/profile.h"
#include "platform/wnd/winapi.h"
#include "datastore/localstkmng.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/dialogs/zxgsync.h"
#include "toolkit/choice3dlg.h"
#include "trade/lineorderdlg.h"
#include "trade/modulehost.h"
#include "units/viewmanager.h"

namespace {
DayDataDownloadRunner g_pfnDayDataDownload = nullptr;

// One save step of the close: an exception is logged and the next step runs.
template <typename F>
void Guarded(const char* what, F step) {
  try {
    step();
  } catch (...) {
    g_DebugLog.WriteLog("关闭时出错:%s", what);
  }
}
}  // namespace

void SetDayDataDownloadRunner(DayDataDownloadRunner run) { g_pfnDayDataDownload = run; }
DayDataDownloadRunner GetDayDataDownloadRunner() { return g_pfnDayDataDownload; }

BOOL DayDataOfferDue(int minute, BOOL tradeDateIsToday, long lastBar, long tradeDate) {
  const bool late = tradeDateIsToday ? minute > 945 : minute > 585;
  return late && lastBar < tradeDate ? TRUE : FALSE;
}

RECT SavedFrameRect(BOOL maximised, BOOL minimised, BOOL embedded, const RECT& normal) {
  RECT r{0, 0, 0, 0};
  if (!maximised && !minimised && !embedded) r = normal;
  return r;
}

void CMainFrame::OfferDayDataDownload() {
  if (!g_pfnDayDataDownload) return;   // no download dialog installed (the program installs it)
  if (!GetPrivateProfileInt("Other", "CanDown", 1, g_ConnectCfg) || !g_bHostOnline[kQuoteHost] ||
      !UserSettings.NotifyDownLoad)
    return;
  SYSTEMTIME t{};
  GetServerLocalTime(&t);
  const long today = t.wYear * 10000L + t.wMonth * 100L + t.wDay;
  const long trade = g_lCodeTableDate > 0 ? g_lCodeTableDate : ServerDate;
  if (!DayDataOfferDue(t.wHour * 60 + t.wMinute, trade == today, GetLastDayDate(nullptr, FALSE, nullptr),
                       trade))
    return;
  CExitPromptDlg dlg(this);
  dlg.m_strPrompt =
      "退出前,您是否要下载补全日线数据?\n\n(选股,报表分析,日线以上周期精确复权和脱机浏览等功能需要日线"
      "数据,如果不使用这些功能,不必下载)";
  dlg.m_strCheckText = "收市后退出系统提示下载日线";
  dlg.m_bCheck = UserSettings.NotifyDownLoad ? 1 : 0;
  const INT_PTR answer = dlg.DoModal();
  UserSettings.NotifyDownLoad = dlg.m_bCheck;
  if (answer == IDOK) g_pfnDayDataDownload(this, 1);
}

namespace {

// The backup of changed my-stocks offered on closing: a first hint until the user turns it off,
// then after manual uploads a plain reminder.
void OfferZxgBackup(CWnd* frame) {
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%suser.ini", g_UserDir);
  CChoice3Dlg dlg(frame);
  dlg.m_strTitle = "备份自选股";
  dlg.m_strButton1 = "立即备份";
  const bool first = UserSettings.ManunalUpZXGCnt <= 0;
  if (first) {
    if (GetPrivateProfileInt("Other", "HintUpZXGInClose", 1, path) == 0) return;
    dlg.m_strMessage = "为了避免行情委托系统重装造成您的自选股信息丢失，请将本地自选股信息上传到服务器端进行备份，"
                       "您可以在任一台电脑浏览备份后的自选股信息，无需重新设置。";
    dlg.m_strButton2 = "不再提醒";
  } else {
    dlg.m_strMessage = "您的自选股信息发生变动，请及时备份您的自选股信息。";
    dlg.m_strButton2 = "暂不备份";
    dlg.m_nDefault = 2;
  }
  const INT_PTR choice = dlg.DoModal();
  if (choice == 1) {
    SyncZxgCloud(frame, kZxgUpload, 0, 1, 0);
    ++UserSettings.ManunalUpZXGCnt;
  } else if (choice == 2 && first) {
    WritePrivateProfileString("Other", "HintUpZXGInClose", "0", path);
  }
}

}  // namespace

void CMainFrame::OnClose() {
  // 1. A report analysis or a selection run in progress keeps the program open.
  if (g_bBusyCalc) return;
  // 2. A chart's order confirmation still open.
  if (CLineOrderDlg::OpenCount() > 0) {
    AppMessageBox(m_hWnd, "有未确认的窗口待确认,请先关闭这些窗口后再退出程序!", MB_OK | MB_ICONINFORMATION);
    return;
  }
  // 3. The questions, unless the close is forced.
  if (!g_bForceClose) {
    if (!ConfirmExit()) return;
    if (!g_bReLogin) OfferDayDataDownload();
    // 3.3 The upload of changed my-stocks, or the backup offered.
    if (g_bZxgChanged) {
      if (UserSettings.AutoCloud)
        SyncZxgCloud(this, kZxgUpload, 0, 1, 0);
      else if (EmbUiSettings.UpDownZXGOnStartEnd && g_ModuleEntry.pJelk_GetJyStatus &&
               (g_ModuleEntry.pJelk_GetJyStatus(nullptr, nullptr, 0) & JELK_STATUS_LOGGED_IN))
        OfferZxgBackup(this);
    }
    // 3.4 The per-account my-stocks merged into the independent list.
    if (EmbUiSettings.ZXGUseZjzh) SyncTradeZxg(1, nullptr, FALSE);
  }
  // 4-5.
  if (g_pCalcInterface) g_pCalcInterface->StopAllCalc();
  // The information library (Ostrid) never connects: nothing to disconnect.
  // 6. Trading mode 13: the messaging program is told to close.
  if (g_NewJy == 13) RunExternProgram((std::string(g_ProgramDir) + "Zeln\\Ruvek.exe").c_str(), nullptr, "TYPE:11", 0);
  // 7. The broker wealth app named by the caption address.
  if (std::strstr(g_BrokerPages.captionUrl, "Wirsa"))
    if (HWND app = FindWindow("UIMainFrame", nullptr)) ::PostMessage(app, WM_CLOSE, 0, 0);
  // 8. The quit user check (its macros are percent-encoded by the expansion).
  if (g_LoginCfg.szQuitCheckUserURL[0]) {
    std::string url(g_LoginCfg.szQuitCheckUserURL,
                    strnlen(g_LoginCfg.szQuitCheckUserURL, sizeof g_LoginCfg.szQuitCheckUserURL));
    ReplaceURLMacro(url, nullptr);
    char message[253] = {};
    CheckUserViaUrl(url.c_str(), message, sizeof message, 0);
    char ini[MAX_PATH * 2];
    std::snprintf(ini, sizeof ini, "%suser.ini", g_UserDir);
    WritePrivateProfileString("Other", "CheckUserFlag", "0", ini);
  }
  // 9. From here on the program treats the frame as gone.
  const BOOL maximised = IsZoomed(), minimised = IsIconic(), visible = IsWindowVisible();
  UserSettings.LastIsMaximize = maximised ? 1 : 0;
  if (g_pDlgOwnerFrame == this) g_pDlgOwnerFrame = nullptr;
  if (g_pMainFrame == this) g_pMainFrame = nullptr;
  g_bMainFrameCreated = 0;
  g_ViewManager.m_bClosing = TRUE;
  EnableWindow(FALSE);
  if (g_uExitGetmsgMsg) ::SendMessage(HWND_BROADCAST, g_uExitGetmsgMsg, 1, 0);
  SetBlockCountHook(nullptr);
  SetGridSectorShower(nullptr);
  SetZxgReloadHook(nullptr);
  SetLocalCalcGate(nullptr);
  SetLocalCalcProgress(nullptr);
  if (g_pRefreshQueue) g_pRefreshQueue->Clear();
  // 10. The worker threads: their sockets shut, each waited for at most 5 s; then the alert
  // worker of the frame.
  StopWorkerThreads(5000);
  StopBulletFetchThread();
  m_warn.StopWarnThread();
  // 11. The bars.
  if (visible) {
    LeaveFullScreen();
    if (UserSettings.AutoHideToolBar == 0 || UserSettings.AutoHideToolBar == 3)
      UserSettings.bToolBarShow = m_wndToolBar.GetSafeHwnd() && m_wndToolBar.IsWindowVisible() ? 1 : 0;
    UserSettings.bStatusBarShow =
        m_wndStatusBar.GetSafeHwnd() && m_wndStatusBar.IsWindowVisible() ? 1 : 0;
    if (m_wndTreeBar.GetSafeHwnd()) {
      UserSettings.bTreeShow = m_wndTreeBar.IsWindowVisible() ? 1 : 0;
      UserSettings.LastTreeSel = std::max(0, m_wndTreeBar.GetCurPage());
    }
    if (m_wndAssistBar.GetSafeHwnd()) {
      UserSettings.bRestShow = m_wndAssistBar.IsWindowVisible() ? 1 : 0;
      UserSettings.LastRestSel = std::max(0, m_wndAssistBar.GetCurPage());
    }
    if (m_wndDrawToolBar.GetSafeHwnd()) {
      UserSettings.bDrawToolBarShow = m_wndDrawToolBar.IsWindowVisible() ? 1 : 0;
      CWnd* floating = m_wndDrawToolBar.GetParentFrame();
      CRect r;
      (floating && floating != this ? floating : static_cast<CWnd*>(&m_wndDrawToolBar))->GetWindowRect(&r);
      if (m_wndDrawToolBar.IsFloating()) {
        UserSettings.DrawToolPos_x = r.left;
        UserSettings.DrawToolPos_y = r.top;
      }
    }
  }
  // 12. The window rectangle; embedded-trade mode 2 is not kept here.
  WINDOWPLACEMENT place{};
  place.length = sizeof place;
  RECT normal{0, 0, 0, 0};
  if (GetWindowPlacement(&place)) normal = place.rcNormalPosition;
  const RECT saved = SavedFrameRect(maximised, minimised, FALSE, normal);
  UserSettings.SaveMainRect_Left = saved.left;
  UserSettings.SaveMainRect_Top = saved.top;
  UserSettings.SaveMainRect_Right = saved.right;
  UserSettings.SaveMainRect_Bottom = saved.bottom;
  // 13.
  ReleaseBossKey();
  // 14. The views, last first, then the files (the views leave their settings as they close).
  g_DebugLog.WriteLog("开始关闭各个子窗口");
  Guarded("QEL_MainFrameClosed", [] {
    if (g_ModuleEntry.pQEL_MainFrameClosed) g_ModuleEntry.pQEL_MainFrameClosed(0);
  });
  Guarded("views", [] {
    std::vector<CFrameWnd*> frames;
    for (CView* v : g_ViewManager.m_views)
      if (CFrameWnd* f = v ? v->GetParentFrame() : nullptr) frames.push_back(f);
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
      if ((*it)->GetSafeHwnd()) (*it)->SendMessage(WM_CLOSE, 0, 0);
  });
  Guarded("view registry", [] { g_ViewManager.Clear(); });
  Guarded("user.ini", [] { WriteUserIni(); });
  Guarded("saved accounts", [] {
    if (UserSettings.SAVEZH) WriteJyzhInfo();
  });
  Guarded("column files", [] { SaveColumnConfig(); });
  Guarded("alert files", [] {
    PutWarnLists(g_Warn, g_AlertLists);
    SaveWarnColumnFiles();
  });
  Guarded("user lines", [] {
    if (g_pSelfLineMgr) g_pSelfLineMgr->Save();
  });
  Guarded("overlay settings", [] { SaveOverlapSettings(); });
  Guarded("usage statistics", [this] { SaveFeatureFiles(); });
  // 15. The modules: the stock pool, the information and option-analysis libraries, the
  // clipboard monitor and the tray icon have nothing open here but the icon.
  g_DebugLog.WriteLog("开始退出各个模块");
  Guarded("tray icon", [this] { SetTrayIcon(false); });
  // 16.
  g_DebugLog.WriteLog("关闭主框架");
  CMDIFrameWnd::OnClose();
}

void RequestCloseFromOutside() {
  if (g_bMainFrameCreated && g_pMainFrame && g_pMainFrame->GetSafeHwnd() && g_uCloseAllClientMsg) {
    g_pMainFrame->PostMessage(g_uCloseAllClientMsg, 0, 0);
    return;
  }
  QelSetStopRequestHandler(nullptr);
  std::raise(SIGTERM);
}
