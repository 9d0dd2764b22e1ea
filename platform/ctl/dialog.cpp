// The dialog manager: dialogs made from templates (controls through the control factory, dialog
// units from the template's font), the default dialog processing, the dialog keys, the default
// button, tab order and groups, and CDialog with its modal loop.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/ctl/ctlfactory.h"
#include "platform/ctl/ctlimpl.h"
#include "platform/ctl/dialog.h"
#include "platform/docview/winapp.h"
#include "platform/sys/resource.h"
#include "platform/wnd/framemsg.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/wndimpl.h"

namespace qelctl {

namespace {

// One record per dialog window, made in CreateDialogFrom once the window exists and erased on
// WM_NCDESTROY. Having a record is what makes a window a dialog for the functions below.
struct DlgInfo {
  DLGPROC proc = nullptr;
  LPARAM param = 0;
  INT_PTR result = 0;
  // Set by EndDialog while the window still exists. The modal paths test it before showing the
  // dialog and before entering the loop, so a dialog ended inside WM_INITDIALOG is not shown by
  // them.
  bool ended = false;
  bool modal = false;
  UINT defId = 0;          // set by DM_SETDEFID; 0: the template's default push button
  HFONT font = nullptr;
  bool ownsFont = false;
  // Pixels that stand for 4 horizontal and 8 vertical dialog units in this dialog's font.
  SIZE base{8, 16};
  // The control that had the focus when the dialog was deactivated. It gets the focus back on
  // reactivation if it is still a usable child.
  HWND lastFocus = nullptr;
  // The control that gets the focus when the dialog is first shown. ShowModal clears it once used,
  // so a later call does not move the focus again.
  HWND initialFocus = nullptr;
  UINT templateId = 0;
};

std::map<HWND, DlgInfo>& Dialogs() {
  static std::map<HWND, DlgInfo> m;
  return m;
}

// The pointer stays valid while other dialogs come and go, since std::map does not move its
// entries. It dangles once this window is destroyed, so look it up again after a call that can run
// handlers.
DlgInfo* InfoOf(HWND h) {
  auto it = Dialogs().find(h);
  return it == Dialogs().end() ? nullptr : &it->second;
}

// Notifications from controls are not delivered to this window while UpdateData runs.
HWND g_lockout = nullptr;

// With a message, the control can answer for that one key, its code in wParam and the message in
// lParam. Without one, it describes itself in general.
LRESULT DlgCode(HWND h, const MSG* m = nullptr) {
  return SendMessage(h, WM_GETDLGCODE, m ? m->wParam : 0, reinterpret_cast<LPARAM>(m));
}

bool IsPushButton(HWND h) { return (DlgCode(h) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// Shown and enabled within its dialog (the dialog itself may not be shown yet).
bool Usable(HWND h) {
  // Climbs from the control through enclosing control parents, so a control on a hidden or
  // disabled page does not count. A top-level dialog has no WS_CHILD, which ends the walk before
  // its own visibility is tested. That lets a dialog still being built choose its first control.
  for (HWND w = h; w && (Style(w) & WS_CHILD); w = GetParent(w)) {
    DWORD st = Style(w);
    if (!(st & WS_VISIBLE) || (st & WS_DISABLED)) return false;
    if (w != h && !(GetWindowLong(w, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)) break;
  }
  return true;
}

// The controls of a dialog in tab order, descending into control parents (property pages).
void Flatten(HWND parent, std::vector<HWND>& out) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (GetWindowLong(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
      // The container itself is left out and its children take its place in the order. A hidden or
      // disabled container is skipped whole, so tabbing, mnemonics and the default button search
      // do not see its controls.
      if (Usable(c)) Flatten(c, out);
      continue;
    }
    out.push_back(c);
  }
}

// Finds the button that shows as the default at this moment. ShowDefault moves that look with the
// focus, so this matches the template's default only until a push button has been focused.
HWND FindDefButton(HWND dlg) {
  std::vector<HWND> all;
  Flatten(dlg, all);
  for (HWND c : all)
    if (DlgCode(c) & DLGC_DEFPUSHBUTTON) return c;
  return nullptr;
}

UINT DefaultId(HWND dlg) {
  DlgInfo* info = InfoOf(dlg);
  // The stored id comes first because the default look follows the focus. Asking the buttons
  // instead could name the focused button rather than the dialog's real default.
  if (info && info->defId) return info->defId;
  HWND b = FindDefButton(dlg);
  return b ? static_cast<UINT>(GetDlgCtrlID(b)) : 0;
}

// Direct children are tried first, then controls inside nested control parents, which GetDlgItem
// does not reach.
HWND ItemIn(HWND dlg, UINT id) {
  if (HWND h = GetDlgItem(dlg, static_cast<int>(id))) return h;
  std::vector<HWND> all;
  Flatten(dlg, all);
  for (HWND c : all)
    if (static_cast<UINT>(GetDlgCtrlID(c)) == id) return c;
  return nullptr;
}

// A push button with the focus shows as the default; when the focus leaves push buttons the
// dialog's default button shows as the default again.
void ShowDefault(HWND dlg, HWND focus) {
  UINT defId = DefaultId(dlg);
  HWND def = defId ? ItemIn(dlg, defId) : nullptr;
  std::vector<HWND> all;
  Flatten(dlg, all);
  // A focused push button takes the default look. With the focus elsewhere, or nowhere, it goes
  // back to the dialog's default button, which may be null, and then no button shows it.
  HWND want = (focus && IsPushButton(focus)) ? focus : def;
  for (HWND c : all) {
    LRESULT code = DlgCode(c);
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
    DWORD st = Style(c);
    UINT type = st & BS_TYPEMASK;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) continue;  // owner-drawn ones keep theirs
    bool isDef = c == want;
    // The mask clears the button type in the low four bits and keeps the other low-word style
    // bits. Testing the current type first avoids redrawing buttons that already look right.
    if (isDef && type != BS_DEFPUSHBUTTON) SendMessage(c, BM_SETSTYLE, (st & 0xFFF0) | BS_DEFPUSHBUTTON, TRUE);
    if (!isDef && type == BS_DEFPUSHBUTTON) SendMessage(c, BM_SETSTYLE, (st & 0xFFF0) | BS_PUSHBUTTON, TRUE);
  }
}

void DlgSetFocus(HWND dlg, HWND ctl) {
  if (!ctl) return;
  // Edit-like controls get their whole text selected on entry, so typing replaces it.
  if (DlgCode(ctl) & DLGC_HASSETSEL) SendMessage(ctl, EM_SETSEL, 0, -1);
  SetFocus(ctl);
  if (dlg) ShowDefault(dlg, ctl);
}

// A combo box's edit stands for its combo box in the dialog's order.
HWND Normalise(HWND h) {
  // Without this the edit inside a combo box would not be found in the flattened list, and tabbing
  // from it would start over at the first control.
  if (HWND c = ComboOf(h)) return c;
  return h;
}

void ClickDefault(HWND dlg, HWND focus) {
  // A focused push button wins over the dialog's default, so Enter presses the button the user is
  // on.
  if (focus && (DlgCode(focus) & DLGC_DEFPUSHBUTTON) && IsChild(dlg, focus)) {
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED), reinterpret_cast<LPARAM>(focus));
    return;
  }
  LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
  if (HIWORD(def) == DC_HASDEFID) {
    HWND b = ItemIn(dlg, LOWORD(def));
    // A disabled default button swallows Enter: nothing is sent, and there is no fallback to IDOK.
    // If no control has the id, the command still goes out with a null control handle.
    if (!b || IsWindowEnabled(b))
      SendMessage(dlg, WM_COMMAND, MAKEWPARAM(LOWORD(def), BN_CLICKED), reinterpret_cast<LPARAM>(b));
    return;
  }
  // Reached when the dialog reports no default id. Enter then means IDOK, even if there is no such
  // button.
  SendMessage(dlg, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(ItemIn(dlg, IDOK)));
}

// The control whose text marks the letter with "&" (a static names the control after it).
bool Mnemonic(HWND dlg, HWND focus, unsigned char ch) {
  if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
  // Letters are compared in upper case. Blanks, control characters and codes from 0x80 up do not
  // count as mnemonics.
  if (ch <= ' ' || ch >= 0x80) return false;
  std::vector<HWND> all;
  Flatten(dlg, all);
  size_t start = 0;
  HWND f = Normalise(focus);
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == f) start = i + 1;
  for (size_t k = 0; k < all.size(); ++k) {
    HWND c = all[(start + k) % all.size()];
    if (!Usable(c)) continue;
    char text[256];
    int n = GetWindowText(c, text, sizeof text);
    bool hit = false;
    for (int i = 0; i + 1 < n; ++i) {
      if (text[i] != '&') continue;
      // A doubled ampersand is a literal one and both characters are skipped. In "Save && &Exit"
      // the first pair is passed over and the letter found is E. The first single ampersand
      // decides, and later ones are not looked at.
      if (text[i + 1] == '&') {
        ++i;
        continue;
      }
      unsigned char m = static_cast<unsigned char>(text[i + 1]);
      if (m >= 'a' && m <= 'z') m = static_cast<unsigned char>(m - 'a' + 'A');
      hit = m == ch;
      break;
    }
    if (!hit) continue;
    LRESULT code = DlgCode(c);
    if (code & DLGC_STATIC) {
      // A label cannot take the focus itself, so it goes to the next tab stop after the label. The
      // template must therefore place a label directly before its control.
      HWND next = GetNextDlgTabItem(dlg, c, FALSE);
      if (next) DlgSetFocus(dlg, next);
      return true;
    }
    DWORD type = Style(c) & BS_TYPEMASK;
    char cls[16];
    GetClassName(c, cls, sizeof cls);
    if (CompareText(cls, "Button") == 0) {
      DlgSetFocus(dlg, c);
      // A button's mnemonic also presses it, while a group box is not clicked.
      if (type != BS_GROUPBOX) SendMessage(c, BM_CLICK, 0, 0);
      return true;
    }
    DlgSetFocus(dlg, c);
    return true;
  }
  return false;
}

