// The quote host's series services: K-line pages, minute lines, intraday auxiliaries, ticks,
// level-2 per-trade and per-order lists, order queues, tick statistics, price-volume tables and
// the downloads, answered from the live market and its history.
#include "quotehost/hostservices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <shared_mutex>

#include "comm/wire/wireseries.h"
#include "quotehost/barperiods.h"
#include "quotehost/hostsession.h"
#include "quotehost/livemarket.h"
#include "records/barrecord.h"
#include "records/edayrecs.h"
#include "records/intradayrecs.h"

namespace {

using namespace wire;

// In seconds since midnight, 34200, the unit of LiveTick::seconds; a trade at exactly 09:30:00 is
// already outside the auction.
constexpr LONG kAuctionEnd = 9 * 3600 + 30 * 60;   // trades before 09:30 belong to the auction

// Carries a float in a LONG header field by its bit pattern, not its value: 1.0f becomes
// 1065353216 (0x3F800000). The reader has to copy the bits back; a plain cast on either side would
// lose the decimals.
LONG BitsOf(float f) {
  LONG v;
  std::memcpy(&v, &f, 4);
  return v;
}

// Prices of the wire ticks and of the day files: x1000 with three or more decimals, else x100.
int PriceScale(const LiveSecurity& s) { return s.decimals >= 3 ? 1000 : 100; }
// Rounds to the nearest unit, because a bare cast would cut a product that falls just under the
// whole number: 12.34 at scale 100 gives 1234.
LONG ScaledPrice(float price, int scale) { return (LONG)std::floor(price * scale + 0.5); }
// Zero and negative prices give 0, as the result is unsigned; 12.34 gives 123400.
DWORD Price10000(float price) { return price > 0 ? (DWORD)std::floor(price * 10000.0 + 0.5) : 0; }

// The request of one security with the live record, under the read lock of `lock`.
struct Served {
  SeriesRequest q;
  // Empty until FindLocked fills it; released when the Served goes out of scope, or earlier by an
  // explicit unlock.
  std::shared_lock<std::shared_mutex> lock;
  // Points into the live market, so it may be used only while `lock` is held.
  const LiveSecurity* s = nullptr;
};

// Decodes without locking, so a caller can read the history before it takes the lock. The function
// code inside the body must match the one the request was dispatched under, otherwise the answer
// is kErrBadRequest.
WORD Begin(const HostRequest& req, Served* out) {
  if (DecodeSeriesRequest(req.body, req.len, &out->q) != Fault::None ||
      out->q.function != req.function)
    return kErrBadRequest;
  return 0;
}

// Takes the read lock and finds the security of the request.
WORD FindLocked(const HostRequest& req, Served* r) {
  // The lock comes before the lookup, since the pointer found is only good under it. When the
  // security is unknown the lock stays in `r` until the caller returns and drops it.
  r->lock = req.config.live->ReadLock();
  r->s = req.config.live->Find(r->q.key.market, r->q.key.code);
  return r->s ? 0 : (WORD)kErrUnknownSecurity;
}

// Decodes the request and advances the market; the security stays read-locked in `r`.
WORD BeginLive(const HostRequest& req, Served* r) {
  if (WORD e = Begin(req, r)) return e;
  // The market is advanced before the read lock is taken, so the lookup and all that the caller
  // reads afterwards see the same advanced state.
  req.config.live->Advance();
  return FindLocked(req, r);
}

// Whether the market knows the security (the lock is not kept).
bool Known(const HostRequest& req, const SecKey& k) {
  // Returns a bool and not the record, because the lock ends with this function and a pointer
  // would outlive it.
  auto lk = req.config.live->ReadLock();
  return req.config.live->Find(k.market, k.code) != nullptr;
}

// Builds the list header. What value1 and value2 mean depends on the service: a date or a record
// count in the first, a previous close as bits, a total or 0 in the second.
SeriesList ListOf(const SecKey& k, LONG v1, LONG v2, size_t count) {
  SeriesList l;
  l.key = k;
  l.value1 = v1;
  l.value2 = v2;
  l.count = (WORD)count;
  return l;
}

template <class T>
WORD Answer(WORD function, const SeriesList& l, const std::vector<T>& recs,
            std::vector<BYTE>* answer) {
  // The record count reaches the encoder only through l.count, so it must equal recs.size(). An
  // empty list is passed as null, and a refusal by the encoder becomes kErrBadRequest.
  return EncodeSeriesList(function, l, recs.empty() ? nullptr : recs.data(), answer)
             ? 0
             : (WORD)kErrBadRequest;
}

// [begin, end) of the newest `count` records after skipping `skip` from the newest.
void BackWindow(size_t total, LONG skip, WORD count, size_t* begin, size_t* end) {
  // With total 100, skip 10 and count 20 the window is [70, 90); with skip 90 it shrinks to [0,
  // 10). A skip at or past the total gives the empty [0, 0), and so does a negative one, which
  // turns into a huge size_t.
  size_t e = (size_t)skip >= total ? 0 : total - (size_t)skip;
  *end = e;
  *begin = e > count ? e - count : 0;
}

// The bars of a period (4 day, 5 week, 6 month, 10 season, 11 year, 9 N days, 7 one minute,
// 0 five, 1-3 15/30/60 minutes, 8 N minutes) from the security's day or minute bars.
bool PeriodBars(const CLiveMarket& live, const SecKey& k, int period, int multiple,
                std::vector<BarRecord>* out) {
  // Cleared first, so a false return leaves an empty list; ServeDownloadData does not look at the
  // result and then answers with no bars.
  out->clear();
  std::vector<BarRecord> base;
  if (barperiods::DayBased(period)) {
    // Callers hold no read lock here: the history is read outside the market's lock, as in the
    // other services of this file.
    if (!live.DayBars(k.market, k.code, &base)) return false;
    barperiods::FromDays(base, period, multiple, out);
    return true;
  }
  // A period that is neither day based nor has a minute base yields 0 and is refused.
  int minutes = barperiods::MinuteBase(period);
  if (!minutes || !live.MinuteBars(k.market, k.code, minutes, &base)) return false;
  barperiods::FromMinutes(base, period, multiple, out);
  return true;
}

// ---- K-line.

WORD ServeKLine(const HostRequest& req, std::vector<BYTE>* answer) {
  Served r;
  if (WORD e = Begin(req, &r)) return e;
  req.config.live->Advance();
  // Checked ahead of the bars so that an unknown security gets its own error; a failure of
  // PeriodBars below is reported as a bad request.
  if (!Known(req, r.q.key)) return kErrUnknownSecurity;
  std::vector<BarRecord> all;
  if (!PeriodBars(*req.config.live, r.q.key, r.q.period, r.q.multiple, &all))
    return kErrBadRequest;
  // `start` counts bars back from the newest, so 0 asks for the latest page. Inside the page the
  // bars keep the order of the list.
  size_t b, e;
  BackWindow(all.size(), r.q.start, r.q.count, &b, &e);
  // The header echoes the request, including the number asked; only `count` tells how many bars
  // really follow, which is fewer at the old end of the history.
  KLineAnswer a;
  a.key = r.q.key;
  a.period = r.q.period;
  a.multiple = r.q.multiple;
  a.offset = r.q.start;
  a.asked = r.q.count;
  a.key1 = r.q.key1;
  a.key2 = r.q.key2;
  a.count = (WORD)(e - b);
  return EncodeKLineAnswer(a, all.data() + b, answer) ? 0 : (WORD)kErrBadRequest;
}

// ---- Minute lines.

// An index's minute carries its amount / 100 in the volume word, as its ticks do: the client
// divides it by 100 and compares it with the snapshot's amount x 0.0001.
ZstMinuteRec ToZst(const LiveMinute& m, bool index) {
  ZstMinuteRec z = {};
  z.nMinute = m.minute;
  z.fPrice = m.price;
  z.fAvgPrice = m.avgPrice;
  // Rounded to the nearest hundred: an index amount of 1,234,567 gives 12346. The buy and sell
  // volumes below are not rescaled for an index.
  z.dwVolume = index ? (DWORD)(m.amount / 100.0 + 0.5) : m.volume;
  z.dwBuyVol = m.buyVolume;
  z.dwSellVol = m.sellVolume;
  return z;
}

// Keeps the first kMaxMinutes minutes and drops the later ones, which also bounds the count
// written to the header.
std::vector<ZstMinuteRec> ToZst(const std::vector<LiveMinute>& mins, bool index) {
  std::vector<ZstMinuteRec> v;
  for (size_t i = 0; i < mins.size() && i < kMaxMinutes; ++i) v.push_back(ToZst(mins[i], index));
  return v;
}

WORD ServeMinute(const HostRequest& req, std::vector<BYTE>* answer) {
  Served r;
  if (WORD e = BeginLive(req, &r)) return e;
  const LiveSecurity* s = r.s;
  // The lock in `r` is held to the end of the function, so the minutes, the date and the previous
  // close belong to one state of the market.
  std::vector<ZstMinuteRec> v = ToZst(s->minutes, s->cls == LiveClass::Index);
  return Answer(req.function, ListOf(r.q.key, req.config.live->Date(), BitsOf(s->prevClose),
                                     v.size()),
                v, answer);
}

// A past day (empty when the history has no bar of the date).
WORD PastDay(const HostRequest& req, Served* r, LiveHistoryDay* day) {
  if (WORD e = Begin(req, r)) return e;
  req.config.live->Advance();
  if (!Known(req, r->q.key)) return kErrUnknownSecurity;
  // A date without history is no error: the day is reset, in case the call left something in it,
  // and the client gets a valid answer with no records. No lock is held on return, so a caller
  // that needs the live record must call FindLocked itself.
  if (!req.config.live->HistoryDay(r->q.key.market, r->q.key.code, r->q.date, day)) {
    *day = LiveHistoryDay();
    day->date = r->q.date;
  }
  return 0;
}

WORD ServeHisMinute(const HostRequest& req, std::vector<BYTE>* answer) {
  Served r;
  LiveHistoryDay day;
  if (WORD e = PastDay(req, &r, &day)) return e;
  // A past day's index minutes hold price x volume as their amount, not the index's turnover:
  // their volume word stays the volume.
  std::vector<ZstMinuteRec> v = ToZst(day.minutes, false);
  // The header carries the date asked for and that day's own previous close, not today's.
  return Answer(req.function, ListOf(r.q.key, r.q.date, BitsOf(day.prevClose), v.size()), v,
                answer);
}

// ---- Intraday auxiliaries.

// The average volume a minute of the last five whole days (volume-ratio base); 0 without history.
double RatioBase(const CLiveMarket& live, const SecKey& k, LONG today) {
  std::vector<BarRecord> days;
  if (!live.DayBars(k.market, k.code, &days)) return 0;
  double sum = 0;
  int n = 0;
  // Walks back from the newest bar and passes over today's, whose volume is still growing. With
  // fewer than five earlier days the mean is taken over those found.
  for (size_t i = days.size(); i-- > 0 && n < 5;) {
    if (days[i].lDate >= today) continue;
    sum += days[i].dwVolume;
    ++n;
  }
  // Five days with 1,200,000 in sum give 240,000 a day and 1000 a minute.
  return n ? sum / n / 240.0 : 0;
}

WORD ServeAux(const HostRequest& req, std::vector<BYTE>* answer) {
  Served r;
  if (WORD e = Begin(req, &r)) return e;
  req.config.live->Advance();
  // Worked out before FindLocked, so the history is read with no lock held; the other auxiliaries
  // skip this cost.
  double base = req.function == kFuncZstAux2
                    ? RatioBase(*req.config.live, r.q.key, req.config.live->Date())
                    : 0;
  if (WORD e = FindLocked(req, &r)) return e;
  const LiveSecurity* s = r.s;
  const std::vector<LiveMinute>& mins = s->minutes;
  // One bound for all the per-minute lists, so their sizes agree with the count put in the header
  // next. The auction list has its own.
  size_t n = std::min(mins.size(), (size_t)kMaxMinutes);
  SeriesList l = ListOf(r.q.key, req.config.live->Date(), 0, n);
  switch (req.function) {
    case kFuncZstAux1: {
      std::vector<WireSidePair> v(n);
      for (size_t i = 0; i < n; ++i) v[i] = {mins[i].buyVolume, mins[i].sellVolume};
      return Answer(req.function, l, v, answer);
    }
    case kFuncZstAux2: {
      std::vector<float> v(n);
      double cum = 0;
      for (size_t i = 0; i < n; ++i) {
        cum += mins[i].volume;
        // The mean volume a minute so far over the base: minutes of 3000, 1000 and 2000 against a
        // base of 1000 give 6000 / 3 / 1000 = 2.0 at the third. Minutes are counted by position in
        // the list, and without history all ratios are 0.
        v[i] = base > 0 ? (float)(cum / (double)(i + 1) / base) : 0.f;
      }
      return Answer(req.function, l, v, answer);
    }
    case kFuncZstAux3: {
      std::vector<WireBookMinute> v(n);
      for (size_t i = 0; i < n; ++i)
        v[i] = {mins[i].minute, mins[i].bidAvgPrice, (float)mins[i].bidTotal,
                mins[i].askAvgPrice, (float)mins[i].askTotal};
      return Answer(req.function, l, v, answer);
    }
    case kFuncZstAux4: {
      std::vector<WireFlowMinute> v(n);
      for (size_t i = 0; i < n; ++i)
        v[i] = {mins[i].minute, (float)mins[i].buyOrderAdd, (float)mins[i].buyCancel,
                (float)mins[i].sellOrderAdd, (float)mins[i].sellCancel};
      return Answer(req.function, l, v, answer);
    }
    case kFuncZstAux5: {
      // The auction's trades, with the matched volume so far.
      size_t cap = r.q.param && r.q.param < kMaxAuction ? r.q.param : kMaxAuction;
      // The client's `param` can only lower the limit: 0, or a value of kMaxAuction or more, means
      // kMaxAuction.
      std::vector<AuctionRec> v;
      DWORD matched = 0;
      for (const LiveTick& t : s->ticks) {
        // Stopping at the first tick from 09:30 on relies on the ticks being in time order.
        if (t.seconds >= kAuctionEnd || v.size() >= cap) break;
        matched += t.volume;
        AuctionRec a = {};
        // The time is split into minute of the day and second: 33930 (09:25:30) becomes 565 and
        // 30. The matched volume above already includes this trade.
        a.nMinute = (SHORT)(t.seconds / 60);
        a.fPrice = t.price;
        a.dwMatched = matched;
        a.nSecond = (SHORT)(t.seconds % 60);
        v.push_back(a);
      }
      // The header was made with the number of minutes; it must be set to the auction's records,
      // or the encoder would be told a wrong length for `v`.
      l.count = (WORD)v.size();
      return Answer(req.function, l, v, answer);
    }
    // Takes whatever code is not named above, so a new auxiliary added to the service table
    // without its own case would be answered with this layout.
    default: {
      // 1391-1393: level-2 statistics a minute (clock minute, active buy and sell volume,
      // amount; the count groups are not kept per minute).
      std::vector<L2FlowStat> v(n);
      for (size_t i = 0; i < n; ++i) {
        // Zeroed first, so the fields not set below go out as 0.
        L2FlowStat f = {};
        f.wHead = (WORD)mins[i].minute;
        f.fValue2 = (float)mins[i].buyVolume;
        f.fValue6 = (float)mins[i].sellVolume;
        f.fValue10 = mins[i].amount;
        v[i] = f;
      }
      return Answer(req.function, l, v, answer);
    }
  }
}

// ---- Ticks.

std::vector<WireTick> ToWire(const LiveSecurity& s, const std::vector<LiveTick>& ticks,
                             size_t b, size_t e) {
  int scale = PriceScale(s);
  bool index = s.cls == LiveClass::Index;
  std::vector<WireTick> v;
  for (size_t i = b; i < e; ++i) {
    const LiveTick& t = ticks[i];
    WireTick w = {};
    // Only the minute of the day is sent: 34215 (09:30:15) becomes 570, and the second is lost.
    w.minute = (SHORT)(t.seconds / 60);
    w.price = ScaledPrice(t.price, scale);
    // The same unit as an index's minutes in ToZst, so the volumes of ticks and minute line agree
    // for the client.
    w.volume = index ? (DWORD)(t.amount / 100.0f + 0.5f) : t.volume;
    w.extra = 1;
    w.side = t.direction;
    v.push_back(w);
  }
  return v;
}

WORD ServeTicks(const HostRequest& req, std::vector<BYTE>* answer) {
  Served r;
  if (WORD e = BeginLive(req, &r)) return e;
  const LiveSecurity* s = r.s;
  size_t b, e;
  BackWindow(s->ticks.size(), r.q.start, r.q.count, &b, &e);
  std::vector<WireTick> v = ToWire(*s, s->ticks, b, e);
  // value1 is the number of ticks of the whole day, not of the page, so the client can tell how
  // far back it may still ask.
  return Answer(req.function, ListOf(r.q.key, (LONG)s->ticks.size(), 0, v.size()), v, answer);
}

WORD ServeHisTicks(const HostRequest& req, std::vector<BYTE>* answer) {
  Served r;
  LiveHistoryDay day;
  if (WORD e = PastDay(req, &r, &day)) return e;
  // PastDay keeps no lock and no record; the live record is looked up here just for the decimals
  // and the class, which the history day is not asked for.
  if (WORD e = FindLocked(req, &r)) return e;
  // ToWire wants a LiveSecurity but reads only these two fields, so a small stand-alone copy lets
  // the lock go before the ticks are converted. r.s must not be used after the unlock.
  LiveSecurity shape;
  shape.decimals = r.s->decimals;
  shape.cls = r.s->cls;
  r.lock.unlock();
  size_t b, e;
  BackWindow(day.ticks.size(), r.q.start, r.q.count, &b, &e);
  std::vector<WireTick> v = ToWire(shape, day.ticks, b, e);
  return Answer(req.function, ListOf(r.q.key, r.q.date, BitsOf(day.prevClose), v.size()), v,
                answer);
}

// ---- Level-2 per-trade and per-order lists.

// [begin, end) of a page: 1361/1366 count back from the newest, 1362/1367 from a position.
void PageWindow(bool back, size_t total, LONG start, WORD count, size_t* b, size_t* e) {
  // Backward, `start` is a distance from the newest record; forward, it is a position from the
  // oldest. Forward from 50 with total 60 and count 20 gives [50, 60), and a start past the end
  // gives an empty window at the total.
  if (back) {
    BackWindow(total, start, count, b, e);
    return;
  }
  *b = std::min((size_t)start, total);
  *e = std::min(*b + count, total);
}

// A page of `all`: the start function answers the count only, the others a window of the
// records made by `conv` (the back function counts from the newest).
template <class Rec, class Live, class Conv>
WORD AnswerPage(const HostRequest& req, const Served& r, const std::vector<Live>& all,
                WORD startFunction, WORD backFunction, Conv conv, std::vector<BYTE>* answer) {
  LONG total = (LONG)all.size();
  std::vector<Rec> v;
  // Header only: the total in both values and no records, from which the client can choose where
  // to begin paging.
  if (req.function == startFunction)
    return Answer(req.function, ListOf(r.q.key, total, total, 0), v, answer);
  size_t b, e;
  PageWindow(req.function == backFunction, all.size(), r.q.start, r.q.count, &b, &e);
  for (size_t i = b; i < e; ++i) v.push_back(conv(all[i]));
  // value1 is the position after the last record sent, so a forward request can go on from it.
  // With 500 records, the newest 100 are [400, 500) and value1 is 500; asking forward from 500
  // later brings just what has been added since.
  return Answer(req.function, ListOf(r.q.key, (LONG)e, total, v.size()), v, answer);
}

WORD ServeTick2(const HostRequest& req, std::vector<BYTE>* answer) {
  Served r;
  if (WORD e = BeginLive(req, &r)) return e;
  // Runs while `r` still holds the read lock, which AnswerPage needs because it gets the live list
  // by reference.
  auto conv = [](const LiveTick& t) {
    TradeDetailRec d = {};
    d.wTime = DetailTimeFromSeconds(t.seconds);
    d.dwPrice = Price10000(t.price);
    d.dwVolume = t.volume;
    d.bySide = t.direction;
    return d;
  };
  return AnswerPage<TradeDetailRec>(req, r, r.s->ticks, kFuncTick2Start, kFuncTick2Back, conv,
                                    answer);
}

WORD ServeOrders(const HostRequest& req, std::vector<BYTE>* answer) {
  Served r;
  if (WORD e = BeginLive(req, &r)) return e;
  auto conv = [](const LiveOrder& o) {
    OrderRec d = {};
    d.wTime = DetailTimeFromSeconds(o.seconds);
    d.dwPrice = Price10000(o.price);
    d.dwVolume = o.volume;
    // Sent as a digit character, kind 1 as '1', which holds for kinds 0 to 9.
    d.cKind = (char)('0' + o.kind);
    d.cSide = o.side == 0 ? 'B' : 'S';
    // Kind 1 is set apart by an offset of 2: its sides 0 and 1 become 2 and 3, while other kinds
    // send the side as it is.
    d.bySideCode = (BYTE)(o.kind == 1 ? 2 + o.side : o.side);
    return d;
  };
  return AnswerPage<OrderRec>(req, r, r.s->orders, kFuncOrderStart, kFuncOrdersBack, conv,
                              answer);
}

// ---- Order queues.

WORD ServeQueue(const HostRequest& req, std::vector<BYTE>* answer) {
  std::vector<QueueKey> keys;
  if (DecodeQueueRequest(req.body, req.len, &keys) != Fault::None) return kErrBadRequest;
  req.config.live->Advance();
  // Held until the return, so all entries and their stamps come from one state of the market.
  auto lk = req.config.live->ReadLock();
  std::vector<QueueEntry> out;
  // Tells "no key known", an error, from "known but unchanged", which is a good answer with an
  // empty list.
  bool any = false;
  for (const QueueKey& k : keys) {
    const LiveSecurity* s = req.config.live->Find(k.key.market, k.key.code);
    if (!s) continue;
    any = true;
    if (k.stamp != 0 && (DWORD)k.stamp == s->quote.dwStamp) continue;   // held already
    QueueEntry e;
    e.key = k.key;
    // The client sends this stamp back with its next request, and the comparison above then skips
    // the queue if nothing has changed.
    e.stamp = (LONG)s->quote.dwStamp;
    // The size is that of the wire field, so the live queue must have the same layout and be at
    // least as large.
    std::memcpy(e.queue, &s->queue, sizeof e.queue);
    out.push_back(e);
  }
  if (!any) return kErrUnknownSecurity;
  return EncodeQueueAnswer(out, answer) ? 0 : (WORD)kErrBadRequest;
}

// ---- Tick statistics and price-volume tables.

WORD ServeTickStat(const HostRequest& req, std::vector<BYTE>* answer) {
  Served r;
  if (WORD e = BeginLive(req, &r)) return e;
  const LiveSecurity* s = r.s;
  // One record, copied under the lock; the count of 1 in the header matches it.
  std::vector<L2FlowStat> v{s->flow};
  return Answer(req.function, ListOf(r.q.key, req.config.live->Date(), 0, 1), v, answer);
}

// Volume by price (thousandths), lowest price first.
std::vector<PriceVolEntry> PriceTable(const std::vector<LiveTick>& ticks) {
  // Keyed by the rounded price and not by the float, so prices that differ only by float noise
  // share a row: 12.34 becomes 12340. The map's order gives the rising prices.
  std::map<LONG, PriceVolEntry> byPrice;
  for (const LiveTick& t : ticks) {
    LONG p = ScaledPrice(t.price, 1000);
    // A new row starts zeroed, so the sums can be added to at once.
    PriceVolEntry& e = byPrice[p];
    e.lPrice = p;
    e.dwVolume += t.volume;
    // A trade with a direction other than 0 or 1 counts in the total alone, so buy and sell volume
    // need not add up to dwVolume.
    if (t.direction == 0) e.dwBuyVol += t.volume;
    if (t.direction == 1) e.dwSellVol += t.volume;
  }
  std::vector<PriceVolEntry> v;
  for (const auto& kv : byPrice) {
    // Since the rows come lowest first, it is the highest prices that are dropped when there are
    // too many.
    if (v.size() >= kMaxPriceVol) break;
    v.push_back(kv.second);
  }
  return v;
}

WORD ServePriceVol(const HostRequest& req, std::vector<BYTE>* answer) {
  // The past day is read without the lock; the live branch below keeps it, as it walks the ticks
  // in place.
  if (req.function == kFuncHisPriceVol) {
    Served r;
    LiveHistoryDay day;
    if (WORD e = PastDay(req, &r, &day)) return e;
    std::vector<PriceVolEntry> v = PriceTable(day.ticks);
    return Answer(req.function, ListOf(r.q.key, r.q.date, BitsOf(day.prevClose), v.size()), v,
                  answer);
  }
  Served r;
  if (WORD e = BeginLive(req, &r)) return e;
  const LiveSecurity* s = r.s;
  std::vector<PriceVolEntry> v = PriceTable(s->ticks);
  return Answer(req.function, ListOf(r.q.key, req.config.live->Date(), BitsOf(s->prevClose),
                                     v.size()),
                v, answer);
}

// ---- Downloads.

WORD ServeDayDownload(const HostRequest& req, std::vector<BYTE>* answer) {
  std::vector<SecKey> keys;
  if (DecodeDayDownloadRequest(req.body, req.len, &keys) != Fault::None) return kErrBadRequest;
  req.config.live->Advance();
  auto lk = req.config.live->ReadLock();
  std::vector<DayDownloadEntry> out;
  for (const SecKey& k : keys) {
    const LiveSecurity* s = req.config.live->Find(k.market, k.code);
    // Unknown keys are left out, so the client has to match the answers by key and not by
    // position.
    if (!s) continue;
    DayDownloadEntry e;
    e.key = k;
    std::memcpy(e.quote, &s->quote, sizeof e.quote);
    out.push_back(e);
  }
  if (out.empty()) return kErrUnknownSecurity;
  return EncodeDayDownloadAnswer(out, answer) ? 0 : (WORD)kErrBadRequest;
}

// A day bar in the local day files' form: prices x unit (+0.503, truncated), volume in shares
// (indices: as given).
BarRecord ToDayFile(const BarRecord& b, int unit, bool index, WORD volUnit) {
  // Starts from a copy, so the date and the fields not rewritten below are kept.
  BarRecord o = b;
  auto conv = [unit](float p) {
    // 12.34 with unit 100 gives 1234.503 and is cut to 1234. Results not above 0 become 0, since a
    // negative double cannot go into a DWORD.
    double v = p * (double)unit + 0.503;
    return v > 0 ? (DWORD)v : 0u;
  };
  DWORD raw[4] = {conv(b.fOpen), conv(b.fHigh), conv(b.fLow), conv(b.fClose)};
  // The integers are copied bit for bit into the float fields; a plain assignment would turn them
  // back into floats. After this the four prices must no longer be read as floats.
  std::memcpy(&o.fOpen, &raw[0], 4);
  std::memcpy(&o.fHigh, &raw[1], 4);
  std::memcpy(&o.fLow, &raw[2], 4);
  std::memcpy(&o.fClose, &raw[3], 4);
  // Lots become shares: 300 lots of 100 give 30000. A unit of 0 counts as 1, so the volume is not
  // wiped out.
  o.dwVolume = index ? b.dwVolume : b.dwVolume * (volUnit ? volUnit : 1);
  o.dwExtra = 0;
  return o;
}

// One market's day statistics of a date: the 118-byte package record (wire::AppendDayStatRec)
// of every security with a bar that day, its order-flow figures drawn as the day-statistics
// cache draws them.
std::vector<BYTE> DayStatistics(const CLiveMarket& live, int market, LONG date) {
  // Only the codes are gathered under the lock; the bars of a whole market are then read without
  // holding up the live data.
  std::vector<std::string> codes;
  {
    auto lk = live.ReadLock();
    for (const LiveSecurity& s : live.Securities(market)) codes.push_back(s.code);
  }
  std::vector<BYTE> blob;
  std::vector<BarRecord> bars;
  for (const std::string& code : codes) {
    if (!live.DayBars(market, code.c_str(), &bars)) continue;
    // The binary search needs the bars in rising date order; the check below drops securities that
    // have no bar on the very date.
    auto it = std::lower_bound(bars.begin(), bars.end(), date,
                               [](const BarRecord& b, LONG d) { return b.lDate < d; });
    if (it == bars.end() || it->lDate != date) continue;
    // The close of the bar before, whatever its date; 0 when the date is the first of the history.
    const double prev = it == bars.begin() ? 0 : (it - 1)->fClose;
    // The code goes in as a number, so leading zeros are gone: "000001" becomes 1.
    AppendDayStatRec(DayFlowRecord(market, code, *it, prev), std::atol(code.c_str()), &blob);
  }
  return blob;
}

WORD ServeDownloadInfo(const HostRequest& req, std::vector<BYTE>* answer) {
  DownloadInfoRequest q;
  if (DecodeDownloadInfoRequest(req.body, req.len, &q) != Fault::None) return kErrBadRequest;
  req.config.live->Advance();
  // Kind 10 is market 0 and kind 11 market 1. The whole package is built anew for each chunk
  // asked, and the offset then picks the part to send.
  std::vector<BYTE> blob = DayStatistics(*req.config.live, q.kind - 10, q.date);
  DownloadInfoAnswer a;
  a.kind = q.kind;
  a.date = q.date;
  a.total = (LONG)blob.size();
  // An offset past the end is pulled back to the total, which makes the chunk empty and keeps the
  // pointer below inside the blob. Of 118,000 bytes, an offset of 100,000 leaves at most 18,000 to
  // send.
  a.offset = std::min<LONG>(q.offset, a.total);
  LONG chunk = std::min<LONG>(std::min<LONG>(q.maxChunk, kMaxDownloadChunk), a.total - a.offset);
  a.length = (WORD)chunk;
  // Points into `blob`, which must live until the answer is encoded.
  a.chunk = blob.empty() ? nullptr : blob.data() + a.offset;
  return EncodeDownloadInfoAnswer(a, answer) ? 0 : (WORD)kErrBadRequest;
}

WORD ServeDownloadData(const HostRequest& req, std::vector<BYTE>* answer) {
  DownloadDataRequest q;
  if (DecodeDownloadDataRequest(req.body, req.len, &q) != Fault::None) return kErrBadRequest;
  req.config.live->Advance();
  // These three are copied out under the lock below, because the bars are read after it is
  // released.
  int unit = 100;
  bool index = false;
  WORD volUnit = 100;
  {
    auto lk = req.config.live->ReadLock();
    const LiveSecurity* s = req.config.live->Find(q.key.market, q.key.code);
    if (!s) return kErrUnknownSecurity;
    unit = PriceScale(*s);
    index = s->cls == LiveClass::Index;
    volUnit = s->volUnit;
  }
  std::vector<BarRecord> bars, out;
  // Other periods leave `bars` empty and are answered with a length of 0, not with an error.
  if (q.period == 4 || q.period == 7 || q.period == 0)
    PeriodBars(*req.config.live, q.key, q.period, 1, &bars);
  for (const BarRecord& b : bars) {
    // Day bars hold a plain date, minute bars a packed one that must be unpacked before it is
    // compared. Both ends of the range are included.
    LONG date = q.period == 4 ? b.lDate : UnpackBarDate(b.t.wDate);
    if (date < q.start || date > q.end) continue;
    // Checked before the bar is added, so the data can pass the limit by less than one bar; the
    // bars further on in the list are left out.
    if (out.size() * sizeof(BarRecord) >= kMaxDownloadBytes) break;
    // Only day bars take the day files' integer form; minute bars go out unchanged, with float
    // prices.
    out.push_back(q.period == 4 ? ToDayFile(b, unit, index, volUnit) : b);
  }
  DownloadDataAnswer a;
  a.period = q.period;
  a.length = (DWORD)(out.size() * sizeof(BarRecord));
  a.data = out.empty() ? nullptr : reinterpret_cast<const BYTE*>(out.data());
  return EncodeDownloadDataAnswer(a, answer) ? 0 : (WORD)kErrBadRequest;
}

}  // namespace

