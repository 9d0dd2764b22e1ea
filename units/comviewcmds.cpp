// The fixed view's commands, keys and timers: the tab bars' commands, the zoom and multi-screen
// commands, Back and Forward, the cell counts, the side web and right panel, the level-2 faces,
// replay and the trailing security; Page Up and Page Down, arrows, "*" "/" ";", Esc; the view
// timers handed to its units; and the securities whose refresh stamp is old.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/classify/stockpreds.h"
#include "app/predicates.h"
#include "datastore/classify/boardindex.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"
#include "datastore/marketclock.h"
#include "platform/docview/winapp.h"
#include "platform/sys/process.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "toolkit/exportdlg.h"
#include "toolkit/securitypickdlg.h"
#include "toolkit/switchex.h"
#include "units/comview.h"
#include "units/zstplaydlg.h"
#include "units/frameservices.h"
#include "units/relatedtabs.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

// Turns menu commands, keys, mouse input and timers into changes of the view's screen or into
// messages to the units in its slots. Commands take m_nScreenCode apart into kind, side choice and
// lower choice, then hand a rebuilt code to SetMode, or change state and call Rebuild or
// ArrangeUnits. Other input goes to units through UnitProc, with the unit type in m_nUnitType
// deciding who receives it. Paging takes two steps: key down gives the units their new securities
// and key up paints them, so the two calls belong together. The slot at m_nTrailingSlot holds a
// second security and is left out of paging.
constexpr int kKindOrder = 29;
constexpr int kKindRelatedQuotes = 22;
constexpr UINT kCmdChartSwitch = 33299;
constexpr UINT kCmdPageUp = 6001, kCmdPageDown = 6002;
constexpr UINT kCmdTwoSecurities = 34050;
constexpr UINT kCmdZstAxisCycle = 33234;
constexpr UINT kUmOrderPanelToggle = 2262;
constexpr UINT kUmBulletsOn = 2852;
constexpr UINT kUmCallAuction = 5094;

// Gives null while there is no data manager, so callers test the result before reading the record.
const StockInfo* Record(int index) {
  return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

// Gives null unless the main window really exists, which lets callers send to the result without a
// further handle check.
CWnd* MainWnd() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd() ? app->m_pMainWnd : nullptr;
}

// The high bit of GetKeyState is the "down" state; the low bit is the toggle state and must not
// count here.
bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Outside the trading sessions (and not on a fast link) the view's refresh timers rest.
bool NoRefreshTime() { return !UserSettings.NetCondition && !IsNearSessionEdge(18); }

}  // namespace

// ---- Tab bars ----------------------------------------------------------------------------------

void CComView::OnSideTab(UINT id) {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (!IsChartScreen(kind)) return;
  // Tab ids start at 23277, so id 23279 is tab 2. The tab position still has to be mapped to a
  // choice, which depends on the screen kind; a result of zero or less means there is nothing to
  // switch to.
  const int side = SideTabToChoice(static_cast<int>(id - 23277), kind);
  if (side <= 0) return;
  // Only the intraday screen remembers its side choice, and it is kept shifted left by eight bits:
  // choice 3 is stored as 768.
  if (kind == kScreenIntraday) m_nLastSideChoice = side << 8;
  SetMode(MakeScreenCode(kind, side, LowerChoiceOf(m_nScreenCode)), FALSE, FALSE);
}

void CComView::OnLowerTab(UINT id) {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (!IsChartScreen(kind)) return;
  const int lower = LowerTabToChoice(static_cast<int>(id - 23291));
  if (lower <= 0) return;
  SetMode(MakeScreenCode(kind, SideChoiceOf(m_nScreenCode), lower), FALSE, FALSE);
}

void CComView::OnRelatedTabClick(UINT id) {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (kind != kScreenIntraday && kind != kScreenKline) return;
  const bool ext = kind == kScreenIntraday ? m_bZstMoreShow : m_bFxtMoreShow;
  // A click on the tab that is already open folds the area instead of selecting the tab again.
  if (ext && static_cast<int>(id - 23301) == m_nCurRelatedTab) {
    OnToggleExtArea();
    return;
  }
  // Clicks count from 23301 and selections from 23331, so adding 30 keeps the tab: 23303 becomes
  // 23333, and both mean tab 2.
  OnSelectRelatedTab(id + 30);
}

void CComView::OnSelectRelatedTab(UINT id) {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (kind != kScreenIntraday && kind != kScreenKline) return;
  // A reference, because the intraday and K-line screens each keep their own open flag and the
  // code below writes to whichever applies.
  int& ext = kind == kScreenIntraday ? m_bZstMoreShow : m_bFxtMoreShow;
  const int tab = static_cast<int>(id - 23331);
  if (tab < 0 || tab >= g_RelatedTabs.count) return;
  if (ext && tab == m_nCurRelatedTab) return;
  const bool wasCollapsed = !ext;
  ext = 1;
  m_nCurRelatedTab = tab;
  // The bar has one entry ahead of the related tabs, and a second one when g_SupportPopScreen is
  // set. Tab 2 is therefore bar position 3 or 4.
  if (m_pRelatedBar) m_pRelatedBar->SetCurSel(tab + 1 + (g_SupportPopScreen ? 1 : 0));
  // The related area's unit sits in the slot just before the trailing one. Slots 0 and 1 are never
  // replaced here, hence the tests for a slot above 1.
  const int slot = m_nTrailingSlot - 1;
  if (slot > 1) CreateUnit(slot, m_nCurGp, 21, m_nZstStyle);
  // The layout is redone only when the area was folded; changing tabs in an open area just swaps
  // the unit. This comes before PlaceUnit, which reads the slot's rectangle.
  if (wasCollapsed) ArrangeUnits(3, -1);
  if (slot > 1) PlaceUnit(slot, m_rcUnit[slot], 1);
}

void CComView::OnToggleExtArea() {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (kind != kScreenIntraday && kind != kScreenKline) return;
  int& ext = kind == kScreenIntraday ? m_bZstMoreShow : m_bFxtMoreShow;
  ext = !ext;
  ArrangeUnits(3, -1);
  // Only opening needs the paint message, and only units of type 21, the type OnSelectRelatedTab
  // creates, get it.
  if (ext)
    for (int i = 0; i < m_Slots.nCount; ++i)
      if (CUnitBase* u = GetUnit(i); u && m_nUnitType[i] == 21) u->UnitProc(kUmPaint, 1, 0);
}

