// The analysis views' command map (CUnitView): chart commands handed to the active chart unit,
// the period change, the price adjustment, the locked display dates, the template bindings, the
// display settings every composite view hears (2247), and the commands on the current security.
#include <cstdio>
#include <cstring>

#include "app/marks.h"
#include "app/predicates.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "commdlg/blockdlgs.h"
#include "datastore/classify/names.h"
#include "datastore/classify/stockmarks.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "platform/docview/frame.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/customblocks.h"
#include "toolkit/marktextdlg.h"
#include "toolkit/tradedatepickdlg.h"
#include "trade/modulehost.h"
#include "trade/temodulemgr.h"
#include "units/chartshared.h"
#include "units/comview.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "units/unitview.h"
#include "units/viewmanager.h"

namespace {

// Chart messages of the commands.
constexpr UINT kUmSetWindows = 1145, kUmIndicatorMenu = 1126, kUmAddOverlay = 1127,
               kUmParams = 1128, kUmSubIndicator = 1129, kUmChooseIndicator = 1130,
               kUm1131 = 1131, kUmEditFormula = 1136, kUmFormulaNote = 1137,
               kUmRemoveIndications = 1138, kUmRemoveIndicator = 1141, kUmHistoryReplay = 1142,
               kUmIntervalStat = 1143, kUmPatternSelect = 1144, kUmSendIndicator = 1146,
               kUm1147 = 1147, kUmCoordType = 1148, kUmLogAxis = 1149, kUmAdjust = 1150,
               kUmRemoveOverlays = 1152, kUmMultiDay = 1153, kUmAutoOverlay = 1154,
               kUmSaveTemplate = 1155, kUmApplyTemplate = 1156, kUmTickZstReset = 1160,
               kUmManageTemplates = 1164, kUmZstMainIndicator = 1178,
               kUmZstRemoveMainIndicator = 1179, kUmZstIndicator = 1180, kUmZstEntry = 1181;
// Its wParam is the period's type number, the menu id less 4200, not an index into g_PeriodTable.
constexpr UINT kUmSetPeriodCmd = 1124;
constexpr UINT kMsgSectorsOfSecurity = 6040;   // to the main window, wparam the security
constexpr UINT kMsgOrderPanelOf = 6056;
constexpr UINT kCmdPagePrevious = 6002;       // "向后翻頁"
constexpr int kKindTickZst = 19;
constexpr int kKindGrid = 8;
constexpr int kKindRelatedQuotes = 22;

// The message is queued, so the main window handles it after the calling handler has gone on. With
// no application object, main window or window handle it is dropped silently.
void PostToMain(UINT message, WPARAM w, LPARAM l) {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd()) app->m_pMainWnd->PostMessage(message, w, l);
}

HWND MainHwnd() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
}

// The passing notice of the programmatic-trading frame, when it is loaded.
void Notice(const char* text) {
  if (g_ModuleEntry.pTFrame_ShowNotify)
    g_ModuleEntry.pTFrame_ShowNotify(MainHwnd(), "", ToTradStr(text), 3, 0, 5, 0, 0, 0);
}

}  // namespace

// Training mode and the sandbox are set by the training module and the K-line sandbox.
int g_bTrainingMode = 0;
// The two flags shut each other out: OnSandboxTool refuses while training runs, OnTrainingMode
// while the sandbox runs.
int g_bSandboxRunning = 0;

// Slot 0 is a valid result, so callers must compare with >= 0 and not test for nonzero.
int CUnitView::ActiveKlineSlot() const { return IsKlineKind(m_nActiveUnit) ? m_nActiveUnit : -1; }
int CUnitView::ActiveIntradaySlot() const { return IsIntradayKind(m_nActiveUnit) ? m_nActiveUnit : -1; }
// The live test has to come first: m_nActiveUnit may be -1, and the kind array must not be read at
// that index.
BOOL CUnitView::ActiveIsKind(int kind) const {
  return IsLiveSlot(m_nActiveUnit) && m_nUnitType[m_nActiveUnit] == kind;
}

// The unit runs at once, inside this call, so pointers passed in l need to last only until it
// returns. A result of 0 can mean either that no live unit was active or that the unit itself
// answered 0.
LRESULT CUnitView::ToActive(UINT message, WPARAM w, LPARAM l) {
  CUnitBase* u = IsLiveSlot(m_nActiveUnit) ? m_Slots.pUnit[m_nActiveUnit] : nullptr;
  return u ? u->UnitProc(message, w, l) : 0;
}

