// The K-line chart's date strip and price axes against values worked out by hand: the tick steps
// of a table of ranges, the linear labels with their middle labels and grid records, divided
// volumes, reference values, the logarithmic, geometric and golden-section axes, a flat series,
// the date strip and separators per period, the cursor texts and boxes, and window 0's title
// (locked dates, the arrows, the wrap to a second row) and the compact styles' one-line title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/util/tradstr.h"
#include "formula/datetool.h"
#include "kline/fxtchart.h"
#include "tests/kline/fxttest.h"
#include "tests/toolkit/toolkit_canvas.h"

namespace {

// Reference values of 20 and 50 million.
constexpr const char* kOwnFormulas =
    "\r\n#FORMULA REFS\r\n#KIND 0\r\n#DESC refs\r\n#OPTION SWITCH2\r\n#REFLINE 20000000 50000000\r\n"
    "R:30000000;\r\n#END\r\n";

class FxtAxes : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTestRoot("fxtaxes", {"vandel", "K0002"});
    SetTestFolders(root_);
    std::filesystem::copy_file(std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml",
                               root_ + "/vandel/system.fml");
    std::ofstream(root_ + "/vandel/system.fml", std::ios::app | std::ios::binary) << kOwnFormulas;
    QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return IDOK; });
    ResetPeriodTable();
    ASSERT_EQ(1, InitCalcInterface());
    ft::ResetUnitState(&stock_);
    UserSettings.YHidden = 1;
    UserSettings.XHidden = UserSettings.BeFixedXAxis = UserSettings.HasIFAxis = 0;
    UserSettings.FixedXAxisNum = 20;
    UserSettings.PerScale = 10;
    UserSettings.PerSect = 4;
  }
  void TearDown() override {
    chart_.reset();
    g_FxtShared = FxtSharedState{};
    ExitCalcInterface();
    QelSetMessageBoxHook(nullptr);
    std::filesystem::remove_all(root_);
  }
  ft::TestChart& Make(std::vector<BarRecord> bars, std::vector<const char*> windows = {"VOL"}) {
    ft::SetClass(ft::kNoViewClass, "MA", windows);
    chart_ = std::make_unique<ft::TestChart>(kFxtPlainKind, 0);
    chart_->m_pStock = &stock_;
    chart_->m_nGpIndex = 0;
    chart_->SetRect(RECT{0, 0, 1000, 600});
    chart_->SetBars(bars.data(), (int)bars.size());
    chart_->m_bDataReady = 1;
    return *chart_;
  }
  // Window w's linear range [lo, hi] over a plot from top to bottom (the frame 30 pixels above
  // and 20 below it); window 0's log range in log10 units with a tenth of the span on each side.
  static void SetRange(CFxtChart& c, int w, double lo, double hi, int top = 30, int bottom = 230,
                       bool log = false) {
    FxtWindow& win = c.m_Win[w];
    win.rect = RECT{0, top - 30, 949, bottom + 20};
    win.plot = RECT{0, top, 949, bottom};
    win.copyMin = win.minimum = lo;
    win.copyMax = win.maximum = hi;
    win.copyPixels = win.pixelsPerUnit = (bottom - top) / (hi - lo);
    if (log) {
      const double lmin = std::log10(lo), lmax = std::log10(hi), push = (lmax - lmin) * 0.1;
      win.minimum = lmin - push;
      win.maximum = lmax + push;
      win.pixelsPerUnit = (bottom - top) / (win.maximum - win.minimum);
    }
    c.CalcAxisTicks(w);
  }
  static std::vector<std::string> Texts(const FxtAxisMarks& m) {
    std::vector<std::string> v;
    for (const FxtAxisText& t : m.labels) v.push_back(t.text);
    return v;
  }
  // Calendar days from 2023-11-20 (Nov 20-30, Dec, Jan, Feb 1-...).
  static std::vector<BarRecord> Days(int n) {
    std::vector<BarRecord> v = ft::Bars(n);
    LONG d = 20231120;
    for (int i = 0; i < n; ++i) {
      v[(size_t)i].lDate = d;
      d = CDateTool::AddDays(d, 1, FALSE);
    }
    return v;
  }
  std::string root_;
  StockInfo stock_;
  std::unique_ptr<ft::TestChart> chart_;
};

