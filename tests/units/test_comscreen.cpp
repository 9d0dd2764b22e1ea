// The fixed composite view's screen model: the units of the intraday screen, the side and lower
// choices, the geometry of a 1024 x 768 screen, the multi-security grids, and the screen code a
// new view starts with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/rightsrecord.h"
#include "../datastore/datastore_fixture.h"
#include "app/globalstate.h"
#include "app/settings/usersettings.h"
#include "app/editions.h"
#include "units/comscreen.h"
#include "units/comview.h"
#include "units/frameservices.h"
#include "units/hostunit.h"
#include "units/relatedtabs.h"
#include "units/unitmsg.h"
#include "units/webunithooks.h"

namespace {

TEST(ComScreen, IntradayScreenWithTheSideWebHasNineUnits) {
  ScreenInputs in;
  in.kind = kScreenIntraday;
  in.side = 1;
  in.lower = 1;
  in.hasGLWeb = TRUE;
  int trailing = -2;
  auto plan = PlanScreenUnits(in, &trailing);
  std::vector<int> types;
  for (const PlannedUnit& p : plan) types.push_back(p.type);
  EXPECT_EQ((std::vector<int>{0, 1 + 1, 3, 30, 32, 35, 58, 21, 0}), types);
  EXPECT_EQ(8, trailing);
  EXPECT_EQ(kGpTrailing, plan[8].role);
  // Side choice 6: the mini intraday chart of the board index; Hong Kong level-2: seats.
  in.side = 6;
  in.hkLevel2 = TRUE;
  plan = PlanScreenUnits(in, nullptr);
  EXPECT_EQ(0, plan[2].type);
  EXPECT_EQ(52, plan[2].style);
  EXPECT_EQ(kGpBoardIndex, plan[2].role);
  EXPECT_EQ(20, plan[4].type);
  // Full lists and the six-period screen.
  in = ScreenInputs{};
  in.kind = kScreenPerTrade;
  EXPECT_EQ(31, PlanScreenUnits(in, nullptr)[0].type);
  in.kind = kScreenMultiKline;
  in.sixPeriod = TRUE;
  in.firstPeriod = 7;
  plan = PlanScreenUnits(in, nullptr);
  ASSERT_EQ(6u, plan.size());
  EXPECT_EQ(6, plan[0].period);   // entry (0 + 7) mod 8
  EXPECT_EQ(7, plan[1].period);
}

TEST(ComScreen, TickPanelFollowsTheSecurity) {
  struct Case {
    int code;
    BOOL level2, hk, tick2;
    int want;
  } cases[] = {
      {0x20502, FALSE, TRUE, FALSE, 0x20101},   // Hong Kong level-2: always 1 and 1
      {0x10101, TRUE, FALSE, TRUE, 0x10301},    // per-trade list first
      {0x10101, TRUE, FALSE, FALSE, 0x10101},
      {0x90301, FALSE, FALSE, TRUE, 0x90101},   // no level-2 data: never choice 3
      {0x30301, FALSE, FALSE, FALSE, 0x30301},  // not a chart screen
  };
  for (const Case& c : cases) {
    int code = c.code;
    AdjustTickPanel(&code, c.level2, c.hk, c.tick2);
    EXPECT_EQ(c.want, code) << std::hex << c.code;
  }
  EXPECT_EQ(11, SideTabToChoice(7, kScreenIntraday));
  EXPECT_EQ(10, SideTabToChoice(7, kScreenKline));
  EXPECT_EQ(0, SideChoiceToTab(9));
  EXPECT_EQ(8, LowerTabToChoice(3));
  EXPECT_EQ(1, LowerChoiceToTab(3));
}

TEST(ComScreen, GeometryOfAn1024By768IntradayScreen) {
  ArrangeInputs in;
  in.width = 1024;
  in.height = 768;
  in.kind = kScreenIntraday;
  in.topStrip = TRUE;
  in.trailingSlot = 7;
  ArrangeResult r = ArrangeScreen(in, 1);
  EXPECT_EQ(CRect(0, 22, 824, 750), r.rect[0]);
  EXPECT_EQ(CRect(824, 0, 1024, 399), r.rect[1]);
  EXPECT_EQ(CRect(824, 399, 1024, 750), r.rect[2]);
  EXPECT_TRUE(r.rect[3].IsRectEmpty());   // no level-2 face
  EXPECT_EQ(3, r.paintMode[7]);           // no trailing security: no repaint
  // The level-2 face: the panel 240 high, the book left of it; a trailing security halves the chart.
  in.level2Face = TRUE;
  in.trailing = TRUE;
  r = ArrangeScreen(in, 1);
  EXPECT_EQ(CRect(824, 0, 1024, 240), r.rect[1]);
  EXPECT_EQ(CRect(612, 0, 824, 399), r.rect[3]);
  EXPECT_EQ(CRect(0, 22, 612, 375), r.rect[0]);
  EXPECT_EQ(CRect(0, 375, 612, 750), r.rect[7]);
  // Side choice 10 takes the whole right column.
  in = ArrangeInputs{};
  in.width = 1024;
  in.height = 768;
  in.kind = kScreenKline;
  in.side = 10;
  r = ArrangeScreen(in, 1);
  EXPECT_TRUE(r.rect[1].IsRectEmpty());
  EXPECT_EQ(CRect(824, 0, 1024, 750), r.rect[2]);
}

TEST(ComScreen, MultiSecurityGrids) {
  int c = 0, r = 0;
  MultiGridShape(7, &c, &r);
  EXPECT_EQ(2, c);
  EXPECT_EQ(2, r);
  MultiGridShape(18, &c, &r);
  EXPECT_EQ(3, c);
  EXPECT_EQ(6, r);
  ArrangeInputs in;
  in.width = 1000;
  in.height = 601;
  in.kind = kScreenMultiIntraday;
  in.cellCount = 9;
  ArrangeResult res = ArrangeScreen(in, 1);
  EXPECT_EQ(CRect(0, 0, 333, 200), res.rect[0]);
  EXPECT_EQ(CRect(666, 400, 1000, 601), res.rect[8]);   // the last column and row take the rest
}

class ComViewStart : public DataStoreTest {
 protected:
  void TearDown() override {
    UserSettings.PinAssistPad = 1;
    DataStoreTest::TearDown();
  }
  // A fixed view's screen with its units taken out.
  static void EmptyUnits(CComView& v) {
    for (int i = 0; i < v.m_Slots.nCount; ++i) {
      delete v.m_Slots.pUnit[i];
      v.m_Slots.pUnit[i] = nullptr;
    }
  }
};

TEST_F(ComViewStart, AShanghaiShareOpensTheKlineScreen) {
  LoadStore(MakeRows(0, 20), {Stock("601398", "工商银行", 1)});
  std::strcpy(g_PendingShow.code, "601398");
  g_PendingShow.market = 1;
  UserSettings.PinAssistPad = 1;
  {
    CComView v;
    EXPECT_EQ(0x20101, v.GetScreenCode());
    EXPECT_EQ(20, v.GetCurrentSecurity());
  }
  UserSettings.PinAssistPad = 0;
  CComView v;
  EXPECT_EQ(0x20501, v.GetScreenCode());
  std::strcpy(g_PendingShow.code, "699999");   // no such security: index 14
  CComView w;
  EXPECT_EQ(14, w.GetCurrentSecurity());
  std::strcpy(g_PendingShow.code, "601398");
}

// The login answer's short-lower-bar option leaves two items on the lower tab bar; another
// option bit does not.
TEST_F(ComViewStart, TheLoginOptionShortensTheLowerBar) {
  LoadStore(MakeRows(0, 20), {Stock("601398", "工商银行", 1)});
  std::strcpy(g_PendingShow.code, "601398");
  g_PendingShow.market = 1;
  const struct { int options, items; } cases[] = {{0, 4}, {kLoginOptionShortLowerBar, 2}, {0x01, 4}, {0xFF, 2}};
  for (const auto& c : cases) {
    g_UserRight.nLoginOptions = c.options;
    CComView v;
    EXPECT_EQ(c.items, v.m_nLowerItems) << c.options;
  }
  g_UserRight.nLoginOptions = 0;
}

}  // namespace

