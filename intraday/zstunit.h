// ZST_UNIT, the intraday chart unit (unit type 0, kind "ZST_UNIT"): the chart object as a unit of
// an analysis view, its unit procedure, its paint cycle with layout, axes, curves, title line and
// marks, the XOR cross-hair, and its keys, commands and mouse.
#pragma once

#include <string>
#include <vector>

#include "intraday/zstchart.h"
#include "intraday/zsttabstrip.h"
#include "platform/gdi/geometry.h"
#include "trade/chartorders.h"

class CDC;
class CMenu;
class CTipCtrl;
class CCmdUI;

// Where the areas of the chart lie (unit coordinates), recomputed by every paint.
struct ZstLayout {
  int plotTop = 20;
  int centreLine = 0;
  int priceBottom = 0;
  int volumeBottom = 0;
  int lowerTop = 0;
  int plotBottom = 0;
  int stripLeft = 0;
  int plotLeft = 0;
  int plotRight = 0;
  int priceRows = 1, volumeRows = 1, lowerRows = 1;
  double pixelsPerMinute = 1.0;
  int stripShown = 0;
  int stripWidth = 0;
};

// The sessions of the time axis: one day's sessions, repeated for every day of a multi-day chart.
struct ZstAxisSessions {
  short open[40] = {};
  short close[40] = {};
  int count = 0;
  int shown = 0;      // the session of the single-session view
  int total = 0;      // minutes of all sessions
};

// Hot spots of the title line and the bands (numbers as the mouse code tests them).
enum ZstHotSpot : int {
  kZstHotQuoteInfo = 0, kZstHotStat = 1, kZstHotBasicData = 2, kZstHotPage = 3, kZstHotOverlays = 4,
  kZstHotArbitrage = 5, kZstHotOptionBoard = 6, kZstHotPending = 8, kZstHotOrderMarks = 9,
  kZstHotCentre = 10, kZstHotAlert = 11,
  kZstHotCloseLower = 12, kZstHotLowerHelp = 13, kZstHotDisplayMode = 14, kZstHotLayout = 15, kZstHotQuoteBox = 16, kZstHotCount = 17
};

// The title line's tool-bar hot spots: 20 posting 2301 + i to the main frame, one extra posting 2300.
constexpr int kZstToolBarSpots = 20;
constexpr UINT kZstCmdToolBarExtra = 2300, kZstCmdToolBarFirst = 2301;

constexpr UINT kZstCmdOneDay = 4870;          // 4870..4879: one to ten days
constexpr UINT kZstCmdBreakoutFirst = 33695;  // 33695..33699: breakout lines and line orders
// The order-mark commands of menus 784/2 to 784/4 and of the chart's menu.
constexpr UINT kZstCmdSendPending = 34056, kZstCmdSetPending = 34057, kZstCmdCopyOrder = 34059,
               kZstCmdPasteOrder = 34060, kZstCmdCancelOrder = 34061;

// The grid interval in minutes: 30 (full charts) or 60 (small charts), doubled from 480 total
// minutes and quadrupled from 960.
int ZstGridInterval(int totalMinutes, bool smallChart);
// A percentage label of the right axis: "%6.2f%%" up to 100, "%6.1f%%" up to 1000, "%6.0f%%"
// beyond, of the magnitude.
std::string FormatZstPercent(double percent);
// The command the day buttons send for the past-day count n (1175 more, 1176 fewer), clamped
// to the one-day to ten-day commands 4870..4879.
UINT ZstDayCommand(UINT unitCommand, int pastDays, BOOL multiDay);

// The trading module's chart-state callback (bit 0: orders may be placed from the chart); none
// until the trading module installs it.
using ZstChartTradeState = int (*)(const StockInfo* security);
extern ZstChartTradeState g_pfnChartTradeState;
// Trading on the chart: home markets only, and the trading module's chart state allows it.
BOOL CanTradeOnChart(const StockInfo* security);