void CUnitView::BroadcastToAnalysisViews(UINT message) {
  // The registry may hold null entries, views of other classes and views without a window; all
  // three are passed over. SendMessage waits, so when the loop ends each view reached has handled
  // the message.
  for (CView* v : g_ViewManager.m_views)
    if (v && v->IsKindOf(RUNTIME_CLASS(CUnitView)) && v->GetSafeHwnd()) v->SendMessage(message, 0, 0);
}

// ---- Chart commands ---------------------------------------------------------------------------

void CUnitView::OnKlineDrawStyle(UINT id) {
  if (ActiveKlineSlot() < 0) return;
  // 33762 and 33763 share style 0 and differ by RealUPK, set below. The later ids follow in order:
  // 33765 gives index 3, hence style 2. The table has six entries, so the id must lie in 33762 to
  // 33767.
  static const int kStyle[6] = {0, 0, 1, 2, 3, 4};
  UserSettings.MainZb = kStyle[id - 33762];
  UserSettings.RealUPK = id == 33763 ? 1 : 0;
  ToActive(kUmPaint, 1, 0);
}

void CUnitView::OnUpdateKlineDrawStyle(CCmdUI* ui) {
  ui->Enable(ActiveKlineSlot() >= 0);
  const int style = UserSettings.MainZb;
  // The reverse of the table in OnKlineDrawStyle: style 2 checks 33765, and style 0 needs RealUPK
  // to choose between its two ids. A stored style outside 0 to 4 leaves 33762 checked.
  int checked = 33762;
  if (style == 0) checked = UserSettings.RealUPK ? 33763 : 33762;
  else if (style >= 1 && style <= 4) checked = 33763 + style;
  ui->SetCheck(ui->m_nID == static_cast<UINT>(checked));
}

// Each case repeats the test for the unit kind it needs and otherwise drops the command quietly.
// "kline" admits the K-line kinds, "chart" also the intraday chart.
void CUnitView::OnKlineCommand(UINT id) {
  const BOOL kline = ActiveKlineSlot() >= 0;
  const BOOL chart = kline || ActiveIntradaySlot() >= 0;
  switch (id) {
    case 33035: case 33036: case 33252: case 33253:
      if (kline) ToActive(kUmIndicatorMenu, id, 0);
      return;
    case 33180:
      if (chart) ToActive(kUmAddOverlay, 0, 0);
      return;
    case 571:
      if (chart) ToActive(kUmRemoveOverlays, 0, 0);
      return;
    case 33043:
      if (chart) ToActive(kUmParams, 0, 0);
      return;
    case 33274:
      if (kline) ToActive(kUmChooseIndicator, 0, 0);
      return;
    case 33265:
      if (kline) ToActive(kUm1131, 0, 0);
      return;
    case 33255:
      if (chart) ToActive(kUmEditFormula, 0, 0);
      return;
    case 33062:
      if (chart) ToActive(kUmFormulaNote, 0, 0);
      return;
    case 33038:
      if (kline) ToActive(kUmRemoveIndications, 0, 0);
      return;
    case 33254:
      if (kline) ToActive(kUmRemoveIndicator, 0, 0);
      return;
    case 33181:
      if (!kline) return;
      // The view's paging flag is cleared before the unit is called, so it is already off while
      // the replay starts.
      m_bAutoPage = 0;
      ToActive(kUmHistoryReplay, 1, 0);
      return;
    case 33256: case 919: {
      // Both chart kinds take the same flag, 1 for 919 and 0 for 33256, but through different
      // messages.
      const WPARAM v = id == 919 ? 1 : 0;
      if (kline) ToActive(kUmIntervalStat, v, 0);
      else if (ActiveIntradaySlot() >= 0) ToActive(kUmZstIntervalStat, v, 0);
      return;
    }
    case 33257:
      if (kline) ToActive(kUmPatternSelect, 0, 0);
      return;
    case 33250:
      if (kline) ToActive(kUmSendIndicator, 0, 0);
      return;
    case 33259:
      if (kline) ToActive(kUm1147, 0, 0);
      return;
    case 918:
      // The command reaches the chart as a press of the Tab key, so the chart's key handling does
      // the work.
      if (chart) ToActive(kUmKeyDown, VK_TAB, 0);
      return;
    case 33281:
      // Narrower than the kline test: a live unit of kind 14 does not get this tool.
      if (!ActiveIsKind(1)) return;
      m_bAutoPage = 0;
      ToActive(kUmTrainingTool, 0, 0);
      return;
    case 34104:
      if (ActiveIsKind(1) || ActiveIsKind(14)) ToActive(kUmSaveTemplate, 0, 0);
      return;
    case 35398: case 35399: case 35400:
      // The message is computed from the id: 35398 gives 1178, 35399 gives 1179 and 35400 gives
      // 1180. The three message constants must therefore stay consecutive and in this order.
      if (ActiveIsKind(0)) ToActive(kUmZstMainIndicator + (id - 35398), 0, 0);
      return;
    case 34501:
      if (ActiveIsKind(kKindTickZst)) ToActive(kUmTickZstReset, 0, 0);
      return;
    case 32977:
      // Windows returns the same number for the same registered name, so sender and receiver need
      // to agree on the string alone. Without a suitable chart the frame's assist bar is asked for
      // instead, with 1 here and 0 for 33176.
      if (chart || ActiveIsKind(14)) ToActive(RegisterWindowMessage("ReReadGGBWMessage"), 1, 0);
      else ShowFrameAssistBar(1);
      return;
    case 33176:
      if (chart || ActiveIsKind(14)) ToActive(kUmInfoMineView, 0, 0);
      else ShowFrameAssistBar(0);
      return;
    default:
      return;
  }
}

