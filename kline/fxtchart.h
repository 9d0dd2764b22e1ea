// CFxtChart: the K-line chart's object without a window: the security and period shown, the
// bars, the stacked windows and their indicators computed through the formula engine (one
// calculation object per chart), the visible bars and the value range of every window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datastore/classify/sessions.h"
#include "extlibs/ostrid/ostrid.h"
#include "extlibs/vandel/vandel.h"
#include "info/data/infomine.h"
#include "kline/fxtbarinfo.h"
#include "kline/fxtindicator.h"
#include "kline/fxtshared.h"
#include "kline/fxtwaves.h"
#include "panels/bulletring.h"
#include "platform/win/wintypes.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"
#include "units/unitbase.h"
#include "units/seclistbar.h"

class CComView;
class CTipCtrl;
class CDC;
class CFxtBand;
class CDataWindowDlg;

// The indicator-layout record of a chart (saved screen layouts and the custom layout's steps):
// a 16-bit window count at byte 32, the 16-bit period type at byte 34 and one 32-byte indicator
// name a window from byte 36.
constexpr int kFxtLayoutWindows = 10;
#pragma pack(push, 1)
struct FxtLayoutRecord {
  char head[32];
  SHORT windows;
  SHORT period;
  char names[kFxtLayoutWindows][32];
};
#pragma pack(pop)
static_assert(sizeof(FxtLayoutRecord) == 356, "indicator-layout record size");

constexpr int kFxtWindowNames = 12;   // [0] the main-chart indicator, [1..11] windows 1..11
constexpr int kFxtBandWidth = 51;
constexpr int kFxtPlainKind = 100;
constexpr int kFxtCornerArea = 30;   // the corner buttons right of window 0's title

// Sub-requests of the K-line chart's answer kinds.
constexpr int kFxtSubFirstPage = 100, kFxtSubNextPage = 101;
constexpr int kFxtSubDsFirstPage = 106, kFxtSubDsNextPage = 107;
constexpr int kFxtSubQuote = 103, kFxtSubDsQuote = 105, kFxtSubEdayCache = 109;
// To the chart's view: wparam 3 recalculated or period changed, 4 loading bars, 5 cursor moved,
// 6 cursor shown; lparam the unit number.
constexpr UINT kFxtMsgToView = 5087;

// The signals a formula's signal icons showed on the last two visible bars (captured while the
// chart recalculates for a new bar).
struct FxtSignalCapture {
  char source[kFxtNameSize] = {};   // the indicator's name
  DWORD lastBits = 0;
  LONG lastDate = 0;
  DWORD prevBits = 0;
  LONG prevDate = 0;
  int capturing = 0;
};

// One text of a window's title: display text, colour, and the entry and line of a legend (-1 for
// the other texts).
struct FxtTitleItem {
  std::string text;
  COLORREF colour;
  int slot, line;
  // A system indicator's icon in place of a text (kFxtSysIcon*, + 1 for the selected form).
  int icon = -1;
};
// The system indicators' title icons: images of the K-line title's icon list.
constexpr int kFxtSysIconColorK = 0, kFxtSysIconExpert = 2;
// The [TokenShow] switch of the breakout lines ("分析图显示条件预警上破下破线").
constexpr int kFxtTokenBreakLines = 14;
// The line of window 0's period label among the title items (its slot is -1).
constexpr int kFxtPeriodLabelLine = -2;

// What an axis shows, in the unit's coordinates: texts at their position (price axis: the centre
// y; date strip: the left x), ticks (position, length) and the unit tag of divided labels.
struct FxtAxisText {
  int pos;
  std::string text;
};
struct FxtAxisMarks {
  std::vector<FxtAxisText> labels;
  std::vector<std::pair<int, int>> ticks;
  std::string tag;
};


// The market-profile letter of visible position p: A..Z, a..z, 0..9, "9" from 61 on.
char GetTpoLetter(int position);

class CFxtChart : public CUnitBase {
 public:
  // The base's style word is the kind code (101, 120, 122 compact variants; any other the full
  // chart); independent: the chart fills a screen of its own (unit type 14); barWidths: the host
  // view's kept bar steps, one a unit position (may be null). The layout class is the one of the
  // active view's security.
  CFxtChart(const UnitCreateInfo* info, BOOL independent, BOOL multiSecurity, float* barWidths);
  ~CFxtChart() override;

  // What the chart asks of its view (4050); nothing without a view window.
  virtual LRESULT SendToView(UINT msg, WPARAM wparam, LPARAM lparam);

  int KindCode() const { return m_nStyle; }
  // The base's first parameter: nonzero when the bars do not come from the hosts, 2 when the
  // second parameter goes to every calculation as its context.
  int CreationMode() const { return m_nParam1; }
  void* CalcContext() const { return reinterpret_cast<void*>(static_cast<intptr_t>(m_nParam2)); }

