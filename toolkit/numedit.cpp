// CNumEdit: typed characters filtered by the mode, changed text cut at the first refused
// character, the prompt painted over the empty edit, the colours through the reflected colour
// message.
#include "toolkit/numedit.h"

#include <cstring>

#include "platform/ctl/ctlmsgmap.h"
#include "platform/wnd/windc.h"
#include "toolkit/ctlcommon.h"
#include "platform/sys/cstring.h"

IMPLEMENT_DYNAMIC(CNumEdit, CEdit)

BEGIN_MESSAGE_MAP(CNumEdit, CEdit)
  ON_WM_CHAR()
  ON_WM_PAINT()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_CONTROL_REFLECT_EX(EN_UPDATE, OnUpdateReflect)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

namespace {
const char kFileRefused[] = "\\/:*?\"<>|";
}

CNumEdit::CNumEdit(int mode) : m_mode(mode) {}

void CNumEdit::SetPrompt(LPCSTR text) {
  m_prompt = text ? text : "";
  if (m_hWnd) Invalidate();
}

void CNumEdit::SetColors(COLORREF text, COLORREF back) {
  m_text = text;
  m_back = back;
  m_hasColors = TRUE;
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(back);
  if (m_hWnd) Invalidate();
}

BOOL CNumEdit::Accepts(int mode, unsigned char c, const std::string& text) {
  if (c < 0x20 || c == 0x7F) return TRUE;
  switch (mode) {
    case kEditDigits: return c >= '0' && c <= '9';
    case kEditDecimal:
      if (c >= '0' && c <= '9') return TRUE;
      if (c == '.') return text.find('.') == std::string::npos;
      return c == '-' && text.empty();
    case kEditFileName: return c >= 0x80 || !std::strchr(kFileRefused, c);
    default: return TRUE;
  }
}

size_t CNumEdit::KeptLength(int mode, const std::string& text) {
  if (mode == kEditAny) return text.size();
  std::string kept;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A double-byte character is one unit: its trail byte may be any value.
    const size_t n = QelIsLeadByte(c) && i + 1 < text.size() ? 2 : 1;
    if (n == 1 && !Accepts(mode, c, kept)) return i;
    if (n == 2 && mode != kEditFileName) return i;
    kept.append(text, i, n);
    i += n;
  }
  return text.size();
}

void CNumEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  CString now;
  GetWindowText(now);
  int from = 0, to = 0;
  GetSel(from, to);
  std::string text(now.GetString());
  // The text the character lands in: the selection is replaced.
  if (to > from && static_cast<size_t>(to) <= text.size()) text.erase(from, to - from);
  else text = text.substr(0, static_cast<size_t>(from));
  const auto c = static_cast<unsigned char>(ch);
  // The second byte of a double-byte character goes with its first, whatever its value (a Big5
  // trail byte may be "\\" or "|").
  if (m_lead) {
    m_lead = FALSE;
    CEdit::OnChar(ch, repeat, flags);
    return;
  }
  if (QelIsLeadByte(c)) {
    if (m_mode != kEditAny && m_mode != kEditFileName) return;
    m_lead = TRUE;
  } else if (!Accepts(m_mode, c, text)) {
    return;
  }
  CEdit::OnChar(ch, repeat, flags);
}

BOOL CNumEdit::OnUpdateReflect() {
  if (m_mode == kEditAny || m_cutting) return FALSE;
  CString now;
  GetWindowText(now);
  const std::string text(now.GetString());
  const size_t keep = KeptLength(m_mode, text);
  if (keep < text.size()) {
    m_cutting = TRUE;
    SetWindowText(text.substr(0, keep).c_str());
    SetSel(static_cast<int>(keep), static_cast<int>(keep));
    m_cutting = FALSE;
  }
  return FALSE;
}

HBRUSH CNumEdit::CtlColor(CDC* dc, UINT) {
  if (!m_hasColors) return nullptr;
  dc->SetTextColor(m_text);
  dc->SetBkColor(m_back);
  return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}

void CNumEdit::OnSetFocus(CWnd* old) {
  CEdit::OnSetFocus(old);
  if (!m_prompt.empty()) Invalidate();
}

void CNumEdit::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  if (!m_prompt.empty()) Invalidate();
}

void CNumEdit::OnPaint() {
  if (m_prompt.empty() || GetWindowTextLength() > 0 || GetFocus() == this) {
    Default();
    return;
  }
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  HBRUSH brush = ParentColorBrush(this, &dc, WM_CTLCOLOREDIT);
  if (m_hasColors) brush = static_cast<HBRUSH>(m_brush.GetSafeHandle());
  if (brush)
    ::FillRect(dc.GetSafeHdc(), &r, brush);
  else
    dc.FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
  CFont* old = dc.SelectObject(GetFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kEditPromptColor);
  r.left += 2;
  dc.DrawText(m_prompt.c_str(), static_cast<int>(m_prompt.size()), &r,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (old) dc.SelectObject(old);
}
