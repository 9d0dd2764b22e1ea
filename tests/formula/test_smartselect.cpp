// The smart selection's run over a made-up market: the cache of the hour and its completion, the
// cut-off, the attribute flags from the base data, the groups, and the buy signals against the
// shipped formulas' own series.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "datastore/basedata/financefields.h"
#include "datastore/hisdownload.h"
#include "formula/calcrecords.h"
#include "formula/selection/smartselect.h"
#include "tests/common/testfolders.h"

namespace {

BarRecord DayBar(LONG date, float o, float c) {
  BarRecord b = {};
  b.lDate = date;
  b.fOpen = o;
  b.fClose = c;
  b.fHigh = std::max(o, c) * 1.01f;
  b.fLow = std::min(o, c) * 0.99f;
  b.dwVolume = 1000;
  return b;
}

// A day series from 2020-01-01 that falls for 60 bars and rises for `rise` bars.
std::vector<BarRecord> Turn(int rise) {
  std::vector<BarRecord> b;
  float p = 20;
  for (int i = 0; i < 60 + rise; ++i) {
    const float next = i < 60 ? p * 0.985f : p * 1.02f;
    b.push_back(DayBar(20200101 + (i / 28) * 100 + i % 28, p, next));
    p = next;
  }
  return b;
}

class FakeSource : public SmartSelectSource {
 public:
  std::vector<StockInfo> stocks;
  std::vector<std::vector<BarRecord>> bars;
  std::vector<int> order;
  LONG listed = 1000;
  LONG lastAdjustedDate = 0;
  int lastAdjustedCount = 0;

  int Add(const char* code, int market, float ltag = 10000, float zgb = 20000) {
    StockInfo s = {};
    std::memcpy(s.Code, code, std::min<size_t>(6, std::strlen(code)));
    s.nMarket = static_cast<BYTE>(market);
    s.fPrevClose = 10;
    s.fLTAG = ltag;
    s.fFinance[kFinZGB] = zgb;
    s.fReportMonths = 12;
    stocks.push_back(s);
    bars.push_back({DayBar(20200102, 10, 10), DayBar(20200103, 10, 10.1f)});
    order.push_back(static_cast<int>(stocks.size()) - 1);
    return static_cast<int>(stocks.size()) - 1;
  }
  int List(int* out, int max) override {
    int n = 0;
    for (int i : order)
      if (n < max) out[n++] = i;
    return n;
  }
  const StockInfo* Stock(int index) override {
    return index >= 0 && index < static_cast<int>(stocks.size()) ? &stocks[static_cast<size_t>(index)] : nullptr;
  }
  int ReadBars(const StockInfo* info, BarRecord* out, int max) override {
    const auto& b = bars[static_cast<size_t>(info - stocks.data())];
    const int n = std::min(max, static_cast<int>(b.size()));
    std::copy(b.begin(), b.begin() + n, out);
    return n;
  }
  void Adjust(const StockInfo*, BarRecord* b, int count) override {
    lastAdjustedCount = count;
    lastAdjustedDate = count > 0 ? b[count - 1].lDate : 0;
  }
  LONG DaysSinceListing(const StockInfo*) override { return listed; }
};

class SmartSelect : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTestRoot("smart", {"tmp"}) + "/";
    g_bLocalDataChanged = 0;
  }
  std::string CacheFile() const { return root_ + "tmp/clecache.~tmp"; }
  long CacheSize() const {
    struct stat st;
    return stat(CacheFile().c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
  }
  std::vector<unsigned char> CacheBytes() const {
    std::vector<unsigned char> d(static_cast<size_t>(std::max(0L, CacheSize())));
    if (FILE* f = std::fopen(CacheFile().c_str(), "rb")) {
      d.resize(std::fread(d.data(), 1, d.size(), f));
      std::fclose(f);
    }
    return d;
  }
  std::string root_;
  static constexpr uint32_t kStart = 1700000000;
};

