// CSwitchEx: items, selection, layout (leading tabs, scrolling, the more-button), tips and the
// mouse. The looks and their painting are in switchex_draw.cpp.
#include "toolkit/switchex.h"

#include <algorithm>
#include <cstring>

#include "platform/ctl/ctlfactory.h"
#include "platform/ctl/menu.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/windc.h"

namespace {

constexpr int kPadX = 8;        // text padding of a horizontal item, each side
constexpr int kPadY = 4;        // of a vertical item, top and bottom
constexpr int kDropMark = 10;   // room for the drop-down triangle
constexpr int kArrowSize = 14;  // each scroll arrow

// Constructed at static initialisation, it ties the class name to a function that makes a
// CSwitchEx with the default style and no owner or notify window.
QelControlRegistrar s_reg(kSwitchExClass, []() -> CWnd* { return new CSwitchEx; });

}  // namespace

IMPLEMENT_DYNAMIC(CSwitchEx, CWnd)

BEGIN_MESSAGE_MAP(CSwitchEx, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CSwitchEx::CSwitchEx(int style, CWnd* owner) : m_style(style), m_owner(owner) {}
// Only the handle is kept, read at construction: a notify window created later has to be given
// through SetNotifyWnd.
CSwitchEx::CSwitchEx(CWnd* notify, CWnd* owner, int style)
    : m_style(style), m_owner(owner), m_notify(notify ? notify->GetSafeHwnd() : nullptr) {}
CSwitchEx::CSwitchEx(HWND notify, CWnd* owner, int style)
    : m_style(style), m_owner(owner), m_notify(notify) {}
CSwitchEx::~CSwitchEx() {
  // Destroyed here, while the object is still a whole CSwitchEx, so messages sent during
  // destruction find its members intact; the base destructor would run after they are gone.
  if (m_hWnd) DestroyWindow();
}

BOOL CSwitchEx::Create(LPCSTR, LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       CCreateContext* context) {
  // The window class has to be registered before CWnd::Create can make a window of it.
  RegisterToolkitClass(kSwitchExClass);
  return CWnd::Create(kSwitchExClass, text, style | WS_CHILD, rect, parent, id, context);
}

int CSwitchEx::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // A bar whose tip control cannot be made still works: UpdateTips returns at once when there is
  // no tip window.
  if (m_tips.Create(this, TTS_ALWAYSTIP)) m_tips.SetMaxTipWidth(300);
  RecalcLayout();
  return 0;
}

// ---- Look ---------------------------------------------------------------------------------------

void CSwitchEx::SetSwitchStyle(int style) {
  m_style = style;
  m_fontDirty = TRUE;
  RecalcLayout();
  if (m_hWnd) Invalidate(FALSE);
}

void CSwitchEx::SetSecondStyle(int value) {
  m_second = value;
  RecalcLayout();
  if (m_hWnd) Invalidate(FALSE);
}

void CSwitchEx::SetLook(const COLORREF colors[kBarColorNum], int height, LPCSTR face,
                        int weight) {
  // Null colours leave the colours as they were, whether an earlier look or the style's own, and
  // change the font alone.
  if (colors) {
    std::memcpy(m_look, colors, sizeof m_look);
    m_hasLook = TRUE;
  }
  CopyTextCut(m_face, sizeof m_face, face && *face ? face : "Arial");
  // A negative logical height asks for a character height rather than a cell height; 0 becomes
  // -12, the member's initial value.
  m_height = height ? height : -12;
  m_weight = weight;
  m_fontDirty = TRUE;
  RecalcLayout();
  if (m_hWnd) Invalidate(FALSE);
}

void CSwitchEx::SetLook(const COLORREF colors[kBarColorNum], LPCSTR face, int height,
                        int weight) {
  SetLook(colors, height, face, weight);
}

