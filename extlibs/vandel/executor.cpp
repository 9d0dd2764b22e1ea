// The program runner: dispatches each instruction to its column function; pointwise operations
// are expanded here into loops over columns and numbers.
#include "extlibs/vandel/executor.h"

#include <algorithm>

#include "extlibs/vandel/kernels.h"
#include "extlibs/vandel/pointwise.h"

namespace vandel {

namespace {

struct V {
  const double* p;  // column, or null for a number
  double s;
  double At(int i) const { return p ? p[i] : s; }
};

template <class F>
void Map1(F f, V a, int s, int e, double* o) {
  for (int i = s; i < e; ++i) o[i] = f(a.p[i]);
}

template <class F>
void Map2(F f, V a, V b, int s, int e, double* o) {
  if (a.p && b.p) {
    for (int i = s; i < e; ++i) o[i] = f(a.p[i], b.p[i]);
  } else if (a.p) {
    const double y = b.s;
    for (int i = s; i < e; ++i) o[i] = f(a.p[i], y);
  } else {
    const double x = a.s;
    for (int i = s; i < e; ++i) o[i] = f(x, b.p[i]);
  }
}

template <class F>
void Map3(F f, V a, V b, V c, int s, int e, double* o) {
  for (int i = s; i < e; ++i) o[i] = f(a.At(i), b.At(i), c.At(i));
}

// Bars a range holds when a program runs range by range: its work columns stay in the cache
// from one op to the next.
constexpr int kRange = 4096;

struct OpState {
  SmoothState smooth;
  SumState sum;
};

}  // namespace

bool Execute(const Program& pg, int n, const double* params, int period, DataSource& src,
             Workspace& ws, const std::atomic<uint32_t>* stop, uint32_t epoch) {
  const size_t nslots = pg.shapes.size();
  ws.sv.assign(nslots, kNaN);
  ws.cp.assign(nslots, nullptr);
  if (ws.cols.size() < static_cast<size_t>(pg.numColumns)) ws.cols.resize(pg.numColumns);
  for (int c = 0; c < pg.numColumns; ++c)
    if (ws.cols[c].size() < static_cast<size_t>(n)) ws.cols[c].resize(n);
  std::vector<OpState> states(pg.chunked ? pg.code.size() : 0);

  auto val = [&](int s) {
    return pg.shapes[s] == Shape::Column ? V{ws.cp[s], 0} : V{nullptr, ws.sv[s]};
  };
  const int step = pg.chunked ? kRange : std::max(n, 1);
  for (int s = 0; s < n; s += step) {
    const int e = std::min(n, s + step);
    for (size_t k = 0; k < pg.code.size(); ++k) {
      const Instr& in = pg.code[k];
      if (stop && stop->load(std::memory_order_relaxed) != epoch) return false;
      const int d = in.dst;
      const bool column = pg.shapes[d] == Shape::Column;
      if (s > 0 && (!column || AliasesSource(in.op))) continue;  // numbers and data: once
      double* out = nullptr;
      if (pg.column[d] >= 0) {
        out = ws.cols[pg.column[d]].data();
        ws.cp[d] = out;
      }
      const int* a = in.a;
      auto col = [&](int j) { return ws.cp[a[j]]; };
      auto num = [&](int j) { return ws.sv[a[j]]; };
      switch (in.op) {
        case Op::Const: ws.sv[d] = in.imm; continue;
        case Op::Param: ws.sv[d] = params[a[0]]; continue;
        case Op::Period: ws.sv[d] = period; continue;
        case Op::Data: ws.cp[d] = src.Column(static_cast<DataId>(a[0])); continue;
        case Op::HostData: ws.cp[d] = src.HostColumn(static_cast<HostId>(a[0])); continue;
        case Op::HostValue:
          ws.sv[d] = src.HostValue(static_cast<HostValueKind>(static_cast<int>(in.imm)), num(0));
          continue;
        case Op::Fill: std::fill(out + s, out + e, num(0)); continue;
        case Op::IsLastBar:
          for (int i = s; i < e; ++i) out[i] = i == n - 1 ? 1.0 : 0.0;
          continue;
        case Op::Ref: KRefRange(col(0), s, e, n, num(1), out); continue;
        case Op::Ma:
        case Op::Sum:
          if (pg.chunked) KSumRange(col(0), s, e, n, num(1), in.op == Op::Ma, states[k].sum, out);
          else if (in.op == Op::Ma) KMa(col(0), n, num(1), out);
          else KSum(col(0), n, num(1), out);
          continue;
        case Op::Ema:
        case Op::Sma: {
          double alpha = in.op == Op::Ema ? EmaAlpha(num(1)) : SmaAlpha(num(1), num(2));
          if (pg.chunked) KSmoothRange(col(0), s, e, alpha, states[k].smooth, out);
          else KSmooth(col(0), n, alpha, out);
          continue;
        }
        default: break;
      }
      if (int ar = PointwiseArity(in.op)) {
        if (!column) {
          double v[3] = {ws.sv[a[0]], ar > 1 ? ws.sv[a[1]] : 0, ar > 2 ? ws.sv[a[2]] : 0};
          ws.sv[d] = EvalScalar(in.op, v);
          continue;
        }
        WithPointwise(in.op, [&](auto fn) {
          using F = decltype(fn);
          if constexpr (std::is_invocable_v<F, double>) Map1(fn, val(a[0]), s, e, out);
          else if constexpr (std::is_invocable_v<F, double, double>) Map2(fn, val(a[0]), val(a[1]), s, e, out);
          else Map3(fn, val(a[0]), val(a[1]), val(a[2]), s, e, out);
        });
        continue;
      }
      // The rest run over all bars at once (the program is not chunked).
      switch (in.op) {
        case Op::RefV: KRefV(col(0), col(1), n, out); break;
        case Op::RefX: KRefX(col(0), n, num(1), out); break;
        case Op::RefXV: KRefXV(col(0), col(1), n, out); break;
        case Op::MaV: KMaV(col(0), col(1), n, out); break;
        case Op::Wma: KWma(col(0), n, num(1), out); break;
        case Op::Dma: KDma(col(0), col(1), n, out); break;
        case Op::Hhv: KExtreme(col(0), n, num(1), true, out); break;
        case Op::HhvV: KExtremeV(col(0), col(1), n, true, out); break;
        case Op::Llv: KExtreme(col(0), n, num(1), false, out); break;
        case Op::LlvV: KExtremeV(col(0), col(1), n, false, out); break;
        case Op::HhvBars: KExtremeBars(col(0), n, num(1), true, out); break;
        case Op::LlvBars: KExtremeBars(col(0), n, num(1), false, out); break;
        case Op::SumV: KSumV(col(0), col(1), n, out); break;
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
        case Op::Std: KDeviation(col(0), n, num(1), 0, out); break;
        case Op::Stdp: KDeviation(col(0), n, num(1), 1, out); break;
        case Op::Var: KDeviation(col(0), n, num(1), 2, out); break;
        case Op::Varp: KDeviation(col(0), n, num(1), 3, out); break;
        case Op::AveDev: KAveDev(col(0), n, num(1), out); break;
        case Op::Slope: KRegression(col(0), n, num(1), false, out); break;
        case Op::Forcast: KRegression(col(0), n, num(1), true, out); break;
        case Op::Sar: KSar(col(3), col(4), col(5), n, num(0), num(1), num(2), out); break;
        case Op::Zig: KZig(col(0), n, num(1), out); break;
        case Op::Peak: KTurn(col(0), n, num(1), num(2), true, false, out); break;
        case Op::PeakBars: KTurn(col(0), n, num(1), num(2), true, true, out); break;
        case Op::Trough: KTurn(col(0), n, num(1), num(2), false, false, out); break;
        case Op::TroughBars: KTurn(col(0), n, num(1), num(2), false, true, out); break;
        default: return false;
      }
    }
  }
  return true;
}

}  // namespace vandel