TEST_F(SmartSelect, CacheIsReusedOnlyWithinTheHourOfItsStart) {
  FakeSource src;
  for (int i = 0; i < 4; ++i) src.Add(("60000" + std::to_string(i)).c_str(), 1);
  src.stocks[2].fPrevClose = 0;   // skipped: no previous close
  CSmartSelectEngine e(nullptr, nullptr);
  ASSERT_EQ(4, e.Compute(src, 20200103, kStart, root_.c_str()));
  EXPECT_EQ(3, e.ComputedCount());
  EXPECT_EQ(-1, e.SlotFlags(2));
  EXPECT_STREQ("", e.SlotCode(2));
  EXPECT_EQ(9 + 14 * 4, CacheSize());
  const std::vector<unsigned char> first = CacheBytes();
  EXPECT_EQ(1, first[8]);
  EXPECT_EQ(20200103u, first[4] | first[5] << 8 | first[6] << 16 | static_cast<uint32_t>(first[7]) << 24);

  struct Case {
    uint32_t after;
    LONG cutOff;
    bool reused;
  } cases[] = {
      {30 * 60, 20200103, true},
      {59 * 60 + 59, 20200103, true},
      {90 * 60, 20200103, false},
      {24 * 3600 + 30 * 60, 20200103, false},   // a day later is not within the hour
      {10 * 60, 20200102, false},               // another cut-off
  };
  for (const Case& c : cases) {
    // Each case starts from the first run's file.
    if (FILE* f = std::fopen(CacheFile().c_str(), "wb")) {
      std::fwrite(first.data(), 1, first.size(), f);
      std::fclose(f);
    }
    CSmartSelectEngine again(nullptr, nullptr);
    ASSERT_EQ(4, again.Compute(src, c.cutOff, kStart + c.after, root_.c_str())) << c.after;
    EXPECT_EQ(c.reused ? 0 : 3, again.ComputedCount()) << c.after;
    EXPECT_EQ(e.SlotFlags(0), again.SlotFlags(0));
    EXPECT_STREQ("600000", again.SlotCode(0));
  }
  // A clock set back before the file's start does not make it fresh.
  EXPECT_FALSE(IsSmartCacheFresh(kStart, kStart - 1));

  // New local data make it stale; the computing run clears the flag.
  CSmartSelectEngine fresh(nullptr, nullptr);
  fresh.Compute(src, 20200103, kStart, root_.c_str());
  g_bLocalDataChanged = 1;
  CSmartSelectEngine after(nullptr, nullptr);
  after.Compute(src, 20200103, kStart + 60, root_.c_str());
  EXPECT_EQ(3, after.ComputedCount());
  EXPECT_EQ(0, g_bLocalDataChanged);
}

