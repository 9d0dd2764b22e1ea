// CColorStatic: text and background through the reflected colour message; fonts of its own.
#include "toolkit/colorstatic.h"

#include "platform/ctl/ctlmsgmap.h"

// Keeps a text colour, a background colour with its brush, and a font, and supplies the colours
// whenever the parent's colour message is reflected to CtlColor. The colour setters store first
// and repaint only if the window exists, so they also work before creation, while SetText needs
// the window. Brush and font are members because the control goes on using them after the call
// that made them.
IMPLEMENT_DYNAMIC(CColorStatic, CStatic)

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CColorStatic::CColorStatic() = default;

void CColorStatic::SetText(LPCSTR text) {
  if (!m_hWnd) return;
  SetWindowText(text ? text : "");
  Invalidate();
}

void CColorStatic::SetTextColor(COLORREF color) {
  m_text = color;
  if (m_hWnd) Invalidate();
}

void CColorStatic::SetBkColor(COLORREF color) {
  m_back = color;
  m_brush.DeleteObject();
  if (color != CLR_NONE) m_brush.CreateSolidBrush(color);
  if (m_hWnd) Invalidate();
}

void CColorStatic::SetTextFont(LPCSTR face, int height, BOOL bold) {
  LOGFONT lf{};
  if (CFont* now = GetFont()) now->GetLogFont(&lf);
  CFont font;
  if (!MakeLookFont(&font, face && *face ? face : (lf.lfFaceName[0] ? lf.lfFaceName : nullptr),
                    height, bold))
    return;
  // The new font is complete before the old one goes, so a failed creation leaves the label
  // unchanged.
  m_font.DeleteObject();
  m_font.Attach(font.Detach());
  SetFont(&m_font);
}

void CColorStatic::SetBold(BOOL bold) {
  LOGFONT lf{};
  CFont* now = GetFont();
  // Without a readable current font only the height needs a default; the rest of lf stays zero.
  if (!now || !now->GetLogFont(&lf)) lf.lfHeight = -12;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  CFont font;
  if (!font.CreateFontIndirect(&lf)) return;
  m_font.DeleteObject();
  m_font.Attach(font.Detach());
  SetFont(&m_font);
}

HBRUSH CColorStatic::CtlColor(CDC* dc, UINT) {
  dc->SetTextColor(m_text);
  if (m_back == CLR_NONE) {
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
  dc->SetBkColor(m_back);
  return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}