void CUnitView::OnUpdateKlineCommand(CCmdUI* ui) {
  const BOOL kline = ActiveKlineSlot() >= 0;
  const BOOL chart = kline || ActiveIntradaySlot() >= 0;
  switch (ui->m_nID) {
    case 33181: case 33035: case 33036: case 33274: case 33254: case 33257: case 33252:
    case 33253:
      ui->Enable(kline);
      return;
    case 33043: case 33255: case 33062: case 33180: case 571:
      ui->Enable(chart);
      return;
    // Commands not listed stay enabled whatever unit is active; OnKlineCommand makes its own test
    // when one is chosen.
    default:
      ui->Enable(TRUE);
  }
}

void CUnitView::OnWindowCount(UINT id) {
  // The number sent is the id's distance from 4060, so 4063 sends 3.
  if (ActiveKlineSlot() >= 0) ToActive(kUmSetWindows, id - 4060, 0);
}

void CUnitView::OnAxisScale(UINT id) {
  if (ActiveKlineSlot() < 0) return;
  const int c = static_cast<int>(id - 22210);
  // The new type travels in the message. The program-wide setting is written after the unit
  // returns, so a unit reading MainAxisType while handling this should not expect the new value
  // there.
  ToActive(kUmCoordType, static_cast<WPARAM>(c), 0);
  UserSettings.MainAxisType = c;
}

void CUnitView::OnLogAxis(UINT id) {
  if (ActiveKlineSlot() < 0) return;
  const int log = id == 22216 ? 1 : 0;
  ToActive(kUmLogAxis, static_cast<WPARAM>(log), 0);
  UserSettings.MainAxisStatus = log;
}

void CUnitView::OnUpdateAxis(CCmdUI* ui) {
  ui->Enable(ActiveKlineSlot() >= 0);
  // Five ids stand for the axis types 0 to 4. Any other id handled here belongs to the logarithmic
  // pair, where 22216 stands for on; MainAxisStatus is reduced to 0 or 1 first, so any nonzero
  // value counts as on.
  if (ui->m_nID >= 22210 && ui->m_nID <= 22214)
    ui->SetRadio(static_cast<int>(ui->m_nID - 22210) == UserSettings.MainAxisType);
  else
    ui->SetRadio((ui->m_nID == 22216 ? 1 : 0) == (UserSettings.MainAxisStatus ? 1 : 0));
}

void CUnitView::OnSubIndicator(UINT id) {
  // The id goes through unchanged; the chart, not the view, decides which indicator it names.
  if (ActiveKlineSlot() >= 0) ToActive(kUmSubIndicator, id, 0);
}

void CUnitView::OnDrawingTool(UINT id) {
  // The user drawing tools are the charts' own commands.
  if (ActiveKlineSlot() >= 0 || ActiveIsKind(0)) ToActive(kUmCommand, id, 0);
}

