// OwnerDrawListBox, the owner-drawn list box: one line an item, its text colour chosen by the
// item data, the selected item in dark blue with yellow text.
#pragma once

#include "platform/ctl/controls.h"

constexpr int kOwnerListItemHeight = 19;

class OwnerDrawListBox : public CListBox {
  DECLARE_DYNAMIC(OwnerDrawListBox)
 public:
  // Adds the fixed owner-draw and string styles.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Item data 0 black, 1 RGB(64, 0, 128), 2 red, 3 blue, 4 RGB(0, 0, 128), 5 RGB(128, 0, 0);
  // any other value as 0.
  static COLORREF TextColorOf(DWORD_PTR data);
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
};
