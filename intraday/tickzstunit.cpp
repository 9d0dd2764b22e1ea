// TICKZST_UNIT: the paging of the day's trades (today and past days), trades from pushed
// snapshots, the slots of the axis, zoom and the painter.
#include "intraday/tickzstunit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dshelpers.h"
#include "intraday/zsthelpers.h"
#include "platform/docview/winapp.h"
#include "platform/ctl/menu.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawtoolkit.h"
#include "units/chartshared.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

// The number of trades asked for in one request and the most that one answer is decoded to.
constexpr int kPage = 1000;
constexpr int kRoom = 3000;
// A span larger than the number of slots, meaning that the window covers everything. AppendPushed
// leaves it unchanged, since it already takes in new trades.
constexpr int kAll = 9999999;
// Zooming in stops at this many slots, and a drag has to cover more than this to zoom.
constexpr int kMinSpan = 16;
constexpr float kNotLoaded = -1000000.0f;
constexpr UINT kUmMultiDay = 1153, kUmResetZoom = 1160, kUmCancelDrag = 6162, kUmShowMinute = 5087;
constexpr UINT kCmdEnterAnalysis = 4330, kCmdDaysBase = 34502, kCmdDaysFirst = 34503, kCmdDaysLast = 34512;
constexpr UINT kLightningMenu = 455;
constexpr int kLightningSubMenu = 27;
constexpr UINT kMsgHostBusy = 4049;
enum { kSubFirst = 0, kSubToday = 1, kSubPast = 2 };
enum { kKeyEnter = 13, kKeyEsc = 27, kKeyEnd = 35, kKeyHome = 36, kKeyLeft = 37, kKeyUp = 38,
       kKeyRight = 39, kKeyDown = 40 };

// Minute 0 counts as bad too, and a volume with its top bit set is read as negative. Trades are
// filtered with this before they reach the chart.
BOOL IsBadTick(const TickRec& t) { return t.nMinute < 1 || t.lPrice < 1 || (LONG)t.dwVolume < 0; }

// The next minute on the trading axis. At a session's close it jumps to the next open and moves
// the session on: with sessions 570-690 and 780-900, minute 689 gives 690 and 690 gives 780. After
// the last close it simply counts on, which lets the caller's loop end.
int StepMinute(const LightningSessions& s, int m, int* session) {
  if (*session < s.count && m >= s.close[*session] && *session + 1 < s.count) {
    ++*session;
    return s.open[*session];
  }
  return m + 1;
}

BOOL IsSessionEdge(const LightningSessions& s, int m) {
  for (int i = 0; i < s.count; ++i)
    if (m == s.open[i] || m == s.close[i]) return TRUE;
  return FALSE;
}

COLORREF Slot(int s) { return g_DrawToolkit.GetSchemeColor(s); }

}  // namespace

// Breaks between sessions do not count: 570-690 and 780-900 give 240.
int LightningSessions::Minutes() const {
  int n = 0;
  for (int i = 0; i < count; ++i) n += close[i] - open[i];
  return n;
}

// Reading stops at the first row whose open equals its close, so a session behind an empty row is
// not seen.
LightningSessions LightningSessionsOf(const WORD sessions[4][2]) {
  LightningSessions s;
  for (int i = 0; i < 4; ++i) {
    if (sessions[i][0] == sessions[i][1]) break;
    s.open[s.count] = sessions[i][0];
    s.close[s.count] = sessions[i][1];
    ++s.count;
  }
  return s;
}

// Picks up to five grid minutes a quarter of the trading time apart, and returns how many. A step
// that reaches a close restarts at the next open without carrying the rest over. For 570-690 and
// 780-900 the step is 60 and the result 570, 630, 780, 840, 900. With sessions of unequal length
// the list can fill up before the last close.
int LightningGridMinutes(const LightningSessions& s, int out[5]) {
  if (s.count <= 0) return 0;
  const int step = std::max(s.Minutes() / 4, 1);
  int n = 0, session = 0, m = s.open[0];
  out[n++] = m;
  while (n < 5) {
    if (m + step >= s.close[session]) {
      if (session + 1 >= s.count) {
        out[n++] = s.close[session];
        break;
      }
      m = s.open[++session];
    } else {
      m += step;
    }
    out[n++] = m;
  }
  return n;
}

// Appends one day to out: a slot for each trade and one empty slot for a minute without trades.
// Ticks must be in time order. With two trades at 570 and one at 572, a complete day opening at
// 570 starts with two slots for 570, an empty one for 571 and one for 572.
void LightningWalkDay(const LightningSessions& s, const TickRec* ticks, int count, int date,
                      BOOL complete, BOOL labels, std::vector<LightningPoint>* out) {
  if (s.count <= 0) return;
  int grid[5];
  const int gridCount = LightningGridMinutes(s, grid);
  // Session edges are tested apart from the grid list, as the list need not contain each of them.
  const auto isGrid = [&](int m) {
    if (IsSessionEdge(s, m)) return true;
    return std::find(grid, grid + gridCount, m) != grid + gridCount;
  };
  const int lastClose = s.close[s.count - 1];
  // Until the day is complete its earlier trades are still to come, so the walk starts at the
  // first loaded trade; starting at the open would show a false gap.
  int m = complete || count <= 0 ? s.open[0] : ticks[0].nMinute % 1440;
  int session = 0;
  while (session + 1 < s.count && m > s.close[session]) ++session;
  if (m < s.open[session]) m = complete ? s.open[session] : m;
  int i = 0;
  // The walk goes on past the last close while trades remain, so late trades still get slots.
  while (m <= lastClose || i < count) {
    const size_t before = out->size();
    while (i < count && ticks[i].nMinute % 1440 <= m) {
      const TickRec& t = ticks[i];
      LightningPoint p;
      p.date = date;
      // The slot carries the axis minute, not the trade's own: a trade stamped 700 in a break from
      // 690 to 780 lands on 780 when the walk jumps the break.
      p.minute = m;
      p.tick = i;
      p.price = t.lPrice;
      p.volume = t.dwVolume >= 2000000001u ? 0 : (int)t.dwVolume;
      p.direction = t.nSide;
      out->push_back(p);
      ++i;
    }
    // No trade fell on this minute. The point keeps its default tick, and later steps recognise an
    // empty slot by a tick below 0.
    if (out->size() == before) {
      LightningPoint p;
      p.date = date;
      p.minute = m;
      out->push_back(p);
    }
    // A close followed by the next session's open takes no grid line of its own.
    const bool closeWithNext = session + 1 < s.count && m == s.close[session];
    if (isGrid(m) && !closeWithNext) {
      // Several trades can share a minute; its first slot alone carries the marks. Bit 1 asks for
      // a grid line, bit 2 for a time label, given at whole hours after the session's open: 570,
      // 630, 780, 840 and 900 for sessions 570-690 and 780-900.
      LightningPoint& p = (*out)[before];
      p.flags |= 1;
      if (labels && session < s.count && m >= s.open[session] && (m - s.open[session]) % 60 == 0)
        p.flags |= 2;
    }
    m = StepMinute(s, m, &session);
  }
}

