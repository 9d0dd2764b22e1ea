// The formula language: operators, invalid values, the function library on small hand-made series,
// compile errors with their positions, and texts that must be refused without a crash.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <pthread.h>

#include "extlibs/vandel/compiler.h"
#include "extlibs/vandel/pointwise.h"
#include "vandel_test_util.h"

namespace {

const double X = std::nan("");  // invalid, in expected rows
const std::vector<double> kRise = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const std::vector<double> kWave = {5, 3, 4, 6, 2, 7, 7, 1, 8, 4};
const std::vector<double> kGappy = {1, 2, X, 4, 5, X, X, 8, 9, 10};

struct Case {
  const char* body;
  const std::vector<double>* closes;
  std::vector<double> expected;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    auto got = vt::Eval(c.body, vt::FromCloses(*c.closes));
    ASSERT_EQ(c.expected.size(), got.size()) << c.body;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(vt::Near(c.expected[i], got[i], 1e-6)) << c.body << " bar " << i;
  }
}

TEST(Language, OperatorsAndConstants) {
  const std::vector<double> one = {3};
  RunCases({
      {"X:1+2*3;", &one, {7}},
      {"X:(1+2)*3;", &one, {9}},
      {"X:-2*3+10/4;", &one, {-3.5}},
      {"X:2-3-4;", &one, {-5}},
      {"X:1+2>2 AND 0 OR 1;", &one, {1}},
      {"X:1>2 || 2>=2 && 3<>3;", &one, {0}},
      {"X:NOT(C>2) + !0;", &one, {1}},
      {"X:C=3 AND C!=4 AND C<=3 AND C<4;", &one, {1}},
      {"A:=C*2; B:=A+1; X:B;", &one, {7}},
      {"{ comment } X:C // rest of line\n;", &one, {3}},
      {"x:c*O+h-l;", &one, {9}},  // names without case
      {"X:MAX(C,4)+MIN(C,4)+ABS(-2)+SQRT(16)+ROUND(2.5)+INTPART(-2.7)+SIGN(-5);", &one, {13}},
      {"X:MOD(7,C)+POW(2,C)+LN(EXP(1))+LOG(100)+BETWEEN(C,4,2);", &one, {1 + 8 + 1 + 2 + 1}},
      {"X:IF(C>2,10,20)+FLOOR(1.5)+CEILING(1.5);", &one, {13}},
      {"X:COLORRED+RGB(0,0,256);", &one, {255 + 0xFF0000}},
  });
}

TEST(Language, InvalidValuesPropagate) {
  RunCases({
      {"X:C/0;", &kRise, {X, X, X, X, X, X, X, X, X, X}},
      {"X:1/(C-3);", &kRise, {-0.5, -1, X, 1, 0.5, 1.0 / 3, 0.25, 0.2, 1.0 / 6, 1.0 / 7}},
      {"X:IF(C>8,C,1/0);", &kRise, {X, X, X, X, X, X, X, X, 9, 10}},
      {"X:SQRT(3-C)+LN(C-1);", &kRise, {X, 1, std::log(2.0), X, X, X, X, X, X, X}},
      {"X:C>DRAWNULL OR 1;", &kRise, {X, X, X, X, X, X, X, X, X, X}},
      {"X:C+1;", &kGappy, {2, 3, X, 5, 6, X, X, 9, 10, 11}},
      // windows count valid bars; references count bars
      {"X:MA(C,3);", &kGappy, {X, X, X, 7.0 / 3, 11.0 / 3, X, X, 17.0 / 3, 22.0 / 3, 9}},
      {"X:REF(C,1);", &kGappy, {X, 1, 2, X, 4, 5, X, X, 8, 9}},
      {"X:SUM(C,0);", &kGappy, {1, 3, X, 7, 12, X, X, 20, 29, 39}},
      // recursive filters skip the gap and keep their state
      {"X:EMA(C,3);", &kGappy, {1, 1.5, X, 2.75, 3.875, X, X, 5.9375, 7.46875, 8.734375}},
      {"X:SMA(C,2,1);", &kGappy, {1, 1.5, X, 2.75, 3.875, X, X, 5.9375, 7.46875, 8.734375}},
  });
}

