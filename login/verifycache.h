// The trade verification cache jyverify.dat (a trade login remembered per machine and
// installation), the machine stamp that ties it to the computer, and the remote user check
// against the edition's web address with the user record it fills.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

constexpr size_t kJyVerifySize = 136;

#pragma pack(push, 1)
// Plain layout of jyverify.dat (enciphered whole in the file).
struct JyVerifyRecord {
  LONG lMachineStamp;        // 0
  char szProgramDir[98];     // 4, not terminated when 98 long
  BYTE zero1;                // 102
  BYTE zero2;                // 103
  char szBranch[25];         // 104
  BYTE zero3;                // 129
  LONG lServerDate;          // 130
  BYTE byHostCount;          // 134, low byte of the plain quote-host list's count
  BYTE zero4;                // 135
};
#pragma pack(pop)
static_assert(sizeof(JyVerifyRecord) == kJyVerifySize, "jyverify.dat is 136 bytes");

// The user record that the remote user check (and the web login) fill.
constexpr int kMaxPrivilegeDigits = 64;
struct CheckUserRecord {
  int nUserType = 0;
  char szUserId[20] = {};
  char szSignOnId[64] = {};
  char szName[30] = {};
  int nPrivilegeCount = 0;
  int Privilege[kMaxPrivilegeDigits] = {};
};
extern CheckUserRecord g_CheckUser;

// The machine's stamp: the last-write date (local yyyymmdd) of the machine's identity file
// (/etc/machine-id, written when the system was installed); 0 when its status cannot be read.
LONG GetMachineStamp();
// 1 when the cache was written on this machine for this program folder fewer than ReVerifySpan
// days before the server date of the current login.
BOOL CheckJyVerifyCache();
// Writes the cache with the branch text; 0 when the file cannot be written.
BOOL WriteJyVerifyCache(const char* branch);

// The remote user check (HTTP GET of the expanded URL): 1 when it passed. message receives the
// text to show (at most size - 1 bytes). Mode 0 only submits; mode 1 reads the answer by the
// edition's answer format (Connect.cfg [Other] Personal).
int CheckUserViaUrl(const char* url, char* message, size_t size, int mode);
// The answer interpretation of mode 1 (also for the tests): the answer text, the format byte.
int ParseCheckUserAnswer(const char* text, int personal, char* message, size_t size);
