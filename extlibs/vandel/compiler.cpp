// The formula compiler: statements to a linear program of column operations. The tables below are
// the language's names: functions, drawing functions, bar data, colours and line attributes.
#include "extlibs/vandel/compiler.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "extlibs/vandel/parser.h"
#include "extlibs/vandel/pointwise.h"
#include "extlibs/vandel/vandel.h"

namespace vandel {

namespace {

// Flags of a table entry. kPointwise sends the call through Pointwise, where it can be folded, and
// takes the entry out of the flag scan in Finish. The other two are copied to pg_.future and
// pg_.nonCausal when the op survives in the final program.
enum : unsigned { kPointwise = 1, kFuture = 2, kNonCausal = 4 };

// Argument kinds: x number or series; S series (a number becomes a constant series);
// N number (constant or parameter); n number or series (the V form of the op for a series);
// T text; P price 0..3 (open, high, low, close) or a series.
struct FuncDef {
  const char* name;
  Op op;
  // Used when an argument of kind n turns out to be a column: MA(C,5) emits Op::Ma, while
  // MA(C,BARSCOUNT(C)) emits Op::MaV. An entry without a series form repeats op here, so the
  // choice in Call needs no special case.
  Op opV;
  // One letter for each argument, in order. Its length is also the largest count accepted, so
  // adding a letter widens the function.
  const char* args;
  int minArgs;
  unsigned flags;
};

const FuncDef kFuncs[] = {
    {"IF", Op::If, Op::If, "xxx", 3, kPointwise},
    {"MAX", Op::Max, Op::Max, "xx", 2, kPointwise},
    {"MIN", Op::Min, Op::Min, "xx", 2, kPointwise},
    {"ABS", Op::Abs, Op::Abs, "x", 1, kPointwise},
    {"SQRT", Op::Sqrt, Op::Sqrt, "x", 1, kPointwise},
    {"LN", Op::Ln, Op::Ln, "x", 1, kPointwise},
    {"LOG", Op::Log, Op::Log, "x", 1, kPointwise},
    {"POW", Op::Pow, Op::Pow, "xx", 2, kPointwise},
    {"EXP", Op::Exp, Op::Exp, "x", 1, kPointwise},
    {"ROUND", Op::Round, Op::Round, "x", 1, kPointwise},
    {"INTPART", Op::IntPart, Op::IntPart, "x", 1, kPointwise},
    {"FLOOR", Op::Floor, Op::Floor, "x", 1, kPointwise},
    {"CEILING", Op::Ceiling, Op::Ceiling, "x", 1, kPointwise},
    {"MOD", Op::Mod, Op::Mod, "xx", 2, kPointwise},
    {"SIGN", Op::Sign, Op::Sign, "x", 1, kPointwise},
    {"BETWEEN", Op::Between, Op::Between, "xxx", 3, kPointwise},
    {"RGB", Op::Rgb, Op::Rgb, "xxx", 3, kPointwise},
    {"REF", Op::Ref, Op::RefV, "Sn", 2, 0},
    {"REFX", Op::RefX, Op::RefXV, "Sn", 2, kFuture | kNonCausal},
    {"MA", Op::Ma, Op::MaV, "Sn", 2, 0},
    {"EMA", Op::Ema, Op::Ema, "SN", 2, 0},
    {"SMA", Op::Sma, Op::Sma, "SNN", 3, 0},
    {"WMA", Op::Wma, Op::Wma, "SN", 2, 0},
    {"DMA", Op::Dma, Op::Dma, "SS", 2, 0},
    {"HHV", Op::Hhv, Op::HhvV, "Sn", 2, 0},
    {"LLV", Op::Llv, Op::LlvV, "Sn", 2, 0},
    {"HHVBARS", Op::HhvBars, Op::HhvBars, "SN", 2, 0},
    {"LLVBARS", Op::LlvBars, Op::LlvBars, "SN", 2, 0},
    {"SUM", Op::Sum, Op::SumV, "Sn", 2, 0},
    {"COUNT", Op::Count, Op::CountV, "Sn", 2, 0},
    {"EVERY", Op::Every, Op::Every, "SN", 2, 0},
    {"EXIST", Op::Exist, Op::Exist, "SN", 2, 0},
    {"BARSLAST", Op::BarsLast, Op::BarsLast, "S", 1, 0},
    {"BARSCOUNT", Op::BarsCount, Op::BarsCount, "S", 1, 0},
    {"CROSS", Op::Cross, Op::Cross, "SS", 2, 0},
    {"FILTER", Op::Filter, Op::Filter, "SN", 2, 0},
    {"VALUEWHEN", Op::ValueWhen, Op::ValueWhen, "SS", 2, 0},
    {"CONST", Op::ConstLast, Op::ConstLast, "S", 1, kFuture | kNonCausal},
    {"BACKSET", Op::BackSet, Op::BackSet, "SN", 2, kFuture | kNonCausal},
    {"STD", Op::Std, Op::Std, "SN", 2, 0},
    {"STDP", Op::Stdp, Op::Stdp, "SN", 2, 0},
    {"VAR", Op::Var, Op::Var, "SN", 2, 0},
    {"VARP", Op::Varp, Op::Varp, "SN", 2, 0},
    {"AVEDEV", Op::AveDev, Op::AveDev, "SN", 2, 0},
    {"SLOPE", Op::Slope, Op::Slope, "SN", 2, 0},
    {"FORCAST", Op::Forcast, Op::Forcast, "SN", 2, 0},
    {"SAR", Op::Sar, Op::Sar, "NNN", 3, 0},
    {"ZIG", Op::Zig, Op::Zig, "PN", 2, kFuture | kNonCausal},
    {"PEAK", Op::Peak, Op::Peak, "PNN", 3, kFuture | kNonCausal},
    {"PEAKBARS", Op::PeakBars, Op::PeakBars, "PNN", 3, kFuture | kNonCausal},
    {"TROUGH", Op::Trough, Op::Trough, "PNN", 3, kFuture | kNonCausal},
    {"TROUGHBARS", Op::TroughBars, Op::TroughBars, "PNN", 3, kFuture | kNonCausal},
};

// Series and figures of the host (the data callback): share capital at each bar, the market
// index's bars of the same period, the snapshot and the security's finance record.
struct HostDef {
  const char* name;
  HostId id;
};

const HostDef kHostSeries[] = {
    {"CAPITAL", HostId::Capital},        {"TOTALCAPITAL", HostId::TotalCapital},
    {"INDEXO", HostId::IndexOpen},       {"INDEXH", HostId::IndexHigh},
    {"INDEXL", HostId::IndexLow},        {"INDEXC", HostId::IndexClose},
    {"INDEXV", HostId::IndexVolume},     {"INDEXA", HostId::IndexAmount},
    {"INDEXADV", HostId::IndexAdvance},  {"INDEXDEC", HostId::IndexDecline},
};

struct HostFuncDef {
  const char* name;
  HostValueKind kind;
};

const HostFuncDef kHostFuncs[] = {
    {"DYNAINFO", HostValueKind::DynaInfo},
    {"FINANCE", HostValueKind::Finance},
};

const HostDef* FindHostSeries(const std::string& u) {
  for (const auto& h : kHostSeries)
    if (u == h.name) return &h;
  return nullptr;
}
const HostFuncDef* FindHostFunc(const std::string& u) {
  for (const auto& h : kHostFuncs)
    if (u == h.name) return &h;
  return nullptr;
}
// A range test on the enumerators, so it depends on their order in HostId: an id inserted between
// IndexOpen and IndexDecline would count as index data too and set pg_.indexData.
bool IsIndexSeries(HostId id) { return id >= HostId::IndexOpen && id <= HostId::IndexDecline; }

// Drawing functions: one output line each, its arrays the arguments in order; a missing optional
// argument is 0 (or the price named by defPrice).
struct DrawDef {
  const char* name;
  int code;
  const char* args;
  int minArgs;
  int defPrice;  // -1, or the DataId of a missing price argument 1
};

// The four ENTER and EXIT names share codes 12 to 15 with SIGNAL1 to SIGNAL4. They differ in that
// their second argument may be left out, and ENTERLONG(X) then stands at the low of the bar.
const DrawDef kDraws[] = {
    {"DRAWKLINE", VANDEL_DRAW_KLINE, "SSSS", 4, -1},
    {"STICKLINE", VANDEL_DRAW_STICKLINE, "SSSSS", 5, -1},
    {"DRAWICON", VANDEL_DRAW_ICON, "SSS", 3, -1},
    {"DRAWTEXT", VANDEL_DRAW_TEXT, "SST", 3, -1},
    {"DRAWBAND", VANDEL_DRAW_BAND, "SSSS", 4, -1},
    {"DRAWNUMBER", VANDEL_DRAW_NUMBER, "SSS", 3, -1},
    {"DRAWTEXT_FIX", VANDEL_DRAW_TEXT_FIX, "SSSST", 5, -1},
    {"DRAWNUMBER_FIX", VANDEL_DRAW_NUMBER_FIX, "SSSSS", 5, -1},
    {"DRAWBMP", VANDEL_DRAW_BMP, "SST", 3, -1},
    {"DRAWGBK", VANDEL_DRAW_GBK, "SSSSTS", 4, -1},
    {"DRAWRECTREL", VANDEL_DRAW_RECTREL, "SSSSS", 4, -1},
    {"SIGNAL1", 12, "SS", 2, -1},
    {"SIGNAL2", 13, "SS", 2, -1},
    {"SIGNAL3", 14, "SS", 2, -1},
    {"SIGNAL4", 15, "SS", 2, -1},
    {"SIGNAL5", 16, "SS", 2, -1},
    {"SIGNAL6", 17, "SS", 2, -1},
    {"SIGNAL7", 18, "SS", 2, -1},
    {"SIGNAL8", 19, "SS", 2, -1},
    {"ENTERLONG", 12, "SS", 1, static_cast<int>(DataId::Low)},
    {"EXITLONG", 13, "SS", 1, static_cast<int>(DataId::High)},
    {"ENTERSHORT", 14, "SS", 1, static_cast<int>(DataId::High)},
    {"EXITSHORT", 15, "SS", 1, static_cast<int>(DataId::Low)},
};

struct DataDef {
  const char* name;
  DataId id;
};

const DataDef kData[] = {
    {"OPEN", DataId::Open},       {"O", DataId::Open},         {"HIGH", DataId::High},
    {"H", DataId::High},          {"LOW", DataId::Low},        {"L", DataId::Low},
    {"CLOSE", DataId::Close},     {"C", DataId::Close},        {"VOL", DataId::Volume},
    {"V", DataId::Volume},        {"AMOUNT", DataId::Amount},  {"ADVANCE", DataId::Advance},
    {"DECLINE", DataId::Decline}, {"OPI", DataId::Opi},        {"DATE", DataId::Date},
    {"TIME", DataId::Time},       {"YEAR", DataId::Year},      {"MONTH", DataId::Month},
    {"DAY", DataId::Day},         {"HOUR", DataId::Hour},      {"MINUTE", DataId::Minute},
    {"WEEKDAY", DataId::Weekday}, {"BARPOS", DataId::BarPos},
};

struct ColourDef {
  const char* name;
  DWORD value;  // 0x00BBGGRR
};

const ColourDef kColours[] = {
    {"COLORRED", 0x0000FF},     {"COLORGREEN", 0x00FF00}, {"COLORBLUE", 0xFF0000},
    {"COLORYELLOW", 0x00FFFF},  {"COLORWHITE", 0xFFFFFF}, {"COLORBLACK", 0x000000},
    {"COLORMAGENTA", 0xFF00FF}, {"COLORCYAN", 0xFFFF00},  {"COLORGRAY", 0x808080},
    {"COLORLIGRAY", 0xC0C0C0},  {"COLORBROWN", 0x004080}, {"COLORLIRED", 0x8080FF},
    {"COLORLIGREEN", 0x80FF80}, {"COLORLIBLUE", 0xFF8080},
};

struct StyleDef {
  const char* name;
  int style;
};

// Matched by whole name, so STICK does not catch VOLSTICK or LINESTICK and the order of the
// entries is free.
const StyleDef kStyles[] = {
    {"VOLSTICK", VANDEL_STYLE_VOLSTICK},   {"COLORSTICK", VANDEL_STYLE_COLORSTICK},
    {"STICK", VANDEL_STYLE_STICK},         {"LINESTICK", VANDEL_STYLE_LINESTICK},
    {"POINTDOT", VANDEL_STYLE_POINTDOT},   {"CROSSDOT", VANDEL_STYLE_CROSSDOT},
    {"CIRCLEDOT", VANDEL_STYLE_CIRCLEDOT}, {"DOTLINE", VANDEL_STYLE_DOTLINE},
    {"NODRAW", VANDEL_STYLE_NODRAW},
};

const FuncDef* FindFunc(const std::string& u) {
  for (const auto& f : kFuncs)
    if (u == f.name) return &f;
  return nullptr;
}
const DrawDef* FindDraw(const std::string& u) {
  for (const auto& d : kDraws)
    if (u == d.name) return &d;
  return nullptr;
}
const DataDef* FindData(const std::string& u) {
  for (const auto& d : kData)
    if (u == d.name) return &d;
  return nullptr;
}
// The table is tried first, then the hexadecimal form. value is written only on success.
bool FindColour(const std::string& u, DWORD& value) {
  for (const auto& c : kColours)
    if (u == c.name) {
      value = c.value;
      return true;
    }
  // COLORBBGGRR
  if (u.size() == 11 && u.compare(0, 5, "COLOR") == 0 &&
      std::all_of(u.begin() + 5, u.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); })) {
    // The test above has proved that six hexadecimal digits follow, so strtoul reads them all and
    // cannot fail. COLORFF0000 gives 0xFF0000, the same value as COLORBLUE, because blue is the
    // high byte.
    value = static_cast<DWORD>(std::strtoul(u.c_str() + 5, nullptr, 16));
    return true;
  }
  return false;
}

