// CFxtChart's paint: the layout and range recalculation it triggers, each window's plot drawn in
// its own bitmap (gap bands, price bars, formulas with their status texts and warnings, reference
// lines, the expert system's signals), the period box and the XOR crosshair.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/globalstate.h"
#include "app/settings/colorscheme.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "formula/formulaglue.h"
#include "kline/fxtchart.h"
#include "kline/indicatorart.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawtoolkit.h"

namespace {

constexpr int kChartFont = 0;
constexpr DWORD kFlagDll = 0x80000;

std::string Formatted(const char* gbFormat, const char* name) {
  char text[160];
  // The formats are the two status texts below and the warning's, each with one "%s".
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(text, sizeof text, gbFormat, name);
#pragma GCC diagnostic pop
  return ToTradStr(text);
}

}  // namespace

int CFxtChart::PriceBarStyle() const {
  if (m_bCloseLine || (m_bDayCloseLine && m_nPeriod == kPeriodDay)) return 2;
  return std::max(UserSettings.MainZb, 0);
}

void CFxtChart::Paint(CDC* dc) {
  if (!dc || m_Rect.bottom - m_Rect.top - 16 <= 0) return;
  if (m_bNeedLayout) {
    LayoutWindows();
    m_bNeedRecalc = 1;
    m_bNeedLayout = 0;
    m_nCursorBar = -1;
  }
  if (m_bNeedRecalc) {
    FindPositionAndAlerts();
    if (m_nLoaded > 0) CalcBarLayout(TRUE);
    CalcAllAxisTicks();
    m_bNeedRecalc = 0;
    const bool cursor = (m_bCross || m_bKeyCursor) && m_nCursorBar >= 0;
    PublishCursor(cursor ? m_nCursorBar : m_nLast, m_bKeyCursor ? m_ptKey.x : m_ptCross.x);
    SendToView(kFxtMsgToView, 3, (LPARAM)m_nSlot);
  }
  // The key cursor stays on its bar through zooms and scrolls, within the visible bars.
  if (m_bKeyCursor) {
    if (m_nCursorBar < 0 || m_nLoaded <= 0) {
      m_bKeyCursor = 0;
    } else {
      m_nCursorBar = std::clamp(m_nCursorBar, m_nFirst, std::max(m_nFirst, m_nLast));
      const POINT at = BarToPoint(m_nCursorBar - m_nFirst);
      m_ptKey = POINT{std::max<int>(at.x, 1), at.y};
    }
  }
  // The axes with the cursor's labels (they record the grid lines the windows draw), the
  // date separators.
  {
    const POINT cursor = m_bCross && m_ptCross.x > 0 ? m_ptCross
                         : m_bKeyCursor ? m_ptKey : POINT{-1, -1};
    DrawPriceAxes(dc, cursor.x, cursor.y);
    DrawDateAxis(dc, cursor.x, cursor.y);
    CalcDateGridLines();
  }
  if (m_nLoaded > 0 && m_bDataReady)
    for (int w = 0; w < m_nWindows; ++w) PaintWindow(dc, w);
  // After the windows, whose plots reach their frames' bottom rows.
  DrawFrameDecor(dc);
  const bool compact = m_nStyle == 101 || m_nStyle == 122;
  const COLORREF text = g_DrawToolkit.GetSchemeColor(kSlotChartText);
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, kChartFont);
  dc->SetBkMode(TRANSPARENT);
  if (!compact) {
    const int width = m_Rect.right - m_Rect.left;
    const CRect box(m_Rect.left + width - m_nBand, m_Rect.bottom - 16, m_Rect.right, m_Rect.bottom);
    const std::string name = ToTradStr(GetPeriodName(m_nPeriod));
    g_DrawToolkit.DrawTextF(dc, &box, text, "%s", name.c_str());
  }
  if (!compact) DrawMarksLayer(dc);
  if (!compact && m_nLoaded > 0 && m_bDataReady)
    RedrawTitles(dc, m_bCross && m_ptCross.x > 0 ? m_ptCross.x : -1);
  if (IsSecondPeriod(m_nPeriod) && m_nWindows > 0 && m_pStock && (m_pStock->nMarket < 2 || m_bDayCloseLine)) {
    const CRect plot(m_Win[0].plot);
    g_DrawToolkit.DrawTextF(dc, &plot, text, "%s", ToTradStr("当前品种不支持秒周期"));
  }
  g_DrawToolkit.RestoreFont(dc, oldFont);
  // A title that changed its height lays the windows out again: painted once more at once.
  if (m_bNeedLayout && !m_bRelaidPaint) {
    m_bRelaidPaint = 1;
    Paint(dc);
    m_bRelaidPaint = 0;
  }
}

