// CMyToolBar: the bar's borders and its rows of a fixed number of buttons.
#include "toolkit/mytoolbar.h"

// Lays the buttons out in rows by setting the wrap flag on each row's last button.
IMPLEMENT_DYNAMIC(CMyToolBar, CToolBar)

CMyToolBar::CMyToolBar() {
  m_cxLeftBorder = m_cxRightBorder = 3;
  m_cyTopBorder = m_cyBottomBorder = 3;
}

BOOL CMyToolBar::SetColumns(int columns) {
  if (columns < 1) return FALSE;
  m_nColumns = columns;
  const int count = GetToolBarCtrl().GetButtonCount();
  for (int i = 0; i < count; ++i) {
    UINT style = GetButtonStyle(i);
    // With 3 columns, buttons 2, 5 and 8 end a row; the others lose the flag an earlier column
    // count may have left.
    if ((i + 1) % columns == 0) style |= TBBS_WRAPPED;
    else style &= ~TBBS_WRAPPED;
    SetButtonStyle(i, style);
  }
  Invalidate();
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
  return TRUE;
}

void GetBarFramePos(CControlBar* bar, int* x, int* y) {
  // Without a bar or frame window, *x and *y keep their values, so callers should preset them.
  if (!bar || !bar->GetSafeHwnd()) return;
  CFrameWnd* frame = bar->GetParentFrame();
  if (!frame || !frame->GetSafeHwnd()) return;
  CRect r;
  frame->GetWindowRect(&r);
  if (x) *x = r.left;
  if (y) *y = r.top;
}