// When set, it is called with each modal dialog after WM_INITDIALOG and before the dialog is run.
// Returning true means it has dealt with the dialog, which is then neither passed to ShowModal nor
// given a loop.
QelModalHook g_modalHook = nullptr;

}  // namespace

void SetModalHook(QelModalHook hook) { g_modalHook = hook; }
QelModalHook GetModalHook() { return g_modalHook; }

bool IsDialogWindow(HWND h) { return InfoOf(h) != nullptr; }
// A window without a record counts as ended, so callers do not start a loop for a dialog that is
// already gone.
bool DialogEnded(HWND h) {
  DlgInfo* i = InfoOf(h);
  return !i || i->ended;
}
// Must be read before the window is destroyed, because the result goes with the record. Without a
// record the answer is -1, the same as a dialog that could not be made.
INT_PTR DialogResult(HWND h) {
  DlgInfo* i = InfoOf(h);
  return i ? i->result : -1;
}
UINT DialogTemplateId(HWND h) {
  DlgInfo* i = InfoOf(h);
  return i ? i->templateId : 0;
}
void SetDialogTemplateId(HWND h, UINT id) {
  if (DlgInfo* i = InfoOf(h)) i->templateId = id;
}

// The object of a dialog made by the platform's calls (no CDialog of the program's).
class CRawDialog : public CWnd {
public:
  // Only keyboard messages are offered to the dialog manager. Others return FALSE and go on to
  // normal dispatch.
  BOOL PreTranslateMessage(MSG* m) override {
    if (m->message < WM_KEYFIRST || m->message > WM_KEYLAST) return FALSE;
    return ::IsDialogMessage(m_hWnd, m);
  }
};

