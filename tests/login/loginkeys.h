// What a user does in the login windows, for the window tests: the classic window's fields
// typed with the picture code as keys, and a click on a windowless button of the unified window.
#pragma once

#include <gtest/gtest.h>

#include "login/logodlgclassic.h"
#include "login/logodlgunified.h"
#include "platform/wnd/wndtest.h"

// The account and the password set, then the picture code typed as keys into its protected
// field, which keeps the focus.
inline void TypeClassicLogin(CLogoDlgClassic* w, const char* account, const char* password) {
  w->AccountBox().Edit().SetText(account);
  w->PasswordField().SetText(password);
  w->SecurityField().SetText("");
  w->SecurityField().SetFocus();
  QelTest::Pump();
  const VerifyCode& v = w->GetVerifyCode();
  for (int i = 0; i < 4; ++i) {
    QelTest::KeyPress(w->SecurityField().GetSafeHwnd(), (UINT)('0' + v.digit[i]));
    QelTest::Pump();
  }
}

// The mouse on a windowless button: moved over it, pressed and released.
inline void ClickWindowless(CLogoDlgUnified* w, UINT id) {
  CSkinWindowless* item = w->Item(id);
  ASSERT_NE(nullptr, item);
  ASSERT_TRUE(item->IsLive()) << id;
  CPoint c = item->GetRect().CenterPoint();
  LPARAM at = MAKELPARAM(c.x, c.y);
  w->SendMessage(WM_MOUSEMOVE, 0, at);
  w->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  w->SendMessage(WM_LBUTTONUP, 0, at);
  QelTest::Pump();
}
