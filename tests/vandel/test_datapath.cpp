// The host data path: bars fetched through the data callback (size query, one fetch, the flag byte
// passed on), failures, and the host series and figures of the language (capital, index bars,
// snapshot, finance record) read through the callback.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "vandel_test_util.h"

namespace {

// A scripted data callback: one bar series per (code, data type), a snapshot and a security
// record, and a log of every call.
struct Host {
  struct Call {
    std::string code;
    short setcode, type, count;
    bool buf;
    tag_NTime from, to;
    BYTE flag;
    DWORD_PTR reserved;
  };
  static inline std::vector<Call> calls;
  static inline std::map<std::pair<std::string, short>, std::vector<CalcBarRecord>> series;
  static inline bool fail = false;
  static inline CalcHqRecord snap{};
  static inline CalcStockRecord stock{};
  static inline float capitalPerDate = 0;  // total = 3 x this, circulating = this

  static void Reset() {
    calls.clear();
    series.clear();
    fail = false;
    snap = {};
    stock = {};
    capitalPerDate = 0;
  }

  static int Data(char* code, short setcode, short type, void* buf, short count, tag_NTime from,
                  tag_NTime to, BYTE flag, DWORD_PTR reserved) {
    calls.push_back({code ? code : "", setcode, type, count, buf != nullptr, from, to, flag, reserved});
    if (fail) return -1;
    if (type == VANDEL_DATA_SNAPSHOT) {
      if (snap.fNow == 0) return 0;
      std::memcpy(buf, &snap, sizeof snap);
      return 1;
    }
    if (type == VANDEL_DATA_STOCK) {
      std::memcpy(buf, &stock, sizeof stock);
      return 1;
    }
    if (type == VANDEL_DATA_CAPITAL) {
      const int32_t* dates = reinterpret_cast<const int32_t*>(reserved);
      float* out = static_cast<float*>(buf);
      for (int i = 0; i < count; ++i) {
        out[2 * i] = capitalPerDate * 3 + (dates[i] % 100);  // total, varies by the day
        out[2 * i + 1] = capitalPerDate;
      }
      return 1;
    }
    auto it = series.find({code, type});
    if (it == series.end()) return -1;
    // Bars in [from, to] by date (absent ends unbounded), the last `capacity` of them.
    std::vector<CalcBarRecord> in;
    auto date = [](const tag_NTime& t) { return t.year * 10000 + t.month * 100 + t.day; };
    for (const auto& b : it->second)
      if ((from.year == 0 || date(b.time) >= date(from)) && (to.year == 0 || date(b.time) <= date(to)))
        in.push_back(b);
    if (count == -1 || !buf) return static_cast<int>(in.size());
    int cap = reserved ? static_cast<int>(reserved) : count;
    int n = std::min<int>(cap, in.size());
    std::memcpy(buf, in.data() + in.size() - n, n * sizeof(CalcBarRecord));
    return n;
  }
};

class DataPath : public ::testing::Test {
 protected:
  void SetUp() override {
    Host::Reset();
    engine_ = vt::ShippedEngine();
    engine_->RegisterCallBackFunc(&Host::Data, nullptr, nullptr);
    calc_ = engine_->NewOneCalc(1, 0);
  }
  void TearDown() override { engine_->DelOneCalc(&calc_); }