  // ---- Object.
  void SetDisplayMode(int mode);
  void SetExpertAndColorK(const char* colorK, const char* expert);
  void GetExpertAndColorK(char* colorK, char* expert) const;   // 14 bytes each
  // The record zeroed, then each window's first technical or special indicator, the window
  // count and the period.
  void GetIndicatorLayout(FxtLayoutRecord* rec) const;
  // A record whose count is outside 1 to 10 is ignored. The names become the chart's window
  // names, the count its window count; a layout unit (fromLayout) also takes the record's period
  // when no template is bound, without a reload. The windows are built again.
  void SetIndicatorSlot(const FxtLayoutRecord& rec, BOOL fromLayout);
  void InitBarCount();
  void SaveBarCount();
  BOOL LoadWindowSplit();
  void SaveWindowSplit();
  FxtIndicator* CreateIndicator(int kind, int number, int security);
  // Creates the indicator of a name and appends it to the window (the fallbacks of the window).
  FxtIndicator* AddIndicatorByName(int window, const char* name);

  // ---- Indicators.
  void SetWindowIndicator(int window, int number, int kind, BOOL calcNow, BOOL replace,
                          BOOL skipWhenPresent);
  FxtIndicator* AddIndicator(int kind, const char* name, const char* code, int market);
  void RemoveIndicator(int window, FxtIndicator* ind, BOOL byUser);
  void RemoveOverlays();
  int GetOverlaySecurities(int* out, int max) const override;
  int ReleaseIndicator(FxtIndicator* ind);
  void AllocIndicatorBuffers(FxtIndicator* ind, int n);
  void ResizeIndicators(int n);
  void FreeIndicators();
  int CalcIndicator(FxtIndicator* ind, int mode);
  int CalcAllIndicators(int mode);
  void InitIndicatorFromInfo(FxtIndicator* ind);
  void RunExpertAndColorK();

  // ---- Bar layout and value ranges.
  void CalcBarLayout(BOOL keep);
  int ScrollBars(int n);
  void CalcIndicatorRange(FxtIndicator* ind, int first);
  void CalcWindowRange(int window);
  void CalcPercentRange();
  // The window rectangles from the split table over the chart's rectangle.
  void SetRect(const RECT& rc);

  // ---- Window layout and coordinate mapping, in the unit's coordinates.
  static void DefaultSplit(float* table);
  // The default split, then each group of the stored table that rises strictly within (0, 1] and
  // ends at 1; a stored table whose first value is below 0.0001 is not used at all.
  void ApplySplitTable(const float* stored);
  void LayoutWindows();
  int XToBarOffset(int x) const;
  int XToBar(int x) const;
  int BarXOf(int index) const;   // the x of a bar's centre, 0 outside the bars
  POINT BarToPoint(int offset) const;
  // The y of a value of the slot's indicator in the window; 0 when the window or the slot holds
  // no indicator or the y lies 10,000,000 pixels or more away. `mapped` (when given) tells those
  // apart from a real row 0: callers skip what is not mapped.
  int ValueToY(int window, double value, int slot, bool* mapped = nullptr) const;
  int PercentValueToY(double value, int slot) const;
  double YToValue(int window, int y) const;
  int FindBarByTime(LONG key) const;   // -1 when no bar holds it

