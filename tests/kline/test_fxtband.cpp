// The K-line chart's band on an offscreen view: the common-indicator and template tabs with their
// commands, the tab kept in step with the selected window's indicator, the mode switch, the
// placement under the chart and no band for a chart too low or with the tabs switched off; and
// the floating data window following the cursor, its Escape and its place.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/predicates.h"
#include "app/settings/colorscheme.h"
#include "app/util/tradstr.h"
#include "kline/fxtband.h"
#include "kline/fxtdatawnd.h"
#include "tests/common/resourcelib.h"
#include "kline/fxtunit.h"
#include "tests/kline/fxttest.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "units/unitmsg.h"

namespace {

class Band : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    root_ = ft::StartEngine("fxtband");
    ASSERT_FALSE(root_.empty());
    ft::ResetUnitState(&stock_);
    UserSettings.FxtShowTab = 1;
    UserSettings.nOftenUseZb = 3;
    std::snprintf(UserSettings.OftenUseZb[0], kZbNameSize, "MACD");
    std::snprintf(UserSettings.OftenUseZb[1], kZbNameSize, "KDJ");
    std::snprintf(UserSettings.OftenUseZb[2], kZbNameSize, "RSI");
    g_FxtTemplates.clear();
    ASSERT_TRUE(view_.CreateEx(0, AfxRegisterWndClass(0), "view", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400,
                               nullptr, nullptr));
    view_.watch = {WM_COMMAND, kUmPostedUnitMsg};
  }
  void TearDown() override {
    unit_.reset();
    view_.DestroyWindow();
    g_FxtTemplates.clear();
    ft::StopEngine(root_);
  }
  FXT_UNIT& Make(std::vector<const char*> windows) {
    ft::SetClass(ft::kNoViewClass, "MA", windows);
    UnitCreateInfo info = *TestUnitInfo(kFxtPlainKind, 2);
    info.pView = &view_;
    unit_ = std::make_unique<FXT_UNIT>(&info, FALSE, FALSE, nullptr);
    unit_->m_pStock = &stock_;
    unit_->m_nGpIndex = 0;
    std::vector<BarRecord> bars = ft::Bars(60);
    unit_->SetBars(bars.data(), (int)bars.size());
    return *unit_;
  }
  void Size(int x, int y, int w, int h) { unit_->UnitProc(kUmSetRect, PackUnitPos(x, y), PackUnitPos(w, h)); }
  CRect Placed(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    view_.ScreenToClient(&r);
    return r;
  }
  static std::vector<std::pair<std::string, UINT>> Items(const CSwitchEx& bar) {
    std::vector<std::pair<std::string, UINT>> v;
    for (int i = 0; i < bar.GetItemCount(); ++i) v.emplace_back(bar.GetItem(i)->label, bar.GetItem(i)->command);
    return v;
  }
  std::string root_;
  StockInfo stock_{};
  CLogWnd view_;
  std::unique_ptr<FXT_UNIT> unit_;
};

TEST_F(Band, CommonIndicatorTabsTheirCommandsAndTheSelectedWindowsTab) {
  FXT_UNIT& u = Make({"VOL", "KDJ"});
  ASSERT_NE(nullptr, u.Band());
  Size(0, 0, 600, 300);
  const std::vector<std::pair<std::string, UINT>> want = {
      {ToTradStr("全部"), 33274}, {"MACD", 34160}, {"KDJ", 34161}, {"RSI", 34162}};
  EXPECT_EQ(want, Items(u.Band()->m_Tabs));
  // The selected window is the last, which holds KDJ.
  EXPECT_EQ(2, u.Band()->m_Tabs.GetCurSel());
  // A replacement in that window moves the tab along; a name without a tab selects "全部".
  u.SetWindowIndicator(u.m_nSelWindow, g_pCalcInterface->GetIndexNo(0, "RSI"), kFxtTechnical, TRUE, TRUE, FALSE);
  EXPECT_EQ(3, u.Band()->m_Tabs.GetCurSel());
  u.SetWindowIndicator(u.m_nSelWindow, g_pCalcInterface->GetIndexNo(0, "BOLL"), kFxtTechnical, TRUE, TRUE, FALSE);
  EXPECT_EQ(0, u.Band()->m_Tabs.GetCurSel());
  // Window 0 selected: the tabs follow the last window.
  u.m_nSelWindow = 0;
  u.SetWindowIndicator(2, g_pCalcInterface->GetIndexNo(0, "MACD"), kFxtTechnical, TRUE, TRUE, FALSE);
  EXPECT_EQ(1, u.Band()->m_Tabs.GetCurSel());
  EXPECT_EQ(0, u.m_nSelWindow);

  // A click on a tab is the view's menu command.
  view_.log.clear();
  u.Band()->m_Tabs.ClickItem(2);
  ASSERT_EQ(1u, view_.log.size());
  EXPECT_EQ((UINT)WM_COMMAND, view_.log[0].msg);
  EXPECT_EQ(34161u, LOWORD(view_.log[0].wParam));
  // The buttons reach the unit through the view's unit-message relay, with the slot.
  view_.log.clear();
  u.Band()->m_Plus.ClickItem(0);
  ASSERT_EQ(1u, view_.log.size());
  EXPECT_EQ(kUmPostedUnitMsg, view_.log[0].msg);
  EXPECT_EQ(1175u, view_.log[0].wParam);
  EXPECT_EQ(2, (int)view_.log[0].lParam);
}

