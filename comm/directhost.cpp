// The worker threads' own host connection: greeting, login and request-answer on a blocking
// socket.
#include "comm/directhost.h"

#include <cstring>

#include "app/applogs.h"
#include "comm/hostconnect.h"
#include "comm/proxy.h"
#include "comm/requester.h"
#include "comm/wire/wirecodes.h"
#include "comm/workerstop.h"

namespace {

// Gives a worker thread a blocking conversation with a quote host: connect, then log in, then one
// request at a time. ReadAnswer underlies all of it, reading head and body and inflating the
// result; each of its two reads gets the full time-out, and on failure the body is left empty.
// Connect stores the greeting in m_hello, whose realm and nonce Login needs, so Connect has to
// come first. Login itself goes through Ask, which numbers the request and matches the answer.
bool ReadAnswer(CHqSocket& sock, wire::AnswerHead* head, std::vector<BYTE>* body,
                DWORD timeoutMs) {
  body->clear();
  BYTE raw[wire::kAnswerHeadSize];
  if (sock.RecvAll(raw, sizeof raw, timeoutMs) != 0) return false;
  wire::AnswerHead h;
  if (wire::DecodeAnswerHead(raw, sizeof raw, &h) != wire::Fault::None) return false;
  std::vector<BYTE> wireBody(h.wireLen);
  if (h.wireLen && sock.RecvAll(wireBody.data(), h.wireLen, timeoutMs) != 0) return false;
  if (wire::InflateAnswerBody(h, wireBody.data(), h.wireLen, body) != wire::Fault::None) {
    body->clear();
    return false;
  }
  *head = h;
  return true;
}

}  // namespace

int RecvAnswerDirect(CHqSocket& sock, wire::AnswerHead* head, std::vector<BYTE>* body,
                     DWORD timeoutMs) {
  // 0 also stands for a valid answer with an empty body, and a greeting is returned like other
  // answers rather than skipped.
  return ReadAnswer(sock, head, body, timeoutMs) ? (int)body->size() : 0;
}

int RecvAnswerDirect(CHqSocket& sock, BYTE* buf, int size, DWORD timeoutMs) {
  wire::AnswerHead h;
  std::vector<BYTE> body;
  if (!buf || size <= 0 || !ReadAnswer(sock, &h, &body, timeoutMs)) return 0;
  // Only one greeting is passed over; a second one falls to the check below and gives 0.
  if (h.IsHello() && !ReadAnswer(sock, &h, &body, timeoutMs)) return 0;
  if (h.IsError() || h.IsHello() || body.size() > (size_t)size) return 0;
  std::memcpy(buf, body.data(), body.size());
  return (int)body.size();
}

// The registry was given the address of m_sock, so the entry must go before the member is
// destroyed.
CDirectHost::~CDirectHost() { UnregisterWorkerSocket(&m_sock); }

int CDirectHost::Connect(const char* address, int port, DWORD timeoutMs,
                         const std::atomic<bool>* cancel) {
  // Registered before connecting, so that a shut-down can reach the socket during the connect and
  // the greeting too.
  RegisterWorkerSocket(&m_sock);
  if (g_ProxySettings.bUseProxy) {
    ProxySettings proxy = g_ProxySettings;
    int r = ConnectThroughProxy(m_sock, proxy, address, port, timeoutMs, cancel, nullptr);
    WipeProxySettings(&proxy);
    if (r != kProxyOk) {
      g_DebugLog.WriteLog("direct connection: proxy %s:%d: %s", proxy.szAddress, proxy.nPort,
                          ProxyResultText(r));
      return r == kProxyTimedOut       ? kConnectTimedOut
             : r == kProxyConnectFailed ? kDirectConnectRefused
             : r == kProxyAuthRefused   ? kConnectProxyAuth
                                        : kConnectProxyFailed;
    }
  } else {
    int err = m_sock.Connect(address, port, timeoutMs, cancel);
    // kConnectFailed is 0, the code of success here: a refused connect has a code of its own.
    if (err) return err == WSAETIMEDOUT ? kConnectTimedOut : kDirectConnectRefused;
  }
  // A stop asked while connecting (its socket may have been shut before it existed).
  if (cancel && cancel->load()) m_sock.Shutdown();
  wire::AnswerHead h;
  std::vector<BYTE> body;
  // The first frame has to be a greeting with hostKind 0. Decoding it fills m_hello, which Login
  // uses.
  if (!ReadAnswer(m_sock, &h, &body, timeoutMs) || !h.IsHello() || wire::DecodeHello(body.data(), body.size(), &m_hello) != wire::Fault::None ||
      m_hello.hostKind != 0) {
    m_sock.Close();
    return kConnectNotOurHost;
  }
  return 0;
}

BOOL CDirectHost::Login(const char* user, const char* realm, const wire::LoginKeys& keys) {
  // The keys are bound to the realm they were derived for.
  if (!user || !realm || std::strcmp(realm, m_hello.realm) != 0) return FALSE;
  wire::LoginRequest q;
  q.function = wire::kFuncLoginAlt;
  std::snprintf(q.user, sizeof q.user, "%s", user);
  // A fresh nonce per login enters the proof and the signature check; no login is tried without
  // one.
  if (!wire::RandomBytes(q.clientNonce, sizeof q.clientNonce)) return FALSE;
  wire::MakeLoginProof(keys, q.function, realm, user, m_hello.nonce, q.clientNonce, q.proof);
  std::vector<BYTE> body, answer;
  wire::EncodeLoginRequest(q, &body);
  // The encoded body already holds the proof, so this copy is no longer needed.
  wire::WipeBytes(q.proof, sizeof q.proof);
  if (!Ask(body, wire::kKindLogin, &answer)) return FALSE;
  wire::LoginAnswer a;
  if (wire::DecodeLoginAnswer(answer.data(), answer.size(), &a) != wire::Fault::None ||
      a.result != 1)
    return FALSE;
  bool signedAnswer = false;
  for (BYTE b : a.serverSignature) signedAnswer |= b != 0;
  return !signedAnswer || wire::CheckServerSignature(keys.serverKey, q.function, realm, user,
                                                     m_hello.nonce, q.clientNonce,
                                                     a.serverSignature)
             ? TRUE
             : FALSE;
}

BOOL CDirectHost::Ask(const std::vector<BYTE>& body, WORD answerKind, std::vector<BYTE>* answer) {
  // Requester ids of the frame (view kind 0), counted by this connection alone.
  m_nextId = (WORD)(m_nextId % kRequesterSeqMax + 1);
  // The ids run from 1 to kRequesterSeqMax and then start at 1 again, so 0 is not used.
  WORD id = m_nextId;
  std::vector<BYTE> frame;
  if (!wire::BuildRequest(&frame, id, answerKind, 2, body.data(), body.size())) return FALSE;
  if (m_sock.SendAll(frame.data(), frame.size(), kDirectReadTimeout) != 0) return FALSE;
  wire::AnswerHead h;
  if (!ReadAnswer(m_sock, &h, answer, kDirectReadTimeout)) return FALSE;
  // The next frame must be the answer to this request: a late answer to an earlier one carries its
  // old id and makes this call fail.
  return h.requesterId == id && h.answerKind == answerKind && !h.IsError() && !h.IsHello();
}
