// Runs a compiled Program over the first n bars: each instruction one column loop, work columns
// reused between calls, a stop request tested between instructions and inside the long kernels.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "extlibs/vandel/bigalloc.h"
#include "extlibs/vandel/kernels.h"
#include "extlibs/vandel/program.h"

namespace vandel {

// The bar data a program reads, one double column per DataId (NaN where a bar has no value), and
// what the host supplies: series aligned with the bars and single figures (NaN when it has none).
class DataSource {
 public:
  virtual ~DataSource() = default;
  virtual const double* Column(DataId id) = 0;
  virtual const double* HostColumn(HostId id) = 0;
  virtual double HostValue(HostValueKind kind, double number) = 0;
};

// State an instruction carries from one range of bars to the next.
struct OpState {
  SmoothState smooth;
  SumState sum;
  RefState ref;
};

struct Workspace {
  std::vector<BigVector<double>> cols;    // work columns: one range of bars each when in ranges
  std::vector<double> sv;                 // per slot: scalar value (or text index)
  std::vector<const double*> base;        // per slot: a source column's first bar
  std::vector<const double*> cp;          // per slot: the column's value at the range's first bar
  std::vector<OpState> states;            // per instruction
  KernelScratch scratch;
};

// Bars a range holds when a program runs range by range: its work columns stay in the cache from
// one op to the next. Ranges are whole multiples of 4 bars (the recursive filters' step).
constexpr int kRangeBars = 4096;

// Called after each range [s, e) of bars is computed: a column slot's value at bar i is then
// ws.cp[slot][i - s], a number's ws.sv[slot]. A program that does not run in ranges gives one
// range of all bars.
using RangeDone = std::function<void(int s, int e)>;

// false when stopped (a StopAllCalc) before the program finished. rangeBars: bars a range holds
// for programs that run in ranges (rounded up to a multiple of 4; 0: kRangeBars).
bool Execute(const Program& pg, int n, const double* params, int period, DataSource& src,
             Workspace& ws, const Stop& stop, const RangeDone& done, int rangeBars = 0);

}  // namespace vandel
