// Builds the engine's records: field copies from the snapshot and the security record (figures in
// the store's ten-thousands become units), and bars with their time and rounded prices.
#include "formula/calcrecords.h"

#include <cstring>

#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hisperiod.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel.h"
#include "formula/calcstock.h"
#include "formula/datetool.h"
#include "options/contracts/optionterms.h"
#include "options/contracts/optionvalue.h"

namespace {

template <class T>
void CopyAt(void* dst, size_t dstOff, const void* src, size_t srcOff, size_t n = sizeof(T)) {
  std::memcpy(static_cast<BYTE*>(dst) + dstOff, static_cast<const BYTE*>(src) + srcOff, n);
}

float F(const StockInfo& s, size_t off) {
  float v;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(&s) + off, sizeof v);
  return v;
}

// An option's leverage, intrinsic value and premium percent, its theoretical price, delta and
// implied volatility in place of three share figures, and the days to expiry in place of the ratio.
void FillOptionFigures(const StockInfo& s, CalcStockRecord* out) {
  CurrQuote q{};
  ExtQuoteInfo x{};
  ExtStockInfo ext{};
  if (!g_pHqDataMgr || !g_pHqDataMgr->GetExtQuote(&s, &q, nullptr, &x, &ext)) return;
  float leverage = 0, intrinsic = 0, premium = 0;
  CalcQQValueInfo(&s, &q, &x, &intrinsic, nullptr, &premium, &leverage, nullptr, nullptr, nullptr);
  out->afClass[0] = leverage;
  out->afClass[1] = intrinsic;
  out->afClass[2] = premium;
  float price = 0, delta = 0, impliedVol = 0;
  CalcQQGreeks(&s, &q, &x, &price, &delta, nullptr, nullptr, nullptr, nullptr, &impliedVol);
  out->afAssets[3] = price;
  out->fUndistributed = delta;
  out->fAdjNetPerShare = impliedVol;
  OptionContractTerms t;
  GetOptionContractTerms(ext, &t);
  out->fRatio177 = 0;
  if (t.expiryDate > kUnknownExpiryDate) {
    const LONG a = CDateTool::DateToDays(ServerDate, 1);
    const LONG b = CDateTool::DateToDays(t.expiryDate, 1);
    if (a && b) out->fRatio177 = static_cast<float>(b - a);
  }
}

bool IsDomestic(const StockInfo* info) { return info && info->nMarket <= 1; }

// A price rounded to the decimals, taken and given by value (the bar record is packed).
float Rounded(float v, int decimals) {
  FormatFloat_XS(&v, decimals);
  return v;
}

// The snapshot's unmatched volume only for the domestic markets, and only while it traded.
bool TakesUnmatched(const StockInfo* info, const CurrQuote& q) {
  return IsDomestic(info) && q.fOpen > 0.0001f && q.fNow > 0.0001f;
}

}  // namespace

void BarTimeToNTime(int period, const BarRecord& bar, tag_NTime* out) {
  std::memset(out, 0, sizeof *out);
  if (hisperiod::IsSecond(period)) {
    LONG date = 0, second = 0;
    CDateTool::LongTimeToDate(static_cast<DWORD>(bar.lDate), &date, &second);
    out->year = static_cast<WORD>(date / 10000);
    out->month = static_cast<BYTE>(date % 10000 / 100);
    out->day = static_cast<BYTE>(date % 100);
    out->hour = static_cast<BYTE>(second / 3600);
    out->minute = static_cast<BYTE>(second % 3600 / 60);
    out->second = static_cast<BYTE>(second % 60);
    return;
  }
  if (hisperiod::IsMinute(period)) {
    int d = bar.t.wDate, m = bar.t.wMinutes;
    out->year = static_cast<WORD>(d / 2048 + 2004);
    out->month = static_cast<BYTE>(d % 2048 / 100);
    out->day = static_cast<BYTE>(d % 2048 % 100);
    out->hour = static_cast<BYTE>(m / 60);
    out->minute = static_cast<BYTE>(m % 60);
    return;
  }
  LONG v = bar.lDate;
  out->year = static_cast<WORD>(v / 10000);
  out->month = static_cast<BYTE>(v % 10000 / 100);
  out->day = static_cast<BYTE>(v % 100);
}

