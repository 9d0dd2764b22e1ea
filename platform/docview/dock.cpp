// Docking: the frame's dock bars and their rows, dragging bars between sides and floating frames,
// the floating frames themselves, the bar borders and gripper, and the bar state in the profile.
#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/docview/dock.h"
#include "platform/docview/dockclass.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/windc.h"

namespace {

// The dock bars a frame makes, in the order they are offered a bar.
struct DockSide {
  UINT id;
  DWORD style;
};
// The order settles ties: CanDock returns the first side the rectangle meets, and docking without
// an id takes the first allowed side, so a rectangle touching both the top and the left dock bar
// goes to the top.
constexpr DockSide kDockSides[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT},
};

constexpr int kGripper = 7;   // border, grip, border

COLORREF Sys(int i) { return GetSysColor(i); }

CRect ScreenRectOf(const CWnd* w) {
  CRect r;
  w->GetWindowRect(&r);
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CControlBar's docking members, borders and gripper.
BOOL CControlBar::IsFloating() const { return m_pDockBar && m_pDockBar->m_bFloating; }

// A floating bar belongs to the small frame around its dock bar, so that parent is returned. A
// docked bar, or one whose parent is no CFrameWnd, gives its dock site, which may be null.
CFrameWnd* CControlBar::GetDockingFrame() const {
  if (m_pDockBar && m_pDockBar->m_bFloating) {
    CWnd* p = m_pDockBar->GetParent();
    if (p && p->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(p);
  }
  return m_pDockSite;
}

void CControlBar::SetBorders(int l, int t, int r, int b) {
  m_cxLeftBorder = l;
  m_cyTopBorder = t;
  m_cxRightBorder = r;
  m_cyBottomBorder = b;
}

// The context is made once and kept. A later call with 0 doesn't remove it but clears its style,
// so Move then finds no side to dock on and the bar can still be dragged as a floating one.
void CControlBar::EnableDocking(DWORD dwDockStyle) {
  m_dwDockStyle = dwDockStyle & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI);
  if (!m_pDockContext && m_dwDockStyle) m_pDockContext = new CDockContext(this);
  if (m_pDockContext) m_pDockContext->m_dwDockStyle = m_dwDockStyle;
}

// CalcInsideRect is run on an empty rectangle, so what comes back is the insets themselves. They
// are added on all four sides, which means the right and bottom ones have to be negative to make
// the client area smaller.
void CControlBar::NcCalcInsets(NCCALCSIZE_PARAMS* p) const {
  CRect inset(0, 0, 0, 0);
  CalcInsideRect(inset, (m_dwStyle & CBRS_ORIENT_HORZ) != 0 || (m_dwStyle & CBRS_FLOATING));
  RECT& r = p->rgrc[0];
  r.left += inset.left;
  r.top += inset.top;
  r.right += inset.right;
  r.bottom += inset.bottom;
  // A window smaller than its own borders would give a turned-around rectangle; it is cut to zero
  // width or height instead.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
}

// Shrinks rect by two pixels for each side drawn, so later sides and the gripper start inside the
// earlier ones: top and bottom run the full width, left and right fit between them. For a bar 20
// high with both, the top takes rows 0 and 1, the bottom has its shadow on row 18 and its light on
// row 19, and rows 2 to 17 remain.
void CControlBar::DrawBorders(CDC* dc, CRect& rect) {
  DWORD s = m_dwStyle;
  if (!(s & CBRS_BORDER_ANY)) return;
  const COLORREF shadow = Sys(COLOR_BTNSHADOW), light = Sys(COLOR_BTNHIGHLIGHT);
  const bool etched = (s & CBRS_BORDER_3D) != 0;
  // Each side two pixels: a shadow line outside and, etched, a light line inside it.
  if (s & CBRS_BORDER_TOP) {
    dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, shadow);
    if (etched) dc->FillSolidRect(rect.left, rect.top + 1, rect.Width(), 1, light);
    rect.top += 2;
  }
  if (s & CBRS_BORDER_BOTTOM) {
    dc->FillSolidRect(rect.left, rect.bottom - 2, rect.Width(), 1, shadow);
    if (etched) dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, light);
    rect.bottom -= 2;
  }
  if (s & CBRS_BORDER_LEFT) {
    dc->FillSolidRect(rect.left, rect.top, 1, rect.Height(), shadow);
    if (etched) dc->FillSolidRect(rect.left + 1, rect.top, 1, rect.Height(), light);
    rect.left += 2;
  }
  if (s & CBRS_BORDER_RIGHT) {
    dc->FillSolidRect(rect.right - 2, rect.top, 1, rect.Height(), shadow);
    if (etched) dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), light);
    rect.right -= 2;
  }
}

// Expects the rectangle DrawBorders has already reduced. A floating bar gets no gripper, as it is
// dragged by the caption of its frame.
void CControlBar::DrawGripper(CDC* dc, const CRect& rect) {
  if (!(m_dwStyle & CBRS_GRIPPER) || (m_dwStyle & CBRS_FLOATING)) return;
  // One raised bar three pixels wide along the bar's start.
  if (m_dwStyle & CBRS_ORIENT_HORZ)
    dc->Draw3dRect(rect.left + 2, rect.top + m_cyTopBorder, 3, rect.Height() - m_cyTopBorder - m_cyBottomBorder,
                   Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW));
  else
    dc->Draw3dRect(rect.left + m_cyTopBorder, rect.top + 2, rect.Width() - m_cyTopBorder - m_cyBottomBorder, 3,
                   Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW));
}

