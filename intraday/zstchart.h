// CZstChart: the intraday chart's data and its behaviour without a window: the minute line of the
// day shown with its lower-area series, overlays and earlier days, the area modes, the requests to
// the quote hosts and the handling of their answers, live updates, replay and the view timers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datastore/classify/sessions.h"
#include "extlibs/jelk/jelkrecords.h"
#include "intraday/zstindexoverlay.h"
#include "intraday/zstoverlay.h"
#include "intraday/zstshared.h"
#include "panels/bulletring.h"
#include "platform/win/wintypes.h"
#include "records/intradayrecs.h"
#include "drawing/selfline.h"
#include "extlibs/ostrid/ostrid.h"
#include "records/stockrecs.h"
#include "units/unitbase.h"
#include "units/unitmsg.h"

class CSwitchEx;
class CWnd;
class CZstTabStrip;

constexpr int kZstMaxOverlays = 3;
constexpr int kZstDaySlots = 10;
constexpr int kZstIndicatorBars = 15000;   // 525,000 bytes
constexpr int kZstLeftAxis = 55;
constexpr int kZstRightAxis = 51;

// Sub-request numbers of the intraday chart's answer kinds.
enum ZstSub : int {
  kZstSubMinutes = 0, kZstSubRatio = 2, kZstSubSides = 3, kZstSubAuction = 4,
  kZstSubOverlay = 30, kZstSubOverlayHis = 35, kZstSubOverlayExt = 40, kZstSubPastDay = 50,
  kZstSubQuote = 81, kZstSubExtQuote = 82
};

// Unit messages the chart sends its view.
constexpr UINT kZstMsgRequester = 4050;   // make the view's requester id current
constexpr UINT kZstMsgReplayDay = 5083;   // replay moved to another day (lparam the date)
constexpr UINT kZstMsgMinute = 5087;      // wparam 2: the replay position's clock minute

// What the range pass decides for the painters: layout switches and the value range of every
// area beside the price area's centre and half range.
struct ZstAreaRanges {
  double halfRange = 0;
  int priceRows = 7;           // grid rows between the plot top and the centre line
  int volumeArea = 1;          // the volume area exists
  int volumeBars = 1;
  int averageLine = 1;
  double volumeMax = 30;
  double oiMax = 0, oiMin = 0;
  double auxMax = 3;
  double lowerMax = 0.01, lowerMin = -0.01;
  int seriesPresent = 0;
  int countMax = 4;
  double ratioMax = 0;
  int bidAskMax = 4;
  int placeCancelMax = 4;
  double cancelSumMax = 4.2;
  int causeMax = 4, largeDiffMax = 4;
  double driveMax = 0, driveMin = 0, gameMax = 0, gameMin = 0;
  double largeDirMax = 4.2;
  double auctionHalfRange = 0;
  int auctionVolMax = 0;
  int absoluteOverlay = 0;
  int arbitrageChannel = 0;
  int changeAlert = 0, otherAlerts = 0;
  double windowMax = 1, windowMin = -1;
  double mainMax = 0, mainMin = 0;
};

// A price of an order placed from an intraday chart by the keyboard order (kind 0), program-wide.
struct ZstQuickOrderPrice {
  BYTE market = 0;
  char code[9] = {};
  int kind = 0;
  BYTE flag = 0;
  SHORT side = 0;
  float price = 0;
};
extern std::vector<ZstQuickOrderPrice> g_ZstQuickOrders;

// The multi-security list's messages.
extern const char* const kZstListFullText;   // "最多支持添加20只品种!"
extern const char* const kZstListLastText;   // "最少保留一只品种!"
constexpr int kZstListMax = 20;


class CZstChart : public CUnitBase {
 public:
  // The base's style word is the area type; multiSecurity for the multi-security small chart.
  CZstChart(const UnitCreateInfo* info, bool multiSecurity);
  ~CZstChart() override;

  // What the chart asks of its view (4050, 5083, 5087); nothing without a view window.
  virtual LRESULT SendToView(UINT msg, WPARAM wparam, LPARAM lparam);

