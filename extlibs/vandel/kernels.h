// The column functions of the language: each one tight loop over n bars of doubles, NaN being an
// invalid value. Windowed statistics count valid inputs only; recursive filters skip invalid bars.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "extlibs/vandel/bigalloc.h"

namespace vandel {

// A StopAllCalc: hit once the engine's stop counter left the value the run started with. The
// kernels that take one look at it inside every phase that may cost more than O(1) a bar at once
// (a sort, a tree, a window rebuilt, the bars of a kernel costing more than O(1) each), at least
// every 4,096 steps, and then return with their output unfinished.
struct Stop {
  const std::atomic<uint32_t>* counter = nullptr;
  uint32_t epoch = 0;
  bool Hit() const { return counter && counter->load(std::memory_order_relaxed) != epoch; }
};

// State carried from one range of bars to the next by the kernels that run in ranges. In those
// kernels x and out point at the range's first bar s; len bars follow.
struct SmoothState {
  bool started = false;
  double y = 0;
};
// A window's sum kept as two parts: the older values as sums of their suffixes (built when the
// newer part moves over), the newer values as one running sum. Every window sum then adds only
// values inside the window.
struct SumState {
  BigVector<double> ring;    // the last N valid values, oldest at head once full
  BigVector<double> suffix;  // per ring slot of the older part: the sum from it to the part's end
  int head = 0;
  int front = 0;       // the oldest value's slot
  int frontCount = 0;  // values of the older part still in the window
  long count = 0;      // valid values seen
  double back = 0;     // sum of the newer part (or, for N = 0, of all values)
};
struct RefState {
  BigVector<double> tail;  // the last N values before the range, at (bar mod N)
};

// Storage the tree kernels (AVEDEV, MA, SUM over windows given as a series) keep from one call to
// the next, so that a calculation as long as one before allocates nothing (and a stopped one
// gives nothing back to the system on its way out).
struct KernelScratch {
  BigVector<uint64_t> keys, keys2;
  BigVector<int> at, at2, rank;
  BigVector<double> values, sorted, tree, tree2;
};

// The window length a number names: trunc(N), -1 when N is invalid or negative; longer than the
// bars it is bars + 1.
inline int WindowLength(double n, int bars) {
  if (!(n >= 0)) return -1;
  const double t = n + 1e-7;
  if (t >= bars + 1.0) return bars + 1;
  return static_cast<int>(t);  // truncation is the floor for t >= 0
}

// N bars back; N = 0 copies x.
void KRefRange(const double* x, int s, int len, int n, double N, RefState& st, double* out);
void KRefV(const double* x, const double* N, int n, double* out);
void KRefX(const double* x, int n, double N, double* out);           // N bars ahead
void KRefXV(const double* x, const double* N, int n, double* out);

// SUM (mean false) or MA (mean true), continuing st.
void KSumRange(const double* x, int s, int len, int n, double N, bool mean, SumState& st, double* out,
               const Stop& stop);
void KMaV(const double* x, const double* N, int n, double* out, const Stop& stop, KernelScratch& scratch);
// y = a x + (1 - a) y', y0 = x0, continuing st. Ranges that start at a multiple of 4 give the
// values of one run over all bars, bit for bit.
void KSmoothRange(const double* x, int s, int len, double alpha, SmoothState& st, double* out);
// Two filters of the same series at once (one in each lane of a pair of doubles): the values of
// two KSmoothRange calls, bit for bit.
void KSmoothPairRange(const double* x, int s, int len, double a1, double a2, SmoothState& st1,
                      SmoothState& st2, double* o1, double* o2);
double EmaAlpha(double N);            // 2 / (N + 1), NaN for N < 1
double SmaAlpha(double N, double M);  // M / N, NaN unless 0 < M <= N
void KDma(const double* x, const double* a, int n, double* out);
void KWma(const double* x, int n, double N, double* out, const Stop& stop);

void KExtreme(const double* x, int n, double N, bool isMax, double* out);           // HHV, LLV
void KExtremeV(const double* x, const double* N, int n, bool isMax, double* out, const Stop& stop);
void KExtremeBars(const double* x, int n, double N, bool isMax, double* out);       // HHVBARS, LLVBARS

// N = 0: all
void KSumV(const double* x, const double* N, int n, double* out, const Stop& stop, KernelScratch& scratch);
void KCount(const double* x, int n, double N, double* out);
void KCountV(const double* x, const double* N, int n, double* out);
void KEvery(const double* x, int n, double N, bool every, double* out);  // EVERY, EXIST

void KBarsLast(const double* x, int n, double* out);
void KBarsCount(const double* x, int n, double* out);
void KCross(const double* a, const double* b, int n, double* out);
void KFilter(const double* x, int n, double N, double* out);
void KValueWhen(const double* c, const double* x, int n, double* out);
void KConstLast(const double* x, int n, double* out);
void KBackSet(const double* x, int n, double N, double* out);

// kind: 0 STD (sample), 1 STDP, 2 VAR (sample), 3 VARP.
void KDeviation(const double* x, int n, double N, int kind, double* out, const Stop& stop);
void KAveDev(const double* x, int n, double N, double* out, const Stop& stop, KernelScratch& scratch);
// SLOPE, FORCAST
void KRegression(const double* x, int n, double N, bool forecast, double* out, const Stop& stop);

void KSar(const double* h, const double* l, const double* c, int n, double N, double S, double M,
          double* out);
void KZig(const double* x, int n, double N, double* out);
// The M-th latest ZIG peak (or trough) at or before each bar: its value, or its distance in bars.
void KTurn(const double* x, int n, double N, double M, bool peak, bool bars, double* out);

}  // namespace vandel