// Running volume-weighted average price, in the integer price unit. The sums restart when the date
// changes, and a slot without a trade repeats the average before it. Note that count is the end
// index, not a number of points from firstIndex.
void LightningAverages(LightningPoint* points, int firstIndex, int count) {
  double sum = 0, vol = 0;
  int prevDate = -1, prevAverage = 0;
  for (int k = firstIndex; k < count; ++k) {
    LightningPoint& p = points[k];
    if (p.date != prevDate) {
      sum = vol = 0;
      prevAverage = 0;
      prevDate = p.date;
    }
    if (p.tick >= 0) {
      sum += (double)p.price * p.volume;
      vol += p.volume;
      if (vol > 0) {
        // Trades of 100 at 1000 and 300 at 1010 give 403000 / 400 = 1007.5, rounded to 1008.
        const int avg = (int)std::lround(sum / vol);
        const double lo = prevAverage > 0 ? std::min(p.price, prevAverage) : p.price;
        const double hi = prevAverage > 0 ? std::max(p.price, prevAverage) : p.price;
        // An average more than about a tenth outside the span between this price and the last
        // average is not taken over; the previous one stands, though the sums keep the trade.
        if (avg > 0.9 * lo && avg < 1.1 * hi) prevAverage = avg;
      }
    }
    p.average = prevAverage;
  }
}

// Halves the window down to the minimum: 100 slots become 50, 20 become 16.
int LightningZoomIn(int span) { return std::max(span / 2, kMinSpan); }
// Widens by half, up to all slots: 100 of 120 become 120. A day with fewer than 16 slots is shown
// whole.
int LightningZoomOut(int span, int total) {
  return std::max(std::min((int)(span * 1.5), total), std::min(kMinSpan, total));
}
// Keeps the anchor at the same relative place in the window. With first 100, a span of 200 and
// anchor 150 the place is 0.25; for a new span of 100 the window starts at 150 - 25 = 125. The
// clamp keeps the window from running past the last slot.
int LightningZoomFirst(int firstIndex, int oldSpan, int anchor, int newSpan, int total) {
  const double place = oldSpan > 0 ? (double)(anchor - firstIndex) / oldSpan : 1.0;
  const int f = anchor - (int)(place * newSpan);
  return std::clamp(f, 0, std::max(total - newSpan, 0));
}


// Both the switch and a day count above 0 are needed; a missing setting counts as off.
BOOL TICKZST_UNIT::MultiDaySetting() const {
  const ChartSharedRefs& r = GetChartSharedRefs();
  return r.zstMultiDay && *r.zstMultiDay && PastDaysWanted() > 0;
}

int TICKZST_UNIT::PastDaysWanted() const {
  const ChartSharedRefs& r = GetChartSharedRefs();
  return r.zstPastDays ? std::clamp(*r.zstPastDays, 0, 9) : 0;
}

// Past days fill the slots from the end: slot 10 is the trading day before today and lower slots
// are older. With 3 days wanted, slots 8, 9 and 10 qualify. A day needs a loaded reference and at
// least one trade to appear.
BOOL TICKZST_UNIT::PastSlotShown(int k) const {
  return bMultiDay && k >= 1 && k <= 10 && past[k].refPrice >= -0.0001f && !past[k].ticks.empty() &&
         k >= 11 - PastDaysWanted();
}

BOOL TICKZST_UNIT::IsFutureLike() const { return m_nClassCode == 3 || m_nClassCode == 12; }

// Forgets everything belonging to the former security. With pending at -1, a late answer for one
// of its older pages is dropped in OnAnswer.
void TICKZST_UNIT::ResetData() {
  points.clear();
  visible.clear();
  today.clear();
  nPushed = 0;
  first = 0;
  span = kAll;
  bFollow = 1;
  bTodayComplete = 0;
  nPastShown = 0;
  pending = -1;
  for (DaySlot& d : past) d = DaySlot{};
  std::fill(received, received + 11, 0);
}

// Asks for the next older page of a slot: slot 0 is the shown day, 1 to 10 are the past days.
// Callers set pending first, so that OnAnswer can tell which slot the page belongs to.
BOOL TICKZST_UNIT::Request(int sub, int slot) {
  if (!g_pHqProtocol || !m_pStock) return FALSE;
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(kUmGetCommId, 0, 0);
  g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, sub);
  CHqProtocol& p = *g_pHqProtocol;
  // The host counts what it sent, dropped trades included.
  const int start = received[slot];
  if (slot == 0 && !m_lShownDay) {
    return m_bExtSecurity ? p.ReqDsTicks(m_pStock, start, kPage) : p.ReqTicks(m_pStock, start, kPage, 1);
  }
  const LONG date = slot == 0 ? m_lShownDay : past[slot].date;
  return m_bExtSecurity ? p.ReqDsTicksEx2(m_pStock, date, start, kPage)
                        : p.ReqHisTicks(m_pStock, date, start, kPage);
}

// Has to pick the decoder that matches the call made in Request for the same slot. For the live
// day ref and closeOi are left untouched, so callers initialise them. The clamp turns a negative
// result into 0, which is handled as the end of the data.
int TICKZST_UNIT::DecodePage(int slot, TickRec* out, int max, float* ref, LONG* closeOi) {
  if (!g_pHqProtocol || !m_pStock) return 0;
  CHqProtocol& p = *g_pHqProtocol;
  float r = 0;
  LONG oi = 0;
  int n = 0;
  if (slot == 0 && !m_lShownDay) {
    n = m_bExtSecurity ? p.GetDsTicksAns(m_pStock, out, max) : p.GetTicksAns(m_pStock, out, max, 1);
  } else {
    n = m_bExtSecurity ? p.GetDsTicksExAns(m_pStock, out, max, &r, &oi)
                       : p.GetHisTicksAns(m_pStock, out, max, &r);
    if (ref) *ref = r;
    if (closeOi) *closeOi = oi;
  }
  return std::clamp(n, 0, max);
}

// Pages arrive newest first, so each goes in front of what is there. Trades pushed in the meantime
// sit at the end of today and keep their place.
void TICKZST_UNIT::PrependPage(int slot, const TickRec* page, int count) {
  if (count <= 0) return;
  std::vector<TickRec>& v = slot == 0 ? today : past[slot].ticks;
  std::vector<TickRec> merged;
  merged.reserve(v.size() + kRoom);
  merged.insert(merged.end(), page, page + count);
  merged.insert(merged.end(), v.begin(), v.end());
  v.swap(merged);
}

// Adds a live trade at the end. A limited window grows by one slot with it.
void TICKZST_UNIT::AppendPushed(const TickRec& t) {
  today.push_back(t);   // grows geometrically
  ++nPushed;
  if (span != kAll) ++span;
}

