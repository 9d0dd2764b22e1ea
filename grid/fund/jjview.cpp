// CJJView: the fund analysis view around its CFundPlatformUnit.
#include "grid/fund/jjview.h"

#include "app/marks.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/hqdatamgr.h"
#include "frame/frameutil.h"
#include "frame/keyguydlg.h"
#include "frame/viewhelpers.h"
#include "frame/viewswitcher.h"
#include "platform/docview/frame.h"
#include "platform/docview/print.h"
#include "platform/gdi/dc.h"
#include "platform/win/commctrl.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/hovertip.h"
#include "trade/handover.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

// Hosts a CFundPlatformUnit in an MFC view, passing it window messages, commands and keys and
// repainting after input. The first update applies the look and then chooses list 0, since the
// unit draws nothing until a list is chosen. Input reaches the unit by three routes:
// PreTranslateMessage for keys caught early, OnCmdMsg for menu commands and WindowProc for the
// rest. The autoPage flag links them: '-' or the menu command turns it over, and the timer reads
// it at each tick.
IMPLEMENT_DYNCREATE(CJJView, CView)

namespace {

constexpr UINT kMsgFrameFuncButtons = 5137;
constexpr UINT kMsgRebuildList = 2229;
constexpr UINT kCmdAutoPage = 115;
constexpr char kViewName[] = "基金分析";

}  // namespace

CJJView::CJJView() : platform(std::make_unique<CFundPlatformUnit>()) {}

// Undoes the registrations made in OnInitialUpdate, so neither global keeps a pointer to a deleted
// view.
CJJView::~CJJView() {
  g_ViewManager.RemoveView(this);
  if (g_pHoverTip) g_pHoverTip->RemoveTool(this);
}

BOOL CJJView::PreCreateWindow(CREATESTRUCT& cs) {
  // CS_DBLCLKS is needed for Windows to send real double clicks. The two redraw styles repaint the
  // whole client area on a resize, which the WM_SIZE case relies on, as it invalidates nothing
  // itself.
  cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  return CView::PreCreateWindow(cs);
}

int CJJView::GetCurrentSecurity() const {
  int market = -1;
  const std::string code = platform->GetCurrentCode(&market);
  if (code.empty() || market < 0 || !g_pHqDataMgr) return -1;
  // Markets 2 to 125 are looked up by market and code, but only while the extended host is online;
  // otherwise the code alone decides. Market 30 thus takes the first path online and the second
  // offline. An unknown code gives -1.
  const StockInfo* s = market >= 2 && market <= 125 && g_bHostOnline[kExtHost]
                           ? g_pHqDataMgr->FindExtStock(market, code.c_str())
                           : g_pHqDataMgr->FindStockByCode(code.c_str(), TRUE);
  return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
}

void CJJView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (g_pHoverTip) g_pHoverTip->AddTool(this);
  g_ViewManager.AddView(kViewName, this);
  // The held stocks' snapshots at most ten minutes old.
  RefreshStockQuotesIfDue(600);
  platform->ApplyLook();
  platform->SwitchList(0);
  platform->SelectTab(0);
}

void CJJView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  g_ViewManager.ActivateView(bActivate, this);
  CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  // Deactivation has already reached the view manager and the base class here; only an activation
  // outside teardown is announced to the frame.
  if (destroying || !bActivate) return;
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(kMsgFrameFuncButtons, 13, 0);
  NotifyFrameCurGp("Jj", kViewName, 0);
}

void CJJView::OnDraw(CDC* pDC) {
  if (g_pHoverTip) g_pHoverTip->RemoveRegions(this);
  platform->Paint(pDC);
}

void CJJView::OnSchemeChanged() {
  platform->ApplyLook();
  // The look can change before the window exists, and Invalidate needs a window.
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CJJView::ToggleAutoPage() {
  // Only switching on asks for confirmation; a refusal leaves the flag off.
  if (!autoPage && !ConfirmAutoPage(m_hWnd)) return;
  autoPage = !autoPage;
}

BOOL CJJView::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_CHAR && !keyPending) {
    int handled = 0;
    if (KeyGuyOnChar(pMsg, GetSafeHwnd(), &handled, 0)) return TRUE;
    if (pMsg->wParam == '-') {
      ToggleAutoPage();
      return TRUE;
    }
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    // The zero lParam unpacks in WindowProc as the point (0, 0).
    PostMessage(WM_LBUTTONDBLCLK, 0, 0);
    return TRUE;
  }
  // Tab switches the list unless Ctrl is held; it goes on as typed. The frame's Ctrl mode takes it.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
    if (IsFrameCtrlMode()) return TRUE;
    if (!(::GetKeyState(VK_CONTROL) & 0x8000)) platform->UnitProc(WM_KEYDOWN, VK_TAB, 0);
  }
  if (g_pHoverTip) g_pHoverTip->RelayEvent(pMsg);
  return CView::PreTranslateMessage(pMsg);
}

