// BarRecord, the 32-byte bar of day and minute history as the local files and every bar array in
// memory hold it, with the packed minute-bar date and the period numbers.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

#pragma pack(push, 1)

// The time of a minute bar: the packed date, then the minutes since midnight of the bar's end.
struct BarMinuteTime {
  WORD wDate;               // (year - 2004) x 2048 + month x 100 + day
  WORD wMinutes;
};

struct BarRecord {
  union {
    LONG lDate;             // 0   day periods: yyyymmdd
    BarMinuteTime t;        //     minute periods
  };
  float fOpen;              // 4   (.day files: unsigned integer price x 100 or x 1000)
  float fHigh;              // 8
  float fLow;               // 12
  float fClose;             // 16
  float fAmount;            // 20
  DWORD dwVolume;           // 24
  union {
    DWORD dwExtra;          // 28  0 unless one of the forms below
    LONG lOpenInterest;     //     futures (type byte 3 or 12)
    float fExtra;           //     type byte 2
    WORD wCount[2];         //     indices: two 16-bit counts
    BYTE byExtra[4];        //     byte 31 0xC3 on a non-index bar: byte 30 is a volume multiplier
  };
};
static_assert(sizeof(BarRecord) == 32, "BarRecord is 32 bytes");
static_assert(offsetof(BarRecord, dwVolume) == 24 && offsetof(BarRecord, dwExtra) == 28);

#pragma pack(pop)

// The packed date holds 32 years: 2004-01-01 to 2035-12-31 (2036 would need bit 16).
constexpr LONG kFirstPackedBarDate = 20040101;
constexpr LONG kLastPackedBarDate = 20351231;
// The packed value of no date: month and day are never 0.
constexpr WORD kNoPackedBarDate = 0;
// yyyymmdd of a packed minute-bar date, and back; a date outside the range gives
// kNoPackedBarDate instead of a value wrapped into 2004.
inline LONG UnpackBarDate(WORD packed) {
  return 20040000 + (packed >> 11) * 10000 + (packed & 0x7FF);
}
inline WORD PackBarDate(LONG date) {
  if (date < kFirstPackedBarDate || date > kLastPackedBarDate) return kNoPackedBarDate;
  return static_cast<WORD>((date / 10000 - 2004) * 2048 + date % 10000);
}

// Period numbers of the analysis-period table as the store reads them: 0 to 3 the 5, 15, 30 and
// 60-minute periods, 4 day, 5 week, 6 month, 7 one minute, 8 N minutes, 9 N days, 10 season,
// 11 year, 12 and 13 the second periods; 14 to 24 the user periods. Their bases and multiples,
// which read the period table, are the store's (datastore/hisperiod.h).
namespace hisperiod {

constexpr int kMin5 = 0, kMin15 = 1, kMin30 = 2, kMin60 = 3, kDay = 4, kWeek = 5, kMonth = 6,
              kMin1 = 7, kMinN = 8, kDayN = 9, kSeason = 10, kYear = 11, kSec5 = 12, kSecN = 13;

// Minutes per bar of the fixed minute periods 0 to 3; 1 for every other.
inline int Minutes(int period) {
  static const int kMinutes[4] = {5, 15, 30, 60};
  return period >= 0 && period <= 3 ? kMinutes[period] : 1;
}

}  // namespace hisperiod
