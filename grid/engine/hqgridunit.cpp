// HQGRID_UNIT: creation of the engine and the bars, the layout, the list switch, the refresh
// timers, and the unit procedure that turns the host view's messages into engine calls.
#include "grid/engine/hqgridunit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/predicates.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/dsconnect.h"
#include "comm/requester.h"
#include "datastore/classify/categorylist.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/hqdatamgr.h"
#include "grid/engine/fundfilterbar.h"
#include "grid/engine/gridlists.h"
#include "grid/engine/gridrowmenu.h"
#include "grid/engine/gridbars.h"
#include "grid/engine/gridtabs.h"
#include "grid/engine/xmlgridlib.h"
#include "extlibs/umbrel/umbrel.h"
#include "grid/paint/glhqunit.h"
#include "sectors/dialogs/dataupdatedlg.h"
#include "sectors/dialogs/zxgsync.h"
#include "platform/docview/view.h"
#include "platform/docview/winapp.h"
#include "platform/win/winuser.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/skinscrollbar.h"
#include "toolkit/switchex.h"
#include "trade/optmodules.h"
#include "units/comview2.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

// Turns the messages of a host view into calls on one grid engine, and places the scroll bars, tab
// bars, related list and optional XML grid around it. Create makes the child windows, Layout
// divides the unit's rectangle among them, and UnitProc takes in input, timers and scrolling. A
// new list goes through ChangeList to SwitchList, which reads the type, code and column-set kind
// back from the engine before the tabs, timers and title follow. The list shown is also kept in a
// process-wide record, so that a later unit can open on it.
LastGridList g_LastGridList;

namespace {

constexpr int kScrollWidth = 15;
// Also the height of the horizontal scroll bar's line, which stays when the tabs are hidden.
constexpr int kTabStrip = 18;
constexpr int kModeBarH = 23;
constexpr int kModeButtonW = 60;
constexpr int kModeSubBarH = 25;
constexpr int kExtraTabsH = 24;
// In milliseconds. UnitProc swallows a scroll message that comes sooner than this after the last
// one it handled.
constexpr DWORD kScrollInterval = 30;
constexpr UINT kMsgMarketMode = 6045, kMsgLeavePreset = 6074, kMsgPresetItem = 6085,
               kMsgPresetSubItem = 6095;

// The lists of the market modes (type, code) of a new unit.
constexpr int kDefaultGroupLists[2][14] = {
    {6, 6, 81, 83, 110, -1, 57, 124, 22, 60, 95, 62, -1, -1},
    {-1, -1, -1, -1, -1, 3310, -1, -1, -1, -1, -1, -1, 3318, 3340}};

// The process-wide record of the list and kind the timers were last set for.
struct TimedList {
  // As long as no list uses -100, the first SwitchList finds a difference and starts the timers.
  // -1 would not do as a start value, because it is a real list code.
  int kind = -100, type = -100, code = -100;
};
TimedList g_TimedList;

}  // namespace

HQGRID_UNIT::HQGRID_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {
  // Without a vertical scroll bar the grid works by pages: Create passes this flag to the engine
  // and Layout gives the vertical bar no room.
  m_bPageMode = UserSettings.NoVScroll != 0;
  ResetGroupLists();
}

// The size is taken from the member, so the default table must keep the same 2 by 14 shape.
void HQGRID_UNIT::ResetGroupLists() { std::memcpy(m_GroupLists, kDefaultGroupLists, sizeof m_GroupLists); }

HQGRID_UNIT::~HQGRID_UNIT() {
  // SwitchList reads this pair back when it is called with -1 for both type and code.
  g_LastGridList.type = m_nListType;
  g_LastGridList.code = m_nListCode;
  for (auto* bar : {m_pModeBar.get(), m_pModeButtons.get(), m_pModeSubBar.get(), m_pCatTabs.get(),
                    m_pGroupTabs.get(), m_pExtraTabs.get()})
    if (bar && bar->m_hWnd) bar->DestroyWindow();
  for (auto* bar : {m_pHScroll.get(), m_pVScroll.get()})
    if (bar && bar->m_hWnd) bar->DestroyWindow();
  if (m_pFundBar && m_pFundBar->m_hWnd) m_pFundBar->DestroyWindow();
  m_pRelated.reset();
  // This is a second pointer to the object in m_pXmlFunc, not an owner, so it is cleared and the
  // object is deleted once.
  m_pXmlGrid = nullptr;
  DeleteXmlGrid(m_pXmlFunc);
}

