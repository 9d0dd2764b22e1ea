// CComView2, the custom layout view ("定制版面"): the layout's units in the areas of its split
// tree, the unit factory, the layout files read and written, opening layouts and the layout tab
// bar, placement and drawing, the splitters, and the linkage of the units' securities by group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "comm/wire/wireext.h"
#include "units/layoutfile.h"
#include "units/layouttree.h"
#include "units/unitview.h"

class CSwitchEx;
class CTabBar;

// The quote-grid unit (type 8) lives in a library above the views; it installs its maker here at
// start-up (InstallGridViewHooks): the unit for the view, the grid's category page (sub-style -
// 800) and the unit's position. Without it the grid slots stay empty.
using GridUnitMaker = CUnitBase* (*)(UnitCreateInfo& info, CView* view, int category,
                                     int position);
void SetGridUnitMaker(GridUnitMaker maker);

// The option units (types 36 to 45, 63) live in a library above the views; it installs their
// maker here (the unit made and set up for the view, null when it builds none of the type) and
// the hand-over of the layout's option record.
struct LayoutOptionKeys {
  int underMarket = -1;   // underlysetcode
  char underCode[23] = {};
  int leftMonth = 0, rightMonth = 0, strategy = 0, page = 0;   // lmonth, rmonth, cl (defid), pk
};
struct LayoutOptionHooks {
  CUnitBase* (*make)(int type, UnitCreateInfo& info, CView* view) = nullptr;
  void (*apply)(CUnitBase* unit, int type, const LayoutOptionKeys& keys) = nullptr;
  BOOL (*read)(CUnitBase* unit, int type, LayoutOptionKeys* keys) = nullptr;
  // An answer on a connection (1 extended) offered to the unit with the view's requester id.
  void (*answer)(CUnitBase* unit, WORD requesterId, BOOL extended) = nullptr;
  // The security handed to the unit as its underlying; FALSE when the unit takes none.
  BOOL (*underlying)(CUnitBase* unit, int type, int security) = nullptr;
  // The unit's fonts and colours made again after a scheme change.
  void (*scheme)(CUnitBase* unit, int type) = nullptr;
  // A screening-results unit (type 37, style 372) lists the screening's results anew.
  void (*results)(CUnitBase* unit) = nullptr;
  // The monitored underlying of the product at a position of the option product table (-1 none).
  int (*arbitrageUnderlying)(int product) = nullptr;
  // An arbitrage unit (type 43): 0 build its candidates again, 1 recompute, 2 take the parity
  // underlying given; the panel kind of the unit is returned.
  int (*arbitrage)(CUnitBase* unit, int op, int security) = nullptr;
  // A T-quote report's (types 39 to 41) contracts for paging, at most max; the number written.
  int (*pagingList)(CUnitBase* unit, int* out, int max) = nullptr;
};
void SetLayoutOptionHooks(const LayoutOptionHooks& hooks);
const LayoutOptionHooks& GetLayoutOptionHooks();

// The composite ranking unit (type 13) as the layout file keeps it: GPType (its category),
// SortNum (its layout code), NewSortOpt (its basic item set) and the lock of its cell.
struct LayoutRankKeys {
  int category = 6;
  int layoutCode = 2;
  std::string items;
  int locked = 0;
};
struct LayoutRankHooks {
  CUnitBase* (*make)(UnitCreateInfo& info) = nullptr;
  void (*apply)(CUnitBase* unit, const LayoutRankKeys& keys) = nullptr;
  BOOL (*read)(CUnitBase* unit, LayoutRankKeys* keys) = nullptr;
  // A command of the view for the active ranking unit (markets, kinds, its settings); TRUE when
  // the unit took it.
  BOOL (*command)(CUnitBase* unit, UINT id, CWnd* view) = nullptr;
  // The point (view coordinates) lies on an entry of one of its boxes.
  BOOL (*hit)(CUnitBase* unit, int x, int y) = nullptr;
};
void SetLayoutRankHooks(const LayoutRankHooks& hooks);
const LayoutRankHooks& GetLayoutRankHooks();

