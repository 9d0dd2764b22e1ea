// CComView, the view of the fixed composite screens ("组合图"): the screen code and its fields,
// the unit factory, the units of each screen, their placement, and the view's set-up and end.
// The views are one object over comview.*, comview2.*, unitview.*, hostunit.*, frameservices.*.
#pragma once

#include <string>
#include <vector>

#include "units/comscreen.h"
#include "units/comviewpaging.h"
#include "units/unitview.h"

class CSwitchEx;

// The chart units (intraday, K-line), the quote panel unit HQ_UNIT and the order book live in
// libraries above the views; they install their maker here at start-up (InstallChartUnits).
// Without it their slots stay empty.
using ChartUnitMaker = CUnitBase* (*)(int make, UnitCreateInfo& info, float* barWidths);
void SetChartUnitMaker(ChartUnitMaker maker);
// The installed maker, null while none is.
ChartUnitMaker GetChartUnitMaker();
// The formula engine's number of a technical formula by name (negative when it has none); the
// formula glue stands above the views and installs it with the chart units.
using FormulaNumberLookup = int (*)(const char* name);
void SetFormulaNumberLookup(FormulaNumberLookup lookup);
// The installed lookup's number of a formula by name; -1 without a lookup or a formula.
int LookupFormulaNumber(const char* name);
// The number of a special chart by name ("EQUVOL" ... "TOW"), negative when it is none; the
// K-line chart links the views and installs it with the chart units.
using SpecialChartLookup = int (*)(const char* name);
void SetSpecialChartLookup(SpecialChartLookup lookup);
// A common indicator's message to its view: 1133 with the formula's number when the engine holds
// the name, else 1134 with the special chart's number; FALSE when the name is neither.
BOOL CommonIndicatorMessage(const char* name, UINT* message, WPARAM* number);

// The comment strip under the chart and its settings live in the panels above the views, which
// install them with the chart units: the strip made as a child of the view (null when it could
// not be), brought up to date after each layout (colours and prompt, with repaint), and the
// settings dialog run modally over the view.
struct BulletPanelHooks {
  CWnd* (*create)(CWnd* view) = nullptr;
  void (*refresh)(CWnd* panel) = nullptr;
  INT_PTR (*settings)(CWnd* parent) = nullptr;
};
void SetBulletPanelHooks(const BulletPanelHooks& hooks);
const BulletPanelHooks& GetBulletPanelHooks();
// To a chart unit: lparam one's own 240-byte comment, added to its ring at once.
constexpr UINT kUmOwnComment = 2853;

// The custom web pages' commands (the chart's left-axis buttons and the vertical bar): page
// id - kCmdCustomPageFirst of the configured web links.
constexpr UINT kCmdCustomPageFirst = 2301, kCmdCustomPageLast = 2320;
constexpr UINT kCmdSwitchTrendMode = 33187;   // "切換走勢模式": the intraday chart's lower area

class CComView : public CUnitView {
  DECLARE_DYNCREATE(CComView)
 public:
  CComView();
  ~CComView() override;

  // Makes the unit of one slot (null when the type makes nothing here or waits for its unit).
  void CreateUnit(int slot, int security, int type, int style);
  // Deletes every unit and creates the units of the current screen, then arranges them
  // (paint mode 2 with a nonzero argument, else 1).
  void BuildUnits(int relayoutMode);
  BOOL SetUnitSecurity(int slot, int security);
  int AdjustTickPanel(int* code, BOOL level2, BOOL hkLevel2);
  void ApplyMode(int code, int security);
  void Rebuild();
  int GetCurrentSecurity() override;
  BOOL IsSlotUsable(int slot, int flags) override;
  void SwitchStyleClass(BOOL keepCurrent, BOOL noQuery, int styleClass, int security);
  // Places every slot (security -1: the current one).
  void ArrangeUnits(int paintMode, int security);
  void PlaceUnit(int slot, const CRect& r, int paintMode);
  // 5137 to the main window: 1 intraday, 2 K-line, 3 multi-security, 4 six-period and others.
  void NotifyScreenKind();
  void StoreCode(int code);
  int LookupSecurity(const char* code, int market) const;
  // The securities the view shows, for the main frame's batch snapshots: home-market ones on the
  // first pass, extended ones on the second (message 4049).
  void CollectQuoteSecurities(std::vector<const StockInfo*>* home,
                              std::vector<const StockInfo*>* ext, BOOL secondPass, BOOL force);

