// The K-line chart's window layout and coordinate mapping, against positions worked out by hand:
// the default and stored split tables, the windows of the full, compact and zoomed charts, the
// value mappings (window, price, logarithmic, flipped, percentage) with their clip, the inverse,
// and bars by x and by time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "kline/fxtchart.h"
#include "tests/kline/fxttest.h"

namespace {

class FxtMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ft::StartEngine("fxtmapping");
    ASSERT_FALSE(root_.empty());
    UserSettings.InitKNum = UserSettings.InitKNum2 = -1;
    UserSettings.FxtShowInfoDlg = 0;
    g_FxtShared = FxtSharedState{};
    std::memset(g_fFxtSplit, 0, sizeof g_fFxtSplit);
    ft::SetClass(ft::kNoViewClass, "MA", {"VOL", "MACD"});
  }
  void TearDown() override {
    chart_.reset();
    g_FxtShared = FxtSharedState{};
    std::memset(g_fFxtSplit, 0, sizeof g_fFxtSplit);
    ft::StopEngine(root_);
  }
  ft::TestChart& Chart(int kind = kFxtPlainKind) {
    chart_ = std::make_unique<ft::TestChart>(kind, 0);
    return *chart_;
  }
  std::string root_;
  std::unique_ptr<ft::TestChart> chart_;
};

TEST_F(FxtMapping, DefaultAndStoredSplits) {
  float t[kFxtSplitFloats];
  CFxtChart::DefaultSplit(t);
  EXPECT_FLOAT_EQ(1.0f, t[0]);                  // one window: the whole height
  EXPECT_FLOAT_EQ(0.75f, t[1]);                 // two: 3 : 1
  EXPECT_FLOAT_EQ(1.0f, t[2]);
  EXPECT_FLOAT_EQ(0.6f, t[3]);                  // three from index 3
  EXPECT_FLOAT_EQ(0.8f, t[4]);
  EXPECT_FLOAT_EQ(1.0f, t[5]);
  EXPECT_FLOAT_EQ(3.0f / 12, t[10 * 9 / 2]);    // ten: window 0 three twelfths

  // A stored table: a first value below 0.0001 is not used; else each group that rises strictly
  // within (0, 1] and ends at 1 is taken, the others keep the defaults.
  struct Case {
    const char* what;
    float first, g3[3];
    float want3[3];
  } cases[] = {
      {"first value unset", 0.00005f, {0.5f, 0.7f, 1.0f}, {0.6f, 0.8f, 1.0f}},
      {"a rising group", 1.0f, {0.5f, 0.7f, 1.0f}, {0.5f, 0.7f, 1.0f}},
      {"not ending at 1", 1.0f, {0.5f, 0.7f, 0.9f}, {0.6f, 0.8f, 1.0f}},
      {"falling", 1.0f, {0.7f, 0.5f, 1.0f}, {0.6f, 0.8f, 1.0f}},
      {"a zero share", 1.0f, {0.5f, 0.5f, 1.0f}, {0.6f, 0.8f, 1.0f}},
      {"above 1", 1.0f, {0.5f, 1.2f, 1.0f}, {0.6f, 0.8f, 1.0f}},
      {"not a number", 1.0f, {std::nanf(""), 0.7f, 1.0f}, {0.6f, 0.8f, 1.0f}},
  };
  for (const Case& k : cases) {
    std::memset(g_fFxtSplit, 0, sizeof g_fFxtSplit);
    g_fFxtSplit[0] = k.first;
    std::memcpy(g_fFxtSplit + 3, k.g3, sizeof k.g3);
    CFxtChart& c = Chart();
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(k.want3[i], c.m_fSplit[3 + i]) << k.what << " " << i;
    EXPECT_FLOAT_EQ(0.75f, c.m_fSplit[1]) << k.what;   // group 2 as stored (0, 0) is no split
  }
}

