// The add-in's embedded browser: a window that takes a placeholder's place and id in a page and
// shows a web address, over the web engine when the build has it, else over a rich-text view
// that fetches the page itself. No context menu (mode 1), scripts cannot close it, and silent mode
// keeps script dialogs away. Only http and https load; plain http only from the allowed hosts.
#pragma once

#include <string>
#include <vector>

#include "platform/wnd/wnd.h"

class QWidget;
class CBrowserBackend;

class CBrowserCtrl : public CWnd {
 public:
  explicit CBrowserCtrl(int ownSite);
  ~CBrowserCtrl() override;

  // Over a child with the placeholder's id: its rectangle (when rect is null) and id, and the
  // child destroyed. 1 on success, else 0; a second call on a created control returns 1.
  int Create(CWnd* parent, UINT placeholderId, const RECT* rect);
  void SetSilent(int silent);
  // Loads an address; FALSE when it is refused (see IsAllowedAddress) or nothing is created.
  BOOL Navigate(const char* url, int flags = 0, const char* targetFrame = nullptr,
                const char* postData = nullptr, int postLength = 0, const char* headers = nullptr);
  void Refresh();
  // The shown document printed into a PDF file; FALSE when nothing is shown or it fails.
  BOOL PrintToPdf(const std::string& path);
  // The address shown last (UTF-8), and the document's plain text as loaded (UTF-8).
  std::string GetUrl() const;
  std::string GetText() const;
  bool IsLoaded() const;
  QWidget* View() const;
  bool UsesWebEngine() const;

  int m_ownSite;
  int m_contextMenuMode = 1;

  // https anywhere; http only from these hosts (lower case); no other scheme.
  static bool IsAllowedAddress(const std::string& url);
  static void SetAllowedHosts(std::vector<std::string> hosts);
  // The backend a new control uses: the web engine when built in (true) or the rich-text view.
  static bool WebEngineBuilt();
  static void PreferWebEngine(bool on);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CBrowserBackend* m_backend = nullptr;
  bool m_silent = false;
};
