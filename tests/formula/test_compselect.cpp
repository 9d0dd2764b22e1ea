// Comprehensive selection: the .czs archive byte for byte, the operators and the combination
// table, the ranking picks, the data items, and runs over the shipped formulas against the test's
// own computation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "formula/selection/compselect.h"
#include "tests/common/testfolders.h"

namespace {

// Securities, snapshots and the day the test says.
class FakeHost : public CompSelectHost {
 public:
  // std::map keeps the addresses of its entries when others are added, so the pointers that Stock
  // hands out stay valid. Quote depends on this, since it compares addresses.
  std::map<int, StockInfo> stocks;
  std::map<int, CurrQuote> quotes;
  LONG today = 20240315;
  const StockInfo* Stock(int index) override {
    auto it = stocks.find(index);
    return it == stocks.end() ? nullptr : &it->second;
  }
  // Finds the security by the address of its StockInfo and not by its code, so a copy of the
  // record gets FALSE even when a quote exists. On FALSE *out is left as it was.
  BOOL Quote(const StockInfo* info, CurrQuote* out) override {
    for (auto& [i, s] : stocks)
      if (&s == info && quotes.count(i)) {
        *out = quotes[i];
        return TRUE;
      }
    return FALSE;
  }
  BOOL IsIndex(const StockInfo*) override { return FALSE; }
  int ElapsedMinutes(const StockInfo*) override { return 120; }
  LONG Today() override { return today; }
};

CompSelectCond Cond(int kind, int number, int op, CompSelectOperand left,
                    std::vector<CompSelectOperand> right, int date, std::string text) {
  CompSelectCond c;
  c.kind = kind;
  c.number = number;
  c.op = static_cast<int16_t>(op);
  c.left = left;
  c.right = std::move(right);
  c.date = date;
  c.text = std::move(text);
  return c;
}
CompSelectOperand Line(int item) {
  CompSelectOperand o;
  o.source = kCompSrcLine;
  o.item = static_cast<int16_t>(item);
  return o;
}
// The item keeps its default: in a data condition the item's id travels in the condition's number,
// such as 47 in Cond(2, 47, ...).
CompSelectOperand DataLeft() {
  CompSelectOperand o;
  o.source = kCompSrcData;
  return o;
}

TEST(CzsArchive, RoundTripIsByteExactAndLengthsTakeTheirForms) {
  FakeHost host;
  CCompSelectEngine e(nullptr, nullptr, &host);
  e.AppendCondition(Cond(0, 12, 6, Line(0), {Line(1)}, 20240301, "24-03-01 MACD(12,26,9):DIF上穿DEA"));
  e.AppendCondition(Cond(2, 47, 4, DataLeft(), {CompSelectOperand::Const(30)}, 20240315,
                         "24-03-15 涨幅排名前30%"));
  // These four texts sit on both sides of the points where the length changes form: 254 is the
  // last to fit one byte, 255 the first to need 0xFF and 16 bits, 0xFFFD the last in that form,
  // and 0xFFFE the first to need 0xFF, 0xFFFF and 32 bits.
  e.AppendCondition(Cond(1, 3, -1, Line(0), {}, 20240315, std::string(254, 'a')));
  e.AppendCondition(Cond(1, 3, -1, Line(0), {}, 20240315, std::string(255, 'b')));
  e.AppendCondition(Cond(3, 1, -1, Line(0), {}, 20240315, std::string(0xFFFD, 'c')));
  e.AppendCondition(Cond(3, 1, -1, Line(0), {}, 20240315, std::string(0xFFFE, 'd')));
  std::vector<BYTE> bytes;
  e.StorePlan(&bytes, FALSE);

  // The third text's length: one byte (254); the fourth: 0xFF then 255 in 16 bits.
  size_t at = 4;
  // The 4 bytes before the first condition are the count. A condition has 26 fixed bytes plus 8
  // per right operand, so one operand makes 34, and the text's length starts right after them.
  auto skipCond = [&](size_t rights) { at += 4 + 4 + 2 + 8 + 4 + 4 + 8 * rights; };
  skipCond(1);
  // Skipping one length byte is enough because the first two texts are far shorter than 255.
  // size() counts bytes, not characters, which is also what the archive's length counts.
  at += 1 + e.Condition(0).text.size();
  skipCond(1);
  at += 1 + e.Condition(1).text.size();
  skipCond(0);
  EXPECT_EQ(254, bytes[at]);
  at += 1 + 254;
  skipCond(0);
  EXPECT_EQ(0xFF, bytes[at]);
  EXPECT_EQ(255, bytes[at + 1] | bytes[at + 2] << 8);
  at += 3 + 255;
  skipCond(0);
  EXPECT_EQ(0xFF, bytes[at]);
  EXPECT_EQ(0xFFFD, bytes[at + 1] | bytes[at + 2] << 8);
  at += 3 + 0xFFFD;
  skipCond(0);
  EXPECT_EQ(0xFF, bytes[at]);
  EXPECT_EQ(0xFFFF, bytes[at + 1] | bytes[at + 2] << 8);
  // The top byte is cast before the shift because a byte shifted left by 24 as an int could reach
  // the sign bit.
  EXPECT_EQ(0xFFFEu, bytes[at + 3] | bytes[at + 4] << 8 | bytes[at + 5] << 16 | static_cast<uint32_t>(bytes[at + 6]) << 24);
  at += 7 + 0xFFFE;
  EXPECT_EQ(0, bytes[at]);  // the empty note
  EXPECT_EQ(at + 1, bytes.size());

  // Through a file and back: the same bytes.
  const std::string path = MakeTestRoot("czs") + "/my1.czs";
  std::string reason;
  ASSERT_TRUE(e.SavePlanFile(path.c_str(), FALSE, &reason)) << reason;
  CCompSelectEngine back(nullptr, nullptr, &host);
  ASSERT_EQ(1, back.LoadPlanFile(path.c_str()));
  ASSERT_EQ(6, back.ConditionCount());
  std::vector<BYTE> again;
  back.StorePlan(&again, FALSE);
  EXPECT_EQ(bytes, again);
  EXPECT_EQ(30.0f, back.Condition(1).right[0].ConstValue());
  // AddRankCondition was not called on this engine, so the ranking has to be recognised from the
  // loaded conditions. It is the one at position 1, kind 2 with operator 4; the other five count
  // as plain.
  EXPECT_TRUE(back.RegisterRankConditions());
  EXPECT_EQ(std::vector<int>{1}, back.RankPositions());
  EXPECT_EQ(5, back.CountPlainConditions());
  EXPECT_EQ(-1, back.LoadPlanFile((path + ".none").c_str()));
  EXPECT_FALSE(e.SavePlanFile("/nonexistent-folder/x.czs", FALSE, &reason));
  EXPECT_FALSE(reason.empty());
}

TEST(CzsArchive, ResetDatesLoadAsTodayAndDamageIsRefusedWhole) {
  FakeHost host;
  CCompSelectEngine e(nullptr, nullptr, &host);
  e.AppendCondition(Cond(0, 12, 6, Line(0), {Line(1)}, 20240301, "24-03-01 MACD:DIF上穿DEA 24-03-01 "));
  e.AppendCondition(Cond(3, 2, -1, Line(0), {}, 20231231, "23-12-31 两阳夹一阴"));
  std::vector<BYTE> bytes;
  e.StorePlan(&bytes, TRUE);
  // Today moves between storing and loading, so the dates expected below can only come from the
  // day of loading.
  host.today = 20250107;
  CCompSelectEngine back(nullptr, nullptr, &host);
  ASSERT_TRUE(back.LoadPlan(bytes.data(), bytes.size()));
  EXPECT_EQ(20250107, back.Condition(0).date);
  EXPECT_EQ("25-01-07 MACD:DIF上穿DEA 25-01-07 ", back.Condition(0).text);
  EXPECT_EQ("25-01-07 两阳夹一阴", back.Condition(1).text);
  // The dates kept by the plan that was stored.
  EXPECT_EQ(20240301, e.Condition(0).date);

  // Cut anywhere, or with a byte too many: refused, and the plan stays as it was.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    // Each shorter length must fail, 0 included, and the two conditions loaded before must
    // survive: a failed load may not leave a partly read plan behind.
    EXPECT_FALSE(back.LoadPlan(bytes.data(), cut)) << cut;
    ASSERT_EQ(2, back.ConditionCount());
  }
  std::vector<BYTE> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(back.LoadPlan(longer.data(), longer.size()));
  std::vector<BYTE> badKind = bytes;
  // Byte 4 is the low byte of the first condition's kind, right after the count.
  badKind[4] = 9;
  EXPECT_FALSE(back.LoadPlan(badKind.data(), badKind.size()));
  std::vector<BYTE> hugeCount = bytes;
  // Byte 3 is the high byte of the little-endian count, so 2 becomes 0x7F000002. That is still
  // positive, so a test for a negative count would not catch it.
  hugeCount[3] = 0x7F;
  EXPECT_FALSE(back.LoadPlan(hugeCount.data(), hugeCount.size()));
  EXPECT_EQ(2, back.ConditionCount());

