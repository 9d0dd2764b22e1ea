// The cost distribution: cbset.dat (62 bytes, defaults, clamping), dialog 567's checks, the layer
// orders, the bucket scale, the spreading shapes, the forward pass against a plain computation
// (also when resumed from a snapshot), the statistics and the panel following the chart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "app/appdirs.h"
#include "panels/cbunit.h"
#include "panels/costdist.h"
#include "panels/costdistdlg.h"
#include "platform/ctl/ctltest.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "records/barrecord.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"
#include "tests/common/unitinfo.h"
#include "units/chartshared.h"

namespace {

const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class CostDistFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(saved, g_UserDir, sizeof saved);
    root = MakeTestRoot("costdist");
    ASSERT_FALSE(root.empty());
    std::snprintf(g_UserDir, sizeof g_UserDir, "%s/", root.c_str());
  }
  void TearDown() override { std::memcpy(g_UserDir, saved, sizeof saved); }
  std::string File() const { return root + "/cbset.dat"; }
  char saved[sizeof g_UserDir];
  std::string root;
};

TEST_F(CostDistFiles, SavedFileIs62BytesAndReadsBackClamped) {
  CostDistSettings s;
  EXPECT_FALSE(ReadCostDistSettings(File().c_str(), &s));
  CostDistUnitDefaults(&s);
  s.decay = 2.5f;
  s.shape = 0;
  ASSERT_TRUE(WriteCostDistSettings(File().c_str(), s));
  EXPECT_EQ(62u, std::filesystem::file_size(File()));
  CostDistSettings r;
  ASSERT_TRUE(ReadCostDistSettings(File().c_str(), &r));
  EXPECT_EQ(0, std::memcmp(&s, &r, sizeof s));

  // Out-of-range fields on disk come back within their ranges; a short file reads as far as it goes.
  struct Case {
    float decay;
    int16_t count, period;
    float wantDecay;
    int16_t wantCount, wantPeriod;
  } cases[] = {{NAN, 3, 4, 1.0f, 3, 5},       {0.05f, 9, 501, 0.1f, 6, 500},
               {12.f, -1, 0, 10.f, 0, 0},     {0.1f, 6, -7, 0.1f, 6, 0}};
  for (const Case& c : cases) {
    CostDistSettings w = s;
    w.decay = c.decay;
    w.farCount = c.count;
    w.nearPeriods[2] = c.period;
    ASSERT_TRUE(WriteCostDistSettings(File().c_str(), w));
    ASSERT_TRUE(ReadCostDistSettings(File().c_str(), &r));
    EXPECT_FLOAT_EQ(c.wantDecay, r.decay) << c.decay;
    EXPECT_EQ(c.wantCount, r.farCount) << c.count;
    EXPECT_EQ(c.wantPeriod, r.nearPeriods[2]) << c.period;
  }
  // Six bytes: the decay 2.0 and half of the shape.
  { std::ofstream(File(), std::ios::binary | std::ios::trunc).write("\0\0\0\x40\x01\x00", 6); }
  ASSERT_TRUE(ReadCostDistSettings(File().c_str(), &r));
  EXPECT_FLOAT_EQ(2.0f, r.decay);
  EXPECT_EQ(1, r.shape);
  EXPECT_EQ(0, r.flag);   // past the end of the file: zero
  EXPECT_EQ(0, r.farCount);
}

TEST_F(CostDistFiles, UnitWithoutFileTakesItsDefaultsAndWritesThemOnDestruction) {
  {
    CB_UNIT u(TestUnitInfo(0, 1));
    const int16_t want[6] = {10, 5, 20, 30, 60, 100};
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(want[k], u.calc.settings.farPeriods[k]);
      EXPECT_EQ(want[k], u.calc.settings.nearPeriods[k]);
      EXPECT_EQ(want[k], u.calc.farLayers[k].periods);
    }
    EXPECT_FLOAT_EQ(1.0f, u.calc.settings.decay);
    EXPECT_EQ(1, u.calc.settings.shape);
    u.calc.settings.decay = 3.f;
  }
  CostDistSettings r;
  ASSERT_TRUE(ReadCostDistSettings(File().c_str(), &r));
  EXPECT_FLOAT_EQ(3.f, r.decay);
  CB_UNIT again(TestUnitInfo(0, 1));
  EXPECT_FLOAT_EQ(3.f, again.calc.settings.decay);
}

