// The Hong Kong-only note: drawn centred on one line in its rectangle, in the note colour, with
// the font the toolkit gives it; the DC's font is the one it had before.
#include <gtest/gtest.h>

#include "app/settings/usersettings.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/hknote.h"
#include "toolkit_canvas.h"

namespace {

TEST(HKOnlyNote, CentredOnOneLineInTheNoteColour) {
  UseTestScheme();
  ColorScheme s = g_ColorScheme[0];
  s.color[kSlotInfoText] = RGB(0, 255, 255);
  g_ColorScheme[0] = s;
  SelectColorScheme(0);
  for (int k = 0; k < kFontNum; ++k) {
    std::snprintf(UserSettings.FONTNAME[k], sizeof UserSettings.FONTNAME[k], "%s", "System");
    UserSettings.FONTSIZE[k] = 16;
    UserSettings.FontWeigth[k] = 400;
  }
  g_DrawToolkit.CreateSchemeObjects();
  Canvas c(400, 100);
  c.dc.SetBkMode(TRANSPARENT);
  CFont* before = c.dc.GetCurrentFont();
  DrawHKOnlyNote(&c.dc, 40, 20, 360, 80);
  EXPECT_EQ(before, c.dc.GetCurrentFont());
  QRect ink = c.Ink(kTestBack);
  ASSERT_FALSE(ink.isEmpty());
  // Inside the rectangle, one line high, centred both ways (within a pixel of rounding).
  EXPECT_GE(ink.left(), 40);
  EXPECT_LE(ink.right(), 359);
  EXPECT_LT(ink.height(), 30);
  EXPECT_NEAR(ink.center().x(), 200, 2);
  EXPECT_NEAR(ink.center().y(), 50, 4);
  for (int y = ink.top(); y <= ink.bottom(); ++y)
    for (int x = ink.left(); x <= ink.right(); ++x) {
      COLORREF p = c.At(x, y);
      if (p != kTestBack) ASSERT_EQ(0, GetRValue(p)) << x << "," << y;   // cyan ink only
    }
  g_DrawToolkit.DeleteSchemeObjects();
}

}  // namespace
