// The pricing models of the option library: the European closed form with its greeks (carry r
// for stocks, 0 for futures) and the Cox-Ross-Rubinstein tree with early exercise.
#include <algorithm>
#include <cmath>
#include <vector>

#include "extlibs/siltor/siltor.h"

namespace siltor {
namespace {

constexpr double kInvSqrt2Pi = 0.39894228040143267794;
// Below this volatility times root time the distribution is a point: the deterministic limits.
constexpr double kTinySpread = 1e-12;

double Cdf(double x) { return 0.5 * std::erfc(-x * 0.70710678118654752440); }
double Pdf(double x) { return kInvSqrt2Pi * std::exp(-0.5 * x * x); }

double Carry(const Contract& c) { return c.futures ? 0.0 : c.r; }

// The step function that N(d) becomes when the spread vanishes: 1 above the strike, 0 below,
// one half at it.
double Step(double forward, double strike) {
  double rel = (forward - strike) / strike;
  return rel > 1e-12 ? 1.0 : rel < -1e-12 ? 0.0 : 0.5;
}

double Intrinsic(const Contract& c, double spot) {
  return c.put ? std::max(c.K - spot, 0.0) : std::max(spot - c.K, 0.0);
}

}  // namespace

bool Valid(const Contract& c) {
  return std::isfinite(c.S) && std::isfinite(c.K) && std::isfinite(c.T) && std::isfinite(c.r) &&
         c.S > 0 && c.K > 0 && c.T >= 0;
}

bool EuropeanFigures(const Contract& c, double sigma, Figures* out) {
  if (!Valid(c) || !std::isfinite(sigma) || sigma < 0 || !out) return false;
  const double b = Carry(c), T = c.T, S = c.S, K = c.K, r = c.r;
  const double df = std::exp(-r * T), cf = std::exp((b - r) * T);
  const double rootT = std::sqrt(T), spread = sigma * rootT;
  double n1, n2, pdf1;   // N(d1), N(d2) of the call, n(d1)
  if (spread < kTinySpread) {
    double forward = S * std::exp(b * T);
    n1 = n2 = Step(forward, K);
    pdf1 = n1 == 0.5 ? kInvSqrt2Pi : 0.0;
  } else {
    double d1 = (std::log(S / K) + (b + 0.5 * sigma * sigma) * T) / spread;
    double d2 = d1 - spread;
    n1 = Cdf(d1);
    n2 = Cdf(d2);
    pdf1 = Pdf(d1);
  }
  Figures f;
  // The volatility term of theta and gamma vanish with the spread.
  double volTheta = spread < kTinySpread ? 0.0 : -S * cf * pdf1 * sigma / (2 * rootT);
  f.gamma = spread < kTinySpread ? 0.0 : cf * pdf1 / (S * spread);
  f.vega = S * cf * pdf1 * rootT;
  if (!c.put) {
    f.price = S * cf * n1 - K * df * n2;
    f.delta = cf * n1;
    f.theta = volTheta - (b - r) * S * cf * n1 - r * K * df * n2;
    f.rho = c.futures ? -T * f.price : K * T * df * n2;
  } else {
    f.price = K * df * (1 - n2) - S * cf * (1 - n1);
    f.delta = -cf * (1 - n1);
    f.theta = volTheta + (b - r) * S * cf * (1 - n1) + r * K * df * (1 - n2);
    f.rho = c.futures ? -T * f.price : -K * T * df * (1 - n2);
  }
  f.price = std::max(f.price, 0.0);   // rounding below zero far out of the money
  if (T == 0) f.theta = 0;            // no time left to decay
  *out = f;
  return true;
}

namespace {

// The tree's values at the root and at the nodes of steps 1 and 2 (for the greeks).
struct TreeResult {
  double root = 0;
  double up = 0, down = 0;            // step 1
  double uu = 0, ud = 0, dd = 0;      // step 2
  double u = 1, dt = 0;
  bool tree = false;                  // false: the deterministic limit was taken
};

bool RunTree(const Contract& c, double sigma, bool american, int steps, TreeResult* out) {
  if (!Valid(c) || !std::isfinite(sigma) || sigma < 0 || steps < 2) return false;
  const double b = Carry(c);
  TreeResult t;
  int n = steps;
  double u = 0, d = 0, p = -1, disc = 0, dt = 0;
  if (c.T > 0 && sigma * std::sqrt(c.T) >= kTinySpread) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      dt = c.T / n;
      u = std::exp(sigma * std::sqrt(dt));
      d = 1 / u;
      p = (std::exp(b * dt) - d) / (u - d);
      disc = std::exp(-c.r * dt);
      if (p > 0 && p < 1) break;
      // The carry outruns the spread of one step: enough steps to bring it inside.
      double need = c.T * b * b / (sigma * sigma);
      n = static_cast<int>(std::min(std::ceil(need * 2) + 2, 20000.0));
      p = -1;
    }
  }
  if (!(p > 0 && p < 1)) {
    Figures e;
    if (!EuropeanFigures(c, 0, &e)) return false;
    t.root = american ? std::max(e.price, Intrinsic(c, c.S)) : e.price;
    t.up = t.down = t.uu = t.ud = t.dd = t.root;
    *out = t;
    return true;
  }
  // spot[k + n]: the underlying at u^k.
  std::vector<double> spot(2 * static_cast<size_t>(n) + 1);
  spot[n] = c.S;
  for (int k = 1; k <= n; ++k) {
    spot[n + k] = spot[n + k - 1] * u;
    spot[n - k] = spot[n - k + 1] * d;
  }
  std::vector<double> v(static_cast<size_t>(n) + 1);
  for (int j = 0; j <= n; ++j) v[j] = Intrinsic(c, spot[2 * j]);
  const double pu = disc * p, pd = disc * (1 - p);
  for (int i = n - 1; i >= 0; --i) {
    for (int j = 0; j <= i; ++j) {
      double hold = pu * v[j + 1] + pd * v[j];
      v[j] = american ? std::max(hold, Intrinsic(c, spot[n + 2 * j - i])) : hold;
    }
    if (i == 2) {
      t.dd = v[0];
      t.ud = v[1];
      t.uu = v[2];
    } else if (i == 1) {
      t.down = v[0];
      t.up = v[1];
    }
  }
  t.root = v[0];
  t.u = u;
  t.dt = dt;
  t.tree = true;
  *out = t;
  return true;
}

}  // namespace

