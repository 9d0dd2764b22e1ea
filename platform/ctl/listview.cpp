// The list view ("SysListView32") in report view: columns through its header, items with
// sub-item texts, images, data and states, check boxes, selection by mouse and keys, sorting,
// scrolling, painting with grid lines, owner draw and custom draw, the LVN_* / NM_* notifications;
// and CListCtrl.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "platform/ctl/cmnimpl.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/ctl/scrollbar.h"

namespace qelcmn {
namespace {

// Keeps one ListView record per window and drives it from window messages, with CListCtrl as a
// wrapper that turns its methods into those messages. ListViewProc passes input and LVM_ requests
// to the helpers, which change rows, columns or scroll position and then invalidate; Paint later
// draws from the same record. Columns are mirrored into a child header window, which owns their
// display order, while texts are stored by sub-item. Notifications run parent code that may delete
// rows or destroy the window, so helpers fetch the state again with LV and recheck indices after
// sending one.
constexpr int kLabelPad = 2;    // text inset of the first column's label
constexpr int kSubPad = 6;      // text inset of the other columns
// Size of the buffer offered to the parent for callback text, and also the most that TextOf reads
// back, even when the parent points to a string of its own.
constexpr int kCallbackText = 260;

// One column, stored by column index rather than by display position. The header holds an item
// with the same index, so insertions and deletions must be made in both places.
struct Column {
  std::string text;
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  // The sub-item whose text the column shows. It need not equal the column's index, and cells are
  // looked up through it.
  int sub = 0;
  int image = -1;
};

// One item. Its texts are indexed by sub-item, so reordering or deleting columns leaves them
// untouched.
struct Row {
  std::vector<std::string> texts;   // by sub-item
  uint32_t callback = 0;            // sub-items whose text the parent gives (LPSTR_TEXTCALLBACK)
  // May hold I_IMAGECALLBACK, in which case ImageOf asks the parent for the number at the time of
  // use.
  int image = 0;
  LPARAM lParam = 0;
  // LVIS_ bits, with the state image number in bits 12 to 15. Once a row is in the list, focus and
  // selection changes go through ChangeState, which keeps the focus index in step and notifies the
  // parent.
  UINT state = 0;
  // Counted in widths of a small image, not in pixels; without a small image list it has no effect
  // on the layout.
  int indent = 0;
};

// The state behind one list window. Code that has sent a notification must take this pointer again
// from LV, since the parent's handler can end the window.
struct ListView {
  HWND header = nullptr;
  std::vector<Column> cols;
  std::vector<Row> rows;
  DWORD ex = 0;
  HIMAGELIST imgNormal = nullptr, imgSmall = nullptr, imgState = nullptr;
  // True while imgState is the check box list made by SetCheckBoxes, which the control must then
  // destroy itself.
  bool ownState = false;
  // CLR_DEFAULT means that the system window colours are looked up at each use, so a change of
  // system colours needs no update here.
  COLORREF bk = CLR_DEFAULT, text = CLR_DEFAULT, textBk = CLR_DEFAULT;
  // Index of the first row shown. UpdateScroll brings it back into range after the row count or
  // window size changes.
  int top = 0;
  int scrollX = 0;
  // Index of the focused row or -1. It doubles the LVIS_FOCUSED bit for quick access, so
  // insertion, deletion and sorting have to adjust it.
  int focus = -1;
  // The fixed end of a Shift selection, or -1 when there is none. Range selection leaves it in
  // place so that the range can grow and shrink around it.
  int mark = -1;
  // Row height given by the parent for owner draw; 0 until it has been measured.
  int ownerDrawHeight = 0;
  // Set while UpdateScroll runs, to stop the resize messages caused by scroll bars from entering
  // it again.
  bool scrollBusy = false;
  bool leftDown = false;
  // Item under the last left press, or -1 for a press outside an item. The drag notification names
  // this item, not the one under the pointer by then.
  int downItem = -1;
  POINT downPt{};
  // Set once the pointer has left the small zone around downPt. It makes the drag start a single
  // event and keeps the release from counting as a click.
  bool dragged = false;
};

ListView* LV(HWND h) { return qelctl::StateOf<ListView>(h); }
int Count(const ListView* s) { return static_cast<int>(s->rows.size()); }
bool Valid(const ListView* s, int i) { return i >= 0 && i < Count(s); }
DWORD Style(HWND h) { return qelctl::Style(h); }

COLORREF BkColor(const ListView* s) { return s->bk == CLR_DEFAULT ? qelctl::Sys(COLOR_WINDOW) : s->bk; }
COLORREF TextColor(const ListView* s) { return s->text == CLR_DEFAULT ? qelctl::Sys(COLOR_WINDOWTEXT) : s->text; }

// A missing list measures 0 by 0, so callers can add its size without testing for it.
SIZE ImageSize(HIMAGELIST l) {
  int cx = 0, cy = 0;
  if (l) ImageList_GetIconSize(l, &cx, &cy);
  return SIZE{cx, cy};
}

// Asks the header through HDM_LAYOUT how high it would be in the current client area, and takes
// just the height from the answer. A list without a header, or with LVS_NOCOLUMNHEADER, gives 0,
// so rows then start at the top of the client area.
int HeaderHeight(HWND h, const ListView* s) {
  if (!s->header || (Style(h) & LVS_NOCOLUMNHEADER)) return 0;
  RECT rc = qelctl::ClientRect(h);
  WINDOWPOS wp{};
  HDLAYOUT lay{&rc, &wp};
  SendMessage(s->header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&lay));
  return wp.cy;
}

// The tallest of text, small image and state image, with spare pixels; the grid line is drawn on
// the row's last pixel line. A text line of 13 gives 16, and a 16 pixel image raises that to 17. A
// measured owner-draw height replaces the whole calculation.
int RowHeight(HWND h, const ListView* s) {
  if ((Style(h) & LVS_OWNERDRAWFIXED) && s->ownerDrawHeight > 0) return s->ownerDrawHeight;
  int hgt = qelctl::LineHeight(qelctl::FontOf(h)) + 3;
  hgt = std::max<int>(hgt, ImageSize(s->imgSmall).cy + 1);
  hgt = std::max<int>(hgt, ImageSize(s->imgState).cy + 1);
  return hgt;
}

// Maps display position to column index: {2, 0, 1} means that column 2 is leftmost. The header is
// asked on each call because it holds the order, and the vector starts as 0, 1, 2 so that a list
// without a header shows its columns as stored.
std::vector<int> Order(const ListView* s) {
  std::vector<int> order(s->cols.size());
  std::iota(order.begin(), order.end(), 0);
  if (s->header && !order.empty())
    SendMessage(s->header, HDM_GETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
  return order;
}

int TotalWidth(const ListView* s) {
  int w = 0;
  for (const Column& c : s->cols) w += c.cx;
  return w;
}

// Column c's left and right edges in client coordinates.
void ColumnEdges(const ListView* s, int c, int* left, int* right) {
  // Walks the columns in display order from the scrolled origin. With widths 100, 50, 80, order
  // {2, 0, 1} and scrollX 10, column 0 starts at -10 + 80 = 70 and ends at 170.
  int x = -s->scrollX;
  for (int idx : Order(s)) {
    int w = s->cols[static_cast<size_t>(idx)].cx;
    if (idx == c) {
      *left = x;
      *right = x + w;
      return;
    }
    x += w;
  }
  *left = *right = x;
}

// Returns the first column that shows the sub-item, or -1. Sub-item 0 falls back to column 0 when
// no column names it.
int ColumnOfSub(const ListView* s, int sub) {
  for (size_t c = 0; c < s->cols.size(); ++c)
    if (s->cols[c].sub == sub) return static_cast<int>(c);
  return sub == 0 && !s->cols.empty() ? 0 : -1;
}

// Counts just the rows that fit completely: a client height of 200, a header of 20 and rows of 17
// give 180 / 17 = 10. The result is 0 when not even one fits, so callers that page or scroll by it
// raise it to 1.
int FullRows(HWND h, const ListView* s) {
  RECT rc = qelctl::ClientRect(h);
  int area = rc.bottom - HeaderHeight(h, s);
  return std::max(0, area / RowHeight(h, s));
}

// The result is above the header for rows scrolled off the top; callers clip it or skip the row.
int RowTop(HWND h, const ListView* s, int i) { return HeaderHeight(h, s) + (i - s->top) * RowHeight(h, s); }

// Gives a copy of the stored text, or asks the parent when the sub-item's callback bit is set. An
// invalid row or a sub-item without stored text gives an empty string. The question is a
// notification, so callers that go on using the state afterwards need to fetch it again.
std::string TextOf(HWND h, ListView* s, int i, int sub) {
  if (!Valid(s, i)) return std::string();
  const Row& r = s->rows[static_cast<size_t>(i)];
  // The callback bits cover sub-items 0 to 31. The range test also keeps the shift within the
  // width of the 32-bit mask.
  if (sub < 32 && (r.callback & (1u << sub))) {
    char buf[kCallbackText] = {};
    NMLVDISPINFOA di{};
    di.item.mask = LVIF_TEXT;
    di.item.iItem = i;
    di.item.iSubItem = sub;
    di.item.pszText = buf;
    di.item.cchTextMax = kCallbackText;
    di.item.lParam = r.lParam;
    SendNotify(h, &di.hdr, LVN_GETDISPINFOA);
    // The parent may fill the buffer or replace pszText with its own pointer, so the pointer is
    // read back after the call. The text is copied at once and reading stops after kCallbackText
    // characters, even without a terminator.
    const char* t = di.item.pszText ? di.item.pszText : "";
    return std::string(t, strnlen(t, kCallbackText));
  }
  return static_cast<size_t>(sub) < r.texts.size() ? r.texts[static_cast<size_t>(sub)] : std::string();
}

// The row must be valid, as it is indexed without a check. For a callback image the parent is
// asked, and an answer it leaves alone stays 0, the first image.
int ImageOf(HWND h, ListView* s, int i) {
  const Row& r = s->rows[static_cast<size_t>(i)];
  if (r.image != I_IMAGECALLBACK) return r.image;
  NMLVDISPINFOA di{};
  di.item.mask = LVIF_IMAGE;
  di.item.iItem = i;
  di.item.lParam = r.lParam;
  SendNotify(h, &di.hdr, LVN_GETDISPINFOA);
  return di.item.iImage;
}

// ---- Geometry of an item: the parts of the first column and the sub-items.
struct ItemParts {
  // Rectangles in client coordinates, all of one row's height. bounds spans every column, while
  // the other three lie side by side from the left edge of column 0, after the indent.
  RECT bounds, state, icon, label;
};

// Lays out state image, icon and label from left to right. With column 0 at 0, an indent of 1 and
// both image lists 16 wide, the state image takes 16 to 32, the icon 32 to 48, and the label runs
// from 48 to the column's right edge.
ItemParts PartsOf(HWND h, const ListView* s, int i) {
  ItemParts p{};
  int y = RowTop(h, s, i), rh = RowHeight(h, s);
  int l0 = 0, r0 = 0;
  if (!s->cols.empty()) ColumnEdges(s, 0, &l0, &r0);
  else l0 = r0 = -s->scrollX;
  p.bounds = RECT{-s->scrollX, y, -s->scrollX + TotalWidth(s), y + rh};
  int x = l0;
  // The indent needs a stored row; for an index outside the list the remaining geometry is still
  // computed.
  if (Valid(s, i)) x += s->rows[static_cast<size_t>(i)].indent * ImageSize(s->imgSmall).cx;
  SIZE st = ImageSize(s->imgState), sm = ImageSize(s->imgSmall);
  p.state = RECT{x, y, x + st.cx, y + rh};
  x += st.cx;
  p.icon = RECT{x, y, x + sm.cx, y + rh};
  x += sm.cx;
  // The left edge is held at the column's right edge, so a column too narrow for its images gives
  // an empty label instead of an inverted one.
  p.label = RECT{std::min<LONG>(x, r0), y, r0, y + rh};
  return p;
}

bool FullRow(const ListView* s) { return (s->ex & LVS_EX_FULLROWSELECT) != 0; }

// Finds the row under a point and, through flags, the part of it that was hit. When sub is given
// it receives the sub-item under the point, and the row is returned even if the point misses the
// row's own parts, provided a column is there. Callers that want a real hit must therefore test
// flags for LVHT_ONITEM as well as the index.
int HitTestPoint(HWND h, ListView* s, POINT p, UINT* flags, int* sub) {
  RECT rc = qelctl::ClientRect(h);
  *flags = 0;
  if (sub) *sub = -1;
  int hh = HeaderHeight(h, s);
  // Several outside flags can be set together, for instance above and to the left. The header
  // counts as above the rows.
  if (p.y < hh) *flags |= LVHT_ABOVE;
  if (p.y >= rc.bottom) *flags |= LVHT_BELOW;
  if (p.x < 0) *flags |= LVHT_TOLEFT;
  if (p.x >= rc.right) *flags |= LVHT_TORIGHT;
  if (*flags) return -1;
  // The point is at or below the header here, so the division cannot round a negative offset into
  // row 0. With top 3, a header of 20 and rows of 17, y = 60 gives 3 + 40 / 17 = row 5.
  int i = s->top + (p.y - hh) / RowHeight(h, s);
  if (!Valid(s, i)) {
    *flags = LVHT_NOWHERE;
    return -1;
  }
  ItemParts parts = PartsOf(h, s, i);
  if (sub) {
    for (size_t c = 0; c < s->cols.size(); ++c) {
      int l = 0, r = 0;
      ColumnEdges(s, static_cast<int>(c), &l, &r);
      // Edges are closed on the left and open on the right, so a point on a border belongs to one
      // column and a column of width 0 is not hit.
      if (p.x >= l && p.x < r) *sub = s->cols[c].sub;
    }
  }
  // The tests run from the most specific part to the least. With full-row selection the bounds
  // rectangle contains the images too, so testing it first would hide hits on check boxes and
  // icons.
  if (s->imgState && PtInRect(&parts.state, p)) *flags = LVHT_ONITEMSTATEICON;
  else if (s->imgSmall && PtInRect(&parts.icon, p)) *flags = LVHT_ONITEMICON;
  else if (PtInRect(&parts.label, p) || (FullRow(s) && PtInRect(&parts.bounds, p))) *flags = LVHT_ONITEMLABEL;
  else {
    *flags = LVHT_NOWHERE;
    // The row is reported with LVHT_NOWHERE, which lets LVM_SUBITEMHITTEST find other columns
    // while plain hit tests and clicks see a miss.
    return sub && *sub >= 0 ? i : -1;
  }
  return i;
}

void InvalidateItem(HWND h, ListView* s, int i) {
  if (!Valid(s, i)) return;
  RECT r = PartsOf(h, s, i).bounds;
  RECT cl = qelctl::ClientRect(h);
  // The strip covers the full client width, not just the columns.
  r.left = 0;
  r.right = cl.right;
  InvalidateRect(h, &r, TRUE);
}

// Repaints from row i to the bottom, which is what insertion and deletion need because the later
// rows move. A row above the view counts as the first visible one, and the header is left out.
void InvalidateFrom(HWND h, ListView* s, int i) {
  RECT cl = qelctl::ClientRect(h);
  cl.top = std::max<LONG>(HeaderHeight(h, s), RowTop(h, s, std::max(i, s->top)));
  InvalidateRect(h, &cl, TRUE);
}

// ---- Scrolling: rows vertically, pixels horizontally, through the window's own bars.
void PlaceHeader(HWND h, ListView* s) {
  if (!s->header) return;
  RECT rc = qelctl::ClientRect(h);
  int hh = HeaderHeight(h, s);
  bool show = (Style(h) & LVS_TYPEMASK) == LVS_REPORT || true;
  // The header slides left with the content, so it is made wide enough to reach the right edge
  // even when scrolled. With 300 client pixels, scrollX 50 and columns of 500 in total, the width
  // is max(350, 700) = 700.
  int w = std::max<int>(rc.right + s->scrollX, TotalWidth(s) + 200);
  SetWindowPos(s->header, nullptr, -s->scrollX, 0, w, hh, SWP_NOZORDER | SWP_NOACTIVATE);
  // A height of 0, as under LVS_NOCOLUMNHEADER, hides the header window.
  ShowWindow(s->header, show && hh > 0 ? SW_SHOWNA : SW_HIDE);
}

// Brings top and scrollX into range, sets both scroll bars and places the header. It has to run
// after anything that changes the row count, row height, column widths or client size; Paint also
// calls it first, which covers row changes that only invalidate.
void UpdateScroll(HWND h) {
  ListView* s = LV(h);
  // Showing or hiding a bar resizes the client area, and the resulting WM_SIZE leads back here.
  // The flag ends that inner call, while the second round below picks up the new size.
  if (!s || s->scrollBusy) return;
  s->scrollBusy = true;
  // Two rounds: one bar appearing may make the other needed.
  for (int round = 0; round < 2 && (s = LV(h)); ++round) {
    RECT rc = qelctl::ClientRect(h);
    int full = FullRows(h, s);
    // The last page stays full: 100 rows with 10 fitting allow a top of at most 90. When no row
    // fits, one is assumed, so that the last row can still be reached.
    int maxTop = std::max(0, Count(s) - std::max(full, 1));
    s->top = std::clamp(s->top, 0, maxTop);
    int maxX = std::max(0, TotalWidth(s) - static_cast<int>(rc.right));
    s->scrollX = std::clamp(s->scrollX, 0, maxX);
    // The positions are already clamped by now, so a list without bars still gets valid values and
    // a placed header.
    if (Style(h) & LVS_NOSCROLL) break;
    // The page size is what makes the bar's end agree with maxTop: a range of 0 to 99 with page 10
    // lets the thumb go no further than 90.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, Count(s) - 1),
                  static_cast<UINT>(std::max(full, 1)), s->top, 0};
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    // The same arithmetic in pixels: columns of 500 in a client width of 300 give a range of 0 to
    // 499 and a last position of 200, equal to maxX.
    si = SCROLLINFO{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, TotalWidth(s) - 1),
                    static_cast<UINT>(std::max<LONG>(rc.right, 1)), s->scrollX, 0};
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
  }
  if ((s = LV(h))) {
    PlaceHeader(h, s);
    // Cleared only on a state that still exists; if the window went away during the calls, its
    // flag went with it.
    s->scrollBusy = false;
  }
}

