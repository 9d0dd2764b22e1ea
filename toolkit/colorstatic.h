// CColorStatic, a label in colours of its own (a transparent background by default), with its
// own font face and size or a bold form of the font it was given.
#pragma once

#include "platform/ctl/controls.h"
#include "toolkit/ctlcommon.h"

class CColorStatic : public CStatic {
  DECLARE_DYNAMIC(CColorStatic)
 public:
  CColorStatic();
  // Display text; repaints.
  void SetText(LPCSTR text);
  void SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return m_text; }
  // CLR_NONE: the parent's picture shows through.
  void SetBkColor(COLORREF color);
  // A font of this face and logical height (NULL face: keep the current face).
  void SetTextFont(LPCSTR face, int height, BOOL bold = FALSE);
  // The current font made bold or normal.
  void SetBold(BOOL bold);

 protected:
  afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF m_text = RGB(0, 0, 0);
  COLORREF m_back = CLR_NONE;
  CBrush m_brush;
  CFont m_font;
};
