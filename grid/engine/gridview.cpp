// CGridView: creation with its unit and timers, the start list, activation, the messages, keys
// and mouse passed to the unit, the requester ids and answers, the retitle, and the commands.
#include "grid/report/rmreport.h"
#include "grid/engine/gridview.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/editions.h"
#include "app/predicates.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/refreshqueue.h"
#include "comm/requester.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/baseinfo.h"
#include "datastore/datacache.h"
#include "datastore/classify/categorylist.h"
#include "datastore/localstkmng.h"
#include "extlibs/zintar/zintar.h"
#include "frame/frameutil.h"
#include "frame/keyguydlg.h"
#include "frame/viewhelpers.h"
#include "grid/engine/gridlists.h"
#include "grid/gridmsg.h"
#include "grid/engine/gridstatdlg.h"
#include "grid/engine/gridpresets.h"
#include "grid/engine/gridtabs.h"
#include "grid/paint/glhqunit.h"
#include "grid/report/periodrankdlg.h"
#include "grid/ranking/zhsortpopdlg.h"
#include "grid/ranking/zhsortunit.h"
#include "frame/mainframe.h"
#include "grid/fund/fundholddlg.h"
#include "grid/fund/jjview.h"
#include "grid/hk/hkseatdlg.h"
#include "grid/hk/qzview.h"
#include "grid/units/hisview.h"
#include "platform/docview/frame.h"
#include "platform/docview/print.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "records/barrecord.h"
#include "sectors/blocks/serverblocks.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/hovertip.h"
#include "trade/tradecheck.h"
#include "units/comscreen.h"
#include "units/comview2.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

// Hosts the quote grid in a document view: each CGridView owns one HQGRID_UNIT and turns window
// messages, timers, keys and menu commands into calls on it. Creation runs in stages: the
// constructor makes the unit, WM_CREATE gives it the window and starts the timers, and
// OnInitialUpdate asks for the start list through kMsgStartList. Commands pass from OnCmdMsg
// through the range table to RunCommand, or to UpdateCommand for the state of a menu item. Answers
// arrive as kUmAnswer and reach the grid with the requester id the view took last.
// InstallGridViewHooks registers the functions through which other modules reach these views and
// units.
IMPLEMENT_DYNCREATE(CGridView, CView)