void CComView::OnScreenTab(UINT id) {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (kind != kScreenIntraday && kind != kScreenKline) return;
  // Outside the F10 mode these two tabs open a frame function. Inside it they are the way back to
  // the chart, handled below.
  if ((id == 23321 || id == 23322) && m_nF10Mode == 0) {
    OpenFrameFunc(0, 5);
    return;
  }
  if (id == 23321 || id == 23322) {
    m_nF10Mode = g_nComViewF10Mode = 0;
    // The code is stored without switching, because Rebuild below does the switch with the F10
    // mode already cleared. The side and lower choices are carried over.
    StoreCode(MakeScreenCode(id == 23321 ? kScreenIntraday : kScreenKline, SideChoiceOf(m_nScreenCode),
                             LowerChoiceOf(m_nScreenCode)));
  } else {
    // The remaining tabs are numbered from 23323 as mode 1, so 23324 is mode 2. The member and the
    // global are set together and must stay equal.
    m_nF10Mode = g_nComViewF10Mode = static_cast<int>(id - 23322);
  }
  Rebuild();
}

// ---- Zoom and the multi screens ----------------------------------------------------------------

void CComView::OnZoomIn() { ZoomScreen(2, 1); }
void CComView::OnZoomOut() { ZoomScreen(0, 0); }

void CComView::OnMultiStock() {
  // The six-period screen shares its kind with the multi-security K-line screen; m_bSixPeriod
  // alone tells them apart. OnUpdateMultiStock greys the command for the same case.
  if (ScreenKindOf(m_nScreenCode) == kScreenMultiKline && m_bSixPeriod) return;
  m_bSixPeriod = 0;
  // From a multi screen this opens the active cell; from a single screen it goes out to the multi
  // screen.
  if (IsMultiScreen()) ZoomScreen(m_nActiveCell, 1);
  else ZoomScreen(-1, 0);
}

void CComView::OnUpdateMultiStock(CCmdUI* ui) {
  ui->Enable(!(ScreenKindOf(m_nScreenCode) == kScreenMultiKline && m_bSixPeriod));
  ui->SetCheck(IsMultiScreen());
}

void CComView::OnMultiPeriod() {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (kind == kScreenMultiKline && m_bSixPeriod) {
    // The flag is dropped only after the zoom has succeeded, so a refused zoom leaves the screen
    // still marked as six-period.
    if (ZoomScreen(m_nActiveSixCell, 1)) m_bSixPeriod = 0;
  } else if (kind == kScreenKline) {
    // Raised before the zoom, since the kind alone could not tell which of the two multi K-line
    // screens is wanted.
    m_bSixPeriod = 1;
    ZoomScreen(-1, 0);
  }
}

void CComView::OnUpdateMultiPeriod(CCmdUI* ui) {
  const int kind = ScreenKindOf(m_nScreenCode);
  const bool six = kind == kScreenMultiKline && m_bSixPeriod;
  ui->Enable(six || kind == kScreenKline);
  ui->SetCheck(six);
}

void CComView::OnCyclePeriodsCmd() {
  if (ScreenKindOf(m_nScreenCode) == kScreenMultiKline) CyclePeriods(FALSE);
}

void CComView::OnMultiLayout(UINT id) {
  static const int kCells[12] = {4, 9, 16, 25, 6, 12, 20, 24, 8, 10, 18, 3};
  // Ids must lie in 35955 to 35966, one for each table entry: 35955 gives 4 cells and 35966 gives
  // 3. The table in OnUpdateMultiLayout has to stay identical, or the check mark moves to the
  // wrong entry.
  const int cells = kCells[id - 35955];
  const int before = MultiCellCount(UserSettings.MulNum);
  // The setting is saved on single screens too, where it takes effect the next time a multi screen
  // opens.
  UserSettings.MulNum = cells;
  if (cells == before) return;
  if (IsMultiScreen()) {
    // The page is refilled for the new cell count before Rebuild, so that the securities and their
    // count agree with the new layout.
    m_nPageGpNum = GetPageSecurities(m_nPageGp, cells, 1);
    Rebuild();
  }
}

void CComView::OnUpdateMultiLayout(CCmdUI* ui) {
  static const int kCells[12] = {4, 9, 16, 25, 6, 12, 20, 24, 8, 10, 18, 3};
  ui->SetCheck(kCells[ui->m_nID - 35955] == UserSettings.MulNum);
}

// ---- Back and Forward ------------------------------------------------------------------------------

void CComView::ShowHistoryEntry(int cursor) {
  // The cursor moves even when the record can't be found; the screen then stays as it was and the
  // next step goes on from the new position.
  m_nHistoryCursor = cursor;
  // Raised only while the security is being shown, so code reached from here can tell a step
  // through the history from a new visit.
  m_bNavigating = 1;
  if (const StockInfo* s = Record(m_history[static_cast<size_t>(cursor)])) {
    // Code may fill its whole array with no terminator; the extra zero byte ends the string.
    char code[sizeof s->Code + 1] = {};
    std::memcpy(code, s->Code, sizeof s->Code);
    // The active view gets the first chance, and this view shows the security itself only if that
    // call returns zero.
    if (!ShowGpInActiveView(code, s->nMarket)) ShowSecurity(code, s->nMarket, 0);
  }
  m_bNavigating = 0;
}

void CComView::OnHistoryBack() {
  if (m_bInMulti || m_history.size() < 2 || m_nHistoryCursor <= 0) return;
  ShowHistoryEntry(m_nHistoryCursor - 1);
}

void CComView::OnHistoryForward() {
  // The size is cast before the subtraction, so an empty history gives -1 rather than a huge
  // unsigned number, and the test below returns.
  const int last = static_cast<int>(m_history.size()) - 1;
  if (m_bInMulti || m_nHistoryCursor >= last || m_nHistoryCursor < 0) return;
  ShowHistoryEntry(m_nHistoryCursor + 1);
}

void CComView::OnUpdateHistoryBack(CCmdUI* ui) {
  ui->Enable(!m_bInMulti && m_history.size() >= 2 && m_nHistoryCursor > 0);
}