// With the signal marks on, the tabs "ZJLX" and "KDP" are drawn in the highlight colour, the
// others in the bar's own.
TEST_F(Band, SignalMarksHighlightTheFundFlowTabs) {
  UserSettings.nOftenUseZb = 3;
  std::snprintf(UserSettings.OftenUseZb[0], kZbNameSize, "ZJLX");
  std::snprintf(UserSettings.OftenUseZb[1], kZbNameSize, "KDJ");
  std::snprintf(UserSettings.OftenUseZb[2], kZbNameSize, "KDP");
  for (BYTE on : {0, 1}) {
    SignalMarksSwitch = on;
    FXT_UNIT& u = Make({"VOL", "KDJ"});
    ASSERT_NE(nullptr, u.Band());
    Size(0, 0, 600, 300);
    const CSwitchEx& tabs = u.Band()->m_Tabs;
    ASSERT_EQ(4, tabs.GetItemCount());
    const COLORREF lit = on ? GetSchemeColor(kSlotLevel) : CLR_NONE;
    EXPECT_EQ(lit, tabs.GetItem(1)->color) << +on;
    EXPECT_EQ(CLR_NONE, tabs.GetItem(2)->color) << +on;
    EXPECT_EQ(lit, tabs.GetItem(3)->color) << +on;
  }
  SignalMarksSwitch = 0;
}

TEST_F(Band, TemplateTabsAndTheTemplateInForce) {
  FxtLayoutRecord t{};
  std::snprintf(t.head, sizeof t.head, "%s", "趋势");
  g_FxtTemplates.push_back(t);
  std::snprintf(t.head, sizeof t.head, "%s", "短线");
  g_FxtTemplates.push_back(t);
  FXT_UNIT& u = Make({"VOL"});
  Size(0, 0, 600, 300);
  u.Band()->m_Mode.ClickItem(1);   // "模板": 1159 to the unit through the view
  ASSERT_FALSE(view_.log.empty());
  EXPECT_EQ(1159u, view_.log.back().wParam);
  u.UnitProc(1159, 0, 0);
  EXPECT_EQ(1, u.m_nTabMode);
  const std::vector<std::pair<std::string, UINT>> want = {{ToTradStr("管理"), 34107},
                                                          {ToTradStr("另存为"), 34104},
                                                          {ToTradStr("趋势"), 34110},
                                                          {ToTradStr("短线"), 34111}};
  EXPECT_EQ(want, Items(u.Band()->m_Tabs));
  // No template in force: "管理"; the last applied one, else the last saved one.
  EXPECT_EQ(0, u.Band()->m_Tabs.GetCurSel());
  u.m_nTemplate[1] = 0;
  u.SyncIndicatorTab();
  EXPECT_EQ(2, u.Band()->m_Tabs.GetCurSel());
  u.m_nTemplate[0] = 1;
  u.SyncIndicatorTab();
  EXPECT_EQ(3, u.Band()->m_Tabs.GetCurSel());
  u.m_nTemplate[0] = 7;   // not a template: the saved one
  u.SyncIndicatorTab();
  EXPECT_EQ(2, u.Band()->m_Tabs.GetCurSel());
}

