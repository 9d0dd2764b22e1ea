// The side panels' shared paint steps.
#include "intraday/panelframe.h"

#include "platform/gdi/gdi.h"
#include "toolkit/drawtoolkit.h"

CPanelFrame::CPanelFrame(CDC* dc, const CRect& local, int fill) : m_dc(dc) {
  g_DrawToolkit.FillBar(dc, &local, fill);
  dc->SetBkMode(TRANSPARENT);
  m_font = g_DrawToolkit.SelectFont(dc, 3);
  m_pen = g_DrawToolkit.SelectPen(dc, 0);
  dc->MoveTo(0, 0);
  dc->LineTo(0, local.bottom);
}

CPanelFrame::~CPanelFrame() {
  g_DrawToolkit.RestorePen(m_dc, m_pen);
  g_DrawToolkit.RestoreFont(m_dc, m_font);
}

bool PaintWithoutSecurity(CUnitBase* unit, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The set-security message must get past a unit that has none, or the unit could not receive
  // one.
  if (unit->m_nGpIndex >= 0 || message == kUmSetSecurity) return false;
  *result = 1;
  // Other messages reach the base by its qualified name, which bypasses the unit's own UnitProc
  // override and so cannot loop back here.
  if (message == kUmPaint) {
    CUnitPaintDC paint(unit);
    if (CDC* dc = paint.Get()) g_DrawToolkit.FillBar(dc, &unit->m_rcLocal, 6);
  } else {
    *result = unit->CUnitBase::UnitProc(message, wParam, lParam);
  }
  return true;
}
