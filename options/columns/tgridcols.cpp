// The T-quote board's columns and figures: layout, titles, cell texts and colours, the
// at-the-money strike, the tints, the month text and the request lists.
#include "options/columns/tgridcols.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>

#include "app/util/numfmt.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/umbrel/umbrel.h"

// Turns a contract's quote and option figures into the positions, texts and colours of a board
// whose two halves mirror each other around the strike column. LayoutTGridColumns fixes the unit
// and the visible range, TGridColumnX places a column within it, TGridFigureOf maps a column id
// and page to a catalogue item, and TGridFigureCell formats that item. The option figures in
// TGridContract must be filled beforehand, because they are only formatted here. Column ids n and
// n + 9 lie equally far from the strikes, which is why one item table serves both halves.
const int kTGridColumnId[kTGridColumns] = {8, 7, 6, 5, 4, 3, 2, 1, 9, 10, 11, 12, 13, 14, 15, 16, 17};
const int kTGridWidthFactor[kTGridColumns] = {7, 7, 8, 8, 7, 8, 7, 7, 10, 7, 7, 8, 7, 8, 8, 7, 7};
const char* const kTGridPageNames[kTGridPages] = {"实时行情", "价值分析", "统计指标", "自定栏目"};

namespace {

// The width factors add up to 128, so dividing by 129 leaves one unit spare: a grid 1290 wide gets
// unit 10 and its 17 columns take 1280.
constexpr int kWidthUnits = 129;

// Items of pages 0 to 2 for the ids 1..8 (a right id n + 9 mirrors n).
constexpr int kPageItems[3][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7},
    {0, 1, 15, 16, 17, 18, 19, 20},
    {0, 8, 9, 10, 11, 12, 13, 14},
};

// Decimals outside 0 to 5 fall back to 2, so 12.3456 with decimals 7 becomes "12.35".
std::string Fixed(float v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals >= 0 && decimals <= 5 ? decimals : 2, v);
  return buf;
}

// Differences within 0.0001 count as equal, which keeps float noise from colouring a cell. bySign
// only picks the colour of that equal case; the callers that set it pass 0 as ref.
TGridColour Against(float v, float ref, bool bySign) {
  if (v - ref > 0.0001f) return TGridColour::Up;
  if (ref - v > 0.0001f) return TGridColour::Down;
  return bySign ? TGridColour::ChartText : TGridColour::Flat;
}

TGridCell Number(float v, int decimals, TGridColour colour) {
  TGridCell c;
  c.empty = FALSE;
  c.text = Fixed(v, decimals);
  c.colour = colour;
  return c;
}

// Differs from a default TGridCell, which stays empty: this one draws dashes to say that the
// figure applies but has no value now.
TGridCell Missing() {
  TGridCell c;
  c.empty = FALSE;
  c.text = "--  ";
  c.colour = TGridColour::ChartText;
  return c;
}

TGridCell Text(const std::string& t, TGridColour colour) {
  TGridCell c;
  c.empty = FALSE;
  c.text = t;
  c.colour = colour;
  return c;
}

TGridCell Price(float v, float prevClose, int decimals) {
  if (TGridTiny(v)) return Missing();
  return Number(v, decimals, Against(v, prevClose, false));
}

}  // namespace

int TGridWidthUnit(int gridWidth) { return std::clamp(gridWidth / kWidthUnits, 8, 10); }

// Only the right half is measured, as the left one has the same widths. For a grid 800 wide the
// unit is 8 and the strikes span 360 to 440; columns 9 to 14 end exactly at 800 and column 15 no
// longer fits. That makes steps 7, visibleCols 13 and firstCol 2.
TGridColumnLayout LayoutTGridColumns(int gridWidth) {
  TGridColumnLayout l;
  l.unit = TGridWidthUnit(gridWidth);
  const int strike = l.unit * kTGridWidthFactor[kTGridStrikeColumn];
  l.strikeLeft = (gridWidth - strike) / 2;
  l.strikeRight = l.strikeLeft + strike;
  int right = l.strikeRight, steps = 0;
  for (int k = 1; k <= 9; ++k) {
    const int col = k == 1 ? kTGridStrikeColumn : 7 + k;
    const int w = l.unit * kTGridWidthFactor[col];
    // Step 1 checks the strike column itself against its right edge: it needs three widths.
    if (right + w > gridWidth) break;
    if (k > 1) right += w;
    steps = k;
  }
  l.visibleCols = steps ? 2 * steps - 1 : 0;
  l.firstCol = steps ? 9 - steps : 0;
  return l;
}

// Works for hidden columns too, whose x then lies outside the grid: with the 800 wide layout
// column 0 gets 360 - 59 * 8 = -112. A caller that draws has to keep to firstCol and visibleCols
// itself.
int TGridColumnX(const TGridColumnLayout& l, int col, int* width) {
  if (col < 0 || col >= kTGridColumns) {
    if (width) *width = 0;
    return 0;
  }
  if (width) *width = l.unit * kTGridWidthFactor[col];
  if (col == kTGridStrikeColumn) return l.strikeLeft;
  int x;
  if (col < kTGridStrikeColumn) {
    x = l.strikeLeft;
    for (int c = col; c < kTGridStrikeColumn; ++c) x -= l.unit * kTGridWidthFactor[c];
  } else {
    x = l.strikeRight;
    for (int c = kTGridStrikeColumn + 1; c < col; ++c) x += l.unit * kTGridWidthFactor[c];
  }
  return x;
}

