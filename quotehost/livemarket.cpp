// CLiveMarket: the quote host's trading day. Each security's day bar is planned from the seed and
// the date, its intraday path and trades follow from the bar, and order events and the book are
// drawn beside them; Advance reveals them on a three-second grid up to the clock's time.
#include "quotehost/livemarket.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <ctime>
#include <unordered_map>
#include <map>
#include <mutex>
#include <thread>

#include "quotehost/livefiles.h"
#include "quotehost/livesim.h"
#include "quotehost/marketfolder.h"

using livesim::Rng;

namespace {

// A minute is a whole number of steps (20), so minute ends and the auction's bounds fall exactly
// on the grid.
constexpr int kGrid = 3;                  // seconds between two states of the market
constexpr int kDaySeconds = 86400;
constexpr int kRing = 16;                 // resting orders remembered per side

void ChinaNow(LONG* date, LONG* time) {
  time_t now = ::time(nullptr) + 8 * 3600;
  struct tm t;
  gmtime_r(&now, &t);
  *date = (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
  *time = t.tm_hour * 10000 + t.tm_min * 100 + t.tm_sec;
}

// 93015 gives 9 * 3600 + 30 * 60 + 15 = 34215.
int Seconds(LONG hhmmss) {
  return (int)(hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100);
}

// The tick of a path trade at price `p` with amount `a`.
LiveTick TickOf(const livesim::PathTrade& t, double p, double a) {
  // The order numbers stay unset here: the live day takes the passive one from the resting orders,
  // a past day derives it from the trade's own number.
  LiveTick tk;
  tk.seconds = t.seconds;
  tk.price = (float)p;
  tk.volume = t.volume;
  tk.amount = (float)a;
  tk.direction = t.direction;
  return tk;
}

// A planned order event of the book stream (the price is taken from the book when it happens).
struct PlannedOrder {
  LONG seconds;
  int minute;          // trading-minute index, -1 in the auction
  BYTE side;           // 0 buy, 1 sell
  BYTE cancel;
  BYTE level;
  DWORD volume;
};

// The working state of one security for the day held. StartDay replaces it whole and carries over
// just the index members, so a new field needs a correct default here or a value set in StartDay.
struct SecState {
  livesim::SecRule rule;
  long long down = 1, up = 1LL << 50;    // limit prices in ticks
  // Prices are handled as whole ticks. Level k of the book lies at bidTop - k * g or askTop + k *
  // g, so the level arrays hold volumes alone.
  long long g = 1;                       // ticks between two book levels
  unsigned long long key = 0;            // the security's key of the day
  livesim::DayBar plan;
  livesim::DayPath path;
  bool trades = false;                   // the day has a path (not an index)
  size_t tMinute = 0, tIndex = 0;        // next trade of the path
  // Every draw from this stream shifts all later ones. The same seed and date give the same day
  // only while the order of the draws stays the same, whatever the size of the Advance steps.
  Rng book;
  std::vector<PlannedOrder> pending;
  size_t pendingAt = 0;
  // Starting at -2 makes the auction (-1) the first thing planned, followed by minute 0.
  int planned = -2;                      // minutes whose order events are planned (-1: auction)
  LONG nextOrder = 2;                    // book-stream order numbers are even
  LONG ring[2][kRing] = {};
  int ringCount[2] = {};
  long long bidTop = 0, askTop = 0;
  DWORD bidVol[10] = {}, askVol[10] = {};
  long long last = 0;
  long long prevTicks = 0;
  double amount = 0;
  DWORD volume = 0;
  double avgOrder = 10, largeAmount = 1e5;
  int limitState = 0;                    // 1 at the upper limit, 2 at the lower
  double flowVol[4][4] = {}, flowCnt[4][4] = {}, flowAmt[4][4] = {};
  double flowTotal[3] = {};
  double bidCancelled = 0, askCancelled = 0;
  DWORD auctionVol = 0;
  double auctionAmount = 0;
  std::vector<BarRecord> minuteBars;     // today's one-minute bars
  // The largest size_t stands for no change, so std::min with a changed position works without a
  // special case.
  size_t dirtyFrom = (size_t)-1;                // first minute bar changed since the last copy
  std::vector<BYTE> minuteTraded;
  std::vector<SHORT> minuteList;         // clock minutes of the day's trading minutes
  double taken[2] = {};                  // volume traded against the bid (0) and the ask (1)
  bool changed = false;
  bool histDirty = false;
  int renderGrid = -1;                   // the last grid step that changed it (-1: drawn)
  bool compact = false;                  // the day is revealed whole and its vectors trimmed
  // Indices: members (market, position) with their weights at the previous close.
  std::vector<std::pair<int, size_t>> members;
  std::vector<double> weights;
  double weightSum = 0;
  double indexValueSum = 0;
  int indexValues = 0;
};

// The history readers see this copy under histLock, apart from the working state under the main
// lock. `days` may hold file bars dated on or after the day held; readers cut them off by date.
struct History {
  std::vector<BarRecord> days;           // float prices, lots; dates before the day held
  // Bars up to this date come from the file and are not removed when the day held moves back.
  LONG fileLast = 0;                     // last date of the day file (0: none)
  double anchorClose = 0;                // the close before the first bar made here
  bool hasToday = false;
  BarRecord today = {};
  std::vector<BarRecord> todayMinutes;
};

// Empty lists returned by reference when a caller asks for a market other than 0 and 1.
const std::vector<LiveSecurity> kNoSecurities;
const std::vector<LiveEvent> kNoEvents;
const std::vector<std::pair<SHORT, SHORT>> kNoSessions;

}  // namespace

int FlowGroupOfAmount(double amount) {
  // Each bound belongs to the larger group: an amount of exactly 200000 gives group 1, 199999
  // group 2.
  return amount >= 1e6 ? 0 : amount >= 2e5 ? 1 : amount >= 4e4 ? 2 : 3;
}

// Shares are stored in units of 1/50000: a quarter of the total gives 12500 and the whole gives
// 50000. The clamp keeps the value within a WORD, and an empty total gives 0 rather than a
// division by zero.
WORD FlowShare(double v, double total) {
  if (total <= 0) return 0;
  double s = std::floor(v / total * 50000.0 + 0.5);
  return (WORD)(s > 65535 ? 65535 : s < 0 ? 0 : s);
}

// The vectors sec, st, hist, rules, capital, sharesOut and memberOf run in parallel: one position
// means the same security in all of them. Where both are needed, `lock` is taken before histLock;
// taking them the other way round could deadlock with Advance.
struct CLiveMarket::Impl {
  mutable std::shared_mutex lock;
  std::mutex clockLock;
  std::atomic<int> writers{0};           // writers waiting for the lock
  std::function<void(LONG*, LONG*)> clock = ChinaNow;
  unsigned long long seed = 1;
  std::string folder;
  BYTE closedDay = 0;
  std::vector<LiveSecurity> sec[2];
  std::vector<SecState> st[2];
  std::unordered_map<std::string, size_t> index[2];   // by code
  std::vector<LiveEvent> events[2];
  std::vector<int> eventSteps[2];        // the grid step of each event of the span being made
  int stepNow = 0;                       // the grid step being made
  // Per security, the indices it is a member of and its place among their members.
  struct Membership {
    int market;
    size_t index;
    size_t at;
  };
  std::vector<std::vector<Membership>> memberOf[2];
  std::vector<std::pair<SHORT, SHORT>> sessions[2];
  std::vector<int> gridMinute[2];        // per grid step: trading-minute index or -1
  int auctionFrom[2] = {}, auctionTo[2] = {};   // (from, to] in seconds
  // Set by the first FillHistory after Build and kept from then on, so a security without a day
  // file has made-up bars from this day and none before it.
  LONG firstDay = 0;                     // the first day held (the start of made-up history)
  LONG day = 0;                          // the day held
  // A multiple of the grid step; StartDay sets it to -3 so that the next span begins at second 0.
  int done = -1;                         // seconds processed of the day held
  // Date and grid step of the last finished Advance, or -1 to force the next call to do its work.
  std::atomic<long long> lastKey{-1};
  std::atomic<LONG> date{0}, time{0};
  std::atomic<bool> trading{false};
  mutable std::shared_mutex histLock;
  std::vector<History> hist[2];
  LONG histDay = 0;                      // the day held, as the history readers see it
  // Fixed after Build: the rules and index weights of the securities.
  std::vector<livesim::SecRule> rules[2];
  // Index weights need some value, so an unknown capital counts as 10000 here, while sharesOut
  // keeps 0 and no turnover is worked out from it.
  std::vector<double> capital[2];
  std::vector<double> sharesOut[2];      // circulating shares in 10000 (0: unknown)
  // The period flows by security, of the day held when they were made.
  struct PeriodCache {
    // The item is valid while this equals the day held. An outdated entry is overwritten in place,
    // so the map does not grow from day to day.
    LONG day = 0;
    FlowPeriodItem item[3] = {};
  };
  mutable std::mutex flowLock;
  mutable std::map<std::pair<int, size_t>, PeriodCache> flowCache;