// Ends with the row whose handler is null. Codes that share a handler are told apart inside it by
// req.function: in AnswerPage, a code that is neither the start nor the back function is paged
// forward.
const HostService kSeriesServices[] = {
    {kFuncKLine, true, true, ServeKLine},
    {kFuncMinute, true, true, ServeMinute},
    {kFuncMinuteClass, true, true, ServeMinute},
    {kFuncMinuteAlt, true, true, ServeMinute},
    {kFuncHisMinute, true, true, ServeHisMinute},
    {kFuncZstAux1, true, true, ServeAux},
    {kFuncZstAux2, true, true, ServeAux},
    {kFuncZstAux3, true, true, ServeAux},
    {kFuncZstAux4, true, true, ServeAux},
    {kFuncZstAux5, true, true, ServeAux},
    {kFuncZstAux6, true, true, ServeAux},
    {kFuncZstAux7, true, true, ServeAux},
    {kFuncZstAux8, true, true, ServeAux},
    {kFuncTicks, true, true, ServeTicks},
    {kFuncTicksAlt, true, true, ServeTicks},
    {kFuncHisTicks, true, true, ServeHisTicks},
    {kFuncHisTicksFund, true, true, ServeHisTicks},
    {kFuncTick2Start, true, true, ServeTick2},
    {kFuncTick2Back, true, true, ServeTick2},
    {kFuncTick2Fwd, true, true, ServeTick2},
    {kFuncOrderStart, true, true, ServeOrders},
    {kFuncOrdersBack, true, true, ServeOrders},
    {kFuncOrdersFwd, true, true, ServeOrders},
    {kFuncQueue, true, true, ServeQueue},
    {kFuncTickStat, true, true, ServeTickStat},
    {kFuncPriceVol, true, true, ServePriceVol},
    {kFuncHisPriceVol, true, true, ServePriceVol},
    {kFuncDayDownload, true, true, ServeDayDownload},
    {kFuncDownloadInfo, true, true, ServeDownloadInfo},
    {kFuncDownloadData, true, true, ServeDownloadData},
    {0, false, false, nullptr},
};
