// The program's look handed to a module's units: the unit colour record (160 bytes) and the
// trading-unit record (722 bytes) built from the program's current colour scheme. A module's
// pages paint their background and texts with it once it has been given; before that they keep
// the system look.
#pragma once

#include "platform/win/wintypes.h"

struct ModuleUnitColors { BYTE b[160]; };
struct ModuleTradeScheme { BYTE b[722]; };

class CUnitLook {
 public:
  CUnitLook() = default;
  ~CUnitLook();
  CUnitLook(const CUnitLook&) = delete;
  CUnitLook& operator=(const CUnitLook&) = delete;

  // Takes the records and repaints the page (and its children) when one is given.
  void Take(const ModuleUnitColors& colors, const ModuleTradeScheme& trade, HWND page);
  // Back to the system look.
  void Forget();
  bool IsSet() const { return m_set; }
  COLORREF Background() const { return m_background; }   // the trading record's grid background
  COLORREF Text() const { return m_text; }               // its text colour
  // Answers WM_ERASEBKGND and the WM_CTLCOLOR* messages of a page with the look; false (nothing
  // done) before the look is given or for other messages.
  bool Paint(HWND page, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

 private:
  bool m_set = false;
  COLORREF m_background = 0, m_text = 0;
  HBRUSH m_brush = nullptr;
};
