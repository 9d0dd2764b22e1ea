// CStrategySignals: the strategy signal list signals\signals_sys.dat of the user folder (16-byte
// entries), read again whenever the file changed, and the signals of a security by strategy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

#define STRATEGY_SIGNAL_FILE "signals\\signals_sys.dat"
constexpr int kStrategySignalEntrySize = 16;

// One entry as the file holds it (+0 market, +1 code as a number, 0 for every security,
// +5 strategy, +7 date yyyymmdd, +11 flag, +12 value).
struct StrategySignal {
  BYTE market = 0;
  int32_t code = 0;
  int16_t strategy = 0;
  int32_t date = 0;
  BYTE flag = 0;
  int32_t value = 0;
};

struct SignalPoint {
  int32_t date;
  int32_t value;
};

class CStrategySignals {
 public:
  CStrategySignals() = default;
  void SetUserDir(const char* userDir);
  // In list order, up to capacity: the (date, value) of the entries with flag 0, that strategy,
  // code 0 or the security's own (code digits and market), and a date in first..last.
  int GetSignals(BYTE market, const char* code, int strategy, int32_t first, int32_t last,
                 SignalPoint* out, int capacity);
  // The text of the security's latest signal of the strategy: "买入" for a value above 0,
  // "卖出" below, "" without one. Kind 1 also sets *buy to 1 for a buy, else 0.
  const char* GetSignalText(BYTE market, const char* code, int strategy, int kind, int* buy);
  // The entries as last read (after a refresh).
  const std::vector<StrategySignal>& Entries();

 private:
  void Refresh();
  bool Matches(const StrategySignal& s, BYTE market, int32_t code, int strategy) const;
  std::string m_path;
  long long m_size = -1, m_time = -1;
  std::vector<StrategySignal> m_entries;
};

extern CStrategySignals g_StrategySignals;
