// CMainFrame, the one main window: its creation (bars, timers, the start-up posts), the main
// timers and their requests, the answer dispatch of both host connections and the frame's share
// of the reconnection road.
// The main frame is one object over mainframe.* and the frame's command and dispatch files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "datastore/codematcher.h"
#include "frame/answerdispatch.h"
#include "frame/captionstrip.h"
#include "frame/frametimers.h"
#include "frame/mainstatusbar.h"
#include "frame/treebar.h"
#include "formula/alerts/warnmanager.h"
#include "platform/ctl/bars.h"
#include "platform/ctl/imagelist.h"
#include "platform/docview/mdi.h"
#include "platform/ctl/menubarpaint.h"
#include "platform/wnd/outsidelink.h"
#include "toolkit/mytoolbar.h"
#include "toolkit/newmenu.h"
#include "toolkit/truecolortoolbar.h"

constexpr UINT kCmdSysStatus = 9276;
constexpr UINT kCmdLatestLayout = 645;
constexpr UINT kCmdIndicatorTree = 603;   // "Qel"
constexpr int kIndicatorTreePage = 2;   // "最近定制版面"
constexpr UINT kCmdGbbqQuery = 32161;
constexpr UINT kCmdCondSelect = 33030;   // "條件選股"
constexpr UINT kCmdGoBack = 4439;        // "后退\tEsc": the tool bar's back arrow
constexpr UINT kCmdDisconnectExtMarkets = 34385;   // "斷開擴展市場主站"
constexpr UINT kCmdChartSwitch = 33299;   // "分時/分析圖切換" (F5)
constexpr UINT kCmdFormulaManager = 33031;  // "公式管理器"
constexpr UINT kMsgReleaseDialog = 167;   // WM_NCMBUTTONDOWN's number
constexpr UINT kCmdRadarSwitch = 33094;   // "市場雷達開關"
constexpr UINT kCmdCondSwitch = 33718;    // "條件預警開關"
constexpr UINT kMsgTrayNotify = 7171;     // the notification icon's callback (lparam the mouse message)
constexpr UINT kMsgFitWorkArea = 2128;    // the frame fits its areas (wparam the fitting)
constexpr UINT kCmdRadarSettings = 33093; // "市場雷達設置"
constexpr UINT kCmdCondSettings = 33720;  // "條件預警設置"

class CDialog;
class CGbbqQueryDlg;
class CRecentGpDlg;
class CStrategyRunList;
constexpr UINT kMsgStrategyNotice = 2850;
class CBelongBlockDlg;
class CCompSelectDlg;
class CQQClFilterDlg;
class CSmartSelectEngine;
class CSmartSelectDlg;
class CMainForceListDlg;
class CCustomSelectDlg;
class CPluginSelectDlg;
class CMyCaptionBar;
class CCondSelectDlg;

class SysSheetHost;
// The system option sheet's runner (its library sits above the frame); the program installs it
// at start-up. Without it command 32958 does nothing.
using SystemSettingsRunner = INT_PTR (*)(CWnd* parent, int startSelector, SysSheetHost& host);
void SetSystemSettingsRunner(SystemSettingsRunner run);
// The custom-sector sheet's runner (9061), installed the same way.
using CustomSectorSheetRunner = INT_PTR (*)(CWnd* parent);
void SetCustomSectorSheetRunner(CustomSectorSheetRunner run);
// The fund holdings dialog's runner (the grids install it): mode 0 the top ten of the fund that
// the security is, 1 the funds holding the security.
using FundHoldRunner = void (*)(CWnd* parent, int mode, int security);
void SetFundHoldRunner(FundHoldRunner run);
// The composite-ranking pop-up's maker (the grids install it): the created window, or null.
using ZhSortPopupMaker = CDialog* (*)(CWnd* owner);
void SetZhSortPopupMaker(ZhSortPopupMaker make);
// The broker-seat tracking window's maker (the grids install it): the created window, or null.
// The frame sends it kMsgOpenSeat (wparam the seat, -1 none) on every message 6044.
using HkSeatTrackMaker = CDialog* (*)(CWnd* owner);
void SetHkSeatTrackMaker(HkSeatTrackMaker make);
constexpr UINT kMsgSeatTrack = 6044;
constexpr UINT kMsgOpenSeat = WM_USER + 5021;
// The category of a composite-ranking command: 3000 + category, or an entry 33103..33115 of
// the ranking's market menu (0..8, 12, 13, 14, 18); -1 for other ids.
int ZhSortCategoryOfCommand(UINT id);
constexpr UINT kCmdTipOfDay = 182;
constexpr UINT kCmdMultiPurpose = 611;        // F9
constexpr UINT kCmdConnectInfo = 33305;       // "連接資訊"
constexpr UINT kCmdServerNotice = 33307;      // "服務器通告"
constexpr UINT kCmdInfoSearchFirst = 4401, kCmdInfoSearchLast = 4404;
constexpr UINT kMsgUrgentPage = 7172;         // (kind, from-button flag)
constexpr UINT kMsgResearchReports = 6054;    // wparam 0 search, 1 positions' reports, 2 notices
constexpr UINT kCmdCustomSectorSheet = 9061;
constexpr int kHotKeyBoss = 1001;
// [HOTKEY] COMBOKEY (1 Shift, 2 Ctrl, 4 Alt, as the hot-key control gives them) as hot-key
// modifiers.
UINT BossKeyModifiers(int comboKey);

