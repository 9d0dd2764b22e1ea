// CFlatColorButton, the owner-drawn flat button: its own text, background and hover colours, a
// font of the caller's, framed or not.
#pragma once

#include "platform/ctl/controls.h"

enum FlatButtonStyle { kFlatFramed = 0, kFlatPlain = 1 };

class CFlatColorButton : public CButton {
  DECLARE_DYNAMIC(CFlatColorButton)
 public:
  CFlatColorButton();
  // Adds the owner-draw style.
  BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetTextColor(COLORREF color);
  void SetBkColor(COLORREF color);
  // The background while the mouse is over the button.
  void SetHotColor(COLORREF color);
  void SetStyle(int style);
  BOOL IsHot() const { return m_hot; }
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  COLORREF m_text = RGB(0, 0, 0), m_back = RGB(240, 240, 240), m_hotBack = RGB(210, 210, 210);
  int m_style = kFlatFramed;
  BOOL m_hot = FALSE, m_tracking = FALSE;
};