namespace {

// With wParam 1 a list that already has rows is kept; with 0 the start list is loaded regardless.
constexpr UINT kMsgStartList = 2185;

// The command ranges of the view, one line each.
struct CmdRange {
  // Both ends belong to the range; a single command has first equal to last.
  UINT first, last;
  GridViewCmd kind;
  // The command to post on the PostAs route; the other routes do not read it and carry 0.
  UINT postAs;
};
// GetGridViewCmdRoute takes the first row that holds the id, so a new row must not overlap an
// earlier one. The kind also decides how OnCmdMsg answers the handler probe.
constexpr CmdRange kCmdRanges[] = {
    {559, 559, GridViewCmd::ToUnit, 0},           {7010, 7010, GridViewCmd::ToUnit, 0},
    {33092, 33092, GridViewCmd::ToUnit, 0},       {115, 115, GridViewCmd::ToUnit, 0},
    {32790, 32799, GridViewCmd::ToUnit, 0},       {40001, 40505, GridViewCmd::ToUnit, 0},
    {32845, 32883, GridViewCmd::ToUnit, 0},       {9123, 9154, GridViewCmd::ToUnit, 0},
    {36500, 36699, GridViewCmd::ToUnit, 0},       {37601, 37800, GridViewCmd::ToUnit, 0},
    {37301, 37600, GridViewCmd::ToUnit, 0},       {37801, 38100, GridViewCmd::ToUnit, 0},
    {38101, 38400, GridViewCmd::ToUnit, 0},       {39401, 39600, GridViewCmd::ToUnit, 0},
    {36000, 36499, GridViewCmd::ToUnit, 0},       {35501, 35900, GridViewCmd::ToUnit, 0},
    {36901, 37300, GridViewCmd::ToUnit, 0},       {36700, 36899, GridViewCmd::ToUnit, 0},
    {39601, 40000, GridViewCmd::ToUnit, 0},       {9170, 9173, GridViewCmd::ToUnit, 0},
    {31977, 32002, GridViewCmd::ToUnit, 0},       {33781, 33797, GridViewCmd::ToUnit, 0},
    {9300, 9425, GridViewCmd::ToUnitWithDs, 0},   {30001, 31100, GridViewCmd::ToUnitWithDs, 0},
    {20001, 21600, GridViewCmd::Preset, 0},       {7090, 7097, GridViewCmd::HistoryCheck, 0},
    {9289, 9294, GridViewCmd::PostMinus8, 0},     {9295, 9295, GridViewCmd::PostAs, 648},
    {9426, 9426, GridViewCmd::PostAs, 9061},      {9427, 9427, GridViewCmd::PostAs, 33235},
    {9428, 9428, GridViewCmd::PostAs, 645},       {9429, 9429, GridViewCmd::PostAs, 34398},
    {33744, 33748, GridViewCmd::Stats, 0},        {33749, 33749, GridViewCmd::StatSettings, 0},
    {9066, 9066, GridViewCmd::IndustryMode, 0},   {9067, 9067, GridViewCmd::BlockMenuSort, 0},
    {33233, 33233, GridViewCmd::Export, 0},       {6001, 6001, GridViewCmd::PageUp, 0},
    {6002, 6002, GridViewCmd::PageDown, 0},
};

// The messages passed to the unit that the view reports handled.
constexpr UINT kUnitOnly[] = {2129, 2130, 2132, 2139, 2228, 2229, 6056, 6075, 6085, 6095, 6744, 9001};
// Passed to the unit, then the default processing.
constexpr UINT kUnitThenDefault[] = {4054, 6041, 6045};

bool In(UINT m, const UINT* first, const UINT* last) { return std::find(first, last, m) != last; }

// Posted, not sent, so the main window handles it after the caller has finished. Without a main
// window the message is dropped.
void PostToMain(UINT message, WPARAM w, LPARAM l) {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
    ::PostMessage(app->m_pMainWnd->GetSafeHwnd(), message, w, l);
}

// The number of entries of a sector range that exists (0: the range has none).
struct SectorRange {
  int first, last;   // codes of the range
  // Asked each time a start list is checked, so the limit follows the sector data loaded at that
  // moment.
  int (*count)();
};
int NoEntries() { return 0; }
// A missing block configuration counts as no entries, which sends a stored industry list back to
// type 6.
int IndustryCount() { return g_pBlockCfgData ? g_pBlockCfgData->GetCount(g_UseSWHY ? 3 : 1) : 0; }
int GroupCount0() { return g_pBlockCfgData ? g_pBlockCfgData->GetCount(0) : 0; }
int GroupCount2() { return g_pBlockCfgData ? g_pBlockCfgData->GetCount(2) : 0; }
int GroupCount4() { return g_pBlockCfgData ? g_pBlockCfgData->GetCount(4) : 0; }
int CustomSectorCount() { return g_nBlockNum; }
int ConceptCount() { return GetSectorCount(kGnSectors); }
int StyleCount() { return GetSectorCount(kFgSectors); }
int IndexSectorCount() { return GetSectorCount(kZsSectors); }
// These are sector codes, not command ids: 700 is the first concept sector, whose command is
// 37301. The ranges must not overlap, since the search stops at the first that fits. Codes 400 to
// 499 are absent because NormaliseGridStartList limits them itself.
constexpr SectorRange kSectorRanges[] = {
    {0, 399, CustomSectorCount}, {500, 699, IndustryCount}, {700, 999, ConceptCount},
    {1000, 1299, StyleCount},  {1300, 1599, IndexSectorCount}, {1600, 2199, GetLocalIndexGpCount},
    {2200, 2699, GroupCount0}, {2700, 2899, GroupCount2}, {2900, 3299, GroupCount4},
};

}  // namespace

// Timer ids with periods in milliseconds; WM_TIMER hands the id on to the unit. AutoPageTime is in
// seconds and held to at least 2, so 0 gives 2000 and 5 gives 5000.
std::vector<GridViewTimer> GetGridViewTimers() {
  const UINT grid = static_cast<UINT>(GetGridRefreshTime(FALSE, FALSE));
  const UINT page = static_cast<UINT>(std::max(2, UserSettings.AutoPageTime) * 1000);
  return {{1, grid}, {2, page}, {3, 2000}, {30583, 12000}, {30584, 100}};
}

