// CSwitchEx painting: the bar's background, each item in the look of the bar's style (tabs with
// a mark line, framed buttons, the shaded strip, vertical columns of characters), the drop-down
// marks, the more-button and the scroll arrows.
#include <cstring>

#include "platform/wnd/windc.h"
#include "toolkit/switchex.h"

namespace {

// Paints the bar on the device context it is given, so OnPaint needs no more than a CPaintDC
// around Draw. Draw takes the colours and font in force once, fills the client area, then hands
// the items to DrawItem, which calls DrawLabel for the text. The more-button goes the same way as
// a temporary item. Rectangles are read here and not computed: an empty one means nothing is drawn
// for that item, button or arrow.
constexpr int kDropMark = 10;

// x2 is exclusive, and an empty or reversed span draws nothing.
void HLine(CDC* dc, int x1, int x2, int y, COLORREF c) {
  if (x2 > x1) dc->FillSolidRect(x1, y, x2 - x1, 1, c);
}
void VLine(CDC* dc, int x, int y1, int y2, COLORREF c) {
  if (y2 > y1) dc->FillSolidRect(x, y1, 1, y2 - y1, c);
}

// A small filled triangle pointing down (0), up (1), left (2) or right (3), centred at (cx, cy).
void Triangle(CDC* dc, int cx, int cy, int dir, COLORREF c) {
  // Four lines, each two pixels shorter than the one before: 7, 5, 3 and 1. For dir 0 they run
  // from cx - 3 to cx + 3 at cy - 1, down to the single pixel cx at cy + 2.
  for (int i = 0; i < 4; ++i) {
    switch (dir) {
      case 0: HLine(dc, cx - 3 + i, cx + 4 - i, cy - 1 + i, c); break;
      case 1: HLine(dc, cx - 3 + i, cx + 4 - i, cy + 2 - i, c); break;
      case 2: VLine(dc, cx + 1 - i + 1, cy - 3 + i, cy + 4 - i, c); break;
      default: VLine(dc, cx - 1 + i - 1, cy - 3 + i, cy + 4 - i, c); break;
    }
  }
}

}  // namespace

// Reports the background as erased, because Draw fills the whole client area itself; a separate
// erase would flicker.
BOOL CSwitchEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CSwitchEx::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

void CSwitchEx::Draw(CDC* dc) {
  COLORREF look[kBarColorNum];
  CurrentLook(look);
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, look[kBarBack]);
  CFont* old = dc->SelectObject(LookFont());
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  // Later items are painted over the background fill, so this must come after it.
  for (int i = 0; i < GetItemCount(); ++i)
    if (!m_items[i].rect.IsRectEmpty()) DrawItem(dc, m_items[i], i, look);
  // The more-button has no entry in m_items, so a local item carries its text and place. Passing
  // m_cur as its position makes the selected test in DrawItem succeed; -2 fails the hot test,
  // which wants a position of at least 0.
  if (!m_moreRect.IsRectEmpty()) {
    SwitchItem more;
    CopyTextCut(more.label, sizeof more.label, m_moreText);
    more.drop = TRUE;
    more.rect = m_moreRect;
    // Drawn selected while the selection lies among the items it holds.
    DrawItem(dc, more, m_cur >= m_moreLimit ? m_cur : -2, look);
  }
  const BOOL vertical = IsVertical();
  // k is 0 for the previous arrow and 1 for the next. A vertical bar gets up and down, a
  // horizontal one left and right.
  for (int k = 0; k < 2; ++k) {
    const CRect& r = k ? m_nextRect : m_prevRect;
    if (r.IsRectEmpty()) continue;
    dc->FillSolidRect(&r, look[kBarItemBack]);
    dc->Draw3dRect(&r, look[kBarFrame], look[kBarFrame]);
    const CPoint c = r.CenterPoint();
    Triangle(dc, c.x, c.y, vertical ? (k ? 0 : 1) : (k ? 3 : 2), look[kBarText]);
  }
  // Puts back the caller's mode and font, since the context may be used after Draw returns.
  dc->SetBkMode(oldMode);
  dc->SelectObject(old);
}

