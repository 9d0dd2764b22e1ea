// The browser views: the title strip and tab pages of CQelWebView, the stored address, the
// pending texts, and the script view's marks.
#include "info/views/webview.h"

#include <ctime>

#include "app/util/tradstr.h"
#include "info/views/pendingpages.h"
#include "platform/docview/frame.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/winapi.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

IMPLEMENT_DYNAMIC(CQelWebView, CView)
IMPLEMENT_DYNCREATE(CChromeView, CQelWebView)
IMPLEMENT_DYNCREATE(COtherJsView, CQelWebView)

namespace {

constexpr UINT kFirstPageId = 0xB000;
std::function<void(CView*)> g_scriptViewRemoved;

}  // namespace

void SetScriptViewRemovedHook(std::function<void(CView*)> hook) {
  g_scriptViewRemoved = std::move(hook);
}

int SecondsSinceMidnight() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

CQelWebView::CQelWebView() = default;

CQelWebView::~CQelWebView() {
  g_ViewManager.RemoveView(this);
  m_pages.clear();
}

void CQelWebView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (!m_bRegistered) {
    g_ViewManager.AddView(RegistryTitle(), this);
    m_bRegistered = TRUE;
  }
  ShowTabPage(0, TRUE);
  // A view opened for a pending page shows it at once.
  const std::string pending = PendingUrl();
  if (!pending.empty()) Navigate(pending);
}

void CQelWebView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  g_ViewManager.ActivateView(bActivate, this);
  CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

CMyWebBrowser* CQelWebView::CurrentPage() {
  auto it = m_pages.find(m_nCurPage);
  return it == m_pages.end() ? nullptr : it->second.get();
}

void CQelWebView::HidePane(int which) {
  if (which == 0) m_bStripHidden = TRUE;
  else m_bPagesHidden = TRUE;
  Layout();
  Invalidate();
}

void CQelWebView::ShowTabPage(int id, BOOL hideOthers) {
  if (!GetSafeHwnd() || id < 0) return;
  auto& page = m_pages[id];
  if (!page) {
    page = std::make_unique<CMyWebBrowser>();
    CRect rc;
    GetClientRect(&rc);
    rc.top += StripHeight();
    if (!page->Create(this, rc, kFirstPageId + static_cast<UINT>(id))) {
      m_pages.erase(id);
      return;
    }
    page->onTitle = [this, id](const std::string& title) {
      if (id != m_nCurPage) return;
      m_strTitle = title;
      if (m_bRegistered) g_ViewManager.SetViewName(title.c_str(), this);
      if (CFrameWnd* f = GetParentFrame()) f->SetWindowText(ToTradStr(title.c_str()));
      Invalidate();
    };
  }
  m_nCurPage = id;
  m_bPagesHidden = FALSE;
  if (hideOthers)
    for (auto& [other, p] : m_pages)
      if (other != id && p->GetSafeHwnd()) p->ShowWindow(SW_HIDE);
  page->ShowWindow(SW_SHOW);
  Layout();
}

void CQelWebView::SetTitle(const char* title, const char* url) {
  m_strTitle = title ? title : "";
  if (url) m_strUrl = url;
  Invalidate();
}

BOOL CQelWebView::Navigate(const std::string& url) {
  if (url.empty()) return FALSE;
  if (!CurrentPage()) ShowTabPage(m_nCurPage, TRUE);
  CMyWebBrowser* page = CurrentPage();
  if (!page || !page->Navigate(url)) return FALSE;
  m_strUrl = url;
  OnNavigated();
  Invalidate();
  return TRUE;
}

BOOL CQelWebView::TakeInfoText(const char* text) {
  if (!text || !text[0]) return FALSE;
  return Navigate(text);
}

void CQelWebView::Layout() {
  if (!GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  rc.top += StripHeight();
  for (auto& [id, p] : m_pages) {
    if (!p->GetSafeHwnd()) continue;
    p->MoveWindow(&rc);
    if (m_bPagesHidden) p->ShowWindow(SW_HIDE);
    else if (id == m_nCurPage) p->ShowWindow(SW_SHOW);
  }
}

void CQelWebView::OnDraw(CDC* pDC) {
  if (m_bStripHidden) return;
  CRect rc;
  GetClientRect(&rc);
  rc.bottom = rc.top + kStripHeight;
  pDC->FillSolidRect(&rc, RGB(236, 236, 236));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(0, 0, 0));
  const std::string text = m_strTitle.empty() ? m_strUrl : m_strTitle + "  " + m_strUrl;
  const std::string shown = ToTradStr(text.c_str());
  pDC->TextOut(4, 3, shown.c_str(), static_cast<int>(shown.size()));
}

LRESULT CQelWebView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      LRESULT r = CView::WindowProc(message, wParam, lParam);
      Layout();
      return r;
    }
    case WM_ERASEBKGND:
      return 1;
    case kMsgLoadStoredUrl:
      if (!m_strUrl.empty()) {
        const std::string url = m_strUrl;
        Navigate(url);
      }
      return 1;
    case kMsgShowFunc: {
      const std::string pending = PendingUrl();
      if (!pending.empty()) Navigate(pending);
      return 1;
    }
    case kMsgShowPendingGp: {
      const std::string page = SecurityUrl();
      if (!page.empty()) Navigate(page);
      return 1;
    }
    default:
      return CView::WindowProc(message, wParam, lParam);
  }
}

// ---- CChromeView

CChromeView::CChromeView() = default;

// ---- COtherJsView

COtherJsView::COtherJsView() = default;

COtherJsView::~COtherJsView() {
  if (g_scriptViewRemoved) g_scriptViewRemoved(this);
}

std::string COtherJsView::PendingUrl() {
  std::string url;
  url.swap(PendingPages().script);
  return url;
}

void COtherJsView::OnNavigated() { m_nLastLoad = SecondsSinceMidnight(); }
