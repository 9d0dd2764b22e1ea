// ZST_UNIT's paint cycle, area layout, session table of the time axis, frame, grid, coordinate
// maps and curves (auction strip, price, average, overlays, volume, lower areas, earlier days).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "login/loginstate.h"
#include "info/data/infomine.h"
#include "intraday/hisdlg.h"
#include "intraday/zstunit.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawmodule.h"
#include "trade/chartorders.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/resimagelists.h"
#include "units/comview.h"
#include "units/hostunit.h"

namespace {

// The 20 pixels above the plot hold the quote-info button that PaintFrame draws; PriceToPlotY and
// the grid both measure down from this edge.
constexpr int kPlotTop = 20;
// Kept free under the plot in styles below 50. Style 50 runs its plot to the window's bottom, and
// styles above 50 leave 10 pixels instead.
constexpr int kTimeBand = 18;

// Halves round upwards, also below zero: 2.5 gives 3 and -2.5 gives -2.
int Round(double v) { return (int)std::floor(v + 0.5); }

COLORREF Scheme(int slot) { return g_DrawToolkit.GetSchemeColor(slot); }

void Line(CDC* dc, int x1, int y1, int x2, int y2) { g_DrawToolkit.DrawLine(dc, x1, y1, x2, y2); }

}  // namespace

// Takes the minutes of the whole axis, so a multi-day chart gets wider steps. On a large chart 240
// minutes give 30, three such days (720) give 60 and five (1200) give 120; a small chart doubles
// each of these.
int ZstGridInterval(int totalMinutes, bool smallChart) {
  int interval = smallChart ? 60 : 30;
  if (totalMinutes >= 960) return interval * 4;
  if (totalMinutes >= 480) return interval * 2;
  return interval;
}

// ---- Layout -------------------------------------------------------------------------------------

bool CZstChart::HostQuoteInfoShown() const {
  // In the history dialog the host view is the dialog itself, elsewhere a CComView. A host of
  // another class fails the cast and counts as not shown.
  if (m_bHistoryDialog) {
    const auto* dlg = dynamic_cast<const CHisDlg*>(GetView());
    return dlg && dlg->ColumnShown();
  }
  const auto* view = dynamic_cast<const CComView*>(GetView());
  return view && view->m_bPanelShown;
}

// Splits the window into price, volume and lower areas from top to bottom. It reads
// m_Ranges.priceRows and m_Ranges.volumeArea, so CalcAreaRanges has to run first, and it rebuilds
// the axis sessions because the pixels per minute depend on their total.
void ZST_UNIT::ComputeLayout(int W, int H) {
  ZstLayout& L = m_Layout;
  L = ZstLayout{};
  L.plotTop = kPlotTop;
  const int area = m_nStyle;
  L.stripShown = IsAuctionView() ? 1 : 0;
  // The condition covers all three tests joined by ||: any one of them halves the strip from 90 to
  // 45 pixels.
  L.stripWidth = area == 50 || InCompositeView() || m_bHistoryDialog ? 45 : 90;
  if (area <= 50) {
    L.stripLeft = L.plotLeft = m_nLeftAxis;
    L.plotBottom = area == 50 ? H : std::max(kPlotTop, H - kTimeBand);
    L.plotRight = std::max(m_nLeftAxis, W - m_nRightAxis);
    // The strip takes its width out of the plot: stripLeft stays on the left axis while plotLeft,
    // the origin of the time axis, moves right.
    if (L.stripShown) L.plotLeft += L.stripWidth;
  } else {
    L.stripLeft = L.plotLeft = 0;
    L.plotBottom = H - 10;
    L.plotRight = std::max(0, W - m_nRightAxis);
  }
  const int P = L.plotBottom - L.plotTop;
  const bool volume = m_bVolumeArea && UserSettings.ZSTVolScale > 0;
  const int r = std::max(1, m_Ranges.priceRows);
  // Leaves a 20-pixel gap under the volume area. When the gap would pass the plot's bottom it is
  // dropped, so lowerTop does not fall below plotBottom on its account.
  auto lowerTop = [&](int volumeBottom) {
    return volumeBottom + 20 > L.plotBottom ? volumeBottom : volumeBottom + 20;
  };
  // With P = 400, style 1 gives the price 200 pixels, the volume 100 and the rest, less the gap,
  // to the indicator window.
  if (area == 1) {
    if (volume) {
      L.priceBottom = L.plotTop + Round(P * 0.5);
      L.volumeBottom = L.priceBottom + Round(P * 0.25);
    } else {
      // With the volume off, the price takes its quarter too. Equal bottoms mean a volume area of
      // no height, which the grid and the volume bars test for before drawing.
      L.priceBottom = L.volumeBottom = L.plotTop + Round(P * 0.75);
    }
    L.lowerTop = lowerTop(L.volumeBottom);
  } else if (area == 2 || area == 3 || (area >= 5 && area <= 12)) {
    // These styles keep the volume quarter whatever the volume switch says; the switch matters
    // just for style 1 and the styles without a lower area.
    L.priceBottom = L.plotTop + Round(P * 0.5);
    L.volumeBottom = L.priceBottom + Round(P * 0.25);
    L.lowerTop = lowerTop(L.volumeBottom);
  } else {
    // The height is cut into 21 equal rows (30 on the dense axis): r price rows above the centre,
    // r below it, and the rest for volume. With r = 7 the price takes 14/21 of P and volumeCap
    // below gives the volume the other 7 rows, so both areas share one row height.
    if (m_Ranges.volumeArea && volume)
      L.priceBottom = L.plotTop + Round(P * r * (UserSettings.DenseZSTAxis ? 1.0 / 15 : 2.0 / 21));
    else
      L.priceBottom = L.plotBottom;
    // A lower area of no height makes DrawLowerArea return at once for these styles.
    L.volumeBottom = L.lowerTop = L.plotBottom;
  }
  L.centreLine = L.plotTop + (L.priceBottom - L.plotTop) / 2;
  // Dividing the full price height by 32 keeps a row of each half at 16 pixels or more: 200 pixels
  // allow 6 rows a side, even when the ranges ask for 7. At least one row remains in a very low
  // window.
  L.priceRows = std::max(1, std::min(r, (L.priceBottom - L.plotTop) / 32));
  const int volumeCap = UserSettings.DenseZSTAxis ? (15 - r) * 2 : 21 - 2 * r;
  L.volumeRows = std::max(1, std::min(volumeCap, (L.volumeBottom - L.priceBottom) / 18));
  L.lowerRows = std::clamp((L.plotBottom - L.lowerTop) / 18, 1, UserSettings.DenseZSTAxis ? 8 : 4);
  // Must precede the scale below, which divides the plot width by the total it computes; the lower
  // bound of 1 guards that division.
  BuildAxisSessions();
  const int total = std::max(1, m_AxisSessions.total);
  L.pixelsPerMinute = (double)(L.plotRight - L.plotLeft) / total;
}

// Turns the security's session table into the list of sessions the time axis really shows: one
// session, one day, or the same day repeated for each past day plus today. The coordinate maps and
// the vertical grid lines rely on that repetition.
void ZST_UNIT::BuildAxisSessions() {
  ZstAxisSessions& t = m_AxisSessions;
  t = ZstAxisSessions{};
  short open[4] = {}, close[4] = {};
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    const int o = m_SessionTable.sTime[i][0], c = m_SessionTable.sTime[i][1];
    // A later entry that opens at 0 or has no length is taken as unused and skipped. The first
    // entry may open at minute 0; if it has no length, the whole table counts as empty.
    if (i > 0 && (o == 0 || o == c)) continue;
    if (i == 0 && o == c) break;
    open[n] = (short)o;
    close[n] = (short)c;
    ++n;
  }
  if (n == 0) {   // no table yet: the home markets' day
    // Clock minutes from midnight: 9:30 to 11:30 and 13:00 to 15:00, together 240 minutes.
    open[0] = 570; close[0] = 690; open[1] = 780; close[1] = 900;
    n = 2;
  }
  if (!m_bWholeDay) {
    // The session index is clamped because the table may hold fewer sessions than the one asked
    // for; the clamped value is kept in t.shown.
    const int session = std::clamp(ShownSession(), 0, n - 1);
    t.open[0] = open[session];
    t.close[0] = close[session];
    t.count = 1;
    t.shown = session;
  } else {
    const int days = m_bMultiDay ? std::clamp(m_nPastDays, 0, kZstMaxPastDays) + 1 : 1;
    // Today's sessions come last, after those of the past days. The inner loop stops at 40
    // entries, the bound it keeps for the open and close lists.
    for (int d = 0; d < days; ++d)
      for (int i = 0; i < n && t.count < 40; ++i) {
        t.open[t.count] = open[i];
        t.close[t.count] = close[i];
        ++t.count;
      }
  }
  // Breaks between sessions are left out, so the axis joins 11:30 directly to 13:00.
  for (int i = 0; i < t.count; ++i) t.total += t.close[i] - t.open[i];
}

