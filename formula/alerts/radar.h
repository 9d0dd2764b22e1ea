// The market radar: the fixed signal detectors over one security's snapshot, the repeat rules of
// the radar hit list and the continuous big-volume queue.
#pragma once

#include <deque>

#include "formula/alerts/warnrecords.h"

// What the detectors read of a snapshot and the security.
struct RadarQuote {
  double last = 0, open = 0, high = 0, low = 0, prevClose = 0;
  double tradeVol = 0, tickChange = 0;
  double speed = 1000;       // price speed in percent; outside (-999, 999) unknown
  double avg = 0;            // intraday average price
  int stamp = 0;             // update count
  int tradeBits = 0;
  double bid[5] = {}, ask[5] = {}, bidVol[5] = {}, askVol[5] = {};
  bool signalsOff = false;   // an index, or class byte 5
  bool domestic = true;      // index below 20000
  int classByte = 0;
  double hCapital = 0, circCapital = 0;   // circulating capital in 10,000 shares
  LONG date = 0, seconds = 0;
  bool once = false;         // the radar list already holds a hit of this security
};

// Per-security states that the detectors carry from one snapshot to the next.
struct RadarState {
  int book = 0;    // 1 after a big buy order, -1 after a big sell order
  int limit = 0;   // 0 open, 1 sealed up, 2 sealed down
  // Of the last detection: bit 0..3 when kinds 24, 25, 38, 39 no longer hold, so that their
  // listed hits take the ended kinds 30, 31, 40, 41.
  unsigned ended = 0;
};

class RadarEngine {
 public:
  // The kind (-1 none), the hit filled; the states move on.
  int Detect(const WarnSettings& s, int security, const RadarQuote& q, RadarState& st,
             WarnHit& hit) const;
  // Detect, then the repeat rules and the continuous big-volume test; the hit is appended to the
  // radar list. The hit's status (0), or -1 when nothing is reported.
  int Add(WarnRecords& w, int security, const RadarQuote& q, RadarState& st);
  void Clear() { m_recent.clear(); }

 private:
  bool CheckContinuousVolume(const WarnSettings& s, WarnHit& hit);
  std::deque<WarnHit> m_recent;
};
