// The intraday chart's overlaid securities over a small store: the automatic-overlay rules and
// the lists, the history-day choices, the slots refreshed from them and the minute lines of the
// overlays read from the local intraday cache.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/datacache.h"
#include "intraday/zstoverlaylist.h"
#include "platform/sys/files.h"
#include "../datastore/store2_fixture.h"
#include "zsttest.h"

namespace {

using V = std::vector<std::string>;

using zt::OverlayCode;
class OverlayListTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    UserSettings.SpecialUseHY = 0;
    UserSettings.UseQelL3HY = 0;
    LoadStore({Stock("000001", "平安银行", 0), Stock("300001", "启明软件", 0),
               Stock("399001", "深证成指", 0), Stock("399006", "创业板指", 0)},
              {Stock("600000", "浦发银行", 1), Stock("999999", "上证指数", 1),
               Stock("880301", "石油", 1)});
    WriteBytes(m_root + "incon.dat", "#QelNHY\r\nT01|能源\r\nT0101|石油\r\nT010101|石油开采\r\n######\r\n");
    WriteBytes(UserPath("hq_cache\\qelzs.cfg"), "石油|880301|2|0|0|T0101\r\n");
    g_pBlockCfgData = new CBlockCfgData;
    g_pBlockCfgData->LoadCategoryFiles();
    // 000001 belongs to the oil industry.
    StockInfo* s = At(0, "000001");
    StockStatInfo* stat = g_pHqDataMgr->GetStatInfoInMarket(0, s->nRow);
    ASSERT_NE(nullptr, stat);
    std::snprintf(stat->HyCode, sizeof stat->HyCode, "%s", "T010101");
    g_ZstOverlayLists = ZstOverlayLists{};
    g_ZstShared.nAutoOverlay = 0;
  }
  void TearDown() override {
    g_ZstOverlayLists = ZstOverlayLists{};
    g_ZstShared.nAutoOverlay = 0;
    Store2Test::TearDown();
  }
  StockInfo* At(int market, const char* code) {
    return g_pHqDataMgr->GetStockByIndex(FindIndexByMarketCode(market, code));
  }
  static V Codes(const int* list, int n) {
    V v;
    for (int i = 0; i < n; ++i) v.push_back(g_pHqDataMgr->GetStockByIndex(list[i])->Code);
    return v;
  }
};

TEST_F(OverlayListTest, TodaysRulesFollowTheSwitchesElseTheManualList) {
  ZstOverlayLists lists;
  lists.manual = {OverlayCode(1, "600000"), OverlayCode(0, "399999"), OverlayCode(0, "399006")};
  lists.arbitrage = {OverlayCode(0, "300001")};
  const StockInfo* s = At(0, "000001");
  struct Case {
    const char* what;
    bool arbitrage, noOverlay;
    int switches, capacity;
    V codes;
  } cases[] = {
      {"no switch: the manual list, unresolved codes skipped", false, false, 0, 3, {"600000", "399006"}},
      {"room for one", false, false, 0, 1, {"600000"}},
      {"market index", false, false, kZstAutoMarketIndex, 3, {"399001"}},
      {"industry then market index in rule order", false, false, kZstAutoIndustry | kZstAutoMarketIndex, 3,
       {"399001", "880301"}},
      {"a switch set hides the manual list; no underlying of a share", false, false, kZstAutoUnderlying, 3, {}},
      {"the no-overlay flag", false, true, 0, 3, {}},
      {"arbitrage: partners, then the market index; no industry", true, false,
       kZstAutoMarketIndex | kZstAutoIndustry, 3, {"300001", "399001"}},
      {"arbitrage without switches ignores the manual list", true, true, 0, 3, {"300001"}},
  };
  for (const Case& c : cases) {
    int out[3] = {-1, -1, -1};
    int n = CollectOverlaySecurities(s, c.arbitrage, c.noOverlay, c.switches, lists, out, c.capacity);
    EXPECT_EQ(c.codes, Codes(out, n)) << c.what;
  }
  // A growth-board stock overlays its own board index.
  int out[3];
  int n = CollectOverlaySecurities(At(0, "300001"), false, false, kZstAutoMarketIndex, lists, out, 3);
  EXPECT_EQ(V{"399006"}, Codes(out, n));
  EXPECT_EQ(0, CollectOverlaySecurities(nullptr, false, false, 0, lists, out, 3));
}

TEST_F(OverlayListTest, HistoryChartsTakeTheDialogsChoices) {
  ZstOverlayLists lists;
  lists.hisMarketIndex = lists.hisIndustryIndex = lists.hisChosen = 1;
  lists.hisChosenCode = OverlayCode(1, "600000");
  int out[3];
  int n = CollectHistoryOverlays(At(0, "000001"), lists, out, 3);
  EXPECT_EQ((V{"399001", "880301", "600000"}), Codes(out, n));
  // Outside the home markets only the chosen security.
  StockInfo hk = zt::Stock("00700", 31, 2);
  n = CollectHistoryOverlays(&hk, lists, out, 3);
  EXPECT_EQ(V{"600000"}, Codes(out, n));
  lists.hisChosenCode = OverlayCode(1, "601999");   // not in the store
  EXPECT_EQ(0, CollectHistoryOverlays(&hk, lists, out, 3));
}

