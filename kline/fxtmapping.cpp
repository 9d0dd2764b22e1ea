// CFxtChart's window layout and coordinate mapping: the windows cut from the unit's rectangle by
// the split table, bar to x and back, value to y (linear, logarithmic, percentage, own range,
// flipped) and back, and the bar of a stored date or time.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "kline/fxtchart.h"

namespace {

// Cuts the chart into stacked windows and converts between bars, values and pixels inside them.
// LayoutWindows has to run before the y mappings, which measure from the plot edges it sets; the
// scales (minimum, pixelsPerUnit, copyMin, copyPixels) are only read here. A value goes through
// MapDistance, which picks a scale and gives a pixel distance, then through DistanceToY, which
// turns that into a y. YToValue goes back the other way.
constexpr double kClip = 10000000.0;

bool IsCompactStyle(int style) { return style == 101 || style == 120 || style == 122; }

// A price-type formula shares window 0's price scale (flag bit 0 or bit 9).
bool SharesPriceScale(const FxtIndicator* ind) {
  return ind->kind == kFxtTechnical && (ind->flags & (0x1u | 0x200u)) != 0;
}

}  // namespace

// The table is triangular: the group for n windows starts at n(n-1)/2 and holds each window's
// bottom edge as a fraction of the height. The first window gets three shares and the others one,
// so n = 3 starts at index 3 and reads 0.6, 0.8, 1.0.
void CFxtChart::DefaultSplit(float* table) {
  for (int n = 1; n <= kFxtMaxWindows; ++n)
    for (int k = 1; k <= n; ++k) table[n * (n - 1) / 2 + k - 1] = (float)(k + 2) / (float)(n + 2);
}

// The defaults go in first, so a stored group that fails its check leaves the default in place
// while the other groups can still be taken. The array must hold the groups of all window counts
// up to kFxtMaxWindows.
void CFxtChart::ApplySplitTable(const float* stored) {
  DefaultSplit(m_fSplit);
  // Written as a negation so that a NaN is refused too.
  if (!stored || !(stored[0] >= 0.0001f)) return;
  // A group of n fractions is taken when it rises strictly within (0, 1] and ends at 1.
  for (int n = 1; n <= kFxtMaxWindows; ++n) {
    const float* g = stored + n * (n - 1) / 2;
    bool ok = std::fabs(g[n - 1] - 1.0f) < 0.0001f;
    float prev = 0;
    for (int k = 0; ok && k < n; ++k) {
      ok = g[k] > prev && g[k] <= 1.0001f;
      prev = g[k];
    }
    if (ok) std::memcpy(m_fSplit + n * (n - 1) / 2, g, sizeof(float) * (size_t)n);
  }
}

void CFxtChart::LayoutWindows() {
  const int left = m_Rect.left, top = m_Rect.top;
  const int width = m_Rect.right - m_Rect.left;
  const int right = left + width - m_nBand;
  const bool noDateAxis = m_nStyle == 101 || m_nStyle == 122;
  const int bottom = noDateAxis ? m_Rect.bottom : m_Rect.bottom - 16;
  const int rowHeight = m_nRowHeight;
  const bool quoteRow = UserSettings.FxtShowInfoDlg == 0;
  auto window0Title = [&](FxtWindow& w) {
    w.plot.top += m_nTitleHeight + 4 + (quoteRow ? rowHeight : 0);
    w.titleBottom = w.plot.top;
    if (m_bMineIcons) w.plot.top += 30;
    else if (m_bSignLayer) w.plot.top += 18;
    w.plot.bottom -= 12;
  };
  if (!m_bZoomed) {
    const int n = std::clamp<int>(m_nWindows, 0, kFxtMaxWindows);
    const double H = bottom - top;
    double p = 0;
    for (int i = 0; i < n; ++i) {
      const double f = m_fSplit[n * (n - 1) / 2 + i];
      FxtWindow& w = m_Win[i];
      // The top uses the same fraction as the bottom of the window before, so neighbours meet
      // without a gap: 400 pixels split at 0.6, 0.8 and 1.0 give edges 240, 320 and 400.
      w.rect = w.plot = RECT{left, (int)(top + H * p), right, (int)(top + H * f)};
      w.titleBottom = 0;
      p = f;
      if (noDateAxis) {
        w.plot.top += 2 + (i == 0 ? 20 : 0);
      } else if (m_nStyle == 120) {
        w.plot.top += rowHeight + 4 + (i == 0 && quoteRow ? rowHeight : 0);
      } else if (i == 0) {
        window0Title(w);
      } else {
        w.plot.top += rowHeight + 4;
      }
    }
  } else {
    // Zoomed, window 0 keeps the height it had among m_nWindowsSaved windows, the first fraction
    // of that group, and window 1 takes the rest.
    const int m = std::clamp<int>(m_nWindowsSaved, 1, kFxtMaxWindows);
    const int y = (int)(m_fSplit[m * (m - 1) / 2] * (bottom - top) + top);
    FxtWindow& w0 = m_Win[0];
    w0.rect = w0.plot = RECT{left, w0.rect.top, right, y};
    window0Title(w0);
    FxtWindow& w1 = m_Win[1];
    w1.rect = w1.plot = RECT{left, y, right, bottom};
    w1.plot.top += 20;
  }
  m_rcAxis0 = RECT{left + width - m_nBand, top, left + width, m_Win[0].rect.bottom};
}