// ---- Coordinate maps ----------------------------------------------------------------------------

int ZST_UNIT::MinuteToPlotX(int m, int slot) const {
  // Maps a clock minute to an x by counting the trading minutes before it in its day. Slot -1
  // means today, drawn in the last column of a multi-day chart; slots from 0 are the past days
  // from the left.
  const ZstLayout& L = m_Layout;
  const ZstAxisSessions& t = m_AxisSessions;
  // One day's sessions: the first count / days entries.
  const int days = m_bMultiDay && m_bWholeDay ? std::clamp(m_nPastDays, 0, kZstMaxPastDays) + 1 : 1;
  const int perDay = std::max(1, t.count / days);
  int c = 0;
  for (int i = 0; i < perDay; ++i) {
    // A minute past a session's close adds that whole session. With 570-690 and 780-900, minute
    // 690 counts 120, a break minute such as 700 also stays at 120, and 810 counts 150.
    if (t.close[i] < m) {
      c += t.close[i] - t.open[i];
      continue;
    }
    if (m >= t.open[i]) c += m - t.open[i];
    break;
  }
  const int total = std::max(1, t.total);
  // Home-market records of past-day slots and of history-day charts sit one minute further right
  // than today's: minute 570 counts as 1 and 689 as 120.
  if (!m_bExtSecurity && ((m_bMultiDay && slot != -1) || m_lShownDay > 0)) c += 1;
  const int dayTotal = m_bMultiDay ? std::max(1, total / days) : total;
  // Keeps a minute inside its own day. The first minute stands one step right of the column's
  // edge, and a minute after the close stays at the column's end instead of entering the next day.
  c = std::clamp(c, 1, dayTotal);
  const int w = L.plotRight - L.plotLeft;
  // The product is taken in 64 bits before dividing. With a width of 480 and 240 minutes, today's
  // minute 600 counts 30 and falls 60 pixels from plotLeft.
  if (!m_bMultiDay) return L.plotLeft + (int)((long long)w * c / total);
  const int D = days - 1;
  const int d = slot == -1 ? D : slot;
  // The start of the day's column plus the offset in it, where total covers all the days. With a
  // width of 720 and three 240-minute days, slot 1 starts at 240, and minute 600 of a home
  // security counts 31 and lands at 271.
  const int x = L.plotLeft + d * w / (D + 1) + (int)((long long)c * w / total);
  return std::min(x, L.plotRight);
}

// Goes back from an x to a clock minute, folding a multi-day position into one day. It uses the
// scale of the last ComputeLayout, and positions left of the plot give the first open.
int ZST_UNIT::XToClockMinute(double x) const {
  const ZstLayout& L = m_Layout;
  const ZstAxisSessions& t = m_AxisSessions;
  if (t.count == 0) return 0;
  const double ppm = L.pixelsPerMinute > 0 ? L.pixelsPerMinute : 1.0;
  // n counts minutes from 1, so the result is the open plus n - 1. This matches the one-minute
  // shift of history records: 60 pixels at 2 pixels a minute give n = 30 and minute 599 for an
  // open of 570.
  const int n = (int)((x - L.plotLeft) / ppm + 0.503);
  if (!m_bWholeDay) return t.open[0] + n - 1;
  if (n < 2) return t.open[0];
  const int days = m_bMultiDay ? std::clamp(m_nPastDays, 0, kZstMaxPastDays) + 1 : 1;
  const int perDay = std::max(1, t.count / days);
  int dayMinutes = 0;
  for (int i = 0; i < perDay; ++i) dayMinutes += t.close[i] - t.open[i];
  int b = n - 1;
  // The remainder drops the whole days to the left. In the three-day example, x offset 271 gives n
  // = 271 and b = 270, then 30, which is minute 600.
  if (m_bMultiDay && dayMinutes > 0) b %= dayMinutes;
  int before = 0;
  for (int i = 0; i < perDay; ++i) {
    const int len = t.close[i] - t.open[i];
    if (before + len > b) return t.open[i] + b - before;
    before += len;
  }
  // Reached when the position lies beyond the day's last session, for example right of the plot on
  // a one-day chart.
  return t.close[perDay - 1];
}

int ZST_UNIT::PriceToPlotY(double p) const {
  const ZstLayout& L = m_Layout;
  const double h = m_Ranges.halfRange, c = m_dCentrePrice;
  // Without a range there is no scale to divide by, and any price falls on the centre line.
  if (h <= 0) return L.centreLine;
  const double num = g_ZstShared.bFlip ? h + p - c : h + c - p;
  return L.plotTop + (int)((L.priceBottom - L.plotTop) * num / (2 * h));
}

// The inverse of PriceToPlotY, measured from the centre line: with the same numbers y 70 is 50 of
// 100 pixels above it, which adds 0.25 to the centre price. It must follow the same flip rule, or
// a price picked with the mouse would not match the curve.
double ZST_UNIT::PlotYToPrice(int y) const {
  const ZstLayout& L = m_Layout;
  const int span = L.centreLine - L.plotTop;
  if (span <= 0) return m_dCentrePrice;
  const double d = (double)(L.centreLine - y) * m_Ranges.halfRange / span;
  return g_ZstShared.bFlip ? m_dCentrePrice - d : m_dCentrePrice + d;
}

// The volume area carries two scales. Volumes grow from zero at the bottom to volumeMax at the
// top; open interest passes false and is stretched between oiMin and oiMax, so small changes of a
// large figure remain visible. With 100 pixels and volumeMax 5000, a volume of 1250 stands 25
// pixels high.
int ZST_UNIT::VolumeToY(double v, bool fromZero) const {
  const ZstLayout& L = m_Layout;
  const int span = L.volumeBottom - L.priceBottom;
  if (fromZero) {
    if (m_Ranges.volumeMax <= 0) return L.volumeBottom;
    return L.volumeBottom - (int)(span * v / m_Ranges.volumeMax);
  }
  const double range = m_Ranges.oiMax - m_Ranges.oiMin;
  if (range <= 0) return L.volumeBottom;
  return L.volumeBottom - (int)(span * (v - m_Ranges.oiMin) / range);
}

// The smallest value lies on plotBottom and the largest on lowerTop; an empty range puts all
// values on the bottom instead of dividing by zero.
int ZST_UNIT::LowerValueToY(double v) const {
  const ZstLayout& L = m_Layout;
  const double range = m_Ranges.lowerMax - m_Ranges.lowerMin;
  if (range <= 0) return L.plotBottom;
  return L.plotBottom - (int)((L.plotBottom - L.lowerTop) * (v - m_Ranges.lowerMin) / range);
}

int ZST_UNIT::LowerCountToY(int n) const {
  const ZstLayout& L = m_Layout;
  if (m_Ranges.countMax <= 0) return L.plotBottom;
  // Pixels times count is computed in 64 bits: 100 pixels times 30,000,000 would already overflow
  // an int.
  return L.plotBottom - (int)((long long)(L.plotBottom - L.lowerTop) * n / m_Ranges.countMax);
}

int ZST_UNIT::LowerRatioToY(double v) const {
  const ZstLayout& L = m_Layout;
  if (m_Ranges.ratioMax <= 0) return L.plotBottom;
  return L.plotBottom - (int)((L.plotBottom - L.lowerTop) * v / m_Ranges.ratioMax);
}

// Positive values go up from the middle of the lower area and negative ones down. Halving n makes
// countMax reach exactly one half of the height: with 80 pixels and countMax 1000, 500 stands 20
// pixels above the middle and 1000 stands 40. The integer halving leaves 1 and -1 on the middle
// line.
int ZST_UNIT::LowerSignedToY(int n) const {
  const ZstLayout& L = m_Layout;
  if (m_Ranges.countMax <= 0) return (L.plotBottom + L.lowerTop) / 2;
  return (L.plotBottom + L.lowerTop) / 2 -
         (int)((long long)(L.plotBottom - L.lowerTop) * (n / 2) / m_Ranges.countMax);
}

