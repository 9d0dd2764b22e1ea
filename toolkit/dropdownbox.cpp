// CDropDownBox: the parts of the box (edit field, step arrows, list button), its notifications,
// painting in its colours, and the list: a top-most pop-up that takes the mouse while it is open
// (a click outside closes it), scrolls by the wheel and the keys passed on by the box.
#include "toolkit/dropdownbox.h"

#include <algorithm>
#include <cstring>

#include "platform/ctl/ctlconst.h"
#include "platform/wnd/windc.h"
#include "toolkit/drawtoolkit.h"

namespace {
// Shows a box with a text or an edit field, step arrows and a list button, and a pop-up list to
// choose from. The box opens no list by itself: a press on a button is reported to the parent,
// which fills the items and calls ShowList. The list then captures the mouse, while the box passes
// on keys and wheel. A choice by click or Enter comes back through OnListChoice, which sets the
// text and notifies the parent. Items, selection, row height and colours live in the box alone and
// the list reads them through its pointer, so the box must outlive it.
constexpr char kDropBoxClass[] = "QelDropDownBox";
constexpr char kDropListClass[] = "QelDropList";
constexpr UINT kEditId = 1001;
constexpr int kButtonWidth = 16;
constexpr int kStepWidth = 12;

void Arrow(CDC* dc, const CRect& r, BOOL up, COLORREF c) {
  const CPoint m = r.CenterPoint();
  for (int i = 0; i < 3; ++i) {
    // The three rows are 1, 3 and 5 pixels wide; counting from the top points the arrow up, from
    // the bottom down.
    const int y = up ? m.y - 1 + i : m.y + 1 - i;
    dc->FillSolidRect(m.x - i, y, 2 * i + 1, 1, c);
  }
}
}  // namespace

// ---- The list window ----------------------------------------------------------------------------

