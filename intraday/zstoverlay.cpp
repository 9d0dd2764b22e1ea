// The intraday drawers' shared geometry and the four Level-2 lower-area drawers.
#include "intraday/zstoverlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "datastore/classify/fundflow.h"
#include "toolkit/drawtoolkit.h"

namespace {

// Turns record arrays into GDI lines, bars and columns inside one chart area. A caller sets the
// rectangle, the slots and a value range, hands over the records through OnMessage, then calls
// Draw, which relies on all of that state. RecordX supplies every horizontal position and MapY the
// vertical one for line and bar values, while DrawDrive scales its columns by itself. The ranged
// drawers run Precheck before touching records, and each drawer puts the device context's earlier
// pen back at the end.
constexpr double kMinSpan = 0.9999;

}  // namespace

// ---- CZstOverlay.

LRESULT CZstOverlay::OnMessage(WPARAM, LPARAM) { return 0; }
int CZstOverlay::Query() { return 0; }
int CZstOverlay::Draw(CDC*, int) { return 0; }

void CZstOverlay::SetRect(int left, int width, int top, int height) {
  m_nLeft = left;
  m_nWidth = std::max(width, 0);
  m_nTop = top;
  m_nHeight = std::max(height, 0);
  m_Clip = RECT{left, top, left + m_nWidth, top + m_nHeight};
}

// Call this after SetRect, which overwrites the clip rectangle with the whole area.
void CZstOverlay::SetClipRect(int left, int top, int right, int bottom) {
  m_Clip = RECT{left, top, right, bottom};
}

void CZstOverlay::SetSlots(int slotCount, int slotOffset, int firstIndex) {
  m_nSlots = slotCount;
  m_nSlotOffset = slotOffset;
  m_nFirst = firstIndex;
}

// The + 1 places a record at the right edge of its slot: with left 10, width 480, 240 slots and
// zero offset and first index, record 0 is at 12 and record 239 at 490, the area's right edge. The
// product is taken in 64 bits so that a large width times index cannot overflow.
int CZstOverlay::RecordX(int i) const {
  if (m_nSlots <= 0) return m_nLeft;
  return m_nLeft + (int)((long long)m_nWidth * (m_nSlotOffset + i - m_nFirst + 1) / m_nSlots);
}

// Larger values give smaller y: with top 100, height 200 and range 0 to 10, value 10 maps to 100,
// 5 to 200 and 0 to 300. Values outside the range are not clamped and land outside the area. The
// span test also keeps the division away from zero.
int CZstOverlay::MapY(double value, double maximum, double minimum) const {
  if (maximum - minimum < kMinSpan) return Bottom();
  return (int)(m_nTop + m_nHeight - (value - minimum) * m_nHeight / (maximum - minimum));
}

void CZstOverlay::Bar(CDC* dc, int x, int y, COLORREF color) const {
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(x, y);
  dc->LineTo(x, Middle());
  // The old pen goes back before the local one is destroyed, since a GDI pen must not be deleted
  // while selected.
  dc->SelectObject(old);
}

namespace {

// Segments from record first + 1 on: (x of i - 1, y of its value) to (x of i, y of its value),
// with a toolkit pen.
template <class Value, class Y>
void Segments(CDC* dc, const CZstOverlay& o, int count, int pen, Value value, Y y) {
  CPen* old = g_DrawToolkit.SelectPen(dc, pen);
  for (int i = o.m_nFirst + 1; i < count; ++i) {
    // A negative first index would otherwise read record -1.
    if (i < 1) continue;
    dc->MoveTo(o.RecordX(i - 1), y(value(i - 1)));
    dc->LineTo(o.RecordX(i), y(value(i)));
  }
  g_DrawToolkit.RestorePen(dc, old);
}

void ZeroLine(CDC* dc, const CZstOverlay& o, int y) {
  g_DrawToolkit.DrawLineEx(dc, o.m_nLeft, y, o.m_nLeft + o.m_nWidth, y,
                           g_DrawToolkit.GetSchemeColor(1), PS_SOLID, 1);
}

double F(const L2FlowStat& r, int k) { return GetFundFlowValue(&r, k); }

}  // namespace

// ---- CZstRangedOverlay.

void CZstRangedOverlay::SetRange(double maximum, double minimum, int areaType) {
  const int s = Slot(areaType);
  if (s < 0) return;
  m_dRange[s][0] = maximum;
  m_dRange[s][1] = minimum;
}

int CZstRangedOverlay::ValueToY(double value, int areaType) const {
  const int s = Slot(areaType);
  return s < 0 ? Bottom() : MapY(value, m_dRange[s][0], m_dRange[s][1]);
}

