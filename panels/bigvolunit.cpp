// BIGVOL_UNIT: the monitor's list view inside a composite view's unit, its tabs' commands, keys,
// the selected security and the index the views ask for.
#include "panels/bigvolunit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/settings/usersettings.h"
#include "comm/dsconnect.h"
#include "datastore/hqdatamgr.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawtoolkit.h"
#include "units/comview.h"
#include "units/frameservices.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

// Shows filtered big-order events as one or two lists inside a unit and turns clicks and arrow
// keys into a selected security. Event messages and tab changes refill the event copies; painting
// draws from those copies, settles the row height and the split, and copies the selected event's
// market and code into the unit. Hit testing relies on the split and row height of the last paint,
// so a changed layout has to be painted before clicks are resolved. Selecting in one list clears
// the selection of the other. The chosen tab outlives the unit through g_nDeepWarnTab, read on
// construction and written back on destruction.
BIGVOL_UNIT::BIGVOL_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {
  ++g_nBigVolUnits;
  tab = std::clamp(g_nDeepWarnTab, 0, 3);
  RebuildUpper();
  int unused = 0;
  FilterDeepWarnEvents(&lower, 4, &unused);
}

BIGVOL_UNIT::~BIGVOL_UNIT() {
  g_nDeepWarnTab = tab;
  --g_nBigVolUnits;
}

// Elsewhere the lower copy stays filled but is neither drawn nor hit-tested.
bool BIGVOL_UNIT::TwoLists() const { return tab == 0 && g_bDsMainForce; }

void BIGVOL_UNIT::RebuildUpper() {
  upperState.last = -1;
  FilterDeepWarnEvents(&upper, tab, &builtFor);
}

BOOL BIGVOL_UNIT::IsBelowTabStrip(int, int y) const { return y > m_rcUnit.top + 18; }

int BIGVOL_UNIT::GetSelectedGpIndex() const {
  // Market 255 or an empty code means nothing has been selected yet.
  if (selMarket == 255 || !selCode[0] || !g_pHqDataMgr) return -1;
  // Markets 0 and 1 by the number of the first six characters, the extended ones through the
  // extended map, any other by code.
  return g_pHqDataMgr->GetIndexByMarketCode(selCode, selMarket);
}

void BIGVOL_UNIT::PaintTo(CDC* dc) {
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  dc->FillRect(CRect(0, 0, w, h), g_DrawToolkit.GetBrush(6));
  dc->SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 4);
  CPen* oldPen = g_DrawToolkit.SelectPen(dc, 0);
  g_DrawToolkit.DrawLine(dc, 0, 0, 0, h);
  g_DrawToolkit.DrawLine(dc, 0, h, w, h);
  // Stored in the object because HitAt and the next click must use the height the rows were drawn
  // with.
  rowHeight = DeepWarnRowHeight(w);
  const bool hideCurrent = HidesCurrent();
  const CRect all(0, 0, w, h);
  if (!TwoLists()) {
    splitY = h;
    DrawDeepWarnList(dc, all, tab, upper.data(), static_cast<int>(upper.size()), &upperState, rowHeight, false,
                     hideCurrent, false);
  } else {
    // A split equal to h hides the lower list and HitAt makes the same test; 19 pixels leave the
    // upper list little more than its top strip. By default the upper list gets two thirds, so a
    // height of 300 splits at 200.
    switch (UserSettings.Area) {
      case 1: splitY = h; break;
      case 2: splitY = 19; break;
      default: splitY = 2 * h / 3; break;
    }
    DrawDeepWarnList(dc, CRect(0, 0, w, splitY), tab, upper.data(), static_cast<int>(upper.size()), &upperState,
                     rowHeight, false, hideCurrent, false);
    if (splitY < h)
      DrawDeepWarnList(dc, CRect(0, splitY, w, h), tab, lower.data(), static_cast<int>(lower.size()), &lowerState,
                       rowHeight, false, hideCurrent, true);
  }
  // Every repaint refreshes the security, so the click and key handlers only set an index and
  // paint.
  TakeSelectedSecurity();
  g_DrawToolkit.RestorePen(dc, oldPen);
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

void BIGVOL_UNIT::TakeSelectedSecurity() {
  // The upper list's selection when valid, else the lower list's.
  const DeepWarnEvent* e = nullptr;
  // The range checks matter because a refill can shorten a list under an old index: selection 12
  // with 5 events left is passed over and the lower list is tried.
  if (upperState.selected >= 0 && upperState.selected < static_cast<int>(upper.size())) e = &upper[upperState.selected];
  else if (lowerState.selected >= 0 && lowerState.selected < static_cast<int>(lower.size())) e = &lower[lowerState.selected];
  if (!e) return;
  selMarket = static_cast<BYTE>(e->nMarket & 0xFF);
  // The 22 bytes and the terminator fill selCode exactly, so the event's code need not end in a
  // NUL itself.
  std::memcpy(selCode, e->Code, 22);
  selCode[22] = 0;
}

void BIGVOL_UNIT::Paint() {
  if (m_rcLocal.Width() < 1) return;
  CUnitPaintDC paint(this);
  if (CDC* dc = paint.Get()) PaintTo(dc);
}

