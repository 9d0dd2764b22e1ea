// The formula alerts of one security: whether an alert formula must be recomputed (its bar bucket
// or the snapshot changed) and its computation over the formula engine on the calculation thread.
#pragma once

#include <unordered_map>
#include <vector>

#include "formula/alerts/warnrecords.h"
#include "records/stockrecs.h"

class CMainCalcInterface;
class CCalcBase;

// Per security: the minute of the day each alert formula was last evaluated at, and the snapshot
// of that evaluation.
struct WarnGpState {
  short minute[kWarnFormulaCount] = {};
  CurrQuote last = {};
};
using FormulaWarnState = std::unordered_map<int, WarnGpState>;

// 1 when record r must be recomputed for the security at minute t (hour * 60 + minute); the minute
// is then stored.
int NeedFormulaCalc(WarnGpState& st, const WarnFormulaItem& rec, int r, const StockInfo* s,
                    const CurrQuote& q, int t);

// Evaluates every enabled alert formula of the records for the security; returns the kinds to
// report (formula number + 100). A record whose formula the engine no longer has becomes free.
// The caller holds the evaluation lock.
std::vector<int> CalcFormulaWarn(CMainCalcInterface* engine, CCalcBase* calc,
                                 WarnFormulaItem* formulas, WarnGpState& st, const StockInfo* s,
                                 const CurrQuote& q, int t);
