// The proxy settings (usercomm.ini [PROXY], the password protected for the user) and the SOCKS4,
// SOCKS5 and HTTP CONNECT handshakes on a CHqSocket, each within one deadline.
#include "comm/proxy.h"

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "comm/configreaders.h"
#include "comm/wire/wirelogin.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/net/tcp.h"
#include "platform/sys/profile.h"
#include "platform/sys/registry.h"

// Opens TCP connections to a host, straight or through a tunnel granted by a proxy, and loads and
// stores the settings for it. DirectConnect picks the way; ConnectThroughProxy checks the
// settings, connects to the proxy, wraps the socket in an Exchange and runs the one handshake that
// fits nKind. Each handshake returns a ProxyResult, which ProxyResultText turns into the user's
// message. A successful handshake must consume exactly the proxy's reply, because the next byte on
// the socket belongs to the host.
ProxySettings g_ProxySettings;

namespace {

const char kSection[] = "PROXY";
// Bound into the protection, so the protected text serves only as this setting.
const char kPasswordEntropy[] = "QelW proxy password";
constexpr size_t kMaxHttpReply = 4096;

using Clock = std::chrono::steady_clock;

// What is left of the deadline, at least 1 ms while it has not passed; 0 once it has.
DWORD Left(Clock::time_point deadline) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return ms <= 0 ? 0 : (DWORD)ms;
}

// Maps a socket error to a ProxyResult and keeps the raw code for the caller. A peer that hangs up
// during the handshake (WSAEDISCON) counts as a bad reply, not as a failed connect.
int IoResult(int err, int* sockErr) {
  if (sockErr) *sockErr = err;
  return err == WSAETIMEDOUT ? kProxyTimedOut : err == WSAEDISCON ? kProxyBadReply
                                                                  : kProxyConnectFailed;
}

// A host name or dotted address a request line or a SOCKS field can carry: 1..255 printable
// ASCII characters without blanks.
bool PlainHost(const char* host) {
  size_t n = host ? std::strlen(host) : 0;
  if (n == 0 || n > 255) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = (unsigned char)host[i];
    if (c <= ' ' || c >= 0x7F) return false;
  }
  return true;
}

bool NoControl(const char* s) {
  for (; *s; ++s) {
    if ((unsigned char)*s < ' ' || (unsigned char)*s == 0x7F) return false;
  }
  return true;
}

// Gives the handshakes sends and receives that draw on one deadline: each call may use only the
// time still left, so a proxy that answers in slow pieces cannot stretch the total. When no time
// is left the call returns kProxyTimedOut without touching the socket or *sockErr.
class Exchange {
 public:
  Exchange(CHqSocket& sock, Clock::time_point deadline, int* sockErr)
      : m_sock(sock), m_deadline(deadline), m_err(sockErr) {}
  int Send(const std::vector<BYTE>& b) {
    DWORD left = Left(m_deadline);
    if (!left) return kProxyTimedOut;
    int e = m_sock.SendAll(b.data(), b.size(), left);
    return e ? IoResult(e, m_err) : kProxyOk;
  }
  int Recv(BYTE* p, size_t n) {
    DWORD left = Left(m_deadline);
    if (!left) return kProxyTimedOut;
    int e = m_sock.RecvWithin(p, n, left);   // the whole reply by the deadline
    return e ? IoResult(e, m_err) : kProxyOk;
  }

 private:
  CHqSocket& m_sock;
  Clock::time_point m_deadline;
  int* m_err;
};

// Clears a buffer that held a password once it has been sent.
struct Wiped {
  std::vector<BYTE> b;
  ~Wiped() {
    if (!b.empty()) wire::WipeBytes(b.data(), b.size());
  }
};

// High byte first, as the SOCKS requests want it: 8080 (0x1F90) goes out as 1F 90.
void PutPort(std::vector<BYTE>* b, int port) {
  b->push_back((BYTE)(port >> 8));
  b->push_back((BYTE)port);
}