  // ---- Switching of screens and securities.
  void SetMode(int code, BOOL newPanel, BOOL level2);
  int ModeForFunction(int function, const char* code, int market);
  int ApplyOpenRequest(int function);
  void ShowSecurity(const char* code, int market, int screenCode);
  void UpdateRelatedKind(int security, BOOL styleFirst);
  void FillRelatedTabs(BOOL firstFill, int kind);
  LRESULT PaintUnits();
  // The Esc key, offered by the main frame before it goes back a view: 1 when the view used it.
  int OnEscape();
  // Messages 2229, 2231 and 2234 of the frame and the show-in-view calls.
  void OnShowFunction(int function);
  void OnCurrentSecurityChanged();
  void OnShowFunctionWithSecurity(int function);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The view's key and mouse filter: the unit under a pressed button becomes active, F8 and
  // "[" "]" cycle the periods of the multi-security K-line screen, Ctrl+A, "'" and "`" serve the
  // bullets, the related tabs and the extension area; then the base's.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- Geometry and bars (comviewbars.cpp).
  int GetChartWidth() const;
  int GetChartHeight() const;
  BOOL HasTopStrip() const;
  // The first slot whose rectangle holds the point (-1 none); outside the multi screens it also
  // makes the active unit the trailing chart when that was hit, else slot 0.
  int HitTestUnit(int x, int y);
  void PlaceBars(int security);
  void FillPeriodBar(int security);
  // The period a chart of the view changed to: pending for the K-line screens, selected in the bar.
  void ShowChartPeriod(int code);
  void FillToolStrip(int security);
  // The tool strip filled again for the current security (its my-stocks button follows it).
  void RefreshToolStrip();
  void DrawSeparators(CDC* dc);
  // The splitter or hot corner under a point: 1 the right panel's edge, 2 the level-2 column's,
  // 3 the extension area's, 4 the multi-screen corner, 5 the six-period corner, 6 the return
  // corner of the full lists; 0 none.
  int HitTestSplitter(CPoint pt) const;
  // The end of a splitter drag at x (1, 2) or y (3): the setting it changes, clamped.
  void EndSplitterDrag(int which, CPoint pt);

  // ---- Paging, history and the multi-security screens (comviewpaging.cpp).
  int SetSecurityList(const int* list, int count, int current, const GridPagingContext* context);
  int FindInSecurityList(int market, const char* code);
  int GetSecurityList(int* buffer, int max) const;
  int GetPageSecurities(int* buffer, int count, int pageMode);
  int PageSecurities(int* buffer, int pageSize, BOOL forward, int* first);
  void UpdateTitleAndHistory();
  int ZoomScreen(int cell, int leave);
  int SetSecurityInMulti(const char* code, int market, int cell);
  int CyclePeriods(BOOL reverse);
  // The six charts of the six-period screen given the security, marked and painted (with the
  // request flag), each passed the key when one is given; then the title.
  void SixCellsShow(int security, int requestFlag, UINT key);
  void ShowHistoryEntry(int cursor);
  int ClickUnit(int x, int y);
  BOOL IsMultiScreen() const;
  const std::vector<int>& History() const { return m_history; }
  int HistoryCursor() const { return m_nHistoryCursor; }
  CPagingList& Paging() { return m_paging; }

