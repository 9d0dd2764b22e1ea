// The frame's menu bar: a control bar along the top of a frame that shows the frame's menu
// (wrapping into rows, owner-drawn items drawn by the frame), opens its popups, takes Alt and
// F10; and the frame hooks of the window layer (menus, accelerators, the menu bar).
#include <algorithm>

#include "platform/ctl/menuimpl.h"
#include "platform/docview/frame.h"
#include "platform/ctl/menubarpaint.h"
#include "platform/docview/hooks.h"
#include "platform/wnd/windc.h"

namespace qelmenu {
namespace {

// The bar's child id: inside the frame's control-bar range, beside the class library's own ids.
constexpr UINT kBarId = 0xE8F0;
constexpr int kItemPad = 7;

class CQelMenuBar : public CControlBar {
public:
  HMENU m_hMenu = nullptr;
  int m_hot = -1;
  bool m_open = false;     // the hot item's popup is open (or the bar is in a menu loop)
  bool m_mouseHot = false;
  int m_width = 0;         // the width the last layout had
  int m_height = 0;
  WNDPROC m_prevFrameProc = nullptr;

  CSize CalcFixedLayout(BOOL, BOOL) override {
    int w = m_width > 0 ? m_width : 32767;
    return CSize(w, Layout(w));
  }
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

  HWND Frame() const { return ::GetParent(m_hWnd); }

  // Where the bar's client origin lies in the frame's window (its frame and caption included).
  POINT WindowOffset() const {
    POINT c{0, 0};
    ::ClientToScreen(m_hWnd, &c);
    RECT wr{};
    ::GetWindowRect(Frame(), &wr);
    return POINT{c.x - wr.left, c.y - wr.top};
  }

  // Places the items in rows; returns the bar's height.
  int Layout(int width) {
    Menu* m = Find(m_hMenu);
    const int rowH = GetSystemMetrics(SM_CYMENU);
    if (!m || m->items.empty()) return rowH;
    m->shownIn = m_hWnd;
    HDC mdc = ::GetDC(nullptr);
    HGDIOBJ old = SelectObject(mdc, MenuFont());
    std::vector<SIZE> sizes;
    int rowMax = rowH;
    for (Item& it : m->items) {
      SIZE s{0, rowH};
      if (it.type & MFT_OWNERDRAW) {
        int w = 0, h = 0;
        MeasureOwnerDrawn(Frame(), m_hMenu, it, true, &w, &h);
        s = SIZE{w, h};
      } else if (it.type & MFT_SEPARATOR) {
        s.cx = kItemPad;
      } else {
        std::string shown;
        std::string t = TextPart(it.text);
        for (size_t q = 0; q < t.size(); ++q) {
          if (t[q] == '&' && q + 1 < t.size()) ++q;
          shown += t[q];
        }
        SIZE ts{};
        GetTextExtentPoint32A(mdc, shown.c_str(), static_cast<int>(shown.size()), &ts);
        s.cx = ts.cx + 2 * kItemPad;
      }
      rowMax = std::max<int>(rowMax, s.cy);
      sizes.push_back(s);
    }
    SelectObject(mdc, old);
    ::ReleaseDC(nullptr, mdc);
    int x = 0, y = 0;
    size_t rowStart = 0;
    for (size_t i = 0; i < m->items.size(); ++i) {
      Item& it = m->items[i];
      if (x > 0 && x + sizes[i].cx > width) {
        x = 0;
        y += rowMax;
        rowStart = i;
      }
      it.rect = RECT{x, y, x + sizes[i].cx, y + rowMax};
      x += sizes[i].cx;
    }
    // Items from a right-justified one on stand at the right end of their row.
    for (size_t i = rowStart; i < m->items.size(); ++i) {
      if (!(m->items[i].type & MFT_RIGHTJUSTIFY)) continue;
      int shift = width - m->items.back().rect.right;
      if (shift > 0)
        for (size_t k = i; k < m->items.size(); ++k) OffsetRect(&m->items[k].rect, shift, 0);
      break;
    }
    return y + rowMax;
  }