// A window DC has its origin at the window's corner, so both rectangles are moved from screen to
// window coordinates. The client area is clipped out before the fill, otherwise the fill would
// paint over the bar's contents. The borders come before the gripper because they reduce the
// rectangle it is drawn in.
void CControlBar::EraseNonClient() {
  CWindowDC dc(this);
  CRect client;
  GetClientRect(&client);
  ClientToScreen(&client);
  CRect window;
  GetWindowRect(&window);
  client.OffsetRect(-window.left, -window.top);
  window.OffsetRect(-window.left, -window.top);
  dc.ExcludeClipRect(&client);
  dc.FillSolidRect(&window, Sys(COLOR_BTNFACE));
  DrawBorders(&dc, window);
  DrawGripper(&dc, window);
}

// During a drag the context sees messages first, and those it takes go no further.
// WM_CAPTURECHANGED still goes on to the normal handling, because HandleMessage returns FALSE for
// it.
LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pDockContext && m_pDockContext->IsDragging() &&
      m_pDockContext->HandleMessage(message, wParam, lParam))
    return 0;
  // What the bar's controls tell it and the bar does not take goes to its owner (the frame).
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY: {
      LRESULT r = 0;
      if (OnWndMsg(message, wParam, lParam, &r)) return r;
      // The test against this keeps a bar that is its own owner from sending the message to itself
      // without end.
      CWnd* owner = GetOwner();
      if (owner && owner != this && owner->m_hWnd) return owner->SendMessage(message, wParam, lParam);
      return 0;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating) {
  // With no borders of its own, a dock bar lays its rows from its very edge.
  m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CDockBar::~CDockBar() {
  // Bars can outlive their dock bar, so their back pointers are cleared. A bar that has since
  // moved to another dock bar keeps its pointer.
  for (CControlBar* b : m_arrBars)
    if (b && b->m_pDockBar == this) b->m_pDockBar = nullptr;
}

// Splits the style word: the CBRS bits stay in m_dwStyle, where IsHorzDock and the docking code
// look for the side, and the window gets just the upper half without them. The window starts empty
// and gets its size from the layout pass.
BOOL CDockBar::Create(CWnd* parent, DWORD style, UINT nID) {
  m_dwStyle = style & CBRS_ALL;
  if (m_bFloating) m_dwStyle |= CBRS_FLOATING;
  return CWnd::Create("AfxControlBar42", nullptr, (style & 0xFFFF0000u & ~CBRS_ALL) | WS_CHILD | WS_VISIBLE |
                                                      WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                      CRect(0, 0, 0, 0), parent, nID);
}

BOOL CDockBar::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillSolidRect(&r, Sys(COLOR_BTNFACE));
  return TRUE;
}

// Null entries in m_arrBars end rows and are not bars: {A, B, null, C, null} is two rows holding
// three bars.
int CDockBar::GetDockedCount() const {
  return static_cast<int>(std::count_if(m_arrBars.begin(), m_arrBars.end(), [](CControlBar* b) { return b; }));
}

int CDockBar::GetDockedVisibleCount() const {
  int n = 0;
  for (CControlBar* b : m_arrBars)
    if (b && b->m_hWnd && b->IsVisible()) ++n;
  return n;
}

// Counts nulls for the row and bars since the last null for the order. In {A, B, null, C, null}, B
// is at row 0, order 1 and C at row 1, order 0. A bar that isn't here gives -1 for both; either
// pointer may be null.
void CDockBar::GetBarPlace(const CControlBar* bar, int* row, int* order) const {
  int r = 0, o = 0;
  for (CControlBar* b : m_arrBars) {
    if (!b) {
      ++r;
      o = 0;
      continue;
    }
    if (b == bar) {
      if (row) *row = r;
      if (order) *order = o;
      return;
    }
    ++o;
  }
  if (row) *row = -1;
  if (order) *order = -1;
}

// Measures the rows and, unless m_bLayoutQuery is set, also moves the bars. On a horizontal side,
// a row of 200x26 and 100x30 followed by a row of 150x26 puts the bars at (0,0), (200,0) and
// (0,30) and returns 300x56; with bStretch the length becomes 32767.
CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  (void)bHorz;
  const bool horz = IsHorzDock() != 0;
  // Bars along the side: each row takes the thickness of its thickest bar.
  int along = 0, across = 0;
  int cur = 0, rowThick = 0;
  bool rowHasBar = false;
  // Closes a row: its thickness moves the next row across and the longest row sets the length. A
  // row whose bars are all hidden takes no room.
  auto endRow = [&]() {
    if (rowHasBar) across += rowThick;
    along = std::max(along, cur);
    cur = 0;
    rowThick = 0;
    rowHasBar = false;
  };
  for (CControlBar* b : m_arrBars) {
    if (!b) {
      endRow();
      continue;
    }
    // Hidden bars keep their place in the list, so they return to the same row when shown.
    if (!b->m_hWnd || !b->IsVisible()) continue;
    // In a floating frame a bar is asked for the width it last had there, on a side for its shape
    // along that side.
    CSize sz = m_bFloating ? b->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH)
                           : b->CalcDynamicLayout(-1, horz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
    if (sz.cx >= 32767 && horz) sz.cx = 0;   // a stretching bar takes the row's remaining length later
    if (sz.cy >= 32767 && !horz) sz.cy = 0;
    int len = horz ? sz.cx : sz.cy, thick = horz ? sz.cy : sz.cx;
    if (!m_bLayoutQuery) {
      CRect r = horz ? CRect(CPoint(cur, across), CSize(sz.cx, sz.cy)) : CRect(CPoint(across, cur), CSize(sz.cx, sz.cy));
      b->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    cur += len;
    rowThick = std::max(rowThick, thick);
    rowHasBar = true;
  }
  // Counts a last row that has no null after it. If the list did end with a null, this adds
  // nothing, since the row is empty.
  endRow();
  if (horz) return CSize(bStretch ? 32767 : along, across);
  return CSize(across, bStretch ? 32767 : along);
}

