// Test helpers of the toolkit suite: an image with a DC attached, pixel access in COLORREF, and a
// test scheme with pure up, flat and down colours on a black background.
#pragma once

#include <QImage>

#include "app/settings/colorscheme.h"
#include "platform/gdi/gdi.h"

struct Canvas {
  Canvas(int w, int h, QRgb bg = 0xFF000000u) : img(w, h, QImage::Format_RGB32) {
    img.fill(bg);
    dc.QelAttachImage(&img, QRect());
  }
  ~Canvas() { dc.QelDetachImage(); }
  COLORREF At(int x, int y) const {
    QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  }
  // The box of the pixels that differ from `bg` (empty when none).
  QRect Ink(COLORREF bg) const {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (At(x, y) != bg) r |= QRect(x, y, 1, 1);
    return r;
  }
  QImage img;
  CDC dc;
};

constexpr COLORREF kTestBack = RGB(0, 0, 0);
constexpr COLORREF kTestUp = RGB(255, 0, 0);
constexpr COLORREF kTestLevel = RGB(0, 255, 0);
constexpr COLORREF kTestDown = RGB(0, 0, 255);
constexpr COLORREF kTestText = RGB(255, 255, 255);

// Makes a one-scheme table current: slot s holds a distinct grey-free colour, with the slots
// above set to the test colours.
inline void UseTestScheme(COLORREF back = kTestBack) {
  ColorScheme s;
  for (int i = 0; i < kSchemeColorNum; ++i) s.color[i] = RGB(10 + i, 20 + i, 30 + i);
  s.color[kSlotBack] = back;
  s.color[kSlotUp] = kTestUp;
  s.color[kSlotLevel] = kTestLevel;
  s.color[kSlotDown] = kTestDown;
  s.color[kSlotChartText] = kTestText;
  s.color[kSlotVolume] = RGB(255, 255, 0);
  g_ColorScheme[0] = s;
  g_nSchemeNum = 1;
  SelectColorScheme(0);
}
