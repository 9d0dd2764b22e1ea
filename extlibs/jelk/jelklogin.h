// The trading host's account login: the enciphered trade-login records the login windows hand
// over, each account verified with its password against the trade centre (the quote host of the
// installation), the status, the refusal text and the account of the login.
#pragma once

#include "platform/sys/module.h"
#include "platform/win/wintypes.h"

constexpr int kJelkLoginRecordSize = 1824;     // the trade-login record
constexpr int kJelkLoginRecordOldSize = 800;   // its older form
constexpr int kJelkMaxLoginRecords = 150;
constexpr int kJelkLoginRetSize = 2049;        // Jelk_GetLoginRet's buffer
constexpr int kJelkUserTextSize = 255;         // Jelk_GetRightInfo's user text

// One 800-byte record (Blowfish under the installation's login-info key). Nonzero when the
// account was verified; the module then reports itself logged in.
QEL_EXPORT int Jelk_Login(int reserved, int count, const BYTE* records, int kind27Flag);
// count 1824-byte records (1 for a window's own login, the bound accounts with flag 2): nonzero
// when every account was verified.
QEL_EXPORT int Jelk_Login2(int reserved, int count, const BYTE* records, int flag);
// The text of the last refusal (at most kJelkLoginRetSize - 1 bytes; "" after a success).
QEL_EXPORT void Jelk_GetLoginRet(char* buffer);
// After a refusal of a locked account whose phone can unlock it: 1, the phone id the SMS
// requests take and the phone masked for display; 0 (both emptied) otherwise.
QEL_EXPORT int Jelk_GetLockInfo(char* phoneId, int phoneIdSize, char* maskedPhone, int maskedSize);
// The connection of the login: 1 with the host (at most hostSize - 1 bytes) and port of the
// broker or trade centre that verified the account; 0 (empty, 0) while none is logged in.
QEL_EXPORT int Jelk_GetJyLink(char* host, int hostSize, int* port);
// The current account after a login: userText gets the account (kJelkUserTextSize bytes); the
// rights record and the account-information block are not kept by this host (may be NULL).
QEL_EXPORT void Jelk_GetRightInfo(void* rights, void* accountInfo, char* userText);
