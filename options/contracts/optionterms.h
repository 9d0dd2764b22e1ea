// Option contracts: which securities are options, the contract terms read from a contract's
// extended information, the option fields of its extended quote record and its figure cache.
#pragma once

#include <cstddef>

#include "records/stockrecs.h"

constexpr BYTE kOptionSecurityType = 12;
// The Hong Kong warrants and related products, valued like options whatever their type byte.
constexpr BYTE kHkWarrantMarket = 32;
// A price counts as present above this; strikes and underlying prices compare with kStrikeTolerance.
constexpr double kPricePresent = 0.00009;
constexpr double kStrikeTolerance = 0.0001;
// An expiry date not above this is unknown.
constexpr LONG kUnknownExpiryDate = 20100101;

// Type byte 12.
bool IsOptionContract(const StockInfo* s);
// The value and greek figures are computed for it: an option contract or a market-32 security.
bool HasOptionFigures(const StockInfo* s);

// The terms of one contract, copied out of its ExtStockInfo.
struct OptionContractTerms {
  char productCode[23];
  char productName[45];
  short underMarket;
  char underCode[23];
  int expiryMonth;          // YYMM
  char series;              // 'M' standard, 'A', 'B', ... adjusted
  float ratio;              // options per unit of the underlying
  float strike;
  float secondLevel;        // market 32: a further price level
  int expiryDate;           // yyyymmdd; not above kUnknownExpiryDate: unknown
  char productKind;         // market 32: 'C' call warrant, 'P' put warrant
  char exerciseStyle;       // 'E' European, anything else American
  char callPut;             // 'C' or 'P'
  char openRestricted;      // nonzero: opening positions is restricted
  char nearExpiry;          // nonzero: close to expiry
  signed char adjustments;  // adjustments of the terms
  char listingStatus;       // 'A' newly listed, 'E' existing
  int contractUnit;         // units of the underlying per contract
};
void GetOptionContractTerms(const ExtStockInfo& x, OptionContractTerms* out);
// The option fields of the terms into the record (the test and demo data side).
void SetOptionContractTerms(ExtStockInfo* x, const OptionContractTerms& t);

// The option fields of the 140-byte extended quote record. The historical volatility is where the
// formula engine's data callback reads it too; the extended host's quote answers do not carry the
// record yet, so these stay 0 until it does.
struct OptionQuoteFields {
  float refVolume;          // offset 28
  float histVolatility;     // offset 44, a fraction
  float priceOffset;        // offset 48
  int prevOpenInterest;     // offset 12
  int quoteDate;            // offset 97, yyyymmdd
  char phase;               // offset 105: 'S', 'C', 'T', 'B', 'E', 'V', 'P', 'U'
  char allDayHalt;          // offset 106: '1' suspended for the whole day
  char restriction;         // offset 107: '0' to '7'
};
void GetOptionQuoteFields(const ExtQuoteInfo& q, OptionQuoteFields* out);
void SetOptionQuoteFields(ExtQuoteInfo* q, const OptionQuoteFields& f);

// The figure cache in the contract's extended information: seven figures, a 16-bit stamp each
// (the monotonic second of its computation within a period of 65535 seconds, from 1; 0 for never)
// and the period of those stamps, shared by the record (a new period invalidates the older
// stamps).
enum OptionFigureSlot {
  kSlotPrice, kSlotDelta, kSlotGamma, kSlotTheta, kSlotVega, kSlotRho, kSlotImpliedVol,
  kFigureSlotCount
};
struct OptionFigureCache {
  float value[kFigureSlotCount];
  WORD stamp[kFigureSlotCount];
  WORD epoch;
};
constexpr size_t kFigureCacheOffset = 263;
void ReadFigureCache(const ExtStockInfo& x, OptionFigureCache* out);
void WriteFigureCache(ExtStockInfo* x, const OptionFigureCache& c);
