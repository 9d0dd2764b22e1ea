// The intraday chart's keyboard price entry with real input: the program logged in to trading
// against the demo market and the broker simulator, which holds an open buy order of 600000 for
// the account; user.ini's [Trans] ReOrderAfterCancel=1 offers a cancelled order again. On the
// intraday chart of 600000 a double click on the order's mark cancels it (confirmed), the offer
// to order again is taken, Up three times moves the entered price three steps and Return places
// the order there once the trade page's confirmation is answered: the simulator holds the first
// order cancelled and a new one at the typed price for the open quantity. Runs under Xvfb
// (scripts/ci/40-xvfb.sh); skips on the offscreen platform.
#include <gtest/gtest.h>

#include <QImage>

#include <sqlite3.h>

#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/road/roadapp.h"

namespace {

// At 1600 x 1000: the trading page's order list (white once the trading login is made).
const QRect kOrderList(40, 800, 1000, 120);

// The simulator's stock orders of the account 880001: code, market, side, quantity, price in
// ten-thousandths, status.
struct StockOrderRow {
  std::string code;
  int market = 0, side = 0, qty = 0, price = 0, status = 0;
};

bool Sql(const std::string& db, const std::string& sql, std::vector<StockOrderRow>* rows = nullptr) {
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    return false;
  }
  sqlite3_busy_timeout(h, 5000);
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
  int step = SQLITE_DONE;
  while (ok && (step = sqlite3_step(st)) == SQLITE_ROW)
    if (rows)
      rows->push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_int(st, 1),
                       sqlite3_column_int(st, 2), sqlite3_column_int(st, 3), sqlite3_column_int(st, 4),
                       sqlite3_column_int(st, 5)});
  ok = ok && step == SQLITE_DONE;
  sqlite3_finalize(st);
  sqlite3_close(h);
  return ok;
}

std::vector<StockOrderRow> StockOrders(const std::string& db) {
  std::vector<StockOrderRow> rows;
  Sql(db, "SELECT code, market, direction, qty, price, status FROM stock_orders WHERE account='880001'"
          " ORDER BY order_no", &rows);
  return rows;
}

// Today's date as the simulator stamps its orders.
std::string Today() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char b[16];
  std::strftime(b, sizeof b, "%Y%m%d", &local);
  return b;
}

// The top-left corner of an open order's mark in the picture: a 12 x 12 frame of one colour with
// a dot at its centre and nothing between; (-1, -1) when there is none. The right-most such frame:
// the left axis's pending-order icon, further left, has the same look.
QPoint FindOpenMark(const QImage& img) {
  QPoint found(-1, -1);
  for (int y = 0; y + 12 <= img.height(); ++y) {
    for (int x = 0; x + 12 <= img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      auto is = [&](int dx, int dy) { return img.pixel(x + dx, y + dy) == c; };
      if (!is(11, 0) || !is(0, 11) || !is(11, 11) || !is(5, 5) || !is(6, 6) || is(3, 3) || is(8, 8) ||
          is(3, 8) || is(8, 3) || img.pixel(x + 3, y + 3) != img.pixel(x + 8, y + 8))
        continue;
      bool frame = true;
      for (int i = 0; i < 12 && frame; ++i) frame = is(i, 0) && is(i, 11) && is(0, i) && is(11, i);
      if (frame && x > found.x()) found = QPoint(x, y);
    }
  }
  return found;
}

// A titled window of the program other than the main one and the boxes answered before (a new
// message box; the mark's tip has no title), or 0.
Window Box(RoadApp& a, const std::set<Window>& answered) {
  const Window main = a.window();
  for (const RoadWindow& w : a.Windows())
    if (w.id != main && !w.title.empty() && !answered.count(w.id)) return w.id;
  return 0;
}

std::string Shown(RoadApp& a) {
  std::string s;
  for (const RoadWindow& w : a.Windows()) s += " [" + w.title + "]";
  return s;
}

