// The custom-sector sheet and the owner's steps after it.
#include "app/options/blocksheet.h"

#include "app/options/blockcolorpage.h"
#include "app/options/blockpage.h"
#include "app/settings/sectorlist.h"
#include "app/util/tradstr.h"
#include "platform/ctl/propsheet.h"
#include "commdlg/blockdlgs.h"
#include "platform/docview/winapp.h"
#include "sectors/blocks/blockcache.h"

INT_PTR RunCustomSectorSheet(CWnd* parent) {
  CPropertySheet sheet("", parent);
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  CBlockPage sectors;
  CBlockColorPage colors;
  sheet.AddPage(&sectors);
  sheet.AddPage(&colors);
  sheet.SetTitle(ToTradStr("自定义板块设置"));
  const INT_PTR result = sheet.DoModal();
  // The page saved its shown members on OK; sector creations, renames, deletions and moves are
  // kept in either case.
  if (sectors.m_bListChanged) {
    SaveBlockCfg();
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->PostMessage(2141, 0, 0);
    if (BlockListChangedHook changed = GetBlockListChangedHook()) changed();
  }
  // The colour page changes the live table at once: Cancel keeps those changes, so the table is
  // saved either way.
  SaveBlockColors(g_BlockColors);
  LoadBlockCache();
  return result;
}
