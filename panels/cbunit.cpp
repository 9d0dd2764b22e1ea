// CB_UNIT: following the K-line chart through the view's relayed messages, the settings file and
// dialog, the mode icons and the painter of the distribution, its layers and its legend.
#include "panels/cbunit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/globalstate.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "panels/costdistdlg.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/winapi.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"
#include "toolkit/drawtoolkit.h"
#include "units/chartshared.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

// Paints the cost distribution beside the chart and keeps its computation in step with it.
// UnitProc drives the flow: a published chart state is copied from g_FxtCursor by TakePublished,
// scaled and computed in calc, then painted, while a cursor message either repaints with new
// cursor values or recomputes. The painters read the results held in calc, so calc has to be
// current before Paint runs, and calc.valid gates both cursor handling and the drawing of the
// chart. Layer mode and settings pass from one panel to the next through g_nCostDistMode and the
// settings file.
int g_nCostDistMode = 1;

namespace {

constexpr UINT kMsgRequestData = 5086, kMsgPublished = 5114, kMsgNoData = 5115, kMsgCursor = 5116;
constexpr int kFont = 13;
constexpr int kSlotAbove = 12, kSlotBelow = 13, kSlotCode = 7;
// Sums, shares and price differences under this count as zero, which spares the painter exact
// floating point comparisons.
constexpr double kFloor = 0.00009;
constexpr UINT kIconFirst = 576;   // three mode icons, then the settings icon

// Both tables are indexed by position in farOrder or nearOrder, not by the layer's place in the
// settings, so polygon and legend box of a layer agree in color.
const COLORREF kFarColors[kCostPeriods] = {RGB(255, 0, 0),   RGB(255, 128, 128), RGB(255, 0, 128),
                                           RGB(255, 128, 0), RGB(192, 0, 128),   RGB(240, 192, 0)};
const COLORREF kNearColors[kCostPeriods] = {RGB(0, 0, 128),    RGB(0, 40, 160),    RGB(80, 80, 255),
                                            RGB(120, 120, 255), RGB(160, 160, 255), RGB(120, 80, 255)};

COLORREF Slot(int s) { return g_DrawToolkit.GetSchemeColor(s); }

// The text goes through "%s" because the legend strings hold percent signs once formatted, and
// these must not be read as a format again.
CSize Text(CDC* dc, int x, int y, COLORREF c, const char* gb) {
  return g_DrawToolkit.TextOutF(dc, x, y, c, "%s", ToTradStr(gb));
}

// Measures the converted string, the same one that Text draws, so that what follows it on the line
// starts at the right place.
int TextWidth(CDC* dc, const char* gb) {
  const char* shown = ToTradStr(gb);
  return dc->GetTextExtent(shown, static_cast<int>(std::strlen(shown))).cx;
}

}  // namespace

CB_UNIT::CB_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {
  // layerMode indexes modeRects, so a value outside 0..2 falls back to 1 here and SetMode clamps
  // its argument.
  layerMode = g_nCostDistMode >= 0 && g_nCostDistMode <= 2 ? g_nCostDistMode : 1;
  CostDistSettings s;
  if (!ReadCostDistSettings(CostDistSettingsPath().c_str(), &s)) CostDistUnitDefaults(&s);
  calc.settings = s;
  // The layers hold their own copies of the periods, so this has to follow a change of
  // calc.settings.
  calc.SetLayerPeriods();
}

CB_UNIT::~CB_UNIT() {
  g_nCostDistMode = layerMode;
  WriteCostDistSettings(CostDistSettingsPath().c_str(), calc.settings);
}

void CB_UNIT::TakePublished() {
  const FxtCursorState& c = g_FxtCursor;
  const int top = m_rcUnit.top;
  CostDistInput& in = calc.in;
  in.bars = c.barData;
  in.barCount = c.bars;
  in.period = c.period;
  in.cursorBar = c.bar;
  in.topY = c.yMax - top;
  in.bottomY = c.yMin - top;
  in.closeY = c.closeY - top;
  in.cursorY = c.cursorY - top;
  in.cursorPrice = c.cursorPrice;
  in.highPrice = c.high;
  in.lowPrice = c.low;
  publishedSecurity = c.security;
  // A negative index or an absent data manager gives no security, and the volumes are then read as
  // those of a non-index security.
  const StockInfo* s = g_pHqDataMgr && c.security >= 0 ? g_pHqDataMgr->GetStockByIndex(c.security) : nullptr;
  calc.indexVolume = s && IsIndexStock(s) ? TRUE : FALSE;
}

void CB_UNIT::Recompute() {
  calc.ComputeDistribution();
  Paint();
}

void CB_UNIT::SetMode(int mode) {
  layerMode = std::clamp(mode, 0, 2);
  calc.ClearLayers();
  Recompute();
}