  void StartDay(LONG d);
  void FillHistory(int m, LONG d);
  // What an index adds up over its members at one step.
  struct IndexSums {
    double sum = 0, vol = 0, amount = 0;
    DWORD rising = 0, falling = 0;
  };
  // Grid steps from..to of both markets: each security through all the steps in turn (its
  // state stays in the cache), its index members' values kept per step, then the indices.
  void ProcessSpan(int from, int to);
  bool Trades(int m, int g) const;       // the market's auction or a trading minute
  bool IndexStep(int m, int g) const;    // a step at which the market's indices move
  void StepSecurity(int m, size_t i, int g);
  void Reveal(int m, size_t i, int g);
  void PlanOrders(SecState& s, int minute, int m);
  void Trade(int m, size_t i, const livesim::PathTrade& t, int minute);
  void Order(int m, size_t i, const PlannedOrder& o);
  void EnsureMinutes(LiveSecurity& ls, SecState& s, int minute);
  void Render(LiveSecurity& ls, SecState& s, int g);
  void MinuteBook(LiveSecurity& ls, SecState& s);
  void Index(int m, size_t i, int g, const IndexSums& x);
  void Event(int m, const LiveSecurity& ls, LONG sec, WORD kind, double price, DWORD vol,
             double amount);
  void CopyHistory();
  double MemberWeight(int m, size_t j) const { return capital[m][j]; }
  long long Indicative(const SecState& s, int sec) const;
  // Gives at least 1 lot and takes one draw from the book stream, so the number and order of its
  // calls are part of the day's result.
  DWORD NewLevelVolume(SecState& s) {
    return (DWORD)std::max(1.0, s.avgOrder * (1.0 + 4.0 * s.book.Uniform()));
  }
  double Price(const SecState& s, long long ticks) const {
    return livesim::TickPrice(ticks, s.rule.decimals);
  }
};

CLiveMarket::CLiveMarket() : m_impl(std::make_unique<Impl>()) {}
CLiveMarket::~CLiveMarket() = default;

// Loads the folder under both locks but makes no trading day; the first Advance does that. A
// missing day file is accepted, while one that cannot be read or is out of order ends the build
// with false, leaving the securities loaded so far and no index members.
bool CLiveMarket::Build(const CMarketFolder& folder, unsigned long long seed, std::string* error) {
  Impl& im = *m_impl;
  std::unique_lock<std::shared_mutex> lk(im.lock);
  std::unique_lock<std::shared_mutex> hl(im.histLock);
  im.seed = seed;
  im.folder = folder.Folder();
  im.closedDay = folder.ClosedDay();
  // Day 0 differs from any clock date, so the next Advance starts a day; resetting lastKey keeps
  // it from returning early.
  im.day = 0;
  im.done = -1;
  im.firstDay = 0;
  im.lastKey = -1;
  for (int m = 0; m < 2; ++m) {
    im.sec[m].clear();
    im.st[m].clear();
    im.index[m].clear();
    im.events[m].clear();
    im.hist[m].clear();
    im.rules[m].clear();
    im.capital[m].clear();
    im.sharesOut[m].clear();
    im.sessions[m].clear();
    const wire::SessionPair* sp = folder.Sessions(m);
    for (size_t k = 0; k < wire::kSessionPairs; ++k)
      if (sp[k].close > sp[k].open) im.sessions[m].push_back({sp[k].open, sp[k].close});
    // One entry more than the steps of a day, since step 28800 (second 86400) is the target on a
    // closed day.
    im.gridMinute[m].assign(kDaySeconds / kGrid + 1, -1);
    std::vector<SHORT> mins = livesim::TradingMinutes(im.sessions[m]);
    for (size_t k = 0; k < mins.size(); ++k) {
      // A trading minute is named by its end: minute 571 covers the 20 steps from 34203 to 34260,
      // so 09:30:00 itself does not belong to it.
      int end = mins[k] * 60;
      for (int s = end - 60 + kGrid; s <= end && s <= kDaySeconds; s += kGrid)
        if (s >= 0) im.gridMinute[m][(size_t)(s / kGrid)] = (int)k;
    }
    if (!im.sessions[m].empty()) {
      // With a first session opening at minute 570, the auction ends at 33900 (09:25) and starts
      // after 33300 (09:15).
      im.auctionTo[m] = (im.sessions[m][0].first - 5) * 60;
      im.auctionFrom[m] = im.auctionTo[m] - 600;
    }
    for (const MarketSecurity& ms : folder.Securities(m)) {
      LiveSecurity ls;
      ls.market = (BYTE)m;
      ls.code.assign(ms.rec.code, strnlen(ms.rec.code, sizeof ms.rec.code));
      ls.name.assign(ms.rec.name, strnlen(ms.rec.name, sizeof ms.rec.name));
      ls.cls = livesim::ClassOf(m, ls.code);
      ls.decimals = ms.rec.decimals;
      ls.volUnit = ms.rec.volUnit;
      ls.prevClose = ms.rec.prevClose;
      SecState s;
      s.rule.market = m;
      s.rule.code = ls.code;
      s.rule.cls = ls.cls;
      s.rule.decimals = ls.decimals;
      s.rule.volUnit = ls.volUnit;
      s.rule.limit = livesim::LimitRatio(m, ls.code, ls.name, ls.cls, folder.NoLimitCodes());
      // volBase is taken as lots a minute over 240 minutes: 500 gives a usual day of 120000 lots.
      // Without it 100000 is assumed.
      s.rule.volume = ms.rec.volBase > 0 ? (double)ms.rec.volBase * 240 : 100000;
      im.rules[m].push_back(s.rule);
      im.capital[m].push_back(ms.hasBase && ms.base.ltag > 0 ? ms.base.ltag : 10000.0);
      im.sharesOut[m].push_back(ms.hasBase && ms.base.ltag > 0 ? ms.base.ltag : 0.0);
      History h;
      std::vector<BarRecord> recs;
      if (!livefiles::ReadBarFile(livefiles::BarFilePath(im.folder, m, ls.code, 0), true, &recs,
                                  error))
        return false;
      h.days.reserve(recs.size() + 1);   // held all day: no room to grow beyond today's bar
      for (const BarRecord& r : recs)
        h.days.push_back(livefiles::FromFileRecord(r, true, ls.decimals, ls.cls, ls.volUnit));
      h.fileLast = h.days.empty() ? 0 : h.days.back().lDate;
      // The close that the first made-up bar starts from when the day file is empty.
      h.anchorClose = ms.rec.prevClose;
      // The size before the push is the position the security gets, and its code must be read
      // before it is moved away.
      im.index[m][ls.code] = im.sec[m].size();
      im.sec[m].push_back(std::move(ls));
      im.st[m].push_back(std::move(s));
      im.hist[m].push_back(std::move(h));
    }
  }
  // Index members and their weights (circulating capital).
  for (int m = 0; m < 2; ++m) im.memberOf[m].assign(im.sec[m].size(), {});
  // Members can come from either market, so this waits until both are loaded.
  for (int m = 0; m < 2; ++m) {
    for (size_t i = 0; i < im.sec[m].size(); ++i) {
      if (im.sec[m][i].cls != LiveClass::Index) continue;
      for (int mm = 0; mm < 2; ++mm)
        for (size_t j = 0; j < im.sec[mm].size(); ++j)
          if (livesim::InIndex(m, im.sec[m][i].code, mm, im.sec[mm][j].code)) {
            // The member count is read before the push below, which makes it the member's own
            // place; ProcessSpan later uses it to find the weight.
            im.memberOf[mm][j].push_back({m, i, im.st[m][i].members.size()});
            im.st[m][i].members.push_back({mm, j});
          }
    }
  }
  return true;
}

// Takes the main lock as well, so the clock does not change in the middle of an Advance. An empty
// function restores China time, and the key is dropped because the new clock may show another
// moment within the same key.
void CLiveMarket::SetClock(std::function<void(LONG* date, LONG* time)> clock) {
  std::unique_lock<std::shared_mutex> lk(m_impl->lock);
  std::lock_guard<std::mutex> g(m_impl->clockLock);
  m_impl->clock = clock ? std::move(clock) : ChinaNow;
  m_impl->lastKey = -1;
}

// Securities, Find and Events hand out references into state that Advance rewrites, so callers
// hold this lock while they use them. It gives way to waiting writers first; otherwise a steady
// stream of readers could keep the market from advancing.
std::shared_lock<std::shared_mutex> CLiveMarket::ReadLock() const {
  while (m_impl->writers.load() > 0) std::this_thread::yield();
  return std::shared_lock<std::shared_mutex>(m_impl->lock);
}
// These three read atomics and need no lock, but separate calls may fall on either side of an
// Advance.
LONG CLiveMarket::Date() const { return m_impl->date.load(); }
LONG CLiveMarket::Time() const { return m_impl->time.load(); }
bool CLiveMarket::IsTradingDay() const { return m_impl->trading.load(); }

const std::vector<LiveSecurity>& CLiveMarket::Securities(int market) const {
  return market == 0 || market == 1 ? m_impl->sec[market] : kNoSecurities;
}

const LiveSecurity* CLiveMarket::Find(int market, const char* code) const {
  if ((market != 0 && market != 1) || !code) return nullptr;
  auto it = m_impl->index[market].find(code);
  return it == m_impl->index[market].end() ? nullptr : &m_impl->sec[market][it->second];
}

const std::vector<LiveEvent>& CLiveMarket::Events(int market) const {
  return market == 0 || market == 1 ? m_impl->events[market] : kNoEvents;
}

const std::vector<std::pair<SHORT, SHORT>>& CLiveMarket::Sessions(int market) const {
  return market == 0 || market == 1 ? m_impl->sessions[market] : kNoSessions;
}

// Brings the market up to the clock, and is cheap to call often: within one grid step it returns
// after comparing a key. Otherwise one thread does the work under the exclusive lock: choose the
// day, start it if needed, process the missing steps, draw the books, copy the history and publish
// the time.
void CLiveMarket::Advance() {
  Impl& im = *m_impl;
  LONG cd = 0, ct = 0;
  // The first reading happens without the main lock, so clockLock is what keeps SetClock from
  // replacing the function during the call.
  auto readClock = [&] {
    std::lock_guard<std::mutex> g(im.clockLock);
    im.clock(&cd, &ct);
  };
  readClock();
  // The date leaves five digits for the step, which stays below 28800: 20240115 at 09:30:15 gives
  // step 11405 and the key 2024011511405.
  long long key = (long long)cd * 100000 + Seconds(ct) / kGrid;
  if (im.lastKey.load(std::memory_order_acquire) == key) return;
  // Readers wait while a writer does (the system's lock may let readers starve it).
  im.writers.fetch_add(1);
  std::unique_lock<std::shared_mutex> lk(im.lock);
  im.writers.fetch_sub(1);
  // The clock again under the lock: an earlier reading must not take the market back.
  readClock();
  key = (long long)cd * 100000 + Seconds(ct) / kGrid;
  // Another thread may have reached this step while this one waited for the lock.
  if (im.lastKey.load() == key) return;
  // The day held: the clock's date when it trades, else the last trading day before it.
  bool open = livesim::IsWeekday(cd) && !im.closedDay;
  LONG d = open ? cd : livesim::PrevWeekday(cd);
  // When the market is closed today, the last trading day is shown complete, so the target is the
  // end of that day.
  int target = open ? Seconds(ct) : kDaySeconds;
  target -= target % kGrid;
  // The state can only move forward. If the clock goes back within the day, the day is started
  // again and replayed from the seed up to the earlier time.
  if (d != im.day || target < im.done) im.StartDay(d);
  if (target > im.done) {
    im.ProcessSpan(im.done + kGrid, target);
    im.done = target;
  }
  // The books, queues and level-2 records as the last changed step left them.
  for (int m = 0; m < 2; ++m) {
    for (size_t i = 0; i < im.sec[m].size(); ++i) {
      SecState& s = im.st[m][i];
      // Readers are locked out during the span, so only the last changed book can be seen and
      // drawing the ones between would be wasted. Indices have no book and are passed over.
      if (s.renderGrid < 0 || !s.trades) continue;
      im.Render(im.sec[m][i], s, s.renderGrid);
      s.renderGrid = -1;
    }
  }
  // Comes after the span, since it copies the final quotes and minute bars for readers who do not
  // take the main lock.
  im.CopyHistory();
  im.date = d;
  im.trading = open;
  im.time = open ? ct : 150000;
  // Stored last with release order: a thread that finds this key through the acquire load above
  // also sees the date, time and trading flag set before it.
  im.lastKey.store(key, std::memory_order_release);
}

// ---- The day.

void CLiveMarket::Impl::FillHistory(int m, LONG d) {
  // Made-up days between the last bar and the day held: shares first, then the indices from
  // their members' bars.
  if (!firstDay) firstDay = d;
  // The tenth weekday before the day held; from here on made-up days get their amount from real
  // trades of the path.
  LONG recent = d;
  for (int k = 0; k < 10; ++k) recent = livesim::PrevWeekday(recent);
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < sec[m].size(); ++i) {
      LiveSecurity& ls = sec[m][i];
      SecState& s = st[m][i];
      History& h = hist[m][i];
      bool index = ls.cls == LiveClass::Index;
      // The first pass skips the indices and the second skips the rest, because an index bar is
      // added up from bars its members must already have.
      if ((pass == 0) == index) continue;
      // When the day held moves back, made-up bars on or after it are dropped and made again
      // later; bars from the file stay.
      while (!h.days.empty() && h.days.back().lDate >= d && h.days.back().lDate > h.fileLast)
        h.days.pop_back();
      LONG from = h.days.empty() ? (h.fileLast ? h.fileLast : firstDay) : h.days.back().lDate;
      // Without a file the loop starts at firstDay itself, so on that first day nothing is made
      // up, and on later days the bars run from it to the day before.
      if (h.days.empty() && !h.fileLast) from = livesim::PrevWeekday(firstDay);
      for (LONG x = livesim::NextWeekday(from); x < d; x = livesim::NextWeekday(x)) {
        if (!h.days.empty() && h.days.back().lDate >= x) continue;
        // Each made-up day continues from the close of the one before, so the days must be made in
        // date order.
        double prev = h.days.empty() ? h.anchorClose : h.days.back().fClose;
        BarRecord b;
        std::memset(&b, 0, sizeof b);
        b.lDate = x;
        if (!index) {
          livesim::DayBar bar = livesim::PlanDay(seed, s.rule, x, prev);
          // The amount of the day's trades for the last days before the day held (the days a
          // running host traded); older made-up days take it from the bar's prices.
          double amount;
          // Building a path costs far more than planning a bar, so older days take volume times
          // the mean of the four prices: 1000 lots of 100 shares at a mean of 10 give 1000000.
          if (x >= recent) {
            livesim::DayPath path;
            livesim::BuildPath(seed, s.rule, x, bar, sessions[m], &path);
            amount = path.amount;
          } else {
            amount = bar.volume * (s.rule.volUnit ? s.rule.volUnit : 100) *
                     (bar.open + bar.high + bar.low + bar.close) / 4;
          }
          b.fOpen = (float)bar.open;
          b.fHigh = (float)bar.high;
          b.fLow = (float)bar.low;
          b.fClose = (float)bar.close;
          b.dwVolume = (DWORD)bar.volume;
          b.fAmount = (float)amount;
        } else {
          double wo = 0, wc = 0, ws = 0, vol = 0, amount = 0;
          for (const auto& [mm, j] : s.members) {
            const std::vector<BarRecord>& md = hist[mm][j].days;
            auto it = std::lower_bound(md.begin(), md.end(), x,
                                       [](const BarRecord& r, LONG v) { return r.lDate < v; });
            // A member with no bar on this date, or none before it, is left out of the weights
            // too; counting its weight without its price would pull the index down.
            if (it == md.end() || it->lDate != x || it == md.begin()) continue;
            double p = (it - 1)->fClose;
            if (p <= 0) continue;
            // The weight is the member's capital at its previous close, so the quotient below is
            // the mean change of the members weighted by value.
            double w = MemberWeight(mm, j) * p;
            wo += w * it->fOpen / p;
            wc += w * it->fClose / p;
            ws += w;
            vol += it->dwVolume;
            amount += it->fAmount;
          }
          // With a previous value of 3000 and wc / ws of 1.01 the close is 3030. If no member
          // counts, the index stays where it was.
          double o = ws > 0 ? prev * wo / ws : prev, c = ws > 0 ? prev * wc / ws : prev;
          o = livesim::TickPrice(livesim::PriceTicks(o, ls.decimals), ls.decimals);
          c = livesim::TickPrice(livesim::PriceTicks(c, ls.decimals), ls.decimals);
          b.fOpen = (float)o;
          b.fClose = (float)c;
          // High and low come from open and close alone, because the members' own extremes need
          // not fall at the same moment.
          b.fHigh = (float)std::max(o, c);
          b.fLow = (float)std::min(o, c);
          // The cap keeps the sum below the DWORD limit of 4294967295, beyond which the conversion
          // would be undefined.
          b.dwVolume = (DWORD)std::min(4.0e9, vol);
          b.fAmount = (float)amount;
        }
        // Pushed in rising date order, which the binary searches over `days` depend on.
        h.days.push_back(b);
      }
    }
  }
}