void CComView::OnUpdateHistoryForward(CCmdUI* ui) {
  // These conditions mirror OnHistoryForward; change both together, or an enabled button will do
  // nothing.
  ui->Enable(!m_bInMulti && m_nHistoryCursor >= 0 &&
             m_nHistoryCursor < static_cast<int>(m_history.size()) - 1);
}

// ---- Screens of the period bar and the tool strip ---------------------------------------------------

void CComView::OnShowIntraday() {
  if (ScreenKindOf(m_nScreenCode) == kScreenMultiKline && !m_bSixPeriod) {
    // On the multi-security K-line screen the main window is asked to switch. SendMessage waits
    // for it, so the period bar is updated after the change.
    if (CWnd* main = MainWnd()) main->SendMessage(WM_COMMAND, kCmdChartSwitch, 0);
  } else {
    OnShowFunction(501);
  }
  if (m_pPeriodBar) m_pPeriodBar->SetCurSel(0);
}

void CComView::OnCallAuction() {
  // The switch to the intraday screen comes first because slot 0 is looked up, and its type
  // tested, only afterwards.
  if (ScreenKindOf(m_nScreenCode) != kScreenIntraday) OnShowIntraday();
  if (CUnitBase* u = GetUnit(0); u && m_nUnitType[0] == 0) {
    u->UnitProc(kUmCallAuction, 0, u->GetStyle() == 4 ? 1 : 5);
    // The unit may change its own style while handling the message, so the style is read back to
    // keep the view's copy in step.
    m_nZstStyle = u->GetStyle();
  }
}

void CComView::OnToggleMyStock() {
  const int gp = GetCurrentSecurity();
  const StockInfo* s = Record(gp);
  if (!s) return;
  // Removal is done directly, while adding goes through a command. That command is sent, not
  // posted, so the strip and title below are refreshed after the block has changed.
  if (IsZxgGp(s)) DelGpFromBlock(15, 0, gp, FALSE);
  else SendMessage(WM_COMMAND, 32793, 0);
  RefreshToolStrip();
  UpdateTitleAndHistory();
  for (int i = 0; i < m_Slots.nCount; ++i)
    if (CUnitBase* u = GetUnit(i); u && (m_nUnitType[i] == 2 || m_nUnitType[i] == 16)) {
      u->UnitProc(kUmPaint, 0, 0);
      break;
    }
}

// The K-line screens' chart (slot 0) switches its pan mode.
void CComView::OnPanChart() {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (kind != kScreenKline && kind != kScreenKline14) return;
  if (CUnitBase* u = GetUnit(0)) u->UnitProc(kUmCommand, kCmdPanChart, 0);
}

void CComView::OnUpdatePanChart(CCmdUI* ui) {
  const int kind = ScreenKindOf(m_nScreenCode);
  CUnitBase* u = kind == kScreenKline || kind == kScreenKline14 ? GetUnit(0) : nullptr;
  // If there is no chart, or the chart doesn't answer the update, the command is greyed here;
  // otherwise the unit has already set its state.
  if (!u || !u->UnitProc(kUmUpdateCommand, 0, reinterpret_cast<LPARAM>(ui))) ui->Enable(FALSE);
}

void CComView::OnToggleSideWeb() {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (!IsChartScreen(kind) || !GetUnit(1)) return;
  UserSettings.RightShowGLWeb = !UserSettings.RightShowGLWeb;
  ArrangeUnits(0, -1);
  Invalidate(FALSE);
}

void CComView::OnToggleRightPanel() {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (!IsChartScreen(kind) || !GetUnit(1)) return;
  // With the side web available the command steps through three states: panel with web, panel
  // without web, no panel, then back to panel with web. Without it the panel just switches on and
  // off.
  const bool web = g_HasGLWeb && IsAShareGp(m_nCurGp);
  if (!web) {
    m_bRemoved[1] = m_bRemoved[1] ? 0 : 1;
  } else if (m_bRemoved[1]) {
    m_bRemoved[1] = 0;
    UserSettings.RightShowGLWeb = 1;
  } else if (UserSettings.RightShowGLWeb) {
    UserSettings.RightShowGLWeb = 0;
  } else {
    m_bRemoved[1] = 1;
  }
  // Both copies are the inverse of m_bRemoved[1] and are updated before the units are arranged.
  m_bPanelShown = m_bPanelShownCopy = m_bRemoved[1] ? 0 : 1;
  ArrangeUnits(0, -1);
  Invalidate(FALSE);
}

void CComView::OnToggleLevel2Face(UINT id) {
  // Id 4023 stands for the intraday setting; any other id flips the K-line one.
  int& face = id == 4023 ? UserSettings.ZSTLevel2Face : UserSettings.FXTLevel2Face;
  face = !face;
  const StockInfo* s = Record(m_nCurGp);
  // The setting has already been flipped at this point. For a security without level 2 only the
  // switch of the current screen is skipped.
  if (!s || !IsLevel2Gp(s)) return;
  // AdjustTickPanel edits a local copy, so m_nScreenCode keeps its old value until SetMode
  // receives the new one.
  int code = m_nScreenCode;
  AdjustTickPanel(&code, TRUE, IsHkStock(s) && g_PredInputs.bHKRight);
  SetMode(code, TRUE, TRUE);
  ArrangeUnits(1, -1);
}

void CComView::OnToggleTick2Priority() {
  UserSettings.Tick2Priority = !UserSettings.Tick2Priority;
  const StockInfo* s = Record(m_nCurGp);
  if (!s || !IsLevel2Gp(s)) return;
  int code = m_nScreenCode;
  AdjustTickPanel(&code, TRUE, IsHkStock(s) && g_PredInputs.bHKRight);
  SetMode(code, FALSE, FALSE);
}

void CComView::OnToggleAutoAuction() {
  UserSettings.AutoShowAution = !UserSettings.AutoShowAution;
  if (ScreenKindOf(m_nScreenCode) == kScreenIntraday)
    if (CUnitBase* u = GetUnit(0)) u->UnitProc(kUmAutoAuction, 0, 0);
}