int ZST_UNIT::AuctionIndexToX(int j) const {
  const ZstLayout& L = m_Layout;
  // An index without a record gives the strip's right edge, so the caller gets a usable x.
  if (j < 0 || j >= m_nAuctionCount || j >= (int)m_Auction.size()) return L.plotLeft;
  const AuctionRec a = m_Auction[(size_t)j];
  // 33300 is 9:15:00 in seconds of the day; the strip spans the 600 seconds up to 9:25, and times
  // outside them are pinned to its ends.
  int s = a.nSecond + a.nMinute * 60 - 33300;
  s = std::clamp(s, 0, 599);
  // In a strip 90 pixels wide 9:20:00 gives s = 300, and 301 * 90 / 600 is 45, so x is stripLeft +
  // 46. The last second would come out one pixel beyond the strip, which the minimum below
  // prevents.
  const int x = L.stripLeft + 1 + (s + 1) * L.stripWidth / 600;
  return std::min(x, L.plotLeft);
}

// Finds the height of the price curve under an x: the x becomes a clock minute, the minute a
// record index, and the record's price a y. On a multi-day chart the record comes from the day
// whose column holds the x.
int ZST_UNIT::CursorPriceY(double x) const {
  const ZstLayout& L = m_Layout;
  const int clock = XToClockMinute(x);
  int index = MinuteToIndex(clock, m_SessionTable) - 1;
  // Keeps the index inside the record buffer when the minute falls before the first or after the
  // last record.
  index = std::clamp(index, 0, kZstMinutes - 1);
  const ZstMinuteRec* line = m_Minutes.data();
  if (m_bMultiDay && !m_DayBuf.empty()) {
    const int perDay = MinutesPerDay();
    // Takes the first past day whose right edge lies beyond x; the added 0.01 gives a small
    // tolerance at the edge. When none matches, the x is in the last column and line still points
    // at today's records.
    for (int c = 0; c < m_nPastDays && c < kZstDaySlots; ++c) {
      if (L.plotLeft + (c + 1) * perDay * L.pixelsPerMinute + 0.01 > x) {
        line = m_DayBuf.data() + (size_t)c * kZstMinutes;
        break;
      }
    }
  }
  return PriceToPlotY(line[index].fPrice);
}

// ---- The paint cycle ----------------------------------------------------------------------------

void ZST_UNIT::PaintPicture(CDC* dc) {
  // No keyboard price entry on a chart of a market's own sessions.
  if (m_bExtSecurity && g_bKeyPriceEntry) LeaveKeyPriceEntry();
  // The whole rectangle is filled first, so nothing of the last picture shows through where this
  // one draws less.
  dc->FillSolidRect(&m_rcLocal, Scheme(kSlotBack));
  dc->SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 1);
  // Pen 0 stays selected for the frame and the solid grid lines, which draw without choosing a pen
  // of their own.
  CPen* oldPen = g_DrawToolkit.SelectPen(dc, 0);
  Paint(dc);
  PaintSelfLines(dc);
  RestoreSelfLineBand(dc);
  // The earlier pen and font go back before the caller ends the DC, which must not be left holding
  // the toolkit's objects.
  g_DrawToolkit.RestorePen(dc, oldPen);
  g_DrawToolkit.RestoreFont(dc, oldFont);
  // The picture is new: no XOR cross-hair stands on it.
  m_bXorShown = 0;
  // The remembered cross-hair DC is dropped with the flag; keeping either would let a later XOR
  // try to erase a cross-hair that this picture has already covered.
  m_pCrossDC = nullptr;
}

// Paints the picture and then puts the inverted marks back on top. While a drag has its own
// inverted marks on the window it returns early, since painting beneath them would make the next
// XOR leave traces instead of erasing.
void ZST_UNIT::PaintCycle() {
  // A drag wider than 10 pixels keeps its XOR rectangle: no paint over it.
  if (m_bZoomDrag && m_ZoomEnd.x >= 0 && std::abs(m_ZoomEnd.x - m_ZoomStart.x) > 10) return;
  if (m_nAlertDrag) return;
  {
    // The braces end the paint DC's life before the marks below are drawn, so they go over the
    // finished picture.
    CUnitPaintDC paint(this);
    CDC* dc = paint.Get();
    if (!dc) return;
    PaintPicture(dc);
  }
  // The picture is on the window: a breakout line being placed and the cross-hair go over it
  // again.
  if ((m_nBreakoutPlacing || m_bOrderPlacing || m_nOrderLineDrag >= 0) && m_nPlacingY >= 0)
    XorPlacingLine(m_nPlacingY);
  const ZstLayout& L = m_Layout;
  const int x = m_nCrossX, y = m_nCrossY;
  // The cross-hair returns just for a cursor strictly inside the plot; on the frame lines or the
  // axes nothing is drawn.
  if (m_bCursorOn && m_bLabelsShown && x > L.plotLeft && x < L.plotRight && y > L.plotTop &&
      y < L.plotBottom)
    DrawCrosshair(nullptr, x, y, FALSE);
}

// Draws in layers, later ones over earlier ones: frame, grid and title, then mine marks, axes,
// order and breakout lines, curves, and last the interval and entry lines. The early returns leave
// a border alone in a tiny window and a bare frame without a centre price.
void ZST_UNIT::Paint(CDC* dc) {
  const int W = m_rcLocal.Width(), H = m_rcLocal.Height();
  const int area = m_nStyle;
  // Styles below 50 need room for both axes and 20 pixels of plot, styles from 50 up for the right
  // axis and 20 pixels. Anything smaller gets its left border and leaves before the layout is
  // computed.
  if ((area < 50 && W < m_nLeftAxis + m_nRightAxis + 20) || H < 58 ||
      (area >= 50 && W < m_nRightAxis + 20) || (area >= 50 && H < 48)) {
    Line(dc, 0, 0, 0, H);
    return;
  }
  // Has to come before PaintFrame, whose layout depends on the rows and volume flag found here.
  CalcAreaRanges();
  // Widens the scale to fit the auction's prices, so the strip and the day's curve share one price
  // axis. It must happen before the first price is turned into a y.
  if (IsAuctionView() && !m_bExtSecurity && !m_bMultiDay)
    m_Ranges.halfRange = std::max(m_Ranges.halfRange, m_Ranges.auctionHalfRange);
  PaintFrame(dc);
  // The mine marks' icons along the top of the plot, in the rectangles their tips answer in.
  if (MineMarksShown())
    for (int k = 0; k < m_nMarks; ++k) {
      const MineMark& mark = m_Marks[k];
      // A mark timed before the first open has no place on the axis.
      if (mark.minute < m_SessionTable.sTime[0][0]) continue;
      int x = MinuteToPlotX(mark.minute, -1);
      // A mark on the right border moves 8 pixels left, which keeps more of its icon inside the
      // plot.
      if (x == m_Layout.plotRight) x = m_Layout.plotRight - 8;
      DrawMineIcon(dc, x + 2, m_Layout.plotTop + 4, mark.count >= 2);
    }
  // Without a centre price there is no price scale, so the axes, lines and curves are left out and
  // the frame stands alone.
  if (m_dCentrePrice < 0.0001) return;
  if (area < 50) {
    PaintAxis(dc, 0, m_Layout.plotBottom, 0, FALSE, 0);
    PaintAxis(dc, 0, 0, 2, FALSE, 0);
    PaintAxis(dc, 0, 0, 1, FALSE, 0);
  } else if (area == 50) {
    PaintAxis(dc, 0, 0, 2, FALSE, 0);
    PaintAxis(dc, 0, 0, 1, FALSE, 0);
  } else {
    PaintAxis(dc, 0, 0, 3, FALSE, 0);
  }
  DrawLineOrders(dc);
  DrawBreakoutLines(dc);
  // The curves stay inside the plot (an overlay or an entry beyond the range would run over
  // the axes and the time band).
  const int saved = dc->SaveDC();
  // A clip rectangle leaves out its right and bottom edges; the added 1 lets the curves touch
  // plotRight and plotBottom. It starts at stripLeft so that the auction strip is not cut off.
  dc->IntersectClipRect(m_Layout.stripLeft, m_Layout.plotTop, m_Layout.plotRight + 1, m_Layout.plotBottom + 1);
  DrawCurves(dc);
  // Lifts the clip for the lines and labels that follow, and brings back the pen and other objects
  // selected when the state was saved.
  dc->RestoreDC(saved);
  DrawIntervalLines(dc, TRUE);
  // Stays -1 unless DrawEntryPriceLine reports a line, and then no label is drawn.
  int entryY = -1;
  DrawEntryPriceLine(dc, &entryY);
  if (entryY >= 0) DrawEntryPriceLabel(dc, m_fEnteredPrice);
  PaintLowerInfoLine(dc, 0, TRUE);
}

