// Results of programs that run range by range (cache-sized steps of bars) against whole-series
// runs: references into an earlier range, and every shipped formula bit for bit.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "extlibs/vandel/compiler.h"
#include "extlibs/vandel/executor.h"
#include "extlibs/vandel/formulafile.h"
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

// The bar data of a series as the program runner reads it (no host data).
class Bars : public vandel::DataSource {
 public:
  explicit Bars(const std::vector<CalcBarRecord>& b) : n_(static_cast<int>(b.size())) {
    for (auto& c : cols_) c.assign(n_, NAN);
    for (int i = 0; i < n_; ++i) {
      auto f = [](float v) { return VandelIsInvalid(v) ? static_cast<double>(NAN) : v; };
      Set(vandel::DataId::Open, i, f(b[i].fOpen));
      Set(vandel::DataId::High, i, f(b[i].fHigh));
      Set(vandel::DataId::Low, i, f(b[i].fLow));
      Set(vandel::DataId::Close, i, f(b[i].fClose));
      Set(vandel::DataId::Volume, i, f(b[i].fVolume));
      Set(vandel::DataId::Amount, i, f(b[i].fAmount));
      Set(vandel::DataId::BarPos, i, i + 1);
    }
    none_.assign(n_, NAN);
  }
  const double* Column(vandel::DataId id) override { return cols_[static_cast<int>(id)].data(); }
  const double* HostColumn(vandel::HostId) override { return none_.data(); }
  double HostValue(vandel::HostValueKind, double) override { return NAN; }

 private:
  void Set(vandel::DataId id, int i, double v) { cols_[static_cast<int>(id)][i] = v; }
  int n_;
  std::vector<double> cols_[static_cast<int>(vandel::DataId::Count)];
  std::vector<double> none_;
};

// Every output array's values as doubles, bar by bar, of one run cut into ranges of `range` bars.
std::vector<std::vector<double>> RunCut(const vandel::Program& pg, const double* params, Bars& bars,
                                        int n, int range) {
  std::vector<std::vector<double>> out(pg.outputs.size() * 6, std::vector<double>(n, 0));
  vandel::Workspace ws;
  auto done = [&](int s, int e) {
    for (size_t k = 0; k < pg.outputs.size(); ++k)
      for (int j = 0; j < 6; ++j) {
        int slot = pg.outputs[k].arrays[j];
        if (slot < 0) continue;
        for (int i = s; i < e; ++i)
          out[k * 6 + j][i] =
              pg.shapes[slot] == vandel::Shape::Column ? ws.cp[slot][i - s] : ws.sv[slot];
      }
  };
  EXPECT_TRUE(vandel::Execute(pg, n, params, 4, bars, ws, vandel::Stop{}, done, range));
  return out;
}

bool SameBits(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// The programs of the shipped formulas, cut into ranges of several sizes (multiples of 4 bars, and
// sizes the runner rounds up), against one range of all bars: every double bit for bit.
TEST(Ranges, EveryCutGivesTheSameDoubles) {
  std::string file;
  {
    FILE* f = std::fopen((std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml").c_str(), "rb");
    ASSERT_TRUE(f);
    char buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) file.append(buf, got);
    std::fclose(f);
  }
  std::vector<vandel::FormulaDef> defs;
  std::vector<vandel::TypeDef> types;
  std::vector<vandel::TreeDef> trees;
  std::vector<vandel::FileError> errors;
  vandel::ReadFormulaFile(file, defs, types, trees, errors);
  ASSERT_GT(defs.size(), 50u);
  const int n = 6000;
  Bars bars(vt::MakeSeries(n, 99));
  int ranged = 0;
  for (const vandel::FormulaDef& d : defs) {
    std::vector<std::string> names;
    double params[VANDEL_MAX_PARAMS];
    for (size_t k = 0; k < d.params.size(); ++k) {
      names.push_back(d.params[k].name);
      params[k] = d.params[k].def;
    }
    vandel::TextPool pool;
    vandel::Program pg;
    vandel::CompileError err;
    ASSERT_TRUE(vandel::Compile(d.body, names, pool, pg, err)) << d.name << ": " << err.message;
    if (!pg.chunked) continue;
    ++ranged;
    auto whole = RunCut(pg, params, bars, n, n);
    for (int range : {4, 7, 1000, 4096}) {
      auto cut = RunCut(pg, params, bars, n, range);
      for (size_t a = 0; a < cut.size(); ++a) {
        int bad = -1;
        for (int i = 0; i < n && bad < 0; ++i)
          if (!SameBits(whole[a][i], cut[a][i])) bad = i;
        EXPECT_EQ(-1, bad) << d.name << " array " << a << " in ranges of " << range << ": "
                           << whole[a][std::max(bad, 0)] << " against " << cut[a][std::max(bad, 0)];
      }
    }
  }
  EXPECT_GT(ranged, 20);
}

// Two filters of one series run together (one in each lane of a pair): each gives the bits it
// gives alone, with the gap and around the ranges' bounds.
TEST(Ranges, FiltersOfOneSeriesTogetherGiveTheirOwnValues) {
  const int n = 9000;
  Bars bars(vt::MakeSeries(n));
  struct Case {
    const char* alone;
    const char* together;
    int line;
  };
  const Case cases[] = {
      {"X:EMA(C,12);", "A:EMA(C,26);\nX:EMA(C,12);", 1},
      {"X:EMA(C,12);", "X:EMA(C,12);\nA:EMA(C,26);", 0},
      {"X:SMA(C,7,2);", "X:SMA(C,7,2);\nA:EMA(C,3);", 0},
      {"X:EMA(H-L,5);", "X:EMA(H-L,5);\nA:SMA(H-L,9,1);", 0},
  };
  for (const Case& c : cases) {
    vandel::TextPool pool;
    vandel::Program one, two;
    vandel::CompileError err;
    ASSERT_TRUE(vandel::Compile(c.alone, {}, pool, one, err));
    ASSERT_TRUE(vandel::Compile(c.together, {}, pool, two, err));
    auto a = RunCut(one, nullptr, bars, n, 0), b = RunCut(two, nullptr, bars, n, 0);
    for (int i = 0; i < n; ++i)
      ASSERT_TRUE(SameBits(a[0][i], b[c.line * 6][i])) << c.together << " bar " << i;
  }
}

}  // namespace
