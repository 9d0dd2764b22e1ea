// The host's log: lines counted by kind within each second, errors passed on.
#include "quotehost/loglimit.h"

#include <chrono>
#include <cctype>

// Keeps for each kind the start of its window and the number of lines held back since. Line opens
// a window or counts; a count goes out with the next Line of that kind after the window, or
// through Flush, which callers must run for kinds that fall silent. The mutex stays held while the
// sink runs, so the sink must not call back into the same object.
CLogLimiter::CLogLimiter(Sink sink, Clock clock)
    : m_sink(std::move(sink)), m_clock(std::move(clock)) {}

int64_t CLogLimiter::Now() const {
  if (m_clock) return m_clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string CLogLimiter::KindOf(const std::string& line) {
  // "a.b.c.d:port: ..." (digits and dots, a colon, digits, ": ").
  size_t i = 0;
  while (i < line.size() && (std::isdigit((unsigned char)line[i]) || line[i] == '.')) ++i;
  // A line without the prefix, such as "closed: silent", is its own kind.
  if (i == 0 || i >= line.size() || line[i] != ':') return line;
  size_t j = i + 1;
  while (j < line.size() && std::isdigit((unsigned char)line[j])) ++j;
  if (j == i + 1 || line.compare(j, 2, ": ") != 0) return line;
  return line.substr(j + 2);
}

void CLogLimiter::WriteCount(Kind* k) {
  m_sink(k->last + " (" + std::to_string(k->more) + (k->more == 1 ? " line" : " lines") +
         " of this kind in that second)");
  k->more = 0;
  k->last.clear();
}

void CLogLimiter::Line(const std::string& kind, const std::string& line) {
  if (!m_sink) return;
  std::lock_guard<std::mutex> g(m_lock);
  const int64_t now = Now();
  auto it = m_kinds.find(kind);
  if (it != m_kinds.end() && now - it->second.since < kWindowMs) {
    ++it->second.more;
    it->second.last = line;
    return;
  }
  if (it == m_kinds.end()) {
    it = m_kinds.emplace(kind, Kind()).first;
  } else if (it->second.more) {
    // Goes out before the new line: lines at 0, 300 and 1200 ms give the first, the second with a
    // count of 1, then the third.
    WriteCount(&it->second);
  }
  it->second.since = now;
  m_sink(line);
}

void CLogLimiter::Error(const std::string& line) {
  if (!m_sink) return;
  std::lock_guard<std::mutex> g(m_lock);
  m_sink(line);
}

void CLogLimiter::Flush(bool all) {
  if (!m_sink) return;
  std::lock_guard<std::mutex> g(m_lock);
  const int64_t now = Now();
  for (auto it = m_kinds.begin(); it != m_kinds.end();) {
    Kind& k = it->second;
    const bool over = now - k.since >= kWindowMs;
    // Written before the erase below, which would drop the count along with its entry.
    if (k.more && (over || all)) WriteCount(&k);
    // A kind quiet for a while starts afresh (and the table stays small).
    if (now - k.since >= 10 * kWindowMs) {
      it = m_kinds.erase(it);
    } else {
      ++it;
    }
  }
}