// The stored x positions are relative to the unit. A picture DC uses them as they are, while
// drawing straight on the window adds the unit's position; a negative x means that the end is not
// set.
void ZST_UNIT::DrawIntervalLines(CDC* dc, BOOL offscreen) {
  const ZstLayout& L = m_Layout;
  const int dx = offscreen ? 0 : m_rcUnit.left, dy = offscreen ? 0 : m_rcUnit.top;
  for (int x : {m_nIntervalStart, m_nIntervalEnd})
    if (x >= 0)
      g_DrawToolkit.DrawDotLine(dc, x + dx, L.plotTop + dy, x + dx, L.plotBottom + dy, Scheme(11), 4);
}

void ZST_UNIT::PaintFrame(CDC* dc) {
  const int W = m_rcLocal.Width(), H = m_rcLocal.Height();
  // Emptied on each paint, since a button is clickable just while it is drawn: the code below sets
  // a rectangle again when it draws that button.
  for (CRect& r : m_HotSpots) r.SetRectEmpty();
  ComputeLayout(W, H);
  const ZstLayout& L = m_Layout;
  const int area = m_nStyle;
  if (area >= 50) Line(dc, 0, 0, 0, H);
  if (area <= 50) {
    if (L.stripShown) {
      g_DrawToolkit.FillBar(dc, L.stripLeft, L.plotTop, L.plotLeft - 1, L.plotBottom, 10);
      // The strip's close button.
      m_HotSpots[kZstHotCloseLower].SetRect(L.plotLeft - 17, L.plotTop + 2, L.plotLeft - 1,
                                            L.plotTop + 17);
      DrawToolkitImage(dc, 3, 15, L.plotLeft - 17, L.plotTop + 2);
    }
    if (!InCompositeView()) {
      CRect hit(L.plotRight - 13, 4, L.plotRight - 3, 14);
      // The 10-pixel button gets a larger click area, 16 by 18 pixels, reaching up to the window's
      // top edge.
      hit.InflateRect(3, 4);
      m_HotSpots[kZstHotQuoteInfo] = hit;
      if (HostQuoteInfoShown()) {
        // One square split by a vertical line.
        g_DrawToolkit.FillSolid(dc, L.plotRight - 12, 3, L.plotRight - 2, 13, Scheme(1));
        // Filling the square one pixel smaller with the background leaves a one-pixel outline of
        // the first fill.
        g_DrawToolkit.FillSolid(dc, L.plotRight - 11, 4, L.plotRight - 3, 12, Scheme(kSlotBack));
        g_DrawToolkit.FillSolid(dc, L.plotRight - 6, 3, L.plotRight - 5, 13, Scheme(1));
      } else {
        // With the quote info hidden the button shows two overlapping squares; the front one is
        // filled so that it covers the corner of the one behind.
        g_DrawToolkit.DrawRect(dc, L.plotRight - 10, 3, L.plotRight - 3, 10);
        g_DrawToolkit.FillSolid(dc, L.plotRight - 12, 5, L.plotRight - 4, 13, Scheme(1));
        g_DrawToolkit.FillSolid(dc, L.plotRight - 11, 6, L.plotRight - 5, 12, Scheme(kSlotBack));
      }
    }
  }
  // Frame lines in pen 0.
  Line(dc, L.plotLeft, L.plotTop, L.plotRight, L.plotTop);
  Line(dc, L.plotLeft, L.plotTop, L.plotLeft, L.plotBottom);
  if (L.stripShown) {
    Line(dc, L.stripLeft, L.plotTop, L.plotRight, L.plotTop);
    Line(dc, L.stripLeft, L.plotTop, L.stripLeft, L.plotBottom);
  }
  if (area < 50) {
    Line(dc, L.plotRight, 0, L.plotRight, H);
    // A history-day chart shows the button in any host; other charts need the switch and must not
    // be in a composite view or the history dialog. The label differs too, as the text below is
    // chosen by m_lShownDay.
    const bool layoutButton =
        (m_bShowLayoutButton && !InCompositeView() && !m_bHistoryDialog) || m_lShownDay > 0;
    if (layoutButton) {
      g_DrawToolkit.TextOutF(dc, L.plotRight + 11, L.plotBottom + 1, Scheme(9), "%s",
                             ToTradStr(m_lShownDay > 0 ? "操作" : "布局"));
      m_HotSpots[kZstHotLayout].SetRect(L.plotRight + 11, L.plotBottom + 1, L.plotRight + 30,
                                        L.plotBottom + 20);
    }
  } else {
    Line(dc, L.plotRight, L.plotTop, L.plotRight, L.plotBottom);
  }
  Line(dc, 0, L.plotBottom, W, L.plotBottom);
  // The fill goes in after the frame and before the grid: the frame's top and left lines are
  // repeated over it, and the grid drawn later isn't covered.
  if (UserSettings.ZstGradient) {
    DrawGradientFill(dc);
    Line(dc, L.plotLeft, L.plotTop, L.plotRight, L.plotTop);
    Line(dc, L.plotLeft, L.plotTop, L.plotLeft, L.plotBottom);
  }
  DrawGrid(dc);
  PaintTitle(dc);
}

// Gives the area under the price line a gradient without needing a shaped clip: the whole
// rectangle is shaded, then a polygon in the background colour covers the part above the line. It
// needs a valid centre and range, because the polygon's points come from PriceToPlotY.
void ZST_UNIT::DrawGradientFill(CDC* dc) {
  const ZstLayout& L = m_Layout;
  if (m_dCentrePrice < 0.0001 || m_Ranges.halfRange <= 0) return;
  // One day's line: the gradient in the rectangle under it, then the part above the line filled
  // with the background again.
  auto fill = [&](const ZstMinuteRec* m, int n, int slot, COLORREF top, bool fromOpen) {
    const int firstOpen = m_AxisSessions.count ? m_AxisSessions.open[0] : 0;
    // Finds the first and last records that have a price and lie in the session. Leading and
    // trailing empty minutes must not widen the rectangle, and a day without prices draws nothing.
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i) {
      if (m[i].nMinute < firstOpen || m[i].fPrice <= 0.00009f) continue;
      if (first < 0) first = i;
      last = i;
    }
    if (first < 0) return;
    std::vector<POINT> path;
    const int startX = fromOpen ? L.plotLeft + 1 : MinuteToPlotX(m[first].nMinute, slot);
    // The polygon starts at the top, follows the prices from left to right and returns to the top
    // at the last x, so it encloses what lies above the line.
    path.push_back({startX, L.plotTop + 1});
    if (fromOpen) path.push_back({startX, PriceToPlotY(m_Quote.fOpen)});
    int lastX = startX;
    for (int i = first; i <= last; ++i) {
      if (m[i].fPrice <= 0.00009f) continue;
      lastX = MinuteToPlotX(m[i].nMinute, slot);
      path.push_back({lastX, PriceToPlotY(m[i].fPrice)});
    }
    path.push_back({lastX, L.plotTop + 1});
    // The shading reaches down through the volume area, not just to the end of the price area.
    const CRect r(startX, L.plotTop + 1, lastX, L.volumeBottom);
    if (r.Width() <= 0) return;
    CDrawModule::GradientRect(dc, &r, top, Scheme(kSlotBack), 0);
    CBrush back(Scheme(kSlotBack));
    // A null pen keeps the polygon from drawing an outline along the price line in whatever pen
    // was selected.
    CPen none(PS_NULL, 0, (COLORREF)0);
    CBrush* oldBrush = dc->SelectObject(&back);
    CPen* oldPen = dc->SelectObject(&none);
    dc->Polygon(path.data(), (int)path.size());
    // The old objects go back before the local brush and pen are destroyed, because GDI can't
    // delete an object that a DC still holds.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
  };
  // A positive m_nShownMinutes limits the picture to that many records; otherwise all received
  // minutes count. The clamp keeps either value inside the record buffer.
  const int n = std::clamp(m_nShownMinutes > 0 ? m_nShownMinutes : m_nMinuteCount, 0, kZstMinutes);
  // The shape starts at the opening price on the left edge for today's whole one-day chart, once
  // the first minute has traded; DrawCurves adds its opening segment under the same conditions.
  const bool fromOpen = m_lShownDay <= 0 && m_bWholeDay && !m_bMultiDay && m_Quote.fOpen > 0.0003f &&
                        n > 0 && m_Minutes[0].fPrice > 0.0001f && m_Minutes[0].dwVolume > 0 &&
                        m_Quote.dwStamp > 1;
  fill(m_Minutes.data(), n, -1, Scheme(19), fromOpen);
  if (m_bMultiDay && !m_DayBuf.empty()) {
    const COLORREF grey = g_DrawToolkit.IsDarkBack() ? g_DrawToolkit.GetGrayLineColor() : RGB(230, 230, 230);
    for (int slot = 0; slot < m_nPastDays && slot < kZstDaySlots; ++slot)
      if (m_fDayPrevClose[slot] >= 0.0001f)
        fill(Day(slot), std::min(MinutesPerDay(), kZstMinutes), slot, grey, false);
  }
}

