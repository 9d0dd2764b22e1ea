// WTFB_UNIT: the load of the snapshot and book extension with the day's limits, the chart's
// geometry and its painter.
#include "panels/wtfbunit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/predicates.h"
#include "app/settings/colorscheme.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockpreds.h"
#include "datastore/hqdatamgr.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

constexpr int kFontFrame = 3, kFontRatio = 6;
constexpr double kTiny = 0.0001;

// The shape factor of a side spanning [near, far] (pixels from the side's limit edge to its best
// price) with its average at avg: (1 - distance / span)^0.382, 0 for an empty span. The base is
// kept in [0, 1]: an average outside the span gives no root of a negative number.
double ShapeFactor(double span, double distance) {
  if (span <= 0) return 0;
  const double base = std::clamp(1.0 - distance / span, 0.0, 1.0);
  return std::pow(base, 0.382);
}

}  // namespace

WtfbChart ComputeWtfbChart(const TenLevelBook& b, double upper, double lower, int w, int h) {
  WtfbChart c;
  // Without a price range (no limits, CalcPriceLimit 0) the mapping has nothing to map onto.
  if (!(upper > lower) || lower < 0 || w <= 0 || h <= 0) return c;
  c.drawn = true;
  const double H = h;
  auto y = [&](double p) { return H * (upper - p) / (upper - lower); };
  const double top = 0, bottom = H;
  const double ask1 = b.fSellPrice[0], bid1 = b.fBuyPrice[0];
  c.askY = ask1 < kTiny ? top : y(ask1);
  c.bidY = bid1 < kTiny ? bottom : y(bid1);
  c.avgAskY = y(b.fAvgSell);
  c.avgBidY = y(b.fAvgBuy);

  // Sell side: from the top to the best ask.
  const double sellSpan = c.askY - top;
  if (c.askY > top) {
    const double dist = c.avgAskY - top <= sellSpan / 2 ? c.avgAskY - top : c.askY - c.avgAskY;
    c.sellFactor = ShapeFactor(sellSpan, dist);
  }
  // Buy side: from the best bid to the bottom.
  const double buySpan = bottom - c.bidY;
  if (c.bidY < bottom) {
    const double dist = c.avgBidY - c.bidY <= buySpan / 2 ? c.avgBidY - c.bidY : bottom - c.avgBidY;
    c.buyFactor = ShapeFactor(buySpan, dist);
  }
  c.sellDensity = sellSpan > 0 ? b.dwTotalSell / sellSpan : 0;
  c.buyDensity = buySpan > 0 ? b.dwTotalBuy / buySpan : 0;
  // With neither side shaped the full width has no value: no bulge at all.
  const double maxFactor = std::max(c.sellFactor, c.buyFactor);
  if (maxFactor > 0) {
    const double full = w / maxFactor;
    const double dense = std::max(c.sellDensity, c.buyDensity);
    if (dense > 0) {
      c.sellWidth = c.sellDensity >= dense ? full : full * (c.sellDensity / dense);
      c.buyWidth = c.buyDensity >= dense ? full : full * (c.buyDensity / dense);
    }
    if (c.sellFactor <= 0) c.sellWidth = 0;
    if (c.buyFactor <= 0) c.buyWidth = 0;
  }

  // The depth band: the deepest priced level of each side, 10 down to 1.
  auto deepest = [](const float* prices) {
    for (int k = 9; k >= 0; --k)
      if (prices[k] >= kTiny) return static_cast<double>(prices[k]);
    return 0.0;
  };
  const double deepAsk = deepest(b.fSellPrice), deepBid = deepest(b.fBuyPrice);
  c.bandTop = deepAsk > 0 ? y(deepAsk) : c.bidY;
  c.bandBottom = deepBid > 0 ? y(deepBid) : c.askY;
  c.prevCloseY = y(b.fPrevClose);
  const double total = static_cast<double>(b.dwTotalBuy) + b.dwTotalSell;
  if (total > kTiny) c.buyRatio = b.dwTotalBuy * 100.0 / total;
  return c;
}

WTFB_UNIT::WTFB_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {}

void WTFB_UNIT::ReadStore() {
  std::memset(&m_quote, 0, sizeof m_quote);
  std::memset(&m_book, 0, sizeof m_book);
  if (g_pHqDataMgr && m_pStock) g_pHqDataMgr->GetCurrQuote(m_pStock, &m_quote, &m_book, nullptr);
}

void WTFB_UNIT::Load(bool answer, bool request) {
  ReadStore();
  if (m_pStock && IsServerOnline() && IsLevel2Gp(m_pStock) && !m_bExtSecurity && g_pHqProtocol) {
    if (answer) {
      g_pHqProtocol->ReqQuotesAndRefresh(m_pStock, &m_quote, &m_book);
    } else if (request) {
      if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(kUmGetCommId, 0, 0);
      g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, 0);
      g_pHqProtocol->ReqQuoteOne(m_pStock);
    }
  }
  m_fUpper = m_pStock ? CalcPriceLimit(m_pStock, m_quote.fPrevClose, TRUE) : 0;
  m_fLower = m_pStock ? CalcPriceLimit(m_pStock, m_quote.fPrevClose, FALSE) : 0;
}

bool WTFB_UNIT::ChartApplies() const {
  if (!m_pStock || m_bExtSecurity || m_bIndex) return false;
  if (m_rcLocal.Width() < 80 || m_rcLocal.Height() < 20) return false;
  // The Level-2 right of the security's market (the rights record's first right Shanghai, the
  // second Shenzhen, as the store's predicates hold them).
  if (m_pStock->nMarket == 1) return g_PredInputs.bShL2Right != 0;
  if (m_pStock->nMarket == 0) return g_PredInputs.bSzL2Right != 0;
  return false;
}

