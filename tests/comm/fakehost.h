// A scripted host for the connection tests: greets (or not) one client at a time, records the
// requests it receives and answers only when the test says so.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "comm/wire/wirebodies.h"
#include "comm/wire/wireformat.h"

struct FakeRequest {
  wire::RequestHead head;
  std::vector<BYTE> body;
  WORD Function() const { return body.size() >= 2 ? (WORD)(body[0] | body[1] << 8) : 0; }
};

class FakeHost {
 public:
  // greeting: the bytes sent right after accept (empty: silent); by default a valid greeting of
  // a quote host.
  FakeHost();
  explicit FakeHost(std::vector<BYTE> greeting);
  ~FakeHost();

  int Port() const { return m_port; }
  static std::vector<BYTE> Greeting(WORD hostKind = 0);

  bool WaitClient(int ms);
  // Waits until at least n requests arrived since the start.
  bool WaitRequests(size_t n, int ms);
  size_t RequestCount();
  FakeRequest Request(size_t i);
  // The answer frame of a request (echoing requester id, kind, mode and function).
  static std::vector<BYTE> AnswerFrame(const FakeRequest& r, const std::vector<BYTE>& body,
                                       BYTE flags = 0,
                                       size_t compressAbove = wire::kDefaultCompressAbove);
  // Answers request i (echoing requester id, kind and mode) with the body.
  void Answer(size_t i, const std::vector<BYTE>& body = {0, 0}, BYTE flags = 0,
              size_t compressAbove = wire::kDefaultCompressAbove);
  void SendRaw(const std::vector<BYTE>& bytes);
  // Closes the client's socket (the host side of a drop).
  void CloseClient();

 private:
  void Run();

  std::vector<BYTE> m_greeting;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  std::mutex m_lock;
  std::condition_variable m_cv;
  int m_client = -1;
  std::vector<FakeRequest> m_requests;
};
