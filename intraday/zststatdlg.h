// CZstIntervalStatDlg (dialog 635): the trades of one security inside an interval of the intraday
// chart summarised from the tick lists of every day the interval touches: price range, volume,
// active sides, big orders, the natures of open-interest trades and the volume by price. Past
// days come from the run-long tick cache or page by page from the host (newest page first),
// today's ticks from the host. Answers arrive as message 4045 with requester view kind 15.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "records/intradayrecs.h"
#include "toolkit/listctrlex.h"
#include "toolkit/piechart.h"

class CMyWebBrowser;
class CZstChart;
struct StockInfo;
class CTabCtrl;

constexpr UINT kZstStatTemplate = 635;
constexpr int kZstStatViewKind = 15;
constexpr int kZstStatSlots = 11;
constexpr WORD kZstStatKindPast = 163, kZstStatKindToday = 164;
constexpr int kZstStatPage = 1000;
constexpr int kZstStatMinThreshold = 5;
constexpr UINT kZstStatCmdExport = 34389;

// The volume traded at one price of the interval.
#pragma pack(push, 1)
struct IntervalPriceBucket {
  LONG lPrice;          // 0  scaled like the tick price
  DWORD dwVolume;       // 4
  DWORD dwBuyVolume;    // 8  active buys
  DWORD dwSellVolume;   // 12 active sells
  WORD wCount;          // 16 trades
  WORD wBuyCount;       // 18
  WORD wSellCount;      // 20
};
#pragma pack(pop)
static_assert(sizeof(IntervalPriceBucket) == 22, "IntervalPriceBucket is 22 bytes");

// Trade side of a tick: 0 active buy, 1 active sell, anything else neutral (2 without a record).
int GetTickSide(const StockInfo* stock, const TickRec& tick);

// One row of the big-order list: its image (0 active buy, 1 active sell, 2 neutral) and the texts
// of its five columns (side, price, volume, date, time).
struct ZstBigOrderRow {
  int image = 2;
  std::string text[5];
};

// The texts of the statistics page, in the order of their controls.
enum ZstStatText {
  kStStart, kStEnd, kStMinutes, kStOpen, kStHigh, kStLow, kStClose, kStAverage, kStVolume,
  kStPerTrade, kStChange, kStRange, kStSellVol, kStBuyVol, kStTicks, kStBig, kStBigBuy, kStBigSell,
  kStTextCount
};
extern const UINT kZstStatTextIds[kStTextCount];

// The address of an index's interval page on the web host `host` (the configured "name[:port]"; a
// leading "http://" or "https://" and a trailing "/" are dropped): https, plain http only for the
// local page server (127.0.0.1 or localhost); every query value percent-encoded. "" without a host
// or with one that is no bare name and port.
std::string ZstWidePageUrl(const char* host, const char* code, int market, const std::string& beginDate,
                           const std::string& beginTime, const std::string& endDate,
                           const std::string& endTime);

// The page shown when the dialog last closed, and the "only big orders" switch.
extern int g_nZstStatPage;
extern BOOL g_bZstStatBigOnly;

class CZstIntervalStatDlg : public CDialog {
 public:
  CZstIntervalStatDlg();
  ~CZstIntervalStatDlg() override;

  // ---- Inputs, set by the creator before DoModal.
  CZstChart* m_pOwner = nullptr;
  int m_nSecurity = -1;
  LONG m_lDate = 0;                 // the chart's day
  BYTE m_nEndBack = 0;              // days back of the interval's end (0: the chart's day)
  SHORT m_nEndMinute = 0;           // clock minute of the end
  BYTE m_nStartBack = 0;            // days back of the start, at least the end's
  SHORT m_nStartMinute = 0;
  int m_nPastDays = 1;              // the chart's past-day count (days shown = count + 1)

  // The security's record, kinds and threshold text taken from the inputs (the first step of the
  // set-up; FALSE without an owner chart).
  BOOL Prepare();

