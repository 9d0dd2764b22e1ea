// The keyboard wizard's base window: a typed character goes to the installed wizard entry, which
// may take it; other messages and untaken characters pass on.
#include <gtest/gtest.h>

#include <vector>

#include "units/frameservices.h"
#include "units/keywizardwnd.h"

namespace {

std::vector<WPARAM> g_chars;
int TakeDigits(const MSG* msg, HWND, int* handled, int) {
  g_chars.push_back(msg->wParam);
  *handled = 0;
  return msg->wParam >= '0' && msg->wParam <= '9' ? 1 : 0;
}

TEST(KeyWizardWnd, TypedCharactersReachTheWizard) {
  g_chars.clear();
  CKeyWizardWnd wnd;
  MSG m = {};
  m.message = WM_CHAR;
  m.wParam = '6';
  // Without a wizard entry nothing takes it.
  SetViewCharHook(nullptr);
  EXPECT_FALSE(wnd.PreTranslateMessage(&m));
  SetViewCharHook(&TakeDigits);
  EXPECT_TRUE(wnd.PreTranslateMessage(&m));
  m.wParam = 'x';
  EXPECT_FALSE(wnd.PreTranslateMessage(&m));
  m.message = WM_KEYDOWN;
  m.wParam = '7';
  EXPECT_FALSE(wnd.PreTranslateMessage(&m));
  EXPECT_EQ((std::vector<WPARAM>{'6', 'x'}), g_chars);
  SetViewCharHook(nullptr);
}

}  // namespace
