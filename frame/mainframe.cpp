// CMainFrame: OnCreate step by step, the main timers with the ticker and view quote requests,
// the answer message of both connections and the reconnect road's messages.
#include "frame/mainframe.h"
#include "panels/bulletfetch.h"
#include "frame/recentgpdlg.h"
#include "platform/net/outsidewire.h"
#include "frame/framewndproc.h"
#include "frame/viewswitcher.h"
#include "options/screening/qqclfilterdlg.h"
#include "commdlg/gbbqquery.h"
#include "formula/condselectdlg.h"
#include "formula/alerts/radarunit.h"
#include "formula/selection/compselectdlg.h"
#include "formula/selection/customselectdlg.h"
#include "formula/selection/pluginseldlg.h"
#include "formula/selection/smartselectdlg.h"
#include "panels/mainforcelistdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/appdirs.h"
#include "app/features/autoclosemsg.h"
#include "app/bigdatacfg.h"
#include "app/qsedition.h"
#include "app/tabbarcfg.h"
#include "app/appflags.h"
#include "app/reportstate.h"
#include "app/applogs.h"
#include "app/editions.h"
#include "app/predicates.h"
#include "app/settings/columnfiles.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/commmsg.h"
#include "app/settings/brokerpages.h"
#include "app/usagestat.h"
#include "frame/captionbar.h"
#include "frame/mydockbar.h"
#include "frame/statuswnd.h"
#include "platform/docview/dockclass.h"
#include "comm/dsconnect.h"
#include "comm/heartbeat.h"
#include "comm/hostconnect.h"
#include "comm/hostwndsink.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "extlibs/ostrid/ostrid.h"
#include "info/data/infomine.h"
#include "comm/reconnect.h"
#include "comm/refreshqueue.h"
#include "comm/requester.h"
#include "comm/startupfetch.h"
#include "comm/workerstop.h"
#include "app/settings/smallfiles.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/localstkmng.h"
#include "records/barrecord.h"
#include "trade/tradecheck.h"
#include "commdlg/refreshdlgs.h"
#include "datastore/hqdatamgr.h"
#include "datastore/storenotify.h"
#include "formula/formulaglue.h"
#include "frame/frameutil.h"
#include "frame/belongblockdlg.h"
#include "frame/bigdatapanel.h"
#include "frame/ribbonbar.h"
#include "frame/funcbarexpanddlg.h"
#include "frame/funcmenus.h"
#include "frame/helppages.h"
#include "frame/toolbarsets.h"
#include "frame/keyguydlg.h"
#include "frame/viewhelpers.h"
#include "frame/zxgquotes.h"
#include "app/rightsrecord.h"
#include "login/accountkinds.h"
#include "login/loginstate.h"
#include "frame/optionboardcmd.h"
#include "frame/optiondlgcmds.h"
#include "frame/webcmds.h"
#include "info/views/f10view.h"
#include "info/views/pendingpages.h"
#include "login/logodlg.h"
#include "login/savedaccounts.h"
#include "login/usercomm.h"
#include "login/userrights.h"
#include "platform/docview/winapp.h"
#include "platform/sys/clock.h"
#include "platform/sys/process.h"
#include "platform/sys/profile.h"
#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/dialogs/downloaddlg.h"
#include "sectors/dialogs/zxgsync.h"
#include "formula/hostcallbacks.h"
#include "toolkit/choice3dlg.h"
#include "toolkit/hovertip.h"
#include "toolkit/storepaint.h"
#include "toolkit/progresswnd.h"
#include "trade/handover.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "trade/strategyrunwnd.h"
#include "trade/strategystore.h"
#include "units/hisdlgslot.h"
#include "units/comscreen.h"
#include "units/comview.h"
#include "units/comview2.h"
#include "units/schemerecs.h"
#include "units/unitmsg.h"
#include "units/frameservices.h"
#include "units/viewmanager.h"

