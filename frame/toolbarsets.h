// The main tool bar's button tables: the base buttons, the context sets appended after them by
// the fixed views' screen kinds, the image order of the set buttons and the alternative layout.
#pragma once

#include <vector>

#include "platform/win/wintypes.h"

constexpr int kToolBarBaseCount = 15;
constexpr int kToolBarSetCount = 14;     // sets 0 to 13
constexpr int kToolBarSetMax = 30;       // buttons of one set at most

extern const UINT kToolBarBaseButtons[kToolBarBaseCount];   // 0 a separator
extern const UINT kToolBarAltButtons[27];

// The buttons of a context set (0 a separator); empty for a number outside 0..13.
std::vector<UINT> ToolBarSetButtons(int set);
// The image of a set button: base images first, then its place in the image list; -1 when the
// list does not hold it.
int ToolBarSetImage(UINT id);
// Buttons drawn with a drop-down arrow: 33188 among the base buttons, and those of the sets.
bool ToolBarSetHasArrow(UINT id);
bool ToolBarAltHasArrow(UINT id);
