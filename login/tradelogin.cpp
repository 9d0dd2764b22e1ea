// Trade-login records and their hand-over, the account-name kinds, the picture code and the web
// login's answer.
#include "login/tradelogin.h"

#include <json/json.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/random.h>
#include <ctime>
#include <memory>

#include "login/checkuserjson.h"
#include "login/loginfiles.h"
#include "login/verifycache.h"
#include "trade/modulehost.h"

// Prepares login records for the trade module and reads back the module's answers, with helpers
// for account names, the picture code and the web login. A record starts zeroed, gets its texts
// through a bounded copy and is handed over as an enciphered copy that is wiped after the call.
// The module is reached through a table of entry pointers, and each function here that uses one
// tests it for null first, so an absent entry gives a plain fallback result. After a hand-over,
// the caller can ask for the refusal text or the lock details.
TradeLoginRecord MakeTradeLoginRecord() {
  TradeLoginRecord r;
  std::memset(&r, 0, sizeof r);
  return r;
}

// Clears the whole field first, so no part of an earlier, longer text goes along when the record
// is handed over as raw bytes. Null gives an empty field.
void SetRecordText(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  if (text) std::memcpy(field, text, strnlen(text, size - 1));
}

TradeLoginRecordOld ToOldRecord(const TradeLoginRecord& r) {
  TradeLoginRecordOld o;
  std::memset(&o, 0, sizeof o);
  o.nKind = r.nKind;
  SetRecordText(o.szAccount, sizeof o.szAccount, r.szAccount);
  SetRecordText(o.szPassword, sizeof o.szPassword, r.szPassword);
  o.bySecure = r.bySecure;
  SetRecordText(o.szSecText, sizeof o.szSecText, r.szSecText);
  SetRecordText(o.szYybId, sizeof o.szYybId, r.szYybId);
  o.nBranchNo = r.nBranchNo;
  o.byProtect = r.byProtect;
  // Copied as raw bytes with no terminator added; the source field must be at least as long as the
  // older one.
  std::memcpy(o.szDisplay, r.szDisplay, sizeof o.szDisplay);
  return o;
}

// Clears the two secret fields only; the account and the other values remain usable.
void WipeRecord(TradeLoginRecord* r) {
  WipeBuffer(r->szPassword, sizeof r->szPassword);
  WipeBuffer(r->szSecText, sizeof r->szSecText);
}

// Returns 1 when the module accepts, 0 for a refusal or a count out of range, and -1 when neither
// entry exists. The caller's records stay unenciphered and remain the caller's to wipe.
int HandTradeLogin(const TradeLoginRecord* records, int count, int flag) {
  const ModuleEntryPointers& e = g_ModuleEntry;
  if (!records || count < 1 || count > kMaxTradeLoginRecords) return 0;
  if (e.pJelk_Login2) {
    std::vector<BYTE> copy(reinterpret_cast<const BYTE*>(records),
                           reinterpret_cast<const BYTE*>(records) + (size_t)count * sizeof *records);
    // All records are enciphered as one block, so the receiver has to decipher them together.
    CipherLoginBuffer(kKeyLoginInfo, copy.data(), copy.size(), true);
    int ok = e.pJelk_Login2(0, count, copy.data(), flag);
    WipeBuffer(copy.data(), copy.size());
    return ok ? 1 : 0;
  }
  if (e.pJelk_Login) {
    // The older entry takes a single record in the older layout: of three records only the first
    // is handed over.
    TradeLoginRecordOld old = ToOldRecord(records[0]);
    CipherLoginBuffer(kKeyLoginInfo, &old, sizeof old, true);
    int ok = e.pJelk_Login(0, 1, reinterpret_cast<const BYTE*>(&old), flag);
    WipeBuffer(&old, sizeof old);
    return ok ? 1 : 0;
  }
  return -1;
}

std::string GetTradeLoginRefusal() {
  if (!g_ModuleEntry.pJelk_GetLoginRet) return std::string();
  // The entry is given no buffer size, so these 2049 bytes are all the room it has; the last one
  // is forced to zero.
  std::vector<char> buf(2049, 0);
  g_ModuleEntry.pJelk_GetLoginRet(buf.data());
  buf.back() = 0;
  return std::string(buf.data());
}

