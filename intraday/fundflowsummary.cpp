// The fund-flow summary of the compact tick panels: the figures from the level-2 flow record and
// the statistics record, and the text or bar rows above the ticks.
#include "intraday/fundflowsummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/marks.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/fundflow.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawtoolkit.h"

int g_bFundFlowBars = 0;

namespace {

constexpr int kRowStep = 19;

bool Shown(double v) { return std::fabs(v) > 0.0001; }

COLORREF Scheme(int slot) { return g_DrawToolkit.GetSchemeColor(slot); }
// Colours a figure by its sign, as a price compared with a reference of 0.
COLORREF ValueColor(double v) { return GetPriceColor(static_cast<float>(v), 0, FALSE, 2); }

void Label(CDC* dc, int x, int y, const char* gb) {
  g_DrawToolkit.TextOutAlignF(dc, x, y, Scheme(9), 0, "%s", ToTradStr(gb));
}

// A value right-aligned in the panel's last third.
void Value(CDC* dc, int W, int y, double v, const std::string& text) {
  g_DrawToolkit.TextOutAlignF(dc, 2 * W / 3 + 2, y, ValueColor(v), W / 3 - 3, "%s", ToTradStr(text.c_str()));
}

void Line(CDC* dc, int W, int y) {
  CPen* op = g_DrawToolkit.SelectPen(dc, 0);
  dc->MoveTo(0, y);
  dc->LineTo(W, y);
  g_DrawToolkit.RestorePen(dc, op);
}

}  // namespace

// Net and block inflow are inflow keys less outflow keys of the flow record. The rate is the net
// as a percentage of the circulating value: 2 million on 400 million gives 0.5. A base of 1 or
// less gives 0, so a security without share figures causes no division by zero.
FundFlowFigures ComputeFundFlowFigures(const StockInfo* s, const L2FlowStat& flow,
                                       const StockStatInfo* stat, const CurrQuote& quote, int days) {
  FundFlowFigures f;
  const auto F = [&flow](int k) { return GetFundFlowValue(&flow, k); };
  f.net = F(40) - F(41);
  f.block = F(44) + F(42) - F(43) - F(45);
  const double base = GetCirculatingValue(s, stat, &quote);
  f.rate = base > 1 ? f.net * 100 / base : 0;
  f.amount = quote.fAmount;
  // The counts at offsets 46 and 48 of the record.
  f.inCount = flow.wCountM[0];
  f.outCount = flow.wCountM[1];
  if (days > 0) {
    // The items start at zero. Without a statistics record they stay so, and amountDays is then
    // today's amount alone.
    FlowPeriodItem items[3] = {};
    if (stat) GetStatFlowItems(*stat, items);
    const int which = days == 3 ? 0 : days == 5 ? 1 : 2;
    // Each period owns six consecutive keys. Five days gives `which` 1 and keys 66 to 71: the
    // first pair makes the net, the other four the block inflow.
    const int m = 60 + 6 * which;
    const auto L = [&](int k) { return GetFundFlowValueLive(&flow, items, k); };
    f.days = days;
    f.netDays = L(m) - L(m + 1);
    f.blockDays = L(m + 4) + L(m + 2) - L(m + 3) - L(m + 5);
    f.amountDays = static_cast<double>(items[which].fAmount) + quote.fAmount;
  }
  return f;
}

