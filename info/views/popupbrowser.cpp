// CPopIEDlg: the pop-up browser window with its caption and page.
#include "info/views/popupbrowser.h"

#include "app/util/tradstr.h"
#include "platform/wnd/winapi.h"

CPopIEDlg::CPopIEDlg() = default;

CPopIEDlg::~CPopIEDlg() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CPopIEDlg::Open(CWnd* owner, const std::string& title, const std::string& url, int width,
                     int height) {
  if (width <= 0 || height <= 0) width = 800, height = 600;
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  const int x = sw > width ? (sw - width) / 2 : 0, y = sh > height ? (sh - height) / 2 : 0;
  if (!GetSafeHwnd()) {
    LPCSTR cls = AfxRegisterWndClass(0);
    if (!CreateEx(0, cls, ToTradStr(title.c_str()),
                  WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN, x, y, width,
                  height, owner ? owner->GetSafeHwnd() : nullptr, nullptr))
      return FALSE;
    CRect rc;
    GetClientRect(&rc);
    if (!m_page.Create(this, rc, 1)) return FALSE;
  } else {
    SetWindowText(ToTradStr(title.c_str()));
    MoveWindow(x, y, width, height);
  }
  if (!m_page.Navigate(url)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

LRESULT CPopIEDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (m_page.GetSafeHwnd()) m_page.MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_CLOSE:
      // Closing hides the window: its owner keeps it for the next page.
      ShowWindow(SW_HIDE);
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
