// FXT_UNIT's context menu (resource 472: the sub-menu of the point, the templates and periods put
// in), the right button's drag box, the window count with the two-window mode, and the indicator
// templates applied, bound to a security and undone.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings/periodtable.h"
#include "app/util/appmsgbox.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/classify/stockpreds.h"
#include "drawing/selfline.h"
#include "formula/formulaglue.h"
#include "formula/selectindexdlg.h"
#include "datastore/classify/stockclass.h"
#include "login/userrights.h"
#include "trade/handover.h"
#include "trade/lineorderdlg.h"
#include "kline/fxtband.h"
#include "kline/fxttemplates.h"
#include "kline/fxtunit.h"
#include "platform/ctl/menu.h"
#include "platform/docview/winapp.h"
#include "platform/win/commctrl.h"
#include "platform/wnd/wnd.h"
#include "units/padmenus.h"
#include "units/relatedtabs.h"
#include "units/unitmsg.h"

namespace {

// Builds the chart's right-click menu and carries out the commands that change its windows,
// templates and indicators. A right press starts a pan, a date drag or a box; on release that
// gesture, or a hit test, picks a position in the menu resource, and the popup found there is
// adjusted before it is shown. Positions 100 and 101 stand for popup 2 with extra changes. Window
// commands work from a table of indicator names, so windows can be closed, covered by a template
// and rebuilt later. Names and counts must be saved before they are overwritten.
constexpr UINT kMenuChart = 472;
constexpr UINT kCmdEditFormulaItem = 33255, kCmdRemoveIndicatorItem = 33254, kCmdRemoveSystemItem = 33259;
constexpr UINT kCmdPatternSelect = 33257, kCmdAllPatterns = 33258, kCmdLockLine = 4199, kCmdDeleteLine = 4195;
// The test is strictly greater, so a box 10 pixels wide still gets the ordinary menu and one of 11
// gets the box's own.
constexpr int kBoxMenuWidth = 10;     // a wider right-drag box shows the box's own menu
constexpr int kDateStrip = 16;

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Charts of these styles keep a fixed set of windows here: window counts, templates and class
// layouts all return early for them.
bool IsCompactKind(int style) { return style == 101 || style == 120 || style == 122; }

// The period list of the menu: the placeholder's group emptied and filled.
void FillPeriods(CMenu* group, BOOL chartKinds) {
  if (group) FillPeriodMenu(group, chartKinds);
}

void FillTemplates(CMenu* group) {
  // With no templates the separator is left out too, so the popup does not end in a bare line.
  if (!group || g_FxtTemplates.empty()) return;
  group->AppendMenu(MF_SEPARATOR);
  for (size_t i = 0; i < g_FxtTemplates.size() && i < static_cast<size_t>(kMaxIndexTemplates); ++i) {
    // One byte longer than the field and zeroed, so a name filling the whole field is still
    // terminated.
    char name[sizeof g_FxtTemplates[i].head + 1] = {};
    std::memcpy(name, g_FxtTemplates[i].head, sizeof g_FxtTemplates[i].head);
    group->AppendMenu(MF_STRING, kFxtCmdTemplateFirst + static_cast<UINT>(i), ToTradStr(name));
  }
}

// Entry i of the common-indicator list, ended inside its field; "" past the list.
std::string CommonIndicatorName(int i) {
  // The stored count comes from settings and is clamped, so a bad value cannot index past the
  // list.
  const int n = std::clamp(UserSettings.nOftenUseZb, 0, kMaxOftenUseZb);
  if (i < 0 || i >= n) return std::string();
  // strnlen stops at the field's end, because a name of full length has no terminator.
  return std::string(UserSettings.OftenUseZb[i], strnlen(UserSettings.OftenUseZb[i], kZbNameSize));
}

// The common indicators after the sub-chart chooser's items, one command each from 33996.
void FillCommonIndicators(CMenu* group) {
  if (!group) return;
  // Finds the position just after the add-sub-chart item. Without that item the popup is left
  // unchanged.
  int at = -1;
  for (int i = 0; i < static_cast<int>(group->GetMenuItemCount()); ++i)
    if (group->GetMenuItemID(i) == kCmdAddSub) at = i + 1;
  if (at < 0) return;
  // The ids between the two commands bound how many entries fit; one more would collide with
  // kCmdSubIndicatorMain.
  const int count = static_cast<int>(kCmdSubIndicatorMain - kCmdCommonFirst);
  for (int i = 0; i < count; ++i) {
    const std::string name = CommonIndicatorName(i);
    // An empty entry is skipped but its id is not reused. If entry 1 is empty, entry 2 still gets
    // kCmdCommonFirst + 2, which ChooseWindowIndicator turns back into index 2.
    if (name.empty()) continue;
    group->InsertMenu(static_cast<UINT>(at++), MF_BYPOSITION | MF_STRING, kCmdCommonFirst + static_cast<UINT>(i),
                      ToTradStr(name.c_str()));
  }
}

void CopyName14(char* to, const char* from) {
  // Cuts the name to kFxtNameSize - 1 bytes and always terminates it; a null source gives an empty
  // name.
  std::snprintf(to, kFxtNameSize, "%.*s", kFxtNameSize - 1, from ? from : "");
}

}  // namespace

