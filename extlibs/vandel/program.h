// A compiled formula: a linear program of whole-column operations over the bars, the slots they
// read and write, and the output lines built from those slots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

namespace vandel {

// What a slot holds: one number for the whole calculation, one value per bar, or a text index.
enum class Shape : uint8_t { Scalar, Column, Text };

// Bar data columns a program reads.
enum class DataId : uint8_t {
  Open, High, Low, Close, Amount, Volume, Advance, Decline, Opi,
  Date, Time, Year, Month, Day, Hour, Minute, Weekday, BarPos,
  Count
};

// Series the host supplies through the data callback, one value per bar (NaN where it has none).
enum class HostId : uint8_t {
  Capital, TotalCapital,  // circulating and total shares in lots, at each bar's date
  IndexOpen, IndexHigh, IndexLow, IndexClose, IndexVolume, IndexAmount, IndexAdvance, IndexDecline,
  Count
};

// Figures the host supplies as one number for the whole calculation.
enum class HostValueKind : uint8_t { DynaInfo, Finance };

enum class Op : uint16_t {
  // loads
  Const,     // dst = imm
  Param,     // dst = parameter a[0]
  Period,    // dst = the period code of the bars
  Data,      // dst aliases data column a[0]
  Fill,      // dst column = scalar a[0]
  IsLastBar, // dst column = 1 at the last bar
  HostData,  // dst aliases host series a[0] (HostId)
  HostValue, // dst = host figure imm (HostValueKind) number a[0]
  // pointwise; the result is a scalar when every operand is
  Neg, Not, Add, Sub, Mul, Div, Eq, Ne, Lt, Gt, Le, Ge, And, Or,
  If, Max, Min, Abs, Sqrt, Ln, Log, Pow, Exp, Round, IntPart, Mod, Sign, Between, Floor, Ceiling,
  Rgb,
  // column functions (N scalar unless the name ends in V)
  Ref, RefV, RefX, RefXV,
  Ma, MaV, Ema, Sma, Wma, Dma,
  Hhv, HhvV, Llv, LlvV, HhvBars, LlvBars,
  Sum, SumV, Count, CountV, Every, Exist,
  BarsLast, BarsCount, Cross, Filter, ValueWhen, ConstLast, BackSet,
  Std, Stdp, Var, Varp, AveDev, Slope, Forcast,
  Sar, Zig, Peak, PeakBars, Trough, TroughBars,
};

struct Instr {
  Op op;
  int dst;
  int a[6];
  double imm;
};

// One output line. A plain line takes array 0 from arrays[0]; a drawing function fills arrays
// 0..5 (slot -1: invalid) and writes its code at element 6n.
struct OutputLine {
  std::string name;
  int style = 0;
  DWORD colour = 0xFFFFFFFFu;
  int width = 1;
  int drawCode = 0;
  int arrays[6] = {-1, -1, -1, -1, -1, -1};
};

struct Program {
  std::vector<Instr> code;
  std::vector<Shape> shapes;      // per slot
  std::vector<int> column;        // per slot: work column index, -1 for scalars and data
  int numColumns = 0;             // work columns the program needs
  std::vector<OutputLine> outputs;
  int paramNum = 0;
  bool future = false;            // uses data of later bars (IOF_FUTURE)
  bool nonCausal = false;         // a bar-by-bar run must compute each prefix
  bool chunked = false;           // every op can run range by range (cache-sized steps)
  bool indexData = false;         // reads the market index's bars (IOF_INDEXDATA)
};

// Ops whose destination is a column owned by the data source, not a work column.
inline bool AliasesSource(Op op) { return op == Op::Data || op == Op::HostData; }

// Ops that can run over the bars in consecutive ranges, carrying their state.
inline bool RunsInRanges(Op op) {
  switch (op) {
    case Op::Const: case Op::Param: case Op::Period: case Op::Data: case Op::Fill:
    case Op::IsLastBar: case Op::HostData: case Op::HostValue: case Op::Ref: case Op::Ma: case Op::Sum: case Op::Ema: case Op::Sma:
      return true;
    default:
      return op >= Op::Neg && op <= Op::Rgb;  // pointwise
  }
}

}  // namespace vandel
