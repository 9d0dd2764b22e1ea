// History statistics against hand computations: the eday expansion, the window sums with their
// day rules, today's slots, the store's eday reader, the sector sums and the recompute pass's
// progress.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "app/util/progresspopup.h"
#include "cache_fixture.h"
#include "datastore/hisstat.h"
#include "datastore/hqdatamgr.h"
#include "platform/ctl/ctltest.h"

using namespace hisstat;

namespace {

EdayStatRec Day(LONG date, float a0, float a4, float a1, float a5, float scaleC = 10) {
  EdayStatRec r;
  std::memset(&r, 0, sizeof r);
  r.lDate = date;
  r.fA[0] = a0;
  r.fA[4] = a4;
  r.fA[1] = a1;
  r.fA[5] = a5;
  r.fScaleC = scaleC;
  const float c[4] = {1, 2, 3, 4};   // H = ((4 + 2) - (3 + 1)) / scale C x 100
  std::memcpy(r.fC, c, sizeof c);
  return r;
}

BarRecord DayBar(LONG date) {
  BarRecord b;
  std::memset(&b, 0, sizeof b);
  b.lDate = date;
  b.fAmount = 10;
  b.dwVolume = 100;
  return b;
}

// Five history days (E, F): (10, 30) (50, 10) (30, 10) (40, 20) (100, 0), and one of the
// code-table date that the pass skips. The day of 0105 has a tiny scale C (H = 0); 0103 has no
// local bar.
const std::vector<EdayStatRec> kDays = {
    Day(20240102, 6, 4, 20, 10), Day(20240103, 25, 25, 5, 5),   Day(20240104, 20, 10, 5, 5),
    Day(20240105, 20, 20, 10, 10, 0.00005f), Day(20240108, 60, 40, 0, 0),
    Day(20240110, 999, 0, 0, 0)};
const std::vector<BarRecord> kBars = {DayBar(20240102), DayBar(20240104), DayBar(20240105),
                                      DayBar(20240108)};
constexpr LONG kCodeDate = 20240110;

HisStatRec Accumulate(int d1, int d2, float shares) {
  HisStatRec r;
  for (float& f : r.fSlot) f = 555;   // window slots are zeroed, the others kept
  AccumulateHisStat(kDays.data(), static_cast<int>(kDays.size()), kBars.data(),
                    static_cast<int>(kBars.size()), shares, 100, kCodeDate, d1, d2, &r);
  return r;
}

WORD Count(const HisStatRec& r, int slot, int which) {
  WORD a, b;
  GetHisStatCounts(r, slot, &a, &b);
  return which ? b : a;
}

}  // namespace

TEST(HisStat, EdayRecordExpands) {
  EdayPackRec p;
  std::memset(&p, 0, sizeof p);
  p.lDate = 20240105;
  p.fScaleA = 2;
  p.fScaleB = 4;
  p.wCountA[0] = 1000;
  p.wCountB[15] = 500;
  p.fScaleC = 10;
  p.wCountC[2] = 300;
  const LONG v[6] = {100, 30, 50, 60, 7, 8};
  std::memcpy(p.lValue, v, sizeof v);
  EdayStatRec r;
  ExpandEdayRecord(p, &r);
  EXPECT_EQ(r.lDate, 20240105);
  EXPECT_FLOAT_EQ(r.fScaleC, 10);
  EXPECT_FLOAT_EQ(r.fA[0], 0.04f);
  EXPECT_FLOAT_EQ(r.fB[15], 0.04f);
  EXPECT_FLOAT_EQ(r.fC[2], 0.06f);
  EXPECT_EQ(r.lValue[5], 8);
  EXPECT_FLOAT_EQ(r.fFig44, 68);   // 100 - 30 - 2
  EXPECT_FLOAT_EQ(r.fFig45, 0);    // 50 - 60 - 2 is negative
}

