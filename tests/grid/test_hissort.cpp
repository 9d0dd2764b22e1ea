// The history indicator sort: the bar standing for a day, the base figures and the outputs of one
// security against the engine's own single-thread values, the engine's invalid value and a
// refused indicator, the run on workers against a serial one (also while snapshots change and
// after a cancel), the settings' indicators, the trading-day steps and the sort.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/reportstate.h"
#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "formula/calcrecords.h"
#include "formula/formulaglue.h"
#include "grid/report/hissortgrid.h"
#include "platform/ctl/ctltest.h"
#include "tests/common/resourcelib.h"
#include "tests/datastore/store2_fixture.h"
#include "tests/grid/grid_fixture.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "extlibs/umbrel/umbrel.h"

namespace {

BarRecord DayBar(LONG date, float close, DWORD vol = 1000) {
  BarRecord b{};
  b.lDate = date;
  b.fOpen = b.fHigh = b.fLow = b.fClose = close;
  b.dwVolume = vol;
  b.fAmount = close * static_cast<float>(vol);
  return b;
}

// n weekday bars from 2024-01-01 with a slow wave of closes.
std::vector<BarRecord> Wave(int n, float base, LONG first = 20240101) {
  std::vector<BarRecord> out;
  LONG d = first;
  for (int i = 0; i < n; ++i) {
    while (GetWeek(d) == 0 || GetWeek(d) == 6) d = AddLongTime(d, 1);
    out.push_back(DayBar(d, base + 3.0f * std::sin(0.21f * static_cast<float>(i)) + 0.01f * static_cast<float>(i)));
    d = AddLongTime(d, 1);
  }
  return out;
}

std::unique_ptr<CMainCalcInterface> Engine() {
  auto e = std::make_unique<CMainCalcInterface>();
  EXPECT_TRUE(e->Init(QEL_PROGRAM_DIR, "", "", ""));
  return e;
}

StockInfo Share(const char* code) {
  StockInfo s{};
  std::memcpy(s.Code, code, std::strlen(code));
  s.nMarket = 0;
  return s;
}

SortIndexItem Item(CMainCalcInterface* e, const char* name) {
  SortIndexItem it{};
  it.number = e->GetIndexNo(VANDEL_KIND_TECH, name);
  it.period = 4;
  return it;
}

// The engine's own values of a formula's output lines at one bar, on the calling thread.
std::vector<float> EngineValues(CMainCalcInterface* e, int number, const StockInfo& s,
                                const std::vector<BarRecord>& bars, int at) {
  CCalcBase* calc = e->NewOneCalc(1, 0);
  std::vector<CalcBarRecord> in(bars.size());
  FillCalcBars(&s, 4, bars.data(), static_cast<int>(bars.size()), in.data());
  calc->SetData(s.Code, 0, 4, in.data(), static_cast<int>(in.size()), 0, 0);
  const tag_INDEXINFO* info = e->GetIndexInfo(VANDEL_KIND_TECH, number);
  float* bufs[VANDEL_MAX_OUTPUTS] = {};
  for (int k = 0; k < info->nLineNum; ++k) bufs[k] = calc->AllocBuf(static_cast<int>(bars.size()));
  calc->Calc(0, number, bufs, 0, nullptr, nullptr);
  std::vector<float> v;
  for (int k = 0; k < info->nLineNum; ++k) {
    v.push_back(bufs[k][at]);
    calc->FreeBuf(bufs[k]);
  }
  e->DelOneCalc(&calc);
  return v;
}

TEST(HisSortBars, TheBarStandingForTheDay) {
  const std::vector<BarRecord> bars = {DayBar(20240102, 1), DayBar(20240103, 2), DayBar(20240105, 3)};
  const struct {
    LONG day;
    int n, at;
    bool exact;
  } cases[] = {
      {20240103, 3, 1, true},    // on the day
      {20240104, 3, 1, false},   // suspended: the bar before the first one after the day
      {20240101, 3, 0, false},   // before all bars: the first
      {20240110, 3, 2, false},   // after all: the last
      {20240105, 3, 2, true},
      {20240102, 1, 0, true},    // a single bar on the day
      {20240103, 1, -1, false},  // a single bar on another day: none
      {20240103, 0, -1, false},
  };
  for (const auto& c : cases) {
    bool exact = true;
    EXPECT_EQ(c.at, LocateHisSortBar(bars.data(), c.n, c.day, &exact)) << c.day << " " << c.n;
    EXPECT_EQ(c.exact, exact) << c.day;
  }
  // The bars read: the limit plus the days back, at least 20; no limit, or a day ahead.
  EXPECT_EQ(1010, HisSortBarLimit(5000, 1000, 10));
  EXPECT_EQ(20, HisSortBarLimit(5000, 5, 0));
  EXPECT_EQ(300, HisSortBarLimit(300, 1000, 0));
  EXPECT_EQ(5000, HisSortBarLimit(5000, 0, 10));
  EXPECT_EQ(5000, HisSortBarLimit(5000, 1000, -1));
}

class HisSortRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = Engine();
    macd = Item(engine.get(), "MACD");
    ASSERT_GE(macd.number, 0);
    plan = MakeHisSortPlan(engine.get(), &macd, 1, FALSE, nullptr, &titles);
    calc = engine->NewOneCalc(1, 0);
  }
  void TearDown() override { engine->DelOneCalc(&calc); }
  std::unique_ptr<CMainCalcInterface> engine;
  SortIndexItem macd{};
  HisSortPlan plan;
  std::vector<std::string> titles;
  CCalcBase* calc = nullptr;
  StockInfo s = Share("000001");
};