// The default processing of dialog windows.
LRESULT DlgDefProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  DlgInfo* info = InfoOf(h);
  // The program's dialog procedure sees the message first, and a zero answer lets the default
  // processing below run. CDialog objects are created without a procedure and go straight to the
  // switch.
  if (info && info->proc) {
    INT_PTR r = info->proc(h, msg, w, l);
    // A dialog procedure that handled the message answers it (colour messages with a brush).
    if (r) return r;
    // The procedure may have destroyed the window and with it the record, so the old pointer must
    // not be used again.
    if (!(info = InfoOf(h))) return DefWindowProc(h, msg, w, l);
  }
  switch (msg) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_CLOSE: {
      // Closing is treated as Cancel, so a disabled Cancel button makes the dialog refuse to close
      // and beep. The command is posted, not sent, so it runs after the current message is
      // finished.
      HWND cancel = ItemIn(h, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(MB_OK);
        return 0;
      }
      PostMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(w);
      if (!dc) return 0;
      // The dialog asks itself for its background brush through WM_CTLCOLORDLG, which lets a
      // handler change the colour. The button face colour is used when no brush comes back.
      HBRUSH br = reinterpret_cast<HBRUSH>(SendMessage(h, WM_CTLCOLORDLG, w, reinterpret_cast<LPARAM>(h)));
      if (!br) br = GetSysColorBrush(COLOR_BTNFACE);
      RECT rc = ClientRect(h);
      FillRect(dc, &rc, br);
      return 1;
    }
    case DM_GETDEFID: {
      UINT id = info ? DefaultId(h) : 0;
      // The high word tells a real id from none, so ClickDefault checks it before using the low
      // word.
      return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
      if (info) {
        info->defId = static_cast<UINT>(w);
        ShowDefault(h, GetFocus());
      }
      return TRUE;
    case DM_REPOSITION:
      return 0;
    case WM_NEXTDLGCTL: {
      HWND target;
      // The low word of lParam decides what wParam means: non-zero makes it the handle of the
      // control to focus, zero makes it a direction, where a non-zero wParam goes backwards.
      if (LOWORD(l)) {
        target = reinterpret_cast<HWND>(w);
      } else {
        HWND f = GetFocus();
        // A focus outside this dialog is no starting point. Null makes the search begin at the
        // first tab stop, or at the last one when going backwards.
        if (!f || !IsChild(h, f)) f = nullptr;
        target = GetNextDlgTabItem(h, f ? Normalise(f) : nullptr, w != 0);
      }
      if (target) DlgSetFocus(h, target);
      return 0;
    }
    case WM_SETFOCUS: {
      // The dialog window itself should not keep the focus, so it hands it to the control that
      // last had it, or to the first tab stop if that control is gone, hidden or disabled. With
      // neither, the focus stays on the dialog.
      HWND t = info && info->lastFocus && IsWindow(info->lastFocus) && IsChild(h, info->lastFocus) &&
                       Usable(info->lastFocus)
                   ? info->lastFocus
                   : GetNextDlgTabItem(h, nullptr, FALSE);
      if (t) DlgSetFocus(h, t);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(w) == WA_INACTIVE) {
        HWND f = GetFocus();
        // Remembered here because by the time the dialog is activated again the focus has been
        // elsewhere.
        if (info && f && IsChild(h, f)) info->lastFocus = f;
      } else if (!(Style(h) & WS_CHILD)) {
        HWND f = GetFocus();
        // If the focus is already on the dialog or inside it, activation leaves it alone, so a
        // control chosen by a handler is kept.
        if (!f || (f != h && !IsChild(h, f))) {
          HWND t = info && info->lastFocus && IsWindow(info->lastFocus) && IsChild(h, info->lastFocus) &&
                           Usable(info->lastFocus)
                       ? info->lastFocus
                       : GetNextDlgTabItem(h, nullptr, FALSE);
          if (t) DlgSetFocus(h, t);
          else SetFocus(h);
        }
      }
      return 0;
    // The record ends with the window. A font made for this dialog is deleted here, while a shared
    // one is left, and the info pointer is invalid after the erase.
    case WM_NCDESTROY: {
      if (info) {
        if (info->ownsFont && info->font) DeleteObject(info->font);
        Dialogs().erase(h);
      }
      return DefWindowProc(h, msg, w, l);
    }
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

// Builds a dialog from a template record: the window (hidden), its font, the controls through the
// control factory, then WM_INITDIALOG. NULL when the window or a control cannot be made.
HWND CreateDialogFrom(const QelDlgTemplateInfo& t, HWND owner, DLGPROC proc, LPARAM param,
                      CWnd* object, bool modal) {
  EnsureClasses();
  bool ownsFont = false;
  HFONT font = QelDialogFont(t, &ownsFont);
  SIZE base = QelDialogBaseUnits(font);
  // Dialog units become pixels through the font's base size. With a base of 8 by 16, a control of
  // 50 by 14 units becomes 100 by 28 pixels: 50 * 8 / 4 and 14 * 16 / 8.
  auto mapX = [&](int v) { return MulDiv(v, base.cx, 4); };
  auto mapY = [&](int v) { return MulDiv(v, base.cy, 8); };

  // The window is created hidden whatever the template says, so the user does not see controls
  // appear one by one. The template's WS_VISIBLE is honoured at the end.
  DWORD style = t.style & ~WS_VISIBLE;
  DWORD ex = t.exStyle;
  // DS_CONTROL marks a dialog that lives inside another, such as a property page. It becomes a
  // child window without a caption, and as a control parent its controls join the outer dialog's
  // tab order.
  if (t.style & DS_CONTROL) {
    style = (style & ~(WS_CAPTION | WS_SYSMENU | WS_POPUP)) | WS_CHILD;
    ex |= WS_EX_CONTROLPARENT;
  }
  if (t.style & DS_MODALFRAME) ex |= WS_EX_DLGMODALFRAME;
  // The template gives the size of the client area, so the frame, caption and menu are added to
  // get the window size.
  RECT rc{0, 0, mapX(t.cx), mapY(t.cy)};
  AdjustWindowRectEx(&rc, style, !t.menu.empty(), ex);
  int w = rc.right - rc.left, hgt = rc.bottom - rc.top;
  int x = mapX(t.x), y = mapY(t.y);
  if (!(style & WS_CHILD)) {
    RECT area{};
    HWND ref = owner && IsWindow(owner) ? owner : nullptr;
    // A visible owner is the area to centre on; otherwise the screen's work area is.
    if (ref && IsWindowVisible(ref)) GetWindowRect(ref, &area);
    else SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    // The dialog is centred if it asks for it, if its position is 0,0, or if there is no owner to
    // measure from. Otherwise the position counts from the owner's client area, or from the screen
    // with DS_ABSALIGN.
    if ((t.style & DS_CENTER) || (t.x == 0 && t.y == 0) || !ref) {
      x = area.left + (area.right - area.left - w) / 2;
      y = area.top + (area.bottom - area.top - hgt) / 2;
    } else if (!(t.style & DS_ABSALIGN)) {
      POINT org{0, 0};
      ClientToScreen(ref, &org);
      x += org.x;
      y += org.y;
    }
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // Keeps the dialog inside the work area. The left and top limits are applied last, so a dialog
    // larger than the screen overflows to the right and bottom and its caption stays in reach.
    x = std::max<int>(work.left, std::min<int>(x, work.right - w));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - hgt));
  }
  const char* cls = t.className.empty() ? "#32770" : t.className.c_str();
  HWND h = nullptr;
  if (object) {
    if (!object->CreateEx(ex, cls, t.caption.c_str(), style, x, y, w, hgt, owner, nullptr, nullptr)) {
      if (ownsFont) DeleteObject(font);
      return nullptr;
    }
    h = object->m_hWnd;
  } else {
    // A dialog of the platform's calls: an object of the layer's that passes its keys to the
    // dialog manager (the platform's dialog loop calls IsDialogMessage), deleted with the window.
    auto* raw = new CRawDialog;
    if (!raw->CreateEx(ex, cls, t.caption.c_str(), style, x, y, w, hgt, owner, nullptr, nullptr)) {
      // The object is deleted here only if it has no window, since one with a window is deleted
      // along with it.
      if (!raw->m_hWnd) delete raw;
      if (ownsFont) DeleteObject(font);
      return nullptr;
    }
    h = raw->m_hWnd;
    if (qelwnd::WndState* st = raw->QelState()) st->layerOwned = true;
    object = raw;
  }
  // The client area is what the template asks for, whatever frame the window got.
  SetClientSize(h, mapX(t.cx), mapY(t.cy), !(style & WS_CHILD) && ((t.style & DS_CENTER) || (t.x == 0 && t.y == 0)));
  if (!IsWindow(h)) return nullptr;
  // Registered after creation, so messages sent while the window was being created found no record
  // and did not reach the dialog procedure.
  DlgInfo& info = Dialogs()[h];
  info.proc = proc;
  info.param = param;
  info.font = font;
  info.ownsFont = ownsFont;
  info.base = base;
  info.modal = modal;
  // Messages the object does not handle go to the dialog processing. A super procedure that is
  // already set is kept.
  if (object && !object->m_pfnSuper) object->m_pfnSuper = &DlgDefProc;
  SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  for (const QelDlgItem& it : t.items) {
    // Creating a control or setting a font sends messages, and a handler may destroy the dialog in
    // the middle of the loop. That is why the window is tested again around each step.
    if (!IsWindow(h)) return nullptr;
    DWORD cstyle = it.style | WS_CHILD;
    DWORD cex = it.exStyle;
    bool bordered = CompareText(it.className, "Edit") == 0 || CompareText(it.className, "ListBox") == 0;
    if (bordered && (cstyle & WS_BORDER)) {
      // The three-dimensional look of the platform's dialogs: a sunken edge for a border.
      cstyle &= ~WS_BORDER;
      cex |= WS_EX_CLIENTEDGE;
    }
    // Edges are converted rather than sizes, so controls that touch in the template also touch on
    // screen. With a base width of 7, a control at 2 that is 1 unit wide runs from pixel 4 to 5,
    // and a neighbour at 3 starts exactly at 5.
    RECT cr{it.x, it.y, it.x + it.cx, it.y + it.cy};
    cr.left = mapX(cr.left);
    cr.right = mapX(cr.right);
    cr.top = mapY(cr.top);
    cr.bottom = mapY(cr.bottom);
    void* data = it.creationData.empty() ? nullptr : const_cast<unsigned char*>(it.creationData.data());
    HWND c = nullptr;
    // Classes known to the control factory get an object of their own. Others, such as classes the
    // program registered itself, are made as plain windows below.
    if (CWnd* ctl = QelCreateControlObject(it.className.c_str())) {
      if (ctl->CreateEx(cex, it.className.c_str(), it.text.c_str(), cstyle, cr, CWnd::FromHandlePermanent(h),
                        it.id, data)) {
        c = ctl->m_hWnd;
        // The object goes with its window, and a program's own object may take its place.
        if (qelwnd::WndState* st = ctl->QelState()) st->layerOwned = true;
      } else if (!ctl->m_hWnd) {
        delete ctl;
      }
    } else {
      c = CreateWindowEx(cex, it.className.c_str(), it.text.c_str(), cstyle, cr.left, cr.top,
                         cr.right - cr.left, cr.bottom - cr.top, h,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(it.id)), nullptr, data);
    }
    if (!IsWindow(h)) return nullptr;
    if (!c) {
      // One control that cannot be made fails the whole dialog, unless the template asks to carry
      // on without it.
      if (t.style & DS_NOFAILCREATE) continue;
      DestroyWindow(h);
      return nullptr;
    }
    // The first control of a template is the top of the z-order and the first in tab order.
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  // The default button is recorded now, before a focus change can move the default look to another
  // push button.
  if (!IsWindow(h)) return nullptr;
  // The default button of the template shows as the default.
  if (HWND def = FindDefButton(h)) InfoOf(h)->defId = static_cast<UINT>(GetDlgCtrlID(def));

  HWND first = GetNextDlgTabItem(h, nullptr, FALSE);
  LRESULT r = SendMessage(h, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(h)) return nullptr;
  DlgInfo* in = InfoOf(h);
  // A non-zero answer asks the dialog manager to set the focus. The first tab stop is looked up
  // again because the handler may have hidden, disabled or added controls. With zero, the
  // handler's own choice stands.
  if (r && in && !in->ended) {
    HWND f = GetNextDlgTabItem(h, nullptr, FALSE);
    in->initialFocus = f;
    in->lastFocus = f;
  }
  if ((t.style & WS_VISIBLE) && !(in && in->ended)) {
    ShowWindow(h, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOWNORMAL);
    in = InfoOf(h);
    // Showing the window can run handlers, so the record was fetched again. Child dialogs do not
    // take the focus when shown, as it belongs to the dialog around them.
    if (in && in->initialFocus && IsWindow(in->initialFocus) && !(style & WS_CHILD)) DlgSetFocus(h, in->initialFocus);
  }
  return h;
}