// The result of an expression: the slot that will hold the value and a copy of that slot's shape.
// Several operands may name the same slot, since Emit hands back an existing one for a repeated
// computation.
struct Operand {
  int slot = -1;
  Shape shape = Shape::Scalar;
};

// Tells whether Instr::a holds slots. For Param, Data and HostData a[0] is a parameter index or an
// enum value, and reading it as a slot would keep unrelated code alive or free the wrong column. A
// new op whose a[] is not slots must be listed here. HostValue is rightly absent: its a[0] is a
// slot and its kind sits in imm.
bool SlotOperands(Op op) {
  return op != Op::Const && op != Op::Param && op != Op::Period && op != Op::Data &&
         op != Op::HostData && op != Op::IsLastBar;
}

class Compiler {
 public:
  Compiler(const std::vector<std::string>& params, TextPool& pool, Program& pg, CompileError& err)
      : pool_(pool), pg_(pg), err_(err) {
    for (size_t i = 0; i < params.size(); ++i) {
      std::string u = params[i];
      for (auto& ch : u)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
      // emplace keeps the first entry, so a name given twice stays bound to its first index, while
      // paramNum still counts both.
      params_.emplace(u, static_cast<int>(i));
    }
    pg_.paramNum = static_cast<int>(params.size());
  }