TEST(Language, FunctionLibrary) {
  RunCases({
      {"X:REF(C,2);", &kRise, {X, X, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"X:REF(C,BARSLAST(C=3 OR C=7));", &kRise, {X, X, 3, 3, 3, 3, 7, 7, 7, 7}},
      {"X:SUM(C,3);", &kRise, {X, X, 6, 9, 12, 15, 18, 21, 24, 27}},
      {"X:SUM(C,IF(C>5,2,0));", &kRise, {1, 3, 6, 10, 15, 11, 13, 15, 17, 19}},
      {"X:MA(C,IF(C>8,2,4));", &kRise, {X, X, X, 2.5, 3.5, 4.5, 5.5, 6.5, 8.5, 9.5}},
      {"X:WMA(C,3);", &kRise, {X, X, 14.0 / 6, 20.0 / 6, 26.0 / 6, 32.0 / 6, 38.0 / 6, 44.0 / 6, 50.0 / 6, 56.0 / 6}},
      {"X:DMA(C,0.5);", &kRise, {1, 1.5, 2.25, 3.125, 4.0625, 5.03125, 6.015625, 7.0078125, 8.00390625, 9.001953125}},
      {"X:HHV(C,3);", &kWave, {X, X, 5, 6, 6, 7, 7, 7, 8, 8}},
      {"X:LLV(C,3);", &kWave, {X, X, 3, 3, 2, 2, 2, 1, 1, 1}},
      {"X:HHV(C,0);", &kWave, {5, 5, 5, 6, 6, 7, 7, 7, 8, 8}},
      {"X:HHV(C,IF(C>6,2,3));", &kWave, {X, X, 5, 6, 6, 7, 7, 7, 8, 8}},
      {"X:HHVBARS(C,3);", &kWave, {X, X, 2, 0, 1, 0, 0, 1, 0, 1}},
      {"X:LLVBARS(C,3);", &kWave, {X, X, 1, 2, 0, 1, 2, 0, 1, 2}},
      {"X:COUNT(C>4,3);", &kWave, {X, X, 1, 1, 1, 2, 2, 2, 2, 1}},
      {"X:COUNT(C>4,0);", &kWave, {1, 1, 1, 2, 2, 3, 4, 4, 5, 5}},
      {"X:EVERY(C>2,3);", &kWave, {X, X, 1, 1, 0, 0, 0, 0, 0, 0}},
      {"X:EXIST(C>7,3);", &kWave, {X, X, 0, 0, 0, 0, 0, 0, 1, 1}},
      {"X:CROSS(C,5);", &kWave, {X, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
      {"X:CROSS(C,MA(C,2));", &kWave, {X, X, 1, 0, 0, 1, 0, 0, 1, 0}},
      {"X:LONGCROSS(C,5,2);", &kWave, {X, X, 0, 1, 0, 0, 0, 0, 0, 0}},
      {"X:BARSLAST(C>6);", &kWave, {X, X, X, X, X, 0, 0, 1, 0, 1}},
      {"X:BARSCOUNT(C);", &kGappy, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"X:FILTER(C>3,2);", &kWave, {1, 0, 0, 1, 0, 0, 1, 0, 0, 1}},
      {"X:VALUEWHEN(C>6,C*10);", &kWave, {X, X, X, X, X, 70, 70, 70, 80, 80}},
      {"X:STD(C,3);", &kRise, {X, X, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"X:STDP(C,2)+VAR(C,2)+VARP(C,2);", &kRise, {X, 1.25, 1.25, 1.25, 1.25, 1.25, 1.25, 1.25, 1.25, 1.25}},
      {"X:AVEDEV(C,3);", &kWave, {X, X, 2.0 / 3, 10.0 / 9, 4.0 / 3, 2, 20.0 / 9, 8.0 / 3, 26.0 / 9, 22.0 / 9}},
      {"X:SLOPE(C*2,4);", &kRise, {X, X, X, 2, 2, 2, 2, 2, 2, 2}},
      {"X:FORCAST(C*2,4);", &kRise, {X, X, X, 8, 10, 12, 14, 16, 18, 20}},
      {"X:BARPOS+ISLASTBAR;", &kRise, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}},
      {"X:CONST(C);", &kRise, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
      {"X:REFX(C,2);", &kRise, {3, 4, 5, 6, 7, 8, 9, 10, X, X}},
      {"X:BACKSET(C=5 OR C=9,2);", &kRise, {0, 0, 0, 1, 1, 0, 0, 1, 1, 0}},
      {"X:ZIG(3,50);", &kWave, {5, 3, 4.5, 6, 2, 7, 4, 1, 8, 4}},
      {"X:PEAK(3,50,1);", &kWave, {X, X, X, 6, 6, 7, 7, 7, 8, 8}},
      {"X:TROUGHBARS(3,50,1);", &kWave, {X, 0, 1, 2, 0, 1, 2, 0, 1, 2}},
  });
}

// Bar dates of FromCloses: 2024-03-(1 + i); 2024-03-01 is a Friday.
TEST(Language, BarTimeData) {
  RunCases({
      {"X:DATE;", &kRise, {1240301, 1240302, 1240303, 1240304, 1240305, 1240306, 1240307, 1240308, 1240309, 1240310}},
      {"X:YEAR*100+MONTH+DAY*0;", &kRise, {202403, 202403, 202403, 202403, 202403, 202403, 202403, 202403, 202403, 202403}},
      {"X:WEEKDAY;", &kRise, {5, 6, 0, 1, 2, 3, 4, 5, 6, 0}},
      {"X:PERIOD;", &kRise, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
  });
}

TEST(Language, SarTurnsWithThePrice) {
  // Rising then falling: the stop sits below the lows, then flips above the highs.
  std::vector<double> c = {10, 11, 12, 13, 14, 15, 16, 15, 13, 11, 9, 8, 7, 6};
  auto sar = vt::Eval("X:SAR(2,2,20);", vt::FromCloses(c));
  ASSERT_EQ(c.size(), sar.size());
  EXPECT_TRUE(std::isnan(sar[0]));
  EXPECT_DOUBLE_EQ(10, sar[1]);  // lowest low of the first two bars
  for (int i = 2; i <= 7; ++i) EXPECT_LT(sar[i], c[i]) << i;
  int flip = -1;
  for (size_t i = 8; i < c.size(); ++i)
    if (sar[i] > c[i]) {
      flip = static_cast<int>(i);
      break;
    }
  ASSERT_GT(flip, 0);
  EXPECT_DOUBLE_EQ(16, sar[flip]);  // the extreme of the rise
  for (size_t i = flip; i < c.size(); ++i) EXPECT_GT(sar[i], c[i]) << i;
}

struct ErrorCase {
  const char* text;
  int line;
  int col;
};

TEST(Language, CompileErrorsGiveTheirPosition) {
  const ErrorCase cases[] = {
      {"A:=C;\nB:C+;", 2, 5},
      {"X:MA(C,5;", 1, 9},
      {"X:FOO(C);", 1, 3},
      {"X:C\nY:C;", 2, 1},
      {"X:EMA(C,C);", 1, 9},
      {"X:'abc'+1;", 1, 8},
      {"X:C;\n  { open comment", 2, 3},
      {"X:C,COLORPURPLE;", 1, 5},
      {"X:C;X:O;", 1, 5},
      {"X:=STICKLINE(1,C,O,1,0);", 1, 4},
      {"X:1+STICKLINE(1,C,O,1,0);", 1, 5},
      {"", 1, 1},
      {"X:UNKNOWNVAR;", 1, 3},
      {"甲:C+;", 1, 5},  // a Chinese name counts as one column
      {"X:MA(C);", 1, 3},
      {"X:IF(C,1,2,3);", 1, 12},
      {"X:C $ 2;", 1, 5},
      {"X:C))", 1, 4},
      {"X:12ab;", 1, 3},
      {"X:'open text;", 1, 3},
      {"X:DRAWTEXT(C>1,C,C);", 1, 18},
      {"X:DATE;\nY:ZIG(N,5);", 2, 7},
      {"ABCDEFGHIJKLMNOP:C;", 1, 1},
      {"X:=C,COLORRED;", 1, 6},
      {"X:C;N:C;", 1, 5},
  };
  for (const ErrorCase& c : cases) {
    vandel::TextPool pool;
    vandel::Program pg;
    vandel::CompileError err;
    std::string text = c.text;
    EXPECT_FALSE(vandel::Compile(text, {"N"}, pool, pg, err)) << c.text;
    EXPECT_EQ(c.line, err.line) << c.text << ": " << err.message;
    EXPECT_EQ(c.col, err.col) << c.text << ": " << err.message;
    EXPECT_FALSE(err.message.empty()) << c.text;
  }
}

TEST(Language, GarbageIsRefusedWithoutCrash) {
  vandel::TextPool pool;
  std::mt19937 rng(7);
  const std::string alphabet = "CMA(),;:=+-*/<>!&|{}'\"0123456789. \nXYZ\xB0\xA1\x81";
  int refused = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string t;
    int len = rng() % 60;
    for (int i = 0; i < len; ++i) t += alphabet[rng() % alphabet.size()];
    vandel::Program pg;
    vandel::CompileError err;
    if (!vandel::Compile(t, {}, pool, pg, err)) {
      ++refused;
      EXPECT_GE(err.line, 1) << t;
      EXPECT_GE(err.col, 1) << t;
    }
  }
  EXPECT_GT(refused, 1000);
  // Deep nesting ends in an error, not a stack overflow.
  std::string deep = "X:" + std::string(100000, '(') + "C" + std::string(100000, ')') + ";";
  vandel::Program pg;
  vandel::CompileError err;
  EXPECT_FALSE(vandel::Compile(deep, {}, pool, pg, err));
  std::string minus = "X:" + std::string(100000, '-') + "C;";
  EXPECT_FALSE(vandel::Compile(minus, {}, pool, pg, err));
}

// The pointwise functions of the language, as formula text with %1, %2, %3 for the operands.
struct Pointwise {
  const char* text;
  int arity;
};
const Pointwise kPointwise[] = {
    {"(%1)+(%2)", 2}, {"(%1)-(%2)", 2}, {"(%1)*(%2)", 2}, {"(%1)/(%2)", 2}, {"(%1)=(%2)", 2},
    {"(%1)<>(%2)", 2}, {"(%1)<(%2)", 2}, {"(%1)>(%2)", 2}, {"(%1)<=(%2)", 2}, {"(%1)>=(%2)", 2},
    {"(%1) AND (%2)", 2}, {"(%1) OR (%2)", 2}, {"-(%1)", 1}, {"NOT(%1)", 1}, {"MAX(%1,%2)", 2},
    {"MIN(%1,%2)", 2}, {"ABS(%1)", 1}, {"SQRT(%1)", 1}, {"LN(%1)", 1}, {"LOG(%1)", 1},
    {"POW(%1,%2)", 2}, {"EXP(%1)", 1}, {"ROUND(%1)", 1}, {"INTPART(%1)", 1}, {"FLOOR(%1)", 1},
    {"CEILING(%1)", 1}, {"MOD(%1,%2)", 2}, {"SIGN(%1)", 1}, {"BETWEEN(%1,%2,%3)", 3},
    {"RGB(%1,%2,%3)", 3},
};

std::string Fill(std::string text, const std::vector<std::string>& operands) {
  for (size_t k = 0; k < operands.size(); ++k) {
    const std::string mark = "%" + std::to_string(k + 1);
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, 2, operands[k]);
  }
  return text;
}

// Every pointwise function with one invalid operand, in each place, beside valid ones chosen to
// meet the C library's special cases (pow(x, 0) = 1, pow(1, y) = 1, fmod(x, inf) = x, ...). The
// invalid operand is DRAWNULL, a bar of a gap, a NaN bar, a bar of +/-inf, a number beyond the range
// of a double, or an IF choosing DRAWNULL: the result is invalid on each such bar, whether the
// formula computes it per bar or as one number.
TEST(Language, EveryPointwiseFunctionIsInvalidAtAnInvalidOperand) {
  std::vector<CalcBarRecord> bars = vt::FromCloses({2, X, 0, 0, 0, 3});
  bars[2].fClose = std::numeric_limits<float>::quiet_NaN();
  bars[3].fClose = std::numeric_limits<float>::infinity();
  bars[4].fClose = -std::numeric_limits<float>::infinity();
  const int n = static_cast<int>(bars.size());
  struct Form {
    const char* text;
    int firstBad, lastBad;  // bars where the operand is invalid
  };
  const Form forms[] = {{"C", 1, 4},          {"DRAWNULL", 0, n - 1}, {"1E999", 0, n - 1},
                        {"-1E999", 0, n - 1}, {"IF(C>1000,C,DRAWNULL)", 0, n - 1},
                        {"C*0+DRAWNULL", 0, n - 1}};
  const std::vector<std::string> partners = {"0", "1", "-1", "2", "0.5"};
  struct Block {
    std::string name;
    const Form* form;
    std::vector<std::string> lines;
  };
  std::vector<Block> blocks;
  std::string file;
  for (const Pointwise& f : kPointwise)
    for (const Form& form : forms) {
      Block b{"P" + std::to_string(blocks.size()), &form, {}};
      std::string body;
      for (int at = 0; at < f.arity; ++at)
        for (size_t p = 0; p < partners.size(); ++p)
          for (size_t q = 0; q < (f.arity == 3 ? partners.size() : 1); ++q) {
            std::vector<std::string> ops(f.arity);
            int other = 0;
            for (int k = 0; k < f.arity; ++k)
              ops[k] = k == at ? form.text : partners[other++ == 0 ? p : q];
            b.lines.push_back(Fill(f.text, ops));
            body += "L" + std::to_string(b.lines.size()) + ":" + b.lines.back() + ";\n";
          }
      file += vt::Block(b.name, body);
      blocks.push_back(b);
    }
  vt::TextEngine te(file);
  ASSERT_TRUE(te.ok);
  vt::Calc c(te.engine);
  c->SetData("1", 0, 4, bars.data(), n, 0, 0);
  vt::Outputs o(c, n);
  int checked = 0;
  for (const Block& b : blocks) {
    const int no = te.engine.GetIndexNo(0, b.name.c_str());
    ASSERT_GE(no, 0) << b.name;
    VandelCompileError err{};
    ASSERT_FALSE(te.engine.GetCompileError(0, no, &err) && err.nLine > 0) << b.lines[0] << ": " << err.acMessage;
    ASSERT_EQ(n, c->Calc(0, no, o.Get(), 0, nullptr, nullptr)) << b.lines[0];
    for (size_t l = 0; l < b.lines.size(); ++l) {
      auto v = o.Array(static_cast<int>(l));
      for (int i = b.form->firstBad; i <= b.form->lastBad; ++i, ++checked)
        EXPECT_TRUE(std::isnan(v[i])) << b.lines[l] << " at bar " << i << ": " << v[i];
    }
  }
  EXPECT_GT(checked, 3000);

  // IF looks only at the branch it chooses.
  RunCases({{"X:IF(1,C,DRAWNULL)+IF(0,1E999,C);", &kRise, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}},
            {"X:IF(DRAWNULL,1,1)+IF(1,DRAWNULL,1)+IF(0,1,1E999);", &kRise, {X, X, X, X, X, X, X, X, X, X}}});
}

// The operations themselves, as the column loops and the folding of numbers run them: a NaN or
// an infinity in any operand place gives NaN, except in the branch an IF does not choose.
TEST(Language, PointwiseOperationsTakeNonFiniteOperandsAsInvalid) {
  const double inf = std::numeric_limits<double>::infinity();
  const double bad[] = {std::nan(""), inf, -inf};
  const double partners[] = {0, 1, -1, 0.5, 2, 1e308, -1e-308};
  int checked = 0;
  for (int o = static_cast<int>(vandel::Op::Neg); o <= static_cast<int>(vandel::Op::Rgb); ++o) {
    const auto op = static_cast<vandel::Op>(o);
    const int arity = vandel::PointwiseArity(op);
    ASSERT_GT(arity, 0) << o;
    for (int at = 0; at < arity; ++at)
      for (double b : bad)
        for (double p : partners)
          for (double q : partners) {
            double v[3] = {p, q, p};
            v[at] = b;
            const double r = vandel::EvalScalar(op, v);
            ++checked;
            if (op == vandel::Op::If && at > 0 && (v[0] != 0) != (at == 1)) {
              EXPECT_EQ(v[v[0] != 0 ? 1 : 2], r);  // the branch not chosen is not looked at
              continue;
            }
            EXPECT_TRUE(std::isnan(r)) << "op " << o << " operand " << at << " = " << b << ", others "
                                       << p << ", " << q << ": " << r;
          }
  }
  EXPECT_GT(checked, 3000);
}

// Runs f on a thread of its own with a 1 MB stack, as the program's worker threads have.
void OnWorkerStack(std::function<void()> f) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 1 << 20);
  pthread_t t;
  auto run = [](void* p) -> void* {
    (*static_cast<std::function<void()>*>(p))();
    return nullptr;
  };
  ASSERT_EQ(0, pthread_create(&t, &attr, run, &f));
  pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
}

