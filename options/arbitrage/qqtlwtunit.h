// QQTLWT_UNIT (unit type 43), the option arbitrage monitor of a layout view in five panels by
// style: 430 the underlyings, 431 the parity matrix of one underlying, 432 vertical and 433 box
// combinations, 434 the user's own. A selected combination becomes the view's current strategy.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "extlibs/qelimage/qelimage.h"
#include "options/arbitrage/qqtlcalc.h"
#include "units/unitbase.h"

class CComView2;
class CDC;
class CSkinScrollBar;

constexpr int kQQTlWtUnitType = 43;

class QQTLWT_UNIT : public CUnitBase {
 public:
  QQTLWT_UNIT(const UnitCreateInfo* info, int panelKind);
  ~QQTLWT_UNIT() override;

  BOOL Create(CWnd* view, UINT notifyId);
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Rebuild();
  void CalcArbitrage();
  void SetUnderlying(int security);
  void OnKeyDown(UINT vk);
  void OnSchemeChanged();
  void OnQuotesAns(BOOL extHost);
  void RequestQuotes();
  // A click at a view point: with commands (left button) the header buttons act.
  void OnClick(CPoint at, BOOL commands);
  // The notice of a text (GB) at the unit's corner; also kept for the tests.
  void Notice(const char* text);

  int PanelKind() const { return calc.panelKind; }
  int Rows() const;
  const CQQTlCalc& Calc() const { return calc; }
  CQQTlCalc& Calc() { return calc; }
  const std::vector<int>& Underlyings() const { return underlyings; }
  int Selected() const { return selected; }
  int SelectedColumn() const { return selCol; }
  int FirstRow() const { return firstRow; }
  int VisibleRows() const { return visible; }
  const std::string& LastNotice() const { return lastNotice; }
  // Panels 0 and 1: the bar at the right edge (null for the others or before Create).
  CSkinScrollBar* ScrollBar() const { return scrollBar.get(); }
  // The bar's message with its new position; steps closer than 30 ms to the last are ignored.
  void OnScroll(int pos);
  // A mouse move at a view point: the header buttons' hover flags, repainted when they change.
  void OnMouseMove(CPoint at);
  bool AddHovered() const { return hoverAdd; }
  bool HelpHovered() const { return hoverHelp; }
  // The parity panel's help picture (null without the image module or its resource).
  IQelImg* HelpPicture() const { return helpPicture; }

  void Paint(CDC* target);

 private:
  void Measure(CDC* dc);
  void DrawUnderlyingPanel(CDC* dc, int w);
  void DrawMatrix(CDC* dc, int w);
  void DrawList(CDC* dc, int w);
  void DrawMark(CDC* dc);
  void AddSelected();
  void DeleteSelected();
  void Select(int row);
  void BuildUnderlyingMonths();
  const QQTlRecord* SelectedRecord() const;
  void PlaceScrollBar();
  void ResetScrollBar();
  void SyncScrollBar();
  int DrawWidth() const;

  CQQTlCalc calc;
  CComView2* ownerView = nullptr;
  std::vector<int> underlyings;                 // the products' underlyings, table order
  std::vector<std::vector<int>> rowMonths;      // panel 0: YYYYMM values a row
  std::vector<float> lastDrawn;                 // panel 0: last price drawn a row
  int firstRow = 0, selected = 0, selCol = -1, visible = 0, drawn = 0;
  int charW = 8, charH = 12, rowH = 18, headH = 20;
  CRect addRect, helpRect;
  std::string lastNotice;
  std::unique_ptr<CSkinScrollBar> scrollBar;
  long long lastScrollMs = -1000;
  bool hoverAdd = false, hoverHelp = false;
  IQelImg* helpPicture = nullptr;
};

// The layout hooks' part of the arbitrage units: the monitored underlying of a product (-1), and
// an operation on a unit (0 rebuild, 1 recompute, 2 parity underlying); the unit's panel kind.
int QQTlMonitoredUnderlying(int product);
int QQTlUnitOperation(CUnitBase* unit, int op, int security);
