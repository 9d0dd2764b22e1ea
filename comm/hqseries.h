// Rules of the series decoders that need no connection: the limit-board state of the per-trade
// list, the per-trade and per-order filters, and the K-line page of the bar cache.
#pragma once

#include "platform/win/wintypes.h"
#include "records/intradayrecs.h"

// The program switch that sends today's minute line as request 1335 (off).
extern int g_bMinuteLineAlt;

// Limit-board states of the per-trade list.
enum LimitBoardState {
  kLimitNone = 0,
  kLimitUpSealed = 1,     // a sell trade at the upper limit
  kLimitUpOpened = 2,     // a trade below the upper limit while sealed
  kLimitDownSealed = 3,   // a buy trade at the lower limit
  kLimitDownOpened = 4,   // a trade above the lower limit while sealed
};

// One answer's step of the limit-board state over its kept records (prices x 10000 like the
// limits). A state below 0 becomes 0 and nothing is examined; without bExamine the state stays.
// At most one change: the first record that changes the state stops the scan, its time (clock
// seconds) goes to *pTime. TRUE when the state changed.
BOOL StepLimitBoard(int* pState, const TradeDetailRec* pRecs, int nCount, DWORD dwUpper,
                    DWORD dwLower, BOOL bExamine, LONG* pTime);

// The per-trade record is kept: time, price and volume nonzero and volume >= nMinVol.
inline bool KeepTradeDetail(const TradeDetailRec& r, int nMinVol) {
  return r.wTime && r.dwPrice && r.dwVolume && (long long)r.dwVolume >= nMinVol;
}
// The per-order record is kept: time nonzero, volume >= nMinVol and its side one of those the
// user's filter shows (bBuy 'B', bSell 'S', bOther every other side; all set by default).
inline bool KeepOrder(const OrderRec& r, int nMinVol, BOOL bBuy, BOOL bSell, BOOL bOther) {
  if (!r.wTime || (long long)r.dwVolume < nMinVol) return false;
  if (r.cSide == 'B') return bBuy != 0;
  if (r.cSide == 'S') return bSell != 0;
  return bOther != 0;
}

// The bar-cache page of a K-line request: offset / page size + 1 when the request asks a whole
// page at a page boundary, else 0 (not cached).
inline int KLineCachePage(int nOffset, int nCount, int nPageSize) {
  if (nPageSize <= 0 || nOffset < 0 || nCount != nPageSize || nOffset % nPageSize) return 0;
  return nOffset / nPageSize + 1;
}
