// CHqGrid's statistics rows under the header: mean, sum, maximum, minimum and deviation of every
// painted column over all securities of the list, accumulated at each paint and drawn per column.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "grid/columns/celldata.h"
#include "grid/columns/cellformat.h"
#include "grid/engine/hqgrid.h"
#include "toolkit/drawtoolkit.h"

namespace {

// The extremes start beyond every value, so any column of large values keeps its own bounds.
constexpr float kStatMaxStart = -std::numeric_limits<float>::infinity();
// Infinity lets the first value win the comparison. A column without a value keeps it, and
// ComputeStatistics then turns it into 0 before drawing.
constexpr float kStatMinStart = std::numeric_limits<float>::infinity();
// m_StatOn and the values array in PaintStatRows share this order. Index 4, the deviation, is also
// tested by number in ComputeStatistics.
const char* const kStatLabels[kGridStatRows] = {"平均值", "合计", "最大值", "最小值", "标准差"};

// Ids weighted by the total of all rows (the others below 50 by the traded rows only).
bool WeightedByAllRows(int id) {
  // Id 17 or 60 is divided by allWeight, id 6 by tradedWeight. The same test lets rows without a
  // last price take part in the deviation pass.
  return id >= 50 || id == 2 || id == 17 || id == 37 || id == 38 || id == 39 || id == 45;
}

bool IsTextColumn(int id) {
  switch (id) {
    case 0: case 1: case 51: case 102: case 103: case 106: case 142: case 143: case 144: return true;
    default: return false;
  }
}

enum class StatCell {
  None, Number, NumberPositive, Volume7, Amount6, PriceVsZero, PriceVsZeroOrNa, PriceVsNow,
  Fixed, Integer, SignedVolume7, AmountSigned,
};

struct StatCellRule {
  int first, last;
  StatCell kind;
  const char* format;   // Fixed and Integer
  // Colour slot for GetSchemeColor. The price kinds hold 0, since DrawCellPrice is called without
  // this colour.
  int slot;
};

// How each column id shows a statistic; ids in no range show nothing.
constexpr StatCellRule kStatCellRules[] = {
    {2, 6, StatCell::Number, nullptr, kSlotChartText},
    {7, 8, StatCell::NumberPositive, nullptr, kSlotChartText},
    {25, 26, StatCell::NumberPositive, nullptr, kSlotChartText},
    {9, 9, StatCell::Volume7, nullptr, kSlotGridVolume},
    {23, 24, StatCell::Volume7, nullptr, kSlotGridVolume},
    {316, 317, StatCell::Volume7, nullptr, kSlotGridVolume},
    {11, 11, StatCell::Volume7, nullptr, kSlotChartText},
    {10, 10, StatCell::Amount6, nullptr, kSlotGridOther},
    {12, 12, StatCell::PriceVsZero, nullptr, 0},
    {46, 46, StatCell::PriceVsZeroOrNa, nullptr, 0},
    {14, 14, StatCell::PriceVsZero, nullptr, 0},
    {18, 18, StatCell::PriceVsZero, nullptr, 0},
    {281, 311, StatCell::PriceVsZero, nullptr, 0},
    {315, 315, StatCell::PriceVsZero, nullptr, 0},
    {16, 16, StatCell::PriceVsNow, nullptr, 0},
    {89, 90, StatCell::PriceVsNow, nullptr, 0},
    {96, 98, StatCell::PriceVsNow, nullptr, 0},
    {105, 105, StatCell::PriceVsNow, nullptr, 0},
    {107, 107, StatCell::PriceVsNow, nullptr, 0},
    {200, 200, StatCell::PriceVsNow, nullptr, 0},
    {15, 15, StatCell::Fixed, "%5.2f", kSlotChartText},
    {17, 17, StatCell::Fixed, "%9.2f", kSlotChartText},
    {19, 20, StatCell::Volume7, nullptr, kSlotGridDown},
    {21, 21, StatCell::Fixed, "%6.2f", kSlotChartText},
    {35, 35, StatCell::Fixed, "%6.2f", kSlotChartText},
    {45, 45, StatCell::Fixed, "%6.2f", kSlotChartText},
    {22, 22, StatCell::SignedVolume7, nullptr, kSlotChartText},
    {36, 37, StatCell::Fixed, "%14.2f", kSlotChartText},
    {52, 62, StatCell::Fixed, "%14.2f", kSlotChartText},
    {64, 82, StatCell::Fixed, "%14.2f", kSlotChartText},
    {84, 88, StatCell::Fixed, "%14.2f", kSlotChartText},
    {110, 112, StatCell::Fixed, "%14.2f", kSlotChartText},
    {202, 203, StatCell::Fixed, "%14.2f", kSlotChartText},
    {38, 39, StatCell::Fixed, "%14.2f亿", kSlotChartText},
    {42, 43, StatCell::AmountSigned, nullptr, kSlotGridVolume},
    {44, 44, StatCell::AmountSigned, nullptr, kSlotGridOther},
    {47, 47, StatCell::Integer, "%7ld", kSlotChartText},
    {108, 109, StatCell::Integer, "%7ld", kSlotChartText},
    {117, 118, StatCell::Integer, "%7ld", kSlotChartText},
    {48, 48, StatCell::Fixed, "%9.2f", kSlotGridVolume},
    {49, 49, StatCell::Fixed, "%14.4f", kSlotChartText},
    {50, 50, StatCell::Integer, "%ld", kSlotChartText},
    {63, 63, StatCell::Integer, "%ld", kSlotChartText},
    {83, 83, StatCell::Fixed, "%14.3f", kSlotChartText},
    {92, 92, StatCell::Integer, "%ld", kSlotChartText},
    {93, 95, StatCell::AmountSigned, nullptr, kSlotChartText},
    {121, 122, StatCell::AmountSigned, nullptr, kSlotChartText},
    {124, 125, StatCell::AmountSigned, nullptr, kSlotChartText},
    {128, 129, StatCell::AmountSigned, nullptr, kSlotChartText},
    {141, 141, StatCell::AmountSigned, nullptr, kSlotChartText},
    {145, 145, StatCell::AmountSigned, nullptr, kSlotChartText},
    {204, 280, StatCell::AmountSigned, nullptr, kSlotChartText},
    {99, 99, StatCell::Fixed, "%.0f", kSlotGridVolume},
    {104, 104, StatCell::Fixed, "%.3f", kSlotChartText},
    {197, 197, StatCell::Fixed, "%.3f", kSlotChartText},
    {113, 116, StatCell::Fixed, "%.2f", kSlotChartText},
    {123, 123, StatCell::Fixed, "%14.0f", kSlotChartText},
    {126, 126, StatCell::Fixed, "%14.0f", kSlotChartText},
};

// Linear search for the range that holds the id. The ranges do not overlap, so their order is
// free. Id 40 lies in none of them and gives nullptr, which leaves the cell blank.
const StatCellRule* FindStatCellRule(int id) {
  for (const StatCellRule& r : kStatCellRules)
    if (id >= r.first && id <= r.last) return &r;
  return nullptr;
}

// The row's price: the last, or the previous close before the first trade.
float StatPrice(const CurrQuote& q) { return q.fNow < 0.0001f ? q.fPrevClose : q.fNow; }

}  // namespace

