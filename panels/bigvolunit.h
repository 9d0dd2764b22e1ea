// BIGVOL_UNIT (unit type 11), the big-order panel of the composite views: the main-force monitor's
// lists, tabs and rows drawn inside the unit, with a "浮出" tab that opens the monitor window and
// the selected event's security reported as the unit's security.
#pragma once

#include <vector>

#include "panels/deepwarndlg.h"
#include "units/unitbase.h"

class CDC;

constexpr UINT kCmdOpenMainForceMonitor = 1927;

class BIGVOL_UNIT : public CUnitBase {
 public:
  explicit BIGVOL_UNIT(const UnitCreateInfo* info);
  ~BIGVOL_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The point (view coordinates) lies below the tab strip: more than 18 px under the unit's top.
  BOOL IsBelowTabStrip(int x, int y) const;
  // The selected event's security in the store, -1 when none or unknown (message 5085).
  int GetSelectedGpIndex() const;
  // The picture in unit coordinates; fills the selected security from the selection.
  void PaintTo(CDC* dc);
  // The list a unit point falls in (1 lower) and the hit within it.
  int HitAt(CPoint unitPoint, int* list) const;

  char selCode[23] = {};
  BYTE selMarket = 255;
  DeepWarnListState upperState, lowerState;
  int clickedList = 0;
  int splitY = 0;
  int rowHeight = 15;
  int tab = 0;
  int builtFor = -1;                     // the security the "当前" copy was built for
  std::vector<DeepWarnEvent> upper, lower;

 private:
  bool TwoLists() const;
  bool HidesCurrent() const { return m_nLayoutFamily == 1; }
  void RebuildUpper();
  // The selected event's market and code into the selected security (unchanged without one).
  void TakeSelectedSecurity();
  void Paint();
  void Click(CPoint unitPoint, bool twice);
  void ToMainWindow(UINT command);
};
