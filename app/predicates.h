// Edition, rights and connection predicates and their inputs that no other unit of the program
// holds. The predicates of a security are the store's (datastore/classify/stockpreds.h), those
// that ask the trading host trade's (trade/tradecheck.h).
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

// ---- Inputs -------------------------------------------------------------------------------------
// The feature flags of the post-login information answer and the Level-2 login mode: the answer
// decoder and the login write them (declared for them in comm/hqprotocol.h and
// comm/loginconfig.h); Connect.cfg [Other] ShortRefreshHQ is read with the host lists.
extern int g_bL2Server;        // the quote host offers Level-2 (feature byte 1, bit 0)
extern int g_bL2Relay;         // Level-2 data come through a relay (byte 2, bit 3)
extern int g_bL2LoginMode;     // logged in in Level-2 login mode
extern int g_nShortRefreshHQ;  // short refresh cycle

// The advanced-quote account lookup of the login: 1 and the account when it has one. Null until
// the login installs it (the lookup then counts as failed).
using L2AccountLookup = int (*)(char* name, size_t nameSize, char* pass, size_t passSize);

// The inputs that the login, the answer decoders and the download steps set for the predicates
// (all zero until they do).
struct PredicateInputs {
  // The user-rights record of the login (rights letters "A"/"C", "B"/"C", "H"; fund flow).
  BYTE bShL2Right;
  BYTE bSzL2Right;
  BYTE bHKRight;
  BYTE bFundFlowRight;
  BYTE bHasL2Quote;               // Level-2 quotes are in effect for this login
  L2AccountLookup pGetL2Account;
  // Accounts of the login.
  char szTradeAccount[64];        // the trade account
  char szAltAccount[64];          // the alternate account name
  int nLoginKind;
  BYTE bEncryptAccount;           // usercomm.ini [OTHER] ENCRYPTACCOUNT
  BYTE bExtAccountListOn;         // the extended login's account list is enabled
  int nExtAccountCount;           // entries of that list
  WORD wAccountBroker;            // the broker number of the trade account
  // The extended-market host of the current connection.
  char szDsHostOrg[64];           // organisation text of the current extended host entry
  float fDsHostVersion;           // the version the extended host reported
  // The after-close download and the main frame's offer switch.
  BYTE bDownloaded;               // the after-close download completed in this run
  BYTE bDownloadOffer;            // the day-data download may be offered
  // The compact, stock-analysis and professional editions, the third-board fall-back of the
  // formulas' price limits (home codes beginning 4 or 8 taken from market 44), the Hong Kong
  // quote restriction and the per-user my-stocks: no start-up step sets them, so they are 0 in this
  // edition.
  BYTE bCompactEdition;
  BYTE bStockAnalysisEdition;
  BYTE bProEdition;
  BYTE bThirdBoardFallback;
  BYTE bHkQuotesRestricted;       // Hong Kong quotes only with the user's Hong Kong right
  BYTE bZxgPerUser;               // my-stocks kept per user (blocknew\ZXG_<user>.blk)
  // The local-history helpers: the last date (yyyymmdd, 0 when none) of the local day data and
  // of the local minute data (fixedMinute: the five-minute file of periods 0 to 3).
  LONG (*pLastLocalDayDate)(BOOL extMarket, const char* name);
  LONG (*pLastLocalMinuteDate)(BOOL extMarket, BOOL fixedMinute, const char* name);
  // The main frame's day-data download offer: 0 when the user declines, else the download ran.
  int (*pOfferDayDownload)(HWND parent, const char* question);
};
extern PredicateInputs g_PredInputs;

// Edition settings that no start-up step sets (0 in this edition): the K-line signal marks (new
// charts get the SIGN layer, the common-indicator tabs "ZJLX" and "KDP" are highlighted) and the
// system strategy signals (the chart marks dialog lists its last three rows).
extern BYTE SignalMarksSwitch;
// The F9 order program is the edition's trade program: F12 then takes 33005.
extern BYTE g_bF9OrderProgram;
// The my-stocks notice switch: adding to a sector or to my stocks posts 4054 to the main window.
extern BYTE g_bZxgNoticeSwitch;
extern BYTE g_bStrategySignals;

// The broker-number list of the edition (comma-separated decimal numbers; empty in this edition).
extern char g_szBrokerNoList[256];

// ---- Rights and edition predicates (1 or 0) -------------------------------------------------------
int IsLevel2Mode();
int IsLevel2Ready();
int IsFundFlowOn();
int IsAdvancedLevel2Login();
int IsFuturesEdition();
int HasHKQuoteRight();
int HasAdvancedQuoteRight();
int HasAccountLoginInfo();
// Broker-edition number 20; this edition has number 0.
inline int IsQsEdition20() { return 0; }
inline int IsCompactEdition() { return g_PredInputs.bCompactEdition ? 1 : 0; }
// Both ask for switches this edition never has.
inline int IsQsTradeEdition() { return 0; }
inline int IsL2TradeSelect() { return 0; }

// ---- Refresh periods (milliseconds) --------------------------------------------------------------
int GetGridRefreshTime(BOOL myStocks, BOOL extMarket);
int GetViewRefreshPeriod(BOOL ext);