  std::string t = "no-blank";
  CCompSelectEngine::FixTextDate(&t, 20240101);
  EXPECT_EQ("no-blank", t);
}

TEST(CompCombine, TableCellByCell) {
  const int P = kCompPending, O = 5;
  const int xs[] = {1, 0, -1, P, O};
  struct Row {
    // c is the result so far; the arrays hold the outcome for the new results in the order of xs.
    // A pending c takes over a new 1, 0 or -1, a pending or unknown x leaves c alone, and an
    // unknown c stays. 1 joined with -1 gives 0 either way, while 0 joined with 1 gives 0 under
    // AND and 1 under OR.
    int c;
    int andV[5];
    int orV[5];
  } rows[] = {
      {P, {1, 0, -1, P, P}, {1, 0, -1, P, P}},
      {0, {0, 0, 0, 0, 0}, {1, 0, -1, 0, 0}},
      {1, {1, 0, 0, 1, 1}, {1, 1, 0, 1, 1}},
      {-1, {0, 0, -1, -1, -1}, {0, -1, -1, -1, -1}},
      {O, {O, O, O, O, O}, {O, O, O, O, O}},
  };
  for (const Row& r : rows)
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(r.andV[k], CompCombine(r.c, xs[k], false)) << r.c << " and " << xs[k];
      EXPECT_EQ(r.orV[k], CompCombine(r.c, xs[k], true)) << r.c << " or " << xs[k];
    }
}