// Sets everything to the state before the first step of day `d`; the caller holds the main lock.
// Histories come first because the previous closes are read from them, then the securities are
// reset, and the index weights come last because they need the new closes of all members.
void CLiveMarket::Impl::StartDay(LONG d) {
  std::unique_lock<std::shared_mutex> hl(histLock);
  day = d;
  histDay = d;
  done = -kGrid;
  for (int m = 0; m < 2; ++m) {
    events[m].clear();
    FillHistory(m, d);
  }
  for (int m = 0; m < 2; ++m) {
    for (size_t i = 0; i < sec[m].size(); ++i) {
      LiveSecurity& ls = sec[m][i];
      SecState& s = st[m][i];
      History& h = hist[m][i];
      // The bars before the day held.
      auto cut = std::lower_bound(h.days.begin(), h.days.end(), d,
                                  [](const BarRecord& r, LONG v) { return r.lDate < v; });
      // The bar just before the cut gives the previous close. File bars dated on or after the day
      // held are ignored, so the simulated day takes their place.
      double prev = cut == h.days.begin() ? h.anchorClose : (cut - 1)->fClose;
      ls.prevClose = (float)prev;
      ls.quote = CurrQuote();
      std::memset(&ls.quote, 0, sizeof ls.quote);
      // The stamp starts at 1 and rises with each change within the day; a restarted day begins
      // again at 1.
      ls.quote.dwStamp = 1;
      ls.quote.fPrevClose = (float)prev;
      std::memset(&ls.book2, 0, sizeof ls.book2);
      std::memset(&ls.queue, 0, sizeof ls.queue);
      std::memset(&ls.l2, 0, sizeof ls.l2);
      std::memset(&ls.flow, 0, sizeof ls.flow);
      ls.ticks.clear();
      ls.orders.clear();
      ls.minutes.clear();
      // Members are found once in Build, so they are moved out before the reset and put back after
      // it.
      std::vector<std::pair<int, size_t>> members = std::move(s.members);
      s = SecState();
      s.members = std::move(members);
      s.rule = rules[m][i];
      s.key = livesim::DayKey(seed, m, ls.code, d, 5);
      // The book has its own stream, so its draws do not disturb the day's planned bar and path.
      s.book = Rng(livesim::DayKey(seed, m, ls.code, d, livesim::kStreamBook));
      livesim::LimitTicks(prev, s.rule.limit, s.rule.decimals, &s.down, &s.up);
      s.last = livesim::PriceTicks(prev, s.rule.decimals);
      s.prevTicks = s.last;
      // A level step is 0.02% of the price but at least one tick: 1234 ticks give 1, 100000 ticks
      // give 20.
      s.g = std::max<long long>(1, (long long)std::llround((double)s.last * 0.0002));
      h.hasToday = false;
      h.todayMinutes.clear();
      // Stands before the index exit below because indices also keep minute lines.
      s.minuteList = livesim::TradingMinutes(sessions[m]);
      // Indices end here with `trades` false: they have no path and no book, and are computed from
      // their members.
      if (ls.cls == LiveClass::Index) continue;
      s.trades = true;
      s.plan = livesim::PlanDay(seed, s.rule, d, prev);
      livesim::BuildPath(seed, s.rule, d, s.plan, sessions[m], &s.path);
      double n = std::max<size_t>(1, s.path.minutes.size());
      // The average assumes eight trades a minute: 192000 lots over 240 minutes give 100 lots a
      // trade, hence an average order of 120.
      double avgTrade = std::max(1.0, s.plan.volume / (n * 8.0));
      s.avgOrder = avgTrade * 1.2;
      double unit = s.rule.volUnit ? s.rule.volUnit : 100;
      // Six average trades at the previous close, but at least 100000. With 100 lots of 100 shares
      // at 10.00 the bound is 600000.
      s.largeAmount = std::max(1e5, 6.0 * avgTrade * unit * prev);
      for (int k = 0; k < 10; ++k) {
        s.bidVol[k] = NewLevelVolume(s);
        s.askVol[k] = NewLevelVolume(s);
      }
      s.bidTop = s.last;
      s.askTop = s.last + s.g;
    }
  }
  // Index weights at the members' previous closes.
  for (int m = 0; m < 2; ++m) {
    for (SecState& s : st[m]) {
      // Weights are pushed in member order, since Membership::at is used as their index.
      s.weights.clear();
      s.weightSum = 0;
      for (const auto& [mm, j] : s.members) {
        double w = MemberWeight(mm, j) * sec[mm][j].prevClose;
        s.weights.push_back(w);
        s.weightSum += w;
      }
    }
  }
}

