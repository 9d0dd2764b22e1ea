// The frame's order commands (level and security argument of the assistant-bar message, the login
// check), the condition alert of the current security (the 5,000 limit, the stored percentages,
// cancel and delete) and the security shown in the linked layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "formula/alerts/warnrecords.h"
#include "frame/tradepage.h"
#include "keyguyfixture.h"
#include "trade/strategyrunwnd.h"
#include "kline/fxtchart.h"
#include "units/frameservices.h"
#include "units/unitbase.h"
#include "units/unitview.h"
#include "units/viewmanager.h"

using QelCtlTest::Kind;
using QelCtlTest::Scope;

namespace {

TEST(FrameOrders, MessageLevelAndSecurityOfEachRange) {
  const struct {
    UINT id;
    UINT message;
    WPARAM level;
    LPARAM security;
  } cases[] = {
      {5091, 6471, 11, -8}, {5121, 6472, 11, -8},   // flash pair, lower row 0: -(index + 1)
      {5081, 6471, 1, -8},  {5080, 6471, 0, -8},
      {5291, 6471, 11, 7},  {5321, 6472, 11, 7},    // ordinary pair
      {5191, 6469, 11, 7},  {5214, 6470, 11, 7},    // margin buy, short sell
      {5230, 6481, 0, 7},   {5271, 6482, 20, 7},    // repay pair
      {5420, 6483, 0, 7},   {5470, 6484, 20, 7},   {5480, 6485, 0, 7}, {5530, 6486, 20, 7},
  };
  for (const auto& c : cases) {
    UINT message = 0;
    WPARAM level = 99;
    LPARAM security = 0;
    ASSERT_TRUE(OrderMessageOf(c.id, &message, &level, &security, 7)) << c.id;
    EXPECT_EQ(c.message, message) << c.id;
    EXPECT_EQ(c.level, level) << c.id;
    EXPECT_EQ(c.security, security) << c.id;
  }
  UINT m;
  WPARAM l;
  LPARAM s;
  for (UINT outside : {5079u, 5103u, 5272u, 5333u, 5335u, 5531u})
    EXPECT_FALSE(OrderMessageOf(outside, &m, &l, &s, 7)) << outside;
}

TEST(FrameOrders, SecurityArgumentKeepsTheFlashMarkAtEveryIndex) {
  for (int index : {0, 1, 7, INT_MAX}) {
    for (bool flash : {false, true}) {
      bool decoded = !flash;
      EXPECT_EQ(index, OrderSecurityIndex(OrderSecurityArg(index, flash), &decoded)) << index << flash;
      EXPECT_EQ(flash, decoded) << index;
    }
  }
  // The flash item on the security at index 0 is still a flash order.
  UINT message = 0;
  WPARAM level = 0;
  LPARAM security = 0;
  ASSERT_TRUE(OrderMessageOf(5091, &message, &level, &security, 0));
  bool flash = false;
  EXPECT_EQ(0, OrderSecurityIndex(security, &flash));
  EXPECT_TRUE(flash);
  ASSERT_TRUE(OrderMessageOf(5291, &message, &level, &security, 0));
  EXPECT_EQ(0, OrderSecurityIndex(security, &flash));
  EXPECT_FALSE(flash);
}

TEST(FrameOrders, AlertPercentagesAsHundredths) {
  const struct {
    float percent;
    short stored;
  } cases[] = {{1.25f, 125},     {-1.25f, -125},   {0.004f, 0},      {-0.004f, 0},
               {0.3f, 30},       {-2.5f, -250},    {327.67f, 32767}, {400.0f, 32767},
               {-327.68f, -32768}, {-500.0f, -32768}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.stored, static_cast<short>(PercentToWarnField(c.percent))) << c.percent;
    EXPECT_FLOAT_EQ(c.stored / 100.0f, WarnFieldToPercent(static_cast<WORD>(c.stored))) << c.percent;
  }
}

