// The demo market's history and the live market's history views: the vipdoc files in the
// store's formats and checks, past days rebuilt from their bars, and days made up after the files.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "livetest.h"
#include "quotehost/extdemooptions.h"
#include "quotehost/livefiles.h"
#include "quotehost/livesim.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The checks the store makes of day bars.
void CheckBars(const std::string& code, const std::vector<BarRecord>& bars) {
  for (size_t i = 0; i < bars.size(); ++i) {
    const BarRecord& b = bars[i];
    ASSERT_GE(b.fHigh, std::max(b.fOpen, b.fClose)) << code << " " << b.lDate;
    ASSERT_LE(b.fLow, std::min(b.fOpen, b.fClose)) << code << " " << b.lDate;
    ASSERT_GT(b.fLow, 0) << code << " " << b.lDate;
    ASSERT_GE(b.fAmount, 0) << code;
    ASSERT_TRUE(livesim::IsWeekday(b.lDate)) << code << " " << b.lDate;
    if (i) {
      ASSERT_GT(b.lDate, bars[i - 1].lDate) << code;
    }
  }
}

}  // namespace

TEST(DemoHistory, SameSeedSameBytesAndTheStoresFormats) {
  const std::string& root = DemoFolder::Path();
  std::string error;
  ASSERT_TRUE(BuildDemoMarket(root + "/again", &error)) << error;
  ASSERT_TRUE(BuildDemoMarket(root + "/seed2", &error, 2, 20261228)) << error;
  const char* files[] = {"vipdoc/sz/lday/sz000001.day", "vipdoc/sh/lday/sh000001.day",
                         "vipdoc/sz/lday/sz123001.day", "vipdoc/sz/minline/sz000001.lc1",
                         "vipdoc/sz/fzline/sz000001.lc5", "vipdoc/sh/minline/sh600000.lc1"};
  for (const char* f : files) {
    std::string a = ReadFile(root + "/m/" + f);
    EXPECT_FALSE(a.empty()) << f;
    EXPECT_EQ(0u, a.size() % 32) << f;
    EXPECT_EQ(a, ReadFile(root + "/again/" + f)) << f;
    EXPECT_NE(a, ReadFile(root + "/seed2/" + f)) << f;
  }
  // Day files: integer prices x100 (x1000 for three decimals), shares' volume in shares; the
  // last close is the code table's previous close.
  struct Case {
    int market;
    const char* code;
    double scale;
    double volumeFactor;
  } cases[] = {{0, "000001", 100, 100}, {0, "159901", 1000, 1}, {0, "123001", 1000, 1},
               {1, "000001", 100, 1}, {1, "999999", 100, 1}, {1, "688001", 100, 100}};
  const CMarketFolder& folder = DemoFolder::Get();
  for (const Case& c : cases) {
    std::string bytes = ReadFile(livefiles::BarFilePath(root + "/m", c.market, c.code, 0));
    ASSERT_GE(bytes.size(), 32u * 700) << c.code;   // three years and more
    BarRecord last;
    std::memcpy(&last, bytes.data() + bytes.size() - 32, 32);
    DWORD close;
    std::memcpy(&close, &last.fClose, 4);
    EXPECT_NEAR(folder.Find(c.market, c.code)->rec.prevClose * c.scale, close, 0.51) << c.code;
    EXPECT_EQ(20261225, last.lDate);
    std::vector<BarRecord> bars;
    TestMarket t;
    t.At(20261228, 80000);
    ASSERT_TRUE(t.live.DayBars(c.market, c.code, &bars));
    EXPECT_DOUBLE_EQ(last.dwVolume / c.volumeFactor, (double)bars.back().dwVolume) << c.code;
  }
}

