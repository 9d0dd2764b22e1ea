// The live market's deterministic building blocks: generator, price rules, calendar, the plan of
// a day's bar and the intraday path that matches a bar.
#include "quotehost/livesim.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace livesim {

// SplitMix64: the state moves by a fixed odd constant and the rest scrambles a copy of it, so a
// start value of 0 works as well as another and each draw costs one addition and two
// multiplications.
unsigned long long Rng::Next() {
  unsigned long long z = (m_s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result lies
// in [0, 1): 0 can occur, 1 cannot.
double Rng::Uniform() { return (double)(Next() >> 11) * (1.0 / 9007199254740992.0); }

// The number of Next() calls behind one value varies, because pairs are rejected and every second
// call draws nothing. Adding, dropping or reordering a draw therefore changes everything drawn
// later from the same generator.
double Rng::Normal() {
  // Polar Box-Muller: two values a round, the second kept for the next call.
  if (m_hasSpare) {
    m_hasSpare = false;
    return m_spare;
  }
  double u, v, r;
  // Points outside the unit circle are thrown away, and so is r = 0, where the logarithm and the
  // division below would fail.
  do {
    u = 2.0 * Uniform() - 1.0;
    v = 2.0 * Uniform() - 1.0;
    r = u * u + v * v;
  } while (r >= 1.0 || r == 0.0);
  double f = std::sqrt(-2.0 * std::log(r) / r);
  m_spare = v * f;
  m_hasSpare = true;
  return u * f;
}

// A range of one or less gives 0 without using up a draw.
int Rng::Below(int n) { return n <= 1 ? 0 : (int)(Next() % (unsigned long long)n); }

// Counts how many uniform factors it takes for the product to fall to exp(-mean) or below; the
// count less one is the result. The loop stops at 200 factors, so the result is at most 199.
int Rng::Poisson(double mean) {
  if (mean <= 0) return 0;
  double l = std::exp(-mean), p = 1.0;
  int k = 0;
  do {
    ++k;
    p *= Uniform();
  } while (p > l && k < 200);
  return k - 1;
}

// Hashes the parts one after another, in the manner of FNV-1a with an extra shift, and scrambles
// the sum once more through Rng. The stream number gives the same security and date independent
// sequences for separate purposes, so a new draw in the plan leaves the path's draws as they were.
// Changing the order or kind of the parts changes every generated day.
unsigned long long DayKey(unsigned long long seed, int market, const std::string& code, LONG date,
                          unsigned stream) {
  unsigned long long h = 1469598103934665603ull ^ seed;
  auto mix = [&h](unsigned long long v) {
    h ^= v;
    h *= 1099511628211ull;
    h ^= h >> 29;
  };
  mix((unsigned long long)market);
  for (unsigned char c : code) mix(c);
  mix((unsigned long long)(unsigned)date);
  mix(stream);
  Rng r(h);
  return r.Next();
}

namespace {
// A string shorter than the prefix compares unequal, so short and empty codes are simply no match.
bool Begins(const std::string& s, const char* p) { return s.compare(0, std::strlen(p), p) == 0; }
}  // namespace

// The first matching prefix decides, so longer prefixes stand before the shorter ones that contain
// them. In market 1, "000001" must meet the "000" test before the "0" test, or it would come out
// as a bond instead of an index.
LiveClass ClassOf(int market, const std::string& code) {
  if (code.size() != 6) return LiveClass::Other;
  if (market == 0) {
    if (Begins(code, "399")) return LiveClass::Index;
    if (Begins(code, "15") || Begins(code, "16") || Begins(code, "18")) return LiveClass::Fund;
    if (Begins(code, "10") || Begins(code, "11") || Begins(code, "12") || Begins(code, "13"))
      return LiveClass::Bond;
    if (Begins(code, "20")) return LiveClass::BShare;
    if (Begins(code, "00") || Begins(code, "30")) return LiveClass::Share;
    return LiveClass::Other;
  }
  if (market == 1) {
    if (Begins(code, "000") || Begins(code, "99")) return LiveClass::Index;   // 999999: 上证指数
    if (Begins(code, "5")) return LiveClass::Fund;
    if (Begins(code, "900")) return LiveClass::BShare;
    if (Begins(code, "60") || Begins(code, "68")) return LiveClass::Share;
    if (Begins(code, "0") || Begins(code, "1")) return LiveClass::Bond;
    return LiveClass::Other;
  }
  return LiveClass::Other;
}

// Returns the day's price limit as a fraction of the previous close; 0 means no limit, which
// LimitTicks turns into an open range.
double LimitRatio(int market, const std::string& code, const std::string& name, LiveClass cls,
                  const std::string& noLimitCodes) {
  if (cls == LiveClass::Index) return 0;
  // The list is searched as plain text, so its codes need a separator between them: "600000300001"
  // would also match 000003.
  if (!noLimitCodes.empty() && code.size() == 6 && noLimitCodes.find(code) != std::string::npos)
    return 0;
  if (name.find("ST") != std::string::npos) return 0.05;
  if (cls == LiveClass::Bond) return 0.2;
  if (cls == LiveClass::Share && (Begins(code, "300") || Begins(code, "301") ||
                                  (market == 1 && (Begins(code, "688") || Begins(code, "689")))))
    return 0.2;
  return 0.1;
}

namespace {
// Decimals outside 0 to 6 are pulled to the nearer end, which keeps the table index in range.
double Pow10(int d) {
  static const double k[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  return k[d < 0 ? 0 : d > 6 ? 6 : d];
}
}  // namespace

// Prices are compared and clamped as whole ticks to avoid floating-point equality. Halves round
// up, and the small addend catches products that land just under a half: 10.05 * 1.1 is 11.055, or
// 1105.5 ticks, and must give 1106 even if the double falls slightly short.
long long PriceTicks(double price, int decimals) {
  return (long long)std::floor(price * Pow10(decimals) + 0.5 + 1e-7);
}

double TickPrice(long long ticks, int decimals) { return (double)ticks / Pow10(decimals); }

// With a previous close of 10.05, a ratio of 0.1 and two decimals the range is 905 to 1106 ticks.
// Without a limit or a previous close it runs from 1 to 2^50, so callers can clamp in either case.
void LimitTicks(double prevClose, double ratio, int decimals, long long* down, long long* up) {
  if (ratio <= 0 || prevClose <= 0) {
    *down = 1;
    *up = (long long)1 << 50;
    return;
  }
  *up = PriceTicks(prevClose * (1 + ratio), decimals);
  *down = PriceTicks(prevClose * (1 - ratio), decimals);
  // Very low prices could round down to 0 ticks; one tick is the least price allowed.
  if (*down < 1) *down = 1;
}

namespace {
// Days since 1970-01-01 of a civil date, and back.
long DaysFromCivil(int y, unsigned m, unsigned d) {
  // The year is counted from March, so that a leap day falls at its end and needs no special case.
  // January 1970 belongs to year 1969 here.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to get the floor. An era
  // is 400 years, or 146097 days.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = (unsigned)(y - era * 400);
  // March becomes month 0 and February month 11. The -3 wraps in unsigned arithmetic, which still
  // gives the right sum. January 1 is month 10, day (153 * 10 + 2) / 5 = 306 of the shifted year.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + (long)doe - 719468;
}
// Undoes DaysFromCivil step by step and packs the result as yyyymmdd.
LONG CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = (unsigned)(z - era * 146097);
  // The divisions take out the leap days collected so far in the era, so that the last day of a
  // leap year isn't counted into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long y = (long)yoe + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp + (mp < 10 ? 3 : -9);
  return (LONG)((y + (m <= 2)) * 10000 + m * 100 + d);
}
long ToDays(LONG date) {
  return DaysFromCivil(date / 10000, (unsigned)(date / 100 % 100), (unsigned)(date % 100));
}
}  // namespace

// Going through day numbers carries over month and year ends: 20240228 plus 1 is 20240229, plus 2
// is 20240301.
LONG AddDays(LONG date, int days) { return CivilFromDays(ToDays(date) + days); }

// Monday to Friday count as weekdays; public holidays are not considered.
bool IsWeekday(LONG date) {
  long wd = (ToDays(date) + 4) % 7;   // 1970-01-01 was a Thursday; 0 Sunday
  // The remainder of a date before 1970 can be negative in C++ and is brought back into 0 to 6.
  if (wd < 0) wd += 7;
  return wd >= 1 && wd <= 5;
}

// Steps before it tests, so a weekday never returns itself: Friday, Saturday and Sunday all lead
// to Monday.
LONG NextWeekday(LONG date) {
  do date = AddDays(date, 1);
  while (!IsWeekday(date));
  return date;
}

LONG PrevWeekday(LONG date) {
  do date = AddDays(date, -1);
  while (!IsWeekday(date));
  return date;
}

// Minutes are named by their end, so the opening minute is left out and the closing one included.
// Sessions 570 to 690 and 780 to 900 give 571 to 690 and 781 to 900, 240 minutes in all.
std::vector<SHORT> TradingMinutes(const std::vector<std::pair<SHORT, SHORT>>& sessions) {
  std::vector<SHORT> out;
  for (const auto& [o, c] : sessions)
    for (int m = o + 1; m <= c; ++m) out.push_back((SHORT)m);
  return out;
}

namespace {

// The standard deviation of a day's return. Shares and other kinds go by their limit: 0.05 gives
// 0.02, 0.2 gives 0.03, and 0.1 or no limit gives 0.022.
double Sigma(const SecRule& r) {
  switch (r.cls) {
    case LiveClass::Fund: return 0.009;
    case LiveClass::Bond: return 0.004;
    case LiveClass::Index: return 0.012;
    case LiveClass::BShare: return 0.015;
    default: break;
  }
  if (r.limit > 0 && r.limit < 0.06) return 0.02;
  return r.limit > 0.15 ? 0.03 : 0.022;
}

long long Clamp(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

// Splits total into n parts by weights (largest remainders), each at least `floor1` when the
// total allows it.
std::vector<DWORD> Split(DWORD total, const std::vector<double>& w, DWORD floor1) {
  size_t n = w.size();
  std::vector<DWORD> out(n, 0);
  if (!n) return out;
  // The floor shrinks to total / n when there isn't enough for everyone, so the subtraction below
  // can't go under zero.
  DWORD base = (DWORD)std::min<unsigned long long>(floor1, total / n);
  DWORD rest = total - base * (DWORD)n;
  double sum = 0;
  for (double x : w) sum += x;
  // Weights that are all zero give zero shares, and the last loop then deals out the whole rest
  // one by one.
  if (sum <= 0) sum = 1;
  std::vector<std::pair<double, size_t>> rem(n);
  DWORD given = 0;
  for (size_t i = 0; i < n; ++i) {
    double share = rest * (w[i] / sum);
    DWORD f = (DWORD)std::floor(share);
    out[i] = base + f;
    given += f;
    rem[i] = {share - f, i};
  }
  // A stable sort keeps equal remainders in index order, which makes the result repeatable.
  // Splitting 10 by weights 1, 1, 1 with a floor of 1 gives 3 each, and the unit left over goes to
  // the first: 4, 3, 3.
  std::stable_sort(rem.begin(), rem.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t k = 0; given < rest; ++k, ++given) ++out[rem[k % n].second];
  return out;
}

}  // namespace

DayBar DayBarOf(const BarRecord& b) {
  DayBar bar;
  bar.date = b.lDate;
  bar.open = b.fOpen;
  bar.high = b.fHigh;
  bar.low = b.fLow;
  bar.close = b.fClose;
  bar.volume = b.dwVolume;
  bar.amount = b.fAmount;
  return bar;
}

// Draws close and open around the previous close, then pushes high and low outward from the two.
// Each step is clamped to the limits, so low <= open, close <= high holds within them. The amount
// is not planned here; BuildPath sums it from the trades.
DayBar PlanDay(unsigned long long seed, const SecRule& rule, LONG date, double prevClose) {
  Rng rng(DayKey(seed, rule.market, rule.code, date, kStreamPlan));
  double s = Sigma(rule);
  double z = rng.Normal();
  // About one day in seventeen moves two and a half times as far, which gives the returns fatter
  // tails than a normal distribution.
  if (rng.Uniform() < 0.06) z *= 2.5;
  long long down, up;
  LimitTicks(prevClose, rule.limit, rule.decimals, &down, &up);
  int d = rule.decimals;
  long long c = Clamp(PriceTicks(prevClose * (1 + s * z), d), down, up);
  long long o = Clamp(PriceTicks(prevClose * (1 + s * 0.3 * rng.Normal()), d), down, up);
  long long hi = std::max(o, c), lo = std::min(o, c);
  long long h = Clamp(PriceTicks(TickPrice(hi, d) * (1 + std::fabs(rng.Normal()) * s * 0.5), d),
                      hi, up);
  long long l = Clamp(PriceTicks(TickPrice(lo, d) * (1 - std::fabs(rng.Normal()) * s * 0.5), d),
                      down, lo);
  DayBar b;
  b.date = date;
  b.open = TickPrice(o, d);
  b.high = TickPrice(h, d);
  b.low = TickPrice(l, d);
  b.close = TickPrice(c, d);
  double move = prevClose > 0 ? std::fabs(b.close / prevClose - 1) : 0;
  // Volume varies around the security's usual level and grows with the move: a 10% day gets 1.3
  // times as much. The next line keeps it at 300 or more.
  double v = rule.volume * std::exp(0.3 * rng.Normal()) * (1 + 3 * move);
  b.volume = std::floor(std::max(300.0, v));
  return b;
}

// Plans a day whose close is already known and derives the previous close from it, so a history
// can be built backwards from a fixed price. The return comes from its own stream, while open,
// high, low and volume come from PlanDay.
DayBar PlanDayEndingAt(unsigned long long seed, const SecRule& rule, LONG date, double close,
                       double anchor, double* prevClose) {
  const int d = rule.decimals;
  Rng rng(DayKey(seed, rule.market, rule.code, date, kStreamBack));
  double z = rng.Normal();
  if (rng.Uniform() < 0.06) z *= 2.5;
  double ret = Sigma(rule) * z;
  // Pulls the series toward the anchor as it goes back. A close at twice the anchor adds 0.02 * ln
  // 2, about 0.014, to the return and so lowers the previous close.
  if (close > 0 && anchor > 0) ret += 0.02 * std::log(close / anchor);
  // Staying within nine tenths of the limit leaves room for rounding to ticks, and keeps the
  // divisor below well above zero.
  if (rule.limit > 0) ret = std::max(-0.9 * rule.limit, std::min(0.9 * rule.limit, ret));
  const long long c = std::max<long long>(1, PriceTicks(close, d));
  const long long p = std::max<long long>(1, PriceTicks(TickPrice(c, d) / (1 + ret), d));
  *prevClose = TickPrice(p, d);
  DayBar b = PlanDay(seed, rule, date, *prevClose);
  // PlanDay drew a close of its own; the required one replaces it, and the range is widened where
  // it falls outside.
  b.close = TickPrice(c, d);
  b.high = std::max(b.high, b.close);
  b.low = std::min(b.low, b.close);
  return b;
}

// Turns a day bar into minute closes, volumes and single trades that add up to the bar. The work
// runs in stages: volumes, minute closes, trades, then a repair for extremes not yet reached. All
// random draws share one generator, so the order of the stages is part of the result.
void BuildPath(unsigned long long seed, const SecRule& rule, LONG date, const DayBar& bar,
               const std::vector<std::pair<SHORT, SHORT>>& sessions, DayPath* out) {
  *out = DayPath();
  const int d = rule.decimals;
  out->minutes = TradingMinutes(sessions);
  const size_t n = out->minutes.size();
  out->close.assign(n, 0);
  out->volume.assign(n, 0);
  out->trades.assign(n, {});
  // Five minutes before the first open: an open at 570 gives 565 * 60 = 33900, or 09:25:00.
  out->auctionSeconds = sessions.empty() ? 0 : (sessions[0].first - 5) * 60;
  if (!n) return;
  long long O = PriceTicks(bar.open, d), H = PriceTicks(bar.high, d), L = PriceTicks(bar.low, d),
            C = PriceTicks(bar.close, d);
  // An inconsistent bar is widened here, because the clamps below rely on L <= O, C <= H.
  H = std::max({H, O, C});
  L = std::min({L, O, C});
  // The cap keeps the volume within a 32-bit DWORD.
  DWORD V = bar.volume > 0 ? (DWORD)std::min(4.0e9, std::floor(bar.volume + 0.5)) : 0;
  if (V == 0) {
    out->close.assign(n, C);
    return;
  }
  Rng rng(DayKey(seed, rule.market, rule.code, date, kStreamPath));

  // Volumes: the auction's share, then the minutes in a U shape with noise.
  DWORD auction = V < 4 ? 1 : std::max<DWORD>(1, (DWORD)(V * (0.005 + 0.02 * rng.Uniform())));
  DWORD rest = V - auction;
  std::vector<double> w(n);
  for (size_t i = 0; i < n; ++i) {
    // With 240 minutes the first weighs about 2.5, the middle about 1 and the last about 1.8,
    // before the noise.
    double u = 1 + 1.5 * std::exp(-(double)i / 20) + 0.8 * std::exp(-(double)(n - 1 - i) / 15);
    w[i] = u * std::exp(0.5 * rng.Normal());
  }
  std::vector<DWORD> vm = Split(rest, w, 0);
  // The day's close is the price of the last trade, so the last minute takes a lot from the
  // busiest one. If the day has a single lot, it comes from the auction, which is then left empty.
  if (vm[n - 1] == 0) {   // the close needs a trade
    size_t big = (size_t)(std::max_element(vm.begin(), vm.end()) - vm.begin());
    if (vm[big] > 0) {
      --vm[big];
      ++vm[n - 1];
    } else {
      --auction;
      ++vm[n - 1];
    }
  }

  // The minute path: a bridge from the open to the close on the minutes that trade, stretched to
  // reach the high and the low.
  std::vector<double> v(n);
  double walk = 0, scale = (double)(H - L + 1) / (2.0 * std::sqrt((double)n));
  std::vector<double> steps(n);
  for (size_t i = 0; i < n; ++i) {
    if (vm[i] > 0) walk += rng.Normal();
    steps[i] = walk;
  }
  for (size_t i = 0; i < n; ++i) {
    double f = (double)(i + 1) / (double)n;
    // Subtracting f * walk ties the random walk down at the end, so the noise vanishes in the last
    // minute and the line arrives at C.
    v[i] = (double)O + (double)(C - O) * f + (steps[i] - f * walk) * scale;
    if (vm[i] == 0) v[i] = i ? v[i - 1] : (double)O;
  }
  v[n - 1] = (double)C;
  double M = (double)std::max(O, C), m = (double)std::min(O, C);
  double vmax = M, vmin = m;
  for (size_t i = 0; i + 1 < n; ++i) {
    vmax = std::max(vmax, v[i]);
    vmin = std::min(vmin, v[i]);
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    // Stretches just the part above both open and close so that its peak meets H. With M = 1010, a
    // peak of 1020 and H = 1030, a value of 1015 becomes 1020. The next line does the same
    // downward to L.
    if (v[i] > M) v[i] = vmax > M ? M + (v[i] - M) * ((double)H - M) / (vmax - M) : M;
    if (v[i] < m) v[i] = vmin < m ? m - (m - v[i]) * (m - (double)L) / (m - vmin) : m;
  }
  for (size_t i = 0; i < n; ++i) out->close[i] = Clamp((long long)std::llround(v[i]), L, H);
  out->close[n - 1] = C;
  // The high and the low must be reached by the open, the close or a minute that trades.
  size_t taken = n;
  // Moves one trading minute to the target when none is there yet. The last minute is excluded
  // because it must keep the close, and the minute used for the high is excluded from the search
  // for the low.
  auto reach = [&](long long target, bool high) {
    long long have = O;
    for (size_t i = 0; i < n; ++i)
      if (vm[i]) have = high ? std::max(have, out->close[i]) : std::min(have, out->close[i]);
    if (have == target) return;
    // The minute that comes nearest, other than the close.
    size_t pick = n;
    for (size_t i = 0; i + 1 < n; ++i) {
      if (!vm[i] || i == taken) continue;
      if (pick == n || (high ? out->close[i] > out->close[pick] : out->close[i] < out->close[pick]))
        pick = i;
    }
    if (pick == n) return;   // left to the trades below
    out->close[pick] = target;
    taken = pick;
  };
  reach(H, true);
  reach(L, false);
  // Minutes without trades keep the last price.
  for (size_t i = 0; i < n; ++i)
    if (vm[i] == 0) out->close[i] = i ? out->close[i - 1] : O;
  out->volume = vm;
  // The auction's lots count toward the first minute, where its trade is also stored, so the
  // minute volumes add up to V.
  out->volume[0] += auction;

  // The trades: the auction, then each minute's trades walking from the last price to the
  // minute's close.
  const double unit = rule.volUnit ? rule.volUnit : 100;
  // The size of the price noise between trades: 0.02% of the close, at least one tick.
  long long g = std::max<long long>(1, (long long)std::llround((double)C * 0.0002));
  double avgTrade = std::max(1.0, (double)V / ((double)n * 8.0));
  LONG orderNo = 1;
  long long last = O;
  PathTrade at;
  at.seconds = out->auctionSeconds;
  at.ticks = O;
  at.volume = auction;
  at.direction = 2;
  at.order = orderNo;
  // Numbers advance by two, so order and order + 1 belong to one trade alone.
  orderNo += 2;
  if (auction > 0) {
    out->trades[0].push_back(at);
    out->amount += TickPrice(O, d) * auction * unit;
  }
  for (size_t i = 0; i < n; ++i) {
    if (vm[i] == 0) continue;
    long long x = out->close[i];
    int k = (int)std::llround((double)vm[i] / avgTrade * (0.6 + 0.8 * rng.Uniform()));
    // No more trades than lots, so that Split can give each trade at least one.
    k = std::max(1, std::min({k, 30, (int)vm[i]}));
    std::vector<double> tw(k);
    // Exponential weights make many small trades and a few big ones. The factor just under 1 keeps
    // the logarithm's argument above zero.
    for (double& t : tw) t = -std::log(1 - rng.Uniform() * 0.999999);
    std::vector<DWORD> tv = Split(vm[i], tw, 1);
    std::vector<LONG> secs(k);
    LONG end = out->minutes[i] * 60, start = end - 60;
    // Seconds run from one after the minute's start up to its end: minute 571 covers 34201 to
    // 34260. Sorting puts the trades in time order.
    for (LONG& s : secs) s = start + 1 + rng.Below(60);
    std::sort(secs.begin(), secs.end());
    // Trades may stray from the span between the last price and the minute's close by g, but not
    // beyond the day's range.
    long long lo = std::max(L, std::min(last, x) - g), hi = std::min(H, std::max(last, x) + g);
    long long prevPrice = last;
    for (int j = 0; j < k; ++j) {
      PathTrade t;
      t.seconds = secs[j];
      // The minute's last trade hits its close exactly, and the next minute starts from there.
      if (j == k - 1) {
        t.ticks = x;
      } else {
        double p = (double)last + (double)(x - last) * (j + 1) / k + rng.Normal() * 0.7 * (double)g;
        t.ticks = Clamp((long long)std::llround(p), lo, hi);
      }
      t.volume = tv[j];
      if (t.ticks > prevPrice) t.direction = 0;
      else if (t.ticks < prevPrice) t.direction = 1;
      else t.direction = rng.Uniform() < (x >= last ? 0.55 : 0.45) ? 0 : 1;
      t.order = orderNo;
      orderNo += 2;
      out->amount += TickPrice(t.ticks, d) * t.volume * unit;
      prevPrice = t.ticks;
      out->trades[i].push_back(t);
    }
    last = x;
  }
  // The trades reach the high and the low even where the minutes could not (few minutes or few
  // lots): the nearest trade other than the open and the close moves there, or a lot of a larger
  // trade becomes a trade of its own.
  struct At {
    // Trades are addressed by position because inserting into a minute's vector can invalidate
    // pointers and references to them.
    size_t minute, index;
  };
  std::vector<At> order;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < out->trades[i].size(); ++j) order.push_back({i, j});
  if (order.empty()) return;
  auto trade = [&](const At& a) -> PathTrade& { return out->trades[a.minute][a.index]; };
  // Skips the auction trade at the front and the closing trade at the back, whose prices are the
  // bar's open and close.
  const size_t first = trade(order[0]).direction == 2 ? 1 : 0, lastAt = order.size() - 1;
  size_t placed = order.size();
  for (int pass = 0; pass < 2; ++pass) {
    const bool high = pass == 0;
    const long long target = high ? H : L;
    bool reached = false;
    for (const At& a : order) reached = reached || trade(a).ticks == target;
    if (reached) continue;
    size_t pick = order.size();
    for (size_t k = first; k < lastAt; ++k) {
      if (k == placed) continue;
      if (pick == order.size() || (high ? trade(order[k]).ticks > trade(order[pick]).ticks
                                        : trade(order[k]).ticks < trade(order[pick]).ticks))
        pick = k;
    }
    if (pick == order.size()) {
      // A lot of the largest trade before the close's last lot becomes a trade at the extreme.
      size_t donor = order.size();
      for (size_t k = 0; k < order.size(); ++k)
        if (trade(order[k]).volume >= 2 && (donor == order.size() ||
                                             trade(order[k]).volume > trade(order[donor]).volume))
          donor = k;
      // If all trades hold a single lot there is nothing to split, and the extreme stays
      // unreached.
      if (donor == order.size()) continue;
      At d = order[donor];
      PathTrade extra = trade(d);
      --trade(d).volume;
      extra.volume = 1;
      extra.ticks = target;
      extra.order = orderNo;
      orderNo += 2;
      bool fromAuction = extra.direction == 2;
      // Replaces a copied auction mark, which the last pass would leave alone; that pass then sets
      // the direction from the price.
      extra.direction = 0;
      if (fromAuction) {            // after the auction, in the first minute
        // The first second of the first minute, which is not later than any regular trade there.
        extra.seconds = out->minutes[0] * 60 - 59;
        out->trades[0].insert(out->trades[0].begin() + 1, extra);
      } else {
        // Goes in ahead of its donor, so a split closing trade still ends the day.
        out->trades[d.minute].insert(out->trades[d.minute].begin() + (long)d.index, extra);
      }
      // The insertion shifted the indices, so the list is rebuilt before the second pass uses it.
      order.clear();
      for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < out->trades[i].size(); ++j) order.push_back({i, j});
      for (size_t k = 0; k < order.size(); ++k)
        if (trade(order[k]).ticks == target && trade(order[k]).volume == 1) placed = k;
      continue;
    }
    trade(order[pick]).ticks = target;
    placed = pick;
  }
  // Directions, minute closes and the amount of the trades as they now stand.
  out->amount = 0;
  long long prevPrice = O;
  for (size_t i = 0; i < n; ++i) {
    for (PathTrade& t : out->trades[i]) {
      if (t.direction != 2) {
        if (t.ticks > prevPrice) t.direction = 0;
        else if (t.ticks < prevPrice) t.direction = 1;
      }
      prevPrice = t.ticks;
      out->amount += TickPrice(t.ticks, d) * t.volume * unit;
    }
    if (!out->trades[i].empty()) out->close[i] = out->trades[i].back().ticks;
    else out->close[i] = i ? out->close[i - 1] : O;
  }
}

}  // namespace livesim