TEST_F(FxtAxes, TickStepsOfATableOfRanges) {
  ft::TestChart& c = Make(ft::Bars(80));
  struct Case {
    const char* what;
    double lo, hi;
    int height;
    double step, first;
    int divisor;
  } cases[] = {
      // 0.2: f = 0.01; 2f gives 20 pixels, 5f 50.
      {"range 0.2", 0, 0.2, 200, 0.05, 0.05, 0},
      // 300 around 3000: f = 10; 20 gives 13 pixels, 50 gives 33.
      {"prices near 3000", 2900, 3200, 200, 50, 2900, 0},
      // 300 on 100 pixels: 50 gives 16.7, then 100 (33.3).
      {"prices near 3000, small window", 2900, 3200, 100, 100, 2900, 0},
      // Exactly 10: f = 1, step 2 (40 pixels); the first tick 0 moves up one step.
      {"a range of 10", 0, 10, 200, 2, 2, 0},
      // 0.5 from 10 on 1000 pixels: f = 0.01, step 0.02; the first tick at the bottom.
      {"tall window", 10, 10.5, 1000, 0.02, 10, 0},
      // Volumes to 12,000,000: f = 1,000,000; 2e6 gives 16.7 pixels, 5e6 41.7; divisor 1000.
      {"volumes", 0, 12000000, 100, 5000000, 5000000, 1000},
      // Divisors by the larger end's ten-thousandths.
      // 100,000: f = 1000; 15,000 is the first step of 30 pixels.
      {"divisor 10", 0, 100000, 200, 15000, 15000, 10},
      {"divisor 10000", 0, 1.5e8, 200, 5e7, 5e7, 10000},
      {"below 100,000: none", 0, 99999, 200, 15000, 15000, 0},
  };
  for (const Case& k : cases) {
    SetRange(c, 1, k.lo, k.hi, 30, 30 + k.height);
    const FxtWindow& w = c.m_Win[1];
    EXPECT_EQ(1, w.ticksOn) << k.what;
    EXPECT_NEAR(k.step, w.tickStep, k.step * 1e-9) << k.what;
    EXPECT_NEAR(k.first, w.firstTick, k.step * 1e-9) << k.what;
    EXPECT_NEAR(k.hi - k.lo, w.tickSpan, 1e-6 * (k.hi - k.lo)) << k.what;
    EXPECT_EQ(k.divisor, w.labelDivisor) << k.what;
    EXPECT_GE(k.height * w.tickStep / w.tickSpan, 30.0) << k.what;
  }
  // A window without values in view, and a plot without height, get no ticks.
  FxtIndicator* vol = c.m_Win[1].ind[0];
  vol->maximum = kFxtMaxSentinel;
  vol->minimum = kFxtMinSentinel;
  SetRange(c, 1, 0, 0.0001);
  EXPECT_EQ(0, c.m_Win[1].ticksOn);
  EXPECT_TRUE(c.PriceAxisMarks(1).labels.empty());
  vol->maximum = 5;
  vol->minimum = 0;
  SetRange(c, 1, 0, 5, 30, 30);
  EXPECT_EQ(0, c.m_Win[1].ticksOn);
}