CMainFrame* g_pMainFrame = nullptr;
CWnd* g_pDlgOwnerFrame = nullptr;

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_CLOSE()
  ON_WM_TIMER()
  ON_MESSAGE(UM_ANSWER_ARRIVED, OnAnswerArrived)
  ON_MESSAGE(UM_CONNECT_RESULT, OnConnectResult)
  ON_MESSAGE(UM_QUOTE_CONN_LOST, OnQuoteConnLost)
  ON_MESSAGE(UM_RECONNECT, OnReconnectStep)
  ON_MESSAGE(UM_HOST_INITIALISING, OnHostInitialising)
  ON_MESSAGE(kMsgTickerQuotes, RequestTickerQuotes)
  ON_MESSAGE(kMsgViewQuotes, RequestViewQuotes)
  ON_MESSAGE(kMsgPostCreate, OnPostCreate)
  ON_MESSAGE(kMsgBaseInfoReloaded, OnBaseInfoReloaded)
  ON_MESSAGE(kMsgResumeStrategies, OnResumeStrategies)
  ON_MESSAGE(kMsgStartPages, OnStartPages)
  ON_MESSAGE(kMsgDsConnectStart, OnDsConnectAtStart)
  ON_MESSAGE(kMsgMorningRefresh, OnMorningRefresh)
  ON_COMMAND(5404, OnBrokerStartPages)
  ON_MESSAGE(7170, OnSecondLogin)
  ON_MESSAGE(7173, OnFinanceEngine)
  ON_MESSAGE(kMsgScreenKind, OnToolBarSet)
  ON_MESSAGE(kMsgViewHistory, OnViewHistory)
  ON_COMMAND(33046, OnViewBack)
  ON_COMMAND(32958, OnSystemSettings)
  ON_COMMAND_RANGE(9062, 9065, OnSystemSettingsPage)
  ON_COMMAND(31704, OnKeyGuyCommand)
  ON_WM_INITMENUPOPUP()
  ON_MESSAGE(WM_QEL_MENUBARPAINT, OnMenuBarPaint)
  ON_WM_SYSCOMMAND()
  ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, OnToolBarDropDown)
  ON_MESSAGE(kMsgTrayNotify, OnTrayNotify)
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONUP()
  ON_WM_NCMOUSEMOVE()
  ON_WM_MENUCHAR()
  ON_WM_MEASUREITEM()
  ON_MESSAGE(6400, OnMsg6400)
  ON_MESSAGE(6434, OnModuleCommand)
  ON_MESSAGE(kMsgZxgSyncDone, OnZxgSyncDone)
  ON_COMMAND(622, OnCompanyData)
  ON_COMMAND(246, OnToggleTreeBar)
  ON_COMMAND(33667, OnClipboardWatch)
  ON_UPDATE_COMMAND_UI(33667, OnUpdateClipboardWatch)
  ON_COMMAND(245, OnToggleAssistBar)
  ON_MESSAGE(kMsgFitWorkArea, OnBarRequest)
  ON_COMMAND_RANGE(904, 908, OnZxCenterPage)
  ON_COMMAND_RANGE(675, 679, OnTopicInfo)
  ON_COMMAND_RANGE(680, 681, OnEssenceInfo)
  ON_COMMAND(5402, OnRelatedInfo)
  ON_COMMAND_RANGE(33176, 33176, OnAssistInfoPage)
  ON_COMMAND_RANGE(32977, 32977, OnAssistInfoPage)
  ON_COMMAND(34103, OnCompanyWebSite)
  ON_COMMAND_RANGE(34390, 34391, OnNoticeFilePage)
  ON_COMMAND(34398, OnMessageCentre)
  ON_COMMAND(32998, OnNewsView)
  ON_MESSAGE(6401, OnImNotify)
  ON_COMMAND(4405, OnInfoLibraryFunc)
  ON_COMMAND_RANGE(5407, 5407, OnServicePage)
  ON_COMMAND_RANGE(5409, 5411, OnServicePage)
  ON_COMMAND_RANGE(5415, 5415, OnServicePage)
  ON_COMMAND(647, OnGraphicF10)
  ON_COMMAND(605, OnInfoCentre)
  ON_COMMAND(624, OnPersonalFinance)
  ON_COMMAND(33089, OnBigFontQuotes)
  ON_UPDATE_COMMAND_UI(33089, OnUpdateBigFontQuotes)
  ON_COMMAND(33151, OnLockFollowArea)
  ON_UPDATE_COMMAND_UI(33151, OnUpdateLockFollowArea)
  ON_COMMAND(33101, OnOnlyTodayMinLine)
  ON_UPDATE_COMMAND_UI(33101, OnUpdateOnlyTodayMinLine)
  ON_COMMAND(33100, OnShowKGap)
  ON_UPDATE_COMMAND_UI(33100, OnUpdateShowKGap)
  ON_COMMAND_RANGE(32886, 32889, OnFundModelToGrid)
  ON_COMMAND(32964, OnHelpBook)
  ON_COMMAND_RANGE(kCmdHelpWeb1, kCmdHelpWeb1, OnHelpPage)
  ON_COMMAND_RANGE(kCmdHelpFaq, kCmdHelpWeb2, OnHelpPage)
  ON_COMMAND_RANGE(kCmdHomeAddress, kCmdHomeAddress, OnHelpPage)
  ON_COMMAND_RANGE(kCmdInfoAddress, kCmdInfoAddress, OnHelpPage)
  ON_COMMAND_RANGE(kCmdForum, kCmdForum, OnHelpPage)
  ON_COMMAND_RANGE(kCmdBrokerSite, kCmdBrokerSite, OnHelpPage)
  ON_COMMAND_RANGE(kCmdExtraFunc, kCmdExtraFunc, OnHelpPage)
  ON_COMMAND_RANGE(kCmdExtraInfo, kCmdExtraInfo, OnHelpPage)
  ON_COMMAND_RANGE(kCmdExtraPage, kCmdExtraPage, OnHelpPage)
  ON_COMMAND(kCmdServiceInfo, OnServiceInfo)
  ON_UPDATE_COMMAND_UI(kCmdServiceInfo, OnUpdateServiceInfo)
  ON_COMMAND(kCmdUserHelp, OnUserHelp)
  ON_COMMAND(kCmdLatestLayout, OnLatestLayout)
  ON_COMMAND(kCmdIndicatorTree, OnIndicatorTree)
  ON_COMMAND(646, OnTreeBarHome)
  ON_COMMAND(32976, OnFinanceNotebook)
  ON_COMMAND(32929, OnTradeSettings)
  ON_COMMAND(9262, OnOptionTradeSettings)
  ON_UPDATE_COMMAND_UI(32929, OnUpdateTradeSettings)
  ON_COMMAND(4835, OnLightningOrder)
  ON_COMMAND_RANGE(33258, 33258, OnDeepDataTool)
  ON_COMMAND_RANGE(33048, 33048, OnDeepDataTool)
  ON_COMMAND_RANGE(33032, 33034, OnDeepDataTool)
  ON_COMMAND_RANGE(kCmdSoftManager, kCmdSoftManager, OnSoftManager)
  ON_COMMAND_RANGE(kCmdSoftManager0, kCmdSoftManager0, OnSoftManager)
  ON_COMMAND(2322, OnRegistryInfoProgram)
  ON_COMMAND(33309, OnOutsideInfoProgram)
  ON_UPDATE_COMMAND_UI(33309, OnUpdateOutsideInfoProgram)
  ON_COMMAND(795, OnFundPlatform)
  ON_MESSAGE(2258, OnSecurityTopicPage)
  ON_MESSAGE(6056, OnGridForward)
  ON_COMMAND(4104, OnToggleDrawToolBar)
  ON_UPDATE_COMMAND_UI(4104, OnUpdateDrawToolBar)
  ON_MESSAGE(2137, OnSelfLineAdded)
  ON_COMMAND(33665, OnKeepPen)
  ON_COMMAND(33668, OnSelfLineBrowse)
  ON_UPDATE_COMMAND_UI(33665, OnUpdateKeepPen)
  ON_COMMAND(AFX_IDW_STATUS_BAR, OnToggleStatusBar)
  ON_UPDATE_COMMAND_UI(AFX_IDW_STATUS_BAR, OnUpdateStatusBarShown)
  ON_COMMAND(694, OnToggleBrokerFuncRow)
  ON_COMMAND(4002, OnWatchWizard)
  ON_UPDATE_COMMAND_UI(4002, OnUpdateWatchWizard)
  ON_COMMAND(4003, OnWatchWizardSettings)
  ON_MESSAGE(kMsgPopupView, OnPopupView)
  ON_MESSAGE(kMsgPopupBrowser, OnPopupBrowser)
  ON_COMMAND(kCmdRefreshQuotes, OnRefreshQuotes)
  ON_MESSAGE(kMsgRefreshStat, OnRefreshStat)
  ON_MESSAGE(kMsgRefreshPage, OnRefreshPage)
  ON_MESSAGE(UM_UPDATE_NOTICE_CHECK, OnUpdateNotice)
  ON_MESSAGE(kMsgRollClick, OnRollItemClick)
  ON_MESSAGE(kMsgRollSlowClick, OnRollItemClick)
  ON_MESSAGE(kMsgRollFadeClick, OnRollItemClick)
  ON_MESSAGE(kMsgRollClose, OnRollRowClose)
  ON_MESSAGE(kMsgRollSlowClose, OnRollRowClose)
  ON_COMMAND_EX(kCmdToggleRollInfo, OnRollCommandEx)
  ON_COMMAND_EX(kCmdRollClose, OnRollCommandEx)
  ON_COMMAND_EX(kCmdRollOpen, OnRollCommandEx)
  ON_COMMAND(kCmdRollSettings, OnRollSettings)
  ON_COMMAND(kCmdSysStatus, OnSysStatus)
  ON_COMMAND(33099, OnTimePoints)
  ON_COMMAND(1928, OnTokenShow)
  ON_COMMAND(1927, OnMainForceMonitor)
  ON_COMMAND(1926, OnMainForceSettings)
  ON_COMMAND(32160, OnOnlinePop)
  ON_UPDATE_COMMAND_UI(32160, OnUpdateOnlinePop)
  ON_COMMAND(kCmdGbbqQuery, OnGbbqQuery)
  ON_COMMAND(kCmdRecentGp, OnRecentGp)
  ON_COMMAND(kCmdCondSelect, OnCondSelect)
  ON_COMMAND(9002, OnCompSelect)
  ON_COMMAND(9004, OnSelectPlans)
  ON_COMMAND(9005, OnRunAllSelectPlans)
  ON_COMMAND_RANGE(9008, 9018, OnRunStrategyPlan)
  ON_COMMAND(926, OnQQClFilter)
  ON_COMMAND(33177, OnSmartSelect)
  ON_COMMAND(32163, OnMainForceOverview)
  ON_COMMAND(33154, OnCustomSelect)
  ON_COMMAND(9100, OnPluginSelect)
  ON_COMMAND(33000, OnShowRadarList)
  ON_COMMAND(33719, OnShowCondList)
  ON_COMMAND(kCmdGoBack, OnGoBack)
  ON_COMMAND(9279, OnDownloadData)
  ON_COMMAND(32979, OnBlockCalc)
  ON_COMMAND(34039, OnMarkManager)
  ON_COMMAND(34395, OnZxgSyncSettings)
  ON_COMMAND_RANGE(34396, 34397, OnZxgUpDown)
  ON_COMMAND_RANGE(34381, 34382, OnTradeZxgSync)
  ON_COMMAND(33659, OnBaseDataUpdate)
  ON_COMMAND_RANGE(34386, 34387, OnLocalStkSheet)
  ON_COMMAND_RANGE(34514, 34514, OnLocalStkSheet)
  ON_COMMAND(kCmdFormulaManager, OnFormulaManager)
  ON_UPDATE_COMMAND_UI(kCmdFormulaManager, OnUpdateFormulaManager)
  ON_COMMAND(kCmdTipOfDay, OnTipOfDay)
  ON_COMMAND(kCmdCustomSectorSheet, OnCustomSectorOptions)
  ON_WM_HOTKEY()
  ON_COMMAND(33039, OnQuoteAnalysis)
  ON_COMMAND(33040, OnIntradayAnalysis)
  ON_COMMAND(33041, OnTechnicalAnalysis)
  ON_COMMAND(33235, OnMultiStockScreen)
  ON_MESSAGE(kMsgReleaseDialog, OnReleaseDialog)
  ON_COMMAND_RANGE(3000, 3200, OnZhSortMarket)
  ON_COMMAND_RANGE(33103, 33115, OnZhSortMarket)
  ON_COMMAND_RANGE(34067, 34068, OnFundHoldings)
  ON_COMMAND(34401, OnWarrantAnalysis)
  ON_MESSAGE(6040, OnSectorsOfSecurity)
  ON_MESSAGE(kMsgSeatTrack, OnSeatTrack)
  ON_COMMAND(34392, OnSeatTrackCommand)
  ON_MESSAGE(kMsgCondHit, OnCondHit)
  ON_COMMAND(kCmdRadarSwitch, OnRadarSwitch)
  ON_COMMAND(kCmdCondSwitch, OnCondSwitch)
  ON_COMMAND(kCmdRadarSettings, OnRadarSettings)
  ON_COMMAND(kCmdCondSettings, OnCondSettings)
  ON_COMMAND(kCmdConnectExtHost, OnConnectExtHost)
  ON_COMMAND(kCmdStatusConnectExt, OnConnectExtMarkets)
  ON_UPDATE_COMMAND_UI(kCmdStatusConnectExt, OnUpdateConnectExtMarkets)
  ON_COMMAND(kCmdDisconnectExtMarkets, OnDisconnectExtMarkets)
  ON_UPDATE_COMMAND_UI(kCmdDisconnectExtMarkets, OnUpdateDisconnectExtMarkets)
  ON_COMMAND(kCmdOptionBoard, OnOptionBoard)
  ON_MESSAGE(kMsgOptionBoard, OnShowOptionBoard)
  ON_COMMAND(kCmdQQPriceCalc, OnQQPriceCalc)
  ON_COMMAND(kCmdQQSeller, OnQQSeller)
  ON_COMMAND(kCmdQQFilter, OnQQFilter)
  ON_COMMAND(kCmdQQTlSettings, OnQQTlSet)
  ON_COMMAND(kCmdQQBdlSet, OnQQBdlSet)
  ON_COMMAND(kCmdQQTradeStat, OnQQTradeStat)
  ON_COMMAND(kCmdMultiPurpose, OnMultiPurposeEntry)
  ON_COMMAND(kCmdConnectInfo, OnConnectInfo)
  ON_UPDATE_COMMAND_UI(kCmdConnectInfo, OnUpdateConnectInfo)
  ON_COMMAND(kCmdServerNotice, OnServerNotice)
  ON_COMMAND_RANGE(kCmdInfoSearchFirst, kCmdInfoSearchLast, OnInfoCentreSearch)
  ON_COMMAND_RANGE(kCmdWebPageMenu1, kCmdWebPageMenu2 + kWebPageMax - 1, OnWebPageMenu)
  ON_MESSAGE(kMsgUrgentPage, OnUrgentNotice)
  ON_MESSAGE(kMsgResearchReports, OnResearchReports)
  ON_COMMAND(kCmdNewBlankLayout, OnNewBlankLayout)
  ON_COMMAND(kCmdSpecialLayouts, OnSpecialLayouts)
  ON_UPDATE_COMMAND_UI(kCmdSpecialLayouts, OnUpdateSpecialLayouts)
  ON_COMMAND(kCmdLayoutManager, OnLayoutManager)
  ON_COMMAND(kCmdPlayLayouts, OnPlayLayouts)
  ON_UPDATE_COMMAND_UI(kCmdPlayLayouts, OnUpdatePlayLayouts)
  ON_COMMAND(kCmdToggleLayoutSwitch, OnToggleLayoutSwitch)
  ON_UPDATE_COMMAND_UI(kCmdToggleLayoutSwitch, OnUpdateToggleLayoutSwitch)
  ON_COMMAND_RANGE(kCmdPadSwitchTop, kCmdPadSwitchLeft, OnLayoutSwitchPos)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdPadSwitchTop, kCmdPadSwitchLeft, OnUpdateLayoutSwitchPos)
  ON_COMMAND(kCmdUnitOverlay, OnUnitOverlay)
  ON_UPDATE_COMMAND_UI(kCmdUnitOverlay, OnUpdateUnitOverlay)
  ON_COMMAND_RANGE(kCmdPadMouseFirst, kCmdPadMouseLast, OnLayoutMouseMode)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdPadMouseFirst, kCmdPadMouseLast, OnUpdateLayoutMouseMode)
  ON_COMMAND_RANGE(kCmdPageUp, kCmdPageDown, OnPageActiveView)
  ON_COMMAND_RANGE(kCmdWindowListFirst, kCmdWindowListLast, OnWindowList)
  ON_COMMAND(kCmdCloseAllViews, OnCloseAllViews)
  ON_COMMAND(33063, OnMinimiseFrame)
  ON_COMMAND(33166, OnRestoreOrMaximiseFrame)
  ON_COMMAND(33047, OnViewForward)
  ON_COMMAND(33051, OnHideTreeBar)
  ON_COMMAND(33052, OnHideAssistBar)
  ON_WM_GETMINMAXINFO()
  ON_COMMAND(kCmdFullScreen, OnFullScreen)
  ON_UPDATE_COMMAND_UI(kCmdFullScreen, OnUpdateFullScreen)
  ON_COMMAND_RANGE(5080, 5102, OnOrderCommand)
  ON_COMMAND_RANGE(5110, 5132, OnOrderCommand)
  ON_COMMAND_RANGE(5180, 5271, OnOrderCommand)
  ON_COMMAND_RANGE(5280, 5302, OnOrderCommand)
  ON_COMMAND_RANGE(5310, 5332, OnOrderCommand)
  ON_COMMAND_RANGE(5420, 5440, OnOrderCommand)
  ON_COMMAND_RANGE(5450, 5470, OnOrderCommand)
  ON_COMMAND_RANGE(5480, 5500, OnOrderCommand)
  ON_COMMAND_RANGE(5510, 5530, OnOrderCommand)
  ON_COMMAND(kCmdCancelQuery, OnCancelQuery)
  ON_COMMAND(kCmdCancelAll, OnCancelAllOfSecurity)
  ON_COMMAND(kCmdTradeModulesLoaded, OnTradeModulesLoaded)
  ON_COMMAND(kCmdChooseWtProgram, OnChooseWtProgram)
  ON_COMMAND(kCmdCondAlert, OnCondAlert)
  ON_COMMAND(33029, OnTradeEntry)
  ON_COMMAND(30447, OnTradeEntry)
  ON_COMMAND(33002, OnStockTrading)
  ON_COMMAND(33001, OnFuturesTrading)
  ON_COMMAND_RANGE(33003, 33004, OnAddedOrderProgram)
  ON_COMMAND(33005, OnF9OrderProgram)
  ON_COMMAND(33026, OnAlongProgram)
  ON_COMMAND(33027, OnInfoCentreLogin)
  ON_COMMAND(33028, OnAlongProgramWithAccount)
  ON_COMMAND(372, OnBackToQuotes)
  ON_COMMAND(kCmdConnectQuote, OnReconnectQuoteHost)
  ON_UPDATE_COMMAND_UI(kCmdConnectQuote, OnUpdateReconnectQuoteHost)
  ON_COMMAND(kCmdReconnectAfterSpeedTest, OnReconnectAfterSpeedTest)
  ON_COMMAND(kCmdCancelAndReconnect, OnCancelPopupsAndReconnect)
  ON_COMMAND(kCmdDisconnectQuote, OnDisconnectQuoteHost)
  ON_UPDATE_COMMAND_UI(kCmdDisconnectQuote, OnUpdateDisconnectQuoteHost)
  ON_COMMAND(kCmdDropQuote, OnDisconnectQuoteHost)
  ON_COMMAND(kCmdDisconnectInfo, OnDisconnectInfo)
  ON_UPDATE_COMMAND_UI(kCmdDisconnectInfo, OnUpdateDisconnectInfo)
  ON_COMMAND(kCmdTestHostSpeed, OnTestHostSpeed)
  ON_COMMAND(kCmdStartUpdater, OnStartUpdater)
  ON_MESSAGE(kMsgStrategyNotice, OnStrategyNotice)
  ON_COMMAND(kCmdTopMost, OnTopMost)
  ON_UPDATE_COMMAND_UI(kCmdTopMost, OnUpdateTopMost)
