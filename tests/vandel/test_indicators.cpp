// The shipped standard indicators against independent references written from their textbook
// definitions (plain double loops), on 5,000 synthetic bars with a gap of invalid values.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "vandel_test_util.h"

namespace {

using Series = std::vector<double>;
// NaN stands for an invalid bar in the reference series. It compares unequal even to itself, so
// validity is tested with std::isnan and not with ==.
const double NaN = std::nan("");

// --- references: windows take the last N valid values; invalid bars give invalid values -----

// One price of the bars (the record is packed: each field is read by value).
enum Price { kClose, kHigh, kLow };
// Turns the engine's invalid marker into NaN, so the reference functions below deal with one
// marker only; valid floats widen to double without loss.
Series Field(const std::vector<CalcBarRecord>& bars, Price price) {
  Series s(bars.size());
  for (size_t i = 0; i < bars.size(); ++i) {
    float v = price == kClose ? bars[i].fClose : (price == kHigh ? bars[i].fHigh : bars[i].fLow);
    s[i] = VandelIsInvalid(v) ? NaN : v;
  }
  return s;
}

// The last n valid values up to bar i (oldest first); empty when fewer.
std::vector<double> LastValid(const Series& x, size_t i, int n) {
  std::vector<double> w;
  // The test decrements j before the body runs, so the body sees i, i-1, ..., 0 and the unsigned
  // index is never used below zero. For i = 2 it visits 2, 1, 0. Invalid bars are passed over
  // without counting towards n.
  for (size_t j = i + 1; j-- > 0 && static_cast<int>(w.size()) < n;)
    if (!std::isnan(x[j])) w.push_back(x[j]);
  // A partly filled window is thrown away, and callers read the empty result as "not enough values
  // yet".
  if (static_cast<int>(w.size()) < n) w.clear();
  std::reverse(w.begin(), w.end());
  return w;
}

// f of the last n valid values at each valid bar; invalid until n values were seen.
Series RefWindow(const Series& x, int n, const std::function<double(const std::vector<double>&)>& f) {
  Series out(x.size(), NaN);
  for (size_t i = 0; i < x.size(); ++i) {
    // An invalid bar gets no value, but it does not restart the window either: the next valid bar
    // still reaches back across it.
    if (std::isnan(x[i])) continue;
    auto w = LastValid(x, i, n);
    if (!w.empty()) out[i] = f(w);
  }
  return out;
}

double Mean(const std::vector<double>& w) {
  double s = 0;
  for (double v : w) s += v;
  return s / w.size();
}
// The sum of squared deviations, left undivided, so callers can divide by n for the population
// form or by n - 1 for the sample form.
double SqDev(const std::vector<double>& w) {
  double m = Mean(w), q = 0;
  for (double v : w) q += (v - m) * (v - m);
  return q;
}
double AbsDev(const std::vector<double>& w) {
  double m = Mean(w), d = 0;
  for (double v : w) d += std::fabs(v - m);
  return d / w.size();
}
// For {1, 2, 4} this is (1*1 + 2*2 + 3*4) / (1 + 2 + 3) = 17 / 6, about 2.83.
double Weighted(const std::vector<double>& w) {  // weights 1..n, the newest n
  double s = 0, t = 0;
  for (size_t j = 0; j < w.size(); ++j) {
    s += (j + 1.0) * w[j];
    t += j + 1.0;
  }
  return s / t;
}
// For {1, 2, 4}: mx = 1, my = 7/3, sxy = 4/3 + 5/3 = 3, sxx = 2, so the slope is 1.5. It needs at
// least two values, since a single one makes sxx zero.
double Slope(const std::vector<double>& w) {  // least squares over x = 0..n-1
  double mx = (w.size() - 1) / 2.0, my = Mean(w), sxy = 0, sxx = 0;
  for (size_t j = 0; j < w.size(); ++j) {
    sxy += (j - mx) * (w[j] - my);
    sxx += (j - mx) * (j - mx);
  }
  return sxy / sxx;
}
// The fitted line passes through the mean at the centre of x, so its value at the newest bar is
// the mean plus the slope times the distance from the centre. For {1, 2, 4}: 7/3 + 1.5 * (2 - 1),
// about 3.83.
double Forecast(const std::vector<double>& w) {
  return Mean(w) + Slope(w) * ((w.size() - 1) - (w.size() - 1) / 2.0);
}

Series RefMa(const Series& x, int n) {
  Series out(x.size(), NaN);
  for (size_t i = 0; i < x.size(); ++i) {
    if (std::isnan(x[i])) continue;
    auto w = LastValid(x, i, n);
    if (w.empty()) continue;
    double s = 0;
    for (double v : w) s += v;
    out[i] = s / n;
  }
  return out;
}

// Divides by n - 1, so n must be at least 2.
Series RefStd(const Series& x, int n) {  // sample standard deviation
  Series out(x.size(), NaN);
  for (size_t i = 0; i < x.size(); ++i) {
    if (std::isnan(x[i])) continue;
    auto w = LastValid(x, i, n);
    if (w.empty()) continue;
    double m = 0;
    for (double v : w) m += v;
    m /= n;
    double q = 0;
    for (double v : w) q += (v - m) * (v - m);
    out[i] = std::sqrt(q / (n - 1));
  }
  return out;
}

Series RefHhv(const Series& x, int n, bool hi) {
  Series out(x.size(), NaN);
  for (size_t i = 0; i < x.size(); ++i) {
    if (std::isnan(x[i])) continue;
    auto w = LastValid(x, i, n);
    if (w.empty()) continue;
    double e = w[0];
    for (double v : w) e = hi ? std::max(e, v) : std::min(e, v);
    out[i] = e;
  }
  return out;
}

// Y = a X + (1 - a) Y', Y = X at the first valid X; an invalid X gives invalid and keeps Y.
Series RefSmooth(const Series& x, double a) {
  Series out(x.size(), NaN);
  bool started = false;
  double y = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    if (std::isnan(x[i])) continue;
    // The first valid value seeds y as it is; a separate flag is needed because 0 is also a
    // legitimate value of y. With a = 0.5, the input 10, invalid, 20 gives 10, invalid, 15.
    y = started ? a * x[i] + (1 - a) * y : x[i];
    started = true;
    out[i] = y;
  }
  return out;
}
Series RefEma(const Series& x, int n) { return RefSmooth(x, 2.0 / (n + 1)); }
// The weight of the new value is m / n; without the cast the integer division 1 / 3 would give 0
// and the series would never leave its first value.
Series RefSma(const Series& x, int n, int m) { return RefSmooth(x, static_cast<double>(m) / n); }