// A list is named either by type -1 with a sector code of 0 or more, or by another type with code
// -1, and the result keeps to that form. With 120 concept sectors, type -1 and code 900 become
// code 819 (700 + 119); with none they become type 6 and code -1. The edition overrides come last
// and win over both.
void NormaliseGridStartList(int* type, int* code) {
  if (*type == 19) *type = 6;
  if (*type != -1) {
    *code = -1;
  } else {
    // A negative sector code becomes 0, the first custom sector, and is then checked like the
    // others.
    int c = std::max(*code, 0);
    if (c >= 400 && c <= 499) {
      // The upper limit is fixed here, so no count is asked: 450 becomes 431.
      c = std::min(c, 431);
    } else if (c >= 3300) {
      *type = 6;
      c = -1;
    } else {
      for (const SectorRange& r : kSectorRanges) {
        if (c < r.first || c > r.last) continue;
        // The count is cut to the width of the range so the last code cannot run into the next
        // one: 500 custom sectors still end at code 399.
        const int n = std::min(r.count(), r.last - r.first + 1);
        if (n <= 0) {
          *type = 6;
          c = -1;
        } else {
          c = std::min(c, r.first + n - 1);
        }
        break;
      }
      // Codes between the ranges (432..499 is handled above) keep their value.
    }
    *code = c;
  }
  // The special-market editions start on my-stocks, the preset edition on list 6.
  if (g_bSpecialEdition) {
    *type = 15;
    *code = -1;
  } else if (g_bGridPresetEdition) {
    *type = 6;
    *code = -1;
  }
}

// An id outside the table gives None, and OnCmdMsg then leaves the command to the base class.
GridViewCmdRoute GetGridViewCmdRoute(UINT id) {
  for (const CmdRange& r : kCmdRanges)
    if (id >= r.first && id <= r.last) return {r.kind, r.postAs};
  return {GridViewCmd::None, 0};
}

CGridView::CGridView() {
  // Made without creation info and without a window, which follows in WM_CREATE; the methods below
  // therefore test GetGrid as well as the unit.
  m_pUnit = std::make_unique<HQGRID_UNIT>(nullptr);
}

CGridView::~CGridView() {
  // Freed here and not after this body, so the unit goes while the view is still registered with
  // the manager.
  m_pUnit.reset();
  g_ViewManager.RemoveView(this);
}

BOOL CGridView::PreCreateWindow(CREATESTRUCT& cs) {
  // CS_DBLCLKS is needed for the WM_LBUTTONDBLCLK that WindowProc passes on. No brush is given, so
  // Windows does not erase the background before the unit paints.
  cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  return CView::PreCreateWindow(cs);
}

int CGridView::GetCurrentIndex() const { return m_pUnit ? m_pUnit->GetCurrentIndex() : -1; }

// IsKindOf also holds for derived classes, so a class derived from CGridView with its own current
// security must be tested before the last line. A view of another kind gives -1.
static int GridViewCurGp(CView* view) {
  if (view->IsKindOf(RUNTIME_CLASS(CHisView))) return static_cast<CHisView*>(view)->GetCurrentSecurity();
  if (view->IsKindOf(RUNTIME_CLASS(CQzView))) return static_cast<CQzView*>(view)->GetCurrentSecurity();
  if (view->IsKindOf(RUNTIME_CLASS(CJJView))) return static_cast<CJJView*>(view)->GetCurrentSecurity();
  return view->IsKindOf(RUNTIME_CLASS(CGridView)) ? static_cast<CGridView*>(view)->GetCurrentIndex()
                                                  : -1;
}

// -1 marks a view of another kind, so the caller can tell it from a page without rows.
static int ReportViewRows(CView* view, int* out, int max) {
  return view->IsKindOf(RUNTIME_CLASS(CHisView)) ? static_cast<CHisView*>(view)->CopyPageRows(out, max)
                                                 : -1;
}

