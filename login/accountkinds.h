// Account kinds of the login: the fixed kind names, the account-kind and branch lists built from
// the broker's trading definition, the current selection and the kind predicates.
#pragma once

#include "app/editions.h"
#include "extlibs/kolvar/kolvar.h"
#include "platform/sys/cstring.h"
#include "platform/win/wintypes.h"

struct StockInfo;

// Account-kind codes with a meaning of their own.
constexpr short kKindFunds = 8;          // "资金帐号"
constexpr short kKindCustomer = 9;       // "客户号"
constexpr short kKindQuoteCustomer = 27; // "客户号(行情)"
constexpr short kKindServiceUser = 29;   // "用户名" / service accounts
constexpr short kKindFutures = 98;       // the futures (CTP) trading account
constexpr short kKindUnified = 99;       // the unified account
constexpr short kKindPlatformAll = 999;  // "统一账户"
constexpr int kFuturesBranchNo = 5;      // branch number of the futures entry

// The trading definition; its Kinds are the account-kind list of the login windows, nKindSel
// is not used (the selected kind index is UserSettings.Embed_ScSel).
extern WtDefInfo g_WtDef;
// The broker name the definition gave is g_szBrokerName of the edition (app/editions.h).

// The current login account (30 characters), set by the login windows.
extern char g_szCurAccount[31];
// The current branch id (5 characters), kept in user.ini [Other] Embed_YybID.
extern char g_szCurYybId[6];

// The security-method codes of the definition's eleven methods, in the definition's order.
extern const int kSecureMethodCodes[kWtSecureMethods];

// ---- Operations on the lists.
// Rebuilds the account-kind list from eTrade.xml and the fixed kinds (with the extra kinds of the
// start-up window when withExtraKinds is nonzero).
void BuildAccountTypeList(int withExtraKinds);
// Code of the selected entry; 0 when the index is out of range.
short GetCurAccountType();
// Branch id of the selected branch ("" out of range).
CString GetCurYybId();
// Branch number of the selected branch; 0 out of range.
short GetCurYybNo();
CString GetYybNameById(const char* id);
// Index of the first branch with that id; 0 when none.
int FindYybById(const char* id);
// Name of the code in the fixed table; empty when it has no row.
CString GetAccountTypeName(short code);
// Takes the entries of the code out of the kind list.
void RemoveAccountKind(short code);
// First entry with the code; -1 when none.
int FindAccountType(short code);
// First entry with the code and branch number (-1: any); -1 when none.
int FindAccountTypeByNo(short code, int branchNo);
// NewJy 7: the first entry of code 8; otherwise the first of code 9, else of 8; -1 when none.
int FindDefaultAccountType();
// The row of the futures broker whose number is the text's in the plug-in's option list (0 when
// none has it); without that list the integer itself when it lies below the broker list's
// count, else 0.
int GetCtpBrokerIndex(const char* number);

// ---- Predicates.
bool IsUserAccountType(short code);
bool IsPlatformAccountType(short code);
// The login tab is 0 or 3, the current kind a user-account kind and not 27.
bool IsUserAccountLogin();
// The trading host reports a login (status bit 0); false when it is not loaded.
bool IsJyLogin();
// Futures trading is enabled and the futures plug-in reports a login.
bool IsCtpJyLogin();
// The trade page in front decides which module is asked.
bool IsCurJyLogin();
// Set by the main frame when it shows the futures trade page (1) or the stock one (0).
extern int g_bCtpTradePageCurrent;
// The futures module's mode byte (set at start-up and refreshed by the main frame).
extern BYTE g_byCtpMode;
bool IsCtpTradable(const StockInfo* info);
// Hands the broker name to the trading host (function 25); returns 1.
int PassBrokerNameToJy();