TEST(CompOperators, RulesToleranceAndValidity) {
  const float I = VandelInvalid();
  struct Case {
    // Equality (0) accepts a difference of 0.00005 but not 0.0002, and 1 asks for more than that
    // tolerance. Operator 6 needs the previous value below: {1, 3} crosses {2, 2}, {2, 3} starts
    // level and does not, and a single value has no predecessor. 10 and 11 find a dip and a peak
    // in three left values. 3 is a ranking pick, which one security's values cannot decide, so it
    // does not hold here.
    int op;
    std::vector<float> L, R;
    bool holds;   // at the last position
  } cases[] = {
      {0, {1.0f}, {1.00005f}, true},   {0, {1.0f}, {1.0002f}, false},  {0, {I}, {I}, false},
      {1, {1.0002f}, {1.0f}, true},    {1, {1.00005f}, {1.0f}, false}, {2, {1.0f}, {1.0002f}, true},
      {6, {1, 3}, {2, 2}, true},       {6, {2, 3}, {2, 2}, false},     {6, {I, 3}, {2, 2}, false},
      {6, {3}, {2}, false},            {7, {3, 1}, {2, 2}, true},      {8, {1, 0}, {9, 2}, true},
      {8, {1, 0}, {9, I}, false},      {9, {3, 0}, {0, 2}, true},      {10, {3, 1, 2}, {0, 0, 0}, true},
      {10, {3, I, 2}, {3, I, 2}, false}, {10, {1, 2}, {1, 2}, false},  {11, {1, 3, 2}, {0, 0, 0}, true},
      {3, {1}, {1}, false},            {12, {1}, {1}, false},
  };
  for (const Case& c : cases) {
    const int t = static_cast<int>(c.L.size()) - 1;
    EXPECT_EQ(c.holds, CompOperatorHolds(c.op, c.L.data(), c.R.data(), t)) << "op " << c.op;
  }
}

