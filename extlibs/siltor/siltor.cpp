// The option library's entry points: 32-bit arguments checked and turned into the models'
// contract, figures per option in the units the program shows.
#include "extlibs/siltor/siltor.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

bool Finite(float x) { return std::isfinite(x); }

// Nonzero flags count as true and the floats are widened to double. Nothing is checked here, so
// callers must pass the result to siltor::Valid before using it.
siltor::Contract MakeContract(int futures, int american, int put, float underlying, float strike,
                              float years, float rate) {
  siltor::Contract c;
  c.futures = futures != 0;
  c.american = american != 0;
  c.put = put != 0;
  c.S = underlying;
  c.K = strike;
  c.T = years;
  c.r = rate;
  return c;
}

}  // namespace

int Siltor_Index(int futures, int american, int put, float ratio, float underlying, float strike,
                 float years, float rate, float volatility, float marketPrice, float* price,
                 float* delta, float* gamma, float* theta, float* vega, float* rho,
                 float* impliedVol, int16_t greeksMode) {
  // Each output is optional. Those given are cleared first, so an early return leaves zeros and no
  // stale figures.
  float* outs[] = {price, delta, gamma, theta, vega, rho, impliedVol};
  for (float* o : outs)
    if (o) *o = 0;
  siltor::Contract c = MakeContract(futures, american, put, underlying, strike, years, rate);
  if (!siltor::Valid(c) || !Finite(ratio) || !(ratio > 0) || !Finite(volatility) ||
      volatility < 0 || !Finite(marketPrice))
    return SILTOR_NO_VALUE;

  const bool fromImplied = greeksMode == 1;
  int result = SILTOR_OK;
  double iv = 0;
  bool haveIv = false;
  // The market price is per option and the model prices one whole underlying, hence the factor:
  // price 3 at ratio 2 is solved as 6. A market price of 0 skips the search and is no error by
  // itself.
  if ((impliedVol || fromImplied) && marketPrice > 0)
    haveIv = siltor::ImpliedVolatility(c, static_cast<double>(marketPrice) * ratio, volatility, &iv);
  // In this mode the figures depend on the implied volatility, so without one nothing can be
  // computed. In the other mode the figures still follow from the given volatility, and only the
  // result code tells of the failed search.
  if (fromImplied && !haveIv) return SILTOR_NO_IMPLIED;
  if (impliedVol) {
    if (haveIv) *impliedVol = static_cast<float>(iv);
    else if (marketPrice > 0) result = SILTOR_NO_IMPLIED;
  }
  if (price || delta || gamma || theta || vega || rho) {
    siltor::Figures f;
    if (!siltor::ModelFigures(c, fromImplied ? iv : volatility, &f)) {
      // Cleared again because the implied volatility may already have been written.
      for (float* o : outs)
        if (o) *o = 0;
      return SILTOR_NO_VALUE;
    }
    if (price) *price = static_cast<float>(f.price / ratio);
    if (delta) *delta = static_cast<float>(f.delta / ratio);
    if (gamma) *gamma = static_cast<float>(f.gamma / ratio);
    // Theta goes from a year to a calendar day, and vega and rho from a change of 1.0 to one
    // percentage point. At ratio 1 a yearly theta of -7.3 becomes -0.02, and a vega of 20 becomes
    // 0.2.
    if (theta) *theta = static_cast<float>(f.theta / 365 / ratio);
    if (vega) *vega = static_cast<float>(f.vega / 100 / ratio);
    if (rho) *rho = static_cast<float>(f.rho / 100 / ratio);
  }
  return result;
}

// Volatility comes before rate here, the reverse of Siltor_Index; swapping them compiles without
// complaint.
float Siltor_Yhbdl(int futures, int american, int put, float ratio, float underlying,
                   float strike, float years, float volatility, float rate, float marketPrice) {
  siltor::Contract c = MakeContract(futures, american, put, underlying, strike, years, rate);
  if (!siltor::Valid(c) || !Finite(ratio) || !(ratio > 0) || !Finite(marketPrice) ||
      !(marketPrice > 0))
    return kSiltorNoValue;
  double iv = 0;
  // A volatility that is not finite is replaced by 0 and does not fail the call.
  if (!siltor::ImpliedVolatility(c, static_cast<double>(marketPrice) * ratio,
                                 Finite(volatility) ? volatility : 0, &iv))
    return kSiltorNoValue;
  return static_cast<float>(iv);
}

float Siltor_Lsbdl(const void* dayRecords, int count) {
  if (!dayRecords || count < 2) return kSiltorNoValue;
  const unsigned char* p = static_cast<const unsigned char*>(dayRecords);
  std::vector<double> closes(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    float c;
    // Copied bytewise because a close inside the packed records need not be aligned for a float.
    std::memcpy(&c, p + static_cast<size_t>(i) * siltor::kDayRecordSize + siltor::kDayCloseOffset,
                sizeof c);
    closes[i] = c;
  }
  double v = 0;
  bool ok = siltor::HistoricalVolatility(closes.data(), count, &v);
  return ok ? static_cast<float>(v) : kSiltorNoValue;
}
