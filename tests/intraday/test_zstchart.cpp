// The intraday chart without a host: area modes and lower-area types, what construction leaves,
// day dates, the average line, the live minute, replay steps and pushed changes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "datastore/sync/dstables.h"
#include "intraday/zstchart.h"
#include "intraday/zstshared.h"
#include "tests/intraday/zsttest.h"

namespace {

class ZstChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ZstShared = ZstSharedState{};
    zt::SetClock(20240105, 10, 0);   // minute position 31 of the day
  }
  void TearDown() override { SetLocalTimeSource(nullptr); }
};

TEST_F(ZstChartTest, AreaModesChooseAxesDecorationAndVolumeArea) {
  StockInfo s = zt::Stock("600000", 1);
  zt::TestChart c(&s, 0);
  struct Case {
    int mode, left, right, decoration, volume;
  } cases[] = {{5, 55, 51, 0, 0}, {0, 55, 51, 1, 0}, {4, 55, 51, 0, 1}, {1, 0, 51, 1, 1},
               {2, 55, 0, 1, 1},  {3, 0, 0, 1, 1},   {5, 55, 51, 0, 0}, {9, 55, 51, 1, 0}};
  for (const Case& k : cases) {
    c.SetAreaMode(k.mode);
    EXPECT_EQ(k.left, c.m_nLeftAxis) << k.mode;
    EXPECT_EQ(k.right, c.m_nRightAxis) << k.mode;
    EXPECT_EQ(k.decoration, c.m_bDecoration) << k.mode;
    EXPECT_EQ(k.volume, c.m_bVolumeArea) << k.mode;   // 0 and others keep it
  }
  EXPECT_EQ(100 - 51 - 30, c.GetRemainingWidth(30, 100));
  c.SetAreaMode(3);
  EXPECT_EQ(70, c.GetRemainingWidth(30, 100));
  EXPECT_EQ(0, c.GetRemainingWidth(130, 100));
}

TEST_F(ZstChartTest, SubChartTypesOutsideTheirRangeBecomeZero) {
  StockInfo home = zt::Stock("600000", 1), ext = zt::Stock("00700", 31, 2);
  struct Case {
    StockInfo* s;
    bool history, composite;
    int type, expected;
  } cases[] = {{&home, false, false, 4, 4}, {&home, false, false, 5, 0},
               {&home, false, false, -1, 0}, {&home, true, false, 1, 1},
               {&home, true, false, 2, 0},  {&ext, false, true, 2, 0},
               {&ext, false, true, 1, 1},   {&ext, false, false, 3, 3},
               {&home, false, true, 4, 4}};
  UnitSlotTable slots;
  for (const Case& k : cases) {
    zt::TestChart c(k.s, 0);
    c.m_bHistoryDialog = k.history;
    c.m_pSlots = k.composite ? &slots : nullptr;
    c.m_nLayoutFamily = k.composite ? 1 : 0;
    c.SetSubChartType(k.type);
    EXPECT_EQ(k.expected, c.AreaType()) << k.type << k.history << k.composite;
  }
}

