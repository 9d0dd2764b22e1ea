// Column functions. Windows hold the last N valid values (a gap neither resets nor shortens them).
// Window sums and moments are composed only of the values inside the window (sliding aggregates,
// trees of partial sums), never by taking a leaving value off a running total, so a huge value
// leaves no rounding behind once it left.
#include "extlibs/vandel/kernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

#include "extlibs/vandel/pointwise.h"

namespace vandel {

namespace {

// NaN and the infinities are invalid inputs.
inline bool Bad(double v) { return !Ok(v); }

void FillNaN(int n, double* out) { std::fill(out, out + n, kNaN); }

// Bars between two looks at a stop request inside the long kernels.
constexpr int kStopStride = 4096;
inline bool Stopped(const Stop& stop, int i) { return (i & (kStopStride - 1)) == 0 && stop.Hit(); }

// The last N valid values, oldest first through At(0).
class Window {
 public:
  explicit Window(int n) : buf_(std::max(n, 1)), n_(n) {}  // values are read once pushed
  // Adds v; returns the value that left (NaN while not yet full).
  double Push(double v) {
    double out = kNaN;
    if (count_ >= n_) out = buf_[head_];
    buf_[head_] = v;
    if (++head_ == n_) head_ = 0;
    ++count_;
    return out;
  }
  bool Full() const { return count_ >= n_; }
  double At(int k) const {  // k-th oldest of a full window
    int j = head_ + k;
    return buf_[j >= n_ ? j - n_ : j];
  }

 private:
  BigVector<double> buf_;
  int n_;
  int head_ = 0;
  long count_ = 0;
};

// Count, mean, sum of squared deviations and co-moment with the position (x = 0 at the oldest
// value) of consecutive values; joined older part first (the pairwise forms of the moments).
struct Moments {
  int n = 0;
  double m = 0, q = 0, c = 0;
};

class MomentOps {
 public:
  explicit MomentOps(int k) : inv_(k + 1) {
    for (int j = 1; j <= k; ++j) inv_[j] = 1.0 / j;
  }
  static Moments One(double y) { return {1, y, 0, 0}; }
  Moments Join(const Moments& a, const Moments& b) const {
    if (a.n == 0) return b;
    if (b.n == 0) return a;
    const int n = a.n + b.n;
    const double d = b.m - a.m, ab = static_cast<double>(a.n) * b.n;
    return {n, a.m + d * (b.n * inv_[n]), a.q + b.q + d * d * ab * inv_[n],
            a.c + b.c + d * ab * 0.5};
  }

 private:
  std::vector<double> inv_;  // 1 / j for the counts a window can hold
};

// The moments of the last k values as two stacks: the older part as the moments of its suffixes,
// the newer part as one running aggregate; amortised O(1) per value. The flip that rebuilds the
// older part costs O(k) at once and looks at the stop on its way.
class SlidingMoments {
 public:
  SlidingMoments(int k, const Stop& stop) : ops_(k), ring_(k), suffix_(k), k_(k), stop_(stop) {}
  // false when stopped during a flip (the window is then of no use).
  bool Push(double y) {
    if (count_ >= k_) {
      if (frontCount_ == 0 && !Flip()) return false;
      if (++front_ == k_) front_ = 0;
      --frontCount_;
    }
    ring_[head_] = y;
    if (++head_ == k_) head_ = 0;
    back_ = ops_.Join(back_, MomentOps::One(y));
    ++count_;
    return true;
  }
  bool Full() const { return count_ >= k_; }
  Moments Value() const { return frontCount_ ? ops_.Join(suffix_[front_], back_) : back_; }

 private:
  // The whole window becomes the older part.
  bool Flip() {
    Moments acc;
    for (int j = k_; j-- > 0;) {
      if (Stopped(stop_, j)) return false;
      int p = head_ + j >= k_ ? head_ + j - k_ : head_ + j;
      acc = ops_.Join(MomentOps::One(ring_[p]), acc);
      suffix_[p] = acc;
    }
    front_ = head_;
    frontCount_ = k_;
    back_ = Moments{};
    return true;
  }