// Folds both halves onto n first: ids 3 and 12 both give n = 3, which is item 15 on page 1.
int TGridFigureOf(int id, int page, const TGridDiyList& diy) {
  if (id < 1 || id > 17 || id == kTGridStrikeId) return -1;
  const int n = id > kTGridStrikeId ? id - kTGridStrikeId : id;   // 1..8
  if (page >= 0 && page < 3) return kPageItems[page][n - 1];
  if (page == 3) return n <= diy.count && n <= kTGridDiyMaxItems ? diy.items[n - 1] : -1;
  return -1;
}

std::string TGridColumnTitle(int id, int page, BOOL showCode, const TGridDiyList& diy) {
  if (id == kTGridStrikeId) return "行权价";
  // Ids 8 and 17 are the outermost columns; the code title replaces theirs whatever the page.
  if (showCode && (id == 8 || id == 17)) return "合约代码";
  const int item = TGridFigureOf(id, page, diy);
  return item < 0 ? std::string() : TGridDiyShownName(item);
}

UINT TGridNextPageCommand(int page) {
  // Page 0 gives 3308 and page 3 goes back to 3307; a negative page is treated as page 0.
  return page >= 3 ? kCmdTGridPage0 : kCmdTGridPage0 + 1 + static_cast<UINT>(std::max(page, 0));
}

float TGridFlashValue(int item, const CurrQuote& q) {
  if (item == 0) return q.fNow;
  if (item == 2) return q.fBuyPrice[0];
  if (item == 4) return q.fSellPrice[0];
  return 0;
}

TGridCell TGridFigureCell(int item, const TGridContract& c) {
  const CurrQuote& q = c.quote;
  const float S = c.underlyingPrice, K = c.terms.strike, R = c.terms.ratio;
  // Without a last price the premium, time value and leverage items work from the previous close.
  const float P = TGridTiny(q.fNow) ? q.fPrevClose : q.fNow;
  const bool call = c.side == 'C';
  const int dec = c.decimals;
  switch (item) {
    case 0: return Price(q.fNow, q.fPrevClose, dec);
    case 1: {
      if (TGridTiny(q.fNow) || TGridTiny(q.fPrevClose)) return Missing();
      // Both prices are above the tiny limit here, so the division is defined. Decimals shrink as
      // the change grows, to keep the text short: 12.34, 1234.5, 12345.
      const float v = (q.fNow - q.fPrevClose) * 100 / q.fPrevClose;
      const float m = std::fabs(v);
      return Number(v, m < 1000 ? 2 : m < 10000 ? 1 : 0, Against(v, 0, false));
    }
    case 2: return Price(q.fBuyPrice[0], q.fPrevClose, dec);
    case 3: return Text(FormatAmount7(q.dwBuyVol[0]), TGridColour::Volume);
    case 4: return Price(q.fSellPrice[0], q.fPrevClose, dec);
    case 5: return Text(FormatAmount7(q.dwSellVol[0]), TGridColour::Volume);
    case 6: return Text(FormatAmount7(q.dwOpenInterest), TGridColour::ChartText);
    case 7:
      if (q.dwVolume == 0 && TGridTiny(q.fOpen)) return TGridCell{};
      return Text(FormatAmount7(q.dwVolume), TGridColour::Volume);
    case 8: return Number(c.theoretical, dec, TGridColour::ChartText);
    case 9:
      if (TGridTiny(c.impliedVol)) return Missing();
      return Number(c.impliedVol * 100, 2, TGridColour::ChartText);
    case 10: return Number(c.theta, 3, Against(c.theta, 0, true));
    case 11: return Number(c.rho, 3, Against(c.rho, 0, true));
    case 12: return Number(c.vega, 3, Against(c.vega, 0, true));
    case 13: return Number(c.gamma, 3, Against(c.gamma, 0, true));
    case 14: return Number(c.delta, 3, Against(c.delta, 0, true));
    case 15: {
      if (TGridTiny(S) || TGridTiny(K)) return TGridCell{};
      // Out of the money this is negative, which counts as tiny, so the cell shows dashes and
      // never a negative value.
      const float v = call ? S - K : K - S;
      if (TGridTiny(v)) return Missing();
      return Number(v, dec, Against(v, 0, true));
    }
    case 16: {
      if (TGridTiny(S) || TGridTiny(P) || TGridTiny(K)) return TGridCell{};
      // The break-even price against the underlying, in percent. A call with S 3, K 3.1, P 0.05
      // and R 1 gives (3.15 / 3 - 1) * 100 = 5.00; a put with P 0.15 gives (1 - 2.95 / 3) * 100 =
      // 1.67.
      const float v = call ? ((P * R + K) / S - 1) * 100 : (1 - (K - P * R) / S) * 100;
      return Number(v, 2, Against(v, 0, true));
    }
    case 17: return Number(c.moneynessPct, 2, Against(c.moneynessPct, 0, true));
    case 18: {
      // Without both volatilities there is no premium to show.
      if (TGridTiny(c.impliedVol) || TGridTiny(c.volatility)) return TGridCell{};
      const float v = (c.impliedVol / c.volatility - 1) * 100;
      return Number(v, 2, Against(v, 0, true));
    }
    case 19: {
      if (TGridTiny(S) || TGridTiny(P) || TGridTiny(K)) return TGridCell{};
      // The intrinsic part is floored at 0, so out of the money the whole price is time value. A
      // call with S 3, K 2.9 and P 0.12 leaves 0.02.
      const float v = P - std::max(call ? S - K : K - S, 0.0f);
      return Number(v, dec, Against(v, 0, true));
    }
    case 20:
      if (TGridTiny(S) || TGridTiny(P)) return TGridCell{};
      return Number(S / P, 1, TGridColour::ChartText);
    default: return TGridCell{};
  }
}

