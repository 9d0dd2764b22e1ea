// Dialogs under the real pointer: the formula manager's buttons after the editor it opened was
// cancelled.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "extlibs/vandel/vandel.h"
#include "formula/formuladlgs.h"
#include "platform/ctl/ctltest.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"
#include "tests/platform_wnd/testapp.h"
#include "tests/xinput/xsteps.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT kIdEdit = 2455;  // the manager's 修改

class DialogInput : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    if (!xsteps::Available()) GTEST_SKIP() << "needs a real X server (scripts/ci/40-xvfb.sh)";
    ASSERT_TRUE(UseTestResourceLibrary());
    root_ = MakeTestRoot("xdlg", {"vandel", "user"});
    ASSERT_FALSE(root_.empty());
    fs::copy_file(std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml", root_ + "/vandel/system.fml");
    ASSERT_TRUE(e_.Init(root_.c_str(), (root_ + "/user").c_str(), "", ""));
    e_.SetDlgHost(&FormulaDlgHost);
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }
  std::string root_;
  CMainCalcInterface e_;
};

// The window other than `not` that is active, once there is one.
HWND ActiveOtherThan(HWND other) {
  HWND a = ::GetActiveWindow();
  return a && a != other && ::IsWindowVisible(a) ? a : nullptr;
}

// Pixels of black text inside the frame of a button's picture.
int DarkInk(const QImage& button) {
  int n = 0;
  for (int y = 4; y < button.height() - 4; ++y)
    for (int x = 4; x < button.width() - 4; ++x)
      if (qGray(button.pixel(x, y)) < 64) ++n;
  return n;
}

// 修改 clicked on MACD, 取消 clicked in the editor: the button is shown as before (it was left
// drawn greyed, as it looked while the editor had the manager disabled) and a second click on it
// opens the editor again.
TEST_F(DialogInput, TheManagersEditButtonIsLiveAfterTheEditorIsCancelled) {
  CFormulaManagerDlg mgr(&e_, nullptr);
  HWND m = nullptr, editBtn = nullptr, editor = nullptr;
  int editorsOpened = 0;
  QImage before, after;
  const int macd = e_.GetIndexNo(0, "MACD");
  ASSERT_GE(macd, 0);
  auto clickAt = [](std::function<QPoint()> where) {
    return std::vector<xsteps::Step>{xsteps::MoveTo(where), xsteps::Idle(3), xsteps::Press(),
                                     xsteps::Idle(2), xsteps::Release(), xsteps::Idle(3)};
  };
  std::vector<xsteps::Step> steps{
      xsteps::Until([&] {
        m = mgr.GetSafeHwnd();
        return m && ::IsWindowVisible(m);
      }),
      xsteps::Do([&] {
        ASSERT_TRUE(mgr.Select(0, macd));
        editBtn = ::GetDlgItem(m, kIdEdit);
        ::SetFocus(editBtn);
        before = xsteps::Grab(xsteps::ScreenRect(editBtn));
      }),
  };
  auto openAndCancel = [&] {
    for (auto& s : clickAt([&] { return xsteps::CentreOf(editBtn); })) steps.push_back(s);
    steps.push_back(xsteps::Until([&] {
      editor = ActiveOtherThan(m);
      if (editor) ++editorsOpened;
      return editor != nullptr;
    }));
    for (auto& s : clickAt([&] { return xsteps::CentreOf(::GetDlgItem(editor, IDCANCEL)); }))
      steps.push_back(s);
    steps.push_back(xsteps::Until([&] { return !::IsWindow(editor); }));
  };
  openAndCancel();
  steps.push_back(xsteps::Do([&] { after = xsteps::Grab(xsteps::ScreenRect(editBtn)); }));
  openAndCancel();
  steps.push_back(xsteps::Do([&] { mgr.EndDialog(IDCANCEL); }));
  EXPECT_TRUE(xsteps::Run(steps, [&] { mgr.DoModal(); }));
  ASSERT_FALSE(before.isNull());
  ASSERT_FALSE(after.isNull());
  // The text's ink (inside the focus frame, which the click moved to the button).
  EXPECT_GT(DarkInk(before), 20);
  EXPECT_EQ(DarkInk(before), DarkInk(after)) << "the edit button's text is not drawn as before";
  EXPECT_EQ(editorsOpened, 2);
}

}  // namespace