// Long flat chains of operators make deep syntax trees: compiling and releasing them must not
// take a stack frame per operator.
TEST(Language, LongFormulasOnAWorkerStack) {
  OnWorkerStack([] {
    const int terms = 28000;
    std::string sum = "X:C";
    for (int i = 1; i < terms; ++i) sum += "+C";
    auto got = vt::Eval(sum + ";", vt::FromCloses({1, 2.5}));
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(terms * 1.0, got[0]);
    EXPECT_EQ(terms * 2.5, got[1]);

    std::string mixed = "X:1";
    for (int i = 0; i < 5000; ++i) mixed += "*C-C+C/C AND C>0 OR 0";
    vandel::TextPool pool;
    vandel::Program pg;
    vandel::CompileError err;
    EXPECT_TRUE(vandel::Compile(mixed + ";", {}, pool, pg, err)) << err.message;

    // 300,000 terms, then a fault: the error and its position, and the tree released.
    std::string bad = "X:C";
    for (int i = 1; i < 300000; ++i) bad += "+C";
    bad += "+;";
    EXPECT_FALSE(vandel::Compile(bad, {}, pool, pg, err));
    EXPECT_EQ(1, err.line);
    EXPECT_EQ(static_cast<int>(bad.size()), err.col);  // at the closing semicolon
  });
}

