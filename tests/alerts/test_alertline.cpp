// The alert lines of the condition alerts: the line's price at a minute position, the upward and
// downward crossings and the hits that end when the crossing no longer holds.
#include <gtest/gtest.h>

#include "drawing/selfline.h"
#include "formula/alerts/condeval.h"

namespace {

SELFLINE AlertLine(int t0, float p0, int t1, float p1) {
  SELFLINE l{};
  l.ToolId = kToolAlert;
  l.Period = kPeriodIntraday;
  l.Time0 = t0, l.Price0 = p0, l.Time1 = t1, l.Price1 = p1;
  return l;
}

TEST(AlertLine, PriceAlongTheLine) {
  const SELFLINE l = AlertLine(10, 10.0f, 30, 12.0f);
  EXPECT_DOUBLE_EQ(10.0, GetAlertLinePrice(&l, 10));
  EXPECT_DOUBLE_EQ(11.0, GetAlertLinePrice(&l, 20));
  EXPECT_DOUBLE_EQ(13.0, GetAlertLinePrice(&l, 40));   // beyond the second point
  const SELFLINE same = AlertLine(10, 10.0f, 10, 12.0f);
  EXPECT_DOUBLE_EQ(0.0001, GetAlertLinePrice(&same, 20));
  SELFLINE other = l;
  other.ToolId = kToolSegment;
  EXPECT_DOUBLE_EQ(0.0001, GetAlertLinePrice(&other, 20));
  EXPECT_DOUBLE_EQ(0.0001, GetAlertLinePrice(nullptr, 20));
}

TEST(AlertLine, CrossingsAndEndedHits) {
  const SELFLINE flat = AlertLine(0, 10.0f, 100, 10.0f);
  struct Case {
    double last, p0;
    int want;
  } cases[] = {
      {10.2, 9.8, 32},    // from below to above
      {9.8, 10.2, 33},    // from above to below
      {10.2, 10.1, 0},    // above all along
      {9.8, 9.9, 0},      // below all along
      {10.00005, 9.8, 0}, // within the margin
  };
  for (const Case& c : cases) {
    WarnRecords w;
    CondQuote q;
    q.last = c.last, q.p0 = c.p0;
    EXPECT_EQ(c.want, CheckAlertLine(w, 3, flat, q, 50, 45)) << c.last << " from " << c.p0;
  }
  // A kind-32 hit that no longer holds becomes 34; a kind-33 one 35.
  WarnRecords w;
  WarnHit h{};
  h.nSecurity = 3, h.nKind = 32;
  w.condHits.push_back(h);
  h.nKind = 33;
  w.condHits.push_back(h);
  CondQuote q;
  q.last = 10.2, q.p0 = 10.1;
  EXPECT_EQ(0, CheckAlertLine(w, 3, flat, q, 50, 45));
  EXPECT_EQ(34, +w.condHits[0].nKind);
  EXPECT_EQ(35, +w.condHits[1].nKind);
}

}  // namespace