// ---- Bar to x and back.

int CFxtChart::VisX(int k) const { return BarXOf(m_nFirst + k); }

// Returns an offset from m_nFirst, not a bar index.
int CFxtChart::XToBarOffset(int x) const {
  const double h = (m_dBody + m_dGap) * 0.5;
  const int count = std::min(m_nShown, m_nLoaded - m_nFirst);
  if (x > 0) {
    for (int k = 0; k < count; ++k) {
      const double lo = k == 0 ? VisX(0) - h : VisX(k - 1) + h;
      if (lo <= x && x < VisX(k) + h) return k;
    }
    for (int k = 0; k < count - 1; ++k)
      if (VisX(k) - h <= x && x <= VisX(k) + m_dBody + m_dGap) return k;
    // A positive x that no cell holds gives the last shown bar, or 0 when there is none.
    return std::max(count - 1, 0);
  }
  // Walks back to bars before the view, so offsets turn negative: with m_nFirst = 100, a hit on
  // bar 97 gives -3.
  for (int i = m_nFirst; i >= 0; --i) {
    const double lo = BarXOf(i) - h;
    const double hi = i == m_nFirst ? BarXOf(i) + h : BarXOf(i + 1) - h;
    if (lo <= x && x < hi) return i - m_nFirst;
  }
  return 0;
}

int CFxtChart::XToBar(int x) const {
  const int count = m_nLoaded;
  if (count <= 0) return 0;
  const double h = (m_dBody + m_dGap) * 0.5;
  // Bar i holds [x_i - h, x_i + h), the rule of XToBarOffset: the two agree on every pixel.
  if (x > 0) {
    for (int i = m_nFirst; i < count; ++i)
      if (x < BarXOf(i) + h) return i;
    return count - 1;
  }
  // The min keeps the start inside the loaded bars; one edge is enough to test because the bars
  // are walked in order.
  for (int i = std::min(m_nFirst, count - 1); i >= 0; --i)
    if (x >= BarXOf(i) - h) return i;
  return 0;
}

// ---- Value to y.

