// The rest of the engine's interface: the kinds' groups, the dialog host behind PopupDlg, the
// shipped names with the line contracts the program relies on, the kind-1 buy signals,
// bar-by-bar runs and stopping a long run on another thread.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

#include "vandel_test_util.h"

namespace {

using Series = std::vector<double>;

TEST(Interface, GroupsOfEachKind) {
  auto e = vt::ShippedEngine();
  for (BYTE kind = 0; kind < VANDEL_KINDS; ++kind) {
    int n = e->GetTreeInfo(nullptr, kind, -1);
    ASSERT_GT(n, 0) << int(kind);
    std::vector<VandelTreeInfo> groups(n + 1);
    std::memset(groups.data(), 0x5A, groups.size() * sizeof(VandelTreeInfo));
    EXPECT_EQ(n, e->GetTreeInfo(groups.data(), kind, -1));
    EXPECT_EQ(0x5A, +groups[n].nId);  // nothing beyond the count
    std::vector<int> seen;
    for (int i = 0; i < n; ++i) {
      const VandelTreeInfo& g = groups[i];
      EXPECT_NE(kind, +g.nId);
      bool parentOk = g.nParent == kind;
      for (int id : seen) parentOk = parentOk || id == g.nParent;
      EXPECT_TRUE(parentOk) << g.acName;  // the kind, or a group listed before it
      EXPECT_GT(std::strlen(g.acName), 0u);
      seen.push_back(g.nId);
    }
    // Every formula hangs in a group of its kind.
    for (int i = 0; i < e->GetIndexNum(kind); ++i) {
      const tag_INDEXINFO* r = e->GetIndexInfo(kind, i);
      EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), r->nGroup)) << r->acName;
    }
    // The capacity is kept.
    VandelTreeInfo one[2];
    std::memset(one, 0, sizeof one);
    EXPECT_EQ(n, e->GetTreeInfo(one, kind, 1));
    EXPECT_EQ(0, +one[1].nId);
  }
  // Kind 0 groups carry the type names; kind 1 has a group within a group.
  VandelTreeInfo g[VANDEL_MAX_TREE];
  int n0 = e->GetTreeInfo(g, 0, -1);
  EXPECT_EQ(e->GetTypeNum(), n0);
  EXPECT_STREQ(e->GetTypeName(2), g[2].acName);
  int n1 = e->GetTreeInfo(g, 1, -1);
  EXPECT_TRUE(std::any_of(g, g + n1, [](const VandelTreeInfo& t) { return t.nParent != 1; }));
  EXPECT_EQ(0, e->GetTreeInfo(g, 9, -1));
}

TEST(Interface, TreeDirectivesAreChecked) {
  vt::TextEngine te(
      "#TREE 0 0 0 自己\n"      // id equal to the kind
      "#TREE 0 5 7 无父\n"      // unknown parent
      "#TREE 0 6 0 好\n"
      "#TREE 0 6 0 重复\n"      // id taken
      "#TREE 0 8 6 子\n" +
      vt::Block("X", "A:C;", "#TREEGROUP 8\n"));
  ASSERT_TRUE(te.ok);
  VandelTreeInfo g[4];
  ASSERT_EQ(2, te.engine.GetTreeInfo(g, 0, -1));
  EXPECT_EQ(6, +g[0].nId);
  EXPECT_EQ(8, +g[1].nId);
  EXPECT_EQ(6, +g[1].nParent);
  EXPECT_STREQ("子", g[1].acName);
  EXPECT_EQ(8, +te.engine.GetIndexInfo(0, 0)->nGroup);
}

// A dialog host that records its requests and answers as told.
struct DlgHost {
  static inline std::vector<VandelDlgRequest> seen;
  static inline BOOL answer = FALSE;
  static inline bool nest = false;
  static inline BOOL nested = TRUE;
  static BOOL Run(CMainCalcInterface* e, const VandelDlgRequest* r) {
    seen.push_back(*r);
    if (nest) nested = e->PopupDlg(HWND{});
    if (answer && r->nForm == VANDEL_DLG_PARAM)
      VandelSetParamValue(e->GetIndexInfo(r->nKind, r->nNumber), 0, r->nPeriod, 7);
    return answer;
  }
};