// Shows a modal dialog and gives it its first focus.
void ShowModal(HWND h) {
  if (!IsWindow(h)) return;
  DlgInfo* in = InfoOf(h);
  if (!IsWindowVisible(h)) ShowWindow(h, SW_SHOWNORMAL);
  in = InfoOf(h);
  if (in && in->initialFocus && IsWindow(in->initialFocus)) {
    HWND f = GetFocus();
    // Moves the focus only when it is outside the dialog, so a control already focused by a
    // handler keeps it.
    if (!f || (f != h && !IsChild(h, f))) DlgSetFocus(h, in->initialFocus);
    in->initialFocus = nullptr;
  }
}

void FocusControl(HWND dlg, HWND ctl) { DlgSetFocus(dlg, ctl); }

void SetClientSize(HWND h, int cx, int cy, bool keepCentre) {
  RECT got, wr;
  GetClientRect(h, &got);
  if (got.right == cx && got.bottom == cy) return;
  GetWindowRect(h, &wr);
  // The difference between the wanted and the actual client size is added to the window size. A
  // 310 wide window with a 300 wide client, asked for 320, becomes 330 wide. With keepCentre, a
  // window spanning 100 to 410 then moves its left edge to 90.
  int w = wr.right - wr.left + cx - got.right, hgt = wr.bottom - wr.top + cy - got.bottom;
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  int x = wr.left, y = wr.top;
  if (keepCentre) {
    x = (wr.left + wr.right - w) / 2;
    y = (wr.top + wr.bottom - hgt) / 2;
  } else {
    flags |= SWP_NOMOVE;
  }
  SetWindowPos(h, nullptr, x, y, w, hgt, flags);
}

