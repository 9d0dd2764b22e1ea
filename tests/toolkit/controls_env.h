// Helpers of the toolkit's control tests, on those of the control layer's tests: the widget
// application, a parent window that records the messages it gets, pixel counts, the test scheme.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../platform_ctl_ctrl/ctltestapp.h"
#include "platform/docview/winapp.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit_canvas.h"

// The control tests' names for the control layer's test helpers.
inline void EnsureWidgetApp() { EnsureQApp(); }
using Got = LoggedMsg;
inline bool operator==(const LoggedMsg& a, const LoggedMsg& b) {
  return a.msg == b.msg && a.wParam == b.wParam && a.lParam == b.lParam;
}
inline COLORREF Px(const QImage& img, int x, int y) { return PixelAt(img, x, y); }
// The display text (code page 950) of a UTF-8 literal.
inline std::string Disp(const char8_t* utf8) { return Big5(utf8); }

// A top-level window that records the messages in `watch` (WM_COMMAND with its id in wParam).
class CRecorder : public CLogWnd {
 public:
  std::vector<LoggedMsg>& got = log;
  BOOL Make(int w = 400, int h = 300) {
    return CreateEx(0, AfxRegisterWndClass(0), "recorder", WS_POPUP | WS_VISIBLE, 0, 0, w, h,
                    nullptr, nullptr);
  }
};

// How many pixels of the rectangle have the colour.
inline int CountColour(const QImage& img, const RECT& r, COLORREF c) {
  int n = 0;
  for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, img.height()); ++y)
    for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, img.width()); ++x)
      n += Px(img, x, y) == c;
  return n;
}

// How many pixels of the rectangle lie within `tolerance` of the colour in every channel (text is
// drawn antialiased).
inline int CountNear(const QImage& img, const RECT& r, COLORREF c, int tolerance = 60) {
  int n = 0;
  for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, img.height()); ++y)
    for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, img.width()); ++x) {
      const COLORREF p = Px(img, x, y);
      n += std::abs(int(GetRValue(p)) - int(GetRValue(c))) <= tolerance &&
           std::abs(int(GetGValue(p)) - int(GetGValue(c))) <= tolerance &&
           std::abs(int(GetBValue(p)) - int(GetBValue(c))) <= tolerance;
    }
  return n;
}

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetApp();
    UseTestScheme(RGB(0, 0, 0));
    g_DrawToolkit.CreateSchemeObjects();
    ASSERT_TRUE(parent.Make());
  }
  void TearDown() override {
    if (parent.m_hWnd) parent.DestroyWindow();
    QelTest::Pump();
  }
  CRecorder parent;
};
