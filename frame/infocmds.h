// The research-report addresses of message 6054: the research host of the edition and the five
// report counts, and the address of a search (kind 0), the positions' reports (1) or notices (2).
#pragma once

#include <string>

#include "platform/win/wintypes.h"
#include "trade/handover.h"   // LightningOrderRoute

struct ResearchReportSettings {
  char host[260] = {};   // Connect.cfg [Other] ResearchHost
  int counts[5] = {5, 5, 5, 5, 5};   // [Other] ReportCount1..5, each at least 1
};
ResearchReportSettings ReadResearchReportSettings();

// codes: the searched list of kind 0; cc: ccCount 96-byte position entries, each beginning with
// its code. Empty when there is no host or no code to ask for.
std::string ResearchReportUrl(const ResearchReportSettings& s, int kind, const std::string& codes,
                              const BYTE* cc, int ccCount);

struct StockInfo;

// The information pages' rules (infopagecmds.cpp).
// A configured address the frame opens: http or https (internal command links are http).
bool IsConfiguredWebAddress(const char* url);
// The broker file's [Url] key of 904 ("ZxCenter") and 905 to 908 ("ZxCenter2" to "ZxCenter5").
std::string ZxCenterKey(UINT id);
// The refusal of the service pages 5407, 5410 and 5415 for the login tab, the account kind and
// the broker number; null when the page opens.
const char* ServicePageRefusal(UINT id, int loginTab, short accountType, int broker);
// The user.ini path of an outside program; "" when unset ("*****" is the settings page's unset).
std::string UserProgramPath(const char* section, const char* key);
// The trading entry (tradeentry.cpp).
// The trading host is loaded and initialised: the edition trades through it.
bool TradingEnabled();
// The deep-data module's trading page is open (611 then opens its automatic page); 0: no page.
extern int g_bDeepTradePageOpen;
// F12's command by edition: 33001 (futures edition), 33003 or 33004 (the added order program of
// CurAddedWT), or 0 for the general trade entry.
UINT TradeEntryCommand(int ctpWt, int qhVersion, BOOL addedConfigured, int curAddedWt, BOOL f9Program);
// Stock trading's refusal for the broker number, the account kind and a user-account login, or
// null; *askRelogin is 1 when the text asks whether to log in again with a trading account.
// The edition hands the trading account over to the along-with program (33026 then runs 33028);
// off in this edition.
extern int g_bAlongTakesTradeAccount;
// With [VERSION] HasFlatJY the trading layout: the command of the system layout "JY1_ZQJY"; 0
// without the switch or the layout.
UINT FlatTradeLayoutCommand();
// oneAccountLogin: the unified single-account login is in use, with boundAccounts trade accounts
// bound to it.
const char* StockTradingRefusal(int broker, short accountType, bool userAccountLogin, int* askRelogin,
                                bool oneAccountLogin = false, int boundAccounts = 0);
// The company web site exists for markets 31, 44, 48, 71 and the A-, B-, SME and growth classes.
bool HasCompanyWebSite(const StockInfo* s);
// The F11 page 647 gives the security in place of "gg_zxts_sql" and "zs_jrts_sql": set by 2258
// with the information service off while it runs 647, empty otherwise.
extern std::string g_strF11PageName;
// 2258's page of the code (-5, -3, -2, other): the F11 query with the information service, else
// the plain page.
const char* TopicPageOf(int code, bool infoService);
