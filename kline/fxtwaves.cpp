#include "kline/fxtwaves.h"

#include <algorithm>
#include <cmath>

#include "extlibs/vandel/vandel.h"

namespace {
constexpr float kSarStep = 0.02f, kSarMax = 0.2f;
}  // namespace

float CWaveAnalysis::High(int i) const { return m_pBars[i].fHigh; }
float CWaveAnalysis::Low(int i) const { return m_pBars[i].fLow; }

int CWaveAnalysis::TakeNode() {
  int i;
  if (!m_FreeNodes.empty()) {
    i = m_FreeNodes.back();
    m_FreeNodes.pop_back();
  } else {
    i = (int)m_Nodes.size();
    m_Nodes.emplace_back();
  }
  m_Nodes[(size_t)i] = WaveNode{};
  return i;
}

void CWaveAnalysis::ReleaseNode(int i) {
  m_Nodes[(size_t)i] = WaveNode{};
  m_FreeNodes.push_back(i);
}

int CWaveAnalysis::TakeWave() {
  int i;
  if (!m_FreeWaves.empty()) {
    i = m_FreeWaves.back();
    m_FreeWaves.pop_back();
  } else {
    i = (int)m_Waves.size();
    m_Waves.emplace_back();
  }
  m_Waves[(size_t)i] = WaveRec{};
  return i;
}

void CWaveAnalysis::Reset() {
  for (int w = m_nFirstWave; w >= 0;) {
    const int nextWave = m_Waves[(size_t)w].next;
    for (int n = m_Waves[(size_t)w].first; n >= 0;) {
      const int nextNode = m_Nodes[(size_t)n].next;
      ReleaseNode(n);
      n = nextNode;
    }
    m_Waves[(size_t)w] = WaveRec{};
    m_FreeWaves.push_back(w);
    w = nextWave;
  }
  m_nFirstWave = -1;
}

void CWaveAnalysis::Free() {
  Reset();
  std::vector<WaveNode>().swap(m_Nodes);
  std::vector<int>().swap(m_FreeNodes);
  std::vector<WaveRec>().swap(m_Waves);
  std::vector<int>().swap(m_FreeWaves);
}

int CWaveAnalysis::LastNode(int wave) const {
  int n = m_Waves[(size_t)wave].first;
  while (n >= 0 && m_Nodes[(size_t)n].next >= 0) n = m_Nodes[(size_t)n].next;
  return n;
}

int CWaveAnalysis::AppendNode(int wave, int bar, int seq, float value) {
  const int last = LastNode(wave);
  const int i = TakeNode();
  WaveNode& node = m_Nodes[(size_t)i];
  node.bar = bar;
  node.seq = seq;
  node.value = value;
  node.prev = last;
  if (last >= 0) m_Nodes[(size_t)last].next = i;
  else m_Waves[(size_t)wave].first = i;
  ++m_Waves[(size_t)wave].count;
  return i;
}

void CWaveAnalysis::RemoveNode(int wave, int i) {
  WaveNode& n = m_Nodes[(size_t)i];
  if (n.prev >= 0) m_Nodes[(size_t)n.prev].next = n.next;
  else m_Waves[(size_t)wave].first = n.next;
  if (n.next >= 0) m_Nodes[(size_t)n.next].prev = n.prev;
  --m_Waves[(size_t)wave].count;
  ReleaseNode(i);
}

std::vector<int> CWaveAnalysis::NodeBars(int wave) const {
  std::vector<int> out;
  for (int n = m_Waves[(size_t)wave].first; n >= 0; n = m_Nodes[(size_t)n].next)
    out.push_back(m_Nodes[(size_t)n].bar);
  return out;
}

void CWaveAnalysis::Analyse(const CalcBarRecord* bars, int n, int minLength) {
  SetBars(bars, n);
  if (!FindSarTurns()) return;
  SnapWaveNodes();
  for (int round = 0; round < 4; ++round) {
    MergeShortSwings(minLength);
    if (round < 3) {
      SnapWaveNodes();
      SnapNodesForward();
    }
  }
  SplitWaves();
}