// ---- One grid step.

bool CLiveMarket::Impl::Trades(int m, int g) const {
  if (gridMinute[m].empty()) return false;   // not built
  // The start is excluded and the end included, so the step at 33900, when the opening trade
  // appears, is still an auction step.
  bool auction = g > auctionFrom[m] && g <= auctionTo[m];
  return auction || gridMinute[m][(size_t)(g / kGrid)] >= 0;
}

// An index first moves at the auction's end, which gives its open, and then in trading minutes;
// while the auction runs its members have no trades to add up.
bool CLiveMarket::Impl::IndexStep(int m, int g) const {
  if (gridMinute[m].empty()) return false;
  return g >= auctionTo[m] && (g == auctionTo[m] || gridMinute[m][(size_t)(g / kGrid)] >= 0);
}

// Moves one security through one step. Orders are planned first so that Reveal can merge them with
// the trades, and minute lines are made before Reveal because Trade writes into the line of its
// minute.
void CLiveMarket::Impl::StepSecurity(int m, size_t i, int g) {
  LiveSecurity& ls = sec[m][i];
  SecState& s = st[m][i];
  const bool auction = g > auctionFrom[m] && g <= auctionTo[m];
  const int mi = gridMinute[m][(size_t)(g / kGrid)];
  s.changed = false;
  // The loop below plans skipped minutes one after another, which keeps the order of the random
  // draws independent of how far a step reaches.
  int want = auction ? -1 : mi;
  while (s.planned < want) PlanOrders(s, s.planned + 1, m);
  if (!auction) EnsureMinutes(ls, s, mi);
  Reveal(m, i, g);
  if (auction && g < auctionTo[m]) s.changed = true;   // the indicative price moves
  if (s.changed) {
    ++ls.quote.dwStamp;
    s.histDirty = true;
    s.renderGrid = g;
    // Runs at each changed step, unlike Render: a minute's line keeps the book of its last change,
    // and that is gone once the next minute begins.
    MinuteBook(ls, s);
  }
}

// The order inside is security first, then time, so events come out grouped by security and index
// sums must be stored per step. Both are put right afterwards: events are sorted and renumbered,
// then the indices are computed step by step from the finished sums.
void CLiveMarket::Impl::ProcessSpan(int from, int to) {
  std::vector<int> steps;
  for (int g = from; g <= to; g += kGrid)
    if (Trades(0, g) || Trades(1, g)) steps.push_back(g);
  // Nothing changes outside the auction and trading minutes, so a span at night or at lunch ends
  // here.
  if (steps.empty()) return;
  // The indices' sums, per index and step.
  std::vector<std::vector<IndexSums>> sums[2];
  // Events before this position have been published and keep their place and number.
  size_t firstEvent[2];
  for (int m = 0; m < 2; ++m) {
    sums[m].resize(sec[m].size());
    for (size_t i = 0; i < sec[m].size(); ++i)
      if (sec[m][i].cls == LiveClass::Index) sums[m][i].assign(steps.size(), IndexSums());
    firstEvent[m] = events[m].size();
    eventSteps[m].clear();
  }
  // Each security through the span; at the indices' steps its values go into their sums, in
  // member order (markets, then code-table order, as the members are listed).
  for (int m = 0; m < 2; ++m) {
    for (size_t i = 0; i < sec[m].size(); ++i) {
      SecState& s = st[m][i];
      if (!s.trades) continue;
      const LiveSecurity& x = sec[m][i];
      for (size_t k = 0; k < steps.size(); ++k) {
        const int g = steps[k];
        if (Trades(m, g)) {
          stepNow = g;
          StepSecurity(m, i, g);
        }
        // A member without a previous close has no relative change. The sums are filled even when
        // this market does not trade at the step, because the index may belong to the other one.
        if (memberOf[m][i].empty() || x.prevClose <= 0) continue;
        // Before its first trade a member counts at its previous close, which adds its weight
        // unchanged.
        const double last = x.quote.fNow > 0 ? x.quote.fNow : x.prevClose;
        for (const Membership& of : memberOf[m][i]) {
          if (!IndexStep(of.market, g)) continue;
          IndexSums& sum = sums[of.market][of.index][k];
          // The weight times the relative price: 500 at a price risen from 10.00 to 10.20 adds
          // 510.
          sum.sum += st[of.market][of.index].weights[of.at] * last / x.prevClose;
          sum.vol += x.quote.dwVolume;
          sum.amount += x.quote.fAmount;
          if (last > x.prevClose) ++sum.rising;
          else if (last < x.prevClose) ++sum.falling;
        }
      }
    }
  }
  // The span's events in time order (by step, then time; ties in security order), numbered
  // on from the market's last.
  for (int m = 0; m < 2; ++m) {
    const size_t n = events[m].size() - firstEvent[m];
    std::vector<size_t> order(n);
    for (size_t k = 0; k < n; ++k) order[k] = k;
    // The sort must be stable: events of the same step and second keep code-table order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      const LiveEvent& x = events[m][firstEvent[m] + a];
      const LiveEvent& y = events[m][firstEvent[m] + b];
      if (eventSteps[m][a] != eventSteps[m][b]) return eventSteps[m][a] < eventSteps[m][b];
      return x.seconds < y.seconds;
    });
    std::vector<LiveEvent> sorted;
    sorted.reserve(n);
    for (size_t k : order) sorted.push_back(events[m][firstEvent[m] + k]);
    std::copy(sorted.begin(), sorted.end(), events[m].begin() + (long)firstEvent[m]);
    // Event numbered them in the order they were made; after sorting, the number is again the
    // position plus one.
    for (size_t k = firstEvent[m]; k < events[m].size(); ++k) events[m][k].serial = (DWORD)k + 1;
    eventSteps[m].clear();
  }
  // The indices, step by step.
  for (size_t k = 0; k < steps.size(); ++k) {
    for (int m = 0; m < 2; ++m) {
      if (!IndexStep(m, steps[k])) continue;
      for (size_t i = 0; i < sec[m].size(); ++i)
        if (sec[m][i].cls == LiveClass::Index) Index(m, i, steps[k], sums[m][i][k]);
    }
  }
}

// Draws the order events of one minute, or of the auction when `minute` is negative. Prices are
// left open; Order takes them from the book at the moment the event happens.
void CLiveMarket::Impl::PlanOrders(SecState& s, int minute, int m) {
  LONG from, to;
  int news, cancels;
  if (minute < 0) {
    from = auctionFrom[m];
    // The last second is kept free, so with an end at 33900 the latest order falls at 33899, ahead
    // of the opening trade.
    to = auctionTo[m] - 1;
    news = s.book.Poisson(30);
    cancels = s.book.Poisson(4);
  } else {
    to = s.path.minutes[(size_t)minute] * 60;
    from = to - 60;
    news = s.book.Poisson(6);
    cancels = s.book.Poisson(2.5);
  }
  // Just the new stretch is sorted; what is still pending belongs to earlier minutes and comes
  // before it anyway.
  size_t first = s.pending.size();
  for (int k = 0; k < news + cancels; ++k) {
    PlannedOrder o;
    o.minute = minute;
    o.cancel = k >= news;
    o.side = (BYTE)s.book.Below(2);
    // Each further level is reached with a chance of 55%, so 45% of the events fall on the best
    // price and few reach the tenth level.
    int level = 0;
    while (level < 9 && s.book.Uniform() < 0.55) ++level;
    o.level = (BYTE)level;
    o.volume = (DWORD)std::max(1.0, s.avgOrder * std::exp(0.8 * s.book.Normal()));
    // Cancels of the auction only before its last five minutes.
    LONG span = minute < 0 && o.cancel ? std::max<LONG>(1, to - 300 - from) : to - from;
    // For minute 571 this gives 34201 to 34260, the same span that gridMinute assigns to it.
    o.seconds = from + 1 + (LONG)s.book.Below((int)span);
    s.pending.push_back(o);
  }
  std::stable_sort(s.pending.begin() + (long)first, s.pending.end(),
                   [](const PlannedOrder& a, const PlannedOrder& b) {
                     return a.seconds < b.seconds;
                   });
  s.planned = minute;
}

// Merges the planned trades and order events in time order up to second `g`. Both positions stay
// in the state, so the next call goes on where this one stopped.
void CLiveMarket::Impl::Reveal(int m, size_t i, int g) {
  SecState& s = st[m][i];
  const size_t n = s.path.trades.size();
  for (;;) {
    // Passes over minutes without trades too, so below `t` points to a real trade or is null at
    // the end of the day.
    while (s.tMinute < n && s.tIndex >= s.path.trades[s.tMinute].size()) {
      // A minute's trades are not read again once they are all revealed.
      std::vector<livesim::PathTrade>().swap(s.path.trades[s.tMinute]);
      ++s.tMinute;
      s.tIndex = 0;
    }
    const livesim::PathTrade* t = s.tMinute < n ? &s.path.trades[s.tMinute][s.tIndex] : nullptr;
    const PlannedOrder* o = s.pendingAt < s.pending.size() ? &s.pending[s.pendingAt] : nullptr;
    bool tOk = t && t->seconds <= g, oOk = o && o->seconds <= g;
    if (!tOk && !oOk) break;
    // At the same second the order goes first, so it can rest in the book before the trade changes
    // it.
    if (oOk && (!tOk || o->seconds <= t->seconds)) {
      PlannedOrder copy = *o;
      ++s.pendingAt;
      Order(m, i, copy);
    } else {
      Trade(m, i, *t, (int)s.tMinute);
      ++s.tIndex;
    }
  }
  // Used events are erased in batches, since removing them from the front one by one would move
  // the rest each time.
  if (s.pendingAt >= 256 || (s.pendingAt && s.pendingAt == s.pending.size())) {
    s.pending.erase(s.pending.begin(), s.pending.begin() + (long)s.pendingAt);
    s.pendingAt = 0;
  }
  // The day revealed whole: what it holds is kept without room to grow.
  if (!s.compact && s.tMinute >= n && s.pending.empty() &&
      s.planned + 1 >= (int)s.path.minutes.size()) {
    // Done once a day, when all trades are out and the last minute's orders have been planned and
    // used.
    s.compact = true;
    LiveSecurity& ls = sec[m][i];
    std::vector<PlannedOrder>().swap(s.pending);
    ls.ticks.shrink_to_fit();
    ls.orders.shrink_to_fit();
    ls.minutes.shrink_to_fit();
    s.minuteBars.shrink_to_fit();
  }
}

