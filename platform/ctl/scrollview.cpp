// CScrollView and CFormView: the document's extent against the window's, the window's own bars,
// scrolling by lines, pages, the thumb and the wheel, and the DC's origin; the form view made from
// a dialog template.
#include <algorithm>

#include "platform/ctl/ctlimpl.h"
#include "platform/ctl/scrollbar.h"
#include "platform/ctl/views.h"
#include "platform/docview/frame.h"

// Scrolls a view over a document larger than its window, with the window's own bars as the only
// record of the position. SetScrollSizes and OnSize lead to UpdateBars, which decides which bars
// show. Bar and wheel messages become a distance in OnScrollBy, which limits it and hands the
// target to ScrollToPosition to move the picture. OnPrepareDC shifts the drawing origin by the
// same position, so drawing code works in document coordinates. The form view builds its window
// from a dialog template and uses the template's client size as the document extent.
IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

CScrollView::CScrollView() = default;

// Page and line steps left at zero are derived from the total: a total of 1000 gives a page of 100
// and a line of 10. Negative totals count as empty. Before the window exists the sizes are only
// stored, and the bars take them up at a later UpdateBars.
void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line) {
  m_nMapMode = mapMode == MM_TEXT ? MM_TEXT : MM_TEXT;   // logical units are pixels
  m_totalLog = CSize(std::max<int>(0, total.cx), std::max<int>(0, total.cy));
  m_totalDev = m_totalLog;
  m_pageDev = page;
  m_lineDev = line;
  if (!m_pageDev.cx) m_pageDev.cx = m_totalDev.cx / 10;
  if (!m_pageDev.cy) m_pageDev.cy = m_totalDev.cy / 10;
  if (!m_lineDev.cx) m_lineDev.cx = m_pageDev.cx / 10;
  if (!m_lineDev.cy) m_lineDev.cy = m_pageDev.cy / 10;
  if (m_hWnd) {
    UpdateBars();
    Invalidate(TRUE);
  }
}

