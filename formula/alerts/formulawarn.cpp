// Formula alerts: the bar bucket and snapshot tests, one bar read per period shared by the records
// of that period, and one output buffer for the whole pass.
#include "formula/alerts/formulawarn.h"

#include <cmath>
#include <cstring>
#include <string>

#include "app/settings/periodtable.h"
#include "datastore/classify/sessions.h"
#include "extlibs/vandel/vandel.h"

namespace {

constexpr BYTE kSelectionKind = 1;
constexpr BYTE kAdjustForward = 1;

// The length is bounded by the field because a name may fill it without a terminating zero; CodeOf
// does the same for codes.
std::string NameOf(const WarnFormulaItem& r) {
  return std::string(r.Name, strnlen(r.Name, sizeof r.Name));
}

std::string CodeOf(const StockInfo* s) { return std::string(s->Code, strnlen(s->Code, sizeof s->Code)); }

bool IsInvalid(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  // As a float this pattern is a finite, very large negative number, so the NaN test alone would
  // miss it and the 0.1 limit in CalcFormulaWarn would take it for a signal.
  return bits == 0xF8F8F8F8u || std::isnan(v);
}

}  // namespace

int NeedFormulaCalc(WarnGpState& st, const WarnFormulaItem& rec, int r, const StockInfo* s,
                    const CurrQuote& q, int t) {
  if (!s || r < 0 || r >= kWarnFormulaCount) return 0;
  // Day periods and markets above 1 skip the bucket test and keep true, so they are recomputed on
  // every call.
  bool bucketChanged = true;
  if (!IsDayPeriod(rec.nPeriod) && s->nMarket <= 1) {
    SessionTable sessions{};
    GetMarketSessions(s->nMarket == 1, &sessions);
    bucketChanged = MinuteToBarIndex(t, rec.nPeriod, sessions) !=
                    MinuteToBarIndex(st.minute[r], rec.nPeriod, sessions);
  }
  bool quoteChanged = std::fabs((double)st.last.fNow - q.fNow) >= 0.0001 ||
                      st.last.dwVolume != q.dwVolume || st.last.dwStamp != q.dwStamp;
  // Within the same bar and with an unchanged snapshot nothing is stored, so the next call still
  // compares with the minute of the last evaluation.
  if (!bucketChanged && !quoteChanged) return 0;
  st.minute[r] = (short)t;
  return 1;
}

// Records are handled in order, and the bars are read again only when the period differs from that
// of the record before. Records of one period next to each other therefore share a read.
std::vector<int> CalcFormulaWarn(CMainCalcInterface* engine, CCalcBase* calc,
                                 WarnFormulaItem* formulas, WarnGpState& st, const StockInfo* s,
                                 const CurrQuote& q, int t) {
  std::vector<int> kinds;
  if (!engine || !calc || !formulas || !s) return kinds;
  const std::string code = CodeOf(s);
  int heldPeriod = -1, n = 0;
  float* out = nullptr;
  for (int r = 0; r < kWarnFormulaCount; ++r) {
    WarnFormulaItem& rec = formulas[r];
    if (rec.nFormula == -1 || !rec.bEnabled) continue;
    // The saved name identifies the formula, and the number is refreshed from it on each pass. A
    // name the engine does not find frees the record with number -1.
    tag_INDEXINFO* info = engine->GetIndexInfo(kSelectionKind, NameOf(rec).c_str());
    if (!info) {
      rec.nFormula = -1;
      rec.nPeriod = 4;
      continue;
    }
    rec.nFormula = info->nIndexNo;
    if (!NeedFormulaCalc(st, rec, r, s, q, t)) continue;
    if (heldPeriod < 0 || heldPeriod != rec.nPeriod) {
      n = calc->ReadBarsByCount(code.c_str(), s->nMarket, (short)rec.nPeriod, -1, kAdjustForward, 0);
      heldPeriod = rec.nPeriod;
    }
    if (n < 1) continue;
    // The bar count can differ between periods, so the buffer is released and made anew for each
    // record, sized to the current n.
    calc->DelOutBuf(out);
    out = calc->NewOutBuf(n);
    if (!out) break;
    float* outs[VANDEL_MAX_OUTPUTS] = {out};
    info = engine->GetIndexInfo(kSelectionKind, rec.nFormula);
    if (!info) break;
    // The record's own parameters are put into the engine's formula before Calc, because other
    // records or windows may use the same formula with different values.
    for (int k = 0; k < 16; ++k) VandelSetParamValue(info, k, rec.nPeriod, rec.Params[k]);
    if (calc->Calc(kSelectionKind, rec.nFormula, outs, (int)(info->dwFlags & 0x10000), nullptr,
                   nullptr) < 0)
      continue;
    // Only the newest bar decides: with 200 bars it is out[199]. Formula number 7 is reported as
    // kind 107.
    float v = out[n - 1];
    if (!IsInvalid(v) && std::fabs(v) > 0.1) kinds.push_back(rec.nFormula + kFormulaWarnKindBase);
  }
  // The snapshot is stored after the loop, so every record is tested against the same earlier one.
  // Storing it inside would make later records see no change.
  st.last = q;
  calc->DelOutBuf(out);
  return kinds;
}