TEST(HisStat, WindowSumsFollowTheDayRules) {
  // Days 3 and 6: the short window takes 2 days, the long one 5, newest first.
  HisStatRec r = Accumulate(6, 3, 1000);
  EXPECT_FLOAT_EQ(r.fSlot[kShortRatio], 0.1f + 0.02f);
  EXPECT_FLOAT_EQ(r.fSlot[kLongRatio], 0.1f + 0.02f + 0.02f + 0.04f - 0.02f);
  EXPECT_FLOAT_EQ(r.fSlot[kShortH], 20);
  EXPECT_FLOAT_EQ(r.fSlot[kLongH], 80);
  // Net amount (E - F) x 10 x 100 / 100; from 0103 on (no bar) the last one, 200, is used even
  // where a bar exists again.
  EXPECT_FLOAT_EQ(r.fSlot[kShortAmount], 1000 + 200);
  EXPECT_FLOAT_EQ(r.fSlot[kLongAmount], 1000 + 200 + 200 + 200 + 200);
  EXPECT_FLOAT_EQ(r.fSlot[kShortTurnover], 0.05f + 0.03f);
  EXPECT_FLOAT_EQ(r.fSlot[kLongTurnover], 0.05f + 0.03f + 0.02f + 0.03f + 0.02f);
  EXPECT_EQ(Count(r, kDayCounts, 0), 4);   // the run ends at 0102
  EXPECT_EQ(Count(r, kDayCounts, 1), 4);
  EXPECT_FLOAT_EQ(r.fSlot[kTodayRatio], 555);   // not a window slot

  // Day counts below 2 count as 2: one day each.
  HisStatRec one = Accumulate(1, 1, 1000);
  HisStatRec two = Accumulate(2, 2, 1000);
  EXPECT_EQ(std::memcmp(&one, &two, sizeof one), 0);
  EXPECT_FLOAT_EQ(one.fSlot[kLongRatio], 0.1f);
  EXPECT_FLOAT_EQ(one.fSlot[kShortRatio], 0.1f);

  // No circulating shares: the ratios and turnovers stay at the previous day's, 0.
  HisStatRec none = Accumulate(3, 6, 1);
  EXPECT_FLOAT_EQ(none.fSlot[kLongRatio], 0);
  EXPECT_FLOAT_EQ(none.fSlot[kLongTurnover], 0);
  EXPECT_EQ(Count(none, kDayCounts, 0), 0);
  EXPECT_FLOAT_EQ(none.fSlot[kLongAmount], 1800);
}

TEST(HisStat, NinthDayLimitsTheSecondCount) {
  std::vector<EdayStatRec> days;
  for (int i = 0; i < 12; ++i) days.push_back(Day(20240101 + i, i == 8 ? 0 : 10, 0, 0, 0));
  HisStatRec r{};
  AccumulateHisStat(days.data(), 12, nullptr, 0, 1000, 100, 20250101, 20, 20, &r);
  // Newest first: days 11..3 are the nine newest; day 8 is not positive.
  EXPECT_EQ(Count(r, kDayCounts, 0), 3);
  EXPECT_EQ(Count(r, kDayCounts, 1), 8);
  EXPECT_FLOAT_EQ(r.fSlot[kLongAmount], 0);   // no bars at all
}

TEST(HisStat, TodaySlotsAndDerivedSums) {
  float V[kFundFlowCategories] = {};
  V[30] = 50, V[32] = 30, V[31] = 10, V[33] = 20;
  V[1] = 8, V[0] = 3;
  V[12] = 5, V[14] = 5, V[13] = 1, V[15] = 1;
  V[50] = 9, V[52] = 1, V[51] = 2, V[53] = 3;
  V[40] = 7, V[41] = 4;
  HisStatRec r = Accumulate(3, 6, 1000);
  FillTodayHisStat(V, 1000, 2, &r);
  EXPECT_FLOAT_EQ(r.fSlot[kTodayRatio], 0.05f);
  EXPECT_FLOAT_EQ(r.fSlot[kTodayChange], 250);
  EXPECT_FLOAT_EQ(r.fSlot[kTodayChange2], 400);
  EXPECT_FLOAT_EQ(r.fSlot[kTodayAmount], 5);
  EXPECT_FLOAT_EQ(r.fSlot[kTodayTurnover], 0.055f);
  EXPECT_FLOAT_EQ(r.fSlot[kTodayBig], 3);
  EXPECT_FLOAT_EQ(r.fSlot[kShortRatioT], 0.12f + 0.05f);
  EXPECT_FLOAT_EQ(r.fSlot[kLongRatioT], 0.16f + 0.05f);
  EXPECT_FLOAT_EQ(r.fSlot[kShortHT], 270);
  EXPECT_FLOAT_EQ(r.fSlot[kLongHT], 330);
  EXPECT_EQ(Count(r, kDayCountsT, 0), 5);
  EXPECT_EQ(Count(r, kDayCountsT, 1), 5);
  EXPECT_FLOAT_EQ(r.fSlot[kShortAmountT], 1205);
  EXPECT_FLOAT_EQ(r.fSlot[kLongAmountT], 1805);
  EXPECT_FLOAT_EQ(r.fSlot[kShortTurnoverT], 0.08f + 0.055f);
  EXPECT_FLOAT_EQ(r.fSlot[kLongTurnoverT], 0.15f + 0.055f);

  // No circulating shares and no price: those slots are 0; a non-positive today ends the run.
  FillTodayHisStat(V, 0, 0, &r);
  EXPECT_FLOAT_EQ(r.fSlot[kTodayRatio], 0);
  EXPECT_FLOAT_EQ(r.fSlot[kTodayTurnover], 0);
  EXPECT_FLOAT_EQ(r.fSlot[kTodayChange], 0);
  EXPECT_FLOAT_EQ(r.fSlot[kTodayChange2], 0);
  EXPECT_EQ(Count(r, kDayCountsT, 0), 0);
  EXPECT_EQ(Count(r, kDayCountsT, 1), 4);
}