void CB_UNIT::RunSettings() {
  CostDistSettings record = calc.settings;
  // The dialog edits a copy, so any result but OK leaves the settings and the computed state
  // untouched.
  if (RunCostDistDialog(m_pView, &record) != IDOK) return;
  calc.settings = record;
  calc.SetLayerPeriods();
  // Distributions cached under the old decay or shape are not this record's.
  calc.ClearSnapshots();
  Recompute();
}

LRESULT CB_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmSetRect: {
      const int x = UserSettings.FixedWidth > 0 ? UserSettings.FixedWidth : 200;
      // Icon places count back from the right edge. With a width of 200 the settings icon spans x
      // 164 to 180 and the mode icons start at 110, 128 and 146, each 16 wide with a gap of 2.
      settingsRect = CRect(x - 36, 2, x - 20, 18);
      for (int k = 0; k < 3; ++k) {
        modeRects[k] = settingsRect;
        modeRects[k].OffsetRect(-54 + 18 * k, 0);
      }
      return CUnitBase::UnitProc(message, wParam, lParam);
    }
    case kUmPaint:
      Paint();
      return 1;
    case 513: {   // WM_LBUTTONDOWN
      // The icon rectangles are unit-local, so the click is shifted by the unit's corner before
      // the hit tests.
      const CPoint p(GET_X_LPARAM(lParam) - m_rcUnit.left, GET_Y_LPARAM(lParam) - m_rcUnit.top);
      if (settingsRect.PtInRect(p)) {
        RunSettings();
        return 1;
      }
      for (int k = 0; k < 3; ++k)
        if (modeRects[k].PtInRect(p)) {
          SetMode(k);
          return 1;
        }
      return CUnitBase::UnitProc(message, wParam, lParam);
    }
    case kMsgRequestData:
      // New data is on its way, so the present result is marked invalid and cursor messages are
      // ignored until the next publication.
      UnitProc(kMsgNoData, 0, 0);
      return 1;
    case kMsgPublished:
      calc.ClearSnapshots();
      if (!g_FxtCursor.barData || g_FxtCursor.bars <= 0) return UnitProc(kMsgNoData, 0, 0);
      // The order matters: the share counts need the bars, bar count and security taken here, the
      // scale needs the bars and the window height, and the computation needs all of them.
      TakePublished();
      calc.valid = 1;
      calc.FillFloatShares(g_pHqDataMgr && publishedSecurity >= 0 ? g_pHqDataMgr->GetStockByIndex(publishedSecurity)
                                                                  : nullptr);
      calc.PrepareScale();
      Recompute();
      return 1;
    case kMsgNoData:
      calc.valid = 0;
      return 1;
    case kMsgCursor: {
      if (!calc.valid) return 1;
      const FxtCursorState& c = g_FxtCursor;
      const CostDistInput& in = calc.in;
      const int top = m_rcUnit.top;
      // Same security, bar count, cursor bar and vertical scale mean the distribution still holds.
      // The stored y values are unit-local, so the chart's are shifted by top before they are
      // compared.
      const bool same = c.security == publishedSecurity && c.bars == in.barCount && c.yMax - top == in.topY &&
                        c.yMin - top == in.bottomY && c.bar == in.cursorBar &&
                        std::fabs(c.high - in.highPrice) < kFloor && std::fabs(c.low - in.lowPrice) < kFloor;
      if (same) {
        // Only the cursor's price and the line positions can have moved, so a repaint is enough
        // and the pass over the bars is saved.
        calc.in.bars = c.barData;
        calc.in.cursorY = c.cursorY - top;
        calc.in.closeY = c.closeY - top;
        calc.in.cursorPrice = c.cursorPrice;
        Paint();
        return 1;
      }
      // Another security or another bar count: what is cached belongs to the old bars.
      if (c.security != publishedSecurity || c.bars != in.barCount) calc.ClearSnapshots();
      TakePublished();
      // If the computation returns early, the painter then finds empty layers rather than those of
      // the previous cursor bar.
      calc.ClearLayers();
      Recompute();
      return 1;
    }
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}

void CB_UNIT::Paint() {
  CUnitPaintDC paint(this);
  CDC* dc = paint.Get();
  if (!dc) return;
  PaintTo(dc);
}