// Works bar by bar, so b must be at least as long as a. NaN operands carry through plain
// arithmetic in f, which keeps invalid bars invalid. f is a plain function pointer, so only
// lambdas without captures fit.
Series Zip(const Series& a, const Series& b, double (*f)(double, double)) {
  Series out(a.size());
  for (size_t i = 0; i < a.size(); ++i) out[i] = f(a[i], b[i]);
  return out;
}

// --- comparison ---------------------------------------------------------------------------

int FirstValid(const Series& s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (!std::isnan(s[i])) return static_cast<int>(i);
  return -1;
}

// Compares a reference with an engine line: where it starts, its first value, every bar within a
// tolerance, and the gap. An ASSERT here leaves only this helper; the calling test goes on with
// its next line.
void ExpectSeries(const Series& ref, const Series& got, const char* what) {
  ASSERT_EQ(ref.size(), got.size()) << what;
  int f = FirstValid(ref);
  // The reference must have a valid bar, because f is used as an index below and FirstValid gives
  // -1 when there is none.
  ASSERT_GE(f, 0) << what;
  EXPECT_EQ(f, FirstValid(got)) << what << ": first valid bar";
  // The starting value must match exactly as a float, which is stricter than the tolerance used
  // for the rest.
  EXPECT_EQ(static_cast<float>(ref[f]), static_cast<float>(got[f])) << what << ": first valid value";
  int bad = 0;
  // Stops after five bad bars, so one wrong formula does not flood the log with thousands of
  // lines.
  for (size_t i = 0; i < ref.size() && bad < 5; ++i) {
    auto r = vt::Near(ref[i], got[i], 1e-4);
    if (!r) {
      ADD_FAILURE() << what << " bar " << i << ": " << r.message();
      ++bad;
    }
  }
  // Reads the gap bars by position, so the series must be long enough to reach past the gap.
  for (int i = vt::kGapStart; i < vt::kGapStart + vt::kGapLen; ++i)
    EXPECT_TRUE(std::isnan(got[i])) << what << " gap bar " << i;
}

