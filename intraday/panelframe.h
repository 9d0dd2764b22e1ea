// Steps the side panels beside the intraday chart paint alike.
#pragma once

#include "platform/win/wintypes.h"
#include "units/hostunit.h"
#include "units/unitbase.h"
#include "units/unitmsg.h"

class CDC;
class CFont;
class CPen;
class CRect;

// The frame of a side panel's paint for the object's life: the background of fill slot, clear text
// background, font 3, pen 0 and the rule down the left edge; the font and pen are put back at the end.
class CPanelFrame {
 public:
  CPanelFrame(CDC* dc, const CRect& local, int fill);
  ~CPanelFrame();
  CPanelFrame(const CPanelFrame&) = delete;
  CPanelFrame& operator=(const CPanelFrame&) = delete;

 private:
  CDC* m_dc;
  CFont* m_font;
  CPen* m_pen;
};

// A unit without a security (message 5084 aside): a paint fills its background with slot 6, any
// other message goes to the base's handling into *result. FALSE while the unit has a security.
bool PaintWithoutSecurity(CUnitBase* unit, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// A paint message: with wParam 1 the data asked for first (lParam the request's wParam), then
// paint(dc) into the unit's picture.
template <class Paint>
void PaintAfterRequest(CUnitBase* unit, WPARAM wParam, LPARAM lParam, Paint paint) {
  if (wParam == 1) unit->UnitProc(kUmRequestData, (WPARAM)lParam, 0);
  CUnitPaintDC picture(unit);
  if (CDC* dc = picture.Get()) paint(dc);
}
