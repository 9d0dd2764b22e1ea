// CHostStats: the quote host's online statistics shared by its sessions: users online now and
// today, logins since the start, and the attention counted for each security a request names.
#pragma once

#include <ctime>
#include <map>
#include <mutex>
#include <string>

#include "comm/wire/wiredata.h"

class CMarketFolder;

class CHostStats {
 public:
  // The current attention of a security counts the requests of the last two windows.
  static constexpr time_t kAttentionWindow = 600;

  CHostStats();
  // A session logged in on the host's market date (yyyymmdd).
  void LoginAccepted(LONG date);
  // A logged-in session ended.
  void SessionEnded();
  // A request named the security.
  void NoteAttention(int market, const char* code, time_t now);
  // Counts and the four rankings (current attention, lasting attention, currently neglected,
  // lastingly neglected; at most 80 each) over the market's securities, and the text.
  void Fill(const CMarketFolder& market, LONG date, time_t now, wire::HostStatAnswer* out);

 private:
  struct Attention {
    DWORD lasting = 0;
    DWORD current = 0;    // requests in window `window`
    DWORD previous = 0;   // requests in window `window` - 1
    time_t window = 0;
  };
  static DWORD CurrentOf(const Attention& a, time_t window);

  std::mutex m_lock;
  DWORD m_now = 0;
  DWORD m_today = 0;
  LONG m_todayDate = 0;
  DWORD m_total = 0;
  time_t m_started;
  std::map<std::string, Attention> m_attention;   // market digit + code
};
