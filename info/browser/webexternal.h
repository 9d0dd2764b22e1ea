// CWebExternal: the object pages reach as window.external, a dispatch table from call ids to
// handlers. Calls that act on the program (internal commands, the web login, the account binding)
// run only for pages that may run commands (navpolicy.h); no call reaches the file system.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/win/wintypes.h"

// What a call carries: its id, its text argument (UTF-8 as the page gave it), the address of the
// calling page, and the window of the browser that shows it.
struct WebCall {
  int id = 0;
  std::string text;
  std::string pageUrl;
  HWND browserWnd = nullptr;
};

// The result handed back to the page (a text; empty for none), and whether the id was served.
struct WebCallResult {
  bool handled = false;
  std::string value;
};

constexpr int kWebCallLogin = 50;         // the web login page's result for the login window
constexpr int kWebCallBindAccount = 51;   // bind the page's trade account
constexpr int kWebCallInnerCommand = 52;  // an internal command ("http://treeid/" rest)

class CWebExternal {
 public:
  using Handler = std::function<WebCallResult(const WebCall&)>;

  // The built-in entries (ids above).
  CWebExternal();
  CWebExternal(const CWebExternal&) = delete;
  CWebExternal& operator=(const CWebExternal&) = delete;

  // Replaces (or with an empty handler removes) the entry of an id. needsTrust: the call runs only
  // for a page that may run commands.
  void SetHandler(int id, Handler handler, bool needsTrust = true);
  bool HasHandler(int id) const { return m_table.count(id) != 0; }
  // Looks the id up and runs its handler; an unknown id or a refused page gives handled = false.
  WebCallResult Invoke(const WebCall& call);
  // The window the web login shows in (hidden by call 50); null for none.
  void SetPopupWindow(HWND popup) { m_hPopup = popup; }
  HWND GetPopupWindow() const { return m_hPopup; }
  // The calls refused for their page so far.
  int RefusedCount() const { return m_nRefused; }
  // Drops every entry (the application's release).
  void Reset();

 private:
  struct Entry {
    Handler handler;
    bool needsTrust;
  };
  std::map<int, Entry> m_table;
  HWND m_hPopup = nullptr;
  int m_nRefused = 0;
};

// The application's object (created by the start-up, released by its end); null before.
CWebExternal* GetWebExternal();
void SetWebExternal(CWebExternal* external);

// Hooks the frame installs: the login window's web login (GB text), the account binding of a
// page, and the internal command dispatcher (1 when the address was an internal one).
void SetWebLoginHook(std::function<BOOL(const char* text)> hook);
void SetBindTradeAccountHook(std::function<bool(HWND, const std::string&)> hook);
void SetWebInnerUrlHook(std::function<int(const char* url)> hook);
// Runs the internal-command hook (0 without one).
int RunWebInnerUrl(const std::string& url);