// A formula text longer than 1 MiB is refused, wherever it comes from, with the reason; one of
// that size compiles.
TEST(Language, AFormulaTextOverOneMebibyteIsRefused) {
  std::string body = "X:C";
  while (body.size() + 3 <= vandel::kMaxFormulaText) body += "+C";
  body += ";";
  ASSERT_LE(body.size(), vandel::kMaxFormulaText);
  vt::TextEngine te(vt::Block("FULL", body) + vt::Block("OVER", body + std::string(8, ' ')));
  ASSERT_TRUE(te.ok);
  VandelCompileError err{};
  EXPECT_FALSE(te.engine.GetCompileError(0, te.engine.GetIndexNo(0, "FULL"), &err) && err.nLine > 0)
      << err.acMessage;
  const tag_INDEXINFO* over = te.engine.GetIndexInfo(0, "OVER");
  ASSERT_TRUE(over);
  EXPECT_TRUE(over->dwFlags & IOF_COMPILEFAIL);
  ASSERT_TRUE(te.engine.GetCompileError(0, over->nIndexNo, &err));
  EXPECT_STREQ("公式太长(最多1048576字节)", err.acMessage);
  EXPECT_EQ(1, err.nLine);
  EXPECT_EQ(1, err.nColumn);
  EXPECT_FALSE(te.engine.CheckFormula(vt::Block("NEW", body + std::string(8, ' ')).c_str(), &err));
  EXPECT_STREQ("公式太长(最多1048576字节)", err.acMessage);
}

