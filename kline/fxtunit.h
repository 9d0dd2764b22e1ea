// FXT_UNIT, the K-line analysis chart unit (unit types 1, 14 and 7): the chart object as a unit of
// an analysis view and its unit procedure.
#pragma once

#include <functional>

#include "drawing/selfline.h"
#include "kline/fxtchart.h"
#include "trade/chartorders.h"

// The points of a wave tool from its two placed points (pixels, integer arithmetic): tools 4146
// "M頭W底" (5), 4149 "三浪線" (4), 4147 "頭肩型" (7), 4148 "五浪線" (6), 4150 "八浪線" (9);
// point k >= 2 at x1 + (k - 1)(x1 - x0). The count written to out (room for 9), 0 for any other
// tool.
int FxtWaveToolPoints(int tool, POINT p0, POINT p1, POINT* out);
// A drawing point with Ctrl: y moved to the nearest of the bar's open, high, low and close (toY
// maps a price), *price set; 0 when y lies more than 20 pixels beyond the outer levels.
int FxtSnapToBar(const BarRecord& bar, const std::function<int(double)>& toY, int y, float* price);

class CCmdUI;

constexpr int kFxtClosedRing = 16;
// The default indicators a new window takes when the closed ring is empty, in turn (the position
// program-wide, advanced modulo 11).
constexpr int kFxtDefaultWindowNames = 11;
extern const char* const kNewWindowNames[kFxtDefaultWindowNames];
extern int g_nNextNewWindow;

class CMenu;
// The sub-menu of menu 472 for an object the hit test found in a window (kind and slot name):
// 100 an expert system and 101 a colour K-line while the chart shows a system indicator.
int FxtMenuAreaOf(int window, int kind, const char* name, bool systemShown);
// The sub-menu made ready for its position: the expert-system and colour-K texts (100, 101), the
// periods (5), the templates and periods (0, 1), no pattern items for second periods (8).
void PrepareFxtMenu(CMenu* sub, int position, bool secondPeriod, bool lockedLine = false);
// Unit commands of the windows and templates: the window count (lparam 0 leaves two-window
// mode), a template applied (lparam nonzero: bound to the security) and undone.
constexpr UINT kCmdWindowCount = 1145, kCmdApplyTemplate = 1156, kCmdUndoTemplate = 1157;
constexpr UINT kCmdSaveTemplate = 1155, kCmdTemplatesChanged = 1164;
// The layout class of the unit changed (wparam: the class before).
constexpr UINT kCmdLayoutClass = 1163;
// Unit message 2259: the information panels of the value shown; the host view's command that
// enlarges a unit; the main frame's intraday and lightning charts.
constexpr UINT kFxtMsgShowInfoPanels = 2259, kFxtCmdEnlargeUnit = 33291;
constexpr UINT kFxtCmdIntraday = 4331, kFxtCmdLightning = 4338;
// The corner buttons' commands: the host view's quote panel, the main frame's marks dialog.
constexpr UINT kFxtCmdQuotePanel = 4021, kFxtCmdMarksDialog = 1928;
// Pattern-matching selection over the dragged interval.
constexpr UINT kCmdPatternMatch = 1144;
// 1156's lparam when the security's binding applies it as the security is shown.
constexpr LPARAM kTemplateBoundOnShow = 2;
constexpr UINT kUmBarReplay = 5075;          // the bar-by-bar replay on or off
constexpr WPARAM kTimerReplay = 4373;        // every 100 ms: the replay's next bar
constexpr UINT kCmdBreakoutFirst = 33695, kCmdBreakoutLast = 33699;
// The indicator choosers' unit commands (1126 main chart, 1129/1130 a window) and their ids.
constexpr UINT kCmdMainIndicator = 1126, kCmdWindowIndicator = 1129, kCmdSelectedWindowIndicator = 1130;
constexpr UINT kCmdChooseMain = 33252, kCmdAddMain = 33253, kCmdChooseExpert = 33035, kCmdChooseColorK = 33036;
constexpr UINT kCmdCommonFirst = 33996, kCmdSubIndicatorMain = 34018, kCmdAddSub = 34019, kCmdChooseSub = 34020;