void CSwitchEx::SetLook(COLORREF c0, COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4,
                        COLORREF c5, COLORREF c6, COLORREF c7, COLORREF c8, int height,
                        LPCSTR face, int weight) {
  const COLORREF c[kBarColorNum] = {c0, c1, c2, c3, c4, c5, c6, c7, c8};
  SetLook(c, height, face, weight);
}

void CSwitchEx::ResetLook() {
  // Drops the colours only; face, height and weight stay, so no item changes its extent and no new
  // layout is needed.
  m_hasLook = FALSE;
  if (m_hWnd) Invalidate(FALSE);
}

void CSwitchEx::CurrentLook(COLORREF out[kBarColorNum]) const {
  if (m_hasLook)
    std::memcpy(out, m_look, sizeof m_look);
  else
    DefaultBarLook(m_style, out);
}

CFont* CSwitchEx::LookFont() {
  // The font is made on first use after a change, so several setters in a row mark it dirty
  // cheaply. Code that changes face, height or weight must set m_fontDirty, or the old font stays
  // in use.
  if (m_fontDirty || !m_font.GetSafeHandle()) {
    MakeLookFont(&m_font, m_face, m_height, m_weight);
    m_fontDirty = FALSE;
  }
  return m_font.GetSafeHandle() ? &m_font : nullptr;
}

int CSwitchEx::BaseStyle() const {
  // Folds the vertical styles onto the horizontal ones: 12 gives 2 and 5 stays 5, while 13 becomes
  // 3 and so, like 7 or 15, ends as 0.
  int s = IsVertical() ? m_style - 10 : m_style;
  return s == 1 || s == 2 || s == 4 || s == 5 ? s : 0;
}

void CSwitchEx::SetLeftOffset(int pixels) {
  m_leftOffset = std::max(0, pixels);
  RecalcLayout();
  if (m_hWnd) Invalidate(FALSE);
}

void CSwitchEx::SetMinItemWidth(int pixels) {
  m_minWidth = std::max(0, pixels);
  RecalcLayout();
}

void CSwitchEx::SetMoreButton(int limit, LPCSTR text) {
  m_moreLimit = std::max(0, limit);
  CopyTextCut(m_moreText, sizeof m_moreText, text);
  RecalcLayout();
  if (m_hWnd) Invalidate(FALSE);
}

// The flags only count: the leading tabs are simply the first one or two entries of m_items, so
// the caller must insert them at the front.
void CSwitchEx::SetLeadTabs(BOOL menuTab, BOOL secondTab) {
  m_leadMenu = menuTab;
  m_leadSecond = secondTab;
  RecalcLayout();
  if (m_hWnd) Invalidate(FALSE);
}

// ---- Items --------------------------------------------------------------------------------------

int CSwitchEx::InsertItem(int pos, LPCSTR label, UINT message, UINT command, int value,
                          BOOL drop, BOOL toggle, BOOL checked) {
  return InsertItemEx(pos, label, nullptr, message, command, value, drop, toggle, checked);
}

int CSwitchEx::InsertItemEx(int pos, LPCSTR label, LPCSTR tip, UINT message, UINT command,
                            int value, BOOL drop, BOOL toggle, BOOL checked) {
  SwitchItem item;
  CopyTextCut(item.label, sizeof item.label, label);
  CopyTextCut(item.tip, sizeof item.tip, tip);
  item.message = message;
  item.command = command;
  item.value = value;
  item.drop = drop;
  item.toggle = toggle;
  item.checked = checked;
  const int n = GetItemCount();
  if (pos < 0 || pos > n) pos = n;
  m_items.insert(m_items.begin() + pos, item);
  // Keeps the same item selected: with item 2 selected, an insert at 1 moves the selection to 3.
  // kSwitchNoSel is negative and pos is not, so "none" stays as it is.
  if (m_cur >= pos) ++m_cur;
  RecalcLayout();
  if (m_hWnd) Invalidate(FALSE);
  return pos;
}