bool TreePrice(const Contract& c, double sigma, bool american, int steps, double* price) {
  TreeResult t;
  if (!price || !RunTree(c, sigma, american, steps, &t)) return false;
  *price = t.root;
  return true;
}

bool TreeFigures(const Contract& c, double sigma, int steps, Figures* out) {
  TreeResult t;
  if (!out || !RunTree(c, sigma, c.american, steps, &t)) return false;
  Figures f;
  f.price = t.root;
  if (t.tree) {
    const double S = c.S, u = t.u, d = 1 / u;
    f.delta = (t.up - t.down) / (S * u - S * d);
    double upper = (t.uu - t.ud) / (S * u * u - S), lower = (t.ud - t.dd) / (S - S * d * d);
    f.gamma = (upper - lower) / (0.5 * (S * u * u - S * d * d));
    f.theta = (t.ud - t.root) / (2 * t.dt);
  } else {
    Figures e;
    EuropeanFigures(c, 0, &e);
    bool exercised = c.american && Intrinsic(c, c.S) > e.price;
    f.delta = exercised ? (c.put ? -1.0 : 1.0) : e.delta;
    f.theta = exercised ? 0.0 : e.theta;
  }
  // Vega and rho by central differences of trees of the same steps.
  const double hv = 0.01, hr = 0.0001;
  double lo = 0, hi = 0;
  double sLo = std::max(sigma - hv, 0.0), sHi = sigma + hv;
  if (TreePrice(c, sLo, c.american, steps, &lo) && TreePrice(c, sHi, c.american, steps, &hi))
    f.vega = (hi - lo) / (sHi - sLo);
  Contract rl = c, rh = c;
  rl.r -= hr;
  rh.r += hr;
  if (TreePrice(rl, sigma, c.american, steps, &lo) && TreePrice(rh, sigma, c.american, steps, &hi))
    f.rho = (hi - lo) / (2 * hr);
  *out = f;
  return true;
}

bool ModelFigures(const Contract& c, double sigma, Figures* out) {
  return c.american ? TreeFigures(c, sigma, kTreeSteps, out) : EuropeanFigures(c, sigma, out);
}

void PriceBounds(const Contract& c, double* lower, double* upper) {
  Figures none;
  double lo = EuropeanFigures(c, 0, &none) ? none.price : 0;
  double hi;
  const double b = Carry(c);
  if (!c.put) {
    hi = c.american ? c.S : c.S * std::exp((b - c.r) * c.T);
  } else {
    hi = c.american ? c.K : c.K * std::exp(-c.r * c.T);
  }
  if (c.american) lo = std::max(lo, Intrinsic(c, c.S));
  if (lower) *lower = lo;
  if (upper) *upper = hi;
}

}  // namespace siltor
