// The intraday unit's windows on an offscreen parent: the lower-area tab strip and its buttons
// filled, placed and sending their messages; the security strip of the multi-security list, its
// names, and a security picked into the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../datastore/store2_fixture.h"
#include "../platform_ctl_ctrl/ctltestapp.h"
#include "../toolkit/toolkit_canvas.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/marketclock.h"
#include "intraday/zstoverlaylist.h"
#include "intraday/zsttabstrip.h"
#include "units/unitmsg.h"
#include "tests/common/unitinfo.h"
#include "platform/wnd/wndimpl.h"
#include "intraday/zstunit.h"
#include "app/settings/usersettings.h"
#include "platform/ctl/ctltest.h"
#include "platform/ctl/menu.h"
#include "platform/ctl/menutest.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/securitypickdlg.h"
#include "zsttest.h"

namespace {

class TabStripTest : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "unit parent", WS_POPUP | WS_VISIBLE, 0, 0,
                                 500, 400, nullptr, nullptr));
    ASSERT_TRUE(view_.CreateEx(0, AfxRegisterWndClass(0), "view", WS_POPUP, 0, 0, 10, 10, nullptr,
                               nullptr));
  }
  void TearDown() override {
    parent_.DestroyWindow();
    view_.DestroyWindow();
    QelTest::Pump();
    Store2Test::TearDown();
  }
  // The window's rectangle in the parent's client coordinates.
  CRect Placed(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    parent_.ScreenToClient(&r);
    return r;
  }
  static std::vector<std::string> Labels(const CSwitchEx& bar) {
    std::vector<std::string> v;
    for (int i = 0; i < bar.GetItemCount(); ++i) v.push_back(bar.GetItem(i)->label);
    return v;
  }
  CLogWnd parent_, view_;
};

// After a switch of the colour scheme the band takes the new colours when it is placed again
// (the view's relayout), and is redrawn in them.
TEST_F(TabStripTest, TheLowerBandFollowsTheColourScheme) {
  StockInfo idx = zt::Stock("000300", 1);
  zt::TestChart c(&idx, 7, 0);
  CZstTabStrip band;
  ASSERT_TRUE(band.Create(&parent_, &view_, 0));
  c.LayoutButtons(&band, nullptr, CRect(0, 0, 400, 300));
  UseTestScheme(RGB(1, 2, 3));
  g_DrawToolkit.CreateSchemeObjects();
  band.Place(CRect(0, 0, 400, 300));
  for (CSwitchEx* bar : {&band.m_Strip, &band.m_Plus, &band.m_Minus, &band.m_Back}) {
    COLORREF look[kBarColorNum];
    bar->CurrentLook(look);
    EXPECT_EQ(GetSchemeColor(0), look[0]);
    EXPECT_EQ(GetSchemeColor(9), look[5]);
  }
  UseTestScheme();
  g_DrawToolkit.CreateSchemeObjects();
}