  // ---- Commands, keys, timers and data collection (comviewcmds.cpp).
  // The securities whose refresh stamp of the kind is older than six hours, at most capacity.
  int CollectStaleSecurities(int* buffer, int capacity, int stampKind);
  void ReplaceChartIndicator(const char* name, int count);
  // One's own comment just sent (240 bytes): the chart shows it at once.
  void PassToChart(const char* comment);
  // The comment strip under the chart (null unless the edition has comments); placed along the
  // chart's bottom, 26 pixels high, while comments are on and a chart is shown, else zero-sized.
  CWnd* m_pBulletPanel = nullptr;
  void PlaceBulletPanel(int left, int right, int chartBottom);
  void PageKey(UINT vk);

  int GetScreenCode() const { return m_nScreenCode; }
  int GetScreenKindField() const { return m_nKindField; }
  int GetTrailingSlot() const { return m_nTrailingSlot; }

  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

  // ---- Members (the screen model's; the paging list, history, bars and drag state come with
  // the view's paging and geometry commands).
  int m_nScreenCode = 0, m_nScreenCodeAtStart = 0, m_nPrevScreenCode = 0;
  int m_nKindField = 0, m_nSideField = 0, m_nLowerField = 0;   // 0x10000.., 0x100.., 1..
  int m_nLastSideChoice = 0x100;
  int m_bPanelShown = 1, m_bPanelShownCopy = 1;
  int m_nCurGp = 14;
  int m_nTrailingGp = -1;
  short m_nTrailingSlot = -1;
  int m_nPageGp[50] = {};
  int m_nPageGpNum = 1;
  int m_nActiveCell = 0;
  short m_nSideTab = 0, m_nLowerTab = 0;
  int m_nZstStyle = 0;
  int m_nPendingPeriod = -1;
  int m_nPendingIndicator = -1;
  int m_nKeyUnit = 0;
  int m_bInMulti = 0, m_bPageFilling = 0;
  float m_fBarWidth[kMaxUnits] = {};
  int m_bL2Face = 0;
  int m_bSixPeriod = 0;
  int m_nFirstPeriod = 0;
  int m_nActiveSixCell = 0;
  int m_nCurRelatedTab = 0;
  int m_bZstMoreShow = 0, m_bFxtMoreShow = 0;
  int m_nSideItems = 8, m_nLowerItems = 5;
  int m_bRelatedArea = 1;
  int m_bVerticalBar = 0;
  int m_nRelatedKind = 0;
  int m_nStyleClass = 0;
  int m_bSideWebShown = 0;
  int m_nChartBottom = 0;
  int m_nF10Mode = 0;
  CRect m_rcClient;
  // The paging list and the browsing history.
  CPagingList m_paging;
  std::vector<int> m_history;
  int m_nHistoryCursor = -1;
  int m_bNavigating = 0;
  // The tab bars: period bar 213, tool strip 218, side 194, lower 195, related 196, info 169,
  // vertical screen bar 168.
  CSwitchEx* m_pPeriodBar = nullptr;
  CSwitchEx* m_pToolStrip = nullptr;
  CSwitchEx* m_pSideBar = nullptr;
  CSwitchEx* m_pLowerBar = nullptr;
  CSwitchEx* m_pRelatedBar = nullptr;
  CSwitchEx* m_pInfoBar = nullptr;
  CSwitchEx* m_pVBar = nullptr;
  // The splitter being dragged (0 none, 1 to 3 as HitTestSplitter) and the last XOR line.
  int m_nDrag = 0;
  int m_nDragLast = -10;
  BOOL m_bDragMoved = FALSE;
  BOOL m_bSuppressKeyUp = FALSE;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg void OnTimer(UINT_PTR id);
  // The commands of the fixed view (comviewcmds.cpp).
  afx_msg void OnSideTab(UINT id);
  afx_msg void OnLowerTab(UINT id);
  afx_msg void OnRelatedTabClick(UINT id);
  afx_msg void OnSelectRelatedTab(UINT id);
  afx_msg void OnScreenTab(UINT id);
  afx_msg void OnToggleExtArea();
  afx_msg void OnToggleBullets();    // 23298, also Ctrl+A
  afx_msg void OnBulletSettings();   // 23299
  afx_msg void OnZoomIn();
  afx_msg void OnZoomOut();
  afx_msg void OnMultiStock();
  afx_msg void OnUpdateMultiStock(CCmdUI* ui);
  afx_msg void OnMultiPeriod();
  afx_msg void OnUpdateMultiPeriod(CCmdUI* ui);
  afx_msg void OnReplay();
  // The replay panel (dialog 515), run modally; the tests replace it.
  virtual void RunReplayPanel();
  afx_msg void OnPanChart();
  afx_msg void OnUpdatePanChart(CCmdUI* ui);
  afx_msg void OnHistoryBack();
  afx_msg void OnHistoryForward();
  afx_msg void OnUpdateHistoryBack(CCmdUI* ui);
  afx_msg void OnUpdateHistoryForward(CCmdUI* ui);
  afx_msg void OnCyclePeriodsCmd();
  afx_msg void OnShowIntraday();
  afx_msg void OnCallAuction();
  afx_msg void OnToggleMyStock();
  afx_msg void OnMultiLayout(UINT id);
  afx_msg void OnUpdateMultiLayout(CCmdUI* ui);
  afx_msg void OnToggleSideWeb();
  afx_msg void OnToggleRightPanel();
  afx_msg void OnToggleLevel2Face(UINT id);
  afx_msg void OnToggleTick2Priority();
  afx_msg void OnToggleAutoAuction();
  afx_msg void OnPageCommand(UINT id);
  afx_msg void OnTwoSecurities();
  afx_msg void OnExport();
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnRButtonDown(UINT flags, CPoint pt);
  afx_msg void OnRButtonUp(UINT flags, CPoint pt);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnCustomPage(UINT id);
  // 33187: the intraday screen's chart (slot 0) cycles its lower area; its style read back.
  afx_msg void OnSwitchTrendMode();
  DECLARE_MESSAGE_MAP()

