// The control layer's shared services: class registration, notifications, reflection to the
// control's own object, fonts, colours, the parent's picture under a control and text helpers.
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/ctl/ctlimpl.h"
#include "platform/wnd/wndimpl.h"

namespace qelctl {

// CS_GLOBALCLASS lets windows be created from the class whichever module asks, and the extra
// window bytes leave room for one pointer per control.
void RegisterControlClass(const char* name, WNDPROC proc, UINT style, HCURSOR cursor) {
  WNDCLASS wc{};
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = static_cast<int>(sizeof(void*));
  wc.hCursor = cursor ? cursor : LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClass(&wc);  // a second registration of the same name fails harmlessly
}

// Has to run before the first control window is created, since creation by an unregistered class
// name fails. Later calls cost only the flag test, and call_once makes a second thread wait until
// all the classes exist.
void EnsureClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterComboClass();
    RegisterScrollBarClass();
    RegisterSpinClass();
    RegisterSliderClass();
    RegisterProgressClass();
  });
}

// The id goes in the low word and the code in the high word: id 5 with code 0x0300 sends
// 0x03000005. The send is synchronous, so the handler may have changed or destroyed h by the time
// this returns.
void Notify(HWND h, int code) {
  HWND parent = GetParent(h);
  if (!parent) return;
  if (HWND combo = ComboOf(h)) {
    // The combo box turns its parts' notifications into its own.
    SendMessage(combo, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
    return;
  }
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
}

HFONT DefaultFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

HFONT FontOf(HWND h) {
  HFONT f = reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0));
  if (f && GetObjectType(f) == 0) f = nullptr;  // a font deleted behind the control's back
  return f ? f : DefaultFont();
}

namespace {
// Borrows the screen DC with the font selected for the length of a scope. dc must stay declared
// before old, as members are initialised in that order and old's initialiser uses dc. The
// destructor puts the old font back before releasing the DC.
struct MeasureDC {
  HDC dc;
  HGDIOBJ old;
  explicit MeasureDC(HFONT f) : dc(GetDC(nullptr)), old(SelectObject(dc, f)) {}
  ~MeasureDC() {
    if (old) SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
};
}  // namespace

int LineHeight(HFONT font) {
  MeasureDC m(font);
  TEXTMETRICA tm{};
  GetTextMetrics(m.dc, &tm);
  // At least 1 even when the metrics call fails and leaves zeros, so the result can serve as a
  // divisor.
  return std::max<int>(1, tm.tmHeight);
}

int AverageCharWidth(HFONT font) {
  MeasureDC m(font);
  SIZE s{};
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint32(m.dc, kLetters, 52, &s);
  // The 52 letters divided by 26 give twice the average, so adding one and halving rounds to the
  // nearest pixel: a width of 338 gives 13, then 7 for a true average of 6.5.
  return std::max<int>(1, (s.cx / 26 + 1) / 2);
}

// Advances are whole pixels and add up character by character, so a text's width is the sum of
// its characters' widths, kept per font.
int TextWidth(HFONT font, std::string_view text) {
  if (text.empty()) return 0;
  static std::unordered_map<unsigned long long, int> cache;
  int total = 0;
  std::unique_ptr<MeasureDC> m;
  for (size_t i = 0; i < text.size();) {
    size_t n = CharLen(text, i);
    unsigned code = static_cast<unsigned char>(text[i]);
    if (n == 2) code = (code << 8) | static_cast<unsigned char>(text[i + 1]);
    // The font handle sits above 16 bits of character code. A single byte 0x41 uses 0x0041 and a
    // pair 0x81 0x40 uses 0x8140, so one- and two-byte characters don't share an entry.
    unsigned long long key = (static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(font)) << 16) | code;
    auto it = cache.find(key);
    if (it == cache.end()) {
      // The DC is taken at the first miss and kept for the rest of the string; text whose
      // characters are all cached needs none.
      if (!m) m = std::make_unique<MeasureDC>(font);
      SIZE s{};
      GetTextExtentPoint32(m->dc, text.data() + i, static_cast<int>(n), &s);
      it = cache.emplace(key, static_cast<int>(s.cx)).first;
    }
    total += it->second;
    i += n;
  }
  return total;
}

COLORREF Sys(int index) { return GetSysColor(index); }

bool IsHollow(HBRUSH brush) {
  if (!brush) return true;
  LOGBRUSH lb{};
  // A handle that can't be read counts as solid, so PaintBackground goes to FillRect with it.
  if (GetObject(brush, sizeof lb, &lb) != sizeof lb) return false;
  return lb.lbStyle == BS_NULL;
}