TEST_F(SmartSelect, CancelledRunIsCompletedAndRecordsFollowTheirCodes) {
  FakeSource src;
  for (int i = 0; i < 12; ++i) src.Add(("0000" + std::to_string(10 + i)).c_str(), 0, 3000.0f + 1000 * i);
  CSmartSelectEngine e(nullptr, nullptr);
  // Stopped at the check of slot 5: the first five are kept and cached.
  ASSERT_EQ(5, e.Compute(src, 20200103, kStart, root_.c_str(), [](int k, const StockInfo*) { return k < 5; }));
  EXPECT_EQ(9 + 14 * 5, CacheSize());

  // The next run finds the list in another order (a new security first): the cached records go
  // to the slots of their codes, the rest is computed and the file keeps its start time.
  src.Add("300001", 0, 100000);
  std::rotate(src.order.rbegin(), src.order.rbegin() + 1, src.order.rend());
  CSmartSelectEngine next(nullptr, nullptr);
  ASSERT_EQ(13, next.Compute(src, 20200103, kStart + 600, root_.c_str()));
  EXPECT_EQ(8, next.ComputedCount());
  EXPECT_EQ(9 + 14 * 13, CacheSize());
  const std::vector<unsigned char> bytes = CacheBytes();
  EXPECT_EQ(kStart, bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  for (int k = 0; k < 13; ++k) {
    const int index = next.SlotIndex(k);
    EXPECT_STREQ(std::string(src.stocks[static_cast<size_t>(index)].Code, 6).c_str(), next.SlotCode(k));
    const float ltag = src.stocks[static_cast<size_t>(index)].fLTAG;
    EXPECT_EQ(ltag <= 4500 ? 4 : ltag <= 15000 ? 2 : 0, next.SlotFlags(k) & kSmartCapMask) << k;
  }

  // One code in two markets: the records keep their order.
  FakeSource twin;
  twin.Add("000001", 1, 1000);
  twin.Add("000001", 0, 20000);
  CSmartSelectEngine a(nullptr, nullptr);
  a.Compute(twin, 20200103, kStart + 1000, root_.c_str());
  CSmartSelectEngine b(nullptr, nullptr);
  b.Compute(twin, 20200103, kStart + 1100, root_.c_str());
  EXPECT_EQ(0, b.ComputedCount());
  EXPECT_EQ(4, b.SlotFlags(0) & kSmartCapMask);
  EXPECT_EQ(0, b.SlotFlags(1) & kSmartCapMask);
}

TEST_F(SmartSelect, CutOffEndsTheBarsAtTheFirstDayOnOrAfterIt) {
  FakeSource src;
  src.Add("600000", 1);
  src.bars[0] = {DayBar(20200102, 10, 10), DayBar(20200103, 10, 10), DayBar(20200106, 10, 10),
                 DayBar(20200107, 10, 10)};
  struct Case {
    LONG cutOff;
    int count;
    LONG last;
  } cases[] = {
      {20200104, 3, 20200106},   // a Saturday: the next trading day is the last bar
      {20200107, 4, 20200107},
      {20200301, 4, 20200107},   // after the data: all kept
      {20190101, 1, 20200102},   // before the first bar: one bar
  };
  for (const Case& c : cases) {
    CSmartSelectEngine e(nullptr, nullptr);
    e.Compute(src, c.cutOff, kStart, root_.c_str());
    EXPECT_EQ(c.count, src.lastAdjustedCount) << c.cutOff;
    EXPECT_EQ(c.last, src.lastAdjustedDate) << c.cutOff;
    EXPECT_EQ(0, e.SlotPattern(0));
  }
}

TEST(SmartAttrFlags, BaseDataClasses) {
  CSmartSelectEngine e(nullptr, nullptr);
  struct Case {
    const char* what;
    float ltag, zgb, months, jly, jzc, reserve, undistributed;
    LONG days;
    int32_t flags;
  } cases[] = {
      {"small, good, new", 4500, 10000, 12, 6000, 0, 0, 0, 120, 4 | 0 | kSmartNewListed},
      {"medium, fair", 15000, 10000, 6, 500, 0, 0, 0, 121, 2 | 8},
      {"large, poor", 15001, 10000, 12, 0, 0, 0, 0, 500, 0 | 16},
      {"loss", 1000, 10000, 12, -1, 0, 0, 0, 500, 4 | 24},
      {"eps exactly at the limits", 20000, 10000, 3, 1500, 0, 0, 0, 500, 0 | 0},
      {"per-share bits at their limits", 20000, 100, 12, 60, 2500, 1500, 500, 500,
       kSmartNetAssets | kSmartReserve | kSmartUndistributed},
      {"below the limits", 20000, 100, 12, 60, 2490, 1490, 490, 500, 0},
      {"no total shares", 20000, 0.5f, 12, 60, 2500, 1500, 500, 500, 8},
      {"no report months", 20000, 100, 0, 60, 0, 0, 0, 500, 8},
  };
  for (const Case& c : cases) {
    StockInfo s = {};
    s.fLTAG = c.ltag;
    s.fFinance[kFinZGB] = c.zgb;
    s.fReportMonths = c.months;
    s.fFinance[kFinJLY] = c.jly;
    s.fFinance[kFinJZC] = c.jzc;
    s.fFinance[kFinZBGJJ] = c.reserve;
    s.fFinance[kFinWFPLY] = c.undistributed;
    EXPECT_EQ(c.flags, e.CalcAttrFlags(&s, c.days, nullptr, 0)) << c.what;
  }

  struct Group {
    int code;
    int32_t flags;
    bool in;
  } groups[] = {
      {201, kSmartNewListed | 4, true},    {201, 4, false},
      {203, kSmartNewListed, true},        {205, 4 | 8, true},
      {210, 0, true},                      {213, 2 | 24, true},
      {212, 2 | 16, false},                {214, kSmartNetAssets | kSmartReserve, true},
      {215, kSmartNetAssets | kSmartReserve, false},
      {215, kSmartNetAssets | kSmartReserve | 4, true},
      {216, kSmartUndistributed, true},    {301, 0x100, true},
      {306, 0x2000, true},                 {305, 0x2000, false},
      {210, -1, false},                    {217, 0, false},
  };
  for (const Group& g : groups) EXPECT_EQ(g.in, SmartAttrMatches(g.code, g.flags)) << g.code << " " << g.flags;

  // The window's tables: 31, 27, 35 and 28 patterns, 16 groups, 6 signals, each ending in zeros.
  const int sizes[] = {31, 27, 35, 28, 16, 6};
  for (int t = 1; t <= 6; ++t) {
    const SmartItem* items = GetSmartItemTable(t);
    int n = 0;
    while (items[n].nCode) ++n;
    EXPECT_EQ(sizes[t - 1], n) << t;
  }
  EXPECT_EQ(2, GetSmartItemTable(1)[16 - 5].nSubGroup);   // code 16 after 4-9 and 10-14
  EXPECT_STREQ("MTM买入指示", GetSmartItemTable(6)[5].szName);
  EXPECT_EQ(nullptr, GetSmartItemTable(7));
}

class SmartSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.Init(QEL_PROGRAM_DIR, "", "", ""));
    calc_ = engine_.NewOneCalc(0, 0);
    ASSERT_NE(nullptr, calc_);
    std::memcpy(info_.Code, "600000", 6);
    info_.nMarket = 1;
  }
  void TearDown() override { engine_.DelOneCalc(&calc_); }
  // Line 0 of a condition formula over the whole series.
  std::vector<float> Series(const std::vector<BarRecord>& bars, const char* name) {
    std::vector<CalcBarRecord> rec(bars.size());
    FillCalcBars(&info_, 4, bars.data(), static_cast<int>(bars.size()), rec.data());
    const int n = calc_->SetBarData("600000", 1, 4, rec.data(), static_cast<int>(rec.size()), 1, 0);
    float* outs[VANDEL_MAX_OUTPUTS] = {};
    outs[0] = calc_->NewOutBuf(n);
    const int number = engine_.GetIndexNo(VANDEL_KIND_CONDITION, name);
    const int r = calc_->Calc(VANDEL_KIND_CONDITION, number, outs, 0, nullptr, nullptr);
    std::vector<float> v(outs[0], outs[0] + std::max(0, r));
    calc_->DelOutBuf(outs[0]);
    return v;
  }
  CMainCalcInterface engine_;
  CCalcBase* calc_ = nullptr;
  StockInfo info_ = {};
};

