// The K-line interval statistics: the figures of a range (one minute bar, a long day range summed
// in thousands, an index), the range chosen by the date pickers, and the chart's 1143 opening the
// dialog on its visible bars.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/reportstate.h"
#include "app/util/tradstr.h"
#include "kline/fxtintervaldlg.h"
#include "kline/fxtunit.h"
#include "tests/kline/fxttest.h"

namespace {

// The figures are tested on plain bar arrays: each test resets the period table, passes a stock
// and an inclusive index range, and compares the finished texts and counters. The date test turns
// picker dates into such a range. The last test needs the running engine and a real unit, whose
// dialog step is replaced by one that records the range and plants the button pressed, so that the
// command's path to the ranking runs without a window.
StockInfo Share(const char* code, int market) {
  StockInfo s{};
  std::snprintf(s.Code, sizeof s.Code, "%s", code);
  s.nMarket = (BYTE)market;
  s.nDecimals = 2;
  s.fVolUnit = 100;
  return s;
}

// The amount is close x volume x 100, matching the stock's volume unit, so the average price of a
// single bar equals its close. High and low lie 0.1 outside the body.
BarRecord MinuteBar(LONG date, int minute, float open, float close) {
  BarRecord b{};
  // Years since 2004 take the multiples of 2048, month x 100 + day the rest: 20240105 gives 20 x
  // 2048 + 105 = 41065. The WORD holds years 2004 to 2035.
  b.t.wDate = (WORD)((date / 10000 - 2004) * 2048 + date / 100 % 100 * 100 + date % 100);
  b.t.wMinutes = (WORD)minute;
  b.fOpen = open;
  b.fClose = close;
  b.fHigh = std::max(open, close) + 0.1f;
  b.fLow = std::min(open, close) - 0.1f;
  b.dwVolume = 500;
  b.fAmount = close * 500 * 100;
  return b;
}

}  // namespace

TEST(FxtIntervalStat, OneMinuteBarIsOnePeriodOfOneTradingDayAgainstThePreviousClose) {
  ResetPeriodTable();
  const StockInfo s = Share("600000", 1);
  const std::vector<BarRecord> bars = {MinuteBar(20240105, 600, 10.0f, 10.2f), MinuteBar(20240105, 601, 10.2f, 10.5f)};
  // The range is bar 1 alone; bar 0 only supplies the previous close. The change is 10.50 - 10.20
  // = 0.30, and 0.30 / 10.20 = 2.94%.
  const IntervalStatTexts t = ComputeIntervalStat(&s, bars.data(), 2, 1, 1, kPeriodMin1);
  EXPECT_EQ(t.periods, 1);
  EXPECT_EQ(t.tradingDays, 1);
  EXPECT_EQ(t.naturalDays, 1);
  EXPECT_EQ(t.start, "2024/01/05/10:01");
  EXPECT_EQ(t.prevClose, "    10.20");
  EXPECT_EQ(t.change, "  0.30(  2.94%)");
  EXPECT_EQ(t.up, 1);
  EXPECT_EQ(t.yang, 1);
  EXPECT_EQ(t.average, "   10.500");
  EXPECT_NE(t.Counters(false).find(ToTradStr("交易日 1天")), std::string::npos);
}

TEST(FxtIntervalStat, ALongDayRangeSumsVolumesInThousandsToTheSameTotal) {
  ResetPeriodTable();
  const StockInfo s = Share("600000", 1);
  const std::vector<BarRecord> bars = ft::Bars(60);
  // Both ends count: 45 - 5 + 1 = 41 periods.
  const IntervalStatTexts t = ComputeIntervalStat(&s, bars.data(), 60, 5, 45, kPeriodDay);
  EXPECT_EQ(t.periods, 41);
  long sum = 0;
  for (int i = 5; i <= 45; ++i) sum += bars[i].dwVolume;
  // The total must be exact to the last unit, so the remainders below a thousand have to survive
  // the summing.
  EXPECT_EQ(t.volume, std::to_string(sum));
  EXPECT_EQ(t.prevClose.empty(), false);
  // Each bar falls into one class by close against open and into one by close against the previous
  // close, so both groups add up to the number of periods.
  EXPECT_EQ(t.yang + t.yin + t.flat, 41);
  EXPECT_EQ(t.up + t.down + t.same, 41);
  EXPECT_EQ(t.start, "2023/01/07");
  EXPECT_NE(t.Counters(true).find(ToTradStr("周期数 41个")), std::string::npos);
}

TEST(FxtIntervalStat, AnIndexShowsNoTurnoverNoAverageAndItsVolumeInTenThousands) {
  ResetPeriodTable();
  const StockInfo s = Share("999999", 1);
  std::vector<BarRecord> bars = ft::Bars(10);
  for (BarRecord& b : bars) b.dwVolume = 2500000;
  // Four bars of 2,500,000 make 10,000,000, shown as 1000 units of ten thousand.
  const IntervalStatTexts t = ComputeIntervalStat(&s, bars.data(), 10, 0, 3, kPeriodDay);
  EXPECT_EQ(t.turnover, "");
  EXPECT_EQ(t.average, "");
  EXPECT_EQ(t.volume, std::string(ToTradStr("1000万")));
  EXPECT_EQ(t.prevClose, "");   // the first bar: no previous close
}