TEST(HisStat, TodayRecordFromTheSideRecords) {
  BookLevels6to10 book;
  std::memset(&book, 0, sizeof book);
  BYTE* b = reinterpret_cast<BYTE*>(&book);
  const LONG s80 = -5, s84 = 6;
  const DWORD u88 = 3000000000u, u92 = 9;
  std::memcpy(b + 80, &s80, 4);
  std::memcpy(b + 84, &s84, 4);
  std::memcpy(b + 88, &u88, 4);
  std::memcpy(b + 92, &u92, 4);
  L2StatRec s20 = {{1, 2, 3, 4, 5}};
  L2FlowStat s110;
  std::memset(&s110, 0, sizeof s110);
  s110.fValue2 = 2;
  s110.fValue6 = 5;
  s110.fValue10 = 4;
  s110.wCountA[3] = 1000;
  s110.wCountB[0] = 500;
  s110.wCountM[4] = 100;    // at 54
  s110.wCountM[0] = 300;    // at 46
  s110.wCountM[13] = 50;    // at 72
  EdayStatRec r;
  BuildTodayEdayRecord(20240110, &book, &s20, &s110, &r);
  EXPECT_EQ(r.lDate, 20240110);
  EXPECT_FLOAT_EQ(r.fScaleC, 5);
  EXPECT_FLOAT_EQ(r.fA[3], 0.04f);
  EXPECT_FLOAT_EQ(r.fB[0], 0.04f);
  EXPECT_FLOAT_EQ(r.fC[0], 0.04f);    // (100 + 300) x 5 x 0.00002
  EXPECT_FLOAT_EQ(r.fC[3], 0.005f);   // 50 x 5 x 0.00002
  EXPECT_EQ(r.lValue[0], 2);
  EXPECT_EQ(r.lValue[3], 5);
  EXPECT_EQ(r.lValue[4], -5);
  EXPECT_EQ(r.lValue[5], 6);
  EXPECT_FLOAT_EQ(r.fFig44, 3e9f);
  EXPECT_FLOAT_EQ(r.fFig45, 9);
}

// Level-2 quotes in effect, fund flow off: the reader takes the .cah files.
class HisStatStoreTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    m_saved = g_PredInputs;
    g_PredInputs.bHasL2Quote = 1;
  }
  void TearDown() override {
    g_PredInputs = m_saved;
    CacheTest::TearDown();
  }
  PredicateInputs m_saved;
};