  // ---- Loading and answers.
  void LoadDay(int slot);
  void OnAnswer(int connection);
  void AggregateDay(int slot);
  int ClassifyOpenInterest(const TickRec& tick) const;
  int AdjustNightMinute(int minute) const;
  LONG GetSlotDate(int daysBack) const;
  std::string FormatClock(int minute) const;
  std::string FormatClockHms(int minute) const;
  std::string FormatSlotDate(int daysBack) const;
  std::string FormatSlotDateYmd(int daysBack) const;
  int CountMinutes() const;
  void UpdateStats();
  void RecountBigOrders();
  // The big-order threshold typed in the edit: TRUE when taken (5 or more).
  BOOL OnThresholdChange();
  void FillBigOrderList();
  // A header click: the sort column again reverses the order, another column sorts ascending.
  void OnColumnClick(int column);
  const std::vector<ZstBigOrderRow>& Rows() const { return m_Rows; }
  int SortColumn() const { return m_nSortColumn; }
  BOOL SortAscending() const { return m_bAscending; }
  // The threshold edit's text (the control's while the dialog is open).
  void SetThresholdText(const char* text);
  std::string ThresholdText() const;
  // The big-order list exported as text (kind 2 is a picture: refused); FALSE when nothing was
  // written.
  BOOL ExportList(const char* path, int kind);
  // 34389: the export dialog's file and kind to ExportList, then the offer to open the file.
  void OnExportList();

  // ---- What the dialog holds (for the pages and the tests).
  const char* Text(int which) const { return m_Text[which].c_str(); }
  const std::string& Caption() const { return m_strCaption; }
  WORD RequesterId() const { return m_wRequester; }
  int Threshold() const;
  int BigOrderClass() const { return m_nBigClass; }
  BOOL IsIndex() const { return m_bIndex; }
  BOOL IsOpenInterest() const { return m_bOpenInterest; }
  BOOL IsWide() const { return m_bWide; }
  BOOL SlotLoaded(int slot) const { return m_Slot[slot].loaded; }
  int SlotCount(int slot) const { return (int)m_Slot[slot].ticks.size(); }
  LONG SlotDate(int slot) const { return m_Slot[slot].date; }
  const std::vector<TickRec>& BigOrders() const { return m_BigOrders; }
  const std::vector<LONG>& BigOrderDates() const { return m_BigDates; }
  const std::map<LONG, IntervalPriceBucket>& Buckets() const { return m_Buckets; }
  const std::vector<PieSlice>& PieSlices() const { return m_Pie; }
  BOOL PieShown() const { return m_bPieShown; }
  float NatureVolume(int nature) const { return m_fNatureVol[nature]; }
  float NatureBigVolume(int nature) const { return m_fNatureBigVol[nature]; }
  int CurrentPage() const;
  // The tabs' pages: 0 statistics, 1 big orders (not for an index), 2 price-volume.
  int PageOfTab(int tab) const;
  void ShowPage(int tab);
  // The price-volume page into the page rectangle of dc: one row a price, the lowest at the
  // bottom; an index's volume from the left in blue, else active buys red left of the centre line
  // and active sells green right of it; prices labelled every row more than 10 pixels apart.
  void PaintPriceBuckets(CDC* dc, const RECT& page) const;
  // The open-interest panel into rect of dc: big, small and total active volumes, the averages of
  // the long and short natures, the four pairs of natures (their big orders only while
  // g_bZstStatBigOnly is set) and the check box of that switch.
  void PaintOpenInterest(CDC* dc, const RECT& rect) const;
  // A click of the dialog's client area: the check box's hot rectangle toggles the switch.
  BOOL ClickOpenInterest(POINT p);
  // A bar of a row limited to 20 pixels high, centred in it (a zero-height bar made 1 high).
  static RECT LimitBarHeight(RECT bar);
  // The address of the index's page on the configured host for the interval, "" when there is
  // none. The wide layout shows it: 999999 or 399001 over one day with a configured host.
  std::string WidePageUrl() const;
  BOOL WantsWideLayout() const;
  // The address the wide layout's browser was last sent to.
  const std::string& WideUrlShown() const { return m_strWideUrl; }
  CMyWebBrowser* WideBrowser() const { return m_pBrowser.get(); }