END_MESSAGE_MAP()

namespace {

constexpr int kMaxListed = 50;
constexpr UINT kCmdAlongProgram = 33026;
constexpr UINT kCmdInfoCentre = 33027;
constexpr UINT kMsgDsConnectAtStart = kMsgDsConnectStart;

bool HostOnline(int c) { return g_bHostOnline[c] ? true : false; }

// A rolling row of the status bar is open and shows the quotes of my-stocks.
bool RollShowsMyStocks() {
  return (UserSettings.RollOpen && UserSettings.InfoType == 1) ||
         (UserSettings.RollOpen_Slow && UserSettings.InfoType_Slow == 1);
}

// A download of my-stocks: the marks and sector caches through the host command 20.
void ReloadAfterZxgDownload() { CalcCmdCallBack(nullptr, 0, nullptr, 0, 20, 0, 0); }

// A changed member count of my-stocks reloads the quotes of a rolling row that shows them; one
// of my-stocks (radar domain 1) or of the radar's sector (domain 3) rebuilds the alerts'
// monitored set.
void OnBlockCountChanged(bool zxgChanged, bool radarChanged) {
  CMainFrame* frame = g_pMainFrame;
  if (!frame || !g_bMainFrameCreated) return;
  if (zxgChanged && RollShowsMyStocks()) {
    CMainStatusBar& bar = frame->GetStatusBar();
    if (bar.GetSafeHwnd()) bar.PostMessage(kMsgRollLoad, 1, 0);
  }
  CWarnManager& warn = frame->Warn();
  if (!warn.RadarRunning() && !warn.CondRunning()) return;
  const int domain = g_Warn.settings.nRadarDomain;
  if ((zxgChanged && (domain == 1 || domain > 4)) || (radarChanged && domain == 3)) {
    warn.BuildWarnGPList();
    frame->RestartAlertPolling();
  }
}

// A sector pushed to the quote grid from outside: the grid's activation refresh is held back.
// Before the composites are computed: the day data checked (the user may stop there), then the
// stock snapshots refreshed when older than 10 s.
BOOL CheckBeforeLocalCalc() {
  if (CWnd* main = AfxGetMainWnd())
    if (main->GetSafeHwnd() && !CheckLocalDataReady(main->GetSafeHwnd(), FALSE, hisperiod::kDay, FALSE, nullptr))
      return FALSE;
  RefreshStockQuotesIfDue(10);
  return TRUE;
}

// The progress window of a composite's computation over the main window.
class CLocalCalcProgressWnd : public LocalCalcProgress {
 public:
  void Open(const char* name, int members) override {
    char caption[64];
    std::snprintf(caption, sizeof caption, "正在计算%s,请稍等...", name);
    m_wnd = std::make_unique<CProgressWnd>(AfxGetMainWnd(), caption);
    if (!m_wnd->GoModal(caption)) {
      m_wnd.reset();
      return;
    }
    m_wnd->SetRange(0, members, 1);
  }
  BOOL Step(const char* code, BOOL pump) override {
    if (!m_wnd) return TRUE;
    m_wnd->SetText(code);
    m_wnd->StepIt();
    return pump && m_wnd->PumpMessages() ? FALSE : TRUE;
  }
  void Close() override { m_wnd.reset(); }

 private:
  std::unique_ptr<CProgressWnd> m_wnd;
};
CLocalCalcProgressWnd g_LocalCalcProgressWnd;

BOOL ShowSectorInGrid(int sectorCode) {
  constexpr UINT kMsgGridSector = 9001;   // wparam sector code, lparam -1
  g_bGridActivateRefresh = 0;
  CView* v = GetOrOpenView("Grid");
  if (v) v->SendMessage(kMsgGridSector, static_cast<WPARAM>(sectorCode), static_cast<LPARAM>(-1));
  g_bGridActivateRefresh = 1;
  return v ? TRUE : FALSE;
}

// Unique lists of at most 50 securities; an addition to a full list is refused.
struct UniqueList {
  std::vector<const StockInfo*> items;
  void Add(const StockInfo* s) {
    if (!s || items.size() >= kMaxListed) return;
    for (const StockInfo* x : items)
      if (x == s) return;
    items.push_back(s);
  }
};

}  // namespace

// ---- Construction -----------------------------------------------------------------------------

int g_bForceClose = 0;

CMainFrame::CMainFrame() : m_dispatch(this) {
  ResetMineScan(FALSE);
  m_pViewQuoteBuf = new BYTE[350]();
  m_pViewDsBuf = new BYTE[500]();
  g_bMainFrameCreated = 0;
}

CMainFrame::~CMainFrame() {
  delete[] m_pViewQuoteBuf;
  delete[] m_pViewDsBuf;
  delete g_pHoverTip;
  g_pHoverTip = nullptr;
  delete g_pRefreshQueue;
  g_pRefreshQueue = nullptr;
  delete m_pCaptionBar;
  m_pCaptionBar = nullptr;
  // The modeless windows the frame still holds go with it, and the window switcher. Waits for the
  // floating quote windows of HasCL: each is deleted here once the frame holds it.
  auto drop = [](auto*& dlg) {
    if (!dlg) return;
    if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
    delete dlg;
    dlg = nullptr;
  };
  drop(m_pCompSelectDlg);
  drop(m_pBelongDlg);
  drop(m_pZhSortPop);
  if (m_pSmartDlg) {
    if (m_pSmartDlg->GetSafeHwnd()) m_pSmartDlg->DestroyWindow();
    delete m_pSmartDlg;   // and its engine
    m_pSmartDlg = nullptr;
  }
  m_pSmartEngine = nullptr;
  if (m_pMainForceList) {
    if (m_pMainForceList->GetSafeHwnd()) m_pMainForceList->DestroyWindow();
    delete m_pMainForceList;
    m_pMainForceList = nullptr;
  }
  RADAR_UNIT::s_kindName = nullptr;
  if (m_pCustomSelectDlg) {
    if (m_pCustomSelectDlg->GetSafeHwnd()) m_pCustomSelectDlg->DestroyWindow();
    delete m_pCustomSelectDlg;
    m_pCustomSelectDlg = nullptr;
  }
  if (m_pPluginSelectDlg) {
    if (m_pPluginSelectDlg->GetSafeHwnd()) m_pPluginSelectDlg->DestroyWindow();
    delete m_pPluginSelectDlg;
    m_pPluginSelectDlg = nullptr;
  }
  if (m_pCondSelectDlg) {
    if (m_pCondSelectDlg->GetSafeHwnd()) m_pCondSelectDlg->DestroyWindow();
    delete m_pCondSelectDlg;
    m_pCondSelectDlg = nullptr;
  }
  // A screening still running stops and deletes its dialog once its run has returned.
  if (m_pQQClFilterDlg && m_pQQClFilterDlg->ReleaseWhenIdle()) {
    if (m_pQQClFilterDlg->GetSafeHwnd()) m_pQQClFilterDlg->DestroyWindow();
    delete m_pQQClFilterDlg;
  }
  m_pQQClFilterDlg = nullptr;
  if (m_pGbbqDlg) {
    if (m_pGbbqDlg->GetSafeHwnd()) m_pGbbqDlg->DestroyWindow();
    delete m_pGbbqDlg;
    m_pGbbqDlg = nullptr;
  }
  DeleteOptionDialogs();
  if (m_pRecentGpDlg) {
    if (m_pRecentGpDlg->GetSafeHwnd()) m_pRecentGpDlg->DestroyWindow();
    delete m_pRecentGpDlg;
    m_pRecentGpDlg = nullptr;
  }
  if (m_pIndexContribDlg) ReleaseModelessDialog(reinterpret_cast<WPARAM>(m_pIndexContribDlg));
  if (m_pOnlinePopDlg) ReleaseModelessDialog(reinterpret_cast<WPARAM>(m_pOnlinePopDlg));
  if (m_pSeatTrack) {
    if (m_pSeatTrack->GetSafeHwnd()) m_pSeatTrack->DestroyWindow();
    delete m_pSeatTrack;
    m_pSeatTrack = nullptr;
  }
  FrameViewSwitcher().Cancel();
  if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~FWS_ADDTOTITLE;
  cs.cx = g_bWideFrame ? 1024 : 795;
  cs.cy = !g_bWideFrame ? 526 : g_nLoginMode == 2 ? 365 : 630;
  if (!CMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
  static const char kClass[] = "QelW_MainFrame_Class";
  WNDCLASS wc{};
  if (!GetClassInfo(AfxGetInstanceHandle(), kClass, &wc)) {
    GetClassInfo(AfxGetInstanceHandle(), cs.lpszClass, &wc);
    wc.lpszClassName = kClass;
    wc.hIcon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(128));
    if (!AfxRegisterClass(&wc)) return FALSE;
  }
  cs.lpszClass = kClass;
  return TRUE;
}

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  if (!CMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
  if (m_pCaptionBar) ::SetMenu(m_hWnd, nullptr);
  return TRUE;
}

void CMainFrame::OnUpdateFrameMenu(HMENU hMenuAlt) {
  CMDIFrameWnd::OnUpdateFrameMenu(hMenuAlt);
  if (m_pCaptionBar) ::SetMenu(m_hWnd, nullptr);
}

void CMainFrame::DecideDsConnect() {
  // The account's advanced-quote right forces the extended host on, as the editions do.
  const bool advanced = g_UserRight.bL2RightA || g_UserRight.bL2RightB;
  if (advanced || g_HKVersion || g_QHVersion || g_DZVersion || g_HasCL) g_HasDS = 1;
  // A futures account logged in at the futures plug-in wants the extended host too.
  const LoginConfig& l = g_LoginCfg;
  const bool marketUse = l.bMarketUse[0] == 1 || l.bMarketUse[1] == 1 || l.bMarketUse[2] == 1;
  m_bWantDsHost = g_HasDS || l.bUseDs || marketUse || (g_CTPWTVersion && IsCtpJyLogin()) ? TRUE : FALSE;
}

