// Results of programs that run range by range (cache-sized steps of bars) against whole-series
// runs: references into an earlier range, and every shipped formula bit for bit.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "vandel_test_util.h"

namespace {

// REF of a variable whose work column later operations of the same range take over: the first
// bars of the next range must still read the values of the previous one.
TEST(Ranges, ReferenceIntoThePreviousRange) {
  const int n = 10000;
  auto bars = vt::MakeSeries(n);
  auto x = vt::Eval("A:=C*2; B:=REF(A,5); D:=C+1; X:B+D;", bars);
  ASSERT_EQ(static_cast<size_t>(n), x.size());
  auto c = [&](int i) { return static_cast<double>(bars[i].fClose); };
  int checked = 0;
  for (int i = 5; i < n; ++i) {
    if (vt::IsGap(i) || vt::IsGap(i - 5)) {
      EXPECT_TRUE(std::isnan(x[i])) << i;
      continue;
    }
    EXPECT_EQ(static_cast<float>(2 * c(i - 5) + (c(i) + 1)), static_cast<float>(x[i])) << "bar " << i;
    ++checked;
  }
  EXPECT_GT(checked, n - 100);
}

// The installed formula file with one more output at the end of every body: BARSCOUNT runs only
// over the whole series, so each formula's program then runs in one step.
std::string WholeSeriesVariant(const std::string& file) {
  std::string out;
  size_t at = 0;
  while (at < file.size()) {
    size_t end = file.find('\n', at);
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(at, end - at);
    if (line.compare(0, 4, "#END") == 0) out += ";\nBARSCOUNT(C);\n";
    out += line + "\n";
    at = end + 1;
  }
  return out;
}

TEST(Ranges, EveryShippedFormulaGivesTheWholeSeriesResult) {
  std::string file;
  {
    FILE* f = std::fopen((std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml").c_str(), "rb");
    ASSERT_TRUE(f);
    char buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) file.append(buf, got);
    std::fclose(f);
  }
  vt::TextEngine stepped(file), whole(WholeSeriesVariant(file));
  ASSERT_TRUE(stepped.ok && whole.ok);
  const int n = 20000;
  auto bars = vt::MakeSeries(n, 777);
  vt::Calc a(stepped.engine), b(whole.engine);
  a->SetData("600000", 1, 4, bars.data(), n, 0, 0);
  b->SetData("600000", 1, 4, bars.data(), n, 0, 0);
  int formulas = 0;
  for (BYTE kind = 0; kind < VANDEL_KINDS; ++kind) {
    ASSERT_EQ(stepped.engine.GetIndexNum(kind), whole.engine.GetIndexNum(kind));
    for (int i = 0; i < stepped.engine.GetIndexNum(kind); ++i) {
      const tag_INDEXINFO* r = stepped.engine.GetIndexInfo(kind, i);
      ASSERT_EQ(r->nLineNum + 1, +whole.engine.GetIndexInfo(kind, i)->nLineNum) << r->acName;
      vt::Outputs oa(a, n, r->nLineNum), ob(b, n, r->nLineNum + 1);
      ASSERT_EQ(n, a->Calc(kind, i, oa.Get(), 0, nullptr, nullptr)) << r->acName;
      ASSERT_EQ(n, b->Calc(kind, i, ob.Get(), 0, nullptr, nullptr)) << r->acName;
      for (int k = 0; k < r->nLineNum; ++k) {
        size_t bytes = (6 * static_cast<size_t>(n) + 1) * sizeof(float);
        if (std::memcmp(oa[k], ob[k], bytes) == 0) continue;
        int bar = 0;
        while (std::memcmp(oa[k] + bar, ob[k] + bar, sizeof(float)) == 0) ++bar;
        ADD_FAILURE() << r->acName << " line " << k << " differs first at element " << bar << ": "
                      << oa[k][bar] << " against " << ob[k][bar];
      }
      ++formulas;
    }
  }
  EXPECT_GT(formulas, 50);
}

}  // namespace