// The Hong Kong warrant list (type 45) lives in a library above the views: its maker (the unit
// made and created on the view with its panel, null when it cannot be) and its answers (the
// view's requester id, 1 for the extended host).
struct LayoutWarrantHooks {
  CUnitBase* (*make)(UnitCreateInfo& info, CView* view) = nullptr;
  void (*answer)(CUnitBase* unit, WORD requesterId, BOOL extended) = nullptr;
};
void SetLayoutWarrantHooks(const LayoutWarrantHooks& hooks);

// The chart keys of a layout step handed to the chart units the program makes (intraday type 0,
// K-line 1, quote panel 2), through the hook the chart library installs.
struct LayoutChartKeys {
  int areaMode = 0;               // ZstYAxisEmpty / FxtYAxisEmpty
  int subChart = -1;              // ZstStyle, -1 absent
  std::string colorK, expert;     // FxtColorIndex, FxtExpIndex
  BOOL hasList = FALSE;           // ZST_MULGP / FXT_MULGP
  std::vector<int> list;          // the multi-security list
  int curSwitch = 0;
  int showPkxd = 0;               // ShowPkxd
};
using LayoutChartKeysHook = void (*)(CUnitBase* unit, int type, const LayoutChartKeys& keys);
void SetLayoutChartKeysHook(LayoutChartKeysHook hook);
LayoutChartKeysHook GetLayoutChartKeysHook();
// The multi-security list a chart unit shows now (security indices, current entry), read by the
// layout writer; FALSE when the unit keeps none.
using LayoutChartListReader = BOOL (*)(CUnitBase* unit, int type, std::vector<int>* list, int* current);
void SetLayoutChartListReader(LayoutChartListReader reader);
LayoutChartListReader GetLayoutChartListReader();

// The K-line chart's indicator keys of a layout step (WndNum, FXPeriod - 1, Formula%02d), handed
// to the chart and read back for the layout writer through hooks the K-line library installs.
struct LayoutKlineKeys {
  int windows = 0;                // 0 absent
  int period = -1;                // the period type, -1 absent
  std::string formula[10];
};
struct LayoutKlineHooks {
  void (*apply)(CUnitBase* unit, const LayoutKlineKeys& keys) = nullptr;
  BOOL (*read)(CUnitBase* unit, LayoutKlineKeys* keys) = nullptr;
};
void SetLayoutKlineHooks(const LayoutKlineHooks& hooks);
const LayoutKlineHooks& GetLayoutKlineHooks();

// The display mode of a chart unit set by the editing menu: the intraday chart's axis mode
// (type 0) or the K-line chart's display mode (type 1), through the hook the chart library
// installs.
using LayoutChartModeHook = void (*)(CUnitBase* unit, int type, int mode);
void SetLayoutChartModeHook(LayoutChartModeHook hook);

// The stack mode of the layout editing (main-frame command 35916 "單元疊加模式"): giving a cell
// a unit kind adds a tab to the cell instead of replacing its unit.
extern int g_bUnitStackMode;

// Texts of the layout editing.
inline constexpr char kTooManyUnitsText[] = "单元太多,不能再增加单元!";
inline constexpr char kTooManyStackedText[] = "叠加的单元太多,不能增加!";
inline constexpr char kSystemPadFixedText[] = "系统版面不能修改!";

// The delay of the next delayed link of a grid's first row (800, 1500, then 150 ms; the count
// is program-wide and never reset); the call counts one step.
UINT NextDelayedLinkMs();

// Messages of the view.
constexpr UINT kMsgOpenPad = 6657;          // wparam list index or 10000, lparam reopen
constexpr UINT kMsgRefreshPadBars = 6658;
// A cloud-layout tab: wparam the entry of the cloud-data feature list whose address it opens.
constexpr UINT kMsgOpenLinkEntry = 2242;
constexpr UINT kMsgFrameFit = 2128;         // to the main frame: wparam the fitting kind
constexpr UINT kMsgAreaSwitch = 2240;       // an area's switch bar: value index * 100 + position
constexpr UINT kCmdPadMenu = 19400;
constexpr UINT kCmdPadTabFirst = 19401;
constexpr UINT kCmdPadTabLast = 19500;
constexpr UINT kCmdNewBlankPad = 33653;
// The layout editing commands.
constexpr UINT kCmdInsertLeft = 33316, kCmdInsertRight = 33317, kCmdInsertUp = 33318,
               kCmdInsertDown = 33319;
