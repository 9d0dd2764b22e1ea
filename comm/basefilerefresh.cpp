// The base-file refresh of the extended markets: a worker thread with a connection of its own to
// the extended host, its login and the file requests; the files are written under hq_cache\.
#include "comm/basefilerefresh.h"

#include <nettle/md5.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "app/applogs.h"
#include "comm/directhost.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/hqsocket.h"
#include "comm/requester.h"
#include "comm/startupfetch.h"
#include "comm/wire/wireext.h"
#include "comm/workerstop.h"
#include "datastore/hqdatamgr.h"
#include "datastore/storefile.h"
#include "datastore/storenotify.h"
#include "platform/sys/files.h"

// The refresh asks for these in order over one connection. The count is derived from the array, so
// a new name needs no other change here.
const char* const kExtBaseFiles[] = {"hkcwdata.dat", "hkqxinfo.dat", "hkqzinfo.dat",
                                     "mgcwdata.dat", "mgqxinfo.dat", "code2gp.dat",
                                     "qsfund.txt",   "fundinfo.dat", "fundhold.dat"};
const int kExtBaseFileCount = sizeof kExtBaseFiles / sizeof kExtBaseFiles[0];

namespace {

// Applies separately to the connect, each send and each receive, so a whole refresh can take far
// longer.
constexpr DWORD kTimeoutMs = 8000;
// 64 << 20 is 67,108,864 bytes. It is held against the length the host announces, before any chunk
// is requested.
constexpr LONG kMaxBaseFile = 64L << 20;

// Guards g_bRunning; starting, ending, querying and waiting all take it.
std::mutex g_slotLock;
std::condition_variable g_slotEnded;
bool g_bRunning = false;   // the handle slot

// One request and its answer over the thread's socket: FALSE when it cannot be sent, nothing
// valid comes back or the host refuses it.
BOOL Ask(CHqSocket& sock, WORD* id, const std::vector<BYTE>& body, WORD kind,
         std::vector<BYTE>* answer) {
  *id = (WORD)(*id % kRequesterSeqMax + 1);
  std::vector<BYTE> frame;
  if (!wire::BuildRequest(&frame, *id, kind, 2, body.data(), body.size())) return FALSE;
  if (sock.SendAll(frame.data(), frame.size(), kTimeoutMs) != 0) return FALSE;
  wire::AnswerHead h;
  if (!RecvAnswerDirect(sock, &h, answer, kTimeoutMs) && answer->empty() && !h.IsError())
    return FALSE;
  // The answer must carry the id just sent, so a late answer to an earlier request isn't taken for
  // this one. Ids run from 1 to kRequesterSeqMax and then start again at 1.
  return h.requesterId == *id && !h.IsError() && !h.IsHello();
}

BOOL LogIn(CHqSocket& sock, WORD* id, const wire::HelloBody& hello) {
  wire::DsLoginRequest q;
  char user[wire::kLoginUserField] = {};
  char realm[wire::kMaxRealm + 1] = {};
  wire::LoginKeys keys;
  // Session keys count only when they belong to the realm this host named in its hello. Otherwise
  // the login goes out without a proof, under the session's user name if one was filled in.
  BOOL haveKeys = g_pHqProtocol &&
                  g_pHqProtocol->GetSessionKeys(user, sizeof user, &keys, realm, sizeof realm) &&
                  std::strcmp(realm, hello.realm) == 0;
  if (!wire::RandomBytes(q.clientNonce, sizeof q.clientNonce)) return FALSE;
  if (haveKeys) {
    // The proof covers the host's nonce and the fresh client nonce, so it fits this one login. The
    // same two nonces are used again when the host's signature is checked.
    wire::MakeLoginProof(keys, wire::kFuncDsLogin, hello.realm, user, hello.nonce, q.clientNonce,
                         q.proof);
  } else if (!user[0]) {
    std::snprintf(user, sizeof user, "%s", "guest");
  }
  std::snprintf(q.user, sizeof q.user, "%s", user);
  std::vector<BYTE> body, answer;
  bool encoded = wire::EncodeDsLoginRequest(q, &body);
  wire::WipeBytes(q.proof, sizeof q.proof);
  BOOL ok = encoded && Ask(sock, id, body, wire::kKindDsLogin, &answer);
  wire::DsLoginAnswer a;
  if (ok) ok = wire::DecodeDsLoginAnswer(answer.data(), answer.size(), &a) == wire::Fault::None &&
               a.result == 1;
  // Without keys there is nothing to check a signature with, so this step applies only to a login
  // that sent a proof.
  if (ok && haveKeys && !g_pHqProtocol->IsUnsignedAsSession(a.signature))
    ok = wire::CheckServerSignature(keys.serverKey, wire::kFuncDsLogin, hello.realm, user,
                                    hello.nonce, q.clientNonce, a.signature);
  wire::WipeBytes(&keys, sizeof keys);
  return ok;
}

// One file into hq_cache\: TRUE when fetched and written.
BOOL FetchFile(CHqSocket& sock, WORD* id, const char* name) {
  std::vector<BYTE> body, answer;
  if (!wire::EncodeDsFileInfoRequest(name, &body) ||
      !Ask(sock, id, body, wire::kKindFileInfo, &answer))
    return FALSE;
  wire::FileInfoAnswer info;
  // A length of 0 is refused like a malformed answer, so an empty file on the host never replaces
  // the cached one.
  if (wire::DecodeFileInfoAnswer(answer.data(), answer.size(), &info) != wire::Fault::None ||
      info.length <= 0 || info.length > kMaxBaseFile)
    return FALSE;
  std::vector<BYTE> data;
  while ((LONG)data.size() < info.length) {
    body.clear();
    // The offset is the number of bytes gathered so far. For a length of 100,000 and chunks of
    // 40,000, 40,000 and 20,000, the requests ask for 0, 40,000 and 80,000, then the loop ends.
    wire::EncodeDsFileChunkRequest(name, (LONG)data.size(), &body);
    if (!Ask(sock, id, body, wire::kKindFileChunk, &answer)) return FALSE;
    LONG off = -1;
    const BYTE* p = nullptr;
    size_t n = 0;
    // The chunk must start exactly where the data ends and must not run past the announced length.
    // An empty chunk is refused because the loop would otherwise never advance.
    if (wire::DecodeFileChunkAnswer(answer.data(), answer.size(), &off, &p, &n) !=
            wire::Fault::None ||
        off != (LONG)data.size() || n == 0 || (LONG)(data.size() + n) > info.length)
      return FALSE;
    data.insert(data.end(), p, p + n);
  }
  if (info.md5Flag) {
    char md5[33] = {};
    Md5Text(data, md5);
    // The comparison is case-sensitive and Md5Text writes lower-case digits, so the host's text
    // must be lower case too.
    if (std::strcmp(md5, info.md5) != 0) {
      g_DebugLog.WriteLog("base file %s: MD5 differs, dropped", name);
      return FALSE;
    }
  }
  char path[MAX_PATH * 2], tmp[MAX_PATH * 2 + 8];
  MakeHqCachePath(path, sizeof path, name);
  std::snprintf(tmp, sizeof tmp, "%s.tmp", path);
  // Reached only with the complete file in memory, so a transfer that breaks off leaves the cached
  // copy untouched.
  return StoreFileReplace(path, tmp, data.data(), data.size()) ? TRUE : FALSE;
}

void EndSlot() {
  // The flag changes under the lock, so a waiter can't test it, miss the notification and then
  // sleep on.
  std::lock_guard<std::mutex> g(g_slotLock);
  g_bRunning = false;
  g_slotEnded.notify_all();
}

}  // namespace

