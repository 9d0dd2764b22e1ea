// The engine object: start-up from the formula file, the shipped default set, lookups by number
// and name, refusals (unknown formulas, bad formulas, bad data), calculation objects, stopping.
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "extlibs/vandel/kernels.h"
#include "tests/common/testfolders.h"
#include "vandel_test_util.h"

namespace {

// Fills every buffer with a pattern and tells whether it is still there.
struct Pattern {
  static void Fill(vt::Outputs& o, int lines, int n) {
    for (int k = 0; k < lines; ++k)
      for (int i = 0; i <= 6 * n; ++i) o[k][i] = 1234.5f + i;
  }
  static bool Intact(vt::Outputs& o, int lines, int n) {
    for (int k = 0; k < lines; ++k)
      for (int i = 0; i <= 6 * n; ++i)
        if (o[k][i] != 1234.5f + i) return false;
    return true;
  }
};

TEST(Engine, InitNeedsTheFormulaFile) {
  CMainCalcInterface e;
  EXPECT_FALSE(e.Init("/nonexistent/folder", TestTempBase().c_str(), "", ""));
  EXPECT_FALSE(e.Init(QEL_PROGRAM_DIR, QEL_PROGRAM_DIR, "", ""));  // the first answer stays
  EXPECT_EQ(0, e.GetIndexNum(0));

  vt::TextEngine empty("// no formulas\n");
  EXPECT_FALSE(empty.ok);

  CMainCalcInterface shipped;
  std::string dir = std::string(QEL_PROGRAM_DIR) + "\\";  // a trailing separator either way
  EXPECT_TRUE(shipped.Init(dir.c_str(), "", "", ""));
  EXPECT_TRUE(shipped.Init(dir.c_str(), "", "", ""));
}

TEST(Engine, ShippedDefaultSet) {
  auto e = vt::ShippedEngine();
  EXPECT_GE(e->GetIndexNum(0), 22);
  EXPECT_TRUE(e->GetIndexInfo(0, 21));  // the history sort's number for unknown names
  for (const char* name :
       {"MA", "MA2", "VOL", "VOL-QEL", "AMO", "AMO-QEL", "VOLATILITY", "MACD", "KDJ", "RSI", "BOLL",
        "DMI", "WR", "VR", "OBV", "CCI", "SAR", "DMA", "FSL", "TRIX", "BRAR", "CR", "ASI", "EMV",
        "ROC", "MTM", "PSY", "MCST", "PUCU", "SARWAVE", "ZXNH"})
    EXPECT_GE(e->GetIndexNo(0, name), 0) << name;
  for (const char* name : {"BIAS买入", "SAR买入", "KDJ买入", "RSI买入", "MACD买入", "MTM买入"})
    EXPECT_GE(e->GetIndexNo(1, name), 0) << name;
  EXPECT_GT(e->GetIndexNum(2), 0);
  EXPECT_GT(e->GetIndexNum(3), 0);
  for (BYTE kind = 0; kind < VANDEL_KINDS; ++kind)
    for (int i = 0; i < e->GetIndexNum(kind); ++i) {
      const tag_INDEXINFO* r = e->GetIndexInfo(kind, i);
      VandelCompileError err;
      EXPECT_FALSE(e->GetCompileError(kind, i, &err)) << r->acName << ": " << err.nLine << ":"
                                                      << err.nColumn << " " << err.acMessage;
      EXPECT_EQ(0u, r->dwFlags & IOF_COMPILEFAIL) << r->acName;
      EXPECT_NE(0u, r->dwFlags & IOF_SYSTEM) << r->acName;
      EXPECT_EQ(i, +r->nIndexNo);
      EXPECT_EQ(kind, +r->nKind);
      EXPECT_GT(+r->nLineNum, 0) << r->acName;
    }
  auto line = [&](const char* f, int k) { return std::string(e->GetIndexInfo(0, f)->aLine[k].acName); };
  EXPECT_EQ("J", line("KDJ", 2));
  EXPECT_EQ("ADX", line("DMI", 2));
  EXPECT_EQ("RSI1", line("RSI", 0));
  EXPECT_EQ("WR1", line("WR", 0));
  EXPECT_EQ("VR", line("VR", 0));
  EXPECT_EQ(VANDEL_STYLE_VOLSTICK, +e->GetIndexInfo(0, "VOL")->aLine[0].nStyle);
  EXPECT_EQ(3, +e->GetIndexInfo(0, "VOL")->nLineNum);        // volume, then one MA per parameter
  EXPECT_EQ(5, +e->GetIndexInfo(0, "VOL-QEL")->nLineNum);    // three lines, then the MAs
  EXPECT_NE(0u, e->GetIndexInfo(0, "MA")->dwDrawFlags & IDF_MAIN);
  EXPECT_NE(0u, e->GetIndexInfo(0, "SAR")->dwDrawFlags & IDF_PRICEDOT);
  EXPECT_NE(0u, e->GetIndexInfo(0, "PUCU")->dwDrawFlags & IDF_TRACK);
  EXPECT_GT(e->GetTypeNum(), 0);
  EXPECT_STREQ("趋势型", e->GetTypeName(2));
  EXPECT_STREQ("", e->GetTypeName(200));
  EXPECT_STRNE("", e->GetIndexNote(0, e->GetIndexNo(0, "MACD")));
  EXPECT_STREQ("", e->GetIndexNote(0, 9999));

  // Every shipped formula computes on the test series.
  vt::Calc c(*e);
  auto bars = vt::MakeSeries(600);
  c->SetData("600000", 1, 4, bars.data(), 600, 0, 0);
  vt::Outputs o(c, 600);
  for (BYTE kind = 0; kind < VANDEL_KINDS; ++kind)
    for (int i = 0; i < e->GetIndexNum(kind); ++i)
      EXPECT_EQ(600, c->Calc(kind, i, o.Get(), 0, nullptr, nullptr)) << e->GetIndexInfo(kind, i)->acName;
}

TEST(Engine, LookupsByNumberAndName) {
  auto e = vt::ShippedEngine();
  int vq = e->GetIndexNo(0, "VOL-QEL");
  ASSERT_GE(vq, 0);
  for (const char* spelling : {"VOL-Qel", "vol-qel", "Vol-QEL"}) EXPECT_EQ(vq, e->GetIndexNo(0, spelling));
  EXPECT_EQ(e->GetIndexNo(1, "BIAS买入"), e->GetIndexNo(1, "bias买入"));
  EXPECT_EQ(-1, e->GetIndexNo(0, "NOSUCH"));
  EXPECT_EQ(-1, e->GetIndexNo(0, "MAC"));
  EXPECT_EQ(-1, e->GetIndexNo(0, nullptr));
  EXPECT_EQ(-1, e->GetIndexNo(1, "MACD"));  // names are per kind
  EXPECT_EQ(nullptr, e->GetIndexInfo(0, "NOSUCH"));
  EXPECT_EQ(nullptr, e->GetIndexInfo(0, -1));
  EXPECT_EQ(nullptr, e->GetIndexInfo(0, e->GetIndexNum(0)));
  EXPECT_EQ(nullptr, e->GetIndexInfo(7, 0));
  EXPECT_EQ(0, e->GetIndexNum(7));
  EXPECT_EQ(nullptr, (*e)[7]);
  EXPECT_EQ(e->GetIndexInfo(0, vq), e->GetIndexInfo(0, "vol-qel"));

  // One contiguous array per kind, its addresses fixed.
  tag_INDEXINFO* base = (*e)[0];
  for (int i = 0; i < e->GetIndexNum(0); ++i) EXPECT_EQ(base + i, e->GetIndexInfo(0, i));
  vt::Calc c(*e);
  auto bars = vt::MakeSeries(100);
  c->SetData("1", 0, 4, bars.data(), 100, 0, 0);
  vt::Outputs o(c, 100);
  c->Calc(0, vq, o.Get(), 0, nullptr, nullptr);
  EXPECT_EQ(base, (*e)[0]);
}

TEST(Engine, CalcRefusalsLeaveTheBuffers) {
  auto e = vt::ShippedEngine();
  vt::Calc c(*e);
  vt::Outputs o(c, 50, 4);
  Pattern::Fill(o, 4, 50);
  int macd = e->GetIndexNo(0, "MACD");
  EXPECT_EQ(-1, c->Calc(0, macd, o.Get(), 0, nullptr, nullptr));  // no bars yet
  auto bars = vt::MakeSeries(50);
  EXPECT_EQ(-1, c->SetData("1", 0, 4, nullptr, 5, 0, 0));
  EXPECT_EQ(-1, c->SetData("1", 0, 4, bars.data(), -1, 0, 0));
  EXPECT_EQ(nullptr, c->GetBars());
  ASSERT_EQ(50, c->SetBarData("1", 0, 4, bars.data(), 50, 0, 0));
  EXPECT_EQ(0, std::memcmp(bars.data(), c->GetBars(), 50 * sizeof(CalcBarRecord)));
  for (int no : {-1, e->GetIndexNum(0), 9999}) EXPECT_EQ(-1, c->Calc(0, no, o.Get(), 0, nullptr, nullptr));
  EXPECT_EQ(-1, c->Calc(9, 0, o.Get(), 0, nullptr, nullptr));
  EXPECT_EQ(-1, c->Calc(0, macd, nullptr, 0, nullptr, nullptr));
  EXPECT_TRUE(Pattern::Intact(o, 4, 50));
  EXPECT_EQ(50, c->Calc(0, macd, o.Get(), 0, nullptr, nullptr));
  EXPECT_FALSE(Pattern::Intact(o, 4, 50));

  EXPECT_EQ(0, c->SetData("1", 0, 4, bars.data(), 0, 0, 0));  // no bars: nothing to write
  Pattern::Fill(o, 4, 50);
  EXPECT_EQ(0, c->Calc(0, macd, o.Get(), 0, nullptr, nullptr));
  EXPECT_TRUE(Pattern::Intact(o, 4, 50));
}

TEST(Engine, BadFormulasAreMarkedAndRefused) {
  vt::TextEngine te(
      vt::Block("GOOD", "X:C*2;") +
      vt::Block("BAD", "X:C*2;\nY:MA(C,;") +
      "#FORMULA SKIPPED\n#KIND 9\nX:C;\n#END\n" +
      vt::Block("good", "X:C;") +  // the same name again, other case
      "#FORMULA NOEND\n#KIND 0\nX:C;\n");
  ASSERT_TRUE(te.ok);
  CMainCalcInterface& e = te.engine;
  ASSERT_EQ(2, e.GetIndexNum(0));
  int bad = e.GetIndexNo(0, "BAD");
  ASSERT_EQ(1, bad);
  const tag_INDEXINFO* r = e.GetIndexInfo(0, bad);
  EXPECT_NE(0u, r->dwFlags & IOF_COMPILEFAIL);
  EXPECT_EQ(0, +r->nLineNum);
  VandelCompileError err;
  ASSERT_TRUE(e.GetCompileError(0, bad, &err));
  EXPECT_EQ(2, +err.nLine);
  EXPECT_EQ(8, +err.nColumn);
  EXPECT_GT(std::strlen(err.acMessage), 0u);
  EXPECT_FALSE(e.GetCompileError(0, 0, &err));

  vt::Calc c(e);
  auto bars = vt::MakeSeries(20);
  c->SetData("1", 0, 4, bars.data(), 20, 0, 0);
  vt::Outputs o(c, 20, 2);
  Pattern::Fill(o, 2, 20);
  EXPECT_EQ(-1, c->Calc(0, bad, o.Get(), 0, nullptr, nullptr));
  EXPECT_TRUE(Pattern::Intact(o, 2, 20));
  EXPECT_EQ(20, c->Calc(0, 0, o.Get(), 0, nullptr, nullptr));
}

TEST(Engine, FormulaFileHeaderFillsTheRecord) {
  vt::TextEngine te(
      "#TYPE 3 能量型\n"
      "#FORMULA HDR\n#KIND 2\n#DESC 一二三四五六七八九十一二三四五六七八九十一二三四五六\n#GROUP 3\n"
      "#DRAW MAIN 0x2000\n#OPTION SLOW STAT\n#PARAM LEN 2 100 14 0.5\n#PARAM K 0 3 1.5\n"
      "#REFLINE 20 -80.5\n#PRECISION 3 1\n#NOTE 第一行\n#NOTE 第二行\n\nX:C*K;\n#END\n"
      "#FORMULA BADPARAM\n#KIND 0\n#PARAM P 10 1 5\nX:C;\n#END\n");
  ASSERT_TRUE(te.ok);
  CMainCalcInterface& e = te.engine;
  EXPECT_EQ(0, e.GetIndexNum(0));  // min above max: the block is skipped
  const tag_INDEXINFO* r = e.GetIndexInfo(2, "HDR");
  ASSERT_TRUE(r);
  EXPECT_EQ(48u, std::strlen(r->acDesc));  // cut to 49 bytes without splitting a character
  EXPECT_EQ(3, +r->nType);
  EXPECT_STREQ("能量型", e.GetTypeName(3));
  EXPECT_EQ(IDF_MAIN | IDF_TRADABLE, +r->dwDrawFlags);
  EXPECT_EQ(IOF_SYSTEM | IOF_SLOW | IOF_STATDATA, +r->dwFlags);
  ASSERT_EQ(2, +r->nParamNum);
  EXPECT_STREQ("LEN", r->aParam[0].acName);
  EXPECT_EQ(2.0f, +r->aParam[0].fMin);
  EXPECT_EQ(100.0f, +r->aParam[0].fMax);
  EXPECT_EQ(0.5f, +r->aParam[0].fStep);
  EXPECT_EQ(1.5f, +r->aParam[1].fDefault);
  for (int p = 0; p < VANDEL_PERIODS; ++p) EXPECT_EQ(1.5f, +r->aParam[1].afValue[p]);
  EXPECT_EQ(2, +r->nRefLineNum);
  EXPECT_EQ(-80.5f, +r->afRefLine[1]);
  EXPECT_EQ(3, +r->nPrecisionMode);
  EXPECT_EQ(1, +r->nDecimals);
  EXPECT_STREQ("第一行\n第二行", e.GetIndexNote(2, 0));
}

TEST(Engine, FutureFunctionsAndBarByBarRuns) {
  vt::TextEngine te(vt::Block("AHEAD", "X:REFX(C,1);\nY:ZIG(3,10);") +
                    vt::Block("CAUSAL", "X:EMA(C,5)+MA(C,3);", "#OPTION BARBYBAR\n"));
  ASSERT_TRUE(te.ok);
  CMainCalcInterface& e = te.engine;
  EXPECT_NE(0u, e.GetIndexInfo(0, 0)->dwFlags & IOF_FUTURE);
  EXPECT_EQ(0u, e.GetIndexInfo(0, 1)->dwFlags & IOF_FUTURE);
  EXPECT_TRUE(VandelIsBarByBar(e.GetIndexInfo(0, 1)));
  EXPECT_FALSE(VandelIsBarByBar(e.GetIndexInfo(0, 0)));

  auto bars = vt::MakeSeries(200);
  vt::Calc c(e);
  c->SetData("1", 0, 4, bars.data(), 200, 0, 0);
  vt::Outputs whole(c, 200, 2), each(c, 200, 2);
  ASSERT_EQ(200, c->Calc(0, 0, whole.Get(), 0, nullptr, nullptr));
  ASSERT_EQ(200, c->Calc(0, 0, each.Get(), 1, nullptr, nullptr));
  // Bar by bar, no bar sees the bars after it.
  for (int i = 0; i < 199; ++i) {
    EXPECT_FALSE(std::isnan(whole.Array(0)[i]));
    EXPECT_TRUE(std::isnan(each.Array(0)[i]));
    EXPECT_EQ(+bars[i].fClose, each.Array(1)[i]) << i;  // the zig-zag ends at each bar's close
  }
  // A causal formula gives the same either way.
  ASSERT_EQ(200, c->Calc(0, 1, whole.Get(), 0, nullptr, nullptr));
  ASSERT_EQ(200, c->Calc(0, 1, each.Get(), 1, nullptr, nullptr));
  EXPECT_EQ(0, std::memcmp(whole[0], each[0], 200 * sizeof(float)));
}

TEST(Engine, InvalidParameterValuesFallBackToTheDefault) {
  auto e = vt::ShippedEngine();
  tag_INDEXINFO* ma = e->GetIndexInfo(0, "MA");
  EXPECT_EQ(5.0f, VandelGetParamValue(ma, 0, 99));  // no such period: the default
  VandelSetParamValue(ma, 0, 99, 8);                 // ignored
  VandelSetParamValue(ma, 17, 4, 8);                 // ignored
  EXPECT_TRUE(std::isnan(VandelGetParamValue(ma, 17, 4)));
  auto bars = vt::MakeSeries(100);
  vt::Calc c(*e);
  c->SetData("1", 0, 4, bars.data(), 100, 0, 0);
  vt::Outputs a(c, 100, 1), b(c, 100, 1);
  c->Calc(0, ma->nIndexNo, a.Get(), 0, nullptr, nullptr);
  VandelSetParamValue(ma, 0, 4, NAN);
  c->Calc(0, ma->nIndexNo, b.Get(), 0, nullptr, nullptr);
  EXPECT_EQ(0, std::memcmp(a[0], b[0], 100 * sizeof(float)));
  VandelSetParamValue(ma, 0, 4, 5);
}

TEST(Engine, CalculationObjects) {
  auto e = vt::ShippedEngine();
  CCalcBase* a = e->NewOneCalc(0, 0);
  CCalcBase* b = e->NewOneCalc(1, 0);
  ASSERT_TRUE(a && b && a != b);
  e->DelOneCalc(&a);
  EXPECT_EQ(nullptr, a);
  e->DelOneCalc(b);
  e->DelOneCalc(b);  // already gone: ignored

  CMainCalcInterface other;
  CCalcBase* foreign = other.NewOneCalc(1, 0);
  e->DelOneCalc(foreign);  // not this engine's: ignored
  EXPECT_EQ(nullptr, foreign->GetBars());
  other.DelOneCalc(&foreign);
  CCalcBase* null = nullptr;
  e->DelOneCalc(&null);
}

TEST(Engine, StopAllCalcEndsARunningCalculation) {
  vt::TextEngine te(vt::Block("SLOW", "X:ZIG(3,5)+CONST(C);"));
  ASSERT_TRUE(te.ok);
  auto bars = vt::MakeSeries(20000);
  vt::Calc c(te.engine);
  c->SetData("1", 0, 4, bars.data(), 20000, 0, 0);
  vt::Outputs o(c, 20000, 1);
  Pattern::Fill(o, 1, 20000);
  std::atomic<bool> done{false};
  int result = 0;
  std::thread t([&] {
    result = c->Calc(0, 0, o.Get(), 1, nullptr, nullptr);  // bar by bar: one run per bar
    done = true;
  });
  while (!done) {
    te.engine.StopAllCalc();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  t.join();
  EXPECT_EQ(-1, result);
  EXPECT_TRUE(Pattern::Intact(o, 1, 20000));
  EXPECT_EQ(20000, c->Calc(0, 0, o.Get(), 0, nullptr, nullptr));  // later runs go on
}

// A data callback that asks every calculation to stop while it answers the share capital.
struct StoppingHost {
  static inline CMainCalcInterface* engine = nullptr;
  static inline bool stop = true;
  static int Data(char*, short, short type, void*, short, tag_NTime, tag_NTime, BYTE, DWORD_PTR) {
    if (type == VANDEL_DATA_CAPITAL && stop) engine->StopAllCalc();
    return 0;
  }
};

TEST(Engine, AStopDuringTheLastOperationIsReported) {
  vt::TextEngine te(vt::Block("CAP", "X:CAPITAL;") + vt::Block("CAPMA", "X:MA(C,3)+CAPITAL;"));
  ASSERT_TRUE(te.ok);
  StoppingHost::engine = &te.engine;
  StoppingHost::stop = true;
  te.engine.RegisterCallBackFunc(&StoppingHost::Data, nullptr, nullptr);
  auto bars = vt::MakeSeries(300);
  vt::Calc c(te.engine);
  c->SetData("600000", 1, 4, bars.data(), 300, 0, 0);
  vt::Outputs o(c, 300, 1);
  for (int no = 0; no < 2; ++no)
    for (int mode = 0; mode < 2; ++mode) {
      c->SetData("600000", 1, 4, bars.data(), 300, 0, 0);  // the capital is asked afresh
      Pattern::Fill(o, 1, 300);
      EXPECT_EQ(-1, c->Calc(0, no, o.Get(), mode, nullptr, nullptr)) << no << " mode " << mode;
      EXPECT_TRUE(Pattern::Intact(o, 1, 300)) << no << " mode " << mode;
    }
  StoppingHost::stop = false;
  c->SetData("600000", 1, 4, bars.data(), 300, 0, 0);
  EXPECT_EQ(300, c->Calc(0, 0, o.Get(), 0, nullptr, nullptr));
}

// Runs calc on a thread of its own and stops every calculation from 100 ms on (past the first
// ranges of a run of seconds, long before its end) until it returns; its result.
int StopPartWay(CMainCalcInterface& engine, const std::function<int()>& calc) {
  std::atomic<bool> done{false};
  int result = 0;
  std::thread t([&] {
    result = calc();
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  while (!done) {
    engine.StopAllCalc();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  t.join();
  return result;
}

// A stop while a run that goes range by range has already written its first ranges: the buffers
// get back what they held.
TEST(Engine, AStopAfterTheFirstRangesPutsTheBuffersBack) {
  std::string body = "X:C";
  for (int i = 1; i < 3000; ++i) body += "+C*" + std::to_string(i % 7);  // seconds of work
  vt::TextEngine te(vt::Block("LONG", body + ";"));
  ASSERT_TRUE(te.ok);
  const int n = 400000;
  auto bars = vt::MakeSeries(n);
  vt::Calc c(te.engine);
  c->SetData("1", 0, 4, bars.data(), n, 0, 0);
  vt::Outputs o(c, n, 1);
  Pattern::Fill(o, 1, n);
  EXPECT_EQ(-1, StopPartWay(te.engine, [&] { return c->Calc(0, 0, o.Get(), 0, nullptr, nullptr); }));
  EXPECT_TRUE(Pattern::Intact(o, 1, n));
}

// A new security of the same length: the columns read for the previous one are built with the
// copy of the bars, and give what a fresh object computes.
TEST(Engine, TheNextSecurityOfTheSameLength) {
  vt::TextEngine te(vt::Block("COLS", "X:C*1000+H-L+V/1000+BARPOS+DATE/1000000+WEEKDAY;"));
  ASSERT_TRUE(te.ok);
  const int n = 10000;  // more bars than one block of the copy
  auto first = vt::MakeSeries(n, 1), second = vt::MakeSeries(n, 2);
  vt::Calc reused(te.engine), fresh(te.engine);
  vt::Outputs a(reused, n, 1), b(fresh, n, 1);
  reused->SetData("1", 0, 4, first.data(), n, 0, 0);
  ASSERT_EQ(n, reused->Calc(0, 0, a.Get(), 0, nullptr, nullptr));
  reused->SetData("2", 0, 4, second.data(), n, 0, 0);
  ASSERT_EQ(n, reused->Calc(0, 0, a.Get(), 0, nullptr, nullptr));
  fresh->SetData("2", 0, 4, second.data(), n, 0, 0);
  ASSERT_EQ(n, fresh->Calc(0, 0, b.Get(), 0, nullptr, nullptr));
  EXPECT_EQ(0, std::memcmp(a[0], b[0], (6 * static_cast<size_t>(n) + 1) * sizeof(float)));
  EXPECT_EQ(0, std::memcmp(second.data(), reused->GetBars(), n * sizeof(CalcBarRecord)));
}

// The kernels that may cost more than O(1) a bar at once look at the stop inside their loops: the
// windows over a series of lengths, AVEDEV (short and long windows), and the windows whose older
// part is rebuilt at once (WMA, STD, SLOPE, SUM).
TEST(Engine, LongKernelsLookAtTheStop) {
  const int n = 100000;
  std::vector<double> x(n), len(n), out(n);
  for (int i = 0; i < n; ++i) {
    x[i] = (i * 7919) % 1000;
    len[i] = i + 1;
  }
  std::atomic<uint32_t> counter{1};
  const vandel::Stop stopped{&counter, 0}, running{&counter, 1};
  using S = const vandel::Stop&;
  using Kernel = void (*)(const double*, const double*, int, double*, S);
  const Kernel kernels[] = {
      [](const double* x, const double* N, int n, double* o, S s) { vandel::KExtremeV(x, N, n, true, o, s); },
      [](const double* x, const double* N, int n, double* o, S s) {
        vandel::KernelScratch scratch;
        vandel::KMaV(x, N, n, o, s, scratch);
      },
      [](const double* x, const double* N, int n, double* o, S s) {
        vandel::KernelScratch scratch;
        vandel::KSumV(x, N, n, o, s, scratch);
      },
      [](const double* x, const double*, int n, double* o, S s) {
        vandel::KernelScratch scratch;
        vandel::KAveDev(x, n, 500, o, s, scratch);
      },
      [](const double* x, const double*, int n, double* o, S s) {
        vandel::KernelScratch scratch;
        vandel::KAveDev(x, n, 30, o, s, scratch);
      },
      [](const double* x, const double*, int n, double* o, S s) { vandel::KWma(x, n, 5000, o, s); },
      [](const double* x, const double*, int n, double* o, S s) { vandel::KDeviation(x, n, 5000, 0, o, s); },
      [](const double* x, const double*, int n, double* o, S s) { vandel::KRegression(x, n, 5000, true, o, s); },
      [](const double* x, const double*, int n, double* o, S s) {
        vandel::SumState st;
        vandel::KSumRange(x, 0, n, n, 5000, true, st, o, s);
      },
  };
  for (Kernel k : kernels) {
    std::fill(out.begin(), out.end(), -7.0);
    k(x.data(), len.data(), n, out.data(), stopped);
    EXPECT_EQ(-7.0, out[n - 1]);  // left before the last bar
    k(x.data(), len.data(), n, out.data(), running);
    EXPECT_NE(-7.0, out[n - 1]);
  }
}

// AVEDEV over 2,000,000 bars, a short and a long window, stopped at ten points of the calculation
// (most of them in its set-up: the ranks by value, the trees): each Calc returns soon after the
// stop. What is bounded is the calculating thread's own processor time after the stop, which a
// loaded machine's scheduling does not stretch; the slowest return is printed.
TEST(Engine, AStopEndsAveDevSoonInEveryPhase) {
  vt::TextEngine te(vt::Block("SHORT", "X:AVEDEV(C,70);") + vt::Block("LONG", "X:AVEDEV(C,100000);"));
  ASSERT_TRUE(te.ok);
  const int n = 2000000;
  auto bars = vt::MakeSeries(n);
  vt::Calc c(te.engine);
  c->SetData("1", 0, 4, bars.data(), n, 0, 0);
  vt::Outputs o(c, n, 1);
  using Clock = std::chrono::steady_clock;
  auto cpuMs = [](clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
  };
  for (int no = 0; no < 2; ++no) {
    auto t0 = Clock::now();
    ASSERT_EQ(n, c->Calc(0, no, o.Get(), 0, nullptr, nullptr));
    const double whole = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    double worst = 0;
    int stopped = 0;
    for (double at : {0.005, 0.01, 0.02, 0.04, 0.07, 0.1, 0.15, 0.3, 0.5, 0.8}) {
      // A run that ended before its stop came (a later run may be faster than the first) is
      // tried again with the stop earlier.
      double delay = whole * at;
      for (int attempt = 0; attempt < 4; ++attempt, delay *= 0.5) {
        std::atomic<bool> started{false};
        clockid_t cpu{};
        double returnedCpu = 0;
        int r = 0;
        std::thread run([&] {
          pthread_getcpuclockid(pthread_self(), &cpu);
          started = true;
          r = c->Calc(0, no, o.Get(), 0, nullptr, nullptr);
          returnedCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        });
        while (!started) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delay));
        const double stopCpu = cpuMs(cpu);
        te.engine.StopAllCalc();
        run.join();
        if (r >= 0) continue;
        ++stopped;
        worst = std::max(worst, returnedCpu - stopCpu);
        break;
      }
    }
    std::printf("  AVEDEV %s window, %d bars: whole run %.0f ms, %d runs stopped, slowest return "
                "%.1f ms of work after the stop\n", no ? "long" : "short", n, whole, stopped, worst);
    EXPECT_GE(stopped, 8);
    EXPECT_LT(worst, 150.0);
  }
}

// One object computing formulas of other line counts in turn, as the K-line chart does: it gives
// what a fresh object gives, and a stopped run of the longer formula puts back all its lines.
TEST(Engine, FormulasOfFewerLinesInBetween) {
  std::string body = "X:C";
  for (int i = 1; i < 3000; ++i) body += "+C*" + std::to_string(i % 7);  // seconds of work
  vt::TextEngine te(vt::Block("THREE", "A:EMA(C,12);B:MA(C,5);D:HHV(A-B,9);") +
                    vt::Block("ONE", "X:MA(C,20);") +
                    vt::Block("LONG3", body + ";Y:X*2;Z:X-1;"));
  ASSERT_TRUE(te.ok);
  const int n = 400000;
  auto bars = vt::MakeSeries(n);
  vt::Calc shared(te.engine), fresh(te.engine);
  shared->SetData("1", 0, 4, bars.data(), n, 0, 0);
  fresh->SetData("1", 0, 4, bars.data(), n, 0, 0);
  vt::Outputs s(shared, n, 3), f(fresh, n, 3);
  ASSERT_EQ(n, fresh->Calc(0, 0, f.Get(), 0, nullptr, nullptr));
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(n, shared->Calc(0, 1, s.Get(), 0, nullptr, nullptr));
    ASSERT_EQ(n, shared->Calc(0, 0, s.Get(), 0, nullptr, nullptr));
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(0, std::memcmp(s[k], f[k], (6 * static_cast<size_t>(n) + 1) * sizeof(float))) << k;
  }
  ASSERT_EQ(n, shared->Calc(0, 1, s.Get(), 0, nullptr, nullptr));
  Pattern::Fill(s, 3, n);
  EXPECT_EQ(-1, StopPartWay(te.engine, [&] { return shared->Calc(0, 2, s.Get(), 0, nullptr, nullptr); }));
  EXPECT_TRUE(Pattern::Intact(s, 3, n));
}

}  // namespace
