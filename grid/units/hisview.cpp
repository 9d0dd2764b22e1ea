// CHisView: creation of the four pages, the page switch with each page's first load, the list and
// report commands, keys, mouse, timers, the export of a page and the view's registration.
#include "datastore/classify/sessions.h"
#include "grid/units/hisview.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/marks.h"
#include "app/reportstate.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/editions.h"
#include "formula/formulaglue.h"
#include "formula/sortindexdlg.h"
#include "frame/frameutil.h"
#include "frame/keyguydlg.h"
#include "frame/viewhelpers.h"
#include "frame/viewswitcher.h"
#include "grid/engine/gridexport.h"
#include "grid/engine/gridview.h"
#include "grid/engine/hqgridunit.h"
#include "datastore/hqdatamgr.h"
#include "login/userrights.h"
#include "comm/hostconnect.h"
#include "grid/report/rmreport.h"
#include "sectors/dialogs/downloaddlg.h"
#include "platform/ctl/menu.h"
#include "platform/docview/frame.h"
#include "platform/docview/print.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/sys/process.h"
#include "platform/win/winuser.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/exportdlg.h"
#include "toolkit/hovertip.h"
#include "toolkit/tradedatepickdlg.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

// Hosts four report grids in one view and shows one of them at a time. Menu commands, keys, posted
// messages and timers end in calls on the shown grid or in SwitchPage, which loads a page on its
// first visit and reactivates it later. The list choice is kept as a type and code pair in the
// view, handed to the list pages and saved to the settings when the window is destroyed. OnCmdMsg
// feeds RunCommand and UpdateCommand, so a command's action and its menu state are decided in
// separate places and must be changed together. The constructor needs the start page in
// g_nReportKind beforehand, which RunSectorRankOverDates relies on.
IMPLEMENT_DYNCREATE(CHisView, CView)

namespace {

constexpr UINT kMenuReport = 340;
// Sub-menus of menu 340 by page.
constexpr int kPageMenu[kHisPages] = {3, 0, 1, 2};
constexpr UINT kCmdAutoPage = 115;

// The sector ranges of the list commands: command, code of its first id.
struct SectorCmdRange {
  // Both ends belong to the range.
  UINT first, last;
  int base;   // code = id - base
};
// The bases map separate id blocks to list codes: 36901 gives code 0, 9123 gives 400, 36500 gives
// 500 and 37301 gives 700. Two blocks may share codes, as 36500 and 37601 both give 500. The same
// codes are saved in the settings, so changing a base changes what a stored choice selects.
constexpr SectorCmdRange kSectorCmds[] = {
    {36901, 37300, 36901}, {9123, 9154, 8723},   {36500, 36699, 36000}, {37601, 37800, 37101},
    {37301, 37600, 36601}, {37801, 38100, 36801}, {38101, 38400, 36801}, {35501, 35900, 33901},
    {36000, 36499, 33800}, {39401, 39600, 36101},
};
// The sub-lists of the extended markets among 30001..31100.
constexpr SectorCmdRange kExtSubLists[] = {
    {30001, 30199, 26501}, {30201, 30299, 26501}, {30301, 30499, 26501}, {30501, 30599, 26501},
    {30601, 30899, 26501}, {30901, 30999, 26501}, {31001, 31099, 26501},
};

// Posting returns before the main window has handled the message. Without a main window the
// message is silently dropped.
void PostToMain(UINT message, WPARAM w, LPARAM l) {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
    ::PostMessage(app->m_pMainWnd->GetSafeHwnd(), message, w, l);
}

// Unlike PostToMain, this waits until the main window has handled the message.
void SendToMain(UINT message, WPARAM w, LPARAM l) {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
    ::SendMessage(app->m_pMainWnd->GetSafeHwnd(), message, w, l);
}

}  // namespace

// Exactly one of type and code is set on success: a type leaves code at -1, a sector code leaves
// type at -1. An id outside the ranges, such as 30200 between two sub-lists, returns FALSE with
// type 0, code -1 and needsDs FALSE.
BOOL HisListOfCommand(UINT id, HisListChoice* out) {
  *out = {0, -1, FALSE};
  // The type is the offset in the range, 0 to 38; UpdateCommand uses the same base to check the
  // menu item.
  if (id >= 32845 && id <= 32883) {
    out->type = static_cast<int>(id) - 32845;
    return TRUE;
  }
  for (const SectorCmdRange& r : kSectorCmds)
    if (id >= r.first && id <= r.last) {
      *out = {-1, static_cast<int>(id) - r.base, FALSE};
      return TRUE;
    }
  // Codes here run from 3500 (id 30001) to 4598 (id 31099), above the highest code of the table
  // before, 3499.
  for (const SectorCmdRange& r : kExtSubLists)
    if (id >= r.first && id <= r.last) {
      *out = {-1, static_cast<int>(id) - r.base, TRUE};
      return TRUE;
    }
  // The markets themselves; the ids of 30001..31100 between the sub-lists name no market.
  if (id >= 9300 && id <= 9426) {
    *out = {static_cast<int>(id) - 9250, -1, TRUE};
    return TRUE;
  }
  return FALSE;
}

