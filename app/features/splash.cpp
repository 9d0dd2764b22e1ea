// The splash window: one picture, topmost, centred; any click or key closes it, as does its timer.
#include "app/features/splash.h"

#include <string>

#include "app/appdirs.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/shownow.h"
#include "platform/wnd/windc.h"

CSplashWnd* g_pSplashWnd = nullptr;

namespace {
constexpr const char* kSplashClass = "QelSplashWnd";
}

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CSplashWnd::LoadPicture(LPCSTR path) {
  if (!m_bitmap.QelLoadFile(path)) return FALSE;
  BITMAP bm{};
  m_bitmap.GetBitmap(&bm);
  m_width = bm.bmWidth;
  m_height = bm.bmHeight;
  return m_width > 0 && m_height > 0;
}

BOOL CSplashWnd::Make(CWnd* parent) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &::DefWindowProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kSplashClass;
  AfxRegisterClass(&wc);
  if (!CreateEx(0, kSplashClass, "", WS_POPUP | WS_VISIBLE, 0, 0, m_width, m_height,
                parent ? parent->GetSafeHwnd() : nullptr, nullptr))
    return FALSE;
  CenterWindow();
  UpdateWindow();
  // The loading that follows does not pump: the picture must be on the screen before it starts.
  QelShowWindowNow(m_hWnd, 1000);
  return TRUE;
}

int CSplashWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetTimer(kTimerClose, kClosePeriod, nullptr);
  return 0;
}

void CSplashWnd::OnPaint() {
  CPaintDC dc(this);
  CDC mem;
  if (!mem.CreateCompatibleDC(&dc)) return;
  CBitmap* old = mem.SelectObject(&m_bitmap);
  dc.BitBlt(0, 0, m_width, m_height, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

void CSplashWnd::OnTimer(UINT_PTR id) {
  if (id != kTimerClose) return CWnd::OnTimer(id);
  KillTimer(kTimerClose);
  HideSplash();
}

void CSplashWnd::PostNcDestroy() {
  m_bitmap.DeleteObject();
  if (g_pSplashWnd == this) g_pSplashWnd = nullptr;
  delete this;
}

void ShowSplash(CWnd* parent) {
  if (g_pSplashWnd) return;
  auto* wnd = new CSplashWnd;
  const std::string path = std::string(g_ProgramDir) + "load.bmp";
  if (!wnd->LoadPicture(path.c_str())) {
    delete wnd;
    return;
  }
  g_pSplashWnd = wnd;
  if (!wnd->Make(parent)) {
    g_pSplashWnd = nullptr;
    delete wnd;
  }
}

void HideSplash() {
  if (!g_pSplashWnd) return;
  CSplashWnd* wnd = g_pSplashWnd;
  g_pSplashWnd = nullptr;
  wnd->DestroyWindow();   // frees itself
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->UpdateWindow();
}

int SplashFilterMessage(const MSG* msg) {
  if (!g_pSplashWnd || !msg) return 0;
  switch (msg->message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      HideSplash();
      return 1;
    default:
      return 0;
  }
}