const char* CHqGrid::GetStatLabel(int kind) {
  return kind >= 0 && kind < kGridStatRows ? kStatLabels[kind] : "";
}

int CHqGrid::GetStatRowsOn() const {
  int n = 0;
  for (int16_t on : m_StatOn) n += on > 0;
  return n;
}

// Flips one row between 0 and 1 and returns TRUE when this switched it on. FALSE means switched
// off or n out of range.
BOOL CHqGrid::ToggleStatRow(int n) {
  if (n < 0 || n >= kGridStatRows) return FALSE;
  const int before = GetStatRowsOn();
  m_StatOn[n] = static_cast<int16_t>(1 - m_StatOn[n]);
  return GetStatRowsOn() > before;
}

// Pass 0 gathers the weighted total, the sum and the extremes of a column; pass 1 gathers squared
// distances from the mean, so the mean must have been divided before it runs. The arrays are
// indexed by column id, not by position.
void CHqGrid::AccumulateStatCell(int pos, int decimals, const CellData& d, float weight, int pass) {
  if (!d.s || pos < 0 || pos >= m_nColCount) return;
  const int id = m_pColIds[pos];
  if (id < 0 || id >= kColumnIdCount || IsTextColumn(id)) return;
  if (pass == 1 && d.q.fNow < 0.0001f && !WeightedByAllRows(id)) return;
  CellOut out;
  // The number is taken from the cell's formatted output. A cell without a value adds nothing;
  // otherwise its marker would enter the sum and the extremes.
  FormatGridCell(*this, id, d, nullptr, decimals, &out);
  if (out.IsNoValue()) return;
  const float v = out.number;
  if (std::fabs(v - kNoValue) < 0.0001) return;
  if (pass == 0) {
    if (weight < 0.0001f) weight = 1.0f;
    // Still a plain total here: values 10 and 20 with weights 1 and 3 give 70, which
    // ComputeStatistics divides by 4 to get 17.5.
    m_StatMean[id] += v * weight;
    m_StatSum[id] += v;
    if (v > m_StatMax[id]) m_StatMax[id] = v;
    if (v < m_StatMin[id]) m_StatMin[id] = v;
  } else {
    // The distances are unweighted, though taken from the weighted mean. For 10 and 20 around 17.5
    // the squares are 56.25 and 6.25, together 62.5 over a count of 2; PaintStatRows turns this
    // into sqrt(31.25), about 5.59.
    const float dv = v - m_StatMean[id];
    m_StatDev[id] += dv * dv;
    m_StatDevCount[id] += 1;
  }
}

