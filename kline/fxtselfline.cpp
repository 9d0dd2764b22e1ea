// FXT_UNIT: the user lines of the K-line chart. Placing a line (the Ctrl snap to the bar's
// prices), dragging points and whole lines, stored points to unit points and back (through the
// price-adjustment ratio), painting, the hit test, regression figures and the line commands.
// Everything is in unit coordinates: the unit paints into a picture of its own.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <strings.h>

#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "drawing/selfline.h"
#include "drawing/selflinechart.h"
#include "drawing/selflinedlgs.h"
#include "kline/fxtunit.h"
#include "platform/wnd/cmdtarget.h"
#include "platform/gdi/dc.h"
#include "platform/win/winuser.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {

// Lets the user place, drag, select, edit and delete drawn lines on the K-line chart, and paints
// them. A stored line keeps a time and a price per point; SelfLinePointToScreen turns these into
// pixels in m_RawPoints, and SetSelfLinePoint turns pixels back. Both depend on m_nLineWindow and
// m_rcLineWindow, which must name the line's window first. A line being placed lives in m_NewLine
// under the index kPlacingLine, and the same paint and point methods serve it and the stored
// lines. During placing and dragging a rubber band is painted once to show it and again to erase
// it.
bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// These tools fit a line to closing prices, so they need a window that shows price bars.
bool IsRegression(int tool) { return tool >= 4111 && tool <= 4113; }

// Text tools keep the flag in a field of their own. The result is a reference, so the same call
// reads the flag and sets it, and ToolId must be filled in beforehand.
BYTE& AdjustFlag(SELFLINE& l) { return l.ToolId == kToolText || l.ToolId == kToolFixedText ? l.TextAutoAdjust : l.AutoAdjust; }

}  // namespace

bool FXT_UNIT::WindowShowsKLine(int w) const {
  if (w < 0 || w >= m_nWindows) return false;
  const FxtIndicator* ind = m_Win[w].count > 0 ? m_Win[w].ind[0] : nullptr;
  // The first window counts as a price window whatever it holds. For a later window a true result
  // also means that ind[0] isn't null, which callers rely on when they read its security.
  return w == 0 || (ind && ind->kind == kFxtKLine);
}

// This name ties a stored line to its window. All price windows share one name, so which of them a
// line belongs to is decided by the security as well.
const char* FXT_UNIT::WindowLineName(int w) const {
  if (WindowShowsKLine(w)) return "STANDK";
  const FxtIndicator* ind = w >= 0 && w < m_nWindows && m_Win[w].count > 0 ? m_Win[w].ind[0] : nullptr;
  return ind ? ind->name : "";
}

int FXT_UNIT::SelfLineMessage(const char* gb, UINT style) {
  CWnd* view = GetView();
  return AppMessageBox(view ? view->GetSafeHwnd() : nullptr, gb, style);
}

BOOL FXT_UNIT::AskSelfLineText(SELFLINE* line) {
  CSelfLineTextDlg dlg(GetView());
  dlg.m_bFixed = line->ToolId == kToolFixedText;
  return dlg.DoModal() == IDOK && ApplySelfLineText(dlg, line);
}

// The dialog works on a copy, and the line changes only after OK. Both bar arrays may be null,
// when the points have no matching bars.
BOOL FXT_UNIT::EditSelfLine(SELFLINE* line, const BarRecord* chart, const BarRecord* raw) {
  CSelfLinePropDlg dlg(GetView());
  dlg.SetLine(*line, chart, raw);
  if (dlg.DoModal() != IDOK) return FALSE;
  dlg.GetLine(line);
  return TRUE;
}

void FXT_UNIT::ResetSelfLineState() {
  // The mouse is released before the flags are cleared, because they tell whether this chart had
  // confined it.
  if (m_bPlacing || m_bLineDrag) ClipMouse(nullptr);
  m_nCurrentTool = m_bPlacing = m_nPlacedCount = 0;
  m_bRubberShown = m_bThirdShown = 0;
  m_NewLine = SELFLINE{};
  std::memset(m_SnapFlag, 0, sizeof m_SnapFlag);
  m_nCtrlSnapFlag = 0;
  m_nSelectState = 0;
  m_nSelectedLine = -1;
  m_nGrabbedPart = 0;
  m_bDragStarted = m_bLineDrag = 0;
  // Kind 30 is a user line's selection; a selected formula output has another kind and stays
  // selected.
  if (m_bySelKind == 30) m_bOutputSelected = 0, m_bySelKind = 0;
}

