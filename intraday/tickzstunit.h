// TICKZST_UNIT, the lightning chart (unit type 19, "闪电图"): every trade of the day as one slot
// of a price line with its volume below, a minute without trades as one empty slot; today or a
// shown day, and in multi-day mode up to nine past days to the left of today.
#pragma once

#include <memory>
#include <vector>

#include "platform/sys/cstring.h"
#include "records/intradayrecs.h"
#include "records/stockrecs.h"
#include "units/unitbase.h"

class CBitmap;
class CDC;

// One slot of the horizontal axis.
struct LightningPoint {
  int flags = 0;        // bit 0 a grid minute starts here, bit 1 the slot takes a time label
  int date = 0;
  int minute = 0;
  int tick = -1;        // index in the day's trades, -1 an empty minute
  int price = 0;
  int volume = 0;
  short direction = 0;
  int average = 0;
  int interest = 0;
};

// The sessions of a day as [open, close] pairs (clock minutes), in order.
struct LightningSessions {
  int count = 0;
  int open[4] = {}, close[4] = {};
  int Minutes() const;
};
LightningSessions LightningSessionsOf(const WORD sessions[4][2]);
// At most five grid minutes: the first open, then steps of a quarter of the day's minutes; a step
// reaching a close goes on from the next open; the last close ends the list.
int LightningGridMinutes(const LightningSessions& s, int out[5]);

// The slots of one day appended to `out`: from the first open when the day is complete, else
// from the first trade's minute, through the last trade and on to the last close; one empty slot
// for a minute without trades, one a trade otherwise; trades stamped before the minute walked
// are moved to it. `labels` sets bit 1 on whole hours after a session's open (today only).
void LightningWalkDay(const LightningSessions& s, const TickRec* ticks, int count, int date,
                      BOOL complete, BOOL labels, std::vector<LightningPoint>* out);
// The running average of the day's trades from `first` on (integer price units), kept from the
// slot before when the new one leaves 0.9 x .. 1.1 x of the price and the previous average.
void LightningAverages(LightningPoint* points, int first, int count);

// The visible count after Home (half, at least 16) and End (1.5 times, at most all).
int LightningZoomIn(int span);
int LightningZoomOut(int span, int total);
// The first visible index that keeps the anchor's relative place, clamped to 0 .. total - span.
int LightningZoomFirst(int first, int oldSpan, int anchor, int newSpan, int total);

// The clock minute of a pushed trade: for an extended security the extended record's positive
// refresh time (seconds of the day), else the market's clock; a home security in snapshot-time
// mode the snapshot's hhmmss, else the program's clock.
int LightningPushedMinute(BOOL extended, const CurrQuote& quote, const ExtQuoteInfo& ext,
                          const StockTimeInfo* extTime, int market);

class TICKZST_UNIT : public CUnitBase {
 public:
  static constexpr int kDataBoxWidth = 52;
  explicit TICKZST_UNIT(const UnitCreateInfo* info);
  ~TICKZST_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The painter in unit coordinates: the chart without the cursor's overlays.
  void PaintTo(CDC* dc);
  // The chart on the target (null: the window), kept as the picture the overlays restore, with
  // the crosshair drawn again at its place when it still lies in the chart.
  void PaintPicture(CDC* target);

  // The overlays over the kept picture, on the target (null: the window): the strips' value
  // labels at (x, y), and in cursor mode the XOR crosshair and the data box. Each call takes
  // away what the one before put there; HideOverlays restores the picture.
  void ShowOverlays(CDC* target, int x, int y);
  void HideOverlays(CDC* target);
  // The XOR rectangle of a drag from its start to (x, y); a second call moves it.
  void ShowDragRect(CDC* target, int x, int y);
  void HideDragRect(CDC* target);
  // Mouse moves and the left button's release in unit coordinates, drawn on the target (null:
  // the window).
  void OnMouseMove(int x, int y, CDC* target);
  void OnButtonUp(int x, CDC* target);
  // The value on the right strip at y: a price in the price area, a volume below it.
  CString ValueTextAt(int y) const;
  // The data box's rows (label, value) of the slot.
  int DataBoxRows(const LightningPoint& p, const char* labels[8], CString values[8], COLORREF colors[8]);

