// A host for the probe tests that answers status probes after a set delay, or greets and stays
// silent; every connection on a thread of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "comm/wire/wirebodies.h"
#include "comm/wire/wireformat.h"
#include "comm/wire/wireprobe.h"
#include "platform/net/tcp.h"
#include "tests/comm/fakehost.h"

class ProbeHost {
 public:
  // delayMs < 0: greets and never answers.
  ProbeHost(int delayMs, LONG load, LONG capacity, WORD hostKind = 0)
      : m_delay(delayMs), m_load(load), m_capacity(capacity), m_kind(hostKind) {
    int err = 0;
    m_listener = QelListenTcp("127.0.0.1", 0, 16, &err);
    m_port = QelSocketPort(m_listener);
    m_thread = std::thread([this] { Accept(); });
  }
  ~ProbeHost() {
    m_stop = true;
    QelShutdownSocket(m_listener);
    m_thread.join();
    {
      std::lock_guard<std::mutex> g(m_lock);
      for (int fd : m_fds) QelShutdownSocket(fd);
    }
    for (std::thread& t : m_clients) t.join();
    for (int fd : m_fds) closesocket(fd);
    closesocket(m_listener);
  }
  int Port() const { return m_port; }
  // Sends the status answer a byte every ms milliseconds (0: at once). Set before a probe.
  void SetTrickle(int ms) { m_trickle = ms; }
  // The function codes of the requests received.
  std::vector<WORD> Functions() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_functions;
  }

 private:
  void Accept() {
    while (!m_stop) {
      int err = 0;
      SOCKET s = QelAcceptTcp(m_listener, 100, &err, nullptr, 0);
      if (s == INVALID_SOCKET) continue;
      std::lock_guard<std::mutex> g(m_lock);
      m_fds.push_back(s);
      m_clients.emplace_back([this, s] { Serve(s); });
    }
  }
  void Serve(int fd) {
    std::vector<BYTE> hello = FakeHost::Greeting(m_kind);
    if (QelSendAll(fd, hello.data(), hello.size(), 1000) != 0) return;
    BYTE head[wire::kRequestHeadSize];
    if (QelRecvAll(fd, head, sizeof head, 5000) != 0) return;
    wire::RequestHead h;
    if (wire::DecodeRequestHead(head, sizeof head, &h) != wire::Fault::None) return;
    std::vector<BYTE> body(h.bodyLen);
    if (QelRecvAll(fd, body.data(), body.size(), 5000) != 0) return;
    WORD function = (WORD)(body[0] | body[1] << 8);
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_functions.push_back(function);
    }
    if (m_delay < 0) {
      BYTE c;
      QelRecvAll(fd, &c, 1, 5000);   // until the client closes
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(m_delay));
    wire::StatusAnswer a;
    a.load = m_load;
    a.capacity = m_capacity;
    std::vector<BYTE> answer, frame;
    wire::EncodeStatusAnswer(a, &answer);
    wire::AnswerHead ah;
    ah.requesterId = h.requesterId;
    ah.answerKind = h.answerKind;
    ah.mode = h.mode;
    ah.function = function;
    wire::BuildAnswer(&frame, ah, answer.data(), answer.size());
    if (!m_trickle) {
      QelSendAll(fd, frame.data(), frame.size(), 1000);
      return;
    }
    for (BYTE b : frame) {
      std::this_thread::sleep_for(std::chrono::milliseconds(m_trickle));
      if (m_stop || QelSendAll(fd, &b, 1, 1000) != 0) return;
    }
  }

  int m_delay;
  LONG m_load, m_capacity;
  WORD m_kind;
  std::atomic<int> m_trickle{0};
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  std::mutex m_lock;
  std::vector<std::thread> m_clients;
  std::vector<int> m_fds;
  std::vector<WORD> m_functions;
};