  // ---- Indicator rendering, in plot-local coordinates (the window's plot at the origin).
  // ValueToY within the window's plot; 0 where ValueToY clips (then `mapped` is false).
  int PlotY(int window, double value, int slot, bool* mapped = nullptr) const;
  // Each window into an off-screen bitmap of its size, copied to its rectangle on dc.
  void PaintIndicatorWindows(CDC* dc);
  // The outputs of every formula indicator of the window, by draw style and drawing function.
  void PaintIndicators(CDC* dc, int window);
  // The output lines of the formula at (window, slot); lines without a colour of their own take
  // the scheme's six indicator colours in turn.
  void PaintFormulaLines(CDC* dc, int window, int slot);
  // Draw styles.
  void DrawLineOutput(CDC* dc, int w, int s, int k, COLORREF color, int width, BOOL dotted,
                      int shift);
  void DrawVolStickOutput(CDC* dc, int w, int s, int k);
  void DrawSignStickOutput(CDC* dc, int w, int s, int k);
  void DrawColorStickOutput(CDC* dc, int w, int s, int k, COLORREF color, int width);
  void DrawLineStickOutput(CDC* dc, int w, int s, int k, COLORREF color, int width);
  void DrawDotOutput(CDC* dc, int w, int s, int k, COLORREF color, int width);
  void DrawCrossDotOutput(CDC* dc, int w, int s, int k, COLORREF color, int width);
  void DrawCircleDotOutput(CDC* dc, int w, int s, int k, COLORREF color, int width);
  // ---- Paint: layout and ranges when flagged, every window, the period box.
  void Paint(CDC* dc);
  int PaintWindow(CDC* dc, int window);
  // A formula entry: its status text instead of its lines, its warnings, its lines and its
  // reference lines.
  void PaintFormulaEntry(CDC* dc, int window, int slot);
  int PriceBarStyle() const;
  // Window 0's newest gaps (at most maxGaps) that no later bar filled, as bands to the plot's
  // right end with their two prices.
  void DrawGapBands(CDC* dc, int maxGaps);
  // The expert system at (w, s): its four signals as icons at the bars' lows and highs.
  void DrawExpertSignals(CDC* dc, int w, int s);
  // ---- Marks over the bars (window 0): the position and break lines and the price ticks in the
  // plot's bitmap, the marks layer on the unit's.
  // The condition alert's break prices of the security, looked up when the chart recalculates.
  void FindPositionAndAlerts();
  void DrawPositionLines(CDC* dc);
  void DrawAlertLines(CDC* dc);
  void DrawTokenTicks(CDC* dc);
  void DrawMarksLayer(CDC* dc);
  // 1 when a formula needs the extended day data (home day charts under level-2 quotes without the
  // fund-flow display).
  int NeedsExtDayData() const;
  // The sector index of the security when a formula asks for it, else null.
  const StockInfo* GetIndexStockForIndicators() const;
  bool AnyFormulaWithInfoFlag(DWORD flag) const;
  // The whole-formula renderers: dots of output 0 against the close (flag 0x40) and the track
  // curve of output 0 against output 1 (flag 0x20).
  void DrawPriceDotOutput(CDC* dc, int w, int s);
  void DrawTrackCurve(CDC* dc, int w, int s);
  // The wave analysis of a flag-0x100 formula at (w, s) over the loaded bars, its minimum swing
  // length the formula's fifth parameter for the period; drawn with draw set.
  void DrawWaveOutput(CDC* dc, int w, int s, BOOL draw);
  void AnalyseWaves(int minLength);
  void DrawWaves(CDC* dc, int w);
  void ResetWaveAnalysis() { m_WaveAnalysis.Reset(); }
  void FreeWavePools() { m_WaveAnalysis.Free(); }
  CWaveAnalysis m_WaveAnalysis;
  std::vector<RECT> m_PositionHits;  // the ±3-pixel bands of the position lines
  int m_nSelPosition = -1;
  float m_fAlertUpper = -0.0001f, m_fAlertLower = -0.0001f;
  int m_nSelAlert = 0;               // 1 upper, 2 lower
  RECT m_rcAlertHit[2] = {};
  // ---- Titles: the texts of window w's title for the bar (absolute index), drawn one after the
  // other from the window's top left; every title for the bar under cursorX (the last visible
  // bar when cursorX < 0).
  std::vector<FxtTitleItem> TitleItems(int w, int bar) const;
  int DrawWindowTitle(CDC* dc, int w, int barOffset);
  // Window 0's second row without the data window: the bar's figures of the record (when they
  // belong to the security shown) and the industry.
  void DrawQuoteRow(CDC* dc, int bar);
  void RedrawTitles(CDC* dc, int cursorX);
  // ---- Date and price axes. Ticks of a window's linear range (and of every window); the date
  // separators of the visible bars; each axis's texts and ticks as data (the price axis records
  // the grid lines); the cursor's labels; the strip and axes drawn (cursor -1: none).
  void CalcAxisTicks(int w);
  void CalcAllAxisTicks();
  void CalcDateGridLines();
  // An interval being chosen: a Space mark set, or (the unit's) a drag box; it asks for the date
  // separators in every period.
  virtual bool InIntervalSelection() const { return m_nIntervalMark[0] >= 0 || m_nIntervalMark[1] >= 0; }
  FxtAxisMarks PriceAxisMarks(int w);
  FxtAxisMarks DateAxisMarks() const;
  std::string DateCursorText(int cursorX) const;
  std::string PriceCursorText(int w, int cursorY);
  void DrawDateAxis(CDC* dc, int cursorX, int cursorY);
  void DrawPriceAxes(CDC* dc, int cursorX, int cursorY);
  void DrawPriceAxis(CDC* bitmap, int w, int cursorX, int cursorY);
  // The frame's lines; for the compact styles 101 and 122 their one-line title (the texts as
  // data in CompactTitleItems).
  void DrawFrameDecor(CDC* dc);
  // The fixed composite view hosting the chart, null in any other.
  const CComView* HostComView() const;
  // Corner button i right of window 0's title (0 the enlarge button, 1 the marks button), for
  // full styles hosted by a fixed composite view; empty elsewhere. CornerButtonAt: -1 for none.
  RECT CornerButtonRect(int i) const;
  int CornerButtonAt(int x, int y) const;
  std::vector<FxtTitleItem> CompactTitleItems() const;
  // The grid lines and date separators of window w's plot (plot-local dc).
  void DrawGridLines(CDC* dc, int w);
  int m_bTitleWrap = 0;              // window 0's title may take two rows (the view kind's option)
  int m_bRelaidPaint = 0;            // the paint after a title's new height is running
  int m_nTitleOneRow = 0;            // the one-row title height (taken at the first title)
  RECT m_rcPeriodLabel = {};         // where window 0's title drew the period label
  int m_nLabelHalf = 0;              // half the chart font's height, 0: measured again
  std::vector<int> m_DateGridX;      // separators, from the plot's left edge
  float m_fCursorValue = 0;
  // The crosshair (or the key cursor) in XOR across every window; drawn again it goes away.
  void DrawCrosshairXor(CDC* dc);
  void EraseCrosshair(CDC* dc);
  // The bars of the K-line at (w, s): style 0 candles, 1 bars, 2 close line, 3 close line with
  // marks, 4 and above tower bars; target the window whose axis scales them, -1 for w.
  void DrawPriceBars(CDC* dc, int w, int s, int style, int target);
  // The dotted lines of the two interval marks across every window (colour slot 11, a dot every
  // 4 pixels), in the unit's coordinates (local) or the view's.
  void DrawIntervalMarks(CDC* dc, BOOL local);
  // ---- Special main charts (kind 6), by the slot's chart number: EQUVOL, EQUK, CAN, OX, OXHL,
  // TPO, TBL, TOW; in plot-local coordinates.
  void DrawSpecialChart(CDC* dc, int w, int s);
  // The volume of count bars from the first visible one.
  double SumVisibleVolume(int count) const;
  // The marks of point-and-figure column `column` (8 pixels a column and a row) between the rows
  // of values a and b: X marks (kind 0) or O marks (kind 1).
  void DrawOXColumn(CDC* dc, int w, int column, double a, double b, int kind);
  // Scheme slot and brush index of a bar's direction (rising 3/0, falling 4/1, flat 5/3).
  static void GetBarColor(const BarRecord& bar, int* slot, int* brush);
  // The chosen bar, or a bar on a time point of the chart's period.
  bool IsHighlightedBar(int index) const;
  // The date a bar's time point is kept under (the day of a day bar, the packed date else); 0 for
  // a bar that is not loaded.
  LONG TimePointDateOf(int index) const;
  // The palette colour (0..16) of the colour K-line's output j.
  static int ColorKPalette(const tag_INDEXINFO* info, int j);
  // The point-and-figure columns of the visible bars (f first, c count) in window 0.
  void DrawPointAndFigure(CDC* dc, int w, int s, int f, int c);
  // Drawing functions (codes 1..19 at element 6n of a style-0 buffer).
  void DrawKLineFunc(CDC* dc, int w, int s, int k, int width);
  void DrawStickLineFunc(CDC* dc, int w, int s, int k, COLORREF color, int width);
  void DrawIconFunc(CDC* dc, int w, int s, int k);
  void DrawTextFunc(CDC* dc, int w, int s, int k, COLORREF color, BOOL raise);
  void DrawBandFunc(CDC* dc, int w, int s, int k);
  void DrawNumberFunc(CDC* dc, int w, int s, int k, COLORREF color, BOOL raise,
                      const tag_INDEXINFO* info);
  void DrawFixedTextFunc(CDC* dc, int w, int s, int k, COLORREF color, BOOL raise);
  void DrawFixedNumberFunc(CDC* dc, int w, int s, int k, COLORREF color, BOOL raise,
                           const tag_INDEXINFO* info);
  void DrawBitmapFunc(CDC* dc, int w, int s, int k);
  void DrawBackgroundFunc(CDC* dc, int w, int s, int k);
  void DrawRectFunc(CDC* dc, int w, int s, int k, BOOL raise);
  void DrawSignalIconFunc(CDC* dc, int w, int s, int k, DWORD bit);

