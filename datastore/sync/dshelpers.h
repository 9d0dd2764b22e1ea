// Helpers of the extended markets: trading sessions of a time record, staleness of an extended
// quote, futures product codes, currency codes, the attribute name tables, the status text of a
// security, and the futures and option expiry rules.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

// The (opening, closing) pairs of the time record; pairs after the last valid one repeat the last
// closing time as empty sessions. A pair whose opening is 0 or equals its closing ends the list.
// Returns the number of valid pairs.
int ExtTimeToSessions(const StockTimeInfo* timeRec, WORD sessions[4][2]);
// 1 when the extended quote's trading date lies before today (night-session rules for a day that
// runs past midnight), and 1 without a quote or a time record.
BOOL IsExtQuoteStale(int market, const ExtQuoteInfo* quote, const StockTimeInfo* timeRec);
// Type byte 2: the top byte; 3 and 12: the upper 16 bits / 10000; others the upper 16 bits;
// without a security 2.
int GetPackedDayField(const StockInfo* info, DWORD value);
// ISO currency code for 1..56, else the empty text.
const char* GetCurrencyCode(int index);
// The product part of a futures code (static buffer, at most 10 characters).
const char* GetFuturesProductCode(int market, const char* code);

// Name tables: GB texts (shown through ToTradStr); an unknown code gives the empty text.
const char* GetWarrantKindName(char code);
const char* GetExerciseStyleName(char code);
const char* GetOptionSideName(BOOL call);
const char* GetOptionSideNameCP(char cp, BOOL flag);
const char* GetFundTypeName(char code);
const char* GetFundPlanStatusName(char code);
// GetFundStateName (basedataloader.h) names the state of a fund-table row.

// The status bytes of a security that GetTradeStatusText reads.
struct TradeStatusBytes {
  char cListing;     // listing kind: 'T', 'B', 'O'
  char cTradeMode;   // listing kind: 'B', 'C', 'M', 'O', 'T'
  int nMakers;       // market makers ('M')
  char cFirstDay;    // 'Y', 'D', 'N'
  char cExRights;    // 'E', 'D', 'A'
  char cSuspension;  // 'T', 'H'
};
// The status text (GB) into out; `listing` selects the listing texts.
void GetTradeStatusText(BOOL listing, const TradeStatusBytes& status, char* out, size_t size);
// A third-board security's status text (GB) from its extended information record: the four
// status characters at 265 (listing status, layer, transfer mode) and the market makers at 263.
// The ex-rights and suspension bytes are in no record: they stay unset. Empty without a record.
void GetThirdBoardText(BOOL listing, const ExtStockInfo* info, char* out, size_t size);

// The expiry rule's description (GB) of its kind (100..106) and number into out; empty for any
// other kind.
void FormatExpiryRule(int kind, int number, char* out, size_t size);

// Days of the month (February: 29 in years divisible by 4 but not 100, and by 400).
int LastDayOfMonth(int year, int month);
// The last trading date (yyyymmdd) of the contract YYMM by the rule (100..106) and count; 0 for
// any other rule.
LONG ComputeExpiryDate(int yymm, int rule, int count);
// The rule's text with the count (static buffer); the empty text for any other rule.
const char* GetExpiryRuleText(int rule, int count);
