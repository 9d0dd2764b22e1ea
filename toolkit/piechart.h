// CPieChartCtrl, a pie chart that takes the place of a static control: a title, slices of a
// colour (and a second, shading colour) over an angle in degrees with a label, one of them
// highlighted (drawn out of the pie).
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/controls.h"

struct PieSlice {
  COLORREF color;
  COLORREF shade;     // the slice's edge
  double degrees;
  std::string label;  // display text
};

class CPieChartCtrl : public CStatic {
  DECLARE_DYNAMIC(CPieChartCtrl)
 public:
  CPieChartCtrl();
  void SetTitle(LPCSTR title);
  void RemoveAllSlices();
  // The shade defaults to the colour darkened.
  int AddSlice(COLORREF color, double degrees, LPCSTR label);
  int AddSlice(COLORREF color, COLORREF shade, double degrees, LPCSTR label);
  // -1 none.
  void SetHighlight(int pos);
  int GetHighlight() const { return m_highlight; }
  int GetSliceCount() const { return static_cast<int>(m_slices.size()); }
  const PieSlice* GetSlice(int pos) const;
  // The pie's bounding square and the legend's first line, as drawn in the client area.
  CRect GetPieRect() const;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  std::string m_title;
  std::vector<PieSlice> m_slices;
  int m_highlight = -1;
};