void SetDialogInitialFocus(HWND dlg, HWND ctl) {
  if (DlgInfo* in = InfoOf(dlg)) {
    in->initialFocus = ctl;
    in->lastFocus = ctl;
  }
}

}  // namespace qelctl

using namespace qelctl;

// ---------------------------------------------------------------------------------------------
// The platform's dialog calls.
LRESULT DefDlgProc(HWND h, UINT msg, WPARAM w, LPARAM l) { return DlgDefProc(h, msg, w, l); }

HWND CreateDialogIndirectParamA(HINSTANCE, LPCDLGTEMPLATE tpl, HWND parent, DLGPROC proc, LPARAM param) {
  QelDlgTemplateInfo t;
  if (!QelParseDialogTemplate(tpl, 0, &t)) return nullptr;
  return CreateDialogFrom(t, parent, proc, param, nullptr, false);
}

HWND CreateDialogParamA(HINSTANCE inst, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  DWORD size = 0;
  LPCDLGTEMPLATE tpl = QelLoadDialogTemplate(inst ? inst : AfxGetResourceHandle(), name, &size);
  if (!tpl) return nullptr;
  QelDlgTemplateInfo t;
  if (!QelParseDialogTemplate(tpl, size, &t)) return nullptr;
  HWND h = CreateDialogFrom(t, parent, proc, param, nullptr, false);
  // Only integer names can be kept as an id. A template named by a string leaves it at 0.
  if (h && IS_INTRESOURCE(name)) SetDialogTemplateId(h, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
  return h;
}

namespace {
INT_PTR RunRawModal(const QelDlgTemplateInfo& t, UINT id, HWND parent, DLGPROC proc, LPARAM param) {
  // The top-level window is disabled rather than the given parent, which may be just a control or
  // a page inside it.
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  const bool disabled = QelDisableForModal(owner);
  HWND h = CreateDialogFrom(t, owner, proc, param, nullptr, true);
  INT_PTR result = -1;
  if (h) {
    SetDialogTemplateId(h, id);
    CWnd* obj = CWnd::FromHandlePermanent(h);
    bool answered = false;
    // WM_INITDIALOG has already run inside CreateDialogFrom, so the dialog may have ended before
    // the hook or the loop gets a turn.
    if (QelModalHook hook = GetModalHook(); hook && !DialogEnded(h)) answered = hook(obj, h);
    if (!answered && IsWindow(h) && !DialogEnded(h)) {
      ShowModal(h);
      if (obj && !DialogEnded(h)) obj->RunModalLoop(0);
    }
    // The result must be read before DestroyWindow, which erases the record it is kept in.
    result = DialogResult(h);
    if (IsWindow(h)) DestroyWindow(h);
  }
  // Enabled again only if this call disabled it, so nested modal dialogs do not free an owner that
  // an outer one still blocks.
  if (disabled) EnableWindow(owner, TRUE);
  if (owner && IsWindow(owner) && IsWindowVisible(owner)) SetActiveWindow(owner);
  return result;
}
}  // namespace

INT_PTR DialogBoxIndirectParamA(HINSTANCE, LPCDLGTEMPLATE tpl, HWND parent, DLGPROC proc, LPARAM param) {
  QelDlgTemplateInfo t;
  if (!QelParseDialogTemplate(tpl, 0, &t)) return -1;
  return RunRawModal(t, 0, parent, proc, param);
}

INT_PTR DialogBoxParamA(HINSTANCE inst, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  DWORD size = 0;
  LPCDLGTEMPLATE tpl = QelLoadDialogTemplate(inst ? inst : AfxGetResourceHandle(), name, &size);
  if (!tpl) return -1;
  QelDlgTemplateInfo t;
  if (!QelParseDialogTemplate(tpl, size, &t)) return -1;
  UINT id = IS_INTRESOURCE(name) ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)) : 0;
  return RunRawModal(t, id, parent, proc, param);
}

