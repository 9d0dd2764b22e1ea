// ZST_UNIT: the user lines of the intraday chart. They live in the price area only ("ZST_PX"),
// their times are minute indexes of today's section, their prices plain prices; no adjustment
// and no Ctrl snap. The alert line is drawn (and watched by the condition alerts) here.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/util/appmsgbox.h"
#include "drawing/selfline.h"
#include "drawing/selflinechart.h"
#include "drawing/selflinedlgs.h"
#include "intraday/zstshared.h"
#include "intraday/zstunit.h"
#include "platform/gdi/dc.h"
#include "platform/win/winuser.h"
#include "platform/wnd/cmdtarget.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawtoolkit.h"

namespace {

// Lets the user place, paint, select, drag, edit and delete lines on the intraday price area.
// Lines are stored as minute and price and turned into pixels on demand by the coordinate maps, so
// they follow a change of layout or scale. m_RawPoints is the shared working array: placing,
// dragging, hit testing and the full paint write it, and PaintSelfLine draws from it through
// m_DrawPoints. A press starts or extends a line or selects one, a move shifts the rubber band,
// and a release may place a point or end a drag. m_rcArea has to be current before points are set
// or painted.
bool IsRegression(int tool) { return tool >= 4111 && tool <= 4113; }

// A line belongs here only if period, window name, market and code all match. A null security
// matches nothing.
bool Ours(const SELFLINE& l, const StockInfo* s) {
  return l.LineId >= 0 && l.Period == kPeriodIntraday && std::strcmp(l.WindowName, "ZST_PX") == 0 &&
         s && l.Market == s->nMarket && std::strcmp(l.Code, s->Code) == 0;
}

}  // namespace

// ---- Coordinate maps.

namespace {

// The data columns, minute span and offset of today's section.
struct MinuteAxis {
  int L, R, N, E;
};

}  // namespace

// In multi-day mode today is the last of D + 1 equal sections: with a plot from 0 to 400 and three
// past days, it starts at 300. The span is at least 1 because MinuteToX divides by it.
static MinuteAxis AxisOf(const ZstLayout& lay, bool multi, int pastDays, int perDay) {
  MinuteAxis a{lay.plotLeft, lay.plotRight, std::max(1, perDay), 0};
  if (multi) {
    const int D = std::clamp(pastDays, 0, kZstMaxPastDays);
    a.L = a.L + (a.R - a.L) * D / (D + 1);
  }
  return a;
}

// Rounds to the nearest minute and does not clamp, so pixels outside the section give minutes
// outside the day; callers that index m_Minutes must clamp. With 480 pixels for 240 minutes,
// offset 101 gives 50.5 + 0.503, so minute 51.
int ZST_UNIT::XToMinute(int x) const {
  const MinuteAxis a = AxisOf(m_Layout, m_bMultiDay && m_bWholeDay, m_nPastDays,
                              m_bWholeDay ? MinutesPerDay() : m_AxisSessions.total);
  // No width: minute 0 (never the pixel L).
  if (a.L >= a.R) return 0;
  return (int)((double)a.N * (x - a.L) / (a.R - a.L) + a.E + 0.503);
}

// Inverse of XToMinute. Applying both snaps a pixel to its minute's column: in a 480-pixel,
// 240-minute section, offset 101 becomes minute 51 and then offset 102.
int ZST_UNIT::MinuteToX(int m) const {
  const MinuteAxis a = AxisOf(m_Layout, m_bMultiDay && m_bWholeDay, m_nPastDays,
                              m_bWholeDay ? MinutesPerDay() : m_AxisSessions.total);
  return (int)((double)(m - a.E) * (a.R - a.L) / a.N + a.L + 0.503);
}

// The top edge is centre plus half range and the bottom edge centre minus half range, exchanged
// when the chart is flipped. With centre 10, half range 1 and a height of 200, 50 pixels below the
// top is 10.5, or 9.5 flipped.
double ZST_UNIT::YToPrice(int y) const {
  const int T = m_Layout.plotTop, B = m_Layout.priceBottom;
  const double C = m_dCentrePrice, H = m_Ranges.halfRange;
  if (T >= B) return C;
  const double d = g_ZstShared.bFlip ? B - y : y - T;
  return C + H - 2 * H * d / (B - T);
}