bool CWaveAnalysis::FindSarTurns() {
  Reset();
  const int n = m_nBars;
  if (n < 5) return false;
  const int wave = TakeWave();
  m_nFirstWave = wave;
  m_Waves[(size_t)wave].type = 1;
  int lowest = 0;
  for (int i = 1; i < 4; ++i)
    if (Low(i) < Low(lowest)) lowest = i;
  int seq = 0;
  AppendNode(wave, lowest, seq++, Low(lowest));
  // Stop S, extreme E and factor F of the walk, starting rising.
  float s = Low(lowest), e = High(0), f = kSarStep;
  bool rising = true;
  for (int i = 4; i < n; ++i) {
    if (rising) {
      if (Low(i) >= s) {
        if (High(i) > e) {
          e = High(i);
          f = std::min(f + kSarStep, kSarMax);
        }
        s = std::min({s + (e - s) * f, Low(i - 1), Low(i)});
      } else {
        AppendNode(wave, i, seq++, High(i));
        s = std::max({High(i - 1), High(i), e + (Low(i) - e) * kSarStep});
        e = Low(i);
        f = kSarStep;
        rising = false;
      }
    } else {
      if (High(i) <= s) {
        if (Low(i) < e) {
          e = Low(i);
          f = std::min(f + kSarStep, kSarMax);
        }
        s = std::max({s + (e - s) * f, High(i - 1), High(i)});
      } else {
        AppendNode(wave, i, seq++, Low(i));
        s = std::min({Low(i - 1), Low(i), e + (High(i) - e) * kSarStep});
        e = High(i);
        f = kSarStep;
        rising = true;
      }
    }
  }
  return true;
}

void CWaveAnalysis::SnapWaveNodes() {
  const int wave = m_nFirstWave;
  if (wave < 0) return;
  const int n = m_nBars;
  int last = LastNode(wave);
  if (last < 0) return;
  if (m_Nodes[(size_t)last].bar < n - 1) {
    const int seq = m_Nodes[(size_t)last].seq + 1;
    last = AppendNode(wave, n - 1, seq, (seq & 1) ? High(n - 1) : Low(n - 1));
  }
  for (int k = last; k >= 0 && m_Nodes[(size_t)k].prev >= 0; k = m_Nodes[(size_t)k].prev) {
    WaveNode& node = m_Nodes[(size_t)k];
    const int from = m_Nodes[(size_t)node.prev].bar + 1;
    int best = node.bar;
    for (int b = node.bar; b >= from; --b) {
      if (IsPeak(node) ? High(b) > High(best) : Low(b) < Low(best)) best = b;
    }
    node.bar = best;
    node.value = IsPeak(node) ? High(best) : Low(best);
  }
  const int first = m_Waves[(size_t)wave].first;
  const int second = first >= 0 ? m_Nodes[(size_t)first].next : -1;
  if (second >= 0 && !IsPeak(m_Nodes[(size_t)first]) &&
      m_Nodes[(size_t)first].value > m_Nodes[(size_t)second].value) {
    const int bar = m_Nodes[(size_t)first].bar;
    RemoveNode(wave, first);
    m_Nodes[(size_t)second].bar = bar;
    m_Nodes[(size_t)second].value = High(bar);
    m_Waves[(size_t)wave].type = 2;
  }
}

void CWaveAnalysis::SnapNodesForward() {
  const int wave = m_nFirstWave;
  if (wave < 0) return;
  for (int k = m_Waves[(size_t)wave].first; k >= 0; k = m_Nodes[(size_t)k].next) {
    WaveNode& node = m_Nodes[(size_t)k];
    if (node.next < 0) break;
    const int to = m_Nodes[(size_t)node.next].bar - 1;
    int best = node.bar;
    for (int b = node.bar; b <= to; ++b) {
      if (IsPeak(node) ? High(b) > High(best) : Low(b) < Low(best)) best = b;
    }
    node.bar = best;
    node.value = IsPeak(node) ? High(best) : Low(best);
  }
}

