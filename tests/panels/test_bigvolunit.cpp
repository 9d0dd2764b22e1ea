// The big-order panel: its row heights by width, the security of the selected event as the views
// ask for it, the tabs' commands to the main window (the "当前" tab absent in the newer
// composite view), the keys, and the "当前" list rebuilt when the unit's security changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/settings/usersettings.h"
#include "comm/dsconnect.h"
#include "panels/bigvolunit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndimpl.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/wnd.h"
#include "tests/common/unitinfo.h"
#include "tests/datastore/datastore_fixture.h"
#include "toolkit/ctlcommon.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"

namespace {

// A main window that records the commands it is sent.
class CommandSink : public CWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(static_cast<UINT>(LOWORD(wParam)));
    return TRUE;
  }
  std::vector<UINT> commands;
};

DeepWarnEvent Event(short market, const char* code, BYTE hour, short minSec) {
  DeepWarnEvent e{};
  e.nMarket = market;
  std::strncpy(e.Code, code, sizeof e.Code - 1);
  e.nKind = 3;
  e.byHour = hour;
  e.nMinSec = minSec;
  e.fValue1 = 10;
  e.fValue2 = 500;
  return e;
}

class BigVolUnitTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    LoadStore({Stock("000001", "A1", 0, 10), Stock("000002", "A2", 0, 10)},
              {Stock("600000", "B1", 1, 10), Stock("600004", "B2", 1, 10)});
    savedTab = g_nDeepWarnTab;
    savedDs = g_bDsMainForce;
    std::memcpy(savedChecks, UserSettings.WarnCheck, sizeof savedChecks);
    for (BYTE& b : UserSettings.WarnCheck) b = 1;
    g_nDeepWarnTab = 0;
    g_bDsMainForce = 0;
    ResetDeepWarnList();
    g_MainForceEvents.events = {Event(0, "000002", 9, 3100), Event(1, "600004", 9, 3200),
                                Event(1, "600999", 9, 3300)};
    ASSERT_TRUE(main.CreateEx(0, RegisterToolkitClass("BigVolTestMain"), "main", WS_OVERLAPPEDWINDOW,
                              CRect(0, 0, 600, 400), nullptr, 0));
    app_.m_pMainWnd = &main;
  }
  void TearDown() override {
    app_.m_pMainWnd = nullptr;
    main.DestroyWindow();
    ResetDeepWarnList();
    g_nDeepWarnTab = savedTab;
    g_bDsMainForce = savedDs;
    std::memcpy(UserSettings.WarnCheck, savedChecks, sizeof savedChecks);
    DataStoreTest::TearDown();
  }
  std::unique_ptr<BIGVOL_UNIT> Unit(int w, int h, int family = 0) {
    UnitCreateInfo info = *TestUnitInfo(0, 1);
    info.nLayoutFamily = family;
    auto u = std::make_unique<BIGVOL_UNIT>(&info);
    u->UnitProc(kUmSetRect, PackUnitPos(10, 20), PackUnitSize(w, h));
    Paint(u.get());
    return u;
  }
  static void Paint(BIGVOL_UNIT* u) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, u->GetLocalRect().Width(), u->GetLocalRect().Height() + 1);
    CBitmap* old = dc.SelectObject(&bmp);
    u->PaintTo(&dc);
    dc.SelectObject(old);
  }
  // A view point (the unit sits at (10, 20)) as a mouse message's lparam.
  static LPARAM At(int x, int y) { return MAKELPARAM(10 + x, 20 + y); }
  // The view point of row k of the upper list.
  static LPARAM Row(const BIGVOL_UNIT& u, int k) { return At(40, 22 + k * u.rowHeight + 2); }

  CWinApp app_;
  CommandSink main;
  int savedTab = 0, savedDs = 0;
  BYTE savedChecks[sizeof UserSettings.WarnCheck] = {};
};

TEST_F(BigVolUnitTest, RowHeightsByWidthAndCounting) {
  const int before = g_nBigVolUnits;
  struct Case {
    int width, rowHeight;
  } cases[] = {{351, 22}, {350, 18}, {291, 18}, {290, 15}, {120, 15}};
  for (const Case& c : cases) {
    auto u = Unit(c.width, 300);
    EXPECT_EQ(before + 1, g_nBigVolUnits);
    EXPECT_EQ(c.rowHeight, u->rowHeight) << c.width;
    EXPECT_EQ((300 - 21) / c.rowHeight, u->upperState.page) << c.width;
  }
  EXPECT_EQ(before, g_nBigVolUnits);
}

