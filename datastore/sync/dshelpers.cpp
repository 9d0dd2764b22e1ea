// Helpers of the extended markets: sessions, quote staleness, product and currency codes, the
// attribute name tables, the status text and the expiry rules.
#include "datastore/sync/dshelpers.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel.h"

namespace {

// Turns raw codes, packed numbers and time records of extended markets into sessions, dates and
// display texts. The functions keep no state between calls except two static text buffers, whose
// contents last until the same function runs again. Name lookups share one table scan that answers
// an unknown code with the empty text, so results can be appended without a null check. The expiry
// date and the two rule texts use the same rule numbers, 100 to 106, so a change to one rule has
// to be made in all three places.
struct CodeName {
  char code;
  const char* name;
};

// Scans the table in order and returns a string literal, so the result needs no freeing; the
// table's length comes from its type, and an entry added to a table is found without further
// changes.
template <size_t N>
const char* LookUp(const CodeName (&table)[N], char code) {
  for (const CodeName& e : table)
    if (e.code == code) return e.name;
  return "";
}

const CodeName kWarrantKinds[] = {{'1', "牛证"},    {'2', "熊证"}, {'3', "股本-购"},
                                  {'4', "股本-沽"}, {'C', "认购"}, {'P', "认沽"}};
const CodeName kExerciseStyles[] = {{'A', "美式"}, {'B', "百慕大式"}, {'E', "欧式"}};
const CodeName kFundTypes[] = {{'0', "股票型"}, {'1', "债券型"}, {'2', "货币型"}, {'3', "平衡型"},
                               {'4', "混合型"}, {'5', "QDII型"}, {'6', "小集合"}, {'7', "创新型"},
                               {'9', "其它"},   {'A', "FOF型"}};
const CodeName kFundPlanStates[] = {
    {'0', "正常交易"},         {'1', "发行"},         {'2', "发行成功"},
    {'3', "发行失败"},         {'4', "计划停止交易"}, {'5', "停止申购"},
    {'6', "停止赎回"},         {'7', "权益登记"},     {'8', "红利发放"},
    {'9', "计划封闭"},         {'A', "计划终止"},     {'F', "计划封闭到期"},
    {'J', "计划周期中的开放期的结束"}, {'K', "计划周期中的开放期"}, {'L', "计划周期到期"}};

// The position is the code: index 1 is "AED", 13 "CNY", 24 "HKD", 56 "ZAR". Inserting or sorting
// entries would shift the meaning of the indexes after them.
const char* const kCurrencies[56] = {
    "AED", "ATS", "AUD", "BDT", "BEC", "BEL", "BHD", "BND", "BRC", "BUK", "CAD", "CHF",
    "CNY", "CYP", "DEM", "DKK", "ECU", "ESP", "EUR", "FIM", "FJD", "FRF", "GBP", "HKD",
    "IDR", "IEP", "INR", "ITL", "JPY", "KES", "KRW", "KWD", "LBP", "LKR", "MOP", "MUR",
    "MXN", "MYR", "NGN", "NLG", "NOK", "NZD", "OMR", "PHP", "PKR", "PTE", "QAR", "SAR",
    "SCR", "SDR", "SEK", "SGD", "SLL", "THB", "USD", "ZAR"};

// Monday (1) to Friday (5) by the weekday alone; no holiday calendar is consulted.
bool IsTradingDay(LONG date) {
  int w = GetWeek(date);
  return w >= 1 && w <= 5;
}

LONG MonthDate(int year, int month, int day) { return year * 10000L + month * 100L + day; }

// Borrows a year whenever the month falls below 1: January 2025 stepped back by 2 becomes month
// -1, then November 2024.
void StepMonths(int& year, int& month, int back) {
  month -= back;
  while (month < 1) {
    month += 12;
    --year;
  }
}

// The count rises on trading days only, because && skips ++k on the others. The loop has no other
// exit, so count must be at least 1, which ComputeExpiryDate checks first. A count beyond the
// month's weekdays runs on into the next month.
LONG NthTradingDay(int year, int month, int count) {
  LONG d = MonthDate(year, month, 1);
  for (int k = 0;; d = AddLongTime(d, 1))
    if (IsTradingDay(d) && ++k == count) return d;
}

// The same walk backwards from the month's last day, with the same need for a count of at least 1.
LONG NthLastTradingDay(int year, int month, int count) {
  LONG d = MonthDate(year, month, LastDayOfMonth(year, month));
  for (int k = 0;; d = AddLongTime(d, -1))
    if (IsTradingDay(d) && ++k == count) return d;
}

}  // namespace

// Example: pairs 540-690 and 780-900 followed by an opening of 0 return 2, and the last two
// sessions become 900-900. A null record returns 0 with all sessions 0-0.
int ExtTimeToSessions(const StockTimeInfo* t, WORD sessions[4][2]) {
  int valid = 0;
  WORD last = 0;
  if (t) {
    for (; valid < 4; ++valid) {
      WORD open = t->wOpen[valid], close = t->wClose[valid];
      if (open == 0 || open == close) break;
      sessions[valid][0] = open;
      sessions[valid][1] = close;
      last = close;
    }
  }
  for (int k = valid; k < 4; ++k) sessions[k][0] = sessions[k][1] = last;
  return valid;
}

