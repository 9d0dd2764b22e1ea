// The rights record of the logged-in user and the rights letters it is read from, the heartbeat's
// rights check and the reconnect-burst check: below the login, as the connections and the store read them.
#pragma once

#include <ctime>

// The rights record (one global instance, zeroed by the start-up's global data).
struct UserRightState {
  // Written by ParseRightLetters.
  int bL2RightA;        // "A" or "C": advanced quotes, first right
  int bL2RightB;        // "B" or "C": advanced quotes, second right
  int bHKRight;         // "H": real-time Hong Kong quotes
  int bHKExtraRight;    // "P" with "H": the second Hong Kong right (not cleared by the parser)
  int bRightS;          // "S"
  int bFeatureE;        // set by its feature; the heartbeat's rights check then requires "E"
  int nFeature[4];      // cleared by the parser; the host-list choice reads nFeature[1]
  void* pFeature;       // cleared by the parser
  int bFeatureI;        // set by its feature; the rights check then requires "I"
  // Fields other subsystems own.
  int bStockPoolRight;  // the stock-pool commands are enabled
  int bDsQuoteRight;    // the extended-quote right, set by the extended host's login
  int bOneSecondRefresh;  // the push poll (the main frame's timer 2) runs every second
  // Of the quote host's login answer (CHqProtocol::GetLoginAns): set by an accepted login,
  // cleared by a refused one.
  int bStatusRollRight;   // the status-bar rolls
  int bTopicRight;        // the topic information items (with the information service)
  int bSignalFeature;     // the decision-signal list ("决策信号")
  int bExtendedStats;     // the extended statistics columns ("附加栏目")
  int bHkConnectRight;    // the Hong Kong connect group
  int bFundFlowDays;      // the multi-day fund flow (with the DDE-support option)
  int nLoginOptions;      // the option byte (bit 0x08: the composite view's short lower bar)
  int bFuturesAccount;    // the account is a futures account
  int bOptionAccount;     // the account is an option account
  int bMarginAccount;     // the account is a margin account
};
// Bit of nLoginOptions: the composite view's lower tab bar keeps 2 items.
constexpr int kLoginOptionShortLowerBar = 0x08;
extern UserRightState g_UserRight;

// The rights letters the user-communication module hands over (single capital letters).
extern char g_szRightLetters[64];
// The switch under which feature I needs its letter (off until a setting turns it on).
extern int g_bCheckRightI;

// Zeroes the record (start-up and each new run of the login).
void ResetUserRights();
// True when a feature in use needs a rights letter the account does not hold: feature E needs
// "E", feature I (with its switch on) needs "I". The heartbeat's caller then ends the program.
bool CheckUserRightLetters();
// 1 when the main quote connection reconnected more than 8 times within 20 seconds.
int IsReconnectBurst();
int IsReconnectBurstAt(time_t now);
void ResetReconnectBurst();