// Does not destroy the window. It stores the result, stops the modal loop and hides a modal
// dialog; the function that ran the loop reads the result and destroys the window afterwards. A
// modeless dialog stays on screen until its program destroys it.
BOOL EndDialog(HWND h, INT_PTR result) {
  DlgInfo* info = InfoOf(h);
  if (!info) return FALSE;
  info->result = result;
  info->ended = true;
  if (CWnd* obj = CWnd::FromHandlePermanent(h)) obj->EndModalLoop(static_cast<int>(result));
  if (IsWindow(h) && (info = InfoOf(h)) && info->modal) {
    // Focus and activation leave the window as it goes.
    ShowWindow(h, SW_HIDE);
  }
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL prev) {
  if (!IsWindow(dlg)) return nullptr;
  std::vector<HWND> all;
  Flatten(dlg, all);
  if (all.empty()) return nullptr;
  ctl = ctl ? Normalise(ctl) : nullptr;
  auto ok = [](HWND c) { return Usable(c) && (Style(c) & WS_TABSTOP); };
  int n = static_cast<int>(all.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (all[static_cast<size_t>(i)] == ctl) at = i;
  // No starting control, or one that is not in the list: take the first usable tab stop, or the
  // last when going backwards.
  if (at < 0) {
    if (prev) {
      for (int i = n - 1; i >= 0; --i)
        if (ok(all[static_cast<size_t>(i)])) return all[static_cast<size_t>(i)];
    } else {
      for (int i = 0; i < n; ++i)
        if (ok(all[static_cast<size_t>(i)])) return all[static_cast<size_t>(i)];
    }
    return nullptr;
  }
  for (int k = 1; k <= n; ++k) {
    // The second addition keeps the index positive, since the remainder of a negative number is
    // negative. With 5 controls, going back from index 0 gives -1, then 4. The last step, k equal
    // to n, comes back to the starting control.
    int i = ((at + (prev ? -k : k)) % n + n) % n;
    if (ok(all[static_cast<size_t>(i)])) return all[static_cast<size_t>(i)];
  }
  // No usable tab stop at all, so the caller gets its own control back.
  return ctl;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL prev) {
  if (!IsWindow(dlg)) return nullptr;
  ctl = ctl ? Normalise(ctl) : nullptr;
  if (!ctl) return GetNextDlgTabItem(dlg, nullptr, prev);
  HWND parent = GetParent(ctl);
  std::vector<HWND> sibs;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) sibs.push_back(c);
  auto me = std::find(sibs.begin(), sibs.end(), ctl);
  if (me == sibs.end()) return ctl;
  // A group runs from the nearest control with WS_GROUP at or before this one up to the next that
  // has it. For A (group), B, C, OK (group), starting at B gives A, B, C, and moving on from C
  // wraps to A.
  auto start = me;
  while (start != sibs.begin() && !(Style(*start) & WS_GROUP)) --start;
  auto end = me + 1;
  while (end != sibs.end() && !(Style(*end) & WS_GROUP)) ++end;
  std::vector<HWND> group(start, end);
  int n = static_cast<int>(group.size());
  int at = static_cast<int>(std::find(group.begin(), group.end(), ctl) - group.begin());
  // Tab stops are not required here, which lets the arrow keys reach radio buttons that Tab skips.
  // If no other member is usable, the control itself is returned.
  for (int k = 1; k < n; ++k) {
    int i = ((at + (prev ? -k : k)) % n + n) % n;
    if (Usable(group[static_cast<size_t>(i)])) return group[static_cast<size_t>(i)];
  }
  return ctl;
}

