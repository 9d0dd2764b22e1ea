// The rights of the logged-in user: the rights record UserRightState and its parser, the
// predicates that gate features on them, the reconnect-burst check, the rights-denial texts, and
// the helpers that live beside them (user folders, trade kind of a security, contract codes).
#pragma once

#include <ctime>

#include "platform/win/wingdi.h"
#include "platform/win/wintypes.h"

struct StockInfo;
class CWnd;

// The rights record (one global instance, zero at start).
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
  // Fields other Parts own.
  int bStockPoolRight;  // the stock-pool commands are enabled
};
extern UserRightState g_UserRight;

// The rights letters the user-communication module hands over (single capital letters).
extern char g_szRightLetters[64];
// The program's level-2 rights and display flags (set by the parser in broker edition 20 only).
extern int g_bL2RightsFlag;
extern int g_bL2DisplayFlag;

// Zeroes the record (start-up and each new run of the login).
void ResetUserRights();
// Fills the rights fields from g_szRightLetters; 0 for empty letters.
int ParseRightLetters();
// 1 when the main quote connection reconnected more than 8 times within 20 seconds.
int IsReconnectBurst();
int IsReconnectBurstAt(time_t now);
void ResetReconnectBurst();
// 1 when the internal web page may be opened.
int CheckWebPageRight(CWnd* parent, const char* url);
// External order programs, the outside information or investment program are configured.
int HasExternPrograms();
// The message of a rights-denial code; "" for a code not in the table. Code 1023 formats into one
// shared buffer that the next such call overwrites.
const char* GetRightsDenyText(int code);
// 1 when the id is among the function ids of the installed packages.
int HasPackageFunc(int id);
int HasRight104();
int HasRight105();
int HasRight106();
int HasRight107();
int HasL2Quote();
// Creates the user folder and its sub-folders; returns 1.
int MakeUserDirs();
int GetSecTradeKind(int index);
int HasTickDetail(const StockInfo* info);
int HasF10Graph(const StockInfo* info, int allowFund);
// 1 when the decimal number of the code is a signed-contract number of the account caches.
int IsContractCode(const char* code);
COLORREF GetStatusPaletteColor(int kind);