// The concept sector's page on the calculation host, the name percent-encoded in both places.
std::string ZstSectorPageUrl(const char* host, const char* name);

extern const char* const kZstTooManyOrdersText;   // "委托数太多,自动关闭图标"
extern const char* const kZstManyOrdersText;      // "委托数过多,建议关闭图标"
extern const char* const kZstOfflineText;         // "请先连接行情主站!"
extern const char* const kZstOrderCopiedText;     // "复制成功,请点击右键,选择[粘贴委托单]..."
extern const char* const kZstNoCopiedOrderText;   // "请先选中一个委托单,点右键选择[复制委托单],再进行粘贴"

// The order copied from a chart's order mark (34059) for a paste (34060), program-wide.
struct ZstCopiedOrder {
  BOOL held = FALSE;
  int side = 0;
  double price = 0;
  int quantity = 0;
};
extern ZstCopiedOrder g_ZstCopiedOrder;
// The re-order question after a cancel from a chart ("撤单成功,是否换价位在原单的帐号上重新委托?"):
// on until the user answers No, for the rest of the run.
extern BOOL g_bZstReorderQuestion;
extern const char* const kZstReorderText;
// Picture p of the order marks at (x, y), 12 x 12, from the toolkit's trading pictures: 0/1
// buy/sell with nothing filled, 2/3 all filled (and the deals), 4/5 a pre-set order, 6/7 partly
// filled.
void DrawZstOrderPicture(CDC* dc, int x, int y, int picture);

// The colours of custom-page button `row` of `count` in a style (1 to 5).
struct AxisButtonColours {
  COLORREF c1, c2, text;
};
AxisButtonColours GetAxisButtonColours(int row, int count, int style);

class ZST_UNIT : public CZstChart {
 public:
  // multiSecurity: the multi-security small chart (style 63 of the custom layouts).
  ZST_UNIT(const UnitCreateInfo* info, bool multiSecurity);
  ~ZST_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDeactivate() override;

  int m_nHostFlag = 0;   // 5089 / 5090: the host view's flag: the active cell of a multi screen
  int m_bDataAsked = 0;  // the minute data was asked for the security shown
  BOOL HasRequestedData() const override { return m_bDataAsked; }

  // ---- The lower band: the tab strip and the "+", "-", "O" buttons, children of the view.
  CZstTabStrip m_Band;
  CRect m_rcFull;        // the rectangle the view gave, band included
  // The tabs made anew, the chart's rectangle fitted above the band and the band placed (hidden
  // when the unit is lower than 19 pixels or shows no tabs).
  void LayoutBand();
  // ---- Multi-security mode: the select button and the security strip above the chart.
  CZstListBar m_ListBar;

  // ---- Painting.
  // The paint cycle of message 15 without data request: the unit drawn through an off-screen
  // picture onto the view, then the cross-hair redrawn.
  void PaintCycle();
  // The whole picture into dc (unit coordinates): background, then every layer.
  void PaintPicture(CDC* dc);
  // Every layer into dc (unit coordinates).
  void Paint(CDC* dc);
  // Layout, session table, frame, grid and the title line.
  void PaintFrame(CDC* dc);
  void ComputeLayout(int width, int height);
  void BuildAxisSessions();

