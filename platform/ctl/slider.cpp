// The slider control ("msctls_trackbar32": range, position, line and page sizes, tick marks,
// selection range, thumb dragging and keys reported as WM_HSCROLL / WM_VSCROLL) and CSliderCtrl,
// and the progress bar ("msctls_progress32") with CProgressCtrl.
#include <algorithm>
#include <vector>

#include "platform/ctl/controls.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/ctl/ctlimpl.h"

namespace qelctl {
namespace {

// Two window procedures, SliderProc and ProgressProc, answer their controls' messages from a
// per-window state that EnterControlProc supplies. Slider input is turned from pixels into
// positions by Channel and PosOf, stored by SetPos and reported by Notify to the parent. The
// parent's handler may destroy the control, so after several such calls the state is fetched again
// with StateOf and tested. Painting and hit testing share the same geometry helpers and so agree
// with each other. The CSliderCtrl and CProgressCtrl methods mostly just send the control's own
// messages, and the static objects at the end tie each class name to a factory for its wrapper.
constexpr UINT_PTR kSlideTimer = 0x5C03;
// Thumb size along the control. Being odd, it leaves 5 pixels on each side of the centre pixel.
constexpr int kThumbWidth = 11;

// One slider's values. ClampAll keeps min <= max with pos between them, which the std::clamp calls
// on pos rely on. A press on the thumb sets dragging, a press elsewhere sets paging, and the
// release clears both.
struct SliderState {
  int min = 0, max = 100, pos = 0;
  int line = 1, page = 20;
  int freq = 1;
  // Ticks added through TBM_SETTIC, in ascending order. The two end ticks and the automatic ones
  // are worked out when needed and are not stored here.
  std::vector<int> tics;
  std::vector<DWORD> ticArray;   // what TBM_GETPTICS hands out
  int selStart = 0, selEnd = 0;
  // Measured across the control, not along it; ThumbRect cuts it down when the control is thin.
  int thumbLength = 20;
  bool focus = false;
  bool dragging = false;
  int paging = 0;        // -1 page up, 1 page down while the button is held
  // Pixels from the thumb's centre to the pointer at the moment of the press; taken off again
  // during the drag so that the thumb does not jump to the pointer.
  int grab = 0;
  int pagingTarget = 0;  // the position the pointer stands for while paging
};

bool Vert(HWND h) { return (Style(h) & TBS_VERT) != 0; }

// The channel runs from first to last pixel along the control; the thumb's centre stands on it.
void Channel(HWND h, int* first, int* last, int* across) {
  // Half a thumb plus 3 pixels stays free at both ends, so the thumb fits at either extreme: a
  // control 200 pixels long gets a channel from 8 to 191. In a very short control last is held at
  // first, which PosOf tests for before it divides.
  RECT rc = ClientRect(h);
  int len = Vert(h) ? rc.bottom : rc.right;
  int thick = Vert(h) ? rc.right : rc.bottom;
  *first = kThumbWidth / 2 + 3;
  *last = std::max(*first, len - kThumbWidth / 2 - 4);
  *across = thick / 2;
}

// Maps a position to the pixel of the thumb's centre, rounding down. With the channel 8 to 191 and
// the range 0 to 100, position 50 gives 8 + 183 * 50 / 100 = 99.
int PixelOf(HWND h, const SliderState* s, int pos) {
  int a, b, c;
  Channel(h, &a, &b, &c);
  // An empty range has a single position, drawn at the channel's start; without this test the
  // division below would be by zero.
  if (s->max <= s->min) return a;
  // The product is formed in 64 bits because a wide range times the channel length can exceed an
  // int.
  return a + static_cast<int>(static_cast<long long>(b - a) * (pos - s->min) / (s->max - s->min));
}

// The inverse of PixelOf, rounded to the nearest position by adding half the channel length before
// dividing. In the 8 to 191 channel with range 0 to 100, pixel 99 gives (91 * 100 + 91) / 183 =
// 50, the position that PixelOf put there.
int PosOf(HWND h, const SliderState* s, int pixel) {
  int a, b, c;
  Channel(h, &a, &b, &c);
  if (b <= a || s->max <= s->min) return s->min;
  // A pointer dragged beyond the channel counts as standing on its nearer end, so the result stays
  // within the range.
  int p = std::clamp(pixel, a, b);
  return s->min + static_cast<int>((static_cast<long long>(p - a) * (s->max - s->min) + (b - a) / 2) / (b - a));
}

RECT ThumbRect(HWND h, const SliderState* s) {
  int a, b, across;
  Channel(h, &a, &b, &across);
  int c = PixelOf(h, s, s->pos);
  // The thumb leaves 2 pixels free on both sides of a thin control: at a thickness of 20, across
  // is 10, the limit is 16 and half becomes 8, for a thumb from 2 to 18. At a thickness of 30 the
  // default length of 20 fits unchanged.
  int half = std::min(s->thumbLength, std::max(8, across * 2 - 4)) / 2;
  if (Vert(h)) return RECT{across - half, c - kThumbWidth / 2, across + half, c + kThumbWidth / 2 + 1};
  return RECT{c - kThumbWidth / 2, across - half, c + kThumbWidth / 2 + 1, across + half};
}

RECT ChannelRect(HWND h) {
  int a, b, across;
  Channel(h, &a, &b, &across);
  // The 1 added to b makes the last channel pixel part of the rectangle, whose right and bottom
  // edges are exclusive.
  if (Vert(h)) return RECT{across - 2, a, across + 2, b + 1};
  return RECT{a, across - 2, b + 1, across + 2};
}

// Only the two thumb codes carry the position, and only its low 16 bits; for the other codes, or
// for a wide range, the parent has to ask with TBM_GETPOS. The control's handle goes along as
// lParam, which is how a parent tells its sliders from plain scroll bars.
void Notify(HWND h, SliderState* s, int code) {
  WORD pos = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<WORD>(s->pos) : 0;
  QelSendToParent(h, Vert(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(h));
}

// Stores a position within the range and repaints only on a real change. It tells the parent
// nothing; the callers send the notification that fits.
void SetPos(HWND h, SliderState* s, int pos) {
  pos = std::clamp(pos, s->min, std::max(s->min, s->max));
  if (pos == s->pos) return;
  s->pos = pos;
  Redraw(h);
}

// Carries out one keyboard or paging step. The new position is stored before the parent hears of
// it, so a handler that sends TBM_GETPOS reads the new value. The code is reported even when the
// thumb was already at the end and did not move.
void Move(HWND h, SliderState* s, int code) {
  switch (code) {
    case TB_LINEUP: SetPos(h, s, s->pos - s->line); break;
    case TB_LINEDOWN: SetPos(h, s, s->pos + s->line); break;
    case TB_PAGEUP: SetPos(h, s, s->pos - s->page); break;
    case TB_PAGEDOWN: SetPos(h, s, s->pos + s->page); break;
    case TB_TOP: SetPos(h, s, s->min); break;
    case TB_BOTTOM: SetPos(h, s, s->max); break;
    default: break;
  }
  Notify(h, s, code);
}

// Restores the state's rule after a bound changes. A minimum set above the maximum pulls the
// maximum up with it: 0 to 100 with a new minimum of 200 becomes 200 to 200, and pos moves to 200.
void ClampAll(SliderState* s) {
  if (s->max < s->min) s->max = s->min;
  s->pos = std::clamp(s->pos, s->min, s->max);
}

// Draws from back to front: background, channel, selection, ticks, thumb, focus frame. The thumb
// has to follow the selection because it covers part of it.
void Paint(HWND h, SliderState* s, HDC dc) {
  CDC* cdc = CDC::FromHandle(dc);
  RECT rc = ClientRect(h);
  HBRUSH br = CtlColor(h, dc, WM_CTLCOLORSTATIC);
  PaintBackground(h, cdc, br, rc);
  RECT ch = ChannelRect(h);
  FillRect(dc, &ch, GetSysColorBrush(COLOR_WINDOW));
  DrawEdge(dc, &ch, EDGE_SUNKEN, BF_RECT);
  DWORD st = Style(h);
  if ((st & TBS_ENABLESELRANGE) && s->selEnd > s->selStart) {
    int a = PixelOf(h, s, s->selStart), b = PixelOf(h, s, s->selEnd);
    // Inset by one pixel on the channel's long sides, so the sunken edge stays visible around the
    // highlight.
    RECT sr = Vert(h) ? RECT{ch.left + 1, a, ch.right - 1, b} : RECT{a, ch.top + 1, b, ch.bottom - 1};
    FillRect(dc, &sr, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  if (!(st & TBS_NOTICKS)) {
    // The ends are marked whether or not automatic ticks are on. A frequency of zero or less must
    // not reach the loop below, since v would then never get to max.
    std::vector<int> marks{s->min, s->max};
    if ((st & TBS_AUTOTICKS) && s->freq > 0)
      for (int v = s->min + s->freq; v < s->max; v += s->freq) marks.push_back(v);
    marks.insert(marks.end(), s->tics.begin(), s->tics.end());
    HPEN pen = CreatePen(PS_SOLID, 1, Sys(COLOR_BTNTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    // Ticks are placed relative to the thumb rectangle, starting 2 pixels beyond it. LineTo leaves
    // out its end point, so each tick is 3 pixels long.
    RECT th = ThumbRect(h, s);
    for (int v : marks) {
      int p = PixelOf(h, s, v);
      if (Vert(h)) {
        MoveToEx(dc, th.right + 2, p, nullptr);
        LineTo(dc, th.right + 5, p);
      } else {
        MoveToEx(dc, p, th.bottom + 2, nullptr);
        LineTo(dc, p, th.bottom + 5);
      }
    }
    // The old pen goes back into the DC first, because GDI does not delete an object that is still
    // selected.
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  if (!(st & TBS_NOTHUMB)) {
    RECT th = ThumbRect(h, s);
    FillRect(dc, &th, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &th, EDGE_RAISED, BF_RECT);
  }
  if (s->focus) {
    RECT f = rc;
    DrawFocusRect(dc, &f);
  }
}

// Handles input, painting and the TBM_ messages. Where a call can run foreign code, such as
// SetFocus or Notify, s may point to a destroyed state afterwards, so code that continues must
// fetch it again.
LRESULT SliderProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  SliderState* s = qelctl::EnterControlProc<SliderState>(h, msg, w, l, &answer);
  // A null state means that answer already holds the result and there is nothing left to do here.
  if (!s) return answer;
  switch (msg) {
    case WM_PAINT: return PaintControl(h, s, &Paint);
    // Paint covers the whole client area itself; claiming the erase avoids a flash of background
    // before it.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Redraw(h); return 0;
    case WM_SETFOCUS: s->focus = true; Redraw(h); return 0;
    case WM_KILLFOCUS: s->focus = false; Redraw(h); return 0;
    // Asks a dialog to pass the arrow keys on to the slider instead of using them to move the
    // focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != h) SetFocus(h);
      // Changing the focus runs handlers in other windows, which may have destroyed this control.
      if (!(s = StateOf<SliderState>(h))) return 0;
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      RECT th = ThumbRect(h, s);
      SetCapture(h);
      int along = Vert(h) ? p.y : p.x;
      if (PtInRect(&th, p)) {
        s->dragging = true;
        // With the centre at 99 and a press at 102, grab is 3; moving the pointer to 112 then
        // places the centre by pixel 109.
        s->grab = along - PixelOf(h, s, s->pos);
        return 0;
      }
      s->pagingTarget = PosOf(h, s, along);
      s->paging = s->pagingTarget < s->pos ? -1 : 1;
      // The first page step happens at once. The repeat starts after 400 ms, and only if the
      // control outlived the notification sent by Move.
      Move(h, s, s->paging < 0 ? TB_PAGEUP : TB_PAGEDOWN);
      if ((s = StateOf<SliderState>(h))) SetTimer(h, kSlideTimer, 400, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->dragging) {
        int along = Vert(h) ? GET_Y_LPARAM(l) : GET_X_LPARAM(l);
        int pos = PosOf(h, s, along - s->grab);
        // Several pixels can stand for one position, so the parent is told only when the position
        // really changes.
        if (pos != s->pos) {
          SetPos(h, s, pos);
          Notify(h, s, TB_THUMBTRACK);
        }
      } else if (s->paging) {
        s->pagingTarget = PosOf(h, s, Vert(h) ? GET_Y_LPARAM(l) : GET_X_LPARAM(l));
      }
      return 0;
    case WM_TIMER:
      if (w == kSlideTimer && s->paging) {
        // Setting a timer with the same id replaces it, which shortens the interval from the first
        // 400 ms to 100 ms.
        SetTimer(h, kSlideTimer, 100, nullptr);
        // Paging stops once the thumb reaches or passes the pointer. With pos 0, page 20 and the
        // pointer at 50, the steps are 20, 40 and 60, and then nothing more moves. The direction
        // stays as it was at the press, so the thumb does not swing back and forth around the
        // pointer.
        bool beyond = s->paging < 0 ? s->pagingTarget < s->pos : s->pagingTarget > s->pos;
        if (beyond) Move(h, s, s->paging < 0 ? TB_PAGEUP : TB_PAGEDOWN);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
      // The flags are copied and cleared before ReleaseCapture, which sends WM_CAPTURECHANGED
      // straight back into this case. That nested call finds was false and returns, so the parent
      // gets the closing codes once. Losing the capture without a button release ends the drag or
      // paging in the same way.
      bool was = s->dragging || s->paging;
      bool drag = s->dragging;
      s->dragging = false;
      s->paging = 0;
      KillTimer(h, kSlideTimer);
      if (msg == WM_LBUTTONUP && GetCapture() == h) ReleaseCapture();
      if (!(s = StateOf<SliderState>(h)) || !was) return 0;
      // A drag reports its final position first and then the end of tracking; paging reports only
      // the end.
      if (drag) Notify(h, s, TB_THUMBPOSITION);
      if ((s = StateOf<SliderState>(h))) Notify(h, s, TB_ENDTRACK);
      return 0;
    }
    case WM_KEYDOWN: {
      int code = -1;
      switch (w) {
        case VK_LEFT: case VK_UP: code = TB_LINEUP; break;
        case VK_RIGHT: case VK_DOWN: code = TB_LINEDOWN; break;
        case VK_PRIOR: code = TB_PAGEUP; break;
        case VK_NEXT: code = TB_PAGEDOWN; break;
        case VK_HOME: code = TB_TOP; break;
        case VK_END: code = TB_BOTTOM; break;
        default: return DefWindowProc(h, msg, w, l);
      }
      Move(h, s, code);
      return 0;
    }
    // Releasing one of the movement keys closes the run of codes that its key-down messages
    // reported.
    case WM_KEYUP:
      switch (w) {
        case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
        case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
          Notify(h, s, TB_ENDTRACK);
          return 0;
        default: return DefWindowProc(h, msg, w, l);
      }
    case TBM_GETPOS: return s->pos;
    // A position set by message is not reported to the parent; w decides only whether to repaint.
    case TBM_SETPOS:
      s->pos = std::clamp(static_cast<int>(l), s->min, s->max);
      if (w) Redraw(h);
      return 0;
    case TBM_GETRANGEMIN: return s->min;
    case TBM_GETRANGEMAX: return s->max;
    case TBM_SETRANGE:
      // Each bound is a signed 16-bit half here; wider bounds need TBM_SETRANGEMIN and
      // TBM_SETRANGEMAX.
      s->min = static_cast<short>(LOWORD(l));
      s->max = static_cast<short>(HIWORD(l));
      ClampAll(s);
      // This message alone also resets the page size, to a fifth of the range but at least 1: 0 to
      // 10 gives 2, and 0 to 3 gives 1.
      s->page = std::max(1, (s->max - s->min) / 5);
      if (w) Redraw(h);
      return 0;
    case TBM_SETRANGEMIN:
      s->min = static_cast<int>(l);
      ClampAll(s);
      if (w) Redraw(h);
      return 0;
    case TBM_SETRANGEMAX:
      s->max = static_cast<int>(l);
      ClampAll(s);
      if (w) Redraw(h);
      return 0;
    case TBM_SETPAGESIZE: {
      int old = s->page;
      s->page = static_cast<int>(l);
      return old;
    }
    case TBM_GETPAGESIZE: return s->page;
    case TBM_SETLINESIZE: {
      int old = s->line;
      s->line = static_cast<int>(l);
      return old;
    }
    case TBM_GETLINESIZE: return s->line;
    case TBM_SETTICFREQ:
      s->freq = static_cast<int>(w);
      Redraw(h);
      return 0;
    case TBM_SETTIC: {
      int v = static_cast<int>(l);
      // A tick outside the current range is refused. Duplicates are accepted and counted
      // separately.
      if (v < s->min || v > s->max) return FALSE;
      s->tics.push_back(v);
      // Sorting keeps the indexes of TBM_GETTIC and TBM_GETTICPOS in ascending order of position,
      // so adding a tick can shift the later ones.
      std::sort(s->tics.begin(), s->tics.end());
      Redraw(h);
      return TRUE;
    }
    case TBM_CLEARTICS:
      s->tics.clear();
      if (w) Redraw(h);
      return 0;
    case TBM_GETNUMTICS: {
      if (Style(h) & TBS_NOTICKS) return 0;
      // The 2 stands for the end ticks. Automatic ticks are not added to the own ones; the larger
      // count wins. For 0 to 100 at frequency 10 with three own ticks, that is max(5, 11) = 11.
      int n = static_cast<int>(s->tics.size()) + 2;
      if ((Style(h) & TBS_AUTOTICKS) && s->freq > 0)
        n = std::max(n, (s->max - s->min) / s->freq + 1);
      return n;
    }
    case TBM_GETPTICS:
      // Copied into a member because the caller receives a bare pointer. It belongs to the control
      // and holds until the next TBM_GETPTICS or the end of the state; the end ticks are not in
      // it.
      s->ticArray.assign(s->tics.begin(), s->tics.end());
      return s->ticArray.empty() ? 0 : reinterpret_cast<LRESULT>(s->ticArray.data());
    case TBM_GETTIC: {
      // A negative index turns into a huge unsigned number here, so the one comparison rejects it
      // as well.
      size_t i = w;
      return i < s->tics.size() ? s->tics[i] : -1;
    }
    case TBM_GETTICPOS: {
      size_t i = w;
      return i < s->tics.size() ? PixelOf(h, s, s->tics[i]) : -1;
    }
    case TBM_SETSEL:
      s->selStart = static_cast<short>(LOWORD(l));
      s->selEnd = static_cast<short>(HIWORD(l));
      if (w) Redraw(h);
      return 0;
    case TBM_SETSELSTART:
      s->selStart = static_cast<int>(l);
      if (w) Redraw(h);
      return 0;
    case TBM_SETSELEND:
      s->selEnd = static_cast<int>(l);
      if (w) Redraw(h);
      return 0;
    case TBM_GETSELSTART: return s->selStart;
    case TBM_GETSELEND: return s->selEnd;
    case TBM_CLEARSEL:
      // Equal ends count as no selection, since Paint wants selEnd above selStart.
      s->selStart = s->selEnd = 0;
      if (w) Redraw(h);
      return 0;
    case TBM_GETTHUMBRECT:
      if (l) *reinterpret_cast<RECT*>(l) = ThumbRect(h, s);
      return 0;
    case TBM_GETCHANNELRECT:
      if (l) *reinterpret_cast<RECT*>(l) = ChannelRect(h);
      return 0;
    case TBM_SETTHUMBLENGTH:
      s->thumbLength = static_cast<int>(w);
      Redraw(h);
      return 0;
    case TBM_GETTHUMBLENGTH:
      return s->thumbLength;
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

// ---- Progress bars.
struct ProgressState {
  // CLR_DEFAULT in either colour selects the system colour when painting. Unlike the slider's
  // range, lo and hi are stored as given, even reversed.
  int lo = 0, hi = 100, pos = 0, step = 10;
  COLORREF bar = CLR_DEFAULT, back = CLR_DEFAULT;
};

void PaintProgress(HWND h, ProgressState* s, HDC dc) {
  RECT rc = ClientRect(h);
  HBRUSH back = s->back == CLR_DEFAULT ? GetSysColorBrush(COLOR_BTNFACE) : CreateSolidBrush(s->back);
  FillRect(dc, &rc, back);
  // Only a brush created here may be deleted; the system colour brushes are shared and stay.
  if (s->back != CLR_DEFAULT) DeleteObject(back);
  RECT e = rc;
  DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT);
  RECT in = rc;
  InflateRect(&in, -1, -1);
  // An empty or reversed range shows no bar and would break the division below. Leaving here leaks
  // nothing, as the bar's brush is not created yet.
  if (s->hi <= s->lo) return;
  bool vert = (Style(h) & PBS_VERTICAL) != 0;
  int len = vert ? in.bottom - in.top : in.right - in.left;
  // Filled pixels, rounded down: 198 pixels at position 25 of 0 to 100 give 49.
  int fill = static_cast<int>(static_cast<long long>(len) * (s->pos - s->lo) / (s->hi - s->lo));
  HBRUSH bar = s->bar == CLR_DEFAULT ? GetSysColorBrush(COLOR_HIGHLIGHT) : CreateSolidBrush(s->bar);
  if (Style(h) & PBS_SMOOTH) {
    RECT f = vert ? RECT{in.left, in.bottom - fill, in.right, in.bottom} : RECT{in.left, in.top, in.left + fill, in.bottom};
    FillRect(dc, &f, bar);
  } else {
    int thick = vert ? in.right - in.left : in.bottom - in.top;
    // Blocks are two thirds as long as the bar is thick. At a thickness of 18 a block is 12 pixels
    // and the next starts 14 further on, so a fill of 49 draws from 0, 14, 28 and 42, the last one
    // cut off at 49. Vertical bars count from the bottom.
    int block = std::max(2, thick * 2 / 3), gap = 2;
    for (int at = 0; at < fill; at += block + gap) {
      int end = std::min(fill, at + block);
      RECT f = vert ? RECT{in.left, in.bottom - end, in.right, in.bottom - at}
                    : RECT{in.left + at, in.top, in.left + end, in.bottom};
      FillRect(dc, &f, bar);
    }
  }
  if (s->bar != CLR_DEFAULT) DeleteObject(bar);
}

LRESULT ProgressProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  ProgressState* s = qelctl::EnterControlProc<ProgressState>(h, msg, w, l, &answer);
  if (!s) return answer;
  // Clamps, repaints on a change and returns the previous position, which PBM_SETPOS and
  // PBM_DELTAPOS both answer with. The inner std::max gives std::clamp ordered bounds even when hi
  // is below lo.
  auto setPos = [&](int v) {
    int old = s->pos;
    s->pos = std::clamp(v, s->lo, std::max(s->lo, s->hi));
    if (s->pos != old) Redraw(h);
    return old;
  };
  switch (msg) {
    case WM_PAINT: return PaintControl(h, s, &PaintProgress);
    case WM_ERASEBKGND: return 1;
    // Mouse input passes through to the window underneath, as the bar has no use for it.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case PBM_SETRANGE: {
      LRESULT old = MAKELRESULT(static_cast<WORD>(s->lo), static_cast<WORD>(s->hi));
      // The halves are read unsigned here, so this form covers 0 to 65535; PBM_SETRANGE32 takes
      // full ints.
      s->lo = LOWORD(l);
      s->hi = HIWORD(l);
      s->pos = std::clamp(s->pos, s->lo, std::max(s->lo, s->hi));
      Redraw(h);
      return old;
    }
    case PBM_SETRANGE32: {
      // The answer has room for only the low 16 bits of each old bound; PBM_GETRANGE delivers them
      // whole.
      LRESULT old = MAKELRESULT(static_cast<WORD>(s->lo), static_cast<WORD>(s->hi));
      s->lo = static_cast<int>(w);
      s->hi = static_cast<int>(l);
      s->pos = std::clamp(s->pos, s->lo, std::max(s->lo, s->hi));
      Redraw(h);
      return old;
    }
    case PBM_GETRANGE: {
      if (PBRANGE* r = reinterpret_cast<PBRANGE*>(l)) *r = PBRANGE{s->lo, s->hi};
      return w ? s->lo : s->hi;
    }
    case PBM_SETPOS: return setPos(static_cast<int>(w));
    case PBM_GETPOS: return s->pos;
    case PBM_DELTAPOS: return setPos(s->pos + static_cast<int>(w));
    case PBM_SETSTEP: {
      int old = s->step;
      s->step = static_cast<int>(w);
      return old;
    }
    case PBM_STEPIT: {
      int old = s->pos;
      // In a range of 0 to 100, 95 plus 10 gives 105 and restarts at 5, while landing exactly on
      // 100 stays there. A negative step wraps the other way: 5 minus 10 gives 95. The clamp below
      // catches a step larger than the whole range.
      int next = s->pos + s->step;
      // Past the end the bar starts again from the beginning, as the platform's does.
      if (next > s->hi) next = s->lo + (next - s->hi);
      if (next < s->lo) next = s->hi - (s->lo - next);
      s->pos = std::clamp(next, s->lo, std::max(s->lo, s->hi));
      Redraw(h);
      return old;
    }
    case PBM_SETBARCOLOR: {
      COLORREF old = s->bar;
      s->bar = static_cast<COLORREF>(l);
      Redraw(h);
      return static_cast<LRESULT>(old);
    }
    case PBM_SETBKCOLOR: {
      COLORREF old = s->back;
      s->back = static_cast<COLORREF>(l);
      Redraw(h);
      return static_cast<LRESULT>(old);
    }
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

void RegisterSliderClass() { RegisterControlClass(TRACKBAR_CLASS, &SliderProc, CS_PARENTDC); }
void RegisterProgressClass() { RegisterControlClass(PROGRESS_CLASS, &ProgressProc, CS_PARENTDC); }

}  // namespace qelctl

using namespace qelctl;

// ---- CSliderCtrl.
IMPLEMENT_DYNAMIC(CSliderCtrl, CQelControl)

CSliderCtrl::CSliderCtrl() { EnsureClasses(); }
BOOL CSliderCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  // Comes before CWnd::Create, which names the window class; the constructor makes the same call.
  EnsureClasses();
  return CWnd::Create(TRACKBAR_CLASS, nullptr, style, rc, parent, id);
}
// The casts let the wrappers pass ints and pointers alike, and the leading :: picks the API
// function over a member of the same name.
#define QEL_TB(msg, w, l) ::SendMessage(m_hWnd, msg, (WPARAM)(w), (LPARAM)(l))
int CSliderCtrl::GetLineSize() const { return static_cast<int>(QEL_TB(TBM_GETLINESIZE, 0, 0)); }
int CSliderCtrl::SetLineSize(int n) { return static_cast<int>(QEL_TB(TBM_SETLINESIZE, 0, n)); }
int CSliderCtrl::GetPageSize() const { return static_cast<int>(QEL_TB(TBM_GETPAGESIZE, 0, 0)); }
int CSliderCtrl::SetPageSize(int n) { return static_cast<int>(QEL_TB(TBM_SETPAGESIZE, 0, n)); }
int CSliderCtrl::GetRangeMax() const { return static_cast<int>(QEL_TB(TBM_GETRANGEMAX, 0, 0)); }
int CSliderCtrl::GetRangeMin() const { return static_cast<int>(QEL_TB(TBM_GETRANGEMIN, 0, 0)); }
void CSliderCtrl::GetRange(int& lo, int& hi) const {
  lo = GetRangeMin();
  hi = GetRangeMax();
}
void CSliderCtrl::SetRangeMin(int n, BOOL redraw) { QEL_TB(TBM_SETRANGEMIN, redraw, n); }
void CSliderCtrl::SetRangeMax(int n, BOOL redraw) { QEL_TB(TBM_SETRANGEMAX, redraw, n); }
// Uses two messages to keep full int bounds and repaints only with the second. Unlike
// TBM_SETRANGE, this leaves the page size alone.
void CSliderCtrl::SetRange(int lo, int hi, BOOL redraw) {
  QEL_TB(TBM_SETRANGEMIN, FALSE, lo);
  QEL_TB(TBM_SETRANGEMAX, redraw, hi);
}
void CSliderCtrl::GetSelection(int& a, int& b) const {
  a = static_cast<int>(QEL_TB(TBM_GETSELSTART, 0, 0));
  b = static_cast<int>(QEL_TB(TBM_GETSELEND, 0, 0));
}
void CSliderCtrl::SetSelection(int a, int b) {
  QEL_TB(TBM_SETSELSTART, FALSE, a);
  QEL_TB(TBM_SETSELEND, TRUE, b);
}
void CSliderCtrl::GetChannelRect(LPRECT r) const { QEL_TB(TBM_GETCHANNELRECT, 0, r); }
void CSliderCtrl::GetThumbRect(LPRECT r) const { QEL_TB(TBM_GETTHUMBRECT, 0, r); }
int CSliderCtrl::GetPos() const { return static_cast<int>(QEL_TB(TBM_GETPOS, 0, 0)); }
void CSliderCtrl::SetPos(int n) { QEL_TB(TBM_SETPOS, TRUE, n); }
UINT CSliderCtrl::GetNumTics() const { return static_cast<UINT>(QEL_TB(TBM_GETNUMTICS, 0, 0)); }
// The array stays the control's property; do not free it or keep it past the next call.
DWORD* CSliderCtrl::GetTicArray() const { return reinterpret_cast<DWORD*>(QEL_TB(TBM_GETPTICS, 0, 0)); }
int CSliderCtrl::GetTic(int i) const { return static_cast<int>(QEL_TB(TBM_GETTIC, i, 0)); }
int CSliderCtrl::GetTicPos(int i) const { return static_cast<int>(QEL_TB(TBM_GETTICPOS, i, 0)); }
BOOL CSliderCtrl::SetTic(int n) { return static_cast<BOOL>(QEL_TB(TBM_SETTIC, 0, n)); }
void CSliderCtrl::SetTicFreq(int n) { QEL_TB(TBM_SETTICFREQ, n, 0); }
void CSliderCtrl::ClearSel(BOOL redraw) { QEL_TB(TBM_CLEARSEL, redraw, 0); }
void CSliderCtrl::ClearTics(BOOL redraw) { QEL_TB(TBM_CLEARTICS, redraw, 0); }
#undef QEL_TB

// ---- CProgressCtrl.
IMPLEMENT_DYNAMIC(CProgressCtrl, CQelControl)

CProgressCtrl::CProgressCtrl() { EnsureClasses(); }
BOOL CProgressCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  EnsureClasses();
  return CWnd::Create(PROGRESS_CLASS, nullptr, style, rc, parent, id);
}
#define QEL_PB(msg, w, l) ::SendMessage(m_hWnd, msg, (WPARAM)(w), (LPARAM)(l))
void CProgressCtrl::SetRange(short lo, short hi) { QEL_PB(PBM_SETRANGE, 0, MAKELPARAM(lo, hi)); }
void CProgressCtrl::SetRange32(int lo, int hi) { QEL_PB(PBM_SETRANGE32, lo, hi); }
void CProgressCtrl::GetRange(int& lo, int& hi) const {
  PBRANGE r{0, 0};
  // The bounds come back through the structure, not the return value, which holds just one of
  // them.
  QEL_PB(PBM_GETRANGE, TRUE, &r);
  lo = r.iLow;
  hi = r.iHigh;
}
int CProgressCtrl::GetPos() const { return static_cast<int>(QEL_PB(PBM_GETPOS, 0, 0)); }
int CProgressCtrl::OffsetPos(int n) { return static_cast<int>(QEL_PB(PBM_DELTAPOS, n, 0)); }
int CProgressCtrl::SetPos(int n) { return static_cast<int>(QEL_PB(PBM_SETPOS, n, 0)); }
int CProgressCtrl::SetStep(int n) { return static_cast<int>(QEL_PB(PBM_SETSTEP, n, 0)); }
int CProgressCtrl::StepIt() { return static_cast<int>(QEL_PB(PBM_STEPIT, 0, 0)); }
COLORREF CProgressCtrl::SetBarColor(COLORREF c) { return static_cast<COLORREF>(QEL_PB(PBM_SETBARCOLOR, 0, c)); }
COLORREF CProgressCtrl::SetBkColor(COLORREF c) { return static_cast<COLORREF>(QEL_PB(PBM_SETBKCOLOR, 0, c)); }
#undef QEL_PB

// Constructed during static initialisation; each hands over a class name and a function that makes
// a new wrapper object for it.
static QelControlRegistrar s_sliderReg(TRACKBAR_CLASS, []() -> CWnd* { return new CSliderCtrl; });
static QelControlRegistrar s_progressReg(PROGRESS_CLASS, []() -> CWnd* { return new CProgressCtrl; });
