// HQ_UNIT: construction, the unit procedure, the request and answers, the pushed changes and the
// paint that chooses the panel painter.
#include "panels/hqunit.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/stockpreds.h"
#include "datastore/hqdatamgr.h"
#include "login/accountkinds.h"
#include "login/userrights.h"
#include "platform/docview/view.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "toolkit/tipctrl.h"
#include "trade/optmodules.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"
#include "units/unittext.h"
#include "units/viewmanager.h"

int g_bHqOrderPanelShown = 0;

namespace {

constexpr UINT kMsgFixedMinute = 5105;
constexpr UINT kMsgToggleOrderPanel = 2262;
constexpr UINT kMsgNextRelated = 2263;
constexpr UINT kMsgInfoNotify = 6752;

// Null until the application has a main window with a live handle, so callers test the result
// before sending.
CWnd* MainWindow() {
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  return main && main->GetSafeHwnd() ? main : nullptr;
}

}  // namespace

HQ_UNIT::HQ_UNIT(const UnitCreateInfo* info, BOOL isCompact) : CUnitBase(info) {
  compact = isCompact ? 1 : 0;
  m_pTip = new CTipCtrl;
  if (m_pView && m_pView->GetSafeHwnd()) m_pTip->CreateFor(m_pView);
}

HQ_UNIT::~HQ_UNIT() {
  // The panel's callback holds a plain pointer to this unit, so the panel is destroyed before the
  // unit's memory goes.
  DestroyOrderPanels();
  delete m_pTip;
}

// Clears only the current shown flag. The remembered choice in g_bHqOrderPanelShown or
// orderPanelShownHere survives, and RequestData takes it up again for the next security that has
// an order panel.
void HQ_UNIT::DestroyOrderPanels() {
  if (orderPanel) CtpDestroyOrderPanel(orderPanel);
  orderPanel = nullptr;
  orderPanelTop = orderPanelHeight = 0;
  orderPanelShown = 0;
}

