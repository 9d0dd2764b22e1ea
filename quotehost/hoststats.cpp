// The quote host's online statistics: counts under one lock and the attention rankings.
#include "quotehost/hoststats.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "quotehost/marketfolder.h"

// Only the start time is taken here; Fill turns it into the opening line of the statistics text.
CHostStats::CHostStats() : m_started(::time(nullptr)) {}

// The day's count restarts when the date differs from that of the login before: logins on
// 20240105, 20240105 and 20240108 leave m_today at 1 and m_total at 3.
void CHostStats::LoginAccepted(LONG date) {
  std::lock_guard<std::mutex> g(m_lock);
  ++m_now;
  ++m_total;
  if (date != m_todayDate) {
    m_todayDate = date;
    m_today = 0;
  }
  ++m_today;
}

void CHostStats::SessionEnded() {
  std::lock_guard<std::mutex> g(m_lock);
  // The count is unsigned, so an end without a counted login must not take it below zero, where it
  // would wrap to a huge number.
  if (m_now > 0) --m_now;
}

// Entries are aged when read, without being changed. Seen one window later, `previous` is two
// windows old and drops out, so `current` alone still counts; seen later than that, nothing does.
DWORD CHostStats::CurrentOf(const Attention& a, time_t window) {
  if (a.window == window) return a.current + a.previous;
  if (a.window == window - 1) return a.current;
  return 0;
}

void CHostStats::NoteAttention(int market, const char* code, time_t now) {
  if (market < 0 || market > 1 || !code) return;
  time_t window = now / kAttentionWindow;
  std::lock_guard<std::mutex> g(m_lock);
  Attention& a = m_attention[std::to_string(market) + code];
  if (a.window != window) {
    // The first request of a new window moves the counts on. `current` becomes `previous` only if
    // it belongs to the window just before; after a longer gap both restart from zero.
    a.previous = a.window == window - 1 ? a.current : 0;
    a.current = 0;
    a.window = window;
  }
  ++a.current;
  ++a.lasting;
}

void CHostStats::Fill(const CMarketFolder& market, LONG date, time_t now,
                      wire::HostStatAnswer* out) {
  struct Row {
    wire::SecKey key;
    DWORD current;
    DWORD lasting;
  };
  // Rows are copied out under the lock and ranked after it is released, so the sorting holds up no
  // request that notes attention.
  std::vector<Row> rows;
  time_t window = now / kAttentionWindow;
  {
    std::lock_guard<std::mutex> g(m_lock);
    out->usersNow = m_now;
    // m_today is reset by a login, not by midnight, so until the first login of a new date it
    // still holds the old day's count; zero is reported then.
    out->usersToday = m_todayDate == date ? m_today : 0;
    out->loginsTotal = m_total;
    for (int m = 0; m < 2; ++m) {
      for (const MarketSecurity& s : market.Securities(m)) {
        Row r;
        r.key.market = (BYTE)m;
        std::memcpy(r.key.code, s.rec.code, 6);
        r.key.code[6] = 0;
        auto it = m_attention.find(std::to_string(m) + r.key.code);
        r.current = it == m_attention.end() ? 0 : CurrentOf(it->second, window);
        r.lasting = it == m_attention.end() ? 0 : it->second.lasting;
        rows.push_back(r);
      }
    }
  }
  std::snprintf(out->hostName, sizeof out->hostName, "%s", market.HostName().c_str());
  // Rankings keep the code-table order among equal values.
  auto rank = [&](std::vector<wire::HostStatEntry>* list, bool lasting, bool neglected) {
    std::vector<const Row*> order;
    for (const Row& r : rows) {
      DWORD v = lasting ? r.lasting : r.current;
      // Securities nobody asked for belong at the head of the neglected lists but have no place in
      // the attention lists.
      if (neglected || v > 0) order.push_back(&r);
    }
    std::stable_sort(order.begin(), order.end(), [&](const Row* a, const Row* b) {
      DWORD va = lasting ? a->lasting : a->current, vb = lasting ? b->lasting : b->current;
      return neglected ? va < vb : va > vb;
    });
    list->clear();
    for (const Row* r : order) {
      if (list->size() >= wire::kMaxHostStatEntries) break;
      list->push_back({r->key, lasting ? r->lasting : r->current});
    }
  };
  rank(&out->lists[0], false, false);
  rank(&out->lists[1], true, false);
  rank(&out->lists[2], false, true);
  rank(&out->lists[3], true, true);
  struct tm t;
  // The eight hours are added before gmtime_r, so the text shows China time whatever the time zone
  // of the machine.
  time_t start = m_started + 8 * 3600;
  gmtime_r(&start, &t);
  char text[64];
  std::strftime(text, sizeof text, "统计开始于 %Y-%m-%d %H:%M:%S", &t);
  out->text = text;
}