BOOL CSwitchEx::DeleteItem(int pos) {
  if (pos < 0 || pos >= GetItemCount()) return FALSE;
  m_items.erase(m_items.begin() + pos);
  // Deleting the selected item selects nothing rather than a neighbour; deleting item 1 while 3 is
  // selected leaves the same item selected as 2.
  if (m_cur == pos) m_cur = kSwitchNoSel;
  else if (m_cur > pos) --m_cur;
  // The indices have shifted, so the hovered one is forgotten until the next mouse move finds it
  // again.
  m_hot = -1;
  RecalcLayout();
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

void CSwitchEx::DeleteAllItems() {
  m_items.clear();
  m_cur = kSwitchNoSel;
  m_hot = -1;
  m_first = 0;
  RecalcLayout();
  if (m_hWnd) Invalidate(FALSE);
}

const SwitchItem* CSwitchEx::GetItem(int pos) const {
  // The pointer leads into the vector: an insertion or deletion can invalidate it, so it must not
  // be kept across one.
  return pos >= 0 && pos < GetItemCount() ? &m_items[pos] : nullptr;
}

BOOL CSwitchEx::SetItemText(int pos, LPCSTR label, LPCSTR tip) {
  if (pos < 0 || pos >= GetItemCount()) return FALSE;
  SwitchItem& item = m_items[pos];
  if (label && *label) CopyTextCut(item.label, sizeof item.label, label);
  if (tip && *tip) CopyTextCut(item.tip, sizeof item.tip, tip);
  // A new label can change the extents of the bar, and the layout also hands the new tip text to
  // the tip control.
  RecalcLayout();
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

BOOL CSwitchEx::SetItemColor(int pos, COLORREF color) {
  if (pos < 0 || pos >= GetItemCount()) return FALSE;
  m_items[pos].color = color;
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

BOOL CSwitchEx::SetItemCheck(int pos, BOOL checked) {
  if (pos < 0 || pos >= GetItemCount()) return FALSE;
  m_items[pos].checked = checked;
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

// ---- Selection ----------------------------------------------------------------------------------

int CSwitchEx::SetCurSel(int pos) {
  const int previous = m_cur;
  const int n = GetItemCount();
  if (pos == kSwitchNoSel) {
    m_cur = kSwitchNoSel;
  } else {
    if (pos >= 0) m_cur = pos;
    // With 5 items, a request for 9 selects 4; with none, the selection falls back to
    // kSwitchNoSel. A negative m_cur is left alone.
    if (m_cur >= 0) m_cur = n > 0 ? std::min(m_cur, n - 1) : kSwitchNoSel;
  }
  EnsureVisible(m_cur);
  if (m_hWnd) Invalidate(FALSE);
  return previous;
}

void CSwitchEx::EnsureVisible(int pos) {
  const int n = GetItemCount();
  const int lead = std::min(GetLeadTabCount(), n);
  // Leading items and those in the more-button need no scrolling.
  if (!m_hWnd || pos < lead || pos >= n || (m_moreLimit > 0 && n > m_moreLimit && pos >= m_moreLimit))
    return;
  // An item scrolled off the start becomes the first one shown.
  if (pos - lead < m_first) m_first = pos - lead;
  RecalcLayout();
  // An item past the end is brought in one step at a time, since extents differ. An empty
  // rectangle means "not placed". The loop ends at the latest when the item is itself the first
  // scrolled one: with 1 leading tab and pos 6, m_first goes no higher than 5.
  while (m_items[pos].rect.IsRectEmpty() && m_first < pos - lead) {
    ++m_first;
    RecalcLayout();
  }
}

// ---- Layout -------------------------------------------------------------------------------------

int CSwitchEx::FixedItemWidth(int, int) const { return 0; }

// Measures the items, empties every rectangle, then places the leading tabs, the scrolled items,
// the arrows and the more-button. It does not repaint, so a caller that changes what is seen
// invalidates the window itself.
int CSwitchEx::RecalcLayout() {
  const int n = GetItemCount();
  // Without a window the screen's DC serves, so the natural extent can be asked for before the bar
  // is created.
  CClientDC dc(m_hWnd ? this : nullptr);
  CFont* old = dc.SelectObject(LookFont());
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  const int line = std::max<int>(tm.tmHeight, 1);
  const BOOL vertical = IsVertical();

  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  const int space = vertical ? client.Height() : client.Width();

  // Natural extents along the bar.
  std::vector<int> extent(n);
  int widest = 0;
  for (int i = 0; i < n; ++i) {
    const SwitchItem& it = m_items[i];
    int e;
    if (vertical) {
      int chars = 0;
      // Steps by whole characters, as a double-byte one takes a single line. Three characters at a
      // line height of 16 give 3 * 16 + 8 = 56, or 66 with the drop-down mark.
      for (const char* p = it.label; *p; p += CharByteLength(p)) ++chars;
      e = std::max(chars, 1) * line + 2 * kPadY + (it.drop ? kDropMark : 0);
    } else {
      e = dc.GetTextExtent(it.label, static_cast<int>(std::strlen(it.label))).cx + 2 * kPadX +
          (it.drop ? kDropMark : 0);
      // The minimum applies to horizontal bars only: a text 40 wide gives 56, raised to 80 if
      // m_minWidth is 80.
      e = std::max(e, m_minWidth);
    }
    extent[i] = e;
    widest = std::max(widest, e);
  }
  if (m_second == 1)
    for (int& e : extent) e = widest;
  // Comes last, so a nonzero fixed width overrides the text, the minimum and the equal widths
  // alike.
  if (int fixed = FixedItemWidth(n, space))
    for (int& e : extent) e = fixed;

  int moreExtent = 0;
  const BOOL more = m_moreLimit > 0 && n > m_moreLimit;
  if (more) {
    moreExtent = vertical ? line * 2 + 2 * kPadY
                          : dc.GetTextExtent(m_moreText, static_cast<int>(std::strlen(m_moreText)))
                                    .cx + 2 * kPadX + kDropMark;
  }
  // The look's font must leave the DC before LookFont can remake it, as GDI does not delete a
  // selected font.
  dc.SelectObject(old);

  const int lead = std::min(GetLeadTabCount(), n);
  const int shown = more ? m_moreLimit : n;   // items that stand in the bar itself
  // Items behind the more-button and the scroll arrows are not counted, only the button's own
  // extent.
  int natural = m_leftOffset + moreExtent;
  for (int i = 0; i < shown; ++i) natural += extent[i];

  // An empty rectangle is the mark of an item not shown: HitTest, UpdateTips, GetItemRect and
  // EnsureVisible rely on it, so old ones must not survive.
  for (SwitchItem& it : m_items) it.rect.SetRectEmpty();
  m_moreRect.SetRectEmpty();
  m_prevRect.SetRectEmpty();
  m_nextRect.SetRectEmpty();
  if (!m_hWnd || space <= 0) return natural;

  // Turns a span along the bar into a rectangle that fills the bar's whole other dimension, so the
  // code below need not know the direction.
  auto place = [&](int from, int len) {
    return vertical ? CRect(0, from, client.right, from + len)
                    : CRect(from, 0, from + len, client.bottom);
  };
  int at = 0;
  for (int i = 0; i < lead; ++i) {
    m_items[i].rect = place(at, extent[i]);
    at += extent[i];
  }
  at += m_leftOffset;
  const int scrollable = std::max(0, shown - lead);
  // After deletions m_first may lie past the end; the clamp keeps at least one scrolled item in
  // the bar if there is one.
  m_first = std::clamp(m_first, 0, std::max(0, scrollable - 1));
  // Arrows when the scrolled items do not fit or some are scrolled away; a single item (a button)
  // has nothing to scroll to and is clipped to the bar instead.
  int rest = 0;
  for (int i = lead; i < shown; ++i) rest += extent[i];
  const BOOL arrows = m_first > 0 || (scrollable > 1 && at + rest + moreExtent > space);
  // The limit for the items: in a space of 300 with a more-button of 60 and both arrows, 300 - 60
  // - 28 = 212.
  int end = space - moreExtent - (arrows ? 2 * kArrowSize : 0);
  for (int i = lead + m_first; i < shown; ++i) {
    // An item that does not fit whole is left out, except the first, which is trimmed so the bar
    // is not left without one. With end at 212 and items of 80 from 0, two are placed; the third
    // would reach 240 and stays empty.
    if (at + extent[i] > end && i > lead + m_first) break;
    m_items[i].rect = place(at, std::min(extent[i], std::max(0, end - at)));
    at += extent[i];
  }
  if (arrows) {
    m_nextRect = place(space - kArrowSize, kArrowSize);
    m_prevRect = place(space - 2 * kArrowSize, kArrowSize);
  }
  // The more-button follows the last item shown.
  if (more) m_moreRect = place(std::min(at, end), moreExtent);
  // Tip areas are copies of the item rectangles and have to be renewed after each placing.
  UpdateTips();
  return natural;
}

void CSwitchEx::ResetScroll() {
  m_first = 0;
  RecalcLayout();
  if (m_hWnd) Invalidate(FALSE);
}

void CSwitchEx::Scroll(int delta) {
  // Only the lower bound is kept here; RecalcLayout clamps the upper one.
  m_first = std::max(0, m_first + delta);
  RecalcLayout();
  Invalidate(FALSE);
}

BOOL CSwitchEx::GetItemRect(int pos, LPRECT rect) const {
  if (pos < 0 || pos >= GetItemCount() || !rect) return FALSE;
  *rect = m_items[pos].rect;
  // FALSE with a valid position means the item is not shown; the rectangle has been written all
  // the same, and is empty.
  return !m_items[pos].rect.IsRectEmpty();
}

int CSwitchEx::HitTest(CPoint pt) const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (m_items[i].rect.PtInRect(pt)) return i;
  return -1;
}

BOOL CSwitchEx::SetWindowPos(int x, int y, int cx, int cy, UINT flags) {
  return CWnd::SetWindowPos(nullptr, x, y, cx, cy, flags | SWP_NOZORDER);
}

void CSwitchEx::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  RecalcLayout();
  // A smaller bar may have pushed the selected item out of view, so it is scrolled back in.
  EnsureVisible(m_cur);
  Invalidate(FALSE);
}

void CSwitchEx::UpdateTips() {
  if (!m_tips.GetSafeHwnd()) return;
  // The old tools are removed by the count of the last call, since the items may have become fewer
  // since. Ids are the index plus 1.
  for (int id = 1; id <= m_tipCount; ++id) m_tips.DelTool(this, id);
  m_tipCount = GetItemCount();
  for (int i = 0; i < m_tipCount; ++i) {
    const SwitchItem& it = m_items[i];
    if (!it.tip[0] || it.rect.IsRectEmpty()) continue;
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    // The tip control watches the bar's mouse messages itself, so the mouse handlers need not
    // relay them.
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = m_hWnd;
    ti.uId = static_cast<UINT_PTR>(i + 1);
    ti.rect = it.rect;
    ti.lpszText = const_cast<LPSTR>(it.tip);
    m_tips.SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

// ---- Mouse and clicks ---------------------------------------------------------------------------

CWnd* CSwitchEx::Target() const {
  if (CWnd* w = CWnd::FromHandle(m_notify)) return w;
  // The owner is held as a plain pointer, so the object must outlive its use here; only its window
  // is tested.
  if (m_owner && ::IsWindow(m_owner->GetSafeHwnd())) return m_owner;
  return GetParent();
}

void CSwitchEx::OnMouseMove(UINT, CPoint pt) {
  const int hot = HitTest(pt);
  if (hot != m_hot) {
    m_hot = hot;
    Invalidate(FALSE);
  }
  // Leave tracking ends with each leave message, so it is asked for again on the first move after
  // one.
  if (!m_tracking) m_tracking = TrackMouseLeave(m_hWnd);
}

void CSwitchEx::OnMouseLeave() {
  m_tracking = FALSE;
  if (m_hot != -1) {
    m_hot = -1;
    Invalidate(FALSE);
  }
}

void CSwitchEx::OnLButtonDown(UINT, CPoint pt) {
  // The arrows and the more-button are tried before the items; when not shown their rectangles are
  // empty and contain no point.
  if (m_prevRect.PtInRect(pt)) {
    Scroll(-1);
  } else if (m_nextRect.PtInRect(pt)) {
    Scroll(1);
  } else if (m_moreRect.PtInRect(pt)) {
    ShowMoreMenu();
  } else {
    const int pos = HitTest(pt);
    if (pos >= 0) ClickItem(pos);
  }
}

// The second press of a quick pair arrives as a double-click; treating it as a press lets rapid
// clicks on an arrow scroll each time.
void CSwitchEx::OnLButtonDblClk(UINT flags, CPoint pt) { OnLButtonDown(flags, pt); }

void CSwitchEx::ShowMoreMenu() {
  const int n = GetItemCount();
  if (m_moreLimit <= 0 || n <= m_moreLimit) return;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  // Ids are the index plus 1 because TrackPopupMenu returns 0 when nothing is chosen: with a limit
  // of 5, the first entry is id 6 and clicks item 5.
  for (int i = m_moreLimit; i < n; ++i)
    menu.AppendMenu(MF_STRING | (i == m_cur ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1),
                    m_items[i].label);
  CRect r = m_moreRect;
  ClientToScreen(&r);
  const int chosen = static_cast<int>(
      menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, r.left, r.bottom, this));
  // The count is checked again, as messages handled while the menu was open may have removed
  // items.
  if (chosen > 0 && chosen - 1 < GetItemCount()) ClickItem(chosen - 1);
}

void CSwitchEx::ClickItem(int pos) {
  if (pos < 0 || pos >= GetItemCount()) return;
  SwitchItem& it = m_items[pos];
  if (it.toggle) it.checked = !it.checked;
  // Only plain items take the selection, and none do in the flat style, its vertical form 11
  // included.
  if (!it.drop && !it.toggle && BaseStyle() != kSwitchFlat) m_cur = pos;
  Invalidate(FALSE);
  // The handlers may rebuild the bar: work on a copy from here on.
  const SwitchItem item = it;
  // A drop-down item without a hook falls through and sends its message like any other.
  if (item.drop && m_hook) {
    // An item chosen from the more-button's menu has no rectangle of its own, so the pop-up is
    // placed by the button.
    CRect r = item.rect.IsRectEmpty() ? m_moreRect : item.rect;
    int placement = 1;
    if (CWnd* parent = GetParent()) {
      CRect pr, wr;
      parent->GetClientRect(&pr);
      GetWindowRect(&wr);
      parent->ScreenToClient(&wr);
      // In a parent 600 high, a bar from 570 to 600 has its centre at 585, below 300, and gets 0.
      placement = wr.CenterPoint().y > pr.CenterPoint().y ? 0 : 1;
    }
    m_hook(this, AfxGetMainWnd(), r.left, r.top, r.right, r.bottom, item.message, item.command,
           item.value, placement);
    return;
  }
  CWnd* target = Target();
  // A message of 0 marks an item that notifies nobody; its toggle or selection has already
  // changed. No member is touched after the send, so a handler may rebuild the items.
  if (!target || !item.message) return;
  // A command goes as a menu command (lParam 0); other messages carry the command id and the
  // item's value.
  if (item.message == WM_COMMAND)
    target->SendMessage(WM_COMMAND, MAKEWPARAM(item.command, 0), 0);
  else
    target->SendMessage(item.message, item.command, item.value);
}