  // ---- The band under the windows: mode switch, tab strip and three buttons (children of the
  // view; none before CreateBand or in the compact kinds).
  void CreateBand(CWnd* parent, CWnd* notify);
  // Nonzero when FxtShowTab is set and the chart shows tabs (display mode 0).
  int HasIndicatorTabs() const;
  // The multi-security strips above the chart rectangle r (view coordinates): the look, then
  // placed by the indicator tabs, hidden while r is lower than 19 pixels.
  void LayoutListStrips(const CRect& r, bool tall);
  CRect ChartRectInView() const;
  void FillCommonIndicatorTabs();
  void FillTemplateTabs();
  // The tab of the selected window's indicator (mode 0) or of the template in force (mode 1).
  void SyncIndicatorTab();
  // Every control placed under (or, hidden, for) the chart rectangle.
  void LayoutButtons();
  CFxtBand* Band() const { return m_pBand.get(); }

  // ---- Bar information: the record of bar b (absolute index) into out or the unit's own;
  // nothing without bars. The cursor published for the panels (bar -1: none).
  void FormatBarInfo(int b, FxtBarInfo* out);
  void PublishCursor(int bar, int x);
  // The floating data window: opened (creation mode 0, FxtShowInfoDlg, none open) at the shared
  // place, minimised again when it was closed so; closed with its place kept; its captions set
  // for the security and a refresh posted.
  void ShowDataWindow();
  void CloseDataWindow();
  void UpdateDataWindow();
  CDataWindowDlg* DataWindow() const { return m_pDataWindow.get(); }
  // The bar tooltip's text for a point (unit coordinates) into m_strTip (shown text); 1 when
  // one was made. None while blocked, or with the host connected and the cursor hidden or held.
  int UpdateBarTooltip(POINT pt);
  // The tip control over the view shows m_strTip (made on first use while the view has a window;
  // an empty text hides it); m_strTipShown is the text it was last given.
  void ShowBarTip();
  std::string m_strTip, m_strTipShown;
  CTipCtrl* m_pTipCtrl = nullptr;
  int m_bTipBlocked = 0;
  FxtBarInfo m_BarInfo = {};
  std::unique_ptr<CDataWindowDlg> m_pDataWindow;
  int m_bOpeningDataWindow = 0;