// The high word picks the kind of list and the low word the number in it. 0x00000006 gives type 6,
// code -1; 0x0002001F gives type -1, code 431, the same list as command 9154. High words from 3 up
// are treated alike and add 500.
void HisListOfPacked(WPARAM packed, int* type, int* code) {
  const int high = HIWORD(packed), low = LOWORD(packed);
  *type = -1;
  switch (high) {
    case 0: *type = low; *code = -1; break;
    case 1: *code = low; break;
    case 2: *code = 400 + low; break;
    default: *code = 500 + low; break;
  }
}

CHisView::CHisView() {
  sectorGrid = std::make_unique<CBlockAnalyGrid>();
  sortGrid = std::make_unique<CHisIndexSortGrid>();
  strongGrid = std::make_unique<CStrongAnalyGrid>();
  intervalGrid = std::make_unique<CIntervalAnalyGrid>();
  // A start page outside 0..3 falls back to the sector page. With the range test in SwitchPage
  // this keeps page a valid index, so CurGrid returns a grid and its callers use it without a null
  // test.
  page = g_nReportKind >= 0 && g_nReportKind < kHisPages ? g_nReportKind : 0;
  listType = UserSettings.FirstHisGPType;
  listCode = UserSettings.FirstHisBlockFlag;
  // The stored pair passes through this before any page reads it, and both values may be replaced.
  NormaliseGridStartList(&listType, &listCode);
}

// The view manager and the hover tip were given this pointer in OnInitialUpdate, so both
// registrations are withdrawn before the object goes.
CHisView::~CHisView() {
  g_ViewManager.RemoveView(this);
  if (g_pHoverTip) g_pHoverTip->RemoveTool(this);
}

BOOL CHisView::PreCreateWindow(CREATESTRUCT& cs) {
  // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, on which OnDoubleClick depends. The
  // class has to be in cs before the base call uses it.
  cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  return CView::PreCreateWindow(cs);
}

CGridUnit* CHisView::PageGrid(int p) {
  switch (p) {
    case 0: return sectorGrid.get();
    case 1: return sortGrid.get();
    case 2: return strongGrid.get();
    case 3: return intervalGrid.get();
    default: return nullptr;
  }
}

// ---- Pages ----------------------------------------------------------------------------------------

void CHisView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (g_pHoverTip) g_pHoverTip->AddTool(this);
  g_ViewManager.AddView("报表分析", this);
  // The look is applied to the four grids up front, because RefreshPageLook later restyles just
  // the shown one.
  for (int p : {1, 2, 3, 0}) PageGrid(p)->ApplyLook();
  SwitchPage(page, g_nQjKind);
}

// Shows page p, with kind meaningful for page 3 alone. The other grids' child controls are hidden
// first, then the new grid gets the client rectangle, and after that it is loaded or reactivated.
// A page outside 0..3 leaves the shown page alone and puts its number back into g_nReportKind.
void CHisView::SwitchPage(int p, int kind) {
  prevPage = page;
  if (p < 0 || p >= kHisPages) {
    g_nReportKind = page;
    return;
  }
  for (int i = 0; i < kHisPages; ++i)
    if (i != p) PageGrid(i)->HideChildren();
  page = p;
  CRect rc;
  if (m_hWnd) GetClientRect(&rc);
  // WM_SIZE reaches the current grid only, so a page that was hidden during a resize gets its size
  // here.
  PageGrid(p)->SetRect(rc, FALSE);
  if (!pageInited[p]) {
    switch (p) {
      case 0:
        sectorGrid->FillTabBar(0);
        sectorGrid->SetKind(sectorGrid->m_nKind);
        break;
      case 1: sortGrid->SetCategory(listCode, listType); break;
      case 2: strongGrid->SetCategory(listCode, listType); break;
      case 3:
        // A first visit forces the kind into range, so -1 loads kind 0. On later visits a kind out
        // of range is ignored and the grid is just reactivated with the one it has.
        intervalKind = std::clamp(kind, 0, kQjKinds - 1);
        intervalGrid->m_nKind = intervalKind;
        intervalGrid->SetCategory(listCode, listType);
        break;
    }
    // Set after the load, so a paint that arrives while the page is loading still finds it unready
    // and OnDraw can fall back to the previous page.
    pageInited[p] = 1;
  } else if (p == 3) {
    if (kind != intervalKind && kind >= 0 && kind < kQjKinds) {
      intervalGrid->SetKind(kind);
      intervalKind = kind;
    } else {
      intervalGrid->Activate();
    }
  } else if (p == 2) {
    strongGrid->Activate();
  } else if (p == 0) {
    sectorGrid->Activate();
  } else {
    sortGrid->Activate();
  }
  g_nReportKind = page;
  if (m_hWnd) Invalidate(FALSE);
}

