// The intraday chart's last values as lines of display text, which its unit draws inside its frame
// until the chart's painting exists.
#pragma once

#include <string>
#include <vector>

class CZstChart;

// The security, then the newest shown minute: its clock, price, average and volume; "--" where
// no minute has arrived.
std::vector<std::string> ZstLastValueLines(const CZstChart& chart);