class Indicators : public ::testing::Test {
 protected:
  // The order matters: the calculation object comes from the engine, and it needs its bars before
  // Run can calculate. The price series are taken from the same bars, so references and engine see
  // equal input.
  void SetUp() override {
    engine_ = vt::ShippedEngine();
    calc_ = engine_->NewOneCalc(1, 0);
    bars_ = vt::MakeSeries(5000);
    ASSERT_EQ(5000, calc_->SetData("600000", 1, 4, bars_.data(), 5000, 0, 0));
    close_ = Field(bars_, kClose);
    high_ = Field(bars_, kHigh);
    low_ = Field(bars_, kLow);
  }
  // Runs before the fixture's members are destroyed, so the engine still exists when it takes its
  // calculation object back.
  void TearDown() override { engine_->DelOneCalc(&calc_); }

  // Runs the shipped formula; returns its output lines.
  std::vector<Series> Run(const char* name, int lines) {
    // The checks in this method are EXPECT, not ASSERT, because ASSERT returns without a value and
    // cannot be used in a function that returns one.
    int no = engine_->GetIndexNo(0, name);
    EXPECT_GE(no, 0) << name;
    // The size must match the number of bars loaded in SetUp.
    vt::Outputs out(calc_, 5000);
    EXPECT_EQ(5000, calc_->Calc(0, no, out.Get(), 0, nullptr, nullptr)) << name;
    std::vector<Series> r;
    for (int k = 0; k < lines; ++k) {
      r.push_back(out.Array(k));
      EXPECT_EQ(0.0f, out.Code(k)) << name << " line " << k;
    }
    return r;
  }

  std::unique_ptr<CMainCalcInterface> engine_;
  CCalcBase* calc_ = nullptr;
  std::vector<CalcBarRecord> bars_;
  Series close_, high_, low_;
};

TEST_F(Indicators, MovingAverages) {
  auto ma = Run("MA", 4);
  ExpectSeries(RefMa(close_, 5), ma[0], "MA5");
  ExpectSeries(RefMa(close_, 10), ma[1], "MA10");
  ExpectSeries(RefMa(close_, 20), ma[2], "MA20");
  ExpectSeries(RefMa(close_, 60), ma[3], "MA60");
  // The windows count valid bars: the bar after the gap is already valid.
  EXPECT_FALSE(std::isnan(ma[3][vt::kGapStart + vt::kGapLen]));

  auto ema = Run("EXPMA", 2);
  ExpectSeries(RefEma(close_, 12), ema[0], "EMA12");
  ExpectSeries(RefEma(close_, 50), ema[1], "EMA50");
}

TEST_F(Indicators, Macd) {
  auto m = Run("MACD", 3);
  // Both averages start from the same first close, so DIF is exactly 0 there, and so are DEA and
  // MACD.
  Series dif = Zip(RefEma(close_, 12), RefEma(close_, 26), [](double a, double b) { return a - b; });
  Series dea = RefEma(dif, 9);
  Series macd = Zip(dif, dea, [](double a, double b) { return (a - b) * 2; });
  ExpectSeries(dif, m[0], "DIF");
  ExpectSeries(dea, m[1], "DEA");
  ExpectSeries(macd, m[2], "MACD");
}