BOOL IsExtQuoteStale(int market, const ExtQuoteInfo* quote, const StockTimeInfo* t) {
  if (!quote || !t) return TRUE;
  SYSTEMTIME now;
  GetStoreLocalTime(&now);
  LONG today = MonthDate(now.wYear, now.wMonth, now.wDay);
  int minute = now.wHour * 60 + now.wMinute;
  LONG date = quote->lTradeDate;
  // A day ending by midnight needs no minute check: the date alone decides.
  if (t->wDayEnd <= 1440) return date < today;
  bool nightKinds = market == 50 || IsFuturesMarket(market, TRUE) ||
                    IsSpecialMarketKind(market, FALSE, FALSE);
  // For the other markets, a quote with the date GetBackDate gives stays current until the session
  // that ran past midnight has ended: with wDayEnd 1590 it turns stale at minute 150, 02:30.
  if (!nightKinds) {
    if (date >= today) return FALSE;
    if (date == GetBackDate(today, 0)) return minute >= t->wDayEnd - 1440;
    return TRUE;
  }
  // For the night kinds a quote dated today turns stale once the day start is reached, say 21:00
  // for a wDayStart of 1260; from then on only a later date counts as current.
  if (date < today) return TRUE;
  return date == today && minute >= t->wDayStart;
}

int GetPackedDayField(const StockInfo* info, DWORD value) {
  if (!info) return 2;
  if (info->nType == 2) return static_cast<int>(value >> 24);
  // Keeps just the ten-thousands of the upper half: 20150 there gives 2.
  if (info->nType == 3 || info->nType == 12) return static_cast<int>((value >> 16) / 10000);
  return static_cast<int>(value >> 16);
}

const char* GetCurrencyCode(int index) {
  if (index < 1 || index > 56) return "";
  return kCurrencies[index - 1];
}

// The result lives in a static buffer that the next call overwrites, so copy it before asking for
// another code.
const char* GetFuturesProductCode(int market, const char* code) {
  static char buf[11];
  std::snprintf(buf, sizeof buf, "%s", code ? code : "");
  size_t len = std::strlen(buf);
  if (market == 42) {
    // Drops a three-character prefix of 'T', one character and '_': "TA_IF" becomes "IF". The
    // length moved, len - 2, includes the terminating zero.
    if (buf[0] == 'T' && len > 2 && buf[2] == '_') std::memmove(buf, buf + 3, len - 2);
    return buf;
  }
  // Without a digit the cut stays at the end and the code is kept whole; "IF2501" is cut at its
  // first digit to "IF".
  size_t cut = len;
  for (size_t i = 0; i < len; ++i)
    if (std::isdigit(static_cast<unsigned char>(buf[i]))) {
      cut = i;
      break;
    }
  // An 'L' in the last place but one is cut off too when it stands before the first digit: "IFL8"
  // gives "IF", where the digit rule alone would leave "IFL".
  if (len >= 3 && buf[len - 2] == 'L' && len - 2 < cut) cut = len - 2;
  buf[cut] = 0;
  return buf;
}

const char* GetWarrantKindName(char code) { return LookUp(kWarrantKinds, code); }
const char* GetExerciseStyleName(char code) { return LookUp(kExerciseStyles, code); }

const char* GetOptionSideName(BOOL call) {
  if (g_QHVersion) return call ? "看涨" : "看跌";
  return call ? "认购" : "认沽";
}

// The flag works the opposite way to g_QHVersion in GetOptionSideName: nonzero here selects the
// 认购/认沽 pair.
const char* GetOptionSideNameCP(char cp, BOOL flag) {
  if (cp == 'C') return flag ? "认购" : "看涨";
  if (cp == 'P') return flag ? "认沽" : "看跌";
  return "";
}

const char* GetFundTypeName(char code) { return LookUp(kFundTypes, code); }
const char* GetFundPlanStatusName(char code) { return LookUp(kFundPlanStates, code); }

