// Quote arithmetic and price rules: the packed volume, price decimals and scale, limit-up and
// limit-down prices, turnover, average price, price/earnings ratio, big trades and warrants.
#include "datastore/classify/quotemath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/settings/usersettings.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/basedata/financefields.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localstkmng.h"

// Computes the figures shown beside a security from its store record and its current quote.
// Decimals come first: GetPriceDecimals sets the step used by the price unit, the scaled integers
// and the limit rules. Limits are decided by market, then name and class, then a percentage or,
// for warrants, the move of the underlying share. Missing input yields a neutral value, which
// differs by method: 0, 0.001, the previous close or 7654321. Warrants and extended quotes need
// g_pHqDataMgr; the rest works on the records passed in.
char g_szNoLimitCodes[101] = {};

namespace {

bool Begins(const char* code, const char* prefix) {
  return std::strncmp(code, prefix, std::strlen(prefix)) == 0;
}

bool IsShareClass(int c) {
  return c == kClassSzAShare || c == kClassSzBShare || c == kClassSzSmeBoard ||
         c == kClassSzGrowthBoard || c == kClassShAShare || c == kClassShBShare;
}

bool IsExtended(const StockInfo* info) {
  return info->nMarket >= 2 && info->nMarket <= 125 && info->nRow >= kExtIndexBase;
}

// The rounding of the limit rules.
double Round501(double x) { return std::trunc(x + 0.501); }

// k is 100 or 1000, the steps in one currency unit. The rise is rounded before it is added, the
// fall is rounded once: with p 10.05, r 0.1 and k 100 the upper limit is 10.05 + 1.01 = 11.06 and
// the lower one is 904.5 rounded to 905, so 9.05. The extra 0.001 in Round501 carries halves
// stored slightly low.
double PercentLimit(double p, double r, bool upper, int k) {
  if (upper) {
    double t = Round501(k * p * r);
    return Round501(k * (p + t / k)) / k;
  }
  return Round501(k * p * (1 - r)) / k;
}

float ExtSnapshotLimit(const StockInfo* info, bool upper) {
  if (!g_pHqDataMgr) return 0;
  CurrQuote q;
  ExtQuoteInfo ext;
  g_pHqDataMgr->GetCurrQuote(info, &q, nullptr, &ext);
  float v;
  // The price sits at a byte offset in the record, so it is copied out instead of read through a
  // cast pointer.
  std::memcpy(&v, reinterpret_cast<const BYTE*>(&ext) + (upper ? kExtLimitUpOffset
                                                                : kExtLimitDownOffset),
              sizeof v);
  return v;
}

// The related securities of a warrant (at most 100 entries) that exist in the store.
int RelatedRecords(const StockInfo* warrant, const StockInfo** out, int capacity) {
  if (!g_pHqDataMgr) return 0;
  RelationRecord rel[100];
  int n = g_pHqDataMgr->FindRelatedStocks(warrant, rel, 100);
  int k = 0;
  // Entries the store does not hold are skipped, so the result can be smaller than the number of
  // relations, in the same order.
  for (int i = 0; i < n && k < capacity; ++i) {
    const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(rel[i].Code, rel[i].nMarket);
    if (s) out[k++] = s;
  }
  return k;
}

float Finance(const StockInfo* info, int field) { return info->fFinance[field]; }

}  // namespace

// Volume 12 with fraction 34 gives 1234 for an extended quote in mode 1 and 12.34 for a domestic
// one.
double GetPackedVolume(BOOL extended, const CurrQuote* quote) {
  if (!quote) return 0.0;
  int fraction = GetVolumeFraction(*quote);
  if (extended) {
    if (GetVolumeMode(*quote) == 1) return quote->dwVolume * 100.0 + fraction;
  } else if (fraction >= 1 && fraction <= 99) {
    return quote->dwVolume + fraction * 0.01;
  }
  return quote->dwVolume;
}