void ZST_UNIT::DrawGrid(CDC* dc) {
  const ZstLayout& L = m_Layout;
  const ZstAxisSessions& t = m_AxisSessions;
  const COLORREF dot = Scheme(1);
  const bool small = SmallChart();
  // Horizontal rows, none while the keyboard price entry is on.
  if (!g_bKeyPriceEntry) {
    // Small charts use dots one pixel lower, which puts the last row exactly on the solid lines
    // drawn at y + 1 below.
    auto row = [&](int y) {
      if (small)
        g_DrawToolkit.DrawDotLine(dc, L.stripLeft, y + 1, L.plotRight, y + 1, dot, 3);
      else
        Line(dc, L.stripLeft, y, L.plotRight, y);
    };
    for (int i = 1; i <= L.priceRows; ++i)
      row(L.plotTop + (L.centreLine - L.plotTop) * i / L.priceRows);
    // The last upper row already lies on the centre line; this second line under it makes the
    // centre two pixels thick on a large chart.
    Line(dc, L.stripLeft, L.centreLine + 1, L.plotRight, L.centreLine + 1);
    for (int i = 1; i <= L.priceRows; ++i)
      row(L.centreLine + (L.priceBottom - L.centreLine) * i / L.priceRows);
    if (L.volumeBottom > L.priceBottom) {
      Line(dc, L.stripLeft, L.priceBottom + 1, L.plotRight, L.priceBottom + 1);
      for (int i = 1; i <= L.volumeRows; ++i) {
        const int y = L.priceBottom + (L.volumeBottom - L.priceBottom) * i / L.volumeRows;
        Line(dc, L.stripLeft, y, L.plotRight, y);
      }
    }
    const int area = m_nStyle;
    if (L.plotBottom > L.lowerTop && area >= 1 && area <= 12 && area != 4) {
      g_DrawToolkit.DrawDotLine(dc, L.plotLeft, L.lowerTop + 1, L.plotRight, L.lowerTop + 1, dot, 3);
      if (area == 1) {
        // The indicator's reference lines inside its range; else the zero line with rows above and
        // below it, or the plain rows.
        const double mx = m_Ranges.windowMax, mn = m_Ranges.windowMin;
        const int span = L.plotBottom - L.lowerTop, rows = std::max(1, L.lowerRows);
        const tag_INDEXINFO& info = m_WindowIndex.m_Info;
        // Divides by mx - mn, so it may be called just in the two branches that establish mx > mn.
        auto at = [&](double v) { return L.plotBottom - (int)(span * (v - mn) / (mx - mn)); };
        auto dotted = [&](int y) { g_DrawToolkit.DrawDotLine(dc, L.plotLeft, y, L.plotRight, y, dot, 3); };
        if (mx > mn && info.nRefLineNum > 0) {
          // A reference line outside the indicator's present range is skipped, since its y would
          // fall in another area.
          for (int k = 0; k < std::min<int>(info.nRefLineNum, 6); ++k)
            if (info.afRefLine[k] >= mn && info.afRefLine[k] <= mx) dotted(at(info.afRefLine[k]));
        } else if (mx > 0 && mn < 0) {
          // Rows are counted outwards from the zero line so that it always has a line of its own.
          // With a span of 80 and 4 rows they stand 20 pixels apart, and those reaching the area's
          // edges are dropped.
          const int zero = at(0);
          dotted(zero);
          for (int k = 1; k <= rows; ++k) {
            const int dy = span * k / rows;
            if (zero - dy > L.lowerTop + 1) dotted(zero - dy);
            if (zero + dy < L.plotBottom) dotted(zero + dy);
          }
        } else {
          for (int i = 1; i < rows; ++i) dotted(L.lowerTop + span * i / rows);
        }
      }
      if (area != 2 && area != 1) {
        for (int i = 1; i < L.lowerRows; ++i) {
          const int y = L.lowerTop + (L.plotBottom - L.lowerTop) * i / L.lowerRows;
          g_DrawToolkit.DrawDotLine(dc, L.plotLeft, y, L.plotRight, y, dot, 3);
        }
        if (area == 3 || area == 5 || area == 8 || area == 10 || area == 11) {
          // In style 3 this middle line is the base from which LowerSignedToY measures the
          // difference bars.
          const int y = (L.plotBottom + L.lowerTop) / 2;
          g_DrawToolkit.DrawDotLine(dc, L.plotLeft, y, L.plotRight, y, dot, 3);
        }
      }
    }
  }
  // Vertical lines by the interval, restarting at each session's open; solid session ends.
  const int total = std::max(1, t.total);
  const int interval = ZstGridInterval(t.total, small);
  const int w = L.plotRight - L.plotLeft;
  int position = 0;
  for (int i = 0; i < t.count; ++i) {
    const int len = t.close[i] - t.open[i];
    // The first session of market 47 gets its first line after 15 minutes and then one at each
    // interval: with an interval of 30 they fall at 15, 45 and 75.
    const int first = (m_nMarket == 47 && i == 0) ? 15 : interval;
    for (int p = first; p < len; p += interval) {
      // Computed from the total minutes in 64 bits rather than by adding steps, so rounding
      // doesn't build up along the axis. A one-day chart moves the line right by one minute's
      // whole pixels.
      const int x = L.plotLeft + (int)((long long)w * (position + p) / total) +
                    (m_bMultiDay ? 0 : (int)L.pixelsPerMinute);
      g_DrawToolkit.DrawDotLine(dc, x, L.plotTop, x, L.volumeBottom, dot, 3);
    }
    position += len;
    // The last session needs no line, as the right border stands there. On a multi-day chart these
    // lines also separate the days.
    if (i + 1 < t.count) {
      const int x = L.plotLeft + (int)((long long)w * position / total);
      Line(dc, x, L.plotTop, x, L.volumeBottom);
    }
  }
}

// ---- Curves -------------------------------------------------------------------------------------

