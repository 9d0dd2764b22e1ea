// The main frame's pop-up share: the boss key from [HOTKEY] (asks once, hides the owned windows
// and brings back only those it hid), Ctrl+D for the system option sheet, and the tips at the
// start-up message when StartTips is set.
#include <gtest/gtest.h>

#include <vector>

#include "app/editions.h"
#include "app/options/syssheet.h"
#include "app/settings/usersettings.h"
#include "frame/mainframe.h"
#include "platform/ctl/ctltest.h"
#include "platform/wnd/hotkeys.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"
#include "units/unitmsg.h"

using QelCtlTest::Kind;
using QelCtlTest::Scope;

namespace {

int g_sheetRuns = 0;
std::vector<int> g_sheetPages;
INT_PTR RecordSheet(CWnd*, int page, SysSheetHost&) {
  ++g_sheetRuns;
  g_sheetPages.push_back(page);
  return IDCANCEL;
}

class FramePopups : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseTestResourceLibrary());
    UserSettings.BOSSKEY = 1;
    UserSettings.VIRTKEY = 'X';
    UserSettings.COMBOKEY = 4;   // Alt
    UserSettings.INFO = 0;
    UserSettings.StartTips = 0;
  }
  void TearDown() override {
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    frame = nullptr;
    UserSettings.BOSSKEY = 0;
    SetSystemSettingsRunner(nullptr);
    QelTest::Pump();
  }
  void Create() {
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    frame->ShowWindow(SW_SHOW);
    QelTest::Pump();
  }
  void PressBossKey() {
    QelTest::KeyPress(frame->m_hWnd, 'X', Qt::AltModifier);
    QelTest::Pump();
  }
  CMainFrame* frame = nullptr;
};

}  // namespace

TEST(BossKeyModifiers, ControlFlagsBecomeHotKeyModifiers) {
  EXPECT_EQ(BossKeyModifiers(4), static_cast<UINT>(MOD_ALT));
  EXPECT_EQ(BossKeyModifiers(1), static_cast<UINT>(MOD_SHIFT));
  EXPECT_EQ(BossKeyModifiers(7), static_cast<UINT>(MOD_ALT | MOD_CONTROL | MOD_SHIFT));
}

TEST_F(FramePopups, BossKeyAsksOnceHidesAndBringsBackOnlyWhatItHid) {
  Create();
  CWnd shown, hiddenBefore;
  ASSERT_TRUE(shown.CreateEx(0, nullptr, "shown", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, frame->m_hWnd, nullptr));
  ASSERT_TRUE(hiddenBefore.CreateEx(0, nullptr, "hidden", WS_POPUP, 0, 0, 50, 50, frame->m_hWnd, nullptr));
  Scope scope;
  scope.AnswerBox(u8"確認隱藏嗎", IDCANCEL, 1);
  PressBossKey();
  EXPECT_FALSE(frame->IsBossHidden()) << "Cancel keeps the program shown";
  EXPECT_TRUE(::IsWindowVisible(shown.m_hWnd));

  scope.AnswerBox(u8"確認隱藏嗎", IDOK);
  PressBossKey();
  EXPECT_TRUE(frame->IsBossHidden());
  EXPECT_TRUE(::IsIconic(frame->m_hWnd)) << "minimised: application-wide keys could not show a hidden program";
  EXPECT_FALSE(::IsWindowVisible(shown.m_hWnd));

  PressBossKey();
  EXPECT_FALSE(frame->IsBossHidden());
  EXPECT_FALSE(::IsIconic(frame->m_hWnd));
  EXPECT_TRUE(::IsWindowVisible(shown.m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(hiddenBefore.m_hWnd)) << "a window hidden before stays hidden";
  EXPECT_EQ(scope.Count(Kind::MessageBox), 2) << "showing again does not ask";
  shown.DestroyWindow();
  hiddenBefore.DestroyWindow();
}

TEST_F(FramePopups, BossKeyOffRegistersNothingAndTheCloseReleasesIt) {
  UserSettings.BOSSKEY = 0;
  Create();
  PressBossKey();
  EXPECT_FALSE(frame->IsBossHidden());
  // Off: the key is free for another window.
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_TRUE(RegisterHotKey(other.m_hWnd, 5, MOD_ALT, 'X'));
  UnregisterHotKey(other.m_hWnd, 5);
  // On after the settings change, off again at the close.
  UserSettings.BOSSKEY = 1;
  frame->ApplyBossKey();
  EXPECT_FALSE(RegisterHotKey(other.m_hWnd, 5, MOD_ALT, 'X'));
  frame->ReleaseBossKey();
  EXPECT_TRUE(RegisterHotKey(other.m_hWnd, 5, MOD_ALT, 'X'));
  UnregisterHotKey(other.m_hWnd, 5);
  other.DestroyWindow();
}

TEST_F(FramePopups, CtrlDOpensTheSystemSheetAndTheStartUpShowsTheTips) {
  UserSettings.BOSSKEY = 0;
  UserSettings.StartTips = 1;
  SetSystemSettingsRunner(&RecordSheet);
  g_sheetRuns = 0;
  Scope scope;
  Create();   // the start-up message is handled by the pump
  ASSERT_NE(scope.Last(Kind::Dialog), nullptr);
  EXPECT_EQ(scope.Last(Kind::Dialog)->id, 171u);
  QelTest::KeyPress(frame->m_hWnd, 'D', Qt::ControlModifier);
  QelTest::Pump();
  EXPECT_EQ(g_sheetRuns, 1);
  // The sheet on its start pages; the arbitrage-line page only where the edition has it.
  g_sheetPages.clear();
  for (UINT id : {9063u, 9064u, 9065u, 9062u}) frame->SendMessage(WM_COMMAND, id, 0);
  EXPECT_EQ((std::vector<int>{kStartHomePage, kStartTabPage, kStartPeriodPage}), g_sheetPages);
  g_HasTL = 1;
  frame->SendMessage(WM_COMMAND, 9062, 0);
  g_HasTL = 0;
  EXPECT_EQ(kStartTlPage, g_sheetPages.back());
  frame->SendMessage(WM_COMMAND, 32958, 0);
  EXPECT_EQ(0, g_sheetPages.back());
  // The key the tools menu shows beside "公式管理器" is in the frame's table.
  ACCEL keys[16] = {};
  const int n = CopyAcceleratorTable(frame->m_hAccelTable, keys, 16);
  bool ctrlF = false;
  for (int i = 0; i < n; ++i)
    ctrlF |= keys[i].key == 'F' && keys[i].cmd == 33031 && (keys[i].fVirt & FCONTROL);
  EXPECT_TRUE(ctrlF);
}
