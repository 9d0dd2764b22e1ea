// CFlatColorButton: hover tracking and the drawing of the owner-drawn button.
#include "toolkit/flatcolorbutton.h"

#include <cstring>

#include "toolkit/ctlcommon.h"

IMPLEMENT_DYNAMIC(CFlatColorButton, CButton)

CFlatColorButton::CFlatColorButton() = default;

BOOL CFlatColorButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent,
                              UINT id) {
  // The button type is a value in the low four bits, not a set of flags, so the caller's type is
  // cleared first: BS_GROUPBOX (7) merely OR-ed with BS_OWNERDRAW (0xB) would give 0xF.
  style = (style & ~0xFu) | BS_OWNERDRAW;
  return CButton::Create(caption, style, rect, parent, id);
}

void CFlatColorButton::SetTextColor(COLORREF color) {
  m_text = color;
  // The colours may be set before Create; the first drawing then picks them up.
  if (m_hWnd) Invalidate();
}

void CFlatColorButton::SetBkColor(COLORREF color) {
  m_back = color;
  if (m_hWnd) Invalidate();
}

void CFlatColorButton::SetHotColor(COLORREF color) {
  m_hotBack = color;
  if (m_hWnd) Invalidate();
}

void CFlatColorButton::SetStyle(int style) {
  m_style = style == kFlatPlain ? kFlatPlain : kFlatFramed;
  if (m_hWnd) Invalidate();
}

LRESULT CFlatColorButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the first move after entering repaints. A leave request is used up by its WM_MOUSELEAVE,
  // so clearing m_tracking there lets the next entry ask again.
  if (message == WM_MOUSEMOVE && !m_hot) {
    m_hot = TRUE;
    Invalidate();
    if (!m_tracking) m_tracking = TrackMouseLeave(m_hWnd);
  } else if (message == WM_MOUSELEAVE) {
    m_tracking = FALSE;
    m_hot = FALSE;
    Invalidate();
  }
  return CButton::WindowProc(message, wParam, lParam);
}

void CFlatColorButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (!dc) return;
  CRect r = dis->rcItem;
  const BOOL pressed = (dis->itemState & ODS_SELECTED) != 0;
  const BOOL disabled = (dis->itemState & ODS_DISABLED) != 0;
  // A press from the keyboard also shows the hover colour, though the mouse is elsewhere.
  dc->FillSolidRect(&r, m_hot || pressed ? m_hotBack : m_back);
  if (m_style == kFlatFramed) dc->Draw3dRect(&r, m_text, m_text);
  CString caption;
  GetWindowText(caption);
  CRect tr = r;
  // Only the caption's copy of the rectangle shifts; frame and focus mark stay in place.
  if (pressed) tr.OffsetRect(1, 1);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(disabled ? GetSysColor(COLOR_GRAYTEXT) : m_text);
  dc->DrawText(caption, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (dis->itemState & ODS_FOCUS) {
    CRect fr = r;
    fr.DeflateRect(3, 3);
    dc->DrawFocusRect(&fr);
  }
}