  // ---- Overlaid securities (at most three K-lines of other securities in window 0).
  // 1 when both dates fall into one bar of the period: day, week (the Friday), month, quarter,
  // year; 0 for any other period.
  static int SamePeriodBucket(LONG mainDate, LONG otherDate, int period);
  // Every overlay entry refilled against the main bars.
  void LoadAllOverlayBars();
  // The irregular period: build 1 replaces the bars by runs of closes in one direction and keeps
  // the bars aside; build 0 gives them back with the view as it was. Nothing without the period.
  void BuildIrregularPeriod(bool build);
  // Runs of closes moving one way, merged: date, high, low, close, volume and amount of the run,
  // the open of its first bar; the number of output bars (out holds n).
  static int MergeIrregularBars(const BarRecord* in, int n, BarRecord* out);
  void FillOverlayEntry(FxtIndicator* entry);
  // The overlaid security's local bars (with today's) aligned bar by bar to the main bars, the
  // placeholder where it has none; null when it has fewer bars than the main series.
  FxtIndicator* AlignOverlayBars(FxtIndicator* entry);
  // Adds the security as an overlay of window 0: its bars aligned, computed and ranged. Null
  // when three are held or the security is not in the store.
  FxtIndicator* AddOverlay(int security);
  // The user's overlay: checks, the security picked, the percentage axis asked, the shared set
  // recorded.
  void AddOverlayStock();
  // The security the user picks for an overlay, -1 when none (the security picker).
  virtual int PickOverlaySecurity();
  // Re-applies the shared overlay set (overlap.dat); ask asks about the percentage axis and
  // checks the period.
  void LoadOverlayBars(BOOL ask);
  // The store indices of the shared set's securities found, at most limit.
  int ParseOverlayCode(int* out, int limit) const;
  // Records the axis mode and the overlaid securities of window 0 into the shared set.
  void CollectOverlayCodes();
  // The shared set emptied (all overlays removed by the user).
  static void ClearOverlaySet();
  static bool IsOverlayPeriod(int period);
  int m_bOverlayActive = 0;          // set while an overlay K-line is created