TEST_F(CostDistFiles, DialogRefusesADecayOutOfRangeAndASeventhOrRepeatedPeriod) {
  ASSERT_TRUE(UseTestResourceLibrary());
  QelCtlTest::Scope scope;
  int step = 0;
  scope.AnswerDialog(kCostDistSetTemplate, [&](CWnd* dlg) {
    auto* d = static_cast<CCostDistSetDlg*>(dlg);
    // The dialog's defaults: six far periods listed.
    auto* list = static_cast<CListBox*>(d->GetDlgItem(kIdcCostList));
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(6, list->GetCount());
    d->SetDlgItemText(kIdcCostPeriod, "40");
    QelCtlTest::Press(d, kIdcCostAdd);
    EXPECT_EQ(6, list->GetCount());
    step = 1;
    for (const char* bad : {"0.05", "12"}) {
      d->SetDlgItemText(kIdcCostDecay, bad);
      QelCtlTest::Press(d, IDOK);
      EXPECT_FALSE(std::filesystem::exists(File())) << bad;   // nothing saved
    }
    // Delete 100, then adding 10 repeats a period and 40 takes the freed place.
    list->SetCurSel(5);
    QelCtlTest::Press(d, kIdcCostDelete);
    EXPECT_EQ(5, list->GetCount());
    EXPECT_EQ(5, d->record.farCount);
    d->SetDlgItemText(kIdcCostDecay, "2");
    d->SetDlgItemText(kIdcCostPeriod, "10");
    QelCtlTest::Press(d, kIdcCostAdd);
    EXPECT_EQ(5, list->GetCount());
    d->SetDlgItemText(kIdcCostPeriod, "40");
    QelCtlTest::Press(d, kIdcCostAdd);
    EXPECT_EQ(6, list->GetCount());
    step = 2;
    QelCtlTest::Press(d, IDOK);
  });
  CostDistSettings out;
  EXPECT_EQ(IDOK, RunCostDistDialog(nullptr, &out));
  EXPECT_EQ(2, step);
  std::vector<std::string> boxes;
  for (const auto& s : scope.Log())
    if (s.kind == QelCtlTest::Kind::MessageBox) boxes.push_back(s.text);
  ASSERT_EQ(4u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].find(U8(u8"最多只能有6")));
  EXPECT_NE(std::string::npos, boxes[1].find(U8(u8"不能超出0.1")));
  EXPECT_NE(std::string::npos, boxes[2].find(U8(u8"不能超出0.1")));
  EXPECT_NE(std::string::npos, boxes[3].find(U8(u8"不要重")));
  EXPECT_FLOAT_EQ(2.f, out.decay);
  EXPECT_EQ(1, out.flag);
  const int16_t want[6] = {5, 10, 20, 30, 60, 40};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(want[k], out.farPeriods[k]) << k;
  EXPECT_EQ(62u, std::filesystem::file_size(File()));
}

TEST(CostDistLayers, OrdersPutUnusedFarLayersFirstAndNearLayersLast) {
  CCostDist c;
  const int16_t periods[6] = {10, 5, 20, 0, 0, 0};
  std::memcpy(c.settings.farPeriods, periods, sizeof periods);
  std::memcpy(c.settings.nearPeriods, periods, sizeof periods);
  c.SetLayerPeriods();
  const int far[6] = {0, 0, 0, 5, 10, 20}, near[6] = {20, 10, 5, 0, 0, 0};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(far[k], c.farOrder[k]->periods) << k;
    EXPECT_EQ(near[k], c.nearOrder[k]->periods) << k;
  }
}

BarRecord Bar(LONG date, float low, float high, DWORD volume) {
  BarRecord b{};
  b.lDate = date;
  b.fLow = low;
  b.fHigh = high;
  b.fOpen = low;
  b.fClose = (low + high) / 2;
  b.dwVolume = volume;
  return b;
}

TEST(CostDistScale, BucketsAndRowsFromTheHighestHighAndTheWindow) {
  struct Case {
    float high;
    int height;
    int m, r, last, rowPixels;
  } cases[] = {
      {5.00f, 600, 1000, 6, 834, 1},    // thousandths, widened to 0.006
      {50.0f, 600, 100, 6, 833, 1},     // hundredths, widened
      {3.00f, 200, 100, 1, 300, 1},     // fits in hundredths
      {5.00f, 2500, 1000, 6, 834, 3},   // rows grouped to at most 1000
  };
  for (const Case& k : cases) {
    std::vector<BarRecord> bars = {Bar(20240102, 1, 2, 100), Bar(20240103, 1, k.high, 100)};
    CCostDist c;
    c.in.bars = bars.data();
    c.in.barCount = 2;
    c.in.topY = 10;
    c.in.bottomY = 10 + k.height;
    c.PrepareScale();
    EXPECT_EQ(k.m, c.multiplier) << k.high << " " << k.height;
    EXPECT_EQ(k.r, c.bucketStep) << k.high << " " << k.height;
    EXPECT_EQ(k.last, c.maxBucket) << k.high << " " << k.height;
    EXPECT_EQ(k.rowPixels, c.rowPixels) << k.height;
  }
}

