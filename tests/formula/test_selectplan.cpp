// Automatic selection plans: the plan record and its bounds, the due rule across midnight and
// days, the five parts of a list, a run on five workers against the test's own loop, and
// RunSelectPlan into the plan's sector with the per-sector mode of the sector reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "app/settings/periodtable.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "datastore/hisdatacache.h"
#include "formula/formulaglue.h"
#include "formula/selection/selectplan.h"
#include "formula/selection/selectplandlg.h"
#include "platform/ctl/ctltest.h"
#include "sectors/blocks/customblocks.h"
#include "store2_fixture.h"
#include "tests/common/resourcelib.h"
#include "tests/formula/calcbars.h"
#include "tests/platform_wnd/testapp.h"

namespace {

GroupRecord Group(short kind, short number, const char* name) {
  GroupRecord g{};
  g.nKind = kind;
  g.nNumber = number;
  std::snprintf(reinterpret_cast<char*>(g.Caller), sizeof g.Caller, "%s", name);
  return g;
}

TEST(SelectPlanRecord, FieldsAtTheirOffsetsAndBoundsOnReading) {
  SelectPlanInfo p;
  p.formula = "MACD买入信号超长名字";   // 20 bytes: cut to 13 without splitting a character
  p.period = 5;
  p.adjust = FALSE;
  p.groups = {Group(0, 0, "上证Ａ股"), Group(0, 2, "深证Ａ股")};
  p.bars = 300;
  p.sector = "策略一";
  p.lastRun = -600;
  p.interval = 10;
  FastXgPlan rec{};
  WriteSelectPlan(p, &rec);
  EXPECT_EQ(12u, std::strlen(reinterpret_cast<const char*>(rec.bytes)));
  EXPECT_STREQ("策略一", reinterpret_cast<const char*>(rec.bytes + 5527));
  EXPECT_EQ(10, rec.GetRepeat());
  EXPECT_EQ(-600, rec.GetCountdown());
  EXPECT_EQ(2, rec.bytes[5519]);
  for (int i = 5585; i < kFastXgPlanSize; ++i) ASSERT_EQ(0, rec.bytes[i]) << i;
  const SelectPlanInfo back = ReadSelectPlan(rec);
  EXPECT_EQ("MACD买入信号", back.formula);
  EXPECT_EQ(5, back.period);
  EXPECT_FALSE(back.adjust);
  ASSERT_EQ(2u, back.groups.size());
  EXPECT_EQ(2, +back.groups[1].nNumber);
  EXPECT_EQ(300, back.bars);
  EXPECT_EQ("策略一", back.sector);

  // A damaged record: counts beyond their ranges, texts without their zero.
  std::memset(rec.bytes, 'A', 14);
  std::memset(rec.bytes + 5527, 'B', 50);
  rec.bytes[5519] = 0xF4;   // 500 groups
  rec.bytes[5520] = 0x01;
  rec.bytes[5523] = 0x20;   // 20000 bars
  rec.bytes[5524] = 0x4E;
  rec.SetRepeat(5000);
  const SelectPlanInfo bad = ReadSelectPlan(rec);
  EXPECT_EQ(13u, bad.formula.size());
  EXPECT_EQ(49u, bad.sector.size());
  EXPECT_EQ(100u, bad.groups.size());
  EXPECT_EQ(10000, bad.bars);
  EXPECT_EQ(1440, bad.interval);
}

TEST(SelectPlanDue, IntervalsMidnightAndAnotherDay) {
  struct Case {
    LONG last, interval, now, lastDate, today;
    BOOL due;
  } cases[] = {
      {36000, 10, 36599, 0, 0, FALSE},               // 09:59 later than 10:00 + 9:59
      {36000, 10, 36600, 0, 0, TRUE},                // ten minutes on
      {86100, 10, 60, 0, 0, TRUE},                   // 23:55, then 00:01
      {36000, 10, 35000, 0, 0, TRUE},                // a last run in the future
      {-600, 10, 0, 0, 0, TRUE},                     // marked due
      {36000, 10, 36300, 20261229, 20261230, TRUE},  // run yesterday at 10:00, now 10:05
      {36000, 10, 36300, 20261230, 20261230, FALSE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.due, IsSelectPlanDue(c.last, c.interval, c.now, c.lastDate, c.today))
        << c.last << " " << c.now << " " << c.lastDate;
}

TEST(SelectPlanSlots, FiveContiguousPartsOfChunkCountOverFivePlusOne) {
  SelectPlanSlot s[kPlanWorkers];
  SplitSelectPlanSlots(7, s);
  const int want[kPlanWorkers][2] = {{0, 2}, {2, 4}, {4, 6}, {6, 7}, {7, 7}};
  for (int k = 0; k < kPlanWorkers; ++k) {
    EXPECT_EQ(want[k][0], s[k].first) << k;
    EXPECT_EQ(want[k][1], s[k].end) << k;
  }
  SplitSelectPlanSlots(0, s);
  for (const SelectPlanSlot& x : s) EXPECT_EQ(x.first, x.end);
}

class SelectPlanEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.Init(QEL_PROGRAM_DIR, "", "", ""));
    engine_.RegisterCallBackFunc(&Bars::Data, nullptr, nullptr);
    Bars::series.clear();
    VandelCompileError err = {};
    ASSERT_GE(engine_.AddFormula("#FORMULA 高于二十\n#KIND 1\nXG:C>20;\n#END\n", &err), 0);
    ASSERT_GE(engine_.AddFormula("#FORMULA 五日均线\n#KIND 1\nXG:MA(C,5)>0;\n#END\n", &err), 0);
  }
  static std::vector<CondTarget> Market(int n, int bars) { return WalkMarket(n, bars); }
  static std::vector<int> RunToEnd(CSelectPlanRun& run) {
    while (run.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    run.Join();
    std::vector<int> hits = run.Hits();
    std::sort(hits.begin(), hits.end());
    return hits;
  }
  CMainCalcInterface engine_;
};

