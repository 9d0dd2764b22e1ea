#include "extlibs/jelk/unitlook.h"

#include "platform/win/wingdi.h"
#include "platform/wnd/winapi.h"

namespace {

COLORREF At(const BYTE* r, int offset) {
  return static_cast<COLORREF>(r[offset] | (r[offset + 1] << 8) | (r[offset + 2] << 16) |
                               (static_cast<DWORD>(r[offset + 3]) << 24));
}

}  // namespace

CUnitLook::~CUnitLook() { Forget(); }

void CUnitLook::Forget() {
  if (m_brush) DeleteObject(m_brush);
  m_brush = nullptr;
  m_set = false;
}

void CUnitLook::Take(const ModuleUnitColors& colors, const ModuleTradeScheme& trade, HWND page) {
  (void)colors;
  m_background = At(trade.b, 0);
  m_text = At(trade.b, 8);
  Forget();
  m_brush = CreateSolidBrush(m_background);
  m_set = true;
  if (page && IsWindow(page)) RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool CUnitLook::Paint(HWND page, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  (void)lParam;
  if (!m_set || !m_brush) return false;
  const HDC dc = reinterpret_cast<HDC>(wParam);
  switch (message) {
    case WM_ERASEBKGND: {
      RECT rc;
      GetClientRect(page, &rc);
      FillRect(dc, &rc, m_brush);
      *result = 1;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
      SetTextColor(dc, m_text);
      SetBkColor(dc, m_background);
      *result = reinterpret_cast<LRESULT>(m_brush);
      return true;
    default:
      return false;
  }
}
