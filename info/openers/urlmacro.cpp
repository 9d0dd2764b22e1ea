// Address macros filled from the security, today's date and the cloud host address.
#include "info/openers/urlmacro.h"

#include <cstdio>
#include <ctime>
#include <string_view>
#include <strings.h>

#include "app/util/urlencode.h"
#include "datastore/hqdatamgr.h"
#include "info/helplaunch.h"
#include "records/stockrecs.h"
#include "units/frameservices.h"

namespace {

// Fills the macros of a link address in place with dates, the cloud host address and the fields of
// a security. ReplaceURLMacroCurGP looks up the current security and calls ReplaceURLMacro, which
// adds today's date and calls ExpandUrlMacros for the replacing. Fixed-size record fields are read
// up to their first zero or their full size, then URL-encoded before they enter the address.
// Without a security its macros stay in the text, while dates and the cloud address are still
// filled in.
std::string FixedText(const char* field, size_t size) {
  size_t n = 0;
  while (n < size && field[n]) ++n;
  return std::string(field, n);
}

// Replaces every occurrence of name (any case unless exact) by value.
void ReplaceAll(std::string& url, std::string_view name, const std::string& value,
                bool exact = false) {
  size_t at = 0;
  while (at + name.size() <= url.size()) {
    if (exact ? url.compare(at, name.size(), name) == 0
              : strncasecmp(url.c_str() + at, name.data(), name.size()) == 0) {
      url.replace(at, name.size(), value);
      // The search resumes behind the inserted value, so a value that contains the macro's own
      // name is not expanded again.
      at += value.size();
    } else {
      ++at;
    }
  }
}

}  // namespace

void ExpandUrlMacros(std::string& url, const StockInfo* si, long date) {
  char ymd[16], md[8], yymd[8], dashed[16];
  // Splits yyyymmdd by division: 20240305 gives 2024, 3 and 5, and from these "20240305", "0305",
  // "240305" and "2024-03-05".
  const int y = static_cast<int>(date / 10000 % 10000), m = static_cast<int>(date / 100 % 100),
            d = static_cast<int>(date % 100);
  std::snprintf(ymd, sizeof ymd, "%04d%02d%02d", y, m, d);
  std::snprintf(md, sizeof md, "%02d%02d", m, d);
  std::snprintf(yymd, sizeof yymd, "%02d%02d%02d", y % 100, m, d);
  std::snprintf(dashed, sizeof dashed, "%04d-%02d-%02d", y, m, d);
  // The double-marked forms first: each holds its single-marked one.
  ReplaceAll(url, "##YYYY-MM-DD##", dashed);
  ReplaceAll(url, "##YYYYMMDD##", ymd);
  ReplaceAll(url, "##YYMMDD##", yymd);
  ReplaceAll(url, "##MMDD##", md);
  constexpr std::string_view kCloudMacro = "##qelcloudaddress_tp##";
  if (!g_szCloudTpAddress[0]) {
    // The cloud host address is taken from the configuration the first time a link needs it.
    for (size_t at = 0; at + kCloudMacro.size() <= url.size(); ++at) {
      // The address is fetched only when the macro really occurs, because GetCloudTpAddress can
      // open a dialog.
      if (strncasecmp(url.c_str() + at, kCloudMacro.data(), kCloudMacro.size()) == 0) {
        GetCloudTpAddress();
        break;
      }
    }
  }
  ReplaceAll(url, kCloudMacro, g_szCloudTpAddress);
  if (si) {
    StockInfo s = *si;   // the packed record read by copy
    const std::string code = UrlEncode(FixedText(s.Code, sizeof s.Code).c_str());
    ReplaceAll(url, "##SC##", code);
    ReplaceAll(url, "##SETCODE##", std::to_string(static_cast<int>(s.nMarket)));
    ReplaceAll(url, "##STOCKNAME##", UrlEncode(FixedText(s.Name, sizeof s.Name).c_str()));
    // This plain placeholder has no "#" marks, so it must match in lower case; "XXXXXX" is left
    // alone.
    ReplaceAll(url, "xxxxxx", code, true);
  }
  ReplaceAll(url, "#YYYY-MM-DD#", dashed);
  ReplaceAll(url, "#YYYYMMDD#", ymd);
  ReplaceAll(url, "#YYMMDD#", yymd);
  ReplaceAll(url, "#MMDD#", md);
}

void ReplaceURLMacro(std::string& url, const StockInfo* si) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  // tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 5 give 20240305, the local date.
  ExpandUrlMacros(url, si, (t.tm_year + 1900L) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday);
}

void ReplaceURLMacroCurGP(std::string& url) {
  const int index = GetCurGpIndex();
  // With no current security or no data store, si is null and only the other macros are filled.
  const StockInfo* si = index >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  ReplaceURLMacro(url, si);
}
