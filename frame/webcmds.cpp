// The frame's side of the web views: F10, the program's browser view, the pop-ups, the hooks.
#include "frame/webcmds.h"

#include <cstring>
#include <memory>

#include "app/appdirs.h"
#include "app/embui.h"
#include "app/settings/brokerpages.h"
#include "comm/hostconnect.h"
#include "datastore/hqdatamgr.h"
#include "frame/captionbar.h"
#include "frame/innerurl.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "info/browser/navpolicy.h"
#include "info/browser/webexternal.h"
#include "info/openers/urlopen.h"
#include "info/views/f10view.h"
#include "info/views/pendingpages.h"
#include "info/views/popupbrowser.h"
#include "info/views/webview.h"
#include "login/logodlg.h"
#include "login/logodlgunified.h"
#include "platform/docview/frame.h"
#include "platform/docview/winapp.h"
#include "trade/bindaccount.h"
#include "units/frameservices.h"

namespace {

// Joins the frame to the web views: it shows company data and browser pages, owns the two pop-up
// windows and installs the callbacks the web code uses. Parameters travel through the shared
// PendingPages structure, filled before a view or pop-up reads them. Each pop-up slot owns one
// window at most, and InstallWebHooks wires links, logins and both view pools to the functions
// here.
std::unique_ptr<CPopIEDlg> g_popView;      // the views' pop-up (2180)
std::unique_ptr<CPopIEDlg> g_popBrowser;   // the frame's own (2181)

CWnd* MainWnd() {
  CWinApp* app = AfxGetApp();
  return app ? app->m_pMainWnd : nullptr;
}

}  // namespace

CView* ShowCompanyData(const char* code, int market) {
  if (!code || !code[0] || market < 0) return nullptr;
  // Stored before the view is found or opened, since the message below carries neither code nor
  // market. The same path serves a new view and one already open.
  PendingPages().txtCode = code;
  PendingPages().txtMarket = static_cast<short>(market);
  CView* v = GetOrOpenView("Txt");
  if (!v) return nullptr;
  v->SendMessage(kMsgShowPendingGp, 0, 0);
  return v;
}

void CMainFrame::OnCompanyData() {
  const int cur = GetCurGpIndex();
  const StockInfo* s = cur >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(cur) : nullptr;
  if (!s) return;
  // One byte longer than the field and zero-filled, so a code that uses the whole field still ends
  // in a null.
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  ShowCompanyData(code, s->nMarket);
}

BOOL OpenBrowserView(const char* url) {
  if (!url || !url[0]) return FALSE;
  // The cast gives null both when no view could be opened and when the view is of another class;
  // either way the result is FALSE.
  auto* v = dynamic_cast<CQelWebView*>(GetOrOpenView("Chrome"));
  return v && v->Navigate(url);
}

BOOL OpenPopupBrowser(BOOL frameOwn, const std::string& title, const std::string& url, int width,
                      int height) {
  std::unique_ptr<CPopIEDlg>& slot = frameOwn ? g_popBrowser : g_popView;
  // An old window is closed first.
  slot.reset(new CPopIEDlg);
  if (!slot->Open(MainWnd(), title, url, width, height)) {
    // Emptied on failure, so GetWebPopup answers null rather than a pop-up that never opened.
    slot.reset();
    return FALSE;
  }
  return TRUE;
}

CPopIEDlg* GetWebPopup(BOOL frameOwn) { return (frameOwn ? g_popBrowser : g_popView).get(); }

// Destroys both pop-ups now instead of leaving them to the destruction of the globals at program
// end.
void ReleaseWebPopups() {
  g_popView.reset();
  g_popBrowser.reset();
}

LRESULT CMainFrame::OnPopupView(WPARAM, LPARAM) {
  // The message parameters are unused; title, address and size must be in PendingPages before the
  // message arrives.
  PendingPageParams& p = PendingPages();
  OpenPopupBrowser(FALSE, p.popupTitle, p.popupUrl, p.popupWidth, p.popupHeight);
  return 0;
}

