// Condition-alert evaluation of one security's snapshot: the break prices, the average-line
// crossings, the daily change, turnover and ETF premium of its item, and the arbitrage pairs.
#pragma once

#include "formula/alerts/warnrecords.h"

// What the evaluation reads of a snapshot and the security.
struct CondQuote {
  double last = 0, prevClose = 0;
  double p0 = 0;           // the price the speed window ago
  double avg = 0;          // intraday average price
  double volume = 0;       // the day's total volume
  double capital = 0;      // circulating (or H-share) capital
  double factor = 100;     // 100, or 1 with the H-share capital
  bool isEtf = false;
  double fundValue = 0;    // the fund reference value of the snapshot
};

// The kind to report (0 none); earlier kinds are overwritten by later steps, and hits of kinds
// that no longer hold are turned into their ended kinds in w's condition list.
int CheckCondItem(WarnRecords& w, int security, const WarnCondItem& item, const CondQuote& q);
// The price of an alert line (two points: minute position and price) at a minute position;
// 0.0001 when the line is not an alert line or its points share one position.
double GetAlertLinePrice(const struct SELFLINE* line, int position);
// An alert line against the last price: 32 when the price crossed above it since e (the earlier
// position, p0 the price then), 33 below; hits that no longer hold are ended (34, 35).
int CheckAlertLine(WarnRecords& w, int security, const struct SELFLINE& line, const CondQuote& q,
                   int position, int earlier);
// a and b the legs' prices; 36 or 37 on an upward crossing of the threshold, else 0. The value is
// stored in the pair either way.
int CheckPairItem(WarnPairItem& pair, double a, double b);