void CLiveMarket::Impl::EnsureMinutes(LiveSecurity& ls, SecState& s, int minute) {
  const std::vector<SHORT>& mins = s.minuteList;
  while ((int)ls.minutes.size() <= minute) {
    size_t k = ls.minutes.size();
    LiveMinute lm;
    lm.minute = k < mins.size() ? mins[k] : 0;
    double price = ls.quote.fNow > 0 ? ls.quote.fNow : ls.prevClose;
    lm.price = (float)price;
    lm.avgPrice = ls.minutes.empty() ? (float)price : ls.minutes.back().avgPrice;
    BarRecord b;
    std::memset(&b, 0, sizeof b);
    b.t.wDate = PackBarDate(day);
    b.t.wMinutes = (WORD)lm.minute;
    b.fOpen = b.fHigh = b.fLow = b.fClose = (float)price;
    bool traded = false;
    // The opening auction ends before the first trading minute exists, so its volume and amount
    // wait in the state and enter here. The bar counts as traded, which keeps the auction price as
    // its open.
    if (k == 0 && s.auctionVol > 0) {
      lm.volume = s.auctionVol;
      lm.amount = (float)s.auctionAmount;
      b.dwVolume = s.auctionVol;
      b.fAmount = (float)s.auctionAmount;
      traded = true;
    }
    ls.minutes.push_back(lm);
    s.minuteBars.push_back(b);
    s.minuteTraded.push_back(traded);
    s.dirtyFrom = std::min(s.dirtyFrom, k);
    // A new line counts as a change even without a trade. For an index this gets it past the early
    // return in Index.
    s.changed = true;
  }
}

void CLiveMarket::Impl::Event(int m, const LiveSecurity& ls, LONG sec, WORD kind, double price,
                              DWORD vol, double amount) {
  LiveEvent e;
  // A provisional number; ProcessSpan assigns the final one after sorting.
  e.serial = (DWORD)events[m].size() + 1;
  e.seconds = sec;
  e.market = (BYTE)m;
  std::snprintf(e.code, sizeof e.code, "%s", ls.code.c_str());
  e.kind = kind;
  e.price = (float)price;
  e.volume = vol;
  e.amount = (float)amount;
  events[m].push_back(e);
  // Kept in step with the events of the span, so that the sort can compare steps as well as
  // seconds.
  eventSteps[m].push_back(stepNow);
}

namespace {
void RingPush(SecState& s, int side, LONG no) {
  // While there is room the ring fills in order; after 16 orders a new one replaces a resting one
  // at random.
  if (s.ringCount[side] < kRing) s.ring[side][s.ringCount[side]++] = no;
  else s.ring[side][s.book.Below(kRing)] = no;
}
LONG RingPick(SecState& s, int side) {
  // Gives 0 when nothing rests on that side, and draws no number then. The order stays in the
  // ring, so it may be picked again.
  return s.ringCount[side] ? s.ring[side][s.book.Below(s.ringCount[side])] : 0;
}
// A trade in the minute: the line's price, volume and amount, and the minute's bar.
void AddToMinute(SecState& s, LiveMinute& lm, size_t minute, double price, DWORD volume,
                 double amount) {
  lm.price = (float)price;
  lm.volume += volume;
  lm.amount = (float)(lm.amount + amount);
  BarRecord& b = s.minuteBars[minute];
  // Until the first trade the bar holds the carried price. That price is no trade of this minute,
  // so it is replaced rather than widened.
  if (!s.minuteTraded[minute]) {
    b.fOpen = b.fHigh = b.fLow = (float)price;
    s.minuteTraded[minute] = 1;
  }
  b.fHigh = std::max(b.fHigh, (float)price);
  b.fLow = std::min(b.fLow, (float)price);
  b.fClose = (float)price;
  b.dwVolume += volume;
  b.fAmount = (float)(b.fAmount + amount);
  s.dirtyFrom = std::min(s.dirtyFrom, minute);
}
}  // namespace

// Applies one trade of the path to all that depends on it: the book, minute line, quote, events,
// flow tables and ticks. The opening auction trade (direction 2) takes a shorter way, as there is
// no minute line yet and the book is set from its price.
void CLiveMarket::Impl::Trade(int m, size_t i, const livesim::PathTrade& t, int minute) {
  LiveSecurity& ls = sec[m][i];
  SecState& s = st[m][i];
  const double unit = s.rule.volUnit ? s.rule.volUnit : 100;
  // Volume is in lots: 12.34 times 50 lots of 100 shares is an amount of 61700.
  double p = Price(s, t.ticks), a = p * t.volume * unit;
  LiveTick tk = TickOf(t, p, a);
  s.changed = true;
  s.last = t.ticks;
  CurrQuote& q = ls.quote;
  if (t.direction == 2) {
    tk.buyOrder = RingPick(s, 0);
    tk.sellOrder = RingPick(s, 1);
    s.auctionVol = t.volume;
    s.auctionAmount = a;
    s.bidTop = t.ticks;
    s.askTop = t.ticks + s.g;
  } else {
    LiveOrder o;
    o.seconds = t.seconds;
    o.orderNo = t.order;
    o.price = (float)p;
    o.volume = t.volume;
    o.side = t.direction;
    o.kind = s.book.Uniform() < 0.3 ? 2 : 0;
    ls.orders.push_back(o);
    // The other party is a resting order of the opposite side: a buy (0) takes from the sell ring
    // (1).
    LONG passive = RingPick(s, 1 - t.direction);
    LiveMinute& lm = ls.minutes[(size_t)minute];
    // Slides the ten volumes to a new top price. If the ask top rises by two steps, level 2
    // becomes level 0 and the last two levels are drawn anew. The loops run in opposite directions
    // so that no volume is overwritten before it is read.
    auto shift = [&](DWORD* vol, long long oldTop, long long newTop, bool bid) {
      long long d = (newTop - oldTop) / s.g;
      if (bid) d = -d;                     // bid levels go down from the top
      // A move of ten levels or more leaves nothing of the old book.
      if (d <= -10 || d >= 10) {
        for (int k = 0; k < 10; ++k) vol[k] = NewLevelVolume(s);
      } else if (d > 0) {                  // the top moved away from the levels: drop the first
        for (int k = 0; k < 10; ++k) vol[k] = k + d < 10 ? vol[k + d] : NewLevelVolume(s);
      } else if (d < 0) {                  // new levels in front
        for (int k = 9; k >= 0; --k) vol[k] = k + d >= 0 ? vol[k + d] : NewLevelVolume(s);
      }
    };
    long long newBid, newAsk;
    if (t.direction == 0) {
      tk.buyOrder = t.order;
      tk.sellOrder = passive;
      // A buy trades at the best ask, so the ask top is the trade price and the bid top lies one
      // step below.
      newAsk = t.ticks;
      newBid = t.ticks - s.g;
      // At the upper limit buyers hold the limit price itself and the ask top moves beyond it,
      // where Render shows no level.
      if (t.ticks >= s.up) newBid = s.up, newAsk = s.up + s.g;
      lm.buyVolume += t.volume;
      lm.buyOrderAdd += t.volume;
      q.lOutside += (LONG)t.volume;
    } else {
      tk.buyOrder = passive;
      tk.sellOrder = t.order;
      newBid = t.ticks;
      newAsk = t.ticks + s.g;
      if (t.ticks <= s.down) newAsk = s.down, newBid = s.down - s.g;
      lm.sellVolume += t.volume;
      lm.sellOrderAdd += t.volume;
      q.lInside += (LONG)t.volume;
    }
    // Both shifts need the old tops, so these are updated afterwards.
    shift(s.askVol, s.askTop, newAsk, false);
    shift(s.bidVol, s.bidTop, newBid, true);
    s.askTop = newAsk;
    s.bidTop = newBid;
    DWORD* hit = t.direction == 0 ? s.askVol : s.bidVol;
    // A buy takes from the ask (1) and a sell from the bid (0); FillQueue uses the total to move
    // along the line of orders.
    s.taken[t.direction == 0 ? 1 : 0] += t.volume;
    // A level that is used up gets fresh volume, so the best price does not stand empty; the limit
    // cases below then clear the blocked side on purpose.
    hit[0] = hit[0] > t.volume ? hit[0] - t.volume : NewLevelVolume(s);
    if (t.ticks >= s.up) {                 // sealed at the upper limit: a queue of bids
      s.askVol[0] = 0;
      s.bidVol[0] += (DWORD)(s.avgOrder * 20);
    } else if (t.ticks <= s.down) {
      s.bidVol[0] = 0;
      s.askVol[0] += (DWORD)(s.avgOrder * 20);
    }
    AddToMinute(s, lm, (size_t)minute, p, t.volume, a);
    if (a >= s.largeAmount) Event(m, ls, t.seconds, t.direction == 0 ? 1 : 2, p, t.volume, a);
  }
  if (q.fOpen <= 0) q.fOpen = q.fHigh = q.fLow = (float)p;
  // The first trade of the day has set all three above, so the zeros of StartDay do not end up as
  // the low.
  q.fHigh = std::max(q.fHigh, (float)p);
  q.fLow = std::min(q.fLow, (float)p);
  q.fNow = (float)p;
  q.dwVolume += t.volume;
  q.lNowVol = (LONG)t.volume;
  // The sum is kept in double and copied to the quote's float, so rounding errors do not build up
  // over thousands of trades.
  s.amount += a;
  q.fAmount = (float)s.amount;
  if (t.direction != 2 && !ls.minutes.empty()) {
    LiveMinute& lm = ls.minutes[(size_t)minute];
    // The average runs over the whole day so far, not the minute, and needs the quote's volume and
    // the amount updated above.
    lm.avgPrice = q.dwVolume ? (float)(s.amount / ((double)q.dwVolume * unit)) : (float)p;
  }
  // Limit boards: one event each time the price reaches a limit.
  if (t.ticks >= s.up) {
    // The state lets a run of trades at the limit give one event. A trade off the limit clears it,
    // so reaching the limit again is reported again.
    if (s.limitState != 1) Event(m, ls, t.seconds, 5, p, t.volume, a);
    s.limitState = 1;
  } else if (t.ticks <= s.down) {
    if (s.limitState != 2) Event(m, ls, t.seconds, 6, p, t.volume, a);
    s.limitState = 2;
  } else {
    s.limitState = 0;
  }
  int grp = FlowGroupOfAmount(a);
  double tv[3] = {(double)t.volume, 1.0, a};
  double* tables[3] = {&s.flowVol[0][0], &s.flowCnt[0][0], &s.flowAmt[0][0]};
  for (int k = 0; k < 3; ++k) {
    double* tb = tables[k] + grp * 4;
    // The first two columns both take the whole trade, the third the buys and the fourth the
    // sells; the auction trade counts in the first two alone.
    tb[0] += tv[k];
    tb[1] += tv[k];
    if (t.direction == 0) tb[2] += tv[k];
    if (t.direction == 1) tb[3] += tv[k];
    s.flowTotal[k] += tv[k];
  }
  ls.ticks.push_back(tk);
}