// Uses the same rectangles as PaintTo, so the two must be changed together. A point exactly on
// splitY belongs to the upper list.
int BIGVOL_UNIT::HitAt(CPoint p, int* list) const {
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  const bool hideCurrent = HidesCurrent();
  const bool lowerHit = TwoLists() && splitY < h && p.y > splitY;
  *list = lowerHit ? 1 : 0;
  if (lowerHit)
    return HitTestDeepWarnList(p, CRect(0, splitY, w, h), static_cast<int>(lower.size()), lowerState, rowHeight,
                               hideCurrent, true);
  return HitTestDeepWarnList(p, CRect(0, 0, w, TwoLists() ? splitY : h), static_cast<int>(upper.size()), upperState,
                             rowHeight, hideCurrent, false);
}

void BIGVOL_UNIT::ToMainWindow(UINT command) {
  CWnd* main = AfxGetMainWnd();
  // SendMessage returns only after the command has been handled, so Click can act on its outcome
  // straight afterwards.
  if (main && main->GetSafeHwnd()) main->SendMessage(WM_COMMAND, command, 0);
}

void BIGVOL_UNIT::Click(CPoint p, bool twice) {
  int list = 0;
  const int hit = HitAt(p, &list);
  // Values from -10 down are codes of the tab strip. The three named ones are commands; the rest
  // encode a tab, so -10 is tab 0 and -13 is tab 3.
  if (hit <= -10) {
    if (twice) return;   // tab codes do nothing on a double click
    switch (hit) {
      case kHitOverview:
        // The files are read only while no events are loaded. A successful load goes through the
        // message handler, so both lists are refilled the same way as when events arrive.
        if (!g_MainForceEvents.loaded && LoadDeepWarnFiles()) UnitProc(kMsgMainForceEvents, 0, 0);
        Paint();
        ToMainWindow(kCmdDeepWarnOverview);
        return;
      case kHitFloat:
        ToMainWindow(kCmdOpenMainForceMonitor);
        return;
      case kHitSettings:
        ToMainWindow(kCmdDeepWarnSettings);
        // The fixed view places its units again: "MoreBigVol" may have changed.
        if (m_nLayoutFamily == 0)
          if (auto* view = dynamic_cast<CComView*>(m_pView)) view->ArrangeUnits(0, -1);
        return;
      default:
        tab = -hit - 10;
        RebuildUpper();
        Paint();
        return;
    }
  }
  // Remembered beyond this click, because the arrow keys move the selection in the list clicked
  // last.
  clickedList = list;
  (list ? lowerState : upperState).selected = hit;
  (list ? upperState : lowerState).selected = -1;
  if (!twice) {
    Paint();
    return;
  }
  // Forgetting the old security keeps a double click that lands on no event from opening the
  // previous one.
  selMarket = 255;
  selCode[0] = 0;
  Paint();
  // The repaint fills the selection's security; a panel not shown yet takes it directly.
  if (selMarket == 255) TakeSelectedSecurity();
  // A security the store does not know opens nothing.
  if (selMarket != 255 && GetSelectedGpIndex() >= 0) ShowGpInActiveView(selCode, selMarket);
}

LRESULT BIGVOL_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmPaint:
      Paint();
      return 1;
    case kUmKeyDown: {
      if (wParam != VK_UP && wParam != VK_DOWN) break;
      if (GetKeyState(VK_CONTROL) & 0x8000) return 1;
      // clickedList can still be 1 after a change of tab, so the conditions for two lists are
      // tested again; otherwise the keys would move a selection nobody sees.
      const bool lowerActive = tab == 0 && g_bDsMainForce && clickedList == 1;
      DeepWarnListState& s = lowerActive ? lowerState : upperState;
      DeepWarnListKey(&s, static_cast<int>((lowerActive ? lower : upper).size()), static_cast<UINT>(wParam));
      (lowerActive ? upperState : lowerState).selected = -1;
      Paint();
      return 1;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The message carries view coordinates, while the lists are laid out from the unit's corner:
      // y 130 in a unit whose top is 100 becomes 30.
      const CPoint p(GET_X_LPARAM(lParam) - m_rcUnit.left, GET_Y_LPARAM(lParam) - m_rcUnit.top);
      Click(p, message == WM_LBUTTONDBLCLK);
      return CUnitBase::UnitProc(message, wParam, lParam);
    }
    case kMsgMainForceEvents: {
      upperState.last = lowerState.last = -1;
      RebuildUpper();
      int unused = 0;
      // The lower list is refilled even when it is hidden, so a later switch to tab 0 finds it
      // current.
      FilterDeepWarnEvents(&lower, 4, &unused);
      Paint();
      return 1;
    }
    case kUmSetSecurity:
      CUnitBase::UnitProc(message, wParam, lParam);
      // Only the copy of tab 3 is filtered again for a new security; the other tabs keep their
      // events.
      if (tab == 3) {
        upperState.last = -1;
        FilterDeepWarnEvents(&upper, 3, &builtFor);
        Paint();
      }
      return 1;
    case kUmGetSecurity:
      return GetSelectedGpIndex();
    default:
      break;
  }
  return CUnitBase::UnitProc(message, wParam, lParam);
}