LRESULT CMainFrame::OnPopupBrowser(WPARAM, LPARAM) {
  PendingPageParams& p = PendingPages();
  OpenPopupBrowser(TRUE, p.popupTitle, p.popupUrl, p.popupWidth, p.popupHeight);
  return 0;
}

void CMainFrame::OnWebPageMenu(UINT id) {
  const int list = id >= kCmdWebPageMenu2 ? 1 : 0;
  // Id kCmdWebPageMenu2 + 3 picks entry 3 of the second list. The index is unsigned, so an id
  // below the first base wraps to a huge value and fails the bounds test.
  const UINT i = id - (list ? kCmdWebPageMenu2 : kCmdWebPageMenu1);
  const WebPageMenu& w = g_WebPageMenu[list];
  // A negative count would turn huge as unsigned, so kWebPageMax is tested as well. An entry with
  // an empty address opens nothing.
  if (i >= static_cast<UINT>(w.count) || i >= static_cast<UINT>(kWebPageMax) || !w.entry[i].url[0]) return;
  OpenURL(m_hWnd, w.entry[i].url, EmbUiSettings.MainWebPageInsideOpen);
}

void InstallWebHooks() {
  NavPolicy& policy = BrowserNavPolicy();
  // Read once, at installation: without a quote host or with an empty address, the policy and the
  // F10 address stay as they were.
  if (CHostConnect* h = g_pHostConnect[kQuoteHost]; h && h->GetAddress()[0]) {
    policy.quoteHost = h->GetAddress();
    SetF10HostAddress(h->GetAddress());
  }
  LoadCommandHosts(g_ConnectCfg);
  SetWebInnerUrlHook([](const char* url) { return DispatchInnerUrl(url); });
  SetWebLoginHook([](const char* text) -> BOOL {
    return g_pCurLoginWnd ? g_pCurLoginWnd->CompleteWebLogin(text) : FALSE;
  });
  SetBindLoginRunner(RunUnifiedBindLogin);
  SetBindTradeAccountHook([](HWND owner, const std::string& account) {
    return BindTradeAccount(owner, account) != FALSE;
  });
  SetScriptViewRemovedHook([](CView* v) {
    // Removed from both pools, because the hook does not say which one held the view and neither
    // may keep a pointer to it.
    RibbonPool().Remove(v);
    SpecialPool().Remove(v);
  });
  for (CRibbonPool* pool : {&RibbonPool(), &SpecialPool()}) {
    // Opens a new view each time instead of looking for an open one, so the members of a pool are
    // separate views.
    pool->openView = [] { return OpenViewByName("OtherJs"); };
    pool->loadPage = [](CView* v, const std::string& url, const std::string& title) {
      auto* js = dynamic_cast<COtherJsView*>(v);
      if (!js) return;
      // Marked as a pool member and titled before the navigation starts.
      js->m_bPoolMember = TRUE;
      js->SetTitle(title.c_str(), url.c_str());
      js->Navigate(url);
    };
    pool->lastLoad = [](CView* v) {
      auto* js = dynamic_cast<COtherJsView*>(v);
      // The -1 stands for a view that is not a script view.
      return js ? js->m_nLastLoad : -1;
    };
    pool->now = &SecondsSinceMidnight;
    pool->activate = [](CView* v) {
      if (CFrameWnd* f = v ? v->GetParentFrame() : nullptr) f->ActivateFrame();
    };
  }
  // OpenURL's modes 1 and 2: the program's browser view and the views' pop-up.
  SetBrowserOpeners(
      [](HWND, const std::string& url) { return OpenBrowserView(url.c_str()) != FALSE; },
      [](HWND, const std::string& url, const std::string& title, int w, int h) {
        return OpenPopupBrowser(FALSE, title, url, w, h) != FALSE;
      });
  // The views below the frame open their links through it (the custom web pages).
  SetLinkOpenerHook(&OpenURL);
}
