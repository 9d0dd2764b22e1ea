// CQzView: the Hong Kong warrant analysis view around its HKQZFX_UNIT.
#include "grid/hk/qzview.h"

#include <cstring>

#include "app/predicates.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/requester.h"
#include "datastore/hqdatamgr.h"
#include "frame/frameutil.h"
#include "frame/keyguydlg.h"
#include "frame/viewhelpers.h"
#include "grid/hk/hkpanel.h"
#include "platform/docview/frame.h"
#include "toolkit/hovertip.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

// Hosts one grid object and turns window messages into calls on it. WM_CREATE builds the grid,
// sets `created` and starts two timers; sizes, ticks, clicks, keys and scroll messages are then
// forwarded to it through WindowProc. Painting goes the other way, from OnDraw into the grid's
// Paint. Menu commands arrive through OnCmdMsg and act on the grid's rows, while a double click or
// Enter leads to OpenCurrent. `destroying`, set in WM_DESTROY, stops late activations from
// reaching the frame or the grid.
IMPLEMENT_DYNCREATE(CQzView, CView)

namespace {

constexpr UINT kMsgFrameFuncButtons = 5137;
constexpr char kViewName[] = "港股权证分析";

}  // namespace

CQzView::CQzView() = default;

// Undoes the two registrations of OnInitialUpdate, which handed out this view's pointer.
CQzView::~CQzView() {
  g_ViewManager.RemoveView(this);
  if (g_pHoverTip) g_pHoverTip->RemoveTool(this);
}

BOOL CQzView::PreCreateWindow(CREATESTRUCT& cs) {
  // Without CS_DBLCLKS Windows sends no WM_LBUTTONDBLCLK, and a double click would not open the
  // warrant.
  cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  return CView::PreCreateWindow(cs);
}

int CQzView::GetCurrentSecurity() const { return grid ? grid->GetCurrentSecurity() : -1; }

void CQzView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (g_pHoverTip) g_pHoverTip->AddTool(this);
  g_ViewManager.AddView(kViewName, this);
  if (CFrameWnd* f = GetParentFrame()) f->SetWindowText(ToTradStr(kViewName));
}

void CQzView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  g_ViewManager.ActivateView(bActivate, this);
  CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  if (destroying || !bActivate) return;
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(kMsgFrameFuncButtons, 13, 0);
  NotifyFrameCurGp("HkQz", kViewName, 0);
  // Refreshes only on a change from another view; a reactivation with no previous view, or with
  // this one, keeps the grid's data as it is.
  if (pDeactiveView && pDeactiveView != this) {
    if (created && grid) grid->Refresh();
    else ResetLatestRequestSlots();
  }
}

void CQzView::OnDraw(CDC* pDC) {
  if (g_pHoverTip) g_pHoverTip->RemoveRegions(this);
  if (grid) grid->Paint(pDC);
}

void CQzView::OnSchemeChanged() {
  if (GetSafeHwnd()) Invalidate(FALSE);
  if (created && grid) grid->ApplyLook();
}

BOOL CQzView::PreTranslateMessage(MSG* pMsg) {
  // While keyPending is set, characters skip the key dialog and take the normal route.
  if (pMsg->message == WM_CHAR && !keyPending) {
    int handled = 0;
    if (KeyGuyOnChar(pMsg, GetSafeHwnd(), &handled, 0)) return TRUE;
  }
  if (g_pHoverTip) g_pHoverTip->RelayEvent(pMsg);
  return CView::PreTranslateMessage(pMsg);
}

BOOL CQzView::OpenCurrent() {
  const int s = GetCurrentSecurity();
  const StockInfo* info = s >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(s) : nullptr;
  if (!info) return FALSE;
  // Static because 9900 ints are large for the stack; the next call overwrites it.
  static int list[kHkMaxRows];
  const int n = grid->GetDisplayedSecurities(list, kHkMaxRows);
  // Stays 0, the first row, when the current security is not in the displayed list.
  int at = 0;
  for (int i = 0; i < n; ++i)
    if (list[i] == s) at = i;
  // One byte longer than the field and zeroed, so a code that fills the whole field still ends in
  // a null.
  char code[sizeof info->Code + 1] = {};
  std::memcpy(code, info->Code, sizeof info->Code);
  OpenGpInView(code, info->nMarket, 0, list, n, at, 0, -1);
  return TRUE;
}

