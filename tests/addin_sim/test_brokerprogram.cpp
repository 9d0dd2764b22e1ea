// The brokersim program: a command line it refuses with a message, and a database that holds
// when the program is killed in the middle of a burst of orders, every committed order found
// again by its reference afterwards.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "tests/addin_sim/simhosts.h"
#include "tests/addin_sim/simprocess.h"

namespace {

std::filesystem::path TestRoot(const std::string& name) {
  auto root = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  return root;
}

// B9: an empty account, and funds that are not a plain amount of yuan, are refused with a
// message before anything starts; so is a bind off the loopback without TLS.
TEST(BrokerProgram, TheCommandLineIsReadStrictly) {
  auto root = TestRoot("brokerargs");
  const std::string db = (root / "b.db").string();
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  } cases[] = {
      {{"--db", db, "--add-account", ""}, 2, "--add-account"},
      {{"--db", db, "--add-account", "../x"}, 2, "--add-account"},
      {{"--db", db, "--add-account", "880009", "--funds", "nan"}, 2, "--funds"},
      {{"--db", db, "--add-account", "880009", "--funds", "abc"}, 2, "--funds"},
      {{"--db", db, "--add-account", "880009", "--funds", "-1000"}, 2, "--funds"},
      {{"--db", db, "--add-account", "880009", "--funds", "inf"}, 2, "--funds"},
      {{"--db", db, "--add-account", "880009", "--funds", "1e3"}, 2, "--funds"},
      {{"--db", db, "--add-account", "880009", "--funds", "1.005"}, 2, "--funds"},
      {{"--db", db, "--add-account", "880009", "--funds", "10000000000000"}, 2, "--funds"},
      {{"--db", db, "--port", "abc"}, 2, "--port"},
      {{"--db", db, "--port", "70000"}, 2, "--port"},
      {{"--db", db, "--max-sessions", "0"}, 2, "--max-sessions"},
      {{"--db", db, "--port", "0", "--bind", "0.0.0.0"}, 1, "TLS"},
      {{"--db", db, "--port", "0", "--tls-cert", "x.pem"}, 2, "brokersim --db"},
  };
  for (const Case& c : cases) {
    SimProcess p;
    ASSERT_TRUE(p.Start(c.args, "pw\ntpw\n"));
    EXPECT_EQ(p.Wait(), c.code) << p.output;
    EXPECT_NE(p.output.find(c.says), std::string::npos) << p.output;
    EXPECT_EQ(p.output.find("serving"), std::string::npos) << p.output;
  }
  // Nothing of them was stored; a plain amount is taken to the fen.
  SimProcess good;
  ASSERT_TRUE(good.Start({"--db", db, "--add-account", "880009", "--funds", "1000.50"}, "pw\ntpw\n"));
  EXPECT_EQ(good.Wait(), 0) << good.output;
  CBrokerStore store;
  std::string error;
  ASSERT_TRUE(store.Open(db, &error)) << error;
  std::vector<std::string> balances;
  store.Exec("SELECT account, balance FROM funds", {},
             [&](const std::vector<std::string>& r) { balances.push_back(r[0] + " " + r[1]); });
  EXPECT_EQ(balances, std::vector<std::string>{"880009 10005000"});
  store.Close();
  std::filesystem::remove_all(root);
}

// The futures side from the command line: a contract with its terms, a futures account with
// its money and no shareholders; out-of-range terms are refused.
TEST(BrokerProgram, AddsFuturesContractsAndAccounts) {
  auto root = TestRoot("brokerfutures");
  const std::string db = (root / "b.db").string();
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  } cases[] = {
      {{"--db", db, "--add-futures", "IF2401", "--market", "47", "--multiplier", "0", "--margin-rate", "1200"},
       2, "--multiplier"},
      {{"--db", db, "--add-futures", "IF2401", "--market", "47", "--multiplier", "300", "--margin-rate", "10001"},
       2, "--margin-rate"},
      {{"--db", db, "--add-futures", "IF2401", "--multiplier", "300", "--margin-rate", "1200"}, 2, "brokersim --db"},
      {{"--db", db, "--add-account", "F0002", "--account-type", "stock"}, 2, "--account-type"},
      {{"--db", db, "--add-futures", "IF2401", "--market", "47", "--multiplier", "300", "--margin-rate", "1200",
        "--name", "沪深300指数2401"}, 0, "IF2401 added"},
      {{"--db", db, "--add-account", "F0002", "--account-type", "futures", "--funds", "200000"}, 0, "F0002 added"},
  };
  for (const Case& c : cases) {
    SimProcess p;
    ASSERT_TRUE(p.Start(c.args, "pw\ntpw\n"));
    EXPECT_EQ(p.Wait(), c.code) << p.output;
    EXPECT_NE(p.output.find(c.says), std::string::npos) << p.output;
  }
  CBrokerStore store;
  std::string error;
  ASSERT_TRUE(store.Open(db, &error)) << error;
  std::vector<std::string> rows;
  store.Exec("SELECT code, name, market, multiplier, margin_rate FROM futures_contracts", {},
             [&](const std::vector<std::string>& r) { rows.push_back(r[0] + " " + r[1] + " " + r[2] + " " + r[3] + " " + r[4]); });
  store.Exec("SELECT account, balance FROM futures_funds", {},
             [&](const std::vector<std::string>& r) { rows.push_back(r[0] + " " + r[1]); });
  store.Exec("SELECT account FROM shareholders", {}, [&](const std::vector<std::string>& r) { rows.push_back(r[0]); });
  EXPECT_EQ(rows, (std::vector<std::string>{"IF2401 沪深300指数2401 47 300 1200", "F0002 2000000000"}));
  EXPECT_TRUE(store.CheckPassword("F0002", "pw", false));
  store.Close();
  std::filesystem::remove_all(root);
}