void CUnitView::OnUpdateDrawingTool(CCmdUI* ui) {
  // The chart sets the item's state itself through the pointer in lParam. A 0 from ToActive means
  // nobody took the command, and the item is disabled here.
  if (!(ActiveKlineSlot() >= 0 || ActiveIsKind(0)) ||
      !ToActive(kUmUpdateCommand, 0, reinterpret_cast<LPARAM>(ui)))
    ui->Enable(FALSE);
}

void CUnitView::OnAutoOverlay(UINT id) {
  // Only with no live active unit of a kind other than the intraday chart.
  if (IsLiveSlot(m_nActiveUnit) && m_nUnitType[m_nActiveUnit] != 0) return;
  int* bits = GetChartSharedRefs().autoOverlay;
  // The table below has four entries for 34041 to 34044, so a higher id must stop here, before it
  // is used as an index.
  if (!bits || id > 34044) return;
  // The bits do not follow the id order: 34042 toggles bit 4 and 34043 toggles bit 2.
  // OnUpdateAutoOverlay keeps the same table, and the two must be changed together.
  static const int kBit[4] = {1, 4, 2, 8};
  *bits ^= kBit[id - 34041];
  // Past the first test a live active unit can only be the intraday chart. With no live unit the
  // shared bits are still switched, and there is nobody here to tell.
  if (IsLiveSlot(m_nActiveUnit)) ToActive(kUmAutoOverlay, 0, 0);
}

void CUnitView::OnUpdateAutoOverlay(CCmdUI* ui) {
  const BOOL other = IsLiveSlot(m_nActiveUnit) && m_nUnitType[m_nActiveUnit] != 0;
  const int* bits = GetChartSharedRefs().autoOverlay;
  // With no live active unit the command stays available, as in OnAutoOverlay. The id is tested
  // before the table is read in the next check as well.
  ui->Enable(!other && bits && ui->m_nID <= 34044);
  static const int kBit[4] = {1, 4, 2, 8};
  ui->SetCheck(!other && bits && ui->m_nID <= 34044 && (*bits & kBit[ui->m_nID - 34041]) != 0);
}

void CUnitView::OnTickZstDays(UINT id) {
  if (!ActiveIsKind(kKindTickZst)) return;
  const ChartSharedRefs& r = GetChartSharedRefs();
  // Both shared values are written or neither. 34503 turns several days off and stores 1; 34505
  // turns them on and stores 2.
  if (r.zstMultiDay && r.zstPastDays) {
    *r.zstMultiDay = id == 34503 ? 0 : 1;
    *r.zstPastDays = id == 34503 ? 1 : static_cast<int>(id - 34503);
  }
  ToActive(kUmMultiDay, 0, 0);
}

void CUnitView::OnZstTradeCommand(UINT id) {
  if (ActiveIsKind(0)) ToActive(kUmCommand, id, 0);
}

void CUnitView::OnApplyTemplate(UINT id) {
  // The chart checks the template's index against its table.
  if (ActiveIsKind(1) || ActiveIsKind(14)) ToActive(kUmApplyTemplate, id - 34110, 0);
}

void CUnitView::OnCommonIndicator(UINT id) {
  const int i = static_cast<int>(id - 34160);
  // Two upper limits are needed: the stored count says how many entries are in use, and the array
  // size protects the read if that count is larger.
  if (i < 0 || i >= UserSettings.nOftenUseZb || i >= kMaxOftenUseZb) return;
  // The stored name is a fixed-width field that may fill all its bytes. One extra zeroed byte
  // guarantees the terminator.
  char name[sizeof UserSettings.OftenUseZb[i] + 1] = {};
  std::memcpy(name, UserSettings.OftenUseZb[i], sizeof UserSettings.OftenUseZb[i]);
  UINT message = 0;
  WPARAM number = 0;
  // The message is posted to this view and handled after the command returns. A name that yields
  // no message is ignored.
  if (CommonIndicatorMessage(name, &message, &number)) PostMessage(message, number, 0);
}

void CUnitView::OnZstEntry(UINT id) {
  if (ActiveIsKind(0)) ToActive(kUmZstEntry, id - 35401, 0);
}

void CUnitView::OnRelatedQuotesCommand(UINT id) {
  if (ActiveIsKind(kKindRelatedQuotes)) ToActive(kUmSubKindCmd, id - 3201, 0);
}

