// The simulator's SMS unlock of locked accounts: a locked account with a bound phone gets a
// ticket that stands for its phone in the SMS requests ("SMS:SendYZM", "SMS:CheckYZM", JSON
// texts), codes go to an outbox, are kept only as salted hashes with an expiry and a try limit,
// sends are rate-limited, and a good code clears the account's lock.
#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <string>

// What the SMS requests may do (brokersim's defaults).
struct SmsPolicy {
  int codeSeconds = 300;      // a code is good this long (or the shorter "expire" of a check)
  int resendSeconds = 30;     // one send a ticket this often ...
  int sendsPerHour = 5;       // ... and at most this many an hour
  int maxChecks = 5;          // wrong codes that void a code
};

class CSmsService {
 public:
  // Where a code goes: the masked phone and the message (GB).
  using Outbox = std::function<void(const std::string& maskedPhone, const std::string& text)>;
  // unlock clears the lock of an account; the clock is the caller's.
  CSmsService(std::function<void(const std::string&)> unlock, std::function<std::time_t()> clock,
              const SmsPolicy& policy = {})
      : m_unlock(std::move(unlock)), m_clock(std::move(clock)), m_policy(policy) {}
  void SetOutbox(Outbox outbox) { m_outbox = std::move(outbox); }
  // The ticket of a locked account's phone (the same while the lock lasts), its masked form.
  std::string Ticket(const std::string& account, const std::string& phone, std::time_t lockedUntil,
                     std::string* masked);
  // One request: the result text, a JSON array whose first element's element 0 is the status
  // (0 done).
  std::string Call(const std::string& category, const std::string& params);

  static std::string MaskPhone(const std::string& phone);

 private:
  struct Entry {
    std::string account, phone;
    std::time_t until = 0;            // the lock's end: the ticket's end
    std::string salt, hash;           // the current code, hashed; empty when none
    std::time_t codeUntil = 0;
    int wrong = 0;
    std::time_t lastSend = 0;
    std::time_t hourStart = 0;
    int sendsThisHour = 0;
  };
  std::string Send(const std::string& ticket, const std::string& length, const std::string& content);
  std::string Check(const std::string& ticket, const std::string& code, const std::string& expire);
  Entry* Find(const std::string& ticket, std::time_t now);   // under m_lock

  std::function<void(const std::string&)> m_unlock;
  std::function<std::time_t()> m_clock;
  SmsPolicy m_policy;
  Outbox m_outbox;
  std::mutex m_lock;
  std::map<std::string, Entry> m_tickets;   // ticket -> entry
};
