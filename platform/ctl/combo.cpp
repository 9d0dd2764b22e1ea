// The "ComboBox" window class (simple, drop-down and drop-down list boxes; item data, item and
// selection-field heights, drop width, owner-drawn items, CBN_* notifications) and CComboBox. The
// edit part is an "Edit" child (id 1001); the list is a "ComboLBox" (id 1000), a child of a
// simple box and a top-level pop-up of the others.
#include <algorithm>
#include <map>
#include <string>

#include "platform/ctl/controls.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/ctl/ctlimpl.h"
#include "platform/wnd/wndimpl.h"

namespace qelctl {

namespace {
// Maps a part window (edit or list) to the combo box it belongs to. All combo boxes share this one
// map, and it is built on first use, so no static initialisation order matters.
std::map<HWND, HWND>& Parts() {
  static std::map<HWND, HWND> m;
  return m;
}
}  // namespace

// Looks up with find rather than operator[], so asking about a window that is no combo part
// answers nullptr and adds no entry.
HWND ComboOf(HWND h) {
  auto it = Parts().find(h);
  return it == Parts().end() ? nullptr : it->second;
}
// A null combo removes the entry. That has to happen when a part goes away, because a stale handle
// would keep pointing to a dead combo box.
void SetComboOf(HWND h, HWND combo) {
  if (combo) Parts()[h] = combo;
  else Parts().erase(h);
}

namespace {

constexpr int kEditId = 1001;
constexpr int kListId = 1000;

// Per-window state of one combo box. Notifications and focus changes run the program's handlers,
// which may destroy the box, so code that still needs the state afterwards fetches it again with
// StateOf and stops on null.
struct ComboState {
  HWND edit = nullptr;
  HWND list = nullptr;
  bool dropped = false;
  // Height of the dropped list alone, without the field. DropDown may use less when there are few
  // items.
  int dropHeight = 100;
  // Requested list width; 0 or anything narrower than the box means the width of the box.
  int dropWidth = 0;
  int fieldItemHeight = 0;   // CB_GETITEMHEIGHT(-1)
  bool focus = false;
  // Selection at the moment the list came down: what a cancel restores and what an accept is
  // compared with.
  int selBeforeDrop = -1;
  bool extendedUI = false;
  // Set while the box itself writes the edit's text, so that the resulting EN_CHANGE and EN_UPDATE
  // are not reported to the parent as typing.
  bool settingText = false;
  bool buttonDown = false;
  // Until this is set, WM_WINDOWPOSCHANGING lets sizes through untouched, since the field height
  // is not yet known during creation.
  bool created = false;
};

// The three kinds are the values 1, 2 and 3 of the low two style bits, not separate flags, so the
// result must be compared for equality: CBS_DROPDOWNLIST (3) contains the bits of both others.
UINT Kind(HWND h) { return Style(h) & 3; }
bool HasEdit(HWND h) { return Kind(h) == CBS_DROPDOWN || Kind(h) == CBS_SIMPLE; }
bool Owner(HWND h) { return (Style(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }
// The 6 is the 3 pixels Layout leaves above and below the edit: an item height of 18 gives a field
// of 24.
int FieldWindowHeight(const ComboState* s) { return s->fieldItemHeight + 6; }

// Sends to the list part. Without a list the answer is LB_ERR, so callers treat a missing list
// like a failed request, and CurSel then gives -1.
LRESULT L(HWND list, UINT msg, WPARAM w = 0, LPARAM l = 0) { return list ? SendMessage(list, msg, w, l) : LB_ERR; }

int CurSel(const ComboState* s) { return static_cast<int>(L(s->list, LB_GETCURSEL)); }

// LB_GETTEXT also writes a terminating zero, so the buffer is one byte longer than the text and is
// cut back afterwards. An invalid index gives an empty string.
std::string ItemText(const ComboState* s, int i) {
  LRESULT n = L(s->list, LB_GETTEXTLEN, static_cast<WPARAM>(i));
  if (n == LB_ERR || n < 0) return std::string();
  std::string t(static_cast<size_t>(n) + 1, '\0');
  L(s->list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t.data()));
  t.resize(static_cast<size_t>(n));
  return t;
}

void NotifyCombo(HWND h, int code) { Notify(h, code); }

// The edit notifies synchronously inside SetWindowText, so settingText needs to cover just this
// call. With the focus in the box the new text is selected whole, and the next key typed replaces
// it.
void SetEditText(HWND h, ComboState* s, const std::string& text) {
  if (!s->edit) return;
  s->settingText = true;
  SetWindowText(s->edit, text.c_str());
  if (s->focus) SendMessage(s->edit, EM_SETSEL, 0, -1);
  s->settingText = false;
}

// The field shows the current item: the edit's text, or the drop-down list's own painting.
void ShowCurrent(HWND h, ComboState* s) {
  int cur = CurSel(s);
  if (s->edit) SetEditText(h, s, cur >= 0 ? ItemText(s, cur) : std::string());
  Redraw(h);
}

// Places the parts in the client area. A drop-down list has no edit, and its pop-up is placed by
// DropDown, so nothing moves there.
void Layout(HWND h, ComboState* s) {
  RECT rc = ClientRect(h);
  if (Kind(h) == CBS_SIMPLE) {
    int eh = FieldWindowHeight(s);
    if (s->edit) MoveWindow(s->edit, 0, 0, rc.right, eh, TRUE);
    if (s->list) MoveWindow(s->list, 0, eh, rc.right, std::max(0, static_cast<int>(rc.bottom) - eh), TRUE);
    return;
  }
  // The edit ends where the button begins: with a client width of 120 and a 17 pixel button it is
  // 98 wide, from 3 to 101, and InButton starts at 120 - 2 - 17 = 101.
  if (s->edit)
    MoveWindow(s->edit, 3, 3, std::max(0, static_cast<int>(rc.right) - 3 - ButtonWidth() - 2),
               std::max(0, static_cast<int>(rc.bottom) - 6), TRUE);
}

// Closes the list, keeping the selection (accept) or restoring the earlier one. The parent gets
// CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_CLOSEUP, then CBN_SELCHANGE if an accepted selection
// differs from the one at opening. Opened on item 2 and closed on 5 sends it; closed on 2 does
// not.
void CloseUp(HWND h, ComboState* s, bool accept) {
  if (!s->dropped) return;
  // Cleared before anything is sent, so a nested call, for instance from a focus change in a
  // handler, returns at once instead of closing twice.
  s->dropped = false;
  s->buttonDown = false;
  if (!accept) {
    L(s->list, LB_SETCURSEL, static_cast<WPARAM>(s->selBeforeDrop));
    ShowCurrent(h, s);
  }
  // Copied out of the state now, because a handler could open the list again and overwrite it
  // before the comparison at the end.
  int before = s->selBeforeDrop;
  NotifyCombo(h, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (!(s = StateOf<ComboState>(h))) return;
  if (GetCapture() == s->list) ReleaseCapture();
  if (s->list) ShowWindow(s->list, SW_HIDE);
  Redraw(h);
  NotifyCombo(h, CBN_CLOSEUP);
  if (!(s = StateOf<ComboState>(h))) return;
  if (accept && CurSel(s) != before) NotifyCombo(h, CBN_SELCHANGE);
}

// Brings up the pop-up list: lets the parent prepare it, matches it to the edit, works out size
// and place, then shows it and gives it the mouse. Does nothing for a simple box or a list already
// down.
void DropDown(HWND h, ComboState* s) {
  if (s->dropped || Kind(h) == CBS_SIMPLE || !s->list) return;
  // Sent before the list is read, so a parent that fills the box in its CBN_DROPDOWN handler has
  // its new items counted and measured below.
  NotifyCombo(h, CBN_DROPDOWN);
  if (!(s = StateOf<ComboState>(h)) || !IsWindowVisible(h)) return;
  if (s->edit) {
    // The list comes up on the item the edit names.
    char buf[512];
    GetWindowText(s->edit, buf, sizeof buf);
    int i = static_cast<int>(L(s->list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(buf)));
    // Without an exact match, the first item beginning with the text is taken. Empty text is left
    // out because it would be a prefix of any item. If nothing matches, i stays LB_ERR (-1) and
    // LB_SETCURSEL clears the selection.
    if (i == LB_ERR && buf[0]) i = static_cast<int>(L(s->list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(buf)));
    L(s->list, LB_SETCURSEL, static_cast<WPARAM>(i));
  }
  // Taken after the match with the edit, so a cancel goes back to the item the text named, not to
  // an older selection.
  s->selBeforeDrop = CurSel(s);
  RECT wr;
  GetWindowRect(h, &wr);
  int width = std::max<int>(s->dropWidth, wr.right - wr.left);
  int count = static_cast<int>(L(s->list, LB_GETCOUNT));
  // At least 1, which also covers the LB_ERR of a list that cannot answer.
  int itemH = std::max(1, static_cast<int>(L(s->list, LB_GETITEMHEIGHT, 0)));
  int height = s->dropHeight;
  // Shrinks the list to its items, with 2 pixels for the border: 3 items of 16 with a dropHeight
  // of 100 give 50, while 10 items stay at 100. The next step keeps room for at least one row,
  // even in an empty list.
  if (!(Style(h) & CBS_NOINTEGRALHEIGHT) && count > 0) height = std::min(height, count * itemH + 2);
  height = std::max(height, itemH + 2);
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  int y = wr.bottom;
  // Opens above the field when the list would pass the bottom of the work area and fits above. If
  // it fits neither way it stays below.
  if (y + height > work.bottom && wr.top - height >= work.top) y = wr.top - height;
  // Set before the window is shown, so messages handled during SetWindowPos already find the list
  // marked as down.
  s->dropped = true;
  SetWindowPos(s->list, HWND_TOP, wr.left, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  if (!(s = StateOf<ComboState>(h))) return;
  int cur = CurSel(s);
  if (cur >= 0) L(s->list, LB_SETTOPINDEX, static_cast<WPARAM>(cur));
  // With the capture, mouse messages go to the list even when the pointer is outside it; CloseUp
  // gives the capture back.
  SetCapture(s->list);
  Redraw(h);
}

// Selects an item on behalf of keys or wheel and tells the parent. Callers may pass any index, as
// it is clamped: Page Up from item 3 asks for -5 and gets 0. At either end nothing changes, so no
// notification is sent.
void MoveSelection(HWND h, ComboState* s, int to) {
  int count = static_cast<int>(L(s->list, LB_GETCOUNT));
  if (count == 0) return;
  to = std::clamp(to, 0, count - 1);
  if (to == CurSel(s)) return;
  L(s->list, LB_SETCURSEL, static_cast<WPARAM>(to));
  ShowCurrent(h, s);
  if (Kind(h) == CBS_SIMPLE) NotifyCombo(h, CBN_SELENDOK);
  NotifyCombo(h, CBN_SELCHANGE);
}

// Paints frame, button and, for a drop-down list, the current item. The parts of a simple box and
// the edit of a drop-down box paint themselves.
void PaintField(HWND h, ComboState* s, HDC dc) {
  CDC* cdc = CDC::FromHandle(dc);
  RECT rc = ClientRect(h);
  bool enabled = Enabled(h);
  if (Kind(h) == CBS_SIMPLE) {
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  RECT frame = rc;
  DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
  RECT inner = rc;
  InflateRect(&inner, -2, -2);
  RECT btn{inner.right - ButtonWidth(), inner.top, inner.right, inner.bottom};
  // buttonDown alone is not enough: it can stay set when DropDown returned early, and the button
  // must then look raised.
  bool pushed = s->buttonDown && s->dropped;
  FillRect(dc, &btn, GetSysColorBrush(COLOR_BTNFACE));
  RECT be = btn;
  if (pushed) FrameRect(dc, &be, GetSysColorBrush(COLOR_BTNSHADOW));
  else DrawEdge(dc, &be, EDGE_RAISED, BF_RECT);
  // The arrow.
  int cx = (btn.left + btn.right) / 2 + (pushed ? 1 : 0), cy = (btn.top + btn.bottom) / 2 + (pushed ? 1 : 0);
  HPEN pen = CreatePen(PS_SOLID, 1, enabled ? Sys(COLOR_BTNTEXT) : Sys(COLOR_GRAYTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  // LineTo leaves out its end point, so the rows are 7, 5, 3 and 1 pixels wide and form a triangle
  // pointing down.
  for (int i = 0; i < 4; ++i) {
    MoveToEx(dc, cx - 3 + i, cy - 1 + i, nullptr);
    LineTo(dc, cx + 4 - i, cy - 1 + i);
  }
  // The old pen goes back first, because a GDI object must not be deleted while it is selected
  // into a device context.
  SelectObject(dc, old);
  DeleteObject(pen);
  if (Kind(h) != CBS_DROPDOWNLIST) return;
  RECT field{inner.left, inner.top, btn.left, inner.bottom};
  // The WM_CTLCOLOR handler may set the text colour in dc, so GetTextColor has to come after this
  // call. A disabled box takes its background from the static colour message and always uses grey
  // text.
  HBRUSH br = CtlColor(h, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  COLORREF text = enabled ? GetTextColor(dc) : Sys(COLOR_GRAYTEXT);
  PaintBackground(h, cdc, br, field);
  int cur = CurSel(s);
  RECT item = field;
  InflateRect(&item, -1, -1);
  // While the list is down, the highlight is left to the list.
  bool focused = s->focus && !s->dropped;
  if (Owner(h)) {
    UINT state = ODS_COMBOBOXEDIT | (focused ? (ODS_SELECTED | ODS_FOCUS) : 0) | (enabled ? 0 : ODS_DISABLED);
    ULONG_PTR data = cur >= 0 ? static_cast<ULONG_PTR>(L(s->list, LB_GETITEMDATA, static_cast<WPARAM>(cur))) : 0;
    // With no selection cur is -1, so the item id goes out as UINT -1 with data 0; the drawing
    // code must accept that.
    SendDrawItem(h, ODT_COMBOBOX, static_cast<UINT>(cur), ODA_DRAWENTIRE, state, dc, item, data);
    return;
  }
  if (focused) {
    FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, Sys(COLOR_HIGHLIGHTTEXT));
  } else {
    SetTextColor(dc, text);
  }
  if (cur >= 0) {
    std::string t = ItemText(s, cur);
    HGDIOBJ of = SelectObject(dc, FontOf(h));
    SetBkMode(dc, TRANSPARENT);
    RECT tr = item;
    tr.left += 2;
    DrawText(dc, t.data(), static_cast<int>(t.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    SelectObject(dc, of);
  }
  if (focused) DrawFocusRect(dc, &item);
}

bool InButton(HWND h, int x, int y) {
  RECT rc = ClientRect(h);
  return x >= rc.right - 2 - ButtonWidth() && x < rc.right && y >= 0 && y < rc.bottom;
}

// Reached from WM_SETFOCUS and from the edit's EN_SETFOCUS. The focus flag makes the parent see
// one CBN_SETFOCUS however the focus came in.
void FocusIn(HWND h, ComboState* s) {
  if (s->focus) return;
  s->focus = true;
  Redraw(h);
  NotifyCombo(h, CBN_SETFOCUS);
}

// Focus moving between the box and its own edit is no loss. On a real loss an open list is
// cancelled first, so its closing notifications come before CBN_KILLFOCUS.
void FocusOut(HWND h, ComboState* s) {
  HWND now = GetFocus();
  if (now == h || (s->edit && now == s->edit)) return;
  if (!s->focus) return;
  CloseUp(h, s, false);
  if (!(s = StateOf<ComboState>(h))) return;
  s->focus = false;
  Redraw(h);
  NotifyCombo(h, CBN_KILLFOCUS);
}

// Translates the CBS_ style bits one by one, as they have other values than their LBS_
// counterparts.
DWORD ListStyle(HWND h) {
  DWORD st = Style(h);
  DWORD ls = LBS_NOTIFY | WS_VSCROLL;
  if (st & CBS_OWNERDRAWFIXED) ls |= LBS_OWNERDRAWFIXED;
  if (st & CBS_OWNERDRAWVARIABLE) ls |= LBS_OWNERDRAWVARIABLE;
  if (st & CBS_SORT) ls |= LBS_SORT;
  if (st & CBS_HASSTRINGS) ls |= LBS_HASSTRINGS;
  if (st & CBS_DISABLENOSCROLL) ls |= LBS_DISABLENOSCROLL;
  if (st & CBS_NOINTEGRALHEIGHT) ls |= LBS_NOINTEGRALHEIGHT;
  return ls;
}

// Builds the parts on WM_CREATE. The order matters: list, then field height (an owner-drawn box
// asks the parent), then edit, then the box's own size, which depends on that height.
void Create(HWND h, ComboState* s) {
  HFONT font = FontOf(h);
  s->fieldItemHeight = LineHeight(font) + 2;
  RECT wr;
  GetWindowRect(h, &wr);
  // For a drop-down box the creation height includes the open list; it is split into field and
  // dropHeight at the end.
  int requested = wr.bottom - wr.top;
  HWND top = GetAncestor(h, GA_ROOT);
  if (Kind(h) == CBS_SIMPLE) {
    s->list = CreateWindowEx(WS_EX_CLIENTEDGE, "ComboLBox", "", WS_CHILD | WS_VISIBLE | ListStyle(h), 0, 0,
                             0, 0, h, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)), nullptr, h);
  } else {
    // The pop-up belongs to the top-level window, not to this box, so it does not go away with the
    // box; WM_DESTROY destroys it explicitly.
    s->list = CreateWindowEx(WS_EX_TOOLWINDOW, "ComboLBox", "", WS_POPUP | WS_BORDER | ListStyle(h),
                             0, 0, 0, 0, top, nullptr, nullptr, h);
  }
  if (!(s = StateOf<ComboState>(h))) return;
  if (s->list) {
    SetComboOf(s->list, h);
    SendMessage(s->list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  if (Owner(h) && s->list) {
    // The selection field's height is asked as item -1.
    MEASUREITEMSTRUCT mis{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(h)), static_cast<UINT>(-1),
                          static_cast<UINT>(wr.right - wr.left), static_cast<UINT>(s->fieldItemHeight), 0};
    // The structure already holds the font's height, so a parent that does not answer leaves it as
    // it is; an answer of 0 is ignored too.
    if (GetParent(h)) QelSendToParent(h, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    if (mis.itemHeight > 0) s->fieldItemHeight = static_cast<int>(mis.itemHeight);
  }
  if (HasEdit(h)) {
    DWORD es = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    if (Style(h) & CBS_UPPERCASE) es |= ES_UPPERCASE;
    if (Style(h) & CBS_LOWERCASE) es |= ES_LOWERCASE;
    s->edit = CreateWindowEx(Kind(h) == CBS_SIMPLE ? WS_EX_CLIENTEDGE : 0, "Edit", "", es, 0, 0, 0, 0, h,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr, nullptr);
    if (!(s = StateOf<ComboState>(h))) return;
    if (s->edit) {
      SetComboOf(s->edit, h);
      SendMessage(s->edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
  }
  if (Kind(h) != CBS_SIMPLE) {
    // A requested height of 200 with a field of 24 leaves 176 for the list, and never less than
    // one field item.
    s->dropHeight = std::max(requested - FieldWindowHeight(s), s->fieldItemHeight);
    s->created = true;
    // Runs with created set, so WM_WINDOWPOSCHANGING checks it. The height equals the field's, so
    // the dropHeight just computed is kept.
    SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, FieldWindowHeight(s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    s->created = true;
  }
  if ((s = StateOf<ComboState>(h))) Layout(h, s);
}

// The list part's messages that the combo box passes on as they stand.
UINT ListMessage(UINT msg) {
  switch (msg) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_GETTOPINDEX: return LB_GETTOPINDEX;
    case CB_SETTOPINDEX: return LB_SETTOPINDEX;
    case CB_GETHORIZONTALEXTENT: return LB_GETHORIZONTALEXTENT;
    case CB_SETHORIZONTALEXTENT: return LB_SETHORIZONTALEXTENT;
    case CB_INITSTORAGE: return LB_INITSTORAGE;
    case CB_SETLOCALE: return LB_SETLOCALE;
    case CB_GETLOCALE: return LB_GETLOCALE;
    // No list message has the value 0, so 0 can mean "not passed on" in ComboProc.
    default: return 0;
  }
}

// The window procedure. WM_NCCALCSIZE is answered without any state, then messages for the list
// are passed on, and the rest is handled in the switch.
LRESULT ComboProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_NCCALCSIZE) {
    // WS_VSCROLL and WS_HSCROLL are the list's, not the field's.
    RECT* r = reinterpret_cast<RECT*>(l);
    if (!r) return 0;
    QMargins m = qelwnd::DefaultNonClient(Style(h) & ~(WS_VSCROLL | WS_HSCROLL),
                                          static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE)), false);
    r->left += m.left();
    r->top += m.top();
    // Borders larger than the window give an empty client area, not an inverted rectangle.
    r->right = std::max(r->left, r->right - m.right());
    r->bottom = std::max(r->top, r->bottom - m.bottom());
    return 0;
  }
  LRESULT answer;
  ComboState* s = qelctl::EnterControlProc<ComboState>(h, msg, w, l, &answer, nullptr, [](HWND, ComboState* c) {
    if (c->edit) SetComboOf(c->edit, nullptr);
    if (c->list) SetComboOf(c->list, nullptr);
  });
  if (!s) return answer;
  // CB_ERR and LB_ERR are both -1, so the list's answers can be returned unchanged. The field is
  // redrawn after adding, inserting or deleting; an edit's text is not touched.
  if (UINT lm = ListMessage(msg)) {
    LRESULT r = L(s->list, lm, w, l);
    if (msg == CB_DELETESTRING || msg == CB_INSERTSTRING || msg == CB_ADDSTRING) Redraw(h);
    return r;
  }
  switch (msg) {
    case WM_CREATE:
      Create(h, s);
      return 0;
    case WM_DESTROY:
      // Applies to the pop-up list; the child list of a simple box is destroyed with its parent.
      // The pointer is cleared before DestroyWindow, so messages arriving meanwhile get LB_ERR
      // from L instead of reaching a dying window.
      if (s->list && !(Style(s->list) & WS_CHILD)) {
        HWND list = s->list;
        SetComboOf(list, nullptr);
        s->list = nullptr;
        DestroyWindow(list);
      }
      return 0;
    case WM_WINDOWPOSCHANGING: {
      WINDOWPOS* wp = reinterpret_cast<WINDOWPOS*>(l);
      if (wp && s->created && Kind(h) != CBS_SIMPLE && !(wp->flags & SWP_NOSIZE)) {
        // The height given to a drop-down box is that of the box with its list down.
        int field = FieldWindowHeight(s);
        // With a field of 24, a new height of 150 sets dropHeight to 126 and leaves the window at
        // 24. A height of exactly 24 changes nothing, which is why the box can resize itself to
        // its field without losing dropHeight.
        if (wp->cy != field) {
          s->dropHeight = std::max(wp->cy - field, s->fieldItemHeight);
          wp->cy = field;
        }
      }
      return 0;
    }
    case WM_SIZE:
      Layout(h, s);
      Redraw(h);
      return 0;
    case WM_PAINT: return PaintControl(h, s, &PaintField);
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE:
      if (s->edit) EnableWindow(s->edit, static_cast<BOOL>(w));
      if (s->list) EnableWindow(s->list, static_cast<BOOL>(w));
      Redraw(h);
      return 0;
    case WM_SETFONT: {
      // The default handling comes first, so that FontOf below gives the new font.
      DefWindowProc(h, msg, w, l);
      HFONT font = FontOf(h);
      if (s->edit) SendMessage(s->edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), l);
      if (s->list) SendMessage(s->list, WM_SETFONT, reinterpret_cast<WPARAM>(font), l);
      // An owner-drawn box keeps the height its parent measured or set. Otherwise the height is
      // updated before SetWindowPos, so WM_WINDOWPOSCHANGING sees a size equal to the field's.
      if (!Owner(h)) {
        s->fieldItemHeight = LineHeight(font) + 2;
        if (Kind(h) != CBS_SIMPLE) {
          RECT wr;
          GetWindowRect(h, &wr);
          SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, FieldWindowHeight(s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
      }
      Layout(h, s);
      return 0;
    }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      const MSG* m = reinterpret_cast<const MSG*>(l);
      // While the list is down, Enter and Escape close it, so they are claimed before a dialog can
      // use them for its default or cancel button.
      if (m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE) && s->dropped)
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_SETFOCUS:
      if (s->edit) {
        SetFocus(s->edit);
        // SetFocus runs handlers, hence the new look at the state. FocusIn is not called here; it
        // follows from the edit's EN_SETFOCUS.
        if ((s = StateOf<ComboState>(h)) && s->edit) SendMessage(s->edit, EM_SETSEL, 0, -1);
        return 0;
      }
      FocusIn(h, s);
      return 0;
    case WM_KILLFOCUS:
      FocusOut(h, s);
      return 0;
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(l);
      // The second test matters for a box without an edit: a command with l = 0 would otherwise
      // compare equal to the null edit.
      if (from != s->edit || !s->edit) return 0;
      switch (HIWORD(w)) {
        case EN_SETFOCUS: FocusIn(h, s); break;
        case EN_KILLFOCUS: FocusOut(h, s); break;
        case EN_CHANGE:
          if (!s->settingText) {
            if (s->dropped) {
              char buf[512];
              GetWindowText(s->edit, buf, sizeof buf);
              // Typing moves the open list to the first item beginning with the text, or clears
              // its selection. ShowCurrent is not called, as it would replace what the user is
              // typing.
              int i = static_cast<int>(L(s->list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(buf)));
              L(s->list, LB_SETCURSEL, static_cast<WPARAM>(i));
              if (i >= 0) L(s->list, LB_SETTOPINDEX, static_cast<WPARAM>(i));
            }
            NotifyCombo(h, CBN_EDITCHANGE);
          }
          break;
        case EN_UPDATE:
          if (!s->settingText) NotifyCombo(h, CBN_EDITUPDATE);
          break;
        default: break;
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (Kind(h) == CBS_SIMPLE) return 0;
      int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
      // A drop-down box opens from its button alone, a drop-down list from anywhere in the field.
      if (Kind(h) == CBS_DROPDOWN && !InButton(h, x, y)) return 0;
      HWND target = s->edit ? s->edit : h;
      if (GetFocus() != target) SetFocus(target);
      if (!(s = StateOf<ComboState>(h))) return 0;
      if (s->dropped) {
        CloseUp(h, s, true);
        return 0;
      }
      // Set before DropDown, so the repaint at its end already shows the button pressed.
      s->buttonDown = true;
      DropDown(h, s);
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      bool alt = msg == WM_SYSKEYDOWN || (GetKeyState(VK_MENU) & 0x8000);
      int cur = CurSel(s);
      int page = 8;
      // Alt+F4 is excluded, so it reaches DefWindowProc and can still close the window.
      if ((w == VK_F4 && !alt) || (alt && (w == VK_DOWN || w == VK_UP))) {
        if (Kind(h) == CBS_SIMPLE) return 0;
        if (s->dropped) CloseUp(h, s, true);
        else DropDown(h, s);
        return 0;
      }
      if (msg == WM_SYSKEYDOWN) return DefWindowProc(h, msg, w, l);
      if (s->dropped && w == VK_RETURN) {
        CloseUp(h, s, true);
        return 0;
      }
      if (s->dropped && w == VK_ESCAPE) {
        CloseUp(h, s, false);
        return 0;
      }
      if (w == VK_DOWN && s->extendedUI && !s->dropped && Kind(h) != CBS_SIMPLE) {
        DropDown(h, s);
        return 0;
      }
      switch (w) {
        // With nothing selected, both Up and Down start at item 0.
        case VK_UP: MoveSelection(h, s, cur < 0 ? 0 : cur - 1); return 0;
        case VK_DOWN: MoveSelection(h, s, cur < 0 ? 0 : cur + 1); return 0;
        case VK_PRIOR: MoveSelection(h, s, cur - page); return 0;
        case VK_NEXT: MoveSelection(h, s, cur + page); return 0;
        case VK_HOME:
          // In boxes with an edit, Home and End leave the selection alone.
          if (Kind(h) == CBS_DROPDOWNLIST) MoveSelection(h, s, 0);
          return 0;
        case VK_END:
          if (Kind(h) == CBS_DROPDOWNLIST) MoveSelection(h, s, static_cast<int>(L(s->list, LB_GETCOUNT)) - 1);
          return 0;
        default: return DefWindowProc(h, msg, w, l);
      }
    }
    case WM_CHAR: {
      if (Kind(h) != CBS_DROPDOWNLIST || w < 0x20) return 0;
      char c[2] = {static_cast<char>(w), 0};
      // The search starts after the current item, so repeating a letter goes on to the next match:
      // with Ann, Bob and Amy and Ann selected, "A" selects Amy. It wraps round at the end.
      int i = static_cast<int>(L(s->list, LB_FINDSTRING, static_cast<WPARAM>(CurSel(s)), reinterpret_cast<LPARAM>(c)));
      if (i != LB_ERR) MoveSelection(h, s, i);
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (s->dropped) return SendMessage(s->list, msg, w, l);
      if (s->focus) {
        int cur = CurSel(s);
        // One item per message, whatever the size of the wheel step. A closed box without the
        // focus ignores the wheel.
        MoveSelection(h, s, static_cast<short>(HIWORD(w)) > 0 ? cur - 1 : cur + 1);
      }
      return 0;
    case WM_SETTEXT:
      if (s->edit) {
        s->settingText = true;
        LRESULT r = SendMessage(s->edit, WM_SETTEXT, w, l);
        s->settingText = false;
        return r;
      } else {
        // Without an edit, setting the text means selecting the item with exactly that text. If
        // there is none, the selection stays and CB_ERR is returned.
        int i = static_cast<int>(L(s->list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), l));
        if (i == LB_ERR) return CB_ERR;
        L(s->list, LB_SETCURSEL, static_cast<WPARAM>(i));
        Redraw(h);
        return TRUE;
      }
    case WM_GETTEXT: {
      if (s->edit) return SendMessage(s->edit, WM_GETTEXT, w, l);
      if (!w || !l) return 0;
      int cur = CurSel(s);
      std::string t = cur >= 0 ? ItemText(s, cur) : std::string();
      // w counts the terminating zero: a buffer of 5 takes at most 4 bytes of text.
      size_t n = Boundary(t, std::min(t.size(), static_cast<size_t>(w - 1)));
      std::copy(t.begin(), t.begin() + static_cast<long>(n), reinterpret_cast<char*>(l));
      reinterpret_cast<char*>(l)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      if (s->edit) return SendMessage(s->edit, WM_GETTEXTLENGTH, 0, 0);
      int cur = CurSel(s);
      return cur >= 0 ? L(s->list, LB_GETTEXTLEN, static_cast<WPARAM>(cur)) : 0;
    }
    case WM_CLEAR:
    case WM_COPY:
    case WM_CUT:
    case WM_PASTE:
      return s->edit ? SendMessage(s->edit, msg, w, l) : 0;
    // ---- The combo box's own messages.
    case CB_SETCURSEL: {
      int i = static_cast<int>(w);
      LRESULT r = L(s->list, LB_SETCURSEL, w);
      // LB_SETCURSEL answers LB_ERR for -1 even though it clears the selection, so a negative
      // index is tested separately to empty the field as well. No notification is sent, as the
      // program made the change itself.
      if (i < 0 || r != LB_ERR) ShowCurrent(h, s);
      return r;
    }
    case CB_GETCURSEL:
      return CurSel(s);
    case CB_SELECTSTRING: {
      int i = static_cast<int>(L(s->list, LB_FINDSTRING, w, l));
      if (i == LB_ERR) return CB_ERR;
      L(s->list, LB_SETCURSEL, static_cast<WPARAM>(i));
      ShowCurrent(h, s);
      return i;
    }
    case CB_RESETCONTENT:
      L(s->list, LB_RESETCONTENT);
      // Emptying the list can make owner-draw parents handle WM_DELETEITEM, so the state is
      // fetched again.
      if ((s = StateOf<ComboState>(h))) {
        if (s->edit) SetEditText(h, s, std::string());
        Redraw(h);
      }
      return CB_OKAY;
    case CB_SHOWDROPDOWN:
      if (w) DropDown(h, s);
      else CloseUp(h, s, true);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s->dropped;
    case CB_SETITEMHEIGHT: {
      int i = static_cast<int>(w);
      int hgt = static_cast<int>(l);
      // Heights from 1 to 255 are accepted. Index -1 means the selection field; other indexes go
      // to the list.
      if (hgt <= 0 || hgt > 255) return CB_ERR;
      if (i == -1) {
        s->fieldItemHeight = hgt;
        if (Kind(h) != CBS_SIMPLE) {
          RECT wr;
          GetWindowRect(h, &wr);
          SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, FieldWindowHeight(s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Layout(h, s);
        Redraw(h);
        return CB_OKAY;
      }
      return L(s->list, LB_SETITEMHEIGHT, w, MAKELPARAM(hgt, 0)) == LB_ERR ? CB_ERR : CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
      if (static_cast<int>(w) == -1) return s->fieldItemHeight;
      return L(s->list, LB_GETITEMHEIGHT, w);
    case CB_SETDROPPEDWIDTH: {
      RECT wr;
      GetWindowRect(h, &wr);
      s->dropWidth = static_cast<int>(w);
      // The answer is the width that will be used: asking for 50 on a box 120 wide gives 120. A
      // list already down keeps its width until it is next opened.
      return std::max<int>(s->dropWidth, wr.right - wr.left);
    }
    case CB_GETDROPPEDWIDTH: {
      RECT wr;
      GetWindowRect(h, &wr);
      return std::max<int>(s->dropWidth, wr.right - wr.left);
    }
    case CB_GETDROPPEDCONTROLRECT: {
      RECT* r = reinterpret_cast<RECT*>(l);
      if (!r) return FALSE;
      GetWindowRect(h, r);
      r->right = r->left + std::max<int>(s->dropWidth, r->right - r->left);
      // Uses the nominal dropHeight below the field: 24 plus 176 gives 200, even where DropDown
      // would shrink the list or open it above.
      if (Kind(h) != CBS_SIMPLE) r->bottom += s->dropHeight;
      return TRUE;
    }
    case CB_LIMITTEXT:
      if (!s->edit) return CB_ERR;
      SendMessage(s->edit, EM_LIMITTEXT, w, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (!s->edit) return CB_ERR;
      return SendMessage(s->edit, EM_GETSEL, w, l);
    case CB_SETEDITSEL:
      if (!s->edit) return CB_ERR;
      // Both halves go through short so that 0xFFFF becomes -1 again; a start of 0 with an end of
      // -1 selects everything.
      SendMessage(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(l))),
                  static_cast<LPARAM>(static_cast<short>(HIWORD(l))));
      return TRUE;
    case CB_SETEXTENDEDUI:
      s->extendedUI = w != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return s->extendedUI;
    case CB_DIR:
      return CB_ERR;
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

bool ComboDropped(HWND combo) {
  ComboState* s = StateOf<ComboState>(combo);
  return s && s->dropped;
}

// Entry for events of the list part. A click or a cancel closes the list. A mere selection change
// updates the field, and is reported to the parent right away for a simple box, while a drop-down
// box waits for CloseUp.
LRESULT ComboListEvent(HWND combo, UINT what, int index) {
  ComboState* s = StateOf<ComboState>(combo);
  if (!s) return 0;
  switch (what) {
    case kComboListClicked:
      if (index >= 0) L(s->list, LB_SETCURSEL, static_cast<WPARAM>(index));
      ShowCurrent(combo, s);
      CloseUp(combo, s, true);
      return 0;
    case kComboListCancel:
      CloseUp(combo, s, false);
      return 0;
    case kComboListSelected:
      if (Kind(combo) == CBS_SIMPLE) {
        ShowCurrent(combo, s);
        NotifyCombo(combo, CBN_SELENDOK);
        if ((s = StateOf<ComboState>(combo))) NotifyCombo(combo, CBN_SELCHANGE);
      } else if (s->dropped) {
        ShowCurrent(combo, s);
      }
      return 0;
    case kComboListDblClk:
      NotifyCombo(combo, CBN_DBLCLK);
      return 0;
    default:
      return 0;
  }
}

// CS_DBLCLKS makes a fast second click arrive as WM_LBUTTONDBLCLK, which ComboProc treats like a
// normal press.
void RegisterComboClass() { RegisterControlClass("ComboBox", &ComboProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace qelctl

using namespace qelctl;

IMPLEMENT_DYNAMIC(CComboBox, CQelControl)

CComboBox::CComboBox() { EnsureClasses(); }
BOOL CComboBox::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  EnsureClasses();
  return CWnd::Create("ComboBox", nullptr, style, rc, parent, id);
}

// The casts let integers and pointers share one macro. A negative int is sign-extended, so -1
// arrives in ComboProc as -1.
#define QEL_CB(msg, w, l) ::SendMessage(m_hWnd, msg, (WPARAM)(w), (LPARAM)(l))
int CComboBox::GetCount() const { return static_cast<int>(QEL_CB(CB_GETCOUNT, 0, 0)); }
int CComboBox::GetCurSel() const { return static_cast<int>(QEL_CB(CB_GETCURSEL, 0, 0)); }
int CComboBox::SetCurSel(int i) { return static_cast<int>(QEL_CB(CB_SETCURSEL, i, 0)); }
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(QEL_CB(CB_GETEDITSEL, 0, 0)); }
BOOL CComboBox::LimitText(int n) { return static_cast<BOOL>(QEL_CB(CB_LIMITTEXT, n, 0)); }
// MAKELONG keeps 16 bits of each position and ComboProc reads them as signed, so positions above
// 32767 cannot be expressed.
BOOL CComboBox::SetEditSel(int a, int b) { return static_cast<BOOL>(QEL_CB(CB_SETEDITSEL, 0, MAKELONG(a, b))); }
DWORD_PTR CComboBox::GetItemData(int i) const { return static_cast<DWORD_PTR>(QEL_CB(CB_GETITEMDATA, i, 0)); }
int CComboBox::SetItemData(int i, DWORD_PTR d) { return static_cast<int>(QEL_CB(CB_SETITEMDATA, i, d)); }
void* CComboBox::GetItemDataPtr(int i) const { return reinterpret_cast<void*>(GetItemData(i)); }
int CComboBox::SetItemDataPtr(int i, void* p) { return SetItemData(i, reinterpret_cast<DWORD_PTR>(p)); }
// The caller's buffer needs room for GetLBTextLen(i) + 1 bytes, as no size is passed.
int CComboBox::GetLBText(int i, LPSTR buf) const { return static_cast<int>(QEL_CB(CB_GETLBTEXT, i, buf)); }
void CComboBox::GetLBText(int i, CString& out) const {
  int n = GetLBTextLen(i);
  if (n == CB_ERR) {
    out.Empty();
    return;
  }
  // CString keeps one extra byte for the terminator, so a length of n is enough for LB_GETTEXT.
  // Passing n to ReleaseBuffer sets the length without searching for a zero.
  LPSTR buf = out.GetBufferSetLength(n);
  QEL_CB(CB_GETLBTEXT, i, buf);
  out.ReleaseBuffer(n);
}
int CComboBox::GetLBTextLen(int i) const { return static_cast<int>(QEL_CB(CB_GETLBTEXTLEN, i, 0)); }
int CComboBox::SetItemHeight(int i, UINT cy) { return static_cast<int>(QEL_CB(CB_SETITEMHEIGHT, i, cy)); }
int CComboBox::GetItemHeight(int i) const { return static_cast<int>(QEL_CB(CB_GETITEMHEIGHT, i, 0)); }
int CComboBox::FindStringExact(int after, LPCSTR s) const { return static_cast<int>(QEL_CB(CB_FINDSTRINGEXACT, after, s)); }
int CComboBox::SetExtendedUI(BOOL b) { return static_cast<int>(QEL_CB(CB_SETEXTENDEDUI, b, 0)); }
BOOL CComboBox::GetExtendedUI() const { return static_cast<BOOL>(QEL_CB(CB_GETEXTENDEDUI, 0, 0)); }
void CComboBox::GetDroppedControlRect(LPRECT r) const { QEL_CB(CB_GETDROPPEDCONTROLRECT, 0, r); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(QEL_CB(CB_GETDROPPEDSTATE, 0, 0)); }
int CComboBox::GetDroppedWidth() const { return static_cast<int>(QEL_CB(CB_GETDROPPEDWIDTH, 0, 0)); }
int CComboBox::SetDroppedWidth(UINT w) { return static_cast<int>(QEL_CB(CB_SETDROPPEDWIDTH, w, 0)); }
int CComboBox::GetHorizontalExtent() const { return static_cast<int>(QEL_CB(CB_GETHORIZONTALEXTENT, 0, 0)); }
void CComboBox::SetHorizontalExtent(UINT n) { QEL_CB(CB_SETHORIZONTALEXTENT, n, 0); }
int CComboBox::GetTopIndex() const { return static_cast<int>(QEL_CB(CB_GETTOPINDEX, 0, 0)); }
int CComboBox::SetTopIndex(int i) { return static_cast<int>(QEL_CB(CB_SETTOPINDEX, i, 0)); }
void CComboBox::ShowDropDown(BOOL b) { QEL_CB(CB_SHOWDROPDOWN, b, 0); }
int CComboBox::AddString(LPCSTR s) { return static_cast<int>(QEL_CB(CB_ADDSTRING, 0, s)); }
int CComboBox::DeleteString(UINT i) { return static_cast<int>(QEL_CB(CB_DELETESTRING, i, 0)); }
int CComboBox::InsertString(int i, LPCSTR s) { return static_cast<int>(QEL_CB(CB_INSERTSTRING, i, s)); }
void CComboBox::ResetContent() { QEL_CB(CB_RESETCONTENT, 0, 0); }
int CComboBox::FindString(int after, LPCSTR s) const { return static_cast<int>(QEL_CB(CB_FINDSTRING, after, s)); }
int CComboBox::SelectString(int after, LPCSTR s) { return static_cast<int>(QEL_CB(CB_SELECTSTRING, after, s)); }
void CComboBox::Clear() { QEL_CB(WM_CLEAR, 0, 0); }
void CComboBox::Copy() { QEL_CB(WM_COPY, 0, 0); }
void CComboBox::Cut() { QEL_CB(WM_CUT, 0, 0); }
void CComboBox::Paste() { QEL_CB(WM_PASTE, 0, 0); }
#undef QEL_CB
// These four do nothing by default; a derived owner-drawn class overrides those it needs.
// CompareItem's 0 means "equal", which gives a sorted box no order.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

// Gives the owner-draw messages to this object first and leaves the rest to the base class. A null
// pResult is replaced by a local, so both can store an answer without checking.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT dummy = 0;
  if (!pResult) pResult = &dummy;
  if (qelctl::ReflectOwnerDraw(this, message, lParam, pResult)) return TRUE;
  return CQelControl::OnChildNotify(message, wParam, lParam, pResult);
}

// Runs during static initialisation and ties the class name to a factory. Each call makes a new
// object that nothing here deletes.
static QelControlRegistrar s_comboReg("ComboBox", []() -> CWnd* { return new CComboBox; });