  // One statement, its tree given with it; statements in the order of the text.
  bool Take(const Tree& tree, const Statement& s) {
    // The tree belongs to the caller, who refills it for the next statement. What outlives a
    // statement (vars_, code_, outputs) therefore holds slots and copies, not nodes.
    tree_ = &tree;
    lastLine_ = s.line;
    lastCol_ = s.col;
    return Stmt(s);
  }

  // After the last statement: the program's flags and columns.
  bool End() {
    tree_ = nullptr;
    // There is no node to blame here, so the fault is placed at the last statement taken, or at
    // 1,1 when there was none.
    if (pg_.outputs.empty()) return Fail(lastLine_, lastCol_, "公式没有输出线");
    // Finish emits nothing, so the table is released before Finish allocates its own working
    // arrays.
    memo_ = std::vector<int>();
    Finish();
    return true;
  }

 private:
  bool Fail(int line, int col, const char* msg) {
    err_.line = line;
    err_.col = col;
    err_.message = msg;
    return false;
  }
  bool Fail(const Node& n, const char* msg) { return Fail(n.line, n.col, msg); }
  // k counts from 0 and the message from 1: k = 0 reports argument 1.
  bool FailArg(const Node& n, int k, const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "第%d个参数%s", k + 1, what);
    return Fail(n, buf);
  }

  const Tree& T() const { return *tree_; }

  // Until Finish, slot k is written by instruction k.
  int NewSlot(Shape s) {
    pg_.shapes.push_back(s);
    return static_cast<int>(pg_.shapes.size()) - 1;
  }
  // Indexes code_ by slot, which holds only until Finish. The shape test matters because a text is
  // an Op::Const too, with its pool number in imm, and that number must not be folded as a value.
  bool IsConst(int slot) const {
    return code_[slot].op == Op::Const && pg_.shapes[slot] == Shape::Scalar;
  }

  // Constants are compared by bit pattern. With == a NaN would not match itself, so each DRAWNULL
  // would get a new slot, and 0 and -0 would be merged although they can compute differently.
  static uint64_t Bits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  }
  // Must use no field that Same ignores, or equal instructions could start at different cells and
  // be missed. dst is left out because it is still -1 when a new instruction is looked up. The
  // last shift brings high bits down, as callers keep only the low ones.
  size_t Hash(const Instr& in, Shape shape) const {
    uint64_t h = (static_cast<uint64_t>(in.op) << 8 | static_cast<uint64_t>(shape)) ^ Bits(in.imm);
    for (int a : in.a) h = (h ^ static_cast<uint32_t>(a)) * 0x100000001B3ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
  bool Same(int k, const Instr& in, Shape shape) const {
    const Instr& c = code_[k];
    return c.op == in.op && pg_.shapes[k] == shape && std::equal(c.a, c.a + 6, in.a) &&
           Bits(c.imm) == Bits(in.imm);
  }
  // The instructions by what they compute (so that a repeated sub-expression is computed once):
  // an open-addressing table of instruction numbers, at most half full.
  void GrowMemo() {
    // The size starts at 64 and doubles, so it stays a power of two and size - 1 works as a mask.
    // Entries are already distinct, so moving them needs a free cell but no call of Same.
    std::vector<int> table(std::max<size_t>(64, 2 * memo_.size()), -1);
    const size_t mask = table.size() - 1;
    for (int k : memo_) {
      if (k < 0) continue;
      size_t i = Hash(code_[k], pg_.shapes[k]) & mask;
      while (table[i] >= 0) i = (i + 1) & mask;
      table[i] = k;
    }
    memo_.swap(table);
  }

  // Returns the slot of an equal instruction if there is one, else appends a new one. Operands
  // must be slots already emitted, which is why an operand's number is lower than its user's;
  // Finish relies on that. At most six args fit, and unused places stay -1.
  int Emit(Op op, Shape shape, std::initializer_list<int> args, double imm = 0) {
    Instr in{op, -1, {-1, -1, -1, -1, -1, -1}, imm};
    int j = 0;
    for (int a : args) in.a[j++] = a;
    // Grown before probing, so that a free cell always ends the search. With 32 instructions in a
    // table of 64, 2 * 33 exceeds 64 and the table becomes 128. The first call takes it from 0 to
    // 64.
    if (2 * (code_.size() + 1) > memo_.size()) GrowMemo();
    const size_t mask = memo_.size() - 1;
    size_t i = Hash(in, shape) & mask;
    for (; memo_[i] >= 0; i = (i + 1) & mask)
      if (Same(memo_[i], in, shape)) return memo_[i];
    in.dst = NewSlot(shape);
    // The slot and the instruction are added together. A slot made without an instruction would
    // shift the numbering that IsConst, Same and the memo depend on.
    code_.push_back(in);
    memo_[i] = in.dst;
    return in.dst;
  }

  Operand Const(double v) { return {Emit(Op::Const, Shape::Scalar, {}, v), Shape::Scalar}; }
  Operand DataCol(DataId id) {
    return {Emit(Op::Data, Shape::Column, {static_cast<int>(id)}), Shape::Column};
  }

  // A pointwise op; folded to a constant when every operand is one.
  Operand Pointwise(Op op, const std::vector<Operand>& args) {
    // Takes at most three operands, the size of v and a. For 2*3+C the product folds to the
    // constant 6, then a column Add of 6 and C is emitted. The constants 2 and 3 stay in code_
    // until Finish finds them unused.
    bool allScalar = true, allConst = true;
    double v[3] = {0, 0, 0};
    for (size_t i = 0; i < args.size(); ++i) {
      if (args[i].shape != Shape::Scalar) allScalar = false;
      // A parameter is Scalar but not constant, its value being unknown here. An expression of
      // parameters and numbers thus becomes a scalar instruction instead of being folded.
      if (!IsConst(args[i].slot)) allConst = false;
      else v[i] = code_[args[i].slot].imm;
    }
    if (allScalar && allConst) return Const(EvalScalar(op, v));
    // One column among the operands makes the result a column. The scalar operands are passed as
    // they are, without a Fill.
    Shape s = allScalar ? Shape::Scalar : Shape::Column;
    int a[3] = {-1, -1, -1};
    for (size_t i = 0; i < args.size(); ++i) a[i] = args[i].slot;
    return {Emit(op, s, {a[0], a[1], a[2]}), s};
  }

  Operand AsColumn(const Operand& o) {
    if (o.shape == Shape::Column) return o;
    return {Emit(Op::Fill, Shape::Column, {o.slot}), Shape::Column};
  }

  // Unary and binary operators are walked with a stack of their own (a long chain of operators
  // is a deep tree); calls recurse, their depth bounded by the parser's nesting limit.
  bool Expr(const Node& root, Operand& out) {
    struct Pending {
      int node;  // in the tree
      int next;  // operands pushed so far
    };
    const Node* nodes = T().nodes.data();
    // Nodes are named by their index in the tree, so root must be a node of the current tree and
    // not a copy.
    std::vector<Pending> todo{{static_cast<int>(&root - nodes), 0}};
    std::vector<Operand> done;
    while (!todo.empty()) {
      const Node& n = nodes[todo.back().node];
      if (n.kind != Node::Unary && n.kind != Node::Binary) {
        Operand o;
        if (!Leaf(n, o)) return false;
        done.push_back(o);
        todo.pop_back();
        continue;
      }
      if (todo.back().next < T().Args(n)) {
        const Node& operand = T().Arg(n, todo.back().next++);
        todo.push_back({static_cast<int>(&operand - nodes), 0});
        continue;
      }
      todo.pop_back();
      if (n.kind == Node::Unary) {
        Operand a = done.back();
        done.pop_back();
        if (a.shape == Shape::Text) return Fail(n, "文字不能参与运算");
        // Unary plus emits nothing and passes its operand on. The text check stands before it, so
        // a plus before a text is refused as well.
        done.push_back(n.op == Tok::Plus ? a : Pointwise(n.op == Tok::Minus ? Op::Neg : Op::Not, {a}));
        continue;
      }
      // Operands were pushed left to right, so the right one is on top. For 7-2 the stack holds 7,
      // 2: b takes 2, a takes 7, and Sub gives 5. Popping in the other order would reverse Sub,
      // Div and the comparisons.
      Operand b = done.back();
      done.pop_back();
      Operand a = done.back();
      done.pop_back();
      if (a.shape == Shape::Text || b.shape == Shape::Text) return Fail(n, "文字不能参与运算");
      Op op = Op::Add;
      switch (n.op) {
        case Tok::Plus: op = Op::Add; break;
        case Tok::Minus: op = Op::Sub; break;
        case Tok::Star: op = Op::Mul; break;
        case Tok::Slash: op = Op::Div; break;
        case Tok::Eq: op = Op::Eq; break;
        case Tok::Ne: op = Op::Ne; break;
        case Tok::Lt: op = Op::Lt; break;
        case Tok::Gt: op = Op::Gt; break;
        case Tok::Le: op = Op::Le; break;
        case Tok::Ge: op = Op::Ge; break;
        case Tok::AndAnd: op = Op::And; break;
        case Tok::OrOr: op = Op::Or; break;
        default: return Fail(n, "无法识别的运算符");
      }
      done.push_back(Pointwise(op, {a, b}));
    }
    out = done.back();
    return true;
  }

  // A number, a text, a name or a call.
  bool Leaf(const Node& n, Operand& out) {
    switch (n.kind) {
      case Node::Num:
        out = Const(Fin(n.num));  // a number beyond the range of a double is invalid
        return true;
      case Node::Str:
        if (T().Text(n).size() >= VANDEL_TEXT_BUF) return Fail(n, "文字太长(最多250字节)");
        // The pool's number for the text travels in imm. The Text shape keeps it apart from a
        // numeric constant with the same bits, since Same compares shapes.
        out = {Emit(Op::Const, Shape::Text, {}, pool_.Intern(T().Text(n))), Shape::Text};
        return true;
      case Node::Name:
        return Name(n, out);
      case Node::Call:
        return Call(n, out);
      default:
        return Fail(n, "无法识别的表达式");
    }
  }

  bool Name(const Node& n, Operand& out) {
    const std::string& upper = T().Upper(n);
    // The formula's own names come before the built-in ones. Bind does not refuse a built-in name,
    // so after C:=O a later C reads the variable. Calls are looked up in the function tables
    // instead, so a variable called MA does not hide MA(...).
    if (auto it = vars_.find(upper); it != vars_.end()) {
      out = it->second;
      return true;
    }
    if (auto it = params_.find(upper); it != params_.end()) {
      out = {Emit(Op::Param, Shape::Scalar, {it->second}), Shape::Scalar};
      return true;
    }
    if (const DataDef* d = FindData(upper)) {
      out = DataCol(d->id);
      return true;
    }
    if (const HostDef* h = FindHostSeries(upper)) {
      out = {Emit(Op::HostData, Shape::Column, {static_cast<int>(h->id)}), Shape::Column};
      return true;
    }
    if (upper == "DRAWNULL") {
      // An ordinary constant, so expressions on it are folded and memoised like those on numbers.
      out = Const(kNaN);
      return true;
    }
    if (upper == "ISLASTBAR") {
      out = {Emit(Op::IsLastBar, Shape::Column, {}), Shape::Column};
      return true;
    }
    if (upper == "PERIOD") {
      out = {Emit(Op::Period, Shape::Scalar, {}), Shape::Scalar};
      return true;
    }
    DWORD colour;
    if (FindColour(upper, colour)) {
      out = Const(colour);
      return true;
    }
    // The name is known but stands without its argument list, which earns a clearer message than
    // an undefined name. LONGCROSS is tested by itself because it is in none of the tables.
    if (FindFunc(upper) || FindDraw(upper) || FindHostFunc(upper) || upper == "LONGCROSS")
      return Fail(n, "函数缺少参数");
    return Fail(n, "未定义的名称");
  }

  bool CheckCount(const Node& n, int minArgs, int maxArgs) {
    int c = T().Args(n);
    if (c < minArgs) return Fail(n, "参数个数太少");
    // Points at the first surplus argument, which exists because c is greater than maxArgs.
    if (c > maxArgs) return Fail(T().Arg(n, maxArgs), "参数个数太多");
    return true;
  }

  // One argument by its kind letter.
  bool Arg(const Node& call, int k, char kind, Operand& out) {
    const Node& a = T().Arg(call, k);
    if (kind == 'P' && a.kind == Node::Num) {
      // Only a literal picks a price: in ZIG(3,5) the 3 means the close. A parameter or 1+2 is not
      // a Num node; it goes through Expr and is refused below as a scalar. The negated range test
      // also turns away NaN, and the trunc test turns away 1.5, before the cast to an index.
      if (!(a.num >= 0 && a.num <= 3) || a.num != std::trunc(a.num))
        return FailArg(a, k, "应为0到3(开高低收)或一个序列");
      static const DataId price[4] = {DataId::Open, DataId::High, DataId::Low, DataId::Close};
      out = DataCol(price[static_cast<int>(a.num)]);
      return true;
    }
    if (!Expr(a, out)) return false;
    if (kind == 'T') {
      if (out.shape != Shape::Text) return FailArg(a, k, "应为文字");
      return true;
    }
    if (out.shape == Shape::Text) return FailArg(a, k, "不能是文字");
    switch (kind) {
      case 'S':
        // Ops of this kind read a column, so a number is spread by Fill. The same number used
        // twice shares one Fill through the memo.
        out = AsColumn(out);
        return true;
      case 'N':
        if (out.shape != Shape::Scalar) return FailArg(a, k, "必须是常数或参数");
        return true;
      case 'P':
        if (out.shape != Shape::Column) return FailArg(a, k, "应为0到3(开高低收)或一个序列");
        return true;
      // Kinds x and n accept either shape unchanged. Call looks at the shape of an n argument
      // afterwards to choose between op and opV.
      default:
        return true;
    }
  }

  bool Call(const Node& n, Operand& out) {
    const std::string& upper = T().Upper(n);
    // Stmt handles a drawing call at the top of a statement before Expr is reached, so one that
    // arrives here is part of a larger expression.
    if (FindDraw(upper)) return Fail(n, "绘图函数只能单独成句");
    if (upper == "LONGCROSS") return LongCross(n, out);
    if (const HostFuncDef* h = FindHostFunc(upper)) {
      Operand num;
      if (!CheckCount(n, 1, 1) || !Arg(n, 0, 'N', num)) return false;
      // The kind goes into imm, which the memo compares. DYNAINFO(7) and FINANCE(7) share the slot
      // of the 7 but stay two instructions.
      out = {Emit(Op::HostValue, Shape::Scalar, {num.slot}, static_cast<double>(h->kind)),
             Shape::Scalar};
      return true;
    }
    const FuncDef* f = FindFunc(upper);
    if (!f) {
      if (vars_.count(upper) || params_.count(upper) || FindData(upper) || FindHostSeries(upper))
        return Fail(n, "此名称不是函数");
      return Fail(n, "未知的函数");
    }
    int maxArgs = static_cast<int>(std::strlen(f->args));
    // Must precede the loop, which indexes f->args by argument number and would run past its end
    // on a surplus argument.
    if (!CheckCount(n, f->minArgs, maxArgs)) return false;
    std::vector<Operand> args;
    bool series = false;
    for (int k = 0; k < T().Args(n); ++k) {
      Operand o;
      if (!Arg(n, k, f->args[k], o)) return false;
      if (f->args[k] == 'n' && o.shape == Shape::Column) series = true;
      args.push_back(o);
    }
    if (f->flags & kPointwise) {
      out = Pointwise(f->op, args);
      return true;
    }
    int a[6] = {-1, -1, -1, -1, -1, -1};
    for (size_t i = 0; i < args.size(); ++i) a[i] = args[i].slot;
    if (f->op == Op::Sar) {
      // SAR reads three price columns that the formula does not name. Passing them as operands
      // lets Finish see the dependence and keep the columns alive.
      a[3] = DataCol(DataId::High).slot;
      a[4] = DataCol(DataId::Low).slot;
      a[5] = DataCol(DataId::Close).slot;
    }
    // The result is a column even when the arguments are all numbers, so MA(5,3) cannot be used
    // where kind N asks for a scalar.
    out = {Emit(series ? f->opV : f->op, Shape::Column, {a[0], a[1], a[2], a[3], a[4], a[5]}),
           Shape::Column};
    return true;
  }

  // LONGCROSS(A, B, N): A below B on each of the N bars before, and A crosses above B now.
  bool LongCross(const Node& n, Operand& out) {
    if (!CheckCount(n, 3, 3)) return false;
    Operand a, b, m;
    if (!Arg(n, 0, 'S', a) || !Arg(n, 1, 'S', b) || !Arg(n, 2, 'N', m)) return false;
    Operand below = Pointwise(Op::Lt, {a, b});
    // EVERY ends at the current bar, so it is moved back by one to leave that bar to CROSS. With N
    // = 3, bar 10 looks at EVERY of bar 9, which covers bars 7, 8 and 9.
    int every = Emit(Op::Every, Shape::Column, {below.slot, m.slot});
    int before = Emit(Op::Ref, Shape::Column, {every, Const(1).slot});
    int cross = Emit(Op::Cross, Shape::Column, {a.slot, b.slot});
    out = Pointwise(Op::And, {{before, Shape::Column}, {cross, Shape::Column}});
    return true;
  }

  bool Draw(const Node& n, const DrawDef& d, OutputLine& line) {
    int maxArgs = static_cast<int>(std::strlen(d.args));
    if (!CheckCount(n, d.minArgs, maxArgs)) return false;
    line.drawCode = d.code;
    // Runs to the largest count and not to the count given, so each array the drawing function has
    // receives a slot: DRAWRECTREL with four arguments gets the constant 0 as its fifth.
    for (int k = 0; k < maxArgs; ++k) {
      if (k < T().Args(n)) {
        Operand o;
        char kind = d.args[k] == 'S' ? 'x' : d.args[k];  // numbers stay numbers; the writer spreads them
        if (!Arg(n, k, kind, o)) return false;
        line.arrays[k] = o.slot;
      } else if (k == 1 && d.defPrice >= 0) {
        line.arrays[k] = DataCol(static_cast<DataId>(d.defPrice)).slot;
      } else {
        line.arrays[k] = Const(0).slot;
      }
    }
    return true;
  }

  bool Attrs(const Statement& s, OutputLine& line) {
    // Attributes are applied in order, so of two colours, widths or styles the last one holds.
    // line.drawCode must be set before this, as the style check depends on it.
    for (const Attr& a : s.attrs) {
      DWORD colour;
      const StyleDef* st = nullptr;
      for (const auto& d : kStyles)
        if (a.upper == d.name) st = &d;
      if (st) {
        // NODRAW is the one style a drawing line may take; the others describe how a plain line is
        // drawn.
        if (line.drawCode && st->style != VANDEL_STYLE_NODRAW)
          return Fail(a.line, a.col, "绘图函数不能指定线型");
        line.style = st->style;
      } else if (a.upper.size() == 10 && a.upper.compare(0, 9, "LINETHICK") == 0 &&
                 a.upper[9] >= '0' && a.upper[9] <= '9') {
        line.width = a.upper[9] - '0';
      } else if (FindColour(a.upper, colour)) {
        line.colour = colour;
      } else {
        return Fail(a.line, a.col, "未知的线型或颜色");
      }
    }
    return true;
  }

  bool Bind(const Statement& s, const Operand& o) {
    // A name is bound once, so a slot found through vars_ never changes its meaning later in the
    // formula. Refusing parameter names keeps the lookup order in Name from hiding a parameter.
    if (vars_.count(s.upper)) return Fail(s.line, s.col, "名称重复定义");
    if (params_.count(s.upper)) return Fail(s.line, s.col, "名称与参数重名");
    vars_.emplace(s.upper, o);
    return true;
  }

  bool Stmt(const Statement& s) {
    if (s.kind != Statement::Unnamed && s.name.size() > 15)
      return Fail(s.line, s.col, "名称太长(最多15字节)");
    const Node& e = T()[s.expr];
    // Looks only at the top node of the expression. DRAWICON(...)+1 has a Binary node there, so it
    // goes to Expr and is refused in Call.
    const DrawDef* d = e.kind == Node::Call ? FindDraw(T().Upper(e)) : nullptr;
    if (s.kind == Statement::Variable) {
      if (d) return Fail(e, "绘图函数只能单独成句");
      if (!s.attrs.empty()) return Fail(s.attrs[0].line, s.attrs[0].col, "变量不能指定线型或颜色");
      Operand o;
      if (!Expr(e, o)) return false;
      // Bound after the expression is compiled, so a statement cannot refer to itself: in C:=C*2
      // the right side still reads the close. A text is allowed here, and the name can then serve
      // as a T argument.
      return Bind(s, o);
    }
    // Variables have returned already, so they do not count towards the limit.
    if (pg_.outputs.size() >= static_cast<size_t>(VANDEL_MAX_OUTPUTS))
      return Fail(s.line, s.col, "输出线太多(最多100条)");
    OutputLine line;
    if (s.kind == Statement::Output) line.name = s.name;
    Operand o;
    if (d) {
      if (!Draw(e, *d, line)) return false;
      // A named drawing line can be used in later expressions; its value is that of its first
      // argument.
      o = {line.arrays[0], pg_.shapes[line.arrays[0]]};
    } else {
      if (!Expr(e, o)) return false;
      if (o.shape == Shape::Text) return Fail(e, "文字不能作为输出线");
      line.arrays[0] = o.slot;
    }
    if (!Attrs(s, line)) return false;
    if (s.kind == Statement::Output && !Bind(s, o)) return false;
    pg_.outputs.push_back(std::move(line));
    return true;
  }

  // Drops code no output needs, sets the program's flags and assigns work columns.
  void Finish() {
    const size_t nslots = pg_.shapes.size();
    std::vector<char> live(nslots, 0);
    for (const auto& o : pg_.outputs)
      for (int s : o.arrays)
        if (s >= 0) live[s] = 1;
    // One backward pass is enough, because operands precede their users: by the time an
    // instruction is reached, whatever could need it has been seen. An instruction that is not
    // live does not pass life on to its operands.
    for (size_t i = code_.size(); i-- > 0;) {
      const Instr& in = code_[i];
      if (!live[in.dst] || !SlotOperands(in.op)) continue;
      for (int s : in.a)
        if (s >= 0) live[s] = 1;
    }
    std::vector<Instr>& code = pg_.code;
    size_t kept = 0;
    for (size_t i = 0; i < code_.size(); ++i) kept += live[code_[i].dst];
    code.reserve(kept);
    for (size_t i = 0; i < code_.size(); ++i)
      if (live[code_[i].dst]) code.push_back(code_[i]);
    // The blocks are freed before the next arrays are allocated. From here on an instruction's
    // place no longer equals its slot, so slots must be taken from in.dst, and IsConst and Same no
    // longer apply.
    code_ = Code{};
    // Numbers first (constants, parameters, the period and what is computed from them alone), so
    // that column operations of one series sit next to each other and the runner can pair two
    // filters of it. Host figures keep their place: they ask the data callback. The order is
    // built as a list of places and applied in place, cycle by cycle.
    std::vector<char> early(nslots, 0);
    std::vector<int> order;
    order.reserve(kept);
    for (size_t i = 0; i < kept; ++i) {
      const Instr& in = code[i];
      // Covers scalars and texts. A scalar moves only if its operands moved as well, so
      // FINANCE(1)*2 stays behind its host figure while the constants 1 and 2 go to the front.
      // Both groups keep their relative order, so operands still come before their users.
      bool hoist = pg_.shapes[in.dst] != Shape::Column && in.op != Op::HostValue;
      if (hoist && SlotOperands(in.op))
        for (int s : in.a)
          if (s >= 0 && !early[s]) hoist = false;
      if (hoist) {
        early[in.dst] = 1;
        order.push_back(static_cast<int>(i));
      }
    }
    for (size_t i = 0; i < kept; ++i)
      if (!early[code[i].dst]) order.push_back(static_cast<int>(i));
    std::vector<bool> placed(kept, false);
    for (size_t j = 0; j < kept; ++j) {
      if (placed[j]) continue;
      // Saved because the first move of the cycle overwrites it. order[at] is the place an
      // instruction comes from. For A, B, C with order 1, 2, 0, B goes to place 0, C to 1, and the
      // saved A closes the cycle at 2.
      const Instr first = code[j];
      for (size_t at = j;;) {
        placed[at] = true;
        const size_t from = order[at];
        if (from == j) {
          code[at] = first;
          break;
        }
        code[at] = code[from];
        at = from;
      }
    }

    // Reads the code that was kept, so a REFX in a variable that no output uses leaves the flags
    // unset. Both op and opV are compared, since a call with a series argument appears under the
    // second.
    for (const Instr& in : pg_.code) {
      for (const auto& f : kFuncs)
        if ((f.op == in.op || f.opV == in.op) && !(f.flags & kPointwise)) {
          if (f.flags & kFuture) pg_.future = true;
          if (f.flags & kNonCausal) pg_.nonCausal = true;
        }
      if (in.op == Op::IsLastBar) pg_.nonCausal = true;
      if (in.op == Op::HostData && IsIndexSeries(static_cast<HostId>(in.a[0]))) pg_.indexData = true;
    }
    // A single op that cannot run in ranges clears this for the whole program.
    pg_.chunked = std::all_of(pg_.code.begin(), pg_.code.end(),
                              [](const Instr& in) { return RunsInRanges(in.op); });

    // Holds places in the final order, so it must be computed after the reordering.
    std::vector<int> lastUse(nslots, -1);
    for (size_t i = 0; i < pg_.code.size(); ++i)
      if (SlotOperands(pg_.code[i].op))
        for (int s : pg_.code[i].a)
          if (s >= 0) lastUse[s] = static_cast<int>(i);
    // INT_MAX equals no instruction's place, so release never frees a column that an output still
    // has to read.
    for (const auto& o : pg_.outputs)
      for (int s : o.arrays)
        if (s >= 0) lastUse[s] = INT_MAX;
    // -1 means no work column. It stays so for scalars, for texts and for results of ops that
    // AliasesSource accepts, and release passes over such slots.
    pg_.column.assign(nslots, -1);
    std::vector<int> freeCols;
    // A pointwise op may write over an operand that dies with it (it reads and writes bar i
    // together); any other op gets a column of its own.
    auto release = [&](const Instr& in, size_t i) {
      if (!SlotOperands(in.op)) return;
      for (int j = 0; j < 6; ++j) {
        int s = in.a[j];
        if (s < 0 || lastUse[s] != static_cast<int>(i) || pg_.column[s] < 0) continue;
        // In X*X both operands are one slot. Freeing its column twice would put it in freeCols
        // twice and later give it to two live results.
        if (std::find(in.a, in.a + j, s) != in.a + j) continue;  // same slot twice
        freeCols.push_back(pg_.column[s]);
      }
    };
    for (size_t i = 0; i < pg_.code.size(); ++i) {
      const Instr& in = pg_.code[i];
      bool inPlace = PointwiseArity(in.op) > 0;
      // The order of release and allocation is what permits or prevents overwriting. For T1+T2 in
      // columns 0 and 1, both dying here, 0 and 1 are freed first and the sum takes 1. Another op
      // allocates first, so its result cannot land on an operand it is still reading.
      if (inPlace) release(in, i);
      if (pg_.shapes[in.dst] == Shape::Column && !AliasesSource(in.op)) {
        // A new column is made only when none is free, so numColumns grows with the results alive
        // at once and not with the length of the program.
        if (freeCols.empty()) {
          pg_.column[in.dst] = pg_.numColumns++;
        } else {
          pg_.column[in.dst] = freeCols.back();
          freeCols.pop_back();
        }
      }
      if (!inPlace) release(in, i);
    }
  }

  TextPool& pool_;
  Program& pg_;
  CompileError& err_;
  std::unordered_map<std::string, int> params_;
  std::unordered_map<std::string, Operand> vars_;
  // The instructions while compiling, in blocks (a program that grows never holds two copies of
  // itself); Finish moves the ones it keeps into the program.
  class Code {
   public:
    size_t size() const { return size_; }
    // Instruction 2500 is in block 2 at place 452. Blocks do not move when the list of them grows,
    // so a reference to an instruction survives later push_back calls.
    const Instr& operator[](size_t k) const { return blocks_[k / kBlock][k % kBlock]; }
    void push_back(const Instr& in) {
      // A new block is left uninitialised, so only places below size_ may be read.
      if (size_ % kBlock == 0) blocks_.push_back(std::make_unique_for_overwrite<Instr[]>(kBlock));
      blocks_.back()[size_ % kBlock] = in;
      ++size_;
    }

   private:
    static constexpr size_t kBlock = 1024;
    std::vector<std::unique_ptr<Instr[]>> blocks_;
    size_t size_ = 0;
  };
  Code code_;
  std::vector<int> memo_;  // see GrowMemo
  const Tree* tree_ = nullptr;
  int lastLine_ = 1, lastCol_ = 1;
};

}  // namespace