// Moves the view. Callers keep the values from being negative, and UpdateScroll cuts them at the
// upper end, so overshooting the last page is allowed.
void ScrollTo(HWND h, ListView* s, int top, int x) {
  if (top == s->top && x == s->scrollX) return;
  s->top = top;
  s->scrollX = x;
  UpdateScroll(h);
  InvalidateRect(h, nullptr, TRUE);
}

// Scrolls by the least amount that shows row i. With top 10 and 5 full rows, row 17 gives top 13,
// so that rows 13 to 17 are seen, while row 4 becomes the top row itself. With partialOK, row 15,
// the one just below the full rows, counts as visible and nothing moves.
bool EnsureVisibleImpl(HWND h, ListView* s, int i, bool partialOK) {
  if (!Valid(s, i)) return false;
  int full = std::max(1, FullRows(h, s));
  int top = s->top;
  if (i < top) top = i;
  else if (i >= top + full && !(partialOK && i == top + full)) top = i - full + 1;
  ScrollTo(h, s, top, s->scrollX);
  return true;
}

// ---- Notifications.
LRESULT NotifyList(HWND h, UINT code, int item, int sub, UINT newState, UINT oldState, UINT changed,
                   LPARAM lParam, POINT pt = POINT{0, 0}) {
  NMLISTVIEW nm{};
  nm.iItem = item;
  nm.iSubItem = sub;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  nm.lParam = lParam;
  nm.ptAction = pt;
  return SendNotify(h, &nm.hdr, code);
}

// The high bit of GetKeyState tells whether the key is down. It reflects the moment of the input
// message being handled, not the keyboard's present state.
UINT KeyFlags() {
  UINT f = 0;
  if (GetKeyState(VK_MENU) & 0x8000) f |= LVKF_ALT;
  if (GetKeyState(VK_CONTROL) & 0x8000) f |= LVKF_CONTROL;
  if (GetKeyState(VK_SHIFT) & 0x8000) f |= LVKF_SHIFT;
  return f;
}

// Sends click, double click and activation notices. The item may be -1 for a click on empty space,
// and then data and state stay 0.
LRESULT NotifyActivate(HWND h, UINT code, int item, int sub, POINT pt) {
  NMITEMACTIVATE nm{};
  nm.iItem = item;
  nm.iSubItem = sub;
  nm.ptAction = pt;
  nm.uKeyFlags = KeyFlags();
  ListView* s = LV(h);
  if (s && Valid(s, item)) {
    nm.lParam = s->rows[static_cast<size_t>(item)].lParam;
    nm.uNewState = s->rows[static_cast<size_t>(item)].state;
  }
  return SendNotify(h, &nm.hdr, code);
}

