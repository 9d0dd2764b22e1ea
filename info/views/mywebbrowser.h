// CMyWebBrowser: a child window that shows one browser (qelbrowser.h) over its client area, with
// the window the last key went to through it and its keyboard flag. The web views, units and
// pop-ups show their pages in it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "info/browser/qelbrowser.h"
#include "platform/wnd/wnd.h"

class QObject;

class CMyWebBrowser : public CWnd {
 public:
  CMyWebBrowser();
  ~CMyWebBrowser() override;

  BOOL Create(CWnd* parent, const CRect& rect, UINT id);
  // The address as the program gives it (GB text; local paths allowed); FALSE when refused.
  BOOL Navigate(const std::string& url);
  BOOL RunScript(const std::string& script);
  void Reload();
  // The address and title shown (GB text).
  std::string GetUrl() const;
  std::string GetTitle() const;
  IQelBrowser* Browser() const { return m_pBrowser.get(); }

  // The window the last key went to through the browser, and whether the browser had the keyboard.
  HWND m_hKeyWnd = nullptr;
  BOOL m_bKeyboard = FALSE;

  // GB texts of the browser's events.
  std::function<void(const std::string& title)> onTitle;
  std::function<void(const std::string& url)> onUrl;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::unique_ptr<IQelBrowser> m_pBrowser;
  QObject* m_pKeyWatch = nullptr;
};
