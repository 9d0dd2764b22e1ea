// The main frame's tool commands: the latest custom layout (645) and the function-tree bar's
// home step (646), the financial notebook (32976) and the deep-data module's tools (33258,
// 33048, 33033, 33034, 33032).
#include <cstring>

#include "app/editions.h"
#include "app/util/appmsgbox.h"
#include "datastore/basedata/blockcfg.h"
#include "formula/formuladlgs.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "platform/docview/frame.h"
#include "trade/modulehost.h"
#include "units/comview2.h"
#include "units/padlist.h"
#include "units/padmenus.h"

int LatestLayoutCommand() {
  const int first = PadSysCount + PadCloudCount;
  for (int i = first; i < static_cast<int>(PadList.size()); ++i)
    if (PadList[static_cast<size_t>(i)].group == 0) return static_cast<int>(kCmdUserLayoutFirst) + i - first;
  return 0;
}

void CMainFrame::OnLatestLayout() {
  PostMessage(kMsgFitWorkArea, 0, 0);
  // A layout view that is not being edited stays as it is.
  if (auto* v = dynamic_cast<CComView2*>(FindViewByName("Com2")); v && !v->m_bEditMode) return;
  if (const int command = LatestLayoutCommand()) {
    PostMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
    return;
  }
  AppMessageBox(m_hWnd, "无定制版面，请新建至少一个默认版面分组的定制版面", MB_ICONWARNING);
}

void CMainFrame::OnTreeBarHome() {
  if (m_wndTreeBar.GetSafeHwnd() && m_wndTreeBar.IsWindowVisible()) ShowControlBar(&m_wndTreeBar, FALSE, FALSE);
  if (!g_HasHomePage) {
    PostMessage(WM_COMMAND, kCmdLatestLayout, 0);
    return;
  }
  if (CView* home = GetOrOpenView("HomePage"))
    if (CFrameWnd* f = home->GetParentFrame()) f->ActivateFrame();
}

void CMainFrame::OnFinanceNotebook() {
  if (RefuseInTradEdition()) return;
  if (g_ModuleEntry.pQEL_ShowGN) g_ModuleEntry.pQEL_ShowGN(2, 0, 0, 0, nullptr, 0);
}

void CMainFrame::OnDeepDataTool(UINT id) {
  if (RefuseInTradEdition()) return;
  const auto run = g_ModuleEntry.pQelDeep_Func;
  if (!run) return;
  int outLen = 0;
  auto call = [&](int function) { run(function, nullptr, nullptr, 0, nullptr, 0, nullptr, &outLen, 0, m_hWnd); };
  switch (id) {
    case 33258: call(2); break;
    // The managers may have changed the definitions: the sector configuration reads its custom
    // data (the outside signals and their series) or its extended data again at the next use.
    case 33048:
      call(3);
      if (g_pBlockCfgData) g_pBlockCfgData->FreeSignalData();
      break;
    case 33032:
      call(13);
      if (g_pBlockCfgData) g_pBlockCfgData->FreeExtData();
      break;
    case 33033:
    case 33034:
      // The formula manager counts as open while the module's tool runs.
      g_bFormulaDlgOpen = 1;
      call(id == 33033 ? 11 : 12);
      g_bFormulaDlgOpen = 0;
      break;
    default: break;
  }
}