bool CFxtChart::MapDistance(int window, double value, int slot, double* d, int* rule) const {
  if (window < 0 || window >= m_nWindows) return false;
  const FxtWindow& w = m_Win[window];
  // Slot 0 must be filled even when another slot is asked for.
  if (slot < 0 || slot >= w.count || !w.ind[slot] || !w.ind[0]) return false;
  const FxtIndicator* ind = w.ind[slot];
  auto ownRange = [&](double hi, double lo) {
    // A nearly flat range gets one pixel per unit instead of a division by almost zero. On a
    // 200-pixel plot with range 10 to 20, the value 15 lies 100 pixels up.
    const double s = hi - lo > 0.0001 ? (w.plot.bottom - w.plot.top) / (hi - lo) : 1.0;
    *d = (value - lo) * s;
  };
  // The first case that fits wins. Its number is stored before any failure, so MapY can tell a
  // failed percentage mapping from a bad window or slot.
  if (IsCompactStyle(m_nStyle) && window == 1) {
    *rule = 1;
    ownRange(w.maximum, w.minimum);
  } else if (window == 0 && m_nAxisMode == 3 && m_nOverlays > 0) {
    *rule = 2;
    return PercentDistance(value, slot, d);
  } else if (window == 0 && ((slot == 0 && ind->kind == kFxtKLine) || SharesPriceScale(ind))) {
    *rule = 3;
    if (m_bLogAxis == 1)
      *d = (std::log10(std::max(value, 0.0001)) - w.minimum) * w.pixelsPerUnit + 1;
    else
      *d = (value - w.copyMin) * w.copyPixels;
  } else if (slot == 0) {
    *rule = 4;
    *d = (value - w.minimum) * w.pixelsPerUnit;
  } else {
    *rule = 5;
    // Other overlays are stretched over their own range, so their height does not follow slot 0's
    // scale.
    ownRange(ind->maximum, ind->minimum);
  }
  return true;
}

// Maps the change against a base price: the open of the main series' first visible bar, or for a
// K-line overlay its own first real bar. With base 10, low change -0.05 and 1000 pixels per unit,
// 10.5 gives (0.05 + 0.05) * 1000 = 100.
bool CFxtChart::PercentDistance(double value, int slot, double* d) const {
  const FxtWindow& w = m_Win[0];
  const BarRecord* main = Bars();
  if (m_nLoaded <= 0 || !main || m_nFirst >= m_nLoaded) return false;
  const FxtIndicator* ind = slot >= 0 && slot < w.count ? w.ind[slot] : nullptr;
  double base = main[m_nFirst].fOpen;
  if (ind && slot > 0 && ind->kind == kFxtKLine && !ind->barCopy.empty()) {
    const int end = std::min<int>(m_nFirst + std::max(m_nShown, 1), (int)ind->barCopy.size());
    int i = m_nFirst;
    while (i < end && FxtIsPlaceholder(ind->barCopy[(size_t)i])) ++i;
    // Every visible bar a placeholder: the entry after the view (the series' spare entry).
    if (i < (int)ind->barCopy.size()) base = ind->barCopy[(size_t)i].fOpen;
  }
  // Refuses a zero or NaN base before the division.
  if (!(std::fabs(base) > 0)) return false;
  *d = ((value - base) / base - m_dLowChange) * m_dChangePixels;
  return true;
}

int CFxtChart::DistanceToY(int window, double d, bool clip) const {
  const FxtWindow& w = m_Win[window];
  if (!std::isfinite(d) || (clip && !(d > -kClip && d < kClip))) return 0;
  // Distance runs up from the plot's bottom, or down from its top when window 0 is flipped. The
  // 0.503 makes the cut to int round: 300 - 99.2 + 0.503 = 201.303 gives 201.
  const double y = window == 0 && g_FxtShared.bFlip ? w.plot.top + d + 0.503
                                                    : w.plot.bottom - d + 0.503;
  return (int)y;
}

// Zero can also be a real y, so success has to be read from mapped.
int CFxtChart::MapY(int window, double value, int slot, bool* mapped) const {
  double d = 0;
  int rule = 0;
  *mapped = false;
  if (!MapDistance(window, value, slot, &d, &rule)) {
    // The percentage mapping without main bars gives window 0's plot bottom.
    return rule == 2 ? m_Win[0].plot.bottom : 0;
  }
  if (rule != 2 && !(std::isfinite(d) && d > -kClip && d < kClip)) return 0;
  *mapped = true;
  return DistanceToY(window, d, false);
}

int CFxtChart::ValueToY(int window, double value, int slot, bool* mapped) const {
  bool ok;
  const int y = MapY(window, value, slot, &ok);
  if (mapped) *mapped = ok;
  return y;
}