  // ---- The security as the base holds it, and what the chart reads of it beside the base.
  int AreaType() const { return m_nStyle; }
  // One of the units of a custom layout (the layout family 1); the fixed views hold slot tables
  // too, but their charts are full charts.
  bool InCompositeView() const { return m_nLayoutFamily == 1; }
  // The host's quote-information flag: the composite view's right panel shown, or the history-day
  // dialog's right column; false in any other host.
  bool HostQuoteInfoShown() const;
  bool IsFutures() const;          // type 3 on a futures market
  bool IsOption() const;           // type 12
  bool IsUserInstrument() const;   // the base's three local-instrument flags
  bool IsNoPriceLimit() const;
  bool IsGlobalIndex() const;      // the global-index market or the market named "HG"
  bool IsBond() const;             // a bond or repo class
  bool IsHongKong() const;         // a Hong Kong stock or market 62
  int TypeByte() const { return m_pStock ? m_pStock->nType : 0; }
  int MinutesPerDay() const;       // the base's session minutes, 240 when they do not fit

  // ---- Layout kind.
  void SetSubChartType(int type);
  void SetAreaMode(int mode);

  // ---- Helpers.
  bool IsAuctionView() const;
  int GetNameSetIndex() const;
  int GetRemainingWidth(int x, int unitWidth) const;
  LONG GetDayDate(int slot) const;
  // A minute position of the chart as days back and a clock minute.
  void MinuteToClock(int position, int* daysBack, int* clockMinute) const;
  void RecalcAveragePrice();
  void UpdateLastMinute();
  void CalcImpliedVolLine();
  void ResetLineDrawing();
  void ClearOverlays();
  int GetOverlaySecurities(int* out, int max) const override;
  // The current minute position of the security in its market.
  int GetCurMinute() const;

  // ---- Axis centre and area ranges.
  void CalcAxisCentre();
  void CalcAreaRanges();

  // ---- Services: multi-security list, comments, overlays, bars for the formulas.
  // FALSE when there is no tab strip (the list then stays as it was).
  BOOL SetStockList(const int* list, int count, int current, BOOL select);
  int GetStockListItem(int i) const;
  int GetStockListCount() const { return m_nListCount; }
  int GetStockListCurrent() const { return m_nListCurrent; }
  // 35935 add (the picked security), 35936 replace the current one, 35937 remove it; picked is
  // the security the picker gave (-1 cancelled). The message shown when refused, else null.
  const char* StockListCommand(int command, int picked);
  // The command with the security picker run over parent for 35935 (while the list has room)
  // and 35936.
  const char* RunStockListCommand(int command, CWnd* parent);
  void SelectStockListEntry(int entry);
  StockInfo* GetOverlayStock(int i) const;
  void AddBulletComment(const char* comment240);
  // Copies the comments of the program-wide list that the ring lacks (when it belongs to the
  // chart's security).
  void PullBulletComments();
  void LayoutBulletComments();
  int FindFreeBulletLane(int lanes) const;
  // One tick of the 50 ms scroll timer; TRUE when something moved.
  BOOL ScrollBulletComments(int plotRight);
  int AlignOverlayMinutes(BOOL wholeDay, const StockInfo* overlay, ZstMinuteRec* received,
                          ZstMinuteRec* aligned);
  void CompleteOverlayLines();
  void BuildIndicatorBars();
  // Both formula indicators over the minutes up to `shown` of today (every earlier day's in
  // multi-day mode): the indicator window for area type 1, the price-area one with its flag.
  void RecalcIndicators(int shown);
  // The earlier days a multi-day chart holds in its day buffers (0 for a one-day chart).
  int EarlierDays() const;
  // 5092: the auction view at the open, while the program-wide option is on.
  void ApplyAutoAuction();
  // The single-session view's span: minutes shown and the minutes of the sessions before.
  void GetSessionSpan(int* shown, int* before) const;
  // The session the single-session view shows: extended markets that of the server-corrected
  // clock, home markets the current one; capped to the table's last session.
  int ShownSession() const;
  BOOL OverlaysComparable() const;
  BOOL HasArbitrageChannel() const;

