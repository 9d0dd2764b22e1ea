// CExtMarket: the quote host's extended markets (futures, options, Hong Kong, US): the tables
// ds_mrk.dat, ds_code.dat and ds_time.dat of its folder, and each security's day built with the
// live market's building blocks, revealed up to the market clock.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "quotehost/livemarket.h"
#include "quotehost/livesim.h"
#include "records/stockrecs.h"

// The market numbers of the demo's extended markets.
constexpr BYTE kExtMarketOptions = 8;    // stock options
constexpr BYTE kExtMarketGlobalIndex = 12;   // international indices
constexpr BYTE kExtMarketHkIndex = 27;   // Hong Kong indices
constexpr BYTE kExtMarketHkShares = 31;  // Hong Kong shares
constexpr BYTE kExtMarketFutures = 47;   // financial futures
constexpr BYTE kExtMarketUs = 74;        // US shares

struct ExtSecurity {
  DsCodeRecord rec = {};
  std::string code;
  std::string name;
  float anchor = 0;                     // the price the days are built around
  float histVolatility = 0;             // options: the historical volatility (a fraction)
  livesim::SecRule rule;
  std::vector<std::pair<SHORT, SHORT>> sessions;
};

class CExtMarket {
 public:
  // The tables of folder when it holds ds_code.dat, else the demo's for the date today (yyyymmdd,
  // its option months follow it) written into it (created when missing). False with *error when a
  // file cannot be read or written.
  bool Build(const std::string& folder, unsigned long long seed, long today, std::string* error);
  const std::string& Folder() const { return m_folder; }

  // The header the host announces (9200); its code-table version can be changed while serving.
  DsCodeHeader Header() const;
  void SetCodeVersion(LONG version);
  const std::vector<DsMarketInfo>& Markets() const { return m_markets; }
  const std::vector<ExtSecurity>& Securities() const { return m_secs; }
  const ExtSecurity* Find(int market, const char* code) const;
  // The path of a table or base file of the folder: a plain name (letters, digits, '_', '-',
  // '.', not starting with '.'), else "".
  std::string FilePath(const std::string& name) const;
  // The main-force day files of the groups ("data/yxhj/datawarn_hk.dat", "_qhqq.dat" futures and
  // options, "_mg.dat" US shares) written under the folder from the day's large trades up to the
  // clock (48-byte records, a trade of at least four times the security's mean tick volume);
  // false for any other name.
  bool WriteMainForceFile(const std::string& name, LONG date, LONG time) const;

  // The security's day at the clock: quote, ticks, minutes (trading day: the clock's date on a
  // weekday, else the weekday before, shown whole). False for an unknown security or a day outside
  // its history.
  bool Live(int market, const char* code, LONG date, LONG time, LiveSecurity* out) const;
  // A past day whole; false for an unknown security or a day that is not a weekday of the history.
  bool Day(int market, const char* code, LONG date, LiveSecurity* out) const;

  // The day bars of the history (float prices, volume in lots, oldest first): every weekday from
  // 1 January three years before the clock's year up to the day before the trading day, then the
  // trading day up to the clock when it has traded. The days are the same as Day() builds (open,
  // high, low, close, volume), each day's previous close the close of the day before it; the
  // amount of a past day is its volume at the mean of the four prices. False for an unknown
  // security.
  bool DayHistory(int market, const char* code, LONG date, LONG time,
                  std::vector<BarRecord>* out) const;
  // One-minute (minutes 1) or five-minute (5) bars of the last `days` trading days up to the
  // clock (at most kMaxMinuteHistoryDays), oldest first. False for an unknown security.
  static constexpr int kMaxMinuteHistoryDays = 30;
  bool MinuteHistory(int market, const char* code, LONG date, LONG time, int minutes, int days,
                     std::vector<BarRecord>* out) const;

  // The weekdays a history holds: from 1 January four years before the year of the day the
  // market is built for, to ten years after that day.
  static constexpr int kHistoryYearsBack = 4;
  static constexpr int kHistoryDaysAhead = 3653;

 private:
  // A day of a security's history: its bar and the previous close it is planned from.
  struct HistDay {
    livesim::DayBar bar;
    double prevClose = 0;
  };
  // One security's history, the one every answer reads, grown on demand from the day the market
  // is built for: forward, each day planned from the close of the day before; backward, each day
  // drawn to end on the previous close of the day after it.
  struct History {
    std::vector<HistDay> fwd;    // the first day and the weekdays after it, oldest first
    std::vector<HistDay> back;   // the weekdays before the first day, newest first
  };
  struct Path {
    livesim::DayBar bar;
    livesim::DayPath path;
    double prevClose = 0;
  };
  void MakeDemo();
  bool WriteTables(std::string* error) const;
  bool LoadTables(std::string* error);
  // The day of the history; nullptr for a day it does not hold. Under m_lock.
  const HistDay* HistoryDay(const ExtSecurity& s, LONG date) const;
  // The day's path; nullptr for a day the history does not hold. Under m_lock.
  const Path* PathOf(const ExtSecurity& s, LONG date) const;
  // The previous close of the history's first day, drawn around the anchor.
  double FirstPrevClose(const ExtSecurity& s) const;
  bool Reveal(const ExtSecurity& s, LONG date, int seconds, LiveSecurity* out) const;

  std::string m_folder;
  unsigned long long m_seed = 1;
  long m_today = 0;
  DsCodeHeader m_header = {};
  std::atomic<LONG> m_codeVersion{1};
  std::vector<DsMarketInfo> m_markets;
  std::vector<StockTimeInfo> m_times;
  std::vector<ExtSecurity> m_secs;
  std::map<std::pair<int, std::string>, size_t> m_index;
  LONG m_firstDay = 0;                  // the history's first day (built on), its oldest and newest
  LONG m_oldestDay = 0, m_newestDay = 0;
  mutable std::mutex m_lock;
  mutable std::vector<History> m_history;   // by security, under m_lock
  mutable std::map<std::pair<size_t, LONG>, Path> m_paths;
};

struct QuoteHostConfig;
// The market clock of a host: its configured clock, else China Standard Time (UTC+8).
void ExtHostClock(const QuoteHostConfig& config, LONG* date, LONG* time);

// The extended mode of a quote host (QuoteHostConfig::ext): what its login answers and the
// markets it serves.
struct ExtHostMode {
  float version = 3.3f;      // the protocol version the login announces
  BYTE hkGrant = 1;          // Hong Kong quote grant
  BYTE mainForce = 1;        // main-force events are served
  CExtMarket* market = nullptr;
};