class CDropListWnd : public CWnd {
 public:
  explicit CDropListWnd(CDropDownBox* box) : m_box(box) {}
  BOOL Open(int x, int y, int width) {
    // The window is made at the first opening and afterwards only hidden and shown; its 1 x 1 size
    // is replaced below.
    if (!m_hWnd) {
      RegisterToolkitClass(kDropListClass, 0);
      if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kDropListClass, "", WS_POPUP, 0, 0, 1, 1,
                    m_box->GetSafeHwnd(), nullptr))
        return FALSE;
    }
    const int rows = std::max(1, std::min(m_box->m_rows, m_box->GetItemCount()));
    // Puts the selected item on the last visible row where possible: item 9 of 20 with 5 rows
    // gives a top of 5, showing 5 to 9. With no selection (-1) the value is negative and is
    // clamped to 0.
    m_top = std::clamp(m_box->m_cur - rows + 1, 0, MaxTop());
    m_hot = m_box->m_cur;
    // The 2 extra pixels are the frame's top and bottom lines, which ItemAt and OnPaint allow for
    // by starting the rows at y = 1.
    SetWindowPos(nullptr, x, y, width, rows * m_box->m_itemHeight + 2,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNOACTIVATE);
    // With the capture the list also gets presses made outside it, and that is how OnLButtonDown
    // knows to close.
    SetCapture();
    Invalidate();
    return TRUE;
  }
  void Close() {
    if (!m_hWnd || !IsWindowVisible()) return;
    // Releasing the capture sends WM_CAPTURECHANGED, whose handler already hides the window; the
    // ShowWindow below covers the case where the capture was not held.
    if (GetCapture() == this) ReleaseCapture();
    ShowWindow(SW_HIDE);
  }
  // The highest first row that still fills the list: 12 items with 5 rows give 7, and a list that
  // fits gives 0.
  int MaxTop() const { return std::max(0, m_box->GetItemCount() - m_box->m_rows); }
  void ScrollBy(int rows) {
    const int top = std::clamp(m_top + rows, 0, MaxTop());
    if (top != m_top) {
      m_top = top;
      Invalidate();
    }
  }
  void MoveHot(int delta) {
    const int n = m_box->GetItemCount();
    if (n == 0) return;
    // From no highlight (-1) a step either way lands on item 0, and a page past an end stops at
    // that end.
    m_hot = std::clamp(m_hot + delta, 0, n - 1);
    if (m_hot < m_top) m_top = m_hot;
    // Scrolls just far enough to show the row: with 5 rows and a top of 0, moving to item 5 makes
    // the top 1.
    if (m_hot >= m_top + m_box->m_rows) m_top = m_hot - m_box->m_rows + 1;
    Invalidate();
  }
  int ItemAt(CPoint pt) const {
    CRect r;
    GetClientRect(&r);
    if (!r.PtInRect(pt)) return -1;
    // The 1 is the frame line. At y = 0 the division truncates to 0, so the top frame line counts
    // as the first visible row. The space below the last item gives -1.
    const int i = m_top + (pt.y - 1) / m_box->m_itemHeight;
    return i >= 0 && i < m_box->GetItemCount() ? i : -1;
  }
  int Hot() const { return m_hot; }

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    COLORREF frame, back, text, gray;
    m_box->ListColors(&frame, &back, &text, &gray);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, back);
    dc.Draw3dRect(&r, frame, frame);
    CFont* old = dc.SelectObject(m_box->m_font ? m_box->m_font : g_DrawToolkit.GetFont(0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text);
    const int h = m_box->m_itemHeight;
    // Stops at the frame's lower line as well as at the last item, so a row that would start on
    // the frame is not drawn.
    for (int i = m_top, y = 1; i < m_box->GetItemCount() && y < r.bottom - 1; ++i, y += h) {
      CRect ir(1, y, r.right - 1, y + h);
      if (i == m_hot) dc.FillSolidRect(&ir, gray);
      ir.left += 3;
      const std::string& t = m_box->m_items[i].text;
      dc.DrawText(t.c_str(), static_cast<int>(t.size()), &ir,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // A thin bar at the right edge tells how far the list is scrolled.
    if (MaxTop() > 0) {
      const int track = r.Height() - 2;
      // The bar's length is the visible share of the items, at least 6 pixels. With a track of 100
      // and 5 rows of 20 items it is 25 long, and at the top row 15 it starts at 76 and ends flush
      // with the track.
      const int len = std::max(6, track * m_box->m_rows / m_box->GetItemCount());
      const int y = 1 + (track - len) * m_top / MaxTop();
      dc.FillSolidRect(r.right - 4, y, 3, len, gray);
    }
    if (old) dc.SelectObject(old);
  }
  // OnPaint fills the whole client area, so erasing first would only flicker.
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnMouseMove(UINT, CPoint pt) {
    const int i = ItemAt(pt);
    // Outside the items the last highlight stays, so Enter still has a row to choose.
    if (i >= 0 && i != m_hot) {
      m_hot = i;
      Invalidate();
    }
  }
  afx_msg void OnLButtonDown(UINT, CPoint pt) {
    // Remembered so that a choice needs press and release on the same item; a release whose press
    // was elsewhere does nothing.
    m_downItem = ItemAt(pt);
    if (m_downItem < 0) Close();   // a press outside the list closes it
  }
  afx_msg void OnLButtonUp(UINT, CPoint pt) {
    const int i = ItemAt(pt);
    if (i >= 0 && i == m_downItem) {
      // Closed before the choice is reported, so the parent gets the notice with the list hidden
      // and the capture free.
      Close();
      m_box->OnListChoice(i);
    }
    m_downItem = -1;
  }
  afx_msg BOOL OnMouseWheel(UINT, short delta, CPoint) {
    // A positive delta is the wheel turned away from the user, which scrolls up, three rows a
    // message.
    ScrollBy(delta > 0 ? -3 : 3);
    return TRUE;
  }
  // The list never takes the activation (nor the focus) from the box's window.
  afx_msg int OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }
  afx_msg void OnCaptureChanged(CWnd* wnd) {
    // Another window taking the capture, or its release, ends the list: without the capture it
    // would no longer see presses outside.
    if (wnd != this && IsWindowVisible()) ShowWindow(SW_HIDE);
  }
  DECLARE_MESSAGE_MAP()

 private:
  CDropDownBox* m_box;
  int m_top = 0;
  // Index of the highlighted item, moved by mouse and keys. It becomes the selection only through
  // OnListChoice.
  int m_hot = -1;
  int m_downItem = -1;
};