constexpr UINT kCmdDeleteUnit = 33320, kCmdDeleteArea = 35920, kCmdStackSettings = 35921;
constexpr UINT kCmdGroupFirst = 33631, kCmdGroupLast = 33650;
constexpr UINT kCmdAutoSize = 33652, kCmdLockWidth = 33656, kCmdLockHeight = 33657;
constexpr UINT kCmdStartEditing = 33654, kCmdDeletePad = 33655, kCmdEditPadInfo = 33664;
constexpr UINT kCmdSendPad = 33672, kCmdSetUnitId = 35967, kCmdRelatedDblClick = 33660;
constexpr UINT kCmdGridSortFirst = 33673, kCmdGridSortLast = 33678;
constexpr UINT kCmdGridRowFirst = 33691, kCmdGridNoSwitch = 33694;
constexpr UINT kCmdZstAxisFirst = 33680, kCmdZstAxisLast = 33685;
constexpr UINT kCmdFxtAxisFirst = 33688, kCmdFxtAxisLast = 33690;
constexpr UINT kCmdCloseView = 1552;
constexpr UINT kCmdStackMode = 35916;
// Commands the view routes to its units.
constexpr UINT kCmdBatchOps = 7010, kCmdGridTab = 33092, kCmdExport = 33233, kCmdOpenChart = 33291;
constexpr UINT kCmdZstMode = 33187, kCmdWebUnitSettings = 33155;
// Timers of the view.
constexpr UINT_PTR kTimerGroupCycle = 8738;
constexpr UINT_PTR kTimerZxgPlay = 8739;

// The playback cursor a my-stock chart style steps with: 0 in order (60, 109), 1 the odd
// positions (61, 110), 2 the even ones (62, 111); -1 for any other style.
int PlaybackCursorOf(int style);
// One step of the cursors that are not -1 over a list of count: in order +1, odd and even +2;
// on reaching the count they start again at 0, 0 and 1.
void StepPlaybackCursors(int cursors[3], int count);
constexpr UINT_PTR kTimerSecond = 8740;
constexpr UINT_PTR kTimerRelatedGroup = 8741;
constexpr UINT_PTR kTimerUnitFirst = 8752;  // 80 per-unit timers

// Groups of the units (group codes).
constexpr int kGroupIndependent = 7;
constexpr int kGroupFirstLinked = 8;
constexpr int kGroupRelated = 26;
constexpr int kGroupReserved = 27;

// The seven fixed securities in the order of the group codes 0..6.
enum FixedSecurity {
  kFixIFL8 = 0, kFixHS300, kFixZXB, kFixCYB, kFixHSI, kFixSHDP, kFixSZDP, kFixCount
};

// The security the main frame leaves for group 1 of the next layout opened (-1 none), and the
// initial bar count the next K-line unit takes (-1 none).
extern int g_nPadStartSecurity;
extern int g_nPendingBarCount;
// The layouts opened in this process (each open counts one).
extern int g_nPadOpenCount;
// The home passes of CollectShownSecurities so far (the charts' overlays join every sixth).
extern int g_nCollectCount;

// The frame's single-security view (OpenGpInView), set by the main frame.
constexpr int kMaxPagingList = 9900;   // securities of a paging list handed to the single view
// With a paging list (null none) of count securities, position the security's entry in it.
extern int (*g_pfnOpenGpInSingleView)(const char* code, int market, const int* list, int count,
                                      int position);
// The frame's linked layout (ShowGpInPadLayout): 1 when it showed the security there.
struct StockInfo;
extern int (*g_pfnShowGpInPadLayout)(const StockInfo* security);

// The 100 ms throttle of the links from units (shared by every layout view): TRUE when a link at
// the time may go on (and records it).
BOOL PassLinkThrottle(DWORD now);
void ResetLinkThrottle();