// Maps the kind of the object hit to a menu position. The expert and colour K-line kinds get 100
// or 101 only while such a system is shown, otherwise the plain indicator menu 2. A K-line in
// window 0 gives 7 when it is an overlay named OVERLAPK and 1 otherwise; in another window it
// gives 2.
int FxtMenuAreaOf(int window, int kind, const char* name, bool systemShown) {
  switch (kind) {
    case 30:
      return 6;
    case kFxtGbbq: case kFxtGgbw: case kFxtFc: case kFxtCjmx: case kFxtDsdiv: case kFxtSign:
    case kFxtLocalData:
      return 1;
    case kFxtExpert:
      return systemShown ? 100 : 2;
    case kFxtColorK:
      return systemShown ? 101 : 2;
    case kFxtKLine:
      if (window != 0) return 2;
      return name && std::strcmp(name, "OVERLAPK") == 0 ? 7 : 1;
    default:
      return 2;
  }
}

// Adjusts a freshly loaded popup in place. The caller loads the menu anew for each click, so items
// deleted or renamed here do not carry over to the next one.
void PrepareFxtMenu(CMenu* sub, int position, bool secondPeriod, bool lockedLine) {
  if (!sub) return;
  if (position == 8) {
    // Second periods lose the two pattern commands from the box menu.
    if (secondPeriod) {
      sub->DeleteMenu(kCmdPatternSelect, MF_BYCOMMAND);
      sub->DeleteMenu(kCmdAllPatterns, MF_BYCOMMAND);
    }
  } else if (position == 100 || position == 101) {
    const bool expert = position == 100;
    sub->ModifyMenu(kCmdEditFormulaItem, MF_BYCOMMAND | MF_STRING, kCmdEditFormulaItem,
                    ToTradStr(expert ? "修改专家系统公式\tAlt+S" : "修改五彩K线公式\tAlt+S"));
    // The ordinary remove command goes, and the system's own remove command takes the top place.
    sub->DeleteMenu(kCmdRemoveIndicatorItem, MF_BYCOMMAND);
    sub->InsertMenu(0, MF_BYPOSITION | MF_STRING, kCmdRemoveSystemItem,
                    ToTradStr(expert ? "删除专家系统指示\tDel" : "删除五彩K线\tDel"));
  } else if (position == 5) {
    FillPeriods(sub, TRUE);
  } else if (position == 0 || position == 1) {
    // The items go into the nested popup, so the positions 4, 6 and 11 used below do not shift.
    // The period list sits at 6 in the sub-chart menu and at 11 in the main one.
    if (position == 0) FillCommonIndicators(sub->GetSubMenu(2));
    FillTemplates(sub->GetSubMenu(4));
    FillPeriods(sub->GetSubMenu(position == 0 ? 6 : 11), FALSE);
  } else if (position == 6 && lockedLine) {
    sub->ModifyMenu(kCmdLockLine, MF_BYCOMMAND | MF_STRING, kCmdLockLine, ToTradStr("解锁画线"));
    sub->DeleteMenu(kCmdDeleteLine, MF_BYCOMMAND);
  }
}

// Returns the menu position for a point in view coordinates, or -1 outside every window. The order
// of tests decides overlaps: the period label first, then the strip right of window 0's plot,
// drawn lines, chart objects, and last the empty background.
int FXT_UNIT::HitTestMenuArea(int vx, int vy) {
  const int x = vx - m_rcUnit.left, y = vy - m_rcUnit.top;
  if (Inside(m_rcPeriodLabel, x, y)) return 5;
  if (m_nWindows > 0) {
    const RECT& r0 = m_Win[0].rect;
    if (y >= r0.top && y < r0.bottom && x >= m_Win[0].plot.right && x < m_rcLocal.right) return 4;
  }
  const int w = WindowAt(x, y, false);
  if (w < 0) return -1;
  if (HitTestSelfLines(w, x, y) >= 0) {
    // Hitting a line here only chooses the menu, so no drag may be left running from it.
    m_bLineDrag = 0;
    return 6;
  }
  if (!HitTestObject(x, y)) return w == 0 ? 1 : 0;
  // The slot is checked against the window's count before use; without a valid slot the kind
  // recorded for the selection decides alone.
  const FxtIndicator* ind =
      m_nSelSlot >= 0 && m_nSelSlot < m_Win[w].count ? m_Win[w].ind[m_nSelSlot] : nullptr;
  return FxtMenuAreaOf(w, ind ? ind->kind : m_bySelKind, ind ? ind->name : nullptr, m_pExpert || m_pColorK);
}

