// Window properties and the global atom table: names case-blind, atoms counted by reference and
// standing for their names, integer atoms, and properties going with their window; subclassing a
// window through GWL_WNDPROC with them, as a program keeps the old procedure in a property.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sys/atoms.h"
#include "testapp.h"

namespace {

TEST(Atoms, StringAtomsAreCountedAndCaseBlindIntegerAtomsStandForThemselves) {
  ATOM a = GlobalAddAtom("QelTestAtom");
  ASSERT_GE(a, MAXINTATOM);
  EXPECT_EQ(GlobalAddAtom("QELTESTATOM"), a);
  EXPECT_EQ(GlobalFindAtom("qeltestatom"), a);
  char name[8];
  EXPECT_EQ(GlobalGetAtomName(a, name, sizeof name), 7u);   // cut to fit, NUL-ended
  EXPECT_STREQ(name, "QelTest");
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("QelTestAtom"), a);   // one reference left
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("QelTestAtom"), 0);
  EXPECT_EQ(GlobalDeleteAtom(a), a);             // unknown now
  EXPECT_EQ(GlobalGetAtomName(a, name, sizeof name), 0u);

  struct Case { const char* text; ATOM atom; };
  const Case cases[] = {{"#12", 12}, {"#49151", 0xBFFF}, {"#49152", 0}, {"#0", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(GlobalAddAtom(c.text), c.atom) << c.text;
  EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(300)), 300);
  EXPECT_EQ(GlobalGetAtomName(300, name, sizeof name), 4u);
  EXPECT_STREQ(name, "#300");
  std::string tooLong(256, 'x');
  EXPECT_EQ(GlobalAddAtom(tooLong.c_str()), 0);
}

TEST(WindowProps, NamesAndAtomsFindTheSameHandleUntilRemovedOrTheWindowGoes) {
  EnsureQApp();
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), "w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  HWND h = w.m_hWnd;
  auto* data = reinterpret_cast<HANDLE>(0x1234);
  EXPECT_EQ(GetProp(h, "Skin"), nullptr);
  EXPECT_TRUE(SetProp(h, "Skin", data));
  EXPECT_EQ(GetProp(h, "SKIN"), data);
  ATOM a = GlobalAddAtom("skin");
  EXPECT_EQ(GetProp(h, MAKEINTATOM(a)), data);
  EXPECT_TRUE(SetProp(h, MAKEINTATOM(7), reinterpret_cast<HANDLE>(7)));
  EXPECT_EQ(GetProp(h, "#7"), reinterpret_cast<HANDLE>(7));
  EXPECT_EQ(RemoveProp(h, "skin"), data);
  EXPECT_EQ(GetProp(h, "Skin"), nullptr);
  EXPECT_EQ(RemoveProp(h, "Skin"), nullptr);
  GlobalDeleteAtom(a);

  EXPECT_TRUE(SetProp(h, "Left", data));
  w.DestroyWindow();
  EXPECT_FALSE(SetProp(h, "Left", data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(GetProp(h, "Left"), nullptr);
  CWnd again;   // a new window has none, whatever handle it gets
  ASSERT_TRUE(again.CreateEx(0, AfxRegisterWndClass(0), "w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  EXPECT_EQ(GetProp(again.m_hWnd, "Left"), nullptr);
  again.DestroyWindow();
}

// A class procedure that sends itself a second message while handling the first.
LRESULT CALLBACK SelfSender(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_USER) return SendMessage(h, WM_USER + 1, 0, 0) + 1;
  if (msg == WM_USER + 1) return 10;
  return DefWindowProc(h, msg, w, l);
}

std::vector<UINT> g_subclassSaw;
LRESULT CALLBACK Subclass(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg >= WM_USER) g_subclassSaw.push_back(msg);
  if (msg == WM_USER + 1) return 100;   // the subclass answers the second itself
  auto old = reinterpret_cast<WNDPROC>(GetProp(h, "Old"));
  return CallWindowProc(old, h, msg, w, l);
}

TEST(WindowProps, ASubclassSeesWhatTheOwnProcedureSendsToItsWindow) {
  EnsureQApp();
  WNDCLASS wc{};
  wc.lpfnWndProc = SelfSender;
  wc.lpszClassName = "QelSelfSender";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND h = CreateWindowEx(0, "QelSelfSender", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 11);
  SetProp(h, "Old", reinterpret_cast<HANDLE>(GetWindowLongPtr(h, GWLP_WNDPROC)));
  SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass));
  // The class procedure's own send goes to the head of the chain again.
  EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 101);
  EXPECT_EQ(g_subclassSaw, (std::vector<UINT>{WM_USER, WM_USER + 1}));
  DestroyWindow(h);
}

}  // namespace
