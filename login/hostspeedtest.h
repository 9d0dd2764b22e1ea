// The host speed test's core: the hosts of a list probed in batches of at most eight (each probe
// a thread of the connections' probes, writing only its entry of the speed table), the ranking by
// a combined score of delay, load and the host's configured weight, and the rows shown.
#pragma once

#include <string>
#include <vector>

#include "comm/hostprobe.h"

constexpr int kSpeedBatch = 8;
constexpr DWORD kSpeedWaitRoundMs = 2000;
constexpr int kSpeedWaitRounds = 8;
constexpr DWORD kSpeedUnfinishedWaitMs = 300;
constexpr int kSpeedFailedScore = kProbeUnmeasured;

struct SpeedRankItem {
  int host;          // index in the list
  int loadPercent;   // load x 100 / capacity
  int score;         // kSpeedFailedScore for a failed host
};

// The score of a measured entry with the host's weight (percent): g is delay x 0.7 + 3F from a
// load of 91 % on, delay x 0.8 + 2F from 81 % to 90 %, delay x 0.9 + F below; the score is the
// integer part of (100 - weight) x trunc(g) / 100. A failed host (capacity outside 1..500000,
// load outside 0..500000 or no delay) scores kSpeedFailedScore.
int SpeedScore(const HostSpeedEntry& e, int weight, int* loadPercent);
// The rating text of a score: "(非常好)" below 50 ... "(非常慢)" from 500 on.
const char* SpeedRating(int score);
// Inserts the item before the first with a greater score (equal scores keep their order).
void InsertRanked(std::vector<SpeedRankItem>* ranking, const SpeedRankItem& item);

// One row of the ranking: the five column texts (GB) and the image (1 measured, 2 failed).
struct SpeedRow {
  int host = 0;
  std::string text[5];
  int image = 2;
};

class CHostSpeedTest {
 public:
  // The list under test (a HostListKind) and the user's network area for the area test.
  CHostSpeedTest(int listKind, int areaCount, int area);
  // Resets the entries of every host of the list (probed 0, load -1, delay unmeasured).
  void Reset();
  // One batch, as the test thread runs it (g_bSpeedTestRunning set meanwhile): probes of at most
  // eight unprobed hosts that serve the area, waited for, then ended. Returns the number started;
  // 0 means the test is over. -1 when another test thread runs.
  int RunBatch();
  // The ranking of the list's hosts (every host in list order, inserted by score).
  std::vector<SpeedRankItem> Ranking() const;
  // The rows shown: the ranked hosts that serve the area.
  std::vector<SpeedRow> Rows() const;
  int ListKind() const { return m_kind; }

 private:
  bool ServesArea(int host) const;
  int m_kind;
  int m_areaCount;
  int m_area;
};