// What the dialog double was handed, and what it gives back.
WarnCondFields g_seen, g_give;
INT_PTR g_answer = IDCANCEL;
int g_runs = 0;
INT_PTR FakeWarnCondDialog(CWnd*, WarnCondFields& f) {
  ++g_runs;
  g_seen = f;
  const int security = f.security, position = f.position;
  f = g_give;
  f.security = security;
  f.position = position;
  return g_answer;
}

class FrameOrdersLive : public KeyGuyWindow {
 protected:
  void SetUp() override {
    KeyGuyWindow::SetUp();
    index = g_pHqDataMgr->GetIndexByMarketCode("600000", 1);
    ASSERT_GE(index, 0);
    g_nCurGpOverride = index;
    savedCond = g_Warn.cond;
    g_Warn.cond.clear();
    SetWarnCondDialogRunner(&FakeWarnCondDialog);
    g_runs = 0;
    g_give = WarnCondFields{};
    g_answer = IDCANCEL;
  }
  void TearDown() override {
    g_nCurGpOverride = -1;
    g_QSWTVersion = 0;
    g_Warn.cond = savedCond;
    SetWarnCondDialogRunner(nullptr);
    UserSettings.GPVip_CudPad[0] = 0;
    KeyGuyWindow::TearDown();
  }
  static WarnCondItem Item(const char* code, short market) {
    WarnCondItem it{};
    std::snprintf(it.Code, sizeof it.Code, "%s", code);
    it.nMarket = market;
    return it;
  }
  int index = -1;
  std::vector<WarnCondItem> savedCond;
};

TEST_F(FrameOrdersLive, FlashBuyFromLowerRowZeroAndTheLoginCheck) {
  // Without a trading login the ordinary road refuses and posts nothing.
  Scope scope;
  frame->SendMessage(WM_COMMAND, 5091, 0);
  EXPECT_EQ(0u, frame->LastOrderMessage().message);
  EXPECT_GE(scope.Count(Kind::MessageBox), 1) << "the refusal is shown";
  // With the broker's own order program the flash pair needs no login here.
  g_QSWTVersion = 1;
  frame->SendMessage(WM_COMMAND, 5091, 0);
  const CMainFrame::OrderMessage m = frame->LastOrderMessage();
  EXPECT_EQ(6471u, m.message);
  EXPECT_EQ(11u, m.wParam);
  EXPECT_EQ(OrderSecurityArg(index, true), m.lParam);
  // No current security: rights text 1020, nothing posted.
  g_nCurGpOverride = -1;
  frame->SendMessage(WM_COMMAND, 5121, 0);
  EXPECT_EQ(6471u, frame->LastOrderMessage().message);
}

TEST_F(FrameOrdersLive, PageOrderOfTheMessageSecurity) {
  // The page receives what the frame posts: a flash order on index 0 stays a flash order, and the
  // cancel query (index in wparam) names the current security, not the one at index 0.
  const StockInfo* first = g_pHqDataMgr->GetStockByIndex(0);
  const StockInfo* current = g_pHqDataMgr->GetStockByIndex(index);
  ASSERT_NE(nullptr, first);
  ASSERT_NE(0, index);
  const struct {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const StockInfo* security;
    int flash;
    int level;
  } cases[] = {
      {6471, 11, OrderSecurityArg(0, true), first, 1, 11},
      {6472, 1, OrderSecurityArg(0, false), first, 0, 1},
      {6471, 11, OrderSecurityArg(index, true), current, 1, 11},
      {6473, static_cast<WPARAM>(index), 0, current, 0, 0},
  };
  for (const auto& c : cases) {
    JelkPageOrder o{};
    ASSERT_TRUE(BuildPageOrder(c.message, c.wParam, c.lParam, &o)) << c.message;
    EXPECT_EQ(0, std::strncmp(o.code, c.security->Code, sizeof c.security->Code)) << c.message << " " << o.code;
    EXPECT_EQ(c.flash, +o.flash) << c.message;
    EXPECT_EQ(c.level, +o.level) << c.message;
  }
  JelkPageOrder o{};
  EXPECT_FALSE(BuildPageOrder(6471, 0, OrderSecurityArg(50000000, true), &o));
  EXPECT_FALSE(BuildPageOrder(6474, 0, 0, &o));
}

