// The column functions of the language: each one tight loop over n bars of doubles, NaN being an
// invalid value. Windowed statistics count valid inputs only; recursive filters skip invalid bars.
#pragma once

#include <vector>

namespace vandel {

// State carried from one range of bars to the next by the kernels that run in ranges.
struct SmoothState {
  bool started = false;
  double y = 0;
};
struct SumState {
  std::vector<double> ring;  // the last N valid values
  int head = 0;
  long count = 0;
  double sum = 0;
};

// The window length a number names: trunc(N), -1 when N is invalid or negative.
int WindowLength(double n, int bars);

void KFill(double v, int n, double* out);
void KRef(const double* x, int n, double N, double* out);            // N bars back
void KRefRange(const double* x, int s, int e, int n, double N, double* out);
void KRefV(const double* x, const double* N, int n, double* out);
void KRefX(const double* x, int n, double N, double* out);           // N bars ahead
void KRefXV(const double* x, const double* N, int n, double* out);

void KMa(const double* x, int n, double N, double* out);
// SUM (mean false) or MA (mean true) over bars s..e-1 of n, continuing st.
void KSumRange(const double* x, int s, int e, int n, double N, bool mean, SumState& st, double* out);
void KMaV(const double* x, const double* N, int n, double* out);
void KSmooth(const double* x, int n, double alpha, double* out);   // y = a x + (1 - a) y', y0 = x0
void KSmoothRange(const double* x, int s, int e, double alpha, SmoothState& st, double* out);
double EmaAlpha(double N);            // 2 / (N + 1), NaN for N < 1
double SmaAlpha(double N, double M);  // M / N, NaN unless 0 < M <= N
void KEma(const double* x, int n, double N, double* out);
void KSma(const double* x, int n, double N, double M, double* out);
void KDma(const double* x, const double* a, int n, double* out);
void KWma(const double* x, int n, double N, double* out);

void KExtreme(const double* x, int n, double N, bool isMax, double* out);           // HHV, LLV
void KExtremeV(const double* x, const double* N, int n, bool isMax, double* out);
void KExtremeBars(const double* x, int n, double N, bool isMax, double* out);       // HHVBARS, LLVBARS

void KSum(const double* x, int n, double N, double* out);       // N = 0: from the first bar
void KSumV(const double* x, const double* N, int n, double* out);
void KCount(const double* x, int n, double N, double* out);
void KCountV(const double* x, const double* N, int n, double* out);
void KEvery(const double* x, int n, double N, bool every, double* out);  // EVERY, EXIST

void KBarsLast(const double* x, int n, double* out);
void KBarsCount(const double* x, int n, double* out);
void KCross(const double* a, const double* b, int n, double* out);
void KFilter(const double* x, int n, double N, double* out);
void KValueWhen(const double* c, const double* x, int n, double* out);
void KConstLast(const double* x, int n, double* out);
void KBackSet(const double* x, int n, double N, double* out);

// kind: 0 STD (sample), 1 STDP, 2 VAR (sample), 3 VARP.
void KDeviation(const double* x, int n, double N, int kind, double* out);
void KAveDev(const double* x, int n, double N, double* out);
void KRegression(const double* x, int n, double N, bool forecast, double* out);  // SLOPE, FORCAST

void KSar(const double* h, const double* l, const double* c, int n, double N, double S, double M,
          double* out);
void KZig(const double* x, int n, double N, double* out);
// The M-th latest ZIG peak (or trough) at or before each bar: its value, or its distance in bars.
void KTurn(const double* x, int n, double N, double M, bool peak, bool bars, double* out);

}  // namespace vandel