void ZST_UNIT::DrawAuctionStrip(CDC* dc) {
  const ZstLayout& L = m_Layout;
  // Half the strip's width is 9:20, the middle of its ten minutes.
  g_DrawToolkit.DrawDotLine(dc, L.stripLeft + L.stripWidth / 2, L.plotTop,
                            L.stripLeft + L.stripWidth / 2, L.volumeBottom, Scheme(1), 3);
  const int n = std::min<int>(m_nAuctionCount, (int)m_Auction.size());
  CPen* old = g_DrawToolkit.SelectPen(dc, 10);
  // For a security without a price limit in the centre mode, the line from the previous close to
  // the first point is left out.
  const bool fromOpen = IsNoPriceLimit() && m_nCentreMode && m_Quote.fOpen > 0.0001f;
  for (int j = 0; j < n; ++j) {
    if (m_Auction[(size_t)j].fPrice <= 0.0001f) continue;   // no indicative price yet
    const int x = AuctionIndexToX(j), y = PriceToPlotY(m_Auction[(size_t)j].fPrice);
    if (j == 0 && !fromOpen) {
      dc->MoveTo(L.stripLeft, PriceToPlotY(m_Quote.fPrevClose));
      dc->LineTo(x, y);
    } else if (j > 0 && m_Auction[(size_t)j - 1].fPrice > 0.0001f) {
      dc->MoveTo(AuctionIndexToX(j - 1), PriceToPlotY(m_Auction[(size_t)j - 1].fPrice));
      dc->LineTo(x, y);
    }
    g_DrawToolkit.DrawCircle(dc, x, y, CLR_NONE, 2);
  }
  if (m_Ranges.auctionVolMax > 1) {
    for (int j = 0; j < n; ++j) {
      const AuctionRec a = m_Auction[(size_t)j];
      const int x = AuctionIndexToX(j);
      // Cancels volumeMax inside VolumeToY, so the strip has its own scale: with an auction
      // maximum of 2000, a matched volume of 500 takes a quarter of the area's height.
      const double scale = m_Ranges.volumeMax / m_Ranges.auctionVolMax;
      g_DrawToolkit.SelectPen(dc, a.lUnmatched > 0 ? 15 : a.lUnmatched < 0 ? 16 : 17);
      Line(dc, x, VolumeToY(a.dwMatched * scale, true), x, L.volumeBottom);
      // The bar for the unmatched volume hangs from the top of the volume area. Its height is
      // first measured upwards from the bottom with the same scale; the sign shows just in the
      // pen.
      const int hang = L.volumeBottom - VolumeToY(std::abs((double)a.lUnmatched) * scale, true);
      Line(dc, x, L.priceBottom, x, L.priceBottom + hang);
    }
  }
  g_DrawToolkit.RestorePen(dc, old);
}

void ZST_UNIT::DrawLineOrders(CDC* dc) {
  // Emptied before any return, so LineOrderAt finds nothing on a history chart, without a group,
  // or for an order whose line is out of view.
  for (CRect& r : m_OrderHits) r.SetRectEmpty();
  const ChartOrderGroup* g = g_ChartOrderTable.At(m_nOrderGroupIndex);
  if (m_lShownDay > 0 || !g) return;
  const ZstLayout& L = m_Layout;
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 1);
  const int bk = dc->SetBkMode(TRANSPARENT);
  const int n = std::clamp<int>(g->nCount, 0, kChartOrderItems);
  for (int i = 0; i < n; ++i) {
    const ChartOrderItem item = g->items[i];   // packed: read by copy
    const int y = PriceToPlotY(item.dPrice);
    if (y < L.plotTop || y >= L.priceBottom) continue;
    g_DrawToolkit.DrawDotLine(dc, L.plotLeft + 1, y, L.plotRight, y, Scheme(9), 2);
    // The click band reaches three pixels to each side, because a one-pixel line is hard to hit.
    m_OrderHits[i].SetRect(L.plotLeft + 1, y - 3, L.plotRight, y + 3);
    dc->FillSolidRect(CRect(L.plotRight - 110, y - 7, L.plotRight - 20, y + 7), Scheme(0));
    const char* kind = item.cKind == kChartOrderBuyOpen    ? "买开"
                       : item.cKind == kChartOrderSellOpen ? "卖开"
                                                           : "平仓";
    // Any kind other than the two opening ones is shown as a close, in the label and in the
    // colour.
    const int colour = item.cKind == kChartOrderBuyOpen ? 3 : item.cKind == kChartOrderSellOpen ? 4 : 18;
    char label[96];
    std::snprintf(label, sizeof label, "%s %s%d手", DoubleToStr(item.dPrice, m_nDecimals).GetString(), kind,
                  (int)item.nQuantity);
    g_DrawToolkit.TextOutF(dc, L.plotRight - 110, y - 7, Scheme(colour), "%s", ToTradStr(label));
    if (i == m_nOrderItem) {
      const int w = L.plotRight - L.plotLeft;
      // The selected order gets two handles at two and three fifths of the width: at 200 and 300
      // in a plot 500 wide.
      for (int k : {2, 3}) {
        const int x = L.plotLeft + k * w / 5;
        g_DrawToolkit.FillSolid(dc, x - 3, y - 3, x + 3, y + 3, Scheme(9));
      }
    }
  }
  dc->SetBkMode(bk);
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

// Works from the rectangles of the last DrawLineOrders. When bands overlap, the item with the
// lower index wins; -1 means that no line is there.
int ZST_UNIT::LineOrderAt(CPoint p) const {
  for (int i = 0; i < kChartOrderItems; ++i)
    if (m_OrderHits[i].PtInRect(p)) return i;
  return -1;
}

void ZST_UNIT::DrawBreakoutLines(CDC* dc) {
  const ZstLayout& L = m_Layout;
  // Cleared first so that an unset, hidden or out-of-range line can't be picked up with the mouse.
  m_UpperLineRect.SetRectEmpty();
  m_LowerLineRect.SetRectEmpty();
  if (m_lShownDay > 0) return;
  // The small margin keeps a line on the very edge of the range from being lost to float rounding;
  // the y test in draw still decides whether it is visible.
  const double top = m_dCentrePrice + m_Ranges.halfRange + 0.0001;
  const double bottom = m_dCentrePrice - m_Ranges.halfRange - 0.0001;
  auto draw = [&](float p, COLORREF colour, CRect* hit, int which) {
    const int y = PriceToPlotY(p);
    if (y < L.plotTop || y >= L.priceBottom) return;
    g_DrawToolkit.DrawDotLine(dc, L.plotLeft + 1, y, L.plotRight, y, colour, 2);
    hit->SetRect(L.plotLeft + 1, y - 3, L.plotRight, y + 3);
    if (m_nSelectedAlert == which) {
      const int w = L.plotRight - L.plotLeft;
      for (int k : {2, 3}) {
        const int x = L.plotLeft + k * w / 5;
        g_DrawToolkit.FillSolid(dc, x - 3, y - 3, x + 3, y + 3, Scheme(9));
      }
    }
  };
  if (m_fUpperBreak > 0.0001f && m_fUpperBreak < top)
    draw(m_fUpperBreak, g_DrawToolkit.GetAccentColorA(), &m_UpperLineRect, 1);
  if (m_fLowerBreak > 0.0001f && m_fLowerBreak > bottom)
    draw(m_fLowerBreak, g_DrawToolkit.GetAccentColorC(), &m_LowerLineRect, 2);
}