BEGIN_MESSAGE_MAP(CDropListWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_WM_CAPTURECHANGED()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

// ---- The box ------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDropDownBox, CWnd)

BEGIN_MESSAGE_MAP(CDropDownBox, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEWHEEL()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDropDownBox::CDropDownBox(UINT id, int mode)
    : m_id(id), m_mode(mode == kDropEdit || mode == kDropSpin ? mode : kDropDisplay) {}

CDropDownBox::~CDropDownBox() {
  // Destroyed here while the object is still a CDropDownBox; in the base destructor the message
  // would no longer reach this class's OnDestroy.
  if (m_hWnd) DestroyWindow();
}

BOOL CDropDownBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  RegisterToolkitClass(kDropBoxClass);
  // An id of 0 keeps the one from the constructor. The id goes out as wParam of each notice to the
  // parent.
  if (id) m_id = id;
  return CWnd::Create(kDropBoxClass, "", style | WS_CHILD, rect, parent, m_id);
}

int CDropDownBox::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (HasEdit()) {
    // Option and font may have been set before the window existed, so they are handed to the edit
    // now. It starts with an empty rectangle, which PlaceEdit replaces.
    m_edit = std::make_unique<CNumEdit>(m_option);
    if (!m_edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, kEditId))
      return -1;
    if (m_font) m_edit->SetFont(m_font, FALSE);
    PlaceEdit();
  }
  return 0;
}

void CDropDownBox::OnDestroy() {
  // The pop-up is a window of its own, not a child, so it is taken down explicitly while the box's
  // window still exists.
  if (m_list && m_list->GetSafeHwnd()) m_list->DestroyWindow();
  CWnd::OnDestroy();
}

void CDropDownBox::Notify(UINT message, LPARAM lParam) {
  // SendMessage waits, so the parent has finished its handling, including calls back into the box,
  // when Notify returns.
  if (CWnd* parent = GetParent()) parent->SendMessage(message, m_id, lParam);
}

// ---- Items --------------------------------------------------------------------------------------

void CDropDownBox::ResetList() {
  // Closed first, so that no open list is left over items that are about to go. The text shown in
  // the box is kept.
  HideList();
  m_items.clear();
  m_cur = -1;
  if (m_hWnd) {
    PlaceEdit();
    Invalidate();
  }
}

int CDropDownBox::AddItem(LPCSTR text) {
  m_items.push_back(Item{text ? text : "", 0});
  // The first item places the edit anew, since its width depends on HasListButton; ResetList does
  // the same after clearing.
  if (m_hWnd && m_items.size() == 1) {
    PlaceEdit();
    Invalidate();
  }
  return GetItemCount() - 1;
}

BOOL CDropDownBox::SetItemData(int item, DWORD_PTR data) {
  if (item < 0 || item >= GetItemCount()) return FALSE;
  m_items[item].data = data;
  return TRUE;
}

DWORD_PTR CDropDownBox::GetItemData(int item) const {
  // kDropNoData also marks a bad index, so an item that stores this very value cannot be told from
  // a missing one.
  return item >= 0 && item < GetItemCount() ? m_items[item].data : kDropNoData;
}

BOOL CDropDownBox::SelectItem(int item) {
  // -1 is allowed and clears both the selection and the text.
  if (item < -1 || item >= GetItemCount()) return FALSE;
  m_cur = item;
  SetEditText(item >= 0 ? m_items[item].text.c_str() : "");
  return TRUE;
}

void CDropDownBox::OnListChoice(int item) {
  // In a box with an edit, setting the text raises the change notice, so the parent gets
  // kMsgDropBoxChanged before kMsgDropBoxChosen.
  SelectItem(item);
  Notify(kMsgDropBoxChosen, item);
}

BOOL CDropDownBox::ShowList(int x, int y, int width) {
  if (!m_hWnd || m_items.empty()) return FALSE;
  if (!m_list) m_list = std::make_unique<CDropListWnd>(this);
  // x and y are screen coordinates, as the list is a pop-up. A width of 0 or less takes the width
  // of the box.
  if (width <= 0) {
    CRect r;
    GetWindowRect(&r);
    width = r.Width();
  }
  return m_list->Open(x, y, width);
}

void CDropDownBox::HideList() {
  if (m_list) m_list->Close();
}

BOOL CDropDownBox::IsListShown() const {
  return m_list && m_list->GetSafeHwnd() && m_list->IsWindowVisible();
}

CWnd* CDropDownBox::GetListWindow() const { return m_list.get(); }