  // ---- Helpers: overlays, marks, tabs.
  // Today's overlays of the security by the automatic switches and the lists (security indices,
  // at most capacity); the count.
  int CollectAutoOverlays(int* list, int capacity) const;
  // The overlay slots from today's rules or the history-day dialog's choices; a slot whose
  // security changed starts without quote and lines.
  void UpdateOverlayList();
  // The overlays' empty minute lines from the local intraday cache (full charts only).
  void FillOverlaysFromCache();
  void BuildMineMarks();
  // The security's information-mine titles: the buffer emptied and, on a full chart while the
  // information library is connected, asked for the shown day. The answer ("SendMineMessage")
  // is read by ReadMineTitles (number: 0 or the code from its third character, extra 0).
  void AskMineTitles();
  void ReadMineTitles(WPARAM number, LPARAM extra);
  // The information library's calls the mines use: connected, ask for a security's titles of the
  // dates, the count of the answer's titles and the titles.
  virtual int MineConnected() const;
  virtual int MineAsk(int market, const StockInfo* stock, const LONG dates[2], LONG extra[2]);
  virtual int MineCount() const;
  virtual int MineTitles(int n, InfoTitleRec* out) const;
  int GetOrderState(int order) const;
  // The lower-area tab texts of the security (GB); 0 tabs when the unit shows none.
  int LowerAreaTabs(const char** out, int capacity) const;
  // The unit's lower band refilled from the tabs; an area type beyond them becomes 0.
  void SetupButtons(CZstTabStrip* band);
  // SetupButtons, then the band placed along the unit and the security strip (may be null)
  // refreshed above it.
  void LayoutButtons(CZstTabStrip* band, CSwitchEx* listStrip, const RECT& unit);
  BOOL HasAuctionView() const;
  // The area type the auction window asks for at the local time of day (-1: no change).
  int AutoSwitchAuctionView(int secondsOfDay, BOOL tradingDay);

  // ---- Data requests.
  void RequestData(bool decode, bool send);
  void RequestOverlayMinutes();
  void RequestOverlayPastDay();
  void AllocDayBuffers();
  void RequestMultiDayMinutes(LONG newestDate);
  void LoadMultiDayFromCache(LONG newestDate);

  // ---- Messages.
  void SetSecurity(int securityIndex);          // 5084: the base's properties, then the reset
  void ResetForSecurity();                      // the chart's part of 5084
  void OnRequestData(WPARAM first);             // 5086
  void OnDataArrived();                         // 5088
  void SetLowerArea(int type, bool request);    // 5093
  void CycleLowerArea(int back, int tab);       // 5094
  // 2233: TRUE when the change concerns the chart (it then handled it as 5088).
  BOOL OnSecurityChanged(int securityIndex);
  BOOL SetReplay(BOOL on);                      // 2244; FALSE when refused
  void ReplayStep(int step);                    // 2246
  void OnDisplayOptionsChanged();               // 2247
  void OnAnswer(int sub);                       // 4045, wparam the sub-request
  void OnTimer(UINT id);                        // 275

  // ---- Flags the unit base does not derive: the history-day dialog sets the first; no rule
  // classifies arbitrage or IOPV securities yet, so the others stay 0.
  int m_bHistoryDialog = 0;
  int m_bArbitrage = 0, m_bIopv = 0, m_bIopvVsNav = 0;
  int m_bNavSeries = 0;   // the extra series is the fund's net value (shown as 时净值)
  SessionTable m_SessionTable = {};             // the base's sessions as the session helpers take them

  // ---- Minute data of the day shown.
  CurrQuote m_Quote = {};
  ExtQuoteInfo m_ExtQuote = {};
  // The snapshot's status byte ('D' a suspended Hong Kong security) and an index's volume ratio;
  // no quote record carries them: 0.
  BYTE m_cQuoteStatus = 0;
  float m_fQuoteVolRatio = 0;
  std::vector<ZstMinuteRec> m_Minutes;          // kZstMinutes records
  int m_nMinuteCount = 0;
  int m_nShownMinutes = 0;
  int m_bReplay = 0;
  int m_bWholeDay = 1;
  double m_dCentrePrice = 0;
  std::vector<float> m_VolRatio;                // kZstMinutes values
  SHORT m_nServerRatioCount = 0;
  int m_bServerRatio = 0;
  std::vector<AuxSeriesRec> m_AuxA;             // answers 10 to 12
  SHORT m_nAuxCount = 0;
  std::vector<L2FlowStat> m_L2;                 // answers 5 to 9
  SHORT m_nL2Count = 0;
  std::vector<AuctionRec> m_Auction;            // answer 4
  SHORT m_nAuctionCount = 0;
  double m_dVolumeBefore = 0;
  int m_nTimerMinute = -1;
  LONG m_lLastRefresh = -1;
  int m_bMinuteLineArrived = 0;
  float m_fEnteredPrice = 0;

