// The tool modules' quote callbacks (price and ticker record) and the hand-over of the three
// host-services callbacks to the trading host.
#include <cstring>

#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "formula/calcstock.h"
#include "formula/hostcallbacks.h"
#include "trade/tcdll.h"

namespace {

#pragma pack(push, 1)
struct TickerRecord {
  int16_t nDecimals;
  float fNow;
  float fPrevClose;
  float fVolume;
  float fTurnover;
  float fVolRatio;
};
#pragma pack(pop)
static_assert(sizeof(TickerRecord) == 22);

// Markets 0 and 1 by number, extended markets 2..125 when linked, else by code.
StockInfo* FindToolStock(const char* code, short setcode) {
  return code ? FindCalcStock(code, setcode) : nullptr;
}

}  // namespace

int StockPriceCallBack(char* code, short setcode, char* name, float* last, float* prevClose) {
  if (!IsStoreLoaded()) return 0;
  if (name) {
    // The buffer holds a name (at most 44 bytes and a NUL); a code is cut to that too.
    const StockInfo* s = FindToolStock(code, setcode);
    const char* text = s ? s->Name : (code ? code : "");
    size_t n = strnlen(text, sizeof s->Name - 1);
    std::memcpy(name, text, n);
    name[n] = 0;
  }
  CurrQuote q{};
  g_pHqDataMgr->GetCurrQuoteByCode(&q, code, setcode, nullptr, nullptr);
  if (last) *last = q.fNow;
  if (prevClose) *prevClose = q.fPrevClose;
  return 1;
}

int StockTickerCallBack(char* code, short setcode, void* out) {
  if (!out) return 1;
  TickerRecord r{};
  const StockInfo* s = IsStoreLoaded() ? FindToolStock(code, setcode) : nullptr;
  if (s) {
    CurrQuote q{};
    g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr);
    r.nDecimals = static_cast<int16_t>(GetPriceDecimals(s));
    r.fNow = q.fNow;
    r.fPrevClose = q.fPrevClose;
    r.fVolume = static_cast<float>(q.dwVolume);
    if (s->nMarket <= 1) {
      if (s->fLTAG > 1) r.fTurnover = s->fVolUnit * r.fVolume / (s->fLTAG * 100);
      SessionTable t;
      GetSessionTable(&t, s);
      int minute = GetCurMinuteIndex(t, &q);
      if (minute > 0 && s->lVolBase > 0)
        r.fVolRatio = r.fVolume / static_cast<float>(minute) / static_cast<float>(s->lVolBase);
    }
  }
  std::memcpy(out, &r, sizeof r);
  return 1;
}

void HandCallbacksToTradingHost() {
  JelkCallbacks cb{reinterpret_cast<JelkCallbackFn>(&CalcDataCallBack),
                   reinterpret_cast<JelkCallbackFn>(&CalcCmdCallBack),
                   reinterpret_cast<JelkCallbackFn>(&CalcInfoCallBack)};
  SetTcCallbacks(cb);
}
