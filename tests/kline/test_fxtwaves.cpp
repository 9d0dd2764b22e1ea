// The wave analysis: the stop-and-reverse walk's turning bars against the parabolic SAR
// (0.02, 0.02, 0.2) computed the usual way, too few bars, a zig-zag found at its true turns, a
// series that starts with a falling wave, and pools that stop growing after the first analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "extlibs/vandel/vandel.h"
#include "kline/fxtwaves.h"

namespace {

CalcBarRecord Bar(float high, float low) {
  CalcBarRecord b{};
  b.fHigh = high;
  b.fLow = low;
  b.fOpen = b.fClose = (high + low) / 2;
  return b;
}

// A random walk of n bars.
std::vector<CalcBarRecord> Walk(int n, unsigned seed) {
  std::srand(seed);
  std::vector<CalcBarRecord> v;
  float mid = 50;
  for (int i = 0; i < n; ++i) {
    mid += (float)(std::rand() % 200 - 97) / 100.f;
    const float half = 0.2f + (float)(std::rand() % 100) / 100.f;
    v.push_back(Bar(mid + half, mid - half));
  }
  return v;
}

// The bars on which the parabolic SAR reverses, computed bar by bar: the SAR of the next bar is
// SAR + AF x (EP - SAR), never inside the last two bars' range; a bar that crosses it reverses,
// the SAR restarting from the old extreme. Starts long at bar 4 from the lowest low of bars 0..3.
std::vector<int> SarReversals(const std::vector<CalcBarRecord>& b) {
  std::vector<int> out;
  double sar = std::min({b[0].fLow, b[1].fLow, b[2].fLow, b[3].fLow});
  double ep = b[0].fHigh, af = 0.02;
  bool isLong = true;
  for (size_t i = 4; i < b.size(); ++i) {
    const double hi = b[i].fHigh, lo = b[i].fLow;
    const double prevHi = b[i - 1].fHigh, prevLo = b[i - 1].fLow;
    if (isLong && lo < sar) {
      out.push_back((int)i);
      isLong = false;
      sar = ep;
      ep = lo;
      af = 0.02;
      sar = std::max({sar + af * (ep - sar), prevHi, hi});
    } else if (!isLong && hi > sar) {
      out.push_back((int)i);
      isLong = true;
      sar = ep;
      ep = hi;
      af = 0.02;
      sar = std::min({sar + af * (ep - sar), prevLo, lo});
    } else if (isLong) {
      if (hi > ep) {
        ep = hi;
        af = std::min(af + 0.02, 0.2);
      }
      sar = std::min({sar + af * (ep - sar), prevLo, lo});
    } else {
      if (lo < ep) {
        ep = lo;
        af = std::min(af + 0.02, 0.2);
      }
      sar = std::max({sar + af * (ep - sar), prevHi, hi});
    }
  }
  return out;
}

}  // namespace

TEST(FxtWaves, FewerThanFiveBarsMakeNoWave) {
  std::vector<CalcBarRecord> bars = Walk(4, 1);
  CWaveAnalysis a;
  a.Analyse(bars.data(), 4, 3);
  EXPECT_EQ(a.FirstWave(), -1);
  a.Analyse(nullptr, 0, 3);
  EXPECT_EQ(a.FirstWave(), -1);
}

TEST(FxtWaves, TurningBarsAreTheParabolicSarReversals) {
  for (unsigned seed : {3u, 17u, 99u}) {
    std::vector<CalcBarRecord> bars = Walk(400, seed);
    const std::vector<int> expected = SarReversals(bars);
    ASSERT_GT(expected.size(), 5u) << seed;
    CWaveAnalysis a;
    a.SetBars(bars.data(), (int)bars.size());
    ASSERT_TRUE(a.FindSarTurns());
    // The first node is the start, then one node a reversal.
    const std::vector<int> nodes = a.NodeBars(a.FirstWave());
    EXPECT_EQ(std::vector<int>(nodes.begin() + 1, nodes.end()), expected) << seed;
  }
}

TEST(FxtWaves, AZigZagIsFoundAtItsTrueTurns) {
  // Up 10 bars, down 10, up 10, down 10, with a one-bar wiggle that a minimum swing removes.
  std::vector<CalcBarRecord> bars;
  float mid = 20;
  for (int i = 0; i < 41; ++i) {
    const int leg = i / 10;
    if (i > 0) mid += (leg % 2 == 0 ? 1.f : -1.f) * (i % 10 == 0 ? 0.f : 1.f);
    bars.push_back(Bar(mid + 0.3f, mid - 0.3f));
  }
  CWaveAnalysis a;
  a.Analyse(bars.data(), (int)bars.size(), 3);
  ASSERT_NE(a.FirstWave(), -1);
  std::vector<int> all;
  for (int w = a.FirstWave(); w >= 0; w = a.Wave(w).next) {
    std::vector<int> nb = a.NodeBars(w);
    for (int b : nb)
      if (all.empty() || all.back() != b) all.push_back(b);
  }
  // The troughs and peaks of the legs: 0, 9 (or 10, the flat top), 19/20, 29/30, 40.
  ASSERT_GE(all.size(), 4u);
  EXPECT_EQ(all.front(), 0);
  EXPECT_EQ(all.back(), 40);
  for (int b : all) {
    const bool turn = b == 0 || b == 40 || (b % 10 <= 1 && b > 0) || b % 10 == 9;
    EXPECT_TRUE(turn) << b;
  }
}

TEST(FxtWaves, ASeriesFallingFromTheStartBeginsWithAFallingWave) {
  std::vector<CalcBarRecord> bars;
  for (int i = 0; i < 20; ++i) bars.push_back(Bar(100.f - 5 * i + 1, 100.f - 5 * i - 1));
  CWaveAnalysis a;
  a.Analyse(bars.data(), 20, 2);
  ASSERT_NE(a.FirstWave(), -1);
  EXPECT_EQ(a.Wave(a.FirstWave()).type, 2);
  const std::vector<int> nodes = a.NodeBars(a.FirstWave());
  ASSERT_GE(nodes.size(), 2u);
  EXPECT_EQ(nodes.front(), 3);
  EXPECT_EQ(a.Node(a.Wave(a.FirstWave()).first).value, bars[3].fHigh);
  EXPECT_EQ(nodes.back(), 19);
}

TEST(FxtWaves, PoolsStopGrowingAfterTheFirstAnalysis) {
  std::vector<CalcBarRecord> bars = Walk(2000, 5);
  CWaveAnalysis a;
  a.Analyse(bars.data(), 2000, 5);
  const size_t grown = a.Allocated();
  for (int i = 0; i < 5; ++i) a.Analyse(bars.data(), 2000, 5);
  EXPECT_EQ(a.Allocated(), grown);
  a.Free();
  EXPECT_EQ(a.FirstWave(), -1);
  EXPECT_EQ(a.Allocated(), 0u);
}