TEST_F(Band, PlacedUnderTheChartAndHiddenWhenLowOrSwitchedOff) {
  FXT_UNIT& u = Make({"VOL"});
  Size(10, 20, 400, 300);
  CFxtBand& b = *u.Band();
  // The chart loses the band's 18 rows; the band sits under it in the view's coordinates.
  EXPECT_EQ(282, u.m_Rect.bottom);
  EXPECT_EQ(CRect(10, 302, 70, 320), Placed(b.m_Mode));
  EXPECT_EQ(CRect(70, 302, 70 + 400 - 60 - kFxtBandWidth + 1, 320), Placed(b.m_Tabs));
  EXPECT_EQ(CRect(410 - kFxtBandWidth, 302, 427 - kFxtBandWidth, 320), Placed(b.m_Plus));
  EXPECT_EQ(CRect(426 - kFxtBandWidth, 302, 443 - kFxtBandWidth, 320), Placed(b.m_Minus));
  EXPECT_EQ(CRect(442 - kFxtBandWidth, 302, 411, 320), Placed(b.m_Back));
  EXPECT_TRUE(b.m_Tabs.IsWindowVisible());
  // A chart 18 pixels high has no band.
  Size(0, 0, 400, 36);
  EXPECT_EQ(18, u.m_Rect.bottom - u.m_Rect.top);
  for (CSwitchEx* bar : {&b.m_Mode, &b.m_Tabs, &b.m_Plus, &b.m_Minus, &b.m_Back})
    EXPECT_FALSE(bar->IsWindowVisible());
  // With FxtShowTab off the tabs stay hidden whatever the display mode; the buttons stay.
  UserSettings.FxtShowTab = 0;
  Size(0, 0, 400, 300);
  EXPECT_EQ(300, u.m_Rect.bottom);
  EXPECT_FALSE(b.m_Tabs.IsWindowVisible());
  EXPECT_FALSE(b.m_Mode.IsWindowVisible());
  EXPECT_TRUE(b.m_Plus.IsWindowVisible());
}

TEST_F(Band, TheDataWindowFollowsTheCursorAndTellsTheViewOfEscape) {
  ASSERT_TRUE(UseTestResourceLibrary());
  UserSettings.FxtShowInfoDlg = 1;
  g_FxtShared.nDataWindowLeft = 100;
  g_FxtShared.nDataWindowTop = 80;
  g_FxtShared.bDataWindowMin = 0;
  FXT_UNIT& u = Make({"VOL"});
  Size(0, 0, 600, 300);
  view_.watch = {kDataWindowEscape};
  // The key cursor opens it on its bar.
  u.UnitProc(kUmKeyDown, 37, 1);
  ASSERT_NE(nullptr, u.DataWindow());
  CDataWindowDlg& d = *u.DataWindow();
  EXPECT_TRUE(d.IsWindowVisible());
  CRect r;
  d.GetWindowRect(&r);
  EXPECT_EQ(CPoint(100, 80), r.TopLeft());
  d.SendMessage(kDataWindowRefresh, 0, 0);
  char text[64] = {};
  d.GetDlgItem(1359)->GetWindowText(text, sizeof text);
  EXPECT_STREQ(u.m_BarInfo.text[kBiClose], text);
  EXPECT_NE(0, text[0]);
  d.GetDlgItem(1354)->GetWindowText(text, sizeof text);
  EXPECT_STREQ(u.m_BarInfo.text[kBiTime], text);
  // 5134 with wparam 1 clears every label.
  d.SendMessage(kDataWindowRefresh, 1, 0);
  d.GetDlgItem(1359)->GetWindowText(text, sizeof text);
  EXPECT_STREQ("", text);
  // Escape does not close it: the view is told, with the unit's position + 1.
  d.SendMessage(WM_COMMAND, IDCANCEL, 0);
  QelTest::Pump();
  ASSERT_EQ(1u, view_.log.size());
  EXPECT_EQ(kDataWindowEscape, view_.log[0].msg);
  EXPECT_EQ(0u, view_.log[0].wParam);
  EXPECT_EQ(2 + 1, (int)view_.log[0].lParam);
  EXPECT_TRUE(d.IsWindowVisible());
  // Closed (the view deactivated), its place kept for the next opening.
  d.SetWindowPos(nullptr, 140, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  u.UnitProc(kUmDataWindow, 1, 0);
  EXPECT_EQ(nullptr, u.DataWindow());
  EXPECT_EQ(140, g_FxtShared.nDataWindowLeft);
  EXPECT_EQ(90, g_FxtShared.nDataWindowTop);
  // Closed minimised, it opens minimised again at the same place.
  u.UnitProc(kUmKeyDown, 37, 1);
  ASSERT_NE(nullptr, u.DataWindow());
  u.DataWindow()->ShowWindow(SW_MINIMIZE);
  u.CloseDataWindow();
  EXPECT_EQ(1, g_FxtShared.bDataWindowMin);
  EXPECT_EQ(140, g_FxtShared.nDataWindowLeft);
  u.UnitProc(kUmKeyDown, 37, 1);
  ASSERT_NE(nullptr, u.DataWindow());
  EXPECT_TRUE(u.DataWindow()->IsIconic());
  u.CloseDataWindow();
  g_FxtShared.bDataWindowMin = 0;
  UserSettings.FxtShowInfoDlg = 0;
}

}  // namespace
