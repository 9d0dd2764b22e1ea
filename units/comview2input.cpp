// CComView2's input: the pre-translation of messages (embedded pages keep their keys, clicks make
// the active unit, characters go to the keyboard wizard), the keys, the wheel, the mouse with the
// splitter drag and its drop, the editing menu, the activation and the program messages.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "app/bigdatacfg.h"
#include "app/globalstate.h"
#include "app/appflags.h"
#include "app/embui.h"
#include "app/settings/globalobjects.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "platform/ctl/menu.h"
#include "platform/docview/frame.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/programcursors.h"
#include "toolkit/switchex.h"
#include "trade/temodulemgr.h"
#include "units/comview2.h"
#include "units/frameservices.h"
#include "units/padlist.h"
#include "units/unitmsg.h"
#include "units/unittypes.h"
#include "units/viewmanager.h"

namespace {

constexpr UINT kMenuPopupEdit = 19;       // "<RIGHT20>" of menu 455
constexpr UINT kMenuResource = 455;
constexpr UINT kMenuPopupLayout = 26;     // the layout menu of the "设置版面" tab
constexpr UINT kMsgMouseLeft = 6162;      // to the unit the mouse left
constexpr UINT kMsgFrameQuotes = 4054;
constexpr UINT kMsgOpenInitial1 = 2132, kMsgOpenInitial2 = 2139;
constexpr UINT kMsgOpenGroupPad = 2241;
constexpr UINT kMsgGroupSignal = 5087;
constexpr UINT kMsgResetGrids = 6041;
constexpr UINT kMsgGridA = 2228, kMsgGridB = 2229, kMsgGridC = 9001;
constexpr UINT kMsgRankingUnits = 2176;
constexpr UINT_PTR kTimerFocusBack = 4374;

// Charts and panels: paging moves their group on key-up.
BOOL IsChartOrPanelType(int t) { return (t >= 0 && t <= 2) || t == 16 || t == 30 || t == 33 || t == 34; }
// Types 3 to 5 never see a page key on key-down. OnKeyDown hands it to the base class only, and
// OnKeyUp then sends it to the unit as a WM_KEYDOWN.
BOOL IsTableType(int t) { return t >= 3 && t <= 5; }

// The text of an insert-unit item: the unit's title, the fixed charts named after their security.
std::string UnitKindText(int code) {
  // The code packs both numbers as type x 1000 + style, so 1102 splits into type 1, style 102 and
  // gets the second suffix below. A missing title becomes an empty string, and FillUnitKindMenus
  // leaves out items whose text ends up empty.
  const int type = code / 1000, style = code % 1000;
  const char* title = GetUnitTitle(type, style);
  std::string text = title ? title : "";
  if (type == 0 && style >= 53 && style <= 59) text += "分时走势图";
  if (type == 1 && style >= 102 && style <= 108) text += "分析图";
  return text;
}

}  // namespace

// ---------------------------------------------------------------- pre-translation