TEST_F(SelectPlanEngine, FiveWorkersFindWhatTheLoopFindsAndTheBarCountIsPassed) {
  const std::vector<CondTarget> targets = Market(203, 80);
  std::vector<int> expect;
  for (const CondTarget& t : targets)
    if (Bars::series[t.code].back().fClose > 20) expect.push_back(t.index);
  ASSERT_FALSE(expect.empty());
  ASSERT_LT(expect.size(), targets.size());
  SelectPlanInfo plan;
  plan.formula = "高于二十";
  plan.adjust = FALSE;
  plan.bars = 0;
  CSelectPlanRun five, one;
  ASSERT_TRUE(five.Start(&engine_, plan, targets));
  EXPECT_EQ(expect, RunToEnd(five));
  EXPECT_EQ(203, five.Processed());
  ASSERT_TRUE(one.Start(&engine_, plan, targets, 1));
  EXPECT_EQ(expect, RunToEnd(one));

  // Three bars leave a five-day average without a value: nothing; all bars: every security.
  plan.formula = "五日均线";
  plan.bars = 3;
  ASSERT_TRUE(five.Start(&engine_, plan, targets));
  EXPECT_TRUE(RunToEnd(five).empty());
  plan.bars = 0;
  ASSERT_TRUE(five.Start(&engine_, plan, targets));
  EXPECT_EQ(targets.size(), RunToEnd(five).size());

  // An unknown formula selects nothing; the names are compared ignoring case.
  plan.formula = "没有这个";
  ASSERT_TRUE(five.Start(&engine_, plan, targets));
  EXPECT_TRUE(RunToEnd(five).empty());
  EXPECT_GE(FindPlanFormula(&engine_, "高于二十"), 0);
}