// Builds a SOCKS4 CONNECT request: version 4, command 1, port, address, then the user id ending in
// a zero byte. The protocol has no password field, so szPassword is not used here.
int Socks4(Exchange& x, const ProxySettings& p, const char* host, int port) {
  in_addr a{};
  bool numeric = inet_pton(AF_INET, host, &a) == 1;
  // A name is resolved here; one that does not resolve is left to the proxy (the 4A form).
  if (!numeric && QelResolveHost(host, &a) == 0) numeric = true;
  const char* user = p.bAuth ? p.szUser : "";
  if (std::strlen(user) > 255) return kProxyBadSettings;
  std::vector<BYTE> q = {4, 1};
  PutPort(&q, port);
  if (numeric) {
    const BYTE* ip = reinterpret_cast<const BYTE*>(&a.s_addr);
    q.insert(q.end(), ip, ip + 4);
  } else {
    q.insert(q.end(), {0, 0, 0, 1});
  }
  q.insert(q.end(), user, user + std::strlen(user) + 1);
  if (!numeric) q.insert(q.end(), host, host + std::strlen(host) + 1);
  int r = x.Send(q);
  if (r) return r;
  BYTE reply[8];
  if ((r = x.Recv(reply, sizeof reply))) return r;
  if (reply[0] != 0) return kProxyBadReply;
  switch (reply[1]) {
    case 90: return kProxyOk;
    case 91: return kProxyTargetRefused;
    case 92:
    case 93: return kProxyAuthRefused;   // the proxy cannot confirm the user id
    default: return kProxyBadReply;
  }
}

int Socks5(Exchange& x, const ProxySettings& p, const char* host, int port) {
  const bool auth = p.bAuth != 0;
  const size_t ulen = std::strlen(p.szUser), plen = std::strlen(p.szPassword);
  if (auth && (ulen == 0 || ulen > 255 || plen > 255)) return kProxyBadSettings;
  // With bAuth both methods are offered, none (0) and user with password (2), so a proxy that
  // needs no login can pick 0 and the password is not sent.
  std::vector<BYTE> hello = auth ? std::vector<BYTE>{5, 2, 0, 2} : std::vector<BYTE>{5, 1, 0};
  int r = x.Send(hello);
  if (r) return r;
  BYTE choice[2];
  if ((r = x.Recv(choice, 2))) return r;
  if (choice[0] != 5) return kProxyBadReply;
  if (choice[1] == 0xFF) return kProxyAuthRefused;   // none of our methods
  if (choice[1] == 2) {
    if (!auth) return kProxyBadReply;                // a method we did not offer
    Wiped q;
    // This 1 is the version of the user and password exchange, not of SOCKS; the proxy's status
    // repeats it. Each length fits its single byte because of the 255 limit above.
    q.b.push_back(1);
    q.b.push_back((BYTE)ulen);
    q.b.insert(q.b.end(), p.szUser, p.szUser + ulen);
    q.b.push_back((BYTE)plen);
    q.b.insert(q.b.end(), p.szPassword, p.szPassword + plen);
    if ((r = x.Send(q.b))) return r;
    BYTE status[2];
    if ((r = x.Recv(status, 2))) return r;
    if (status[0] != 1) return kProxyBadReply;
    if (status[1] != 0) return kProxyAuthRefused;
  } else if (choice[1] != 0) {
    return kProxyBadReply;
  }
  std::vector<BYTE> q = {5, 1, 0};
  in_addr a{};
  if (inet_pton(AF_INET, host, &a) == 1) {
    q.push_back(1);
    const BYTE* ip = reinterpret_cast<const BYTE*>(&a.s_addr);
    q.insert(q.end(), ip, ip + 4);
  } else {
    // A name goes to the proxy unresolved, without the local lookup Socks4 tries first. PlainHost
    // has kept it to 255 characters, so its length fits the one byte.
    q.push_back(3);
    q.push_back((BYTE)std::strlen(host));
    q.insert(q.end(), host, host + std::strlen(host));
  }
  PutPort(&q, port);
  if ((r = x.Send(q))) return r;
  // Five bytes are present whatever the address type; the fifth is the first byte of an IPv4 or
  // IPv6 address, or the length of a name.
  BYTE head[5];   // ver, rep, rsv, atyp and the first byte of the bound address
  if ((r = x.Recv(head, sizeof head))) return r;
  if (head[0] != 5 || head[2] != 0) return kProxyBadReply;
  // Codes 1 to 8 are the refusals the protocol defines; a higher one is taken as a malformed
  // reply. The rest of a refusal stays unread, as the caller closes the socket.
  if (head[1] != 0) return head[1] > 8 ? kProxyBadReply : kProxyTargetRefused;
  size_t rest;
  switch (head[3]) {
    // One address byte is already in head and the two port bytes are still to come, so IPv4 leaves
    // 3 + 2 = 5. For a name head[4] was its length, so 11 characters leave 13.
    case 1: rest = 4 - 1 + 2; break;
    case 3: rest = head[4] + 2u; break;
    case 4: rest = 16 - 1 + 2; break;
    default: return kProxyBadReply;
  }
  // Holds the longest remainder, a 255-character name with its port, 257 bytes. The bound address
  // is not used, but it has to be drained before the host's data.
  BYTE bound[260];
  return x.Recv(bound, rest);
}

