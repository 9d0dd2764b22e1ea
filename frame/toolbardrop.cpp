// CMainFrame's tool-bar drop-downs: the button's pop-up of menu 455, filled for the market and
// period buttons, opened beside the button.
#include "comm/hostconnect.h"
#include "datastore/marketclock.h"
#include "app/embui.h"
#include "frame/extmarketmenu.h"
#include "frame/mainframe.h"
#include "toolkit/newmenu.h"
#include "units/padmenus.h"

namespace {

constexpr UINT kDropMenuResource = 455;

// The button and its pop-up of menu 455; other buttons open nothing.
int DropPopupOf(UINT id) {
  static const struct {
    UINT id;
    int popup;
  } kPopups[] = {{582, 28},  {4869, 18}, {31701, 3},  {31702, 4}, {31703, 5},
                 {33188, 0}, {33199, 1}, {33292, 12}, {33293, 13}};
  for (const auto& p : kPopups)
    if (p.id == id) return p.popup;
  return -1;
}

// The markets in two columns: the second half of the items starts a new one.
void FillMarkets(CMenu* popup) {
  while (popup->GetMenuItemCount() > 0) popup->DeleteMenu(0, MF_BYPOSITION);
  AppendExtMarketMenuItems(popup, FALSE);
  const UINT count = popup->GetMenuItemCount();
  if (count < 2) return;
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  if (popup->GetMenuItemInfo(count / 2, &info, TRUE)) {
    info.fType |= MFT_MENUBARBREAK;
    popup->SetMenuItemInfo(count / 2, &info, TRUE);
  }
}

}  // namespace

void CMainFrame::OnToolBarDropDown(NMHDR* hdr, LRESULT* result) {
  if (result) *result = TBDDRET_DEFAULT;
  const auto* tb = reinterpret_cast<const NMTOOLBAR*>(hdr);
  if (!tb) return;
  const UINT id = static_cast<UINT>(tb->iItem);
  const int index = DropPopupOf(id);
  if (index < 0) return;
  CNewMenu menu;
  if (!menu.LoadMenu(kDropMenuResource)) return;
  CMenu* popup = menu.GetSubMenu(index);
  if (!popup) return;
  if (id == 31701 && g_nGuiMarketNum > 0) FillMarkets(popup);
  if (id == 31703 && g_bHostOnline[kExtHost]) FillMarkets(popup);
  if (id == 33292) FillPeriodMenu(popup, FALSE);
  // Beside the button: to its right at its top.
  const int button = m_wndToolBar.CommandToIndex(id);
  CRect r;
  m_wndToolBar.GetItemRect(button, &r);
  m_wndToolBar.ClientToScreen(&r);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, r.right, r.top, this);
  menu.DestroyMenu();
}