// Numbers far beyond any integer where an integer is meant (a price code, a figure's number, a
// text position, a file directive) give an invalid value or a refusal.
TEST(Language, OutOfRangeNumbersWhereIntegersAreMeant) {
  auto v = vt::Eval("X:DYNAINFO(1E20)+DYNAINFO(-1E20)+FINANCE(1E300)+FINANCE(-4294967296);",
                    vt::FromCloses({1, 2}));
  ASSERT_EQ(2u, v.size());
  EXPECT_TRUE(std::isnan(v[0]) && std::isnan(v[1]));
  for (const ErrorCase& c : {ErrorCase{"X:ZIG(1E300,5);", 1, 7}, ErrorCase{"X:ZIG(-1E20,5);", 1, 7},
                             ErrorCase{"X:PEAK(4294967299,5,1);", 1, 8}}) {
    vandel::TextPool pool;
    vandel::Program pg;
    vandel::CompileError err;
    EXPECT_FALSE(vandel::Compile(c.text, {}, pool, pg, err)) << c.text;
    EXPECT_EQ(c.col, err.col) << c.text;
  }
  auto e = vt::ShippedEngine();
  char text[VANDEL_TEXT_BUF];
  EXPECT_FALSE(e->GetCharFromPos(text, INT_MIN));
  EXPECT_FALSE(e->GetCharFromPos(text, INT_MAX));

  vt::TextEngine te("#TYPE nan X\n" + vt::Block("A", "X:C;", "#PRECISION 1e300\n") +
                    vt::Block("B", "X:C;", "#GROUP nan\n") + vt::Block("C", "X:C;", "#TREEGROUP inf\n") +
                    vt::Block("D", "X:C;", "#PRECISION 2 -1e20\n") + vt::Block("OK", "X:C;", "#PRECISION 3 2\n"));
  ASSERT_TRUE(te.ok);
  EXPECT_EQ(1, te.engine.GetIndexNum(0));
  EXPECT_EQ(0, te.engine.GetTypeNum());
}