TEST_F(HisSortRowTest, OutputsAreTheEnginesValuesAtTheBarOfTheDay) {
  ASSERT_EQ(3, plan.OutputCount());
  EXPECT_EQ("  DIF", titles[0]);
  EXPECT_EQ("  MACD", titles[2]);
  const std::vector<BarRecord> bars = Wave(120, 20);
  const LONG day = bars[80].lDate;
  HisSortRow r;
  ComputeHisSortRow(calc, s, bars.data(), 120, day, plan, 0, &r);
  EXPECT_NEAR((bars[80].fClose - bars[79].fClose) * 100 / bars[79].fClose, r.change, 1e-4);
  EXPECT_FLOAT_EQ(bars[80].fClose, r.close);
  EXPECT_FLOAT_EQ(1000.0f, r.volume);
  const std::vector<float> want = EngineValues(engine.get(), macd.number, s, bars, 80);
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(want[static_cast<size_t>(k)], r.out[k]) << k;
  EXPECT_TRUE(IsHisNoValue(r.out[3]));

  // Suspended on the day: no base figures, the outputs of the last bar before it.
  std::vector<BarRecord> gap = bars;
  gap.erase(gap.begin() + 80);
  ComputeHisSortRow(calc, s, gap.data(), 119, day, plan, 0, &r);
  for (float v : {r.change, r.close, r.volume, r.amount}) EXPECT_TRUE(IsHisNoValue(v));
  const std::vector<float> before = EngineValues(engine.get(), macd.number, s, gap, 79);
  EXPECT_FLOAT_EQ(before[0], r.out[0]);

  // A day before the first bar: the first bar's outputs; the first bar itself has no change.
  ComputeHisSortRow(calc, s, bars.data(), 120, 20230601, plan, 0, &r);
  EXPECT_TRUE(IsHisNoValue(r.close));
  EXPECT_FLOAT_EQ(EngineValues(engine.get(), macd.number, s, bars, 0)[0], r.out[0]);
  ComputeHisSortRow(calc, s, bars.data(), 120, bars[0].lDate, plan, 0, &r);
  EXPECT_TRUE(IsHisNoValue(r.change));
  EXPECT_FLOAT_EQ(bars[0].fClose, r.close);
}