TEST_F(HisStatStoreTest, EdayReaderKeepsTheNewestAndAddsToday) {
  LoadStore(MakeRows(0, 2), MakeRows(1, 2));
  StockInfo* sz = g_pHqDataMgr->GetStockInMarket(0, 1);
  ASSERT_NE(sz, nullptr);
  const LONG today = g_lCodeTableDate;
  ASSERT_GT(today, 0);
  std::vector<EdayStatRec> out(8);

  // No eday file and no snapshot: today's record alone, its values zero.
  ASSERT_EQ(g_pHqDataMgr->ReadEdayCache(sz, out.data(), 8), 1);
  EXPECT_EQ(out[0].lDate, today);
  EXPECT_FLOAT_EQ(out[0].fA[0], 0);

  auto write = [&](const std::vector<LONG>& dates) {
    std::string bytes;
    for (LONG d : dates) {
      EdayPackRec p;
      std::memset(&p, 0, sizeof p);
      p.lDate = d;
      p.fScaleA = 1;
      p.wCountA[0] = 50000;
      bytes.append(reinterpret_cast<const char*>(&p), kEdayFileRecSize);
    }
    bytes += "tail";   // a cut record is not read
    WriteBytes(VipdocPath("sz\\eday\\sz000002.cah"), bytes);
  };
  write({today - 3, today - 2, today - 1});
  ASSERT_EQ(g_pHqDataMgr->ReadEdayCache(sz, out.data(), 8), 4);
  EXPECT_EQ(out[0].lDate, today - 3);
  EXPECT_FLOAT_EQ(out[2].fA[0], 1.0f);
  EXPECT_EQ(out[3].lDate, today);
  // Full output: the oldest kept record gives way to today's.
  ASSERT_EQ(g_pHqDataMgr->ReadEdayCache(sz, out.data(), 2), 2);
  EXPECT_EQ(out[0].lDate, today - 1);
  EXPECT_EQ(out[1].lDate, today);
  // A record of today already there: nothing added.
  write({today - 1, today});
  ASSERT_EQ(g_pHqDataMgr->ReadEdayCache(sz, out.data(), 8), 2);
  EXPECT_FLOAT_EQ(out[1].fA[0], 1.0f);
  // Without level-2 quotes the records come from the day-statistics package, not the file.
  g_PredInputs.bHasL2Quote = 0;
  ASSERT_EQ(g_pHqDataMgr->ReadEdayCache(sz, out.data(), 8), 1);
  EXPECT_EQ(out[0].lDate, today);
  EXPECT_EQ(g_pHqDataMgr->ReadEdayCache(nullptr, out.data(), 8), 0);
  EXPECT_EQ(g_pHqDataMgr->ReadEdayCache(sz, out.data(), 0), 0);
}

TEST_F(HisStatStoreTest, SectorSumsSkipBadIndices) {
  LoadStore(MakeRows(0, 2), MakeRows(1, 2));
  EXPECT_EQ(g_pHqDataMgr->GetHisStatInMarket(2, 0), nullptr);
  EXPECT_EQ(g_pHqDataMgr->GetHisStatInMarket(0, 2), nullptr);
  EXPECT_EQ(g_pHqDataMgr->GetHisStatInMarket(1, -1), nullptr);
  auto set = [](int market, int row, float base) {
    HisStatRec* r = g_pHqDataMgr->GetHisStatInMarket(market, row);
    ASSERT_NE(r, nullptr);
    r->fSlot[kTodayAmount] = base;
    r->fSlot[kShortAmountT] = base * 10;
    r->fSlot[kLongAmountT] = base * 100;
    r->fSlot[kTodayBig] = base * 1000;
    r->fSlot[kTodayRatio] = 7;   // not summed
  };
  set(0, 0, 1);
  set(0, 1, 2);
  set(1, 0, 3);
  set(1, 1, 4);
  const int idx[] = {0, 3, -1, 4, 99, 2};   // 3: Shanghai row 1; 2: Shanghai row 0
  float out[4] = {9, 9, 9, 9};
  g_pHqDataMgr->SumHisStat(6, idx, out);
  EXPECT_FLOAT_EQ(out[0], 8);
  EXPECT_FLOAT_EQ(out[1], 80);
  EXPECT_FLOAT_EQ(out[2], 800);
  EXPECT_FLOAT_EQ(out[3], 8000);
  g_pHqDataMgr->SumHisStat(6, idx, nullptr);   // nothing happens
}

TEST_F(HisStatStoreTest, RecalcRunsOnChangedDayCountsAndClearsTheFlag) {
  LoadStore(MakeRows(0, 2), MakeRows(1, 2));
  RecalcHisStatIfNeeded(5, 10);
  EXPECT_FALSE(IsHisStatRecalc());
  SetHisStatRecalc();
  RecalcHisStatIfNeeded(5, 10);
  EXPECT_FALSE(IsHisStatRecalc());
}