// Starts the shown day afresh: it takes the first page when answer is set, otherwise it asks for
// one when send is set. With neither it just refreshes the quote and the baselines and repaints.
void TICKZST_UNIT::Load(BOOL answer, BOOL send) {
  quote = CurrQuote{};
  prevVolume = 0;
  prevExtra = 0;
  prevPrice = 0;
  today.clear();
  received[0] = 0;
  nPushed = 0;
  std::vector<TickRec> page(kRoom);
  if (m_lShownDay) {
    if (answer) {
      float ref = 0;
      const int n = DecodePage(0, page.data(), kPage, &ref, nullptr);
      today.assign(page.begin(), page.begin() + n);
      received[0] = n;
      // The quote was cleared above and a past day does not fill it, so the previous close comes
      // with the page and the price range comes from the trades.
      quote.fPrevClose = ref;
      if (n > 0) pending = 0, Request(kSubToday, 0);
      else bTodayComplete = 1;
    } else if (send && IsServerOnline()) {
      Request(kSubFirst, 0);
    }
  } else {
    if (g_pHqDataMgr && m_pStock) g_pHqDataMgr->GetCurrQuote(m_pStock, &quote, nullptr, nullptr);
    if (answer) {
      const int n = DecodePage(0, page.data(), kPage, nullptr, nullptr);
      today.assign(page.begin(), page.begin() + n);
      received[0] = n;
      // A first page with trades leads straight to a request for the next older one; an empty page
      // shows that the day has no more.
      if (n > 0) pending = 0, Request(kSubToday, 0);
      else bTodayComplete = 1;
    } else if (IsServerOnline() && send) {
      if (m_nLayoutFamily == 1)
        if (CWnd* main = AfxGetMainWnd()) main->SendMessage(kMsgHostBusy, m_bExtSecurity ? 1 : 0, 1);
      Request(kSubFirst, 0);
    }
    // The baselines against which OnPushed measures the next trade. They must be in the same unit
    // as there: for these indexes the amount divided by 10000, otherwise the packed volume.
    const bool index = m_bIndex && m_pStock && m_pStock->nMarket < 2;
    if (index) {
      prevVolume = quote.fAmount * 0.0001;
      prevExtra = 0;
    } else {
      prevVolume = GetPackedVolume(m_pStock ? m_pStock->nMarket >= 2 : FALSE, &quote);
      prevExtra = (LONG)quote.dwExtra1;   // the counter after the flags word
    }
    prevPrice = quote.fNow;
  }
  today.erase(std::remove_if(today.begin(), today.end(), IsBadTick), today.end());
  // With no previous close the last price stands in, because PaintTo draws no axes or lines around
  // a reference of 0.
  if (quote.fPrevClose < 0.0001f && quote.fNow > 0.0001f) quote.fPrevClose = quote.fNow;
  // Two passes are needed: the first finds out how many slots there are, the second cuts the
  // window once the span is set to that number.
  Rebuild();
  first = 0;
  span = (int)points.size();
  Rebuild();
  Paint();
}

// Tells an unzoomed chart from a zoomed one. OnAnswer starts or continues the past days on an
// unzoomed chart, and the arrow keys wrap around on one.
BOOL TICKZST_UNIT::WholeShown() const {
  return first == 0 && (span == kAll || span >= (int)points.size());
}

void TICKZST_UNIT::ResetWindow() {
  first = 0;
  Rebuild();
  span = (int)points.size();
  Rebuild();
  Paint();
}

// Walks back from today, each date found being the start for the next, so slot 10 gets the latest
// trading day and slot 1 the oldest. The bars serve as the calendar: first the security's own
// cached ones, then those of code 999999, then the local ones.
void TICKZST_UNIT::ComputePastDates() {
  if (!m_pStock) return;
  std::vector<BarRecord> bars(1000);
  int n = ReadBarCache(m_pStock->Code, m_pStock->nMarket, bars.data(), (int)bars.size(), 4, 1000, 0, 0);
  if (n <= 0) n = ReadBarCache("999999", 1, bars.data(), (int)bars.size(), 4, 1000, 0, 0);
  if (n <= 0 && g_pHqDataMgr) n = g_pHqDataMgr->ReadLocalBars(m_pStock, bars.data(), (int)bars.size(), 4, 1);
  n = std::max(n, 0);
  LONG d = GetTodayDate();
  for (int k = 10; k >= 1; --k) {
    d = PrevTradeDate(bars.data(), n, d);
    past[k].date = d;
  }
}

// Drives the loading one page at a time. Each page that adds slots asks for the next, an empty
// page ends its day, and then the next older day begins, from slot 10 down to the oldest one
// wanted. Since one request is out at a time, pending alone identifies the slot.
void TICKZST_UNIT::OnAnswer(int sub) {
  if (sub == kSubFirst) {
    pending = -1;
    bDataArrived = 1;
    Load(TRUE, FALSE);
    return;
  }
  if (sub != kSubToday && sub != kSubPast) return;
  const int slot = pending;
  // An answer for a slot nobody waits for is dropped.
  if (slot < 0 || slot > 10 || (sub == kSubToday) != (slot == 0)) return;
  pending = -1;
  bDataArrived = 1;
  std::vector<TickRec> page(kRoom);
  float ref = 0;
  LONG oi = 0;
  const int n = DecodePage(slot, page.data(), kPage, &ref, &oi);
  const int wanted = PastDaysWanted();
  if (n <= 0) {
    if (slot == 0) {
      bTodayComplete = 1;
      if (MultiDaySetting() && !m_lShownDay) {
        // The live day is complete, so the past days start with the newest. A zoomed chart is not
        // disturbed by this; it falls through to the reset below.
        if (WholeShown() && !past[10].bExhausted) {
          bMultiDay = 1;
          pending = 10;
          ComputePastDates();
          Request(kSubPast, 10);
          return;
        }
      }
      ResetWindow();
      return;
    }
    past[slot].bExhausted = 1;
    if (MultiDaySetting() && slot >= 11 - wanted) {
      if (WholeShown()) {
        // With 3 days wanted the order is 10, 9, 8; after slot 8 nothing more is asked for and the
        // chart is rebuilt with the last day marked complete.
        const int next = slot - 1;
        if (next >= 1 && next >= 11 - wanted && !past[next].bExhausted) {
          pending = next;
          Request(kSubPast, next);
        }
      } else {
        ResetWindow();
      }
      if (pending < 0) Rebuild(), Paint();
    }
    return;
  }
  received[slot] += n;
  page.resize((size_t)n);
  page.erase(std::remove_if(page.begin(), page.end(), IsBadTick), page.end());
  if (slot > 0) {
    // The day's own reference price and closing open interest come with its pages; DayReference
    // and the interest walk in Rebuild rely on them.
    past[slot].refPrice = ref;
    past[slot].closeInterest = oi;
  }
  const size_t before = points.size();
  PrependPage(slot, page.data(), (int)page.size());
  pending = slot;
  Rebuild();
  span = (int)points.size();
  Rebuild();
  // The next page is asked for when this one changed the number of slots, which keeps pages that
  // add nothing from being requested without end.
  if (points.size() != before) {
    Paint();
    Request(slot == 0 ? kSubToday : kSubPast, slot);
  }
}