int FXT_UNIT::BeginSelfLine(int x, int y) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  if (!mgr) return 0;
  if (mgr->GetCount() >= kMaxSelfLines) {
    SelfLineMessage("画线空间已满,不能再画新的自画线!\n请删除其它画线再画新线.", MB_ICONWARNING);
    return 0;
  }
  int w = -1;
  for (int i = 0; i < m_nWindows && w < 0; ++i) {
    const RECT& r = m_Win[i].rect;
    // A press may miss the frame by one pixel. Where two windows meet, the upper index loses,
    // since the search stops at the first match.
    if (x >= r.left - 1 && x <= r.right + 1 && y >= r.top - 1 && y <= r.bottom + 1) w = i;
  }
  if (w < 0) return 0;
  const int tool = m_nCurrentTool;
  if (IsRegression(tool) && !WindowShowsKLine(w)) {
    SelfLineMessage("一般指标线上不允许画线性回归等画线!", MB_ICONWARNING);
    return 0;
  }
  // An alert line can't be started on this chart, and the point conversions below turn the tool
  // away too.
  if (tool == kToolAlert) {
    SelfLineMessage("请在当日分时图界面上画预警线!", MB_ICONWARNING);
    return 0;
  }
  const StockInfo* stock = m_pStock;
  // A later price window can show another security, and the line then belongs to that one rather
  // than to the chart's own.
  if (w > 0 && WindowShowsKLine(w) && m_Win[w].ind[0]->security >= 0 && g_pHqDataMgr)
    stock = g_pHqDataMgr->GetStockByIndex(m_Win[w].ind[0]->security);
  if (!stock) return 0;
  // The window is set before the first point is stored, as YToValue converts with this window's
  // scale.
  m_nLineWindow = w;
  m_rcLineWindow = m_Win[w].rect;
  RECT clip = m_rcLineWindow;
  // The mouse is confined to the same one-pixel margin that the search above accepts.
  InflateRect(&clip, 1, 1);
  ClipMouse(&clip);
  SetMouseCursor(kCursorDraw);
  m_NewLine = SELFLINE{};
  m_NewLine.ToolId = tool;
  m_NewLine.Market = stock->nMarket;
  std::snprintf(m_NewLine.Code, sizeof m_NewLine.Code, "%.22s", stock->Code);
  m_NewLine.Decimals = (BYTE)GetPriceDecimals(stock);
  std::snprintf(m_NewLine.WindowName, sizeof m_NewLine.WindowName, "%.13s", WindowLineName(w));
  m_NewLine.Period = (SHORT)m_nPeriod;
  AdjustFlag(m_NewLine) = (BYTE)(g_nSelfLineAutoAdjust ? 1 : 0);
  // All nine points start at the press, so points not yet placed don't stretch the band to an old
  // position.
  for (POINT& p : m_RawPoints) p = POINT{x, y};
  SetSelfLinePoint(x, y, kPlacingLine, 0);
  return 1;
}

// The Ctrl snap of a point in the first window: y moved to the bar's high, body top, body
// bottom or low.
static int CtrlSnap(FXT_UNIT* u, int x, int y, int* flag, float* price) {
  *flag = 0;
  // Without Ctrl, outside the first window or without bars, y comes back unchanged with the flag
  // at 0.
  if (u->m_nLineWindow != 0 || !Held(VK_CONTROL) || !u->Bars() || u->m_nLoaded <= 0) return y;
  const BarRecord& bar = u->Bars()[std::clamp(u->XToBar(x), 0, u->m_nLoaded - 1)];
  float p = 0;
  const int snapped = FxtSnapToBar(bar, [u](double v) { return u->ValueToY(0, v, 0); }, y, &p);
  // A result of 0 means that none of the bar's prices was near enough. On a snap the exact price
  // is kept beside the pixel, because converting the pixel back would give a rounded one.
  if (!snapped) return y;
  *flag = 1;
  *price = p;
  return snapped;
}

void FXT_UNIT::SnapSelfLinePoint(CDC* dc, int x, int y, int line) {
  y = CtrlSnap(this, x, y, &m_nCtrlSnapFlag, &m_fCtrlSnapPrice);
  // There are nine points, so 8 is the last valid index.
  const int k = std::min(m_nPlacedCount, 8);
  if (m_RawPoints[k].x == x && m_RawPoints[k].y == y) return;
  // The first call erases the band at the old position and the second draws it at the new one, so
  // the point must change between the two and nowhere else.
  PaintSelfLine(dc, line, 0);
  m_RawPoints[k] = POINT{x, y};
  PaintSelfLine(dc, line, 0);
}