// Starts one of three gestures and confines the mouse to its area: a pan in pan mode, a date drag
// in the bottom 16 pixels, or else a selection box. ShowContextMenu ends whichever one was started
// and frees the mouse.
int FXT_UNIT::OnRightButtonDown(int vx, int vy) {
  const int x = vx - m_rcUnit.left, y = vy - m_rcUnit.top;
  m_bRightDown = 1;
  m_nAnchorBar = -1;
  const int bar = XToBarOffset(x);
  if (m_bPanMode) {
    const int w = WindowAt(x, y, false);
    if (w >= 0) ClipMouse(&m_Win[w].rect);
    m_nPanField |= kPanDragging;
    // The anchor is an index into the loaded bars, not an offset on screen: with m_nFirst 200 and
    // the pointer over offset 15 it is 215.
    m_nAnchorBar = m_nFirst + bar;
  } else if (y >= m_Rect.bottom - kDateStrip && y < m_Rect.bottom && x >= m_Rect.left && x < m_Rect.right - m_nBand) {
    const RECT strip{m_Rect.left, m_Rect.bottom - kDateStrip, m_Rect.right - m_nBand, m_Rect.bottom};
    ClipMouse(&strip);
    m_nAnchorBar = m_nFirst + bar;
    m_bDateDrag = 1;
  } else {
    if (m_bBox || m_bBoxCorner) {
      m_bBox = m_bBoxCorner = 0;
      Repaint();
    }
    if (!ReplayBehind()) {
      const int w = WindowAt(x, y, true);
      if (w >= 0) {
        ClipMouse(&m_Win[w].plot);
        m_bBox = 1;
        // Both corners start at the press point and the corner flag stays off, so a click without
        // movement does not count as a box.
        m_bBoxCorner = 0;
        m_ptBoxAnchor = m_ptBoxCorner = POINT{x, y};
      }
    }
  }
  m_ptRightDown = POINT{x, y};
  return 1;
}

int FXT_UNIT::ShowContextMenu(int vx, int vy) {
  // Comes before every return, otherwise a press that ends in a pan or an error would leave the
  // mouse confined.
  ClipMouse(nullptr);
  // A pan or date drag ends here without a menu; its anchors are reset so that the next press
  // starts afresh.
  if (m_bPanMode || m_bDateDrag) {
    m_nPanField &= ~kPanDragging;
    m_bDateDrag = 0;
    m_nAnchorBar = m_nAnchorWindow = -1;
    m_bRightDown = 0;
    return 0;
  }
  CMenu menu;
  if (!menu.LoadMenu(kMenuChart)) return -1;
  int position;
  // The width is measured in either direction, so a box dragged leftwards counts as well.
  const bool box = m_bBox && m_bRightDown && m_bBoxCorner && std::abs(m_ptBoxCorner.x - m_ptBoxAnchor.x) > kBoxMenuWidth;
  CMenu* sub = nullptr;
  if (box) {
    position = 8;
    sub = menu.GetSubMenu(8);
    PrepareFxtMenu(sub, 8, IsSecondPeriod(m_nPeriod));
    // The box's bars are the interval its commands work on.
    const int last = std::max(m_nLoaded - 1, 0);
    // The smaller x gives the first mark whatever the drag direction. Both are clamped to the
    // loaded bars, since a box may reach beyond the newest one. The marks outlive the box, whose
    // flags are cleared once the menu closes.
    m_nIntervalMark[0] = std::clamp(m_nFirst + XToBarOffset(std::min(m_ptBoxAnchor.x, m_ptBoxCorner.x)), 0, last);
    m_nIntervalMark[1] = std::clamp(m_nFirst + XToBarOffset(std::max(m_ptBoxAnchor.x, m_ptBoxCorner.x)), 0, last);
  } else {
    position = HitTestMenuArea(vx, vy);
    m_bBox = m_bBoxCorner = 0;
    if (position < 0) {
      m_bRightDown = 0;
      return -1;
    }
    Repaint();
    // 100 and 101 are not real positions in the resource; both use popup 2, which PrepareFxtMenu
    // then alters.
    sub = menu.GetSubMenu(position >= 100 ? 2 : position);
    const bool locked = position == 6 && g_pSelfLineMgr && g_pSelfLineMgr->IsLocked(m_nSelectedLine);
    PrepareFxtMenu(sub, position, false, locked);
  }
  m_bRightDown = 0;
  if (!box && m_bOutputSelected && m_bySelKind == kFxtThunder) return 1;
  if (!sub) return -1;
  Repaint();
  // The main window receives the commands, with the view as a fallback when there is no main
  // window handle.
  CWnd* owner = AfxGetMainWnd();
  if (!owner || !owner->GetSafeHwnd()) owner = m_pView;
  if (!owner || !owner->GetSafeHwnd()) return 1;
  POINT p{vx, vy};
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->ClientToScreen(&p);
  // Set before TrackPopupMenu, which does not return until the menu is closed.
  m_nMenuShown = position;
  sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, p.x, p.y, owner);
  m_bBox = m_bBoxCorner = 0;
  return 1;
}

// ---- Windows ------------------------------------------------------------------------------------