// Switching off hides the past days but keeps their trades, so switching on again can use them.
// Switching on loads what is missing; while today is still loading it just resets the window, and
// OnAnswer starts the past days once today is complete.
void TICKZST_UNIT::OnMultiDayChanged() {
  const int n = PastDaysWanted();
  if (!MultiDaySetting()) {
    bMultiDay = 0;
    ResetWindow();
    return;
  }
  const int oldest = 11 - n;
  bMultiDay = 1;
  first = 0;
  if (pending < 0 && !past[oldest].bExhausted && bTodayComplete) {
    bool loaded = true;
    for (int k = oldest; k <= 10; ++k)
      if (!past[k].bExhausted) loaded = false;
    if (!loaded) {
      // A date of 0 in slot 10 means the dates have not been worked out since the last reset.
      if (past[10].date == 0) ComputePastDates();
      // Resumes at the newest day that is not finished: with 3 days wanted and slots 10 and 9
      // done, loading goes on at slot 8.
      int k = 10;
      while (k > oldest && past[k].bExhausted) --k;
      pending = k;
      Request(kSubPast, k);
      return;
    }
  }
  ResetWindow();
}

// The minute of day for a pushed trade, from the best clock at hand. An extended quote's own
// seconds come before its market's clock. Otherwise the snapshot's hhmmss is split up when
// present: 93015 gives 9 * 60 + 30 = 570.
int LightningPushedMinute(BOOL extended, const CurrQuote& quote, const ExtQuoteInfo& ext,
                          const StockTimeInfo* extTime, int market) {
  if (extended) {
    const LONG seconds = GetExtQuoteSeconds(&ext);
    return seconds > 0 ? (int)(seconds / 60) : GetExtMarketNowMinute(extTime, market);
  }
  if (g_bSnapshotTime) {
    const LONG hhmmss = quote.lOpenPosVol;   // the 32-bit field after the last price
    return (int)(hhmmss / 10000 * 60 + hhmmss / 100 % 100);
  }
  return GetNowMinute(FALSE);
}

// Makes one trade out of two successive snapshots: the price is the new last price, the volume the
// growth of the counter since the last one. Other securities and a past day on show are ignored.
void TICKZST_UNIT::OnPushed(int security) {
  if (security != m_nGpIndex || !m_pStock || m_lShownDay || !g_pHqDataMgr) return;
  ExtQuoteInfo ext{};
  g_pHqDataMgr->GetCurrQuote(m_pStock, &quote, nullptr, &ext);
  const bool index = m_bIndex && m_pStock->nMarket < 2;
  if (!IsQuoteChanged(m_pStock, &quote, m_nClassCode == 5 || m_pStock->nMarket == 42, index, prevPrice,
                      prevVolume))
    return;
  TickRec t{};
  t.nMinute = (SHORT)LightningPushedMinute(m_bExtSecurity, quote, ext, m_pExtTime, m_pStock->nMarket);
  t.lPrice = PriceToInt(m_pStock, quote.fNow);
  if (index) {
    // With the baseline at 500 and a new amount of 5030000, the scaled amount is 503 and the trade
    // gets a volume of 3. A counter that falls back gives 0, and the baseline still moves to the
    // new value.
    const double amount = quote.fAmount * 0.0001;
    t.dwVolume = (DWORD)std::max(std::lround(amount - prevVolume), 0L);
    prevVolume = amount;
  } else {
    const double v = GetPackedVolume(m_pStock->nMarket >= 2, &quote);
    t.dwVolume = (DWORD)std::max(v - prevVolume, 0.0);
    t.lExtra = (LONG)quote.dwExtra1 - prevExtra;
    prevVolume = v;
    prevExtra = (LONG)quote.dwExtra1;
  }
  prevPrice = quote.fNow;
  if (m_bListedFund) {
    const bool szFund = std::strncmp(m_pStock->Code, "159", 3) == 0 || std::strncmp(m_pStock->Code, "16", 2) == 0;
    // Adding 0.503 before the cut rounds to the nearest thousandth: 1.2346 becomes 1235. This
    // replaces the counter difference stored above.
    if (quote.fPrice2 >= 0.0001f) t.lExtra = (LONG)(quote.fPrice2 * 1000 + 0.503);
    else if (szFund) t.lExtra = (LONG)(quote.dwOpenInterest * 0.01);
  }
  const int flags = quote.wFlags & 3;
  // The side is packed differently by class. Securities with open interest store it times 10000,
  // at most 30000, which fits a SHORT. Class 2 keeps the low byte of the extra counter and puts
  // the flags above it: flags 1 with byte 0x12 give 0x0112.
  if (IsFutureLike() && quote.fPrice2 != 0) t.nSide = (SHORT)(flags * 10000);
  else if (m_nClassCode == 2) t.nSide = (SHORT)((quote.dwExtra1 & 0xFF) | (flags << 8));
  else t.nSide = (SHORT)(index ? 2 : flags);
  // The baselines have already moved on, so the volume of a trade dropped here is not added to the
  // next one.
  if (IsBadTick(t)) return;
  AppendPushed(t);
  Rebuild();
  Paint();
}