void FillCalcBars(const StockInfo* info, int period, const BarRecord* bars, int count,
                  CalcBarRecord* out) {
  const bool domestic = IsDomestic(info);
  const bool index = info && IsIndexStock(info);
  // The decimals follow the price unit (10000: 4, 1000: 3, else 2).
  int decimals = 2;
  if (domestic) {
    int unit = GetPriceUnit(info);
    decimals = unit == 10000 ? 4 : (unit == 1000 ? 3 : 2);
  }
  const BYTE type = info ? info->nType : 0;
  for (int i = 0; i < count; ++i) {
    const BarRecord& b = bars[i];
    CalcBarRecord& o = out[i];
    BarTimeToNTime(period, b, &o.time);
    o.fOpen = b.fOpen;
    o.fHigh = b.fHigh;
    o.fLow = b.fLow;
    o.fClose = b.fClose;
    o.fAmount = b.fAmount;
    if (domestic) {
      o.fOpen = Rounded(o.fOpen, decimals);
      o.fHigh = Rounded(o.fHigh, decimals);
      o.fLow = Rounded(o.fLow, decimals);
      o.fClose = Rounded(o.fClose, decimals);
    }
    double vol = GetTickVolume(b, index ? TRUE : FALSE);
    if (hisperiod::IsLong(period)) vol *= 100;
    o.fVolume = static_cast<float>(vol);
    o.dwExtra = 0;
    if (index) {
      if (o.time.year >= 1997) o.dwExtra = b.dwExtra;
    } else if (type == 3 || type == 12 || type == 2) {
      o.dwExtra = b.dwExtra;
    }
  }
}

void FillCalcHqRecord(const StockInfo* info, const CurrQuote& q, const float* extension,
                      CalcHqRecord* out) {
  std::memset(out, 0, sizeof *out);
  CopyAt<BYTE>(out, 0, &q, 0, 28);
  CopyAt<BYTE>(out, 28, &q, 32, 20);
  if (TakesUnmatched(info, q)) out->fUnmatched = q.fUnmatched;
  out->cFlags = static_cast<BYTE>(q.wFlags & 3);
  out->dwExtra1 = q.dwExtra1;
  out->dwExtra2 = q.dwExtra2;
  const bool index = info && IsIndexStock(info);
  if (!index) {
    CopyAt<BYTE>(out, 61, &q, 60, 80);
  } else {
    CopyAt<DWORD>(out, 61, &q, 28);
    CopyAt<DWORD>(out, 65, &q, 56);
    CopyAt<DWORD>(out, 69, &q, 80);
    CopyAt<DWORD>(out, 73, &q, 120);
  }
  if (!info) return;
  float fraction = info->fQuoteValue * 0.01f;
  out->fPercent = fraction;
  float pct = info->fQuoteValue;
  // A fall of 100 % or more has no previous close to divide back to: the stored one.
  out->fBasePrice = q.fNow > 0.0001f && pct > -999 && pct < 999 && 1 + fraction > 0.0001f
                        ? q.fNow / (1 + fraction)
                        : q.fPrevClose;
  out->fAvgPrice = GetAvgPrice(info, &q, extension);
  out->nDecimals = static_cast<int16_t>(GetPriceDecimals(info));
  // An index: the first two extra figures of its statistics record, plus today's change while the
  // record is older than the code table, else plus its third extra figure.
  const int at = index && g_pHqDataMgr ? g_pHqDataMgr->GetIndexOf(info) : -1;
  const StockStatInfo* st = at >= 0 ? g_pHqDataMgr->GetStatInfoByIndex(at) : nullptr;
  if (st && q.fPrevClose > 0.0001f) {
    const bool older = st->lIndexDate < g_lCodeTableDate && q.fNow >= 0.0001f;
    const float today = older ? (q.fNow - q.fPrevClose) / q.fPrevClose * 100 : +st->fIndexExtra[2];
    out->fIndexFigure = st->fIndexExtra[0] + st->fIndexExtra[1] + today;
  }
}

