// The wave analysis of formulas flagged 0x100: turning points of the price found by a parabolic
// stop-and-reverse walk, snapped to the true highs and lows, thinned by a minimum swing length
// and cut into rising and falling waves. Nodes and waves come from pools of released records, so
// a repaint allocates nothing once the pools have grown; records are linked by index (-1: none).
#pragma once

#include <cstddef>
#include <vector>

struct CalcBarRecord;

struct WaveNode {
  int bar = 0;
  int seq = 0;        // even a trough, odd a peak
  float value = 0;
  int prev = -1, next = -1;
};

struct WaveRec {
  int type = 0;       // 1 rising, 2 falling
  int count = 0;
  int first = -1;
  int prev = -1, next = -1;
};

class CWaveAnalysis {
 public:
  // The waves of n bars with swings of at least minLength bars; none below 5 bars.
  void Analyse(const CalcBarRecord* bars, int n, int minLength);
  // Every wave and node back to its pool.
  void Reset();
  // Reset, then the pools' storage released.
  void Free();

  int FirstWave() const { return m_nFirstWave; }
  const WaveRec& Wave(int i) const { return m_Waves[(size_t)i]; }
  const WaveNode& Node(int i) const { return m_Nodes[(size_t)i]; }
  // The bars of a wave's nodes in order (for the tests and the drawing).
  std::vector<int> NodeBars(int wave) const;
  // Records allocated so far (pool growth).
  size_t Allocated() const { return m_Nodes.capacity() + m_Waves.capacity(); }

  // The steps, in the order Analyse runs them, on the bars set.
  void SetBars(const CalcBarRecord* bars, int n) {
    m_pBars = bars;
    m_nBars = bars ? n : 0;
  }
  bool FindSarTurns();
  void SnapWaveNodes();
  void SnapNodesForward();
  void MergeShortSwings(int minLength);
  void SplitWaves();

 private:
  int TakeNode();
  void ReleaseNode(int i);
  int TakeWave();
  int AppendNode(int wave, int bar, int seq, float value);
  int LastNode(int wave) const;
  // Unlinks node i from its wave (the wave's first when it heads it).
  void RemoveNode(int wave, int i);
  float High(int i) const;
  float Low(int i) const;
  static bool IsPeak(const WaveNode& n) { return (n.seq & 1) != 0; }

  const CalcBarRecord* m_pBars = nullptr;
  int m_nBars = 0;
  std::vector<WaveNode> m_Nodes;
  std::vector<int> m_FreeNodes;
  std::vector<WaveRec> m_Waves;
  std::vector<int> m_FreeWaves;
  int m_nFirstWave = -1;
};