void CUnitView::OnSandboxTool() {
  const HWND owner = GetSafeHwnd();
  if (g_bTrainingMode) {
    AppMessageBox(owner, "请先关闭训练模式!", MB_ICONINFORMATION);
    return;
  }
  if (ActiveKlineSlot() < 0) {
    AppMessageBox(owner, "请选中分析图单元,在分析图中使用此功能!", MB_ICONWARNING);
    return;
  }
  m_bAutoPage = 0;
  ToActive(kUmReplayTool, 0, 0);
}

void CUnitView::OnTrainingMode() {
  const HWND owner = GetSafeHwnd();
  if (g_bSandboxRunning) {
    AppMessageBox(owner, "请先关闭沙盘推演等功能!", MB_ICONINFORMATION);
    return;
  }
  if (ActiveKlineSlot() < 0) return;
  // Paging goes off before the module is looked up, so it stays off even when the module turns out
  // not to be installed.
  m_bAutoPage = 0;
  const TEModuleEntry* learn = g_TEModuleMgr.FindModule("Learn");
  if (!learn || !learn->pShowFunc) {
    AppMessageBox(owner, "没有安装训练模式相关模块!", MB_ICONWARNING);
    return;
  }
  const int period = GetActiveKlinePeriod();
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(GetCurrentSecurity()) : nullptr;
  // Day data is ensured before the module opens, and just for a known security on a day-type
  // period. When the code table has no date yet, ServerDate is used.
  if (s && period >= 0 && period < g_nPeriodCount && IsDayPeriod(g_PeriodTable[period].type)) {
    EnsureLocalDayData(s->nMarket, s->Code, g_lCodeTableDate > 0 ? g_lCodeTableDate : ServerDate);
  }
  learn->pShowFunc(GetSafeHwnd(), 0, nullptr, 0);
}

// ---- The period change ------------------------------------------------------------------------

void CUnitView::OnPeriodCommand(UINT id) {
  // p is the period's type and index its row in g_PeriodTable. The units receive p, while the
  // function number below is built from index. A type without a row ends the command.
  const int p = static_cast<int>(id - 4200);
  const int index = FindPeriodIndex(p, FALSE);
  if (index < 0) return;
  // Stays null for a custom layout even if the object is a CComView, which switches off both the
  // intraday branch and the pending period below.
  auto* com = m_bCustomLayout ? nullptr : dynamic_cast<CComView*>(this);
  const int locked = IsLayoutLockedView();
  if (!locked) {
    if (com && ActiveIntradaySlot() >= 0) {
      // An intraday chart has no period to change, so the view asks for another function instead:
      // row 3 posts 804. The return also leaves m_nPendingPeriod untouched.
      PostMessage(kMsgShowFunc, static_cast<WPARAM>(index + 801), 0);
      return;
    }
    if (ActiveKlineSlot() >= 0) ToActive(kUmSetPeriodCmd, static_cast<WPARAM>(p), 0);
  } else {
    // This is queued while the units below are called directly, so they change period before the
    // main window sees the command.
    if (locked == 1) PostToMain(WM_COMMAND, 33299, 0);
    // In a locked layout every unit up to the first empty slot gets the period, whatever its kind
    // and whichever is active.
    for (int i = 0; i < m_Slots.nCount && m_Slots.pUnit[i]; ++i)
      m_Slots.pUnit[i]->UnitProc(kUmSetPeriodCmd, static_cast<WPARAM>(p), 0);
  }
  // Recorded even when no K-line unit was active to take the period, but not after the intraday
  // branch.
  if (com) com->m_nPendingPeriod = p;
}

void CUnitView::OnUpdatePeriodCommand(CCmdUI* ui) {
  const auto* com = m_bCustomLayout ? nullptr : dynamic_cast<const CComView*>(this);
  if (com && ActiveIntradaySlot() >= 0) {
    // Each period can be chosen from the intraday chart, but none is in force there, so none is
    // checked.
    ui->Enable(TRUE);
    ui->SetCheck(FALSE);
    return;
  }
  const int index = GetActiveKlinePeriod();
  ui->Enable(index >= 0);
  ui->SetCheck(index >= 0 && index < g_nPeriodCount &&
               ui->m_nID == 4200u + g_PeriodTable[index].type);
}

