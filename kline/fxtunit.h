// FXT_UNIT, the K-line analysis chart unit (unit types 1, 14 and 7): the chart object as a unit of
// an analysis view, its unit procedure and, until the chart's painting exists, its frame, window
// borders and the last values as text.
#pragma once

#include "kline/fxtchart.h"

class FXT_UNIT : public CFxtChart {
 public:
  // independent: unit type 14; multiSecurity: sub-style 121; barWidths: the view's bar-width
  // block, one entry a unit position, or null.
  FXT_UNIT(const UnitCreateInfo* info, BOOL independent, BOOL multiSecurity, float* barWidths);
  ~FXT_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDeactivate() override;

  int m_nHostFlag = 0;   // 5089: the active cell of a multi screen

 private:
  void Paint();
};