// The shared next-bar time one bar of the period further (message 2239): day periods the next
// weekday; minute periods with bars from the sessions and the last bar's minutes (extended
// securities count on from it). Date 0 (no sandbox) stays.
void AdvanceNextBarTime(LONG* date, LONG* seconds, int period, const SessionTable& sessions,
                        BOOL extended, BOOL hasBars, int lastBarMinutes);

class FXT_UNIT : public CFxtChart {
 public:
  // independent: unit type 14; multiSecurity: sub-style 121; barWidths: the view's bar-width
  // block, one entry a unit position, or null.
  FXT_UNIT(const UnitCreateInfo* info, BOOL independent, BOOL multiSecurity, float* barWidths);
  ~FXT_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDeactivate() override;
  int GetPeriodIndex() const override { return m_nPeriodIndex; }
  BOOL IsLoadingData() const override { return m_bLoading; }

  // 1143: the interval statistics of the visible bars (wholeView) or of the two interval marks;
  // FALSE when there is no range.
  BOOL OpenIntervalStat(bool wholeView);
  // Runs the dialog modally; the tests replace it.
  virtual void RunIntervalStat(class CIntervalStatDlg* dlg);
  // 6064: the sandbox replay (dialog 11041) over the loaded bars; its 2249 shows its bars, and
  // the chart's own are loaded again when it closes.
  BOOL OpenSandbox();
  // 5075: the bar-by-bar replay started from no bar shown, or ended with every bar held shown
  // (adjusted again over all of them).
  void ToggleReplay();
  // Timer 4373: one more bar shown, merged and drawn; the replay ends once every bar is shown.
  // Backward and fixed-date adjustment show every bar at once, so their replay ends at the tick.
  void StepReplay();
  // The unadjusted bars copied over the first count and adjusted again (the adjustment in force).
  void AdjustShownBars(int count);
  virtual void RunSandbox(class CMockDlg* dlg);
  class CMockDlg* m_pMock = nullptr;
  // The fixed-date adjustment dialog (689) run modally: IDOK when it stored a date.
  virtual INT_PTR RunFixedAdjust();