void FXT_UNIT::DragSelfLine(CDC* dc, int x, int y) {
  // A grabbed point follows the Ctrl snap; a whole line moved loses its points' exact prices.
  auto grab = [this](int i, int px, int py) {
    // A negative index stands for the whole line.
    if (i < 0) {
      std::memset(m_SnapFlag, 0, sizeof m_SnapFlag);
      return;
    }
    int flag = 0;
    float price = 0;
    const int sy = CtrlSnap(this, px, py, &flag, &price);
    m_SnapFlag[i] = flag;
    m_SnapPrice[i] = price;
    m_RawPoints[i] = POINT{px, sy};
  };
  SelfLineDragStep(*this, dc, x, y, grab, [this] {
    // Parts 1 to 8 are single points and get the cross; any other part means that the whole line
    // moves.
    SetMouseCursor(m_nGrabbedPart >= 1 && m_nGrabbedPart <= 8 ? kCursorCross : kCursorMove);
  });
}

float FXT_UNIT::DisplayedPrice(SELFLINE& l, int i) const {
  double price = SelfLinePointPrice(l, i);
  const int bar = FindBarByTime(SelfLinePointTime(l, i));
  const BarRecord* bars = Bars();
  // With the flag set, the stored price is an unadjusted one and is scaled by the bar's displayed
  // close over its raw close: 22 stored, on a bar with raw close 20 and displayed close 10, shows
  // at 11. If the bar isn't found or a close is about zero, the price is used as stored.
  if (AdjustFlag(l) && bars && bar >= 0 && bar < (int)m_RawBars.size()) {
    const double shown = bars[bar].fClose, raw = m_RawBars[(size_t)bar].fClose;
    if (std::fabs(shown) > 0.0001 && std::fabs(raw) > 0.0001) price = price * shown / raw;
  }
  return (float)price;
}

POINT FXT_UNIT::SelfLinePointToScreen(int line, int i) {
  SELFLINE* l = line == kPlacingLine ? &m_NewLine : g_pSelfLineMgr ? g_pSelfLineMgr->Line(line) : nullptr;
  if (!l || l->ToolId == kToolAlert) return POINT{0, 0};
  const RECT& r = m_Win[std::clamp(m_nLineWindow, 0, std::max(0, m_nWindows - 1))].rect;
  // A fixed text is tied to the window's rectangle instead of a bar and a price.
  if (l->ToolId == kToolFixedText) return FixedTextPoint(l, r);
  const int bar = FindBarByTime(SelfLinePointTime(*l, i));
  // A time without a bar puts the point at the first visible bar's x, on row 0.
  if (bar < 0) return POINT{BarXOf(m_nFirst), 0};
  return POINT{BarXOf(bar), ValueToY(m_nLineWindow, DisplayedPrice(*l, i), 0)};
}

void FXT_UNIT::SetSelfLinePoint(int x, int y, int line, int i) {
  SELFLINE* l = line == kPlacingLine ? &m_NewLine : g_pSelfLineMgr ? g_pSelfLineMgr->Line(line) : nullptr;
  if (!l || l->ToolId == kToolAlert || i < 0 || i > 8) return;
  if (l->ToolId == kToolFixedText) {
    SetFixedTextPoint(l, m_rcLineWindow, x, y);
    return;
  }
  const BarRecord* bars = Bars();
  if (!bars || m_nLoaded <= 0) return;
  // A point right of the last bar or left of the first is stored with the time of that end bar.
  const int bar = std::clamp(XToBar(x), 0, m_nLoaded - 1);
  // A snapped price goes before the one read from the pixel.
  double price = m_SnapFlag[i] ? m_SnapPrice[i] : YToValue(m_nLineWindow, y);
  if (AdjustFlag(*l) && bar < (int)m_RawBars.size()) {
    const double shown = bars[bar].fClose, raw = m_RawBars[(size_t)bar].fClose;
    // The reverse of the scaling in DisplayedPrice: 11 on a bar with displayed close 10 and raw
    // close 20 is stored as 22.
    if (std::fabs(shown) > 0.0001 && std::fabs(raw) > 0.0001) price = price * raw / shown;
  }
  // Points beyond the tool's own count, such as the band's corner points, are derived at painting
  // and not stored.
  if (i >= GetToolPointCount(l->ToolId)) return;
  SetSelfLinePointValue(l, i, bars[bar].lDate, (float)price);
}

