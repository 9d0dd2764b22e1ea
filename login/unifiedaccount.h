// The unified account (kind 99): the sub-accounts the trading host hands over in
// OneForAllAccount.dat, read once into the program-wide head and record array; the file is
// deleted after reading. The sub-accounts' passwords are protected for the operating-system user.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

constexpr size_t kUnifiedHeadSize = 1476;
constexpr size_t kSubAccountSize = 3904;
constexpr int kMaxSubAccounts = 100;
constexpr size_t kSubPasswordArea = 1024;

#pragma pack(push, 1)
// The head as the file holds it (the fields this Part writes; the rest is the trading host's).
struct UnifiedAccountHead {
  WORD wStatus;             // 0     1 after OneAccountLoad
  BYTE unused1[259];        // 2
  char szName[64];          // 261   the unified account name, 63 characters
  BYTE unused2[512];        // 325
  char szUnifiedId[32];     // 837   31 characters, from the file's head
  BYTE unused3[601];        // 869
  WORD wCount;              // 1470  sub-account records, 0 to 100
  DWORD dwRecords;          // 1472  not used: the records are OneAccountRecords()
};
struct SubAccountRecord {
  char szBrokerId[11];      // 0
  char szYybId[6];          // 11
  WORD wHostType;           // 17
  WORD wKind;               // 19
  char szAccount[62];       // 21    30 characters used
  BYTE password[1024];      // 83    enciphered on its own in the file
  WORD wSecure;             // 1107
  BYTE rest[2795];          // 1109
};
#pragma pack(pop)
static_assert(sizeof(UnifiedAccountHead) == kUnifiedHeadSize, "unified head is 1476 bytes");
static_assert(sizeof(SubAccountRecord) == kSubAccountSize, "sub-account record is 3904 bytes");

extern UnifiedAccountHead g_OneAccountHead;
// The unified-account mode of the broker editions with a binding step (off in this edition).
extern int g_bOneAccountMode;
// The records read (at most 100), owned by the program.
std::vector<SubAccountRecord>& OneAccountRecords();

// Reads OneForAllAccount.dat of the user folder under the account name, fills each record's
// password (the unified password where the file gives none) and deletes the file.
void OneAccountLoad(const char* name, const char* unifiedPassword);
// Releases the records (the login windows after use) and wipes their passwords.
void OneAccountRelease();
// The password text of a loaded record (plain, at most 1023 characters).
std::string SubAccountPassword(const SubAccountRecord& r);

// The hand-over file's format, for its writer: the key of the body built from a name (a fixed
// opening, the name right-aligned in 24 characters filled with "0", a fixed closing; the first 28
// characters), and a password sealed into a record's area for the current user.
std::string HandOverKey(const char* name);
BOOL SealSubAccountPassword(SubAccountRecord* r, const char* password);
