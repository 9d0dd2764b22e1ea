// The intraday chart's last values as text lines.
#include "intraday/zsttext.h"

#include <cstdio>

#include "app/util/tradstr.h"
#include "intraday/zstchart.h"

// Builds no line without a stock, two when no minute line has arrived or the newest index is out
// of range, and otherwise three.
std::vector<std::string> ZstLastValueLines(const CZstChart& c) {
  std::vector<std::string> lines;
  char text[160];
  const StockInfo* s = c.GetStock();
  if (!s) return lines;
  // The store holds the name as it is shown.
  std::snprintf(text, sizeof text, "%.8s %.44s", s->Code, s->Name);
  lines.emplace_back(text);
  const int at = c.m_nShownMinutes - 1;
  if (!c.m_bMinuteLineArrived || at < 0 || at >= kZstMinutes) {
    lines.emplace_back("--");
    return lines;
  }
  const ZstMinuteRec& r = c.m_Minutes[(size_t)at];
  // A negative decimal count falls back to 2, and anything above 4 is cut to 4.
  const int d = c.m_nDecimals < 0 ? 2 : c.m_nDecimals > 4 ? 4 : c.m_nDecimals;
  // The clock wraps at midnight: minute 1500 gives 25 % 24, shown as 01:00.
  std::snprintf(text, sizeof text, "%02d:%02d  %.*f  均价 %.*f  量 %u", r.nMinute / 60 % 24,
                r.nMinute % 60, d, r.fPrice, d, r.fAvgPrice, (unsigned)r.dwVolume);
  lines.emplace_back(ToTradStr(text));
  std::snprintf(text, sizeof text, "昨收 %.*f", d, c.m_Quote.fPrevClose);
  lines.emplace_back(ToTradStr(text));
  return lines;
}
