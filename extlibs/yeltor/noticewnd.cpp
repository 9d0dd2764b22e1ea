// CNoticeWnd: the passing notice's window, sized to its text, painted in the notice colours and
// closed by its timer or a click; it deletes itself when its window is gone. Its texts come
// converted for display, as the frame passes them (ToTradStr), and are drawn as they are.
#include "extlibs/yeltor/noticewnd.h"

#include <QApplication>

#include <algorithm>
#include <set>
#include <string>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdiobj.h"
#include "platform/win/wingdi.h"
#include "platform/win/winuser.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"

namespace {

constexpr UINT_PTR kCloseTimer = 1;
constexpr int kPad = 10;
constexpr int kMaxTextWidth = 360;
constexpr COLORREF kBack = RGB(255, 255, 225), kBorder = RGB(118, 118, 118), kInk = RGB(0, 0, 0);

class CNoticeWnd;
std::set<CNoticeWnd*> g_notices;

class CNoticeWnd : public CWnd {
 public:
  CNoticeWnd(const char* title, const char* text)
      : m_title(title ? title : ""), m_text(text) {
    g_notices.insert(this);
  }
  ~CNoticeWnd() override { g_notices.erase(this); }

  BOOL Make(int seconds, int x, int y) {
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), m_text.c_str(), WS_POPUP, 0, 0, 1, 1,
                  nullptr, nullptr))
      return FALSE;
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    m_font.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_bold.CreateFontIndirect(&lf);
    const CSize size = Measure();
    if (x == 0 && y == 0) {
      RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
      x = work.right - size.cx;
      y = work.bottom - size.cy;
    }
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetTimer(kCloseTimer, static_cast<UINT>(std::max(seconds, 1)) * 1000u, nullptr);
    return TRUE;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT: Paint(); return 0;
      case WM_ERASEBKGND: return 1;
      case WM_TIMER:
        if (wParam == kCloseTimer) {
          DestroyWindow();
          return 0;
        }
        break;
      case WM_LBUTTONDOWN: DestroyWindow(); return 0;
      default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void PostNcDestroy() override { delete this; }

 private:
  // The title's and the text's rectangles (client coordinates) and the window's size.
  CSize Measure() {
    CClientDC dc(this);
    m_titleRect.SetRect(kPad, kPad, kPad + kMaxTextWidth, kPad);
    if (!m_title.empty()) {
      CFont* old = dc.SelectObject(&m_bold);
      dc.DrawText(m_title.c_str(), -1, &m_titleRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
      dc.SelectObject(old);
    }
    const int top = m_title.empty() ? kPad : m_titleRect.bottom + kPad / 2;
    m_textRect.SetRect(kPad, top, kPad + kMaxTextWidth, top);
    CFont* old = dc.SelectObject(&m_font);
    dc.DrawText(m_text.c_str(), -1, &m_textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    dc.SelectObject(old);
    const int titleRight = m_title.empty() ? 0 : static_cast<int>(m_titleRect.right);
    const int right = std::max(static_cast<int>(m_textRect.right), titleRight);
    return CSize(right + kPad, m_textRect.bottom + kPad);
  }

  void Paint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush back(kBack);
    dc.FillRect(&client, &back);
    CBrush border(kBorder);
    dc.FrameRect(&client, &border);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kInk);
    CFont* old = dc.SelectObject(&m_bold);
    if (!m_title.empty()) dc.DrawText(m_title.c_str(), -1, &m_titleRect, DT_WORDBREAK | DT_NOPREFIX);
    dc.SelectObject(&m_font);
    dc.DrawText(m_text.c_str(), -1, &m_textRect, DT_WORDBREAK | DT_NOPREFIX);
    dc.SelectObject(old);
  }

  std::string m_title, m_text;
  CFont m_font, m_bold;
  CRect m_titleRect, m_textRect;
};

}  // namespace

HWND ShowPassingNotice(const char* title, const char* text, int seconds, int x, int y) {
  if (!text || !*text) return nullptr;
  // A host without the window layer's application (a tool, a test) gets no notice.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  auto* wnd = new CNoticeWnd(title, text);
  if (!wnd->Make(seconds, x, y)) {
    if (wnd->GetSafeHwnd()) {
      wnd->DestroyWindow();   // deletes it
    } else {
      delete wnd;
    }
    return nullptr;
  }
  return wnd->GetSafeHwnd();
}

int OpenNoticeCount() { return static_cast<int>(g_notices.size()); }

void CloseAllNotices() {
  const std::set<CNoticeWnd*> shown = g_notices;
  for (CNoticeWnd* w : shown)
    if (w->GetSafeHwnd()) w->DestroyWindow();
}
