// Downloading an address into memory over the program's HTTP client.
#include "info/openers/fetchurl.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "app/net/httphelpers.h"
#include "comm/hostlist.h"

namespace {

// The host part of "scheme://host[:port]/...", lower-cased.
std::string HostOf(const std::string& url, size_t schemeLen) {
  size_t end = url.find_first_of(":/?#", schemeLen);
  std::string host = url.substr(schemeLen, end == std::string::npos ? std::string::npos
                                                                    : end - schemeLen);
  // FetchUrlAllowed compares the host with "localhost" exactly, so "LOCALHOST" has to be lowered
  // here to match.
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

// Looks the host up in a local copy of the quote host list. An empty result means no host was
// found, and FetchUrlAllowed then accepts http for this machine only.
std::string ConnectedQuoteHost() {
  HostList list = g_HostLists[QuoteHostListKind()];
  char address[128] = {};
  int port = 0, entry = 0;
  if (!GetListHost(&list, address, sizeof address, &port, &entry, FALSE)) return {};
  return address;
}

}  // namespace

bool FetchUrlAllowed(const std::string& url, const std::string& localHost) {
  if (strncasecmp(url.c_str(), "https://", 8) == 0) return url.size() > 8;
  if (strncasecmp(url.c_str(), "http://", 7) != 0) return false;
  const std::string host = HostOf(url, 7);
  if (host.empty()) return false;
  if (host == "127.0.0.1" || host == "localhost") return true;
  return !localHost.empty() && strcasecmp(host.c_str(), localHost.c_str()) == 0;
}

int FetchUrlToBuffer(const char* url, char** buf, int* len) {
  // The outputs are cleared before any check, so each later return of 0 leaves a null buffer and
  // length 0.
  if (buf) *buf = nullptr;
  if (len) *len = 0;
  if (!url || !buf || !len) return 0;
  if (!FetchUrlAllowed(url, ConnectedQuoteHost())) return 0;
  HttpOptions o;
  o.timeoutMs = kFetchUrlTimeoutMs;
  o.followRedirects = false;   // a redirect could leave the allowed hosts
  o.maxBody = kFetchUrlMaxBytes;
  std::string body;
  const HttpResult r = HttpGet(url, &body, o);
  if (r.fault != HttpFault::None || r.status < 200 || r.status > 299) return 0;
  // More bytes received than kept means that the body was cut at the limit of 8,388,608 bytes; a
  // partial body counts as a failure.
  if (r.received > static_cast<long long>(body.size())) return 0;   // above the bound
  // The extra byte holds a closing zero for callers that read the buffer as text; *len does not
  // include it.
  char* out = new char[body.size() + 1];
  std::memcpy(out, body.data(), body.size());
  out[body.size()] = 0;
  *buf = out;
  *len = static_cast<int>(body.size());
  return 1;
}