void CMainFrame::RaiseFixedWidth() { ApplyFixedWidthMinimums(); }

void CMainFrame::NotifyTradeHostFrame() {
  if (!g_ModuleEntry.pJelk_DoBrannokGN) return;
  int outLen = 0;
  g_ModuleEntry.pJelk_DoBrannokGN(37, nullptr, 0, nullptr, &outLen, 0);
  // The host's notices (6752) come to the frame, which relays them to the views.
  if (g_ModuleEntry.pJelk_SetFeedBackMsg) g_ModuleEntry.pJelk_SetFeedBackMsg(m_hWnd, 6752);
}

BOOL CMainFrame::StartHeartbeatThread() { return ::StartHeartbeatThread(this); }

void CMainFrame::SetShowHomePage(int n) {
  if (!g_HasHomePage) return;
  UserSettings.ShowHomePage = n;
  char ini[MAX_PATH * 2];
  std::snprintf(ini, sizeof ini, "%suser.ini", g_UserDir);
  char value[16];
  std::snprintf(value, sizeof value, "%d", n);
  WritePrivateProfileString("Other", "ShowHomePage", value, ini);
  if (n == 0) PostMessage(WM_COMMAND, 33039, 0);
  if (m_pCaptionBar) m_pCaptionBar->CloseTopPage();
}

int CMainFrame::ShowBigDataPanel(BOOL bShow) {
  g_bFuncBarExpanded = bShow ? 1 : 0;
  if (!m_pBigDataPanel || !m_pBigDataPanel->GetSafeHwnd()) return 0;
  if (bShow && g_bMainFrameCreated && m_wndTreeBar.GetSafeHwnd() && m_wndTreeBar.IsWindowVisible())
    ShowControlBar(&m_wndTreeBar, FALSE, FALSE);
  SetRedraw(FALSE);
  m_pBigDataPanel->SetExpanded(bShow);
  KeepBigDataPanelInside();
  RecalcLayout();
  SetRedraw(TRUE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  m_pBigDataPanel->PlaceButton();
  return 1;
}

void CMainFrame::KeepBigDataPanelInside() {
  // Bars made earlier lie further out; the dock bars come after the panel, so the panel goes
  // last again: inside the tool bars beside the views, its edge and its button within the window.
  if (m_pBigDataPanel && m_pBigDataPanel->GetSafeHwnd())
    ::SetWindowPos(m_pBigDataPanel->GetSafeHwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

BOOL CMainFrame::CreateBigDataPanel() {
  if (m_pBigDataPanel || !WantsBigDataPanel(g_BigData, g_bBigData != 0, GetQsEditionNumber())) return FALSE;
  auto* panel = new CBigDataPanel;
  if (!panel->CreatePanel(this, g_BigData)) {
    delete panel;
    return FALSE;
  }
  panel->m_bAutoDelete = TRUE;
  m_pBigDataPanel = panel;
  ShowBigDataPanel(g_bFuncBarExpanded);
  return TRUE;
}

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
  CMDIFrameWnd::OnSize(nType, cx, cy);
  if (m_pBigDataPanel && m_pBigDataPanel->GetSafeHwnd()) m_pBigDataPanel->PlaceButton();
}

void CMainFrame::OnMove(int x, int y) {
  CMDIFrameWnd::OnMove(x, y);
  if (m_pBigDataPanel && m_pBigDataPanel->GetSafeHwnd()) m_pBigDataPanel->PlaceButton();
}

int CMainFrame::RepaintStatusWindow() {
  if (!g_bMainFrameCreated) return 0;
  m_wndStatusBar.RefreshStatusWnd();
  return 1;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
  // 1-2.
  if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
  if (HMENU bar = ::GetMenu(m_hWnd)) {
    m_menuBar.AttachMenu(bar);
    m_menuBar.LoadToolBarIcons(128);   // the main tool bar's pictures beside its commands
  }
  if (HMENU sys = ::GetSystemMenu(m_hWnd, FALSE)) m_systemMenu.AttachMenu(sys);
  g_pMainFrame = this;
  g_HostWndSink.SetMainWnd(m_hWnd);
  // 3. Waits for the trading-platform engine: its check of platform accounts (CheckTPLogin of Wunsa
  // checks only the outside-account sign-in) and the account texts it takes: the anonymous
  // platform id and the edition's fixed credential.
  // 4. The application icon, and the notification icon with Min2Tray 2.
  m_hAppIcon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(128));
  if (m_hAppIcon) {
    SetIcon(m_hAppIcon, TRUE);
    SetIcon(m_hAppIcon, FALSE);
  }
  if (UserSettings.Min2Tray == 2) SetTrayIcon(true);
  // 5.
  InitDefIndexList();
  DecideDsConnect();
  RaiseFixedWidth();
  // 6.
  char title[300];
  std::snprintf(title, sizeof title, "%sV%s", g_PreName, g_MAINVERSION);
  SetWindowText(ToTradStr(title));
  LoadVitalBtns(g_ConnectCfg);
  // 7. The cloud-data list and the ribbon's tab groups.
  if (g_bBigData) LoadBigDataCfg();
  LoadTabBarCfg();
  // 8. The caption bar, in the edition that draws its own caption (CustomJCB; CustomMenu, forced
  // on at start-up, keeps the frame's menu bar here): it holds the menu, the frame's goes.
  if (g_CustomJCB) {
    m_pCaptionBar = new CMyCaptionBar;
    if (!m_pCaptionBar->CreateBar(this)) return -1;
    m_pCaptionBar->SetMenu(128);
    m_pCaptionBar->SetTitleText(ToTradStr(title));
  }
  // The ribbon tab bar under the caption bar, when the tab groups hold a tab to show.
  CreateRibbonTabBar(this);
  // 9-10.
  if (!CreateMainToolBar() || !CreateStatusBar()) return -1;
  // 11.
  CreateBigDataPanel();
  // 12 is part of CreateStatusBar. 13. The main timers.
  m_timersSet = GetMainFrameTimers(CurrentFrameTimerInputs());
  for (const FrameTimerDef& t : m_timersSet)
    if (t.id != kTimerStrategies) SetTimer(t.id, t.period);
  // 14.
  DockMainToolBar();
  // 15.
  if (!CreateDrawToolBar()) return -1;
  // 16. The big tool bar is laid out as its resource gives it; the normal one gets context set 13.
  m_bBigToolBar = UserSettings.AutoHideToolBar == 2 || UserSettings.AutoHideToolBar == 3 ? TRUE : FALSE;
  if (m_bBigToolBar)
    LayoutBigToolBar();
  else
    SendMessage(kMsgScreenKind, 13, 1);
  // 17. The bar images of the two side bars.
  m_barImages.Create(MAKEINTRESOURCE(240), 13, 1, RGB(0, 255, 0));
  // 18-21. The function-tree and assistant bars.
  if (!CreateSideBars()) return -1;
  // 22.
  NotifyTradeHostFrame();
  // 23.
  SetTimer(kTimerStrategies, 8000);
  // 24.
  if (g_CTPWTVersion) CtpSetFeedBackMsg(m_hWnd, 6745);
  // 25. Waits for the embedded broker terminal module: its page 4 (QSWTVersion, broker "Vorb").
  // 26. The worker threads run while the frame does.
  g_bMainFrameCreated = 1;
  g_bWorkerStop = false;
  g_pDlgOwnerFrame = this;
  // 27-28. Waits for the instant-messaging module and the login (Personal 13, HasRuvek).
  // 29.
  PostMessage(kMsgPostCreate, 0, 0);
  // Other programs of the user reach the frame's registered messages and data-copy blocks over
  // the local link in place of window messages between processes.
  std::string linkWhy;
  if (!m_outsideLink.Start(m_hWnd, OutsideLinkFolder(), &linkWhy))
    g_DebugLog.WriteLog("外部程序连接未打开:%s", linkWhy.c_str());
  // 30-31.
  delete g_pRefreshQueue;
  g_pRefreshQueue = new CRefreshQueue(m_hWnd);
  delete g_pHoverTip;
  g_pHoverTip = new CHoverTip(this);
  if (!g_pHoverTip->Start()) {
    delete g_pHoverTip;
    g_pHoverTip = nullptr;
  }
  CHoverTip::SetSecurityTextSource(&GpMarkHoverText);   // a text mark's region shows its note
  // 32.
  SetBlockCountHook(&OnBlockCountChanged);
  SetGridSectorShower(&ShowSectorInGrid);
  SetZxgReloadHook(&ReloadAfterZxgDownload);
  SetLocalCalcGate(&CheckBeforeLocalCalc);
  SetLocalCalcProgress(&g_LocalCalcProgressWnd);
  TakeWarnLists(g_Warn, g_AlertLists);
  m_dispatch.m_pWarn = &m_warn;
  m_warn.StartWarnThread(m_hWnd, g_pCalcInterface);
  SetRadarUnitMaker(&MakeRadarUnit);
  RADAR_UNIT::s_kindName = [this](int kind) { return m_warn.KindName(kind); };
  // 33.
  SendMessage(kMsgTickerQuotes, 0, 0);
  SendMessage(kMsgTickerQuotes, 1, 0);
  // 34.
  if (InfoAutoConnectWanted()) PostMessage(WM_COMMAND, kCmdConnectInfo, 0);
  // 35.
  if (g_HasDS && m_bWantDsHost && HostOnline(kQuoteHost)) PostMessage(kMsgDsConnectAtStart, 0, 0);
  if (g_bMorningRefresh && UserSettings.HQShowZJLX) PostMessage(kMsgMorningRefresh, 0, 0);
  // 36.
  ApplyBossKey();
  // 37-39. The information library's start: the host services, the frame and its folders, the
  // login name.
  INFO_AllRegisterCallBack(&CalcDataCallBack, &CalcCmdCallBack, &CalcInfoCallBack);
  INFO_InitAll(m_hWnd, GetTodayDate(), g_ProgramDir, g_UserDir, g_ConnectCfg, "embui.dai", 6419,
               IsTradeBuiltIn() ? 1 : 0, 0, 0);
  PassLoginNameToInfo();
  // 40. The scheme records; the option-analysis and information libraries wait.
  UnitColorRecord colors;
  UnitFontRecord fonts;
  UnitOptionRecord options;
  FillUnitScheme(&colors, &fonts, &options);
  // 41. Without the XML grid module its switch goes off; loading it runs its start entries.
  if (g_HasXMLFunc && !LoadXmlGridModule()) g_HasXMLFunc = 0;
  // 42. With the stock-pool right the stock-pool module starts. Waits for the stock-pool module:
  // its pool status (the entry count and the new-signals flag, RefreshPoolStatus).
  if (g_UserRight.bStockPoolRight) StartOptModule(kOptStockPool, 0);
  // 43.
  PostMessage(kMsgStartPages, 0, 0);
  // 44.
  if (g_bL2LoginMode) StartHeartbeatThread();
  // 45.
  char along[MAX_PATH] = {};
  GetPrivateProfileString("EXTERN", "AlongPathFile", "", along, sizeof along, g_ConnectCfg);
  if (along[0]) PostMessage(WM_COMMAND, kCmdAlongProgram, 0);
  if (g_LoginCfg.bAlongOpenHXInfo) PostMessage(WM_COMMAND, kCmdInfoCentre, 0);
  // 46. Waits for the instant-messaging module: its program of trading mode 13.
  // 47.
  if (UserSettings.TopMost) ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (m_pBigDataPanel) {
    KeepBigDataPanelInside();
    RecalcLayout();
  }
  return 0;
}

void CMainFrame::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
  CMDIFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
  if (!sysMenu) FillDynamicMenu(popup);
  NewMenuInitPopup(this, popup, index, sysMenu);
}

