// Hot keys: a matching key press anywhere in the program reaches the registering window as
// WM_HOTKEY and not the focused window; other modifiers pass; taken keys and ids are refused.
#include <gtest/gtest.h>

#include "platform/wnd/hotkeys.h"
#include "platform/wnd/wndtest.h"
#include "tests/platform_wnd/testapp.h"

namespace {

struct HotKeyScene {
  std::vector<LoggedMsg> log;
  CLogWnd owner{&log};
  CLogWnd other{&log};
  HotKeyScene() {
    EnsureQApp();
    EXPECT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr));
    EXPECT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP | WS_VISIBLE, 120, 0, 100, 80, nullptr, nullptr));
  }
  std::vector<LoggedMsg> Of(HWND h, UINT msg) const {
    std::vector<LoggedMsg> out;
    for (const LoggedMsg& m : log)
      if (m.hwnd == h && m.msg == msg) out.push_back(m);
    return out;
  }
};

}  // namespace

TEST(HotKeys, MatchingPressGoesToTheOwnerAsHotKeyAndNoOtherPressDoes) {
  HotKeyScene s;
  ASSERT_TRUE(RegisterHotKey(s.owner.m_hWnd, 1001, MOD_ALT, 'X'));

  QelTest::KeyPress(s.other.m_hWnd, 'X', Qt::AltModifier);
  QelPumpMessages();
  auto hot = s.Of(s.owner.m_hWnd, WM_HOTKEY);
  ASSERT_EQ(hot.size(), 1u);
  EXPECT_EQ(hot[0].wParam, 1001u);
  EXPECT_EQ(hot[0].lParam, MAKELPARAM(MOD_ALT, 'X'));
  EXPECT_TRUE(s.Of(s.other.m_hWnd, WM_SYSKEYDOWN).empty() && s.Of(s.other.m_hWnd, WM_KEYDOWN).empty())
      << "the hot key is taken from the focused window";

  // Other modifiers, or none, are plain keys of the focused window.
  QelTest::KeyPress(s.other.m_hWnd, 'X', Qt::AltModifier | Qt::ControlModifier);
  QelTest::KeyPress(s.other.m_hWnd, 'X');
  QelPumpMessages();
  EXPECT_EQ(s.Of(s.owner.m_hWnd, WM_HOTKEY).size(), 1u);
  EXPECT_FALSE(s.Of(s.other.m_hWnd, WM_KEYDOWN).empty());

  ASSERT_TRUE(UnregisterHotKey(s.owner.m_hWnd, 1001));
  QelTest::KeyPress(s.other.m_hWnd, 'X', Qt::AltModifier);
  QelPumpMessages();
  EXPECT_EQ(s.Of(s.owner.m_hWnd, WM_HOTKEY).size(), 1u) << "gone after unregistering";
}

TEST(HotKeys, TakenKeysAndIdsAreRefusedAndAGoneWindowFreesItsKey) {
  HotKeyScene s;
  ASSERT_TRUE(RegisterHotKey(s.owner.m_hWnd, 1, MOD_CONTROL | MOD_SHIFT, 'B'));
  EXPECT_FALSE(RegisterHotKey(s.other.m_hWnd, 2, MOD_CONTROL | MOD_SHIFT, 'B'));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
  EXPECT_FALSE(RegisterHotKey(s.owner.m_hWnd, 1, MOD_ALT, 'C'));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
  EXPECT_FALSE(UnregisterHotKey(s.other.m_hWnd, 7));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_NOT_REGISTERED));
  EXPECT_FALSE(RegisterHotKey(nullptr, 3, MOD_ALT, 'D'));

  s.owner.DestroyWindow();
  EXPECT_TRUE(RegisterHotKey(s.other.m_hWnd, 2, MOD_CONTROL | MOD_SHIFT, 'B'));
  EXPECT_TRUE(UnregisterHotKey(s.other.m_hWnd, 2));
}
