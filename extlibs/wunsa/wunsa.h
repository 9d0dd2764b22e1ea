// Wunsa.dll, the data engine: fetch-data handles that send a request (a service category and
// its parameter text) to the broker of the installation and post the answer to a window.
#pragma once

#include "platform/sys/module.h"
#include "platform/win/wintypes.h"

// One request at a time; its answer is posted to the handle's window as the handle's message
// with lparam the handle.
class IFetchData {
 public:
  // Starts the request; FALSE while one is running or for texts above 4,000 bytes.
  virtual BOOL SendRequest(const char* category, const char* params) = 0;
  // The results of the last answer (1 once it came), 0 before.
  virtual int GetResultCount() = 0;
  // The text of the first count results (a JSON array): its length; copied with its zero only
  // when it fits in size, else text is emptied.
  virtual int GetResultText(int count, char* text, int size) = 0;
  // The request run on the caller's thread (bounded by the connect and answer time-outs): the
  // answer is kept as by SendRequest but not posted. FALSE as SendRequest.
  virtual BOOL SendRequestWait(const char* category, const char* params) = 0;

 protected:
  virtual ~IFetchData() = default;
};

// Connect.cfg of the program folder names the broker ([BROKER] IPAddress01, Port01).
typedef IFetchData* (*CreateFetchDataHandleFn)(HWND wnd, UINT message);
typedef void (*DeleteFetchDataHandleFn)(IFetchData* handle);

QEL_EXPORT IFetchData* CreateFetchDataHandle_TA(HWND wnd, UINT message);
// Releases a handle; an answer still on its way is no longer posted.
QEL_EXPORT void DeleteFetchDataHandle(IFetchData* handle);

// The engine's version text ("1.00"), shown by the About dialog.
typedef const char* (*GetThisMoudleVersionFn)();
QEL_EXPORT const char* GetThisMoudleVersion();

// The outside-account sign-in of a unified account (the unified login window's 4063).
constexpr int kWunsaHeadSize = 1476;
constexpr int kWunsaRecordSize = 3904;
constexpr int kWunsaMaxRecords = 100;
// Call "TPAddinLoginQEL" (kind 2): the 768-byte request (number at 0, account kind at 2); asks
// the user for the outside account and its password and signs in at the broker; fills the
// 1476-byte head (status 1, the session text at 325, unified id at 837, user id at 869; status 0
// when cancelled or refused). 0 done, -1 for another call or a buffer too small.
typedef int (*TPAddinSynCallFn)(const char* name, int kind, const void* request, int requestLen, void* answer,
                                int* answerLen, int reserved);
// The TP check: with the session text of the current sign-in as credential, checks it for the
// kind at the broker and keeps the unified account's bound trade accounts (0 accepted). Account
// and password checks of other kinds are not offered by this engine (-1).
typedef int (*CheckTPLoginFn)(HWND owner, int kind, const char* account, const char* branchNo,
                              const char* branchId, const char* credential, const char* password);
// The result of the last accepted check into the head; the buffer holds the head and, right
// after it, room for 100 records (the head's own 4-byte record address is not read). 0 filled,
// -1 without an accepted check.
typedef int (*GetCheckResultFn)(int, int, int, void* head, int headLen);
// (The entries TPAddin_SynCall, CheckTPLogin and GetCheckResult.)
