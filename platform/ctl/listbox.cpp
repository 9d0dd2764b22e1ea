// The "ListBox" window class (single, multiple and extended selection, sorting, item data,
// owner-drawn fixed and variable items, tab stops, LBN_* notifications) and CListBox. The same
// class serves as the list of a combo box ("ComboLBox"), which then receives its events.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ctl/controls.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/ctl/ctlimpl.h"

namespace qelctl {
namespace {

// Runs a list control from one window procedure: ListProc fetches the window's ListState, and the
// message handlers read or change its items, selection, caret and scroll position. Mouse points
// become item indices in ItemAt and go on to MouseSelect or Select, while keys go through KeyMove.
// Selection, caret and scroll position are plain indices into the item vector, so inserting or
// deleting an item has to shift them too. Owner-drawn boxes ask their owner by message to measure,
// compare and draw items, and that owner code may run in the middle of a handler. The CListBox
// methods reach the same state by sending LB_* messages to the window.
struct Item {
  std::string text;
  ULONG_PTR data = 0;
  bool sel = false;
  int height = 0;
};

// One per window. A single-selection box keeps its selection in cur, a multiple or extended one in
// the items' sel flags; IsSelected picks between them by style.
struct ListState {
  std::vector<Item> items;
  int cur = -1;        // selection of a single-selection box
  int caret = 0;       // the focus item
  // The fixed end of a range in an extended selection; Shift and dragging move the other end.
  int anchor = 0;
  int top = 0;
  int itemHeight = 0;  // fixed item height
  int hExtent = 0;
  // Pixels scrolled to the right; ItemRect subtracts it from both sides of an item.
  int xOffset = 0;
  bool focus = false;
  // True from a press on an item until the button is released; a box that is not a dropped list
  // ignores mouse moves while it is false.
  bool tracking = false;
  // The state the pressed item got in a multiple-selection box. Items dragged over take this same
  // state instead of each being toggled.
  bool dragToggle = false;
  // Null for an ordinary list box. When set, notifications become combo events and the owner-draw
  // messages name the combo box.
  HWND combo = nullptr;
  std::vector<int> tabStops;  // dialog units
  LCID locale = 0x0404;
  bool vBar = false;          // made with WS_VSCROLL: the bar comes and goes with the items
  bool hBar = false;          // made with WS_HSCROLL
};

DWORD St(HWND h) { return Style(h); }
bool MultiSel(HWND h) { return (St(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool OwnerFixed(HWND h) { return (St(h) & LBS_OWNERDRAWFIXED) != 0; }
bool OwnerVar(HWND h) { return (St(h) & LBS_OWNERDRAWVARIABLE) != 0; }
bool Owner(HWND h) { return OwnerFixed(h) || OwnerVar(h); }
// A box that is not owner-drawn has text whether or not LBS_HASSTRINGS is set. Where this is
// false, text pointers passed in messages are plain values and are not read as strings.
bool HasStrings(HWND h) { return !Owner(h) || (St(h) & LBS_HASSTRINGS); }
int Count(const ListState* s) { return static_cast<int>(s->items.size()); }

// Where the owner-draw messages go: the parent, or for a combo box's list the combo's parent
// naming the combo box.
struct OwnerInfo {
  HWND parent;
  UINT type;
  UINT id;
  HWND item;
};
OwnerInfo OwnerOf(HWND h, const ListState* s) {
  if (s->combo) return {GetParent(s->combo), ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(s->combo)), s->combo};
  return {GetParent(h), ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(h)), h};
}

// Without a parent the result is 0, so a WM_COMPAREITEM counts as equal and a WM_MEASUREITEM
// leaves the height that Measure filled in.
LRESULT SendOwner(HWND h, const ListState* s, UINT msg, LPARAM l) {
  OwnerInfo o = OwnerOf(h, s);
  if (!o.parent) return 0;
  return QelSendToParent(s->combo ? s->combo : h, msg, o.id, l);
}

// An index out of range, or an item without a height of its own, falls back to the fixed height.
// LB_GETITEMRECT relies on this for item 0 of an empty list.
int HeightOf(HWND h, const ListState* s, int i) {
  if (OwnerVar(h) && i >= 0 && i < Count(s) && s->items[static_cast<size_t>(i)].height > 0)
    return s->items[static_cast<size_t>(i)].height;
  return s->itemHeight;
}

// The structure starts with the current fixed height, so an owner that does not answer leaves it
// unchanged. At WM_CREATE there is no item yet: index 0 is passed and itemData stays 0.
int Measure(HWND h, ListState* s, int index) {
  OwnerInfo o = OwnerOf(h, s);
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = o.type;
  mis.CtlID = o.id;
  mis.itemID = static_cast<UINT>(std::max(index, 0));
  RECT rc = ClientRect(h);
  mis.itemWidth = static_cast<UINT>(rc.right);
  mis.itemHeight = static_cast<UINT>(s->itemHeight);
  if (index >= 0 && index < Count(s)) mis.itemData = s->items[static_cast<size_t>(index)].data;
  SendOwner(h, s, WM_MEASUREITEM, reinterpret_cast<LPARAM>(&mis));
  return static_cast<int>(mis.itemHeight);
}

// Counts the items that fit whole, starting at top. With a client height of 100 and items of 16
// the answer is 6, as a seventh would end at 112.
int VisibleCount(HWND h, const ListState* s) {
  RECT rc = ClientRect(h);
  int y = 0, n = 0;
  for (int i = s->top; i < Count(s); ++i) {
    y += HeightOf(h, s, i);
    if (y > rc.bottom) break;
    ++n;
  }
  // An empty list, or a top item taller than the window, is estimated from the fixed height. The
  // inner maximum prevents a division by zero, and the result is at least 1 so that paging always
  // moves.
  if (Count(s) == 0 || n == 0) n = std::max(1, static_cast<int>(rc.bottom) / std::max(1, s->itemHeight));
  return std::max(1, n);
}

// The vertical bar counts items, not pixels. With 20 items and 6 visible the range is 0 to 19 with
// a page of 6, so the thumb stops at 14, the same limit SetTop works out as 20 - 6.
void UpdateBars(HWND h, ListState* s) {
  DWORD style = St(h);
  if (s->vBar) {
    int page = VisibleCount(h, s);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL | ((style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0u),
                  0, std::max(0, Count(s) - 1), static_cast<UINT>(page), s->top, 0};
    // An empty range takes the bar away when all items fit; LBS_DISABLENOSCROLL keeps the range so
    // that the bar stays, disabled.
    if (Count(s) <= page && !(style & LBS_DISABLENOSCROLL)) si.nMax = 0, si.nPage = 0;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
  }
  if (s->hBar && s->hExtent > 0) {
    RECT rc = ClientRect(h);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, s->hExtent - 1, static_cast<UINT>(rc.right), s->xOffset, 0};
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
  }
}

void SetTop(HWND h, ListState* s, int top) {
  int maxTop = std::max(0, Count(s) - VisibleCount(h, s));
  // The platform lets the last items come up only as far as a full page.
  top = std::clamp(top, 0, std::max(maxTop, 0));
  // An unchanged top returns without touching the bar or the picture, so callers that changed the
  // items must refresh both themselves.
  if (top == s->top) return;
  s->top = top;
  UpdateBars(h, s);
  Redraw(h);
}

// Scrolls no further than needed. An item above the top becomes the top; an item below the window
// is brought up until its bottom edge fits.
void EnsureVisible(HWND h, ListState* s, int i) {
  if (i < 0 || i >= Count(s)) return;
  if (i < s->top) {
    SetTop(h, s, i);
    return;
  }
  RECT rc = ClientRect(h);
  int y = 0;
  for (int k = s->top; k <= i; ++k) y += HeightOf(h, s, k);
  int top = s->top;
  // Drops items from the top until item i ends inside the window. With a height of 100, items of
  // 16, top 0 and i 9, the sum 160 falls to 96 after four items, so top becomes 4. Stopping at i
  // shows an item taller than the window from its upper edge.
  while (y > rc.bottom && top < i) {
    y -= HeightOf(h, s, top);
    ++top;
  }
  SetTop(h, s, top);
}

// Works for items scrolled out of view as well: with top 5 and a height of 16, item 3 starts at y
// -32.
RECT ItemRect(HWND h, const ListState* s, int i) {
  RECT rc = ClientRect(h);
  int y = 0;
  if (i >= s->top) {
    for (int k = s->top; k < i; ++k) y += HeightOf(h, s, k);
  } else {
    for (int k = i; k < s->top; ++k) y -= HeightOf(h, s, k);
  }
  // An item is as wide as the client area or the horizontal extent, whichever is larger. With a
  // client width of 200, an extent of 300 and an offset of 50 it runs from -50 to 250.
  return RECT{-s->xOffset, y, std::max<int>(rc.right, s->hExtent) - s->xOffset, y + HeightOf(h, s, i)};
}

// The item at a client point; outside is set when the point lies below the last item or outside.
int ItemAt(HWND h, const ListState* s, int x, int y, bool* outside) {
  RECT rc = ClientRect(h);
  bool out = x < 0 || x >= rc.right || y < 0 || y >= rc.bottom;
  if (Count(s) == 0) {
    if (outside) *outside = true;
    return 0;
  }
  int yy = 0, i = s->top;
  // A point above the window gives the item just before the top one, so a drag upwards reaches
  // items that are scrolled out of view.
  if (y < 0) {
    if (outside) *outside = true;
    return std::max(0, s->top - 1);
  }
  for (; i < Count(s); ++i) {
    int hgt = HeightOf(h, s, i);
    if (y < yy + hgt) break;
    yy += hgt;
  }
  // Below the last item the last index is still returned, and only the flag tells the difference.
  // A point beside the list likewise keeps its row's index, which drags make use of.
  if (i >= Count(s)) {
    i = Count(s) - 1;
    out = true;
  }
  if (outside) *outside = out;
  return i;
}

bool IsSelected(HWND h, const ListState* s, int i) {
  if (i < 0 || i >= Count(s)) return false;
  return MultiSel(h) ? s->items[static_cast<size_t>(i)].sel : s->cur == i;
}

// A combo box hears only of selection changes and double clicks; the focus codes are dropped. An
// ordinary box needs LBS_NOTIFY for those two, while focus changes are reported with or without
// it.
void NotifyParent(HWND h, ListState* s, int code) {
  if (s->combo) {
    if (code == LBN_SELCHANGE) ComboListEvent(s->combo, kComboListSelected, s->cur);
    else if (code == LBN_DBLCLK) ComboListEvent(s->combo, kComboListDblClk, s->cur);
    return;
  }
  if ((St(h) & LBS_NOTIFY) || code == LBN_SETFOCUS || code == LBN_KILLFOCUS) Notify(h, code);
}

// Choosing the item that is already selected in a single-selection box only moves the caret and
// sends no notification. Otherwise the state is updated before the parent is told, so a parent
// that asks for the selection in its handler gets the new one.
void Select(HWND h, ListState* s, int i, bool notify) {
  if (i == s->cur && !MultiSel(h)) {
    s->caret = std::max(0, i);
    return;
  }
  if (!MultiSel(h)) s->cur = i;
  if (i >= 0) {
    s->caret = i;
    EnsureVisible(h, s, i);
  }
  Redraw(h);
  if (notify) NotifyParent(h, s, LBN_SELCHANGE);
}

// The ends may come in either order and are clipped to the list: 7 and 3 cover items 3 to 7. Items
// outside the range keep their state.
void SelectRange(ListState* s, int a, int b, bool on) {
  if (a > b) std::swap(a, b);
  for (int i = std::max(0, a); i <= b && i < Count(s); ++i) s->items[static_cast<size_t>(i)].sel = on;
}

// An owner-drawn box without strings keeps the "string" pointer as the item's data.
int InsertAt(HWND h, ListState* s, int index, LPCSTR text) {
  Item it;
  if (HasStrings(h)) it.text = text ? text : "";
  else it.data = reinterpret_cast<ULONG_PTR>(text);
  // A negative index, such as the -1 of LB_INSERTSTRING, appends.
  if (index < 0 || index > Count(s)) index = Count(s);
  s->items.insert(s->items.begin() + index, it);
  // The selection stays on the same item: with cur 3, an insertion at index 1 makes it 4. The -1
  // of no selection is below every index and stays.
  if (!MultiSel(h) && s->cur >= index) ++s->cur;
  // The count already includes the new item, so the first item put into an empty list leaves the
  // caret at 0.
  if (s->caret >= index && Count(s) > 1) ++s->caret;
  // The item has to be in the vector by now, because Measure reads its data from there to pass it
  // to the owner.
  if (OwnerVar(h)) s->items[static_cast<size_t>(index)].height = Measure(h, s, index);
  UpdateBars(h, s);
  Redraw(h);
  return index;
}

// Binary search, which relies on the items already being in order. Equal items send the search to
// the right, so a new item lands after its equals: adding C to A, C, E tests index 1, then index
// 2, and returns 2.
int SortedIndex(HWND h, ListState* s, LPCSTR text) {
  int lo = 0, hi = Count(s);
  OwnerInfo o = OwnerOf(h, s);
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    int cmp;
    if (HasStrings(h)) {
      cmp = CompareText(s->items[static_cast<size_t>(mid)].text, text ? text : "");
    } else {
      COMPAREITEMSTRUCT cis{};
      cis.CtlType = o.type;
      cis.CtlID = o.id;
      cis.hwndItem = o.item;
      cis.itemID1 = static_cast<UINT>(mid);
      cis.itemData1 = s->items[static_cast<size_t>(mid)].data;
      // The new item has no index yet, so it is passed as -1 and the owner has to go by itemData2.
      cis.itemID2 = static_cast<UINT>(-1);
      cis.itemData2 = reinterpret_cast<ULONG_PTR>(text);
      cis.dwLocaleId = s->locale;
      cmp = static_cast<int>(SendOwner(h, s, WM_COMPAREITEM, reinterpret_cast<LPARAM>(&cis)));
    }
    if (cmp <= 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// Must run while the item is still in the list, since its index and data are read here. Items
// whose data is 0 are not reported.
void DeleteNotify(HWND h, ListState* s, int i) {
  const Item& it = s->items[static_cast<size_t>(i)];
  if (it.data == 0) return;
  OwnerInfo o = OwnerOf(h, s);
  DELETEITEMSTRUCT dis{o.type, o.id, static_cast<UINT>(i), o.item, it.data};
  SendOwner(h, s, WM_DELETEITEM, reinterpret_cast<LPARAM>(&dis));
}

// Searches the whole list once, starting behind the given index and wrapping round, so that item
// itself comes last: with 5 items and after 3 the order is 4, 0, 1, 2, 3. An index of -1 or out of
// range starts at item 0.
int Find(HWND h, const ListState* s, int after, LPCSTR text, bool exact) {
  int n = Count(s);
  if (n == 0) return LB_ERR;
  std::string_view want = text ? text : "";
  int start = (after < -1 || after >= n) ? 0 : after + 1;
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    const Item& it = s->items[static_cast<size_t>(i)];
    if (!HasStrings(h)) {
      // Without strings the pointer value itself is compared with the item's data, for exact and
      // prefix searches alike.
      if (it.data == reinterpret_cast<ULONG_PTR>(text)) return i;
      continue;
    }
    if (exact ? CompareText(it.text, want) == 0 : StartsWithNoCase(it.text, want)) return i;
  }
  return LB_ERR;
}

void Paint(HWND h, ListState* s, HDC dc) {
  CDC* cdc = CDC::FromHandle(dc);
  RECT rc = ClientRect(h);
  bool enabled = Enabled(h);
  // Comes before the colours are read, because a handler of WM_CTLCOLORLISTBOX may set the text
  // and background colours in the DC.
  HBRUSH br = CtlColor(h, dc, WM_CTLCOLORLISTBOX);
  COLORREF text = enabled ? GetTextColor(dc) : Sys(COLOR_GRAYTEXT);
  COLORREF back = GetBkColor(dc);
  HGDIOBJ oldFont = SelectObject(dc, FontOf(h));
  int y = 0;
  OwnerInfo o = OwnerOf(h, s);
  std::vector<int> stops;
  // Horizontal dialog units are quarters of the average character width: a stop of 32 with an
  // average width of 6 becomes 48 pixels.
  for (int t : s->tabStops) stops.push_back(t * AverageCharWidth(FontOf(h)) / 4);
  for (int i = s->top; i < Count(s) && y < rc.bottom; ++i) {
    RECT ir = ItemRect(h, s, i);
    bool sel = IsSelected(h, s, i);
    bool focusItem = s->focus && i == s->caret && !s->combo;
    if (Owner(h)) {
      UINT state = (sel ? ODS_SELECTED : 0) | (focusItem ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
      const Item& it = s->items[static_cast<size_t>(i)];
      SendDrawItem(h, o.type, static_cast<UINT>(i), ODA_DRAWENTIRE, state, dc, ir, it.data, o.item,
                   s->combo ? o.parent : nullptr, o.id);
    } else {
      if (sel) {
        FillRect(dc, &ir, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, Sys(COLOR_HIGHLIGHTTEXT));
      } else {
        PaintBackground(h, cdc, br, ir);
        SetTextColor(dc, text);
      }
      SetBkMode(dc, TRANSPARENT);
      const std::string& t = s->items[static_cast<size_t>(i)].text;
      // Centres the line in the item, so a 16 pixel line in a 20 pixel item starts 2 pixels down.
      // A line taller than the item starts at its upper edge.
      int ty = ir.top + std::max(0, static_cast<int>(ir.bottom - ir.top) - LineHeight(FontOf(h))) / 2;
      if (St(h) & LBS_USETABSTOPS)
        cdc->TabbedTextOut(ir.left + 2, ty, t.data(), static_cast<int>(t.size()),
                      static_cast<int>(stops.size()), stops.empty() ? nullptr : stops.data(), ir.left + 2);
      else
        TextOut(dc, ir.left + 2, ty, t.data(), static_cast<int>(t.size()));
      if (focusItem) DrawFocusRect(dc, &ir);
      SetBkColor(dc, back);
    }
    y = ir.bottom;
  }
  // The area below the last item has to be filled here, because WM_ERASEBKGND paints nothing.
  if (y < rc.bottom) {
    RECT rest{0, y, rc.right, rc.bottom};
    PaintBackground(h, cdc, br, rest);
  }
  // A focused box without items shows the focus rectangle where its first item would be.
  if (s->focus && Count(s) == 0 && !s->combo && !Owner(h)) {
    RECT f{0, 0, rc.right, s->itemHeight};
    DrawFocusRect(dc, &f);
  }
  SelectObject(dc, oldFont);
}

// Handles a press (down true) and a drag onto another item (down false). The index must be valid,
// as it is used without a check; ListProc returns before the call when the list is empty.
void MouseSelect(HWND h, ListState* s, int i, WPARAM keys, bool down) {
  DWORD style = St(h);
  if (style & LBS_NOSEL) return;
  if (style & LBS_MULTIPLESEL) {
    if (down) {
      Item& it = s->items[static_cast<size_t>(i)];
      it.sel = !it.sel;
      s->dragToggle = it.sel;
    } else {
      s->items[static_cast<size_t>(i)].sel = s->dragToggle;
    }
    s->caret = i;
    Redraw(h);
    NotifyParent(h, s, LBN_SELCHANGE);
    return;
  }
  if (style & LBS_EXTENDEDSEL) {
    bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    // Ctrl and click toggles one item, leaves the others alone and makes it the new anchor.
    if (down && ctrl && !shift) {
      Item& it = s->items[static_cast<size_t>(i)];
      it.sel = !it.sel;
      s->anchor = i;
    } else {
      if (down && !shift) s->anchor = i;
      // Without Ctrl the range replaces the old selection, with Ctrl it is added to it. With the
      // anchor at 2, a Shift click on 5 leaves exactly items 2 to 5 selected.
      if (!ctrl)
        for (Item& it : s->items) it.sel = false;
      SelectRange(s, s->anchor, i, true);
    }
    s->caret = i;
    EnsureVisible(h, s, i);
    Redraw(h);
    NotifyParent(h, s, LBN_SELCHANGE);
    return;
  }
  Select(h, s, i, true);
}

// The target may lie outside the list and is clamped, so callers can simply add or subtract.
void KeyMove(HWND h, ListState* s, int to) {
  if (Count(s) == 0) return;
  to = std::clamp(to, 0, Count(s) - 1);
  DWORD style = St(h);
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  // In a multiple-selection box the keys move only the caret, without a notification; the space
  // bar changes the selection.
  if (style & LBS_MULTIPLESEL) {
    s->caret = to;
    EnsureVisible(h, s, to);
    Redraw(h);
    return;
  }
  if (style & LBS_EXTENDEDSEL) {
    for (Item& it : s->items) it.sel = false;
    // Without Shift the anchor moves along and the range is the one target item. With Shift it
    // stays, so the range grows or shrinks from it.
    if (!shift) s->anchor = to;
    SelectRange(s, s->anchor, to, true);
    s->caret = to;
    EnsureVisible(h, s, to);
    Redraw(h);
    NotifyParent(h, s, LBN_SELCHANGE);
    return;
  }
  if (style & LBS_NOSEL) {
    s->caret = to;
    EnsureVisible(h, s, to);
    return;
  }
  Select(h, s, to, true);
}

void ListCreated(HWND h, ListState* s, const CREATESTRUCT* cs) {
  // A combo box's list is told its combo box at creation.
  char cls[16];
  // Both window classes share this procedure, so the class name tells whether the creation
  // parameter is a combo box handle.
  GetClassName(h, cls, sizeof cls);
  if (CompareText(cls, "ComboLBox") == 0 && cs) s->combo = static_cast<HWND>(cs->lpCreateParams);
  s->vBar = (Style(h) & WS_VSCROLL) != 0;
  s->hBar = (Style(h) & WS_HSCROLL) != 0;
}

// Lets the owner release the data of the items still in the list when the window goes away.
void ListDestroyed(HWND h, ListState* s) {
  for (int i = 0; i < Count(s); ++i) DeleteNotify(h, s, i);
}

LRESULT ListProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  // A null state means that the message is already dealt with, and answer holds the result.
  ListState* s = EnterControlProc<ListState>(h, msg, w, l, &answer, &ListCreated, &ListDestroyed);
  if (!s) return answer;
  // The count at entry. Code that has added or removed items calls Count again.
  int n = Count(s);
  switch (msg) {
    case WM_CREATE:
      s->itemHeight = LineHeight(FontOf(h));
      // A fixed-height owner is asked once for the whole box, and at least 1 pixel is kept.
      // Variable items are measured one by one in InsertAt.
      if (OwnerFixed(h)) s->itemHeight = std::max(1, Measure(h, s, 0));
      UpdateBars(h, s);
      return 0;
    case WM_SIZE:
      EnsureVisible(h, s, s->caret);
      UpdateBars(h, s);
      Redraw(h);
      return 0;
    case WM_SETFONT:
      DefWindowProc(h, msg, w, l);
      // Owner-drawn boxes keep the height their owner gave, whatever the font.
      if (!Owner(h)) s->itemHeight = LineHeight(FontOf(h));
      UpdateBars(h, s);
      if (l) Redraw(h);
      return 0;
    case WM_PAINT: return PaintControl(h, s, &Paint);
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Redraw(h); return 0;
    case WM_GETDLGCODE:
      // Inside a dialog this keeps the arrow keys and typed characters with the list instead of
      // letting the dialog use them for navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
      // Clicking a dropped list must not activate it, so the window that holds the combo box stays
      // active.
      if (s->combo && !(GetWindowLong(h, GWL_STYLE) & WS_CHILD)) return MA_NOACTIVATE;
      return DefWindowProc(h, msg, w, l);
    case WM_SETFOCUS:
      s->focus = true;
      Redraw(h);
      NotifyParent(h, s, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focus = false;
      Redraw(h);
      NotifyParent(h, s, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A combo box's list without WS_CHILD is a dropped one. It follows the mouse and reports the
      // choice on release, while a child list selects on the press.
      bool popup = s->combo && !(Style(h) & WS_CHILD);
      bool outside = false;
      int i = ItemAt(h, s, GET_X_LPARAM(l), GET_Y_LPARAM(l), &outside);
      if (popup) {
        RECT rc = ClientRect(h);
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        if (!PtInRect(&rc, pt)) {
          ComboListEvent(s->combo, kComboListCancel, -1);
          return 0;
        }
      } else if (GetFocus() != h && !s->combo) {
        SetFocus(h);
        // SetFocus runs other windows' handlers, which may destroy this box, so the state is
        // fetched again before it is used.
        if (!(s = StateOf<ListState>(h))) return 0;
      }
      // The first press of the double click has already made the selection, so only the
      // notification is left to send.
      if (msg == WM_LBUTTONDBLCLK) {
        NotifyParent(h, s, LBN_DBLCLK);
        return 0;
      }
      if (n == 0 || outside) return 0;
      s->tracking = true;
      if (!popup) SetCapture(h);
      MouseSelect(h, s, i, w, true);
      return 0;
    }
    case WM_MOUSEMOVE: {
      bool popup = s->combo && !(Style(h) & WS_CHILD);
      if (n == 0) return 0;
      bool outside = false;
      int i = ItemAt(h, s, GET_X_LPARAM(l), GET_Y_LPARAM(l), &outside);
      if (popup) {
        // The highlight follows the mouse without a notification; the combo box hears of the
        // choice when the button is released.
        if (!outside && i != s->cur) {
          s->cur = i;
          s->caret = i;
          Redraw(h);
        }
        return 0;
      }
      if (!s->tracking) return 0;
      RECT rc = ClientRect(h);
      // Below the window the drag goes for the first item that is not wholly visible: with top 0
      // and 6 visible that is item 6, limited to the last item.
      if (GET_Y_LPARAM(l) >= rc.bottom) i = std::min(n - 1, s->top + VisibleCount(h, s));
      // The caret marks the item handled last, so further moves within it neither repeat the work
      // nor send notifications.
      if (i == s->caret) return 0;
      if (St(h) & LBS_MULTIPLESEL) MouseSelect(h, s, i, w, false);
      else if (St(h) & LBS_EXTENDEDSEL) MouseSelect(h, s, i, w | MK_SHIFT, false);
      else Select(h, s, i, true);
      return 0;
    }
    case WM_LBUTTONUP: {
      bool popup = s->combo && !(Style(h) & WS_CHILD);
      if (popup) {
        RECT rc = ClientRect(h);
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        if (PtInRect(&rc, pt) && n > 0) {
          bool outside = false;
          int i = ItemAt(h, s, pt.x, pt.y, &outside);
          // A release below the last item leaves cur alone, and the event then carries the item
          // highlighted before.
          if (!outside) s->cur = i;
          ComboListEvent(s->combo, kComboListClicked, s->cur);
        }
        return 0;
      }
      if (s->tracking) {
        s->tracking = false;
        if (GetCapture() == h) ReleaseCapture();
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      int notches = static_cast<short>(HIWORD(w)) / WHEEL_DELTA;
      // Three items a notch, and a positive delta moves towards the start: 240 is two notches, so
      // top falls by 6. SetTop keeps the result in range.
      SetTop(h, s, s->top - notches * 3);
      return 0;
    }
    case WM_VSCROLL: {
      int page = VisibleCount(h, s);
      int top = s->top;
      switch (LOWORD(w)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = n; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: top = static_cast<short>(HIWORD(w)); break;
        default: return 0;
      }
      SetTop(h, s, top);
      return 0;
    }
    case WM_HSCROLL: {
      RECT rc = ClientRect(h);
      int x = s->xOffset;
      switch (LOWORD(w)) {
        case SB_LINELEFT: x -= 8; break;
        case SB_LINERIGHT: x += 8; break;
        case SB_PAGELEFT: x -= rc.right; break;
        case SB_PAGERIGHT: x += rc.right; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: x = static_cast<short>(HIWORD(w)); break;
        default: return 0;
      }
      // The offset stops where the right end of the extent meets the window edge: an extent of 300
      // in a width of 200 allows 0 to 100. An extent narrower than the window allows only 0.
      s->xOffset = std::clamp(x, 0, std::max(0, s->hExtent - static_cast<int>(rc.right)));
      UpdateBars(h, s);
      Redraw(h);
      return 0;
    }
    case WM_KEYDOWN: {
      int page = VisibleCount(h, s);
      int from = MultiSel(h) ? s->caret : std::max(s->cur, 0);
      switch (w) {
        // With nothing selected, Up and Down both choose the first item.
        case VK_UP: KeyMove(h, s, s->cur < 0 && !MultiSel(h) ? 0 : from - 1); return 0;
        case VK_DOWN: KeyMove(h, s, s->cur < 0 && !MultiSel(h) ? 0 : from + 1); return 0;
        // A page move keeps one item in common: with 6 visible, item 10 goes to 5 here and to 15
        // with the next key.
        case VK_PRIOR: KeyMove(h, s, from - page + 1); return 0;
        case VK_NEXT: KeyMove(h, s, from + page - 1); return 0;
        case VK_HOME: KeyMove(h, s, 0); return 0;
        case VK_END: KeyMove(h, s, n - 1); return 0;
        case VK_SPACE:
          if ((St(h) & LBS_MULTIPLESEL) && n > 0) {
            Item& it = s->items[static_cast<size_t>(std::clamp(s->caret, 0, n - 1))];
            it.sel = !it.sel;
            Redraw(h);
            NotifyParent(h, s, LBN_SELCHANGE);
          }
          return 0;
        default: return 0;
      }
    }
    case WM_CHAR: {
      if (!HasStrings(h) || n == 0 || w < 0x20) return 0;
      char c[2] = {static_cast<char>(w), 0};
      // The search begins behind the current item, so typing the same letter again steps through
      // the items that start with it and wraps round.
      int i = Find(h, s, MultiSel(h) ? s->caret : s->cur, c, false);
      if (i != LB_ERR) KeyMove(h, s, i);
      return 0;
    }
    // ---- The list's messages.
    case LB_ADDSTRING: {
      LPCSTR text = reinterpret_cast<LPCSTR>(l);
      int at = (St(h) & LBS_SORT) ? SortedIndex(h, s, text) : n;
      return InsertAt(h, s, at, text);
    }
    case LB_INSERTSTRING: {
      int at = static_cast<int>(w);
      if (at > n) return LB_ERR;
      return InsertAt(h, s, at, reinterpret_cast<LPCSTR>(l));
    }
    case LB_DELETESTRING: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= n) return LB_ERR;
      DeleteNotify(h, s, i);
      // The owner may have destroyed the box while handling WM_DELETEITEM, so the state is fetched
      // again before the item is erased.
      if (!(s = StateOf<ListState>(h))) return LB_ERR;
      s->items.erase(s->items.begin() + i);
      // Deleting the selected item leaves no selection; deleting one before it moves the index
      // down so that the same item stays selected.
      if (!MultiSel(h)) {
        if (s->cur == i) s->cur = -1;
        else if (s->cur > i) --s->cur;
      }
      // The caret follows its item when an earlier one goes. If it stood on the last item and that
      // was deleted it steps back one, but not below 0.
      if (s->caret > i || s->caret >= Count(s)) s->caret = std::max(0, s->caret - 1);
      // A shorter list may no longer allow the present top, so it is clamped again. SetTop does
      // nothing when it still fits, hence the separate updates below.
      SetTop(h, s, s->top);
      UpdateBars(h, s);
      Redraw(h);
      return Count(s);
    }
    case LB_RESETCONTENT:
      // The owner hears of each item before the list is emptied, while the indices still hold.
      for (int i = 0; i < n; ++i) DeleteNotify(h, s, i);
      if (!(s = StateOf<ListState>(h))) return 0;
      s->items.clear();
      s->cur = -1;
      s->caret = s->anchor = s->top = 0;
      UpdateBars(h, s);
      Redraw(h);
      return 0;
    case LB_GETCOUNT:
      return n;
    case LB_GETTEXT: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= n || !l) return LB_ERR;
      const Item& it = s->items[static_cast<size_t>(i)];
      // Without strings the buffer receives the item's data value, and the size of that value is
      // returned as the length.
      if (!HasStrings(h)) {
        *reinterpret_cast<ULONG_PTR*>(l) = it.data;
        return sizeof(ULONG_PTR);
      }
      // The caller's buffer must hold one byte more than LB_GETTEXTLEN reports, for the closing
      // zero.
      std::copy(it.text.begin(), it.text.end(), reinterpret_cast<char*>(l));
      reinterpret_cast<char*>(l)[it.text.size()] = 0;
      return static_cast<LRESULT>(it.text.size());
    }
    case LB_GETTEXTLEN: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= n) return LB_ERR;
      return HasStrings(h) ? static_cast<LRESULT>(s->items[static_cast<size_t>(i)].text.size())
                           : static_cast<LRESULT>(sizeof(ULONG_PTR));
    }
    case LB_GETITEMDATA: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= n) return LB_ERR;
      return static_cast<LRESULT>(s->items[static_cast<size_t>(i)].data);
    }
    case LB_SETITEMDATA: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= n) return LB_ERR;
      s->items[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(l);
      return TRUE;
    }
    case LB_SETCURSEL: {
      if (MultiSel(h)) return LB_ERR;
      int i = static_cast<int>(w);
      if (i < -1 || i >= n) return LB_ERR;
      s->cur = i;
      if (i >= 0) {
        s->caret = i;
        EnsureVisible(h, s, i);
      }
      Redraw(h);
      // Clearing the selection with -1 returns LB_ERR although it worked.
      return i < 0 ? LB_ERR : i;
    }
    case LB_GETCURSEL:
      // With several items possibly selected there is no single answer, so the caret item is
      // returned.
      if (MultiSel(h)) return n ? s->caret : LB_ERR;
      return s->cur;
    case LB_SETSEL: {
      if (!MultiSel(h)) return LB_ERR;
      int i = static_cast<int>(l);
      // An index of -1 sets or clears all items and leaves the caret where it is.
      if (i == -1) {
        for (Item& it : s->items) it.sel = w != 0;
      } else {
        if (i < 0 || i >= n) return LB_ERR;
        s->items[static_cast<size_t>(i)].sel = w != 0;
        s->caret = i;
      }
      Redraw(h);
      return 0;
    }
    case LB_GETSEL: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= n) return LB_ERR;
      return IsSelected(h, s, i) ? 1 : 0;
    }
    case LB_GETSELCOUNT: {
      if (!MultiSel(h)) return LB_ERR;
      return std::count_if(s->items.begin(), s->items.end(), [](const Item& it) { return it.sel; });
    }
    case LB_GETSELITEMS: {
      if (!MultiSel(h)) return LB_ERR;
      int* out = reinterpret_cast<int*>(l);
      int k = 0;
      for (int i = 0; i < n && k < static_cast<int>(w); ++i)
        if (s->items[static_cast<size_t>(i)].sel) out[k++] = i;
      return k;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
      if (!MultiSel(h)) return LB_ERR;
      // The plain message packs both ends into the words of lParam, which limits them to 65535,
      // and takes the state from wParam. The EX form passes whole numbers, and their order gives
      // the state: 3 and 7 select items 3 to 7, 7 and 3 deselect them.
      int a = msg == LB_SELITEMRANGE ? LOWORD(l) : static_cast<int>(w);
      int b = msg == LB_SELITEMRANGE ? HIWORD(l) : static_cast<int>(l);
      bool on = msg == LB_SELITEMRANGE ? w != 0 : a <= b;
      SelectRange(s, a, b, on);
      Redraw(h);
      return 0;
    }
    case LB_SELECTSTRING: {
      int i = Find(h, s, static_cast<int>(w), reinterpret_cast<LPCSTR>(l), false);
      if (i == LB_ERR) return LB_ERR;
      if (MultiSel(h)) return i;
      s->cur = s->caret = i;
      EnsureVisible(h, s, i);
      Redraw(h);
      return i;
    }
    case LB_FINDSTRING:
      return Find(h, s, static_cast<int>(w), reinterpret_cast<LPCSTR>(l), false);
    case LB_FINDSTRINGEXACT:
      return Find(h, s, static_cast<int>(w), reinterpret_cast<LPCSTR>(l), true);
    case LB_GETTOPINDEX:
      return s->top;
    case LB_SETTOPINDEX:
      if (static_cast<int>(w) < 0 || static_cast<int>(w) >= std::max(n, 1)) return LB_ERR;
      SetTop(h, s, static_cast<int>(w));
      return 0;
    case LB_GETITEMRECT: {
      int i = static_cast<int>(w);
      // Index 0 is accepted for an empty list and gives the place the first item would take.
      if ((i < 0 || i >= n) && !(i == 0 && n == 0)) return LB_ERR;
      if (l) *reinterpret_cast<RECT*>(l) = ItemRect(h, s, i);
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      bool outside = false;
      int i = ItemAt(h, s, GET_X_LPARAM(l), GET_Y_LPARAM(l), &outside);
      return MAKELRESULT(static_cast<WORD>(i), outside ? 1 : 0);
    }
    case LB_SETITEMHEIGHT: {
      int hgt = LOWORD(l);
      if (hgt <= 0 || hgt > 255) return LB_ERR;
      if (OwnerVar(h)) {
        int i = static_cast<int>(w);
        if (i < 0 || i >= n) return LB_ERR;
        s->items[static_cast<size_t>(i)].height = hgt;
      } else {
        s->itemHeight = hgt;
      }
      UpdateBars(h, s);
      Redraw(h);
      return 0;
    }
    case LB_GETITEMHEIGHT: {
      int i = static_cast<int>(w);
      if (OwnerVar(h) && (i < 0 || i >= n)) return LB_ERR;
      return HeightOf(h, s, i);
    }
    case LB_SETCARETINDEX: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= n) return LB_ERR;
      s->caret = i;
      EnsureVisible(h, s, i);
      Redraw(h);
      return 0;
    }
    case LB_GETCARETINDEX:
      return s->caret;
    case LB_SETANCHORINDEX:
      if (static_cast<int>(w) < 0 || static_cast<int>(w) >= n) return LB_ERR;
      s->anchor = static_cast<int>(w);
      return 0;
    case LB_GETANCHORINDEX:
      return s->anchor;
    case LB_SETHORIZONTALEXTENT:
      s->hExtent = static_cast<int>(w);
      UpdateBars(h, s);
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return s->hExtent;
    case LB_SETTABSTOPS: {
      s->tabStops.clear();
      const int* stops = reinterpret_cast<const int*>(l);
      // A single stop is a spacing and is repeated 32 times: 40 gives 40, 80 and so on up to 1280.
      // With more than one, the values are used as they come.
      if (w == 1 && stops) {
        for (int k = 1; k <= 32; ++k) s->tabStops.push_back(stops[0] * k);
      } else if (stops) {
        s->tabStops.assign(stops, stops + w);
      }
      Redraw(h);
      return TRUE;
    }
    case LB_SETCOLUMNWIDTH:
      return 0;
    case LB_SETLOCALE: {
      LCID old = s->locale;
      s->locale = static_cast<LCID>(w);
      return static_cast<LRESULT>(old);
    }
    case LB_GETLOCALE:
      return static_cast<LRESULT>(s->locale);
    case LB_INITSTORAGE:
      s->items.reserve(s->items.size() + w);
      return static_cast<LRESULT>(s->items.capacity());
    case LB_SETCOUNT:
    case LB_DIR:
    case LB_ADDFILE:
      return LB_ERR;
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