namespace {

// A unit keeping the signals it is given.
class SignalProbe : public CUnitBase {
 public:
  explicit SignalProbe(const UnitCreateInfo* info) : CUnitBase(info) {}
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= 5104 && message <= 5324 && message != 5085) got.push_back({message, wParam});
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
  std::vector<std::pair<UINT, WPARAM>> got;
};

}  // namespace

// A unit's 5087 to the fixed screen: 1 the tick list's minute, 2 the quote panel's and the tick
// list's, 3 to 6 every unit (the follow-up signals 5 and 6 not while the follow-up area is locked).
TEST_F(ComViewStart, AUnitsSignalReachesTheScreensUnits) {
  LoadStore(MakeRows(0, 20), MakeRows(1, 5));
  CComView v;
  UnitCreateInfo info;
  EmptyUnits(v);
  for (int i = 0; i < 3; ++i) v.m_Slots.pUnit[i] = new SignalProbe(&info);
  v.m_Slots.nCount = 3;
  auto got = [&v](int i) { return static_cast<SignalProbe*>(v.m_Slots.pUnit[i])->got; };
  using Got = std::vector<std::pair<UINT, WPARAM>>;
  v.WindowProc(5087, 1, 540);
  EXPECT_EQ((Got{{5104, 540}}), got(2));
  EXPECT_TRUE(got(0).empty());
  v.WindowProc(5087, 2, 600);
  EXPECT_EQ((Got{{5105, 600}}), got(1));
  v.WindowProc(5087, 6, 0);
  EXPECT_EQ((Got{{5324, 0}}), got(0));
  g_bLockFollowArea = TRUE;
  v.WindowProc(5087, 6, 0);
  v.WindowProc(5087, 3, 0);
  g_bLockFollowArea = FALSE;
  EXPECT_EQ((Got{{5324, 0}, {5114, 0}}), got(0));
}