// Stops at the first window that cannot be made and leaves the earlier ones in the members, where
// the destructor finds them. The mode bar and its buttons fail with -1 and the rest with 0, so a
// caller has to compare with 1; a test for non-zero would take -1 as success.
int HQGRID_UNIT::Create(BOOL standalone, CWnd* owner, const CRect& rect, int unitNo,
                        int bottomTabArg) {
  m_rcUnitArea = rect;
  m_pOwnerWnd = owner;
  m_nUnitNo = unitNo;
  m_bStandalone = standalone;
  m_bInComposite = !standalone;
  // The fund filter bar: made, but kept hidden in this system (m_bShowFundBar stays 0, and the
  // lists are asked with filter code 0).
  m_pFundBar = std::make_unique<CFundFilterBar>(this);
  if (!m_pFundBar->Create(owner, kIdGridFundBar)) return 0;
  m_pGrid = std::make_unique<CHqGrid>();
  // The engine starts with an empty rectangle and gets its real one from Layout.
  m_pGrid->SetOwner(this, owner, CRect(), unitNo);
  m_pGrid->SetPageMode(m_bPageMode);
  UnitCreateInfo related;
  related.pView = owner;
  // Slot 1 matches the lParam by which UnitProc passes vertical scroll messages on to this list in
  // a standalone unit.
  related.nSlot = 1;
  related.nUnitType = 22;
  m_pRelated = std::make_unique<GLHQ_UNIT>(&related);
  if (!m_pRelated->Setup(owner, 1)) return 0;
  m_pRelated->SetHosted(!standalone);
  // In the other cases m_pXmlFunc stays null, and ShowXmlItem then returns FALSE.
  if (standalone && g_HasXMLFunc && owner && owner->m_hWnd) m_pXmlFunc = NewXmlGrid(owner->m_hWnd);
  const DWORD child = WS_CHILD;
  m_pHScroll = std::make_unique<CSkinScrollBar>();
  if (!m_pHScroll->Create("Vesk_ScrollBar", "", child, CRect(), owner, kIdGridHScroll)) return 0;
  // The unit number is what UnitProc expects in lParam; it tells this unit's scroll messages from
  // those of other units with the same owner.
  m_pHScroll->SetOwner(1, owner, kMsgGridHScroll, unitNo);
  m_pVScroll = std::make_unique<CSkinScrollBar>();
  if (!m_pVScroll->Create("Vesk_ScrollBar", "", child, CRect(), owner, kIdGridVScroll)) return 0;
  m_pVScroll->SetOwner(0, owner, kMsgGridVScroll, unitNo);
  // One row for each tab bar: the member to fill, its switch style, its control id, and what
  // Create returns if the window fails.
  struct BarMade {
    std::unique_ptr<CSwitchEx>* bar;
    int style;
    UINT id;
    int failure;
  };
  const int tabStyle = 0;
  const BarMade bars[] = {
      {&m_pModeBar, 2, kIdGridModeBar, -1},    {&m_pModeButtons, 1, kIdGridModeButtons, -1},
      {&m_pModeSubBar, 2, kIdGridModeSubBar, 0}, {&m_pCatTabs, tabStyle, kIdGridCatTabs, 0},
      {&m_pGroupTabs, tabStyle, kIdGridGroupTabs, 0}, {&m_pExtraTabs, 2, kIdGridExtraTabs, 0},
  };
  for (const BarMade& b : bars) {
    *b.bar = std::make_unique<CSwitchEx>(b.style, owner);
    if (!(*b.bar)->Create("Vesk_SwitchEx", "", child, CRect(), owner, b.id)) return b.failure;
  }
  m_pCatTabs->SetDropMenuHook(&ShowBlockMenu);
  m_pGroupTabs->SetDropMenuHook(&ShowBlockMenu);
  m_pModeBar->SetDropMenuHook(&ShowBlockMenu);
  // The presets' market mode 1 in a composite view of the preset edition, else 0.
  m_nBottomTabMode = 0;
  // Comes last because it fills the bars and lays the unit out, which needs their windows and the
  // engine in place.
  ResetTabs(g_bGridPresetEdition && !standalone ? 1 : 0, bottomTabArg);
  return 1;
}

// ---- Layout -------------------------------------------------------------------------------------

