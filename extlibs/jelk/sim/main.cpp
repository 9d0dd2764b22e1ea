// brokersim: the broker simulator the trading host trades with, over its database and the
// extended quote host's option quotes and lists.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "extlibs/jelk/secretinput.h"
#include "extlibs/jelk/sim/agreementpage.h"
#include "extlibs/jelk/sim/brokerserver.h"
#include "platform/sys/codepage.h"

namespace {

// The largest balance an account may be given (10^12 yuan).
constexpr long long kMaxFunds = 1000000000000LL * kUnit;

void Usage() {
  std::fprintf(stderr,
               "brokersim --db FILE [--port N] [--bind ADDR] [--quote-host ADDR] [--quote-port N]\n"
               "          [--tls-cert FILE --tls-key FILE] [--max-sessions N] [--max-per-address N]\n"
               "          [--login-failures N] [--lock-seconds N] [--failure-delay-ms N]\n"
               "          [--agreement-port N]   (the exercise agreement as a page on 127.0.0.1:N;\n"
               "           0, the default: its text in the answer)\n"
               "brokersim --db FILE --add-account ACCOUNT [--name NAME] [--funds YUAN]\n"
               "          [--account-type option|futures]\n"
               "brokersim --db FILE --add-futures CODE --market N --multiplier N --margin-rate N\n"
               "          [--name NAME]   (a futures contract; the rate in 1/10000 of its value)\n"
               "brokersim --db FILE --bind-phone ACCOUNT --phone NUMBER\n"
               "brokersim --db FILE --end-of-day exercises   (settles the pending exercises)\n"
               "brokersim --db FILE --add-bank ACCOUNT --bank CODE --bank-name NAME --bank-account NO\n"
               "          [--bank-funds YUAN] [--demands IN,OUT,BALANCE]   (0 none, 1 fund, 2 bank, 3 both;\n"
               "           the bank password is read from standard input)\n"
               "brokersim --db FILE --add-outside LOGIN --kind N --unified ID [--user ID]\n"
               "brokersim --db FILE --bind-unified ID --account ACCOUNT --account-kind N [--host-type N]\n"
               "          [--real-flag N --simulate-flag N]\n"
               "  (the login and trade passwords, or the outside account's password, are read from\n"
               "   standard input, one a line;\n"
               "   an address off the loopback needs the TLS certificate and key;\n"
               "   the SMS codes of locked accounts are printed to standard output)\n");
}

bool Refuse(const char* what, const std::string& value) {
  std::fprintf(stderr, "brokersim: %s: \"%s\" is not allowed\n", what, value.c_str());
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  std::string db, bind = "127.0.0.1", quoteHost = "127.0.0.1", name = "模拟客户", cert, key;
  std::string add, bindAccount, phone;
  bool adding = false, endOfDay = false, futuresAccount = false;
  FuturesContract futures;
  futures.multiplier = futures.marginRate = 0;
  futures.market = -1;
  std::string bankFor;
  BankSide bank;
  bank.balance = 100000 * kUnit;
  std::string outside, unified, userId, bindUnified, unifiedAccount;
  long long outsideKind = -1, accountKind = -1, hostType = -1, realFlag = -1, simulateFlag = -1;
  long long port = 7730, quotePort = 7721, funds = 1000000 * kUnit, agreementPort = 0;
  BrokerLimits limits;
  LoginPolicy policy;
  bool ok = true;
  for (int i = 1; i < argc && ok; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) { Usage(); return 2; }
    std::string v = argv[++i];
    long long n = 0;
    auto whole = [&](const char* what, long long min, long long max) {
      if (!ParseWhole(v, min, max, &n)) return Refuse(what, v);
      return true;
    };
    if (a == "--db") db = v;
    else if (a == "--port") ok = whole("--port", 0, 65535) && ((port = n), true);
    else if (a == "--bind") bind = v;
    else if (a == "--quote-host") quoteHost = v;
    else if (a == "--quote-port") ok = whole("--quote-port", 1, 65535) && ((quotePort = n), true);
    else if (a == "--agreement-port") ok = whole("--agreement-port", 0, 65535) && ((agreementPort = n), true);
    else if (a == "--add-account") { add = v; adding = true; }
    else if (a == "--name") name = v;
    else if (a == "--account-type") {
      ok = v == "option" || v == "futures" || Refuse("--account-type (option, futures)", v);
      futuresAccount = v == "futures";
    }
    else if (a == "--add-futures") futures.code = v;
    else if (a == "--market") ok = whole("--market", 0, 255) && ((futures.market = (int)n), true);
    else if (a == "--multiplier") ok = whole("--multiplier", 1, 1000000) && ((futures.multiplier = n), true);
    else if (a == "--margin-rate") ok = whole("--margin-rate", 1, 10000) && ((futures.marginRate = n), true);
    else if (a == "--bind-phone") bindAccount = v;
    else if (a == "--phone") phone = v;
    else if (a == "--end-of-day") {
      ok = v == "exercises" || Refuse("--end-of-day (exercises)", v);
      endOfDay = ok;
    }
    else if (a == "--add-bank") bankFor = v;
    else if (a == "--bank") bank.code = v;
    else if (a == "--bank-name") bank.name = v;
    else if (a == "--bank-account") bank.bankAccount = v;
    else if (a == "--bank-funds") ok = ParseUnits(v, 2, kMaxFunds, &bank.balance) || Refuse("--bank-funds (yuan, two places)", v);
    else if (a == "--demands") {
      ok = v.size() == 5 && v[1] == ',' && v[3] == ',' && v[0] >= '0' && v[0] <= '3' && v[2] >= '0' &&
           v[2] <= '3' && v[4] >= '0' && v[4] <= '3';
      if (ok) bank.demandIn = v[0] - '0', bank.demandOut = v[2] - '0', bank.demandBalance = v[4] - '0';
      else Refuse("--demands (IN,OUT,BALANCE, each 0 to 3)", v);
    }
    else if (a == "--add-outside") outside = v;
    else if (a == "--kind") ok = whole("--kind", 0, 65535) && ((outsideKind = n), true);
    else if (a == "--unified") unified = v;
    else if (a == "--user") userId = v;
    else if (a == "--bind-unified") bindUnified = v;
    else if (a == "--account") unifiedAccount = v;
    else if (a == "--account-kind") ok = whole("--account-kind", 0, 65535) && ((accountKind = n), true);
    else if (a == "--host-type") ok = whole("--host-type", 0, 65535) && ((hostType = n), true);
    else if (a == "--real-flag") ok = whole("--real-flag", 0, 255) && ((realFlag = n), true);
    else if (a == "--simulate-flag") ok = whole("--simulate-flag", 0, 255) && ((simulateFlag = n), true);
    else if (a == "--funds") ok = ParseUnits(v, 2, kMaxFunds, &funds) || Refuse("--funds (yuan, 0 to 10^12, two places)", v);
    else if (a == "--tls-cert") cert = v;
    else if (a == "--tls-key") key = v;
    else if (a == "--max-sessions") ok = whole("--max-sessions", 1, 4096) && ((limits.maxSessions = (size_t)n), true);
    else if (a == "--max-per-address") ok = whole("--max-per-address", 1, 4096) && ((limits.maxPerAddress = (size_t)n), true);
    else if (a == "--login-failures") ok = whole("--login-failures", 1, 1000) && ((policy.maxFailures = (int)n), true);
    else if (a == "--lock-seconds") ok = whole("--lock-seconds", 0, 86400) && ((policy.lockSeconds = (int)n), true);
    else if (a == "--failure-delay-ms") ok = whole("--failure-delay-ms", 0, 10000) && ((policy.failureDelayMs = (int)n), true);
    else { Usage(); return 2; }
  }
  if (!ok) return 2;
  if (db.empty() || cert.empty() != key.empty()) { Usage(); return 2; }
  if (adding) {
    // An account names rows and a file of the trading host's user folder.
    bool plain = !add.empty() && add.size() <= 20 &&
                 add.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_-") ==
                     std::string::npos;
    if (!plain) {
      Refuse("--add-account (1 to 20 letters, digits, '_' or '-')", add);
      return 2;
    }
    if (name.empty() || name.size() > 64) {
      Refuse("--name (1 to 64 bytes)", name);
      return 2;
    }
  }
  if (!adding && futures.code.empty() && outside.empty() && bindUnified.empty() && cert.empty() && !IsLoopbackHost(bind.empty() ? "127.0.0.1" : bind)) {
    std::fprintf(stderr, "brokersim: %s is off the loopback: it needs TLS (--tls-cert, --tls-key)\n", bind.c_str());
    return 1;
  }
  CBrokerStore store;
  std::string error;
  if (!store.Open(db, &error)) {
    std::fprintf(stderr, "brokersim: %s: %s\n", db.c_str(), error.c_str());
    return 1;
  }
  if (!bindAccount.empty()) {
    bool bound = store.BindPhone(bindAccount, phone);
    std::fprintf(stderr, bound ? "brokersim: account %s bound to %s\n" : "brokersim: account %s not bound (%s)\n",
                 bindAccount.c_str(), CSmsService::MaskPhone(phone).c_str());
    return bound ? 0 : 1;
  }
  if (!futures.code.empty()) {
    if (futures.market < 0 || futures.multiplier <= 0 || futures.marginRate <= 0) { Usage(); return 2; }
    futures.name = name == "模拟客户" ? futures.code : name;
    bool added = store.AddFuturesContract(futures);
    std::fprintf(stderr, added ? "brokersim: futures contract %s added\n" : "brokersim: futures contract %s not added\n",
                 futures.code.c_str());
    return added ? 0 : 1;
  }
  if (!bankFor.empty()) {
    std::string pw = ReadSecretLine("bank password: ");
    bool added = !pw.empty() && store.AddBank(bankFor, bank, pw);
    std::fill(pw.begin(), pw.end(), 0);
    std::fprintf(stderr, added ? "brokersim: bank %s added to %s\n" : "brokersim: bank %s not added to %s\n",
                 bank.code.c_str(), bankFor.c_str());
    return added ? 0 : 1;
  }
  if (endOfDay) {
    CBrokerService settling(&store, nullptr, policy);
    int settled = settling.SettleExercises();
    if (settled < 0) std::fprintf(stderr, "brokersim: the exercises could not be settled\n");
    else std::fprintf(stderr, "brokersim: %d exercises settled\n", settled);
    return settled < 0 ? 1 : 0;
  }
  if (!outside.empty()) {
    if (outsideKind < 0 || unified.empty()) { Usage(); return 2; }
    std::string pw = ReadSecretLine("outside account password: ");
    bool added = !pw.empty() && store.AddOutsideAccount((int)outsideKind, outside, pw, unified, userId);
    std::fill(pw.begin(), pw.end(), 0);
    std::fprintf(stderr, added ? "brokersim: outside account %s added\n" : "brokersim: outside account %s not added\n",
                 outside.c_str());
    return added ? 0 : 1;
  }
  if (!bindUnified.empty()) {
    bool bound = true;
    if (!unifiedAccount.empty() || accountKind >= 0)
      bound = accountKind >= 0 && store.BindUnified(bindUnified, unifiedAccount, (int)accountKind,
                                                    (int)(hostType >= 0 ? hostType : accountKind));
    if (bound && (realFlag >= 0 || simulateFlag >= 0))
      bound = store.SetAldroskFlags(bindUnified, (int)std::max(realFlag, 0LL), (int)std::max(simulateFlag, 0LL));
    std::fprintf(stderr, bound ? "brokersim: unified account %s set\n" : "brokersim: unified account %s not set\n",
                 bindUnified.c_str());
    return bound ? 0 : 1;
  }
  if (adding) {
    std::string pw = ReadSecretLine("login password: ");
    std::string tpw = ReadSecretLine("trade password: ");
    bool added = !pw.empty() && !tpw.empty() &&
                 (futuresAccount ? store.AddFuturesAccount(add, name, pw, tpw, funds)
                                 : store.AddAccount(add, name, pw, tpw, funds));
    std::fill(pw.begin(), pw.end(), 0);
    std::fill(tpw.begin(), tpw.end(), 0);
    std::fprintf(stderr, added ? "brokersim: account %s added\n" : "brokersim: account %s not added\n", add.c_str());
    return added ? 0 : 1;
  }
  CTlsServer tls;
  if (!cert.empty() && !tls.Load(cert, key, &error)) {
    std::fprintf(stderr, "brokersim: %s, %s: %s\n", cert.c_str(), key.c_str(), error.c_str());
    return 1;
  }
  // Open files for the sessions, the refused connections read out and the database.
  rlimit files;
  rlim_t want = (rlim_t)limits.maxSessions + 1024 + 64;
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < want) {
    files.rlim_cur = std::min(want, files.rlim_max);
    setrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < want)
      std::fprintf(stderr, "brokersim: %llu open files allowed, fewer than the sessions need\n",
                   (unsigned long long)files.rlim_cur);
  }
  // The stop signals are blocked before any thread starts, so each thread inherits the mask and
  // the signal waits for sigwait below: a handler might run on a serving thread while the main
  // thread slept on.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  CQuoteFeed quotes(quoteHost, (int)quotePort);
  CBrokerService service(&store, &quotes, policy);
  // The simulator's SMS gateway: each message on a line of its own.
  service.SetSmsOutbox([](const std::string& masked, const std::string& text) {
    std::string line = "SMS " + masked + ": " + QelToUtf8(text, CP_GB) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    std::fill(line.begin(), line.end(), 0);
  });
  int listed = service.RefreshContracts();
  if (listed < 0)
    std::fprintf(stderr, "brokersim: no option list from %s:%lld yet; asked again every %d s\n",
                 quoteHost.c_str(), quotePort, limits.refreshSeconds);
  else
    std::fprintf(stderr, "brokersim: %d option contracts listed\n", listed);
  CAgreementPageServer agreementPage;
  if (agreementPort > 0) {
    if (!agreementPage.Start((int)agreementPort)) {
      std::fprintf(stderr, "brokersim: cannot serve the agreement page on 127.0.0.1:%lld\n", agreementPort);
      return 1;
    }
    service.SetAgreementPage(agreementPage.Url());
  }
  CBrokerServer server(&service, limits);
  if (tls.Loaded()) server.SetTls(&tls);
  if (!server.Start(bind.c_str(), (int)port, &error)) {
    std::fprintf(stderr, "brokersim: cannot listen on %s:%lld: %s\n", bind.c_str(), port, error.c_str());
    return 1;
  }
  std::fprintf(stderr, "brokersim: serving %s on %s:%d%s, quotes from %s:%lld\n", db.c_str(),
               bind.c_str(), server.Port(), tls.Loaded() ? " (TLS)" : "", quoteHost.c_str(), quotePort);
  int sig = 0;
  sigwait(&stopSignals, &sig);
  server.Stop();
  agreementPage.Stop();
  return 0;
}