void CWaveAnalysis::MergeShortSwings(int minLength) {
  for (int wave = m_nFirstWave; wave >= 0; wave = m_Waves[(size_t)wave].next) {
    if (m_Waves[(size_t)wave].count < 2) continue;
    int node = m_Waves[(size_t)wave].first;
    while (node >= 0 && m_Nodes[(size_t)node].next >= 0) {
      const WaveNode& a = m_Nodes[(size_t)node];
      const int next = a.next;
      const WaveNode& b = m_Nodes[(size_t)next];
      const int prev = a.prev;
      const bool inverted = IsPeak(a) ? a.value < b.value : a.value > b.value;
      if (inverted && prev >= 0) {
        RemoveNode(wave, next);
        RemoveNode(wave, node);
        node = prev;
        continue;
      }
      const int after = b.next;
      if (b.bar - a.bar < minLength && prev >= 0 && after >= 0) {
        const float av = a.value, afterValue = m_Nodes[(size_t)after].value;
        const bool dropNode = IsPeak(a) ? !(av > afterValue) : !(av < afterValue);
        if (dropNode) {
          RemoveNode(wave, next);
          RemoveNode(wave, node);
          node = prev;
        } else {
          RemoveNode(wave, after);
          RemoveNode(wave, next);
        }
        continue;
      }
      node = next;
    }
  }
}

void CWaveAnalysis::SplitWaves() {
  int wave = m_nFirstWave;
  if (wave < 0) return;
  int q = m_Waves[(size_t)wave].first;
  while (q >= 0) {
    const WaveNode& nq = m_Nodes[(size_t)q];
    const int r = nq.next;
    if (r < 0) break;
    const bool rising = m_Waves[(size_t)wave].type == 1;
    // q is a trough of a rising wave or a peak of a falling one.
    if (IsPeak(nq) == rising) {
      q = r;
      continue;
    }
    const int t = m_Nodes[(size_t)r].next;
    const int u = t >= 0 ? m_Nodes[(size_t)t].next : -1;
    bool split = false;
    if (t >= 0) {
      const float qv = nq.value, rv = m_Nodes[(size_t)r].value, tv = m_Nodes[(size_t)t].value;
      if (rising) split = tv < qv || (u >= 0 && rv > m_Nodes[(size_t)u].value);
      else split = tv > qv || (u >= 0 && rv < m_Nodes[(size_t)u].value);
    }
    if (!split) {
      q = r;
      continue;
    }
    // The old wave ends with a copy of r; the new one, of the other type, starts at r.
    const int copy = TakeNode();
    m_Nodes[(size_t)copy] = m_Nodes[(size_t)r];
    m_Nodes[(size_t)copy].prev = q;
    m_Nodes[(size_t)copy].next = -1;
    m_Nodes[(size_t)q].next = copy;
    m_Nodes[(size_t)r].prev = -1;
    const int fresh = TakeWave();
    WaveRec& nw = m_Waves[(size_t)fresh];
    nw.type = rising ? 2 : 1;
    nw.first = r;
    nw.prev = wave;
    m_Waves[(size_t)wave].next = fresh;
    int count = 0;
    for (int k = m_Waves[(size_t)wave].first; k >= 0; k = m_Nodes[(size_t)k].next) ++count;
    const int total = m_Waves[(size_t)wave].count + 1;   // the copy joined the old wave
    m_Waves[(size_t)wave].count = count;
    nw.count = total - count;
    wave = fresh;
    q = r;
  }
  // A third swing smaller than the first: nodes 4 and 5 go.
  for (int w = m_nFirstWave; w >= 0; w = m_Waves[(size_t)w].next) {
    if (m_Waves[(size_t)w].count <= 5) continue;
    int nodes[5];
    int k = m_Waves[(size_t)w].first;
    for (int j = 0; j < 5; ++j, k = m_Nodes[(size_t)k].next) nodes[j] = k;
    const float first = std::fabs(m_Nodes[(size_t)nodes[1]].value - m_Nodes[(size_t)nodes[0]].value);
    const float third = std::fabs(m_Nodes[(size_t)nodes[3]].value - m_Nodes[(size_t)nodes[2]].value);
    if (third < first) {
      RemoveNode(w, nodes[4]);
      RemoveNode(w, nodes[3]);
    }
  }
}
