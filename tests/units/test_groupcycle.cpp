// The layout view's group cycling (timer 8738): the linked groups step to the next security of
// their market, home securities within the home markets, extended ones within the extended
// markets while those are configured.
#include <gtest/gtest.h>

#include "app/appflags.h"
#include "app/editions.h"
#include "datastore/hqdatamgr.h"
#include "tests/datastore/store2_fixture.h"
#include "units/comview2.h"
#include "units/viewmanager.h"

namespace {

class GroupCycleTest : public Store2Test {
 protected:
  void TearDown() override {
    g_ViewManager.RemoveView(&m_view);
    g_ViewManager.m_pActiveView = nullptr;
    g_bMainFrameCreated = 0;
    Store2Test::TearDown();
  }
  CComView2 m_view;
};

TEST_F(GroupCycleTest, ExtendedSecuritiesStepAndWrapWithinTheExtendedMarkets) {
  LoadStore({Stock("000001", "平安银行", 0), Stock("000002", "万科", 0)}, {Stock("600000", "浦发银行", 1)});
  LoadExtended({{2, 31, "00700", "腾讯"}, {2, 31, "00005", "汇丰"}});
  ASSERT_EQ(2, g_pHqDataMgr->GetExtCount());
  g_bMainFrameCreated = 1;
  g_ViewManager.AddView("版面", &m_view);
  g_ViewManager.m_pActiveView = &m_view;
  m_view.m_bAutoPage = TRUE;
  m_view.m_nGroupGp[0] = kExtIndexBase;
  m_view.m_nGroupGp[1] = kExtIndexBase + 1;
  m_view.WindowProc(WM_TIMER, kTimerGroupCycle, 0);
  EXPECT_EQ(kExtIndexBase + 1, m_view.m_nGroupGp[0]);
  EXPECT_EQ(kExtIndexBase, m_view.m_nGroupGp[1]);   // past the last one: the first again
  // Without the extended markets configured they stay.
  g_HasDS = 0;
  m_view.WindowProc(WM_TIMER, kTimerGroupCycle, 0);
  EXPECT_EQ(kExtIndexBase + 1, m_view.m_nGroupGp[0]);
  EXPECT_EQ(kExtIndexBase, m_view.m_nGroupGp[1]);
}

}  // namespace
