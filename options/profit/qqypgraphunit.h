// QQYPGRAPH_UNIT, the profit-and-loss unit of the layout views: a 19-pixel header with the
// graph and table tabs and the help link over one hosted profit-and-loss chart, which shows the
// current strategy on each 5446 of the view.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/gdiobj.h"
#include "units/unitbase.h"

class CQQProfitDlg;
class IQelImg;

// An option help page on the help host of user.ini [Other] "QQHelpHost" (a bare host name), over
// https; empty without a usable host.
std::string QQHelpAddress(const char* page);
// A path ("/...") of that help host over https; empty without a usable host.
std::string QQHelpSiteAddress(const char* path);

// The base of the option chart units: a 19-pixel header with the help link, drawn off-screen,
// over one hosted window placed below it; the unit messages they share.
class CQQChartUnit : public CUnitBase {
 public:
  using CUnitBase::CUnitBase;
  ~CQQChartUnit() override;
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The help icon, PNG 986 of the program's resources through the image module: FALSE when the
  // module is not loaded, the resource is missing or does not load (the link goes on without).
  BOOL LoadHelpIcon();
  IQelImg* HelpIcon() const { return helpIcon; }

  CRect helpLink{110, 0, 160, 18};
  int helpHover = 0;
  IQelImg* helpIcon = nullptr;

 protected:
  virtual CWnd* Hosted() const = 0;
  virtual void DrawHeader(CDC* dc) = 0;
  // A click in the header, before the help link is looked at.
  virtual void OnHeaderClick(CPoint) {}
  // Message 5446: wparam 0 a new strategy, 1 a refresh.
  virtual void ShowStrategy(WPARAM mode) = 0;
  virtual std::string HelpPage() const = 0;
  // The help icon at the link's left edge, 4 pixels down; its text, in the grid-name colour
  // while hovered.
  void DrawHelpLink(CDC* dc);

 private:
  void Draw(CDC* target);
};

class QQYPGRAPH_UNIT : public CQQChartUnit {
 public:
  QQYPGRAPH_UNIT(const UnitCreateInfo* info, int tabStyle);
  ~QQYPGRAPH_UNIT() override;

  // The chart as a child of the unit's view window, in the unit's mode.
  BOOL CreateChart();
  void ApplyScheme();
  CQQProfitDlg* Chart() const { return m_chart.get(); }
  int Mode() const { return m_mode; }
  // The help page: https on the host of the setting, nothing without one.
  static std::string HelpAddress();

  CRect graphTab, tableTab;

 protected:
  CWnd* Hosted() const override;
  void DrawHeader(CDC* dc) override;
  void OnHeaderClick(CPoint at) override;
  void ShowStrategy(WPARAM mode) override;
  std::string HelpPage() const override { return HelpAddress(); }

 private:
  short m_tabStyle, m_mode;
  CFont m_font;
  std::unique_ptr<CQQProfitDlg> m_chart;
};
