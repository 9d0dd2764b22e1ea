// The browser views: CQelWebView, the base (a title strip over tab pages of browsers, the stored
// address of message 6055, the pending page texts of 2229), CChromeView ("Chrome") and
// COtherJsView, the script view ("OtherJs") with its pool mark, last load time and dedicated-page
// mark.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "info/views/mywebbrowser.h"
#include "platform/docview/view.h"

class CQelWebView : public CView {
  DECLARE_DYNAMIC(CQelWebView)
 public:
  CQelWebView();
  ~CQelWebView() override;

  // Pane 0 the title strip, pane 1 the browser pages.
  void HidePane(int which);
  // Shows tab page id (made on first use); hideOthers hides the other pages.
  void ShowTabPage(int id, BOOL hideOthers);
  // The strip's title and address; the address is stored (6055 loads it).
  void SetTitle(const char* title, const char* url);
  // Loads an address in the current page and stores it; FALSE when refused.
  BOOL Navigate(const std::string& url);
  // A text handed over by the information library (its type 37): shown as the page's address.
  BOOL TakeInfoText(const char* text);

  const std::string& GetStoredUrl() const { return m_strUrl; }
  const std::string& GetTitleText() const { return m_strTitle; }
  CMyWebBrowser* CurrentPage();
  int GetCurrentPageId() const { return m_nCurPage; }
  BOOL IsPaneHidden(int which) const { return which == 0 ? m_bStripHidden : m_bPagesHidden; }

  void OnDraw(CDC* pDC) override;
  void OnInitialUpdate() override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // The registry title of the view; the page's title replaces it once known.
  virtual const char* RegistryTitle() const { return "浏览器"; }
  // Message 2229: the page the view's pending texts name ("" none).
  virtual std::string PendingUrl() { return ""; }
  // Message 2226: the requested security's page ("" none).
  virtual std::string SecurityUrl() { return ""; }
  // After the program loaded an address.
  virtual void OnNavigated() {}
  void Layout();
  int StripHeight() const { return m_bStripHidden ? 0 : kStripHeight; }

  static constexpr int kStripHeight = 20;
  std::string m_strUrl, m_strTitle;
  std::map<int, std::unique_ptr<CMyWebBrowser>> m_pages;
  int m_nCurPage = 0;
  BOOL m_bStripHidden = FALSE, m_bPagesHidden = FALSE;
  BOOL m_bRegistered = FALSE;
};

class CChromeView : public CQelWebView {
  DECLARE_DYNCREATE(CChromeView)
 public:
  CChromeView();
};

class COtherJsView : public CQelWebView {
  DECLARE_DYNCREATE(COtherJsView)
 public:
  COtherJsView();
  ~COtherJsView() override;

  BOOL m_bPoolMember = FALSE;   // an entry of the special or ribbon pool
  int m_nLastLoad = -1;         // seconds since local midnight of the last load, -1 none
  BOOL m_bDedicated = FALSE;    // opened by an internal command for a dedicated page

 protected:
  std::string PendingUrl() override;
  void OnNavigated() override;
  const char* RegistryTitle() const override { return "浏览器"; }
};

// The frame's removal of a script view from the special and the ribbon pools.
void SetScriptViewRemovedHook(std::function<void(CView*)> hook);
// Seconds since local midnight (0 to 86399).
int SecondsSinceMidnight();