TEST(Interface, PopupDlgGoesThroughTheHost) {
  vt::TempDir program, user;
  std::filesystem::copy_file(std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml",
                             program.Path() + "/vandel/system.fml",
                             std::filesystem::copy_options::overwrite_existing);
  CMainCalcInterface e;
  ASSERT_TRUE(e.Init(program.Path().c_str(), user.Path().c_str(), "", ""));
  int kdj = e.GetIndexNo(0, "KDJ");
  EXPECT_FALSE(e.PopupDlg(HWND{}));  // no host: no dialog
  EXPECT_FALSE(e.PopupDlg(0, kdj, 4, HWND{}));

  DlgHost::seen.clear();
  e.SetDlgHost(&DlgHost::Run);
  EXPECT_FALSE(e.PopupDlg(HWND{}));
  EXPECT_FALSE(e.PopupDlg(HWND{}, 0, kdj));
  EXPECT_FALSE(e.PopupDlg(0, kdj, 5, HWND{}));
  ASSERT_EQ(3u, DlgHost::seen.size());
  EXPECT_EQ(VANDEL_DLG_MANAGER, DlgHost::seen[0].nForm);
  EXPECT_EQ(VANDEL_DLG_FORMULA, DlgHost::seen[1].nForm);
  EXPECT_EQ(kdj, DlgHost::seen[1].nNumber);
  EXPECT_EQ(VANDEL_DLG_PARAM, DlgHost::seen[2].nForm);
  EXPECT_EQ(5, DlgHost::seen[2].nPeriod);

  // Unknown formulas and periods never reach the host.
  EXPECT_FALSE(e.PopupDlg(HWND{}, 0, 5000));
  EXPECT_FALSE(e.PopupDlg(7, 0, 4, HWND{}));
  EXPECT_FALSE(e.PopupDlg(0, kdj, 25, HWND{}));
  EXPECT_EQ(3u, DlgHost::seen.size());

  // One dialog at a time.
  DlgHost::nest = true;
  e.PopupDlg(HWND{});
  DlgHost::nest = false;
  EXPECT_FALSE(DlgHost::nested);

  // A change is reported and the values are kept at once.
  DlgHost::answer = TRUE;
  EXPECT_TRUE(e.PopupDlg(0, kdj, 6, HWND{}));
  DlgHost::answer = FALSE;
  EXPECT_EQ(7.0f, VandelGetParamValue(e.GetIndexInfo(0, kdj), 0, 6));
  EXPECT_TRUE(std::filesystem::exists(user.Path() + "/vandel/params.json"));
}

TEST(Interface, NamesThePartsUse) {
  auto e = vt::ShippedEngine();
  EXPECT_GE(e->GetIndexNum(0), 22);
  for (const char* name :
       {"MACD", "DMI", "DMA", "FSL", "TRIX", "BRAR", "CR", "VR", "OBV", "ASI", "EMV", "VOL-Qel",
        "RSI", "WR", "SAR", "KDJ", "CCI", "ROC", "MTM", "BOLL", "PSY", "MCST", "MA", "MA2", "VOL",
        "AMO", "AMO-QEL", "VOLATILITY", "PUCU", "SARWAVE", "ZXNH"})
    EXPECT_GE(e->GetIndexNo(0, name), 0) << name;
  // The charts' own special drawings and built-in layers are no formulas.
  for (const char* name : {"EQUVOL", "EQUK", "CAN", "OX", "OXHL", "TPO", "TBL", "TOW", "STANDK",
                           "OVERLAPK", "GBBQ", "GGBW", "FC", "THUNDER", "DSDIV", "CJMX",
                           "LOCALDATA", "SIGN", "等量图", "压缩图", "宝塔线"})
    for (BYTE kind = 0; kind < VANDEL_KINDS; ++kind)
      EXPECT_EQ(nullptr, e->GetIndexInfo(kind, name)) << name;
  for (const char* name : {"BIAS买入", "SAR买入", "KDJ买入", "RSI买入", "MACD买入", "MTM买入"}) {
    const tag_INDEXINFO* r = e->GetIndexInfo(1, name);
    ASSERT_TRUE(r) << name;
    EXPECT_EQ(1, +r->nLineNum) << name;
  }
  for (BYTE kind : {1, 2, 3}) EXPECT_GE(e->GetIndexNum(kind), 3);
  // Main-chart and renderer flags.
  for (const char* name : {"MA", "MA2", "EXPMA", "BBI", "MCST"})
    EXPECT_NE(0u, e->GetIndexInfo(0, name)->dwDrawFlags & (IDF_MAIN | IDF_MAIN2)) << name;
  EXPECT_NE(0u, e->GetIndexInfo(0, "SARWAVE")->dwDrawFlags & IDF_WAVE);
  EXPECT_EQ(0u, e->GetIndexInfo(0, "MACD")->dwDrawFlags & (IDF_MAIN | IDF_MAIN2));
}