// Ids 33082 to 33084 are pages 0 to 2; from 33085 on they select page 3 with a kind, so 33087
// means page 3, kind 2. The frame is told the function number 5 + page, read after the switch.
void CHisView::OnPageCommand(UINT id) {
  if (CWinApp* app = AfxGetApp()) app->OnIdle(-1);
  if (id >= 33085)
    SwitchPage(3, static_cast<int>(id) - 33085);
  else
    SwitchPage(static_cast<int>(id) - 33082, 0);
  SendToMain(kMsgFrameFuncButtons, static_cast<WPARAM>(5 + page), 0);
}

void CHisView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  g_ViewManager.ActivateView(bActivate, this);
  CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  // WM_DESTROY sets destroyed, so an activation arriving during teardown no longer reaches the
  // frame. The view manager has been told by then, for deactivation too.
  if (destroyed || !bActivate) return;
  PostToMain(kMsgFrameFuncButtons, static_cast<WPARAM>(5 + page), 0);
  NotifyFrameCurGp("His", "报表分析", 0);
}

// Returns -1 on the sector page, whose rows are handled as sectors through OpenSector; callers
// take a negative value as no security.
int CHisView::GetCurrentSecurity() {
  return page >= 1 && page <= 3 ? CurGrid()->GetCurrentSecurity() : -1;
}

// Copies from the top of the list and returns the number copied: 80 rows with max 50 gives 50. The
// sector page, a null buffer or an empty list gives 0.
int CHisView::CopyPageRows(int* out, int max) {
  CGridUnit* g = CurGrid();
  if (page == 0 || !g || !out || g->rowCount <= 0 || max <= 0) return 0;
  const int n = std::min(g->rowCount, max);
  std::copy(g->rows, g->rows + n, out);
  return n;
}

int CHisView::LocateSecurity(const char* code, int market) {
  return page >= 1 && page <= 3 ? CurGrid()->LocateSecurity(code, market) : 0;
}

BOOL HisViewShowSecurity(CView* view, const StockInfo* s) {
  auto* his = dynamic_cast<CHisView*>(view);
  if (!his || !s) return FALSE;
  // The length is bounded by the array because a code that fills it has no terminating zero.
  const std::string code(s->Code, strnlen(s->Code, sizeof s->Code));
  return his->LocateSecurity(code.c_str(), s->nMarket) ? TRUE : FALSE;
}

// Hands over the grid's whole row list and cursor row along with the security. Nothing happens on
// the sector page or when the index has no record.
void CHisView::OpenCurrent() {
  const int s = GetCurrentSecurity();
  const StockInfo* info = s >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(s) : nullptr;
  if (!info) return;
  CGridUnit* g = CurGrid();
  // One byte longer than the field and zero-filled, so the copy is terminated even when the code
  // fills the field.
  char code[sizeof info->Code + 1] = {};
  std::memcpy(code, info->Code, sizeof info->Code);
  OpenGpInView(code, info->nMarket, 0, g->rows, g->rowCount, g->curRow, 0, -1);
}

void CHisView::RefreshPageLook(int) {
  CurGrid()->ApplyLook();
  if (m_hWnd) Invalidate(FALSE);
}

// ---- Lists ----------------------------------------------------------------------------------------

void CHisView::OnListChoice(int type, int code) {
  // Stored on the sector page too, where no grid is told; the first load of pages 1 to 3 then
  // reads the pair from here.
  listType = type;
  listCode = code;
  if (page >= 1 && page <= 3) CurGrid()->SetCategory(listCode, listType);
}

// ---- Drawing --------------------------------------------------------------------------------------

void CHisView::OnDraw(CDC* dc) {
  int shown = page;
  if (!pageInited[page]) {
    if (prevPage >= 1 && prevPage <= 3 && pageInited[prevPage]) shown = prevPage;
  }
  CGridUnit* g = PageGrid(shown);
  if (g == intervalGrid.get())
    intervalGrid->Paint(dc);
  else if (g == strongGrid.get())
    strongGrid->Paint(dc);
  else if (g == sectorGrid.get())
    sectorGrid->Paint(dc);
  else
    sortGrid->Paint(dc);
}