TEST_F(SmartSignals, EachSignalIsItsFormulaOnTheLastBar) {
  const std::vector<BarRecord> bars = Turn(40);
  CSmartSelectEngine e(&engine_, calc_);
  int tested = 0;
  for (int i = 0; i < 6; ++i) {
    const std::vector<float> line = Series(bars, g_SmartSignalFormulas[i]);
    ASSERT_EQ(bars.size(), line.size()) << g_SmartSignalFormulas[i];
    // The first bar it fires on and the bar after it, judged as the last bar of the series.
    for (size_t j = 30; j + 1 < line.size(); ++j) {
      if (!(line[j] > 0.1f)) continue;
      const int count = static_cast<int>(j) + 1;
      EXPECT_EQ(1, e.TestBuySignal(&info_, bars.data(), count, g_SmartSignalFormulas[i])) << i;
      const int32_t flags = e.CalcAttrFlags(&info_, 1000, bars.data(), count);
      EXPECT_TRUE(flags & (kSmartSignalFirst << i)) << g_SmartSignalFormulas[i];
      const bool next = line[j + 1] > 0.1f;
      EXPECT_EQ(next ? 1 : 0, e.TestBuySignal(&info_, bars.data(), count + 1, g_SmartSignalFormulas[i]));
      ++tested;
      break;
    }
  }
  EXPECT_GE(tested, 4);
  // Too few bars for signals, or an unknown formula: none.
  EXPECT_EQ(0, e.CalcAttrFlags(&info_, 1000, bars.data(), 3) & 0x3F00);
  EXPECT_EQ(0, e.TestBuySignal(&info_, bars.data(), 100, "NOSUCH"));
}

}  // namespace

#include "formula/selection/smartselectdlg.h"

namespace {

TEST(SmartSelectWindow, ResultFiguresAndTheSavedPosition) {
  StockInfo s;
  std::memset(&s, 0, sizeof s);
  s.fVolUnit = 100;
  s.fLTAG = 10000;
  s.fFinance[0] = 20000;        // total shares
  s.fFinance[26] = 5000;        // net profit
  s.fReportMonths = 6;
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  q.fPrevClose = 10;
  q.fNow = 11;
  q.dwVolume = 300;
  SmartRowFigures f = SmartResultFigures(s, q, 2, false);
  EXPECT_EQ("11.00", f.price);
  EXPECT_EQ("  10.00", f.change);
  EXPECT_EQ("   0.03", f.turnover);
  EXPECT_EQ("  22.00", f.pe);   // eps 5000 x 12 / 6 / 20000 = 0.5
  EXPECT_TRUE(SmartResultFigures(s, q, 2, true).pe.empty());
  // No last price: the previous close shown, change 0; no previous close: no change at all.
  q.fNow = 0;
  f = SmartResultFigures(s, q, 3, false);
  EXPECT_EQ("10.000", f.price);
  EXPECT_EQ("   0.00", f.change);
  q.fPrevClose = 0;
  EXPECT_TRUE(SmartResultFigures(s, q, 2, false).change.empty());
  s.fLTAG = 1;
  EXPECT_TRUE(SmartResultFigures(s, q, 2, false).turnover.empty());

  const RECT main{100, 100, 900, 700};
  EXPECT_TRUE(SmartPositionUsable(111, 81, main));
  EXPECT_FALSE(SmartPositionUsable(110, 300, main));   // not more than 10 inside the top
  EXPECT_FALSE(SmartPositionUsable(690, 300, main));
  EXPECT_FALSE(SmartPositionUsable(300, 80, main));    // 20 outside the left
  EXPECT_TRUE(SmartPositionUsable(300, 919, main));
  EXPECT_FALSE(SmartPositionUsable(0, 0, main));       // the default position
}

}  // namespace