DWORD ClampToDword(double v) {
  // Written as a negation so that NaN, which fails every comparison, also ends here. Both range
  // checks must precede the cast, which is undefined for a value outside 32 bits.
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<DWORD>(v);
}

void SetBarVolumeAmount(const StockInfo* info, BarRecord* bar, const CurrQuote* quote,
                        const ExtQuoteInfo* ext, double volume, int inUnits, int isIndex) {
  if (!info || !bar || !quote) return;
  bool overflow = false;
  if (inUnits) {
    const double v = volume * info->fVolUnit;
    // 50,000,000 units of 100 make 5e9, too much for 32 bits: the bar keeps 50,000,000 with size
    // 100 and the mark 0xC3 (195), and GetTickVolume multiplies them back.
    if (!isIndex && v > 4.29e9) {
      bar->dwVolume = ClampToDword(volume);
      bar->wCount[0] = 0;
      bar->byExtra[2] = static_cast<BYTE>(std::clamp(static_cast<int>(info->fVolUnit), 0, 255));
      bar->byExtra[3] = 0xC3;
      overflow = true;
    } else {
      bar->dwVolume = ClampToDword(v);
    }
  } else {
    bar->dwVolume = ClampToDword(volume);
  }
  // These types leave here with the raw amount, without fAmountFactor and without the index and
  // type-2 rules below.
  if (info->nType == 3 || info->nType == 12) {
    std::memcpy(&bar->fAmount, reinterpret_cast<const BYTE*>(quote) + 56, 4);
    if (!overflow) std::memcpy(&bar->dwExtra, reinterpret_cast<const BYTE*>(quote) + 142, 4);
    return;
  }
  bar->fAmount = static_cast<float>(static_cast<double>(quote->fAmount) * info->fAmountFactor);
  // The size and the mark share the bar's last word with the fields written below, so nothing may
  // be stored there after an overflow.
  if (overflow) return;
  if (isIndex) {
    bar->wCount[0] = static_cast<WORD>(quote->dwBuyVol[0]);
    bar->wCount[1] = static_cast<WORD>(quote->dwSellVol[0]);
  } else if (info->nType == 2 && ext) {
    std::memcpy(&bar->dwExtra, reinterpret_cast<const BYTE*>(ext) + 84, 4);
  } else {
    // Clearing the word also clears byte 31, where a leftover 195 would make GetTickVolume
    // multiply the volume.
    bar->dwExtra = 0;
  }
}

double GetVolumeEx(const StockInfo* info, const CurrQuote* quote) {
  if (!quote) return 0.0;
  if (!info) return quote->dwVolume;
  return GetPackedVolume(info->nMarket > 1, quote);
}

// ---- Decimals and scale -------------------------------------------------------------------------

int GetPriceDecimals(const StockInfo* info) {
  if (!info) return 0;
  // If no followed security is found, control falls through to the general rules below.
  if (IsLocalExternCode(info) && g_pLocalStkMng) {
    // A delisted instrument has the decimals of the security it follows.
    if (const LocalPtStkInfo* p = g_pLocalStkMng->FindPtStk(info->Code)) {
      const char* org = p->OrgCode;
      return std::strncmp(org, "58", 2) == 0 || std::strncmp(org, "03", 2) == 0 ||
                     std::strncmp(org, "900", 3) == 0
                 ? 3
                 : 2;
    }
  }
  if (IsExtended(info)) {
    // Type, previous close and decimals are taken from the manager's own record for this market
    // and code; without one the result is 0.
    const StockInfo* rec = g_pHqDataMgr ? g_pHqDataMgr->FindExtStock(info->nMarket, info->Code)
                                        : nullptr;
    if (!rec) return 0;
    if (rec->nType == 5) return 2;
    // A previous close of 0.85 gives 4 decimals here, one of 1.20 the record's own number.
    if (rec->nMarket == 74 && rec->fPrevClose > 0.0001f && rec->fPrevClose < 1.0f - 0.0001f)
      return 4;
    return rec->nExtDecimals;
  }
  // Must stay ahead of the prefix tests, or an index whose code matches one of them would get 3
  // decimals.
  if (IsIndexStock(info)) return 2;
  const char* code = info->Code;
  if (info->nMarket == 1 && code[0] == '9' && std::atol(code) <= 998999) return 3;
  static const char* const kThree[] = {"42", "15", "16", "17", "18", "5", "03", "08"};
  for (const char* p : kThree)
    if (Begins(code, p)) return 3;
  if (info->nMarket == 1) {
    if (code[0] == '2') return 3;
    bool xs3 = g_pBlockCfgData && g_pBlockCfgData->GetSHGZ_XS3();
    // With the switch on, 113001 and 019547 have 3 decimals while 000300 keeps 2.
    if (xs3 && (code[0] == '1' || (code[0] == '0' && code[1] != '0'))) return 3;
    return 2;
  }
  if (info->nMarket == 0) return code[0] == '1' ? 3 : 2;
  return 2;
}

