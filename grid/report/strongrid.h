// CStrongAnalyGrid, the strength analysis report grid: how much each security of a list rose or
// fell over today, five user periods, one year and this year, optionally against a base
// security; and CStrongParamDlg (dialog 342), the five periods.
#pragma once

#include <functional>
#include <string>

#include "grid/report/strongcalc.h"
#include "grid/report/reportgrid.h"
#include "platform/ctl/dialog.h"

constexpr int kQrDataCols = 15;

class CStrongAnalyGrid : public CReportGrid {
 public:
  explicit CStrongAnalyGrid(const UnitCreateInfo* info = nullptr);
  ~CStrongAnalyGrid() override;

  void SetCategory(int code, int type) override;

  void Recalculate();
  void Calculate();
  // The rows from list position 0 on; before each fifth position `step` is asked and returns true
  // to cancel (the rows not reached then have no value and the user is told). Positions reached.
  int CalculateRows(const std::function<bool(int pos, const StockInfo* s)>& step);
  // One security's row from its local day bars with today's, adjusted as the report setting says.
  void CalcRow(int security, StrongStatRow* out) const;
  void Rebase();
  void SetBase(int security);
  // 0 no base; 1 the cursor row's security.
  void SetBaseFromCursor(int flag);
  // The security picker; its first chosen security becomes the base. FALSE when none was chosen.
  BOOL PickBase(CWnd* parent);
  void Sort();
  void Paint(CDC* dc);
  void OnLButtonDown(CDC* dc, CPoint point);
  void OnRButtonDown(CDC* dc, CPoint point);
  const StrongStatRow& Figures(int listPos) const { return m_Rows[listPos]; }
  const char* ColumnTitle(int col) const { return m_Titles[col]; }

  // ---- Members in their declared order.
  LONG m_nDate = 0;
  StrongStatRow m_Rows[kGridUnitMaxRows] = {};
  StrongStatRow m_BaseRow = {};
  int m_nBaseIndex = -1;
  int m_nPrevBaseIndex = -1;
  char m_Titles[kQrDataCols][21] = {};

 protected:
  void CalcMetrics(CDC* dc) override;
  int ColumnWidth(int col) const override;

 private:
  void PaintTitle(CDC* dc, int width);
  void PaintHeader(CDC* dc);
  void PaintFigures(CDC* dc, int rowInPage, const StrongStatRow& r, int decimals, int top);
  void PaintRow(CDC* dc, int rowInPage, int row);
  void PaintBaseRow(CDC* dc);
  // The base row's figures were subtracted from the rows.
  BOOL m_bRebased = FALSE;
};

// Dialog 342: the five periods, each brought into 1..300.
class CStrongParamDlg : public CDialog {
 public:
  enum { IDD = 342, kFirstEdit = 1265, kFirstSpin = 1270, kDefaults = 19 };
  explicit CStrongParamDlg(CWnd* parent = nullptr);
  int periods[kStrongPeriods] = {3, 5, 10, 20, 60};
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void Show(int k);
  void ReadField(int k);
};

// Runs the dialog on the program-wide periods; TRUE when OK changed any of them.
BOOL RunStrongParamDlg(CWnd* parent);
