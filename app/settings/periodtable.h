// The analysis-period table: the fourteen standard bar periods and up to eleven user-defined ones,
// kept in user.ini [PRD], the encoded period codes and the predicates every subsystem asks.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

constexpr int kMaxPeriodItems = 25;
constexpr int kStdPeriodItems = 14;
constexpr int kMaxDiyPeriods = 11;
constexpr int kFirstDiyPeriodType = 14;
constexpr int kPeriodNameSize = 21;   // at most 20 characters and the zero

// Period types 0 to 13 (14 to 24 are the user-defined ones).
enum PeriodType : int {
  kPeriodMin5 = 0, kPeriodMin15 = 1, kPeriodMin30 = 2, kPeriodMin60 = 3, kPeriodDay = 4,
  kPeriodWeek = 5, kPeriodMonth = 6, kPeriodMin1 = 7, kPeriodMinN = 8, kPeriodDayN = 9,
  kPeriodSeason = 10, kPeriodYear = 11, kPeriodSec5 = 12, kPeriodSecN = 13
};

// Base types of an entry.
enum PeriodBase : int { kPeriodBaseFixed = 0, kPeriodBaseDay = 1, kPeriodBaseMinute = 2,
                        kPeriodBaseSecond = 3 };

// One table entry; the period settings page and the period tab bar read and write it in place.
struct PERIOD_ITEM {
  BYTE type;                    // the period type the entry stands for
  char name[kPeriodNameSize];   // GB text
  BYTE baseType;                // PeriodBase
  SHORT multiple;               // days, minutes, or units of 5 seconds for base 3
  BYTE canF8;                   // takes part in period cycling
};

// The one table, its entries in use (14 + the user count) and the user-defined entries (0..11).
extern PERIOD_ITEM g_PeriodTable[kMaxPeriodItems];
extern int g_nPeriodCount;
extern int g_nDiyPeriodCount;

// Fills the table from user.ini of the user folder (defaults for a missing file or key).
void LoadPeriodTable();
// Writes the whole table to user.ini [PRD]; FALSE when a key could not be written.
BOOL SavePeriodTable();
// The 14 standard entries with the built-in defaults, no user entries; nothing is saved.
void ResetPeriodTable();

// "日线*N", "分钟*N" or "秒*5N" for bases 1, 2, 3; empty for another base or a multiple below 1.
std::string FormatDiyPeriodName(int baseType, int multiple);
// The smallest type 14..24 no entry in use carries, or -1.
int FindFreeDiyPeriod();
// An encoded period code (3000 + N days, 2000 + N minutes, 1000 + S seconds, below 1000 a type)
// as a period type, adding and saving a user-defined entry when none matches; -1 when the code
// names no period or no entry can be added.
int PeriodFromCode(int code);

int GetPeriodMinutes(int type);
bool IsMultiplePeriod(int type);
bool IsPeriodOfBase(int type, int baseType);
bool IsDayPeriod(int type);
bool IsMinutePeriod(int type);
bool IsSecondPeriod(int type);
bool IsFixedMinutePeriod(int type);
// The multiple of a period with a base (at least 1); 1 for fixed periods and unknown types.
int GetPeriodMultiple(int type);
// The table index of the next (forward) or previous entry that takes part in cycling, the start
// entry reached last; an index outside the table starts from 0; -1 when none takes part.
int NextF8Period(int index, BOOL forward);
// The position of the entry of the type, or -1; with skipSecond the second-based entries are not
// counted (and a second-based type gives -1).
int FindPeriodIndex(int type, BOOL skipSecond);
// The display name in a shared buffer that the next call overwrites; empty for an unknown type.
const char* GetPeriodName(int type);
// The default text for a type above 24 (taken as unsigned), else GetPeriodName.
const char* GetPeriodNameDef(int type, const char* defaultText);