// Waits for a new message box and answers it with Return (its first button, 是 or OK), until it
// is gone.
void AnswerBox(RoadApp& a, std::set<Window>* answered, const char* what) {
  Window box = 0;
  ASSERT_TRUE(a.WaitUntil(30, [&] { return (box = Box(a, *answered)) != 0; })) << "no box: " << what << Shown(a);
  RoadSleep(1);
  a.KeysTo(box, "Return");
  answered->insert(box);
  ASSERT_TRUE(a.WaitUntil(20, [&] {
    for (const RoadWindow& w : a.Windows())
      if (w.id == box) return false;
    return true;
  })) << "the box stays: " << what;
}

TEST(RoadZstOrder, TheReorderOfferPlacesTheCancelledOrderAtTheTypedPrice) {
  if (!RoadOnX()) GTEST_SKIP() << "needs a real X server (scripts/ci/40-xvfb.sh)";
  RoadApp a;
  RoadSetup setup;
  setup.appArgs = {};
  setup.otherKeys = "DebugMode=1\n";
  setup.waitForMain = false;
  std::string db;
  setup.prepare = [&db](RoadApp& app, std::string* sections, std::string* error) {
    db = app.Root() + "/broker.db";
    if (!RoadAddBrokerAccount(app, db, error)) return false;
    // The open order: 300 of 600000 bought at 7.30 this morning (in the demo's range).
    if (!Sql(db, "INSERT INTO stock_orders(account, code, market, direction, qty, price, stamp)"
                 " VALUES('880001', '600000', 37, 0, 300, 73000, '" + Today() + " 09:35:00')")) {
      *error = "the open order cannot be made";
      return false;
    }
    std::ofstream ini(app.ProgramDir() + "/K0002/user.ini", std::ios::binary | std::ios::app);
    ini << "[Trans]\r\nReOrderAfterCancel=1\r\n";
    if (!ini) {
      *error = "no user.ini";
      return false;
    }
    return RoadStartBroker(app, db, sections, error);
  };
  std::string error;
  ASSERT_TRUE(a.Start({"--clock", "10:00", "--quiet"}, &error, setup)) << error;
  ShotOnFailure shot{&a};
  ASSERT_NO_FATAL_FAILURE(RoadTradeLogin(a));
  ASSERT_TRUE(a.WaitUntil(180, [&] { return a.window() != 0 && LightShare(a.Grab(kOrderList), 4, 200) > 0.8; }))
      << "no order page\n" << a.ProgramLog();
  RoadSleep(3);

  // The chart of 600000, F5 its intraday chart, where the open order shows its mark.
  ASSERT_NO_FATAL_FAILURE(RoadOpenIntraday600000(a));
  QPoint mark(-1, -1);
  ASSERT_TRUE(a.WaitUntil(30, [&] { return (mark = FindOpenMark(a.Grab())).x() >= 0; })) << "no order mark";

  // A double click on the mark cancels the order once confirmed; the offer to order it again is
  // taken.
  const QPoint centre = mark + QPoint(6, 6);
  std::set<Window> answered;
  a.Keys("dclick:" + std::to_string(centre.x()) + "," + std::to_string(centre.y()));
  ASSERT_NO_FATAL_FAILURE(AnswerBox(a, &answered, "the cancel"));
  ASSERT_TRUE(a.WaitUntil(20, [&] {
    const std::vector<StockOrderRow> rows = StockOrders(db);
    return rows.size() == 1 && rows[0].status == 3;
  })) << "the order is not cancelled";
  ASSERT_NO_FATAL_FAILURE(AnswerBox(a, &answered, "the offer to order again"));

  // Three steps up from the order's price, Return, and the trade page's confirmation.
  RoadSleep(1);
  a.Keys("Up Up Up Return");
  ASSERT_NO_FATAL_FAILURE(AnswerBox(a, &answered, "the order's confirmation"));
  std::vector<StockOrderRow> rows;
  ASSERT_TRUE(a.WaitUntil(20, [&] { return (rows = StockOrders(db)).size() == 2; })) << "no new order";
  EXPECT_EQ(rows[0].status, 3);
  EXPECT_EQ(rows[1].code, "600000");
  EXPECT_EQ(rows[1].market, 37);
  EXPECT_EQ(rows[1].side, 0);
  EXPECT_EQ(rows[1].qty, 300) << "the open quantity";
  EXPECT_EQ(rows[1].price, 73300) << "the typed price, 7.33";
  EXPECT_EQ(rows[1].status, 0);
}

}  // namespace
