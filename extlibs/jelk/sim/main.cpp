// brokersim: the broker simulator the trading host trades with, over its database and the
// extended quote host's option quotes.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

#include "extlibs/jelk/secretinput.h"
#include "extlibs/jelk/sim/brokerserver.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

void Usage() {
  std::fprintf(stderr,
               "brokersim --db FILE [--port N] [--bind ADDR] [--quote-host ADDR] [--quote-port N]\n"
               "brokersim --db FILE --add-account ACCOUNT [--name NAME] [--funds YUAN]\n"
               "  (the login and trade passwords are read from standard input, one a line)\n");
}
}  // namespace

int main(int argc, char** argv) {
  std::string db, bind = "127.0.0.1", quoteHost = "127.0.0.1", add, name = "模拟客户";
  int port = 7730, quotePort = 7721;
  double funds = 1000000;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--db") db = next();
    else if (a == "--port") port = std::atoi(next().c_str());
    else if (a == "--bind") bind = next();
    else if (a == "--quote-host") quoteHost = next();
    else if (a == "--quote-port") quotePort = std::atoi(next().c_str());
    else if (a == "--add-account") add = next();
    else if (a == "--name") name = next();
    else if (a == "--funds") funds = std::atof(next().c_str());
    else { Usage(); return 2; }
  }
  if (db.empty()) { Usage(); return 2; }
  CBrokerStore store;
  std::string error;
  if (!store.Open(db, &error)) {
    std::fprintf(stderr, "brokersim: %s: %s\n", db.c_str(), error.c_str());
    return 1;
  }
  if (!add.empty()) {
    std::string pw = ReadSecretLine("login password: ");
    std::string tpw = ReadSecretLine("trade password: ");
    bool ok = !pw.empty() && !tpw.empty() &&
              store.AddAccount(add, name, pw, tpw, (long long)(funds * kUnit));
    std::fill(pw.begin(), pw.end(), 0);
    std::fill(tpw.begin(), tpw.end(), 0);
    std::fprintf(stderr, ok ? "brokersim: account %s added\n" : "brokersim: account %s not added\n", add.c_str());
    return ok ? 0 : 1;
  }
  CQuoteFeed quotes(quoteHost, quotePort);
  CBrokerService service(&store, &quotes);
  CBrokerServer server(&service);
  if (!server.Start(bind.c_str(), port, &error)) {
    std::fprintf(stderr, "brokersim: cannot listen on %s:%d: %s\n", bind.c_str(), port, error.c_str());
    return 1;
  }
  std::fprintf(stderr, "brokersim: serving %s on %s:%d, quotes from %s:%d\n", db.c_str(), bind.c_str(),
               server.Port(), quoteHost.c_str(), quotePort);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!g_stop) ::pause();
  server.Stop();
  return 0;
}
