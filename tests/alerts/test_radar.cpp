// Market radar: the order of the detectors (limit boards win), the limit-board states, and the
// continuous big-volume rule with the repeat rules of the hit list.
#include <gtest/gtest.h>

#include "formula/alerts/radar.h"

namespace {

class RadarTest : public ::testing::Test {
 protected:
  void SetUp() override { SetWarnDefaults(m_w, false); }
  // A quiet snapshot at 10.00 against a previous close of 10: two-sided book, no speed.
  static RadarQuote Quote(double last) {
    RadarQuote q;
    q.last = q.open = q.high = q.low = last;
    q.prevClose = 10;
    q.stamp = 5;
    q.bid[0] = last - 0.01;
    q.ask[0] = last + 0.01;
    q.bidVol[0] = q.askVol[0] = 10;
    q.avg = last;
    return q;
  }
  WarnRecords m_w;
  RadarEngine m_radar;
};

TEST_F(RadarTest, SealedLimitOverridesTheBreakout) {
  m_w.settings.nUpLimitSealed = 1;
  RadarQuote q = Quote(11.0);
  q.stamp = 1;     // first snapshot: the breakout counts whatever the earlier price
  q.ask[0] = 0;    // nobody sells: sealed at the upper limit
  q.high = 11.0;
  q.low = 10.2;
  RadarState st;
  WarnHit hit;
  EXPECT_EQ(m_radar.Detect(m_w.settings, 1, q, st, hit), 17);
  EXPECT_EQ(st.limit, 1);
  // Without the limit switch the breakout is what is left.
  m_w.settings.nUpLimitSealed = 0;
  RadarState fresh;
  EXPECT_EQ(m_radar.Detect(m_w.settings, 1, q, fresh, hit), 3);
  EXPECT_EQ(fresh.limit, 1);   // the state moves even with the switch off
  // The seal opens: 19 when its switch is on.
  m_w.settings.nUpLimitOpened = 1;
  RadarQuote open = Quote(10.9);
  open.speed = 1000;
  EXPECT_EQ(m_radar.Detect(m_w.settings, 1, open, st, hit), 19);
  EXPECT_EQ(st.limit, 0);
}

TEST_F(RadarTest, ThirdBigVolumeWithinTheWindowBecomesContinuous) {
  m_w.settings.nContBigVol = 1;   // 3 hits within 5 minutes
  RadarState st;
  // A different price each time: a hit with the same volume or price as a listed one repeats it.
  auto bigTrade = [&](long seconds, double vol) {
    RadarQuote q = Quote(10.0 + vol / 100000);
    q.tradeVol = vol;
    q.seconds = seconds;
    q.stamp = 5;
    return m_radar.Add(m_w, 7, q, st);
  };
  EXPECT_EQ(bigTrade(36000, 600), 0);
  EXPECT_EQ(bigTrade(36060, 600), -1);   // same volume and price as the listed hit
  EXPECT_EQ(bigTrade(36120, 700), 0);
  EXPECT_EQ(bigTrade(36180, 800), 0);    // the third within 5 minutes
  ASSERT_FALSE(m_w.radarHits.empty());
  EXPECT_EQ(m_w.radarHits.back().nKind, 23);
  // Outside the window the count starts again.
  EXPECT_EQ(bigTrade(36180 + 400, 900), 0);
  EXPECT_EQ(m_w.radarHits.back().nKind, 5);
}

}  // namespace
