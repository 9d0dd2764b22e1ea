// COwnerCombo, the owner-drawn combo box of line properties: each item is drawn from its item
// data, 0 to 4 a line of pen style 0 to 4, 5 to 14 a solid line 1 to 10 pixels wide.
#pragma once

#include "platform/ctl/controls.h"

constexpr int kComboStyleItems = 5;     // item data 0..4: pen styles
constexpr int kComboWidthFirst = 5;     // item data 5..14: widths 1..10

class COwnerCombo : public CComboBox {
  DECLARE_DYNAMIC(COwnerCombo)
 public:
  // Adds the fixed owner-draw style (a drop-down list).
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The pen style and width an item's data stands for (FALSE for other data).
  static BOOL LineOf(DWORD_PTR data, int* penStyle, int* width);
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
};