bool Compile(const std::string& text, const std::vector<std::string>& paramNames, TextPool& pool,
             Program& out, CompileError& err) {
  // The compiler writes straight into out, so it is reset at the start and again by fail: a caller
  // never receives half a program. The pool is not rolled back here.
  out = Program{};
  auto fail = [&](int line, int col, const std::string& message) {
    err.line = line;
    err.col = col;
    err.message = message;
    out = Program{};
    return false;
  };
  if (text.size() > kMaxFormulaText) return fail(1, 1, "公式太长(最多1048576字节)");
  // The syntax of the whole text first (its faults come before those of meaning), then statement
  // by statement: parsed again and compiled, one statement's tree held at a time.
  ParseError perr;
  size_t nodes = 0;
  if (!CheckSyntax(text.data(), text.size(), perr, &nodes))
    return fail(perr.line, perr.col, perr.message);
  Compiler c(paramNames, pool, out, err);
  Parser parser(text.data(), text.size(), perr);
  Tree tree;
  // The node count from the syntax pass sizes the tree in advance, and the same tree is then
  // reused for each statement.
  tree.nodes.reserve(nodes);
  Statement s;
  for (;;) {
    const Parser::Step step = parser.Next(tree, s);
    if (step == Parser::Fault) return fail(perr.line, perr.col, perr.message);
    if (step == Parser::End) break;
    // Faults of meaning arrive in err and faults of syntax in perr. Both go through fail, which
    // also clears the program.
    if (!c.Take(tree, s)) return fail(err.line, err.col, err.message);
  }
  // No node is needed after the last statement, so the tree's memory is returned before End builds
  // its arrays.
  tree = Tree{};
  if (!c.End()) return fail(err.line, err.col, err.message);
  return true;
}

}  // namespace vandel

int VandelNameClass(const char* word) {
  using namespace vandel;
  // A null or empty word gets 0, the same answer as a word that matches nothing below.
  if (!word || !*word) return 0;
  std::string u(word);
  // The tables hold upper-case names and compare exactly, so this is what makes the lookup ignore
  // case.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (u == "AND" || u == "OR" || u == "NOT") return VANDEL_NAME_OPERATOR;
  if (FindFunc(u) || FindDraw(u) || FindHostFunc(u)) return VANDEL_NAME_FUNCTION;
  if (FindData(u) || FindHostSeries(u) || u == "DRAWNULL" || u == "ISLASTBAR" || u == "PERIOD")
    return VANDEL_NAME_DATA;
  DWORD colour = 0;
  // Accepts the hexadecimal form as well, so COLORFF8000 is classed like a named colour. The value
  // itself is not used.
  if (FindColour(u, colour)) return VANDEL_NAME_ATTRIBUTE;
  for (const auto& st : kStyles)
    if (u == st.name) return VANDEL_NAME_ATTRIBUTE;
  if (u.size() == 10 && u.compare(0, 9, "LINETHICK") == 0 && u[9] >= '0' && u[9] <= '9')
    return VANDEL_NAME_ATTRIBUTE;
  return 0;
}