// Records where the panel goes but does not move it there; PlaceOrderPanel does that after the
// paint. A hidden panel is shrunk to nothing at once, since SWP_NOSIZE is not among the flags.
int HQ_UNIT::LayoutOrderPanel(int y, BOOL noPanel) {
  if (orderPanel && orderPanelShown && !noPanel) {
    orderPanelTop = y;
    orderPanelHeight = m_rcLocal.Height() - y;
    return y;
  }
  orderPanelTop = orderPanelHeight = 0;
  if (orderPanel) ::SetWindowPos(orderPanel, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return y;
}

void HQ_UNIT::UpdateOrderPanel() {
  // Taken before the creation below, so that the plug-in is told whether the panel was already
  // there (1) or has just been made (0).
  const bool existed = orderPanel != nullptr;
  if (!orderPanel && m_pView && m_pView->GetSafeHwnd())
    orderPanel = CtpCreateOrderPanel(
        m_pView->GetSafeHwnd(), m_nLayoutFamily,
        [](void* unit) { static_cast<HQ_UNIT*>(unit)->SetOrderPanelShown(1); }, this);
  if (!orderPanel) return;
  CtpOrderPanelSetSecurity(orderPanel, m_pStock, m_bExtSecurity, existed ? 1 : 0);
  PlaceOrderPanel();
}

void HQ_UNIT::PlaceOrderPanel() {
  // The paint must come first: laying out the board is what settles orderPanelTop and
  // orderPanelHeight, and without it the window would go to the place of the previous layout.
  UnitProc(kUmPaint, 0, 0);
  if (!orderPanel) return;
  // The height is negative when the board runs past the unit: a unit 400 high with the board
  // ending at 420 gives -20, and the panel then gets zero width and height.
  const int height = orderPanelHeight > 0 ? orderPanelHeight : 0;
  ::SetWindowPos(orderPanel, nullptr, m_rcUnit.left, m_rcUnit.top + orderPanelTop, height ? m_rcUnit.Width() : 0,
                 height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // The keys go back to the view, unless the user is typing in the panel.
  const HWND focus = ::GetFocus();
  if (focus == orderPanel || (focus && ::IsChild(orderPanel, focus))) return;
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->SetFocus();
}

void HQ_UNIT::SetOrderPanelShown(int shown) {
  shown = shown ? 1 : 0;
  // The panel can report 1 again and again while the user works in it; leaving here when nothing
  // changes avoids a repaint and a window move each time.
  if (shown == orderPanelShown || !orderPanelKind) return;
  orderPanelShown = shown;
  if (m_nLayoutFamily == 0) g_bHqOrderPanelShown = shown;
  else orderPanelShownHere = shown;
  PlaceOrderPanel();
}

void HQ_UNIT::RefreshOrderPanelSkin() {
  if (orderPanel) CtpOrderPanelSetScheme(orderPanel);
}

// Besides its own security, an index of market 0 or 1 follows the three listed indices of its
// market. A unit showing 999999 therefore also refreshes when 999998 changes.
bool HQ_UNIT::ChangeConcernsUnit(int changed) const {
  if (!m_pStock) return false;
  if (changed == m_nGpIndex) return true;
  if (m_bClass12or1) return true;   // a warrant follows every change
  if (m_bIndex && g_pHqDataMgr && m_pStock->nMarket <= 1) {
    static const char* const kSz[] = {"399001", "399002", "399003"};
    static const char* const kSh[] = {"999999", "999998", "999997"};
    for (const char* code : m_pStock->nMarket == 0 ? kSz : kSh) {
      const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(code, m_pStock->nMarket);
      if (s && g_pHqDataMgr->GetIndexByCode(s->Code, FALSE) == changed) return true;
    }
  }
  return false;
}

// Serves both the first request and its answer. The stored snapshot is copied first, so the panel
// has values before the server replies; fromAnswer then chooses between sending the request and
// refreshing the unit's own copy. CalcPanelValues runs after either, as it works from that copy.
void HQ_UNIT::RequestData(BOOL fromAnswer, BOOL send) {
  if (!m_pStock) return;
  const bool ext = m_bExtSecurity != 0;
  if (g_pHqDataMgr) g_pHqDataMgr->GetCurrQuote(m_pStock, &quote, &bookExt, &extQuote);
  level2 = !ext && HasL2Quote() ? 1 : 0;
  // The deep mode of the index panel's market front: level-2 data with the deep totals granted.
  deepTotals = g_bL2Server && g_bDeepBookGrant ? 1 : 0;
  if (m_bIndex) CalcMarketTotals(IndexScopeOf(*this), &marketTotals);
  if (!fromAnswer) {
    if (IsServerOnline() && send) {
      if (ext) {
        if (CWnd* main = MainWindow()) main->SendMessage(kMsgViewQuotes, 1, 1);
      } else if (g_pHqProtocol) {
        if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(kUmGetCommId, 0, 0);
        // The kind carries the unit's slot and a 0, which kUmAnswer tests as wParam; the
        // supplement request uses 4 the same way. It is set just before the call because
        // g_CurRequest is shared by the whole program.
        g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, 0);
        g_pHqProtocol->ReqQuoteOne(m_pStock);
      }
      freshData = 0;
    }
  } else if (!ext && g_pHqProtocol) {
    g_pHqProtocol->ReqQuotesAndRefresh(m_pStock, &quote, &bookExt);
  }
  CalcPanelValues();
  // Waits for the home-page run module: the institutional rating query.
  ratingAvailable = 0;
  relatedCount = g_pHqDataMgr ? g_pHqDataMgr->FindRelatedStocks(m_pStock, related, kHqRelatedMax) : 0;
  orderPanelKind = IsCtpTradable(m_pStock) ? 1 : 0;
  // A security without order trading drops the panel window; between two tradable ones the window
  // is kept and only handed the new security.
  if (!orderPanelKind) {
    DestroyOrderPanels();
    return;
  }
  orderPanelShown = m_nLayoutFamily == 0 ? g_bHqOrderPanelShown : orderPanelShownHere;
  UpdateOrderPanel();
}

void HQ_UNIT::Paint(WPARAM wParam, LPARAM lParam) {
  // wParam 1 asks for data before painting. lParam is passed on as the request's wParam, so 0 lets
  // the request go to the server and any other value only reloads from the store.
  if (wParam == 1) UnitProc(kUmRequestData, static_cast<WPARAM>(lParam), 0);
  CUnitPaintDC paint(this);
  CDC* dc = paint.Get();
  if (!dc) return;
  const CRect& r = m_rcLocal;
  dc->FillSolidRect(&r, g_DrawToolkit.GetRoleColor(kColorBack));
  if (!m_pStock) return;
  CPen* oldPen = g_DrawToolkit.SelectPen(dc, 0);
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 3);
  dc->SetBkMode(TRANSPARENT);
  g_DrawToolkit.DrawLine(dc, 0, 0, 0, r.bottom);
  // The order matters: a compact unit whose extended security fails the level-2 test falls through
  // to the full extended panel.
  if (m_bExtSecurity && compact && IsLevel2Gp(m_pStock)) DrawCompactPanel(dc);
  else if (m_bExtSecurity) DrawExtQuotePanel(dc);
  else DrawHomeMarketPanel(dc);
  g_DrawToolkit.RestoreFont(dc, oldFont);
  g_DrawToolkit.RestorePen(dc, oldPen);
}