TEST_F(Indicators, Kdj) {
  auto m = Run("KDJ", 3);
  Series hh = RefHhv(high_, 9, true), ll = RefHhv(low_, 9, false);
  Series rsv(close_.size(), NaN);
  // When the highest high equals the lowest low the quotient has no meaning, so RSV stays invalid;
  // the smoothing then skips that bar and keeps its last value.
  for (size_t i = 0; i < rsv.size(); ++i)
    if (!std::isnan(ll[i]) && hh[i] != ll[i]) rsv[i] = (close_[i] - ll[i]) / (hh[i] - ll[i]) * 100;
  Series k = RefSma(rsv, 3, 1), d = RefSma(k, 3, 1);
  // With K = 60 and D = 50, J is 180 - 100 = 80, so J can leave the range 0 to 100.
  Series j = Zip(k, d, [](double a, double b) { return 3 * a - 2 * b; });
  ExpectSeries(k, m[0], "K");
  ExpectSeries(d, m[1], "D");
  ExpectSeries(j, m[2], "J");
}

TEST_F(Indicators, Rsi) {
  auto m = Run("RSI", 3);
  Series up(close_.size(), NaN), mag(close_.size(), NaN);
  // Bar 0 has no predecessor and stays invalid. A gap of L bars makes L + 1 changes invalid,
  // because the first bar after it has no valid previous close.
  for (size_t i = 1; i < close_.size(); ++i) {
    double ch = close_[i] - close_[i - 1];  // invalid next to the gap
    // std::max with a NaN depends on the order of its arguments, so the invalid case is written
    // out.
    up[i] = std::isnan(ch) ? NaN : std::max(ch, 0.0);
    mag[i] = std::fabs(ch);
  }
  const int n[3] = {6, 12, 24};
  for (int l = 0; l < 3; ++l) {
    Series a = RefSma(up, n[l], 1), b = RefSma(mag, n[l], 1);
    // A zero denominator means the close has not moved so far, and the result is invalid instead
    // of 0 / 0.
    Series rsi = Zip(a, b, [](double x, double y) { return y == 0 ? std::nan("") : x / y * 100; });
    ExpectSeries(rsi, m[l], "RSI");
  }
}

TEST_F(Indicators, Boll) {
  auto m = Run("BOLL", 3);
  Series mid = RefMa(close_, 20), sd = RefStd(close_, 20);
  Series ub = Zip(mid, sd, [](double a, double b) { return a + 2 * b; });
  Series lb = Zip(mid, sd, [](double a, double b) { return a - 2 * b; });
  ExpectSeries(mid, m[0], "BOLL");
  ExpectSeries(ub, m[1], "UB");
  ExpectSeries(lb, m[2], "LB");
}

// Long windows (the kernels' running sums and ordered structures) against the references.
TEST_F(Indicators, LongWindowStatistics) {
  struct Case {
    const char* body;
    int n;
    double (*f)(const std::vector<double>&);
    double floor;  // absolute tolerance where the value crosses zero
  };
  const Case cases[] = {
      {"X:AVEDEV(C,200);", 200, AbsDev, 0},
      {"X:AVEDEV(C,65);", 65, AbsDev, 0},
      {"X:WMA(C,300);", 300, Weighted, 0},
      {"X:SLOPE(C,250);", 250, Slope, 1e-7},
      {"X:FORCAST(C,250);", 250, Forecast, 0},
      {"X:VAR(C,500);", 500, [](const std::vector<double>& w) { return SqDev(w) / (w.size() - 1); }, 0},
  };
  for (const Case& c : cases) {
    auto got = vt::Eval(c.body, bars_);
    Series ref = RefWindow(close_, c.n, c.f);
    ASSERT_EQ(ref.size(), got.size()) << c.body;
    int bad = 0;
    // A bar fails only when it misses both the Near tolerance and the absolute floor. The floor
    // test is written as a negated <=, so a NaN on one side counts as a miss; a floor of 0
    // forgives nothing but equality.
    for (size_t i = 0; i < ref.size() && bad < 5; ++i)
      if (!vt::Near(ref[i], got[i], 1e-6) && !(std::fabs(ref[i] - got[i]) <= c.floor)) {
        ADD_FAILURE() << c.body << " bar " << i << ": " << vt::Near(ref[i], got[i], 1e-6).message();
        ++bad;
      }
  }
}