int CFxtChart::PaintWindow(CDC* dc, int w) {
  if (!dc || w < 0 || w >= m_nWindows) return 1;
  const RECT local = LocalRect(w);
  if (local.right <= 0 || local.bottom <= 0) return 1;
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, local.right, local.bottom))
    return 1;
  CBitmap* old = mem.SelectObject(&bitmap);
  mem.FillSolidRect(&local, g_DrawToolkit.GetSchemeColor(kSlotBack));
  mem.SetBkMode(TRANSPARENT);
  DrawGridLines(&mem, w);
  // The position lines and the condition alerts' break lines, between the grid lines and the
  // date separators.
  if (w == 0) {
    DrawPositionLines(&mem);
    DrawAlertLines(&mem);
  }
  const FxtWindow& win = m_Win[w];
  const bool priceFormula = w == 0 && win.count > 0 && [&] {
    for (int j = 0; j < win.count; ++j)
      if (win.ind[j] && win.ind[j]->kind == kFxtTechnical && (win.ind[j]->flags & 0x200)) return true;
    return false;
  }();
  if (w == 0 && UserSettings.ShowKGap && !m_bDayCloseLine) DrawGapBands(&mem, UserSettings.ShowGapNum);
  for (int s = 0; s < win.count; ++s) {
    const FxtIndicator* ind = win.ind[s];
    if (!ind) continue;
    if (ind->kind == kFxtKLine) {
      if (!(priceFormula && m_bMainShown)) DrawPriceBars(&mem, w, s, PriceBarStyle(), -1);
    } else if (ind->kind == kFxtTechnical) {
      PaintFormulaEntry(&mem, w, s);
    } else if (ind->kind == kFxtExpert) {
      DrawExpertSignals(&mem, w, s);
    } else if (ind->kind == kFxtSpecial) {
      DrawSpecialChart(&mem, w, s);
    }
    // The colour K-line colours the bars; the mark layers are drawn by the marks layer.
  }
  if (w == 0) DrawTokenTicks(&mem);
  dc->BitBlt(win.plot.left, win.plot.top, local.right, local.bottom, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
  return 1;
}