// Derives everything the painter uses from the trades, the quote, first and span: price range,
// slots, averages, open interest and the visible window. Call it after any of these change, and
// Layout after it, because the slot width depends on the number of visible slots.
void TICKZST_UNIT::Rebuild() {
  const LightningSessions s = LightningSessionsOf(m_Sessions);
  const double toPrice = m_pStock ? IntToPrice(m_pStock, 1000000) / 1000000.0 : 0.001;
  // Price range seed.
  double hi = quote.fHigh > 0.001f ? quote.fHigh : quote.fPrevClose;
  double lo = quote.fLow > 0.001f ? quote.fLow : quote.fPrevClose;
  const auto extend = [&](const std::vector<TickRec>& v) {
    for (const TickRec& t : v) {
      const double p = t.lPrice * toPrice;
      hi = std::max(hi, p);
      lo = (lo <= 0.0001) ? p : std::min(lo, p);
    }
  };
  extend(today);
  nPastShown = 0;
  for (int k = 1; k <= 10; ++k)
    if (PastSlotShown(k)) extend(past[k].ticks), ++nPastShown;
  reference = quote.fPrevClose;
  // The price axis is symmetric around the reference. With reference 10, high 10.2 and low 9.9,
  // half is 0.2 and the axis runs from 9.8 to 10.2. The floor, 0.4 percent or 1 percent for an
  // index, keeps a nearly flat day from filling the whole height.
  const auto halfRange = [&]() {
    const double floor = reference * (m_bIndex ? 0.01 : 0.004);
    half = std::max({std::fabs(hi - reference), std::fabs(reference - lo), floor});
  };
  halfRange();
  // The slots: past days oldest first, then today.
  points.clear();
  points.reserve((size_t)(nPastShown + 1) * (size_t)std::max(s.Minutes(), 1) + today.size() + 100);
  for (int k = 1; k <= 10; ++k) {
    if (!PastSlotShown(k)) continue;
    const size_t from = points.size();
    // Past days pass FALSE for time labels, since DrawAxes marks them with their dates.
    LightningWalkDay(s, past[k].ticks.data(), (int)past[k].ticks.size(), past[k].date, past[k].bExhausted,
                     FALSE, &points);
    LightningAverages(points.data(), (int)from, (int)points.size());
  }
  const size_t from = points.size();
  const LONG todayDate = m_lShownDay ? m_lShownDay : GetTodayDate();
  LightningWalkDay(s, today.data(), (int)today.size(), todayDate, bTodayComplete, TRUE, &points);
  LightningAverages(points.data(), (int)from, (int)points.size());
  // Open interest from the newest trade back.
  oiMax = oiMin = 0;
  // Trades carry the change in open interest, not its level, so the level is worked out backwards
  // from the current one. From 5000 with a newest change of +20 the trade before stood at 4980; if
  // that one changed it by -5, the one before it stood at 4985.
  if (IsFutureLike() && !points.empty()) {
    long later = (long)quote.dwOpenInterest;
    int laterDate = points.back().date, laterExtra = 0;
    bool firstTrade = true;
    oiMin = 1e18;
    for (int k = (int)points.size() - 1; k >= 0; --k) {
      LightningPoint& p = points[(size_t)k];
      if (p.tick < 0) continue;
      const std::vector<TickRec>& v = p.date == todayDate ? today : past[1].ticks;
      int slot = 0;
      for (int j = 1; j <= 10; ++j)
        if (past[j].date == p.date) slot = j;
      const std::vector<TickRec>& day = slot ? past[slot].ticks : v;
      const int extra = p.tick < (int)day.size() ? day[(size_t)p.tick].lExtra : 0;
      if (firstTrade) {
        firstTrade = false;
      } else if (p.date != laterDate) {
        later = slot ? past[slot].closeInterest : later;
      } else if (later - laterExtra >= 1) {
        later -= laterExtra;
      }
      p.interest = (int)later;
      laterDate = p.date;
      laterExtra = extra;
      oiMax = std::max(oiMax, (double)later);
      oiMin = std::min(oiMin, (double)later);
    }
    // No trade was found, so oiMin still has its huge starting value.
    if (oiMin > oiMax) oiMin = oiMax = 0;
    // Leaves a tenth of the range free on both sides, at least 10, so a constant open interest
    // still gets a usable scale.
    const double margin = 0.1 * std::max(oiMax - oiMin, 100.0);
    oiMax += margin;
    oiMin -= margin;
  }
  // The visible window.
  const int total = (int)points.size();
  if (total <= 0) {
    visible.clear();
    return;
  }
  first = std::clamp(first, 0, total - 1);
  int last = (int)std::min<long long>((long long)first + span - 1, total - 1);
  // While following, the window reaches at least to the newest real trade. The empty slots behind
  // it do not count.
  if (bFollow) {
    int newest = total - 1;
    while (newest > 0 && points[(size_t)newest].tick < 0) --newest;
    last = std::max(last, newest);
  }
  // A copy, so the label bit set below for the first slot of a scrolled window does not stay in
  // points.
  visible.assign(points.begin() + first, points.begin() + last + 1);
  if (first > 0) visible.front().flags |= 2;
  // The starting value of 30 and the tenth on top keep the scale at 33 or more, so quiet trading
  // does not produce full-height bars.
  volMax = 30;
  for (const LightningPoint& p : visible) volMax = std::max(volMax, (double)p.volume);
  volMax *= 1.1;
  // The last price may lie outside the loaded trades, hence the second call of halfRange.
  if (quote.fNow > 0.0001f) {
    hi = std::max(hi, (double)quote.fNow);
    lo = std::min(lo, (double)quote.fNow);
  }
  halfRange();
}

// The x of slot i lies i + 1 slot widths from the left edge. With 99 slots on 300 pixels a slot is
// 3 wide, the first at left + 3 and the last at left + 297, so both ends keep a gap.
int TICKZST_UNIT::SlotWidthX(int i) const {
  const int n = (int)visible.size();
  return left + (int)(slotWidth * std::min(i + 1, n + 1) + 0.503);
}

// The reverse of SlotWidthX: with left 52 and width 3, slot 4 lies at 67, and 67 gives 12.503 / 3,
// cut to 4. Points outside give the nearest end. An empty window gives 0 as well, so check visible
// before using the result as an index.
int TICKZST_UNIT::SlotAtX(int x) const {
  const int n = (int)visible.size();
  if (n <= 0 || slotWidth <= 0) return 0;
  return std::clamp((int)((x - left - slotWidth + 0.503) / slotWidth), 0, n - 1);
}

// The top row stands for reference + half and priceBottom for reference - half. With reference 10,
// half 0.5, top 20 and priceBottom 220, a price of 10.25 lands on row 70.
int TICKZST_UNIT::PriceY(double price) const {
  if (half <= 0) return mid;
  return top + (int)((reference + half - price) * (priceBottom - top) / (2 * half));
}

int TICKZST_UNIT::VolumeY(double volume) const {
  return volBottom - (int)(volume * (volBottom - priceBottom) / std::max(volMax, 1.0));
}

// Computes the geometry from the unit's size and the number of visible slots. At a height of 300,
// volBottom is 282, priceBottom 194 and mid 107, with 5 price rows on each side of the middle and
// 4 volume rows.
void TICKZST_UNIT::Layout() {
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  top = 20;
  volBottom = h - (h < 38 ? 20 : 18);
  left = 52;
  right = w - (w < 100 ? 52 : 48);
  const int chart = volBottom - top;
  priceBottom = top + chart * 2 / 3;
  mid = top + (priceBottom - top) / 2;
  priceRows = std::clamp((priceBottom - top) / 32, 1, 7);
  volRows = std::clamp((volBottom - priceBottom) / 18, 1, 8);
  slotWidth = (double)(right - left) / ((double)visible.size() + 1);
}