TEST_F(ZstChartTest, ConstructionBuffersNamesAndTheRememberedAuctionView) {
  StockInfo s = zt::Stock("600000", 1), idx = zt::Stock("999999", 1), ext = zt::Stock("00700", 31);
  std::strcpy(g_ZstShared.names[kZstGroupMain][0], "MA");
  std::strcpy(g_ZstShared.names[kZstGroupMain][1], "X");
  std::strcpy(g_ZstShared.names[kZstGroupMainHis][0], "");
  {
    zt::TestChart c(&s, 0);
    EXPECT_EQ(525000u, c.m_IndicatorBars.size() * sizeof(IndicatorBar));
    EXPECT_EQ(1, c.m_bMainIndicator);
    EXPECT_EQ(1, c.m_bWholeDay);
    EXPECT_FLOAT_EQ(-0.0001f, c.m_fUpperBreak);
    EXPECT_EQ(-1, c.m_nIntervalStart);
  }
  EXPECT_EQ(0, zt::TestChart(&idx, 0).m_bMainIndicator);   // one character
  zt::TestChart his(&s, 0);
  his.m_bHistoryDialog = 1;
  his.ResetForSecurity();
  EXPECT_EQ(0, his.m_bMainIndicator);
  EXPECT_TRUE(zt::TestChart(&s, 51).m_IndicatorBars.empty());
  EXPECT_FALSE(zt::TestChart(&s, 50).m_IndicatorBars.empty());

  // The first unit of a view closed on the auction view: later small charts show it too,
  // except for extended securities; a chart of another unit number leaves the memory alone.
  { zt::TestChart first(&s, 4, 0); }
  EXPECT_TRUE(zt::TestChart(&s, 50).IsAuctionView());
  EXPECT_FALSE(zt::TestChart(&ext, 50).IsAuctionView());
  { zt::TestChart other(&s, 0, 3); }
  EXPECT_TRUE(zt::TestChart(&s, 50).IsAuctionView());
  { zt::TestChart first(&s, 1, 0); }
  EXPECT_FALSE(zt::TestChart(&s, 50).IsAuctionView());

  zt::TestChart multi(&s, 63, 2, true);
  EXPECT_EQ(1, multi.m_nListCount);
  EXPECT_EQ(-1, multi.m_StockList[19]);
}

TEST_F(ZstChartTest, DayDatesOfSlotsAndTheAverageLine) {
  StockInfo s = zt::Stock("600000", 1);
  ServerDate = 20240105;
  zt::TestChart c(&s, 0);
  c.m_bMultiDay = 1;
  c.m_lDayDate[3] = 20240102;
  EXPECT_EQ(20240102, c.GetDayDate(3));
  EXPECT_EQ(20240105, c.GetDayDate(4));    // an empty slot
  EXPECT_EQ(20240105, c.GetDayDate(10));
  zt::TestChart h(&s, 0);
  h.m_lShownDay = 20231229;
  EXPECT_EQ(20231229, h.GetDayDate(12));

  // The running volume-weighted price; minutes before the first volume keep the previous close.
  c.m_Quote.fPrevClose = 9.5f;
  c.m_nMinuteCount = 4;
  const float price[] = {10, 11, 12, 13};
  const DWORD volume[] = {0, 0, 100, 300};
  for (int i = 0; i < 4; ++i) {
    c.m_Minutes[i].fPrice = price[i];
    c.m_Minutes[i].dwVolume = volume[i];
  }
  c.RecalcAveragePrice();
  EXPECT_FLOAT_EQ(9.5f, +c.m_Minutes[0].fAvgPrice);
  EXPECT_FLOAT_EQ(9.5f, +c.m_Minutes[1].fAvgPrice);
  EXPECT_FLOAT_EQ(12.0f, +c.m_Minutes[2].fAvgPrice);
  EXPECT_FLOAT_EQ((1200.0f + 3900.0f) / 400.0f, +c.m_Minutes[3].fAvgPrice);
}

TEST_F(ZstChartTest, LiveMinuteTakesTheSnapshot) {
  StockInfo s = zt::Stock("600000", 1);
  zt::TestChart c(&s, 0);
  c.m_nMinuteCount = 3;
  for (int i = 0; i < 2; ++i) {
    c.m_Minutes[i].fPrice = 10.0f + i;
    c.m_Minutes[i].dwVolume = 1000;
  }
  c.m_Quote.fPrevClose = 9.0f;
  c.m_Quote.dwVolume = 2500;
  c.m_Quote.fAmount = 2500 * 100 * 10.5f;
  for (int k = 0; k < 5; ++k) {
    c.m_Quote.dwBuyVol[k] = 10;
    c.m_Quote.dwSellVol[k] = 20;
  }
  c.UpdateLastMinute();
  const ZstMinuteRec& r = c.m_Minutes[2];
  EXPECT_EQ(573, +r.nMinute);                // the third minute ends at 09:33
  EXPECT_FLOAT_EQ(11.0f, +r.fPrice);         // no last price: the previous minute's
  EXPECT_EQ(500u, +r.dwVolume);              // the day's 2500 less the 2000 before
  EXPECT_EQ(50u, +r.dwBuyVol);
  EXPECT_EQ(100u, +r.dwSellVol);
  EXPECT_FLOAT_EQ(10.5f, +r.fAvgPrice);
  c.m_Quote.fNow = 12.5f;
  c.m_Quote.dwVolume = 1500;                // below what the minutes hold: no negative volume
  c.m_dVolumeBefore = 2000;
  c.UpdateLastMinute();
  EXPECT_FLOAT_EQ(12.5f, +r.fPrice);
  EXPECT_EQ(0u, +r.dwVolume);
  // A suspended Hong Kong security keeps the previous minute's price; the status alone does not
  // hold other securities.
  c.m_cQuoteStatus = 'D';
  c.UpdateLastMinute();
  EXPECT_FLOAT_EQ(12.5f, +r.fPrice);
  s.nType = 2;
  c.UpdateLastMinute();
  EXPECT_FLOAT_EQ(11.0f, +r.fPrice);
  c.m_cQuoteStatus = 0;
  c.UpdateLastMinute();
  EXPECT_FLOAT_EQ(12.5f, +r.fPrice);
}