namespace {
// The pop-up as the pass drives it: its range, steps and texts; it reports a cancel at the pump
// numbered cancelAt (1-based, 0 never).
struct PopupLog {
  int lower = -1, upper = -1, steps = 0, pumps = 0, cancelAt = 0, opened = 0, closed = 0;
  std::string title, lastText;
};
PopupLog g_popup;
class RecordingPopup : public CProgressPopup {
 public:
  ~RecordingPopup() override { ++g_popup.closed; }
  void SetRange(int lower, int upper) override {
    g_popup.lower = lower;
    g_popup.upper = upper;
  }
  void SetText(const char* gb) override { g_popup.lastText = gb; }
  void StepIt() override { ++g_popup.steps; }
  BOOL Pump() override { return ++g_popup.pumps == g_popup.cancelAt; }
};
std::unique_ptr<CProgressPopup> MakeRecordingPopup(HWND, const char*, const char* title, BOOL) {
  ++g_popup.opened;
  g_popup.title = title;
  return std::make_unique<RecordingPopup>();
}
}  // namespace

// The interval of the settings recomputes the records when it differs from the one used last,
// either order of the two periods naming the same interval.
TEST_F(HisStatStoreTest, TheSettingsIntervalRecomputesOnlyWhenItChanged) {
  LoadStore(MakeRows(0, 3), MakeRows(1, 3));
  g_PredInputs.bSzL2Right = 1;
  g_PredInputs.bShL2Right = 0;
  SetProgressPopupMaker(&MakeRecordingPopup);
  const int keptShort = UserSettings.ShortPeriod, keptLong = UserSettings.LongPeriod;
  const struct {
    int shortP, longP, opened;
  } cases[] = {{7, 17, 1}, {7, 17, 0}, {17, 7, 0}, {6, 17, 1}};
  for (const auto& c : cases) {
    g_popup = PopupLog();
    QelCtlTest::Scope scope;
    UserSettings.ShortPeriod = c.shortP;
    UserSettings.LongPeriod = c.longP;
    RecalcHisStatInterval();
    EXPECT_EQ(c.opened, g_popup.opened) << c.shortP << "/" << c.longP;
    EXPECT_FALSE(IsHisStatRecalc());
  }
  UserSettings.ShortPeriod = keptShort;
  UserSettings.LongPeriod = keptLong;
  SetProgressPopupMaker(nullptr);
}

// The pass shows its progress over the rows of a market with the level-2 right, pumps every fifth
// row, and stops that market at a cancel with the notice; the recompute flag is cleared.
TEST_F(HisStatStoreTest, RecalcShowsItsProgressAndACancelStopsTheMarket) {
  LoadStore(MakeRows(0, 12), MakeRows(1, 12));
  g_PredInputs.bSzL2Right = 1;
  g_PredInputs.bShL2Right = 0;
  SetProgressPopupMaker(&MakeRecordingPopup);
  struct Case {
    int cancelAt, steps, pumps;
    bool notice;
  } cases[] = {{0, 12, 3, false},    // rows 0, 5, 10 pump
               {2, 6, 2, true}};     // cancelled at row 5: rows 0..5 stepped
  for (const Case& c : cases) {
    g_popup = PopupLog();
    g_popup.cancelAt = c.cancelAt;
    QelCtlTest::Scope scope;
    SetHisStatRecalc();
    g_pHqDataMgr->CalcHisStat(5, 10);
    EXPECT_EQ(g_popup.opened, 1) << "the Shanghai market has no right";
    EXPECT_EQ(g_popup.closed, 1);
    EXPECT_EQ(g_popup.title, "Progress");
    EXPECT_EQ(g_popup.lower, 0);
    EXPECT_EQ(g_popup.upper, 12);
    EXPECT_EQ(g_popup.steps, c.steps) << c.cancelAt;
    EXPECT_EQ(g_popup.pumps, c.pumps) << c.cancelAt;
    EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox) != nullptr, c.notice) << c.cancelAt;
    EXPECT_FALSE(IsHisStatRecalc());
  }
  SetProgressPopupMaker(nullptr);
}