TEST_F(FxtMapping, WindowsOfTheFullCompactAndZoomedCharts) {
  // 1000 x 600, axis 51, rows of 16: bottom 584 above the date strip, right 949.
  CFxtChart& c = Chart();
  ASSERT_EQ(3, c.m_nWindows);
  c.SetRect(RECT{0, 0, 1000, 600});
  const FxtWindow* w = c.m_Win;
  EXPECT_EQ(0, w[0].rect.top);
  EXPECT_EQ(350, w[0].rect.bottom);             // trunc(584 x 0.6)
  EXPECT_EQ(949, w[0].rect.right);
  EXPECT_EQ(36, w[0].plot.top);                 // title 16 + 4 + the quote row 16
  EXPECT_EQ(36, w[0].titleBottom);
  EXPECT_EQ(338, w[0].plot.bottom);             // 12 off the bottom
  EXPECT_EQ(350, w[1].rect.top);
  EXPECT_EQ(467, w[1].rect.bottom);             // trunc(584 x 0.8)
  EXPECT_EQ(370, w[1].plot.top);                // row 16 + 4
  EXPECT_EQ(584, w[2].rect.bottom);
  EXPECT_EQ(RECT({949, 0, 1000, 350}).bottom, c.m_rcAxis0.bottom);
  EXPECT_EQ(949, c.m_rcAxis0.left);

  // The quote row is not reserved with the information window shown; the mine icons take 30.
  UserSettings.FxtShowInfoDlg = 1;
  c.m_bMineIcons = 1;
  c.SetRect(RECT{0, 0, 1000, 600});
  EXPECT_EQ(20, c.m_Win[0].titleBottom);
  EXPECT_EQ(50, c.m_Win[0].plot.top);
  UserSettings.FxtShowInfoDlg = 0;
  c.m_bMineIcons = 0;

  // Zoomed: window 0 keeps its height among three, window 1 takes the rest.
  c.m_bZoomed = 1;
  c.m_nWindowsSaved = 3;
  c.SetRect(RECT{0, 0, 1000, 600});
  EXPECT_EQ(350, c.m_Win[0].rect.bottom);
  EXPECT_EQ(350, c.m_Win[1].rect.top);
  EXPECT_EQ(584, c.m_Win[1].rect.bottom);
  EXPECT_EQ(370, c.m_Win[1].plot.top);

  // The compact chart 101: no date strip, two windows 3 : 1, plots 22 and 2 below their tops.
  CFxtChart& k = Chart(101);
  ASSERT_EQ(2, k.m_nWindows);
  k.SetRect(RECT{0, 0, 1000, 600});
  EXPECT_EQ(450, k.m_Win[0].rect.bottom);
  EXPECT_EQ(22, k.m_Win[0].plot.top);
  EXPECT_EQ(450, k.m_Win[0].plot.bottom);
  EXPECT_EQ(452, k.m_Win[1].plot.top);
  EXPECT_EQ(600, k.m_Win[1].rect.bottom);
}

