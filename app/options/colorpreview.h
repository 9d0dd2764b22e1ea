// The appearance page's picture of a colour scheme (chart, candles, a small quote grid, the
// information and tree texts) and its 25-colour palette.
#pragma once

#include "app/settings/colorscheme.h"
#include "platform/gdi/geometry.h"

class CDC;

// Draws the preview of the scheme into the rectangle.
void DrawSchemePreview(CDC* dc, const CRect& rc, const ColorScheme& scheme);
// The rectangle of palette swatch n (row n / 5, column n % 5) in the palette group's frame.
CRect PaletteSwatchRect(const CRect& frame, int n);
// Draws the 25 swatches with their 2-pixel frames (white for the clicked one, -1 none).
void DrawPalette(CDC* dc, const CRect& frame, int clicked);