  // ---- Security, period and bars.
  void SetSecurity(int securityIndex);
  void SetPeriod(int period);
  // With takeAnswer 0 asks the next page of bars (or takes those served at once); with 1 takes
  // the K-line answer being delivered. 1 when the bars were rebuilt, 0 when refused.
  int LoadBars(BOOL takeAnswer);
  // Takes the bars (oldest first) as the chart's: the buffers sized, the engine's records
  // filled, every indicator computed and the visible bars laid out.
  void SetBars(const BarRecord* bars, int count);
  // 4045 with the sub-request: a page of bars (100 and above but 103, 105, 109) taken, the
  // zoom set to all bars (or kept for a page asked by scrolling) and the bars laid out.
  void OnAnswer(int sub);
  // The day statistics (sub-request 109) asked when a formula needs them.
  void RequestExtDayData();
  void ResetBars();
  // After an older page asked by scrolling: the zoom kept, the view just left of where it was.
  void KeepViewAfterOlderPage(int added, int wanted, int shown);
  // The bars come from the local history files: creation modes that take no host bars, the
  // serving host offline, a local instrument, or a home day chart with [Other] LocalData on.
  bool UsesLocalHistory() const;
  // The bars (oldest first) and every indicator's values as a text file; FALSE with the warning
  // shown when it cannot be written.
  BOOL ExportBars(const char* path);
  // A warning box of the exports; the tests record it.
  virtual void ShowExportWarning(const char* gbText);
  // The snapshot copy (re-read by the caller) merged into the newest bar or opening a new one;
  // force makes a day-like merge recompute when nothing changed. Sends 2248 once the spare bars
  // are used up.
  void MergeSnapshotBar(int force);
  void MergeSnapshotIntoBars(int force);
  // After the newest bar changed: the engine's records and every indicator, then the view one
  // bar on (newBar) or the value ranges, while the newest bar is on screen.
  void RefreshAfterBarChange(int newBar, int recalc);
  int m_nBarRefreshes = 0;   // runs of RefreshAfterBarChange that had bars
  // The merge's baselines taken again from the snapshot copy (a load, the replay started).
  void ResetMergeState();
  SessionTable Sessions() const;
  int CurBarCountInDay() const;

  // ---- Information mines: the titles asked (a plain chart with the library connected), the
  // answer read into the cache (code 0 or the security's, kind 1), the THUNDER marks rebuilt, the
  // information panels; "ReReadGGBWMessage" through the unit's own procedure. The y of a mark
  // of a position kind (' ', '&', '\'', other) at a visible offset, and its two positions.
  void AskMineTitles();
  void ReadMineTitles(long code, int kind);
  void RefreshMines(int flag);
  void ShowInfoPanels(int page0, int page1, int value);
  void ReReadGgbw();
  int GetMarkY(char kind, int offset, BOOL alternative) const;
  void GetMarkPos(char kind, int* first, int* second, int bar, BOOL alternative) const;
  // The information library's calls (the tests stand in for them).
  virtual int MineConnected() const;
  virtual int MineAsk(int market, const StockInfo* stock);
  virtual int MineCount() const;
  virtual int MineTitles(int n, InfoTitleRec* out) const;

  // ---- The multi-security list (a unit of a custom layout, sub-style 121) and the comment ring.
  // Replaces the list and rebuilds the strip; switchNow also switches to the current entry and
  // returns that result. 0 without a strip.
  int SetStockList(const int* list, int count, int current, BOOL switchNow);
  int GetStockListItem(int i) const { return i >= 0 && i < m_nListCount ? m_StockList[i] : -1; }
  int GetStockListCount() const { return m_nListCount; }
  int GetStockListCurrent() const { return m_nListCurrent; }
  // 35935 add picked, 35936 replace the current entry by it, 35937 remove the current entry
  // (picked -1: the picker was cancelled). The message shown when refused, else null; any other
  // id is no list command.
  const char* StockListCommand(int command, int picked);
  // The command with the security picker over parent for 35935 (while the list has room) and
  // 35936.
  const char* RunStockListCommand(int command, CWnd* parent);
  virtual int PickListSecurity(CWnd* parent);
  void ReplaceCurrentListEntry(int security);
  // 1182: the strip's selected entry becomes the unit's security; 0 when it has no record.
  int SwitchToListEntry();
  // A first security of a unit whose list is on becomes its current entry (the strip rebuilt).
  void NoteFirstSecurity();
  // The strip's band: the top 18 pixels of the unit while the list is on.
  int ListBandHeight() const { return m_bListOn ? 18 : 0; }
  void PlaceListStrip();
  // Nothing without a ring or while comments are paused.
  void AddBulletComment(const char* record);
  void PullBulletComments();
  // The unit keeps a comment ring and comments are shown on the K-line.
  bool BulletCommentsShown() const;
  void PlaceCommentRows() { m_Bullets.PlaceRows(m_rcUnit.Height()); }
  int FindFreeCommentRow(int rowCount) const { return m_Bullets.FindFreeRow(rowCount); }
  // Timer 17478: TRUE when a comment moved.
  BOOL StepBulletComments();
  void DrawBulletComments(CDC* dc);

  CSwitchEx* m_pListStrip = nullptr;   // null: the unit has no list
  CSwitchEx* m_pListSelect = nullptr;  // the list's select button (with the strip)
  int m_bListOn = 0;
  int m_nListCount = 0, m_nListCurrent = 0;
  std::vector<std::string> m_ListTabs;
  int m_bBulletRing = 0;               // the unit was made with a ring
  CBulletRing m_Bullets;