namespace {

// The custom layout view's grid slot: the unit in composite mode on the view's window, numbered
// by its position, on the category page of its sub-style.
CUnitBase* MakeLayoutGridUnit(UnitCreateInfo& info, CView* view, int category, int position) {
  auto unit = std::make_unique<HQGRID_UNIT>(&info);
  // A result other than 1 is a failure, and the unique_ptr then destroys the unit. On success
  // release hands it to the caller, who must take ownership.
  if (unit->Create(FALSE, view, CRect(), position, category) != 1) return nullptr;
  return unit.release();
}

// The composite views' related-quotes list: set up on the view with its list kind, hosted.
CUnitBase* MakeRelatedUnit(UnitCreateInfo& info, CWnd* view, int kind) {
  auto unit = std::make_unique<GLHQ_UNIT>(&info);
  if (unit->Setup(view, kind) != 1) return nullptr;
  unit->SetHosted(TRUE);
  return unit.release();
}

}  // namespace

static IListUnit* GridViewListUnit(CView* view) {
  return view->IsKindOf(RUNTIME_CLASS(CGridView)) ? static_cast<CGridView*>(view)->GetUnit() : nullptr;
}

// The grid tabs reloaded in full; with nFlag the open quote views are told to refresh (6041, and
// 2132 as well to the grid views). The number of open views.
static int GridViewsAfterConnect(int nFlag) {
  // Reloaded before the messages go out, so a view that reads the tabs while handling them finds
  // the new list.
  LoadGridTab(TRUE);
  if (nFlag) {
    // Walks a copy, because a handler run by SendMessage may open or close views and change
    // m_views during the loop.
    for (CView* v : std::vector<CView*>(g_ViewManager.m_views)) {
      if (!v || !v->GetSafeHwnd()) continue;
      const bool grid = IsObjectOfClass(v, "CGridView");
      if (grid || IsObjectOfClass(v, "CComView2") || IsObjectOfClass(v, "CHisView"))
        v->SendMessage(6041, 0, 0);
      if (grid) v->SendMessage(2132, 0, 0);
    }
  }
  return g_ViewManager.GetViewCount();
}

// Set by OnStartList when a sector list comes up without rows, and read after the base reload to
// decide whether the active view must load its list again.
BOOL g_bSectorDataMissing = FALSE;

// After the start-up base reload: the active view reloads its list when a start list lacked its
// sector data.
static void RepaintAfterBaseReload() {
  CView* active = HasCurrentView() ? g_ViewManager.m_pActiveView : nullptr;
  if (g_bSectorDataMissing && active && active->GetSafeHwnd()) active->PostMessage(kMsgColumnsChanged, 0, 0);
}

void InstallGridViewHooks() {
  SetBaseReloadViewNotifier(&RepaintAfterBaseReload);
  SetViewsAfterConnectHook(&GridViewsAfterConnect);
  SetKeyGuyDsLinkEnsurer(&EnsureDsLink);
  SetViewCurGpHook(&GridViewCurGp);
  SetViewListUnitHook(&GridViewListUnit);
  SetViewRowsHook(&ReportViewRows);
  SetGridUnitMaker(&MakeLayoutGridUnit);
  SetRelatedUnitMaker(&MakeRelatedUnit);
  SetBuiltInComponentMaker(25, [](const UnitCreateInfo& info) -> CComponentUnit* { return new RMREPORT_UNIT(info); });
  SetPeriodRankRunner(&RunPeriodRankDlg);
  InstallZhSortHooks();
  InstallZhSortPopup();
  InstallHkSeatTrack();
  g_bHkWarrantModule = 1;
  LayoutWarrantHooks warrants;
  warrants.make = [](UnitCreateInfo& info, CView* view) -> CUnitBase* {
    auto unit = std::make_unique<HKQZFX_UNIT>(&info, 1);
    // The same contract as the two makers above: 1 is success and passes ownership, another result
    // destroys the unit and gives null.
    if (unit->Create(1, view, 0, 0, 0, 0, 0, 0) != 1) return nullptr;
    return unit.release();
  };
  warrants.answer = [](CUnitBase* unit, WORD requesterId, BOOL extended) {
    // The slot comes in as its base class; null or a unit of another type is ignored.
    if (auto* w = dynamic_cast<HKQZFX_UNIT*>(unit)) w->OnAnswer(requesterId, extended);
  };
  SetLayoutWarrantHooks(warrants);
  SetFundHoldRunner(&RunFundHoldDlg);
  SetGridPresetsBuilder(&BuildAllGridPresets);
  // The start-up loads the category data before it installs these hooks: the presets are built
  // now as well, not only at the next load.
  BuildAllGridPresets();
}