int GetPriceUnit(const StockInfo* info) {
  if (!info) return 100;
  int decimals = GetPriceDecimals(info);
  if (info->nMarket > 1 && decimals > 3) return 10000;
  // Bond classes use 1000 even when their prices have 2 decimals.
  if (decimals == 3 || IsBondClass(GetStockClass(info))) return 1000;
  return 100;
}

int GetShowDecimals(int decimals, const PriceViewSettings* view) {
  if (!view) return 2;
  if (decimals < 0) decimals = 0;
  // A security with 3 decimals shows 3, 3 and 4 in modes 0, 1 and 2; one with none shows 2, 0 and
  // 1.
  switch (view->nMode) {
    case 0: return decimals >= 3 ? 3 : 2;
    case 1: return decimals > 4 ? 4 : decimals;
    case 2: return decimals + 1 > 4 ? 4 : decimals + 1;
    default: return view->nDecimals >= 0 && view->nDecimals <= 4 ? view->nDecimals : 2;
  }
}

const char* GetPriceFormat(int decimals, const PriceViewSettings* view) {
  static const char* const kFormats[5] = {"%-.0f", "%-.1f", "%-.2f", "%-.3f", "%-.4f"};
  return kFormats[PriceFormatPlaces(decimals, view)];
}

int PriceFormatPlaces(int decimals, const PriceViewSettings* view) {
  const int d = GetShowDecimals(decimals, view);
  // The result indexes the five formats of GetPriceFormat, so it has to stay within 0 to 4.
  return d >= 0 && d <= 4 ? d : 2;
}

const char* GetWidthPriceFormat(int decimals) {
  static const char* const kFormats[5] = {"%9.0f", "%9.1f", "%9.2f", "%9.3f", "%9.4f"};
  return decimals >= 0 && decimals <= 4 ? kFormats[decimals] : "%9.2f";
}

namespace {
// Decimals of the scaled integer: the security's own for an extended security of type byte 4 or
// with more than 3 decimals, else 3.
int ScaleDecimals(const StockInfo* info) {
  if (!info || !IsExtended(info)) return 3;
  int d = GetPriceDecimals(info);
  // An extended security with 2 decimals scales by 2 for type byte 4 and by 3 otherwise.
  // IntToPrice and PriceToInt both depend on this number, so a stored value returns at the scale
  // it was written with.
  return (info->nType == 4 || d > 3) ? d : 3;
}
}  // namespace

float IntToPrice(const StockInfo* info, LONG value) {
  int d = ScaleDecimals(info);
  if (d == 3) return static_cast<float>(value * 0.001);
  return static_cast<float>(value / std::pow(10.0, d));
}

LONG PriceToInt(const StockInfo* info, float price) {
  int d = ScaleDecimals(info);
  // With 3 decimals 12.345 becomes 12345.503 and is cut to 12345; the 0.003 above one half absorbs
  // float error.
  return static_cast<LONG>(std::trunc(price * std::pow(10.0, d) + 0.503));
}

// ---- Limits -------------------------------------------------------------------------------------