int Http(Exchange& x, const ProxySettings& p, const char* host, int port) {
  std::string target = std::string(host) + ":" + std::to_string(port);
  std::string head = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
  Wiped q;
  if (p.bAuth) {
    // Basic credentials are split at the first colon, so a user named a:b would reach the proxy as
    // user a; such a name is refused before anything is sent. A colon in the password does no
    // harm.
    if (!p.szUser[0] || std::strchr(p.szUser, ':') || !NoControl(p.szUser) ||
        !NoControl(p.szPassword))
      return kProxyBadSettings;
    std::string cred = std::string(p.szUser) + ":" + p.szPassword;
    std::vector<char> b64(4 * ((cred.size() + 2) / 3) + 1);
    int n = Base64Encode(cred.c_str(), b64.data());
    wire::WipeBytes(cred.data(), cred.size());
    if (n <= 0) return kProxyBadSettings;
    head += "Proxy-Authorization: Basic ";
    // From here the request holds credentials, so it is built in q, which is cleared on exit, and
    // not in the plain string.
    q.b.assign(head.begin(), head.end());
    q.b.insert(q.b.end(), b64.begin(), b64.begin() + n);
    wire::WipeBytes(b64.data(), b64.size());
    const char crlf[] = "\r\n";
    q.b.insert(q.b.end(), crlf, crlf + 2);
  } else {
    q.b.assign(head.begin(), head.end());
  }
  const char end[] = "\r\n";
  q.b.insert(q.b.end(), end, end + 2);
  int r = x.Send(q.b);
  if (r) return r;
  // The reply header, a byte at a time: the host's greeting may follow it at once.
  std::string reply;
  // The length test comes first, since size() - 4 would wrap around on a shorter string.
  while (reply.size() < 4 || reply.compare(reply.size() - 4, 4, "\r\n\r\n") != 0) {
    if (reply.size() >= kMaxHttpReply) return kProxyBadReply;
    BYTE c;
    if ((r = x.Recv(&c, 1))) return r;
    reply.push_back((char)c);
  }
  int major = 0, minor = 0, status = 0;
  if (std::sscanf(reply.c_str(), "HTTP/%d.%d %d", &major, &minor, &status) != 3 || major != 1)
    return kProxyBadReply;
  if (status >= 200 && status < 300) return kProxyOk;
  if (status == 407) return kProxyAuthRefused;
  return status >= 100 && status < 600 ? kProxyTargetRefused : kProxyBadReply;
}

