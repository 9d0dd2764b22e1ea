// ZST_UNIT's keys, typed characters, unit commands and mouse: the keyboard cursor, the day
// commands, the interval selection, the cross-hair under the mouse, the breakout-line drags and
// the zoom drag with its menu.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/numfmt.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "login/accountkinds.h"
#include "login/userrights.h"
#include "formula/alerts/warnbreak.h"
#include "formula/descformdlg.h"
#include "formula/formulaglue.h"
#include "formula/indexparamdlg.h"
#include "formula/selectindexdlg.h"
#include "info/openers/urlopen.h"
#include "intraday/zstoverlaylist.h"
#include "intraday/zstshared.h"
#include "intraday/zstunit.h"
#include "intraday/zststatdlg.h"
#include "units/frameservices.h"
#include "units/hisdlgslot.h"
#include "toolkit/securitypickdlg.h"
#include "toolkit/switchex.h"
#include "trade/chartorders.h"
#include "trade/lineorderdlg.h"
#include "platform/ctl/menu.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawtoolkit.h"
#include "units/padlist.h"
#include "units/unitmsg.h"

// Turns keys, typed characters, unit commands and mouse messages into changes of the intraday
// chart. A handler either changes the unit's state and repaints, or posts a command to the view or
// main window, which runs after the handler has returned. A drag spans several messages: the press
// stores the start and the line or order held, the moves give XOR feedback where there is any, and
// the release clears the drag state and applies the result. Choices that must last are also
// written to g_ZstShared, alert prices to g_Warn and line orders to g_ChartOrderTable.
const char* const kZstOfflineText = "请先连接行情主站!";

namespace {

constexpr UINT kCmdOptionBoard = 9270;     // the main window opens the option-board layout
constexpr UINT kMsgOptionBoardOf = 6066;   // wparam a security index, lparam 1: an underlying
constexpr UINT kCmdOneDay = 4870;       // 4870..4879: one to ten days
constexpr UINT kCmdAnalysisChart = 4330;
constexpr UINT kCmdBack = 4439;
constexpr UINT kCmdRemoveFromSector = 32794;
constexpr UINT kCmdCoordinateSwitch = 33234;
constexpr UINT kCmdLineToolOff = 4105;
constexpr UINT kMsgAnalysisOfSecurity = 6056;
constexpr UINT kCmdMore = 1175, kCmdFewer = 1176, kCmdBackButton = 1177;
constexpr UINT kCmdRefresh = 1153, kCmdRefreshOverlays = 1154, kCmdSelectListEntry = 1182;
constexpr int kZoomMenu = 472, kZoomSubMenu = 3;
constexpr UINT kCmdIntervalStat = 919;
constexpr UINT kCmdIndexParams = 1128, kCmdChooseMainIndex = 1178, kCmdChooseWindowIndex = 1180;
constexpr UINT kCmdEditFormula = 1136, kCmdIndexHelp = 1137, kCmdReloadIndex = 1139;
constexpr UINT kCmdRemoveMainIndex = 1179, kCmdMenuIndex = 1181, kCmdAddOverlay = 1127;
constexpr UINT kCmdQuoteInfo = 4021;
constexpr UINT kCmdConditionAlert = 5350;
constexpr int kFuncWarrantAnalysis = 1107;   // the main frame's function opening the warrant analysis
constexpr const char* kGradedFundPage = "http://www.treeid/cloudpadcode_FJJJ";
constexpr UINT kCmdBasicData = 622, kCmdAltBasicData = 647, kCmdRemoveOverlays = 1152, kCmdArbitrageSettings = 9062;
constexpr UINT kMsgLowerAreaClosed = 2140;

// The help of the Level-2 lower areas, types 5 to 12: section key and title.
struct AreaHelp {
  const char* section;
  const char* title;
};
// Indexed by the lower area's style less 5, so the order is fixed: style 7 takes the third entry.
constexpr AreaHelp kAreaHelp[] = {
    {"ZstZjPower", "资金驱动力"}, {"ZstZjFlow", "资金博弈"},     {"ZstDDX", "大单动向"},
    {"ZstDDY", "涨跌动因"},       {"ZstDDZ", "大单差分"},        {"TotalOrder", "总买总卖"},
    {"TotalCancel", "净挂净撤"},  {"CancelSum", "撤单总计"}};

// The high bit tells that the key is down. GetKeyState gives the state belonging to the message
// being handled, not that of the moment of the call.
bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

// Gives the command for one day more or fewer, where 4870 stands for one day and 4870 + n for n
// earlier days. With 3 earlier days, more gives 4874 and fewer 4872.
UINT ZstDayCommand(UINT unitCommand, int pastDays, BOOL multiDay) {
  // One day shown (multi-day off) counts as one earlier day, whatever count is kept: fewer stays
  // at one day and more shows two.
  const int n = multiDay ? std::max(1, pastDays) : 1;
  int command = 0;
  if (unitCommand == kCmdMore)
    command = multiDay ? (int)kCmdOneDay + 1 + n : 4871;
  else
    command = multiDay ? (int)kCmdOneDay - 1 + n : (int)kCmdOneDay;
  // The ends hold: with 9 earlier days, more would be 4880 and stays at 4879.
  return (UINT)std::clamp(command, (int)kCmdOneDay, (int)kCmdOneDay + 9);
}

// Posted, not sent, so the command runs after the current handler is done and may then change the
// chart. Without a main window it is dropped silently.
void ZST_UNIT::PostFrameCommand(UINT command) {
  CWnd* main = AfxGetMainWnd();
  if (main && main->GetSafeHwnd()) main->PostMessage(WM_COMMAND, command, 0);
}

void ZST_UNIT::PostFrameMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* main = AfxGetMainWnd();
  if (main && main->GetSafeHwnd()) main->PostMessage(message, wParam, lParam);
}

// The command needs the layout to exist, so it is looked up under both flags first. When neither
// finds it, the main window gets a message carrying this security's index instead.
void ZST_UNIT::OpenOptionBoard() {
  static const char kLayout[] = "期权Ｔ型报价";
  if (LayoutFindByName(kLayout, 1) >= 0 || LayoutFindByName(kLayout, 0) >= 0) {
    PostFrameCommand(kCmdOptionBoard);
    return;
  }
  // lParam 0: the security itself is the option, not an underlying.
  PostFrameMessage(kMsgOptionBoardOf, static_cast<WPARAM>(m_nGpIndex), 0);
}

// Like PostFrameCommand, but to the view that holds this unit.
void ZST_UNIT::PostViewCommand(UINT command) {
  CWnd* view = GetView();
  if (view && view->GetSafeHwnd()) view->PostMessage(WM_COMMAND, command, 0);
}