void FillCalcHqLiteRecord(const StockInfo* info, const CurrQuote& q, CalcHqLiteRecord* out) {
  std::memset(out, 0, sizeof *out);
  CopyAt<WORD>(out, 0, &q, 0);
  CopyAt<BYTE>(out, 2, &q, 4, 20);
  CopyAt<BYTE>(out, 22, &q, 32, 20);
  if (TakesUnmatched(info, q)) out->fUnmatched = q.fUnmatched;
  out->cFlags = static_cast<BYTE>(q.wFlags & 3);
  if (info && IsIndexStock(info)) {
    static const size_t kFrom[9] = {28, 56, 80, 120, 60, 64, 68, 100, 104};
    for (int k = 0; k < 9; ++k) CopyAt<DWORD>(out, 47 + 4 * k, &q, kFrom[k]);
    return;
  }
  out->fBuyPrice1 = q.fBuyPrice[0];
  out->fSellPrice1 = q.fSellPrice[0];
  for (int k = 0; k < 3; ++k) {
    out->afBuyPrice[k] = q.fBuyPrice[k];
    out->adwBuyVol[k] = q.dwBuyVol[k];
    out->afSellPrice[k] = q.fSellPrice[k];
    out->adwSellVol[k] = q.dwSellVol[k];
  }
}