// The minimum tracking size of the main window by broker edition (light edition, embedded-trade
// mode); whether a window rectangle counts as on screen; the work area a maximised window takes.
SIZE MinTrackSizeOf(int broker, BOOL light, int embTradeMode);
BOOL IsRectOnScreen(const RECT& r, BOOL minimised, int screenW, int screenH);
RECT GetMaximizedWorkArea();
constexpr UINT kCmdFullScreen = 4000, kCmdTopMost = 4001;
// The order commands (ordercmds.cpp): the assistant-bar message of an order command id with its
// level and security argument (the flash pair's index negated); FALSE outside the ranges.
BOOL OrderMessageOf(UINT id, UINT* message, WPARAM* level, LPARAM* security, int index);
// The along-with order program of [EXTERN] AlongPathFile with its address macros filled in; empty
// when it is longer than 199 characters.
std::string AlongProgramPath(const char* configured);
// A condition-alert percentage as its 16-bit field: hundredths, half away from zero, clamped to
// -327.68 .. 327.67; and back.
WORD PercentToWarnField(float percent);
float WarnFieldToPercent(WORD field);
// What the condition-alert dialog edits for command 5350 (percentages in percent).
struct WarnCondFields {
  float upPrice = 0, downPrice = 0;
  int upAction = 0, downAction = 0, avgCross = 0;
  float dailyChange = 0, turnover = 0, etfPremium = 0;
  int security = -1, position = -1;
  int deleted = 0;   // the dialog asked to delete the security's record
};
// The condition-alert dialog's runner (IDOK or IDCANCEL); installed where the dialog lives.
using WarnCondDialogRunner = INT_PTR (*)(CWnd* parent, WarnCondFields& fields);
void SetWarnCondDialogRunner(WarnCondDialogRunner run);
// The radar (sheet 0) and condition-alert (sheet 1) settings sheets; installed where they live.
class CWarnManager;
using AlertSheetRunner = INT_PTR (*)(CWnd* parent, int sheet, CWarnManager& warn, bool hostConnected);
void SetAlertSheetRunner(AlertSheetRunner run);
constexpr UINT kCmdCondAlert = 5350, kCmdCancelQuery = 5333, kCmdCancelAll = 5335;
// The trading modules loaded the account: its rights and caches are read again.
constexpr UINT kCmdTradeModulesLoaded = 5403;
constexpr UINT kCmdChooseWtProgram = 32922;
// The connection commands (conncmds.cpp).
constexpr UINT kCmdConnectQuote = 33297, kCmdReconnectAfterSpeedTest = 33304, kCmdCancelAndReconnect = 33301;
constexpr UINT kCmdDisconnectQuote = 33298, kCmdDropQuote = 9273, kCmdDisconnectInfo = 33306;
constexpr UINT kCmdStartUpdater = 33296, kCmdTestHostSpeed = 33302;
// The pending update: no record, not due, due (the package path set), or refused (a short or
// unterminated record, a path, a plain-HTTP address, a package other than the configured one).
enum { kUpdateNoRecord = 0, kUpdateNotDue = 1, kUpdateDue = 2, kUpdateRefused = 3 };
struct NeedAutoUpRecord;
int UpdatePackageOf(const NeedAutoUpRecord& rec, const char* configuredName, std::string* package);
int CheckPendingUpdate(const std::string& bytes, const char* configuredName, std::string* package, int* level);
// The screen-layout commands (layoutcmds.cpp).
constexpr UINT kCmdNewBlankLayout = 33653, kCmdSpecialLayouts = 32805, kCmdLayoutManager = 34393;
constexpr UINT kCmdPlayLayouts = 32801, kCmdToggleLayoutSwitch = 32800, kCmdUnitOverlay = 35916;
constexpr UINT kCmdPadSwitchTop = 35949, kCmdPadSwitchLeft = 35951;
constexpr UINT kCmdPadMouseFirst = 32802, kCmdPadMouseLast = 32804;
constexpr UINT kCmdPageUp = 6001, kCmdPageDown = 6002;
constexpr UINT kCmdWindowListFirst = 6102, kCmdWindowListLast = 6120;
constexpr UINT kCmdCloseAllViews = 33044;
// The next layout of the play after position (cyclic over the table): of the user region, in the
// group and with its play flag set; -1 when there is none.
int NextPlayedLayout(int position, int group);
// The registry position the window-list command id activates with the active view at activePos
// of count (the active view is skipped); -1 for none.
int WindowListTarget(int id, int activePos, int count);
// The child frames of the registered views in the order 33044 closes them: last registered first,
// the main child frame left out with keepMain.
std::vector<HWND> ViewFramesToClose(BOOL keepMain);
struct StockInfo;
// The security in the linked layout: 1 when shown, 0 without a linked layout or a security.
int ShowGpInPadLayout(const StockInfo* security);

// The strategy edition's notice before plans run, once a day unless ticked; FALSE when refused.
BOOL ConfirmXgRiskNotice(CWnd* parent);

// Where a lightning order goes (infocmds.h).
enum class LightningRoute;

class CMainFrame : public CMDIFrameWnd {
  DECLARE_DYNAMIC(CMainFrame)
 public:
  // The open composite-ranking pop-up, null when none.
  CDialog* ZhSortPopup() const { return m_pZhSortPop; }
  // The open broker-seat tracking window, null when none.
  CDialog* SeatTrackWindow() const { return m_pSeatTrack; }
  // The option dialogs once made (null before their first command).
  CDialog* QQPriceCalcDialog() const { return m_pQQPriceCalcDlg; }
  CDialog* QQSellerDialog() const { return m_pQQSellerDlg; }
  CDialog* QQFilterDialog() const { return m_pQQFilterDlg; }
  CDialog* QQBdlSetDialog() const { return m_pQQBdlSetDlg; }
  CDialog* QQTradeStatDialog() const { return m_pQQTradeStatDlg; }
  // The condition selection window while it is open (created once by command 33030).
  CCondSelectDlg* CondSelectDialog() const { return m_pCondSelectDlg; }
  CMainFrame();
  ~CMainFrame() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // After the platform's size or move: the broker companion's notice; a resize re-applies the
  // full height of a side bar shown at it.
  void AfterSizeOrMove(bool moved);
  // The messages the window procedure takes before the message map; TRUE when one ended there.
  BOOL HandleFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Message 6434: the outside modules' commands (low word of wparam; codes 9 and 14 carry the
  // count of their list in the high word).
  afx_msg LRESULT OnModuleCommand(WPARAM wParam, LPARAM lParam);
  // Esc as going back: the active fixed view first, then the registry's previous view; TRUE when
  // the key was taken. Esc with the focus outside the active view is left alone.
  BOOL GoBackByEscape(bool toFrame = false);
  // The exit question of the close (HasPopTip): FALSE keeps the program running.
  BOOL ConfirmExit();
  // The close's day-data download offer (CExitPromptDlg 11049), with its time rule and the
  // NotifyDownLoad check box (frameclose.cpp).
  void OfferDayDataDownload();
  // Full-screen mode left: the bars' visibility and the placement restored (nothing when it is
  // not on).
  void LeaveFullScreen();
  BOOL RouteFrameKey(UINT vk);

  // ---- Creation helpers.
  void DecideDsConnect();
  BOOL WantsDsHost() const { return m_bWantDsHost; }
  void RaiseFixedWidth();
  void NotifyTradeHostFrame();
  BOOL StartHeartbeatThread();
  int ShowBigDataPanel(BOOL bShow);
  // With the home-page feature: n becomes user.ini [Other] ShowHomePage, 0 also opens the quote
  // grid (33039); the open top page is closed.
  void SetShowHomePage(int n);
  class CBigDataPanel* GetBigDataPanel() const { return m_pBigDataPanel; }
  // Step 11: the big-data side panel with its expand button, when the edition offers it.
  BOOL CreateBigDataPanel();
  // The panel last in the bar layout, inside the bars made after it.
  void KeepBigDataPanelInside();
  int RepaintStatusWindow();