  MomentOps ops_;
  BigVector<double> ring_;
  BigVector<Moments> suffix_;
  int k_;
  const Stop& stop_;
  int head_ = 0, front_ = 0, frontCount_ = 0;
  long count_ = 0;
  Moments back_;
};

// Sums over ranges of leaves, each built only from the leaves inside the range, in storage given
// to it. Building looks at the stop every kStopStride nodes (false when stopped).
class SumTree {
 public:
  explicit SumTree(BigVector<double>& t) : t_(t) {}
  bool Init(size_t leaves, const Stop& stop) {
    Size(leaves);
    return Zero(0, 2 * p_, stop);
  }
  bool Build(const BigVector<double>& v, const Stop& stop) {
    Size(v.size());
    for (size_t i = 0; i < v.size(); i += kStopStride) {
      if (stop.Hit()) return false;
      const size_t e = std::min(v.size(), i + kStopStride);
      std::copy(v.begin() + i, v.begin() + e, t_.begin() + p_ + i);
    }
    if (!Zero(p_ + v.size(), 2 * p_, stop)) return false;
    for (size_t i = p_ - 1; i > 0; --i) {
      if ((i & (kStopStride - 1)) == 0 && stop.Hit()) return false;
      t_[i] = t_[2 * i] + t_[2 * i + 1];
    }
    return true;
  }
  void Set(size_t leaf, double v) {
    size_t i = leaf + p_;
    t_[i] = v;
    for (i >>= 1; i > 0; i >>= 1) t_[i] = t_[2 * i] + t_[2 * i + 1];
  }
  double Sum(size_t l, size_t r) const {  // leaves l..r-1
    double a = 0, b = 0;
    for (l += p_, r += p_; l < r; l >>= 1, r >>= 1) {
      if (l & 1) a += t_[l++];
      if (r & 1) b = t_[--r] + b;
    }
    return a + b;
  }
  double All() const { return t_[1]; }

 private:
  void Size(size_t leaves) {
    p_ = 1;
    while (p_ < leaves) p_ <<= 1;
    Regrow(t_, 2 * p_);
  }
  bool Zero(size_t from, size_t to, const Stop& stop) {
    for (size_t i = from; i < to; i += kStopStride) {
      if (stop.Hit()) return false;
      std::fill(t_.begin() + i, t_.begin() + std::min(to, i + kStopStride), 0.0);
    }
    return true;
  }