LRESULT HQ_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Without a security only three things work: an empty frame for a paint, the message that sets a
  // security, and the base class's handling of the rest.
  if (m_nGpIndex < 0 && message != kUmSetSecurity) {
    if (message == kUmPaint) {
      PaintUnitFrameAndLines(this, {});
      return 1;
    }
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
  switch (message) {
    case kUmSetRect:
      // The base takes the new rectangle first, as PlaceOrderPanel positions the window from
      // m_rcUnit.
      CUnitBase::UnitProc(message, wParam, lParam);
      if (orderPanelKind) PlaceOrderPanel();
      return 1;
    case kUmPaint:
      Paint(wParam, lParam);
      return 1;
    case 512: {   // WM_MOUSEMOVE
      // Mouse positions arrive in the view's coordinates, while the hit rectangles are in the
      // unit's, so the unit's corner is subtracted.
      const CPoint pt(GET_X_LPARAM(lParam) - m_rcUnit.left, GET_Y_LPARAM(lParam) - m_rcUnit.top);
      CRect hit;
      const std::string tip = TipAt(pt, &hit);
      hit.OffsetRect(m_rcUnit.left, m_rcUnit.top);   // the tool covers it on the owner view
      ShowTip(tip, hit);
      return 1;
    }
    case 513:     // WM_LBUTTONDOWN
      OnLeftDown(CPoint(GET_X_LPARAM(lParam) - m_rcUnit.left, GET_Y_LPARAM(lParam) - m_rcUnit.top));
      return 1;
    case 515:     // WM_LBUTTONDBLCLK
      OnDoubleClick(CPoint(GET_X_LPARAM(lParam) - m_rcUnit.left, GET_Y_LPARAM(lParam) - m_rcUnit.top));
      return 1;
    case 517:     // WM_RBUTTONUP
      OnContextMenu(CPoint(GET_X_LPARAM(lParam) - m_rcUnit.left, GET_Y_LPARAM(lParam) - m_rcUnit.top));
      return 1;
    case kUmQuoteChanged:
      if (ChangeConcernsUnit(static_cast<int>(wParam))) UnitProc(kUmDataArrived, 0, 0);
      return 1;
    case kUmReplayOnOff:
      if (wParam == 1) {
        fixedTimeMode = 1;
      } else {
        fixedTimeMode = 0;
        // Leaving fixed-time mode paints with wParam 1, which makes Paint request the data anew
        // and so replaces the replayed values.
        UnitProc(kUmPaint, 1, 0);
      }
      return 1;
    case kUmReplayQuery:
      return fixedTimeMode ? 1 : 0;
    case kUmDisplayOptions:
    case kMsgInfoNotify:
      CalcPanelValues();
      Paint(0, 0);
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kMsgToggleOrderPanel:
      if (!orderPanelKind) return 0;
      orderPanelShown = !orderPanelShown;
      if (m_nLayoutFamily == 0) g_bHqOrderPanelShown = orderPanelShown;
      else orderPanelShownHere = orderPanelShown;
      PlaceOrderPanel();
      return 1;
    case kMsgNextRelated:
      if (relatedCount <= 1) {
        AppMessageBox(m_pView ? m_pView->GetSafeHwnd() : nullptr, "无关联品种或关联品种没有行情",
                      MB_ICONINFORMATION);
      } else {
        ShowNextRelated();
      }
      return 1;
    case kUmAnswer:
      if (wParam == 0) {
        // Set here and cleared by each new request, so freshData turns to 1 only with data that
        // arrives after an answer, not with a push that comes in between.
        answerRefresh = 1;
        RequestData(TRUE, TRUE);
        if (HasL2Quote() && g_pHqProtocol && !m_bExtSecurity) {
          if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(kUmGetCommId, 0, 0);
          g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, 4);
          const int index = m_nGpIndex;
          g_pHqProtocol->ReqSupplementData(&index, 1, 1);
        }
      } else if (wParam == 4 && g_pHqProtocol) {
        const int got = g_pHqProtocol->GetByCodeListAns(1395, nullptr, 0);
        // Only the low 16 bits are tested, so a result with nothing but high bits set notifies
        // nobody.
        if ((got & 0xFFFF) != 0) {
          for (CView* v : g_ViewManager.m_views)
            if (v && v->GetSafeHwnd() &&
                (IsObjectOfClass(v, "CComView") || IsObjectOfClass(v, "CComView2")))
              v->PostMessage(kUmSupplementData, static_cast<WPARAM>(m_nGpIndex), 0);
          if (CWnd* main = MainWindow()) main->PostMessage(kMsgPluginSupplement, 0, 0);
        }
      }
      Paint(0, 0);
      return 1;
    case kUmSetSecurity: {
      const LRESULT r = CUnitBase::UnitProc(message, wParam, lParam);
      // The hover tool covers a rectangle of the previous security's panel, so it goes; the next
      // mouse move sets it again.
      if (m_pTip && m_pView) m_pTip->RemoveWindowTool(m_pView);
      (void)r;
      return 1;
    }
    case kUmRequestData:
      answerRefresh = 0;
      RequestData(FALSE, wParam == 0);
      return 1;
    case kUmDataArrived:
      if (answerRefresh == 1) freshData = 1;
      if (g_pHqDataMgr && m_pStock) g_pHqDataMgr->GetCurrQuote(m_pStock, &quote, &bookExt, &extQuote);
      CalcPanelValues();
      Paint(0, 0);
      return 1;
    case kMsgFixedMinute:
      // The mode is switched on before the minute is stored and the values are computed, so the
      // first minute message alone is enough to enter it.
      if (!fixedTimeMode) UnitProc(kUmReplayOnOff, 1, 0);
      fixedMinute = static_cast<short>(wParam);
      CalcPanelValues();
      Paint(0, 0);
      return 1;
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
