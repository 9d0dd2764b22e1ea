// The picture a panel painter builds before it draws: texts, lines, bars and boxes in unit
// coordinates, kept as data so that the layouts can be read back without reading pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/win/wintypes.h"

class CDC;

struct PanelText {
  int x = 0, y = 0;
  int width = 0;          // above 0: right-aligned to end at x + width
  int font = -1;          // toolkit font, -1 the one selected
  COLORREF color = 0;
  std::string text;       // display form
  bool label = false;
};

struct PanelFill {
  CRect rect;
  int brush = -1;         // toolkit brush, or -1 for the colour
  COLORREF color = 0;
};

// An image of the program's shared image lists (by bitmap number) at its top-left corner.
struct PanelImage {
  UINT bitmap;
  int index;
  CPoint at;
  bool operator==(const PanelImage&) const = default;
};

struct PanelPicture {
  std::vector<PanelText> texts;
  std::vector<PanelImage> images;
  std::vector<CRect> lines;      // (x1, y, x2, y): horizontal; else a segment top-left to right-bottom
  std::vector<PanelFill> fills;
  std::vector<CRect> boxes;      // value boxes in the gray line colour
  CPoint markAt{-1, -1};         // where the security's mark symbol goes, (-1, -1) none

  // A label in GB code at (x, y), shown through ToTradStr in the chart-text colour.
  void Label(int x, int y, const char* gb, int font = -1);
  // A value already in display form, right-aligned in the width.
  void Value(int x, int y, int width, COLORREF color, const std::string& text, int font = -1);
  void Text(int x, int y, COLORREF color, const std::string& text, int font = -1);
  void HLine(int x1, int x2, int y) { lines.emplace_back(x1, y, x2, y); }

  // The first text equal to `shown`, null when none.
  const PanelText* Find(const std::string& shown) const;
  // The value drawn in the row of the label `shown` right of it and before the next label, empty
  // when none; `column` counts the values after the label.
  std::string ValueOf(const std::string& shown, int column = 0) const;
  bool HasLineAt(int y) const;
};

void DrawPanelPicture(CDC* dc, const PanelPicture& pic);

// Image n of the start-up 16 x 16 list (270) at (x, y): 11 short selling, 20 Stock Connect,
// 23 new-share subscriptions, 24 new-share listings.
void AddPanelIcon(PanelPicture* pic, int image, int x, int y);
// Image n of the 60 x 18 button list (272) at (x, y): 0 two-leg open, 1 two-leg close, 2 flash order.
void AddOrderButton(PanelPicture* pic, int image, int x, int y);

// Number texts and colours as the toolkit's number drawing makes them: the value with the
// decimals (mode 1 appends "%") and the up, flat or down slot colour against the reference.
std::string NumberText(double value, int decimals, int mode = 0);
COLORREF ColorVsRef(double value, double reference, int decimals);
COLORREF SlotColor(int slot);

// The width of a display text in a toolkit font (-1 the selected one); without a DC an estimate
// of 7 pixels a byte.
int PanelTextWidth(CDC* dc, int font, const std::string& text);
