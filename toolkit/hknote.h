// DrawHKOnlyNote: the note of the edition that serves Hong Kong quotes only, drawn over a
// rectangle of a view or unit.
#pragma once

#include "platform/gdi/gdi.h"

// With the toolkit's font 9 (the previous font restored after), "暂时只提供香港股票报价服务"
// converted for display, centred on one line in the rectangle, in the scheme's note colour.
void DrawHKOnlyNote(CDC* dc, int left, int top, int right, int bottom);