TEST_F(FrameOrdersLive, ConditionAlertLimitPercentagesCancelAndDelete) {
  Scope scope;
  // 5,000 records of other securities: the 5,001st is refused and nothing changes.
  for (int i = 0; i < kMaxWarnCond; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "%06d", 300000 + i);
    g_Warn.cond.push_back(Item(code, 0));
  }
  frame->SendMessage(WM_COMMAND, kCmdCondAlert, 0);
  ASSERT_EQ(1, scope.Count(Kind::MessageBox));
  EXPECT_NE(std::string::npos, scope.Last(Kind::MessageBox)->text.find(reinterpret_cast<const char*>(u8"品種太多,不能再加入")));
  EXPECT_EQ(0, g_runs);
  EXPECT_EQ(static_cast<size_t>(kMaxWarnCond), g_Warn.cond.size());

  // Editing a security already in the full list is never refused.
  WarnCondItem own = Item("600000", 1);
  own.fUpPrice = 12.5f;
  own.wDailyChange = static_cast<WORD>(static_cast<short>(-250));
  g_Warn.cond[4999] = own;
  g_answer = IDOK;
  g_give.upPrice = 13.0f;
  g_give.dailyChange = 1.25f;
  g_give.turnover = -1.25f;
  g_give.etfPremium = 0.004f;
  frame->SendMessage(WM_COMMAND, kCmdCondAlert, 0);
  EXPECT_EQ(1, scope.Count(Kind::MessageBox));
  ASSERT_EQ(1, g_runs);
  EXPECT_FLOAT_EQ(12.5f, g_seen.upPrice);
  EXPECT_FLOAT_EQ(-2.5f, g_seen.dailyChange) << "the 16-bit value is signed";
  EXPECT_EQ(4999, g_seen.position);
  const WarnCondItem& stored = g_Warn.cond[4999];
  EXPECT_FLOAT_EQ(13.0f, stored.fUpPrice);
  EXPECT_EQ(125, static_cast<short>(stored.wDailyChange));
  EXPECT_EQ(-125, static_cast<short>(stored.wTurnover));
  EXPECT_EQ(0, static_cast<short>(stored.wEtfPremium));

  // A new security cancelled leaves no record; one deleted is removed.
  g_Warn.cond.clear();
  g_answer = IDCANCEL;
  frame->SendMessage(WM_COMMAND, kCmdCondAlert, 0);
  EXPECT_EQ(2, g_runs);
  EXPECT_TRUE(g_Warn.cond.empty());
  g_Warn.cond.push_back(Item("000001", 0));
  g_Warn.cond.push_back(own);
  g_give.deleted = 1;
  frame->SendMessage(WM_COMMAND, kCmdCondAlert, 0);
  ASSERT_EQ(1u, g_Warn.cond.size());
  EXPECT_STREQ("000001", g_Warn.cond[0].Code);
}

TEST_F(FrameOrdersLive, LinkedLayoutTakesTheSecurity) {
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(0, ShowGpInPadLayout(s)) << "no linked layout set";
  PadInfo pad{};
  std::snprintf(pad.name, sizeof pad.name, "linked");
  pad.kind = 0;
  PadList = {pad};
  std::snprintf(UserSettings.GPVip_CudPad, sizeof UserSettings.GPVip_CudPad, "missing");
  EXPECT_EQ(0, ShowGpInPadLayout(s)) << "the linked layout does not exist";
  EXPECT_EQ(0, ShowGpInPadLayout(nullptr));
  std::snprintf(UserSettings.GPVip_CudPad, sizeof UserSettings.GPVip_CudPad, "linked");
  Routes().clear();
  EXPECT_EQ(1, ShowGpInPadLayout(s));
  ASSERT_FALSE(Routes().empty()) << "the layout view was opened on the linked layout";
  EXPECT_EQ(448u, Routes()[0].view);
  EXPECT_EQ(0u, Routes()[0].w);
}

