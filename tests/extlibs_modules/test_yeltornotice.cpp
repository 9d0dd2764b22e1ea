// The programmatic-trading frame's passing notices as the program calls them through the loaded
// module: placed at the point or the work area's corner, top-most, closed by a click, by their
// time and by the frame's exit; an empty text shows nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "extlibs/yeltor/yeltor.h"
#include "platform/sys/codepage.h"
#include "platform/win/winuser.h"
#include "platform/wnd/winapi.h"
#include "tests/extlibs_modules/modtest.h"
#include "tests/platform_wnd/testapp.h"

using modtest::Module;
using modtest::ProgramFile;

namespace {

// The top-level window whose top left corner is the point, or null.
HWND WindowAt(int x, int y) {
  HWND h = WindowFromPoint(POINT{x + 2, y + 2});
  if (!h) return nullptr;
  RECT r;
  GetWindowRect(h, &r);
  return r.left == x && r.top == y ? h : nullptr;
}

}  // namespace

TEST(YeltorNotice, ShownAtItsPointAndClosedByClickTimeAndExit) {
  EnsureQApp();
  Module m(ProgramFile("Yeltor.dll"));
  ASSERT_TRUE(m.loaded());
  auto notify = m.Get<decltype(&TFrame_ShowNotify)>("TFrame_ShowNotify");
  auto init = m.Get<decltype(&Yeltor_Init)>("Yeltor_Init");
  auto exit = m.Get<decltype(&Yeltor_Exit)>("Yeltor_Exit");
  ASSERT_TRUE(notify && init && exit);
  ASSERT_TRUE(init(QEL_PROGRAM_DIR));

  EXPECT_EQ(notify(nullptr, "", "", 2, 0, 1, 200, 150, 0), 0) << "no text, no notice";
  EXPECT_EQ(notify(nullptr, "", nullptr, 2, 0, 1, 200, 150, 0), 0);

  // At the point, top-most, with room for its text; a click closes it.
  ASSERT_EQ(notify(nullptr, "", "notice text", 2, 0, 60, 200, 150, 0), 1);
  HWND first = WindowAt(200, 150);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_NE(GetWindowLong(first, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  RECT r;
  GetWindowRect(first, &r);
  EXPECT_GT(r.right - r.left, 40);
  EXPECT_GT(r.bottom - r.top, 12);
  SendMessage(first, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_FALSE(IsWindow(first));

  // The frame passes its texts converted for display: they are shown as given, not converted
  // a second time.
  const std::string shown = QelGbToDisplay("请注意：港股行情延时至少15分钟。");
  ASSERT_EQ(notify(nullptr, "", shown.c_str(), 3, 0, 60, 220, 170, 0), 1);
  HWND converted = WindowAt(220, 170);
  ASSERT_NE(converted, nullptr);
  char text[128] = {};
  GetWindowText(converted, text, sizeof text);
  EXPECT_EQ(std::string(text), shown);
  SendMessage(converted, WM_LBUTTONDOWN, MK_LBUTTON, 0);

  // Point 0, 0: the lower right corner of the work area. It closes itself after its second.
  ASSERT_EQ(notify(nullptr, "title", "corner", 3, 0, 1, 0, 0, 0), 1);
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  HWND corner = WindowFromPoint(POINT{work.right - 2, work.bottom - 2});
  ASSERT_NE(corner, nullptr);
  GetWindowRect(corner, &r);
  EXPECT_EQ(r.right, work.right);
  EXPECT_EQ(r.bottom, work.bottom);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (IsWindow(corner) && std::chrono::steady_clock::now() < until) QelTest::Pump();
  EXPECT_FALSE(IsWindow(corner)) << "closed by its time";

  // The frame's exit closes what is still shown.
  ASSERT_EQ(notify(nullptr, "", "at exit", 2, 0, 60, 300, 250, 0), 1);
  HWND last = WindowAt(300, 250);
  ASSERT_NE(last, nullptr);
  exit();
  EXPECT_FALSE(IsWindow(last));
}
