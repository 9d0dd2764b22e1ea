// Column functions. Windows hold the last N valid values (a gap neither resets nor shortens them);
// running sums are rebuilt from the window every 1024 bars so that drift never accumulates.
#include "extlibs/vandel/kernels.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "extlibs/vandel/pointwise.h"

namespace vandel {

namespace {

inline bool Bad(double v) { return std::isnan(v); }

void FillNaN(int n, double* out) { std::fill(out, out + n, kNaN); }

// The last N valid values, oldest first through At(0).
class Window {
 public:
  explicit Window(int n) : buf_(std::max(n, 1)), n_(n) {}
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
  long Count() const { return count_; }
  double At(int k) const {  // k-th oldest of a full window
    int j = head_ + k;
    return buf_[j >= n_ ? j - n_ : j];
  }

 private:
  std::vector<double> buf_;
  int n_;
  int head_ = 0;
  long count_ = 0;
};

}  // namespace

int WindowLength(double n, int bars) {
  if (Bad(n) || n < 0) return -1;
  double t = std::floor(n + 1e-7);
  if (t > bars + 1.0) return bars + 1;
  return static_cast<int>(t);
}

void KFill(double v, int n, double* out) { std::fill(out, out + n, v); }

void KRef(const double* x, int n, double N, double* out) { KRefRange(x, 0, n, n, N, out); }

void KRefRange(const double* x, int s, int e, int n, double N, double* out) {
  int k = WindowLength(N, n);
  for (int i = s; i < e; ++i) out[i] = (k >= 0 && i >= k) ? x[i - k] : kNaN;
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

void KSumRange(const double* x, int s, int e, int n, double N, bool mean, SumState& st, double* out) {
  int k = WindowLength(N, n);
  if (k < 0 || (mean && k < 1)) {
    std::fill(out + s, out + e, kNaN);
    return;
  }
  if (k == 0) {  // from the first bar
    for (int i = s; i < e; ++i) {
      if (Bad(x[i])) {
        out[i] = kNaN;
        continue;
      }
      st.sum += x[i];
      out[i] = st.sum;
    }
    return;
  }
  if (st.ring.size() != static_cast<size_t>(k)) st.ring.assign(k, 0.0);
  const double scale = mean ? 1.0 / k : 1.0;
  double* ring = st.ring.data();
  int head = st.head;
  long count = st.count;
  double sum = st.sum;
  for (int i = s; i < e; ++i) {
    double v = x[i];
    if (Bad(v)) {
      out[i] = kNaN;
      continue;
    }
    double old = ring[head];  // 0 until the window is full
    ring[head] = v;
    if (++head == k) head = 0;
    sum += v - old;  // one add on the dependency chain
    ++count;
    if (count < k) {
      out[i] = kNaN;
      continue;
    }
    if ((count & 1023) == 0) {
      sum = 0;
      for (int j = 0; j < k; ++j) sum += ring[j];
    }
    out[i] = sum * scale;
  }
  st.head = head;
  st.count = count;
  st.sum = sum;
}

void KSum(const double* x, int n, double N, double* out) {
  SumState st;
  KSumRange(x, 0, n, n, N, false, st, out);
}

void KMa(const double* x, int n, double N, double* out) {
  SumState st;
  KSumRange(x, 0, n, n, N, true, st, out);
}

// Prefix sums over the valid values: pos[i] = valid values up to and including bar i.
namespace {
void ValidPrefix(const double* x, int n, bool countNonZero, std::vector<double>& pre,
                 std::vector<int>& pos) {
  pre.assign(1, 0.0);
  pos.resize(n);
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (!Bad(x[i])) {
      pre.push_back(pre.back() + (countNonZero ? (x[i] != 0 ? 1.0 : 0.0) : x[i]));
      ++k;
    }
    pos[i] = k;
  }
}

void WindowSumV(const double* x, const double* N, int n, bool countNonZero, bool mean, double* out) {
  std::vector<double> pre;
  std::vector<int> pos;
  ValidPrefix(x, n, countNonZero, pre, pos);
  for (int i = 0; i < n; ++i) {
    int k = WindowLength(N[i], n);
    if (Bad(x[i]) || k < 0 || (mean && k == 0)) {
      out[i] = kNaN;
      continue;
    }
    int p = pos[i];
    if (k == 0) out[i] = pre[p];
    else if (p >= k) out[i] = mean ? (pre[p] - pre[p - k]) / k : pre[p] - pre[p - k];
    else out[i] = kNaN;
  }
}
}  // namespace

void KMaV(const double* x, const double* N, int n, double* out) { WindowSumV(x, N, n, false, true, out); }
void KSumV(const double* x, const double* N, int n, double* out) { WindowSumV(x, N, n, false, false, out); }
void KCountV(const double* x, const double* N, int n, double* out) { WindowSumV(x, N, n, true, false, out); }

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
  double c = 0;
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

void KSmoothRange(const double* x, int s, int e, double alpha, SmoothState& st, double* out) {
  if (!(alpha > 0 && alpha <= 1)) {
    std::fill(out + s, out + e, kNaN);
    return;
  }
  const double b = 1.0 - alpha;
  int i = s;
  if (!st.started) {
    while (i < e && Bad(x[i])) out[i++] = kNaN;
    if (i == e) return;
    st.y = x[i];
    st.started = true;
    out[i++] = st.y;
  }
  double y = st.y;
  // Four bars a step where all four are valid: y4 = b^4 y + the weighted inputs, which shortens
  // the dependency chain of the recursion fourfold.
  const double b2 = b * b, b3 = b2 * b, b4 = b2 * b2;
  const double c0 = alpha, c1 = alpha * b, c2 = alpha * b2, c3 = alpha * b3;
  while (i < e) {
    for (; i + 3 < e; i += 4) {
      double x0 = x[i], x1 = x[i + 1], x2 = x[i + 2], x3 = x[i + 3];
      if (Bad(x0) || Bad(x1) || Bad(x2) || Bad(x3)) break;
      double y1 = c0 * x0 + b * y;
      double y2 = c0 * x1 + c1 * x0 + b2 * y;
      double y3 = c0 * x2 + c1 * x1 + c2 * x0 + b3 * y;
      double y4 = c0 * x3 + c1 * x2 + c2 * x1 + c3 * x0 + b4 * y;
      out[i] = y1;
      out[i + 1] = y2;
      out[i + 2] = y3;
      out[i + 3] = y4;
      y = y4;
    }
    // A short tail or a block with a gap: one bar at a time.
    for (int stop = std::min(e, i + 4); i < stop; ++i) {
      if (Bad(x[i])) {
        out[i] = kNaN;
        continue;
      }
      y = alpha * x[i] + b * y;
      out[i] = y;
    }
  }
  st.y = y;
}

void KSmooth(const double* x, int n, double alpha, double* out) {
  SmoothState st;
  KSmoothRange(x, 0, n, alpha, st, out);
}

double EmaAlpha(double N) { return (Bad(N) || N < 1) ? kNaN : 2.0 / (N + 1.0); }
double SmaAlpha(double N, double M) {
  return (Bad(N) || Bad(M) || N <= 0 || M <= 0 || M > N) ? kNaN : M / N;
}

void KEma(const double* x, int n, double N, double* out) { KSmooth(x, n, EmaAlpha(N), out); }

void KSma(const double* x, int n, double N, double M, double* out) {
  KSmooth(x, n, SmaAlpha(N, M), out);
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

void KWma(const double* x, int n, double N, double* out) {
  int k = WindowLength(N, n);
  if (k < 1) return FillNaN(n, out);
  Window w(k);
  const double wsum = k * (k + 1) / 2.0;
  for (int i = 0; i < n; ++i) {
    if (Bad(x[i])) {
      out[i] = kNaN;
      continue;
    }
    w.Push(x[i]);
    if (!w.Full()) {
      out[i] = kNaN;
      continue;
    }
    double s = 0;
    for (int j = 0; j < k; ++j) s += (j + 1) * w.At(j);
    out[i] = s / wsum;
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

void KExtremeV(const double* x, const double* N, int n, bool isMax, double* out) {
  double run = kNaN;  // extreme of all valid values so far, for N = 0
  for (int i = 0; i < n; ++i) {
    double v = x[i];
    if (!Bad(v) && (Bad(run) || Better(v, run, isMax))) run = v;
    int k = WindowLength(N[i], n);
    if (Bad(v) || k < 0) {
      out[i] = kNaN;
      continue;
    }
    if (k == 0) {
      out[i] = run;
      continue;
    }
    double best = kNaN;
    int got = 0;
    for (int j = i; j >= 0 && got < k; --j) {
      if (Bad(x[j])) continue;
      if (got == 0 || Better(x[j], best, isMax)) best = x[j];
      ++got;
    }
    out[i] = got >= k ? best : kNaN;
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
  if (n > 0) KFill(x[n - 1], n, out);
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

void KDeviation(const double* x, int n, double N, int kind, double* out) {
  int k = WindowLength(N, n);
  bool sample = kind == 0 || kind == 2;
  if (k < (sample ? 2 : 1)) return FillNaN(n, out);
  Window w(k);
  double shift = kNaN, s = 0, q = 0;  // sums of (v - shift) and its square
  for (int i = 0; i < n; ++i) {
    double v = x[i];
    if (Bad(v)) {
      out[i] = kNaN;
      continue;
    }
    if (Bad(shift)) shift = v;
    double d = v - shift;
    double old = w.Push(v);
    s += d;
    q += d * d;
    if (!Bad(old)) {
      double od = old - shift;
      s -= od;
      q -= od * od;
    }
    if (!w.Full()) {
      out[i] = kNaN;
      continue;
    }
    if ((w.Count() & 1023) == 0) {
      shift = w.At(k - 1);
      s = q = 0;
      for (int j = 0; j < k; ++j) {
        double e = w.At(j) - shift;
        s += e;
        q += e * e;
      }
    }
    double var = (q - s * s / k) / (sample ? k - 1 : k);
    if (var < 0) var = 0;
    out[i] = (kind <= 1) ? std::sqrt(var) : var;
  }
}

void KAveDev(const double* x, int n, double N, double* out) {
  int k = WindowLength(N, n);
  if (k < 1) return FillNaN(n, out);
  Window w(k);
  for (int i = 0; i < n; ++i) {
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
    out[i] = d / k;
  }
}

void KRegression(const double* x, int n, double N, bool forecast, double* out) {
  int k = WindowLength(N, n);
  if (k < 2) return FillNaN(n, out);
  Window w(k);
  const double sx = k * (k - 1) / 2.0;
  const double sxx = (k - 1.0) * k * (2.0 * k - 1.0) / 6.0;
  const double den = k * sxx - sx * sx;
  for (int i = 0; i < n; ++i) {
    if (Bad(x[i])) {
      out[i] = kNaN;
      continue;
    }
    w.Push(x[i]);
    if (!w.Full()) {
      out[i] = kNaN;
      continue;
    }
    double sy = 0, sxy = 0;
    for (int j = 0; j < k; ++j) {
      double y = w.At(j);
      sy += y;
      sxy += j * y;
    }
    double slope = (k * sxy - sx * sy) / den;
    out[i] = forecast ? (sy - slope * sx) / k + slope * (k - 1) : slope;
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
    for (int i = a + 1; i <= b; ++i) out[i] = va + (vb - va) * (i - a) / (b - a);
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
