// Ex-rights events and price adjustment: the gbbq table and its refusals, the per-event formulas
// forward and backward, proportional adjustment, spanning week bars, the fixed-date state, the
// B-share dividend, listings, collections and the share-capital lookups.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "app/settings/usersettings.h"
#include "datastore/basedata/basedataloader.h"
#include "store2_fixture.h"

namespace {

// The expected values rest on the event fields. In a category 1 event f1 is cash and f3 is bonus
// shares, both per 10 shares, so f1 = 2.5 takes 0.25 off a price and f3 = 10 halves it. In
// category 11 f3 is the split ratio itself.
class ExRightsTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    m_sz = Stock("000001", "平安银行", 0, 10.0f);
    // The numeric form of the code is filled in by hand for every security used here, next to the
    // code string given to Stock.
    m_sz.nCode = 1;
  }
  // Flat bars: open, high, low and close are equal, so checking one price is enough unless a test
  // changes a field.
  std::vector<BarRecord> Days(const std::vector<long>& dates, float close) {
    std::vector<BarRecord> bars;
    for (long d : dates) bars.push_back(Day(d, close, close, close, close, 1000, 10000));
    return bars;
  }
  // Adjusts the whole vector in place, which is why tests copy their bars before each pass. Period
  // 4 stands for day bars; the week test passes 5.
  void Adjust(std::vector<BarRecord>& bars, int mode, int period = 4) {
    m_loader.AdjustDayBars(&m_sz, bars.data(), 0, static_cast<int>(bars.size()) - 1,
                           static_cast<int>(bars.size()), mode, period);
  }
  StockInfo m_sz;
  // googletest builds a new fixture for each test, so no gbbq table is carried from one test to
  // the next.
  CBaseDataLoader m_loader;
};

TEST_F(ExRightsTest, CashDividendForwardAndBack) {
  WriteGbbq({Event(0, "000001", 20150602, 1, 2.5f), Event(0, "000002", 20150602, 1, 9.0f)});
  // The count covers the whole table, including the 000002 event, whose 0.9 a share must not reach
  // the bars of 000001.
  ASSERT_EQ(m_loader.LoadGbbq(), 2);
  std::vector<BarRecord> bars = Days({20150601, 20150602}, 10.0f);
  bars[1].fClose = 9.75f;
  std::vector<BarRecord> fwd = bars;
  Adjust(fwd, kAdjustForward);
  EXPECT_FLOAT_EQ(fwd[0].fClose, 9.75f);
  EXPECT_FLOAT_EQ(fwd[1].fClose, 9.75f);
  std::vector<BarRecord> back = bars;
  Adjust(back, kAdjustBackward);
  EXPECT_FLOAT_EQ(back[0].fClose, 10.0f);
  EXPECT_FLOAT_EQ(back[1].fClose, 10.0f);
  EXPECT_EQ(back[1].dwVolume, 1000u);   // volumes move only with VOLTQ
  // One price carried over the event, and the fixed modes run as the plain ones.
  EXPECT_FLOAT_EQ(m_loader.AdjustPriceToDate(&m_sz, 20150601, 9.75f, 20150610), 10.0f);
  // An event dated on the starting day is already in that day's price, so 9.75 stays. Starting a
  // day earlier crosses the event and gives 9.75 + 0.25 = 10.
  EXPECT_FLOAT_EQ(m_loader.AdjustPriceToDate(&m_sz, 20150602, 9.75f, 20150610), 9.75f);
  std::vector<BarRecord> fixed = bars;
  Adjust(fixed, kAdjustFixedForward);
  EXPECT_FLOAT_EQ(fixed[0].fClose, 9.75f);
}

