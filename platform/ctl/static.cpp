// The "Static" window class (text, icons, bitmaps, rectangles, frames, etched lines, owner-drawn)
// and CStatic.
#include <QRegion>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "platform/ctl/controls.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/ctl/ctlimpl.h"
#include "platform/sys/resource.h"

namespace qelctl {
namespace {

// Draws and runs the "Static" window class. StaticProc takes the per-window StaticState from
// EnterControlProc, to which it also hands StaticCreated and StaticDestroyed. A picture, whether
// named by a template or sent by message, goes through SetImage, which settles who deletes the old
// handle, fits the window and repaints; Paint then works from that state and the style bits.
// CStatic keeps no picture of its own: its calls become messages to the window, so both routes
// share one state.
struct StaticState {
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
  bool ownsImage = false;   // loaded from the template's resource: deleted with the control
  std::string pending;      // the picture a template names, loaded at WM_CREATE
};

UINT TypeOf(DWORD style) { return style & SS_TYPEMASK; }

bool IsText(UINT t) {
  return t == SS_LEFT || t == SS_CENTER || t == SS_RIGHT || t == SS_SIMPLE || t == SS_LEFTNOWORDWRAP;
}
bool IsFrame(UINT t) {
  return t == SS_BLACKFRAME || t == SS_GRAYFRAME || t == SS_WHITEFRAME || t == SS_ETCHEDFRAME ||
         t == SS_ETCHEDHORZ || t == SS_ETCHEDVERT;
}

CWnd* ObjectOf(HWND h) { return CWnd::FromHandlePermanent(h); }

// Frames and etched lines are only their outline: the rest shows what lies beneath.
void UpdateMask(HWND h) {
  CWnd* w = ObjectOf(h);
  QWidget* qw = w ? w->QelWidget() : nullptr;
  if (!qw) return;
  UINT t = TypeOf(Style(h));
  if (!IsFrame(t)) {
    qw->clearMask();
    // Drops a mask left from an earlier frame style, so the whole window shows again.
    return;
  }
  RECT rc = ClientRect(h);
  int wd = rc.right, ht = rc.bottom;
  QRegion r;
  // Plain frames are one pixel thick; an etched frame has a dark and a light line, so two.
  int thick = (t == SS_BLACKFRAME || t == SS_GRAYFRAME || t == SS_WHITEFRAME) ? 1 : 2;
  if (t == SS_ETCHEDHORZ) {
    r = QRegion(0, 0, wd, std::min(ht, 2));
  } else if (t == SS_ETCHEDVERT) {
    r = QRegion(0, 0, std::min(wd, 2), ht);
  } else {
    r = QRegion(0, 0, wd, ht);
    // Cuts the middle out of the full rectangle: an etched frame of 100 x 50 loses 96 x 46 at (2,
    // 2). A window too small to have a middle stays whole.
    if (wd > 2 * thick && ht > 2 * thick) r -= QRegion(thick, thick, wd - 2 * thick, ht - 2 * thick);
  }
  // Qt takes an empty region as no mask at all, so a zero-sized control gets a single pixel
  // instead.
  qw->setMask(r.isEmpty() ? QRegion(0, 0, 1, 1) : r);
}

// Resizes the window so that its client area matches the picture. With SS_CENTERIMAGE the window
// keeps its size and Paint centres the picture in it.
void FitToImage(HWND h, StaticState* s) {
  DWORD style = Style(h);
  if (!s->image || (style & (SS_CENTERIMAGE | SS_REALSIZEIMAGE)) == SS_CENTERIMAGE) return;
  int w = 0, ht = 0;
  if (s->imageType == IMAGE_ICON) {
    w = GetSystemMetrics(SM_CXICON);
    ht = GetSystemMetrics(SM_CYICON);
  } else {
    BITMAP bm{};
    if (!GetObject(s->image, sizeof bm, &bm)) return;
    w = bm.bmWidth;
    ht = bm.bmHeight;
  }
  if (style & SS_CENTERIMAGE) return;
  RECT wr{0, 0, w, ht};
  // Turns the client size into a window size: a 40 x 20 bitmap in a window with a one-pixel border
  // needs 42 x 22.
  AdjustWindowRectEx(&wr, style, FALSE, static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE)));
  SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Swaps the picture and returns the old handle, which the caller then has to deal with. Null comes
// back if there was none or if the control owned the old one and has just deleted it.
HANDLE SetImage(HWND h, StaticState* s, UINT type, HANDLE image) {
  HANDLE old = s->image;
  // Setting the same handle again must not delete it, since it stays in use; it is then returned
  // and no longer owned by the control.
  if (s->ownsImage && old && old != image) {
    if (s->imageType == IMAGE_ICON) DestroyIcon(static_cast<HICON>(old));
    else DeleteObject(old);
    old = nullptr;
  }
  s->ownsImage = false;
  s->image = image;
  s->imageType = type;
  FitToImage(h, s);
  Redraw(h);
  return old;
}

// A bitmap or icon static of a template names its picture: "#123" or a resource name.
void LoadTemplateImage(HWND h, StaticState* s, LPCSTR text) {
  if (!text || !*text) return;
  UINT t = TypeOf(Style(h));
  LPCSTR name = text;
  // "#123" becomes the integer resource 123; text without the leading # is looked up as a resource
  // name.
  if (text[0] == '#') name = MAKEINTRESOURCE(std::atoi(text + 1));
  if (t == SS_ICON) {
    HICON icon = LoadIcon(AfxGetResourceHandle(), name);
    if (icon) {
      SetImage(h, s, IMAGE_ICON, icon);
      // Must follow SetImage, which clears the flag. If the load fails, the current picture and
      // its ownership stay as they were.
      s->ownsImage = true;
    }
    return;
  }
  CBitmap bmp;
  BOOL ok = IS_INTRESOURCE(name) ? bmp.LoadBitmap(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)))
                                 : bmp.LoadBitmap(name);
  if (ok) {
    // Detach takes the handle away from the local CBitmap, whose destructor would otherwise delete
    // the bitmap now in use.
    SetImage(h, s, IMAGE_BITMAP, bmp.Detach());
    s->ownsImage = true;
  }
}