void CMainFrame::OnMeasureItem(int id, MEASUREITEMSTRUCT* mis) {
  if (!MeasureMenuItem(this, mis)) CMDIFrameWnd::OnMeasureItem(id, mis);
}

LRESULT CMainFrame::OnMenuChar(UINT ch, UINT flags, CMenu* menu) {
  if (LRESULT r = CNewMenu::FindMenuChar(ch, flags, menu)) return r;
  return CMDIFrameWnd::OnMenuChar(ch, flags, menu);
}

BOOL CMainFrame::ConfirmExit() {
  if (!UserSettings.HasPopTip) return TRUE;
  // A security key of the trade login still plugged in (the trading host's function 15 answers
  // with text): the reminder alone, OK goes on.
  if (g_ModuleEntry.pJelk_DoBrannokGN) {
    std::vector<char> answer(2560, 0);
    int outLen = 0;
    g_ModuleEntry.pJelk_DoBrannokGN(15, nullptr, 0, answer.data(), &outLen, 0);
    if (answer[0])
      return AppMessageBox(m_hWnd, GetRightsDenyText(1030), MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
  }
  CChoice3Dlg dlg(this);
  dlg.m_strTitle = "退出确认";
  dlg.m_strMessage = "您确定退出本系统吗?请您选择:";
  dlg.m_strButton1 = "退出";
  dlg.m_strButton2 = "重新登录";
  const INT_PTR choice = dlg.DoModal();
  if (choice == 0) return FALSE;
  if (choice == 2) g_bReLogin = 1;
  return TRUE;
}

void CMainFrame::OnDestroy() {
  g_bMainFrameCreated = 0;
  StopBulletFetchThread();
  SetTrayIcon(false);   // the notification icon goes with the window (none: nothing)
  g_HostWndSink.SetMainWnd(nullptr);
  for (const FrameTimerDef& t : m_timersSet) KillTimer(t.id);
  ReleaseWebPopups();
  if (g_pMainToolBar == &m_wndToolBar) g_pMainToolBar = nullptr;
  m_outsideLink.Stop();
  LeaveClipboardChain();
  m_pBigDataPanel = nullptr;   // deleted with its window
  CMDIFrameWnd::OnDestroy();
  g_ViewManager.Clear();
  if (g_pDlgOwnerFrame == this) g_pDlgOwnerFrame = nullptr;
}

// ---- The start-up posts -----------------------------------------------------------------------

LRESULT CMainFrame::OnBaseInfoReloaded(WPARAM, LPARAM) {
  // The reload thread's records become the store's; the securities tree follows them.
  if (g_pHqDataMgr) g_pHqDataMgr->PublishBaseInfo();
  RefillTreePages();
  ShowStoreNotices();
  return 0;
}

LRESULT CMainFrame::OnResumeStrategies(WPARAM, LPARAM) {
  if (!g_HasCL) return 0;
  QelPumpMessages();
  g_StrategyStore.EnsureFolder();
  char names[1024];
  BOOL drop = TRUE;
  if (g_StrategyStore.GetRunningNames(names, sizeof names) > 0) {
    char text[1200];
    std::snprintf(text, sizeof text, "上次退出时有交易策略[%s]正在运行,\r\n\r\n是否继续运行策略?",
                  names);
    drop = AppMessageBox(m_hWnd, text, MB_YESNO | MB_ICONQUESTION) == IDYES ? FALSE : TRUE;
  }
  g_StrategyStore.ResumeRunning(drop);
  return 0;
}

LRESULT CMainFrame::OnToolBarSet(WPARAM wParam, LPARAM lParam) {
  const int set = static_cast<int>(wParam);
  if (set == -1 || set == m_nToolBarSet) return m_nToolBarSet;
  if (set < 0 || set >= kToolBarSetCount) return m_nToolBarSet;
  m_nToolBarSet = set;
  if (set < 1 || set > 4) PostMessage(kMsgFitWorkArea, 3, 0);
  if (!m_wndToolBar.GetSafeHwnd()) return m_nToolBarSet;
  // The base buttons, then the set's; base images in order, a set button's by the image list.
  const std::vector<UINT> extra = ToolBarSetButtons(set);
  std::vector<UINT> ids(kToolBarBaseButtons, kToolBarBaseButtons + kToolBarBaseCount);
  ids.insert(ids.end(), extra.begin(), extra.end());
  for (UINT& id : ids)
    if (id == 0) id = ID_SEPARATOR;
  if (!m_wndToolBar.SetButtons(ids.data(), static_cast<int>(ids.size()))) return 0;
  int image = 0;
  for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
    const UINT id = ids[static_cast<size_t>(i)];
    if (id == ID_SEPARATOR) continue;
    const UINT style = ToolBarSetHasArrow(id) ? TBSTYLE_DROPDOWN : TBBS_BUTTON;
    const int picture = i < kToolBarBaseCount ? image++ : ToolBarSetImage(id);
    m_wndToolBar.SetButtonInfo(i, id, style, picture);
  }
  RecalcLayout();
  // The arrows are drawn again.
  if (lParam != 1) m_wndToolBar.Invalidate();
  return m_nToolBarSet;
}

LRESULT CMainFrame::OnViewHistory(WPARAM wParam, LPARAM) {
  if (wParam == 1) return g_ViewManager.GoBack();
  if (wParam == 2) return g_ViewManager.GoForward();
  PostMessage(WM_COMMAND, 33045, 0);   // the home page
  return 0;
}

void CMainFrame::OnViewBack() { g_ViewManager.GoBack(); }

void CMainFrame::OnRefreshQuotes() { RunRefreshDataDlg(this, kRefreshQuotes); }

LRESULT CMainFrame::OnRefreshStat(WPARAM wParam, LPARAM) {
  if (wParam < 3 || wParam > 5) return 0;
  return RunRefreshDataDlg(this, static_cast<int>(wParam));
}

LRESULT CMainFrame::OnRefreshPage(WPARAM, LPARAM lParam) {
  auto* page = reinterpret_cast<RefreshPageRec*>(lParam);
  return page ? RunRefreshDataDlg(this, kRefreshPage, page) : 0;
}

// ---- Answers and the reconnection road -----------------------------------------------------------

LRESULT CMainFrame::OnAnswerArrived(WPARAM wParam, LPARAM) {
  const int c = static_cast<int>(wParam);
  if (CHostConnect* h = GetHostConnect(c)) h->ResetIdle();
  m_dispatch.OnAnswerArrived(c);
  return 0;
}

LRESULT CMainFrame::OnConnectResult(WPARAM wParam, LPARAM lParam) {
  if (!OnReconnectResult(static_cast<int>(lParam), static_cast<int>(wParam)) && TakeReconnectBurst())
    OnReconnectBurst();
  return 0;
}

LRESULT CMainFrame::OnQuoteConnLost(WPARAM, LPARAM) {
  ::OnQuoteConnLost();
  // A download on its way fails (unless today's bars are being converted from the snapshots).
  if (CWnd* download = g_pAnswerSlot[CDownloadDataDlg::kViewKind])
    ConnectionLoss(download->GetSafeHwnd(), &g_bDownloadRunning, g_bDownConverting);
  RepaintStatusWindow();
  return 0;
}

LRESULT CMainFrame::OnReconnectStep(WPARAM, LPARAM lParam) {
  ReconnectGates gates;
  gates.bExtEnabled = g_HasDS;
  CWnd* popup = GetLastActivePopup();
  gates.bModalOpen = popup && popup != this;
  gates.bHidden = m_bBossHidden;
  gates.logOutUserComm = [] {
    if (g_pUserComm) g_pUserComm->Close();
  };
  ::OnReconnectStep(static_cast<int>(lParam), gates, m_hWnd);
  return 0;
}

LRESULT CMainFrame::OnHostInitialising(WPARAM, LPARAM) {
  StartInitReconnectTimer(m_hWnd);
  return 0;
}

void CloseModalPopups() {
  CWnd* frame = g_pMainFrame ? static_cast<CWnd*>(g_pMainFrame) : g_pDlgOwnerFrame;
  if (!frame || !frame->GetSafeHwnd()) return;
  CWnd* popup = frame->GetLastActivePopup();
  if (!popup || popup == frame) popup = g_pDlgOwnerFrame;
  g_bDownloadBusy = 0;
  if (popup && popup != frame && popup->GetSafeHwnd()) popup->SendMessage(WM_COMMAND, IDCANCEL, 0);
  if (g_pHisDlg && g_pHisDlg != popup && g_pHisDlg->GetSafeHwnd()) g_pHisDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

void CMainFrame::AutoReconnect() {
  if (g_pCurLoginWnd || FormulaToolBusy() || HostOnline(kQuoteHost) || !g_bMainFrameCreated) return;
  CloseModalPopups();
  AutoReconnectQuoteHost(m_hWnd);
}

void CMainFrame::OnReconnectBurst() {
  if (m_bBossHidden || g_ViewManager.m_bClosing) {
    PostMessage(WM_COMMAND, kCmdDropQuote, 0);
    return;
  }
  AppMessageBox(m_hWnd, "检测到网络连接不稳定,系统环境可能发生了变化.\r\n\r\n点确定按钮后系统将会退出并重新进入!",
                MB_ICONWARNING);
  g_bReLogin = 1;
  g_bForceClose = 1;
  CloseModalPopups();
  PostMessage(WM_CLOSE, 0, 0);
}

void CMainFrame::PromptClientReset() {
  g_bReLogin = 1;
  g_bForceClose = 1;
  CAutoCloseMsgDlg dlg(this);
  dlg.m_strMessage = ToTradStr(
      "客户端状态需要重置.\r\n\r\n(注:如果此提示发生在凌晨,属于保证系统运行的正常现象)."
      "\r\n\r\n点确定按钮后系统将会退出并重新进入!");
  dlg.m_nSeconds = 30;
  dlg.DoModal();
  CloseModalPopups();
  PostMessage(WM_CLOSE, 0, 0);
}

int CMainFrame::CollectMineScan(BYTE* out, int max) {
  if (!out || !g_pHqDataMgr) return 0;
  const int range = std::min(g_pHqDataMgr->GetStockCount(10), kInfoMarkSecurities);
  int n = 0, i = m_nMineCursor;
  for (; i < range && n < m_nMineWindow && n < max; ++i) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(i);
    if (!s || InfoMarkOf(i) != 0) continue;
    const short c = GetStockClass(s);
    if (!(c == 0 || c == 7 || c == 8 || c == 9 || c == 11 || c == 18) && !IsMainIndex(s)) continue;
    BYTE* e = out + static_cast<size_t>(n++) * 7;
    e[0] = static_cast<BYTE>(s->nMarket);
    std::memcpy(e + 1, s->Code, 6);
  }
  if (i < range) {
    m_nMineCursor = i;
  } else {
    m_nMineCursor = 0;
    m_nMineWindow = 30;
    if (GetSafeHwnd()) RearmTimer(kTimerMineCount, 30000);
  }
  return n;
}

