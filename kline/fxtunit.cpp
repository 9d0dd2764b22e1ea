// FXT_UNIT: the unit procedure over the K-line chart object: size, paint, keys and characters,
// the view's timers, the chart commands, pushed changes, requests and answers.
#include "kline/fxtunit.h"
#include "kline/fxtintervaldlg.h"
#include "kline/fxtmockdlg.h"
#include "kline/fxtsmalldlgs.h"
#include "kline/fxttemplatedlg.h"

#include "kline/fxtband.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "app/reportstate.h"
#include "app/settings/periodtable.h"
#include "kline/hisday.h"
#include "app/settings/usersettings.h"
#include "app/settings/globalobjects.h"
#include "app/util/appmsgbox.h"
#include "app/util/gbtext.h"
#include "app/editions.h"
#include "formula/alerts/warnbreak.h"
#include "trade/chartorders.h"
#include "trade/modulehost.h"
#include "trade/strategyrunwnd.h"
#include "trade/tradecheck.h"
#include "units/chartshared.h"
#include "units/comview.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hisperiod.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "formula/calcrecords.h"
#include "formula/formulaglue.h"
#include "formula/hostcallbacks.h"
#include "extlibs/umbrel/umbrel.h"
#include "app/appdirs.h"
#include "platform/sys/files.h"
#include "trade/optmodules.h"
#include "formula/indexparamdlg.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

// The same values as WM_KEYDOWN and WM_CHAR. The chart also sends them to itself, so a key, a menu
// command and a step from another window can share one path through UnitProc.
constexpr UINT kKeyDown = 256, kChar = 258;
constexpr UINT kCmdPeriod = 1124, kCmdAddOverlay = 1127, kCmdParams = 1128,
               kCmdEditFormula = 1136, kCmdExpertColorK = 1135, kCmdSendFormula = 1146,
               kCmdRemoveExpert = 1138, kCmdCoordType = 1148, kCmdLogAxis = 1149,
               kCmdAdjust = 1150, kCmdRemoveOverlays = 1152, kCmdZoomOut = 1175, kCmdZoomIn = 1176,
               kCmdIntervalStat = 1143;
constexpr UINT kCmdViewBack = 33291, kCmdMainBack = 4439;
constexpr UINT kMsgSnapshotTick = 5091, kMsgReload = 2248, kMsgClearAxisCursor = 6162;
// The slow timer refreshes the chart whether or not a quote came in. The fast one acts only when
// m_bRefreshPending is set, so a burst of quote changes between two ticks costs one refresh.
constexpr WPARAM kTimer5s = 4369, kTimer500ms = 4389;
constexpr WPARAM kTimerComments = 17478;   // every 50 ms
constexpr UINT kMsgNewComments = 2851;     // new comments in the program-wide list
constexpr UINT kMsgCommentsOn = 2852;      // comments switched on: the ring refilled
constexpr int kVkTab = 9, kVkReturn = 13, kVkEscape = 27, kVkSpace = 32, kVkPageUp = 33,
              kVkPageDown = 34, kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkUp = 38, kVkRight = 39,
              kVkDown = 40, kVkDelete = 46, kVkMultiply = 106, kVkDivide = 111, kVkF8 = 119;
constexpr UINT kCmdEnter = 1142, kCmdDeleteObject = 1147, kCmdMainF10 = 622,
               kCmdDeleteFromSector = 32794;
constexpr UINT kMsgMainSecurity = 6056;
constexpr int kMaxOverlays = 3;
constexpr int kMaxPeriodType = 24;

// The zoom steps of the requested bar count: the step of the first floor the count reaches.
struct ZoomStep {
  int from, step;
};
// Rows stay in descending order of their floor, because the first row reached decides the step.
// With 250 bars the 200 row applies, so zooming in gives 250 - 50 = 200.
constexpr ZoomStep kZoomIn[] = {{2700, 1000}, {1700, 500}, {1200, 400}, {800, 300}, {500, 200},
                                {300, 100},   {200, 50},   {100, 40},   {40, 20},   {20, 10}};
// The steps are not exact inverses of those for zooming in: from 100 bars zooming out gives 150,
// and zooming in from there takes off 40 and gives 110.
constexpr ZoomStep kZoomOut[] = {{2700, 2000}, {1700, 1000}, {1200, 500}, {800, 400},
                                 {500, 300},   {300, 200},   {200, 100},  {100, 50},
                                 {60, 40},     {20, 20},     {10, 10}};

template <size_t N>
int ZoomStepOf(const ZoomStep (&table)[N], int n) {
  for (const ZoomStep& s : table)
    if (n >= s.from) return s.step;
  // Reached when the count is below the last floor of the table, for example 15 bars when zooming
  // in, where the last floor is 20.
  return 5;
}

// Charts of these styles do not write their expert and colour choices to UserSettings. The key and
// mouse code uses a narrower test of 101 and 122 alone, because style 120 keeps its cursor keys
// and its bottom strip.
bool IsCompactStyle(int style) { return style == 101 || style == 120 || style == 122; }

// The high bit of GetKeyState says that the key is down. The low bit is only the toggle state, so
// it is masked away.
bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

FXT_UNIT::FXT_UNIT(const UnitCreateInfo* info, BOOL independent, BOOL multiSecurity,
                   float* barWidths)
    : CFxtChart(info, independent, multiSecurity, barWidths) {
  // The select button and the security strip above a custom layout's multi-security unit,
  // children of the view.
  if (m_bMultiSecurity && m_pView && m_pView->GetSafeHwnd() && m_ListBar.Create(m_pView, m_pView, m_nSlot)) {
    // Both pointers refer to parts of the member m_ListBar and own nothing. They are set only
    // after Create succeeded, and UnitProc uses a non-null m_pListStrip as its test for the list
    // commands.
    m_pListStrip = &m_ListBar.m_Strip;
    m_pListSelect = &m_ListBar.m_Select;
  }
  m_bBulletRing = g_SupportPopScreen ? 1 : 0;
}

FXT_UNIT::~FXT_UNIT() {
  m_pListStrip = nullptr;
  m_pListSelect = nullptr;
  // The class keeps its own names, not a template's.
  if (m_bTemplateApplied) std::memcpy(Names(), m_szNamesBeforeTemplate, sizeof m_szNamesBeforeTemplate);
}

// Leaves no selection and no cursor bar behind. The index -1 stands for "no cursor bar", and the
// key code tests for it before it reads a bar.
void FXT_UNIT::OnDeactivate() {
  // Every drag ends and the clip is released; a line being placed or dragged is dropped.
  ResetMouseState();
  if (m_bPlacing || m_bLineDrag) ResetSelfLineState();
  m_bOutputSelected = 0;
  m_nCursorBar = -1;
  Repaint();
}

// Draws the whole unit anew from the current state. Callers change fields or set m_bNeedRecalc and
// m_bNeedLayout first and then call this, so it has to stay the last step of a change.
void FXT_UNIT::Repaint() {
  CUnitPaintDC paint(this);
  CDC* dc = paint.Get();
  if (!dc) return;
  const CRect& r = m_rcLocal;
  dc->FillSolidRect(&r, g_DrawToolkit.GetSchemeColor(0));
  // Without a security there is nothing to draw, but the background has been filled by now, so the
  // unit never keeps old pixels.
  if (m_nGpIndex < 0) return;
  // The layers are painted from back to front, and each later one covers the earlier ones. The
  // crosshair comes last because an XOR line depends on the pixels under it, which must be final
  // by then.
  Paint(dc);
  DrawIntervalMarks(dc, TRUE);
  PaintSelfLines(dc);
  RestoreSelfLineBand(dc);
  DrawBulletComments(dc);
  DrawCrosshairXor(dc);
}

// Starts the chart's data from nothing. With history from the host, wParam 0 loads a page at once,
// and any other value only resets the counts and sizes the indicators. Local history and style 120
// skip that part and load only while m_bLocalLoaded is not set.
void FXT_UNIT::RequestData(WPARAM wParam) {
  const int P = KLinePageSize();
  if (!UsesLocalHistory() && m_nStyle != 120) {
    m_bLoading = 1;
    m_bNoMore = 0;
    // While this is 0, most keys, the mouse buttons, the refresh timers and pushed quotes are
    // turned away, so nothing works on half-filled bars.
    m_bDataReady = 0;
    const int initial = m_nLayoutFamily == 1 ? UserSettings.InitKNum2 : UserSettings.InitKNum;
    // A configured count below 20 is ignored and the former m_nShown stays. A larger one is cut to
    // one page.
    if (initial >= 20) m_nShown = std::min(initial, P);
    // One bar more than is shown, but at least 20 and at most a page. For 240 bars shown, with a
    // page larger than that, this gives 241; ChangePeriod takes the one off again to get back to
    // 240.
    if (m_nShown > 0) m_nDefaultRequest = std::min(std::max(m_nShown + 1, 20), P);
    if (wParam == 0) {
      m_nWanted = 0;
      LoadBars(FALSE);
    } else {
      m_nLoaded = 0;
      m_nShown = 0;
      // The 3 extra places are the margin that ZoomOut also allows: a wanted count of m_nLoaded +
      // 3 means that every bar held is in view.
      m_nWanted = m_nDefaultRequest + 3;
      ResizeIndicators(m_nReserve);
    }
    return;
  }
  if (!m_bLocalLoaded) {
    m_bDataReady = 1;
    LoadBars(TRUE);
    PullBulletComments();
  }
  AskMineTitles();
}

