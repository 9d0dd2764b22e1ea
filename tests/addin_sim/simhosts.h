// The hosts behind the trading tests, on the loopback: the extended quote host with its demo
// options at 10:30, and the broker simulator over a database with the account 880001; a plain
// job client of the simulator, and quotes a test sets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "extlibs/jelk/sim/brokerserver.h"
#include "platform/net/tcp.h"
#include "quotehost/extmarket.h"
#include "quotehost/quotehost.h"
#include "tests/common/testfolders.h"

// Quotes a test sets for the broker (the option lists still come from the quote host).
class ScriptedQuotes final : public IOptionSource {
 public:
  explicit ScriptedQuotes(IOptionSource* files) : m_files(files) {}
  void Set(const std::string& code, double bid, double ask) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_quotes[code] = SimQuote{(bid + ask) / 2, bid, ask};
  }
  // A quote with its previous close (last, bid, ask as given).
  void SetFull(const std::string& code, double last, double bid, double ask, double prevClose) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_quotes[code] = SimQuote{last, bid, ask, prevClose};
  }
  void Remove(const std::string& code) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_quotes.erase(code);
  }
  bool Quote(int, const std::string& code, SimQuote* out) override {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_quotes.find(code);
    if (it == m_quotes.end()) return false;
    *out = it->second;
    return true;
  }
  File FetchFile(const std::string& name, const std::string& known, std::string* md5,
                 std::string* bytes) override {
    return m_files->FetchFile(name, known, md5, bytes);
  }

 private:
  IOptionSource* m_files;
  std::mutex m_lock;
  std::map<std::string, SimQuote> m_quotes;
};

class SimHosts {
 public:
  // Makes the folder, starts both hosts and adds the account (passwords "login-pw", "trade-pw").
  void Start(const std::string& name) {
    StartQuotes(name);
    StartBroker();
    ASSERT_TRUE(store->AddAccount("880001", "客户甲", "login-pw", "trade-pw", 100000 * kUnit));
  }
  // The folder and the quote host alone.
  void StartQuotes(const std::string& name) {
    root = MakeTestRoot(name.c_str());
    ASSERT_FALSE(root.empty());
    std::filesystem::create_directories(root / "user");
    std::string error;
    ASSERT_TRUE(market.Build((root / "ext").string(), 5, 20240105, &error)) << error;
    mode.version = 3.3f;
    mode.market = &market;
    config.openLogins = true;
    config.ext = &mode;
    config.clock = [](LONG* d, LONG* t) { *d = 20240105; *t = 103000; };
    quoteHost = std::make_unique<CQuoteHost>(config);
    ASSERT_TRUE(quoteHost->Start("127.0.0.1", 0, &error)) << error;
  }
  // The broker with its contracts read from the quote host's option list; its quotes are
  // `scripted` when set, the quote host's otherwise.
  void StartBroker() {
    std::string error;
    store = std::make_unique<CBrokerStore>();
    ASSERT_TRUE(store->Open(Db(), &error)) << error;
    feed = std::make_unique<CQuoteFeed>("127.0.0.1", quoteHost->Port());
    if (scriptQuotes) scripted = std::make_unique<ScriptedQuotes>(feed.get());
    service = std::make_unique<CBrokerService>(store.get(), scripted ? (IOptionSource*)scripted.get() : feed.get(), policy);
    if (clock) service->SetClock(clock);
    ASSERT_GT(service->RefreshContracts(), 0);
    server = std::make_unique<CBrokerServer>(service.get(), limits);
    if (tls) server->SetTls(tls);
    ASSERT_TRUE(server->Start("127.0.0.1", 0, &error)) << error;
  }
  void StopBroker() {
    server.reset();
    service.reset();
    scripted.reset();
    feed.reset();
    store.reset();
  }
  void Stop() {
    StopBroker();
    if (quoteHost) quoteHost->Stop();
    std::filesystem::remove_all(root);
  }
  std::string Db() const { return (root / "broker.db").string(); }
  int BrokerPort() const { return server->Port(); }

  // Set before Start.
  bool scriptQuotes = false;
  LoginPolicy policy;
  BrokerLimits limits;
  std::function<std::time_t()> clock;
  const CTlsServer* tls = nullptr;

  std::filesystem::path root;
  CExtMarket market;
  ExtHostMode mode;
  QuoteHostConfig config;
  std::unique_ptr<CQuoteHost> quoteHost;
  std::unique_ptr<CBrokerStore> store;
  std::unique_ptr<CQuoteFeed> feed;
  std::unique_ptr<ScriptedQuotes> scripted;
  std::unique_ptr<CBrokerService> service;
  std::unique_ptr<CBrokerServer> server;
};

// A plain job client of the simulator.
class JobClient {
 public:
  explicit JobClient(int port) {
    int err = 0;
    m_fd = (int)QelConnectTcp("127.0.0.1", port, 5000, nullptr, &err);
  }
  ~JobClient() { if (m_fd >= 0) closesocket(m_fd); }
  JobClient(const JobClient&) = delete;
  JobClient& operator=(const JobClient&) = delete;
  bool Call(const jobwire::Request& r, jobwire::Answer* a) {
    std::vector<uint8_t> body;
    return m_fd >= 0 && jobwire::SendFrame(m_fd, jobwire::EncodeRequest(r)) &&
           jobwire::ReadFrame(m_fd, &body, 10000) && jobwire::DecodeAnswer(body.data(), body.size(), a);
  }
  bool Login(const std::string& account, const std::string& password, jobwire::Answer* a) {
    jobwire::Request r;
    r.kind = jobwire::kLogin;
    r.fields = {{121, account, false}, {1217, password, true}};
    return Call(r, a) && !a->error;
  }
  // Ends the connection and waits until the simulator has closed its side.
  void Finish() {
    if (m_fd < 0) return;
    ::shutdown(m_fd, SHUT_WR);
    std::vector<uint8_t> body;
    while (jobwire::ReadFrame(m_fd, &body, 5000)) {}
  }
  jobwire::Answer Job(int fn, std::vector<jobwire::Field> fields) {
    jobwire::Request r;
    r.function = (uint16_t)fn;
    r.seq = ++m_seq;
    r.fields = std::move(fields);
    jobwire::Answer a;
    a.error = true;
    a.errorText = "no answer";
    Call(r, &a);
    return a;
  }

 private:
  int m_fd = -1;
  uint32_t m_seq = 0;
};