void CB_UNIT::PaintTo(CDC* dc) {
  // The background is filled before any early return, so a panel without a security shows empty
  // instead of keeping its old picture.
  dc->FillRect(&m_rcLocal, g_DrawToolkit.GetBrush(6));
  // Leaves before a font or pen is selected, so there is nothing to restore on this path.
  if (m_nGpIndex < 0 && publishedSecurity < 0) return;
  dc->SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, kFont);
  CPen* oldPen = g_DrawToolkit.SelectPen(dc, 0);
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  g_DrawToolkit.DrawLine(dc, 0, 0, 0, h);
  g_DrawToolkit.DrawLine(dc, 0, h - 1, w, h - 1);
  const StockInfo* s = g_pHqDataMgr && publishedSecurity >= 0 ? g_pHqDataMgr->GetStockByIndex(publishedSecurity)
                                                               : m_pStock;
  if (calc.valid && s) {
    const CostDistInput& in = calc.in;
    // This guards the direct access to in.bars[in.cursorBar] in DrawLegend. Bar 0 is left out as
    // well, so at the first bar only the code and icons appear.
    if (in.bars && in.cursorBar > 0 && in.cursorBar < in.barCount) {
      DrawDistribution(dc, w);
      DrawLegend(dc, w, h);
    }
    g_DrawToolkit.TextOutF(dc, 2, 2, Slot(kSlotCode), "%6s", s->Code);
    for (int k = 0; k < 4; ++k) {
      const CRect& r = k < 3 ? modeRects[k] : settingsRect;
      if (HICON icon = GetGlobalIcon(kIconFirst + static_cast<UINT>(k)))
        DrawIconEx(dc->GetSafeHdc(), r.left, r.top, icon, r.Width(), r.Height(), 0, nullptr, DI_NORMAL);
    }
    const CRect& m = modeRects[layerMode];
    g_DrawToolkit.DrawRectEx(dc, CRect(m.left - 1, m.top - 1, m.right, m.bottom), Slot(kSlotAbove), PS_SOLID, 1);
  }
  g_DrawToolkit.RestorePen(dc, oldPen);
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

void CB_UNIT::DrawDistribution(CDC* dc, int w) {
  const CostDistInput& in = calc.in;
  dc->FillSolidRect(1, in.topY, w - 3, in.bottomY - in.topY, Slot(0));
  // maxRowSum is the divisor in rowLen, and pixelsPerPrice is 0 when the close equals the low of
  // the price range, which leaves no scale to place rows by.
  if (calc.maxRowSum < kFloor || calc.pixelsPerPrice == 0) return;
  const size_t bar = static_cast<size_t>(in.cursorBar);
  if (bar >= calc.floatShares.size() || calc.floatShares[bar] < kFloor) return;
  const int rows = calc.rows;
  // Row 0 lies at the bottom and y falls as n rises. With bottomY 300, 0.5 per row and 2 pixels
  // per price unit, row 10 lies at 290.
  auto rowY = [&](int n) { return static_cast<int>(in.bottomY - n * calc.pricePerRow * calc.pixelsPerPrice); };
  // The fullest row gets w - 2 pixels. With w 202, a row holding half of maxRowSum is 100 long.
  auto rowLen = [&](double sum) { return static_cast<int16_t>(sum * (w - 2) / calc.maxRowSum); };
  for (int n = 0; n < rows; ++n) {
    if (calc.rowSums[n] < kFloor) continue;
    const int y = rowY(n);
    // In plain mode the close splits the colors; y grows downward, so y <= closeY means a price at
    // or above it. With layers on, the rows share one color as a backdrop.
    const COLORREF c = layerMode != 0 || y <= in.closeY ? Slot(kSlotAbove) : Slot(kSlotBelow);
    g_DrawToolkit.DrawLineEx(dc, 0, y, rowLen(calc.rowSums[n]), y, c, PS_SOLID, 1);
  }
  if (layerMode == 0) {
    if (m_rcLocal.Height() >= 20)
      g_DrawToolkit.DrawLineEx(dc, 0, in.cursorY, w, in.cursorY, Slot(kSlotChartText), PS_SOLID, 1);
    return;
  }
  CostLayer* const* order = layerMode == 1 ? calc.farOrder : calc.nearOrder;
  const COLORREF* colors = layerMode == 1 ? kFarColors : kNearColors;
  std::vector<POINT> pts;
  pts.reserve(400);
  for (int k = 0; k < kCostPeriods; ++k) {
    const CostLayer* layer = order[k];
    // The same test as in ComputeLayers: a layer of N periods needs a cursor bar beyond N,
    // otherwise its distribution was never filled.
    if (layer->periods <= 0 || layer->periods >= in.cursorBar) continue;
    int lowest = -1, highest = -1;
    for (int n = 0; n < rows; ++n)
      if (layer->rows[n] >= kFloor) {
        if (lowest < 0) lowest = n;
        highest = n;
      }
    if (lowest < 0) continue;
    pts.clear();
    // The outline leaves the left edge one row under the lowest holding and returns to it one row
    // over the highest, and Polygon closes it along that edge. At the ends of the range the
    // window's own limits stand in for the missing neighbor row.
    pts.push_back(POINT{0, lowest == 0 ? in.bottomY + 1 : rowY(lowest - 1)});
    // Rows without holdings add no point, so the outline runs straight across a gap instead of
    // falling back to the edge.
    for (int n = lowest + 1; n <= highest; ++n)
      if (layer->rows[n] >= kFloor) pts.push_back(POINT{rowLen(layer->rows[n]), rowY(n)});
    pts.push_back(POINT{0, highest == rows - 1 ? in.topY : rowY(highest + 1)});
    CBrush brush(colors[k]);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->Polygon(pts.data(), static_cast<int>(pts.size()));
    // Brush and pen are locals, and GDI cannot delete an object that is still selected, so the old
    // ones go back before the scope ends.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
  }
}

