// The rights of the logged-in user: the parser of the rights record (app/rightsrecord.h), the
// predicates that gate features on them, the rights-denial texts, and the helpers that live
// beside them (user folders, trade kind of a security, contract codes).
#pragma once

#include "app/rightsrecord.h"
#include "platform/win/wingdi.h"
#include "platform/win/wintypes.h"

struct StockInfo;
class CWnd;

// The program's level-2 rights and display flags (set by the parser in broker edition 20 only).
extern int g_bL2RightsFlag;
extern int g_bL2DisplayFlag;

// Fills the rights fields from g_szRightLetters; 0 for empty letters.
int ParseRightLetters();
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
// The login answer's topic right outside the futures edition: the topic items 675-679 with the
// information service (HasQelF11), 680 and 681 without it.
int HasTopicRight();
// Creates the user folder and its sub-folders; returns 1.
int MakeUserDirs();
int GetSecTradeKind(int index);
int HasTickDetail(const StockInfo* info);
int HasF10Graph(const StockInfo* info, int allowFund);
// 1 when the decimal number of the code is a signed-contract number of the account caches.
int IsContractCode(const char* code);
COLORREF GetStatusPaletteColor(int kind);
