// The owner's steps after the system option sheet closed with OK: the page values copied, the
// scheme applied, the paging timers restarted, the notices, the tool bar, tray icon and boss key,
// the composite views and the settings-changed message.
#include "app/options/syssheet.h"

#include <cstring>

#include "app/options/pagecommon.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "formula/formulaglue.h"
#include "grid/engine/gridtabs.h"
#include "platform/wnd/winapi.h"
#include "platform/docview/view.h"
#include "trade/temodulemgr.h"
#include "units/viewmanager.h"

namespace {

struct PagingTimer {
  const char* viewClass;
  UINT timer;
};
const PagingTimer kPagingTimers[] = {
    {"CGridView", 2}, {"CHisView", 1}, {"CJJView", 1}, {"CComView", 8738}};

constexpr int kSubIndustryFirst = 36500, kSubIndustryLast = 36699;

}  // namespace

UINT PagingTimerOf(const char* viewClass) {
  for (const PagingTimer& t : kPagingTimers)
    if (std::strcmp(t.viewClass, viewClass) == 0) return t.timer;
  return 0;
}

int RestartPagingTimers(int seconds) {
  int n = 0;
  for (CView* v : g_ViewManager.m_views) {
    if (!v || !v->GetSafeHwnd()) continue;
    const UINT timer = PagingTimerOf(v->GetRuntimeClass()->m_lpszClassName);
    if (!timer) continue;
    v->SetTimer(timer, static_cast<UINT>(seconds) * 1000u, nullptr);
    ++n;
  }
  return n;
}

SysSheetBefore TakeSheetBefore() {
  const UserSettingsRec& s = UserSettings;
  return {g_nCurrentScheme, s.BoldZSTLine, s.BoldFXTLine, s.AutoPageTime, s.UseQelL3HY,
          s.AutoHideToolBar, s.ToolBarPos, s.Min2Tray, s.ShowComBar, s.ShowSwitchV,
          s.CusWebPageShowInVBar};
}

void ApplySystemSheet(SysSheetPages& p, const SysSheetBefore& before, SysSheetHost& host) {
  UserSettingsRec& s = UserSettings;
  // 1. The values of page 5 and the grid sort lock of page 2.
  p.other4.StoreSwitches();
  s.LockHQSort = p.other.m_bLockHQSort;
  // 2. The default indicator names.
  InitDefIndexList();
  // 3. Colours and fonts.
  if (p.color.m_bChanged || p.color.m_nChosen != g_nCurrentScheme ||
      s.BoldZSTLine != before.boldZst || s.BoldFXTLine != before.boldFxt) {
    if (p.color.m_nChosen == 0) g_ColorScheme[0] = p.color.m_edit;
    if (p.color.m_nChosen >= 0 && p.color.m_nChosen < g_nSchemeNum) g_nCurrentScheme = p.color.m_nChosen;
    host.ApplySchemeChange();
  }
  // 4. The current scheme block to each loaded function module.
  if (g_nCurrentScheme >= 0 && g_nCurrentScheme < kMaxSchemeNum)
    g_TEModuleMgr.PushScheme(&g_ColorScheme[g_nCurrentScheme], static_cast<int>(sizeof(ColorScheme)));
  // 5. The automatic paging interval.
  if (p.other.m_nAutoPageTime != before.autoPage) {
    s.AutoPageTime = p.other.m_nAutoPageTime;
    RestartPagingTimers(s.AutoPageTime);
  }
  // 6. The industry classification.
  if (p.other4.m_bUseQelL3HY != before.useL3HY) {
    s.UseQelL3HY = p.other4.m_bUseQelL3HY;
    for (const GridTabItem& t : g_GridTabs)
      if (t.commandId >= kSubIndustryFirst && t.commandId <= kSubIndustryLast) {
        PageBox(nullptr,
                "由于变更了Qel行业分类,您设置的行情标签中的子行业标签,请重进程序后重新设置!",
                MB_OK | MB_ICONINFORMATION);
        break;
      }
  }
  // 7. The rest of page 2 (the initial K-line counts went with step 1).
  p.other.StoreRest();
  // 8. The tool bar.
  const int mode = p.other.m_nToolBarMode, pos = p.other.m_nToolBarPos;
  if ((mode >= 0 && mode != before.toolMode) || (pos >= 0 && pos != before.toolPos)) {
    if (mode >= 0 && mode != before.toolMode)
      PageBox(nullptr, "工具栏自动隐藏需要重新进入系统才能生效!", MB_OK | MB_ICONINFORMATION);
    if (mode >= 0) s.AutoHideToolBar = mode;
    if (pos >= 0) s.ToolBarPos = pos;
    host.RestyleToolBar();
  }
  // 9. The tray icon.
  if (s.Min2Tray != before.min2Tray) host.SetTrayIcon(s.Min2Tray == 2);
  // 10. The boss key.
  host.ApplyBossKey();
  // 11. The composite views.
  if (p.prd.m_bChanged || s.ShowComBar != before.showComBar || s.ShowSwitchV != before.showSwitchV ||
      s.CusWebPageShowInVBar != before.webInVBar || (p.other2.m_bChanged && s.FxtShowTab))
    host.CloseComViews();
  else
    host.NotifyActiveComView();
  // 12. The function trees and the plug-in modules.
  host.SettingsChanged();
}
