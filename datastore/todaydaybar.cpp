// Today's day record from the snapshot: net-value funds and Shanghai ETFs filled from the
// previous close or last price, prices scaled to the file's integers, index rise/fall counts.
#include "datastore/todaydaybar.h"

#include <cstring>

#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"

namespace {

// The negated test makes a NaN count as empty, while Missing returns false for it.
bool Empty(float v) { return !(v > 0.0001f); }
bool Missing(float v) { return v < 0.0001f; }
bool Begins(const char* code, const char* prefix) {
  return std::strncmp(code, prefix, std::strlen(prefix)) == 0;
}

DWORD Scaled(float price, int unit) {
  double v = (double)price * unit + 0.503;
  return v > 0 ? (DWORD)v : 0;
}

}  // namespace

BOOL MakeDayBarFromQuote(const StockInfo* info, const CurrQuote& quote, DayFileRecord* out) {
  if (!info || !out) return FALSE;
  // The extra zero byte ends the copy even when Code fills its whole array, so the string tests on
  // it stay in bounds.
  char code[sizeof info->Code + 1] = {};
  std::memcpy(code, info->Code, sizeof info->Code);
  float open = quote.fOpen, high = quote.fHigh, low = quote.fLow, close = quote.fNow;
  // Funds quoted at net value.
  if ((info->nMarket == 0 && Begins(code, "16")) || (info->nMarket == 1 && Begins(code, "519"))) {
    for (float* v : {&open, &close, &high, &low})
      if (Empty(*v)) *v = quote.fPrevClose;
    // Filling from the previous close can leave the range beside the last price. With a previous
    // close of 1.000 and a last price of 1.020, an empty high becomes 1.000 and is raised here to
    // 1.020.
    if (high < close) high = close;
    if (low > close) low = close;
  }
  if (info->nMarket == 1) {
    for (const char* p : {"510", "511", "512", "513", "518"})
      if (Begins(code, p)) {
        // An ETF with a last price but no range yet gets a flat bar and so passes the noRange
        // tests below.
        for (float* v : {&open, &high, &low})
          if (Empty(*v)) *v = close;
        break;
      }
  }
  const bool noRange = Missing(open) || Missing(high) || Missing(low);
  const bool index = IsIndexStock(info) != FALSE;
  // One missing price of the three is enough for noRange. An index may have zero volume, as its
  // volume is not tested.
  if ((quote.dwStamp == 0 && noRange) || Missing(close) || (!index && quote.dwVolume == 0 && noRange))
    return FALSE;

  DayFileRecord r;
  std::memset(&r, 0, sizeof r);
  r.lDate = g_lCodeTableDate;
  const int unit = GetPriceUnit(info);
  r.dwOpen = Scaled(open, unit);
  r.dwHigh = Scaled(high, unit);
  r.dwLow = Scaled(low, unit);
  r.dwClose = Scaled(close, unit);
  if (r.dwClose != 0) {
    // Runs after scaling, so it also catches a price that was present but rounded to 0.
    for (DWORD* v : {&r.dwOpen, &r.dwHigh, &r.dwLow})
      if (*v == 0) *v = r.dwClose;
  }
  r.fAmount = quote.fAmount;
  if (index) {
    r.dwVolume = quote.dwVolume;
    // For an index, the first buy and sell volumes carry the rising and falling counts, of which
    // the low 16 bits are stored.
    r.wUp = (WORD)(quote.dwBuyVol[0] & 0xFFFF);
    r.wDown = (WORD)(quote.dwSellVol[0] & 0xFFFF);
  } else if (IsPlainShareClass(info->nMarket, code)) {
    // Converts to shares and adds the remainder: a volume of 1234, a unit of 100 and a fraction of
    // 56 give 123456.
    r.dwVolume = (DWORD)((double)quote.dwVolume * info->fVolUnit + GetVolumeFraction(quote));
  } else {
    r.dwVolume = quote.dwVolume;
  }
  *out = r;
  return TRUE;
}

BOOL MakeTodayDayBar(const StockInfo* info, DayFileRecord* out) {
  if (!info || !out || !g_pHqDataMgr) return FALSE;
  CurrQuote q;
  // Zeroed first, so a field the store leaves unset reads as missing rather than as stack
  // contents.
  std::memset(&q, 0, sizeof q);
  if (!g_pHqDataMgr->GetCurrQuote(info, &q, nullptr, nullptr)) return FALSE;
  return MakeDayBarFromQuote(info, q, out);
}