float CalcPriceLimit(const StockInfo* info, float reference, BOOL upper) {
  if (!info) return 0;
  double p = reference;
  if (info->nMarket > 1) {
    if (info->nMarket == 44) return ExtSnapshotLimit(info, upper);
    if (info->nMarket == 50) return 0;
    if (info->nType == 3 || info->nType == 12) {
      float limit = ExtSnapshotLimit(info, upper);
      // A snapshot price of zero counts as not delivered, and the limit is then worked out from
      // the ratio in fDetail120: 0.05 on a reference of 4000 gives 4200 and 3800, unrounded.
      if (limit > 0.00009f) return limit;
      double q = info->fDetail120;
      if (q > 0.0001 && p > 0.0001) return static_cast<float>(upper ? p * (1 + q) : p * (1 - q));
      return 0;
    }
    return 0;
  }
  if (IsIndexStock(info)) return 0;   // an index has no price limit
  short c = GetStockClass(info);
  int k = GetPriceDecimals(info) == 3 ? 1000 : 100;
  if (IsShareClass(c)) {
    // A share whose name starts with N, or whose list date equals the date of the code table, has
    // no limit.
    if (info->Name[0] == 'N') return 0;
    if (info->lListDate == g_lCodeTableDate) return 0;
  }
  // The codes are searched as one string. The test for an empty code matters because strstr finds
  // an empty string at once, which would lift the limit.
  if (info->Code[0] && std::strstr(g_szNoLimitCodes, info->Code)) return 0;
  if (info->nMarket == 1 && info->Code[0] == '7') return 0;
  if (IsShareClass(c)) {
    const char* name = info->Name;
    // This stands before the growth-board ratio, so such a name gets 5% there as well: 4.20 gives
    // 4.41 and 3.99.
    if (std::strstr(name, "ST") || name[0] == 'S' || Begins(name, "XDS") || Begins(name, "XRS") ||
        Begins(name, "DRS"))
      return static_cast<float>(PercentLimit(p, 0.05, upper, k));
  }
  if (c == kClassSzNeeq) {
    if (Begins(info->Code, "40") || Begins(info->Code, "42"))
      return static_cast<float>(PercentLimit(p, 0.05, upper, k));
    return 0;
  }
  if (c == kClassSzWarrant || c == kClassShWarrant) {
    double result = 0;
    double w = info->fPrevClose, e = Finance(info, kFinWXZC);
    // A missing exercise ratio counts as one share per warrant.
    if (e < 0.0001) e = 1;
    const StockInfo* related[100];
    int n = RelatedRecords(info, related, 100);
    for (int i = 0; i < n; ++i) {
      const StockInfo* u = related[i];
      double up = u->fPrevClose;
      if (w < 0.0001 || up < 0.0001) continue;
      short uc = GetStockClass(u);
      double limit;
      if (uc == kClassShAShare) {
        // The underlying is an A share, so this inner call cannot reach the warrant branch again.
        limit = CalcPriceLimit(u, static_cast<float>(up), upper);
      } else if (uc == kClassSzAShare || uc == kClassSzSmeBoard || uc == kClassSzGrowthBoard) {
        // Unlike PercentLimit this keeps three decimals: 10.05 gives 11.055 up and 9.045 down.
        limit = upper ? std::trunc((up + std::trunc(up * 100 + 0.501) * 0.001) * 1000 + 0.501) * 0.001
                      : std::trunc(up * 900 + 0.501) * 0.001;
      } else {
        continue;
      }
      // The warrant moves by 1.25 times the share's largest move: from 1.000, with ratio 1 and a
      // share going from 10 to 11, the limit is 2.250. Downwards the same figures give a negative
      // value, which the next step replaces by 0 or 0.001.
      double value = upper ? w + (limit - up) * e * 1.25 : w - (up - limit) * e * 1.25;
      result = std::trunc(value * 1000 + 0.51) * 0.001;
      if (result < 0.0001) result = uc == kClassShAShare ? 0 : 0.001;
    }
    // For a cheap Shenzhen warrant a percentage of the reference price replaces the upper limit:
    // at a close of 0.05 it is 20%, so 0.060.
    if (c == kClassSzWarrant && upper && w > 0.0001 && w < 1.0)
      result = PercentLimit(p, w < 0.01 ? 0.5 : w < 0.1 ? 0.2 : 0.1, true, k);
    return static_cast<float>(result);
  }
  if (IsBondClass(c)) return 0;
  if (c == kClassSzGrowthBoard) {
    double r = 0.1;
    if (g_pBlockCfgData) {
      r = g_pBlockCfgData->GetCYBZDRatio();
      // A configured ratio near zero switches the growth-board limit off; without configuration it
      // is 10%.
      if (r < 0.0001) return 0;
    }
    return static_cast<float>(PercentLimit(p, r, upper, k));
  }
  return static_cast<float>(PercentLimit(p, 0.1, upper, k));
}

