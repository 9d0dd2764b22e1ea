// CFxtChart's bar layout and value ranges: which bars are visible, their width and centres,
// scrolling, each indicator's range over the visible bars and each window's axis range.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/settings/usersettings.h"
#include "formula/formulaglue.h"
#include "kline/fxtchart.h"

namespace {

// Each indicator range starts on these sentinels, and an end still there means that no value was
// found. The tolerance of 1.0 allows for rounding.
bool NearMaxSentinel(double v) { return std::fabs(v - kFxtMaxSentinel) < 1.0; }
bool NearMinSentinel(double v) { return std::fabs(v - kFxtMinSentinel) < 1.0; }

// Widens [*lo, *hi] by [lo2, hi2], ignoring sentinel ends on either side.
void Widen(double* hi, double* lo, double hi2, double lo2) {
  if (!NearMaxSentinel(hi2)) *hi = NearMaxSentinel(*hi) ? hi2 : std::max(*hi, hi2);
  if (!NearMinSentinel(lo2)) *lo = NearMinSentinel(*lo) ? lo2 : std::min(*lo, lo2);
}

}  // namespace

void CFxtChart::SetRect(const RECT& rc) {
  m_Rect = rc;
  LayoutWindows();
}

// Fits the loaded bars (N) into the wanted number of slots (W) and sets the shown count, the first
// and last bar, the step and the bar positions. With keep set, the view is not moved to the pinned
// bar.
void CFxtChart::CalcBarLayout(BOOL keep) {
  const int N = m_nLoaded;
  int W = m_nWanted;
  int& S = m_nShown;
  int& F = m_nFirst;
  int& L = m_nLast;
  // Three slots stay free at the right when the newest bar is in view: 100 wanted slots show 97
  // bars.
  S = std::max(L == N - 1 ? W - 3 : W, 0);
  const double P = m_Rect.right - m_nBand - m_Rect.left;
  m_dStep = W >= 1 ? P / W : P;
  if (N < W) {
    S = N;
    L = std::max(N - 1, 0);
    m_dStep = std::min(P / std::max(W, 1), 48.0);
  }
  const int fixedCount = m_bIndependent ? UserSettings.InitKNum2 : UserSettings.InitKNum;
  const bool fixed = fixedCount >= 20;
  if (!fixed && m_nStyle == kFxtPlainKind && N > 0) {
    if (m_nKeptWanted == 0) m_nKeptWanted = W;
    // An unchanged wanted count means that only the width may have changed, so the step is kept
    // and the count follows: a step of 8 on a width grown from 800 to 1200 turns 100 slots into
    // 150. A changed count keeps the step computed from it above.
    if (m_nKeptWanted == W && m_dKeptStep > 0.0001) {
      W = (int)(P / m_dKeptStep);
      m_dStep = m_dKeptStep;
    }
    // At most the bars kept a security, or all bars held once older pages came in.
    const int most = std::max(MaxKeptBars(), N) + 3;
    if (W > most) {
      W = most;
      m_dStep = P / W;
    }
    if (W < 1) W = 1;
    m_nKeptWanted = W;
    m_nWanted = W;
    S = std::max(L == N - 1 ? W - 3 : W, 0);
  }
  // The gap is a quarter of the step but at least 2 pixels: a step of 12 gives a body of 9 and a
  // gap of 3. Below 3 pixels the body gets at most 1.
  if (m_dStep >= 3) {
    m_dGap = std::max(m_dStep / 4, 2.0);
    m_dBody = m_dStep - m_dGap;
  } else {
    m_dBody = std::min(m_dStep, 1.0);
    m_dGap = std::max(m_dStep - m_dBody, 0.0);
  }
  F = L - S + 1;
  // The shown count can reach back past the first bar. With 200 bars, L 49 and S 100, F is -50, so
  // the view moves to bars 0 to 99. With only 50 bars, S shrinks to 50.
  if (F < 0) {
    L = std::min(L - F, N - 1);
    if (L < 0) L = 0;
    S = N > 0 ? L + 1 : 0;
    F = 0;
  }
  if (!keep && m_nPinned >= 0 && m_nPinned < N && Bars()) {
    for (int i = 0; i < S && i < N; ++i)
      if (Bars()[i].lDate == m_lPinnedDate) m_nPinned = i;
    // Half the shown bars, used to centre the pinned one: S 97 gives H 49, so bar 200 of 500 puts
    // bars 151 to 247 in view. Near either end the view stops at the first or last bar instead.
    const int H = (int)(S * 0.5 + 0.503);
    const int pin = m_nPinned;
    if (pin < H && pin + H < N) {
      F = 0;
      L = S - 1;
    } else if (pin >= H && pin + H < N) {
      F = pin - H;
      L = F + S - 1;
    } else if (pin >= H) {
      F = N - S;
      L = N - 1;
    }
    if (!m_bCursorHeld) m_nCursorBar = m_nPinned;
  }
  // Bars outside the view get positions too, counted from the first shown bar. With step 8, body 6
  // and F 10, bar 12 is centred at 19.
  for (int j = 0; j < N && j < (int)m_BarX.size(); ++j)
    m_BarX[(size_t)j] = (int)((j - F) * m_dStep + m_dBody * 0.5);
  if (!fixed && m_nStyle == kFxtPlainKind && N > 0) m_dKeptStep = m_dStep;
  // The windows read the indicators' maximum and minimum, so the indicators must be done first.
  for (FxtIndicator* ind = m_pIndicators; ind; ind = ind->next) CalcIndicatorRange(ind, F);
  for (int w = 0; w < m_nWindows; ++w) CalcWindowRange(w);  CalcAllAxisTicks();
}