int CUnitView::GetActiveKlinePeriod() {
  const int slot = ActiveKlineSlot();
  // The result is a row of g_PeriodTable, not a period type; callers check its range before
  // reading the table.
  return slot >= 0 ? m_Slots.pUnit[slot]->GetPeriodIndex() : -1;
}

// ---- Price adjustment ---------------------------------------------------------------------------

void CUnitView::OnAdjustCommand(UINT id) {
  const int i = static_cast<int>(id - 33095);
  if (g_bTrainingMode) {
    Notice("训练模式下,不能人工设置复权.");
    return;
  }
  // The menu order differs from the mode numbers: 33096 gives i = 1 and mode 2, backward, while
  // 33097 gives i = 2 and mode 1, forward.
  static const int kModeOf[4] = {0, 2, 1, 3};
  const int m = kModeOf[i];
  const ChartSharedRefs& r = GetChartSharedRefs();
  if (i == 0) {
    m_nAdjustMode = 0;
  } else if (i == 1 || i == 2) {
    m_nAdjustMode = m_nAdjustMode == m ? 0 : m;
  } else if (m_nAdjustMode == 3) {
    m_nAdjustMode = 0;
  } else {
    // The fixed point: mode 3 once the dialog took its date; Cancel changes nothing.
    if (!r.runFixedAdjust || r.runFixedAdjust(this) != IDOK) return;
    m_nAdjustMode = 3;
  }
  // The fixed point counts as backward when its shared direction is 1. Choosing a mode that was in
  // force has already set the mode to 0, so no warning appears then.
  if (m_nAdjustMode == 2 || (m_nAdjustMode == 3 && r.adjustDirection && *r.adjustDirection == 1))
    AppMessageBox(GetSafeHwnd(),
                  "注意：当前操作将进行后复权(不推荐).\r\n\r\n后复权时,最新分析数据不进行盘中动态维护.",
                  MB_ICONINFORMATION);
  // Each live K-line unit with a place gets the mode chosen; the unit toggles the program's
  // default from i to the mode, leaving it at the mode. Chosen again while in force, the view's
  // own mode returns to none and the units are told to drop it too (1150 with 0). The fixed point's
  // date is taken already: lParam 1 tells the units not to ask for it again.
  const int sent = m_nAdjustMode == 0 ? 0 : m;
  for (int s = 0; s < m_Slots.nCount; ++s) {
    if (!IsKlineKind(s) || m_rcUnit[s].IsRectEmpty()) continue;
    // Preset anew for each unit, since the unit before has already toggled the shared value. With
    // 33096 newly chosen, each unit finds 1 here and receives mode 2; when a mode is dropped, it
    // finds 0 and receives 0.
    if (r.adjustMode) *r.adjustMode = sent == 0 ? 0 : i;
    m_Slots.pUnit[s]->UnitProc(kUmAdjust, static_cast<WPARAM>(sent), sent == 3 ? 1 : 0);
  }
}

void CUnitView::OnUpdateAdjust(CCmdUI* ui) {
  ui->Enable(ActiveKlineSlot() >= 0);
  static const int kModeOf[4] = {0, 2, 1, 3};
  ui->SetCheck(ActiveKlineSlot() >= 0 && kModeOf[ui->m_nID - 33095] == m_nAdjustMode);
}

// ---- Locked display dates -------------------------------------------------------------------------

void CUnitView::OnLockDate(UINT id) {
  if (g_bTrainingMode) {
    Notice("训练模式下,不能人工锁定显示时段.");
    return;
  }
  const ChartSharedRefs& r = GetChartSharedRefs();
  LONG* date = id == 33152 ? r.lockStart : r.lockEnd;
  if (!date) return;
  // The dates last picked are kept for the whole run and shared by all views. The start is first
  // offered as 20000101; the 0 of the end makes the dialog offer the current date.
  static LONG s_lastStart = 20000101, s_lastEnd = 0;
  // The command is a toggle: a date in force is cleared without asking, and the dialog opens only
  // when none is set.
  if (*date) {
    *date = 0;
  } else {
    CTradeDatePickDlg dlg(GetSafeHwnd() ? this : nullptr);
    LONG& last = id == 33152 ? s_lastStart : s_lastEnd;
    const LONG today = g_lCodeTableDate > 0 ? g_lCodeTableDate : CTradeDatePickDlg::Today();
    dlg.m_strCaption = id == 33152 ? "请选择锁定显示的开始日期" : "请选择锁定显示的截止日期";
    dlg.m_lDate1 = last ? last : today;
    // Cancel leaves before the broadcast, with both the lock and the remembered date unchanged.
    if (dlg.DoModal() != IDOK) return;
    // Locking the end at the trading date itself locks nothing.
    if (id == 33153 && dlg.m_lDate1 == today) return;
    *date = dlg.m_lDate1;
    last = dlg.m_lDate1;
  }
  // The locked dates are shared by the program, so the other analysis views must hear of setting
  // and clearing too.
  BroadcastToAnalysisViews(kUmLockDates);
}

