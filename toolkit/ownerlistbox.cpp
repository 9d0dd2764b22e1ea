// OwnerDrawListBox: the colour table of the item data, the item height and the drawing.
#include "toolkit/ownerlistbox.h"

#include <string>

namespace {
const COLORREF kDataColors[] = {RGB(0, 0, 0),   RGB(64, 0, 128), RGB(255, 0, 0),
                                RGB(0, 0, 255), RGB(0, 0, 128),  RGB(128, 0, 0)};
constexpr COLORREF kSelBack = RGB(0, 0, 128);
constexpr COLORREF kSelText = RGB(255, 255, 0);
}  // namespace

IMPLEMENT_DYNAMIC(OwnerDrawListBox, CListBox)

BOOL OwnerDrawListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  style &= ~static_cast<DWORD>(LBS_OWNERDRAWVARIABLE);
  return CListBox::Create(style | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, rect, parent, id);
}

COLORREF OwnerDrawListBox::TextColorOf(DWORD_PTR data) {
  return data < sizeof kDataColors / sizeof kDataColors[0] ? kDataColors[data] : kDataColors[0];
}

void OwnerDrawListBox::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  mis->itemHeight = kOwnerListItemHeight;
}

void OwnerDrawListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (!dc) return;
  CRect r = dis->rcItem;
  const BOOL selected = (dis->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&r, selected ? kSelBack : GetSysColor(COLOR_WINDOW));
  if (static_cast<int>(dis->itemID) < 0) return;
  CString text;
  GetText(static_cast<int>(dis->itemID), text);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(selected ? kSelText : TextColorOf(dis->itemData));
  // One line, centred in the item moved two pixels down.
  CRect tr(r.left + 2, r.top + 2, r.right, r.bottom + 2);
  dc->DrawText(text, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
