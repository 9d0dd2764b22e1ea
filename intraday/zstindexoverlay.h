// CZstIndexOverlay: a formula indicator of the intraday chart computed on its minute bars, its
// value range, its drawing by draw style and drawing function, its notes for formulas that cannot
// run on minute bars, and its title line.
#pragma once

#include <vector>

#include "extlibs/vandel/vandel.h"
#include "intraday/zstoverlay.h"
#include "records/stockrecs.h"

// One minute bar handed to the formulas: the engine's bar record (the four prices all the
// minute's price).
using IndicatorBar = CalcBarRecord;
static_assert(sizeof(IndicatorBar) == 35);

// The analysis period the intraday formulas compute in (and take their parameters of).
constexpr int kZstIndexPeriod = 7;   // one minute

class CZstIndexOverlay : public CZstOverlay {
 public:
  CZstIndexOverlay();
  ~CZstIndexOverlay() override;
  CZstIndexOverlay(const CZstIndexOverlay&) = delete;
  CZstIndexOverlay& operator=(const CZstIndexOverlay&) = delete;

  int Query() override { return Calc(); }
  int Draw(CDC* dc, int areaType) override;

  // 1 when the engine knows the technical formula (then computed at once), else 0.
  int SetFormula(const char* name);
  // 1 when the bars were taken (then computed at once).
  int SetData(const IndicatorBar* bars, int count, const StockInfo* security);
  int Calc();
  // Replaces the pair by the indicator's range when it has one (mode 1 of CalcRange).
  int GetRange(double* maximum, double* minimum, int unused);
  int ValueToY(double value) const;
  // The bar under x as the cursor; 0 without slots.
  int XToIndex(int x);
  // The formula, its parameters and each output's value at the cursor; returns the x after the
  // last text.
  int DrawTitle(CDC* dc, int x, int y, int decimals);
  int CalcRange(int mode, double* maximum, double* minimum);

  // The note of the copied record's flags (null when none), whether it refuses drawing, and
  // whether it is grey.
  const char* Note(bool* refuses, bool* grey) const;
  int XOfBar(int i) const;

  SHORT m_nMarket = 0;
  char m_szCode[9] = {};
  int m_bDataReady = 0, m_bFormulaValid = 0, m_bCalculated = 0;
  int m_nFormula = -1;
  int m_nCursor = -1;
  std::vector<IndicatorBar> m_Bars;   // capacity = size
  int m_nBarCount = 0;
  tag_INDEXINFO m_Info = {};
  int m_nOutputs = 0;
  float* m_pOut[VANDEL_MAX_OUTPUTS] = {};
  float m_fMax = 1.0f, m_fMin = -1.0f;

 private:
  void FreeOutputs();
  void DrawOutput(CDC* dc, int line, COLORREF colour, int width);
  void DrawLine(CDC* dc, const float* o, COLORREF colour, int width, bool dotted, int shift);
  void DrawFunction(CDC* dc, int code, const float* o, COLORREF colour, int width);

  CCalcBase* m_pCalc = nullptr;
};
