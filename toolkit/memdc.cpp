// CMemDC: the memory picture of a rectangle of a DC and its copy back on destruction.
#include "toolkit/memdc.h"

// Buffers drawing in a bitmap that starts as a copy of the target and is blitted back on
// destruction. The window origin is shifted, so target point (100, 50) of a rectangle starting
// there is bitmap pixel (0, 0).
CMemDC::CMemDC(CDC* target, const RECT* rect) : m_target(target) {
  if (!target) return;
  if (rect) m_rect = *rect;
  else target->GetClipBox(&m_rect);
  m_rect.NormalizeRect();
  if (m_rect.IsRectEmpty()) return;
  if (!CreateCompatibleDC(target)) return;
  if (!m_bitmap.CreateCompatibleBitmap(target, m_rect.Width(), m_rect.Height())) return;
  m_oldBitmap = SelectObject(&m_bitmap);
  SetWindowOrg(m_rect.left, m_rect.top);
  BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), target, m_rect.left,
         m_rect.top, SRCCOPY);
  m_valid = TRUE;
}

CMemDC::~CMemDC() {
  if (m_valid) {
    m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left,
                     m_rect.top, SRCCOPY);
  }
  // Deselected before the m_bitmap member is destroyed.
  if (m_oldBitmap) SelectObject(m_oldBitmap);
}
