// Radar detectors in their order (a later signal overwrites an earlier one) and the hit-list
// rules: repeats refused, kind 5 turned into 23 when it recurs within the window.
#include "formula/alerts/radar.h"

#include <algorithm>
#include <cmath>

namespace {

// Changes the kind in place. The renamed hits no longer match their old kind in SameAsListed, so
// the same signal can be listed again later.
void Retag(WarnRecords& w, int security, int from, int to) {
  for (WarnHit& h : w.radarHits)
    if (h.nSecurity == security && h.nKind == from) h.nKind = (short)to;
}

// Kinds 24, 25, 38 and 39 repeat as long as one such hit is listed. For other kinds an equal
// volume or an equal price is enough: with 800 at 10.00 listed, 900 at 10.00 is refused and 900 at
// 10.01 passes.
bool SameAsListed(const WarnRecords& w, const WarnHit& hit) {
  for (const WarnHit& h : w.radarHits) {
    if (h.nSecurity != hit.nSecurity || h.nKind != hit.nKind) continue;
    int k = hit.nKind;
    if (k == 24 || k == 25 || k == 38 || k == 39) return true;
    if (h.dwVolume == hit.dwVolume || std::fabs(h.fPrice - hit.fPrice) < 0.0001) return true;
  }
  return false;
}

}  // namespace

// Only the last detector that fires decides the kind, so the order of the blocks is their
// priority. The states in st move on even when a later detector replaces the signal.
int RadarEngine::Detect(const WarnSettings& s, int security, const RadarQuote& q,
                        RadarState& st, WarnHit& hit) const {
  // Cleared before the early return, so that Add does not retag hits from the bits of an earlier
  // snapshot.
  st.ended = 0;
  if (q.last < 0.0001 || q.prevClose < 0.0001) return -1;
  double p0 = q.last > 0.0001 ? q.last : q.prevClose;
  // Recovers the price before the move: last 10.20 at a speed of 2 gives 10.00. With an unknown
  // speed p0 stays equal to last, and the tests that need p0 on the other side of a level cannot
  // fire.
  if (q.speed > -999 && q.speed < 999) p0 = p0 / (1 + q.speed * 0.01);
  double t = q.open > 0.0001 && q.last > 0.0001 ? q.tickChange : 0;
  double g, m;
  if (q.domestic) {
    g = 500;
    m = 100;
  } else {
    g = 50000;
    m = 1;
    if (q.classByte == 3 || q.classByte == 12) t = 0;
  }
  if (q.classByte == 2 && q.hCapital > 0.01) {
    g = std::max(50000.0, std::floor(s.fBigVolRatio * q.hCapital * 10000));
  } else if (q.classByte != 2 && q.circCapital > 1.0) {
    // The volume limit follows the circulating capital within bounds: a ratio of 0.5 gives 50000
    // for a capital of 1000, while a capital of 5 gives 250, raised to 500.
    g = std::clamp(std::floor((double)s.fBigVolRatio * q.circCapital * 100), 500.0, 100000.0);
  }
  hit = WarnHit{q.date, q.seconds, security, (float)q.last, (float)q.prevClose,
                (DWORD)q.tradeVol, (WORD)(q.tradeBits & 3), -1, 0};
  int k = -1;
  // With high and low equal, the last price would count as both extremes.
  if (std::fabs(q.high - q.low) > 0.0001) {
    if (s.nNewHigh && q.tradeVol > 1 && q.last > q.prevClose && std::fabs(q.last - q.high) < 0.0001)
      k = 11;
    if (s.nNewLow && q.tradeVol > 1 && q.last < q.prevClose && std::fabs(q.last - q.low) < 0.0001)
      k = 12;
  }
  if (!q.signalsOff && (s.nBigBuyOrder || s.nBigSellOrder)) {
    double diff = 0, sum = 0;
    bool bigBid = false, bigAsk = false;
    for (int i = 0; i < 5; ++i) {
      diff += q.bidVol[i] - q.askVol[i];
      sum += q.bidVol[i] + q.askVol[i];
      bigBid = bigBid || q.bidVol[i] >= 4 * g;
      bigAsk = bigAsk || q.askVol[i] >= 4 * g;
    }
    // Balance of the five levels in percent. Bids of 900 against asks of 300 give exactly 50,
    // which is not yet enough for a signal.
    double wv = sum > 0 ? 100 * diff / sum : 0;
    bool spread = std::fabs(q.ask[0] - q.bid[0]) > 0.0001;
    if (s.nBigBuyOrder) {
      if (st.book == 1) {
        // The snapshot after a signal only clears the state, so a standing big bid is reported on
        // alternate snapshots.
        st.book = 0;
      } else if (sum > 0 && wv > 50 && spread && q.ask[0] > 0.0001 && bigBid) {
        k = 0;
        st.book = 1;
      } else {
        st.book = 0;
      }
    }
    if (s.nBigSellOrder) {
      if (st.book == -1) {
        st.book = 0;
      } else if (sum > 0 && wv < -50 && spread && q.bid[0] > 0.0001 && bigAsk) {
        k = 1;
        st.book = -1;
      } else if (k != 0) {
        // Skipped when the buy block has just set kind 0, since its state 1 must last until the
        // next snapshot.
        st.book = 0;
      }
    }
  }
  if (s.nLowOpenRise) {
    // For a previous close of 10 the open must be 9.80 or lower and the price must pass 10.30 in
    // this move.
    double a = q.prevClose * 1.03;
    if (q.last >= a && p0 < a && q.prevClose * 0.98 >= q.open) k = 9;
  }
  if (s.nHighOpenFall) {
    double b = q.prevClose * 0.97;
    if (q.last <= b && p0 > b && q.prevClose * 1.02 <= q.open) k = 10;
  }
  if (s.nSingleTrade && q.stamp > 1 && q.tradeVol > 0 && q.prevClose > 1.0) {
    double r = s.fSingleRatio * q.prevClose;
    if (r < t) k = 7;
    if (r < -t) k = 8;
  }
  if (!q.signalsOff) {
    // The continuous signal alone also raises kind 5, because CheckContinuousVolume counts these
    // hits.
    if ((s.nBigVol || s.nContBigVol) && q.tradeVol >= g && q.tradeBits < 2) k = 5;
    if (s.nHugeAmount && q.tradeVol * m * q.last > s.fHugeAmount && q.tradeBits < 2) k = 6;
  }
  if (s.nAvgCross && std::fabs(p0 - q.prevClose) > 0.0001) {
    // The margin is the larger of 0.02 and 0.2 percent: an average of 5 needs more than 5.02, one
    // of 20 more than 20.04.
    if (q.last > std::max(q.avg + 0.02, q.avg * 1.002) && p0 + 0.0001 < q.avg)
      k = 24;
    else
      st.ended |= 1;
    if (q.avg > std::max(q.last + 0.02, q.last * 1.002) && q.avg + 0.0001 < p0)
      k = 25;
    else
      st.ended |= 2;
  }
  if (s.nFastRiseFall) {
    if (q.speed > 1.0 && q.speed < 999)
      k = 38;
    else
      st.ended |= 4;
    if (q.speed < -1.0 && q.speed > -999)
      k = 39;
    else
      st.ended |= 8;
  }
  if (s.nRiseBreak) {
    double u = (1 + (double)s.fRiseRatio) * q.prevClose;
    // On the first update a price already beyond the level counts as a break, as there is no
    // earlier snapshot to cross from.
    if (q.last >= u && (p0 < u || q.stamp < 2)) k = 3;
  }
  if (s.nFallBreak) {
    double d = (1 - (double)s.fFallRatio) * q.prevClose;
    if (q.last <= d && (p0 > d || q.stamp < 2)) k = 4;
  }
  if (!q.signalsOff && q.domestic) {
    // The limit state is updated even when the matching signals are switched off. State 0 leads to
    // 17, state 2 straight to 22, and a seal that persists gives no new signal.
    if (q.ask[0] < 0.0001 && q.bid[0] > 0.0001 && q.last > q.prevClose * 1.04) {
      if (st.limit == 0 && s.nUpLimitSealed) k = 17;
      if (st.limit == 2 && s.nUpLimitSealed) k = 22;
      st.limit = 1;
    } else if (q.ask[0] > 0.0001 && q.bid[0] < 0.0001 && q.last > 0.0001 &&
               q.last < q.prevClose * 0.96) {
      if (st.limit == 0 && s.nDownLimitSealed) k = 18;
      if (st.limit == 1 && s.nDownLimitSealed) k = 21;
      st.limit = 2;
    } else if (std::fabs(q.ask[0] - q.bid[0]) > 0.0001) {
      if (st.limit == 1 && s.nUpLimitOpened) k = 19;
      if (st.limit == 2 && s.nDownLimitOpened) k = 20;
      // Reached only when the first bid and ask differ; equal prices leave the former state
      // standing.
      st.limit = 0;
    }
  }
  if (k >= 0 && s.bRadarOnce && q.once) k = -1;
  return k;
}