  BigVector<double>& t_;
  size_t p_ = 1;
};

}  // namespace

void KRefRange(const double* x, int s, int len, int n, double N, RefState& st, double* out) {
  const int k = WindowLength(N, n);
  if (k < 0) return FillNaN(len, out);
  if (k == 0) {
    std::copy(x, x + len, out);
    return;
  }
  if (st.tail.size() != static_cast<size_t>(k)) st.tail.assign(k, kNaN);
  double* tail = st.tail.data();
  // Bars whose source lies before the range read the tail, the others the range itself.
  const int head = std::min(len, k);
  for (int j = 0; j < head; ++j) {
    const long src = static_cast<long>(s) + j - k;
    out[j] = src < 0 ? kNaN : tail[src % k];
  }
  for (int j = head; j < len; ++j) out[j] = x[j - k];
  for (int j = std::max(0, len - k); j < len; ++j) tail[(static_cast<long>(s) + j) % k] = x[j];
}

void KRefV(const double* x, const double* N, int n, double* out) {
  for (int i = 0; i < n; ++i) {
    int k = WindowLength(N[i], n);
    out[i] = (k >= 0 && i >= k) ? x[i - k] : kNaN;
  }
}

void KRefX(const double* x, int n, double N, double* out) {
  int k = WindowLength(N, n);
  if (k < 0) return FillNaN(n, out);
  for (int i = 0; i < n; ++i) out[i] = (k < n - i) ? x[i + k] : kNaN;
}

void KRefXV(const double* x, const double* N, int n, double* out) {
  for (int i = 0; i < n; ++i) {
    int k = WindowLength(N[i], n);
    out[i] = (k >= 0 && k < n - i) ? x[i + k] : kNaN;
  }
}

void KSumRange(const double* x, int s, int len, int n, double N, bool mean, SumState& st,
               double* out, const Stop& stop) {
  const int k = WindowLength(N, n);
  if (k < 0 || (mean && k < 1)) return FillNaN(len, out);
  if (k == 0) {  // from the first bar
    double sum = st.back;
    for (int j = 0; j < len; ++j) {
      if (Bad(x[j])) {
        out[j] = kNaN;
        continue;
      }
      sum += x[j];
      out[j] = Fin(sum);
    }
    st.back = sum;
    return;
  }
  if (st.ring.size() != static_cast<size_t>(k)) {
    st.ring.assign(k, 0.0);
    st.suffix.assign(k, 0.0);
  }
  const double scale = mean ? 1.0 / k : 1.0;
  double* ring = st.ring.data();
  double* suffix = st.suffix.data();
  int head = st.head, front = st.front, frontCount = st.frontCount;
  long count = st.count;
  double back = st.back;
  for (int j = 0; j < len; ++j) {
    const double v = x[j];
    if (Bad(v)) {
      out[j] = kNaN;
      continue;
    }
    if (count >= k) {  // the oldest value leaves
      if (frontCount == 0) {
        // The whole window becomes the older part: the sums of its suffixes, newest first (O(k)
        // at once: the stop is looked at on the way).
        double acc = 0;
        for (int i = k; i-- > 0;) {
          if (Stopped(stop, i)) return;
          int p = head + i >= k ? head + i - k : head + i;
          acc = ring[p] + acc;
          suffix[p] = acc;
        }
        front = head;
        frontCount = k;
        back = 0;
      }
      if (++front == k) front = 0;
      --frontCount;
    }
    ring[head] = v;
    if (++head == k) head = 0;
    back += v;
    ++count;
    out[j] = count < k ? kNaN : Fin((frontCount ? suffix[front] + back : back) * scale);
  }
  st.head = head;
  st.front = front;
  st.frontCount = frontCount;
  st.count = count;
  st.back = back;
}

namespace {
// Sums over windows of any length ending at each bar, from a tree of the valid values.
void WindowSumV(const double* x, const double* N, int n, bool mean, double* out, const Stop& stop,
                KernelScratch& scratch) {
  BigVector<double>& vals = scratch.values;
  vals.clear();
  vals.reserve(n);
  for (int i = 0; i < n; ++i) {
    if (Stopped(stop, i)) return;
    if (!Bad(x[i])) vals.push_back(x[i]);
  }
  SumTree t(scratch.tree);
  if (!t.Build(vals, stop)) return;
  size_t p = 0;  // valid values up to and including bar i
  for (int i = 0; i < n; ++i) {
    if (Stopped(stop, i)) return;
    if (!Bad(x[i])) ++p;
    const int k = WindowLength(N[i], n);
    if (Bad(x[i]) || k < 0 || (mean && k == 0)) {
      out[i] = kNaN;
    } else if (k == 0) {
      out[i] = Fin(t.Sum(0, p));
    } else if (p >= static_cast<size_t>(k)) {
      double s = t.Sum(p - k, p);
      out[i] = Fin(mean ? s / k : s);
    } else {
      out[i] = kNaN;
    }
  }
}
}  // namespace

void KMaV(const double* x, const double* N, int n, double* out, const Stop& stop,
          KernelScratch& scratch) {
  WindowSumV(x, N, n, true, out, stop, scratch);
}
void KSumV(const double* x, const double* N, int n, double* out, const Stop& stop,
           KernelScratch& scratch) {
  WindowSumV(x, N, n, false, out, stop, scratch);
}

// Counts are whole numbers: prefix counts of the valid values are exact.
void KCountV(const double* x, const double* N, int n, double* out) {
  BigVector<int> pre(1, 0);
  pre.reserve(n + 1);
  for (int i = 0; i < n; ++i) {
    if (!Bad(x[i])) pre.push_back(pre.back() + (x[i] != 0));
    const int p = static_cast<int>(pre.size()) - 1;
    const int k = WindowLength(N[i], n);
    if (Bad(x[i]) || k < 0) out[i] = kNaN;
    else if (k == 0) out[i] = pre[p];
    else out[i] = p >= k ? pre[p] - pre[p - k] : kNaN;
  }
}

void KCount(const double* x, int n, double N, double* out) {
  int k = WindowLength(N, n);
  if (k < 0) return FillNaN(n, out);
  if (k == 0) {
    double c = 0;
    for (int i = 0; i < n; ++i) {
      if (Bad(x[i])) {
        out[i] = kNaN;
        continue;
      }
      c += x[i] != 0;
      out[i] = c;
    }
    return;
  }
  Window w(k);
  double c = 0;  // a whole number: adding and taking off is exact
  for (int i = 0; i < n; ++i) {
    double v = x[i];
    if (Bad(v)) {
      out[i] = kNaN;
      continue;
    }
    double old = w.Push(v != 0 ? 1.0 : 0.0);
    c += v != 0;
    if (!Bad(old)) c -= old;
    out[i] = w.Full() ? c : kNaN;
  }
}

void KEvery(const double* x, int n, double N, bool every, double* out) {
  int k = WindowLength(N, n);
  if (k < 1) return FillNaN(n, out);
  KCount(x, n, k, out);
  for (int i = 0; i < n; ++i)
    if (!Bad(out[i])) out[i] = every ? (out[i] >= k ? 1.0 : 0.0) : (out[i] > 0 ? 1.0 : 0.0);
}

void KSmoothRange(const double* x, int s, int len, double alpha, SmoothState& st, double* out) {
  if (!(alpha > 0 && alpha <= 1)) return FillNaN(len, out);
  const double b = 1.0 - alpha;
  int j = 0;
  if (!st.started) {
    while (j < len && Bad(x[j])) out[j++] = kNaN;
    if (j == len) return;
    st.y = x[j];
    st.started = true;
    out[j++] = st.y;
  }
  double y = st.y;
  // Four bars a step where all four are valid: the block's own response s (from y = 0), which does
  // not wait for y, then y_t = s_t + b^t y; the recursion's dependency chain is one multiply-add
  // per four bars. The steps start at bars that are multiples of 4, so that how the bars are cut
  // into ranges does not change the result.
  const double b2 = b * b, b3 = b2 * b, b4 = b2 * b2;
  while (j < len) {
    if (((s + j) & 3) == 0) {
      for (; j + 3 < len; j += 4) {
        if (Bad(x[j] + x[j + 1] + x[j + 2] + x[j + 3])) break;  // a gap: one bar at a time
        const double z0 = alpha * x[j], z1 = alpha * x[j + 1];
        const double z2 = alpha * x[j + 2], z3 = alpha * x[j + 3];
        const double s2 = z1 + b * z0, s3 = z2 + b * s2, s4 = z3 + b * s3;
        out[j] = z0 + b * y;
        out[j + 1] = s2 + b2 * y;
        out[j + 2] = s3 + b3 * y;
        y = s4 + b4 * y;
        out[j + 3] = y;
      }
    }
    // A short tail, a step with a gap, or the bars up to the next multiple of 4: one at a time.
    for (int stop = std::min(len, j + 4 - ((s + j) & 3)); j < stop; ++j) {
      if (Bad(x[j])) {
        out[j] = kNaN;
        continue;
      }
      y = alpha * x[j] + b * y;
      out[j] = y;
    }
  }
  st.y = y;
}

void KSmoothPairRange(const double* x, int s, int len, double a1, double a2, SmoothState& st1,
                      SmoothState& st2, double* o1, double* o2) {
  typedef double Pair __attribute__((vector_size(16)));
  if (!(a1 > 0 && a1 <= 1 && a2 > 0 && a2 <= 1) || st1.started != st2.started) {
    KSmoothRange(x, s, len, a1, st1, o1);
    KSmoothRange(x, s, len, a2, st2, o2);
    return;
  }
  int j = 0;
  if (!st1.started) {
    while (j < len && Bad(x[j])) {
      o1[j] = o2[j] = kNaN;
      ++j;
    }
    if (j == len) return;
    st1.y = st2.y = x[j];
    st1.started = st2.started = true;
    o1[j] = o2[j] = x[j];
    ++j;
  }
  // The operations of KSmoothRange, lane by lane.
  const Pair a = {a1, a2}, b = {1.0 - a1, 1.0 - a2};
  const Pair b2 = b * b, b3 = b2 * b, b4 = b2 * b2;
  Pair y = {st1.y, st2.y};
  auto put = [&](int i, Pair v) {
    o1[i] = v[0];
    o2[i] = v[1];
  };
  while (j < len) {
    if (((s + j) & 3) == 0) {
      for (; j + 3 < len; j += 4) {
        if (Bad(x[j] + x[j + 1] + x[j + 2] + x[j + 3])) break;
        const Pair z0 = a * x[j], z1 = a * x[j + 1], z2 = a * x[j + 2], z3 = a * x[j + 3];
        const Pair s2 = z1 + b * z0, s3 = z2 + b * s2, s4 = z3 + b * s3;
        put(j, z0 + b * y);
        put(j + 1, s2 + b2 * y);
        put(j + 2, s3 + b3 * y);
        y = s4 + b4 * y;
        put(j + 3, y);
      }
    }
    for (int stop = std::min(len, j + 4 - ((s + j) & 3)); j < stop; ++j) {
      if (Bad(x[j])) {
        o1[j] = o2[j] = kNaN;
        continue;
      }
      y = a * x[j] + b * y;
      put(j, y);
    }
  }
  st1.y = y[0];
  st2.y = y[1];
}

double EmaAlpha(double N) { return (Bad(N) || N < 1) ? kNaN : 2.0 / (N + 1.0); }
double SmaAlpha(double N, double M) {
  return (Bad(N) || Bad(M) || N <= 0 || M <= 0 || M > N) ? kNaN : M / N;
}

void KDma(const double* x, const double* a, int n, double* out) {
  double y = kNaN;
  bool started = false;
  for (int i = 0; i < n; ++i) {
    double v = x[i], w = a[i];
    if (Bad(v) || Bad(w)) {
      out[i] = kNaN;
      continue;
    }
    w = std::clamp(w, 0.0, 1.0);
    y = started ? w * v + (1 - w) * y : v;
    started = true;
    out[i] = y;
  }
}

// WMA = mean + 2 C / (k (k + 1)): the weights 1..k are the positions plus one.
void KWma(const double* x, int n, double N, double* out, const Stop& stop) {
  int k = WindowLength(N, n);
  if (k < 1) return FillNaN(n, out);
  SlidingMoments w(k, stop);
  const double f = 2.0 / (static_cast<double>(k) * (k + 1));
  for (int i = 0; i < n; ++i) {
    if (Bad(x[i])) {
      out[i] = kNaN;
      continue;
    }
    if (!w.Push(x[i])) return;
    if (!w.Full()) {
      out[i] = kNaN;
      continue;
    }
    Moments m = w.Value();
    out[i] = Fin(m.m + m.c * f);
  }
}

namespace {
inline bool Better(double a, double b, bool isMax) { return isMax ? a > b : a < b; }

// Monotonic queue over the last k valid values; calls emit(i, value, bar of value) per valid bar
// once k values were seen (k = 0: all values so far).
template <class Emit>
void ExtremeScan(const double* x, int n, int k, bool isMax, double* out, Emit emit) {
  struct E {
    long idx;
    int bar;
    double v;
  };
  std::deque<E> q;
  long seen = 0;
  for (int i = 0; i < n; ++i) {
    double v = x[i];
    if (Bad(v)) {
      out[i] = kNaN;
      continue;
    }
    while (!q.empty() && !Better(q.back().v, v, isMax)) q.pop_back();
    q.push_back({seen, i, v});
    ++seen;
    if (k > 0)
      while (q.front().idx <= seen - 1 - k) q.pop_front();
    if (k > 0 && seen < k) out[i] = kNaN;
    else emit(i, q.front().v, q.front().bar);
  }
}
}  // namespace

void KExtreme(const double* x, int n, double N, bool isMax, double* out) {
  int k = WindowLength(N, n);
  if (k < 0) return FillNaN(n, out);
  ExtremeScan(x, n, k, isMax, out, [&](int i, double v, int) { out[i] = v; });
}

void KExtremeBars(const double* x, int n, double N, bool isMax, double* out) {
  int k = WindowLength(N, n);
  if (k < 0) return FillNaN(n, out);
  ExtremeScan(x, n, k, isMax, out, [&](int i, double, int bar) { out[i] = i - bar; });
}

// A window that may grow or shrink from bar to bar: the valid values that no later value equals
// or beats, oldest first (each beats every one after it); the extreme of the last k values is the
// first of them within the window. While the window's start only moves on (the usual case) that
// one is found by stepping on from the last; when it moves back, by bisection.
void KExtremeV(const double* x, const double* N, int n, bool isMax, double* out, const Stop& stop) {
  struct E {
    long pos;  // among the valid values
    double v;
  };
  BigVector<E> st;
  long seen = 0, lastLo = 0;
  size_t at = 0;  // the first entry within the last window
  for (int i = 0; i < n; ++i) {
    if (Stopped(stop, i)) return;
    const double v = x[i];
    if (Bad(v)) {
      out[i] = kNaN;
      continue;
    }
    while (!st.empty() && !Better(st.back().v, v, isMax)) st.pop_back();
    st.push_back({seen++, v});
    at = std::min(at, st.size() - 1);
    const int k = WindowLength(N[i], n);
    if (k < 0 || (k > 0 && seen < k)) {
      out[i] = kNaN;
      continue;
    }
    const long lo = k == 0 ? 0 : seen - k;
    if (lo < lastLo) {
      auto first = std::partition_point(st.begin(), st.begin() + at,
                                        [lo](const E& e) { return e.pos < lo; });
      at = first - st.begin();
    }
    while (st[at].pos < lo) ++at;
    lastLo = lo;
    out[i] = st[at].v;
  }
}

void KBarsLast(const double* x, int n, double* out) {
  int last = -1;
  for (int i = 0; i < n; ++i) {
    if (Bad(x[i])) {
      out[i] = kNaN;
      continue;
    }
    if (x[i] != 0) last = i;
    out[i] = last >= 0 ? i - last : kNaN;
  }
}

void KBarsCount(const double* x, int n, double* out) {
  int first = -1;
  for (int i = 0; i < n; ++i) {
    if (first < 0 && !Bad(x[i])) first = i;
    out[i] = first >= 0 ? i - first + 1 : kNaN;
  }
}

void KCross(const double* a, const double* b, int n, double* out) {
  if (n > 0) out[0] = kNaN;
  for (int i = 1; i < n; ++i) {
    double a0 = a[i - 1], b0 = b[i - 1], a1 = a[i], b1 = b[i];
    out[i] = (Bad(a0) || Bad(b0) || Bad(a1) || Bad(b1)) ? kNaN : Bool(a1 > b1 && a0 <= b0);
  }
}

void KFilter(const double* x, int n, double N, double* out) {
  int k = WindowLength(N, n);
  if (k < 0) return FillNaN(n, out);
  long last = -1;
  for (int i = 0; i < n; ++i) {
    if (Bad(x[i])) {
      out[i] = kNaN;
      continue;
    }
    bool take = x[i] != 0 && (last < 0 || i - last > k);
    if (take) last = i;
    out[i] = Bool(take);
  }
}

void KValueWhen(const double* c, const double* x, int n, double* out) {
  double v = kNaN;
  for (int i = 0; i < n; ++i) {
    if (Bad(c[i])) {
      out[i] = kNaN;
      continue;
    }
    if (c[i] != 0) v = x[i];
    out[i] = v;
  }
}

void KConstLast(const double* x, int n, double* out) {
  if (n > 0) std::fill(out, out + n, x[n - 1]);
}

void KBackSet(const double* x, int n, double N, double* out) {
  int k = WindowLength(N, n);
  int next = -1;  // nearest signal at or after i
  for (int i = n - 1; i >= 0; --i) {
    bool sig = !Bad(x[i]) && x[i] != 0;
    if (sig) next = i;
    bool covered = k >= 1 && next >= 0 && next - k + 1 <= i;
    out[i] = covered ? 1.0 : (Bad(x[i]) ? kNaN : 0.0);
  }
}

void KDeviation(const double* x, int n, double N, int kind, double* out, const Stop& stop) {
  int k = WindowLength(N, n);
  bool sample = kind == 0 || kind == 2;
  if (k < (sample ? 2 : 1)) return FillNaN(n, out);
  SlidingMoments w(k, stop);
  const double div = sample ? k - 1 : k;
  for (int i = 0; i < n; ++i) {
    if (Bad(x[i])) {
      out[i] = kNaN;
      continue;
    }
    if (!w.Push(x[i])) return;
    if (!w.Full()) {
      out[i] = kNaN;
      continue;
    }
    double var = w.Value().q / div;
    out[i] = Fin(kind <= 1 ? std::sqrt(var) : var);
  }
}

namespace {
// The rank of each valid value of x (in bar order) among them, ascending, equal values by age
// (scratch.rank), and the values in that order (scratch.sorted): a stable radix sort of their
// order-keeping 64-bit keys, one pass per byte in which the keys differ. false when stopped.
bool RankByValue(const double* x, int n, KernelScratch& scratch, const Stop& stop) {
  BigVector<uint64_t>& key = scratch.keys;
  key.clear();
  key.reserve(n);
  size_t count[8][256] = {};
  for (int i = 0; i < n; ++i) {
    if (Stopped(stop, i)) return false;
    if (Bad(x[i])) continue;
    uint64_t b = std::bit_cast<uint64_t>(x[i] + 0.0);  // -0 as +0
    b = (b >> 63) ? ~b : b | (uint64_t{1} << 63);
    key.push_back(b);
    for (int d = 0; d < 8; ++d) ++count[d][(b >> (8 * d)) & 0xFF];
  }
  const size_t m = key.size();
  BigVector<int>& at = scratch.at;
  BigVector<uint64_t>& key2 = scratch.keys2;
  BigVector<int>& at2 = scratch.at2;
  Regrow(at, m);
  for (size_t j = 0; j < m; ++j) {
    if ((j & (kStopStride - 1)) == 0 && stop.Hit()) return false;
    at[j] = static_cast<int>(j);
  }
  for (int d = 0; d < 8 && m > 0; ++d) {
    size_t* c = count[d];
    if (c[(key[0] >> (8 * d)) & 0xFF] == m) continue;  // every key has this byte
    for (size_t b = 0, sum = 0; b < 256; ++b) {
      const size_t t = c[b];
      c[b] = sum;
      sum += t;
    }
    Regrow(key2, m);
    Regrow(at2, m);
    for (size_t j = 0; j < m; ++j) {
      if ((j & (kStopStride - 1)) == 0 && stop.Hit()) return false;
      const size_t to = c[(key[j] >> (8 * d)) & 0xFF]++;
      key2[to] = key[j];
      at2[to] = at[j];
    }
    key.swap(key2);
    at.swap(at2);
  }
  BigVector<int>& rank = scratch.rank;
  BigVector<double>& sorted = scratch.sorted;
  Regrow(rank, m);
  Regrow(sorted, m);
  for (size_t r = 0; r < m; ++r) {
    if ((r & (kStopStride - 1)) == 0 && stop.Hit()) return false;
    rank[at[r]] = static_cast<int>(r);
    const uint64_t b = key[r];
    sorted[r] = std::bit_cast<double>((b >> 63) ? b & ~(uint64_t{1} << 63) : ~b);
  }
  return true;
}
}  // namespace

// Mean absolute deviation. Short windows directly; longer ones from a tree over the valid values in
// value order holding the window's values: the deviation is (m c_lo - s_lo) + (s_hi - m c_hi) with
// the counts and sums of the window's values below and above the mean m. Every phase (the ranks,
// the trees, the bars) looks at the stop at least every kStopStride steps.
void KAveDev(const double* x, int n, double N, double* out, const Stop& stop,
             KernelScratch& scratch) {
  int k = WindowLength(N, n);
  if (k < 1) return FillNaN(n, out);
  constexpr int kDirect = 64;
  if (k <= kDirect) {
    Window w(k);
    for (int i = 0; i < n; ++i) {
      if (Stopped(stop, i)) return;
      if (Bad(x[i])) {
        out[i] = kNaN;
        continue;
      }
      w.Push(x[i]);
      if (!w.Full()) {
        out[i] = kNaN;
        continue;
      }
      double m = 0;
      for (int j = 0; j < k; ++j) m += w.At(j);
      m /= k;
      double d = 0;
      for (int j = 0; j < k; ++j) d += std::fabs(w.At(j) - m);
      out[i] = Fin(d / k);
    }
    return;
  }
  if (!RankByValue(x, n, scratch, stop)) return;
  const BigVector<int>& rank = scratch.rank;        // per valid value (in bar order) its place
  const BigVector<double>& sorted = scratch.sorted;  // the valid values in value order
  const size_t m = sorted.size();
  SumTree sums(scratch.tree), counts(scratch.tree2);
  if (!sums.Init(m, stop) || !counts.Init(m, stop)) return;
  size_t p = 0;
  for (int i = 0; i < n; ++i) {
    if (Stopped(stop, i)) return;
    if (Bad(x[i])) {
      out[i] = kNaN;
      continue;
    }
    sums.Set(rank[p], x[i]);
    counts.Set(rank[p], 1);
    if (p >= static_cast<size_t>(k)) {
      sums.Set(rank[p - k], 0);
      counts.Set(rank[p - k], 0);
    }
    ++p;
    if (p < static_cast<size_t>(k)) {
      out[i] = kNaN;
      continue;
    }
    const double mean = sums.All() / k;
    const size_t r = std::lower_bound(sorted.begin(), sorted.end(), mean) - sorted.begin();
    const double cLo = counts.Sum(0, r), sLo = sums.Sum(0, r);
    const double cHi = k - cLo, sHi = sums.Sum(r, m);
    out[i] = Fin(((mean * cLo - sLo) + (sHi - mean * cHi)) / k);
  }
}

// SLOPE = C / Sxx with Sxx = k (k^2 - 1) / 12; FORCAST = mean + SLOPE (k - 1) / 2, the line at the
// newest bar.
void KRegression(const double* x, int n, double N, bool forecast, double* out, const Stop& stop) {
  int k = WindowLength(N, n);
  if (k < 2) return FillNaN(n, out);
  SlidingMoments w(k, stop);
  const double sxx = static_cast<double>(k) * (static_cast<double>(k) * k - 1) / 12.0;
  for (int i = 0; i < n; ++i) {
    if (Bad(x[i])) {
      out[i] = kNaN;
      continue;
    }
    if (!w.Push(x[i])) return;
    if (!w.Full()) {
      out[i] = kNaN;
      continue;
    }
    Moments m = w.Value();
    double slope = m.c / sxx;
    out[i] = Fin(forecast ? m.m + slope * (k - 1) / 2.0 : slope);
  }
}

void KSar(const double* h, const double* l, const double* c, int n, double N, double S, double M,
          double* out) {
  int k = WindowLength(N, n);
  FillNaN(n, out);
  if (k < 1 || Bad(S) || Bad(M) || S <= 0 || M < S) return;
  const double step = S / 100.0, maxStep = M / 100.0;
  std::vector<int> bars;  // valid bars so far
  auto ok = [&](int i) { return !Bad(h[i]) && !Bad(l[i]) && !Bad(c[i]); };
  int i = 0;
  for (; i < n && static_cast<int>(bars.size()) < k; ++i)
    if (ok(i)) bars.push_back(i);
  if (static_cast<int>(bars.size()) < k) return;
  int start = bars.back();
  bool up = c[start] >= c[bars.front()];
  double hi = h[bars[0]], lo = l[bars[0]];
  for (int b : bars) {
    hi = std::max(hi, h[b]);
    lo = std::min(lo, l[b]);
  }
  double sar = up ? lo : hi, ep = up ? hi : lo, af = step;
  out[start] = sar;
  int p1 = start, p2 = bars.size() >= 2 ? bars[bars.size() - 2] : -1;
  for (; i < n; ++i) {
    if (!ok(i)) continue;
    sar += af * (ep - sar);
    if (up) {
      sar = std::min(sar, l[p1]);
      if (p2 >= 0) sar = std::min(sar, l[p2]);
      if (l[i] < sar) {
        up = false;
        sar = ep;
        ep = l[i];
        af = step;
      } else if (h[i] > ep) {
        ep = h[i];
        af = std::min(af + step, maxStep);
      }
    } else {
      sar = std::max(sar, h[p1]);
      if (p2 >= 0) sar = std::max(sar, h[p2]);
      if (h[i] > sar) {
        up = true;
        sar = ep;
        ep = h[i];
        af = step;
      } else if (l[i] < ep) {
        ep = l[i];
        af = std::min(af + step, maxStep);
      }
    }
    out[i] = sar;
    p2 = p1;
    p1 = i;
  }
}

namespace {
struct Turn {
  int bar;
  int type;  // 1 peak, -1 trough, 0 an end point
};

// ZIG turning points of the valid values: a peak once the value fell p (a fraction) below it, a
// trough once it rose p above it; the first bar, the running extreme and the last bar end the line.
std::vector<Turn> ZigTurns(const double* x, int n, double p) {
  std::vector<Turn> t;
  int first = 0;
  while (first < n && Bad(x[first])) ++first;
  if (first >= n) return t;
  t.push_back({first, 0});
  auto mark = [&](int bar, int type) {
    if (t.back().bar == bar) t.back().type = type;
    else t.push_back({bar, type});
  };
  int trend = 0, hi = first, lo = first, last = first;
  for (int i = first + 1; i < n; ++i) {
    double v = x[i];
    if (Bad(v)) continue;
    last = i;
    bool rose = v >= x[lo] + std::fabs(x[lo]) * p;
    bool fell = v <= x[hi] - std::fabs(x[hi]) * p;
    if (trend == 0) {
      if (rose && (!fell || lo > hi)) {
        mark(lo, -1);
        trend = 1;
        hi = i;
      } else if (fell) {
        mark(hi, 1);
        trend = -1;
        lo = i;
      } else {
        if (v > x[hi]) hi = i;
        if (v < x[lo]) lo = i;
      }
    } else if (trend > 0) {
      if (v > x[hi]) {
        hi = i;
      } else if (fell) {
        mark(hi, 1);
        trend = -1;
        lo = i;
      }
    } else {
      if (v < x[lo]) {
        lo = i;
      } else if (rose) {
        mark(lo, -1);
        trend = 1;
        hi = i;
      }
    }
  }
  if (trend != 0) {
    int ext = trend > 0 ? hi : lo;
    if (ext != t.back().bar) t.push_back({ext, 0});
  }
  if (last != t.back().bar) t.push_back({last, 0});
  return t;
}
}  // namespace

void KZig(const double* x, int n, double N, double* out) {
  FillNaN(n, out);
  if (Bad(N) || N <= 0) return;
  std::vector<Turn> t = ZigTurns(x, n, N / 100.0);
  if (t.empty()) return;
  out[t[0].bar] = x[t[0].bar];
  for (size_t j = 1; j < t.size(); ++j) {
    int a = t[j - 1].bar, b = t[j].bar;
    double va = x[a], vb = x[b];
    for (int i = a + 1; i <= b; ++i) out[i] = Fin(va + (vb - va) * (i - a) / (b - a));
  }
}

void KTurn(const double* x, int n, double N, double M, bool peak, bool bars, double* out) {
  FillNaN(n, out);
  int m = WindowLength(M, n);
  if (Bad(N) || N <= 0 || m < 1) return;
  std::vector<Turn> t = ZigTurns(x, n, N / 100.0);
  std::vector<int> at;  // bars of the wanted turns, in order
  for (const Turn& e : t)
    if (e.type == (peak ? 1 : -1)) at.push_back(e.bar);
  size_t seen = 0;
  for (int i = 0; i < n; ++i) {
    while (seen < at.size() && at[seen] <= i) ++seen;
    if (seen >= static_cast<size_t>(m)) {
      int b = at[seen - m];
      out[i] = bars ? i - b : x[b];
    }
  }
}

}  // namespace vandel
