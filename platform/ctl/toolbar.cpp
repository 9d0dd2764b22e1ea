// The tool bar control (ToolbarWindow32) and its wrapper CToolBarCtrl: buttons in rows with
// images, check and drop-down buttons, hot tracking, tips; and CToolBar, the control bar over it.
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include "platform/ctl/bars.h"
#include "platform/ctl/cmnimpl.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/docview/stdids.h"
#include "platform/sys/clock.h"
#include "platform/sys/resource.h"

namespace qeltb {
namespace {

constexpr int kDropWidth = 14;       // the arrow part of a drop-down button
constexpr int kSeparator = 8;        // a separator's default width

// One button or separator. For a separator, image is not a picture but its width in pixels. rc is
// valid as of the last Layout and empty while the button is hidden, so a change to what Layout
// reads must be followed by a new Layout before rc is used.
struct Button {
  int image = 0;
  int id = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = TBSTYLE_BUTTON;
  DWORD_PTR data = 0;
  std::string text;
  int cx = 0;                        // TBIF_SIZE, 0: the bar's
  RECT rc{};                         // laid out, client coordinates
};

// State of one tool bar window. hotItem and pressed are indexes into buttons, -1 for none. images,
// hot and disabled may belong to the program; own is the list this control made and destroys, and
// images may point to the same list. rows and extent are results of Layout, not settings.
struct Bar {
  std::vector<Button> buttons;
  std::vector<std::string> strings;  // TB_ADDSTRING
  SIZE bitmap{16, 15};
  SIZE button{23, 22};
  HIMAGELIST images = nullptr, hot = nullptr, disabled = nullptr;
  HIMAGELIST own = nullptr;          // made by TB_ADDBITMAP
  DWORD exStyle = 0;
  HWND notify = nullptr;
  HWND tip = nullptr;
  // True while tip is the window made at WM_CREATE, which this bar must destroy. A tip handed in
  // through TB_SETTOOLTIPS clears it.
  bool ownTip = false;
  int hotItem = -1;
  int pressed = -1;                  // pressed by the mouse
  // Whether the pointer is still over the pressed button; it decides if the release counts as a
  // click.
  bool pressedIn = false;
  int indent = 0;
  int rows = 1;
  SIZE extent{0, 0};
  bool tracking = false;             // TME_LEAVE asked
};

Bar* S(HWND h) { return qelctl::StateOf<Bar>(h); }
DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }
// A list-style bar counts as flat as well, so it gets hot tracking and thin edges.
bool Flat(HWND h) { return (Style(h) & (TBSTYLE_FLAT | TBSTYLE_LIST)) != 0; }
// The window set with TB_SETPARENT, as long as it still exists; otherwise the real parent. Looked
// up at each use, so an owner destroyed in the meantime is not sent messages.
HWND NotifyOf(HWND h, Bar* s) { return s->notify && IsWindow(s->notify) ? s->notify : GetParent(h); }

bool Visible(const Button& b) { return !(b.state & TBSTATE_HIDDEN); }
bool IsSep(const Button& b) { return (b.style & TBSTYLE_SEP) != 0; }
// A drop-down button shows an arrow if the bar's extended style asks for it or the button is a
// whole-drop-down one. Without either it still drops its menu but looks like a plain button.
bool HasArrow(HWND h, Bar* s, const Button& b) {
  return (b.style & TBSTYLE_DROPDOWN) && ((s->exStyle & TBSTYLE_EX_DRAWDDARROWS) || (b.style & BTNS_WHOLEDROPDOWN));
}

// The width Layout gives a button. An autosize button with text ignores cx: with a 16-pixel image
// and 40 pixels of text it is max(23, 48) = 48 wide, and an arrow makes it 62.
int ButtonWidth(HWND h, Bar* s, const Button& b) {
  if (IsSep(b)) return b.image > 0 ? b.image : kSeparator;
  int w = b.cx > 0 ? b.cx : s->button.cx;
  if ((b.style & TBSTYLE_AUTOSIZE) && !b.text.empty())
    w = std::max<int>(s->bitmap.cx + 7, qelctl::TextWidth(qelctl::FontOf(h), b.text) + 8);
  if (HasArrow(h, s, b)) w += kDropWidth;
  return w;
}

void UpdateTips(HWND h, Bar* s);

// Places the buttons from left to right and sets rc, rows and extent. Rows end where TBSTATE_WRAP
// is set or, with TBSTYLE_WRAPABLE, where a button would pass the client width. It ends by
// renewing the tips, whose rectangles would otherwise stay at the old places.
void Layout(HWND h, Bar* s) {
  RECT cl = qelctl::ClientRect(h);
  const bool wrapable = (Style(h) & TBSTYLE_WRAPABLE) != 0;
  int x = s->indent, y = 0, maxX = 0;
  s->rows = 1;
  const int bh = s->button.cy;
  for (size_t i = 0; i < s->buttons.size(); ++i) {
    Button& b = s->buttons[i];
    if (!Visible(b)) {
      // An empty rectangle contains no point, and hidden buttons take no room in the row.
      b.rc = RECT{0, 0, 0, 0};
      continue;
    }
    int w = ButtonWidth(h, s, b);
    // The test x > indent keeps a button that is wider than the window on its own row; without it
    // the row would break before a button that cannot fit anyway. Separators do not start a new
    // row.
    if (wrapable && x > s->indent && x + w > cl.right && !IsSep(b)) {
      x = s->indent;
      y += bh;
      ++s->rows;
    }
    // A separator that ends a row becomes the gap between rows.
    if (IsSep(b) && (b.state & TBSTATE_WRAP)) {
      // Zero width on purpose: the rectangle records where the gap lies and no point can hit it.
      // With rows 22 high and a separator of 8, the first row's gap covers y 22 to 30 and the next
      // row starts at 30.
      b.rc = RECT{0, y + bh, 0, y + bh + w};
      maxX = std::max(maxX, x);
      x = s->indent;
      y += bh + w;
      ++s->rows;
      continue;
    }
    b.rc = RECT{x, y, x + w, y + bh};
    x += w;
    maxX = std::max(maxX, x);
    if (b.state & TBSTATE_WRAP) {
      x = s->indent;
      y += bh;
      ++s->rows;
    }
  }
  // A last row ended by a wrap holds nothing.
  bool lastWrap = false;
  // Looks back for the last visible button, since hidden ones at the end must not decide whether
  // the last row is empty.
  for (auto it = s->buttons.rbegin(); it != s->buttons.rend(); ++it)
    if (Visible(*it)) {
      lastWrap = (it->state & TBSTATE_WRAP) != 0;
      break;
    }
  // After a final wrap y already stands below the last filled row, so adding another bh would
  // leave an empty row. Two rows of 22 with a wrap on the last button give y = 44, height 44 and
  // rows brought back from 3 to 2.
  int height = lastWrap ? y : y + bh;
  if (lastWrap) --s->rows;
  s->extent = SIZE{maxX, s->buttons.empty() ? 0 : height};
  UpdateTips(h, s);
}

void Redraw(HWND h) { InvalidateRect(h, nullptr, TRUE); }

// Separators count as hits here, so callers that want a real button must test further, as Usable
// does.
int HitIndex(Bar* s, POINT p) {
  for (size_t i = 0; i < s->buttons.size(); ++i) {
    const Button& b = s->buttons[i];
    if (Visible(b) && PtInRect(&b.rc, p)) return static_cast<int>(i);
  }
  return -1;
}

// The first button with the command wins. Separators take part too, so id 0 finds the first
// separator made with command 0.
int IndexOfId(Bar* s, int id) {
  for (size_t i = 0; i < s->buttons.size(); ++i)
    if (s->buttons[i].id == id) return static_cast<int>(i);
  return -1;
}

// Rebuilds the tip's tools from the laid-out buttons. It does nothing without a live tip window,
// so Layout can call it freely.
void UpdateTips(HWND h, Bar* s) {
  if (!s->tip || !IsWindow(s->tip)) return;
  // One tool per button, identified by its command.
  while (true) {
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    // Asks for tool 0 each time because every deletion moves the rest down; the loop ends once the
    // tip has none left.
    if (!SendMessage(s->tip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&ti))) break;
    SendMessage(s->tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  }
  for (const Button& b : s->buttons) {
    if (IsSep(b) || !Visible(b) || b.id == 0) continue;
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = h;
    ti.uId = static_cast<UINT_PTR>(b.id);
    ti.rect = b.rc;
    // The text is not stored but asked for when the tip shows. That request arrives as WM_NOTIFY
    // at this bar, which hands it on to the notify window.
    ti.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessage(s->tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

// ---- Painting.
void DitherFill(CDC* dc, const RECT& r) {
  CBrush* half = CDC::GetHalftoneBrush();
  // The halftone brush is monochrome and takes its two colours from the text and background
  // colours of the dc, so these must be set before PatBlt. Both are put back for the drawing that
  // follows.
  COLORREF oldText = dc->SetTextColor(GetSysColor(COLOR_BTNFACE));
  COLORREF oldBk = dc->SetBkColor(GetSysColor(COLOR_BTNHIGHLIGHT));
  CBrush* old = dc->SelectObject(half);
  dc->PatBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
  dc->SelectObject(old);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBk);
}

// A disabled image without a disabled list: its dark pixels embossed, light under shadow.
void DrawEmbossed(CDC* dc, HIMAGELIST list, int image, int x, int y) {
  QImage img = QelImageListImage(list, image);
  if (img.isNull()) return;
  QImage light(img.size(), QImage::Format_ARGB32_Premultiplied), dark(img.size(), QImage::Format_ARGB32_Premultiplied);
  light.fill(0);
  dark.fill(0);
  // COLORREF keeps red in the low byte, QRgb keeps blue there, so the outer two bytes change
  // places: 0x00112233 becomes 0xFF332211, with full opacity added.
  const QRgb hl = 0xFF000000u | (GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFF) << 16 |
                  (GetSysColor(COLOR_BTNHIGHLIGHT) >> 8 & 0xFF) << 8 | (GetSysColor(COLOR_BTNHIGHLIGHT) >> 16 & 0xFF);
  const QRgb sh = 0xFF000000u | (GetSysColor(COLOR_BTNSHADOW) & 0xFF) << 16 |
                  (GetSysColor(COLOR_BTNSHADOW) >> 8 & 0xFF) << 8 | (GetSysColor(COLOR_BTNSHADOW) >> 16 & 0xFF);
  for (int yy = 0; yy < img.height(); ++yy)
    for (int xx = 0; xx < img.width(); ++xx) {
      QRgb p = img.pixel(xx, yy);
      // Pixels less than half opaque are left out, and so are light ones with a grey value of 192
      // or more. What remains is the dark outline of the picture, copied into both layers.
      if (qAlpha(p) < 128) continue;
      if (qGray(p) < 192) {
        light.setPixel(xx, yy, hl);
        dark.setPixel(xx, yy, sh);
      }
    }
  if (QPainter* p = dc->QelPainter()) {
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The light layer goes first, 1 pixel right and down; the shadow then covers it except at the
    // lower right rims, which gives the engraved look.
    p->drawImage(x + 1, y + 1, light);
    p->drawImage(x, y, dark);
    p->restore();
  }
}

// Draws one button in its present state: face, edges, image, text, then the arrow. Paint calls it
// for each visible button in need of painting, and rc must be up to date.
void DrawButton(HWND h, Bar* s, CDC* dc, int i) {
  const Button& b = s->buttons[static_cast<size_t>(i)];
  RECT r = b.rc;
  const bool flat = Flat(h);
  if (IsSep(b)) {
    // On a bar that is not flat, a separator is just a gap.
    if (!flat) return;
    // A wrapped separator lies between two rows, so its line runs across the whole client width;
    // rc cannot supply that, being zero wide.
    if (b.state & TBSTATE_WRAP) {
      RECT cl = qelctl::ClientRect(h);
      int my = (r.top + r.bottom) / 2;
      RECT line{cl.left, my - 1, cl.right, my + 1};
      dc->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
    } else {
      int mx = (r.left + r.right) / 2;
      RECT line{mx - 1, r.top + 1, mx + 1, r.bottom - 1};
      dc->DrawEdge(&line, EDGE_ETCHED, BF_LEFT);
    }
    return;
  }
  const bool enabled = (b.state & TBSTATE_ENABLED) != 0;
  const bool checked = (b.state & TBSTATE_CHECKED) != 0;
  const bool pressed = (b.state & TBSTATE_PRESSED) != 0;
  const bool hot = enabled && s->hotItem == i && flat;
  // True when the arrow is a separate part with its own edge. A whole-drop-down button has an
  // arrow but one common face.
  const bool arrow = HasArrow(h, s, b) && !(b.style & BTNS_WHOLEDROPDOWN);
  RECT face = r, drop = r;
  if (arrow) {
    // Cuts the arrow part off the right: a button from 50 to 87 has its face from 50 to 73 and the
    // arrow from 73 to 87.
    face.right -= kDropWidth;
    drop.left = face.right;
  }
  // A checked button is dithered while at rest; pressing or hovering shows the plain face instead.
  if (checked && !pressed && !hot) DitherFill(dc, face);
  if (flat) {
    if (pressed || checked) dc->DrawEdge(&face, BDR_SUNKENOUTER, BF_RECT);
    else if (hot) dc->DrawEdge(&face, BDR_RAISEDINNER, BF_RECT);
    if (arrow && (hot || pressed)) dc->DrawEdge(&drop, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  } else {
    dc->DrawEdge(&face, (pressed || checked) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
    if (arrow) dc->DrawEdge(&drop, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  // Moves image, text and arrow by 1 pixel so that a sunken button looks pushed in. On a flat bar
  // a checked button is sunken but not shifted.
  const int shift = (pressed || (checked && !flat)) ? 1 : 0;
  const bool list = (Style(h) & TBSTYLE_LIST) != 0;
  int faceW = face.right - face.left;
  // In list style the image stands at the left with the text beside it; otherwise it is centred
  // with the text below.
  int ix = list ? face.left + 3 : face.left + (faceW - s->bitmap.cx) / 2;
  int iy = face.top + 3;
  if (b.image >= 0 && b.image != I_IMAGENONE) {
    HIMAGELIST use = s->images;
    // A disabled list beats the hot list. Without a disabled list, the disabled picture is made
    // from the normal one by embossing.
    if (!enabled && s->disabled) use = s->disabled;
    else if (hot && s->hot) use = s->hot;
    if (!enabled && !s->disabled) DrawEmbossed(dc, s->images, b.image, ix + shift, iy + shift);
    else if (use) ImageList_Draw(use, b.image, dc->m_hDC, ix + shift, iy + shift, ILD_TRANSPARENT);
  }
  std::string text = b.text;
  if (text.empty() && b.text.empty()) text.clear();
  if (!text.empty()) {
    HGDIOBJ oldFont = SelectObject(dc->m_hDC, qelctl::FontOf(h));
    dc->SetBkMode(TRANSPARENT);
    RECT tr = list ? RECT{ix + s->bitmap.cx + 3, face.top, face.right - 2, face.bottom}
                   : RECT{face.left + 1, iy + s->bitmap.cy + 1, face.right - 1, face.bottom - 1};
    tr.left += shift;
    tr.top += shift;
    UINT fmt = (list ? DT_LEFT | DT_VCENTER : DT_CENTER | DT_TOP) | DT_SINGLELINE | DT_END_ELLIPSIS |
               ((b.style & TBSTYLE_NOPREFIX) ? DT_NOPREFIX : 0);
    if (!enabled) {
      // Disabled text is drawn twice, highlight 1 pixel lower right and then shadow on top,
      // matching the embossed images.
      RECT t2 = tr;
      OffsetRect(&t2, 1, 1);
      dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
      dc->DrawText(text.c_str(), static_cast<int>(text.size()), &t2, fmt);
    }
    dc->SetTextColor(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW));
    dc->DrawText(text.c_str(), static_cast<int>(text.size()), &tr, fmt);
    SelectObject(dc->m_hDC, oldFont);
  }
  if (HasArrow(h, s, b) || (b.style & TBSTYLE_DROPDOWN)) {
    if (HasArrow(h, s, b)) {
      RECT ar = (b.style & BTNS_WHOLEDROPDOWN) ? RECT{r.right - kDropWidth, r.top, r.right, r.bottom} : drop;
      int cx = (ar.left + ar.right) / 2 + shift, cy = (ar.top + ar.bottom) / 2 + shift;
      COLORREF c = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
      // Three lines of 5, 3 and 1 pixels form a triangle pointing down: around (10, 5) they start
      // at x 8, 9 and 10 on rows 4, 5 and 6.
      for (int k = 0; k < 3; ++k) dc->FillSolidRect(cx - 2 + k, cy - 1 + k, 5 - 2 * k, 1, c);
    }
  }
}

// Paints through the custom-draw protocol. The owner is called before and after the bar and, if it
// asked for that, around each button. Any of these calls may destroy the window, so the state is
// fetched again after them, and EndPaint is reached on each way out.
void Paint(HWND h, Bar* s) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(h, &ps);
  CDC* dc = CDC::FromHandle(hdc);
  if (!(s = S(h))) {
    EndPaint(h, &ps);
    return;
  }
  RECT cl = qelctl::ClientRect(h);
  NMTBCUSTOMDRAW cd{};
  cd.nmcd.hdc = hdc;
  cd.nmcd.rc = cl;
  LRESULT pre = qelcmn::CustomDraw(h, &cd.nmcd, CDDS_PREPAINT);
  if (!(s = S(h))) {
    EndPaint(h, &ps);
    return;
  }
  for (size_t i = 0; i < s->buttons.size(); ++i) {
    const Button& b = s->buttons[i];
    if (!Visible(b)) continue;
    RECT x;
    // Buttons outside the area to repaint are skipped. A wrapped separator has zero width and
    // would fail this test even where its line is visible, so it is let through.
    if (!IntersectRect(&x, &b.rc, &ps.rcPaint) && !(IsSep(b) && (b.state & TBSTATE_WRAP))) continue;
    if (pre & CDRF_NOTIFYITEMDRAW) {
      NMTBCUSTOMDRAW item{};
      item.nmcd.hdc = hdc;
      item.nmcd.rc = b.rc;
      item.nmcd.dwItemSpec = static_cast<DWORD_PTR>(b.id);
      item.nmcd.lItemlParam = static_cast<LPARAM>(b.data);
      item.nmcd.uItemState = ((b.state & TBSTATE_CHECKED) ? CDIS_CHECKED : 0) |
                             ((b.state & TBSTATE_PRESSED) ? CDIS_SELECTED : 0) |
                             (!(b.state & TBSTATE_ENABLED) ? CDIS_DISABLED : 0) |
                             (s->hotItem == static_cast<int>(i) ? CDIS_HOT : 0);
      item.clrText = GetSysColor(COLOR_BTNTEXT);
      item.clrBtnFace = GetSysColor(COLOR_BTNFACE);
      LRESULT r = qelcmn::CustomDraw(h, &item.nmcd, CDDS_ITEMPREPAINT);
      if (!(s = S(h))) break;
      // The owner has drawn the button itself; no default drawing and no post-paint call follow
      // for it.
      if (r & CDRF_SKIPDEFAULT) continue;
      DrawButton(h, s, dc, static_cast<int>(i));
      if (r & CDRF_NOTIFYPOSTPAINT) qelcmn::CustomDraw(h, &item.nmcd, CDDS_ITEMPOSTPAINT);
      if (!(s = S(h))) break;
    } else {
      DrawButton(h, s, dc, static_cast<int>(i));
    }
  }
  // s is null here if the loop ended because the window went away, and then the closing
  // notification must not be sent.
  if (s && (pre & CDRF_NOTIFYPOSTPAINT)) qelcmn::CustomDraw(h, &cd.nmcd, CDDS_POSTPAINT);
  EndPaint(h, &ps);
}

// ---- Input.
void SetHot(HWND h, Bar* s, int i) {
  if (s->hotItem == i) return;
  NMTBHOTITEM nm{};
  nm.idOld = s->hotItem >= 0 && s->hotItem < static_cast<int>(s->buttons.size()) ? s->buttons[s->hotItem].id : 0;
  nm.idNew = i >= 0 ? s->buttons[static_cast<size_t>(i)].id : 0;
  nm.dwFlags = HICF_MOUSE | (i < 0 ? HICF_LEAVING : 0);
  if (Flat(h)) {
    nm.hdr.hwndFrom = h;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h));
    nm.hdr.code = TBN_HOTITEMCHANGE;
    if (SendMessage(NotifyOf(h, s), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm))) return;
    if (!(s = S(h))) return;
  }
  int old = s->hotItem;
  s->hotItem = i;
  // Both the old and the new button need repainting. The old index is tested because the buttons
  // may have changed since it became hot.
  if (old >= 0 && old < static_cast<int>(s->buttons.size())) InvalidateRect(h, &s->buttons[old].rc, TRUE);
  if (i >= 0) InvalidateRect(h, &s->buttons[static_cast<size_t>(i)].rc, TRUE);
}

// Tips work by watching the mouse messages of the window they serve, so the mouse cases of
// ToolbarProc pass theirs through here before acting on them.
void Relay(HWND h, Bar* s, UINT msg, WPARAM w, LPARAM l) {
  if (!s->tip || !IsWindow(s->tip)) return;
  MSG m{h, msg, w, l, GetTickCount(), {}};
  SendMessage(s->tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

bool Usable(const Button& b) { return !IsSep(b) && Visible(b) && (b.state & TBSTATE_ENABLED); }

// A drop-down press: the button shows pressed while the owner runs its menu.
void DropDown(HWND h, Bar* s, int i) {
  Button& b = s->buttons[static_cast<size_t>(i)];
  b.state |= TBSTATE_PRESSED;
  InvalidateRect(h, &b.rc, TRUE);
  // Paints the pressed look at once. The notification below usually runs a menu with its own
  // message loop, and the button should look pressed before that starts.
  UpdateWindow(h);
  NMTOOLBARA nm{};
  nm.hdr.hwndFrom = h;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h));
  nm.hdr.code = TBN_DROPDOWN;
  nm.iItem = b.id;
  nm.tbButton = TBBUTTON{b.image, b.id, b.state, b.style, {}, b.data, 0};
  nm.rcButton = b.rc;
  // Kept by value, because the owner may add or remove buttons while its menu is open and b would
  // then refer to freed memory.
  int id = b.id;
  SendMessage(NotifyOf(h, s), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  if (!(s = S(h))) return;
  // Found again by command since the index may have moved; if the button is gone there is nothing
  // to let go.
  int j = IndexOfId(s, id);
  if (j >= 0) {
    s->buttons[static_cast<size_t>(j)].state &= ~TBSTATE_PRESSED;
    InvalidateRect(h, &s->buttons[static_cast<size_t>(j)].rc, TRUE);
  }
}

// Completes a click: switches the check state where the style asks for it, then sends WM_COMMAND.
// The state changes first, so the command handler reads the new value. Nothing is touched after
// the send, as the handler may destroy the bar.
void Click(HWND h, Bar* s, int i) {
  Button& b = s->buttons[static_cast<size_t>(i)];
  if (b.style & TBSTYLE_CHECK) {
    if ((b.style & TBSTYLE_GROUP) == TBSTYLE_GROUP && (b.style & TBSTYLE_CHECK)) {
      // A check group: the buttons of the group around this one let go, this one stays checked.
      size_t lo = static_cast<size_t>(i), hi = static_cast<size_t>(i);
      auto inGroup = [&](size_t k) {
        const Button& o = s->buttons[k];
        return (o.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
      };
      while (lo > 0 && inGroup(lo - 1)) --lo;
      while (hi + 1 < s->buttons.size() && inGroup(hi + 1)) ++hi;
      for (size_t k = lo; k <= hi; ++k) s->buttons[k].state &= ~TBSTATE_CHECKED;
      // Clicking the checked button of a group leaves it checked, so a group does not lose its
      // choice by a click.
      b.state |= TBSTATE_CHECKED;
    } else {
      // A check button outside a group simply toggles.
      b.state ^= TBSTATE_CHECKED;
    }
  }
  Redraw(h);
  SendMessage(NotifyOf(h, s), WM_COMMAND, MAKEWPARAM(b.id, BN_CLICKED), reinterpret_cast<LPARAM>(h));
}

// Adds a strip of images and returns the index of its first one, which the program adds to the
// image numbers of that strip. -1 reports a missing argument or a bitmap that did not load.
int AddBitmap(HWND h, Bar* s, int count, const TBADDBITMAP* ab) {
  if (!ab) return -1;
  HBITMAP bmp = nullptr;
  bool made = false;
  if (!ab->hInst) {
    // Without a module handle, nID is itself a bitmap handle. It stays the caller's, while a
    // bitmap loaded below is deleted here once the list has copied it.
    bmp = reinterpret_cast<HBITMAP>(ab->nID);
  } else {
    CBitmap loaded;
    if (!loaded.LoadBitmap(static_cast<UINT>(ab->nID))) return -1;
    bmp = static_cast<HBITMAP>(loaded.Detach());
    made = true;
  }
  if (!s->own) {
    // The list takes the image size in force at the first bitmap, so TB_SETBITMAPSIZE has to come
    // before TB_ADDBITMAP. It becomes the bar's image list unless the program has set one.
    s->own = ImageList_Create(s->bitmap.cx, s->bitmap.cy, ILC_COLOR32 | ILC_MASK, std::max(count, 1), 4);
    if (!s->images) s->images = s->own;
  }
  int first = ImageList_GetImageCount(s->own);
  // Pixels in the button face colour become transparent.
  ImageList_AddMasked(s->own, bmp, GetSysColor(COLOR_BTNFACE));
  if (made) DeleteObject(bmp);
  Redraw(h);
  return first;
}

// Fills just the fields named in dwMask. Text needs both a buffer and a length above 0; a cx of 0
// tells the caller the button uses the bar's width.
void CopyInfo(const Button& b, TBBUTTONINFOA* ti) {
  if (ti->dwMask & TBIF_COMMAND) ti->idCommand = b.id;
  if (ti->dwMask & TBIF_IMAGE) ti->iImage = b.image;
  if (ti->dwMask & TBIF_STATE) ti->fsState = b.state;
  if (ti->dwMask & TBIF_STYLE) ti->fsStyle = b.style;
  if (ti->dwMask & TBIF_LPARAM) ti->lParam = b.data;
  if (ti->dwMask & TBIF_SIZE) ti->cx = static_cast<WORD>(b.cx);
  if ((ti->dwMask & TBIF_TEXT) && ti->pszText && ti->cchText > 0) qelcmn::CopyText(b.text, ti->pszText, ti->cchText);
}

Button FromTb(Bar* s, const TBBUTTON& t) {
  Button b;
  b.image = t.iBitmap;
  b.id = t.idCommand;
  b.state = t.fsState;
  b.style = t.fsStyle;
  b.data = t.dwData;
  // iString is either an index into the TB_ADDSTRING table or, above 0xFFFF, a pointer to text. A
  // small number beyond the table gives no text. The text is copied, so later changes to the table
  // do not reach the button; string 0 goes to buttons that left the field at 0, once the table has
  // an entry.
  if (t.iString >= 0 && t.iString < static_cast<INT_PTR>(s->strings.size())) b.text = s->strings[static_cast<size_t>(t.iString)];
  else if (t.iString > 0xFFFF) b.text = reinterpret_cast<const char*>(t.iString);
  return b;
}

LRESULT CALLBACK ToolbarProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  // The function passed here cleans up the state: it destroys the image list the bar made and the
  // tip if the bar still owns it. Lists and tips set by the program are left alone.
  Bar* s = qelctl::EnterControlProc<Bar>(h, msg, w, l, &answer, nullptr, [](HWND, Bar* b) {
    if (b->own) ImageList_Destroy(b->own);
    if (b->ownTip && IsWindow(b->tip)) DestroyWindow(b->tip);
  });
  if (!s) return answer;
  if (msg == WM_CREATE) {
    // The style is read once, at creation; setting TBSTYLE_TOOLTIPS later makes no tip window. The
    // tip has no tools until the first Layout adds them.
    if (Style(h) & TBSTYLE_TOOLTIPS) {
      s->tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0,
                              h, nullptr, nullptr, nullptr);
      s->ownTip = s->tip != nullptr;
    }
    return 0;
  }
  switch (msg) {
    case WM_PAINT: Paint(h, s); return 0;
    case WM_ERASEBKGND: {
      RECT cl = qelctl::ClientRect(h);
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(w));
      if (!dc) return 0;
      if (Style(h) & TBSTYLE_TRANSPARENT) qelctl::PaintBackground(h, dc, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), cl);
      else dc->FillSolidRect(&cl, GetSysColor(COLOR_BTNFACE));
      return 1;
    }
    case WM_SIZE:
      Layout(h, s);
      return 0;
    case WM_SETFONT:
      DefWindowProc(h, msg, w, l);
      // The font decides the width of autosize buttons, so they are laid out again after
      // DefWindowProc has dealt with the message.
      Layout(h, s);
      if (LOWORD(l)) Redraw(h);
      return 0;
    case WM_MOUSEMOVE: {
      Relay(h, s, msg, w, l);
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      int i = HitIndex(s, p);
      // While a button is held down, just that button reacts: it pops up when the pointer leaves
      // it and goes down again on return. Hot tracking rests until the release.
      if (s->pressed >= 0) {
        bool in = i == s->pressed;
        if (in != s->pressedIn) {
          s->pressedIn = in;
          Button& b = s->buttons[static_cast<size_t>(s->pressed)];
          if (in) b.state |= TBSTATE_PRESSED;
          else b.state &= ~TBSTATE_PRESSED;
          InvalidateRect(h, &b.rc, TRUE);
        }
        return 0;
      }
      SetHot(h, s, (i >= 0 && Usable(s->buttons[static_cast<size_t>(i)])) ? i : -1);
      // SetHot may have run the owner's code, so the state is fetched again. The leave request is
      // good for one WM_MOUSELEAVE, so tracking notes that it is pending and is cleared when that
      // message arrives.
      if ((s = S(h)) && !s->tracking) {
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, h, 0};
        TrackMouseEvent(&t);
        s->tracking = true;
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      s->tracking = false;
      if (s->pressed < 0) SetHot(h, s, -1);
      return 0;
    case WM_LBUTTONDOWN:
    // A fast second press arrives as a double click; treating it the same way makes each of
    // several quick clicks count.
    case WM_LBUTTONDBLCLK: {
      Relay(h, s, msg, w, l);
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      int i = HitIndex(s, p);
      if (i < 0 || !Usable(s->buttons[static_cast<size_t>(i)])) return 0;
      Button& b = s->buttons[static_cast<size_t>(i)];
      if (b.style & TBSTYLE_DROPDOWN) {
        // Without drawn arrows, or for a whole-drop-down button, a press anywhere opens the menu.
        // Otherwise the last 14 pixels do: a button from 50 to 87 drops from x = 73 on and acts as
        // a plain button before that.
        bool onArrow = !(s->exStyle & TBSTYLE_EX_DRAWDDARROWS) || (b.style & BTNS_WHOLEDROPDOWN) ||
                       p.x >= b.rc.right - kDropWidth;
        if (onArrow) {
          // The menu opens on the press, not on the release, and no capture is taken.
          DropDown(h, s, i);
          return 0;
        }
      }
      s->pressed = i;
      s->pressedIn = true;
      b.state |= TBSTATE_PRESSED;
      InvalidateRect(h, &b.rc, TRUE);
      // Capture brings the release to this window even if it happens outside, so that the button
      // cannot stay stuck down.
      SetCapture(h);
      return 0;
    }
    case WM_LBUTTONUP: {
      Relay(h, s, msg, w, l);
      if (s->pressed < 0) return 0;
      int i = s->pressed;
      bool in = s->pressedIn;
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to this same procedure; with
      // pressed still set, that case would treat the release as a cancelled press.
      s->pressed = -1;
      s->buttons[static_cast<size_t>(i)].state &= ~TBSTATE_PRESSED;
      InvalidateRect(h, &s->buttons[static_cast<size_t>(i)].rc, TRUE);
      if (GetCapture() == h) ReleaseCapture();
      // A release outside the button cancels the click. Releasing the capture may have run other
      // code, so state and index are tested once more.
      if ((s = S(h)) && in && i < static_cast<int>(s->buttons.size())) Click(h, s, i);
      return 0;
    }
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_MBUTTONDOWN: case WM_MBUTTONUP:
      Relay(h, s, msg, w, l);
      return DefWindowProc(h, msg, w, l);
    case WM_CAPTURECHANGED:
      // Another window took the capture, for example a message box; the press is dropped without a
      // command.
      if (s->pressed >= 0 && reinterpret_cast<HWND>(l) != h) {
        Button& b = s->buttons[static_cast<size_t>(s->pressed)];
        b.state &= ~TBSTATE_PRESSED;
        s->pressed = -1;
        InvalidateRect(h, &b.rc, TRUE);
      }
      return 0;
    case WM_NOTIFY: {
      // The tips ask the notify window for their texts.
      auto* nm = reinterpret_cast<NMHDR*>(l);
      if (nm && nm->hwndFrom == s->tip) return SendMessage(NotifyOf(h, s), WM_NOTIFY, w, l);
      return 0;
    }

    case TB_BUTTONSTRUCTSIZE:
      // Accepted and ignored: the control reads TBBUTTON in the layout it is built with.
      return 0;
    case TB_ADDBUTTONSA:
    case TB_INSERTBUTTONA: {
      const auto* tb = reinterpret_cast<const TBBUTTON*>(l);
      if (!tb) return FALSE;
      if (msg == TB_ADDBUTTONSA) {
        for (WPARAM k = 0; k < w; ++k) s->buttons.push_back(FromTb(s, tb[k]));
      } else {
        // w is unsigned, so a position of -1 becomes a huge number and the button is appended, as
        // it is for other positions past the end.
        size_t at = std::min(static_cast<size_t>(w), s->buttons.size());
        s->buttons.insert(s->buttons.begin() + static_cast<long>(at), FromTb(s, *tb));
      }
      Layout(h, s);
      Redraw(h);
      return TRUE;
    }
    case TB_DELETEBUTTON:
      if (w >= s->buttons.size()) return FALSE;
      s->buttons.erase(s->buttons.begin() + static_cast<long>(w));
      // Both are indexes that may now point to another button, so a hover or press in progress is
      // given up.
      s->hotItem = -1;
      s->pressed = -1;
      Layout(h, s);
      Redraw(h);
      return TRUE;
    case TB_GETBUTTON: {
      auto* tb = reinterpret_cast<TBBUTTON*>(l);
      if (w >= s->buttons.size() || !tb) return FALSE;
      const Button& b = s->buttons[w];
      *tb = TBBUTTON{b.image, b.id, b.state, b.style, {}, b.data, 0};
      return TRUE;
    }
    case TB_BUTTONCOUNT:
      return static_cast<LRESULT>(s->buttons.size());
    case TB_COMMANDTOINDEX:
      return IndexOfId(s, static_cast<int>(w));
    case TB_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(l);
      // A hidden button has no rectangle to give and reports FALSE; TB_GETRECT, which goes by
      // command, answers TRUE with an empty one.
      if (w >= s->buttons.size() || !r || !Visible(s->buttons[w])) return FALSE;
      *r = s->buttons[w].rc;
      return TRUE;
    }
    case TB_GETRECT: {
      int i = IndexOfId(s, static_cast<int>(w));
      auto* r = reinterpret_cast<RECT*>(l);
      if (i < 0 || !r) return FALSE;
      *r = s->buttons[static_cast<size_t>(i)].rc;
      return TRUE;
    }
    case TB_HITTEST: {
      auto* p = reinterpret_cast<POINT*>(l);
      if (!p) return -1;
      int i = HitIndex(s, *p);
      // Negative off the buttons: a separator (-(index + 1)) or nothing (-(count + 1)).
      if (i < 0) return -static_cast<LRESULT>(s->buttons.size()) - 1;
      // With 5 buttons, a separator at index 2 answers -3 and a point on nothing answers -6, so
      // the two cannot be confused. CToolBar relies on any negative answer meaning there is no
      // button to press.
      return IsSep(s->buttons[static_cast<size_t>(i)]) ? -i - 1 : i;
    }
    case TB_ENABLEBUTTON: case TB_CHECKBUTTON: case TB_PRESSBUTTON: case TB_HIDEBUTTON:
    case TB_INDETERMINATE: case TB_MARKBUTTON: {
      int i = IndexOfId(s, static_cast<int>(w));
      if (i < 0) return FALSE;
      BYTE bit = msg == TB_ENABLEBUTTON ? TBSTATE_ENABLED : msg == TB_CHECKBUTTON ? TBSTATE_CHECKED
               : msg == TB_PRESSBUTTON ? TBSTATE_PRESSED : msg == TB_HIDEBUTTON ? TBSTATE_HIDDEN
               : msg == TB_INDETERMINATE ? TBSTATE_INDETERMINATE : TBSTATE_MARKED;
      Button& b = s->buttons[static_cast<size_t>(i)];
      BYTE before = b.state;
      if (LOWORD(l)) b.state |= bit;
      else b.state &= ~bit;
      // Nothing changed, so nothing is repainted; repeated calls with the same value cause no
      // flicker.
      if (b.state == before) return TRUE;
      // Hiding or showing moves the buttons after it, which needs a new layout; the other flags
      // change one button's look.
      if (msg == TB_HIDEBUTTON) {
        Layout(h, s);
        Redraw(h);
      } else {
        InvalidateRect(h, &b.rc, TRUE);
      }
      return TRUE;
    }
    case TB_ISBUTTONENABLED: case TB_ISBUTTONCHECKED: case TB_ISBUTTONPRESSED: case TB_ISBUTTONHIDDEN:
    case TB_ISBUTTONINDETERMINATE: case TB_ISBUTTONHIGHLIGHTED: {
      int i = IndexOfId(s, static_cast<int>(w));
      // -1 marks an unknown command. It is nonzero, which is why the wrappers compare with TRUE
      // instead of testing for nonzero.
      if (i < 0) return -1;
      BYTE bit = msg == TB_ISBUTTONENABLED ? TBSTATE_ENABLED : msg == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
               : msg == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED : msg == TB_ISBUTTONHIDDEN ? TBSTATE_HIDDEN
               : msg == TB_ISBUTTONINDETERMINATE ? TBSTATE_INDETERMINATE : TBSTATE_MARKED;
      return (s->buttons[static_cast<size_t>(i)].state & bit) ? TRUE : FALSE;
    }
    case TB_SETSTATE: {
      int i = IndexOfId(s, static_cast<int>(w));
      if (i < 0) return FALSE;
      Button& b = s->buttons[static_cast<size_t>(i)];
      // Of the state bits only these two move buttons. Going from enabled (0x04) to enabled and
      // wrapped (0x24) differs in 0x20, so the bar is laid out again.
      bool relayout = ((b.state ^ LOWORD(l)) & (TBSTATE_HIDDEN | TBSTATE_WRAP)) != 0;
      b.state = static_cast<BYTE>(LOWORD(l));
      if (relayout) Layout(h, s);
      Redraw(h);
      return TRUE;
    }
    case TB_GETSTATE: {
      int i = IndexOfId(s, static_cast<int>(w));
      return i < 0 ? -1 : s->buttons[static_cast<size_t>(i)].state;
    }
    case TB_SETCMDID:
      if (w >= s->buttons.size()) return FALSE;
      s->buttons[w].id = static_cast<int>(l);
      // No position changes, but the tips are keyed by command, and Layout registers them again
      // under the new one.
      Layout(h, s);
      return TRUE;
    case TB_CHANGEBITMAP: {
      int i = IndexOfId(s, static_cast<int>(w));
      if (i < 0) return FALSE;
      s->buttons[static_cast<size_t>(i)].image = static_cast<int>(LOWORD(l));
      InvalidateRect(h, &s->buttons[static_cast<size_t>(i)].rc, TRUE);
      return TRUE;
    }
    case TB_GETBITMAP: {
      int i = IndexOfId(s, static_cast<int>(w));
      return i < 0 ? -1 : s->buttons[static_cast<size_t>(i)].image;
    }
    case TB_ADDBITMAP:
      return AddBitmap(h, s, static_cast<int>(w), reinterpret_cast<const TBADDBITMAP*>(l));
    // Adds one or more texts to the string table and returns the index of the first, for use in
    // iString. A nonzero w names a module whose string resource is read; otherwise l points to a
    // list of texts.
    case TB_ADDSTRINGA: {
      int first = static_cast<int>(s->strings.size());
      if (w) {
        char text[512];
        if (LoadStringA(reinterpret_cast<HINSTANCE>(w), static_cast<UINT>(l), text, sizeof text) <= 0) return -1;
        // A resource string holds the texts separated by its first character.
        std::string all(text);
        if (all.empty()) return -1;
        char sep = all[0];
        size_t at = 1;
        while (at <= all.size()) {
          size_t next = all.find(sep, at);
          if (next == std::string::npos) next = all.size();
          // "/New/Open/" adds New and Open. An empty text between two separators is kept so that
          // the indexes after it hold; the empty rest after the last separator is not added.
          if (next > at || next < all.size()) s->strings.push_back(all.substr(at, next - at));
          at = next + 1;
        }
        return first;
      }
      const char* p = reinterpret_cast<const char*>(l);
      if (!p) return -1;
      // The texts follow one another, each ended by a zero, and an empty one ends the list; the
      // caller must supply that second zero.
      while (*p) {
        s->strings.emplace_back(p);
        p += std::strlen(p) + 1;
      }
      return first;
    }
    case TB_SETBUTTONSIZE:
      s->button = SIZE{std::max<int>(1, LOWORD(l)), std::max<int>(1, HIWORD(l))};
      Layout(h, s);
      Redraw(h);
      return TRUE;
    case TB_GETBUTTONSIZE:
      return MAKELONG(s->button.cx, s->button.cy);
    case TB_SETBITMAPSIZE:
      s->bitmap = SIZE{LOWORD(l), HIWORD(l)};
      // The button grows to hold the image plus its margins but does not shrink: 24 by 24 images
      // turn a 23 by 22 button into 31 by 30.
      if (s->button.cx < s->bitmap.cx + 7) s->button.cx = s->bitmap.cx + 7;
      if (s->button.cy < s->bitmap.cy + 6) s->button.cy = s->bitmap.cy + 6;
      Layout(h, s);
      Redraw(h);
      return TRUE;
    case TB_AUTOSIZE: {
      Layout(h, s);
      // CToolBar creates its bar with this style because the frame decides its place; for such a
      // bar the message refreshes the layout and no more.
      if (Style(h) & CCS_NORESIZE) return 0;
      HWND parent = GetParent(h);
      RECT pc{};
      if (parent) GetClientRect(parent, &pc);
      int hgt = s->extent.cy + 2;
      // CCS_BOTTOM consists of the bits of CCS_TOP and CCS_NOMOVEY, so testing for one common bit
      // would also match those; both must be set.
      int y = (Style(h) & CCS_BOTTOM) == CCS_BOTTOM ? pc.bottom - hgt : 0;
      SetWindowPos(h, nullptr, 0, y, pc.right, hgt, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case TB_SETIMAGELIST: case TB_SETHOTIMAGELIST: case TB_SETDISABLEDIMAGELIST: {
      // The three messages differ just in the list they replace. The old list is returned and not
      // destroyed, so whoever made it still has to free it.
      HIMAGELIST& slot = msg == TB_SETIMAGELIST ? s->images : msg == TB_SETHOTIMAGELIST ? s->hot : s->disabled;
      HIMAGELIST old = slot;
      slot = reinterpret_cast<HIMAGELIST>(l);
      // Only the normal list sets the image size; hot and disabled lists are expected to match it,
      // since drawing uses one size for all three.
      if (msg == TB_SETIMAGELIST && slot) {
        int cx = 0, cy = 0;
        if (ImageList_GetIconSize(slot, &cx, &cy)) {
          s->bitmap = SIZE{cx, cy};
          if (s->button.cx < cx + 7) s->button.cx = cx + 7;
          if (s->button.cy < cy + 6) s->button.cy = cy + 6;
          Layout(h, s);
        }
      }
      Redraw(h);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(s->images);
    case TB_GETHOTIMAGELIST: return reinterpret_cast<LRESULT>(s->hot);
    case TB_GETDISABLEDIMAGELIST: return reinterpret_cast<LRESULT>(s->disabled);
    case TB_SETBUTTONINFOA: case TB_GETBUTTONINFOA: {
      auto* ti = reinterpret_cast<TBBUTTONINFOA*>(l);
      if (!ti) return msg == TB_SETBUTTONINFOA ? FALSE : -1;
      // w is a command unless TBIF_BYINDEX is set. CToolBar uses indexes, as separators share
      // command 0.
      int i = (ti->dwMask & TBIF_BYINDEX) ? static_cast<int>(w) : IndexOfId(s, static_cast<int>(w));
      if (i < 0 || i >= static_cast<int>(s->buttons.size())) return msg == TB_SETBUTTONINFOA ? FALSE : -1;
      Button& b = s->buttons[static_cast<size_t>(i)];
      if (msg == TB_GETBUTTONINFOA) {
        CopyInfo(b, ti);
        // Reading answers with the index, where 0 is a success and -1 the failure; setting answers
        // TRUE or FALSE.
        return i;
      }
      if (ti->dwMask & TBIF_COMMAND) b.id = ti->idCommand;
      if (ti->dwMask & TBIF_IMAGE) b.image = ti->iImage;
      if (ti->dwMask & TBIF_STATE) b.state = ti->fsState;
      if (ti->dwMask & TBIF_STYLE) b.style = ti->fsStyle;
      if (ti->dwMask & TBIF_LPARAM) b.data = ti->lParam;
      if (ti->dwMask & TBIF_SIZE) b.cx = ti->cx;
      if (ti->dwMask & TBIF_TEXT) b.text = ti->pszText ? ti->pszText : "";
      Layout(h, s);
      Redraw(h);
      return TRUE;
    }
    case TB_GETBUTTONTEXTA: {
      int i = IndexOfId(s, static_cast<int>(w));
      if (i < 0) return -1;
      const std::string& t = s->buttons[static_cast<size_t>(i)].text;
      // The text is copied with its ending zero and no length limit, so the buffer must have room.
      // A call with l = 0 returns the length without that zero; one more byte is needed.
      if (l) std::memcpy(reinterpret_cast<char*>(l), t.c_str(), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    case TB_SETEXTENDEDSTYLE: {
      DWORD old = s->exStyle;
      s->exStyle = static_cast<DWORD>(l);
      Layout(h, s);
      Redraw(h);
      return static_cast<LRESULT>(old);
    }
    case TB_GETEXTENDEDSTYLE: return static_cast<LRESULT>(s->exStyle);
    case TB_GETTOOLTIPS: return reinterpret_cast<LRESULT>(s->tip);
    case TB_SETTOOLTIPS:
      // The bar's own tip is destroyed when replaced, unless the same window is being set again.
      // From then on the tip belongs to the caller.
      if (s->ownTip && s->tip && IsWindow(s->tip) && s->tip != reinterpret_cast<HWND>(w)) DestroyWindow(s->tip);
      s->tip = reinterpret_cast<HWND>(w);
      s->ownTip = false;
      UpdateTips(h, s);
      return 0;
    case TB_SETPARENT: {
      // Returns the window that really received the notifications so far, which is the parent if
      // none had been set.
      HWND old = NotifyOf(h, s);
      s->notify = reinterpret_cast<HWND>(w);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETROWS: return s->rows;
    case TB_SETROWS: return 0;
    case TB_GETMAXSIZE: {
      auto* sz = reinterpret_cast<SIZE*>(l);
      if (!sz) return FALSE;
      *sz = s->extent;
      return TRUE;
    }
    case TB_SETINDENT:
      s->indent = static_cast<int>(w);
      Layout(h, s);
      Redraw(h);
      return TRUE;
    case TB_GETHOTITEM: return s->hotItem;
    case TB_SETHOTITEM: {
      int old = s->hotItem;
      int i = static_cast<int>(w);
      // Goes through SetHot, so the owner of a flat bar can refuse this change as well; an index
      // out of range means no hot button.
      SetHot(h, s, (i >= 0 && i < static_cast<int>(s->buttons.size())) ? i : -1);
      return old;
    }
    case TB_SETMAXTEXTROWS: return TRUE;
    case TB_GETTEXTROWS: return 1;
    case TB_SETSTYLE:
      SetWindowLong(h, GWL_STYLE, static_cast<LONG_PTR>(l));
      Layout(h, s);
      Redraw(h);
      return 0;
    case TB_GETSTYLE: return static_cast<LRESULT>(Style(h));
    // The fixed margins around an image, the same 7 and 6 by which the button size is made to
    // exceed the bitmap size.
    case TB_GETPADDING: return MAKELONG(7, 6);
    case TB_SETPADDING: return MAKELONG(7, 6);
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

// Registers the window class once; further calls return at once, so constructors and Create may
// call it freely. The common classes come first because the bar creates a tooltip window.
void RegisterToolbarClass() {
  static bool done = false;
  if (done) return;
  done = true;
  qelcmn::EnsureCommonClasses();   // the tips
  qelctl::RegisterControlClass(TOOLBARCLASSNAMEA, &ToolbarProc, CS_DBLCLKS);
}

}  // namespace qeltb

// ---------------------------------------------------------------------------------------------
// CToolBarCtrl.
IMPLEMENT_DYNAMIC(CToolBarCtrl, CQelControl)

CToolBarCtrl::CToolBarCtrl() { qeltb::RegisterToolbarClass(); }

BOOL CToolBarCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT nID) {
  qeltb::RegisterToolbarClass();
  if (!CWnd::Create(TOOLBARCLASSNAMEA, nullptr, style | WS_CHILD, rc, parent, nID)) return FALSE;
  // Sent before buttons are added, as the tool bar protocol asks of its users.
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  return TRUE;
}
BOOL CToolBarCtrl::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT nID) {
  return Create(style | ctrlStyle, CRect(0, 0, 0, 0), parent, nID);
}

BOOL CToolBarCtrl::AddButtons(int n, LPCTBBUTTON b) { return static_cast<BOOL>(SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(b))); }
BOOL CToolBarCtrl::InsertButton(int i, LPCTBBUTTON b) { return static_cast<BOOL>(SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(b))); }
BOOL CToolBarCtrl::DeleteButton(int i) { return static_cast<BOOL>(SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(i), 0)); }
BOOL CToolBarCtrl::GetButton(int i, LPTBBUTTON b) const { return static_cast<BOOL>(::SendMessage(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(b))); }
int CToolBarCtrl::GetButtonCount() const { return static_cast<int>(::SendMessage(m_hWnd, TB_BUTTONCOUNT, 0, 0)); }
UINT CToolBarCtrl::CommandToIndex(UINT id) const { return static_cast<UINT>(::SendMessage(m_hWnd, TB_COMMANDTOINDEX, id, 0)); }
BOOL CToolBarCtrl::GetItemRect(int i, LPRECT r) const { return static_cast<BOOL>(::SendMessage(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(r))); }
BOOL CToolBarCtrl::GetRect(int id, LPRECT r) const { return static_cast<BOOL>(::SendMessage(m_hWnd, TB_GETRECT, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(r))); }
int CToolBarCtrl::HitTest(LPPOINT p) const { return static_cast<int>(::SendMessage(m_hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(p))); }
BOOL CToolBarCtrl::SetButtonSize(CSize s) { return static_cast<BOOL>(SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(s.cx, s.cy))); }
CSize CToolBarCtrl::GetButtonSize() const {
  DWORD v = static_cast<DWORD>(::SendMessage(m_hWnd, TB_GETBUTTONSIZE, 0, 0));
  return CSize(LOWORD(v), HIWORD(v));
}
BOOL CToolBarCtrl::SetBitmapSize(CSize s) { return static_cast<BOOL>(SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(s.cx, s.cy))); }
int CToolBarCtrl::AddBitmap(int n, UINT id) {
  // A module handle marks the number as a resource id; the other overload passes null there, which
  // marks it as a bitmap handle.
  TBADDBITMAP ab{AfxGetResourceHandle(), id};
  return static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(&ab)));
}
int CToolBarCtrl::AddBitmap(int n, CBitmap* bmp) {
  TBADDBITMAP ab{nullptr, reinterpret_cast<UINT_PTR>(bmp ? bmp->GetSafeHandle() : nullptr)};
  return static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(&ab)));
}
int CToolBarCtrl::AddStrings(LPCSTR s) { return static_cast<int>(SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s))); }
CImageList* CToolBarCtrl::SetImageList(CImageList* l) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(l ? l->GetSafeHandle() : nullptr))));
}
CImageList* CToolBarCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessage(m_hWnd, TB_GETIMAGELIST, 0, 0)));
}
CImageList* CToolBarCtrl::SetHotImageList(CImageList* l) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(l ? l->GetSafeHandle() : nullptr))));
}
CImageList* CToolBarCtrl::GetHotImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessage(m_hWnd, TB_GETHOTIMAGELIST, 0, 0)));
}
CImageList* CToolBarCtrl::SetDisabledImageList(CImageList* l) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(l ? l->GetSafeHandle() : nullptr))));
}
CImageList* CToolBarCtrl::GetDisabledImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessage(m_hWnd, TB_GETDISABLEDIMAGELIST, 0, 0)));
}
BOOL CToolBarCtrl::EnableButton(int id, BOOL on) { return static_cast<BOOL>(SendMessage(TB_ENABLEBUTTON, static_cast<WPARAM>(id), MAKELONG(on, 0))); }
BOOL CToolBarCtrl::CheckButton(int id, BOOL on) { return static_cast<BOOL>(SendMessage(TB_CHECKBUTTON, static_cast<WPARAM>(id), MAKELONG(on, 0))); }
BOOL CToolBarCtrl::PressButton(int id, BOOL on) { return static_cast<BOOL>(SendMessage(TB_PRESSBUTTON, static_cast<WPARAM>(id), MAKELONG(on, 0))); }
BOOL CToolBarCtrl::HideButton(int id, BOOL on) { return static_cast<BOOL>(SendMessage(TB_HIDEBUTTON, static_cast<WPARAM>(id), MAKELONG(on, 0))); }
BOOL CToolBarCtrl::Indeterminate(int id, BOOL on) { return static_cast<BOOL>(SendMessage(TB_INDETERMINATE, static_cast<WPARAM>(id), MAKELONG(on, 0))); }
// An unknown command answers -1, which this comparison turns into FALSE; the same holds for the
// tests below.
BOOL CToolBarCtrl::IsButtonEnabled(int id) const { return ::SendMessage(m_hWnd, TB_ISBUTTONENABLED, static_cast<WPARAM>(id), 0) == TRUE; }
BOOL CToolBarCtrl::IsButtonChecked(int id) const { return ::SendMessage(m_hWnd, TB_ISBUTTONCHECKED, static_cast<WPARAM>(id), 0) == TRUE; }
BOOL CToolBarCtrl::IsButtonPressed(int id) const { return ::SendMessage(m_hWnd, TB_ISBUTTONPRESSED, static_cast<WPARAM>(id), 0) == TRUE; }
BOOL CToolBarCtrl::IsButtonHidden(int id) const { return ::SendMessage(m_hWnd, TB_ISBUTTONHIDDEN, static_cast<WPARAM>(id), 0) == TRUE; }
BOOL CToolBarCtrl::IsButtonIndeterminate(int id) const { return ::SendMessage(m_hWnd, TB_ISBUTTONINDETERMINATE, static_cast<WPARAM>(id), 0) == TRUE; }
BOOL CToolBarCtrl::SetState(int id, UINT state) { return static_cast<BOOL>(SendMessage(TB_SETSTATE, static_cast<WPARAM>(id), MAKELONG(state, 0))); }
int CToolBarCtrl::GetState(int id) const { return static_cast<int>(::SendMessage(m_hWnd, TB_GETSTATE, static_cast<WPARAM>(id), 0)); }
// The message answers with an index, so success is 0 or more; a cast to BOOL would take the first
// button for a failure.
BOOL CToolBarCtrl::GetButtonInfo(int id, TBBUTTONINFO* ti) const { return ::SendMessage(m_hWnd, TB_GETBUTTONINFO, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(ti)) >= 0; }
BOOL CToolBarCtrl::SetButtonInfo(int id, TBBUTTONINFO* ti) { return static_cast<BOOL>(SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(ti))); }
DWORD CToolBarCtrl::SetExtendedStyle(DWORD ex) { return static_cast<DWORD>(SendMessage(TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(ex))); }
DWORD CToolBarCtrl::GetExtendedStyle() const { return static_cast<DWORD>(::SendMessage(m_hWnd, TB_GETEXTENDEDSTYLE, 0, 0)); }
DWORD CToolBarCtrl::GetStyle() const { return static_cast<DWORD>(::SendMessage(m_hWnd, TB_GETSTYLE, 0, 0)); }
void CToolBarCtrl::SetStyle(DWORD style) { SendMessage(TB_SETSTYLE, 0, static_cast<LPARAM>(style)); }
CToolTipCtrl* CToolBarCtrl::GetToolTips() const {
  HWND tip = reinterpret_cast<HWND>(::SendMessage(m_hWnd, TB_GETTOOLTIPS, 0, 0));
  if (!tip) return nullptr;
  // Prefers the program's own tooltip object. Otherwise m_tip is pointed at the handle, so the
  // pointer returned lives no longer than this object.
  if (CWnd* w = CWnd::FromHandlePermanent(tip))
    if (w->IsKindOf(RUNTIME_CLASS(CToolTipCtrl))) return static_cast<CToolTipCtrl*>(w);
  m_tip.m_hWnd = tip;   // the tooltip's own object is the layer's: a wrapper of its handle
  return &m_tip;
}
void CToolBarCtrl::SetToolTips(CToolTipCtrl* tip) { SendMessage(TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(tip ? tip->m_hWnd : nullptr), 0); }
void CToolBarCtrl::SetOwner(CWnd* w) {
  // Commands and notifications follow the window set in the control, the class's own routing
  // follows the CWnd owner; both must be changed together.
  SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(w ? w->m_hWnd : nullptr), 0);
  CWnd::SetOwner(w);
}
void CToolBarCtrl::AutoSize() { SendMessage(TB_AUTOSIZE, 0, 0); }
int CToolBarCtrl::GetRows() const { return static_cast<int>(::SendMessage(m_hWnd, TB_GETROWS, 0, 0)); }
BOOL CToolBarCtrl::GetMaxSize(LPSIZE s) const { return static_cast<BOOL>(::SendMessage(m_hWnd, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(s))); }
BOOL CToolBarCtrl::SetIndent(int i) { return static_cast<BOOL>(SendMessage(TB_SETINDENT, static_cast<WPARAM>(i), 0)); }
int CToolBarCtrl::GetHotItem() const { return static_cast<int>(::SendMessage(m_hWnd, TB_GETHOTITEM, 0, 0)); }
int CToolBarCtrl::SetHotItem(int i) { return static_cast<int>(SendMessage(TB_SETHOTITEM, static_cast<WPARAM>(i), 0)); }
BOOL CToolBarCtrl::SetMaxTextRows(int n) { return static_cast<BOOL>(SendMessage(TB_SETMAXTEXTROWS, static_cast<WPARAM>(n), 0)); }