void CUnitView::OnUpdateLockDate(CCmdUI* ui) {
  const ChartSharedRefs& r = GetChartSharedRefs();
  const LONG* date = ui->m_nID == 33152 ? r.lockStart : r.lockEnd;
  ui->Enable(date && !g_bTrainingMode);
  ui->SetCheck(date && *date != 0);
}

// ---- Template bindings ---------------------------------------------------------------------------

void CUnitView::OnTemplateBinding(UINT id) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(GetCurrentSecurity()) : nullptr;
  const ChartSharedRefs& refs = GetChartSharedRefs();
  const bool chart = ActiveIsKind(1) || ActiveIsKind(14);
  // Template management needs no security, so it is handled before the test for one.
  if (id == 34107) {
    if (refs.runTemplateDlg && refs.runTemplateDlg(this, FALSE, nullptr, nullptr) == IDOK && chart)
      ToActive(kUmManageTemplates, 0, 0);
    return;
  }
  if (!s) return;
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  // A cancelled binding keeps the security's old one.
  const TemplateBindingList before = g_TemplateBindings;
  // The old binding goes before the limit is tested. With a full list, a security that is already
  // bound thus frees its own place and can be bound again.
  RemoveTemplateBindings(g_TemplateBindings, s->nMarket, code);
  // For 34106 the removal was the whole task, so the saved list is not put back.
  if (id == 34106) return;
  if (g_TemplateBindings.count >= kMaxTemplateBindings) {
    char text[160];
    std::snprintf(text, sizeof text, "最多允许将%d只品种绑定到模板!\r\n请使用模板管理功能整理!",
                  kMaxTemplateBindings);
    AppMessageBox(GetSafeHwnd(), text, MB_ICONWARNING);
    g_TemplateBindings = before;
    return;
  }
  // Stays -1 unless the dialog reports a template, and then nothing is applied to the chart below.
  int bound = -1;
  if (!refs.runTemplateDlg || refs.runTemplateDlg(this, TRUE, s, &bound) != IDOK) {
    g_TemplateBindings = before;
    return;
  }
  if (chart && bound >= 0) {
    ToActive(kUmApplyTemplate, static_cast<WPARAM>(bound), 0);
    ToActive(kUmPaint, 0, 0);
  }
}

// ---- Display settings of every composite view -----------------------------------------------------

void CUnitView::OnZstAxisKind(UINT id) {
  // 33234 steps through the three kinds, 0 to 1 to 2 and back to 0; the other ids choose directly,
  // 33196 giving 1.
  if (id == 33234)
    UserSettings.ZSTAxis = (UserSettings.ZSTAxis + 1) % 3;
  else
    UserSettings.ZSTAxis = static_cast<int>(id - 33195);
  BroadcastToAnalysisViews(kUmDisplayOptions);
}

void CUnitView::OnFlipAxis(UINT id) {
  const ChartSharedRefs& r = GetChartSharedRefs();
  int* flip = id == 33185 ? r.zstFlip : r.fxtFlip;
  if (!flip) return;
  *flip = !*flip;
  BroadcastToAnalysisViews(kUmDisplayOptions);
}

void CUnitView::OnAverageWithMainIndicator() {
  UserSettings.ShowAverage_ZBMain = !UserSettings.ShowAverage_ZBMain;
}

void CUnitView::OnUpdateDisplaySetting(CCmdUI* ui) {
  const ChartSharedRefs& r = GetChartSharedRefs();
  switch (ui->m_nID) {
    case 33195: case 33196: case 33197:
      ui->SetRadio(static_cast<int>(ui->m_nID - 33195) == UserSettings.ZSTAxis);
      return;
    case 33185: ui->SetCheck(r.zstFlip && *r.zstFlip); return;
    case 33186: ui->SetCheck(r.fxtFlip && *r.fxtFlip); return;
    case 35397: ui->SetCheck(UserSettings.ShowAverage_ZBMain != 0); return;
    // Paging belongs to this one view, unlike the settings above, which are shared by the program.
    case 115: ui->SetCheck(m_bAutoPage != 0); return;
    default: ui->Enable(TRUE);
  }
}