  // ---- User lines (unit coordinates; zstselfline.cpp). Minute indexes of today's section and
  // prices of the price area.
  int XToMinute(int x) const;
  int MinuteToX(int minute) const;
  double YToPrice(int y) const;
  int PriceToY(double price) const;
  int BeginSelfLine(int x, int y);
  void MoveSelfLinePoint(CDC* dc, int x, int y, int line);
  void DragSelfLine(CDC* dc, int x, int y);
  int PaintSelfLine(CDC* dc, int line, int normal);
  void SetSelfLinePoint(int x, int y, int line, int point);
  POINT SelfLinePointToScreen(int line, int point);
  int HitTestSelfLines(int x, int y);
  int CalcSelfLineRegression(int x0, int x1);
  // A line's per-kind inputs beside its points (prices, minute numbers in the extra points);
  // false when the line shows nothing.
  bool PrepareSelfLineKind(const SELFLINE& line, POINT* points);
  void PaintSelfLines(CDC* dc);
  void SelfLineCommand(UINT id);
  int GetCurrentTool() const { return m_nCurrentTool; }
  int UpdateSelfLineCommand(CCmdUI* ui);
  // The mouse with user lines: 1 when the press, move or release was theirs.
  int OnSelfLinePress(int x, int y);
  int OnSelfLineMove(int x, int y);
  int OnSelfLineRelease(int x, int y);
  void RestoreSelfLineBand(CDC* dc);
  // The chart's questions, refusals and dialogs about lines; the tests answer them.
  virtual int SelfLineMessage(const char* gbText, UINT style);
  virtual BOOL AskSelfLineText(SELFLINE* line);
  virtual BOOL EditSelfLine(SELFLINE* line);
  virtual void ClipSelfLineMouse(const RECT* unitRect);
  // The price area as the lines use it: left = min(data left + 1, data right).
  RECT PriceAreaRect() const;

  // ---- Coordinate maps (unit coordinates).
  int MinuteToPlotX(int clockMinute, int daySlot) const;
  int XToClockMinute(double x) const;
  int PriceToPlotY(double price) const;
  double PlotYToPrice(int y) const;
  int VolumeToY(double volume, bool fromZero) const;
  int LowerValueToY(double value) const;
  int LowerCountToY(int count) const;
  int LowerRatioToY(double ratio) const;
  int LowerSignedToY(int value) const;
  int AuctionIndexToX(int entry) const;
  int CursorPriceY(double x) const;

  // ---- Axes and cross-hair.
  // kind 0 time axis, 1 left axis, 2 right axis, 3 the small charts' right axis.
  void PaintAxis(CDC* dc, int xOrigin, int yOrigin, int kind, BOOL cursor, int at);
  // One band repainted; with no dc onto the view's window.
  void PaintAxisBand(CDC* dc, int kind, BOOL cursor, int at);
  // The left axis's trading icons (the order-marks switch, the pending order) and their hot spots,
  // on a full chart of its own, today, while trading on the chart is possible.
  void PaintTradingIcons(CDC* dc, int xo, int yo);
  // The XOR cross-hair at (x, y) of the unit: the one drawn before is erased by drawing it again.
  // With no dc the view's window DC; viewRelative: x and y are view coordinates.
  void DrawCrosshair(CDC* dc, int x, int y, BOOL viewRelative);
  void HideCrosshair(CDC* dc);
  // 0 left by step, 1 right by step, 2 first minute, 3 last minute.
  void MoveCursorByKey(int kind, int step);

  // ---- Title line.
  void PaintTitle(CDC* dc);
  // The title line's page button in its slot (basic data, sector page, overlays and arbitrage,
  // option board), with its hot spot.
  void PaintPageButton(CDC* dc, CRect slot);

  // ---- Read-outs. The lower area's values at the minute under x (the last minute with latest)
  // in the band above the lower area, with its buttons; the minute detail column over the left
  // axis. With no dc onto the view's window.
  void PaintLowerInfoLine(CDC* dc, int x, BOOL latest);
  void PaintMinuteDetail(CDC* dc, int x, BOOL viewRelative);