// The Shanghai composite is served under 000001 and under 999999 as one index: the same day file,
// the same days and the same quote while the day trades.
TEST(DemoHistory, TheShanghaiCompositeIsOneIndexUnderBothCodes) {
  const std::string& root = DemoFolder::Path();
  const std::string day = ReadFile(livefiles::BarFilePath(root + "/m", 1, "000001", 0));
  ASSERT_FALSE(day.empty());
  EXPECT_EQ(day, ReadFile(livefiles::BarFilePath(root + "/m", 1, "999999", 0)));
  const CMarketFolder& folder = DemoFolder::Get();
  ASSERT_NE(nullptr, folder.Find(1, "999999"));
  EXPECT_STREQ(folder.Find(1, "000001")->rec.name, folder.Find(1, "999999")->rec.name);
  EXPECT_EQ(LiveClass::Index, livesim::ClassOf(1, "999999"));

  TestMarket t;
  t.At(20261228, 103000);
  const LiveSecurity* a = t.live.Find(1, "000001");
  const LiveSecurity* b = t.live.Find(1, "999999");
  ASSERT_TRUE(a && b);
  EXPECT_GT(a->quote.dwVolume, 0u);
  EXPECT_NE(a->prevClose, a->quote.fNow);   // it moved since the open
  EXPECT_EQ(a->quote.fNow, b->quote.fNow);
  EXPECT_EQ(a->quote.fOpen, b->quote.fOpen);
  EXPECT_EQ(a->quote.fHigh, b->quote.fHigh);
  EXPECT_EQ(a->quote.fLow, b->quote.fLow);
  EXPECT_EQ(a->quote.dwVolume, b->quote.dwVolume);
  EXPECT_EQ(a->quote.fAmount, b->quote.fAmount);
  std::vector<BarRecord> da, db;
  ASSERT_TRUE(t.live.DayBars(1, "000001", &da));
  ASSERT_TRUE(t.live.DayBars(1, "999999", &db));
  ASSERT_EQ(da.size(), db.size());
  EXPECT_EQ(0, std::memcmp(da.data(), db.data(), da.size() * sizeof(BarRecord)));
}

TEST(DemoHistory, EveryDayBarPassesTheStoresChecks) {
  TestMarket t;
  t.At(20261228, 100000);
  for (int m = 0; m < 2; ++m) {
    for (const LiveSecurity& s : t.live.Securities(m)) {
      std::vector<BarRecord> bars;
      ASSERT_TRUE(t.live.DayBars(m, s.code.c_str(), &bars));
      ASSERT_GT(bars.size(), 900u) << s.code;
      CheckBars(s.code, bars);
      // Today's bar while the day trades.
      EXPECT_EQ(20261228, bars.back().lDate);
      EXPECT_FLOAT_EQ(bars[bars.size() - 2].fClose, s.prevClose) << s.code;
    }
  }
  // The ex-rights events of the demo gap the prices: 300001 gave 10 bonus shares and 0.50 yuan
  // a ten shares on 20230519, so the day before closed near twice the event day's open; 000002
  // paid 9.76 yuan a ten shares on 20230816, a drop of about 12 % a 10 % board cannot make.
  struct Event {
    const char* code;
    LONG date;
    double bonus, cash;   // per share
  } events[] = {{"300001", 20230519, 1.0, 0.05}, {"000002", 20230816, 0, 0.976}};
  for (const Event& e : events) {
    std::vector<BarRecord> bars;
    t.live.DayBars(0, e.code, &bars);
    auto ex = std::find_if(bars.begin(), bars.end(),
                           [&](const BarRecord& b) { return b.lDate == e.date; });
    ASSERT_NE(bars.end(), ex) << e.code;
    double before = (ex - 1)->fClose, ref = (before - e.cash) / (1 + e.bonus);
    EXPECT_NEAR(1.0, ex->fOpen / ref, 0.05) << e.code;
    EXPECT_GT(std::fabs(ex->fOpen / before - 1), 0.06) << e.code;
  }
}

