// The K-line chart's last values as lines of display text, which its unit draws inside its frame
// until the chart's painting exists.
#pragma once

#include <string>
#include <vector>

class CFxtChart;

// The security and period, the newest bar (date, open, high, low, close, volume), then for each
// window the name and newest values of its indicators; "--" for a value the engine left invalid.
std::vector<std::string> FxtLastValueLines(const CFxtChart& chart);
