// CTGridView: creation with its board and timers, activation, the messages, keys and mouse
// passed to the board, the requester id and answers, the board of a security and the commands.
#include "options/tquote/tgridview.h"

#include <cstdio>
#include <memory>

#include "app/predicates.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/requester.h"
#include "commdlg/blockdlgs.h"
#include "datastore/hqdatamgr.h"
#include "frame/frameutil.h"
#include "frame/keyguydlg.h"
#include "frame/optionboardcmd.h"
#include "frame/viewhelpers.h"
#include "options/contracts/optionterms.h"
#include "options/profit/qqclfxtunit.h"
#include "options/profit/qqypgraphunit.h"
#include "options/tquote/qqclgrpunit.h"
#include "options/tquote/qqdiyclunit.h"
#include "options/tquote/tgridrect.h"
#include "options/tquote/tgridunit.h"
#include "options/trading/qqmulwtunit.h"
#include "options/arbitrage/qqtlwtunit.h"
#include "platform/docview/frame.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/customblocks.h"
#include "units/comview2.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

// The view owns one T-quote board, made in WM_CREATE, and WindowProc turns window messages into
// calls on it; handlers test m_pUnit because the board is absent until then. A renewed requester
// id is kept in the view and handed back to the board with each answer, so the board can judge
// whether the answer is its own. The functions before InstallTGridViewHooks serve option units
// placed in custom layouts: they are installed as a table of callbacks and find the concrete unit
// by type code, dynamic_cast or both.
IMPLEMENT_DYNCREATE(CTGridView, CView)