int CGridView::CopyRows(int* out, int maxCount) const {
  return m_pUnit ? m_pUnit->CopyRows(out, maxCount) : 0;
}

// Null while the unit has no grid. The reference comes from the unit, so the pointer must not be
// kept longer than the view.
const GridListContext* CGridView::GetListContext() {
  return m_pUnit && m_pUnit->GetGrid() ? &m_pUnit->GetListContext() : nullptr;
}

BOOL CGridView::IsActiveGridView() const {
  return g_ViewManager.m_pActiveView == static_cast<const CView*>(this);
}

void CGridView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  g_ViewManager.AddView("行情表", this);
  if (g_pHoverTip) g_pHoverTip->AddTool(this);
  if (g_ViewManager.GetViewCount() == 0)
    SendMessage(kMsgStartList, 0, 0);
  else
    PostMessage(kMsgStartList, 1, 0);
}

void CGridView::OnStartList(WPARAM wParam) {
  if (!m_pUnit || !m_pUnit->GetGrid()) return;
  if (wParam == 1 && m_pUnit->GetGrid()->GetRowCount() > 0) return;
  // Worked on as copies, so correcting an outdated code does not alter the stored last list.
  int type = g_LastGridList.type, code = g_LastGridList.code;
  NormaliseGridStartList(&type, &code);
  // ChangeList takes the code before the type, the reverse of the call above.
  m_pUnit->ChangeList(code, type, FALSE, 0, TRUE, FALSE, FALSE);
  // A custom sector (0..399) may simply be empty, and a plain list has code -1. For higher codes,
  // such as 705, no rows is taken as sector data that is not there yet.
  if (code > 399 && m_pUnit->GetGrid()->GetRowCount() == 0) g_bSectorDataMissing = TRUE;
}

void CGridView::OnDraw(CDC*) {
  if (m_pUnit) m_pUnit->UnitProc(kUmPaint, 0, 0);
}

void CGridView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  // Read before ActivateView tells the manager of the change; afterwards the view left behind
  // could no longer be compared with this one.
  const CView* before = g_ViewManager.m_pActiveView;
  g_ViewManager.ActivateView(bActivate, this);
  CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  if (bActivate) {
    PostToMain(kMsgScreenKind, 0, 0);
    NotifyFrameCurGp("Grid", "行情表", 0);
    if (m_pUnit && m_pUnit->IsXmlMode()) m_pUnit->m_pXmlGrid->Activate(TRUE);
    // Only a real switch from another view refreshes the quotes. Coming back to the same view, or
    // activating the first one, skips this step.
    if (before && before != this && m_pUnit && m_pUnit->GetGrid()) {
      // A composite view handing TAB over: the command asks for the page; the slots start afresh.
      if (g_bTabToGridView) ResetLatestRequestSlots();
      else m_pUnit->GetGrid()->TimerRefresh();
    }
  }
  // Posted on deactivation as well as activation.
  PostToMain(4054, 0, 0);
}

// The view manager gets the bare title, while the frame window gets it with the prefix and passed
// through ToTradStr.
void CGridView::Retitle() {
  if (!m_pUnit) return;
  const char* name = m_pUnit->GetTitle();
  g_ViewManager.SetViewName(name, this);
  std::string caption = std::string("行情表-") + name;
  if (CFrameWnd* f = GetParentFrame()) f->SetWindowText(ToTradStr(caption.c_str()));
}

// Lets the wheel and the page commands act as a full key stroke: 257 is WM_KEYUP, so whatever the
// unit does on release happens too.
void CGridView::KeyPressAndRelease(UINT vk) {
  if (!m_pUnit) return;
  m_pUnit->UnitProc(kUmKeyDown, vk, 0);
  m_pUnit->UnitProc(257, vk, 0);
}

