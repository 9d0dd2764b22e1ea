// Batches of probes over the list under test, the ranking and the rows of the speed test.
#include "login/hostspeedtest.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "comm/hostlist.h"

namespace {

// Probes the hosts of one list in batches and turns the measured figures into ranked display rows.
// The progress of a test lives in the shared g_HostSpeed table, not in the object: RunBatch marks
// the hosts it started and its next call skips them, so it is called again until it returns 0.
// Ranking scores the whole list from that table, and Rows filters the ranking by area and formats
// it. Reset comes before a fresh test, else hosts already marked are passed over.
constexpr int kMaxCapacity = 500000;

const HostList& List(int kind) { return g_HostLists[kind]; }

}  // namespace

// With capacity 1000, load 850, delay 100 and weight 20, f is 85, g10 is 800 + 1700 = 2500, g is
// 250 and the score is 80 x 250 / 100 = 200.
int SpeedScore(const HostSpeedEntry& e, int weight, int* loadPercent) {
  if (loadPercent) *loadPercent = 0;
  if (e.capacity < 1 || e.capacity > kMaxCapacity || e.load < 0 || e.load > kMaxCapacity ||
      e.delay < 0 || e.delay == kProbeUnmeasured)
    return kSpeedFailedScore;
  long long f = (long long)e.load * 100 / e.capacity;
  if (loadPercent) *loadPercent = (int)f;
  long long d = e.delay;
  // Tenths in integers, so that trunc(g) is exact (0.7 x 30 is not 21 in binary floating point).
  long long g10 = f >= 91 ? 7 * d + 30 * f : f >= 81 ? 8 * d + 20 * f : 9 * d + 10 * f;
  long long g = g10 / 10;
  // The clamp keeps 100 - w from turning negative; a weight of 100 gives score 0 whatever the
  // delay.
  int w = weight < 0 ? 0 : weight > 100 ? 100 : weight;
  long long score = (100 - w) * g / 100;
  // Capped one below the failed score, because Rows tells a failed host by that exact value.
  return score >= kSpeedFailedScore ? kSpeedFailedScore - 1 : (int)score;
}

const char* SpeedRating(int score) {
  if (score < 50) return "(非常好)";
  if (score < 100) return "(较好)";
  if (score < 300) return "(一般)";
  if (score < 500) return "(较慢)";
  return "(非常慢)";
}

void InsertRanked(std::vector<SpeedRankItem>* ranking, const SpeedRankItem& item) {
  auto it = ranking->begin();
  while (it != ranking->end() && it->score <= item.score) ++it;
  ranking->insert(it, item);
}

CHostSpeedTest::CHostSpeedTest(int listKind, int areaCount, int area)
    : m_kind(listKind), m_areaCount(areaCount), m_area(area) {}

bool CHostSpeedTest::ServesArea(int host) const {
  return IsAreaInList(m_areaCount, m_area, List(m_kind).Hosts[host].Areas) != 0;
}

void CHostSpeedTest::Reset() {
  const HostList& l = List(m_kind);
  for (int i = 0; i < l.nCount && i < kMaxListHosts; ++i) {
    ResetHostSpeed(i);
    g_HostSpeed[i].probed = 0;
  }
}

int CHostSpeedTest::RunBatch() {
  if (g_bSpeedTestRunning) return -1;
  g_bSpeedTestRunning = 1;
  const HostList& l = List(m_kind);
  std::vector<int> started;
  for (int i = 0; i < l.nCount && i < kMaxListHosts && (int)started.size() < kSpeedBatch; ++i) {
    if (g_HostSpeed[i].probed || !ServesArea(i)) continue;
    ResetHostSpeed(i);
    // A host whose probe does not start is neither counted nor marked here, so the next batch
    // tries it again.
    if (!StartHostProbe(m_kind, i)) continue;
    started.push_back(i);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Marked whatever the outcome: a silent host is not probed twice, and Rows can show it as timed
  // out.
  for (int i : started) g_HostSpeed[i].probed = 1;
  if (!started.empty()) {
    std::vector<int> waiting = started;
    // A round lasts until at least one probe ends. With at most eight probes, eight rounds are
    // enough for them to end one by one, in at most about 16 seconds.
    for (int round = 0; round < kSpeedWaitRounds && !waiting.empty(); ++round) {
      auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSpeedWaitRoundMs);
      bool ended = false;
      while (!ended && std::chrono::steady_clock::now() < until) {
        for (size_t k = 0; k < waiting.size();) {
          if (!HostProbeRunning(waiting[k])) {
            waiting.erase(waiting.begin() + (ptrdiff_t)k);
            ended = true;
          } else {
            ++k;
          }
        }
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (!ended) break;   // a round without an end is the time-out
    }
    for (int i = 0; i < l.nCount && i < kMaxListHosts; ++i) FinishHostProbe(i, kSpeedUnfinishedWaitMs);
  }
  g_bSpeedTestRunning = 0;
  return (int)started.size();
}

std::vector<SpeedRankItem> CHostSpeedTest::Ranking() const {
  const HostList& l = List(m_kind);
  std::vector<SpeedRankItem> ranking;
  for (int i = 0; i < l.nCount && i < kMaxListHosts; ++i) {
    SpeedRankItem item;
    item.host = i;
    // Hosts not yet probed or outside the area are ranked too; an unmeasured delay gives them the
    // failed score, which puts them last.
    item.score = SpeedScore(GetHostSpeed(i), l.Hosts[i].nWeight, &item.loadPercent);
    InsertRanked(&ranking, item);
  }
  return ranking;
}

std::vector<SpeedRow> CHostSpeedTest::Rows() const {
  const HostList& l = List(m_kind);
  std::vector<SpeedRow> rows;
  for (const SpeedRankItem& item : Ranking()) {
    if (!ServesArea(item.host)) continue;
    const HostInfo& h = l.Hosts[item.host];
    HostSpeedEntry e = GetHostSpeed(item.host);
    SpeedRow r;
    r.host = item.host;
    r.text[0] = h.Name;
    r.text[1] = std::to_string(h.nWeight);
    if (item.score == kSpeedFailedScore) {
      r.text[2] = r.text[3] = "--";
      r.text[4] = g_HostSpeed[item.host].probed ? "连接超时" : "--";
      r.image = 2;
    } else {
      r.text[2] = std::to_string(e.delay);
      r.text[3] = std::to_string(item.loadPercent);
      r.text[4] = std::to_string(item.score) + SpeedRating(item.score);
      r.image = 1;
    }
    rows.push_back(r);
  }
  return rows;
}
