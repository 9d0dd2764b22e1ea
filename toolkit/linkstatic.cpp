// CLinkStatic: hit testing as a client area (statics pass clicks through otherwise), the hand
// cursor (cursor resource 322, else the system's), hover tracking, the click and the colours.
#include "toolkit/linkstatic.h"

#include "platform/ctl/ctlmsgmap.h"
#include "toolkit/ctlcommon.h"
#include "platform/sys/resource.h"
#include "toolkit/programcursors.h"

// Turns a static label into a clickable link by handling its mouse messages in WindowProc. Hover
// state drives the colour that CtlColor hands back, and a click is sent to the target window. The
// font on show is an own copy of m_base with the underline applied, rebuilt by UpdateFont whenever
// the target or underline is set.
IMPLEMENT_DYNAMIC(CLinkStatic, CStatic)

BEGIN_MESSAGE_MAP(CLinkStatic, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CLinkStatic::CLinkStatic() = default;

void CLinkStatic::SetLinkTarget(CWnd* target, UINT message) {
  m_target = target;
  m_message = message;
  // Taken once only: later GetFont would return the link's own underlined copy.
  if (!m_base)
    if (CFont* now = GetFont()) m_base = static_cast<HFONT>(now->GetSafeHandle());
  UpdateFont();
}

void CLinkStatic::SetUnderline(BOOL underline) {
  m_underline = underline;
  if (!m_base && m_hWnd)
    if (CFont* now = GetFont()) m_base = static_cast<HFONT>(now->GetSafeHandle());
  UpdateFont();
}

void CLinkStatic::SetColors(COLORREF normal, COLORREF hover) {
  m_normal = normal;
  m_hoverColor = hover;
  if (m_hWnd) Invalidate();
}

void CLinkStatic::UpdateFont() {
  if (!m_hWnd) return;
  LOGFONT lf{};
  CFont* base = m_base ? CFont::FromHandle(m_base) : nullptr;
  if (!base || !base->GetLogFont(&lf)) lf.lfHeight = -12;
  lf.lfUnderline = m_underline ? 1 : 0;
  CFont font;
  if (!font.CreateFontIndirect(&lf)) return;
  // SetFont comes back through WindowProc as WM_SETFONT; the flag stops the copy being recorded as
  // m_base.
  m_settingFont = TRUE;
  CStatic::SetFont(&font, TRUE);
  m_settingFont = FALSE;
  // The static now draws with the new handle; the old copy goes.
  m_font.DeleteObject();
  // Detach hands the handle to m_font, so the local font's destructor does not delete what the
  // label draws with.
  m_font.Attach(font.Detach());
}

LRESULT CLinkStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_SETCURSOR:
      ::SetCursor(GetProgramCursor(kCursorHand));
      return TRUE;
    case WM_SETFONT:
      if (!m_settingFont) m_base = reinterpret_cast<HFONT>(wParam);
      break;
    case WM_MOUSEMOVE:
      if (!m_hover) {
        m_hover = TRUE;
        Invalidate();
      }
      // A leave request is good for one WM_MOUSELEAVE, so it is made again after each leave.
      if (!m_tracking) m_tracking = TrackMouseLeave(m_hWnd);
      return 0;
    case WM_MOUSELEAVE:
      m_tracking = FALSE;
      m_hover = FALSE;
      Invalidate();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      m_down = TRUE;
      return 0;
    case WM_LBUTTONUP: {
      // A click needs both a press on the label and a release inside it.
      const BOOL click = m_down;
      m_down = FALSE;
      CRect r;
      GetClientRect(&r);
      CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      if (click && r.PtInRect(pt) && m_target && ::IsWindow(m_target->GetSafeHwnd()) && m_message)
        m_target->SendMessage(m_message, static_cast<WPARAM>(GetDlgCtrlID()), 0);
      return 0;
    }
    default:
      break;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}

HBRUSH CLinkStatic::CtlColor(CDC* dc, UINT) {
  dc->SetTextColor(m_hover ? m_hoverColor : m_normal);
  dc->SetBkMode(TRANSPARENT);
  // With no background brush the parent shows through the label.
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}