BOOL CQzView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (!grid) return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  const bool rowCommand = nID == 32790 || (nID >= 32792 && nID <= 32794);
  if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && rowCommand) {
    // With pHandlerInfo set the framework asks only whether a handler exists, so nothing may run
    // here.
    if (pHandlerInfo) return TRUE;
    static_cast<CCmdUI*>(pExtra)->Enable(grid->rowCount > 0);
    return TRUE;
  }
  if (nCode != static_cast<int>(CN_COMMAND)) return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  const bool mine = rowCommand || nID == 32791 || (nID >= 33781 && nID <= 33797);
  if (!mine) return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  if (pHandlerInfo) return TRUE;
  switch (nID) {
    case 32790: OpenCurrent(); break;
    // Accepted without any action, and kept from the base class.
    case 32791: break;
    case 32792: grid->AddMarkedToSector(); grid->UnitProc(15, 0, 0); break;
    case 32793: grid->AddMarkedToZxg(); grid->UnitProc(15, 0, 0); break;
    case 32794: grid->ShowItemSectors(GetCurGpIndex()); grid->UnitProc(15, 0, 0); break;
    case 33781: grid->ClearItemMarks(); break;
    default: grid->MarkItems(nID); break;
  }
  return TRUE;
}

LRESULT CQzView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT r = CView::WindowProc(message, wParam, lParam);
      // A failed base creation ends here, before any grid or timer exists.
      if (r == -1) return r;
      grid = std::make_unique<HKQZFX_UNIT>(nullptr, 1);
      grid->Create(0, this, 0, 0, 0, 0, 0, 0);
      // Set once the grid stands; WM_SIZE and WM_TIMER test this flag instead of the pointer.
      created = 1;
      SetTimer(1, static_cast<UINT>(GetGridRefreshTime(0, 0)), nullptr);
      SetTimer(3, 600, nullptr);
      return r;
    }
    case WM_DESTROY:
      destroying = 1;
      break;
    case WM_ERASEBKGND:
      // Claims the background as erased, which avoids a flash before OnDraw paints.
      return 1;
    case WM_SIZE:
      CView::WindowProc(message, wParam, lParam);
      if (created) grid->UnitProc(kUmSetRect, 0, MAKELONG(LOWORD(lParam), HIWORD(lParam)));
      return 0;
    case WM_TIMER:
      // A view in the background drops its ticks and does no refresh work.
      if (g_ViewManager.m_pActiveView == this && created) grid->UnitProc(WM_TIMER, wParam, 0);
      return 0;
    case kUmGetCommId:
      NextRequesterId(&requesterSeq, kQzViewKind);
      return 0;
    case kUmAnswer:
      if (grid) grid->OnAnswer(requesterSeq, wParam == 1);
      break;
    case kMsgGridUnitHScroll:
      if (grid) {
        grid->ScrollToColumn(static_cast<int>(wParam));
        Invalidate(FALSE);
      }
      return 0;
    case kMsgGridUnitVScroll:
      if (grid) {
        grid->ScrollToRow(static_cast<int>(wParam));
        Invalidate(FALSE);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONUP:
      if (grid) grid->UnitProc(message, wParam, lParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (GetCurrentSecurity() >= 0) OpenCurrent();
      return 0;
    case WM_MOUSEWHEEL:
      // The wheel delta is signed: -120 arrives as 0xFF88, which only the cast to short turns
      // negative. A message moves one key step whatever its delta.
      if (grid) grid->OnKey(static_cast<short>(HIWORD(wParam)) < 0 ? VK_DOWN : VK_UP);
      return 0;
    case WM_MOUSEMOVE:
      if (g_pHoverTip)
        g_pHoverTip->OnMouseMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), this);
      return 0;
    case WM_KEYDOWN:
      if (grid) {
        grid->OnKey(static_cast<UINT>(wParam));
        // Runs after OnKey, so Enter opens the security that is current once the grid has handled
        // the key.
        if (wParam == VK_RETURN && GetCurrentSecurity() >= 0) OpenCurrent();
      }
      return 0;
    case kUmRelayout:
      OnSchemeChanged();
      return 0;
    case kMsgAnalyseWarrants: {
      const int index = static_cast<int>(wParam);
      const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
      // An index that resolves to no security leaves the panel's selection alone.
      if (s && grid && grid->Panel()) grid->Panel()->SelectFromGrid(index);
      return 0;
    }
    default:
      break;
  }
  return CView::WindowProc(message, wParam, lParam);
}