// ---- The current security -------------------------------------------------------------------------

void CUnitView::OnSecurityCommand(UINT id) {
  const int gp = GetCurrentSecurity();
  StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(gp) : nullptr;
  const BOOL grid = ActiveIsKind(kKindGrid) || ActiveIsKind(45);
  switch (id) {
    case 559:
      if (!s) {
        AppMessageBox(GetSafeHwnd(), "无当前品种，不能使用此功能。", MB_ICONINFORMATION);   // rights text 1020
        return;
      }
      PostToMain(kMsgSectorsOfSecurity, static_cast<WPARAM>(gp), 0);
      return;
    case 32792: case 32793:
      // A grid handles the two add commands itself, even when the view has no current security.
      if (grid) {
        ToActive(kUmCommand, id, 0);   // the grid's own add-to-sector and add-to-my-stocks
      } else if (s) {
        if (id == 32792) ShowAddToBlockDlg(gp);
        else AddToZxg(gp);
      }
      Invalidate(FALSE);
      // The class test is what makes the cast below valid, since this handler also runs in other
      // derived views.
      if (id == 32793 && IsKindOf(RUNTIME_CLASS(CComView)))
        static_cast<CComView*>(this)->RefreshToolStrip();
      if (g_bZxgNoticeSwitch) PostToMain(4054, 0, 0);
      return;
    case 32794:
      // The view is repainted and paged only when the dialog returns nonzero. The paging command
      // is posted, so it runs after this handler has ended.
      if (s && ShowGpInBlocksDlg(gp)) {
        Invalidate(FALSE);
        PostMessage(WM_COMMAND, kCmdPagePrevious, 0);
      }
      return;
    case 34500:
      if (s) PostToMain(kMsgOrderPanelOf, static_cast<WPARAM>(gp), 0);
      return;
    case 34502:   // the lightning chart, or back to the intraday chart from it
      OpenFrameFunc(2, g_bLightningMode ? 501 : 508);
      return;
    case 649: PostToMain(WM_COMMAND, 622, 0); return;
    case 650: PostToMain(WM_COMMAND, 647, 0); return;
    case 651: PostToMain(WM_COMMAND, 9298, 0); return;
    case 1552:
      // The close is posted, not sent, so the frame and this view still exist while GoBack runs.
      if (CFrameWnd* f = GetParentFrame()) f->PostMessage(WM_CLOSE, 0, 0);
      g_ViewManager.GoBack();
      return;
    case 115: {
      // Confirmation is asked when switching on, never when switching off; a refusal leaves the
      // flag as it was.
      if (!m_bAutoPage && !ConfirmAutoPage(GetSafeHwnd())) return;
      m_bAutoPage = !m_bAutoPage;
      // The flag is changed first, so grid units that look at it while handling 115 find the new
      // state.
      for (int i = 0; i < m_Slots.nCount; ++i)
        if (m_Slots.pUnit[i] && IsSlotUsable(i, kSlotLiveWithKind) && m_nUnitType[i] == kKindGrid)
          m_Slots.pUnit[i]->UnitProc(kUmCommand, 115, 0);
      return;
    }
    default:
      return;
  }
}

void CUnitView::OnMarkCommand(UINT id) {
  StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(GetCurrentSecurity()) : nullptr;
  if (!s) return;
  // 33781 clears the mark, 33782 to 33787 set marks 1 to 6, and 33788 opens the text dialog.
  // Cancelling that dialog skips the repaint below.
  if (id == 33781) {
    SetGpMark(s, 0);
  } else if (id == 33788) {
    if (EditGpMarkText(this, s) != IDOK) return;
  } else {
    SetGpMark(s, static_cast<int>(id - 33781));
  }
  // Just the units of kind 2 in this view are repainted; the mark itself is stored with the
  // security.
  for (int i = 0; i < m_Slots.nCount; ++i)
    if (m_Slots.pUnit[i] && m_nUnitType[i] == 2) m_Slots.pUnit[i]->UnitProc(kUmPaint, 0, 0);
}