static QelControlRegistrar s_toolbarReg(TOOLBARCLASSNAMEA, []() -> CWnd* { return new CToolBarCtrl; });

// ---------------------------------------------------------------------------------------------
// CToolBar.
namespace {

// CCmdUI of a tool-bar button: enabling and checking change the button's style.
class CToolCmdUI : public CCmdUI {
public:
  CToolBar* bar = nullptr;
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    // m_nIndex is the button's index, set by OnUpdateCmdUI. The style is read and written whole,
    // so the flags not concerned here survive.
    UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~TBBS_DISABLED;
    // A button disabled while held down is also let go, or it would stay drawn as pressed.
    if (!on) style = (style | TBBS_DISABLED) & ~TBBS_PRESSED;
    bar->SetButtonStyle(static_cast<int>(m_nIndex), style);
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    if (check == 1) style |= TBBS_CHECKED;
    else if (check == 2) style |= TBBS_INDETERMINATE;
    // Adding the checkbox style turns the button into one that toggles when clicked, so calling
    // SetCheck even with 0 changes how it behaves.
    bar->SetButtonStyle(static_cast<int>(m_nIndex), style | TBBS_CHECKBOX);
  }
  void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
  // Command handlers set menu texts through this call; ignoring it keeps them off the buttons.
  void SetText(LPCSTR) override {}
};