TEST_F(HisSortRowTest, TheEnginesInvalidValueAndARefusedIndicatorHaveNoValue) {
  // MA of 60 on 30 bars: the engine's 0xF8F8F8F8 at every bar.
  SortIndexItem items[2] = {Item(engine.get(), "MA"), macd};
  ASSERT_GE(items[0].number, 0);
  const HisSortPlan two = MakeHisSortPlan(engine.get(), items, 2, FALSE, nullptr, nullptr);
  const int maLines = static_cast<int>(two.indicators[0].lines.size());
  const std::vector<BarRecord> bars = Wave(30, 10);
  HisSortRow r;
  ComputeHisSortRow(calc, s, bars.data(), 30, bars[29].lDate, two, 0, &r);
  const std::vector<float> ma = EngineValues(engine.get(), items[0].number, s, bars, 29);
  int invalid = 0;
  for (int k = 0; k < maLines; ++k) {
    if (VandelIsInvalid(ma[static_cast<size_t>(k)])) {
      ++invalid;
      EXPECT_TRUE(IsHisNoValue(r.out[k])) << k;
    }
  }
  EXPECT_GT(invalid, 0);
  // The second indicator fills the slots after the first one's.
  EXPECT_FALSE(IsHisNoValue(r.out[maLines]));

  // A calculation object that refuses the first indicator: its slots have no value, the next
  // continues after them.
  struct Refusing : CCalcBase {
    CCalcBase* real;
    int refused;
    Refusing(CCalcBase* r, int n) : real(r), refused(n) {}
    int SetData(const char* c, short m, short p, const CalcBarRecord* b, int n, BYTE a, DWORD x) override {
      return real->SetData(c, m, p, b, n, a, x);
    }
    int Calc(BYTE kind, int number, float** outs, int mode, void* extra, void* ctx) override {
      return number == refused ? -1 : real->Calc(kind, number, outs, mode, extra, ctx);
    }
    float* AllocBuf(int n) override { return real->AllocBuf(n); }
    void FreeBuf(float* b) override { real->FreeBuf(b); }
    int SetBarData(const char*, short, short, const CalcBarRecord*, int, BYTE, DWORD) override { return -1; }
    int ReadBarsByDate(const char*, short, short, tag_NTime, tag_NTime, BYTE, DWORD) override { return -1; }
    int ReadBarsByCount(const char*, short, short, int, BYTE, DWORD) override { return -1; }
    const CalcBarRecord* GetBars() override { return nullptr; }
    float* NewOutBuf(int n) override { return real->AllocBuf(n); }
    void DelOutBuf(float* b) override { real->FreeBuf(b); }
  } refusing(calc, items[0].number);
  ComputeHisSortRow(&refusing, s, bars.data(), 30, bars[29].lDate, two, 0, &r);
  for (int k = 0; k < maLines; ++k) EXPECT_TRUE(IsHisNoValue(r.out[k])) << k;
  EXPECT_FLOAT_EQ(EngineValues(engine.get(), macd.number, s, bars, 29)[0], r.out[maLines]);
}

// In-memory bars of many securities, read on the workers' threads.
struct MemoryBars {
  std::vector<std::vector<BarRecord>> bars;
  HisSortBarReader Reader() const {
    return [this](const HisSortJob& j, std::vector<BarRecord>* out) {
      *out = bars[static_cast<size_t>(j.listPos)];
      return static_cast<int>(out->size());
    };
  }
};

TEST(HisSortRun, ThreeWorkersGiveTheSerialRowsAndACancelLeavesNoFigures) {
  auto engine = Engine();
  SortIndexItem macd = Item(engine.get(), "MACD");
  const HisSortPlan plan = MakeHisSortPlan(engine.get(), &macd, 1, FALSE, nullptr, nullptr);
  constexpr int kN = 301;
  MemoryBars mem;
  std::vector<HisSortJob> jobs(kN);
  for (int i = 0; i < kN; ++i) {
    mem.bars.push_back(Wave(60 + i % 7, 10.0f + static_cast<float>(i % 13)));
    jobs[static_cast<size_t>(i)].listPos = i;
    jobs[static_cast<size_t>(i)].known = i != 5;   // one the store does not hold
    jobs[static_cast<size_t>(i)].info = Share("000001");
  }
  const LONG day = mem.bars[0][50].lDate;
  std::vector<HisSortRow> serial(kN), parallel(kN);
  for (auto* rows : {&serial, &parallel}) {
    CHisSortRun run;
    ASSERT_TRUE(run.Start(engine.get(), plan, day, 0, &jobs, mem.Reader(), rows->data(), rows == &serial ? 1 : 3));
    run.Join();
    EXPECT_EQ(kN, run.Done());
    if (rows == &parallel) {
      // Parts of rows / 3 + 1, the last ending at the row count.
      EXPECT_EQ(101, run.WorkerAt(1).first);
      EXPECT_EQ(kN, run.WorkerAt(2).end);
    }
  }
  EXPECT_EQ(0, std::memcmp(serial.data(), parallel.data(), sizeof(HisSortRow) * kN));
  EXPECT_TRUE(IsHisNoValue(parallel[5].close));
  EXPECT_TRUE(IsHisNoValue(parallel[5].out[0]));
  EXPECT_FALSE(IsHisNoValue(parallel[6].out[0]));

  // Stopped during the run: the rows not reached have no value, none keeps an earlier figure.
  CHisSortRun run;
  std::vector<HisSortRow> rows = serial;
  ASSERT_TRUE(run.Start(engine.get(), plan, day, 0, &jobs, [&](const HisSortJob& j, std::vector<BarRecord>* out) {
    if (j.listPos == 10) run.Stop();
    *out = mem.bars[static_cast<size_t>(j.listPos)];
    return static_cast<int>(out->size());
  }, rows.data(), 3));
  run.Stop();
  run.Join();
  const int reached = run.Done();
  EXPECT_LT(reached, kN);
  EXPECT_EQ(kN - reached, run.MarkNotReached());
  int unvalued = 0;
  for (const HisSortRow& r : rows) unvalued += IsHisNoValue(r.close) ? 1 : 0;
  EXPECT_GE(unvalued, kN - reached);
}

