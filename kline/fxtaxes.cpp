// CFxtChart's date strip and price axes: every window's ticks, the date separators, the labels,
// ticks and unit tags of both axes as data, the grid lines, and the cursor's date and value boxes.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/settings/colorscheme.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/classify/sessions.h"
#include "formula/datetool.h"
#include "formula/formulaglue.h"
#include "kline/fxtchart.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/storepaint.h"

namespace {

// Turns each window's value range and the visible bars into axis marks, then paints these through
// off-screen bitmaps onto the strip under the chart and the band at its right. CalcAxisTicks must
// run first for a new range, because PriceAxisMarks takes the tick start, step, span and label
// divisor from the window. PriceAxisMarks also notes the rows of its ticks in the window, and
// DrawGridLines repeats them across the plot, so the axes come before the grid. The vertical lines
// have their own path, from CalcDateGridLines through m_DateGridX to DrawGridLines.
constexpr int kAxisFont = 1;
constexpr int kStripHeight = 16;
constexpr int kLabelBrush = 5;
constexpr DWORD kFlagRefValues = 0x20000;   // the formula declares reference values
// Bounds the tick loops, so a step that is tiny against its span still ends after 1000 rounds.
constexpr int kMaxTickLoops = 1000;

// The tolerance of 1.0 lets a sentinel that was slightly changed by rounding still count as "no
// value".
bool NearMaxSentinel(double v) { return std::fabs(v - kFxtMaxSentinel) < 1.0; }
bool NearMinSentinel(double v) { return std::fabs(v - kFxtMinSentinel) < 1.0; }
// These two styles have no strip under the chart; their price axis is also compact, using the full
// height and leaving out the ticks between labels on a linear axis.
bool NoDateStrip(int style) { return style == 101 || style == 122; }

std::string Trimmed(const char* s) {
  while (*s == ' ') ++s;
  std::string t = s;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Rounds half away from zero, with 0.503 in place of 0.5, so fractions from about .497 already go
// outward: 2.498 gives 3 and -2.5 gives -3.
long RoundAway(double v) { return v < 0 ? -(long)(-v + 0.503) : (long)(v + 0.503); }

// A labelled value: divided ("%5ld"), else by its magnitude and the security's decimals.
std::string ValueText(double v, int divisor, int decimals) {
  char b[48];
  if (divisor > 0) {
    std::snprintf(b, sizeof b, "%5ld", RoundAway(v / divisor));
  } else {
    // The number of places follows the truncated value, before rounding: 999.96 counts as 999,
    // gets one place and prints as 1000.0. With three decimals, 9.876 keeps all three while 12.34
    // shows two.
    const double m = std::fabs(std::trunc(v));
    const int places = m >= 1000 ? 0
                       : m >= 100 ? 1
                       : decimals > 2 ? (decimals == 3 && m >= 10 ? 2 : 3)
                                      : 2;
    std::snprintf(b, sizeof b, "%5.*f", places, v);
  }
  return Trimmed(b);
}

// Tells the reader what to multiply the shortened labels by. Divisors of 1000 and below print as
// plain digits, such as X100.
std::string DivisorTag(int divisor) {
  char b[32];
  switch (divisor) {
    case 1000000: return ToTradStr("X100万");
    case 100000: return ToTradStr("X10万");
    case 10000: return ToTradStr("X1万");
    default: std::snprintf(b, sizeof b, "X%d", divisor); return b;
  }
}

// 0 Sunday to 6 Saturday (1 January 1900, day 1, was a Monday).
int Weekday(LONG date) {
  const LONG days = CDateTool::DateToDays(date, 1900);
  // Day counts of zero or less give 0, so a date that doesn't convert is taken as a Sunday.
  return days > 0 ? (int)(days % 7) : 0;
}

// The third Friday of the date's month.
LONG ThirdFriday(LONG date) {
  const LONG first = date / 100 * 100 + 1;
  const int wd = Weekday(first);
  // Adding 7 before the remainder keeps it from going negative. For a month starting on Wednesday
  // (3), (5 - 3 + 7) % 7 = 2 makes the 3rd the first Friday and the 17th the third; the result
  // lies between the 15th and the 21st.
  const int firstFriday = 1 + (5 - wd + 7) % 7;
  return first - 1 + firstFriday + 14;
}

}  // namespace

// ---- Ticks.

void CFxtChart::CalcAxisTicks(int w) {
  // Works out round tick values for one window from its linear range and its height in pixels. The
  // results are cleared first, so each early return leaves ticksOn at 0, and PriceAxisMarks then
  // gives no ticks for the window unless its formula has reference values.
  if (w < 0 || w >= m_nWindows) return;
  FxtWindow& win = m_Win[w];
  win.ticksOn = 0;
  win.labelDivisor = 0;
  win.firstTick = win.tickStep = win.tickSpan = 0;
  // Zero asks DrawPriceAxes to measure the label font again; until then PriceAxisMarks uses half
  // the row height.
  m_nLabelHalf = 0;
  // A window whose entries have no value in view has nothing to label (its range is a stand-in).
  bool any = false;
  for (int i = 0; i < win.count && !any; ++i)
    any = win.ind[i] && !NearMaxSentinel(win.ind[i]->maximum) && !NearMinSentinel(win.ind[i]->minimum);
  const double linMax = win.copyMax, linMin = win.copyMin;
  const int height = win.plot.bottom - win.plot.top;
  if (!any || NearMaxSentinel(linMax) || NearMinSentinel(linMin) || height < 1) return;
  // The divisor grows with the larger bound, in steps of ten, so labels stay at five digits or
  // fewer up to 10^11. A maximum of 2,500,000 gives t = 250 and the divisor 100, so it would read
  // 25000; below 100,000 nothing is divided.
  const double t = std::max(std::trunc(std::fabs(linMax) * 0.0001), std::trunc(std::fabs(linMin) * 0.0001));
  win.labelDivisor = t < 10 ? 0 : t >= 1000000 ? 1000000 : t >= 100000 ? 100000 : t >= 10000 ? 10000
                   : t >= 1000 ? 1000 : t >= 100 ? 100 : 10;
  // The span covers the whole plot, including any margin outside the data range, so ticks can
  // continue to the edges of the plot.
  const double top = std::max(linMax, YToValue(w, win.plot.top));
  const double bottom = std::min(linMin, YToValue(w, win.plot.bottom));
  const double diff = top - bottom;
  // Written as a negated comparison so that a NaN span is refused too; a flat range would
  // otherwise be a zero divisor below.
  if (!(diff >= 0.0001) || !std::isfinite(diff)) return;
  win.ticksOn = 1;
  // f becomes the power of ten that fits the span more than 10 and up to about 100 times: a span
  // of 2500 gives 100, a span of 3 gives 0.1. The step is then built as a multiple of f.
  double f = 1, c = 0.5;
  if (diff > 10) {
    if (diff * 0.1 > 10)
      for (f = 10; diff / (10 * f) > 10;) f *= 10;
  } else if (diff < 10) {
    while (diff / f < 10) f /= 10;
    c = f * 0.5;
  }
  double step = 2 * f;
  // Ticks must be at least 30 pixels apart. With a height of 300 and a span of 3, the step 0.2 is
  // just 20 pixels, so 0.5 with 50 pixels is taken; if that were still too tight, 1.0, 1.5 and so
  // on would follow.
  if (height * step / diff < 30) step = 5 * f;
  while (height * step / diff < 30) step += 5 * f;
  // The first tick is a multiple of the step, not below the minimum: for a minimum of 10.3 and a
  // step of 0.5, the truncation gives 10.0, which is moved up to 10.5. A result of zero or less
  // also moves up by one step.
  double first = step * std::trunc((linMin + c) / step);
  if (first < linMin || first < 0.0001) first += step;
  win.firstTick = first;
  win.tickStep = step;
  win.tickSpan = diff;
}

void CFxtChart::CalcAllAxisTicks() {
  m_nLabelHalf = 0;
  for (int w = 0; w < m_nWindows; ++w) CalcAxisTicks(w);
}

// ---- Date separators.

void CFxtChart::CalcDateGridLines() {
  // Collects the x positions of the vertical grid lines, either at fixed bar distances or where
  // the calendar unit changes. Going by the test below, XHidden switches the lines on; without it
  // they appear for the 1-minute, 5-minute and second periods, or during an interval selection.
  m_DateGridX.clear();
  const BarRecord* bars = Bars();
  const int first = m_nFirst, count = std::min(m_nShown, m_nLoaded - m_nFirst);
  if (!bars || count <= 0 || first < 0) return;
  const bool fine = m_nPeriod == kPeriodMin1 || m_nPeriod == kPeriodMin5 || IsSecondPeriod(m_nPeriod);
  if (!UserSettings.XHidden && !fine && !InIntervalSelection()) return;
  std::vector<int> xs;
  const bool fixed = UserSettings.XHidden && UserSettings.BeFixedXAxis;
  if (fixed) {
    // Counts back from the last bar but one, so the lines keep their distance to the right end.
    // With 100 bars and a spacing of 20, the bars are 98, 78, 58, 38 and 18; they are then
    // reversed, because the spacing filter below expects x to rise.
    const int every = std::max<int>(UserSettings.FixedXAxisNum, 5);
    if (count > every)
      for (int k = count - 2; k >= 0; k -= every) xs.push_back(VisX(k));
    std::reverse(xs.begin(), xs.end());
  } else {
    const bool ifAxis = m_nPeriod == kPeriodDay && UserSettings.HasIFAxis &&
                        (!m_bExtSecurity || (m_nMarket == 47 && m_pStock && std::strncmp(m_pStock->Code, "IF", 2) == 0));
    // Two neighbouring bars with different keys have a separator between them: the hour, the day,
    // the month, or the year for periods longer than a day.
    auto key = [&](int i) -> long long {
      const BarRecord& b = bars[i];
      if (IsSecondPeriod(m_nPeriod)) return (long long)b.lDate / 3600;   // the hour
      if (IsMinutePeriod(m_nPeriod)) return b.t.wDate;
      if (m_nPeriod == kPeriodDay) return b.lDate / 100;
      return b.lDate / 10000;
    };
    for (int k = 0; k < count; ++k) {
      const int i = first + k;
      // The first loaded bar has no predecessor to compare with.
      if (i == 0) continue;
      bool mark;
      if (ifAxis) {
        const LONG expiry = ThirdFriday(bars[i].lDate);
        // Marks the first bar on or after the month's third Friday, even when that Friday has no
        // bar. With an expiry of 20240119 and bars on the 18th and 22nd, the 22nd is marked; the
        // 23rd is not, as the bar before it is already past the expiry.
        mark = bars[i].lDate >= expiry && (bars[i - 1].lDate / 100 != bars[i].lDate / 100 || bars[i - 1].lDate < expiry);
      } else {
        mark = key(i) != key(i - 1);
      }
      if (mark) xs.push_back(VisX(k));
    }
  }
  // Far enough left that the first line passes the 30-pixel test, yet halved so that x - last
  // can't overflow.
  int last = INT_MIN / 2;
  for (int x : xs) {
    if (x - last <= 30 || (fixed && x <= 30)) continue;
    m_DateGridX.push_back(x);
    last = x;
  }
}

// ---- The date strip.

FxtAxisMarks CFxtChart::DateAxisMarks() const {
  // Builds the strip's labels and ticks without painting, in pixels from the chart's left edge. A
  // mark is considered where the key changes: every five-minute block for second periods, every
  // minute for minute periods, and every month for the others.
  FxtAxisMarks m;
  const BarRecord* bars = Bars();
  const int width = m_Rect.right - m_Rect.left;
  const int first = m_nFirst, count = std::min(m_nShown, m_nLoaded - m_nFirst);
  if (NoDateStrip(m_nStyle) || width < m_nBand || !bars || count <= 0 || first < 0) return m;
  const bool hidden = g_FxtShared.bDatesHidden != 0;
  const bool second = IsSecondPeriod(m_nPeriod), minute = IsMinutePeriod(m_nPeriod);
  // near is the room at the left kept for the leading date, and apart is the least distance
  // between two marks. Times such as 09:30 are wider than a month number, so both are larger for
  // them.
  const int near = second || minute ? 60 : 40, apart = second || minute ? 65 : 25;
  auto dateOf = [&](int i) -> LONG {
    const BarRecord& b = bars[i];
    if (second) {
      LONG date = 0, sec = 0;
      CDateTool::LongTimeToDate((DWORD)b.lDate, &date, &sec);
      return date;
    }
    return minute ? UnpackBarDate(b.t.wDate) : b.lDate;
  };
  auto minuteOf = [&](int i) -> int {
    const BarRecord& b = bars[i];
    if (!second) return b.t.wMinutes;
    LONG date = 0, sec = 0;
    CDateTool::LongTimeToDate((DWORD)b.lDate, &date, &sec);
    return (int)(sec / 60);
  };
  char text[48];
  long long lastKey = LLONG_MIN;
  int L = 0;
  const LONG firstDate = dateOf(first);
  for (int k = 0; k < count; ++k) {
    const int i = first + k, x = VisX(k);
    const long long key = second ? minuteOf(i) % 60 / 5 : minute ? minuteOf(i) : dateOf(i) / 100;
    if (key == lastKey) continue;
    // Stored before the distance test, so a month whose first bar is too close to the last mark is
    // skipped entirely and not labelled at some later bar of it.
    lastKey = key;
    // The leading label shows the first visible bar's date, whichever bar led here. Several keys
    // can change within this left part, so the text is compared to insert it once.
    if (x < near && !hidden) {
      if (second || minute)
        std::snprintf(text, sizeof text, "%02d月%02d日", (int)(firstDate / 100 % 100), (int)(firstDate % 100));
      else
        std::snprintf(text, sizeof text, "%04d年", (int)(firstDate / 10000));
      const std::string shown = ToTradStr(text);
      if (m.labels.empty() || m.labels.front().text != shown) m.labels.insert(m.labels.begin(), {VisX(0) + 1, shown});
    }
    // L starts at 0, so the first mark also keeps its distance from the left edge.
    if (x - L <= apart) continue;
    if (x > near) {
      if (!hidden) {
        if (second || minute)
          std::snprintf(text, sizeof text, "%02d:%02d", minuteOf(i) / 60, minuteOf(i) % 60);
        else
          std::snprintf(text, sizeof text, "%d", (int)(dateOf(i) / 100 % 100));
        m.labels.push_back({x + 1, text});
      }
    }
    // Three short ticks divide the stretch between two marks: from 100 to 200 they stand at 125,
    // 150 and 175. The first mark has no stretch before it.
    if (L > 0)
      for (int j = 1; j <= 3; ++j) m.ticks.push_back({L + (int)(j * (x - L) * 0.25 + 0.503), 3});
    if (x > near) m.ticks.push_back({x, kStripHeight});
    L = x;
  }
  return m;
}

std::string CFxtChart::DateCursorText(int cursorX) const {
  if (g_FxtShared.bDatesHidden) return "----";
  const BarRecord* bars = Bars();
  const int count = std::min(m_nShown, m_nLoaded - m_nFirst);
  int bar = -1;
  // A keyboard cursor names its bar directly as an index into the loaded bars, so the pointer
  // position doesn't matter then.
  if (m_bKeyCursor && m_nCursorBar >= 0 && m_nCursorBar < m_nLoaded) {
    bar = m_nCursorBar;
  } else if (bars && count > 0) {
    const double h = (m_dBody + m_dGap) * 0.5;
    for (int k = 0; k < count && bar < 0; ++k) {
      // Each bar's zone runs from the end of the previous zone to half a slot past its own centre
      // line. The zones join without gaps even if the pixel distances between bars vary; a cursor
      // right of the last zone finds no bar.
      const double lo = k == 0 ? VisX(0) - h : VisX(k - 1) + h;
      if (lo <= cursorX && cursorX < VisX(k) + h) bar = m_nFirst + k;
    }
  }
  if (!bars || bar < 0) return "--  ";
  static const char* const kDays[7] = {"日", "一", "二", "三", "四", "五", "六"};
  const BarRecord& b = bars[bar];
  char text[64];
  if (IsSecondPeriod(m_nPeriod)) {
    std::snprintf(text, sizeof text, "%s", FormatDayTime(b.lDate, FALSE));
  } else if (IsMinutePeriod(m_nPeriod)) {
    const LONG d = UnpackBarDate(b.t.wDate);
    std::snprintf(text, sizeof text, "%02d/%02u %02u:%02u", (int)(d / 100 % 100), (unsigned)(d % 100),
                  (unsigned)(b.t.wMinutes / 60), (unsigned)(b.t.wMinutes % 60));
  } else {
    const LONG d = b.lDate;
    std::snprintf(text, sizeof text, "%04u/%02u/%02u/%s", (unsigned)(d / 10000), (unsigned)(d / 100 % 100),
                  (unsigned)(d % 100), kDays[Weekday(d)]);
  }
  return ToTradStr(text);
}

// Paints the strip in a memory bitmap and copies it in one go, leaving out the price axis band at
// the right. The marks need loaded, ready data, but the cursor box doesn't.
void CFxtChart::DrawDateAxis(CDC* dc, int cursorX, int cursorY) {
  const int width = m_Rect.right - m_Rect.left, height = m_Rect.bottom - m_Rect.top;
  const int W = width - m_nBand;
  if (!dc || NoDateStrip(m_nStyle) || W <= 0) return;
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, W, kStripHeight)) return;
  CBitmap* old = mem.SelectObject(&bitmap);
  const CRect all(0, 0, W, kStripHeight);
  mem.FillSolidRect(&all, g_DrawToolkit.GetSchemeColor(kSlotBack));
  mem.SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(&mem, kAxisFont);
  const COLORREF line = g_DrawToolkit.GetSchemeColor(kSlotAxis);
  const COLORREF text = g_DrawToolkit.GetSchemeColor(kSlotAxisText);
  if (m_nLoaded > 0 && m_bDataReady) {
    const FxtAxisMarks marks = DateAxisMarks();
    for (const FxtAxisText& t : marks.labels) g_DrawToolkit.DrawString(&mem, t.pos, 1, text, t.text.c_str());
    for (const auto& [x, len] : marks.ticks) g_DrawToolkit.DrawLineEx(&mem, x, 0, x, len, line, PS_SOLID, 1);
  }
  if (cursorX >= 0 && cursorX < width && cursorY >= 0 && cursorY < height - kStripHeight) {
    const std::string label = DateCursorText(cursorX);
    const int tw = (int)mem.GetTextExtent(label.c_str(), (int)label.size()).cx + 1;
    // The box opens to the right of the cursor and flips to its left where it would run past the
    // strip.
    const int l = cursorX + tw > W ? cursorX - tw : cursorX;
    g_DrawToolkit.DrawLabelBox(&mem, l, 0, l + tw, kStripHeight, label.c_str(), kLabelBrush);
  }
  g_DrawToolkit.DrawLineEx(&mem, 0, 0, W, 0, line, PS_SOLID, 1);
  // The bottom line unless the tab strip is shown or the unit is embedded in a custom layout.
  if ((!m_bTabs && m_nLayoutFamily != 1) || m_nStyle == 120) g_DrawToolkit.DrawLineEx(&mem, 0, 15, W, 15, line, PS_SOLID, 1);
  g_DrawToolkit.RestoreFont(&mem, oldFont);
  dc->BitBlt(m_Rect.left, m_Rect.bottom - kStripHeight, W, kStripHeight, &mem, 0, 0, SRCCOPY);
  // The bitmap is destroyed before the memory DC, and GDI can't delete a bitmap that is still
  // selected, so the old one goes back in first.
  mem.SelectObject(old);
}