TEST(CompDataItems, DatedAndLiveFigures) {
  StockInfo s = {};
  s.fFinance[0] = 10000;   // ZGB
  s.fFinance[26] = 2000;   // JLY
  s.fReportMonths = 6;
  s.fLTAG = 5000;
  s.fVolUnit = 100;
  CurrQuote q = {};
  q.fPrevClose = 10;
  q.fNow = 11;
  q.fHigh = 11.5f;
  q.fLow = 9.5f;
  q.dwVolume = 25000;
  std::vector<CalcBarRecord> bars(8);
  // Position 5 gets close 15, high 16, low 14 and volume 600, the figures behind the dated checks.
  for (int i = 0; i < 8; ++i) {
    bars[static_cast<size_t>(i)] = CalcBarRecord{};
    bars[static_cast<size_t>(i)].fClose = 10.0f + i;
    bars[static_cast<size_t>(i)].fHigh = 11.0f + i;
    bars[static_cast<size_t>(i)].fLow = 9.0f + i;
    bars[static_cast<size_t>(i)].fVolume = 100.0f * (i + 1);
  }
  CompDataInput live;
  // The input holds pointers, and dated copies them, so later changes to s and q show through
  // without building the inputs again.
  live.info = &s;
  live.quote = &q;
  live.bars = bars.data();
  live.n = 8;
  live.elapsedMinutes = 120;
  CompDataInput dated = live;
  dated.dated = true;
  // d counts back from the newest bar: 8 - 1 - 2 = 5.
  dated.d = 2;   // the date's bar: position 5, close 15, previous close 14

  EXPECT_FLOAT_EQ(10.0f, CompDataItemValue(47, live));
  EXPECT_FLOAT_EQ((15.0f - 14.0f) / 14.0f * 100, CompDataItemValue(47, dated));  // by the prior close
  EXPECT_FLOAT_EQ(15.0f, CompDataItemValue(40, dated));
  EXPECT_FLOAT_EQ(14.0f, CompDataItemValue(44, dated));
  // The date's range, 16 - 14, is divided by its own close, unlike item 47, which takes the
  // previous close. The live figure does take the previous close: (11.5 - 9.5) / 10 is 20 percent.
  EXPECT_FLOAT_EQ(2.0f / 15.0f * 100, CompDataItemValue(48, dated));
  EXPECT_FLOAT_EQ(20.0f, CompDataItemValue(48, live));
  // 2000 / 10000 as reported; item 49 below first scales the same earnings to a year by 12 / 6.
  EXPECT_FLOAT_EQ(0.2f, CompDataItemValue(27, live));
  // P/E: E = 2000 * 12 / 6 / 10000 = 0.4.
  EXPECT_FLOAT_EQ(11.0f / 0.4f, CompDataItemValue(49, live));
  EXPECT_FLOAT_EQ(15.0f / 0.4f, CompDataItemValue(49, dated));
  EXPECT_FLOAT_EQ(600.0f * 100 / (5000 * 100), CompDataItemValue(50, dated));
  // Volume ratio: 5 * 600 / (200 + 300 + 400 + 500 + 600).
  EXPECT_FLOAT_EQ(5.0f * 600 / 2000, CompDataItemValue(51, dated));
  s.lVolBase = 50;
  // The live ratio compares the average volume per elapsed minute with lVolBase: 25000 / 120 is
  // about 208.3, and divided by 50 about 4.17.
  EXPECT_FLOAT_EQ(25000.0f / 120 / 50, CompDataItemValue(51, live));
  for (int id : {60, 65, 99}) EXPECT_TRUE(VandelIsInvalid(CompDataItemValue(id, live))) << id;
  // Without a previous close the percentage has no divisor, so the item must answer with the
  // invalid value and not with 0 or an infinity.
  q.fPrevClose = 0;
  EXPECT_TRUE(VandelIsInvalid(CompDataItemValue(47, live)));
  q.fNow = 0;
  EXPECT_TRUE(VandelIsInvalid(CompDataItemValue(40, live)));
  s.fFinance[0] = 1;
  EXPECT_TRUE(VandelIsInvalid(CompDataItemValue(27, live)));
  EXPECT_EQ(nullptr, FindSelectDataItem(2));
  ASSERT_NE(nullptr, FindSelectDataItem(51));
  EXPECT_STREQ("倍", FindSelectDataItem(51)->pszUnit);
}