// The two names share one procedure, and ListCreated tells them apart by name, so the second must
// stay the same in both places.
void RegisterListBoxClass() {
  RegisterControlClass("ListBox", &ListProc, CS_DBLCLKS | CS_PARENTDC);
  RegisterControlClass("ComboLBox", &ListProc, CS_DBLCLKS | CS_SAVEBITS);
}

}  // namespace qelctl

using namespace qelctl;

IMPLEMENT_DYNAMIC(CListBox, CQelControl)

CListBox::CListBox() { EnsureClasses(); }
BOOL CListBox::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  EnsureClasses();
  return CWnd::Create("ListBox", nullptr, style, rc, parent, id);
}

// The casts let indices, flags and pointers go through the same two message parameters.
#define QEL_LB(msg, w, l) ::SendMessage(m_hWnd, msg, (WPARAM)(w), (LPARAM)(l))
int CListBox::GetCount() const { return static_cast<int>(QEL_LB(LB_GETCOUNT, 0, 0)); }
int CListBox::GetHorizontalExtent() const { return static_cast<int>(QEL_LB(LB_GETHORIZONTALEXTENT, 0, 0)); }
void CListBox::SetHorizontalExtent(int cx) { QEL_LB(LB_SETHORIZONTALEXTENT, cx, 0); }
int CListBox::GetTopIndex() const { return static_cast<int>(QEL_LB(LB_GETTOPINDEX, 0, 0)); }
int CListBox::SetTopIndex(int i) { return static_cast<int>(QEL_LB(LB_SETTOPINDEX, i, 0)); }
DWORD_PTR CListBox::GetItemData(int i) const { return static_cast<DWORD_PTR>(QEL_LB(LB_GETITEMDATA, i, 0)); }
int CListBox::SetItemData(int i, DWORD_PTR d) { return static_cast<int>(QEL_LB(LB_SETITEMDATA, i, d)); }
void* CListBox::GetItemDataPtr(int i) const { return reinterpret_cast<void*>(GetItemData(i)); }
int CListBox::SetItemDataPtr(int i, void* p) { return SetItemData(i, reinterpret_cast<DWORD_PTR>(p)); }
int CListBox::GetItemRect(int i, LPRECT r) const { return static_cast<int>(QEL_LB(LB_GETITEMRECT, i, r)); }
int CListBox::GetSel(int i) const { return static_cast<int>(QEL_LB(LB_GETSEL, i, 0)); }
int CListBox::SetSel(int i, BOOL b) { return static_cast<int>(QEL_LB(LB_SETSEL, b, i)); }
int CListBox::GetText(int i, LPSTR buf) const { return static_cast<int>(QEL_LB(LB_GETTEXT, i, buf)); }
// Asks for the length first, so that the string's buffer is large enough for the text. A bad index
// leaves the string empty.
void CListBox::GetText(int i, CString& out) const {
  int n = GetTextLen(i);
  if (n == LB_ERR) {
    out.Empty();
    return;
  }
  LPSTR buf = out.GetBufferSetLength(n);
  QEL_LB(LB_GETTEXT, i, buf);
  out.ReleaseBuffer(n);
}
int CListBox::GetTextLen(int i) const { return static_cast<int>(QEL_LB(LB_GETTEXTLEN, i, 0)); }
void CListBox::SetColumnWidth(int cx) { QEL_LB(LB_SETCOLUMNWIDTH, cx, 0); }
BOOL CListBox::SetTabStops(int n, LPINT stops) { return static_cast<BOOL>(QEL_LB(LB_SETTABSTOPS, n, stops)); }
int CListBox::GetCurSel() const { return static_cast<int>(QEL_LB(LB_GETCURSEL, 0, 0)); }
int CListBox::SetCurSel(int i) { return static_cast<int>(QEL_LB(LB_SETCURSEL, i, 0)); }
int CListBox::GetSelCount() const { return static_cast<int>(QEL_LB(LB_GETSELCOUNT, 0, 0)); }
int CListBox::GetSelItems(int max, LPINT out) const { return static_cast<int>(QEL_LB(LB_GETSELITEMS, max, out)); }
int CListBox::GetCaretIndex() const { return static_cast<int>(QEL_LB(LB_GETCARETINDEX, 0, 0)); }
int CListBox::SetCaretIndex(int i, BOOL scroll) { return static_cast<int>(QEL_LB(LB_SETCARETINDEX, i, scroll)); }
int CListBox::GetAnchorIndex() const { return static_cast<int>(QEL_LB(LB_GETANCHORINDEX, 0, 0)); }
void CListBox::SetAnchorIndex(int i) { QEL_LB(LB_SETANCHORINDEX, i, 0); }
// Both indices travel in 16 bits each, so this call reaches items up to 65535.
int CListBox::SelItemRange(BOOL b, int first, int last) {
  return static_cast<int>(QEL_LB(LB_SELITEMRANGE, b, MAKELONG(first, last)));
}
int CListBox::SetItemHeight(int i, UINT cy) { return static_cast<int>(QEL_LB(LB_SETITEMHEIGHT, i, MAKELONG(cy, 0))); }
int CListBox::GetItemHeight(int i) const { return static_cast<int>(QEL_LB(LB_GETITEMHEIGHT, i, 0)); }
int CListBox::AddString(LPCSTR s) { return static_cast<int>(QEL_LB(LB_ADDSTRING, 0, s)); }
int CListBox::DeleteString(UINT i) { return static_cast<int>(QEL_LB(LB_DELETESTRING, i, 0)); }
int CListBox::InsertString(int i, LPCSTR s) { return static_cast<int>(QEL_LB(LB_INSERTSTRING, i, s)); }
void CListBox::ResetContent() { QEL_LB(LB_RESETCONTENT, 0, 0); }
int CListBox::FindString(int after, LPCSTR s) const { return static_cast<int>(QEL_LB(LB_FINDSTRING, after, s)); }
int CListBox::FindStringExact(int after, LPCSTR s) const { return static_cast<int>(QEL_LB(LB_FINDSTRINGEXACT, after, s)); }
int CListBox::SelectString(int after, LPCSTR s) { return static_cast<int>(QEL_LB(LB_SELECTSTRING, after, s)); }
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& outside) const {
  LRESULT r = QEL_LB(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
  outside = HIWORD(r) != 0;
  return LOWORD(r);
}
#undef QEL_LB
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
// Changing nothing here keeps the height that the sender of WM_MEASUREITEM put into the structure.
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Zero means equal, so without an override SortedIndex places each new item at the end.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

// Owner-draw messages sent to the parent come back here, so that the control can handle its own
// items. TRUE marks the message as handled; what ReflectOwnerDraw does not take goes on to the
// base class.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT dummy = 0;
  // Callers may pass no result pointer; the local variable gives the handlers something to write
  // to.
  if (!pResult) pResult = &dummy;
  if (qelctl::ReflectOwnerDraw(this, message, lParam, pResult)) return TRUE;
  return CQelControl::OnChildNotify(message, wParam, lParam, pResult);
}

// Constructed during static initialisation, it ties the class name "ListBox" to a function that
// makes a new CListBox.
static QelControlRegistrar s_listReg("ListBox", []() -> CWnd* { return new CListBox; });
