// The intraday chart's last values as text lines.
#include "intraday/zsttext.h"

#include <cstdio>

#include "intraday/zstchart.h"

std::vector<std::string> ZstLastValueLines(const CZstChart& c) {
  std::vector<std::string> lines;
  const ZstUnitFields& b = c.Base();
  char text[160];
  if (!b.info) return lines;
  std::snprintf(text, sizeof text, "%.8s %.44s", b.info->Code, b.info->Name);
  lines.emplace_back(text);
  const int at = c.m_nShownMinutes - 1;
  if (!c.m_bMinuteLineArrived || at < 0 || at >= kZstMinutes) {
    lines.emplace_back("--");
    return lines;
  }
  const ZstMinuteRec& r = c.m_Minutes[(size_t)at];
  const int d = b.decimals < 0 ? 2 : b.decimals > 4 ? 4 : b.decimals;
  std::snprintf(text, sizeof text, "%02d:%02d  %.*f  均价 %.*f  量 %u", r.nMinute / 60 % 24,
                r.nMinute % 60, d, r.fPrice, d, r.fAvgPrice, (unsigned)r.dwVolume);
  lines.emplace_back(text);
  std::snprintf(text, sizeof text, "昨收 %.*f", d, c.m_Quote.fPrevClose);
  lines.emplace_back(text);
  return lines;
}