TEST_F(ExRightsTest, EventDatesBetweenAndBeforeBars) {
  // The dividend precedes the first bar and the split falls on 2 June, between the bars of 1 and 3
  // June.
  WriteGbbq({Event(0, "000001", 20150529, 1, 5.0f), Event(0, "000001", 20150602, 11, 0, 0, 2.0f)});
  std::vector<BarRecord> bars = Days({20150601, 20150603, 20150604}, 10.0f);
  std::vector<BarRecord> fwd = bars;
  Adjust(fwd, kAdjustForward);
  // The split on a day without a bar applies at the first bar after it; the dividend dated
  // before the first bar is ignored.
  EXPECT_FLOAT_EQ(fwd[0].fClose, 5.0f);
  EXPECT_FLOAT_EQ(fwd[1].fClose, 10.0f);
  std::vector<BarRecord> back = bars;
  Adjust(back, kAdjustBackward);
  // This is the check that shows the dividend ignored: adding its 0.5 a share would give 10.5. The
  // forward pass could not show it, having no bar before the dividend to change.
  EXPECT_FLOAT_EQ(back[0].fClose, 10.0f);
  EXPECT_FLOAT_EQ(back[1].fClose, 20.0f);
  EXPECT_FLOAT_EQ(back[2].fClose, 20.0f);
  // The first bar carrying the event's date takes it forward.
  WriteGbbq({Event(0, "000001", 20150601, 1, 5.0f)});
  // A new loader reads the rewritten table, whatever m_loader still holds from the passes above.
  CBaseDataLoader fresh;
  std::vector<BarRecord> first = bars;
  fresh.AdjustDayBars(&m_sz, first.data(), 0, 2, 3, kAdjustForward, 4);
  EXPECT_FLOAT_EQ(first[0].fClose, 10.0f);   // k = 0: nothing before it
}

TEST_F(ExRightsTest, VolumeAmountAndFixedDate) {
  WriteGbbq({Event(0, "000001", 20150602, 1, 0, 0, 10.0f), Event(0, "000001", 20150604, 1, 1.0f)});
  UserSettings.VOLTQ = 1;
  std::vector<BarRecord> bars = Days({20150601, 20150602, 20150603, 20150604}, 10.0f);
  std::vector<BarRecord> fwd = bars;
  Adjust(fwd, kAdjustForward);
  // Events apply from the oldest to the newest. The reverse order would take the dividend off
  // first and end at 9.9 / 2 = 4.95.
  EXPECT_FLOAT_EQ(fwd[0].fClose, 4.9f);    // 100 / 20 = 5, then (50 - 1) / 10
  EXPECT_EQ(fwd[0].dwVolume, 2000u);
  // The amount falls by the cash on the adjusted volume: 2000 shares at 0.1 each leave 9800.
  EXPECT_FLOAT_EQ(fwd[0].fAmount, 10000 - 2000 * 1.0f * 0.1f);
  EXPECT_FLOAT_EQ(fwd[2].fClose, 9.9f);
  // The fixed-date state keeps forward passes to events up to TqStart.
  UserSettings.TQType = 3;
  UserSettings.TqStart = 20150603;
  std::vector<BarRecord> limited = bars;
  Adjust(limited, kAdjustForward);
  // The bonus issue of 2 June is within the limit and halves the price; the dividend of 4 June is
  // past it, so the 4.9 above becomes 5.
  EXPECT_FLOAT_EQ(limited[0].fClose, 5.0f);
  EXPECT_FLOAT_EQ(limited[2].fClose, 10.0f);
  // ...and backward passes to events from it.
  std::vector<BarRecord> back = bars;
  Adjust(back, kAdjustBackward);
  EXPECT_FLOAT_EQ(back[1].fClose, 10.0f);
  // Now the dividend is the one event in range, adding 0.1 from its own bar on, while the bonus
  // issue leaves back[1] at 10.
  EXPECT_FLOAT_EQ(back[3].fClose, 10.1f);
}

