// The rights and edition predicates and the refresh periods, with the inputs they own.
#include "app/predicates.h"

#include <cstring>

#include "app/editions.h"
#include "app/settings/usersettings.h"

// Answers yes-or-no questions about rights, editions and logins as 1 or 0, and picks refresh
// periods in milliseconds. The answers are worked out on each call from the globals below, the
// edition flags and UserSettings; nothing is cached, so a changed flag shows at the next call. The
// Level-2 tests build on each other: mode, then ready, then fund flow.
int g_bL2Server = 0;
int g_bL2Relay = 0;
int g_bL2LoginMode = 0;
int g_nShortRefreshHQ = 0;

PredicateInputs g_PredInputs;
BYTE SignalMarksSwitch = 0;
BYTE g_bF9OrderProgram = 0;
BYTE g_bZxgNoticeSwitch = 0;
BYTE g_bStrategySignals = 0;
char g_szBrokerNoList[256];

namespace {

// The organisation that gets no advanced quotes, as its host entries spell it.
constexpr char kNoAdvancedQuoteOrg[] = "Selmoth";

}  // namespace

int IsLevel2Mode() {
  return g_bL2Server && (g_PredInputs.bShL2Right || g_PredInputs.bSzL2Right) ? 1 : 0;
}

int IsLevel2Ready() {
  // A relay login can be in Level-2 mode and still not be ready.
  return g_PredInputs.bHasL2Quote && IsLevel2Mode() && !g_bL2Relay ? 1 : 0;
}

int IsFundFlowOn() {
  return IsLevel2Ready() && g_PredInputs.bFundFlowRight && UserSettings.HQShowZJLX ? 1 : 0;
}

int IsAdvancedLevel2Login() { return g_bL2LoginMode && g_bLevel2Adv ? 1 : 0; }

int IsFuturesEdition() { return g_QHVersion && g_DSBatchUser[0] ? 1 : 0; }

int HasHKQuoteRight() {
  if (g_HKVersion && g_PredInputs.pGetL2Account) {
    char name[64] = {}, pass[64] = {};
    int status = g_PredInputs.pGetL2Account(name, sizeof name, pass, sizeof pass);
    bool complete = status == 1 && name[0] && pass[0];
    // The password is only looked at, never kept.
    volatile char* p = pass;
    // Writing through a volatile pointer keeps the compiler from dropping the wipe as dead stores;
    // it must come after `complete` is worked out.
    for (size_t i = 0; i < sizeof pass; ++i) p[i] = 0;
    if (complete) return 1;
  }
  return g_bHomeLevel2 && g_PredInputs.bHKRight ? 1 : 0;
}

int HasAdvancedQuoteRight() {
  if (IsFuturesEdition()) return 1;
  if (!g_HKVersion) return 0;
  // Bounded by the whole field, this is an exact match without case folding, not a prefix test.
  if (std::strncmp(g_PredInputs.szDsHostOrg, kNoAdvancedQuoteOrg,
                   sizeof g_PredInputs.szDsHostOrg) == 0)
    return 0;
  return HasHKQuoteRight();
}

int HasAccountLoginInfo() {
  const PredicateInputs& in = g_PredInputs;
  // An account name alone is not enough: one of the two conditions below must hold as well.
  if (!in.szTradeAccount[0] && !in.szAltAccount[0]) return 0;
  if ((in.nLoginKind == 7 || in.nLoginKind == 8) && in.bEncryptAccount) return 1;
  return in.bExtAccountListOn && in.nExtAccountCount > 0 ? 1 : 0;
}

int GetGridRefreshTime(BOOL myStocks, BOOL extMarket) {
  if (UserSettings.NetCondition == 0) return 10000;
  if (myStocks) return 3000;
  return extMarket ? 7000 : 5000;
}

int GetViewRefreshPeriod(BOOL ext) {
  if (ext) return 7000;
  // A slow network keeps the 3 s cycle whatever the rights.
  if (UserSettings.NetCondition == 0) return 3000;
  if (IsLevel2Mode()) return 800;
  // Server flag set but no right gives 2000; without the flag the result is 900 or 1200.
  if (g_bL2Server && !g_PredInputs.bShL2Right && !g_PredInputs.bSzL2Right) return 2000;
  return g_nShortRefreshHQ ? 900 : 1200;
}