// Rebuilds the results from nothing: reset, pass 0, division of the means, then pass 1 if wanted.
// Columns that are not painted are not visited and end at 0.
void CHqGrid::ComputeStatistics() {
  for (int i = 0; i < kColumnIdCount; ++i) {
    m_StatMean[i] = 0;
    m_StatSum[i] = 0;
    m_StatMax[i] = kStatMaxStart;
    m_StatMin[i] = kStatMinStart;
    m_StatDev[i] = 0;
    m_StatWeight[i] = 1.0f;
    m_StatDevCount[i] = 0;
  }
  const int cols = m_nFixedCols + m_nColsToPaint;
  // Shared row loop for both passes. weightOf runs once per loaded row, before its cells, which
  // lets the pass 0 callback add up the total weights as a side effect.
  auto eachCell = [&](int pass, auto&& weightOf) {
    CellData& d = m_RowData;
    for (int k = 0; k < m_nRowCount; ++k) {
      // Rows whose security is not found or does not load are skipped and add no weight. Without a
      // data manager that happens to every row.
      const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(m_OrigRows[k]) : nullptr;
      if (!s || !LoadCellData(s, m_bAnaMode2 != 0, &d)) continue;
      const float w = weightOf(d);
      const int dec = GetPriceDecimals(s);
      for (int l = 0; l < cols; ++l) {
        // Fixed columns keep their position and the rest are shifted by the scroll offset: with 2
        // fixed columns and an offset of 5, l = 1 stays 1 and l = 2 becomes 7. Positions rise with
        // l, so the loop can stop at the first one past the end.
        const int pos = l < m_nFixedCols ? l : l + m_nFirstScrollCol;
        if (pos >= m_nColCount) break;
        AccumulateStatCell(pos, l < m_nFixedCols ? 2 : dec, d, w, pass);
      }
    }
  };
  double allWeight = 0, tradedWeight = 0;
  // 1 weights a row by price times fLTAG, 2 by price times TotalShares; other settings give equal
  // weights of 1.
  const int weighting = UserSettings.GridHZType;
  eachCell(0, [&](const CellData& d) {
    const float p = StatPrice(d.q);
    float w = 1.0f;
    if (weighting == 1) w = p * d.s->fLTAG;
    else if (weighting == 2) w = p * TotalShares(d.s);
    allWeight += w;
    if (d.q.fOpen > 0.0001f) tradedWeight += w;
    return w;
  });
  for (int id = 0; id < kColumnIdCount; ++id) {
    const double total = WeightedByAllRows(id) ? allWeight : tradedWeight;
    m_StatWeight[id] = static_cast<float>(total);
    // Without a usable total the mean falls back to the row count, and the maximum with 1 avoids a
    // division by zero on an empty list.
    m_StatMean[id] = total < 0.0001 ? m_StatMean[id] / std::max(m_nRowCount, 1)
                                     : static_cast<float>(m_StatMean[id] / total);
    if (std::isinf(m_StatMax[id])) m_StatMax[id] = 0;
    if (std::isinf(m_StatMin[id])) m_StatMin[id] = 0;
  }
  // The second pass loads and formats the rows again, so it runs only while the deviation row is
  // on. It does not use the weight, hence the constant 1.
  if (m_StatOn[4] > 0) eachCell(1, [](const CellData&) { return 1.0f; });
}

