// The pointwise operations of the language as small functors, shared by the column loops and by
// scalar evaluation, so both give the same values. NaN stands for an invalid value throughout; a
// value that is not finite (NaN, an infinity) is invalid as an operand and as a result, so that no
// C library rule for such values (pow(x, 0) = 1, fmod(x, inf) = x, exp(-inf) = 0, ...) leaks out.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

#include "extlibs/vandel/program.h"

namespace vandel {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A finite value (one compare, so loops vectorise).
inline bool Ok(double x) { return std::fabs(x) <= std::numeric_limits<double>::max(); }
inline bool Ok2(double a, double b) { return Ok(a) && Ok(b); }
// A result that overflowed or left the real numbers is invalid.
inline double Fin(double x) { return Ok(x) ? x : kNaN; }
inline double Bool(bool b) { return b ? 1.0 : 0.0; }

struct FNeg { double operator()(double a) const { return Fin(-a); } };
struct FNot { double operator()(double a) const { return Ok(a) ? Bool(a == 0) : kNaN; } };
struct FAbs { double operator()(double a) const { return Fin(std::fabs(a)); } };
struct FSqrt { double operator()(double a) const { return a >= 0 ? Fin(std::sqrt(a)) : kNaN; } };
struct FLn { double operator()(double a) const { return a > 0 ? Fin(std::log(a)) : kNaN; } };
struct FLog { double operator()(double a) const { return a > 0 ? Fin(std::log10(a)) : kNaN; } };
struct FExp { double operator()(double a) const { return Ok(a) ? Fin(std::exp(a)) : kNaN; } };
struct FRound { double operator()(double a) const { return Fin(std::round(a)); } };
struct FIntPart { double operator()(double a) const { return Fin(std::trunc(a)); } };
struct FFloor { double operator()(double a) const { return Fin(std::floor(a)); } };
struct FCeiling { double operator()(double a) const { return Fin(std::ceil(a)); } };
struct FSign {
  double operator()(double a) const { return Ok(a) ? (a > 0 ? 1.0 : (a < 0 ? -1.0 : 0.0)) : kNaN; }
};

struct FAdd { double operator()(double a, double b) const { return Fin(a + b); } };
struct FSub { double operator()(double a, double b) const { return Fin(a - b); } };
struct FMul { double operator()(double a, double b) const { return Fin(a * b); } };
struct FDiv { double operator()(double a, double b) const { return Ok(b) && b != 0 ? Fin(a / b) : kNaN; } };
struct FEq { double operator()(double a, double b) const { return Ok2(a, b) ? Bool(a == b) : kNaN; } };
struct FNe { double operator()(double a, double b) const { return Ok2(a, b) ? Bool(a != b) : kNaN; } };
struct FLt { double operator()(double a, double b) const { return Ok2(a, b) ? Bool(a < b) : kNaN; } };
struct FGt { double operator()(double a, double b) const { return Ok2(a, b) ? Bool(a > b) : kNaN; } };
struct FLe { double operator()(double a, double b) const { return Ok2(a, b) ? Bool(a <= b) : kNaN; } };
struct FGe { double operator()(double a, double b) const { return Ok2(a, b) ? Bool(a >= b) : kNaN; } };
struct FAnd {
  double operator()(double a, double b) const { return Ok2(a, b) ? Bool(a != 0 && b != 0) : kNaN; }
};
struct FOr {
  double operator()(double a, double b) const { return Ok2(a, b) ? Bool(a != 0 || b != 0) : kNaN; }
};
struct FMax {
  double operator()(double a, double b) const { return Ok2(a, b) ? (a > b ? a : b) : kNaN; }
};
struct FMin {
  double operator()(double a, double b) const { return Ok2(a, b) ? (a < b ? a : b) : kNaN; }
};
struct FPow {
  double operator()(double a, double b) const { return Ok2(a, b) ? Fin(std::pow(a, b)) : kNaN; }
};
struct FMod {
  double operator()(double a, double b) const {
    return Ok2(a, b) && b != 0 ? Fin(std::fmod(a, b)) : kNaN;
  }
};

// Invalid when the condition or the branch it chooses is; the other branch is not looked at.
struct FIf {
  double operator()(double c, double a, double b) const { return Ok(c) ? Fin(c != 0 ? a : b) : kNaN; }
};
struct FBetween {
  double operator()(double a, double b, double c) const {
    if (!Ok(a) || !Ok2(b, c)) return kNaN;
    double lo = b < c ? b : c, hi = b < c ? c : b;
    return Bool(a >= lo && a <= hi);
  }
};
// RGB(r, g, b) as a COLORREF number.
struct FRgb {
  double operator()(double r, double g, double b) const {
    if (!Ok(r) || !Ok2(g, b)) return kNaN;
    auto c = [](double v) { return static_cast<unsigned>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return static_cast<double>(c(r) | (c(g) << 8) | (c(b) << 16));
  }
};

// Arity of a pointwise op (0 when the op is not pointwise).
inline int PointwiseArity(Op op) {
  switch (op) {
    case Op::Neg: case Op::Not: case Op::Abs: case Op::Sqrt: case Op::Ln: case Op::Log:
    case Op::Exp: case Op::Round: case Op::IntPart: case Op::Sign: case Op::Floor: case Op::Ceiling:
      return 1;
    case Op::Add: case Op::Sub: case Op::Mul: case Op::Div: case Op::Eq: case Op::Ne: case Op::Lt:
    case Op::Gt: case Op::Le: case Op::Ge: case Op::And: case Op::Or: case Op::Max: case Op::Min:
    case Op::Pow: case Op::Mod:
      return 2;
    case Op::If: case Op::Between: case Op::Rgb:
      return 3;
    default:
      return 0;
  }
}

// Calls f with the functor of a pointwise op.
template <class Visit>
void WithPointwise(Op op, Visit&& f) {
  switch (op) {
    case Op::Neg: f(FNeg{}); break;
    case Op::Not: f(FNot{}); break;
    case Op::Abs: f(FAbs{}); break;
    case Op::Sqrt: f(FSqrt{}); break;
    case Op::Ln: f(FLn{}); break;
    case Op::Log: f(FLog{}); break;
    case Op::Exp: f(FExp{}); break;
    case Op::Round: f(FRound{}); break;
    case Op::IntPart: f(FIntPart{}); break;
    case Op::Sign: f(FSign{}); break;
    case Op::Floor: f(FFloor{}); break;
    case Op::Ceiling: f(FCeiling{}); break;
    case Op::Add: f(FAdd{}); break;
    case Op::Sub: f(FSub{}); break;
    case Op::Mul: f(FMul{}); break;
    case Op::Div: f(FDiv{}); break;
    case Op::Eq: f(FEq{}); break;
    case Op::Ne: f(FNe{}); break;
    case Op::Lt: f(FLt{}); break;
    case Op::Gt: f(FGt{}); break;
    case Op::Le: f(FLe{}); break;
    case Op::Ge: f(FGe{}); break;
    case Op::And: f(FAnd{}); break;
    case Op::Or: f(FOr{}); break;
    case Op::Max: f(FMax{}); break;
    case Op::Min: f(FMin{}); break;
    case Op::Pow: f(FPow{}); break;
    case Op::Mod: f(FMod{}); break;
    case Op::If: f(FIf{}); break;
    case Op::Between: f(FBetween{}); break;
    case Op::Rgb: f(FRgb{}); break;
    default: break;
  }
}

// One pointwise op on scalars.
inline double EvalScalar(Op op, const double* v) {
  double r = kNaN;
  WithPointwise(op, [&](auto fn) {
    using F = decltype(fn);
    if constexpr (std::is_invocable_v<F, double>) r = fn(v[0]);
    else if constexpr (std::is_invocable_v<F, double, double>) r = fn(v[0], v[1]);
    else r = fn(v[0], v[1], v[2]);
  });
  return r;
}

}  // namespace vandel