TEST_F(ExRightsTest, ProportionalFactorsStayAboveTheFloor) {
  // A ratio of 100000 would give a factor of 0.00001. The floor of 0.0001 keeps the price at
  // 0.001, ten times higher, and the tolerance is tight enough to tell the two apart.
  WriteGbbq({Event(0, "000001", 20150602, 11, 0, 0, 100000.0f)});
  UserSettings.DBTQ = 1;
  UserSettings.DuiqiCWCL = 0;
  std::vector<BarRecord> bars = Days({20150601, 20150602}, 10.0f);
  Adjust(bars, kAdjustForward);
  EXPECT_NEAR(bars[0].fClose, 10.0f * 0.0001f, 1e-7);
  EXPECT_FLOAT_EQ(bars[1].fClose, 10.0f);
  // A cash event as a factor: forward the bars before it scale by 9.75 / 10.
  WriteGbbq({Event(0, "000001", 20150602, 1, 2.5f)});
  CBaseDataLoader fresh;
  std::vector<BarRecord> cash = Days({20150601, 20150602}, 10.0f);
  // A high away from the close separates the two methods: scaling gives 11.7, while subtracting
  // 0.25 would give 11.75. The factor itself comes from the previous close of 10.
  cash[0].fHigh = 12.0f;
  fresh.AdjustDayBars(&m_sz, cash.data(), 0, 1, 2, kAdjustForward, 4);
  EXPECT_FLOAT_EQ(cash[0].fHigh, 12.0f * 0.975f);
  std::vector<BarRecord> back = Days({20150601, 20150602}, 10.0f);
  fresh.AdjustDayBars(&m_sz, back.data(), 0, 1, 2, kAdjustBackward, 4);
  EXPECT_FLOAT_EQ(back[1].fClose, 10.0f / 0.975f);
}

TEST_F(ExRightsTest, WeekBarSpanningTheExDateIsRebuiltFromItsNeighbours) {
  // 10 June is a Wednesday, so the week bar dated 12 June mixes prices from before and after the
  // event.
  WriteGbbq({Event(0, "000001", 20150610, 1, 2.5f)});
  std::vector<BarRecord> weeks = {Day(20150605, 10, 11, 9, 10.5f), Day(20150612, 10, 10.4f, 9.3f, 9.8f),
                                  Day(20150619, 9.8f, 10, 9.5f, 9.9f)};
  Adjust(weeks, kAdjustForward, 5);
  EXPECT_FLOAT_EQ(weeks[0].fOpen, 9.75f);
  EXPECT_FLOAT_EQ(weeks[0].fClose, 10.25f);
  EXPECT_FLOAT_EQ(weeks[1].fOpen, 9.78f);    // 0.382 x 9.75 + 0.618 x 9.8
  EXPECT_FLOAT_EQ(weeks[1].fHigh, 10.29f);   // 0.382 x 10.75 + 0.618 x 10
  // 0.382 x 8.75 + 0.618 x 9.5 = 9.2135, rounded to two decimals. The left neighbour enters with
  // its already adjusted low, so that bar has to be done first.
  EXPECT_FLOAT_EQ(weeks[1].fLow, 9.21f);
  EXPECT_FLOAT_EQ(weeks[1].fClose, 9.8f);    // the close stays
  EXPECT_FLOAT_EQ(weeks[2].fClose, 9.9f);
  // As the newest bar, only its open and high take the formula, within the guards.
  std::vector<BarRecord> two = {Day(20150605, 10, 11, 9, 10.5f), Day(20150612, 10, 10.4f, 9.3f, 9.8f)};
  Adjust(two, kAdjustForward, 5);
  // With no later bar to blend with, the open and high just lose the 0.25: 10 to 9.75 and 10.4 to
  // 10.15. Low and close stay as they were.
  EXPECT_FLOAT_EQ(two[1].fOpen, 9.75f);
  EXPECT_FLOAT_EQ(two[1].fHigh, 10.15f);
  EXPECT_FLOAT_EQ(two[1].fLow, 9.3f);
}

TEST_F(ExRightsTest, MinuteBarsUseThePackedDate) {
  WriteGbbq({Event(0, "000001", 20150602, 1, 2.5f)});
  // Minutes count from midnight: 900 is 15:00 on the day before the event and 575 is 09:35 on its
  // day.
  std::vector<BarRecord> bars = {Minute(20150601, 900, 10, 10, 10, 10),
                                 Minute(20150602, 575, 9.75f, 9.75f, 9.75f, 9.75f)};
  m_loader.AdjustMinuteBars(&m_sz, bars.data(), 0, 1, 2, kAdjustForward);
  EXPECT_FLOAT_EQ(bars[0].fClose, 9.75f);
  // The time shares the bar's date field, so adjusting must leave it as it was.
  EXPECT_EQ(bars[0].t.wMinutes, 900);
}