void HQGRID_UNIT::Layout() {
  // Works inward from the unit's rectangle: rows off the top, rows off the bottom, strips off the
  // right, and the rest to the grid. A unit of 800 by 600 at 0,0 with just the two scroll bars
  // ends with bottom 600 - 18 = 582 and right 800 - 15 = 785, so the grid gets 785 by 582.
  if (!m_pGrid) return;
  const CRect& r = m_rcUnitArea;
  const int t = m_nListType, c = m_nListCode;
  bool hideTabs = m_bNoBottomTabs || m_nTabBarMode == 4;
  // Inside a composite view these lists lose the tabs too, except in tab bar modes 0 and 3.
  if (!hideTabs && m_bInComposite && m_nTabBarMode != 0 && m_nTabBarMode != 3 &&
      (c == 3334 || c == 3337 || t == 18 || t == 33 || t == 35))
    hideTabs = true;
  m_nTabStripHeight = hideTabs ? 0 : kTabStrip;
  int top = r.top;
  // Places one bar and skips a null or windowless one. Negative sizes become 0, and an empty
  // rectangle hides the bar even when show is true, so callers need not check whether there is
  // room.
  auto place = [](CWnd* w, const CRect& rc, bool show) {
    if (!w || !w->m_hWnd) return;
    w->MoveWindow(rc.left, rc.top, std::max<int>(rc.Width(), 0), std::max<int>(rc.Height(), 0), FALSE);
    w->ShowWindow(show && rc.Width() > 0 && rc.Height() > 0 ? SW_SHOW : SW_HIDE);
  };
  if (m_bShowFundBar) {
    place(m_pFundBar.get(), CRect(r.left, top, r.right, top + kFundFilterBarHeight), true);
    top += kFundFilterBarHeight;
  } else {
    place(m_pFundBar.get(), CRect(r.left, top, r.left, top), false);
  }
  if (m_bShowModeBar) {
    // The link buttons, 60 pixels each, at the right end of the view-mode bar.
    const int buttons = m_pModeButtons && m_pModeButtons->m_hWnd ? m_pModeButtons->GetItemCount() : 0;
    // With r.left 0, r.right 800 and 3 buttons the split is 800 - 180 = 620. In a unit too narrow
    // for the buttons it stops at r.left, which leaves the mode bar no width and hides it.
    const int split = std::max<int>(r.left, r.right - buttons * kModeButtonW);
    place(m_pModeBar.get(), CRect(r.left, top, split, top + kModeBarH), true);
    place(m_pModeButtons.get(), CRect(split, top, r.right, top + kModeBarH), buttons > 0);
    top += kModeBarH;
  } else {
    place(m_pModeBar.get(), CRect(), false);
    place(m_pModeButtons.get(), CRect(), false);
  }
  if (m_bShowModeBar && m_bShowModeSubBar) {
    // The first 320 pixels of this row hold no child window; PaintTopBars draws the caption there.
    // An empty rectangle tells it that there is none.
    m_rcCaption = CRect(r.left, top, r.left + 320, top + kModeSubBarH);
    place(m_pModeSubBar.get(), CRect(r.left + 320, top, r.right, top + kModeSubBarH), true);
    top += kModeSubBarH;
  } else {
    m_rcCaption.SetRectEmpty();
    place(m_pModeSubBar.get(), CRect(), false);
  }
  int bottom = r.bottom;
  // The line keeps at least 18 pixels when m_nTabStripHeight is 0, so the horizontal scroll bar
  // still has its place.
  const int stripH = std::max(m_nTabStripHeight, kTabStrip);
  // The bottom line: the two tab bars side by side, the horizontal bar in the rest.
  int x = r.left;
  if (m_nTabStripHeight > 0) {
    // The result of RecalcLayout serves as the bar's width. A bar without items counts as 0 and is
    // hidden.
    auto extent = [](CSwitchEx* bar) {
      return bar && bar->m_hWnd && bar->GetItemCount() > 0 ? bar->RecalcLayout() : 0;
    };
    const int w1 = extent(m_pCatTabs.get());
    const int w2 = std::min(extent(m_pGroupTabs.get()), GetSystemMetrics(SM_CXSCREEN) + 20);
    place(m_pCatTabs.get(), CRect(x, bottom - stripH, x + w1, bottom), w1 > 0);
    x += w1;
    place(m_pGroupTabs.get(), CRect(x, bottom - stripH, x + w2, bottom), w2 > 0);
    x += w2;
  } else {
    place(m_pCatTabs.get(), CRect(), false);
    place(m_pGroupTabs.get(), CRect(), false);
  }
  // If the tabs reach past the right edge, the width here is negative and place hides the scroll
  // bar.
  place(m_pHScroll.get(), CRect(x, bottom - stripH, r.right, bottom), true);
  bottom -= stripH;
  if (m_bShowExtraTabs) {
    place(m_pExtraTabs.get(), CRect(r.left, bottom - kExtraTabsH, r.right, bottom), true);
    bottom -= kExtraTabsH;
  } else {
    place(m_pExtraTabs.get(), CRect(), false);
  }
  int right = r.right;
  if (!m_bPageMode && !m_bXmlMode) {
    place(m_pVScroll.get(), CRect(right - kScrollWidth, top, right, bottom), true);
    right -= kScrollWidth;
  } else {
    place(m_pVScroll.get(), CRect(), false);
  }
  m_rcRelated.SetRectEmpty();
  // The strip has to be narrower than the room left, so the grid keeps at least one pixel of
  // width.
  if (m_bShowRelated && !IsXmlMode() && right - r.left > kRelatedStripWidth) {
    m_rcRelated = CRect(right - kRelatedStripWidth, top, right, bottom);
    right -= kRelatedStripWidth;
  }
  if (m_pRelated) {
    // Sent even when the rectangle is empty, so that the list gives up its old area; only the
    // paint depends on there being one.
    m_pRelated->UnitProc(kUmSetRect, PackUnitPos(m_rcRelated.left, m_rcRelated.top),
                         PackUnitSize(m_rcRelated.Width(), m_rcRelated.Height()));
    if (!m_rcRelated.IsRectEmpty()) m_pRelated->UnitProc(kUmPaint, 0, 0);
  }
  if (IsXmlMode()) {
    // The XML grid takes the whole area; the engine gets nothing.
    m_rcGrid.SetRectEmpty();
    m_pXmlGrid->SetRect(CRect(r.left, top, right, bottom));
  } else {
    m_rcGrid = CRect(r.left, top, right, bottom);
    // Outside XML mode the XML object gets an empty rectangle, because the engine now has the
    // area.
    if (m_pXmlFunc) m_pXmlFunc->SetRect(CRect());
  }
  // The engine must have its new rectangle before Recolor, which ends in OnGridLayoutChanged and
  // reads the row and column counts for the scroll ranges. Each Layout therefore also puts both
  // scroll bars back to 0.
  m_pGrid->SetRect(m_rcGrid);
  Recolor();
}

void HQGRID_UNIT::PaintTopBars() {
  // Draws straight on the owner's window, since the line and the caption belong to no child
  // window. Pen and font are put back after use, the pen before the early return for a unit
  // without a caption.
  if (!m_bShowModeBar || !m_pOwnerWnd || !m_pOwnerWnd->m_hWnd) return;
  CClientDC dc(m_pOwnerWnd);
  const CRect& r = m_rcUnitArea;
  CPen* pen = g_DrawToolkit.SelectPen(&dc, 0);
  dc.MoveTo(r.left, r.top + 21);
  dc.LineTo(r.right, r.top + 21);
  g_DrawToolkit.RestorePen(&dc, pen);
  if (!m_bShowModeSubBar || m_rcCaption.IsRectEmpty()) return;
  if (CBrush* brush = g_DrawToolkit.GetBrush(6)) dc.FillRect(&m_rcCaption, brush);
  CBrush frame(GetSchemeColor(kSlotGridLine));
  dc.FrameRect(&m_rcCaption, &frame);
  CFont* font = g_DrawToolkit.SelectFont(&dc, 4);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSchemeColor(kSlotGridName));
  CRect text = m_rcCaption;
  const std::string caption = ToTradStr(m_strCaption.c_str());
  dc.DrawText(caption.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  g_DrawToolkit.RestoreFont(&dc, font);
}