bool GetTradeLockInfo(std::string* phoneId, std::string* maskedPhone) {
  if (!g_ModuleEntry.pJelk_GetLockInfo) return false;
  char id[128] = {}, masked[64] = {};
  // Locked means both a return value of 1 and a phone id that is not empty. Otherwise both outputs
  // are emptied; without the entry they are not touched.
  bool locked = g_ModuleEntry.pJelk_GetLockInfo(id, sizeof id, masked, sizeof masked) == 1 && id[0];
  if (phoneId) *phoneId = locked ? id : "";
  if (maskedPhone) *maskedPhone = locked ? masked : "";
  return locked;
}

std::string GetTradeUserText() {
  if (!g_ModuleEntry.pJelk_GetRightInfo) return std::string();
  char text[256] = {};
  g_ModuleEntry.pJelk_GetRightInfo(nullptr, nullptr, text);
  text[254] = 0;
  return std::string(text);
}

int ClassifyAccountText(const char* text, BOOL extended) {
  std::string s = text ? text : "";
  bool digits = !s.empty();
  for (char c : s) digits = digits && std::isdigit((unsigned char)c);
  if (s.size() == 11 && digits) return extended ? 340 : 34;
  // Only the first character has to be a digit, so an 18-character number ending in a letter also
  // counts: 33, or 101 when extended.
  if ((s.size() == 15 || s.size() == 18) && std::isdigit((unsigned char)s[0]))
    return extended ? 101 : 33;
  if (s.find('@') != std::string::npos) return extended ? 341 : 32;
  return extended ? 300 : 32;
}

namespace {
// A uniform number below n (n at most 250) from the system's random bytes.
int RandomBelow(int n) {
  for (;;) {
    unsigned char b = 0;
    if (getrandom(&b, 1, 0) != 1) continue;
    // Bytes 250 to 255 are drawn again, since they would favour the remainders 0 to 5 for n = 10.
    // The result is even because 250 is a multiple of 10 and 5, the values used here; another n
    // should divide 250 too.
    if (b < 250) return b % n;
  }
}
}  // namespace

// The digits come from the system's random source: a code seeded by the clock would repeat
// within a second and could be foretold.
VerifyCode MakeVerifyCode() {
  VerifyCode v;
  for (BYTE& d : v.digit) {
    d = (BYTE)RandomBelow(10);
    // The code never contains a 4. A drawn 4 becomes one of 5 to 9, so each of these comes up 12
    // times in 100 and each of the other digits 10.
    if (d == 4) d = (BYTE)(RandomBelow(5) + 5);
  }
  return v;
}

BOOL CheckVerifyCode(const VerifyCode& code, const char* text) {
  // The length is checked first, so exactly four characters are compared and spaces are not
  // skipped.
  if (!text || std::strlen(text) != 4) return FALSE;
  for (int i = 0; i < 4; ++i) {
    if (text[i] != '0' + code.digit[i]) return FALSE;
  }
  return TRUE;
}

BOOL ParseWebLogin(const char* text, std::string* userName, std::string* password) {
  if (!text || !g_ModuleEntry.pT_Encode) return FALSE;
  std::string in = std::string(text) + "=";
  std::vector<char> out(1024, 0);
  int n = g_ModuleEntry.pT_Encode(in.c_str(), (int)in.size(), out.data(), (int)out.size(), 0);
  if (n <= 0) return FALSE;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  Json::Value root;
  std::string errors;
  bool ok = reader->parse(out.data(), out.data() + n, &root, &errors) && root.isObject();
  // The decoded text holds the password, so it is wiped before the result is tested, on success
  // and failure alike.
  WipeBuffer(out.data(), out.size());
  if (!ok) return FALSE;
  TakeCheckUserFields(root);
  if (userName) *userName = JsonAnswerText(root, "uname");
  if (password) *password = JsonAnswerText(root, "pword");
  return TRUE;
}
