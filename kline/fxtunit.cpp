// FXT_UNIT: the unit procedure over the K-line chart object, and its frame and text lines.
#include "kline/fxtunit.h"

#include "kline/fxttext.h"
#include "units/unitmsg.h"
#include "units/unittext.h"

namespace {

constexpr UINT kUmSetPeriodCmd = 1124;   // the chart's own period command (wparam the code)

}  // namespace

FXT_UNIT::FXT_UNIT(const UnitCreateInfo* info, BOOL independent, BOOL multiSecurity,
                   float* barWidths)
    : CFxtChart(info, independent, multiSecurity, barWidths) {}

FXT_UNIT::~FXT_UNIT() = default;

void FXT_UNIT::OnDeactivate() {
  // Waits for the K-line mouse handling: the selection, drawing and drag state and the cursor
  // clip it releases.
  m_bOutputSelected = 0;
  m_nCursorBar = -1;
}

void FXT_UNIT::Paint() {
  // Waits for the K-line painting: the indicator painter, axes and tabs of every window.
  PaintUnitFrameAndLines(this, m_nGpIndex >= 0 ? FxtLastValueLines(*this)
                                               : std::vector<std::string>());
}

LRESULT FXT_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmPaint:
      if (m_nGpIndex >= 0 && wParam == 1) UnitProc(kUmRequestData, static_cast<WPARAM>(lParam), 0);
      Paint();
      return 1;
    case kUmSetRect: {
      CUnitBase::UnitProc(message, wParam, lParam);
      SetRect(m_rcLocal);
      if (m_nLoaded > 0) CalcBarLayout(TRUE);
      return 1;
    }
    case kUmSetSecurity:
      SetSecurity(static_cast<int>(wParam));
      return 1;
    case kUmRequestData:
      LoadBars(FALSE);
      Paint();
      return 1;
    case kUmAnswer:
      OnAnswer(static_cast<int>(wParam));
      Paint();
      return 1;
    case kUmSetPeriod:
    case kUmSetPeriodCmd:
      SetPeriod(static_cast<int>(wParam));
      return 1;
    case kUmActiveCell:
      m_nHostFlag = static_cast<int>(wParam);
      return 1;
    default:
      // Waits for the K-line unit procedure: keys, mouse, commands, the pushed snapshot bar, the
      // tabs and switch bars (216, 217, 254-256), the data window and the sandbox replay.
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