namespace {

constexpr UINT kCmdOpen = 32790, kCmdAddToBlock = 32792, kCmdAddToZxg = 32793,
               kCmdBlocksOf = 32794;
// The hook that was installed before this one; null when there was none.
ViewCurGpHook g_pfnNextCurGp = nullptr;

// Answers only for T-quote views, with -1 when the view has no board. Other views go on to the
// earlier hook, so the chain must stay linked.
int TGridViewCurGp(CView* view) {
  if (view && view->IsKindOf(RUNTIME_CLASS(CTGridView))) {
    TGREPORT_UNIT* u = static_cast<CTGridView*>(view)->GetUnit();
    return u ? u->GetCurrentSecurity() : -1;
  }
  return g_pfnNextCurGp ? g_pfnNextCurGp(view) : -1;
}

// The T-quote boards of the custom layouts: 39 the board in mode 2, 40 the plain board, 41 the
// board with its index panel, 42 the rectangle board; 38 the profit-and-loss unit, 63 the risk
// analysis unit.
CUnitBase* MakeLayoutOptionUnit(int type, UnitCreateInfo& info, CView* view) {
  // In this function the unit stays in a unique_ptr until it is set up, so a refused Create
  // destroys it and returns null. release() then passes ownership to the caller.
  if (type == kQQClGrpUnitType) {
    auto unit = std::make_unique<QQCLGRP_UNIT>(&info);
    if (!unit->Create(view)) return nullptr;
    return unit.release();
  }
  if (type == kQQTlWtUnitType) {
    // Styles 430 to 434 select panels 0 to 4, so 432 gives panel 2; a style outside that range
    // makes no unit.
    const int panel = info.nStyle - 430;
    if (panel < 0 || panel > 4) return nullptr;
    auto unit = std::make_unique<QQTLWT_UNIT>(&info, panel);
    unit->Create(view, 0);
    return unit.release();
  }
  if (type == kQQMulWtUnitType) {
    auto unit = std::make_unique<QQMULWT_UNIT>(&info);
    unit->CreateOrderBox();
    return unit.release();
  }
  if (type == 63) {
    auto unit = std::make_unique<QQCLFXT_UNIT>(&info);
    unit->Create();
    return unit.release();
  }
  if (type == 38) {
    auto unit = std::make_unique<QQYPGRAPH_UNIT>(&info, 0);
    unit->CreateChart();
    return unit.release();
  }
  if (type == 42) {
    auto unit = std::make_unique<TGRECT_UNIT>(&info);
    if (!unit->Create(view)) return nullptr;
    return unit.release();
  }
  if (type == kQQDiyClUnitType) {
    auto unit = std::make_unique<QQDIYCL_UNIT>(&info, info.nStyle - 370);
    if (!unit->Create(view)) return nullptr;
    return unit.release();
  }
  if (type < 39 || type > 41) return nullptr;
  // Type 39 becomes panel 0 with mode 2, type 40 panel 0 with mode 0, and type 41 panel 1 with
  // mode 0.
  const int withPanel = type == 41 ? 1 : 0;
  const int mode = type == 39 ? 2 : 0;
  auto unit = std::make_unique<TGREPORT_UNIT>(&info, withPanel, mode);
  if (!unit->Create(view)) return nullptr;
  return unit.release();
}

// The type code and the object's real class must both match; otherwise the saved keys are ignored.
void ApplyLayoutOptionKeys(CUnitBase* unit, int type, const LayoutOptionKeys& keys) {
  if (auto* diy = type == kQQDiyClUnitType ? dynamic_cast<QQDIYCL_UNIT*>(unit) : nullptr) {
    // A layout saved without an underlying carries market -1 and an empty code, and then the unit
    // keeps the underlying it has.
    if (keys.underMarket >= 0 && keys.underCode[0]) diy->SetBaseGP(static_cast<short>(keys.underMarket), keys.underCode);
    if (diy->Mode() == 0) diy->SetStrategyKind(keys.strategy);
    return;
  }
  if (auto* rect = type == 42 ? dynamic_cast<TGRECT_UNIT*>(unit) : nullptr) {
    TGRectLayoutState state;
    // The rectangle board takes only the underlying from the keys; months, strategy and page are
    // not passed on. snprintf cuts a long code to the field and keeps it terminated.
    state.underMarket = static_cast<short>(keys.underMarket);
    std::snprintf(state.underCode, sizeof state.underCode, "%s", keys.underCode);
    rect->LoadLayoutState(state);
    return;
  }
  auto* board = type >= 39 && type <= 41 ? dynamic_cast<TGREPORT_UNIT*>(unit) : nullptr;
  if (!board) return;
  TGridLayoutState state;
  state.underMarket = static_cast<short>(keys.underMarket);
  std::snprintf(state.underCode, sizeof state.underCode, "%s", keys.underCode);
  state.month1 = keys.leftMonth;
  state.month2 = keys.rightMonth;
  state.strategy = keys.strategy;
  state.page = keys.page;
  board->LoadLayoutState(state);
}

// Mirror of ApplyLayoutOptionKeys: a field added to one must be added to the other. FALSE means
// the keys were left untouched.
BOOL ReadLayoutOptionKeys(CUnitBase* unit, int type, LayoutOptionKeys* keys) {
  if (auto* diy = type == kQQDiyClUnitType ? dynamic_cast<QQDIYCL_UNIT*>(unit) : nullptr) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(diy->Underlying()) : nullptr;
    if (!keys) return FALSE;
    // Market -1 with an empty code records that no underlying was found; ApplyLayoutOptionKeys
    // skips that pair.
    keys->underMarket = s ? s->nMarket : -1;
    std::snprintf(keys->underCode, sizeof keys->underCode, "%s", s ? s->Code : "");
    // The kind is read from a global, not from the unit passed in.
    keys->strategy = g_QQDiyClKind;
    return TRUE;
  }
  if (auto* rect = type == 42 ? dynamic_cast<TGRECT_UNIT*>(unit) : nullptr) {
    if (!keys) return FALSE;
    const TGRectLayoutState state = rect->SaveLayoutState();
    keys->underMarket = state.underMarket;
    std::snprintf(keys->underCode, sizeof keys->underCode, "%s", state.underCode);
    return TRUE;
  }
  auto* board = type >= 39 && type <= 41 ? dynamic_cast<TGREPORT_UNIT*>(unit) : nullptr;
  if (!board || !keys) return FALSE;
  const TGridLayoutState state = board->SaveLayoutState();
  keys->underMarket = state.underMarket;
  std::snprintf(keys->underCode, sizeof keys->underCode, "%s", state.underCode);
  keys->leftMonth = state.month1;
  keys->rightMonth = state.month2;
  keys->strategy = state.strategy;
  keys->page = state.page;
  return TRUE;
}

// The index is turned into market and code, which is what the units accept. FALSE means the index
// did not resolve or the unit is of another kind.
BOOL GiveLayoutOptionUnderlying(CUnitBase* unit, int type, int security) {
  if (auto* diy = type == kQQDiyClUnitType ? dynamic_cast<QQDIYCL_UNIT*>(unit) : nullptr) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(security) : nullptr;
    if (!s) return FALSE;
    diy->SetBaseGP(s->nMarket, s->Code);
    return TRUE;
  }
  if (auto* rect = type == 42 ? dynamic_cast<TGRECT_UNIT*>(unit) : nullptr) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(security) : nullptr;
    if (!s) return FALSE;
    rect->ChangeSecurity(s->nMarket, s->Code);
    return TRUE;
  }
  auto* board = type >= 39 && type <= 41 ? dynamic_cast<TGREPORT_UNIT*>(unit) : nullptr;
  // A null board also leaves s null, so the single test below covers both a wrong unit and an
  // unknown security.
  const StockInfo* s = board && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(security) : nullptr;
  if (!s) return FALSE;
  board->ChangeSecurity(s->nMarket, s->Code);
  return TRUE;
}

