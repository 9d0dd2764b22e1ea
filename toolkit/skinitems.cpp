// The windowless items: their mouse states, painting from a four-frame picture or a plain face,
// the check item and the drawn text.
#include "toolkit/skinitems.h"

#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawmodule.h"

// ---- The shared part.

CSkinWindowless::CSkinWindowless(CWnd* owner, UINT id, const char* tooltip)
    : m_owner(owner), m_id(id), m_tooltip(tooltip ? tooltip : "") {}

// The owner paints the items, so its window is the one asked to repaint. Without a window, or with
// an empty rectangle, nothing happens. Visibility is not tested here, because hiding an item must
// also refresh the place it leaves.
void CSkinWindowless::Invalidate() {
  if (m_owner && m_owner->GetSafeHwnd() && !m_rect.IsRectEmpty()) m_owner->InvalidateRect(&m_rect, FALSE);
}

// Any nonzero argument becomes TRUE first, so a 5 equals a stored TRUE and causes no repaint.
// Hiding drops the hover and the press, so a button release that comes later finds no press and
// posts no click.
void CSkinWindowless::SetVisible(BOOL visible) {
  visible = visible ? TRUE : FALSE;
  if (visible == m_bVisible) return;
  if (!visible) m_bHover = m_bPressed = FALSE;
  m_bVisible = visible;
  Invalidate();
}

void CSkinWindowless::SetDisabled(BOOL disabled) {
  disabled = disabled ? TRUE : FALSE;
  if (disabled == m_bDisabled) return;
  // A press begun before the item was disabled must not end in a click. After enabling, both flags
  // stay clear until the next mouse event on the item.
  if (disabled) m_bHover = m_bPressed = FALSE;
  m_bDisabled = disabled;
  Invalidate();
}

void CSkinWindowless::SetRect(const CRect& rect) {
  // Invalidate reads m_rect, so it is called on both sides of the assignment: first for the old
  // place, then for the new one.
  Invalidate();
  m_rect = rect;
  Invalidate();
}

// Reports a hover change through the result and invalidates nothing itself. The press survives
// when the pointer leaves, so a pressed button goes from frame 2 to frame 0 outside its rectangle
// and back to 2 on return.
BOOL CSkinWindowless::OnMouseMove(UINT, int x, int y) {
  BOOL in = IsLive() && m_rect.PtInRect(CPoint(x, y));
  if (in == m_bHover) return FALSE;
  m_bHover = in;
  return TRUE;
}

BOOL CSkinWindowless::OnLButtonDown(UINT, int x, int y) {
  if (!IsLive() || !m_rect.PtInRect(CPoint(x, y))) return FALSE;
  m_bPressed = TRUE;
  m_bHover = TRUE;
  return TRUE;
}

// Only an item that took the press answers the release. The click is posted rather than sent, so
// the owner handles it from its message queue and not in the middle of this method.
BOOL CSkinWindowless::OnLButtonUp(UINT, int x, int y) {
  if (!m_bPressed) return FALSE;
  m_bPressed = FALSE;
  BOOL in = IsLive() && m_rect.PtInRect(CPoint(x, y));
  m_bHover = in;
  // A click is a press and a release on the item.
  if (in && m_owner && m_owner->GetSafeHwnd()) m_owner->PostMessage(kMsgSkinItemClick, 2, (LPARAM)m_id);
  // TRUE also for a release outside the item, which ends the press without a click.
  return TRUE;
}

