// CQQProfitDlg, the profit-and-loss chart of a position: the graph view (the probability chart,
// the P&L chart with its curves and the information panel with the day and multiple boxes) and
// the table view (each leg's P&L at thirteen prices). It owns the model it shows.
#pragma once

#include <memory>
#include <string>

#include "options/profit/qqprofitcalc.h"
#include "platform/gdi/gdiobj.h"
#include "platform/wnd/wnd.h"

class CDC;
class CDropDownBox;

constexpr UINT kIdProfitDay1 = 1236, kIdProfitDay2 = 1237, kIdProfitMarginDay = 1238,
               kIdProfitMultiple = 1218;

// The boxes' font of the chart and its editor: 12 pixels, the face and weight of the fifth font
// role; and their look: the font, the gray frame, the scheme's background and chart text.
void MakeProfitBoxFont(CFont* font);
void ApplyProfitBoxLook(CDropDownBox* box, CFont* font);

class CQQProfitDlg : public CWnd {
 public:
  CQQProfitDlg();
  ~CQQProfitDlg() override;

  BOOL Create(CWnd* parent);
  void SetMode(int mode);
  // A new strategy (keep 0) repaints; a refresh (keep 1) shows the figures at the next paint.
  void SetStrategy(const QQClRecord& record, BOOL keep);
  void Recompute(BOOL redraw);
  void ApplyScheme();
  void UpdateMultipleBox();

  void LayoutPanels();
  void PlaceControls();
  void DrawGraph(CDC* dc);
  void DrawTable(CDC* dc);
  void OnMouseMove(int x, int y);
  void OnLButtonDown(int x, int y);
  void OnBoxStep(UINT id, int button);
  void OnBoxChanged(UINT id);
  // A box centred at x, from x - half to x + half, widened to hold the text in the selected font.
  static CRect CentredLabelBox(CDC* dc, const std::string& text, int x, int half, int top, int bottom);
  // The column width of a leg in the table view.
  int TableColumnWidth() const;
  CDropDownBox* Box(UINT id) const;
  // The price of the read-out: at the cursor in the P&L chart, else S0, as shown.
  float ReadoutPrice() const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CQQProfitCalc calc;
  short mode = 0;
  int firstPaint = 0;
  CRect probRect, plRect, infoRect, clientRect, settingsRect;
  int plX = -1, plY = -1, probX = -1, probY = -1;
  int settingsHover = 0;
  int curves[4] = {};   // today, later day 1, later day 2, margin
  CRect curveCheck[4], multipleCheck;

 private:
  void Paint();
  int InfoTop() const;
  void DrawCurve(CDC* dc, const float* years, COLORREF colour);
  std::unique_ptr<CDropDownBox> m_boxes[4];
  CFont m_font, m_bold, m_boxFont;
};