int FXT_UNIT::FirstFormulaSlot(int w) const {
  if (w < 0 || w >= m_nWindows) return -1;
  for (int i = 0; i < m_Win[w].count; ++i)
    if (m_Win[w].ind[i] && (m_Win[w].ind[i]->kind == kFxtTechnical || m_Win[w].ind[i]->kind == kFxtSpecial)) return i;
  return -1;
}

void FXT_UNIT::FillNewWindow(int w, const char* name) {
  // Overwrites the window without releasing anything, so it must already be empty.
  m_Win[w] = FxtWindow{};
  FxtIndicator* ind = nullptr;
  if (name && name[0]) {
    const int no = g_pCalcInterface ? g_pCalcInterface->GetIndexNo(kFxtTechnical, name) : -1;
    // Special charts are searched only when the formula engine does not know the name, so an
    // engine formula wins over a special chart of the same name.
    const int special = no < 0 ? FindFxtSpecialChart(name) : -1;
    if (no >= 0) ind = CreateIndicator(kFxtTechnical, no, m_nGpIndex);
    else if (special >= 0) ind = CreateIndicator(kFxtSpecial, special, m_nGpIndex);
  }
  if (!ind) {
    // A name that no longer names an indicator: the newest closed one, else the next default.
    int pick = PopClosedIndicator();
    if (pick < 0 && g_pCalcInterface) {
      pick = g_pCalcInterface->GetIndexNo(kFxtTechnical, kNewWindowNames[g_nNextNewWindow]);
      // The defaults are handed out in turn across calls; after entry 10 the turn goes back to
      // entry 0.
      g_nNextNewWindow = (g_nNextNewWindow + 1) % 11;
    }
    if (pick >= 0) ind = CreateIndicator(kFxtTechnical, pick, m_nGpIndex);
  }
  if (!ind) return;
  PlaceIndicator(w, m_Win[w].count, ind);
  // Buffers must exist before the calculation, and the indicator's range before the window's. The
  // reserve leaves room for bars appended live.
  AllocIndicatorBuffers(ind, m_nLoaded + m_nReserve);
  CalcIndicator(ind, 0);
  CalcIndicatorRange(ind, m_nFirst);
  CalcWindowRange(w);
}

void FXT_UNIT::ClearFormulaSlots(int w, bool all) {
  // The slots go without closing the window (RemoveIndicator drops a window left empty).
  FxtWindow& win = m_Win[w];
  // Kept slots move down over the dropped ones, so the order holds and no gap opens. Slots T, K, S
  // with T and S dropped become K alone, and the count becomes 1.
  int kept = 0;
  for (int i = 0; i < win.count; ++i) {
    FxtIndicator* ind = win.ind[i];
    // The head of the indicator list is never released, even with all set, because it holds the
    // chart's bars.
    const bool drop = ind && ind != m_pIndicators && (all || ind->kind == kFxtTechnical || ind->kind == kFxtSpecial);
    if (drop) ReleaseIndicator(ind);
    else win.ind[kept++] = ind;
  }
  for (int i = kept; i < win.count; ++i) win.ind[i] = nullptr;
  win.count = static_cast<SHORT>(kept);
}

// Closes windows from the last one down, or opens new ones from the stored names, until n remain.
// Unless keepTwoWindow is set it also ends two-window mode, and then window 1 gets its own
// indicator back.
LRESULT FXT_UNIT::SetWindowCount(int n, BOOL keepTwoWindow) {
  if (IsCompactKind(m_nStyle)) return 0;
  n = std::clamp(n, 1, kFxtWindowNames - 1);
  char(*names)[kFxtNameSize] = Names();
  m_nTemplate[0] = m_nTemplate[1] = -1;
  // Read before the flag is cleared, as the later step on window 1 needs to know that the mode was
  // on.
  const bool wasTwo = m_bZoomed != 0;
  if (!keepTwoWindow) m_bZoomed = 0;
  const int old = m_nWindows;
  // Windows being closed keep their indicator's name; technical ones go on the ring.
  for (int w = old - 1; w >= n; --w) {
    const int s = FirstFormulaSlot(w);
    // Window 1's name is not stored in two-window mode, because what it shows then is borrowed and
    // would replace its own indicator's name.
    if (s >= 0 && w < kFxtWindowNames && !(w == 1 && m_bZoomed)) CopyName14(names[w], m_Win[w].ind[s]->name);
    // Windows and slots are both walked backwards, so the lowest one is pushed last. Going from 5
    // windows to 3 pushes window 4's indicator and then window 3's, and the newest entry belongs
    // to the window that would reopen first.
    for (int i = m_Win[w].count - 1; i >= 0; --i) {
      FxtIndicator* ind = m_Win[w].ind[i];
      if (!ind) continue;
      if (ind->kind == kFxtTechnical) PushClosedIndicator(ind->number);
    }
    ClearFormulaSlots(w, true);
    m_Win[w] = FxtWindow{};
  }
  m_nWindows = static_cast<SHORT>(std::min(old, n));
  for (int w = old; w < n; ++w) {
    // The count rises one at a time, so the window being filled is already inside it.
    m_nWindows = static_cast<SHORT>(w + 1);
    FillNewWindow(w, w < kFxtWindowNames ? names[w] : "");
  }
  m_nWindows = static_cast<SHORT>(n);
  // Window 1 shows the extra indicator in two-window mode, its own again when the mode ends.
  if (n >= 2 && (m_bZoomed || wasTwo) && (m_szZoomName[0] || wasTwo)) {
    // Only the formula slots make way; other kinds in window 1 stay.
    ClearFormulaSlots(1, false);
    const char* name = m_bZoomed ? m_szZoomName : names[1];
    const int no = g_pCalcInterface ? g_pCalcInterface->GetIndexNo(kFxtTechnical, name) : -1;
    const int special = no < 0 ? FindFxtSpecialChart(name) : -1;
    FxtIndicator* ind = no >= 0 ? CreateIndicator(kFxtTechnical, no, m_nGpIndex)
                                : special >= 0 ? CreateIndicator(kFxtSpecial, special, m_nGpIndex) : nullptr;
    if (ind) {
      PlaceIndicator(1, m_Win[1].count, ind);
      AllocIndicatorBuffers(ind, m_nLoaded + m_nReserve);
      CalcIndicator(ind, 0);
      CalcIndicatorRange(ind, m_nFirst);
      CalcWindowRange(1);
    }
  }
  m_nSelWindow = static_cast<SHORT>(std::clamp<int>(m_nSelWindow, 0, n - 1));
  // A count changed under a template must not replace the count that UndoTemplate restores.
  if (!m_bTemplateApplied) m_nWindowsBeforeTemplate = n;
  // The stored count for the security class is left alone in two-window mode and for independent
  // charts, so a temporary 2 does not become the default.
  if (!m_bZoomed && !m_bIndependent && m_nLayoutFamily != 1) UserSettings.ZBWINNUM[m_nLayoutClass] = n;
  m_bNeedLayout = m_bNeedRecalc = 1;
  SetRect(m_rcLocal);
  LayoutButtons();
  Repaint();
  return 1;
}