  // The day's trades of slot k: 0 today, 1..10 past days (10 the day before today).
  struct DaySlot {
    LONG date = 0;
    std::vector<TickRec> ticks;
    float refPrice = -1000000.0f;
    LONG closeInterest = 0;
    int bExhausted = 0;
  };

  // Rebuilds the points and the visible window.
  void Rebuild();
  // Places a decoded page in front of the slot's trades.
  void PrependPage(int slot, const TickRec* page, int count);
  // A trade derived from a pushed snapshot.
  void AppendPushed(const TickRec& t);
  int SlotWidthX(int i) const;
  int SlotAtX(int x) const;
  int PriceY(double price) const;
  int VolumeY(double volume) const;
  int PastDaysWanted() const;
  BOOL MultiDaySetting() const;
  BOOL PastSlotShown(int k) const;

  CurrQuote quote = {};
  std::vector<TickRec> today;
  int received[11] = {};       // trades the host sent of each slot: the next page's start
  int nPushed = 0;
  double prevVolume = 0;
  LONG prevExtra = 0;
  float prevPrice = 0;
  DaySlot past[11];            // 1..10
  int pending = -1;
  int bTodayComplete = 0;
  int bMultiDay = 0;
  int nPastShown = 0;
  std::vector<LightningPoint> points, visible;
  int first = 0;
  int span = 9999999;
  int bFollow = 1;
  int top = 20, mid = 0, priceBottom = 0, volBottom = 0, left = 52, right = 0;
  int priceRows = 1, volRows = 1;
  double slotWidth = 1;
  double reference = 0, half = 0, volMax = 30, oiMax = 0, oiMin = 0;
  int bCursor = 0, bCrossDrawn = 0, crossX = 0, crossY = 0;
  int bDragging = 0, dragX0 = 0, dragY0 = 0, dragX = 0, dragY = 0;
  int bDataArrived = 0;
  int displayFlag = 0;
  // What the overlays put on their DC (null: the window): the XOR crosshair and rectangle, and
  // the rectangles of the labels and the data box that the picture restores.
  CDC* overlayDC = nullptr;
  int bXorShown = 0, xorX = 0, xorY = 0;
  int bDragShown = 0;
  CRect dragShown;
  CRect labelShown[2], boxShown;
  std::vector<int> labelXs;   // the slots' x of the time and date labels of the last paint

 protected:
  // The request of a page of the slot (0 today or the shown day, 1..10 a past day) and its
  // decoding; the host's requests and answers.
  virtual BOOL Request(int sub, int slot);
  virtual int DecodePage(int slot, TickRec* out, int max, float* ref, LONG* closeOi);
  // The past days' dates from the security's day bars.
  virtual void ComputePastDates();

 private:
  void ResetData();
  void Load(BOOL answer, BOOL send);
  void OnAnswer(int sub);
  void OnMultiDayChanged();
  void OnPushed(int security);
  void OnKey(int key);
  void ShowMenu(CPoint viewPoint);
  BOOL WholeShown() const;
  void ResetWindow();
  void Layout();
  void Paint();
  void DrawHeader(CDC* dc, int w);
  void DrawFrame(CDC* dc, int w, int h);
  void DrawAxes(CDC* dc);
  void DrawSeries(CDC* dc);
  BOOL IsFutureLike() const;
  BOOL ShowsInterest() const;
  BOOL ShowsAverage() const;
  double DayReference(LONG date) const;
  // The target shows the bare picture: no overlay stands on it.
  void ForgetOverlays(CDC* target);
  CDC* OverlayTarget(CDC* given, CPoint* offset, BOOL* release) const;
  void DoneTarget(CDC* given, CDC* dc, BOOL release) const;
  void Restore(CDC* dc, CPoint offset, const CRect& r);
  void XorCross(CDC* dc, CPoint offset, int x, int y);
  void XorRect(CDC* dc, CPoint offset, const CRect& r);
  void DrawDataBox(CDC* dc, CPoint offset, const LightningPoint& p);

  // The last painted picture in unit coordinates.
  struct Picture;
  std::unique_ptr<Picture> picture;
};