LRESULT CGridView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HQGRID_UNIT* u = m_pUnit.get();
  switch (message) {
    case WM_CREATE: {
      // The base class goes first. -1 means the window will not exist, so the unit is not attached
      // and no timer is started.
      LRESULT r = CView::WindowProc(message, wParam, lParam);
      if (r == -1 || !u) return r;
      u->Create(TRUE, this, CRect(), 0, 0);
      // Set only after the unit has its window; a WM_SIZE that arrives earlier goes to the base
      // class alone.
      m_bCreated = TRUE;
      for (const GridViewTimer& t : GetGridViewTimers()) SetTimer(t.id, t.period, nullptr);
      return r;
    }
    case WM_SIZE:
      if (m_bCreated && u) u->UnitProc(kUmSetRect, 0, lParam);
      break;
    case WM_TIMER:
      // The timers of each open grid view keep running, but only the active view acts on them, so
      // views in the background cause no refreshes.
      if (u && IsActiveGridView()) u->UnitProc(kUmTimer, wParam, 0);
      break;
    case WM_KEYDOWN:
      if (u) u->UnitProc(kUmKeyDown, wParam, lParam);
      break;
    case WM_KEYUP:
      if (u) u->UnitProc(257, wParam, lParam);
      break;
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_RBUTTONUP: {
      if (!u || !u->GetGrid()) break;
      // The coordinates are signed: with the mouse captured, a point left of the window has x =
      // -5, which LOWORD alone would read as 65531.
      const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      CRect rc;
      GetClientRect(&rc);
      // A click or release outside the client area reaches only the base class; mouse moves below
      // are passed on without this test.
      if (rc.PtInRect(pt)) u->UnitProc(message, wParam, lParam);
      break;
    }
    case WM_MOUSEMOVE:
      if (u) u->UnitProc(message, wParam, lParam);
      break;
    case WM_MOUSEWHEEL:
      // The high word is the signed wheel distance: -120 (towards the user) pages down, 120 pages
      // up. One message turns one page, whatever the distance.
      KeyPressAndRelease(static_cast<short>(HIWORD(wParam)) < 0 ? VK_NEXT : VK_PRIOR);
      return 0;
    case kMsgStartList:
      OnStartList(wParam);
      return 0;
    case kUmAnswer:
      // wParam 1 marks an extended answer. The id is the one last taken under kUmGetCommId, so the
      // grid can tell which request is answered.
      if (u && u->GetGrid()) u->GetGrid()->OnAnswer(m_nRequesterId, wParam == 1);
      break;
    case kUmGetCommId:
      NextRequesterId(&m_nRequesterId, kViewKindGrid);
      return 0;
    case kMsgGridRetitle:
      Retitle();
      return 0;
    case kUmRelayout:   // the colour scheme changed: the unit's recolour with wparam's mode
      if (u) u->RefreshAll(static_cast<int>(wParam));
      Invalidate(FALSE);
      return 0;
    default:
      if (u && In(message, std::begin(kUnitOnly), std::end(kUnitOnly))) {
        u->UnitProc(message, wParam, lParam);
        return 1;
      }
      // The unit gets the real lParam only for 4054; for 6041 and 6045 it is replaced by 0.
      if (u && In(message, std::begin(kUnitThenDefault), std::end(kUnitThenDefault)))
        u->UnitProc(message, wParam, message == 4054 ? lParam : 0);
      break;
  }
  return CView::WindowProc(message, wParam, lParam);
}

BOOL CGridView::PreTranslateMessage(MSG* pMsg) {
  HQGRID_UNIT* u = m_pUnit.get();
  // Escape is used up only when there was a preset or scheme to leave; otherwise it goes on
  // through the normal handling.
  if (u && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && u->LeavePresetOrScheme())
    return TRUE;
  if (u && pMsg->message == WM_CHAR) {
    const WPARAM c = pMsg->wParam;
    // These four characters belong to the grid and must be taken before the key guide below, which
    // would otherwise be offered them.
    if (c == '\t' || c == ' ' || c == '+' || c == '-') {
      u->UnitProc(kUmChar, c, pMsg->lParam);
      return TRUE;
    }
    if (m_nKeyGuyState == 0) {
      int handled = 0;
      if (KeyGuyOnChar(pMsg, GetSafeHwnd(), &handled, 0)) return TRUE;
    }
  }
  if (u && pMsg->message >= kUmRelayFirst && pMsg->message <= kUmRelayLast) {
    u->UnitProc(pMsg->message, pMsg->wParam, pMsg->lParam);
    return TRUE;
  }
  // Reached only by messages not consumed above, so a key taken by the grid is not relayed to the
  // hover tip.
  if (g_pHoverTip) g_pHoverTip->RelayEvent(pMsg);
  return CView::PreTranslateMessage(pMsg);
}