// TRUE means the key has been used and must not be dispatched as well; FALSE leaves the message to
// the caller.
BOOL IsDialogMessage(HWND dlg, LPMSG m) {
  if (!m || !IsWindow(dlg)) return FALSE;
  if (m->hwnd != dlg && !IsChild(dlg, m->hwnd)) return FALSE;
  if (m->message != WM_KEYDOWN && m->message != WM_SYSKEYDOWN && m->message != WM_CHAR &&
      m->message != WM_SYSCHAR)
    return FALSE;
  HWND focus = m->hwnd;
  LRESULT code = DlgCode(focus, m);
  // The control is asked first, with the message itself, so it can claim a single key. A control
  // that needs Enter or Escape for itself must claim it here, as those cases below have no check
  // of their own.
  if (code & DLGC_WANTMESSAGE) return FALSE;
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  switch (m->message) {
    case WM_KEYDOWN:
      switch (m->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) return FALSE;
          if (ctrl) return FALSE;
          SendMessage(dlg, WM_NEXTDLGCTL, shift ? 1 : 0, 0);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) return FALSE;
          bool back = m->wParam == VK_LEFT || m->wParam == VK_UP;
          HWND next = GetNextDlgGroupItem(dlg, focus, back);
          // When the group has no other usable control, nothing moves, but the key still counts as
          // handled.
          if (next && next != Normalise(focus)) {
            DlgSetFocus(dlg, next);
            LRESULT nc = DlgCode(next);
            // Arrow keys select automatic radio buttons as they move, through a click, so the
            // dialog is notified as it would be for the mouse. Other controls only get the focus.
            if ((nc & DLGC_RADIOBUTTON) && (Style(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
              SendMessage(next, BM_CLICK, 0, 0);
          }
          return TRUE;
        }
        case VK_RETURN:
          ClickDefault(dlg, GetFocus());
          return TRUE;
        case VK_ESCAPE:
          SendMessage(dlg, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(ItemIn(dlg, IDCANCEL)));
          return TRUE;
        default:
          return FALSE;
      }
    case WM_SYSCHAR:
      // With Alt held the mnemonic works from whichever control has the focus, even an edit that
      // takes plain characters.
      if (Mnemonic(dlg, focus, static_cast<unsigned char>(m->wParam))) return TRUE;
      return FALSE;
    case WM_CHAR:
      // A plain letter is a mnemonic only if the focused control does not take text. Otherwise
      // typing in an edit would press buttons.
      if (code & (DLGC_WANTCHARS | DLGC_HASSETSEL)) return FALSE;
      if (m->wParam < 0x20) return FALSE;
      return Mnemonic(dlg, focus, static_cast<unsigned char>(m->wParam)) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
  HWND b = GetDlgItem(dlg, id);
  if (!b) return FALSE;
  SendMessage(b, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
  HWND b = GetDlgItem(dlg, id);
  return b ? static_cast<UINT>(SendMessage(b, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dlg, int first, int last, int check) {
  if (!IsWindow(dlg)) return FALSE;
  // Ids in the range without a control are skipped. A check value outside the range clears the
  // whole set.
  for (int id = first; id <= last; ++id)
    if (HWND b = GetDlgItem(dlg, id)) SendMessage(b, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
  char buf[32];
  // The same bits print differently by sign: 4294967295 is written as -1 when signed.
  if (isSigned) std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
  else std::snprintf(buf, sizeof buf, "%u", value);
  return SetDlgItemText(dlg, id, buf);
}

UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned) {
  // Cleared first so that the early returns below report failure. Callers need this flag to tell a
  // real 0 from text that is not a number.
  if (translated) *translated = FALSE;
  char buf[64];
  if (!GetDlgItem(dlg, id)) return 0;
  GetDlgItemText(dlg, id, buf, sizeof buf);
  const char* p = buf;
  while (*p == ' ' || *p == '\t') ++p;
  bool neg = false;
  if (*p == '-' || *p == '+') {
    // A minus sign fails an unsigned read, while a leading plus is accepted either way.
    if (!isSigned && *p == '-') return 0;
    neg = *p == '-';
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  unsigned long long v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + static_cast<unsigned>(*p - '0');
    // Tested after each digit, so a long run of digits is refused before the 64-bit total can
    // overflow.
    if (v > 0xFFFFFFFFull) return 0;
    ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  // Only blanks may follow the digits, so "12x" fails as a whole instead of giving 12.
  if (*p) return 0;
  if (isSigned) {
    // Signed values must lie between -2147483648 and 2147483647. The negative side allows one
    // more, which is why the two limits differ.
    if (!neg && v > 0x7FFFFFFFull) return 0;
    if (neg && v > 0x80000000ull) return 0;
  }
  if (translated) *translated = TRUE;
  // Negative values come back as their 32-bit pattern: " -42 " gives 0xFFFFFFD6, which the caller
  // casts to int.
  return neg ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM w, LPARAM l) {
  HWND c = GetDlgItem(dlg, id);
  return c ? SendMessage(c, msg, w, l) : 0;
}

BOOL MapDialogRect(HWND dlg, LPRECT r) {
  DlgInfo* info = InfoOf(dlg);
  // Works only on windows with a dialog record, since the base units come from that dialog's font.
  // On failure the rectangle is left as it was.
  if (!info || !r) return FALSE;
  r->left = MulDiv(r->left, info->base.cx, 4);
  r->right = MulDiv(r->right, info->base.cx, 4);
  r->top = MulDiv(r->top, info->base.cy, 8);
  r->bottom = MulDiv(r->bottom, info->base.cy, 8);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  // Based on the default font, so it can differ from the units of a dialog whose template names
  // another font.
  SIZE s = QelDialogBaseUnits(DefaultFont());
  return MAKELONG(s.cx, s.cy);
}

// ---------------------------------------------------------------------------------------------
// CDialog.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_MESSAGE(WM_SETFONT, HandleSetFont)
  ON_WM_CTLCOLOR()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_COMPAREITEM()
  ON_WM_DELETEITEM()
END_MESSAGE_MAP()

CDialog::CDialog() { EnsureClasses(); }

CDialog::CDialog(LPCSTR name, CWnd* parent) : m_lpszTemplateName(name), m_pParentWnd(parent) {
  EnsureClasses();
  if (IS_INTRESOURCE(name)) m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
}

CDialog::CDialog(UINT id, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(id)), m_nIDHelp(id), m_pParentWnd(parent) {
  EnsureClasses();
}

CDialog::~CDialog() {
  // An object destroyed while its window still exists takes the window with it.
  if (m_hWnd && QelState()) DestroyWindow();
}

UINT CDialog::QelTemplateId() const {
  if (m_lpszTemplateName && IS_INTRESOURCE(m_lpszTemplateName))
    return static_cast<UINT>(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName));
  return 0;
}

LPCDLGTEMPLATE CDialog::QelTemplate(DWORD* size) const {
  // A size of 0 means the length is not known, which is the case for templates given by pointer or
  // handle. They take precedence over a template name.
  if (size) *size = 0;
  if (m_lpDialogTemplate) return m_lpDialogTemplate;
  if (m_hDialogTemplate) return static_cast<LPCDLGTEMPLATE>(m_hDialogTemplate);
  if (!m_lpszTemplateName) return nullptr;
  return QelLoadDialogTemplate(AfxGetResourceHandle(), m_lpszTemplateName, size);
}

BOOL CDialog::QelCreateFromTemplate(const QelDlgTemplateInfo& t, CWnd* parent, bool modal) {
  HWND owner = parent ? parent->GetSafeHwnd() : nullptr;
  HWND h = CreateDialogFrom(t, owner, nullptr, 0, this, modal);
  if (h) SetDialogTemplateId(h, QelTemplateId());
  return h != nullptr;
}

BOOL CDialog::CreateFromTemplate(LPCDLGTEMPLATE tpl, DWORD size, CWnd* parent, bool modal) {
  if (!tpl) return FALSE;
  QelDlgTemplateInfo t;
  if (!QelParseDialogTemplate(tpl, size, &t)) return FALSE;
  return QelCreateFromTemplate(t, parent, modal);
}

BOOL CDialog::Create(LPCSTR name, CWnd* parent) {
  m_lpszTemplateName = name;
  if (IS_INTRESOURCE(name)) m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
  // Without a parent, the application's main window becomes the owner.
  if (!parent) parent = AfxGetMainWnd();
  m_pParentWnd = parent;
  DWORD size = 0;
  LPCDLGTEMPLATE t = QelLoadDialogTemplate(AfxGetResourceHandle(), name, &size);
  return CreateFromTemplate(t, size, parent, false);
}

BOOL CDialog::Create(UINT id, CWnd* parent) { return Create(MAKEINTRESOURCE(id), parent); }

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE tpl, CWnd* parent, void* init) {
  m_lpDialogInit = init;
  if (!parent) parent = AfxGetMainWnd();
  m_pParentWnd = parent;
  return CreateFromTemplate(tpl, 0, parent, false);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE tpl, CWnd* parent, void* init) {
  m_lpDialogTemplate = tpl;
  m_lpDialogInit = init;
  // A null parent keeps the one given to the constructor.
  if (parent) m_pParentWnd = parent;
  return tpl != nullptr;
}

INT_PTR CDialog::DoModal() {
  DWORD size = 0;
  LPCDLGTEMPLATE tpl = QelTemplate(&size);
  if (!tpl) return -1;
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND owner = parent && parent->GetSafeHwnd() ? GetAncestor(parent->GetSafeHwnd(), GA_ROOT) : nullptr;
  if (owner && !IsWindow(owner)) owner = nullptr;
  m_hWndTop = owner;
  const bool disabled = QelDisableForModal(owner);
  // Reset on each run, so an object shown a second time cannot return its previous answer.
  m_nModalResult = -1;
  INT_PTR result = -1;
  if (CreateFromTemplate(tpl, size, owner ? CWnd::FromHandlePermanent(owner) : nullptr, true)) {
    HWND h = m_hWnd;
    bool answered = false;
    if (QelModalHook hook = GetModalHook(); hook && !DialogEnded(h)) answered = hook(this, h);
    if (!answered && IsWindow(h) && !DialogEnded(h)) {
      ShowModal(h);
      if (IsWindow(h) && !DialogEnded(h)) RunModalLoop(0);
    }
    // If the window is already gone, its record is too, and the copy kept in the object by
    // CDialog::EndDialog is used.
    result = IsWindow(h) ? DialogResult(h) : m_nModalResult;
    if (IsWindow(h)) ::DestroyWindow(h);
  }
  // The owner is tested again because it may have been destroyed while the modal loop ran.
  if (disabled && IsWindow(owner)) ::EnableWindow(owner, TRUE);
  if (owner && IsWindow(owner) && ::IsWindowVisible(owner)) ::SetActiveWindow(owner);
  m_hWndTop = nullptr;
  return result;
}

void CDialog::EndDialog(int result) {
  // Kept in the object as well, so DoModal still has the answer if the window goes before it can
  // read the record.
  m_nModalResult = result;
  if (m_hWnd) ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
  // Copies the members to the controls. An override should call this first if it relies on the
  // controls being filled. TRUE lets CreateDialogFrom choose the first focus.
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::OnOK() {
  // If the exchange fails, the dialog stays open so the user can correct the input.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CWnd::UpdateData(BOOL save) {
  if (!m_hWnd) return FALSE;
  CDataExchange dx(this, save);
  // The previous value is put back afterwards, so an exchange started inside another one, for
  // example by a child page, does not lift the outer window's lockout.
  HWND outer = g_lockout;
  g_lockout = m_hWnd;
  DoDataExchange(&dx);
  g_lockout = outer;
  return !dx.m_bFailed;
}

void CDialog::DoDataExchange(CDataExchange* dx) { CWnd::DoDataExchange(dx); }

// While a window's data exchange runs, its controls' notifications do not reach its handlers.
BOOL QelInDataExchange(HWND h) { return h && g_lockout == h; }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

LRESULT CDialog::HandleSetFont(WPARAM w, LPARAM) {
  // The virtual is called first, then the message goes on to the default processing.
  OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(w)));
  return Default();
}

void CDialog::MapDialogRect(LPRECT r) const { ::MapDialogRect(m_hWnd, r); }
void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* ctl) {
  // The 1 in lParam marks wParam as a window handle and not a direction.
  if (ctl && ctl->m_hWnd) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ctl->m_hWnd), 1);
}
void CDialog::SetDefID(UINT id) { ::SendMessage(m_hWnd, DM_SETDEFID, id, 0); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }

