// The monitored set: the radar domain kinds, the radar's securities at the head, condition
// securities after them without duplicates, and securities without a previous close left out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "drawing/selfline.h"
#include "formula/alerts/monitorset.h"
#include "store2_fixture.h"

namespace {

class MonitorSetTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    LoadStore({Stock("000001", "平安银行", 0, 10), Stock("000002", "万科A", 0, 0),
               Stock("399001", "深证成指", 0, 1000)},
              {Stock("600000", "浦发银行", 1, 10)});
    SetWarnDefaults(m_w, false);
  }
  static WarnCondItem Item(const char* code, short market) {
    WarnCondItem c;
    std::memset(&c, 0, sizeof c);
    std::strcpy(c.Code, code);
    c.nMarket = market;
    return c;
  }
  int Index(short market, const char* code) {
    return g_pHqDataMgr->GetIndexByMarketCode(code, market);
  }
  WarnRecords m_w;
};

TEST_F(MonitorSetTest, RadarDomainFirstThenConditionSecurities) {
  m_w.settings.nRadarDomain = 0;   // A-shares
  m_w.cond = {Item("600000", 1), Item("000002", 0), Item("399001", 0)};
  MonitorSet set = BuildWarnGPList(m_w, true, true);
  // 000002 has no previous close; 600000 is already in the radar part.
  EXPECT_EQ(set.indices, (std::vector<int>{Index(0, "000001"), Index(1, "600000"),
                                           Index(0, "399001")}));
  EXPECT_EQ(set.radarCount, 2);
  EXPECT_FALSE(set.hasExt);

  m_w.settings.nRadarDomain = 2;   // the radar's own list
  RadarGpItem r;
  std::memset(&r, 0, sizeof r);
  std::strcpy(r.Code, "600000");
  r.nMarket = 1;
  m_w.radarList = {r};
  set = BuildWarnGPList(m_w, true, false);
  EXPECT_EQ(set.indices, (std::vector<int>{Index(1, "600000")}));
  EXPECT_TRUE(BuildWarnGPList(m_w, false, false).indices.empty());
}

// Securities with an alert line come first among the condition securities; a line of a security
// without a previous close is left out like its condition item.
TEST_F(MonitorSetTest, AlertLineSecuritiesFirst) {
  CSelfLineMgr lines;
  auto alert = [&](const char* code, BYTE market) {
    SELFLINE l{};
    l.ToolId = kToolAlert;
    l.Period = kPeriodIntraday;
    l.Market = market;
    std::snprintf(l.Code, sizeof l.Code, "%s", code);
    return l;
  };
  const SELFLINE all[] = {alert("600000", 1), alert("000002", 0)};
  lines.ReplaceAll(all, 2);
  g_pSelfLineMgr = &lines;
  m_w.cond = {Item("000001", 0), Item("600000", 1)};
  const MonitorSet set = BuildWarnGPList(m_w, false, true);
  g_pSelfLineMgr = nullptr;
  EXPECT_EQ(set.indices, (std::vector<int>{Index(1, "600000"), Index(0, "000001")}));
}

}  // namespace