int CFxtChart::PercentValueToY(double value, int slot) const {
  double d = 0;
  if (m_nWindows <= 0) return 0;
  if (!PercentDistance(value, slot, &d)) return m_Win[0].plot.bottom;
  return DistanceToY(0, d, false);
}

int CFxtChart::PlotY(int window, double value, int slot, bool* mapped) const {
  bool ok;
  const int y = MapY(window, value, slot, &ok);
  if (mapped) *mapped = ok;
  // Relative to the plot's top; ok is tested first, so a window out of range is not used as an
  // index.
  return ok ? y - m_Win[window].plot.top : 0;
}

POINT CFxtChart::BarToPoint(int k) const {
  POINT pt{0, 0};
  const int visible = std::min(m_nShown, m_nLoaded - m_nFirst);
  const BarRecord* bars = Bars();
  if (!bars || m_nLoaded <= 0 || m_nWindows <= 0) return pt;
  if (k > visible - 1) k = visible - 1;
  if (k >= 0) {
    k = std::min(k, m_nLoaded - 1);
    pt.x = VisX(k);
    pt.y = ValueToY(0, bars[m_nFirst + k].fClose, 0);
    return pt;
  }
  // A negative k means a bar before the view; one before bar 0 leaves the point at (0, 0).
  const int i = m_nFirst + k;
  if (i < 0) return pt;
  pt.x = BarXOf(i);
  const FxtWindow& w = m_Win[0];
  if (!w.ind[0] || w.count <= 0) return pt;
  double d = 0;
  const double close = bars[i].fClose;
  if (m_nAxisMode == 3 && m_nOverlays > 0) {
    pt.y = PercentDistance(close, 0, &d) ? DistanceToY(0, d, false) : w.plot.bottom;
  } else if (w.ind[0]->kind == kFxtKLine) {
    d = m_bLogAxis == 1 ? (std::log10(std::max(close, 0.0001)) - w.minimum) * w.pixelsPerUnit + 1
                        : (close - w.copyMin) * w.copyPixels;
    pt.y = DistanceToY(0, d, true);
  } else {
    pt.y = DistanceToY(0, (close - w.minimum) * w.pixelsPerUnit, true);
  }
  return pt;
}

double CFxtChart::YToValue(int window, int y) const {
  if (window < 0 || window >= m_nWindows) return 0;
  const FxtWindow& w = m_Win[window];
  const bool flip = window == 0 && g_FxtShared.bFlip;
  const double t = flip ? y - w.plot.top : w.plot.bottom - y;
  // The forward log mapping adds one pixel: taken off here, so y -> value -> y is exact.
  if (window == 0 && m_bLogAxis == 1)
    return w.pixelsPerUnit > 0 ? std::pow(10.0, (t - 1) / w.pixelsPerUnit + w.minimum) : 0;
  // A zero scale gives copyMin, avoiding the division.
  return w.copyPixels != 0 ? t / w.copyPixels + w.copyMin : w.copyMin;
}

int CFxtChart::FindBarByTime(LONG key) const {
  const BarRecord* bars = Bars();
  const int n = m_nLoaded;
  if (!bars || n <= 0) return -1;
  if (IsSecondPeriod(m_nPeriod)) {
    for (int i = 0; i < n; ++i)
      if (bars[i].lDate == key) return i;
  } else if (IsMinutePeriod(m_nPeriod)) {
    // A minute key holds the date in its low 16 bits and the minutes above: date 5 with minutes
    // 570 is 570 * 65536 + 5.
    const WORD date = (WORD)((DWORD)key & 0xFFFF), minutes = (WORD)((DWORD)key >> 16);
    for (int i = 0; i < n; ++i)
      if (bars[i].t.wDate == date && bars[i].t.wMinutes == minutes) return i;
  } else if (IsDayPeriod(m_nPeriod)) {
    // A day bar covers its date up to the next bar's, so with bars dated 10 and 13, key 12 finds
    // the first. Later keys give the last bar, earlier ones -1; this relies on ascending dates.
    for (int i = 0; i < n; ++i)
      if (key >= bars[i].lDate && (i == n - 1 || key < bars[i + 1].lDate)) return i;
  }
  return -1;
}
