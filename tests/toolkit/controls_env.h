// Helpers of the toolkit's control tests: the widget application on the offscreen platform, a
// parent window that records the messages it gets, and the test scheme made current.
#pragma once

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/docview/winapp.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/msgqueue.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/wndtest.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit_canvas.h"

inline void EnsureWidgetApp() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "qel_toolkit_ctl_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  QelNoteUiThread();
}

struct Got {
  UINT msg;
  WPARAM w;
  LPARAM l;
  bool operator==(const Got& o) const { return msg == o.msg && w == o.w && l == o.l; }
};

// A top-level window that records every message in `watch` (with WM_COMMAND's id in w).
class CRecorder : public CWnd {
 public:
  std::vector<UINT> watch;
  std::vector<Got> got;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (std::find(watch.begin(), watch.end(), m) != watch.end()) got.push_back(Got{m, w, l});
    return CWnd::WindowProc(m, w, l);
  }
  BOOL Make(int w = 400, int h = 300) {
    return CreateEx(0, AfxRegisterWndClass(0), "recorder", WS_POPUP | WS_VISIBLE, 0, 0, w, h,
                    nullptr, nullptr);
  }
};

// The GB literal converted to display text (code page 950).
inline std::string Disp(const char8_t* utf8) {
  return QelFromUtf8(reinterpret_cast<const char*>(utf8), kQelAnsiCodePage);
}

inline COLORREF Px(const QImage& img, int x, int y) {
  QRgb c = img.pixel(x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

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