void Md5Text(const std::vector<BYTE>& data, char out[33]) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, data.size(), data.data());
  BYTE digest[MD5_DIGEST_SIZE];
  md5_digest(&ctx, sizeof digest, digest);
  // Each call writes two digits and a terminator, which the next call overwrites: byte 10 becomes
  // "0a". The sixteenth terminator lands in out[32], which is why out needs 33 characters.
  for (size_t i = 0; i < sizeof digest; ++i) std::snprintf(out + 2 * i, 3, "%02x", digest[i]);
}

void InstallBaseFileRefresh() { g_pfnStartBaseFileRefresh = &StartBaseFileRefresh; }

// The address is taken by value because the thread runs on after its starter has returned. A
// failed connect, hello or login still reaches the clean-up, the message and EndSlot, with a count
// of 0.
int BaseFileRefreshThread(std::string address, int port) {
  int fetched = 0;
  CHqSocket sock;
  RegisterWorkerSocket(&sock);   // the shut-down shuts it
  if (sock.Connect(address.c_str(), port, kTimeoutMs, &g_bWorkerStop) == 0 && !g_bWorkerStop.load()) {
    wire::AnswerHead h;
    std::vector<BYTE> body;
    wire::HelloBody hello;
    WORD id = 0;
    // The host speaks first: its hello is read before any request is sent, since LogIn needs the
    // realm and nonce from it.
    if (RecvAnswerDirect(sock, &h, &body, kTimeoutMs) && h.IsHello() &&
        wire::DecodeHello(body.data(), body.size(), &hello) == wire::Fault::None &&
        hello.hostKind == 1 && LogIn(sock, &id, hello)) {
      // A file that fails doesn't stop the rest; if two of the nine fail, the message carries 7.
      for (int i = 0; i < kExtBaseFileCount; ++i)
        if (FetchFile(sock, &id, kExtBaseFiles[i])) ++fetched;
    } else {
      g_DebugLog.WriteLog("base file refresh: the extended host %s:%d refused", address.c_str(),
                          port);
    }
  }
  // The socket is a local of this thread, so its pointer must leave the register before the
  // function returns.
  UnregisterWorkerSocket(&sock);
  sock.Close();
  // Posted before the slot clears: whoever waits for the slot finds the message queued.
  PostToMainWnd(kMsgExtBaseFilesFetched, (WPARAM)fetched, 0);
  EndSlot();
  return fetched;
}

