// CQQRiskDlg, the risk analysis window of one option strategy: the summed Delta, Gamma, Vega and
// Theta over a range of underlying prices in four panels, the scenario row (price, days later,
// simulation) and the risk table turning each greek at the scenario price into a profit or loss.
#pragma once

#include <memory>
#include <string>

#include "options/strategy/qqclrecord.h"
#include "platform/gdi/gdiobj.h"
#include "platform/wnd/wnd.h"

class CDC;
class CDropDownBox;

constexpr UINT kIdRiskPrice = 1230, kIdRiskDays = 1236, kIdRiskDelta = 1206,
               kIdRiskGamma = 1207, kIdRiskVega = 1208, kIdRiskTheta = 1209;

class CQQRiskDlg : public CWnd {
 public:
  CQQRiskDlg();
  ~CQQRiskDlg() override;

  BOOL Create(CWnd* parent);
  // Mode 0 a new or changed strategy, 1 a refresh of the live quotes. A strategy whose
  // underlying is not found is ignored.
  void SetStrategy(QQClRecord record, int mode);
  void ApplyScheme();

  void CalcLegImpliedVols();
  // The strategy's greeks at an underlying price; null outputs are not wanted.
  void CalcGreeksAt(float price, float* delta, float* gamma, float* vega, float* theta) const;
  void Recalc();
  void PlaceControls();
  void DrawChart(CDC* dc);
  void OnBoxStep(UINT id, int button);
  void OnBoxChanged(UINT id);
  void OnLButtonDown(int x, int y);
  void OnMouseMove(int x, int y);
  CDropDownBox* Box(UINT id) const;
  // A panel's plot: its rectangle inset by the label margin left, 25 top, 5 right, 15 bottom.
  CRect PlotRect(int panel) const;
  // A panel's grid: the number of labelled lines over the plot's height, with the range they
  // span; a greek varying by less than a tick is one line at its maximum.
  int GridOf(int panel, float* lo, float* hi) const;
  // The text of grid label j (1 at the top line) of n.
  std::string GridLabel(float lo, float hi, int j, int n) const;
  // The pixel width of the widest grid label of the four panels, in the chart's font.
  int WidestGridLabel() const;
  // The price at a pixel column of the plots.
  float PriceAtX(int x) const;
  float Tick() const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CRect clientRect;
  QQClRecord strategy{};
  short futuresFlag = 0, americanFlag = 0;
  float ratio = 1.0f;
  int days[kMaxClLegs] = {};
  float strikes[kMaxClLegs] = {};
  int units[kMaxClLegs] = {};
  int decimals = 3;
  int nearestMonth = 0, minimumDays = 0;
  float impliedVols[kMaxClLegs] = {};
  float S = 0, sigma = 0, defaultVol = 0;
  int daysLater = 0;
  // Left inset of the plots: 60 pixels, widened so the widest grid label fits 5 pixels left of
  // the plot.
  int labelMargin = 60;
  POINT cursor[4] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  float priceStep = 0, scales[4] = {}, startPrice = 0, minimums[4] = {}, maximums[4] = {};
  CRect chartRect, panels[4], valueCells[4], profitCells[4], checkRect;
  float atS[4] = {}, changes[4] = {}, profits[4] = {};
  int simulate = 0;

 private:
  void Paint();
  float LivePrice() const;
  float ScenarioVolatility() const;
  void ReadDefaultVolatility();
  void ShowPrice();
  void RowProfit(int row);
  BOOL ScanCurves();
  std::unique_ptr<CDropDownBox> m_boxes[6];
  CFont m_font;
  BOOL m_taken = FALSE;
};