int FXT_UNIT::CalcSelfLineRegression(int x0, int x1) {
  if (x1 < x0) std::swap(x0, x1);
  const int b0 = XToBar(x0), b1 = XToBar(x1);
  const BarRecord* bars = Bars();
  // Both ends must fall on different loaded bars; a single bar would also make the division by b1
  // - b0 below fail.
  if (!WindowShowsKLine(m_nLineWindow) || !bars || b0 < 0 || b1 < 0 || b0 == b1 || b1 >= m_nLoaded)
    return 0;
  const int n = b1 - b0 + 1;
  double si = 0, sc = 0, sic = 0, sii = 0;
  // The sums for a least-squares line through the closes, with the bar index as x. Closes 10, 11,
  // 13 on bars 0 to 2 give a mean of 11.33 and a slope of 1.5, so the line runs from 9.83 to
  // 12.83.
  for (int i = b0; i <= b1; ++i) si += i, sc += bars[i].fClose, sic += (double)i * bars[i].fClose, sii += (double)i * i;
  const double mi = si / n, mc = sc / n;
  const double den = sii - mi * n * mi;
  const double m = den != 0 ? (sic - mi * n * mc) / den : 0;
  const double vs = mc + (b0 - mi) * m, ve = mc + (b1 - mi) * m;
  const int ys = ValueToY(m_nLineWindow, vs, 0), ye = ValueToY(m_nLineWindow, ve, 0);
  // Points 2 and 3 are the middle line, 4 and 5 the upper edge, 6 and 7 the lower. All three start
  // on the middle line, and the edges are moved apart below.
  for (int k = 2; k <= 6; k += 2) m_RawPoints[k] = POINT{x0, ys}, m_RawPoints[k + 1] = POINT{x1, ye};
  int up = 0, down = 0;
  const bool flip = g_FxtShared.bFlip;
  for (int i = b0; i <= b1; ++i) {
    // The line's height at this bar, in pixels: from 100 to 160 over 6 bars, the bar 2 steps in
    // lies at 120. Measuring in pixels makes the edges reach the farthest high and low on whatever
    // scale the axis has.
    const int ly = ys + (ye - ys) * (i - b0) / (b1 - b0);
    // On a flipped axis the low is the upper end of the bar, so high and low change places.
    const int hy = ValueToY(m_nLineWindow, flip ? bars[i].fLow : bars[i].fHigh, 0);
    const int lowy = ValueToY(m_nLineWindow, flip ? bars[i].fHigh : bars[i].fLow, 0);
    up = std::max(up, ly - hy);
    down = std::max(down, lowy - ly);
  }
  m_RawPoints[4].y -= up, m_RawPoints[5].y -= up;
  m_RawPoints[6].y += down, m_RawPoints[7].y += down;
  return 1;
}

// Fills in the derived points and values that a tool needs, for painting and hit test alike. False
// means that the line can't be shown. The values returned point into members of the chart, so they
// hold until the next call overwrites them.
bool FXT_UNIT::PrepareSelfLineKind(const SELFLINE& l, POINT* pts, const RECT& clip, const void** values,
                                   int* valueCount) {
  const int tool = l.ToolId;
  auto barTable = [&] {
    // The table runs from bar 0, not from the first visible bar, to the end of the visible range,
    // cut to the bars that are loaded and have an x.
    const int n = std::min({m_nLoaded, std::max(m_nFirst, 0) + m_nShown, (int)m_BarX.size()});
    m_LineBarX.resize((size_t)std::max(n, 0));
    for (int k = 0; k < n; ++k) m_LineBarX[(size_t)k] = BarXOf(k) - clip.left;
    *values = m_LineBarX.data();
    *valueCount = n;
  };
  switch (tool) {
    case kToolGoldenSection: case kToolPercentLines: case kToolBandLines: case kToolGoldenTarget:
      for (int k = 0; k < (tool == kToolGoldenTarget ? 3 : 2); ++k)
        m_fLineValues[k] = (float)YToValue(m_nLineWindow, pts[k].y);
      *values = m_fLineValues;
      return true;
    case kToolGoldenPrice:
      pts[2] = pts[1];
      // The row of price zero; a logarithmic axis has no zero, so a small price stands in for it.
      pts[3] = POINT{pts[1].x, ValueToY(m_nLineWindow, m_bLogAxis == 1 ? 0.0001 : 0.0, 0)};
      m_fLineValues[0] = (float)YToValue(m_nLineWindow, pts[1].y);
      *values = m_fLineValues;
      return true;
    case kToolRegressionBand: case kToolExtendedBand: case kToolRegressionLine:
      // The regression writes its results to m_RawPoints, so they are copied into the caller's
      // array, which is a different one.
      if (!CalcSelfLineRegression(pts[0].x, pts[1].x)) return false;
      for (int k = 2; k < 8; ++k) pts[k] = m_RawPoints[k];
      return true;
    default:
      if (!SetCycleIndexPoints(tool, pts, [this](int x) { return XToBar(x); })) return false;
      switch (tool) {
        case kToolCycleLines: case kToolGoldenCycle: case kToolFibonacciLines: case kToolGannTime:
        case kToolSquareLines: case kToolFreeFibonacci:
          barTable();
          break;
        default:
          break;
      }
      return true;
  }
}

