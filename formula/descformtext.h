// The parameter form's text without a window: the description of a formula's parameters with the
// period note, its wrapping into rows with the places of the parameter boxes, and the value rules
// of the boxes (clamping, spin wrap-around).
#pragma once

#include <string>
#include <vector>

#include "extlibs/vandel/vandel.h"

constexpr int kDescFormParams = 16;

// The formula's parameter text: one line per parameter with its placeholder "Param#k", then for a
// period-relative formula on another period than day the note about [日] or [天].
std::string DescFormText(const tag_INDEXINFO* info, int period);

struct DescFormLayout {
  std::vector<std::string> rows;     // GB text, blanks where the boxes go
  int paramCount = 0;                // placeholders found (at most 16)
  int row[kDescFormParams] = {};
  int column[kDescFormParams] = {};
};
// Splits at "\r\n", wraps at widthChars characters (a blank inserted before a double-byte
// character the wrap would split), and replaces the k-th placeholder "Param#k" by boxChars blanks
// (moved to the next row when they do not fit in the rest of the row).
DescFormLayout LayoutDescForm(const std::string& text, int widthChars, int boxChars);

// A typed value clamped into [min, max].
float ClampParam(float v, float min, float max);
// One spin step of 1 (up raises): above the maximum wraps to the minimum, below the minimum to
// the maximum.
float SpinParam(float v, bool up, float min, float max);