#pragma pack(push, 1)
// What a layout view tells the formula engine's callbacks about itself (400 bytes).
struct LayoutViewRecord {
  char name[50];          // +0   the layout's name
  char title[50];         // +50  its title (ShowName)
  char file[260];         // +100 its file name ("pad\stem.sp")
  int32_t loadCount;      // +360 layouts opened in this process
  int32_t linkMode;       // +364 RelType, 1 in place of 2 without a linked follower
  int32_t current;        // +368 1: the current view while the frame runs and is not minimised
  BYTE reserved[28];      // +372
};
#pragma pack(pop)
static_assert(sizeof(LayoutViewRecord) == 400, "the layout view record is 400 bytes");

class CComView2 : public CUnitView, public CLayoutTreeHost {
  DECLARE_DYNCREATE(CComView2)
 public:
  CComView2();
  ~CComView2() override;

  // Escape in the view: the layout shown before the current one opens again (once; TRUE), FALSE
  // when none is remembered or it is gone.
  BOOL GoBackToPreviousLayout();

  // ---- Factory and securities.
  void CreateUnit(int security, int type, int style, int position, CUnitBase*& slot);
  int SetUnitSecurity(CUnitBase* unit, int security, int force);
  int HasPlainGridUnit();
  // The active unit's list when it is a quote grid (type 8): the number written, 0 otherwise.
  int GetGridList(int* out, int max);
  // The active unit when it is a quote grid, null otherwise.
  IListUnit* GetGridObject();
  int HasPyUnit();
  // Arms the one-shot timer 8752 + index that links the unit's group after NextDelayedLinkMs.
  void StartRefreshTimer(int index);

  // ---- Services to the main frame (comview2services.cpp).
  // The securities the layout shows for the frame's batch snapshots (message 4049): home-market
  // ones on the home pass, extended ones on the extended pass; lists of at most 50 without
  // duplicates. filter: an extended security that the extended trade test excludes is taken
  // only with it.
  void CollectShownSecurities(std::vector<const StockInfo*>* home, std::vector<const StockInfo*>* ext,
                              BOOL extendedPass, BOOL filter);
  // The home-market securities whose supplementary record (the second with secondStamp) arrived
  // more than 15 seconds ago, at most capacity (timers 9 and 10).
  int CollectStaleSecurities(int* list, int capacity, BOOL secondStamp);
  void DescribeView(LayoutViewRecord* record);
  // 1 when an intraday chart (up to the first empty slot) has not yet asked for its data.
  int HasChartWithoutData();
  // The client area less the layout switch bar.
  void GetUnitAreaRect(CRect* rect);
  // 6161: the extended host logged in again in the background.
  LRESULT OnRefreshAll(WPARAM wParam, LPARAM lParam);
  // New radar hits: to every radar unit of the layout.
  LRESULT OnWarnUpdate(WPARAM wParam, LPARAM lParam);
  int m_bRepaintPending = 0;   // deactivated while a chart had not asked for its data
  // Message 4045: grid pages and pushed data before the base routes the answer.
  LRESULT OnLayoutAnswer(WPARAM wParam, LPARAM lParam);
  int GetCurrentSecurity() override;
  BOOL IsSlotUsable(int index, int mask) override;
  int FindUnitAt(int x, int y);
  int HasGroup(int group);
  int SameGroup(int a, int b);
  int IsViewSecurity(int security);
  int FindAreaOfUnit(int index) const { return m_Tree.FindAreaOfPosition(index); }
  int ShownUnitOfArea(int index) const;
  int IsShownInArea(int index) const;
  int FixedSecurityOf(int group) const;
  int GroupSecurity(int group) const;

  // ---- Layout files and opening.
  BOOL LoadLayout(const char* stem);
  void SaveLayout(int cmdNum);
  void ReadGroupSecurities(const char* file, BOOL* needExt);
  void WriteGroupSecurities(CLayoutFileWriter& w);
  void EnsureExtHost(BOOL* done);
  void ResolveFixedSecurities();
  void ResetUnitSettings();
  LRESULT OnOpenPad(WPARAM wParam, LPARAM lParam);
  LRESULT OnRefreshPadBars(WPARAM wParam, LPARAM lParam);
  void NewBlankLayout();
  int GetPadBarMode() const;
  void FillPadTabs(int sel);
  static constexpr int kMarketBarHeight = 28;
  static constexpr int kLeftTabsWidth = 80;
  // 0 no market pages, 1 the market-page bar, 2 the market pages in the left tab bar (which this
  // view does not make: they go into the market-page bar).
  int GetMarketBarMode() const;
  // The left tab bar exists and holds the layouts (bar mode 3) or the market pages (market mode 2).
  BOOL LeftTabsShown() const;
  void FillMarketBar();

