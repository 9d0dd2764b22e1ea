// CBlockColorPage, the second page of the custom-sector sheet: up to 20 sectors bound to colours
// (security names of a listed sector are drawn in its colour, the upper entry first), and whether
// the chart titles and the grid tabs and sector menus take the colours too.
#pragma once

#include "platform/ctl/propsheet.h"

constexpr UINT kBlockColorPageId = 818;

// The swatch and the name label of entry 0..19.
int BlockColorSwatchId(int entry);
int BlockColorNameId(int entry);

class CBlockColorPage : public CPropertyPage {
 public:
  enum { kChartTitles = 1895, kTabsAndMenus = 1896 };
  CBlockColorPage();

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL Changed() const { return m_bChanged; }

  // The mouse actions on entry 0..19 (what a click on its swatch or name does).
  void PickColor(int entry);
  void PickSector(int entry);
  void ClearSector(int entry);

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowNames();
  // The entry whose control of this kind holds the point, -1 when none.
  int EntryAt(CPoint point, bool swatch) const;
  BOOL m_bChanged = FALSE;
};
