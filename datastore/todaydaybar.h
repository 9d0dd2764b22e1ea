// Today's day record of a Shenzhen or Shanghai security, built from its snapshot quote in the
// day file's form (integer prices).
#pragma once

#include "records/stockrecs.h"

#pragma pack(push, 1)
// One record of a Shenzhen or Shanghai .day file.
struct DayFileRecord {
  LONG lDate;        // 0  yyyymmdd
  DWORD dwOpen;      // 4  price x price unit
  DWORD dwHigh;      // 8
  DWORD dwLow;       // 12
  DWORD dwClose;     // 16
  float fAmount;     // 20
  DWORD dwVolume;    // 24 shares
  WORD wUp;          // 28 indices: rising securities
  WORD wDown;        // 30 indices: falling securities
};
static_assert(sizeof(DayFileRecord) == 32, "DayFileRecord is 32 bytes");
#pragma pack(pop)

// 1 and *out filled from the store's snapshot of the security, dated the trading date; 0 when
// there is no security or the snapshot is unusable (no last price, or no open, high and low yet).
BOOL MakeTodayDayBar(const StockInfo* info, DayFileRecord* out);
// The same from a given snapshot (MakeTodayDayBar passes the store's).
BOOL MakeDayBarFromQuote(const StockInfo* info, const CurrQuote& quote, DayFileRecord* out);