// ---- Runs with the shipped formulas: bars served by the test through the data callback.
struct Bars {
  // The callback is a plain function without an object, so its bars live in a static map. The map
  // outlasts a test, which is why SetUp clears it.
  static std::map<std::string, std::vector<CalcBarRecord>> series;
  static int Data(char* code, short, short type, void* buf, short count, tag_NTime, tag_NTime, BYTE,
                  DWORD_PTR reserved) {
    if (type > 24) return 0;
    auto it = series.find(code ? code : "");
    if (it == series.end()) return 0;
    const int n = static_cast<int>(it->second.size());
    // A count of -1 or a null buffer asks for the number of bars; nothing is copied.
    if (count == -1 || !buf) return n;
    // count is a short and cannot exceed 32767, so a non-zero reserved gives the capacity in its
    // place.
    const int cap = reserved ? static_cast<int>(reserved) : count;
    const int take = std::min(cap, n);
    // Copies the newest bars in time order: with 300 held and room for 100, positions 200 to 299.
    std::memcpy(buf, it->second.data() + (n - take), static_cast<size_t>(take) * sizeof(CalcBarRecord));
    return take;
  }
};
std::map<std::string, std::vector<CalcBarRecord>> Bars::series;

LONG DateOf(int i) {   // bar i: 28 days a month from 2020-01-01
  // 336 is 12 months of 28 days, so the dates rise with i and exist in any month. Bar 299 is
  // 20201120: 299 / 28 is 10, hence month 11, and 299 % 28 is 19, hence day 20.
  return (2020 + i / 336) * 10000L + (i / 28 % 12 + 1) * 100L + (i % 28 + 1);
}
std::vector<CalcBarRecord> Walk(unsigned seed, int n) {
  std::vector<CalcBarRecord> out(static_cast<size_t>(n));
  double price = 10 + seed % 17;
  unsigned s = seed * 2654435761u + 1;
  for (int i = 0; i < n; ++i) {
    s = s * 1103515245u + 12345u;
    // The random part runs from -1000 to 1000, so a step is at most 3 percent and the price stays
    // positive. Unsigned arithmetic wraps in a defined way, so a seed gives the same series in
    // each run.
    price *= 1.0 + ((static_cast<int>((s >> 16) % 2001) - 1000) / 1000.0) * 0.03;
    CalcBarRecord& b = out[static_cast<size_t>(i)];
    b = CalcBarRecord{};
    const LONG d = DateOf(i);
    b.time.year = static_cast<WORD>(d / 10000);
    b.time.month = static_cast<BYTE>(d / 100 % 100);
    b.time.day = static_cast<BYTE>(d % 100);
    b.fOpen = b.fHigh = b.fLow = b.fClose = static_cast<float>(price);
    b.fVolume = 1000;
  }
  return out;
}
std::vector<double> Ema(const std::vector<double>& x, double n) {
  std::vector<double> y(x.size());
  for (size_t i = 0; i < x.size(); ++i) y[i] = i == 0 ? x[0] : (2 * x[i] + (n - 1) * y[i - 1]) / (n + 1);
  return y;
}
// DIF crossing above DEA at bar i, with the engine's tolerance.
bool MacdCrossAt(const std::vector<CalcBarRecord>& bars, size_t i) {
  std::vector<double> c;
  for (const CalcBarRecord& b : bars) c.push_back(b.fClose);
  const std::vector<double> es = Ema(c, 12), el = Ema(c, 26);
  std::vector<double> dif(c.size());
  for (size_t k = 0; k < c.size(); ++k) dif[k] = es[k] - el[k];
  const std::vector<double> dea = Ema(dif, 9);
  // i >= 1 comes first because i - 1 would wrap at 0. A DIF within 0.0001 of DEA counts as neither
  // below nor above, so a bar that starts or ends in that band is no cross.
  return i >= 1 && dif[i - 1] + 0.0001 < dea[i - 1] && dif[i] > dea[i] + 0.0001;
}

class CompRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.Init(QEL_PROGRAM_DIR, "", "", ""));
    engine_.RegisterCallBackFunc(&Bars::Data, nullptr, nullptr);
    calc_ = engine_.NewOneCalc(0, 0);
    ASSERT_NE(nullptr, calc_);
    macd_ = engine_.GetIndexNo(VANDEL_KIND_TECH, "MACD");
    ASSERT_GE(macd_, 0);
    Bars::series.clear();
    // This code is not among the host's securities, so Run does not visit it; its bars carry the
    // same dates as theirs.
    Bars::series["999999"] = Walk(999, kBars);
    for (int i = 0; i < kStocks; ++i) {
      StockInfo s = {};
      std::snprintf(s.Code, sizeof s.Code, "%06d", 600000 + i);
      s.nMarket = 1;
      host_.stocks[i] = s;
      Bars::series[s.Code] = Walk(static_cast<unsigned>(i + 1), kBars);
    }
  }
  void TearDown() override { engine_.DelOneCalc(&calc_); }

  // Runs the plan over every security; the selected indices.
  std::vector<int> Run(CCompSelectEngine& e, LONG end) {
    // The range and the reference offset are set before the buffers are prepared, and the
    // securities follow. The buffers are left to the caller, because ApplyRankings runs after this
    // and before FreeRunBuffers.
    e.SetRunRange(20000101, end, 4);
    e.ReadRefOffset();
    e.PrepareRun();
    e.MarkKinds();
    std::vector<int> hits;
    for (int i = 0; i < kStocks; ++i) {
      e.SetStock(i);
      // A security whose bars do not load is not evaluated. Hits are collected by rising index, so
      // they compare directly with lists built by the same loop.
      if (e.LoadStockData() && e.EvaluateStock()) hits.push_back(i);
    }
    return hits;
  }
  CompSelectCond MacdCross(LONG date) {
    return Cond(0, macd_, 6, Line(0), {Line(1)}, static_cast<int>(date), "MACD:DIF上穿DEA");
  }

  static constexpr int kBars = 300;
  static constexpr int kStocks = 120;
  CMainCalcInterface engine_;
  CCalcBase* calc_ = nullptr;
  int macd_ = -1;
  FakeHost host_;
};

