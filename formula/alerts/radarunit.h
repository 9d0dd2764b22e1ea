// RADAR_UNIT (unit type 15), the market radar's hits as a panel of a view: time, name, price,
// change and signal, the newest page after every hit, scrolled by the arrow keys.
#pragma once

#include <functional>
#include <string>

#include "units/unitbase.h"

class CDC;

// The rows a panel shows: the window of [first, last] over `total` hits, `perPage` rows high.
struct RadarPage {
  int total = 0;
  int first = 0;
  int last = -1;
  int perPage = 0;
  // Every new hit and every data request: the newest page.
  void Reset(int count);
  // Rows of an area h pixels high; the first row follows the last.
  void Fit(int height);
  void KeyUp();
  void KeyDown();
};

class RADAR_UNIT : public CUnitBase {
 public:
  explicit RADAR_UNIT(const UnitCreateInfo* info);
  ~RADAR_UNIT() override;
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The selected row's security (looked up by market and code), -1 for none.
  int GetSelGp() const;
  // 1 when y (from the unit's top) lies at or below the top of the rows.
  int IsRowArea(int x, int y) const;
  BOOL HitsRowArea(int x, int y) const override {
    return IsRowArea(x - GetRect().left, y - GetRect().top);
  }
  void ResetView();
  // Draws the panel into dc at (0, 0).
  void DrawList(CDC* dc);
  const RadarPage& Page() const { return m_page; }
  int SelectedRow() const { return m_nSelRow; }

  // The kind's text of a hit (the alert manager's), set by the program; GetWarnKindName without it.
  static std::function<std::string(int kind)> s_kindName;

 private:
  void Paint();

  RadarPage m_page;
  int m_nSelRow = -1;           // offset from the first visible row
  int m_nRowTop = 49;
  int m_nRowHeight2 = 18;
  int m_nIconX = 0;
  char m_szSelCode[7] = {};
  int m_nSelMarket = 255;
};

// The maker the custom layout view calls for type 15.
CUnitBase* MakeRadarUnit(UnitCreateInfo& info);