void CMainFrame::ResetMineScan(BOOL bRestartTimer) {
  ClearInfoMarks();
  m_nMineCursor = 0;
  m_nMineWindow = 120;
  if (bRestartTimer && GetSafeHwnd()) RearmTimer(kTimerMineCount, 5000);
}

BOOL CMainFrame::CreateMainToolBar() {
  const UserSettingsRec& u = UserSettings;
  // The big tool bar (AutoHideToolBar 2 or 3): resource 980 with its 32-pixel pictures.
  const bool big = u.AutoHideToolBar == 2 || u.AutoHideToolBar == 3;
  const UINT resource = big ? 980 : 128;
  DWORD side = CBRS_ALIGN_LEFT;
  m_nToolBarDockBar = AFX_IDW_DOCKBAR_LEFT;
  if (u.AutoHideToolBar > 0 || u.ToolBarPos == 2) {
    side = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
    m_nToolBarDockBar = AFX_IDW_DOCKBAR_TOP;
  } else if (u.ToolBarPos == 1) {
    side = CBRS_ALIGN_RIGHT;
    m_nToolBarDockBar = AFX_IDW_DOCKBAR_RIGHT;
  } else if (u.ToolBarPos == 3) {
    side = CBRS_ALIGN_BOTTOM;
    m_nToolBarDockBar = AFX_IDW_DOCKBAR_BOTTOM;
  }
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                             WS_CHILD | WS_VISIBLE | side | CBRS_TOOLTIPS | CBRS_BORDER_3D,
                             CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
      !m_wndToolBar.LoadToolBar(resource) ||
      !(big ? m_wndToolBar.LoadTrueColorToolBar(32, 980, 981, 982) : m_wndToolBar.LoadTrueColorToolBar(16, 128, 128, 128)))
    return FALSE;
  g_pMainToolBar = &m_wndToolBar;
  // 33188 carries a drop-down arrow.
  m_wndToolBar.GetToolBarCtrl().SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  const int drop = m_wndToolBar.CommandToIndex(33188);
  if (drop >= 0) m_wndToolBar.SetButtonStyle(drop, m_wndToolBar.GetButtonStyle(drop) | TBSTYLE_DROPDOWN);
  return TRUE;
}

BOOL CMainFrame::CreateStatusBar() {
  static const UINT kIndicators[] = {91};
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(kIndicators, 1))
    return FALSE;
  // 12. Its height: the base height, the rolling rows and the broker function bar.
  m_wndStatusBar.GetStatusBarCtrl().SendMessage(SB_SETMINHEIGHT, static_cast<WPARAM>(GetMainStatusBarHeight()), 0);
  m_wndStatusBar.m_cxLeftBorder = m_wndStatusBar.m_cxRightBorder = 0;
  m_wndStatusBar.m_cyTopBorder = m_wndStatusBar.m_cyBottomBorder = 0;
  if (!UserSettings.bStatusBarShow) m_wndStatusBar.ShowWindow(SW_HIDE);
  m_wndStatusBar.SetPaneStyle(0, m_wndStatusBar.GetPaneStyle(0) | SBPS_STRETCH);
  return TRUE;
}

// The big tool bar's buttons of resource 980 in one row: their pictures in order, the drop-down
// arrows where the context sets draw them.
void CMainFrame::LayoutBigToolBar() {
  int image = 0;
  const int count = m_wndToolBar.GetCount();
  for (int i = 0; i < count; ++i) {
    UINT id = 0, style = 0;
    int picture = 0;
    m_wndToolBar.GetButtonInfo(i, id, style, picture);
    if (style & TBBS_SEPARATOR) continue;
    m_wndToolBar.SetButtonInfo(i, id, ToolBarSetHasArrow(id) ? TBSTYLE_DROPDOWN : TBBS_BUTTON, image++);
  }
  if (count > 0) m_wndToolBar.SetColumns(count);
  RecalcLayout();
}

void CMainFrame::DockMainToolBar() {
  const int autoHide = UserSettings.AutoHideToolBar;
  m_wndToolBar.EnableDocking(autoHide >= 1 ? CBRS_ALIGN_TOP : CBRS_ALIGN_ANY);
  // AutoHideToolBar 1 and 2 dock in the program's own dock bars.
  EnableFrameDocking(CBRS_ALIGN_ANY, autoHide == 1 || autoHide == 2);
  DockControlBar(&m_wndToolBar, m_nToolBarDockBar);
  if (autoHide == 1 || autoHide == 2 || !UserSettings.bToolBarShow)
    ShowControlBar(&m_wndToolBar, FALSE, FALSE);
  EnableDocking(CBRS_ALIGN_ANY);
}

BOOL CMainFrame::CreateDrawToolBar() {
  static const UINT kButtons[] = {
      4105, 4106, 4107, 4129, 4130, 4134, 4141, 4142, 4135, 4138, 4124, 4125, 4136, 4120, 4131,
      4132, 4146, 4147, 4148, 4149, 4150, 4127, 4128, 4108, 4109, 4110, 4111, 4112, 4113, 4114,
      4145, 4143, 4115, 4144, 4121, 4116, 4117, 4126, 4140, 4119, 4122, 4123, 4139, 4118, 4133,
      33665, 4195, 4196, 33668, 4137, 33666, 4101, 33695, 33696, 5350, 4101, 33697, 33698, 33699};
  if (!m_wndDrawToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                                 WS_CHILD | CBRS_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_SIZE_FIXED,
                                 CRect(0, 0, 0, 0), 4104) ||
      !m_wndDrawToolBar.LoadBitmap(804) || !m_wndDrawToolBar.SetButtons(kButtons, static_cast<int>(std::size(kButtons))))
    return FALSE;
  m_wndDrawToolBar.ShowWindow(SW_HIDE);
  m_wndDrawToolBar.SetWindowText(ToTradStr("画线工具"));
  m_wndDrawToolBar.EnableDocking(0);
  m_wndDrawToolBar.SetColumns(4);
  return TRUE;
}

// Timer 27: the auto-hide tool bar follows the cursor near its edge.
void CMainFrame::OnAutoHideTick() {
  const int autoHide = UserSettings.AutoHideToolBar;
  if ((autoHide != 1 && autoHide != 2) || !m_wndToolBar.GetSafeHwnd()) return;
  const BOOL visible = m_wndToolBar.IsWindowVisible();
  const int floating = m_wndToolBar.IsFloating() ? 1 : 0;
  if (m_nToolBarFloating < 0) m_nToolBarFloating = floating;
  if (floating && !m_nToolBarFloating) ShowControlBar(&m_wndToolBar, TRUE, FALSE);
  m_nToolBarFloating = floating;
  if (floating) return;
  CPoint cursor;
  GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  CRect client, bar;
  GetClientRect(&client);
  if (!client.PtInRect(cursor)) return;
  m_wndToolBar.GetWindowRect(&bar);
  ScreenToClient(&bar);
  // The caption bar's frame reaches 34 pixels down; the menu bar's 10.
  const int topLimit = m_pCaptionBar ? 34 : 10;
  const bool horizontal = bar.Width() >= bar.Height();
  const bool top = horizontal && bar.top < topLimit;
  const bool left = !horizontal && bar.left < 10;
  const bool right = !horizontal && bar.right >= client.right - 10;
  bool show = visible != FALSE;
  if (visible) {
    if ((top && cursor.y > bar.bottom) || (left && cursor.x > bar.right + 4) ||
        (right && cursor.x < bar.left - 4))
      show = false;
  } else if ((top && cursor.y <= bar.bottom - 16) || (left && cursor.x <= bar.right + 6) ||
             (right && cursor.x >= bar.left - 6)) {
    show = true;
  }
  if (show != (visible != FALSE)) ShowControlBar(&m_wndToolBar, show ? TRUE : FALSE, FALSE);
}

void CMainFrame::RearmTimer(UINT_PTR id, UINT period) {
  KillTimer(id);
  SetTimer(id, period);
}

int CMainFrame::GetRequestsSent(WORD kind) const { return kind < 256 ? m_nSent[kind] : 0; }

template <typename Send>
BOOL CMainFrame::FrameRequest(WORD answerKind, BOOL queued, Send send) {
  NextRequesterId(&m_dispatch.m_wFrameRequester, 0);
  g_CurRequest.answerKind = answerKind;
  if (queued) SendMode = 2;
  const BOOL ok = send(g_pHqProtocol);
  if (queued) SendMode = 1;
  if (ok && answerKind < 256) ++m_nSent[answerKind];
  return ok;
}

// ---- Timers -------------------------------------------------------------------------------------

void CMainFrame::OnQuoteCycleTick(BOOL tradingTime) {
  if (!HostOnline(kQuoteHost) || !g_pHqProtocol) return;
  // Waits for the decision engine: right 107 with the quote grid's decision data.
  switch (DecideQuoteCycle(NextTick(&m_c1), tradingTime, FALSE, FALSE)) {
    case kCycleTickers: SendMessage(kMsgTickerQuotes, 0, 0); break;
    case kCycleDefaultIndices: SendMessage(kMsgTickerQuotes, 1, 0); break;
    case kCycleServerDate:
      FrameRequest(kKindServerDate, TRUE, [](CHqProtocol* p) { return p->ReqServerDate(); });
      break;
    default: break;
  }
}

void CMainFrame::OnPushPollTick() {
  {
    CView* view = g_ViewManager.m_pActiveView;
    PublishBulletState(GetComViewCurGp(), HostOnline(kQuoteHost), view ? view->GetSafeHwnd() : nullptr);
  }
  if (g_bDownloadBusy || !HasCurrentView()) return;
  if (!g_pMainForceWizard && g_nBigVolUnits <= 0) return;
  if (!g_pHqProtocol) return;
  const int c2 = NextTick(&m_c2);
  if (HostOnline(kQuoteHost)) {
    // The protocol keeps the lists' serials (the last answers'); the request passes them on.
    const int list = c2 % 2;
    const LONG next = g_pHqProtocol->NextPushSerial(list);
    FrameRequest(list == 0 ? kKindPushA : kKindPushB, FALSE,
                 [&](CHqProtocol* p) { return p->ReqPush(list, next, 100); });
  }
  if (HostOnline(kExtHost) && g_bDsMainForce) {
    static const int kGroupOfTick[3] = {0, 2, 1};   // c2 mod 3 = 0: A, 2: B, 1: C
    const int group = kGroupOfTick[c2 % 3];
    const LONG last = g_pHqProtocol->DsPushSequenceNumbers[group];
    const LONG next = last < 0 ? 0 : last + 1;
    FrameRequest(static_cast<WORD>(kKindDsHeartA + group), FALSE,
                 [&](CHqProtocol* p) { return p->ReqDsHeartbeat(group + 1, next, 100); });
  }
}