// The bitmap's four classic colours become the system's button colours.
HBITMAP SysColorBitmap(HBITMAP bmp) {
  BITMAP bm{};
  if (!bmp || !GetObject(bmp, sizeof bm, &bm)) return bmp;
  BITMAPINFO bi{};
  // 32 bits per pixel give one uint32_t each without row padding, and the negative height means
  // the rows run from the top down.
  bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint32_t> px(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
  HDC dc = CreateCompatibleDC(nullptr);
  bool ok = GetDIBits(dc, bmp, 0, static_cast<UINT>(bm.bmHeight), px.data(), &bi, DIB_RGB_COLORS) > 0;
  if (ok) {
    // A pixel in this format has blue in the low byte while COLORREF has red there, so the two are
    // exchanged.
    auto swap = [](COLORREF c) { return static_cast<uint32_t>(GetBValue(c) | (GetGValue(c) << 8) | (GetRValue(c) << 16)); };
    const uint32_t from[4] = {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF};
    // Light grey becomes the button face colour, the very colour SetBitmap makes transparent; that
    // is how a grey background in the resource disappears.
    const uint32_t to[4] = {swap(GetSysColor(COLOR_BTNTEXT)), swap(GetSysColor(COLOR_BTNSHADOW)),
                            swap(GetSysColor(COLOR_BTNFACE)), swap(GetSysColor(COLOR_BTNHIGHLIGHT))};
    for (uint32_t& p : px) {
      uint32_t c = p & 0xFFFFFF;
      for (int k = 0; k < 4; ++k)
        if (c == from[k]) {
          p = (p & 0xFF000000u) | to[k];
          // Stopping at the first match keeps a pixel from being replaced twice, when a new colour
          // equals a later entry of the list.
          break;
        }
    }
    SetDIBits(dc, bmp, 0, static_cast<UINT>(bm.bmHeight), px.data(), &bi, DIB_RGB_COLORS);
  }
  DeleteDC(dc);
  return bmp;
}

// Reads a little-endian 16-bit value byte by byte, so the data need not be aligned: bytes 0x34
// 0x12 give 0x1234.
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_NCHITTEST()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CToolBar::CToolBar() {
  // The top and bottom borders a little larger for grabbing, as the class library's.
  m_cyTopBorder = m_cyBottomBorder = 3;
  qeltb::RegisterToolbarClass();
}

CToolBar::~CToolBar() {
  // m_ctrl borrows the bar's own window handle; clearing it keeps the member's destruction from
  // acting on that window.
  m_ctrl.m_hWnd = nullptr;
  if (m_hbmImageWell) DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT nID) {
  return CreateEx(parent, 0, style, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder), nID);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect borders, UINT nID) {
  SetBorders(borders);
  // The CBRS bits are the control bar's own flags. They are kept in m_dwStyle and taken out of the
  // window style, where the same bits would mean something else.
  m_dwStyle = style & CBRS_ALL;
  // Has to be set before the window exists, because the control makes its tip while handling
  // WM_CREATE.
  if (m_dwStyle & CBRS_TOOLTIPS) ctrlStyle |= TBSTYLE_TOOLTIPS;
  DWORD wstyle = (style & ~CBRS_ALL) | ctrlStyle | WS_CHILD | CCS_NOPARENTALIGN | CCS_NOMOVEY |
                 CCS_NODIVIDER | CCS_NORESIZE;
  if (!CWnd::Create(TOOLBARCLASSNAMEA, nullptr, wstyle, CRect(0, 0, 0, 0), parent, nID)) return FALSE;
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // The image size goes first: it may enlarge the buttons, and the size sent next then sets them
  // exactly.
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(m_sizeImage.cx, m_sizeImage.cy));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(m_sizeButton.cx, m_sizeButton.cy));
  // Commands and tips go to the frame wherever the bar docks.
  if (CWnd* owner = GetOwner()) SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(owner->m_hWnd), 0);
  return TRUE;
}

int CToolBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CControlBar::OnCreate(lpcs) == -1) return -1;
  // Lets m_ctrl speak to this same window; there is one window with two wrapper objects.
  m_ctrl.m_hWnd = m_hWnd;
  return 0;
}

void CToolBar::OnDestroy() {
  // The list made from the image well goes with the bar (a list the program set stays its own).
  HIMAGELIST now = reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST, 0, 0));
  if (m_hImageWellList) {
    // The control must let go of the list before it is destroyed, and the window still has to
    // exist for that, so this comes before the base class's part.
    if (now == m_hImageWellList) SendMessage(TB_SETIMAGELIST, 0, 0);
    ImageList_Destroy(m_hImageWellList);
    m_hImageWellList = nullptr;
  }
  CControlBar::OnDestroy();
  m_ctrl.m_hWnd = nullptr;
}

CToolBarCtrl& CToolBar::GetToolBarCtrl() const {
  // Refreshed on each call, so the reference is good even if it was taken before the window
  // existed.
  m_ctrl.m_hWnd = m_hWnd;
  return m_ctrl;
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
  // A button is at least the image plus 7 by 6 pixels, whatever was asked: images of 16 by 15 need
  // 23 by 22.
  m_sizeButton = CSize(std::max<int>(button.cx, image.cx + 7), std::max<int>(button.cy, image.cy + 6));
  m_sizeImage = image;
  // Without a window the sizes are just stored; CreateEx sends them later.
  if (!m_hWnd) return;
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(m_sizeImage.cx, m_sizeImage.cy));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(m_sizeButton.cx, m_sizeButton.cy));
  if (m_hbmImageWell) {
    // The strip has to be cut up again at the new image size, so the same bitmap goes through
    // SetBitmap once more. The member is cleared first so that it is not taken for an old bitmap
    // to delete.
    HBITMAP keep = m_hbmImageWell;
    m_hbmImageWell = nullptr;
    SetBitmap(keep);
  }
  Invalidate();
}