TEST(DemoHistory, APastDayRebuiltFromItsBarMatchesIt) {
  TestMarket t;
  t.At(20261228, 100000);
  struct Case {
    int market;
    const char* code;
  } cases[] = {{0, "000001"}, {0, "300001"}, {0, "000015"}, {1, "510050"}, {1, "000300"},
               {0, "127005"}};
  for (const Case& c : cases) {
    std::vector<BarRecord> bars;
    ASSERT_TRUE(t.live.DayBars(c.market, c.code, &bars));
    for (size_t k : {(size_t)1, bars.size() / 2, bars.size() - 2}) {
      const BarRecord& b = bars[k];
      LiveHistoryDay day, again;
      ASSERT_TRUE(t.live.HistoryDay(c.market, c.code, b.lDate, &day)) << c.code;
      ASSERT_TRUE(t.live.HistoryDay(c.market, c.code, b.lDate, &again));
      ASSERT_FALSE(day.ticks.empty());
      EXPECT_EQ(240u, day.minutes.size());
      EXPECT_FLOAT_EQ(bars[k - 1].fClose, day.prevClose);
      float hi = 0, lo = 1e30f;
      DWORD vol = 0;
      for (const LiveTick& x : day.ticks) {
        hi = std::max(hi, x.price);
        lo = std::min(lo, x.price);
        vol += x.volume;
      }
      EXPECT_FLOAT_EQ(b.fOpen, day.ticks.front().price) << c.code << " " << b.lDate;
      EXPECT_FLOAT_EQ(b.fClose, day.ticks.back().price) << c.code << " " << b.lDate;
      EXPECT_FLOAT_EQ(b.fHigh, hi) << c.code << " " << b.lDate;
      EXPECT_FLOAT_EQ(b.fLow, lo) << c.code << " " << b.lDate;
      EXPECT_EQ(b.dwVolume, vol) << c.code << " " << b.lDate;
      EXPECT_EQ(b.fClose, day.minutes.back().price);
      ASSERT_EQ(day.ticks.size(), again.ticks.size());
      EXPECT_EQ(0, std::memcmp(&day.ticks[day.ticks.size() / 2], &again.ticks[day.ticks.size() / 2],
                               sizeof(LiveTick)));
    }
    LiveHistoryDay none;
    EXPECT_FALSE(t.live.HistoryDay(c.market, c.code, 20261227, &none));   // a Sunday
    EXPECT_FALSE(t.live.HistoryDay(c.market, c.code, 20261228, &none));   // today
  }
}

TEST(DemoHistory, MinuteFilesAndTodaysMinutes) {
  TestMarket t;
  t.At(20261228, 94500);
  std::vector<BarRecord> ones, fives;
  ASSERT_TRUE(t.live.MinuteBars(0, "000001", 1, &ones));
  ASSERT_TRUE(t.live.MinuteBars(0, "000001", 5, &fives));
  EXPECT_EQ(5u * 240 + 15, ones.size());
  EXPECT_EQ(5u * 48 + 3, fives.size());
  EXPECT_EQ(20261228, UnpackBarDate(ones.back().t.wDate));
  EXPECT_EQ(585, ones.back().t.wMinutes);
  EXPECT_EQ(585, fives.back().t.wMinutes);
  // The file's days are the days rebuilt from their bars.
  LONG date = UnpackBarDate(ones.front().t.wDate);
  LiveHistoryDay day;
  ASSERT_TRUE(t.live.HistoryDay(0, "000001", date, &day));
  for (size_t k = 0; k < 240; ++k) {
    ASSERT_EQ(day.minutes[k].minute, ones[k].t.wMinutes);
    ASSERT_FLOAT_EQ(day.minutes[k].price, ones[k].fClose);
    ASSERT_EQ(day.minutes[k].volume, ones[k].dwVolume);
  }
  for (const BarRecord& b : ones) ASSERT_GE(b.fHigh, std::max(b.fOpen, b.fClose));
  std::vector<BarRecord> none;
  EXPECT_FALSE(t.live.MinuteBars(0, "000001", 15, &none));
  EXPECT_FALSE(t.live.MinuteBars(0, "999999", 1, &none));
}

