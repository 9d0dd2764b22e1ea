// Siltor: the option calculation library. Black-Scholes for European options on stocks, funds
// and indices, Black-76 for options on futures, a binomial tree for American exercise, implied
// volatility by a safeguarded root finder, historical volatility of day records, every greek.
#pragma once

#include <cstdint>

// ---- Entry points of the program ---------------------------------------------------------------
// Prices are per option: the models value one unit of the underlying and divide by the exercise
// ratio (options per unit). Theta is the change of the price over one calendar day, vega and rho
// the change for one percentage point of volatility and of rate; the implied volatility is a
// fraction. Inputs outside the models' domain (a price, strike or ratio not above 0, a negative
// time or volatility, any NaN or infinity) give "no value", never NaN.

// What the library answers when a figure has no value.
constexpr float kSiltorNoValue = -1.0f;

// Results of Siltor_Index.
enum SiltorResult : int {
  SILTOR_NO_VALUE = 0,     // inputs outside the domain: every wanted output is 0
  SILTOR_OK = 1,
  SILTOR_NO_IMPLIED = 2,   // the market price admits no volatility: the implied volatility is 0,
                           // and in greeks mode 1 every wanted output is 0
};

// The price and greeks of one option. Null outputs are not wanted. Greeks mode 0 takes the
// volatility given, 1 the implied volatility of the market price. The implied-volatility output
// is computed from the market price when that is above 0, else it is 0.
int Siltor_Index(int futures, int american, int put, float ratio, float underlying, float strike,
                 float years, float rate, float volatility, float marketPrice, float* price,
                 float* delta, float* gamma, float* theta, float* vega, float* rho,
                 float* impliedVol, int16_t greeksMode);
// The volatility under which the option is worth the market price, or kSiltorNoValue when none
// is (a price at or below what the option is worth without volatility, at or above what it is
// worth with unlimited volatility, or inputs outside the domain). The volatility given is where
// the search starts.
float Siltor_Yhbdl(int futures, int american, int put, float ratio, float underlying,
                   float strike, float years, float volatility, float rate, float marketPrice);
// The historical volatility of n consecutive day records (35 bytes each, oldest first, the close
// a float at offset 19), annualised over 250 trading days; kSiltorNoValue for fewer than 2
// records or a null pointer. A close not above 0.0001 counts as no move.
float Siltor_Lsbdl(const void* dayRecords, int count);

// ---- The models in double precision -------------------------------------------------------------
namespace siltor {

constexpr int kDayRecordSize = 35;
constexpr int kDayCloseOffset = 19;
constexpr int kTreeSteps = 200;        // the American tree
constexpr double kMaxVolatility = 10;  // the implied-volatility search stops at 1000%

// One option on one unit of the underlying.
struct Contract {
  bool futures = false;   // Black-76: the underlying is a futures price (no carry)
  bool american = false;
  bool put = false;
  double S = 0;           // underlying price
  double K = 0;           // strike
  double T = 0;           // years
  double r = 0;           // rate, a fraction
};

// Figures per unit of the underlying, theta per year, vega and rho per unit (1.0) of volatility
// and rate.
struct Figures {
  double price = 0, delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0;
};

// The contract lies in the models' domain.
bool Valid(const Contract& c);
// European closed form (Black-Scholes, or Black-76 for futures). False outside the domain.
bool EuropeanFigures(const Contract& c, double sigma, Figures* out);
// The binomial tree (Cox-Ross-Rubinstein) with `steps` steps, American or European exercise.
// False outside the domain.
bool TreePrice(const Contract& c, double sigma, bool american, int steps, double* price);
bool TreeFigures(const Contract& c, double sigma, int steps, Figures* out);
// The figures by the contract's exercise: closed form for European, tree for American.
bool ModelFigures(const Contract& c, double sigma, Figures* out);
// The price bounds of the contract: what it is worth without volatility (lower) and the limit
// with unlimited volatility (upper).
void PriceBounds(const Contract& c, double* lower, double* upper);
// The volatility under which the contract is worth `price` (per unit of the underlying), starting
// from `guess`: Newton steps inside a bracket that every step narrows, bisection whenever Newton
// leaves it or stalls. False when there is none.
bool ImpliedVolatility(const Contract& c, double price, double guess, double* sigma);
// Historical volatility of the closes (oldest first): the deviation of the day log returns about
// their mean, over the number of returns, times sqrt(250). False for fewer than 2 closes.
bool HistoricalVolatility(const double* closes, int n, double* out);

}  // namespace siltor