  // ---- Mouse, points in view coordinates (the unit's own in HitTestObject). The move: 0 when
  // it was the point of the last one.
  int OnMouseMove(int x, int y);
  int OnLeftButtonDown(int x, int y);
  int OnLeftButtonUp(int x, int y);
  // On window 1 or lower the two-window toggle; off the K-line bars the crosshair turned off
  // when on, else on at the point.
  int OnDoubleClick(int x, int y);
  // The right button pressed: pan drag, date-axis drag or a drag box started.
  int OnRightButtonDown(int x, int y);
  // The right button released: the sub-menu of the point (or of the drag box) of menu 472; -1
  // when none applies, 0 when a pan or date-axis drag only ended.
  int ShowContextMenu(int x, int y);
  // The sub-menu position of a point: 0..8, 100 an expert system, 101 a colour K-line, -1 none.
  int HitTestMenuArea(int x, int y);
  bool InIntervalSelection() const override { return m_bBox || CFxtChart::InIntervalSelection(); }
  int m_bRightDown = 0, m_bDateDrag = 0;
  POINT m_ptRightDown = {-1, -1};
  int m_nMenuShown = -1;                     // the sub-menu last tracked
  // 1145: the number of windows; closed technical indicators go on the ring.
  LRESULT SetWindowCount(int n, BOOL keepTwoWindow);
  // Double click on window w >= 1: the main chart and that window alone, or all again.
  void ToggleTwoWindows(int w);
  // 1156, 1157 and the binding of the security applied when it is shown.
  LRESULT ApplyTemplate(int t, BOOL bind, BOOL reload);
  LRESULT UndoTemplate();
  // The security's bound template applied (true), else the template undone (false).
  bool ApplyBoundTemplate();
  // 5084 after the base set the security: overlays dropped when the layout class changed, then
  // the bound template, else the new class's windows (1163) or the template undone.
  void AfterSecurityChange(int previousClass);
  // 1163: the windows, count and system formulas saved into the previous class's tables and
  // those of the current class loaded (standalone full-chart units only).
  LRESULT ChangeLayoutClass(int previousClass);
  // The layout class of a security of the store.
  virtual int LayoutClassOf(int index) const;
  // 5098: the chart's state for outside modules.
  void FillChartState(struct FxtChartStateRecord* out) const;
  // 33695..33699 (type = id - 33695): 0 and 1 the upper and lower breakout line taken for
  // dragging; 0 without a security or when the question is answered No.
  int BreakoutLineCommand(int type);
  // Pan mode on (the hand cursor: drags move the bars and the values) or off; off with keepLast
  // keeps the panned bars, else the chart ends at the newest bar again.
  void SetMoveCursorMode(BOOL on, BOOL keepLast);
  // 1126: the main chart's indicator, expert system or colour K-line from the chooser; 1129 and
  // 1130: a window's. A formula flagged as not compiled is refused silently.
  LRESULT ChooseMainIndicator(UINT id);
  LRESULT ChooseWindowIndicator(UINT id, BOOL useCommandWindow);
  // The chooser run modally (the tests answer it): FALSE when cancelled. mode 2 lists the
  // tradable formulas only.
  virtual BOOL RunIndexChooser(int kind, int* number, BOOL* special, int mode = 0);
  // 6065: the tradable indicator chosen for the security; when the run window of it accepts, it
  // replaces window 0's main indicator.
  LRESULT TradeIndicator();
  // The indicator's strategy run window opened (the tests answer it): nonzero when accepted.
  virtual BOOL OpenIndicatorRun(CWnd* mainWnd, int gpIndex, int period, const char* indicator);
  // 1144: the marked interval's bars handed to the deep-data module as the engine's records.
  LRESULT HandPatternToDeepData();
  int m_bTemplateApplied = 0, m_nWindowsBeforeTemplate = 1, m_bMainShownBeforeTemplate = 1;
  char m_szNamesBeforeTemplate[kFxtWindowNames][kFxtNameSize] = {};
  // The chart object under the point into the selection (window, kind, slot, value); 1 on a hit.
  int HitTestObject(int x, int y);
  BOOL IsOverBarBody(int window, int slot, int bar, int y) const;
  int HitTestFormulaSignal(int window, int slot, int bar, int x, int y);
  // The cursor images; the tests record them.
  enum { kCursorArrow, kCursorCross, kCursorHand, kCursorMove, kCursorSplit, kCursorNoDrop,
         kCursorLink, kCursorCopy, kCursorDraw, kCursorText };
  virtual void SetMouseCursor(int shape);
  // The mouse confined to a rectangle of the unit; null releases it.
  virtual void ClipMouse(const RECT* unitRect);
  // The chart-order and cancel confirmations: IDOK to go on.
  virtual BOOL ConfirmOrderChange(const char* gbText);
  // The chart-order confirmation (kind 1 buy to open, 2 sell to open, 3 close) run modally: TRUE
  // on OK with its quantity in *lots.
  virtual BOOL RunLineOrder(int kind, int* lots);
  // The history-day window of the bar (Enter on a day bar).
  virtual INT_PTR RunHisDay(const BarRecord& bar, float reference);
  // A message posted to the main frame.
  virtual void PostToMainFrame(UINT message, WPARAM wParam, LPARAM lParam);
  // A message posted to the host view.
  virtual void PostToView(UINT message, WPARAM wParam, LPARAM lParam);
  // A press on a mark layer's icon: the ex-rights marks ask for command 33768, the FC marks for
  // message 2258 with the mark's value when the user holds right 105.
  void PressMarkLayer(int kind, int value);
  void ResetMouseState();

