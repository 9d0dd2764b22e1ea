// A painter run into a picture of its own (a memory DC with a w x h bitmap), for the tests that
// look at what the painter worked out on its way rather than at the pixels.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"

template <class Paint>
void PaintOffscreen(int w, int h, Paint&& paint) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, w, h);
  CBitmap* old = dc.SelectObject(&bmp);
  paint(&dc);
  dc.SelectObject(old);
}
