// CBulletHost: the demo's comment host on a port of its own. It answers request 9571 (68 bytes:
// market at 12, code at 14, records wanted at 41, the last id the client holds at 45) from a
// seeded store in which every security gains a comment every kEverySeconds; the answer is the
// 16-bit count, the 32-bit total (240 a comment) and the 240-byte records, oldest first. Request
// 9572 posts one comment (the 240-byte record and a 20-byte broker id): the host numbers it in the
// security's sequence, answers its id (int32, 0 refused) and serves it in the next 9571 answers.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/wintypes.h"

class CBulletHost {
 public:
  static constexpr int kEverySeconds = 20;
  static constexpr int kAtStart = 6;        // comments each security holds when the host starts
  static constexpr int kMaxConnections = 16;
  static constexpr int kRecord = 240;
  static constexpr int kMost = 50;

  // clock: seconds (the system clock when empty).
  explicit CBulletHost(unsigned long long seed, std::function<long long()> clock = {});
  ~CBulletHost();
  CBulletHost(const CBulletHost&) = delete;
  CBulletHost& operator=(const CBulletHost&) = delete;

  // Listens on bindAddr (NULL or "": every interface) and port (0: any free port).
  bool Start(const char* bindAddr, int port, std::string* error);
  int Port() const { return m_port; }
  void Stop();

  static constexpr int kMostPosted = 1000;   // comments kept a security; the oldest go first
  static constexpr int kMostSecurities = 2000;

  // The answer body of a request frame; false for anything but a well-formed 9571 or 9572.
  bool Answer(const BYTE* request, size_t length, std::vector<BYTE>* body);

 private:
  long long Now() const;
  void Accept();
  void Serve(int fd);

  struct Posted {
    long long after;                  // the seeded comments held when it came
    std::vector<BYTE> record;         // 240 bytes
  };
  bool AnswerComments(const BYTE* request, std::vector<BYTE>* body);
  bool AnswerPost(const BYTE* request, size_t length, std::vector<BYTE>* body);

  unsigned long long m_seed;
  std::mutex m_storeLock;
  std::map<std::string, std::vector<Posted>> m_posted;   // "market_code"
  std::function<long long()> m_clock;
  long long m_start = 0;
  int m_listen = -1, m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_acceptor;
  std::mutex m_lock;
  std::vector<int> m_open;
  std::vector<std::thread> m_workers;
};