// The layout pass of the frame: the dock bar takes its rows' thickness from the free part.
LRESULT CDockBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  // A layout pass without a deferred-position handle just asks how much room is needed, so the
  // bars must not be moved during it.
  m_bLayoutQuery = layout->hDWP == nullptr;
  m_nLayoutLength = IsHorzDock() ? layout->rect.right - layout->rect.left : layout->rect.bottom - layout->rect.top;
  CSize size = CalcFixedLayout(layout->bStretch, IsHorzDock());
  // Reset at once, so that a later direct call of CalcFixedLayout positions the bars again.
  m_bLayoutQuery = FALSE;
  TakeLayoutStrip(layout, size, m_dwStyle);
  return 0;
}

// Puts the bar into the row list and makes it a child of this window; lpRect is in screen
// coordinates. Without a rectangle, or in a floating dock bar, the bar gets a new row at the end.
// The bars aren't laid out here: the callers run RecalcLayout afterwards.
void CDockBar::DockControlBar(CControlBar* bar, LPCRECT lpRect) {
  if (!bar || !bar->m_hWnd) return;
  // The bar leaves its old list first, even when that is this one. Otherwise it would stand in the
  // list twice, and its old place would count in the search for the row.
  if (bar->m_pDockBar && bar->m_pDockBar != this) bar->m_pDockBar->RemoveControlBar(bar);
  else if (bar->m_pDockBar == this) RemoveControlBar(bar);
  const bool horz = IsHorzDock() != 0;
  // The row the rectangle falls on (by its middle across the side), in order by its start.
  int rowAt = -1;
  CPoint at;
  if (lpRect && !m_bFloating) {
    CRect r(lpRect);
    ScreenToClient(&r);
    at = r.TopLeft();
    int mid = horz ? r.CenterPoint().y : r.CenterPoint().x;
    int pos = 0, row = 0, thick = 0;
    for (CControlBar* b : m_arrBars) {
      if (!b) {
        // A row's thickness is known when its closing null is reached, so the test is made there.
        // With rows 26 and 30 thick, a middle of 10 falls on row 0 and 40 on row 1 (26 to 55); 60
        // matches none and leads to a new last row, -5 to a new first one.
        if (mid >= pos && mid < pos + thick) {
          rowAt = row;
          break;
        }
        pos += thick;
        thick = 0;
        ++row;
        continue;
      }
      if (b->m_hWnd && b->IsVisible()) {
        CRect br;
        b->GetWindowRect(&br);
        thick = std::max(thick, horz ? br.Height() : br.Width());
      }
    }
    if (rowAt < 0 && mid < 0) rowAt = -2;   // before the first row
  }
  if (rowAt == -2) {
    // The null goes in with the bar, so it forms a row of its own and doesn't join the row that
    // was first.
    m_arrBars.insert(m_arrBars.begin(), {bar, nullptr});
  } else if (rowAt < 0) {
    m_arrBars.push_back(bar);
    m_arrBars.push_back(nullptr);
  } else {
    // Within the row, before the first bar that starts after the rectangle.
    size_t i = 0;
    int row = 0;
    // Steps past rowAt nulls to the first entry of the wanted row.
    while (i < m_arrBars.size() && row < rowAt) {
      if (!m_arrBars[i]) ++row;
      ++i;
    }
    // Stops at the row's null, so the bar can't slip into the next row. With bars starting at 0
    // and 200, a rectangle starting at 120 goes between them; one starting at exactly 200 goes
    // after the second, as the test is strict.
    while (i < m_arrBars.size() && m_arrBars[i]) {
      CRect br;
      m_arrBars[i]->GetWindowRect(&br);
      ScreenToClient(&br);
      if ((horz ? br.left : br.top) > (horz ? at.x : at.y)) break;
      ++i;
    }
    m_arrBars.insert(m_arrBars.begin() + static_cast<long>(i), bar);
  }
  bar->m_pDockBar = this;
  // Just the side and floating bits are replaced; border, gripper and other style bits stay with
  // the bar.
  DWORD style = bar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
  style |= m_bFloating ? (CBRS_FLOATING | CBRS_ALIGN_TOP) : (m_dwStyle & CBRS_ALIGN_ANY);
  bar->m_dwStyle = style;
  if (bar->GetParent() != this) bar->SetParent(this);
  // The frame changes with the bar's orientation and gripper.
  bar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // Remembers the side and screen rectangle for ToggleDocking. A floating dock bar doesn't
  // overwrite them, so a double click on the caption can bring the bar back to its last docked
  // place.
  if (bar->m_pDockContext && !m_bFloating) {
    bar->m_pDockContext->m_uMRUDockID = GetDlgCtrlID();
    bar->m_pDockContext->m_rectMRUDockPos = lpRect ? CRect(lpRect) : ScreenRectOf(bar);
  }
}