// Lines of the volume and amount formulas: the first ones of their own, then one moving average
// of line 0 per parameter.
TEST(Interface, MovingAverageLinesFollowTheParameters) {
  auto e = vt::ShippedEngine();
  auto bars = vt::MakeSeries(400);
  vt::Calc c(*e);
  c->SetData("600000", 1, 4, bars.data(), 400, 0, 0);
  struct Case {
    const char* name;
    int first;  // the line of the first average
  } cases[] = {{"VOL", 1}, {"VOL-QEL", 3}, {"AMO", 1}, {"AMO-QEL", 3}, {"MA", 0}, {"MA2", 0}};
  for (const Case& k : cases) {
    const tag_INDEXINFO* r = e->GetIndexInfo(0, k.name);
    ASSERT_TRUE(r) << k.name;
    EXPECT_EQ(k.first + r->nParamNum, +r->nLineNum) << k.name;
    vt::Outputs o(c, 400);
    ASSERT_EQ(400, c->Calc(0, r->nIndexNo, o.Get(), 0, nullptr, nullptr));
    Series base = k.first == 0 ? Series() : o.Array(0);
    if (k.first == 0)
      for (const auto& b : bars) base.push_back(b.fClose);
    for (int p = 0; p < r->nParamNum; ++p) {
      int n = static_cast<int>(r->aParam[p].fDefault);
      Series line = o.Array(k.first + p);
      for (int i = n + 5; i < 400; i += 37) {
        double s = 0;
        for (int j = i - n + 1; j <= i; ++j) s += base[j];
        EXPECT_TRUE(vt::Near(s / n, line[i], 1e-4)) << k.name << " line " << k.first + p << " bar " << i;
      }
    }
  }
}

// Bars of a gentle rise, a steep fall and a steep rise: every buy formula fires at the turn.
std::vector<CalcBarRecord> TurnFixture() {
  std::vector<double> closes;
  double c = 20;
  uint32_t s = 7;
  auto noise = [&s] {
    s = s * 1664525u + 1013904223u;
    return ((s >> 8) / 16777216.0 - 0.5) * 0.004;
  };
  for (int i = 0; i < 60; ++i) closes.push_back(c *= 1.002 + noise());
  for (int i = 0; i < 15; ++i) closes.push_back(c *= 0.955 + noise());
  for (int i = 0; i < 25; ++i) closes.push_back(c *= 1.035 + noise());
  for (int i = 0; i < 40; ++i) closes.push_back(c *= 1.004);
  std::vector<CalcBarRecord> bars = vt::FromCloses(closes);
  for (size_t i = 0; i < bars.size(); ++i) {
    float open = i ? bars[i - 1].fClose : bars[i].fClose;
    bars[i].fOpen = open;
    bars[i].fHigh = std::max(open, +bars[i].fClose) * 1.004f;
    bars[i].fLow = std::min(open, +bars[i].fClose) * 0.996f;
  }
  return bars;
}

std::vector<CalcBarRecord> RiseFixture() {
  std::vector<double> closes;
  double c = 10;
  for (int i = 0; i < 140; ++i) closes.push_back(c *= 1.01);
  auto bars = vt::FromCloses(closes);
  for (auto& b : bars) {
    b.fHigh *= 1.002f;
    b.fLow *= 0.998f;
  }
  return bars;
}

