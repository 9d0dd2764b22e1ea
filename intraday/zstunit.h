// ZST_UNIT, the intraday chart unit (unit type 0, kind "ZST_UNIT"): the chart object as a unit of
// an analysis view, its unit procedure and, until the chart's painting exists, its frame and the
// last values as text.
#pragma once

#include "intraday/zstchart.h"

class ZST_UNIT : public CZstChart {
 public:
  // multiSecurity: the multi-security small chart (style 63 of the custom layouts).
  ZST_UNIT(const UnitCreateInfo* info, bool multiSecurity);
  ~ZST_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDeactivate() override;

  int m_nHostFlag = 0;   // 5089 / 5090: the host view's flag: the active cell of a multi screen

 private:
  void Paint();
};
