// The intraday path of a bar at its edges: flat days, days closing or opening at the extreme,
// tiny and empty volume, short session tables; and the limit prices of each kind of security.
#include <gtest/gtest.h>

#include <algorithm>

#include "quotehost/livesim.h"

// Builds the minute path of one day for each bar in a table and holds it against that bar. The
// trades of all minutes are flattened into one list, so that order, price range and volume are
// checked across minute borders; the minute volumes are summed apart from them. Volume thresholds
// decide which checks apply, as a few lots cannot show all four prices. A second test checks limit
// ratios by market, code and name, and the rounding of limit prices to ticks.
TEST(LivePath, TradesMatchTheBarAtItsEdges) {
  using Sessions = std::vector<std::pair<SHORT, SHORT>>;
  // Sessions are minutes of the day: 570 to 690 is 9:30 to 11:30 and 780 to 900 is 13:00 to 15:00,
  // so `day` has 240 minutes, the other two tables two and one.
  const Sessions day = {{570, 690}, {780, 900}}, shortDay = {{570, 572}}, oneMinute = {{570, 571}};
  struct Case {
    const char* what;
    double open, high, low, close, volume;
    Sessions sessions;
  } cases[] = {
      {"ordinary", 10.00, 10.32, 9.81, 10.12, 50000, day},
      {"flat", 5.00, 5.00, 5.00, 5.00, 8000, day},
      {"sealed at the upper limit", 11.00, 11.00, 11.00, 11.00, 300, day},
      {"closes at the high", 10.00, 10.50, 9.90, 10.50, 20000, day},
      {"opens at the low", 9.50, 10.10, 9.50, 9.90, 20000, day},
      {"one lot", 10.00, 10.00, 10.00, 10.00, 1, day},
      {"three lots over a wide range", 10.00, 10.40, 9.60, 10.10, 3, day},
      {"four lots over a wide range", 10.00, 10.40, 9.60, 10.10, 4, day},
      {"short table", 20.00, 20.55, 19.70, 20.10, 900, shortDay},
      {"one minute", 20.00, 20.55, 19.70, 20.10, 900, oneMinute},
  };
  livesim::SecRule rule;
  rule.code = "000001";
  for (const Case& c : cases) {
    livesim::DayBar bar;
    bar.open = c.open, bar.high = c.high, bar.low = c.low, bar.close = c.close;
    bar.volume = c.volume;
    livesim::DayPath path;
    livesim::BuildPath(7, rule, 20261228, bar, c.sessions, &path);
    // Whole ticks make exact comparison possible: 10.32 at two decimals is 1032.
    long long o = livesim::PriceTicks(c.open, 2), h = livesim::PriceTicks(c.high, 2),
              l = livesim::PriceTicks(c.low, 2), cl = livesim::PriceTicks(c.close, 2);
    std::vector<livesim::PathTrade> all;
    for (size_t k = 0; k < path.trades.size(); ++k) {
      // A minute is named by its end: for 571 a trade must lie after second 34200 and no later
      // than 34260.
      LONG end = path.minutes[k] * 60;
      for (const livesim::PathTrade& t : path.trades[k]) {
        // Just the first trade of the day may lie outside its minute, and then only with direction
        // 2; a later one with that direction is still checked.
        if (!all.empty() || t.direction != 2) {
          EXPECT_GT(t.seconds, end - 60) << c.what;
          EXPECT_LE(t.seconds, end) << c.what;
        }
        if (!all.empty()) {
          EXPECT_LE(all.back().seconds, t.seconds) << c.what;
        }
        all.push_back(t);
      }
    }
    ASSERT_FALSE(all.empty()) << c.what;
    DWORD vol = 0;
    long long hi = all[0].ticks, lo = all[0].ticks;
    for (const livesim::PathTrade& t : all) {
      vol += t.volume;
      hi = std::max(hi, t.ticks);
      lo = std::min(lo, t.ticks);
      EXPECT_GT(t.volume, 0u) << c.what;
    }
    // A single lot makes a single trade, and that one has to be at the close, so the open is
    // demanded from two lots on.
    if (c.volume >= 2) {
      EXPECT_EQ(2, all.front().direction) << c.what;   // the auction
      EXPECT_EQ(o, all.front().ticks) << c.what;
    }
    EXPECT_EQ(cl, all.back().ticks) << c.what;
    EXPECT_EQ(cl, path.close.back()) << c.what;
    EXPECT_EQ((DWORD)c.volume, vol) << c.what;
    // Open, high, low and close need four lots; from there on the bar is met.
    if (c.volume >= 4) {
      EXPECT_EQ(h, hi) << c.what;
      EXPECT_EQ(l, lo) << c.what;
    }
    // These bounds hold at any volume: three lots may miss the high or the low, but may not leave
    // 960 to 1040 ticks.
    EXPECT_LE(hi, h) << c.what;
    EXPECT_GE(lo, l) << c.what;
    DWORD minuteSum = 0;
    for (DWORD v : path.volume) minuteSum += v;
    EXPECT_EQ((DWORD)c.volume, minuteSum) << c.what;
  }
  // No volume: no trades, the minutes stand at the close.
  livesim::DayBar idle;
  idle.open = idle.high = idle.low = idle.close = 7.5;
  livesim::DayPath path;
  livesim::BuildPath(7, rule, 20261228, idle, day, &path);
  EXPECT_EQ(240u, path.minutes.size());
  for (const auto& m : path.trades) EXPECT_TRUE(m.empty());
}

TEST(LivePath, LimitsOfEachKind) {
  struct Case {
    int market;
    const char* code;
    const char* name;
    double ratio;
  } cases[] = {
      {0, "000001", "银行", 0.1},  {0, "300001", "软件", 0.2}, {1, "688001", "科创", 0.2},
      {0, "000015", "ST中华", 0.05}, {1, "600005", "*ST钢", 0.05}, {0, "399001", "成指", 0},
      {1, "000300", "沪深300", 0},  {0, "159901", "ETF", 0.1},  {0, "123001", "转债", 0.2},
      {1, "601001", "煤业", 0.1},   {0, "000002", "地产", 0},
      {1, "999999", "上证指数", 0},
  };
  for (const Case& c : cases) {
    LiveClass cls = livesim::ClassOf(c.market, c.code);
    // For 000002 the last argument names the security itself and the expected ratio is 0, while
    // 000001 of the same market keeps 0.1.
    EXPECT_DOUBLE_EQ(c.ratio, livesim::LimitRatio(c.market, c.code, c.name, cls,
                                                  std::string(c.code) == "000002" ? "000002" : ""))
        << c.code;
  }
  long long down, up;
  livesim::LimitTicks(11.32, 0.1, 2, &down, &up);   // 12.452 and 10.188 round to the tick
  EXPECT_EQ(1245, up);
  EXPECT_EQ(1019, down);
  // With three decimals 3.7532 becomes 3753 and 3.0708 becomes 3071: both limits go to the nearest
  // tick, not towards the old price.
  livesim::LimitTicks(3.412, 0.1, 3, &down, &up);
  EXPECT_EQ(3753, up);
  EXPECT_EQ(3071, down);
}