// ---- Derived figures ----------------------------------------------------------------------------

float CalcTurnoverRate(const StockInfo* info, double volume, float circulating, int period) {
  if (!info || circulating <= 0) return 0;
  double m = IsPlainShareClass(info->nMarket, info->Code) ? 1 : std::trunc(info->fVolUnit);
  double scale = IsLongPeriod(period) ? 10000 : 100;
  // With m 1, volume 500,000 and circulating 1000 (in ten thousands) the rate is 5 percent; a long
  // period yields 500 for the same input.
  return static_cast<float>(m * volume * scale / (circulating * 10000.0));
}

float GetAvgPrice(const StockInfo* info, const CurrQuote* quote, const float* otherValue) {
  if (!info) return 0.001f;
  if (info->nMarket == 70) return quote ? quote->fAvgPrice : 0.001f;
  if (info->nMarket > 1) return otherValue ? *otherValue : 0.001f;
  if (!quote) return info->fPrevClose;
  if ((info->nMarket == 0 && Begins(info->Code, "13")) ||
      (info->nMarket == 1 && info->Code[0] == '2'))
    return quote->fNow;
  if (IsIndexStock(info)) {
    // An index tries its average, then the second value, then the previous close.
    if (quote->fAvgPrice >= 0.001f) return quote->fAvgPrice;
    // The second index value slot of the quote.
    if (quote->fPrice2 > 0.001f) return quote->fPrice2;
    return quote->fPrevClose;
  }
  if (quote->dwVolume >= 1 && quote->fAmount >= 0.001f) {
    // For a unit of 100, 12 lots and fraction 34 make 1234 shares; an amount of 12340 then
    // averages 10.
    double shares = static_cast<double>(info->fVolUnit) * quote->dwVolume + GetVolumeFraction(*quote);
    if (shares > 0) return static_cast<float>(quote->fAmount / shares);
  }
  return quote->fPrevClose;
}

float CalcPeRatio(const StockInfo* info, const StockStatInfo* stat, const CurrQuote* quote) {
  // Stands for "no ratio"; callers have to recognise it before showing the number.
  const float kNone = 7654321.0f;
  if (!info || !quote) return kNone;
  if (info->nMarket > 1) {
    // These types return the open interest in place of a ratio.
    if (info->nType == 3 || info->nType == 12) return static_cast<float>(quote->dwOpenInterest);
    return kNone;
  }
  if (IsIndexStock(info)) {
    if (stat && stat->fIndexFig[2] > 0.0001f) return stat->fIndexFig[2];
    return kNone;
  }
  float zgb = Finance(info, kFinZGB);
  if (zgb > 1 && info->fReportMonths > 0) {
    // The profit is stretched to twelve months: 300 over 3 months on 1000 shares is 1.2 a share,
    // so a price of 24 gives 20. A loss gives no ratio.
    double e = Finance(info, kFinJLY) * 12.0 / info->fReportMonths / zgb;
    if (e > 0.0001) return static_cast<float>((quote->fNow > 0.0001f ? quote->fNow : quote->fPrevClose) / e);
  }
  return kNone;
}

