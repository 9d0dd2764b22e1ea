// TICKSTAT_UNIT: the slices and the table's figures from the unit's copy of the tick statistics,
// the once-a-minute request, the header toggles and the painter of the pie, the columns and the
// table.
#include "panels/tickstatunit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/fundflow.h"
#include "datastore/classify/sessions.h"
#include "app/util/tradstr.h"
#include "platform/gdi/dc.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

// Shows how a security's trading splits by size and by buying and selling, as a pie or two stacked
// columns, with a table when there is room. Request asks the host, and the answer is copied into
// stat. PaintTo then derives slices and total from stat and modes before the charts read them, so
// that step must stay first. Header clicks flip a mode and repaint from the same figures without a
// new request. The object below gives a new unit its modes and takes them back when a unit is
// destroyed, so the last one closed sets the next start.
TickStatModes g_TickStatModes;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRequestEverySeconds = 60;
// Six table rows of 19 pixels. DrawTable's fixed offsets, such as h - 57 for the line between buys
// and sells, depend on this height.
constexpr int kTableHeight = 114;
constexpr int kSmallBelow = 190;
constexpr int kFontSmall = 13;
constexpr int kSlotText = 9;

// Slice colours in slice order (big, medium, small sell; small, medium, big buy), then the rest
// of the pie in the chart-text colour.
const COLORREF kSliceColors[6] = {RGB(80, 192, 80), RGB(40, 127, 40), RGB(24, 76, 24),
                                  RGB(76, 24, 24),  RGB(127, 40, 40), RGB(255, 80, 80)};

// The categories of each slice in each mode: first and optional second category (-1 none).
struct SliceCats {
  int a, b;
};
// [volume][all][slice]
const SliceCats kCats[2][2][6] = {
    // trades
    {{{5, 7}, {9, -1}, {11, -1}, {10, -1}, {8, -1}, {4, 6}},          // active
     {{13, 15}, {17, -1}, {19, -1}, {18, -1}, {16, -1}, {12, 14}}},  // all
    // volume
    {{{23, 25}, {27, -1}, {29, -1}, {28, -1}, {26, -1}, {22, 24}},   // active
     {{31, 33}, {35, -1}, {37, -1}, {36, -1}, {34, -1}, {30, 32}}},  // all
};

// Adds the second category only where there is one. With both modes off, slice 0 is category 5
// plus 7, while slice 1 is category 9 alone.
double SliceOf(const L2FlowStat& stat, const TickStatModes& m, int slice) {
  const SliceCats& c = kCats[m.bVolume ? 1 : 0][m.bAll ? 1 : 0][slice];
  return GetFundFlowValue(&stat, c.a) + (c.b >= 0 ? GetFundFlowValue(&stat, c.b) : 0);
}

COLORREF Slot(int s) { return g_DrawToolkit.GetSchemeColor(s); }

// A GB text at (x, y), converted for display.
void Text(CDC* dc, int x, int y, COLORREF c, const char* gb) {
  g_DrawToolkit.TextOutF(dc, x, y, c, "%s", ToTradStr(gb));
}

// Angles grow counterclockwise from the right; the sine is subtracted because y grows downwards on
// the screen. An angle of kPi / 2 gives the topmost point.
POINT OnCircle(int cx, int cy, double r, double angle) {
  return POINT{cx + static_cast<LONG>(std::lround(r * std::cos(angle))),
               cy - static_cast<LONG>(std::lround(r * std::sin(angle)))};
}

}  // namespace

// A single slice at -1 or below voids the whole set: all six slices and the total become 0, and
// both charts then draw nothing. total may be null.
void TickStatSlices(const L2FlowStat& stat, const TickStatModes& modes, double slices[6], double* total) {
  double sum = 0;
  bool bad = false;
  for (int k = 0; k < 6; ++k) {
    slices[k] = SliceOf(stat, modes, k);
    if (slices[k] <= -1) bad = true;
    sum += slices[k];
  }
  if (bad) {
    std::fill(slices, slices + 6, 0.0);
    sum = 0;
  }
  if (total) *total = sum;
}

// Rows list the buys first, big to small, while slices start with the sells, so row 0 is slice 5
// and row 3 is slice 0. A row outside 0 to 5 gives 0.
double TickStatRowValue(const L2FlowStat& stat, const TickStatModes& modes, int row) {
  static const int kSliceOfRow[6] = {5, 4, 3, 0, 1, 2};
  return row >= 0 && row < 6 ? SliceOf(stat, modes, kSliceOfRow[row]) : 0;
}