// ---- The price axes.

FxtAxisMarks CFxtChart::PriceAxisMarks(int w) {
  // Produces the labels, ticks and unit tag of one window in chart coordinates. It isn't const
  // because it also rewrites the window's grid rows. Reference values of a formula come before
  // everything else; after them the linear ticks apply, or the coordinate types of window 0.
  FxtAxisMarks m;
  if (w < 0 || w >= m_nWindows) return m;
  FxtWindow& win = m_Win[w];
  win.gridCount = 0;
  const FxtIndicator* head = win.ind[0];
  if (!head) return m;
  const bool compact = NoDateStrip(m_nStyle);
  const int half = m_nLabelHalf > 0 ? m_nLabelHalf : m_nRowHeight / 2;
  const int th = m_nTitleHeight;
  // Labels nearer than their own height would overlap, and a text repeating the previous one
  // (a range finer than the labels show) says nothing.
  const int labelGap = 2 * half;
  int lastY = INT_MIN / 2;
  std::string lastText;
  // Adds the label only if it fits wholly inside the window, is far enough from the last one
  // placed and has a new text. The return value tells the caller whether it was placed, which the
  // golden section needs for its second text.
  auto label = [&](int y, const std::string& t, int minGap) {
    if (!(y + half < win.rect.bottom && win.rect.top < y - half)) return false;
    if (std::abs(y - lastY) <= std::max(minGap, labelGap) || t == lastText) return false;
    m.labels.push_back({y, t});
    lastY = y;
    lastText = t;
    return true;
  };
  // Grid rows are kept relative to the top of the plot, and YHidden switches them on here. Further
  // rows are dropped once the array is full.
  auto record = [&](int y) {
    if (UserSettings.YHidden && y > win.plot.top && y <= win.plot.bottom && win.gridCount < kFxtGridLines)
      win.gridY[win.gridCount++] = (SHORT)(y - win.plot.top);
  };
  // Reference values of a formula.
  const tag_INDEXINFO* info = head->kind == kFxtTechnical && g_pCalcInterface
                                  ? g_pCalcInterface->GetIndexInfo(head->kind, head->number) : nullptr;
  if (info && (info->dwFlags & kFlagRefValues) && info->nRefLineNum > 0) {
    const int n = std::min<int>(info->nRefLineNum, 6);
    double top = 0;
    for (int r = 0; r < n; ++r) top = std::max(top, std::fabs((double)info->afRefLine[r]));
    // One divisor serves all the reference values, chosen from the largest of them: 20 and 80 stay
    // 20.00 and 80.00, while 250,000 gives 100,000 and the label 2.50.
    const double d = top >= 10000000 ? 10000000 : top >= 100000 ? 100000 : top >= 1000 ? 1000 : 1;
    char b[48];
    for (int r = 0; r < n; ++r) {
      bool mapped;
      const int y = ValueToY(w, info->afRefLine[r], 0, &mapped);
      if (!mapped) continue;
      std::snprintf(b, sizeof b, "%5.2f", info->afRefLine[r] / d);
      label(y, Trimmed(b), 0);
      record(y);
    }
    if (d > 1) m.tag = d == 1000 ? "X1000" : ToTradStr(d == 100000 ? "X10万" : "X1000万");
    // A window with reference values gets no regular ticks in addition.
    return m;
  }
  if (!win.ticksOn) return m;
  const int dec = m_nDecimals;
  const int div = win.labelDivisor;
  const int type = w == 0 ? m_nAxisMode : 0;
  const bool logAxis = w == 0 && m_bLogAxis == 1;
  if (w != 0 || (!logAxis && type == 0)) {
    // Linear: firstTick + i x tickStep over the span, middle labels and quarter ticks between.
    int prevY = 0, spacing = -1;
    double prevV = 0;
    for (int i = 0; i < kMaxTickLoops && win.tickStep > 0 && i * win.tickStep <= win.tickSpan; ++i) {
      const double v = win.firstTick + i * win.tickStep;
      const int y = ValueToY(w, v, 0);
      // The pixel distance of the first two ticks decides for the whole window whether labels fit
      // between them.
      if (i == 1 && spacing < 0) spacing = std::abs(y - prevY);
      if (y + th / 2 < win.rect.bottom && win.rect.top < y - th / 2 - 6) {
        label(y, ValueText(v, div, dec), 6);
        if (prevY > 0) {
          // From 200 to 160 the middle tick is at 180 and the quarter ticks at 190 and 170. A
          // prevY of 0 means there is no earlier tick to measure from.
          const int my = (prevY + y) / 2;
          if (spacing > 3 * th && (div == 0 || my < win.plot.bottom))
            label(my, ValueText((prevV + v) / 2, div, dec), 6);
          if (!compact) {
            m.ticks.push_back({my, 4});
            m.ticks.push_back({prevY + (y - prevY) / 4, 2});
            m.ticks.push_back({y - (y - prevY) / 4, 2});
          }
        }
        if (!compact) m.ticks.push_back({y, 6});
        record(y);
      }
      prevY = y;
      prevV = v;
    }
  } else if (const BarRecord* bars = Bars(); bars && m_nLoaded > 0) {
    // Window 0's coordinate types: geometric (1), equal parts (2), percentage (3), golden section
    // (4), or logarithmic on doubling steps (0).
    const double linMax = win.copyMax, linMin = win.copyMin, range = linMax - linMin;
    // The base from which the values are counted: the last visible bar's close for geometric
    // steps, the range's minimum for equal parts and golden section, and the first visible bar's
    // open otherwise. The floor of 0.0001 keeps the divisions by b valid.
    double b = type == 1   ? bars[std::clamp(m_nLast - 1, 0, m_nLoaded - 1)].fClose
               : type == 2 || type == 4 ? linMin
                                        : bars[std::clamp(m_nFirst, 0, m_nLoaded - 1)].fOpen;
    b = std::max(b, 0.0001);
    double s = type == 1 ? UserSettings.PerScale / 100.0
               : type == 2 ? range / (std::max(UserSettings.PerSect, 1) * b)
               : type == 4 ? 0.1 : 0.01;
    // Doubles the step until at most 20 fit in the range: with a base of 10 and a range of 6, 1%
    // would give 60 steps and 2% gives 30, so 4% is used, a step of 0.4.
    if (type == 0 || type == 3)
      for (int k = 0; k < 60 && range / (b * s) > 20; ++k) s *= 2;
    const double a = b * s;
    static const double kGolden[7] = {0, 19.1, 38.2, 50, 61.8, 80.9, 100};
    // On a logarithmic axis the window's maximum and minimum are compared as base-10 logarithms,
    // so the linear value must be converted before the end tests.
    auto scaled = [&](double v) { return logAxis ? std::log10(std::max(v, 0.0001)) : v; };
    if (a > 1e-9 && std::isfinite(a)) {
      int bLabelY = INT_MIN / 2, bTickY = INT_MIN / 2;
      // Pass 0 climbs from the base and pass 1 descends from it. Equal parts and golden section
      // start at the minimum, so they have nothing to do below it.
      for (int pass = 0; pass < (type == 2 || type == 4 ? 1 : 2); ++pass) {
        int lastTick = pass ? bTickY : INT_MIN / 2;
        // The downward pass measures its distances from the base's label again, not from the
        // topmost one.
        if (pass) lastY = bLabelY;
        // The small offset of 0.0002 keeps the 100% value just below the top of the range; exactly
        // at the maximum, the end test of the upward pass would drop it.
        double v = type == 4 ? linMin + range * kGolden[0] / 100 - 0.0002 : b;
        for (int counter = 0; counter < kMaxTickLoops; ++counter) {
          if (counter > 0 || pass == 1) {
            // The next value (pass 1 starts below b, which pass 0 labelled).
            if (type == 4) {
              if (counter >= 7) break;
              v = linMin + range * kGolden[counter] / 100 - 0.0002;
            } else if (type == 1) {
              // Geometric steps are relative to the last value: with a base of 10 and 10%, they go
              // 11, 12.1 upward and 9, 8.1 downward.
              v = pass ? v - v * s : v * (1 + s);
            } else {
              v = pass ? v - a : v + a;
            }
          }
          if (pass == 0 && win.maximum - scaled(v) <= 0.0001) break;
          if (pass == 1 && (v <= 0.0001 || scaled(v) - win.minimum <= 0.0001 || v - b * 0.01 <= 0.0001)) break;
          const int y = ValueToY(0, v, 0);
          if (y + th / 2 < win.rect.bottom && win.rect.top < y - th / 2 - 12) {
            char t[32];
            if (type == 3) {
              std::snprintf(t, sizeof t, "%5ld%%", RoundAway((v - b) * 100 / b));
              label(y, Trimmed(t), 12);
            } else if (label(y, ValueText(v, div, dec), 12) && type == 4 && counter % 3 != 0 && range > 0) {
              std::snprintf(t, sizeof t, "%4.1f%%", (v - b) * 100 / range);
              m.labels.push_back({y + m_nRowHeight - 3, Trimmed(t)});
            }
            if (pass == 0 && counter == 0) bLabelY = lastY;
          }
          // Ticks have their own minimum distance of more than 8 pixels, so a tick and its grid
          // row can exist where the label was left out.
          if (std::abs(y - lastTick) > 8) {
            m.ticks.push_back({y, 6});
            record(y);
            lastTick = y;
            if (pass == 0 && counter == 0) bTickY = y;
          }
        }
      }
    }
  }
  if (div != 0) m.tag = DivisorTag(div);
  return m;
}

