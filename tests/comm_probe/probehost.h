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
#include "tests/comm_probe/connthreads.h"

class ProbeHost {
 public:
  // delayMs < 0: greets and never answers.
  ProbeHost(int delayMs, LONG load, LONG capacity, WORD hostKind = 0)
      : m_delay(delayMs), m_load(load), m_capacity(capacity), m_kind(hostKind) {}
  int Port() const { return m_server.Port(); }
  // Sends the status answer a byte every ms milliseconds (0: at once). Set before a probe.
  void SetTrickle(int ms) { m_trickle = ms; }
  // The function codes of the requests received.
  std::vector<WORD> Functions() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_functions;
  }

 private:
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
      if (m_server.Stopping() || QelSendAll(fd, &b, 1, 1000) != 0) return;
    }
  }

  int m_delay;
  LONG m_load, m_capacity;
  WORD m_kind;
  std::atomic<int> m_trickle{0};
  std::mutex m_lock;
  std::vector<WORD> m_functions;
  ConnectionThreads m_server{[this](int fd) { Serve(fd); }};
};