// Moves the view by n bars, negative towards older ones, and returns 1 if it moved. The step stays
// the same, so only positions and ranges are recomputed.
int CFxtChart::ScrollBars(int n) {
  const int N = m_nLoaded;
  if (n == 0 || m_BarX.empty()) return 0;
  int& F = m_nFirst;
  int& L = m_nLast;
  int& S = m_nShown;
  const int d = F + n;
  if (n < 0) {
    if (F == 0) return 0;
    const int nf = std::max(d, 0);
    const int moved = nf - F;
    F = nf;
    L += moved;
    // Leaving the newest bar fills the slots kept free at the right. With 500 bars, 100 wanted and
    // 97 shown, scrolling by -5 gives F 398 and L 494, then L becomes 497 and S 100.
    if (N >= m_nWanted && S < m_nWanted) {
      const int before = L;
      L = std::min(m_nWanted + L - S, N - 1);
      S += L - before;
    }
  } else {
    if (F + S >= N) return 0;
    // The shown count is kept, so the move ends when the newest bar is the last one shown.
    const int nf = std::min(d, N - S);
    L += nf - F;
    F = nf;
  }
  for (int j = 0; j < N && j < (int)m_BarX.size(); ++j)
    m_BarX[(size_t)j] = (int)((j - F) * m_dStep + m_dBody * 0.5);
  for (FxtIndicator* ind = m_pIndicators; ind; ind = ind->next) CalcIndicatorRange(ind, L - S + 1);
  for (int w = 0; w < m_nWindows; ++w) CalcWindowRange(w);
  CalcAllAxisTicks();
  return 1;
}

