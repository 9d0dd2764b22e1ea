// The hosts behind the trading tests, on the loopback: the extended quote host with its demo
// options at 10:30, and the broker simulator over a database with the account 880001.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "extlibs/jelk/sim/brokerserver.h"
#include "quotehost/extmarket.h"
#include "quotehost/quotehost.h"

class SimHosts {
 public:
  // Makes the folder, starts both hosts and adds the account (passwords "login-pw", "trade-pw").
  void Start(const std::string& name) {
    root = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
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
    StartBroker();
    ASSERT_TRUE(store->AddAccount("880001", "客户甲", "login-pw", "trade-pw", 100000 * kUnit));
  }
  void StartBroker() {
    std::string error;
    store = std::make_unique<CBrokerStore>();
    ASSERT_TRUE(store->Open(Db(), &error)) << error;
    feed = std::make_unique<CQuoteFeed>("127.0.0.1", quoteHost->Port());
    service = std::make_unique<CBrokerService>(store.get(), feed.get());
    server = std::make_unique<CBrokerServer>(service.get());
    ASSERT_TRUE(server->Start("127.0.0.1", 0, &error)) << error;
  }
  void StopBroker() {
    server.reset();
    service.reset();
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

  std::filesystem::path root;
  CExtMarket market;
  ExtHostMode mode;
  QuoteHostConfig config;
  std::unique_ptr<CQuoteHost> quoteHost;
  std::unique_ptr<CBrokerStore> store;
  std::unique_ptr<CQuoteFeed> feed;
  std::unique_ptr<CBrokerService> service;
  std::unique_ptr<CBrokerServer> server;
};