// GB trail bytes can equal ASCII braces and letters: they stay part of their character.
TEST(Language, GbTextIsReadByCharacter) {
  vandel::TextPool pool;
  vandel::Program pg;
  vandel::CompileError err;
  const std::string text = "{ \x81\x7D }X\x81\x61:C; \x81\x61X:'\x81\x7D';";
  ASSERT_FALSE(vandel::Compile(text, {}, pool, pg, err));  // a text is no output line
  EXPECT_EQ(1, err.line);
  EXPECT_EQ(15, err.col);  // the text, counting each GB character once
  ASSERT_TRUE(vandel::Compile("{ \x81\x7D }X\x81\x61:C; x\x81\x41:X\x81\x61*2;", {}, pool, pg, err))
      << err.message;
  ASSERT_EQ(2u, pg.outputs.size());
  EXPECT_EQ("X\x81\x61", pg.outputs[0].name);  // not upper-cased inside the character
  EXPECT_EQ("x\x81\x41", pg.outputs[1].name);
}

TEST(Language, IndexBarExtras) {
  auto bars = vt::FromCloses({1, 2});
  bars[0].dwExtra = (static_cast<DWORD>(static_cast<uint16_t>(-3)) << 16) | 700;  // 700 up, -3 down
  bars[1].dwExtra = 0xFFFFFFFFu;
  auto adv = vt::Eval("X:ADVANCE;", bars), dec = vt::Eval("X:DECLINE;", bars), opi = vt::Eval("X:OPI;", bars);
  ASSERT_EQ(2u, adv.size());
  EXPECT_EQ(700, adv[0]);
  EXPECT_EQ(-3, dec[0]);
  EXPECT_EQ(-1, opi[1]);
}

TEST(Language, RepeatedSubexpressionsAreComputedOnce) {
  vandel::TextPool pool;
  vandel::Program a, b;
  vandel::CompileError err;
  ASSERT_TRUE(vandel::Compile("X:HHV(H,9)-C;Y:HHV(H,9)-L;", {}, pool, a, err));
  ASSERT_TRUE(vandel::Compile("X:HHV(H,9)-C;Y:HHV(H,8)-L;", {}, pool, b, err));
  auto hhv = [](const vandel::Program& p) {
    return std::count_if(p.code.begin(), p.code.end(),
                         [](const vandel::Instr& in) { return in.op == vandel::Op::Hhv; });
  };
  EXPECT_EQ(1, hhv(a));
  EXPECT_EQ(2, hhv(b));
}

}  // namespace
