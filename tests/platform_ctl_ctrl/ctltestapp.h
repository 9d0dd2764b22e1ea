// The Qt application of the control tests (offscreen), a top-level window that records the
// messages it receives, and small helpers for pictures and texts.
#pragma once

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sys/codepage.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/wndtest.h"

inline void EnsureQApp() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "qel_ctl_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  QelNoteUiThread();
}

struct LoggedMsg {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// A window that logs the messages of the given kinds it receives.
class CLogWnd : public CWnd {
public:
  std::vector<UINT> watch;
  std::vector<LoggedMsg> log;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (std::find(watch.begin(), watch.end(), m) != watch.end()) log.push_back(LoggedMsg{m, w, l});
    return CWnd::WindowProc(m, w, l);
  }
  std::vector<UINT> Messages() const {
    std::vector<UINT> out;
    for (const LoggedMsg& m : log) out.push_back(m.msg);
    return out;
  }
};

inline COLORREF PixelAt(const QImage& img, int x, int y) {
  QRgb c = img.pixel(x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Code page 950 bytes of a UTF-8 literal.
inline std::string Big5(const char8_t* s) {
  return QelFromUtf8(reinterpret_cast<const char*>(s), kQelAnsiCodePage);
}
