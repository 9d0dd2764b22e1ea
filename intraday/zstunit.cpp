// ZST_UNIT: the unit procedure over the intraday chart object, and its frame and text lines.
#include "intraday/zstunit.h"

#include "intraday/zsttext.h"
#include "units/unitmsg.h"
#include "units/unittext.h"

ZST_UNIT::ZST_UNIT(const UnitCreateInfo* info, bool multiSecurity) : CZstChart(info, multiSecurity) {
  // Waits for the intraday helpers: the lower-area tab strip (215), the "+", "-" and "O" buttons
  // (254-256), in multi-security mode the select button (261) and the security strip (260), and
  // the two tooltip controls of the chart marks and the title hot spots.
}

ZST_UNIT::~ZST_UNIT() = default;

void ZST_UNIT::OnDeactivate() {
  // Waits for the intraday mouse handling: the selection and crosshair state it clears.
  ResetLineDrawing();
}

void ZST_UNIT::Paint() {
  // Waits for the intraday painting: the price, volume and lower areas with their axes.
  PaintUnitFrameAndLines(this, m_nGpIndex >= 0 ? ZstLastValueLines(*this)
                                               : std::vector<std::string>());
}

LRESULT ZST_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kUmPaint) {
    if (m_nGpIndex >= 0 && wParam == 1) UnitProc(kUmRequestData, static_cast<WPARAM>(lParam), 0);
    Paint();
    return 1;
  }
  if (message == kUmSetSecurity) {
    SetSecurity(static_cast<int>(wParam));
    return 1;
  }
  // Without a security every other message is the base's.
  if (m_nGpIndex < 0) return CUnitBase::UnitProc(message, wParam, lParam);
  switch (message) {
    case kUmRequestData:
      OnRequestData(wParam);
      return 1;
    case kUmDataArrived:
      OnDataArrived();
      return 1;
    case kUmActiveCell:
      m_nHostFlag = static_cast<int>(wParam);
      return 1;
    case kUmGetActiveCell:
      return m_nHostFlag;
    case kUmSetZstStyle:
      SetLowerArea(static_cast<int>(wParam), lParam != 0);
      return AreaType();
    case kUmCycleLowerArea:
      CycleLowerArea(static_cast<int>(wParam), static_cast<int>(lParam));
      return 1;
    case kUmSetShownDay:
      CUnitBase::UnitProc(message, wParam, lParam);
      ClearOverlays();
      return 1;
    case kUmQuoteChanged:
      OnSecurityChanged(static_cast<int>(wParam));
      return 1;
    case kUmReplayOnOff:
      SetReplay(wParam ? TRUE : FALSE);
      return 1;
    case kUmReplayQuery:
      return m_bReplay;
    case kUmReplayStep:
      ReplayStep(static_cast<int>(wParam));
      return 1;
    case kUmDisplayOptions:
      OnDisplayOptionsChanged();
      return 1;
    case kUmAnswer:
      OnAnswer(static_cast<int>(wParam));
      return 1;
    case kUmTimer:
      OnTimer(static_cast<UINT>(wParam));
      return 1;
    default:
      // Waits for the intraday keyboard, commands and mouse handling (their own messages).
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