void ZST_UNIT::ShowMessage(const char* text, UINT type) {
  CWnd* view = GetView();
  AppMessageBox(view ? view->GetSafeHwnd() : nullptr, text, type);
}

// Returns the button chosen; without a view the box has no owner window.
int ZST_UNIT::AskMessage(const char* text, UINT type) {
  CWnd* view = GetView();
  return AppMessageBox(view ? view->GetSafeHwnd() : nullptr, text, type);
}

// Takes coordinates relative to the unit. The four borders themselves count as outside.
bool ZST_UNIT::InPlot(int x, int y) const {
  const ZstLayout& L = m_Layout;
  return x > L.plotLeft && x < L.plotRight && y > L.plotTop && y < L.plotBottom;
}

// The floor keeps a y below the scale from giving zero or a negative price. At 0.00009 it lies
// under the 0.0001 that the callers ask of a price that is set.
double ZST_UNIT::PriceAtY(int y) const { return std::max(0.00009, PlotYToPrice(y)); }

// ---- Keys ---------------------------------------------------------------------------------------

LRESULT ZST_UNIT::OnKeyDown(UINT key) {
  // Styles from 50 up leave the keys to the base class; OnChar and most mouse messages ignore them
  // too.
  if (m_nStyle >= 50) return CUnitBase::UnitProc(kUmKeyDown, key, 0);
  const bool ctrl = Held(VK_CONTROL), shift = Held(VK_SHIFT);
  switch (key) {
    case VK_TAB:
      // A past day has no whole-day switch. With several days shown, the command for one day is
      // posted along with the switch.
      if (m_lShownDay > 0) return 1;
      if (m_bMultiDay) PostViewCommand(kCmdOneDay);
      m_bWholeDay = !m_bWholeDay;
      PaintCycle();
      return 1;
    case VK_RETURN:
      // Waits for the information trees: message 2259 (with the mark-show flag) shows the
      // information panels on Shift+Enter.
      if (shift) return 1;
      // While a price is being entered, Enter places the order; a price of zero falls through to
      // the ordinary meaning of the key.
      if (g_bKeyPriceEntry && m_fEnteredPrice > 0.0001f) {
        PlaceEntryPriceOrder();
        PaintCycle();
        return 1;
      }
      // In a composite view or the history dialog Enter does not open the analysis chart. With the
      // cross-hair drawn it tells the view the minute under it, as an index one less than
      // MinuteToIndex gives.
      if (m_bCursorOn || InCompositeView() || m_bHistoryDialog) {
        if (m_bCursorOn && m_bCursorDrawn) {
          const int clock = XToClockMinute(m_nCrossX);
          SendToView(kZstMsgMinute, 1, MinuteToIndex(clock, m_SessionTable) - 1);
        }
        return 1;
      }
      // Ctrl+Enter names this security to the main window by its index; plain Enter posts the
      // general command without one.
      if (ctrl) {
        CWnd* main = AfxGetMainWnd();
        if (main && main->GetSafeHwnd()) main->PostMessage(kMsgAnalysisOfSecurity, (WPARAM)m_nGpIndex, 0);
      } else {
        PostFrameCommand(kCmdAnalysisChart);
      }
      return 1;
    case VK_ESCAPE:
      // Tips and the interval selection go with each press. After that one press ends one mode, in
      // the order cursor, line tool, price entry; the result is 0 when none of them was on.
      SetTipText("");
      SetMarkTipText("");
      m_nIntervalStart = m_nIntervalEnd = -1;
      if (m_bCursorOn) {
        HideCrosshair(nullptr);
        m_bCursorOn = 0;
        m_bKeyPositionSet = 0;
        return 1;
      }
      if (m_bLineTool) {
        PostViewCommand(kCmdLineToolOff);
        return 1;
      }
      if (g_bKeyPriceEntry) {
        LeaveKeyPriceEntry();
        PaintCycle();
        return 1;
      }
      return 0;
    case VK_SPACE:
      IntervalSelect();
      return 1;
    case VK_END:
      // The first argument is the movement: 0 left, 1 right, 2 to the start, 3 to the end.
      MoveCursorByKey(3, 1);
      return 1;
    case VK_HOME:
      MoveCursorByKey(2, 1);
      return 1;
    case VK_LEFT:
    case VK_RIGHT:
      // Shift makes the arrows step through the marks; Ctrl moves the cursor five places at a
      // time.
      if (shift) {
        SelectMineMark(key == VK_LEFT);
        return 1;
      }
      MoveCursorByKey(key == VK_LEFT ? 0 : 1, ctrl ? 5 : 1);
      return 1;
    case VK_UP:
    case VK_DOWN:
      if (g_bKeyPriceEntry) {
        // One price step of the security's decimals.
        const double step = std::pow(10.0, -m_nDecimals);
        const double price = m_fEnteredPrice + (key == VK_UP ? step : -step);
        m_fEnteredPrice = static_cast<float>(std::max(0.0, price));
        PaintCycle();
        return 1;
      }
      // Ctrl+Up shows a day fewer and Ctrl+Down a day more.
      if (ctrl) return OnUnitCommand(key == VK_UP ? kCmdFewer : kCmdMore, 0);
      return CUnitBase::UnitProc(kUmKeyDown, key, 0);
    case VK_DELETE:
      // A selected alert line takes the key before the chart does; without one, Delete removes the
      // security from its sector, except in a composite view.
      if (m_nSelectedAlert == 1 || m_nSelectedAlert == 2) {
        const int at = m_pStock ? FindWarnCondItem(g_Warn, m_pStock->nMarket, m_pStock->Code) : -1;
        if (at >= 0) {
          // Just the selected side is zeroed in the shared entry; the other side's price stays.
          // Publishing follows the change so that the marks are made from the new entry.
          WarnCondItem& item = g_Warn.cond[(size_t)at];
          if (m_nSelectedAlert == 1) item.fUpPrice = 0;
          else item.fDownPrice = 0;
          PublishWarnMarks(g_Warn);
        }
        (m_nSelectedAlert == 1 ? m_fUpperBreak : m_fLowerBreak) = -0.0001f;
        // The line's own price has been set to a negative value, which the tests for more than
        // 0.0001 read as no line.
        m_nSelectedAlert = -1;
        PaintCycle();
        return 1;
      }
      if (!InCompositeView()) PostViewCommand(kCmdRemoveFromSector);
      return 1;
    default:
      return CUnitBase::UnitProc(kUmKeyDown, key, 0);
  }
}