void CMainFrame::OnClockWatchTick() {
  if (HostOnline(kQuoteHost) && !g_bDownloadBusy && HasCurrentView() && g_bMorningRefresh &&
      UserSettings.HQShowZJLX)
    PostMessage(kMsgMorningRefresh, 0, 0);
  SYSTEMTIME t{};
  GetLocalTime(&t);
  const int m = t.wHour * 60 + t.wMinute;
  const long d = t.wYear * 10000L + t.wMonth * 100L + t.wDay;
  // Waits for the information trees: the half-hourly 6419 to the broker information page.
  const int oldMinute = m_clock.lastMinute;
  const int oldFrameMinute = m_clock.frameLastMinute;
  const long oldFrameDate = m_clock.frameLastDate;
  // Without a current trade login, a running formula tool or the extended host's connection
  // keeps the program running.
  const BOOL keepRunning = !IsCurJyLogin() && (FormulaToolBusy() || HostOnline(kExtHost)) ? TRUE : FALSE;
  switch (ClockWatchStep(&m_clock, m, d, HostOnline(kQuoteHost), keepRunning)) {
    case kClockWentBack:
      g_DebugLog.WriteLog("系统时间:%02d:%02d->%02d:%02d", oldMinute / 60, oldMinute % 60, m / 60,
                          m % 60);
      KillTimer(kTimerClockWatch);
      PromptClientReset();
      return;
    case kClockBackNoted:
      g_DebugLog.WriteLog("系统时间:%02d:%02d->%02d:%02d", oldMinute / 60, oldMinute % 60, m / 60,
                          m % 60);
      return;
    case kClockSlept: {
      const long ld = oldFrameDate;
      g_DebugLog.WriteLog("恢复,上次休眠时间:%04ld-%02ld-%02ld,%02d:%02d", ld / 10000, ld / 100 % 100,
                          ld % 100, oldFrameMinute / 60, oldFrameMinute % 60);
      KillTimer(kTimerClockWatch);
      PromptClientReset();
      return;
    }
    default:
      return;
  }
}

void CMainFrame::OnRightsTick() {
  const int c5 = NextTick(&m_c5);
  // A feature in use that the rights letters do not grant (here or in the heartbeat's check)
  // ends the program at once.
  if (CheckUserRightLetters() || g_bRightsRefused.load()) ExitProcess(0);
  if (c5 % 6 == 0) {
    // The mark is taken every minute: with the built-in level-2 user an idle heartbeat drops the
    // quote connection so that it reconnects.
    const BOOL active = TakeHeartbeatActivity();
    if (!active && g_bL2LoginMode && g_bHostOnline[kQuoteHost]) SendMessage(WM_COMMAND, kCmdDropQuote, 0);
  }
  DsServerInfoTimer();
  if (OnReconnectStates(m_hWnd)) return;
  TryInfoConnect();
}

void CMainFrame::OnTimer(UINT_PTR id) {
  // A Ctrl release the switcher missed (another window had the keys) still ends it.
  EndSwitcherWithoutCtrl();
  const BOOL tradingTime = IsNoRefreshTime() ? FALSE : TRUE;
  switch (id) {
    case kTimerQuoteCycle: OnQuoteCycleTick(tradingTime); break;
    case kTimerPushPoll: OnPushPollTick(); break;
    case kTimerClockWatch:
      OnClockWatchTick();
      RefreshCaptionStatus();
      break;
    case kTimerWakeRequests:
      for (int c = 0; c < kHostConnectNum; ++c)
        if (CHostConnect* h = GetHostConnect(c); h && h->IsConnected()) h->OnTimerWake();
      if (g_pRefreshQueue) g_pRefreshQueue->OnTimer();
      break;
    case kTimerRights: OnRightsTick(); break;
    case kTimerIdle: OnIdleTimer(g_bDownloadBusy); break;
    case kTimerMyStocks: {
      if (tradingTime && WantsMyStocksPaging()) PageMyStocksQuotes(TRUE);
      break;
    }
    case kTimerAlerts: OnAlertSetTick(tradingTime); break;
    case kTimerFundFlow:
    case kTimerLevel2:
      RequestStaleSupplements(id == kTimerLevel2 ? 1 : 0);
      break;
    case kTimerMineCount:
      if (INFO_IsConnect() && g_pHqDataMgr) {
        BYTE entries[120 * 7];
        const int n = CollectMineScan(entries, 120);
        if (n > 0) INFO_AskHqMineCount(entries, n);
      }
      break;
    case kTimerZxgInfo: {
      if (INFO_IsConnect()) INFO_AskZxgRealinfo();
      UINT secs = GetPrivateProfileInt("gn", "realinfo_askzxgtime", 600, g_ConnectCfg);
      RearmTimer(kTimerZxgInfo, (secs ? secs : 600) * 1000u);
      break;
    }
    case kTimerInfoPoll:
      if (INFO_IsConnect()) INFO_OnTimer(0);
      RearmTimer(kTimerInfoPoll, 30000);
      break;
    case kTimerAutoReconnect:
      KillTimer(kTimerAutoReconnect);
      AutoReconnect();
      break;
    case kTimerAutoHideBar:
      OnAutoHideTick();
      break;
    case kTimerUsage: {
      const int c28 = NextTick(&m_c28);
      // The usage statistics are saved one tick in six at random while a usage-record flag is
      // set, unless the broker file's PauseDeed is.
      if (!g_BrokerPages.PauseDeed && (g_UsageRecordFlags[0] || g_UsageRecordFlags[1]) && std::rand() % 6 == 1)
        g_UsageStat.Save();
      // Every sixth tick a changed my-stocks list is uploaded once.
      if (c28 % 6 == 5 && UserSettings.AutoCloud && g_bZxgChanged && SyncZxgCloud(this, kZxgUpload, 0, 0, 0))
        g_bZxgChanged = 0;
      break;
    }
    case kTimerUpdateCheck:
      if (AutoUpdateTickDue(std::rand())) SendMessage(WM_COMMAND, kCmdStartUpdater, 0);
      break;
    case kTimerStrategies:
      NextTick(&m_c30);
      // Waits for the order strategies: their check of the quote screen (buy/sell follow, stop-loss
      // and take-profit prompts) and the lightning-order mode's quote list.
      break;
    case kTimerLayoutPlay:
      if (!m_bPadPlaying) KillTimer(kTimerLayoutPlay);
      else if (!IsTradeCallBusy()) PlayLayoutStep();
      break;
    case kTimerKeyWizard:
      KillTimer(kTimerKeyWizard);
      OnKeyGuyTimer();
      break;
    case kTimerFastViews:
      if (tradingTime) SendMessage(kMsgViewQuotes, 0, 0);
      break;
    case kTimerSlowViews:
      if (tradingTime) SendMessage(kMsgViewQuotes, 1, 0);
      break;
    default:
      break;
  }
  CMDIFrameWnd::Default();
}

// ---- Requests of the timers -------------------------------------------------------------------------

LRESULT CMainFrame::RequestTickerQuotes(WPARAM wParam, LPARAM) {
  if (!g_pHqProtocol || !g_pHqDataMgr) return 0;
  const UserSettingsRec& u = UserSettings;
  using Slot = TickerSecurity;
  const Slot slots[6] = {{u.StatusGP1_SetCode, u.StatusGP1_Code},   {u.StatusGP2_SetCode, u.StatusGP2_Code},
                         {u.StatusGP3_SetCode, u.StatusGP3_Code},   {u.StatusGP1_2_SetCode, u.StatusGP1_2_Code},
                         {u.StatusGP2_2_SetCode, u.StatusGP2_2_Code}, {u.StatusGP3_2_SetCode, u.StatusGP3_2_Code}};
  BYTE home[16 * 7];
  BYTE ext[16 * 10];
  int nHome = 0, nExt = 0;
  if (wParam == 0) {
    // The security of an active F9 view goes with the slots.
    Slot f9{-1, ""};
    CView* active = HasCurrentView() ? g_ViewManager.m_pActiveView : nullptr;
    if (const CF9View* v = dynamic_cast<const CF9View*>(active)) f9 = Slot{v->GetMarket(), v->GetCode().c_str()};
    // The southbound index goes along while the extended host is up and its table ends with it.
    const bool southbound = HostOnline(kExtHost) && g_nHasMarket71 == 2;
    TickerEntries(slots, 6, f9, southbound, g_HKVersion != 0, home, &nHome, ext, &nExt);
    if (nExt > 0 && HostOnline(kExtHost))
      FrameRequest(kKindTickers, FALSE, [&](CHqProtocol* p) { return p->ReqDsQuotes(ext, nExt, 1); });
  } else if (wParam == 1) {
    static const Slot kDefaults[8] = {{0, "399001"}, {0, "399002"}, {0, "399003"},
                                      {0, "399005"}, {0, "399006"}, {1, "999999"},
                                      {1, "999998"}, {1, "999997"}};
    for (const Slot& d : kDefaults) {
      bool shown = false;
      for (const Slot& s : slots) shown = shown || (s.market == d.market && std::strcmp(s.code, d.code) == 0);
      if (!shown) PutQuoteEntry(home + 7 * nHome++, 7, d.market, d.code);
    }
  } else {
    return 0;
  }
  if (nHome > 0 && HostOnline(kQuoteHost))
    FrameRequest(kKindTickers, FALSE, [&](CHqProtocol* p) { return p->ReqQuoteList11(home, nHome); });
  return 0;
}

void CMainFrame::OnAlertSetTick(BOOL tradingTime) {
  // Waits for the stock-pool module: its forced refresh also keeps this poll running.
  if (!m_warn.RadarRunning() && !m_warn.CondRunning()) return;
  // No poll while a login window is open.
  if (!HostOnline(kQuoteHost) || g_bDownloadBusy || !tradingTime || g_pCurLoginWnd || !g_pHqDataMgr ||
      !g_pHqProtocol)
    return;
  if (m_nWarnPass < 1) {
    m_warn.BuildWarnGPList();
    m_nWarnPass = 1;
    m_nWarnCursor = 0;
  }
  const std::vector<int>& set = m_warn.GetMonitorSet().indices;
  if (set.empty()) return;
  // Condition alerts watch their securities the whole session, as the extended markets need.
  const bool continuous = m_warn.GetMonitorSet().hasExt || m_warn.CondRunning();
  if (!(IsNearSessionEdge(15) || continuous || m_nWarnPass < 2)) return;
  int home = 0, ext = 0;
  size_t i = static_cast<size_t>(m_nWarnCursor);
  for (; i < set.size() && home < 80 && ext < 80; ++i) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(set[i]);
    if (!s) continue;
    if (set[i] >= kExtIndexBase)
      PutQuoteEntry(m_warnExtBuf + 10 * ext++, 10, s->nMarket, s->Code);
    else
      PutQuoteEntry(m_warnHomeBuf + 7 * home++, 7, s->nMarket, s->Code);
  }
  if (home > 0)
    FrameRequest(kKindAlertSet, TRUE, [&](CHqProtocol* p) { return p->ReqQuotes(m_warnHomeBuf, home); });
  if (ext > 0 && HostOnline(kExtHost))
    FrameRequest(kKindAlertSet, TRUE,
                 [&](CHqProtocol* p) { return p->ReqDsQuotes(m_warnExtBuf, ext, 0); });
  if (i < set.size()) {
    m_nWarnCursor = static_cast<int>(i);
  } else {
    m_nWarnCursor = 0;
    ++m_nWarnPass;
  }
  m_warn.m_nPollPosition = m_nWarnCursor;
}

BOOL CMainFrame::WantsMyStocksPaging() {
  return RollShowsMyStocks() || IsWatchWizardShown() || m_bMyStocksWatch || m_bPluginWantsMyStocks ||
         g_WriteZXGHQ;
}

