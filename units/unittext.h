// A unit's frame and lines of text drawn with the toolkit into the unit's picture: what the chart
// units show of their data until their own painting exists.
#pragma once

#include <string>
#include <vector>

class CUnitBase;

// The background, a frame in the axis colour round the unit and the lines (display text, as the
// toolkit takes it) from the top left, one a row in the chart font; clipped to the unit. Nothing
// without a view window or a size.
void PaintUnitFrameAndLines(const CUnitBase* unit, const std::vector<std::string>& lines);
