// The secure edit: the text never leaves through window messages, typing and pasting keep to the
// limit and the character class, double-byte characters are edited whole, keys of the dialog stay
// the dialog's, and the registry of protected edits follows their windows; and the placement of
// the login windows' controls between their rectangles.
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/embui.h"
#include "app/util/tradstr.h"
#include "login/ctrlplace.h"
#include "login/safeedit.h"
#include "platform/ctl/ctlconst.h"
#include "platform/ctl/shell.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"

namespace {

void EnsureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "qel_login_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  QelNoteUiThread();
}

void SetClipboard(const char* gb) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  std::string shown = ToTradStr(gb);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, shown.size() + 1);
  std::memcpy(GlobalLock(h), shown.c_str(), shown.size() + 1);
  GlobalUnlock(h);
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
}

std::string Clipboard() {
  std::string s;
  if (!OpenClipboard(nullptr)) return s;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    s = static_cast<const char*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return s;
}

class SafeEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    SetEmbUiStartDefaults(EmbUiSettings);
    ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  CRect(0, 0, 300, 100), nullptr, 0));
    ASSERT_TRUE(m_edit.Create(WS_VISIBLE, CRect(10, 10, 200, 34), &m_parent, 236));
    m_edit.SetFocus();
    QelTest::Pump();
  }
  void TearDown() override {
    if (m_edit.GetSafeHwnd()) m_edit.DestroyWindow();
    m_parent.DestroyWindow();
    QelTest::Pump();
  }
  std::string Text() {
    CString t;
    m_edit.GetText(t);
    return t.GetString();
  }
  void Type(UINT vk) {
    QelTest::KeyPress(m_edit.GetSafeHwnd(), vk);
    QelTest::Pump();
  }
  static SafeKeyEvent Key(UINT vk) {
    SafeKeyEvent e;
    e.vk = vk;
    return e;
  }

  CWnd m_parent;
  CSafeEdit m_edit;
};

TEST_F(SafeEditTest, TextNeverLeavesThroughWindowMessages) {
  for (UINT vk : {'A', 'B', '1', '2'}) Type(vk);
  EXPECT_EQ("ab12", Text());
  char buf[64] = "unchanged";
  EXPECT_EQ(0, m_edit.SendMessage(WM_GETTEXT, sizeof buf, (LPARAM)buf));
  EXPECT_STREQ("", buf);
  EXPECT_EQ(4, m_edit.SendMessage(WM_GETTEXTLENGTH));
  char win[64] = "x";
  ::GetWindowText(m_edit.GetSafeHwnd(), win, sizeof win);
  EXPECT_STREQ("", win);
  // The password style shows masks and copies nothing.
  m_edit.SetSel(0, -1);
  SetClipboard("before");
  m_edit.SendMessage(WM_COPY);
  EXPECT_EQ("before", Clipboard());
  SafeKeyEvent ctrlC = Key('C');
  ctrlC.ctrl = true;
  EXPECT_EQ(0, m_edit.OnKeyEvent(ctrlC));
  EXPECT_EQ("before", Clipboard());
}

TEST_F(SafeEditTest, LimitClassAndPaste) {
  m_edit.SetLimitText(6);
  for (UINT vk : {'1', '2', '3', '4', '5', '6', '7'}) Type(vk);
  EXPECT_EQ("123456", Text());
  m_edit.SetText("");
  SetClipboard("12345678");
  m_edit.SendMessage(WM_PASTE);
  EXPECT_EQ("123456", Text());
  EXPECT_EQ(6, m_edit.GetTextLength());
  // Digits only: a pasted letter drops out.
  m_edit.SetText("");
  m_edit.SetLimitText(255);
  m_edit.ModifyEditStyle(kSafeClassMask, 1);
  SetClipboard("12a34");
  m_edit.SendMessage(WM_PASTE);
  EXPECT_EQ("1234", Text());
  // A paste keeps whole double-byte characters within the limit.
  m_edit.ModifyEditStyle(kSafeClassMask, 0);
  m_edit.SetText("");
  m_edit.SetLimitText(5);
  SetClipboard("甲乙丙");
  m_edit.SendMessage(WM_PASTE);
  EXPECT_EQ("甲乙", Text());
  // The refused bar of the login fields.
  m_edit.SetLimitText(30);
  m_edit.RefuseBarChar();
  m_edit.SetText("a|b");
  EXPECT_EQ("ab", Text());
  // A double-byte character whose second byte reads as "|" or as a letter is kept or refused
  // whole.
  m_edit.SetText("a\xAA\x7C" "b");
  EXPECT_EQ("a\xAA\x7C" "b", Text());
  m_edit.ModifyEditStyle(kSafeClassMask, 2);
  m_edit.SetText("x\xAA\x61" "y");
  EXPECT_EQ("xy", Text());
}