TEST(CostDistSpread, ShapesOverABar) {
  CCostDist c;   // m 100, r 1
  double d[kCostBuckets] = {};
  // Neighbouring buckets (100 and 101): the whole volume in the lower one.
  c.settings.shape = 1;
  c.Spread(d, Bar(0, 1.0f, 1.015625f, 0), 60, 1);
  EXPECT_DOUBLE_EQ(60, d[100]);
  EXPECT_DOUBLE_EQ(0, d[101]);
  // Uniform over 100..103; taken out again it leaves nothing.
  std::memset(d, 0, sizeof d);
  c.settings.shape = 0;
  c.Spread(d, Bar(0, 1.0f, 1.03125f, 0), 80, 1);
  for (int k = 100; k <= 103; ++k) EXPECT_DOUBLE_EQ(20, d[k]);
  // Triangle taken out of less than it holds floors at 0.
  c.settings.shape = 1;
  c.Spread(d, Bar(0, 1.0f, 1.0625f, 0), 1000, -1);
  for (int k = 100; k <= 106; ++k) EXPECT_GE(d[k], 0) << k;
  // A bar beyond the buckets adds nothing.
  std::memset(d, 0, sizeof d);
  c.Spread(d, Bar(0, 12.0f, 13.0f, 0), 80, 1);
  for (double v : d) EXPECT_EQ(0, v);
}

// The distribution by the rules written out plainly: every bar decays all holdings by its
// turnover, then adds its volume over its price range.
std::vector<double> PlainDistribution(const std::vector<BarRecord>& bars, int cursor, float shares, float k,
                                      int shape, int m, int r) {
  std::vector<double> d(kCostBuckets, 0.0);
  for (int i = 0; i <= cursor; ++i) {
    const double v = bars[i].dwVolume;
    const double t = std::min(1.0, v * k / (shares * 10000.0));
    for (double& x : d) x *= 1 - t;
    const int a = static_cast<int>(bars[i].fLow * m / r), b = static_cast<int>(bars[i].fHigh * m / r);
    if (shape == 0) {
      for (int j = a; j <= b; ++j) d[j] += v / (b - a + 1);
    } else {
      const int c = (a + b) / 2;
      if (c == a || c == b) {
        d[c] += v;
        continue;
      }
      const double H = v / (c - a);
      for (int j = a; j < c; ++j) d[j] += (j - a) * H / (c - a);
      for (int j = c; j <= b; ++j) d[j] += (b - j) * H / (b - c);
    }
  }
  return d;
}

std::vector<BarRecord> RandomBars(int n) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> step(-0.08f, 0.08f), span(0.0f, 0.3f);
  std::uniform_int_distribution<DWORD> vol(1000, 900000);
  std::vector<BarRecord> bars;
  float price = 6;
  for (int i = 0; i < n; ++i) {
    price = std::clamp(price + step(rng), 3.0f, 9.0f);
    BarRecord b = Bar(20100101 + i, price, price + span(rng), vol(rng));
    b.fClose = (b.fLow + b.fHigh) / 2;
    bars.push_back(b);
  }
  return bars;
}

void Feed(CCostDist& c, const std::vector<BarRecord>& bars, int cursor) {
  c.in.bars = bars.data();
  c.in.barCount = static_cast<int>(bars.size());
  c.in.period = 4;
  c.in.cursorBar = cursor;
  c.in.topY = 0;
  c.in.bottomY = 600;
  c.in.closeY = 300;
  c.in.highPrice = 9.5;
  c.in.lowPrice = 2.5;
}

TEST(CostDistPass, EqualsAPlainComputationAlsoFromASnapshot) {
  const std::vector<BarRecord> bars = RandomBars(5300);
  for (int shape : {0, 1}) {
    CCostDist c;
    c.settings.shape = shape;
    c.settings.decay = 1.5f;
    Feed(c, bars, 260);
    c.PrepareScale();
    c.SetFloatShares(5000);
    c.ComputeDistribution();
    ASSERT_EQ(1, c.valid);
    auto check = [&](int cursor) {
      const std::vector<double> want = PlainDistribution(bars, cursor, 5000, 1.5f, shape, c.multiplier, c.bucketStep);
      double total = 0;
      for (int k = 0; k < kCostBuckets; ++k) {
        EXPECT_NEAR(want[k], c.distribution[k], 1e-6 * (1 + want[k])) << shape << " " << cursor << " " << k;
        total += want[k];
      }
      EXPECT_GT(total, 0);
    };
    check(260);
    EXPECT_EQ(100, c.snapshotBar[0]);
    EXPECT_EQ(200, c.snapshotBar[1]);
    // Back to bar 230: resumed from the snapshot after bar 200.
    c.in.cursorBar = 230;
    c.ComputeDistribution();
    check(230);
    // Through bar 5000 and back.
    c.in.cursorBar = 5200;
    c.ComputeDistribution();
    EXPECT_EQ(5000, c.snapshotBar[49]);
    c.in.cursorBar = 5050;
    c.ComputeDistribution();
    check(5050);
  }
}