// ---- Messages -------------------------------------------------------------------------------------

void CHisView::KeyDown(UINT vk) {
  CGridUnit* g = CurGrid();
  // The grid handles the key first, so Enter acts on the cursor as the grid leaves it.
  g->OnKey(vk);
  if (vk == VK_RETURN) {
    if (page == 0) sectorGrid->OpenSector();
    else if (GetCurrentSecurity() >= 0) OpenCurrent();
  }
}

void CHisView::OnLButtonDown(UINT, CPoint point) {
  clickedSecurity = -1;
  {
    // The inner block releases the device context before the hit test.
    CClientDC dc(this);
    if (page == 3) intervalGrid->OnLButtonDown(&dc, point);
    else if (page == 2) strongGrid->OnLButtonDown(&dc, point);
    else if (page == 1) sortGrid->OnLButtonDown(&dc, point);
    else sectorGrid->OnLButtonDown(&dc, point);
  }
  if (page >= 1 && page <= 3) clickedSecurity = CurGrid()->HitTestRow(point.x, point.y);
}

void CHisView::OnRButtonUp(CPoint point) {
  CClientDC dc(this);
  // The grid sees the click before the menu opens, so commands chosen from the menu work on the
  // state it leaves.
  if (page == 3) intervalGrid->OnRButtonDown(&dc, point);
  if (page == 2) strongGrid->OnRButtonDown(&dc, point);
  if (page == 1) sortGrid->OnRButtonDown(&dc, point);
  if (page == 0) sectorGrid->OnRButtonDown(&dc, point);
  CMenu menu;
  if (!menu.LoadMenu(kMenuReport)) return;
  CMenu* sub = menu.GetSubMenu(kPageMenu[page]);
  if (!sub) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  CWnd* main = AfxGetMainWnd();
  // The main window owns the menu, so the chosen command arrives there and is routed back to the
  // active view through OnCmdMsg. The menu needs screen coordinates, hence the conversion above.
  sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, main ? main : this);
}

void CHisView::OnDoubleClick(CPoint point) {
  CRect corner;
  CurGrid()->GetCornerRect(&corner);
  // Double clicks above the lower edge of the corner cell fall in the heading band and open
  // nothing.
  if (point.y < corner.bottom) return;
  if (page == 0) sectorGrid->OpenSector();
  else if (GetCurrentSecurity() >= 0) OpenCurrent();
}

void CHisView::OnTimer(UINT_PTR id) {
  switch (id) {
    case 1: {
      if (!autoPage) break;
      CClientDC dc(this);
      CurGrid()->AutoPageStep(&dc);
      if (page == 3) Invalidate(FALSE);
      break;
    }
    case 2:
      // Today's sector ranking every 30 s in the trading hours and once more after them.
      if (page != 0 || !TimerMayRun() || !sectorGrid->m_bToday) break;
      // The flag starts at 1, so the first tick builds even outside the session and then clears
      // it. In the session a tick sets it again; the first tick after the close still passes,
      // builds and clears it, and later ticks stop here.
      if (!sectorTimerArmed && !IsInWidenedSession(2)) break;
      sectorTimerArmed = IsInWidenedSession(2) ? 1 : 0;
      sectorGrid->Build(0);
      break;
    case 3:
      // The dynamic stock pool.
      if (page != 1 || !TimerMayRun() || !DynamicPool()) break;
      // The same arming as for timer 2, except that a list with extended items skips the session
      // test and recalculates at any hour.
      if (!poolTimerArmed && !sortGrid->m_bHasExtItems && !IsInWidenedSession(15)) break;
      poolTimerArmed = IsInWidenedSession(15) ? 1 : 0;
      sortGrid->Recalculate(1);
      break;
    default: break;
  }
}

// A main window that is missing or is not a frame also gives FALSE, as the cast then yields null.
BOOL CHisView::TimerMayRun() {
  const CHostConnect* host = g_pHostConnect[0];
  if (!host || !host->IsConnected() || g_bDownloadRunning) return FALSE;   // nor while the download runs
  auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  return frame && frame->GetActiveView() == this;
}

