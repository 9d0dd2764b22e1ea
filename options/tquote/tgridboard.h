// CTGridBoard, what the T-quote boards share on the grid-unit base: their owner view, the unit
// message table, the timed quote refresh, the timers and the contract menu of a right click.
#pragma once

#include "grid/units/gridunit.h"

class CComView2;

class CTGridBoard : public CGridUnit {
 public:
  using CGridUnit::CGridUnit;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The requests of a timer tick, outside the no-refresh time, in the timed-refresh mode.
  void RefreshQuotes();
  virtual void RequestQuotes() = 0;
  // The grid through an off-screen bitmap in one transfer, then the cursor; brush 6 only while
  // the grid is under 40 pixels high or the board has nothing to draw.
  void Draw(CDC* dc);
  // The row metrics of the grid font: header "8" + 8, rows "8" + 6.
  void MeasureRows(CDC* dc);
  virtual void OnKey(UINT key, UINT repeat, UINT flags) = 0;
  virtual void OnClick(int x, int y, BOOL right) = 0;

  CComView2* ownerView = nullptr;
  CWnd* ownerWnd = nullptr;

 protected:
  // The base's bars without the tab bar; the owner view when the parent is a layout view.
  int CreateBoard(CWnd* parent);
  // Message 5: the header band(s) above, the grid below.
  virtual void LayoutUnit(int x, int y, int w, int h) = 0;
  virtual BOOL CanDraw() const = 0;
  // Into the bitmap, font 0 and pen 18 selected, the rows measured and the page counted.
  virtual void DrawGrid(CDC* dc) = 0;
  void RestartTimers();
  // The row under a y of the owner window below the column header, within the page and rows.
  int RowAtY(int y) const;
  // The contract menu at a point of the owner window; its commands go to the main window.
  void ShowContractMenu(int x, int y);
};