void CSwitchEx::DrawItem(CDC* dc, const SwitchItem& item, int pos, const COLORREF* look) {
  // A checked toggle takes the selected look even when the selection is elsewhere.
  const BOOL selected = pos == m_cur || (item.toggle && item.checked);
  const BOOL hot = pos >= 0 && pos == m_hot;
  const COLORREF back =
      selected ? look[kBarSelBack] : (hot ? look[kBarHotBack] : look[kBarItemBack]);
  COLORREF text = selected ? look[kBarSelText] : (hot ? look[kBarHotText] : look[kBarText]);
  // The item's own colour beats the normal and hot text colours but gives way to the selected one,
  // which has to stay readable on the selected background.
  if (!selected && item.color != CLR_NONE) text = item.color;
  CRect r = item.rect;
  const BOOL vertical = IsVertical();
  switch (BaseStyle()) {
    case kSwitchFlat: {
      CRect b = r;
      // The one-pixel inset lets the bar's background show around the button. DrawLabel still gets
      // the full rectangle.
      b.DeflateRect(1, 1);
      dc->FillSolidRect(&b, back);
      const COLORREF frame = selected ? look[kBarSelMark] : look[kBarFrame];
      dc->Draw3dRect(&b, frame, frame);
      break;
    }
    default: {
      dc->FillSolidRect(&r, back);
      // A separator after the item, the mark of the selected one along its edge.
      if (vertical)
        HLine(dc, r.left + 2, r.right - 2, r.bottom - 1, look[kBarFrame]);
      else
        VLine(dc, r.right - 1, r.top + 3, r.bottom - 3, look[kBarFrame]);
      // The mark is two pixels thick and stops one pixel short of the far end, leaving the
      // separator's row or column alone. It lies on the left edge in a vertical bar, on top in
      // kSwitchNormal, and at the bottom otherwise.
      if (selected) {
        const COLORREF mark = look[kBarSelMark];
        if (vertical)
          dc->FillSolidRect(r.left, r.top, 2, r.Height() - 1, mark);
        else if (BaseStyle() == kSwitchNormal)
          dc->FillSolidRect(r.left, r.top, r.Width() - 1, 2, mark);
        else
          dc->FillSolidRect(r.left, r.bottom - 2, r.Width() - 1, 2, mark);
      }
      break;
    }
  }
  dc->SetTextColor(text);
  DrawLabel(dc, r, item.label, item.drop);
  if (item.drop) {
    if (vertical)
      Triangle(dc, r.CenterPoint().x, r.bottom - kDropMark / 2 - 1, 0, text);
    else
      Triangle(dc, r.right - kDropMark / 2 - 3, r.CenterPoint().y, 0, text);
  }
}

void CSwitchEx::DrawLabel(CDC* dc, const CRect& rect, const char* text, BOOL drop) {
  CRect r = rect;
  if (!IsVertical()) {
    // Keeps the text out of the strip where DrawItem puts the triangle.
    if (drop) r.right -= kDropMark;
    dc->DrawText(text, static_cast<int>(std::strlen(text)), &r,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    return;
  }
  // One character a line, the column centred.
  if (drop) r.bottom -= kDropMark;
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  // A failed metrics call leaves tmHeight at 0, which would stack the characters on one another;
  // 12 stands in.
  const int line = tm.tmHeight > 0 ? tm.tmHeight : 12;
  int chars = 0;
  for (const char* p = text; *p; p += CharByteLength(p)) ++chars;
  // Three characters of 16 in a height of 100 start (100 - 48) / 2 = 26 below the top. A column
  // taller than the item gives a negative offset and sticks out at both ends.
  int y = r.top + (r.Height() - chars * line) / 2;
  for (const char* p = text; *p;) {
    // Steps by whole characters, as in the count above, so a multi-byte character is drawn in one
    // cell and not split.
    const int n = CharByteLength(p);
    CRect cell(r.left, y, r.right, y + line);
    dc->DrawText(p, n, &cell, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    y += line;
    p += n;
  }
}
