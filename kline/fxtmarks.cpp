// CFxtChart's marks over the bars: the trading account's position lines, the condition alert's
// break lines, the latest-price and limit ticks, the marks layer of window 0 (today tick, expiry
// ticks, extreme-price labels), and the two questions other units ask of the indicators.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/predicates.h"
#include "app/settings/colorscheme.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/umbrel/umbrel.h"
#include "formula/alerts/warnrecords.h"
#include "formula/formulaglue.h"
#include "info/data/infomine.h"
#include "kline/fxtchart.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawtoolkit.h"
#include "trade/chartorders.h"

namespace {

// Mark switches of [TokenShow] (row n at index n - 1).
constexpr int kTokenExtremes = 7;     // "分析图中的最高最低值"
constexpr int kTokenAxisTicks = 11;   // "分析图轴上显示交易日和价格标线"
constexpr int kTokenBreakLines = kFxtTokenBreakLines;
constexpr float kNoAlert = -0.0001f;
constexpr DWORD kInfoExtDayData = 0x80, kInfoSectorIndex = 0x1000;

bool Token(int i) { return UserSettings.IsTokenShow[i] != 0; }

// A line from (x1, y1) to (x2, y2) in a pen of its own.
void Line(CDC* dc, int x1, int y1, int x2, int y2, int style, COLORREF colour) {
  CPen pen(style, 1, colour);
  CPen* op = dc->SelectObject(&pen);
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
  dc->SelectObject(op);
}
void HLine(CDC* dc, int x1, int x2, int y, int style, COLORREF colour) { Line(dc, x1, y, x2, y, style, colour); }
void VLine(CDC* dc, int x, int y1, int y2, int style, COLORREF colour) { Line(dc, x, y1, x, y2, style, colour); }

// The two 6 x 6 handles of a selected line, at 2/5 and 3/5 of the width.
void Handles(CDC* dc, int width, int y, COLORREF colour) {
  for (int x : {width * 2 / 5, width * 3 / 5}) dc->FillSolidRect(CRect(x - 3, y - 3, x + 3, y + 3), colour);
}

// The date of the n-th weekday (0 Sunday .. 6 Saturday) of the date's month; 0 when there is none.
LONG NthWeekdayOfMonth(LONG date, int weekday, int n) {
  const LONG first = date / 100 * 100 + 1;
  const int w = GetWeek(first);
  if (w < 0) return 0;
  const LONG day = 1 + (weekday - w + 7) % 7 + 7 * (n - 1);
  const LONG result = first - 1 + day;
  return result / 100 == date / 100 && GetWeek(result) >= 0 ? result : 0;
}

}  // namespace

void CFxtChart::FindPositionAndAlerts() {
  m_nSelAlert = 0;
  m_rcAlertHit[0] = m_rcAlertHit[1] = RECT{};
  m_fAlertUpper = m_fAlertLower = kNoAlert;
  if (!m_pStock) return;
  const int item = FindWarnCondItem(g_Warn, m_pStock->nMarket, m_pStock->Code);
  if (item < 0 || item >= (int)g_Warn.cond.size()) return;
  const float up = g_Warn.cond[(size_t)item].fUpPrice, down = g_Warn.cond[(size_t)item].fDownPrice;
  if (up > 0.0001f) m_fAlertUpper = up;
  if (down > 0.0001f) m_fAlertLower = down;
}

void CFxtChart::DrawPositionLines(CDC* dc) {
  m_PositionHits.clear();
  // Looked up at every paint: the table is rebuilt whenever the trading host answers.
  const PositionTableRecord* rec = m_pStock ? g_PositionTable.Find(m_pStock->nMarket, m_pStock->Code) : nullptr;
  if (!dc || !rec || m_nWindows <= 0 || m_Win[0].count <= 0) return;
  const RECT local = LocalRect(0);
  const COLORREF text = g_DrawToolkit.GetSchemeColor(kSlotChartText);
  const int decimals = m_pStock ? GetPriceDecimals(m_pStock) : 2;
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 1);
  const int count = std::clamp<int>(rec->nCount, 0, kPositionItems);
  for (int i = 0; i < count; ++i) {
    const PositionItem item = rec->items[i];   // packed: read by copy
    const BYTE kind = item.cKind;
    const double price = item.dPrice;
    const int units = item.nUnits;
    bool mapped;
    const int y = PlotY(0, price, 0, &mapped);
    if (!mapped) {   // off the scale: no line, and a band that nothing hits
      m_PositionHits.push_back(RECT{});
      continue;
    }
    HLine(dc, 0, local.right, y, PS_DOT, text);
    m_PositionHits.push_back(RECT{0, y - 3, local.right, y + 3});
    dc->FillSolidRect(CRect(local.right - 110, y - 7, local.right - 20, y + 7),
                      g_DrawToolkit.GetSchemeColor(kSlotBack));
    const char* what = kind == kChartOrderBuyOpen ? "买开" : kind == kChartOrderSellOpen ? "卖开" : "平仓";
    const int slot = kind == kChartOrderBuyOpen ? kSlotUp : kind == kChartOrderSellOpen ? kSlotDown : kSlotVolume;
    char number[32], line[96];
    std::snprintf(number, sizeof number, "%.*f", decimals, price);
    std::snprintf(line, sizeof line, "%s %s%d手", number, what, units);
    g_DrawToolkit.TextOutAlignF(dc, local.right - 108, y - 7, g_DrawToolkit.GetSchemeColor(slot), 0, "%s",
                                ToTradStr(line));
    if (i == m_nSelPosition) Handles(dc, local.right, y, text);
  }
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