// Several routes use the unit without testing it, so the caller must make sure it exists, as
// OnCmdMsg does.
void CGridView::RunCommand(UINT id) {
  HQGRID_UNIT* u = m_pUnit.get();
  const GridViewCmdRoute route = GetGridViewCmdRoute(id);
  switch (route.kind) {
    case GridViewCmd::ToUnit:
    case GridViewCmd::HistoryCheck:
      if (id == 32790 && u->IsXmlMode()) {
        // The XML grid's current security in the current view.
        int market = 0;
        char code[32] = {};
        if (u->m_pXmlGrid->GetCurrentRow(&market, code, sizeof code))
          ShowGpInCurView(code, market, 0, 0);
        break;
      }
      // The DDX mode computes over the local day data: the user may stop when they are short.
      if (id == 7094 && !CheckLocalDataReady(m_hWnd, FALSE, hisperiod::kDay, FALSE, nullptr))
        break;
      u->UnitProc(kUmCommand, id, 0);
      break;
    case GridViewCmd::ToUnitWithDs:
      // Without the link the command is dropped, and the list on screen stays as it is.
      if (EnsureDsLink(nullptr)) u->UnitProc(kUmCommand, id, 0);
      break;
    case GridViewCmd::Preset:
      // Each preset group has a block of 100 ids: 20257 gives 256, so group 2 and item 56; the
      // last id, 21600, gives group 15 and item 99.
      u->UnitProc(6085, (id - 20001) / 100, (id - 20001) % 100);
      break;
    // The ids 9289..9294 reach the main window as 9281..9286.
    case GridViewCmd::PostMinus8: PostToMain(WM_COMMAND, id - 8, 0); break;
    case GridViewCmd::PostAs: PostToMain(WM_COMMAND, route.postAs, 0); break;
    case GridViewCmd::Stats:
      if (CHqGrid* g = u ? u->GetGrid() : nullptr) {
        // More rows on: the statistics cover the whole list, so all snapshots are brought in.
        if (g->ToggleStatRow(static_cast<int>(id) - 33744)) RefreshAllQuotesIfDue(120, FALSE);
        u->UnitProc(kUmPaint, 0, 0);
      }
      break;
    case GridViewCmd::StatSettings:
      if (RunGridStatDlg(this) && u) u->UnitProc(kUmPaint, 0, 0);
      break;
    case GridViewCmd::IndustryMode:
      // The special edition keeps the stored setting, yet the tabs are still reset.
      if (!g_bSpecialEdition) UserSettings.HasHYFLSel = !UserSettings.HasHYFLSel;
      if (u) u->ResetTabs(0, 0);
      break;
    case GridViewCmd::BlockMenuSort:
      if (!g_bSpecialEdition) UserSettings.BlockMenuSort = !UserSettings.BlockMenuSort;
      break;
    case GridViewCmd::Export: u->UnitProc(kUmCommand, id, 0); break;
    case GridViewCmd::PageUp: KeyPressAndRelease(VK_PRIOR); break;
    case GridViewCmd::PageDown: KeyPressAndRelease(VK_NEXT); break;
    case GridViewCmd::None: break;
  }
}