void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
int CWnd::GetCheckedRadioButton(int first, int last) {
  // Returns the lowest id whose button is checked, or 0 if none is.
  for (int id = first; id <= last; ++id)
    if (HWND b = ::GetDlgItem(m_hWnd, id))
      if (::SendMessage(b, BM_GETCHECK, 0, 0)) return id;
  return 0;
}
void CWnd::SetDlgItemInt(int id, UINT v, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, v, isSigned); }
UINT CWnd::GetDlgItemInt(int id, BOOL* ok, BOOL isSigned) const { return ::GetDlgItemInt(m_hWnd, id, ok, isSigned); }
LRESULT CWnd::SendDlgItemMessage(int id, UINT msg, WPARAM w, LPARAM l) {
  return ::SendDlgItemMessage(m_hWnd, id, msg, w, l);
}
CWnd* CWnd::GetNextDlgTabItem(CWnd* ctl, BOOL prev) const {
  return CWnd::FromHandle(::GetNextDlgTabItem(m_hWnd, ctl ? ctl->GetSafeHwnd() : nullptr, prev));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* ctl, BOOL prev) const {
  return CWnd::FromHandle(::GetNextDlgGroupItem(m_hWnd, ctl ? ctl->GetSafeHwnd() : nullptr, prev));
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
  if (!caption) caption = AfxGetAppName();
  return MessageBoxA(m_hWnd, text, caption, type);
}

BOOL CDialog::PreTranslateMessage(MSG* m) {
  if (m->message < WM_KEYFIRST || m->message > WM_KEYLAST) return FALSE;
  return ::IsDialogMessage(m_hWnd, m);
}

BOOL CDialog::OnCommand(WPARAM w, LPARAM l) {
  // Commands without a control handle, such as those from menus, still pass during an exchange.
  if (l && g_lockout == m_hWnd) return TRUE;  // a control's notification during UpdateData
  return CWnd::OnCommand(w, l);
}

BOOL CDialog::OnNotify(WPARAM w, LPARAM l, LRESULT* r) {
  if (g_lockout == m_hWnd) return TRUE;
  return CWnd::OnNotify(w, l, r);
}

HBRUSH CDialog::OnCtlColor(CDC*, CWnd* ctl, UINT) {
  const MSG* m = GetCurrentMessage();
  LRESULT r = 0;
  // The control gets the first chance to choose its own colours. The dialog's own background
  // message names the dialog itself and is not reflected back.
  if (ctl && ctl != this && ctl->m_hWnd != m_hWnd && QelReflectChildNotify(ctl, m->message, m->wParam, m->lParam, &r))
    return reinterpret_cast<HBRUSH>(r);
  return reinterpret_cast<HBRUSH>(Default());
}

int CDialog::OnCompareItem(int id, LPCOMPAREITEMSTRUCT cis) {
  if (cis) {
    if (CWnd* c = CWnd::FromHandlePermanent(cis->hwndItem)) {
      LRESULT r = 0;
      // An owner-drawn control with an object of its own may do the comparison itself; otherwise
      // the default processing answers.
      if (c != this && c->OnChildNotify(WM_COMPAREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(cis), &r))
        return static_cast<int>(r);
    }
  }
  return static_cast<int>(Default());
}

void CDialog::OnDeleteItem(int id, LPDELETEITEMSTRUCT dis) {
  if (dis) {
    if (CWnd* c = CWnd::FromHandlePermanent(dis->hwndItem)) {
      LRESULT r = 0;
      if (c != this && c->OnChildNotify(WM_DELETEITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(dis), &r)) return;
    }
  }
  Default();
}