// The position is read back from the bars each time rather than cached, so a value the bar clamped
// is what the view scrolls and draws by.
CPoint CScrollView::GetDeviceScrollPosition() const {
  return CPoint(::GetScrollPos(m_hWnd, SB_HORZ), ::GetScrollPos(m_hWnd, SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const { return GetDeviceScrollPosition(); }

void CScrollView::GetDeviceScrollSizes(int& mode, SIZE& total, SIZE& page, SIZE& line) const {
  mode = m_nMapMode;
  total = m_totalDev;
  page = m_pageDev;
  line = m_lineDev;
}

// The bars: shown while the document is larger than the window, their page the window's extent.
// Whether one bar shows changes the other's room, so the client size is taken without bars and
// each bar decided against what the other leaves.
void CScrollView::UpdateBars() {
  // Setting a bar can change the client area and send WM_SIZE, which comes back here through
  // OnSize. The flag stops that nested pass from deciding the bars from a half-updated state.
  if (m_bInsideUpdate || !m_hWnd) return;
  m_bInsideUpdate = TRUE;
  RECT wr;
  GetWindowRect(&wr);
  RECT cr;
  GetClientRect(&cr);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const DWORD style = GetStyle();
  // The room a visible bar takes is added back, so the decision starts from the same size whether
  // or not the bars are showing now.
  int cx = cr.right + ((style & WS_VSCROLL) ? bar : 0);
  int cy = cr.bottom + ((style & WS_HSCROLL) ? bar : 0);
  bool needH = m_totalDev.cx > cx, needV = m_totalDev.cy > cy;
  // One bar can force the other. With room for 200 x 200, a bar of 16 and a document of 300 x 190,
  // the width needs a bar, which leaves 184 of height; 190 no longer fits, so the vertical bar
  // comes too.
  if (needH && !needV) needV = m_totalDev.cy > cy - bar;
  if (needV && !needH) needH = m_totalDev.cx > cx - bar;
  if (needV) cx -= bar;
  if (needH) cy -= bar;
  m_bCenter = FALSE;
  CPoint pos = GetDeviceScrollPosition();
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_PAGE | SIF_RANGE | SIF_POS, 0, 0, 0, 0, 0};
  // The range is inclusive, hence total - 1. For a total of 300 and a page of 184 the range is 0
  // .. 299 and the last position is 116, which shows the document's far edge at the window's. A
  // bar that isn't needed gets an empty range and position 0, which hides it.
  si.nMax = needH ? m_totalDev.cx - 1 : 0;
  si.nPage = needH ? static_cast<UINT>(cx) : 0;
  si.nPos = needH ? std::min<int>(pos.x, m_totalDev.cx - cx) : 0;
  ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
  si.nMax = needV ? m_totalDev.cy - 1 : 0;
  si.nPage = needV ? static_cast<UINT>(cy) : 0;
  si.nPos = needV ? std::min<int>(pos.y, m_totalDev.cy - cy) : 0;
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
  // Compared with the position from before the update, this shows whether growth of the window or
  // a smaller document pulled the position back.
  CPoint now = GetDeviceScrollPosition();
  if (now != pos) {
    // The window grew past the end: the picture follows the clamped position.
    if (m_bScrollChildren) ScrollWindow(pos.x - now.x, pos.y - now.y);
    else Invalidate(TRUE);
  }
  m_bInsideUpdate = FALSE;
}

// Positions outside the document are limited to the nearest valid one, and an axis without a bar
// stays at 0. The picture moves by what the bars report afterwards, not by what was asked, so the
// pixels and the stored position can't drift apart.
void CScrollView::ScrollToPosition(POINT pt) {
  CRect cr;
  GetClientRect(&cr);
  int maxX = std::max(0, m_totalDev.cx - cr.Width());
  int maxY = std::max(0, m_totalDev.cy - cr.Height());
  pt.x = std::clamp<int>(pt.x, 0, maxX);
  pt.y = std::clamp<int>(pt.y, 0, maxY);
  CPoint old = GetDeviceScrollPosition();
  if (!(GetStyle() & WS_HSCROLL)) pt.x = 0;
  if (!(GetStyle() & WS_VSCROLL)) pt.y = 0;
  ::SetScrollPos(m_hWnd, SB_HORZ, pt.x, TRUE);
  ::SetScrollPos(m_hWnd, SB_VERT, pt.y, TRUE);
  CPoint now = GetDeviceScrollPosition();
  if (now != old) {
    // The difference is old minus new: going from 100 to 130 moves the contents up by 30. Without
    // m_bScrollChildren the call omits SW_SCROLLCHILDREN, so child windows stay where they are.
    if (m_bScrollChildren) ScrollWindow(old.x - now.x, old.y - now.y);
    else ScrollWindowEx(old.x - now.x, old.y - now.y, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
  }
}

// Near an edge the point can't be centred, since ScrollToPosition limits the corner computed here.
void CScrollView::CenterOnPoint(CPoint c) {
  CRect cr;
  GetClientRect(&cr);
  ScrollToPosition(CPoint(c.x - cr.Width() / 2, c.y - cr.Height() / 2));
}

// Expects a DC prepared by OnPrepareDC. The strips are worked out in window coordinates and then
// moved by the position into document coordinates. For a 200 x 500 document in a 300 x 200 client
// at y = 100, the right strip (200, 0, 300, 200) becomes (200, 100, 300, 300), and the lower one
// is empty and skipped.
void CScrollView::FillOutsideRect(CDC* dc, CBrush* brush) {
  CRect cr;
  GetClientRect(&cr);
  CPoint pos = GetDeviceScrollPosition();
  CRect doc(-pos.x, -pos.y, m_totalDev.cx - pos.x, m_totalDev.cy - pos.y);
  // Right of the document, then below it (the logical origin is the document's).
  CRect right(doc.right, 0, cr.right, cr.bottom), below(0, doc.bottom, std::min(doc.right, cr.right), cr.bottom);
  right.OffsetRect(pos);
  below.OffsetRect(pos);
  if (right.left < right.right) dc->FillRect(&right, brush);
  if (below.top < below.bottom) dc->FillRect(&below, brush);
}

void CScrollView::ResizeParentToFit(BOOL shrinkOnly) {
  CFrameWnd* frame = GetParentFrame();
  if (!frame) return;
  CRect view;
  GetWindowRect(&view);
  CRect cr;
  GetClientRect(&cr);
  // Only the difference between document and client is applied to the frame, so its borders and
  // other parts keep their size. A 400 wide document in a 500 wide client makes the frame 100
  // narrower; with shrinkOnly a positive difference is dropped.
  int dx = m_totalDev.cx - cr.Width(), dy = m_totalDev.cy - cr.Height();
  if (shrinkOnly) {
    dx = std::min(dx, 0);
    dy = std::min(dy, 0);
  }
  CRect fr;
  frame->GetWindowRect(&fr);
  frame->SetWindowPos(nullptr, 0, 0, fr.Width() + dx, fr.Height() + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CScrollView::OnScroll(UINT code, UINT pos, BOOL doScroll) {
  // The low byte is the horizontal code, the high byte the vertical one (0xFF: none).
  int x = GetScrollPos(SB_HORZ), y = GetScrollPos(SB_VERT);
  // Turns one scroll code into a target position that may lie outside the range, as OnScrollBy
  // limits it. SB_BOTTOM relies on that by returning the largest int. Codes not listed, such as
  // the end of a scroll, return the current position and so move nothing.
  auto step = [&](BYTE c, int cur, int page, int line, int bar) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    switch (c) {
      case SB_TOP: return 0;
      case SB_BOTTOM: return 0x7FFFFFFF;
      case SB_LINEUP: return cur - line;
      case SB_LINEDOWN: return cur + line;
      case SB_PAGEUP: return cur - page;
      case SB_PAGEDOWN: return cur + page;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION:
        ::GetScrollInfo(m_hWnd, bar, &si);
        // The bar's own track position is preferred because it is a full int, while the position
        // in the message has 16 bits. The message value serves when the bar reports 0.
        return si.nTrackPos ? si.nTrackPos : static_cast<int>(pos);
      default: return cur;
    }
  };
  CRect cr;
  GetClientRect(&cr);
  int nx = x, ny = y;
  // A page step of zero falls back to the client extent, so paging still moves by a windowful.
  if (LOBYTE(code) != 0xFF) nx = step(LOBYTE(code), x, m_pageDev.cx ? m_pageDev.cx : cr.Width(), m_lineDev.cx, SB_HORZ);
  if (HIBYTE(code) != 0xFF) ny = step(HIBYTE(code), y, m_pageDev.cy ? m_pageDev.cy : cr.Height(), m_lineDev.cy, SB_VERT);
  return OnScrollBy(CSize(nx - x, ny - y), doScroll);
}

// Returns whether the position would change, so a caller passing doScroll as FALSE can test for
// room without moving anything. At the end of the range, or on an axis without a bar, the result
// is FALSE.
BOOL CScrollView::OnScrollBy(CSize d, BOOL doScroll) {
  CPoint pos = GetDeviceScrollPosition();
  CRect cr;
  GetClientRect(&cr);
  int maxX = (GetStyle() & WS_HSCROLL) ? std::max(0, m_totalDev.cx - cr.Width()) : 0;
  int maxY = (GetStyle() & WS_VSCROLL) ? std::max(0, m_totalDev.cy - cr.Height()) : 0;
  CPoint to(std::clamp<int>(pos.x + d.cx, 0, maxX), std::clamp<int>(pos.y + d.cy, 0, maxY));
  if (to == pos) return FALSE;
  if (doScroll) ScrollToPosition(to);
  return TRUE;
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  CView::OnPrepareDC(dc, info);
  dc->SetMapMode(MM_TEXT);
  CPoint pos = GetDeviceScrollPosition();
  // With the position at y = 100, a point drawn at document y = 150 lands at window y = 50.
  dc->SetViewportOrg(-pos.x, -pos.y);
}

void CScrollView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  UpdateBars();
}

void CScrollView::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (bar) return;   // a scroll bar control of the view's, not its own bar
  // 0xFF in the high byte tells OnScroll to leave the vertical axis alone; OnVScroll mirrors this
  // with the bytes swapped.
  OnScroll(MAKEWORD(code, 0xFF), pos);
}

void CScrollView::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (bar) return;
  OnScroll(MAKEWORD(0xFF, code), pos);
}

BOOL CScrollView::OnMouseWheel(UINT, short delta, CPoint) {
  // Three lines a notch, or a page where the document scrolls by pages only.
  bool vert = (GetStyle() & WS_VSCROLL) != 0;
  // The vertical bar takes the wheel when both are shown; with neither, the message is reported as
  // unhandled.
  if (!vert && !(GetStyle() & WS_HSCROLL)) return FALSE;
  int line = vert ? m_lineDev.cy : m_lineDev.cx;
  // Turning the wheel away from the user gives a positive delta and must lower the position: delta
  // 120 with a line of 20 gives -3 * 20 = -60. The minimum of 1 keeps the wheel working when the
  // line step is 0.
  int amount = MulDiv(-delta, 3, WHEEL_DELTA) * std::max(1, line);
  return OnScrollBy(vert ? CSize(0, amount) : CSize(amount, 0), TRUE);
}

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CFormView, CScrollView)

