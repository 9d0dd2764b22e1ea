// The proxy settings of the quote connection and the proxy handshakes (SOCKS4, SOCKS5 with or
// without user and password, HTTP CONNECT with Basic authentication) that open a tunnel to a host.
#pragma once

#include <atomic>

#include "comm/hqsocket.h"
#include "platform/win/wintypes.h"

enum ProxyKind {
  kProxySocks4 = 1,
  kProxySocks5 = 2,
  kProxyHttp = 3,
};

struct ProxySettings {
  int bUseProxy = 0;          // usercomm.ini [PROXY] UseProxy
  int nKind = kProxySocks5;   // ProxyType: 1 SOCKS4, 2 SOCKS5, 3 HTTP CONNECT
  char szAddress[64] = {};    // ProxyAddr
  int nPort = 1080;           // ProxyPort
  int bAuth = 0;              // ProxyAuth: send user (and password)
  char szUser[64] = {};       // ProxyUser
  char szPassword[64] = {};   // ProxyPassword: kept protected for the user, never logged
};

// The proxy settings of the quote connection; every connection to a host (the host
// connections, DirectConnect, the probes) uses them.
extern ProxySettings g_ProxySettings;

// Reads usercomm.ini [PROXY] of the user folder into *out. The password is stored protected for
// the operating-system user (ProxyPassword, hex); one that cannot be unprotected reads as empty.
// A kind outside 1..3 reads as SOCKS5, a port outside 1..65535 as 1080.
void ReadProxySettings(ProxySettings* out);
// Writes them to usercomm.ini [PROXY], the password protected. FALSE when the password cannot be
// protected (nothing is then written).
BOOL SaveProxySettings(const ProxySettings& p);
// Clears the password of a copy.
void WipeProxySettings(ProxySettings* p);

// Outcome of a connect through a proxy.
enum ProxyResult {
  kProxyOk = 0,
  kProxyConnectFailed,   // the proxy cannot be reached (socket error in *sockErr)
  kProxyTimedOut,        // no connection or no whole reply within the time
  kProxyAuthRefused,     // the proxy refused the user and password, or wants ones not given
  kProxyTargetRefused,   // the proxy refused the tunnel to the host
  kProxyBadReply,        // the reply is not of the proxy kind
  kProxyBadSettings,     // no proxy address, a kind unknown, or a host or user it cannot carry
};
const char* ProxyResultText(int result);

// Connects the socket to the proxy and opens the tunnel to host:port, all within timeoutMs;
// cancel (when given) stops the connect. The socket is closed unless the result is kProxyOk.
// Nothing of the host's own bytes is read.
int ConnectThroughProxy(CHqSocket& sock, const ProxySettings& proxy, const char* host, int port,
                        DWORD timeoutMs, const std::atomic<bool>* cancel, int* sockErr);

// A direct TCP connection for the worker threads: through the proxy when the settings say so,
// else straight to the host. Nonzero when the connection is open; otherwise the socket is closed
// and msg (when given; 256 bytes are enough) holds why.
BOOL DirectConnect(CHqSocket& sock, const ProxySettings& proxy, const char* address, int port,
                   DWORD timeoutMs, char* msg, size_t msgSize,
                   const std::atomic<bool>* cancel = nullptr);
