// The post-login start-up of the main frame: message 2184 (notices, first-run counts and guide,
// update check, the local-data and alert questions, the start-up fetch, the per-user my-stocks
// file, the watch wizard and the drawing tool bar's point), 2185 and command 5404 (start pages),
// 6163 (the extended host at start-up), 6164 (the morning refresh) and 7173.
#include "frame/poststart.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/applogs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/rightsrecord.h"
#include "app/features/splash.h"
#include "app/settings/brokerpages.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/commmsg.h"
#include "comm/dsconnect.h"
#include "comm/hostlist.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "comm/morningfetch.h"
#include "comm/startupfetch.h"
#include "comm/sync/postlogin.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/hisfiledates.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel.h"
#include "formula/alerts/warnrecords.h"
#include "frame/frameclose.h"
#include "frame/mainframe.h"
#include "panels/bulletfetch.h"
#include "info/openers/urlopen.h"
#include "info/views/pendingpages.h"
#include "login/accountkinds.h"
#include "login/loginstate.h"
#include "platform/docview/view.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/dialogs/zxgsync.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

int g_bMorningRefreshDone = 0;

BOOL PlaceDrawToolPoint(const RECT& r, int* x, int* y) {
  if (r.left < *x && *x <= r.right - 10 && r.top < *y && *y <= r.bottom - 10) return FALSE;
  *x = r.right - 100;
  *y = r.top + (r.bottom - r.top) / 10;
  return TRUE;
}

BOOL LocalDataQuestionDue(const LocalDataCheck& c) {
  if (c.lastBar >= c.tradeDate) return FALSE;
  return c.notTradingDay || c.minute > 945 || c.lastBar < c.prevTradeDate ? TRUE : FALSE;
}

BOOL MorningGateOpen(BOOL notTradingDay, int minute, int cooHosts, int rnd) {
  if (notTradingDay) return TRUE;
  if (rnd < 0) rnd = -rnd;
  if (cooHosts > 0) return minute > 555 + rnd % 45 ? TRUE : FALSE;
  return minute > 564 + rnd % 4 ? TRUE : FALSE;
}

namespace {

constexpr UINT kMsgSecondLogin = 7170;
constexpr UINT kMsgFinanceEngine = 7173;
constexpr UINT kCmdBrokerStartPages = 5404;
constexpr UINT kCmdHomePageSettings = 9063;
constexpr UINT kCmdFuturesGrid = 9347;
constexpr UINT kCmdOptionBoardCmd = 9270;

bool HostOnline(int c) { return g_bHostOnline[c] ? true : false; }

// The trading date of the code tables (the server date before they are read).
long CurrentTradeDate() { return g_lCodeTableDate > 0 ? g_lCodeTableDate : ServerDate; }

BOOL IsNotTradingDay() {
  const long trade = CurrentTradeDate();
  return trade > 0 && GetServerDate() != trade ? TRUE : FALSE;
}

int ServerMinuteOfDay() {
  SYSTEMTIME t{};
  GetServerLocalTime(&t);
  return t.wHour * 60 + t.wMinute;
}

void WriteUseCounts() {
  char count[16], path[MAX_PATH * 2];
  std::snprintf(count, sizeof count, "%d", UserSettings.QelUseCount);
  std::snprintf(path, sizeof path, "%suser.ini", g_UserDir);
  WritePrivateProfileString("Other", "QelUseCount", count, path);
  std::snprintf(count, sizeof count, "%d", UserSettings.SysQelUseCount);
  std::snprintf(path, sizeof path, "%ssyscomm.ini", g_UserDir);
  WritePrivateProfileString("Other", "QelUseCount", count, path);
}

// 7a: the user's own my-stocks file starts as a copy of the shared one. The user name was taken
// only as a plain file-name part (SetZxgUser); a failed copy is not reported.
void EnsurePerUserZxgFile() {
  if (GetZxgUserName().empty()) return;
  const std::string own = std::string(g_UserDir) + GetZxgFileName();
  if (QelFileExists(own.c_str())) return;
  const std::string shared = std::string(g_UserDir) + "blocknew\\ZXG.blk";
  CopyFile(shared.c_str(), own.c_str(), FALSE);
  g_bZxgChanged = 1;
}

}  // namespace

void ShowTradingFrameNotice(const char* gbText, int seconds) {
  if (!g_ModuleEntry.pTFrame_ShowNotify) return;
  g_ModuleEntry.pTFrame_ShowNotify(nullptr, "", ToTradStr(gbText), 3, 0, seconds, 0, 0, 0);
}

// ---- 2184 ------------------------------------------------------------------------------------