void CFxtChart::PaintFormulaEntry(CDC* dc, int w, int s) {
  const FxtIndicator* ind = m_Win[w].ind[s];
  const tag_INDEXINFO* info = g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(ind->kind, ind->number) : nullptr;
  if (!info) return;
  const RECT local = LocalRect(w);
  const COLORREF text = g_DrawToolkit.GetSchemeColor(kSlotChartText);
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, kChartFont);
  const char* status = nullptr;
  // Waits for the formula engine's market-trend flag: no record lays one out (bit 0 of the flag
  // word marks the engine's shipped formulas). With it a market-trend formula on a non-index shows
  // "公式:%s 大势型系统指标只能用于指数" first.
  if (info->dwFlags & IOF_COMPILEFAIL) status = "公式:%s 编译未通过";
  else if (info->dwFlags & IOF_DELETED) status = "公式:%s 已经删除";
  if (status) {
    const std::string shown = Formatted(status, ind->name);
    g_DrawToolkit.DrawTextF(dc, &local, text, "%s", shown.c_str());
    g_DrawToolkit.RestoreFont(dc, oldFont);
    return;
  }
  // The bars drawn first by a formula that asks for them, in its style.
  if (info->dwDrawFlags & (IDF_KFIRST | IDF_KFIRST2 | IDF_KFIRST3)) {
    const int style = (info->dwDrawFlags & IDF_KFIRST) ? 0 : (info->dwDrawFlags & IDF_KFIRST2) ? 0 : 2;
    const bool saved = UserSettings.RealUPK != 0;
    UserSettings.RealUPK = (info->dwDrawFlags & IDF_KFIRST2) ? 1 : 0;
    if (m_nWindows > 0 && m_Win[0].count > 0) DrawPriceBars(dc, 0, 0, style, w);
    UserSettings.RealUPK = saved;
  }
  std::string warning;
  const tag_INDEXINFO* selected = w == 0 ? (m_pExpert ? m_pExpert : m_pColorK) : nullptr;
  if (selected && (selected->dwFlags & (IOF_FUTURE | kFlagDll))) {
    if (selected->dwFlags & IOF_FUTURE) warning += ToTradStr("指示用到未来数据");
    if (selected->dwFlags & kFlagDll) warning += ToTradStr("指示用到DLL函数");
  } else {
    if (info->dwFlags & IOF_FUTURE) warning += ToTradStr("用到未来数据");
    if (info->dwFlags & kFlagDll) warning += ToTradStr("用到DLL函数");
    if ((info->dwFlags & IOF_SLOW) && CreationMode() == 0 && ind->calcMs > 800)
      warning += Formatted(" 公式[%s]运行很耗时", ind->name);
  }
  if (!warning.empty())
    g_DrawToolkit.TextOutAlignF(dc, 2, local.bottom - 15, text, 0, "%s", warning.c_str());
  g_DrawToolkit.RestoreFont(dc, oldFont);
  if (info->dwDrawFlags & IDF_TRACK) DrawTrackCurve(dc, w, s);
  else if (info->dwDrawFlags & IDF_PRICEDOT) DrawPriceDotOutput(dc, w, s);
  else if (info->dwDrawFlags & IDF_WAVE) DrawWaveOutput(dc, w, s, TRUE);
  else PaintFormulaLines(dc, w, s);
  if ((ind->flags & kFxtFlagBarByBar) && info->nRefLineNum > 0) {
    CPen pen(PS_DOT, 1, text);
    CPen* op = dc->SelectObject(&pen);
    for (int r = 0; r < std::min<int>(info->nRefLineNum, 6); ++r) {
      bool mapped;
      const int y = PlotY(w, info->afRefLine[r], s, &mapped);
      if (!mapped) continue;
      dc->MoveTo(0, y);
      dc->LineTo(local.right, y);
    }
    dc->SelectObject(op);
  }
}

void CFxtChart::DrawCrosshairXor(CDC* dc) {
  if (!dc) return;
  POINT p{-1, -1};
  if (m_bCross && m_ptCross.x > 0) p = m_ptCross;
  else if (m_bKeyCursor && (m_ptKey.x > 0 || m_ptKey.y > 0)) p = m_ptKey;
  else return;
  const COLORREF colour = g_DrawToolkit.GetSchemeColor(kSlotBack) ^ g_DrawToolkit.GetSchemeColor(kSlotChartText);
  CPen pen(PS_SOLID, 1, colour);
  CPen* op = dc->SelectObject(&pen);
  const int oldRop = dc->SetROP2(R2_XORPEN);
  for (int w = 0; w < m_nWindows; ++w) {
    dc->MoveTo(p.x, m_Win[w].rect.top + m_nRowHeight);
    dc->LineTo(p.x, m_Win[w].rect.bottom);
  }
  dc->MoveTo(m_Rect.left, p.y);
  dc->LineTo(m_Rect.right - m_nBand, p.y);
  dc->SetROP2(oldRop);
  dc->SelectObject(op);
}