// The order matters: the slot is tested before the range is read, because slot -1 would index
// outside m_dRange. An area type not served therefore yields 1, while a range that is too narrow
// yields 0. A first index at or past the count also yields 1, which leaves callers a chance to do
// work that doesn't depend on visible records.
int CZstRangedOverlay::Precheck(CDC* dc, const void* recs, int count, int areaType) const {
  if (!dc || !recs || count <= 0 || m_nSlots <= 0) return 0;
  const int s = Slot(areaType);
  if (s < 0) return 1;
  if (m_dRange[s][0] - m_dRange[s][1] < kMinSpan) return 0;
  return m_nFirst >= count ? 1 : -1;
}

// ---- CZstBidAskOverlay.

LRESULT CZstBidAskOverlay::OnMessage(WPARAM wparam, LPARAM lparam) {
  // The array is kept by pointer and not copied, so it must outlive every later Draw or be
  // replaced by another message.
  m_pRecs = reinterpret_cast<const AuxSeriesRec*>(wparam);
  m_nCount = (int)lparam;
  return 1;
}

void CZstBidAskOverlay::SetRange(double maximum, double minimum, int) {
  m_dMax = maximum;
  m_dMin = minimum;
}

int CZstBidAskOverlay::ValueToY(double value, int) const { return MapY(value, m_dMax, m_dMin); }

int CZstBidAskOverlay::Draw(CDC* dc, int) {
  if (!dc || !m_pRecs || m_nCount <= 0 || m_nSlots <= 0 || m_dMax - m_dMin < kMinSpan) return 0;
  const AuxSeriesRec* r = m_pRecs;
  auto y = [&](double v) { return ValueToY(v, 10); };
  CPen* previous = dc->GetCurrentPen();
  Segments(dc, *this, m_nCount, 10, [&](int i) { return (double)r[i].dwBidTotal; }, y);
  Segments(dc, *this, m_nCount, 11, [&](int i) { return (double)r[i].dwAskTotal; }, y);
  for (int i = std::max(m_nFirst, 0); i < m_nCount; ++i) {
    // Halving each total first makes the subtraction run in floating point, so a larger ask total
    // gives a negative v.
    const double v = r[i].dwBidTotal * 0.5 - r[i].dwAskTotal * 0.5;
    // With a minimum of 0, adding half the maximum puts a zero difference at mid-height, where Bar
    // ends. For maximum 1000, bid 600 and ask 200, v is 200 and the bar starts at the level of
    // 700.
    Bar(dc, RecordX(i), y(v + m_dMax * 0.5), g_DrawToolkit.GetSchemeColor(v > 0 ? 3 : 6));
  }
  if (previous) dc->SelectObject(previous);
  return 1;
}

// ---- CZstCancelOverlay.

LRESULT CZstCancelOverlay::OnMessage(WPARAM wparam, LPARAM lparam) {
  m_pRecs = reinterpret_cast<const AuxSeriesRec*>(wparam);
  m_nCount = (int)lparam;
  return 1;
}

int CZstCancelOverlay::Draw(CDC* dc, int areaType) {
  const int pre = Precheck(dc, m_pRecs, m_nCount, areaType);
  if (pre >= 0) return pre;
  const int s = Slot(areaType);
  const AuxSeriesRec* r = m_pRecs;
  auto y = [&](double v) { return ValueToY(v, areaType); };
  CPen* previous = dc->GetCurrentPen();
  if (areaType == 11) {
    // Record 0's order increases never show: the segment ending at record 1 is flat.
    auto line = [&](COLORREF colour, auto value) {
      CPen pen(PS_SOLID, 1, colour);
      CPen* old = dc->SelectObject(&pen);
      for (int i = std::max(m_nFirst + 1, 1); i < m_nCount; ++i) {
        dc->MoveTo(RecordX(i - 1), y(value(i == 1 ? 1 : i - 1)));
        dc->LineTo(RecordX(i), y(value(i)));
      }
      dc->SelectObject(old);
    };
    line(g_DrawToolkit.GetSchemeColor(12), [&](int i) { return (double)r[i].fBuyOrderAdd; });
    // Sell values are negated so that they plot on the opposite side of zero from the buy values,
    // as do the sell bars below.
    line(g_DrawToolkit.GetSchemeColor(13), [&](int i) { return -(double)r[i].fSellOrderAdd; });
    for (int i = std::max(m_nFirst, 0); i < m_nCount; ++i) {
      Bar(dc, RecordX(i), y(r[i].fBuyCancel), g_DrawToolkit.GetSchemeColor(3));
      Bar(dc, RecordX(i), y(-(double)r[i].fSellCancel), g_DrawToolkit.GetSchemeColor(4));
    }
  } else {
    // Running sums from the first index, the first point the first record's own value.
    std::vector<double> buy((size_t)m_nCount, 0), sell((size_t)m_nCount, 0);
    // The sums restart at the first visible record, so scrolling changes the curve. Entries before
    // it stay 0 and are not read, because Segments begins with the pair first and first + 1.
    double sb = 0, ss = 0;
    for (int i = std::max(m_nFirst, 0); i < m_nCount; ++i) {
      sb += r[i].fBuyCancel;
      ss += r[i].fSellCancel;
      buy[(size_t)i] = sb;
      sell[(size_t)i] = ss;
    }
    Segments(dc, *this, m_nCount, 10, [&](int i) { return buy[(size_t)i]; }, y);
    Segments(dc, *this, m_nCount, 11, [&](int i) { return sell[(size_t)i]; }, y);
  }
  if (previous) dc->SelectObject(previous);
  return 1;
}

