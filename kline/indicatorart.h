// What the K-line and the intraday indicator renderers share: output-name shifts, the icons and
// signal pictures a formula names, number formats of drawn numbers, the filled stick and the band
// between two lines.
#pragma once

#include <cstddef>

#include "extlibs/vandel/vandel.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/cstring.h"

// The bars an output's name shifts it right by: the number after "MOVE" (0 without a number or
// without "MOVE").
int ParseMoveShift(const char* name);

// A drawing-function code held as a float: 1..19 within 0.0001, else 0.
int DrawFunctionCode(float value);

// A formula's text used as a picture name: only a bare file name is taken (no folder part, no
// drive, no "..", no control characters, not empty); the path is "<user folder>signals\<name>.bmp".
// FALSE when the name is refused.
BOOL SignalPicturePath(const char* name, char* out, size_t size);
// The signal picture of a formula's text, loaded from the user folder (NULL when refused or
// missing); the caller deletes it.
HBITMAP LoadSignalPicture(const char* name);

// The 16 x 16 icon of an icon number: resource 820 + (number mod 42) of the current resource
// module; NULL when it is missing (820 is never held). Kept for the program's life.
HICON GetFormulaIcon(int number);
// The 32 x 32 signal icon of drawing codes 12..19 (one of the program's icons loaded at start-up)
// and its y offset; NULL for other codes or an icon not loaded.
HICON GetSignalIcon(int code, int* yOffset, DWORD* bit);
// An icon drawn at its size at (x, y).
void DrawFormulaIcon(CDC* dc, HICON icon, int x, int y, int size);

// A number drawn by a formula: mode 0 (the record's number-format mode) SmartFloatToStr with
// min(p + 1, 4) decimals, else the price format of the mode (p the security's price decimals).
CString FormatFormulaNumber(double value, int decimals, const tag_INDEXINFO* info);

// Fills (l, t)-(r + 1, b) in the colour (to b + 1 when t == b); narrower than 3 pixels a 1-pixel
// column at the middle.
void FillStick(CDC* dc, int l, int t, int r, int b, COLORREF color);

// The fill between two lines over one pair of neighbouring bars: (x1, a1, b1) and (x2, a2, b2)
// are the x and the y of line 1 and line 2. Where the lines cross, the triangle at the first bar
// takes `above` when a1 <= b1 (line 1 on or above line 2), else `below`, the triangle at the second
// bar the other colour; otherwise the quadrilateral takes `below` when line 2 lies above line 1 at
// either end, else `above`. Each polygon is stroked and filled with the pen and brush given.
struct BandInk {
  CPen* pen[2];     // [0] colour 1, [1] colour 2
  CBrush* brush[2];
};
void DrawBandSegment(CDC* dc, int x1, int a1, int b1, int x2, int a2, int b2, const BandInk& ink);
