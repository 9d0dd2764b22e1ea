// The K-line chart's last values as text lines.
#include "kline/fxttext.h"

#include <cstdio>

#include "app/util/tradstr.h"
#include "kline/fxtchart.h"
#include "app/settings/periodtable.h"

// Builds the lines from the chart's loaded bars and computed indicator outputs without changing
// the chart: no security gives an empty list, and no bars give the heading followed by "--".
std::vector<std::string> FxtLastValueLines(const CFxtChart& c) {
  std::vector<std::string> lines;
  char text[200];
  if (!c.m_pStock) return lines;
  // The store holds the name as it is shown; the period's name is GB.
  std::snprintf(text, sizeof text, "%.8s %.44s  %s", c.m_pStock->Code, c.m_pStock->Name,
                ToTradStr(GetPeriodName(c.m_nPeriod)));
  lines.emplace_back(text);
  const int n = c.m_nLoaded;
  const BarRecord* bars = c.Bars();
  if (n <= 0 || !bars) {
    lines.emplace_back("--");
    return lines;
  }
  const BarRecord& b = bars[n - 1];
  std::snprintf(text, sizeof text, "%ld  开 %.2f  高 %.2f  低 %.2f  收 %.2f  量 %u", (long)b.lDate,
                b.fOpen, b.fHigh, b.fLow, b.fClose, (unsigned)b.dwVolume);
  lines.emplace_back(ToTradStr(text));
  for (int w = 0; w < c.m_nWindows; ++w) {
    std::string line;
    for (int i = 0; i < c.m_Win[w].count; ++i) {
      const FxtIndicator* ind = c.m_Win[w].ind[i];
      // An indicator computed for fewer than n bars is left out whole, because element n - 1 of
      // its outputs is read below.
      if (!ind || ind->kind > kFxtColorK || !ind->out[0] || ind->computed < n) continue;
      line += line.empty() ? "" : "  ";
      line += ind->name;
      // Stops at the first missing output, so outputs after a gap are not listed.
      for (int l = 0; l < ind->outputs && l < kFxtMaxOutputs && ind->out[l]; ++l) {
        float v = ind->out[l][n - 1];
        if (FxtIsInvalid(v))
          std::snprintf(text, sizeof text, " --");
        else
          std::snprintf(text, sizeof text, " %.3f", v);
        line += text;
      }
    }
    // A window whose indicators were all skipped adds no line, so line numbers do not map to
    // windows.
    if (!line.empty()) lines.emplace_back(ToTradStr(line.c_str()));
  }
  return lines;
}