LRESULT CMainFrame::OnPostCreate(WPARAM, LPARAM) {
  // A start-up base reload that ended before this window existed told no one: take it now.
  if (g_pHqDataMgr) g_pHqDataMgr->PublishBaseInfo();
  // 1-2. The splash window goes, the tip of the day when StartTips is set.
  ShowStartupPopups();
  UpdateWindow();
  // 3. The online steps.
  if (!g_bOfflineLogin) {
    // 3a-3b.
    if (g_bClockSkew)
      ShowTradingFrameNotice("您本机的时间有严重问题，请设置正确时间后重新进入程序！", 60);
    else if (g_HKVersion && !g_UserRight.bHKRight && !g_HasFreeHK10)
      ShowTradingFrameNotice("请注意：港股行情延时至少15分钟。延时行情暂不提供权证数据", 60);
    if (!g_bSiteAuthorised)
      ShowTradingFrameNotice("请注意：您连接的行情站点没有授权或为调试模式，数据可能不全", 5);
    // 3c. The login's download replaced the trading host's customisation: it takes a restart.
    if (g_bJyCustomChanged && IsJyLogin()) {
      g_bJyCustomChanged = 0;
      ShowTradingFrameNotice("交易功能配置已升级,重新进入本程序即可使用", 5);
    }
    // 3d.
    if (!g_bNoUrgent && !UseSpecNet)
      PostMessage(kMsgUrgentPage, g_HasNote && g_szUrgentFileName[0] ? 3 : 0, 1);
    // 3e. A first run writes both counts at once and may open the operation guide.
    if (UserSettings.QelUseCount == 1 || UserSettings.SysQelUseCount == 1) {
      WriteUseCounts();
      if (g_BrokerPages.FirstUsePopURL[0]) {
        PendingPageParams& p = PendingPages();
        p.popupTitle = std::string(g_PreName) + " 操作指引";
        p.popupUrl = std::string(g_BrokerPages.FirstUsePopURL,
                                 strnlen(g_BrokerPages.FirstUsePopURL, sizeof g_BrokerPages.FirstUsePopURL));
        p.popupWidth = p.popupHeight = 0;
        PostMessage(kMsgPopupBrowser, 1, 0);
      }
    }
    // 3f. Broker edition 1 opens the home-page page of the settings sheet once (command 9063, then
    // [Other] SetHomePage "1"); this edition's broker-edition number is 0.
    (void)kCmdHomePageSettings;
    // 3g.
    if (!g_bL2LoginMode || !g_AutoupFromLevel1) SendMessage(UM_UPDATE_NOTICE_CHECK, 0, 0);
    // 3h. Waits for the instant-messaging module: its login (HasRuvek with UseRuvek, the login made
    // through the companion, login tab 1): 7170 then shows the login window in its second mode.
    // 3i.
    if (g_PredInputs.bProEdition || g_InitRemoteCWSysOnceIn) PostMessage(kMsgFinanceEngine, 0, 0);
    // 3j. With the extended host at start-up the 6163 handler posts it.
    if (!m_bWantDsHost && g_HasCL) PostMessage(kMsgResumeStrategies, 0, 0);
  }
  // 4. The local-data check, while a download can be run.
  if (HostOnline(kQuoteHost) && UserSettings.LocalData && GetDayDataDownloadRunner()) {
    LocalDataCheck c;
    c.lastBar = GetLastDayDate(nullptr, FALSE, nullptr);
    c.tradeDate = CurrentTradeDate();
    c.prevTradeDate = GetBackDate(c.tradeDate, 1);
    c.notTradingDay = IsNotTradingDay();
    c.minute = ServerMinuteOfDay();
    if (LocalDataQuestionDue(c) &&
        AppMessageBox(m_hWnd,
                      "您选择了本地数据模式,经检测,本地沪深日线数据可能不全,\r\n\r\n现在是否要下载补全?\n\n",
                      MB_YESNO | MB_ICONINFORMATION) == IDYES)
      GetDayDataDownloadRunner()(this, 0);
  }
  // 5. The alert check.
  const bool condNoList = UserSettings.TjWarnSwitch && !g_Warn.settings.nCondPopup;
  const bool radarNoList = UserSettings.WarnSwitch && !g_Warn.settings.nRadarPopup;
  if ((condNoList || radarNoList) &&
      AppMessageBox(m_hWnd, "您开启了预警,但没有设置弹出列表对话框!\r\n\r\n是否仍旧开启预警?",
                    MB_YESNO | MB_ICONQUESTION) == IDNO) {
    m_warn.SetCondSwitch(false);
    m_warn.SetRadarSwitch(false);
    m_warn.UpdateListDlgs();
  }
  // 6. The start-up fetch.
  if ((g_bLevel2 && g_bL2LoginMode) || g_nLoginMode == 2 || g_szBackGetZipName[0] ||
      g_szBackGetZipName2[0])
    StartStartupFetch(static_cast<CWnd*>(this));
  // 7. My-stocks: the per-user file, then the download of UpDownZXGOnStartEnd (this edition's
  // broker number is never 23, whose unified login downloads too).
  int jy = 0;
  if (g_ModuleEntry.pJelk_GetJyStatus) jy = g_ModuleEntry.pJelk_GetJyStatus(nullptr, nullptr, 0);
  if (jy & 1) EnsurePerUserZxgFile();
  if (EmbUiSettings.UpDownZXGOnStartEnd) SyncZxgCloud(this, kZxgDownload, 1, 1, 0);
  // 8. The comment fetch.
  if (g_SupportPopScreen) StartBulletFetchThread();
  // 9.
  PostMessage(WM_COMMAND, kCmdBrokerStartPages, 0);
  // 10. The broker-service module (Ravinor) has only its stand-in, which offers no entry.
  // 11.
  if (g_ModuleEntry.pQEL_MainFrameCreated) g_ModuleEntry.pQEL_MainFrameCreated(m_hWnd, 0);
  // 12. The watch wizard.
  if (UserSettings.RunType == 1) {
    if (g_ModuleEntry.pQEL_ShowGN) g_ModuleEntry.pQEL_ShowGN(4, 0, 0, 0, nullptr, 0);
    PageMyStocksQuotes(TRUE);
  }
  // 13. The drawing tool bar floats at its point, shown at once when the setting asks.
  CRect main = m_rcMainWindow;
  if (main.Width() < 1) GetWindowRect(&main);
  int x = UserSettings.DrawToolPos_x, y = UserSettings.DrawToolPos_y;
  if (PlaceDrawToolPoint(main, &x, &y)) {
    UserSettings.DrawToolPos_x = x;
    UserSettings.DrawToolPos_y = y;
  }
  if (m_wndDrawToolBar.GetSafeHwnd()) {
    FloatControlBar(&m_wndDrawToolBar, CPoint(x, y), CBRS_ALIGN_TOP);
    ShowBar(2, UserSettings.bDrawToolBarShow ? TRUE : FALSE);
  }
  return 0;
}