TEST_F(CompRun, CrossOnTheLastBarAndTenBarsBackMatchTheTestsLoop) {
  for (int back : {0, 10}) {
    const size_t at = kBars - 1 - static_cast<size_t>(back);
    CCompSelectEngine e(&engine_, calc_, &host_);
    e.AppendCondition(MacdCross(DateOf(static_cast<int>(at))));
    const std::vector<int> hits = Run(e, DateOf(kBars - 1));
    std::vector<int> expect;
    for (int i = 0; i < kStocks; ++i)
      if (MacdCrossAt(Bars::series[host_.stocks[i].Code], at)) expect.push_back(i);
    EXPECT_EQ(expect, hits) << back;
    // Two empty lists would compare equal and prove nothing, so the series must contain at least
    // one cross.
    EXPECT_FALSE(expect.empty()) << back;
    // The offset is the number of bars from the condition's date to the newest: 20201110 against
    // 20201120 gives 10.
    EXPECT_EQ(back, e.DateOffset());
    e.FreeRunBuffers();
  }
  // A date after the newest bar judges the newest bar.
  CCompSelectEngine late(&engine_, calc_, &host_);
  late.AppendCondition(MacdCross(20991231));
  std::vector<int> expect;
  for (int i = 0; i < kStocks; ++i)
    if (MacdCrossAt(Bars::series[host_.stocks[i].Code], kBars - 1)) expect.push_back(i);
  EXPECT_EQ(expect, Run(late, DateOf(kBars - 1)));
  EXPECT_EQ(0, late.DateOffset());
  // Between runs nothing loads.
  late.FreeRunBuffers();
  late.SetStock(0);
  EXPECT_EQ(0, late.LoadStockData());
}

TEST_F(CompRun, AndOrAndRankingPicks) {
  const LONG last = DateOf(kBars - 1);
  auto closeRank = [&](int op, float n) {
    CompSelectOperand close;
    close.source = kCompSrcPrice;
    close.item = 3;
    return Cond(0, macd_, op, close, {CompSelectOperand::Const(n)}, static_cast<int>(last), "rank");
  };
  std::vector<std::pair<float, int>> closes;
  for (int i = 0; i < kStocks; ++i) closes.push_back({Bars::series[host_.stocks[i].Code].back().fClose, i});
  // Largest close first, so closes[0] is rank 1 and closes[kStocks - 1] the smallest.
  std::stable_sort(closes.begin(), closes.end(), [](auto& a, auto& b) { return a.first > b.first; });

  struct Case {
    // 4 picks the n largest, 3 the single security at rank n, and 5 the n smallest, beginning with
    // the smallest. Rank 121 of 120 does not exist and picks nothing.
    int op;
    float n;
    std::vector<int> expect;
  };
  std::vector<Case> cases = {
      {4, 5, {closes[0].second, closes[1].second, closes[2].second, closes[3].second, closes[4].second}},
      {3, 2, {closes[1].second}},
      {5, 2, {closes[kStocks - 1].second, closes[kStocks - 2].second}},
      {3, kStocks + 1, {}},
  };
  std::vector<int> all;
  for (auto& c : closes) all.push_back(c.second);
  // Asking for 170 of 120 returns the whole list in rank order.
  cases.push_back({4, kStocks + 50, all});
  for (const Case& k : cases) {
    CCompSelectEngine e(&engine_, calc_, &host_);
    // The position is registered before the condition is appended, and it is the position the
    // condition will take.
    e.AddRankCondition(0);
    e.AppendCondition(closeRank(k.op, k.n));
    e.SetCombineMode(1);
    EXPECT_TRUE(e.RegisterRankConditions());
    EXPECT_TRUE(Run(e, last).empty());   // a pending result alone selects nothing
    // OR with one ranking condition alone: exactly the picks.
    std::vector<int> list(kStocks, -1);
    // No plain hits are passed in, so the list is pure output. It needs room for all the
    // securities, since the last case returns 120.
    EXPECT_EQ(static_cast<int>(k.expect.size()), e.ApplyRankings(FALSE, kStocks, 0, list.data()));
    list.resize(k.expect.size());
    EXPECT_EQ(k.expect, list) << k.op << " " << k.n;
    e.FreeRunBuffers();
  }

  // AND with a MACD cross: the top 40 closes among the crossing ones.
  CCompSelectEngine e(&engine_, calc_, &host_);
  e.AppendCondition(MacdCross(last));
  e.AddRankCondition(1);
  e.AppendCondition(closeRank(4, 40));
  const std::vector<int> crossing = Run(e, last);
  std::vector<int> list(kStocks, -1);
  std::copy(crossing.begin(), crossing.end(), list.begin());
  // Under AND the list is input as well: its first crossing.size() entries are the plain hits, and
  // the picks overwrite them.
  const int got = e.ApplyRankings(TRUE, kStocks, static_cast<int>(crossing.size()), list.data());
  std::vector<int> expect;
  // Ranks are taken over all closes and then filtered, so a crossing security at rank 41 stays out
  // even if fewer than 40 remain.
  for (int i = 0; i < 40; ++i)
    if (std::find(crossing.begin(), crossing.end(), closes[static_cast<size_t>(i)].second) != crossing.end())
      expect.push_back(closes[static_cast<size_t>(i)].second);
  ASSERT_EQ(static_cast<int>(expect.size()), got);
  list.resize(expect.size());
  EXPECT_EQ(expect, list);
  EXPECT_EQ(1, e.CountPlainConditions());
  // Deleting the plain condition moves the ranking from position 1 to 0, and its registered
  // position must follow.
  e.DeleteCondition(0);
  EXPECT_EQ(std::vector<int>{0}, e.RankPositions());
  e.DeleteCondition(0);
  EXPECT_FALSE(e.HasRankConditions());
}