namespace {

std::vector<std::string> g_relatedUrls;
CUnitBase* MakeUrlProbe(UnitCreateInfo& info, const WebUnitSetup& setup) {
  g_relatedUrls.push_back(setup.url);
  return new CEmptyUnit(&info);
}

}  // namespace

// Type 26 makes the script component's host (type 49) only with its edition switch; the related
// tab of kind 3 (the edition's custom tab) shows that tab's configured page.
TEST_F(ComViewStart, ScriptComponentAndTheCustomRelatedTabsPage) {
  LoadStore(MakeRows(0, 20), MakeRows(1, 5));
  CComView v;
  const int slot = v.m_Slots.nCount;
  ASSERT_LT(slot, kMaxUnits - 1);
  v.CreateUnit(slot, 3, 26, 0);
  EXPECT_EQ(nullptr, v.GetUnit(slot));
  g_HasScriptComponent = 1;
  v.CreateUnit(slot, 3, 26, 0);
  g_HasScriptComponent = 0;
  EXPECT_NE(nullptr, dynamic_cast<CHostUnit*>(v.GetUnit(slot)));
  EXPECT_EQ(49, v.m_nUnitType[slot]);

  SetWebUnitHooks(&MakeUrlProbe, nullptr, nullptr);
  const RelatedTabTable savedTabs = g_RelatedTabs;
  g_RelatedTabs = RelatedTabTable{};
  g_RelatedTabs.count = 1;
  g_RelatedTabs.tab[0].code = 3;
  std::snprintf(g_RelatedTabSwitches.customTabUrl, sizeof g_RelatedTabSwitches.customTabUrl, "%s",
                "http://tab.example/##gpcode##.htm");
  v.m_nCurRelatedTab = 0;
  g_relatedUrls.clear();
  v.CreateUnit(slot + 1, 3, 21, 0);
  EXPECT_EQ((std::vector<std::string>{"http://tab.example/##gpcode##.htm"}), g_relatedUrls);
  EXPECT_EQ(17, v.m_nUnitType[slot + 1]);
  g_RelatedTabSwitches.customTabUrl[0] = 0;
  g_RelatedTabs = savedTabs;
  SetWebUnitHooks(nullptr, nullptr, nullptr);
}

namespace {

// A unit keeping every message it is given.
class MessageProbe : public CUnitBase {
 public:
  explicit MessageProbe(const UnitCreateInfo* info) : CUnitBase(info) {}
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    got.push_back(message);
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
  std::vector<UINT> got;
};

}  // namespace

// Functions 16 and 30 of a chart screen reach the chart (its information mines) and the quote
// panel (its linked security); none of them without both units.
TEST_F(ComViewStart, TheChartScreensMineAndLinkedSecurityFunctions) {
  LoadStore(MakeRows(0, 20), MakeRows(1, 5));
  CComView v;
  UnitCreateInfo info;
  EmptyUnits(v);
  auto* chart = new MessageProbe(&info);
  auto* panel = new MessageProbe(&info);
  v.m_Slots.pUnit[0] = chart;
  v.m_Slots.nCount = 2;
  v.OnShowFunction(16);
  EXPECT_TRUE(chart->got.empty()) << "without the quote panel";
  v.m_Slots.pUnit[1] = panel;
  v.OnShowFunction(16);
  v.OnShowFunction(30);
  v.OnShowFunction(17);   // the main frame's: no unit gets it
  EXPECT_EQ((std::vector<UINT>{kUmInfoMineView}), chart->got);
  EXPECT_EQ((std::vector<UINT>{kUmLinkedSecurity}), panel->got);
}