// Returns FALSE and changes nothing when the bar isn't in this list. The bar's window stays a
// child of this one until it is docked elsewhere.
BOOL CDockBar::RemoveControlBar(CControlBar* bar, BOOL) {
  auto it = std::find(m_arrBars.begin(), m_arrBars.end(), bar);
  if (it == m_arrBars.end()) return FALSE;
  m_arrBars.erase(it);
  // Rows left empty go.
  std::vector<CControlBar*> kept;
  // Drops a null that would stand first or follow another null. Taking A from {A, null, B, null}
  // leaves {null, B, null}, which becomes {B, null}.
  for (CControlBar* b : m_arrBars) {
    if (!b && (kept.empty() || !kept.back())) continue;
    kept.push_back(b);
  }
  m_arrBars = kept;
  // Cleared just when it still points here, so a pointer already set to another dock bar survives.
  if (bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
  if (m_bFloating && GetDockedCount() == 0)
    if (CWnd* frame = GetParent()) frame->ShowWindow(SW_HIDE);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
CDockContext::CDockContext(CControlBar* bar) : m_pBar(bar), m_pDockSite(bar->m_pDockSite) {}

// Takes away the outline shown last and draws the new one in one call. An empty rect just removes
// the old outline, as EndDrag does.
void CDockContext::DrawOutline(const CRect& rect, BOOL thin) {
  CDC* dc = CWnd::GetDesktopWindow()->GetDCEx(nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  if (!dc) return;
  SIZE thick = thin ? SIZE{1, 1} : SIZE{3, 3};
  // The drag outline is drawn by inverting pixels, so the old one vanishes only if it is drawn
  // again with the same rectangle and thickness; both are kept for the next call.
  SIZE thickLast = m_bShownThin ? SIZE{1, 1} : SIZE{3, 3};
  dc->DrawDragRect(rect.IsRectEmpty() ? nullptr : &rect, thick,
                   m_rectShown.IsRectEmpty() ? nullptr : &m_rectShown, thickLast);
  CWnd::GetDesktopWindow()->ReleaseDC(dc);
  m_rectShown = rect;
  m_bShownThin = thin;
}

// The floating frame's border and caption around r: those of the bar's frame when it floats
// (FloatControlBar places the frame by them), else those a new one gets.
void CDockContext::FloatFrameMargins(RECT* r) const {
  // Given an empty rectangle, the result is the margins themselves, with left and top negative.
  // EndDrag uses it that way, StartDrag with the bar's size.
  CWnd* mini = m_pBar->IsFloating() && m_pBar->m_pDockBar ? m_pBar->m_pDockBar->GetParent() : nullptr;
  if (mini && mini->m_hWnd) AdjustWindowRectEx(r, mini->GetStyle(), FALSE, mini->GetExStyle());
  else AdjustWindowRectEx(r, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, FALSE, WS_EX_TOOLWINDOW);
}

void CDockContext::StartDrag(CPoint pt) {
  if (!m_pBar || !m_pBar->m_hWnd) return;
  // Read again at the start of a drag, because the context may have been made before the bar had a
  // dock site. Without a site there is no drag.
  m_pDockSite = m_pBar->m_pDockSite;
  if (!m_pDockSite) return;
  CRect bar = ScreenRectOf(m_pBar);
  // The three shapes the outline takes, placed so the pointer keeps its place in the bar.
  CSize horz = m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
  // A stretching bar reports 32767 for its length; the outline takes its present length instead.
  if (horz.cx >= 32767) horz.cx = bar.Width();
  CSize vert = m_pBar->CalcDynamicLayout(-1, LM_VERTDOCK);
  if (vert.cy >= 32767) vert.cy = bar.Height();
  CSize flt = m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH);
  RECT frame{0, 0, flt.cx, flt.cy};
  FloatFrameMargins(&frame);
  CPoint off(pt.x - bar.left, pt.y - bar.top);
  auto place = [&](CSize s) {
    // Keeps the pointer inside a shape smaller than the bar. A bar grabbed 250 pixels from its
    // left whose upright shape is 30 wide gets an offset of 29. The inner max keeps the clamp
    // range valid for an empty size.
    CPoint o(std::clamp<int>(off.x, 0, std::max(0, s.cx - 1)), std::clamp<int>(off.y, 0, std::max(0, s.cy - 1)));
    return CRect(CPoint(pt.x - o.x, pt.y - o.y), s);
  };
  m_rectDragHorz = place(horz);
  m_rectDragVert = place(vert);
  m_rectFrameDragHorz = place(CSize(frame.right - frame.left, frame.bottom - frame.top));
  // A floating bar is dragged by its frame's caption: the outline starts on the frame itself, so
  // a press and release without a move leaves the frame where it is.
  if (m_pBar->IsFloating() && m_pBar->m_pDockBar)
    if (CWnd* mini = m_pBar->m_pDockBar->GetParent(); mini && mini->m_hWnd) {
      CRect fr;
      mini->GetWindowRect(&fr);
      m_rectFrameDragHorz = CRect(fr.TopLeft(), m_rectFrameDragHorz.Size());
    }
  m_ptLast = pt;
  m_bDragging = TRUE;
  // No outline is on the screen yet, so the first DrawOutline must not try to erase one.
  m_rectShown.SetRectEmpty();
  // With the capture, mouse messages keep coming to the bar outside its window, and its WindowProc
  // passes them to HandleMessage.
  m_pBar->SetCapture();
  // The distance is zero here, as m_ptLast was just set; the call finds the side under the bar and
  // draws the first outline.
  Move(pt);
}

// Moves the three shapes together, whichever is shown, so the outline can change shape at any
// point and still fit the pointer. It then picks the side and redraws.
void CDockContext::Move(CPoint pt) {
  CPoint d(pt.x - m_ptLast.x, pt.y - m_ptLast.y);
  m_ptLast = pt;
  m_rectDragHorz.OffsetRect(d.x, d.y);
  m_rectDragVert.OffsetRect(d.x, d.y);
  m_rectFrameDragHorz.OffsetRect(d.x, d.y);
  // Ctrl keeps the bar floating.
  bool noDock = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  m_dwOverDockStyle = 0;
  if (!noDock) {
    // The flat shape is tried on top and bottom first, then the upright one on left and right,
    // each limited to the sides the bar allows. If neither meets a dock bar the style stays 0,
    // which means floating.
    m_dwOverDockStyle = m_pDockSite->CanDock(m_rectDragHorz, m_dwDockStyle & CBRS_ORIENT_HORZ);
    if (!m_dwOverDockStyle) m_dwOverDockStyle = m_pDockSite->CanDock(m_rectDragVert, m_dwDockStyle & CBRS_ORIENT_VERT);
  }
  CRect r = (m_dwOverDockStyle & CBRS_ORIENT_HORZ) ? m_rectDragHorz
            : (m_dwOverDockStyle & CBRS_ORIENT_VERT) ? m_rectDragVert
                                                     : m_rectFrameDragHorz;
  DrawOutline(r, m_dwOverDockStyle != 0);
  m_rectLast = r;
}

// Ends the drag once; a second call returns at the first line. With apply FALSE the bar stays
// where it was.
void CDockContext::EndDrag(BOOL apply) {
  if (!m_bDragging) return;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to the bar at once; with the flag
  // still set, that message would come back here as a cancel.
  m_bDragging = FALSE;
  DrawOutline(CRect(0, 0, 0, 0), TRUE);
  if (CWnd::GetCapture() == m_pBar) ReleaseCapture();
  if (!apply || !m_pDockSite) return;
  if (m_dwOverDockStyle) {
    CDockBar* dock = nullptr;
    CRect r = (m_dwOverDockStyle & CBRS_ORIENT_HORZ) ? m_rectDragHorz : m_rectDragVert;
    // Move kept just the side, so the same test is made again with that side alone to get the dock
    // bar itself.
    m_pDockSite->CanDock(r, m_dwOverDockStyle, &dock);
    if (dock) m_pDockSite->DockControlBar(m_pBar, dock, &r);
  } else {
    // The bar's own top-left corner lies inside the floating frame's border and caption.
    CRect inner = m_rectFrameDragHorz;
    RECT adj{0, 0, 0, 0};
    FloatFrameMargins(&adj);
    // With margins of, say, -8 and -31, the bar's corner is 8 right of and 31 below the outline's.
    // FloatControlBar adds the margins back, so the frame lands exactly on the outline.
    inner.OffsetRect(-adj.left, -adj.top);
    m_ptMRUFloatPos = inner.TopLeft();
    m_pDockSite->FloatControlBar(m_pBar, inner.TopLeft());
  }
}

// TRUE means the message is used up. Key messages are swallowed during a drag even when they do
// nothing, so typing doesn't reach the bar.
BOOL CDockContext::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE: {
      // The coordinates are signed and relative to the bar: left of or above it they are negative,
      // and the GET_ macros keep the sign.
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ::ClientToScreen(m_pBar->m_hWnd, &p);
      Move(CPoint(p));
      return TRUE;
    }
    case WM_LBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ::ClientToScreen(m_pBar->m_hWnd, &p);
      // The release point may differ from the last move, so the side is worked out once more
      // before the bar is dropped.
      Move(CPoint(p));
      EndDrag(TRUE);
      return TRUE;
    }
    case WM_RBUTTONDOWN:
      EndDrag(FALSE);
      return TRUE;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) EndDrag(FALSE);
      else if (wParam == VK_CONTROL) Move(m_ptLast);
      return TRUE;
    case WM_KEYUP:
      // Pressing or releasing Ctrl changes whether docking is allowed, so Move runs again at the
      // same point and the outline changes without a mouse move.
      if (wParam == VK_CONTROL) Move(m_ptLast);
      return TRUE;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window cancels the drag.
      if (reinterpret_cast<HWND>(lParam) != m_pBar->m_hWnd) EndDrag(FALSE);
      return FALSE;
    default:
      return FALSE;
  }
}

