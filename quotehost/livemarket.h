// CLiveMarket: the quote host's trading day. From the market folder's code tables and its vipdoc
// history it moves every security through the sessions of the day: snapshots with ten-level
// books, ticks, minute lines, per-trade and per-order lists, order queues and main-force events.
// The day is a pure function of the seed, the date and the clock: the same seed and time give
// the same market, however often and from how many threads it is read.
// The market is one object over livemarket.*, livesim.*, livefiles.*, marketfolder.*, demohistory.*
#pragma once

#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"

class CMarketFolder;

// The kinds of security the host tells apart (sorting by list type, price rules, simulation).
enum class LiveClass : BYTE {
  Share = 0,      // A shares (main board, SME, growth board, STAR)
  BShare = 1,
  Index = 2,
  Fund = 3,       // listed funds and ETFs
  Bond = 4,
  Other = 5,
};

// One trade of the day.
struct LiveTick {
  LONG seconds = 0;          // seconds since midnight, China time
  float price = 0;
  DWORD volume = 0;          // lots (indices: hands of the index volume)
  float amount = 0;          // yuan
  BYTE direction = 2;        // 0 buy (at the ask), 1 sell (at the bid), 2 neither (auction)
  LONG buyOrder = 0;         // order numbers of the two sides (level-2 per-trade list)
  LONG sellOrder = 0;
};

// One order event of the day (level-2 per-order list).
struct LiveOrder {
  LONG seconds = 0;
  LONG orderNo = 0;
  float price = 0;
  DWORD volume = 0;
  BYTE side = 0;             // 0 buy, 1 sell
  BYTE kind = 0;             // 0 new limit order, 1 cancel, 2 market order
};

// One minute of the intraday line, in trading-minute order from the first session's open.
struct LiveMinute {
  SHORT minute = 0;          // clock minute of the minute's end (e.g. 571 = 09:31)
  float price = 0;           // last price of the minute
  float avgPrice = 0;        // volume-weighted average price of the day so far
  DWORD volume = 0;          // lots traded within the minute
  float amount = 0;
  DWORD buyVolume = 0;       // active buy and sell volume within the minute
  DWORD sellVolume = 0;
  float bidAvgPrice = 0;     // book averages at the minute's end
  DWORD bidTotal = 0;
  float askAvgPrice = 0;
  DWORD askTotal = 0;
  DWORD buyOrderAdd = 0;     // order flow within the minute
  DWORD buyCancel = 0;
  DWORD sellOrderAdd = 0;
  DWORD sellCancel = 0;
};

// A main-force event (large trade or order), numbered per market from 1.
struct LiveEvent {
  DWORD serial = 0;
  LONG seconds = 0;
  BYTE market = 0;
  char code[23] = {};
  WORD kind = 0;             // 1 large buy, 2 large sell, 3 large bid order, 4 large ask order,
                             // 5 limit-up board, 6 limit-down board
  float price = 0;
  DWORD volume = 0;
  float amount = 0;
};

// One security as it stands at the market's current time.
struct LiveSecurity {
  BYTE market = 0;           // 0 Shenzhen, 1 Shanghai; extended markets use their own numbers
  std::string code;
  std::string name;          // GB
  LiveClass cls = LiveClass::Share;
  int decimals = 2;
  WORD volUnit = 100;
  float prevClose = 0;
  CurrQuote quote = {};      // the store's snapshot layout; dwStamp counts changes from 1
  BookLevels6to10 book2 = {};
  BestOrderQueue queue = {};
  L2StatRec l2 = {};
  L2FlowStat flow = {};
  std::vector<LiveTick> ticks;       // the day's trades, oldest first
  std::vector<LiveOrder> orders;     // the day's order events, oldest first
  std::vector<LiveMinute> minutes;   // the minutes up to the current one
};

// The order-size group of a trade by its amount in yuan: 0 super-large, 1 large, 2 medium,
// 3 small.
int FlowGroupOfAmount(double amount);
// A value as a share of a total in units of 1/50000 (0 for no total, at most 65535).
WORD FlowShare(double v, double total);

// A past day of one security, rebuilt from its day bar (the same for the same seed).
struct LiveHistoryDay {
  LONG date = 0;
  float prevClose = 0;
  std::vector<LiveMinute> minutes;   // the whole day
  std::vector<LiveTick> ticks;
};

class CLiveMarket {
 public:
  CLiveMarket();
  ~CLiveMarket();
  CLiveMarket(const CLiveMarket&) = delete;
  CLiveMarket& operator=(const CLiveMarket&) = delete;

  // Takes the securities of the folder's code tables and the day history of its vipdoc folder.
  // False with *error when the history cannot be read.
  bool Build(const CMarketFolder& folder, unsigned long long seed, std::string* error);
  // The market clock (yyyymmdd, hhmmss, China time); default the host's clock.
  void SetClock(std::function<void(LONG* date, LONG* time)> clock);

  // Brings the market to the clock's time (a new date starts a new day). Any thread; cheap when
  // nothing is due.
  void Advance();

  // Reading: hold the lock while using what the accessors return. Not taken twice by one
  // thread, and Advance is not called while holding it (it waits for the readers).
  std::shared_lock<std::shared_mutex> ReadLock() const;
  LONG Date() const;                 // the trading day held (yyyymmdd)
  LONG Time() const;                 // the time it stands at (hhmmss)
  bool IsTradingDay() const;
  // The securities of a market in code-table order (empty for a market the host lacks).
  const std::vector<LiveSecurity>& Securities(int market) const;
  const LiveSecurity* Find(int market, const char* code) const;
  // Main-force events of a market, oldest first.
  const std::vector<LiveEvent>& Events(int market) const;
  // The session table of a market: pairs of clock minutes [open, close].
  const std::vector<std::pair<SHORT, SHORT>>& Sessions(int market) const;

  // History, without the lock. Day bars oldest first, today's bar last while the day trades
  // (prices as floats, volume in lots, amount in yuan).
  bool DayBars(int market, const char* code, std::vector<BarRecord>* out) const;
  // One- or five-minute bars of the vipdoc history and of today so far.
  bool MinuteBars(int market, const char* code, int minutes, std::vector<BarRecord>* out) const;
  // A past trading day of a security; false when the history holds no bar of that date.
  bool HistoryDay(int market, const char* code, LONG date, LiveHistoryDay* out) const;
  // The flows of the 3, 5 and 10 trading days before today (fewer when the history is shorter):
  // amount total, the amount shares of the four order-size groups (all buys, all sells, active
  // buys, active sells), the rise from the close before the period to the last day's close and
  // the turnover as fractions. Computed once a day per security; false for an unknown one.
  bool PeriodFlows(int market, const char* code, FlowPeriodItem out[3]) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
