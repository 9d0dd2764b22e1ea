// Quote arithmetic and price rules: the volume with its fraction, price decimals and the scale of
// local files, limit-up and limit-down prices and the derived quote figures.
#pragma once

#include "platform/win/wintypes.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"

// The volume fraction (bits 6..12, hundredths of a lot) and the mode (bits 13..14) of the packed
// flag word.
inline int GetVolumeFraction(const CurrQuote& q) { return (q.wFlags >> 6) & 0x7F; }
inline int GetVolumeMode(const CurrQuote& q) { return (q.wFlags >> 13) & 3; }

// Extended with mode 01: volume x 100 + fraction; domestic with a fraction of 1 to 99: volume +
// fraction x 0.01; otherwise the volume.
double GetPackedVolume(BOOL extended, const CurrQuote* quote);
// GetPackedVolume with extended = market above 1; without a record the plain volume.
double GetVolumeEx(const StockInfo* info, const CurrQuote* quote);

// A day bar's volume, amount and last word from a snapshot: volume in trading units x the
// trading-unit size (a non-index above 4.29e9 keeps the units, marked 0xC3 in byte 31 with the
// size in byte 30), clamped to 32 bits; futures and options take the raw fields at 56 and 142;
// an index keeps its rising and falling counts; type 2 the extended record's field at 84.
void SetBarVolumeAmount(const StockInfo* info, BarRecord* bar, const CurrQuote* quote,
                        const ExtQuoteInfo* ext, double volume, int inUnits, int isIndex);
// A double as an unsigned 32-bit count: negatives and NaN 0, above UINT32_MAX clamped.
DWORD ClampToDword(double v);

// ---- Price decimals, scale, limits and derived figures -----------------------------------------

// The codes without a price limit, as the quote host sends them at login (at most 100
// characters; the login answer's decoder writes it).
extern char g_szNoLimitCodes[101];

// What a view shows of prices: mode 0 three decimals for securities with three or more, 1 the
// security's (at most 4), 2 one more (at most 4), another mode the fixed number.
struct PriceViewSettings {
  int nMode;
  int nDecimals;
};

// The offsets in the 140-byte extended quote record of the exchange's limit-up and limit-down
// prices (floats).
constexpr int kExtLimitUpOffset = 0;
constexpr int kExtLimitDownOffset = 4;

int GetPriceDecimals(const StockInfo* info);
// 100, 1000 or 10000: the factor between a price and the integer of the local day files.
int GetPriceUnit(const StockInfo* info);
int GetShowDecimals(int decimals, const PriceViewSettings* view);
const char* GetPriceFormat(int decimals, const PriceViewSettings* view);
// The decimals of GetPriceFormat, for "%-.*f".
int PriceFormatPlaces(int decimals, const PriceViewSettings* view);
const char* GetWidthPriceFormat(int decimals);
// The scaled integer of local files: value / 10^decimals for an extended security of type byte 4
// or with more than 3 decimals, else value x 0.001; and back with the rounding of +0.503.
float IntToPrice(const StockInfo* info, LONG value);
LONG PriceToInt(const StockInfo* info, float price);
// Limit-up (upper 1) or limit-down price for the reference price; 0 means no limit (indices).
float CalcPriceLimit(const StockInfo* info, float reference, BOOL upper);
float CalcTurnoverRate(const StockInfo* info, double volume, float circulating, int period);
float GetAvgPrice(const StockInfo* info, const CurrQuote* quote, const float* otherValue);
float CalcPeRatio(const StockInfo* info, const StockStatInfo* stat, const CurrQuote* quote);
// The bar's (or tick's) volume; with plain 0 and kind byte 195 at 31, times the byte at 30.
double GetTickVolume(const BarRecord& bar, BOOL plain);
BOOL IsBigTrade(double lots, const StockInfo* info, const CurrQuote* quote, float price);
const StockInfo* GetWarrantUnderlying(const StockInfo* warrant);
void CalcWarrantValues(const StockInfo* warrant, const CurrQuote* quote, float* leverage,
                       float* intrinsic, float* premium);