void CFxtChart::EraseCrosshair(CDC* dc) {
  DrawCrosshairXor(dc);
  m_bCross = 0;
  m_ptCross = POINT{0, 0};
}

void CFxtChart::DrawGapBands(CDC* dc, int maxGaps) {
  const BarRecord* bars = Bars();
  const int n = m_nLoaded, first = m_nFirst, last = m_nLast;
  if (!dc || !bars || n <= 0 || m_nWindows <= 0 || m_Win[0].count <= 0) return;
  if (first < 0 || last < first || last >= n) return;
  const RECT local = LocalRect(0);
  const int half = (int)(m_dBody * 0.5);
  const bool threeDecimals = m_pStock && m_pStock->nDecimals == 3;
  const COLORREF text = g_DrawToolkit.GetSchemeColor(kSlotChartText);
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 1);
  double lowest = bars[last].fLow, highest = bars[last].fHigh;
  for (int i = last; i > first && maxGaps > 0; --i) {
    const BarRecord& before = bars[i - 1];
    double lo = 0, hi = 0;
    bool gap = false;
    if (before.fHigh + 0.0001 < lowest) {
      lo = before.fHigh;   // a gap up not filled since
      hi = lowest;
      gap = true;
    } else if (before.fLow - 0.0001 > highest) {
      lo = highest;        // a gap down
      hi = before.fLow;
      gap = true;
    }
    if (gap) {
      --maxGaps;
      const int x = BarXOf(i - 1) + half;
      const int right = std::max((int)local.right, x + 1);
      const int y1 = PlotY(0, hi, 0), y2 = PlotY(0, lo, 0);
      g_DrawToolkit.FillBar(dc, x, std::min(y1, y2), right, std::max(y1, y2), 7);
      const int ty = g_FxtShared.bFlip ? std::max(y1, y2) + 2 : std::min(y1, y2) - 16;
      g_DrawToolkit.TextOutAlignF(dc, x + 2, ty, text, 0, threeDecimals ? "%.3f - %.3f" : "%.2f - %.2f",
                                  lo, hi);
    }
    lowest = std::min(lowest, (double)before.fLow);
    highest = std::max(highest, (double)before.fHigh);
  }
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

void CFxtChart::DrawExpertSignals(CDC* dc, int w, int s) {
  const FxtIndicator* ind = m_Win[w].ind[s];
  const BarRecord* bars = Bars();
  if (!dc || !ind || !bars || m_nWindows <= 0 || m_Win[0].count <= 0) return;
  if (ind->computed < m_nLoaded || ind->bars < m_nLoaded) return;
  // Each of the four signals with its own icon, 15 pixels left of the bar: (icon, selected icon,
  // anchored at the low (else the high), y offset of the icon's top).
  struct Signal {
    UINT icon, selected;
    bool atLow;
    int dy;
  };
  static const Signal kSignals[4] = {
      {475, 485, true, 2}, {478, 486, false, -34}, {476, 487, false, -42}, {477, 488, true, 10}};
  const bool selected = m_bOutputSelected && m_nSelWindow == w && m_nSelSlot == s;
  int f, c;
  VisibleBars(&f, &c);
  for (int k = 0; k < 4 && k < ind->outputs; ++k) {
    const float* o = ind->out[k];
    HICON icon = o ? GetGlobalIcon(selected ? kSignals[k].selected : kSignals[k].icon) : nullptr;
    if (!icon) continue;
    for (int i = 0; i < c; ++i) {
      const float v = o[f + i];
      if (FxtIsInvalid(v) || !(std::fabs(v) > 0.1f)) continue;
      const BarRecord& b = bars[f + i];
      const int y = PlotY(0, kSignals[k].atLow ? +b.fLow : +b.fHigh, 0) + kSignals[k].dy;
      DrawFormulaIcon(dc, icon, BarXOf(f + i) - 15, y, 32);
    }
  }
}