  // ---- Timers and their requests.
  // Message 4046: tickers (0) or the default indices (1).
  LRESULT RequestTickerQuotes(WPARAM wParam, LPARAM lParam);
  // Message 4049: the securities every open composite view shows (0 fast, 1 slow; lparam 1 forced).
  LRESULT RequestViewQuotes(WPARAM wParam, LPARAM lParam);
  void ResetMineScan(BOOL bRestartTimer);
  // The next securities of the mine-count scan (7-byte entries: market byte, six code characters;
  // at most the scan window and max): those of the first 19,900 home-market ones whose mark is
  // not known, shares, funds and bonds by class or main indices. After the last one the scan
  // starts again with windows of 30 every 30 s. The count written.
  int CollectMineScan(BYTE* out, int max);
  void PromptClientReset();
  // Too many reconnects of the quote host: 9273 while hidden or closing, else the warning, the
  // program marked for its restart and closed.
  void OnReconnectBurst();
  void AutoReconnect();
  // The timers set by the creation, as set.
  const std::vector<FrameTimerDef>& GetTimersSet() const { return m_timersSet; }
  // The request kinds the timers sent (for the status of the refresh cycle and its tests).
  int GetRequestsSent(WORD answerKind) const;

  // The system option sheet (command 32958): the start-page selector its callers set, and the
  // frame's steps after OK.
  int m_nSheetStartPage = 0;
  void ApplySchemeChange();
  void RestyleMainToolBar();
  void SetTrayIcon(bool shown);