  std::unique_ptr<CMainCalcInterface> engine_;
  CCalcBase* calc_ = nullptr;
};

bool SameBars(const CalcBarRecord* a, const CalcBarRecord* b, int n) {
  return a && b && std::memcmp(a, b, n * sizeof(CalcBarRecord)) == 0;
}

TEST_F(DataPath, AllBarsTakeASizeQueryThenOneFetch) {
  auto bars = vt::MakeSeries(300);
  Host::series[{"600000", 4}] = bars;
  ASSERT_EQ(300, calc_->ReadBarsByCount("600000", 1, 4, -1, 101, 0));
  ASSERT_EQ(2u, Host::calls.size());
  const Host::Call& q = Host::calls[0];
  EXPECT_EQ("600000", q.code);
  EXPECT_EQ(1, q.setcode);
  EXPECT_EQ(4, q.type);
  EXPECT_FALSE(q.buf);
  EXPECT_EQ(-1, q.count);
  EXPECT_EQ(101, q.flag);  // adjustment and direction-run byte passed on unchanged
  const Host::Call& f = Host::calls[1];
  EXPECT_TRUE(f.buf);
  EXPECT_EQ(300, f.count);
  EXPECT_EQ(101, f.flag);
  EXPECT_EQ(0u, f.reserved);
  EXPECT_TRUE(SameBars(bars.data(), calc_->GetBars(), 300));

  // A count fetches at once, the last bars.
  Host::calls.clear();
  ASSERT_EQ(50, calc_->ReadBarsByCount("600000", 1, 4, 50, 0, 0));
  ASSERT_EQ(1u, Host::calls.size());
  EXPECT_EQ(50, Host::calls[0].count);
  EXPECT_TRUE(SameBars(bars.data() + 250, calc_->GetBars(), 50));

  // The held bars compute as SetData's do.
  vt::Outputs a(calc_, 50, 3), b(calc_, 50, 3);
  int macd = engine_->GetIndexNo(0, "MACD");
  ASSERT_EQ(50, calc_->Calc(0, macd, a.Get(), 0, nullptr, nullptr));
  calc_->SetBarData("600000", 1, 4, bars.data() + 250, 50, 0, 0);
  ASSERT_EQ(50, calc_->Calc(0, macd, b.Get(), 0, nullptr, nullptr));
  EXPECT_EQ(0, std::memcmp(a[2], b[2], 50 * sizeof(float)));
}

TEST_F(DataPath, BarsByDateAskForTheRange) {
  auto bars = vt::MakeSeries(300);  // from 2000-01-03
  Host::series[{"000001", 5}] = bars;
  tag_NTime from{2000, 3, 1, 0, 0, 0}, to{2000, 3, 31, 0, 0, 0};
  int n = calc_->ReadBarsByDate("000001", 0, 5, from, to, 1, 0);
  EXPECT_EQ(23, n);  // the weekdays of March 2000
  ASSERT_EQ(2u, Host::calls.size());
  for (const auto& c : Host::calls) {
    EXPECT_EQ(0, std::memcmp(&from, &c.from, sizeof from));
    EXPECT_EQ(0, std::memcmp(&to, &c.to, sizeof to));
    EXPECT_EQ(1, c.flag);
  }
  EXPECT_EQ(3, calc_->GetBars()[0].time.month);
  EXPECT_EQ(1, calc_->GetBars()[0].time.day);
}

TEST_F(DataPath, FailuresHoldNoBars) {
  auto bars = vt::MakeSeries(100);
  Host::series[{"600000", 4}] = bars;
  ASSERT_EQ(100, calc_->ReadBarsByCount("600000", 1, 4, -1, 0, 0));

  Host::fail = true;  // failing size query
  EXPECT_LT(calc_->ReadBarsByCount("600000", 1, 4, -1, 0, 0), 0);
  EXPECT_EQ(nullptr, calc_->GetBars());
  vt::Outputs o(calc_, 100, 1);
  EXPECT_EQ(-1, calc_->Calc(0, 0, o.Get(), 0, nullptr, nullptr));
  EXPECT_LT(calc_->ReadBarsByCount("600000", 1, 4, 20, 0, 0), 0);  // failing fetch
  EXPECT_EQ(nullptr, calc_->GetBars());
  EXPECT_LT(calc_->ReadBarsByDate("600000", 1, 4, tag_NTime{}, tag_NTime{}, 0, 0), 0);
  Host::fail = false;

  EXPECT_LT(calc_->ReadBarsByCount("600000", 1, 25, -1, 0, 0), 0);  // no such period
  EXPECT_LT(calc_->ReadBarsByCount("600000", 1, 4, -5, 0, 0), 0);
  EXPECT_LT(calc_->ReadBarsByCount(nullptr, 1, 4, -1, 0, 0), 0);
  EXPECT_LT(calc_->ReadBarsByCount("999999", 1, 4, -1, 0, 0), 0);    // the host knows none

  // Nothing there: no bars, no failure.
  Host::series[{"000002", 4}] = {};
  EXPECT_EQ(0, calc_->ReadBarsByCount("000002", 0, 4, -1, 0, 0));
  EXPECT_EQ(nullptr, calc_->GetBars());

  // Without a callback.
  CMainCalcInterface bare;
  ASSERT_TRUE(bare.Init(QEL_PROGRAM_DIR, "", "", ""));
  vt::Calc c(bare);
  EXPECT_EQ(-1, c->ReadBarsByCount("600000", 1, 4, -1, 0, 0));
  EXPECT_EQ(nullptr, c->GetBars());
}

TEST_F(DataPath, LargeCapacityTravelsInReserved) {
  auto bars = vt::MakeSeries(40000);
  Host::series[{"600000", 7}] = bars;
  ASSERT_EQ(40000, calc_->ReadBarsByCount("600000", 1, 7, -1, 0, 0));
  ASSERT_EQ(2u, Host::calls.size());
  EXPECT_EQ(40000u, Host::calls[1].reserved);
  EXPECT_EQ(32767, Host::calls[1].count);
  EXPECT_TRUE(SameBars(bars.data(), calc_->GetBars(), 40000));
}

// The language's host series and figures: values from the callback, invalid without one.
TEST_F(DataPath, HostSeriesAndFigures) {
  vt::TextEngine te(vt::Block("HOST",
                              "A:CAPITAL;\nB:TOTALCAPITAL;\nC:INDEXC;\nD:INDEXADV;\n"
                              "E:DYNAINFO(7);\nF:DYNAINFO(13);\nG:FINANCE(1);\nH:FINANCE(13);\n"
                              "I:FINANCE(99);\nJ:VOL/CAPITAL*100;") +
                    vt::Block("PLAIN", "X:CAPITAL+C;"));
  ASSERT_TRUE(te.ok);
  CMainCalcInterface& e = te.engine;
  EXPECT_NE(0u, e.GetIndexInfo(0, 0)->dwFlags & IOF_INDEXDATA);   // reads the index's bars
  EXPECT_EQ(0u, e.GetIndexInfo(0, 1)->dwFlags & IOF_INDEXDATA);

  auto bars = vt::MakeSeries(60);
  auto index = vt::MakeSeries(80, 777);  // more index bars, from the same first day
  for (auto& b : index) b.dwExtra = 0x00050007;  // 7 advancing, 5 declining
  index.erase(index.begin() + 10);               // the index lacks the stock's bar 10
  Host::series[{"000001", 4}] = index;
  Host::snap.fPrevClose = 10;
  Host::snap.fNow = 11;
  Host::stock.fTotal = 5e8f;
  Host::stock.afFinance[3] = 2e9f;  // net assets
  Host::capitalPerDate = 1e8f;

  vt::Calc c(e);
  // Without a callback every host value is invalid, and the formula still computes.
  ASSERT_EQ(60, c->SetData("600000", 1, 4, bars.data(), 60, 0, 0));
  vt::Outputs none(c, 60, 10);
  ASSERT_EQ(60, c->Calc(0, 0, none.Get(), 0, nullptr, nullptr));
  for (int k = 0; k < 10; ++k) EXPECT_TRUE(std::isnan(none.Array(k)[30])) << k;

  e.RegisterCallBackFunc(&Host::Data, nullptr, nullptr);
  ASSERT_EQ(60, c->SetData("600000", 1, 4, bars.data(), 60, 0, 0));
  vt::Outputs o(c, 60, 10);
  ASSERT_EQ(60, c->Calc(0, 0, o.Get(), 0, nullptr, nullptr));
  for (int i = 0; i < 60; ++i) {
    EXPECT_FLOAT_EQ(1e6f, o.Array(0)[i]);  // in lots
    EXPECT_FLOAT_EQ((3e8f + bars[i].time.day) / 100, o.Array(1)[i]);
    if (i == 10) {
      EXPECT_TRUE(std::isnan(o.Array(2)[i]));
    } else {
      int j = i < 10 ? i : i - 1;
      EXPECT_EQ(+index[j].fClose, o.Array(2)[i]) << i;
      EXPECT_EQ(7, o.Array(3)[i]);
    }
    EXPECT_FLOAT_EQ(11, o.Array(4)[i]);
    EXPECT_FLOAT_EQ(10, o.Array(5)[i]);  // change percent
    EXPECT_FLOAT_EQ(5e8f, o.Array(6)[i]);
    EXPECT_FLOAT_EQ(2e9f, o.Array(7)[i]);
    EXPECT_TRUE(std::isnan(o.Array(8)[i]));  // no such figure
    EXPECT_NEAR(bars[i].fVolume / 1e6 * 100, o.Array(9)[i], 1e-3);
  }
  // The index of a Shanghai security is fetched as 000001 in market 1, over the bars' span,
  // once per set of bars; the snapshot and the record once each.
  int indexCalls = 0, snapCalls = 0;
  for (const auto& call : Host::calls) {
    if (call.type == 4) {
      ++indexCalls;
      EXPECT_EQ("000001", call.code);
      EXPECT_EQ(1, call.setcode);
      EXPECT_EQ(bars.front().time.day, call.from.day);
      EXPECT_EQ(bars.back().time.month, call.to.month);
    }
    if (call.type == VANDEL_DATA_SNAPSHOT) ++snapCalls;
  }
  EXPECT_EQ(2, indexCalls);  // size query and fetch
  EXPECT_EQ(1, snapCalls);
  ASSERT_EQ(60, c->Calc(0, 0, o.Get(), 0, nullptr, nullptr));
  EXPECT_EQ(1, snapCalls);

  // A security of another market has no index: invalid, and nothing is asked.
  Host::calls.clear();
  ASSERT_EQ(60, c->SetData("IF2409", 47, 4, bars.data(), 60, 0, 0));
  ASSERT_EQ(60, c->Calc(0, 0, o.Get(), 0, nullptr, nullptr));
  EXPECT_TRUE(std::isnan(o.Array(2)[5]));
  for (const auto& call : Host::calls) EXPECT_NE(4, call.type);
}

TEST_F(DataPath, HostNamesInTheLanguage) {
  EXPECT_TRUE(vt::Eval("X:DYNAINFO;", vt::FromCloses({1, 2})).empty());      // needs its number
  EXPECT_TRUE(vt::Eval("X:DYNAINFO(C);", vt::FromCloses({1, 2})).empty());   // a number, not a series
  EXPECT_TRUE(vt::Eval("X:CAPITAL(3);", vt::FromCloses({1, 2})).empty());
  EXPECT_FALSE(vt::Eval("N:=5;X:MA(INDEXC,5)+FINANCE(2)*0;", vt::FromCloses({1, 2})).empty());
}

}  // namespace
