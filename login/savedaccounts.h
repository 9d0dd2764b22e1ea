// The saved trade accounts of the login windows: the 60-record list (newest first), its
// enciphered file jyzhinfo.dat in the user folder, recording a login and the display text.
#pragma once

#include <cstddef>

#include "platform/sys/cstring.h"
#include "platform/win/wintypes.h"

constexpr int kMaxSavedZh = 60;
constexpr size_t kSavedZhRecordSize = 80;

#pragma pack(push, 1)
// One saved account, the same in memory and (enciphered) in the file.
struct SavedZhRecord {
  char szAccount[31];   // 30 characters, byte 30 always 0
  char szYybId[6];      // 5 characters, byte 36 always 0; empty for the futures kind
  short nKind;          // account-kind code, -1 not set
  short nBranchNo;      // branch number of the kind entry, -1 any
  short nSecureIdx;     // security-method index, -1 to 100
  BYTE reserved[37];    // written as zero
};
#pragma pack(pop)
static_assert(sizeof(SavedZhRecord) == kSavedZhRecordSize, "saved-account records are 80 bytes");

extern SavedZhRecord g_SavedZh[kMaxSavedZh];
extern int g_nSavedZhCount;
// The selected record is UserSettings.Embed_SaveZhPos.

// Records the current login (g_szCurAccount) in the list; the account argument is ignored, as
// the record takes the current login account. Sets the current branch, kind and method.
void SaveLoginAccount(const char* account, const char* yybId, short kind, short branchNo,
                      short secureIdx);
// "%s(%s)" of the account and its kind (or branch) name, the account alone without a name.
CString FormatSavedAccount(int index);
// Loads jyzhinfo.dat (a damaged file is reported, cleared and deleted). Returns the count.
int ReadJyzhInfo();
// Stores the list (an empty list leaves an empty file); false when the file cannot be written.
bool WriteJyzhInfo();
// The start-up reader's step: with SAVEZH on, jyzhinfo.dat when it exists, else the accounts of
// the older user.ini keys (kind -1); the selected record from Embed_SaveZhPos, clamped.
void LoadSavedAccountsAtStartup();