void CFxtChart::CalcIndicatorRange(FxtIndicator* ind, int first) {
  if (!ind) return;
  // Both ends go back to the sentinels first, so every early return below leaves the indicator
  // without a range.
  ind->maximum = kFxtMaxSentinel;
  ind->minimum = kFxtMinSentinel;
  const int N = m_nLoaded;
  if (N <= 0 || first < 0) return;
  double& hi = ind->maximum;
  double& lo = ind->minimum;
  auto take = [&](float v, bool forMax, bool forMin) {
    // A single infinity would make the scale useless, so such values are dropped along with the
    // invalid ones.
    if (FxtIsInvalid(v) || !std::isfinite(v)) return;
    if (forMax) hi = std::max(hi, (double)v);
    if (forMin) lo = std::min(lo, (double)v);
  };
  if (ind->kind == kFxtTechnical) {
    const tag_INDEXINFO* info =
        g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(ind->kind, ind->number) : nullptr;
    // Output computed for fewer bars than are loaded is not read, because the offsets below are
    // multiples of N.
    if (!info || !ind->out[0] || ind->computed < N || ind->bars < N) return;
    if (info->dwDrawFlags & IDF_TRACK) {
      for (int i = 0; i < m_nShown && first + i < N; ++i) take(ind->out[0][first + i], true, true);
      return;
    }
    if (IsMainFormula(info) && UserSettings.NoUseMainZBMax) return;
    for (int l = 0; l < ind->outputs && l < kFxtMaxOutputs && ind->out[l]; ++l) {
      const int style = info->aLine[l].nStyle;
      if (style == VANDEL_STYLE_NODRAW) continue;
      const float* o = ind->out[l];
      // An output is a row of blocks of N floats, with the drawing code at the start of block 6.
      // With N 500 the code is at index 3000, and bar 7 has its second value at 507. A code
      // outside 0 to 9999 counts as 0, a plain line.
      float codeValue = o[(size_t)6 * N];
      int code = !FxtIsInvalid(codeValue) && codeValue >= 0 && codeValue < 10000 ? (int)codeValue : 0;
      for (int i = 0; i < m_nShown && first + i < N; ++i) {
        const size_t b = (size_t)(first + i);
        const float v = o[b], a1 = o[(size_t)N + b], a2 = o[(size_t)2 * N + b];
        // The code decides which blocks hold heights. A code without a branch, such as 7, adds
        // nothing to the range.
        if (code < 1) {
          take(v, true, true);
          if (style == 1) take(0.0f, true, true);
        } else if (code == 2) {
          if (!FxtIsInvalid(a1) && !FxtIsInvalid(a2)) {
            take(std::max(a1, a2), true, false);
            take(std::min(a1, a2), false, true);
          }
        } else if (code == 3 || code == 4 || code == 6 || code == 9 || (code >= 12 && code <= 19)) {
          take(a1, true, true);
        } else if (code == 5) {
          take(v, true, true);
          take(a2, true, true);
        } else if (code == 1) {
          take(v, true, false);
          take(a2, false, true);
        }
      }
    }
  } else if (ind->kind == kFxtKLine || ind->kind == kFxtSpecial) {
    const BarRecord* bars = ind->barCopy.empty() ? nullptr : ind->barCopy.data();
    if (!bars || (int)ind->barCopy.size() < N) return;
    const bool closeOnly = UserSettings.MainZb >= 2 && UserSettings.MainZb <= 4;
    // The positions count from the first shown bar, not from the first loaded one, and are -1 when
    // no bar qualifies. The strict comparisons keep the earliest of equal extremes.
    ind->highPos = ind->lowPos = -1;
    for (int i = 0; i < m_nShown && first + i < N; ++i) {
      const BarRecord& b = bars[first + i];
      if (FxtIsPlaceholder(b)) continue;
      double h = closeOnly ? +b.fClose : +b.fHigh, l = closeOnly ? +b.fClose : +b.fLow;
      if (h > hi) {
        hi = h;
        ind->highPos = i;
      }
      if (l < lo) {
        lo = l;
        ind->lowPos = i;
      }
    }
  }
}

