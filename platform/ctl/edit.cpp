// The "Edit" window class (single and multi-line, read-only, password, number, upper/lower case,
// limit, selection, clipboard, one level of undo, EN_* notifications) and CEdit. Texts and all
// offsets are code page 950 bytes, as the platform's ANSI edit counts them.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ctl/controls.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/ctl/ctlimpl.h"

namespace qelctl {
namespace {

constexpr size_t kDefaultLimit = 32767;
constexpr size_t kMaxLimit = 0x7FFFFFFE;

struct Line {
  size_t start;  // byte offset of the line's first character
  size_t end;    // end of its text (before the line break)
  size_t next;   // start of the following line
};

struct EditState {
  std::string text;
  size_t anchor = 0;
  size_t caret = 0;
  size_t limit = kDefaultLimit;
  bool modified = false;
  char password = 0;
  bool focus = false;
  bool dialogMode = false;
  bool tracking = false;
  int leftMargin = 1;
  int rightMargin = 1;
  int xOffset = 0;        // pixels scrolled horizontally
  int firstLine = 0;      // first visible line (multi-line)
  std::string undoText;
  size_t undoAnchor = 0, undoCaret = 0;
  bool canUndo = false;
  bool typing = false;    // the last change was typed: the next typed character joins its undo
  unsigned char lead = 0; // first byte of a double-byte character typed as two WM_CHARs
  std::vector<Line> lines;
};

bool Multi(HWND h) { return (Style(h) & ES_MULTILINE) != 0; }
bool ReadOnly(HWND h) { return (Style(h) & ES_READONLY) != 0; }
size_t SelStart(const EditState* s) { return std::min(s->anchor, s->caret); }
size_t SelEnd(const EditState* s) { return std::max(s->anchor, s->caret); }

// The formatting rectangle: the client area less the margins.
RECT FormatRect(HWND h, const EditState* s) {
  RECT rc = ClientRect(h);
  rc.left += s->leftMargin;
  rc.right = std::max(rc.left, rc.right - s->rightMargin);
  if (!Multi(h)) {
    int lh = LineHeight(FontOf(h));
    int top = std::max(0, static_cast<int>(rc.bottom - lh) / 2);
    rc.top = top;
    rc.bottom = top + lh;
  } else {
    rc.top += 1;
  }
  return rc;
}

// The text as shown from start to end: the password character for each character.
std::string Shown(const EditState* s, size_t start, size_t end) {
  std::string_view t(s->text);
  if (!s->password) return std::string(t.substr(start, end - start));
  size_t n = 0;
  for (size_t p = start; p < end; p += CharLen(t, p)) ++n;
  return std::string(n, s->password);
}

int WidthOf(HWND h, const EditState* s, size_t start, size_t end) {
  return TextWidth(FontOf(h), Shown(s, start, end));
}

bool Wraps(HWND h) {
  DWORD st = Style(h);
  return (st & ES_MULTILINE) && !(st & ES_AUTOHSCROLL) && !(st & WS_HSCROLL);
}

void Layout(HWND h, EditState* s) {
  s->lines.clear();
  std::string_view t(s->text);
  if (!Multi(h)) {
    s->lines.push_back(Line{0, t.size(), t.size()});
    return;
  }
  bool wrap = Wraps(h);
  RECT fr = FormatRect(h, s);
  int width = std::max(1, static_cast<int>(fr.right - fr.left));
  HFONT font = FontOf(h);
  size_t p = 0;
  for (;;) {
    size_t brk = t.find('\n', p);
    size_t hardEnd = brk == std::string_view::npos ? t.size() : brk;
    size_t textEnd = (hardEnd > p && t[hardEnd - 1] == '\r') ? hardEnd - 1 : hardEnd;
    size_t next = brk == std::string_view::npos ? t.size() : brk + 1;
    // Word wrap within [p, textEnd): breaks after blanks and before or after double-byte
    // characters; a word wider than the line is cut where it no longer fits.
    size_t ls = p;
    while (wrap && TextWidth(font, Shown(s, ls, textEnd)) > width) {
      size_t fit = ls, lastBreak = std::string_view::npos;
      int w = 0;
      for (size_t q = ls; q < textEnd;) {
        size_t n = CharLen(t, q);
        int cw = TextWidth(font, Shown(s, q, q + n));
        if (n == 2 && q > ls) lastBreak = q;
        if (w + cw > width && q > ls) break;
        w += cw;
        q += n;
        fit = q;
        if (n == 2 || t[q - 1] == ' ') lastBreak = q;
      }
      size_t cut = (fit < textEnd && lastBreak != std::string_view::npos && lastBreak > ls) ? lastBreak : fit;
      if (cut <= ls) cut = ls + CharLen(t, ls);
      s->lines.push_back(Line{ls, cut, cut});
      ls = cut;
    }
    s->lines.push_back(Line{ls, textEnd, next});
    if (brk == std::string_view::npos) break;
    p = next;
  }
}

int LineOf(const EditState* s, size_t offset) {
  for (size_t i = 0; i + 1 < s->lines.size(); ++i)
    if (offset < s->lines[i + 1].start) return static_cast<int>(i);
  return static_cast<int>(s->lines.size()) - 1;
}

int VisibleLines(HWND h, const EditState* s) {
  RECT fr = FormatRect(h, s);
  int lh = LineHeight(FontOf(h));
  return std::max(1, static_cast<int>(fr.bottom - fr.top) / lh);
}

// x of an offset within its line, in client coordinates.
int XOf(HWND h, const EditState* s, size_t offset) {
  RECT fr = FormatRect(h, s);
  const Line& ln = s->lines[static_cast<size_t>(LineOf(s, offset))];
  int x = fr.left - s->xOffset + WidthOf(h, s, ln.start, std::min(offset, ln.end));
  DWORD st = Style(h);
  int lineW = WidthOf(h, s, ln.start, ln.end);
  int room = fr.right - fr.left;
  if (st & ES_RIGHT) x += std::max(0, room - lineW);
  else if (st & ES_CENTER) x += std::max(0, room - lineW) / 2;
  return x;
}

size_t OffsetAtX(HWND h, const EditState* s, int line, int x) {
  const Line& ln = s->lines[static_cast<size_t>(std::clamp(line, 0, static_cast<int>(s->lines.size()) - 1))];
  std::string_view t(s->text);
  size_t best = ln.start;
  int bestDist = std::abs(XOf(h, s, ln.start) - x);
  for (size_t q = ln.start; q < ln.end;) {
    q += CharLen(t, q);
    int d = std::abs(XOf(h, s, q) - x);
    if (d < bestDist) {
      best = q;
      bestDist = d;
    }
  }
  return best;
}

size_t OffsetAt(HWND h, const EditState* s, int x, int y) {
  RECT fr = FormatRect(h, s);
  int lh = LineHeight(FontOf(h));
  int line = Multi(h) ? s->firstLine + (y - fr.top) / lh - (y < fr.top ? 1 : 0) : 0;
  return OffsetAtX(h, s, line, x);
}

void UpdateScrollBars(HWND h, EditState* s) {
  if (!Multi(h) || !(Style(h) & WS_VSCROLL)) return;
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL | SIF_DISABLENOSCROLL, 0,
                static_cast<int>(s->lines.size()) - 1, static_cast<UINT>(VisibleLines(h, s)),
                s->firstLine, 0};
  SetScrollInfo(h, SB_VERT, &si, TRUE);
}

void ScrollCaret(HWND h, EditState* s) {
  RECT fr = FormatRect(h, s);
  int room = fr.right - fr.left;
  if (Multi(h)) {
    int line = LineOf(s, s->caret);
    int vis = VisibleLines(h, s);
    if (line < s->firstLine) s->firstLine = line;
    if (line >= s->firstLine + vis) s->firstLine = line - vis + 1;
    s->firstLine = std::max(0, s->firstLine);
  }
  if (!Wraps(h)) {
    const Line& ln = s->lines[static_cast<size_t>(LineOf(s, s->caret))];
    int cx = WidthOf(h, s, ln.start, s->caret);
    if (cx - s->xOffset > room - 1) s->xOffset = cx - room + 1 + room / 4;
    if (cx < s->xOffset) s->xOffset = std::max(0, cx - room / 4);
    int total = WidthOf(h, s, ln.start, ln.end);
    if (s->xOffset > 0 && total - s->xOffset < room - 1) s->xOffset = std::max(0, total - room + 1);
  } else {
    s->xOffset = 0;
  }
  UpdateScrollBars(h, s);
}

void Changed(HWND h, EditState* s, bool notify) {
  Layout(h, s);
  ScrollCaret(h, s);
  if (notify) Notify(h, EN_UPDATE);
  if (!IsWindow(h)) return;
  Redraw(h);
  if (notify) Notify(h, EN_CHANGE);
}


// Fits the text into the limits the style sets; FALSE (nothing changed) when it cannot go in.
bool FitsShown(HWND h, EditState* s) {
  DWORD st = Style(h);
  if (!Multi(h)) {
    if (st & ES_AUTOHSCROLL) return true;
    RECT fr = FormatRect(h, s);
    return WidthOf(h, s, 0, s->text.size()) <= fr.right - fr.left;
  }
  if (st & (ES_AUTOVSCROLL | WS_VSCROLL)) return true;
  Layout(h, s);
  return static_cast<int>(s->lines.size()) <= VisibleLines(h, s);
}

// Replaces the selection by text typed, pasted or given; FALSE when the limit or the visible room
// refuses it (EN_MAXTEXT, nothing changed).
bool Replace(HWND h, EditState* s, std::string in, bool undo, bool typed, bool notify = true) {
  DWORD st = Style(h);
  if (st & ES_UPPERCASE)
    for (char& c : in) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  if (st & ES_LOWERCASE)
    for (char& c : in) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  size_t a = SelStart(s), b = SelEnd(s);
  size_t room = s->limit > s->text.size() - (b - a) ? s->limit - (s->text.size() - (b - a)) : 0;
  if (in.size() > room) {
    if (typed) {
      Notify(h, EN_MAXTEXT);
      return false;
    }
    in.resize(Boundary(in, room));  // pasted text is cut to the limit, never inside a character
    Notify(h, EN_MAXTEXT);
    if (!IsWindow(h)) return false;
  }
  std::string before = s->text;
  size_t ba = s->anchor, bc = s->caret;
  s->text.replace(a, b - a, in);
  s->anchor = s->caret = a + in.size();
  if (!FitsShown(h, s)) {
    s->text = before;
    s->anchor = ba;
    s->caret = bc;
    Layout(h, s);
    Notify(h, EN_MAXTEXT);
    return false;
  }
  if (undo && !(typed && s->typing)) {
    s->undoText = before;
    s->undoAnchor = ba;
    s->undoCaret = bc;
    s->canUndo = true;
  }
  s->typing = typed;
  s->modified = true;
  Changed(h, s, notify);
  return true;
}

void SetSel(HWND h, EditState* s, long start, long end) {
  size_t n = s->text.size();
  if (start == -1) {
    s->anchor = s->caret;
  } else {
    size_t a = start < 0 ? n : std::min<size_t>(static_cast<size_t>(start), n);
    size_t c = end < 0 ? n : std::min<size_t>(static_cast<size_t>(end), n);
    s->anchor = Boundary(s->text, a);
    s->caret = Boundary(s->text, c);
  }
  s->typing = false;
  ScrollCaret(h, s);
  Redraw(h);
}

void MoveCaret(HWND h, EditState* s, size_t to, bool extend) {
  s->caret = to;
  if (!extend) s->anchor = to;
  s->typing = false;
  ScrollCaret(h, s);
  Redraw(h);
}

bool IsWordChar(unsigned char c) { return c > ' ' && c != 0x7F; }

size_t WordLeft(const EditState* s, size_t p) {
  std::string_view t(s->text);
  while (p > 0 && !IsWordChar(static_cast<unsigned char>(t[PrevChar(t, p)]))) p = PrevChar(t, p);
  while (p > 0 && IsWordChar(static_cast<unsigned char>(t[PrevChar(t, p)]))) p = PrevChar(t, p);
  return p;
}

size_t WordRight(const EditState* s, size_t p) {
  std::string_view t(s->text);
  while (p < t.size() && IsWordChar(static_cast<unsigned char>(t[p]))) p += CharLen(t, p);
  while (p < t.size() && !IsWordChar(static_cast<unsigned char>(t[p]))) p += CharLen(t, p);
  return p;
}

// The dialog an edit belongs to (its parent, or the combo box's parent).
HWND DialogOf(HWND h) {
  HWND p = GetParent(h);
  if (HWND c = ComboOf(h)) p = GetParent(c);
  return p;
}

void Copy(HWND h, EditState* s) {
  if (s->password || SelStart(s) == SelEnd(s)) return;
  SetClipboardText(s->text.substr(SelStart(s), SelEnd(s) - SelStart(s)));
}

void Paste(HWND h, EditState* s) {
  if (ReadOnly(h)) return;
  std::string t = ClipboardText();
  if (!Multi(h)) {
    size_t cut = t.find_first_of("\r\n");
    if (cut != std::string::npos) t.resize(cut);
  }
  if (Style(h) & ES_NUMBER) {
    for (char c : t)
      if (c < '0' || c > '9') {
        MessageBeep(MB_OK);
        return;
      }
  }
  if (t.empty() && SelStart(s) == SelEnd(s)) return;
  Replace(h, s, t, true, false);
}

void Cut(HWND h, EditState* s) {
  if (ReadOnly(h) || s->password || SelStart(s) == SelEnd(s)) return;
  Copy(h, s);
  Replace(h, s, std::string(), true, false);
}

void Clear(HWND h, EditState* s) {
  if (ReadOnly(h) || SelStart(s) == SelEnd(s)) return;
  Replace(h, s, std::string(), true, false);
}

void Undo(HWND h, EditState* s) {
  if (!s->canUndo || ReadOnly(h)) return;
  std::swap(s->text, s->undoText);
  std::swap(s->anchor, s->undoAnchor);
  std::swap(s->caret, s->undoCaret);
  s->typing = false;
  s->modified = true;
  Changed(h, s, true);
}

void TypeChar(HWND h, EditState* s, unsigned char c) {
  bool multi = Multi(h);
  DWORD st = Style(h);
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (s->lead) {
    char both[2] = {static_cast<char>(s->lead), static_cast<char>(c)};
    s->lead = 0;
    if (ReadOnly(h)) return;
    if (st & ES_NUMBER) {
      MessageBeep(MB_OK);
      return;
    }
    if (!Replace(h, s, std::string(both, 2), true, true)) MessageBeep(MB_OK);
    return;
  }
  switch (c) {
    case 0x03: Copy(h, s); return;                       // Ctrl+C
    case 0x16: Paste(h, s); return;                      // Ctrl+V
    case 0x18: Cut(h, s); return;                        // Ctrl+X
    case 0x1A: Undo(h, s); return;                       // Ctrl+Z
    case 0x1B: return;                                   // Escape
    case 0x08: {                                         // Backspace
      if (ReadOnly(h)) {
        MessageBeep(MB_OK);
        return;
      }
      if (SelStart(s) == SelEnd(s)) {
        if (s->caret == 0) return;
        size_t p = PrevChar(s->text, s->caret);
        // A line break goes as a whole.
        if (p > 0 && s->text[p] == '\n' && s->text[p - 1] == '\r') --p;
        s->anchor = p;
      }
      Replace(h, s, std::string(), true, true);
      return;
    }
    case '\r':
    case '\n':
      if (!multi) return;
      if (s->dialogMode && !(st & ES_WANTRETURN) && !ctrl && c == '\r') return;
      if (ReadOnly(h)) {
        MessageBeep(MB_OK);
        return;
      }
      if (!Replace(h, s, "\r\n", true, true)) MessageBeep(MB_OK);
      return;
    case '\t':
      if (!multi || (s->dialogMode && !ctrl)) return;
      break;
    default:
      if (c < 0x20) return;
      break;
  }
  if (ReadOnly(h)) {
    MessageBeep(MB_OK);
    return;
  }
  if (QelIsLeadByte(c)) {
    s->lead = c;
    return;
  }
  if ((st & ES_NUMBER) && (c < '0' || c > '9')) {
    MessageBeep(MB_OK);
    return;
  }
  if (!Replace(h, s, std::string(1, static_cast<char>(c)), true, true)) MessageBeep(MB_OK);
}

// Keys with a meaning in a dialog that a multi-line edit takes itself (it wants all keys).
bool DialogKey(HWND h, EditState* s, WPARAM vk) {
  if (!s->dialogMode || !Multi(h) || ComboOf(h)) return false;
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  HWND dlg = DialogOf(h);
  if (!dlg) return false;
  switch (vk) {
    case VK_TAB:
      if (ctrl) return false;
      SendMessage(dlg, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
      return true;
    case VK_RETURN: {
      if ((Style(h) & ES_WANTRETURN) || ctrl) return false;
      LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
      int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
      HWND btn = GetDlgItem(dlg, id);
      if (btn && !IsWindowEnabled(btn)) {
        MessageBeep(MB_OK);
        return true;
      }
      PostMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(btn));
      return true;
    }
    case VK_ESCAPE:
      PostMessage(dlg, WM_CLOSE, 0, 0);
      return true;
    default:
      return false;
  }
}

void KeyDown(HWND h, EditState* s, WPARAM vk) {
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (HWND combo = ComboOf(h)) {
    if (vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_F4 ||
        ((vk == VK_RETURN || vk == VK_ESCAPE) && ComboDropped(combo))) {
      SendMessage(combo, WM_KEYDOWN, vk, 0);
      return;
    }
  }
  if (DialogKey(h, s, vk)) return;
  std::string_view t(s->text);
  bool multi = Multi(h);
  switch (vk) {
    case VK_LEFT: {
      if (!shift && SelStart(s) != SelEnd(s) && !ctrl) {
        MoveCaret(h, s, SelStart(s), false);
        return;
      }
      // A line break is stepped over as one.
      bool lineBreak = s->caret >= 2 && t[s->caret - 1] == '\n' && t[s->caret - 2] == '\r';
      size_t to = ctrl ? WordLeft(s, s->caret) : lineBreak ? s->caret - 2 : PrevChar(t, s->caret);
      MoveCaret(h, s, to, shift);
      return;
    }
    case VK_RIGHT: {
      if (!shift && SelStart(s) != SelEnd(s) && !ctrl) {
        MoveCaret(h, s, SelEnd(s), false);
        return;
      }
      bool lineBreak = s->caret + 1 < t.size() && t[s->caret] == '\r' && t[s->caret + 1] == '\n';
      size_t to = ctrl ? WordRight(s, s->caret) : lineBreak ? s->caret + 2 : s->caret + CharLen(t, s->caret);
      MoveCaret(h, s, std::min(to, t.size()), shift);
      return;
    }
    case VK_HOME:
      MoveCaret(h, s, ctrl ? 0 : s->lines[static_cast<size_t>(LineOf(s, s->caret))].start, shift);
      return;
    case VK_END:
      MoveCaret(h, s, ctrl ? t.size() : s->lines[static_cast<size_t>(LineOf(s, s->caret))].end, shift);
      return;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (!multi) {
        if (vk == VK_UP || vk == VK_PRIOR) MoveCaret(h, s, PrevChar(t, s->caret), shift);
        else MoveCaret(h, s, std::min(t.size(), s->caret + CharLen(t, s->caret)), shift);
        return;
      }
      int line = LineOf(s, s->caret);
      int step = (vk == VK_UP || vk == VK_DOWN) ? 1 : VisibleLines(h, s);
      int to = (vk == VK_UP || vk == VK_PRIOR) ? line - step : line + step;
      to = std::clamp(to, 0, static_cast<int>(s->lines.size()) - 1);
      if (to == line) return;
      MoveCaret(h, s, OffsetAtX(h, s, to, XOf(h, s, s->caret)), shift);
      return;
    }
    case VK_DELETE:
      if (shift) {
        Cut(h, s);
        return;
      }
      if (ReadOnly(h)) {
        MessageBeep(MB_OK);
        return;
      }
      if (SelStart(s) == SelEnd(s)) {
        if (s->caret >= t.size()) return;
        size_t n = CharLen(t, s->caret);
        if (s->caret + 1 < t.size() && t[s->caret] == '\r' && t[s->caret + 1] == '\n') n = 2;
        s->anchor = s->caret + n;
      }
      Replace(h, s, std::string(), true, false);
      return;
    case VK_INSERT:
      if (shift) Paste(h, s);
      else if (ctrl) Copy(h, s);
      return;
    default:
      return;
  }
}