  // ---- Information-mine and mark layers: one CInfoMine a built-in kind (31 to 34, 36 to 39),
  // made with the first indicator of its kind; null while none was made.
  CInfoMine* MineLayer(int kind) const;
  // The top of the mark layers' icons: in the row window 0 keeps for them, else under its plot's top.
  int MineIconTop() const;
  // Every present layer but THUNDER rebuilds its marks over the loaded bars.
  void BuildMineMarks();

  FxtIndicator* HeadKLine() const { return m_pIndicators; }
  const BarRecord* Bars() const {
    return m_pIndicators && !m_pIndicators->barCopy.empty() ? m_pIndicators->barCopy.data() : nullptr;
  }
  CCalcBase* Calc() const { return m_pCalc; }

  // ---- Creation.
  int m_bIndependent = 0;
  int m_bMultiSecurity = 0;
  float* m_pBarWidths = nullptr;
  double m_dKeptStep = 0;
  int m_nKeptWanted = 0;
  int m_nReserve = 720;

  // ---- Security and period.
  int m_nLayoutClass = 0;
  int m_nPeriod = 4;
  int m_nPeriodIndex = 5;
  BYTE m_byBasePeriod = 4;

  // ---- Bars (the bars themselves are the window-0 K-line's).
  int m_nLoaded = 0;                 // N, the working bar count
  std::vector<CalcBarRecord> m_Calc; // the engine's records, loaded count + reserve
  std::vector<BarRecord> m_RawBars;  // as received, before adjustment
  int m_nRequested = 130;
  int m_nWanted = 133;               // W
  int m_nShown = 130;                // S
  int m_bLoading = 0, m_bNoMore = 0, m_bDataReady = 0, m_bEverLoaded = 0;
  int m_nTrimmed = 0;
  int m_nDefaultRequest = 130;
  int m_bLocalLoaded = 0, m_bSandbox = 0;
  // A page asked by scrolling past the oldest bar, with the zoom and visible count of then.
  int m_bPageByScroll = 0, m_nScrollWanted = 0, m_nScrollShown = 0;
  int m_bNeedRecalc = 1, m_bNeedLayout = 1;
  int m_nHomeEnd[2] = {};            // Home and End presses of the key cursor
  // The snapshot copy and the live merge's baselines.
  CurrQuote m_Quote = {};
  // The labels of the colour-K (0) and expert-system (1) formulas; empty while none is laid out.
  CRect m_rcFormulaLabel[2];
  CRect m_rcQuoteBox;                // the quote box at the top of window 0's axis (empty: none)
  ExtQuoteInfo m_ExtQuote = {};
  int m_nAppended = 0;
  int m_nDayBars = 0;                // bars of the trading day when the newest bar was opened
  double m_dBaseVolume = 0, m_dBaseAmount = 0;

  // ---- Indicators and windows.
  FxtIndicator* m_pIndicators = nullptr;
  const tag_INDEXINFO* m_pColorK = nullptr;
  const tag_INDEXINFO* m_pExpert = nullptr;
  char m_szHint[41] = {};
  int m_bHint = 0;
  int m_bCalculating = 0;
  SHORT m_nWindows = 0;
  SHORT m_nSelWindow = 0;
  FxtWindow m_Win[kFxtMaxWindows];
  int m_bZoomed = 0, m_nZoomFrom = -1;
  int m_nZoomWindow = -1;            // the window shown enlarged as window 1 while zoomed
  SHORT m_nWindowsSaved = 0;         // the normal window count while zoomed
  char m_szZoomName[kFxtNameSize] = {};
  char m_szNames[kFxtWindowNames][kFxtNameSize] = {};
  char m_szNamesIndependent[kFxtWindowNames][kFxtNameSize] = {};
  float m_fSplit[kFxtSplitFloats] = {};
  int m_nTemplate[2] = {-1, -1};
  int m_nOverlays = 0;
  int m_bOverlayInWindow0 = 0;

  // ---- Axis, display and modes.
  int m_nAxisMode = 0;               // 3 percentage
  int m_bLogAxis = 0;
  int m_bTabs = 1;
  int m_nBand = kFxtBandWidth;       // the price axis at the right edge
  int m_nTitleHeight = 16;           // the row height at construction
  int m_bMineIcons = 0, m_bSignLayer = 0;   // rows reserved in window 0 for their marks
  RECT m_rcAxis0 = {};
  int m_nUntimedMode = 0;             // the irregular period (不定周期) chosen
  std::vector<BarRecord> m_IrregularSaved;   // the unconverted bars while built
  bool m_bIrregularBuilt = false;
  int m_nIrregularFirst = 0, m_nIrregularLast = 0;
  // The bar-by-bar replay (5075): while it runs m_nLoaded bars are shown of the m_nHeld held,
  // and a merge that arrived while it was behind is pending until the next one after it caught up.
  int m_bReplay = 0, m_bReplayPending = 0, m_nHeld = 0;
  int HeldBars() const { return m_bReplay ? m_nHeld : m_nLoaded; }
  bool ReplayBehind() const { return m_bReplay && m_nLoaded < m_nHeld; }
  int m_nTabMode = 0;
  int m_bMainShown = 1;
  int m_nOverlayPen = 26, m_nOverlayBrush = 22;
  int m_StockList[20];