TEST_F(OverlayListTest, SlotsKeepTheirLinesUntilTheirSecurityChanges) {
  StockInfo* s = At(0, "000001");
  zt::TestChart c(s, 0);
  g_ZstOverlayLists.manual = {OverlayCode(1, "600000"), OverlayCode(0, "399006")};
  c.UpdateOverlayList();
  ASSERT_EQ(2, c.m_nOverlays);
  EXPECT_EQ(At(1, "600000"), c.m_pOverlay[0]);
  EXPECT_EQ(At(0, "399006"), c.m_pOverlay[1]);
  EXPECT_EQ(nullptr, c.m_pOverlay[2]);
  // The views collect the overlays for their quote requests by index, as many as asked.
  int shown[4] = {-1, -1, -1, -1};
  ASSERT_EQ(2, c.GetOverlaySecurities(shown, 4));
  EXPECT_EQ(g_pHqDataMgr->GetIndexOf(At(1, "600000")), shown[0]);
  EXPECT_EQ(g_pHqDataMgr->GetIndexOf(At(0, "399006")), shown[1]);
  EXPECT_EQ(1, c.GetOverlaySecurities(shown, 1));
  for (int i = 0; i < 2; ++i) {
    c.m_OverlayRecv[i][0].fPrice = 10.0f + i;
    c.m_OverlayAligned[i][0].fPrice = 10.0f + i;
    c.m_OverlayQuote[i].fNow = 10.0f + i;
  }
  g_ZstOverlayLists.manual = {OverlayCode(1, "600000"), OverlayCode(0, "399001")};
  c.UpdateOverlayList();
  ASSERT_EQ(2, c.m_nOverlays);
  EXPECT_FLOAT_EQ(10.0f, c.m_OverlayRecv[0][0].fPrice);   // unchanged slot keeps its line
  EXPECT_FLOAT_EQ(10.0f, c.m_OverlayQuote[0].fNow);
  EXPECT_EQ(At(0, "399001"), c.m_pOverlay[1]);
  EXPECT_FLOAT_EQ(0.0f, c.m_OverlayRecv[1][0].fPrice);    // a changed slot starts empty
  EXPECT_FLOAT_EQ(0.0f, c.m_OverlayAligned[1][0].fPrice);
  EXPECT_FLOAT_EQ(0.0f, c.m_OverlayQuote[1].fNow);

  // A switch set replaces the manual list; no list at all leaves no overlay.
  g_ZstShared.nAutoOverlay = kZstAutoMarketIndex;
  c.UpdateOverlayList();
  ASSERT_EQ(1, c.m_nOverlays);
  EXPECT_EQ(At(0, "399001"), c.m_pOverlay[0]);
  EXPECT_EQ(nullptr, c.m_pOverlay[1]);
  g_ZstShared.nAutoOverlay = 0;
  g_ZstOverlayLists.manual.clear();
  c.UpdateOverlayList();
  EXPECT_EQ(0, c.m_nOverlays);
  EXPECT_EQ(nullptr, c.m_pOverlay[0]);

  // A history chart: the dialog's switches, not today's list.
  g_ZstOverlayLists.manual = {OverlayCode(1, "600000")};
  g_ZstOverlayLists.hisIndustryIndex = 1;
  zt::TestChart h(s, 0);
  h.m_lShownDay = 20240103;
  h.UpdateOverlayList();
  ASSERT_EQ(1, h.m_nOverlays);
  EXPECT_EQ(At(1, "880301"), h.m_pOverlay[0]);
}

TEST_F(OverlayListTest, EmptyOverlayLinesComeFromTheCacheStampedAndCarried) {
  StockInfo* s = At(0, "000001");
  StockInfo* o = At(1, "600000");
  std::vector<ZstMinuteRec> day = zt::Minutes(240, 8.0f);
  day[2].fPrice = 0;   // a minute without trade
  for (ZstMinuteRec& r : day) r.nMinute = 0;
  // Today's Shanghai directory, one entry per row, none stored yet.
  char dir[600];
  TodayZstCachePath("", 1, dir, sizeof dir);
  WriteBytes(QelOsPath(dir), std::string(3 * kTfzEntrySize, '\0'));
  ASSERT_TRUE(WriteZstCache(o, 1, reinterpret_cast<const BYTE*>(day.data()), 240 * 26, 0, 0));

  zt::TestChart c(s, 0);
  c.m_nMinuteCount = 5;
  c.m_nOverlays = 2;
  c.m_pOverlay[0] = o;
  c.m_pOverlay[1] = o;
  c.m_OverlayRecv[1][0].fPrice = 9.5f;   // a line of its own: left as it is
  c.FillOverlaysFromCache();
  const std::vector<ZstMinuteRec>& got = c.m_OverlayRecv[0];
  // 09:31 .. 09:35; the minute without trade takes 8.01 of the minute before it.
  const int minutes[5] = {571, 572, 573, 574, 575};
  const float prices[5] = {8.00f, 8.01f, 8.01f, 8.03f, 8.04f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(minutes[i], got[i].nMinute) << i;
    EXPECT_FLOAT_EQ(prices[i], got[i].fPrice) << i;
  }
  EXPECT_EQ(0, got[5].nMinute);   // past the chart's minutes: not stamped
  EXPECT_FLOAT_EQ(9.5f, c.m_OverlayRecv[1][0].fPrice);
  EXPECT_EQ(0, c.m_OverlayRecv[1][0].nMinute);

  // Small charts read nothing.
  zt::TestChart small(s, 50);
  small.m_nMinuteCount = 5;
  small.m_nOverlays = 1;
  small.m_pOverlay[0] = o;
  small.FillOverlaysFromCache();
  EXPECT_FLOAT_EQ(0.0f, small.m_OverlayRecv[0][0].fPrice);
}

}  // namespace