TEST_F(SafeEditTest, DoubleByteCharactersAreEditedWhole) {
  m_edit.SetText("ab中");
  m_edit.SetSel(4, 4);
  Type(VK_BACK);
  EXPECT_EQ("ab", Text());
  m_edit.SetText("中文x");
  m_edit.SetSel(1, 1);   // inside the first character: moved back to its first byte
  int s = -1, e = -1;
  m_edit.GetSel(s, e);
  EXPECT_EQ(0, s);
  EXPECT_EQ(0, m_edit.OnKeyEvent(Key(VK_RIGHT)));
  m_edit.GetSel(s, e);
  EXPECT_EQ(2, e);
  Type(VK_DELETE);
  EXPECT_EQ("中x", Text());
}

// Every GBK lead byte opens a double-byte character: Backspace, Delete, the caret and the limit
// take it whole, the low leads 0x81 to 0xA0 as well as the high ones.
TEST_F(SafeEditTest, GbkLeadBytesAreEditedWhole) {
  for (BYTE lead : {BYTE{0x81}, BYTE{0xA0}, BYTE{0xA1}, BYTE{0xFE}}) {
    SCOPED_TRACE(static_cast<int>(lead));
    const std::string ch = {static_cast<char>(lead), '\x40'};
    m_edit.SetLimitText(30);
    m_edit.SetText(("a" + ch).c_str());
    m_edit.SetSel(3, 3);
    Type(VK_BACK);
    EXPECT_EQ("a", Text());
    m_edit.SetText((ch + "b").c_str());
    m_edit.SetSel(1, 1);   // inside the character: back to its first byte
    int s = -1, e = -1;
    m_edit.GetSel(s, e);
    EXPECT_EQ(0, s);
    Type(VK_DELETE);
    EXPECT_EQ("b", Text());
    m_edit.SetText((ch + ch).c_str());
    m_edit.SetSel(0, 0);
    EXPECT_EQ(0, m_edit.OnKeyEvent(Key(VK_RIGHT)));
    m_edit.GetSel(s, e);
    EXPECT_EQ(2, e);
    m_edit.SetLimitText(3);   // the second character does not fit: it goes whole
    EXPECT_EQ(ch, Text());
  }
}

TEST_F(SafeEditTest, KeysCaseKeypadAndTheDialogsKeys) {
  SafeKeyEvent a = Key('A');
  a.shift = true;
  a.capsLock = true;
  m_edit.OnKeyEvent(a);   // Shift equal to CapsLock: lower case
  a.shift = false;
  m_edit.OnKeyEvent(a);
  EXPECT_EQ("aA", Text());
  SafeKeyEvent five = Key(VK_NUMPAD5);
  EXPECT_EQ(1, m_edit.OnKeyEvent(five));   // NumLock off: left to others
  m_edit.SetSel(0, 0);
  EXPECT_EQ(0, m_edit.OnKeyEvent(Key(VK_NUMPAD1)));   // NumLock off: End
  int s, e;
  m_edit.GetSel(s, e);
  EXPECT_EQ(2, e);
  SafeKeyEvent seven = Key(VK_NUMPAD7);
  seven.numLock = true;
  m_edit.OnKeyEvent(seven);
  EXPECT_EQ("aA7", Text());
  SafeKeyEvent shift1 = Key('1');
  shift1.shift = true;
  m_edit.OnKeyEvent(shift1);
  EXPECT_EQ("aA7!", Text());
  // Tab, Enter and Esc stay with the dialog even in a protected edit.
  for (UINT vk : {VK_TAB, VK_RETURN, VK_ESCAPE, VK_F1}) {
    MSG m{m_edit.GetSafeHwnd(), WM_KEYDOWN, vk, 0};
    EXPECT_FALSE(m_edit.PreTranslateMessage(&m)) << vk;
  }
  // A protected edit takes its keys from the hooks: a key message is swallowed untyped; without
  // protection the message is the key.
  MSG letter{m_edit.GetSafeHwnd(), WM_KEYDOWN, 'Q', 0};
  EXPECT_TRUE(m_edit.PreTranslateMessage(&letter));
  EXPECT_EQ("aA7!", Text());
  m_edit.SetKeyboardProtection(FALSE);
  EXPECT_TRUE(m_edit.PreTranslateMessage(&letter));
  EXPECT_EQ("aA7!q", Text());
}