TEST_F(FxtAxes, LinearLabelsMiddleLabelsTicksAndGrid) {
  ft::TestChart& c = Make(ft::Bars(80));
  // 0..2 on 200 pixels: step 0.5 at 50 pixels, more than 3 title heights, so the middle values
  // are labelled too; 2.5 lies above the frame.
  SetRange(c, 1, 0, 2);
  FxtAxisMarks m = c.PriceAxisMarks(1);
  const std::vector<std::string> want = {"0.50", "1.00", "0.75", "1.50", "1.25", "2.00", "1.75"};
  EXPECT_EQ(want, Texts(m));
  ASSERT_EQ(want.size(), m.labels.size());
  EXPECT_EQ(180, m.labels[0].pos);
  EXPECT_EQ(155, m.labels[2].pos);
  EXPECT_EQ(30, m.labels[5].pos);
  // Long ticks at the values, a middle tick and two quarter ticks between each pair.
  const int longTicks = (int)std::count_if(m.ticks.begin(), m.ticks.end(), [](auto t) { return t.second == 6; });
  EXPECT_EQ(4, longTicks);
  EXPECT_EQ(4 + 3 * 3, (int)m.ticks.size());
  // Grid offsets from the plot top, the top edge itself left out.
  const FxtWindow& w = c.m_Win[1];
  ASSERT_EQ(3, w.gridCount);
  EXPECT_EQ(150, w.gridY[0]);
  EXPECT_EQ(100, w.gridY[1]);
  EXPECT_EQ(50, w.gridY[2]);
  UserSettings.YHidden = 0;
  c.PriceAxisMarks(1);
  EXPECT_EQ(0, c.m_Win[1].gridCount);
  UserSettings.YHidden = 1;

  // Prices near 3000: whole numbers, 33 pixels apart, no middle labels.
  SetRange(c, 1, 2900, 3200);
  EXPECT_EQ((std::vector<std::string>{"2900", "2950", "3000", "3050", "3100", "3150", "3200"}),
            Texts(c.PriceAxisMarks(1)));

  // Volumes to 12,000,000 in thousands with their tag.
  SetRange(c, 1, 0, 12000000, 30, 130);
  m = c.PriceAxisMarks(1);
  EXPECT_EQ((std::vector<std::string>{"5000", "10000"}), Texts(m));
  EXPECT_EQ("X1000", m.tag);
  SetRange(c, 1, 0, 1.5e8);
  EXPECT_EQ(std::string(ToTradStr("X1万")), c.PriceAxisMarks(1).tag);
}

TEST_F(FxtAxes, AFlatSeriesAndASingleBarGetReadableLabels) {
  // A flat series: the range is widened to 0.00012, far below what the labels show; the one
  // text is labelled once, not repeated down the axis.
  std::vector<BarRecord> flat = ft::Bars(30, true);
  ft::TestChart& c = Make(flat);
  ASSERT_EQ(1, c.m_Win[0].ticksOn);
  FxtAxisMarks m = c.PriceAxisMarks(0);
  EXPECT_EQ((std::vector<std::string>{"10.00"}), Texts(m));
  // One bar from 9.80 to 10.20: two-decimal labels, each text once and in rising order.
  std::vector<BarRecord> one = ft::Bars(1);
  ft::TestChart& s = Make(one);
  ASSERT_EQ(1, s.m_Win[0].ticksOn);
  m = s.PriceAxisMarks(0);
  ASSERT_GE(m.labels.size(), 2u);
  std::set<std::string> seen;
  for (size_t i = 0; i < m.labels.size(); ++i) {
    EXPECT_TRUE(seen.insert(m.labels[i].text).second) << m.labels[i].text;
    const double v = std::atof(m.labels[i].text.c_str());
    EXPECT_GE(v, 9.7);
    EXPECT_LE(v, 10.3);
    if (i) EXPECT_LT(m.labels[i].pos, m.labels[i - 1].pos);
  }
}

