// FXT_UNIT, the K-line analysis chart unit (unit types 1, 14 and 7): the chart object as a unit of
// an analysis view and its unit procedure.
#pragma once

#include "kline/fxtchart.h"

class FXT_UNIT : public CFxtChart {
 public:
  // independent: unit type 14; multiSecurity: sub-style 121; barWidths: the view's bar-width
  // block, one entry a unit position, or null.
  FXT_UNIT(const UnitCreateInfo* info, BOOL independent, BOOL multiSecurity, float* barWidths);
  ~FXT_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDeactivate() override;
  int GetPeriodIndex() const override { return m_nPeriodIndex; }

  // 1143: the interval statistics of the visible bars (wholeView) or of the two interval marks;
  // FALSE when there is no range.
  BOOL OpenIntervalStat(bool wholeView);
  // Runs the dialog modally; the tests replace it.
  virtual void RunIntervalStat(class CIntervalStatDlg* dlg);
  // 6064: the sandbox replay (dialog 11041) over the loaded bars; its 2249 shows its bars, and
  // the chart's own are loaded again when it closes.
  BOOL OpenSandbox();
  virtual void RunSandbox(class CMockDlg* dlg);
  class CMockDlg* m_pMock = nullptr;
  // The fixed-date adjustment dialog (689) run modally: IDOK when it stored a date.
  virtual INT_PTR RunFixedAdjust();

  int m_nHostFlag = 0;        // 5089: the unit value
  int m_bRefreshPending = 0;  // a pushed change waits for the 500 ms timer

 private:
  // The chart through the unit's off-screen picture.
  void Repaint();
  // 5086: wparam 0 asks the first page, any other resets without a request.
  void RequestData(WPARAM wParam);
  void ChangePeriod(int period, BOOL reload);
  // selector: the key message's repeat selector (Ctrl+Left/Right move 4 bars for 1, 40 for 2).
  int OnKey(int key, int selector);
  // Message 5097 of the history-day window: the keyboard cursor one bar back (or on with next),
  // the cursor bar and the previous close published; the bar's date, -1 outside the day period.
  LRESULT StepHisDay(BOOL next);
  // Left (-1) and Right (+1): the key cursor turned on, moved, or the view scrolled with Shift.
  void OnCursorKey(int step, int selector);
  // Home and End with a cursor on: the first or last visible bar, with Ctrl the first or last bar.
  void OnHomeEnd(bool end);
  // The key cursor on the bar (clamped to the loaded bars), the crosshair off.
  void PlaceKeyCursor(int bar);
  // After the cursor moved: its bar's figures, the data window, the published cursor, the view.
  void CursorMoved();
  void ZoomOut();
  LRESULT OnChartCommand(UINT message, WPARAM wParam, LPARAM lParam);
  // 1135: which 0 removes both formulas, 1 the expert system, 2 the colour K-line; 0 when the
  // formula is refused.
  LRESULT SetExpertOrColorK(int which, int number);
  // 1128 and 1136 on the selected indicator, else on the selected window's last indicator.
  LRESULT OnFormulaCommand(UINT command);
  // 1128 with an output selected: 0 when the engine has no information for it.
  FxtIndicator* SelectedIndicator() const;
  int ShowSelectedParams(FxtIndicator* ind);
  int IndicatorCommand(UINT command);
  // After an engine dialog's OK: name, outputs and flags read again, computed and ranged.
  void RefreshFromEngine(FxtIndicator* ind);
};
