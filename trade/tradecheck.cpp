// The checks that ask the trading host and the local history: the trading login, the broker
// list and the completeness of the local data before a computation.
#include "trade/tradecheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/embui.h"
#include "app/predicates.h"
#include "app/util/appmsgbox.h"
#include "datastore/classify/sessions.h"
#include "datastore/hisperiod.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel.h"
#include "records/barrecord.h"
#include "trade/modulehost.h"

namespace {

// The trading host's status bits; -1 when no trading host is loaded.
int TradingStatus() {
  // Test the result for a negative value before masking it: -1 has every bit set, so
  // JELK_STATUS_LOGGED_IN would look set with no host loaded.
  if (!g_ModuleEntry.pJelk_GetJyStatus) return -1;
  return g_ModuleEntry.pJelk_GetJyStatus(nullptr, nullptr, 0);
}

// Whole comma-separated tokens only: 3 is in "1,3" but 1 is not in "11".
bool NumberInList(int number, const char* list) {
  // A null or empty list matches nothing, because the loop body is not entered.
  for (const char* p = list; p && *p;) {
    const char* comma = std::strchr(p, ',');
    size_t len = comma ? static_cast<size_t>(comma - p) : std::strlen(p);
    char token[16];
    // Empty tokens, as in "1,,3", and tokens of 16 characters or more are skipped, which leaves
    // room for the terminator in token.
    if (len > 0 && len < sizeof token) {
      std::memcpy(token, p, len);
      token[len] = 0;
      char* end = nullptr;
      long v = std::strtol(token, &end, 10);
      // Both tests on end are needed: the first rejects a token without digits, which strtol reads
      // as 0, the second one with a tail such as "3a" or "3 ".
      if (end != token && *end == 0 && v == number) return true;
    }
    if (!comma) break;
    p = comma + 1;
  }
  return false;
}

// Only IDCANCEL stops the caller; any other result counts as consent.
int Ask(HWND parent, const char* text) {
  return AppMessageBox(parent, text, MB_OKCANCEL | MB_ICONWARNING) == IDCANCEL ? 0 : 1;
}

// withNextDay also accepts data that ends one day short of date. A last of 0 or less never reaches
// GetForwardDate, so it passes only when date is no later than it.
bool NotBefore(LONG last, LONG date, bool withNextDay) {
  if (last >= date) return true;
  return withNextDay && last > 0 && GetForwardDate(last, 1) >= date;
}

}  // namespace

int CheckTradeLogin(HWND parent, BOOL strict) {
  (void)strict;
  int status = TradingStatus();
  if (status < 0) {
    AppMessageBox(parent, "该版本不是行情交易合一版,不能使用下单功能", MB_ICONWARNING);
    return 0;
  }
  if (status & JELK_STATUS_LOGGED_IN) return 1;
  AppMessageBox(parent, "Qel交易系统尚未登录！不能使用此功能", MB_ICONINFORMATION);
  return 0;
}

int IsBrokerInList() {
  // Unlike CheckTradeLogin this shows no message. The account's broker number is compared only
  // while logged in.
  int status = TradingStatus();
  if (status < 0 || !(status & JELK_STATUS_LOGGED_IN)) return 0;
  return NumberInList(g_PredInputs.wAccountBroker, g_szBrokerNoList) ? 1 : 0;
}

int CheckLocalDataReady(HWND parent, BOOL extMarket, int period, BOOL warnOnly,
                        const char* name) {
  // A reference, not a copy: a download started further down can change bDownloaded while this
  // function runs.
  const PredicateInputs& in = g_PredInputs;
  char prefix[160];
  if (name)
    std::snprintf(prefix, sizeof prefix, "本地[%s]等", name);
  else
    std::snprintf(prefix, sizeof prefix, "本地");
  const LONG tradeDate = g_lCodeTableDate;
  char text[1024];

  if (hisperiod::IsMinute(period)) {
    BOOL fixed = period >= hisperiod::kMin5 && period <= hisperiod::kMin60;
    // Without the callback last is 0, which stands for no local data.
    LONG last = in.pLastLocalMinuteDate ? in.pLastLocalMinuteDate(extMarket, fixed, name) : 0;
    // Only the 5-minute period can pass by its date. The other minute periods need bDownloaded, or
    // end in a warning or a question.
    if (period == hisperiod::kMin5 && NotBefore(last, tradeDate, true)) return 1;
    if (in.bDownloaded) return 1;
    if (warnOnly) {
      std::snprintf(text, sizeof text,
                    "%s分钟线数据不全,建议先用[盘后数据下载]功能补充分钟线数据,包括开盘到现在的分钟数据,\n"
                    "否则可能会导致结果不准确,点击确定将继续运行.",
                    prefix);
      AppMessageBox(parent, text, MB_ICONWARNING);
      return 1;
    }
    std::snprintf(text, sizeof text,
                  "%s分钟线数据不全,请先用[盘后数据下载]功能补充分钟线数据,包括开盘到现在的分钟数据,\n"
                  "否则可能会导致结果不准确,\n仍旧继续吗?",
                  prefix);
    return Ask(parent, text);
  }

  LONG last = in.pLastLocalDayDate ? in.pLastLocalDayDate(extMarket, name) : 0;
  // Extended markets are measured against today, not the code table's date, and this branch looks
  // at neither bDownloaded nor warnOnly, so short data leads to the question.
  if (extMarket) {
    if (NotBefore(last, GetTodayDate(), true)) return 1;
    std::snprintf(text, sizeof text,
                  "%s%s日线数据不全,可能会导致结果不准确,\n仍旧继续吗?\r\n\r\n"
                  "建议先用[盘后数据下载]功能补充[%s日线数据]",
                  prefix, g_DSOEMName, g_DSOEMName);
    return Ask(parent, text);
  }

  // The one-day allowance holds only while g_bClosedDay is unset; otherwise the data must reach
  // the code table's date itself.
  if (NotBefore(last, tradeDate, !g_bClosedDay)) return 1;
  if (in.bDownloaded) return 1;
  if (warnOnly) {
    std::snprintf(text, sizeof text,
                  "%s日线等数据可能不全,建议先用[盘后数据下载]功能补充日线等数据,\r\n"
                  "否则可能会导致结果不准确,点击确定将继续运行.\r\n"
                  "(如果您已经针对需要的部分品种下载了数据,可以继续运行)",
                  prefix);
    AppMessageBox(parent, text, MB_ICONWARNING);
    return 1;
  }
  if (g_bHostOnline[0] && in.bDownloadOffer && in.pOfferDayDownload) {
    std::snprintf(text, sizeof text,
                  "%s日线数据可能不全,本功能需要使用完整的日线数据,\n\n"
                  "是否下载?(若不下载补全,可能会导致结果不准确)\r\n"
                  "(如果您已经针对需要的部分品种下载了数据,可以不再下载)",
                  prefix);
    // Declining the download means going on with the data as it is. After accepting, the caller
    // goes on only if bDownloaded is set by the time the callback returns.
    if (!in.pOfferDayDownload(parent, text)) return 1;
    return g_PredInputs.bDownloaded ? 1 : 0;
  }
  std::snprintf(text, sizeof text, "%s日线数据不全,可能会导致结果不准确,\n仍旧继续吗?", prefix);
  return Ask(parent, text);
}