TEST_F(FxtAxes, WindowZeroCoordinateTypes) {
  std::vector<BarRecord> bars = ft::Bars(40);
  bars[0].fOpen = 10;    // the first visible bar's open: the base of the log and percentage axes
  bars[38].fClose = 10;  // the close before the last visible bar: the geometric axis's base
  ft::TestChart& c = Make(bars);
  ASSERT_EQ(0, c.m_nFirst);
  ASSERT_EQ(39, c.m_nLast);

  // Geometric, PerScale 10 from 10.00: x 1.1 upwards, less a tenth downwards.
  c.m_nAxisMode = 1;
  SetRange(c, 0, 7.5, 13.5, 40, 340);
  EXPECT_EQ((std::vector<std::string>{"10.00", "11.00", "12.10", "13.31", "9.00", "8.10"}),
            Texts(c.PriceAxisMarks(0)));

  // Golden section of 10..20: seven levels, the percentage under the four inner ones but 50 %.
  c.m_nAxisMode = 4;
  SetRange(c, 0, 10, 20, 40, 340);
  FxtAxisMarks m = c.PriceAxisMarks(0);
  EXPECT_EQ((std::vector<std::string>{"10.00", "11.91", "19.1%", "13.82", "38.2%", "15.00", "16.18",
                                      "61.8%", "18.09", "80.9%", "20.00"}),
            Texts(m));
  EXPECT_EQ(m.labels[1].pos + c.m_nRowHeight - 3, m.labels[2].pos);

  // Percentage: steps of 1 % doubled while more than 20 fit (4.5 / 0.1 = 45 -> 4 %); 8.00 is
  // the range's low end, where the walk down stops.
  c.m_nAxisMode = 3;
  SetRange(c, 0, 8, 12.5, 40, 340);
  EXPECT_EQ((std::vector<std::string>{"0%", "4%", "8%", "12%", "16%", "20%", "24%", "-4%", "-8%",
                                      "-12%", "-16%"}),
            Texts(c.PriceAxisMarks(0)));

  // Logarithmic on the same steps (10 +- 0.4), up to the log range's top (12.80 lies in its
  // margin above 12.5) and down to 8.00.
  c.m_nAxisMode = 0;
  c.m_bLogAxis = 1;
  SetRange(c, 0, 8, 12.5, 40, 340, true);
  m = c.PriceAxisMarks(0);
  EXPECT_EQ((std::vector<std::string>{"10.00", "10.40", "10.80", "11.20", "11.60", "12.00", "12.40",
                                      "12.80", "9.60", "9.20", "8.80", "8.40", "8.00"}),
            Texts(m));
  // In a short plot the 0.4 steps would lie 7 to 9 pixels apart: only every second or third is
  // labelled, never two nearer than a label's height.
  SetRange(c, 0, 8, 12.5, 40, 140, true);
  m = c.PriceAxisMarks(0);
  ASSERT_GE(m.labels.size(), 3u);
  std::vector<int> ys;
  for (const FxtAxisText& t : m.labels) ys.push_back(t.pos);
  std::sort(ys.begin(), ys.end());
  for (size_t i = 1; i < ys.size(); ++i) EXPECT_GT(ys[i] - ys[i - 1], c.m_nRowHeight) << i;
  // A base of 0 (a bar without an open) on the log axis: no label of a value at or below 0.
  c.HeadKLine()->barCopy[0].fOpen = 0;
  SetRange(c, 0, 0.5, 12.5, 40, 340, true);
  for (const std::string& t : Texts(c.PriceAxisMarks(0))) {
    EXPECT_GT(std::atof(t.c_str()), 0) << t;
    EXPECT_EQ(std::string::npos, t.find("nan")) << t;
  }
  c.m_bLogAxis = 0;
}

TEST_F(FxtAxes, ReferenceValuesOfAFormulaAndTheirTag) {
  ft::TestChart& c = Make(ft::Bars(40), {"REFS"});
  ASSERT_NE(nullptr, ft::Find(c, 1, "REFS"));
  SetRange(c, 1, 0, 60000000);
  const FxtAxisMarks m = c.PriceAxisMarks(1);
  // Only the reference values, in ten millions, tagged as such.
  EXPECT_EQ((std::vector<std::string>{"2.00", "5.00"}), Texts(m));
  EXPECT_EQ(std::string(ToTradStr("X1000万")), m.tag);
  EXPECT_EQ(2, c.m_Win[1].gridCount);
}