TEST(DemoHistory, DaysAfterTheFilesAreTheDaysTheMarketTraded) {
  // A host running through 20261229 and one started on 20261231 agree on the 29th's bar.
  TestMarket tue, thu;
  tue.At(20261229, 153000);
  thu.At(20261231, 100000);
  for (int m = 0; m < 2; ++m) {
    for (const LiveSecurity& s : tue.live.Securities(m)) {
      std::vector<BarRecord> a, b;
      tue.live.DayBars(m, s.code.c_str(), &a);
      thu.live.DayBars(m, s.code.c_str(), &b);
      ASSERT_EQ(a.size() + 2, b.size()) << s.code;
      const BarRecord& x = a.back();
      const BarRecord& y = b[b.size() - 3];
      ASSERT_EQ(20261229, x.lDate);
      ASSERT_EQ(x.lDate, y.lDate);
      EXPECT_FLOAT_EQ(x.fClose, y.fClose) << s.code;
      EXPECT_FLOAT_EQ(x.fOpen, y.fOpen) << s.code;
      if (s.cls != LiveClass::Index) {
        EXPECT_FLOAT_EQ(x.fHigh, y.fHigh) << s.code;
        EXPECT_FLOAT_EQ(x.fLow, y.fLow) << s.code;
        EXPECT_EQ(x.dwVolume, y.dwVolume) << s.code;
        EXPECT_NEAR(x.fAmount, y.fAmount, x.fAmount * 1e-5) << s.code;
      }
      CheckBars(s.code, b);
    }
  }
}

// The demo's options follow the date it is built for: months after it (the stock options' on their
// fourth Wednesday, the index options' on their third Friday), 510050's contracts last in the
// table so that the client's product table has 510050 first.
TEST(DemoOptions, MonthsFollowTheDemosDate) {
  struct Case {
    long today;
    const char* firstEtfExpiry;   // 10009001 in ggqqcode.txt
    const char* indexReference;   // code2name_qq.ini: month and expiry
    const char* firstEtfName;
  } cases[] = {
      {20251215, "20260128", "2601,20260116", "50ETF购1月2800"},
      {20261228, "20270127", "2701,20270115", "50ETF购1月2800"},
      {20260131, "20260225", "2602,20260220", "50ETF购2月2800"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today);
    std::string gg, qq;
    for (const auto& [name, text] : DemoOptionLists(c.today)) (name == "ggqqcode.txt" ? gg : qq) = text;
    EXPECT_NE(qq.find(c.indexReference), std::string::npos) << qq;
    size_t at = gg.find("\n10009001,");
    ASSERT_NE(at, std::string::npos);
    std::string line = gg.substr(at + 1, gg.find('\n', at + 1) - at - 1);
    std::vector<std::string> f;
    for (size_t p = 0;;) {
      size_t q = line.find(',', p);
      f.push_back(line.substr(p, q == std::string::npos ? q : q - p));
      if (q == std::string::npos) break;
      p = q + 1;
    }
    ASSERT_GT(f.size(), 10u);
    EXPECT_EQ(f[10], c.firstEtfExpiry);
    EXPECT_LT(std::atol(f[9].c_str()), c.today + 1);   // listed on or before the date

    const std::vector<DemoOptionSecurity> secs = DemoOptionSecurities(c.today);
    ASSERT_FALSE(secs.empty());
    EXPECT_EQ(secs.back().market, 8);
    const auto first = std::find_if(secs.begin(), secs.end(),
                                    [](const DemoOptionSecurity& s) { return s.code == "10009001"; });
    ASSERT_NE(first, secs.end());
    EXPECT_EQ(first->name, c.firstEtfName);
  }
}