// Swaps between the last docked and the last floating place. With no remembered dock bar the id is
// 0, and the frame then picks the first allowed side.
void CDockContext::ToggleDocking() {
  if (!m_pBar || !(m_pDockSite = m_pBar->m_pDockSite)) return;
  if (m_pBar->IsFloating()) {
    UINT id = m_uMRUDockID;
    CRect r = m_rectMRUDockPos;
    m_pDockSite->DockControlBar(m_pBar, id, r.IsRectEmpty() ? nullptr : &r);
  } else {
    CPoint at = m_ptMRUFloatPos;
    // A negative x stands for no remembered place; the bar then floats 8 pixels right of and below
    // where it is docked.
    if (at.x < 0) {
      CRect r = ScreenRectOf(m_pBar);
      at = r.TopLeft() + CPoint(8, 8);
    }
    m_pDockSite->FloatControlBar(m_pBar, at);
  }
}

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CMiniFrameWnd::CMiniFrameWnd() = default;

BOOL CMiniFrameWnd::Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
  return CreateEx(0, cls, name, style, rect, parent, nID);
}

// As a popup the window is owned by parent and not placed inside it, so it stays above the frame
// and can lie outside it. A popup has no child id, so nID is not used.
BOOL CMiniFrameWnd::CreateEx(DWORD ex, LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect,
                             CWnd* parent, UINT nID) {
  (void)nID;
  return CWnd::CreateEx(ex | WS_EX_TOOLWINDOW, cls ? cls : "AfxFrameOrView42", name, style | WS_POPUP, rect.left,
                        rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        parent ? parent->GetSafeHwnd() : nullptr, nullptr);
}

// The small caption and border are the layer's (the class has a frame of its own).
LRESULT CMiniFrameWnd::OnNcHitTest(CPoint point) { return CWnd::OnNcHitTest(point); }

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CMiniFrameWnd)
  ON_WM_CLOSE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_MOUSEACTIVATE()
  ON_WM_NCACTIVATE()
  ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() = default;

