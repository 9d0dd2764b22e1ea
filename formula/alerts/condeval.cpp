// Condition-alert tests over the snapshot figures; all comparisons are made in double, the
// thresholds converted once, so a float threshold never meets a double figure unconverted.
#include "formula/alerts/condeval.h"

#include <algorithm>
#include <cmath>

#include "drawing/selfline.h"

namespace {

// The kind is changed in place and the entry stays in the list. HasCondHit then no longer finds
// the old kind for this security, so that kind can be reported again later.
void Retag(WarnRecords& w, int security, int from, int to) {
  for (WarnHit& h : w.condHits)
    if (h.nSecurity == security && h.nKind == from) h.nKind = (short)to;
}

}  // namespace

// The tests run in a fixed order and share one result, so a single kind comes back per call: when
// the up price and the turnover limit are both reached, 15 replaces 13.
int CheckCondItem(WarnRecords& w, int security, const WarnCondItem& item, const CondQuote& q) {
  int kind = 0;
  bool repeat = w.settings.bRepeatBreak != 0;
  double up = item.fUpPrice, down = item.fDownPrice;
  // A break price of 0.0001 or less counts as not set. With repeat on, 13 is returned on each call
  // while the price holds, and ending the hit as 2 once it falls back allows a new one. With
  // repeat off, a listed 13 blocks any further one.
  if (up > 0.0001 && q.last >= up) {
    if (repeat || !HasCondHit(w, security, 13)) kind = 13;
  } else if (repeat) {
    Retag(w, security, 13, 2);
  }
  if (down > 0.0001 && q.last <= down) {
    if (repeat || !HasCondHit(w, security, 14)) kind = 14;
  } else if (repeat) {
    Retag(w, security, 14, 2);
  }
  if (std::fabs(q.p0 - q.prevClose) > 0.0001 && item.bAvgCross) {
    // The gap must exceed the larger of 0.02 and 0.2 percent: an average of 5.00 needs a price
    // above 5.02, one of 50.00 a price above 50.10.
    if (q.last > std::max(q.avg + 0.02, q.avg * 1.002) && q.avg > q.p0 + 0.0001)
      kind = 24;
    else
      Retag(w, security, 24, 30);
    if (q.avg > std::max(q.last + 0.02, q.last * 1.002) && q.p0 > q.avg + 0.0001)
      kind = 25;
    else
      Retag(w, security, 25, 31);
  }
  double c = item.wDailyChange;
  if (q.last > 0.0001 && q.prevClose > 0.0001 && c > 0) {
    // v is the change in hundredths of a percent: a close of 10.00 and a price of 10.50 give 500,
    // so a setting of 500 reports 42, and 9.50 reports 43.
    double v = (q.last - q.prevClose) / q.prevClose * 10000;
    if (c < v + 0.0001 && !HasCondHit(w, security, 42)) kind = 42;
    if (0.0001 - c > v && !HasCondHit(w, security, 43)) kind = 43;
  }
  double r = item.wTurnover;
  if (q.capital > 1.0 && r > 0 && r < q.volume * q.factor / q.capital + 0.0001 &&
      !HasCondHit(w, security, 15))
    kind = 15;
  double e = item.wEtfPremium;
  if (q.isEtf && q.volume > 0 && e > 0) {
    // Par is 10000, so 1.02 against a fund value of 1.00 gives 10200, a premium of 200. Without a
    // fund value p stays at par, and a listed 16 is ended.
    double p = q.fundValue > 0.0001 ? q.last / q.fundValue * 10000 : 10000;
    if (p - 10000 + 0.0001 > e || 10000 - p + 0.0001 > e)
      kind = 16;
    else
      Retag(w, security, 16, 29);
  }
  return kind;
}

int CheckPairItem(WarnPairItem& pair, double a, double b) {
  double v = 0;
  switch (pair.nOperation) {
    case 0: v = a - b; break;
    case 1: v = std::fabs(b) > 1e-9 ? a / b : 0; break;
    case 2: v = a + b; break;
    case 3: v = a * b; break;
    default: v = 0;
  }
  double t = pair.fThreshold, prev = pair.fLastValue;
  // Only the step from below to above fires: with threshold 1.00, going from 0.98 to 1.03 reports
  // once, and the stored 1.03 then blocks further reports until the value has dropped below again.
  bool fired = prev + 0.0001 < t && t + 0.0001 < v;
  pair.fLastValue = (float)v;
  if (!fired) return 0;
  return pair.nOperation == 0 || pair.nOperation == 2 ? 36 : 37;
}

// The line runs on beyond both points: (10, 5.00) and (20, 6.00) give 7.00 at position 30. Equal
// positions are turned away first because the slope divides by their difference.
double GetAlertLinePrice(const SELFLINE* l, int n) {
  if (!l || l->ToolId != kToolAlert || l->Time0 == l->Time1) return 0.0001;
  const double x1 = l->Time0, y1 = l->Price0, x2 = l->Time1, y2 = l->Price1;
  return y1 + (y2 - y1) / (x2 - x1) * (n - x1);
}

int CheckAlertLine(WarnRecords& w, int security, const SELFLINE& line, const CondQuote& q, int n, int e) {
  // A sloping line has a different price at each moment, so the last price is compared with d and
  // the earlier price p0 with h.
  const double d = GetAlertLinePrice(&line, n), h = GetAlertLinePrice(&line, e);
  int kind = 0;
  if (q.last > d + 0.0001 && q.p0 + 0.0001 < h) kind = 32;
  else Retag(w, security, 32, 34);
  if (d > q.last + 0.0001 && q.p0 > h + 0.0001) kind = 33;
  else Retag(w, security, 33, 35);
  return kind;
}
