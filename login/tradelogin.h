// The trade-login record in which the login windows hand accounts to the trading host (1824
// bytes, and its older 800-byte form), their enciphering and hand-over, and the small services of
// the login windows that need no window: the account-name kind of a typed text, the picture
// verification code and the web-login answer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/sys/cstring.h"
#include "platform/win/wintypes.h"

constexpr size_t kTradeLoginRecordSize = 1824;
constexpr size_t kTradeLoginOldSize = 800;
constexpr int kMaxTradeLoginRecords = 150;

#pragma pack(push, 1)
struct TradeLoginRecord {
  short nKind;              // 0    account kind
  char szAccount[256];      // 2    at most 255 characters
  char szPassword[1024];    // 258  password or token, at most 1023 characters
  BYTE bySecure;            // 1282 security-method code
  char szSecText[512];      // 1283 security text (bound accounts: the branch text), at most 511
  char szYybId[6];          // 1795 branch id (bound accounts: the broker code)
  short nBranchNo;          // 1801 branch number (bound accounts: the trade-program number)
  BYTE byProtect;           // 1803 account protection of the window's own login
  char szDisplay[20];       // 1804 display text of the account
};
struct TradeLoginRecordOld {
  short nKind;              // 0
  char szAccount[256];      // 2
  char szPassword[256];     // 258
  BYTE bySecure;            // 514
  char szSecText[256];      // 515
  char szYybId[6];          // 771
  short nBranchNo;          // 777
  BYTE byProtect;           // 779
  char szDisplay[10];       // 780
  BYTE reserved[10];        // 790
};
#pragma pack(pop)
static_assert(sizeof(TradeLoginRecord) == kTradeLoginRecordSize, "trade-login record is 1824 bytes");
static_assert(sizeof(TradeLoginRecordOld) == kTradeLoginOldSize, "older record is 800 bytes");

// A zeroed record.
TradeLoginRecord MakeTradeLoginRecord();
// Each text field copied with its limit (never cutting the zero).
void SetRecordText(char* field, size_t size, const char* text);
// The older form of the same values.
TradeLoginRecordOld ToOldRecord(const TradeLoginRecord& r);
// Clears the password and security fields of a record.
void WipeRecord(TradeLoginRecord* r);

// Hands the records to the trading host: a copy enciphered with the login-info key, through
// Jelk_Login2 (count records, flag) when the host has it, else Jelk_Login with the older form of
// the first record; the copy is wiped and freed. 1 when the host accepted, 0 when it refused,
// -1 when the host offers neither entry.
int HandTradeLogin(const TradeLoginRecord* records, int count, int flag);
// The trading host's refusal text (empty when it gave none).
std::string GetTradeLoginRefusal();
// After a refusal of a locked account that SMS can unlock: true with the phone id and the
// masked phone.
bool GetTradeLockInfo(std::string* phoneId, std::string* maskedPhone);
// The account text the trading host reports after a login (at most 254 characters).
std::string GetTradeUserText();

// The account-name kind of a typed text: 34 (340 extended) for an 11-digit number, 33 (101) for a
// 15- or 18-character text beginning with a digit, 32 (341) with "@", else 32 (300).
int ClassifyAccountText(const char* text, BOOL extended);

// The picture verification code: four digits, never a 4.
struct VerifyCode {
  BYTE digit[4] = {};
};
VerifyCode MakeVerifyCode();
// Exactly four characters, the four digits in order.
BOOL CheckVerifyCode(const VerifyCode& code, const char* text);

// The web login's answer: the text opened by the encryption module (mode 0, "=" appended) and
// parsed as a JSON object; fills the user record of the user check and the user name and
// password. FALSE (nothing changed) when it does not open or parse.
BOOL ParseWebLogin(const char* text, std::string* userName, std::string* password);