  // ---- Multi-day.
  int m_bMultiDay = 0;
  int m_nPastDays = 1;
  std::vector<ZstMinuteRec> m_DayBuf;           // kZstDaySlots days, allocated on first use
  float m_fDayPrevClose[kZstDaySlots] = {};
  LONG m_lDayDate[kZstDaySlots] = {};
  ZstMinuteRec* Day(int slot) {
    return m_DayBuf.empty() ? nullptr : m_DayBuf.data() + (size_t)slot * kZstMinutes;
  }

  // ---- Overlaid securities.
  SHORT m_nOverlays = 0;
  StockInfo* m_pOverlay[kZstMaxOverlays] = {};
  CurrQuote m_OverlayQuote[kZstMaxOverlays] = {};
  std::vector<ZstMinuteRec> m_OverlayAligned[kZstMaxOverlays];
  std::vector<ZstMinuteRec> m_OverlayRecv[kZstMaxOverlays];

  // ---- Formula indicators.
  char m_szZbName[3][kZstNameSets][kZstNameSize] = {};
  int m_bMainIndicator = 0;
  // The minute bars handed to the formulas (15000, 525,000 bytes); empty above type 50.
  std::vector<IndicatorBar> m_IndicatorBars;
  int m_nIndicatorBars = 0;

  // ---- Display options.
  int m_nCentreMode = 0;
  int m_bRatioMode = 0;
  int m_bVolumeArea = 1;
  int m_bDecoration = 1;
  int m_nLeftAxis = kZstLeftAxis;
  int m_nRightAxis = kZstRightAxis;
  int m_bAuctionRemembered = 0;
  double m_dPixelsPerMinute = 1.0;

  // ---- Marks and interaction state read by the chart's later parts.
  int m_nSelectedMark = -1;
  int m_nSelectedOrder = -1, m_nSelectedTrade = -1, m_nSelectedPending = -1;
  float m_fUpperBreak = -0.0001f, m_fLowerBreak = -0.0001f;
  int m_nSelectedAlert = -1;
  int m_nOrderDrag[2] = {-1, -1};
  int m_nOrderGroup = -1, m_nOrderItem = -1;
  int m_nIntervalStart = -1, m_nIntervalEnd = -1;
  int m_bZoomDrag = 0;
  int m_bLineTool = 0, m_bLineDrag = 0;   // a drawing tool armed; a user line being dragged
  // ---- User lines (unit coordinates; the line being placed has index -10).
  int m_nCurrentTool = 0, m_bPlacing = 0, m_nPlacedCount = 0;
  int m_bRubberShown = 0, m_bThirdShown = 0;
  SELFLINE m_NewLine = {};
  int m_nAreaKind = 0;              // 1 price, 2 volume, 3 lower, 0 none
  RECT m_rcArea = {};
  POINT m_RawPoints[9] = {}, m_DrawPoints[9] = {};
  int m_nSelectState = 0, m_nSelectedLine = -1, m_nGrabbedPart = 0;
  POINT m_ptLastMouse = {}, m_ptPlacePress = {};
  int m_bDragStarted = 0;
  float m_fLineValues[3] = {};

  // ---- Multi-security list.
  int m_bMultiSecurity = 0;
  int m_StockList[20];
  int m_nListCurrent = 0, m_nListCount = 0;
  // The security tab strip (a CSwitchEx of the unit): its labels, current tab, and whether the
  // unit has one.
  int m_bListStrip = 0;
  std::vector<std::string> m_ListTabs;
  CSwitchEx* m_pListStrip = nullptr;   // the unit's strip once made
  // The lower band: its tab count and whether the unit shows it; the unit's band windows once
  // made (the strip's selected tab follows the area type).
  int m_nLowerTabs = 0;
  int m_bTabStrip = 0;
  CZstTabStrip* m_pBand = nullptr;