// The grid over a store of local day files.
class HisSortGridTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    EnsureQApp();
    UseGridTestSettings();
    engine = Engine();
    g_pCalcInterface = engine.get();
  }
  void TearDown() override {
    g_pCalcInterface = nullptr;
    Store2Test::TearDown();
  }
  std::unique_ptr<CMainCalcInterface> engine;
};

TEST_F(HisSortGridTest, SettingsIndicatorsTheUnknownDroppedAndReported) {
  UserSettings.IndexSortNum = 3;
  std::strcpy(UserSettings.ZBSort[0], "MACD");
  std::strcpy(UserSettings.ZBSort[1], "NOSUCH");
  std::strcpy(UserSettings.ZBSort[2], "KDJ");
  LoadStore({Stock("000001", "平安银行", 0, 10)}, {Stock("600000", "浦发银行", 1, 10)});
  QelCtlTest::Scope scope;
  {
    auto g = std::make_unique<CHisIndexSortGrid>();
    EXPECT_EQ(2, UserSettings.IndexSortNum);
    ASSERT_EQ(1u, g->Dropped().size());
    EXPECT_EQ(engine->GetIndexNo(0, "KDJ"), g_SortIndexes[1].number);
    EXPECT_EQ(12, g_SortIndexes[0].params[0]);   // MACD's SHORT
    g->listItems[0] = 0;
    g->rowCount = 1;
    g->Recalculate(0);
    EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
    EXPECT_NE(std::string::npos, scope.Last(QelCtlTest::Kind::MessageBox)->text.find("NOSUCH"));
    EXPECT_EQ(3 + engine->GetIndexInfo(0, g_SortIndexes[1].number)->nLineNum, g->OutputCount());
    // Removing is refused while one remains.
    EXPECT_TRUE(g->RemoveLastIndicator());
    EXPECT_FALSE(g->RemoveLastIndicator());
    EXPECT_EQ(1, UserSettings.IndexSortNum);
    g->sortColumn = 4;
  }
  // Written back at the end: the names and the sort column.
  EXPECT_STREQ("MACD", UserSettings.ZBSort[0]);
  EXPECT_EQ(4, UserSettings.ZBReportSortIndex);
  // No indicator: only the four base columns.
  UserSettings.IndexSortNum = 0;
  CHisIndexSortGrid none;
  none.Recalculate(0);
  EXPECT_EQ(0, none.OutputCount());
  EXPECT_EQ(4, none.colCount);
}

TEST_F(HisSortGridTest, TradingDaysStepAndAnUnknownDayKeepsTheShownOne) {
  UserSettings.IndexSortNum = 1;
  std::strcpy(UserSettings.ZBSort[0], "MACD");
  LoadStore({Stock("000001", "平安银行", 0, 10)}, {Stock("999999", "上证指数", 1, 3000)});
  const std::vector<BarRecord> ref = {Day(20240102, 1, 1, 1, 1), Day(20240103, 1, 1, 1, 1),
                                      Day(20240105, 1, 1, 1, 1)};
  WriteDayFile(1, "999999", ref);
  WriteDayFile(0, "000001", ref);
  QelCtlTest::Scope scope;
  CHisIndexSortGrid g;
  g.listItems[0] = g_pHqDataMgr->GetIndexByNumCode(1, 0);
  g.rowCount = 1;
  g.m_nDate = 20240103;
  g.Recalculate(0);
  ASSERT_EQ(3u, g.m_Dates.size());
  g.StepTradeDay(2);
  EXPECT_EQ(20240102, g.m_nDate);
  g.StepTradeDay(2);   // at the first: nothing
  EXPECT_EQ(20240102, g.m_nDate);
  g.m_nDate = 20240104;   // between two dates: next is the one after it, previous the one before
  g.StepTradeDay(1);
  EXPECT_EQ(20240105, g.m_nDate);
  g.StepTradeDay(1);
  EXPECT_EQ(20240105, g.m_nDate);
  g.m_nDate = 20240104;
  g.StepTradeDay(2);
  EXPECT_EQ(20240103, g.m_nDate);
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::MessageBox));
  g.SetTradeDay(0, 20240104);
  EXPECT_EQ(20240103, g.m_nDate);
  ASSERT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  g.SetTradeDay(0, 20240102);
  EXPECT_EQ(20240102, g.m_nDate);
  EXPECT_FLOAT_EQ(1.0f, g.Figures(0).close);
  // Without dates both say there is nothing to use.
  g.m_Dates.clear();
  g.StepTradeDay(1);
  g.SetTradeDay(0, 20240102);
  EXPECT_EQ(3, scope.Count(QelCtlTest::Kind::MessageBox));
}