// The strikes must ascend, since the scan stops at the first one at or above s. kept holds the
// signed distance s - strike. For 2.9, 3.0, 3.1 and s 3.04 the distances are 0.14, 0.04 and -0.06,
// so 3.0 wins; a later strike must be clearly nearer to replace it, which gives ties to the lower.
// The result is recomputed from s, so compare it with a tolerance.
float TGridAtMoneyStrike(const std::vector<float>& rowStrikes, float s) {
  if (TGridTiny(s)) return 0;
  float kept = 3.4028235e38f;
  for (float strike : rowStrikes) {
    if (TGridTiny(strike)) continue;
    const float d = s - strike;
    if (std::fabs(kept) - std::fabs(d) > 0.00009f) kept = d;
    if (d < 0.00009f) break;
  }
  return kept == 3.4028235e38f ? 0 : s - kept;
}

int TGridStrikeSide(float strike, float s) {
  if (strike > s + 0.00009f) return 1;
  if (strike + 0.00009f < s) return -1;
  return 0;
}

BOOL TGridHalfTintUp(int strikeSide, char sideLetter) {
  // A strike equal to s falls in the second branch and tints the call half.
  return strikeSide > 0 ? sideLetter != 'C' : sideLetter == 'C';
}

std::string TGridMonthText(int monthCode, int expiryDate, int today) {
  // The digits above the lower four are a series number, 1 for A: 12509 splits into 2509 and 1 and
  // reads "2025年09月-A" before the day count.
  const int yymm = monthCode % 10000, series = monthCode / 10000;
  char suffix[8] = "";
  if (series > 0) std::snprintf(suffix, sizeof suffix, "-%c", static_cast<char>(series + 64));
  char buf[64];
  std::snprintf(buf, sizeof buf, "20%02d年%02d月%s(%d天)", yymm / 100, yymm % 100, suffix,
                static_cast<int>(SubLongTime(expiryDate, today)));
  return buf;
}

TGridRequest CollectTGridRequest(int underlying, const int* left, const int* right, int rowCount,
                                 int firstRow, int pageRows) {
  // One month is passed as an array of one, so both entry points share the same limits and order.
  return CollectTGridMonthsRequest(underlying, &left, &right, 1, rowCount, firstRow, pageRows);
}

TGridRequest CollectTGridMonthsRequest(int underlying, const int* const* left,
                                       const int* const* right, int months, int rowCount,
                                       int firstRow, int pageRows) {
  TGridRequest r;
  // Checked before each single add, so a row can be cut between its left and right entry when a
  // list reaches 80.
  auto full = [&] {
    return static_cast<int>(r.quoteHost.size()) >= kTGridMaxRequest ||
           static_cast<int>(r.extHost.size()) >= kTGridMaxRequest;
  };
  auto add = [&](int index) {
    if (index < 0 || !g_pHqDataMgr || full()) return;
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
    if (!s || IsLocalInstrument(s)) return;
    (IsExtStockLoaded(s) ? r.extHost : r.quoteHost).push_back(index);
  };
  add(underlying);
  int from = firstRow, to = firstRow + pageRows;
  // Only the pair 0, 0 means all rows; a pageRows of 0 with another firstRow collects just the
  // underlying.
  if (firstRow == 0 && pageRows == 0) to = rowCount;
  to = std::min(to, rowCount);
  for (int k = 0; k < months && !full(); ++k)
    for (int row = std::max(from, 0); row < to && !full(); ++row) {
      add(left[k][row]);
      add(right[k][row]);
    }
  return r;
}

int FindOptionProductByUnderlying(short market, const char* code) {
  if (!code) return 0;
  for (int i = 0; i < GetFuturesProductCount(); ++i) {
    const FuturesProduct* p = GetFuturesProduct(i);
    if (p->nMarket == market && strcasecmp(p->MainCode, code) == 0) return i;
  }
  return 0;
}
