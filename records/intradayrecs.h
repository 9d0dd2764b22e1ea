// The intraday records the series answers are decoded into and the units read: minute lines,
// ticks, level-2 per-trade and per-order records, price-volume entries and auxiliary series.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

constexpr int kZstMinutes = 1500;          // minute records of one day's buffer
constexpr int kMaxAuctionEntries = 500;    // entries of the auction series

#pragma pack(push, 1)

// One minute of an intraday line (1500 of them hold a day; the intraday caches keep them as-is).
struct ZstMinuteRec {
  SHORT nMinute;            // 0  clock minute (570 = 09:30)
  float fPrice;             // 2
  float fAvgPrice;          // 6
  DWORD dwVolume;           // 10
  DWORD dwBuyVol;           // 14 buy side (advancing count for indices)
  DWORD dwSellVol;          // 18 sell side (declining count for indices)
  float fExtra;             // 22 open interest or IOPV
};
static_assert(sizeof(ZstMinuteRec) == 26, "ZstMinuteRec is 26 bytes");
static_assert(sizeof(ZstMinuteRec) * kZstMinutes == 39000, "a day of minutes is 39000 bytes");

// One trade report of the tick lists.
struct TickRec {
  SHORT nMinute;            // 0  clock minute of the trade
  LONG lPrice;              // 2  price as a scaled integer
  DWORD dwVolume;           // 6  volume; home-market indices: the amount in units of 10000
  LONG lExtra;              // 10 deals; open-interest change; fund reference x 1000; HK seats
  SHORT nSide;              // 14 0 active buy, 1 active sell, 2 neither (+ second x 1 for OI)
};
static_assert(sizeof(TickRec) == 16, "TickRec is 16 bytes");

// One trade of the level-2 per-trade list.
struct TradeDetailRec {
  WORD wTime;               // 0  seconds since 06:00:00
  DWORD dwPrice;            // 2  price x 10000
  DWORD dwVolume;           // 6  whole part of the volume
  BYTE byFraction;          // 10 fractional digits of the volume
  BYTE bySide;              // 11 0 active buy, 1 active sell, other neither
};
static_assert(sizeof(TradeDetailRec) == 12, "TradeDetailRec is 12 bytes");

// One order event of the level-2 per-order list.
struct OrderRec {
  WORD wTime;               // 0  seconds since 06:00:00
  DWORD dwPrice;            // 2  price x 10000
  DWORD dwVolume;           // 6
  BYTE byFraction;          // 10
  char cKind;               // 11 order kind: '0' limit (not shown), '1' cancel, '2' market
  char cSide;               // 12 'B' buy, 'S' sell, other
  BYTE bySideCode;          // 13 0 buy, 1 sell, 2 buy cancel, 3 sell cancel
  BYTE Reserved[2];         // 14
};
static_assert(sizeof(OrderRec) == 16, "OrderRec is 16 bytes");

// One price of the price-volume table.
struct PriceVolEntry {
  LONG lPrice;              // 0  price as a scaled integer in the security's price scale
  DWORD dwVolume;           // 4
  DWORD dwBuyVol;           // 8  active buy
  DWORD dwSellVol;          // 12 active sell
};
static_assert(sizeof(PriceVolEntry) == 16, "PriceVolEntry is 16 bytes");

// One minute of auxiliary series A (book averages and order flow).
struct AuxSeriesRec {
  SHORT nMinute;            // 0  clock minute
  BYTE Head[4];             // 2  not used
  float fBidAvgPrice;       // 6
  DWORD dwBidTotal;         // 10
  float fAskAvgPrice;       // 14
  DWORD dwAskTotal;         // 18
  float fBuyOrderAdd;       // 22
  float fBuyCancel;         // 26
  float fSellOrderAdd;      // 30
  float fSellCancel;        // 34
};
static_assert(sizeof(AuxSeriesRec) == 38, "AuxSeriesRec is 38 bytes");

// One entry of the call-auction series.
struct AuctionRec {
  SHORT nMinute;            // 0  clock minute
  float fPrice;             // 2  indicative price
  DWORD dwMatched;          // 6  matched volume
  LONG lUnmatched;          // 10 unmatched volume; the sign tells the side (> 0 buy)
  SHORT nSecond;            // 14
};
static_assert(sizeof(AuctionRec) == 16, "AuctionRec is 16 bytes");

#pragma pack(pop)

// TradeDetailRec / OrderRec times: clock seconds since midnight from and to the record's form.
constexpr LONG kDetailTimeBase = 21600;
inline WORD DetailTimeFromSeconds(LONG seconds) {
  LONG t = seconds - kDetailTimeBase;
  return (WORD)(t < 0 ? 0 : t > 0xFFFF ? 0xFFFF : t);
}
inline LONG DetailTimeToSeconds(WORD t) { return (LONG)t + kDetailTimeBase; }
