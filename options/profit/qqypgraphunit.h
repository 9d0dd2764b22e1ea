// QQYPGRAPH_UNIT, the profit-and-loss unit of the layout views: a 19-pixel header with the
// graph and table tabs and the help link over one hosted profit-and-loss chart, which shows the
// current strategy on each 5446 of the view.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/gdiobj.h"
#include "units/unitbase.h"

class CQQProfitDlg;

// An option help page on the help host of user.ini [Other] "QQHelpHost" (a bare host name), over
// https; empty without a usable host.
std::string QQHelpAddress(const char* page);

class QQYPGRAPH_UNIT : public CUnitBase {
 public:
  QQYPGRAPH_UNIT(const UnitCreateInfo* info, int tabStyle);
  ~QQYPGRAPH_UNIT() override;

  // The chart as a child of the unit's view window, in the unit's mode.
  BOOL CreateChart();
  void ApplyScheme();
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  CQQProfitDlg* Chart() const { return m_chart.get(); }
  int Mode() const { return m_mode; }
  // The help page: https on the host of the setting, nothing without one.
  static std::string HelpAddress();

  CRect graphTab, tableTab, helpLink{110, 0, 160, 18};
  int helpHover = 0;

 private:
  void Draw(CDC* target);
  void DrawHeader(CDC* dc);
  short m_tabStyle, m_mode;
  CFont m_font;
  std::unique_ptr<CQQProfitDlg> m_chart;
};
