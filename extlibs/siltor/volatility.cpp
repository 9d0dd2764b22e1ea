// Volatilities of the option library: the implied volatility by Newton steps kept inside a
// shrinking bracket, and the historical volatility of day closes.
#include <algorithm>
#include <cmath>

#include "extlibs/siltor/siltor.h"

namespace siltor {

bool ImpliedVolatility(const Contract& c, double price, double guess, double* sigma) {
  if (!Valid(c) || !std::isfinite(price) || !sigma) return false;
  double lower = 0, upper = 0;
  PriceBounds(c, &lower, &upper);
  const double scale = std::max(1.0, price);
  if (price < lower - 1e-12 * scale || price >= upper) return false;
  if (price <= lower + 1e-12 * scale) {
    *sigma = 0;   // worth exactly what it is worth without volatility
    return true;
  }
  // f(s) = value(s) - price rises with s; its slope is the vega.
  auto eval = [&](double s, double* f, double* slope) {
    Figures fig;
    if (!c.american) {
      if (!EuropeanFigures(c, s, &fig)) return false;
      *f = fig.price - price;
      *slope = fig.vega;
      return true;
    }
    double v0 = 0, v1 = 0, h = 1e-4;
    if (!TreePrice(c, s, true, kTreeSteps, &v0) || !TreePrice(c, s + h, true, kTreeSteps, &v1))
      return false;
    *f = v0 - price;
    *slope = (v1 - v0) / h;
    return true;
  };
  double lo = 0, hi = kMaxVolatility, f = 0, slope = 0;
  if (!eval(hi, &f, &slope) || f < 0) return false;   // would need more than the search allows
  double x = std::isfinite(guess) && guess > 0.005 && guess < kMaxVolatility ? guess : 0.3;
  for (int it = 0; it < 200; ++it) {
    if (!eval(x, &f, &slope)) return false;
    if (std::fabs(f) <= 1e-14 * scale) break;
    if (f < 0) lo = x;
    else hi = x;
    double next = slope > 1e-300 ? x - f / slope : -1;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::fabs(next - x) <= 1e-13 * std::max(1.0, x) || hi - lo <= 1e-13) {
      x = next;
      break;
    }
    x = next;
  }
  *sigma = x;
  return true;
}

bool HistoricalVolatility(const double* closes, int n, double* out) {
  if (!closes || n < 2 || !out) return false;
  const int m = n - 1;
  double sum = 0;
  auto ret = [&](int i) {
    double a = closes[i - 1], b = closes[i];
    return (a > 0.0001 && b > 0.0001 && std::isfinite(a) && std::isfinite(b)) ? std::log(b / a)
                                                                               : 0.0;
  };
  for (int i = 1; i < n; ++i) sum += ret(i);
  const double mean = sum / m;
  double var = 0;
  for (int i = 1; i < n; ++i) {
    double d = ret(i) - mean;
    var += d * d;
  }
  *out = std::sqrt(var / m) * std::sqrt(250.0);
  return true;
}

}  // namespace siltor
