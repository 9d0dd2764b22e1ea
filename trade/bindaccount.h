// Binding a trade account: the sub-account record made from a broker and a JSON account, the
// chosen broker's trading host loaded and initialised, and the login window that adds it.
#pragma once

#include <string>

#include "extlibs/jelk/jelkrecords.h"
#include "platform/win/wintypes.h"

// The 3904-byte sub-account record: broker id at 0 (10 characters), branch id at 11 (5), host
// type i16 at 17, account kind i16 at 19, account at 21 (30); the rest zero.
struct BindAccount {
  std::string brokerId, branchId, account;
  int hostType = 0, kind = 0;
};
// account: a JSON object with "szQSID" (the broker; the installation's trading broker when
// missing or empty), "szYYBID", "nYYB_HostType", "nSCType" and "szZhInfo". False when the text is
// not such an object or names no account.
bool ParseBindAccount(const std::string& account, const char* defaultBroker, BindAccount* out);
void MakeBindRecord(const BindAccount& a, BYTE record[kJelkSubAccountSize]);

// The window that logs the record's account in and adds it (IDOK when it did), installed by the
// program; and the main window's trading page (page 2 of the tree bar).
using BindLoginRunner = int (*)(HWND owner, const BYTE* record);
void SetBindLoginRunner(BindLoginRunner runner);
using TradePageOpener = void (*)();
void SetTradePageOpener(TradePageOpener opener);

// (owner, JSON account text as above): TRUE when the account was logged in and added. FALSE when
// the text is refused, the broker's trading host cannot be loaded or initialised, no login
// window is installed, or the window was cancelled.
BOOL BindTradeAccount(HWND owner, const std::string& account);