  static constexpr int kPanDragging = 0x10000;
  static constexpr int kNoOrderDrag = -2;
  POINT m_ptMouse = {-1, -1};
  int m_bKeyMoved = 0;
  int m_bLeftDown = 0;
  int m_nAnchorBar = -1, m_nAnchorWindow = -1;
  float m_fAnchorValue = 0;
  int m_bPanMode = 0, m_nPanField = 0;
  int m_bBox = 0, m_bBoxCorner = 0;
  POINT m_ptBoxAnchor = {}, m_ptBoxCorner = {};
  int m_bSplitter = 0, m_nSplitterWindow = -1, m_nSplitterY = -1;
  int m_nSelValue = 0, m_bSelDragged = 0, m_bSelCopy = 0, m_nSelBar = -1;
  int m_nSelOrder = -1;                      // the chart order selected
  int m_nOrderDrag = kNoOrderDrag;           // the item dragged, -1 a new order
  int m_nOrderStartY = 0, m_nOrderXorY = -1;
  ChartOrderItem m_OrderDragItem = {};
  int m_nAlertDrag = -1, m_nAlertStartY = 0, m_nAlertXorY = -1;
  int m_nCursorSet = 0, m_nCursorShape = -1;
  POINT m_ptTip = {-1, -1};
  BarRecord m_CursorBarCopy = {};
  SHORT m_ClosedRing[kFxtClosedRing] = {};
  SHORT m_nClosedPos = 0, m_nClosedCount = 0;
  // The recently closed technical indicators: pushed over the oldest, the newest taken first
  // (-1 when empty).
  void PushClosedIndicator(int number);
  int PopClosedIndicator();

  // ---- User lines (unit coordinates). The line being placed has index -10.
  int BeginSelfLine(int x, int y);
  void SnapSelfLinePoint(CDC* dc, int x, int y, int line);
  void DragSelfLine(CDC* dc, int x, int y);
  int PaintSelfLine(CDC* dc, int line, int normal);
  POINT SelfLinePointToScreen(int line, int point);
  // A point's stored price as the chart shows it (through the adjustment ratio when the line
  // follows it).
  float DisplayedPrice(SELFLINE& line, int point) const;
  void SetSelfLinePoint(int x, int y, int line, int point);
  void PaintSelfLines(CDC* dc);
  int CalcSelfLineRegression(int x0, int x1);
  // A line's per-kind inputs beside its points (values, extra points, the bar x table); false
  // when the line shows nothing.
  bool PrepareSelfLineKind(const SELFLINE& line, POINT* points, const RECT& clip, const void** values,
                           int* valueCount);
  int HitTestSelfLines(int window, int x, int y);
  void SelfLineCommand(UINT id);
  // The enabling and check of drawing command ui; 0 for other commands.
  int UpdateSelfLineCommand(CCmdUI* ui);
  int GetCurrentTool() const { return m_nCurrentTool; }
  // The text of a new text note (dialog 469): FALSE when cancelled or empty.
  virtual BOOL AskSelfLineText(SELFLINE* line);
  // The line properties dialog (880) on the record: TRUE on OK.
  virtual BOOL EditSelfLine(SELFLINE* line, const BarRecord* chartBars, const BarRecord* rawBars);
  // The chart's questions and refusals about lines (AppMessageBox on the view).
  virtual int SelfLineMessage(const char* gbText, UINT style);
  void ResetSelfLineState();
  // The part of a user line under the point without selecting it: point n + 1, 0 the body, -1
  // no line.
  int SelfLinePartAt(int x, int y);
  // The chart's mouse with user lines: 1 when the press, move or release was theirs.
  int OnSelfLinePress(int x, int y);
  int OnSelfLineMove(int x, int y);
  int OnSelfLineRelease(int x, int y);
  void PlaceSelfLinePoint(int x, int y);
  // The line placed: the wave template, the text asked, the drawing defaults, the line added.
  void FinishSelfLine();
  void RestoreSelfLineBand(CDC* dc);
  // The step on the view's DC, or with none when there is no view.
  void OnLineDC(const std::function<void(CDC*)>& step);
  // The window's security index (-1 the chart's own) and its line name ("STANDK" for a K-line).
  bool WindowShowsKLine(int w) const;
  const char* WindowLineName(int w) const;
  int m_nCurrentTool = 0, m_bPlacing = 0, m_nPlacedCount = 0;
  int m_bRubberShown = 0, m_bThirdShown = 0;
  SELFLINE m_NewLine = {};
  int m_nLineWindow = 0;
  RECT m_rcLineWindow = {};
  POINT m_RawPoints[9] = {}, m_DrawPoints[9] = {};
  int m_SnapFlag[9] = {};
  float m_SnapPrice[9] = {};
  int m_nCtrlSnapFlag = 0;
  float m_fCtrlSnapPrice = 0;
  int m_nSelectState = 0, m_nSelectedLine = -1, m_nGrabbedPart = 0;
  POINT m_ptLastMouse = {};
  int m_bDragStarted = 0, m_bLineDrag = 0;
  POINT m_ptPlacePress = {};
  float m_fLineValues[3] = {};
  std::vector<int> m_LineBarX;   // the cycle tools' bar x table, from the line window's left