// Colours the scroll bars and the XML grid from the current scheme, then sets the scroll ranges
// again. Layout ends with this call, so a call to Layout from here would never finish.
void HQGRID_UNIT::Recolor() {
  const COLORREF back = GetSchemeColor(kSlotGridBack), line = GetSchemeColor(kSlotAxis);
  for (CSkinScrollBar* b : {m_pHScroll.get(), m_pVScroll.get()}) {
    if (!b || !b->m_hWnd) continue;
    b->SetColors(g_DrawToolkit.GetGrayLineColor(), 1, back, line);
  }
  // The tab bars draw in the scheme's colours (their default look) until the tab bars' own
  // looks are set with their items.
  if (m_pXmlFunc)
    m_pXmlFunc->SetScheme({back, GetSchemeColor(kSlotGridOther), GetSchemeColor(kSlotGridLine),
                           back, GetSchemeColor(kSlotGridHeader),
                           GetSchemeColor(kSlotHighlightBack), GetSchemeColor(kSlotGridUp),
                           GetSchemeColor(kSlotGridDown)});
  OnGridLayoutChanged();
}

void HQGRID_UNIT::OnGridLayoutChanged() {
  if (!m_pGrid) return;
  if (m_pVScroll && m_pVScroll->m_hWnd) {
    // The range holds the possible first rows: 50 rows give 0 to 49, and an empty list gives 0 to
    // 0, not an end of -1.
    m_pVScroll->SetRange(0, std::max(m_pGrid->GetRowCount() - 1, 0));
    m_pVScroll->SetPos(0);
  }
  if (m_pHScroll && m_pHScroll->m_hWnd) {
    // In XML mode the horizontal bar scrolls the XML grid's rows.
    const int n = IsXmlMode() ? m_pXmlGrid->GetRowCount() : m_pGrid->GetScrollColCount();
    m_pHScroll->SetRange(0, std::max(n - 1, 0));
    m_pHScroll->SetPos(0);
  }
}

BOOL HQGRID_UNIT::ShowXmlItem(const char* fileName) {
  // The name is joined to both the cache folder and the remote "xml/" path, so it must be a bare
  // file name: separators and ".." are refused before either path is built.
  if (!m_pXmlFunc || !fileName || !*fileName || std::strchr(fileName, '\\') ||
      std::strchr(fileName, '/') || std::strstr(fileName, ".."))
    return FALSE;
  // A cached file older than 10 minutes is fetched again ("xml/" and the name) by the main
  // window's data update (command 33659, one file from the quote host) before it is shown.
  const std::string path = std::string(g_UserDir) + "xml_cache\\" + fileName;
  CWnd* main = AfxGetMainWnd();
  if (!IsRecentFile(path.c_str(), 10) && main && main->GetSafeHwnd()) {
    // Reset first so that no field of an earlier request stays in the shared record.
    g_DataUpdateRequest = DataUpdateRequest{};
    g_DataUpdateRequest.mode = 3;
    g_DataUpdateRequest.remote = std::string("xml/") + fileName;
    g_DataUpdateRequest.local = path;
    // Sent, not posted: LoadFile below runs only after the main window's handler has returned.
    main->SendMessage(WM_COMMAND, 33659, 0);
  }
  // Both the flag and the pointer are needed for IsXmlMode to be true. They are set before the
  // load, and LeaveXmlMode takes both back if the file cannot be read.
  m_bXmlMode = TRUE;
  m_pXmlGrid = m_pXmlFunc;
  if (!m_pXmlGrid->LoadFile(path.c_str())) {
    LeaveXmlMode();
    return FALSE;
  }
  Layout();
  if (m_pOwnerWnd && m_pOwnerWnd->m_hWnd) {
    ::KillTimer(m_pOwnerWnd->m_hWnd, kTimerXmlRefresh);
    ::SetTimer(m_pOwnerWnd->m_hWnd, kTimerXmlRefresh, 20000, nullptr);
  }
  return TRUE;
}

void HQGRID_UNIT::LeaveXmlMode() {
  m_bXmlMode = FALSE;
  m_pXmlGrid = nullptr;
  if (m_pOwnerWnd && m_pOwnerWnd->m_hWnd) ::KillTimer(m_pOwnerWnd->m_hWnd, kTimerXmlRefresh);
  // Runs after the mode is cleared, so that the engine gets the area back and the XML object an
  // empty rectangle.
  Layout();
}

void HQGRID_UNIT::SetScrollPos(BOOL horizontal, int pos) {
  CSkinScrollBar* b = horizontal ? m_pHScroll.get() : m_pVScroll.get();
  if (b && b->m_hWnd) b->SetPos(pos);
}

void HQGRID_UNIT::ResetModeBar() {
  if (m_pModeBar && m_pModeBar->m_hWnd && m_pModeBar->GetItemCount() > 0) m_pModeBar->SetCurSel(0);
}