BOOL CMiniDockFrameWnd::Create(CWnd* parent, DWORD dwBarStyle) {
  // The size is provisional; RecalcLayout fits the frame once a bar is in it.
  if (!CMiniFrameWnd::CreateEx(0, nullptr, "", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                               CRect(0, 0, 100, 40), parent))
    return FALSE;
  if (!m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | (dwBarStyle & CBRS_ALIGN_ANY), AFX_IDW_DOCKBAR_FLOAT)) {
    DestroyWindow();
    return FALSE;
  }
  return TRUE;
}

// The frame fits its bar: the dock bar's size plus the frame around it, the bar's text as title.
void CMiniDockFrameWnd::RecalcLayout(BOOL) {
  if (!m_hWnd || !m_wndDockBar.m_hWnd) return;
  // This call also positions the bars, as no layout query is running.
  CSize s = m_wndDockBar.CalcFixedLayout(FALSE, TRUE);
  RECT r{0, 0, s.cx, s.cy};
  AdjustWindowRectEx(&r, GetStyle(), FALSE, GetExStyle());
  SetWindowPos(nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_wndDockBar.SetWindowPos(nullptr, 0, 0, s.cx, s.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  for (CControlBar* b : m_wndDockBar.Bars())
    if (b && b->m_hWnd) {
      CString title;
      b->GetWindowText(title);
      CString now;
      GetWindowText(now);
      // The title is set only when it differs, which spares redrawing the caption at each layout.
      // The first bar with a window gives the title.
      if (now != title) SetWindowText(title);
      break;
    }
}

// Runs over a copy of the list, so a change to the dock bar's own list can't upset the loop. The
// base handler is not called, as the default answer to WM_CLOSE would destroy the window.
void CMiniDockFrameWnd::OnClose() {
  // Closing hides the bars (and so the frame); the frame stays for their next float.
  for (CControlBar* b : std::vector<CControlBar*>(m_wndDockBar.Bars()))
    if (b && b->m_hWnd && b->m_pDockSite) b->m_pDockSite->ShowControlBar(b, FALSE, FALSE);
  ShowWindow(SW_HIDE);
}

// The point of a non-client message is already in screen coordinates, as StartDrag expects.
// Returning without the base call keeps the system from starting its own window move.
void CMiniDockFrameWnd::OnNcLButtonDown(UINT hit, CPoint point) {
  if (hit == HTCAPTION) {
    for (CControlBar* b : m_wndDockBar.Bars())
      if (b && b->m_pDockContext) {
        // Dragging the caption moves the bar, which may dock again.
        b->m_pDockContext->StartDrag(point);
        return;
      }
  }
  CMiniFrameWnd::OnNcLButtonDown(hit, point);
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT hit, CPoint point) {
  if (hit == HTCAPTION) {
    for (CControlBar* b : m_wndDockBar.Bars())
      if (b && b->m_pDockContext) {
        b->m_pDockContext->ToggleDocking();
        return;
      }
  }
  CMiniFrameWnd::OnNcLButtonDblClk(hit, point);
}

// A click on the floating frame leaves the activation where it was, so the main frame keeps the
// keyboard.
int CMiniDockFrameWnd::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

// The caption looks active while the frame it belongs to is active, whatever it is told.
BOOL CMiniDockFrameWnd::OnNcActivate(BOOL) {
  CWnd* owner = GetOwner();
  HWND active = ::GetActiveWindow();
  BOOL on = owner && active && (active == owner->m_hWnd || active == m_hWnd);
  return static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, on, 0));
}

