// CalcStockPanelValues and CalcIndexPanelValues: the quote panel's value blocks from the snapshot
// copy, the security record, the sector configuration's bond valuations and the store.
#include "panels/panelvalues.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "comm/hqprotocol.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/basedata/financefields.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "units/unitbase.h"

// Computes the numbers shown in the quote panel, one calculation for ordinary securities and one
// for indices. Both clear the output first and fill a field when its inputs are usable, so zero
// stands for a value that could not be worked out. The index calculation reads these six reference
// quotes by position and adds the Shenzhen part, the Shanghai part or both, as IndexScopeOf
// decides. Its depth directions depend on the memory the caller keeps between calls. The small
// predicates classify a security by its code.
const char kIndexRefCodes[6][7] = {"399001", "399002", "399003", "999999", "999998", "999997"};

namespace {

bool Begins(const char* s, const char* p) { return std::strncmp(s, p, std::strlen(p)) == 0; }

float Fin(const StockInfo* s, int k) { return s->fFinance[k]; }

}  // namespace

// Matches by code alone, without looking at the market; a unit flagged as a sector index counts as
// well.
BOOL IsCrossMarketIndex(const CUnitBase& u) {
  const StockInfo* s = u.GetStock();
  if (!s) return FALSE;
  static const char* const kCodes[] = {"399300", "000300", "399903", "000903", "000905"};
  for (const char* c : kCodes)
    if (std::strcmp(s->Code, c) == 0) return TRUE;
  return u.m_bSectorIndex ? TRUE : FALSE;
}

// The cross-market test has to come first, since such an index also has a market of its own.
// Without a security the result is 0. The result also indexes the arrays of IndexDepthMemory, so
// it must stay within 0 to 2.
int IndexScopeOf(const CUnitBase& u) {
  if (IsCrossMarketIndex(u)) return 2;
  const StockInfo* s = u.GetStock();
  return s && s->nMarket != 0 ? 1 : 0;
}

BOOL IsBreadthIndex(const StockInfo* s) {
  if (!s) return FALSE;
  for (const char* c : {"880005", "880015", "880025", "880035"})
    if (std::strcmp(s->Code, c) == 0) return TRUE;
  return FALSE;
}

BOOL IsMarketStatIndex(const StockInfo* s) {
  return s && (std::strcmp(s->Code, "880001") == 0 || std::strcmp(s->Code, "880002") == 0);
}

BOOL CodeInList(const char* list, const char* code) {
  const size_t n = code ? std::strlen(code) : 0;
  if (!list || n == 0) return FALSE;
  // Whole codes only: a code inside a longer one does not count.
  for (const char* p = std::strstr(list, code); p; p = std::strstr(p + 1, code)) {
    // For 600000 in "1600000,600000" the first hit follows a "1" and is rejected; the search
    // resumes one character later and accepts the second, which stands between a comma and the
    // end.
    const bool before = p == list || !std::isalnum(static_cast<unsigned char>(p[-1]));
    const bool after = !std::isalnum(static_cast<unsigned char>(p[n]));
    if (before && after) return TRUE;
  }
  return FALSE;
}

int PanelMinuteIndex(const StockInfo* s, const CurrQuote& q) {
  // Both callers divide by the minute only when it is above 0, so a missing security leaves the
  // volume ratio at 0.
  if (!s) return 0;
  SessionTable t;
  GetSessionTable(&t, s);
  return GetCurMinuteIndex(t, &q);
}