// Inverse of YToPrice, cut to a whole pixel and not clamped, so a price off the scale lands
// outside the area. A half range near zero would be a division by zero, so every price then maps
// to the middle.
int ZST_UNIT::PriceToY(double p) const {
  const int T = m_Layout.plotTop, B = m_Layout.priceBottom;
  const double C = m_dCentrePrice, H = m_Ranges.halfRange;
  if (H <= 0.0001) return (T + B) / 2;
  if (g_ZstShared.bFlip) return (int)(B - (H + C - p) * (B - T) / (2 * H));
  return (int)((H + C - p) * (B - T) / (2 * H) + T);
}

RECT ZST_UNIT::PriceAreaRect() const {
  const ZstLayout& L = m_Layout;
  // The left edge starts one pixel inside the plot; the minimum keeps the rectangle from inverting
  // when the plot has no width.
  return RECT{std::min(L.plotLeft + 1, L.plotRight), L.plotTop, L.plotRight, L.priceBottom};
}

// ---- Hooks the tests replace.

int ZST_UNIT::SelfLineMessage(const char* gb, UINT style) {
  CWnd* view = GetView();
  return AppMessageBox(view ? view->GetSafeHwnd() : nullptr, gb, style);
}

BOOL ZST_UNIT::AskSelfLineText(SELFLINE* line) {
  CSelfLineTextDlg dlg(GetView());
  dlg.m_bFixed = line->ToolId == kToolFixedText;
  // The line is changed only after OK, because the && stops before ApplySelfLineText on a cancel.
  return dlg.DoModal() == IDOK && ApplySelfLineText(dlg, line);
}

BOOL ZST_UNIT::EditSelfLine(SELFLINE* line) {
  CSelfLinePropDlg dlg(GetView());
  dlg.SetLine(*line, nullptr, nullptr);
  if (dlg.DoModal() != IDOK) return FALSE;
  dlg.GetLine(line);
  return TRUE;
}

// A null rectangle, or a view without a window, releases the cursor. Otherwise the rectangle is in
// unit coordinates and is moved by the unit's origin to client and then to screen coordinates:
// left 10 in a unit at 200 is client x 210.
void ZST_UNIT::ClipSelfLineMouse(const RECT* r) {
  CWnd* view = GetView();
  if (!r || !view || !view->GetSafeHwnd()) {
    ::ClipCursor(nullptr);
    return;
  }
  RECT s{r->left + m_rcUnit.left, r->top + m_rcUnit.top, r->right + m_rcUnit.left, r->bottom + m_rcUnit.top};
  POINT a{s.left, s.top}, b{s.right, s.bottom};
  view->ClientToScreen(&a);
  view->ClientToScreen(&b);
  s = RECT{a.x, a.y, b.x, b.y};
  ::ClipCursor(&s);
}

// ---- Placing, mapping, painting.

int ZST_UNIT::BeginSelfLine(int x, int y) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  const ZstLayout& L = m_Layout;
  // Presses on or outside the plot border are ignored without a message, whereas a full store or a
  // wrong area is reported to the user.
  if (!mgr || !(L.plotLeft < x && x < L.plotRight && L.plotTop < y && y < L.plotBottom)) return 0;
  if (mgr->GetCount() >= kMaxSelfLines) {
    SelfLineMessage("画线空间已满,不能再画新的自画线!\n请删除其它画线后再画新线.", MB_ICONWARNING);
    return 0;
  }
  m_nAreaKind = y < L.priceBottom ? 1 : y < L.volumeBottom ? 2 : 3;
  if (m_nAreaKind != 1) {
    SelfLineMessage("目前只允许在价量主图区画线!", MB_ICONWARNING);
    return 0;
  }
  if (!m_pStock) return 0;
  // The area is fixed before the first point is set, since a fixed text is positioned relative to
  // it. Later moves and releases clamp to the same rectangle.
  m_rcArea = PriceAreaRect();
  ClipSelfLineMouse(&m_rcArea);
  m_NewLine = SELFLINE{};
  std::snprintf(m_NewLine.WindowName, sizeof m_NewLine.WindowName, "ZST_PX");
  m_NewLine.ToolId = m_nCurrentTool;
  m_NewLine.Market = m_pStock->nMarket;
  std::snprintf(m_NewLine.Code, sizeof m_NewLine.Code, "%.22s", m_pStock->Code);
  m_NewLine.Period = kPeriodIntraday;
  // All working points start at the press, so those not yet placed coincide with the first one.
  for (POINT& p : m_RawPoints) p = POINT{x, y};
  SetSelfLinePoint(x, y, kPlacingLine, 0);
  return 1;
}