void CHqGrid::PaintStatRows(CDC* dc) {
  if (GetStatRowsOn() == 0) return;
  ComputeStatistics();
  // Held locally because m_StatDev keeps the sum of squares. A column without entries gets 0
  // instead of 0 / 0.
  float deviation[kColumnIdCount];
  for (int id = 0; id < kColumnIdCount; ++id)
    deviation[id] = m_StatDevCount[id] < 0.0001 ? 0.0f : std::sqrt(m_StatDev[id] / m_StatDevCount[id]);
  const float* values[kGridStatRows] = {m_StatMean, m_StatSum, m_StatMax, m_StatMin, deviation};
  // The cell drawing takes a row slot, so m_nBodyTop is moved to the header's height to put slot 0
  // directly below the header. It must be restored at the end, so do not return in between.
  const int bodyTop = m_nBodyTop;
  m_nBodyTop = m_nHeaderH;
  // Slots count enabled rows, not kinds: with kinds 0 and 3 on, they use slots 0 and 1 without a
  // gap.
  int slot = 0;
  for (int kind = 0; kind < kGridStatRows; ++kind) {
    if (m_StatOn[kind] <= 0) continue;
    for (int l = 0; l < m_nFixedCols + m_nColsToPaint; ++l) {
      const int pos = l < m_nFixedCols ? l : l + m_nFirstScrollCol;
      if (pos >= m_nColCount) break;
      DrawStatCell(dc, kind, values[kind], slot, pos, 2);
    }
    ++slot;
  }
  m_nBodyTop = bodyTop;
}

void CHqGrid::DrawStatCell(CDC* dc, int kind, const float* values, int slot, int pos, int decimals) {
  const int id = m_pColIds[pos];
  if (id < 0 || id >= kColumnIdCount) return;
  if (id == 1) {
    DrawCellText(dc, slot, pos, 0, ToTradStr(GetStatLabel(kind)), GetSchemeColor(kSlotGridName),
                 TRUE, FALSE, nullptr);
    return;
  }
  const StatCellRule* rule = FindStatCellRule(id);
  if (!rule) return;
  const double v = values[id];
  const COLORREF color = GetSchemeColor(rule->slot);
  char buf[64];
  switch (rule->kind) {
    case StatCell::None: return;
    case StatCell::Number:
      DrawCellNumber(dc, slot, pos, 0, v, decimals, color, 0);
      return;
    case StatCell::NumberPositive:
      if (v > 0.0001) DrawCellNumber(dc, slot, pos, 0, v, decimals, color, 0);
      else DrawCellText(dc, slot, pos, 0, kNoValueText, color, FALSE, FALSE, nullptr);
      return;
    case StatCell::Volume7:
      // Negative values become 0 first, because converting a number such as -5.0 to an unsigned
      // type is undefined in C++.
      DrawCellText(dc, slot, pos, 0, FormatVolume7(v > 0 ? static_cast<uint32_t>(v) : 0), color,
                   FALSE, FALSE, nullptr);
      return;
    case StatCell::SignedVolume7:
      DrawCellText(dc, slot, pos, 0, FormatSignedVolume7(static_cast<int32_t>(v)), color, FALSE,
                   FALSE, nullptr);
      return;
    case StatCell::Amount6:
      DrawCellText(dc, slot, pos, 0, FormatAmount6(v), color, FALSE, FALSE, nullptr);
      return;
    case StatCell::AmountSigned:
      DrawCellText(dc, slot, pos, 0, FormatAmountSigned(v, 0), color, FALSE, FALSE, nullptr);
      return;
    case StatCell::PriceVsZeroOrNa:
      if (std::fabs(v - kNoValue) < 0.0001) {
        DrawCellText(dc, slot, pos, 0, kNoValueText, GetSchemeColor(kSlotChartText), FALSE, FALSE,
                     nullptr);
        return;
      }
      [[fallthrough]];
    case StatCell::PriceVsZero:
      DrawCellPrice(dc, slot, pos, 0, v, 0, decimals, 0);
      return;
    case StatCell::PriceVsNow:
      // The reference is the same statistic of column 6: a mean is set against the mean of column
      // 6, a maximum against its maximum.
      DrawCellPrice(dc, slot, pos, 0, v, values[6], decimals, 0);
      return;
    // The rules' formats are the literals of the rule table: one double for Fixed (its display
    // form), one long for Integer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    case StatCell::Fixed:
      std::snprintf(buf, sizeof buf, ToTradStr(rule->format), v);
      DrawCellTextF(dc, slot, pos, 0, color, "%s", buf);
      return;
    case StatCell::Integer:
      // %ld reads a long, so the cast is required. It also cuts the fraction, and 12.9 shows as
      // 12.
      std::snprintf(buf, sizeof buf, rule->format, static_cast<long>(v));
      DrawCellTextF(dc, slot, pos, 0, color, "%s", buf);
      return;
#pragma GCC diagnostic pop
  }
}