TEST_F(HisSortGridTest, SortsWithUnvaluedRowsLastAndTheCodeColumnAscending) {
  LoadStore({Stock("000001", "甲", 0, 10), Stock("000002", "乙", 0, 10), Stock("000003", "丙", 0, 10)}, {Stock("600000", "浦发银行", 1, 10)});
  UserSettings.IndexSortNum = 0;
  CHisIndexSortGrid g;
  g.rowCount = 3;
  for (int i = 0; i < 3; ++i) {
    g.listItems[i] = g.rows[i] = 2 - i;
    SetHisRowNoValue(&g.m_Rows[i]);
  }
  g.m_Rows[0].change = 1;
  g.m_Rows[2].change = 5;
  g.sortColumn = 2;
  for (int desc : {1, 0}) {
    g.sortDescending = desc;
    g.Sort();
    EXPECT_EQ(desc ? 0 : 2, g.rows[0]);
    EXPECT_EQ(desc ? 2 : 0, g.rows[1]);
    EXPECT_EQ(1, g.rows[2]) << "no value stays last";
  }
  g.sortColumn = 0;
  g.sortDescending = 1;
  g.Sort();
  EXPECT_EQ(0, g.sortDescending);
  EXPECT_EQ((std::vector<int>{0, 1, 2}), std::vector<int>(g.rows, g.rows + 3));
}

// 5,000 securities of local day files on three workers while snapshots change on the UI thread:
// the rows equal a serial run's (under the thread sanitizer: and no race).
TEST_F(HisSortGridTest, FiveThousandSecuritiesWhileAnswersArriveEqualASerialRun) {
  constexpr int kN = 5000;
  std::vector<StockInfo> sz;
  char code[8];
  for (int i = 0; i < kN; ++i) {
    std::snprintf(code, sizeof code, "%06d", i + 1);
    sz.push_back(Stock(code, "甲", 0, 10));
  }
  LoadStore(sz, {Stock("999999", "上证指数", 1, 3000)});
  // No today's bar from the snapshots (they change between the two runs).
  const long savedDate = ServerDate;
  ServerDate = 0;
  UserSettings.IndexSortNum = 1;
  std::strcpy(UserSettings.ZBSort[0], "MACD");
  WriteDayFile(1, "999999", Wave(40, 3000));
  for (int i = 0; i < kN; ++i) {
    std::snprintf(code, sizeof code, "%06d", i + 1);
    WriteDayFile(0, code, Wave(40, 10.0f + static_cast<float>(i % 17)));
  }
  std::vector<HisSortRow> serial;
  for (int workers : {1, 3}) {
    CHisIndexSortGrid g;
    g.workers = workers;
    g.rowCount = kN;
    for (int i = 0; i < kN; ++i) g.listItems[i] = g_pHqDataMgr->GetIndexByNumCode(i + 1, 0);
    g.m_nDate = Wave(40, 0)[30].lDate;
    int answers = 0;
    g.whileRunning = [&] {
      // An answer changing snapshots while the workers run.
      CurrQuote q{};
      q.fPrevClose = 10;
      q.fNow = 10.5f + 0.01f * static_cast<float>(answers % 10);
      g_pHqDataMgr->SetCurrQuote(0, answers % kN, &q, nullptr);
      ++answers;
    };
    g.Recalculate(0);
    if (workers == 1) {
      serial.assign(g.m_Rows, g.m_Rows + kN);
      continue;
    }
    EXPECT_EQ(0, std::memcmp(serial.data(), g.m_Rows, sizeof(HisSortRow) * kN));
    EXPECT_FALSE(IsHisNoValue(g.m_Rows[kN - 1].out[0]));
  }
  ServerDate = savedDate;
}

}  // namespace