// Writes to the line being placed or to a stored one, depending on the index. Point 0 is accepted
// even for a tool whose point count is 0; other indexes out of range are ignored.
void ZST_UNIT::SetSelfLinePoint(int x, int y, int line, int i) {
  SELFLINE* l = line == kPlacingLine ? &m_NewLine : g_pSelfLineMgr ? g_pSelfLineMgr->Line(line) : nullptr;
  if (!l || i < 0 || i >= std::max(1, GetToolPointCount(l->ToolId))) return;
  if (l->ToolId == kToolFixedText) {
    SetFixedTextPoint(l, m_rcArea, x, y);
    return;
  }
  SetSelfLinePointValue(l, i, XToMinute(x), (float)YToPrice(y));
}

POINT ZST_UNIT::SelfLinePointToScreen(int line, int i) {
  SELFLINE* l = line == kPlacingLine ? &m_NewLine : g_pSelfLineMgr ? g_pSelfLineMgr->Line(line) : nullptr;
  if (!l) return POINT{0, 0};
  if (l->ToolId == kToolFixedText) return FixedTextPoint(l, m_rcArea);
  // The stored minute and price are mapped with the present scale, so the result holds only until
  // the layout or the price range changes.
  return POINT{MinuteToX(SelfLinePointTime(*l, i)), PriceToY(SelfLinePointPrice(*l, i))};
}

void ZST_UNIT::MoveSelfLinePoint(CDC* dc, int x, int y, int line) {
  // m_RawPoints has nine entries, so index 8 is the last one usable.
  const int k = std::min(m_nPlacedCount, 8);
  if (m_RawPoints[k].x == x && m_RawPoints[k].y == y) return;
  // The band is painted at its old position and then at the new one, so this call must come before
  // the point is changed.
  PaintSelfLine(dc, line, 0);
  m_RawPoints[k] = POINT{x, y};
  PaintSelfLine(dc, line, 0);
}

void ZST_UNIT::DragSelfLine(CDC* dc, int x, int y) {
  SelfLineDragStep(
      *this, dc, x, y,
      [this](int i, int px, int py) {
        if (i >= 0) m_RawPoints[i] = POINT{px, py};
      },
      [] {});
}

// Fits a least-squares line to the prices between two pixels and writes it to m_RawPoints: 2 and 3
// the line, 4 and 5 the upper parallel, 6 and 7 the lower. Returns 0 when there are no minutes or
// both ends fall on the same one, which would also make the division by m1 - m0 fail.
int ZST_UNIT::CalcSelfLineRegression(int x0, int x1) {
  if (x1 < x0) std::swap(x0, x1);
  const int n = std::min<int>(m_nMinuteCount, (int)m_Minutes.size());
  if (n <= 0) return 0;
  const int m0 = std::clamp(XToMinute(x0), 0, n - 1), m1 = std::clamp(XToMinute(x1), 0, n - 1);
  if (m0 == m1) return 0;
  const int count = m1 - m0 + 1;
  double si = 0, sp = 0, sip = 0, sii = 0;
  for (int i = m0; i <= m1; ++i) {
    const double p = m_Minutes[(size_t)i].fPrice;
    si += i, sp += p, sip += i * p, sii += (double)i * i;
  }
  // Prices 10, 12 and 11 at minutes 0 to 2 give means 1 and 11 and slope 0.5, so the line runs
  // from 10.5 to 11.5.
  const double mi = si / count, mp = sp / count, den = sii - mi * count * mi;
  const double slope = den != 0 ? (sip - mi * count * mp) / den : 0;
  const double vs = mp + (m0 - mi) * slope, ve = mp + (m1 - mi) * slope;
  double up = 0, down = 0;
  for (int i = m0; i <= m1; ++i) {
    const double v = vs + (ve - vs) * (i - m0) / (m1 - m0), p = m_Minutes[(size_t)i].fPrice;
    // Tracks the largest distance on each side, so the parallels touch the extreme prices. For 10,
    // 12, 11 that is 1 above and 0.5 below.
    up = std::max(up, p - v);
    down = std::max(down, v - p);
  }
  m_RawPoints[2] = POINT{x0, PriceToY(vs)}, m_RawPoints[3] = POINT{x1, PriceToY(ve)};
  m_RawPoints[4] = POINT{x0, PriceToY(vs + up)}, m_RawPoints[5] = POINT{x1, PriceToY(ve + up)};
  m_RawPoints[6] = POINT{x0, PriceToY(vs - down)}, m_RawPoints[7] = POINT{x1, PriceToY(ve - down)};
  return 1;
}