  CSecurityListBar m_ListBar;   // the multi-security strips (select button and tabs), made with the unit
  int m_nHostFlag = 0;        // 5089: the unit value
  int m_bRefreshPending = 0;  // a pushed change waits for the 500 ms timer

 private:
  // The chart through the unit's off-screen picture.
  void Repaint();
  // 5086: wparam 0 asks the first page, any other resets without a request.
  void RequestData(WPARAM wParam);
  void ChangePeriod(int period, BOOL reload);
  // selector: the key message's repeat selector (Ctrl+Left/Right move 4 bars for 1, 40 for 2).
  int OnKey(int key, int selector);
  // Message 5097 of the history-day window: the keyboard cursor one bar back (or on with next),
  // the cursor bar and the previous close published; the bar's date, -1 outside the day period.
  LRESULT StepHisDay(BOOL next);
  // Left (-1) and Right (+1): the key cursor turned on, moved, or the view scrolled with Shift.
  void OnCursorKey(int step, int selector);
  // Home and End with a cursor on: the first or last visible bar, with Ctrl the first or last bar.
  void OnHomeEnd(bool end);
  // The key cursor on the bar (clamped to the loaded bars), the crosshair off.
  void PlaceKeyCursor(int bar);
  // After the cursor moved: its bar's figures, the data window, the published cursor, the view.
  void CursorMoved();
  void ZoomOut();
  // Shift+Up/Down: the cursor one pixel up or down, kept off the top 20 and the date strip.
  void MoveCursorY(int dy);
  // numpad * and / (Home and End without a cursor): the next or previous common indicator
  // posted to the view; 0 when the list names nothing the chart can show.
  int StepCommonIndicator(bool next);
  // Space: the interval marks, the statistics dialog once both are set.
  void MarkInterval();
  void OnDeleteKey();
  LRESULT DeleteSelectedObject();   // 1147
  LRESULT OnEnter(WPARAM wParam);   // 1142
  // Mouse helpers, unit coordinates.
  void OnViewDC(const std::function<void(CDC*)>& draw);
  void XorHLine(CDC* dc, int y, COLORREF colour);
  void XorBox(CDC* dc);
  int WindowAt(int x, int y, bool plotOnly) const;
  int BorderAt(int y) const;        // the window whose bottom border lies at y, -1 none
  bool InDateStrip(int x, int y) const;
  int ChartOrderAt(int y) const;
  int AlertLineAt(int x, int y) const;   // 1 upper, 2 lower, 0 none
  void CrosshairTo(int x, int y);
  void ZoomToBox(int x0, int x1);
  void DropSplitter(int y);
  void DropAlertLine(int y);
  void DropChartOrder(int y);
  void DropIndicator(int x, int y);
  LRESULT OnChartCommand(UINT message, WPARAM wParam, LPARAM lParam);
  int FirstFormulaSlot(int w) const;
  void FillNewWindow(int w, const char* name);
  void ClearFormulaSlots(int w, bool all);
  void RebuildFromNames();
  // 1135: which 0 removes both formulas, 1 the expert system, 2 the colour K-line; 0 when the
  // formula is refused.
  LRESULT SetExpertOrColorK(int which, int number);
  // 1128 and 1136 on the selected indicator, else on the selected window's last indicator.
  LRESULT OnFormulaCommand(UINT command);
  // 1128 with an output selected: 0 when the engine has no information for it.
  FxtIndicator* SelectedIndicator() const;
  int ShowSelectedParams(FxtIndicator* ind);
  int IndicatorCommand(UINT command);
  // 1146: the indicator's formula written to "<program>tmp/<name>.tni" and the file handed to the
  // chat module (a swap record of kind 3). FALSE when the name is no bare file name (the caller
  // shows its message) or the export fails.
  virtual BOOL ImportExportFormula(const FxtIndicator* ind);
  // After an engine dialog's OK: name, outputs and flags read again, computed and ranged.
  void RefreshFromEngine(FxtIndicator* ind);
};
