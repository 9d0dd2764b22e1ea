// Helpers of the formula-engine tests: a fixed synthetic bar series with a gap, engines loaded from
// the shipped formula file or from a formula text of the test, and output buffers.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "extlibs/vandel/vandel.h"
#include "tests/common/testfolders.h"

namespace vt {

constexpr int kGapStart = 2500;  // bars kGapStart .. kGapStart + kGapLen - 1 hold invalid values
constexpr int kGapLen = 20;

inline bool IsGap(int i) { return i >= kGapStart && i < kGapStart + kGapLen; }

// A deterministic random walk of n day bars from 2000-01-03 (weekdays), with the gap above when
// n is large enough.
inline std::vector<CalcBarRecord> MakeSeries(int n, uint32_t seed = 12345) {
  std::vector<CalcBarRecord> bars(n);
  uint32_t s = seed;
  auto u = [&s]() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / 16777216.0;
  };
  double close = 20.0;
  int y = 2000, m = 1, d = 3, wd = 1;  // Monday
  static const int mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int i = 0; i < n; ++i) {
    CalcBarRecord& b = bars[i];
    b.time = tag_NTime{static_cast<WORD>(y), static_cast<BYTE>(m), static_cast<BYTE>(d), 0, 0, 0};
    double open = close * (1 + 0.01 * (u() - 0.5));
    close = close * (1 + 0.04 * (u() - 0.5));
    double hi = std::max(open, close) * (1 + 0.01 * u());
    double lo = std::min(open, close) * (1 - 0.01 * u());
    double vol = 1e5 * (0.5 + u());
    b.fOpen = static_cast<float>(open);
    b.fHigh = static_cast<float>(hi);
    b.fLow = static_cast<float>(lo);
    b.fClose = static_cast<float>(close);
    b.fVolume = static_cast<float>(vol);
    b.fAmount = static_cast<float>(vol * close * 100);
    b.dwExtra = 0;
    if (IsGap(i)) {
      b.fOpen = b.fHigh = b.fLow = b.fClose = b.fVolume = b.fAmount = VandelInvalid();
    }
    // next weekday
    do {
      wd = (wd + 1) % 7;
      int dim = mdays[m - 1] + (m == 2 && (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)));
      if (++d > dim) {
        d = 1;
        if (++m > 12) {
          m = 1;
          ++y;
        }
      }
    } while (wd == 0 || wd == 6);
  }
  return bars;
}

// Bars from close prices (open = high = low = close, volume 100), for small hand-made cases.
inline std::vector<CalcBarRecord> FromCloses(const std::vector<double>& closes) {
  std::vector<CalcBarRecord> bars(closes.size());
  for (size_t i = 0; i < closes.size(); ++i) {
    CalcBarRecord& b = bars[i];
    b.time = tag_NTime{2024, 3, static_cast<BYTE>(1 + i % 28), 0, 0, 0};
    float c = std::isnan(closes[i]) ? VandelInvalid() : static_cast<float>(closes[i]);
    b.fOpen = b.fHigh = b.fLow = b.fClose = c;
    b.fVolume = 100;
    b.fAmount = 1000;
    b.dwExtra = 0;
  }
  return bars;
}

// A calculation object freed at the end of its scope (declare it before its Outputs).
class Calc {
 public:
  explicit Calc(CMainCalcInterface& e) : e_(e), p_(e.NewOneCalc(1, 0)) {}
  ~Calc() { e_.DelOneCalc(&p_); }
  CCalcBase* operator->() const { return p_; }
  operator CCalcBase*() const { return p_; }

 private:
  CMainCalcInterface& e_;
  CCalcBase* p_;
};

// Output buffers owned by a test: 100 slots, some allocated through the calculation object.
class Outputs {
 public:
  Outputs(CCalcBase* calc, int bars, int lines = VANDEL_MAX_OUTPUTS) : calc_(calc), n_(bars) {
    for (int k = 0; k < VANDEL_MAX_OUTPUTS; ++k) p_[k] = k < lines ? calc->AllocBuf(bars) : nullptr;
  }
  ~Outputs() {
    for (float* b : p_) calc_->FreeBuf(b);
  }
  float** Get() { return p_; }
  float* operator[](int k) { return p_[k]; }
  // Array j of line k as doubles (NaN for invalid).
  std::vector<double> Array(int k, int j = 0) const {
    std::vector<double> v(n_);
    for (int i = 0; i < n_; ++i) {
      float f = p_[k][static_cast<size_t>(j) * n_ + i];
      v[i] = VandelIsInvalid(f) ? NAN : f;
    }
    return v;
  }
  float Code(int k) const { return p_[k][static_cast<size_t>(6) * n_]; }
  int Bars() const { return n_; }

 private:
  CCalcBase* calc_;
  int n_;
  float* p_[VANDEL_MAX_OUTPUTS];
};

// A folder of its own under the temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    path_ = MakeTestRoot("vandel");
    std::filesystem::create_directories(path_ / "vandel");
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Path() const { return path_.string(); }
  void WriteFormulaFile(const std::string& text) const {
    FILE* f = std::fopen((path_ / "vandel" / "system.fml").string().c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }

 private:
  std::filesystem::path path_;
};

// The engine loaded from the shipped formula file in the program folder, with no user folder (so
// that no test keeps parameter values for the next).
inline std::unique_ptr<CMainCalcInterface> ShippedEngine() {
  auto e = std::make_unique<CMainCalcInterface>();
  EXPECT_TRUE(e->Init(QEL_PROGRAM_DIR, "", "", ""));
  return e;
}

// An engine holding the formulas of one formula-file text.
struct TextEngine {
  TempDir dir;
  CMainCalcInterface engine;
  BOOL ok = FALSE;
  explicit TextEngine(const std::string& fileText) {
    dir.WriteFormulaFile(fileText);
    ok = engine.Init(dir.Path().c_str(), dir.Path().c_str(), "", "");
  }
};

// A kind-0 block named name with the given body (and optional header lines).
inline std::string Block(const std::string& name, const std::string& body,
                         const std::string& header = "", int kind = 0) {
  return "#FORMULA " + name + "\n#KIND " + std::to_string(kind) + "\n" + header + body + "\n#END\n";
}

// Computes the single formula body on bars; returns output line `line` (empty on failure).
inline std::vector<double> Eval(const std::string& body, const std::vector<CalcBarRecord>& bars,
                                int line = 0, int mode = 0) {
  TextEngine te(Block("T", body));
  if (!te.ok) return {};
  CCalcBase* calc = te.engine.NewOneCalc(1, 0);
  calc->SetData("000001", 0, 4, bars.data(), static_cast<int>(bars.size()), 0, 0);
  std::vector<double> out;
  {
    Outputs o(calc, static_cast<int>(bars.size()));
    if (calc->Calc(0, 0, o.Get(), mode, nullptr, nullptr) >= 0) out = o.Array(line);
  }
  te.engine.DelOneCalc(&calc);
  return out;
}

// Equal within rel relative error, or both invalid.
inline ::testing::AssertionResult Near(double expected, double actual, double rel = 1e-4) {
  if (std::isnan(expected) && std::isnan(actual)) return ::testing::AssertionSuccess();
  if (std::isnan(expected) != std::isnan(actual))
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
  double tol = rel * std::max(std::fabs(expected), 1e-9);
  if (std::fabs(expected - actual) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

}  // namespace vt