void CComView::OnPageCommand(UINT id) {
  const UINT vk = id == kCmdPageUp ? VK_PRIOR : VK_NEXT;
  // Down and up are sent as a pair: the down moves the units to the next security, and the up
  // makes PageKey's change paint in full.
  OnKeyDown(vk, 1, 0);
  OnKeyUp(vk, 1, 0);
}

void CComView::OnReplay() {
  if (ScreenKindOf(m_nScreenCode) != kScreenIntraday) return;
  CUnitBase* chart = GetUnit(0);
  if (!chart || m_nUnitType[0] != 0) return;
  const LRESULT before = chart->UnitProc(kUmReplayQuery, 0, 0);
  // A state of 1 turns the replay off and any other state turns it on. Only a state of 0 goes on
  // to open the panel below.
  const int state = before == 1 ? 0 : 1;
  // The chart has to accept first; when it refuses, the other units are left untouched and remain
  // in step with it.
  if (!chart->UnitProc(kUmReplayOnOff, static_cast<WPARAM>(state), 0)) {
    AppMessageBox(GetSafeHwnd(), "数据不全，不能进行分时重播!", MB_ICONWARNING);
    return;
  }
  for (int slot : {2, 1})
    if (CUnitBase* u = GetUnit(slot)) u->UnitProc(kUmReplayOnOff, static_cast<WPARAM>(state), 0);
  if (before != 0) return;
  // Automatic paging would send a Page Down on its timer and change the security in the middle of
  // the replay.
  m_bAutoPage = 0;
  if (CUnitBase* u = GetUnit(2)) u->UnitProc(5104, 540, 0);
  RunReplayPanel();
}

void CComView::RunReplayPanel() {
  // DoModal returns only when the panel is closed, so the command that started the replay doesn't
  // finish before then.
  CZstPlayDlg panel(this);
  panel.DoModal();
}

void CComView::OnTwoSecurities() {
  if (g_bLightningMode) return;
  // The command is a toggle: with a second security open it closes that one and asks nothing.
  if (m_nTrailingGp >= 0) {
    m_nTrailingGp = -1;
    if (m_nTrailingSlot >= 0) CreateUnit(m_nTrailingSlot, -1, 0, 0);
    ArrangeUnits(1, -1);
    // The active unit may have been the trailing one that was just emptied, so it goes back to the
    // chart.
    m_nActiveUnit = 0;
    return;
  }
  CSecurityPickDlg dlg(GetSafeHwnd() ? this : nullptr);
  if (dlg.DoModal() != IDOK) return;
  const int chosen = dlg.GetFirstIndex();
  // The dialog can be confirmed with nothing chosen, which gives a negative index and leaves the
  // view unchanged.
  if (chosen < 0) return;
  m_nTrailingGp = chosen;
  if (m_nTrailingSlot >= 0) {
    const int kind = ScreenKindOf(m_nScreenCode);
    // The second security gets the same sort of chart as the main one: type 0 on the intraday
    // screen, type 1 with style 100 on the others.
    CreateUnit(m_nTrailingSlot, chosen, kind == kScreenIntraday ? 0 : 1, kind == kScreenIntraday ? 0 : 100);
  }
  ArrangeUnits(1, -1);
}