LRESULT CHisView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // The base goes first, and its -1 makes window creation fail, so no grids or timers are set
      // up for a window that will not exist.
      const LRESULT r = CView::WindowProc(message, wParam, lParam);
      if (r == -1) return r;
      for (int p = 0; p < kHisPages; ++p) PageGrid(p)->Create(0, this, 0, 0, 0, 0, 0, 0);
      // Seconds from the settings become milliseconds. The value is read once here, so a later
      // change takes effect with the next view.
      SetTimer(1, static_cast<UINT>(UserSettings.AutoPageTime) * 1000, nullptr);
      SetTimer(2, 30000, nullptr);
      SetTimer(3, 120000, nullptr);
      return r;
    }
    case WM_SIZE:
      CView::WindowProc(message, wParam, lParam);
      CurGrid()->SetSize(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case kMsgGridUnitHScroll:
      CurGrid()->ScrollToColumn(static_cast<int>(wParam));
      if (m_hWnd) Invalidate(FALSE);
      return 0;
    case kMsgGridUnitVScroll:
      CurGrid()->ScrollToRow(static_cast<int>(wParam));
      if (m_hWnd) Invalidate(FALSE);
      return 0;
    case WM_KEYDOWN:
      KeyDown(static_cast<UINT>(wParam));
      break;
    case WM_MOUSEWHEEL:
      // Rolling towards the user gives a negative delta and acts as the Down key. A message moves
      // one step whatever the size of its delta.
      KeyDown(static_cast<short>(HIWORD(wParam)) < 0 ? VK_DOWN : VK_UP);
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wParam),
                    CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      break;
    case WM_RBUTTONUP:
      OnRButtonUp(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      break;
    case kMsgHisListSwitch: {
      int type = -1, code = -1;
      HisListOfPacked(wParam, &type, &code);
      OnListChoice(type, code);
      return 0;
    }
    case 2229:
      // 400 to 406 map onto the page commands 33082 to 33088.
      if (wParam >= 400 && wParam <= 406) OnPageCommand(static_cast<UINT>(32682 + wParam));
      return 0;
    case WM_DESTROY:
      // The list is written both to the settings, which the constructor reads for the next view,
      // and to the report globals.
      UserSettings.FirstHisGPType = g_nReportCategory = listType;
      UserSettings.FirstHisBlockFlag = g_nReportBlock = listCode;
      destroyed = 1;
      break;
    case WM_ERASEBKGND:
      // Reporting the background as erased stops Windows from clearing it before a paint, which
      // would flicker.
      return 1;
    case 6041:
      CurGrid()->UnitProc(6041, wParam, 0);
      break;
    case kUmRelayout:   // the colour scheme changed
      RefreshPageLook(static_cast<int>(wParam));
      return 0;
    default: break;
  }
  return CView::WindowProc(message, wParam, lParam);
}

BOOL CHisView::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_CHAR && keyPending == 0) {
    int handled = 0;
    // The key guide gets the character first, and the shortcuts below see only what it did not
    // take.
    if (KeyGuyOnChar(msg, GetSafeHwnd(), &handled, 0)) return TRUE;
    switch (msg->wParam) {
      case '\t':
        if (IsFrameCtrlMode()) break;   // the frame's Ctrl mode leaves Tab alone
        // Page 2 leads to command 33085, page 3 with kind 0, and page 3 wraps round to 33082, the
        // sector page.
        OnPageCommand(kHisPageCmdFirst + static_cast<UINT>((page + 1) % kHisPages));
        return TRUE;
      case '-': RunCommand(kCmdAutoPage); return TRUE;
      case '[': OnReportCommand(33068); return TRUE;
      case ']': OnReportCommand(33067); return TRUE;
      default: break;
    }
  }
  if (msg->message == WM_KEYDOWN) {
    if (msg->wParam == 'Z' && (::GetKeyState(VK_CONTROL) & 0x8000)) {
      // Ctrl+Z adds the marked rows to a sector, and with Shift it shows the sectors of the
      // current security. Posting lets this key message finish before the command runs.
      PostMessage(WM_COMMAND, (::GetKeyState(VK_SHIFT) & 0x8000) ? 32794 : 32792, 0);
      return TRUE;
    }
    if (msg->wParam == VK_F8) {
      OnReportCommand(33080);
      return TRUE;
    }
  }
  // This sees queued messages only; one delivered by SendMessage goes straight to WindowProc. The
  // whole range is consumed here, and the ranking is recalculated only once the sector page has
  // been loaded.
  if (msg->message >= 4074 && msg->message <= 4124) {
    // The requested quotes or statistics for the sector ranking; other answers are dropped.
    if ((msg->message == kMsgBlockQuotes || msg->message == kMsgBlockStat) && pageInited[0])
      sectorGrid->Calculate(static_cast<int>(msg->message));
    return TRUE;
  }
  if (g_pHoverTip) g_pHoverTip->RelayEvent(msg);
  return CView::PreTranslateMessage(msg);
}

// ---- Commands -------------------------------------------------------------------------------------

