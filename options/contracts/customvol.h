// The custom volatility table: the user's volatility per underlying and expiry month, its file
// qqdata\QQBdlSet.dat of the user folder, its lookup and the option mode flag.
#pragma once

#include <vector>

#include "platform/win/wintypes.h"

constexpr int kBdlSetMonths = 90;
// What GetQQCustomVolatility answers when there is no custom volatility.
constexpr float kNoCustomVolatility = 7654321.0f;

#pragma pack(push, 1)
// One underlying's custom volatilities, as held and as stored (749 bytes).
struct QQBdlSetRecord {
  short setcode;                    // 0   market of the underlying
  char code[23];                    // 2   code of the underlying, NUL-terminated
  LONG n;                           // 25  months in use, 0 to 90
  LONG months[kBdlSetMonths];       // 29  each 200000 + YYMM
  float vols[kBdlSetMonths];        // 389 percent (25.5 is 25.5%)
};
#pragma pack(pop)
static_assert(sizeof(QQBdlSetRecord) == 749, "QQBdlSetRecord is 749 bytes");

// The table, in file order.
extern std::vector<QQBdlSetRecord> g_QQBdlSet;
// Set once the option product table has been built and the table loaded; never cleared.
extern BOOL g_bOptionMode;

// Empties the table and reads the file: whole records only, each code cut at its last byte and
// its month count kept within 0 to 90; a record whose underlying is not in the code tables is
// dropped; a later record of an underlying already held merges its other months into the first.
// The records kept.
int LoadQQBdlSet();
// Writes the table whole; outside option mode shows "没有进入期权模式,设置不生效" and writes
// nothing. FALSE when nothing was written.
BOOL SaveQQBdlSet();
// The custom volatility in percent of the underlying (market, code compared with case) and month
// (YYYYMM), or kNoCustomVolatility.
float GetQQCustomVolatility(short market, const char* code, int month);
