// The live market's deterministic building blocks: the seeded generator, the price rules of a
// security (tick, daily limits, kind), the trading calendar, a day's bar and its intraday path.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "quotehost/livemarket.h"
#include "records/barrecord.h"

namespace livesim {

// SplitMix64 stream: the same seed gives the same numbers on every machine.
class Rng {
 public:
  explicit Rng(unsigned long long seed = 0) : m_s(seed) {}
  unsigned long long Next();
  double Uniform();                 // [0, 1)
  double Normal();                  // standard normal
  int Below(int n);                 // [0, n)
  int Poisson(double mean);         // small means only (<= 60)

 private:
  unsigned long long m_s;
  double m_spare = 0;
  bool m_hasSpare = false;
};

// A key of the day of one security: (seed, market, code, date, stream).
unsigned long long DayKey(unsigned long long seed, int market, const std::string& code, LONG date,
                          unsigned stream);

// Streams of a security's day.
constexpr unsigned kStreamPlan = 1;     // the day bar
constexpr unsigned kStreamPath = 2;     // the minute path and the trades
constexpr unsigned kStreamBook = 3;     // order events and book volumes
constexpr unsigned kStreamHistory = 4;  // the demo's day history
constexpr unsigned kStreamBack = 6;     // a day drawn back from its close

// The kind of a security by market, code and (GB) name.
LiveClass ClassOf(int market, const std::string& code);
// The daily limit as a fraction of the previous close: 0 for none.
double LimitRatio(int market, const std::string& code, const std::string& name, LiveClass cls,
                  const std::string& noLimitCodes);
// The limit prices on the tick (prices in ticks of 10^-decimals).
long long PriceTicks(double price, int decimals);
double TickPrice(long long ticks, int decimals);
void LimitTicks(double prevClose, double ratio, int decimals, long long* down, long long* up);

// Weekdays trade; yyyymmdd arithmetic.
bool IsWeekday(LONG date);
LONG NextWeekday(LONG date);
LONG PrevWeekday(LONG date);
LONG AddDays(LONG date, int days);

// Trading minutes of a session table: the clock minute of each minute's end, in order.
std::vector<SHORT> TradingMinutes(const std::vector<std::pair<SHORT, SHORT>>& sessions);

// What the day of a security is built from.
struct SecRule {
  int market = 0;
  std::string code;
  LiveClass cls = LiveClass::Share;
  int decimals = 2;
  WORD volUnit = 100;
  double limit = 0.1;               // 0: no limits
  double volume = 100000;           // usual daily volume in lots
};

// The bar of a day the market has not got in its history: open, high, low, close in float
// prices, volume in lots, amount in yuan (the amount is that of the day's trades).
struct DayBar {
  LONG date = 0;
  double open = 0, high = 0, low = 0, close = 0;
  double volume = 0;                // lots
  double amount = 0;                // yuan
};
DayBar PlanDay(unsigned long long seed, const SecRule& rule, LONG date, double prevClose);
// The bar of a day that ends on `close` (the previous close of the day after it), for a history
// drawn backwards: its previous close drawn back from the close with a pull towards `anchor`,
// the day planned from that and made to end on the close. *prevClose: the previous close drawn.
DayBar PlanDayEndingAt(unsigned long long seed, const SecRule& rule, LONG date, double close,
                       double anchor, double* prevClose);
// The day bar of a day-file bar (its date, prices, volume and amount).
DayBar DayBarOf(const BarRecord& b);

// The intraday path of a day: the auction trade, the minutes and the trades, matching the bar's
// open, high, low, close and volume exactly. The trades are those of the live day.
struct PathTrade {
  long long ticks = 0;              // price in ticks
  LONG seconds = 0;
  DWORD volume = 0;
  LONG order = 0;                   // the active order's number (odd numbers)
  BYTE direction = 2;
};
struct DayPath {
  std::vector<SHORT> minutes;       // clock minute of each minute's end
  std::vector<long long> close;     // each minute's last price in ticks
  std::vector<DWORD> volume;        // each minute's volume (the auction's in minute 0)
  std::vector<std::vector<PathTrade>> trades;   // per minute; trades[0] starts with the auction
  LONG auctionSeconds = 0;
  double amount = 0;                // of all trades, yuan
};
// Builds the path of a day from its bar (prices on the tick); sessions must hold minutes.
void BuildPath(unsigned long long seed, const SecRule& rule, LONG date, const DayBar& bar,
               const std::vector<std::pair<SHORT, SHORT>>& sessions, DayPath* out);

}  // namespace livesim

namespace livesim {

// Whether a share belongs to an index (the demo's and the host's index rules).
bool InIndex(int indexMarket, const std::string& indexCode, int market, const std::string& code);

// One-minute bars of a path (float prices, volume in lots); minutes without trades repeat the
// last price with no volume.
void PathMinuteBars(const DayPath& path, const SecRule& rule, LONG date, double open,
                    std::vector<BarRecord>* out);
// Groups one-minute bars of whole days into bars of `minutes` trading minutes.
void GroupMinuteBars(const std::vector<BarRecord>& in, int minutes, bool lastAmount,
                     std::vector<BarRecord>* out);

}  // namespace livesim
