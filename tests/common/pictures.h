// Helpers of the picture tests: the drawing toolkit on a built-in colour scheme with fixed font
// roles (pictures that depend on nothing of the machine's settings); tests/common/golden.h
// compares them.
#pragma once

#include <QImage>

#include <cstdio>
#include <cstdlib>

#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/fontfacemap.h"

// Built-in scheme `set` (0 light, 1 or 2 dark) as the only and current one, the nine font roles
// fixed, no font face map, and the toolkit's objects made from them.
inline void UseTestDrawingSettings(int set) {
  ColorScheme scheme;
  GetBuiltinScheme(set, &scheme);
  g_ColorScheme[0] = scheme;
  g_nSchemeNum = 1;
  SelectColorScheme(0);
  const char* faces[kFontNum] = {"System", "Arial", "MingLiU", "System", "MingLiU",
                                 "System", "MingLiU", "Arial", "MingLiU"};
  const int sizes[kFontNum] = {16, 15, 14, 16, 14, 16, 14, 15, 14};
  for (int k = 0; k < kFontNum; ++k) {
    std::snprintf(UserSettings.FONTNAME[k], sizeof UserSettings.FONTNAME[k], "%s", faces[k]);
    UserSettings.FONTSIZE[k] = sizes[k];
    UserSettings.FontWeigth[k] = 400;
  }
  ClearFontFaceMap();
  g_DrawToolkit.CreateSchemeObjects();
}