WtfbChart WTFB_UNIT::Chart() const {
  return ComputeWtfbChart(MakeTenLevelBook(m_quote, m_book, true), m_fUpper, m_fLower, m_rcLocal.Width(),
                          m_rcLocal.Height());
}

void WTFB_UNIT::Paint() {
  CUnitPaintDC paint(this);
  if (CDC* dc = paint.Get()) PaintTo(dc);
}

void WTFB_UNIT::PaintTo(CDC* dc) {
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  dc->FillRect(&m_rcLocal, g_DrawToolkit.GetBrush(6));
  if (m_nGpIndex < 0 || !m_pStock) return;
  dc->SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, kFontFrame);
  CPen* oldPen = g_DrawToolkit.SelectPen(dc, 0);
  g_DrawToolkit.DrawLine(dc, 0, 0, 0, h);
  g_DrawToolkit.DrawLine(dc, 0, h - 1, w, h - 1);
  const WtfbChart c = ChartApplies() ? Chart() : WtfbChart{};
  if (c.drawn) {
    auto I = [](double v) { return static_cast<int>(std::lround(v)); };
    auto bulge = [&](double from, double to, double avg, double factor, double width, int brush) {
      if (factor <= 0 || width <= 0) return;
      const double cx = width * factor;
      // The cubic from (0, from) to (0, to), closed along the left edge; flattened to a polygon
      // so that the axis pen strokes it and the side's brush fills it in one call.
      const double px[4] = {0, cx, cx, 0};
      const double py[4] = {from, from + (avg - from) * factor, to - factor * (to - avg), to};
      constexpr int kSteps = 32;
      POINT pts[kSteps + 1];
      for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps, u = 1 - t;
        const double k0 = u * u * u, k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
        pts[i] = POINT{I(k0 * px[0] + k1 * px[1] + k2 * px[2] + k3 * px[3]),
                       I(k0 * py[0] + k1 * py[1] + k2 * py[2] + k3 * py[3])};
      }
      CBrush* oldBrush = g_DrawToolkit.SelectBrush(dc, brush);
      dc->Polygon(pts, kSteps + 1);
      g_DrawToolkit.RestoreBrush(dc, oldBrush);
    };
    bulge(0, c.askY, c.avgAskY, c.sellFactor, c.sellWidth, 4);
    bulge(c.bidY, h, c.avgBidY, c.buyFactor, c.buyWidth, 2);
    // The average prices as yellow dots at the left edge.
    g_DrawToolkit.DrawCircle(dc, 2, I(c.avgAskY), RGB(255, 255, 0), 3);
    g_DrawToolkit.DrawCircle(dc, 2, I(c.avgBidY), RGB(255, 255, 0), 3);
    // The depth band over the left third, XOR'd with the highlight background.
    const int t = I(std::min(c.bandTop, c.bandBottom)), b = I(std::max(c.bandTop, c.bandBottom));
    if (b > t) {
      const int oldRop = dc->SetROP2(R2_XORPEN);
      CBrush band(g_DrawToolkit.GetBrushColor(5));
      CBrush* oldBrush = dc->SelectObject(&band);
      CPen none(PS_NULL, 0, COLORREF{0});
      CPen* oldP = dc->SelectObject(&none);
      dc->Rectangle(0, t, w / 3 + 1, b + 1);
      dc->SelectObject(oldP);
      dc->SelectObject(oldBrush);
      dc->SetROP2(oldRop);
    }
    g_DrawToolkit.DrawCircle(dc, 1, I(c.bandTop), RGB(128, 128, 128), 1);
    g_DrawToolkit.DrawCircle(dc, 1, I(c.bandBottom), RGB(128, 128, 128), 1);
    // The previous close.
    CPen* p2 = g_DrawToolkit.SelectPen(dc, 2);
    g_DrawToolkit.DrawLine(dc, 0, I(c.prevCloseY), w, I(c.prevCloseY));
    g_DrawToolkit.RestorePen(dc, p2);
    if (c.buyRatio >= 0) {
      char name[64];
      GetStockName(name, sizeof name, m_pStock);
      g_DrawToolkit.SelectFont(dc, kFontRatio);
      g_DrawToolkit.TextOutAlignF(dc, w / 3, I(c.prevCloseY) - 15, g_DrawToolkit.GetSchemeColor(kSlotChartText),
                                  2 * w / 3 - 2, "%s %s:%.1f%%", name, ToTradStr("买比"), c.buyRatio);
    }
  }
  g_DrawToolkit.RestorePen(dc, oldPen);
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

LRESULT WTFB_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmPaint:
      if (wParam == 1) UnitProc(kUmRequestData, static_cast<WPARAM>(lParam), 0);
      Paint();
      return 1;
    case kUmQuoteChanged:
      if (m_nGpIndex >= 0 && static_cast<int>(wParam) == m_nGpIndex) UnitProc(kUmDataArrived, 0, 0);
      return 1;
    case kUmAnswer:
      if (wParam == 0) {
        m_bDataArrived = 1;
        Load(true, false);
      }
      Paint();
      return 1;
    case kUmRequestData:
      m_bDataArrived = 0;
      Load(false, wParam == 0);
      return 1;
    case kUmDataArrived:
      if (m_bDataArrived) {
        ReadStore();
        Paint();
      }
      return 1;
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
