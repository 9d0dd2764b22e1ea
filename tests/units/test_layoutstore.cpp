// The layout view over a store with extended markets and relations: the group cycling (timer
// 8738) steps the linked groups to the next security of their market, home securities within the
// home markets, extended ones within the extended markets while those are configured; the
// collection of the shown securities adds a warrant's underlying every sixth home pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/appflags.h"
#include "app/editions.h"
#include "datastore/hqdatamgr.h"
#include "tests/datastore/store2_fixture.h"
#include "units/comview2.h"
#include "units/unitmsg.h"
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

// A unit of a linked group that follows the warrant.
class CWarrantUnit : public CUnitBase {
 public:
  explicit CWarrantUnit(int security) : CUnitBase(nullptr), m_security(security) {}
  LRESULT UnitProc(UINT m, WPARAM w, LPARAM l) override {
    return m == kUmGetSecurity ? m_security : CUnitBase::UnitProc(m, w, l);
  }
  int m_security;
};

TEST_F(GroupCycleTest, EverySixthHomePassAddsTheUnderlyingOfALinkedWarrant) {
  LoadStore({Stock("000001", "平安银行", 0), Stock("000002", "万科", 0), Stock("031001", "万科认购", 0)},
            {Stock("600000", "浦发银行", 1)});
  WriteRelations({2}, {Relation(0, "031001", "权证"), Relation(0, "000002", "A股")});
  const int warrant = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket("031001", 0));
  const int share = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket("000002", 0));
  ASSERT_GE(warrant, 0);
  m_view.m_Slots.pUnit[0] = new CWarrantUnit(warrant);
  m_view.m_nUnitType[0] = 2;
  m_view.m_nGroup[0] = kGroupFirstLinked;
  m_view.m_Slots.nCount = 1;
  m_view.m_nGroupGp[0] = warrant;
  int withUnderlying = 0;
  for (int pass = 0; pass < 6; ++pass) {
    std::vector<const StockInfo*> home, ext;
    m_view.CollectShownSecurities(&home, &ext, FALSE, FALSE);
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(g_pHqDataMgr->GetStockByIndex(warrant), home[0]);
    withUnderlying += std::count(home.begin(), home.end(), g_pHqDataMgr->GetStockByIndex(share)) > 0;
  }
  EXPECT_EQ(1, withUnderlying);
  m_view.DeleteAllUnits();
}

}  // namespace