void Paint(HWND h, EditState* s, HDC dc) {
  CDC* cdc = CDC::FromHandle(dc);
  bool enabled = Enabled(h);
  RECT rc = ClientRect(h);
  HBRUSH br = CtlColor(h, dc, (ReadOnly(h) || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  COLORREF textColor = enabled ? GetTextColor(dc) : Sys(COLOR_GRAYTEXT);
  PaintBackground(h, cdc, br, rc);
  HGDIOBJ oldFont = SelectObject(dc, FontOf(h));
  RECT fr = FormatRect(h, s);
  int lh = LineHeight(FontOf(h));
  SaveDC(dc);
  IntersectClipRect(dc, fr.left, Multi(h) ? fr.top : 0, fr.right, Multi(h) ? fr.bottom : rc.bottom);
  bool showSel = s->focus || (Style(h) & ES_NOHIDESEL);
  size_t a = SelStart(s), b = SelEnd(s);
  int first = Multi(h) ? s->firstLine : 0;
  int last = Multi(h) ? std::min<int>(static_cast<int>(s->lines.size()), first + VisibleLines(h, s) + 1)
                      : 1;
  SetBkMode(dc, TRANSPARENT);
  for (int i = first; i < last; ++i) {
    const Line& ln = s->lines[static_cast<size_t>(i)];
    int y = fr.top + (i - first) * lh;
    size_t segs[4] = {ln.start, std::clamp(a, ln.start, ln.end), std::clamp(b, ln.start, ln.end), ln.end};
    for (int k = 0; k < 3; ++k) {
      if (segs[k + 1] <= segs[k]) continue;
      std::string shown = Shown(s, segs[k], segs[k + 1]);
      int x = XOf(h, s, segs[k]);
      bool selected = k == 1 && showSel;
      if (selected) {
        int w = WidthOf(h, s, segs[k], segs[k + 1]);
        RECT sr{x, y, x + w, y + lh};
        FillRect(dc, &sr, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, Sys(COLOR_HIGHLIGHTTEXT));
      } else {
        SetTextColor(dc, textColor);
      }
      TextOut(dc, x, y, shown.data(), static_cast<int>(shown.size()));
    }
  }
  if (s->focus && enabled) {
    int line = LineOf(s, s->caret);
    if (line >= first && line < last) {
      int x = XOf(h, s, s->caret);
      int y = fr.top + (line - first) * lh;
      RECT cr{x, y, x + 1, y + lh};
      HBRUSH cb = CreateSolidBrush(textColor);
      FillRect(dc, &cr, cb);
      DeleteObject(cb);
    }
  }
  RestoreDC(dc, -1);
  SelectObject(dc, oldFont);
}

// The edit keeps its text itself: the window's own text stays empty.
void EditCreated(HWND h, EditState* s, const CREATESTRUCT* cs) {
  if (Style(h) & ES_PASSWORD) s->password = '*';
  if (Style(h) & ES_MULTILINE) s->limit = kMaxLimit;
  if (cs && cs->lpszName) s->text = cs->lpszName;
  DefWindowProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
}

LRESULT EditProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_NCCALCSIZE) return DefWindowProc(h, msg, w, l);
  LRESULT answer;
  EditState* s = EnterControlProc<EditState>(h, msg, w, l, &answer, &EditCreated);
  if (!s) return answer;
  switch (msg) {
    case WM_CREATE:
      Layout(h, s);
      UpdateScrollBars(h, s);
      return 0;
    case WM_SIZE:
      Layout(h, s);
      ScrollCaret(h, s);
      Redraw(h);
      return 0;
    case WM_PAINT: return PaintControl(h, s, &Paint);
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: {
      DefWindowProc(h, msg, w, l);
      Layout(h, s);
      ScrollCaret(h, s);
      if (l) Redraw(h);
      return 0;
    }
    case WM_ENABLE: Redraw(h); return 0;
    case WM_SETTEXT: {
      s->text = l ? reinterpret_cast<LPCSTR>(l) : "";
      s->anchor = s->caret = 0;
      s->xOffset = 0;
      s->firstLine = 0;
      s->modified = false;
      s->canUndo = false;
      s->typing = false;
      s->lead = 0;
      // A single-line edit reports the change; a multi-line one does not, as the platform's.
      Changed(h, s, !Multi(h));
      return TRUE;
    }
    case WM_GETTEXT: {
      if (!w || !l) return 0;
      size_t n = Boundary(s->text, std::min(s->text.size(), static_cast<size_t>(w - 1)));
      std::copy(s->text.begin(), s->text.begin() + static_cast<long>(n), reinterpret_cast<char*>(l));
      reinterpret_cast<char*>(l)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(s->text.size());
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if (Multi(h)) code |= DLGC_WANTALLKEYS;
      if (l) {
        s->dialogMode = true;
        const MSG* m = reinterpret_cast<const MSG*>(l);
        if (HWND combo = ComboOf(h)) {
          if (m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE) &&
              ComboDropped(combo))
            code |= DLGC_WANTMESSAGE;
        }
      }
      return code;
    }
    case WM_SETFOCUS:
      s->focus = true;
      Redraw(h);
      Notify(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focus = false;
      s->tracking = false;
      s->lead = 0;
      Redraw(h);
      Notify(h, EN_KILLFOCUS);
      return 0;
    case WM_CHAR:
      TypeChar(h, s, static_cast<unsigned char>(w));
      return 0;
    case WM_KEYDOWN:
      KeyDown(h, s, w);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != h) SetFocus(h);
      if (!(s = StateOf<EditState>(h))) return 0;
      bool shift = (w & MK_SHIFT) != 0;
      MoveCaret(h, s, OffsetAt(h, s, GET_X_LPARAM(l), GET_Y_LPARAM(l)), shift);
      s->tracking = true;
      SetCapture(h);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->tracking && GetCapture() == h)
        MoveCaret(h, s, OffsetAt(h, s, GET_X_LPARAM(l), GET_Y_LPARAM(l)), true);
      return 0;
    case WM_LBUTTONUP:
      if (s->tracking) {
        s->tracking = false;
        if (GetCapture() == h) ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      size_t p = OffsetAt(h, s, GET_X_LPARAM(l), GET_Y_LPARAM(l));
      size_t a = p, b = p;
      std::string_view t(s->text);
      while (a > 0 && IsWordChar(static_cast<unsigned char>(t[PrevChar(t, a)]))) a = PrevChar(t, a);
      while (b < t.size() && IsWordChar(static_cast<unsigned char>(t[b]))) b += CharLen(t, b);
      s->anchor = a;
      s->caret = b;
      ScrollCaret(h, s);
      Redraw(h);
      return 0;
    }
    case WM_VSCROLL: {
      if (!Multi(h)) return 0;
      int vis = VisibleLines(h, s);
      int maxFirst = std::max(0, static_cast<int>(s->lines.size()) - vis);
      int f = s->firstLine;
      switch (LOWORD(w)) {
        case SB_LINEUP: --f; break;
        case SB_LINEDOWN: ++f; break;
        case SB_PAGEUP: f -= vis; break;
        case SB_PAGEDOWN: f += vis; break;
        case SB_TOP: f = 0; break;
        case SB_BOTTOM: f = maxFirst; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: f = static_cast<short>(HIWORD(w)); break;
        default: return 0;
      }
      f = std::clamp(f, 0, maxFirst);
      if (f != s->firstLine) {
        s->firstLine = f;
        UpdateScrollBars(h, s);
        Redraw(h);
        Notify(h, EN_VSCROLL);
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      if (!Multi(h)) return DefWindowProc(h, msg, w, l);
      int notches = static_cast<short>(HIWORD(w)) / WHEEL_DELTA;
      for (int i = 0; i < std::abs(notches) * 3; ++i)
        SendMessage(h, WM_VSCROLL, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    }
    case WM_COPY: Copy(h, s); return 0;
    case WM_CUT: Cut(h, s); return 0;
    case WM_PASTE: Paste(h, s); return 0;
    case WM_CLEAR: Clear(h, s); return 0;
    case WM_UNDO:
    case EM_UNDO: {
      bool could = s->canUndo && !ReadOnly(h);
      Undo(h, s);
      return could;
    }
    case EM_CANUNDO: return s->canUndo;
    case EM_EMPTYUNDOBUFFER: s->canUndo = false; s->typing = false; return 0;
    case EM_GETSEL: {
      DWORD a = static_cast<DWORD>(SelStart(s)), b = static_cast<DWORD>(SelEnd(s));
      if (w) *reinterpret_cast<DWORD*>(w) = a;
      if (l) *reinterpret_cast<DWORD*>(l) = b;
      return MAKELRESULT(std::min<DWORD>(a, 0xFFFF), std::min<DWORD>(b, 0xFFFF));
    }
    case EM_SETSEL:
      SetSel(h, s, static_cast<long>(static_cast<int>(w)), static_cast<long>(static_cast<int>(l)));
      return 0;
    case EM_REPLACESEL:
      Replace(h, s, l ? reinterpret_cast<LPCSTR>(l) : "", w != 0, false);
      return 0;
    case EM_LIMITTEXT:
      s->limit = w ? static_cast<size_t>(w) : kMaxLimit;
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(s->limit);
    case EM_GETMODIFY: return s->modified;
    case EM_SETMODIFY: s->modified = w != 0; return 0;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(s->lines.size());
    case EM_LINEINDEX: {
      int line = static_cast<int>(w) < 0 ? LineOf(s, s->caret) : static_cast<int>(w);
      if (line >= static_cast<int>(s->lines.size())) return -1;
      return static_cast<LRESULT>(s->lines[static_cast<size_t>(line)].start);
    }
    case EM_LINELENGTH: {
      size_t at = static_cast<int>(w) < 0 ? s->caret : static_cast<size_t>(w);
      const Line& ln = s->lines[static_cast<size_t>(LineOf(s, std::min(at, s->text.size())))];
      return static_cast<LRESULT>(ln.end - ln.start);
    }
    case EM_LINEFROMCHAR: {
      size_t at = static_cast<int>(w) < 0 ? SelStart(s) : static_cast<size_t>(w);
      return LineOf(s, std::min(at, s->text.size()));
    }
    case EM_GETLINE: {
      if (!l || w >= s->lines.size()) return 0;
      char* buf = reinterpret_cast<char*>(l);
      WORD max = *reinterpret_cast<WORD*>(buf);
      const Line& ln = s->lines[w];
      size_t n = std::min<size_t>(ln.end - ln.start, max);
      std::copy(s->text.begin() + static_cast<long>(ln.start),
                s->text.begin() + static_cast<long>(ln.start + n), buf);
      if (n < max) buf[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case EM_GETFIRSTVISIBLELINE:
      return Multi(h) ? s->firstLine : static_cast<LRESULT>(OffsetAt(h, s, FormatRect(h, s).left, 0));
    case EM_LINESCROLL:
      if (Multi(h)) {
        s->firstLine = std::clamp(s->firstLine + static_cast<int>(l), 0,
                                  std::max(0, static_cast<int>(s->lines.size()) - 1));
        UpdateScrollBars(h, s);
        Redraw(h);
      }
      return TRUE;
    case EM_SCROLLCARET:
      ScrollCaret(h, s);
      Redraw(h);
      return TRUE;
    case EM_SETREADONLY: {
      DWORD st = Style(h);
      SetWindowLong(h, GWL_STYLE, static_cast<LONG_PTR>(w ? (st | ES_READONLY) : (st & ~ES_READONLY)));
      Redraw(h);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
      s->password = static_cast<char>(w);
      DWORD st = Style(h);
      SetWindowLong(h, GWL_STYLE, static_cast<LONG_PTR>(w ? (st | ES_PASSWORD) : (st & ~ES_PASSWORD)));
      Layout(h, s);
      Redraw(h);
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      return static_cast<unsigned char>(s->password);
    case EM_SETMARGINS:
      if (w & EC_LEFTMARGIN) s->leftMargin = LOWORD(l) == EC_USEFONTINFO ? 2 : LOWORD(l);
      if (w & EC_RIGHTMARGIN) s->rightMargin = HIWORD(l) == EC_USEFONTINFO ? 2 : HIWORD(l);
      Layout(h, s);
      Redraw(h);
      return 0;
    case EM_GETMARGINS:
      return MAKELRESULT(s->leftMargin, s->rightMargin);
    case EM_GETRECT:
      if (l) *reinterpret_cast<RECT*>(l) = FormatRect(h, s);
      return 0;
    case EM_POSFROMCHAR: {
      size_t at = std::min(static_cast<size_t>(w), s->text.size());
      int line = LineOf(s, at);
      RECT fr = FormatRect(h, s);
      int y = fr.top + (Multi(h) ? (line - s->firstLine) * LineHeight(FontOf(h)) : 0);
      return MAKELRESULT(static_cast<WORD>(XOf(h, s, at)), static_cast<WORD>(y));
    }
    case EM_CHARFROMPOS: {
      int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
      size_t at = OffsetAt(h, s, x, y);
      return MAKELRESULT(static_cast<WORD>(at), static_cast<WORD>(LineOf(s, at)));
    }
    case EM_SETTABSTOPS:
      return TRUE;
    case EM_FMTLINES:
      return w;
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

void RegisterEditClass() {
  RegisterControlClass("Edit", &EditProc, CS_DBLCLKS | CS_PARENTDC, LoadCursor(nullptr, IDC_IBEAM));
}

}  // namespace qelctl

using namespace qelctl;

IMPLEMENT_DYNAMIC(CEdit, CQelControl)

CEdit::CEdit() { EnsureClasses(); }

BOOL CEdit::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  EnsureClasses();
  return CWnd::Create("Edit", nullptr, style, rc, parent, id);
}
BOOL CEdit::CanUndo() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_CANUNDO, 0, 0)); }
int CEdit::GetLineCount() const { return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0)); }
void CEdit::SetModify(BOOL b) { ::SendMessage(m_hWnd, EM_SETMODIFY, b, 0); }
void CEdit::GetRect(LPRECT r) const { ::SendMessage(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(r)); }
DWORD CEdit::GetSel() const { return static_cast<DWORD>(::SendMessage(m_hWnd, EM_GETSEL, 0, 0)); }
void CEdit::GetSel(int& a, int& b) const {
  DWORD x = 0, y = 0;
  ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&x), reinterpret_cast<LPARAM>(&y));
  a = static_cast<int>(x);
  b = static_cast<int>(y);
}
int CEdit::GetLine(int n, LPSTR buf) const {
  return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINE, n, reinterpret_cast<LPARAM>(buf)));
}
int CEdit::GetLine(int n, LPSTR buf, int max) const {
  if (!buf || max < 2) return 0;
  *reinterpret_cast<WORD*>(buf) = static_cast<WORD>(max);
  return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINE, n, reinterpret_cast<LPARAM>(buf)));
}
void CEdit::SetSel(DWORD sel, BOOL noScroll) { SetSel(static_cast<short>(LOWORD(sel)), static_cast<short>(HIWORD(sel)), noScroll); }
void CEdit::SetSel(int a, int b, BOOL noScroll) {
  ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(a), static_cast<LPARAM>(b));
  if (!noScroll) ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
}
void CEdit::ReplaceSel(LPCSTR text, BOOL canUndo) {
  ::SendMessage(m_hWnd, EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
}
void CEdit::SetPasswordChar(char ch) { ::SendMessage(m_hWnd, EM_SETPASSWORDCHAR, static_cast<unsigned char>(ch), 0); }
char CEdit::GetPasswordChar() const { return static_cast<char>(::SendMessage(m_hWnd, EM_GETPASSWORDCHAR, 0, 0)); }
void CEdit::LimitText(int n) { ::SendMessage(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(n), 0); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
int CEdit::LineFromChar(int n) const { return static_cast<int>(::SendMessage(m_hWnd, EM_LINEFROMCHAR, static_cast<WPARAM>(n), 0)); }
int CEdit::LineIndex(int n) const { return static_cast<int>(::SendMessage(m_hWnd, EM_LINEINDEX, static_cast<WPARAM>(n), 0)); }
int CEdit::LineLength(int n) const { return static_cast<int>(::SendMessage(m_hWnd, EM_LINELENGTH, static_cast<WPARAM>(n), 0)); }
void CEdit::LineScroll(int lines, int chars) { ::SendMessage(m_hWnd, EM_LINESCROLL, static_cast<WPARAM>(chars), lines); }
int CEdit::GetFirstVisibleLine() const { return static_cast<int>(::SendMessage(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0)); }
BOOL CEdit::SetReadOnly(BOOL b) { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETREADONLY, b, 0)); }
void CEdit::SetMargins(UINT left, UINT right) {
  ::SendMessage(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(left, right));
}
DWORD CEdit::GetMargins() const { return static_cast<DWORD>(::SendMessage(m_hWnd, EM_GETMARGINS, 0, 0)); }
CPoint CEdit::PosFromChar(UINT n) const {
  LRESULT r = ::SendMessage(m_hWnd, EM_POSFROMCHAR, n, 0);
  return CPoint(static_cast<short>(LOWORD(r)), static_cast<short>(HIWORD(r)));
}
int CEdit::CharFromPos(CPoint pt) const {
  return static_cast<int>(::SendMessage(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y)));
}
BOOL CEdit::Undo() { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_UNDO, 0, 0)); }
void CEdit::EmptyUndoBuffer() { ::SendMessage(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
void CEdit::Clear() { ::SendMessage(m_hWnd, WM_CLEAR, 0, 0); }
void CEdit::Copy() { ::SendMessage(m_hWnd, WM_COPY, 0, 0); }
void CEdit::Cut() { ::SendMessage(m_hWnd, WM_CUT, 0, 0); }
void CEdit::Paste() { ::SendMessage(m_hWnd, WM_PASTE, 0, 0); }

static QelControlRegistrar s_editReg("Edit", []() -> CWnd* { return new CEdit; });