// Besides the text, this stores the value under the cursor in the chart and the price on window
// 0's scale in the shared state, whichever window the cursor is in. Divided values are truncated
// here, while the axis labels are rounded: 256,789 with a divisor of 10 shows 25678.
std::string CFxtChart::PriceCursorText(int w, int cursorY) {
  if (w < 0 || w >= m_nWindows) return std::string();
  const double v = YToValue(w, cursorY);
  m_fCursorValue = (float)v;
  g_FxtShared.dCursorPrice = YToValue(0, cursorY);
  char b[48];
  const int div = m_Win[w].labelDivisor;
  if (div > 0) std::snprintf(b, sizeof b, "%ld", (long)(v / div));
  else if (m_nDecimals >= 3) std::snprintf(b, sizeof b, "%6.3f", v);
  else if (m_pStock && m_pStock->fPrevClose >= 900) std::snprintf(b, sizeof b, "%6.1f", v);
  else std::snprintf(b, sizeof b, "%6.2f", v);
  return b;
}

// The marks are in chart coordinates and the bitmap starts at the chart's top, so top is taken off
// each y before drawing.
void CFxtChart::DrawPriceAxis(CDC* bitmap, int w, int cursorX, int cursorY) {
  const FxtWindow& win = m_Win[w];
  const int top = m_Rect.top;
  const FxtAxisMarks marks = PriceAxisMarks(w);
  const COLORREF line = g_DrawToolkit.GetSchemeColor(kSlotAxis);
  const COLORREF text = g_DrawToolkit.GetSchemeColor(kSlotAxisText);
  const int half = m_nLabelHalf;
  for (const FxtAxisText& t : marks.labels)
    g_DrawToolkit.DrawStringRight(bitmap, 0, t.pos - top - half, text, m_nBand - 2, t.text.c_str());
  for (const auto& [y, len] : marks.ticks)
    g_DrawToolkit.DrawLineEx(bitmap, 1, y - top, len, y - top, line, PS_SOLID, 1);
  if (!marks.tag.empty()) {
    const int tw = (int)bitmap->GetTextExtent(marks.tag.c_str(), (int)marks.tag.size()).cx;
    const CRect box(1, win.plot.bottom - 2 - m_nRowHeight - top, std::min(tw + 5, m_nBand - 1),
                    win.plot.bottom - 2 - top);
    g_DrawToolkit.DrawFrameRect(bitmap, &box, line, PS_SOLID, 1);
    g_DrawToolkit.DrawString(bitmap, box.left + 2, box.top + 1, text, marks.tag.c_str());
  }
  // The quote box at the top of window 0's axis, for a security the unit base gives one.
  if (w == 0) {
    // Emptied first, so the rectangle never outlives the box. It is kept in chart coordinates,
    // unlike the drawing call, which is relative to the bitmap.
    m_rcQuoteBox.SetRectEmpty();
    if (g_FxtShared.bQuoteBox && m_bQuoteBox && m_Quote.fPrevClose > 0.0001f) {
      m_rcQuoteBox.SetRect(m_Rect.right - m_nBand, win.plot.top, m_Rect.right,
                           win.plot.top + 8 * m_nRowHeight + 14);
      DrawQuoteBox(bitmap, 1, win.plot.top - top, m_nRowHeight, m_nBand, m_nDecimals, &m_Quote);
    }
  }
  if (cursorX >= 0 && cursorX < win.plot.right && cursorY >= win.plot.top && cursorY <= win.plot.bottom) {
    const std::string value = PriceCursorText(w, cursorY);
    // The box stands on the cursor's row, with its 16 pixels above it.
    g_DrawToolkit.DrawLabelBox(bitmap, 0, cursorY - 16 - top, m_nBand, cursorY - top, value.c_str(), kLabelBrush);
  }
}