// B13: killed in the middle of a burst, the database is whole after the restart, and every order
// that was answered, and any committed whose answer never came, is found by its reference.
TEST(BrokerProgram, AKilledSimulatorLosesNoCommittedOrder) {
  SimHosts hosts;
  hosts.StartQuotes("brokerkill");
  const std::string db = hosts.Db();
  {
    CBrokerStore store;
    std::string error;
    ASSERT_TRUE(store.Open(db, &error)) << error;
    ASSERT_TRUE(store.AddAccount("880001", "x", "login-pw", "tpw", 10000000 * kUnit));
  }
  const std::string port = std::to_string(FreePort());
  const std::vector<std::string> args = {"--db", db, "--port", port, "--quote-port",
                                         std::to_string(hosts.quoteHost->Port())};
  SimProcess sim;
  ASSERT_TRUE(sim.Start(args));
  ASSERT_TRUE(sim.WaitFor("serving"));

  // Two clients send orders one after the other, each with its own reference.
  std::mutex lock;
  std::map<std::string, std::string> answered;   // reference -> order number
  std::vector<std::string> unanswered;           // sent when the simulator died
  std::atomic<int> count{0};
  auto burst = [&](int client) {
    JobClient c(std::stoi(port));
    jobwire::Answer a;
    if (!c.Login("880001", "login-pw", &a)) return;
    for (int n = 0;; ++n) {
      std::string ref = "K" + std::to_string(client) + "-" + std::to_string(n);
      jobwire::Answer order = c.Job(1294, {{391, "10009001", false}, {113, "1", false}, {130, "0", false},
                                           {144, "1", false}, {145, "2.0", false}, {166, "0", false},
                                           {jobwire::kFieldOrderRef, ref, false}});
      std::lock_guard<std::mutex> hold(lock);
      if (order.error) {
        unanswered.push_back(ref);
        return;
      }
      answered[ref] = order.Get(0, 146);
      ++count;
    }
  };
  std::thread one(burst, 1), two(burst, 2);
  while (count < 150) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(sim.Stop(SIGKILL), -SIGKILL);
  one.join();
  two.join();
  ASSERT_EQ(unanswered.size(), 2u);

  SimProcess again;
  ASSERT_TRUE(again.Start(args));
  ASSERT_TRUE(again.WaitFor("serving"));
  {
    CBrokerStore store;
    std::string error;
    ASSERT_TRUE(store.Open(db, &error)) << error;
    std::string check;
    store.Exec("PRAGMA integrity_check", {}, [&](const std::vector<std::string>& r) { check = r[0]; });
    EXPECT_EQ(check, "ok");
  }
  JobClient c(std::stoi(port));
  jobwire::Answer a;
  ASSERT_TRUE(c.Login("880001", "login-pw", &a));
  for (const auto& [ref, no] : answered) {
    jobwire::Answer found = c.Job(1312, {{jobwire::kFieldOrderRef, ref, false}});
    ASSERT_EQ(found.rows.size(), 1u) << ref;
    EXPECT_EQ(found.Get(0, 146), no);
    EXPECT_EQ(found.Get(0, 234), "2");   // filled when it was answered
  }
  // The two in flight: committed or not, the reference tells; none is there twice, and every
  // committed one is filled with its funds taken.
  size_t committed = 0;
  for (const std::string& ref : unanswered) {
    jobwire::Answer found = c.Job(1312, {{jobwire::kFieldOrderRef, ref, false}});
    ASSERT_FALSE(found.error);
    ASSERT_LE(found.rows.size(), 1u);
    committed += found.rows.size();
  }
  jobwire::Answer today = c.Job(1312, {});
  EXPECT_EQ(today.rows.size(), answered.size() + committed);
  std::map<std::string, int> fills;
  jobwire::Answer deals = c.Job(1314, {{1001, "19000101", false}, {1002, "99991231", false}});
  for (size_t i = 0; i < deals.rows.size(); ++i) ++fills[deals.Get(i, 146)];
  for (size_t i = 0; i < today.rows.size(); ++i)
    EXPECT_EQ(fills[today.Get(i, 146)], today.Get(i, 234) == "2" ? 1 : 0) << today.Get(i, 146);
  EXPECT_EQ(again.Stop(SIGTERM), 0);
  hosts.Stop();
}

}  // namespace