// Adds the derived points and values a tool needs, for both painting and hit testing. The caller
// passes nine points with the placed ones filled in. False means the shape cannot be built, and
// the line is then neither drawn nor hit.
bool ZST_UNIT::PrepareSelfLineKind(const SELFLINE& l, POINT* pts) {
  const int tool = l.ToolId;
  switch (tool) {
    case kToolGoldenSection: case kToolPercentLines: case kToolBandLines: case kToolGoldenTarget:
      for (int k = 0; k < (tool == kToolGoldenTarget ? 3 : 2); ++k) m_fLineValues[k] = (float)YToPrice(pts[k].y);
      return true;
    case kToolGoldenPrice:
      pts[2] = pts[1];
      // The foot of the line is at price 0, which may lie far outside the area because PriceToY
      // does not clamp.
      pts[3] = POINT{pts[1].x, PriceToY(0.0)};
      m_fLineValues[0] = (float)YToPrice(pts[1].y);
      return true;
    case kToolRegressionBand: case kToolExtendedBand: case kToolRegressionLine:
      if (!CalcSelfLineRegression(pts[0].x, pts[1].x)) return false;
      for (int k = 2; k < 8; ++k) pts[k] = m_RawPoints[k];
      return true;
    default:
      return SetCycleIndexPoints(tool, pts, [this](int x) { return XToMinute(x); });
  }
}