// Moves in a straight line from the previous close to the opening price. From 1000 to 1040 ticks
// it stands at 1020 halfway, give or take a tick when g is 1, and the swing fades to nothing at
// the end.
long long CLiveMarket::Impl::Indicative(const SecState& s, int sec) const {
  int from = auctionFrom[s.rule.market], to = auctionTo[s.rule.market];
  long long o = !s.path.trades.empty() && !s.path.trades[0].empty() ? s.path.trades[0][0].ticks
                                                                     : s.prevTicks;
  double frac = to > from ? (double)(sec - from) / (double)(to - from) : 1.0;
  double x = (double)s.prevTicks + ((double)o - (double)s.prevTicks) * frac;
  // A hash of the step is used instead of the book stream, since both Order and Render ask for the
  // price: the answer is the same each time and no draw is used up.
  unsigned long long h = livesim::DayKey(s.key, 0, "", sec / kGrid, 7);
  x += ((double)(h % 5) - 2.0) * (double)s.g * (1.0 - frac);
  long long v = (long long)std::llround(x);
  return v < s.down ? s.down : v > s.up ? s.up : v;
}

// Carries out one planned event, which leaves no trace when it has no valid price or nothing can
// be cancelled.
void CLiveMarket::Impl::Order(int m, size_t i, const PlannedOrder& o) {
  LiveSecurity& ls = sec[m][i];
  SecState& s = st[m][i];
  bool auction = o.minute < 0;
  int level = o.level;
  long long pt;
  if (auction) {
    pt = Indicative(s, o.seconds) + (o.side == 0 ? -1 : 1) * level * s.g;
    pt = std::max(s.down, std::min(s.up, pt));
  } else {
    auto valid = [&](long long x) { return o.side == 0 ? x >= s.down && x >= 1 : x <= s.up; };
    pt = o.side == 0 ? s.bidTop - level * s.g : s.askTop + level * s.g;
    // A level beyond the price limit falls back to the best price. If that is out of bounds too,
    // as the ask is at the upper limit, the event is dropped.
    if (!valid(pt)) {
      level = 0;
      pt = o.side == 0 ? s.bidTop : s.askTop;
      if (!valid(pt)) return;
    }
  }
  DWORD* vol = o.side == 0 ? s.bidVol : s.askVol;
  const double unit = s.rule.volUnit ? s.rule.volUnit : 100;
  double p = Price(s, pt);
  LiveOrder lo;
  lo.seconds = o.seconds;
  lo.price = (float)p;
  lo.side = o.side;
  LiveMinute* lm = auction || ls.minutes.size() <= (size_t)o.minute ? nullptr
                                                                    : &ls.minutes[(size_t)o.minute];
  if (!o.cancel) {
    // Counting by two keeps these numbers even, as nextOrder starts at 2.
    lo.orderNo = s.nextOrder;
    s.nextOrder += 2;
    lo.volume = o.volume;
    lo.kind = 0;
    if (!auction) vol[level] += o.volume;
    RingPush(s, o.side, lo.orderNo);
    if (lm) (o.side == 0 ? lm->buyOrderAdd : lm->sellOrderAdd) += o.volume;
    double a = p * o.volume * unit;
    if (a >= 1.6 * s.largeAmount) Event(m, ls, o.seconds, o.side == 0 ? 3 : 4, p, o.volume, a);
  } else {
    int& count = s.ringCount[o.side];
    if (count == 0) return;
    // A cancel leaves at least one lot on its level: 50 lots against a level of 30 cancel 29. The
    // auction has no levels yet, so the volume stands as planned.
    DWORD cv = auction ? o.volume : vol[level] > 1 ? std::min(o.volume, vol[level] - 1) : 0;
    if (!cv) return;
    int at = s.book.Below(count);
    lo.orderNo = s.ring[o.side][at];
    // The last order fills the gap, so the ring stays dense and RingPick can draw from the first
    // `count` places.
    s.ring[o.side][at] = s.ring[o.side][--count];
    if (!auction) vol[level] -= cv;
    lo.volume = cv;
    lo.kind = 1;
    (o.side == 0 ? s.bidCancelled : s.askCancelled) += cv;
    if (lm) (o.side == 0 ? lm->buyCancel : lm->sellCancel) += cv;
  }
  s.changed = true;
  ls.orders.push_back(lo);
}

namespace {
// The orders queued at the best price of one side, the same however the market is advanced.
// Each price has its own endless line of orders, drawn block by block; the queue is the stretch
// of that line from the volume traded against the side so far, as long as the level's volume:
// trades take orders off the head (the head order partly), volume that comes joins at the tail.
constexpr int kQueueBlockOrders = 32;
struct QueueSide {
  float price = 0;
  WORD count = 0;
  WORD sizes[kQueueListed] = {};
};
// Works out the queue from the price, the volume and what was traded against the side, without
// keeping any orders. It uses generators of its own and leaves the book stream alone, so drawing
// the book more or less often changes nothing in the day.
QueueSide FillQueue(const SecState& s, int side, long long ticks, DWORD volume, float price) {
  QueueSide q;
  if (!volume) return q;
  q.price = price;
  // A block has a fixed length in lots: an average order of 10 gives 320.
  const unsigned long long block =
      (unsigned long long)std::max(1.0, std::round(s.avgOrder * kQueueBlockOrders));
  const unsigned long long from = (unsigned long long)s.taken[side], to = from + volume;
  size_t n = 0;
  // Starts at the block that holds the head. With 700 lots taken and blocks of 320 that is block
  // 2, from 640, and orders ending before 700 are passed over.
  for (unsigned long long b = from / block; b * block < to && n < 0xFFFF; ++b) {
    // Price, side and block number seed the generator, so a block can be drawn without drawing
    // those before it.
    Rng r(s.key ^ ((unsigned long long)ticks * 0x9E3779B97F4A7C15ull) ^
          ((unsigned long long)side << 62) ^ (b * 0xC2B2AE3D27D4EB4Full));
    unsigned long long at = b * block;
    const unsigned long long end = at + block;
    while (at < end && at < to && n < 0xFFFF) {
      // The last order is cut at the block's end so that blocks join without gaps; the minimum of
      // 1 makes the loop move forward.
      const unsigned long long size =
          std::min<unsigned long long>(std::max(1.0, s.avgOrder * std::exp(0.6 * r.Normal())), end - at);
      const unsigned long long lo = std::max(at, from), hi = std::min(at + size, to);
      // Only the part inside the stretch counts, which is how a partly filled order at the head
      // shows its rest.
      if (hi > lo) {
        // Sizes are kept for the first kQueueListed orders; the count goes on over the whole
        // queue.
        if (n < (size_t)kQueueListed) q.sizes[n] = (WORD)std::min<unsigned long long>(hi - lo, 0xFFFF);
        ++n;
      }
      at += size;
    }
  }
  q.count = (WORD)std::min<size_t>(n, 0xFFFF);
  return q;
}

// Stores the bits of a float in an integer slot; a plain assignment would convert the number
// instead.
void PutFloat(DWORD* slot, double v) {
  float f = (float)v;
  std::memcpy(slot, &f, 4);
}

}  // namespace

void CLiveMarket::Impl::MinuteBook(LiveSecurity& ls, SecState& s) {
  // During the auction there is no minute line to write to.
  if (ls.minutes.empty()) return;
  // Book averages of the minute so far.
  LiveMinute& lm = ls.minutes.back();
  double bidSum = 0, askSum = 0, bw = 0, aw = 0;
  for (int k = 0; k < 10; ++k) {
    long long bp = s.bidTop - k * s.g, ap = s.askTop + k * s.g;
    // The same test as in Render, so the totals cover exactly the levels a client could see.
    if (bp >= s.down && bp >= 1 && s.bidVol[k] > 0) {
      bidSum += s.bidVol[k];
      // The price passes through float first, so the average is built from the prices as the quote
      // shows them.
      bw += (double)(float)Price(s, bp) * s.bidVol[k];
    }
    if (ap <= s.up && ap >= 1 && s.askVol[k] > 0) {
      askSum += s.askVol[k];
      aw += (double)(float)Price(s, ap) * s.askVol[k];
    }
  }
  lm.bidTotal = (DWORD)bidSum;
  lm.askTotal = (DWORD)askSum;
  lm.bidAvgPrice = bidSum > 0 ? (float)(bw / bidSum) : 0;
  lm.askAvgPrice = askSum > 0 ? (float)(aw / askSum) : 0;
}