  // ---- Keys, commands, mouse; each returns 1 when handled.
  LRESULT OnKeyDown(UINT key);
  LRESULT OnChar(UINT ch);
  LRESULT OnUnitCommand(UINT command, WPARAM wparam);
  // The formula name becomes the indicator of the window or of the price area (current name set,
  // unit and program-wide), loaded and computed.
  void UseIndicator(bool window, const char* name);
  // The indicator window's formula loaded anew by its name and computed.
  void ReloadWindowIndex();
  // Command 1127: a security picked (filter by the chart's security) added to the program-wide
  // overlay list of the chart's kind at the unit's overlay count.
  void AddOverlay();
  // The security picker run modally: the index chosen, -1 none; the tests replace it.
  virtual int PickOverlay(int filter);
  LRESULT OnMouse(UINT message, UINT flags, CPoint viewPoint);
  // Commands 33695..33699 as codes 0..4: place the upper or lower breakout line (it starts at
  // the day's high or low when unset; a click fixes it), or a line order (futures).
  void BreakoutLineCommand(int code);
  // The XOR line of a breakout line being placed, at y of the unit, on the view's window.
  void XorPlacingLine(int y);

  // What the unit asks of the main frame and the view (commands posted); overridable by tests.
  virtual void PostFrameCommand(UINT command);
  virtual void PostViewCommand(UINT command);
  virtual void PostFrameMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The option-board button: the layout "期权Ｔ型报价" (system layouts, then the user's) opened by
  // the main window's 9270; without one, message 6066 with the security.
  void OpenOptionBoard();
  // The context menu (menu, sub-menu), made ready by PrepareMenu, shown at the view point for
  // the main frame (forFrame) or the view; the command chosen, 0 none.
  virtual UINT ShowMenu(int menu, int subMenu, CPoint viewPoint, BOOL forFrame);
  // The items the chart adds to a loaded sub-menu before it is shown.
  void PrepareMenu(int menu, int subMenu, CMenu* popup);
  // The trading items at the top of the chart menu: the flash order, the quick-trade items by
  // kind (the trading side's standard items need a CNewMenu) and a separator below them.
  void AddTradeItems(CMenu* popup);
  // The layout corner's menu (455/22 today, 455/23 over a history day) at the plot's
  // lower right corner.
  void ShowCornerMenu();
  // The right button's menu at p (unit coordinates) after a button-up without zoom.
  void ShowContextMenu(CPoint p, CPoint viewPoint);
  // The help text of a Level-2 lower area (section key, title).
  virtual void ShowAreaHelp(const char* section, const char* title);
  // The hover text and cursor at p (unit coordinates): the hot spots' tips, the auction strip's
  // and the right of the plot's notes; the arrow cursor elsewhere.
  void UpdateHover(CPoint p);
  // The tip of the information-mine mark at the point ("" for none): the header and the mark's
  // titles, at most 8.
  std::string MineTipAt(CPoint p) const;
  // The decoration and mark flags on and mine marks with their titles held.
  bool MineMarksShown() const;
  // The mark's titles, one a line, at most eight, then "........".
  std::string MineTitlesText(const MineMark& mark) const;
  // Shift+Left (next) / Shift+Right (previous) over the mine marks of a whole-day chart.
  void SelectMineMark(bool next);
  // The pointer parked at the plot's top left; once there, the cross-hair and tip show the
  // selected mark.
  void SyncCursor();
  // The general tooltip's text (GB; empty hides it), made on first use over a real view window.
  void SetTipText(const std::string& text);
  // The same for the marks' tooltip (information mines and trading marks).
  void SetMarkTipText(const std::string& text);
  // True when the left axis carries the custom-page buttons instead of its volume and lower-area
  // labels: a full chart on its own, not a past day, with custom web pages outside the vertical
  // bar, for a security that may show them.
  bool CustomPageButtonsShown() const;
  // The command of the tool-bar hot spot at the point (2301 + i, 2300 for the extra one), 0 for none.
  UINT ToolBarCommandAt(CPoint p) const;
  // The error or warning box of the unit.
  virtual void ShowMessage(const char* text, UINT type);
  // A question box over the view: the button the user chose.
  virtual int AskMessage(const char* text, UINT type);

  // ---- State.
  ZstLayout m_Layout;
  ZstAxisSessions m_AxisSessions;
  CRect m_HotSpots[kZstHotCount];
  int m_nPageButton = 0;   // the page button: 0 sector details, 1 graded fund, 2 warrant analysis
  // The custom-page buttons of the left axis (one a custom web page; the extra page button),
  // placed by PaintAxis while they are shown, empty otherwise.
  CRect m_ToolBarSpots[kZstToolBarSpots];
  CRect m_ToolBarExtra;
  std::vector<std::string> m_TitleItems;   // the title line's texts of the last paint, in order
  std::vector<std::string> m_LowerTexts;   // the value line's texts as last drawn
  std::vector<std::string> m_DetailRows;   // the detail column's labels as last drawn
  int m_bShowLayoutButton = 1;   // the unit's layout-button flag
  int m_bCursorOn = 1;           // the cross-hair follows the mouse (a double-click toggles it)
  int m_bCursorDrawn = 0;        // the cross-hair counts as drawn (the keyboard cursor reads it)
  int m_bLabelsShown = 0;
  int m_nCrossX = 0, m_nCrossY = 0;        // where it stands (unit coordinates)
  int m_bXorShown = 0;                     // its XOR lines stand on m_pCrossDC
  CDC* m_pCrossDC = nullptr;               // the DC they were drawn on (null: the window)
  CRect m_rcAxisCursor;                    // the cursor label PaintAxis drew last (its DC's coordinates)
  CRect m_rcBandLabel[2];                  // the time and right-axis labels shown in the window
  int m_nKeyPosition = 0;                  // 1-based minute of the keyboard cursor
  int m_bKeyPositionSet = 0;
  // The formulas the indicator window's menu offers last (35401 + i, unit command 1181).
  char m_szMenuZb[kZstMaxIndexList][kZstNameSize] = {};
  int m_nMenuZb = 0;
  // Mouse.
  CPoint m_LastPoint;
  int m_nAlertDrag = 0;                    // 1 upper, 2 lower breakout line dragged
  int m_nDragStartY = 0;
  CPoint m_ZoomStart{-1, -1};
  CPoint m_ZoomEnd{-1, -1};
  int m_bZoomShown = 0;
  CRect m_UpperLineRect, m_LowerLineRect;  // hit rectangles of the breakout lines (unit)
  // Line orders of the chart-order table: their hit rectangles of the last paint (unit), the item
  // dragged (-1 none), and a new order being placed (its kind and lots) after the line-order dialog.
  CRect m_OrderHits[kChartOrderItems];
  int m_nOrderLineDrag = -1;
  int m_bOrderPlacing = 0;
  BYTE m_cPlacingKind = 0;
  int m_nPlacingLots = 0;
  int m_nBreakoutPlacing = 0;              // 1 upper, 2 lower breakout line being placed
  int m_nPlacingY = -1;                    // its XOR line on the window, -1 none
  float m_fPlacingPrice = 0;
  // Hover.
  CTipCtrl* m_pTip = nullptr;              // the general tooltip over the view
  CTipCtrl* m_pMarkTip = nullptr;          // the chart marks' tooltip over the view
  void RelayTipEvent(MSG* msg) override;
  std::string m_TipText;                   // its text as last set (GB), empty when hidden
  std::string m_MarkTipText;               // the marks' tooltip's text, as m_TipText
  int m_bHandCursor = 0;                   // the hand cursor was last shown

  // A drawer's slots: a multi-day chart's days side by side, today's records from slot minutes
  // per day x earlier days (from slot 0 for a drawer given the earlier days' records too); the
  // whole day; or the current session after the minutes of the sessions before it.
  void PlaceDrawerSlots(CZstOverlay& drawer, bool withEarlierDays) const;
 private:
  void DrawGrid(CDC* dc);
  // The gradient under the price lines (the ZstGradient setting).
  void DrawGradientFill(CDC* dc);
  void DrawCurves(CDC* dc);
  void DrawAuctionStrip(CDC* dc);
  void DrawBreakoutLines(CDC* dc);
  // The interval selection's start and end (those set) as dotted lines of scheme colour 11 over
  // the plot; on the window's device context (offscreen FALSE) offset by the unit's corner.
  void DrawIntervalLines(CDC* dc, BOOL offscreen);
  void DrawLowerArea(CDC* dc);
  // The price-area indicator over the price area, on the price scale when the centre is known.
  void DrawMainIndicator(CDC* dc);
  // The earlier days of a multi-day chart in their slots, oldest first.
  void DrawEarlierDays(CDC* dc);
  void DrawZoomRect(CDC* dc);
  void XorCross(CDC* dc, int x, int y, int dx, int dy);
  int LastPosition() const;
  bool SmallChart() const { return m_nStyle > 50; }
  // The 统计 button applies to the security (shares and funds with an intraday chart).
  bool StatButtonApplies() const;
  bool InPlot(int x, int y) const;
  double PriceAtY(int y) const;
  void FinishAlertDrag(int y);
  void IntervalSelect();
  // The interval statistics (dialog 635) of the whole day or of the selected interval's ends
  // (unit x coordinates); FALSE when nothing was opened.
  BOOL OpenIntervalStat(bool wholeDay, int laterX = -1, int earlierX = -1);
  // A unit x of the plot as (days back, clock minute).
  void XToDayClock(int x, int* daysBack, int* clockMinute) const;
  // Runs the dialog modally; the tests replace it.
  virtual void RunIntervalStat(class CZstIntervalStatDlg* dlg);
 public:
  // The line-order dialog run modally: the lots chosen, 0 when cancelled; the tests replace it.
  virtual int RunLineOrderDialog(int kind);
  // Status of a line order against the security's last price: reached (3) when the last price
  // is within 0.00009 below the order's price or above it, else pending (1).
  BYTE CheckOrderPrice(const ChartOrderItem& item) const;
 public:
  // ---- The user's order and trade marks (zstordermarks.cpp).
  // Their cells on the 6-pixel grid for the current layout.
  void PlaceOrderMarks();
  // The marks are shown: offline, or once the minute line arrived.
  bool OrderMarksLive() const;
  void DrawOrderMarks(CDC* dc);
  // The order mark under p (unit coordinates), -1 none.
  int OrderMarkAt(CPoint p) const;
  // The pre-set orders' cells in the left axis column (x 1 to 13), their pictures at the axis'
  // origin, and the one under p (-1 none).
  void PlacePendingMarks();
  void DrawPendingMarks(CDC* dc, int xo, int yo);
  int PendingMarkAt(CPoint p) const;
  // The tip of the pre-set order, order or trade mark under p (GB), "" for none.
  std::string OrderMarkTip(CPoint p) const;
  // Commands 34056 to 34061; 0 for another command.
  LRESULT OrderMarkCommand(UINT command);
  // ---- Keyboard price entry (program-wide g_bKeyPriceEntry).
  // The order of the keyboard-order record at the entered price through the trading side's
  // price-order callback; the record and the entry are cleared. TRUE when the callback took it.
  BOOL PlaceEntryPriceOrder(int* kind = nullptr);
  // Leaves the entry: the record emptied, the program-wide flag cleared.
  void LeaveKeyPriceEntry();
  // The dotted XOR line at the entered price (its y out, -1 when not drawn) and the price's label
  // in the left axis.
  void DrawEntryPriceLine(CDC* dc, int* y);
  void DrawEntryPriceLabel(CDC* dc, double price);
  // Offers the cancelled order again (keyboard price entry at its price) when the trading module
  // offers it and the question is on.
  void OfferReorder(const OrderMark& order);
  KeyboardOrderRecord m_KeyOrder{};   // nSide -1: empty
 private:
  void DrawLineOrders(CDC* dc);
  int LineOrderAt(CPoint unitPoint) const;
  // A new line order placed or a dragged one moved to the price at y (unit coordinates).
  void FinishLineOrder(int y);
};