int RadarEngine::Add(WarnRecords& w, int security, const RadarQuote& q, RadarState& st) {
  const WarnSettings& s = w.settings;
  WarnHit hit;
  int k = Detect(s, security, q, st, hit);
  // Row i belongs to bit i of ended: bit 2 turns listed hits of kind 38 into 40. This is done
  // before the return for "no signal", since a signal can end without a new one.
  static const int kEnded[4][2] = {{24, 30}, {25, 31}, {38, 40}, {39, 41}};
  for (int i = 0; i < 4; ++i)
    if (st.ended & (1u << i)) Retag(w, security, kEnded[i][0], kEnded[i][1]);
  if (k < 0) return -1;
  hit.nKind = (short)k;
  if (SameAsListed(w, hit)) return -1;
  // The kind may just have become 23, so the hit is compared with the list a second time.
  if (s.nContBigVol && CheckContinuousVolume(s, hit) && SameAsListed(w, hit)) return -1;
  AddRadarHit(w, hit);
  // The hit is already listed here; with the single big-volume signal off the caller still gets
  // -1.
  if (!s.nBigVol && hit.nKind == 5) return -1;
  return hit.nStatus;
}

// Counts the security's kind 5 hits back from the newest, the present one included. With 2 minutes
// and 3 hits, seconds 36000, 36050 and 36110 make the third hit kind 23.
bool RadarEngine::CheckContinuousVolume(const WarnSettings& s, WarnHit& hit) {
  if (hit.nKind != 5) return false;
  m_recent.push_back(hit);
  long n = s.nContMinutes;
  long keep = std::max(n, 5L) * 60;
  while (!m_recent.empty() && hit.lSeconds - m_recent.front().lSeconds > keep)
    m_recent.pop_front();
  int count = 0;
  for (auto it = m_recent.rbegin(); it != m_recent.rend(); ++it) {
    if (hit.lSeconds - it->lSeconds > n * 60) break;
    if (it->nSecurity == hit.nSecurity && it->nKind == 5 && it->nStatus == hit.nStatus) ++count;
  }
  if (count < s.nContHits) return false;
  // Uses up the counted entries, so the next run starts from zero. The queue holds copies, hence
  // hit itself is changed separately.
  for (WarnHit& e : m_recent)
    if (e.nSecurity == hit.nSecurity && (e.nKind == 5 || e.nKind == 23)) e.nKind = -1;
  hit.nKind = 23;
  return true;
}
