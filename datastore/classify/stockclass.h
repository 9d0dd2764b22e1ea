// Security classes derived from the market and the code, the class mask bits of the market lists,
// and the kind predicates (index, bond, fund, ETF, futures, local instrument and the like).
#pragma once

#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

// Class numbers of GetStockClass.
enum StockClass : short {
  kClassSzAShare = 0, kClassSzWarrant = 1, kClassSzGovBond = 2, kClassSzCorpBond = 3,
  kClassSzConvBond = 4, kClassSzRepo = 5, kClassSzFund = 6, kClassSzBShare = 7,
  kClassSzSmeBoard = 8, kClassSzGrowthBoard = 9, kClassOther = 10, kClassShAShare = 11,
  kClassShWarrant = 12, kClassShGovBond = 13, kClassShCorpBond = 14, kClassShConvBond = 15,
  kClassShRepo = 16, kClassShFund = 17, kClassShBShare = 18, kClassShOther = 19,
  kClassSzNeeq = 21
};
constexpr int kStockClassCount = 22;   // 0..21; class 20 is never produced

// Class mask bits of the market lists; mask 0 takes every non-index security, 153 the indices.
constexpr WORD kClassMaskAShare = 0x0001, kClassMaskBShare = 0x0002, kClassMaskFund = 0x0004,
               kClassMaskGovBond = 0x0008, kClassMaskCorpBond = 0x0010,
               kClassMaskWarrant = 0x0020, kClassMaskOther = 0x0040, kClassMaskSme = 0x0080,
               kClassMaskNeeq = 0x0100, kClassMaskGrowth = 0x0400;
constexpr WORD kClassMaskAllButIndex = 0;
constexpr WORD kClassMaskIndexOnly = 153;
// The mask bit of a class.
WORD GetClassMaskBit(int stockClass);

// "sz" for 0, "sh" for 1, "ds" for every other market.
const char* GetMarketPrefix(int market);

// The class of a code in a market, by its first three characters (and the numeric value of
// Shanghai codes beginning "0").
short GetStockClass(short market, const char* code);
inline short GetStockClass(const StockInfo* info) {
  return info ? GetStockClass(info->nMarket, info->Code) : static_cast<short>(kClassOther);
}

BOOL IsIndexCode(const char* code, int market);
BOOL IsIndexStock(const StockInfo* info);
BOOL IsBondClass(int stockClass);
BOOL IsPlainShareClass(short market, const char* code);
BOOL IsSectorIndexCode(const char* code, BOOL include8800);
BOOL Is880Code(const char* code);
// The trading hand-over's combination-order switch (off in this edition): with it, home-market
// codes beginning "888" are combination orders.
extern int g_bComboCodeOrders;
BOOL Is888Code(const StockInfo* info);
BOOL IsGzIndexCode(const StockInfo* info);
BOOL IsGradedFund(const StockInfo* info);
BOOL IsEtfCode(const StockInfo* info);
BOOL IsListedFundCode(const StockInfo* info);
BOOL IsFundCode(const StockInfo* info);
BOOL IsInSpecialStockList(const StockInfo* info);
BOOL IsMainIndex(const StockInfo* info);
// Position 0..17 in the list of main indices, or -1.
int GetMainIndexNo(const StockInfo* info);
BOOL IsLocalIndexCode(const StockInfo* info);
BOOL IsLocal397Code(const StockInfo* info);
BOOL IsLocalExternCode(const StockInfo* info);
BOOL IsLocalInstrument(const StockInfo* info);
BOOL IsFuturesMarket(int market, BOOL include42);
BOOL IsFuturesStock(const StockInfo* info, BOOL include42);
// The index entries of the stock-index futures market, "IF300", "IH50" and "IC500" (any case):
// no contracts.
BOOL IsIndexFuturesIndexCode(const char* code);
BOOL IsFuturesContractCode(const StockInfo* info);
int GetOptionUnderlyingMarket(int market);
BOOL IsSpecialMarketKind(int market, BOOL with8and9, BOOL with24and26);
BOOL IsStockLikeMarket(int extGroup);
BOOL IsExtGroupInMenu(int extGroup);
// 0 for a name shorter than three bytes; -1 for a put ("P" last or second to last); else 1.
int GetWarrantDirection(const StockInfo* info);
BOOL CanQuickTrade(const StockInfo* info);
// The trading part of the quick-order rule (the edition's trading switch, no alternative order
// window, no pending login hand-over), installed by the trading side while its host runs; without
// it trading takes no quick order.
using QuickOrderGate = BOOL (*)();
void SetQuickOrderGate(QuickOrderGate gate);
// Whether the security takes part in the fund-flow statistics: with aSharesOnly the A-share
// classes (0, 8, 9, 11); otherwise also warrants, B shares, listed funds, the sector indices and
// the main indices the statistics cover.
BOOL IsFundFlowGp(const StockInfo* info, BOOL aSharesOnly);
BOOL IsAmountMeaningful(const StockInfo* info, const CurrQuote* quote);

// A key of one market byte followed by a code text: the codes equal and, for markets 0 and 1,
// the key's market byte equal to the market.
BOOL MatchMarketCodeKey(const char* key, const char* code, int market);
BOOL MatchIndexMarket(int indexA, int marketA, int indexB, int marketB);