TEST_F(ExRightsTest, IndicesOtherMarketsAndBadRangesStayUntouched) {
  // The index gets an event of its own, so its unchanged bars show that indices are skipped, not
  // that nothing was found.
  WriteGbbq({Event(0, "399001", 20150602, 1, 2.5f), Event(0, "000001", 20150602, 1, 2.5f)});
  StockInfo index = Stock("399001", "深证成指", 0);
  index.nCode = 399001;
  std::vector<BarRecord> bars = Days({20150601, 20150602}, 10.0f);
  m_loader.AdjustDayBars(&index, bars.data(), 0, 1, 2, kAdjustForward, 4);
  EXPECT_FLOAT_EQ(bars[0].fClose, 10.0f);
  // Same code and events as m_sz; the market number alone makes the difference.
  StockInfo ext = m_sz;
  ext.nMarket = 31;
  m_loader.AdjustDayBars(&ext, bars.data(), 0, 1, 2, kAdjustForward, 4);
  EXPECT_FLOAT_EQ(bars[0].fClose, 10.0f);
  // A negative start refuses the whole call and is not moved up to 0, unlike an end that is too
  // large.
  m_loader.AdjustDayBars(&m_sz, bars.data(), -1, 1, 2, kAdjustForward, 4);
  EXPECT_FLOAT_EQ(bars[0].fClose, 10.0f);
  // An end beyond the array stays inside it.
  m_loader.AdjustDayBars(&m_sz, bars.data(), 0, 50, 2, kAdjustForward, 4);
  // All the calls share these bars, so 9.75 also shows that exactly one of them adjusted: a second
  // pass would give 9.5.
  EXPECT_FLOAT_EQ(bars[0].fClose, 9.75f);
}

TEST_F(ExRightsTest, TableRefusesACountThatDoesNotFitItsLength) {
  std::vector<GbbqRecord> one = {Event(0, "000001", 20150602, 1, 2.5f)};
  // One record is written under each of these counts, so none agrees with the file's length.
  for (long long count : {3LL, static_cast<long long>(INT_MAX), -1LL, 148102320LL}) {
    WriteGbbq(one, count);
    CBaseDataLoader loader;
    EXPECT_EQ(loader.LoadGbbq(), -1) << count;
    GbbqRecord out[4];
    EXPECT_EQ(loader.GetGbbqList(&m_sz, out, 4, FALSE), 0);
    float circ = 0, total = 0;
    // After a refused load the lookups still work as if there were no events. The outputs start at
    // 0, so reading 7 proves that the default was written.
    loader.GetCapitalAtDate(&m_sz, 20150601, &circ, &total, 7, 8);
    EXPECT_FLOAT_EQ(circ, 7);
  }
  // An empty table loads and is read again at the next use.
  WriteGbbq({});
  CBaseDataLoader loader;
  EXPECT_EQ(loader.LoadGbbq(), 0);
  WriteGbbq(one);
  EXPECT_EQ(loader.LoadGbbq(), 1);
  // Loading again reports the same count; the records are not added a second time.
  EXPECT_EQ(loader.LoadGbbq(), 1);
}

TEST_F(ExRightsTest, BShareDividendInTheQuoteCurrency) {
  WriteGbbq({Event(0, "200011", 20150602, 1, 1.62f), Event(1, "900901", 20150602, 1, 6.38f),
             Event(0, "000001", 20150602, 1, 1.62f), Event(0, "200011", 20150603, 5, 1.62f)});
  StockInfo b = Stock("200011", "B股", 0);
  b.nCode = 200011;
  StockInfo shB = Stock("900901", "B股", 1);
  shB.nCode = 900901;
  GbbqRecord out[4];
  ASSERT_EQ(m_loader.GetGbbqList(&b, out, 4, FALSE), 2);
  // The table holds the dividend in yuan: 1.62 becomes 2.0 for the Shenzhen B share, a rate of
  // 0.81, and 6.38 becomes 1.0 for the Shanghai one. The A share with the same 1.62 keeps it.
  EXPECT_FLOAT_EQ(out[0].f1, 2.0f);
  EXPECT_FLOAT_EQ(out[1].f1, 1.62f);   // a capital event is not converted
  // TRUE leaves out the capital event and keeps the dividend.
  EXPECT_EQ(m_loader.GetGbbqList(&b, out, 4, TRUE), 1);
  ASSERT_EQ(m_loader.GetGbbqList(&shB, out, 4, FALSE), 1);
  EXPECT_FLOAT_EQ(out[0].f1, 1.0f);
  ASSERT_EQ(m_loader.GetGbbqList(&m_sz, out, 4, FALSE), 1);
  EXPECT_FLOAT_EQ(out[0].f1, 1.62f);
  EXPECT_STREQ(GetGbbqCategoryName(1), "除权除息");
  EXPECT_STREQ(GetGbbqCategoryName(15), "未知股本变动");
}