// Turns the working state into the records clients receive: quote, second half of the book,
// queues, level-2 totals and flows. It draws nothing from the book stream and changes no working
// state, so Advance may skip the steps between.
void CLiveMarket::Impl::Render(LiveSecurity& ls, SecState& s, int g) {
  CurrQuote& q = ls.quote;
  // Cleared first because the auction fills at most two levels and would otherwise leave old ones
  // standing.
  std::memset(q.fBuyPrice, 0, sizeof q.fBuyPrice);
  std::memset(q.dwBuyVol, 0, sizeof q.dwBuyVol);
  std::memset(q.fSellPrice, 0, sizeof q.fSellPrice);
  std::memset(q.dwSellVol, 0, sizeof q.dwSellVol);
  std::memset(ls.book2.fBuyPrice, 0, sizeof ls.book2.fBuyPrice);
  std::memset(ls.book2.dwBuyVol, 0, sizeof ls.book2.dwBuyVol);
  std::memset(ls.book2.fSellPrice, 0, sizeof ls.book2.fSellPrice);
  std::memset(ls.book2.dwSellVol, 0, sizeof ls.book2.dwSellVol);
  int m = s.rule.market;
  // Once the opening trade has been revealed, tIndex is no longer 0 and the normal book is shown.
  bool auction = g > auctionFrom[m] && g < auctionTo[m] && s.tMinute == 0 && s.tIndex == 0;
  if (auction) {
    // The call auction shows the indicative price with its matched and unmatched volume.
    long long ind = Indicative(s, g);
    float price = (float)Price(s, ind);
    DWORD planned = !s.path.trades.empty() && !s.path.trades[0].empty()
                        ? s.path.trades[0][0].volume : 0;
    double frac = (double)(g - auctionFrom[m]) / (double)std::max(1, auctionTo[m] - auctionFrom[m]);
    // The matched volume grows with the time passed: of 6000 planned lots, half the auction shows
    // 3000. It is at least 1.
    DWORD matched = (DWORD)std::max(1.0, planned * frac);
    unsigned long long h = livesim::DayKey(s.key, 1, "", g / kGrid, 9);
    // The hash gives a value from -1 to 1, so the unmatched volume stays within three average
    // orders; above zero it stands on the buy side, below zero on the sell side.
    double unmatched = ((double)(h % 2001) / 1000.0 - 1.0) * s.avgOrder * 3;
    q.fBuyPrice[0] = q.fSellPrice[0] = price;
    q.dwBuyVol[0] = q.dwSellVol[0] = matched;
    DWORD u = (DWORD)std::fabs(unmatched);
    if (u > 0) {
      if (unmatched > 0) q.fBuyPrice[1] = price, q.dwBuyVol[1] = u;
      else q.fSellPrice[1] = price, q.dwSellVol[1] = u;
    }
    q.fUnmatched = (float)(unmatched > 0 ? (double)u : -(double)u);
    // Queue, level-2 totals and flows stay as StartDay cleared them until the market opens.
    return;
  }
  q.fUnmatched = 0;
  double bidSum = 0, askSum = 0;
  for (int k = 0; k < 10; ++k) {
    long long bp = s.bidTop - k * s.g, ap = s.askTop + k * s.g;
    bool bidOk = bp >= s.down && bp >= 1 && s.bidVol[k] > 0;
    bool askOk = ap <= s.up && ap >= 1 && s.askVol[k] > 0;
    float bpf = bidOk ? (float)Price(s, bp) : 0, apf = askOk ? (float)Price(s, ap) : 0;
    DWORD bv = bidOk ? s.bidVol[k] : 0, av = askOk ? s.askVol[k] : 0;
    bidSum += bv;
    askSum += av;
    // The quote holds the first five levels and book2 the other five.
    if (k < 5) {
      q.fBuyPrice[k] = bpf, q.dwBuyVol[k] = bv, q.fSellPrice[k] = apf, q.dwSellVol[k] = av;
    } else {
      ls.book2.fBuyPrice[k - 5] = bpf, ls.book2.dwBuyVol[k - 5] = bv;
      ls.book2.fSellPrice[k - 5] = apf, ls.book2.dwSellVol[k - 5] = av;
    }
  }
  // The record is packed: its fields are filled by copy, never through pointers to them.
  const QueueSide bid = FillQueue(s, 0, s.bidTop, q.dwBuyVol[0], q.fBuyPrice[0]);
  const QueueSide ask = FillQueue(s, 1, s.askTop, q.dwSellVol[0], q.fSellPrice[0]);
  ls.queue.lStamp = (LONG)q.dwStamp;
  ls.queue.fBuyPrice = bid.price;
  ls.queue.wBuyOrders = bid.count;
  std::memcpy(ls.queue.wBuyQueue, bid.sizes, sizeof bid.sizes);
  ls.queue.fSellPrice = ask.price;
  ls.queue.wSellOrders = ask.count;
  std::memcpy(ls.queue.wSellQueue, ask.sizes, sizeof ask.sizes);
  // Level-2 depth: whole-book totals with what was cancelled and traded out of them.
  ls.l2.dwValue[0] = 0;
  // What stands, what was cancelled and what was traded add up to all the volume that was entered
  // on the side.
  PutFloat(&ls.l2.dwValue[1], bidSum + s.bidCancelled + q.dwVolume);
  PutFloat(&ls.l2.dwValue[2], s.bidCancelled);
  PutFloat(&ls.l2.dwValue[3], askSum + s.askCancelled + q.dwVolume);
  PutFloat(&ls.l2.dwValue[4], s.askCancelled);
  ls.flow.wHead = 0;
  ls.flow.fValue2 = (float)s.flowTotal[0];
  ls.flow.fValue6 = (float)s.flowTotal[1];
  ls.flow.fValue10 = (float)s.flowTotal[2];
  // The 4 by 4 tables are read as 16 values in a row: four columns for each amount group, the
  // largest amounts first.
  for (int k = 0; k < 16; ++k) {
    ls.flow.wCountA[k] = FlowShare((&s.flowVol[0][0])[k], s.flowTotal[0]);
    ls.flow.wCountM[k] = FlowShare((&s.flowCnt[0][0])[k], s.flowTotal[1]);
    ls.flow.wCountB[k] = FlowShare((&s.flowAmt[0][0])[k], s.flowTotal[2]);
  }
}

// Moves an index to the value its members' sums give at one step. It runs after all members have
// passed the span, so the sums are complete.
void CLiveMarket::Impl::Index(int m, size_t i, int g, const IndexSums& x) {
  LiveSecurity& ls = sec[m][i];
  SecState& s = st[m][i];
  int mi = gridMinute[m][(size_t)(g / kGrid)];
  if (mi >= 0) EnsureMinutes(ls, s, mi);
  const double sum = x.sum;
  double vol = x.vol, amount = x.amount;
  const DWORD rising = x.rising, falling = x.falling;
  // The members' summed value against their value at the previous close scales the index: 3000
  // with a quotient of 1.02 gives 3060. Without weights it stays at the previous close.
  double v = s.weightSum > 0 ? ls.prevClose * sum / s.weightSum : ls.prevClose;
  v = livesim::TickPrice(livesim::PriceTicks(v, ls.decimals), ls.decimals);
  vol = std::min(vol, 4.0e9);
  CurrQuote& q = ls.quote;
  // The step's own volume is the rise of the members' total since the last published step, and
  // must be taken before the quote is overwritten.
  DWORD dvol = vol > q.dwVolume ? (DWORD)vol - q.dwVolume : 0;
  double da = amount > q.fAmount ? amount - q.fAmount : 0;
  bool first = q.fOpen <= 0;
  // A step with the same value, no new volume and no new minute line leaves no tick and no new
  // stamp.
  if (!first && (float)v == q.fNow && dvol == 0 && !s.changed) return;
  s.changed = false;
  if (first) q.fOpen = q.fHigh = q.fLow = (float)v;
  q.fNow = (float)v;
  q.fHigh = std::max(q.fHigh, (float)v);
  q.fLow = std::min(q.fLow, (float)v);
  q.dwVolume = (DWORD)vol;
  q.fAmount = (float)amount;
  q.lNowVol = (LONG)dvol;
  // For an index the first volume fields carry the numbers of risen and fallen members;
  // CopyHistory reads them from here.
  q.dwBuyVol[0] = rising;
  q.dwSellVol[0] = falling;
  s.indexValueSum += v;
  ++s.indexValues;
  // A plain mean of the values published so far, not weighted by volume.
  q.fAvgPrice = (float)(s.indexValueSum / s.indexValues);
  ++q.dwStamp;
  s.histDirty = true;
  LiveTick tk;
  tk.seconds = g;
  tk.price = (float)v;
  tk.volume = dvol;
  tk.amount = (float)da;
  tk.direction = v > ls.prevClose ? 0 : v < ls.prevClose ? 1 : 2;
  ls.ticks.push_back(tk);
  if (mi < 0) {                  // the auction's part goes into the first minute
    s.auctionVol = dvol;
    s.auctionAmount = da;
    // No minute line exists yet at the auction's end; EnsureMinutes adds these two figures to the
    // first one.
    return;
  }
  LiveMinute& lm = ls.minutes[(size_t)mi];
  AddToMinute(s, lm, (size_t)mi, v, dvol, da);
  lm.avgPrice = q.fAvgPrice;
}

void CLiveMarket::Impl::CopyHistory() {
  std::unique_lock<std::shared_mutex> hl(histLock);
  for (int m = 0; m < 2; ++m) {
    for (size_t i = 0; i < sec[m].size(); ++i) {
      SecState& s = st[m][i];
      // Securities without a change since the last copy are skipped, which keeps the time under
      // histLock short.
      if (!s.histDirty) continue;
      s.histDirty = false;
      const CurrQuote& q = sec[m][i].quote;
      History& h = hist[m][i];
      // Without an open there has been no trade, and the day's bar is not shown.
      h.hasToday = q.fOpen > 0;
      std::memset(&h.today, 0, sizeof h.today);
      h.today.lDate = day;
      h.today.fOpen = q.fOpen;
      h.today.fHigh = q.fHigh;
      h.today.fLow = q.fLow;
      h.today.fClose = q.fNow;
      h.today.dwVolume = q.dwVolume;
      h.today.fAmount = q.fAmount;
      if (sec[m][i].cls == LiveClass::Index) {
        h.today.wCount[0] = (WORD)q.dwBuyVol[0];
        h.today.wCount[1] = (WORD)q.dwSellVol[0];
      }
      // Copies from the first changed minute on. After StartDay the target is empty, so the
      // smaller size makes it start at 0.
      size_t from = std::min(s.dirtyFrom, h.todayMinutes.size());
      h.todayMinutes.resize(s.minuteBars.size());
      for (size_t k = from; k < s.minuteBars.size(); ++k) h.todayMinutes[k] = s.minuteBars[k];
      s.dirtyFrom = (size_t)-1;
    }
  }
}