// ---- CZstCauseOverlay.

LRESULT CZstCauseOverlay::OnMessage(WPARAM wparam, LPARAM lparam) {
  m_pRecs = reinterpret_cast<L2FlowStat*>(wparam);
  m_nCount = (int)lparam;
  return 1;
}

int CZstCauseOverlay::Draw(CDC* dc, int areaType) {
  const int pre = Precheck(dc, m_pRecs, m_nCount, areaType);
  // Unlike the other ranged drawers, this one goes on when the result is 1, so the repair below
  // still runs when the first index lies past the last record.
  if (pre == 0) return 0;
  const int s = Slot(areaType);
  if (s < 0) return 1;
  // A minute without a price takes the minute before it (record 0 is never repaired).
  for (int i = 1; i < m_nCount; ++i) {
    float price;
    // The field's bytes are copied into a float as they are, with no numeric conversion.
    std::memcpy(&price, &m_pRecs[i].fValue6, sizeof price);
    // The whole record is copied, not just the price. Going upwards carries a value across longer
    // gaps: if records 5 and 6 have no price, 5 takes 4 and then 6 takes the repaired 5. The
    // change stays in the caller's array.
    if (price < 0.0001f) m_pRecs[i] = m_pRecs[i - 1];
  }
  if (m_nFirst >= m_nCount) return 1;
  const L2FlowStat* r = m_pRecs;
  const double mx = m_dRange[s][0], mn = m_dRange[s][1];
  auto y = [&](double v) { return ValueToY(v, areaType); };
  CPen* previous = dc->GetCurrentPen();
  auto buy = [&](int i) { return areaType == 8 ? F(r[i], 0) : F(r[i], 12) + F(r[i], 14); };
  auto sell = [&](int i) { return areaType == 8 ? F(r[i], 1) : F(r[i], 13) + F(r[i], 15); };
  Segments(dc, *this, m_nCount, 10, buy, y);
  Segments(dc, *this, m_nCount, 11, sell, y);
  for (int i = std::max(m_nFirst, 0); i < m_nCount; ++i) {
    const double d = buy(i) - sell(i);
    // Area 8 shows a positive difference in colour 6, area 9 in colour 3.
    const int slot = areaType == 8 ? (d > 0 ? 6 : 3) : (d > 0 ? 3 : 6);
    // Adding both limits and halving centres the bar: a zero difference falls on the middle of the
    // range, and a difference equal to the full span reaches the top. With range 0 to 100, buy 70
    // and sell 30, the value is (40 + 100) / 2 = 70.
    Bar(dc, RecordX(i), y((d + mx + mn) / 2), g_DrawToolkit.GetSchemeColor(slot));
  }
  if (previous) dc->SelectObject(previous);
  return 1;
}

// ---- CZstFundOverlay.

LRESULT CZstFundOverlay::OnMessage(WPARAM wparam, LPARAM lparam) {
  m_pRecs = reinterpret_cast<const L2FlowStat*>(wparam);
  m_nCount = (int)lparam;
  return 1;
}