  // The bar's free space is the menu part of the frame's non-client area: its mouse messages
  // go to the frame as they would there (HTMENU, screen coordinates).
  void ForwardNc(UINT msg, CPoint p) {
    POINT s = p;
    ClientToScreen(&s);
    ::SendMessage(Frame(), msg, HTMENU, MAKELPARAM(static_cast<short>(s.x), static_cast<short>(s.y)));
  }

  int HitItem(CPoint p) {
    Menu* m = Find(m_hMenu);
    if (!m) return -1;
    for (size_t i = 0; i < m->items.size(); ++i)
      if (PtInRect(&m->items[i].rect, p) && !(m->items[i].type & MFT_SEPARATOR)) return static_cast<int>(i);
    return -1;
  }

  afx_msg LRESULT OnSizeParentBar(WPARAM w, LPARAM l) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(l);
    if (layout) m_width = std::max<int>(1, layout->rect.right - layout->rect.left);
    return CControlBar::OnSizeParent(w, l);
  }

  afx_msg void OnPaint() {
    CPaintDC dc(this);
    RECT rc{};
    GetClientRect(&rc);
    int h = Layout(std::max<int>(1, rc.right));
    dc.FillSolidRect(&rc, GetSysColor(COLOR_MENU));
    Menu* m = Find(m_hMenu);
    if (!m) return;
    HGDIOBJ oldFont = SelectObject(dc.GetSafeHdc(), MenuFont());
    HWND frame = Frame();
    bool active = ::GetActiveWindow() == frame;
    for (size_t i = 0; i < m->items.size(); ++i) {
      const Item& it = m->items[i];
      bool hot = static_cast<int>(i) == m_hot || (it.state & MF_HILITE);
      bool grey = (it.state & (MF_GRAYED | MF_DISABLED)) != 0;
      if (it.type & MFT_OWNERDRAW) {
        UINT state = 0;
        if (hot && (m_open || !m_mouseHot)) state |= ODS_SELECTED;
        if (hot && m_mouseHot && !m_open) state |= ODS_HOTLIGHT;
        if (!active) state |= ODS_INACTIVE;
        if (it.state & MF_GRAYED) state |= ODS_GRAYED;
        if (it.state & MF_DISABLED) state |= ODS_DISABLED;
        // As the platform's bar, the item's rectangle is in the frame's window coordinates.
        POINT off = WindowOffset();
        RECT r = it.rect;
        OffsetRect(&r, off.x, off.y);
        int saved = dc.SaveDC();
        dc.SetWindowOrg(off.x, off.y);
        DrawOwnerDrawn(frame, m_hMenu, it, ODA_DRAWENTIRE, state, &dc, r);
        dc.RestoreDC(saved);
        continue;
      }
      if (it.type & MFT_SEPARATOR) continue;
      RECT r = it.rect;
      if (hot) {
        RECT e = r;
        dc.DrawEdge(&e, m_open ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
      }
      RECT tr = r;
      if (hot && m_open) OffsetRect(&tr, 1, 1);
      dc.SetBkMode(TRANSPARENT);
      std::string t = TextPart(it.text);
      if (grey) {
        RECT t1 = tr;
        OffsetRect(&t1, 1, 1);
        dc.SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        dc.DrawText(t.c_str(), static_cast<int>(t.size()), &t1, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
      }
      dc.SetTextColor(GetSysColor(grey ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
      dc.DrawText(t.c_str(), static_cast<int>(t.size()), &tr, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    SelectObject(dc.GetSafeHdc(), oldFont);
    QEL_MENUBARPAINT info{dc.GetSafeHdc(), m_hWnd, rc, m->items.empty() ? RECT{} : m->items.back().rect};
    ::SendMessage(frame, WM_QEL_MENUBARPAINT, 0, reinterpret_cast<LPARAM>(&info));
    if (h != m_height) {
      m_height = h;
      if (m_pDockSite) m_pDockSite->DelayRecalcLayout();
    }
  }

  afx_msg void OnLButtonDown(UINT, CPoint p) {
    if (Tracking()) {
      POINT s = p;
      ClientToScreen(&s);
      TrackerMouse(WM_LBUTTONDOWN, s);
      return;
    }
    int item = HitItem(p);
    if (item < 0) {
      ForwardNc(WM_NCLBUTTONDOWN, p);
      return;
    }
    m_mouseHot = false;
    TrackFromBar(Frame(), m_hWnd, m_hMenu, item, false);
  }

  afx_msg void OnLButtonUp(UINT, CPoint p) {
    if (!Tracking()) {
      if (HitItem(p) < 0) ForwardNc(WM_NCLBUTTONUP, p);
      return;
    }
    POINT s = p;
    ClientToScreen(&s);
    TrackerMouse(WM_LBUTTONUP, s);
  }

  afx_msg void OnMouseMove(UINT, CPoint p) {
    if (Tracking()) {
      POINT s = p;
      ClientToScreen(&s);
      TrackerMouse(WM_MOUSEMOVE, s);
      return;
    }
    int item = HitItem(p);
    if (item < 0) ForwardNc(WM_NCMOUSEMOVE, p);
    if (item != m_hot || !m_mouseHot) {
      m_hot = item;
      m_mouseHot = item >= 0;
      m_open = false;
      Invalidate(FALSE);
      TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
      ::TrackMouseEvent(&tme);
    }
  }

  afx_msg void OnMouseLeave() {
    if (Tracking() || !m_mouseHot) return;
    m_hot = -1;
    m_mouseHot = false;
    Invalidate(FALSE);
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CQelMenuBar, CControlBar)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParentBar)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CQelMenuBar* BarObject(HWND frame) {
  HWND bar = ::IsWindow(frame) ? GetDlgItem(frame, kBarId) : nullptr;
  CWnd* w = bar ? CWnd::FromHandlePermanent(bar) : nullptr;
  return dynamic_cast<CQelMenuBar*>(w);
}

// Opens the bar from the keyboard: Alt or F10 alone (ch 0), Alt+Space (the system menu), or
// Alt and an item's mnemonic.
void KeyMenu(HWND frame, CQelMenuBar* bar, int ch) {
  if (ch == ' ') {
    HMENU sys = GetSystemMenu(frame, FALSE);
    RECT rc{};
    GetWindowRect(frame, &rc);
    if (sys) TrackPopupMenu(sys, TPM_LEFTBUTTON, rc.left, rc.top, 0, frame, nullptr);
    return;
  }
  if (!bar || !Find(bar->m_hMenu)) return;
  if (ch == 0) {
    TrackFromBar(frame, bar->m_hWnd, bar->m_hMenu, -1, true);
    return;
  }
  Menu* m = Find(bar->m_hMenu);
  int lower = (ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch;
  for (size_t i = 0; i < m->items.size(); ++i) {
    if (Mnemonic(m->items[i].text) == lower) {
      TrackFromBar(frame, bar->m_hWnd, bar->m_hMenu, static_cast<int>(i), true);
      return;
    }
  }
  LRESULT r = SendMessage(frame, WM_MENUCHAR, MAKEWPARAM(ch, 0), reinterpret_cast<LPARAM>(bar->m_hMenu));
  if (HIWORD(r) == MNC_EXECUTE || HIWORD(r) == MNC_SELECT) {
    TrackFromBar(frame, bar->m_hWnd, bar->m_hMenu, LOWORD(r), true);
  } else if (HIWORD(r) != MNC_CLOSE) {
    MessageBeep(0);
  }
}

// The default processing of a frame with a menu bar: SC_KEYMENU (which the window layer's default
// sends the top-level window for Alt, F10 and Alt with a character) opens the bar.
LRESULT FrameProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  CQelMenuBar* bar = BarObject(h);
  WNDPROC prev = bar ? bar->m_prevFrameProc : nullptr;
  if (msg == WM_SYSCOMMAND && (w & 0xFFF0) == SC_KEYMENU) {
    KeyMenu(h, bar, static_cast<int>(l & 0xFF));
    return 0;
  }
  // The bar stands for the menu part of the frame's non-client area: it is drawn again with the
  // frame's caption when the frame is activated or deactivated.
  if (msg == WM_NCACTIVATE && bar && bar->GetSafeHwnd()) bar->Invalidate(FALSE);
  return prev ? CallWindowProc(prev, h, msg, w, l) : DefWindowProc(h, msg, w, l);
}

CQelMenuBar* MakeBar(CFrameWnd* frame) {
  auto* bar = new CQelMenuBar;
  bar->m_bAutoDelete = TRUE;
  bar->m_dwStyle = CBRS_ALIGN_TOP;
  RECT rc{0, 0, 0, GetSystemMetrics(SM_CYMENU)};
  if (!bar->CreateEx(0, "AfxControlBar42", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rc, frame, kBarId)) {
    delete bar;
    return nullptr;
  }
  bar->m_prevFrameProc = frame->m_pfnSuper;
  frame->m_pfnSuper = &FrameProc;
  return bar;
}

// ---- The window layer's frame hooks.
HMENU HookLoadMenu(HINSTANCE inst, LPCSTR name) { return LoadMenuA(inst, name); }
HACCEL HookLoadAccelerators(HINSTANCE inst, LPCSTR name) { return LoadAcceleratorsA(inst, name); }
BOOL HookTranslate(HWND h, HACCEL table, MSG* msg) { return TranslateAcceleratorA(h, table, msg); }
BOOL HookDestroyMenu(HMENU menu) { return DestroyMenu(menu); }
BOOL HookDestroyAccelerators(HACCEL table) { return DestroyAcceleratorTable(table); }
void HookMenuChanged(HWND frame, HMENU menu) {
  if (CWnd* w = CWnd::FromHandle(frame)) w->QelSetMenuHandle(menu);
  BarRefresh(frame);
}

struct InstallHooks {
  InstallHooks() {
    QelFrameResourceHooks h;
    h.loadMenu = &HookLoadMenu;
    h.loadAccelerators = &HookLoadAccelerators;
    h.translateAccelerator = &HookTranslate;
    h.destroyMenu = &HookDestroyMenu;
    h.destroyAccelerators = &HookDestroyAccelerators;
    h.menuChanged = &HookMenuChanged;
    QelSetFrameResourceHooks(h);
  }
};
InstallHooks g_install;

}  // namespace

HWND BarOf(HWND frame) {
  CQelMenuBar* bar = BarObject(frame);
  return bar ? bar->m_hWnd : nullptr;
}

void BarSetHot(HWND barWnd, int item, bool open) {
  auto* bar = dynamic_cast<CQelMenuBar*>(CWnd::FromHandlePermanent(barWnd));
  if (!bar) return;
  bar->m_hot = item;
  bar->m_open = open;
  bar->m_mouseHot = false;
  bar->Invalidate(FALSE);
  bar->UpdateWindow();
}

// The frame's bar follows its menu: made when a frame first has one, hidden when it has none.
void BarRefresh(HWND frameWnd) {
  CWnd* w = CWnd::FromHandlePermanent(frameWnd);
  auto* frame = w && w->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(w) : nullptr;
  if (!frame || (frame->GetStyle() & WS_CHILD)) return;
  HMENU menu = ::GetMenu(frameWnd);
  CQelMenuBar* bar = BarObject(frameWnd);
  if (!bar && !menu) return;
  if (!bar && !(bar = MakeBar(frame))) return;
  if (Menu* old = Find(bar->m_hMenu))
    if (old->shownIn == bar->m_hWnd && bar->m_hMenu != menu) old->shownIn = nullptr;
  bar->m_hMenu = menu;
  bar->m_hot = -1;
  bar->m_open = false;
  // Newest first along an edge: the menu bar stays the outermost bar at the top.
  ::SetWindowPos(bar->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  bar->ShowWindow(menu ? SW_SHOWNA : SW_HIDE);
  bar->Invalidate(FALSE);
  frame->RecalcLayout();
}

// A keep-alive for the hooks: the menu calls that frames reach through them link this file.
void EnsureFrameHooks() { (void)&g_install; }

}  // namespace qelmenu
