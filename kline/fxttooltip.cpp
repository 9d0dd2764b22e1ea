// CFxtChart's bar tooltip: the text for a point of the chart, from the indicator lines near it,
// the K-lines it lies on (the chart's own from the bar-information record) and the expert
// system's and colour K-line's signals.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/settings/periodtable.h"
#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "formula/formulaglue.h"
#include "kline/fxtchart.h"

namespace {

// Finds what lies under the pointer by first fixing the bar from x and the window from the point,
// then testing that window's indicators in slot order. The first match sets m_strTip and ends the
// search, so slot order decides between overlapping items. Signals beside the bar are tried only
// in window 0 and only after nothing else matched. The chart's own K-line takes its texts from
// m_BarInfo, while overlays are formatted here from their own bars.
constexpr int kNear = 6;

[[gnu::format(printf, 1, 2)]] std::string Printf(const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  // Text beyond 511 characters is cut off, and the result is still terminated.
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

bool Valid(float v) { return !FxtIsInvalid(v) && std::isfinite(v); }

}  // namespace

// Returns 1 with m_strTip filled, or 0 with it empty, since the old text is cleared before any
// test.
int CFxtChart::UpdateBarTooltip(POINT pt) {
  m_strTip.clear();
  if (m_bTipBlocked) return 0;
  // While online, a tip needs the cross or the key cursor and no held cursor; offline neither
  // condition applies.
  if (IsServerOnline() && ((!m_bCross && !m_bKeyCursor) || m_bCursorHeld)) return 0;
  const BarRecord* bars = Bars();
  if (!bars || m_nLoaded <= 0 || m_nWindows <= 0) return 0;
  // The bar under x: none right of the last bar's centre and half a step.
  const int visible = std::min(m_nShown, m_nLoaded - m_nFirst);
  if (visible <= 0) return 0;
  const int lastX = m_Win[0].plot.left + BarXOf(m_nFirst + visible - 1);
  // With a body of 6 and a gap of 2, the last bar still answers up to 4 pixels right of its
  // centre.
  if (pt.x > lastX + (m_dBody + m_dGap) * 0.5) return 0;
  const int b = m_nFirst + XToBarOffset(pt.x - m_Win[0].plot.left);
  if (b < 0 || b >= m_nLoaded) return 0;
  int w = -1;
  for (int i = 0; i < m_nWindows; ++i)
    if (PtInRect(&m_Win[i].plot, pt)) w = i;
  // The icon row window 0 keeps above its plot counts as window 0.
  if (w < 0 && PtInRect(&m_Win[0].rect, pt)) w = 0;
  if (w < 0) return 0;
  const FxtWindow& win = m_Win[w];
  // From here y counts from the plot's top, as PlotY does; it is negative in the icon row above
  // the plot.
  const int y = pt.y - win.plot.top;
  for (int s = 0; s < win.count; ++s) {
    const FxtIndicator* ind = win.ind[s];
    if (!ind) continue;
    if (CInfoMine::IsMineKind(ind->kind)) {
      // A mark layer's icon (window 0 draws them) among the bars from x - 4 to x + 1; the
      // information mines' only while the indicator tabs are shown.
      const CInfoMine* layer = MineLayer(ind->kind);
      if (w != 0 || !layer || (ind->kind == kFxtThunder && !HasIndicatorTabs())) continue;
      const int left = m_Win[0].plot.left;
      const int first = std::max(m_nFirst + XToBarOffset(pt.x - 4 - left), 0);
      // Both ends are clamped to the loaded bars, which can leave an empty range; the test of
      // first against last below catches that.
      const int last = std::min(m_nFirst + XToBarOffset(pt.x + 1 - left), m_nLoaded - 1);
      std::vector<int> barX((size_t)m_nLoaded);
      // Indexed by absolute bar number and in the same coordinates as pt.x, so the plot's left
      // edge is added.
      for (int i = 0; i < m_nLoaded; ++i) barX[(size_t)i] = left + BarXOf(i);
      char text[128] = {};
      if (first <= last &&
          layer->GetMarkText(pt.x, pt.y, MineIconTop(), first, last, barX.data(), text, (int)sizeof text)) {
        m_strTip = ToTradStr(text);
        return 1;
      }
      continue;
    }
    if (ind->kind == kFxtTechnical) {
      const tag_INDEXINFO* info = g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(0, ind->number) : nullptr;
      // Bar b may be the newest one, so outputs that do not reach all loaded bars cannot be read.
      if (!info || ind->computed < m_nLoaded) continue;
      for (int k = 0; k < ind->outputs && k < kFxtMaxOutputs; ++k) {
        const float v = ind->out[k] ? ind->out[k][b] : VandelInvalid();
        // The first line within reach wins, not the nearest: with the pointer at 106, a line at
        // 100 matches, while at 107 it does not.
        if (!Valid(v) || std::abs(PlotY(w, v, s) - y) > kNear) continue;
        char line[32] = {};
        std::snprintf(line, sizeof line, "%s", k < info->nLineNum ? info->aLine[k].acName : "");
        FormatIndicatorLineName(line, sizeof line, info, k, m_nPeriod);
        const int d = std::max<int>(m_nDecimals, 0);
        m_strTip = ToTradStr(Printf("%s(%s):%.*f", ind->name, line, d, v).c_str());
        return 1;
      }
    } else if (ind->kind == kFxtKLine && (int)ind->barCopy.size() >= m_nLoaded) {
      const BarRecord& r = ind->barCopy[(size_t)b];
      // A placeholder bar is passed over, and the search goes on with the next slot.
      if (FxtIsPlaceholder(r)) continue;
      const int yh = PlotY(w, r.fHigh, s), yl = PlotY(w, r.fLow, s);
      if (y < std::min(yh, yl) || y > std::max(yh, yl)) continue;
      // The chart's own K-line is told from the overlays by its address, not by its security.
      const bool own = ind == m_pIndicators;
      std::string text;
      if (!own) {
        const StockInfo* other = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(ind->security) : nullptr;
        if (other) text = std::string(other->Name) + "\n";
        std::string time;
        if (IsMinutePeriod(m_nPeriod)) {
          // The low 11 bits hold month * 100 + day: 315 gives month 3, day 15. Minutes count from
          // midnight, so 570 reads 09:30.
          const int md = r.t.wDate & 0x7FF;
          time = Printf("%d月%d日%02d:%02d", md / 100, md % 100, r.t.wMinutes / 60, r.t.wMinutes % 60);
        } else if (IsDayPeriod(m_nPeriod)) {
          time = Printf("%04d/%02d/%02d", (int)(r.lDate / 10000), (int)(r.lDate / 100 % 100), (int)(r.lDate % 100));
        } else {
          time = FormatBarTime(r, m_nPeriod);
        }
        const int d = std::max<int>(m_nDecimals, 0);
        text += ToTradStr((time + Printf("\n开盘:%6.*f\n最高:%6.*f\n最低:%6.*f\n收盘:%6.*f\n", d, +r.fOpen, d,
                                         +r.fHigh, d, +r.fLow, d, +r.fClose) +
                           Printf("总量:%9d", (int)r.dwVolume)).c_str());
        m_strTip = text;
        return 1;
      }
      // Fills m_BarInfo for bar b; the rows below read it straight afterwards, before another call
      // can replace it.
      FormatBarInfo(b, nullptr);
      const FxtBarInfo& i = m_BarInfo;
      const bool plain = m_bIndex || (m_pStock && m_pStock->nMarket >= 2);
      // The record holds shown texts; only the labels are converted.
      if (m_nOverlays > 0 && m_pStock) text = std::string(m_pStock->Name) + "\n";
      text += i.text[kBiTime];
      const std::pair<const char*, int> rows[] = {
          {"\n开盘:", kBiOpen},   {"\n最高:", kBiHigh},     {"\n最低:", kBiLow},
          {"\n收盘:", kBiClose},  {"\n总量:", kBiVolume},   {"\n换手:", kBiTurnover},
          {"\n总额:", kBiAmount}, {"\n涨跌:", kBiChange},   {"\n涨幅:", kBiChangePercent}};
      for (const auto& [label, field] : rows) {
        // Turnover is the one row left out for an index or for a market number of 2 and above.
        if (plain && field == kBiTurnover) continue;
        text += ToTradStr(label);
        text += i.text[field];
      }
      m_strTip = text;
      return 1;
    }
  }
  // The expert system's and colour K-line's signals beside the bar.
  if (w == 0) {
    const BarRecord& r = bars[b];
    const int yh = PlotY(0, r.fHigh, 0), yl = PlotY(0, r.fLow, 0);
    for (int s = 0; s < win.count; ++s) {
      const FxtIndicator* ind = win.ind[s];
      if (!ind || (ind->kind != kFxtExpert && ind->kind != kFxtColorK) || ind->computed < m_nLoaded) continue;
      auto on = [&](int k) {
        // Any value beyond 0.1 in size counts as a signal, whatever its sign.
        return k < ind->outputs && ind->out[k] && Valid(ind->out[k][b]) && std::abs(ind->out[k][b]) > 0.1f;
      };
      struct Spot {
        int y, output;
        const char* expert;
      };
      // Spots sit 8 and 16 pixels outside the bar, each with a reach of 6, so they overlap: 10 to
      // 14 pixels above the high fit both, and the earlier entry wins if its signal is on.
      const Spot spots[] = {{yh - 8, 1, "多头卖出"}, {yh - 16, 2, "空头卖出"}, {yl + 8, 0, "多头买入"},
                            {yl + 16, 3, "空头买入"}};
      for (const Spot& p : spots) {
        if (std::abs(y - p.y) > kNear || !on(p.output)) continue;
        // The colour K-line has signals on outputs 0 and 1 only, and both show the text in
        // m_szHint.
        if (ind->kind == kFxtColorK && p.output > 1) continue;
        const char* what = ind->kind == kFxtExpert ? p.expert : m_szHint;
        m_strTip = ToTradStr(Printf("%s:%s", ind->name, what).c_str());
        return 1;
      }
    }
  }
  return 0;
}