TEST_F(FrameOrdersLive, StrategySlotsByNameAndRange) {
  char name[64] = "unchanged";
  EXPECT_EQ(0, frame->GetStrategyName(8, name, sizeof name));
  EXPECT_EQ(0, frame->GetStrategyName(-1, name, sizeof name));
  EXPECT_FALSE(frame->ShowStrategyWnd(8, "a", TRUE));
  EXPECT_EQ(nullptr, frame->GetStrategyRunList(8));
  EXPECT_EQ(0, frame->GetStrategyName(0, name, sizeof name)) << "an empty slot";
  EXPECT_STREQ("unchanged", name);
  ASSERT_TRUE(frame->ShowStrategyWnd(0, "alpha", FALSE));
  CStrategyRunWnd* w = GetStrategyRunWnd(0);
  ASSERT_NE(nullptr, w);
  EXPECT_FALSE(w->IsWindowVisible());
  // The same name without show changes nothing.
  EXPECT_TRUE(frame->ShowStrategyWnd(0, "alpha", FALSE));
  EXPECT_EQ(w, GetStrategyRunWnd(0));
  EXPECT_FALSE(w->IsWindowVisible());
  EXPECT_EQ(1, frame->GetStrategyName(0, name, sizeof name));
  EXPECT_STREQ("alpha", name);
  EXPECT_EQ(&w->RunList(), frame->GetStrategyRunList(0));
  frame->DestroyAllStrategyWnds();
  QelTest::Pump();
  EXPECT_EQ(nullptr, GetStrategyRunWnd(0));
}

}  // namespace

namespace {

// An analysis view whose one unit is a live K-line chart.
class CChartStub : public CUnitBase {
 public:
  CChartStub() : CUnitBase(nullptr) {}
  int GetPeriodIndex() const override { return 5; }
};
class CChartView : public CUnitView {
 public:
  CChartView() : CUnitView(TRUE) {
    m_Slots.pUnit[0] = new CChartStub;
    m_nUnitType[0] = 1;
    m_Slots.nCount = 1;
  }
  ~CChartView() override { DeleteAllUnits(); }
  void OnDraw(CDC*) override {}
};

}  // namespace

// The first condition alert confirmed over a K-line chart asks once a run whether the charts show
// the break lines; Yes turns them on. Without a chart nothing is asked.
TEST_F(FrameOrdersLive, TheFirstConditionAlertOverAChartOffersTheBreakLines) {
  const BYTE savedToken = UserSettings.IsTokenShow[kFxtTokenBreakLines];
  UserSettings.IsTokenShow[kFxtTokenBreakLines] = 0;
  const char8_t* question = u8"上破下破線";
  Scope scope;
  g_answer = IDOK;
  frame->SendMessage(WM_COMMAND, kCmdCondAlert, 0);   // the active view is no chart
  ASSERT_EQ(1, g_runs);
  CChartView chart;
  CView* savedActive = g_ViewManager.m_pActiveView;
  g_ViewManager.m_views.push_back(&chart);
  g_ViewManager.m_pActiveView = &chart;
  scope.AnswerBox(question, IDYES);
  for (int i = 0; i < 2; ++i) frame->SendMessage(WM_COMMAND, kCmdCondAlert, 0);
  g_ViewManager.m_pActiveView = savedActive;
  g_ViewManager.m_views.erase(std::find(g_ViewManager.m_views.begin(), g_ViewManager.m_views.end(), &chart));
  EXPECT_EQ(3, g_runs);
  int asked = 0;
  for (const auto& e : scope.Log())
    if (e.kind == Kind::MessageBox && e.text.find(reinterpret_cast<const char*>(question)) != std::string::npos) ++asked;
  EXPECT_EQ(1, asked) << "once a run";
  EXPECT_EQ(1, +UserSettings.IsTokenShow[kFxtTokenBreakLines]);
  UserSettings.IsTokenShow[kFxtTokenBreakLines] = savedToken;
}