void CFxtChart::DrawAlertLines(CDC* dc) {
  if (!dc || !Token(kTokenBreakLines) || m_nWindows <= 0 || m_Win[0].count <= 0) return;
  const RECT local = LocalRect(0);
  const float prices[2] = {m_fAlertUpper, m_fAlertLower};
  const COLORREF colours[2] = {g_DrawToolkit.GetAccentColorA(), g_DrawToolkit.GetAccentColorC()};
  for (int k = 0; k < 2; ++k) {
    if (!(prices[k] > 0.0001f)) continue;
    bool mapped;
    const int y = PlotY(0, prices[k], 0, &mapped);
    if (!mapped) {
      m_rcAlertHit[k] = RECT{};
      continue;
    }
    HLine(dc, 0, local.right, y, PS_DOT, colours[k]);
    m_rcAlertHit[k] = RECT{0, y - 3, local.right, y + 3};
    if (m_nSelAlert == k + 1) Handles(dc, local.right, y, colours[k]);
  }
}

void CFxtChart::DrawTokenTicks(CDC* dc) {
  if (!dc || !m_pStock || !Token(kTokenAxisTicks) || !(m_Quote.fPrevClose > 0.0001f)) return;
  if (m_nWindows <= 0 || m_Win[0].count <= 0) return;
  const RECT local = LocalRect(0);
  const float latest = m_Quote.fNow > 0.0001f ? +m_Quote.fNow : +m_Quote.fPrevClose;
  HLine(dc, local.right - 18, local.right, PlotY(0, latest, 0), PS_SOLID,
        g_DrawToolkit.GetSchemeColor(kSlotVolume));
  // An index has no limits: CalcPriceLimit gives 0 and no tick is drawn.
  for (const bool upper : {true, false}) {
    const float limit = CalcPriceLimit(m_pStock, m_Quote.fPrevClose, upper);
    if (!(limit > 0.0001f) || std::fabs(limit - latest) <= 0.0001f) continue;
    HLine(dc, local.right - 12, local.right, PlotY(0, limit, 0), PS_SOLID,
          g_DrawToolkit.GetSchemeColor(upper ? kSlotUp : kSlotDown));
  }
}

