// CChildFrame: maximised for life, minimise and restore refused, the protected first frame, the
// full-screen size and the hidden border.
#include "frame/childframe.h"

#include "platform/docview/frame.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
  ON_WM_CREATE()
  ON_WM_SYSCOMMAND()
  ON_WM_GETMINMAXINFO()
  ON_WM_ERASEBKGND()
  ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

HWND g_hProtectedChildFrame = nullptr;
SIZE g_szFullScreen = {0, 0};

CChildFrame::CChildFrame() = default;
CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~FWS_ADDTOTITLE;
  return CMDIChildWnd::PreCreateWindow(cs);
}

BOOL CChildFrame::Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect,
                         CMDIFrameWnd* parent, CCreateContext* context) {
  if (!CMDIChildWnd::Create(cls, name, style, rect, parent, context)) return FALSE;
  ShowWindow(SW_SHOWMAXIMIZED);
  return TRUE;
}

int CChildFrame::OnCreate(LPCREATESTRUCT lpcs) {
  ModifyStyle(WS_SYSMENU, 0);
  if (CMDIChildWnd::OnCreate(lpcs) == -1) return -1;
  // No system menu to hand to the menu kit: without WS_SYSMENU the platform keeps none.
  ShowWindow(SW_SHOWMAXIMIZED);
  return 0;
}

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* context) {
  return CMDIChildWnd::OnCreateClient(lpcs, context);
}

void CChildFrame::OnSysCommand(UINT nID, LPARAM lParam) {
  const UINT cmd = nID & 0xFFF0;
  if (cmd == SC_MINIMIZE || cmd == SC_RESTORE) return;
  if (cmd == SC_CLOSE && m_hWnd == g_hProtectedChildFrame) return;
  Default();
  (void)lParam;
}

void CChildFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
  Default();
  if (info && g_szFullScreen.cx > 0 && g_szFullScreen.cy > 0) {
    info->ptMaxSize.x = info->ptMaxTrackSize.x = g_szFullScreen.cx;
    info->ptMaxSize.y = info->ptMaxTrackSize.y = g_szFullScreen.cy;
  }
}

BOOL CChildFrame::OnEraseBkgnd(CDC*) { return TRUE; }

void CChildFrame::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* params) {
  if (params) {
    params->rgrc[0].left -= 2;
    params->rgrc[0].right += 2;
    // Broker numbers 1, 4, 15, 16 and 24 and two layout switches of other editions widen the top
    // and bottom too; this edition's broker number is 0 and sets neither switch.
  }
  Default();
  (void)bCalcValidRects;
}