// Draws per-record increases as stacked columns around the middle, then three difference lines on
// top in the range of area 5. The columns use their own scale, so their heights can't be compared
// with the lines.
void CZstFundOverlay::DrawDrive(CDC* dc) {
  const L2FlowStat* r = m_pRecs;
  const int first = std::max(m_nFirst, 0);
  const int n = m_nCount - first;
  struct Step {
    double a, b, c, d;
  };
  std::vector<Step> inc((size_t)std::max(n, 0));
  auto sums = [&](int i) {
    return Step{F(r[i], 42) + F(r[i], 44), F(r[i], 46) + F(r[i], 48), F(r[i], 43) + F(r[i], 45),
                F(r[i], 47) + F(r[i], 49)};
  };
  // Falls and changes smaller than 1000 count as nothing: -5000 and 999 become 0, while 1500
  // stays.
  auto counted = [](double v) { return v < -0.0001 || std::fabs(v) < 1000 ? 0.0 : v; };
  // From record 0 the baseline is zero, so its full sums count as an increase. Otherwise the
  // baseline is the first visible record itself, whose own column is therefore empty.
  Step prev = first == 0 ? Step{0, 0, 0, 0} : sums(first);
  double most = 0;
  for (int j = 0; j < n; ++j) {
    const Step now = sums(first + j);
    Step& d = inc[(size_t)j];
    d = Step{counted(now.a - prev.a), counted(now.b - prev.b), counted(now.c - prev.c),
             counted(now.d - prev.d)};
    // One maximum serves both directions, so columns above and below the middle share a scale.
    most = std::max({most, d.a + d.b, d.c + d.d});
    prev = now;
  }
  // With no counted increase the division below would be by zero, so the columns are skipped and
  // the lines are still drawn.
  if (most > 0.0001) {
    const double mid = m_nTop + m_nHeight * 0.5, scale = m_nHeight * 0.5 / most;
    for (int j = 0; j < n; ++j) {
      const Step& d = inc[(size_t)j];
      const int x = RecordX(first + j), l = std::max(x - 2, 0);
      // The b part sits next to the middle and a is stacked beyond it. With height 200 and most
      // 5000 the scale is 0.02, so b = 2000 and a = 3000 end 40 and 100 pixels above the middle,
      // the latter at the area's top.
      const int up1 = (int)(mid - d.b * scale), up2 = (int)(mid - (d.b + d.a) * scale);
      const int dn1 = (int)(mid + d.d * scale), dn2 = (int)(mid + (d.d + d.c) * scale);
      dc->FillSolidRect(CRect(l, up1, x, (int)mid), RGB(255, 150, 50));
      dc->FillSolidRect(CRect(l, up2, x, up1), g_DrawToolkit.GetSchemeColor(3));
      dc->FillSolidRect(CRect(l, (int)mid, x, dn1), RGB(110, 200, 90));
      dc->FillSolidRect(CRect(l, dn1, x, dn2), g_DrawToolkit.GetSchemeColor(4));
    }
  }
  ZeroLine(dc, *this, ValueToY(0, 5));
  auto y = [&](double v) { return ValueToY(v, 5); };
  Segments(dc, *this, m_nCount, 10, [&](int i) { return F(r[i], 40) - F(r[i], 41); }, y);
  Segments(dc, *this, m_nCount, 11,
           [&](int i) { return F(r[i], 42) + F(r[i], 44) - F(r[i], 43) - F(r[i], 45); }, y);
  Segments(dc, *this, m_nCount, 13,
           [&](int i) { return F(r[i], 46) + F(r[i], 48) - F(r[i], 47) - F(r[i], 49); }, y);
}

int CZstFundOverlay::Draw(CDC* dc, int areaType) {
  const int pre = Precheck(dc, m_pRecs, m_nCount, areaType);
  if (pre >= 0) return pre;
  const int s = Slot(areaType);
  const L2FlowStat* r = m_pRecs;
  auto y = [&](double v) { return ValueToY(v, areaType); };
  CPen* previous = dc->GetCurrentPen();
  if (areaType == 5) {
    DrawDrive(dc);
  } else if (areaType == 6) {
    ZeroLine(dc, *this, y(0));
    // Each pass takes an adjacent pair of values and the next pen: g = 0 draws value 42 minus 43
    // with pen 11, g = 3 draws 48 minus 49 with pen 14.
    for (int g = 0; g < 4; ++g)
      Segments(dc, *this, m_nCount, 11 + g,
               [&](int i) { return F(r[i], 42 + 2 * g) - F(r[i], 43 + 2 * g); }, y);
  } else {
    const double mx = m_dRange[s][0], mn = m_dRange[s][1];
    auto buy = [&](int i) { return F(r[i], 30) + F(r[i], 32); };
    auto sell = [&](int i) { return F(r[i], 31) + F(r[i], 33); };
    Segments(dc, *this, m_nCount, 10, buy, y);
    Segments(dc, *this, m_nCount, 11, sell, y);
    for (int i = std::max(m_nFirst, 0); i < m_nCount; ++i) {
      const double e = buy(i) - sell(i);
      Bar(dc, RecordX(i), y((e + mx + mn) / 2), g_DrawToolkit.GetSchemeColor(e > 0 ? 3 : 6));
    }
  }
  if (previous) dc->SelectObject(previous);
  return 1;
}
