// Condition stock selection: the .cos file, the truth rule, the conditions' evaluation against a
// plain computation of the same formulas, the shared loading of equal periods, the date window,
// and a run on five workers against one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "formula/condselect.h"
#include "tests/formula/calcbars.h"
#include "tests/common/testfolders.h"

namespace {

CondSelItem Cond(const char* name, std::vector<float> params, int period) {
  CondSelItem c = {};
  std::snprintf(c.acName, sizeof c.acName, "%s", name);
  c.nParamNum = static_cast<int32_t>(params.size());
  for (size_t k = 0; k < params.size(); ++k) c.afParam[k] = params[k];
  c.nPeriod = period;
  return c;
}

std::vector<BYTE> CosHeader(BYTE join, BYTE version, int32_t count) {
  std::vector<BYTE> b = {join, version, 0, 0};
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(static_cast<uint32_t>(count) >> (8 * i)));
  return b;
}

void AppendRecord(std::vector<BYTE>* b, const CondSelItem& c) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&c);
  b->insert(b->end(), p, p + sizeof c);
}

TEST(CondFile, HeaderCountsVersionsAndChecks) {
  // 40 announced and present: 30 are taken.
  std::vector<BYTE> many = CosHeader(1, 2, 40);
  for (int i = 0; i < 40; ++i) AppendRecord(&many, Cond("MACD买入", {12, 26, 9}, 3));
  CondList list;
  EXPECT_EQ(30, ParseCosBytes(many.data(), many.size(), &list, nullptr));
  EXPECT_EQ(1, list.join);
  EXPECT_EQ(3, list.item[29].nPeriod);

  // Version 1: every condition on the day period, whatever its period field says.
  std::vector<BYTE> v1 = CosHeader(7, 1, 2);
  AppendRecord(&v1, Cond("KDJ买入", {9, 3}, 0));
  AppendRecord(&v1, Cond("均线金叉", {5, 20}, -55));
  ASSERT_EQ(2, ParseCosBytes(v1.data(), v1.size(), &list, nullptr));
  EXPECT_EQ(1, list.join);  // any non-zero byte is OR
  EXPECT_EQ(4, +list.item[0].nPeriod);
  EXPECT_EQ(4, list.item[1].nPeriod);

  // Records failing a check are dropped; a count beyond the bytes reads what is there.
  std::vector<BYTE> bad = CosHeader(0, 2, 9);
  CondSelItem noName = Cond("", {}, 4);
  CondSelItem tooMany = Cond("RSI买入", {6}, 4);
  tooMany.nParamNum = 17;
  CondSelItem unterminated = Cond("X", {}, 4);
  std::memset(unterminated.acName, 'A', sizeof unterminated.acName);
  CondSelItem badPeriod = Cond("RSI买入", {6}, 25);
  AppendRecord(&bad, noName);
  AppendRecord(&bad, tooMany);
  AppendRecord(&bad, unterminated);
  AppendRecord(&bad, badPeriod);
  AppendRecord(&bad, Cond("RSI买入", {6}, 4));
  int dropped = 0;
  EXPECT_EQ(0, ParseCosBytes(bad.data(), bad.size() - 3, &list, &dropped));  // last record cut
  EXPECT_EQ(4, dropped);
  ASSERT_EQ(1, ParseCosBytes(bad.data(), bad.size(), &list, &dropped));
  EXPECT_STREQ("RSI买入", list.item[0].acName);

  std::vector<BYTE> negative = CosHeader(0, 2, -1);
  EXPECT_EQ(-1, ParseCosBytes(negative.data(), negative.size(), &list, nullptr));
  EXPECT_EQ(-1, ParseCosBytes(negative.data(), 7, &list, nullptr));
}

TEST(CondFile, WritesVersionTwoAndReadsItBack) {
  CondList list;
  list.join = 1;
  list.Add(Cond("MACD买入", {8, 20, 6}, 4));
  list.Add(Cond("创新高", {}, 3));
  const std::string path = MakeTestRoot("condsel") + "/test.cos";
  std::string reason;
  ASSERT_TRUE(SaveCosFile(path.c_str(), list, &reason)) << reason;
  EXPECT_EQ(8u + 2 * 86, std::filesystem::file_size(path));
  FILE* f = std::fopen(path.c_str(), "rb");
  BYTE head[8] = {};
  ASSERT_EQ(8u, std::fread(head, 1, 8, f));
  std::fclose(f);
  EXPECT_EQ(1, head[0]);
  EXPECT_EQ(2, head[1]);
  EXPECT_EQ(2, head[4]);
  CondList back;
  ASSERT_EQ(2, LoadCosFile(path.c_str(), &back, nullptr));
  EXPECT_EQ(0, std::memcmp(&list.item[0], &back.item[0], 2 * sizeof(CondSelItem)));
  std::filesystem::remove(path);
  EXPECT_EQ(-2, LoadCosFile(path.c_str(), &back, nullptr));
  EXPECT_FALSE(SaveCosFile("/nonexistent-folder/x.cos", list, &reason));
  EXPECT_FALSE(reason.empty());
}