// No type code comes with an answer, so the first cast that succeeds decides who gets it. The
// first four kinds of unit are filtered here by the answer kind of the host concerned; the two
// boards receive the requester id and filter for themselves.
void OfferLayoutOptionAnswer(CUnitBase* unit, WORD requesterId, BOOL extended) {
  if (auto* arb = dynamic_cast<QQTLWT_UNIT*>(unit)) {
    if (g_CurAnswer[extended ? kExtHost : kQuoteHost].answerKind == kQQDiyAnswerKind) arb->OnQuotesAns(extended);
  } else if (auto* order = dynamic_cast<QQMULWT_UNIT*>(unit)) {
    if (g_CurAnswer[extended ? kExtHost : kQuoteHost].answerKind == kQQDiyAnswerKind) order->OnQuotesAns(extended);
  } else if (auto* legs = dynamic_cast<QQCLGRP_UNIT*>(unit)) {
    if (extended && g_CurAnswer[kExtHost].answerKind == kQQDiyAnswerKind) legs->OnQuotesAnswer(TRUE);
  } else if (auto* diy = dynamic_cast<QQDIYCL_UNIT*>(unit)) {
    // Only the extended host's answers of the option kind reach the strategy list.
    if (extended && g_CurAnswer[kExtHost].answerKind == kQQDiyAnswerKind) diy->OnQuotesAnswer(TRUE);
  } else if (auto* board = dynamic_cast<TGREPORT_UNIT*>(unit)) board->AcceptAnswer(requesterId, extended);
  else if (auto* rect = dynamic_cast<TGRECT_UNIT*>(unit)) rect->AcceptAnswer(requesterId, extended);
}

// Units other than a T-quote board give 0 and leave the output untouched.
int TGridPagingList(CUnitBase* unit, int* out, int max) {
  const auto* board = dynamic_cast<const TGREPORT_UNIT*>(unit);
  return board ? board->CopySideContracts(out, max) : 0;
}

void ShowScreeningResults(CUnitBase* unit) {
  if (auto* diy = dynamic_cast<QQDIYCL_UNIT*>(unit); diy && diy->Mode() == 2) diy->RebuildList();
}

// Types without a branch of their own are restyled through the CGridUnit base if they derive from
// it, and are skipped otherwise.
void ApplyLayoutOptionScheme(CUnitBase* unit, int type) {
  if (type == kQQTlWtUnitType) {
    if (auto* a = dynamic_cast<QQTLWT_UNIT*>(unit)) a->OnSchemeChanged();
  } else if (type == kQQMulWtUnitType) {
    if (auto* m = dynamic_cast<QQMULWT_UNIT*>(unit)) m->OnSchemeChanged();
  } else if (type == 38) {
    if (auto* p = dynamic_cast<QQYPGRAPH_UNIT*>(unit)) p->ApplyScheme();
  } else if (type == 63) {
    if (auto* r = dynamic_cast<QQCLFXT_UNIT*>(unit)) r->OnSchemeChanged();
  } else if (auto* grid = dynamic_cast<CGridUnit*>(unit)) {
    grid->ApplyLook();
  }
}

}  // namespace

void InstallTGridViewHooks() {
  LayoutOptionHooks layout;
  layout.make = &MakeLayoutOptionUnit;
  layout.apply = &ApplyLayoutOptionKeys;
  layout.read = &ReadLayoutOptionKeys;
  layout.answer = &OfferLayoutOptionAnswer;
  layout.underlying = &GiveLayoutOptionUnderlying;
  layout.scheme = &ApplyLayoutOptionScheme;
  layout.results = &ShowScreeningResults;
  layout.arbitrageUnderlying = &QQTlMonitoredUnderlying;
  layout.arbitrage = &QQTlUnitOperation;
  layout.pagingList = &TGridPagingList;
  SetLayoutOptionHooks(layout);
  const ViewCurGpHook current = GetViewCurGpHook();
  // Without this test a second call would store TGridViewCurGp as its own successor, and a query
  // for any other kind of view would recurse without end.
  if (current == &TGridViewCurGp) return;
  g_pfnNextCurGp = current;
  SetViewCurGpHook(&TGridViewCurGp);
}

