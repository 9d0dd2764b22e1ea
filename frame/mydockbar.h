// CMyDockBar, the dock bar of the main window's sides: it lays its bars out as the platform's
// does, except that an auto-hiding main tool bar lies over the views instead of taking room.
#pragma once

#include "platform/ctl/bars.h"

// The main window's main tool bar once its window exists (none before and after).
extern CToolBar* g_pMainToolBar;

class CMyDockBar : public CDockBar {
  DECLARE_DYNCREATE(CMyDockBar)
 public:
  CMyDockBar() = default;

 protected:
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