// Changes an item's state through LVN_ITEMCHANGING (which may refuse) and LVN_ITEMCHANGED; the
// focus belongs to one item at a time, and so does the selection of a single-selection list.
bool ChangeState(HWND h, int i, UINT value, UINT mask) {
  // Clearing bits cannot enter the two blocks below that call this function again, so the
  // recursion goes one level deep.
  ListView* s = LV(h);
  if (!s || !Valid(s, i)) return false;
  UINT old = s->rows[static_cast<size_t>(i)].state;
  // Only bits in the mask change: state 2 (selected) with value 1 and mask 1 (focused) becomes 3.
  // Bits of value outside the mask are ignored.
  UINT next = (old & ~mask) | (value & mask);
  // Nothing is sent when the state stays the same, and the call still counts as a success.
  if (next == old) return true;
  LPARAM lp = s->rows[static_cast<size_t>(i)].lParam;
  // A nonzero answer refuses the change. The row is not yet modified here, so there is nothing to
  // undo.
  if (NotifyList(h, LVN_ITEMCHANGING, i, 0, next, old, LVIF_STATE, lp)) return false;
  if (!(s = LV(h)) || !Valid(s, i)) return false;
  if ((next & LVIS_FOCUSED) && !(old & LVIS_FOCUSED) && Valid(s, s->focus) && s->focus != i) {
    int prev = s->focus;
    // The old holder loses the focus first, with its own pair of notifications, so the parent
    // hears of the loss before the gain.
    ChangeState(h, prev, 0, LVIS_FOCUSED);
    if (!(s = LV(h)) || !Valid(s, i)) return false;
  }
  if ((next & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (Style(h) & LVS_SINGLESEL)) {
    // Scans all rows instead of relying on the focus, as the selected row need not be the focused
    // one.
    for (int k = 0; k < Count(s); ++k)
      if (k != i && (s->rows[static_cast<size_t>(k)].state & LVIS_SELECTED)) {
        ChangeState(h, k, 0, LVIS_SELECTED);
        if (!(s = LV(h)) || !Valid(s, i)) return false;
      }
  }
  // Written after the other rows have been cleared, since their handlers run in between and the
  // index has to be checked again after each of them.
  s->rows[static_cast<size_t>(i)].state = next;
  if (next & LVIS_FOCUSED) s->focus = i;
  else if (s->focus == i) s->focus = -1;
  InvalidateItem(h, s, i);
  // Sent when row and focus index agree again, so a handler that queries the list sees the new
  // state.
  NotifyList(h, LVN_ITEMCHANGED, i, 0, next, old, LVIF_STATE, lp);
  return true;
}

// Applies the change row by row through ChangeState, so each affected row is announced and may be
// refused on its own. Rows that already match are passed over. The state is fetched again on every
// turn because a handler can shorten the list or end it.
void SetStateAll(HWND h, UINT value, UINT mask) {
  ListView* s = LV(h);
  for (int i = 0; s && i < Count(s); ++i) {
    UINT old = s->rows[static_cast<size_t>(i)].state;
    if (((old & ~mask) | (value & mask)) != old) ChangeState(h, i, value, mask);
    s = LV(h);
  }
}

// Clears the other rows first and then selects and focuses row i. An invalid index such as -1 just
// clears the selection.
void SelectOnly(HWND h, int i) {
  ListView* s = LV(h);
  for (int k = 0; s && k < Count(s); ++k) {
    if (k != i && (s->rows[static_cast<size_t>(k)].state & LVIS_SELECTED)) ChangeState(h, k, 0, LVIS_SELECTED);
    s = LV(h);
  }
  if (s && Valid(s, i)) ChangeState(h, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Makes the selection exactly the rows between the two ends, in either order, and moves the focus
// to the second. With the mark at 3, a Shift click on 6 selects 3 to 6; another on 1 then
// deselects 4 to 6 and leaves 1 to 3.
void SelectRange(HWND h, int from, int to) {
  ListView* s = LV(h);
  if (!s) return;
  int lo = std::min(from, to), hi = std::max(from, to);
  for (int k = 0; s && k < Count(s); ++k) {
    bool want = k >= lo && k <= hi;
    UINT cur = s->rows[static_cast<size_t>(k)].state & LVIS_SELECTED;
    if (want != (cur != 0)) ChangeState(h, k, want ? LVIS_SELECTED : 0, LVIS_SELECTED);
    s = LV(h);
  }
  if (s && Valid(s, to)) ChangeState(h, to, LVIS_FOCUSED, LVIS_FOCUSED);
}

// The number is 1-based, with 0 for no state image: state 0x2000 gives 2, the checked box.
int StateImage(const Row& r) { return static_cast<int>((r.state & LVIS_STATEIMAGEMASK) >> 12); }

void ToggleCheck(HWND h, int i) {
  ListView* s = LV(h);
  if (!s || !Valid(s, i)) return;
  int img = StateImage(s->rows[static_cast<size_t>(i)]);
  // Image 1 is unchecked and 2 is checked. A row without a state image becomes checked, and the
  // mask leaves selection and focus alone.
  ChangeState(h, i, INDEXTOSTATEIMAGEMASK(img == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

// ---- Items.
void ApplyItem(Row& r, const LVITEMA* it) {
  if (it->mask & LVIF_TEXT) {
    size_t sub = static_cast<size_t>(std::max(0, it->iSubItem));
    // The texts grow on demand: setting sub-item 3 on a row with one text makes four, and those in
    // between are empty.
    if (r.texts.size() <= sub) r.texts.resize(sub + 1);
    if (it->pszText == LPSTR_TEXTCALLBACK) {
      // Marks the text as the parent's and drops the stored one; setting an ordinary text later
      // clears the bit again.
      if (sub < 32) r.callback |= 1u << sub;
      r.texts[sub].clear();
    } else {
      if (sub < 32) r.callback &= ~(1u << sub);
      r.texts[sub] = it->pszText ? it->pszText : "";
    }
  }
  // Image, data and indent belong to the item as a whole, so a call that names another sub-item
  // changes its text alone.
  if (it->iSubItem == 0) {
    if (it->mask & LVIF_IMAGE) r.image = it->iImage;
    if (it->mask & LVIF_PARAM) r.lParam = it->lParam;
    if (it->mask & LVIF_INDENT) r.indent = it->iIndent;
  }
}

// Builds the row, finds its place, shifts the stored indices and notifies. Returns the index where
// the row went, which can differ from the requested one, or -1 if the item is null or names a
// sub-item.
int InsertItemImpl(HWND h, const LVITEMA* it) {
  ListView* s = LV(h);
  if (!s || !it || it->iSubItem != 0) return -1;
  Row r;
  // The first text must exist even if none was given, because the sorted insertion below reads
  // texts[0] directly.
  r.texts.resize(1);
  ApplyItem(r, it);
  // The focus is held back here and granted further down through ChangeState, which takes it from
  // the previous holder.
  if (it->mask & LVIF_STATE) r.state = it->state & it->stateMask & ~LVIS_FOCUSED;
  if ((s->ex & LVS_EX_CHECKBOXES) && !(r.state & LVIS_STATEIMAGEMASK)) r.state |= INDEXTOSTATEIMAGEMASK(1);
  // An index beyond the end appends, so callers may pass a very large number to add at the end.
  int at = std::clamp(it->iItem, 0, Count(s));
  DWORD style = Style(h);
  if ((style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !(r.callback & 1u)) {
    bool down = (style & LVS_SORTDESCENDING) != 0;
    // A binary search, valid while the rows are already in this order. Equal texts go behind the
    // existing ones: inserting "c" into "a", "c", "c", "d" gives index 3. A callback text skips
    // the search, as there is no stored text to compare.
    auto pos = std::upper_bound(s->rows.begin(), s->rows.end(), r, [&](const Row& a, const Row& b) {
      int c = qelctl::CompareText(a.texts[0], b.texts.empty() ? std::string() : b.texts[0]);
      return down ? c > 0 : c < 0;
    });
    at = static_cast<int>(pos - s->rows.begin());
  }
  s->rows.insert(s->rows.begin() + at, std::move(r));
  // Rows at or after the new one have moved down by one, so both indices follow them: focus 5
  // becomes 6 after an insertion at 2. This has to precede ChangeState, which uses the focus
  // index.
  if (s->focus >= at) ++s->focus;
  if (s->mark >= at) ++s->mark;
  // The scroll bars are not touched here; UpdateScroll at the start of Paint takes in the new
  // count, so a long run of insertions does not reset them each time.
  InvalidateFrom(h, s, at);
  if ((it->mask & LVIF_STATE) && (it->stateMask & LVIS_FOCUSED) && (it->state & LVIS_FOCUSED))
    ChangeState(h, at, LVIS_FOCUSED, LVIS_FOCUSED);
  NotifyList(h, LVN_INSERTITEM, at, 0, 0, 0, 0, 0);
  return at;
}

bool DeleteItemImpl(HWND h, int i) {
  ListView* s = LV(h);
  if (!s || !Valid(s, i)) return false;
  // Sent before the row is erased, so the parent can still read the item and release what its
  // lParam refers to. The handler may itself delete rows, hence the second check.
  NotifyList(h, LVN_DELETEITEM, i, 0, 0, 0, 0, s->rows[static_cast<size_t>(i)].lParam);
  if (!(s = LV(h)) || !Valid(s, i)) return false;
  s->rows.erase(s->rows.begin() + i);
  if (s->focus == i) s->focus = -1;
  else if (s->focus > i) --s->focus;
  if (s->mark == i) s->mark = -1;
  else if (s->mark > i) --s->mark;
  InvalidateFrom(h, s, i);
  return true;
}

// Asks once for the whole list; a nonzero answer spares the parent one LVN_DELETEITEM per row. The
// rows stay in place until all notices are out, so handlers can still read them.
bool DeleteAllImpl(HWND h) {
  ListView* s = LV(h);
  if (!s) return false;
  bool quiet = NotifyList(h, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, 0) != 0;
  if (!(s = LV(h))) return false;
  if (!quiet) {
    for (int i = 0; (s = LV(h)) && i < Count(s); ++i)
      NotifyList(h, LVN_DELETEITEM, i, 0, 0, 0, 0, s->rows[static_cast<size_t>(i)].lParam);
    if (!(s = LV(h))) return false;
  }
  s->rows.clear();
  s->focus = s->mark = -1;
  s->top = 0;
  InvalidateRect(h, nullptr, TRUE);
  return true;
}

// Applies texts, image, data and indent first, between a pair of change notifications, and hands
// the state to ChangeState last. A refusal of the first part returns false before the state is
// tried.
bool SetItemImpl(HWND h, const LVITEMA* it) {
  ListView* s = LV(h);
  if (!s || !it || !Valid(s, it->iItem) || it->iSubItem < 0) return false;
  int i = it->iItem;
  if (it->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT)) {
    Row& r = s->rows[static_cast<size_t>(i)];
    // The indent is left out of the reported changes, so changing it alone notifies nobody.
    // Changes to sub-items other than 0 are not announced either.
    UINT changed = it->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM);
    bool notify = it->iSubItem == 0 && changed;
    if (notify && NotifyList(h, LVN_ITEMCHANGING, i, 0, r.state, r.state, changed, r.lParam)) return false;
    // The handler has run, so the row is indexed afresh below instead of through the earlier
    // reference.
    if (!(s = LV(h)) || !Valid(s, i)) return false;
    ApplyItem(s->rows[static_cast<size_t>(i)], it);
    InvalidateItem(h, s, i);
    if (notify) {
      const Row& nr = s->rows[static_cast<size_t>(i)];
      NotifyList(h, LVN_ITEMCHANGED, i, 0, nr.state, nr.state, changed, nr.lParam);
    }
  }
  if ((it->mask & LVIF_STATE) && it->iSubItem == 0) return ChangeState(h, i, it->state, it->stateMask);
  return true;
}

// Fills the fields named by the mask. Callback texts and images are resolved by asking the parent,
// so the caller receives real values.
bool GetItemImpl(HWND h, LVITEMA* it) {
  ListView* s = LV(h);
  if (!s || !it || !Valid(s, it->iItem)) return false;
  const Row& r = s->rows[static_cast<size_t>(it->iItem)];
  if (it->mask & LVIF_TEXT) {
    std::string t = TextOf(h, s, it->iItem, it->iSubItem);
    if (it->pszText && it->cchTextMax > 0) CopyText(t, it->pszText, it->cchTextMax);
  }
  if (it->mask & LVIF_IMAGE) it->iImage = ImageOf(h, s, it->iItem);
  if (it->mask & LVIF_PARAM) it->lParam = r.lParam;
  if (it->mask & LVIF_STATE) it->state = r.state & it->stateMask;
  if (it->mask & LVIF_INDENT) it->iIndent = r.indent;
  return true;
}

// Looks strictly after row i, or strictly before it with LVNI_ABOVE, so -1 starts at the first row
// and passing each result back walks the matches. With no state flag given every row matches.
// Returns -1 when there is no further match.
int NextItem(const ListView* s, int i, UINT flags) {
  UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED | LVNI_CUT | LVNI_DROPHILITED);
  auto match = [&](int k) {
    UINT st = s->rows[static_cast<size_t>(k)].state;
    if ((want & LVNI_SELECTED) && !(st & LVIS_SELECTED)) return false;
    if ((want & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)) return false;
    if ((want & LVNI_CUT) && !(st & LVIS_CUT)) return false;
    if ((want & LVNI_DROPHILITED) && !(st & LVIS_DROPHILITED)) return false;
    return true;
  };
  if (flags & LVNI_ABOVE) {
    // The start is cut to the row count, so an index past the end begins with the last row.
    for (int k = std::min(i, Count(s)) - 1; k >= 0; --k)
      if (match(k)) return k;
    return -1;
  }
  for (int k = std::max(i + 1, 0); k < Count(s); ++k)
    if (match(k)) return k;
  return -1;
}

// Starts behind the given row and, with LVFI_WRAP, goes once round: with 5 rows and start 3 the
// order is 4, 0, 1, 2, 3. A start of -1 covers the list from the first row.
int FindItemImpl(HWND h, ListView* s, int start, const LVFINDINFOA* fi) {
  if (!fi) return -1;
  int n = Count(s);
  for (int step = 0; step < n; ++step) {
    int k = start + 1 + step;
    if (k >= n) {
      if (!(fi->flags & LVFI_WRAP)) return -1;
      k -= n;
    }
    const Row& r = s->rows[static_cast<size_t>(k)];
    // A search by data takes precedence, and any string in the same request is then ignored.
    if (fi->flags & LVFI_PARAM) {
      if (r.lParam == fi->lParam) return k;
      continue;
    }
    if ((fi->flags & (LVFI_STRING | LVFI_PARTIAL)) && fi->psz) {
      // Callback texts are fetched from the parent here, so searching such a list costs one
      // notification per row looked at.
      std::string t = TextOf(h, s, k, 0);
      // Partial means that the item's text begins with the given one. The exact search also
      // compares the lengths, in addition to the text comparison.
      bool hit = (fi->flags & LVFI_PARTIAL) ? qelctl::StartsWithNoCase(t, fi->psz)
                                            : qelctl::CompareText(t, fi->psz) == 0 &&
                                                  t.size() == std::strlen(fi->psz);
      if (hit) return k;
    }
  }
  return -1;
}

// Stable, with the states (focus, selection) carried by their items.
bool SortImpl(HWND h, PFNLVCOMPARE fn, LPARAM data, bool byIndex) {
  ListView* s = LV(h);
  if (!s || !fn) return false;
  // Sorts row numbers rather than rows. The rows stay still while the caller's function runs, so
  // with byIndex the numbers it receives refer to the order before the sort, and it can read texts
  // by them.
  std::vector<int> idx(s->rows.size());
  std::iota(idx.begin(), idx.end(), 0);
  const std::vector<Row>& rows = s->rows;
  if (byIndex) {
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return fn(a, b, data) < 0; });
  } else {
    // The function gets the two items' lParam values, and a negative answer puts the first one
    // ahead. It must give consistent answers, as std::stable_sort requires of its comparison.
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
      return fn(rows[static_cast<size_t>(a)].lParam, rows[static_cast<size_t>(b)].lParam, data) < 0;
    });
  }
  // The comparison is the caller's code, so the result is dropped if the window is gone or the
  // number of rows has changed.
  if (!(s = LV(h)) || idx.size() != s->rows.size()) return false;
  std::vector<Row> sorted;
  sorted.reserve(idx.size());
  // idx holds old positions in their new order: {2, 0, 1} makes old row 2 the first one.
  for (int k : idx) sorted.push_back(std::move(s->rows[static_cast<size_t>(k)]));
  s->rows.swap(sorted);
  // The old indices mean nothing after the move. The focus is found again below from the bit
  // carried by its row, while the mark stays cleared, so the next Shift click has no anchor.
  s->focus = s->mark = -1;
  std::vector<int> where(idx.size());
  for (size_t k = 0; k < idx.size(); ++k) where[static_cast<size_t>(idx[k])] = static_cast<int>(k);
  for (int k = 0; k < Count(s); ++k)
    if (s->rows[static_cast<size_t>(k)].state & LVIS_FOCUSED) s->focus = k;
  InvalidateRect(h, nullptr, TRUE);
  return true;
}