// The branches are tried in order and the first range that holds the id decides; the sector check
// at the end sees only ids not claimed above.
void CGridView::UpdateCommand(CCmdUI* ui) {
  const UINT id = ui->m_nID;
  CHqGrid* g = m_pUnit ? m_pUnit->GetGrid() : nullptr;
  if (!g) return;
  const int type = g->GetListType(), code = g->GetListCode();
  if (id >= 32845 && id <= 32883) {
    // List type 6 checks command 32851. The code must be -1, because a sector list is not one of
    // these plain lists.
    ui->SetCheck(code == -1 && static_cast<int>(id) - 32845 == type);
  } else if (id >= 9300 && id <= 9425) {
    // Extended-market lists start at type 50, so type 53 checks command 9303.
    ui->SetCheck(code == -1 && type >= 50 && static_cast<int>(id) == 9300 + type - 50);
  } else if (id >= 40001 && id <= 40505) {
    ui->Enable(g->IsColumnMenuItemEnabled(id));
  } else if (id >= 32790 && id <= 32799) {
    BOOL on = g->GetRowCount() > 0;
    // The upper five commands also need a list of the user's own; the XML mode enables all ten
    // whatever the rows.
    if (id >= 32795) on = on && IsUserBlockType(type, code);
    ui->Enable(on || m_pUnit->IsXmlMode());
  } else if (id >= 31977 && id <= 32002) {
    ui->Enable(type < 300);
    if (id == 31977) ui->SetCheck(!g->IsSorted());
  } else if (id == 115) {
    ui->SetCheck(m_pUnit->IsAutoPage());
  } else if (id >= 33744 && id <= 33749) {
    // The handler probe in OnCmdMsg does not answer for these ids, so they are enabled outright
    // here.
    ui->Enable(TRUE);
    if (id <= 33748) ui->SetCheck(g->IsStatRowOn(static_cast<int>(id) - 33744));
  } else if (id == 9066 || id == 9067) {
    ui->Enable(!g_bSpecialEdition);
    ui->SetCheck(id == 9066 ? UserSettings.HasHYFLSel : UserSettings.BlockMenuSort);
  } else if (type == -1) {
    // Sector commands: the range base plus the code.
    for (int base : {8723, 36000, 37101, 36601, 36801, 36101, 33901, 33800, 36901, 26501}) {
      const GridViewCmdRoute r = GetGridViewCmdRoute(id);
      if (r.kind == GridViewCmd::None) break;
      if (static_cast<int>(id) == base + code) {
        ui->SetCheck(1);
        break;
      }
    }
  }
}

BOOL CGridView::PrintGrid(int mode) {
  // The grid repainted whole, then its picture with a frame in pen 7, at the page's height.
  if (m_pUnit) m_pUnit->RefreshAll(2);
  QelPrintPage page;
  page.title = "行情表";
  page.picture = QelCaptureClientPicture(GetSafeHwnd());
  page.frame = static_cast<LONG>(g_DrawToolkit.GetPenColor(7));
  page.landscape = false;
  return QelPrintPicture(GetSafeHwnd(), page, static_cast<QelPrintMode>(mode));
}

BOOL CGridView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nCode == static_cast<int>(CN_COMMAND) &&
      (nID == ID_FILE_PRINT || nID == ID_FILE_PRINT_DIRECT || nID == ID_FILE_PRINT_PREVIEW)) {
    // A filled pHandlerInfo only asks whether a handler exists; the answer is TRUE, and nothing
    // may be printed for it.
    if (!pHandlerInfo)
      PrintGrid(nID == ID_FILE_PRINT ? kQelPrintDialog
                                     : nID == ID_FILE_PRINT_DIRECT ? kQelPrintDirect : kQelPrintPreview);
    return TRUE;
  }
  if (m_pUnit && m_pUnit->GetGrid() && pHandlerInfo && nCode == static_cast<int>(CN_COMMAND)) {
    // The handler probe of the update pass: a routed command has one (it is not run here); the
    // routes that wait for their subsystems have none, so their items stay disabled.
    const GridViewCmd kind = GetGridViewCmdRoute(nID).kind;
    if (kind != GridViewCmd::None && kind != GridViewCmd::Preset && kind != GridViewCmd::Stats &&
        kind != GridViewCmd::StatSettings)
      return TRUE;
  }
  // From here the call is a real one. Both the command and the update need the unit's grid;
  // without it they fall through to the base class.
  if (m_pUnit && m_pUnit->GetGrid() && !pHandlerInfo) {
    const GridViewCmdRoute route = GetGridViewCmdRoute(nID);
    if (route.kind != GridViewCmd::None) {
      if (nCode == static_cast<int>(CN_COMMAND)) {
        RunCommand(nID);
        return TRUE;
      }
      if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra) {
        UpdateCommand(static_cast<CCmdUI*>(pExtra));
        return TRUE;
      }
    }
  }
  return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