void HQGRID_UNIT::SetNoBottomTabs(BOOL flag) {
  m_bNoBottomTabs = flag;
  Layout();
  if (m_pGrid) m_pGrid->RefreshAll(2);
}

void HQGRID_UNIT::RefreshAll(int mode) {
  Recolor();
  Layout();
  if (m_pGrid) m_pGrid->RefreshAll(mode);
}

BOOL HQGRID_UNIT::IsViewActive() const {
  return m_pOwnerWnd && g_ViewManager.m_pActiveView &&
         static_cast<CWnd*>(g_ViewManager.m_pActiveView) == m_pOwnerWnd;
}

void HQGRID_UNIT::StartCompositeTimer() {
  // The layout view links the charts of the grid's group to its first row after a delay.
  if (m_pOwnerWnd && IsObjectOfClass(m_pOwnerWnd, "CComView2"))
    static_cast<CComView2*>(m_pOwnerWnd)->StartRefreshTimer(m_nUnitNo);
}

// With keepSort the list on show is loaded again, and type and code are not read. Mind the order
// of arguments: type comes first here, but code comes first in ChangeList and SwitchList.
void HQGRID_UNIT::LoadList(int type, int code, BOOL keepSort) {
  if (!m_pGrid) return;
  if (keepSort) ReloadKeepingSort();
  else ChangeList(code, type, FALSE, 0, FALSE, FALSE, FALSE);
}

void HQGRID_UNIT::SetLayoutModes(int sortMode, int rowMode) {
  if (!m_pGrid) return;
  // A mode of 0 means no change, here and for the row mode.
  if (sortMode) m_pGrid->SetRankPreset(sortMode);
  if (rowMode) m_pGrid->SetHostMode(rowMode);
}

// ---- Lists --------------------------------------------------------------------------------------

void HQGRID_UNIT::ResetGridPosition() {
  if (m_pGrid) m_pGrid->ResetPosition();
}

void HQGRID_UNIT::SwitchList(int code, int type) {
  // Only the pair asks for the last list. A code of -1 with another type is an ordinary list, such
  // as type 6 with code -1.
  if (code == -1 && type == -1) {
    code = g_LastGridList.code;
    type = g_LastGridList.type;
  }
  m_pGrid->SetAnaModes(m_bAnaMode1, m_bAnaMode2, m_bAnaMode3);
  const int oldType = m_nListType, oldCode = m_nListCode;
  m_pGrid->SetList(code, type);
  // The members are taken from the engine and not from the arguments, so the bars, tabs and title
  // match the list that it settled on.
  m_pGrid->GetList(&m_nListType, &m_nListCode);
  m_pGrid->GetDualFlags(&m_bDualA, &m_bDualB);
  m_nColSetKind = m_pGrid->GetColSetKind();
  g_LastGridList.type = m_nListType;
  g_LastGridList.code = m_nListCode;
  // Layout depends on the list's type and code, and it moves both scroll bars to 0, so a reload of
  // the same list leaves it out.
  if (oldType != m_nListType || oldCode != m_nListCode) {
    UpdateBarVisibility();
    Layout();
  }
  SelectTabForList(m_nListType, m_nListCode);
  SetGroupTabName();
  // Setting a timer starts its period anew, so a reload of the list they were last set for lets
  // them run on.
  if (g_TimedList.kind != m_nColSetKind || g_TimedList.type != m_nListType ||
      g_TimedList.code != m_nListCode) {
    g_TimedList = {m_nColSetKind, m_nListType, m_nListCode};
    StartRefreshTimers();
  }
  // Goes through UnitProc, which ignores it in a composite view or when the state stays the same.
  // Type 22 turns the related list on, and type 6 turns it off.
  UnitProc(kUmRelatedOnOff, ListShowsRelated(m_nListType), 0);
  char name[96];
  GetCategoryName(name, sizeof name, m_nListType, m_nListCode);
  m_strTitle = name;
  // The title has to be stored first, because the view can read it through GetTitle while it
  // handles this message.
  if (m_pOwnerWnd && m_pOwnerWnd->m_hWnd) ::SendMessage(m_pOwnerWnd->m_hWnd, kMsgGridRetitle, 0, 0);
}

// Starts the cloud sync if one is due, switches the list, and only then sets the sort, so that the
// sort is applied to the new list. In XML mode no sort is set and just the scroll ranges are
// renewed.
void HQGRID_UNIT::ChangeList(int code, int type, BOOL explicitSort, int columnId, BOOL desc,
                             BOOL clearSort, BOOL noSync) {
  if (!m_pGrid) return;
  // My-stocks shown with automatic sync: a download, at most one every 500 ms.
  if (type == 15 && !noSync && UserSettings.AutoCloud) {
    // Static, so the limit holds for all grid units of the process together.
    static DWORD s_last = 0;
    static bool s_once = false;
    const DWORD now = GetTickCount();
    // s_once lets the first call through whatever the tick count is. The unsigned difference stays
    // right when the count wraps: from 0xFFFFFF00 to 0x100 it is 512, so a sync may start.
    if (!s_once || now - s_last >= 500) {
      s_once = true;
      s_last = now;
      SyncZxgCloud(AfxGetMainWnd(), kZxgDownload, 0, 0, kMsgZxgSyncDone);
    }
  }
  SwitchList(code, type);
  if (IsXmlMode()) {
    OnGridLayoutChanged();
    return;
  }
  m_pGrid->SetupSort(explicitSort, columnId, desc, clearSort);
}

