// The securities the alerts watch: the radar domain test and the monitored set that the main
// frame's snapshot timer polls (the radar's domain first, then the condition securities).
#pragma once

#include <vector>

#include "formula/alerts/warnrecords.h"
#include "records/stockrecs.h"

constexpr int kMaxMonitored = 9900;

struct MonitorSet {
  std::vector<int> indices;   // at most kMaxMonitored, no duplicates
  int radarCount = 0;         // the radar's securities at the head
  bool hasExt = false;        // extended-market securities are in the set
};

// 1 when the security lies in the radar domain chosen in the settings.
int IsRadarDomainGp(const WarnRecords& w, const StockInfo* s, int index);
// Alert lines wait for the user drawing tools, the stock-pool list for its plug-in.
MonitorSet BuildWarnGPList(const WarnRecords& w, bool radarOn, bool condOn);
