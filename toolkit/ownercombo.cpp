// COwnerCombo: the line an item's data stands for, and its drawing.
#include "toolkit/ownercombo.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(COwnerCombo, CComboBox)

BOOL COwnerCombo::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  style &= ~static_cast<DWORD>(CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS);
  return CComboBox::Create(style | CBS_OWNERDRAWFIXED | CBS_DROPDOWNLIST, rect, parent, id);
}

BOOL COwnerCombo::LineOf(DWORD_PTR data, int* penStyle, int* width) {
  if (data < static_cast<DWORD_PTR>(kComboStyleItems)) {
    *penStyle = static_cast<int>(data);
    *width = 1;
    return TRUE;
  }
  if (data < static_cast<DWORD_PTR>(kComboWidthFirst + 10)) {
    *penStyle = PS_SOLID;
    *width = static_cast<int>(data) - kComboWidthFirst + 1;
    return TRUE;
  }
  return FALSE;
}

void COwnerCombo::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = 18; }

void COwnerCombo::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (!dc) return;
  CRect r = dis->rcItem;
  const BOOL selected = (dis->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&r, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  int style = 0, width = 0;
  if (static_cast<int>(dis->itemID) < 0 || !LineOf(dis->itemData, &style, &width)) return;
  CPen pen(style, width, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  CPen* old = dc->SelectObject(&pen);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const int y = (r.top + r.bottom) / 2;
  dc->MoveTo(r.left + 4, y);
  dc->LineTo(std::max<int>(r.left + 4, r.right - 4), y);
  dc->SetBkMode(oldMode);
  dc->SelectObject(old);
}
