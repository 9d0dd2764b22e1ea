// The option strategy order box with real input: the program logged in to trading against the
// demo market and the broker simulator (which lists the demo's 510050 contracts), "工具" →
// "期权策略下单" opens the strategy layout, a two-leg strategy chosen on the board's strip fills
// the order box, "下单" and OK send one order a leg: the simulator holds them and the program says
// "下单成功!". Runs under Xvfb (scripts/ci/40-xvfb.sh); skips on the offscreen platform.
#include <gtest/gtest.h>

#include <QImage>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/road/roadapp.h"

namespace fs = std::filesystem;

namespace {

// At 1600 x 1000: the trading page's order list (white once the trading login is made), the view
// above it, the screen; the strategy layout's "突破" on the board's strip and the order box's
// "下单".
const QRect kOrderList(40, 800, 1000, 120);
const QRect kView(4, 24, 1550, 680);
const QRect kScreen(0, 0, 1600, 1000);
const char kBreakout[] = "click:554,35";
const char kPlace[] = "click:895,79";

// The broker's orders of an account: contract, side (0 buy), open or close, quantity; read from
// its database while it runs.
struct BrokerOrder {
  std::string contract;
  int direction = 0, op = 0, qty = 0;
};
std::vector<BrokerOrder> BrokerOrders(const std::string& db, const std::string& account) {
  std::vector<BrokerOrder> out;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    return out;
  }
  sqlite3_busy_timeout(h, 5000);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, "SELECT contract, direction, op, qty FROM orders WHERE account=? ORDER BY order_no", -1,
                         &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, account.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
      out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_int(st, 1),
                     sqlite3_column_int(st, 2), sqlite3_column_int(st, 3)});
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return out;
}

// The largest of the program's windows other than the main one and the known ones (a message
// box), or none.
RoadWindow FirstBox(RoadApp& a, const std::set<Window>& known) {
  const Window main = a.window();
  for (const RoadWindow& w : a.Windows())
    if (w.id != main && !known.count(w.id)) return w;
  return {};
}

// The share of an image's pixels that pass a test.
template <class F>
double Share(const QImage& img, F pass) {
  if (img.isNull()) return 0;
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += pass(img.pixel(x, y));
  return static_cast<double>(n) / (img.width() * img.height());
}

// A picture kept when QEL_ROAD_KEEP names a folder for them.
void Keep(const QImage& img, const std::string& path) {
  if (!img.isNull()) img.save(QString::fromStdString(path), "PNG");
}