// Entering keeps window 0 and puts window w's indicator in window 1; leaving restores the earlier
// count. With 4 windows and w = 3, windows 3 and 2 close with their names stored, window 1 shows
// the indicator of 3, and the second call reopens both.
void FXT_UNIT::ToggleTwoWindows(int w) {
  if (!m_bZoomed) {
    if (m_nWindows <= 2) return;
    const int s = FirstFormulaSlot(w);
    if (s < 0) return;
    m_nZoomFrom = m_nSelWindow;
    CopyName14(m_szZoomName, m_Win[w].ind[s]->name);
    // The count, name and source window are saved before the count command, which closes the
    // windows they describe.
    m_nWindowsSaved = m_nWindows;
    m_nZoomWindow = w;
    m_bZoomed = 1;
    UnitProc(kCmdWindowCount, 2, 1);
    return;
  }
  // Written back before the count command, because the windows are refilled from this table.
  // Window 0 is left out, as it was not closed.
  if (m_nZoomWindow >= 1 && m_nZoomWindow < kFxtWindowNames) CopyName14(Names()[m_nZoomWindow], m_szZoomName);
  // The count with lparam 0 ends the mode and gives window 1 its own indicator again.
  UnitProc(kCmdWindowCount, static_cast<WPARAM>(std::max<int>(m_nWindowsSaved, 1)), 0);
  m_szZoomName[0] = 0;
  m_nSelWindow = static_cast<SHORT>(std::clamp<int>(m_nZoomFrom, 0, m_nWindows - 1));
  Repaint();
}

// ---- Templates ----------------------------------------------------------------------------------

void FXT_UNIT::RebuildFromNames() {
  // Frees every indicator and builds the windows again from the name table, the window count and
  // the expert and colour K-line settings. Callers set those first.
  FreeIndicators();
  BuildStandardWindows();
  if (m_pExpert || m_pColorK) RunExpertAndColorK();
  m_nSelWindow = static_cast<SHORT>(std::clamp<int>(m_nSelWindow, 0, std::max<int>(m_nWindows - 1, 0)));
  // Without loaded bars there is nothing to size or calculate yet.
  if (m_nLoaded > 0) {
    ResizeIndicators(m_nLoaded);
    CalcAllIndicators(0);
  }
  m_bNeedLayout = m_bNeedRecalc = 1;
  SetRect(m_rcLocal);
}