int FXT_UNIT::PaintSelfLine(CDC* dc, int line, int normal) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  if (!dc || !mgr) return 0;
  SELFLINE* l = line == kPlacingLine ? &m_NewLine : mgr->Line(line);
  if (!l) return 0;
  const int tool = l->ToolId;
  CFont* oldFont = nullptr;
  int oldBk = 0;
  // The rubber band goes without font and background mode, so these are changed, and later
  // restored, for normal painting alone.
  if (normal) {
    oldFont = g_DrawToolkit.SelectFont(dc, 1);
    oldBk = dc->SetBkMode(TRANSPARENT);
  }
  const int n = GetToolPointCount(tool);
  const bool placing = line == kPlacingLine && m_bPlacing;
  // Wave tools being placed: the template follows the two points.
  if (placing && n > 2 && GetToolAnchorCount(tool) == 2) WaveToolTemplate(tool, m_RawPoints[0], m_RawPoints[1], m_RawPoints);
  for (int i = 0; i < 9; ++i) {
    // The raw points keep the mouse's position. The copies that are drawn take the x of their bar,
    // so a point at 103 over a bar centred at 100 is drawn at 100.
    m_DrawPoints[i] = m_RawPoints[i];
    if (i < n && tool != kToolFixedText && m_nLoaded > 0) m_DrawPoints[i].x = BarXOf(std::clamp(XToBar(m_RawPoints[i].x), 0, m_nLoaded - 1));
  }
  RECT clip = m_Win[std::clamp(m_nLineWindow, 0, std::max(0, m_nWindows - 1))].rect;
  clip.top -= 2;
  int result = 0;
  bool draw = true;
  const int count = SelfLineDrawCount(*this, tool, placing, &draw);
  const void* values = nullptr;
  int rubber = !normal;
  int valueCount = 0;
  switch (tool) {
    case kToolText: case kToolUpMark: case kToolDownMark: case kToolFixedText:
      // Texts and marks have no rubber band; they appear when the chart is painted normally.
      if (!normal) draw = false;
      rubber = 0;
      break;
    case kToolSymAngle: {
      const int b0 = XToBar(m_DrawPoints[0].x), b1 = XToBar(m_DrawPoints[1].x);
      if (b0 != b1) {
        // Price change per bar: points at 12 and 10, four bars apart, give 0.5. With both points
        // on one bar there is no slope, and values stays null.
        m_fLineValues[0] = (float)(std::fabs(SelfLinePointPrice(*l, 0) - SelfLinePointPrice(*l, 1)) / std::abs(b0 - b1));
        values = m_fLineValues;
      }
      break;
    }
    case kToolMeasure:
      m_fLineValues[0] = (float)YToValue(m_nLineWindow, m_DrawPoints[0].y);
      m_fLineValues[1] = (float)YToValue(m_nLineWindow, m_DrawPoints[1].y);
      // Points 2 and 3 carry bar indexes in x instead of pixels, so the number of bars between the
      // ends can be worked out.
      m_DrawPoints[2] = POINT{XToBar(m_DrawPoints[0].x), m_DrawPoints[0].y};
      m_DrawPoints[3] = POINT{XToBar(m_DrawPoints[1].x), m_DrawPoints[1].y};
      values = m_fLineValues;
      break;
    case kToolPriceLabel:
      m_fLineValues[0] = (float)YToValue(m_nLineWindow, m_DrawPoints[0].y);
      values = m_fLineValues;
      break;
    case kToolAlert:
      draw = false;
      break;
    default:
      if (!PrepareSelfLineKind(*l, m_DrawPoints, clip, &values, &valueCount)) draw = false;
      break;
  }
  if (draw) {
    SelfLineDrawInfo d;
    d.LineIndex = line;
    d.pDC = dc;
    d.AxisMode = m_bLogAxis == 1 ? 1 : 0;
    d.BarCount = m_nLoaded;
    d.pLine = l;
    d.pPoints = m_DrawPoints;
    d.PointCount = count;
    d.ClipRect = clip;
    d.RubberBand = rubber;
    d.Selected = m_nSelectState == 30 && line == m_nSelectedLine;
    d.pValues = values;
    d.ValueCount = valueCount;
    mgr->Draw(d);
    result = 1;
  }
  if (normal) {
    dc->SetBkMode(oldBk);
    if (oldFont) dc->SelectObject(oldFont);
  }
  return result;
}