TEST(FxtIntervalStat, DatePickersSelectTheRange) {
  ResetPeriodTable();
  const std::vector<BarRecord> bars = ft::Bars(20);   // 2023-01-02 .. 2023-01-21
  struct Case {
    LONG start, end;
    int s, e;
    LONG shownStart, shownEnd;
  } cases[] = {
      {20230105, 20230110, 3, 8, 20230105, 20230110},
      {20230301, 20230310, 0, 19, 20230102, 20230310},   // start after every bar
      {20230105, 20230301, 3, 19, 20230105, 20230121},   // end after every bar
      {20230110, 20230105, 8, 8, 20230105, 20230105},    // end before start
  };
  for (const Case& c : cases) {
    // The dates are passed by pointer and may be rewritten to what the pickers should show, so
    // copies go in and the row keeps the input for the messages.
    LONG a = c.start, b = c.end;
    int s = -1, e = -1;
    SelectIntervalByDates(bars.data(), 20, &a, &b, &s, &e);
    EXPECT_EQ(s, c.s) << c.start << "-" << c.end;
    EXPECT_EQ(e, c.e) << c.start << "-" << c.end;
    EXPECT_EQ(a, c.shownStart) << c.start << "-" << c.end;
    // The end date is compared only when the dates are in order and do not pass the last bar,
    // which here is the first row.
    if (c.start <= c.end && c.end <= 20230121) EXPECT_EQ(b, c.shownEnd);
  }
}

namespace {

class StatUnit : public FXT_UNIT {
 public:
  StatUnit() : FXT_UNIT(TestUnitInfo(kFxtPlainKind, 0), FALSE, FALSE, nullptr) {}
  // Runs where the dialog would be shown. The texts are read after Compute, and m_nRankAsked is
  // set last, as the pressed button that the command looks at once this returns.
  void RunIntervalStat(CIntervalStatDlg* dlg) override {
    ++opened;
    start = dlg->m_nStart;
    end = dlg->m_nEnd;
    dlg->Compute();
    periods = dlg->Texts().periods;
    dlg->m_nRankAsked = rankAsked;
  }
  int opened = 0, start = -1, end = -1, periods = 0, rankAsked = 0;
};

std::vector<std::pair<int, int>> g_ranked;   // the ranking's shared dates when it was run

}  // namespace

TEST(FxtIntervalStatUnit, CtrlWOpensTheDialogOnTheVisibleBarsAndItsRankingButtonTheRanking) {
  const std::string root = ft::StartEngine("fxtinterval");
  ASSERT_FALSE(root.empty());
  StockInfo stock;
  ft::ResetUnitState(&stock);
  ft::SetClass(ft::kNoViewClass, "MA", {"VOL"});
  auto u = std::make_unique<StatUnit>();
  u->m_pStock = &stock;
  u->m_nGpIndex = 0;
  u->SetRect(RECT{0, 0, 640, 480});
  std::vector<BarRecord> b = ft::Bars(200);
  u->SetBars(b.data(), 200);
  // With 1 as the second argument the command takes the visible bars; with 0, further down, the
  // marked range.
  ASSERT_EQ(u->UnitProc(1143, 1, 0), 1);
  EXPECT_EQ(u->opened, 1);
  EXPECT_EQ(u->start, u->m_nFirst);
  // The last visible index is first + shown - 1, held at 199 when the view reaches past the 200
  // bars.
  EXPECT_EQ(u->end, std::min(u->m_nFirst + u->m_nShown, 200) - 1);
  EXPECT_EQ(u->periods, u->end - u->start + 1);
  // Without marks the dragged range is empty: nothing opens.
  EXPECT_EQ(u->UnitProc(1143, 0, 0), 1);
  // The count is unchanged although the command returned 1, so an empty range still counts as
  // handled.
  EXPECT_EQ(u->opened, 1);

  // "階段排行" ends the dialog and runs the period ranking over the range's dates; "板塊排行" and
  // closing do not.
  const int savedBgn = QjBgnDate(), savedEnd = g_nQjEndDate;
  // The runner notes the shared dates at the moment of the call, which shows that they were set
  // before the ranking started.
  SetIntervalRankRunner([](CWnd*) -> BOOL {
    g_ranked.push_back({QjBgnDate(), g_nQjEndDate});
    return TRUE;
  });
  g_ranked.clear();
  // Closing (0) and 1859 must add nothing, so the single pair expected below comes from the last
  // value.
  for (int asked : {0, 1859, kIdIntervalPeriodRank}) {
    u->rankAsked = asked;
    ASSERT_EQ(u->UnitProc(1143, 1, 0), 1);
  }
  SetIntervalRankRunner(nullptr);
  ASSERT_EQ(1u, g_ranked.size());
  EXPECT_EQ(b[(size_t)u->start].lDate, g_ranked[0].first);
  EXPECT_EQ(b[(size_t)u->end].lDate, g_ranked[0].second);
  // QjBgnDate() returns a reference, so the shared start date is restored by assigning to the
  // call.
  QjBgnDate() = savedBgn;
  g_nQjEndDate = savedEnd;
  // The unit is destroyed by hand because as a local it would otherwise outlive the engine stopped
  // on the next line.
  u.reset();
  ft::StopEngine(root);
}