CTGridView::CTGridView() = default;

CTGridView::~CTGridView() {
  // The manager is told first, while the view and its board are still whole.
  g_ViewManager.RemoveView(this);
  m_pUnit.reset();
}

BOOL CTGridView::PreCreateWindow(CREATESTRUCT& cs) {
  // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, on which a contract is opened. The
  // redraw styles repaint the whole window on a resize, as the columns follow the width.
  cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  return CView::PreCreateWindow(cs);
}

BOOL CTGridView::IsActiveTGridView() const {
  return g_ViewManager.m_pActiveView == static_cast<const CView*>(this);
}

void CTGridView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  g_ViewManager.AddView(kTGridViewTitle, this);
  if (CFrameWnd* f = GetParentFrame()) f->SetWindowText(ToTradStr(kTGridViewTitle));
  // WM_CREATE comes before the initial update, so the board already exists here.
  if (m_pUnit) m_pUnit->ApplyPanelProduct();
}

void CTGridView::OnDraw(CDC* pDC) {
  if (m_pUnit) m_pUnit->Draw(pDC);
}

void CTGridView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  // Read before ActivateView, which may replace the active view; the comparison further down needs
  // the earlier one.
  const CView* before = g_ViewManager.m_pActiveView;
  g_ViewManager.ActivateView(bActivate, this);
  CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  // m_bClosing is set in WM_DESTROY, so an activation during teardown stops here and does not
  // reach the main window or the board.
  if (m_bClosing || !bActivate) return;
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
    ::SendMessage(app->m_pMainWnd->GetSafeHwnd(), 5137, 13, 0);
  NotifyFrameCurGp("TGrid", kTGridViewTitle, 0);
  // Only a change from another view counts: the first activation, with no view before it, and a
  // repeated activation of this view do neither. With the relay flag set and a board present the
  // quotes are refreshed; in every other case the login slots are reset.
  if (before && before != this) {
    if (g_bOptionBoardRelay && m_pUnit) m_pUnit->RefreshQuotes();
    else ResetLoginSlots();
  }
}

void CTGridView::ShowSecurityBoard(int index, LPARAM mode) {
  if (!m_pUnit || !g_pHqDataMgr) return;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
  if (!s) return;
  if (mode == 1) {
    m_pUnit->ChangeSecurity(s->nMarket, s->Code);
    return;
  }
  // In the other modes the index is a contract: its extended record yields the contract terms, and
  // these name the underlying the board switches to.
  ExtStockInfo x{};
  OptionContractTerms t{};
  if (g_pHqDataMgr->GetExtQuote(s, nullptr, nullptr, nullptr, &x)) GetOptionContractTerms(x, &t);
  m_pUnit->ChangeSecurity(t.underMarket, t.underCode);
}

void CTGridView::OpenCurrent() {
  if (!m_pUnit || !g_pHqDataMgr) return;
  const int c = m_pUnit->GetCurrentSecurity();
  const StockInfo* s = c >= 0 ? g_pHqDataMgr->GetStockByIndex(c) : nullptr;
  if (!s) return;
  // Sized for the largest number of rows one side can hold, which is also the capacity passed to
  // the board. If nothing is copied, a null list with count 0 is passed instead.
  std::vector<int> list(kTGridRowsMax);
  const int n = m_pUnit->CopySideContracts(list.data(), kTGridRowsMax);
  OpenGpInView(s->Code, s->nMarket, 0, n > 0 ? list.data() : nullptr, n, c, -1, -1);
}

BOOL CTGridView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // A non-null pHandlerInfo means MFC is only asking who would handle the command, so nothing may
  // be executed and the base answers. The ids taken are 32790 and 32792 to 32794; 32791 passes
  // through.
  if (!pHandlerInfo && m_pUnit && (nID == kCmdOpen || (nID >= kCmdAddToBlock && nID <= kCmdBlocksOf))) {
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra) {
      static_cast<CCmdUI*>(pExtra)->Enable(m_pUnit->rowCount > 0);
      return TRUE;
    }
    if (nCode == static_cast<int>(CN_COMMAND)) {
      // The command is swallowed on an empty board, matching the disabled menu item above.
      if (m_pUnit->rowCount <= 0) return TRUE;
      if (nID == kCmdOpen) OpenCurrent();
      else if (nID == kCmdAddToZxg) AddToZxg(GetCurGpIndex());
      else if (nID == kCmdAddToBlock) ShowAddToBlockDlg(GetCurGpIndex());
      else if (nID == kCmdBlocksOf) ShowGpInBlocksDlg(GetCurGpIndex());
      return TRUE;
    }
  }
  return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CTGridView::PreTranslateMessage(MSG* pMsg) {
  // The wizard receives the address of the pending flag and can set it. While the flag is set, the
  // test fails before the call and the character takes the normal route.
  if (pMsg->message == WM_CHAR && !m_nKeyGuyPending &&
      KeyGuyOnChar(pMsg, GetSafeHwnd(), &m_nKeyGuyPending, 0))
    return TRUE;
  return CView::PreTranslateMessage(pMsg);
}