// ---- History.

bool CLiveMarket::DayBars(int market, const char* code, std::vector<BarRecord>* out) const {
  out->clear();
  if ((market != 0 && market != 1) || !code) return false;
  auto it = m_impl->index[market].find(code);
  if (it == m_impl->index[market].end()) return false;
  std::shared_lock<std::shared_mutex> hl(m_impl->histLock);
  const History& h = m_impl->hist[market][it->second];
  for (const BarRecord& b : h.days) {
    // Bars from the file for the day held or later are hidden; the simulated bar of today stands
    // in their place. Before the first Advance histDay is 0 and nothing is cut.
    if (m_impl->histDay && b.lDate >= m_impl->histDay) break;
    out->push_back(b);
  }
  if (h.hasToday) out->push_back(h.today);
  return true;
}

bool CLiveMarket::MinuteBars(int market, const char* code, int minutes,
                             std::vector<BarRecord>* out) const {
  out->clear();
  if ((market != 0 && market != 1) || !code || (minutes != 1 && minutes != 5)) return false;
  auto it = m_impl->index[market].find(code);
  if (it == m_impl->index[market].end()) return false;
  const LiveSecurity& ls = m_impl->sec[market][it->second];
  std::vector<BarRecord> recs;
  std::string error;
  // The file is read before histLock is taken, so slow disk access does not hold up Advance.
  livefiles::ReadBarFile(livefiles::BarFilePath(m_impl->folder, market, ls.code, minutes), false,
                         &recs, &error);
  std::shared_lock<std::shared_mutex> hl(m_impl->histLock);
  LONG day = m_impl->histDay;
  for (const BarRecord& r : recs) {
    if (day && UnpackBarDate(r.t.wDate) >= day) break;
    out->push_back(livefiles::FromFileRecord(r, false, ls.decimals, ls.cls, ls.volUnit));
  }
  const History& h = m_impl->hist[market][it->second];
  std::vector<BarRecord> today;
  // Today's bars are kept as 1-minute bars and grouped on request, so both periods come from the
  // same data.
  livesim::GroupMinuteBars(h.todayMinutes, minutes, false, &today);
  out->insert(out->end(), today.begin(), today.end());
  return true;
}

// Rebuilds the trades of a past day from its stored bar. Seed, rule, date and bar fix the path, so
// repeated calls give the same day and nothing has to be stored. The day held and later ones are
// refused.
bool CLiveMarket::HistoryDay(int market, const char* code, LONG date, LiveHistoryDay* out) const {
  *out = LiveHistoryDay();
  if ((market != 0 && market != 1) || !code) return false;
  auto it = m_impl->index[market].find(code);
  if (it == m_impl->index[market].end()) return false;
  size_t i = it->second;
  livesim::DayBar bar;
  double prev = 0;
  {
    // The lock covers just the copying of the bar; building the path afterwards takes longer and
    // works on that copy.
    std::shared_lock<std::shared_mutex> hl(m_impl->histLock);
    const History& h = m_impl->hist[market][i];
    auto b = std::lower_bound(h.days.begin(), h.days.end(), date,
                              [](const BarRecord& r, LONG v) { return r.lDate < v; });
    if (b == h.days.end() || b->lDate != date || (m_impl->histDay && date >= m_impl->histDay))
      return false;
    // The oldest bar has none before it, so its own open stands for the previous close.
    prev = b == h.days.begin() ? b->fOpen : (b - 1)->fClose;
    bar = livesim::DayBarOf(*b);
  }
  const livesim::SecRule& rule = m_impl->rules[market][i];
  livesim::DayPath path;
  livesim::BuildPath(m_impl->seed, rule, date, bar, m_impl->sessions[market], &path);
  out->date = date;
  out->prevClose = (float)prev;
  const double unit = rule.volUnit ? rule.volUnit : 100;
  double dayAmount = 0, dayVolume = 0, last = bar.open;
  for (size_t k = 0; k < path.minutes.size(); ++k) {
    LiveMinute lm;
    lm.minute = path.minutes[k];
    for (const livesim::PathTrade& t : path.trades[k]) {
      double p = livesim::TickPrice(t.ticks, rule.decimals), a = p * t.volume * unit;
      LiveTick tk = TickOf(t, p, a);
      // The trade's own number goes to the side that started it and the number just below to the
      // other: a buy with order 501 gives 501 as buy order and 500 as sell order.
      tk.buyOrder = t.direction == 1 ? t.order - 1 : t.order;
      tk.sellOrder = t.direction == 1 ? t.order : t.order - 1;
      out->ticks.push_back(tk);
      lm.volume += t.volume;
      lm.amount = (float)(lm.amount + a);
      if (t.direction == 0) lm.buyVolume += t.volume;
      if (t.direction == 1) lm.sellVolume += t.volume;
      dayAmount += a;
      dayVolume += t.volume;
      last = p;
    }
    // A minute without trades repeats the last price, or the day's open before the first trade.
    lm.price = (float)last;
    lm.avgPrice = dayVolume > 0 ? (float)(dayAmount / (dayVolume * unit)) : (float)last;
    out->minutes.push_back(lm);
  }
  return true;
}

// Sums the flows of the last 3, 5 and 10 days before the day held. Past days do not change while
// that day is held, so the result is cached per security.
bool CLiveMarket::PeriodFlows(int market, const char* code, FlowPeriodItem out[3]) const {
  static const int kDays[3] = {3, 5, 10};
  std::memset(out, 0, 3 * sizeof(FlowPeriodItem));
  if ((market != 0 && market != 1) || !code) return false;
  const Impl& im = *m_impl;
  auto it = im.index[market].find(code);
  if (it == im.index[market].end()) return false;
  const size_t i = it->second;
  std::vector<BarRecord> days;
  LONG held = 0;
  {
    std::shared_lock<std::shared_mutex> hl(im.histLock);
    held = im.histDay;
    const std::vector<BarRecord>& all = im.hist[market][i].days;
    auto end = held ? std::lower_bound(all.begin(), all.end(), held,
                                       [](const BarRecord& r, LONG v) { return r.lDate < v; })
                    : all.end();
    // Up to eleven bars: ten for the longest period and one more for the close before it.
    auto begin = end - std::min<ptrdiff_t>(end - all.begin(), 11);
    days.assign(begin, end);
  }
  {
    // flowLock is released before the days are rebuilt. Two threads may then work out the same
    // entry, which costs time but gives the same figures.
    std::lock_guard<std::mutex> lk(im.flowLock);
    auto c = im.flowCache.find({market, i});
    if (c != im.flowCache.end() && c->second.day == held) {
      std::memcpy(out, c->second.item, sizeof c->second.item);
      return true;
    }
  }
  // Per day, newest first: amount, lots and the amount tables of the four groups.
  struct DayFlows {
    double amount = 0, lots = 0, share[4][4] = {};
  };
  const bool index = im.rules[market][i].cls == LiveClass::Index;
  const size_t n = days.size() > 10 ? 10 : days.size();
  std::vector<DayFlows> per(n);
  for (size_t j = 0; j < n; ++j) {
    const BarRecord& bar = days[days.size() - 1 - j];
    DayFlows& f = per[j];
    f.amount = bar.fAmount;
    f.lots = bar.dwVolume;
    LiveHistoryDay d;
    // An index has no trades of its own, so its amount is the bar's and its group shares stay
    // zero.
    if (index || !HistoryDay(market, code, bar.lDate, &d)) continue;
    // The amount is summed again from the ticks, so the shares below are fractions of exactly the
    // trades they were taken from.
    f.amount = 0;
    for (const LiveTick& t : d.ticks) {
      double* g = f.share[FlowGroupOfAmount(t.amount)];
      g[0] += t.amount;
      g[1] += t.amount;
      if (t.direction == 0) g[2] += t.amount;
      if (t.direction == 1) g[3] += t.amount;
      f.amount += t.amount;
    }
  }
  const double shares = im.sharesOut[market][i];
  const double unit = im.rules[market][i].volUnit ? im.rules[market][i].volUnit : 100;
  for (int k = 0; k < 3; ++k) {
    // A security with less history uses the days it has: with 4 bars, the 5-day and 10-day items
    // both cover 4.
    const size_t m = std::min<size_t>(n, (size_t)kDays[k]);
    if (m == 0) continue;
    double amount = 0, lots = 0, sum[4][4] = {};
    for (size_t j = 0; j < m; ++j) {
      amount += per[j].amount;
      lots += per[j].lots;
      for (int g = 0; g < 4; ++g)
        for (int x = 0; x < 4; ++x) sum[g][x] += per[j].share[g][x];
    }
    FlowPeriodItem& p = out[k];
    p.fAmount = (float)amount;
    for (int g = 0; g < 4; ++g)
      for (int x = 0; x < 4; ++x) p.wShare[g][x] = FlowShare(sum[g][x], amount);
    // The close before the period: the bar before its oldest day, else that day's open.
    const size_t oldest = days.size() - m;
    const double before = oldest > 0 ? days[oldest - 1].fClose : days[oldest].fOpen;
    if (before > 0.0001) p.fRise = (float)(days.back().fClose / before - 1.0);
    // Circulating shares are counted in units of 10000: 5000 lots of 100 against 20000 units give
    // 500000 / 200000000 = 0.0025.
    if (shares > 0) p.fTurnover = (float)(lots * unit / (shares * 10000.0));
  }
  std::lock_guard<std::mutex> lk(im.flowLock);
  Impl::PeriodCache& c = im.flowCache[{market, i}];
  // Stores the day that was read together with the bars, not the current one, so a result
  // overtaken by a new day is not taken as valid.
  c.day = held;
  std::memcpy(c.item, out, sizeof c.item);
  return true;
}