CFormView::CFormView(UINT id) : m_lpszTemplateName(MAKEINTRESOURCE(id)) { m_bScrollChildren = TRUE; }
// The controls are child windows, so they have to travel with the scrolled contents.
CFormView::CFormView(LPCSTR name) : m_lpszTemplateName(name) { m_bScrollChildren = TRUE; }

// The order matters: the window is made at the template's size, that size is recorded as the
// scroll extent, and only then is the window fitted to the given rectangle. Resizing first would
// record the frame's size instead. The view stays hidden until this is done.
BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD style, const RECT& rect, CWnd* parent, UINT nID,
                       CCreateContext* ctx) {
  DWORD size = 0;
  LPCDLGTEMPLATE tpl = QelLoadDialogTemplate(AfxGetResourceHandle(), m_lpszTemplateName, &size);
  QelDlgTemplateInfo t;
  if (!tpl || !QelParseDialogTemplate(tpl, size, &t)) {
    PostNcDestroy();   // the view deletes itself, as when its window cannot be made
    return FALSE;
  }
  // A child dialog of the frame: no frame of its own, the view's border and scroll bars.
  t.style = (t.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_THICKFRAME | WS_VISIBLE |
                         WS_BORDER | WS_DLGFRAME)) |
            WS_CHILD | DS_CONTROL | (style & (WS_BORDER | WS_HSCROLL | WS_VSCROLL));
  t.exStyle &= ~WS_EX_DLGMODALFRAME;
  if (style & WS_BORDER) t.exStyle |= WS_EX_CLIENTEDGE;
  // The requested border is expressed as the extended client edge instead, so the plain border is
  // removed again.
  t.style &= ~WS_BORDER;
  t.x = t.y = 0;
  HWND h = qelctl::CreateDialogFrom(t, parent ? parent->m_hWnd : nullptr, nullptr, 0, this, false);
  if (!h) return FALSE;
  // The id is set once the window exists, so the parent can find the view by it.
  SetDlgCtrlID(static_cast<int>(nID));
  if (ctx && ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->AddView(this);
  // The template's size is what scrolls.
  CRect cr;
  GetClientRect(&cr);
  SetScrollSizes(MM_TEXT, cr.Size());
  SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (style & WS_VISIBLE) ShowWindow(SW_SHOWNA);
  return TRUE;
}

// Member values are moved into the controls before the base class runs its first update.
void CFormView::OnInitialUpdate() {
  UpdateData(FALSE);
  CScrollView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC*) {}

// Only keyboard messages are offered to the dialog handling, which gives Tab, arrows and mnemonics
// their dialog meaning. The base class comes first, so a message it takes never gets that far.
BOOL CFormView::PreTranslateMessage(MSG* msg) {
  if (CScrollView::PreTranslateMessage(msg)) return TRUE;
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  return ::IsDialogMessage(m_hWnd, msg);
}