// Draws what m_RawPoints holds, not the line's stored points, so the caller must fill that array
// first. A normal value of 0 requests rubber-band drawing. Returns 1 only if something was handed
// to the manager.
int ZST_UNIT::PaintSelfLine(CDC* dc, int line, int normal) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  if (!dc || !mgr) return 0;
  SELFLINE* l = line == kPlacingLine ? &m_NewLine : mgr->Line(line);
  if (!l) return 0;
  const int tool = l->ToolId;
  const int n = GetToolPointCount(tool);
  const bool placing = line == kPlacingLine && m_bPlacing;
  // While a tool with more than two points but two anchors is being placed, the remaining points
  // are derived from those two.
  if (placing && n > 2 && GetToolAnchorCount(tool) == 2)
    WaveToolTemplate(tool, m_RawPoints[0], m_RawPoints[1], m_RawPoints);
  // A regression at rest has its ends pulled onto minutes that have data; during placing or
  // dragging they keep following the mouse.
  if (IsRegression(tool) && !placing && !(m_bLineDrag && m_bDragStarted)) {
    const int last = std::max(0, m_nMinuteCount - 1);
    for (int k = 0; k < 2; ++k) m_RawPoints[k].x = MinuteToX(std::clamp(XToMinute(m_RawPoints[k].x), 0, last));
  }
  for (int i = 0; i < 9; ++i) {
    m_DrawPoints[i] = m_RawPoints[i];
    // Only the drawing copy snaps to the minute column. The raw point keeps the mouse position,
    // which MoveSelfLinePoint compares against.
    if (i < n && tool != kToolFixedText) m_DrawPoints[i].x = MinuteToX(XToMinute(m_RawPoints[i].x));
  }
  bool draw = true;
  const int count = SelfLineDrawCount(*this, tool, placing, &draw);
  const void* values = nullptr;
  int rubber = !normal;
  switch (tool) {
    case kToolGoldenSection: case kToolPercentLines: case kToolBandLines: case kToolGoldenTarget:
    case kToolGoldenPrice:
      if (!PrepareSelfLineKind(*l, m_DrawPoints)) draw = false;
      values = m_fLineValues;
      break;
    case kToolText: case kToolUpMark: case kToolDownMark: case kToolFixedText:
      // Text and marks have no rubber-band form and appear only in a normal paint.
      if (!normal) draw = false;
      rubber = 0;
      break;
    case kToolSymAngle:
      // The value is price change per minute: from 10.0 to 10.6 over 30 minutes is 0.02. Equal
      // times would divide by zero, so no value is passed then.
      if (l->Time1 != l->Time0) {
        m_fLineValues[0] = (float)std::fabs((l->Price1 - l->Price0) / (double)(l->Time1 - l->Time0));
        values = m_fLineValues;
      }
      break;
    case kToolMeasure:
      m_fLineValues[0] = (float)YToPrice(m_DrawPoints[0].y);
      m_fLineValues[1] = (float)YToPrice(m_DrawPoints[1].y);
      // Points 2 and 3 carry minute numbers in x instead of pixels.
      m_DrawPoints[2] = POINT{XToMinute(m_DrawPoints[0].x), m_DrawPoints[0].y};
      m_DrawPoints[3] = POINT{XToMinute(m_DrawPoints[1].x), m_DrawPoints[1].y};
      values = m_fLineValues;
      break;
    case kToolPriceLabel:
      m_fLineValues[0] = (float)YToPrice(m_DrawPoints[0].y);
      values = m_fLineValues;
      break;
    default:
      // The regression tools arrive here too; their derived points are needed but no values are
      // passed.
      if (!PrepareSelfLineKind(*l, m_DrawPoints)) draw = false;
      break;
  }
  if (!draw) return 0;
  SelfLineDrawInfo d;
  d.LineIndex = line;
  d.pDC = dc;
  d.BarCount = std::max(1, MinutesPerDay());
  d.pLine = l;
  d.pPoints = m_DrawPoints;
  d.PointCount = count;
  d.ClipRect = m_rcArea;
  d.RubberBand = rubber;
  d.Selected = m_nSelectState == 30 && line == m_nSelectedLine;
  d.pValues = values;
  mgr->Draw(d);
  return 1;
}

void ZST_UNIT::PaintSelfLines(CDC* dc) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  // During placing or dragging m_RawPoints holds the live band, which this loop would overwrite
  // and finally zero.
  if (!mgr || !dc || !mgr->GetShowAll() || m_bPlacing || (m_bLineDrag && m_bDragStarted) || m_nStyle >= 50)
    return;
  m_rcArea = PriceAreaRect();
  SELFLINE* lines = nullptr;
  const int count = mgr->GetLines(&lines);
  for (int i = 0; i < count; ++i) {
    if (!Ours(lines[i], m_pStock)) continue;
    for (int k = 0; k < GetToolPointCount(lines[i].ToolId); ++k) m_RawPoints[k] = SelfLinePointToScreen(i, k);
    const POINT off{m_rcUnit.left - 1, m_rcUnit.top - 1};
    if ((m_RawPoints[0].x == off.x && m_RawPoints[0].y == off.y) ||
        (m_RawPoints[1].x == off.x && m_RawPoints[1].y == off.y))
      continue;
    PaintSelfLine(dc, i, 1);
  }
  for (POINT& p : m_RawPoints) p = POINT{0, 0};
}

