// The trading host's connection to its broker: connect and log in (over TLS when the broker is
// not on this machine), then jobs sent in order from a worker thread, each answer handed to the
// callback of its job. A lost connection is made again with the login kept protected; an order
// whose answer was lost is looked up at the broker by the reference the link gave it.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "extlibs/jelk/jobwire.h"

struct BrokerLinkOptions {
  std::string caFile;              // authorities of the broker's certificate ("": the system's)
  bool tls = false;                // TLS on the loopback too (off the loopback it always is)
  int reconnectAttempts = 5;       // after a loss, before the job is answered with it
  int reconnectDelayMs = 250;      // the first wait before an attempt, doubled after each
};

class CBrokerLink {
 public:
  using Done = std::function<void(const jobwire::Answer&)>;
  enum class State { Lost, Restored, Down };
  // What the link tells of its connection (on the worker thread): the state and a GB text.
  using StateNote = std::function<void(State, const std::string&)>;

  CBrokerLink();
  ~CBrokerLink();
  void SetOptions(const BrokerLinkOptions& options) { m_options = options; }
  void SetStateNote(StateNote note) { m_note = std::move(note); }   // before Open
  // Connects and logs in; false with the broker's or the connection's text.
  bool Open(const std::string& host, int port, const std::string& account,
            std::string password, jobwire::Answer* login, std::string* error);
  // Queues a job; done runs on the worker thread (with an error answer when the link is lost).
  // An order (1294 with a contract) is given a reference of its own (field kFieldOrderRef).
  void Post(jobwire::Request request, Done done);
  // Posts a job and waits at most waitSeconds for its answer (an error answer with lateText
  // after that).
  jobwire::Answer Await(jobwire::Request request, int waitSeconds, const char* lateText);
  // A job of the account (field 121 first, then fields) awaited as Await does.
  jobwire::Answer AwaitAccountJob(const std::string& account, uint16_t function,
                                  std::vector<jobwire::Field> fields, int waitSeconds, const char* lateText);
  void Close();
  // Logged in (and, after a loss, trying to connect again).
  bool IsOpen() const { return m_open; }

 private:
  void Run();
  // Connects and logs in with the kept password; false with the reason.
  bool Connect(jobwire::Answer* login, std::string* error);
  bool Reconnect();
  // One job over the current channel; false when the connection failed.
  bool Exchange(const jobwire::Request& r, jobwire::Answer* a);
  // The fate of an order whose answer was lost, asked by its reference.
  jobwire::Answer Recover(const jobwire::Request& order);
  void DropChannel();
  void Notify(State s, const std::string& text);
  std::string Password() const;   // unprotected copy for one login frame

  BrokerLinkOptions m_options;
  StateNote m_note;
  std::string m_host, m_account;
  int m_port = 0;
  std::string m_sealed;            // the password, protected by the link's key
  std::array<uint8_t, 32> m_key{};
  std::string m_refPrefix;
  uint64_t m_nextRef = 0;          // under m_lock
  std::atomic<bool> m_open{false};
  std::mutex m_channelLock;        // the pointer, against Close from another thread
  std::unique_ptr<jobwire::Channel> m_channel;
  uint32_t m_seq = 0;              // under m_lock
  bool m_stop = false;             // under m_lock
  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<std::pair<jobwire::Request, Done>> m_queue;
  std::thread m_worker;
};

// A trading module's logged-in link with its account (and one text kept beside it, such as the
// account's name), swapped and read together under one lock.
class CAccountLink {
 public:
  // Keeps a logged-in link; the one it replaces is handed back, to be closed outside the lock.
  std::shared_ptr<CBrokerLink> Install(std::shared_ptr<CBrokerLink> link, std::string account,
                                       std::string extra = {});
  // Forgets the link and the account; the link is handed back to be closed.
  std::shared_ptr<CBrokerLink> Take();
  bool IsOpen() const;
  // The account kept (empty when none), open or not.
  std::string Account() const;
  // The account and the extra text while the link is open; false otherwise.
  bool LoggedIn(std::string* account, std::string* extra = nullptr) const;
  // A job of the account awaited for at most waitSeconds; an error answer with offlineText when
  // no link is open, with lateText when the answer is late.
  jobwire::Answer Call(uint16_t function, std::vector<jobwire::Field> fields, int waitSeconds,
                       const char* offlineText, const char* lateText) const;

 private:
  mutable std::mutex m_lock;
  std::shared_ptr<CBrokerLink> m_link;
  std::string m_account, m_extra;
};