void TICKZST_UNIT::OnKey(int key) {
  const BOOL ctrl = GetKeyState(VK_CONTROL) < 0;
  const int total = (int)points.size();
  const int shown = (int)visible.size();
  switch (key) {
    case kKeyEnter:
      if (!bCrossDrawn) {
        if (m_nLayoutFamily != 1)
          if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, kCmdEnterAnalysis, 0);
      } else if (shown > 0) {
        const LightningPoint& p = visible[(size_t)SlotAtX(crossX)];
        if (p.tick >= 0 && m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(kUmShowMinute, 1, p.minute);
      }
      return;
    case kKeyEsc:
      if (bCrossDrawn) {
        bCursor = bCrossDrawn = 0;
        Paint();
      }
      return;
    case kKeyHome:
    case kKeyEnd: {
      if (total <= 0) return;
      // Zooming keeps the slot under the crosshair in place, or the last shown slot when there is
      // none.
      const int anchor = first + (bCursor && bCrossDrawn ? SlotAtX(crossX) : std::max(shown - 1, 0));
      const int newSpan = key == kKeyHome ? LightningZoomIn(shown) : LightningZoomOut(shown, total);
      first = LightningZoomFirst(first, shown, anchor, newSpan, total);
      span = newSpan;
      // A window that reaches the last slot follows new trades again; one that ends earlier stays
      // where it is.
      bFollow = first + span >= total ? 1 : 0;
      Rebuild();
      // The crosshair's new x needs the slot width of the rebuilt window.
      Layout();
      if (bCursor) {
        const int i = std::clamp(anchor - first, 0, std::max((int)visible.size() - 1, 0));
        crossX = SlotWidthX(i);
        if (i < (int)visible.size()) crossY = PriceY(visible[(size_t)i].price * (IntToPrice(m_pStock, 1000000) / 1000000.0));
        bCrossDrawn = 1;
      }
      Paint();
      return;
    }
    case kKeyLeft:
    case kKeyRight: {
      if (shown <= 0) return;
      bCursor = 1;
      const int n = ctrl ? 5 : 1;
      int i = bCrossDrawn ? SlotAtX(crossX) : shown - 1;
      i += key == kKeyLeft ? -n : n;
      if (i < 0) {
        // At the left edge the window scrolls and the crosshair stays on its first slot. Following
        // must go off, or Rebuild would stretch the window to the newest trade. With nothing
        // further left, an unzoomed chart wraps to its last slot.
        if (first > 0) first = std::max(first - n, 0), i = 0, bFollow = 0, Rebuild();
        else i = WholeShown() ? shown - 1 : 0;
      } else if (i >= shown) {
        // The right edge works the same way, with the window stopping when its end meets the last
        // slot.
        if (first + shown < total) first = std::min(first + n, total - shown), i = shown - 1, Rebuild();
        else i = WholeShown() ? 0 : shown - 1;
      }
      Layout();
      i = std::clamp(i, 0, std::max((int)visible.size() - 1, 0));
      crossX = SlotWidthX(i);
      crossY = PriceY(visible[(size_t)i].price * (IntToPrice(m_pStock, 1000000) / 1000000.0));
      bCrossDrawn = 1;
      Paint();
      return;
    }
    case kKeyUp:
    case kKeyDown: {
      if (!ctrl || !m_pView || !m_pView->GetSafeHwnd()) return;
      const int days = bMultiDay ? nPastShown : 0;
      // Up asks for one past day fewer, Down for one more. With 3 shown, Up sends 34505 and Down
      // 34507; the clamp holds the command within 34503 to 34512.
      UINT cmd = key == kKeyUp ? kCmdDaysBase + days : kCmdDaysFirst + 1 + days;
      cmd = std::clamp(cmd, kCmdDaysFirst, kCmdDaysLast);
      m_pView->SendMessage(WM_COMMAND, cmd, 0);
      return;
    }
    default:
      return;
  }
}

void TICKZST_UNIT::Paint() {
  // A repaint during a real drag would wipe the XOR rectangle, so it is left out; the end of the
  // drag paints again.
  if (bDragging && std::abs(dragX - dragX0) > 10) return;
  PaintPicture(nullptr);
}

BOOL TICKZST_UNIT::ShowsAverage() const { return !m_bIndex || UserSettings.ZsShowAverage; }

// Paints the whole unit in its own coordinates. A unit without a security, or smaller than 120 by
// 58, gets the background alone.
void TICKZST_UNIT::PaintTo(CDC* dc) {
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  g_DrawToolkit.FillBar(dc, 0, 0, w, h, 6);
  if (!m_pStock || w < 120 || h < 58) return;
  dc->SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 1);
  CPen* oldPen = g_DrawToolkit.SelectPen(dc, 0);
  Layout();
  DrawFrame(dc, w, h);
  DrawHeader(dc, w);
  // DrawAxes divides by the reference and DrawSeries needs slots, so both wait until these exist.
  if (reference >= 0.001 && !visible.empty()) {
    DrawAxes(dc);
    DrawSeries(dc);
  }
  g_DrawToolkit.RestorePen(dc, oldPen);
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

void TICKZST_UNIT::DrawFrame(CDC* dc, int w, int h) {
  const COLORREF axis = Slot(kSlotAxis);
  g_DrawToolkit.DrawLineEx(dc, 0, top, right, top, axis, PS_SOLID, 1);
  g_DrawToolkit.DrawLineEx(dc, left, top, left, volBottom, axis, PS_SOLID, 1);
  g_DrawToolkit.DrawLineEx(dc, right, 0, right, h, axis, PS_SOLID, 1);
  g_DrawToolkit.DrawLineEx(dc, 0, volBottom, w, volBottom, axis, PS_SOLID, 1);
  const COLORREF grid = Slot(kSlotGridLine);
  for (int i = 1; i <= priceRows; ++i) {
    const int up = mid - (mid - top) * i / priceRows, down = mid + (priceBottom - mid) * i / priceRows;
    g_DrawToolkit.DrawDotLine(dc, left, up, right, up, grid);
    g_DrawToolkit.DrawDotLine(dc, left, down, right, down, grid);
  }
  g_DrawToolkit.DrawLineEx(dc, left, mid, right, mid, axis, PS_SOLID, 1);
  g_DrawToolkit.DrawLineEx(dc, left, mid + 1, right, mid + 1, axis, PS_SOLID, 1);
  for (int i = 1; i < volRows; ++i) {
    const int y = volBottom - (volBottom - priceBottom) * i / volRows;
    g_DrawToolkit.DrawDotLine(dc, left, y, right, y, grid);
  }
  // Drawn after the dotted price rows, the last of which falls on the same y.
  g_DrawToolkit.DrawLineEx(dc, left, priceBottom, right, priceBottom, axis, PS_SOLID, 1);
}

// Writes the title from left to right, each part starting where the measured width of the one
// before ends. Narrow units leave out the volume legend below 301 pixels and the key hint below
// 401.
void TICKZST_UNIT::DrawHeader(CDC* dc, int w) {
  int x = 52;
  CSize e;
  g_DrawToolkit.TextOutF(&e, dc, x, 3, Slot(kSlotChartText), "%s ", m_pStock->Name);   // kept as shown
  x += e.cx;
  char title[48];
  // The count includes today, hence one more than the past days shown.
  if (bMultiDay && nPastShown > 0) std::snprintf(title, sizeof title, "最近%d日闪电图", nPastShown + 1);
  else std::snprintf(title, sizeof title, "闪电图");
  g_DrawToolkit.TextOutF(&e, dc, x, 3, Slot(kSlotIndicator1), "%s ", ToTradStr(title));
  x += e.cx;
  if (ShowsAverage()) {
    g_DrawToolkit.TextOutF(&e, dc, x, 3, Slot(kSlotIndicator1 + 1), "%s ", ToTradStr("均线"));
    x += e.cx;
  }
  if (w >= 301) {
    if (UserSettings.DiffVolColor) {
      // The legend in the colours of the bars: buy-initiated, sell-initiated, neither.
      g_DrawToolkit.TextOutF(&e, dc, x, 3, Slot(kSlotUp), "%s", ToTradStr("成"));
      x += e.cx;
      g_DrawToolkit.TextOutF(&e, dc, x, 3, Slot(kSlotDown), "%s", ToTradStr("交"));
      x += e.cx;
      g_DrawToolkit.TextOutF(&e, dc, x, 3, Slot(kSlotLevel), "%s ", ToTradStr(m_bIndex ? "额(万元)" : "量"));
    } else {
      g_DrawToolkit.TextOutF(&e, dc, x, 3, Slot(kSlotVolume), "%s ", ToTradStr(m_bIndex ? "成交额(万元)" : "成交量"));
    }
    x += e.cx;
    if (ShowsInterest())
      g_DrawToolkit.TextOutF(dc, x, 3, Slot(kSlotChartText), "%s",
                             ToTradStr(m_nMarket >= 50 && m_nMarket <= 53 ? "订货量" : "持仓量"));
  }
  if (w >= 401) g_DrawToolkit.TextOutF(dc, w - 185, 3, Slot(kSlotAxisText), "%s", ToTradStr("Home键放大 End键缩小"));
}