int ZST_UNIT::HitTestSelfLines(int x, int y) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  // With a drawing tool chosen, a press places points, so nothing can be hit.
  if (!mgr || m_nCurrentTool || !mgr->GetShowAll() || m_nStyle >= 50) return -1;
  for (POINT& p : m_RawPoints) p = POINT{0, 0};
  m_rcArea = PriceAreaRect();
  const RECT& r = m_rcArea;
  if (!(x >= r.left && x < r.right && y >= r.top && y < r.bottom)) return -1;
  SELFLINE* lines = nullptr;
  const int count = mgr->GetLines(&lines);
  for (int i = 0; i < count; ++i) {
    SELFLINE& l = lines[i];
    if (!Ours(l, m_pStock)) continue;
    const int n = GetToolPointCount(l.ToolId);
    for (int k = n - 1; k >= 0; --k) m_RawPoints[k] = SelfLinePointToScreen(i, k);
    POINT pts[9];
    for (int k = 0; k < 9; ++k) {
      pts[k] = m_RawPoints[k];
      // Applies the same snapping as PaintSelfLine, so the mouse is tested against the shape on
      // screen.
      if (k < n && l.ToolId != kToolFixedText) pts[k].x = MinuteToX(XToMinute(pts[k].x));
    }
    if (!PrepareSelfLineKind(l, pts)) continue;
    SelfLineHitInfo h;
    h.pLine = &l;
    h.BarCount = std::max(1, MinutesPerDay());
    h.pPoints = pts;
    h.PointCount = std::max(GetToolAnchorCount(l.ToolId), n);
    h.MouseX = x, h.MouseY = y;
    h.ClipRect = r;
    // The first match in storage order wins, even when a later line overlaps it.
    if (SelfLineSelectHit(*this, mgr->HitTest(h), n, i, x, y)) return i;
  }
  return -1;
}

void ZST_UNIT::SelfLineCommand(UINT id) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  if (!mgr) return;
  // Requires lines to be shown, select state 30 and an index the manager still resolves, so the
  // cases below can use the line directly.
  const bool selected = mgr->GetShowAll() && m_nSelectState == 30 && mgr->Line(m_nSelectedLine);
  switch (id) {
    case kToolSelect:
      ClipSelfLineMouse(nullptr);
      ResetLineDrawing();
      break;
    case kLineCmdDelete: {
      CUnitBase::OnDeactivate();
      if (selected) {
        mgr->MarkDeleted(m_nSelectedLine);
        mgr->Compact();
        m_nSelectState = 0;
        // The selection is an index into the store, so it is dropped together with the deleted
        // line.
        m_nSelectedLine = -1;
        break;
      }
      if (!m_pStock) break;
      SELFLINE* lines = nullptr;
      const int count = mgr->GetLines(&lines);
      auto mine = [&](int i) {
        return lines[i].Market == m_pStock->nMarket && std::strcmp(lines[i].Code, m_pStock->Code) == 0;
      };
      // Without a selection the question is put in two stages. A security with two intraday lines
      // and three of other periods loses only the intraday ones first; the others are offered once
      // no intraday line is left.
      bool any = false, intraday = false;
      for (int i = 0; i < count; ++i)
        if (mine(i)) any = true, intraday = intraday || lines[i].Period == kPeriodIntraday;
      if (intraday) {
        if (SelfLineMessage("您要删除当前品种分时图上的所有画线吗?", MB_ICONQUESTION | MB_YESNO) == IDYES)
          for (int i = 0; i < count; ++i)
            if (mine(i) && lines[i].Period == kPeriodIntraday) mgr->MarkDeleted(i);
      } else if (any) {
        if (SelfLineMessage("您要删除当前品种的所有画线吗?", MB_ICONQUESTION | MB_YESNO) == IDYES)
          for (int i = 0; i < count; ++i)
            if (mine(i)) mgr->MarkDeleted(i);
      }
      mgr->Compact();
      break;
    }
    case kLineCmdShowAll:
      mgr->SetShowAll(!mgr->GetShowAll());
      break;
    case kLineCmdEdit:
      if (selected) {
        // The dialog works on a copy, so a cancel leaves the stored line as it was and nothing is
        // saved.
        SELFLINE copy = *mgr->Line(m_nSelectedLine);
        if (EditSelfLine(&copy)) {
          *mgr->Line(m_nSelectedLine) = copy;
          mgr->Save();
        }
      }
      break;
    case kLineCmdLock:
      if (selected) mgr->ToggleLock(m_nSelectedLine);
      break;
    default:
      if (id >= 4106 && id <= 4150) {
        ClipSelfLineMouse(nullptr);
        ResetLineDrawing();
        // Set after ResetLineDrawing, so that clearing the previous drawing cannot undo the new
        // choice.
        m_nCurrentTool = (int)id;
        m_bLineTool = 1;
      }
      break;
  }
  PaintCycle();
}