TEST(RoadOptions, TheOrderBoxSendsOneOrderALegToTheBroker) {
  if (!RoadOnX()) GTEST_SKIP() << "needs a real X server (scripts/ci/40-xvfb.sh)";
  RoadApp a;
  RoadSetup setup;
  setup.appArgs = {};
  setup.otherKeys = "DebugMode=1\n";
  setup.waitForMain = false;
  int brokerPort = 0;
  std::string db;
  setup.prepare = [&](RoadApp& app, std::string* sections, std::string* error) {
    db = app.Root() + "/broker.db";
    if (!RoadAddBrokerAccount(app, db, error)) return false;
    brokerPort = RoadFreePort();
    if (!brokerPort) {
      *error = "no free port";
      return false;
    }
    *sections += "[BROKER]\nIPAddress01=127.0.0.1\nPort01=" + std::to_string(brokerPort) + "\n";
    return true;
  };
  // The simulator lists the contracts of the host's option list, so it starts once the host runs.
  // The program holds the option lists a login outside debug mode unpacks from the host's
  // information package (debug mode, which asks no picture code, fetches no package).
  setup.hostUp = [&](RoadApp& app, std::string* error) {
    std::error_code ec;
    fs::create_directories(app.ProgramDir() + "/K0002/hq_cache", ec);
    for (const char* list : {"ggqqcode.txt", "code2name_qq.ini"}) {
      fs::copy_file(app.Root() + "/market/ext/" + list, app.ProgramDir() + "/K0002/hq_cache/" + list,
                    fs::copy_options::overwrite_existing, ec);
      if (ec) {
        *error = std::string("no ") + list + ": " + ec.message();
        return false;
      }
    }
    if (!app.StartProgram("brokersim", {"--db", db, "--port", std::to_string(brokerPort), "--bind", "127.0.0.1",
                                        "--quote-host", "127.0.0.1", "--quote-port", std::to_string(app.ExtPort())}) ||
        !app.WaitUntil(60, [&] { return RoadAccepts(brokerPort); })) {
      *error = "the broker simulator does not listen";
      return false;
    }
    const std::string log = app.Root() + "/brokersim.log";
    if (RoadReadFile(log).find(" option contracts listed") == std::string::npos ||
        RoadReadFile(log).find(": 0 option contracts") != std::string::npos) {
      *error = "the simulator lists no option contract: " + RoadReadFile(log);
      return false;
    }
    return true;
  };
  std::string error;
  ASSERT_TRUE(a.Start({"--clock", "10:00", "--quiet"}, &error, setup)) << error;
  ShotOnFailure shot{&a};
  const char* keep = std::getenv("QEL_ROAD_KEEP");   // a folder for the pictures, when asked

  // The debug-mode question, then the login window: 880001 with its login password.
  ASSERT_NO_FATAL_FAILURE(RoadTradeLogin(a));
  ASSERT_TRUE(a.WaitUntil(180, [&] { return a.window() != 0 && LightShare(a.Grab(kOrderList), 4, 200) > 0.8; }))
      << "no trading login\n" << a.ProgramLog();

  // "工具" → "期权策略下单": the strategy board of 510050 beside the order box.
  const QImage grid = a.Grab(kView);
  a.Keys("click:110,6");
  RoadSleep(1);
  a.Keys("click:155,347");
  ASSERT_TRUE(a.WaitUntil(30, [&] { return a.Grab(kView) != grid; })) << "the layout did not open";
  RoadSleep(3);   // the layout settles
  // "突破" on the board's strip: a bought call and a bought put of the nearest month at one strike.
  a.Keys(kBreakout);
  // Windows of the program that stay mapped unseen are no boxes of this road.
  std::set<Window> known;
  for (const RoadWindow& w : a.Windows()) known.insert(w.id);

  // "下单" until the box has its prices (the quotes it asked for arrived): then the confirmation,
  // a tall box listing both legs, and OK.
  Window confirm = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (!confirm && std::chrono::steady_clock::now() < until) {
    a.Keys(kPlace);
    RoadWindow box;
    if (!a.WaitUntil(10, [&] { return (box = FirstBox(a, known)).id != 0; })) continue;
    if (box.rect.height() > 200) {
      confirm = box.id;
      break;
    }
    a.KeysTo(box.id, "Return");   // a warning (no price yet): closed, asked again
    a.WaitUntil(10, [&] { return FirstBox(a, known).id == 0; });
    RoadSleep(1);
  }
  ASSERT_NE(0u, confirm) << "no confirmation\n" << a.ProgramLog();
  if (keep) Keep(xdrive::GrabScreen(a.display(), kScreen), std::string(keep) + "/confirm.png");
  a.KeysTo(confirm, "Return");

  // One order a leg at the broker, bought and opening, and the result box.
  std::vector<BrokerOrder> orders;
  EXPECT_TRUE(a.WaitUntil(60, [&] { return (orders = BrokerOrders(db, "880001")).size() >= 2; }))
      << orders.size() << " orders\n" << RoadReadFile(a.Root() + "/brokersim.log");
  RoadWindow result;
  ASSERT_TRUE(a.WaitUntil(60, [&] {
    result = FirstBox(a, known);
    return result.id != 0 && result.id != confirm;
  })) << "no result box";
  RoadSleep(1);   // drawn
  if (keep) Keep(xdrive::GrabScreen(a.display(), kScreen), std::string(keep) + "/orderbox-live.png");
  ASSERT_EQ(2u, orders.size());
  EXPECT_NE(orders[0].contract, orders[1].contract);
  for (const BrokerOrder& o : orders) {
    EXPECT_EQ(0, o.direction) << o.contract;   // bought
    EXPECT_EQ(1, o.op) << o.contract;          // opening
    EXPECT_EQ(1, o.qty) << o.contract;
  }
  // "下单成功!": the information icon (blue), not the warning of a refused leg (yellow).
  const QImage box = xdrive::GrabScreen(a.display(), result.rect);
  EXPECT_GT(Share(box, [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 120; }), 0.005) << "no information icon";
  EXPECT_LT(Share(box, [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 150 && qBlue(c) < 80; }), 0.002)
      << "a warning";
  a.KeysTo(result.id, "Return");
}

}  // namespace