  // ---- Placement and drawing.
  void SetUnitRect(int index, const CRect& r, int paintMode);
  void Relayout(int paintMode);
  void RecalcLayout();
  void DrawEmptyCell(CDC* dc, int index);
  void DrawSplitters(CDC* dc);
  // The split bar under a point (the last whose band holds it), -1 for none.
  int SplitBarAt(CPoint pt) const;
  // The drop of a splitter drag at the point: the first child takes the share up to the point
  // when it lies strictly between 3 and 97 % and neither side has its size locked along the
  // drag. TRUE when the split moved.
  BOOL DropSplitBar(int i, CPoint pt);

  // ---- Linkage.
  int ChangeSecurity(int security, int force, int wait, int renewId);
  // The security as underlying of the option units of the active grid's group when that grid
  // shows the option-underlying list (3337); TRUE when one took it.
  BOOL UnderlyingToOptionUnits(int active, int security);
  // The option units of the active unit's group show the current strategy anew (5446, 0): with
  // selectBoard the last board (types 37, 39, 42) becomes the active unit first.
  void LinkOptionUnits(int selectBoard);
  // After a board's quote answer: the order box repaints, the P&L and risk units refresh (5446,
  // 1), the mini intraday chart refreshes (or, from a board, takes its data again).
  void RefreshOptionUnits(int fromBoard);
  // After a strategy screening: the view's screening-results unit lists the results anew.
  void CallStrategyUnit();
  // ---- Arbitrage quotes: one monitored underlying a tick of timer 34952 into the view's table.
  // The next product's underlying asked for (request 9425) while the view holds an arbitrage
  // unit; the first use after a reset needs an extended host of version 3.259 or later.
  void RequestArbitrageQuotes();
  // Answer kind 47: merged into the table, then every arbitrage unit recomputes.
  void TakeArbitrageAnswer();
  // The table's row of a contract (market, the first eight bytes of its code), or null.
  const wire::ArbitrageRow* FindArbitrageRow(int market, const char* code) const;
  const wire::ArbitrageRow* ArbitrageTable() const { return m_ArbTable.empty() ? nullptr : m_ArbTable.data(); }
  int ArbitrageCount() const { return m_nArbCount; }
  // Flag 0 restarts the rotation and timer 34952; every arbitrage unit (flag 1: the my-arbitrage
  // panels only) builds its candidates again and recomputes.
  void RefreshArbitrageUnits(int flag);
  // The parity panels take the security as their underlying.
  void SetParityUnderlying(int security);
  // After a colour or font change (2238): each option unit's scheme operation, then its repaint.
  void ReapplyUnitSchemes();
  void LinkFromUnit(int index, int wait, int x, int y, int renewId);
  void OpenInSingleView(int index, int security);
  int HasLinkedFollower(int skipHidden);
  int IsClickLinked();
  int NextListSecurity(int security, int down);
  void OnRelatedGroupTimer();
  void OnGroupCycleTimer();

  // ---- The tree's host.
  int TreeUnitCount() const override { return m_Slots.nCount; }
  void TreeAddUnit(AreaUnit& entry, int security, const CRect& rect) override;
  int TreeGroupSecurity(int groupIndex) const override;
  void TreeHandGroupSecurity(const AreaUnit& entry) override;
  void TreeInfoBox(const char* gbText) override;
  BOOL TreeUpdateSwitchBar(LayoutArea& area) override;
  void TreeDestroySwitchBar(LayoutArea& area) override;
  void TreeSetUnitRect(int position, const CRect& rect, int paintMode) override;
  int TreeAutoSize() const override { return m_nAutoSize; }
  int TreeSwitchBarHeight() const override { return m_nAreaBarHeight; }
  COLORREF TreeSplitterColour() const override;

  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CLayoutTree& Tree() { return m_Tree; }