void TICKZST_UNIT::DrawAxes(CDC* dc) {
  const COLORREF axis = Slot(kSlotAxis), axisText = Slot(kSlotAxisText);
  const CSize hhmm = dc->GetTextExtent("00:00", 5);
  const LONG todayDate = m_lShownDay ? m_lShownDay : GetTodayDate();
  const int firstOpen = m_Sessions[0][0];
  // A label starts one "00:00" left of its slot; one that would run into the label before it is
  // left out, so dense slots near the close keep their labels apart.
  int labelEnd = -1000000;
  labelXs.clear();
  // With a text width of 30, a label for x 100 covers 70 to 100, and the next one is drawn from x
  // 133 on.
  const auto label = [&](int x, const char* text) {
    if (x - hhmm.cx <= labelEnd) return;
    g_DrawToolkit.TextOutF(dc, x - hhmm.cx, volBottom + 2, axisText, "%s", text);
    labelEnd = x + 2;
    labelXs.push_back(x);
  };
  for (size_t i = 0; i < visible.size(); ++i) {
    const LightningPoint& p = visible[i];
    const int x = SlotWidthX((int)i);
    const bool dayChange = bMultiDay && i > 0 && visible[i - 1].date != p.date;
    // The first slot of a new day gets a thick line, and a date if it is a past day; its own grid
    // line and time label are skipped.
    if (dayChange) {
      g_DrawToolkit.DrawLineEx(dc, x, top, x, volBottom, axis, PS_SOLID, 2);
      if (p.date != todayDate) label(x, FormatDateMD(p.date, FALSE));
      continue;
    }
    if (p.flags & 1) {
      // The open of a later session is set off by a solid line; other grid minutes are dotted.
      const bool otherOpen = p.minute != firstOpen && IsSessionEdge(LightningSessionsOf(m_Sessions), p.minute) &&
                             std::any_of(m_Sessions, m_Sessions + 4, [&](const WORD* s) { return s[0] == p.minute; });
      if (otherOpen) g_DrawToolkit.DrawLineEx(dc, x, top, x, volBottom, axis, PS_SOLID, 1);
      else g_DrawToolkit.DrawDotLine(dc, x, top, x, volBottom, axis);
    }
    if (p.flags & 2) label(x, MinuteToHHMM(p.minute));
  }
  // Price labels on the left, percentages on the right.
  const int decimals = m_bIndex ? 0 : m_nDecimals;
  // From the top down to the middle: with reference 10, half 0.5 and 5 rows the labels read 10.5,
  // 10.4 and so on to 10.0, and the percentages 5.00 down to 0.00.
  for (int i = 0; i <= priceRows; ++i) {
    const double upValue = reference + (priceRows - i) * half / priceRows;
    const int yUp = top + (mid - top) * i / priceRows;
    g_DrawToolkit.DrawNumberVsRef(dc, 0, yUp - 7, upValue, reference, decimals, 50);
    const double pct = (upValue - reference) * 100 / reference;
    if (i == priceRows) g_DrawToolkit.TextOutF(dc, right + 2, yUp - 7, Slot(kSlotLevel), "0.00%%");
    else g_DrawToolkit.TextOutF(dc, right + 2, yUp - 7, Slot(kSlotUp), "%6.2f%%", pct);
  }
  // The lowest price label is left out, because the top volume label stands at priceBottom.
  for (int i = 1; i < priceRows; ++i) {
    const double downValue = reference - i * half / priceRows;
    const int y = mid + (priceBottom - mid) * i / priceRows;
    g_DrawToolkit.DrawNumberVsRef(dc, 0, y - 7, downValue, reference, decimals, 50);
    g_DrawToolkit.TextOutF(dc, right + 2, y - 7, Slot(kSlotDown), "%6.2f%%", (downValue - reference) * 100 / reference);
  }
  for (int i = 1; i <= volRows; ++i) {
    const int y = volBottom - (volBottom - priceBottom) * i / volRows;
    g_DrawToolkit.DrawStringRight(dc, 0, y - 7, Slot(kSlotVolume), 50, FormatAmount7(i * volMax / volRows));
    if (ShowsInterest()) {
      char text[32];
      std::snprintf(text, sizeof text, "%.0f", oiMin + i * (oiMax - oiMin) / volRows);
      g_DrawToolkit.TextOutF(dc, right + 2, y - 7, Slot(kSlotChartText), "%s", text);
    } else {
      g_DrawToolkit.TextOutF(dc, right + 2, y - 7, Slot(kSlotVolume), "%s", FormatAmount7(i * volMax / volRows));
    }
  }
}

void TICKZST_UNIT::DrawSeries(CDC* dc) {
  const double toPrice = IntToPrice(m_pStock, 1000000) / 1000000.0;
  const int n = (int)visible.size();
  // Price line, then the average, each joining the real trades of one date.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1 && !ShowsAverage()) break;
    CPen* old = g_DrawToolkit.SelectPen(dc, pass == 0 ? 10 : 11);
    int prev = -1;
    for (int i = 0; i < n; ++i) {
      const LightningPoint& p = visible[(size_t)i];
      const int value = pass == 0 ? p.price : p.average;
      // Empty slots are stepped over, so the line joins the trades on both sides of them.
      if (p.tick < 0 || value <= 0) continue;
      // A change of date breaks the line, so no stroke runs from one day's last trade to the next
      // day's first.
      if (prev >= 0 && visible[(size_t)prev].date == p.date) {
        const LightningPoint& q = visible[(size_t)prev];
        g_DrawToolkit.DrawLine(dc, SlotWidthX(prev), PriceY((pass == 0 ? q.price : q.average) * toPrice), SlotWidthX(i),
                               PriceY(value * toPrice));
      }
      prev = i;
    }
    g_DrawToolkit.RestorePen(dc, old);
  }
  // Volume bars; with DiffVolColor by the trade's direction. Many trades share a pixel column:
  // a bar that a later bar of the column at least as tall covers is not drawn.
  CPen* old = g_DrawToolkit.SelectPen(dc, 8);
  std::vector<int> ys;
  for (int i = 0; i < n;) {
    const int x = SlotWidthX(i);
    int end = i;
    while (end < n && SlotWidthX(end) == x) ++end;
    ys.assign((size_t)(end - i), volBottom);
    for (int k = i; k < end; ++k)
      if (visible[(size_t)k].tick >= 0) ys[(size_t)(k - i)] = VolumeY(visible[(size_t)k].volume);
    // Runs from the newest bar back. For tops at 250, 240 and 245 in time order, 245 and 240 are
    // kept and 250 is covered. Drawing then goes forward, so the later, shorter bar lies over the
    // taller one.
    int later = volBottom + 1;   // the tallest bar after k (smallest y)
    for (int k = end - 1; k >= i; --k) {
      const int y = ys[(size_t)(k - i)];
      ys[(size_t)(k - i)] = y < later ? y : volBottom + 1;   // volBottom + 1: covered
      later = std::min(later, y);
    }
    for (int k = i; k < end; ++k) {
      const LightningPoint& p = visible[(size_t)k];
      if (p.tick < 0 || ys[(size_t)(k - i)] > volBottom) continue;
      if (UserSettings.DiffVolColor) {
        // The field sits in the high half of the packed word.
        const int side = GetPackedDayField(m_pStock, (DWORD)(WORD)p.direction << 16);
        g_DrawToolkit.SelectPen(dc, side == 0 ? 3 : side == 1 ? 6 : 7);
      }
      g_DrawToolkit.DrawLine(dc, x, volBottom, x, ys[(size_t)(k - i)]);
    }
    i = end;
  }
  // The pens chosen inside the loop are not remembered; the pen from before the first selection is
  // put back here.
  g_DrawToolkit.RestorePen(dc, old);
}