void FXT_UNIT::PaintSelfLines(CDC* dc) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  if (!mgr || !dc || !mgr->GetShowAll() || !m_pStock || m_nStyle == 101 || m_nStyle == 120 || m_nStyle == 122) return;
  // The loop below uses m_RawPoints for every line it paints and would overwrite the position of
  // the line being dragged.
  if (m_bLineDrag && m_bDragStarted) return;
  SELFLINE* lines = nullptr;
  const int count = mgr->GetLines(&lines);
  for (int i = 0; i < count; ++i) {
    const SELFLINE& l = lines[i];
    if (l.LineId < 0 || l.Period != m_nPeriod) continue;
    const bool own = l.Market == m_pStock->nMarket && std::strcmp(l.Code, m_pStock->Code) == 0;
    for (int w = 0; w < m_nWindows; ++w) {
      // A line on prices is shown in each window whose security matches it. A line on an indicator
      // needs the chart's own security and a window of the same name, upper and lower case taken
      // as equal.
      if (std::strcmp(l.WindowName, "STANDK") == 0) {
        if (!WindowShowsKLine(w)) continue;
        const FxtIndicator* ind = m_Win[w].ind[0];
        const StockInfo* s = m_pStock;
        if (w > 0 && ind && ind->security >= 0 && g_pHqDataMgr) s = g_pHqDataMgr->GetStockByIndex(ind->security);
        if (!s || l.Market != s->nMarket || std::strcmp(l.Code, s->Code) != 0) continue;
      } else if (!own || WindowShowsKLine(w) || strcasecmp(WindowLineName(w), l.WindowName) != 0) {
        continue;
      }
      // The window has to be set before the points are converted, since their rows depend on its
      // scale.
      m_nLineWindow = w;
      m_rcLineWindow = m_Win[w].rect;
      for (int k = 0; k < GetToolPointCount(l.ToolId); ++k) m_RawPoints[k] = SelfLinePointToScreen(i, k);
      PaintSelfLine(dc, i, 1);
    }
  }
  for (POINT& p : m_RawPoints) p = POINT{0, 0};
}

int FXT_UNIT::HitTestSelfLines(int w, int x, int y) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  // While a drawing tool is chosen or the lines are hidden, nothing can be hit.
  if (!mgr || m_nCurrentTool || !mgr->GetShowAll() || w < 0 || w >= m_nWindows || !m_pStock) return -1;
  const StockInfo* s = m_pStock;
  const bool kline = WindowShowsKLine(w);
  if (w > 0 && kline && m_Win[w].ind[0]->security >= 0 && g_pHqDataMgr)
    s = g_pHqDataMgr->GetStockByIndex(m_Win[w].ind[0]->security);
  const char* name = WindowLineName(w);
  const RECT& r = m_Win[w].rect;
  if (!s || x < r.left - 1 || x > r.right + 1 || y < r.top - 1 || y > r.bottom + 1) return -1;
  SELFLINE* lines = nullptr;
  const int count = mgr->GetLines(&lines);
  // A miss puts the line window back. The raw points and snap prices of the lines tried stay
  // changed, which SelfLinePartAt allows for where it matters.
  const int saveWindow = m_nLineWindow;
  for (int i = 0; i < count; ++i) {
    SELFLINE& l = lines[i];
    if (l.LineId < 0 || l.Period != m_nPeriod || l.Market != s->nMarket || std::strcmp(l.Code, s->Code) != 0 ||
        strcasecmp(l.WindowName, name) != 0)
      continue;
    m_nLineWindow = w;
    m_rcLineWindow = r;
    const int n = GetToolPointCount(l.ToolId);
    // Every point keeps its exact displayed price unless it is dragged.
    for (int k = n - 1; k >= 0; --k) {
      m_RawPoints[k] = SelfLinePointToScreen(i, k);
      // The flag makes SetSelfLinePoint take the price kept here, so storing the line again
      // doesn't round untouched points to whole pixels.
      m_SnapFlag[k] = l.ToolId != kToolFixedText;
      m_SnapPrice[k] = DisplayedPrice(l, k);
    }
    POINT pts[9];
    for (int k = 0; k < 9; ++k) {
      pts[k] = m_RawPoints[k];
      if (k < n && l.ToolId != kToolFixedText && m_nLoaded > 0) pts[k].x = BarXOf(std::clamp(XToBar(pts[k].x), 0, m_nLoaded - 1));
    }
    SelfLineHitInfo h;
    h.pLine = &l;
    h.BarCount = m_nLoaded;
    h.pPoints = pts;
    h.PointCount = std::max(GetToolAnchorCount(l.ToolId), n);
    h.MouseX = x, h.MouseY = y;
    // The points and the clip are prepared as in PaintSelfLine, two extra rows included, so that
    // the test matches what is on screen.
    h.ClipRect = r;
    h.ClipRect.top -= 2;
    if (!PrepareSelfLineKind(l, pts, h.ClipRect, &h.pValues, &h.ValueCount)) continue;
    // The first line hit in list order wins. Its points, snap prices and window stay set, ready
    // for a drag.
    if (SelfLineSelectHit(*this, mgr->HitTest(h), n, i, x, y)) {
      m_bOutputSelected = 1;
      m_bySelKind = 30;
      return i;
    }
  }
  m_nLineWindow = saveWindow;
  return -1;
}

