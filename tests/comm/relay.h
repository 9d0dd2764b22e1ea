// A relay between the client and a host for the login tests: forwards both ways, and can hold
// every answer back for a while (a slow host) or stop passing answers after some (a host that
// stops answering).
#pragma once

#include <atomic>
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
  std::thread m_thread;
};