  // ---- Bar layout (F first and L last visible bar, S shown, W wanted, N loaded).
  RECT m_Rect = {};
  double m_dStep = 0, m_dBody = 0, m_dGap = 0;
  int m_nFirst = 0, m_nLast = 0;
  std::vector<int> m_BarX;           // bar centres from the plot's left edge, one a bar
  std::vector<int> m_BarTable2;      // the second per-bar table
  int m_nPinned = -1;
  LONG m_lPinnedDate = 0;
  int m_nCursorBar = -1;
  int m_bCursorHeld = 0;
  double m_dHighChange = 0, m_dLowChange = 0, m_dChangePixels = 0;
  // Selection and marks read by the renderers.
  int m_bOutputSelected = 0, m_nSelSlot = -1, m_nSelLine = -1;
  BYTE m_bySelKind = 0;
  int m_bColorKActive = 0;
  int m_bHighlightBar = 0, m_nHighlightBar = -1;   // one bar drawn in the highlight colour
  int m_nIntervalMark[2] = {-1, -1};
  // The mouse crosshair and the key cursor (unit coordinates).
  int m_bCross = 0, m_bKeyCursor = 0;
  POINT m_ptCross = {}, m_ptKey = {};
  int m_bSelMarksDrawn = 0;          // the renderers drew the selected output's marks
  FxtSignalCapture m_Signal;
  std::unique_ptr<CInfoMine> m_pMines[8];
  std::unique_ptr<CFxtBand> m_pBand;

 protected:
  // The records the engine is given for the chart's own bars.
  void FillCalcRecords();

 private:
  // The page in front of the bars held, empty bars dropped from the newest end.
  void TakePage(const BarRecord* page, int n, const std::vector<BarRecord>& held);
  // What every load ends with: adjustment, the engine's records, the indicators and the layout.
  void LoadTail(bool stillLoading);
  void AppendToList(FxtIndicator* ind);
  void AddExtraIndicators();

 protected:
  // Appends ind into window w at the slot; the count grows to at least slot + 1.
  void PlaceIndicator(int window, int slot, FxtIndicator* ind);
  // The indicators of a standard chart from its window names and count.
  void BuildStandardWindows();
  char (*Names())[kFxtNameSize] { return m_bIndependent ? m_szNamesIndependent : m_szNames; }

 private:
  bool IsMainFormula(const tag_INDEXINFO* info) const;
  void FreeBuffers(FxtIndicator* ind);
  // The pixel distance of a value from the plot's bottom (top when flipped) and the mapping rule
  // (1..5) that applies; false when the window or slot holds nothing to map.
  bool MapDistance(int window, double value, int slot, double* d, int* rule) const;
  bool PercentDistance(double value, int slot, double* d) const;
  int DistanceToY(int window, double d, bool clip) const;
  int MapY(int window, double value, int slot, bool* mapped) const;
  int VisX(int k) const;
  // The output buffer k of the indicator at (w, s), null when missing or not computed.
  const float* OutputOf(int w, int s, int k) const;
  // The visible bars: first index and count (within the loaded bars).
  void VisibleBars(int* first, int* count) const;
  bool IsSelectedOutput(int w, int s, int k) const;
  // draw(x, y, value) at every valid visible value of output (w, s, k), then its selection mark.
  template <class Fn>
  void ForEachValue(CDC* dc, int w, int s, int k, Fn draw);
  // The 5 x 5 selection square at a point (every 40 pixels or more apart).
  void SelectionMark(CDC* dc, int w, int s, int k, int x, int y, int* lastX);
  // The window's plot at the origin.
  RECT LocalRect(int w) const;
  std::vector<POINT> m_Points;       // the renderers' polyline scratch
  // Tower blocks of visible bars f..f+c-1 from the third on, half width h, mapped on (w, s).
  void DrawTowerBlocks(CDC* dc, const BarRecord* bars, int f, int c, int h, int w, int s);
  void DrawOXChart(CDC* dc, int w, int s, bool highLow);
  void DrawTpoChart(CDC* dc, int w, int s);
  void DrawVolumeWidthChart(CDC* dc, int w, int s, int number);

  CCalcBase* m_pCalc = nullptr;
};