// Lays a template over the unit's own names and rebuilds the windows. With bind set the template
// is also recorded as a bound one; reload matters only if the template changes the period.
LRESULT FXT_UNIT::ApplyTemplate(int t, BOOL bind, BOOL reload) {
  if (IsCompactKind(m_nStyle) || t < 0 || t >= static_cast<int>(g_FxtTemplates.size())) return 0;
  const FxtLayoutRecord& rec = g_FxtTemplates[static_cast<size_t>(t)];
  const int windows = rec.windows;
  if (windows < 1 || windows > kFxtLayoutWindows) return 0;
  char(*names)[kFxtNameSize] = Names();
  if (!m_bTemplateApplied) {
    // The unit's own names come back when the template is undone.
    std::memcpy(m_szNamesBeforeTemplate, names, sizeof m_szNamesBeforeTemplate);
    // In two-window mode the current count is only the temporary 2, so the count saved on entering
    // it is kept instead.
    m_nWindowsBeforeTemplate = m_bZoomed ? m_nWindowsSaved : m_nWindows;
    m_bMainShownBeforeTemplate = m_bMainShown;
    m_bTemplateApplied = 1;
  } else {
    // A second template starts from the unit's own names, not from those of the first. A window
    // the new template leaves blank therefore falls back to the unit's own indicator.
    std::memcpy(names, m_szNamesBeforeTemplate, sizeof m_szNamesBeforeTemplate);
  }
  m_bZoomed = 0;
  m_szZoomName[0] = 0;
  for (int w = 0; w < windows; ++w) {
    char name[33] = {};
    std::memcpy(name, rec.names[w], 32);
    if (name[0]) CopyName14(names[w], name);
  }
  if (rec.names[0][0]) m_bMainShown = 1;
  m_nTemplate[0] = t;
  m_nTemplate[1] = bind ? t : -1;
  m_nWindows = static_cast<SHORT>(windows);
  const int period = rec.period;
  // An unknown period in the record is ignored and the chart keeps its current one.
  const bool newPeriod = FindPeriodIndex(period, FALSE) >= 0 && period != m_nPeriod;
  // Taken before the period changes, so that bars are reloaded only for a chart that already had
  // data.
  const bool ready = m_bDataReady != 0;
  if (newPeriod) {
    ChangePeriod(period, FALSE);
    m_byBasePeriod = static_cast<BYTE>(period);
  }
  RebuildFromNames();
  // A security change loads its bars next; a template chosen on a chart loads them now.
  if (reload && newPeriod && ready) ChangePeriod(m_nPeriod, TRUE);
  LayoutButtons();
  Repaint();
  return 1;
}

// Restores the names, the main chart's visibility and the count saved by the first ApplyTemplate.
// Without a template it returns 0 and changes nothing.
LRESULT FXT_UNIT::UndoTemplate() {
  if (!m_bTemplateApplied) return 0;
  std::memcpy(Names(), m_szNamesBeforeTemplate, sizeof m_szNamesBeforeTemplate);
  m_bMainShown = m_bMainShownBeforeTemplate;
  m_bTemplateApplied = 0;
  m_bZoomed = 0;
  m_szZoomName[0] = 0;
  m_nTemplate[0] = m_nTemplate[1] = -1;
  m_nCursorBar = -1;
  m_nWindows = static_cast<SHORT>(std::clamp(m_nWindowsBeforeTemplate, 1, kFxtWindowNames - 1));
  RebuildFromNames();
  LayoutButtons();
  return 1;
}

// Shows the template bound to this security, or undoes the current one when none is found, so a
// template does not follow the user to the next security.
bool FXT_UNIT::ApplyBoundTemplate() {
  if (IsCompactKind(m_nStyle) || !m_pStock) return false;
  char code[sizeof m_pStock->Code + 1] = {};
  std::memcpy(code, m_pStock->Code, sizeof m_pStock->Code);
  const int t = FindBoundTemplate(m_pStock->nMarket, code);
  if (t >= 0) UnitProc(kCmdApplyTemplate, static_cast<WPARAM>(t), kTemplateBoundOnShow);
  else UnitProc(kCmdUndoTemplate, 0, 0);
  return t >= 0;
}

int FXT_UNIT::LayoutClassOf(int index) const {
  // Class codes index the per-class settings arrays, so one outside the range is moved to the
  // nearest end: -1 becomes 0.
  return std::clamp(GetSecurityClassCode(index), 0, kSecurityGroups - 1);
}

void FXT_UNIT::AfterSecurityChange(int previousClass) {
  // Without a valid security index the previous class stands, so nothing counts as changed.
  const int cls = m_nGpIndex >= 0 ? LayoutClassOf(m_nGpIndex) : previousClass;
  const bool changed = cls != previousClass;
  if (changed) RemoveOverlays();
  // Set before the class command below, because ChangeLayoutClass reads the new class from this
  // field and gets only the old one as an argument.
  m_nLayoutClass = cls;
  if (IsCompactKind(m_nStyle) || !m_pStock) return;
  char code[sizeof m_pStock->Code + 1] = {};
  std::memcpy(code, m_pStock->Code, sizeof m_pStock->Code);
  // The new class's windows come in first even under a binding, so that the names the template
  // covers (and saves back when the class changes again) are this class's.
  const bool classWindows = changed && !m_bIndependent && m_nLayoutFamily != 1;
  if (classWindows) UnitProc(kCmdLayoutClass, static_cast<WPARAM>(previousClass), 0);
  // A binding naming a missing template undoes.
  if (FindTemplateBinding(m_pStock->nMarket, code)) ApplyBoundTemplate();
  else if (!classWindows) UnitProc(kCmdUndoTemplate, 0, 0);
}