void GetTradeStatusText(BOOL listing, const TradeStatusBytes& s, char* out, size_t size) {
  if (!out || size == 0) return;
  out[0] = 0;
  // Appends at the current end of out and cuts what does not fit, so the buffer stays terminated;
  // an empty lookup result adds nothing.
  auto add = [&](const char* text) {
    size_t used = std::strlen(out);
    if (used + 1 < size) std::snprintf(out + used, size - used, "%s", text);
  };
  // The listing texts are complete here; the first-day, ex-rights and suspension bytes are not
  // read in this branch.
  if (listing) {
    static const CodeName kListing[] = {{'T', "挂牌"}, {'B', "退市"}, {'O', "期权"}};
    static const CodeName kModes[] = {{'B', " 集合和连续竞价"}, {'C', " 集合竞价转让"},
                                      {'M', " 做市转让"},       {'O', " 其它类型"},
                                      {'T', " 协议转让"}};
    add(LookUp(kListing, s.cListing));
    add(LookUp(kModes, s.cTradeMode));
    if (s.cTradeMode == 'M' && s.nMakers > 0) {
      char makers[32];
      std::snprintf(makers, sizeof makers, " 个数%d", s.nMakers);
      add(makers);
    }
    return;
  }
  static const CodeName kFirstDay[] = {{'Y', "首日交易"}, {'D', "新增交易"}};
  static const CodeName kExRights[] = {{'E', " 除权"}, {'D', " 除息"}, {'A', " 除权除息"}};
  static const CodeName kSuspension[] = {{'T', " 停牌无申报"}, {'H', " 停牌可申报"}};
  add(LookUp(kFirstDay, s.cFirstDay));
  add(LookUp(kExRights, s.cExRights));
  add(LookUp(kSuspension, s.cSuspension));
  // 'N' is in no table, so it shows as normal trading only when the ex-rights and suspension bytes
  // gave no text either.
  if (!out[0] && s.cFirstDay == 'N') add("正常交易");
}

void GetThirdBoardText(BOOL listing, const ExtStockInfo* info, char* out, size_t size) {
  if (!out || size == 0) return;
  out[0] = 0;
  if (!info) return;
  const BYTE* raw = reinterpret_cast<const BYTE*>(info);
  char status[5] = {};
  // The fields are copied out by byte offset; memcpy also avoids reading a short through a pointer
  // at the odd offset 263.
  std::memcpy(status, raw + 265, 4);
  short makers = 0;
  std::memcpy(&makers, raw + 263, sizeof makers);
  // A zero among the four characters shortens the string, and the record then gives no text. The
  // fourth character counts for this test alone.
  if (std::strlen(status) != 4) return;
  TradeStatusBytes b{};
  b.cFirstDay = status[0];
  b.cListing = status[1];
  b.cTradeMode = status[2];
  b.nMakers = makers;
  GetTradeStatusText(listing, b, out, size);
}

void FormatExpiryRule(int kind, int number, char* out, size_t size) {
  if (!out || size == 0) return;
  // Each rule's text before and after its number.
  static const char* const kRules[][2] = {{"合约月第", "个周五"},         {"合约月第", "号"},
                                          {"合约月第", "个交易日"},       {"合约月倒数第", "个交易日"},
                                          {"合约月上月第", "个交易日"},   {"上月倒数第", "个交易日"},
                                          {"上上月倒数第", "个交易日"}};
  out[0] = 0;
  // The range check keeps the index inside the seven rows. Kind 103 with number 2 gives
  // "合约月倒数第2个交易日".
  if (kind >= 100 && kind <= 106)
    std::snprintf(out, size, "%s%d%s", kRules[kind - 100][0], number, kRules[kind - 100][1]);
}

// A month outside 1 to 12 gives 30. February has 29 days in 2000 and 2024 but 28 in 2100.
int LastDayOfMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 30;
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return kDays[month - 1];
}

// 2503 means March 2025. The count check also protects the trading-day walks, which would not end
// with a count below 1.
LONG ComputeExpiryDate(int yymm, int rule, int count) {
  int year = 2000 + yymm / 100, month = yymm % 100;
  if (month < 1 || month > 12 || count < 1) return 0;
  switch (rule) {
    case 100: {
      int w = GetWeek(MonthDate(year, month, 1));
      // Days from the 1st to the first Friday, modulo 7. March 2025 starts on a Saturday (6), so
      // the first Friday is the 7th, and count 3 adds 14 days: the 21st.
      int firstFriday = 1 + (5 - w + 7) % 7;
      return AddLongTime(MonthDate(year, month, 1), firstFriday - 1 + 7 * (count - 1));
    }
    case 101:
      // Here count is the day of the month itself, not a number of days to walk.
      return MonthDate(year, month, count);
    case 102:
      return NthTradingDay(year, month, count);
    case 103:
      return NthLastTradingDay(year, month, count);
    case 104:
      StepMonths(year, month, 1);
      return NthTradingDay(year, month, count);
    case 105:
      StepMonths(year, month, 1);
      return NthLastTradingDay(year, month, count);
    case 106:
      // Two months back: for 2501 the days are counted from the end of November 2024.
      StepMonths(year, month, 2);
      return NthLastTradingDay(year, month, count);
    default:
      return 0;
  }
}

const char* GetExpiryRuleText(int rule, int count) {
  // The text before and after the count.
  static const char* const kTexts[][2] = {{"合约月第", "个周五"},         {"合约月第", "号"},
                                          {"合约月第", "个交易日"},       {"合约月倒数第", "个交易日"},
                                          {"合约月上月第", "个交易日"},   {"上月倒数第", "个交易日"},
                                          {"上上月倒数第", "个交易日"}};
  static char buf[64];
  if (rule < 100 || rule > 106) return "";
  std::snprintf(buf, sizeof buf, "%s%d%s", kTexts[rule - 100][0], count, kTexts[rule - 100][1]);
  return buf;
}