// Sets the period and, with reload, throws away the bars and reads them again. An unknown period
// is refused before anything changes. Without reload the old bars stay and nothing is repainted.
void FXT_UNIT::ChangePeriod(int period, BOOL reload) {
  // No period change while a replay runs, nor to a type past the table's 24.
  if (m_bReplay || period < 0 || period > kMaxPeriodType || FindPeriodIndex(period, FALSE) < 0) return;
  // The period changes at once; a page still outstanding for the former period is taken as
  // an unsolicited answer of the new one and read again from its start (no waiting).
  SetPeriod(period);
  if (!reload) return;
  // Cursor positions are indexes into the former period's bars and mean nothing for the new ones.
  m_nCursorBar = -1;
  m_bCross = m_bKeyCursor = 0;
  if (!UsesLocalHistory()) {
    // LoadBars(FALSE) is also the call that fetches older pages, so the counts and raw bars of the
    // former period are cleared before it. Otherwise the new page would be added to bars of
    // another period.
    m_nLoaded = 0;
    m_nWanted = 0;
    m_nShown = m_nDefaultRequest > 0 ? m_nDefaultRequest - 1 : m_nShown;
    m_bNoMore = 0;
    m_bDataReady = 0;
    m_RawBars.clear();
    LoadBars(FALSE);
  } else {
    LoadBars(TRUE);
  }
  Repaint();
}

// Returns 1 for a key the chart used, 0 for an Esc that had no cursor to turn off, and otherwise
// the base unit's result. selector comes from the low word of the key message's lParam; callers
// inside the program pass their own value, such as the 8 of StepHisDay.
int FXT_UNIT::OnKey(int key, int selector) {
  // While not ready only Esc and the paging keys are the chart's.
  if (!m_bDataReady && key != kVkEscape && key != kVkPageUp && key != kVkPageDown)
    return CUnitBase::UnitProc(kKeyDown, (WPARAM)key, 0);
  const bool compact = m_nStyle == 101 || m_nStyle == 122;
  // These styles have no cursor and no indicator keys: they keep zooming and the period key and
  // leave the rest to the base unit.
  if (compact && key != kVkUp && key != kVkDown && key != kVkF8)
    return CUnitBase::UnitProc(kKeyDown, (WPARAM)key, 0);
  if (m_nStyle == 120 && key != kVkUp && key != kVkDown && key != kVkLeft && key != kVkRight &&
      key != kVkHome && key != kVkEnd && key != kVkEscape)
    return CUnitBase::UnitProc(kKeyDown, (WPARAM)key, 0);
  // Only reached for keys the chart keeps, so a key passed on to the base unit leaves the tip as
  // it is.
  m_strTip.clear();
  switch (key) {
    case kVkTab: {
      if (Held(VK_CONTROL)) return 1;
      // Tab puts the first stored indicator name into the selected window. An empty name, a
      // missing engine or a name the engine does not know gives -1, and the key then does nothing
      // but still counts as used.
      const char* name = m_bIndependent ? m_szNamesIndependent[0] : m_szNames[0];
      const int no = g_pCalcInterface && *name ? g_pCalcInterface->GetIndexNo(kFxtTechnical, name) : -1;
      if (no >= 0) UnitProc(kUmSpecialIndexA, static_cast<WPARAM>(no), 0);
      return 1;
    }
    case kVkReturn:
      if (!Held(VK_SHIFT)) {
        m_bOutputSelected = 0;
        return UnitProc(kCmdEnter, 0, 0);
      }
      // The mouse cross may rest on an object that was never clicked, so the hit test runs at the
      // cross before the selection is read for the panels.
      if (m_bCross && !m_bKeyCursor) HitTestObject(m_ptCross.x, m_ptCross.y);
      SendToView(kFxtMsgShowInfoPanels, m_bOutputSelected && m_bySelKind == kFxtThunder ? (WPARAM)m_nSelValue : 0, 0);
      return 1;
    case kVkEscape: {
      // The data window and the interval marks go on every Esc, even when the key is then reported
      // as unused.
      CloseDataWindow();
      m_nIntervalMark[0] = m_nIntervalMark[1] = -1;
      // Pan mode takes the Esc for itself. A cursor that is also on stays and needs a second Esc.
      if (m_bPanMode) {
        m_bPanMode = 0;
        m_nPanField = 0;
        m_nHomeEnd[0] = m_nHomeEnd[1] = 0;
        Repaint();
        return 1;
      }
      // Used only when it turned a cursor off: otherwise the view may take Esc as going back.
      if (!m_bCross && !m_bKeyCursor) return 0;
      m_bCross = m_bKeyCursor = 0;
      if (m_nLast >= 0) m_ptKey = BarToPoint(m_nLast - m_nFirst);
      m_nCursorBar = -1;
      // With the cursor gone the figures return to the last visible bar. The minimum keeps the
      // index inside the loaded bars.
      if (m_nLoaded > 0) FormatBarInfo(std::min(m_nLast, m_nLoaded - 1), nullptr);
      Repaint();
      return 1;
    }
    case kVkSpace:
      MarkInterval();
      return 1;
    case kVkPageUp:
    case kVkPageDown:
      if (m_nCursorBar >= 0) FormatBarInfo(m_nCursorBar, nullptr);
      UpdateDataWindow();
      return CUnitBase::UnitProc(kKeyDown, (WPARAM)key, 0);
    case kVkLeft:
    case kVkRight:
      OnCursorKey(key == kVkLeft ? -1 : 1, selector);
      return 1;
    case kVkHome:
    case kVkEnd:
      // Without a cursor they step the common indicators, Home as numpad / and End as *.
      if (!m_bCross && !m_bKeyCursor) {
        StepCommonIndicator(key == kVkEnd);
        return 1;
      }
      OnHomeEnd(key == kVkEnd);
      return 1;
    case kVkUp:
      if (Held(VK_SHIFT)) {
        MoveCursorY(-1);
        return 1;
      }
      // Eight bars is the closest zoom. From 20 bars the steps lead to 10 and then to 10 - 5 = 5,
      // which the maximum below lifts to 8.
      if (m_nWanted <= 8) return 1;
      m_nHomeEnd[0] = m_nHomeEnd[1] = 0;
      m_nWanted = std::max(m_nWanted - ZoomStepOf(kZoomIn, m_nWanted), 8);
      CalcBarLayout(TRUE);
      Repaint();
      return 1;
    case kVkDown:
      if (Held(VK_SHIFT)) {
        MoveCursorY(1);
        return 1;
      }
      ZoomOut();
      return 1;
    case kVkDelete:
      OnDeleteKey();
      return 1;
    case kVkMultiply:
    case kVkDivide:
      StepCommonIndicator(key == kVkMultiply);
      return 1;
    case kVkF8:
      // The key is turned into a bracket character so that the character branch of UnitProc does
      // the period step and also updates the view's period bar.
      UnitProc(kChar, selector == 1 || Held(VK_SHIFT) ? '[' : ']', 0);
      return 1;
    default:
      break;
  }
  return 1;
}

// Moves whichever cursor is on by dy pixels. The reference lets one body serve both the key point
// and the cross point.
void FXT_UNIT::MoveCursorY(int dy) {
  POINT& p = m_bKeyCursor ? m_ptKey : m_ptCross;
  if (!m_bKeyCursor && !m_bCross) return;
  const int y = p.y + dy;
  // Each limit is tested only in the direction of the move. With a rectangle from 0 to 400 the
  // point can be moved up to 20 and down to 383, and a point beyond a limit can still be moved
  // back.
  if (dy < 0 && y < m_Rect.top + 20) return;
  if (dy > 0 && y >= m_Rect.bottom - 16) return;
  p.y = y;
  PublishCursor(m_nCursorBar, p.x);
  Repaint();
}

// Finds the neighbour of the shown indicator in the user's list of common ones and asks the view
// to switch to it. Returns 1 when a request was sent and 0 when the list is empty or the name is
// unknown.
int FXT_UNIT::StepCommonIndicator(bool next) {
  const int n = std::clamp(UserSettings.nOftenUseZb, 0, kMaxOftenUseZb);
  if (n <= 0 || m_nWindows <= 0) return 0;
  // With no valid selection, or with the main window selected, the last window is taken, so
  // stepping does not replace the main window's indicator when there are others.
  if (m_nSelWindow < 1 || m_nSelWindow >= m_nWindows) m_nSelWindow = (SHORT)(m_nWindows - 1);
  // The selected window's indicator in the list: its neighbour, wrapping; from outside the list
  // the first (next) or the last (previous).
  const FxtWindow& w = m_Win[m_nSelWindow];
  const char* shown = nullptr;
  for (int i = 0; i < w.count; ++i)
    if (w.ind[i] && (w.ind[i]->kind == kFxtTechnical || w.ind[i]->kind == kFxtSpecial)) {
      shown = w.ind[i]->name;
      break;
    }
  int at = -1;
  // The names are fixed-size fields that may fill their whole width without a closing zero. The
  // copy has one byte more, so it is terminated in any case; the same holds for the two buffers
  // below.
  char shownName[kZbNameSize + 1] = {};
  if (shown) std::memcpy(shownName, shown, strnlen(shown, kZbNameSize));
  for (int i = 0; shown && i < n; ++i) {
    char entry[kZbNameSize + 1] = {};
    std::memcpy(entry, UserSettings.OftenUseZb[i], kZbNameSize);
    // The loop does not stop at a match, so of duplicate entries the last one counts.
    if (GbCaseCompare(entry, shownName) == 0) at = i;
  }
  // Stepping back adds n - 1 instead of subtracting 1, which keeps the remainder from going
  // negative. With 5 entries, back from 0 gives (0 + 4) % 5 = 4, and forward from 4 gives 0.
  const int pick = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
  char name[kZbNameSize + 1] = {};
  std::memcpy(name, UserSettings.OftenUseZb[pick], kZbNameSize);
  const int no = g_pCalcInterface ? g_pCalcInterface->GetIndexNo(kFxtTechnical, name) : -1;
  // The special charts are searched only when the engine has no technical formula of that name, so
  // the engine wins when a name is in both.
  const int special = no < 0 ? FindFxtSpecialChart(name) : -1;
  if (no < 0 && special < 0) return 0;   // a name in neither list: nothing changes
  // The view hands it to the chart.
  SendToView(no >= 0 ? kUmSpecialIndexA : kUmSpecialIndexB, (WPARAM)(no >= 0 ? no : special), 0);
  return 1;
}