std::string ToHex(const BYTE* p, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s.push_back(kDigits[p[i] >> 4]);
    s.push_back(kDigits[p[i] & 15]);
  }
  return s;
}

// Reads pairs of digits in either case: 7f gives 7 << 4 | 15 = 127. An odd length or a foreign
// character returns false, and out may then hold the bytes decoded before it. An empty string
// succeeds with no bytes.
bool FromHex(const char* s, std::vector<BYTE>* out) {
  size_t n = std::strlen(s);
  if (n % 2) return false;
  auto nib = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                          : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
  };
  out->clear();
  for (size_t i = 0; i < n; i += 2) {
    int h = nib(s[i]), l = nib(s[i + 1]);
    if (h < 0 || l < 0) return false;
    out->push_back((BYTE)(h << 4 | l));
  }
  return true;
}

// The same bytes must go into protecting and unprotecting; changing the string makes passwords
// already saved unreadable. The terminating zero is not counted.
DATA_BLOB Entropy() {
  return DATA_BLOB{(DWORD)(sizeof kPasswordEntropy - 1),
                   reinterpret_cast<BYTE*>(const_cast<char*>(kPasswordEntropy))};
}

}  // namespace

const char* ProxyResultText(int result) {
  switch (result) {
    case kProxyOk: return "";
    case kProxyConnectFailed: return "不能连接到代理服务器!";
    case kProxyTimedOut: return "连接代理服务器超时!";
    case kProxyAuthRefused: return "代理服务器拒绝了用户名或密码!";
    case kProxyTargetRefused: return "代理服务器拒绝连接到主站!";
    case kProxyBadReply: return "代理服务器的应答不正确!";
    default: return "代理设置不正确!";
  }
}

void ReadProxySettings(ProxySettings* out) {
  char ini[MAX_PATH * 2];
  GetUserCommIni(ini, sizeof ini);
  ProxySettings p;
  p.bUseProxy = (int)GetPrivateProfileInt(kSection, "UseProxy", 0, ini);
  p.nKind = (int)GetPrivateProfileInt(kSection, "ProxyType", kProxySocks5, ini);
  if (p.nKind < kProxySocks4 || p.nKind > kProxyHttp) p.nKind = kProxySocks5;
  GetPrivateProfileString(kSection, "ProxyAddr", "", p.szAddress, sizeof p.szAddress, ini);
  p.nPort = (int)GetPrivateProfileInt(kSection, "ProxyPort", 1080, ini);
  if (p.nPort < 1 || p.nPort > 65535) p.nPort = 1080;
  p.bAuth = (int)GetPrivateProfileInt(kSection, "ProxyAuth", 0, ini);
  GetPrivateProfileString(kSection, "ProxyUser", "", p.szUser, sizeof p.szUser, ini);
  char hex[512];
  GetPrivateProfileString(kSection, "ProxyPassword", "", hex, sizeof hex, ini);
  std::vector<BYTE> sealed;
  if (hex[0] && FromHex(hex, &sealed)) {
    DATA_BLOB in{(DWORD)sealed.size(), sealed.data()}, entropy = Entropy(), plain{};
    if (CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, 0, &plain)) {
      // Strictly less leaves room for the terminator: up to 63 bytes are taken, and a longer text
      // leaves the password empty.
      if (plain.cbData < sizeof p.szPassword) {
        std::memcpy(p.szPassword, plain.pbData, plain.cbData);
        p.szPassword[plain.cbData] = 0;
      }
      QelFreeDataBlob(&plain);
    }
  }
  WipeProxySettings(out);
  *out = p;
  WipeProxySettings(&p);
}

