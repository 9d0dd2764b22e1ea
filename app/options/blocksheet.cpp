// The custom-sector sheet and the owner's steps after it.
#include "app/options/blocksheet.h"

#include "app/options/blockcolorpage.h"
#include "app/settings/sectorlist.h"
#include "app/util/tradstr.h"
#include "platform/ctl/propsheet.h"
#include "sectors/blocks/blockcache.h"

INT_PTR RunCustomSectorSheet(CWnd* parent) {
  CPropertySheet sheet("", parent);
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  // Waits for the sector manager page (CBlockPage): it comes first and is the active page; after
  // OK with an edited member list the owner writes "blocknew\<stem>.blk", and with a changed sector
  // list saves blocknew.cfg, posts 2141, refreshes the grid tabs' sectors and sends 6041 to the
  // grid, history-grid and custom-layout views.
  CBlockColorPage colors;
  sheet.AddPage(&colors);
  sheet.SetTitle(ToTradStr("自定义板块设置"));
  const INT_PTR result = sheet.DoModal();
  // The colour page changes the live table at once: Cancel keeps those changes, so the table is
  // saved either way.
  SaveBlockColors(g_BlockColors);
  LoadBlockCache();
  return result;
}
