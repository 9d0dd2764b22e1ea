// Test harness of the synchronisation: a folder tree for the program and user folders, the quote
// host on a market folder, a logged-in connection, and answers handed to the step runner on the
// receive thread as the login window's 4045 handler would take them.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/hostconnect.h"
#include "comm/hostsink.h"
#include "comm/hqprotocol.h"
#include "comm/sync/postlogin.h"
#include "platform/win/winuser.h"
#include "quotehost/hoststats.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotehost.h"
#include "quotehost/userstore.h"

std::string ReadAll(const std::string& osPath);
void WriteAll(const std::string& osPath, const std::string& data);
// A zip archive of (name, content) members; names as given (GB or ASCII).
void WriteZip(const std::string& osPath,
              const std::vector<std::pair<std::string, std::string>>& members);
// Creates a base.dbf with the columns of the synchronisation (character fields) and records of
// these codes with "old" figures; markets[i], where given, is record i's SC field.
void WriteBaseDbf(const std::string& gbPath, const std::vector<std::string>& codes,
                  const std::vector<std::string>& markets = {});

class SyncHarness : public CHostSink {
 public:
  // Program folder root/, user folder root/K0002/, market root/market (the demo market).
  explicit SyncHarness(const std::string& root);
  ~SyncHarness() override;

  std::string Prog(const std::string& rel) const { return m_root + "/" + rel; }
  std::string User(const std::string& rel) const { return m_root + "/K0002/" + rel; }
  std::string HostFile(const std::string& name) const { return m_market + "/files/" + name; }
  std::string MarketIni() const { return m_market + "/market.ini"; }

  // (Re)starts the host on the market folder as it is now (or keeps the running one: same port),
  // connects and logs in; false on failure.
  bool StartAndLogin(bool restartHost = true);
  // Set: a restarted host listens on the port of the one before (as a host restarted in place).
  bool keepPort = false;
  void StopHost();
  void Disconnect();

  // Runs start() and then hands answers to the runner until it gives a result other than
  // pending; -100 when nothing came within ms.
  int Drive(const std::function<int()>& start, int ms = 20000);

  CPostLoginSync& Runner() { return *m_runner; }
  void NewRunner();
  LONG stamps[4] = {};
  std::vector<std::string> status;  // status texts (GB)
  std::vector<std::string> boxes;   // message-box texts (display code page)
  int boxAnswer = IDYES;
  // Called before the runner sees an answer; return false to swallow it (as if the connection
  // had been lost).
  std::function<bool(const wire::AnswerHead&)> before;
  int chunkAnswers = 0;

  // CHostSink
  void DeliverAnswer(int nConnect, const wire::AnswerHead& head) override;
  void PostConnectResult(int nConnect, int nCode) override;
  void MainConnectionLost(BOOL) override {}
  void HostInitialising(int) override {}

 private:
  std::string m_root, m_market;
  CUserStore m_users;
  std::unique_ptr<CMarketFolder> m_folder;
  CHostStats m_stats;
  QuoteHostConfig m_config;
  std::unique_ptr<CQuoteHost> m_host;
  std::unique_ptr<CHostConnect> m_conn[2];
  std::unique_ptr<CHqProtocol> m_proto;
  std::unique_ptr<CPostLoginSync> m_runner;
  WORD m_requester = 0;
  int m_port = 0;

  std::mutex m_lock;
  std::condition_variable m_cv;
  std::function<int(const wire::AnswerHead&)> m_handler;
  int m_result = 0;
  bool m_haveResult = false;
  std::vector<int> m_connectResults;
};