int HQGRID_UNIT::GetCurrentIndex() const {
  if (IsXmlMode()) {
    // The XML grid's row by market and code: markets 0 and 1 by the numeric code.
    int market = 0;
    char code[32] = {};
    if (!g_pHqDataMgr || !m_pXmlGrid->GetCurrentRow(&market, code, sizeof code)) return -1;
    // atol drops leading zeros, so "000001" is looked up as 1; the market tells equal numbers
    // apart.
    if (market == 0 || market == 1)
      return g_pHqDataMgr->GetIndexByNumCode(std::atol(code), static_cast<short>(market));
    const StockInfo* s = g_pHqDataMgr->FindExtStock(market, code);
    return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
  }
  return m_pGrid ? m_pGrid->GetCurrentIndex() : -1;
}

int HQGRID_UNIT::NextInList(int security, BOOL forward) const {
  const int n = m_pGrid ? m_pGrid->GetRowCount() : 0;
  for (int i = 0; i < n; ++i) {
    if (m_pGrid->GetRow(i) != security) continue;
    // Wraps at both ends. With 5 rows, forward from row 4 gives 0, and back from row 0 gives (0 +
    // 4) % 5 = 4. For a security listed twice, the first row counts.
    return m_pGrid->GetRow(forward ? (i + 1) % n : (i + n - 1) % n);
  }
  // A security outside the list steps through the data manager's indexes instead. With a count of
  // 5000, forward from 4999 gives 0 and back from 0 gives 4999; without stocks the result is -1.
  const int domestic = g_pHqDataMgr ? g_pHqDataMgr->GetStockCount(10) : 0;
  if (domestic <= 0) return -1;
  int next = forward ? security + 1 : security - 1;
  if (next < 0) next = domestic - 1;
  if (next >= domestic) next = 0;
  return next;
}

BOOL GridTimerRefreshHeld(int colSetKind) {
  if (g_RefreshBusy.bDataDownload || g_RefreshBusy.bDayFileDownload) return TRUE;
  return colSetKind == 2 && g_PredInputs.bHkQuotesRestricted && !HasHKQuoteRight() ? TRUE : FALSE;
}

BOOL ListShowsRelated(int listType) {
  // Type 28 shows it in broker edition 2 only; this edition's broker-edition number is 0.
  switch (listType) {
    case 18: return IsOptModulePresent(kOptSectorMap);
    case 20: case 22: case 33: case 36: case 37: case 38: return TRUE;
    default: return FALSE;
  }
}

void HQGRID_UNIT::PushRelatedSecurity() {
  if (!m_pRelated || !m_bShowRelated || m_pRelated->IsLocked()) return;
  const int index = GetCurrentIndex();
  // Skips a security that was already pushed. kUmRelatedOnOff sets m_nRelatedGp to -1, so a list
  // just turned on gets the current security again.
  if (index == m_nRelatedGp || index < 0) return;
  m_nRelatedGp = index;
  // The security has to be set before the data request, which is made for it.
  m_pRelated->UnitProc(kUmSetSecurity, static_cast<WPARAM>(index), 0);
  m_pRelated->UnitProc(kUmRequestData, 0, 0);
}

std::vector<GridUnitTimer> GetGridUnitTimers(int colSetKind, int listType) {
  const int k = colSetKind;
  // Timers 4 and 5 are listed with period 0 for other kinds, so that StartRefreshTimers stops one
  // left by the list before. Kind 34 gets timer 3 at 2000, timer 4 at 40000 and timer 5 off.
  std::vector<GridUnitTimer> out = {
      {1, static_cast<UINT>(GetGridRefreshTime(listType == 15, IsExtMarketList(listType)))},
      {3, k == 0 || k == 3 || k == 12 ? 600u : 2000u},
      {4, k == 34 || k == 35 ? 40000u : 0u},
      {5, k >= 31 && k <= 33 ? 40000u : 0u}};
  // Waits for the decision engine: 5,000 ms for list type 23 once it is started.
  if (k == 37) out.push_back({6, 120000});
  return out;
}

void HQGRID_UNIT::StartRefreshTimers() {
  // The timers belong to the owner's window, which has to pass their ids back as kUmTimer for
  // OnTimer to run.
  if (!m_pOwnerWnd || !m_pOwnerWnd->m_hWnd) return;
  const HWND w = m_pOwnerWnd->m_hWnd;
  for (const GridUnitTimer& t : GetGridUnitTimers(m_nColSetKind, m_nListType)) {
    ::KillTimer(w, t.id);
    if (t.period) ::SetTimer(w, t.id, t.period, nullptr);
  }
}

// ---- The unit procedure --------------------------------------------------------------------------

void HQGRID_UNIT::OnTimer(UINT_PTR id) {
  switch (id) {
    case 1:
      if (!GridTimerRefreshHeld(m_nColSetKind)) m_pGrid->TimerRefresh();
      break;
    case 2:
      // Timer 2 is not in GetGridUnitTimers, so a list switch neither stops nor restarts it.
      if (m_bAutoPage) m_pGrid->AutoPageStep();
      break;
    case 3: m_pGrid->RepaintFull(); break;
    // This timer is set for kinds 34 and 35, so FALSE here stands for kind 35.
    case 4: m_pGrid->QueueDualQuotes(m_nColSetKind == 34); break;
    case 5: m_pGrid->QueueFundFlowRefresh(TRUE); break;
    case kTimerXmlRefresh:
      if (IsXmlMode()) m_pXmlGrid->Refresh();
      break;
    case kTimerRelatedPush:
      PushRelatedSecurity();
      break;
    default:
      // Waits for the decision engine (6).
      break;
  }
  // The related list gets the id after the unit's own work, so on a push tick it already has the
  // new security.
  if (m_pRelated && m_bShowRelated) m_pRelated->UnitProc(kUmTimer, id, 0);
}

