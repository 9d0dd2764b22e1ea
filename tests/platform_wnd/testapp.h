// The Qt application of the window-layer tests (offscreen) and a window that records the
// messages it receives.
#pragma once

#include <QApplication>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/wnd/wnd.h"
#include "platform/wnd/wndtest.h"

inline void EnsureQApp() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "qel_wnd_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  QelNoteUiThread();
}

struct LoggedMsg {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Messages of the layer's own bookkeeping that most tests do not look at.
inline bool IsNoise(UINT m) {
  switch (m) {
    case WM_NCHITTEST: case WM_SETCURSOR: case WM_GETMINMAXINFO: case WM_NCACTIVATE:
    case WM_ACTIVATEAPP: case WM_WINDOWPOSCHANGING: case WM_WINDOWPOSCHANGED: case WM_GETTEXT:
    case WM_GETTEXTLENGTH: case WM_SETTEXT: case WM_ERASEBKGND: case WM_CAPTURECHANGED:
    case WM_ENABLE: case WM_GETFONT: case WM_GETICON: case WM_NCPAINT:
      return true;
    default:
      return false;
  }
}

// A window that logs every message (noise filtered unless asked) into a shared log.
class CLogWnd : public CWnd {
public:
  explicit CLogWnd(std::vector<LoggedMsg>* log, bool all = false) : m_log(log), m_all(all) {}
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m_log && (m_all || !IsNoise(m))) m_log->push_back(LoggedMsg{m_hWnd, m, w, l});
    return CWnd::WindowProc(m, w, l);
  }
  std::vector<LoggedMsg>* m_log;
  bool m_all;
};

// The messages of one window, in order.
inline std::vector<UINT> MessagesOf(const std::vector<LoggedMsg>& log, HWND h,
                                    std::initializer_list<UINT> only = {}) {
  std::vector<UINT> out;
  for (const LoggedMsg& m : log)
    if (m.hwnd == h && (only.size() == 0 || std::find(only.begin(), only.end(), m.msg) != only.end()))
      out.push_back(m.msg);
  return out;
}

// UTF-8 literals (char8_t) as the byte strings the layer's UTF-8 calls take.
inline const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