namespace livesim {

// Only shares belong to an index. The listed indices select by code prefix, and 000300 takes
// shares of both markets; any other index holds all shares of its own market.
bool InIndex(int im, const std::string& ic, int m, const std::string& code) {
  if (ClassOf(m, code) != LiveClass::Share) return false;
  if (im == 0 && ic == "399001") return m == 0 && Begins(code, "00");
  if (im == 0 && ic == "399005") return m == 0 && Begins(code, "002");
  if (im == 0 && ic == "399006") return m == 0 && (Begins(code, "300") || Begins(code, "301"));
  if (im == 1 && ic == "000300") return true;
  if (im == 1 && ic == "000016") return m == 1 && (Begins(code, "600") || Begins(code, "601"));
  if (im == 1 && ic == "000688") return m == 1 && Begins(code, "688");
  return m == im;
}

// Gives one bar for each minute of the path, with or without trades. A minute without trades is
// flat at the last traded price, or at open before the first trade, with zero volume and amount.
// The first bar opens at the auction price when there was an auction.
void PathMinuteBars(const DayPath& path, const SecRule& rule, LONG date, double open,
                    std::vector<BarRecord>* out) {
  out->clear();
  const double unit = rule.volUnit ? rule.volUnit : 100;
  double last = open;
  for (size_t i = 0; i < path.minutes.size(); ++i) {
    BarRecord b;
    std::memset(&b, 0, sizeof b);
    b.t.wDate = PackBarDate(date);
    b.t.wMinutes = (WORD)path.minutes[i];
    const auto& tr = path.trades[i];
    if (tr.empty()) {
      b.fOpen = b.fHigh = b.fLow = b.fClose = (float)last;
    } else {
      double o = TickPrice(tr.front().ticks, rule.decimals), h = o, l = o, amount = 0;
      DWORD vol = 0;
      for (const PathTrade& t : tr) {
        double p = TickPrice(t.ticks, rule.decimals);
        h = std::max(h, p);
        l = std::min(l, p);
        vol += t.volume;
        amount += p * t.volume * unit;
        last = p;
      }
      b.fOpen = (float)o;
      b.fHigh = (float)h;
      b.fLow = (float)l;
      b.fClose = (float)last;
      b.dwVolume = vol;
      b.fAmount = (float)amount;
    }
    out->push_back(b);
  }
}

// Groups by position within the day, not by the clock, so a missing minute shifts the groups after
// it. With 5, the bars 571 to 575 become one bar labelled 575. The input must not be the output
// vector, which is cleared first.
void GroupMinuteBars(const std::vector<BarRecord>& in, int minutes, bool lastAmount,
                     std::vector<BarRecord>* out) {
  out->clear();
  if (minutes <= 1) {
    *out = in;
    return;
  }
  WORD day = 0;
  int at = 0;
  for (const BarRecord& r : in) {
    // Starting the count again at each date keeps a group from spanning two days; the last group
    // of a day may be shorter.
    if (r.t.wDate != day) {
      day = r.t.wDate;
      at = 0;
    }
    if (at % minutes == 0) {
      out->push_back(r);
    } else {
      BarRecord& o = out->back();
      o.t.wMinutes = r.t.wMinutes;
      o.fHigh = std::max(o.fHigh, r.fHigh);
      o.fLow = std::min(o.fLow, r.fLow);
      o.fClose = r.fClose;
      o.dwVolume += r.dwVolume;
      // With lastAmount the group keeps the amount of its last bar instead of the sum.
      o.fAmount = lastAmount ? r.fAmount : o.fAmount + r.fAmount;
    }
    ++at;
  }
}

}  // namespace livesim