// The base of the table's percentages. Volume over all trades adds categories 30 to 37, the same
// ones the slices use; the other modes add two separate totals, so this need not equal the sum
// that scales the pie.
double TickStatGrandTotal(const L2FlowStat& stat, const TickStatModes& modes) {
  const auto F = [&stat](int k) { return GetFundFlowValue(&stat, k); };
  if (modes.bVolume) {
    if (!modes.bAll) return F(20) + F(21);
    double s = 0;
    for (int k = 30; k <= 37; ++k) s += F(k);
    return s;
  }
  return modes.bAll ? F(0) + F(1) : F(2) + F(3);
}

// From 100000 up the figure is shown in units of 万: 123456 becomes 12万手 as volume and 12.3万单 as a
// count, padded on the left. A count of 99999 is still written in full.
void FormatTickStatFigure(char* out, size_t size, BOOL volume, double value) {
  if (volume) {
    if (value >= 100000) std::snprintf(out, size, "%8.0f万手", value * 0.0001);
    else std::snprintf(out, size, "%8.0f手", value);
  } else {
    if (value >= 100000) std::snprintf(out, size, "%8.1f万单", value * 0.0001);
    else std::snprintf(out, size, "%d单", static_cast<int>(value));
  }
}

// The gaps at x = 19, 38 and 76 are the separator lines DrawHeader draws, and they belong to no
// button. The two must be changed together.
int TickStatButtonAt(int x, int y) {
  if (y < 1 || y > 18) return 0;
  if (x >= 1 && x <= 18) return 1;
  if (x >= 20 && x <= 37) return 2;
  if (x >= 39 && x <= 75) return 3;
  return 0;
}

// A now earlier than last is taken as past midnight: from 86390 to 20 is 20 + 86400 - 86390 = 30
// seconds.
long SecondsOfDaySince(long last, long now) {
  return now >= last ? now - last : now + 86400 - last;
}

TICKSTAT_UNIT::TICKSTAT_UNIT(const UnitCreateInfo* info) : CUnitBase(info), modes(g_TickStatModes) {}

TICKSTAT_UNIT::~TICKSTAT_UNIT() { g_TickStatModes = modes; }

void TICKSTAT_UNIT::Request() {
  bAnswered = 0;
  // Done before the checks below, so another security's figures vanish even when no request can be
  // sent. For the same security the old figures stay until the answer replaces them.
  if (m_pStatFor != m_pStock) {
    // Another security's figures are not this one's.
    stat = L2FlowStat{};
    m_pStatFor = m_pStock;
  }
  // Leaving here does not touch lastRequest, so once a minute has passed the timer tries again at
  // each tick until a request can go out.
  if (!g_bTickStatCapable || !m_pStock || m_bExtSecurity || !IsServerOnline() || !g_pHqProtocol) return;
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(kUmGetCommId, 0, 0);
  g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, 0);
  g_pHqProtocol->ReqTickStat(m_pStock);
  // Time counts from the sending, not from the answer, so a lost answer does not stop the next
  // request.
  lastRequest = GetNowSeconds();
  bRequested = 1;
}

LRESULT TICKSTAT_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmPaint:
      if (wParam == 1) UnitProc(kUmRequestData, static_cast<WPARAM>(lParam), 0);
      Paint();
      return 1;
    case kUmAnswer:
      if (wParam == 0) {
        bAnswered = 1;
        // m_pStatFor moves only when the copy succeeds.
        if (g_pHqProtocol && m_pStock && g_pHqProtocol->GetTickStatAns(&stat, m_pStock)) m_pStatFor = m_pStock;
      }
      Paint();
      return 1;
    case kUmRequestData:
      Request();
      return 1;
    case kUmTimer:
      // bRequested keeps the timer from making the first request, when lastRequest holds no
      // sending time yet.
      if (g_bTickStatCapable && bRequested &&
          SecondsOfDaySince(lastRequest, GetNowSeconds()) >= kRequestEverySeconds)
        Request();
      return CUnitBase::UnitProc(message, wParam, lParam);
    case 513: {   // WM_LBUTTONDOWN
      const int x = GET_X_LPARAM(lParam) - m_rcUnit.left, y = GET_Y_LPARAM(lParam) - m_rcUnit.top;
      switch (TickStatButtonAt(x, y)) {
        case 1: modes.bBars = !modes.bBars; break;
        case 2: modes.bVolume = !modes.bVolume; break;
        case 3: modes.bAll = !modes.bAll; break;
        // Clicks beside the buttons go on to the base unit.
        default: return CUnitBase::UnitProc(message, wParam, lParam);
      }
      Paint();
      return 1;
    }
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}