void Paint(HWND h, StaticState* s, HDC dc) {
  CDC* cdc = CDC::FromHandle(dc);
  DWORD style = Style(h);
  UINT t = TypeOf(style);
  RECT rc = ClientRect(h);
  bool enabled = Enabled(h);
  // The parent paints everything here, so neither background nor text is drawn first.
  if (t == SS_OWNERDRAW) {
    SendDrawItem(h, ODT_STATIC, 0, ODA_DRAWENTIRE, enabled ? 0 : ODS_DISABLED, dc, rc, 0);
    return;
  }
  switch (t) {
    case SS_BLACKRECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_3DDKSHADOW)); return;
    case SS_GRAYRECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); return;
    case SS_BLACKFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_3DDKSHADOW)); return;
    case SS_GRAYFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW)); return;
    case SS_WHITEFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); return;
    case SS_ETCHEDFRAME: DrawEdge(dc, &rc, EDGE_ETCHED, BF_RECT); return;
    case SS_ETCHEDHORZ: DrawEdge(dc, &rc, EDGE_ETCHED, BF_TOP); return;
    case SS_ETCHEDVERT: DrawEdge(dc, &rc, EDGE_ETCHED, BF_LEFT); return;
    default: break;
  }
  // Rectangles, frames and etched lines have returned by now; from here on the control needs a
  // background brush.
  HBRUSH br = CtlColor(h, dc, WM_CTLCOLORSTATIC);
  PaintBackground(h, cdc, br, rc);
  if (t == SS_ICON || t == SS_BITMAP) {
    if (!s->image) return;
    if (s->imageType == IMAGE_ICON) {
      int w = GetSystemMetrics(SM_CXICON), ht = GetSystemMetrics(SM_CYICON);
      // Half of the spare room goes on each side: a 32-pixel icon in a client 100 wide starts at x
      // = 34. A larger picture gets a negative start and is cropped evenly.
      int x = (style & SS_CENTERIMAGE) ? (rc.right - w) / 2 : 0;
      int y = (style & SS_CENTERIMAGE) ? (rc.bottom - ht) / 2 : 0;
      DrawIconEx(dc, x, y, static_cast<HICON>(s->image), 0, 0, 0, nullptr, DI_NORMAL);
      return;
    }
    BITMAP bm{};
    if (!GetObject(s->image, sizeof bm, &bm)) return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, s->image);
    int x = (style & SS_CENTERIMAGE) ? (rc.right - bm.bmWidth) / 2 : 0;
    int y = (style & SS_CENTERIMAGE) ? (rc.bottom - bm.bmHeight) / 2 : 0;
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC before the DC is deleted, because the control goes on
    // using it.
    SelectObject(mem, old);
    DeleteDC(mem);
    return;
  }
  if (!IsText(t)) return;
  // One character more than the text, for the terminator that GetWindowText writes.
  std::string text(static_cast<size_t>(GetWindowTextLength(h)) + 1, '\0');
  int n = GetWindowText(h, text.data(), static_cast<int>(text.size()));
  if (n <= 0) return;
  HGDIOBJ oldFont = SelectObject(dc, FontOf(h));
  SetBkMode(dc, TRANSPARENT);
  // Comes after the CtlColor call, so grey wins over a text colour set there.
  if (!enabled) SetTextColor(dc, Sys(COLOR_GRAYTEXT));
  UINT f = DT_EXPANDTABS;
  if (t == SS_CENTER) f |= DT_CENTER;
  else if (t == SS_RIGHT) f |= DT_RIGHT;
  if (t == SS_SIMPLE) f |= DT_SINGLELINE;
  else if (t != SS_LEFTNOWORDWRAP) f |= DT_WORDBREAK;
  if (style & SS_NOPREFIX) f |= DT_NOPREFIX;
  // DT_VCENTER works on a single line only, so centring gives up word wrap.
  if (style & SS_CENTERIMAGE) f = (f & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  // SS_WORDELLIPSIS has both ellipsis bits set and so doubles as the mask for the three styles.
  switch (style & SS_WORDELLIPSIS) {
    case SS_ENDELLIPSIS: f |= DT_END_ELLIPSIS; break;
    case SS_WORDELLIPSIS: f |= DT_WORD_ELLIPSIS; break;
    case SS_PATHELLIPSIS: f |= DT_END_ELLIPSIS; break;
    default: break;
  }
  DrawText(dc, text.data(), n, &rc, f);
  SelectObject(dc, oldFont);
}

