// The browser behind one interface: navigate, run a page script, set the external object, and the
// title and address events. The build links one backend (the web engine, or the least one that
// shows the address with a link to the default browser).
#pragma once

#include <functional>
#include <memory>
#include <string>

class QWidget;
class CWebExternal;

class IQelBrowser {
 public:
  virtual ~IQelBrowser() = default;

  // Loads an address chosen by the program (its own pages, the F10 pages, a unit's address).
  // FALSE when the address is refused (see navpolicy.h) or empty.
  virtual bool Navigate(const std::string& url) = 0;
  // Runs a script in the shown page; FALSE when the backend has no scripts.
  virtual bool RunScript(const std::string& script) = 0;
  // The object a page reaches as window.external (null: none). Not owned.
  virtual void SetExternal(CWebExternal* external) = 0;
  virtual void Reload() = 0;

  virtual std::string GetUrl() const = 0;
  virtual std::string GetTitle() const = 0;
  // The browser's widget: the caller parents and places it.
  virtual QWidget* Widget() = 0;

  // UTF-8 texts. Set before the first navigation.
  std::function<void(const std::string& title)> onTitle;
  std::function<void(const std::string& url)> onUrl;
  // A navigation the page asked for and the policy refused (the address).
  std::function<void(const std::string& url)> onRefused;
  // The page finished loading (TRUE when it loaded).
  std::function<void(bool ok)> onLoaded;
  // FALSE: internal command addresses a page navigates to are refused whatever hosts the policy
  // lets run commands (the program's own Navigate still runs them).
  bool pageCommands = true;
};

// A browser of the linked backend, its widget a child of parent (may be null).
std::unique_ptr<IQelBrowser> CreateQelBrowser(QWidget* parent);
// "webengine" or "least".
const char* QelBrowserBackend();
// 1 when the backend runs page scripts and the external object.
int QelBrowserHasScripts();

// Before the application object: the web engine's process settings. Its sandbox is turned off
// only for a root process (where the engine cannot start it) or when QEL_WEB_NO_SANDBOX is set by
// a test; a normal user's sandbox stays on.
void PrepareBrowserProcess();
