// Runs a compiled Program over the first n bars: each instruction one column loop, work columns
// reused between calls, a stop request tested between instructions.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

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

struct Workspace {
  std::vector<std::vector<double>> cols;
  std::vector<double> sv;          // per slot: scalar value (or text index)
  std::vector<const double*> cp;   // per slot: column
};

// Value of one slot at bar i after Execute.
inline double SlotValue(const Program& pg, const Workspace& ws, int slot, int i) {
  return pg.shapes[slot] == Shape::Column ? ws.cp[slot][i] : ws.sv[slot];
}

// false when *stop no longer equals epoch (a StopAllCalc) before the program finished.
bool Execute(const Program& pg, int n, const double* params, int period, DataSource& src,
             Workspace& ws, const std::atomic<uint32_t>* stop, uint32_t epoch);

}  // namespace vandel