void CHisView::OnReportCommand(UINT id) {
  switch (id) {
    case 33070: {
      if (page != 3) break;
      CTradeDatePickDlg dlg(this);
      dlg.m_bSingleDay = FALSE;
      dlg.m_lDate1 = intervalGrid->m_nBgnDate;
      dlg.m_lDate2 = intervalGrid->m_nEndDate;
      if (dlg.DoModal() == IDOK) intervalGrid->SetInterval(dlg.m_lDate1, dlg.m_lDate2);
      break;
    }
    case 33073:
      if (page == 2 && RunStrongParamDlg(this)) strongGrid->Recalculate();
      break;
    case 33074: case 33076:
      if (page == 2) strongGrid->SetBaseFromCursor(id == 33076 ? 1 : 0);
      break;
    case 33077:
      if (page == 2) strongGrid->PickBase(this);
      break;
    case 33069:
      DynamicPool() = !DynamicPool();
      if (m_hWnd) Invalidate(TRUE);
      // Switching the pool off just repaints; switching it on recalculates, and only when its page
      // is shown.
      if (DynamicPool() && page == 1) sortGrid->Recalculate(1);
      break;
    case 33080:
      // Pages 2 and 3 have nothing to redo; a run under way refuses a second one.
      if (page == 1) sortGrid->Recalculate(1);
      if (page == 0 && sectorGrid->m_bToday) sectorGrid->Build(1);
      break;
    case 33066: {
      CTradeDatePickDlg dlg(this);
      dlg.m_lDate1 = sortGrid->m_nDate > 0 ? sortGrid->m_nDate : GetTodayDate();
      if (dlg.DoModal() == IDOK) sortGrid->SetTradeDay(0, dlg.m_lDate1);
      break;
    }
    case 33067: sortGrid->StepTradeDay(1); break;
    case 33068: sortGrid->StepTradeDay(2); break;
    case 33078:
    case 33081:
      // With 3 indicators, 33078 edits slot 2 and 33081 fills slot 3, making the count 4. With
      // none, 33078 yields -1, and with a full table 33081 yields the table size; the range test
      // below refuses both.
      g_nSortIndexEditPos = std::clamp(UserSettings.IndexSortNum, 0, kHisSortIndicators) - (id == 33078 ? 1 : 0);
      // 33078 edits the last indicator, 33081 adds one while there is room.
      if (g_nSortIndexEditPos >= 0 && g_nSortIndexEditPos < kHisSortIndicators) {
        SortIndexItem& slot = g_SortIndexes[g_nSortIndexEditPos];
        // The dialog edits a copy laid out as number, period, then parameters, so Cancel leaves
        // the slot as it was. The parameters must fit in the 16 integers after the first two.
        int values[18] = {slot.number, slot.period};
        std::memcpy(values + 2, slot.params, sizeof slot.params);
        CSortIndexDlg dlg(this, g_pCalcInterface, values, &UserSettings.ZBSortDataNum,
                          &UserSettings.ZBSortOnlyHasLine, &UserSettings.ZBSortUseColorDiff);
        if (dlg.DoModal() == IDOK) {
          slot.number = values[0];
          slot.period = values[1];
          std::memcpy(slot.params, values + 2, sizeof slot.params);
          // The count grows after the slot is filled and only on OK, so a cancelled addition
          // leaves no empty indicator.
          if (id == 33081) UserSettings.IndexSortNum = g_nSortIndexEditPos + 1;
          sortGrid->Recalculate(0);
          if (m_hWnd) Invalidate(TRUE);
        }
      }
      break;
    case 33079:
      if (page == 0) sectorGrid->OpenSector();
      break;
    case 33072:
      if (page == 0) sectorGrid->SetRange(GetTodayDate(), GetTodayDate(), 1);
      break;
    case 33071: {
      if (page != 0) break;
      CTradeDatePickDlg dlg(this);
      dlg.m_bSingleDay = FALSE;
      dlg.m_lDate1 = sectorGrid->m_nBgnDate;
      dlg.m_lDate2 = sectorGrid->m_nEndDate;
      if (dlg.DoModal() == IDOK) sectorGrid->SetRange(dlg.m_lDate1, dlg.m_lDate2, 0);
      break;
    }
    default:
      if (id >= 33167 && id <= 33175) {
        // Ids 33167 to 33175 stand for ranking kinds 0 to 8.
        if (page == 0) sectorGrid->SetKind(static_cast<int>(id) - 33167);
        break;
      }
      break;
  }
}