TEST(CondList, ThirtyFirstIsRefusedAndLinesRead) {
  CondList list;
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(list.Add(Cond("KDJ买入", {9}, 4)));
  EXPECT_FALSE(list.Add(Cond("KDJ买入", {9}, 4)));
  EXPECT_EQ(30, list.count);
  list.Remove(0);
  EXPECT_EQ(29, list.count);
  EXPECT_EQ("MACD买入 (12,26.50,9) 日线", CondLineText(Cond("MACD买入", {12, 26.5f, 9}, 4), "日线"));
  EXPECT_EQ("创新高 日线", CondLineText(Cond("创新高", {}, 4), "日线"));
}

// The local data a run checks: day, five-minute for the 5 to 60-minute periods, one-minute for
// any other minute period even beside a five-minute one.
TEST(CondList, DataKindOfThePeriods) {
  const struct {
    std::vector<int> periods;
    int kind;
  } cases[] = {{{}, 4},        {{4, 5, 6}, 4}, {{4, 0}, 0}, {{3, 1}, 0},
               {{4, 7}, 7},    {{0, 8}, 7},    {{8, 2}, 7}, {{12, 9}, 4}};
  for (const auto& k : cases) {
    CondList list;
    for (int p : k.periods) list.Add(Cond("KDJ买入", {9}, p));
    EXPECT_EQ(k.kind, CondDataKind(list)) << k.periods.size();
  }
}

TEST(CondTruth, MagnitudeAboveOneTenthAndNotInvalid) {
  struct Case {
    float v;
    bool truth;
  } cases[] = {{0.05f, false}, {-0.2f, true}, {VandelInvalid(), false}, {0.1f, false},
               {-0.1f, false}, {0.11f, true}, {1.0f, true}, {0.0f, false}, {NAN, false}};
  for (const Case& c : cases) EXPECT_EQ(c.truth, CondValueTrue(c.v)) << c.v;
}

// ---- Runs over an engine with the shipped formulas and bars served by the test.

// The test's own computations of the shipped conditions, on the last bar.
std::vector<double> Ema(const std::vector<double>& x, double n) {
  std::vector<double> y(x.size());
  for (size_t i = 0; i < x.size(); ++i) y[i] = i == 0 ? x[0] : (2 * x[i] + (n - 1) * y[i - 1]) / (n + 1);
  return y;
}
std::vector<double> Closes(const std::vector<CalcBarRecord>& bars) {
  std::vector<double> c;
  for (const CalcBarRecord& b : bars) c.push_back(b.fClose);
  return c;
}
bool MacdCrossAt(const std::vector<CalcBarRecord>& bars, size_t i, double s, double l, double m) {
  const std::vector<double> c = Closes(bars);
  const std::vector<double> es = Ema(c, s), el = Ema(c, l);
  std::vector<double> dif(c.size());
  for (size_t k = 0; k < c.size(); ++k) dif[k] = es[k] - el[k];
  const std::vector<double> dea = Ema(dif, m);
  return i >= 1 && dif[i] > dea[i] && dif[i - 1] <= dea[i - 1];
}
double Ma(const std::vector<double>& c, size_t i, size_t n) {
  double s = 0;
  for (size_t k = i + 1 - n; k <= i; ++k) s += c[k];
  return s / static_cast<double>(n);
}
bool MaCrossAt(const std::vector<CalcBarRecord>& bars, size_t i, size_t s, size_t l) {
  const std::vector<double> c = Closes(bars);
  if (i < l) return false;
  return Ma(c, i, s) > Ma(c, i, l) && Ma(c, i - 1, s) <= Ma(c, i - 1, l);
}

class CondRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.Init(QEL_PROGRAM_DIR, "", "", ""));
    engine_.RegisterCallBackFunc(&Bars::Data, nullptr, nullptr);
    Bars::series.clear();
    Bars::types.clear();
  }
  static std::vector<CondTarget> Market(int n, int bars) { return WalkMarket(n, bars); }
  CMainCalcInterface engine_;
};