// ---- Text ---------------------------------------------------------------------------------------

CString CDropDownBox::GetText() const {
  // Where an edit window exists its content is the text, including what the user typed; m_text
  // serves only without one.
  if (m_edit && m_edit->GetSafeHwnd()) {
    CString s;
    m_edit->GetWindowText(s);
    return s;
  }
  return CString(m_text.c_str());
}

void CDropDownBox::SetEditText(LPCSTR text) {
  if (m_edit && m_edit->GetSafeHwnd()) {
    // The edit's change notice goes on to the parent as 4033.
    m_edit->SetWindowText(text ? text : "");
    const int len = m_edit->GetWindowTextLength();
    // Sets the caret behind the last character with nothing selected, so typing adds to the text
    // instead of replacing it.
    m_edit->SetSel(len, len);
    return;
  }
  m_text = text ? text : "";
  if (m_hWnd) Invalidate();
}

void CDropDownBox::SetEditOption(int option) {
  // An unknown option falls back to kEditAny.
  m_option = option == kEditDigits || option == kEditDecimal ? option : kEditAny;
  if (m_edit) m_edit->SetMode(m_option);
}

void CDropDownBox::SetReadOnly(BOOL readOnly) {
  m_readOnly = readOnly;
  if (m_edit && m_edit->GetSafeHwnd()) {
    m_edit->SetReadOnly(readOnly);
    // A read-only edit could still take the focus and show a caret; disabling it prevents that.
    m_edit->EnableWindow(!readOnly);
  }
  if (m_hWnd) Invalidate();
}

// ---- Look ---------------------------------------------------------------------------------------

void CDropDownBox::SetFont(CFont* font, BOOL redraw) {
  // Only the pointer is kept, so the font must stay alive as long as the box uses it.
  m_font = font;
  if (m_edit && m_edit->GetSafeHwnd()) m_edit->SetFont(font, redraw);
  if (m_hWnd && redraw) Invalidate();
}

void CDropDownBox::SetColors(COLORREF frame, COLORREF back, COLORREF text, COLORREF readOnlyText,
                             COLORREF arrow) {
  m_frame = frame;
  m_back = back;
  m_textColor = text;
  m_readOnlyText = readOnlyText;
  m_arrow = arrow;
  m_hasColors = TRUE;
  if (m_edit) m_edit->SetColors(text, back);
  if (m_hWnd) Invalidate();
}

void CDropDownBox::SetListColors(COLORREF frame, COLORREF back, COLORREF text, COLORREF gray,
                                 int itemHeight, int visibleRows) {
  m_listFrame = frame;
  m_listBack = back;
  m_listText = text;
  m_listGray = gray;
  // ItemAt divides by the row height, so it must never be 0; at least one row keeps the paging and
  // the list's size meaningful. An open list takes its new size at the next opening.
  m_itemHeight = std::max(8, itemHeight);
  m_rows = std::max(1, visibleRows);
  m_hasListColors = TRUE;
}

void CDropDownBox::SetBorderColors(COLORREF normal, COLORREF focus) {
  m_border = normal;
  m_borderFocus = focus;
  m_hasBorder = TRUE;
  if (m_hWnd) Invalidate();
}

void CDropDownBox::BoxColors(COLORREF* frame, COLORREF* back, COLORREF* text, COLORREF* readOnly,
                             COLORREF* arrow) const {
  // Until SetColors is called the colours are fetched at each painting, so the box follows a
  // change of scheme.
  if (m_hasColors) {
    *frame = m_frame, *back = m_back, *text = m_textColor, *readOnly = m_readOnlyText;
    *arrow = m_arrow;
    return;
  }
  *frame = GetSchemeColor(kSlotAxis);
  *back = GetSchemeColor(kSlotBack);
  *text = GetSchemeColor(kSlotChartText);
  *readOnly = g_DrawToolkit.GetGrayLineColor();
  *arrow = *text;
}

void CDropDownBox::ListColors(COLORREF* frame, COLORREF* back, COLORREF* text,
                              COLORREF* gray) const {
  if (m_hasListColors) {
    *frame = m_listFrame, *back = m_listBack, *text = m_listText, *gray = m_listGray;
    return;
  }
  *frame = GetSchemeColor(kSlotAxis);
  *back = GetSchemeColor(kSlotBack);
  *text = GetSchemeColor(kSlotChartText);
  *gray = RGB(128, 128, 128);
}

