// Opening a link by its form and mode.
#include "info/openers/urlopen.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/util/urlencode.h"
#include "info/openers/urlmacro.h"
#include "info/shellopen.h"
#include "platform/win/winbase.h"
#include "trade/modulehost.h"

namespace {

// A link is tried in a fixed order: internal command, then note link for the trading host, and
// only then an address whose macros are filled and which opens by mode. The three handlers here
// are shared state set through the setters. While an opener is empty, its mode falls through to
// the shell and the default browser.
BrowserViewOpener g_viewOpener;
PopupBrowserOpener g_popupOpener;
InnerUrlHandler g_innerHandler;

bool StartsNoCase(const char* s, const char* prefix) {
  return strncasecmp(s, prefix, std::strlen(prefix)) == 0;
}

// The value of "name=" in the address (any case), up to the next "&"; false when absent.
bool FindParam(const std::string& url, const char* name, std::string* value) {
  const size_t n = std::strlen(name);
  for (size_t at = 0; at + n <= url.size(); ++at) {
    if (strncasecmp(url.c_str() + at, name, n) != 0) continue;
    // The name must start a parameter, so "xqelmyietitle=" is not taken for "qelmyietitle=".
    if (at > 0 && url[at - 1] != '&' && url[at - 1] != '?' && url[at - 1] != '#') continue;
    const size_t from = at + n;
    const size_t to = url.find('&', from);
    *value = url.substr(from, to == std::string::npos ? std::string::npos : to - from);
    return true;
  }
  return false;
}

BOOL OpenDefault(HWND owner, const std::string& url) {
  return ShellOpenURL(owner, "open", url.c_str(), SW_SHOWNORMAL);
}

}  // namespace

void SetBrowserOpeners(BrowserViewOpener view, PopupBrowserOpener popup) {
  g_viewOpener = std::move(view);
  g_popupOpener = std::move(popup);
}

void SetInnerUrlHandler(InnerUrlHandler handler) { g_innerHandler = std::move(handler); }

BOOL RunInnerUrl(const char* url) {
  const char* rest = nullptr;
  // 18 and 14 are the lengths of the two prefixes, so rest begins just after the pseudo-host's
  // "/".
  if (StartsNoCase(url, "http://www.treeid/")) rest = url + 18;
  else if (StartsNoCase(url, "http://treeid/")) rest = url + 14;
  if (!rest) return FALSE;
  if (g_innerHandler) g_innerHandler(rest);
  // TRUE even with no handler installed, so OpenURL stops here and a pseudo-host never reaches a
  // browser.
  return TRUE;
}

PopupTitle ParsePopupTitle(const std::string& url, int width, int height) {
  PopupTitle t{std::string(), width, height};
  std::string v;
  if (FindParam(url, "qelmyietitle=", &v)) {
    t.title = UrlDecode(v);   // GB bytes, as the address macros encode them
  }
  // Zero, a negative number or plain text keeps the caller's width; the height follows the same
  // rule.
  if (FindParam(url, "qelmyiewidth=", &v) && std::atoi(v.c_str()) > 0) t.width = std::atoi(v.c_str());
  if (FindParam(url, "qelmyieheight=", &v) && std::atoi(v.c_str()) > 0)
    t.height = std::atoi(v.c_str());
  return t;
}

BOOL OpenURL(HWND owner, const char* url, int mode, int width, int height) {
  if (!url || !url[0]) return FALSE;
  if (RunInnerUrl(url)) return TRUE;
  if (StartsNoCase(url, "http://notesystem.qelv6/")) {
    return g_ModuleEntry.pJelk_CallExtrenURL && g_ModuleEntry.pJelk_CallExtrenURL(url) ? TRUE
                                                                                        : FALSE;
  }
  std::string address = url;
  ReplaceURLMacroCurGP(address);
  // An installed opener's refusal is final: FALSE goes back and the default browser is not tried.
  if (mode == 1 && g_viewOpener) return g_viewOpener(owner, address) ? TRUE : FALSE;
  if (mode == 2 && g_popupOpener) {
    // Parsed after the macros are filled, so a name macro in the title is first percent-encoded,
    // then decoded.
    const PopupTitle t = ParsePopupTitle(address, width, height);
    return g_popupOpener(owner, address, t.title, t.width, t.height) ? TRUE : FALSE;
  }
  return OpenDefault(owner, address);
}