// Returns 1 for each character, acted on or not, so none is reported as unhandled.
LRESULT ZST_UNIT::OnChar(UINT ch) {
  if (m_nStyle >= 50) return 1;
  if (ch == '*') CycleLowerArea(1, -1);
  else if (ch == '/') CycleLowerArea(0, -1);
  else if (ch == ';') PostViewCommand(kCmdCoordinateSwitch);
  return 1;
}

// The first call sets the start, the second sets the end and opens the statistics. x comes from
// the drawn cross-hair, or else from the end of the last right-button drag, which is in view
// coordinates and so loses the unit's left edge.
void ZST_UNIT::IntervalSelect() {
  const int x = m_bCursorDrawn ? m_nCrossX : m_ZoomEnd.x - m_rcUnit.left;
  // A missing start or an end already set begins a new selection.
  if (m_nIntervalStart < 0 || m_nIntervalEnd >= 0) {
    m_nIntervalStart = x;
    m_nIntervalEnd = -1;
  } else {
    m_nIntervalEnd = x;
  }
  // Also reached when no usable position was known: a negative x leaves the start unset, and the
  // next call tries again.
  if (m_nIntervalStart < 0 || m_nIntervalEnd < 0) {
    PaintCycle();   // the start's line
    return;
  }
  if (!IsServerOnline()) {
    ShowMessage(kZstOfflineText, MB_OK | MB_ICONERROR);
  } else {
    // The two ends are sorted, so it does not matter whether the user marked the later or the
    // earlier one first.
    OpenIntervalStat(false, std::max(m_nIntervalStart, m_nIntervalEnd),
                     std::min(m_nIntervalStart, m_nIntervalEnd));
  }
  // The selection is dropped whether or not the statistics could be opened.
  m_nIntervalStart = m_nIntervalEnd = -1;
  PaintCycle();
}

// Turns x into a minute position and lets MinuteToClock split it into days back and clock minute.
// With the plot at 50 and 2 pixels a minute, x 250 gives position 99.
void ZST_UNIT::XToDayClock(int x, int* daysBack, int* clockMinute) const {
  // Before a layout has been computed the scale may be 0; 1 avoids dividing by it.
  const double ppm = m_Layout.pixelsPerMinute > 0 ? m_Layout.pixelsPerMinute : 1.0;
  int position = (int)((x - m_Layout.plotLeft) / ppm + 0.503) - 1;
  // Counts from the first minute of the latest day, so earlier days come out negative: with one
  // past day of 240 minutes, position 99 becomes -141.
  if (m_bMultiDay && m_nPastDays > 0) position -= m_nPastDays * MinutesPerDay();
  MinuteToClock(position, daysBack, clockMinute);
}

// Returns FALSE without a security, without a server, or while another statistics dialog is open.
// x values are needed just for an interval; the whole day ignores them.
BOOL ZST_UNIT::OpenIntervalStat(bool wholeDay, int laterX, int earlierX) {
  if (!m_pStock || g_pZstStatDlg) return FALSE;
  if (!IsServerOnline()) {
    ShowMessage(kZstOfflineText, MB_OK | MB_ICONERROR);
    return FALSE;
  }
  int endBack = 0, endClock = 0, startBack = 0, startClock = 0;
  int lastClose = m_SessionTable.sTime[0][1];
  // A session whose two times are equal ends the table, so the close kept is that of the last real
  // session.
  for (int i = 0; i < 4 && m_SessionTable.sTime[i][0] != m_SessionTable.sTime[i][1]; ++i)
    lastClose = m_SessionTable.sTime[i][1];
  if (wholeDay) {
    // One minute is taken off both ends below, so the whole day reaches 30 minutes beyond either
    // side: a session from 570 to 900 is counted from 540 to 930.
    endClock = lastClose + 31;
    startClock = m_SessionTable.sTime[0][0] - 29;
  } else {
    XToDayClock(laterX, &endBack, &endClock);
    XToDayClock(earlierX, &startBack, &startClock);
    // The last minute of the day takes the trades reported after the close.
    if (endClock >= lastClose - 1) endClock += 30;
  }
  HideCrosshair(nullptr);
  PaintCycle();
  CZstIntervalStatDlg dlg;
  dlg.m_pOwner = this;
  dlg.m_nSecurity = m_nGpIndex;
  dlg.m_lDate = GetDayDate(-1);
  dlg.m_nEndBack = (BYTE)std::clamp(endBack, 0, kZstStatSlots - 1);
  dlg.m_nEndMinute = (SHORT)(endClock - 1);
  // A larger number lies further back, so the maximum keeps the start from falling on a later day
  // than the end. Both are held to the dialog's slots.
  dlg.m_nStartBack = (BYTE)std::clamp(std::max(startBack, endBack), 0, kZstStatSlots - 1);
  dlg.m_nStartMinute = (SHORT)(startClock - 1);
  dlg.m_nPastDays = m_bMultiDay ? m_nPastDays : 1;
  // The pointer is valid just while the modal dialog runs. It refers to a local object and must be
  // cleared before this method returns; meanwhile it blocks a second dialog.
  g_pZstStatDlg = &dlg;
  RunIntervalStat(&dlg);
  g_pZstStatDlg = nullptr;
  return TRUE;
}

void ZST_UNIT::RunIntervalStat(CZstIntervalStatDlg* dlg) { dlg->DoModal(); }

// Stores the name in the unit and in g_ZstShared, then sets the formula, which computes at once on
// the bars it has. The group depends on the window and on the history dialog, so the three choices
// are remembered apart.
void ZST_UNIT::UseIndicator(bool window, const char* name) {
  // Zeroed because the whole array is copied below; a longer name is cut and a null one becomes
  // empty.
  char kept[kZstNameSize] = {};
  std::snprintf(kept, sizeof kept, "%s", name ? name : "");
  const int group = window ? kZstGroupWindow : m_bHistoryDialog ? kZstGroupMainHis : kZstGroupMain;
  const int set = GetNameSetIndex();
  std::memcpy(m_szZbName[group][set], kept, sizeof kept);
  std::memcpy(g_ZstShared.names[group][set], kept, sizeof kept);
  (window ? m_WindowIndex : m_MainIndex).SetFormula(kept);
  // A name of one character or none counts as having no indicator in the price area.
  if (!window) m_bMainIndicator = std::strlen(kept) > 1;
  PaintCycle();
}

// Returns the picked security's index, or -1 when the dialog is cancelled.
int ZST_UNIT::PickOverlay(int filter) {
  CSecurityPickDlg dlg(m_pView);
  dlg.m_pCurStock = m_pStock;
  dlg.m_bSingle = TRUE;
  dlg.m_nFilter = filter;
  return dlg.DoModal() == IDOK ? dlg.GetFirstIndex() : -1;
}