void CalcStockPanelValues(const CUnitBase& u, const CurrQuote& q, const BookLevels6to10& ext,
                          BOOL level2, BOOL fixedTime, StockPanelValues* out,
                          const CHqDataMgr* store) {
  if (!out) return;
  *out = StockPanelValues{};
  StockPanelValues& v = *out;
  const StockInfo* s = u.GetStock();
  // The output is cleared by now, so a unit without a security yields zeros and not values of the
  // one before.
  if (!s) return;
  if (!store) store = g_pHqDataMgr;
  v.prevClose = q.fPrevClose;
  // At a fixed time the book, average price, high, low, outer, inner and current volumes stay 0,
  // and the amplitude with them because it needs high and low.
  if (!fixedTime) {
    // Sums in 64 bits: ten levels of 32-bit volumes overflow a signed 32-bit sum.
    long long bid = 0, ask = 0;
    for (int i = 0; i < 5; ++i) {
      bid += q.dwBuyVol[i];
      ask += q.dwSellVol[i];
      if (level2) {
        bid += ext.dwBuyVol[i];
        ask += ext.dwSellVol[i];
      }
    }
    // The limits are symmetric, so a sum that is too large in either direction shows as plus or
    // minus 2147483647 and does not change sign.
    auto clamp32 = [](long long x) {
      return static_cast<LONG>(x > 0x7FFFFFFFLL ? 0x7FFFFFFFLL : (x < -0x7FFFFFFFLL ? -0x7FFFFFFFLL : x));
    };
    v.bidVolumeSum = clamp32(bid);
    v.askVolumeSum = clamp32(ask);
    // Uses the unclamped sums. Bids of 300 against asks of 100 give (300 - 100) * 100 / 400 = 50;
    // an empty book skips the division and stays 0.
    if (bid + ask != 0) v.bidAskRatio = static_cast<float>((bid - ask) * 100.0 / static_cast<double>(bid + ask));
    v.bidAskDiff = clamp32(bid - ask);
    for (int i = 0; i < 5; ++i) {
      v.bidPrice[i] = q.fBuyPrice[i];
      v.bidVolume[i] = q.dwBuyVol[i];
      v.askPrice[i] = q.fSellPrice[i];
      v.askVolume[i] = q.dwSellVol[i];
    }
    v.avgPrice = GetAvgPrice(s, &q, nullptr);
  }
  // The matched auction price while there is no last price.
  v.price = q.fNow;
  const int m = s->nMarket;
  const bool home = !(m >= 2 && m <= 7) && !(m >= 10 && m <= 127);
  // With no last price yet, equal best bid and ask are taken as the matched price: 10.00 on both
  // sides shows 10.00, and the change below is worked out from it.
  if (home && q.fNow < 0.00009f && q.fBuyPrice[0] > 0.00009f &&
      std::fabs(q.fBuyPrice[0] - q.fSellPrice[0]) < 0.00009f)
    v.price = q.fBuyPrice[0];
  if (v.price > 0.0001f && v.prevClose > 0.0001f) v.change = v.price - v.prevClose;
  v.open = q.fOpen;
  if (!fixedTime) {
    v.high = q.fHigh;
    v.low = q.fLow;
  }
  if (v.prevClose > 0.0001f) {
    v.changePct = v.change / v.prevClose * 100.0f;
    if (v.high > 0.0001f && v.low > 0.0001f) v.amplitudePct = (v.high - v.low) / v.prevClose * 100.0f;
    // Falls back to the previous close and not to v.price, so the matched auction price does not
    // enter the market value.
    const float p = q.fNow > 0.0001f ? +q.fNow : +v.prevClose;
    // Multiplied in double and narrowed at the end: a price of 10 and a share difference of 500
    // give 10 * 500 * 10000 = 50000000.
    v.marketValue = static_cast<float>(static_cast<double>(p) * (Fin(s, kFinZGB) - Fin(s, kFinHG)) * 10000.0);
  }
  v.volume = q.dwVolume;
  v.amount = q.fAmount;
  v.tradeCount = q.dwExtra1;
  if (!fixedTime) {
    v.outerVolume = static_cast<DWORD>(q.lOutside);
    v.innerVolume = static_cast<DWORD>(q.lInside);
    v.curVolume = static_cast<DWORD>(q.lNowVol);
  }
  // The volume ratio; the matched auction volume before the first trade.
  double ratioVolume = q.dwVolume;
  if (home && q.fNow < 0.0001f && q.fBuyPrice[0] > 0.0001f &&
      std::fabs(q.fBuyPrice[0] - q.fSellPrice[0]) < 0.0003f)
    ratioVolume = q.dwBuyVol[0];
  const int minute = PanelMinuteIndex(s, q);
  // Volume per minute against the base: 12000 after 60 minutes with a base of 100 gives 200 / 100
  // = 2. The checks keep both divisors above 0.
  if (minute > 0 && s->lVolBase > 0 && ratioVolume > 0)
    v.volumeRatio = static_cast<float>(ratioVolume / minute / s->lVolBase);
  v.totalShares = Fin(s, kFinZGB);
  v.floatShares = s->fLTAG;
  // The field holds the bits of a float; an ordinary conversion would turn the bit pattern into a
  // large number.
  std::memcpy(&v.iopv, &q.dwExtra2, sizeof v.iopv);
  // Needs iopv from the line above and must run before turnover, earnings and net assets per
  // share, which all use the replaced share counts.
  if (u.m_bGradedFund && q.fAvgPrice > 0.0001f && v.iopv > 0.0001f)
    v.totalShares = v.floatShares = q.fAvgPrice * 100.0f;
  // With a volume unit of 100, a volume of 5000 and 10000 floating shares this is 500000 / 1000000
  // = 0.5 percent.
  if (v.floatShares > 1) v.turnoverPct = s->fVolUnit * static_cast<float>(q.dwVolume) / (v.floatShares * 100.0f);
  if (v.totalShares > 1 && s->fReportMonths > 0) {
    // Scales the reported earnings to twelve months: 300 over 3 months on 1000 shares is 1.2 a
    // share, so a price of 12 gives a ratio of 10. A loss leaves pe at 0.
    const double perShare = Fin(s, kFinJLY) * 12.0 / s->fReportMonths / v.totalShares;
    if (perShare > 0.0001) v.pe = static_cast<float>((v.price > 0.0001f ? v.price : v.prevClose) / perShare);
  }
  if (u.m_bBondClass && g_pBlockCfgData) {
    if (const CsiBondEntry* b = g_pBlockCfgData->FindCsiBond(m, s->Code)) {
      v.valuationDate = b->lDate;
      v.valuation = b->fValue[0];
      v.valYield = b->fValue[1];
      v.duration = b->fValue[2];
      v.convexity = b->fValue[3];
      v.interest = b->fValue[4];
    }
  }
  v.quoteExtra = q.fAvgPrice;
  // The two low bits are not part of the yield; the rest counts hundredths, so 1402 becomes 350
  // and then 3.50.
  v.yieldToMaturity = static_cast<float>((q.wFlags >> 2) * 0.01);
  if (!IsInSpecialStockList(s)) {
    if (u.m_bEtf && m == 0) v.prevIopv = v.quoteExtra * 0.01f;
    if (u.m_bEtf && m == 1 && store) {
      char code[9];
      std::snprintf(code, sizeof code, "%s", s->Code);
      // The previous value is the previous close of a companion code that differs in its sixth
      // character, for example 510051 for 510050. If the lookup fails, prevIopv stays 0.
      code[5] = '1';
      CurrQuote ref{};
      if (store->GetCurrQuoteByCode(&ref, code, 1, nullptr, nullptr)) v.prevIopv = ref.fPrevClose;
    }
  } else {
    v.iopv = 0;
  }
  const float ref = q.fPrevClose;
  v.upLimit = CalcPriceLimit(s, ref, TRUE);
  v.downLimit = CalcPriceLimit(s, ref, FALSE);
  if (u.m_bClass12or1) CalcWarrantValues(s, &q, &v.leverage, &v.warrantValue, &v.warrantPremiumPct);
  const float storedNav = Fin(s, kFinTZMGJZ);
  // A stored figure wins; the quotient is used when that figure is 0 and there are enough shares
  // to divide by.
  v.netAssetsPerShare = (v.totalShares <= 1 || storedNav != 0) ? storedNav : Fin(s, kFinJZC) / v.totalShares;
  if (v.totalShares > 1) v.eps = Fin(s, kFinJLY) / v.totalShares;
  // Runs last so that it overrides everything set above. Market value and the bond valuations are
  // not cleared.
  if (CodeInList(g_szHiddenFinanceCodes, s->Code)) {
    v.pe = v.turnoverPct = v.totalShares = v.floatShares = v.quoteExtra = v.yieldToMaturity = 0;
    v.iopv = v.prevIopv = v.netAssetsPerShare = v.eps = 0;
    v.leverage = v.warrantValue = v.warrantPremiumPct = 0;
    v.financeHidden = TRUE;
  }
}