void CB_UNIT::DrawLegend(CDC* dc, int w, int h) {
  const CostDistInput& in = calc.in;
  const COLORREF text = Slot(kSlotChartText);
  const int y0 = h - 100;
  char b[96];
  if (layerMode != 0) {
    const bool far = layerMode == 1;
    for (int box = 0; box < kCostPeriods; ++box) {
      // Far order runs from short to long periods and near order from long to short, so the
      // reversed index puts the longest at the bottom in both modes when all six are in use.
      const int k = far ? kCostPeriods - 1 - box : box;
      const CostLayer* layer = (far ? calc.farOrder : calc.nearOrder)[k];
      const CRect r(w - 130, y0 - 17 * (box + 1), w - 4, y0 - 17 * box);
      g_DrawToolkit.DrawRectEx(dc, r, text, PS_SOLID, 1);
      // An unused layer keeps its empty frame, so the boxes stay in place whatever the settings.
      if (layer->periods == 0) continue;
      dc->FillSolidRect(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2, (far ? kFarColors : kNearColors)[k]);
      std::snprintf(b, sizeof b, far ? "%d周期前成本%.1f%%" : "%d周期内成本%.1f%%", layer->periods, layer->share * 100);
      Text(dc, r.left + 6, r.top + 2, Slot(0), b);
    }
  }
  Text(dc, 4, y0, text, "成本分布,日期: ");
  const BarRecord& bar = in.bars[in.cursorBar];
  // Both branches yield year * 10000 + month * 100 + day, which the divisions below take apart.
  const LONG date = IsMinutePeriod(in.period) ? UnpackBarDate(bar.t.wDate) : bar.lDate;
  g_DrawToolkit.TextOutF(dc, TextWidth(dc, "成本分布,日期: ") + 10, y0, text, "%04d/%02d/%02d", (int)(date / 10000),
                         (int)(date / 100 % 100), (int)(date % 100));
  const int w1 = TextWidth(dc, "获利比例:");
  Text(dc, 4, y0 + 17, text, "获利比例:");
  g_DrawToolkit.DrawRectEx(dc, CRect(w1 + 10, y0 + 17, w - 8, y0 + 33), Slot(kSlotAbove), PS_SOLID, 1);
  // The inner width is w - w1 - 18. With w 200 and w1 60 the frame runs from 70 to 192, and a
  // ratio of 0.5 fills it to 131.
  const int filled = w1 + 10 + static_cast<int>(calc.profitRatio * (w - w1 - 18));
  g_DrawToolkit.DrawRectEx(dc, CRect(w1 + 10, y0 + 17, filled, y0 + 33), Slot(kSlotBelow), PS_SOLID, 1);
  g_DrawToolkit.TextOutF(dc, (w + w1 + 2) / 2 - 14, y0 + 17, text, "%3.1f%%", calc.profitRatio * 100);
  std::snprintf(b, sizeof b, "%.2f处获利盘:", in.cursorPrice);
  Text(dc, 4, y0 + 34, text, b);
  // ComputeStatistics already took profitRatio at the close, so buckets are summed again only when
  // the cursor price differs from it.
  const double atCursor =
      std::fabs(in.cursorPrice - bar.fClose) >= kFloor ? calc.ProfitAt(in.cursorPrice) : calc.profitRatio;
  if (atCursor > 0.0001)
    g_DrawToolkit.TextOutF(dc, TextWidth(dc, b) + 10, y0 + 34, text, "%.1f%%", atCursor * 100);
  std::snprintf(b, sizeof b, "平均成本:  %.2f元", calc.avgCost);
  Text(dc, 4, y0 + 51, text, b);
  std::snprintf(b, sizeof b, "90%%成本%.2f-%.2f集中%.1f%%", calc.cost5, calc.cost95, calc.concentration90);
  Text(dc, 4, y0 + 68, text, b);
  std::snprintf(b, sizeof b, "70%%成本%.2f-%.2f集中%.1f%%", calc.cost15, calc.cost85, calc.concentration70);
  Text(dc, 4, y0 + 85, text, b);
}
