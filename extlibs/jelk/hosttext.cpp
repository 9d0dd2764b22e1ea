// Display conversions of the trading host.
#include "extlibs/jelk/hosttext.h"

#include "platform/sys/codepage.h"

std::string HostDisplayText(const char* gb) { return gb ? QelGbToDisplay(gb) : std::string(); }

std::string HostTextFromDisplay(const std::string& big5) {
  return QelFromUtf16(QelToUtf16(big5, CP_BIG5), CP_GB);
}