// ---- Columns.
void SyncHeader(HWND h, ListView* s, int c, bool insert) {
  if (!s->header) return;
  const Column& col = s->cols[static_cast<size_t>(c)];
  HDITEMA hi{};
  hi.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH;
  // The structure's field is not const, but setting a header item only reads the text.
  hi.pszText = const_cast<char*>(col.text.c_str());
  hi.cxy = col.cx;
  int align = col.fmt & LVCFMT_JUSTIFYMASK;
  hi.fmt = HDF_STRING | (align == LVCFMT_RIGHT ? HDF_RIGHT : align == LVCFMT_CENTER ? HDF_CENTER : HDF_LEFT);
  if (insert) SendMessage(s->header, HDM_INSERTITEMA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&hi));
  else SendMessage(s->header, HDM_SETITEMA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&hi));
  (void)h;
}

// Copies the fields named by the mask. A negative width becomes 0, and a null or callback text
// leaves the old heading.
void ApplyColumn(Column& col, const LVCOLUMNA* in) {
  if (in->mask & LVCF_FMT) col.fmt = in->fmt;
  if (in->mask & LVCF_WIDTH) col.cx = std::max(0, in->cx);
  if ((in->mask & LVCF_TEXT) && in->pszText && in->pszText != LPSTR_TEXTCALLBACK) col.text = in->pszText;
  if (in->mask & LVCF_SUBITEM) col.sub = in->iSubItem;
  if (in->mask & LVCF_IMAGE) col.image = in->iImage;
}

// Adds the column to the record first and to the header second, so the index is already valid here
// if the header sends notifications. Item texts do not move, since they are kept by sub-item.
// Returns the index used, after clamping, or -1.
int InsertColumnImpl(HWND h, int c, const LVCOLUMNA* in) {
  ListView* s = LV(h);
  if (!s || !in) return -1;
  c = std::clamp(c, 0, static_cast<int>(s->cols.size()));
  Column col;
  // Without LVCF_SUBITEM the column shows the sub-item that equals its index; ApplyColumn
  // overrides this when one is given.
  col.sub = c;
  col.cx = 0;
  ApplyColumn(col, in);
  s->cols.insert(s->cols.begin() + c, col);
  SyncHeader(h, s, c, true);
  // The display position goes to the header alone, which is where Order reads it from. It is set
  // after the insertion because the header item has to exist.
  if ((in->mask & LVCF_ORDER) && s->header) {
    HDITEMA hi{};
    hi.mask = HDI_ORDER;
    hi.iOrder = in->iOrder;
    SendMessage(s->header, HDM_SETITEMA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&hi));
  }
  UpdateScroll(h);
  InvalidateRect(h, nullptr, TRUE);
  return c;
}

// Widest text in the column plus its insets, measured over all rows, callback texts included. A
// widest text of 80 with 16 pixel small and state images gives 80 + 4 + 16 + 16 + 2 = 118 for
// sub-item 0, and 80 + 12 = 92 for another column.
int AutoWidth(HWND h, ListView* s, int c, bool useHeader) {
  HFONT font = qelctl::FontOf(h);
  const Column& col = s->cols[static_cast<size_t>(c)];
  int w = 0;
  for (int i = 0; i < Count(s); ++i) w = std::max(w, qelctl::TextWidth(font, TextOf(h, s, i, col.sub)));
  if (col.sub == 0) {
    w += kLabelPad * 2 + ImageSize(s->imgSmall).cx + ImageSize(s->imgState).cx + 2;
  } else {
    w += kSubPad * 2;
  }
  if (useHeader) {
    w = std::max(w, qelctl::TextWidth(font, col.text) + 12);
    // The last column fills the rest of the window.
    std::vector<int> order = Order(s);
    if (!order.empty() && order.back() == c) {
      int left = 0, right = 0;
      ColumnEdges(s, c, &left, &right);
      RECT rc = qelctl::ClientRect(h);
      // Adding scrollX turns the client position into a distance from the start of the content. A
      // last column starting at 250 in a window of 400 becomes at least 150 wide.
      w = std::max<int>(w, rc.right - (left + s->scrollX));
    }
  }
  return w;
}

bool SetColumnWidthImpl(HWND h, int c, int cx) {
  ListView* s = LV(h);
  if (!s || c < 0 || c >= static_cast<int>(s->cols.size())) return false;
  // The two special values are negative and must be resolved before the width is clamped at 0
  // below.
  if (cx == LVSCW_AUTOSIZE) cx = AutoWidth(h, s, c, false);
  else if (cx == LVSCW_AUTOSIZE_USEHEADER) cx = AutoWidth(h, s, c, true);
  s->cols[static_cast<size_t>(c)].cx = std::max(0, cx);
  SyncHeader(h, s, c, false);
  UpdateScroll(h);
  InvalidateRect(h, nullptr, TRUE);
  return true;
}

// Makes the check box images and gives rows without a state image the unchecked one; switching off
// undoes both. A state image list supplied by the program is neither replaced nor destroyed.
void SetCheckBoxes(HWND h, ListView* s, bool on) {
  if (on && !s->imgState) {
    s->imgState = MakeCheckBoxList(16, 16);
    s->ownState = true;
    for (Row& r : s->rows)
      if (!(r.state & LVIS_STATEIMAGEMASK)) r.state |= INDEXTOSTATEIMAGEMASK(1);
  } else if (!on && s->ownState) {
    ImageList_Destroy(s->imgState);
    s->imgState = nullptr;
    s->ownState = false;
    for (Row& r : s->rows) r.state &= ~LVIS_STATEIMAGEMASK;
  }
  InvalidateRect(h, nullptr, TRUE);
}

