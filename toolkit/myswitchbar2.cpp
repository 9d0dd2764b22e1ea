// CMySwitchBar2: tabs numbered by their position, sending 2577 with that number to the owner,
// laid out by sharing the strip's width.
#include "toolkit/myswitchbar2.h"

#include <algorithm>

// Keeps each tab's command equal to its index, so the number in message 2577 names the tab's
// position.
IMPLEMENT_DYNAMIC(CMySwitchBar2, CSwitchEx)

CMySwitchBar2::CMySwitchBar2(CWnd* owner) : CSwitchEx(kSwitchNormal, owner) {}

BOOL CMySwitchBar2::CreateStrip(CWnd* parent, UINT id) {
  return Create(kSwitchExClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
}

int CMySwitchBar2::AddTab(LPCSTR text) {
  return InsertItem(-1, text, kMsgTreeBarTab, static_cast<UINT>(GetItemCount()), 0);
}

BOOL CMySwitchBar2::RemoveTab(int index) {
  if (!DeleteItem(index)) return FALSE;
  // Later tabs have moved down by one, so their old numbers would name the wrong tab.
  Renumber();
  return TRUE;
}

void CMySwitchBar2::SetMaxTabWidth(int pixels) {
  // The lower bound keeps the limits given to std::clamp in order.
  m_maxWidth = std::max(kTreeBarTabMinWidth, pixels);
  RecalcLayout();
  if (m_hWnd) Invalidate(FALSE);
}

void CMySwitchBar2::Renumber() {
  for (int i = 0; i < GetItemCount(); ++i) m_items[i].command = static_cast<UINT>(i);
}

int CMySwitchBar2::FixedItemWidth(int count, int space) const {
  if (count <= 0 || space <= 0) return 0;
  // Five tabs in 400 pixels get 80 each; forty get 18, more than the strip holds.
  return std::clamp(space / count, kTreeBarTabMinWidth, m_maxWidth);
}