  // ---- Command routing (comview2route.cpp).
  // The quote grid a list command goes to: the active one (activeFirst), else the first other;
  // -1 for none.
  int GridForCommand(BOOL activeFirst) const;
  void CommandToGrid(int grid, UINT id);
  void RouteGridCommand(UINT id);
  void RouteListCommand(UINT id);
  void RouteExtListCommand(UINT id);
  void RouteExtCategoryCommand(UINT id);
  // The extended host, connected on demand; FALSE when it cannot be used.
  BOOL EnsureExtLink();
  // flag 0 with a stacked cell: its next tab; else the chart function of the active unit.
  void OpenChartOrNextTab(int flag);
  void OnExport();
  static BOOL IsRoutedCommandId(UINT id);
  BOOL RouteCommand(UINT id);
  BOOL UpdateRoutedCommand(CCmdUI* ui);

  // ---- Input (comview2input.cpp).
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The message to the active unit when it passes mask 21 (0 otherwise).
  LRESULT ForwardToActive(UINT message, WPARAM wParam, LPARAM lParam);
  // The active unit's answer to Esc; 0 without a live active unit.
  LRESULT SendEscToActive();
  void ShowEditMenu(CPoint screen);
  // The layout menu (19400, the "设置版面" tab) under the layout tab bar.
  void OnPadMenu();
  // The view's program messages (the table of its window procedure); TRUE when handled.
  BOOL HandleProgramMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  afx_msg void OnKeyUp(UINT ch, UINT rep, UINT flags);
  afx_msg void OnChar(UINT ch, UINT rep, UINT flags);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnRButtonDown(UINT flags, CPoint pt);
  afx_msg void OnRButtonUp(UINT flags, CPoint pt);

  // ---- Layout editing (comview2edit.cpp).
  void OnInsertCell(UINT id);
  void OnSetUnitKind(UINT id);
  void OnDeleteUnit();
  void OnDeleteArea();
  void OnStackSettings();
  void OnSetGroup(UINT id);
  void OnToggleAutoSize();
  void OnLockWidth();
  void OnLockHeight();
  // Locks the active area's width (or height) at its size now, or frees it.
  void ToggleSizeLock(BOOL width);
  void OnGridSortMode(UINT id);
  void OnGridRowMode(UINT id);
  void OnIntradayAxisMode(UINT id);
  void OnKlineAxisMode(UINT id);
  void OnRelatedListDblClick();
  void OnSetUnitIdentifier();
  void OnStartEditing();
  void OnNewBlankLayout();
  void OnDeleteLayout();
  void OnEditLayoutInfo();
  void OnSendLayout();
  void RemoveUnit(int index);
  // The grid of unit a takes the layout's sort and row modes and loads its list again.
  void ReloadGridWithModes(IListUnit* grid, int a);
  void FinishEditing(int flag);
  void UpdateTitle();
  // The enabling and check of an editing command (FALSE when the id is none of them).
  BOOL UpdateEditCommand(CCmdUI* ui);
  void OnEditCommand(UINT id);
  static BOOL IsEditCommandId(UINT id);
  // The active composite ranking's commands (markets 3000..3200 and 33133..33145, its settings
  // 33651): TRUE when the id is one while such a unit is active (and, with no handler info, run).
  BOOL RunRankCommand(UINT id, int nCode, AFX_CMDHANDLERINFO* pHandlerInfo);
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // The units not removed.
  int LiveUnitCount() const;
  // The number of the "STEP" section the unit is written to, -1 when it is not written.
  int StepNumberOfUnit(int position);
  BOOL IsSystemPad() const { return m_nPadKind == 1; }
  BOOL IsTempPadNow() const { return m_nCurPadIndex == kTempPadIndexOfView; }
  static constexpr int kTempPadIndexOfView = 10000;