void CToolBar::SetHeight(int cy) {
  // Height beyond a button is shared between the borders, the odd pixel going to the bottom: 31
  // with buttons of 22 leaves 9, split into 4 and 5. A smaller height gives no borders.
  int extra = std::max(0, cy - m_sizeButton.cy);
  m_cyTopBorder = extra / 2;
  m_cyBottomBorder = extra - extra / 2;
  if (m_pDockSite) m_pDockSite->DelayRecalcLayout();
}

// Builds buttons, sizes and images from a toolbar resource and the bitmap of the same name. The
// window must exist. A missing or malformed resource returns FALSE before anything is changed; a
// missing bitmap does so after the buttons are in place.
BOOL CToolBar::LoadToolBar(LPCSTR name) {
  HINSTANCE inst = AfxGetResourceHandle();
  HRSRC res = FindResourceA(reinterpret_cast<HMODULE>(inst), name, RT_TOOLBAR);
  if (!res) return FALSE;
  const auto* d = static_cast<const unsigned char*>(LockResource(LoadResource(reinterpret_cast<HMODULE>(inst), res)));
  DWORD size = SizeofResource(reinterpret_cast<HMODULE>(inst), res);
  if (!d || size < 8 || U16(d) != 1) return FALSE;
  // Four 16-bit values lead the data, the last three being image width, image height and item
  // count; the command ids follow from byte 8. Five items thus need 8 + 10 = 18 bytes.
  int w = U16(d + 2), hgt = U16(d + 4), count = U16(d + 6);
  if (8 + 2u * static_cast<DWORD>(count) > size) return FALSE;   // a count past the resource's end
  std::vector<UINT> ids(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) ids[static_cast<size_t>(i)] = U16(d + 8 + 2 * i);
  if (!SetButtons(ids.data(), count)) return FALSE;
  // Must come before LoadBitmap, because the strip is cut up by the image size stored here. Images
  // of 16 by 15 get buttons of 23 by 22.
  SetSizes(CSize(w + 7, hgt + 7), CSize(w, hgt));
  return LoadBitmap(name);
}