// An overlay of the same sessions and quote delay is copied whole; another delay aligns it minute
// by minute to the chart's minutes, leaving the later ones empty.
TEST_F(ZstChartTest, AnOverlayOfAnotherQuoteDelayIsAligned) {
  StockInfo s = zt::Stock("600000", 1), o = zt::Stock("000001", 0);
  zt::TestChart c(&s, 0);
  c.m_nMinuteCount = 3;
  std::vector<ZstMinuteRec> received = zt::Minutes(kZstMinutes), aligned(kZstMinutes);
  const int keptCount = g_nDsMarketNum;
  const DsMarketInfo kept = g_DsMarkets[0];
  for (int delay : {0, 15}) {
    g_DsMarkets[0] = DsMarketInfo{};
    g_DsMarkets[0].nMarket = 0;
    g_DsMarkets[0].nTimeOffset = static_cast<short>(delay);
    g_nDsMarketNum = 1;
    c.AlignOverlayMinutes(TRUE, &o, received.data(), aligned.data());
    EXPECT_FLOAT_EQ(+received[2].fPrice, +aligned[2].fPrice) << delay;
    EXPECT_FLOAT_EQ(delay == 0 ? +received[10].fPrice : 0.0f, +aligned[10].fPrice) << delay;
  }
  g_DsMarkets[0] = kept;
  g_nDsMarketNum = keptCount;
}

// An index with the host's ratio series takes the snapshot's ratio for the live minute; without
// one the series keeps its value.
TEST_F(ZstChartTest, AnIndexTakesTheSnapshotsVolumeRatio) {
  StockInfo s = zt::Stock("000001", 1);
  zt::TestChart c(&s, 0);
  c.m_bIndex = 1;
  c.m_bServerRatio = 1;
  c.m_nMinuteCount = 3;
  c.m_VolRatio[2] = 1.25f;
  c.UpdateLastMinute();
  EXPECT_FLOAT_EQ(1.25f, c.m_VolRatio[2]);
  EXPECT_EQ(3, c.m_nServerRatioCount);
  c.m_fQuoteVolRatio = 2.5f;
  c.UpdateLastMinute();
  EXPECT_FLOAT_EQ(2.5f, c.m_VolRatio[2]);
}

