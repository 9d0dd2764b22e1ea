// CNumEdit, the input-filtering edit: a mode names the characters it takes (any, digits, a
// decimal number, or a file name's characters); a prompt shows while it is empty and unfocused;
// its own text and background colours.
#pragma once

#include <string>

#include "platform/ctl/controls.h"

enum NumEditMode {
  kEditAny = 0,
  kEditDigits = 1,     // 0-9
  kEditDecimal = 2,    // 0-9, one ".", a "-" in front
  kEditFileName = 5,   // anything but \ / : * ? " < > |
};
constexpr COLORREF kEditPromptColor = RGB(80, 80, 80);

class CNumEdit : public CEdit {
  DECLARE_DYNAMIC(CNumEdit)
 public:
  explicit CNumEdit(int mode = kEditAny);
  void SetMode(int mode) { m_mode = mode; }
  int GetMode() const { return m_mode; }
  // Shown in RGB(80, 80, 80) while the edit is empty and has no focus (display text; NULL or ""
  // ends the prompt mode).
  void SetPrompt(LPCSTR text);
  void SetColors(COLORREF text, COLORREF back);

  // Whether the mode takes character c typed into `text` (control characters always pass).
  static BOOL Accepts(int mode, unsigned char c, const std::string& text);
  // The length of the part of text the mode keeps: up to the first character it refuses.
  static size_t KeptLength(int mode, const std::string& text);

 protected:
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnPaint();
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg BOOL OnUpdateReflect();
  afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  int m_mode;
  std::string m_prompt;
  BOOL m_hasColors = FALSE;
  COLORREF m_text = 0, m_back = 0;
  CBrush m_brush;
  BOOL m_cutting = FALSE;
  BOOL m_lead = FALSE;   // the last character typed was a lead byte
};
