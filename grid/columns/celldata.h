// What the column values and the cell formatter read of one security: its record, snapshot,
// extended quote, statistics records and extended information, read by copy, and the price terms
// both use (the price, the auction price, the fields at the record offsets the grids name).
#pragma once

#include <cstring>

#include "datastore/hqdatamgr.h"
#include "records/stockrecs.h"

struct CellData {
  const StockInfo* s = nullptr;
  CurrQuote q = {};
  ExtQuoteInfo x = {};
  bool haveStat = false;
  StockStatInfo st = {};
  bool haveHis = false;
  HisStatRec his = {};
  int cls = 0;      // class byte
  int market = 0;
  bool index = false;
};

// Reads the security's records (the statistics and history statistics only when asked); false
// for no record.
bool LoadCellData(const StockInfo* s, bool withHis, CellData* d, bool withStat = true);
// The same from a snapshot the caller holds.
void LoadCellDataWith(const StockInfo* s, const CurrQuote* q, const ExtQuoteInfo* x, bool withHis,
                      CellData* d, bool withStat = true);
// The columns whose value reads the statistics record, and the history statistics.
bool ColumnReadsStat(int id);
bool ColumnReadsHis(int id);

// The broker-fund markets '#' and '$': their state and product type come from the broker-fund entry.
inline bool IsBrokerFundMarket(int market) { return market == '#' || market == '$'; }

// Fields of the 140-byte extended quote by their offsets.
inline float ExtF(const ExtQuoteInfo& x, int offset) {
  float v;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(&x) + offset, 4);
  return v;
}
inline int ExtI(const ExtQuoteInfo& x, int offset) {
  int v;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(&x) + offset, 4);
  return v;
}
inline BYTE ExtB(const ExtQuoteInfo& x, int offset) {
  return reinterpret_cast<const BYTE*>(&x)[offset];
}
constexpr int kExtPrevSettle = 4, kExtPrevOI = 12, kExt52High = 16, kExt52Low = 20;
constexpr int kExtRefPrice = 24, kExtRefVol = 28, kExtYtd = 40, kExtHisVol = 44, kExtPremium = 48;
constexpr int kExtNoPrevClose = 61, kExtShortVol = 84, kExtShortAmount = 88, kExtLot = 93;
constexpr int kExtLatestDate = 97, kExtAvgVolMin = 109;

// Figures of the security record as the grids name them.
inline float Fin(const StockInfo* s, int column) { return s->fFinance[column - 52]; }
inline float TotalShares(const StockInfo* s) { return s->fFinance[0]; }
inline float SecondShares(const StockInfo* s) { return s->fFinance[5]; }
inline float StoredEps(const StockInfo* s) { return s->fFinance[6]; }
inline float TotalAssets(const StockInfo* s) { return Fin(s, 59); }
inline float NetAssets(const StockInfo* s) { return Fin(s, 67); }
inline float Revenue(const StockInfo* s) { return Fin(s, 68); }
inline float Cost(const StockInfo* s) { return Fin(s, 69); }
inline float OperatingProfit(const StockInfo* s) { return Fin(s, 71); }
inline float CashFlow(const StockInfo* s) { return Fin(s, 73); }
inline float Reserve(const StockInfo* s) { return Fin(s, 66); }
inline float NetProfit(const StockInfo* s) { return Fin(s, 78); }
inline float Undistributed(const StockInfo* s) { return Fin(s, 79); }
inline float AdjNetPerShare(const StockInfo* s) { return Fin(s, 80); }
inline float Holders(const StockInfo* s) { return Fin(s, 63); }
inline float Dividend(const StockInfo* s) { return Fin(s, 79); }
inline float WarrantOutstanding(const StockInfo* s) { return Fin(s, 75); }
inline float ContractUnit(const StockInfo* s) { return s->fDetail[0]; }
inline int Multiplier(const StockInfo* s) { return static_cast<int>(s->lDetail112); }
inline float RiseSpeed(const StockInfo* s) { return s->fQuoteValue; }
inline int ActivityCount(const StockInfo* s) { return static_cast<int>(s->lQuoteStamp); }
// The snapshot's trade count and the graded fund's net value.
inline double TradeCount(const CurrQuote& q) { return q.dwStamp; }
inline float GradedNetValue(const CurrQuote& q) {
  float v;
  std::memcpy(&v, &q.dwExtra2, 4);
  return v;
}

// The price: the last price when at least 0.0001, else the previous close.
inline double PriceP(const CurrQuote& q) { return q.fNow >= 0.0001f ? q.fNow : q.fPrevClose; }
// The last price, or during the opening auction of markets 0, 1, 8 and 9 the matched bid 1.
double AuctionPrice(const CellData& d);
// Days since 1970-01-01 of a yyyymmdd date, and its weekday (0 Sunday).
long CivilDays(long ymd);
int WeekdayOf(long ymd);
// The days from today to a yyyymmdd date (negative before today); 0 for no date.
int DaysFromToday(long date);
