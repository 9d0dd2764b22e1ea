// CMyToolBar, the program's tool bar (the main frame's bars, the drawing tools, the browser
// view's bar and the true-colour bar), with buttons wrapped into rows of a fixed count; and
// GetBarFramePos, where a bar's frame sits on the screen.
#pragma once

#include "platform/ctl/bars.h"

class CMyToolBar : public CToolBar {
  DECLARE_DYNAMIC(CMyToolBar)
 public:
  CMyToolBar();

  // Ends a row after every `columns`-th button (the wrap flag of the others is cleared), repaints
  // and has the parent frame lay out again. FALSE, with nothing changed, for a count below 1.
  BOOL SetColumns(int columns);
  int GetColumns() const { return m_nColumns; }

 protected:
  int m_nColumns = 3;   // buttons per row
};

// The left and top screen coordinates of the frame the bar lies in (its floating frame while it
// floats); x and y stay as they are when the bar has no frame.
void GetBarFramePos(CControlBar* bar, int* x, int* y);
