// The option linkage of the layout view: who of the active unit's group hears a new strategy or
// a refresh, and the board that becomes active when asked.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "layoutfixture.h"
#include "units/comview2.h"
#include "units/unitbase.h"

namespace {

using Got = std::tuple<int, UINT, WPARAM>;   // slot, message, wparam
std::vector<Got> g_got;

class CRecordingUnit : public CUnitBase {
 public:
  CRecordingUnit(const UnitCreateInfo* info, int slot) : CUnitBase(info), m_slot(slot) {}
  LRESULT UnitProc(UINT m, WPARAM w, LPARAM) override {
    if (m == 5446 || m == 5088 || m == 15) g_got.emplace_back(m_slot, m, w);
    return 0;
  }
  int m_slot;
};

class OptionLinkTest : public LayoutFixture {
 protected:
  void SetUp() override {
    LayoutFixture::SetUp();
    g_got.clear();
    // Slot: type, group. Slots 0 to 6 in group 9, slot 7 (a P&L unit) in group 10.
    const int types[] = {42, 36, 38, 63, 44, 1, 40, 38};
    const int groups[] = {9, 9, 9, 9, 9, 9, 9, 10};
    UnitCreateInfo info;
    for (int i = 0; i < 8; ++i) {
      m_view.m_Slots.pUnit[i] = new CRecordingUnit(&info, i);
      m_view.m_nUnitType[i] = types[i];
      m_view.m_nGroup[i] = groups[i];
    }
    m_view.m_Slots.nCount = 8;
  }
  void TearDown() override {
    for (int i = 0; i < 8; ++i) {
      delete m_view.m_Slots.pUnit[i];
      m_view.m_Slots.pUnit[i] = nullptr;
    }
    m_view.m_Slots.nCount = 0;
    LayoutFixture::TearDown();
  }
  CComView2 m_view;
};

TEST_F(OptionLinkTest, ANewChoiceReachesTheOptionUnitsOfTheActiveGroupOnly) {
  m_view.m_nActiveUnit = 0;
  m_view.LinkOptionUnits(0);
  const std::vector<Got> want = {{1, 5446, 0}, {2, 5446, 0}, {3, 5446, 0}, {4, 5446, 0}};
  EXPECT_EQ(want, g_got);
  // Asked to, the last board of the layout becomes the active unit first.
  g_got.clear();
  m_view.m_nActiveUnit = 5;
  m_view.LinkOptionUnits(1);
  EXPECT_EQ(0, m_view.m_nActiveUnit);
  EXPECT_EQ(want, g_got);
  // Without an active unit nobody hears.
  g_got.clear();
  m_view.m_nActiveUnit = -1;
  m_view.LinkOptionUnits(0);
  EXPECT_TRUE(g_got.empty());
}

TEST_F(OptionLinkTest, ARefreshRepaintsTheOrderBoxAndRefreshesTheCharts) {
  m_view.m_nActiveUnit = 0;
  m_view.RefreshOptionUnits(1);
  const std::vector<Got> want = {{1, 15, 0}, {2, 5446, 1}, {3, 5446, 1}};
  EXPECT_EQ(want, g_got);
}

TEST_F(OptionLinkTest, ASchemeChangeReachesEveryOptionUnitAndRepaintsIt) {
  std::vector<int> told;
  LayoutOptionHooks saved = GetLayoutOptionHooks(), hooks = saved;
  static std::vector<int>* s_told = nullptr;
  s_told = &told;
  hooks.scheme = [](CUnitBase* u, int) { s_told->push_back(static_cast<CRecordingUnit*>(u)->m_slot); };
  SetLayoutOptionHooks(hooks);
  m_view.ReapplyUnitSchemes();
  SetLayoutOptionHooks(saved);
  // All but the K-line chart of slot 5, whatever their group.
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 6, 7}), told);
  EXPECT_EQ(7u, g_got.size());
  for (const Got& g : g_got) EXPECT_EQ(15u, std::get<1>(g));
}

}  // namespace