TEST_F(ExRightsTest, CollectionsBySelection) {
  g_lCodeTableDate = 20150619;
  // The first two dates lie on either side of the day one year before the table date. The later
  // dividends fall on that date and after it.
  WriteGbbq({Event(0, "000001", 20140619, 1, 1.0f), Event(0, "000001", 20140620, 1, 2.0f),
             Event(0, "000001", 20150618, 5, 0), Event(0, "000001", 20150619, 1, 3.0f),
             Event(0, "000001", 20150720, 1, 4.0f), Event(0, "200011", 20150618, 1, 1.0f),
             Event(1, "600000", 20150101, 1, 0.5f)});
  // Selection 3 finds two securities although three have dividends: the B share 200011 is left
  // out.
  const struct {
    int selection, count;
  } cases[] = {{0, 1}, {1, 1}, {2, 3}, {3, 2}, {4, 5}};
  for (const auto& c : cases) {
    GbbqRecord* list = nullptr;
    EXPECT_EQ(m_loader.CollectGbbqEvents(&list, c.selection), c.count) << c.selection;
    if (c.selection == 3) {
      EXPECT_EQ(list[0].lDate, 20150720);   // the latest dividend of each security
      EXPECT_STREQ(list[1].Code, "600000");
    }
    // The list is allocated by the collecting call and belongs to the caller, so every pass hands
    // it back here.
    CBaseDataLoader::FreeGbbqEvents(list);
  }
}

TEST_F(ExRightsTest, ShareCapitalAtDatesAndAsSeries) {
  // Capital events carry circulating and total shares before the change in f1 and f2, and after it
  // in f3 and f4. The dividend between them and the event of 000002 must not affect the result.
  WriteGbbq({Event(0, "000001", 20150101, 5, 100, 200, 150, 250),
             Event(0, "000001", 20150301, 1, 1.0f), Event(0, "000001", 20150401, 8, 150, 250, 180, 300),
             Event(0, "000002", 20150501, 5, 1, 2, 3, 4)});
  float c = 0, t = 0;
  m_loader.GetCapitalAtDate(&m_sz, 20141231, &c, &t, -1, -1);
  // Before the first event its "before" values apply, so the -1 defaults are not used.
  EXPECT_FLOAT_EQ(c, 100);
  EXPECT_FLOAT_EQ(t, 200);
  m_loader.GetCapitalAtDate(&m_sz, 20150201, &c, &t, -1, -1);
  EXPECT_FLOAT_EQ(c, 150);
  m_loader.GetCapitalAtDate(&m_sz, 20150601, &c, &t, -1, -1);
  EXPECT_FLOAT_EQ(c, 180);
  EXPECT_FLOAT_EQ(t, 300);
  LONG dates[4] = {20141201, 20150101, 20150315, 20150501};
  float circ[4], total[4];
  m_loader.GetCapitalSeries(&m_sz, dates, circ, total, 4, 1, 1);
  // The second date is the day of the first event and already takes the new 150. The third comes
  // after the dividend, which changes nothing.
  const float expect[4] = {100, 150, 150, 180};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(circ[i], expect[i]) << i;
  EXPECT_FLOAT_EQ(total[3], 300);
  // No event on or after the first date: the defaults.
  LONG late[2] = {20150601, 20150701};
  m_loader.GetCapitalSeries(&m_sz, late, circ, total, 2, 1, 1);
  // The two lookups differ here: GetCapitalAtDate gives 180 for this same 1 June, from the last
  // event before it.
  EXPECT_FLOAT_EQ(circ[0], 1);
}

}  // namespace