// Stores the layout under the class being left, then loads the one of the class being entered.
// Saving has to be finished first, as both use the same name table.
LRESULT FXT_UNIT::ChangeLayoutClass(int previousClass) {
  if (IsCompactKind(m_nStyle) || m_bIndependent || m_nLayoutFamily == 1) return 0;
  const int cls = m_nLayoutClass;
  if (previousClass < 0 || previousClass >= kSecurityGroups || cls == previousClass) return 0;
  UserSettingsRec& s = UserSettings;
  // The previous class keeps the unit's own windows: those before a template, not the template's.
  const bool templ = m_bTemplateApplied != 0;
  char(*own)[kFxtNameSize] = templ ? m_szNamesBeforeTemplate : m_szNames;
  CopyName14(s.FirstChartZb[previousClass], own[0]);
  // Window 0 has its own setting, so the list for the others is shifted by one: window 3 is stored
  // in entry 2.
  for (int j = 1; j < kFxtWindowNames; ++j) CopyName14(s.FavUseZb[previousClass][j - 1], own[j]);
  // Two-window mode without a template stores no count, which leaves the class's earlier number in
  // place.
  if (templ) s.ZBWINNUM[previousClass] = m_nWindowsBeforeTemplate;
  else if (!m_bZoomed) s.ZBWINNUM[previousClass] = m_nWindows;
  char colorK[kFxtNameSize], expert[kFxtNameSize];
  GetExpertAndColorK(colorK, expert);
  CopyName14(s.LastKLine[previousClass], colorK);
  CopyName14(s.LastExp[previousClass], expert);

  // The new class's names, count and system formulas (both gone when it names neither; the class
  // names stay as they are).
  CopyName14(m_szNames[0], s.FirstChartZb[cls]);
  for (int j = 1; j < kFxtWindowNames; ++j) CopyName14(m_szNames[j], s.FavUseZb[cls][j - 1]);
  if (KindCode() != 120) SetExpertAndColorK(s.LastKLine[cls], s.LastExp[cls]);
  if (!m_pColorK) m_bColorKActive = 0;
  // The names now belong to the new class, so the template state is dropped without restoring the
  // names it had saved.
  m_bTemplateApplied = 0;
  m_nTemplate[0] = m_nTemplate[1] = -1;
  m_bZoomed = 0;
  m_szZoomName[0] = 0;
  m_nWindows = static_cast<SHORT>(std::clamp(s.ZBWINNUM[cls], 1, kFxtWindowNames - 1));
  m_nWindowsBeforeTemplate = m_nWindows;
  RebuildFromNames();
  SyncIndicatorTab();
  LayoutButtons();
  Repaint();
  return 1;
}

// ---- Breakout and chart-order lines -------------------------------------------------------------

int FXT_UNIT::BreakoutLineCommand(int type) {
  // Types 0 and 1 set the upper and lower breakout lines, types 2 to 4 start a chart order. Either
  // way the line is then dragged into place, with its state kept in the unit.
  if (!m_pStock || type < 0 || type > 4) return 0;
  if (type >= 2) {
    // Chart orders: futures and the tradable markets, while a trading account is logged in.
    if (IsFuturesContractCode(m_pStock) || IsSpecialMarketKind(m_pStock->nMarket, TRUE, TRUE)) {
      int lots = 0;
      if (!IsTradeLoggedIn()) {
        AppMessageBox(m_pView ? m_pView->GetSafeHwnd() : nullptr, GetRightsDenyText(1111), MB_OK | MB_ICONINFORMATION);
      } else if (RunLineOrder(type - 1, &lots) && lots > 0) {
        // The new order's line follows the pointer from the last price until a click drops it.
        m_OrderDragItem = ChartOrderItem{};
        m_OrderDragItem.cKind = type == 2 ? kChartOrderBuyOpen : type == 3 ? kChartOrderSellOpen : kChartOrderClose;
        m_OrderDragItem.nQuantity = lots;
        m_nOrderDrag = -1;
        bool mapped = false;
        const int y = m_nWindows > 0 ? ValueToY(0, m_Quote.fNow, 0, &mapped) : 0;
        // -1 marks that no line has been placed yet, used when the price does not map into window
        // 0.
        m_nOrderStartY = m_nOrderXorY = mapped ? y : -1;
        const RECT unit{0, 0, m_rcUnit.Width(), m_rcUnit.Height()};
        ClipMouse(&unit);
      }
    }
    Repaint();
    return 1;
  }
  // The display switch of the breakout lines: asked for until it is once answered Yes.
  BYTE& shown = UserSettings.IsTokenShow[kFxtTokenBreakLines];
  if (!shown) {
    const HWND owner = m_pView ? m_pView->GetSafeHwnd() : nullptr;
    if (AppMessageBox(owner, "您是否想在分析图中显示上破下破线?", MB_YESNO | MB_ICONINFORMATION) != IDYES) return 0;
    shown = 1;
  }
  float& price = type == 0 ? m_fAlertUpper : m_fAlertLower;
  // A price under 0.0001 counts as unset, and the line then starts at the quote's high or low. An
  // existing line keeps its price.
  if (price < 0.0001f) price = type == 0 ? m_Quote.fHigh : m_Quote.fLow;
  // Numbered from 1, upper 1 and lower 2, which differs from the 0-based type.
  m_nSelAlert = type + 1;
  m_nAlertDrag = type + 1;
  bool mapped = false;
  const int y = m_nWindows > 0 ? ValueToY(0, price, 0, &mapped) : 0;
  m_nAlertStartY = m_nAlertXorY = mapped ? y : -1;
  Repaint();
  return 1;
}