void TICKSTAT_UNIT::Paint() {
  PaintFramedPanel(this, [this](CDC* dc) { PaintTo(dc); });
}

void TICKSTAT_UNIT::PaintTo(CDC* dc) {
  TickStatSlices(stat, modes, slices, &total);
  if (!g_bTickStatCapable) return;
  dc->SetBkMode(TRANSPARENT);
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  if (h >= 19 && w >= 160) DrawHeader(dc, w);
  if (h < 38) return;
  // Below 190 pixels the table is dropped and the chart takes the full height. At h = 200 the
  // table takes 114 and leaves 86 for header and chart.
  bSmall = h < kSmallBelow ? 1 : 0;
  if (!bSmall) DrawTable(dc, w, h);
  const int t = bSmall ? 0 : kTableHeight;
  if (modes.bBars) DrawColumns(dc, w, h, t);
  else DrawPie(dc, w, h, t);
}

void TICKSTAT_UNIT::DrawHeader(CDC* dc, int w) {
  CRect bar(1, 0, w, 19);
  dc->FillRect(&bar, g_DrawToolkit.GetBrush(10));
  g_DrawToolkit.DrawLine(dc, 0, 19, w, 19);
  for (int x : {19, 38, 76}) g_DrawToolkit.DrawLine(dc, x, 0, x, 19);
  CFont* old = g_DrawToolkit.SelectFont(dc, kFontSmall);
  const COLORREF c = Slot(kSlotText);
  // The buttons name the mode a click leads to, so the column view offers "饼". The title further
  // right states the current modes.
  Text(dc, 4, 2, c, modes.bBars ? "饼" : "柱");
  Text(dc, 23, 2, c, modes.bVolume ? "单" : "量");
  if (modes.bAll) {
    Text(dc, 40, 2, c, "仅");
    Text(dc, 51, 2, c, "主");
    Text(dc, 62, 2, c, "动");
  } else {
    Text(dc, 42, 2, c, "全");
    Text(dc, 61, 2, c, "部");
  }
  static const char* const kTitles[2][2] = {{"龙虎看盘(单数/按主动)", "龙虎看盘(单数/按所有)"},
                                            {"龙虎看盘(成交量/按主动)", "龙虎看盘(成交量/按所有)"}};
  Text(dc, 78, 2, c, kTitles[modes.bVolume ? 1 : 0][modes.bAll ? 1 : 0]);
  g_DrawToolkit.RestoreFont(dc, old);
}

void TICKSTAT_UNIT::DrawTable(CDC* dc, int w, int h) {
  const int top = h - kTableHeight;
  for (int y : {top, h - 57, h}) g_DrawToolkit.DrawLine(dc, 0, y, w, y);
  g_DrawToolkit.DrawLine(dc, 19, top, 19, h);
  CFont* old = g_DrawToolkit.SelectFont(dc, kFontSmall);
  const COLORREF c = Slot(kSlotText);
  static const char* const kSizes[3] = {"大", "中", "小"};
  for (int r = 0; r < 6; ++r) Text(dc, 23, top + 19 * r + 2, c, kSizes[r % 3]);
  if (modes.bAll) {
    Text(dc, 4, h - 112, c, "买");
    Text(dc, 4, h - 74, c, "入");
    Text(dc, 4, h - 55, c, "卖");
    Text(dc, 4, h - 17, c, "出");
  } else {
    static const char* const kActive[2][3] = {{"主", "动", "买"}, {"主", "动", "卖"}};
    for (int side = 0; side < 2; ++side)
      for (int k = 0; k < 3; ++k) Text(dc, 4, top + 57 * side + 19 * k + 2, c, kActive[side][k]);
  }
  // Swatches: big, medium, small buy above; big, medium, small sell below.
  static const int kSliceOfRow[6] = {5, 4, 3, 0, 1, 2};
  const double grand = TickStatGrandTotal(stat, modes);
  for (int r = 0; r < 6; ++r) {
    const int y = top + 19 * r + 2;
    // The swatch goes through the local row order, which must stay equal to the one in
    // TickStatRowValue, or colours and figures would belong to different slices.
    dc->FillSolidRect(40, y + 2, 15, 11, kSliceColors[kSliceOfRow[r]]);
    const double v = TickStatRowValue(stat, modes, r);
    char text[48];
    FormatTickStatFigure(text, sizeof text, modes.bVolume, v);
    Text(dc, 57, y, c, text);
    // The percentage needs a width of at least 153. A base below 1 prints 0.00% instead of
    // dividing: 30 of 120 gives 25.00%.
    if (w >= 153) g_DrawToolkit.TextOutF(dc, 116, y, c, "%8.2f%%", grand < 1 ? 0.0 : v * 100 / grand);
  }
  g_DrawToolkit.RestoreFont(dc, old);
}