// The handler that answers is expected to set the text colours on dc as well as give a brush. With
// no brush both are set here: window colours for edits and list boxes, button-face colours for the
// rest.
HBRUSH CtlColor(HWND h, HDC dc, UINT message) {
  HWND parent = GetParent(h);
  if (HWND combo = ComboOf(h)) parent = GetParent(combo);
  HBRUSH br = nullptr;
  if (parent) br = reinterpret_cast<HBRUSH>(QelSendToParent(h, message, reinterpret_cast<WPARAM>(dc),
                                                            reinterpret_cast<LPARAM>(h)));
  if (!br) {
    bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    SetTextColor(dc, Sys(COLOR_WINDOWTEXT));
    SetBkColor(dc, Sys(window ? COLOR_WINDOW : COLOR_BTNFACE));
    br = GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE);
  }
  return br;
}

void PaintBackground(HWND h, CDC* dc, HBRUSH brush, const RECT& rc) {
  using namespace qelwnd;
  if (IsHollow(brush)) {
    WndState* me = LookupUi(h);
    WndState* parent = me && me->IsChild() ? LookupUi(me->parent) : nullptr;
    if (parent && !parent->backing.isNull()) {
      // Finds where this control's client area lies in the parent's. For a control at (20, 30),
      // the rectangle starting at (0, 0) is copied from (20, 30) in the parent's backing image.
      QPoint org = ClientToScreenPt(me, QPoint()) - ClientToScreenPt(parent, QPoint());
      if (QPainter* p = dc->QelPainter()) {
        p->save();
        // The target is in the control's own pixels, so any mapping set on the DC must not move or
        // scale the copy; restore brings it back afterwards.
        p->resetTransform();
        QRect target(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        p->drawImage(target, parent->backing, target.translated(org));
        p->restore();
      }
    }
    return;
  }
  FillRect(dc->GetSafeHdc(), &rc, brush);
}

RECT ClientRect(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  return r;
}

bool Enabled(HWND h) { return IsWindowEnabled(h) != FALSE; }

bool EnabledWithParents(HWND h) {
  // The walk ends at the first window without WS_CHILD. For a popup GetParent would give the
  // owner, whose disabled state (as under a modal dialog) must not count.
  for (HWND w = h; w; w = (GetWindowLong(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr)
    if (!IsWindowEnabled(w)) return false;
  return true;
}

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }

void Redraw(HWND h) { InvalidateRect(h, nullptr, TRUE); }

size_t CharLen(std::string_view s, size_t i) {
  if (i >= s.size()) return 0;
  // A lead byte at the very end counts as one byte, so loops stepping by this length advance until
  // the end and never read past it.
  if (QelIsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) return 2;
  return 1;
}

// Rounds i down to the start of the character holding it: with a pair at bytes 1 and 2, i = 2
// gives 1. The scan starts at the front because a trail byte can have the value of a lead byte, so
// looking backwards is ambiguous.
size_t Boundary(std::string_view s, size_t i) {
  if (i >= s.size()) return s.size();
  size_t p = 0;
  while (p < i) {
    size_t n = CharLen(s, p);
    if (p + n > i) break;
    p += n;
  }
  return p;
}

// Scans from the front for the same reason. For one single byte followed by a pair, i = 3 gives 1
// and i = 1 gives 0.
size_t PrevChar(std::string_view s, size_t i) {
  if (i == 0) return 0;
  size_t p = 0, last = 0;
  while (p < i && p < s.size()) {
    last = p;
    p += CharLen(s, p);
  }
  return last;
}

size_t CharCount(std::string_view s) {
  size_t n = 0;
  for (size_t p = 0; p < s.size(); p += CharLen(s, p)) ++n;
  return n;
}

// Folds only A to Z and compares other bytes by value, independent of the locale. When one text
// begins the other, the shorter sorts first.
int CompareText(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  return CompareText(text.substr(0, prefix.size()), prefix) == 0;
}

void SendDrawItem(HWND h, UINT ctlType, UINT itemId, UINT action, UINT state, HDC dc,
                  const RECT& rc, ULONG_PTR data, HWND hwndItem, HWND parent, UINT ctlId) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ctlType;
  // A ctlId of zero means the window's own id. A caller drawing on behalf of another window passes
  // hwndItem, which then also decides whose parent is told.
  dis.CtlID = ctlId ? ctlId : static_cast<UINT>(GetDlgCtrlID(h));
  dis.itemID = itemId;
  dis.itemAction = action;
  dis.itemState = state;
  dis.hwndItem = hwndItem ? hwndItem : h;
  dis.hDC = dc;
  dis.rcItem = rc;
  dis.itemData = data;
  HWND from = hwndItem ? hwndItem : h;
  // An explicit parent other than the real one gets the message directly. Otherwise
  // QelSendToParent is used, which may let the control's own object draw the item.
  if (parent && parent != GetParent(from))
    SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  else
    QelSendToParent(from, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

}  // namespace qelctl

using namespace qelctl;

// Looks in the child's own map for the message moved up by WM_REFLECT_BASE, which keeps reflected
// entries apart from ordinary ones. FALSE means nobody took it and the caller should carry on.
BOOL QelReflectChildNotify(CWnd* pChild, UINT message, WPARAM wParam, LPARAM lParam,
                           LRESULT* pResult) {
  if (!pChild) return FALSE;
  LRESULT dummy = 0;
  if (!pResult) pResult = &dummy;
  if (message == WM_COMMAND) {
    const AFX_MSGMAP_ENTRY* e =
        pChild->QelFindCommandEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
    if (!e) return FALSE;
    // bHandled starts as TRUE, so a handler has to clear it to let the notification continue.
    QelMsgArgs a{WM_REFLECT_BASE + WM_COMMAND, wParam, lParam, 0, HIWORD(wParam), nullptr, 0, TRUE};
    e->pfn(pChild, a);
    return a.bHandled;
  }
  if (message == WM_NOTIFY) {
    NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr) return FALSE;
    // Notification codes are negative numbers held in a UINT, and the lookup uses their low 16
    // bits: NM_CLICK, -2, is searched as 0xFFFE.
    const AFX_MSGMAP_ENTRY* e =
        pChild->QelFindCommandEntry(WM_REFLECT_BASE + WM_NOTIFY, (WORD)hdr->code, 0);
    if (!e) return FALSE;
    AFX_NOTIFY n{pResult, hdr};
    QelMsgArgs a{WM_REFLECT_BASE + WM_NOTIFY, wParam, lParam, 0, (WORD)hdr->code, &n, 0, TRUE};
    e->pfn(pChild, a);
    return a.bHandled;
  }
  UINT lookup = message;
  UINT kind = 0;
  // The colour messages are consecutive, so one WM_CTLCOLOR entry serves them all and the offset
  // tells the kind of control: WM_CTLCOLOREDIT is one past WM_CTLCOLORMSGBOX and gives 1.
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    lookup = WM_CTLCOLOR;
    kind = message - WM_CTLCOLORMSGBOX;
  }
  const AFX_MSGMAP_ENTRY* e = pChild->QelFindMessageEntry(WM_REFLECT_BASE + lookup);
  if (!e) return FALSE;
  QelMsgArgs a{WM_REFLECT_BASE + lookup, wParam, lParam, 0, kind, nullptr, 0, TRUE};
  e->pfn(pChild, a);
  *pResult = a.result;
  // A reflected colour handler that gives no brush leaves the colours to the parent.
  if (lookup == WM_CTLCOLOR && a.result == 0) return FALSE;
  return TRUE;
}

// Settles who answers a control's message. Commands and notifications go straight to the parent;
// for others a parent with a map entry comes first, then the control's own object, then the
// parent's default handling.
LRESULT QelSendToParent(HWND hCtl, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND parent = GetParent(hCtl);
  if (!parent) return 0;
  if (message == WM_COMMAND || message == WM_NOTIFY) return SendMessage(parent, message, wParam, lParam);
  UINT lookup = (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ? WM_CTLCOLOR : message;
  // Only permanent objects are asked, since a temporary wrapper would carry no map of the
  // program's own class.
  CWnd* p = CWnd::FromHandlePermanent(parent);
  if (p && p->QelFindMessageEntry(lookup)) return SendMessage(parent, message, wParam, lParam);
  if (CWnd* child = CWnd::FromHandlePermanent(hCtl)) {
    LRESULT r = 0;
    if (child->OnChildNotify(message, wParam, lParam, &r)) return r;
  }
  // The control's handler has just run and may have destroyed the parent, so the handle is checked
  // again before use.
  if (!IsWindow(parent)) return 0;
  return SendMessage(parent, message, wParam, lParam);
}
