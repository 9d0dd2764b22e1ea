// HISK_UNIT: the one-day data panel (open, high, low, close, volume, amount, change, amplitude,
// turnover and share capital, or the figures futures, Hong Kong shares and indices show).
#include "intraday/hiskunit.h"

#include <cstdio>

#include "app/editions.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "intraday/panelframe.h"
#include "kline/fxtshared.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {
// Draws one trading day as rows of labels and values, taking prices from the shared g_HisDayBar
// and g_fHisDayPrevClose. A data request resolves which day is shown and stores that day's share
// capital in two fields; Draw reads them later for the turnover and capital rows, so the request
// has to come before a paint that should show them. Rows sit at fixed distances below a common
// top, and the kind of security decides which lower rows appear and where drawing stops.
COLORREF Scheme(int slot) { return g_DrawToolkit.GetSchemeColor(slot); }
}  // namespace

LONG HISK_UNIT::TodayDate() const { return GetServerDate(); }

void HISK_UNIT::RequestData() {
  if (!m_pStock) return;
  LONG date = m_lShownDay;
  // Day 0 means today. For an extended-market security the quote's own trade date replaces the
  // server date, as its trading day may differ; a failed quote or a date of 0 keeps the server
  // date.
  if (!date) {
    date = TodayDate();
    if (m_bExtSecurity && g_pHqDataMgr) {
      CurrQuote q{};
      ExtQuoteInfo ext{};
      if (g_pHqDataMgr->GetCurrQuote(m_pStock, &q, nullptr, &ext) && ext.lTradeDate > 0) date = ext.lTradeDate;
    }
  }
  // The security's current figures are stored first and also passed as defaults, so the fields
  // hold usable values even without a data manager.
  const float defFloat = m_pStock->fLTAG, defTotal = m_pStock->fFinance[0];
  m_fFloatShares = defFloat;
  m_fTotalShares = defTotal;
  if (g_pHqDataMgr) g_pHqDataMgr->GetCapitalChange(m_pStock, date, &m_fFloatShares, &m_fTotalShares, defFloat, defTotal);
}