TEST_F(TabStripTest, TheLowerBandShowsTheTabsAlongTheUnitsBottom) {
  StockInfo idx = zt::Stock("000300", 1);
  zt::TestChart c(&idx, 7, 0);
  CZstTabStrip band;
  ASSERT_TRUE(band.Create(&parent_, &view_, 0));
  c.LayoutButtons(&band, nullptr, CRect(0, 0, 400, 300));
  // An index without Level-2 quotes: four tabs, shown as traditional text; area type 7 lies
  // beyond them and becomes 0.
  EXPECT_EQ((std::vector<std::string>{Big5(u8"成交額"), Big5(u8"指標"), Big5(u8"多空指標"),
                                      Big5(u8"漲跌率")}),
            Labels(band.m_Strip));
  EXPECT_EQ(4, c.m_nLowerTabs);
  EXPECT_EQ(1, c.m_bTabStrip);
  EXPECT_EQ(0, c.AreaType());
  EXPECT_EQ(CRect(0, 282, 350, 300), Placed(band.m_Strip));
  EXPECT_EQ(CRect(349, 282, 366, 300), Placed(band.m_Plus));
  EXPECT_EQ(CRect(365, 282, 382, 300), Placed(band.m_Minus));
  EXPECT_EQ(CRect(381, 282, 401, 300), Placed(band.m_Back));
  EXPECT_TRUE(band.m_Strip.IsWindowVisible());

  // A tab sends command 33187 to the unit's window, the buttons 1174 with 1175..1177 and the
  // unit number to the view.
  parent_.watch = {WM_COMMAND};
  view_.watch = {kZstButtonMessage};
  band.m_Strip.ClickItem(2);
  band.m_Plus.ClickItem(0);
  band.m_Back.ClickItem(0);
  ASSERT_EQ(1u, parent_.log.size());
  EXPECT_EQ((WPARAM)kZstTabCommand, parent_.log[0].wParam);
  ASSERT_EQ(2u, view_.log.size());
  EXPECT_EQ(1175u, view_.log[0].wParam);
  EXPECT_EQ(1177u, view_.log[1].wParam);
  EXPECT_EQ(0, view_.log[1].lParam);
  EXPECT_EQ(Big5(u8"後退至上一界面(ESC鍵)"), band.m_Back.GetItem(0)->tip);

  // A unit too low for the band hides it; a composite-view unit has none.
  c.LayoutButtons(&band, nullptr, CRect(0, 0, 400, 18));
  EXPECT_FALSE(band.m_Strip.IsWindowVisible());
  EXPECT_FALSE(band.m_Back.IsWindowVisible());
  zt::TestChart part(&idx, 2, 0);
  UnitSlotTable table;
  part.m_pSlots = &table;
  part.m_nLayoutFamily = 1;
  part.SetupButtons(&band);
  EXPECT_EQ(0, band.m_Strip.GetItemCount());
  EXPECT_EQ(0, part.m_bTabStrip);
  EXPECT_EQ(2, part.AreaType());
}

