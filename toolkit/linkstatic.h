// CLinkStatic, a label that acts as a link: drawn in its link colours (the second while the
// mouse is over it), optionally underlined, with the hand cursor; a click sends the message
// set with SetLinkTarget to its window.
#pragma once

#include "platform/ctl/controls.h"

class CLinkStatic : public CStatic {
  DECLARE_DYNAMIC(CLinkStatic)
 public:
  CLinkStatic();
  // The click sends `message` with the control id as wParam.
  void SetLinkTarget(CWnd* target, UINT message);
  void SetUnderline(BOOL underline);
  void SetColors(COLORREF normal, COLORREF hover);
  BOOL IsHover() const { return m_hover; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateFont();
  CWnd* m_target = nullptr;
  UINT m_message = 0;
  BOOL m_underline = TRUE;
  COLORREF m_normal = RGB(0, 0, 255), m_hoverColor = RGB(255, 0, 0);
  BOOL m_hover = FALSE, m_tracking = FALSE, m_down = FALSE;
  CFont m_font;
  HFONT m_base = nullptr;   // the font given, of which the link draws a copy
  BOOL m_settingFont = FALSE;
};
