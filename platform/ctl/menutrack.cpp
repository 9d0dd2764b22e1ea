// Popup menus: the popup menu window ("#32768") with its layout, columns and item drawing
// (owner-drawn items through WM_MEASUREITEM / WM_DRAWITEM), and the menu loop of TrackPopupMenu
// and of the frame's menu bar, with mouse, keys, sub-menus and the scripted answers of tests.
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "platform/ctl/menuimpl.h"
#include "platform/ctl/menutest.h"
#include "platform/docview/frame.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/inputmap.h"
#include "platform/wnd/windc.h"

namespace qelmenu {
namespace {

constexpr UINT_PTR kOpenTimer = 0x7E11;   // opens the sub-menu under the pointer
constexpr UINT kOpenDelay = 400;          // the platform's menu show delay
constexpr int kSeparatorHeight = 9;
// The gap lies to the left of a column started by MFT_MENUBARBREAK. PaintPopup draws its two-pixel
// line in the middle of it, at left - 4 and left - 3 of the column's items.
constexpr int kBarBreakGap = 6;
constexpr int kCheckColumn = 18;          // check mark column at the left of popup items
constexpr int kArrowColumn = 16;          // sub-menu arrow column at the right
constexpr int kAccelGap = 12;
constexpr DWORD kPopupStyle = WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS;
constexpr DWORD kPopupExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

// Either flag is enough: a disabled item that is not greyed is drawn as grey and cannot be chosen
// either.
bool Grey(const Item& it) { return (it.state & (MF_GRAYED | MF_DISABLED)) != 0; }
// Grey items pass, so the highlight can rest on them; Execute is what refuses to run them.
bool Selectable(const Item& it) { return !(it.type & MFT_SEPARATOR); }

COLORREF Sys(int i) { return GetSysColor(i); }

// ---- Layout of a popup: item rectangles (client coordinates) in columns; the client size.
SIZE LayoutPopup(HWND owner, Menu* m) {
  HDC mdc = GetDC(nullptr);
  HGDIOBJ oldFont = SelectObject(mdc, MenuFont());
  TEXTMETRICA tm{};
  GetTextMetricsA(mdc, &tm);
  const int textH = std::max<int>(tm.tmHeight + 4, 18);
  // A column holds the items from first up to, but not including, last; x already includes the gap
  // of a bar break.
  struct Col {
    size_t first, last;
    int x, width, height;
    bool barBreak;
  };
  std::vector<Col> cols;
  int x = 0;
  size_t start = 0;
  // The loop runs one step past the last item so that the final column is closed too, and the size
  // test comes first so that items[i] is not read there. With 5 items and a break on item 3, i = 3
  // closes the column 0..2 and i = 5 closes 3..4. A break flag on the first item of a column is
  // ignored by i > start, as it would close an empty column.
  for (size_t i = 0; i <= m->items.size(); ++i) {
    bool brk = i == m->items.size() ||
               (i > start && (m->items[i].type & (MFT_MENUBREAK | MFT_MENUBARBREAK)));
    if (!brk) continue;
    Col c{start, i, x, 0, 0, false};
    if (start < m->items.size()) c.barBreak = start > 0 && (m->items[start].type & MFT_MENUBARBREAK);
    if (c.barBreak) c.x += kBarBreakGap;
    // Widths: text and accelerator columns, owner-drawn items as measured.
    int textW = 0, accelW = 0, fixedW = 0, y = 0;
    for (size_t k = start; k < i; ++k) {
      Item& it = m->items[k];
      int h = textH;
      if (it.type & MFT_OWNERDRAW) {
        int w = 0;
        // The owner is asked for the size here, with WM_MEASUREITEM or through the menu object,
        // each time the popup is laid out.
        MeasureOwnerDrawn(owner, m->handle, it, false, &w, &h);
        // The platform gives an owner-drawn item a check-mark width beside what it measured.
        fixedW = std::max(fixedW, w + GetSystemMetrics(SM_CXMENUCHECK) - 1);
      } else if (it.type & MFT_SEPARATOR) {
        h = kSeparatorHeight;
      } else if (it.type & MFT_BITMAP) {
        BITMAP bm{};
        if (it.bmpItem && GetObjectA(it.bmpItem, sizeof bm, &bm)) {
          h = std::max<int>(bm.bmHeight, 1);
          fixedW = std::max<int>(fixedW, bm.bmWidth + kCheckColumn);
        }
      } else {
        SIZE s{};
        std::string t = TextPart(it.text), a = AccelPart(it.text);
        // Without its mnemonic marks.
        std::string shown;
        // A '&' is dropped and the character after it kept, so "&File" measures as "File" and
        // "A&&B" as "A&B". A '&' at the very end has nothing to mark and stays.
        for (size_t q = 0; q < t.size(); ++q) {
          if (t[q] == '&' && q + 1 < t.size()) ++q;
          shown += t[q];
        }
        GetTextExtentPoint32A(mdc, shown.c_str(), static_cast<int>(shown.size()), &s);
        textW = std::max<int>(textW, s.cx);
        if (!a.empty()) {
          GetTextExtentPoint32A(mdc, a.c_str(), static_cast<int>(a.size()), &s);
          accelW = std::max<int>(accelW, s.cx);
        }
      }
      // Left and right are still unknown here, since they depend on the widest item of the column;
      // the loop below fills them in.
      it.rect = RECT{0, y, 0, y + h};
      y += h;
    }
    // With texts up to 80 wide and accelerators up to 40, the width is 18 + 80 + 12 + 40 + 16 =
    // 166. A column without accelerators also loses the gap. Owner-drawn and bitmap items count as
    // whole rows in fixedW, so they are compared with this sum and not added to it.
    int w = kCheckColumn + textW + (accelW ? kAccelGap + accelW : 0) + kArrowColumn;
    c.width = std::max(w, fixedW);
    c.height = y;
    for (size_t k = start; k < i; ++k) {
      m->items[k].rect.left = c.x;
      m->items[k].rect.right = c.x + c.width;
    }
    if (start < i || cols.empty()) cols.push_back(c);
    x = c.x + c.width;
    start = i;
  }
  SelectObject(mdc, oldFont);
  ReleaseDC(nullptr, mdc);
  int height = 0;
  for (const Col& c : cols) height = std::max(height, c.height);
  // Items of shorter columns keep their heights; the popup is as high as its highest column.
  return SIZE{std::max(x, 1), std::max(height, 1)};
}

// The x where the accelerator texts of an item's column start.
int AccelX(const Menu* m, size_t index) {
  HDC mdc = GetDC(nullptr);
  HGDIOBJ oldFont = SelectObject(mdc, MenuFont());
  int accelW = 0;
  const RECT& rc = m->items[index].rect;
  for (const Item& it : m->items) {
    if (it.rect.left != rc.left || (it.type & (MFT_OWNERDRAW | MFT_SEPARATOR | MFT_BITMAP))) continue;
    std::string a = AccelPart(it.text);
    if (a.empty()) continue;
    SIZE s{};
    GetTextExtentPoint32A(mdc, a.c_str(), static_cast<int>(a.size()), &s);
    accelW = std::max<int>(accelW, s.cx);
  }
  SelectObject(mdc, oldFont);
  ReleaseDC(nullptr, mdc);
  return rc.right - kArrowColumn - accelW;
}

void DrawCheck(CDC* dc, const RECT& box, COLORREF color, bool radio) {
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc->SelectObject(&pen);
  int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  if (radio) {
    CBrush br(color);
    CBrush* ob = dc->SelectObject(&br);
    dc->Ellipse(cx - 3, cy - 3, cx + 3, cy + 3);
    dc->SelectObject(ob);
  } else {
    // The tick is three strokes, each one pixel below the last, which makes it three pixels thick
    // with a one-pixel pen.
    for (int d = 0; d < 3; ++d) {
      dc->MoveTo(cx - 4, cy - 1 + d);
      dc->LineTo(cx - 2, cy + 1 + d);
      dc->LineTo(cx + 3, cy - 4 + d);
    }
  }
  // The old pen goes back before the local one is destroyed, as GDI does not delete an object that
  // is still selected.
  dc->SelectObject(old);
}

void DrawArrow(CDC* dc, const RECT& rc, COLORREF color) {
  int x = rc.right - 10, cy = (rc.top + rc.bottom) / 2;
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc->SelectObject(&pen);
  // LineTo leaves out its end point, so the four vertical lines are 7, 5, 3 and 1 pixels high and
  // form a triangle pointing right.
  for (int k = 0; k < 4; ++k) {
    dc->MoveTo(x + k, cy - 3 + k);
    dc->LineTo(x + k, cy + 4 - k);
  }
  dc->SelectObject(old);
}

void DrawBitmapAt(CDC* dc, HBITMAP bmp, int x, int y) {
  BITMAP bm{};
  // A null handle, or one that GetObject cannot describe, draws nothing; otherwise the bitmap is
  // copied at its own size, without scaling.
  if (!bmp || !GetObjectA(bmp, sizeof bm, &bm)) return;
  CDC mem;
  mem.CreateCompatibleDC(dc);
  CBitmap* b = CBitmap::FromHandle(bmp);
  CBitmap* old = mem.SelectObject(b);
  dc->BitBlt(x, y, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

// One popup item in the classic look, or through the owner for an owner-drawn one.
void DrawPopupItem(HWND owner, Menu* m, size_t index, bool hot, CDC* dc, UINT action) {
  Item& it = m->items[index];
  RECT rc = it.rect;
  if (it.type & MFT_OWNERDRAW) {
    // The item's menu state is translated to the ODS_ flags that a WM_DRAWITEM handler reads;
    // greyed and disabled stay separate here, unlike in Grey.
    UINT state = 0;
    if (hot) state |= ODS_SELECTED;
    if (it.state & MF_GRAYED) state |= ODS_GRAYED;
    if (it.state & MF_DISABLED) state |= ODS_DISABLED;
    if (it.state & MF_CHECKED) state |= ODS_CHECKED;
    if (it.state & MFS_DEFAULT) state |= ODS_DEFAULT;
    DrawOwnerDrawn(owner, m->handle, it, action, state, dc, rc);
    return;
  }
  const bool grey = Grey(it);
  dc->FillSolidRect(&rc, Sys(hot ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (it.type & MFT_SEPARATOR) {
    // The separator is etched: a shadow line with a highlight line directly below it. In a row
    // from 0 to 9 they are the pixel rows 3 and 4.
    int y = (rc.top + rc.bottom) / 2 - 1;
    dc->FillSolidRect(rc.left + 1, y, rc.right - rc.left - 2, 1, Sys(COLOR_BTNSHADOW));
    dc->FillSolidRect(rc.left + 1, y + 1, rc.right - rc.left - 2, 1, Sys(COLOR_BTNHIGHLIGHT));
    return;
  }
  COLORREF text = hot ? Sys(grey ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT)
                      : Sys(grey ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
  RECT check{rc.left, rc.top, rc.left + kCheckColumn, rc.bottom};
  if (it.state & MF_CHECKED) {
    if (it.bmpChecked) DrawBitmapAt(dc, it.bmpChecked, check.left + 2, check.top + 2);
    else DrawCheck(dc, check, text, (it.type & MFT_RADIOCHECK) != 0);
  } else if (it.bmpUnchecked) {
    DrawBitmapAt(dc, it.bmpUnchecked, check.left + 2, check.top + 2);
  }
  if (it.type & MFT_BITMAP) {
    DrawBitmapAt(dc, it.bmpItem, rc.left + kCheckColumn, rc.top);
  } else {
    // The font is declared outside the branch so that it lives until the old font is selected back
    // at the end of this block.
    CFont bold;
    CFont* oldFont = nullptr;
    if (it.state & MFS_DEFAULT) {
      LOGFONT lf{};
      GetObjectA(MenuFont(), sizeof lf, &lf);
      lf.lfWeight = FW_BOLD;
      bold.CreateFontIndirect(&lf);
      oldFont = dc->SelectObject(&bold);
    }
    dc->SetBkMode(TRANSPARENT);
    std::string t = TextPart(it.text), a = AccelPart(it.text);
    RECT tr{rc.left + kCheckColumn, rc.top, rc.right - kArrowColumn, rc.bottom};
    RECT ar{AccelX(m, index), rc.top, rc.right - kArrowColumn, rc.bottom};
    const UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    // The light copy is drawn first, one pixel down and right, and the shadow-coloured text then
    // covers most of it; the other order would put the light text on top. The changed text colour
    // is also the one used for the sub-menu arrow below.
    if (grey && !hot) {
      // Embossed, as the classic look shows a disabled item.
      RECT t1 = tr, a1 = ar;
      OffsetRect(&t1, 1, 1);
      OffsetRect(&a1, 1, 1);
      dc->SetTextColor(Sys(COLOR_BTNHIGHLIGHT));
      dc->DrawText(t.c_str(), static_cast<int>(t.size()), &t1, fmt);
      if (!a.empty()) dc->DrawText(a.c_str(), static_cast<int>(a.size()), &a1, fmt);
      text = Sys(COLOR_BTNSHADOW);
    }
    dc->SetTextColor(text);
    dc->DrawText(t.c_str(), static_cast<int>(t.size()), &tr, fmt);
    if (!a.empty()) dc->DrawText(a.c_str(), static_cast<int>(a.size()), &ar, fmt);
    if (oldFont) dc->SelectObject(oldFont);
  }
  if (it.sub) DrawArrow(dc, rc, text);
}

// Paints the items in order, with the highlight taken from the level's hot index. The popup must
// already be entered in shownIn, since the height of a bar break line is read from that window's
// client area and not from the items, whose column may be shorter.
void PaintPopup(HWND owner, Menu* m, int hot, CDC* dc) {
  HGDIOBJ oldFont = SelectObject(dc->GetSafeHdc(), MenuFont());
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& it = m->items[i];
    // The line of a bar break runs down the whole popup.
    if (i > 0 && (it.type & MFT_MENUBARBREAK)) {
      RECT cl{};
      GetClientRect(m->shownIn, &cl);
      int x = it.rect.left - kBarBreakGap / 2 - 1;
      dc->FillSolidRect(x, 0, 1, cl.bottom, Sys(COLOR_BTNSHADOW));
      dc->FillSolidRect(x + 1, 0, 1, cl.bottom, Sys(COLOR_BTNHIGHLIGHT));
    }
    DrawPopupItem(owner, m, i, static_cast<int>(i) == hot, dc, ODA_DRAWENTIRE);
  }
  SelectObject(dc->GetSafeHdc(), oldFont);
}

// ---- The menu loop.
struct Level {
  HMENU menu = nullptr;
  HWND wnd = nullptr;
  int hot = -1;
  int parentPos = -1;    // the item of the level above (or the bar) that opened it
  int pendingOpen = -1;  // the item whose sub-menu opens when the delay runs out
};

// State of one tracking run. It lives on the stack of TrackPopupMenuEx or TrackFromBar, which
// point g_track at it and clear that pointer before returning. Setting done does not close
// anything by itself: RunLoop sees it and leaves, and EndTracking then takes the popups down.
struct Tracker {
  HWND owner = nullptr;
  UINT flags = 0;
  // Cleared by TPM_NONOTIFY, which suppresses the menu loop, init, select and uninit messages as
  // well as the update pass.
  bool notify = true;
  bool system = false;
  // Null when the run was started by TrackPopupMenuEx; the bar fields below have a meaning just
  // when it is set.
  HWND bar = nullptr;
  HMENU barMenu = nullptr;
  int barItem = -1;
  bool barOpen = false;   // the bar item's popup is shown
  std::vector<Level> levels;
  bool done = false;
  UINT chosen = 0;
  POINT chosenPt{};
  // The window that Capture last wanted to hold the mouse, which PopupProc compares with when the
  // capture moves.
  HWND captured = nullptr;
  int closing = 0;        // popups going: their capture changes end nothing
};

// Non-null exactly while a menu is tracked. The window procedure and the key filter reach the
// state through it, and a second tracking is refused while it is set.
Tracker* g_track = nullptr;

void EnsureClass();

bool OwnerAlive(const Tracker& t) { return ::IsWindow(t.owner) != FALSE; }

bool IsFrame(HWND h) {
  CWnd* w = CWnd::FromHandlePermanent(h);
  return w && w->IsKindOf(RUNTIME_CLASS(CFrameWnd));
}

// The platform's states of the system menu items for the window's state.
void UpdateSystemMenu(HWND owner, HMENU menu) {
  DWORD style = static_cast<DWORD>(GetWindowLong(owner, GWL_STYLE));
  bool iconic = IsIconic(owner), zoomed = IsZoomed(owner);
  auto set = [&](UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  set(SC_RESTORE, iconic || zoomed);
  set(SC_MOVE, !zoomed && !iconic);
  set(SC_SIZE, !zoomed && !iconic && (style & WS_THICKFRAME));
  set(SC_MINIMIZE, !iconic && (style & WS_MINIMIZEBOX));
  set(SC_MAXIMIZE, !zoomed && (style & WS_MAXIMIZEBOX));
}

void SendMenuSelect(Tracker& t, HMENU menu, int pos) {
  if (!t.notify || !OwnerAlive(t)) return;
  Menu* m = Find(menu);
  if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return;
  const Item& it = m->items[static_cast<size_t>(pos)];
  // The low word names a command by its id but a sub-menu item by its position, as WM_MENUSELECT
  // defines it: a command 100 sends 100, a sub-menu at position 2 sends 2 with MF_POPUP. That flag
  // is therefore masked out of the state and set again from it.sub.
  UINT f = (StateFlags(it) & 0xFF & ~MF_POPUP) | MF_HILITE | (it.sub ? MF_POPUP : 0) |
           (t.system ? MF_SYSMENU : 0);
  UINT id = it.sub ? static_cast<UINT>(pos) : it.id;
  SendMessage(t.owner, WM_MENUSELECT, MAKEWPARAM(id, f), reinterpret_cast<LPARAM>(menu));
}

// Moves the highlight of a level by redrawing just the old and the new item. An unchanged item
// returns at once, so mouse moves inside one item neither redraw nor repeat WM_MENUSELECT. Passing
// -1 clears the highlight without telling the owner.
void SetHot(Tracker& t, size_t levelIndex, int item) {
  Level& lv = t.levels[levelIndex];
  if (lv.hot == item) return;
  Menu* m = Find(lv.menu);
  if (!m) return;
  int old = lv.hot;
  // Stored before drawing, so that a WM_PAINT of the popup from now on shows the new item as hot.
  lv.hot = item;
  if (::IsWindow(lv.wnd)) {
    CClientDC dc(CWnd::FromHandle(lv.wnd));
    HGDIOBJ oldFont = SelectObject(dc.GetSafeHdc(), MenuFont());
    if (old >= 0 && static_cast<size_t>(old) < m->items.size()) DrawPopupItem(t.owner, m, static_cast<size_t>(old), false, &dc, ODA_SELECT);
    if (item >= 0 && static_cast<size_t>(item) < m->items.size()) DrawPopupItem(t.owner, m, static_cast<size_t>(item), true, &dc, ODA_SELECT);
    SelectObject(dc.GetSafeHdc(), oldFont);
  }
  if (item >= 0) SendMenuSelect(t, lv.menu, item);
}

// The outermost popup holds the capture for all levels, or the bar while no popup is open. That is
// enough because OnMouse works in screen coordinates and HitTest finds the level, whichever window
// received the message.
void Capture(Tracker& t) {
  HWND want = !t.levels.empty() ? t.levels.front().wnd : t.bar;
  if (want && GetCapture() != want) SetCapture(want);
  t.captured = want;
}

// Closes the innermost popup first until from levels are left: with three open, from = 1 keeps
// just the outermost. Each level is popped before its window is hidden and the owner told, so
// painting and timers no longer find it.
void CloseLevelsFrom(Tracker& t, size_t from) {
  // Hiding and destroying popups can move the capture; while this count is above zero PopupProc
  // does not take that for someone else's click. It is a count so that nested calls keep the guard
  // up until the outermost one ends.
  ++t.closing;
  while (t.levels.size() > from) {
    Level lv = t.levels.back();
    t.levels.pop_back();
    if (::IsWindow(lv.wnd)) {
      KillTimer(lv.wnd, kOpenTimer);
      ShowWindow(lv.wnd, SW_HIDE);
    }
    if (t.notify && OwnerAlive(t))
      SendMessage(t.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(lv.menu),
                  MAKELPARAM(0, t.system ? MF_SYSMENU : 0));
    // The menu is looked up afresh because the owner's WM_UNINITMENUPOPUP handler may have
    // destroyed it, and shownIn is cleared just if it still names this window. The window itself
    // is tested again for the same reason.
    if (Menu* m = Find(lv.menu))
      if (m->shownIn == lv.wnd) m->shownIn = nullptr;
    if (::IsWindow(lv.wnd)) DestroyWindow(lv.wnd);
  }
  if (from == 0 && t.bar) t.barOpen = false;
  // The popup that held the capture may be gone, so it is handed to what remains. Once done is set
  // nobody takes it again.
  if (!t.done) Capture(t);
  --t.closing;
}

// Places a popup of size (w, h) at p (the top-left corner asked for) on the work area; a popup
// that would run off the bottom or right goes above or to the left of the anchor instead.
POINT Place(int w, int h, POINT p, const RECT* anchor, bool sideways) {
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  if (p.x + w > work.right) p.x = (anchor && sideways) ? anchor->left - w : work.right - w;
  if (p.y + h > work.bottom) p.y = (anchor && !sideways) ? anchor->top - h : work.bottom - h;
  p.x = std::max<LONG>(p.x, work.left);
  p.y = std::max<LONG>(p.y, work.top);
  return p;
}

// Opens a popup level for menu. where: the popup's corner; anchor (screen): the item it opens
// from (sub-menus and bar items), which the popup stays beside.
bool OpenLevel(Tracker& t, HMENU menu, int parentPos, POINT where, const RECT* anchor, bool sideways,
               UINT align, bool selectFirst) {
  // The update pass and WM_INITMENUPOPUP run before the layout, so that items which handlers add,
  // rename or remove are measured as they will be shown.
  if (t.notify) {
    bool sys = t.system;
    if (sys) UpdateSystemMenu(t.owner, menu);
    else if (IsFrame(t.owner)) {
      auto* frame = static_cast<CFrameWnd*>(CWnd::FromHandlePermanent(t.owner));
      QelUpdateMenuPopup(frame, CMenu::FromHandle(menu), frame->m_bAutoMenuEnable);
    }
    // Update handlers are the program's own code and may have destroyed the window or the menu, so
    // both are tested before the message goes out and again after it.
    if (!OwnerAlive(t) || !Find(menu)) return false;
    SendMessage(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                MAKELPARAM(parentPos < 0 ? 0 : parentPos, sys ? 1 : 0));
  }
  // An empty menu opens no popup. done is tested too, since a handler may have called EndMenu.
  Menu* m = Find(menu);
  if (!m || !OwnerAlive(t) || m->items.empty() || t.done) return false;
  EnsureClass();
  // Created hidden at a dummy size: the real one is known after the layout further down.
  HWND wnd = CreateWindowEx(kPopupExStyle, QEL_POPUPMENU_CLASS, "", kPopupStyle, 0, 0, 10, 10,
                            t.owner, nullptr, nullptr, nullptr);
  if (!wnd) return false;
  // Creating a window sends messages that other code can handle, so the pointer from before is not
  // used again.
  m = Find(menu);
  if (!m) {
    DestroyWindow(wnd);
    return false;
  }
  m->shownIn = wnd;
  SIZE client = LayoutPopup(t.owner, m);
  RECT wr{0, 0, client.cx, client.cy};
  // Sized for the class's own frame, whatever a subclass made of the styles since (a flat frame
  // takes its width back when the window is placed).
  AdjustWindowRectEx(&wr, kPopupStyle, FALSE, kPopupExStyle);
  int w = wr.right - wr.left, h = wr.bottom - wr.top;
  // Left and top alignment are zero flags and leave the point as the popup's corner. With
  // TPM_RIGHTALIGN, a popup 120 wide asked for at x = 500 starts at 380. This happens before
  // Place, which must judge the final corner.
  if (align & TPM_CENTERALIGN) where.x -= w / 2;
  else if (align & TPM_RIGHTALIGN) where.x -= w;
  if (align & TPM_VCENTERALIGN) where.y -= h / 2;
  else if (align & TPM_BOTTOMALIGN) where.y -= h;
  POINT p = Place(w, h, where, anchor, sideways);
  SetWindowPos(wnd, nullptr, p.x, p.y, w, h, SWP_NOACTIVATE | SWP_NOZORDER);
  Level lv;
  lv.menu = menu;
  lv.wnd = wnd;
  lv.parentPos = parentPos;
  // The level must be on the stack before the window is shown: PopupProc paints a popup just when
  // it finds it there, and UpdateWindow below forces the first paint at once.
  t.levels.push_back(lv);
  ShowWindow(wnd, SW_SHOWNA);
  UpdateWindow(wnd);
  if (selectFirst) {
    for (size_t i = 0; i < m->items.size(); ++i)
      if (Selectable(m->items[i])) {
        SetHot(t, t.levels.size() - 1, static_cast<int>(i));
        break;
      }
  }
  // For the first popup opened from a bar, this moves the capture from the bar to the popup; for
  // deeper ones the outermost popup keeps it.
  Capture(t);
  return true;
}

RECT ScreenRectOf(HWND wnd, const RECT& client) {
  RECT r = client;
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ClientToScreen(wnd, &a);
  ClientToScreen(wnd, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

// Closes whatever hangs below this level first, so the new popup becomes level levelIndex + 1.
// When the item has no sub-menu or is grey, the result is just that the deeper popups are closed.
void OpenSub(Tracker& t, size_t levelIndex, int item, bool selectFirst) {
  CloseLevelsFrom(t, levelIndex + 1);
  Level& lv = t.levels[levelIndex];
  Menu* m = Find(lv.menu);
  if (!m || item < 0 || static_cast<size_t>(item) >= m->items.size()) return;
  const Item& it = m->items[static_cast<size_t>(item)];
  if (!it.sub || Grey(it)) return;
  RECT anchor = ScreenRectOf(lv.wnd, it.rect);
  RECT win{};
  GetWindowRect(lv.wnd, &win);
  // The sub-menu overlaps its parent's frame by three pixels. The anchor passed on spans the
  // parent's whole width, so a flip lands left of the parent: with the parent from 700 to 900, a
  // sub-menu 180 wide and a work area ending at 1000, 897 + 180 is too far and the popup goes to
  // 700 - 180 = 520. These values are complete before OpenLevel, which may reallocate levels and
  // leave lv dangling.
  POINT where{win.right - 3, anchor.top - 3};
  RECT side{win.left, anchor.top, win.right, anchor.bottom};
  OpenLevel(t, it.sub, item, where, &side, true, 0, selectFirst);
}

// Closes the open popup, then moves the bar's highlight and tells the owner, also for an item that
// has no popup. In that case barOpen stays false, which is how OnMouse and TrackFromBar notice
// that the item may be a command.
void OpenBarItem(Tracker& t, int item, bool selectFirst) {
  Menu* bm = Find(t.barMenu);
  if (!bm || item < 0 || static_cast<size_t>(item) >= bm->items.size()) return;
  CloseLevelsFrom(t, 0);
  t.barItem = item;
  BarSetHot(t.bar, item, true);
  SendMenuSelect(t, t.barMenu, item);
  const Item& it = bm->items[static_cast<size_t>(item)];
  if (!it.sub || Grey(it)) return;
  RECT anchor = ScreenRectOf(t.bar, it.rect);
  POINT where{anchor.left, anchor.bottom};
  if (OpenLevel(t, it.sub, item, where, &anchor, false, 0, selectFirst)) t.barOpen = true;
}

// Just records the choice and ends the loop. The command is posted by Post after the popups are
// gone; the cursor position goes along with a system command.
void Choose(Tracker& t, UINT id) {
  t.chosen = id;
  GetCursorPos(&t.chosenPt);
  t.done = true;
}

// Clears an earlier choice as well, so nothing is posted and the callers report 0.
void Cancel(Tracker& t) {
  t.chosen = 0;
  t.done = true;
}

// Executes the item: a sub-menu opens, an enabled command is chosen.
void Execute(Tracker& t, size_t levelIndex, int item, bool byKey) {
  Menu* m = Find(t.levels[levelIndex].menu);
  if (!m || item < 0 || static_cast<size_t>(item) >= m->items.size()) return;
  const Item& it = m->items[static_cast<size_t>(item)];
  // A click or key on a separator or a grey item does nothing, and the menu stays open.
  if (!Selectable(it) || Grey(it)) return;
  if (it.sub) {
    // The sub-menu of this item is already open; opening it again would close it first, together
    // with everything below it.
    if (levelIndex + 1 < t.levels.size() && t.levels[levelIndex + 1].parentPos == item) return;
    OpenSub(t, levelIndex, item, byKey);
    return;
  }
  Choose(t, it.id);
}

// Where a screen point lies: a popup level and its item, or the bar and its item.
struct Hit {
  int level = -1;   // -1: not in a popup
  int item = -1;
  bool onBar = false;
};

// Goes from the innermost popup outwards, because a sub-menu lies over the edge of its parent and
// must win there. A point on a popup's frame gives the level with item -1. The bar is tried last,
// so a popup covering it wins too.
Hit HitTest(const Tracker& t, POINT s) {
  Hit h;
  for (int i = static_cast<int>(t.levels.size()) - 1; i >= 0; --i) {
    const Level& lv = t.levels[static_cast<size_t>(i)];
    RECT wr{};
    if (!GetWindowRect(lv.wnd, &wr) || !PtInRect(&wr, s)) continue;
    h.level = i;
    POINT c = s;
    ScreenToClient(lv.wnd, &c);
    if (Menu* m = Find(lv.menu))
      for (size_t k = 0; k < m->items.size(); ++k)
        if (PtInRect(&m->items[k].rect, c)) {
          h.item = static_cast<int>(k);
          break;
        }
    return h;
  }
  if (t.bar) {
    RECT br{};
    GetWindowRect(t.bar, &br);
    if (PtInRect(&br, s)) {
      h.onBar = true;
      POINT c = s;
      ScreenToClient(t.bar, &c);
      if (Menu* m = Find(t.barMenu))
        for (size_t k = 0; k < m->items.size(); ++k)
          if (PtInRect(&m->items[k].rect, c)) {
            h.item = static_cast<int>(k);
            break;
          }
    }
  }
  return h;
}

// The point is in screen coordinates, whichever window got the message. Commands run on button
// release, while sub-menus and bar items open on the press.
void OnMouse(Tracker& t, UINT msg, POINT screen) {
  Hit h = HitTest(t, screen);
  const bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_LBUTTONDBLCLK ||
                    msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDOWN;
  // The left button always chooses. The right one does so with TPM_RIGHTBUTTON or when the menu
  // belongs to a bar.
  const bool up = msg == WM_LBUTTONUP || (msg == WM_RBUTTONUP && (t.flags & TPM_RIGHTBUTTON)) ||
                  (msg == WM_RBUTTONUP && t.bar);
  if (h.onBar) {
    if (h.item < 0) {
      if (down) Cancel(t);
      return;
    }
    // A second press on the bar item whose popup is open closes the menu.
    if (down && h.item == t.barItem && t.barOpen) {
      Cancel(t);
      return;
    }
    // Moving onto another bar item switches to it without a press. After that, a popup that did
    // not open leaves barOpen false, and an enabled item without a sub-menu is then a command,
    // chosen by a press but not by passing over it.
    if (h.item != t.barItem || (down && !t.barOpen)) {
      OpenBarItem(t, h.item, false);
      if (!t.barOpen && down) {
        Menu* bm = Find(t.barMenu);
        if (bm && !bm->items[static_cast<size_t>(h.item)].sub && !Grey(bm->items[static_cast<size_t>(h.item)]))
          Choose(t, bm->items[static_cast<size_t>(h.item)].id);
      }
    }
    return;
  }
  if (h.level < 0) {
    if (down) Cancel(t);
    // Outside every popup: the last popup shows no hot item unless it opened a sub-menu.
    if (msg == WM_MOUSEMOVE && !t.levels.empty()) {
      Level& last = t.levels.back();
      if (last.hot >= 0) SetHot(t, t.levels.size() - 1, -1);
    }
    return;
  }
  size_t li = static_cast<size_t>(h.level);
  Level& lv = t.levels[li];
  Menu* m = Find(lv.menu);
  if (!m) return;
  if (msg == WM_MOUSEMOVE) {
    // Back into a parent level from its sub-menu: the sub-menu's own opener stays hot.
    if (li + 1 < t.levels.size() && h.item == t.levels[li + 1].parentPos) {
      KillTimer(lv.wnd, kOpenTimer);
      lv.pendingOpen = -1;
      SetHot(t, li, h.item);
      return;
    }
    // With popups 0, 1 and 2 open and the pointer in 0, popup 2 closes at once, but popup 1 stays
    // until the delay runs out, so that the pointer may cross other items on its way into it.
    if (li + 1 < t.levels.size() && t.levels.size() > li + 2) CloseLevelsFrom(t, li + 2);
    SetHot(t, li, h.item >= 0 && Selectable(m->items[static_cast<size_t>(h.item)]) ? h.item : -1);
    if (li > 0) {
      // Entering a sub-menu cancels its parent's pending switch.
      Level& parent = t.levels[li - 1];
      KillTimer(parent.wnd, kOpenTimer);
      parent.pendingOpen = -1;
      if (parent.hot != lv.parentPos) SetHot(t, li - 1, lv.parentPos);
    }
    // The timer restarts just when the item changes, so small moves within an item do not postpone
    // it. It is also set for items without a sub-menu, because OnOpenTimer then closes the
    // sub-menu of the item the pointer left.
    if (lv.pendingOpen != h.item) {
      lv.pendingOpen = h.item;
      SetTimer(lv.wnd, kOpenTimer, kOpenDelay, nullptr);
    }
    return;
  }
  if (down && h.item >= 0 && m->items[static_cast<size_t>(h.item)].sub) {
    Execute(t, li, h.item, false);
    return;
  }
  if (up && h.item >= 0) Execute(t, li, h.item, false);
}

void OnOpenTimer(Tracker& t, HWND wnd) {
  // Window timers repeat until they are killed, and this one must act once.
  KillTimer(wnd, kOpenTimer);
  for (size_t i = 0; i < t.levels.size(); ++i) {
    Level& lv = t.levels[i];
    if (lv.wnd != wnd) continue;
    int item = lv.pendingOpen;
    lv.pendingOpen = -1;
    // The pointer came to rest on the item whose sub-menu is already shown, so that popup and
    // those below it stay.
    bool alreadyOpen = i + 1 < t.levels.size() && t.levels[i + 1].parentPos == item;
    if (alreadyOpen) return;
    CloseLevelsFrom(t, i + 1);
    Menu* m = Find(lv.menu);
    if (m && item >= 0 && static_cast<size_t>(item) < m->items.size() && m->items[static_cast<size_t>(item)].sub)
      OpenSub(t, i, item, false);
    return;
  }
}

// Items whose mnemonic is ch, in order.
std::vector<int> MnemonicItems(Menu* m, int ch) {
  std::vector<int> r;
  if (!m || ch <= 0) return r;
  int lower = (ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (Selectable(m->items[i]) && Mnemonic(m->items[i].text) == lower) r.push_back(static_cast<int>(i));
  return r;
}

void MoveHot(Tracker& t, int dir) {
  if (t.levels.empty()) return;
  size_t li = t.levels.size() - 1;
  Menu* m = Find(t.levels[li].menu);
  if (!m || m->items.empty()) return;
  int n = static_cast<int>(m->items.size());
  int i = t.levels[li].hot;
  // At most n steps, so a menu made up of separators ends the search without a change. Without a
  // hot item, down starts at the first item and up at the last. Otherwise the index wraps: with 5
  // items, down from 4 gives (4 + 1 + 5) % 5 = 0 and up from 0 gives 4.
  for (int step = 0; step < n; ++step) {
    i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
    if (Selectable(m->items[static_cast<size_t>(i)])) {
      SetHot(t, li, i);
      return;
    }
  }
}

void MoveBar(Tracker& t, int dir, bool open) {
  Menu* bm = Find(t.barMenu);
  if (!bm || bm->items.empty()) return;
  int n = static_cast<int>(bm->items.size());
  // Adding n keeps the sum from going negative: with 4 items, right from 3 gives 0 and left from 0
  // gives 3. Without a current item the result is 0 whatever the direction, and dir = 0 keeps the
  // current one.
  int i = (t.barItem < 0 ? 0 : t.barItem + dir + n) % n;
  if (open) {
    OpenBarItem(t, i, true);
  } else {
    t.barItem = i;
    BarSetHot(t.bar, i, false);
    SendMenuSelect(t, t.barMenu, i);
  }
}

// In popups just the innermost level is searched. One match runs, several matches step through the
// items without running them, and with none the owner decides. In the bar, several matches also go
// to the owner.
void OnChar(Tracker& t, int ch) {
  // In the bar without an open popup, the bar's mnemonics.
  bool inBar = t.levels.empty() && t.bar;
  HMENU menu = inBar ? t.barMenu : t.levels.back().menu;
  Menu* m = Find(menu);
  std::vector<int> hits = MnemonicItems(m, ch);
  if (hits.size() == 1) {
    if (inBar) {
      OpenBarItem(t, hits[0], true);
      Menu* bm = Find(t.barMenu);
      if (bm && !bm->items[static_cast<size_t>(hits[0])].sub) Choose(t, bm->items[static_cast<size_t>(hits[0])].id);
    } else {
      SetHot(t, t.levels.size() - 1, hits[0]);
      Execute(t, t.levels.size() - 1, hits[0], true);
    }
    return;
  }
  if (hits.size() > 1 && !inBar) {
    int hot = t.levels.back().hot;
    // Finds the first match after the hot item and wraps to the first one: for matches 1, 4 and 6,
    // a hot item 4 leads to 6, while 6 or no hot item leads to 1.
    auto next = std::upper_bound(hits.begin(), hits.end(), hot);
    SetHot(t, t.levels.size() - 1, next == hits.end() ? hits[0] : *next);
    return;
  }
  // No item has it: the owner is asked (owner-drawn menus answer here).
  if (!OwnerAlive(t)) return;
  UINT f = (inBar ? 0 : MF_POPUP) | (t.system ? MF_SYSMENU : 0);
  // The owner's answer carries an MNC_ action in the high word and the position of an item, not a
  // command id, in the low word.
  LRESULT r = SendMessage(t.owner, WM_MENUCHAR, MAKEWPARAM(ch, f), reinterpret_cast<LPARAM>(menu));
  int item = LOWORD(r);
  switch (HIWORD(r)) {
    case MNC_EXECUTE:
      if (inBar) OpenBarItem(t, item, true);
      else {
        SetHot(t, t.levels.size() - 1, item);
        Execute(t, t.levels.size() - 1, item, true);
      }
      break;
    case MNC_SELECT:
      if (inBar) MoveBar(t, 0, false);
      else SetHot(t, t.levels.size() - 1, item);
      break;
    case MNC_CLOSE: Cancel(t); break;
    default: MessageBeep(0); break;
  }
}

// Keys act on the innermost popup, or on the bar while no popup is open.
void OnKey(Tracker& t, UINT vk, const QString& text) {
  const bool inBar = t.levels.empty();
  switch (vk) {
    case VK_ESCAPE:
      // Escape goes back one step at a time: a sub-menu closes to its parent, the bar's last popup
      // closes and leaves its bar item highlighted, and from there, or from a plain popup, the
      // menu ends.
      if (t.levels.size() > 1) CloseLevelsFrom(t, t.levels.size() - 1);
      else if (t.bar && !t.levels.empty()) {
        CloseLevelsFrom(t, 0);
        BarSetHot(t.bar, t.barItem, false);
      } else {
        Cancel(t);
      }
      return;
    case VK_MENU:
    case VK_F10:
      Cancel(t);
      return;
    case VK_UP:
    case VK_DOWN:
      if (inBar) {
        if (t.bar) OpenBarItem(t, std::max(t.barItem, 0), true);
      } else {
        MoveHot(t, vk == VK_DOWN ? 1 : -1);
      }
      return;
    case VK_RIGHT: {
      // Right opens the hot item's sub-menu if it has an enabled one. Otherwise it goes to the
      // next bar item, which opens just if a popup was open before; in a menu without a bar it
      // does nothing.
      if (!inBar) {
        Level& lv = t.levels.back();
        Menu* m = Find(lv.menu);
        if (m && lv.hot >= 0 && m->items[static_cast<size_t>(lv.hot)].sub &&
            !Grey(m->items[static_cast<size_t>(lv.hot)])) {
          OpenSub(t, t.levels.size() - 1, lv.hot, true);
          return;
        }
      }
      if (t.bar) MoveBar(t, 1, !inBar);
      return;
    }
    case VK_LEFT:
      if (t.levels.size() > 1) CloseLevelsFrom(t, t.levels.size() - 1);
      else if (t.bar) MoveBar(t, -1, !inBar);
      return;
    case VK_RETURN:
      if (inBar) {
        if (t.bar) {
          Menu* bm = Find(t.barMenu);
          if (bm && t.barItem >= 0 && !bm->items[static_cast<size_t>(t.barItem)].sub) {
            if (!Grey(bm->items[static_cast<size_t>(t.barItem)])) Choose(t, bm->items[static_cast<size_t>(t.barItem)].id);
          } else {
            OpenBarItem(t, std::max(t.barItem, 0), true);
          }
        }
      } else if (t.levels.back().hot >= 0) {
        Execute(t, t.levels.size() - 1, t.levels.back().hot, true);
      }
      return;
    default:
      break;
  }
  // Printable ASCII above the space counts as a mnemonic, and only for keys not handled by the
  // switch above.
  if (text.size() == 1 && text[0].unicode() > 0x20 && text[0].unicode() < 0x7F)
    OnChar(t, text[0].unicode());
}

// Keys reach the menu, not the windows, while it is tracked.
class KeyFilter : public QObject {
protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // The filter sees the events of the whole application, and without a tracked menu they pass
    // through.
    if (!g_track) return false;
    switch (e->type()) {
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        UINT vk = QelVirtualKeyFromQt(k->key(), k->modifiers());
        OnKey(*g_track, vk, k->text());
        return true;
      }
      case QEvent::KeyRelease:
      // Swallowed as well, so the focused window does not see parts of a key stroke whose press
      // went to the menu.
      case QEvent::ShortcutOverride:
        return true;
      case QEvent::ApplicationDeactivate:
        // Switching to another application cancels the menu, but the event itself still goes on to
        // the others.
        Cancel(*g_track);
        return false;
      default:
        return false;
    }
  }
};

// Serves every popup window and keeps no state per window: the level is found by comparing h with
// the levels of g_track.
LRESULT PopupProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint run even without a tracker, because a window left invalid would be
      // sent WM_PAINT over and over.
      HDC hdc = BeginPaint(h, &ps);
      if (hdc && g_track) {
        for (const Level& lv : g_track->levels)
          if (lv.wnd == h)
            if (Menu* m = Find(lv.menu)) PaintPopup(g_track->owner, m, lv.hot, CDC::FromHandle(hdc));
      }
      EndPaint(h, &ps);
      return 0;
    }
    case WM_MOUSEACTIVATE:
      // A click in the popup leaves the owner the active window.
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: {
      if (!g_track) return 0;
      // The coordinates are signed: the popup holding the capture also gets points left of or
      // above itself. They become screen coordinates because the pointer may be over another level
      // or the bar.
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      ClientToScreen(h, &p);
      OnMouse(*g_track, msg, p);
      return 0;
    }
    case WM_TIMER:
      if (w == kOpenTimer && g_track) OnOpenTimer(*g_track, h);
      return 0;
    case WM_CAPTURECHANGED:
      // Capture taken by someone else ends the menu, as the platform's does.
      if (g_track && !g_track->done && !g_track->closing && reinterpret_cast<HWND>(l) != g_track->captured &&
          g_track->captured == h) {
        // l is the window that now has the capture. If it is another popup of this menu or the
        // bar, Capture moved it there and tracking goes on.
        bool ours = false;
        for (const Level& lv : g_track->levels) ours = ours || lv.wnd == reinterpret_cast<HWND>(l);
        if (!ours && reinterpret_cast<HWND>(l) != g_track->bar) Cancel(*g_track);
      }
      return 0;
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

// Registers the window class once; OpenLevel calls it before it creates a popup.
void EnsureClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASS wc{};
  // CS_DBLCLKS makes the popup receive the double-click messages, which OnMouse treats like
  // presses.
  wc.style = CS_SAVEBITS | CS_DBLCLKS;
  wc.lpfnWndProc = &PopupProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_MENU + 1));
  wc.lpszClassName = QEL_POPUPMENU_CLASS;
  RegisterClass(&wc);
}

// ---- Scripted answers of tests.
struct Script {
  std::deque<QelMenuAnswer> queue;
  QelMenuAnswer fallback;
  std::vector<QelMenuTest::Record> records;
};
// Created on first use, so a test can queue answers before any menu has been tracked.
Script& Scripts() {
  static Script s;
  return s;
}

// The positions leading to the first item with the command, depth first.
bool PathTo(HMENU menu, UINT cmd, std::vector<int>* path, int depth) {
  Menu* m = Find(menu);
  if (!m || depth > 16) return false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& it = m->items[i];
    if (it.sub) {
      path->push_back(static_cast<int>(i));
      if (PathTo(it.sub, cmd, path, depth + 1)) return true;
      path->pop_back();
    } else if (Selectable(it) && it.id == cmd) {
      path->push_back(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

// Chooses cmd the way a user reaches it; false when it cannot be chosen.
bool ChooseScripted(Tracker& t, UINT cmd) {
  if (t.levels.empty()) return false;
  std::vector<int> path;
  if (!PathTo(t.levels.front().menu, cmd, &path, 0)) return false;
  for (size_t k = 0; k < path.size(); ++k) {
    if (k >= t.levels.size()) return false;
    Menu* m = Find(t.levels[k].menu);
    int pos = path[k];
    if (!m || static_cast<size_t>(pos) >= m->items.size()) return false;
    const Item& it = m->items[static_cast<size_t>(pos)];
    // The item becomes hot before the grey test, so the owner gets WM_MENUSELECT for a refused
    // item as well.
    SetHot(t, k, pos);
    if (Grey(it)) return false;
    if (k + 1 == path.size()) {
      if (it.sub || it.id != cmd) return false;
      Choose(t, cmd);
      return true;
    }
    OpenSub(t, k, pos, false);
    // OpenSub returns nothing, so success is read from the stack: after opening from level k there
    // must be k + 2 levels.
    if (t.levels.size() != k + 2) return false;
  }
  return false;
}

int RunLoop(Tracker& t) {
  // When a scripted answer has already set done, the loop is not entered and no message is pumped.
  // Otherwise a failed pump or the loss of the owner window, tested after each message, ends the
  // menu as cancelled.
  while (!t.done) {
    if (!QelPumpOneMessage()) {
      Cancel(t);
      break;
    }
    if (!OwnerAlive(t)) Cancel(t);
  }
  return 0;
}

void StartTracking(Tracker& t, bool popup, HMENU root) {
  if (t.notify) {
    SendMessage(t.owner, WM_ENTERMENULOOP, popup ? TRUE : FALSE, 0);
    if (OwnerAlive(t)) SendMessage(t.owner, WM_INITMENU, reinterpret_cast<WPARAM>(root), 0);
  }
}

// Also called when the first popup failed to open, so that each WM_ENTERMENULOOP gets its
// WM_EXITMENULOOP while the owner lives. The popups close first, then the highlight of the bar and
// the capture go, and the owner hears last.
void EndTracking(Tracker& t, bool popup) {
  CloseLevelsFrom(t, 0);
  if (t.bar && ::IsWindow(t.bar)) BarSetHot(t.bar, -1, false);
  // The capture is released just if it is still the menu's, as another window may have taken it.
  if (GetCapture() && GetCapture() == t.captured) ReleaseCapture();
  if (t.notify && OwnerAlive(t)) {
    // Flags of 0xFFFF with a null menu are the platform's sign that the menu has closed.
    SendMessage(t.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    if (OwnerAlive(t)) SendMessage(t.owner, WM_EXITMENULOOP, popup ? TRUE : FALSE, 0);
  }
}

// Posted and not sent, so the command's handler runs from the message queue after tracking has
// ended and may open a menu itself. A choice of 0 means cancelled and posts nothing.
void Post(const Tracker& t) {
  if (!t.chosen || !OwnerAlive(t)) return;
  if (t.system)
    PostMessage(t.owner, WM_SYSCOMMAND, t.chosen, MAKELPARAM(t.chosenPt.x, t.chosenPt.y));
  else
    PostMessage(t.owner, WM_COMMAND, t.chosen, 0);
}

// Installs the key filter for the lifetime of the object, so each return from a tracking function
// removes it.
struct FilterScope {
  KeyFilter filter;
  FilterScope() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(&filter);
  }
  ~FilterScope() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(&filter);
  }
};

bool IsSystemMenu(HMENU h) {
  Menu* m = Find(h);
  return m && m->system;
}

}  // namespace

bool Tracking() { return g_track != nullptr; }

void TrackerMouse(UINT msg, POINT screen) {
  if (g_track) OnMouse(*g_track, msg, screen);
}

// The owner's map handles the owner-draw message (its handler passes what it leaves to
// CWnd::OnDrawItem / OnMeasureItem); otherwise the menu's own object measures and draws, as the
// class library's default handling does.
bool OwnerTakes(HWND owner, UINT msg) {
  if (!::IsWindow(owner)) return false;
  CWnd* w = CWnd::FromHandlePermanent(owner);
  return w && w->QelFindMessageEntry(msg);
}

// The preset size, no width and the height of 16 or of a menu bar, is what remains when neither
// the owner nor the menu object fills it in. The height is raised to at least 1.
void MeasureOwnerDrawn(HWND owner, HMENU menu, const Item& it, bool bar, int* width, int* height) {
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_MENU;
  mis.itemID = it.id;
  mis.itemWidth = 0;
  mis.itemHeight = static_cast<UINT>(bar ? GetSystemMetrics(SM_CYMENU) : 16);
  mis.itemData = it.data;
  if (OwnerTakes(owner, WM_MEASUREITEM))
    SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  else
    if (CMenu* cm = CMenu::FromHandlePermanent(menu)) cm->MeasureItem(&mis);
  *width = static_cast<int>(mis.itemWidth);
  *height = std::max(1, static_cast<int>(mis.itemHeight));
}

void DrawOwnerDrawn(HWND owner, HMENU menu, const Item& it, UINT action, UINT state, CDC* dc,
                    const RECT& rc) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_MENU;
  dis.itemID = it.id;
  dis.itemAction = action;
  dis.itemState = state;
  // For menus this field carries the menu handle instead of a window, as the platform defines it.
  dis.hwndItem = reinterpret_cast<HWND>(menu);
  dis.hDC = dc->GetSafeHdc();
  dis.rcItem = rc;
  dis.itemData = it.data;
  // The handler may leave other fonts, colours or objects in the DC, and the same DC goes on to
  // draw the next items.
  int saved = dc->SaveDC();
  if (OwnerTakes(owner, WM_DRAWITEM))
    SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  else
    if (CMenu* cm = CMenu::FromHandlePermanent(menu)) cm->DrawItem(&dis);
  dc->RestoreDC(saved);
}

// Runs the menu from the bar until it ends. With an item it opens that one at once; a negative
// item is the keyboard's way in and just highlights the first bar item. The call does nothing
// while another menu is tracked.
void TrackFromBar(HWND frame, HWND bar, HMENU barMenu, int item, bool byKeyboard) {
  if (g_track || !Find(barMenu)) return;
  Tracker t;
  t.owner = frame;
  t.bar = bar;
  t.barMenu = barMenu;
  t.flags = TPM_LEFTBUTTON;
  g_track = &t;
  FilterScope filter;
  StartTracking(t, false, barMenu);
  if (item >= 0) {
    OpenBarItem(t, item, byKeyboard);
    Menu* bm = Find(barMenu);
    if (bm && !t.barOpen && static_cast<size_t>(item) < bm->items.size()) {
      const Item& it = bm->items[static_cast<size_t>(item)];
      // A bar item without a popup is a command of its own, by the mouse or its mnemonic.
      if (!it.sub && !Grey(it)) Choose(t, it.id);
    }
  } else {
    MoveBar(t, 0, false);
  }
  // Without an open popup the bar itself must take the capture before the loop starts.
  Capture(t);
  RunLoop(t);
  EndTracking(t, false);
  g_track = nullptr;
  Post(t);
}

}  // namespace qelmenu

using namespace qelmenu;

BOOL TrackPopupMenuEx(HMENU hMenu, UINT flags, int x, int y, HWND hWnd, LPTPMPARAMS tpm) {
  if (g_track || !Find(hMenu) || !::IsWindow(hWnd)) return FALSE;
  Tracker t;
  t.owner = hWnd;
  t.flags = flags;
  t.notify = !(flags & TPM_NONOTIFY);
  t.system = IsSystemMenu(hMenu);
  g_track = &t;
  FilterScope filter;
  StartTracking(t, true, hMenu);
  RECT exclude{};
  // The rectangle to keep clear serves as the anchor for Place, which flips the popup sideways
  // past it unless TPM_VERTICAL asks for above.
  if (tpm) exclude = tpm->rcExclude;
  bool opened = OwnerAlive(t) &&
                OpenLevel(t, hMenu, -1, POINT{x, y}, tpm ? &exclude : nullptr, (flags & TPM_VERTICAL) == 0,
                          flags, false);
  // A popup that fails to open uses up no queued answer and leaves no record.
  if (!opened) {
    EndTracking(t, true);
    g_track = nullptr;
    return FALSE;
  }
  Script& s = Scripts();
  QelMenuAnswer answer;
  if (!s.queue.empty()) {
    // Taken out of the queue before it is called, so the answer may queue further answers itself.
    answer = std::move(s.queue.front());
    s.queue.pop_front();
  } else if (s.fallback) {
    answer = s.fallback;
  }
  bool scripted = static_cast<bool>(answer);
  bool refused = false;
  if (scripted) {
    QelMenuTrackInfo info{hMenu, hWnd, t.levels.front().wnd, flags, POINT{x, y}};
    UINT a = answer(info);
    // If the answer ended the menu itself, for instance by sending input to the popup, its return
    // value no longer counts.
    if (!t.done && a != kQelMenuTakeInput) {
      if (a == 0) Cancel(t);
      else if (!ChooseScripted(t, a)) {
        refused = true;
        Cancel(t);
      }
    }
  }
  RunLoop(t);
  EndTracking(t, true);
  g_track = nullptr;
  // A record is written when the popup had a scripted answer, including the default one, and after
  // the end, when chosen is final.
  if (scripted) s.records.push_back(QelMenuTest::Record{hMenu, hWnd, flags, POINT{x, y}, t.chosen, refused});
  // With TPM_RETURNCMD the caller gets the id, or 0 when cancelled, and no command is posted.
  // Without it the result is TRUE even for a cancelled menu.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(t.chosen);
  Post(t);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT flags, int x, int y, int, HWND hWnd, const RECT*) {
  return TrackPopupMenuEx(hMenu, flags, x, y, hWnd, nullptr);
}

// Just marks the run as cancelled, so it can be called from a handler in the middle of tracking;
// the popups close when control is back in the tracking function.
BOOL EndMenu() {
  if (!g_track) return FALSE;
  Cancel(*g_track);
  return TRUE;
}

// Gives the top menu of the run, not the innermost popup. Before the first popup is open, as
// during WM_INITMENU, the menu is null although the owner is already known.
HMENU QelTrackingMenu(HWND* owner) {
  if (!g_track) {
    if (owner) *owner = nullptr;
    return nullptr;
  }
  if (owner) *owner = g_track->owner;
  if (g_track->bar) return g_track->barMenu;
  return g_track->levels.empty() ? nullptr : g_track->levels.front().menu;
}

BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT out) {
  Menu* m = Find(hMenu);
  if (!m || !out || uItem >= m->items.size()) return FALSE;
  // Item rectangles are relative to the window that shows them: the popup if the menu is open,
  // otherwise the bar of hWnd, provided that hMenu is that window's menu. A menu that is shown
  // nowhere has no rectangle, and the call fails.
  HWND shown = m->shownIn;
  if (!shown || !::IsWindow(shown)) {
    shown = hWnd ? BarOf(hWnd) : nullptr;
    if (!shown || GetMenu(hWnd) != hMenu) return FALSE;
  }
  *out = ScreenRectOf(shown, m->items[uItem].rect);
  return TRUE;
}

int MenuItemFromPoint(HWND hWnd, HMENU hMenu, POINT pt) {
  Menu* m = Find(hMenu);
  if (!m) return -1;
  for (UINT i = 0; i < m->items.size(); ++i) {
    RECT r{};
    if (GetMenuItemRect(hWnd, hMenu, i, &r) && PtInRect(&r, pt)) return static_cast<int>(i);
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// The update pass of a popup (the frame's WM_INITMENUPOPUP handling of the class library).
namespace {

// Carries the result of an update handler over to the menu item. Items are addressed by position,
// because an item that opens a sub-menu has no command id of its own.
class CMenuCmdUI : public CCmdUI {
public:
  void Enable(BOOL bOn) override {
    CCmdUI::Enable(bOn);
    if (!m_pMenu) return;
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  }
  void SetCheck(int nCheck) override {
    CCmdUI::SetCheck(nCheck);
    // For a sub-menu item the handler called is that of the sub-menu's first command. Its check
    // mark, radio mark and text do not belong on the opener, so just Enable reaches it.
    if (!m_pMenu || m_pSubMenu) return;
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
  }
  void SetRadio(BOOL bOn) override {
    CCmdUI::SetRadio(bOn);
    if (!m_pMenu || m_pSubMenu) return;
    MENUITEMINFO mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE;
    // The type is read first and one bit of it changed, so that writing it back keeps the item's
    // other type flags.
    if (m_pMenu->GetMenuItemInfo(m_nIndex, &mii, TRUE)) {
      mii.fType = bOn ? (mii.fType | MFT_RADIOCHECK) : (mii.fType & ~MFT_RADIOCHECK);
      m_pMenu->SetMenuItemInfo(m_nIndex, &mii, TRUE);
    }
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_CHECKED : MF_UNCHECKED));
  }
  void SetText(LPCSTR text) override {
    if (!m_pMenu || m_pSubMenu || !text) return;
    // ModifyMenu replaces the item's flags along with its text, so the grey, check and break flags
    // are read and passed in again.
    UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) &
                 (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
  }
};

}  // namespace

// Walks the items by position and lets target's handlers update each one. With autoEnable a
// command without a handler is greyed, except for ids from 0xF000 up, where the platform's SC_
// commands lie.
void QelUpdateMenuPopup(CWnd* target, CMenu* popup, BOOL autoEnable) {
  if (!target || !popup || !IsMenu(popup->m_hMenu)) return;
  CMenuCmdUI state;
  state.m_pMenu = popup;
  state.m_nIndexMax = popup->GetMenuItemCount();
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
    if (state.m_nID == 0) continue;  // separator
    if (state.m_nID == static_cast<UINT>(-1)) {
      // An item that opens a sub-menu is updated by its sub-menu's first command, and never
      // greyed for want of a handler.
      state.m_pSubMenu = popup->GetSubMenu(static_cast<int>(state.m_nIndex));
      if (!state.m_pSubMenu) continue;
      state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
      // The sub-menu starts with a separator or a further sub-menu, so there is no command whose
      // handler could be asked.
      if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
      state.DoUpdate(target, FALSE);
    } else {
      state.m_pSubMenu = nullptr;
      state.DoUpdate(target, autoEnable && state.m_nID < 0xF000);
    }
    // Handlers may have added or removed items.
    UINT count = popup->GetMenuItemCount();
    // If items vanished, the index goes back by as many, so that those which moved up are not
    // skipped: from 10 items to 8 at index 5 gives 3. It then passes items that still have the id
    // just handled, and the loop's own step goes on to the next one. Added items are covered by
    // taking over the new count.
    if (count < state.m_nIndexMax) {
      state.m_nIndex -= (state.m_nIndexMax - count);
      while (state.m_nIndex < count && popup->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
        ++state.m_nIndex;
    }
    state.m_nIndexMax = count;
  }
}

// ---------------------------------------------------------------------------------------------
namespace QelMenuTest {

void Answer(UINT command) {
  Scripts().queue.push_back([command](const QelMenuTrackInfo&) { return command; });
}
void Answer(QelMenuAnswer answer) { Scripts().queue.push_back(std::move(answer)); }
void SetDefault(QelMenuAnswer answer) { Scripts().fallback = std::move(answer); }
// Empties the list that Records refers to, so a test must read its records before this call.
void Reset() {
  Scripts().queue.clear();
  Scripts().fallback = nullptr;
  Scripts().records.clear();
}
const std::vector<Record>& Records() { return Scripts().records; }

}  // namespace QelMenuTest
