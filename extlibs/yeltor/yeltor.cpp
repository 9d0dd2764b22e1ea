// The programmatic-trading frame Yeltor.dll: start-up checks, the message hook that consumes
// nothing, the passing notices, and the caption bar's menu windows.
#include "extlibs/yeltor/yeltor.h"

#include <cstring>
#include <string>

#include "extlibs/yeltor/noticewnd.h"
#include "platform/sys/files.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/windc.h"

namespace {
bool g_started = false;
}  // namespace

QEL_EXPORT BOOL Yeltor_Init(const char* programDir) {
  if (programDir == nullptr || *programDir == 0 || !QelIsDirectory(programDir)) return FALSE;
  g_started = true;
  return TRUE;
}

QEL_EXPORT void Yeltor_Exit() {
  CloseAllNotices();
  g_started = false;
}

QEL_EXPORT int Yeltor_GetVersion(float* version, char* build, int size) {
  if (version != nullptr) *version = 1.0f;
  if (build != nullptr && size > 0) {
    std::strncpy(build, "Yeltor 1.0", static_cast<size_t>(size) - 1);
    build[size - 1] = 0;
  }
  return 1;
}

QEL_EXPORT BOOL TFrame_DllPreTranslateMessage(void* msg) { return FALSE; }

QEL_EXPORT int TFrame_ShowNotify(HWND owner, const char* title, const char* text, int kind,
                                 int flags, int seconds, int x, int y, int reserved) {
  return ShowPassingNotice(title, text, seconds, x, y) ? 1 : 0;
}

namespace {

// A flat text button on the caption bar: its text, a hand cursor, a frame while the pointer is over
// it; a click asks the bar to run its address.
class CTFrameMenuWnd : public CWnd, public ITFrameMenuWnd {
 public:
  CTFrameMenuWnd(HWND bar, int id, const char* text, const char* url, int width)
      : m_bar(bar), m_id(id), m_text(text ? text : ""), m_url(url ? url : ""), m_width(width) {}

  BOOL Make() {
    WNDCLASS wc{};
    wc.lpfnWndProc = &::DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_HAND);
    wc.lpszClassName = "Yeltor_MenuWnd";
    AfxRegisterClass(&wc);
    if (!CreateEx(0, "Yeltor_MenuWnd", m_text.c_str(), WS_CHILD, CRect(0, 0, 0, 0), CWnd::FromHandle(m_bar),
                  static_cast<UINT>(m_id)))
      return FALSE;
    if (m_width <= 0) {
      CClientDC dc(this);
      m_width = dc.GetTextExtent(m_text.c_str(), static_cast<int>(m_text.size())).cx + 12;
      if (m_width < 40) m_width = 40;
    }
    return TRUE;
  }
  void Place(int left, int top, int right, int bottom, int, int, int) override {
    if (right <= left || bottom <= top) {
      ShowWindow(SW_HIDE);
      return;
    }
    MoveWindow(left, top, right - left, bottom - top);
    ShowWindow(SW_SHOWNA);
  }
  int Width() override { return m_width; }
  const char* Url() override { return m_url.c_str(); }
  HWND Window() override { return m_hWnd; }
  ~CTFrameMenuWnd() override {
    if (m_hWnd) DestroyWindow();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT: {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, m_hot ? RGB(90, 135, 200) : RGB(50, 90, 150));
        if (m_hot) dc.Draw3dRect(&r, RGB(200, 220, 245), RGB(30, 50, 90));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 255));
        dc.DrawText(m_text.c_str(), static_cast<int>(m_text.size()), &r,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        return 0;
      }
      case WM_MOUSEMOVE:
        if (!m_hot) {
          m_hot = TRUE;
          Invalidate(FALSE);
          TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hWnd, 0};
          TrackMouseEvent(&t);
        }
        return 0;
      case WM_MOUSELEAVE:
        m_hot = FALSE;
        Invalidate(FALSE);
        return 0;
      case WM_LBUTTONUP:
        if (!m_url.empty())
          ::PostMessage(m_bar, kMsgTFrameMenuWndClick, static_cast<WPARAM>(m_id),
                        reinterpret_cast<LPARAM>(static_cast<ITFrameMenuWnd*>(this)));
        return 0;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }

 private:
  HWND m_bar;
  int m_id;
  std::string m_text, m_url;
  int m_width;
  BOOL m_hot = FALSE;
};

}  // namespace

QEL_EXPORT void* TFrame_CreateMenuWnd(HWND bar, HWND mainWnd, int id, int kind, const char* text,
                                      const char* url, int width) {
  (void)mainWnd;
  (void)kind;
  if (!bar || !::IsWindow(bar)) return nullptr;
  auto* w = new CTFrameMenuWnd(bar, id, text, url, width);
  if (!w->Make()) {
    delete w;
    return nullptr;
  }
  return static_cast<ITFrameMenuWnd*>(w);
}

QEL_EXPORT void TFrame_DeleteMenuWnd(void** wnd) {
  if (wnd == nullptr) return;
  delete static_cast<ITFrameMenuWnd*>(*wnd);
  *wnd = nullptr;
}
