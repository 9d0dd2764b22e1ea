// quotehost: the project's quote host as a program: options, the market folder (or the demo
// market), the user file, and serving until SIGINT or SIGTERM.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "comm/wire/wirelogin.h"
#include "quotehost/extmarket.h"
#include "quotehost/bullethost.h"
#include "quotehost/f10server.h"
#include "quotehost/hoststats.h"
#include "quotehost/livemarket.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotehost.h"
#include "quotehost/userstore.h"

namespace {

// Reads the options, then either adds one user to the user file and exits, or loads the market,
// starts up to four servers and sleeps until a stop signal. The exit status is 0 after a normal
// end, 1 when a file, folder or port fails and 2 for bad arguments. The markets, user store and
// statistics live in main and the servers work on them through pointers, so they are declared
// before the servers and outlive them. Servers are stopped in the reverse order of their start,
// also when a later one fails to start.
const char kUsage[] =
    "usage: quotehost [--port N] [--bind ADDR] [--market DIR] (--users FILE | --open | --demo)\n"
    "                 [--compress-above BYTES] [--compress-level N] [--max-clients N]\n"
    "                 [--max-per-address N] [--max-per-account N] [--realm NAME] [--quiet]\n"
    "                 [--seed N] [--clock HH:MM[:SS]] [--date YYYYMMDD]\n"
    "                 [--ext-port N] [--ext-version V] [--f10-port N] [--comment-port N]\n"
    "       quotehost --add-user NAME --users FILE [--realm NAME] [--iterations N]\n"
    "                 (reads the password from the first line of standard input)\n"
    "  --port N            port to listen on (default 7709)\n"
    "  --bind ADDR         address to listen on (default every interface)\n"
    "  --market DIR        serve the market folder DIR (docs/quotehost.md); its file\n"
    "                      \"users\" is the user file unless --users or --open is given\n"
    "  --users FILE        log users in against this user file\n"
    "  --open              anonymous logins: every user is served\n"
    "  --demo              anonymous logins and the demo market: with --market DIR it is\n"
    "                      written into DIR unless DIR holds a market.ini already (that\n"
    "                      market is then served as it is); without it, into a new folder\n"
    "                      in /tmp\n"
    "  --compress-above N  deflate answer bodies longer than N bytes (default 512)\n"
    "  --compress-level N  deflate level, 1 fastest to 9 smallest (default 1)\n"
    "  --max-clients N     logged-in clients served at once (default 2048); connections\n"
    "                      not logged in 3 s after the connect have a budget of their own\n"
    "                      (64, 16 from one address) and 10 s to log in\n"
    "  --max-per-address N logged-in sessions from one address (default 64; 0: no cap)\n"
    "  --max-per-account N logged-in sessions of one account of the user file (default 16;\n"
    "                      0: no cap)\n"
    "  --seed N            seed of the live market (and of the demo's history; default 1)\n"
    "  --clock HH:MM[:SS]  the market's time of day starts at this time and runs on with\n"
    "                      real time (default the time in China)\n"
    "  --date YYYYMMDD     the market's date at the start (default the date in China)\n"
    "  --ext-port N        serve the extended markets (folder ext/ of the market folder, the\n"
    "                      demo's when it holds none) on this port (default 7721; 0: none)\n"
    "  --ext-version V     the protocol version the extended host announces (default 3.3)\n"
    "  --f10-port N        serve the securities' F10 pages over HTTP on this port (0: none;\n"
    "                      default 7719 with --demo, else none)\n"
    "  --comment-port N    serve the scrolling comments (request 9571) of a seeded store on\n"
    "                      this port (0: none; default 7722 with --demo, else none)\n";

std::mutex g_logLock;

void LogLine(const std::string& line) {
  std::lock_guard<std::mutex> g(g_logLock);
  // The stamp is the machine's local time, not the market clock, so --clock and --date do not move
  // it.
  time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &t);
  std::fprintf(stderr, "%s %s\n", stamp, line.c_str());
}