// The unit makes its band on its view: the tabs of a share, the chart fitted above the band,
// a tab choosing the lower area through 5094 and the keys stepping on from the selected tab,
// "+" reaching the view as 1174 (1175, slot) and becoming its day command, and the band hidden
// when the unit is lower than 19 pixels.
TEST_F(TabStripTest, TheUnitsBandSwitchesTheLowerAreaAndTheDays) {
  g_bHostOnline[0] = g_bHostOnline[1] = FALSE;
  StockInfo s = zt::Stock("600000", 1);
  UnitCreateInfo info = *TestUnitInfo(0, 0);
  info.pView = &parent_;
  ZST_UNIT u(&info, false);
  ASSERT_EQ(&u.m_Band, u.m_pBand);
  EXPECT_FALSE(u.m_Band.m_Strip.IsWindowVisible()) << "no tabs before a security";
  zt::PlaceSecurity(&u, &s);
  u.UnitProc(kUmSetRect, PackUnitPos(10, 20), PackUnitSize(400, 300));
  EXPECT_EQ((std::vector<std::string>{Big5(u8"成交量"), Big5(u8"指標"), Big5(u8"量比"),
                                      Big5(u8"買賣力道"), Big5(u8"競價圖")}),
            Labels(u.m_Band.m_Strip));
  EXPECT_EQ(CRect(10, 20, 410, 302), u.GetRect());   // 18 pixels left to the band
  EXPECT_EQ(CRect(0, 0, 400, 282), u.GetLocalRect());
  EXPECT_EQ(CRect(10, 302, 360, 320), Placed(u.m_Band.m_Strip));
  EXPECT_EQ(CRect(359, 302, 376, 320), Placed(u.m_Band.m_Plus));
  EXPECT_EQ(CRect(375, 302, 392, 320), Placed(u.m_Band.m_Minus));
  EXPECT_EQ(CRect(391, 302, 411, 320), Placed(u.m_Band.m_Back));
  EXPECT_TRUE(u.m_Band.m_Back.IsWindowVisible());
  EXPECT_EQ(0, u.m_Band.m_Strip.GetCurSel());

  parent_.watch = {WM_COMMAND, kZstButtonMessage};
  u.m_Band.m_Strip.ClickItem(3);
  ASSERT_EQ(1u, parent_.log.size());
  EXPECT_EQ((WPARAM)kZstTabCommand, parent_.log[0].wParam);
  u.UnitProc(kUmCycleLowerArea, 0, 0);   // what the view makes of 33187
  EXPECT_EQ(3, u.AreaType());
  // The keys step on from the selected tab, which follows the area type, and wrap at the tabs.
  struct Step {
    UINT ch;
    int want;
  } steps[] = {{'/', 4}, {'/', 0}, {'/', 1}, {'*', 0}, {'*', 4}};
  for (const Step& k : steps) {
    u.UnitProc(kUmChar, k.ch, 0);
    EXPECT_EQ(k.want, u.AreaType()) << (char)k.ch;
    EXPECT_EQ(k.want, u.m_Band.m_Strip.GetCurSel());
  }
  u.UnitProc(kUmCycleLowerArea, 0, 2);   // a tab given (1-based) is taken as it is
  EXPECT_EQ(1, u.AreaType());

  parent_.log.clear();
  g_ZstShared.bMultiDay = 0;
  g_ZstShared.nPastDays = 1;
  u.m_Band.m_Plus.ClickItem(0);
  ASSERT_EQ(1u, parent_.log.size());
  EXPECT_EQ(kZstButtonMessage, parent_.log[0].msg);
  EXPECT_EQ(1175u, parent_.log[0].wParam);
  EXPECT_EQ(0, parent_.log[0].lParam);
  parent_.log.clear();
  u.UnitProc(1175, 0, 0);   // the view relays it to slot 0: two days
  QelTest::Pump();
  ASSERT_EQ(1u, parent_.log.size());
  EXPECT_EQ((std::vector<UINT>{WM_COMMAND}), parent_.Messages());
  EXPECT_EQ(4871u, parent_.log[0].wParam);

  // Too low for the band: hidden, and the chart keeps no height for it below 18.
  struct Low {
    int height;
    bool shown;
    int chartHeight;
  } lows[] = {{19, true, 1}, {18, false, 0}, {10, false, 0}, {36, true, 18}};
  for (const Low& k : lows) {
    u.UnitProc(kUmSetRect, PackUnitPos(0, 0), PackUnitSize(300, k.height));
    EXPECT_EQ(k.shown, u.m_Band.m_Strip.IsWindowVisible()) << k.height;
    EXPECT_EQ(k.shown, u.m_Band.m_Plus.IsWindowVisible()) << k.height;
    EXPECT_EQ(k.chartHeight, u.GetRect().Height()) << k.height;
  }
  parent_.watch.clear();
}

// An option's third tab (its implied volatility) overlays its underlying automatically, without
// the manual overlays.
TEST_F(TabStripTest, AnOptionsVolatilityTabOverlaysItsUnderlying) {
  g_bHostOnline[0] = g_bHostOnline[1] = FALSE;
  StockInfo s = zt::Stock("10000001", 8, 12);
  UnitCreateInfo info = *TestUnitInfo(0, 0);
  info.pView = &parent_;
  ZST_UNIT u(&info, false);
  zt::PlaceSecurity(&u, &s);
  u.UnitProc(kUmSetRect, PackUnitPos(0, 0), PackUnitSize(400, 300));
  ASSERT_EQ(3, u.m_nLowerTabs);
  const int savedAuto = g_ZstShared.nAutoOverlay;
  g_ZstShared.nAutoOverlay = 0;
  g_ZstOverlayLists.manual = {zt::OverlayCode(1, "600000")};
  u.UnitProc(kUmCycleLowerArea, 0, 3);
  EXPECT_EQ(2, u.AreaType());
  EXPECT_EQ(2, g_ZstShared.nAutoOverlay);
  EXPECT_TRUE(g_ZstOverlayLists.manual.empty());
  g_ZstShared.nAutoOverlay = savedAuto;
}