void FXT_UNIT::SelfLineCommand(UINT id) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  if (!mgr) return;
  // A remembered index isn't enough: the lines must be shown and the index must still name one.
  const bool selected = mgr->GetShowAll() && m_nSelectState == 30 && mgr->Line(m_nSelectedLine);
  switch (id) {
    case kToolSelect:
      ResetSelfLineState();
      break;
    case kLineCmdDelete: {
      CUnitBase::OnDeactivate();
      if (selected) {
        mgr->MarkDeleted(m_nSelectedLine);
        mgr->Compact();
        // After compaction the remembered index may name another line, so the selection is
        // dropped.
        ResetSelfLineState();
        break;
      }
      if (!m_pStock) break;
      SELFLINE* lines = nullptr;
      const int count = mgr->GetLines(&lines);
      bool any = false, period = false;
      for (int i = 0; i < count; ++i)
        if (lines[i].Market == m_pStock->nMarket && std::strcmp(lines[i].Code, m_pStock->Code) == 0) {
          any = true;
          period = period || lines[i].Period == m_nPeriod;
        }
      // Without a selection the command offers the current period's lines. If that period has
      // none, it offers the security's lines of all periods.
      if (period) {
        if (SelfLineMessage("您要删除当前品种当前周期的所有画线吗?", MB_ICONQUESTION | MB_YESNO) == IDYES)
          for (int i = 0; i < count; ++i)
            if (lines[i].Market == m_pStock->nMarket && std::strcmp(lines[i].Code, m_pStock->Code) == 0 &&
                lines[i].Period == m_nPeriod)
              mgr->MarkDeleted(i);
      } else if (any) {
        if (SelfLineMessage("您要删除当前品种的所有画线吗?", MB_ICONQUESTION | MB_YESNO) == IDYES)
          for (int i = 0; i < count; ++i)
            if (lines[i].Market == m_pStock->nMarket && std::strcmp(lines[i].Code, m_pStock->Code) == 0)
              mgr->MarkDeleted(i);
      }
      // Lines are marked inside the loops and removed here in one go, as removing them earlier
      // would shift the indexes the loops count by.
      mgr->Compact();
      ResetSelfLineState();
      break;
    }
    case kLineCmdShowAll:
      mgr->SetShowAll(!mgr->GetShowAll());
      ResetSelfLineState();
      break;
    case kLineCmdEdit:
      if (selected) {
        // The dialog edits a copy, so cancelling leaves the stored line as it was.
        SELFLINE copy = *mgr->Line(m_nSelectedLine);
        BarRecord chart[9] = {}, raw[9] = {};
        bool withBars = false;
        const BarRecord* bars = Bars();
        // The dialog gets bars only for the first window and only if every point's time is found;
        // one missing bar leaves it without both arrays.
        if (m_nLineWindow == 0 && bars) {
          withBars = true;
          const int n = GetToolPointCount(copy.ToolId);
          for (int k = 0; k < n && k < 9; ++k) {
            const int b = FindBarByTime(SelfLinePointTime(copy, k));
            if (b < 0) {
              withBars = false;
              break;
            }
            chart[k] = bars[b];
            raw[k] = b < (int)m_RawBars.size() ? m_RawBars[(size_t)b] : bars[b];
          }
        }
        if (EditSelfLine(&copy, withBars ? chart : nullptr, withBars ? raw : nullptr)) {
          // The line is looked up again, because a modal dialog handles messages and the list may
          // have changed meanwhile.
          if (SELFLINE* l = mgr->Line(m_nSelectedLine)) *l = copy;
          mgr->Save();
          ResetSelfLineState();
        }
      }
      break;
    case kLineCmdLock:
      if (selected) mgr->ToggleLock(m_nSelectedLine);
      ResetSelfLineState();
      break;
    default:
      if (id >= 4106 && id <= 4150) {
        // The reset clears the current tool, so it has to come before the new one is set.
        ResetSelfLineState();
        m_nCurrentTool = (int)id;
      }
      break;
  }
  Repaint();
}

// ---- The chart's mouse on user lines.

void FXT_UNIT::OnLineDC(const std::function<void(CDC*)>& step) {
  bool ran = false;
  OnViewDC([&](CDC* dc) {
    ran = true;
    step(dc);
  });
  // PaintSelfLine returns at once on a null context, so the step changes the points without
  // drawing.
  if (!ran) step(nullptr);   // no view: the points still follow the mouse
}