void CFxtChart::DrawPriceAxes(CDC* dc, int cursorX, int cursorY) {
  const bool compact = NoDateStrip(m_nStyle);
  const int width = m_Rect.right - m_Rect.left;
  const int H = (m_Rect.bottom - m_Rect.top) - (compact ? 0 : kStripHeight);
  if (!dc || m_nBand <= 0 || H <= 0 || width < m_nBand) return;
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, m_nBand, H)) return;
  CBitmap* old = mem.SelectObject(&bitmap);
  const CRect all(0, 0, m_nBand, H);
  mem.FillSolidRect(&all, g_DrawToolkit.GetSchemeColor(kSlotBack));
  mem.SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(&mem, kAxisFont);
  // Measured with the axis font already selected and before any window is drawn, because the
  // labels are centred on their ticks with it. A text height of 14 gives 7.
  if (m_nLabelHalf == 0) m_nLabelHalf = (int)(mem.GetTextExtent("Test", 4).cy * 0.5 + 0.503);
  const COLORREF line = g_DrawToolkit.GetSchemeColor(kSlotAxis);
  const bool shown = m_nLoaded > 0 && m_bDataReady;
  for (int w = 0; w < m_nWindows; ++w) {
    const FxtWindow& win = m_Win[w];
    const int y = win.rect.top - m_Rect.top;
    if (!compact) g_DrawToolkit.DrawLineEx(&mem, 0, y, m_nBand, y, line, PS_SOLID, 1);
    if (!shown) continue;
    // Cleared here as well, so a window without a first entry shows no grid rows from an earlier
    // drawing.
    m_Win[w].gridCount = 0;
    if (win.ind[0]) DrawPriceAxis(&mem, w, cursorX, cursorY);
  }
  g_DrawToolkit.DrawLineEx(&mem, 0, 0, 0, H, line, PS_SOLID, 1);
  if (compact) g_DrawToolkit.DrawLineEx(&mem, 0, 0, m_nBand, 0, line, PS_SOLID, 1);
  if (m_nWindows > 1 && !compact && m_nStyle != 120) {
    // No window selected frames the last one.
    const int sel = m_nSelWindow < 0 || m_nSelWindow >= m_nWindows ? m_nWindows - 1 : m_nSelWindow;
    const FxtWindow& win = m_Win[sel];
    const CRect frame(1, win.rect.top - m_Rect.top + 1, m_nBand - 1, win.rect.bottom - m_Rect.top - 1);
    g_DrawToolkit.DrawFrameRect(&mem, &frame, line, PS_SOLID, 1);
  }
  g_DrawToolkit.RestoreFont(&mem, oldFont);
  dc->BitBlt(m_Rect.left + width - m_nBand, m_Rect.top, m_nBand, H, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

// Uses the rows noted by the last PriceAxisMarks call and the x positions from CalcDateGridLines.
// The vertical lines need no setting test here, since that function leaves the list empty when
// they are off.
void CFxtChart::DrawGridLines(CDC* dc, int w) {
  if (!dc || w < 0 || w >= m_nWindows) return;
  const FxtWindow& win = m_Win[w];
  const RECT local = LocalRect(w);
  const COLORREF colour = g_DrawToolkit.GetSchemeColor(kSlotAxis);
  if (UserSettings.YHidden)
    for (int i = 0; i < win.gridCount; ++i) g_DrawToolkit.DrawDotLine(dc, 0, win.gridY[i], local.right, win.gridY[i], colour);
  for (int x : m_DateGridX) g_DrawToolkit.DrawDotLine(dc, x, 0, x, local.bottom, colour);
}