LRESULT CMiniDockFrameWnd::OnFloatStatus(WPARAM w, LPARAM) {
  // The value sent has no effect on the result: OnNcActivate ignores it and looks at the active
  // window. The message just makes the caption check its state again.
  if (w & (FS_ACTIVATE | FS_DEACTIVATE)) SendMessage(WM_NCACTIVATE, (w & FS_ACTIVATE) != 0, 0);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// CFrameWnd's docking members.
void CFrameWnd::EnableDocking(DWORD dwDockStyle) { EnableFrameDockBars(this, dwDockStyle, RUNTIME_CLASS(CDockBar)); }

// Sides that already have a dock bar are passed over, so the function can be called again to add
// further sides. A class that can't create objects is replaced by a plain CDockBar; one that
// creates something else leaves the side without a dock bar.
void EnableFrameDockBars(CFrameWnd* frame, DWORD dwDockStyle, CRuntimeClass* pDockBarClass) {
  frame->m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
  for (const DockSide& side : kDockSides) {
    if (!(side.style & dwDockStyle & CBRS_ALIGN_ANY) || frame->GetControlBar(side.id)) continue;
    CObject* obj = pDockBarClass && pDockBarClass->m_pfnCreateObject ? pDockBarClass->CreateObject() : new CDockBar;
    auto* dock = dynamic_cast<CDockBar*>(obj);
    if (!dock) {
      delete obj;
      continue;
    }
    dock->m_bAutoDelete = TRUE;
    if (!dock->Create(frame, side.style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, side.id))
      delete dock;
  }
}

// rect is in screen coordinates. Returns the alignment bit of the first allowed, visible side it
// meets, or 0 with a null dock bar.
DWORD CFrameWnd::CanDock(CRect rect, DWORD dwDockStyle, CDockBar** ppDockBar) {
  for (const DockSide& side : kDockSides) {
    if (!(side.style & dwDockStyle & CBRS_ALIGN_ANY)) continue;
    auto* dock = dynamic_cast<CDockBar*>(GetControlBar(side.id));
    if (!dock || !dock->m_hWnd || !dock->IsWindowVisible()) continue;
    CRect r = ScreenRectOf(dock);
    // An empty side is a line along the frame's edge: the outline must reach it.
    if (r.Width() == 0) r.right++;
    // A top dock bar without bars at y 50 counts as 50 to 51, so an outline from 45 to 71 meets
    // it; an empty rectangle would intersect nothing.
    if (r.Height() == 0) r.bottom++;
    if (CRect().IntersectRect(&r, &rect)) {
      if (ppDockBar) *ppDockBar = dock;
      return side.style & CBRS_ALIGN_ANY;
    }
  }
  if (ppDockBar) *ppDockBar = nullptr;
  return 0;
}

// Id 0 picks the first dock bar the bar's own style allows. An id that names no dock bar leaves
// dock null, and the call below then does nothing.
void CFrameWnd::DockControlBar(CControlBar* bar, UINT nDockBarID, LPCRECT lpRect) {
  CDockBar* dock = nDockBarID ? dynamic_cast<CDockBar*>(GetControlBar(nDockBarID)) : nullptr;
  if (!dock) {
    DWORD allowed = bar ? bar->m_dwDockStyle : 0;
    for (const DockSide& side : kDockSides)
      if (!nDockBarID && (side.style & allowed & CBRS_ALIGN_ANY))
        if ((dock = dynamic_cast<CDockBar*>(GetControlBar(side.id)))) break;
  }
  DockControlBar(bar, dock, lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* bar, CDockBar* dock, LPCRECT lpRect) {
  if (!bar || !bar->m_hWnd || !dock) return;
  CDockBar* old = bar->m_pDockBar;
  // Taken before docking, which overwrites the bar's m_pDockBar; afterwards the old floating frame
  // could no longer be found.
  CFrameWnd* oldFrame = old && old->m_bFloating ? static_cast<CFrameWnd*>(old->GetParent()) : nullptr;
  if (!bar->m_pDockSite) bar->m_pDockSite = this;
  AddControlBar(bar);
  dock->DockControlBar(bar, lpRect);
  if (oldFrame && oldFrame != this) oldFrame->RecalcLayout();
  RecalcLayout();
}

// point is where the bar's own top-left corner goes on the screen, not the frame's. A bar that
// already floats keeps its frame, which is just moved; otherwise a new frame is made and the bar
// docked into it.
void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint point, DWORD dwStyle) {
  if (!bar || !bar->m_hWnd) return;
  if (!bar->m_pDockSite) bar->m_pDockSite = this;
  AddControlBar(bar);
  CMiniDockFrameWnd* frame = nullptr;
  if (bar->m_pDockBar && bar->m_pDockBar->m_bFloating) {
    frame = static_cast<CMiniDockFrameWnd*>(bar->m_pDockBar->GetParent());
  } else {
    CRuntimeClass* cls = m_pFloatingFrameClass ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
    CObject* obj = cls->CreateObject();
    frame = obj && obj->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)) ? static_cast<CMiniDockFrameWnd*>(obj) : nullptr;
    if (!frame) {
      delete obj;
      return;
    }
    if (!frame->Create(this, dwStyle)) return;   // the frame deletes itself with its window
    frame->m_wndDockBar.m_pDockSite = this;
    frame->m_wndDockBar.DockControlBar(bar);
  }
  frame->RecalcLayout();
  RECT adj{0, 0, 0, 0};
  AdjustWindowRectEx(&adj, frame->GetStyle(), FALSE, frame->GetExStyle());
  // The margins are negative, so for a point of (300,200) and margins of -8 and -31 the frame goes
  // to (292,169) and the bar inside it starts at the point.
  frame->SetWindowPos(nullptr, point.x + adj.left, point.y + adj.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (bar->m_pDockContext) bar->m_pDockContext->m_ptMRUFloatPos = point;
  // Shown without being activated, so the main frame stays active. For a hidden bar the frame
  // isn't shown.
  if (bar->IsVisible()) frame->ShowWindow(SW_SHOWNA);
  frame->SendMessage(WM_NCACTIVATE, TRUE, 0);   // takes its owner's state
  // The main frame closes the gap the bar left on its side.
  RecalcLayout();
}

// ---- The bar state in the profile.
namespace {

// The profile section of the n-th bar's state, or with n < 0 that of the count of bars.
CString Section(LPCSTR profile, int n) {
  CString s;
  if (n < 0) s.Format("%s-Summary", profile);
  else s.Format("%s-Bar%d", profile, n);
  return s;
}

// One bar as stored in the profile. A bar on no side has dock 0 and row and order -1; a pos of
// (-1,-1) means no floating place is known.
struct SavedBar {
  UINT id;
  bool visible, floating;
  UINT dock;
  int row, order;
  CPoint pos;
};

}  // namespace

void CFrameWnd::SaveBarState(LPCSTR profile) const {
  CWinApp* app = AfxGetApp();
  if (!app || !profile) return;
  int n = 0;
  for (CControlBar* b : m_listControlBars) {
    // n counts just the bars written, so the section numbers have no gaps and match the count
    // stored at the end.
    if (!b->m_hWnd || dynamic_cast<CDockBar*>(b)) continue;
    CString sec = Section(profile, n++);
    app->WriteProfileInt(sec, "BarID", static_cast<int>(b->GetDlgCtrlID()));
    app->WriteProfileInt(sec, "Visible", b->IsVisible() ? 1 : 0);
    app->WriteProfileInt(sec, "Floating", b->IsFloating() ? 1 : 0);
    int row = -1, order = -1;
    UINT dockId = 0;
    if (b->m_pDockBar && !b->m_pDockBar->m_bFloating) {
      b->m_pDockBar->GetBarPlace(b, &row, &order);
      dockId = static_cast<UINT>(b->m_pDockBar->GetDlgCtrlID());
    }
    app->WriteProfileInt(sec, "DockBarID", static_cast<int>(dockId));
    app->WriteProfileInt(sec, "Row", row);
    app->WriteProfileInt(sec, "Order", order);
    CPoint pos(-1, -1);
    if (b->IsFloating()) {
      // The dock bar's client corner is the floating bar's corner, the same point FloatControlBar
      // takes, so the frame comes back to the same place.
      POINT c{0, 0};
      ::ClientToScreen(b->m_pDockBar->m_hWnd, &c);
      pos = CPoint(c);
    } else if (b->m_pDockContext) {
      pos = b->m_pDockContext->m_ptMRUFloatPos;
    }
    app->WriteProfileInt(sec, "XPos", pos.x);
    app->WriteProfileInt(sec, "YPos", pos.y);
  }
  // The count limits what LoadBarState reads, so sections left from an earlier, longer save are
  // ignored.
  app->WriteProfileInt(Section(profile, -1), "Bars", n);
}

