// Display conversions of the trading host.
#include "extlibs/jelk/hosttext.h"

#include "platform/sys/codepage.h"

std::string HostDisplayText(const char* gb) {
  if (!gb || !*gb) return std::string();
  int need = LCMapStringA(LANG_CHINESE_PRC_STROKE, LCMAP_TRADITIONAL_CHINESE, gb, -1, nullptr, 0);
  std::string t(need > 0 ? (size_t)need : 0, 0);
  if (need > 0) LCMapStringA(LANG_CHINESE_PRC_STROKE, LCMAP_TRADITIONAL_CHINESE, gb, -1, t.data(), need);
  t = t.c_str();
  return QelFromUtf16(QelToUtf16(t, CP_GB), CP_BIG5);
}

std::string HostTextFromDisplay(const std::string& big5) {
  return QelFromUtf16(QelToUtf16(big5, CP_BIG5), CP_GB);
}