void StaticCreated(HWND h, StaticState* s, const CREATESTRUCT* cs) {
  DWORD style = Style(h);
  if (style & SS_SUNKEN)
    SetWindowLong(h, GWL_EXSTYLE, GetWindowLong(h, GWL_EXSTYLE) | WS_EX_STATICEDGE);
  UINT t = TypeOf(style);
  if (t == SS_ICON || t == SS_BITMAP) {
    // The template's text names the picture; the window keeps no text.
    s->pending = cs && cs->lpszName ? cs->lpszName : "";
    // Calls DefWindowProc directly, because a sent WM_SETTEXT would reach StaticProc and be taken
    // as a picture name.
    DefWindowProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  }
}

// A picture set by message belongs to whoever sent it and is left alone; the one loaded by
// LoadTemplateImage is deleted here.
void StaticDestroyed(HWND, StaticState* s) {
  if (!s->ownsImage || !s->image) return;
  if (s->imageType == IMAGE_ICON) DestroyIcon(static_cast<HICON>(s->image));
  else DeleteObject(s->image);
}

LRESULT StaticProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  StaticState* s = qelctl::EnterControlProc<StaticState>(h, msg, w, l, &answer, &StaticCreated, &StaticDestroyed);
  // Without a state there is nothing to work on, and the answer filled in by EnterControlProc is
  // the result.
  if (!s) return answer;
  switch (msg) {
    case WM_CREATE:
    case WM_SIZE:
      // The mask is cut for one client size, so each new size needs a new one.
      UpdateMask(h);
      if (msg == WM_CREATE && !s->pending.empty()) {
        std::string name;
        // Leaves pending empty, so the name is used once.
        name.swap(s->pending);
        LoadTemplateImage(h, s, name.c_str());
      }
      return DefWindowProc(h, msg, w, l);
    case WM_PAINT: return PaintControl(h, s, &Paint);
    // Claims the erase as done; Paint fills the background itself, which avoids a flash between
    // the two.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: {
      UINT t = TypeOf(Style(h));
      // For a picture control new text means a new picture. It is not stored as window text, and
      // TRUE is returned even when nothing was loaded.
      if (t == SS_ICON || t == SS_BITMAP) {
        LoadTemplateImage(h, s, reinterpret_cast<LPCSTR>(l));
        return TRUE;
      }
      LRESULT r = DefWindowProc(h, msg, w, l);
      Redraw(h);
      return r;
    }
    case WM_SETFONT: {
      LRESULT r = DefWindowProc(h, msg, w, l);
      if (l) Redraw(h);
      return r;
    }
    case WM_ENABLE:
      Redraw(h);
      if (Style(h) & SS_NOTIFY) Notify(h, w ? STN_ENABLE : STN_DISABLE);
      return 0;
    case WM_NCHITTEST:
      // Without SS_NOTIFY the mouse passes through to the window beneath, so a label does not
      // block clicks.
      if (!(Style(h) & SS_NOTIFY)) return HTTRANSPARENT;
      return DefWindowProc(h, msg, w, l);
    case WM_LBUTTONDOWN:
      if (Style(h) & SS_NOTIFY) Notify(h, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (Style(h) & SS_NOTIFY) Notify(h, STN_DBLCLK);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case STM_SETIMAGE:
      return reinterpret_cast<LRESULT>(SetImage(h, s, static_cast<UINT>(w), reinterpret_cast<HANDLE>(l)));
    case STM_GETIMAGE:
      // Asking for a bitmap while an icon is shown, or the other way round, gives 0 rather than a
      // handle of the wrong kind.
      return s->imageType == w ? reinterpret_cast<LRESULT>(s->image) : 0;
    case STM_SETICON:
      return reinterpret_cast<LRESULT>(SetImage(h, s, IMAGE_ICON, reinterpret_cast<HANDLE>(w)));
    case STM_GETICON:
      return s->imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(s->image) : 0;
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

// CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive; without it STN_DBLCLK would not be sent.
void RegisterStaticClass() { RegisterControlClass("Static", &StaticProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace qelctl

using namespace qelctl;

IMPLEMENT_DYNAMIC(CStatic, CQelControl)

CStatic::CStatic() { EnsureClasses(); }

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  EnsureClasses();
  return CWnd::Create("Static", text, style, rc, parent, id);
}
// Returns the previous handle as SetImage gives it: null if the control owned that picture and
// deleted it.
HBITMAP CStatic::SetBitmap(HBITMAP b) {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(b)));
}
// Null while the control holds an icon, since STM_GETIMAGE compares the types.
HBITMAP CStatic::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
}
HICON CStatic::SetIcon(HICON i) {
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, STM_SETICON, reinterpret_cast<WPARAM>(i), 0));
}
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(::SendMessage(m_hWnd, STM_GETICON, 0, 0)); }
// Draws nothing by itself; OnChildNotify calls it for an owner-drawn static.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

// Takes the WM_DRAWITEM that Paint sends for SS_OWNERDRAW and reports it as handled; other
// messages go on to the base class.
BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM && lParam) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
  }
  return CQelControl::OnChildNotify(message, wParam, lParam, pResult);
}

static QelControlRegistrar s_staticReg("Static", []() -> CWnd* { return new CStatic; });