TEST_F(FxtAxes, DateStripAndSeparatorsAcrossMonthsAndYears) {
  ft::TestChart& c = Make(Days(100));
  ASSERT_NEAR(949.0 / 133, c.m_dStep, 1e-9);
  // Bars 0 (Nov 20), 11 (Dec 1), 42 (Jan 1), 73 (Feb 1) at x 2, 81, 302, 523.
  FxtAxisMarks m = c.DateAxisMarks();
  ASSERT_EQ(4u, m.labels.size());
  EXPECT_EQ(std::string(ToTradStr("2023年")), m.labels[0].text);
  EXPECT_EQ(3, m.labels[0].pos);
  EXPECT_EQ("12", m.labels[1].text);
  EXPECT_EQ(82, m.labels[1].pos);
  EXPECT_EQ("1", m.labels[2].text);
  EXPECT_EQ(303, m.labels[2].pos);
  EXPECT_EQ("2", m.labels[3].text);
  const std::vector<std::pair<int, int>> ticks = {{81, 16},  {136, 3}, {192, 3}, {247, 3}, {302, 16},
                                                  {357, 3}, {413, 3}, {468, 3}, {523, 16}};
  EXPECT_EQ(ticks, m.ticks);

  // Separators: none in the day period unless XHidden; then at the month changes; with the
  // index-futures axis at each month's first bar on or after its third Friday (Dec 15, Jan 19,
  // Feb 16); with the fixed spacing every 20th bar from the second-to-last.
  c.CalcDateGridLines();
  EXPECT_TRUE(c.m_DateGridX.empty());
  // An interval being chosen (a Space mark set) asks for them too.
  for (int which : {0, 1}) {
    c.m_nIntervalMark[which] = 3;
    c.CalcDateGridLines();
    EXPECT_EQ((std::vector<int>{81, 302, 523}), c.m_DateGridX) << which;
    c.m_nIntervalMark[which] = -1;
  }
  UserSettings.XHidden = 1;
  c.CalcDateGridLines();
  EXPECT_EQ((std::vector<int>{81, 302, 523}), c.m_DateGridX);
  UserSettings.HasIFAxis = 1;
  c.CalcDateGridLines();
  EXPECT_EQ((std::vector<int>{180, 430, 630}), c.m_DateGridX);
  UserSettings.HasIFAxis = 0;
  UserSettings.BeFixedXAxis = 1;
  c.CalcDateGridLines();
  EXPECT_EQ((std::vector<int>{131, 273, 416, 559, 701}), c.m_DateGridX);
  UserSettings.BeFixedXAxis = 0;

  // The cursor: the bar's date with its weekday (2024-01-01 was a Monday); no bar right of the
  // last; with dates hidden no date texts at all.
  EXPECT_EQ(std::string(ToTradStr("2024/01/01/一")), c.DateCursorText(302));
  EXPECT_EQ("--  ", c.DateCursorText(900));
  g_FxtShared.bDatesHidden = 1;
  EXPECT_EQ("----", c.DateCursorText(302));
  m = c.DateAxisMarks();
  EXPECT_TRUE(m.labels.empty());
  EXPECT_EQ(ticks, m.ticks);
  g_FxtShared.bDatesHidden = 0;

  // The week period marks year changes only.
  c.m_nPeriod = kPeriodWeek;
  c.CalcDateGridLines();
  EXPECT_EQ((std::vector<int>{302}), c.m_DateGridX);
  UserSettings.XHidden = 0;
}