// ---- 2185 and 5404: the start pages --------------------------------------------------------------

LRESULT CMainFrame::OnStartPages(WPARAM, LPARAM) {
  // 1. Waits for the trade integration's signed-contract data (DownloadJyCacheFile, completion
  // command 5145) and the edition switch that asks for it.
  // 2. Waits for the home-page views: the login's script home page and the edition's home-page list
  // (ShowHomePage n >= 2 opens entry n - 2 in the browser view).
  return 0;
}

void CMainFrame::OnBrokerStartPages() {
  if (g_BrokerPages.MiniHomePage[0]) {
    const std::string url(g_BrokerPages.MiniHomePage,
                          strnlen(g_BrokerPages.MiniHomePage, sizeof g_BrokerPages.MiniHomePage));
    OpenURL(m_hWnd, url.c_str(), 2, 0, 0);
  }
  // The broker-service module's mini page (QS_ShowMiniPage) has only its stand-in; the edition
  // start page is not kept.
}

// ---- 6163: the extended host at start-up ----------------------------------------------------

LRESULT CMainFrame::OnDsConnectAtStart(WPARAM wParam, LPARAM) {
  if (HostOnline(kQuoteHost)) {
    int result = 1;
    ConnectDsHost(1, &result, 1);
  }
  if (g_DefaultMarket <= 0 && HasCurrentView() && HostOnline(kExtHost) && wParam == 0) {
    CView* active = g_ViewManager.m_pActiveView;
    if (g_UserRight.bFuturesAccount && IsObjectOfClass(active, "CGridView"))
      active->PostMessage(WM_COMMAND, kCmdFuturesGrid, 0);
    if ((g_UserRight.bOptionAccount || GetCurAccountType() == 98) && g_HasQQMarket && !g_QHVersion)
      PostMessage(WM_COMMAND, kCmdOptionBoardCmd, 0);
  }
  if (m_bWantDsHost && g_HasCL) PostMessage(kMsgResumeStrategies, 0, 0);
  return 0;
}

// ---- 6164: the morning refresh, once a run -----------------------------------------------------

LRESULT CMainFrame::OnMorningRefresh(WPARAM, LPARAM) {
  if (!g_bMorningRefresh || !UserSettings.HQShowZJLX || g_bMorningRefreshDone ||
      !HostOnline(kQuoteHost) || !g_bMainFrameCreated || g_pDsConnectDlg ||
      g_RefreshBusy.bSelectionRunning || g_RefreshBusy.bDataDownload || g_RefreshBusy.bDayFileDownload)
    return 0;
  const int coo = g_HostLists[kListCoo].nCount;
  if (!MorningGateOpen(IsNotTradingDay(), ServerMinuteOfDay(), coo, std::rand())) return 0;
  g_bMorningRefreshDone = 1;
  if (coo > 0) {
    if (!IsStartupFetch2Running()) StartStartupFetchThread2(m_hWnd);
  } else {
    RequestStatNow();
  }
  return 0;
}

// ---- 7173 ---------------------------------------------------------------------------------------

LRESULT CMainFrame::OnFinanceEngine(WPARAM, LPARAM) {
  static int done = 0;
  if (done) return 0;
  done = 1;
  using InitFn = void (*)();
  if (auto init = reinterpret_cast<InitFn>(OptModuleEntry(kOptTPEngine, "InitTPDataEngine"))) init();
  return 0;
}