void MeasureOwnerDraw(HWND h, ListView* s) {
  if (!(Style(h) & LVS_OWNERDRAWFIXED)) return;
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_LISTVIEW;
  mis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
  // The default height is filled in before asking, so a parent that does not answer leaves a
  // usable value. The result is at least 1, because row heights are used as divisors.
  mis.itemHeight = static_cast<UINT>(qelctl::LineHeight(qelctl::FontOf(h)) + 3);
  QelSendToParent(h, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  if ((s = LV(h))) s->ownerDrawHeight = std::max(1, static_cast<int>(mis.itemHeight));
}

// ---- Painting.
void DrawCell(HWND h, ListView* s, CDC* dc, int i, int c, const RECT& cell, COLORREF fg, COLORREF bg,
              bool highlight, bool focusedWnd, bool rowSelected) {
  const Row& row = s->rows[static_cast<size_t>(i)];
  const Column& col = s->cols[static_cast<size_t>(c)];
  RECT area = cell;
  RECT textRect{cell.left + kSubPad, cell.top, cell.right - kSubPad, cell.bottom};
  // Fetched before any drawing, since the width of the label's highlight depends on it.
  std::string text = TextOf(h, s, i, col.sub);
  if (!(s = LV(h)) || !Valid(s, i)) return;
  // What makes the main cell is sub-item 0, which carries the images and uses the label's
  // geometry.
  bool first = col.sub == 0;
  ItemParts parts{};
  if (first) {
    parts = PartsOf(h, s, i);
    area.left = parts.label.left;
    textRect = RECT{parts.label.left + kLabelPad, cell.top, cell.right - kLabelPad, cell.bottom};
    if (!FullRow(s) && rowSelected) {
      // Only the label shows the selection without full-row selection.
      int w = qelctl::TextWidth(qelctl::FontOf(h), text) + 2 * kLabelPad;
      // The highlight hugs the text but stops at the cell's edge: a label at 40 with a text of 60
      // is marked from 40 to 104.
      area.right = std::min<LONG>(area.left + w, cell.right);
    }
  }
  // Without full-row selection the cells of other sub-items are drawn as unselected.
  bool hl = highlight && (FullRow(s) || first);
  if (hl) {
    // A selected row in a window without the focus gets the quieter button face colour; the text
    // colour below follows the same choice.
    dc->FillSolidRect(&area, qelctl::Sys(focusedWnd ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  } else if (bg != CLR_NONE && bg != BkColor(s)) {
    RECT fill = first ? RECT{parts.label.left, cell.top, cell.right, cell.bottom} : cell;
    dc->FillSolidRect(&fill, bg);
  }
  if (first) {
    int st = StateImage(row);
    if (s->imgState && st > 0) {
      SIZE sz = ImageSize(s->imgState);
      // State image numbers start at 1 and image list entries at 0, so the unchecked box, number
      // 1, is entry 0.
      ImageList_Draw(s->imgState, st - 1, dc->GetSafeHdc(), parts.state.left,
                     (parts.state.top + parts.state.bottom - sz.cy) / 2, ILD_TRANSPARENT);
    }
    if (s->imgSmall) {
      int img = ImageOf(h, s, i);
      if (!(s = LV(h)) || !Valid(s, i)) return;
      SIZE sz = ImageSize(s->imgSmall);
      // A negative image number means no icon, though its space stays reserved because the label's
      // position comes from PartsOf.
      if (img >= 0)
        ImageList_Draw(s->imgSmall, img, dc->GetSafeHdc(), parts.icon.left, (parts.icon.top + parts.icon.bottom - sz.cy) / 2,
                       ILD_TRANSPARENT | (hl && focusedWnd ? ILD_SELECTED : 0));
    }
  }
  dc->SetTextColor(hl ? qelctl::Sys(focusedWnd ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT) : fg);
  dc->SetBkMode(TRANSPARENT);
  int align = col.fmt & LVCFMT_JUSTIFYMASK;
  if (first && c == 0) align = LVCFMT_LEFT;  // the first column is always left-aligned
  UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX |
             (align == LVCFMT_RIGHT ? DT_RIGHT : align == LVCFMT_CENTER ? DT_CENTER : DT_LEFT);
  if (!text.empty()) dc->DrawText(text.c_str(), static_cast<int>(text.size()), &textRect, fmt);
}

// Fills the background, then draws the visible rows cell by cell, then the grid lines. Custom draw
// answers steer it: the first one decides whether rows are drawn and announced, a row's answer
// whether its cells are. Since these calls run parent code, state and row are checked after each
// of them.
void Paint(HWND h) {
  ListView* s = LV(h);
  // Catches up with rows added or removed since the last call, before positions are computed from
  // top and scrollX.
  UpdateScroll(h);
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(h, &ps);
  CDC* dc = CDC::FromHandle(hdc);
  RECT cl = qelctl::ClientRect(h);
  HGDIOBJ oldFont = SelectObject(hdc, qelctl::FontOf(h));
  if (BkColor(s) != CLR_NONE) dc->FillSolidRect(&cl, BkColor(s));
  NMLVCUSTOMDRAW cd{};
  cd.nmcd.hdc = hdc;
  cd.nmcd.rc = cl;
  // The answer holds for the whole pass: CDRF_SKIPDEFAULT leaves out rows and grid,
  // CDRF_NOTIFYITEMDRAW asks for a notice per row, CDRF_NOTIFYPOSTPAINT for one at the end.
  LRESULT pre = CustomDraw(h, &cd.nmcd, CDDS_PREPAINT);
  if (!(s = LV(h))) {
    EndPaint(h, &ps);
    return;
  }
  const bool focusedWnd = GetFocus() == h;
  const int hh = HeaderHeight(h, s), rh = RowHeight(h, s);
  const std::vector<int> order = Order(s);
  if (!(pre & CDRF_SKIPDEFAULT)) {
    for (int i = s->top; (s = LV(h)) && i < Count(s); ++i) {
      int y = hh + (i - s->top) * rh;
      if (y >= cl.bottom) break;
      RECT rowRect{-s->scrollX, y, -s->scrollX + TotalWidth(s), y + rh};
      // Rows outside the update region are skipped before the parent is asked about them, so a
      // small repaint stays cheap.
      if (y + rh <= ps.rcPaint.top || y >= ps.rcPaint.bottom) continue;
      const Row& row = s->rows[static_cast<size_t>(i)];
      bool sel = (row.state & LVIS_SELECTED) != 0;
      // Owner-drawn rows go wholly to the parent: no custom draw stage, cell or focus rectangle
      // follows for them.
      if (Style(h) & LVS_OWNERDRAWFIXED) {
        UINT st = (sel ? ODS_SELECTED : 0) | ((row.state & LVIS_FOCUSED) && focusedWnd ? ODS_FOCUS : 0);
        qelctl::SendDrawItem(h, ODT_LISTVIEW, static_cast<UINT>(i), ODA_DRAWENTIRE, st, hdc, rowRect,
                             static_cast<ULONG_PTR>(row.lParam), h);
        continue;
      }
      COLORREF fg = TextColor(s);
      COLORREF bg = s->textBk == CLR_DEFAULT ? BkColor(s) : s->textBk;
      LRESULT itemRes = 0;
      if (pre & CDRF_NOTIFYITEMDRAW) {
        cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
        cd.nmcd.rc = rowRect;
        cd.nmcd.uItemState = (sel ? CDIS_SELECTED : 0) | ((row.state & LVIS_FOCUSED) ? CDIS_FOCUS : 0);
        cd.nmcd.lItemlParam = row.lParam;
        cd.clrText = fg;
        cd.clrTextBk = bg;
        cd.iSubItem = 0;
        itemRes = CustomDraw(h, &cd.nmcd, CDDS_ITEMPREPAINT);
        if (!(s = LV(h)) || !Valid(s, i)) break;
        if (itemRes & CDRF_SKIPDEFAULT) continue;
        // The handler may change the colours and clear CDIS_SELECTED; clearing it draws the row as
        // unselected without changing its stored state.
        fg = cd.clrText;
        bg = cd.clrTextBk;
        sel = (cd.nmcd.uItemState & CDIS_SELECTED) != 0;
      }
      // Without LVS_SHOWSELALWAYS the selection is hidden while another window has the focus.
      bool highlight = sel && (focusedWnd || (Style(h) & LVS_SHOWSELALWAYS));
      int x = -s->scrollX;
      for (int c : order) {
        int w = s->cols[static_cast<size_t>(c)].cx;
        RECT cell{x, y, x + w, y + rh};
        // Advanced before the visibility test, so cells skipped at the left still push the later
        // ones to their places.
        x += w;
        if (cell.right <= 0 || cell.left >= cl.right) continue;
        COLORREF cfg = fg, cbg = bg;
        if (itemRes & CDRF_NOTIFYSUBITEMDRAW) {
          // The same structure serves all cells of the row and its colours are not reset in
          // between, so a colour set for one sub-item stays for the following ones until the
          // handler sets another.
          cd.iSubItem = s->cols[static_cast<size_t>(c)].sub;
          cd.nmcd.rc = cell;
          LRESULT subRes = CustomDraw(h, &cd.nmcd, CDDS_ITEMPREPAINT | CDDS_SUBITEM);
          if (!(s = LV(h)) || !Valid(s, i)) break;
          if (subRes & CDRF_SKIPDEFAULT) continue;
          cfg = cd.clrText;
          cbg = cd.clrTextBk;
        }
        DrawCell(h, s, dc, i, c, cell, cfg, cbg, highlight, focusedWnd, sel);
        if (!(s = LV(h)) || !Valid(s, i)) break;
      }
      if (!s || !Valid(s, i)) break;
      // The bit is read from the row again, as drawing the cells may have run handlers that moved
      // the focus.
      if ((s->rows[static_cast<size_t>(i)].state & LVIS_FOCUSED) && focusedWnd) {
        RECT fr = FullRow(s) ? rowRect : PartsOf(h, s, i).label;
        if (!FullRow(s) && !order.empty()) {
          int l = 0, r = 0;
          ColumnEdges(s, 0, &l, &r);
          fr.right = r;
        }
        dc->DrawFocusRect(&fr);
      }
      if (itemRes & CDRF_NOTIFYPOSTPAINT) {
        cd.nmcd.rc = rowRect;
        CustomDraw(h, &cd.nmcd, CDDS_ITEMPOSTPAINT);
      }
    }
    if ((s = LV(h)) && (s->ex & LVS_EX_GRIDLINES)) {
      COLORREF grid = qelctl::Sys(COLOR_BTNFACE);
      int x = -s->scrollX;
      for (int c : order) {
        x += s->cols[static_cast<size_t>(c)].cx;
        // The line takes the column's last pixel, inside its width, so the columns do not shift
        // when the grid is on.
        dc->FillSolidRect(x - 1, hh, 1, cl.bottom - hh, grid);
      }
      int right = std::min<int>(cl.right, x);
      // Lines go on below the last item down to the window's bottom. The width undoes the scrolled
      // start: with scrollX 30 and right 200 it is 230 pixels from -30, which ends at 200.
      for (int y = hh + rh; y <= cl.bottom; y += rh) dc->FillSolidRect(-s->scrollX, y - 1, right + s->scrollX, 1, grid);
    }
  }
  if ((s = LV(h)) && (pre & CDRF_NOTIFYPOSTPAINT)) {
    cd.nmcd.rc = cl;
    CustomDraw(h, &cd.nmcd, CDDS_POSTPAINT);
  }
  SelectObject(hdc, oldFont);
  EndPaint(h, &ps);
}

// ---- Mouse and keys.
void ClickSelect(HWND h, int item, UINT flags, bool right) {
  ListView* s = LV(h);
  if (!s) return;
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  bool single = (Style(h) & LVS_SINGLESEL) != 0;
  if (item < 0) {
    if (!ctrl) SetStateAll(h, 0, LVIS_SELECTED);
    return;
  }
  // A press on a check box changes the check alone; selection, focus and mark stay as they were.
  if (!right && (flags & LVHT_ONITEMSTATEICON) && (s->ex & LVS_EX_CHECKBOXES)) {
    ToggleCheck(h, item);
    return;
  }
  if (right) {
    // A right press on a selected row keeps the whole selection, so that a context menu can act on
    // several items; on an unselected row it selects that one.
    if (!(s->rows[static_cast<size_t>(item)].state & LVIS_SELECTED)) SelectOnly(h, item);
    else ChangeState(h, item, LVIS_FOCUSED, LVIS_FOCUSED);
  } else if (ctrl && !single) {
    UINT sel = s->rows[static_cast<size_t>(item)].state & LVIS_SELECTED;
    ChangeState(h, item, (sel ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  } else if (shift && !single && Valid(s, s->mark)) {
    SelectRange(h, s->mark, item);
    // Returns before the mark is set, so that the next Shift click extends from the same anchor.
    return;
  } else {
    SelectOnly(h, item);
  }
  if ((s = LV(h))) s->mark = item;
}

// Moves to a row by keyboard, with Shift extending the selection and Ctrl moving just the focus.
// The target is clamped, so callers may pass -1 or one past the end. The mark moves with a plain
// key but stays for the other two.
void KeyMove(HWND h, int to) {
  ListView* s = LV(h);
  if (!s || Count(s) == 0) return;
  to = std::clamp(to, 0, Count(s) - 1);
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  bool single = (Style(h) & LVS_SINGLESEL) != 0;
  if (shift && !single && Valid(s, s->mark)) {
    SelectRange(h, s->mark, to);
  } else if (ctrl && !single) {
    ChangeState(h, to, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    SelectOnly(h, to);
    if ((s = LV(h))) s->mark = to;
  }
  if ((s = LV(h))) EnsureVisibleImpl(h, s, to, false);
}

void OnKeyDown(HWND h, UINT vk) {
  NMLVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(vk);
  // The parent hears of the key first and its handler may change the list, so focus and state are
  // read after this call.
  SendNotify(h, &kd.hdr, LVN_KEYDOWN);
  ListView* s = LV(h);
  if (!s) return;
  int f = Valid(s, s->focus) ? s->focus : -1;
  // One row less than fits, so that a row of the previous page stays in view.
  int page = std::max(1, FullRows(h, s) - 1);
  switch (vk) {
    case VK_UP: KeyMove(h, f < 0 ? 0 : f - 1); break;
    case VK_DOWN: KeyMove(h, f + 1); break;
    case VK_HOME: KeyMove(h, 0); break;
    case VK_END: KeyMove(h, Count(s) - 1); break;
    // The first press goes to the top of the view, and a further one from there goes a page back.
    // Without a focused row both page keys go to the first row.
    case VK_PRIOR: KeyMove(h, f < 0 ? 0 : (f == s->top ? f - page : s->top)); break;
    case VK_NEXT: {
      int bottom = s->top + page;
      // With top 20 and 10 full rows, page is 9 and bottom 29: from row 24 the key goes to 29, and
      // from 29 on to 38.
      KeyMove(h, f < 0 ? 0 : (f == bottom ? f + page : bottom));
      break;
    }
    case VK_SPACE:
      if (f >= 0) {
        // Ctrl is known to be down in the next branch, so passing a label hit to ClickSelect
        // toggles the row in a multiple-selection list, without touching check boxes.
        if (s->ex & LVS_EX_CHECKBOXES) ToggleCheck(h, f);
        else if (GetKeyState(VK_CONTROL) & 0x8000) ClickSelect(h, f, LVHT_ONITEMLABEL, false);
        else ChangeState(h, f, LVIS_SELECTED, LVIS_SELECTED);
      }
      break;
    case VK_RETURN:
      // A nonzero answer to NM_RETURN means the parent has dealt with the key, and no activation
      // follows. With no focused row the notice still goes out with item -1.
      if (!NotifyActivate(h, NM_RETURN, f, 0, POINT{0, 0}) && f >= 0) NotifyActivate(h, LVN_ITEMACTIVATE, f, 0, POINT{0, 0});
      break;
    default:
      break;
  }
}

// The first item after the focus whose text starts with the typed character.
void OnChar(HWND h, UINT ch) {
  ListView* s = LV(h);
  if (!s || ch < 0x20 || ch >= 0x7F || Count(s) == 0) return;
  char key[2] = {static_cast<char>(ch), 0};
  // Starts behind the focus and wraps, ending on the focused row itself: with 5 rows and focus 3
  // the order is 4, 0, 1, 2, 3. Each key is a search of its own, so repeating a letter steps
  // through the items that begin with it.
  for (int step = 1; step <= Count(s); ++step) {
    int k = (std::max(s->focus, -1) + step) % Count(s);
    if (qelctl::StartsWithNoCase(TextOf(h, s, k, 0), key)) {
      KeyMove(h, k);
      return;
    }
    if (!(s = LV(h))) return;
  }
}

// Header notifications reach the list's parent; a column click becomes LVN_COLUMNCLICK.
LRESULT OnHeaderNotify(HWND h, ListView* s, NMHDR* hdr) {
  HWND parent = GetParent(h);
  // The parent goes first and its answer is what the header gets back, so it can refuse what the
  // header asks about. The list reacts afterwards, if it still exists.
  LRESULT r = parent ? SendMessage(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr)) : 0;
  if (!(s = LV(h))) return r;
  auto* nm = reinterpret_cast<NMHEADERA*>(hdr);
  switch (hdr->code) {
    case HDN_ITEMCLICKA:
      if (!(Style(h) & LVS_NOSORTHEADER) && nm->iItem >= 0 && nm->iItem < static_cast<int>(s->cols.size()))
        NotifyList(h, LVN_COLUMNCLICK, -1, s->cols[static_cast<size_t>(nm->iItem)].sub, 0, 0, 0, 0);
      break;
    case HDN_ITEMCHANGEDA:
      if (nm->iItem >= 0 && nm->iItem < static_cast<int>(s->cols.size())) {
        HDITEMA hi{};
        hi.mask = HDI_WIDTH;
        SendMessage(s->header, HDM_GETITEMA, static_cast<WPARAM>(nm->iItem), reinterpret_cast<LPARAM>(&hi));
        // The user can drag a divider, so the width is read back from the header; otherwise layout
        // and scroll range would keep the old one.
        s->cols[static_cast<size_t>(nm->iItem)].cx = hi.cxy;
        UpdateScroll(h);
        InvalidateRect(h, nullptr, TRUE);
      }
      break;
    case HDN_DIVIDERDBLCLICKA:
      // A nonzero answer from the parent suppresses the automatic width.
      if (!r) SetColumnWidthImpl(h, nm->iItem, LVSCW_AUTOSIZE);
      break;
    default:
      break;
  }
  return r;
}

// Without LVS_SHAREIMAGELISTS the list's image lists go with it, as the platform's do.
void ListViewDestroyed(HWND h, ListView* s) {
  // A check box list made by the control is destroyed even under LVS_SHAREIMAGELISTS, since that
  // style speaks of lists the program supplied.
  if (s->ownState || !(Style(h) & LVS_SHAREIMAGELISTS)) ImageList_Destroy(s->imgState);
  if (!(Style(h) & LVS_SHAREIMAGELISTS)) {
    ImageList_Destroy(s->imgNormal);
    ImageList_Destroy(s->imgSmall);
  }
}

// Handles input, painting and the LVM_ messages for one list window. A null state from
// EnterControlProc means that the message already has its answer. In the cases below, s is valid
// up to the first call that can run parent code, and must be fetched again before further use.
LRESULT ListViewProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  ListView* s = qelctl::EnterControlProc<ListView>(h, msg, w, l, &answer, nullptr, &ListViewDestroyed);
  if (!s) return answer;
  switch (msg) {
    case WM_CREATE: {
      DWORD hs = WS_CHILD | HDS_HORZ | HDS_FULLDRAG | (Style(h) & LVS_NOSORTHEADER ? 0 : HDS_BUTTONS);
      // Created with no size and not visible; PlaceHeader gives it both. HDS_BUTTONS makes
      // headings clickable and is left out under LVS_NOSORTHEADER.
      s->header = CreateWindowEx(0, WC_HEADERA, "", hs, 0, 0, 0, 0, h, nullptr, nullptr, nullptr);
      if ((s = LV(h))) {
        // The row height must be known before UpdateScroll, which computes the page from it.
        MeasureOwnerDraw(h, s);
        UpdateScroll(h);
      }
      return DefWindowProc(h, msg, w, l);
    }
    case WM_SIZE:
      UpdateScroll(h);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      Paint(h);
      return 0;
    // Paint covers the background itself, so erasing it beforehand would just add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      DefWindowProc(h, msg, w, l);
      if (s->header) SendMessage(s->header, WM_SETFONT, w, l);
      if ((s = LV(h))) {
        // The default owner-draw height comes from the font, so the parent is asked again.
        MeasureOwnerDraw(h, s);
        UpdateScroll(h);
      }
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      NMHDR nm{};
      SendNotify(h, &nm, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      // Highlight colour and focus rectangle depend on the focus, so rows look different after
      // either message.
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case WM_GETDLGCODE:
      // In a dialog this keeps arrow keys and characters for the list. Tab and Enter are not
      // claimed and stay with the dialog.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(l);
      if (hdr && hdr->hwndFrom == s->header) return OnHeaderNotify(h, s, hdr);
      return DefWindowProc(h, msg, w, l);
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
      bool vert = msg == WM_VSCROLL;
      SCROLLINFO si{sizeof si, SIF_ALL};
      GetScrollInfo(h, vert ? SB_VERT : SB_HORZ, &si);
      int pos = vert ? s->top : s->scrollX;
      // Vertical positions count rows and horizontal ones pixels, so a line is one row or one
      // average character.
      int line = vert ? 1 : std::max(1, qelctl::AverageCharWidth(qelctl::FontOf(h)));
      int page = vert ? std::max(1, FullRows(h, s)) : std::max<int>(1, qelctl::ClientRect(h).right);
      switch (LOWORD(w)) {
        case SB_LINEUP: pos -= line; break;
        case SB_LINEDOWN: pos += line; break;
        case SB_PAGEUP: pos -= page; break;
        case SB_PAGEDOWN: pos += page; break;
        case SB_THUMBTRACK:
        // The 32-bit track position is used because the one packed into the message has 16 bits
        // and would wrap beyond 65535.
        case SB_THUMBPOSITION: pos = si.nTrackPos; break;
        case SB_TOP: pos = 0; break;
        // Larger than the last valid position; UpdateScroll cuts it back to the last page.
        case SB_BOTTOM: pos = si.nMax; break;
        default: return 0;
      }
      if (vert) ScrollTo(h, s, std::max(0, pos), s->scrollX);
      else ScrollTo(h, s, s->top, std::max(0, pos));
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // One notch of 120 moves three rows: a delta of -240 gives -2 and scrolls 6 rows down.
      // Smaller deltas give 0 and do nothing.
      int notches = GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA;
      if (notches) ScrollTo(h, s, std::max(0, s->top - 3 * notches), s->scrollX);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      // Taking the focus sends notifications, so the state is fetched again before the hit test.
      if (GetFocus() != h) SetFocus(h);
      if (!(s = LV(h))) return 0;
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      UINT flags = 0;
      int sub = -1;
      int item = HitTestPoint(h, s, p, &flags, &sub);
      // A hit beside the item's own parts returns a row but no LVHT_ONITEM flag, and counts here
      // as empty space.
      int selItem = (flags & LVHT_ONITEM) ? item : -1;
      if (msg == WM_LBUTTONDBLCLK) {
        // The second of two quick presses arrives as a double click instead of a press, so it
        // toggles too; without this, fast clicking on a box would lose every other click.
        if (selItem >= 0 && (flags & LVHT_ONITEMSTATEICON) && (s->ex & LVS_EX_CHECKBOXES)) ToggleCheck(h, selItem);
        if (NotifyActivate(h, NM_DBLCLK, selItem, sub, p) == 0 && selItem >= 0)
          NotifyActivate(h, LVN_ITEMACTIVATE, selItem, sub, p);
        return 0;
      }
      ClickSelect(h, selItem, flags, msg == WM_RBUTTONDOWN);
      if (!(s = LV(h))) return 0;
      if (msg == WM_LBUTTONDOWN) {
        s->leftDown = true;
        s->downItem = selItem;
        s->downPt = p;
        s->dragged = false;
        // Capture brings the release here even when the pointer has left the window, so that
        // leftDown is reset.
        SetCapture(h);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->leftDown && !s->dragged && (w & MK_LBUTTON)) {
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        // More than 4 pixels in either direction start a drag, so a slight shake during a click
        // does not.
        if (std::abs(p.x - s->downPt.x) > 4 || std::abs(p.y - s->downPt.y) > 4) {
          s->dragged = true;
          if (s->downItem >= 0)
            NotifyList(h, LVN_BEGINDRAG, s->downItem, 0, 0, 0, 0,
                       s->rows[static_cast<size_t>(s->downItem)].lParam, s->downPt);
        }
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!s->leftDown) return 0;
      // Cleared before the capture is released, because releasing it sends WM_CAPTURECHANGED back
      // to this procedure.
      s->leftDown = false;
      if (GetCapture() == h) ReleaseCapture();
      if (!(s = LV(h)) || s->dragged) return 0;
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      UINT flags = 0;
      int sub = -1;
      int item = HitTestPoint(h, s, p, &flags, &sub);
      int hit = (flags & LVHT_ONITEM) ? item : -1;
      NotifyActivate(h, NM_CLICK, hit, sub, p);
      if ((s = LV(h)) && hit >= 0 && (s->ex & LVS_EX_ONECLICKACTIVATE))
        NotifyActivate(h, LVN_ITEMACTIVATE, hit, sub, p);
      return 0;
    }
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      UINT flags = 0;
      int sub = -1;
      int item = HitTestPoint(h, s, p, &flags, &sub);
      // A nonzero answer ends the matter; otherwise the default procedure goes on to produce the
      // context menu message.
      if (NotifyActivate(h, NM_RCLICK, (flags & LVHT_ONITEM) ? item : -1, sub, p)) return 0;
      return DefWindowProc(h, msg, w, l);  // WM_CONTEXTMENU
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse, so later moves must not start a drag.
      s->leftDown = false;
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(h, static_cast<UINT>(w));
      return 0;
    case WM_CHAR:
      OnChar(h, static_cast<UINT>(w));
      return 0;

    // ---- The list's messages.
    case LVM_GETBKCOLOR: return static_cast<LRESULT>(BkColor(s));
    case LVM_SETBKCOLOR: s->bk = static_cast<COLORREF>(l); InvalidateRect(h, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTCOLOR: return static_cast<LRESULT>(TextColor(s));
    case LVM_SETTEXTCOLOR: s->text = static_cast<COLORREF>(l); InvalidateRect(h, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTBKCOLOR: return static_cast<LRESULT>(s->textBk == CLR_DEFAULT ? BkColor(s) : s->textBk);
    case LVM_SETTEXTBKCOLOR: s->textBk = static_cast<COLORREF>(l); InvalidateRect(h, nullptr, TRUE); return TRUE;
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(w == LVSIL_NORMAL ? s->imgNormal : w == LVSIL_SMALL ? s->imgSmall : s->imgState);
    case LVM_SETIMAGELIST: {
      HIMAGELIST next = reinterpret_cast<HIMAGELIST>(l), old = nullptr;
      if (w == LVSIL_NORMAL) {
        old = s->imgNormal;
        s->imgNormal = next;
      } else if (w == LVSIL_SMALL) {
        old = s->imgSmall;
        s->imgSmall = next;
      } else if (w == LVSIL_STATE) {
        // The control's own check box list is destroyed and not returned, as the caller never
        // supplied it. A list supplied earlier is returned, and from then on is no longer held
        // here.
        if (s->ownState && s->imgState != next) ImageList_Destroy(s->imgState);
        else old = s->imgState;
        s->imgState = next;
        s->ownState = false;
      }
      // Row height depends on the image sizes, so the page and the scroll range may have changed.
      UpdateScroll(h);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETITEMCOUNT: return Count(s);
    case LVM_SETITEMCOUNT:
      if (Style(h) & LVS_OWNERDATA) {
        Row blank;
        blank.texts.resize(1);
        // An owner-data list holds no contents: each blank row refers text and image to the
        // parent. Selection and focus are still stored per row, which is why rows exist at all,
        // and the count is cut at 16777216.
        blank.callback = 0xFFFFFFFFu;
        blank.image = I_IMAGECALLBACK;
        s->rows.resize(static_cast<size_t>(std::min<WPARAM>(w, 1u << 24)), blank);
        UpdateScroll(h);
        InvalidateRect(h, nullptr, TRUE);
      } else {
        s->rows.reserve(std::min<WPARAM>(w, 1u << 22));  // a hint: room for the items to come
      }
      return TRUE;
    case LVM_INSERTITEMA: return InsertItemImpl(h, reinterpret_cast<const LVITEMA*>(l));
    case LVM_DELETEITEM: return DeleteItemImpl(h, static_cast<int>(w));
    case LVM_DELETEALLITEMS: return DeleteAllImpl(h);
    case LVM_GETITEMA: return GetItemImpl(h, reinterpret_cast<LVITEMA*>(l));
    case LVM_SETITEMA: return SetItemImpl(h, reinterpret_cast<const LVITEMA*>(l));
    case LVM_SETITEMTEXTA: {
      auto* it = reinterpret_cast<LVITEMA*>(l);
      if (!it) return FALSE;
      // Works on a copy because the caller's structure may carry another index and mask; the
      // message defines the row by its parameter and concerns text alone.
      LVITEMA copy = *it;
      copy.iItem = static_cast<int>(w);
      copy.mask = LVIF_TEXT;
      return SetItemImpl(h, &copy);
    }
    case LVM_GETITEMTEXTA: {
      auto* it = reinterpret_cast<LVITEMA*>(l);
      if (!it || !Valid(s, static_cast<int>(w))) return 0;
      std::string t = TextOf(h, s, static_cast<int>(w), it->iSubItem);
      return CopyText(t, it->pszText, it->cchTextMax);
    }
    case LVM_SETITEMSTATE: {
      auto* it = reinterpret_cast<const LVITEMA*>(l);
      if (!it) return FALSE;
      // Index -1 stands for all items, and this form reports success even if the parent refused
      // some of the changes.
      if (static_cast<int>(w) == -1) {
        SetStateAll(h, it->state, it->stateMask);
        return TRUE;
      }
      return ChangeState(h, static_cast<int>(w), it->state, it->stateMask);
    }
    case LVM_GETITEMSTATE:
      return Valid(s, static_cast<int>(w)) ? static_cast<LRESULT>(s->rows[w].state & static_cast<UINT>(l)) : 0;
    case LVM_GETNEXTITEM: return NextItem(s, static_cast<int>(w), static_cast<UINT>(LOWORD(l)));
    case LVM_GETSELECTEDCOUNT: {
      int n = 0;
      for (const Row& r : s->rows) n += (r.state & LVIS_SELECTED) ? 1 : 0;
      return n;
    }
    case LVM_GETSELECTIONMARK: return s->mark;
    case LVM_SETSELECTIONMARK: {
      int old = s->mark;
      s->mark = static_cast<int>(l);
      return old;
    }
    case LVM_FINDITEMA: return FindItemImpl(h, s, static_cast<int>(w), reinterpret_cast<const LVFINDINFOA*>(l));
    case LVM_SORTITEMS: return SortImpl(h, reinterpret_cast<PFNLVCOMPARE>(l), static_cast<LPARAM>(w), false);
    case LVM_SORTITEMSEX: return SortImpl(h, reinterpret_cast<PFNLVCOMPARE>(l), static_cast<LPARAM>(w), true);
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(l);
      if (!r || !Valid(s, static_cast<int>(w))) return FALSE;
      ItemParts parts = PartsOf(h, s, static_cast<int>(w));
      // The caller puts the wanted part into left before the call, and the rectangle then
      // overwrites it. An unknown code gives the bounds of the row.
      switch (r->left) {
        case LVIR_ICON: *r = parts.icon; break;
        case LVIR_LABEL: *r = parts.label; break;
        case LVIR_SELECTBOUNDS:
          *r = FullRow(s) ? RECT{parts.icon.left, parts.bounds.top, parts.bounds.right, parts.bounds.bottom}
                          : RECT{parts.icon.left, parts.icon.top, parts.label.right, parts.label.bottom};
          break;
        default: *r = parts.bounds; break;
      }
      return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(l);
      if (!r || !Valid(s, static_cast<int>(w))) return FALSE;
      // Both inputs sit in the rectangle that receives the result, so they are read out before
      // anything is written.
      int sub = r->top, code = r->left;
      ItemParts parts = PartsOf(h, s, static_cast<int>(w));
      if (sub == 0) {
        *r = code == LVIR_ICON ? parts.icon : code == LVIR_LABEL ? parts.label : parts.bounds;
        return TRUE;
      }
      int c = ColumnOfSub(s, sub);
      if (c < 0) return FALSE;
      int left = 0, right = 0;
      ColumnEdges(s, c, &left, &right);
      *r = RECT{left, parts.bounds.top, right, parts.bounds.bottom};
      // Images are drawn for sub-item 0 only, so the icon of another one is an empty rectangle at
      // the cell's left edge.
      if (code == LVIR_ICON) r->right = r->left;
      return TRUE;
    }
    case LVM_HITTEST: {
      auto* hi = reinterpret_cast<LVHITTESTINFO*>(l);
      if (!hi) return -1;
      hi->iItem = HitTestPoint(h, s, hi->pt, &hi->flags, nullptr);
      return hi->iItem;
    }
    case LVM_SUBITEMHITTEST: {
      auto* hi = reinterpret_cast<LVHITTESTINFO*>(l);
      if (!hi) return -1;
      int sub = -1;
      int item = HitTestPoint(h, s, hi->pt, &hi->flags, &sub);
      hi->iItem = item;
      hi->iSubItem = item >= 0 ? std::max(sub, 0) : -1;
      // On row 2 in a column of sub-item 3, without full-row selection, the hit test gives row 2
      // with LVHT_NOWHERE; here that becomes a hit on the label. Empty space in sub-item 0 keeps
      // its flag.
      if (item >= 0 && sub > 0 && (hi->flags & LVHT_NOWHERE)) hi->flags = LVHT_ONITEMLABEL;
      return item;
    }
    case LVM_ENSUREVISIBLE: return EnsureVisibleImpl(h, s, static_cast<int>(w), l != 0);
    case LVM_SCROLL: {
      // The vertical distance is in pixels but the list moves by whole rows: 50 with rows of 17 is
      // 2 rows, and less than a row is no movement.
      int rows = static_cast<int>(l) / RowHeight(h, s);
      ScrollTo(h, s, std::max(0, s->top + rows), std::max(0, s->scrollX + static_cast<int>(w)));
      return TRUE;
    }
    case LVM_GETTOPINDEX: return s->top;
    case LVM_GETCOUNTPERPAGE: return FullRows(h, s);
    case LVM_REDRAWITEMS:
      for (int i = static_cast<int>(w); i <= static_cast<int>(l); ++i) InvalidateItem(h, s, i);
      return TRUE;
    case LVM_UPDATE:
      InvalidateItem(h, s, static_cast<int>(w));
      return TRUE;
    case LVM_GETSTRINGWIDTHA:
      return l ? qelctl::TextWidth(qelctl::FontOf(h), reinterpret_cast<LPCSTR>(l)) : 0;
    case LVM_INSERTCOLUMNA: return InsertColumnImpl(h, static_cast<int>(w), reinterpret_cast<const LVCOLUMNA*>(l));
    case LVM_DELETECOLUMN: {
      int c = static_cast<int>(w);
      if (c < 0 || c >= static_cast<int>(s->cols.size())) return FALSE;
      // The rows keep the texts of the removed column's sub-item, and the remaining columns keep
      // their sub-item numbers. The header item goes next, to keep the indices equal on both
      // sides.
      s->cols.erase(s->cols.begin() + c);
      if (s->header) SendMessage(s->header, HDM_DELETEITEM, w, 0);
      UpdateScroll(h);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETCOLUMNA: {
      auto* out = reinterpret_cast<LVCOLUMNA*>(l);
      int c = static_cast<int>(w);
      if (!out || c < 0 || c >= static_cast<int>(s->cols.size())) return FALSE;
      const Column& col = s->cols[static_cast<size_t>(c)];
      if (out->mask & LVCF_FMT) out->fmt = col.fmt;
      if (out->mask & LVCF_WIDTH) out->cx = col.cx;
      if ((out->mask & LVCF_TEXT) && out->pszText) CopyText(col.text, out->pszText, out->cchTextMax);
      if (out->mask & LVCF_SUBITEM) out->iSubItem = col.sub;
      if (out->mask & LVCF_IMAGE) out->iImage = col.image;
      if (out->mask & LVCF_ORDER) {
        std::vector<int> order = Order(s);
        // The position within the display order: with {2, 0, 1}, column 0 is at 1.
        out->iOrder = static_cast<int>(std::find(order.begin(), order.end(), c) - order.begin());
      }
      return TRUE;
    }
    case LVM_SETCOLUMNA: {
      auto* in = reinterpret_cast<const LVCOLUMNA*>(l);
      int c = static_cast<int>(w);
      if (!in || c < 0 || c >= static_cast<int>(s->cols.size())) return FALSE;
      ApplyColumn(s->cols[static_cast<size_t>(c)], in);
      SyncHeader(h, s, c, false);
      UpdateScroll(h);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
      return static_cast<int>(w) >= 0 && w < s->cols.size() ? s->cols[w].cx : 0;
    // The width travels in 16 bits and the cast to short restores its sign, without which the
    // automatic widths -1 and -2 would arrive as 65535 and 65534.
    case LVM_SETCOLUMNWIDTH: return SetColumnWidthImpl(h, static_cast<int>(w), static_cast<short>(LOWORD(l)));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(s->header);
    case LVM_GETCOLUMNORDERARRAY: {
      auto* out = reinterpret_cast<int*>(l);
      std::vector<int> order = Order(s);
      // The count must match the number of columns exactly, since that many values are written to
      // the caller's array.
      if (!out || w != order.size()) return FALSE;
      std::copy(order.begin(), order.end(), out);
      return TRUE;
    }
    case LVM_SETCOLUMNORDERARRAY: {
      LRESULT r = s->header ? SendMessage(s->header, HDM_SETORDERARRAY, w, l) : FALSE;
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(s->ex);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      // A mask of 0 means that all bits are replaced. Otherwise bits outside it stay: style 0x21
      // with mask 0x01 and value 0 gives 0x20.
      DWORD mask = w ? static_cast<DWORD>(w) : 0xFFFFFFFFu;
      DWORD old = s->ex;
      s->ex = (old & ~mask) | (static_cast<DWORD>(l) & mask);
      // Images are made or removed only when the bit really changes, so setting the same styles
      // again leaves the checks alone.
      if ((old ^ s->ex) & LVS_EX_CHECKBOXES) SetCheckBoxes(h, s, (s->ex & LVS_EX_CHECKBOXES) != 0);
      UpdateScroll(h);
      InvalidateRect(h, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to be sent at all; without it the second press would
// come as an ordinary one.
void RegisterListViewClass() { qelctl::RegisterControlClass(WC_LISTVIEWA, &ListViewProc, CS_DBLCLKS); }

}  // namespace qelcmn

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CListCtrl, CQelControl)

namespace {
// Sends synchronously to the control's window, so notifications caused by a call reach the parent
// before the call returns.
LRESULT Send(const CListCtrl* c, UINT m, WPARAM w = 0, LPARAM l = 0) { return ::SendMessage(c->m_hWnd, m, w, l); }
}  // namespace

CListCtrl::CListCtrl() { qelcmn::EnsureCommonClasses(); }
// The header window stays with the list window; only its object goes.
CListCtrl::~CListCtrl() {
  if (m_pHeader && m_pHeader->m_hWnd) m_pHeader->Detach();
}

BOOL CListCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  // The window class has to be registered before a window of it can be created.
  qelcmn::EnsureCommonClasses();
  return CWnd::Create(WC_LISTVIEWA, nullptr, style, rc, parent, id);
}

BOOL CListCtrl::CreateEx(DWORD exStyle, DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  qelcmn::EnsureCommonClasses();
  return CWnd::CreateEx(exStyle, WC_LISTVIEWA, nullptr, style, rc, parent, id);
}

int CListCtrl::InsertColumn(int c, const LVCOLUMN* col) {
  return static_cast<int>(Send(this, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(col)));
}

// For width and sub, -1 means not given: the column then starts with width 0 and shows the
// sub-item equal to its index.
int CListCtrl::InsertColumn(int c, LPCSTR heading, int format, int width, int sub) {
  LVCOLUMN col{};
  col.mask = LVCF_TEXT | LVCF_FMT;
  col.pszText = const_cast<LPSTR>(heading);
  col.fmt = format;
  if (width != -1) {
    col.mask |= LVCF_WIDTH;
    col.cx = width;
  }
  if (sub != -1) {
    col.mask |= LVCF_SUBITEM;
    col.iSubItem = sub;
  }
  return InsertColumn(c, &col);
}

BOOL CListCtrl::DeleteColumn(int c) { return static_cast<BOOL>(Send(this, LVM_DELETECOLUMN, static_cast<WPARAM>(c))); }
BOOL CListCtrl::GetColumn(int c, LVCOLUMN* col) const {
  return static_cast<BOOL>(Send(this, LVM_GETCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(col)));
}
BOOL CListCtrl::SetColumn(int c, const LVCOLUMN* col) {
  return static_cast<BOOL>(Send(this, LVM_SETCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(col)));
}
int CListCtrl::GetColumnWidth(int c) const { return static_cast<int>(Send(this, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c))); }
BOOL CListCtrl::SetColumnWidth(int c, int cx) {
  // Negative widths such as LVSCW_AUTOSIZE survive the packing into 16 bits, because the control
  // reads the low word back as a signed number.
  return static_cast<BOOL>(Send(this, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), MAKELPARAM(cx, 0)));
}
BOOL CListCtrl::GetColumnOrderArray(LPINT a, int n) {
  // A negative count asks for all columns, and the array must then have room for as many as the
  // header has.
  if (n < 0) {
    CHeaderCtrl* hdr = GetHeaderCtrl();
    n = hdr ? hdr->GetItemCount() : 0;
  }
  return static_cast<BOOL>(Send(this, LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(a)));
}
BOOL CListCtrl::SetColumnOrderArray(int n, LPINT a) {
  return static_cast<BOOL>(Send(this, LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(a)));
}
// The header is the list's own window. Unless the program gave it a CHeaderCtrl of its own, the
// list's CHeaderCtrl takes it over from the layer's plain object (never a CWnd taken as one).
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  HWND header = reinterpret_cast<HWND>(Send(this, LVM_GETHEADER));
  if (!header) return nullptr;
  // Covers both a header object of the program's own and this class's object once attached, so
  // repeated calls return the same pointer.
  if (auto* own = dynamic_cast<CHeaderCtrl*>(CWnd::FromHandlePermanent(header))) return own;
  if (!m_pHeader) m_pHeader = std::make_unique<CHeaderCtrl>();
  // If the object still holds a handle here, the lookup above did not find it for this header, so
  // it lets go of that window before taking the new one.
  if (m_pHeader->m_hWnd) m_pHeader->Detach();
  return m_pHeader->SubclassWindow(header) ? m_pHeader.get() : nullptr;
}

int CListCtrl::InsertItem(const LVITEM* item) {
  return static_cast<int>(Send(this, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(item)));
}
int CListCtrl::InsertItem(int i, LPCSTR text) { return InsertItem(LVIF_TEXT, i, text, 0, 0, 0, 0); }
int CListCtrl::InsertItem(int i, LPCSTR text, int image) { return InsertItem(LVIF_TEXT | LVIF_IMAGE, i, text, 0, 0, image, 0); }
// Fields are always copied, but those without their bit in mask are ignored by the control. The
// return value is the index where the item really went, which sorting styles can change.
int CListCtrl::InsertItem(UINT mask, int i, LPCSTR text, UINT state, UINT stateMask, int image, LPARAM lParam) {
  LVITEM it{};
  it.mask = mask;
  it.iItem = i;
  it.pszText = const_cast<LPSTR>(text);
  it.state = state;
  it.stateMask = stateMask;
  it.iImage = image;
  it.lParam = lParam;
  return InsertItem(&it);
}
BOOL CListCtrl::DeleteItem(int i) { return static_cast<BOOL>(Send(this, LVM_DELETEITEM, static_cast<WPARAM>(i))); }
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(Send(this, LVM_DELETEALLITEMS)); }
int CListCtrl::GetItemCount() const { return static_cast<int>(Send(this, LVM_GETITEMCOUNT)); }
BOOL CListCtrl::SetItemCount(int n) { return static_cast<BOOL>(Send(this, LVM_SETITEMCOUNT, static_cast<WPARAM>(n))); }
BOOL CListCtrl::GetItem(LVITEM* item) const { return static_cast<BOOL>(Send(this, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(item))); }
BOOL CListCtrl::SetItem(const LVITEM* item) { return static_cast<BOOL>(Send(this, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(item))); }
BOOL CListCtrl::SetItem(int i, int sub, UINT mask, LPCSTR text, int image, UINT state, UINT stateMask, LPARAM lParam) {
  LVITEM it{};
  it.mask = mask;
  it.iItem = i;
  it.iSubItem = sub;
  it.pszText = const_cast<LPSTR>(text);
  it.iImage = image;
  it.state = state;
  it.stateMask = stateMask;
  it.lParam = lParam;
  return SetItem(&it);
}
// The row travels in the message parameter and the control sets the text mask itself, so neither
// is filled in here.
BOOL CListCtrl::SetItemText(int i, int sub, LPCSTR text) {
  LVITEM it{};
  it.iSubItem = sub;
  it.pszText = const_cast<LPSTR>(text);
  return static_cast<BOOL>(Send(this, LVM_SETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it)));
}
int CListCtrl::GetItemText(int i, int sub, LPSTR text, int len) const {
  LVITEM it{};
  it.iSubItem = sub;
  it.pszText = text;
  it.cchTextMax = len;
  return static_cast<int>(Send(this, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it)));
}
CString CListCtrl::GetItemText(int i, int sub) const {
  // Grows the buffer until the text fits, as the class library does.
  for (int size = 256;; size *= 4) {
    std::string buf(static_cast<size_t>(size), '\0');
    int n = GetItemText(i, sub, buf.data(), size);
    // A result that nearly fills the buffer may have been cut, so the size is multiplied by 4 and
    // the text read again: 256, 1024, 4096 and so on. Once the size has passed 4194304, the text
    // is taken as it is.
    if (n < size - 2 || size > (1 << 22)) return CString(buf.c_str(), n);
  }
}
// Goes through the ordinary item change, so the parent is notified and can refuse it; the result
// is then FALSE.
BOOL CListCtrl::SetItemData(int i, DWORD_PTR data) { return SetItem(i, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data)); }
DWORD_PTR CListCtrl::GetItemData(int i) const {
  LVITEM it{};
  it.mask = LVIF_PARAM;
  it.iItem = i;
  // A failed call also gives 0, which cannot be told apart from stored data of 0.
  return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}
BOOL CListCtrl::SetItemState(int i, UINT state, UINT mask) {
  LVITEM it{};
  it.state = state;
  it.stateMask = mask;
  return SetItemState(i, &it);
}
// An index of -1 applies the change to all items.
BOOL CListCtrl::SetItemState(int i, LVITEM* item) {
  return static_cast<BOOL>(Send(this, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item)));
}
UINT CListCtrl::GetItemState(int i, UINT mask) const {
  return static_cast<UINT>(Send(this, LVM_GETITEMSTATE, static_cast<WPARAM>(i), static_cast<LPARAM>(mask)));
}
// Image 2 is checked: 2 - 1 equals 1. A row without a state image gives 0 - 1, which wraps to a
// large unsigned number and so reads as unchecked.
BOOL CListCtrl::GetCheck(int i) const { return ((GetItemState(i, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
BOOL CListCtrl::SetCheck(int i, BOOL check) {
  return SetItemState(i, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrl::GetNextItem(int i, int flags) const {
  return static_cast<int>(Send(this, LVM_GETNEXTITEM, static_cast<WPARAM>(i), MAKELPARAM(flags, 0)));
}
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(Send(this, LVM_GETSELECTEDCOUNT)); }
// A POSITION here is the row index plus 1, so that row 0 differs from null, which means that
// nothing is selected.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  return reinterpret_cast<POSITION>(static_cast<intptr_t>(GetNextItem(-1, LVNI_SELECTED) + 1));
}
// Returns the row in pos and moves pos to the next selected one. With rows 2 and 5 selected, pos
// runs 3, 6, null and the calls return 2 and 5. Selection is read live, so deselecting or deleting
// rows during the walk changes what follows.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  int i = static_cast<int>(reinterpret_cast<intptr_t>(pos)) - 1;
  pos = reinterpret_cast<POSITION>(static_cast<intptr_t>(GetNextItem(i, LVNI_SELECTED) + 1));
  return i;
}
int CListCtrl::GetSelectionMark() const { return static_cast<int>(Send(this, LVM_GETSELECTIONMARK)); }
int CListCtrl::SetSelectionMark(int i) { return static_cast<int>(Send(this, LVM_SETSELECTIONMARK, 0, i)); }
// The search begins behind start, so -1 includes the first row.
int CListCtrl::FindItem(LVFINDINFO* fi, int start) const {
  return static_cast<int>(Send(this, LVM_FINDITEMA, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(fi)));
}
// The function receives the items' data values, while SortItemsEx passes their row indices before
// the sort.
BOOL CListCtrl::SortItems(PFNLVCOMPARE fn, DWORD_PTR data) {
  return static_cast<BOOL>(Send(this, LVM_SORTITEMS, static_cast<WPARAM>(data), reinterpret_cast<LPARAM>(fn)));
}
BOOL CListCtrl::SortItemsEx(PFNLVCOMPARE fn, DWORD_PTR data) {
  return static_cast<BOOL>(Send(this, LVM_SORTITEMSEX, static_cast<WPARAM>(data), reinterpret_cast<LPARAM>(fn)));
}

BOOL CListCtrl::GetItemRect(int i, LPRECT rc, UINT code) const {
  if (!rc) return FALSE;
  // The rectangle carries the wanted part to the control in left, so its previous contents are
  // lost even if the call fails.
  rc->left = static_cast<LONG>(code);
  return static_cast<BOOL>(Send(this, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(rc)));
}
BOOL CListCtrl::GetSubItemRect(int i, int sub, int area, CRect& ref) {
  // The request is packed as the control expects it, with the part in left and the sub-item in
  // top. ref is changed only on success.
  RECT rc{area, sub, 0, 0};
  BOOL ok = static_cast<BOOL>(Send(this, LVM_GETSUBITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc)));
  if (ok) ref = rc;
  return ok;
}
int CListCtrl::HitTest(CPoint pt, UINT* flags) const {
  LVHITTESTINFO hi{};
  hi.pt = pt;
  int i = HitTest(&hi);
  if (flags) *flags = hi.flags;
  return i;
}
int CListCtrl::HitTest(LVHITTESTINFO* hi) const {
  return static_cast<int>(Send(this, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(hi)));
}
int CListCtrl::SubItemHitTest(LPLVHITTESTINFO hi) {
  return static_cast<int>(Send(this, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(hi)));
}
BOOL CListCtrl::EnsureVisible(int i, BOOL partial) {
  return static_cast<BOOL>(Send(this, LVM_ENSUREVISIBLE, static_cast<WPARAM>(i), partial));
}
// Both distances are in pixels; the control rounds the vertical one to whole rows, towards zero.
BOOL CListCtrl::Scroll(CSize size) { return static_cast<BOOL>(Send(this, LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy)); }
int CListCtrl::GetTopIndex() const { return static_cast<int>(Send(this, LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(Send(this, LVM_GETCOUNTPERPAGE)); }
BOOL CListCtrl::RedrawItems(int first, int last) { return static_cast<BOOL>(Send(this, LVM_REDRAWITEMS, static_cast<WPARAM>(first), last)); }
BOOL CListCtrl::Update(int i) { return static_cast<BOOL>(Send(this, LVM_UPDATE, static_cast<WPARAM>(i))); }
int CListCtrl::GetStringWidth(LPCSTR s) const { return static_cast<int>(Send(this, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(s))); }

// Sends a mask of 0, so the given bits replace the whole extended style. To add one, combine it
// with GetExtendedStyle first.
DWORD CListCtrl::SetExtendedStyle(DWORD ex) { return static_cast<DWORD>(Send(this, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(ex))); }
DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(Send(this, LVM_GETEXTENDEDLISTVIEWSTYLE)); }
// A null list removes the current one. Without LVS_SHAREIMAGELISTS the control destroys its lists
// with the window, so a list shared with other users needs that style.
CImageList* CListCtrl::SetImageList(CImageList* list, int type) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      Send(this, LVM_SETIMAGELIST, static_cast<WPARAM>(type), reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}
CImageList* CListCtrl::GetImageList(int type) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(Send(this, LVM_GETIMAGELIST, static_cast<WPARAM>(type))));
}
COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(Send(this, LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetBkColor(COLORREF c) { return static_cast<BOOL>(Send(this, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(c))); }
COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(Send(this, LVM_GETTEXTCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF c) { return static_cast<BOOL>(Send(this, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(c))); }
COLORREF CListCtrl::GetTextBkColor() const { return static_cast<COLORREF>(Send(this, LVM_GETTEXTBKCOLOR)); }
BOOL CListCtrl::SetTextBkColor(COLORREF c) { return static_cast<BOOL>(Send(this, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(c))); }

// The default draws nothing; an owner-draw list supplies its own painting here.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    // Handlers reached by reflection come first, and DrawItem is called when none of them has
    // taken the message. Either way the message counts as handled.
    if (QelReflectChildNotify(this, message, w, l, result)) return TRUE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(l));
    return TRUE;
  }
  return CQelControl::OnChildNotify(message, w, l, result);
}

// Links the window class name to a factory that creates a CListCtrl on the heap.
static QelControlRegistrar s_listViewReg(WC_LISTVIEWA, []() -> CWnd* { return new CListCtrl; });