TEST_F(FxtMapping, ValuesToYAndBack) {
  CFxtChart& c = Chart();
  c.SetRect(RECT{0, 0, 1000, 600});
  FxtWindow& w0 = c.m_Win[0];
  FxtWindow& w1 = c.m_Win[1];
  ASSERT_EQ(kFxtKLine, w0.ind[0]->kind);
  // Window 1 (VOL, its main indicator): d = (v - 0) x 0.001 from its plot bottom 467.
  w1.minimum = 0;
  w1.pixelsPerUnit = 0.001;
  EXPECT_EQ(417, c.ValueToY(1, 50000, 0));      // trunc(467 - 50 + 0.503)
  // 10,000,000 pixels away, or no such entry: 0, reported as not mapped; a real row 0 is mapped.
  struct { int w; double v; int slot; bool mapped; } clips[] = {
      {1, 1e10, 0, false}, {1, -1e10, 0, false}, {1, 5, 7, false}, {1, 467000, 0, true}};
  for (auto& k : clips) {
    bool mapped = !k.mapped;
    EXPECT_EQ(0, c.ValueToY(k.w, k.v, k.slot, &mapped)) << k.v;
    EXPECT_EQ(k.mapped, mapped) << k.v;
    mapped = !k.mapped;
    c.PlotY(k.w, k.v, k.slot, &mapped);
    EXPECT_EQ(k.mapped, mapped) << k.v;
  }
  // Window 0's price series, linear: the linear range.
  w0.copyMin = 10;
  w0.copyPixels = 10;
  EXPECT_EQ(318, c.ValueToY(0, 12, 0));         // trunc(338 - 20 + 0.503)
  EXPECT_DOUBLE_EQ(12.0, c.YToValue(0, 318));
  // Logarithmic: log10 of at least 0.0001, one pixel above.
  c.m_bLogAxis = 1;
  w0.minimum = 0;
  w0.pixelsPerUnit = 100;
  EXPECT_EQ(237, c.ValueToY(0, 10, 0));         // d = 100 + 1
  EXPECT_EQ(737, c.ValueToY(0, 0, 0));          // like 0.0001: d = -400 + 1
  EXPECT_EQ(737, c.ValueToY(0, -5, 0));
  EXPECT_NEAR(10.0, c.YToValue(0, 237), 1e-9);   // the added pixel taken off again
  c.m_bLogAxis = 0;
  // Flipped: window 0 grows down from its plot top; window 1 is unaffected.
  g_FxtShared.bFlip = 1;
  EXPECT_EQ(56, c.ValueToY(0, 12, 0));          // trunc(36 + 20 + 0.503)
  EXPECT_DOUBLE_EQ(12.0, c.YToValue(0, 56));
  EXPECT_EQ(417, c.ValueToY(1, 50000, 0));
  g_FxtShared.bFlip = 0;
}

// y -> value -> y is exact on every row of window 0's plot, in the linear and the log mode, plain
// and flipped (the log inverse once stood a pixel off: about 0.3 % of price on 10..20).
TEST_F(FxtMapping, EveryRowMapsBackToItself) {
  CFxtChart& c = Chart();
  c.SetRect(RECT{0, 0, 1000, 600});
  FxtWindow& w0 = c.m_Win[0];
  const int rows = w0.plot.bottom - w0.plot.top;
  ASSERT_GT(rows, 100);
  w0.copyMin = 10;
  w0.copyPixels = rows / 10.0;
  w0.minimum = 1;                                  // log10 of 10 .. 20
  w0.pixelsPerUnit = rows / std::log10(2.0);
  for (int log : {0, 1})
    for (int flip : {0, 1}) {
      c.m_bLogAxis = log;
      g_FxtShared.bFlip = flip;
      int wrong = 0;
      for (int y = w0.plot.top; y <= w0.plot.bottom; ++y)
        if (c.ValueToY(0, c.YToValue(0, y), 0) != y) ++wrong;
      EXPECT_EQ(0, wrong) << "log " << log << " flip " << flip;
    }
  c.m_bLogAxis = 0;
  g_FxtShared.bFlip = 0;
}

TEST_F(FxtMapping, PercentageAxisStartsAnOverlayAtItsFirstRealBar) {
  CFxtChart& c = Chart();
  c.SetRect(RECT{0, 0, 1000, 600});
  std::vector<BarRecord> bars = ft::Bars(20);
  c.SetBars(bars.data(), 20);
  ASSERT_EQ(0, c.m_nFirst);
  // An overlaid security without bars on the first two dates, open 20 on the third.
  FxtIndicator overlay;
  overlay.kind = kFxtKLine;
  overlay.barCopy.assign(20, BarRecord{});
  for (int i = 0; i < 2; ++i) std::memset(&overlay.barCopy[(size_t)i], 0x7A, sizeof(BarRecord));
  overlay.barCopy[2].fOpen = 20;
  FxtWindow& w0 = c.m_Win[0];
  const int slot = w0.count;
  w0.ind[slot] = &overlay;
  w0.count = (SHORT)(slot + 1);
  c.m_nAxisMode = 3;
  c.m_nOverlays = 1;
  c.m_dLowChange = -0.1;
  c.m_dChangePixels = 100;
  EXPECT_EQ(318, c.ValueToY(0, 22, slot));      // (22 / 20 - 1 + 0.1) x 100 = 20
  EXPECT_EQ(318, c.PercentValueToY(22, slot));
  // The main series' base is its own open at the first visible bar.
  const double open = bars[0].fOpen;
  EXPECT_EQ((int)(338 - ((open * 1.1 - open) / open + 0.1) * 100 + 0.503),
            c.ValueToY(0, open * 1.1, 0));
  w0.count = (SHORT)slot;
}