double GetTickVolume(const BarRecord& bar, BOOL plain) {
  if (!plain && bar.byExtra[3] == 195) return static_cast<double>(bar.dwVolume) * bar.byExtra[2];
  return bar.dwVolume;
}

BOOL IsBigTrade(double v, const StockInfo* info, const CurrQuote* quote, float price) {
  if (!info) return FALSE;
  int m = info->nMarket;
  // Volume in these markets is compared with a hundred times the setting: 500 means 50,000.
  if (m == 31 || m == 48 || m == 71) return v >= UserSettings.HligtNowVol * 100.0;
  if (IsFuturesStock(info, FALSE) && info->nType == 3 && quote)
    return v >= 100 && v > quote->dwOpenInterest / 2700.0;
  if (m > 1 || !IsShareClass(GetStockClass(info))) return FALSE;
  switch (UserSettings.HligtType) {
    case 2:
      // The percentage of circulating shares traded: 5000 lots against fLTAG 10000 is 0.5. The
      // small tolerance lets a trade that exactly meets the setting count.
      return info->fLTAG > 1 && v * 100 / (info->fLTAG * 100.0) > UserSettings.HligtHSL - 0.00009;
    case 1:
      return price > 0.00009f && v * 100 * price > UserSettings.HligtAmount * 10000.0 - 0.00009;
    default:
      return v >= UserSettings.HligtNowVol;
  }
}

const StockInfo* GetWarrantUnderlying(const StockInfo* warrant) {
  if (!warrant) return nullptr;
  short c = GetStockClass(warrant);
  if (c != kClassSzWarrant && c != kClassShWarrant) return nullptr;
  const StockInfo* related[100];
  int n = RelatedRecords(warrant, related, 100);
  for (int i = 0; i < n; ++i) {
    short uc = GetStockClass(related[i]);
    if (uc == kClassSzAShare || uc == kClassSzSmeBoard || uc == kClassSzGrowthBoard ||
        uc == kClassShAShare)
      return related[i];
  }
  return nullptr;
}

void CalcWarrantValues(const StockInfo* warrant, const CurrQuote* quote, float* leverage,
                       float* intrinsic, float* premium) {
  // The outputs get neutral values before the checks, so an early return still leaves them
  // defined.
  if (leverage) *leverage = 1;
  if (intrinsic) *intrinsic = 0;
  if (premium) *premium = 0;
  if (!warrant || !quote || !leverage || !intrinsic || !premium) return;
  double x = Finance(warrant, kFinTZMGJZ);
  int direction = GetWarrantDirection(warrant);
  const StockInfo* under = GetWarrantUnderlying(warrant);
  if (x < 0.0001 || direction == 0 || !under || !g_pHqDataMgr) return;
  CurrQuote uq;
  g_pHqDataMgr->GetCurrQuote(under, &uq, nullptr, nullptr);
  double f = uq.fNow >= 0.0001f ? uq.fNow : uq.fPrevClose;
  double p = quote->fNow >= 0.0001f ? quote->fNow : quote->fPrevClose;
  double e = Finance(warrant, kFinWXZC);
  if (e < 0.0001) e = 1;
  // Price per underlying share is p / e: a share at 10 and a warrant at 2 with ratio 0.5 give 10 /
  // 4 = 2.5.
  if (p > 0.0001) *leverage = static_cast<float>(f / (p / e));
  if (direction > 0) {
    *intrinsic = static_cast<float>((f - x) * e);
    // With strike 8, ratio 1, warrant 2.5 and share 10 the premium is 10.5 / 10 - 1, or 5%. The
    // other direction with strike 12 gives 1 - 9.5 / 10, again 5%. The intrinsic value may be
    // negative, as it is not cut at zero.
    if (p > 0.0001 && f > 0.0001) *premium = static_cast<float>(((p / e + x) / f - 1) * 100);
  } else {
    *intrinsic = static_cast<float>((x - f) * e);
    if (f > 0.0001) *premium = static_cast<float>((1 - (x - p / e) / f) * 100);
  }
}
