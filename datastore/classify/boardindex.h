// The board index that goes with a security (the Shenzhen boards' indices, the Shanghai
// composite, the index futures' indices, the Hong Kong and extended markets' indices), and the
// related security of a kind.
#pragma once

#include "platform/win/wintypes.h"

struct StockInfo;

// The security index of the board index of the record, -1 when none; withOptions also follows
// options to their underlying.
int GetBoardIndex(const StockInfo* info, BOOL withOptions);
int GetBoardIndexOfStock(int index, BOOL withOptions);

// The related security of a kind: 1 the dual listing, 2 the board index (without options), 3 the
// sector index, 4 the underlying (relatedstocks.h finds them); -1 for any other kind.
int GetRelatedIndex(int kind, const StockInfo* info);
// Whether trading is logged in, installed by the trading side while its host runs (the dual
// listing looks in more markets then); without it trading counts as logged out.
using TradeLoginState = BOOL (*)();
void SetTradeLoginState(TradeLoginState state);