int ZST_UNIT::UpdateSelfLineCommand(CCmdUI* ui) { return UpdateDrawingCommand(ui, m_nCurrentTool); }

// ---- The mouse.

namespace {

// Shifts the origin so the step can draw in unit coordinates, and restores it before the DC is
// released. Without a window the step still runs with a null DC: PaintSelfLine then draws nothing,
// but the band's points keep following the mouse.
void OnUnitViewDC(CUnitBase* unit, const RECT& origin, const std::function<void(CDC*)>& step) {
  CWnd* view = unit->GetView();
  CDC* dc = view && view->GetSafeHwnd() ? view->GetDC() : nullptr;
  if (dc) dc->SetViewportOrg(origin.left, origin.top);
  step(dc);
  if (dc) {
    dc->SetViewportOrg(0, 0);
    view->ReleaseDC(dc);
  }
}

}  // namespace

// With a tool chosen, the press begins a line or places its next point, and the finish step ends
// the cursor clipping, resets the drawing state and repaints. Without one it selects the line
// under the mouse or clears the selection.
int ZST_UNIT::OnSelfLinePress(int x, int y) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  if (!mgr || !mgr->GetShowAll()) return 0;
  // The line complete: the wave template, the text, the defaults, the store.
  auto finish = [this] {
    SelfLineFinish(
        *this, [this](int i, int px, int py) { SetSelfLinePoint(px, py, kPlacingLine, i); },
        [this] {
          ClipSelfLineMouse(nullptr);
          ResetLineDrawing();
        });
    PaintCycle();
  };
  if (m_nCurrentTool)
    return SelfLinePressTool(
        *this, x, y, [this](int px, int py) { return BeginSelfLine(px, py); },
        [&](int px, int py) { SelfLinePlacePoint(*this, px, py, finish); });
  return SelfLinePressSelect(
      *this, [&] { return HitTestSelfLines(x, y); },
      [this] {
        m_nSelectState = 0;
        m_nSelectedLine = -1;
      },
      [this] { PaintCycle(); });
}

int ZST_UNIT::OnSelfLineMove(int x, int y) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  if (!mgr || !mgr->GetShowAll()) return 0;
  if (m_nCurrentTool) {
    if (m_bPlacing) {
      const RECT& r = m_rcArea;
      // The band stays inside the rectangle set when the line was begun, even if the mouse leaves
      // it.
      x = std::clamp<int>(x, r.left, r.right);
      y = std::clamp<int>(y, r.top, r.bottom);
      OnUnitViewDC(this, m_rcUnit, [&](CDC* dc) { MoveSelfLinePoint(dc, x, y, kPlacingLine); });
    }
    // A chosen tool consumes the move even before the first point is placed.
    return 1;
  }
  if (m_bLineDrag) {
    OnUnitViewDC(this, m_rcUnit, [&](CDC* dc) { DragSelfLine(dc, x, y); });
    return 1;
  }
  return 0;
}

int ZST_UNIT::OnSelfLineRelease(int x, int y) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  if (!mgr) return 0;
  // A release can count as placing a point. It is then passed on as a press, clamped because
  // BeginSelfLine and the area tests work on positions within the plot.
  if (SelfLineReleasePlaces(*this, x, y)) {
    const RECT& r = m_rcArea;
    return OnSelfLinePress(std::clamp<int>(x, r.left, r.right), std::clamp<int>(y, r.top, r.bottom));
  }
  const int ended = SelfLineEndDrag(*this);
  // Only result 2 calls for a repaint, and it is reported to the caller as 1.
  if (ended != 2) return ended;
  PaintCycle();
  return 1;
}

void ZST_UNIT::RestoreSelfLineBand(CDC* dc) { SelfLineRestoreBand(*this, dc); }