// The period's parameter column is what the calculation uses.
TEST_F(Indicators, ParameterValueOfThePeriod) {
  tag_INDEXINFO* info = engine_->GetIndexInfo(0, "MA");
  ASSERT_TRUE(info);
  // Column 4 matches the period that SetUp passed to SetData, so 7 must take effect while the 30
  // in column 5 must not.
  VandelSetParamValue(info, 0, 4, 7);   // day period
  VandelSetParamValue(info, 0, 5, 30);  // week period: not used here
  auto ma = Run("MA", 1);
  ExpectSeries(RefMa(close_, 7), ma[0], "MA7");
  // Still reached when the comparison above fails, because the ASSERT in ExpectSeries leaves only
  // that helper.
  VandelSetParamValue(info, 0, 4, info->aParam[0].fDefault);
}


// One valid huge close (the float maximum) at bar 100: every window that no longer holds it is
// exact to float precision again.
TEST(Windows, AHugeValueLeavesEveryWindowExact) {
  auto bars = vt::MakeSeries(2400);
  // Adding about 3.4e38 to a double running sum swallows the digits of ordinary prices, and
  // subtracting it later does not bring them back. A sum kept only by adding and subtracting would
  // therefore stay wrong long after this bar.
  bars[100].fClose = FLT_MAX;
  Series close = Field(bars, kClose);
  auto sample = [](const std::vector<double>& w) { return std::sqrt(SqDev(w) / (w.size() - 1)); };
  auto sum = [](const std::vector<double>& w) { return Mean(w) * w.size(); };
  struct Case {
    const char* body;
    int n;
    std::function<double(const std::vector<double>&)> f;
    double floor;
  };
  const Case cases[] = {
      {"X:MA(C,5);", 5, Mean, 0},
      {"X:SUM(C,5);", 5, sum, 0},
      {"X:MA(C,50);", 50, Mean, 0},
      {"X:STD(C,5);", 5, sample, 0},
      {"X:STDP(C,10);", 10, [](const std::vector<double>& w) { return std::sqrt(SqDev(w) / w.size()); }, 0},
      {"X:VAR(C,20);", 20, [](const std::vector<double>& w) { return SqDev(w) / (w.size() - 1); }, 0},
      {"X:WMA(C,10);", 10, Weighted, 0},
      {"X:SLOPE(C,20);", 20, Slope, 1e-7},
      {"X:FORCAST(C,20);", 20, Forecast, 0},
      {"X:AVEDEV(C,5);", 5, AbsDev, 0},
      {"X:AVEDEV(C,100);", 100, AbsDev, 0},
      {"X:MA(C,BARPOS*0+30);", 30, Mean, 0},        // a window length given as a series
      {"X:SUM(C,IF(C>0,30,30));", 30, sum, 0},
  };
  for (const Case& c : cases) {
    auto got = vt::Eval(c.body, bars);
    Series ref = RefWindow(close, c.n, c.f);
    ASSERT_EQ(ref.size(), got.size()) << c.body;
    int bad = 0;
    for (int i = 0; i < static_cast<int>(ref.size()) && bad < 5; ++i) {
      // For n = 5 bars 100 to 104 are skipped, and bar 105, with the window 101 to 105, is checked
      // again. The range counts bars while windows count valid values, so the two agree as long as
      // no invalid bar lies in this stretch.
      if (i >= 100 && i < 100 + c.n) continue;  // the window holds the huge value
      if (!vt::Near(ref[i], got[i], 1e-6) && !(std::fabs(ref[i] - got[i]) <= c.floor)) {
        ADD_FAILURE() << c.body << " bar " << i << ": " << vt::Near(ref[i], got[i], 1e-6).message();
        ++bad;
      }
    }
  }
}