 private:
  // The vertical screen bar's item for the screen: the chart, or the F10 mode's item.
  int VBarSelection() const;
  // The slot of the unit whose rectangle holds the point, -1 none.
  int UnitAt(CPoint pt) const;
  int HitTestUnitConst(CPoint pt) const;
  void ToUnitAt(UINT message, UINT flags, CPoint pt, BOOL activate);

 private:
  int ResolveStartSecurity() const;
  void EnsureKlineScreen();
  int SecurityForRole(const PlannedUnit& p) const;
  CUnitBase* MakeUnit(int slot, int type, int style, UnitCreateInfo& info);
  CUnitBase* MakeRelatedTabUnit(int slot, UnitCreateInfo& info);
  // A plug-in unit of the module registered by name (null without one).
  CUnitBase* MakePluginUnit(int slot, const char* module, UnitCreateInfo& info);
  ArrangeInputs ArrangeInputsFor(int security) const;
};

// The edition minimums of the right panel's width (FixedWidth): 240 with DZVersion, 224 with
// the extended markets and HKVersion or QHVersion.
void ApplyFixedWidthMinimums();

// The one-shot daily-report request of the open-by-kind dispatcher (type 3 then makes the daily
// report unit once).
extern int g_bDayReportRequest;
// The lightning mode of the intraday screen (functions 501 and 508).
extern int g_bLightningMode;
// The intraday chart's arrow-key hold: while it is 1 only slot 0 of the other screens takes the
// arrow keys (no chart sets it in this edition).
extern int g_bZstArrowHold;
// The length of the common-indicator list (functions 301.. up to 300 + the length).
extern int g_nCommonIndicatorCount;
// The F10 mode of the fixed screens (0 none, 1 company data, 2 the script component).
extern int g_nComViewF10Mode;
// The first passes of CollectQuoteSecurities so far (the home overlays join every sixth).
extern int g_nQuoteCollectCount;