// Draws the strip and today's curves, then hands over to the lower area, the main indicator and
// the earlier days. Paint has already set the ranges, the layout and the clip that keeps long
// segments off the axes.
void ZST_UNIT::DrawCurves(CDC* dc) {
  const ZstLayout& L = m_Layout;
  const int n = std::clamp(m_nShownMinutes > 0 ? m_nShownMinutes : m_nMinuteCount, 0, kZstMinutes);
  const ZstMinuteRec* m = m_Minutes.data();
  const int firstOpen = m_AxisSessions.count ? m_AxisSessions.open[0] : 0;
  CPen* old = g_DrawToolkit.SelectPen(dc, 10);
  if (L.stripShown && !m_bExtSecurity && !m_bMultiDay) DrawAuctionStrip(dc);
  g_DrawToolkit.SelectPen(dc, 10);

  // Area 3 in online mode for a home-market security: the ratio or the buy-side counts.
  const bool area3Lines = m_nStyle == 3 && !g_bOfflineLogin && !m_bExtSecurity;
  // x of every shown minute; a next x left of this one clamps both into the plot.
  std::vector<int> xs((size_t)n + 1, L.plotLeft);
  for (int i = 0; i < n; ++i) xs[(size_t)i] = MinuteToPlotX(m[i].nMinute, -1);
  auto pair = [&](int i, int* x0, int* x1) {
    *x0 = xs[(size_t)i];
    *x1 = xs[(size_t)i + 1];
    // Without this a segment would run backwards across the plot; giving both ends one x turns it
    // into a vertical stroke.
    if (*x1 < *x0) {
      *x0 = *x1 = std::clamp(*x0, L.plotLeft, L.plotRight);
    }
  };
  for (int i = 0; i + 1 < n; ++i) {
    if (m[i].nMinute < firstOpen) continue;
    int x0, x1;
    pair(i, &x0, &x1);
    // A price of zero means no value: both ends need one, so a gap stays open instead of plunging
    // to the bottom.
    if (m[i].fPrice > 0.00009f && m[i + 1].fPrice > 0.00009f)
      Line(dc, x0, PriceToPlotY(m[i].fPrice), x1, PriceToPlotY(m[i + 1].fPrice));
    if (m_nStyle == 2 && m_nServerRatioCount > 0 && i + 1 < (int)m_VolRatio.size())
      Line(dc, x0, LowerValueToY(m_VolRatio[(size_t)i]), x1, LowerValueToY(m_VolRatio[(size_t)i + 1]));
    if (area3Lines) {
      if (m_bRatioMode) {
        // Both sell counts are divisors below and must not be zero. The colour of a segment
        // follows the buy and sell counts at its right end.
        if (m_Ranges.ratioMax > 0.0001 && m[i].dwSellVol && m[i + 1].dwSellVol) {
          CPen pen(PS_SOLID, 1, GetUpDownColor((float)m[i + 1].dwBuyVol, (float)m[i + 1].dwSellVol, 0));
          CPen* was = dc->SelectObject(&pen);
          Line(dc, x0, LowerRatioToY((double)m[i].dwBuyVol / m[i].dwSellVol), x1,
               LowerRatioToY((double)m[i + 1].dwBuyVol / m[i + 1].dwSellVol));
          dc->SelectObject(was);
        }
      } else if (m_Ranges.countMax > 5) {
        Line(dc, x0, LowerCountToY((int)m[i].dwBuyVol), x1, LowerCountToY((int)m[i + 1].dwBuyVol));
      }
    }
  }
  // The first segment from the open for today's whole one-day chart.
  if (n > 0 && m_lShownDay <= 0 && m_bWholeDay && !m_bMultiDay && m_Quote.fOpen > 0.0003f &&
      m[0].fPrice > 0.0001f && m[0].dwVolume > 0 && m_Quote.dwStamp > 1)
    Line(dc, L.plotLeft, PriceToPlotY(m_Quote.fOpen), xs[0], PriceToPlotY(m[0].fPrice));
  // The user's order and trade marks.
  DrawOrderMarks(dc);
  // Average line.
  if (m_Ranges.averageLine && (!m_bMainIndicator || UserSettings.ShowAverage_ZBMain)) {
    g_DrawToolkit.SelectPen(dc, 11);
    for (int i = 0; i + 1 < n; ++i) {
      if (m[i].nMinute < firstOpen) continue;
      if (m[i].fAvgPrice <= 0.00009f || m[i + 1].fAvgPrice <= 0.00009f) continue;
      int x0, x1;
      pair(i, &x0, &x1);
      Line(dc, x0, PriceToPlotY(m[i].fAvgPrice), x1, PriceToPlotY(m[i + 1].fAvgPrice));
    }
  }
  // The sell-side counts of area 3.
  if (area3Lines && !m_bRatioMode && m_Ranges.countMax > 5) {
    g_DrawToolkit.SelectPen(dc, 11);
    for (int i = 0; i + 1 < n; ++i) {
      if (m[i].nMinute < firstOpen) continue;
      int x0, x1;
      pair(i, &x0, &x1);
      Line(dc, x0, LowerCountToY((int)m[i].dwSellVol), x1, LowerCountToY((int)m[i + 1].dwSellVol));
    }
  }
  // The IOPV line of funds, while its last value lies inside the price area.
  if (m_bIopv && m_bDecoration && n > 0 && m[n - 1].fExtra > 0.0001f) {
    const int last = PriceToPlotY(m[n - 1].fExtra);
    if (last >= L.plotTop && last <= L.priceBottom) {
      g_DrawToolkit.SelectPen(dc, 12);
      for (int i = 0; i + 1 < n; ++i) {
        if (m[i].fExtra <= 0.0001f || m[i + 1].fExtra <= 0.0001f) continue;
        int x0, x1;
        pair(i, &x0, &x1);
        Line(dc, x0, PriceToPlotY(m[i].fExtra), x1, PriceToPlotY(m[i + 1].fExtra));
      }
    }
  }
  // Overlaid securities, against their previous closes (or at their prices with the flag).
  for (int k = 0; k < m_nOverlays && k < kZstMaxOverlays; ++k) {
    const StockInfo* o = m_pOverlay[k];
    // Skips the security itself and an overlay whose aligned line is shorter than n, since the
    // loop below reads records 0 to n - 1 without further checks.
    if (!o || o == m_pStock || m_OverlayAligned[k].size() < (size_t)n) continue;
    double ref = m_lShownDay > 0 ? m_OverlayQuote[k].fPrevClose
                                 : (g_pHqDataMgr ? g_pHqDataMgr->GetPrevClose(o) : 0.0f);
    // Makes the factor below equal to previous close over overlay close. With a centre of 10.5, a
    // previous close of 10 and an overlay close of 20, ref becomes 21 and the factor 10.5 / 21 =
    // 0.5.
    if (UserSettings.ZSTAxis == 2 && m_Quote.fPrevClose > 0.0001f)
      ref = ref * m_dCentrePrice / m_Quote.fPrevClose;
    if (ref < 0.0001) continue;
    g_DrawToolkit.SelectPen(dc, 30 + k);
    const ZstMinuteRec* a = m_OverlayAligned[k].data();
    for (int i = 0; i + 1 < n; ++i) {
      if (a[i].fPrice <= 0.00009f || a[i + 1].fPrice <= 0.00009f) continue;
      // Equal percentages get equal heights: with a centre of 10 and an overlay close of 20, an
      // overlay price of 21 is drawn at 10.5, five per cent up on both.
      const double f = m_Ranges.absoluteOverlay ? 1.0 : m_dCentrePrice / ref;
      int x0, x1;
      pair(i, &x0, &x1);
      Line(dc, x0, PriceToPlotY(a[i].fPrice * f), x1, PriceToPlotY(a[i + 1].fPrice * f));
    }
  }
  // Volume bars.
  if (m_Ranges.volumeBars && L.volumeBottom > L.priceBottom) {
    const int perDay = MinutesPerDay();
    for (int i = 0; i < n; ++i) {
      if (m[i].nMinute < firstOpen) continue;
      // Market 74 gets no volume bars for the last two minutes of its day.
      if (m_nMarket == 74 && i >= perDay - 2) continue;
      int pen = 8;
      if (UserSettings.DiffVolColor) {
        // The first bar has no earlier minute and is compared with the previous close. The margin
        // of 0.00009 treats float noise as an unchanged price.
        const float before = i > 0 ? m[i - 1].fPrice : m_Quote.fPrevClose;
        pen = m[i].fPrice > before + 0.00009f ? 15 : m[i].fPrice < before - 0.00009f ? 16 : 17;
      }
      g_DrawToolkit.SelectPen(dc, pen);
      int x = xs[(size_t)i];
      if (i == n - 1 && n > 1) {
        int x0, x1;
        pair(n - 2, &x0, &x1);
        // The last bar takes the end of the last price segment, so the two stay together when pair
        // has moved that end.
        x = x1;
      }
      Line(dc, x, VolumeToY(m[i].dwVolume, true), x, L.volumeBottom);
    }
  }
  // Area 3's differences of the counts as bars from the middle of the lower area.
  if (area3Lines && !m_bRatioMode && m_Ranges.countMax > 5) {
    const int middle = (L.plotBottom + L.lowerTop) / 2;
    for (int i = 0; i < n; ++i) {
      if (m[i].nMinute < firstOpen) continue;
      const int d = (int)m[i].dwBuyVol - (int)m[i].dwSellVol;
      CPen pen(PS_SOLID, 1, Scheme(d >= 1 ? 3 : 6));
      CPen* was = dc->SelectObject(&pen);
      Line(dc, xs[(size_t)i], LowerSignedToY(d), xs[(size_t)i], middle);
      dc->SelectObject(was);
    }
  }
  // The toolkit pen goes back before the drawers below run, as they work on the same DC.
  g_DrawToolkit.RestorePen(dc, old);
  DrawLowerArea(dc);
  DrawMainIndicator(dc);
  DrawEarlierDays(dc);
}

