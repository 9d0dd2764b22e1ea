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

 protected:
  virtual ~IFetchData() = default;
};

// Connect.cfg of the program folder names the broker ([BROKER] IPAddress01, Port01).
typedef IFetchData* (*CreateFetchDataHandleFn)(HWND wnd, UINT message);
typedef void (*DeleteFetchDataHandleFn)(IFetchData* handle);

QEL_EXPORT IFetchData* CreateFetchDataHandle_TA(HWND wnd, UINT message);
// Releases a handle; an answer still on its way is no longer posted.
QEL_EXPORT void DeleteFetchDataHandle(IFetchData* handle);