void HQGRID_UNIT::ReloadKeepingSort() {
  int pos = 0;
  BOOL desc = TRUE;
  m_pGrid->GetSort(&pos, &desc);
  // The sort position is turned into a column id before the call, while the engine still has the
  // columns it refers to. A position of 0 or less means that there is no sort to keep. The last
  // TRUE stops a reload of my-stocks from starting a download.
  ChangeList(m_nListCode, m_nListType, pos > 0, m_pGrid->GetColumnIdChecked(pos), desc, FALSE,
             TRUE);
}

LRESULT HQGRID_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Until Create has made the engine, messages go to the base class; the cases below use m_pGrid
  // without a check.
  if (!m_pGrid) return CUnitBase::UnitProc(message, wParam, lParam);
  if (message >= kUmMouseFirst && message <= kUmMouseLast && m_pRelated) {
    // The casts to short keep the sign of points left of or above the origin: a low word of 0xFFFB
    // is -5, not 65531.
    const CPoint p(static_cast<short>(lParam & 0xFFFF), static_cast<short>(lParam >> 16));
    const bool click = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
                       message == WM_RBUTTONDOWN;
    if (!m_rcRelated.IsRectEmpty() && m_rcRelated.PtInRect(p)) {
      // A click decides which list gets Page Up and Page Down until the next click; plain mouse
      // movement does not change it.
      if (click) m_bRelatedFocus = TRUE;
      return m_pRelated->UnitProc(message, wParam, lParam);
    }
    if (click) m_bRelatedFocus = FALSE;
  }
  switch (message) {
    case kUmSetRect: {
      // Read before the rectangle is replaced, for the comparison of heights below.
      const int oldH = m_rcUnitArea.Height();
      const int x = static_cast<short>(wParam & 0xFFFF), y = static_cast<short>(wParam >> 16);
      const int w = static_cast<short>(lParam & 0xFFFF), h = static_cast<short>(lParam >> 16);
      CUnitBase::UnitProc(message, wParam, lParam);
      m_rcUnitArea = CRect(x, y, x + w, y + h);
      Layout();
      // A taller unit can show rows that were not on the page before, so it refreshes with both
      // flags set, where a paint passes neither.
      if (h > oldH) m_pGrid->Refresh(TRUE, TRUE);
      return 1;
    }
    case kUmPaint:
      PaintTopBars();
      if (!IsXmlMode()) m_pGrid->Refresh(FALSE, FALSE);
      if (m_pRelated && !m_rcRelated.IsRectEmpty()) m_pRelated->UnitProc(kUmPaint, 0, 0);
      return 1;
    case kUmRelatedOnOff:
      // m_nRelatedOn starts at -1, so the first message is carried out whether it says on or off.
      // A unit in a composite view takes the message without acting on it.
      if (!m_bStandalone || m_nRelatedOn == static_cast<int>(wParam != 0)) return 1;
      m_nRelatedOn = wParam != 0;
      m_bShowRelated = m_nRelatedOn;
      if (!m_bShowRelated) m_bRelatedFocus = FALSE;
      m_nRelatedGp = -1;
      Layout();
      return 1;
    case kUmRelatedRefreshed:
      if (m_pRelated) m_pRelated->UnitProc(message, wParam, lParam);
      return 1;
    case kUmChar:
      if (wParam == '+' && m_pGrid->IsSorted()) m_pGrid->ToggleSortDirection();
      else if (wParam == '\t') OnCommand(33092);
      else if (wParam == '-') OnCommand(115);
      else if (wParam == ' ') m_pGrid->ShowCornerMenu(TRUE, 0, 0);
      return 1;
    case kUmKeyDown: {
      if (m_bRelatedFocus && m_pRelated && (wParam == VK_PRIOR || wParam == VK_NEXT))
        return m_pRelated->UnitProc(message, wParam, lParam);
      const BOOL ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
      // Shift with an arrow key is a command and does not reach the engine's key handling.
      if (shift && (wParam == VK_UP || wParam == VK_DOWN))
        return OnCommand(wParam == VK_UP ? 32797 : 32798);
      if (wParam == VK_RETURN) {
        OpenCurrent(TRUE, FALSE);
        return 1;
      }
      m_pGrid->OnKeyDown(static_cast<UINT>(wParam), ctrl);
      if (wParam == VK_DELETE) OnCommand(32795);
      else if (ctrl && wParam == 'Z') OnCommand(shift ? 32794 : 32792);
      return 1;
    }
    case kUmCommand:
      return OnCommand(static_cast<UINT>(LOWORD(wParam)));
    case kMsgShowFunc:
      OnFunction(static_cast<int>(wParam));
      return 1;
    case kMsgSectorItem:
      OnSectorItem(wParam);
      return 1;
    case kMsgShowSecurity:
      ShowSecurity(static_cast<int>(wParam));
      return 1;
    case kMsgShowSector:
      ShowSector(static_cast<int>(wParam), static_cast<int>(lParam));
      return 1;
    case kMsgBackToStart:
      BackToStart();
      return 1;
    case 257:
      m_pGrid->OnKeyUp(static_cast<UINT>(wParam));
      return 1;
    case WM_LBUTTONDOWN:
      m_pGrid->OnLButtonDown(static_cast<short>(lParam & 0xFFFF), static_cast<short>(lParam >> 16),
                             static_cast<UINT>(wParam));
      return 1;
    case WM_RBUTTONUP:
      // The view hands the right button over on its release: the click, then the row menu.
      m_pGrid->OnRButtonDown(static_cast<short>(lParam & 0xFFFF), static_cast<short>(lParam >> 16),
                             static_cast<UINT>(wParam));
      m_pGrid->OnRButtonUp(static_cast<short>(lParam & 0xFFFF), static_cast<short>(lParam >> 16),
                           m_pOwnerWnd ? m_pOwnerWnd->GetSafeHwnd() : nullptr);
      return 1;
    case WM_LBUTTONDBLCLK: {
      BOOL pair = FALSE;
      if (m_pGrid->OnDblClick(static_cast<short>(lParam & 0xFFFF), static_cast<short>(lParam >> 16),
                              &pair))
        OpenCurrent(FALSE, pair);
      return 1;
    }
    case WM_MOUSEMOVE:
      m_pGrid->OnMouseMove(static_cast<short>(lParam & 0xFFFF), static_cast<short>(lParam >> 16));
      return 1;
    case WM_LBUTTONUP:
      m_pGrid->OnLButtonUp(static_cast<short>(lParam & 0xFFFF), static_cast<short>(lParam >> 16));
      return 1;
    case WM_RBUTTONDOWN:
      // Not taken: the view hands the right button over on its release (above).
      return 0;
    case kMsgGridHScroll: case kMsgGridVScroll: {
      if (lParam == 1 && m_bStandalone && m_pRelated && message == kMsgGridVScroll)
        return m_pRelated->UnitProc(message, wParam, lParam);
      // Another unit's number is answered with 0, not taken; the scroll messages dropped for
      // coming too soon are answered with 1.
      if (static_cast<int>(lParam) != m_nUnitNo) return 0;
      const DWORD now = GetTickCount();
      if (now - m_dwLastScroll < kScrollInterval) return 1;
      m_dwLastScroll = now;
      if (IsXmlMode()) {
        // The horizontal bar's position is a row number in XML mode. Vertical scroll messages are
        // taken and ignored.
        if (message == kMsgGridHScroll) m_pXmlGrid->SetFirstRow(static_cast<int>(wParam));
        return 1;
      }
      m_pGrid->OnScroll(message == kMsgGridHScroll, static_cast<int>(wParam));
      return 1;
    }
    case kMsgXmlGridUpdate:
      if (wParam == 1 && IsXmlMode()) m_pXmlGrid->Update(1);
      return 1;
    case kMsgXmlGridNotify:
      if (!IsXmlMode()) return 0;
      if (wParam == 2) SetScrollPos(TRUE, static_cast<int>(lParam));
      // Waits for the menu resource's sub-menu 10 of menu 181: no list of its items is laid out.
      // With it wparam 1 opens it at the cursor, the quick-trade entries (AddGridRowTradeItems) on top.
      return 1;
    case kMsgColumnsChanged:
      // When a special preset was left, the message ends here and the list is not loaded again.
      if (LeaveSpecialPreset()) return 1;
      if (IsExtMarketList(m_nListType)) ConnectDsHost(0, nullptr, 0);
      ChangeList(m_nListCode, m_nListType, FALSE, 0, TRUE, FALSE, TRUE);
      return 1;
    case kMsgWidthsReset:
      m_pGrid->ResetWidths();
      // Runs the column change as well, so the reset widths come with the same reload.
      return UnitProc(kMsgColumnsChanged, 0, 0);
    case 4054:
      if (IsUserBlockType(m_nListType, m_nListCode)) ReloadKeepingSort();
      return 1;
    case kUmAnswer: {
      // In a composite view: the answer of the unit's own kind (99 main host, 100 extended host).
      const BOOL ext = lParam == 1;
      const int conn = ext ? 1 : 0;
      m_pGrid->TakePage(ext, g_CurAnswer[conn].answerKind);
      return 1;
    }
    case kMsgRefreshDone: case kMsgRefreshSorted: case kMsgL2StatsDone:
      m_pGrid->OnRefreshDone(message);
      return 1;
    case kUmTimer:
      OnTimer(static_cast<UINT_PTR>(wParam));
      return 1;
    case kUmSetSecurity:
      // Taken without effect: the grid's cursor is moved by kMsgShowSecurity instead.
      return 1;
    case kUmGetSecurity:
      return static_cast<LRESULT>(GetCurrentIndex());
    case kMsgTabsChanged:
      // The list is read from the engine before the bars are rebuilt, and its tab is selected
      // after that, because ResetTabs makes the tabs anew.
      m_pGrid->GetList(&m_nListType, &m_nListCode);
      ResetTabs(m_nPresetGroup, m_nBottomTabArg);
      SelectTabForList(m_nListType, m_nListCode);
      return 1;
    case kMsgMarketMode:
      ShowMarketMode(static_cast<int>(wParam));
      return 1;
    case kMsgLeavePreset:
      return LeaveSpecialPreset();
    case kMsgPresetItem:
      // A preset is named by its tab or by its entry, and -1 fills the place of the other; the
      // sub-item message below does the reverse.
      ChoosePreset(static_cast<int>(wParam), static_cast<int>(lParam), -1);
      return 1;
    case kMsgPresetSubItem:
      ChoosePreset(static_cast<int>(wParam), -1, static_cast<int>(lParam));
      return 1;
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