void CComView::OnExport() {
  const StockInfo* s = Record(m_nCurGp);
  if (!s) return;
  // The name is held in display form; the file name is GB.
  const std::string code(s->Code, strnlen(s->Code, sizeof s->Code));
  // Code and Name may fill their arrays without a terminator, so their lengths are bounded by the
  // array size.
  const std::string name = ToSimpStr(std::string(s->Name, strnlen(s->Name, sizeof s->Name)).c_str());
  CExportDlg dlg(this);
  dlg.m_strDefaultName = ExportFileTitle(code + name);
  if (dlg.DoModal() != IDOK || dlg.m_strPath.empty()) return;
  // Points into the dialog's own string, so dlg must outlive every later use of path.
  const char* path = dlg.m_strPath.c_str();
  const int kind = ScreenKindOf(m_nScreenCode);
  const bool ticks = kind == kScreenTicks;
  // Tested before the screen kind, so a picture can be exported from any screen, while text is
  // limited to the kinds listed below.
  if (dlg.m_nKind == CExportDlg::kPicture) {
    if (!ExportWindowPicture(path, this)) return;
  } else if (kind == kScreenKline || kind == kScreenKline14 || kind == kScreenMultiKline || ticks) {
    // The first unit that exports (the chart, or the tick list) writes the file.
    bool written = false;
    for (int i = 0; i < m_Slots.nCount && !written; ++i)
      if (CUnitBase* u = GetUnit(i)) written = u->UnitProc(kUmExportText, reinterpret_cast<WPARAM>(path), dlg.m_nKind) != 0;
    if (!written) return;
  } else {
    AppMessageBox(GetSafeHwnd(), "仅仅行情报价、分时成交明细、报表和单分析图等能导出文本数据!", MB_ICONWARNING);
    return;
  }
  // Tick text may still be growing as data arrives, so that case gets a question telling the user
  // to wait before opening the file.
  const char* question = ticks && dlg.m_nKind != CExportDlg::kPicture
                             ? "请等待分笔请求数据停止后再打开导出文件。\r\n\r\n如果分笔请求停止了，请点击[确定]查看导出文件。"
                             : "导出成功,是否打开此文件?";
  if (AppMessageBox(GetSafeHwnd(), question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  // The platform's shell takes the file itself: no quotes around it.
  ShellExecute(GetSafeHwnd(), "open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

// ---- Keys --------------------------------------------------------------------------------------

void CComView::PageKey(UINT vk) {
  const BOOL forward = vk == VK_NEXT;
  const int kind = ScreenKindOf(m_nScreenCode);
  // The six cells show one security in different periods, so a page here is a single security, and
  // SixCellsShow passes it to the cells.
  if (kind == kScreenMultiKline && m_bSixPeriod) {
    int page[kMaxPageCells];
    int first = m_nCurGp;
    if (PageSecurities(page, 1, forward, &first) <= 0) return;
    SixCellsShow(first, 1, vk);
    return;
  }
  if (IsMultiScreen()) {
    const int cells = MultiCellCount(UserSettings.MulNum);
    int first = m_nCurGp;
    const int n = PageSecurities(m_nPageGp, cells, forward, &first);
    // Nothing to page to: the page, its count and the current security all stay as they were.
    if (n <= 0) return;
    m_nPageGpNum = n;
    m_nCurGp = first;
    // Tells the units' side of the view that a page is being handed out; it must come down again
    // on each path that raised it.
    m_bPageFilling = 1;
    for (int i = 0; i < m_Slots.nCount; ++i)
      if (CUnitBase* u = GetUnit(i)) {
        // A short page empties the cells left over: with 9 cells and 5 securities, slots 5 to 8
        // get -1.
        u->UnitProc(kUmSetSecurity, static_cast<WPARAM>(i < n ? m_nPageGp[i] : -1), 0);
        u->UnitProc(kUmActiveCell, i == m_nActiveCell ? 1 : 0, 0);
        u->UnitProc(kUmPaint, 1, 1);
        u->UnitProc(kUmKeyDown, vk, 0);
      }
    m_bPageFilling = 0;
    UpdateTitleAndHistory();
    return;
  }
  int page[kMaxPageCells];
  int next = m_nCurGp;
  if (PageSecurities(page, 1, forward, &next) <= 0 || next < 0) return;
  // The next security needs a different set of related tabs. UpdateRelatedKind is told so with
  // TRUE, after m_nCurGp has been moved, and the key release is then kept from painting again.
  if (m_bRelatedArea && GetRelatedTabKind(next) != m_nRelatedKind) {
    m_nCurGp = next;
    UpdateRelatedKind(next, TRUE);
    m_bSuppressKeyUp = TRUE;
    return;
  }
  UpdateRelatedKind(next, FALSE);
  // Read before m_nCurGp is overwritten, as the comparison below needs the security being left as
  // well as the one being entered.
  const StockInfo* cur = Record(m_nCurGp);
  const StockInfo* s = Record(next);
  auto l2 = [](const StockInfo* r) { return r && IsLevel2Gp(r); };
  auto hk = [](const StockInfo* r) { return r && IsHkStock(r) && g_PredInputs.bHKRight; };
  // A change in level 2, Hong Kong rights or, with the side web, A-share status calls for another
  // panel layout, so the whole mode is set again. Between two securities alike in all three, the
  // faster loop below just swaps them.
  if (l2(cur) != l2(s) || hk(cur) != hk(s) || (g_HasGLWeb && IsAShareGp(m_nCurGp) != IsAShareGp(next))) {
    int code = m_nScreenCode;
    AdjustTickPanel(&code, l2(s), hk(s));
    m_nCurGp = next;
    if (hk(s)) ApplyMode(code, next);
    else SetMode(code, TRUE, l2(s));
  }
  m_nCurGp = next;
  m_bPageFilling = 1;
  for (int i = 0; i < m_Slots.nCount; ++i) {
    // The second security stays put while the main one is paged.
    if (i == m_nTrailingSlot) continue;
    CUnitBase* u = GetUnit(i);
    if (!u) continue;
    // A unit of style 52 shows the board index belonging to the security, so it gets that index
    // and not the security itself.
    const int gp = m_nUnitStyle[i] == 52 && s ? GetBoardIndex(s, FALSE) : next;
    u->UnitProc(kUmSetSecurity, static_cast<WPARAM>(gp), 0);
    u->UnitProc(kUmPaint, 1, 1);
    // The related quotes treat Page Up and Page Down as their own keys, as OnMouseWheel uses them,
    // so passing the key on would move their list too.
    if (m_nUnitType[i] != kKindRelatedQuotes) u->UnitProc(kUmKeyDown, vk, 0);
  }
  m_bPageFilling = 0;
  // After paging, the screen no longer belongs to the multi cell it was entered from: the Esc path
  // that depends on this flag no longer applies, and Back and Forward are allowed again.
  m_bInMulti = 0;
  UpdateTitleAndHistory();
}

// Tries the cases from narrow to wide: cell movement on multi screens, paging, arrows, Insert, and
// finally all units but the trailing one. A case that returns early keeps the key from the units
// and from the base class.
void CComView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const int kind = ScreenKindOf(m_nScreenCode);
  const bool six = kind == kScreenMultiKline && m_bSixPeriod;
  const bool fullList = kind >= kScreenTicks && kind <= kScreenPerTrade;
  const bool arrow = nChar == VK_LEFT || nChar == VK_UP || nChar == VK_RIGHT || nChar == VK_DOWN;
  // Cleared on each key down, so the suppression set by PageKey can affect only the release that
  // follows it.
  m_bSuppressKeyUp = FALSE;
  if (six) {
    if (nChar == VK_TAB || nChar == VK_RIGHT || nChar == VK_LEFT) {
      // Adding 5 modulo 6 steps left without going negative: from cell 0 to 5. Right and Tab go
      // from 5 back to 0.
      m_nActiveSixCell = (m_nActiveSixCell + (nChar == VK_LEFT ? 5 : 1)) % 6;
      for (int i = 0; i < m_Slots.nCount; ++i)
        if (CUnitBase* u = GetUnit(i)) {
          u->UnitProc(kUmActiveCell, i == m_nActiveSixCell ? 1 : 0, 0);
          u->UnitProc(kUmPaint, 0, 0);
        }
      return;
    }
    if (nChar == VK_RETURN) {
      // The cells show consecutive periods starting at m_nFirstPeriod and wrapping after 8: cell 4
      // with first period 6 gives index 2. The code is stored before the zoom so that the single
      // screen can open in that period.
      m_nPendingPeriod = SixPeriodCode((m_nActiveSixCell + m_nFirstPeriod) % 8);
      if (ZoomScreen(m_nActiveSixCell, 1)) m_bSixPeriod = 0;
      return;
    }
  } else if (IsMultiScreen()) {
    if ((nChar == VK_TAB || nChar == VK_RIGHT || nChar == VK_LEFT) && m_nPageGpNum > 0) {
      // Wraps over the filled cells only, not the whole grid: with 5 securities on the page, Left
      // from cell 0 goes to cell 4.
      if (nChar == VK_LEFT) m_nActiveCell = m_nActiveCell <= 0 ? m_nPageGpNum - 1 : m_nActiveCell - 1;
      else m_nActiveCell = m_nActiveCell + 1 >= m_nPageGpNum ? 0 : m_nActiveCell + 1;
      for (int i = 0; i < m_Slots.nCount; ++i)
        if (CUnitBase* u = GetUnit(i)) {
          u->UnitProc(kUmActiveCell, i == m_nActiveCell ? 1 : 0, 0);
          u->UnitProc(kUmPaint, 0, 0);
        }
      UpdateTitleAndHistory();
      return;
    }
    if (nChar == VK_RETURN) {
      ZoomScreen(m_nActiveCell, 1);
      return;
    }
  }
  // The full lists scroll by page themselves, so there the key falls through to the units instead
  // of changing the security.
  if ((nChar == VK_PRIOR || nChar == VK_NEXT) && !fullList) {
    PageKey(nChar);
    return;
  }
  if (arrow && !six && !IsMultiScreen()) {
    if (IsChartScreen(kind) && m_nTrailingGp >= 0 && m_nTrailingSlot >= 0)
      if (CUnitBase* t = GetUnit(m_nTrailingSlot)) t->UnitProc(kUmKeyDown, VK_ESCAPE, 0);
    // When the last click was on an order unit, the arrows belong to it alone and the chart
    // doesn't move.
    if (m_nKeyUnit >= 0 && m_nKeyUnit < m_Slots.nCount && m_nUnitType[m_nKeyUnit] == kKindOrder) {
      if (CUnitBase* u = GetUnit(m_nKeyUnit)) u->UnitProc(kUmKeyDown, nChar, nRepCnt);
    } else if (kind == kScreenKline || kind == kScreenKline14) {
      if (CUnitBase* u = GetUnit(0)) u->UnitProc(kUmKeyDown, nChar, nRepCnt);
      if ((nChar == VK_UP || nChar == VK_DOWN) && m_nTrailingSlot >= 0 && m_nTrailingGp >= 0)
        if (CUnitBase* t = GetUnit(m_nTrailingSlot)) t->UnitProc(kUmKeyDown, nChar, nRepCnt);
    } else {
      // With g_bZstArrowHold set, only slot 0 gets the arrows; the minimum keeps the loop empty
      // when there are no slots.
      for (int i = 0; i < (g_bZstArrowHold ? std::min<int>(1, m_Slots.nCount) : m_Slots.nCount); ++i)
        if (i != m_nTrailingSlot && m_nUnitType[i] != kKindOrder)
          if (CUnitBase* u = GetUnit(i)) u->UnitProc(kUmKeyDown, nChar, nRepCnt);
    }
    CUnitView::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }
  if (nChar == VK_INSERT) {
    if (Held(VK_CONTROL)) {
      // Posted, so the command and any dialog it opens run after this key message has finished.
      PostMessage(WM_COMMAND, kCmdTwoSecurities, 0);
    } else {
      for (int i = 0; i < m_Slots.nCount; ++i)
        if (CUnitBase* u = GetUnit(i); u && (m_nUnitType[i] == 2 || m_nUnitType[i] == 16)) {
          // Only the first unit of type 2 or 16 is toggled.
          u->UnitProc(kUmOrderPanelToggle, 0, 0);
          break;
        }
    }
    return;
  }
  for (int i = 0; i < m_Slots.nCount; ++i)
    if (i != m_nTrailingSlot)
      if (CUnitBase* u = GetUnit(i)) u->UnitProc(kUmKeyDown, nChar, nRepCnt);
  CUnitView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CComView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const int kind = ScreenKindOf(m_nScreenCode);
  const bool fullList = kind >= kScreenTicks && kind <= kScreenPerTrade;
  if (nChar == VK_PRIOR || nChar == VK_NEXT) {
    // The key down gave the units their securities without asking; the release asks, so a
    // held key pages without a request for every page passed.
    const bool multi = kind == kScreenMultiIntraday || kind == kScreenMultiKline;
    if (fullList) {
      // The full lists were given the key down themselves, so they get the release as well.
      for (int i = 0; i < m_Slots.nCount; ++i)
        if (CUnitBase* u = GetUnit(i)) u->UnitProc(WM_KEYUP, nChar, nRepCnt);
    } else if (multi || !m_bSuppressKeyUp) {
      PaintUnits();
      UpdateTitleAndHistory();
    }
    m_bSuppressKeyUp = FALSE;
    return;
  }
  if (nChar == VK_ADD && IsChartScreen(kind)) {
    // While a connected host still has requests queued the key is ignored, so repeated presses
    // don't pile up more of them.
    for (int c = 0; c < kHostConnectNum; ++c)
      if (CHostConnect* h = GetHostConnect(c); h && h->IsConnected() && h->GetQueueLen() > 0) return;
    // At least 1, because the count is the divisor in the next step.
    const int count = std::max(m_nSideItems, 1);
    // Shift steps backwards by adding count - 1: with 4 tabs, tab 0 goes to 3 and tab 3 goes to 2.
    m_nSideTab = static_cast<short>((m_nSideTab + (Held(VK_SHIFT) ? count - 1 : 1)) % count);
    const int side = SideTabToChoice(m_nSideTab, kind);
    if (side > 0) SetMode(MakeScreenCode(kind, side, LowerChoiceOf(m_nScreenCode)), FALSE, FALSE);
    return;
  }
  CUnitView::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CComView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (kind == kScreenIntraday && (nChar == '*' || nChar == '/')) {
    if (CUnitBase* u = GetUnit(0); u && m_nUnitType[0] == 0) {
      // "*" and "/" step the lower area in opposite directions; the style is read back afterwards
      // because the unit may have changed it.
      u->UnitProc(kUmCycleLowerArea, nChar == '*' ? 1 : 0, 0);
      m_nZstStyle = u->GetStyle();
    }
    return;
  }
  if ((kind == kScreenIntraday || kind == kScreenMultiIntraday) && nChar == ';') {
    PostMessage(WM_COMMAND, kCmdZstAxisCycle, 0);
    return;
  }
  if (kind == kScreenMultiKline && !m_bSixPeriod && (nChar == '[' || nChar == ']')) {
    CyclePeriods(nChar == '[');
    return;
  }
  for (int i = 0; i < m_Slots.nCount; ++i)
    if (CUnitBase* u = GetUnit(i)) u->UnitProc(kUmChar, nChar, nRepCnt);
  CUnitView::OnChar(nChar, nRepCnt, nFlags);
}

// Sees messages before they are dispatched. TRUE means the message is used up and no window
// receives it; the mouse part never returns TRUE, so clicks still arrive as usual.
BOOL CComView::PreTranslateMessage(MSG* pMsg) {
  const UINT m = pMsg->message;
  const int kind = ScreenKindOf(m_nScreenCode);
  if ((m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_LBUTTONDBLCLK) && pMsg->hwnd == GetSafeHwnd()) {
    // The coordinates are cast to signed shorts, since a position left of or above the client area
    // is negative.
    const int hit = HitTestUnitConst(CPoint((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam)));
    if (hit >= 0) {
      m_nActiveUnit = m_nKeyUnit = hit;
      const int type = m_nUnitType[hit];
      if (type == 58) SetTimer(4374, 1000, nullptr);   // a web unit: the focus comes back later
      else if (type != 17 && type != 49 && type != 50 && type != 51 && type != 52) SetFocus();
    }
  }
  // F8 steps the periods in both multi K-line screens; "[" and "]" only where each chart
  // steps its own.
  const bool multiKline = kind == kScreenMultiKline && !m_bSixPeriod;
  if (kind == kScreenMultiKline && m == WM_KEYDOWN && pMsg->wParam == VK_F8) {
    CyclePeriods(FALSE);
    return TRUE;
  }
  if (multiKline && m == WM_CHAR && (pMsg->wParam == '[' || pMsg->wParam == ']')) {
    CyclePeriods(pMsg->wParam == '[');
    return TRUE;
  }
  // Skipped while an edit box has the focus, so the characters typed there aren't taken as
  // shortcuts.
  if ((kind == kScreenIntraday || kind == kScreenKline) && !IsEditFocus()) {
    const bool ctrl = Held(VK_CONTROL), alt = Held(VK_MENU), shift = Held(VK_SHIFT);
    // WM_KEYDOWN carries a virtual key, so 'A' matches whatever the letter's case. It is taken
    // only with Ctrl alone.
    if (m == WM_KEYDOWN && pMsg->wParam == 'A' && ctrl && !alt && !shift && g_SupportPopScreen) {
      PostMessage(WM_COMMAND, 23298, 0);
      return TRUE;
    }
    if (m == WM_CHAR && pMsg->wParam == '\'' && m_bRelatedArea && g_RelatedTabs.count > 0) {
      const bool ext = kind == kScreenIntraday ? m_bZstMoreShow : m_bFxtMoreShow;
      // The key walks through the tabs. With 3 tabs: folded posts 23301, tab 0 posts 23302, tab 1
      // posts 23303, and the last tab posts 23300, as the backquote does.
      if (!ext) PostMessage(WM_COMMAND, 23301, 0);
      else if (m_nCurRelatedTab + 1 >= g_RelatedTabs.count) PostMessage(WM_COMMAND, 23300, 0);
      else PostMessage(WM_COMMAND, 23301u + static_cast<UINT>(m_nCurRelatedTab + 1), 0);
      return TRUE;
    }
    if (m == WM_CHAR && pMsg->wParam == '`') {
      // The character is used up even when there is no related area to act on.
      if (m_bRelatedArea) PostMessage(WM_COMMAND, 23300, 0);
      return TRUE;
    }
  }
  return CUnitView::PreTranslateMessage(pMsg);
}

BOOL CComView::OnMouseWheel(UINT flags, short delta, CPoint pt) {
  const int kind = ScreenKindOf(m_nScreenCode);
  if ((flags & MK_CONTROL) && (kind == kScreenIntraday || kind == kScreenKline)) {
    if (CUnitBase* u = GetUnit(0); u && (m_nUnitType[0] == 0 || m_nUnitType[0] == 1))
      u->UnitProc(delta > 0 ? 1176 : 1175, 0, 0);
    return TRUE;
  }
  // The wheel scrolls the related quotes if they were clicked last; otherwise it pages the
  // securities.
  if (m_nKeyUnit >= 0 && m_nKeyUnit < m_Slots.nCount && m_nUnitType[m_nKeyUnit] == kKindRelatedQuotes) {
    if (CUnitBase* u = GetUnit(m_nKeyUnit)) u->UnitProc(kUmKeyDown, delta > 0 ? VK_PRIOR : VK_NEXT, 0);
    return TRUE;
  }
  (void)pt;
  // One page for each wheel message, however large delta is. It is posted, so paging starts after
  // this message is done.
  PostMessage(WM_COMMAND, delta > 0 ? kCmdPageUp : kCmdPageDown, 0);
  return TRUE;
}

// Returns 1 when the key was used and 0 when the caller may act on it.
int CComView::OnEscape() {
  const int kind = ScreenKindOf(m_nScreenCode);
  if ((kind == kScreenIntraday || kind == kScreenKline) && m_nF10Mode) {
    m_nF10Mode = g_nComViewF10Mode = 0;
    Rebuild();
    return 1;
  }
  // A full list goes back to its chart (its unit may be missing: Esc is the way out).
  const bool fullList = kind >= kScreenTicks && kind <= kScreenPerTrade;
  CUnitBase* first = GetUnit(0);
  if (m_nTrailingGp >= 0 || !first) {
    // With a second security open, Esc goes to its unit only if that unit is the active one, and
    // the unit's answer decides the result.
    if (m_nTrailingSlot >= 0 && m_nActiveUnit == m_nTrailingSlot)
      if (CUnitBase* t = GetUnit(m_nTrailingSlot))
        return t->UnitProc(kUmKeyDown, VK_ESCAPE, 0) ? 1 : 0;
    return fullList && ZoomScreen(-1, 0) ? 1 : 0;
  }
  if (first->UnitProc(kUmKeyDown, VK_ESCAPE, 0)) return 1;
  // A zoomed single screen (entered from a multi cell) goes back to its multi screen; otherwise
  // the key is not used here and the frame goes back to the view before.
  if (fullList) return ZoomScreen(-1, 0) ? 1 : 0;
  if (m_bInMulti && !IsMultiScreen()) return ZoomScreen(-1, 0) ? 1 : 0;
  return 0;
}

// ---- Timers ------------------------------------------------------------------------------------

void CComView::OnTimer(UINT_PTR id) {
  const int kind = ScreenKindOf(m_nScreenCode);
  const BOOL active = HasCurrentView() && g_ViewManager.m_pActiveView == this;
  const BOOL downloading = g_RefreshBusy.bDataDownload || g_RefreshBusy.bDayFileDownload;
  // Passes the timer id to the units whose type the given test accepts. The tests are plain
  // function pointers, so the lambdas given to it can't capture anything.
  auto each = [this, id](BOOL (*reaches)(int type)) {
    for (int i = 0; i < m_Slots.nCount; ++i)
      if (CUnitBase* u = GetUnit(i); u && reaches(m_nUnitType[i])) u->UnitProc(kUmTimer, id, 0);
  };
  switch (id) {
    case 4369: case 4370: case 4371: case 4372:
      each([](int) -> BOOL { return TRUE; });
      return;
    case 4373: case 4389:
      each([](int type) -> BOOL { return type == 1; });
      return;
    case 4374:
      // The timer set by a click on a web unit must act once only; left running it would pull the
      // focus back every second.
      KillTimer(id);
      SetFocus();
      return;
    case 8738:
      // The automatic paging: a Page Down while it is on for the active view.
      if (m_bAutoPage && active && !downloading) OnPageCommand(kCmdPageDown);
      return;
    // Both refresh timers end at the intraday chart, but only 17476 is held back by the sessions
    // and downloads; 17477 always goes on to it.
    case 17476:
      // The program's automatic refresh: inside the sessions and without a download.
      if (NoRefreshTime() || downloading) return;
      [[fallthrough]];
    case 17477:
      if (kind == kScreenIntraday)
        if (CUnitBase* u = GetUnit(0)) u->UnitProc(kUmTimer, id, 0);
      return;
    case 17478:
      // Slot 0 scrolls its comments while they are on.
      if (g_SupportPopScreen && UserSettings.PopScreen_Show && (kind == kScreenIntraday || kind == kScreenKline))
        if (CUnitBase* u = GetUnit(0)) u->UnitProc(kUmTimer, id, 0);
      return;
    case 30583:
      // Stricter than 17476: the view must also be the active one, so related quotes in views
      // behind it aren't refreshed.
      if (NoRefreshTime() || !active || downloading) return;
      each([](int type) -> BOOL { return type == kKindRelatedQuotes; });
      return;
    default:
      CUnitView::OnTimer(id);
  }
}

// ---- Data collection -------------------------------------------------------------------------

int CComView::CollectStaleSecurities(int* buffer, int capacity, int stampKind) {
  if (!buffer || capacity <= 0 || !g_pHqDataMgr) return 0;
  // Taken once, so all securities are measured against the same moment.
  const LONG now = SecondOfDayNow();
  int n = 0;
  auto add = [&](int index) {
    if (n >= capacity || !IsSupplementStale(index, Record(index), stampKind, now)) return;
    // The trailing security can also be on the page, and must then be listed only once.
    for (int i = 0; i < n; ++i)
      if (buffer[i] == index) return;
    buffer[n++] = index;
  };
  if (IsMultiScreen()) {
    // Limited by both the page's count and the array's size.
    for (int i = 0; i < m_nPageGpNum && i < kMaxPageCells; ++i) add(m_nPageGp[i]);
  } else {
    add(m_nCurGp);
  }
  if (m_nTrailingGp >= 0) add(m_nTrailingGp);
  return n;
}

void CComView::ReplaceChartIndicator(const char* name, int count) {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (kind != kScreenKline && kind != kScreenKline14) return;
  const int number = LookupFormulaNumber(name);
  (void)count;
  // An unknown name gives a negative number and leaves the chart as it is. Slot 0 must also hold a
  // K-line type, 1 or 14.
  if (number >= 0)
    if (CUnitBase* u = GetUnit(0); u && (m_nUnitType[0] == 1 || m_nUnitType[0] == 14))
      u->UnitProc(kUmSpecialIndexA, static_cast<WPARAM>(number), 0);
}

void CComView::PassToChart(const char* comment) {
  if (!comment) return;
  // The pointer itself is passed, so the text has to stay valid for the length of the call.
  if (CUnitBase* chart = GetUnit(0)) chart->UnitProc(kUmOwnComment, 0, reinterpret_cast<LPARAM>(comment));
}

// ---- The comment strip.

namespace {
// Both hooks are tested before they are called, so one that has not been set is skipped.
BulletPanelHooks g_bulletPanelHooks;
}  // namespace

// Replaces the whole set by copying it; a caller who wants to change one hook starts from
// GetBulletPanelHooks.
void SetBulletPanelHooks(const BulletPanelHooks& hooks) { g_bulletPanelHooks = hooks; }
const BulletPanelHooks& GetBulletPanelHooks() { return g_bulletPanelHooks; }

void CComView::PlaceBulletPanel(int left, int right, int chartBottom) {
  if (!m_pBulletPanel || !m_pBulletPanel->GetSafeHwnd()) return;
  // A negative bottom or an empty width means there is no room for the strip, and it is hidden.
  // Otherwise it fills the chart's width, 26 pixels high, directly below chartBottom.
  if (chartBottom < 0 || right <= left) m_pBulletPanel->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_HIDEWINDOW);
  else m_pBulletPanel->SetWindowPos(nullptr, left, chartBottom, right - left, 26, SWP_NOZORDER | SWP_SHOWWINDOW);
  // Runs after the strip has its new size, and also when it has just been hidden.
  if (g_bulletPanelHooks.refresh) g_bulletPanelHooks.refresh(m_pBulletPanel);
}

void CComView::OnToggleBullets() {
  if (!g_SupportPopScreen) return;
  UserSettings.PopScreen_Show = UserSettings.PopScreen_Show ? 0 : 1;
  // The tabs are refilled before the units are arranged, so the layout works with the new setting.
  FillRelatedTabs(FALSE, m_nRelatedKind);
  ArrangeUnits(0, -1);
  // Switched on: the chart takes the list's comments anew.
  if (UserSettings.PopScreen_Show)
    if (CUnitBase* chart = GetUnit(0)) chart->UnitProc(kUmBulletsOn, 0, 0);
}

void CComView::OnBulletSettings() {
  if (g_bulletPanelHooks.settings) g_bulletPanelHooks.settings(this);
}