BOOL CToolBar::LoadBitmap(LPCSTR name) {
  CBitmap bmp;
  BOOL ok = IS_INTRESOURCE(name) ? bmp.LoadBitmap(static_cast<UINT>(reinterpret_cast<UINT_PTR>(name)))
                                 : bmp.LoadBitmap(name);
  if (!ok) return FALSE;
  m_hInstImageWell = AfxGetResourceHandle();
  // Detach takes the bitmap from the local object, which would otherwise delete it on return; from
  // here on the bar owns it.
  return SetBitmap(SysColorBitmap(static_cast<HBITMAP>(bmp.Detach())));
}

BOOL CToolBar::SetBitmap(HBITMAP bmp) {
  if (!bmp || !m_hWnd) return FALSE;
  // The bar owns the bitmap it is given and deletes the former one. The same handle may be passed
  // again to rebuild the list.
  if (m_hbmImageWell && m_hbmImageWell != bmp) DeleteObject(m_hbmImageWell);
  m_hbmImageWell = bmp;
  // The images live in the control's own list, made from the strip of images.
  BITMAP bm{};
  GetObject(bmp, sizeof bm, &bm);
  // The number of images in the strip, 10 for 160 pixels at 16 each. It sets just the list's first
  // capacity; a width of 0 would divide by zero.
  int n = m_sizeImage.cx > 0 ? bm.bmWidth / m_sizeImage.cx : 0;
  HIMAGELIST list = ImageList_Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR32 | ILC_MASK, std::max(n, 1), 4);
  ImageList_AddMasked(list, bmp, GetSysColor(COLOR_BTNFACE));
  HIMAGELIST old = reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
  // Destroys the replaced list if this bar had made it. A list set by the program comes back here
  // as well and is left alone.
  if (old && old == m_hImageWellList) ImageList_Destroy(old);
  m_hImageWellList = list;
  Invalidate();
  return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  if (!m_hWnd) return FALSE;
  while (SendMessage(TB_BUTTONCOUNT, 0, 0) > 0) SendMessage(TB_DELETEBUTTON, 0, 0);
  // Counts images apart from buttons, as separators have none in the strip: for a command, a
  // separator and a command, the images are 0 and 1.
  int image = 0;
  std::vector<TBBUTTON> tb(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    TBBUTTON& b = tb[static_cast<size_t>(i)];
    b = TBBUTTON{};
    b.fsState = TBSTATE_ENABLED;
    // A null array is allowed and gives count separators, placeholders the program fills in later
    // with SetButtonInfo.
    if (!ids || ids[i] == ID_SEPARATOR) {
      b.fsStyle = TBSTYLE_SEP;
      // For a separator this field is its width in pixels.
      b.iBitmap = 8;
    } else {
      b.idCommand = static_cast<int>(ids[i]);
      b.iBitmap = image++;
    }
  }
  if (count > 0) SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(tb.data()));
  if (m_pDockSite) m_pDockSite->DelayRecalcLayout();
  return TRUE;
}