// RunSelectPlan over a store: plans into custom sectors through the progress window, due or not,
// a cancel in the second of three plans, and the sector reader's per-sector mode.
class SelectPlanRunTest : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    ResetPeriodTable();
    ASSERT_TRUE(UseTestResourceLibrary());
    std::vector<StockInfo> sh;
    for (int i = 0; i < 30; ++i) {
      char code[8];
      std::snprintf(code, sizeof code, "%06d", 600000 + i);
      sh.push_back(Stock(code, "沪股", 1, 10));
    }
    LoadStore({Stock("000001", "深股", 0, 10)}, sh);
    Bars::series.clear();
    unsigned seed = 1;
    for (const StockInfo& s : sh) Bars::series[std::string(s.Code, 6)] = Walk(seed++, 120);
    Bars::series["000001"] = Walk(99, 120);
    ASSERT_TRUE(engine_.Init(QEL_PROGRAM_DIR, "", "", ""));
    engine_.RegisterCallBackFunc(&Bars::Data, nullptr, nullptr);
    VandelCompileError err = {};
    ASSERT_GE(engine_.AddFormula("#FORMULA 高于二十\n#KIND 1\nXG:C>20;\n#END\n", &err), 0);
    saved_ = g_pCalcInterface;
    g_pCalcInterface = &engine_;
    SetCustomBlockReader(&GetCustomBlockGp);
    InstallSelectPlanRunner();
    SetSelectPlanClock(&Clock);
    std::filesystem::create_directories(UserPath("blocknew"));
    const char* names[3][2] = {{"策略一", "CL1"}, {"策略二", "CL2"}, {"策略三", "CL3"}};
    for (int i = 0; i < 3; ++i) {
      BlockCfgEntry e{};
      std::strcpy(e.Name, names[i][0]);
      std::strcpy(e.Stem, names[i][1]);
      g_BlockCfg[i] = e;
      WriteBytes(UserPath(std::string("blocknew\\") + names[i][1] + ".blk"), "1600029\r\n");
    }
    g_nBlockNum = 3;
    g_FastXgPlans.clear();
    for (int i = 0; i < 3; ++i) g_FastXgPlans.push_back(Plan(names[i][0]));
    s_seconds = 10 * 3600;
  }
  // The progress window's first tick, as its timer gives it.
  static void Tick(QelCtlTest::Scope& scope) {
    scope.AnswerDialog(CSelectPlanRunDlg::IDD, [](CWnd* d) { d->SendMessage(WM_TIMER, CSelectPlanRunDlg::kTimer, 0); });
  }
  void TearDown() override {
    SetSelectPlanRunner(nullptr);
    SetSelectPlanClock(nullptr);
    SetCustomBlockReader(nullptr);
    g_pCalcInterface = saved_;
    g_FastXgPlans.clear();
    g_nBlockNum = 0;
    UserSettings.AutoXGCalcAll = 0;
    Store2Test::TearDown();
  }
  static FastXgPlan Plan(const char* sector) {
    SelectPlanInfo p;
    p.formula = "高于二十";
    p.adjust = FALSE;
    p.bars = 0;
    p.groups = {Group(0, 0, "上证Ａ股")};
    p.sector = sector;
    p.interval = 10;
    p.lastRun = -600;
    FastXgPlan rec{};
    WriteSelectPlan(p, &rec);
    return rec;
  }
  static void Clock(SYSTEMTIME* st) {
    if (s_pressAtClock)
      if (CSelectPlanRunDlg* d = CSelectPlanRunDlg::Active()) d->OnCancel();
    *st = SYSTEMTIME{};
    st->wYear = 2026;
    st->wMonth = 12;
    st->wDay = 30;
    st->wHour = static_cast<WORD>(s_seconds / 3600);
    st->wMinute = static_cast<WORD>(s_seconds / 60 % 60);
    st->wSecond = static_cast<WORD>(s_seconds % 60);
  }
  std::vector<int> Members(int sectorCode) {
    g_HisDataCache.ClearLists();
    std::vector<int> m(100);
    m.resize(static_cast<size_t>(GetCustomBlockGp(sectorCode + 2, m.data(), 100, FALSE)));
    std::sort(m.begin(), m.end());
    return m;
  }
  std::vector<int> Expected() {
    std::vector<int> out;
    for (int index = 0; index <= 30; ++index) {
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
      if (s && s->nMarket == 1 && Bars::series[std::string(s->Code, 6)].back().fClose > 20) out.push_back(index);
    }
    return out;
  }
  static inline LONG s_seconds = 0;
  static inline bool s_pressAtClock = false;
  CMainCalcInterface engine_;
  CMainCalcInterface* saved_ = nullptr;
};

TEST_F(SelectPlanRunTest, APlanFillsItsSectorOnceDueAndTheReaderRunsItInTheSectorMode) {
  const std::vector<int> expect = Expected();
  ASSERT_FALSE(expect.empty());
  const std::vector<int> before = Members(1);
  QelCtlTest::Scope scope;
  Tick(scope);
  ASSERT_EQ(1, RunSelectPlan("策略一", FALSE, FALSE));
  EXPECT_EQ(expect, Members(0));
  EXPECT_EQ(before, Members(1));   // the other plans' sectors are untouched
  EXPECT_EQ(10 * 3600, ReadSelectPlan(g_FastXgPlans[0]).lastRun);
  EXPECT_EQ(20261230, SelectPlanRunDate("策略一"));
  EXPECT_EQ(0, RunSelectPlan("没有方案", FALSE, FALSE));

  // Not due five minutes on: nothing runs and the sector stays as it is.
  WriteBytes(UserPath("blocknew\\CL1.blk"), "1600029\r\n");
  s_seconds += 300;
  EXPECT_EQ(1, RunSelectPlan("策略一", FALSE, FALSE));
  EXPECT_EQ(std::vector<int>{g_pHqDataMgr->GetIndexBySetCode("1600029")}, Members(0));
  // Forced, it runs.
  EXPECT_EQ(1, RunSelectPlan("策略一", FALSE, TRUE));
  EXPECT_EQ(expect, Members(0));

  // The per-sector mode: reading the second plan's sector runs it first.
  UserSettings.AutoXGCalcAll = 0;
  g_HisDataCache.ClearLists();
  std::vector<int> read(100);
  read.resize(static_cast<size_t>(GetCustomBlockGp(3, read.data(), 100, TRUE)));
  std::sort(read.begin(), read.end());
  EXPECT_EQ(expect, read);
}

TEST_F(SelectPlanRunTest, ACancelInTheSecondOfThreePlansLeavesTheSecondAndThirdSectors) {
  const std::vector<int> expect = Expected();
  const std::vector<int> before = Members(1);
  ASSERT_NE(expect, before);
  QelCtlTest::Scope scope;
  Tick(scope);
  // The first plan's end reads the clock: the stop is pressed there, before the second starts.
  s_pressAtClock = true;
  EXPECT_EQ(0, RunSelectPlan(nullptr, TRUE, FALSE));
  s_pressAtClock = false;
  EXPECT_EQ(expect, Members(0));
  EXPECT_EQ(before, Members(1));
  EXPECT_EQ(before, Members(2));
  EXPECT_EQ(nullptr, CSelectPlanRunDlg::Active());
}

}  // namespace
