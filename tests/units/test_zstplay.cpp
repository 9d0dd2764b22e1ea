// The intraday replay panel: the playing rate by speed, the stored speed, the step buttons, play
// and pause with the timer's ticks, and closing with a speed out of range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/util/tradstr.h"
#include "platform/ctl/ctltest.h"
#include "platform/docview/winapp.h"
#include "platform/sys/module.h"
#include "platform/sys/profile.h"
#include "platform/wnd/winapi.h"
#include "tests/common/testfolders.h"
#include "units/unitmsg.h"
#include "units/zstplaydlg.h"

using QelCtlTest::Scope;

namespace {

// The view the panel steps: what it was sent.
class StepView : public CWnd {
 public:
  std::vector<int> steps;
  int replayCommands = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The step code travels in wParam; the message still goes on to CWnd, so recording changes
    // nothing in its handling.
    if (message == kUmReplayStep) steps.push_back((int)wParam);
    if (message == WM_COMMAND && LOWORD(wParam) == kCmdZstReplay) ++replayCommands;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ZstPlayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The library is loaded once and kept in a static, so the tests of the suite share one handle;
    // if loading fails, the assertion in SetUp stops each test before its body.
    if (!s_res) s_res = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  }
  void SetUp() override {
    ASSERT_NE(s_res, nullptr);
    // The dialog template is looked up through the resource handle, which is global to the module,
    // so the old one is kept for TearDown to put back.
    m_oldRes = AfxGetResourceHandle();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(s_res));
    const std::string root = MakeTestRoot("zstplay", {"K0002"});
    ASSERT_FALSE(root.empty());
    SetTestFolders(root);
    ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), "view", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr));
  }
  void TearDown() override {
    view.DestroyWindow();
    AfxSetResourceHandle(m_oldRes);
  }
  UINT StoredSpeed() {
    // A missing key gives -1, which as a UINT is 4294967295 and cannot be mistaken for a speed.
    return GetPrivateProfileInt("Play", "GzPerMin", -1, CZstPlayDlg::SettingsFile().c_str());
  }
  void Store(const char* speed) {
    WritePrivateProfileString("Play", "GzPerMin", speed, CZstPlayDlg::SettingsFile().c_str());
  }
  StepView view;
  HINSTANCE m_oldRes = nullptr;
  static inline HMODULE s_res = nullptr;
};

}  // namespace

TEST(ZstPlayRate, TicksPerStepAndTheStoredSpeed) {
  // Speeds 1 to 600 are kept, others become 120. The ticks are 600 / speed in whole numbers: 7
  // gives 85, and 400 gives 1 rather than 1.5.
  struct Case {
    UINT stored, speed, ticks;
  } cases[] = {{120, 120, 5}, {400, 400, 1}, {600, 600, 1}, {301, 301, 1}, {1, 1, 600},
               {7, 7, 85},    {0, 120, 5},   {601, 120, 5}, {700, 120, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(ZstPlaySpeedOf(c.stored), c.speed) << c.stored;
    EXPECT_EQ(ZstPlayTicksPerStep(ZstPlaySpeedOf(c.stored)), c.ticks) << c.stored;
  }
}

TEST_F(ZstPlayTest, ButtonsStepAndPlayingStepsEveryFiveTicksAtSpeed120) {
  Store("0");   // out of range: 120
  Scope scope;
  std::string speedShown, caption;
  bool editEnabledWhilePlaying = true;
  int stepsAfterTenTicks = -1, stepsAfterPause = -1, ticksAfterRestart = -1;
  // This runs while DoModal is open, so results go into locals captured by reference and are
  // checked once the panel has closed.
  scope.AnswerDialog(kZstPlayTemplate, [&](CWnd* d) {
    auto* panel = static_cast<CZstPlayDlg*>(d);
    char text[32] = {};
    d->GetDlgItemText(1724, text, sizeof text);
    speedShown = text;
    for (int id : {24, 34, 39, 41}) QelCtlTest::Press(d, id);
    QelCtlTest::Press(d, 1411);   // play
    editEnabledWhilePlaying = d->GetDlgItem(1724)->IsWindowEnabled();
    // The ticks are called directly, so the count does not depend on real time.
    for (int i = 0; i < 10; ++i) panel->OnTimerTick();
    stepsAfterTenTicks = (int)view.steps.size();
    QelCtlTest::Press(d, 1411);   // pause
    stepsAfterPause = (int)view.steps.size();
    // Two ticks are fewer than the five a step needs at speed 120; the restart must not carry any
    // of them over.
    panel->OnTimerTick();
    panel->OnTimerTick();
    QelCtlTest::Press(d, 1411);   // play again: the counter starts at 0
    ticksAfterRestart = panel->m_nTicks;
    char cap[32] = {};
    d->GetDlgItemText(1411, cap, sizeof cap);
    caption = cap;
    QelCtlTest::Press(d, IDCANCEL);
  });
  {
    CZstPlayDlg panel(&view);
    EXPECT_EQ(panel.DoModal(), IDCANCEL);
  }
  EXPECT_EQ(speedShown, "120");
  EXPECT_FALSE(editEnabledWhilePlaying);
  // Four button presses, then 10 ticks / 5 per step = 2 steps.
  EXPECT_EQ(stepsAfterTenTicks, 4 + 2);
  EXPECT_EQ(stepsAfterPause, 6);
  EXPECT_EQ(ticksAfterRestart, 0);
  EXPECT_EQ(caption, std::string(ToTradStr("暂停")));
  // Buttons 24, 34, 39 and 41 send 0 to 3 in the order pressed; playing sends 4.
  EXPECT_EQ(std::vector<int>({0, 1, 2, 3, 4, 4}), std::vector<int>(view.steps.begin(), view.steps.begin() + 6));
  EXPECT_EQ(view.replayCommands, 1);   // closing ends replay mode
  // The file held 0, so 120 here shows that closing writes back the speed in use.
  EXPECT_EQ(StoredSpeed(), 120u);
}

TEST_F(ZstPlayTest, ASpeedOutOfRangeShowsTheRangeMessageAndIsNotStored) {
  // A valid speed other than the default 120, so the last check can tell an untouched value from a
  // reset one.
  Store("200");
  Scope scope;
  scope.AnswerDialog(kZstPlayTemplate, [&](CWnd* d) {
    d->SetDlgItemText(1724, "700");
    QelCtlTest::Press(d, 1411);   // refused: stays stopped
    EXPECT_EQ(static_cast<CZstPlayDlg*>(d)->m_bTimerRunning, 0);
    QelCtlTest::Press(d, IDCANCEL);
  });
  {
    CZstPlayDlg panel(&view);
    panel.DoModal();
  }
  // One message for the refused play and one for closing, which still goes through and ends replay
  // mode.
  EXPECT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 2);
  EXPECT_EQ(StoredSpeed(), 200u);
  EXPECT_EQ(view.replayCommands, 1);
}
