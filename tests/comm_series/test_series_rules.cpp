// The decoders' rules without a connection: the limit-board state of the per-trade list (at most
// one change per answer), the per-trade and per-order filters, and the bar-cache page of a request.
#include <gtest/gtest.h>

#include <vector>

#include "comm/hqseries.h"

namespace {

constexpr DWORD kUp = 110000;     // 11.00 x 10000
constexpr DWORD kDown = 90000;    // 9.00

TradeDetailRec Trade(WORD time, DWORD price, BYTE side) {
  TradeDetailRec r = {};
  r.wTime = time;
  r.dwPrice = price;
  r.dwVolume = 100;
  r.bySide = side;
  return r;
}

}  // namespace

TEST(LimitBoard, AtMostOneChangePerAnswer) {
  struct Case {
    const char* what;
    int state;
    std::vector<TradeDetailRec> trades;
    BOOL examine;
    int expectState;
    BOOL expectChanged;
    LONG expectTime;   // -1: untouched
    bool noLimits = false;
  } cases[] = {
      {"negative state resets without examining", -1, {Trade(10, kUp, 1)}, TRUE, 0, FALSE, -1},
      {"switch off leaves the state", 0, {Trade(10, kUp, 1)}, FALSE, 0, FALSE, -1},
      {"sell at the upper limit seals", 0, {Trade(5, 105000, 0), Trade(10, kUp, 1)}, TRUE,
       kLimitUpSealed, TRUE, 10},
      {"buy at the upper limit does not seal", 0, {Trade(10, kUp, 0)}, TRUE, 0, FALSE, -1},
      {"seal then open in one answer: only the seal", 0,
       {Trade(10, kUp, 1), Trade(11, 108000, 0)}, TRUE, kLimitUpSealed, TRUE, 10},
      {"sealed, a trade below opens", kLimitUpSealed, {Trade(10, kUp, 1), Trade(12, 109900, 0)},
       TRUE, kLimitUpOpened, TRUE, 12},
      {"opened, a sell at the limit seals again", kLimitUpOpened, {Trade(20, kUp, 1)}, TRUE,
       kLimitUpSealed, TRUE, 20},
      {"buy at the lower limit seals down", 0, {Trade(30, kDown, 0)}, TRUE, kLimitDownSealed, TRUE,
       30},
      {"sealed down, a trade above opens", kLimitDownSealed, {Trade(31, kDown, 0),
       Trade(32, 90100, 1), Trade(33, kDown, 0)}, TRUE, kLimitDownOpened, TRUE, 32},
      {"sealed down stays while at the limit", kLimitDownSealed, {Trade(31, kDown, 1)}, TRUE,
       kLimitDownSealed, FALSE, -1},
      {"no limits: nothing seals", 0, {Trade(40, 0, 1)}, TRUE, 0, FALSE, -1, true},
      {"empty answer", kLimitUpSealed, {}, TRUE, kLimitUpSealed, FALSE, -1},
  };
  for (const Case& c : cases) {
    int state = c.state;
    LONG time = -1;
    DWORD up = c.noLimits ? 0 : kUp;
    DWORD down = c.noLimits ? 0 : kDown;
    BOOL changed = StepLimitBoard(&state, c.trades.data(), (int)c.trades.size(), up, down,
                                  c.examine, &time);
    EXPECT_EQ(c.expectState, state) << c.what;
    EXPECT_EQ(c.expectChanged, changed) << c.what;
    EXPECT_EQ(c.expectTime, time) << c.what;
  }
}

TEST(LimitBoard, SuccessiveAnswersWalkTheStates) {
  // One trade list split into answers: each answer moves the state at most one step.
  std::vector<TradeDetailRec> all = {Trade(1, kUp, 1), Trade(2, 109000, 0), Trade(3, kUp, 1)};
  int state = -1;
  LONG time = 0;
  StepLimitBoard(&state, all.data(), 3, kUp, kDown, TRUE, &time);
  EXPECT_EQ(0, state);   // the first answer only resets
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    StepLimitBoard(&state, all.data(), 3, kUp, kDown, TRUE, &time);
    seen.push_back(state);
  }
  // Sealed at trade 1, opened at trade 2, sealed again at trade 1 of the next pass.
  EXPECT_EQ((std::vector<int>{kLimitUpSealed, kLimitUpOpened, kLimitUpSealed}), seen);
}

TEST(SeriesFilters, TradeAndOrderRecordsKept) {
  TradeDetailRec t = Trade(100, 105000, 0);
  EXPECT_TRUE(KeepTradeDetail(t, 0));
  EXPECT_TRUE(KeepTradeDetail(t, 100));
  EXPECT_FALSE(KeepTradeDetail(t, 101));
  t.wTime = 0;
  EXPECT_FALSE(KeepTradeDetail(t, 0));
  t = Trade(100, 0, 0);
  EXPECT_FALSE(KeepTradeDetail(t, 0));
  t = Trade(100, 105000, 0);
  t.dwVolume = 0;
  EXPECT_FALSE(KeepTradeDetail(t, 0));

  struct Case {
    char side;
    WORD time;
    DWORD volume;
    BOOL buy, sell, other;   // the kinds shown
    bool kept;
  } cases[] = {
      {'B', 10, 500, TRUE, TRUE, TRUE, true},    {'B', 10, 500, FALSE, TRUE, TRUE, false},
      {'S', 10, 500, FALSE, TRUE, TRUE, true},   {'S', 10, 500, TRUE, FALSE, TRUE, false},
      {'X', 10, 500, FALSE, FALSE, TRUE, true},  {'X', 10, 500, TRUE, TRUE, FALSE, false},
      {'B', 0, 500, TRUE, TRUE, TRUE, false},    {'B', 10, 199, TRUE, TRUE, TRUE, false},
      {'B', 10, 200, TRUE, TRUE, TRUE, true},
  };
  for (const Case& c : cases) {
    OrderRec o = {};
    o.cSide = c.side;
    o.wTime = c.time;
    o.dwVolume = c.volume;
    EXPECT_EQ(c.kept, KeepOrder(o, 200, c.buy, c.sell, c.other))
        << c.side << " " << c.time << " " << c.volume;
  }
}

TEST(SeriesFilters, BarCachePageOfARequest) {
  EXPECT_EQ(1, KLineCachePage(0, 420, 420));
  EXPECT_EQ(2, KLineCachePage(420, 420, 420));
  EXPECT_EQ(3, KLineCachePage(840, 420, 420));
  EXPECT_EQ(0, KLineCachePage(5, 420, 420));     // shifted by trimmed empty bars
  EXPECT_EQ(0, KLineCachePage(0, 100, 420));     // not a whole page
  EXPECT_EQ(0, KLineCachePage(0, 420, 0));
}