// Draws the past days in their own columns, on today's price and volume scales, so the days can be
// compared by height. The curves follow the same rules as in DrawCurves, but a past day is read to
// its full length.
void ZST_UNIT::DrawEarlierDays(CDC* dc) {
  const ZstLayout& L = m_Layout;
  if (!m_bMultiDay || m_DayBuf.empty()) return;
  const int perDay = std::min(MinutesPerDay(), kZstMinutes);
  CPen* old = g_DrawToolkit.SelectPen(dc, 10);
  for (int slot = 0; slot < m_nPastDays && slot < kZstDaySlots; ++slot) {
    // Without a previous close the slot is treated as having no day and its column stays empty.
    if (m_fDayPrevClose[slot] < 0.0001f) continue;
    const ZstMinuteRec* day = Day(slot);
    std::vector<int> xs((size_t)perDay, L.plotLeft);
    for (int i = 0; i < perDay; ++i) xs[(size_t)i] = MinuteToPlotX(day[i].nMinute, slot);
    auto pair = [&](int i, int* x0, int* x1) {
      *x0 = xs[(size_t)i];
      *x1 = xs[(size_t)i + 1];
      if (*x1 < *x0) *x0 = *x1 = std::clamp(*x0, L.plotLeft, L.plotRight);
    };
    // One routine for the price, average and fund value lines; value picks the field, and a zero
    // at either end leaves a gap.
    auto line = [&](int pen, auto value) {
      g_DrawToolkit.SelectPen(dc, pen);
      for (int i = 0; i + 1 < perDay; ++i) {
        const float a = value(day[i]), b = value(day[i + 1]);
        if (a <= 0.00009f || b <= 0.00009f) continue;
        int x0, x1;
        pair(i, &x0, &x1);
        Line(dc, x0, PriceToPlotY(a), x1, PriceToPlotY(b));
      }
    };
    line(10, [](const ZstMinuteRec& r) { return r.fPrice; });
    if (m_Ranges.averageLine && (!m_bMainIndicator || UserSettings.ShowAverage_ZBMain))
      line(11, [](const ZstMinuteRec& r) { return r.fAvgPrice; });
    if (m_Ranges.volumeBars && L.volumeBottom > L.priceBottom) {
      for (int i = 0; i < perDay; ++i) {
        if (day[i].dwVolume == 0) continue;
        int pen = 8;
        if (UserSettings.DiffVolColor) {
          // The first minute is compared with that day's own previous close, not with today's.
          const float before = i > 0 ? day[i - 1].fPrice : m_fDayPrevClose[slot];
          pen = day[i].fPrice > before + 0.00009f ? 15 : day[i].fPrice < before - 0.00009f ? 16 : 17;
        }
        g_DrawToolkit.SelectPen(dc, pen);
        Line(dc, xs[(size_t)i], VolumeToY(day[i].dwVolume, true), xs[(size_t)i], L.volumeBottom);
      }
    }
    if (m_bIopv && m_bDecoration) line(12, [](const ZstMinuteRec& r) { return r.fExtra; });
    // The open interest of futures, in the range mode of the volume area.
    const int type = TypeByte();
    if (m_bExtSecurity && (type == 3 || type == 12) && m_Quote.dwOpenInterest > 0 && g_DZVerType != 1 &&
        m_Ranges.volumeBars && L.volumeBottom > L.priceBottom) {
      g_DrawToolkit.SelectPen(dc, 9);
      for (int i = 0; i + 1 < perDay; ++i) {
        // The same fExtra field holds the fund value in the line above and the open interest here;
        // values below 1 count as missing.
        const float a = day[i].fExtra, b = day[i + 1].fExtra;
        if (a < 1 || b < 1) continue;
        int x0, x1;
        pair(i, &x0, &x1);
        Line(dc, x0, VolumeToY(a, false), x1, VolumeToY(b, false));
      }
    }
  }
  g_DrawToolkit.RestorePen(dc, old);
}

// Tells a drawer how many minute places the axis has and where its records start, so that
// indicator values stand under the same minutes as the price. The calls pass, in order, the
// places, the start offset and the minutes before the shown session.
void ZST_UNIT::PlaceDrawerSlots(CZstOverlay& drawer, bool withEarlierDays) const {
  if (const int earlier = EarlierDays(); earlier > 0) {
    const int perDay = std::min(MinutesPerDay(), kZstMinutes);
    // With 240 minutes and two past days there are 720 places. A drawer holding the past days'
    // records starts at 0; one with today's alone starts at 480, in the last column.
    drawer.SetSlots(perDay * (earlier + 1), withEarlierDays ? 0 : perDay * earlier, 0);
  } else if (m_bWholeDay) {
    drawer.SetSlots(std::max(1, m_AxisSessions.total), 0, 0);
  } else {
    int span = 0, before = 0;
    GetSessionSpan(&span, &before);
    drawer.SetSlots(std::max(1, span), 0, before);
  }
}

// Picks the drawer for the style, feeds it, places it and draws it. Styles 2 and 3 have no drawer,
// as DrawCurves has already drawn their lines.
void ZST_UNIT::DrawLowerArea(CDC* dc) {
  const ZstLayout& L = m_Layout;
  const int area = m_nStyle;
  // Extended-market securities draw only the indicator window.
  if (L.plotBottom <= L.lowerTop || (m_bExtSecurity && area != 1)) return;
  const int shown = std::clamp(m_nShownMinutes > 0 ? m_nShownMinutes : m_nMinuteCount, 0, kZstMinutes);
  CZstOverlay* drawer = nullptr;
  if (area == 1) {
    RecalcIndicators(shown);
    drawer = &m_WindowIndex;
  } else if (area >= 5 && area <= 7) {
    // The count is limited to the shown minutes, so the lower curve doesn't run ahead of the price
    // curve.
    m_Fund.OnMessage((WPARAM)m_L2.data(), std::min<int>(m_nL2Count, shown));
    drawer = &m_Fund;
  } else if (area == 8 || area == 9) {
    m_Cause.OnMessage((WPARAM)m_L2.data(), std::min<int>(m_nL2Count, shown));
    drawer = &m_Cause;
  } else if (area == 10) {
    m_BidAsk.OnMessage((WPARAM)m_AuxA.data(), std::min<int>(m_nAuxCount, shown));
    drawer = &m_BidAsk;
  } else if (area == 11 || area == 12) {
    m_Cancel.OnMessage((WPARAM)m_AuxA.data(), std::min<int>(m_nAuxCount, shown));
    drawer = &m_Cancel;
  }
  if (!drawer) return;
  drawer->SetRect(L.plotLeft, L.plotRight - L.plotLeft, L.lowerTop, L.plotBottom - L.lowerTop);
  // The ranges are taken again after the drawer has received its new data and before it draws.
  CalcAreaRanges();
  // Only the indicator window is given the earlier days' records.
  PlaceDrawerSlots(*drawer, area == 1);
  drawer->Draw(dc, area);
}

void ZST_UNIT::DrawMainIndicator(CDC* dc) {
  if (!m_bMainIndicator || m_nStyle >= 50) return;
  const ZstLayout& L = m_Layout;
  const int shown = std::clamp(m_nShownMinutes > 0 ? m_nShownMinutes : m_nMinuteCount, 0, kZstMinutes);
  // The indicator is computed for the shown minutes and the ranges are refreshed before its
  // extremes are turned into prices below.
  RecalcIndicators(shown);
  CalcAreaRanges();
  CZstIndexOverlay& d = m_MainIndex;
  // Stretched so that its values stand at their prices: the drawer maps its maximum to the top.
  // A flipped scale puts the maximum at the bottom, so the drawer keeps the price area there.
  int top = L.plotTop, bottom = L.priceBottom;
  if (m_dCentrePrice >= 0.0001 && !g_ZstShared.bFlip && d.m_fMax > d.m_fMin) {
    // With centre 10, half range 0.5 and the price area from 20 to 220, an indicator between 9.75
    // and 10.25 gets the rectangle from y 70 to 170, so its values line up with the price curve.
    top = PriceToPlotY(d.m_fMax);
    bottom = PriceToPlotY(d.m_fMin);
  }
  d.SetRect(L.plotLeft, L.plotRight - L.plotLeft, top, bottom - top);
  // The stretched rectangle can be taller than the price area when the indicator leaves the range;
  // this clip and the one on the DC keep it out of the volume area and the strip.
  d.SetClipRect(L.plotLeft, L.plotTop, L.plotRight, L.priceBottom);
  PlaceDrawerSlots(d, true);
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(L.plotLeft, L.plotTop, L.plotRight, L.priceBottom);
  d.Draw(dc, 0);
  dc->RestoreDC(saved);
}