// Adds a picked security to the arbitrage or the manual list, whichever the chart uses. The list
// is changed first, and the data request that follows brings the overlay into the chart.
void ZST_UNIT::AddOverlay() {
  std::vector<ZstOverlayCode>& list = m_bArbitrage ? g_ZstOverlayLists.arbitrage : g_ZstOverlayLists.manual;
  // Automatic overlays and an empty list: the user must agree to lose the automatic ones. They are
  // cleared before the picker opens and do not return if it is then cancelled.
  if (g_ZstShared.nAutoOverlay && list.empty()) {
    if (AskMessage("是否删除自动叠加的品种?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    g_ZstShared.nAutoOverlay = 0;
    m_nOverlays = 0;
    ClearOverlays();
  }
  // No rule derives a security's no-overlay flag ("该品种不支持叠加!"): none is refused for it.
  if (m_nOverlays >= kZstMaxOverlays) {
    ShowMessage("超过叠加的最大品种数!", MB_OK | MB_ICONWARNING);
    return;
  }
  // The picker's filter follows the chart's security: market 47, class 2, option markets.
  int filter = kPickGeneral;
  for (int f : {kPickMarket47, kPickClass2, kPickOptions})
    if (CSecurityPickDlg::Accepts(m_pStock, m_nGpIndex, kPickAll, f)) {
      filter = f;
      break;
    }
  const int picked = PickOverlay(filter);
  // A cancelled picker or an index unknown to the data manager both end here, with the list
  // unchanged.
  const StockInfo* s = picked >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(picked) : nullptr;
  if (!s) return;
  // Compares pointers, which works because the shown overlays and the picked one refer to the data
  // manager's own records.
  for (int i = 0; i < m_nOverlays && i < kZstMaxOverlays; ++i)
    if (m_pOverlay[i] == s) {
      ShowMessage("当前品种已经存在该品种!", MB_OK | MB_ICONWARNING);
      return;
    }
  ZstOverlayCode code;
  code.market = s->nMarket;
  std::memcpy(code.code, s->Code, std::min(sizeof s->Code, sizeof code.code - 1));
  // Inserted right after the overlays now shown, or at the end of a shorter list: with 2 shown and
  // 5 listed it becomes the third entry.
  list.insert(list.begin() + std::min(list.size(), (size_t)std::max<int>(m_nOverlays, 0)), code);
  UnitProc(kUmRequestData, 0, 0);
  PaintCycle();
}

// Looks the formula up again by name, since its number may have changed after editing, and so
// computes it again.
void ZST_UNIT::ReloadWindowIndex() {
  m_WindowIndex.SetFormula(m_szZbName[kZstGroupWindow][GetNameSetIndex()]);
}

// Returns 1 for the commands handled here, even when their conditions are not met and nothing
// happens; the others go to the base class.
LRESULT ZST_UNIT::OnUnitCommand(UINT command, WPARAM wparam) {
  // A past day keeps its own day count and multi-day switch, apart from those of the current day.
  const int days = m_lShownDay > 0 ? g_ZstShared.nHisPastDays : g_ZstShared.nPastDays;
  const int multi = m_lShownDay > 0 ? g_ZstShared.bHisMultiDay : g_ZstShared.bMultiDay;
  switch (command) {
    case kCmdMore:
    case kCmdFewer:
      PostViewCommand(ZstDayCommand(command, days, multi));
      return 1;
    case kCmdBackButton:
      PostFrameCommand(kCmdBack);
      return 1;
    case kCmdRefreshOverlays:
      // Rebuilds the list first, so that the data request it falls into already covers the new
      // overlays.
      UpdateOverlayList();
      [[fallthrough]];
    case kCmdRefresh:
      UnitProc(kUmRequestData, 0, 0);
      PaintCycle();
      return 1;
    case kCmdSelectListEntry:
      // The strip's selection; without a strip the entry given.
      if (m_bMultiSecurity)
        SelectStockListEntry(m_pListStrip && m_pListStrip->m_hWnd ? m_pListStrip->GetCurSel() : (int)wparam);
      return 1;
    case kCmdIndexParams: {
      // The indicator window's formula in area type 1, else the price area's when it shows one.
      CZstIndexOverlay* ov = AreaType() == 1 ? &m_WindowIndex : m_bMainIndicator ? &m_MainIndex : nullptr;
      if (!ov || !ov->m_bFormulaValid || !g_pCalcInterface ||
          !g_pCalcInterface->GetIndexInfo(VANDEL_KIND_TECH, ov->m_nFormula))
        return 1;
      CIndexParamDlg dlg(m_pView);
      dlg.SetIndexInfo(VANDEL_KIND_TECH, ov->m_nFormula, kZstIndexPeriod, m_pView);
      dlg.DoModal();
      // The form writes the engine's values as they are typed: compute again either way.
      ov->Calc();
      PaintCycle();
      return 1;
    }
    case kCmdChooseMainIndex:
    case kCmdChooseWindowIndex: {
      // Mode 1 for the price area, 0 for the indicator window.
      CSelectIndexDlg dlg(m_pView);
      dlg.SetInitInfo(VANDEL_KIND_TECH, kZstIndexPeriod, command == kCmdChooseMainIndex ? 1 : 0);
      if (dlg.DoModal() != IDOK) return 1;
      // Refused before anything is stored, so the formula in use stays as it is.
      if (dlg.IsSpecial()) {
        ShowMessage("分时图不支持特殊画线!", MB_OK | MB_ICONWARNING);
        return 1;
      }
      const tag_INDEXINFO* info =
          g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(VANDEL_KIND_TECH, dlg.ChosenNumber()) : nullptr;
      if (!info) return 1;
      char name[kZstNameSize] = {};
      // The engine's name may fill its field without a terminator; the last byte of the zeroed
      // buffer is left alone to end it.
      std::memcpy(name, info->acName, std::min(sizeof info->acName, sizeof name - 1));
      UseIndicator(command == kCmdChooseWindowIndex, name);
      return 1;
    }
    case kCmdMenuIndex:
      // wparam is the place in the menu's list. The count is raised to at least 0 first, since a
      // negative one would become a huge unsigned limit.
      if (wparam < (WPARAM)std::max(m_nMenuZb, 0)) UseIndicator(true, m_szMenuZb[wparam]);
      return 1;
    case kCmdRemoveMainIndex: {
      const int group = m_bHistoryDialog ? kZstGroupMainHis : kZstGroupMain;
      const int set = GetNameSetIndex();
      // Undoes what UseIndicator did for the price area: the switch, the unit's name and the
      // shared name. Both names are cleared so that they stay equal.
      m_bMainIndicator = 0;
      m_szZbName[group][set][0] = 0;
      g_ZstShared.names[group][set][0] = 0;
      m_MainIndex.SetFormula("");
      PaintCycle();
      return 1;
    }
    case kCmdEditFormula:
      if (AreaType() == 1 && g_pCalcInterface && m_WindowIndex.m_bFormulaValid) {
        const HWND owner = m_pView ? m_pView->GetSafeHwnd() : nullptr;
        // The formula is loaded again just when the editor returns a value other than zero.
        if (g_pCalcInterface->PopupDlg(owner, VANDEL_KIND_TECH, m_WindowIndex.m_nFormula)) {
          ReloadWindowIndex();
          PaintCycle();
        }
      }
      return 1;
    case kCmdIndexHelp:
      if (AreaType() == 1) {
        CIndexHelpDlg dlg(m_pView);
        dlg.SetIndex(VANDEL_KIND_TECH, m_szZbName[kZstGroupWindow][GetNameSetIndex()]);
        dlg.DoModal();
      }
      return 1;
    case kCmdReloadIndex:
      if (AreaType() == 1) {
        ReloadWindowIndex();
        PaintCycle();
      }
      return 1;
    case kCmdRemoveOverlays:
      // Clears both lists and the automatic overlays, not just the kind on show, then asks for
      // data again without them. With none shown, the command does nothing.
      if (m_nOverlays > 0) {
        m_nOverlays = 0;
        g_ZstShared.nAutoOverlay = 0;
        g_ZstOverlayLists.arbitrage.clear();
        g_ZstOverlayLists.manual.clear();
        ClearOverlays();
        UnitProc(kUmRequestData, 0, 0);
        PaintCycle();
      }
      return 1;
    case kCmdAddOverlay:
      AddOverlay();
      return 1;
    default:
      return CUnitBase::UnitProc(command, wparam, 0);
  }
}

// ---- Breakout lines and line orders placed from the chart ----------------------------------------

void ZST_UNIT::BreakoutLineCommand(int code) {
  // Codes 0 and 1 start placing the upper or lower alert line; codes 2 to 4 start a buy-open,
  // sell-open or closing order on securities that allow it. Any other case ends in a repaint.
  if (!m_pStock) return;
  if (code == 0 || code == 1) {
    // 1 is the upper and 2 the lower line, the same numbers as in m_nSelectedAlert and
    // m_nAlertDrag.
    m_nBreakoutPlacing = code + 1;
    m_nSelectedAlert = code + 1;
    m_nOrderDrag[0] = m_nOrderDrag[1] = -1;
    float& price = code == 0 ? m_fUpperBreak : m_fLowerBreak;
    // A line that has no price yet starts at the day's high or low.
    if (price <= 0.0001f) price = code == 0 ? m_Quote.fHigh : m_Quote.fLow;
    m_fPlacingPrice = price;
    // -1 says that no XOR line is on the screen, so the first move draws one without erasing
    // another.
    m_nPlacingY = -1;
  } else if (code >= 2 && code <= 4 &&
             (IsFuturesContractCode(m_pStock) || IsSpecialMarketKind(m_nMarket, TRUE, TRUE))) {
    if (IsCtpJyLogin()) {
      m_nOrderItem = m_nOrderLineDrag = -1;
      m_bOrderPlacing = 0;
      // The dialog's kinds are one less than the codes: code 2 asks for kind 1. A cancelled dialog
      // gives 0 lots, and nothing is placed.
      const int lots = RunLineOrderDialog(code - 1);
      if (lots > 0) {
        // The new order's line follows the mouse in the price area until a click places it.
        const ZstLayout& L = m_Layout;
        const RECT area{std::min(L.plotLeft + 1, L.plotRight), L.plotTop + 2, L.plotRight,
                        L.priceBottom - 2};
        // The pointer is kept in the price area from here on; FinishLineOrder lets it go.
        ClipSelfLineMouse(&area);
        m_bOrderPlacing = 1;
        m_cPlacingKind = code == 2 ? kChartOrderBuyOpen : code == 3 ? kChartOrderSellOpen : kChartOrderClose;
        m_nPlacingLots = lots;
        // The last mouse position is the reference: a release within 4 pixels of it places no
        // order.
        m_nDragStartY = m_LastPoint.y;
        m_nPlacingY = -1;
      }
    } else {
      const std::string text = std::string(g_QHShortName) + GetRightsDenyText(1111);
      ShowMessage(text.c_str(), MB_OK | MB_ICONINFORMATION);
    }
  }
  PaintCycle();
}

int ZST_UNIT::RunLineOrderDialog(int kind) {
  CLineOrderDlg dlg(GetView(), m_pStock, kind);
  return dlg.DoModal() == IDOK ? dlg.m_nLots : 0;
}

// Uses the data manager's quote when it has one, else the chart's. A last price of 10.00 has
// reached an order at 10.00 but not one at 10.01; the small allowance absorbs rounding.
BYTE ZST_UNIT::CheckOrderPrice(const ChartOrderItem& item) const {
  CurrQuote q{};
  float last = m_Quote.fNow;
  if (m_pStock && g_pHqDataMgr && g_pHqDataMgr->GetExtQuote(m_pStock, &q, nullptr, nullptr, nullptr))
    last = q.fNow;
  const double price = item.dPrice;
  return last + 0.00009 >= price ? kChartOrderReached : kChartOrderPending;
}

// Ends both the placing of a new order and the drag of an existing one. A release more than 4
// pixels from the start places or moves it; a shorter one on an existing order selects it.
void ZST_UNIT::FinishLineOrder(int y) {
  // Both are kept in locals, as the members are reset before they are used; a new order has no
  // item yet and carries -1.
  const int item = m_nOrderLineDrag;
  const bool placing = m_bOrderPlacing != 0;
  m_nOrderLineDrag = -1;
  m_bOrderPlacing = 0;
  m_nPlacingY = -1;
  ClipSelfLineMouse(nullptr);
  if (m_pStock && std::abs(y - m_nDragStartY) > 4) {
    // The trading module hears of the order with its price text and status.
    ChartOrderItem moved{};
    moved.dPrice = PriceAtY(y);
    const BYTE status = CheckOrderPrice(moved);
    const CString text = DoubleToStr(moved.dPrice, m_nDecimals);
    const int market = m_pStock->nMarket;
    int at = item;
    if (placing)
      at = g_ChartOrderTable.Place(market, m_pStock->Code, m_cPlacingKind, moved.dPrice, m_nPlacingLots,
                                   text.GetString(), status);
    else if (!g_ChartOrderTable.Move(market, m_pStock->Code, item, moved.dPrice, text.GetString(), status))
      at = -1;
    // A failed placing or move gives a negative number and leaves the selection as it was.
    if (at >= 0) m_nOrderItem = at;
  } else if (item >= 0) {
    m_nOrderItem = item;   // a click selects the order
  }
  CalcAreaRanges();
  PaintCycle();
}

// XOR drawing: a second call with the same y removes the line. The caller must therefore remember
// the y it drew last and not repaint in between.
void ZST_UNIT::XorPlacingLine(int y) {
  CWnd* view = GetView();
  CDC* dc = view && view->GetSafeHwnd() ? view->GetDC() : nullptr;
  if (!dc) return;
  const ZstLayout& L = m_Layout;
  CPen pen(PS_SOLID, 1, g_DrawToolkit.GetXorPenColor());
  CPen* old = dc->SelectObject(&pen);
  const int rop = dc->SetROP2(R2_XORPEN);
  dc->MoveTo(m_rcUnit.left + L.plotLeft + 1, m_rcUnit.top + y);
  dc->LineTo(m_rcUnit.left + L.plotRight, m_rcUnit.top + y);
  dc->SetROP2(rop);
  dc->SelectObject(old);
  view->ReleaseDC(dc);
}

// ---- Mouse --------------------------------------------------------------------------------------

void ZST_UNIT::DrawZoomRect(CDC* dc) {
  if (!dc) return;
  // The corners are sorted, so the drag may run in any direction.
  const CRect r(std::min(m_ZoomStart.x, m_ZoomEnd.x), std::min(m_ZoomStart.y, m_ZoomEnd.y),
                std::max(m_ZoomStart.x, m_ZoomEnd.x), std::max(m_ZoomStart.y, m_ZoomEnd.y));
  CPen pen(PS_SOLID, 1, g_DrawToolkit.GetXorPenColor());
  CPen* old = dc->SelectObject(&pen);
  const int rop = dc->SetROP2(R2_XORPEN);
  // LineTo leaves out its end point, so each corner is touched once; touched twice in XOR mode it
  // would vanish. A second call with the same corners erases the frame.
  dc->MoveTo(r.left, r.top);
  dc->LineTo(r.right, r.top);
  dc->LineTo(r.right, r.bottom);
  dc->LineTo(r.left, r.bottom);
  dc->LineTo(r.left, r.top);
  dc->SetROP2(rop);
  dc->SelectObject(old);
}

// A release within 4 pixels selects the line. A longer drag sets the price under y, writes it to
// the alerts and keeps the line selected.
void ZST_UNIT::FinishAlertDrag(int y) {
  const int line = m_nAlertDrag;
  m_nAlertDrag = 0;
  ClipSelfLineMouse(nullptr);
  if (std::abs(y - m_nDragStartY) <= 4) {
    m_nSelectedAlert = line;   // a click selects the line
    PaintCycle();
    return;
  }
  const float price = (float)PriceAtY(y);
  if (line == 1) {
    m_fUpperBreak = price;
    // Keeps the upper price above the lower: an upper line dragged to 9 past a lower one at 10
    // leaves 10 as upper and 9 as lower. An unset lower price takes no part.
    if (m_fLowerBreak > 0.0001f && m_fUpperBreak < m_fLowerBreak) std::swap(m_fUpperBreak, m_fLowerBreak);
  } else {
    m_fLowerBreak = price;
    if (m_fUpperBreak > 0.0001f && m_fLowerBreak > m_fUpperBreak) std::swap(m_fUpperBreak, m_fLowerBreak);
  }
  CWnd* view = GetView();
  const HWND owner = view ? view->GetSafeHwnd() : nullptr;
  // Both sides are written, because the exchange above may have changed both.
  if (m_fUpperBreak > 0.0001f) SetWarnBreakPrice(g_Warn, owner, m_pStock, m_nDecimals, 1, m_fUpperBreak);
  if (m_fLowerBreak > 0.0001f) SetWarnBreakPrice(g_Warn, owner, m_pStock, m_nDecimals, 2, m_fLowerBreak);
  m_nSelectedAlert = line;
  PaintCycle();
}

// Returns 1 in every case. Most tests use the point relative to the unit; the zoom rectangle and
// the menus use the view's point. The order of the tests is the priority between overlapping
// targets.
LRESULT ZST_UNIT::OnMouse(UINT message, UINT flags, CPoint vp) {
  const CPoint p(vp.x - m_rcUnit.left, vp.y - m_rcUnit.top);
  const ZstLayout& L = m_Layout;
  switch (message) {
    case WM_MOUSEMOVE: {
      if (m_nStyle >= 50) return 1;
      // A move message at an unchanged point is dropped, which avoids needless redrawing. The
      // stored point also serves BreakoutLineCommand as its starting place.
      if (p == m_LastPoint) return 1;
      m_LastPoint = p;
      // During price entry the price follows the mouse and no other hover or drag is looked at.
      if (g_bKeyPriceEntry) {
        m_fEnteredPrice = static_cast<float>(PriceAtY(p.y));
        PaintCycle();
        return 1;
      }
      if (OnSelfLineMove(p.x, p.y)) return 1;
      if (m_bZoomDrag && m_ZoomStart.x >= 0) {
        CWnd* view = GetView();
        CDC* dc = view && view->GetSafeHwnd() ? view->GetDC() : nullptr;
        // The rectangle begins to show after more than 10 pixels sideways, so a slightly shaken
        // right click still counts as a click.
        if (std::abs(vp.x - m_ZoomStart.x) > 10 && dc) {
          // The old frame must be erased before m_ZoomEnd changes, since its corners are taken
          // from that member.
          if (m_bZoomShown) DrawZoomRect(dc);
          m_ZoomEnd = vp;
          DrawZoomRect(dc);
          m_bZoomShown = 1;
        } else {
          m_ZoomEnd = vp;
        }
        if (dc) view->ReleaseDC(dc);
        return 1;
      }
      if (m_nAlertDrag) return 1;   // the line moves when the button comes up
      if (m_nBreakoutPlacing || m_bOrderPlacing || m_nOrderLineDrag >= 0) {
        // The line being placed follows the mouse in XOR inside the price area.
        const int y = std::clamp(p.y, L.plotTop + 2, L.priceBottom - 2);
        if (y != m_nPlacingY) {
          // Erases the line at its old height before drawing the new one; an unchanged y is
          // skipped, as a second drawing would remove the line.
          if (m_nPlacingY >= 0) XorPlacingLine(m_nPlacingY);
          XorPlacingLine(y);
          m_nPlacingY = y;
          // An alert line keeps its price for a click outside the plot; an order works out its
          // price at the release.
          if (m_nBreakoutPlacing) m_fPlacingPrice = (float)PriceAtY(y);
        }
        return 1;
      }
      if (InPlot(p.x, p.y)) {
        // Entering the plot with the mouse is enough to switch the cursor on.
        if (!m_bCursorOn) {
          m_bCursorOn = 1;
        }
        DrawCrosshair(nullptr, p.x, p.y, FALSE);
      } else {
        HideCrosshair(nullptr);
      }
      UpdateHover(p);
      return 1;
    }
    case WM_LBUTTONDOWN:
      if (g_bKeyPriceEntry && m_fEnteredPrice > 0.0001f) {
        // The click orders at the entered price; the order's price is kept for the chart.
        const float price = m_fEnteredPrice;
        int kind = -1;
        // kind starts at -1 and is filled by the order call; a price is recorded for the values 0
        // and 1 alone.
        if (PlaceEntryPriceOrder(&kind) && (kind == 0 || kind == 1) && m_pStock) {
          ZstQuickOrderPrice q;
          q.market = static_cast<BYTE>(m_pStock->nMarket);
          std::snprintf(q.code, sizeof q.code, "%s", m_pStock->Code);
          q.kind = 0;
          q.side = static_cast<SHORT>(kind);
          q.price = price;
          g_ZstQuickOrders.push_back(q);
        }
        PaintCycle();
        return 1;
      }
      if (m_bOrderPlacing) return 1;   // the order is placed when the button comes up
      if (m_nBreakoutPlacing) {
        // The click fixes the placed line at its price.
        const int line = m_nBreakoutPlacing;
        m_nBreakoutPlacing = 0;
        m_nPlacingY = -1;
        // A click outside the plot takes the last price the line had while following the mouse.
        const float price = InPlot(p.x, p.y) ? (float)PriceAtY(std::clamp(p.y, L.plotTop + 2, L.priceBottom - 2))
                                             : m_fPlacingPrice;
        CWnd* view = GetView();
        // A price that is not above 0.0001 is not passed to the alerts.
        if (price > 0.0001f)
          SetWarnBreakPrice(g_Warn, view ? view->GetSafeHwnd() : nullptr, m_pStock, m_nDecimals, line, price);
        (line == 1 ? m_fUpperBreak : m_fLowerBreak) = price;
        m_nSelectedAlert = line;
        PaintCycle();
        return 1;
      }
      // The user's own drawn lines get the click before the buttons and marks tested below.
      if (OnSelfLinePress(p.x, p.y)) return 1;
      if (m_HotSpots[kZstHotQuoteInfo].PtInRect(p)) {
        PostViewCommand(kCmdQuoteInfo);
        return 1;
      }
      if (m_HotSpots[kZstHotCentre].PtInRect(p)) {
        m_nCentreMode = !m_nCentreMode;
        m_bOpenCentre = m_nCentreMode;
        g_ZstShared.nCentreMode = m_nCentreMode;
        // The axis must be computed for the new mode before the repaint uses it.
        CalcAxisCentre();
        PaintCycle();
        return 1;
      }
      if (m_HotSpots[kZstHotAlert].PtInRect(p)) {
        PostFrameCommand(kCmdConditionAlert);
        return 1;
      }
      if (m_HotSpots[kZstHotPending].PtInRect(p)) {
        UnitProc(kUmCommand, kZstCmdSetPending, 0);
        return 1;
      }
      if (m_HotSpots[kZstHotOrderMarks].PtInRect(p)) {
        UserSettings.ShowBSToken = !UserSettings.ShowBSToken;
        PaintCycle();
        return 1;
      }
      if (const UINT command = ToolBarCommandAt(p)) {
        PostFrameCommand(command);
        return 1;
      }
      if (m_HotSpots[kZstHotStat].PtInRect(p)) {
        // The history dialog's own view takes the command; otherwise the main window does.
        if (m_bHistoryDialog) PostViewCommand(kCmdIntervalStat);
        else PostFrameCommand(kCmdIntervalStat);
        return 1;
      }
      if (m_HotSpots[kZstHotPage].PtInRect(p) && m_pStock) {
        // The button has three meanings: 2 opens the warrant analysis, 1 the fund page, and any
        // other value the page built from the security's name.
        if (m_nPageButton == 2) {
          OpenFrameFunc(0, kFuncWarrantAnalysis);
          return 1;
        }
        const std::string url = m_nPageButton == 1 ? std::string(kGradedFundPage)
                                                   : ZstSectorPageUrl(g_QelCloudAddress_Calc, m_pStock->Name);
        CWnd* main = AfxGetMainWnd();
        OpenURL(main ? main->GetSafeHwnd() : nullptr, url.c_str(), 2, 0, 0);
        return 1;
      }
      if (m_HotSpots[kZstHotBasicData].PtInRect(p)) {
        PostFrameCommand(g_ZstShared.bAltBasicPage && TypeByte() == 2 ? kCmdAltBasicData : kCmdBasicData);
        return 1;
      }
      if (m_HotSpots[kZstHotOverlays].PtInRect(p)) {
        UnitProc(kCmdRemoveOverlays, 0, 0);
        return 1;
      }
      if (m_HotSpots[kZstHotArbitrage].PtInRect(p)) {
        PostFrameCommand(kCmdArbitrageSettings);
        return 1;
      }
      if (m_HotSpots[kZstHotOptionBoard].PtInRect(p)) {
        OpenOptionBoard();
        return 1;
      }
      // The user's order and pre-set order marks: a click selects one, a click elsewhere ends
      // the selection.
      if (const int mark = OrderMarkAt(p); mark >= 0) {
        m_nSelectedOrder = mark;
        PaintCycle();
        return 1;
      } else if (const int pending = PendingMarkAt(p); pending >= 0) {
        m_nSelectedPending = pending;
        PaintCycle();
        return 1;
      } else if ((m_nSelectedOrder >= 0 || m_nSelectedPending >= 0) && OrderMarksLive()) {
        // Ends the selection without returning, so the same click can still grab an order line or
        // an alert line below.
        m_nSelectedOrder = m_nSelectedPending = -1;
        PaintCycle();
      }
      if (const int order = LineOrderAt(p); order >= 0) {
        m_nOrderItem = m_nOrderLineDrag = order;
        // The drag is measured from 3 pixels below the top of the order's hit rectangle, not from
        // the pointer, so the exact place of the grip does not matter.
        m_nDragStartY = m_OrderHits[order].top + 3;
        m_nPlacingY = -1;
        const RECT area{L.plotLeft + 1, L.plotTop + 2, L.plotRight, L.priceBottom - 2};
        ClipSelfLineMouse(&area);
        return 1;
      }
      if (m_UpperLineRect.PtInRect(p)) {
        m_nAlertDrag = 1;
      } else if (m_LowerLineRect.PtInRect(p)) {
        m_nAlertDrag = 2;
      } else if (m_HotSpots[kZstHotCloseLower].PtInRect(p) && m_nStyle != 0) {
        // With this flag set, the first click just clears it and keeps the style; closing the area
        // takes another click.
        if (m_bAuctionRemembered) {
          m_bAuctionRemembered = 0;
          PaintCycle();
        } else {
          UnitProc(kUmSetZstStyle, 0, 1);
          CWnd* view = GetView();
          if (view && view->GetSafeHwnd()) view->PostMessage(kMsgLowerAreaClosed, 0, 0);
        }
        return 1;
      } else if (m_HotSpots[kZstHotLowerHelp].PtInRect(p) && m_nStyle >= 5 && m_nStyle <= 12) {
        // The style was checked to be 5 to 12, which keeps the index inside the eight entries.
        const AreaHelp& h = kAreaHelp[m_nStyle - 5];
        ShowAreaHelp(h.section, h.title);
        return 1;
      } else if (m_HotSpots[kZstHotDisplayMode].PtInRect(p)) {
        m_bRatioMode = !m_bRatioMode;
        g_ZstShared.bRatioMode = m_bRatioMode;
        CalcAreaRanges();
        PaintCycle();
        return 1;
      } else if (m_HotSpots[kZstHotLayout].PtInRect(p) && m_nStyle < 50) {
        ShowCornerMenu();
        return 1;
      } else {
        // A click on none of the targets ends the selection of an alert line.
        if (m_nSelectedAlert > 0) {
          m_nSelectedAlert = -1;
          PaintCycle();
        }
        return 1;
      }
      {
        // Reached just after grabbing one of the two alert lines; the other branches have
        // returned. The pointer stays in the price area until FinishAlertDrag frees it.
        const RECT area{L.plotLeft + 1, L.plotTop + 2, L.plotRight, L.priceBottom - 2};
        ClipSelfLineMouse(&area);
      }
      m_nDragStartY = p.y;
      return 1;
    case WM_LBUTTONUP:
      // An order gesture is finished before the drawn lines and alert lines are asked about the
      // release.
      if (m_bOrderPlacing || m_nOrderLineDrag >= 0) {
        FinishLineOrder(std::clamp(p.y, L.plotTop + 2, L.priceBottom - 2));
        return 1;
      }
      if (OnSelfLineRelease(p.x, p.y)) return 1;
      if (m_nAlertDrag) FinishAlertDrag(p.y);
      return 1;
    case WM_LBUTTONDBLCLK:
      if (m_nStyle >= 50) return 1;
      // An open order's mark: its cancel through the trading side, and the order offered again
      // once it is cancelled.
      if (const int mark = OrderMarkAt(p); mark >= 0) {
        const int state = GetOrderState(mark);
        if ((state == 1 || state == 2) && g_TradeCallbacks.cancelDialog) {
          m_nSelectedOrder = mark;
          // A copy, not a reference, so that the order can be offered again even if m_Orders
          // changes while the cancel dialog is open.
          const OrderMark order = m_Orders[static_cast<size_t>(mark)];
          CWnd* view = GetView();
          if (g_TradeCallbacks.cancelDialog(view ? view->GetSafeHwnd() : nullptr, &order.record, 1))
            OfferReorder(order);
        }
        return 1;
      }
      // A pre-set order's mark: selected and sent.
      if (const int pending = PendingMarkAt(p); pending >= 0) {
        // The command below names no order, so the selection has to be set first.
        m_nSelectedPending = pending;
        OrderMarkCommand(kZstCmdSendPending);
        return 1;
      }
      if (InPlot(p.x, p.y)) {
        if (m_bCursorOn) {
          HideCrosshair(nullptr);
          m_bCursorOn = 0;
        } else {
          m_bCursorOn = 1;
          DrawCrosshair(nullptr, p.x, p.y, FALSE);
        }
        return 1;
      }
      // To the right of the plot, a double click on the quote box closes it; elsewhere it changes
      // the view. The history dialog takes no part.
      if (p.x > L.plotRight && p.y < L.plotBottom && !m_bHistoryDialog) {
        if (m_HotSpots[kZstHotQuoteBox].PtInRect(p)) {
          UserSettings.IsTokenShow[13] = 0;   // the quote box closed program-wide
          PaintCycle();
        } else if (InCompositeView()) {
          PostViewCommand(33291);
        } else {
          PostFrameCommand(kCmdAnalysisChart);
        }
      }
      return 1;
    case WM_RBUTTONDOWN:
      if (m_nStyle >= 50) return 1;
      // Arms the zoom. An end of -1 means that the mouse has not moved since the press, which the
      // release reads as a plain right click.
      m_bZoomDrag = 1;
      m_ZoomStart = vp;
      m_ZoomEnd = CPoint(-1, -1);
      m_bZoomShown = 0;
      return 1;
    case WM_RBUTTONUP: {
      if (m_nStyle > 50) return 1;
      // Style 50 has a menu of its own; its press was ignored, so there is no zoom to finish.
      if (m_nStyle == 50) {
        PaintCycle();
        ShowMenu(455, 21, vp, TRUE);
        return 1;
      }
      // The same 10 pixels as during the move, so the zoom menu comes just when a frame could be
      // seen. It is worked out before the drag flag is cleared below.
      const bool zoom = m_bZoomDrag && m_ZoomEnd.x >= 0 && std::abs(m_ZoomEnd.x - m_ZoomStart.x) > 10;
      if (m_bZoomShown) {
        // Drawing the frame once more in XOR takes it off the screen before a menu opens.
        CWnd* view = GetView();
        if (CDC* dc = view && view->GetSafeHwnd() ? view->GetDC() : nullptr) {
          DrawZoomRect(dc);
          view->ReleaseDC(dc);
        }
        m_bZoomShown = 0;
      }
      // Cleared before the menu, so that later moves are not taken for a continued drag.
      m_bZoomDrag = 0;
      if (zoom) {
        ShowMenu(kZoomMenu, kZoomSubMenu, vp, FALSE);
        return 1;
      }
      ShowContextMenu(p, vp);
      return 1;
    }
    default:
      return 1;
  }
  (void)flags;
}
