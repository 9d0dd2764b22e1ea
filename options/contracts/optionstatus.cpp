// The trading-status and expiry texts of an option: tables of the phase and restriction texts,
// and the remaining days counted from the program's current date.
#include "options/contracts/optionstatus.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel.h"
#include "options/contracts/optionterms.h"

namespace {

// Builds two short display texts for an option, each with a flag asking for highlighting. Both
// functions first unpack the raw records through the option terms helpers, then choose the wording
// by precedence: a restriction code outranks the phase and the all-day halt, and a near expiry
// outranks the plain count of days. The phase wording comes from a table searched by letter, and
// output is cut to the caller's buffer.
struct PhaseText {
  char phase;
  const char* text;
  bool withUnit;   // " 单位%d" may follow
  int highlight;
};
const PhaseText kPhases[] = {
    {'S', "开市前", true, 0},      {'C', "集合竞价", true, 0},   {'T', "连续交易", true, 0},
    {'B', "休市时段", true, 0},    {'E', "闭市时段", true, 0},   {'V', "波动性中断", false, 1},
    {'P', "临时停牌", false, 1},   {'U', "收盘集合竞价", false, 0},
};

// Restriction codes '1' to '7'.
const char* const kRestrictions[] = {"限制备兑开", "限制卖开",     "限制卖开备开", "限制买开",
                                     "限制买开备开", "限制买开卖开", "限制开仓"};

void Put(char* out, size_t size, const std::string& text) {
  if (out && size) std::snprintf(out, size, "%s", text.c_str());
}

std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* format, ...) {
  // Longer results are cut at 63 bytes, which suits the short numbered pieces made here.
  char buf[64];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

}  // namespace

int GetOptionTradingStatusText(char* out, size_t size, const ExtQuoteInfo& quote,
                               const ExtStockInfo& info) {
  OptionQuoteFields q;
  GetOptionQuoteFields(quote, &q);
  OptionContractTerms t;
  GetOptionContractTerms(info, &t);
  const bool restricted = q.restriction >= '1' && q.restriction <= '7';
  // The contract's own restriction flag counts only when the quote carries no code from '0' to
  // '7'. A '0' therefore switches it off, while a blank lets it add the suffix.
  const bool openLimited = t.openRestricted && !(q.restriction >= '0' && q.restriction <= '7');
  std::string text;
  int highlight = 0;
  if (q.allDayHalt == '1') {
    text = "全天停牌";
  } else {
    for (const PhaseText& p : kPhases) {
      if (p.phase != q.phase) continue;
      text = p.text;
      if (p.withUnit && !restricted && !openLimited && t.contractUnit >= 1)
        text += Fmt(" 单位%d", t.contractUnit);
      highlight = p.highlight;
      break;
    }
  }
  if (restricted) {
    // The code is the table index plus '1': '3' takes entry 2, "限制卖开备开".
    Put(out, size, kRestrictions[q.restriction - '1']);
    return 1;
  }
  if (openLimited) {
    Put(out, size, text + " 限制开仓");
    return 1;
  }
  // With no halt and no known phase, the unit stands alone, without the leading space.
  if (text.empty() && t.contractUnit > 0) text = Fmt("单位%d", t.contractUnit);
  Put(out, size, text);
  return highlight;
}

int GetOptionExpiryText(char* out, size_t size, int market, const ExtStockInfo& info) {
  OptionContractTerms t;
  GetOptionContractTerms(info, &t);
  std::string text;
  int result = 0;
  if (t.listingStatus == 'A') text = "新挂牌";
  else if (t.listingStatus == 'E') text = "存续期";
  // An expiry date at or below the unknown mark leaves the days out, and a near expiry then gets a
  // general wording instead.
  const bool known = t.expiryDate > kUnknownExpiryDate;
  const std::string days =
      known ? Fmt(" 剩余%d天", static_cast<int>(SubLongTime(t.expiryDate, ServerDate))) : "";
  if (t.nearExpiry) {
    text += known ? days : market == 8 ? " 到期不足5日" : " 临近到期";
    if (t.adjustments != 0) text += " 有调整";
    result = 1;
  } else {
    if (t.adjustments != 0) {
      // On market 8 a nonzero count is worded as a recent adjustment and highlighted; elsewhere
      // the count itself is shown without highlight.
      if (market == 8) {
        text += " 5日内有调整";
        result = 1;
      } else {
        text += Fmt(" 调整%d次", t.adjustments);
      }
    }
    text += days;
  }
  Put(out, size, text);
  return result;
}
