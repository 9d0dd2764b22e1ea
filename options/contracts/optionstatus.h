// The two status texts a quote panel shows for an option: the trading phase with its
// restrictions, and the listing state with the remaining days and adjustments.
#pragma once

#include <cstddef>

#include "records/stockrecs.h"

// The phase text ("连续交易 单位10000", "全天停牌", a restriction such as "限制卖开") into out
// (GB); 1 when the state is to be highlighted.
int GetOptionTradingStatusText(char* out, size_t size, const ExtQuoteInfo& quote,
                               const ExtStockInfo& info);
// The listing state, remaining days (from ServerDate) and adjustments (" 剩余12天", " 有调整")
// into out (GB); 1 when the text is to be highlighted.
int GetOptionExpiryText(char* out, size_t size, int market, const ExtStockInfo& info);