void FXT_UNIT::PlaceSelfLinePoint(int x, int y) {
  const int k = std::min(m_nPlacedCount, 8);
  int flag = 0;
  float price = 0;
  y = CtrlSnap(this, x, y, &flag, &price);
  // The snap is recorded before the point is placed, because storing the point reads the flag and
  // the price.
  m_SnapFlag[k] = flag;
  m_SnapPrice[k] = price;
  SelfLinePlacePoint(*this, x, y, [this] { FinishSelfLine(); });
}

void FXT_UNIT::FinishSelfLine() {
  SelfLineFinish(
      *this,
      [this](int i, int px, int py) {
        // A point stored at the finish takes its price from the pixel, so an old snap must not
        // apply.
        m_SnapFlag[i] = 0;
        SetSelfLinePoint(px, py, kPlacingLine, i);
      },
      [this] {
        ResetSelfLineState();
        SetMouseCursor(kCursorArrow);
      });
  Repaint();
}

int FXT_UNIT::OnSelfLinePress(int x, int y) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  if (!mgr || !mgr->GetShowAll()) return 0;
  // With a tool chosen, a press starts a line or adds a point; without one it selects.
  if (m_nCurrentTool)
    return SelfLinePressTool(
        *this, x, y, [this](int px, int py) { return BeginSelfLine(px, py); },
        [this](int px, int py) { PlaceSelfLinePoint(px, py); });
  return SelfLinePressSelect(
      *this, [&] { return HitTestSelfLines(WindowAt(x, y, false), x, y); },
      [this] { ResetSelfLineState(); }, [this] { Repaint(); });
}

int FXT_UNIT::OnSelfLineMove(int x, int y) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  if (!mgr || !mgr->GetShowAll()) return 0;
  if (m_nCurrentTool) {
    SetMouseCursor(kCursorDraw);
    if (m_bPlacing) OnLineDC([&](CDC* dc) { SnapSelfLinePoint(dc, x, y, kPlacingLine); });
    // A chosen tool claims every mouse move, even before the first point is placed.
    return 1;
  }
  if (m_bLineDrag && m_bLeftDown) {
    OnLineDC([&](CDC* dc) { DragSelfLine(dc, x, y); });
    return 1;
  }
  return 0;
}

int FXT_UNIT::OnSelfLineRelease(int x, int y) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  if (!mgr) return 0;
  // A line drawn by dragging: the release places the second point.
  if (SelfLineReleasePlaces(*this, x, y)) {
    PlaceSelfLinePoint(x, y);
    return 1;
  }
  const int ended = SelfLineEndDrag(*this);
  // A result of 2 calls for the cursor reset and repaint below; other results go back to the
  // caller as they are.
  if (ended != 2) return ended;
  SetMouseCursor(kCursorArrow);
  Repaint();
  return 1;
}

// After the chart was painted again: the rubber band of the line being placed or dragged drawn
// once more, so that the next step erases it.
void FXT_UNIT::RestoreSelfLineBand(CDC* dc) { SelfLineRestoreBand(*this, dc); }

int FXT_UNIT::UpdateSelfLineCommand(CCmdUI* ui) { return UpdateDrawingCommand(ui, m_nCurrentTool); }

int FXT_UNIT::SelfLinePartAt(int x, int y) {
  if (m_nCurrentTool || !g_pSelfLineMgr || !m_pStock) return -1;
  const int w = WindowAt(x, y, false);
  if (w < 0) return -1;
  // The hit test selects: the selection is put back as it was.
  const int state = m_nSelectState, line = m_nSelectedLine, part = m_nGrabbedPart, window = m_nLineWindow;
  const POINT last = m_ptLastMouse;
  const int started = m_bDragStarted, outSel = m_bOutputSelected;
  const BYTE kind = m_bySelKind;
  int snapFlag[9];
  float snapPrice[9];
  std::memcpy(snapFlag, m_SnapFlag, sizeof snapFlag);
  std::memcpy(snapPrice, m_SnapPrice, sizeof snapPrice);
  const int hit = HitTestSelfLines(w, x, y);
  // The part is read before the old selection is put back, which overwrites it.
  const int result = hit >= 0 ? m_nGrabbedPart : -1;
  m_nSelectState = state, m_nSelectedLine = line, m_nGrabbedPart = part, m_nLineWindow = window;
  m_ptLastMouse = last;
  m_bDragStarted = started, m_bOutputSelected = outSel;
  m_bySelKind = kind;
  std::memcpy(m_SnapFlag, snapFlag, sizeof snapFlag);
  std::memcpy(m_SnapPrice, snapPrice, sizeof snapPrice);
  return result;
}