TEST_F(FxtAxes, MinuteStripLabelsTimesAndSeparatesDays) {
  // 60-minute bars, four a day from 2024-01-02: 10:30, 11:30, 14:00, 15:00.
  std::vector<BarRecord> bars = ft::Bars(15);
  static const WORD kEnds[4] = {630, 690, 840, 900};
  for (int i = 0; i < 15; ++i) {
    bars[(size_t)i].t.wDate = PackBarDate(20240102 + i / 4);
    bars[(size_t)i].t.wMinutes = kEnds[i % 4];
  }
  ft::SetClass(ft::kNoViewClass, "MA", {"VOL"});
  chart_ = std::make_unique<ft::TestChart>(kFxtPlainKind, 0);
  ft::TestChart& c = *chart_;
  c.m_pStock = &stock_;
  c.m_nGpIndex = 0;
  c.m_nPeriod = kPeriodMin60;
  c.m_nWanted = 20;
  c.SetRect(RECT{0, 0, 1000, 600});
  c.SetBars(bars.data(), 15);
  c.m_bDataReady = 1;
  ASSERT_NEAR(949.0 / 20, c.m_dStep, 1e-9);
  // Bars at 17, 65, 112, 160, 207, ...: a label once more than 65 pixels from the last, i.e. at
  // every second bar from the third.
  const FxtAxisMarks m = c.DateAxisMarks();
  std::vector<std::string> want = {std::string(ToTradStr("01月02日"))};
  for (int k = 2; k < 15; k += 2) {
    char t[8];
    std::snprintf(t, sizeof t, "%02d:%02d", kEnds[k % 4] / 60, kEnds[k % 4] % 60);
    want.push_back(t);
  }
  EXPECT_EQ(want, Texts(m));
  EXPECT_EQ(113, m.labels[1].pos);
  EXPECT_EQ("01/03 10:30", c.DateCursorText(207));
  // Separators need XHidden in the 60-minute period; then at the date changes (bars 4, 8, 12).
  c.CalcDateGridLines();
  EXPECT_TRUE(c.m_DateGridX.empty());
  UserSettings.XHidden = 1;
  c.CalcDateGridLines();
  EXPECT_EQ((std::vector<int>{207, 397, 587}), c.m_DateGridX);
  UserSettings.XHidden = 0;
}

TEST_F(FxtAxes, CursorValueText) {
  ft::TestChart& c = Make(ft::Bars(40));
  SetRange(c, 1, 0, 200, 30, 230);
  EXPECT_EQ("100.00", c.PriceCursorText(1, 130));
  EXPECT_FLOAT_EQ(100.0f, c.m_fCursorValue);
  c.m_nDecimals = 3;
  EXPECT_EQ("100.000", c.PriceCursorText(1, 130));
  c.m_nDecimals = 2;
  stock_.fPrevClose = 1000;
  EXPECT_EQ(" 100.0", c.PriceCursorText(1, 130));
  SetRange(c, 1, 0, 12000000, 30, 230);
  EXPECT_EQ("6000", c.PriceCursorText(1, 130));
}

// The picture: the axes drawn by the paint, and the cursor's boxes placed beside the cursor.
TEST_F(FxtAxes, PaintedAxesAndCursorBoxes) {
  ft::TestChart& c = Make(Days(200), {"VOL", "MACD"});
  Canvas plain(1000, 600);
  c.Paint(&plain.dc);
  const COLORREF back = g_DrawToolkit.GetSchemeColor(kSlotBack);
  // Every window's part of the axis carries labels; the date strip carries its texts.
  auto inkIn = [&](const Canvas& k, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += k.At(x, y) != back;
    return n;
  };
  for (int w = 0; w < c.m_nWindows; ++w) {
    const FxtWindow& win = c.m_Win[w];
    EXPECT_GT(inkIn(plain, QRect(951, win.plot.top, 45, win.plot.bottom - win.plot.top)), 20) << w;
    EXPECT_GT(c.m_Win[w].gridCount, 0) << w;
  }
  EXPECT_GT(inkIn(plain, QRect(0, 585, 940, 14)), 50);

  // A cursor on the last bar near the right end: its date box lies left of it, its value box in
  // the axis.
  ASSERT_GT(c.BarToPoint(c.m_nShown - 1).x, 915);
  c.m_bCross = 1;
  c.m_ptCross = POINT{920, 200};
  Canvas cursor(1000, 600);
  c.Paint(&cursor.dc);
  QRect strip, axis;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1000; ++x)
      if (cursor.At(x, y) != plain.At(x, y)) (y >= 584 ? strip : axis) |= QRect(x, y, 1, 1);
  ASSERT_FALSE(strip.isEmpty());
  EXPECT_LE(strip.right(), 920);
  EXPECT_LT(strip.left(), 920 - 40);
  ASSERT_FALSE(axis.isEmpty());
  EXPECT_GE(axis.left(), 949);
  EXPECT_GE(axis.top(), 200 - 16);
  EXPECT_LE(axis.bottom(), 200);
}