TEST_F(CompRun, EqualValuesLaterFirstAndInvalidValuesStayOut) {
  const LONG last = DateOf(kBars - 1);
  for (int i = 0; i < 3; ++i) {
    auto& bars = Bars::series[host_.stocks[i].Code];
    bars.back().fClose = 50;
  }
  Bars::series[host_.stocks[3].Code].back().fClose = 0;   // below the tolerance: invalid
  CompSelectOperand close;
  close.source = kCompSrcPrice;
  close.item = 3;
  CCompSelectEngine e(&engine_, calc_, &host_);
  e.AddRankCondition(0);
  // Operator 5 with n equal to the number of securities returns the complete order, so one absent
  // index stands out.
  e.AppendCondition(Cond(0, macd_, 5, close, {CompSelectOperand::Const(kStocks)}, static_cast<int>(last), "r"));
  Run(e, last);
  std::vector<int> list(kStocks, -1);
  const int got = e.ApplyRankings(FALSE, kStocks, 0, list.data());
  EXPECT_EQ(kStocks - 1, got);
  EXPECT_EQ(list.begin() + got, std::find(list.begin(), list.begin() + got, 3));
  // Smallest first from the end: among the three equal, the one evaluated first comes first here.
  std::vector<int> order;
  // Keeps just the three securities with equal closes, in the order they were picked; what lies
  // around them does not matter.
  for (int i = 0; i < got; ++i)
    if (list[static_cast<size_t>(i)] < 3) order.push_back(list[static_cast<size_t>(i)]);
  EXPECT_EQ((std::vector<int>{0, 1, 2}), order);
}

TEST_F(CompRun, ADataItemPlanReadsBarsAndTheSnapshot) {
  for (int i = 0; i < kStocks; ++i) {
    CurrQuote q = {};
    q.fPrevClose = 10;
    // The first seven stand at +10 percent and the rest at 0, so a limit of 5 parts them clearly.
    q.fNow = i < 7 ? 11.0f : 10.0f;
    host_.quotes[i] = q;
  }
  CCompSelectEngine e(&engine_, calc_, &host_);
  // Dated to the newest bar: the live figure.
  e.AppendCondition(Cond(2, 47, 1, DataLeft(), {CompSelectOperand::Const(5)}, 20991231, "涨幅大于5%"));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6}), Run(e, DateOf(kBars - 1)));
  // A security without bars is skipped.
  Bars::series.erase(host_.stocks[0].Code);
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6}), Run(e, DateOf(kBars - 1)));
}

}  // namespace