void CMainFrame::PageMyStocksQuotes(BOOL queued) {
  if (g_bDownloadBusy || !g_pHqDataMgr) return;
  std::vector<int> members(kMaxBlockGp);
  members.resize(static_cast<size_t>(std::max(0, GetCustomBlockGp(kZxgBlock, members.data(), kMaxBlockGp, FALSE))));
  if (members.empty()) return;
  if (g_WriteZXGHQ) WriteMyStocksQuoteFile(members);
  if (!g_pHqProtocol) return;
  const MyStocksPage page = NextMyStocksPage(members, &m_nZxgCursor);
  int home = 0, ext = 0;
  for (int index : page.home)
    if (const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index))
      PutQuoteEntry(m_zxgHomeBuf + 7 * home++, 7, s->nMarket, s->Code);
  for (int index : page.ext)
    if (const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index))
      PutQuoteEntry(m_zxgExtBuf + 10 * ext++, 10, s->nMarket, s->Code);
  if (home > 0 && HostOnline(kQuoteHost))
    FrameRequest(kKindPageData, queued, [&](CHqProtocol* p) { return p->ReqQuoteList11(m_zxgHomeBuf, home); });
  if (ext > 0 && HostOnline(kExtHost))
    FrameRequest(kKindPageData, queued, [&](CHqProtocol* p) { return p->ReqDsQuotes(m_zxgExtBuf, ext, 1); });
}

LRESULT CMainFrame::OnCondHit(WPARAM wParam, LPARAM lParam) {
  m_warn.OnCondHit(static_cast<int>(wParam), static_cast<int>(lParam));
  return 0;
}

void CMainFrame::OnRadarSwitch() {
  m_warn.SetRadarSwitch(UserSettings.WarnSwitch == 0);
  m_warn.UpdateListDlgs();
  RestartAlertPolling();
}

void CMainFrame::OnCondSwitch() {
  m_warn.SetCondSwitch(!m_warn.CondRunning());
  m_warn.CheckCondWarnReady();
  m_warn.UpdateListDlgs();
  RestartAlertPolling();
}

namespace {
AlertSheetRunner g_alertSheetRunner = nullptr;
}  // namespace

void SetAlertSheetRunner(AlertSheetRunner run) { g_alertSheetRunner = run; }

void CMainFrame::OnRadarSettings() {
  if (!g_alertSheetRunner) return;
  g_alertSheetRunner(this, 0, m_warn, HostOnline(kQuoteHost));
  RestartAlertPolling();
}

void CMainFrame::OnCondSettings() {
  if (!g_alertSheetRunner) return;
  g_alertSheetRunner(this, 1, m_warn, HostOnline(kQuoteHost));
  RestartAlertPolling();
  if (HasCurrentView() && g_ViewManager.m_pActiveView && g_ViewManager.m_pActiveView->GetSafeHwnd())
    g_ViewManager.m_pActiveView->SendMessage(2247, 0, 0);
}

void CMainFrame::OnConnectExtHost() {
  if (HostOnline(kQuoteHost)) ConnectDsHost(1, nullptr, 0);
}

// "连接扩展市场主站" (the status window's connection pane and the extended-host menu): the
// connection with the dialog's texts.
void CMainFrame::OnConnectExtMarkets() {
  int result = 0;
  ConnectDsHost(0, &result, 1);
}

void CMainFrame::OnUpdateConnectExtMarkets(CCmdUI* ui) { ui->Enable(g_HasDS && !HostOnline(kExtHost)); }

// "断开扩展市场主站".
void CMainFrame::OnDisconnectExtMarkets() {
  if (HostOnline(kExtHost)) CloseDsConnection();
}

void CMainFrame::OnUpdateDisconnectExtMarkets(CCmdUI* ui) { ui->Enable(HostOnline(kExtHost)); }

// Timers 9 and 10: the supplementary records (set 0 fund flow, set 1 level-2) of the active
// composite view's securities whose records are old, 80 at most, queued.
void CMainFrame::RequestStaleSupplements(int set) {
  if (!HostOnline(kQuoteHost) || !HasCurrentView() || !g_pHqProtocol) return;
  if (set == 0 ? !IsFundFlowOn() : !g_PredInputs.bHasL2Quote) return;
  CView* active = g_ViewManager.m_pActiveView;
  int list[80];
  int n = 0;
  if (active && active->IsKindOf(RUNTIME_CLASS(CComView)))
    n = static_cast<CComView*>(active)->CollectStaleSecurities(list, 80, set);
  else if (active && active->IsKindOf(RUNTIME_CLASS(CComView2)))
    n = static_cast<CComView2*>(active)->CollectStaleSecurities(list, 80, set);
  if (n < 1) return;
  FrameRequest(static_cast<WORD>(set == 0 ? kKindFundFlow : kKindLevel2), TRUE,
               [&](CHqProtocol* p) { return p->ReqSupplementData(list, n, set); });
}

LRESULT CMainFrame::RequestViewQuotes(WPARAM wParam, LPARAM lParam) {
  if (!HasCurrentView() || !g_pHqDataMgr || !g_pHqProtocol) return 0;
  UniqueList home, ext;
  std::vector<const StockInfo*> h, e;
  if (g_HasCL) {
    // The strategy run windows' securities.
    CollectRunWndSecurities(&h, &e);
    for (const StockInfo* s : h) home.Add(s);
    for (const StockInfo* s : e) ext.Add(s);
  }
  for (CView* v : g_ViewManager.m_views) {
    h.clear();
    e.clear();
    if (v->IsKindOf(RUNTIME_CLASS(CComView)))
      static_cast<CComView*>(v)->CollectQuoteSecurities(&h, &e, wParam == 1, lParam == 1);
    else if (v->IsKindOf(RUNTIME_CLASS(CComView2)))
      static_cast<CComView2*>(v)->CollectShownSecurities(&h, &e, wParam == 1, lParam == 1);
    else
      continue;
    for (const StockInfo* s : h) home.Add(s);
    for (const StockInfo* s : e) ext.Add(s);
  }
  if (home.items.empty() && ext.items.empty()) return 0;
  const BOOL queued = wParam == 0;
  BOOL ok = FALSE;
  int n = 0;
  for (const StockInfo* s : home.items) PutQuoteEntry(m_pViewQuoteBuf + 7 * n++, 7, s->nMarket, s->Code);
  if (n > 0 && HostOnline(kQuoteHost))
    ok = FrameRequest(kKindViewQuotes, queued,
                      [&](CHqProtocol* p) { return p->ReqQuoteList11(m_pViewQuoteBuf, n); });
  int m = 0;
  for (const StockInfo* s : ext.items) PutQuoteEntry(m_pViewDsBuf + 10 * m++, 10, s->nMarket, s->Code);
  if (m > 0 && HostOnline(kExtHost))
    ok = FrameRequest(kKindViewQuotes, queued,
                      [&](CHqProtocol* p) { return p->ReqDsQuotes(m_pViewDsBuf, m, 0); });
  return ok;
}

// ---- F5 and command 33299 "分時/分析圖切換": the fixed composite view between its intraday and
// analysis forms.

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
  if (RouteSwitcherKey(this, msg) || RoutePluginMessage(msg)) return TRUE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE &&
      GoBackByEscape(msg->hwnd == m_hWnd && LOWORD(msg->lParam) == 0))
    return TRUE;
  if (msg->message == WM_KEYDOWN && RouteFrameKey(static_cast<UINT>(msg->wParam))) return TRUE;
  // F10 alone (no Ctrl: Ctrl+F10 is the ex-rights query) is the company data; the key comes as a
  // system key where the platform keeps F10 for the menu bar.
  if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam == VK_F10 &&
      !(GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_MENU) & 0x8000)) {
    SendMessage(WM_COMMAND, 622, 0);
    return TRUE;
  }
  return CMDIFrameWnd::PreTranslateMessage(msg);
}

// Ctrl+0 to Ctrl+5 and the function keys; FALSE for a key that does not act here. No setting
// marks a simplified edition, so the Ctrl+digit keys always act. The F6 pages of broker editions
// 1 and 24 wait for the broker edition number.
BOOL CMainFrame::RouteFrameKey(UINT vk) {
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  static const UINT kCtrlDigit[6] = {33263, 245, 246, AFX_IDW_TOOLBAR, AFX_IDW_STATUS_BAR, 33315};
  if (vk >= '0' && vk <= '5') {
    if (!ctrl) return FALSE;
    PostMessage(WM_COMMAND, kCtrlDigit[vk - '0'], 0);
    return TRUE;
  }
  switch (vk) {
    // While the function keys are blocked, F1 to F4 are swallowed.
    case VK_F1: return g_bFuncKeysBlocked ? TRUE : (OpenFuncByKind(2, 502), TRUE);
    case VK_F2: return g_bFuncKeysBlocked ? TRUE : (OpenFuncByKind(2, 503), TRUE);
    case VK_F3: return ctrl ? FALSE : g_bFuncKeysBlocked ? TRUE : (OpenFuncByKind(2, 102), TRUE);
    case VK_F4: return ctrl ? FALSE : g_bFuncKeysBlocked ? TRUE : (OpenFuncByKind(2, 108), TRUE);
    case VK_F5: return SendMessage(WM_COMMAND, kCmdChartSwitch, 0), TRUE;
    case VK_F6: return ctrl || shift ? FALSE : (OpenFuncByKind(1, 16), TRUE);
    case VK_F9: return SendMessage(WM_COMMAND, 611, 0), TRUE;
    default: return FALSE;
  }
}

// The back command posts the frame an Esc of its own, told from a typed one by its repeat count
// of 0: it goes back wherever the focus is (a click on the tool bar or a web page may hold it).
void CMainFrame::OnGoBack() { PostMessage(WM_KEYDOWN, VK_ESCAPE, 0); }

BOOL CMainFrame::GoBackByEscape(bool toFrame) {
  // Waits for the information pop-up slot, the history grid's return and the home-page frame,
  // which Esc also serves.
  if (g_pHisDlg && g_pHisDlg->GetSafeHwnd()) {
    g_pHisDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    return TRUE;
  }
  // The composite-ranking pop-up closes first, keeping its place.
  if (m_pZhSortPop && m_pZhSortPop->GetSafeHwnd()) {
    m_pZhSortPop->SendMessage(WM_COMMAND, IDCANCEL, 0);
    return TRUE;
  }
  CView* active = g_ViewManager.m_pActiveView;
  if (!HasCurrentView() || !active) return FALSE;
  CWnd* focus = CWnd::GetFocus();
  if (!toFrame && (!focus || (focus != active && !active->IsChild(focus)))) return FALSE;
  if (auto* layout = dynamic_cast<CComView2*>(active); layout && layout->GoBackToPreviousLayout()) return TRUE;
  if (active->IsKindOf(RUNTIME_CLASS(CComView)) && static_cast<CComView*>(active)->OnEscape())
    return TRUE;
  return g_ViewManager.GoBack() ? TRUE : FALSE;
}

void PassLoginNameToInfo() {
  char infoLogin[96];
  std::snprintf(infoLogin, sizeof infoLogin, "%s|%04d", g_bGuest ? "GUEST" : g_szLoginUser,
                static_cast<int>(GetCurYybNo()));
  INFO_SetLoginName(infoLogin, std::atol(g_szCurAccount), GetCurAccountType(), g_szBrokerName);
}
