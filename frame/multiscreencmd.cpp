// Command 33235 "多股同列" (Ctrl+M) of the main frame: an active fixed view takes it itself;
// from any other view the current list and security are left for the multi-security screen of
// the fixed view (function 900).
#include <vector>

#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "units/comview.h"
#include "units/frameservices.h"
#include "units/viewmanager.h"

void CMainFrame::OnMultiStockScreen() {
  CView* active = HasCurrentView() ? g_ViewManager.m_pActiveView : nullptr;
  if (active && active->IsKindOf(RUNTIME_CLASS(CComView))) {
    active->SendMessage(WM_COMMAND, 33235, 0);
    return;
  }
  MultiSecurityRequest& r = g_MultiRequest;
  r.list.assign(kMaxPagingEntries, -1);
  const int n = GetCurGpList(r.list.data(), kMaxPagingEntries);
  r.list.resize(static_cast<size_t>(n > 0 ? n : 0));
  r.current = GetCurGpIndex();
  OpenFuncByKind(2, 900);
}
