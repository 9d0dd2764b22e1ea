// CLogLimiter: the quote host's log lines, each kind at most once a second. The first line of a
// kind in a second is written at once; the others of that second are counted and, once it is
// over, written as one line with their count. Errors are written every time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

class CLogLimiter {
 public:
  using Sink = std::function<void(const std::string&)>;
  // Milliseconds of a steady clock; default std::chrono::steady_clock.
  using Clock = std::function<int64_t()>;
  static constexpr int64_t kWindowMs = 1000;

  explicit CLogLimiter(Sink sink, Clock clock = {});
  // A line of a kind: the part that repeats (e.g. "closed: client silent" of
  // "1.2.3.4:5678: closed: client silent").
  void Line(const std::string& kind, const std::string& line);
  // The kind of a line: the line without the "address:port: " it starts with.
  static std::string KindOf(const std::string& line);
  void Error(const std::string& line);
  // Writes the counts of the seconds that are over; every count when `all`.
  void Flush(bool all = false);

 private:
  struct Kind {
    int64_t since = 0;   // start of the second whose first line was written
    uint64_t more = 0;   // lines of that second not written
    std::string last;    // the last of them
  };
  int64_t Now() const;
  void WriteCount(Kind* k);

  Sink m_sink;
  Clock m_clock;
  std::mutex m_lock;
  std::map<std::string, Kind> m_kinds;
};