TEST_F(TabStripTest, TheSecurityStripNamesTheListAndThePickerAddsToIt) {
  LoadStore({Stock("000001", "平安银行", 0), Stock("399001", "深证成指", 0)},
            {Stock("600000", "浦发银行", 1)});
  LoadExtended({{0, 27, "HSI", "恒生指数"}, {0, 27, "HSTECH", "恒生科技指数"}});
  StockInfo* s = g_pHqDataMgr->GetStockByIndex(FindIndexByMarketCode(0, "000001"));
  zt::TestChart c(s, 0, 2, true);
  c.m_bListStrip = 1;
  const int list[] = {FindIndexByMarketCode(0, "000001"), FindIndexByMarketCode(27, "HSI"),
                      FindIndexByMarketCode(27, "HSTECH")};
  ASSERT_GE(list[1], kExtIndexBase);
  ASSERT_TRUE(c.SetStockList(list, 3, 1, FALSE));
  // Names as the store holds them; an extended index longer than eight bytes loses "指數".
  const std::vector<std::string> names = {Trad("平安银行"), Trad("恒生指数"), Trad("恒生科技")};
  EXPECT_EQ(names, c.m_ListTabs);

  CSwitchEx strip(kSwitchDark, &parent_);
  ASSERT_TRUE(strip.Create(kSwitchExClass, "", WS_CHILD, CRect(0, 0, 0, 0), &parent_, 260));
  c.LayoutButtons(nullptr, &strip, CRect(10, 40, 310, 240));
  EXPECT_EQ(names, Labels(strip));
  EXPECT_EQ(1, strip.GetCurSel());
  EXPECT_EQ(CRect(26, 21, 311, 40), Placed(strip));   // (left + 16, top - 19), width - 15, 19 high
  // A tab is a unit command to the view: 1182 with the unit number.
  parent_.watch = {kZstButtonMessage};
  strip.ClickItem(2);
  ASSERT_EQ(1u, parent_.log.size());
  EXPECT_EQ((WPARAM)kZstListTabCommand, parent_.log[0].wParam);
  EXPECT_EQ((LPARAM)c.GetSlot(), parent_.log[0].lParam);

  // 35935 runs the picker: the pick is appended and becomes the chart's security; a cancelled
  // pick changes nothing.
  static HMODULE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  ASSERT_NE(nullptr, lib);
  HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(lib);
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(kSecurityPickDlgId, [](CWnd* d) {
      d->SetDlgItemText(CSecurityPickDlg::kFilterId, "600000");
      static_cast<CListBox*>(d->GetDlgItem(CSecurityPickDlg::kSingleListId))->SetCurSel(0);
      QelCtlTest::Press(d, IDOK);
    });
    EXPECT_EQ(nullptr, c.RunStockListCommand(35935, &parent_));
  }
  const int picked = FindIndexByMarketCode(1, "600000");
  ASSERT_EQ(4, c.GetStockListCount());
  EXPECT_EQ(picked, c.GetStockListItem(3));
  EXPECT_EQ(3, c.GetStockListCurrent());
  EXPECT_EQ(picked, c.m_nGpIndex);
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(kSecurityPickDlgId, IDCANCEL);
    c.RunStockListCommand(35935, &parent_);
  }
  EXPECT_EQ(4, c.GetStockListCount());
  AfxSetResourceHandle(previous);
}