int DrawFundFlowSummary(CDC* dc, int W, const FundFlowFigures& f, const FundFlowLook& look, RECT* area) {
  if (!dc) return 0;
  if (look.text) {
    // The counts of an index are not tested here, so they alone do not bring up the summary.
    if (!Shown(f.net) && !Shown(f.rate) && !Shown(f.block)) return 0;
    Label(dc, 3, 1, "净流入额");
    Label(dc, 3, 20, "净买率%");
    Label(dc, 3, 39, "大宗流入");
    const double values[3] = {f.net, f.rate, f.block};
    for (int r = 0; r < 3; ++r) Value(dc, W, 1 + r * kRowStep, values[r], FormatAmountSigned(values[r], 0));
    if (!look.index) {
      Line(dc, W, 57);
      // The returned y lies 3 below the separating line, in this layout and in the others.
      return 60;
    }
    Label(dc, 3, 58, "流入家数");
    Label(dc, W / 2 + 3, 58, "流出家数");
    // With both counts zero the labels stay and the numbers are left blank.
    if (f.inCount || f.outCount) {
      g_DrawToolkit.TextOutAlignF(dc, W / 6, 58, Scheme(3), W / 3 - 2, "%9u", f.inCount);
      g_DrawToolkit.TextOutAlignF(dc, 2 * W / 3 + 2, 58, Scheme(6), W / 3 - 2, "%9u", f.outCount);
    }
    Line(dc, W, 76);
    return 79;
  }
  // The bar summary: today's two rows, then the N-day rows.
  struct Row {
    // Each row carries the amount its percentage is taken from: today's for the first two, the
    // period's for the N-day rows.
    double value, base;
  } rows[4] = {{f.net, f.amount}, {f.block, f.amount}, {f.netDays, f.amountDays}, {f.blockDays, f.amountDays}};
  const bool multi = f.days > 0;
  const int count = multi ? 4 : 2;
  bool any = false;
  // Just the rows about to be drawn are tested, so without N-day figures the last two cannot bring
  // up the summary.
  for (int r = 0; r < count; ++r) any = any || Shown(rows[r].value);
  if (!any) return 0;
  if (area) *area = RECT{0, 1, W, 77};
  Label(dc, 3, 1, "净流入额");
  Label(dc, 3, 20, "大宗流入");
  if (multi) {
    char text[64];
    std::snprintf(text, sizeof text, "%d日净流入额", f.days);
    Label(dc, 3, 39, text);
    std::snprintf(text, sizeof text, "%d日大宗流入", f.days);
    Label(dc, 3, 58, text);
  }
  if (look.bars) {
    // `left` is where the bars start, to the right of the labels, and moves right for the longer
    // N-day ones. `most` is the longest bar: W 240 without N-day rows gives min(60, 70) = 60,
    // which leaves the rest of the width to the figures.
    int left = 70, most = std::min(W - 180, 70);
    if (multi && (f.days == 3 || f.days == 5)) left = 95, most = std::min(W - 200, 70);
    else if (multi) left = 102, most = std::min(W - 210, 70);
    // A panel too narrow for bars draws none rather than bars pointing the wrong way.
    most = std::max(most, 0);
    double scale = 0;
    // The rows share one scale, so their bars can be compared. With `most` 60, values of 300 and
    // -150 give lengths 60 and -30. Both bars run rightwards from `left`, and the colour tells
    // inflow from outflow.
    for (int r = 0; r < count; ++r) scale = std::max(scale, std::fabs(rows[r].value));
    if (scale > 0.0001) {
      for (int r = 0; r < count; ++r) {
        const int y = 1 + r * kRowStep;
        const int length = static_cast<int>(most * rows[r].value / scale);
        if (length > 0) dc->FillSolidRect(left, y + 4, length, 7, Scheme(3));
        else if (length < 0) dc->FillSolidRect(left, y + 4, -length, 7, Scheme(6));
        else dc->FillSolidRect(left, y + 4, 1, 7, ValueColor(rows[r].value));
      }
    }
  }
  for (int r = 0; r < count; ++r) {
    const double v = rows[r].value;
    std::string text = FormatAmountSigned(v, 0);
    // Today's amount is part of both bases, so this one test guards the division in all rows. An
    // inflow of 30 on an amount of 600 adds 5%.
    if (f.amount > 0.0001) {
      char pct[64];
      std::snprintf(pct, sizeof pct, r == 0 ? "  %2.0f%%" : "  %2.f%%", v * 100 / rows[r].base);
      text += pct;
    }
    Value(dc, W, 1 + r * kRowStep, v, text);
  }
  Line(dc, W, multi ? 76 : 38);
  return multi ? 79 : 41;
}