  // Accumulators.
  int m_nTicks = 0;
  float m_fBigCount = 0, m_fBigVol = 0, m_fBigSellCount = 0, m_fBigSellVol = 0;
  float m_fBigBuyCount = 0, m_fBigBuyVol = 0;
  LONG m_lHigh = 0, m_lOpen = 0, m_lLow = 0, m_lClose = 0;
  double m_dVolume = 0, m_dPriceVolume = 0;
  float m_fSellVol = 0, m_fBuyVol = 0;
  float m_fNatureVol[8] = {}, m_fNatureBigVol[8] = {}, m_fNatureAmount[8] = {};

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The host calls, overridden by the tests: a page of ticks asked from `start` (the ticks held)
  // and the page of the answer being delivered decoded.
  virtual BOOL SendTickRequest(BOOL today, LONG date, int start);
  virtual int ReadTickPage(WORD answerKind, TickRec* out, int max);
  // The answer being delivered on the connection: its requester id and answer kind.
  virtual void CurrentAnswer(int connection, WORD* requester, WORD* kind) const;
  // The calendar of day bars the slots' dates are taken from, oldest first.
  virtual int ReadCalendar(struct BarRecord* out, int max) const;
  virtual LONG TodayDate() const;
  // A message box owned by the dialog; its answer.
  virtual int ShowMessage(const char* gbText, UINT type);
  // The exported file opened with the shell.
  virtual void OpenWithShell(const char* path);

 private:
  struct DaySlot {
    std::vector<TickRec> ticks;   // oldest first
    BOOL loaded = FALSE;
    LONG date = 0;
  };

  // The ticks of the slot's day inside the interval: [first, last], or first > last when none.
  void RangeOf(int slot, const TickRec* ticks, int count, int* first, int* last) const;
  void AddTick(const TickRec& t, LONG date);
  void AddBigOrder(const TickRec& t, LONG date, int nature);
  void AddPriceBuckets(const TickRec* ticks, int first, int last);
  void ShowStatFields(BOOL hide);
  void ShowWidePage();
  void WriteStatTexts();
  void WritePie();
  void LoadControls();
  void SortRows();
  void ShowRows();
  std::string PriceText(LONG price) const;
  double Scale() const;
  int Precision() const;

  CListCtrlEx m_List;
  CTabCtrl* m_pTab = nullptr;
  CPieChartCtrl m_PieCtrl;
  std::string m_Text[kStTextCount];
  std::string m_strCaption;
  BOOL m_bIndex = FALSE, m_bOpenInterest = FALSE, m_bWide = FALSE, m_bPieShown = FALSE;
  int m_nDecimals = 2;
  const StockInfo* m_pStock = nullptr;
  DaySlot m_Slot[kZstStatSlots];
  WORD m_wRequester = 0;
  BYTE m_nCurSlot = 0;
  std::map<LONG, IntervalPriceBucket> m_Buckets;
  std::vector<TickRec> m_BigOrders;
  std::vector<LONG> m_BigDates;
  std::vector<PieSlice> m_Pie;
  int m_nBigClass = 18;
  int m_nTabCount = 0;
  int m_nSortColumn = 4;
  BOOL m_bAscending = TRUE;
  std::string m_strThreshold;
  std::vector<ZstBigOrderRow> m_Rows;
  RECT m_rcPage = {};
  RECT m_rcPie = {};
  std::unique_ptr<CMyWebBrowser> m_pBrowser;
  std::string m_strWideUrl;
};