BOOL FXT_UNIT::RunLineOrder(int kind, int* lots) {
  CLineOrderDlg dlg(m_pView, m_pStock, kind);
  // On cancel lots is left untouched, so the caller's 0 stands and no order starts.
  if (dlg.DoModal() != IDOK) return FALSE;
  *lots = dlg.m_nLots;
  return TRUE;
}

// ---- Indicator choice ---------------------------------------------------------------------------

BOOL FXT_UNIT::RunIndexChooser(int kind, int* number, BOOL* special, int mode) {
  CSelectIndexDlg dlg(m_pView);
  dlg.SetInitInfo(kind, m_nPeriod, mode);
  if (dlg.DoModal() != IDOK) return FALSE;
  *number = dlg.ChosenNumber();
  *special = dlg.IsSpecial();
  // Confirming the dialog without a valid choice counts as a cancel, though number has then been
  // written.
  return *number >= 0;
}

// Turns the command into a kind and a replace-or-add choice, then runs the chooser. Cancelling
// returns 1 like success, since the command has been handled either way.
LRESULT FXT_UNIT::ChooseMainIndicator(UINT id) {
  int kind = kFxtTechnical;
  BOOL replace = TRUE;
  if (id == kCmdChooseMain) {
  } else if (id == kCmdAddMain) {
    replace = FALSE;
  } else if (id == kCmdChooseExpert) {
    kind = kFxtExpert;
  } else {
    if (m_nUntimedMode > 0) return 1;   // no colour K-line over the irregular period
    kind = kFxtColorK;
  }
  int number = -1;
  BOOL special = FALSE;
  if (!RunIndexChooser(kind, &number, &special)) return 1;
  if (kind == kFxtTechnical) {
    if (special) {
      SetWindowIndicator(0, number, kFxtSpecial, TRUE, replace, FALSE);
    } else {
      const tag_INDEXINFO* info = g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(kFxtTechnical, number) : nullptr;
      // A formula that may not be placed on a chart is refused without a word.
      if (!info || (info->dwFlags & IOF_COMPILEFAIL)) return 1;
      SetWindowIndicator(0, number, kFxtTechnical, TRUE, replace, FALSE);
    }
    m_bNeedRecalc = 1;
    Repaint();
    return 1;
  }
  // The expert system and colour K-line: one slot of the kind, refused when flagged.
  return SetExpertOrColorK(kind == kFxtExpert ? 1 : 2, number);
}

LRESULT FXT_UNIT::ChooseWindowIndicator(UINT id, BOOL useCommandWindow) {
  const int window = m_nSelWindow;
  // With the main window selected the command means the main chart, so it goes to
  // ChooseMainIndicator; otherwise it is treated as choosing a sub-chart.
  if (id == kCmdSubIndicatorMain && window <= 0) return ChooseMainIndicator(kCmdChooseMain);
  if (id == kCmdSubIndicatorMain) id = kCmdChooseSub;
  (void)useCommandWindow;   // the selected window is the command window here
  if (window < 0 || window >= m_nWindows) return 1;
  // Only the choose command replaces what is there; the add command and the common-indicator
  // entries add to the window.
  const BOOL replace = id == kCmdChooseSub;
  int number = -1;
  BOOL special = FALSE;
  if (id == kCmdChooseSub || id == kCmdAddSub) {
    if (!RunIndexChooser(kFxtTechnical, &number, &special)) return 1;
  } else if (id >= kCmdCommonFirst && id < kCmdSubIndicatorMain) {
    // Entry (id - 33996) of the common-indicator list: an engine formula or a special chart.
    const std::string name = CommonIndicatorName(static_cast<int>(id - kCmdCommonFirst));
    if (name.empty()) return 1;
    number = g_pCalcInterface ? g_pCalcInterface->GetIndexNo(kFxtTechnical, name.c_str()) : -1;
    if (number < 0) {
      number = FindFxtSpecialChart(name.c_str());
      special = TRUE;
    }
    if (number < 0) return 1;
  } else {
    return 1;
  }
  // The compile check needs the engine's formula record, which is looked up only for technical
  // indicators.
  if (!special) {
    const tag_INDEXINFO* info = g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(kFxtTechnical, number) : nullptr;
    if (!info || (info->dwFlags & IOF_COMPILEFAIL)) return 1;
  }
  SetWindowIndicator(window, number, special ? kFxtSpecial : kFxtTechnical, TRUE, replace, FALSE);
  m_bNeedLayout = m_bNeedRecalc = 1;
  Repaint();
  return 1;
}
