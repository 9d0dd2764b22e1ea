// The program runner: dispatches each instruction to its column function; pointwise operations
// are expanded here into loops over columns and numbers.
#include "extlibs/vandel/executor.h"

#include <algorithm>

#include "extlibs/vandel/pointwise.h"

namespace vandel {

namespace {

// One operand of a pointwise operation. Index 0 is the first bar of the current range, not bar 0
// of the data, and a null p is what marks the operand as a number.
struct V {
  const double* p;  // column at the range's first bar, or null for a number
  double s;
  double At(int i) const { return p ? p[i] : s; }
};

// Reads a.p without a test, so the operand must be a column. Execute calls it only when the result
// is a column.
template <class F>
void Map1(F f, V a, int len, double* o) {
  for (int i = 0; i < len; ++i) o[i] = f(a.p[i]);
}

// The operand kinds are tested once, outside the loops. The last branch takes b as a column, so at
// least one of the two must be one; two numbers go through EvalScalar instead.
template <class F>
void Map2(F f, V a, V b, int len, double* o) {
  if (a.p && b.p) {
    for (int i = 0; i < len; ++i) o[i] = f(a.p[i], b.p[i]);
  } else if (a.p) {
    const double y = b.s;
    for (int i = 0; i < len; ++i) o[i] = f(a.p[i], y);
  } else {
    const double x = a.s;
    for (int i = 0; i < len; ++i) o[i] = f(x, b.p[i]);
  }
}

template <class F>
void Map3(F f, V a, V b, V c, int len, double* o) {
  for (int i = 0; i < len; ++i) o[i] = f(a.At(i), b.At(i), c.At(i));
}

bool IsSmooth(Op op) { return op == Op::Ema || op == Op::Sma; }

// Reads the operands' number slots, so the instructions that fill them must have run earlier in
// the first range.
double Alpha(const Instr& in, const std::vector<double>& sv) {
  return in.op == Op::Ema ? EmaAlpha(sv[in.a[1]]) : SmaAlpha(sv[in.a[1]], sv[in.a[2]]);
}

}  // namespace

// Runs the code list once per range of bars. Numbers are computed in the first range and kept in
// ws.sv; columns are rewritten for each range, with ws.states carrying what a later range needs
// from earlier ones. The caller must take its results inside done, because the next range reuses
// the same work columns.
bool Execute(const Program& pg, int n, const double* params, int period, DataSource& src,
             Workspace& ws, const Stop& stop, const RangeDone& done, int rangeBars) {
  const size_t nslots = pg.shapes.size();
  ws.sv.assign(nslots, kNaN);
  ws.base.assign(nslots, nullptr);
  ws.cp.assign(nslots, nullptr);
  const int wanted = rangeBars > 0 ? rangeBars : kRangeBars;
  // Rounds up to a multiple of 4: a wanted size of 10 gives (10 + 3) / 4 * 4 = 12. A program that
  // is not chunked gets one range of all n bars.
  const int step = pg.chunked ? (wanted + 3) / 4 * 4 : std::max(n, 1);
  const size_t colLen = static_cast<size_t>(std::min(n, step));
  if (ws.cols.size() < static_cast<size_t>(pg.numColumns)) ws.cols.resize(pg.numColumns);
  // Columns grow but never shrink, so a workspace may still hold values of an earlier run beyond
  // or within this range until an instruction overwrites them.
  for (int c = 0; c < pg.numColumns; ++c)
    if (ws.cols[c].size() < colLen) ws.cols[c].resize(colLen);
  ws.states.resize(pg.code.size());
  // The workspace is reused between calls, so sums, filters and kept tails must start empty here;
  // otherwise the first bars would continue the previous run.
  for (OpState& st : ws.states) {
    st.smooth = SmoothState{};
    st.sum.ring.clear();
    st.sum.head = st.sum.front = st.sum.frontCount = 0;
    st.sum.count = 0;
    st.sum.back = 0;
    st.ref.tail.clear();
  }

  auto val = [&](int s) {
    return pg.shapes[s] == Shape::Column ? V{ws.cp[s], 0} : V{nullptr, ws.sv[s]};
  };
  // With n = 10000 and a step of 4096 the ranges are [0, 4096), [4096, 8192) and [8192, 10000),
  // the last one 1808 bars long.
  for (int s = 0; s < n; s += step) {
    const int e = std::min(n, s + step), len = e - s;
    for (size_t k = 0; k < pg.code.size(); ++k) {
      const Instr& in = pg.code[k];
      if (stop.Hit()) return false;
      const int d = in.dst;
      const bool column = pg.shapes[d] == Shape::Column;
      if (s > 0 && !column) continue;  // numbers: once
      // The source was asked for this column in the first range and base kept its first bar, so a
      // later range only moves the pointer and copies nothing.
      if (s > 0 && AliasesSource(in.op)) {
        ws.cp[d] = ws.base[d] + s;
        continue;
      }
      double* out = nullptr;
      if (pg.column[d] >= 0) {
        // Each range writes the work column from index 0 again, so bar i sits at i - s and the
        // previous range's values are gone.
        out = ws.cols[pg.column[d]].data();
        ws.cp[d] = out;
      }
      const int* a = in.a;
      auto col = [&](int j) { return ws.cp[a[j]]; };
      auto num = [&](int j) { return ws.sv[a[j]]; };
      OpState& st = ws.states[k];
      switch (in.op) {
        case Op::Const: ws.sv[d] = in.imm; continue;
        case Op::Param: ws.sv[d] = params[a[0]]; continue;
        case Op::Period: ws.sv[d] = period; continue;
        // The slot points straight at the source's column, which must therefore stay valid until
        // the run ends.
        case Op::Data: ws.cp[d] = ws.base[d] = src.Column(static_cast<DataId>(a[0])); continue;
        case Op::HostData:
          ws.cp[d] = ws.base[d] = src.HostColumn(static_cast<HostId>(a[0]));
          continue;
        case Op::HostValue:
          ws.sv[d] = src.HostValue(static_cast<HostValueKind>(static_cast<int>(in.imm)), num(0));
          continue;
        case Op::Fill: std::fill(out, out + len, num(0)); continue;
        case Op::IsLastBar:
          // Compares the absolute bar number, so just the last range gets a 1: with n = 5000 and
          // ranges of 4096 it is at index 903 of the second range.
          for (int i = 0; i < len; ++i) out[i] = s + i == n - 1 ? 1.0 : 0.0;
          continue;
        // Earlier bars of a work column are already overwritten, so st.ref carries what a
        // reference back across the range's start needs.
        case Op::Ref: KRefRange(col(0), s, len, n, num(1), st.ref, out); continue;
        case Op::Ma:
        case Op::Sum: KSumRange(col(0), s, len, n, num(1), in.op == Op::Ma, st.sum, out, stop); continue;
        case Op::Ema:
        case Op::Sma: {
          double alpha = Alpha(in, ws.sv);
          // The next filter of the same series runs with this one.
          const bool pair = k + 1 < pg.code.size() && IsSmooth(pg.code[k + 1].op) &&
                            pg.code[k + 1].a[0] == a[0];
          // Advancing k makes the outer loop skip the second filter. From here ws.states[k] is the
          // second filter's state, while st still refers to the first one's.
          if (pair) {
            const Instr& next = pg.code[++k];
            double* out2 = ws.cols[pg.column[next.dst]].data();
            ws.cp[next.dst] = out2;
            KSmoothPairRange(col(0), s, len, alpha, Alpha(next, ws.sv), st.smooth,
                             ws.states[k].smooth, out, out2);
          } else {
            KSmoothRange(col(0), s, len, alpha, st.smooth, out);
          }
          continue;
        }
        default: break;
      }
      // An arity of 0 means the operation is not pointwise and falls through to the whole-column
      // kernels below.
      if (int ar = PointwiseArity(in.op)) {
        if (!column) {
          // Operands beyond the arity become 0 rather than being read, because their slot numbers
          // in a have no meaning for this operation.
          double v[3] = {ws.sv[a[0]], ar > 1 ? ws.sv[a[1]] : 0, ar > 2 ? ws.sv[a[2]] : 0};
          ws.sv[d] = EvalScalar(in.op, v);
          continue;
        }
        WithPointwise(in.op, [&](auto fn) {
          using F = decltype(fn);
          // The operand count is chosen at compile time from what fn accepts, so just the matching
          // loop is instantiated for each operation.
          if constexpr (std::is_invocable_v<F, double>) Map1(fn, val(a[0]), len, out);
          else if constexpr (std::is_invocable_v<F, double, double>) Map2(fn, val(a[0]), val(a[1]), len, out);
          else Map3(fn, val(a[0]), val(a[1]), val(a[2]), len, out);
        });
        continue;
      }
      // The rest run over all bars at once (the program is not in ranges).
      switch (in.op) {
        // These kernels get n, not len, and fill out for all n bars, which fits only when the
        // range is the whole run. A program that uses one of them must not be marked chunked.
        case Op::RefV: KRefV(col(0), col(1), n, out); break;
        case Op::RefX: KRefX(col(0), n, num(1), out); break;
        case Op::RefXV: KRefXV(col(0), col(1), n, out); break;
        case Op::MaV: KMaV(col(0), col(1), n, out, stop, ws.scratch); break;
        case Op::Wma: KWma(col(0), n, num(1), out, stop); break;
        case Op::Dma: KDma(col(0), col(1), n, out); break;
        case Op::Hhv: KExtreme(col(0), n, num(1), true, out); break;
        case Op::HhvV: KExtremeV(col(0), col(1), n, true, out, stop); break;
        case Op::Llv: KExtreme(col(0), n, num(1), false, out); break;
        case Op::LlvV: KExtremeV(col(0), col(1), n, false, out, stop); break;
        case Op::HhvBars: KExtremeBars(col(0), n, num(1), true, out); break;
        case Op::LlvBars: KExtremeBars(col(0), n, num(1), false, out); break;
        case Op::SumV: KSumV(col(0), col(1), n, out, stop, ws.scratch); break;
        case Op::Count: KCount(col(0), n, num(1), out); break;
        case Op::CountV: KCountV(col(0), col(1), n, out); break;
        case Op::Every: KEvery(col(0), n, num(1), true, out); break;
        case Op::Exist: KEvery(col(0), n, num(1), false, out); break;
        case Op::BarsLast: KBarsLast(col(0), n, out); break;
        case Op::BarsCount: KBarsCount(col(0), n, out); break;
        case Op::Cross: KCross(col(0), col(1), n, out); break;
        case Op::Filter: KFilter(col(0), n, num(1), out); break;
        case Op::ValueWhen: KValueWhen(col(0), col(1), n, out); break;
        case Op::ConstLast: KConstLast(col(0), n, out); break;
        case Op::BackSet: KBackSet(col(0), n, num(1), out); break;
        case Op::Std: KDeviation(col(0), n, num(1), 0, out, stop); break;
        case Op::Stdp: KDeviation(col(0), n, num(1), 1, out, stop); break;
        case Op::Var: KDeviation(col(0), n, num(1), 2, out, stop); break;
        case Op::Varp: KDeviation(col(0), n, num(1), 3, out, stop); break;
        case Op::AveDev: KAveDev(col(0), n, num(1), out, stop, ws.scratch); break;
        case Op::Slope: KRegression(col(0), n, num(1), false, out, stop); break;
        case Op::Forcast: KRegression(col(0), n, num(1), true, out, stop); break;
        // The numbers come first in the operand list (0 to 2) and the three columns after them (3
        // to 5).
        case Op::Sar: KSar(col(3), col(4), col(5), n, num(0), num(1), num(2), out); break;
        case Op::Zig: KZig(col(0), n, num(1), out); break;
        // The first flag chooses peaks or troughs, the second the bar count instead of the value.
        case Op::Peak: KTurn(col(0), n, num(1), num(2), true, false, out); break;
        case Op::PeakBars: KTurn(col(0), n, num(1), num(2), true, true, out); break;
        case Op::Trough: KTurn(col(0), n, num(1), num(2), false, false, out); break;
        case Op::TroughBars: KTurn(col(0), n, num(1), num(2), false, true, out); break;
        default: return false;
      }
    }
    // A kernel may have broken off on a stop and left its column half filled, so the stop is
    // tested again before the range is handed to done.
    if (stop.Hit()) return false;
    done(s, e);
  }
  return !stop.Hit();
}

}  // namespace vandel
