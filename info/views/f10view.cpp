// The security page views: the F10 address, the pending security of 2226, the F11 pages and F9.
#include "info/views/f10view.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "info/openers/urlmacro.h"
#include "info/views/pendingpages.h"
#include "platform/sys/profile.h"
#include "records/stockrecs.h"

// A security reaches these views either by a direct call or through the shared PendingPages
// record, which SecurityUrl reads and empties. The F10 and F9 pages use the configured template
// with the host put in, the F11 pages bring their own address, and FillSecurityMacros finishes
// both kinds. The views keep the code and market for which they last built an address.
IMPLEMENT_DYNCREATE(CTxtView, CQelWebView)
IMPLEMENT_DYNCREATE(CF11View, CQelWebView)
IMPLEMENT_DYNCREATE(CF9View, CQelWebView)

namespace {

std::string g_f10Host;

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search goes on after the inserted text, so it ends even when the replacement contains the
  // searched text, as with a host that is itself 127.0.0.1.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

}  // namespace

void SetF10HostAddress(const std::string& address) { g_f10Host = address; }
const std::string& GetF10HostAddress() { return g_f10Host; }

std::string F10UrlTemplate() {
  char buf[512] = {};
  GetPrivateProfileString("Other", "F10Url", kDefaultF10Url, buf, sizeof buf, g_ConnectCfg);
  // The default passed above covers a missing key; this test covers a key that is present but
  // empty.
  return buf[0] ? buf : kDefaultF10Url;
}

std::string FillSecurityMacros(std::string url, const char* code, int market) {
  // Without a security the address comes back untouched, date macros included.
  if (!code || !code[0] || market < 0) return url;
  // The store's record of the security, or one with its code and market only.
  const StockInfo* si = g_pHqDataMgr ? g_pHqDataMgr->FindStockByCodeInMarket(code, static_cast<short>(market)) : nullptr;
  // Declared outside the block because si may point to it until the macros are filled.
  StockInfo bare{};
  if (!si) {
    std::snprintf(bare.Code, sizeof bare.Code, "%s", code);
    bare.nMarket = static_cast<BYTE>(market);
    si = &bare;
  }
  ReplaceURLMacro(url, si);
  // Market 1 with code 600000 turns "!!xxxxxx" into "sh600000"; for markets other than 0 and 1 the
  // "!!" stays.
  if (market == 0 || market == 1) ReplaceAll(url, "!!", market == 1 ? "sh" : "sz");
  return url;
}

std::string BuildF10Url(const std::string& templ, const char* code, int market,
                        const std::string& hostAddress) {
  // The empty string means "no page", and the callers test for it before they navigate.
  if (!code || !code[0] || market < 0) return "";
  std::string url = templ;
  if (!hostAddress.empty()) ReplaceAll(url, "//127.0.0.1", "//" + hostAddress);
  return FillSecurityMacros(url, code, market);
}

// ---- CTxtView

CTxtView::CTxtView() = default;

BOOL CTxtView::ShowSecurity(const char* code, int market) {
  const std::string url = BuildF10Url(F10UrlTemplate(), code, market, g_f10Host);
  if (url.empty()) return FALSE;
  // Stored before navigating, so GetCode names the requested security even when the address is
  // refused.
  m_strCode = code;
  m_nMarket = market;
  return Navigate(url);
}

std::string CTxtView::SecurityUrl() {
  PendingPageParams& p = PendingPages();
  if (p.txtCode.empty()) return "";
  // Copied before the record is cleared. The request is used up here, and a second call without a
  // new one returns an empty address.
  const std::string code = p.txtCode;
  const int market = p.txtMarket;
  p.txtCode.clear();
  p.txtMarket = -1;
  const std::string url = BuildF10Url(F10UrlTemplate(), code.c_str(), market, g_f10Host);
  if (!url.empty()) {
    m_strCode = code;
    m_nMarket = market;
  }
  return url;
}

// ---- CF11View

CF11View::CF11View() = default;

BOOL CF11View::NavigateTo(const char* page, BOOL check) {
  if (!page || !page[0]) return FALSE;
  if (check && m_strUrl == page) return TRUE;
  return Navigate(page);
}

std::string CF11View::SecurityUrl() {
  PendingPageParams& p = PendingPages();
  std::string url;
  if (p.f11Code.empty()) {
    // A page with no security.
    m_strCode.clear();
    m_nMarket = -1;
    // The swap takes the page and leaves the pending one empty, so it is handed out once.
    url.swap(p.f11OtherPage);
    return url;
  }
  // An index security takes the page for indices when there is one, the rest the other page.
  const StockInfo* s =
      g_pHqDataMgr ? g_pHqDataMgr->FindStockByCodeInMarket(p.f11Code.c_str(), p.f11Market) : nullptr;
  // The store's record decides when there is one; otherwise the code and market alone do.
  const bool index = s ? IsIndexStock(s) != FALSE : IsIndexCode(p.f11Code.c_str(), p.f11Market) != FALSE;
  // The page is a copy, as the pending strings are cleared below.
  const std::string page = index && !p.f11IndexPage.empty() ? p.f11IndexPage : p.f11OtherPage;
  url = FillSecurityMacros(page, p.f11Code.c_str(), p.f11Market);
  m_strCode = p.f11Code;
  m_nMarket = p.f11Market;
  p.f11Code.clear();
  p.f11Market = -1;
  p.f11IndexPage.clear();
  p.f11OtherPage.clear();
  return url;
}

// ---- CF9View

CF9View::CF9View() = default;

int CF9View::ShowStock(const StockInfo* stock, int market) {
  if (!stock) return 0;
  char code[sizeof stock->Code + 1] = {};
  std::memcpy(code, stock->Code, sizeof stock->Code);
  const std::string url = BuildF10Url(F10UrlTemplate(), code, market, g_f10Host);
  if (url.empty()) return 0;
  m_strCode = code;
  m_nMarket = market;
  Navigate(url);
  // 1 means that an address was built; the result of Navigate does not change it.
  return 1;
}