void CalcIndexPanelValues(const CUnitBase& u, const CurrQuote& q, BOOL fixedTime, BOOL deep,
                          const MarketTotals& totals, IndexDepthMemory* memory,
                          IndexPanelValues* out, const CHqDataMgr* store) {
  if (!out) return;
  if (!store) store = g_pHqDataMgr;
  // Zeroed before the lookups, so without a store all reference amounts add up to 0.
  CurrQuote ref[6] = {};
  BookLevels6to10 book[6] = {};
  for (int i = 0; i < 6 && store; ++i) store->GetCurrQuoteByCode(&ref[i], kIndexRefCodes[i], -1, &book[i], nullptr);
  *out = IndexPanelValues{};
  IndexPanelValues& v = *out;
  v.prevClose = q.fPrevClose;
  // Leaves before the depth memory is touched, so a fixed-time view does not disturb the stored
  // directions.
  if (fixedTime) return;
  const int scope = IndexScopeOf(u);
  const bool sz = scope != 1, sh = scope != 0;
  // Amounts of 3 for Shenzhen and 4 for Shanghai give 3 in scope 0, 4 in scope 1 and 7 in scope 2.
  auto pick = [&](float a, float b) { return (sz ? a : 0.0f) + (sh ? b : 0.0f); };
  v.amountA = pick(ref[1].fAmount, ref[4].fAmount);
  v.amountB = pick(ref[2].fAmount, ref[5].fAmount);
  // The composites carry the per-kind amounts in their book fields (+60, +64, +68, +100, +104).
  v.amountFund = pick(ref[0].fBuyPrice[0], ref[3].fBuyPrice[0]);
  v.amountBond = pick(ref[0].fBuyPrice[1], ref[3].fBuyPrice[1]);
  v.amountGovBond = pick(ref[0].fBuyPrice[2], ref[3].fBuyPrice[2]);
  v.amountWarrant = pick(ref[0].fSellPrice[0], ref[3].fSellPrice[0]);
  v.amountOther = pick(ref[0].fSellPrice[1], ref[3].fSellPrice[1]);
  // The market's book totals: 999997's quote and book extension, Shenzhen then Shanghai.
  const CurrQuote& t = ref[5];
  const BookLevels6to10& e = book[5];
  v.buy1Total = pick(t.fBuyPrice[0], t.fSellPrice[0]);
  v.sell1Total = pick(t.fBuyPrice[1], t.fSellPrice[1]);
  if (deep) {
    v.buyDepthTotal = pick(e.fBuyPrice[0], e.fSellPrice[0]);
    v.sellDepthTotal = pick(e.fBuyPrice[1], e.fSellPrice[1]);
  } else {
    v.buyDepthTotal = pick(t.fBuyPrice[3], t.fSellPrice[3]);
    v.sellDepthTotal = pick(t.fBuyPrice[4], t.fSellPrice[4]);
  }
  float eb[24];   // the book extension record as 32-bit floats
  // Copying the bytes lets the record be read as floats whatever its declared field types; eb[3]
  // is byte 12. The record must be at least the 96 bytes of eb.
  std::memcpy(eb, &e, sizeof eb);
  v.buyAllTotal = pick(eb[3], eb[13]);     // +12 / +52
  v.sellAllTotal = pick(eb[4], eb[14]);    // +16 / +56
  if (memory) {
    // The first value is just remembered. After 100, a 105 sets the direction to 1, then 103 sets
    // -1, and another 103 keeps -1, so the last movement stays visible while the total stands
    // still.
    auto follow = [](float now, float& last, short& dir) {
      if (last > 0.0001f) {
        if (now - last > 0.0001f) dir = 1;
        else if (now - last < -0.0001f) dir = -1;
      }
      last = now;
    };
    follow(v.buyDepthTotal, memory->lastBuy[scope], memory->buyDir[scope]);
    follow(v.sellDepthTotal, memory->lastSell[scope], memory->sellDir[scope]);
  }
  v.open = q.fOpen;
  v.high = q.fHigh;
  v.low = q.fLow;
  v.volume = q.dwVolume;
  v.amount = q.fAmount;
  // For an index the first book volumes carry the counts of rising and falling securities, not
  // order sizes.
  v.advancing = q.dwBuyVol[0];
  v.declining = q.dwSellVol[0];
  v.extraValue = q.fUnmatched;
  v.last = q.fNow;
  if (v.last > 0.0001f && v.prevClose > 0.0001f) {
    v.change = v.last - v.prevClose;
    v.changePct = v.change / v.prevClose * 100.0f;
  }
  if (v.prevClose > 0) {
    // Both ends must be present; a missing low would otherwise make the whole high count as the
    // range.
    const float range = v.high > 0.0001f && v.low > 0.0001f ? v.high - v.low : 0.0f;
    v.amplitudePct = range / v.prevClose * 100.0f;
  }
  if (totals.totalFloatShares * 10 > 1) {
    // Summed in double, since two 32-bit volumes can exceed the 32-bit range.
    double vol = 0;
    if (sz) vol += static_cast<double>(ref[1].dwVolume) + ref[2].dwVolume;
    if (sh) vol += static_cast<double>(ref[4].dwVolume) + ref[5].dwVolume;
    v.turnoverPct = static_cast<float>(vol / totals.totalFloatShares);
  }
  v.avgPrice = GetAvgPrice(u.GetStock(), &q, nullptr);
  const int minute = PanelMinuteIndex(u.GetStock(), q);
  if (minute > 0 && u.GetStock() && u.GetStock()->lVolBase > 0)
    v.volumeRatio = static_cast<float>(static_cast<double>(v.volume) / minute / u.GetStock()->lVolBase);
}
