// CB_UNIT, the cost distribution panel beside the K-line chart (unit type 9): the holdings by
// price at the chart's cursor bar, its far and near layers, its statistics and its legend.
#pragma once

#include "panels/costdist.h"
#include "units/unitbase.h"

class CDC;

// The layer mode the next panel starts in (0 plain, 1 far layers, 2 near layers); a panel writes
// its own back when it goes.
extern int g_nCostDistMode;

class CB_UNIT : public CUnitBase {
 public:
  explicit CB_UNIT(const UnitCreateInfo* info);
  ~CB_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The painter in unit coordinates.
  void PaintTo(CDC* dc);
  // The published chart state into the computation (y values made unit-local).
  void TakePublished();
  // Runs the settings dialog; on OK takes its record, recomputes and repaints.
  void RunSettings();
  void SetMode(int mode);

  CCostDist calc;
  CRect modeRects[3];
  CRect settingsRect;
  int layerMode = 1;
  int publishedSecurity = -1;

 private:
  void Paint();
  void DrawDistribution(CDC* dc, int w);
  void DrawLegend(CDC* dc, int w, int h);
  void Recompute();
};