  // ---- The current layout.
  int m_nPadKind = -1;                 // -1 none, 0 user, 1 system, 2 cloud
  BYTE m_byPadGroup = 0;               // UserPadFlag
  int m_nKeyGuyToExtern = 0, m_nUnsizeMode = 0, m_nAutoFitMode = 0, m_nRelType = 0;
  int m_nAutoSize = 0, m_nFixMode = 0;
  int m_nCurPadIndex = -1;             // 10000 for the temporary layout
  char m_szName[50] = {};
  char m_szPrevName[50] = {};   // the layout shown before this one (by name and kind), "" none
  int m_nPrevKind = 0;
  BOOL m_bEscapeBack = FALSE;   // opening the previous layout: it is not remembered in turn
  char m_szShowName[50] = {};
  std::string m_strLoadName;
  int m_bLoading = 0, m_bTempPad = 0, m_bNoSave = 0;
  int m_nGroupGp[20] = {};             // groups 8..27
  short m_nGroupSource[20] = {};       // the unit that last set each group, -1 none
  int m_nFixedGp[kFixCount] = {};
  int m_nZxgCursor[3] = {-1, -1, -1};  // sequential, odd, even playback cursors
  // The my-stock at the cursor of a playback style, -1 when the cursor is outside the list.
  int PlaybackSecurity(int style, const std::vector<int>& myStocks) const;
  void OnZxgPlayTimer();
  static std::vector<int> MyStocksList();
  int m_nRelatedGp = -1, m_nLastRelatedSent = -1, m_nRelatedUnit = -1;
  int m_bRelatedTimerArmed = 0;
  // Per-unit layout values the units do not keep.
  int m_nGPType[kMaxUnits] = {}, m_nBlockFlag[kMaxUnits] = {}, m_bGridFlag[kMaxUnits] = {};
  int m_nZAFMode[kMaxUnits] = {}, m_nLineSelMode[kMaxUnits] = {}, m_nGridNoSwitch[kMaxUnits] = {};
  int m_nZstYAxisEmpty[kMaxUnits] = {}, m_nFxtYAxisEmpty[kMaxUnits] = {};
  int m_nGlhqToZst[kMaxUnits] = {};
  int m_bSecuritySubstituted[kMaxUnits] = {};   // a multi-security entry took the composite
  char m_szCfgName[kMaxUnits][128] = {};
  char m_szFeatureId[kMaxUnits][128] = {};
  float m_fBarWidth[kMaxUnits] = {};   // the K-line bar width of each unit index
  int m_nAreaBarHeight = 20;
  int m_nPadBarHeight = 20;
  int m_bEditMode = 0;
  int m_nDragBar = -1;                 // the split bar being dragged
  int m_nDragKind = 0;                 // 1 a vertical splitter, -1 a horizontal one
  static constexpr int kNoDragLine = -100000;
  int m_nDragLineAt = kNoDragLine;     // where the drag line is drawn
  int m_nHoverKind = 0;                // the splitter under the mouse: 1, -1, or 0 none
  std::vector<wire::ArbitrageRow> m_ArbTable;   // made on first use, kMaxArbitrageRows rows
  int m_nArbCount = 0;
  int m_nArbPos = -1;                             // the rotation's product, -1 after a reset
  int m_nHoverUnit = -1;
  int m_nKeyGuyFlag = 0;               // the keyboard wizard runs for the view
  CSwitchEx* m_pPadBar = nullptr;      // the layout tab bar (9985)
  CSwitchEx* m_pMarketBar = nullptr;   // the market-page bar (9986), kMarketBarHeight at the top
  CTabBar* m_pLeftTabs = nullptr;      // the left tab bar (111), kLeftTabsWidth at the left
  int m_nNextBarId = 12000;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void StopLayoutTimers();
  void ApplyPreCreationKeys(const char* file, int n, const LayoutStepKeys& k, int position,
                            BOOL* needExt);
  void ApplyPostCreationKeys(const char* file, int n, int position);
  int ActiveGroup() const;
  void LinkAfterKey(int a);
  void DrawDragLine(int at);
  CLayoutTree m_Tree{this};
};

class CMenu;
// Fills the two unit-kind popups of the editing menu from the insert-unit map: the market groups
// and market pages in popups of their own, the plug-in modules that offer a unit at the end.
void FillUnitKindMenus(CMenu* quotes, CMenu* trading);

// The layout list index of the view's open request for a type-name lookup ("Com2").
CComView2* AsComView2(CView* view);
