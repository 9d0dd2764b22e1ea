// The outside-account sign-in of the unified login window (message 4063): the TP engine signs the
// user in with an account of another party and fills the unified-account head and its bound
// sub-accounts; the cloud message service gives the account's two flags.
#pragma once

#include <string>
#include <vector>

#include "login/unifiedaccount.h"
#include "platform/win/wintypes.h"

constexpr size_t kThirdLoginRequestSize = 768;
constexpr size_t kHeadUserIdOffset = 869, kHeadUserIdSize = 63;

// The engine's entries the sign-in calls; bound from the TP engine and the trading host's add-in
// bridge when null (ThirdLoginBindEntries).
struct ThirdLoginEntries {
  // TPAddin_SynCall (call name, kind, request, request length, answer, in/out answer length, 0).
  int (*synCall)(const char* name, int kind, const void* request, int requestLen, void* answer,
                 int* answerLen, int reserved) = nullptr;
  // GetCheckResult (0, 0, 0, head, head length): fills the head and the records it addresses.
  int (*getCheckResult)(int, int, int, void* head, int headLen) = nullptr;
  // The TP check of the signed-in account (kind, the head's extra text): 0 accepted.
  int (*checkLogin)(HWND owner, int kind, const char* extra) = nullptr;
};
extern ThirdLoginEntries g_ThirdLoginEntries;
void ThirdLoginBindEntries();

// The 768-byte request: the number, and the account kind 311 (number 1), 320 (2) or 0.
std::vector<BYTE> BuildThirdLoginRequest(int number);

// Signs in with the engine into the program-wide head and records; the head's status (0: nothing
// signed in, the window stays as it was).
int RunThirdLogin(HWND owner, int number);

// After GetCheckResult: the user id and number written back, the counts clamped, the records of
// the platform kinds (300 and above) dropped.
void TidyThirdLoginHead(UnifiedAccountHead* head, std::vector<SubAccountRecord>* records, int number,
                        const char* userId);

// The cloud service's request text for one flag (a JSON array of one object).
std::string AldroskFlagRequest(const char* unifiedId, const char* group, const char* key);
// The flag of an answer: TRUE with *flag when the answer is a JSON table whose cell (0, 0) is 0
// and which has a row 3.
BOOL ParseAldroskFlag(const std::string& answer, BYTE* flag);
// Both flags into the head (real at 1469, simulate at 1466) through the cloud message service.
void QueryAldroskFlags(UnifiedAccountHead* head);

// Byte fields of the head by offset.
WORD HeadWord(const UnifiedAccountHead& head, size_t offset);
void SetHeadWord(UnifiedAccountHead* head, size_t offset, WORD value);
BYTE HeadByte(const UnifiedAccountHead& head, size_t offset);
