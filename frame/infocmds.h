// The research-report addresses of message 6054: the research host of the edition and the five
// report counts, and the address of a search (kind 0), the positions' reports (1) or notices (2).
#pragma once

#include <string>

#include "platform/win/wintypes.h"

struct ResearchReportSettings {
  char host[260] = {};   // Connect.cfg [Other] ResearchHost
  int counts[5] = {5, 5, 5, 5, 5};   // [Other] ReportCount1..5, each at least 1
};
ResearchReportSettings ReadResearchReportSettings();

// codes: the searched list of kind 0; cc: ccCount 96-byte position entries, each beginning with
// its code. Empty when there is no host or no code to ask for.
std::string ResearchReportUrl(const ResearchReportSettings& s, int kind, const std::string& codes,
                              const BYTE* cc, int ccCount);