// CROSS of two series as the language defines it (NaN where either is invalid).
Series Cross(const Series& a, const Series& b) {
  Series out(a.size(), NAN);
  for (size_t i = 1; i < a.size(); ++i)
    if (!std::isnan(a[i]) && !std::isnan(b[i]) && !std::isnan(a[i - 1]) && !std::isnan(b[i - 1]))
      out[i] = a[i] > b[i] && a[i - 1] <= b[i - 1] ? 1 : 0;
  return out;
}

TEST(Interface, BuyFormulasFireOnTheirFixture) {
  auto e = vt::ShippedEngine();
  for (int fixture = 0; fixture < 2; ++fixture) {
    auto bars = fixture == 0 ? TurnFixture() : RiseFixture();
    const int n = static_cast<int>(bars.size());
    vt::Calc c(*e);
    c->SetData("600000", 1, 4, bars.data(), n, 0, 0);
    auto line = [&](BYTE kind, const char* name, int k) {
      vt::Outputs o(c, n);
      EXPECT_EQ(n, c->Calc(kind, e->GetIndexNo(kind, name), o.Get(), 0, nullptr, nullptr)) << name;
      return o.Array(k);
    };
    Series closes;
    for (const auto& b : bars) closes.push_back(b.fClose);
    Series k = line(0, "KDJ", 0), d = line(0, "KDJ", 1);
    Series kdj = Cross(k, d);
    for (int i = 0; i < n; ++i)
      if (!std::isnan(kdj[i]) && d[i] > 30) kdj[i] = 0;
    struct Expect {
      const char* name;
      Series signal;
    } cases[] = {
        {"BIAS买入", Cross(line(0, "BIAS", 0), Series(n, -6))},
        {"SAR买入", Cross(closes, line(0, "SAR", 0))},
        {"KDJ买入", kdj},
        {"RSI买入", Cross(line(0, "RSI", 0), Series(n, 20))},
        {"MACD买入", Cross(line(0, "MACD", 0), line(0, "MACD", 1))},
        {"MTM买入", Cross(line(0, "MTM", 0), Series(n, 0))},
    };
    for (const Expect& x : cases) {
      Series got = line(1, x.name, 0);
      int hits = 0;
      for (int i = 0; i < n; ++i) {
        if (std::isnan(x.signal[i])) continue;
        EXPECT_EQ(x.signal[i], got[i]) << x.name << " bar " << i;
        EXPECT_TRUE(got[i] == 0 || got[i] == 1) << x.name;
        if (got[i] == 1) ++hits;
      }
      if (fixture == 0) {
        EXPECT_GE(hits, 1) << x.name;
        // The signal comes at the turn (bars 70 to 100), nowhere in the quiet stretches after
        // the first bars (where the averages start from the first close).
        for (int i = 35; i < n; ++i) {
          if (got[i] == 1) {
            EXPECT_TRUE(i >= 70 && i <= 100) << x.name << " at " << i;
          }
        }
      } else if (std::strcmp(x.name, "MACD买入") != 0) {
        EXPECT_EQ(0, hits) << x.name;  // a steady rise gives no buy signal
      }
    }
  }
}

