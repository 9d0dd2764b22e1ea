// A relay between the client and a host for the connection tests: forwards both ways, and can
// hold every answer back for a while (a slow host), stop passing answers after some (a host that
// stops answering) or drop the connection (a host that closes it).
#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class TestRelay {
 public:
  explicit TestRelay(int targetPort);
  ~TestRelay();
  int Port() const { return m_port; }
  // Each answer frame waits this long before it is passed on.
  void SetDelayMs(int ms) { m_delayMs = ms; }
  // After this many answer frames (the greeting counts) nothing more reaches the client.
  void StopAfter(int frames) { m_stopAfter = frames; }
  int FramesPassed() const { return m_passed; }
  // Closes both sides of the current client's connection, as a host that drops it; the relay
  // then takes the next client.
  void DropClient();
  // The clients accepted so far.
  int Clients() const { return m_clients; }

 private:
  void Run();
  void Pipe(int from, int to, bool answers);

  int m_target;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_delayMs{0};
  std::atomic<int> m_stopAfter{-1};
  std::atomic<int> m_passed{0};
  std::atomic<int> m_clients{0};
  std::mutex m_lock;                 // the current pair, as DropClient reaches it
  long long m_client = -1;
  long long m_host = -1;
  std::thread m_thread;
};
