// Helpers of the recolour tests: one colour of the current scheme changed for a scope (the table
// record restored and made current again at its end), the pixels of one colour in a window's
// picture, and the check that a view's recolour reaches one of its windows.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include "app/settings/colorscheme.h"
#include "platform/wnd/wndtest.h"
#include "units/frameservices.h"

class ScopedSchemeColor {
 public:
  ScopedSchemeColor(int slot, COLORREF color) : m_saved(g_ColorScheme[0]) {
    g_ColorScheme[0].color[slot] = color;
    SelectColorScheme(0);
  }
  ~ScopedSchemeColor() {
    g_ColorScheme[0] = m_saved;
    SelectColorScheme(0);
  }

 private:
  ColorScheme m_saved;
};

inline int CountWindowPixels(HWND hWnd, COLORREF color) {
  const QImage img = QelTest::RenderWindow(hWnd);
  const QRgb want = qRgb(GetRValue(color), GetGValue(color), GetBValue(color)) & 0xFFFFFFu;
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFFu) == want;
  return n;
}

// With scheme slot `slot` changed, the window `part` of the view shows the new colour only after
// the view's recolour (RecolorView): the colour it keeps is its own, not read at each paint.
inline void ExpectRecolourReaches(CView* view, HWND part, int slot) {
  const COLORREF probe = RGB(1, 2, 3);
  ScopedSchemeColor scheme(slot, probe);
  EXPECT_EQ(0, CountWindowPixels(part, probe));
  RecolorView(view);
  QelTest::Pump();
  EXPECT_GT(CountWindowPixels(part, probe), 20);
}