void CSkinWindowless::DrawCaption(CDC* dc, const CRect& r, COLORREF color) {
  if (m_caption.IsEmpty()) return;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(color);
  CRect t = r;
  dc->DrawText(m_caption, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ---- The image button.

CSkinImageButton::CSkinImageButton(CWnd* owner, UINT id, const char* tooltip)
    : CSkinWindowless(owner, id, tooltip) {}

BOOL CSkinImageButton::LoadImage(const char* name) {
  // The old bitmap is freed before the new handle is attached. With a null name or a failed load
  // the button therefore ends up without a picture, and Paint uses the flat face.
  m_image.DeleteObject();
  if (HBITMAP h = name ? CDrawModule::LoadResBitmap(name) : nullptr) m_image.Attach(h);
  Invalidate();
  return HasImage();
}

int CSkinImageButton::Frame() const {
  // Disabled wins over the mouse states. A press counts only while the pointer is on the button.
  if (m_bDisabled) return 3;
  if (m_bPressed && m_bHover) return 2;
  return m_bHover ? 1 : 0;
}

void CSkinImageButton::Paint(CDC* dc, const CRect& clip) {
  if (!m_bVisible || m_rect.IsRectEmpty()) return;
  CRect meet;
  if (!meet.IntersectRect(&m_rect, &clip)) return;
  const int frame = Frame();
  if (HasImage()) {
    const CSize s = CDrawModule::GetBitmapSize(&m_image);
    // A picture 100 wide has frames of 25, so frame 2 is read from x 50. One narrower than four
    // pixels gives 0, and then only the caption is drawn.
    const int fw = s.cx / 4;
    CDC mem;
    if (fw > 0 && mem.CreateCompatibleDC(dc)) {
      CBitmap* old = mem.SelectObject(&m_image);
      // Pure green is the background of the skin showing through.
      dc->TransparentBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), &mem, frame * fw, 0,
                         fw, s.cy, RGB(0, 255, 0));
      // The bitmap must leave the memory DC before that DC goes away, so that a later LoadImage
      // can delete it and the next Paint can select it again.
      mem.SelectObject(old);
    }
    DrawCaption(dc, m_rect, frame == 3 ? RGB(160, 160, 160) : RGB(255, 255, 255));
    return;
  }
  // No picture: a flat face in the frame's shade.
  static const COLORREF kFace[4] = {RGB(58, 110, 190), RGB(82, 136, 216), RGB(36, 80, 150),
                                    RGB(170, 170, 170)};
  dc->FillSolidRect(&m_rect, kFace[frame]);
  dc->Draw3dRect(&m_rect, RGB(120, 160, 230), RGB(20, 50, 110));
  DrawCaption(dc, m_rect, frame == 3 ? RGB(230, 230, 230) : RGB(255, 255, 255));
}

// ---- The check item.

CSkinItem::CSkinItem(CWnd* owner, UINT id, const char* caption, const char* tooltip)
    : CSkinWindowless(owner, id, tooltip) {
  m_caption = caption ? caption : "";
}

void CSkinItem::Paint(CDC* dc, const CRect& clip) {
  if (!m_bVisible || m_rect.IsRectEmpty()) return;
  CRect meet;
  if (!meet.IntersectRect(&m_rect, &clip)) return;
  const int side = 13;
  // The box sits at the left edge, centred in height: an item from top 100 to 120 gets a box from
  // 103 to 116.
  CRect box(m_rect.left, m_rect.top + (m_rect.Height() - side) / 2, m_rect.left + side,
            m_rect.top + (m_rect.Height() - side) / 2 + side);
  dc->FillSolidRect(&box, m_bDisabled ? RGB(220, 220, 220) : RGB(255, 255, 255));
  COLORREF frame = m_bHover ? RGB(40, 100, 200) : RGB(110, 110, 110);
  dc->Draw3dRect(&box, frame, frame);
  if (m_bCheck) {
    CRect tick = box;
    tick.DeflateRect(3, 3);
    dc->FillSolidRect(&tick, m_bDisabled ? RGB(150, 150, 150) : RGB(30, 80, 170));
  }
  CRect text = m_rect;
  // The caption starts four pixels right of the box and runs to the item's right edge.
  text.left = box.right + 4;
  if (m_caption.IsEmpty()) return;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_bDisabled ? RGB(150, 150, 150) : m_color);
  dc->DrawText(m_caption, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ---- The drawn text.

void CTextItem::Invalidate() {
  if (m_owner && m_owner->GetSafeHwnd() && !m_rect.IsRectEmpty()) m_owner->InvalidateRect(&m_rect, FALSE);
}

void CTextItem::SetText(const char* text) {
  m_text = text ? text : "";
  Invalidate();
}

void CTextItem::SetRect(int left, int top, int right, int bottom) {
  Invalidate();
  m_rect = CRect(left, top, right, bottom);
  Invalidate();
}

void CTextItem::SetVisible(BOOL visible) {
  m_bVisible = visible ? TRUE : FALSE;
  Invalidate();
}

// Uses the item's own colour and whatever font the DC holds. DT_NOPREFIX is always added, so an
// ampersand in the text is drawn as it stands.
void CTextItem::Draw(CDC* dc, UINT format) {
  if (!m_bVisible || m_text.IsEmpty() || m_rect.IsRectEmpty()) return;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_color);
  CRect r = m_rect;
  dc->DrawText(m_text, &r, format | DT_NOPREFIX);
}

// The given colour replaces m_color for this drawing only, and the font is built anew on each
// call.
void CTextItem::DrawWithFont(CDC* dc, UINT format, COLORREF color, int height, const char* face,
                             BOOL underline, BOOL bold) {
  if (!m_bVisible || m_text.IsEmpty() || m_rect.IsRectEmpty()) return;
  CFont font;
  font.CreateFont(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, underline ? 1 : 0, 0, DEFAULT_CHARSET, 0, 0,
                  0, 0, face ? face : "");
  CFont* old = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(color);
  CRect r = m_rect;
  dc->DrawText(m_text, &r, format | DT_NOPREFIX);
  // The font is a local object, so it has to leave the DC before its destructor deletes it.
  dc->SelectObject(old);
}