// The date strip's bottom line: only without the tab strip, and not in a custom layout.
TEST_F(FxtAxes, DateStripBottomLineOutsideCustomLayouts) {
  ft::TestChart& c = Make(Days(200), {"VOL"});
  const COLORREF line = g_DrawToolkit.GetSchemeColor(kSlotAxis);
  struct Case {
    int tabs, family;
    bool drawn;
  } cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}};
  for (const Case& k : cases) {
    c.m_bTabs = k.tabs;
    c.m_nLayoutFamily = k.family;
    Canvas pic(1000, 600);
    c.Paint(&pic.dc);
    EXPECT_EQ(k.drawn, pic.At(300, 599) == line) << k.tabs << k.family;
  }
}

TEST_F(FxtAxes, WindowZeroTitleLeavesTheCodeOutInTheSpecialTitleMode) {
  ft::TestChart& c = Make(ft::Bars(40), {"VOL"});
  std::snprintf(stock_.Name, sizeof stock_.Name, "ABC");
  EXPECT_EQ("600000 ABC ", c.TitleItems(0, c.m_nLoaded - 1).at(0).text);
  g_FxtShared.bSpecialTitle = 1;
  EXPECT_EQ("ABC ", c.TitleItems(0, c.m_nLoaded - 1).at(0).text);
  g_FxtShared.bSpecialTitle = 0;
}

TEST_F(FxtAxes, TitleLockedDatesAndTheWrapToASecondRow) {
  ft::TestChart& c = Make(ft::Bars(40), {"VOL", "MACD"});
  auto texts = [&]() {
    std::vector<std::string> v;
    for (const FxtTitleItem& i : c.TitleItems(0, c.m_nLoaded - 1)) v.push_back(i.text);
    return v;
  };
  auto has = [](const std::vector<std::string>& v, const char* gb) {
    return std::find(v.begin(), v.end(), std::string(ToTradStr(gb))) != v.end();
  };
  g_FxtShared.lLockStart = 20230105;
  g_FxtShared.lLockEnd = 20230201;
  std::vector<std::string> t = texts();
  EXPECT_TRUE(has(t, "开始日:20230105"));
  EXPECT_TRUE(has(t, "截止日:20230201"));
  // Dates hidden: neither date, one notice.
  g_FxtShared.bDatesHidden = 1;
  t = texts();
  EXPECT_TRUE(has(t, "日期已隐藏"));
  for (const std::string& s : t) EXPECT_EQ(std::string::npos, s.find("2023020")) << s;
  EXPECT_FALSE(has(t, "开始日:20230105"));
  g_FxtShared = FxtSharedState{};

  // The arrow option: after each value its move from the bar before, none for no move.
  FxtIndicator* ma = ft::Find(c, 0, "MA");
  ASSERT_NE(nullptr, ma);
  const int last = c.m_nLoaded - 1;
  ma->out[0][last - 1] = ma->out[0][last] - 0.5f;
  ma->out[1][last - 1] = ma->out[1][last] + 0.5f;
  ma->out[2][last - 1] = ma->out[2][last];
  UserSettings.HasZBFlag = 1;
  std::vector<FxtTitleItem> items = c.TitleItems(0, last);
  UserSettings.HasZBFlag = 0;
  std::vector<const FxtTitleItem*> after;   // what follows each of the first three MA legends
  for (size_t i = 0; i + 1 < items.size(); ++i)
    if (items[i].slot >= 0 && items[i].line < 3) after.push_back(&items[i + 1]);
  ASSERT_EQ(3u, after.size());
  EXPECT_EQ(std::string(ToTradStr("↑")), after[0]->text);
  EXPECT_EQ(g_DrawToolkit.GetSchemeColor(kSlotUp), after[0]->colour);
  EXPECT_EQ(std::string(ToTradStr("↓")), after[1]->text);
  EXPECT_EQ(g_DrawToolkit.GetSchemeColor(kSlotDown), after[1]->colour);
  EXPECT_EQ(0u, after[2]->text.find("MA4"));
  EXPECT_EQ(c.TitleItems(0, last).size() + 2, items.size());

  // A narrow chart: window 0's legends pass its end; with the wrap the title takes two rows
  // (the layout asked for again), the hits of the second row one row lower; without, one row.
  c.SetRect(RECT{0, 0, 300, 600});
  Canvas pic(300, 600);
  c.m_bNeedLayout = 0;
  c.DrawWindowTitle(&pic.dc, 0, c.m_nShown - 1);
  EXPECT_EQ(c.m_nRowHeight, c.m_nTitleHeight);
  EXPECT_EQ(0, c.m_bNeedLayout);
  c.m_bTitleWrap = 1;
  c.DrawWindowTitle(&pic.dc, 0, c.m_nShown - 1);
  EXPECT_EQ(16 + c.m_nRowHeight - 2, c.m_nTitleHeight);
  EXPECT_EQ(1, c.m_bNeedLayout);
  const FxtWindow& w0 = c.m_Win[0];
  ASSERT_GE(w0.titleHitCount, 2);
  const int firstRow = w0.rect.top + 1;
  bool second = false;
  for (int i = 0; i < w0.titleHitCount; ++i) {
    EXPECT_LE(w0.titleHits[i].rc.right, w0.plot.right - kFxtCornerArea - 50 + 1) << i;
    second |= w0.titleHits[i].rc.top == firstRow + c.m_nRowHeight - 2;
  }
  EXPECT_TRUE(second);
  // The paint lays the windows out for the taller title: window 0's plot starts lower.
  const int before = w0.plot.top;
  Canvas painted(300, 600);
  c.Paint(&painted.dc);
  EXPECT_EQ(before + c.m_nRowHeight - 2, c.m_Win[0].plot.top);
}

