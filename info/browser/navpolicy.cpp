// What web content may load and run: the verdicts on addresses and the command-host list.
#include "info/browser/navpolicy.h"

#include <algorithm>
#include <cctype>

#include "platform/sys/codepage.h"
#include "platform/sys/profile.h"

namespace {

// Decides what an address may do from its text alone, without looking names up or loading
// anything. BrowserUrl first turns a local path into a file address; DecideNavigation then tests
// for a command address, and after that goes by scheme and host. Command addresses asked for by a
// page, and bridge calls that need trust, pass through MayRunCommands, which wants a file or qrc
// page or a listed host. The policy is one shared object, so a change to it counts from the next
// verdict. Hosts are compared exactly, hence the lower-casing on both sides.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Only s is folded, so prefix must be given in lower case with forward slashes. *len is written on
// a match alone.
bool StartsNoCase(const std::string& s, const char* prefix, size_t* len) {
  size_t n = std::char_traits<char>::length(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char a = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    char b = prefix[i];
    if (a == '\\') a = '/';   // browsers read back slashes of http addresses as slashes
    if (a != b) return false;
  }
  *len = n;
  return true;
}

bool IsPlainHttpHost(const std::string& host, const NavPolicy& policy) {
  return host == "127.0.0.1" || host == "localhost" ||
         (!policy.quoteHost.empty() && host == Lower(policy.quoteHost));
}

}  // namespace

NavPolicy& BrowserNavPolicy() {
  static NavPolicy p;
  return p;
}

void LoadCommandHosts(const char* iniFile) {
  char buf[1024] = {};
  GetPrivateProfileString("Other", "WebCmdHosts", "", buf, sizeof buf, iniFile);
  std::vector<std::string>& hosts = BrowserNavPolicy().commandHosts;
  hosts.clear();
  std::string cur;
  // The terminator counts as a separator, so the last name is stored before the loop ends. "A.com,
  // b.com" gives a.com at the comma, nothing at the blank because cur is empty, and b.com at the
  // end.
  for (const char* p = buf;; ++p) {
    if (*p == 0 || *p == ',' || *p == ' ' || *p == ';' || *p == '\t') {
      if (!cur.empty()) hosts.push_back(Lower(cur));
      cur.clear();
      if (*p == 0) break;
    } else {
      cur += *p;
    }
  }
}

bool IsInnerCommandUrl(const std::string& url, std::string* rest) {
  size_t n = 0;
  if (!StartsNoCase(url, "http://treeid/", &n) && !StartsNoCase(url, "http://www.treeid/", &n))
    return false;
  if (rest) *rest = url.substr(n);
  return true;
}

std::string UrlScheme(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  for (size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    // A slash or other stray character before the colon means there is no scheme: "/a:b" gives "",
    // while "C:\x" gives "c".
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
  }
  return Lower(url.substr(0, colon));
}

std::string UrlHost(const std::string& url) {
  const std::string scheme = UrlScheme(url);
  if (scheme.empty()) return "";
  size_t p = scheme.size() + 1;
  // "//" (or back slashes) before the authority.
  for (int i = 0; i < 2; ++i, ++p)
    if (p >= url.size() || (url[p] != '/' && url[p] != '\\')) return "";
  size_t end = url.find_first_of("/\\?#", p);
  std::string authority = url.substr(p, end == std::string::npos ? std::string::npos : end - p);
  if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  // An IPv6 host holds colons itself, so it is taken up to its closing bracket: "[::1]:80" gives
  // "[::1]".
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    return Lower(authority.substr(0, close == std::string::npos ? authority.size() : close + 1));
  }
  if (size_t colon = authority.find(':'); colon != std::string::npos) authority.resize(colon);
  std::string host = Lower(authority);
  while (!host.empty() && host.back() == '.') host.pop_back();
  return host;
}

std::string BrowserUrl(const std::string& urlOrPath) {
  // A scheme of one letter is a drive.
  if (urlOrPath.empty() || UrlScheme(urlOrPath).size() > 1) return urlOrPath;
  std::string path = QelPathToOs(urlOrPath);
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.size() >= 2 && path[1] == ':') path.erase(0, 2);   // a drive letter has no meaning here
  // A relative path comes back unchanged; having no loadable scheme, it is then refused by
  // DecideNavigation.
  if (path.empty() || path[0] != '/') return urlOrPath;
  std::string out = "file://";
  static const char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool IsProgramPage(const std::string& url) {
  const std::string s = UrlScheme(url);
  return s == "file" || s == "qrc";
}

bool MayRunCommands(const std::string& fromUrl, const NavPolicy& policy) {
  if (IsProgramPage(fromUrl)) return true;
  const std::string scheme = UrlScheme(fromUrl), host = UrlHost(fromUrl);
  if (host.empty()) return false;
  const bool secure = scheme == "https" || (scheme == "http" && IsPlainHttpHost(host, policy));
  return secure && std::find(policy.commandHosts.begin(), policy.commandHosts.end(), host) !=
                       policy.commandHosts.end();
}

NavVerdict DecideNavigation(const std::string& url, const std::string& fromUrl, bool byProgram,
                            const NavPolicy& policy) {
  if (url.empty()) return NavVerdict::kRefused;
  // Must come before the http test, which would refuse the treeid host as not being a plain-http
  // one.
  if (IsInnerCommandUrl(url))
    return byProgram || MayRunCommands(fromUrl, policy) ? NavVerdict::kInnerCommand
                                                        : NavVerdict::kRefused;
  const std::string scheme = UrlScheme(url);
  if (scheme == "https") return NavVerdict::kLoad;
  if (scheme == "http")
    return IsPlainHttpHost(UrlHost(url), policy) ? NavVerdict::kLoad : NavVerdict::kRefused;
  if (scheme == "file" || scheme == "qrc")
    return byProgram || IsProgramPage(fromUrl) ? NavVerdict::kLoad : NavVerdict::kRefused;
  if (Lower(url) == "about:blank") return NavVerdict::kLoad;
  return NavVerdict::kRefused;
}
