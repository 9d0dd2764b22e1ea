// CWebExternal: the dispatch table of window.external and the hooks its built-in calls run.
#include "info/browser/webexternal.h"

#include "info/browser/navpolicy.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/winapi.h"

namespace {

// Routes a page's call by its id to a handler and returns a text answer. The constructor fills the
// table with three handlers, which turn the page's UTF-8 text into GB and pass it to hooks
// installed separately through the setters; Invoke looks up the id, checks the calling page where
// the entry asks for it, then runs the handler. The hooks and the current object are file-wide,
// while table, pop-up and refusal count belong to each object.
CWebExternal* g_pWebExternal = nullptr;
std::function<BOOL(const char*)> g_webLogin;
std::function<bool(HWND, const std::string&)> g_bindAccount;
std::function<int(const char*)> g_innerUrl;

}  // namespace

CWebExternal* GetWebExternal() { return g_pWebExternal; }
void SetWebExternal(CWebExternal* external) { g_pWebExternal = external; }

void SetWebLoginHook(std::function<BOOL(const char*)> hook) { g_webLogin = std::move(hook); }
void SetBindTradeAccountHook(std::function<bool(HWND, const std::string&)> hook) {
  g_bindAccount = std::move(hook);
}
void SetWebInnerUrlHook(std::function<int(const char*)> hook) { g_innerUrl = std::move(hook); }

int RunWebInnerUrl(const std::string& url) { return g_innerUrl ? g_innerUrl(url.c_str()) : 0; }

CWebExternal::CWebExternal() {
  // 50: the web login page hands its result to the current login window, its pop-up hidden.
  SetHandler(kWebCallLogin, [this](const WebCall& c) {
    WebCallResult r;
    // Without a hook the call reports unhandled and the pop-up stays as it is.
    if (!g_webLogin) return r;
    if (m_hPopup && ::IsWindow(m_hPopup)) ::ShowWindow(m_hPopup, SW_HIDE);
    const std::string gb = QelFromUtf8(c.text, CP_GB);
    r.handled = true;
    r.value = g_webLogin(gb.c_str()) ? "1" : "0";
    return r;
  });
  SetHandler(kWebCallBindAccount, [](const WebCall& c) {
    WebCallResult r;
    if (!g_bindAccount) return r;
    r.handled = true;
    r.value = g_bindAccount(c.browserWnd, QelFromUtf8(c.text, CP_GB)) ? "1" : "0";
    return r;
  });
  SetHandler(kWebCallInnerCommand, [](const WebCall& c) {
    WebCallResult r;
    std::string url = QelFromUtf8(c.text, CP_GB);
    if (!IsInnerCommandUrl(url)) url = "http://www.treeid/" + url;
    // Handled even when no hook is set: RunWebInnerUrl then gives 0 and the page gets "0".
    r.handled = true;
    r.value = RunWebInnerUrl(url) ? "1" : "0";
    return r;
  });
}

void CWebExternal::SetHandler(int id, Handler handler, bool needsTrust) {
  if (!handler) {
    m_table.erase(id);
    return;
  }
  m_table[id] = Entry{std::move(handler), needsTrust};
}

WebCallResult CWebExternal::Invoke(const WebCall& call) {
  auto it = m_table.find(call.id);
  if (it == m_table.end()) return {};
  if (it->second.needsTrust && !MayRunCommands(call.pageUrl, BrowserNavPolicy())) {
    ++m_nRefused;
    return {};
  }
  // The handler may replace the table; run a copy.
  Handler h = it->second.handler;
  return h(call);
}

// After this an id is unknown until SetHandler adds it again; the refusal count is kept.
void CWebExternal::Reset() {
  m_table.clear();
  m_hPopup = nullptr;
}