// ---- Parts and mouse ----------------------------------------------------------------------------

CRect CDropDownBox::GetListButtonRect() const {
  CRect r;
  GetClientRect(&r);
  if (!HasListButton()) return CRect();
  // Without an edit the whole box acts as the button, though OnPaint draws the arrow only at the
  // right.
  if (m_mode == kDropDisplay) return r;
  return CRect(r.right - kButtonWidth, r.top, r.right, r.bottom);
}

CRect CDropDownBox::GetStepRect(int which) const {
  if (m_mode != kDropSpin) return CRect();
  CRect r;
  GetClientRect(&r);
  // The arrows stand left of the list button when there is one: in a box 100 wide they take 72 to
  // 84. At a height of 21 the upper one has rows 0 to 9 and the lower one 10 to 20.
  const int right = r.right - (HasListButton() ? kButtonWidth : 0);
  const int mid = r.top + r.Height() / 2;
  return which == kDropStepUp ? CRect(right - kStepWidth, r.top, right, mid)
                              : CRect(right - kStepWidth, mid, right, r.bottom);
}

int CDropDownBox::PartAt(CPoint pt) const {
  for (int k : {kDropStepUp, kDropStepDown})
    if (GetStepRect(k).PtInRect(pt)) return k;
  if (GetListButtonRect().PtInRect(pt)) return kDropListButton;
  return -1;
}

void CDropDownBox::PlaceEdit() {
  if (!m_edit || !m_edit->GetSafeHwnd()) return;
  CRect r;
  GetClientRect(&r);
  r.DeflateRect(1, 1);
  r.left += 2;
  // One less than the button's width, because DeflateRect already took a pixel: in a box 100 wide
  // the edit ends at 84, where the button begins.
  if (HasListButton()) r.right -= kButtonWidth - 1;
  if (m_mode == kDropSpin) r.right -= kStepWidth;
  m_edit->MoveWindow(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
}

void CDropDownBox::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  PlaceEdit();
}

void CDropDownBox::OnLButtonDown(UINT, CPoint pt) {
  CWnd* focus = GetFocus();
  // Skipped when the edit inside already has the focus, so a click on an arrow doesn't disturb the
  // caret. This comes before the read-only test, so a read-only box can still be focused.
  if ((GetStyle() & WS_TABSTOP) && focus != this && !IsChild(focus)) SetFocus();
  if (m_readOnly) return;
  m_pressed = PartAt(pt);
  if (m_pressed == kDropStepUp || m_pressed == kDropStepDown) {
    Invalidate();
    // Steps are reported on the press, and the box changes no value itself; that is left to the
    // parent.
    Notify(kMsgDropBoxButton, m_pressed);
    return;
  }
  if (m_pressed == kDropListButton) {
    // The capture brings the release here even when the mouse has left the box, so the pressed
    // look is cleared.
    SetCapture();
    Invalidate();
  }
}

// The second of two quick clicks arrives as a double click; treated as a press, it makes fast
// stepping count each click.
void CDropDownBox::OnLButtonDblClk(UINT flags, CPoint pt) { OnLButtonDown(flags, pt); }

void CDropDownBox::OnLButtonUp(UINT, CPoint pt) {
  // Copied and cleared before the parent is told, so the box is no longer in the pressed state
  // when the parent opens the list.
  const int pressed = m_pressed;
  m_pressed = -1;
  if (GetCapture() == this) ReleaseCapture();
  Invalidate();
  // The list button counts when it is released over itself; the owner then opens the list.
  if (pressed == kDropListButton && !m_readOnly && GetListButtonRect().PtInRect(pt))
    Notify(kMsgDropBoxButton, kDropListButton);
}

void CDropDownBox::OnSetFocus(CWnd* old) {
  CWnd::OnSetFocus(old);
  m_focus = TRUE;
  // Passing the focus on makes the box lose it, which clears m_focus in OnKillFocus; the edit's
  // EN_SETFOCUS then sets it again.
  if (m_edit && m_edit->GetSafeHwnd() && !m_readOnly) m_edit->SetFocus();
  Invalidate();
}

void CDropDownBox::OnKillFocus(CWnd* next) {
  CWnd::OnKillFocus(next);
  m_focus = FALSE;
  Invalidate();
}