  // ---- Drawers.
  CZstBidAskOverlay m_BidAsk;
  CZstCancelOverlay m_Cancel;
  CZstCauseOverlay m_Cause;
  CZstFundOverlay m_Fund;
  CZstIndexOverlay m_WindowIndex;   // the indicator window (area type 1)
  CZstIndexOverlay m_MainIndex;     // over the price area
  ZstAreaRanges m_Ranges;
  int m_bOpenCentre = 0;            // centre on today's open (securities without price limits)
  int m_nOrderGroupIndex = -1;

  // ---- Scrolling comments.
  CBulletRing m_BulletRing;
  int m_bBulletComments = 0;   // the ring is kept: the option allows it, first unit of a plain view
  int m_nUnitHeight = 0;

  // ---- Information mines: titles (156 bytes each) and their marks on the minutes.
  std::vector<BYTE> m_MineTitles;
  int m_nMineTitles = 0;
  struct MineMark {
    SHORT minute;
    SHORT count;
    SHORT firstTitle;
    SHORT kind;
  };
  MineMark m_Marks[kZstMinutes] = {};
  int m_nMarks = 0;
  // ---- The security's announcement titles ("ReReadGGBWMessage"): the buffer of 1000, made on
  // first use, and its count. show 1: the bar's page is to be shown first.
  std::vector<ext_ggbw_title> m_GgbwTitles;
  int m_nGgbwTitles = 0;
  void ReReadGgbw(WPARAM show);
  virtual int GgbwTitles(int market, const char* code, ext_ggbw_title* out, int max);

  // ---- The user's orders and deals of the security (trading hand-over), each with its 12 x 12
  // cell of the last placing (empty: not shown).
  struct OrderMark {
    int ordered = 0;
    int filled = 0;
    int side = -1;            // 0 buy, 1 sell, -1 not shown
    int seconds = 0;          // the order's time of day
    float price = 0, filledPrice = 0;
    JelkOrderRecord record{};
    RECT cell{};
  };
  std::vector<OrderMark> m_Orders;
  struct TradeMark {
    int side = -1;
    int date = 0;             // yyyymmdd
    int seconds = 0;
    double price = 0;
    int quantity = 0;
    char orderNo[21] = {};
    RECT cell{};
  };
  std::vector<TradeMark> m_Trades;
  // The pre-set orders (预埋单) the trading host keeps for the security, each with its cell in
  // the left axis column.
  struct PendingMark {
    int side = 0;             // 0 buy (side character '0'), 1 sell
    double price = 0;
    int quantity = 0;
    RECT cell{};
  };
  std::vector<PendingMark> m_Pending;
  int m_nHeldQuantity = 0;
  char m_szTradeAccount[100] = {};   // masked
  // The pre-set orders, orders and positions of the trading hand-over for the security; the
  // marks' selections cleared.
  void FetchOrderMarks();
  // The deals of the chart's day (the past days of a multi-day chart).
  void FetchTradeMarks();

 private:
  // Asks the view for its requester id and stamps the answer kind of the sub-request.
  void PrepareRequest(int sub);
  // The lower-area series request of the area type (none for extended securities).
  void RequestLowerArea();
  // Request 2: the host's volume-ratio series (served at once from the auxiliary cache).
  void RequestVolumeRatio();
  // A past day of the local intraday cache into its slot; false when the cache lacks it.
  bool ReadPastDayFromCache(int slot, LONG date);
  void ClearDayData();
  // Normalises today's minutes after they were filled (steps of the data request).
  void NormaliseToday();
  void ApplyVolumeRatio();
  // A past day's minutes (indices / 100, averages carried) over the minutes of a day.
  void NormalisePastDay(ZstMinuteRec* day);
  void DecodePastDayAnswer(int slot);
  bool ReadQuote(const StockInfo* info, CurrQuote* quote, ExtQuoteInfo* ext) const;
  LONG TodayDate() const;
  void Repaint() { UnitProc(kUmPaint, 0, 0); }

  // An answer's minutes decoded before they replace the chart's.
  std::vector<ZstMinuteRec> m_Incoming;
  float m_fIncomingPrevClose = 0;
};