TEST_F(ZstChartTest, ReplayStepsStayWithinTheDay) {
  StockInfo s = zt::Stock("600000", 1);
  zt::TestChart c(&s, 0);
  std::vector<std::pair<UINT, LPARAM>> sent;
  c.view = [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m != kUmGetCommId) sent.emplace_back(m * 10 + (UINT)w, l);
    return 0;
  };
  EXPECT_FALSE(c.SetReplay(TRUE));          // nothing to replay yet
  c.m_nMinuteCount = 30;
  c.m_nShownMinutes = 30;
  c.m_bMinuteLineArrived = 1;
  EXPECT_TRUE(c.SetReplay(TRUE));
  EXPECT_EQ(1, c.m_nShownMinutes);
  struct Step {
    int step, shown;
  } steps[] = {{1, 1}, {2, 11}, {4, 12}, {3, 30}, {2, 30}, {4, 30}, {1, 20}, {0, 1}};
  for (const Step& k : steps) {
    c.ReplayStep(k.step);
    EXPECT_EQ(k.shown, c.m_nShownMinutes) << k.step;
  }
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(kZstMsgMinute * 10 + 2, sent.back().first);
  EXPECT_EQ(571 - 30, sent.back().second);  // the first minute stands for the call auction
  c.ReplayStep(2);
  EXPECT_EQ(581, sent.back().second);       // the eleventh minute ends at 09:41

  // A live update during replay writes the current minute but leaves the position.
  c.m_Quote = CurrQuote{};
  c.OnDataArrived();
  EXPECT_EQ(31, c.m_nMinuteCount);
  EXPECT_EQ(11, c.m_nShownMinutes);
  EXPECT_TRUE(c.SetReplay(FALSE));
  EXPECT_EQ(31, c.m_nShownMinutes);
}

// A two-day chart replays from the first minute of the day before; crossing into today tells the
// view the new day.
TEST_F(ZstChartTest, MultiDayReplayStartsAtTheOldestDay) {
  StockInfo s = zt::Stock("600000", 1);
  ServerDate = 20240105;
  zt::TestChart c(&s, 0);
  std::vector<std::pair<WPARAM, LPARAM>> days;
  c.view = [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == kZstMsgReplayDay) days.emplace_back(w, l);
    return 0;
  };
  c.m_bMultiDay = 1;
  c.m_nPastDays = 1;
  c.AllocDayBuffers();
  c.m_lDayDate[0] = 20240104;
  c.m_nMinuteCount = 31;
  ASSERT_TRUE(c.SetReplay(TRUE));
  EXPECT_EQ(1 - 240, c.m_nShownMinutes);
  int back = -1, clock = 0;
  c.MinuteToClock(-240, &back, &clock);
  EXPECT_EQ(1, back);
  c.ReplayStep(2);
  EXPECT_EQ(-229, c.m_nShownMinutes);
  ASSERT_EQ(1u, days.size());                 // the first minute of the day before
  EXPECT_EQ(20240104, days[0].second);
  c.ReplayStep(3);
  EXPECT_EQ(31, c.m_nShownMinutes);
  ASSERT_EQ(2u, days.size());
  EXPECT_EQ(20240105, days[1].second);        // now in today
}

TEST_F(ZstChartTest, LowerAreaCyclingAndTheAuctionViewInMultiDay) {
  StockInfo s = zt::Stock("600000", 1);
  zt::TestChart c(&s, 0);
  c.m_bMinuteLineArrived = 1;
  struct Case {
    int back, tab, expected;
  } cases[] = {{0, 0, 1}, {1, 0, 0}, {1, 0, 4}, {0, 0, 0}, {0, 3, 2}, {0, 9, 4}};
  for (const Case& k : cases) {
    c.CycleLowerArea(k.back, k.tab);
    EXPECT_EQ(k.expected, c.AreaType()) << k.back << k.tab;
  }
  EXPECT_EQ(1, +g_ZstShared.bAuctionChosen);
  c.m_bLineTool = 1;
  c.CycleLowerArea(0, 0);
  EXPECT_EQ(4, c.AreaType());          // not while the line tool is active

  g_ZstShared.bMultiDay = 1;
  g_ZstShared.nPastDays = 3;
  c.m_bMultiDay = 1;
  c.SetLowerArea(4, false);
  EXPECT_EQ(0, +g_ZstShared.bMultiDay);
  EXPECT_EQ(1, +g_ZstShared.nPastDays);
  EXPECT_EQ(0, c.m_bMultiDay);
}

TEST_F(ZstChartTest, PushedChangesOfOtherSecurities) {
  StockInfo s = zt::Stock("600000", 1);
  zt::TestChart c(&s, 0);
  // Without a store the chart cannot tell its own index: nothing is taken.
  EXPECT_FALSE(c.OnSecurityChanged(5));
}

}  // namespace
