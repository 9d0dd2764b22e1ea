// The break prices of the securities' condition-alert items: found by market and code, and set
// by the charts' dragged break lines.
#pragma once

#include "formula/alerts/warnrecords.h"
#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

extern const char* const kWarnCondFullText;   // "条件预警的品种太多,不能再加入!"

// The index of the item of (market, code) in w.cond; -1 when there is none.
int FindWarnCondItem(const WarnRecords& w, int market, const char* code);
// Sets the upper (which 1) or lower (2) break price of the security's item, rounded to the
// decimals; a new item is put first while fewer than 5000 exist, else the owner is told and
// nothing changes. FALSE when nothing was set.
BOOL SetWarnBreakPrice(WarnRecords& w, HWND owner, const StockInfo* security, int decimals,
                       int which, float price);
