// The value blocks of the quote panel's home-market and index painters and their computation
// from the unit's snapshot copy, the security record and the store.
#pragma once

#include "panels/markettotals.h"
#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

class CUnitBase;
class CHqDataMgr;

// Securities other than indices (the general value block).
struct StockPanelValues {
  float prevClose, bidAskRatio;
  LONG bidVolumeSum, askVolumeSum, bidAskDiff;
  float bidPrice[5];
  DWORD bidVolume[5];
  float askPrice[5];
  DWORD askVolume[5];
  float price, avgPrice, change, open, changePct, amplitudePct, high, low;
  DWORD volume;
  float amount;
  DWORD curVolume;
  float volumeRatio;
  DWORD outerVolume, innerVolume, tradeCount;
  float pe, turnoverPct, totalShares, floatShares, marketValue, quoteExtra, yieldToMaturity;
  float iopv, prevIopv;
  LONG valuationDate;
  float valuation, valYield, duration, convexity, interest;
  float netAssetsPerShare, eps, upLimit, downLimit, leverage, warrantValue, warrantPremiumPct;
  BOOL financeHidden;   // the code is in the server's list without finance values
};

struct IndexPanelValues {
  float prevClose;
  float amountA, amountB, amountGovBond, amountFund, amountWarrant, amountBond, amountOther;
  float last, open, change, changePct, amplitudePct, high, low;
  DWORD volume;
  float amount;
  DWORD advancing, declining;
  float turnoverPct, extraValue, avgPrice, volumeRatio;
  float buy1Total, sell1Total, buyDepthTotal, sellDepthTotal, buyAllTotal, sellAllTotal;
};
static_assert(sizeof(IndexPanelValues) == 29 * 4, "29 values");

// The reference indices of the index panel, three Shenzhen then three Shanghai.
extern const char kIndexRefCodes[6][7];

// The change memory of the market's depth totals, per scope (Shenzhen, Shanghai, both).
struct IndexDepthMemory {
  float lastBuy[3] = {}, lastSell[3] = {};
  short buyDir[3] = {}, sellDir[3] = {};
};

// 0 Shenzhen, 1 Shanghai, 2 both exchanges (the cross-market indices and the sector indices).
int IndexScopeOf(const CUnitBase& u);
BOOL IsCrossMarketIndex(const CUnitBase& u);
BOOL IsBreadthIndex(const StockInfo* s);
BOOL IsMarketStatIndex(const StockInfo* s);
// A code of the server's list of codes without finance values (whole codes only).
BOOL CodeInList(const char* list, const char* code);

// The minute index of the day in the security's market sessions, by the snapshot's clock.
int PanelMinuteIndex(const StockInfo* s, const CurrQuote& q);

// The block of a non-index security. level2 adds the levels 6 to 10 to the book sums.
void CalcStockPanelValues(const CUnitBase& u, const CurrQuote& q, const BookLevels6to10& ext,
                          BOOL level2, BOOL fixedTime, StockPanelValues* v,
                          const CHqDataMgr* store = nullptr);

// The block of an index: the reference quotes from the store, the market totals of the scope.
// deep: the Level-2 depth totals (first ten levels, all bids and asks).
void CalcIndexPanelValues(const CUnitBase& u, const CurrQuote& q, BOOL fixedTime, BOOL deep,
                          const MarketTotals& totals, IndexDepthMemory* memory,
                          IndexPanelValues* v, const CHqDataMgr* store = nullptr);