int CToolBar::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, TB_BUTTONCOUNT, 0, 0)); }
int CToolBar::CommandToIndex(UINT id) const { return static_cast<int>(::SendMessage(m_hWnd, TB_COMMANDTOINDEX, id, 0)); }

UINT CToolBar::GetItemID(int i) const {
  TBBUTTON b{};
  // A bad index gives 0, the same as ID_SEPARATOR, so 0 means there is no command at that place.
  if (!::SendMessage(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b))) return 0;
  return static_cast<UINT>(b.idCommand);
}

void CToolBar::GetItemRect(int i, LPRECT r) const {
  // A hidden button or bad index gives an empty rectangle instead of leaving the caller's one
  // untouched.
  if (!::SendMessage(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(r)) && r)
    *r = RECT{0, 0, 0, 0};
}

UINT CToolBar::GetButtonStyle(int i) const {
  TBBUTTON b{};
  if (!::SendMessage(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b))) return 0;
  // Packs the button style in the low word and the state in the high word, with the enabled bit
  // inverted. An enabled check button is thus 0x00000002 and a disabled one 0x00040002, where
  // 0x00040000 is TBBS_DISABLED; a plain enabled button is 0.
  return MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
}

void CToolBar::SetButtonStyle(int i, UINT style) {
  TBBUTTON b{};
  if (!::SendMessage(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b))) return;
  BYTE fsStyle = static_cast<BYTE>(LOWORD(style));
  // Undoes the packing of GetButtonStyle, including the inverted enabled bit.
  BYTE fsState = static_cast<BYTE>(HIWORD(style) ^ TBSTATE_ENABLED);
  // OnUpdateCmdUI comes through here for each button again and again; leaving early when nothing
  // differs spares a layout and a repaint each time.
  if (b.fsStyle == fsStyle && b.fsState == fsState) return;
  // These two flags change the bar's size, so the frame has to place its bars again; other flags
  // do not.
  bool wrapChanged = ((b.fsState ^ fsState) & (TBSTATE_WRAP | TBSTATE_HIDDEN)) != 0;
  TBBUTTONINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE;
  ti.fsStyle = fsStyle;
  ti.fsState = fsState;
  ::SendMessage(m_hWnd, TB_SETBUTTONINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&ti));
  if (wrapChanged && m_pDockSite) m_pDockSite->DelayRecalcLayout();
}