// The tests run in order and TRUE means the command is used up, even when the page has nothing to
// do for it. FALSE lets OnCmdMsg pass it to the base class.
BOOL CHisView::RunCommand(UINT id) {
  if (id >= kHisPageCmdFirst && id <= kHisPageCmdLast) {
    OnPageCommand(id);
    return TRUE;
  }
  if ((id >= kHisReportCmdFirst && id <= kHisReportCmdLast) || (id >= 33167 && id <= 33175)) {
    OnReportCommand(id);
    return TRUE;
  }
  HisListChoice list;
  if (HisListOfCommand(id, &list)) {
    if (list.needsDs) {
      int usable = 1;
      EnsureDsLink(&usable);
      // Without the link the old list stays, and the command still counts as handled.
      if (!usable) return TRUE;
      if (id == 9360) {
        AppMessageBox(m_hWnd, "该行情分类不支持报表分析,请切换到其它的分类", MB_OK | MB_ICONWARNING);
        return TRUE;
      }
    }
    OnListChoice(list.type, list.code);
    return TRUE;
  }
  CGridUnit* g = CurGrid();
  const BOOL listed = page >= 1 && page <= 3;
  if (id >= 2330 && id <= 2334) {
    g_nReportSectorKind = static_cast<int>(id) - 2330;
    // The list itself is unchanged; setting it again makes the grid load it under the new sector
    // kind.
    if (listed) g->SetCategory(listCode, listType);
    return TRUE;
  }
  if (id >= 33782 && id <= 33797) {
    if (listed) g->MarkItems(id);
    if (m_hWnd) Invalidate(FALSE);
    return TRUE;
  }
  switch (id) {
    case 33750:
      sortGrid->RemoveLastIndicator();
      return TRUE;
    case 33781:
      if (listed) g->ClearItemMarks();
      return TRUE;
    case 32790: OpenCurrent(); return TRUE;
    case 559: {
      const int s = GetCurrentSecurity();
      if (s < 0)
        AppMessageBox(m_hWnd, GetRightsDenyText(1020), MB_OK | MB_ICONINFORMATION);
      else
        SendToMain(kMsgFrameGpBlocks, static_cast<WPARAM>(s), 0);
      return TRUE;
    }
    case 32792:
    case 32793:
    case 32794:
      if (!listed) return TRUE;
      if (id == 32792) g->AddMarkedToSector();
      if (id == 32793) g->AddMarkedToZxg();
      if (id == 32794) g->ShowItemSectors(g->GetCurrentSecurity());
      if (m_hWnd) Invalidate(FALSE);
      return TRUE;
    case kCmdAutoPage:
      // Confirmation is asked when turning automatic paging on, not when turning it off.
      if (!autoPage && !ConfirmAutoPage(m_hWnd)) return TRUE;
      autoPage = !autoPage;
      return TRUE;
    case 33233: Export(); return TRUE;
    case 33199:
    case 31701: return TRUE;
    default: return FALSE;
  }
}

// Sets enabling and check marks, and returns FALSE for ids it leaves to the base class. Its ranges
// and bases must match those of RunCommand and HisListOfCommand, or the wrong item is checked.
BOOL CHisView::UpdateCommand(CCmdUI* ui) {
  const UINT id = ui->m_nID;
  CGridUnit* g = CurGrid();
  const BOOL listed = page >= 1 && page <= 3;
  if (id >= kHisPageCmdFirst && id <= kHisPageCmdLast) {
    ui->Enable(TRUE);
    ui->SetCheck(page == 3 && id >= 33086 && static_cast<int>(id) - 33085 == intervalKind);
    return TRUE;
  }
  if (id >= 32845 && id <= 32883) {
    ui->Enable(TRUE);
    ui->SetCheck(listed && g->listType + 32845 == static_cast<int>(id));
    return TRUE;
  }
  if (id >= 36901 && id <= 37300) {
    ui->Enable(TRUE);
    // Type -1 marks a sector list, so code 5 checks 36906. Without the type test a stale code
    // could check an item while a market list is shown.
    ui->SetCheck(listed && g->listType == -1 && g->listCode + 36901 == static_cast<int>(id));
    return TRUE;
  }
  if (id >= 2330 && id <= 2334) {
    ui->Enable(TRUE);
    ui->SetCheck(g_nReportSectorKind == static_cast<int>(id) - 2330);
    return TRUE;
  }
  if (id >= 33781 && id <= 33797) {
    ui->Enable(listed);
    const int s = listed ? g->GetCurrentSecurity() : -1;
    const StockInfo* info = s >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(s) : nullptr;
    // The item checked is the current security's own mark: nMark 3 checks 33784. The clearing
    // command 33781 is never checked.
    ui->SetCheck(id > 33781 && info && info->nMark == static_cast<int>(id) - 33781);
    return TRUE;
  }
  switch (id) {
    case 32792: case 32793: case 32794:
      ui->Enable(listed);
      return TRUE;
    case kCmdAutoPage:
      ui->Enable(TRUE);
      ui->SetCheck(autoPage);
      return TRUE;
    case 33199:
      ui->Enable(TRUE);
      ui->SetCheck(page == 3);
      return TRUE;
    case 33069:
      ui->Enable(TRUE);
      ui->SetCheck(DynamicPool());
      return TRUE;
    case 33070:
      ui->Enable(page == 3);
      return TRUE;
    case 33081:
      ui->Enable(UserSettings.IndexSortNum < kHisSortIndicators);
      return TRUE;
    case 33750:
      // Greyed at one indicator, so the menu cannot remove the last one.
      ui->Enable(UserSettings.IndexSortNum > 1);
      return TRUE;
    default: return FALSE;
  }
}