bool ParseInt(const char* s, long lo, long hi, long* out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  // Refuses an empty string, trailing text such as "12x" and values outside lo..hi. A number too
  // large for long comes back from strtol as the largest long, which the range check then refuses.
  // On failure *out keeps its old value.
  if (!s[0] || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Returns the process's exit status. The realm and iterations arguments are used only when no file
// opens for reading; with a file that opens they are ignored. The password comes from standard
// input, so it does not show in the process list.
int AddUser(const std::string& user, const std::string& file, const std::string& realm,
            long iterations) {
  CUserStore store;
  std::string error;
  FILE* probe = std::fopen(file.c_str(), "r");
  if (probe) {
    std::fclose(probe);
    if (!store.Load(file.c_str(), &error)) {
      std::fprintf(stderr, "quotehost: %s\n", error.c_str());
      return 1;
    }
  } else if (!store.SetParams(realm.empty() ? "qelw" : realm,
                              iterations ? (DWORD)iterations : wire::kDefaultLoginIterations)) {
    std::fprintf(stderr, "quotehost: bad realm or iteration count\n");
    return 2;
  }
  std::string password;
  std::getline(std::cin, password);
  // getline drops the "\n" only; input with CRLF line ends would otherwise leave "\r" as part of
  // the password.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  bool ok = store.SetUser(user.c_str(), password.c_str());
  // Done before ok is looked at, so that the early return for a bad name passes through it too.
  wire::WipeBytes(password.data(), password.size());
  if (!ok) {
    std::fprintf(stderr, "quotehost: bad user name\n");
    return 2;
  }
  if (!store.Save(file.c_str(), &error)) {
    std::fprintf(stderr, "quotehost: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// "HH:MM" or "HH:MM:SS" as seconds of the day; -1 when malformed.
long ParseClock(const char* s) {
  int h = -1, m = -1, sec = 0;
  char tail = 0;
  // The final %c matches only when text follows the seconds, which makes n 4 and the result -1.
  int n = std::sscanf(s, "%2d:%2d:%2d%c", &h, &m, &sec, &tail);
  if (n == 2 || n == 3) {
    if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return -1;
    // With two fields, sscanf stops without reporting what follows, so the length is checked:
    // "09:30x" and "09:30:" have six characters and are refused. "09:30" gives 9 * 3600 + 30 * 60
    // = 34200.
    if (n == 2 && std::strlen(s) > 5) return -1;
    return h * 3600L + m * 60L + sec;
  }
  return -1;
}

bool ValidDate(long d) {
  int y = (int)(d / 10000), m = (int)(d / 100 % 100), day = (int)(d % 100);
  if (y < 1990 || y > 2999 || m < 1 || m > 12 || day < 1) return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day > kDays[m - 1]) return false;
  // The table allows 29 days in every February; this line takes the day back in common years.
  // 20240229 passes, while 21000229 fails because 2100 divides by 100 but not by 400.
  return !(m == 2 && day == 29 && !((y % 4 == 0 && y % 100 != 0) || y % 400 == 0));
}

// The market clock: China time (UTC+8) shifted by a fixed number of seconds.
void ShiftedChinaClock(long long shift, LONG* date, LONG* time) {
  // The offset is added to the epoch seconds and the sum is split as UTC, so the result does not
  // depend on the machine's time zone. The outputs are packed decimals: 09:30:05 becomes 93005.
  time_t now = ::time(nullptr) + 8 * 3600 + shift;
  struct tm t;
  gmtime_r(&now, &t);
  *date = (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
  *time = t.tm_hour * 10000 + t.tm_min * 100 + t.tm_sec;
}

// The open-file limit raised towards `wanted` descriptors (two ports' clients and the files).
// False when the system's hard limit is lower: *maxClients is then cut to what fits.
bool RaiseFileLimit(size_t wanted, size_t* maxClients) {
  struct rlimit rl {};
  // If the limit cannot be read, the client cap stays as it was asked for.
  if (getrlimit(RLIMIT_NOFILE, &rl) != 0) return true;
  if (rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < wanted) {
    // The soft limit may go up to the hard limit without privileges, so the target is cut to the
    // hard limit when that is below `wanted`.
    rlim_t want = rl.rlim_max == RLIM_INFINITY || rl.rlim_max >= wanted ? wanted : rl.rlim_max;
    rlimit raised = rl;
    raised.rlim_cur = want;
    // Updated only when the call succeeds, so the sums below work with the limit really in force.
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) rl.rlim_cur = want;
  }
  if (rl.rlim_cur == RLIM_INFINITY || rl.rlim_cur >= wanted) return true;
  // Turns round main's sum 2 * (clients + pending) + 64. A limit of 1024 gives (1024 - 64) / 2 =
  // 480 connections a port; if 64 of them are kept for pending ones, 416 clients remain. Small
  // limits take fixed values, which also keeps the unsigned subtraction from going below zero.
  size_t fit = rl.rlim_cur > 256 ? (size_t)(rl.rlim_cur - 64) / 2 : 96;
  HostLimits defaults;
  *maxClients = fit > defaults.maxPending ? std::min(*maxClients, fit - defaults.maxPending) : 32;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QuoteHostConfig config;
  long port = 7709, extPort = 7721, compressAbove = (long)wire::kDefaultCompressAbove, iterations = 0;
  long compressLevel = wire::kDefaultCompressLevel, maxClients = (long)kDefaultMaxClients;
  // Starting values that no accepted option yields: --clock 00:00 gives 0, so "not given" is -1,
  // and an explicit port 0 must stay different from -1 to switch a server off under --demo.
  long clockAt = -1, dateAt = 0, f10Port = -1, commentPort = -1;
  HostLimits limits;
  long perAddress = (long)limits.maxPerAddress, perAccount = (long)limits.maxPerAccount;
  unsigned long long seed = 1;
  std::string bind, users, realm, addUser, marketDir;
  bool open = false, quiet = false, demo = false;
  float extVersion = 3.3f;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on to the option's value, or returns false when the command line ends. An option
    // that is unknown, lacks its value or has a bad one reaches no `continue` below and ends in
    // the usage text.
    auto value = [&](const char** v) {
      if (i + 1 >= argc) return false;
      *v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (a == "--port" && value(&v) && ParseInt(v, 0, 65535, &port)) continue;
    if (a == "--bind" && value(&v)) { bind = v; continue; }
    if (a == "--users" && value(&v)) { users = v; continue; }
    if (a == "--market" && value(&v)) { marketDir = v; continue; }
    if (a == "--realm" && value(&v)) { realm = v; continue; }
    if (a == "--add-user" && value(&v)) { addUser = v; continue; }
    if (a == "--iterations" && value(&v) &&
        ParseInt(v, wire::kMinLoginIterations, wire::kMaxLoginIterations, &iterations))
      continue;
    if (a == "--compress-above" && value(&v) && ParseInt(v, 0, 1L << 30, &compressAbove)) continue;
    if (a == "--compress-level" && value(&v) &&
        ParseInt(v, wire::kMinCompressLevel, wire::kMaxCompressLevel, &compressLevel))
      continue;
    if (a == "--max-clients" && value(&v) && ParseInt(v, 1, 100000, &maxClients)) continue;
    if (a == "--max-per-address" && value(&v) && ParseInt(v, 0, 100000, &perAddress)) continue;
    if (a == "--max-per-account" && value(&v) && ParseInt(v, 0, 100000, &perAccount)) continue;
    if (a == "--seed" && value(&v)) {
      char* end = nullptr;
      errno = 0;
      seed = std::strtoull(v, &end, 10);
      // strtoull would accept "-1" and wrap it to a huge number, hence the test for the minus.
      // Overflow shows only in errno, which is cleared first because a successful call leaves it
      // alone.
      if (v[0] && v[0] != '-' && !*end && !errno) continue;
    }
    if (a == "--clock" && value(&v) && (clockAt = ParseClock(v)) >= 0) continue;
    if (a == "--date" && value(&v) && ParseInt(v, 19900101, 29991231, &dateAt) && ValidDate(dateAt))
      continue;
    if (a == "--ext-port" && value(&v) && ParseInt(v, 0, 65535, &extPort)) continue;
    if (a == "--f10-port" && value(&v) && ParseInt(v, 0, 65535, &f10Port)) continue;
    if (a == "--comment-port" && value(&v) && ParseInt(v, 0, 65535, &commentPort)) continue;
    if (a == "--ext-version" && value(&v)) {
      char* end = nullptr;
      double d = std::strtod(v, &end);
      // The comparisons also refuse "nan" and "inf", which strtod accepts as numbers.
      if (v[0] && !*end && d > 0 && d < 1000) {
        extVersion = (float)d;
        continue;
      }
    }
    if (a == "--open") { open = true; continue; }
    // Implies --open, so --demo together with --users fails the login check further down.
    if (a == "--demo") { open = demo = true; continue; }
    if (a == "--quiet") { quiet = true; continue; }
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!addUser.empty()) {
    if (users.empty()) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    return AddUser(addUser, users, realm, iterations);
  }
  // --quiet silences the hosts' log and most notices here; errors are still printed to stderr
  // directly.
  if (!quiet) config.log = LogLine;

  // The market clock: China time, or from --clock/--date on running with real time.
  long long shift = 0;
  if (clockAt >= 0 || dateAt) {
    time_t now = ::time(nullptr) + 8 * 3600;
    struct tm t;
    gmtime_r(&now, &t);
    // Starts from the present time, so a field not given keeps its current value: --date alone
    // keeps the time of day.
    struct tm want = t;
    if (dateAt) {
      want.tm_year = (int)(dateAt / 10000) - 1900;
      want.tm_mon = (int)(dateAt / 100 % 100) - 1;
      want.tm_mday = (int)(dateAt % 100);
    }
    if (clockAt >= 0) {
      want.tm_hour = (int)(clockAt / 3600);
      want.tm_min = (int)(clockAt / 60 % 60);
      want.tm_sec = (int)(clockAt % 60);
    }
    // Both times go through timegm, so the difference is plain seconds. At 14:00:00 in China,
    // --clock 09:30 gives 34200 - 50400 = -16200.
    shift = (long long)timegm(&want) - (long long)timegm(&t);
    config.clock = [shift](LONG* d, LONG* tm) { ShiftedChinaClock(shift, d, tm); };
  }
  LONG startDate = 0, startTime = 0;
  ShiftedChinaClock(shift, &startDate, &startTime);

  // The signals are taken by sigwait below, not by the serving threads;
  // blocked before the demo folder exists, so a stop always removes it.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // New threads inherit the signal mask, so this must come before any server starts; otherwise a
  // serving thread could take the signal and its default action would end the process without
  // cleaning up.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // By default, writing to a connection the client has closed would kill the whole process;
  // ignored, the write fails with EPIPE instead.
  signal(SIGPIPE, SIG_IGN);

  CMarketFolder market;
  CHostStats stats;
  CLiveMarket live;
  // A demo market written to a folder of its own is removed again when the host ends.
  struct TempFolder {
    std::string path;
    ~TempFolder() {
      std::error_code ec;
      // The overload with an error code reports a failed removal there instead of throwing out of
      // the destructor.
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  } ownFolder;
  if (demo) {
    std::string error;
    if (marketDir.empty()) {
      // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
      // X's.
      char tmpl[] = "/tmp/quotehost-demo-XXXXXX";
      if (!mkdtemp(tmpl)) {
        std::fprintf(stderr, "quotehost: cannot create a folder for the demo market\n");
        return 1;
      }
      marketDir = tmpl;
      // Set before the market is built, so a folder left half written by a failed build is removed
      // too.
      ownFolder.path = marketDir;
    }
    FILE* probe = std::fopen((marketDir + "/market.ini").c_str(), "r");
    if (probe) {
      std::fclose(probe);
    } else if (!BuildDemoMarket(marketDir, &error, seed, startDate)) {
      std::fprintf(stderr, "quotehost: %s\n", error.c_str());
      return 1;
    }
    if (!quiet) LogLine("demo market in " + marketDir);
  }
  if (!marketDir.empty()) {
    std::string error;
    if (!market.Load(marketDir, &error)) {
      std::fprintf(stderr, "quotehost: %s\n", error.c_str());
      return 1;
    }
    config.market = &market;
    config.stats = &stats;
    if (!live.Build(market, seed, &error)) {
      std::fprintf(stderr, "quotehost: %s\n", error.c_str());
      return 1;
    }
    // Must come before the first Advance, which would otherwise run without the shift of --clock
    // and --date.
    if (config.clock) live.SetClock(config.clock);
    live.Advance();
    config.live = &live;
    if (!quiet) {
      char line[128];
      std::snprintf(line, sizeof line, "live market: seed %llu, day %ld, time %06ld%s", seed,
                    (long)live.Date(), (long)startTime, live.IsTradingDay() ? "" : " (closed)");
      LogLine(line);
    }
    if (users.empty() && !open) users = market.UsersFile();
  }
  // True when both or neither are given: exactly one of a user file and open logins must be
  // chosen. It stands after the market is loaded because the market folder can supply the user
  // file.
  if (users.empty() == !open) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  CUserStore store;
  if (!users.empty()) {
    std::string error;
    if (!store.Load(users.c_str(), &error)) {
      std::fprintf(stderr, "quotehost: %s\n", error.c_str());
      return 1;
    }
    config.users = &store;
    // The users' personal data files beside the market, or beside the user file without one.
    const std::string base = !marketDir.empty() ? marketDir : std::filesystem::path(users).parent_path().string();
    // A bare file name has no parent path: --users accounts without a market gives an empty base,
    // and the folder becomes ./userdata.
    config.userFilesDir = (std::filesystem::path(base.empty() ? "." : base) / "userdata").string();
  }
  config.openLogins = open;
  if (!realm.empty()) {
    if (!ValidRealm(realm)) {
      std::fprintf(stderr, "quotehost: bad realm\n");
      return 2;
    }
    config.realm = realm;
  }
  config.compressAbove = (size_t)compressAbove;
  config.compressLevel = (int)compressLevel;
  limits.maxClients = (size_t)maxClients;
  limits.maxPerAddress = (size_t)perAddress;
  limits.maxPerAccount = (size_t)perAccount;
  // Doubled because the main and the extended host each get the full limits, with 64 descriptors
  // left over for other files. It may lower maxClients, so it must run before the limits are
  // handed to the hosts.
  if (!RaiseFileLimit(2 * (limits.maxClients + limits.maxPending) + 64, &limits.maxClients)) {
    char line[128];
    std::snprintf(line, sizeof line, "open-file limit: at most %zu clients", limits.maxClients);
    LogLine(line);
  }

  CQuoteHost host(config);
  host.SetLimits(limits);
  std::string error;
  if (!host.Start(bind.c_str(), (int)port, &error)) {
    std::fprintf(stderr, "quotehost: %s\n", error.c_str());
    return 1;
  }
  // The extended mode on its own port: the same users and clock, the extended markets.
  CExtMarket extMarket;
  ExtHostMode extMode;
  // Declared after extMarket and extMode, to which it holds pointers, so that it is destroyed
  // before them.
  std::unique_ptr<CQuoteHost> extHost;
  if (extPort > 0 && !marketDir.empty()) {
    if (!extMarket.Build(marketDir + "/ext", seed, startDate, &error)) {
      std::fprintf(stderr, "quotehost: %s\n", error.c_str());
      // The main host is already serving by now, so each failure from here on stops the servers
      // that run before returning.
      host.Stop();
      return 1;
    }
    extMode.version = extVersion;
    extMode.market = &extMarket;
    // A copy, so that `ext` is set for this host alone; its pointers still lead to the same user
    // store, market and statistics as the main host's.
    QuoteHostConfig extConfig = config;
    extConfig.ext = &extMode;
    extHost = std::make_unique<CQuoteHost>(extConfig);
    extHost->SetLimits(limits);
    if (!extHost->Start(bind.c_str(), (int)extPort, &error)) {
      std::fprintf(stderr, "quotehost: extended port: %s\n", error.c_str());
      host.Stop();
      return 1;
    }
    if (!quiet) LogLine("extended markets on port " + std::to_string(extHost->Port()));
  }
  // The F10 pages on their own port.
  if (f10Port < 0) f10Port = demo ? 7719 : 0;
  std::unique_ptr<CF10Server> f10;
  if (f10Port > 0 && !marketDir.empty()) {
    f10 = std::make_unique<CF10Server>(market);
    if (!f10->Start(bind.c_str(), (int)f10Port, &error)) {
      std::fprintf(stderr, "quotehost: F10 port: %s\n", error.c_str());
      if (extHost) extHost->Stop();
      host.Stop();
      return 1;
    }
    if (!quiet) LogLine("F10 pages on port " + std::to_string(f10->Port()));
  }
  // The scrolling comments on their own port: the cooperating host of the demo.
  if (commentPort < 0) commentPort = demo ? 7722 : 0;
  std::unique_ptr<CBulletHost> comments;
  // Unlike the extended and F10 servers, this one needs no market folder; it is built from the
  // seed alone.
  if (commentPort > 0) {
    comments = std::make_unique<CBulletHost>((unsigned long long)seed);
    if (!comments->Start(bind.c_str(), (int)commentPort, &error)) {
      std::fprintf(stderr, "quotehost: %s\n", error.c_str());
      if (f10) f10->Stop();
      if (extHost) extHost->Stop();
      host.Stop();
      return 1;
    }
    if (!quiet) LogLine("comments on port " + std::to_string(comments->Port()));
  }
  int sig = 0;
  // A signal that came during the start-up has stayed pending because it is blocked, so this
  // returns at once and the normal shutdown follows.
  sigwait(&stopSignals, &sig);
  if (!quiet) LogLine("stopping");
  if (comments) comments->Stop();
  if (f10) f10->Stop();
  if (extHost) extHost->Stop();
  host.Stop();
  return 0;
}