// AVEDEV of long windows orders the window's values: many equal ones, negative ones, zeros of
// both signs, gaps.
TEST(Windows, AveDevOfEqualNegativeAndZeroValues) {
  std::vector<double> closes(3000);
  // The remainder mod 9 less 4 gives just nine values, -4 to 4, hence many ties: bar 0 is -4, bar
  // 1 is 4, bar 3 is -0.0. Bar 102 meets both conditions, and the invalid one wins because it is
  // tested first.
  for (size_t i = 0; i < closes.size(); ++i)
    closes[i] = i % 97 == 5 ? NaN : (i % 11 == 3 ? -0.0 : static_cast<double>((i * 7919) % 9) - 4);
  auto bars = vt::FromCloses(closes);
  // Stores each valid close once more as the plain float, so the bars hold exactly the test
  // values, the sign of zero included.
  for (size_t i = 0; i < closes.size(); ++i)
    if (!std::isnan(closes[i])) bars[i].fClose = static_cast<float>(closes[i]);
  // 31 of the 3000 closes are invalid, leaving 2969, so the length 2999 never fills: the reference
  // is invalid throughout and the engine must give no value either.
  for (int n : {65, 200, 2999}) {
    auto got = vt::Eval("X:AVEDEV(C," + std::to_string(n) + ");", bars);
    Series ref = RefWindow(closes, n, AbsDev);
    ASSERT_EQ(ref.size(), got.size()) << n;
    int bad = 0;
    for (size_t i = 0; i < ref.size() && bad < 5; ++i)
      if (!vt::Near(ref[i], got[i], 1e-6)) {
        ADD_FAILURE() << "AVEDEV(C," << n << ") bar " << i << ": " << vt::Near(ref[i], got[i], 1e-6).message();
        ++bad;
      }
  }
}

// Window lengths that change from bar to bar, growing and shrinking.
TEST(Windows, LengthsGivenAsASeries) {
  auto bars = vt::MakeSeries(3000);
  Series close = Field(bars, kClose);
  const char* lengths[] = {"BARPOS", "1+MOD(BARPOS*7,37)", "IF(MOD(BARPOS,2),3,400)"};
  for (const char* len : lengths) {
    std::string n = len;
    Series N(close.size());
    for (size_t i = 0; i < N.size(); ++i) {
      double pos = i + 1.0;
      // Repeats each formula text in C++, chosen by its first characters, so the two must be
      // changed together. BARPOS counts from 1: at index 4 pos is 5, giving the lengths 5, 1 + 35
      // = 36 and 3.
      N[i] = n == "BARPOS" ? pos : (n[0] == '1' ? 1 + std::fmod(pos * 7, 37) : (std::fmod(pos, 2) ? 3 : 400));
    }
    auto check = [&](const std::string& f, double (*ref)(const std::vector<double>&)) {
      auto got = vt::Eval("X:" + f + "(C," + n + ");", bars);
      ASSERT_EQ(close.size(), got.size()) << f << " " << n;
      int bad = 0;
      for (size_t i = 0; i < close.size() && bad < 5; ++i) {
        double want = NaN;
        if (!std::isnan(close[i])) {
          // With BARPOS the length equals the number of bars so far. Once an invalid bar has
          // passed there are fewer valid values than that, and the expected result stays invalid
          // from then on.
          auto w = LastValid(close, i, static_cast<int>(N[i]));
          if (!w.empty()) want = ref(w);
        }
        if (!vt::Near(want, got[i], 1e-6)) {
          ADD_FAILURE() << f << "(C," << n << ") bar " << i << ": " << vt::Near(want, got[i], 1e-6).message();
          ++bad;
        }
      }
    };
    // Dereferencing the iterator needs a non-empty window, which holds because check calls ref
    // only when LastValid returned values.
    check("HHV", [](const std::vector<double>& w) { return *std::max_element(w.begin(), w.end()); });
    check("LLV", [](const std::vector<double>& w) { return *std::min_element(w.begin(), w.end()); });
    check("MA", Mean);
    check("SUM", [](const std::vector<double>& w) { return Mean(w) * w.size(); });
  }
}

}  // namespace