TEST(Interface, BarByBarRuns) {
  auto e = vt::ShippedEngine();
  const int n = 300;
  auto bars = vt::MakeSeries(n);
  vt::Calc c(*e);
  c->SetData("600000", 1, 4, bars.data(), n, 0, 0);
  // Every shipped formula without future functions gives the same values bar by bar.
  for (BYTE kind = 0; kind < VANDEL_KINDS; ++kind)
    for (int i = 0; i < e->GetIndexNum(kind); ++i) {
      const tag_INDEXINFO* r = e->GetIndexInfo(kind, i);
      if (r->dwFlags & IOF_FUTURE) continue;
      vt::Outputs a(c, n), b(c, n);
      ASSERT_EQ(n, c->Calc(kind, i, a.Get(), 0, nullptr, nullptr));
      ASSERT_EQ(n, c->Calc(kind, i, b.Get(), 1, nullptr, nullptr));
      for (int k = 0; k < r->nLineNum; ++k)
        EXPECT_EQ(0, std::memcmp(a[k], b[k], (6 * n + 1) * sizeof(float))) << r->acName << " " << k;
    }

  // A formula looking ahead gives at bar i what a normal run on bars 0..i gives at its end.
  vt::TextEngine te(vt::Block("AHEAD", "Z:ZIG(3,5);\nP:PEAK(3,5,1);\nX:REF(REFX(C,2),2);",
                              "#OPTION BARBYBAR\n"));
  ASSERT_TRUE(te.ok);
  EXPECT_NE(0u, te.engine.GetIndexInfo(0, 0)->dwFlags & (IOF_FUTURE | IOF_BARBYBAR));
  vt::Calc f(te.engine);
  f->SetData("600000", 1, 4, bars.data(), n, 0, 0);
  vt::Outputs each(f, n, 3);
  ASSERT_EQ(n, f->Calc(0, 0, each.Get(), 1, nullptr, nullptr));
  vt::Calc g(te.engine);
  for (int i : {0, 1, 7, 50, 51, 120, 200, 299}) {
    g->SetData("600000", 1, 4, bars.data(), i + 1, 0, 0);
    vt::Outputs prefix(g, i + 1, 3);
    ASSERT_EQ(i + 1, g->Calc(0, 0, prefix.Get(), 0, nullptr, nullptr));
    for (int k = 0; k < 3; ++k)
      EXPECT_TRUE(vt::Near(prefix.Array(k)[i], each.Array(k)[i], 0)) << "line " << k << " bar " << i;
  }

  // The expert signals land in the 8-byte-per-bar buffer.
  int expert = e->GetIndexNo(2, "MACD专家");
  std::vector<unsigned char> extra(8 * (n + 1), 0xEE);
  vt::Outputs eo(c, n, 2);
  ASSERT_EQ(n, c->Calc(2, expert, eo.Get(), 1, extra.data(), nullptr));
  Series enter = eo.Array(0), exit = eo.Array(1);
  int marks = 0;
  for (int i = 0; i < n; ++i) {
    uint32_t bits;
    float price;
    std::memcpy(&bits, &extra[8 * i], 4);
    std::memcpy(&price, &extra[8 * i + 4], 4);
    uint32_t want = (enter[i] == 1 ? 0x1u : 0) | (exit[i] == 1 ? 0x10u : 0);
    EXPECT_EQ(want, bits) << i;
    if (want) {
      ++marks;
      EXPECT_EQ(want & 0x10 ? +bars[i].fHigh : +bars[i].fLow, price) << i;
    }
  }
  EXPECT_GT(marks, 2);
  EXPECT_EQ(0xEE, extra[8 * n]);  // nothing past the bars
}

// Runs that have reached the index columns (the data callback): they are past the point where a
// calculation takes the engine's stop count.
std::atomic<int> g_runsInside{0};
int CountRunInside(char*, short, short, void*, short, tag_NTime, tag_NTime, BYTE, DWORD_PTR) {
  ++g_runsInside;
  return 0;
}

TEST(Interface, StopAllCalcStopsALongRunOnAnotherThread) {
  // INDEXC asks the data callback once, inside the run; one run per bar takes minutes.
  vt::TextEngine te(vt::Block("SLOW", "X:ZIG(3,5)+CONST(C)+PEAK(3,3,2)+INDEXC*0;"));
  ASSERT_TRUE(te.ok);
  te.engine.RegisterCallBackFunc(&CountRunInside, nullptr, nullptr);
  g_runsInside = 0;
  const int n = 30000;
  auto bars = vt::MakeSeries(n);
  std::vector<std::thread> runs;
  std::atomic<int> ended{0};
  int results[2] = {0, 0};
  for (int t = 0; t < 2; ++t)
    runs.emplace_back([&, t] {
      vt::Calc c(te.engine);
      c->SetData("1", 0, 4, bars.data(), n, 0, 0);
      vt::Outputs o(c, n, 1);
      results[t] = c->Calc(0, 0, o.Get(), 1, nullptr, nullptr);
      ++ended;
    });
  while (g_runsInside < 2) std::this_thread::yield();
  EXPECT_EQ(0, ended.load());
  te.engine.StopAllCalc();
  for (auto& r : runs) r.join();
  EXPECT_EQ(2, ended.load());
  for (int t = 0; t < 2; ++t) EXPECT_EQ(-1, results[t]) << "a stopped run reports no result";
  te.engine.RegisterCallBackFunc(nullptr, nullptr, nullptr);
}

}  // namespace