  // ---- Function dispatch (funcdispatch.cpp).
  // A (kind, value) pair into its view and message: 1 when a view message handled it.
  int OpenFuncByKind(int kind, int value);
  // A function number of kind 0 into its frame command.
  void ExecFuncNumber(int number);
  // The custom-layout view ("Com2") opened or found and sent 6657 with the layout index (and
  // reopen, which loads a layout that is shown already again); 0 when it cannot be opened.
  int SendToLayoutView(int index, int reopen = 0);
  // The command ranges routed to the dispatch; TRUE when the command was one of them.
  BOOL RouteFuncCommand(UINT id);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CAnswerDispatcher& Dispatcher() { return m_dispatch; }
  CToolBar& GetMainToolBar() { return m_wndToolBar; }
  CMainStatusBar& GetStatusBar() { return m_wndStatusBar; }
  // The recently browsed securities while the dialog exists.
  CRecentGpDlg* RecentGpDlg() const { return m_pRecentGpDlg; }
  CMyToolBar& GetDrawToolBar() { return m_wndDrawToolBar; }
  // The side bars (steps 18-20 of the creation): the function-tree bar (246) at the left and the
  // assistant bar (245) at the bottom. Page numbers 0..8 map to the bar's pages (-1: none).
  CTreeBar& GetTreeBar() { return m_wndTreeBar; }
  CTreeBar& GetAssistBar() { return m_wndAssistBar; }
  // The clipboard watch (33667): on while the frame is in the viewer chain; the securities the
  // last copied text named.
  BOOL IsWatchingClipboard() const { return m_bClipWatch; }
  const std::vector<int>& LastClipSecurities() const { return m_lastClipSecurities; }
  // The local link other programs of the user reach the frame by (listening once created).
  COutsideLink& OutsideLink() { return m_outsideLink; }
  int TreePageOf(int number) const { return number >= 0 && number < 9 ? m_treePages[number] : -1; }
  // Selects the function-tree page of the number and shows the bar.
  void ShowFuncTreePage(int number);
  // The tree pages filled again (after the layouts, the sectors or the formulas changed); with
  // functionOnly the function trees alone.
  void RefillTreePages(BOOL functionOnly = FALSE);
  // The tree pages take the scheme's colours.
  void RecolourTreePages();
  // Shows or hides a side bar and re-lays the frame out.
  void ShowSideBar(CControlBar& bar, BOOL show);
  // The caption bar of CustomJCB (null without it).
  CMyCaptionBar* GetCaptionBar() const { return m_pCaptionBar; }
  // The caption status text (GB): trade state, layout play and the active view's title.
  std::string GetCaptionStatusText() const;
  // The strip paints into the menu bar's DC; 1 when the point is on the button (hit codes of
  // StripHitTest), repainting it pressed or released.
  void PaintMenuStrip(const QEL_MENUBARPAINT& bar);
  BOOL HitStripButton(int button, int x, int y, BOOL pressed);
  // Repaints the strip when the status text has changed since it was last drawn.
  void RefreshCaptionStatus();
  BOOL IsStripShown() const { return m_bStripShown; }
  const MenuStrip& GetMenuStrip() const { return m_strip; }
  // With the caption bar the frame shows no menu of its own.
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
  void OnUpdateFrameMenu(HMENU hMenuAlt) override;
  ClockWatchState& ClockWatch() { return m_clock; }
  CWarnManager& Warn() { return m_warn; }
  // Timer 8: the monitored set's snapshots, a page per tick from the alert cursor.
  void OnAlertSetTick(BOOL tradingTime);
  // Asks for the next page of my-stocks quotes (and writes export\zxghq.txt with WriteZXGHQ).
  void PageMyStocksQuotes(BOOL queued);
  // The my-stocks watch mark and a plug-in page's ask for my-stocks quotes: with either, timer 7
  // pages the my-stocks quotes in trading time. Off until something sets them.
  BOOL m_bMyStocksWatch = FALSE;
  BOOL m_bPluginWantsMyStocks = FALSE;
  // Whether timer 7 pages the my-stocks quotes (in trading time): a rolling row showing them, the
  // watch wizard, the watch mark, a plug-in page's ask or WriteZXGHQ.
  BOOL WantsMyStocksPaging();
  // The alert commands and settings make the next tick build the set again and poll it anew.
  void RestartAlertPolling() {
    m_nWarnPass = 0;
    m_nWarnCursor = 0;
  }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnAnswerArrived(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnConnectResult(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnQuoteConnLost(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnReconnectStep(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHostInitialising(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPostCreate(WPARAM wParam, LPARAM lParam);
  // 2141: the base-information reload has ended.
  afx_msg LRESULT OnBaseInfoReloaded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnResumeStrategies(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStartPages(WPARAM wParam, LPARAM lParam);
  // The post-login start-up's further steps (poststart.cpp): 6163 the extended host at start-up,
  // 6164 the morning refresh, command 5404 the broker's start pages, 7170 the trading login on
  // request, 7173 the finance data engine.
  afx_msg LRESULT OnDsConnectAtStart(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMorningRefresh(WPARAM wParam, LPARAM lParam);
  afx_msg void OnBrokerStartPages();
  afx_msg LRESULT OnSecondLogin(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFinanceEngine(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnToolBarSet(WPARAM wParam, LPARAM lParam);
  // The rolling rows (rollcmds.cpp): an item clicked, a row's close mark, the show, open and close
  // commands 33315, 1702, 1701; the status bar's height after them.
  afx_msg LRESULT OnRollItemClick(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRollRowClose(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnRollCommandEx(UINT id) {
    OnRollCommand(id);
    return TRUE;
  }
  void OnRollCommand(UINT id);
  // Command 1700: the rolling settings dialog; the shown rows take what was confirmed.
  afx_msg void OnRollSettings();
  void ResizeStatusBar();
  afx_msg LRESULT OnViewHistory(WPARAM wParam, LPARAM lParam);
  afx_msg void OnViewBack();
  afx_msg void OnSystemSettings();
  // 9062 to 9065: the sheet on the arbitrage-line, home, tab or period page.
  afx_msg void OnSystemSettingsPage(UINT id);
  // The owner-drawn menu bar: its popups rebuilt as they open, mnemonics found in its entries.
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  // The main tool bar's drop-down arrows (toolbardrop.cpp).
  afx_msg void OnToolBarDropDown(NMHDR* hdr, LRESULT* result);
  // The notification area (frametray.cpp).
  afx_msg void OnSysCommand(UINT id, LPARAM lParam);
  afx_msg LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
  // The caption strip in the menu bar's free space (framestrip.cpp).
  afx_msg LRESULT OnMenuBarPaint(WPARAM wParam, LPARAM lParam);
  afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
  afx_msg void OnNcLButtonUp(UINT hit, CPoint point);
  afx_msg void OnNcMouseMove(UINT hit, CPoint point);
  afx_msg LRESULT OnMenuChar(UINT ch, UINT flags, CMenu* menu);
  afx_msg void OnMeasureItem(int id, MEASUREITEMSTRUCT* mis);
  // Message 6400 of plug-ins and pages: wparam the sub-function, lparam its argument.
  afx_msg LRESULT OnMsg6400(WPARAM wParam, LPARAM lParam);
  // Command 31704: the keyboard wizard at the active view with an empty text.
  afx_msg void OnKeyGuyCommand();
  // The timed refreshes' command 33303 and message 4059 (wparam 3, 4 or 5) over the refresh list,
  // and 4058 with the page record of a grid (lparam, sent): the refresh dialog, modally.
  afx_msg void OnRefreshQuotes();
  afx_msg LRESULT OnRefreshStat(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefreshPage(WPARAM wParam, LPARAM lParam);
  // The version notice (2186), the status dialog, the ex-rights query (modeless; 167 from it,
  // wparam the dialog, releases it) and the files the close saves (featurecmds.cpp).
  afx_msg LRESULT OnUpdateNotice(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSysStatus();
  afx_msg void OnTimePoints();
  afx_msg void OnTokenShow();
  // 1927: the one main-force monitor window, restored when minimised.
  afx_msg void OnMainForceMonitor();
  afx_msg void OnMainForceSettings();   // 1926
  afx_msg void OnGbbqQuery();
  // Command 32162: the recently browsed securities (modeless, made once).
  afx_msg void OnRecentGp();
  afx_msg void OnCondSelect();
  // Command 9002: the comprehensive selection, created once and brought to the front.
  afx_msg void OnCompSelect();
  // The automatic selection plans: their list (9004), all (9005), one strategy sector's (9008..9018).
  afx_msg void OnSelectPlans();
  afx_msg void OnRunAllSelectPlans();
  afx_msg void OnRunStrategyPlan(UINT id);
  // Command 33177 "智能选股": one run of the smart selection and its window (which owns the engine);
  // an open window is brought to the front instead.
  afx_msg void OnSmartSelect();
  CSmartSelectEngine* SmartSelectEngine() const { return m_pSmartEngine; }
  CSmartSelectDlg* SmartSelectDialog() const { return m_pSmartDlg; }
  // Command 32163 "主力監控總覽": the main-force event overview, created once, brought to the front.
  afx_msg void OnMainForceOverview();
  CMainForceListDlg* MainForceOverview() const { return m_pMainForceList; }
  // Command 33154 "定制选股": the custom selection, created once and brought to the front.
  afx_msg void OnCustomSelect();
  CCustomSelectDlg* CustomSelectDialog() const { return m_pCustomSelectDlg; }
  // Command 9100 "插件选股": the plug-in selection, created once and brought to the front.
  afx_msg void OnPluginSelect();
  CPluginSelectDlg* PluginSelectDialog() const { return m_pPluginSelectDlg; }
  // Commands 33000 "市場雷達列表" and 33719 "條件預警列表": the alert manager's hit lists.
  afx_msg void OnShowRadarList();
  afx_msg void OnShowCondList();
  afx_msg void OnDownloadData();
  // Local-data commands (localdatacmds.cpp): 32979 the group calculator, 34039 the marks manager.
  afx_msg void OnBlockCalc();
  afx_msg void OnMarkManager();
  // The my-stocks synchronisation: 34395 its settings, 34396/34397 the upload and download,
  // 34381/34382 the independent list into the per-account one and back.
  afx_msg void OnZxgSyncSettings();
  afx_msg void OnZxgUpDown(UINT id);
  afx_msg void OnTradeZxgSync(UINT id);
  // 5144: an asynchronous my-stocks download ended (wParam nonzero: accepted, local data reloaded).
  afx_msg LRESULT OnZxgSyncDone(WPARAM wParam, LPARAM lParam);
  // 33659: the base-data update of g_DataUpdateRequest (the fund base data by default).
  afx_msg void OnBaseDataUpdate();
  // Every indicator-tree page of the tree bar filled again from the formula engine.
  void RefreshIndicatorTrees();
  // 34386, 34387, 34514: the local instrument sheet on its composite, external or delisted page.
  afx_msg void OnLocalStkSheet(UINT id);
  CCompSelectDlg* CompSelectDialog() const { return m_pCompSelectDlg; }
  // Command 926: the strategy screening, created once and shown again as it was left.
  afx_msg void OnQQClFilter();
  CQQClFilterDlg* QQClFilterDialog() const { return m_pQQClFilterDlg; }
  // Command 33039 "報價分析": the quote-grid view, unless it is the active view.
  afx_msg void OnQuoteAnalysis();
  // Commands 33040 "即時分析" and 33041 "技術分析": the current security's intraday or K-line screen.
  afx_msg void OnIntradayAnalysis();
  afx_msg void OnTechnicalAnalysis();
  // 33235 "多股同列" (multiscreencmd.cpp).
  afx_msg void OnMultiStockScreen();
  // 33031 "公式管理器": the engine's manager; on a change every composite view hears 2136.
  afx_msg void OnGoBack();
  afx_msg void OnFormulaManager();
  afx_msg void OnUpdateFormulaManager(CCmdUI* pCmdUI);
  afx_msg LRESULT OnReleaseDialog(WPARAM wParam, LPARAM lParam);
  // Message 6040 (wparam the security): the sectors holding it, in the one modeless window.
  afx_msg LRESULT OnSectorsOfSecurity(WPARAM wParam, LPARAM lParam);
  CBelongBlockDlg* BelongBlockDialog() const { return m_pBelongDlg; }
  // Commands 3000..3200 and 33103..33115: the one composite-ranking pop-up, on that category.
  afx_msg void OnZhSortMarket(UINT id);
  // Message 6044 (wparam the seat, -1 none): the one broker-seat tracking window on that seat,
  // refused without the extended host or the ten-level Hong Kong right; 34392 posts it with -1.
  afx_msg LRESULT OnSeatTrack(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSeatTrackCommand();
  // 34067 the funds holding the active view's security, 34068 the top ten of that fund.
  afx_msg void OnFundHoldings(UINT id);
  // 795 "基金分析平臺": the fund analysis view (function 0 of kind 7), refused in special editions.
  afx_msg void OnFundPlatform();
  // 34401: the Hong Kong warrant analysis view.
  afx_msg void OnWarrantAnalysis();
  // Message 2177 and the two alert switches.
  afx_msg LRESULT OnCondHit(WPARAM wParam, LPARAM lParam);
  afx_msg void OnRadarSwitch();
  afx_msg void OnCondSwitch();
  afx_msg void OnRadarSettings();
  afx_msg void OnCondSettings();
  afx_msg void OnConnectExtHost();
  afx_msg void OnConnectExtMarkets();
  afx_msg void OnUpdateConnectExtMarkets(CCmdUI* ui);
  afx_msg void OnDisconnectExtMarkets();
  afx_msg void OnUpdateDisconnectExtMarkets(CCmdUI* ui);
  void SaveFeatureFiles();
  // The tip of the day, the custom-sector sheet and, at the start-up message, the splash closed
  // and the tips shown when StartTips is set (popupcmds.cpp).
  afx_msg void OnTipOfDay();
  afx_msg void OnCustomSectorOptions();
  // The T-quote command (9270) and message 6066 (frame/optionboardcmd.cpp).
  afx_msg void OnOptionBoard();
  afx_msg LRESULT OnShowOptionBoard(WPARAM wParam, LPARAM lParam);
  // The option dialogs: 912 the pricing calculator, 913 the screening, 914 the seller analysis,
  // each made once and shown again as it was left; 915 the volatility settings, released on 167
  // (frame/optiondlgcmds.cpp).
  afx_msg void OnQQPriceCalc();
  afx_msg void OnQQFilter();
  afx_msg void OnQQTlSet();
  afx_msg void OnQQSeller();
  afx_msg void OnQQBdlSet();
  // 928: the trading statistics, made once without a parent.
  afx_msg void OnQQTradeStat();
  // Re-colours the open option dialogs after a scheme change.
  void RecolourOptionDialogs();
  // The option dialogs go with the frame.
  void DeleteOptionDialogs();
  // Releases the volatility settings dialog when it is the one in wparam; TRUE when it was.
  BOOL ReleaseOptionDialog(WPARAM wParam);
  // The information commands (infocmds.cpp).
  afx_msg void OnMultiPurposeEntry();
  afx_msg void OnConnectInfo();
  afx_msg void OnUpdateConnectInfo(CCmdUI* ui);
  afx_msg void OnServerNotice();
  afx_msg void OnInfoCentreSearch(UINT id);
  // 34201 to 34240 and 34241 to 34280: an entry of the custom web menus.
  afx_msg void OnWebPageMenu(UINT id);
  afx_msg LRESULT OnUrgentNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnResearchReports(WPARAM wParam, LPARAM lParam);
  // The quote host is connected and [INFOHOST] Info and usercomm [Other] AutoConnectIn are set.
  BOOL InfoAutoConnectWanted() const;
  // Timer 5's automatic connection: at most 20 tries, only while the frame is visible.
  void TryInfoConnect();
  // The boss key (framehotkeys.cpp): hot key 1001 hides the program and shows it again.
  afx_msg void OnHotKey(UINT id, UINT modifiers, UINT vk);
  // The web views (webcmds.cpp): command 622 (F10) shows the company data of the current
  // security; 2180 and 2181 open the pop-up browsers with the pending pop-up title and address.
  afx_msg void OnCompanyData();
  afx_msg void OnToggleTreeBar();
  afx_msg void OnClipboardWatch();
  afx_msg void OnUpdateClipboardWatch(CCmdUI* ui);
  afx_msg void OnToggleAssistBar();
  // The bars on request (framebars.cpp): 2128 from the views (0 tree bar and big-data panel, 1
  // assistant bar, 2 both bars, 4 tree bar, 5 tree bar and the assistant bar floated off, 6 the
  // big-data panel), 4104, 59393, 694; the watch wizard 4002 and its settings 4003.
  // The information pages (infopagecmds.cpp).
  afx_msg void OnZxCenterPage(UINT id);
  afx_msg void OnTopicInfo(UINT id);
  afx_msg void OnEssenceInfo(UINT id);
  afx_msg void OnRelatedInfo();
  afx_msg void OnAssistInfoPage(UINT id);
  afx_msg void OnCompanyWebSite();
  afx_msg void OnNoticeFilePage(UINT id);
  afx_msg void OnMessageCentre();
  afx_msg void OnNewsView();
  // 6401 from the messaging side: 6 the unread count (lparam), 7 the library's message notice.
  afx_msg LRESULT OnImNotify(WPARAM wParam, LPARAM lParam);
  afx_msg void OnInfoLibraryFunc();
  afx_msg void OnServicePage(UINT id);
  afx_msg void OnGraphicF10();
  afx_msg void OnInfoCentre();
  afx_msg void OnPersonalFinance();
  // Display switches with their check marks: 33089 big-font quotes, 33151 the follow-up area lock,
  // 33101 only the current day below day periods, 33100 unfilled gaps.
  afx_msg void OnBigFontQuotes();
  afx_msg void OnUpdateBigFontQuotes(CCmdUI* ui);
  afx_msg void OnLockFollowArea();
  afx_msg void OnUpdateLockFollowArea(CCmdUI* ui);
  afx_msg void OnOnlyTodayMinLine();
  afx_msg void OnUpdateOnlyTodayMinLine(CCmdUI* ui);
  afx_msg void OnShowKGap();
  afx_msg void OnUpdateShowKGap(CCmdUI* ui);
  // 32886-32889: command id - 18 posted to the quote-grid view.
  afx_msg void OnFundModelToGrid(UINT id);
  afx_msg void OnHelpBook();
  // The configured pages (helppages.cpp): 32965, 32967-32969, 2300, 2321, 9280; the user help
  // 57667; the information library's software manager 9060 and 34394.
  afx_msg void OnHelpPage(UINT id);
  afx_msg void OnUserHelp();
  // 33308: the service information at its configured address.
  afx_msg void OnServiceInfo();
  afx_msg void OnUpdateServiceInfo(CCmdUI* pCmdUI);
  afx_msg void OnSoftManager(UINT id);
  // Tool commands (toolcmds.cpp; 603 in sidebars.cpp): 645 the latest custom layout, 646 the tree bar's home step,
  // 32976 the notebook, 33258 / 33048 / 33033 / 33034 / 33032 the deep-data tools.
  afx_msg void OnLatestLayout();
  // 603: the indicator page of the left bar (page 2) hidden when shown, else shown with the
  // K-line chart (function 300 of kind 2).
  afx_msg void OnIndicatorTree();
  afx_msg void OnTreeBarHome();
  afx_msg void OnFinanceNotebook();
  afx_msg void OnDeepDataTool(UINT id);
  // 2322: the program named by Connect.cfg [EXTERN] HKey_Path / HKey_KeyString in the registry.
  afx_msg void OnRegistryInfoProgram();
  afx_msg void OnOutsideInfoProgram();
  afx_msg void OnUpdateOutsideInfoProgram(CCmdUI* ui);
  afx_msg LRESULT OnSecurityTopicPage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGridForward(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBarRequest(WPARAM wParam, LPARAM lParam);
  afx_msg void OnToggleDrawToolBar();
  afx_msg void OnUpdateDrawToolBar(CCmdUI* ui);
  // 2137 from a chart that finished a line (wparam the tool): the condition-alert offer for an
  // alert line, the watched set rebuilt, the tool armed again with the pen kept.
  afx_msg LRESULT OnSelfLineAdded(WPARAM tool, LPARAM);
  // 33665 "保持畫筆": the pen kept after each line; switched off, no tool is armed.
  afx_msg void OnKeepPen();
  afx_msg void OnSelfLineBrowse();
  afx_msg void OnUpdateKeepPen(CCmdUI* ui);
  // The condition-alert question; the tests answer it.
  virtual int AskSelfLineAlerts(const char* gbText);
  afx_msg void OnToggleStatusBar();
  afx_msg void OnUpdateStatusBarShown(CCmdUI* ui);
  afx_msg void OnToggleBrokerFuncRow();
  afx_msg void OnWatchWizard();
  afx_msg void OnUpdateWatchWizard(CCmdUI* ui);
  afx_msg void OnWatchWizardSettings();

 public:
  // Bar kinds: 0 the tree bar, 1 the assistant bar, 2 the drawing tool bar.
  void ShowBar(int kind, BOOL show);
  // Information pages 4 to 8: the view "WebInfo" for 5, "Cjzx" for the others; with show the
  // tree bar shows that page.
  void SelectInfoPage(int page, BOOL show);
  // The home-page run module's watch wizard; without its entry nothing happens and the query
  // answers FALSE.
  void ShowWatchWizard(BOOL show);
  BOOL IsWatchWizardShown();

 protected:
  int CallWatchWizard(int code);
  afx_msg LRESULT OnPopupView(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPopupBrowser(WPARAM wParam, LPARAM lParam);

 public:
  void ShowStartupPopups();
  // ---- The strategy run windows (strategywnds.cpp), slots 0..7; others are refused.
  BOOL ShowStrategyWnd(int slot, const char* name, BOOL show);
  void DestroyPopup(int slot);
  void DestroyAllStrategyWnds();
  // 1 with the slot's strategy name copied; 0 for an empty or invalid slot.
  int GetStrategyName(int slot, char* out, int size) const;
  CStrategyRunList* GetStrategyRunList(int slot) const;
  // 2850: passed on to every strategy window while the frame runs.
  afx_msg LRESULT OnStrategyNotice(WPARAM wParam, LPARAM lParam);
  // ---- Connections (conncmds.cpp).
  // Logs in again after a lost or closed connection (nothing while connected); on success the
  // views close, the store is rebuilt and the heartbeat thread is joined and started anew.
  void ReconnectQuoteHost(int mode);
  void TestHostSpeed();
  void StartUpdater();
  // The speed test's choice stored as the list's current host; 0 for an index beyond the list.
  int StoreSpeedTestChoice(BOOL extended, int index);
  int InfoResetMark() const { return m_nInfoResetMark; }
  void ClearInfoResetMark() { m_nInfoResetMark = 0; }
  int ReloginCount() const { return m_nRelogins; }
  afx_msg void OnReconnectQuoteHost();
  afx_msg void OnReconnectAfterSpeedTest();
  afx_msg void OnCancelPopupsAndReconnect();
  afx_msg void OnUpdateReconnectQuoteHost(CCmdUI* ui);
  afx_msg void OnDisconnectQuoteHost();
  afx_msg void OnUpdateDisconnectQuoteHost(CCmdUI* ui);
  afx_msg void OnDisconnectInfo();
  afx_msg void OnUpdateDisconnectInfo(CCmdUI* ui);
  afx_msg void OnTestHostSpeed();
  afx_msg void OnStartUpdater();
  // ---- Orders and the condition alert (ordercmds.cpp).
  struct OrderMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // The last order message handed to the assistant bar ({0} before the first).
  OrderMessage LastOrderMessage() const { return m_lastOrderMessage; }
  // Shows the assistant bar with the page of the number (0..8).
  void ShowAssistBarPage(int number);
  // Adds a page to the assistant bar under its number (0..8); FALSE when the bar refuses it.
  BOOL AddAssistPage(int number, const char* name, CRuntimeClass* cls);
  afx_msg void OnOrderCommand(UINT id);
  afx_msg void OnCancelQuery();
  afx_msg void OnCancelAllOfSecurity();
  // 32922: the order program F12 opens.
  afx_msg void OnChooseWtProgram();
  afx_msg void OnCondAlert();
  // ---- The trading entry (tradeentry.cpp).
  // The assistant bar is shown with the page registered for the number in front.
  BOOL AssistBarShowsPage(int number) const;
  // After a trading login (1) or logout (0): the account caches, the home views and the
  // information library's login name follow the trading account.
  void TradeLoginChanged(int login);
  afx_msg void OnTradeModulesLoaded();
  // The trade-login window modally in its trading mode: 1 when the login succeeded.
  int RunTradeLoginWindow();
  // Shows the trading page (2 the trading host's, 3 the futures page): a low bar restored, the tab
  // row restored and a floating bar near the screen's top or bottom docked back.
  void ShowTradingPage(int number);
  // The unified login window run as the trade-login window; after a login the trading page is
  // shown and the tree bar raised.
  void ShowTradeLoginWindow();
  void GeneralTradeEntry();
  // [EXTERN] WTPATH (or the WTPATHn chosen once a run); a path that cannot start is asked again.
  void RunOutsideOrderProgram();
  afx_msg void OnTradeEntry();
  afx_msg void OnStockTrading();
  afx_msg void OnAddedOrderProgram(UINT id);
  afx_msg void OnF9OrderProgram();
  afx_msg void OnBackToQuotes();
  // The trading page at creation: shown when the trading host is logged in and no setting hides
  // the trading face, else the bar hidden; [Other] bRestShow follows.
  void ShowTradePageAtCreation();
  // 245 on a hidden bar whose page asks for a login first: 33002 on the trading host's page
  // without a trading login, 33001 on the futures page without a futures login; else 0.
  UINT AssistBarWantsTradeLogin() const;
  // 33001: futures trading through the futures plug-in's page.
  afx_msg void OnFuturesTrading();
  afx_msg void OnAlongProgram();
  afx_msg void OnInfoCentreLogin();
  afx_msg void OnAlongProgramWithAccount();
  // The along-with order program of the last 33026 (its macros filled in).
  const std::string& AlongProgram() const { return m_strAlongProgram; }
  // 32929: the trade settings of the futures plug-in or of the trading host, once logged in.
  afx_msg void OnTradeSettings();
  afx_msg void OnOptionTradeSettings();
  afx_msg void OnUpdateTradeSettings(CCmdUI* pCmdUI);
  // 4835: the lightning order of the current security.
  afx_msg void OnLightningOrder();
  void LightningOrder(LightningRoute route);
  // ---- The frame's layout (framelayout.cpp).
  // The four dock bars (top, bottom, left, right) of the allowed sides, of the program's own class
  // when asked (that class lays the auto-hide tool bar over the views).
  void EnableFrameDocking(DWORD sides, BOOL ownDockBars);
  BOOL IsOnScreen();
  // TRUE with the full-screen rectangle's size while full-screen mode is on.
  BOOL GetFullScreenSize(SIZE* size) const;
  BOOL IsFullScreen() const { return m_pFullScreenChild != nullptr; }
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnFullScreen();   // 4000 "全屏顯示\tCtrl+P"
  afx_msg void OnUpdateFullScreen(CCmdUI* ui);
  afx_msg void OnTopMost();      // 4001 "前端顯示"
  afx_msg void OnUpdateTopMost(CCmdUI* ui);
  // ---- Screen layouts and the window list (layoutcmds.cpp).
  // Sends WM_CLOSE to every registered view's child frame, last registered first; with keepMain
  // the main child frame stays.
  void CloseAllViews(BOOL keepMain);
  // One step of the layout play (timer 12 too).
  void PlayLayoutStep();
  BOOL IsPlayingLayouts() const { return m_bPadPlaying; }
  int LayoutPlayPosition() const { return m_nPadPlayPos; }
  int LayoutMouseMode() const { return m_nPadMouseMode; }
  afx_msg void OnNewBlankLayout();
  afx_msg void OnSpecialLayouts();
  afx_msg void OnUpdateSpecialLayouts(CCmdUI* ui);
  afx_msg void OnLayoutManager();
  afx_msg void OnPlayLayouts();
  afx_msg void OnUpdatePlayLayouts(CCmdUI* ui);
  afx_msg void OnToggleLayoutSwitch();
  afx_msg void OnUpdateToggleLayoutSwitch(CCmdUI* ui);
  afx_msg void OnLayoutSwitchPos(UINT id);
  afx_msg void OnUpdateLayoutSwitchPos(CCmdUI* ui);
  afx_msg void OnUnitOverlay();
  afx_msg void OnUpdateUnitOverlay(CCmdUI* ui);
  afx_msg void OnLayoutMouseMode(UINT id);
  afx_msg void OnUpdateLayoutMouseMode(CCmdUI* ui);
  afx_msg void OnPageActiveView(UINT id);
  afx_msg void OnWindowList(UINT id);
  afx_msg void OnCloseAllViews();
  // 33063 minimise, 33166 restore or maximise, 33047 forward in the view history, 33051 and
  // 33052 hide the function-tree and the assistant bar.
  afx_msg void OnMinimiseFrame();
  afx_msg void OnRestoreOrMaximiseFrame();
  afx_msg void OnViewForward();
  afx_msg void OnHideTreeBar();
  afx_msg void OnHideAssistBar();
  // Registered from [HOTKEY] when BOSSKEY is set (else released); released at close.
  void ApplyBossKey();
  void ReleaseBossKey();
  BOOL IsBossHidden() const { return m_bBossHidden; }

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // The frame's own request: a new frame requester id with the answer kind, queued (send mode 2)
  // when asked; TRUE when it went out.
  template <typename Send>
  BOOL FrameRequest(WORD answerKind, BOOL queued, Send send);
  void OnQuoteCycleTick(BOOL tradingTime);
  void RequestStaleSupplements(int set);
  void OnPushPollTick();
  void OnClockWatchTick();
  void OnRightsTick();
  void RearmTimer(UINT_PTR id, UINT period);
  // Steps 9, 10, 12 and 14 of the creation: the main tool bar, the status bar and docking.
  BOOL CreateMainToolBar();
  BOOL CreateStatusBar();
  BOOL CreateDrawToolBar();   // step 15
  void DockMainToolBar();
  void LayoutBigToolBar();   // step 16
  void OnAutoHideTick();
  BOOL CreateSideBars();   // steps 18-20
  // WM_DRAWCLIPBOARD and WM_CHANGECBCHAIN; TRUE when it was one.
  BOOL HandleClipboardMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void LeaveClipboardChain();

  CAnswerDispatcher m_dispatch;
  CTrueColorToolBar m_wndToolBar;  // id 59392, tool-bar resource 128
  CMainStatusBar m_wndStatusBar;   // id 59393, one indicator (string 91)
  CMyToolBar m_wndDrawToolBar;     // id 4104, bitmap 804, floating only
  int m_bKeepPen = 0;              // 33665
  CMyCaptionBar* m_pCaptionBar = nullptr;   // id 0xE805, template 9530
  class CBigDataPanel* m_pBigDataPanel = nullptr;   // the big-data side panel, null without it
  UINT m_nToolBarDockBar = AFX_IDW_DOCKBAR_RIGHT;
  int m_nToolBarFloating = -1;     // the floating state noted by timer 27, -1 before its first tick
  std::vector<FrameTimerDef> m_timersSet;
  CImageList m_barImages;          // bitmap 240, shared by the two side bars
  CTreeBar m_wndTreeBar;           // id 246 "功能树", the left dock bar
  CTreeBar m_wndAssistBar;         // id 245, the bottom dock bar
  int m_treePages[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  int m_assistPages[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  BOOL m_bTreeBarMade = FALSE;
  COutsideLink m_outsideLink;      // other programs' registered messages and data-copy blocks
  BOOL m_bClipWatch = FALSE, m_bClipBusy = FALSE;
  HWND m_hNextClipViewer = nullptr;
  std::unique_ptr<CCodeMatcher> m_pClipMatcher;
  std::vector<int> m_lastClipSecurities;
  CNewMenu m_menuBar;              // the frame's menu (resource 128), owner-drawn
  CNewMenu m_systemMenu;           // the window's system menu, owner-drawn
  HICON m_hAppIcon = nullptr;
  int m_nImUnread = 0;               // the messaging side's unread count (6401, 6)
  CRect m_rcMainWindow;              // the main window's screen rectangle at the last maximise
  BOOL m_bWantDsHost = FALSE;
  BOOL m_bFullScreen = FALSE;             // full-screen mode (command 4000) and what it hid
  BOOL m_bFullScreenToolBar = TRUE, m_bFullScreenStatusBar = TRUE;
  WINDOWPLACEMENT m_fullScreenPlacement{};
  BOOL m_bFullScreenTreeBar = FALSE, m_bFullScreenPrompt = TRUE;
  CMDIChildWnd* m_pFullScreenChild = nullptr;
  CRect m_rcFullScreen;
  BOOL m_bBigToolBar = FALSE;
  int m_nToolBarSet = -1;
  BOOL m_bKlineReturn = FALSE;    // function 502 asked from the K-line screen: F5 goes to 508 once
  ClockWatchState m_clock;
  int m_nMineCursor = 0, m_nMineWindow = 120;
  int m_nInfoConnectTries = 0;
  int m_c1 = 0, m_c2 = 0, m_c5 = 0, m_c28 = 0, m_c30 = 0;
  BYTE* m_pViewQuoteBuf = nullptr;   // 350 bytes: 50 domestic 7-byte entries
  BYTE* m_pViewDsBuf = nullptr;      // 500 bytes: 50 extended 10-byte entries
  int m_nSent[256] = {};
  CGbbqQueryDlg* m_pGbbqDlg = nullptr;
  CRecentGpDlg* m_pRecentGpDlg = nullptr;
  // The index contribution dialog (message 6043), modeless; released by its "關閉".
  class CIndexContribDlg* m_pIndexContribDlg = nullptr;
  void OnIndexContrib(WPARAM tab);
  // The online popularity dialog (command 32160), modeless; its answers come through slot 10.
  class COnlinePopDlg* m_pOnlinePopDlg = nullptr;
  afx_msg void OnOnlinePop();
  afx_msg void OnUpdateOnlinePop(CCmdUI* ui);
  // WM_NCMBUTTONDOWN with a modeless dialog of the frame as wparam: destroyed and forgotten.
  BOOL ReleaseModelessDialog(WPARAM dialog);
  CBelongBlockDlg* m_pBelongDlg = nullptr;
  CDialog* m_pZhSortPop = nullptr;
  CDialog* m_pSeatTrack = nullptr;
  CCompSelectDlg* m_pCompSelectDlg = nullptr;
  CSmartSelectEngine* m_pSmartEngine = nullptr;   // the open smart-selection window's
  CSmartSelectDlg* m_pSmartDlg = nullptr;
  CMainForceListDlg* m_pMainForceList = nullptr;
  CCustomSelectDlg* m_pCustomSelectDlg = nullptr;
  CPluginSelectDlg* m_pPluginSelectDlg = nullptr;
  CCondSelectDlg* m_pCondSelectDlg = nullptr;
  CQQClFilterDlg* m_pQQClFilterDlg = nullptr;
  CDialog* m_pQQPriceCalcDlg = nullptr;
  CDialog* m_pQQSellerDlg = nullptr;
  CDialog* m_pQQFilterDlg = nullptr;
  CDialog* m_pQQTlSetDlg = nullptr;
  CDialog* m_pQQBdlSetDlg = nullptr;
  CDialog* m_pQQTradeStatDlg = nullptr;
  BOOL m_bBossKeyRegistered = FALSE;
  BOOL m_bBossHidden = FALSE;
  BOOL m_bBossAsking = FALSE;
  std::vector<HWND> m_bossHiddenBefore;   // owned windows already hidden when the program hid
  OrderMessage m_lastOrderMessage{0, 0, 0};
  std::string m_strAlongProgram;   // 33026's program, for 33028
  int m_nInfoResetMark = 0;          // 100 after the user disconnected the information host
  int m_nRelogins = 0;
  BOOL m_bStripShown = FALSE;
  MenuStrip m_strip{};
  HWND m_hStripBar = nullptr;
  int m_nStripPressed = -1;          // the hit code pressed, -1 none
  std::string m_strStripStatus;      // the status text last drawn
  BOOL m_bPadPlaying = FALSE;        // the layout play (32801) and where it stands
  int m_nPadPlayPos = -1, m_nPadPlayGroup = 0;
  int m_nPadMouseMode = 0;           // 32802..32804
  CWarnManager m_warn;
  int m_nWarnCursor = 0, m_nWarnPass = 0;
  BYTE m_warnHomeBuf[560] = {};      // 80 domestic 7-byte entries
  BYTE m_warnExtBuf[800] = {};       // 80 extended 10-byte entries
  int m_nZxgCursor = 0;              // the next my-stocks security of the quote paging
  BYTE m_zxgHomeBuf[350] = {};       // 50 domestic 7-byte entries
  BYTE m_zxgExtBuf[500] = {};        // 50 extended 10-byte entries
};

// The main frame while it exists (set at the start of its creation, cleared at its close) and the
// owner frame of dialogs (set once the frame runs). The frame-running flag is g_bMainFrameCreated.
extern CMainFrame* g_pMainFrame;
// Cleared while the dispatch looks up or opens the quote-grid view for a routed message: the grid
// view's activation then leaves the refresh of its grid to that message.
extern int g_bGridActivateRefresh;
// Set where the program must end without questions (the client reset); the close asks nothing.
extern int g_bForceClose;
extern CWnd* g_pDlgOwnerFrame;
// Cancels the last active pop-up of the main window (or the dialog-owner frame).
void CloseModalPopups();
// The information library's login name: "user|branch" ("GUEST" for guests).
void PassLoginNameToInfo();
// A formula tool runs: a selection, or a formula dialog open.
bool FormulaToolBusy();
// 645's layout command: 2100 + the position of the first user layout of the default group (0 for
// none).
int LatestLayoutCommand();