BOOL CHisView::PrintPage(int mode) {
  if (g_DrawToolkit.IsDarkBack() &&
      AppMessageBox(GetSafeHwnd(), "背景太暗,建议将系统背景色调节白底再打印,要强制打印吗?",
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return FALSE;
  RefreshPageLook(0);
  // Forces the pending paint to happen now, so that the captured picture shows the refreshed page.
  UpdateWindow();
  // This local hides the member page for the rest of the method.
  QelPrintPage page;
  page.title = "报表分析";
  page.picture = QelCaptureClientPicture(GetSafeHwnd());
  page.frame = static_cast<LONG>(g_DrawToolkit.GetPenColor(7));
  page.landscape = true;
  return QelPrintPicture(GetSafeHwnd(), page, static_cast<QelPrintMode>(mode));
}

BOOL CHisView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nCode == static_cast<int>(CN_COMMAND) &&
      (nID == ID_FILE_PRINT || nID == ID_FILE_PRINT_DIRECT || nID == ID_FILE_PRINT_PREVIEW)) {
    // A non-null pHandlerInfo is a query whether a handler exists, so it is answered with TRUE and
    // nothing is printed.
    if (!pHandlerInfo)
      PrintPage(nID == ID_FILE_PRINT ? kQelPrintDialog
                                     : nID == ID_FILE_PRINT_DIRECT ? kQelPrintDirect : kQelPrintPreview);
    return TRUE;
  }
  if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra && !pHandlerInfo &&
      UpdateCommand(static_cast<CCmdUI*>(pExtra)))
    return TRUE;
  if (nCode == static_cast<int>(CN_COMMAND) && !pHandlerInfo && RunCommand(nID)) return TRUE;
  return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- Export ---------------------------------------------------------------------------------------

int CHisView::ExportPage(const char* path, int format, BOOL allRows) {
  if (format == 2) return ExportWindowPicture(path, this);
  CGridUnit* g = CurGrid();
  // The grid reads the row range from this field, which is cleared after the call so that a later
  // export does not inherit it.
  g->exportAllRows = allRows;
  const int written = g->Export(path, format == 1);
  g->exportAllRows = 0;
  return written;
}

void CHisView::Export() {
  std::string name = "报表分析";
  // The index page adds its list's name and its date, which tells files of different lists and
  // days apart.
  if (page == 1 && sortGrid) {
    sortGrid->GetListName(&name);
    name += std::to_string(static_cast<long>(sortGrid->m_nDate));
  }
  CExportDlg dlg(this);
  dlg.m_strDefaultName = ExportFileTitle(name);
  dlg.m_bAllDataOffered = TRUE;
  if (dlg.DoModal() != IDOK || dlg.m_strPath.empty()) return;
  // A failed write ends here without a message, and the offer to open the file follows a
  // successful one.
  if (!ExportPage(dlg.m_strPath.c_str(), dlg.m_nKind, dlg.m_nRange == 1)) return;
  if (AppMessageBox(GetSafeHwnd(), "导出成功,是否打开此文件?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  // The platform's shell takes the file itself: no quotes around it.
  ShellExecute(GetSafeHwnd(), "open", dlg.m_strPath.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

BOOL RunSectorRankOverDates(LONG start, LONG end) {
  CloseViewByName("His");
  // The constructor picks its start page from this global, so it is set before the view is opened.
  // An already open view would not read it again, which is why that one is closed first.
  g_nReportKind = 0;
  CView* v = OpenViewByName("His");
  auto* his = v && v->IsKindOf(RUNTIME_CLASS(CHisView)) ? static_cast<CHisView*>(v) : nullptr;
  if (!his || !his->sectorGrid) return FALSE;
  // Opening the view has to come first, since the range is applied to the new view's own sector
  // grid.
  his->sectorGrid->SetRange(start, end, 0);
  return TRUE;
}
