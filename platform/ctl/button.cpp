// The "Button" window class (push buttons, check boxes, radio buttons, group boxes, owner-drawn
// buttons) and CButton; also the control wrappers' common reflection.
#include <QBitmap>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>

#include "platform/ctl/controls.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/ctl/ctlimpl.h"

namespace qelctl {
namespace {

// Implements the "Button" window class by keeping a ButtonState per window and answering messages
// in ButtonProc, with CButton as a thin wrapper that sends BM_ messages to the same procedure.
// Mouse and keyboard input change the pressed look through SetPushed, and a completed press goes
// to Click, which updates the check state and then sends BN_CLICKED. Drawing reads the same state
// in Paint. Notifications run the program's own handlers, which may destroy the window, so state
// is fetched again or IsWindow is asked after such calls.
struct ButtonState {
  int check = BST_UNCHECKED;
  bool pushed = false;     // shown pressed (BST_PUSHED)
  bool focus = false;
  bool tracking = false;   // the left button went down on it
  bool spaceDown = false;
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
};

// The type is a number held in the low bits, not a set of flags, so it must be compared for
// equality. BS_AUTORADIOBUTTON is 9, for instance, and shares bits with BS_DEFPUSHBUTTON (1) and
// BS_USERBUTTON (8).
UINT TypeOf(DWORD style) { return style & BS_TYPEMASK; }

// Covers the types that are push buttons in themselves. A check box or radio button with
// BS_PUSHLIKE is not among them; Paint tests for that separately because it shows its check as a
// sunken edge.
bool IsPush(UINT type) {
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX ||
         type == BS_OWNERDRAW || type == BS_USERBUTTON;
}
bool IsCheck(UINT type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadio(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// The siblings in the same group as h (a group starts at a WS_GROUP window), in order.
std::vector<HWND> GroupOf(HWND h) {
  std::vector<HWND> all;
  HWND parent = GetParent(h);
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) all.push_back(c);
  auto me = std::find(all.begin(), all.end(), h);
  // A window not found among its parent's children forms a group of its own, so the caller gets at
  // least h back.
  if (me == all.end()) return {h};
  // Walks back to the nearest WS_GROUP window, h itself included, or to the first sibling. With
  // siblings A (WS_GROUP), B, C and D (WS_GROUP), the group of C is A, B, C: the walk back stops
  // at A and the walk forward stops before D.
  auto start = me;
  while (start != all.begin() && !(Style(*start) & WS_GROUP)) --start;
  auto end = me + 1;
  while (end != all.end() && !(Style(*end) & WS_GROUP)) ++end;
  return std::vector<HWND>(start, end);
}

// Sets the check state after fitting it to the button's type, and redraws only on a change. It
// sends no notification, so BM_SETCHECK from the program stays silent while Click sends its own.
void SetCheck(HWND h, ButtonState* s, int check) {
  UINT type = TypeOf(Style(h));
  if (!(IsCheck(type) || IsRadio(type)) && !(Style(h) & BS_PUSHLIKE)) return;
  // A two-state button asked for BST_INDETERMINATE becomes checked, and any other unknown value
  // becomes unchecked, so the stored check is 0, 1 or 2.
  if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
  if (check != BST_CHECKED && check != BST_INDETERMINATE) check = BST_UNCHECKED;
  // Only the checked radio button of a group is a tab stop, as the platform keeps it.
  if (IsRadio(type)) {
    // This comes before the test for an unchanged check, so the tab stop is brought into line even
    // when the check already has the wanted value.
    DWORD st = Style(h);
    SetWindowLong(h, GWL_STYLE, static_cast<LONG_PTR>(check ? (st | WS_TABSTOP) : (st & ~WS_TABSTOP)));
  }
  if (s->check == check) return;
  s->check = check;
  Redraw(h);
}

// Performs a completed click: the auto types change their check first, so a BN_CLICKED handler
// that asks for the state sees the new one. The types without "auto" keep their check and leave
// the change to the program.
void Click(HWND h) {
  ButtonState* s = StateOf<ButtonState>(h);
  if (!s) return;
  UINT type = TypeOf(Style(h));
  switch (type) {
    case BS_AUTOCHECKBOX: SetCheck(h, s, s->check ? BST_UNCHECKED : BST_CHECKED); break;
    // The cycle is unchecked, checked, indeterminate, then unchecked again.
    case BS_AUTO3STATE:
      SetCheck(h, s, s->check == BST_UNCHECKED ? BST_CHECKED
                      : s->check == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED);
      break;
    case BS_AUTORADIOBUTTON:
      // The other radio buttons are cleared by message, not by touching their state, so each one's
      // own window procedure handles it. The class name is compared because a group may also hold
      // other controls, whose low style bits mean something else.
      for (HWND o : GroupOf(h)) {
        if (o == h) continue;
        char cls[16];
        GetClassName(o, cls, sizeof cls);
        if (CompareText(cls, "Button") == 0 && IsRadio(TypeOf(Style(o))))
          SendMessage(o, BM_SETCHECK, BST_UNCHECKED, 0);
      }
      // The messages above may have run code that destroyed this button, so its state is looked up
      // again before use.
      if ((s = StateOf<ButtonState>(h))) SetCheck(h, s, BST_CHECKED);
      break;
    default: break;
  }
  if (IsWindow(h)) Notify(h, BN_CLICKED);
}

void SetPushed(HWND h, ButtonState* s, bool pushed) {
  if (s->pushed == pushed) return;
  s->pushed = pushed;
  Redraw(h);
}

// A group box covers the controls inside it: only its frame and caption are its own, the rest of
// its rectangle shows what lies beneath.
void UpdateGroupMask(HWND h) {
  // The mask belongs to the Qt widget, so a window without a permanent CWnd or without a widget is
  // left as it is.
  CWnd* w = CWnd::FromHandlePermanent(h);
  QWidget* qw = w ? w->QelWidget() : nullptr;
  if (!qw) return;
  if (TypeOf(Style(h)) != BS_GROUPBOX) {
    // Reached when BM_SETSTYLE turns a group box into another type; the old mask would otherwise
    // keep cutting the button down to a frame.
    qw->clearMask();
    return;
  }
  RECT rc = ClientRect(h);
  int th = LineHeight(FontOf(h));
  char text[256];
  int n = GetWindowText(h, text, sizeof text);
  int tw = n > 0 ? TextWidth(FontOf(h), std::string_view(text, static_cast<size_t>(n))) + 4 : 0;
  // The frame starts at half the caption's height, and cutting out the inside leaves a ring two
  // pixels wide. For a box of 100 x 80 and a line height of 16, the outer region is 0,8 to 100,80
  // and the hole is 2,10 to 98,78. The caption's rectangle is then added back, at the place where
  // Paint draws it.
  QRegion r(0, th / 2, rc.right, std::max(0, static_cast<int>(rc.bottom) - th / 2));
  r -= QRegion(2, th / 2 + 2, std::max(0, static_cast<int>(rc.right) - 4),
               std::max(0, static_cast<int>(rc.bottom) - th / 2 - 4));
  if (tw > 0) r += QRegion(6, 0, tw + 2, th);
  // Qt takes an empty region as no mask at all, which would make a tiny group box cover its whole
  // rectangle, so one pixel stands in for it.
  qw->setMask(r.isEmpty() ? QRegion(0, 0, 1, 1) : r);
}

// Draws the 13-pixel glyph of a check box or radio button. A disabled or pressed glyph is filled
// with the button face colour instead of the window colour.
void DrawCheckGlyph(HDC dc, const RECT& box, int check, bool enabled, bool pushed, bool radio) {
  HBRUSH face = GetSysColorBrush((!enabled || pushed) ? COLOR_BTNFACE : COLOR_WINDOW);
  COLORREF mark = enabled ? Sys(COLOR_WINDOWTEXT) : Sys(COLOR_GRAYTEXT);
  if (radio) {
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, face);
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    HPEN dark = CreatePen(PS_SOLID, 1, Sys(COLOR_BTNSHADOW));
    HPEN light = CreatePen(PS_SOLID, 1, Sys(COLOR_BTNHIGHLIGHT));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SelectObject(dc, dark);
    // Arc runs counterclockwise from the first point to the second: this one goes from the top
    // right over the top left to the bottom left in shadow, and the next closes the circle in
    // highlight, which gives the sunken look.
    Arc(dc, box.left, box.top, box.right, box.bottom, box.right, box.top, box.left, box.bottom);
    SelectObject(dc, light);
    Arc(dc, box.left, box.top, box.right, box.bottom, box.left, box.bottom, box.right, box.top);
    if (check) {
      HBRUSH dot = CreateSolidBrush(mark);
      SelectObject(dc, GetStockObject(NULL_PEN));
      SelectObject(dc, dot);
      int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
      Ellipse(dc, cx - 2, cy - 2, cx + 3, cy + 3);
      // GDI objects must be out of the device context before they are deleted, so the old brush
      // goes back in before the dot is freed; the pens below follow the same rule.
      SelectObject(dc, oldBrush);
      DeleteObject(dot);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(dark);
    DeleteObject(light);
    return;
  }
  RECT r = box;
  FillRect(dc, &r, face);
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  if (!check) return;
  HPEN pen = CreatePen(PS_SOLID, 1, check == BST_INDETERMINATE ? Sys(COLOR_BTNSHADOW) : mark);
  HGDIOBJ old = SelectObject(dc, pen);
  // For a box at 0,0 the strokes run 3,5 to 5,7 to 10,2. LineTo leaves out its end point, so the
  // last pixel drawn is 9,3.
  int x = box.left + 3, y = box.top + 5;
  for (int i = 0; i < 3; ++i) {  // a tick three pixels thick
    MoveToEx(dc, x, y + i, nullptr);
    LineTo(dc, x + 2, y + 2 + i);
    LineTo(dc, x + 7, y - 3 + i);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

UINT TextFormat(DWORD style, bool push) {
  UINT f = 0;
  // BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM together,
  // so each also serves as the mask of its pair. A push button with no horizontal style is
  // centred, any other button is left-aligned.
  DWORD h = style & BS_CENTER, v = style & BS_VCENTER;
  if (h == BS_LEFT) f |= DT_LEFT;
  else if (h == BS_RIGHT) f |= DT_RIGHT;
  else if (h == BS_CENTER || (push && h == 0)) f |= DT_CENTER;
  else f |= DT_LEFT;
  if (!(style & BS_MULTILINE)) {
    f |= DT_SINGLELINE;
    if (v == BS_TOP) f |= DT_TOP;
    else if (v == BS_BOTTOM) f |= DT_BOTTOM;
    else f |= DT_VCENTER;
  } else {
    f |= DT_WORDBREAK;
  }
  return f;
}

// Multi-line text centred vertically within rc (DrawText centres only single lines).
void DrawLabel(HDC dc, const char* text, int n, RECT rc, UINT format) {
  if (format & DT_WORDBREAK) {
    RECT calc = rc;
    // DT_CALCRECT only measures, working on a copy so that rc keeps its width. In a rectangle 40
    // high, text 26 high starts 7 down; text taller than the rectangle starts at its top, so the
    // first lines stay visible.
    DrawText(dc, text, n, &calc, format | DT_CALCRECT);
    int h = calc.bottom - calc.top;
    int top = rc.top + std::max(0, static_cast<int>(rc.bottom - rc.top - h) / 2);
    rc.top = top;
  }
  DrawText(dc, text, n, &rc, format);
}

void DrawImage(HDC dc, const ButtonState* s, const RECT& rc, bool offset) {
  if (!s->image) return;
  int dx = offset ? 1 : 0;
  if (s->imageType == IMAGE_ICON) {
    int w = GetSystemMetrics(SM_CXICON), hgt = GetSystemMetrics(SM_CYICON);
    DrawIconEx(dc, (rc.left + rc.right - w) / 2 + dx, (rc.top + rc.bottom - hgt) / 2 + dx,
               static_cast<HICON>(s->image), 0, 0, 0, nullptr, DI_NORMAL);
    return;
  }
  BITMAP bm{};
  // A handle that GetObject cannot describe as a bitmap draws nothing.
  if (!GetObject(s->image, sizeof bm, &bm)) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, s->image);
  BitBlt(dc, (rc.left + rc.right - bm.bmWidth) / 2 + dx, (rc.top + rc.bottom - bm.bmHeight) / 2 + dx,
         bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

// Draws the whole button in one of four ways: owner-drawn, push-like, group box, or glyph with
// text. Each way puts the old font back into the device context before it returns.
void Paint(HWND h, ButtonState* s, HDC dc) {
  CDC* cdc = CDC::FromHandle(dc);
  DWORD style = Style(h);
  UINT type = TypeOf(style);
  RECT rc = ClientRect(h);
  bool enabled = Enabled(h);
  char text[1024];
  int n = GetWindowText(h, text, sizeof text);
  HGDIOBJ oldFont = SelectObject(dc, FontOf(h));

  if (type == BS_OWNERDRAW) {
    // The owner gets the state as ODS_ flags and does all the drawing; no background or focus
    // rectangle is drawn here.
    UINT state = 0;
    if (s->pushed) state |= ODS_SELECTED;
    if (s->focus) state |= ODS_FOCUS;
    if (!enabled) state |= ODS_DISABLED;
    if (s->check) state |= ODS_CHECKED;
    SendDrawItem(h, ODT_BUTTON, 0, ODA_DRAWENTIRE, state, dc, rc, 0);
    SelectObject(dc, oldFont);
    return;
  }

  bool pushLike = IsPush(type) || ((style & BS_PUSHLIKE) && (IsCheck(type) || IsRadio(type)));
  HBRUSH br = CtlColor(h, dc, pushLike ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
  if (pushLike) {
    FillRect(dc, &rc, br);
    // A push-like check box or radio button looks down while it is checked as well as while it is
    // pressed.
    bool down = s->pushed || (!IsPush(type) && s->check);
    bool isDefault = type == BS_DEFPUSHBUTTON;
    RECT r = rc;
    if (isDefault) {
      FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      InflateRect(&r, -1, -1);
    }
    // A pressed real push button gets a flat shadow frame, while a push-like check or radio button
    // gets a sunken edge.
    if (down && IsPush(type)) {
      HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
      FrameRect(dc, &r, shadow);
    } else {
      DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    RECT content = r;
    InflateRect(&content, -2, -2);
    // The content moves one pixel right and down with the press, which is why DrawImage is told
    // not to add an offset of its own.
    if (down) OffsetRect(&content, 1, 1);
    if (s->image && (style & (BS_BITMAP | BS_ICON))) {
      DrawImage(dc, s, content, false);
    } else {
      SetBkMode(dc, TRANSPARENT);
      // Reads back the text colour the device context holds after CtlColor, so a colour chosen
      // there is kept unless the button is disabled.
      SetTextColor(dc, enabled ? GetTextColor(dc) : Sys(COLOR_GRAYTEXT));
      DrawLabel(dc, text, n, content, TextFormat(style, true));
    }
    if (s->focus) {
      RECT f = r;
      InflateRect(&f, -3, -3);
      DrawFocusRect(dc, &f);
    }
    SelectObject(dc, oldFont);
    return;
  }

  PaintBackground(h, cdc, br, rc);
  SetBkMode(dc, TRANSPARENT);
  COLORREF textColor = enabled ? GetTextColor(dc) : Sys(COLOR_GRAYTEXT);
  SetTextColor(dc, textColor);
  if (type == BS_GROUPBOX) {
    int th = LineHeight(FontOf(h));
    RECT frame = rc;
    frame.top += th / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (n > 0) {
      SIZE sz{};
      GetTextExtentPoint32(dc, text, n, &sz);
      RECT tr{8, 0, 8 + sz.cx + 4, th};
      // The frame was drawn straight through the caption's place, so the background is painted
      // over it with a small margin before the text goes on top.
      PaintBackground(h, cdc, br, tr);
      RECT t2{10, 0, 10 + sz.cx, th};
      DrawText(dc, text, n, &t2, DT_LEFT | DT_SINGLELINE | DT_TOP);
    }
    SelectObject(dc, oldFont);
    return;
  }
  // Check box or radio button: the glyph beside the text.
  const int box = 13;
  bool leftText = (style & BS_LEFTTEXT) != 0;
  // Centred by default: in a button 20 high the 13-pixel glyph starts at 3. BS_TOP and BS_BOTTOM
  // put it one pixel from that edge instead.
  int top = (rc.bottom - box) / 2;
  if ((style & BS_VCENTER) == BS_TOP) top = 1;
  if ((style & BS_VCENTER) == BS_BOTTOM) top = rc.bottom - box - 1;
  RECT glyph = leftText ? RECT{rc.right - box, top, rc.right, top + box} : RECT{0, top, box, top + box};
  DrawCheckGlyph(dc, glyph, s->check, enabled, s->pushed, IsRadio(type));
  RECT tr = leftText ? RECT{0, 0, rc.right - box - 4, rc.bottom} : RECT{box + 4, 0, rc.right, rc.bottom};
  if (s->image && (style & (BS_BITMAP | BS_ICON))) {
    DrawImage(dc, s, tr, false);
  } else {
    // The text belongs beside its glyph, so centring is taken out of the format, while BS_RIGHT
    // still works.
    DrawLabel(dc, text, n, tr, TextFormat(style, false) & ~DT_CENTER);
    if (s->focus && n > 0) {
      RECT calc = tr;
      DrawText(dc, text, n, &calc, (TextFormat(style, false) & ~DT_CENTER) | DT_CALCRECT);
      int hgt = calc.bottom - calc.top;
      RECT f{tr.left - 1, (rc.bottom - hgt) / 2 - 1, std::min(calc.right, tr.right) + 1,
             (rc.bottom - hgt) / 2 + hgt + 1};
      DrawFocusRect(dc, &f);
    }
  }
  SelectObject(dc, oldFont);
}

// Handles the class's messages. EnterControlProc supplies the state, or null with the answer to
// return at once. The type is read before the switch, so after BM_SETSTYLE has changed the style
// it still holds the old one.
LRESULT ButtonProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  ButtonState* s = qelctl::EnterControlProc<ButtonState>(h, msg, w, l, &answer);
  if (!s) return answer;
  UINT type = TypeOf(Style(h));
  switch (msg) {
    case WM_CREATE:
    case WM_SIZE:
      if (type == BS_GROUPBOX) UpdateGroupMask(h);
      return DefWindowProc(h, msg, w, l);
    case WM_SETTEXT: {
      // The default handling stores the text first, since the group box mask is measured from the
      // caption and would otherwise fit the old one.
      LRESULT r = DefWindowProc(h, msg, w, l);
      if (type == BS_GROUPBOX) UpdateGroupMask(h);
      Redraw(h);
      return r;
    }
    case WM_SETFONT: {
      LRESULT r = DefWindowProc(h, msg, w, l);
      if (type == BS_GROUPBOX) UpdateGroupMask(h);
      return r;
    }
    case WM_NCHITTEST:
      // A group box lets the mouse through to the windows under it, so the controls it surrounds
      // stay clickable.
      if (type == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProc(h, msg, w, l);
    case WM_PAINT: return PaintControl(h, s, &Paint);
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Redraw(h); return 0;
    case WM_GETDLGCODE:
      // Tells the dialog keyboard handling what the button is, for example which button may take
      // or lose the default role and which are radio buttons for the arrow keys.
      switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: case BS_PUSHBOX: case BS_OWNERDRAW: case BS_USERBUTTON:
          return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
    case WM_SETFOCUS:
      s->focus = true;
      Redraw(h);
      if (Style(h) & BS_NOTIFY) Notify(h, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focus = false;
      // Losing the focus in mid-press cancels the press without a click. The flags are cleared
      // before the capture is released, so that the WM_CAPTURECHANGED this causes finds nothing
      // left to do.
      if (s->tracking || s->spaceDown) {
        s->tracking = s->spaceDown = false;
        if (GetCapture() == h) ReleaseCapture();
        SetPushed(h, s, false);
      }
      Redraw(h);
      if (IsWindow(h) && (Style(h) & BS_NOTIFY)) Notify(h, BN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDBLCLK:
      // These buttons report the double click and start no press, so the button-up that follows
      // makes no second click. Others fall through and treat it as another press, so quick
      // clicking on a push button counts each time.
      if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON || type == BS_OWNERDRAW ||
          (Style(h) & BS_NOTIFY)) {
        Notify(h, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (type == BS_GROUPBOX) return 0;
      if (GetFocus() != h) SetFocus(h);
      // SetFocus runs focus handlers that may destroy the button, so the state is fetched again.
      if (!(s = StateOf<ButtonState>(h))) return 0;
      s->tracking = true;
      SetCapture(h);
      SetPushed(h, s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s->tracking) {
        RECT rc = ClientRect(h);
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        // The pressed look follows the pointer while the button is held. WM_LBUTTONUP takes that
        // look as its answer, so letting go outside cancels the click and coming back in restores
        // it.
        SetPushed(h, s, PtInRect(&rc, p) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s->tracking) {
        s->tracking = false;
        // The hit is saved before SetPushed clears it, and tracking is already off when the
        // capture goes. Click comes last because its handler may destroy the window.
        bool hit = s->pushed;
        SetPushed(h, s, false);
        if (GetCapture() == h) ReleaseCapture();
        if (hit) Click(h);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window has taken the capture, so the press ends without a click.
      if (s->tracking && reinterpret_cast<HWND>(l) != h) {
        s->tracking = false;
        SetPushed(h, s, false);
      }
      return 0;
    case WM_KEYDOWN:
      // Key repeat sends WM_KEYDOWN again and again while the bar is held; spaceDown lets the
      // first one through, and the click waits for WM_KEYUP.
      if (w == VK_SPACE && !s->spaceDown && type != BS_GROUPBOX) {
        s->spaceDown = true;
        SetPushed(h, s, true);
        return 0;
      }
      return DefWindowProc(h, msg, w, l);
    case WM_KEYUP:
      if (w == VK_SPACE && s->spaceDown) {
        s->spaceDown = false;
        SetPushed(h, s, false);
        Click(h);
        return 0;
      }
      return DefWindowProc(h, msg, w, l);
    case WM_CHAR:
      return 0;
    case BM_GETCHECK:
      return s->check;
    case BM_SETCHECK:
      SetCheck(h, s, static_cast<int>(w));
      return 0;
    case BM_GETSTATE:
      // The check fills the low two bits and the flags lie above: a checked button with the focus
      // gives 1 + 8 = 9, and 13 while it is pressed.
      return s->check | (s->pushed ? BST_PUSHED : 0) | (s->focus ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(h, s, w != 0);
      return 0;
    case BM_SETSTYLE: {
      DWORD st = Style(h);
      // Replaces the low word, where the button styles live, and keeps the window styles in the
      // high word. The mask is updated afterwards because UpdateGroupMask reads the new style, and
      // it is needed both on becoming a group box and on ceasing to be one.
      SetWindowLong(h, GWL_STYLE, static_cast<LONG_PTR>((st & ~0xFFFFu) | (w & 0xFFFFu)));
      if (TypeOf(static_cast<DWORD>(w)) == BS_GROUPBOX || type == BS_GROUPBOX) UpdateGroupMask(h);
      if (l) Redraw(h);
      return 0;
    }
    case BM_CLICK:
      // Clicks without showing a press, and does nothing when the button or a parent is disabled.
      if (EnabledWithParents(h) && type != BS_GROUPBOX) Click(h);
      return 0;
    case BM_SETIMAGE: {
      // The button just stores the handle and frees nothing: the caller gets the previous image
      // back and stays responsible for both.
      HANDLE old = s->image;
      s->image = reinterpret_cast<HANDLE>(l);
      s->imageType = static_cast<UINT>(w);
      Redraw(h);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
      return s->imageType == w ? reinterpret_cast<LRESULT>(s->image) : 0;
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

// Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and BN_DOUBLECLICKED could not be
// sent.
void RegisterButtonClass() { RegisterControlClass("Button", &ButtonProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace qelctl

using namespace qelctl;

// ---- The wrappers' reflection.
IMPLEMENT_DYNAMIC(CQelControl, CWnd)

BOOL CQelControl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return QelReflectChildNotify(this, message, wParam, lParam, pResult);
}

// ---- CButton.
IMPLEMENT_DYNAMIC(CButton, CQelControl)

CButton::CButton() { EnsureClasses(); }

BOOL CButton::Create(LPCSTR caption, DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  EnsureClasses();
  return CWnd::Create("Button", caption, style, rc, parent, id);
}
UINT CButton::GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
void CButton::SetState(BOOL b) { ::SendMessage(m_hWnd, BM_SETSTATE, b, 0); }
int CButton::GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int n) { ::SendMessage(m_hWnd, BM_SETCHECK, n, 0); }
UINT CButton::GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFF); }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { ::SendMessage(m_hWnd, BM_SETSTYLE, style, redraw); }
// Returns the image that was set before, whichever kind it was; GetBitmap, in contrast, gives null
// while the image is an icon.
HBITMAP CButton::SetBitmap(HBITMAP b) {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(b)));
}
HBITMAP CButton::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
}
HICON CButton::SetIcon(HICON i) {
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(i)));
}
HICON CButton::GetIcon() const {
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0));
}
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// A WM_DRAWITEM sent back from the parent ends here in DrawItem and is reported as handled; other
// messages go on to the common reflection.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM && lParam) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
  }
  return CQelControl::OnChildNotify(message, wParam, lParam, pResult);
}

// Runs during static initialisation and just hands over a factory for the name "Button"; a CButton
// is made when that factory is called.
static QelControlRegistrar s_buttonReg("Button", []() -> CWnd* { return new CButton; });
