// CRibbonTabBar: the strip at the top of the main window that shows the tabs of the ribbon's tab
// groups (g_TabBarGroups, from Tabbar.dax). A click on a tab runs its menu command or its command
// text; the bar keeps each item's rectangle and selected state in the item itself.
#pragma once

#include "app/tabbarcfg.h"
#include "platform/docview/frame.h"

constexpr UINT kRibbonTabBarId = 0xE80B;

// Whether the groups hold a tab to show (an item not hidden).
bool WantsRibbonTabBar(const std::vector<TabBarGroup>& groups);

class CRibbonTabBar : public CControlBar {
 public:
  // Made on the frame's top edge, deleted with its window. FALSE when the window fails.
  BOOL CreateBar(CFrameWnd* frame);
  // Places the tabs: groups from left to right, a group's items in order, each `CX` wide (72
  // when not above 0) and `CY` high (the bar's height less 4 when not above 0), `GAP` apart, on
  // the bar's bottom edge; a hidden item gets an empty rectangle.
  void LayoutTabs();
  // The bar's height: the tallest group plus 2, at least 24.
  static int BarHeight();
  // The tab at a client point: FALSE when there is none.
  BOOL HitTab(CPoint pt, int* group, int* item) const;
  // Selects the tab and runs it: a menu command goes to the frame as WM_COMMAND, a command text
  // to the internal command executor. FALSE for a position that is not a shown tab.
  BOOL RunTab(int group, int item);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
};

// The bar in the frame when the groups hold a tab to show; null otherwise or when it fails.
CRibbonTabBar* CreateRibbonTabBar(CFrameWnd* frame);