TEST_F(CondRun, MatchesAPlainLoopAndTheWorkersMatchOneThread) {
  const std::vector<CondTarget> targets = Market(400, 160);
  CondList list;
  list.Add(Cond("MACD买入", {12, 26, 9}, 4));
  list.Add(Cond("均线金叉", {3, 10}, 4));
  for (int join : {0, 1}) {
    list.join = join;
    std::vector<int> expected;
    for (const CondTarget& t : targets) {
      const std::vector<CalcBarRecord>& b = Bars::series[t.code];
      const bool macd = MacdCrossAt(b, b.size() - 1, 12, 26, 9);
      const bool ma = MaCrossAt(b, b.size() - 1, 3, 10);
      if (join ? (macd || ma) : (macd && ma)) expected.push_back(t.index);
    }
    CondRunOptions opt;
    opt.join = join;
    opt.forwardAdjust = FALSE;
    std::vector<int> five, one;
    opt.workers = 5;
    ASSERT_EQ(kCondRunDone, CCondSelectRun::RunBlocking(&engine_, list, targets, opt, &five));
    opt.workers = 1;
    ASSERT_EQ(kCondRunDone, CCondSelectRun::RunBlocking(&engine_, list, targets, opt, &one));
    EXPECT_EQ(expected, five) << "join " << join;
    EXPECT_EQ(five, one);
    if (join) EXPECT_GT(expected.size(), 10u);  // the fixture selects something
  }
  // The stored values went into the day cells of the formula.
  EXPECT_EQ(3.0f, VandelGetParamValue(engine_.GetIndexInfo(1, "均线金叉"), 0, 4));
}

TEST_F(CondRun, EqualPeriodsShareOneLoadingAndMissingFormulasStop) {
  const std::vector<CondTarget> targets = Market(1, 120);
  CondList list;
  list.join = 1;
  list.Add(Cond("放量上涨", {}, 4));
  list.Add(Cond("连续上涨", {}, 4));
  list.Add(Cond("创新高", {}, 3));
  CondRunOptions opt;
  std::vector<float> scratch;
  std::vector<int> numbers;
  ASSERT_TRUE(PrepareConditions(&engine_, list, &numbers, nullptr));
  CCalcBase* calc = engine_.NewOneCalc(0, 0);
  list.join = 0;  // AND: every condition is computed unless one is false
  opt.join = 0;
  Bars::types.clear();
  EvaluateCondTarget(calc, targets[0], list, numbers, opt, &scratch);
  // A size query and one fetch per group: day for the first two, then 60 minutes (unless the
  // day group already rejected the security).
  ASSERT_GE(Bars::types.size(), 2u);
  EXPECT_EQ(4, Bars::types[0]);
  EXPECT_EQ(4, Bars::types[1]);
  for (size_t i = 2; i < Bars::types.size(); ++i) EXPECT_EQ(3, Bars::types[i]);
  engine_.DelOneCalc(&calc);

  CondList missing;
  missing.Add(Cond("MACD买入", {}, 4));
  missing.Add(Cond("macd买入", {}, 4));  // the name is compared exactly
  std::vector<int> hits;
  EXPECT_EQ(kCondRunMissingFormula, CCondSelectRun::RunBlocking(&engine_, missing, targets, opt, &hits));
}

TEST_F(CondRun, DateWindowCountsOnlyBarsInsideIt) {
  VandelCompileError err = {};
  ASSERT_GE(engine_.AddFormula("#FORMULA T高于百\n#KIND 1\nXG:C>100;\n#END\n", &err), 0);
  // One bar above 100, on 2020-01-10; the rest below.
  std::vector<CalcBarRecord> bars = Walk(3, 60);
  for (CalcBarRecord& b : bars) b.fClose = 50;
  bars[9].fClose = 120;
  ASSERT_EQ(10, bars[9].time.day);
  Bars::series["600001"] = bars;
  std::vector<CondTarget> targets = {{7, "600001", 1}};
  CondList list;
  list.join = 1;
  list.Add(Cond("T高于百", {}, 4));
  struct Case {
    BOOL window;
    LONG from, to;
    size_t hits;
  } cases[] = {{FALSE, 0, 0, 0},                 // the last bar alone is false
               {TRUE, 20200110, 20200110, 1},    // both ends included
               {TRUE, 20200111, 20200301, 0},    // true only one day before the start
               {TRUE, 20200101, 20200109, 0}};
  for (const Case& c : cases) {
    CondRunOptions opt;
    opt.join = 1;
    opt.dateWindow = c.window;
    opt.fromDate = c.from;
    opt.toDate = c.to;
    opt.workers = 2;
    std::vector<int> hits;
    ASSERT_EQ(kCondRunDone, CCondSelectRun::RunBlocking(&engine_, list, targets, opt, &hits));
    EXPECT_EQ(c.hits, hits.size()) << c.from;
  }
}

TEST_F(CondRun, AStoppedRunReportsStoppedWithoutHits) {
  const std::vector<CondTarget> targets = Market(300, 200);
  CondList list;
  list.join = 1;
  list.Add(Cond("MACD买入", {12, 26, 9}, 4));
  CondRunOptions opt;
  opt.workers = 2;
  CCondSelectRun run;
  ASSERT_EQ(kCondRunDone, run.Start(&engine_, list, targets, opt));
  run.Stop();
  while (!run.Wait(50)) {
  }
  if (run.Done() < 300) {
    EXPECT_EQ(kCondRunStopped, run.Status());
    EXPECT_TRUE(run.Result().empty());
  }
}

}  // namespace