// Works in steps: read the entries, sort them, float the floating bars and gather the docked ones
// by dock bar, rebuild those lists, then set visibility. With no saved state the count is 0 and
// the bars stay as they are.
void CFrameWnd::LoadBarState(LPCSTR profile) {
  CWinApp* app = AfxGetApp();
  if (!app || !profile) return;
  int n = static_cast<int>(app->GetProfileInt(Section(profile, -1), "Bars", 0));
  std::vector<SavedBar> saved;
  for (int i = 0; i < n; ++i) {
    CString sec = Section(profile, i);
    SavedBar s;
    s.id = static_cast<UINT>(app->GetProfileInt(sec, "BarID", 0));
    s.visible = app->GetProfileInt(sec, "Visible", 1) != 0;
    s.floating = app->GetProfileInt(sec, "Floating", 0) != 0;
    s.dock = static_cast<UINT>(app->GetProfileInt(sec, "DockBarID", 0));
    s.row = static_cast<int>(app->GetProfileInt(sec, "Row", -1));
    s.order = static_cast<int>(app->GetProfileInt(sec, "Order", -1));
    s.pos = CPoint(static_cast<int>(app->GetProfileInt(sec, "XPos", -1)),
                   static_cast<int>(app->GetProfileInt(sec, "YPos", -1)));
    if (s.id) saved.push_back(s);
  }
  // Docked bars go into their dock bars row by row, in order; the others float.
  std::stable_sort(saved.begin(), saved.end(), [](const SavedBar& a, const SavedBar& b) {
    // Sorting by dock bar, row and order puts neighbours of a row next to each other, which the
    // gathering below relies on to see where a row ends.
    if (a.dock != b.dock) return a.dock < b.dock;
    if (a.row != b.row) return a.row < b.row;
    return a.order < b.order;
  });
  std::map<UINT, std::vector<CControlBar*>> rows;
  std::map<UINT, int> lastRow;
  for (const SavedBar& s : saved) {
    CControlBar* bar = GetControlBar(s.id);
    if (!bar || dynamic_cast<CDockBar*>(bar)) continue;
    if (s.floating) {
      FloatControlBar(bar, s.pos);
    } else if (auto* dock = dynamic_cast<CDockBar*>(GetControlBar(s.dock))) {
      if (bar->m_pDockBar) bar->m_pDockBar->RemoveControlBar(bar);
      std::vector<CControlBar*>& list = rows[s.dock];
      auto it = lastRow.find(s.dock);
      // A null goes in when the row number changes, whatever the step: rows 0, 0 and 2 give {A, B,
      // null, C}. A bar the frame doesn't have is skipped earlier and leaves no empty row.
      if (it != lastRow.end() && it->second != s.row) list.push_back(nullptr);
      lastRow[s.dock] = s.row;
      list.push_back(bar);
      (void)dock;
    }
    // A docked bar gets its last floating place back too, so ToggleDocking can use it.
    if (s.pos.x >= 0 && bar->m_pDockContext && !s.floating) bar->m_pDockContext->m_ptMRUFloatPos = s.pos;
  }
  for (auto& [id, list] : rows) {
    auto* dock = dynamic_cast<CDockBar*>(GetControlBar(id));
    if (!dock) continue;
    // The saved bars first, in their rows; bars the state does not name stay after them.
    std::vector<CControlBar*> all = list;
    all.push_back(nullptr);
    for (CControlBar* b : dock->Bars())
      if (std::find(list.begin(), list.end(), b) == list.end()) all.push_back(b);
    for (CControlBar* b : list) {
      CDockBar* old = b->m_pDockBar;
      CFrameWnd* oldFrame = old && old->m_bFloating ? static_cast<CFrameWnd*>(old->GetParent()) : nullptr;
      if (old && old != dock) old->RemoveControlBar(b);
      // Set directly and not through DockControlBar, which would choose the row from a rectangle;
      // here the saved list fixes the order.
      b->m_pDockBar = dock;
      b->m_dwStyle = (b->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | (dock->m_dwStyle & CBRS_ALIGN_ANY);
      if (b->GetParent() != dock) b->SetParent(dock);
      b->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      if (oldFrame) oldFrame->RecalcLayout();
    }
    // Ends the last row. The loop after it drops leading and doubled nulls, so the list keeps the
    // form the row code expects.
    if (!all.empty() && all.back()) all.push_back(nullptr);
    std::vector<CControlBar*> clean;
    for (CControlBar* b : all)
      if (b || (!clean.empty() && clean.back())) clean.push_back(b);
    dock->SetBarsInRows(clean);
  }
  for (const SavedBar& s : saved)
    if (CControlBar* bar = GetControlBar(s.id)) ShowControlBar(bar, s.visible, TRUE);
  // One layout at the end, after the bars have their places and visibility, as ShowControlBar was
  // told to put its own off.
  RecalcLayout();
}