// The system caret belongs to the focused edit and follows the typing; it goes with the focus.
TEST_F(SafeEditTest, CaretFollowsTheTextWhileFocused) {
  HWND owner = nullptr;
  RECT at{};
  ASSERT_TRUE(QelCaretShown(&owner, &at));
  EXPECT_EQ(m_edit.GetSafeHwnd(), owner);
  EXPECT_EQ(1, at.right - at.left);
  const LONG empty = at.left;
  Type('A');
  Type('B');
  ASSERT_TRUE(QelCaretShown(&owner, &at));
  EXPECT_GT(at.left, empty);
  m_edit.SetSel(0, 0);
  QelTest::Pump();
  ASSERT_TRUE(QelCaretShown(&owner, &at));
  EXPECT_EQ(empty, at.left);
  m_parent.SetFocus();
  QelTest::Pump();
  EXPECT_FALSE(QelCaretShown(&owner, &at));
}

// The focused protected edit has no input context, so the input method is off for the window
// that holds it; the context comes back when the focus leaves. An unprotected edit keeps it.
TEST_F(SafeEditTest, InputMethodIsOffWhileAProtectedEditHasTheFocus) {
  auto imeOn = [&] { return m_parent.QelWidget()->inputMethodQuery(Qt::ImEnabled).toBool(); };
  EXPECT_EQ(nullptr, ImmGetContext(m_edit.GetSafeHwnd()));
  EXPECT_FALSE(m_edit.QelWidget()->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_FALSE(imeOn());
  m_parent.SetFocus();
  QelTest::Pump();
  HIMC context = ImmGetContext(m_edit.GetSafeHwnd());
  EXPECT_NE(nullptr, context);
  ImmReleaseContext(m_edit.GetSafeHwnd(), context);
  EXPECT_TRUE(m_edit.QelWidget()->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_TRUE(imeOn());
  // Focus twice and leave: one context to give back, and it is given back.
  m_edit.SetFocus();
  m_edit.SetFocus();
  QelTest::Pump();
  EXPECT_FALSE(imeOn());
  m_parent.SetFocus();
  QelTest::Pump();
  EXPECT_NE(nullptr, ImmGetContext(m_edit.GetSafeHwnd()));

  m_edit.SetKeyboardProtection(FALSE);
  m_edit.SetFocus();
  QelTest::Pump();
  EXPECT_NE(nullptr, ImmGetContext(m_edit.GetSafeHwnd()));
  EXPECT_TRUE(imeOn());
}

std::vector<UINT> g_spied;
HHOOK g_spy = nullptr;
LRESULT CALLBACK SpyHook(int code, WPARAM w, LPARAM l) {
  if (code == HC_ACTION && !(reinterpret_cast<KBDLLHOOKSTRUCT*>(l)->flags & LLKHF_UP))
    g_spied.push_back(reinterpret_cast<KBDLLHOOKSTRUCT*>(l)->vkCode);
  return CallNextHookEx(g_spy, code, w, l);
}

// The hooks exist while a protected edit does. A keyboard hook set up after them sees the keys
// only until the hooks are put first again (every second); Ctrl and the lock keys pass on.
TEST_F(SafeEditTest, HooksTakeTheKeysOfTheProtectedEditFirst) {
  ASSERT_TRUE(g_SafeEditHook.HooksInstalled());
  for (auto k : {CSafeEditHook::kCallHook, CSafeEditHook::kReturnHook, CSafeEditHook::kKeyboardHook,
                 CSafeEditHook::kLowLevelHook, CSafeEditHook::kDebugHook})
    EXPECT_TRUE(g_SafeEditHook.HookInstalled(k)) << k;
  QelTestClock::Enable();
  g_spied.clear();
  g_spy = SetWindowsHookEx(WH_KEYBOARD_LL, SpyHook, nullptr, 0);
  ASSERT_NE(nullptr, g_spy);
  Type('A');
  EXPECT_EQ(std::vector<UINT>{'A'}, g_spied);   // ahead of the edit's hook, for now
  QelTestClock::Advance(1000);
  g_spied.clear();
  Type('B');
  QelTest::KeyPress(m_edit.GetSafeHwnd(), VK_CONTROL);
  QelTest::Pump();
  EXPECT_EQ(std::vector<UINT>{VK_CONTROL}, g_spied);
  EXPECT_EQ("ab", Text());
  UnhookWindowsHookEx(g_spy);
  QelTestClock::Disable();
  m_edit.DestroyWindow();
  EXPECT_FALSE(g_SafeEditHook.HooksInstalled());
  EXPECT_FALSE(g_SafeEditHook.HookInstalled(CSafeEditHook::kDebugHook));
}

TEST_F(SafeEditTest, ProtectedEditsAreRegisteredWhileTheyLive) {
  EXPECT_TRUE(g_SafeEditHook.IsRegistered(m_edit.GetSafeHwnd()));
  m_edit.SetKeyboardProtection(FALSE);
  EXPECT_FALSE(g_SafeEditHook.IsRegistered(m_edit.GetSafeHwnd()));
  m_edit.SetKeyboardProtection(TRUE);
  HWND h = m_edit.GetSafeHwnd();
  m_edit.DestroyWindow();
  EXPECT_FALSE(g_SafeEditHook.IsRegistered(h));
  EXPECT_EQ(0u, g_SafeEditHook.Count());
  EmbUiSettings.DisableSafeEdit = 1;
  CSafeEdit other;
  ASSERT_TRUE(other.Create(WS_VISIBLE, CRect(0, 0, 50, 20), &m_parent, 237));
  EXPECT_FALSE(other.IsKeyboardProtected());
  EXPECT_FALSE(g_SafeEditHook.IsRegistered(other.GetSafeHwnd()));
  other.DestroyWindow();
}

TEST_F(SafeEditTest, ComboBoxEditPartIsSecure) {
  CSafeComboBox box;
  ASSERT_TRUE(box.Create(WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, CRect(10, 40, 200, 200), &m_parent, 234));
  box.Edit().SetText("10001");
  char buf[32] = "x";
  EXPECT_EQ(0, box.Edit().SendMessage(WM_GETTEXT, sizeof buf, (LPARAM)buf));
  EXPECT_STREQ("", buf);
  CString t;
  box.Edit().GetText(t);
  EXPECT_STREQ("10001", t);
  box.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(1, 3));
  DWORD s = 0, e = 0;
  box.SendMessage(CB_GETEDITSEL, (WPARAM)&s, (LPARAM)&e);
  EXPECT_EQ(1u, s);
  EXPECT_EQ(3u, e);
  box.DestroyWindow();
}

// A control moves to a placement's rectangle, is parked off the window where the placement has
// no room, and is left alone when only its bottom edge would change.
TEST_F(SafeEditTest, ControlsMoveBetweenPlacementsAndPark) {
  auto place = [&]() {
    CRect r;
    m_edit.GetWindowRect(&r);
    m_parent.ScreenToClient(&r);
    return r;
  };
  MoveCtrlToRect(&m_parent, &m_edit, 20, 30, 120, 52);
  EXPECT_EQ(CRect(20, 30, 120, 52), place());
  m_edit.MoveWindow(20, 30, 100, 40, TRUE);              // only the height differs
  MoveCtrlToRect(&m_parent, &m_edit, 20, 30, 120, 52);
  EXPECT_EQ(CRect(20, 30, 120, 70), place());            // not applied
  MoveCtrlToRect(&m_parent, &m_edit, 50, 30, 50, 52);    // no room: parked
  EXPECT_EQ(CRect(-10000, -10000, -10000, -10000), place());
  MoveCtrlToRect(&m_parent, &m_edit, 20, 30, 120, 52);   // and back
  EXPECT_EQ(CRect(20, 30, 120, 52), place());
}

}  // namespace