void TICKSTAT_UNIT::DrawColumns(CDC* dc, int w, int h, int t) {
  const CRect area(9, 28, w - 9, h - t - 9);
  const double sell = slices[0] + slices[1] + slices[2], buy = slices[3] + slices[4] + slices[5];
  // Both columns share the scale of the larger side, which fills the area. With sells 50, buys 100
  // and a height of 80 the stacks are 40 and 80 high.
  const double scale = std::max(sell, buy);
  // Also stops the case where all slices are 0, before the division by scale.
  if (scale < 0.9999 || area.Width() <= 2 || area.Height() <= 0) return;
  const int mid = area.left + area.Width() / 2;
  // Each half from the bottom: small, medium, big.
  const int order[2][3] = {{2, 1, 0}, {3, 4, 5}};
  const int lefts[2] = {area.left, mid + 1}, rights[2] = {mid - 1, area.right};
  CBrush* oldBrush = nullptr;
  for (int side = 0; side < 2; ++side) {
    double base = area.bottom;
    for (int k : order[side]) {
      const double height = slices[k] / scale * area.Height();
      // base stays unrounded, and a block's top and the next block's bottom round the same value,
      // so the blocks meet without gaps and rounding errors do not add up.
      const int top = static_cast<int>(base - height + 0.503), bottom = static_cast<int>(base + 0.503);
      base -= height;
      if (bottom <= top) continue;
      CBrush brush(kSliceColors[k]);
      CBrush* was = dc->SelectObject(&brush);
      if (!oldBrush) oldBrush = was;
      // Rectangle leaves out its bottom edge, so the extra pixel puts the outline on the top line
      // of the block beneath.
      dc->Rectangle(lefts[side], top, rights[side], bottom + 1);
      // The earlier brush goes back before the local one is destroyed, since GDI must not delete a
      // brush that is still selected.
      dc->SelectObject(oldBrush);
    }
  }
}

void TICKSTAT_UNIT::DrawPie(CDC* dc, int w, int h, int t) {
  const int hh = h - t;
  // The 19 pixels of the header come off the diameter, and the centre moves down to suit: w = 200
  // and hh = 86 give d = 67 around (100, 52).
  const int d = std::min(w, hh) - 19;
  if (d <= 1 || total < 1) return;
  const int cx = w / 2, cy = (hh + 19) / 2;
  const double r = d / 2.0;
  const CRect box(cx - d / 2, cy - d / 2, cx - d / 2 + d, cy - d / 2 + d);
  const POINT top = OnCircle(cx, cy, r, kPi / 2);
  // Equal start and end points make Arc draw the whole circle.
  dc->Arc(box.left, box.top, box.right, box.bottom, top.x, top.y, top.x, top.y);
  double angle = kPi / 2;
  CBrush* oldBrush = nullptr;
  auto segment = [&](double from, double to, COLORREF color) {
    const POINT a = OnCircle(cx, cy, r, from), b = OnCircle(cx, cy, r, to);
    // Pie takes coinciding end points as a full ellipse, so a very thin slice would colour the
    // whole circle. The angle test lets a slice that really fills the circle through, as its ends
    // coincide too.
    if (std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1 && to - from < kPi / 2) {
      // Too thin for a segment: its two radii.
      g_DrawToolkit.DrawLine(dc, cx, cy, a.x, a.y);
      g_DrawToolkit.DrawLine(dc, cx, cy, b.x, b.y);
      return;
    }
    CBrush brush(color);
    CBrush* was = dc->SelectObject(&brush);
    if (!oldBrush) oldBrush = was;
    dc->Pie(box.left, box.top, box.right, box.bottom, a.x, a.y, b.x, b.y);
    dc->SelectObject(oldBrush);
  };
  for (int k = 0; k < 6; ++k) {
    if (slices[k] <= 0) continue;
    // Slices follow each other counterclockwise from the top: a first slice of 25 in a total of
    // 100 spans kPi / 2 and ends at the left.
    const double span = slices[k] / total * 2 * kPi;
    segment(angle, angle + span, kSliceColors[k]);
    angle += span;
  }
  if (angle < kPi / 2 + 2 * kPi - 1e-6) segment(angle, kPi / 2 + 2 * kPi, Slot(kSlotText));
}
