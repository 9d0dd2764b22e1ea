// CQuoteHost: the quote host's listener and its clients, one thread each, every client served
// by a CHostSession.
#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "quotehost/hostsession.h"

constexpr size_t kDefaultMaxClients = 256;
constexpr DWORD kClientSilenceMs = 120000;   // a client silent this long is closed

class CQuoteHost {
 public:
  explicit CQuoteHost(QuoteHostConfig config);
  ~CQuoteHost();
  CQuoteHost(const CQuoteHost&) = delete;
  CQuoteHost& operator=(const CQuoteHost&) = delete;

  void SetMaxClients(size_t n) { m_maxClients = n; }
  void SetClientSilence(DWORD ms) { m_silenceMs = ms; }
  // Listens on bindAddr (NULL or "": every interface) and port (0: any free port).
  bool Start(const char* bindAddr, int port, std::string* error);
  int Port() const { return m_port; }
  // Closes the listener and every client and waits for their threads.
  void Stop();
  size_t ClientCount() const;

 private:
  struct Client {
    int fd = -1;
    std::thread thread;
    std::atomic<bool> done{false};
  };
  void AcceptLoop();
  void Serve(Client* c, std::string peer);
  void Reap(bool all);
  void Log(const std::string& line) const;

  QuoteHostConfig m_config;
  std::atomic<size_t> m_maxClients{kDefaultMaxClients};
  DWORD m_silenceMs = kClientSilenceMs;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_acceptThread;
  mutable std::mutex m_lock;
  std::list<std::unique_ptr<Client>> m_clients;
};
