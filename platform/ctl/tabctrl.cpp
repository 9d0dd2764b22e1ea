// The tab control ("SysTabControl32"): a row of tabs over a raised panel, images, item data,
// selection by mouse and keys through TCN_SELCHANGING / TCN_SELCHANGE, owner-drawn tabs, the
// display area; and CTabCtrl.
#include <algorithm>
#include <vector>

#include "platform/ctl/cmnimpl.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctlfactory.h"

namespace qelcmn {
namespace {

struct TabItem {
  std::string text;
  int image = -1;
  LPARAM lParam = 0;
  DWORD state = 0;
};

// State of one tab window, reached through S(h). cur and focus are indexes into items, -1 when no
// tab has that role, so inserting and deleting must shift both along with the items. images is
// borrowed: nothing here destroys the list, so the program has to keep it alive while the control
// draws from it.
struct Tabs {
  std::vector<TabItem> items;
  int cur = -1;
  int focus = -1;
  HIMAGELIST images = nullptr;
  SIZE itemSize{0, 0};     // TCM_SETITEMSIZE (fixed width / height)
  SIZE padding{6, 3};
  // -1 means no minimum was set; Layout treats it as 0, and the first TCM_SETMINTABWIDTH returns
  // it as the old value.
  int minWidth = -1;
};

Tabs* S(HWND h) { return qelctl::StateOf<Tabs>(h); }
DWORD Style(HWND h) { return qelctl::Style(h); }

// A height set through TCM_SETITEMSIZE wins outright. Otherwise the taller of text and icon
// counts, both with padding above and below, plus 1: a 13-pixel line and a 16-pixel icon with
// padding 3 give max(19, 22) + 1 = 23.
int TabHeight(HWND h, const Tabs* s) {
  if (s->itemSize.cy > 0) return s->itemSize.cy;
  int hgt = qelctl::LineHeight(qelctl::FontOf(h)) + 2 * s->padding.cy;
  int cx = 0, cy = 0;
  if (s->images) ImageList_GetIconSize(s->images, &cx, &cy);
  return std::max(hgt, cy + 2 * s->padding.cy) + 1;
}

// Item rectangles: the row starts 2 pixels in; the selected tab stands 2 pixels out of it.
std::vector<RECT> Layout(HWND h, const Tabs* s) {
  // Worked out afresh on each call from style, font and items, with nothing cached, so a message
  // that changes one of these needs no more than an invalidate. The result holds one rectangle per
  // item in the same order, which lets callers use one index for both.
  std::vector<RECT> out;
  RECT cl = qelctl::ClientRect(h);
  const bool bottom = (Style(h) & TCS_BOTTOM) != 0;
  const bool buttons = (Style(h) & TCS_BUTTONS) != 0;
  int hgt = TabHeight(h, s);
  int y = bottom ? cl.bottom - hgt - 2 : 2;
  int x = 2;
  HFONT font = qelctl::FontOf(h);
  int cx = 0, cy = 0;
  if (s->images) ImageList_GetIconSize(s->images, &cx, &cy);
  int minW = s->minWidth >= 0 ? s->minWidth : 0;
  for (const TabItem& it : s->items) {
    int w;
    // A fixed width needs both the style and a width above 0; failing either, the tab is measured.
    // minWidth applies to measured tabs alone.
    if ((Style(h) & TCS_FIXEDWIDTH) && s->itemSize.cx > 0) {
      w = s->itemSize.cx;
    } else {
      w = qelctl::TextWidth(font, it.text) + 2 * s->padding.cx;
      if (s->images && it.image >= 0) w += cx + 3;
      w = std::max(w, minW);
    }
    out.push_back(RECT{x, y, x + w, y + hgt});
    // Tabs touch, buttons stand 3 pixels apart: after a first item 50 wide at x = 2, the second
    // starts at 52, or at 55 with TCS_BUTTONS.
    x += w + (buttons ? 3 : 0);
  }
  return out;
}

// The 2 added to the tab height is the gap the row keeps from the window's edge, so the panel
// starts just where the tabs end: a tab height of 20 puts its top at 22. Buttons have no panel and
// get an empty rectangle.
RECT PanelRect(HWND h, const Tabs* s) {
  RECT cl = qelctl::ClientRect(h);
  int hgt = TabHeight(h, s) + 2;
  if (Style(h) & TCS_BUTTONS) return RECT{0, 0, 0, 0};
  if (Style(h) & TCS_BOTTOM) return RECT{0, 0, cl.right, cl.bottom - hgt};
  return RECT{0, hgt, cl.right, cl.bottom};
}

int HitTest(HWND h, const Tabs* s, POINT p, UINT* flags) {
  std::vector<RECT> rects = Layout(h, s);
  for (size_t i = 0; i < rects.size(); ++i) {
    RECT r = rects[i];
    // The same enlargement as in Paint, so that the standing-out part of the selected tab answers
    // too. Where it overlaps a neighbour, the lower index is met first and wins.
    if (static_cast<int>(i) == s->cur && !(Style(h) & TCS_BUTTONS)) InflateRect(&r, 2, 2);
    if (PtInRect(&r, p)) {
      if (flags) *flags = TCHT_ONITEMLABEL;
      return static_cast<int>(i);
    }
  }
  if (flags) *flags = TCHT_NOWHERE;
  return -1;
}

// A change of the selection by the user: the parent may refuse it.
bool UserSelect(HWND h, int i) {
  // The shared path of mouse, keys and TCM_SETCURFOCUS. It returns false and leaves the selection
  // alone when the index is out of range, is already selected, or the parent answers
  // TCN_SELCHANGING with nonzero.
  Tabs* s = S(h);
  if (!s || i < 0 || i >= static_cast<int>(s->items.size()) || i == s->cur) return false;
  NMHDR nm{};
  if (SendNotify(h, &nm, TCN_SELCHANGING)) return false;
  // The handler may have destroyed the window or removed tabs, so both the state and the index are
  // tested again before they are used.
  if (!(s = S(h)) || i >= static_cast<int>(s->items.size())) return false;
  // Stored before TCN_SELCHANGE goes out, so a handler that asks TCM_GETCURSEL already gets the
  // new tab.
  s->cur = s->focus = i;
  InvalidateRect(h, nullptr, TRUE);
  SendNotify(h, &nm, TCN_SELCHANGE);
  return true;
}

void Paint(HWND h, Tabs* s) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(h, &ps);
  CDC* dc = CDC::FromHandle(hdc);
  RECT cl = qelctl::ClientRect(h);
  HBRUSH br = qelctl::CtlColor(h, hdc, WM_CTLCOLORDLG);
  // Asking for the brush can run the parent's code, hence the state is fetched anew. The early way
  // out still has to pair BeginPaint with EndPaint.
  if (!(s = S(h))) {
    EndPaint(h, &ps);
    return;
  }
  qelctl::PaintBackground(h, dc, br, cl);
  HGDIOBJ oldFont = SelectObject(hdc, qelctl::FontOf(h));
  const DWORD style = Style(h);
  const bool buttons = (style & TCS_BUTTONS) != 0, bottom = (style & TCS_BOTTOM) != 0;
  if (!buttons) {
    // The panel goes first because the selected tab must cover its edge. With a tab height of 20
    // the tab spans y 2 to 22, grows to 0 to 24, and so hides the 2-pixel edge that starts at 22;
    // drawn the other way round, a line would cut the tab from its panel.
    RECT panel = PanelRect(h, s);
    dc->DrawEdge(&panel, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  std::vector<RECT> rects = Layout(h, s);
  int cx = 0, cy = 0;
  if (s->images) ImageList_GetIconSize(s->images, &cx, &cy);
  for (size_t i = 0; i < rects.size(); ++i) {
    const TabItem& it = s->items[i];
    bool sel = static_cast<int>(i) == s->cur;
    RECT r = rects[i];
    if (sel && !buttons) InflateRect(&r, 2, 2);
    if (style & TCS_OWNERDRAWFIXED) {
      qelctl::SendDrawItem(h, ODT_TAB, static_cast<UINT>(i), ODA_DRAWENTIRE, sel ? ODS_SELECTED : 0, hdc, r,
                           static_cast<ULONG_PTR>(it.lParam), h);
      // The parent drew the item in its own code and may have destroyed the window there. The
      // steps after the loop use hdc and h but not the state, so leaving by break is enough.
      if (!(s = S(h))) break;
      continue;
    }
    dc->FillSolidRect(&r, qelctl::Sys(COLOR_BTNFACE));
    RECT e = r;
    if (buttons) dc->DrawEdge(&e, sel ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    else dc->DrawEdge(&e, EDGE_RAISED, (bottom ? BF_BOTTOM : BF_TOP) | BF_LEFT | BF_RIGHT | BF_SOFT);
    RECT tr{r.left + s->padding.cx, r.top, r.right - s->padding.cx, r.bottom};
    // The selected tab's label moves 1 pixel away from the panel, following the raised tab.
    if (sel && !buttons) OffsetRect(&tr, 0, bottom ? 1 : -1);
    if (s->images && it.image >= 0) {
      ImageList_Draw(s->images, it.image, hdc, tr.left, (tr.top + tr.bottom - cy) / 2, ILD_TRANSPARENT);
      tr.left += cx + 3;
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(qelctl::Sys(COLOR_BTNTEXT));
    dc->DrawText(it.text.c_str(), static_cast<int>(it.text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    if (sel && GetFocus() == h) {
      RECT f = r;
      InflateRect(&f, -3, -3);
      dc->DrawFocusRect(&f);
    }
  }
  SelectObject(hdc, oldFont);
  EndPaint(h, &ps);
}

// Writes just the fields the caller's mask names and leaves the others as they were; the state is
// cut down to the bits of dwStateMask.
void FillItem(const TabItem& it, TCITEMA* out) {
  if ((out->mask & TCIF_TEXT) && out->pszText) CopyText(it.text, out->pszText, out->cchTextMax);
  if (out->mask & TCIF_IMAGE) out->iImage = it.image;
  if (out->mask & TCIF_PARAM) out->lParam = it.lParam;
  if (out->mask & TCIF_STATE) out->dwState = it.state & out->dwStateMask;
}

void ApplyItem(TabItem& it, const TCITEMA* in) {
  if ((in->mask & TCIF_TEXT) && in->pszText) it.text = in->pszText;
  if (in->mask & TCIF_IMAGE) it.image = in->iImage;
  if (in->mask & TCIF_PARAM) it.lParam = in->lParam;
  // Bits inside dwStateMask come from the caller, the others stay. State 5 with mask 3 and new
  // bits 2 becomes (5 & ~3) | (2 & 3) = 6.
  if (in->mask & TCIF_STATE) it.state = (it.state & ~in->dwStateMask) | (in->dwState & in->dwStateMask);
}

LRESULT TabProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  Tabs* s = qelctl::EnterControlProc<Tabs>(h, msg, w, l, &answer);
  if (!s) return answer;
  // The count on entry. A case that calls out to the parent must read items.size() again, as
  // WM_KEYDOWN does.
  const int n = static_cast<int>(s->items.size());
  switch (msg) {
    case WM_PAINT: Paint(h, s); return 0;
    // Reports the background as erased, since Paint fills it itself; erasing here as well would
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
    case WM_SETFONT:
      if (msg == WM_SETFONT) DefWindowProc(h, msg, w, l);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      // Without this answer a dialog would take the arrow keys for moving between its controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      int i = HitTest(h, s, p, nullptr);
      // The tab is found before the focus moves. SetFocus runs other windows' handlers, so s is
      // not used after it; UserSelect fetches the state and checks the index itself.
      if (!(Style(h) & TCS_FOCUSNEVER) && GetFocus() != h) SetFocus(h);
      if (i >= 0) UserSelect(h, i);
      return 0;
    }
    case WM_LBUTTONUP: {
      NMHDR nm{};
      SendNotify(h, &nm, NM_CLICK);
      return 0;
    }
    case WM_RBUTTONUP: {
      NMHDR nm{};
      if (SendNotify(h, &nm, NM_RCLICK)) return 0;
      return DefWindowProc(h, msg, w, l);
    }
    case WM_KEYDOWN: {
      NMTCKEYDOWN kd{};
      kd.wVKey = static_cast<WORD>(w);
      SendNotify(h, &kd.hdr, TCN_KEYDOWN);
      if (!(s = S(h))) return 0;
      if (w == VK_LEFT && s->cur > 0) UserSelect(h, s->cur - 1);
      else if (w == VK_RIGHT && s->cur + 1 < static_cast<int>(s->items.size())) UserSelect(h, s->cur + 1);
      else if (w == VK_HOME && !s->items.empty()) UserSelect(h, 0);
      else if (w == VK_END && !s->items.empty()) UserSelect(h, static_cast<int>(s->items.size()) - 1);
      return 0;
    }
    case TCM_GETITEMCOUNT: return n;
    case TCM_INSERTITEMA: {
      auto* in = reinterpret_cast<const TCITEMA*>(l);
      if (!in) return -1;
      // Out-of-range positions are moved to the nearest end: -1 inserts at the front, a too large
      // index appends.
      int at = std::clamp(static_cast<int>(w), 0, n);
      TabItem it;
      ApplyItem(it, in);
      s->items.insert(s->items.begin() + at, it);
      // Keeps the selection on the same tab: with tab 1 selected, an insert at 0 makes it 2. No
      // notification is sent, not even when the first tab becomes selected below.
      if (s->cur >= at) ++s->cur;
      if (s->cur < 0) s->cur = 0;  // the first tab is selected
      if (s->focus >= at) ++s->focus;
      InvalidateRect(h, nullptr, TRUE);
      return at;
    }
    case TCM_DELETEITEM: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= n) return FALSE;
      s->items.erase(s->items.begin() + i);
      // Deleting the selected tab leaves none selected, and the parent is not told; the program
      // has to select another. Deleting an earlier one moves the index down, as from 3 to 2.
      if (s->cur == i) s->cur = -1;
      else if (s->cur > i) --s->cur;
      if (s->focus == i) s->focus = -1;
      else if (s->focus > i) --s->focus;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      s->items.clear();
      s->cur = s->focus = -1;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEMA: {
      auto* out = reinterpret_cast<TCITEMA*>(l);
      if (!out || static_cast<int>(w) < 0 || static_cast<int>(w) >= n) return FALSE;
      FillItem(s->items[w], out);
      return TRUE;
    }
    case TCM_SETITEMA: {
      auto* in = reinterpret_cast<const TCITEMA*>(l);
      if (!in || static_cast<int>(w) < 0 || static_cast<int>(w) >= n) return FALSE;
      ApplyItem(s->items[w], in);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TCM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(l);
      if (!r || static_cast<int>(w) < 0 || static_cast<int>(w) >= n) return FALSE;
      *r = Layout(h, s)[w];
      return TRUE;
    }
    case TCM_GETCURSEL: return s->cur;
    case TCM_SETCURSEL: {
      int i = static_cast<int>(w);
      // -1 is the answer for a bad index and also for a valid one when nothing was selected
      // before. This message changes the selection without asking or telling the parent, unlike
      // UserSelect.
      if (i < 0 || i >= n) return -1;
      int old = s->cur;
      s->cur = s->focus = i;
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case TCM_GETCURFOCUS: return s->focus;
    case TCM_SETCURFOCUS:
      if (static_cast<int>(w) >= 0 && static_cast<int>(w) < n) UserSelect(h, static_cast<int>(w));
      return 0;
    case TCM_HITTEST: {
      auto* hi = reinterpret_cast<TCHITTESTINFO*>(l);
      return hi ? HitTest(h, s, hi->pt, &hi->flags) : -1;
    }
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<RECT*>(l);
      if (!r) return 0;
      // Nonzero w turns a display area into the window rectangle around it, zero does the reverse.
      // With a tab height of 20, hgt is 22 and the window {0, 0, 200, 100} gives {2, 24, 198, 98};
      // the other direction leads back to the same window.
      int hgt = TabHeight(h, s) + 2;
      const bool bottom = (Style(h) & TCS_BOTTOM) != 0;
      // The panel's raised edge takes 2 pixels on each side of the display area.
      if (w) {
        InflateRect(r, 2, 2);
        if (bottom) r->bottom += hgt;
        else r->top -= hgt;
      } else {
        InflateRect(r, -2, -2);
        if (bottom) r->bottom -= hgt;
        else r->top += hgt;
      }
      return 0;
    }
    case TCM_SETITEMSIZE: {
      // Must be read before itemSize is replaced, because TabHeight takes the height from it.
      SIZE old{s->itemSize.cx > 0 ? s->itemSize.cx : 0, TabHeight(h, s)};
      s->itemSize = SIZE{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
      InvalidateRect(h, nullptr, TRUE);
      return MAKELONG(old.cx, old.cy);
    }
    case TCM_SETPADDING:
      s->padding = SIZE{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case TCM_SETMINTABWIDTH: {
      int old = s->minWidth;
      s->minWidth = static_cast<int>(l);
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case TCM_GETROWCOUNT:
      // Layout puts the tabs in a single row whatever the window's width.
      return 1;
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = s->images;
      s->images = reinterpret_cast<HIMAGELIST>(l);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

void RegisterTabClass() { qelctl::RegisterControlClass(WC_TABCONTROLA, &TabProc, CS_DBLCLKS); }

}  // namespace qelcmn

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CTabCtrl, CQelControl)

namespace {
LRESULT Send(const CTabCtrl* c, UINT m, WPARAM w = 0, LPARAM l = 0) { return ::SendMessage(c->m_hWnd, m, w, l); }
}  // namespace

// Has the common control classes registered as soon as a wrapper exists, before a window of the
// class is made.
CTabCtrl::CTabCtrl() { qelcmn::EnsureCommonClasses(); }

BOOL CTabCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  qelcmn::EnsureCommonClasses();
  return CWnd::Create(WC_TABCONTROLA, nullptr, style, rc, parent, id);
}

LONG CTabCtrl::InsertItem(int i, TCITEM* item) {
  return static_cast<LONG>(Send(this, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item)));
}
LONG CTabCtrl::InsertItem(int i, LPCSTR text) { return InsertItem(TCIF_TEXT, i, text, 0, 0); }
LONG CTabCtrl::InsertItem(int i, LPCSTR text, int image) { return InsertItem(TCIF_TEXT | TCIF_IMAGE, i, text, image, 0); }
LONG CTabCtrl::InsertItem(UINT mask, int i, LPCSTR text, int image, LPARAM lParam) {
  TCITEM it{};
  it.mask = mask;
  // The cast is harmless for the caller's text: inserting reads it and stores a copy in the tab.
  it.pszText = const_cast<LPSTR>(text);
  it.iImage = image;
  it.lParam = lParam;
  return InsertItem(i, &it);
}
BOOL CTabCtrl::DeleteItem(int i) { return static_cast<BOOL>(Send(this, TCM_DELETEITEM, static_cast<WPARAM>(i))); }
BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(Send(this, TCM_DELETEALLITEMS)); }
int CTabCtrl::GetItemCount() const { return static_cast<int>(Send(this, TCM_GETITEMCOUNT)); }
BOOL CTabCtrl::GetItem(int i, TCITEM* item) const {
  return static_cast<BOOL>(Send(this, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item)));
}
BOOL CTabCtrl::SetItem(int i, TCITEM* item) {
  return static_cast<BOOL>(Send(this, TCM_SETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item)));
}
int CTabCtrl::GetCurSel() const { return static_cast<int>(Send(this, TCM_GETCURSEL)); }
int CTabCtrl::SetCurSel(int i) { return static_cast<int>(Send(this, TCM_SETCURSEL, static_cast<WPARAM>(i))); }
int CTabCtrl::GetCurFocus() const { return static_cast<int>(Send(this, TCM_GETCURFOCUS)); }
void CTabCtrl::SetCurFocus(int i) { Send(this, TCM_SETCURFOCUS, static_cast<WPARAM>(i)); }
BOOL CTabCtrl::GetItemRect(int i, LPRECT rc) const {
  return static_cast<BOOL>(Send(this, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(rc)));
}
int CTabCtrl::HitTest(TCHITTESTINFO* hi) const { return static_cast<int>(Send(this, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(hi))); }
void CTabCtrl::AdjustRect(BOOL larger, LPRECT rc) { Send(this, TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rc)); }
CSize CTabCtrl::SetItemSize(CSize size) {
  // The old size comes back packed, width in the low word and height in the high word. The width
  // is 0 when no fixed width was set.
  DWORD r = static_cast<DWORD>(Send(this, TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy)));
  return CSize(LOWORD(r), HIWORD(r));
}
void CTabCtrl::SetPadding(CSize size) { Send(this, TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
int CTabCtrl::SetMinTabWidth(int cx) { return static_cast<int>(Send(this, TCM_SETMINTABWIDTH, 0, cx)); }
int CTabCtrl::GetRowCount() const { return static_cast<int>(Send(this, TCM_GETROWCOUNT)); }
CImageList* CTabCtrl::SetImageList(CImageList* list) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      Send(this, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}
CImageList* CTabCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(Send(this, TCM_GETIMAGELIST)));
}
// Does nothing here; a derived class overrides it to draw tabs of a TCS_OWNERDRAWFIXED control.
void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    // Reflected handlers get the draw request first, and DrawItem runs when none of them took it.
    // Either way the message counts as handled, so the parent does no drawing of its own.
    if (QelReflectChildNotify(this, message, w, l, result)) return TRUE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(l));
    return TRUE;
  }
  return CQelControl::OnChildNotify(message, w, l, result);
}

// Ties the window class name to a function that makes a new CTabCtrl, so that a wrapper can be
// created from the class name alone.
static QelControlRegistrar s_tabReg(WC_TABCONTROLA, []() -> CWnd* { return new CTabCtrl; });