void CFxtChart::CalcWindowRange(int n) {
  if (n < 0 || n >= m_nWindows) return;
  FxtWindow& w = m_Win[n];
  if (w.count <= 0 || !w.ind[0]) return;
  const FxtIndicator* first = w.ind[0];
  double hi = first->maximum, lo = first->minimum;
  // A formula with one of these flags shares the scale of the chart's first indicator.
  if (first->kind == kFxtTechnical && (first->flags & (IDF_KFIRST | IDF_KFIRST2 | IDF_KFIRST3)) &&
      m_pIndicators)
    Widen(&hi, &lo, m_pIndicators->maximum, m_pIndicators->minimum);
  for (int i = 1; i < w.count; ++i) {
    const FxtIndicator* p = w.ind[i];
    if (!p) continue;
    const bool kline = p->kind == kFxtKLine;
    const bool main = p->kind == kFxtTechnical && (p->flags & (IDF_MAIN | IDF_MAIN2));
    // Other indicators in the window do not affect the axis. In mode 3 further K-lines are left to
    // CalcPercentRange, which compares them by change and not by price.
    if ((kline && m_nAxisMode != 3) || main) Widen(&hi, &lo, p->maximum, p->minimum);
  }
  if (NearMaxSentinel(hi) || NearMinSentinel(lo)) hi = lo = 0;   // nothing to show
  // A logarithm needs positive values. A negative low switches the log axis off for the chart, and
  // a low near zero is raised to 0.0001.
  if (n == 0 && m_bLogAxis) {
    if (lo < -0.0001) m_bLogAxis = 0;
    else if (lo < 0.0001) lo = 0.0001;
  }
  lo -= 0.02 * (hi - lo);
  // A flat range would divide by zero below. For 10 to 10 the ends become 10.00011 and 9.99999.
  if (hi - lo <= 0.0001) {
    hi = lo + 0.0001;
    hi += 0.00001;
    lo -= 0.00001;
  }
  const double height = w.plot.bottom - w.plot.top;
  w.maximum = hi;
  w.minimum = lo;
  w.pixelsPerUnit = height / (hi - lo);
  // The copies keep the range in plain values, while the log branch below replaces maximum and
  // minimum by logarithms: 10 to 100 becomes 0.9 to 2.1, with a tenth of the span added at each
  // end.
  w.copyMax = hi;
  w.copyMin = lo;
  w.copyPixels = w.pixelsPerUnit;
  if (n != 0) return;
  if (m_nAxisMode == 3) {
    CalcPercentRange();
  } else if (m_bLogAxis) {
    double lmax = std::log10(std::max(hi, 0.0001)), lmin = std::log10(std::max(lo, 0.0001));
    if (lmax < lmin) lmax = lmin + 0.0001;
    double span = lmax - lmin;
    if (span > 0.0001) w.pixelsPerUnit = height / span;
    double push = std::max(span * 0.1, 0.0001);
    w.maximum = lmax + push;
    w.minimum = lmin - push;
  }
}

// Runs after CalcWindowRange has set the plain range of window 0, which it can only widen. Each
// K-line is measured from its own opening price, so securities at different price levels share one
// axis.
void CFxtChart::CalcPercentRange() {
  const BarRecord* own = Bars();
  const int N = m_nLoaded;
  if (N <= 0 || !own) return;
  FxtWindow& w = m_Win[0];
  const int F = m_nFirst;
  double high = -99999.0, low = 99999.0;
  for (int i = 0; i < w.count; ++i) {
    const FxtIndicator* k = w.ind[i];
    if (!k || k->kind != kFxtKLine || (int)k->barCopy.size() < N) continue;
    const BarRecord* bars = k->barCopy.data();
    int base = F;
    while (base < N && FxtIsPlaceholder(bars[base])) ++base;
    if (base >= N || bars[base].fOpen <= 0) continue;
    const double open = bars[base].fOpen;
    for (int j = 0; j < m_nShown && F + j < N; ++j) {
      const BarRecord& b = bars[F + j];
      if (FxtIsPlaceholder(b)) continue;
      high = std::max(high, (b.fHigh - open) / open);
      low = std::min(low, (b.fLow - open) / open);
    }
  }
  const double O = F < N ? own[F].fOpen : 0;
  if (O <= 0) return;
  // The changes are turned back into prices of the chart's own security. If another one rises from
  // 50 to 60 and O is 10, the top is 1.2 * 10 * 1.01 = 12.12. With no usable K-line, the starting
  // values of high and low fail both tests below.
  const double maximum = (high + 1) * O * 1.01, minimum = (low + 1) * O * 0.99;
  if (maximum > w.copyMax) w.maximum = w.copyMax = maximum;
  if (minimum < w.copyMin) w.minimum = w.copyMin = minimum;
  const double height = w.plot.bottom - w.plot.top;
  if (w.maximum - w.minimum > 0) w.pixelsPerUnit = height / (w.maximum - w.minimum);
  if (w.copyMax - w.copyMin > 0) w.copyPixels = height / (w.copyMax - w.copyMin);
  // The final range is expressed again as a change from O: a top of 12.12 over 10 gives 0.212.
  m_dHighChange = w.copyMax / O - 1;
  m_dLowChange = w.copyMin / O - 1;
  if (m_dHighChange - m_dLowChange > 0) m_dChangePixels = height / (m_dHighChange - m_dLowChange);
}
