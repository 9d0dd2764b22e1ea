// The main window's T-quote command and its message 6066.
#include "frame/optionboardcmd.h"

#include "comm/dsconnect.h"
#include "comm/hostconnect.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "platform/docview/view.h"
#include "platform/wnd/winapi.h"
#include "units/comview2.h"
#include "units/frameservices.h"
#include "units/padlist.h"

const char* const kOptionBoardLayout = "期权Ｔ型报价";
BOOL g_bOptionBoardRelay = TRUE;

int FindOptionBoardLayout() {
  const int i = LayoutFindByName(kOptionBoardLayout, 1);
  return i >= 0 ? i : LayoutFindByName(kOptionBoardLayout, 0);
}

void CMainFrame::OnOptionBoard() {
  const int layout = FindOptionBoardLayout();
  if (layout >= 0) {
    if (CView* v = GetOrOpenView("Com2"))
      ::SendMessage(v->GetSafeHwnd(), kMsgOpenPad, static_cast<WPARAM>(layout), 0);
    return;
  }
  PostMessage(kMsgOptionBoard, static_cast<WPARAM>(GetCurGpIndex()), 0);
}

LRESULT CMainFrame::OnShowOptionBoard(WPARAM wParam, LPARAM lParam) {
  const CHostConnect* ext = GetHostConnect(kExtHost);
  if (!(ext && ext->IsConnected())) {
    int result = 0;
    ConnectDsHost(0, &result, 0);
  }
  g_bOptionBoardRelay = FALSE;
  if (CView* v = GetOrOpenView("TGrid"))
    ::SendMessage(v->GetSafeHwnd(), kMsgOptionBoard, wParam, lParam);
  g_bOptionBoardRelay = TRUE;
  return 0;
}