BOOL CJJView::PrintPage(int mode) {
  if (g_DrawToolkit.IsDarkBack() &&
      AppMessageBox(GetSafeHwnd(), "背景太暗,建议将系统背景色调节白底再打印,要强制打印吗?",
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return FALSE;
  // Invalidate followed by UpdateWindow paints at once, so the capture below takes the current
  // look and not an older picture.
  OnSchemeChanged();
  UpdateWindow();
  QelPrintPage page;
  page.title = kViewName;
  page.picture = QelCaptureClientPicture(GetSafeHwnd());
  page.frame = static_cast<LONG>(g_DrawToolkit.GetPenColor(7));
  page.landscape = true;
  return QelPrintPicture(GetSafeHwnd(), page, static_cast<QelPrintMode>(mode));
}

BOOL CJJView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && nID == kCmdAutoPage) {
    // With pHandlerInfo set, MFC is only asking whether a handler exists, so the answer is TRUE
    // and nothing runs.
    if (pHandlerInfo) return TRUE;
    static_cast<CCmdUI*>(pExtra)->SetCheck(autoPage);
    return TRUE;
  }
  if (nCode != static_cast<int>(CN_COMMAND)) return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  // The upper bound is exclusive: 34062 to 34065 pass, and 34064 becomes list 2.
  const bool list = nID >= kCmdFundListFirst && nID < kCmdFundListFirst + kFundPlatformLists;
  const bool row = nID == kCmdFundOpen || nID == kCmdFundOpenTop || nID == kCmdFundTopTen || nID == kCmdFundHolders;
  const bool print = nID == ID_FILE_PRINT || nID == ID_FILE_PRINT_DIRECT || nID == ID_FILE_PRINT_PREVIEW;
  if (!list && !row && !print && nID != kCmdAutoPage) return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  if (pHandlerInfo) return TRUE;
  if (list) {
    platform->SwitchList(static_cast<int>(nID - kCmdFundListFirst));
    platform->SelectTab(static_cast<int>(nID - kCmdFundListFirst));
  } else if (row) {
    platform->UnitProc(WM_COMMAND, nID, 0);
  } else if (print) {
    PrintPage(nID == ID_FILE_PRINT ? kQelPrintDialog
                                   : nID == ID_FILE_PRINT_DIRECT ? kQelPrintDirect : kQelPrintPreview);
  } else {
    ToggleAutoPage();
  }
  return TRUE;
}

LRESULT CJJView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts to short keep the sign of coordinates left of or above the client area: 0xFFFE
  // becomes -2, not 65534.
  const CPoint at(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  switch (message) {
    case WM_CREATE: {
      const LRESULT r = CView::WindowProc(message, wParam, lParam);
      // A result of -1 means creation failed, so neither the timer nor the unit is set up.
      if (r == -1) return r;
      // A zero or negative setting falls back to 8 seconds, giving 8000 ms. The timer runs even
      // with paging off; the flag is tested at each tick.
      const int seconds = UserSettings.AutoPageTime > 0 ? UserSettings.AutoPageTime : 8;
      SetTimer(1, static_cast<UINT>(seconds * 1000), nullptr);
      platform->Create(0, this, 0, 0, 0, 0, 0, 0);
      return r;
    }
    case WM_DESTROY:
      // Set before the base class handles the message, so an activation during teardown no longer
      // notifies the frame.
      destroying = 1;
      break;
    case WM_ERASEBKGND:
      // Nonzero tells Windows the background is done, which avoids a flash before OnDraw.
      return 1;
    case WM_SIZE:
      CView::WindowProc(message, wParam, lParam);
      // The unit was created with an empty rectangle and gets its real size here.
      platform->SetRect(CRect(0, 0, LOWORD(lParam), HIWORD(lParam)), FALSE);
      return 0;
    case WM_TIMER:
      // No paging step while a download runs or an order is with the trading host.
      if (wParam == 1 && autoPage && !g_RefreshBusy.bDataDownload && !g_RefreshBusy.bDayFileDownload &&
          !IsTradeCallBusy()) {
        CClientDC dc(this);
        platform->AutoPageStep(&dc);
        Invalidate(FALSE);
      }
      return 0;
    case kMsgRebuildList:
      // -1 rebuilds the list now shown from fresh data, so the user's choice of list stays.
      if (wParam == 0) platform->SwitchList(-1);
      return static_cast<LRESULT>(wParam);
    case kMsgGridUnitHScroll:
      platform->ScrollToColumn(static_cast<int>(wParam));
      Invalidate(FALSE);
      return 0;
    case kMsgGridUnitVScroll:
      platform->ScrollToRow(static_cast<int>(wParam));
      Invalidate(FALSE);
      return 0;
    case WM_KEYDOWN:
      platform->OnKey(static_cast<UINT>(wParam));
      Invalidate(FALSE);
      return 0;
    case WM_MOUSEWHEEL:
      // Only the sign of the wheel delta counts: -120 and -240 both give one VK_DOWN.
      platform->OnKey(static_cast<short>(HIWORD(wParam)) < 0 ? VK_DOWN : VK_UP);
      Invalidate(FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK: {
      CClientDC dc(this);
      if (message == WM_LBUTTONDOWN) platform->OnLButtonDown(&dc, at);
      else if (message == WM_RBUTTONUP) platform->OnRButtonUp(&dc, at);
      // Enter's double click at (0, 0), on the header: the current row's holdings.
      else platform->OnLButtonDblClk(&dc, at);
      Invalidate(FALSE);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (g_pHoverTip) g_pHoverTip->OnMouseMove(at.x, at.y, this);
      return 0;
    case kUmRelayout:
      OnSchemeChanged();
      return 0;
    default:
      break;
  }
  return CView::WindowProc(message, wParam, lParam);
}