void CToolBar::GetButtonInfo(int i, UINT& id, UINT& style, int& image) const {
  TBBUTTON b{};
  if (!::SendMessage(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b))) {
    // A bad index sets the three results to 0, so the caller does not read stale values.
    id = style = 0;
    image = 0;
    return;
  }
  id = static_cast<UINT>(b.idCommand);
  style = MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
  image = b.iBitmap;
}

void CToolBar::SetButtonInfo(int i, UINT id, UINT style, int image) {
  TBBUTTONINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE;
  ti.idCommand = static_cast<int>(id);
  ti.fsStyle = static_cast<BYTE>(LOWORD(style));
  ti.fsState = static_cast<BYTE>(HIWORD(style) ^ TBSTATE_ENABLED);
  // For a command button it is the image index; as style decides which meaning applies, both are
  // set in the one message.
  ti.iImage = image;   // a separator's width
  ::SendMessage(m_hWnd, TB_SETBUTTONINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&ti));
  if (m_pDockSite) m_pDockSite->DelayRecalcLayout();
}

BOOL CToolBar::SetButtonText(int i, LPCSTR text) {
  TBBUTTONINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.dwMask = TBIF_BYINDEX | TBIF_TEXT;
  // A null text clears the label. The control copies the text, so the cast gives nobody the right
  // to change it.
  ti.pszText = const_cast<LPSTR>(text ? text : "");
  return static_cast<BOOL>(::SendMessage(m_hWnd, TB_SETBUTTONINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&ti)));
}

CString CToolBar::GetButtonText(int i) const {
  CString s;
  GetButtonText(i, s);
  return s;
}

void CToolBar::GetButtonText(int i, CString& out) const {
  // Zeroed first, so a bad index yields an empty string. Text that does not fit in the 512 bytes
  // is not returned whole.
  char buf[512] = {0};
  TBBUTTONINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.dwMask = TBIF_BYINDEX | TBIF_TEXT;
  ti.pszText = buf;
  ti.cchText = sizeof buf;
  ::SendMessage(m_hWnd, TB_GETBUTTONINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&ti));
  out = buf;
}

void CToolBar::CalcInsideRect(CRect& rect, BOOL bHorz) const { CControlBar::CalcInsideRect(rect, bHorz); }

CSize CToolBar::ButtonsExtent() const {
  // The size the control found in its last layout, without borders; it changes as soon as the wrap
  // flags do, which CalcLayout uses to try out widths.
  SIZE s{0, 0};
  ::SendMessage(m_hWnd, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&s));
  return CSize(s.cx, s.cy);
}

// Rows as wide as width: the wrap flags set where a button would pass it.
void CToolBar::SetWraps(int width) {
  // x is the width used in the present row and last the button before this one in it, -1 at a
  // row's start. Requiring last >= 0 leaves at least one button per row, so a width of 0 gives a
  // single column.
  int n = GetCount(), x = 0, last = -1;
  for (int i = 0; i < n; ++i) {
    UINT style = GetButtonStyle(i);
    if (style & TBBS_HIDDEN) continue;
    // Old flags go first, since they came from another width.
    SetButtonStyle(i, style & ~TBBS_WRAPPED);
    int w = (style & TBBS_SEPARATOR) ? 8 : m_sizeButton.cx;
    TBBUTTON b{};
    ::SendMessage(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
    if (style & TBBS_SEPARATOR) w = b.iBitmap > 0 ? b.iBitmap : 8;
    else if ((style & TBBS_DROPDOWN) && (GetToolBarCtrl().GetExtendedStyle() & TBSTYLE_EX_DRAWDDARROWS)) w += 14;
    if (last >= 0 && x + w > width) {
      if (style & TBBS_SEPARATOR) {
        // A separator where a row ends becomes the gap between the rows.
        SetButtonStyle(i, (style & ~TBBS_WRAPPED) | TBBS_WRAPPED);
        x = 0;
        last = -1;
        continue;
      }
      // The flag belongs to the last button of a row, so it is set on the one before. Three
      // buttons of 23 at width 60 reach 69 with the third: the second gets the flag and the third
      // starts a row.
      SetButtonStyle(last, GetButtonStyle(last) | TBBS_WRAPPED);
      x = 0;
    }
    x += w;
    last = i;
  }
}

// Works out the bar's size for a docking mode. Unless the size is fixed it also sets the wrap
// flags, so the layout changes even when the caller merely asks for a size, and the last call made
// determines what is seen.
CSize CToolBar::CalcLayout(DWORD mode, int length) {
  const bool fixed = (m_dwStyle & CBRS_SIZE_FIXED) != 0;
  const bool floating = (m_dwStyle & CBRS_FLOATING) != 0;
  const bool horz = (mode & LM_HORZ) != 0 || (mode & LM_HORZDOCK) != 0;
  if (!fixed) {
    if (floating && !(mode & (LM_HORZDOCK | LM_VERTDOCK))) {
      // A floating bar takes the width of its last committed shape or the length given; a negative
      // value means one single row.
      int width = (mode & LM_MRUWIDTH) ? m_nMRUWidth : length;
      if (mode & LM_LENGTHY) {
        // The narrowest rows whose height stays within the length asked.
        int full = 0;
        SetWraps(32767);
        full = ButtonsExtent().cx;
        width = full;
        // Tries widths in steps of one button, from narrow to wide, and stops at the first whose
        // rows are low enough. If none fits, the single-row width stays.
        for (int w = m_sizeButton.cx; w <= full; w += m_sizeButton.cx) {
          SetWraps(w);
          if (ButtonsExtent().cy <= length) {
            width = w;
            break;
          }
        }
      }
      if (width < 0) width = 32767;
      // Needed even after the search above, which may have left the flags of another trial in
      // place.
      SetWraps(width);
      // Remembered on commit alone, so sizes tried out during a drag do not replace the user's
      // last choice.
      if (mode & LM_COMMIT) m_nMRUWidth = width;
    } else {
      // Docked bars do not fold: 32767 is wide enough to mean one row, and 0 puts each button in a
      // row of its own for a vertical bar.
      SetWraps(horz ? 32767 : 0);
    }
  }
  CSize size = ButtonsExtent();
  CRect inset(0, 0, 0, 0);
  CalcInsideRect(inset, horz);
  // CalcInsideRect shrinks an empty rectangle, so left and top come out positive, right and bottom
  // negative. The differences are the borders on both sides: 6 at the left and 2 at the right add
  // 8.
  size.cx += inset.left - inset.right;
  size.cy += inset.top - inset.bottom;
  if (mode & LM_STRETCH) {
    if (horz) size.cx = 32767;
    else size.cy = 32767;
  }
  return size;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  return CalcLayout((bStretch ? LM_STRETCH : 0) | (bHorz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK));
}

CSize CToolBar::CalcDynamicLayout(int length, DWORD mode) {
  // A docked bar asked for its plain size, with no length, no remembered width and no commit, is a
  // fixed layout; the remaining requests go to CalcLayout with their mode.
  if (length == -1 && !(mode & LM_MRUWIDTH) && !(mode & LM_COMMIT) && (mode & (LM_HORZDOCK | LM_VERTDOCK)))
    return CalcFixedLayout(mode & LM_STRETCH, (mode & LM_HORZDOCK) != 0);
  return CalcLayout(mode, length);
}

// Asks the target about each command and lets CToolCmdUI carry the answer over to the button.
// Separators have no command and are passed over.
void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  CToolCmdUI ui;
  ui.bar = this;
  int n = GetCount();
  ui.m_nIndexMax = static_cast<UINT>(n);
  for (int i = 0; i < n; ++i) {
    TBBUTTON b{};
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b))) continue;
    if (b.fsStyle & TBSTYLE_SEP) continue;
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_nID = static_cast<UINT>(b.idCommand);
    // One ui object serves the whole loop, so what the previous button set must be reset here.
    ui.m_bContinueRouting = FALSE;
    // A drop-down button that nobody handles stays usable for its menu.
    ui.DoUpdate(target, disableIfNoHandler && !(b.fsStyle & TBSTYLE_DROPDOWN));
  }
}

void CToolBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* p) { NcCalcInsets(p); }
void CToolBar::OnNcPaint() { EraseNonClient(); }
// The gripper and borders answer as the client area, so a press there can drag the bar.
LRESULT CToolBar::OnNcHitTest(CPoint) { return HTCLIENT; }

void CToolBar::OnLButtonDown(UINT flags, CPoint pt) {
  POINT p = pt;
  // A negative answer means a separator or empty space, where a press drags the bar instead of
  // pressing a button. Without a dock context the control handles the press.
  if (m_pDockContext && SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)) < 0) {
    // p is a copy because the hit test needs client coordinates and the drag needs screen ones.
    ClientToScreen(&p);
    m_pDockContext->StartDrag(CPoint(p));
    return;
  }
  Default();
}

void CToolBar::OnLButtonDblClk(UINT flags, CPoint pt) {
  POINT p = pt;
  // The same test as for a press: a double click beside the buttons docks or floats the bar, one
  // on a button goes to the control as a further click.
  if (m_pDockContext && SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)) < 0) {
    m_pDockContext->ToggleDocking();
    return;
  }
  Default();
}

// With CBRS_FLYBY the frame shows the prompt of the button under the pointer.
void CToolBar::OnMouseMove(UINT, CPoint pt) {
  if (m_dwStyle & CBRS_FLYBY) {
    POINT p = pt;
    int i = static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)));
    UINT id = i >= 0 ? GetItemID(i) : 0;
    // The last command shown is kept, so the frame gets a message when the pointer reaches another
    // button, not on each move. Over a separator or gap the id is 0 and the idle text returns.
    if (id != m_nFlyBy) {
      m_nFlyBy = id;
      if (CWnd* owner = GetOwner()) owner->SendMessage(WM_SETMESSAGESTRING, id ? id : AFX_IDS_IDLEMESSAGE, 0);
    }
  }
  // The control needs the message too, for hot tracking, tips and the request for WM_MOUSELEAVE
  // that OnMouseLeave depends on.
  Default();
}

void CToolBar::OnMouseLeave() {
  // Restores the idle text if a prompt is showing; otherwise the last button's prompt would remain
  // after the pointer has left the bar.
  if (m_nFlyBy) {
    m_nFlyBy = 0;
    if (CWnd* owner = GetOwner()) owner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
  }
  Default();
}