void CFxtChart::DrawMarksLayer(CDC* dc) {
  if (!dc || m_nLoaded <= 0 || !m_bDataReady || m_nWindows <= 0 || m_Win[0].count <= 0) return;
  const FxtWindow& w0 = m_Win[0];
  if (w0.rect.bottom - w0.rect.top < 50) return;
  const BarRecord* bars = Bars();
  if (!bars) return;
  int f, c;
  VisibleBars(&f, &c);
  const COLORREF volume = g_DrawToolkit.GetSchemeColor(kSlotVolume);
  auto unitX = [&](int i) { return w0.plot.left + BarXOf(i); };
  auto dateOf = [&](int i) { return IsDayPeriod(m_nPeriod) ? bars[i].lDate : UnpackBarDate(bars[i].t.wDate); };
  // The today tick.
  if (m_bSandbox || (Token(kTokenAxisTicks) && !IsDayPeriod(m_nPeriod))) {
    // An extended security with its own trading date takes that one.
    const LONG ownDate = m_ExtQuote.lTradeDate;
    const LONG today = m_pStock && m_pStock->nMarket >= 2 && ownDate > 0 ? ownDate : GetTodayDate();
    for (int i = f; i < f + c; ++i)
      if (dateOf(i) >= today) {
        VLine(dc, unitX(i), w0.rect.bottom - 20, w0.rect.bottom, PS_SOLID, volume);
        break;
      }
  }
  // The futures' expiry ticks: the rule's weekday (0 Sunday .. 6 Saturday) and its count in the
  // month, from the extended record.
  if (Token(kTokenAxisTicks) && m_nPeriod == 4 && m_pStock && (m_pStock->nType == 3 || m_pStock->nType == 12) &&
      g_pHqDataMgr) {
    const ExtStockInfo* ext = g_pHqDataMgr->GetExtInfoByIndex(m_nGpIndex);
    const int weekday = ext ? ext->nExpiryRule : -1, nth = ext ? ext->nExpiryCount : 0;
    if (weekday >= 0 && weekday <= 6 && nth >= 1 && nth <= 5) {
      int lastX = -1000;
      LONG month = 0;
      for (int i = f; i < f + c; ++i) {
        const LONG d = dateOf(i);
        if (d / 100 == month) continue;
        const LONG expiry = NthWeekdayOfMonth(d, weekday, nth);
        if (!expiry || d < expiry) continue;
        month = d / 100;   // the first bar reaching the month's expiry day
        const int x = unitX(i);
        if (x - lastX < 30) continue;
        VLine(dc, x, w0.rect.bottom - 20, w0.rect.bottom, PS_DOT, volume);
        lastX = x;
      }
    }
  }
  // The extreme-price labels of the main series.
  const bool full = m_nStyle != 101 && m_nStyle != 120 && m_nStyle != 122;
  bool priceFormula = false;
  for (int j = 0; j < w0.count; ++j)
    if (w0.ind[j] && w0.ind[j]->kind == kFxtTechnical && (w0.ind[j]->flags & 0x200)) priceFormula = true;
  const FxtIndicator* k = m_pIndicators;
  if (Token(kTokenExtremes) && full && w0.maximum - w0.minimum > 0.0001 && !(priceFormula && m_bMainShown) && k &&
      k->highPos >= 0 && k->lowPos >= 0) {
    const int decimals = m_pStock ? GetPriceDecimals(m_pStock) : 2;

    const COLORREF text = g_DrawToolkit.GetSchemeColor(kSlotChartText);
    CFont* oldFont = g_DrawToolkit.SelectFont(dc, 1);
    const int axis = w0.plot.right;
    for (const bool high : {true, false}) {
      const int i = f + (high ? k->highPos : k->lowPos);
      if (i < 0 || i >= m_nLoaded) continue;
      const double value = high ? k->maximum : k->minimum;
      const int x = unitX(i);
      const int y = w0.plot.top + PlotY(0, value, 0);
      // Above the high (below the low) unless the label would leave the plot: the extreme of
      // the window lies on its edge, where a label outside is painted over.
      bool above = high != (g_FxtShared.bFlip != 0);
      if (above && y - 12 < w0.plot.top) above = false;
      else if (!above && y + 14 > w0.plot.bottom) above = true;
      const int ty = above ? y - 12 : y + 2;   // the text's top
      const int tipY = above ? y - 4 : y + 4;
      char label[32];
      std::snprintf(label, sizeof label, "%10.*f", decimals, value);
      std::string shown = label;
      shown.erase(0, shown.find_first_not_of(' '));
      CPen pen(PS_SOLID, 1, text);
      CPen* op = dc->SelectObject(&pen);
      if (axis - x < 60) {
        dc->MoveTo(x, y);
        dc->LineTo(x - 4, tipY);
        dc->LineTo(x - 20, tipY);
        g_DrawToolkit.TextOutAlignF(dc, x - 20, ty, text, -1, "%s", shown.c_str());
      } else {
        dc->MoveTo(x, y);
        dc->LineTo(x + 4, tipY);
        dc->LineTo(x + 12, tipY);
        g_DrawToolkit.TextOutAlignF(dc, x + 12, ty, text, 0, "%s", shown.c_str());
      }
      dc->SelectObject(op);
    }
    g_DrawToolkit.RestoreFont(dc, oldFont);
  }
  // With the price axis shown, the mark layers' icons above the bars: in the row window 0 keeps
  // for them, else just under its plot's top.
  if (m_nBand > 0) {
    std::vector<int> barX((size_t)m_nLoaded);
    for (int i = 0; i < m_nLoaded; ++i) barX[(size_t)i] = unitX(i);
    const int y = MineIconTop();
    for (const auto& layer : m_pMines)
      if (layer) layer->Draw(dc, barX.data(), m_nLoaded, y);
  }
}

int CFxtChart::MineIconTop() const {
  const FxtWindow& w0 = m_Win[0];
  return m_bMineIcons ? w0.plot.top - 30 + (30 - CInfoMine::kIconSize) / 2 : w0.plot.top + 2;
}

int CFxtChart::NeedsExtDayData() const {
  if (!m_pStock || m_pStock->nMarket >= 2 || !IsDayPeriod(m_nPeriod)) return 0;
  if (!IsLevel2Mode() || IsFundFlowOn()) return 0;
  return AnyFormulaWithInfoFlag(kInfoExtDayData) ? 1 : 0;
}

const StockInfo* CFxtChart::GetIndexStockForIndicators() const {
  if (!m_pStock || m_pStock->nMarket >= 2 || m_nLayoutFamily == 1) return nullptr;   // embedded in a custom layout
  if (!AnyFormulaWithInfoFlag(kInfoSectorIndex) || !g_pHqDataMgr) return nullptr;
  return g_pHqDataMgr->GetStockByIndex(FindSectorIndexOfStock(m_pStock));
}

bool CFxtChart::AnyFormulaWithInfoFlag(DWORD flag) const {
  if (!g_pCalcInterface) return false;
  for (int w = 0; w < m_nWindows; ++w)
    for (int s = 0; s < m_Win[w].count; ++s) {
      const FxtIndicator* ind = m_Win[w].ind[s];
      if (!ind || ind->kind != kFxtTechnical) continue;
      const tag_INDEXINFO* info = g_pCalcInterface->GetIndexInfo(ind->kind, ind->number);
      if (info && (info->dwFlags & flag)) return true;
    }
  return false;
}