void FillCalcStockRecord(const StockInfo& s, CalcStockRecord* out) {
  std::memset(out, 0, sizeof *out);
  std::memcpy(out->acName, s.Name, 8);
  out->nLotSize = static_cast<int16_t>(s.fVolUnit);
  out->lVolBase = s.lVolBase;
  const BYTE cls = s.nType;
  if (s.nMarket <= 1) {
    SessionTable t;
    GetSessionTable(&t, &s);
    int last = 900;
    for (int k = 0; k < 4; ++k) {
      bool used = t.sTime[k][0] != t.sTime[k][1];
      if (used) last = t.sTime[k][1];
      out->anSession[2 * k] = static_cast<int16_t>(used ? t.sTime[k][0] : last);
      out->anSession[2 * k + 1] = static_cast<int16_t>(used ? t.sTime[k][1] : last);
    }
  } else if (g_pHqDataMgr) {
    if (const StockTimeInfo* tt = g_pHqDataMgr->GetExtTimeTable(static_cast<short>(s.wTimeSlot))) {
      for (int k = 0; k < 4; ++k) {
        out->anSession[2 * k] = static_cast<int16_t>(tt->wOpen[k]);
        out->anSession[2 * k + 1] = static_cast<int16_t>(tt->wClose[k]);
      }
      out->anSessionExt[0] = static_cast<int16_t>(tt->wDayStart);
      out->anSessionExt[1] = static_cast<int16_t>(tt->wDayEnd);
    }
    out->nExtSlot = static_cast<int16_t>(s.wTimeSlot);
  }
  if (g_pHqDataMgr) {
    int index = g_pHqDataMgr->GetIndexOf(&s);
    if (const StockStatInfo* stat = index >= 0 ? g_pHqDataMgr->GetStatInfoByIndex(index) : nullptr) {
      const BYTE* p = reinterpret_cast<const BYTE*>(stat);
      out->acStat[0] = p[227];
      out->acStat[1] = p[229];
      out->acStat[2] = p[231];
    }
  }
  out->bClass3 = cls == 3;
  out->bClass2 = cls == 2;
  if (cls == 3) {
    out->nExtra42 = static_cast<int16_t>(s.lDetail112);
    const float detail = s.fDetail116;
    LONG bits;
    std::memcpy(&bits, &detail, sizeof bits);
    out->lDetail44 = bits;
  } else {
    if (cls == 12 && g_pHqDataMgr) {
      ExtStockInfo ext{};
      if (g_pHqDataMgr->GetExtQuote(&s, nullptr, nullptr, nullptr, &ext))
        out->nExtra42 = static_cast<int16_t>(ext.dwProductFigure);
    }
    float tick = 1;
    for (int k = GetPriceDecimals(&s); k > 0; --k) tick *= 0.1f;
    out->fPriceTick = tick;
  }
  out->bOption = cls == 12;
  out->fCirculating = s.fLTAG * 10000;
  out->lListDate = s.lListDate;
  out->nRegion = s.nRegion;
  out->nIndustry = s.nIndustry;
  out->fTotal = F(s, 136) * 10000;
  out->fFqrfrg = F(s, 144);
  out->fFrg = F(s, 148);
  out->fBShares = F(s, 152) * 10000;
  out->fHShares = F(s, 156) * 10000;
  for (int k = 0; k < 4; ++k) out->afAssets[k] = F(s, 164 + 4 * k) * 10000;
  out->fLongInvest = F(s, 180);
  for (int k = 0; k < 15; ++k) out->afFinance[k] = F(s, 184 + 4 * k) * 10000;
  const int m = s.nMarket;
  out->fUndistributed = (m == 31 || m == 48 || m == 71 || m == 74) ? F(s, 244) : F(s, 244) * 10000;
  out->fAdjNetPerShare = F(s, 248);
  if (IsGradedFund(&s) && g_pHqDataMgr) {
    CurrQuote q{};
    if (g_pHqDataMgr->GetCurrQuote(&s, &q, nullptr, nullptr)) out->fAdjNetPerShare = q.fPrice2;
  }
  const float netAssets = F(s, 196), total = F(s, 136);
  out->fRatio177 = netAssets > 0.0001f ? F(s, 240) / netAssets * 100 : 0;
  const short stockClass = GetStockClass(&s);
  if (cls == 12 || m == 32) {
    FillOptionFigures(s, out);
  } else if (stockClass == kClassSzWarrant || stockClass == kClassShWarrant) {
    out->afClass[0] = 1;
    CurrQuote q{};
    if (g_pHqDataMgr && g_pHqDataMgr->GetCurrQuote(&s, &q, nullptr, nullptr)) {
      float leverage = 1, intrinsic = 0, premium = 0;  // the packed record's fields by value
      CalcWarrantValues(&s, &q, &leverage, &intrinsic, &premium);
      out->afClass[0] = leverage;
      out->afClass[1] = intrinsic;
      out->afClass[2] = premium;
    }
  } else if (total > 1) {
    out->afClass[0] = F(s, 244) / total;
    out->afClass[1] = s.fReportMonths > 0 ? F(s, 240) * 12 / s.fReportMonths / total : 0;
    out->afClass[2] = F(s, 192) / total;
  }
  out->fNetPerShare = (out->fAdjNetPerShare > 0.0001f || out->fAdjNetPerShare < -0.0001f)
                          ? out->fAdjNetPerShare
                          : (total > 0.0001f ? netAssets / total : 0);
  const float assets = F(s, 164);
  out->fEquityRatio = assets > 0.0001f ? netAssets / assets : 0;
}

int FillCalcHqInfo(const char* code, short setcode, int kind, const void* source, void* out,
                   int count, int unused1, int unused2, const float* extension) {
  if (count < 1 || !source || !out) return 0;
  const StockInfo* info = FindCalcStock(code, setcode);
  switch (kind) {
    case 102:
      FillCalcHqRecord(info, *static_cast<const CurrQuote*>(source), extension,
                       static_cast<CalcHqRecord*>(out));
      return 1;
    case 104:
      FillCalcHqLiteRecord(info, *static_cast<const CurrQuote*>(source),
                           static_cast<CalcHqLiteRecord*>(out));
      return 1;
    case 105:
      FillCalcStockRecord(*static_cast<const StockInfo*>(source), static_cast<CalcStockRecord*>(out));
      return 1;
    default:
      break;
  }
  if (kind >= 0 && kind <= 24)
    FillCalcBars(info, kind, static_cast<const BarRecord*>(source), count,
                 static_cast<CalcBarRecord*>(out));
  return 1;
}