BOOL CComView2::PreTranslateMessage(MSG* pMsg) {
  const UINT m = pMsg->message;
  HWND self = GetSafeHwnd();
  // An embedded page keeps the keys typed into it (Esc still reaches the frame after this).
  if ((m == WM_KEYDOWN || m == WM_CHAR || m == WM_SYSKEYDOWN) && self && pMsg->hwnd &&
      pMsg->hwnd != self && ::IsChild(self, pMsg->hwnd))
    return CView::PreTranslateMessage(pMsg);
  if (self && (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_RBUTTONDOWN || m == WM_RBUTTONUP)) {
    // The casts through short keep the sign. A point left of or above the window arrives as 0xFFFF
    // and must become -1, not 65535.
    POINT pt{static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
    // The mouse position is relative to the window that got the message, while FindUnitAt works in
    // the view's client coordinates, so a click in a child window is converted first.
    if (pMsg->hwnd && pMsg->hwnd != self) ::MapWindowPoints(pMsg->hwnd, self, &pt, 1);
    const int i = FindUnitAt(pt.x, pt.y);
    if (i >= 0 && i < kMaxUnits) {
      const int old = m_nActiveUnit;
      // This runs before the message is dispatched. OnLButtonDown does no hit test of its own for
      // units and relies on the active unit already being the clicked one. Releases and right
      // clicks switch the unit here too.
      m_nActiveUnit = i;
      if (old != i && old >= 0 && old < m_Slots.nCount && m_Slots.pUnit[old])
        m_Slots.pUnit[old]->OnDeactivate();
      const int t = m_nUnitType[i];
      // Web and hosted units are left out because taking the focus to the view would pull it away
      // from their own windows.
      if (!IsWebUnitType(t) && !IsHostedUnitType(t)) SetFocus();
      // The side-bar page keeps the focus for a second, then the view takes it back.
      if (t == 58) SetTimer(kTimerFocusBack, 1000, nullptr);
      if (CDC* dc = GetDC()) {
        DrawSplitters(dc);
        ReleaseDC(dc);
      }
    }
  }
  // A splitter drag goes on over the units' child windows.
  if (m_nDragBar >= 0 && self && pMsg->hwnd != self && (m == WM_MOUSEMOVE || m == WM_LBUTTONUP)) {
    POINT pt{static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
    if (pMsg->hwnd) ::MapWindowPoints(pMsg->hwnd, self, &pt, 1);
    // SendMessage goes straight to the view's window procedure and not through the message pump,
    // so this pre-translation is not entered again. Returning TRUE then keeps the child window
    // from also getting the move or the release.
    SendMessage(m, pMsg->wParam, MAKELPARAM(pt.x, pt.y));
    return TRUE;
  }
  // While m_nKeyGuyFlag is set, characters skip this block and take the normal route. The flag is
  // also passed by address to the wizard call below.
  if (m == WM_CHAR && !m_nKeyGuyFlag) {
    const int a = m_nActiveUnit;
    const int t = a >= 0 && a < m_Slots.nCount ? m_nUnitType[a] : -1;
    // These unit types take typed characters themselves, so the wizard is bypassed for them; type
    // 17 does so only while m_nPadKind is not 2.
    const BOOL ownChars = (t == 17 && m_nPadKind != 2) || t == 49 || t == 59 || t == 62 || t == 70;
    if (ownChars) return CUnitView::PreTranslateMessage(pMsg);
    // When the wizard takes the character, TRUE ends its processing here, so it is not dispatched
    // and OnChar does not run for it.
    if (!IsEditFocus() && PassCharToKeyGuyEx(pMsg, self, &m_nKeyGuyFlag, m_nKeyGuyToExtern))
      return TRUE;
  }
  return CUnitView::PreTranslateMessage(pMsg);
}

// The result is 0 both when no usable unit is active and when the unit itself answers 0, so a
// caller cannot tell the two apart.
LRESULT CComView2::ForwardToActive(UINT message, WPARAM wParam, LPARAM lParam) {
  const int a = m_nActiveUnit;
  if (!IsSlotUsable(a, kSlotLiveWithKind)) return 0;
  return m_Slots.pUnit[a]->UnitProc(message, wParam, lParam);
}

// The test is looser than in ForwardToActive: the slot must only be in range, not removed and
// filled, so Esc can reach a unit that fails the kSlotLiveWithKind check.
LRESULT CComView2::SendEscToActive() {
  const int a = m_nActiveUnit;
  if (a < 0 || a >= m_Slots.nCount || m_bRemoved[a] || !m_Slots.pUnit[a]) return 0;
  return m_Slots.pUnit[a]->UnitProc(WM_KEYDOWN, VK_ESCAPE, 0);
}

// ---------------------------------------------------------------- keys and wheel

void CComView2::LinkAfterKey(int a) {
  // Keyboard moves link only in SingleClick mode 2, and only while click linking is on. There is
  // no mouse point, so the coordinates are 0, and the last argument is 0 where OnLButtonDown
  // passes 1.
  if (UserSettings.SingleClick == 2 && IsClickLinked()) LinkFromUnit(a, 1, 0, 0, 0);
}

// Normally the unit gets the key first and the base class afterwards. Two cases return early:
// Enter that opens the single view, which skips the base class, and page keys on table types,
// which go to the base class alone.
void CComView2::OnKeyDown(UINT ch, UINT rep, UINT flags) {
  const int a = m_nActiveUnit;
  if (!IsSlotUsable(a, kSlotLiveWithKind)) {
    CUnitView::OnKeyDown(ch, rep, flags);
    return;
  }
  CUnitBase* u = m_Slots.pUnit[a];
  const int t = m_nUnitType[a];
  const BOOL grid = t == 8;
  auto forward = [&] { u->UnitProc(WM_KEYDOWN, ch, 0); };
  switch (ch) {
    case VK_RETURN:
      if ((grid || t == 11 || t == 13 || (t >= 39 && t <= 42) || t == 45) &&
          UserSettings.SingleClick == 2) {
        // The security is asked from the unit before the single view opens, and the method returns
        // at once, so neither the unit pointer nor the base class is used after the switch.
        OpenInSingleView(a, static_cast<int>(u->UnitProc(kUmGetSecurity, 0, 0)));
        return;
      }
      if (IsSlotUsable(a, 149)) LinkFromUnit(a, 1, 0, 0, 0);
      else forward();
      break;
    case VK_PRIOR: case VK_NEXT:
      if (IsChartOrPanelType(t)) break;   // they page on key-up
      if (IsTableType(t)) {
        CUnitView::OnKeyDown(ch, rep, flags);
        return;
      }
      forward();
      if (grid) LinkAfterKey(a);
      break;
    case VK_LEFT: case VK_RIGHT:
      // The key goes to the unit before the linking, so that LinkAfterKey works from the state the
      // unit has after the move. The same order holds for the paging and the up and down keys.
      forward();
      if (t == 13 || t == 42) LinkAfterKey(a);
      break;
    case VK_UP: case VK_DOWN:
      forward();
      if (grid || t == 11 || t == 13 || t == 37 || (t >= 40 && t <= 44)) LinkAfterKey(a);
      break;
    case VK_DELETE:
      // The slot check only decides whether the unit sees Delete; the base class gets the key
      // either way.
      if (IsSlotUsable(a, 1048597)) forward();
      break;
    default:
      forward();
      break;
  }
  CUnitView::OnKeyDown(ch, rep, flags);
}

void CComView2::OnKeyUp(UINT ch, UINT rep, UINT flags) {
  const int a = m_nActiveUnit;
  if (!IsSlotUsable(a, kSlotLiveWithKind)) return;
  CUnitBase* u = m_Slots.pUnit[a];
  const int t = m_nUnitType[a];
  // All other keys pass through as plain key-ups. Only the two page keys need the sorting by unit
  // type below.
  if (ch != VK_PRIOR && ch != VK_NEXT) {
    u->UnitProc(WM_KEYUP, ch, 0);
    return;
  }
  if (IsChartOrPanelType(t)) {
    // A linked chart pages its group through its source list (a user layout that keeps the
    // wizard's securities inside).
    if (m_nGroup[a] >= kGroupFirstLinked && m_nPadKind == 0 && !m_nKeyGuyToExtern) {
      // The step starts from the security the chart shows now; Page Down asks for the next one in
      // the list and Page Up for the previous one. If one of the conditions above fails, the page
      // key does nothing to the chart.
      const int security = static_cast<int>(u->UnitProc(kUmGetSecurity, 0, 0));
      ChangeSecurity(NextListSecurity(security, ch == VK_NEXT), 0, 1, 0);
    }
  } else if (IsTableType(t)) {
    // This is the key-down that OnKeyDown held back. Auto-repeat produces key-downs but a single
    // key-up, so a table pages once per release however long the key is held.
    u->UnitProc(WM_KEYDOWN, ch, 0);
  } else if (t == 8 || (t >= 39 && t <= 42)) {
    // Type 8 and types 39 to 42 already got the page key in OnKeyDown and now get the matching
    // key-up. Types not named in this chain get nothing on release.
    u->UnitProc(WM_KEYUP, ch, 0);
  }
}

void CComView2::OnChar(UINT ch, UINT rep, UINT flags) {
  ForwardToActive(WM_CHAR, ch, 0);
  CUnitView::OnChar(ch, rep, flags);
}

BOOL CComView2::OnMouseWheel(UINT flags, short delta, CPoint pt) {
  const int a = m_nActiveUnit;
  const int t = IsSlotUsable(a, kSlotLiveWithKind) ? m_nUnitType[a] : -1;
  // Only the sign of the delta counts: -120 and -240 both give one step down.
  const BOOL towards = delta < 0;
  // For these list types a wheel step acts as one arrow key, with the linking that OnKeyDown adds
  // for some of them. No key-up follows.
  if (t == 25 || t == 37 || (t >= 39 && t <= 44)) {
    OnKeyDown(towards ? VK_DOWN : VK_UP, 1, 0);
  } else if ((t == 0 || t == 1) && (flags & MK_CONTROL)) {
    m_Slots.pUnit[a]->UnitProc(towards ? 1175 : 1176, 0, 0);
  } else {
    const UINT key = towards ? VK_NEXT : VK_PRIOR;
    // Both halves of the key press are needed, because charts, panels and tables act in OnKeyUp
    // while other units page in OnKeyDown.
    OnKeyDown(key, 1, 0);
    OnKeyUp(key, 1, 0);
  }
  return TRUE;
}

// ---------------------------------------------------------------- mouse and splitters

int CComView2::SplitBarAt(CPoint pt) const {
  const auto& bars = m_Tree.SplitBars();
  // The loop runs to the end, so where bar rectangles overlap the last matching bar wins. Bars
  // with direction 0 are skipped, and -1 means no bar is under the point.
  int found = -1;
  for (size_t i = 0; i < bars.size(); ++i)
    if (bars[i].dir != 0 && bars[i].rect.PtInRect(pt)) found = static_cast<int>(i);
  return found;
}

BOOL CComView2::DropSplitBar(int i, CPoint pt) {
  const auto& bars = m_Tree.SplitBars();
  if (i < 0 || i >= static_cast<int>(bars.size())) return FALSE;
  const int slot = bars[static_cast<size_t>(i)].slot;
  LayoutArea* p = m_Tree.Area(slot);
  // The area tree is stored like a binary heap: the children of slot n are 2n+1 and 2n+2, so a
  // split in slot 3 divides areas 7 and 8.
  LayoutArea* f = m_Tree.Area(2 * slot + 1);
  LayoutArea* s = m_Tree.Area(2 * slot + 2);
  if (!p || !f || !s) return FALSE;
  const BOOL sideBySide = p->splitDir == 1;
  // A locked size on either side keeps the split where it is.
  if (sideBySide ? (f->fixedWidth || s->fixedWidth) : (f->fixedHeight || s->fixedHeight)) return FALSE;
  const int origin = sideBySide ? p->rect.left : p->rect.top;
  const int extent = sideBySide ? p->rect.Width() : p->rect.Height();
  if (extent <= 0) return FALSE;
  // The share is the first child's part of the split node in percent. With the node's left edge at
  // 200 and a width of 800, a drop at x = 440 gives (440 - 200) x 100 / 800 = 30, so the children
  // get 30 and 70.
  const double share = static_cast<double>((sideBySide ? pt.x : pt.y) - origin) * 100.0 / extent;
  // Both limits are exclusive. A drop that would leave either side 3 percent or less is refused
  // and the old ratios stay.
  if (!(share > 3.0 && share < 97.0)) return FALSE;
  f->ratio = static_cast<float>(share);
  s->ratio = 100.0f - f->ratio;
  m_Tree.LayoutAreaTree(slot, 3, -1);
  return TRUE;
}

void CComView2::DrawDragLine(int at) {
  const auto& bars = m_Tree.SplitBars();
  if (m_nDragBar < 0 || m_nDragBar >= static_cast<int>(bars.size()) || !GetSafeHwnd()) return;
  const LayoutArea* p = m_Tree.Area(bars[static_cast<size_t>(m_nDragBar)].slot);
  if (!p) return;
  CDC* dc = GetDC();
  if (!dc) return;
  // The pen is drawn with XOR, so a second pass at the same place erases the line. The mixed
  // colour makes it show in the frame colour over the background: with back 0x202020 and frame
  // 0x808080 the pen is 0xA0A0A0, and 0x202020 ^ 0xA0A0A0 is 0x808080.
  const COLORREF c = g_DrawToolkit.GetRoleColor(kColorBack) ^ g_DrawToolkit.GetRoleColor(kColorFrame);
  CPen pen(PS_DOT, 1, c);
  CPen* old = dc->SelectObject(&pen);
  const int rop = dc->SetROP2(R2_XORPEN);
  const CRect& r = p->rect;
  if (p->splitDir == 1) {
    dc->MoveTo(at, r.top + 1);
    dc->LineTo(at, r.bottom - 1);
  } else {
    dc->MoveTo(r.left + 1, at);
    dc->LineTo(r.right - 1, at);
  }
  dc->SetROP2(rop);
  // The local pen must be out of the device context before its destructor deletes it.
  dc->SelectObject(old);
  ReleaseDC(dc);
}

void CComView2::OnMouseMove(UINT flags, CPoint pt) {
  const auto& bars = m_Tree.SplitBars();
  if (m_nDragBar >= 0 && m_nDragBar < static_cast<int>(bars.size())) {
    const LayoutArea* p = m_Tree.Area(bars[static_cast<size_t>(m_nDragBar)].slot);
    // Outside the split node the drag stays alive, but the line keeps its last position.
    if (!p || !p->rect.PtInRect(pt)) return;
    // The line follows the cursor across the split node; the drop moves the split.
    if (m_nDragLineAt != kNoDragLine) DrawDragLine(m_nDragLineAt);
    // The old line was erased just above with the old position, so the new one may be stored only
    // now. On the first move there is no line yet and nothing to erase.
    m_nDragLineAt = p->splitDir == 1 ? pt.x : pt.y;
    DrawDragLine(m_nDragLineAt);
    // During a drag the units get no mouse moves, and the hover state stays as it was.
    return;
  }
  const int i = FindUnitAt(pt.x, pt.y);
  if (i != m_nHoverUnit) {
    const int old = m_nHoverUnit;
    if (old >= 0 && old < m_Slots.nCount && m_Slots.pUnit[old] && !m_bRemoved[old])
      m_Slots.pUnit[old]->UnitProc(kMsgMouseLeft, flags, MAKELPARAM(pt.x, pt.y));
    m_nHoverUnit = i;
  }
  const BOOL sizable = !m_nUnsizeMode || m_bEditMode;
  const int bar = sizable ? SplitBarAt(pt) : -1;
  // 0 means no bar, 1 a bar of direction 1 and -1 any other bar. OnSetCursor picks the cursor from
  // this value, and a nonzero value also keeps the move from the unit below.
  m_nHoverKind = bar < 0 ? 0 : bars[static_cast<size_t>(bar)].dir == 1 ? 1 : -1;
  if (!m_nHoverKind && i >= 0 && m_Slots.pUnit[i] && !m_bRemoved[i])
    m_Slots.pUnit[i]->UnitProc(WM_MOUSEMOVE, flags, MAKELPARAM(pt.x, pt.y));
}

BOOL CComView2::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // The drag's own kind goes first because OnMouseMove does not update the hover kind while a bar
  // is dragged.
  const int kind = m_nDragBar >= 0 ? m_nDragKind : m_nHoverKind;
  if (kind) {
    ::SetCursor(GetProgramCursor(kind == 1 ? kCursorLeftRight : kCursorUpDown));
    return TRUE;
  }
  return CUnitView::OnSetCursor(wnd, hitTest, message);
}

void CComView2::OnLButtonDown(UINT flags, CPoint pt) {
  if (!m_nUnsizeMode || m_bEditMode) {
    const int bar = SplitBarAt(pt);
    if (bar >= 0) {
      m_nDragBar = bar;
      m_nDragKind = m_Tree.SplitBars()[static_cast<size_t>(bar)].dir == 1 ? 1 : -1;
      // No line is drawn yet, so a press and release without a move has nothing to erase.
      m_nDragLineAt = kNoDragLine;
      // The capture brings the moves and the release here even when the cursor leaves the window.
      SetCapture();
      return;
    }
  }
  const int i = m_nActiveUnit;
  if (i < 0 || i >= m_Slots.nCount || !m_Slots.pUnit[i] || m_bRemoved[i]) return;
  // The unit handles the click before the linking below, so the link starts from what the click
  // has selected.
  m_Slots.pUnit[i]->UnitProc(WM_LBUTTONDOWN, flags, MAKELPARAM(pt.x, pt.y));
  // A click in a list moves the charts of its group (not from the arbitrage unit of style 430).
  const BOOL arbitrage = m_nUnitType[i] == 43 && m_nUnitStyle[i] == 430;
  if (!arbitrage && IsSlotUsable(i, 128) && IsClickLinked()) LinkFromUnit(i, 1, pt.x, pt.y, 1);
}

void CComView2::OnLButtonUp(UINT flags, CPoint pt) {
  if (GetCapture() == this) ReleaseCapture();
  if (m_nDragBar >= 0) {
    // The line is erased first: DrawDragLine still needs m_nDragBar and the unchanged rectangle of
    // the split node, both of which the next steps may change.
    if (m_nDragLineAt != kNoDragLine) DrawDragLine(m_nDragLineAt);
    // The result is not used, so the layout and the repaint below also run after a refused drop.
    DropSplitBar(m_nDragBar, pt);
    m_nDragBar = -1;
    m_nDragKind = 0;
    m_nDragLineAt = kNoDragLine;
    Relayout(3);
    if (GetSafeHwnd()) Invalidate(FALSE);
    return;
  }
  // Unlike the press, the release goes to the unit under the cursor, which can differ from the one
  // that got the press.
  const int i = FindUnitAt(pt.x, pt.y);
  if (IsSlotUsable(i, kSlotLiveWithKind))
    m_Slots.pUnit[i]->UnitProc(WM_LBUTTONUP, flags, MAKELPARAM(pt.x, pt.y));
}

void CComView2::OnLButtonDblClk(UINT flags, CPoint pt) {
  const int i = FindUnitAt(pt.x, pt.y);
  if (i < 0 || !m_Slots.pUnit[i]) return;
  m_nActiveUnit = i;
  CUnitBase* u = m_Slots.pUnit[i];
  const int type = m_nUnitType[i];
  const LPARAM at = MAKELPARAM(pt.x, pt.y);
  if (IsSlotUsable(i, 1 | 16 | 128)) {
    // A list: the my-strategies unit takes the double click itself, the arbitrage unit (other
    // than style 430) ignores it; any other opens its security in the single view with a
    // linkage mode, else links when a single click does not.
    if (type == 37) {
      u->UnitProc(WM_LBUTTONDBLCLK, flags, at);
    } else if (type == 43 && m_nUnitStyle[i] != 430) {
    } else if (UserSettings.SingleClick > 0) {
      OpenInSingleView(i, static_cast<int>(u->UnitProc(kUmGetSecurity, 0, 0)));
    } else if (!IsClickLinked()) {
      LinkFromUnit(i, 1, pt.x, pt.y, 1);
    }
  } else if (IsSlotUsable(i, 1 | 64)) {
    u->UnitProc(WM_LBUTTONDBLCLK, flags, at);
  }
}

void CComView2::OnRButtonDown(UINT flags, CPoint pt) {
  const int i = FindUnitAt(pt.x, pt.y);
  // The unit is made active before ForwardToActive, which then reaches the clicked unit. If the
  // point hits no unit, the message goes to the one that was active before.
  if (i >= 0 && m_Slots.pUnit[i] && !m_bRemoved[i]) m_nActiveUnit = i;
  if (!m_bEditMode) ForwardToActive(WM_RBUTTONDOWN, flags, MAKELPARAM(pt.x, pt.y));
}

void CComView2::OnRButtonUp(UINT flags, CPoint pt) {
  if (!m_bEditMode) {
    const int i = FindUnitAt(pt.x, pt.y);
    if (IsSlotUsable(i, kSlotLiveWithKind))
      m_Slots.pUnit[i]->UnitProc(WM_RBUTTONUP, flags, MAKELPARAM(pt.x, pt.y));
    return;
  }
  CPoint at = pt;
  ClientToScreen(&at);
  ShowEditMenu(at);
}

void FillUnitKindMenus(CMenu* quotes, CMenu* trading) {
  if (InsertUnitMap.empty()) BuildInsertUnitMap();
  // The market-group and market-page items have their own popups.
  CMenu groups, pages;
  groups.CreatePopupMenu();
  pages.CreatePopupMenu();
  int inColumn[2] = {0, 0};
  // The order of the range tests matters: the group, page and plug-in ranges all lie inside 33321
  // to 33630, so the general quotes test has to come last.
  for (const auto& [command, code] : InsertUnitMap) {
    const std::string text = UnitKindText(code);
    if (text.empty()) continue;
    const CString shown = ToTradStr(text.c_str());
    if (command >= 33460 && command < 33460 + 126) {
      // A new column starts at every 18th item; the count check keeps the first item, at count 0,
      // from starting one.
      groups.AppendMenu(MF_STRING | (groups.GetMenuItemCount() % 18 == 0 && groups.GetMenuItemCount() ? MF_MENUBARBREAK : 0),
                        static_cast<UINT_PTR>(command), shown);
    } else if (command >= 33323 && command <= 33334) {
      pages.AppendMenu(MF_STRING, static_cast<UINT_PTR>(command), shown);
    } else if (command >= 33800 && command <= 33871) {
      // The counter is raised before its second test. The first item sees 0 % 30 and then 1, so
      // there is no break; the 31st sees 30 % 30 and then 31 and opens a new column.
      trading->AppendMenu(MF_STRING | (inColumn[1]++ % 30 == 0 && inColumn[1] > 1 ? MF_MENUBARBREAK : 0),
                          static_cast<UINT_PTR>(command), shown);
    } else if (command >= 33591 && command <= 33630) {
      continue;   // the plug-in units come with their modules below
    } else if (command >= 33321 && command <= 33630) {
      quotes->AppendMenu(MF_STRING | (inColumn[0]++ % 30 == 0 && inColumn[0] > 1 ? MF_MENUBARBREAK : 0),
                         static_cast<UINT_PTR>(command), shown);
    }
  }
  if (groups.GetMenuItemCount() > 0) {
    char name[64] = "扩展行情";
    // The length is bounded by the buffer, so a name that fills it without a terminator is not
    // read past its end. A nonempty name replaces the default heading, cut to 63 bytes.
    const std::string oem(g_DSOEMName, strnlen(g_DSOEMName, sizeof g_DSOEMName));
    if (!oem.empty()) std::snprintf(name, sizeof name, "%s", oem.c_str());
    // Detach hands the popup to the quotes menu, which destroys it with itself. Without it the
    // local CMenu would destroy the handle when the function returns.
    quotes->InsertMenu(2, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(groups.Detach()),
                       ToTradStr(name));
  } else {
    groups.DestroyMenu();
  }
  quotes->InsertMenu(3, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(pages.Detach()),
                     ToTradStr("扩展市场分组"));
  // The plug-in modules that offer a unit (not the hidden learning and stock-picking ones).
  BOOL separated = FALSE;
  for (int i = 0; i < g_TEModuleMgr.GetModuleNum(); ++i) {
    TEModuleSummary sum{};
    if (!g_TEModuleMgr.GetModuleInfo(i, &sum) || sum.nUnitType < 100) continue;
    if (std::strcmp(sum.szName, "Learn") == 0 || std::strcmp(sum.szName, "ChStock") == 0) continue;
    // The separator is added only before the first module that passes the filters, so none is left
    // dangling when no module does.
    if (!separated) quotes->AppendMenu(MF_SEPARATOR);
    separated = TRUE;
    // The command is 33491 plus the unit type: type 100 gives 33591, the start of the range the
    // loop above skips.
    quotes->AppendMenu(MF_STRING, static_cast<UINT_PTR>(33491 + sum.nUnitType),
                       ToTradStr(sum.szDisplayName));
  }
}

void CComView2::OnPadMenu() {
  CMenu menu;
  if (!menu.LoadMenu(kMenuResource)) return;
  CMenu* popup = menu.GetSubMenu(kMenuPopupLayout);
  if (!popup) return;
  // Under a top tab bar, above a bottom one.
  CPoint at(0, 0);
  if (m_pPadBar && m_pPadBar->GetSafeHwnd() && m_pPadBar->IsWindowVisible()) {
    CRect bar;
    m_pPadBar->GetWindowRect(&bar);
    ScreenToClient(&bar);
    // The menu position is in client coordinates until ClientToScreen below. Without a visible tab
    // bar it stays at the view's top left corner.
    at.y = GetPadBarMode() == 2 ? bar.top : bar.bottom;
  }
  ClientToScreen(&at);
  CWnd* owner = AfxGetMainWnd();
  // The chosen command goes to the owner window, which is the main window, or the view if there is
  // none.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, owner ? owner : this);
}

void CComView2::ShowEditMenu(CPoint screen) {
  CMenu menu;
  if (!menu.LoadMenu(kMenuResource)) return;
  CMenu* popup = menu.GetSubMenu(kMenuPopupEdit);
  if (!popup) return;
  CMenu* quotes = popup->GetSubMenu(0);
  CMenu* trading = popup->GetSubMenu(1);
  // Unless both popups are found, the menu is shown just as the resource holds it.
  if (quotes && trading) {
    // The placeholders of the two kind popups make way for the kinds.
    while (quotes->GetMenuItemCount()) quotes->DeleteMenu(0, MF_BYPOSITION);
    while (trading->GetMenuItemCount()) trading->DeleteMenu(0, MF_BYPOSITION);
    FillUnitKindMenus(quotes, trading);
  }
  CWnd* owner = AfxGetMainWnd();
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, owner ? owner : this);
}