LRESULT CTGridView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Fetched before the switch, so it is still null during WM_CREATE; that branch has to use
  // m_pUnit.
  TGREPORT_UNIT* u = m_pUnit.get();
  switch (message) {
    case WM_CREATE: {
      const LRESULT r = CView::WindowProc(message, wParam, lParam);
      // A result of -1 makes Windows abandon the window, so neither board nor timers are made.
      if (r == -1) return r;
      m_pUnit = std::make_unique<TGREPORT_UNIT>(nullptr, 1, 0);
      m_pUnit->Create(this);
      m_bCreated = TRUE;
      SetTimer(kTimerTGridRefresh, static_cast<UINT>(GetGridRefreshTime(0, 0)), nullptr);
      SetTimer(kTimerTGridRepaint, kTGridRepaintMs, nullptr);
      return r;
    }
    case WM_SIZE: {
      const LRESULT r = CView::WindowProc(message, wParam, lParam);
      // The lParam of WM_SIZE, width in the low word and height in the high word, is handed on
      // unchanged as the board's size.
      if (u) u->UnitProc(kUmSetRect, 0, lParam);
      return r;
    }
    // Claims the background as erased, which avoids a flash before the board paints over it.
    case WM_ERASEBKGND: return 1;
    case WM_TIMER:
      // Boards on inactive pages get no ticks, so they neither refresh nor repaint on the timer.
      if (u && IsActiveTGridView()) u->UnitProc(WM_TIMER, wParam, 0);
      break;
    case kUmAnswer:
      // wParam 1 marks an answer of the extended host. The id compared is the one from the latest
      // kUmGetCommId.
      if (u) u->AcceptAnswer(m_nRequesterId, wParam == 1);
      break;
    case kUmGetCommId:
      NextRequesterId(&m_nRequesterId, kViewKindTGrid);
      return 0;
    case kMsgShowOptionBoard:
      ShowSecurityBoard(static_cast<int>(wParam), lParam);
      return 0;
    case WM_LBUTTONDOWN:
      // The casts to short keep the sign of coordinates outside the client area: 0xFFFF becomes
      // -1, not 65535.
      if (u) u->OnLButtonDown(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      break;
    case WM_LBUTTONDBLCLK:
      // Windows sends WM_LBUTTONDOWN for the first click, so the board has already handled that
      // point when the double click arrives.
      if (u && u->GetCurrentSecurity() != -1) OpenCurrent();
      break;
    case WM_RBUTTONUP:
      if (u) u->OnRButtonUp(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      break;
    case WM_MOUSEWHEEL:
      // The high word is the signed wheel delta: 0xFF88 is -120 and becomes a Down key. Each
      // message moves one key step, however large the delta.
      if (u) u->OnKey(static_cast<short>(HIWORD(wParam)) < 0 ? VK_DOWN : VK_UP, 1, 0);
      return 0;
    case WM_KEYDOWN:
      if (u) {
        // The board sees the key first; Enter then opens whatever security is current after that.
        u->OnKey(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        if (wParam == VK_RETURN && u->GetCurrentSecurity() != -1) OpenCurrent();
      }
      break;
    case kMsgGridUnitVScroll:
      if (u) u->ScrollToRow(static_cast<int>(wParam));   // at most once every 30 ms
      return 0;
    case kMsgGridUnitHScroll:
      return 0;   // the board's columns follow its width; it has no horizontal bar
    case WM_DESTROY:
      // Set before the base handles the message, so that OnActivateView already sees it during
      // teardown.
      m_bClosing = TRUE;
      break;
    case kUmRelayout:   // the colour scheme changed: the board's scroll bars, panel, header, strip
      if (u) u->ApplyLook();
      Invalidate(FALSE);
      return 0;
    default: break;
  }
  return CView::WindowProc(message, wParam, lParam);
}