BOOL SaveProxySettings(const ProxySettings& p) {
  char ini[MAX_PATH * 2];
  GetUserCommIni(ini, sizeof ini);
  // hex stays empty when there is no password, and writing it then replaces the stored one.
  std::string hex;
  size_t plen = strnlen(p.szPassword, sizeof p.szPassword);
  if (plen) {
    DATA_BLOB in{(DWORD)plen, reinterpret_cast<BYTE*>(const_cast<char*>(p.szPassword))};
    DATA_BLOB entropy = Entropy(), sealed{};
    if (!CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr, 0, &sealed)) return FALSE;
    hex = ToHex(sealed.pbData, sealed.cbData);
    QelFreeDataBlob(&sealed);
  }
  char v[16];
  std::snprintf(v, sizeof v, "%d", p.bUseProxy ? 1 : 0);
  WritePrivateProfileString(kSection, "UseProxy", v, ini);
  std::snprintf(v, sizeof v, "%d", p.nKind);
  WritePrivateProfileString(kSection, "ProxyType", v, ini);
  WritePrivateProfileString(kSection, "ProxyAddr", p.szAddress, ini);
  std::snprintf(v, sizeof v, "%d", p.nPort);
  WritePrivateProfileString(kSection, "ProxyPort", v, ini);
  std::snprintf(v, sizeof v, "%d", p.bAuth ? 1 : 0);
  WritePrivateProfileString(kSection, "ProxyAuth", v, ini);
  WritePrivateProfileString(kSection, "ProxyUser", p.szUser, ini);
  WritePrivateProfileString(kSection, "ProxyPassword", hex.c_str(), ini);
  return TRUE;
}

void WipeProxySettings(ProxySettings* p) {
  if (p) wire::WipeBytes(p->szPassword, sizeof p->szPassword);
}

int ConnectThroughProxy(CHqSocket& sock, const ProxySettings& proxy, const char* host, int port,
                        DWORD timeoutMs, const std::atomic<bool>* cancel, int* sockErr) {
  if (sockErr) *sockErr = 0;
  if (!proxy.szAddress[0] || proxy.nPort < 1 || proxy.nPort > 65535 || !PlainHost(host) ||
      port < 1 || port > 65535 || (proxy.nKind != kProxySocks4 && proxy.nKind != kProxySocks5 &&
                                   proxy.nKind != kProxyHttp)) {
    sock.Close();
    return kProxyBadSettings;
  }
  // Taken before the connect, so its time counts too: of 10000 ms, a connect that takes 3000
  // leaves 7000 for the handshake.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int e = sock.Connect(proxy.szAddress, proxy.nPort, timeoutMs, cancel);
  if (e) return IoResult(e, sockErr);
  Exchange x(sock, deadline, sockErr);
  int r = proxy.nKind == kProxySocks4   ? Socks4(x, proxy, host, port)
          : proxy.nKind == kProxySocks5 ? Socks5(x, proxy, host, port)
                                        : Http(x, proxy, host, port);
  // After a failed handshake the stream may stand in the middle of a reply, so the connection
  // cannot be used for another try.
  if (r != kProxyOk) sock.Close();
  return r;
}

BOOL DirectConnect(CHqSocket& sock, const ProxySettings& proxy, const char* address, int port,
                   DWORD timeoutMs, char* msg, size_t msgSize, const std::atomic<bool>* cancel) {
  if (msg && msgSize) msg[0] = 0;
  if (proxy.bUseProxy) {
    int err = 0;
    int r = ConnectThroughProxy(sock, proxy, address, port, timeoutMs, cancel, &err);
    if (r == kProxyOk) return TRUE;
    if (msg && msgSize) std::snprintf(msg, msgSize, "%s", ProxyResultText(r));
    return FALSE;
  }
  // An empty address does not reach the socket; WSAEINVAL then selects the general failure text,
  // as only WSAETIMEDOUT has its own.
  int e = (address && address[0]) ? sock.Connect(address, port, timeoutMs, cancel) : WSAEINVAL;
  if (e == 0) return TRUE;
  if (msg && msgSize)
    std::snprintf(msg, msgSize, e == WSAETIMEDOUT ? "连接主站超时!" : "不能连接到主站!");
  return FALSE;
}