TEST_F(FxtMapping, BarsByXAndByTime) {
  CFxtChart& c = Chart();
  c.SetRect(RECT{0, 0, 1000, 600});
  // An empty chart: no bar under any x, none of any time.
  EXPECT_EQ(0, c.XToBar(100));
  EXPECT_EQ(-1, c.FindBarByTime(20230102));
  // 50 bars on 949 pixels with 133 slots wanted: step min(949 / 133, 48) = 7.135...
  c.m_nWanted = 50;
  std::vector<BarRecord> bars = ft::Bars(50);
  c.SetBars(bars.data(), 50);
  const double pitch = c.m_dBody + c.m_dGap;
  ASSERT_GT(pitch, 1.0);
  for (int k : {0, 1, 17, 49}) {
    const int x = c.m_BarX[(size_t)k];
    EXPECT_EQ(k, c.XToBar(x)) << k;
    EXPECT_EQ(k - c.m_nFirst, c.XToBarOffset(x)) << k;
  }
  EXPECT_EQ(49, c.XToBar(5000));                  // right of every bar: the last
  // One half-open rule for both: on every pixel of the bars, boundaries included, they agree.
  for (int x = 1; x < c.m_BarX[49]; ++x)
    ASSERT_EQ(c.XToBar(x), c.m_nFirst + c.XToBarOffset(x)) << x;
  {
    // Bars left of the view too (x at or below 0).
    std::vector<BarRecord> many = ft::Bars(300);
    c.SetBars(many.data(), 300);
    ASSERT_GT(c.m_nFirst, 10);
    for (int x = c.m_BarX[(size_t)c.m_nFirst - 10]; x < c.m_BarX[299]; ++x)
      ASSERT_EQ(c.XToBar(x), c.m_nFirst + c.XToBarOffset(x)) << x;
    c.SetBars(bars.data(), 50);
  }
  // Beyond the last visible bar: the point of the last one.
  const POINT last = c.BarToPoint(c.m_nShown - 1);
  const POINT beyond = c.BarToPoint(c.m_nShown + 10);
  EXPECT_EQ(last.x, beyond.x);
  EXPECT_EQ(last.y, beyond.y);
  EXPECT_EQ(c.m_BarX[(size_t)c.m_nLast], last.x);
  EXPECT_EQ(c.ValueToY(0, bars[(size_t)c.m_nLast].fClose, 0), last.y);
  // Day periods: the bar whose date span holds the key; a key older than the first finds none.
  EXPECT_EQ(1, c.FindBarByTime(bars[1].lDate));
  EXPECT_EQ(49, c.FindBarByTime(bars[49].lDate + 5));
  EXPECT_EQ(-1, c.FindBarByTime(bars[0].lDate - 1));
  // Minute periods: the packed date in the low half and the minutes in the high half.
  c.m_nPeriod = kPeriodMin5;
  BarRecord& b = c.HeadKLine()->barCopy[7];
  b.t.wDate = PackBarDate(20240105);
  b.t.wMinutes = 575;
  EXPECT_EQ(7, c.FindBarByTime((LONG)((DWORD)PackBarDate(20240105) | (575u << 16))));
  EXPECT_EQ(-1, c.FindBarByTime((LONG)((DWORD)PackBarDate(20240105) | (576u << 16))));
}

}  // namespace