TEST_F(FxtAxes, CompactOneLineTitleAsWideAsTheChartAllows) {
  ft::SetClass(ft::kNoViewClass, "MA", {"VOL"});
  chart_ = std::make_unique<ft::TestChart>(101, 0);
  ft::TestChart& c = *chart_;
  c.m_pStock = &stock_;
  std::snprintf(stock_.Name, sizeof stock_.Name, "ABC");
  stock_.fLTAG = 10;   // circulating shares in 10,000s
  c.m_Quote.fPrevClose = 10;
  c.m_Quote.fNow = 10.5f;
  c.m_Quote.dwVolume = 1000;
  c.m_Quote.lNowVol = 38;
  g_FxtShared.bFlip = 1;
  auto texts = [&](int width) {
    c.SetRect(RECT{0, 0, width, 300});
    std::vector<std::string> v;
    for (const FxtTitleItem& i : c.CompactTitleItems()) v.push_back(i.text);
    return v;
  };
  const std::string name = "ABC ", period = ToTradStr("(日线)"), flip = ToTradStr("翻转");
  // 1000 lots x 100 x 100 / (10 x 10,000 x 10,000): 1.00 %.
  EXPECT_EQ((std::vector<std::string>{name, period, flip, "10.50", "5.00%", ToTradStr("▲0.50"),
                                      ToTradStr("现量38"), ToTradStr("换手1.00%")}),
            texts(400));
  EXPECT_EQ((std::vector<std::string>{name, period, flip, "10.50", "5.00%", ToTradStr("▲0.50")}), texts(250));
  EXPECT_EQ((std::vector<std::string>{name, period, flip, "10.50"}), texts(200));
  // Without volume the amount instead; style 122 stops after the states.
  c.m_Quote.dwVolume = 0;
  c.m_Quote.fAmount = 0;
  std::vector<std::string> t = texts(400);
  ASSERT_EQ(7u, t.size());
  EXPECT_EQ(0u, t[6].find(ToTradStr("成交额")));
  c.m_nStyle = 122;
  EXPECT_EQ((std::vector<std::string>{name, period, flip}), texts(400));
  // With the security colour the code comes first, left empty in the special title mode.
  UserSettings.BlockColorInZXTFXT = 1;
  EXPECT_EQ("600000 ABC ", texts(400)[0]);
  g_FxtShared.bSpecialTitle = 1;
  EXPECT_EQ(" ABC ", texts(400)[0]);
  g_FxtShared.bSpecialTitle = 0;
  UserSettings.BlockColorInZXTFXT = 0;
}

}  // namespace