// The first press marks a bar, the second completes the interval and opens the statistics, and a
// press with both marks set starts a new interval. Pressing twice on the same bar gives an
// interval of one bar.
void FXT_UNIT::MarkInterval() {
  if (m_bLoading || ReplayBehind() || m_nLoaded <= 0) return;
  int bar = m_bCross ? XToBar(m_ptCross.x) : m_bKeyCursor ? m_nCursorBar : -1;
  if (bar < 0 || bar >= m_nLoaded) return;
  int* mark = m_nIntervalMark;
  // A second mark may lie to the left of the first. The marks keep the order of the presses, and
  // their readers take the minimum and maximum.
  if (mark[0] < 0 || mark[1] >= 0) {
    mark[0] = bar;
    mark[1] = -1;
  } else {
    mark[1] = bar;
  }
  Repaint();
  if (mark[0] < 0 || mark[1] < 0) return;
  // The cursor is taken off and the chart painted once more before the modal dialog opens, so the
  // picture behind it shows only the interval.
  m_bCross = m_bKeyCursor = 0;
  Repaint();
  // The dialog over the lower to the higher mark; the marks are cleared and the unit repainted.
  if (!OpenIntervalStat(false)) {
    mark[0] = mark[1] = -1;
    Repaint();
  }
}

// m_nClosedPos is the next slot to write. When the ring is full, the oldest number is overwritten
// and the count stays at kFxtClosedRing.
void FXT_UNIT::PushClosedIndicator(int number) {
  m_ClosedRing[m_nClosedPos] = (SHORT)number;
  m_nClosedPos = (SHORT)((m_nClosedPos + 1) % kFxtClosedRing);
  m_nClosedCount = std::min(m_nClosedCount + 1, kFxtClosedRing);
}

// Returns the number closed last: after 12 and then 15 were pushed, it gives 15 first and 12 next.
// An empty ring gives -1.
int FXT_UNIT::PopClosedIndicator() {
  if (m_nClosedCount <= 0) return -1;
  // Steps back one slot. Adding kFxtClosedRing - 1 before the remainder wraps slot 0 to the last
  // slot without a negative value.
  m_nClosedPos = (SHORT)((m_nClosedPos + kFxtClosedRing - 1) % kFxtClosedRing);
  --m_nClosedCount;
  return m_ClosedRing[m_nClosedPos];
}

// One key with several meanings, tried in a fixed order: a selected chart order, a selected
// breakout price, a selected object, and last the removal of the security from its sector. A case
// that applies ends the search.
void FXT_UNIT::OnDeleteKey() {
  // A chart order of this chart selected: cancelled, the trading module told, the item removed.
  if (m_pStock && m_nSelOrder >= 0) {
    ChartOrderGroup* g = g_ChartOrderTable.Find(m_pStock->nMarket, m_pStock->Code);
    if (g && m_nSelOrder < g->nCount) {
      // The cancel reaches the trading module only once the user confirmed it.
      if (ConfirmOrderChange("确认撤销该图上委托?")) {
        // A copy with status 0 goes to the trading callback before the table drops the item, since
        // the index no longer names this order after Remove.
        ChartOrderItem item = g->items[m_nSelOrder];
        item.cStatus = 0;
        if (g_TradeCallbacks.chartOrder) g_TradeCallbacks.chartOrder(kChartOrderPlaced, &item, sizeof item, m_pStock);
        g_ChartOrderTable.Remove(m_pStock->nMarket, m_pStock->Code, m_nSelOrder);
      }
      // The selection ends whether the user confirmed or not, so a second Delete needs a new
      // selection.
      m_nSelOrder = -1;
      Repaint();
      return;
    }
    // The table no longer has the selected order. The stale selection is dropped and the key goes
    // on to the next meaning.
    m_nSelOrder = -1;
  }
  if (m_nSelAlert == 1 || m_nSelAlert == 2) {
    // The selected breakout price removed from the security's condition alert.
    const int item = FindWarnCondItem(g_Warn, m_pStock ? m_pStock->nMarket : -1, m_pStock ? m_pStock->Code : "");
    if (item >= 0 && item < (int)g_Warn.cond.size()) {
      // Takes the price out of the shared alert record. The chart's own copy is reset below even
      // when no such record was found, so the line leaves the chart in either case.
      if (m_nSelAlert == 1) g_Warn.cond[(size_t)item].fUpPrice = 0;
      else g_Warn.cond[(size_t)item].fDownPrice = 0;
    }
    (m_nSelAlert == 1 ? m_fAlertUpper : m_fAlertLower) = -0.0001f;
    m_nSelAlert = 0;
    Repaint();
    return;
  }
  if (m_bOutputSelected && m_nSelWindow >= 0 && m_nSelWindow < m_nWindows) {
    UnitProc(kCmdDeleteObject, 0, 0);
    return;
  }
  // Reached only with nothing selected, and only for a chart that is neither independent nor in a
  // custom layout. The command is posted, so the view acts after this key has been handled.
  if (m_bIndependent == 0 && m_nLayoutFamily != 1 && m_pView && m_pView->GetSafeHwnd())
    m_pView->PostMessage(WM_COMMAND, kCmdDeleteFromSector, 0);
}

LRESULT FXT_UNIT::DeleteSelectedObject() {
  if (!m_bOutputSelected || m_nSelWindow < 0 || m_nSelWindow >= m_nWindows) return 1;
  // Position and kind are copied first, because the selection is cleared before the removal and
  // removing an indicator changes the window's list.
  const int w = m_nSelWindow, s = m_nSelSlot;
  const BYTE kind = m_bySelKind;
  m_bOutputSelected = 0;
  if (kind == kFxtColorK || kind == kFxtExpert) {
    FxtWindow& w0 = m_Win[0];
    // Runs from the end so that a removal, which shortens the list, does not make the loop skip an
    // entry.
    for (int i = w0.count - 1; i >= 0; --i)
      if (w0.ind[i] && w0.ind[i]->kind == kind) RemoveIndicator(0, w0.ind[i], TRUE);
    // The remembered pointer is cleared together with the indicators; otherwise a later
    // RunExpertAndColorK could work from a formula the user removed.
    if (kind == kFxtColorK) {
      m_pColorK = nullptr;
      m_bColorKActive = 0;
    } else {
      m_pExpert = nullptr;
    }
    if (!IsCompactStyle(m_nStyle) && m_nLayoutFamily != 1)
      (kind == kFxtColorK ? UserSettings.LastKLine : UserSettings.LastExp)[m_nLayoutClass][0] = 0;
  } else if (kind == 30) {
    SelfLineCommand(kLineCmdDelete);
    return 1;
  } else if (kind == kFxtKLine && w == 0 && s > 0) {
    // Selecting one overlay and deleting it removes all overlays, since the command carries no
    // index.
    UnitProc(kCmdRemoveOverlays, 0, 0);
    return 1;
  } else if (s >= 0 && s < m_Win[w].count && m_Win[w].ind[s]) {
    FxtIndicator* ind = m_Win[w].ind[s];
    if (ind->kind == kFxtKLine && s == 0) return 1;   // the chart's own bars stay
    // Only technical indicators go into the ring of closed ones. Other kinds are removed without
    // being remembered.
    if (ind->kind == kFxtTechnical) PushClosedIndicator(ind->number);
    RemoveIndicator(w, ind, TRUE);
  }
  m_bNeedRecalc = 1;
  Repaint();
  return 1;
}

// With a cursor on a day bar, Enter opens that day's window. Without one, and for wParam 0, the
// main window is asked to change to another page according to the user's setting. Nothing happens
// while CreationMode is not 0.
LRESULT FXT_UNIT::OnEnter(WPARAM wParam) {
  if (CreationMode() != 0) return 1;
  const BarRecord* bars = Bars();
  int bar = m_bCross ? XToBar(m_ptCross.x) : m_bKeyCursor ? m_nCursorBar : -1;
  // wParam 1 asks for a day even when no cursor is on, so the key cursor is put on the first
  // visible bar.
  if (bar < 0 && wParam == 1 && m_nLoaded > 0) {
    PlaceKeyCursor(m_nFirst);
    Repaint();
    bar = m_nCursorBar;
  }
  // Only day bars with a date strictly between the two limits qualify, which keeps out empty and
  // damaged dates.
  if (bars && bar >= 0 && bar < m_nLoaded && m_nPeriod == kPeriodDay && bars[bar].lDate > 19900101 &&
      bars[bar].lDate < 20500101) {
    // The reference is the close of the bar before. The first bar has none, and a close of 0.0001
    // or less is not taken as a price; both give 0.
    const float ref = bar > 0 && bars[bar - 1].fClose > 0.0001f ? bars[bar - 1].fClose : 0.0f;
    RunHisDay(bars[bar], ref);
    return 1;
  }
  if (wParam == 0 && m_nLayoutFamily != 1) {
    CWnd* main = AfxGetMainWnd();
    if (!main) return 1;
    if (Held(VK_CONTROL)) {
      main->PostMessage(kMsgMainSecurity, (WPARAM)m_nGpIndex, 0);
    } else {
      const int how = UserSettings.CycleReturn;
      if (how == 1 || how == 3) main->PostMessage(WM_COMMAND, kCmdMainF10, 0);
      else if (how == 2) main->PostMessage(kMsgMainSecurity, (WPARAM)m_nGpIndex, 0);
      else main->PostMessage(WM_COMMAND, g_bLightningMode ? kFxtCmdLightning : kFxtCmdIntraday, 0);
    }
  }
  return 1;
}

// The bar and its reference go into the program-wide variables before the window opens, and
// StepHisDay later replaces the same two. Returns -1 when no opener is installed.
INT_PTR FXT_UNIT::RunHisDay(const BarRecord& bar, float reference) {
  g_HisDayBar = bar;
  g_fHisDayPrevClose = reference;
  return g_pfnOpenHisDay ? g_pfnOpenHisDay(m_pView, m_nGpIndex, bar, reference) : -1;
}