TEST_F(BigVolUnitTest, SelectedEventAsTheUnitsSecurity) {
  auto u = Unit(351, 300);
  ASSERT_EQ(3u, u->upper.size());
  EXPECT_EQ(-1, u->UnitProc(kUmGetSecurity, 0, 0));   // nothing selected
  // Shanghai: the Shenzhen count plus the position; Shenzhen: the position; unknown: -1.
  struct Case {
    int row, want;
  } cases[] = {{1, 2 + 1}, {0, 1}, {2, -1}};
  for (const Case& c : cases) {
    u->UnitProc(WM_LBUTTONDOWN, 0, Row(*u, c.row));
    Paint(u.get());
    EXPECT_EQ(c.row, u->upperState.selected);
    EXPECT_EQ(c.want, u->UnitProc(kUmGetSecurity, 0, 0)) << c.row;
    EXPECT_EQ(c.want, u->GetSelectedGpIndex());
  }
  // The tab strip is not a place a click links from.
  EXPECT_FALSE(u->IsBelowTabStrip(20, 20 + 18));
  EXPECT_TRUE(u->IsBelowTabStrip(20, 20 + 19));
}

TEST_F(BigVolUnitTest, TabsCommandsAndTheCurrentTabOfTheNewerView) {
  auto u = Unit(351, 300);
  u->UnitProc(WM_LBUTTONDOWN, 0, At(28 * 5 + 5, 5));   // "浮出"
  u->UnitProc(WM_LBUTTONDOWN, 0, At(28 * 4 + 5, 5));   // "设置"
  EXPECT_EQ((std::vector<UINT>{kCmdOpenMainForceMonitor, kCmdDeepWarnSettings}), main.commands);
  u->UnitProc(WM_LBUTTONDOWN, 0, At(28 * 3 + 5, 5));   // "当前"
  EXPECT_EQ(3, u->tab);
  u->UnitProc(WM_LBUTTONDOWN, 0, At(28 * 2 + 5, 5));   // "自选"
  EXPECT_EQ(2, u->tab);
  u->UnitProc(WM_LBUTTONDBLCLK, 0, At(28 * 0 + 5, 5));  // tab codes do nothing twice clicked
  EXPECT_EQ(2, u->tab);
  u.reset();
  EXPECT_EQ(2, g_nDeepWarnTab);   // the remembered tab
  g_nDeepWarnTab = 0;
  auto newer = Unit(351, 300, 1);
  newer->UnitProc(WM_LBUTTONDOWN, 0, At(28 * 3 + 5, 5));
  EXPECT_EQ(0, newer->tab);
}

TEST_F(BigVolUnitTest, UpAndDownAndCtrlHeld) {
  auto u = Unit(351, 300);
  u->UnitProc(WM_LBUTTONDOWN, 0, Row(*u, 1));
  EXPECT_EQ(1, u->upperState.selected);
  EXPECT_EQ(1, u->UnitProc(kUmKeyDown, VK_UP, 0));
  EXPECT_EQ(0, u->upperState.selected);
  EXPECT_EQ(1, u->UnitProc(kUmKeyDown, VK_DOWN, 0));
  EXPECT_EQ(1, u->upperState.selected);
  qelwnd::NoteKeyEvent(VK_CONTROL, true);
  EXPECT_EQ(1, u->UnitProc(kUmKeyDown, VK_UP, 0));
  qelwnd::NoteKeyEvent(VK_CONTROL, false);
  EXPECT_EQ(1, u->upperState.selected);
  EXPECT_EQ(0, u->UnitProc(kUmKeyDown, VK_NEXT, 0));   // other keys go to the base
}

TEST_F(BigVolUnitTest, DoubleClickShowsTheSecurityOnlyWhenKnown) {
  static std::vector<int> shown;
  shown.clear();
  SetShowInViewHook([](const char* code, int market) {
    shown.push_back(market * 1000000 + std::atoi(code));
    return 1;
  });
  auto u = Unit(351, 300);
  u->UnitProc(WM_LBUTTONDBLCLK, 0, Row(*u, 2));   // 600999: not in the store
  u->UnitProc(WM_LBUTTONDBLCLK, 0, Row(*u, 1));
  SetShowInViewHook(nullptr);
  EXPECT_EQ(std::vector<int>{1000000 + 600004}, shown);
}

TEST_F(BigVolUnitTest, EventsChangedAndTheCurrentTabRebuilt) {
  auto u = Unit(351, 300);
  g_MainForceEvents.events.push_back(Event(0, "000001", 10, 0));
  EXPECT_EQ(3u, u->upper.size());
  EXPECT_EQ(1, u->UnitProc(kMsgMainForceEvents, 0, 0));
  EXPECT_EQ(4u, u->upper.size());
  EXPECT_EQ(0u, u->lower.size());
  // The "当前" copy follows the program's security when the unit's security is set.
  u->tab = 3;
  u->upper.clear();
  g_nCurGpOverride = 2 + 1;   // 600004
  EXPECT_EQ(1, u->UnitProc(kUmSetSecurity, 3, 0));
  g_nCurGpOverride = -1;
  ASSERT_EQ(1u, u->upper.size());
  EXPECT_STREQ("600004", u->upper[0].Code);
  EXPECT_EQ(3, u->builtFor);
}

}  // namespace
