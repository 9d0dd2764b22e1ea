// Helpers of the connection tests: a sink that records what the connections hand over, a
// connect that waits for its result, a login body, and the release of the client's store.
#pragma once

#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <vector>

#include "comm/hostconnect.h"
#include "comm/hostlist.h"
#include "comm/hostsink.h"
#include "comm/wire/wirebodies.h"
#include "comm/wire/wirelogin.h"
#include "datastore/hqdatamgr.h"

// The bound of a wait for something that must come: only a hang runs it out, never a slow or
// loaded machine.
constexpr int kMustComeMs = 120000;

// A callback the test thread sets while another thread may be calling it: set, reset and called
// under one lock (recursive, so that a callback may reset itself).
template <class Sig>
class GuardedHook;
template <class R, class... A>
class GuardedHook<R(A...)> {
 public:
  GuardedHook& operator=(std::function<R(A...)> f) {
    std::lock_guard<std::recursive_mutex> g(m_);
    f_ = std::move(f);
    return *this;
  }
  explicit operator bool() const {
    std::lock_guard<std::recursive_mutex> g(m_);
    return static_cast<bool>(f_);
  }
  // Keeps the callback from being called while the test thread works on what it touches.
  std::unique_lock<std::recursive_mutex> Hold() const { return std::unique_lock<std::recursive_mutex>(m_); }
  // Calls the callback when one is set.
  void operator()(A... args) {
    std::lock_guard<std::recursive_mutex> g(m_);
    if (f_) f_(args...);
  }

 private:
  mutable std::recursive_mutex m_;
  std::function<R(A...)> f_;
};

struct Delivered {
  int conn = 0;
  wire::AnswerHead head;
  std::vector<BYTE> body;
};

// Records every delivery with the connection's inflated body, as the UI thread would see it.
class TestSink : public CHostSink {
 public:
  // Runs inside the delivery, as the frame's 4045 handler would (on the receive thread here).
  GuardedHook<void(int conn, const wire::AnswerHead& head)> onAnswer;
  CHostConnect* connects[2] = {nullptr, nullptr};

  void DeliverAnswer(int nConnect, const wire::AnswerHead& head) override {
    Delivered d;
    d.conn = nConnect;
    d.head = head;
    if (CHostConnect* c = connects[nConnect]) {
      d.body.assign(c->AnswerBody(), c->AnswerBody() + c->AnswerBodyLen());
    }
    onAnswer(nConnect, head);
    std::lock_guard<std::mutex> g(m);
    answers.push_back(std::move(d));
    cv.notify_all();
  }
  void PostConnectResult(int nConnect, int nCode) override {
    std::lock_guard<std::mutex> g(m);
    results.push_back(nCode);
    cv.notify_all();
  }
  void MainConnectionLost(BOOL bSync) override {
    std::lock_guard<std::mutex> g(m);
    ++(bSync ? lostSync : lostPosted);
    cv.notify_all();
  }
  void HostInitialising(int) override {
    std::lock_guard<std::mutex> g(m);
    ++initialising;
    cv.notify_all();
  }

  // The next connect result, or -1 after ms.
  int WaitResult(int ms) {
    std::unique_lock<std::mutex> lk(m);
    if (!cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return results.size() > taken; }))
      return -1;
    return results[taken++];
  }
  bool WaitAnswers(size_t n, int ms) {
    std::unique_lock<std::mutex> lk(m);
    return cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return answers.size() >= n; });
  }
  bool WaitLost(int ms) {
    std::unique_lock<std::mutex> lk(m);
    return cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return lostPosted > 0; });
  }
  bool WaitInitialising(int ms) {
    std::unique_lock<std::mutex> lk(m);
    return cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return initialising > 0; });
  }
  // Waits until an answer from index `from` on has `kind` (the answer kind of its request);
  // false after ms.
  bool WaitAnswerOfKind(size_t from, WORD kind, int ms) {
    std::unique_lock<std::mutex> lk(m);
    return cv.wait_for(lk, std::chrono::milliseconds(ms), [&] {
      for (size_t i = from; i < answers.size(); ++i)
        if (answers[i].head.answerKind == kind) return true;
      return false;
    });
  }
  size_t AnswerCount() {
    std::lock_guard<std::mutex> g(m);
    return answers.size();
  }
  Delivered Answer(size_t i) {
    std::lock_guard<std::mutex> g(m);
    return i < answers.size() ? answers[i] : Delivered{};
  }

  std::mutex m;
  std::condition_variable cv;
  std::vector<Delivered> answers;
  std::vector<int> results;
  size_t taken = 0;
  int lostSync = 0;
  int lostPosted = 0;
  int initialising = 0;
};

// Connects c to 127.0.0.1:port and starts its threads; the connect result code.
inline int ConnectAndStart(CHostConnect* c, TestSink* sink, int port) {
  c->SetHost("127.0.0.1", port);
  if (!c->Connect()) return -2;
  int code = sink->WaitResult(kMustComeMs);
  if (code == kConnectOk && !c->StartReqThread()) return -3;
  return code;
}

inline long long MsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t)
      .count();
}

// The login request of the client's login builders: the proof of user and password on the
// host's greeting, encoded into *body; false when the keys cannot be derived.
inline bool BuildLoginRequest(const wire::HelloBody& hello, WORD function, const char* user,
                              const char* password, std::vector<BYTE>* body,
                              wire::LoginKeys* keysOut = nullptr,
                              wire::LoginRequest* reqOut = nullptr) {
  wire::LoginKeys keys;
  if (!wire::DeriveLoginKeys(hello.realm, user, password, hello.iterations, &keys)) return false;
  wire::LoginRequest q;
  q.function = function;
  std::snprintf(q.user, sizeof q.user, "%s", user);
  wire::RandomBytes(q.clientNonce, sizeof q.clientNonce);
  wire::MakeLoginProof(keys, function, hello.realm, user, hello.nonce, q.clientNonce, q.proof);
  wire::EncodeLoginRequest(q, body);
  if (keysOut) *keysOut = keys;
  if (reqOut) *reqOut = q;
  return true;
}

// Saves and frees the client's store, when there is one.
inline void FreeDataMgr() {
  if (!g_pHqDataMgr) return;
  g_pHqDataMgr->SaveAndFree();
  delete g_pHqDataMgr;
  g_pHqDataMgr = nullptr;
}

// The plain quote list of hosts "host <port>" on the loopback at these ports, the first current.
inline void SetLoopbackQuoteHosts(std::initializer_list<int> ports) {
  HostList& l = g_HostLists[kListHq];
  l = HostList();
  for (int p : ports) {
    HostInfo& h = l.Hosts[l.nCount++];
    std::snprintf(h.Name, sizeof h.Name, "host %d", p);
    std::snprintf(h.Address, sizeof h.Address, "127.0.0.1");
    h.nPort = (WORD)p;
  }
}