// Shift+Left and Shift+Right walk the mine marks of a whole-day chart over a view window. The
// first key parks the pointer at the plot's top left and selects nothing; then Left takes the
// next mark (wrapping to the first), Right the previous one (wrapping to the last), and the
// cross-hair and the tip show the selected mark.
TEST_F(TabStripTest, ShiftArrowsWalkTheMineMarks) {
  constexpr int kW = 640, kH = 400;
  CWnd view;
  ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), "view", WS_POPUP | WS_VISIBLE, 40, 30, kW, kH,
                            nullptr, nullptr));
  StockInfo s = zt::Stock("600000", 1);
  ZST_UNIT u(TestUnitInfo(3, 0), false);
  zt::PlaceSecurity(&u, &s);
  u.UnitProc(kUmSetRect, PackUnitPos(0, 0), PackUnitSize(kW, kH));
  u.m_pView = &view;
  zt::FillDay(&u, 60);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  u.m_MineTitles.clear();
  for (int hhmmss : {100000, 100005, 103000}) {
    std::vector<BYTE> r(156, 0);
    std::memcpy(r.data() + 14, &hhmmss, 4);
    const std::string t = "T" + std::to_string(hhmmss);
    std::memcpy(r.data() + 18, t.data(), t.size());
    u.m_MineTitles.insert(u.m_MineTitles.end(), r.begin(), r.end());
  }
  u.m_nMineTitles = 3;
  u.BuildMineMarks();
  ASSERT_EQ(2, u.m_nMarks);   // 10:00 with two titles, 10:30 with one
  const BYTE saved = UserSettings.IsTokenShow[1];
  UserSettings.IsTokenShow[1] = 1;
  u.m_bWholeDay = 1;
  const ZstLayout& L = u.m_Layout;
  ::SetCursorPos(300, 300);
  qelwnd::NoteKeyEvent(VK_SHIFT, true);
  auto key = [&](UINT vk) { u.UnitProc(kUmKeyDown, vk, 0); };
  key(VK_LEFT);
  POINT at{};
  ::GetCursorPos(&at);
  EXPECT_EQ(40 + L.plotLeft, at.x);
  EXPECT_EQ(30 + 20, at.y);
  EXPECT_EQ(-1, u.m_nSelectedMark);
  key(VK_LEFT);
  EXPECT_EQ(0, u.m_nSelectedMark);
  EXPECT_EQ("T100000\r\nT100005", u.m_MarkTipText);
  EXPECT_EQ(u.MinuteToPlotX(600, -1) + 3, u.m_nCrossX);
  EXPECT_EQ(L.centreLine, u.m_nCrossY);
  key(VK_LEFT);
  EXPECT_EQ(1, u.m_nSelectedMark);
  EXPECT_EQ("T103000", u.m_MarkTipText);
  key(VK_LEFT);
  EXPECT_EQ(0, u.m_nSelectedMark) << "after the last, the first";
  key(VK_RIGHT);
  EXPECT_EQ(1, u.m_nSelectedMark) << "before the first, the last";
  u.m_bWholeDay = 0;   // a single-session view does not walk them
  key(VK_RIGHT);
  EXPECT_EQ(1, u.m_nSelectedMark);
  qelwnd::NoteKeyEvent(VK_SHIFT, false);
  UserSettings.IsTokenShow[1] = saved;
  u.m_pView = nullptr;
  view.DestroyWindow();
}

}  // namespace

namespace {

// The select button's command opens the list commands of menu 784/1 below the button.
TEST_F(TabStripTest, TheSelectButtonOpensTheListCommands) {
  static HMODULE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  ASSERT_NE(nullptr, lib);
  HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(lib);
  g_bHostOnline[0] = g_bHostOnline[1] = FALSE;
  StockInfo s = zt::Stock("600000", 1);
  UnitCreateInfo info = *TestUnitInfo(0, 0);
  info.pView = &parent_;
  ZST_UNIT u(&info, true);
  zt::PlaceSecurity(&u, &s);
  u.UnitProc(kUmSetRect, PackUnitPos(10, 40), PackUnitSize(400, 300));
  ASSERT_NE(nullptr, u.m_ListBar.m_Select.m_hWnd);
  QelMenuTest::Reset();
  std::vector<UINT> items;
  QelMenuTest::Answer([&](const QelMenuTrackInfo& t) -> UINT {
    for (int i = 0; i < GetMenuItemCount(t.hMenu); ++i) items.push_back(GetMenuItemID(t.hMenu, i));
    return 0;
  });
  EXPECT_EQ(1, u.UnitProc(kZstListSelectCommand, 0, 0));
  ASSERT_EQ(1u, QelMenuTest::Records().size());
  EXPECT_EQ((std::vector<UINT>{35935, 35936, 35937}), items);
  CRect button;
  u.m_ListBar.m_Select.GetWindowRect(&button);
  EXPECT_EQ(button.left, QelMenuTest::Records()[0].pt.x);
  EXPECT_EQ(button.bottom, QelMenuTest::Records()[0].pt.y);
  QelMenuTest::Reset();
  AfxSetResourceHandle(previous);
}

}  // namespace