// Takes unit coordinates. Inside the chart the labels follow the mouse, also during a drag, while
// the rectangle appears after more than 10 pixels of sideways movement.
void TICKZST_UNIT::OnMouseMove(int x, int y, CDC* target) {
  Layout();
  const BOOL inChart = x >= left && x <= right && y >= top && y <= volBottom;
  if (!inChart) {
    // Out of the chart: the drag ends without a zoom, the crosshair and labels go.
    if (bDragging) {
      HideDragRect(target);
      bDragging = 0;
      // Paint was held back during the drag, so trades that came in meanwhile become visible now.
      PaintPicture(target);
    }
    HideOverlays(target);
    return;
  }
  if (bDragging) {
    dragX = x;
    dragY = y;
    if (std::abs(dragX - dragX0) > 10) ShowDragRect(target, x, y);
    else HideDragRect(target);
  }
  ShowOverlays(target, x, y);
}

// Zooms to the dragged stretch when it runs from left to right over more than 16 slots. At 3
// pixels a slot, a drag of 90 pixels gives a window of 30. Other drags just end with a repaint.
void TICKZST_UNIT::OnButtonUp(int x, CDC* target) {
  if (!bDragging) return;
  HideDragRect(target);
  bDragging = 0;
  dragX = x;
  Layout();
  // Must be read before first changes: the slot number is relative to the current window, which is
  // why it is added to first below.
  const int from = SlotAtX(dragX0);
  const double slots = slotWidth > 0 ? (dragX - dragX0) / slotWidth : 0;
  if (dragX > dragX0 && slots > kMinSpan) {
    first += from;
    span = std::max(kMinSpan, (int)slots);
    // Otherwise Rebuild would extend the chosen window to the newest trade.
    bFollow = 0;
    Rebuild();
  }
  PaintPicture(target);
}

// The point is in view coordinates and is converted to the screen. The chosen command goes to the
// main window. The loaded menu has to outlive the tracking, since the popup is one of its
// submenus.
void TICKZST_UNIT::ShowMenu(CPoint viewPoint) {
  CWnd* main = AfxGetMainWnd();
  if (!m_pView || !m_pView->GetSafeHwnd() || !main || !main->GetSafeHwnd()) return;
  CMenu menu;
  if (!menu.LoadMenu(kLightningMenu)) return;
  CMenu* sub = menu.GetSubMenu(kLightningSubMenu);
  if (!sub) return;
  m_pView->ClientToScreen(&viewPoint);
  sub->TrackPopupMenu(TPM_LEFTALIGN, viewPoint.x, viewPoint.y, main);
}

LRESULT TICKZST_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmPaint:
      // With wParam 1 the data is loaded before painting, and lParam decides as the inner
      // message's wParam: 0 sends a request.
      if (wParam == 1) UnitProc(kUmRequestData, static_cast<WPARAM>(lParam), 0);
      Paint();
      return 1;
    case kUmKeyDown:
      OnKey((int)wParam);
      return 1;
    case 513:   // WM_LBUTTONDOWN
      // Before the first answer there is nothing to zoom, so no drag starts. Start and current
      // point are equal at first, which keeps a plain click below the 10-pixel threshold.
      if (bDataArrived) {
        bDragging = 1;
        dragX0 = dragX = GET_X_LPARAM(lParam) - m_rcUnit.left;
        dragY0 = dragY = GET_Y_LPARAM(lParam) - m_rcUnit.top;
      }
      return 1;
    case 512:   // WM_MOUSEMOVE
      OnMouseMove(GET_X_LPARAM(lParam) - m_rcUnit.left, GET_Y_LPARAM(lParam) - m_rcUnit.top, nullptr);
      return 1;
    case 514:   // WM_LBUTTONUP
      OnButtonUp(GET_X_LPARAM(lParam) - m_rcUnit.left, nullptr);
      return 1;
    case 515: {   // WM_LBUTTONDBLCLK
      const int x = GET_X_LPARAM(lParam) - m_rcUnit.left, y = GET_Y_LPARAM(lParam) - m_rcUnit.top;
      Layout();
      if (x > right && y < volBottom && m_nLayoutFamily != 1) {
        if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, kCmdEnterAnalysis, 0);
        return 1;
      }
      // Elsewhere a double click toggles the crosshair, which snaps to the slot under the mouse
      // and to the price of its trade.
      bCursor = !bCursor;
      bCrossDrawn = bCursor && !visible.empty();
      if (bCrossDrawn) {
        const int i = SlotAtX(x);
        crossX = SlotWidthX(i);
        crossY = PriceY(visible[(size_t)i].price * (IntToPrice(m_pStock, 1000000) / 1000000.0));
      }
      Paint();
      return 1;
    }
    case 517:   // WM_RBUTTONUP
      if (bDataArrived) ShowMenu(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 1;
    case kUmMultiDay:
      OnMultiDayChanged();
      return 1;
    case kUmResetZoom:
      bFollow = 1;
      ResetWindow();
      return 1;
    case kUmQuoteChanged:
      OnPushed((int)wParam);
      return 1;
    case kUmAnswer:
      OnAnswer((int)wParam);
      return 1;
    case kUmSetSecurity: {
      // The base class takes the new security first; the old trades are dropped afterwards.
      // Loading waits for a separate data request.
      const LRESULT r = CUnitBase::UnitProc(message, wParam, lParam);
      ResetData();
      return r;
    }
    case kUmRequestData:
      first = 0;
      span = kAll;
      Load(FALSE, wParam == 0);
      return 1;
    case kUmActiveCell:
      displayFlag = (int)wParam;
      return 1;
    case kUmGetActiveCell:
      return displayFlag;
    case kUmCancelDrag:
      HideDragRect(nullptr);
      HideOverlays(nullptr);
      // Has to be cleared before Paint, which does nothing during a drag of more than 10 pixels.
      bDragging = 0;
      bCrossDrawn = 0;
      Paint();
      return 1;
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