BOOL FXT_UNIT::ConfirmOrderChange(const char* gbText) {
  return AppMessageBox(m_pView ? m_pView->GetSafeHwnd() : nullptr, gbText, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// Moves the chart's cursor one bar for the day window and publishes the new bar. Returns its date,
// or -1 when there is no day bar to stand on. At the newest bar the cursor cannot go further, so
// the same date comes back.
LRESULT FXT_UNIT::StepHisDay(BOOL next) {
  if (!m_bDataReady || m_nPeriod != kPeriodDay || m_nLoaded <= 0) return -1;
  // The data window stays closed (selector 8).
  OnKey(next ? kVkRight : kVkLeft, 8);
  // Cursor bar and bar array are read only after the key was handled: a step to the left can load
  // an older page, which shifts every index.
  const int bar = m_nCursorBar;
  if (bar < 0 || bar >= m_nLoaded) return -1;
  const BarRecord* bars = Bars();
  g_HisDayBar = bars[bar];
  g_fHisDayPrevClose = bar > 0 ? bars[bar - 1].fClose : 0;
  return bars[bar].lDate;
}

// Switches to the key cursor and clamps the bar to those loaded. The point is worked out relative
// to m_nFirst, so callers must scroll first and place the cursor afterwards.
void FXT_UNIT::PlaceKeyCursor(int bar) {
  if (m_nLoaded <= 0) return;
  bar = std::clamp(bar, 0, m_nLoaded - 1);
  m_bCross = 0;
  m_bKeyCursor = 1;
  m_nCursorBar = bar;
  const POINT at = BarToPoint(bar - m_nFirst);
  // Keeps x at 1 or more, also for a bar that starts at the left edge.
  m_ptKey = POINT{at.x > 0 ? at.x : 1, at.y};
}

// Handles the left and right arrows in four ways: Shift scrolls the view, a mouse cross becomes a
// key cursor on its bar, a key cursor moves, and with no cursor one appears on the last visible
// bar.
void FXT_UNIT::OnCursorKey(int step, int selector) {
  if (selector <= 0) selector = 1;
  // Ctrl enlarges the step with the selector: 1 gives 4 * (9 - 8) = 4 bars and 2 gives 4 * (18 -
  // 8) = 40.
  if (Held(VK_CONTROL)) step *= 4 * (9 * selector - 8);
  if (selector != 8) ShowDataWindow();
  const int visible = std::max(m_nLast - m_nFirst + 1, 1);
  if (Held(VK_SHIFT)) {
    // The view moves one bar, the cursor bar along with it.
    const int one = step < 0 ? -1 : 1;
    const bool canMove = one < 0 ? m_nFirst > 0 : m_nLast < m_nLoaded - 1;
    if (canMove && ScrollBars(one) && m_bKeyCursor && m_nCursorBar >= 0)
      PlaceKeyCursor(m_nCursorBar + one);
  } else if (m_bCross) {
    // The first arrow after a mouse cross only converts it: the key cursor starts on the bar under
    // the cross, without a step.
    PlaceKeyCursor(XToBar(m_ptCross.x));
  } else if (m_bKeyCursor && m_nCursorBar >= 0) {
    // The target's place in the view, where 0 is the first visible bar and visible - 1 the last.
    // With m_nFirst 100 and the cursor on 100, a step of -1 gives offset -1.
    const int offset = m_nCursorBar + step - m_nFirst;
    const bool olderOnHost = !UsesLocalHistory() && !m_bNoMore;
    // An offset of 0 counts as well, so the older page is asked for on reaching the oldest bar and
    // not only on trying to pass it.
    if (step < 0 && offset <= 0 && m_nFirst == 0) {
      if (olderOnHost && !m_bLoading) {
        // At the oldest bar held: the next older page, the zoom kept, the cursor on its bar.
        const int loaded = m_nLoaded, bar = m_nCursorBar;
        // The flag and the two saved counts describe the present zoom. They are stored before
        // LoadBars, since a page served at once changes the counts during the call.
        m_bPageByScroll = 1;
        m_nScrollWanted = m_nWanted;
        m_nScrollShown = m_nShown;
        LoadBars(FALSE);
        // A page served at once from the store is taken now, not as an answer.
        if (!m_bLoading && m_nLoaded > loaded) {
          KeepViewAfterOlderPage(m_nLoaded - loaded, m_nScrollWanted, m_nScrollShown);
          // Older bars are put in front, so the old index grows by the number added. With the
          // cursor on bar 0, 300 bars growing to 700 and a step of -1, the cursor lands on 0 + 400
          // - 1 = 399.
          PlaceKeyCursor(bar + (m_nLoaded - loaded) + step);
          m_nHomeEnd[0] = m_nHomeEnd[1] = 0;
          Repaint();
          return;
        }
      }
      // Counts presses against the oldest bar, and the other entry counts those against the
      // newest. The cap of 10 keeps the counter from growing while a key is held down.
      m_nHomeEnd[0] = std::min(m_nHomeEnd[0] + 1, 10);
    } else if (step > 0 && offset >= visible - 1 && m_nLast >= m_nLoaded - 1) {
      m_nHomeEnd[1] = std::min(m_nHomeEnd[1] + 1, 10);
    } else {
      m_nHomeEnd[0] = m_nHomeEnd[1] = 0;
    }
    const int count = step < 0 ? m_nHomeEnd[0] : m_nHomeEnd[1];
    // The first press against an end still puts the cursor on the edge bar. From the second on the
    // cursor stays where it is.
    if (count < 2) {
      // Past the right edge the view scrolls just by the excess. With 100 bars visible and offset
      // 103 it moves 103 - 99 = 4 bars, and the cursor sits on the last visible one.
      if (offset > visible - 1) {
        ScrollBars(offset - (visible - 1));
        PlaceKeyCursor(m_nLast);
      } else if (offset < 0) {
        ScrollBars(offset);
        PlaceKeyCursor(m_nFirst);
      } else {
        PlaceKeyCursor(std::min(m_nLast, m_nFirst + offset));
      }
    }
  } else {
    PlaceKeyCursor(m_nLast);
  }
  CursorMoved();
  Repaint();
}

void FXT_UNIT::CursorMoved() {
  m_bKeyMoved = 1;   // the next mouse move leaves the key cursor alone
  // The cursor bar's figures, the data window and the panels that follow the chart.
  if (m_nCursorBar >= 0) FormatBarInfo(m_nCursorBar, nullptr);
  UpdateDataWindow();
  PublishCursor(m_nCursorBar, m_bKeyCursor ? m_ptKey.x : m_ptCross.x);
  SendToView(kFxtMsgToView, 5, (LPARAM)m_nSlot);
}

// Home and End put the cursor on the first or last visible bar, and with Ctrl on the first or last
// bar loaded. The counters are the ones OnCursorKey uses, so a free arrow move starts them again.
void FXT_UNIT::OnHomeEnd(bool end) {
  ShowDataWindow();
  int& mine = m_nHomeEnd[end ? 1 : 0];
  int& other = m_nHomeEnd[end ? 0 : 1];
  // One integer holds two things: the low 16 bits count the presses, and bit 0x10000 remembers
  // that the Ctrl jump was made.
  const int presses = mine & 0xFFFF;
  const int jumped = mine & 0x10000;
  // Clearing the other end's counter also clears its jump bit, so going from Home to End allows a
  // new jump.
  other = 0;
  mine = std::min(presses + 1, 10) | jumped;
  if (Held(VK_CONTROL) && !jumped) {
    // The first Ctrl press jumps to the first or the last bar, once.
    mine |= 0x10000;
    if (end) {
      // The whole length of the history is more than the view can move, so ScrollBars has to stop
      // at the end. The cursor follows, because its point depends on the new first bar.
      ScrollBars(m_nLoaded);
      PlaceKeyCursor(m_nLoaded - 1);
    } else {
      ScrollBars(-m_nLoaded);
      PlaceKeyCursor(0);
    }
  } else if (presses + 1 < 5) {
    PlaceKeyCursor(end ? m_nLast : m_nFirst);
  }
  CursorMoved();
  Repaint();
}

// Widens the view. When all bars are already in view and the host may have older ones, the next
// page is loaded instead.
void FXT_UNIT::ZoomOut() {
  const bool allVisible = m_nWanted >= m_nLoaded + 3;
  if (!UsesLocalHistory() && allVisible && !m_bNoMore) {
    if (m_bLoading) return;
    // Marks the page as not caused by scrolling, unlike the one OnCursorKey asks for, where the
    // former zoom has to be restored.
    m_bPageByScroll = 0;
    LoadBars(FALSE);
    Repaint();
    return;
  }
  if (UsesLocalHistory() && m_nWanted == m_nLoaded + 3) return;
  m_nHomeEnd[0] = m_nHomeEnd[1] = 0;
  // With every bar in view, zooming stops once body and gap together are narrower than 4, so the
  // bars do not shrink further.
  if (allVisible && m_dBody + m_dGap < 4.0) return;
  // The count never passes the loaded bars plus the margin of 3: from 250 wanted with 300 loaded,
  // 250 + 100 is cut to 303.
  m_nWanted = std::min(m_nWanted + ZoomStepOf(kZoomOut, m_nWanted), m_nLoaded + 3);
  CalcBarLayout(TRUE);
  Repaint();
}

// Carries out the chart's commands. Many are passed on to the base unit after the chart did its
// part; those that return directly end here. Keep that difference when adding a case.
LRESULT FXT_UNIT::OnChartCommand(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kCmdPeriod:
      ChangePeriod(static_cast<int>(wParam), TRUE);
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kCmdAddOverlay:
      if (m_nOverlays >= kMaxOverlays) {
        AppMessageBox(m_pView ? m_pView->GetSafeHwnd() : nullptr, "超过叠加的最大品种数!",
                      MB_ICONWARNING);
        return 1;
      }
      AddOverlayStock();
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kUmSpecialIndexA:
    case kUmSpecialIndexB: {
      const int kind = message == kUmSpecialIndexA ? kFxtTechnical : kFxtSpecial;
      SetWindowIndicator(m_nSelWindow, static_cast<int>(wParam), kind, TRUE, TRUE, lParam != 0);
      // A new indicator can change the windows' division, so the layout is worked out again in the
      // repaint that follows.
      m_bNeedLayout = 1;
      Repaint();
      return CUnitBase::UnitProc(message, wParam, lParam);
    }
    case kCmdParams:
    case kCmdEditFormula:
    case kCmdSendFormula:
      OnFormulaCommand(message);
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kCmdExpertColorK:
      return SetExpertOrColorK(static_cast<int>(wParam), static_cast<int>(lParam));
    case kCmdRemoveExpert:
      SetExpertOrColorK(0, 0);
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kCmdCoordType:
      // Leaving the percentage axis with overlays outside the day-like periods removes them.
      if (m_nAxisMode == 3 && wParam != 3 && m_nOverlays > 0 && !IsOverlayPeriod(m_nPeriod))
        RemoveOverlays();
      m_nAxisMode = static_cast<int>(wParam);
      m_bNeedRecalc = 1;
      Repaint();
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kCmdLogAxis:
      m_bLogAxis = wParam ? 1 : 0;
      // Changing the scale changes no bars, so it is enough to have the ranges worked out again at
      // the next paint.
      m_bNeedRecalc = 1;
      Repaint();
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kCmdAdjust:
      // Waits for the rights test of the security and period (which of them support adjustment),
      // which nothing here defines.
      if (wParam == 3) {
        // The fixed date: mode 3 once the dialog stored its date and direction (lParam 1: the
        // view's dialog did).
        if (lParam != 1 && RunFixedAdjust() != IDOK) return CUnitBase::UnitProc(message, wParam, lParam);
        g_nAdjustMode = 3;
      } else if (wParam == 0) g_nAdjustMode = 0;
      else if (wParam == 1) g_nAdjustMode = g_nAdjustMode == 1 ? 0 : 1;
      else if (wParam == 2) g_nAdjustMode = g_nAdjustMode == 2 ? 0 : 2;
      // The adjustment is worked into the bars, so they are read again. Choosing mode 1 or 2 while
      // it is in force has set the mode back to 0. During a replay ChangePeriod refuses the
      // reload.
      UnitProc(kMsgReload, 0, 0);
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kCmdRemoveOverlays:
      // The overlays go first. The axis command that follows then finds none and does not try to
      // remove them a second time.
      RemoveOverlays();
      UnitProc(kCmdCoordType, 0, 0);
      ClearOverlaySet();
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kCmdZoomOut:
      if (m_bDataReady) ZoomOut();
      return 1;
    case kCmdZoomIn:
      // Goes through the Up key so that the step table and the limit of 8 bars are kept in one
      // place.
      if (m_bDataReady) OnKey(kVkUp, 1);
      return 1;
    case kFxtCmdTabMode:
      LayoutButtons();
      Repaint();
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kFxtCmdZoomBack:
      // Back: a custom-layout unit to its view, any other to the main window.
      if (m_nLayoutFamily == 1) {
        if (m_pView) m_pView->PostMessage(WM_COMMAND, kCmdViewBack, 0);
      } else if (CWnd* main = AfxGetMainWnd()) {
        main->PostMessage(WM_COMMAND, kCmdMainBack, 0);
      }
      return 1;
    case kCmdIntervalStat:
      OpenIntervalStat(wParam != 0);
      return 1;
    case kCmdPatternMatch:
      // The traditional-script edition refuses the pattern matching.
      if (RefuseInTradEdition()) return 1;
      return HandPatternToDeepData();
    case kCmdEnter:
      if (!m_bDataReady) return 1;
      return OnEnter(wParam);
    case kCmdDeleteObject:
      return DeleteSelectedObject();
    case kCmdWindowCount:
      return SetWindowCount(static_cast<int>(wParam), lParam != 0);
    case kCmdMainIndicator:
      return ChooseMainIndicator(static_cast<UINT>(wParam));
    case kCmdWindowIndicator:
    case kCmdSelectedWindowIndicator:
      return ChooseWindowIndicator(static_cast<UINT>(wParam), message == kCmdWindowIndicator);
    case kCmdApplyTemplate:
      return ApplyTemplate(static_cast<int>(wParam), lParam != 0, lParam != kTemplateBoundOnShow);
    case kCmdUndoTemplate:
      UndoTemplate();
      return 1;
    case kCmdLayoutClass:
      return ChangeLayoutClass(static_cast<int>(wParam));
    case kCmdSaveTemplate: {
      // The chart's layout saved as a template, or replacing one.
      FxtLayoutRecord rec;
      // The layout is recorded before the dialog opens, so the template holds the chart as it was
      // when the command was given.
      GetIndicatorLayout(&rec);
      CIndexTemplateDlg dlg(m_pView);
      dlg.SetCurInfo(TRUE, FALSE);
      dlg.SetNewTemplate(rec);
      dlg.DoModal();
      LayoutButtons();
      Repaint();
      return 1;
    }
    case kCmdTemplatesChanged:
      LayoutButtons();
      Repaint();
      return 1;
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}

// Opens the statistics over the visible bars or between the two marks. Returns FALSE when no
// dialog was shown and leaves the marks untouched then, so the caller has to clear them.
BOOL FXT_UNIT::OpenIntervalStat(bool wholeView) {
  const BarRecord* bars = Bars();
  if (!bars || m_nLoaded <= 0 || ReplayBehind() || m_bSandbox) return FALSE;
  int first, last;
  if (wholeView) {
    first = m_nFirst;
    // The view may reach past the last bar. From bar 100 with 80 shown and 150 loaded, the last is
    // min(180, 150) - 1 = 149.
    last = std::min(m_nFirst + m_nShown, m_nLoaded) - 1;
  } else {
    // The two marks of the keys, the cross or the right drag box.
    first = std::min(m_nIntervalMark[0], m_nIntervalMark[1]);
    last = std::max(m_nIntervalMark[0], m_nIntervalMark[1]);
  }
  // An unset mark is -1 and becomes the minimum, so an incomplete interval is refused here.
  if (first < 0 || last < first || last >= m_nLoaded) return FALSE;
  CIntervalStatDlg dlg;
  dlg.m_pStock = m_pStock;
  dlg.m_pBars = bars;
  dlg.m_nCount = m_nLoaded;
  dlg.m_nStart = first;
  dlg.m_nEnd = last;
  dlg.m_nPeriod = m_nPeriod;
  RunIntervalStat(&dlg);
  m_nIntervalMark[0] = m_nIntervalMark[1] = -1;
  Repaint();
  // The dialog only notes which ranking was asked for. It starts after the dialog has closed, and
  // only with both dates set.
  if (dlg.m_nRankAsked == kIdIntervalPeriodRank && dlg.StartDate() > 0 && dlg.EndDate() > 0) {
    if (const IntervalRankRunner run = GetIntervalRankRunner()) {
      // The program-wide interval dates are set before the runner starts, which receives nothing
      // but the view.
      QjBgnDate() = (int)dlg.StartDate();
      g_nQjEndDate = (int)dlg.EndDate();
      run(m_pView);
    }
  }
  if (dlg.m_nRankAsked == kIdIntervalSectorRank && dlg.StartDate() > 0 && dlg.EndDate() > 0)
    if (const SectorRankRunner run = GetSectorRankRunner()) run(dlg.StartDate(), dlg.EndDate());
  return TRUE;
}

void FXT_UNIT::RunIntervalStat(CIntervalStatDlg* dlg) { dlg->DoModal(); }

// Hands the marked bars to the optional analysis module. Returns 1 in every case, so the result
// does not tell whether the module was reached.
LRESULT FXT_UNIT::HandPatternToDeepData() {
  const BarRecord* bars = Bars();
  if (!m_pStock || !bars || m_nLoaded <= 0) return 1;
  const int first = std::min(m_nIntervalMark[0], m_nIntervalMark[1]);
  const int last = std::max(m_nIntervalMark[0], m_nIntervalMark[1]);
  if (first < 0 || last >= m_nLoaded) return 1;
  // The marks name the bars under the two dragged edges: both belong to the interval.
  const int n = last - first + 1;
  CWnd* main = AfxGetMainWnd();
  const HWND mainWnd = main ? main->GetSafeHwnd() : nullptr;
  CheckLocalDataReady(mainWnd, m_pStock->nMarket >= 2, m_nPeriod, TRUE, nullptr);
  const auto entry = g_ModuleEntry.pQelDeep_Data;
  if (!entry) return 1;
  // The records and the name buffer live only until this method returns, so the module can use
  // them only during the call or must copy them.
  std::vector<CalcBarRecord> records(static_cast<size_t>(n));
  FillCalcBars(m_pStock, m_nPeriod, bars + first, n, records.data());
  int size = n * static_cast<int>(sizeof(CalcBarRecord));
  char name[sizeof m_pStock->Name + 1] = {};
  std::memcpy(name, m_pStock->Name, sizeof m_pStock->Name);
  entry(1, m_pStock->nMarket, m_pStock, name, records.data(), &size, mainWnd, m_nPeriod);
  return 1;
}

BOOL FXT_UNIT::OpenIndicatorRun(CWnd* mainWnd, int gpIndex, int period, const char* indicator) {
  return OpenIndicatorRunWnd(mainWnd, gpIndex, period, indicator);
}

// Lets the user choose a technical formula, opens its run window, and shows the formula in the
// main window only if that window opened. Cancelling or choosing a special chart leaves the chart
// as it is.
LRESULT FXT_UNIT::TradeIndicator() {
  if (!m_pStock || m_nGpIndex < 0) return 1;
  int number = -1;
  BOOL special = FALSE;
  if (!RunIndexChooser(kFxtTechnical, &number, &special, 2) || special) return 1;
  const tag_INDEXINFO* info = g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(kFxtTechnical, number) : nullptr;
  if (!info) return 1;
  char indicator[sizeof info->acName + 1] = {};
  std::memcpy(indicator, info->acName, sizeof info->acName);
  if (!OpenIndicatorRun(AfxGetMainWnd(), m_nGpIndex, m_nPeriod, indicator)) return 1;
  SetWindowIndicator(0, number, kFxtTechnical, TRUE, TRUE, FALSE);
  m_bNeedRecalc = 1;
  Repaint();
  return 1;
}

// Runs the modal practice dialog over this chart. While it is open, its steps come back as
// kUmSandboxStep and replace the chart's bars. Returns FALSE without bars or while one is already
// open.
BOOL FXT_UNIT::OpenSandbox() {
  const BarRecord* bars = Bars();
  if (!bars || m_nLoaded <= 0 || m_pMock) return FALSE;
  CMockDlg dlg(this, m_pView);
  dlg.m_Replay.Open(bars, m_nLoaded, m_nFirst, m_pStock, m_nPeriod);
  // Points to a dialog on this method's stack. It is valid only during RunSandbox and is cleared
  // as soon as that returns.
  m_pMock = &dlg;
  m_bSandbox = 1;
  g_FxtShared.bReplayActive = 1;
  RunSandbox(&dlg);
  m_pMock = nullptr;
  m_bSandbox = 0;
  g_FxtShared.bReplayActive = 0;
  // The steps left the sandbox's bars in the chart, so the real ones are loaded again. The flags
  // are cleared before that.
  UnitProc(kMsgReload, 0, 0);
  return TRUE;
}

void FXT_UNIT::RunSandbox(CMockDlg* dlg) { dlg->DoModal(); }

// Builds the displayed copy of the first count bars from the raw ones and applies the adjustment
// in force to it. With mode 0 the copy is left as it is.
void FXT_UNIT::AdjustShownBars(int count) {
  if (g_nAdjustMode == 0 || !g_pHqDataMgr || !m_pStock || !m_pIndicators || m_bIrregularBuilt) return;
  BarRecord* bars = m_pIndicators->barCopy.data();
  const int n = std::min({count, (int)m_RawBars.size(), (int)m_pIndicators->barCopy.size()});
  if (n <= 0) return;
  // Starts from the raw bars each time. Adjusting the copy once more at every replay step would
  // apply the same factors repeatedly.
  std::memcpy(bars, m_RawBars.data(), (size_t)n * sizeof(BarRecord));
  // The fixed-date mode carries its direction in the number: direction 0 is passed on as 3 and
  // direction 1 as 4.
  const int mode = g_nAdjustMode == 3 ? 3 + g_nAdjustDirection : g_nAdjustMode;
  // In training mode a forward adjustment of the day chart spans the whole local history.
  g_pHqDataMgr->AdjustBarsForRights(m_pStock, bars, 0, n - 1, n, mode, m_nPeriod, g_bTrainingMode ? TRUE : FALSE);
}

// Switches the bar-by-bar replay on or off. The bars stay in memory; starting moves their count to
// m_nHeld and sets m_nLoaded to 0, and ending gives the count back.
void FXT_UNIT::ToggleReplay() {
  m_bReplay = !m_bReplay;
  g_FxtShared.bReplayActive = m_bReplay;
  m_bReplayPending = 0;
  m_bNeedRecalc = 1;
  if (m_bReplay) {
    m_nHeld = m_nLoaded;
    m_nLoaded = 0;
    m_nFirst = m_nLast = m_nShown = 0;
    ResetMergeState();
    RefreshAfterBarChange(1, 0);
    MergeSnapshotBar(1);
  } else {
    m_nLoaded = std::max(m_nHeld, m_nLoaded);
    m_nHeld = 0;
    if (m_nLoaded > 0) m_nLast = m_nLoaded - 1;
    // The order matters: the adjusted bars feed the calculation records, the records feed the
    // indicators, and the layout comes last. CalcBarLayout before the indicators would work with
    // old values.
    AdjustShownBars(m_nLoaded);
    FillCalcRecords();
    BuildMineMarks();
    CalcAllIndicators(0);
    CalcBarLayout(TRUE);
  }
  Repaint();
}

// Shows one more bar at each replay tick. With 3 bars held and none shown, ticks one to three add
// a bar each and the fourth ends the replay.
void FXT_UNIT::StepReplay() {
  if (!m_bReplay) return;
  // Only modes 0 and 1 are replayed bar by bar. The others jump to the full count, which makes the
  // test below end the replay.
  if (g_nAdjustMode != 0 && g_nAdjustMode != 1) m_nLoaded = m_nHeld;
  if (m_nLoaded > m_nHeld) return;
  if (m_nLoaded == m_nHeld) {
    UnitProc(kUmBarReplay, 0, 0);
    return;
  }
  ++m_nLoaded;
  AdjustShownBars(m_nLoaded);
  FillCalcRecords();
  BuildMineMarks();
  // The merge draws the bar shown; without a snapshot to merge (offline, none yet) it is drawn
  // here.
  const int refreshes = m_nBarRefreshes;
  UnitProc(kMsgSnapshotTick, 0, 0);
  if (m_nBarRefreshes == refreshes) {
    RefreshAfterBarChange(1, 1);
    Repaint();
  }
}

INT_PTR FXT_UNIT::RunFixedAdjust() {
  CFixedAdjustDlg dlg(m_pView);
  return dlg.DoModal();
}

// which 0 removes both the expert and the colour formula, 1 sets the expert, and any other value
// sets the colour formula. Returns 0 only when the formula is refused.
LRESULT FXT_UNIT::SetExpertOrColorK(int which, int number) {
  if (which == 0) {
    FxtWindow& w0 = m_Win[0];
    for (int i = w0.count - 1; i >= 0; --i)
      if (w0.ind[i] && (w0.ind[i]->kind == kFxtExpert || w0.ind[i]->kind == kFxtColorK))
        RemoveIndicator(0, w0.ind[i], TRUE);
    m_pExpert = m_pColorK = nullptr;
    m_bColorKActive = 0;
    if (!IsCompactStyle(m_nStyle) && m_nLayoutFamily != 1) {
      UserSettings.LastExp[m_nLayoutClass][0] = 0;
      UserSettings.LastKLine[m_nLayoutClass][0] = 0;
    }
    Repaint();
    return 1;
  }
  const int kind = which == 1 ? kFxtExpert : kFxtColorK;
  const tag_INDEXINFO* info = g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(kind, number) : nullptr;
  // No such formula, or one the engine could not compile: refused, nothing changes.
  if (!info || (info->dwFlags & IOF_COMPILEFAIL)) return 0;
  if (which == 1) m_pExpert = info;
  else m_pColorK = info;
  RunExpertAndColorK();
  if (!IsCompactStyle(m_nStyle) && m_nLayoutFamily != 1) {
    char* stored = which == 1 ? UserSettings.LastExp[m_nLayoutClass] : UserSettings.LastKLine[m_nLayoutClass];
    std::snprintf(stored, kZbNameSize, "%s", info->acName);
  }
  m_bNeedRecalc = 1;
  Repaint();
  return 1;
}

// The selected object as an indicator, or null when nothing is selected, an index is out of range,
// or the kind is numbered above kFxtColorK.
FxtIndicator* FXT_UNIT::SelectedIndicator() const {
  if (!m_bOutputSelected || m_nSelWindow < 0 || m_nSelWindow >= m_nWindows) return nullptr;
  const FxtWindow& w = m_Win[m_nSelWindow];
  if (m_nSelSlot < 0 || m_nSelSlot >= w.count) return nullptr;
  FxtIndicator* ind = w.ind[m_nSelSlot];
  return ind && ind->kind <= kFxtColorK ? ind : nullptr;
}

// A selected indicator has priority; otherwise the command works on the selected window. If the
// engine does not know the selected one, the parameter command falls through to the window too,
// while sending always uses the window.
LRESULT FXT_UNIT::OnFormulaCommand(UINT command) {
  FxtIndicator* ind = SelectedIndicator();
  if (ind && command == kCmdParams && ShowSelectedParams(ind)) return 1;
  if (command == kCmdSendFormula) return IndicatorCommand(command);
  if (ind && command == kCmdEditFormula) {
    const HWND owner = m_pView ? m_pView->GetSafeHwnd() : nullptr;
    if (g_pCalcInterface && g_pCalcInterface->PopupDlg(owner, ind->kind, ind->number))
      RefreshFromEngine(ind);
    return 1;
  }
  return IndicatorCommand(command);
}

int FXT_UNIT::ShowSelectedParams(FxtIndicator* ind) {
  if (!g_pCalcInterface || !g_pCalcInterface->GetIndexInfo(ind->kind, ind->number)) return 0;
  CIndexParamDlg dlg(m_pView);
  dlg.SetIndexInfo(ind->kind, ind->number, m_nPeriod, m_pView);
  dlg.DoModal();
  // The form writes each value into the engine as it is typed, so the chart follows either way.
  RefreshFromEngine(ind);
  return 1;
}

// Works on the selected window's last technical or special indicator. Returns 0 when there is
// none, and otherwise 1, also when only a message was shown.
int FXT_UNIT::IndicatorCommand(UINT command) {
  if (m_nSelWindow < 0 || m_nSelWindow >= m_nWindows) return 0;
  const FxtWindow& w = m_Win[m_nSelWindow];
  FxtIndicator* ind = nullptr;
  for (int i = 0; i < w.count; ++i)
    if (w.ind[i] && (w.ind[i]->kind == kFxtTechnical || w.ind[i]->kind == kFxtSpecial)) ind = w.ind[i];
  if (!ind) return 0;   // nothing to work on in this window
  const HWND owner = m_pView ? m_pView->GetSafeHwnd() : nullptr;
  // Special charts are never known here, since the engine is asked only about technical formulas.
  // They end in one of the messages below.
  const bool known = ind->kind == kFxtTechnical && g_pCalcInterface &&
                     g_pCalcInterface->GetIndexInfo(ind->kind, ind->number);
  if (command == kCmdParams) {
    if (!known) {
      AppMessageBox(owner, "此指标无参数可调整!", MB_ICONWARNING);
      return 1;
    }
    return ShowSelectedParams(ind);
  }
  if (command == kCmdSendFormula) {
    if (!known || !ImportExportFormula(ind)) AppMessageBox(owner, "此指标公式不能发送!", MB_ICONWARNING);
    return 1;
  }
  if (!known) {
    AppMessageBox(owner, "此指标公式不能修改!", MB_ICONWARNING);
    return 1;
  }
  if (g_pCalcInterface->PopupDlg(owner, ind->kind, ind->number)) RefreshFromEngine(ind);
  return 1;
}

// Exports the formula to a file in the tmp folder under the program and hands the file's path to
// the chat module. Returns FALSE when the name is unsuitable or the export failed.
BOOL FXT_UNIT::ImportExportFormula(const FxtIndicator* ind) {
  if (!g_pCalcInterface || !ind) return FALSE;
  // A bare name in the folder: no separator, drive or parent part.
  const std::string name(ind->name, strnlen(ind->name, sizeof ind->name));
  if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos)
    return FALSE;
  const std::string folder = std::string(g_ProgramDir) + "tmp\\";
  const std::string path = folder + name + ".tni";
  // The path field of the record runs from byte 4 to byte 260, which is 256 bytes. A path of at
  // most 255 characters leaves room for the closing zero, which the zeroed record supplies.
  if (path.size() >= 256) return FALSE;
  ::CreateDirectoryA(folder.c_str(), nullptr);
  BYTE kind = static_cast<BYTE>(ind->kind);
  int number = ind->number;
  if (!g_pCalcInterface->AutoImportExport(1, "", QelOsPath(path.c_str()).c_str(), kind, number))
    return FALSE;
  BYTE record[kImSwapRecordSize] = {};
  const int32_t type = 3;
  std::memcpy(record, &type, sizeof type);
  std::memcpy(record + 4, path.c_str(), path.size());
  // The text length at 260 and the text at 264 stay empty. Without the chat module the record
  // is not taken.
  SendImSwapData(record);
  return TRUE;
}

// Takes over what an engine dialog changed: the indicator is set up again from the engine first,
// and its values are then calculated from the first visible bar.
void FXT_UNIT::RefreshFromEngine(FxtIndicator* ind) {
  // The engine dialogs set the program-wide formula-dialog flag around themselves.
  InitIndicatorFromInfo(ind);
  CalcIndicatorRange(ind, m_nFirst);
  m_bNeedRecalc = 1;
  Repaint();
}

// Moves the given date and second of the day on to the next bar's stamp. Day periods move one
// weekday. Minute periods move within the day or to the next weekday's opening. Other periods, or
// minute periods without bars, leave both unchanged.
void AdvanceNextBarTime(LONG* date, LONG* seconds, int period, const SessionTable& t,
                        BOOL extended, BOOL hasBars, int lastBarMinutes) {
  if (!date || !seconds || *date <= 0) return;
  if (hisperiod::IsDay(period)) {
    *date = AddLongTime_ExceptWeekend(*date, 1);
    return;
  }
  if (!hisperiod::IsMinute(period) || !hasBars) return;
  const int n = GetSessionCount(t);
  if (n <= 0) return;
  const bool fixed = (period >= hisperiod::kMin5 && period <= hisperiod::kMin60) || period == hisperiod::kMin1;
  // Minutes in one bar. The multiple is kept at 1 or more, so a period without a multiple still
  // moves forward.
  const int perBar = fixed ? hisperiod::Minutes(period) : std::max(1, GetPeriodMultiple(period));
  const auto open = [&](int k) { return LONG{t.sTime[k][0]}; };
  const auto close = [&](int k) { return LONG{t.sTime[k][1]}; };
  // Inside the trading day. A time of 0, or one at or after the last close, goes to the end of the
  // function: after Friday's close, with an opening at minute 570 and 5-minute bars, it becomes
  // Monday at 575 * 60 = 34500.
  if (*seconds > 0 && *seconds < close(n - 1) * 60) {
    // At a session's end (or in the break after it): the next session's first bar.
    for (int k = std::min(2, n - 2); k >= 0; --k) {
      if (*seconds >= close(k) * 60 && *seconds < open(k + 1) * 60) {
        *seconds = (open(k + 1) + perBar) * 60;
        return;
      }
    }
    // For extended markets the bar length is simply added to the last bar's minute. For the others
    // the minute is counted through the session table, so that breaks do not shift the bars.
    if (!extended) {
      const int index = MinuteToBarIndex(lastBarMinutes, period, t, GetPeriodMultiple(period));
      *seconds = BarIndexToMinute(index - 1, perBar, t) * 60L;
    } else {
      *seconds = (lastBarMinutes + perBar) * 60L;
    }
    return;
  }
  // Unset or past the last session: the next weekday's first bar.
  *date = AddLongTime_ExceptWeekend(*date, 1);
  *seconds = (open(0) + perBar) * 60;
}

// Fills a record that the caller owns. It is cleared first, so without a security or without bars
// the matching fields stay zero.
void FXT_UNIT::FillChartState(FxtChartStateRecord* out) const {
  if (!out) return;
  *out = FxtChartStateRecord{};
  out->period = m_nPeriod;
  out->nextBarDate = g_CalcCmdState.lSandboxDate;
  out->shownCount = m_nShown;
  out->securityIndex = m_nGpIndex;
  if (m_pStock) {
    const StockInfo& s = *m_pStock;
    out->market = s.nMarket;
    // Copies no more than the smaller field holds, and the last byte is then set to zero so that
    // the text ends in any case.
    std::memcpy(out->code, s.Code, std::min(sizeof out->code, sizeof s.Code));
    out->code[sizeof out->code - 1] = 0;
    std::memcpy(out->name, s.Name, sizeof out->name);
    out->name[sizeof out->name - 1] = 0;
    out->decimals = static_cast<int16_t>(GetPriceDecimals(m_pStock));
    out->typeThree = s.nType == 3 ? 1 : 0;
  }
  // The two record values are not named by the chart's callers: they stay 0.
  if (m_nLoaded > 0 && Bars()) {
    const BarRecord& last = Bars()[m_nLoaded - 1];
    tag_NTime t{};
    BarTimeToNTime(m_nPeriod, last, &t);
    std::memcpy(out->lastTime, &t, sizeof t);
    out->lastClose = last.fClose;
  }
}

// The order of the tests is part of the behaviour: the state query works even without a security,
// the next block stops nearly everything else until one is set, and command and mouse ranges are
// taken before the switch sees them.
LRESULT FXT_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kUmChartState) {
    FillChartState(reinterpret_cast<FxtChartStateRecord*>(wParam));
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
  // Until a security is set, only painting and sizing have their own handling. The code after this
  // block can therefore rely on m_nGpIndex being 0 or more, except while a security is being set.
  if (m_nGpIndex < 0 && message != kUmSetSecurity) {
    if (message == kUmPaint) {
      Repaint();
      return 1;
    }
    if (message == kUmSetRect) {
      CUnitBase::UnitProc(message, wParam, lParam);
      CRect rc = m_rcLocal;
      rc.top = std::min(rc.top + ListBandHeight(), rc.bottom);
      SetRect(rc);
      PlaceListStrip();
      return 1;
    }
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
  if (message == kUmChartCmd1182 && m_pListStrip) return SwitchToListEntry();
  if (message == kUmBroadcast2239) {
    // Tested before the last bar is read below; with no bars the index m_nLoaded - 1 would be -1.
    const BOOL hasBars = m_nLoaded > 0 && Bars();
    AdvanceNextBarTime(&g_CalcCmdState.lSandboxDate, &g_CalcCmdState.lSandboxSeconds, m_nPeriod,
                       Sessions(), m_pStock && m_pStock->nMarket >= 2, hasBars,
                       hasBars ? Bars()[m_nLoaded - 1].t.wMinutes : 0);
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
  if (message == kUmTrainingTool) return TradeIndicator();
  if (message == kUmExportText) return wParam && ExportBars(reinterpret_cast<const char*>(wParam)) ? 1 : 0;
  if (message >= kUmChartFirst && message <= kUmChartLast) return OnChartCommand(message, wParam, lParam);
  if (message >= kUmMouseFirst && message <= kUmMouseLast) {
    // The cast to short keeps the sign. A drag that leaves the window to the left or the top gives
    // negative coordinates, which would otherwise become large positive ones.
    const int vx = (short)LOWORD(lParam), vy = (short)HIWORD(lParam);
    const bool inside = m_rcUnit.PtInRect(CPoint(vx, vy)) != 0;
    const bool compact = m_nStyle == 101 || m_nStyle == 122;
    const bool inStrip = vy >= m_rcUnit.bottom - 16;
    switch (message) {
      case 512:
        if (!m_bDataReady || compact || m_rcUnit.Width() < 5 || m_rcUnit.Height() < 5) break;
        // Outside the unit a move counts only while the left button is held, so a drag goes on
        // past the edge.
        if (!inside && !m_bLeftDown) break;
        OnMouseMove(vx, vy);
        return 1;
      case 513:
      case 514:
        if (!m_bDataReady || compact || (m_nStyle == 120 && !inStrip)) break;
        // Shift+press starts the measuring tool.
        if (message == 513 && inside && !m_nCurrentTool && (GetKeyState(VK_SHIFT) & 0x8000) &&
            g_pSelfLineMgr && g_pSelfLineMgr->GetShowAll()) {
          // The line state is reset before the tool is chosen, so that the reset cannot undo the
          // choice.
          ResetSelfLineState();
          m_nCurrentTool = kToolMeasure;
        }
        // A release outside is still taken when the press was made here; otherwise the drag would
        // stay open.
        if (inside || (message == 514 && m_bLeftDown))
          return message == 513 ? OnLeftButtonDown(vx, vy) : OnLeftButtonUp(vx, vy);
        break;
      case 515:
        if (m_nStyle == 101 || m_nStyle == 120 || m_nStyle == 122 || !m_bDataReady) break;
        if (inside) return OnDoubleClick(vx, vy);
        break;
      case 516:
        if (!m_bDataReady || compact || !inside) break;
        return OnRightButtonDown(vx, vy);
      case 517:
        if (!m_bDataReady || compact || (!inside && !m_bRightDown)) break;
        return ShowContextMenu(vx, vy) >= 0 ? 1 : CUnitBase::UnitProc(message, wParam, lParam);
      default:
        break;
    }
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
  switch (message) {
    case kUmSetRect:
      m_bNeedLayout = m_bNeedRecalc = 1;
      // Both cursors hold points of the old size, so they are switched off.
      m_bCross = m_bKeyCursor = 0;
      // The base unit works out m_rcLocal from the new rectangle, so it has to run before the
      // bands are cut off.
      CUnitBase::UnitProc(message, wParam, lParam);
      {
        // The tab band's rows off the bottom, the multi-security strip's off the top.
        CRect rc = m_rcLocal;
        // The limits here and below keep a very small unit from getting a rectangle whose bottom
        // lies above its top.
        if (!IsCompactStyle(m_nStyle) && HasIndicatorTabs()) rc.bottom = std::max(rc.top, rc.bottom - kFxtBandHeight);
        rc.top = std::min(rc.top + ListBandHeight(), rc.bottom);
        SetRect(rc);
        LayoutButtons();
        PlaceListStrip();
        if (m_Bullets.count > 0) PlaceCommentRows();
      }
      if (m_nLoaded > 0) CalcBarLayout(TRUE);
      return 1;
    case kUmUpdateCommand:
      if (auto* ui = reinterpret_cast<CCmdUI*>(lParam); ui && ui->m_nID == kCmdPanChart) {
        ui->Enable(TRUE);
        ui->SetCheck(m_bPanMode ? 1 : 0);
        return 1;
      }
      return UpdateSelfLineCommand(reinterpret_cast<CCmdUI*>(lParam));
    case kUmCommand:
      if (wParam >= 4105 && wParam <= 4199) {
        SelfLineCommand((UINT)wParam);
        return 1;
      }
      if (m_pListStrip && wParam >= 35935 && wParam <= 35937) {
        RunStockListCommand(static_cast<int>(wParam), GetView());
        return 1;
      }
      if (wParam >= kCmdBreakoutFirst && wParam <= kCmdBreakoutLast) {
        BreakoutLineCommand(static_cast<int>(wParam - kCmdBreakoutFirst));
        return 1;
      }
      if (wParam == kCmdPanChart) {
        SetMoveCursorMode(!m_bPanMode, TRUE);
        return 1;
      }
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kFxtMsgShowInfoPanels:
      ShowInfoPanels(0, 0, static_cast<int>(wParam));
      Repaint();
      return 1;
    case kUmPaint:
      if (wParam == 1) {
        // Data asked again ends a replay first.
        if (m_bReplay) UnitProc(kUmBarReplay, 0, 0);
        // The paint message's lParam becomes the request's wParam, so 0 loads at once and any
        // other value only prepares the counts.
        UnitProc(kUmRequestData, static_cast<WPARAM>(lParam), 0);
      }
      Repaint();
      return 1;
    case kKeyDown:
      return OnKey(static_cast<int>(wParam), static_cast<int>(lParam & 0xFFFF));
    case kChar:
      if (m_bDataReady && (wParam == '[' || wParam == ']')) {
        const int next = NextF8Period(m_nPeriodIndex, wParam == ']');
        if (next >= 0 && next < g_nPeriodCount) {
          ChangePeriod(g_PeriodTable[next].type, TRUE);
          // The host view's period bar follows, unless the unit is in a custom layout or local.
          auto* com = dynamic_cast<CComView*>(m_pView);
          if (com && m_nLayoutFamily != 1 && !UsesLocalHistory()) com->ShowChartPeriod(m_nPeriod);
        }
      }
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kUmTimer:
      // Stands before the readiness test, so that comments keep moving while bars are still
      // loading.
      if (wParam == kTimerComments) {
        if (StepBulletComments()) Repaint();
        return 1;
      }
      if (!m_bDataReady) return 1;
      if (wParam == kTimerReplay) {
        StepReplay();
      } else if (wParam == kTimer5s) {
        // Backward and fixed-date adjustment show every bar.
        if (m_bReplay && g_nAdjustMode != 0 && g_nAdjustMode != 1) m_nLoaded = m_nHeld;
        UnitProc(kUmDataArrived, 0, 0);
        m_bRefreshPending = 0;
      } else if (wParam == kTimer500ms && m_bRefreshPending) {
        UnitProc(kUmDataArrived, 0, 0);
        m_bRefreshPending = 0;
      }
      return 1;
    case kUmSupplementData:
    case kUmQuoteChanged:
      // A change for another security is ignored but counted as handled.
      if (!m_bDataReady || static_cast<int>(wParam) != m_nGpIndex) return 1;
      if (message == kUmSupplementData) {
        UnitProc(kMsgSnapshotTick, 0, 0);
      } else if (IsSecondPeriod(m_nPeriod) || CreationMode() != 0) {
        // Second periods and a chart in creation mode take the quote at once. For the others it
        // only sets the flag that the fast timer serves.
        UnitProc(kUmDataArrived, 0, 0);
      } else {
        m_bRefreshPending = 1;
      }
      return 1;
    case kUmDisplayOptions:
      m_bNeedRecalc = 1;
      Repaint();
      return 1;
    case kMsgReload:
      ChangePeriod(m_nPeriod, TRUE);
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kUmReplayTool:
      // Not while the bar-by-bar replay runs.
      if (!m_bReplay) OpenSandbox();
      return 1;
    case kUmBarReplay:
      ToggleReplay();
      return 1;
    case kUmSandboxStep:
      // The sandbox's bars up to the shown count, the deduced one last, drawn at once.
      if (m_pMock && wParam > 0 && wParam <= m_pMock->m_Replay.m_Bars.size()) {
        SetBars(m_pMock->m_Replay.m_Bars.data(), (int)wParam);
        Repaint();
      }
      return 1;
    case kUmSetPeriod:
      if (FindPeriodIndex(static_cast<int>(wParam), FALSE) >= 0) {
        // Sets the period without loading or painting, unlike ChangePeriod, and makes it the base
        // period too. The caller has to request the data.
        m_nPeriod = static_cast<int>(wParam);
        m_nPeriodIndex = FindPeriodIndex(m_nPeriod, FALSE);
        m_byBasePeriod = (BYTE)m_nPeriod;
      }
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kUmLoadSpecialIndex:
      SetWindowIndicator(m_nSelWindow, static_cast<int>(wParam), kFxtTechnical, TRUE, TRUE, FALSE);
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kUmAnswer:
      if (wParam < 100) return 1;
      OnAnswer(static_cast<int>(wParam));
      Repaint();
      return 1;
    case kUmSetSecurity: {
      // Read before SetSecurity, which overwrites the index that tells whether this is the unit's
      // first security.
      const bool first = m_nGpIndex < 0;
      m_Bullets.Clear();
      SetSecurity(static_cast<int>(wParam));
      if (first) NoteFirstSecurity();
      AfterSecurityChange(m_nLayoutClass);
      return 1;
    }
    case kMsgNewComments:
      PullBulletComments();
      return 1;
    case kUmOwnComment:
      // One's own comment just sent, shown at once.
      AddBulletComment(reinterpret_cast<const char*>(lParam));
      Repaint();
      return 1;
    case kMsgCommentsOn:
      m_Bullets.Clear();
      PullBulletComments();
      return 1;
    case kUmRequestData:
      RequestData(wParam);
      return 1;
    case kUmDataArrived:
      if (!m_bDataReady) return 1;
      // A home security merges only while the market's data date is today.
      if (g_bClosedDay && m_pStock && m_pStock->nMarket <= 1 && !m_bExtSecurity)
        return CUnitBase::UnitProc(message, wParam, lParam);
      // The quote is fetched anew before the merge, since MergeSnapshotBar works from the chart's
      // own copy.
      if (g_pHqDataMgr && m_pStock) g_pHqDataMgr->GetCurrQuote(m_pStock, &m_Quote, nullptr, &m_ExtQuote);
      MergeSnapshotBar(0);
      Repaint();
      return 1;
    case kUmChartQuery:
      return StepHisDay(wParam == 1);
    case kUmActiveCell:
      m_nHostFlag = static_cast<int>(wParam);
      return 1;
    case kUmGetActiveCell:
      return m_nHostFlag != 0 ? 1 : 0;
    case kMsgSnapshotTick:
      if (!m_bDataReady) return 1;
      if (g_pHqDataMgr && m_pStock) g_pHqDataMgr->GetCurrQuote(m_pStock, &m_Quote, nullptr, &m_ExtQuote);
      MergeSnapshotBar(1);
      Repaint();
      return 1;
    case kMsgClearAxisCursor:
      OnKey(kVkEscape, 1);
      return 1;
    case kUmDataWindow:
      // 1: the view was deactivated, the window closes; else Escape in the window.
      if (wParam == 1) CloseDataWindow();
      else OnKey(kVkEscape, 1);
      return 1;
    default:
      // These message numbers are variables, so they cannot be case labels. The test against 0
      // keeps a number that was never set from matching message 0.
      if (message == g_uSendMineMsg && message != 0) {
        ReadMineTitles(static_cast<long>(wParam), static_cast<int>(lParam));
        return 1;
      }
      if (message == g_uReReadGGBWMsg && message != 0) {
        // The announcement layer's marks built again over the bars.
        BuildMineMarks();
        // While a page is still loading the marks are only built; the repaint after the answer
        // shows them.
        if (m_bDataReady && !m_bLoading) Repaint();
        return 1;
      }
      // Everything else: the base unit.
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