BOOL CDropDownBox::OnMouseWheel(UINT, short delta, CPoint) {
  if (IsListShown()) m_list->ScrollBy(delta > 0 ? -3 : 3);
  // The wheel counts as handled even with the list closed, so it isn't passed on to the parent.
  return TRUE;
}

BOOL CDropDownBox::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Both the id and the window handle must match, so a command from elsewhere with the same number
  // goes to the base class.
  if (LOWORD(wParam) == kEditId && m_edit && reinterpret_cast<HWND>(lParam) == m_edit->GetSafeHwnd()) {
    switch (HIWORD(wParam)) {
      case EN_CHANGE: Notify(kMsgDropBoxChanged, 0); return TRUE;
      case EN_SETFOCUS:
        m_focus = TRUE;
        Invalidate();
        Notify(kMsgDropBoxFocus, 0);
        return TRUE;
      case EN_KILLFOCUS:
        m_focus = FALSE;
        Invalidate();
        return TRUE;
      default: break;
    }
  }
  return CWnd::OnCommand(wParam, lParam);
}

// While the list is open the box's keys move in it: arrows, Enter chooses, Escape closes.
BOOL CDropDownBox::PreTranslateMessage(MSG* msg) {
  // The list never has the focus, so its keys arrive at the box or its edit. Taking them here,
  // before dispatch, keeps the edit from acting on them too.
  if (msg->message == WM_KEYDOWN && IsListShown()) {
    switch (msg->wParam) {
      case VK_UP: m_list->MoveHot(-1); return TRUE;
      case VK_DOWN: m_list->MoveHot(1); return TRUE;
      case VK_PRIOR: m_list->MoveHot(-m_rows); return TRUE;
      case VK_NEXT: m_list->MoveHot(m_rows); return TRUE;
      case VK_ESCAPE: HideList(); return TRUE;
      case VK_RETURN: {
        const int hot = m_list->Hot();
        HideList();
        // Enter with nothing highlighted only closes the list.
        if (hot >= 0) OnListChoice(hot);
        return TRUE;
      }
      default: break;
    }
  }
  return CWnd::PreTranslateMessage(msg);
}

// ---- Painting -----------------------------------------------------------------------------------

BOOL CDropDownBox::OnEraseBkgnd(CDC*) { return TRUE; }

void CDropDownBox::OnPaint() {
  CPaintDC dc(this);
  COLORREF frame, back, text, readOnly, arrow;
  BoxColors(&frame, &back, &text, &readOnly, &arrow);
  const COLORREF border = m_hasBorder ? (m_focus ? m_borderFocus : m_border) : frame;
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, back);
  dc.Draw3dRect(&r, border, border);
  if (m_mode == kDropDisplay) {
    CRect tr = r;
    tr.DeflateRect(4, 0);
    // With the 4 pixels from DeflateRect this leaves the button's full 16: in a box 100 wide the
    // text runs from 4 to 84.
    tr.right -= kButtonWidth - 4;
    CFont* old = dc.SelectObject(m_font ? m_font : g_DrawToolkit.GetFont(0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_readOnly ? readOnly : text);
    dc.DrawText(m_text.c_str(), static_cast<int>(m_text.size()), &tr,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (old) dc.SelectObject(old);
  }
  const COLORREF arrowColor = m_readOnly ? readOnly : arrow;
  if (HasListButton()) {
    CRect b(r.right - kButtonWidth, r.top, r.right, r.bottom);
    if (m_pressed == kDropListButton) dc.FillSolidRect(b.left + 1, b.top + 1, b.Width() - 2, b.Height() - 2, frame);
    // The dividing line is left out in display mode, where box and button are one.
    if (m_mode != kDropDisplay) dc.FillSolidRect(b.left, b.top, 1, b.Height(), border);
    Arrow(&dc, b, FALSE, arrowColor);
  }
  if (m_mode == kDropSpin) {
    for (int k : {kDropStepUp, kDropStepDown}) {
      const CRect s = GetStepRect(k);
      dc.FillSolidRect(s.left, s.top, 1, s.Height(), border);
      // The lower arrow's top edge is the line between the two halves.
      if (k == kDropStepDown) dc.FillSolidRect(s.left, s.top, s.Width(), 1, border);
      Arrow(&dc, s, k == kDropStepUp, arrowColor);
    }
  }
}