TEST(CostDistPass, StatisticsAndLayers) {
  // 20 bars, each within one bucket of its own: 1.00, 1.01, ... 1.19.
  std::vector<BarRecord> bars;
  for (int i = 0; i < 20; ++i) bars.push_back(Bar(20240101 + i, 1.0f + i * 0.01f + 0.002f, 1.0f + i * 0.01f + 0.002f, 1000));
  CCostDist c;
  c.settings.shape = 0;
  Feed(c, bars, 19);
  c.in.highPrice = 1.3;
  c.in.lowPrice = 0.9;
  c.in.bottomY = 100;   // 100 px: buckets of hundredths
  c.PrepareScale();
  ASSERT_EQ(100, c.multiplier);
  c.SetFloatShares(1e9f);   // turnover almost 0: every bar keeps its volume
  c.ComputeDistribution();
  // The cursor bar's close is the highest bucket: all holdings in profit.
  EXPECT_NEAR(1.0, c.profitRatio, 1e-9);
  EXPECT_NEAR(0.5, c.ProfitAt(1.095), 0.001);
  // The bands' ends at the 5 % and 95 % buckets, one either side as the older holdings wear off.
  EXPECT_NEAR(1.005, c.cost5, 0.006);
  EXPECT_NEAR(1.185, c.cost95, 0.006);
  EXPECT_NEAR(1.09, c.avgCost, 1e-4);
  // Near layer of 5 periods: the last five bars' share; far layer of 5: the rest.
  for (int k = 0; k < 6; ++k) {
    if (c.nearLayers[k].periods == 5) {
      EXPECT_NEAR(0.25, c.nearLayers[k].share, 1e-6);
    }
    if (c.farLayers[k].periods == 5) {
      EXPECT_NEAR(0.75, c.farLayers[k].share, 1e-6);
    }
  }
  // A layer at or beyond the cursor bar is neither computed nor holds a share.
  for (int k = 0; k < 6; ++k) {
    if (c.farLayers[k].periods >= 19) {
      EXPECT_EQ(0, c.farLayers[k].share);
    }
  }
  // An empty distribution: no bands and no division by zero.
  for (BarRecord& b : bars) b.fLow = b.fHigh = 0;
  c.ClearSnapshots();
  c.ComputeDistribution();
  EXPECT_EQ(0, c.profitRatio);
  EXPECT_EQ(0, c.cost5);
  EXPECT_EQ(0, c.concentration90);
}

TEST_F(CostDistFiles, PanelFollowsThePublishedCursor) {
  const std::vector<BarRecord> bars = RandomBars(400);
  CB_UNIT u(TestUnitInfo(0, 1));
  u.UnitProc(5, 0, 220 | (600 << 16));
  g_FxtCursor = FxtCursorState{};
  g_FxtCursor.bars = 400;
  g_FxtCursor.barData = bars.data();
  g_FxtCursor.period = 4;
  g_FxtCursor.yMax = 20;
  g_FxtCursor.yMin = 520;
  g_FxtCursor.bar = 300;
  g_FxtCursor.closeY = 260;
  g_FxtCursor.cursorY = 260;
  g_FxtCursor.high = 9.5;
  g_FxtCursor.low = 2.5;
  u.UnitProc(5114, 0, 0);
  ASSERT_EQ(1, u.calc.valid);
  double before[kCostBuckets];
  std::memcpy(before, u.calc.distribution, sizeof before);
  // Within the bar: only the cursor line moves.
  g_FxtCursor.cursorY = 280;
  u.UnitProc(5116, 0, 0);
  EXPECT_EQ(280, u.calc.in.cursorY);
  EXPECT_EQ(0, std::memcmp(before, u.calc.distribution, sizeof before));
  // Another bar: computed afresh.
  g_FxtCursor.bar = 350;
  u.UnitProc(5116, 0, 0);
  EXPECT_EQ(350, u.calc.in.cursorBar);
  EXPECT_NE(0, std::memcmp(before, u.calc.distribution, sizeof before));
  // No data: nothing more is computed.
  u.UnitProc(5115, 0, 0);
  EXPECT_EQ(0, u.calc.valid);
  g_FxtCursor = FxtCursorState{};
}

}  // namespace