// ---------------------------------------------------------------- program messages

BOOL CComView2::HandleProgramMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  auto isGrid = [this](int i) {
    return i >= 0 && i < m_Slots.nCount && m_nUnitType[i] == 8 && IsLiveSlot(i) &&
           m_Slots.pUnit[i]->AsListUnit();
  };
  auto eachUnit = [this](auto&& take) {
    for (int i = 0; i < m_Slots.nCount; ++i)
      if (IsLiveSlot(i)) take(i, m_Slots.pUnit[i]);
  };
  if (message == kMsgGridA || message == kMsgGridB || message == kMsgGridC) {
    // The active unit is preferred if it is a grid; otherwise the first live grid takes the
    // message, and without any grid only the period and chart handling below remains.
    int g = isGrid(m_nActiveUnit) ? m_nActiveUnit : -1;
    for (int i = 0; g < 0 && i < m_Slots.nCount; ++i)
      if (isGrid(i)) g = i;
    if (g >= 0) m_Slots.pUnit[g]->UnitProc(message, wParam, lParam);
    const int a = m_nActiveUnit;
    if (message == kMsgGridB && a >= 0 && a < m_Slots.nCount) {
      if (wParam >= 801 && wParam <= 825) {
        // A value from 801 to 825 is a period index plus 801: 803 gives index 2 and posts command
        // 4200 plus the type in that table row. Indexes beyond the table are ignored.
        const size_t k = wParam - 801;
        if (static_cast<int>(k) < g_nPeriodCount)
          PostMessage(WM_COMMAND, 4200 + g_PeriodTable[k].type, 0);
      } else if (IsSlotUsable(a, kSlotLiveWithKind) && m_nUnitType[a] == 1) {
        CUnitBase* u = m_Slots.pUnit[a];
        // The value picks the range and its offset is passed on: 30005 sends 5 to index A, 52010
        // sends 10 to index B, and 185003 sends 3 as the relay's LPARAM. Values below 30000 other
        // than 8 do nothing.
        if (wParam == 8) u->UnitProc(WM_KEYDOWN, VK_F8, 0);
        else if (wParam >= 30000 && wParam < 52000) u->UnitProc(kUmSpecialIndexA, wParam - 30000, 0);
        else if (wParam >= 52000 && wParam < 185000) u->UnitProc(kUmSpecialIndexB, wParam - 52000, 0);
        else if (wParam >= 185000) u->UnitProc(kUmChartRelay2230, 1, static_cast<LPARAM>(wParam - 185000));
      }
    }
    return TRUE;
  }
  if (message == kMsgOpenInitial1 || message == kMsgOpenInitial2) {
    const int i = UserSettings.UserDef_CudPad[0] ? LayoutFindByName(UserSettings.UserDef_CudPad, 0) : -1;
    // The layout is opened by SendMessage, so it is handled before this call returns, whereas the
    // group layout further down is posted and opens later.
    if (i >= 0) SendMessage(kMsgOpenPad, static_cast<WPARAM>(i), 1);
    return TRUE;
  }
  if (message == kMsgRankingUnits) {
    eachUnit([&](int i, CUnitBase* u) {
      if (m_nUnitType[i] == 11 || m_nUnitType[i] == 15) u->UnitProc(message, wParam, lParam);
    });
    return TRUE;
  }
  if (message == kUmRelayout) {
    ResetUnitSettings();
    ReapplyUnitSchemes();
    RelayoutUnitButtons();
    return TRUE;
  }
  if (message == kMsgAreaSwitch) {
    // Area slot x 100 + position; slots from 1024 and positions from 10 name nothing.
    int slot = -1, pos = -1;
    LayoutArea* a = DecodeAreaSwitch(static_cast<long long>(lParam), &slot, &pos) ? m_Tree.Area(slot) : nullptr;
    if (a && pos < a->unitCount) {
      a->current = pos;
      const int p = a->units[pos].position;
      // A unit position outside 0 to kMaxUnits - 1 leaves no unit active, so a bad index is never
      // stored.
      m_nActiveUnit = p >= 0 && p < kMaxUnits ? p : -1;
      m_Tree.LayoutAreaTree(slot, 3, -1);
      if (GetSafeHwnd()) Invalidate(FALSE);
    }
    *result = 1;
    // The result is 1 even when the slot or the position was refused.
    return TRUE;
  }
  if (message == kMsgOpenGroupPad) {
    const int i = LayoutFindByGroup(static_cast<int>(wParam), 0);
    if (i >= 0) PostMessage(kMsgOpenPad, static_cast<WPARAM>(i), 1);
    else AppMessageBox(GetSafeHwnd(), "无定制版面，请新建至少一个此分组类型的定制版面", MB_OK | MB_ICONWARNING);
    return TRUE;
  }
  if (message == kMsgOpenLinkEntry) {
    // Only web addresses: the list comes from the host.
    if (wParam < g_BigData.funcs.size()) {
      const BigDataFunc& f = g_BigData.funcs[wParam];
      const std::string url(f.url, strnlen(f.url, sizeof f.url));
      if (strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0)
        OpenLinkByHook(GetSafeHwnd(), url.c_str(), 1, 0, 0);
    }
    return TRUE;
  }
  if (message == kMsgFrameQuotes) {
    eachUnit([&](int i, CUnitBase* u) {
      if (m_nUnitType[i] == 8) u->UnitProc(message, wParam, lParam);
    });
    return TRUE;
  }
  if (message == kMsgGroupSignal) {
    // Values 3 to 6 map to these entries by wParam - 3, so 6 sends 5324. Values 5 and 6 are
    // dropped while g_bLockFollowArea is set.
    static const UINT kSignal[] = {5114, 5115, 5116, 5324};
    if (wParam < 3 || wParam > 6) return TRUE;
    if (wParam >= 5 && g_bLockFollowArea) return TRUE;
    const int from = static_cast<int>(lParam);
    if (from < 0 || from >= m_Slots.nCount) return TRUE;
    eachUnit([&](int i, CUnitBase* u) {
      if (SameGroup(i, from)) u->UnitProc(kSignal[wParam - 3], 0, 0);
    });
    return TRUE;
  }
  if (message == kUmComponentNotice) {
    // The notice {window, message, wparam, lparam, ...} to the units of the sender's group.
    const DWORD* notice = reinterpret_cast<const DWORD*>(wParam);
    const int from = static_cast<int>(lParam);
    if (!notice || from < 0 || from >= m_Slots.nCount) return TRUE;
    eachUnit([&](int i, CUnitBase* u) {
      if (SameGroup(i, from)) u->UnitProc(notice[1], notice[2], static_cast<LPARAM>(notice[3]));
    });
    return TRUE;
  }
  if (message == kMsgResetGrids) {
    eachUnit([&](int i, CUnitBase* u) {
      if (!isGrid(i)) return;
      int type = 0, code = 0;
      IListUnit* grid = u->AsListUnit();
      grid->GetListSource(&type, &code);
      // Loading the list with the source just read from the same grid refreshes its content
      // without changing what it shows.
      grid->LoadList(type, code, FALSE);
      u->UnitProc(kUmPaint, 0, 0);
    });
    return TRUE;
  }
  // These message ids are variables. The test against 0 keeps WM_NULL from matching an id that has
  // not been set.
  if (message != 0 && (message == g_uSendMineMsg || message == g_uReReadGGBWMsg)) {
    eachUnit([&](int i, CUnitBase* u) {
      if ((m_nUnitType[i] == 0 || m_nUnitType[i] == 1) && IsSlotUsable(i, kSlotLiveWithKind))
        u->UnitProc(message, wParam, lParam);
    });
    return TRUE;
  }
  if (message != 0 && message == g_uGGCjzxTitleOKMsg) {
    eachUnit([&](int i, CUnitBase* u) {
      if (m_nUnitType[i] >= 52 && m_nUnitType[i] <= 54) u->UnitProc(message, wParam, lParam);
    });
    return TRUE;
  }
  // FALSE tells the caller the message was not one of these. The branches above return TRUE even
  // when no unit took the message.
  return FALSE;
}