LRESULT HISK_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_nGpIndex < 0 || !m_pStock) {
    // The background is filled in an inner scope, so the paint object is gone before the base
    // handles the same message.
    if (message == kUmPaint) {
      CUnitPaintDC paint(this);
      if (CDC* dc = paint.Get()) g_DrawToolkit.FillBar(dc, &m_rcLocal, 6);
    }
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
  switch (message) {
    case kUmPaint: {
      // A paint with wParam 1 reloads the capital first; other paints reuse the stored figures.
      if (wParam == 1) RequestData();
      CUnitPaintDC paint(this);
      if (CDC* dc = paint.Get()) Paint(dc);
      return 1;
    }
    case kUmRequestData:
      RequestData();
      return 1;
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}

void HISK_UNIT::Paint(CDC* dc) {
  if (!dc) return;
  CPanelFrame frame(dc, m_rcLocal, 6);
  Draw(dc);
}

void HISK_UNIT::Draw(CDC* dc) {
  const int W = m_rcLocal.Width();
  if (!dc || m_rcLocal.Height() < 20 || !m_pStock) return;
  const BarRecord& b = g_HisDayBar;
  const double prev = g_fHisDayPrevClose;
  const bool index = m_bIndex != 0;
  const int type = m_pStock->nType;
  // Types 3 and 12 mean futures only together with the extended-market flag.
  const bool futures = m_bExtSecurity && (type == 3 || type == 12);
  const COLORREF text = Scheme(9);
  auto label = [&](int y, const char* t) { g_DrawToolkit.TextOutAlignF(dc, 10, y, text, 0, "%s", ToTradStr(t)); };
  auto value = [&](int y, COLORREF c, const char* t) { g_DrawToolkit.TextOutAlignF(dc, W / 2, y, c, W / 2 - 10, "%s", t); };
  auto price = [&](double v) { return FloatToStr((float)v, m_nDecimals); };
  auto line = [&](int y) {
    dc->MoveTo(0, y);
    dc->LineTo(W, y);
  };
  // Rows are placed relative to y0: 5 normally, 28 when the note on adjusted prices takes the top
  // strip. Indices don't get the note.
  int y0 = 5;
  if (g_nAdjustMode != 0 && !index) {
    g_DrawToolkit.FillBar(dc, 1, 0, W - 1, 25, 10);
    label(5, "注：以下为复权后的数值");
    line(24);
    y0 = 28;
  }
  const char* const kPrices[4] = {"开盘价", "最高价", "最低价", "收盘价"};
  const float prices[4] = {b.fOpen, b.fHigh, b.fLow, b.fClose};
  for (int i = 0; i < 4; ++i) {
    label(y0 + 20 * i, kPrices[i]);
    value(y0 + 20 * i, text, price(prices[i]));
  }
  label(y0 + 80, "成交量");
  // A missing lot size becomes 1, which keeps the division below valid.
  const double lot = m_pStock->fVolUnit > 0 ? m_pStock->fVolUnit : 1;
  const double volume = GetTickVolume(b, TRUE);
  char buf[64];
  if (!index) {
    // Plain shares are counted in single shares and shown in lots: 12300 with a lot of 100 prints
    // 123. Other volumes are printed unconverted.
    std::snprintf(buf, sizeof buf, "%.f", m_bPlainShare ? volume / lot : volume);
    value(y0 + 80, text, buf);
  }
  if (futures) {
    label(y0 + 100, "持仓量");
    value(y0 + 100, text, FormatVolume7((uint32_t)b.lOpenInterest));
  } else if (m_pStock->fAmountFactor > 0.0000009f) {
    // The factor is above zero in this branch, so the division is valid; with a smaller factor the
    // row stays empty.
    label(y0 + 100, "成交额");
    value(y0 + 100, text, FormatAmount6(b.fAmount / m_pStock->fAmountFactor));
  }
  line(y0 + 120);
  label(y0 + 123, "涨跌");
  label(y0 + 143, "涨幅");
  label(y0 + 163, "振幅");
  // Without a previous close the three labels stand without values. With prev 10, high 10.5, low
  // 9.8 and close 10.2 the rows show 0.20, 2.00% and 7.00%.
  if (prev > 0.0001) {
    value(y0 + 123, text, price(b.fClose - prev));
    std::snprintf(buf, sizeof buf, "%6.2f%%", (b.fClose - prev) / prev * 100);
    value(y0 + 143, text, buf);
    std::snprintf(buf, sizeof buf, "%6.2f%%", (b.fHigh - b.fLow) / prev * 100);
    value(y0 + 163, text, buf);
  }
  line(y0 + 183);
  if (futures) {
    label(y0 + 187, g_DZVersion && g_DZVerType == 2 ? "均价" : "结算价");
    if (b.fExtra > 0.0001f) value(y0 + 187, text, price(b.fExtra));
    return;
  }
  if (m_bExtSecurity && type == 2) {
    label(y0 + 187, "抛空量");
    if (b.fExtra > 0.0001f) {
      std::snprintf(buf, sizeof buf, "%9.0f", b.fExtra);
      value(y0 + 187, Scheme(18), buf);
    }
    return;
  }
  label(y0 + 187, "换手率");
  // The float is in units of 10,000 shares, so shares / (float * 10000) * 100 reduces to v /
  // (float * 100): 5,000,000 shares against a float of 10,000 give 5.00%. The test skips floats of
  // 0.1 or less, including zero.
  if (!index && m_fFloatShares * 10 > 1) {
    const double v = m_bPlainShare ? volume : volume * lot;
    std::snprintf(buf, sizeof buf, "%6.2f%%", v / (m_fFloatShares * 100.0));
    value(y0 + 187, text, buf);
  }
  label(y0 + 207, "总股本");
  label(y0 + 227, "流通股");
  if (!index) {
    if (m_fTotalShares * 10 > 1) value(y0 + 207, text, FormatWan6((int)m_fTotalShares));
    if (m_fFloatShares * 10 > 1) value(y0 + 227, text, FormatWan6((int)m_fFloatShares));
    return;
  }
  line(y0 + 247);
  label(y0 + 251, "涨家数");
  label(y0 + 271, "跌家数");
  // One 32-bit field carries both counts, rising in the low half and falling in the high half:
  // 0x03E805DC gives 1500 and 1000.
  std::snprintf(buf, sizeof buf, "%u", (unsigned)(b.dwExtra & 0xFFFF));
  value(y0 + 251, text, buf);
  std::snprintf(buf, sizeof buf, "%u", (unsigned)(b.dwExtra >> 16));
  value(y0 + 271, text, buf);
}