// Returns 0 when the extended host has no usable address or port, 2 when a refresh is already
// running and 1 when one was started.
int StartBaseFileRefresh() {
  CHostConnect* c = GetHostConnect(kExtHost);
  if (!c || !c->GetAddress()[0] || c->GetPort() <= 0) return 0;
  std::lock_guard<std::mutex> g(g_slotLock);
  if (g_bRunning) return 2;
  // Set here, under the same lock as the test, so two callers can't both start a thread and a wait
  // right after this call already sees it running.
  g_bRunning = true;
  // Nothing joins the detached thread; WaitBaseFileRefresh is how a caller learns that it has
  // ended.
  std::thread(BaseFileRefreshThread, std::string(c->GetAddress()), c->GetPort()).detach();
  return 1;
}

BOOL IsBaseFileRefreshRunning() {
  std::lock_guard<std::mutex> g(g_slotLock);
  return g_bRunning;
}

BOOL WaitBaseFileRefresh(DWORD dwMs) {
  std::unique_lock<std::mutex> lk(g_slotLock);
  // Returns TRUE at once when nothing is running and FALSE when the time runs out first. The
  // condition is tested again on each wake-up, so a spurious one doesn't end the wait.
  return g_slotEnded.wait_for(lk, std::chrono::milliseconds(dwMs), [] { return !g_bRunning; });
}

void OnExtBaseFilesFetched() {
  // The data is loaded whatever the fetched count was, and nothing happens when there is no data
  // manager.
  if (g_pHqDataMgr) g_pHqDataMgr->LoadExtBaseData();
}
