// CMemDC: a memory device context over a rectangle of another DC; what is drawn into it is copied
// to that DC when it is destroyed (flicker-free painting).
#pragma once

#include "platform/gdi/gdi.h"

class CMemDC : public CDC {
 public:
  // The rectangle in the target's logical units (its clip box when NULL). Drawing uses the same
  // coordinates as the target; the picture starts as a copy of the target's pixels.
  explicit CMemDC(CDC* target, const RECT* rect = nullptr);
  ~CMemDC() override;
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

  CMemDC* operator->() { return this; }
  operator CMemDC*() { return this; }
  // FALSE when the memory picture could not be made (drawing then goes nowhere).
  BOOL IsValid() const { return m_valid; }
  const CRect& GetRect() const { return m_rect; }

 private:
  CDC* m_target;
  CRect m_rect;
  CBitmap m_bitmap;
  CBitmap* m_oldBitmap = nullptr;
  BOOL m_valid = FALSE;
};
