// CZstChart's axis centre and area ranges: the centre price of the price area, its half range in
// every axis mode, the layout switches, and the ranges of the volume, open-interest, lower and
// Level-2 areas and of the two formula indicators.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/settings/usersettings.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "formula/alerts/warnbreak.h"
#include "intraday/zstchart.h"
#include "trade/chartorders.h"
#include "datastore/classify/fundflow.h"

// CalcAreaRanges reads this list and widens a chart's price range for entries of kind 0 whose
// market and code match the chart's security.
std::vector<ZstQuickOrderPrice> g_ZstQuickOrders;

namespace {

// Steps 19 to 22: at least 4, times 1.05 truncated, up to the next multiple of 4.
int RoundUpFour(double v) {
  v = std::max(v, 4.0);
  // The product goes through long long because a volume near the 32-bit limit no longer fits an
  // int after the 5 percent. 100 gives 105, then 26 * 4 + 4 = 108; 4 gives 4.2, which truncates to
  // 4 and stays.
  long long n = (long long)(v * 1.05);
  if (n % 4) n = n / 4 * 4 + 4;
  return (int)std::min<long long>(n, 0x7FFFFFFF);
}

float QuoteIopv(const CurrQuote& q) {
  float f;
  // dwExtra2 carries the bits of a float, so they are copied as they are; a cast would convert the
  // integer's value instead.
  std::memcpy(&f, &q.dwExtra2, sizeof f);
  return f;
}

double Tick(int decimals) { return decimals >= 4 ? 0.0001 : decimals == 3 ? 0.001 : 0.01; }

}  // namespace

// Sets m_dCentrePrice, from which CalcAreaRanges measures the half range, so it has to run first
// when the quote, the axis mode or the past days change.
void CZstChart::CalcAxisCentre() {
  if (m_lShownDay > 0) return;   // the centre stays the previous close of the answer
  const CurrQuote& q = m_Quote;
  m_dCentrePrice = q.fPrevClose;
  // Axis mode 2 puts the centre midway between high and low: 10.50 and 10.10 give 10.30. A global
  // index skips this branch and goes on to the test of the open at the end.
  if (UserSettings.ZSTAxis == 2 && !IsGlobalIndex()) {
    double hi = q.fHigh > 0.0003f ? q.fHigh : q.fPrevClose;
    double lo = q.fLow > 0.0003f ? q.fLow : q.fPrevClose;
    if (m_bMultiDay && !m_DayBuf.empty()) {
      for (int slot = 0; slot < std::min(m_nPastDays, kZstDaySlots); ++slot) {
        // A slot with no previous close is passed over whole, so its minutes cannot drag the low
        // down.
        if (m_fDayPrevClose[slot] < 0.0001f) continue;
        const ZstMinuteRec* day = Day(slot);
        for (int k = 0; k < MinutesPerDay() && k < kZstMinutes; ++k) {
          hi = std::max(hi, (double)day[k].fPrice);
          lo = std::min(lo, (double)day[k].fPrice);
          // fExtra is shared: with m_bIopv it is a price on this axis, elsewhere it is open
          // interest, so the flag has to be tested before it may move the high or low.
          if (m_bIopv && day[k].fExtra > 0.0001f) {
            hi = std::max(hi, (double)day[k].fExtra);
            lo = std::min(lo, (double)day[k].fExtra);
          }
        }
      }
    }
    // If either end is still zero, the centre stays the previous close set at the top.
    if (hi > 0.0001 && lo > 0.0001) m_dCentrePrice = (hi + lo) / 2;
    return;
  }
  if (IsNoPriceLimit() && m_bOpenCentre && q.fOpen > 0.0001f) m_dCentrePrice = q.fOpen;
}

// Fills m_Ranges from the quote, the minutes, the past days and the overlays, and hands the
// sub-area ranges to their drawers. The half range only grows from step to step, so a later step
// can rely on what the earlier ones covered. It also writes to m_Minutes: corrupt volumes and
// average-price spikes are replaced there, so later readers see the repaired values.
void CZstChart::CalcAreaRanges() {
  ZstAreaRanges& r = m_Ranges;
  const CurrQuote& q = m_Quote;
  const StockInfo* s = m_pStock;
  const double centre = m_dCentrePrice;
  // A positive m_nShownMinutes limits the ranges to that part of the day. n may be 0; the loops
  // over minutes then do nothing and the starting values stand.
  const int n = std::clamp(m_nShownMinutes > 0 ? m_nShownMinutes : m_nMinuteCount, 0, kZstMinutes);
  const ZstMinuteRec* m = m_Minutes.data();

  // 1, 2. Average line and volume bars.
  r.averageLine = UserSettings.ShowAverage && !(m_bIndex && !m_bSectorIndex) && !IsGlobalIndex() && !IsBond();
  if ((TypeByte() == 5 && m_nMarket != 27) || TypeByte() == 4 || TypeByte() == 13 || m_nMarket == 76)
    r.averageLine = 0;
  if (m_nMarket == 27 && q.dwVolume == 0) r.averageLine = 0;
  r.volumeBars = !((TypeByte() == 5 && !IsHongKong()) || TypeByte() == 4 || m_nMarket == 76);

  // 3. Price rows and the volume area.
  const int scale = m_bVolumeArea ? UserSettings.ZSTVolScale : 0;
  const int area = m_nStyle;
  if (area == 1 && scale == 0) {
    r.priceRows = 10;
    r.volumeArea = 0;
  } else if (area >= 1 && area <= 49) {
    r.priceRows = 7;
    r.volumeArea = 1;
  } else {
    // The volume area takes its share from the price rows: scale 0 leaves 21 / 2 = 10 rows, scale
    // 7 leaves 14 / 2 = 7.
    r.priceRows = (21 - scale) / 2;
    r.volumeArea = scale > 0;
  }
  // The row count also feeds the tick floor of step 16, so a dense axis raises the smallest half
  // range too.
  if (UserSettings.DenseZSTAxis) r.priceRows += 3;
  if (!r.volumeArea) r.volumeBars = 0;

  // 4 to 6. The price range over the day (and the past days).
  double hi = q.fHigh > 0.0003f ? q.fHigh : q.fPrevClose;
  double lo = q.fLow > 0.0003f ? q.fLow : q.fPrevClose;
  // A replay starts from its first minute, because the quote's high and low may lie in minutes
  // that are not shown yet.
  if (m_bReplay && n > 0) hi = lo = m[0].fPrice;
  r.volumeMax = 30.0;
  // The open interest is the minute's float (as the decoders and the live minute store it).
  auto openInterest = [](const ZstMinuteRec& rec) { return rec.fExtra > 0 ? (double)rec.fExtra : 0.0; };
  double oiMax = openInterest(m[0]), oiMin = oiMax;
  const bool iopvShown = m_lShownDay > 0 || QuoteIopv(q) > 0.0001f;
  // Used for the past days. Today's loop below does the same work itself because it has further
  // conditions on the IOPV and on the volume.
  auto takeMinute = [&](const ZstMinuteRec& rec, bool volume) {
    hi = std::max(hi, (double)rec.fPrice);
    lo = std::min(lo, (double)rec.fPrice);
    if (m_bIopv && rec.fExtra > 0.0001f) {
      hi = std::max(hi, (double)rec.fExtra);
      lo = std::min(lo, (double)rec.fExtra);
    }
    if (volume) r.volumeMax = std::max(r.volumeMax, (double)rec.dwVolume);
    const double oi = openInterest(rec);
    oiMax = std::max(oiMax, oi);
    oiMin = std::min(oiMin, oi);
  };
  for (int k = 0; k < n; ++k) {
    ZstMinuteRec& rec = m_Minutes[(size_t)k];
    // A value this close to 2^32 would set volumeMax alone and press the other bars flat.
    if (rec.dwVolume > 4290000000u) rec.dwVolume = 0;   // corrupt
    const bool iopv = m_bIopv && iopvShown;
    hi = std::max(hi, (double)rec.fPrice);
    lo = std::min(lo, (double)rec.fPrice);
    if (iopv && rec.fExtra > 0.0001f) {
      hi = std::max(hi, (double)rec.fExtra);
      lo = std::min(lo, (double)rec.fExtra);
    }
    // For market 74 the last minute of the day does not count towards the volume scale.
    if (!(m_nMarket == 74 && k == MinutesPerDay() - 1)) r.volumeMax = std::max(r.volumeMax, (double)rec.dwVolume);
    const double oi = openInterest(rec);
    oiMax = std::max(oiMax, oi);
    oiMin = std::min(oiMin, oi);
  }
  if (m_bMultiDay && !m_DayBuf.empty()) {
    for (int slot = 0; slot < std::min(m_nPastDays, kZstDaySlots); ++slot) {
      if (m_fDayPrevClose[slot] < 0.00009f) continue;
      const ZstMinuteRec* day = Day(slot);
      for (int k = 0; k < MinutesPerDay() && k < kZstMinutes; ++k) takeMinute(day[k], true);
    }
  }
  // 7. Prices of the keyboard orders placed from intraday charts.
  for (const ZstQuickOrderPrice& o : g_ZstQuickOrders) {
    if (o.kind != 0 || !s || o.market != s->nMarket || std::strncmp(o.code, s->Code, sizeof o.code) != 0)
      continue;
    const double p = o.price;
    if (p <= 0.0001) continue;
    // An order price gets 0.6 percent of room on both sides: 10.00 widens the range to 9.94 and
    // 10.06.
    hi = std::max(hi, p * 1.006);
    lo = std::min(lo, p - p * 0.006);
  }
  // 8. Volume head room; open interest.
  r.volumeMax *= 1.1;
  // The floor of 100 keeps a flat open interest from giving an empty scale: a steady 5000 yields
  // 4970 to 5030.
  const double span = std::max(std::trunc(oiMax - oiMin), 100.0);
  r.oiMin = std::max(0.0, oiMin - 0.3 * span);
  r.oiMax = oiMax + 0.3 * span;

  // 9, 10. Half range and its floor in normal mode.
  double half = std::max(std::fabs(hi - centre), std::fabs(lo - centre));
  if (UserSettings.ZSTAxis == 0) {
    // An index above 900 spans at least 1 percent, so 3000 gives 30; others get 0.4 percent, so
    // 10.00 gives 0.04. Prices above 90 with three or more decimals have no such floor.
    if (m_bIndex && q.fPrevClose > 900) half = std::max(half, centre * 0.01);
    else if (!(m_nDecimals >= 3 && q.fPrevClose > 90)) half = std::max(half, centre * 0.004);
  }

  // 11, 12. Overlaid securities.
  r.absoluteOverlay = m_lShownDay <= 0 && m_bArbitrage && OverlaysComparable();
  r.arbitrageChannel = HasArbitrageChannel();
  for (int i = 0; i < m_nOverlays && i < kZstMaxOverlays; ++i) {
    const StockInfo* ov = m_pOverlay[i];
    const std::vector<ZstMinuteRec>& line = m_OverlayAligned[i];
    if (!ov || line.empty() || line[0].fPrice <= 0.00009f) continue;
    double base;
    if (m_lShownDay <= 0) {
      base = g_pHqDataMgr ? g_pHqDataMgr->GetPrevClose(ov) : 0;
      // The base moves with the centre, so the overlay keeps its percentage against its own
      // previous close. With closes of 10.00 and 20.00 and a centre of 10.30 the base is 20.60,
      // and an overlay price of 21.00 still lands at 10.50.
      if (UserSettings.ZSTAxis == 2 && !IsGlobalIndex() && q.fPrevClose > 0.0001f) base *= centre / q.fPrevClose;
    } else {
      base = m_OverlayQuote[i].fPrevClose;
    }
    if (base < 0.00009) continue;
    double omax = centre, omin = centre;
    for (int k = 0; k < n && k < (int)line.size(); ++k) {
      const double p = line[(size_t)k].fPrice;
      if (p < 0.00009) continue;
      if (!r.absoluteOverlay) {
        const double v = p * centre / base;
        omax = std::max(omax, v);
        omin = std::min(omin, v);
      } else if (r.arbitrageChannel && i == 0) {
        // The channel lines run at these two spans above and below the first overlay, so the range
        // has to hold them as well.
        omax = std::max(omax, p + UserSettings.TL.UPTLSpan);
        omin = std::min(omin, p - UserSettings.TL.DownTLSpan);
      } else {
        omax = std::max(omax, p);
        omin = std::min(omin, p);
      }
    }
    half = std::max({half, std::fabs(omax - centre), std::fabs(omin - centre)});
  }

  // 13. The price-limit band.
  if (UserSettings.ZSTAxis == 1) {
    const double up = CalcPriceLimit(s, q.fPrevClose, TRUE) - centre;
    const double down = centre - CalcPriceLimit(s, q.fPrevClose, FALSE);
    // The half range reaches the farther limit, and a wider range found above is kept. The last
    // term keeps it above zero when no usable limit comes back.
    half = std::max({half, up, down, 0.0001});
  }

  // 14. Average-price spikes are repaired in place.
  bool spikes = false;
  for (int k = 0; k < n && !spikes; ++k) spikes = std::fabs(m[k].fAvgPrice - centre) > 8 * half;
  if (spikes) {
    for (int k = 0; k < n; ++k) {
      ZstMinuteRec& rec = m_Minutes[(size_t)k];
      if (std::fabs(rec.fAvgPrice - centre) <= 8 * half) continue;
      // Going forward, the value copied has already been checked or repaired, so a run of spikes
      // takes the last good average. With centre 10.00 and half 0.30, an average of 0 is 10.00
      // away, more than 2.40, and is replaced.
      rec.fAvgPrice = k == 0 ? q.fPrevClose : m_Minutes[(size_t)k - 1].fAvgPrice;
    }
  }
  // 15, 16. The average line widens the range; the tick floor comes last.
  if (r.averageLine)
    for (int k = 0; k < n; ++k)
      if (m[k].fAvgPrice > 0.00009f) half = std::max(half, std::fabs(m[k].fAvgPrice - centre));
  // Ten rows at two decimals need at least 0.10. Mode 1 is left out so that its range stays tied
  // to the price limits.
  if (UserSettings.ZSTAxis != 1) half = std::max(half, r.priceRows * Tick(m_nDecimals));
  r.halfRange = half;

  // 17, 18. The auxiliary scale and lower area 2.
  double aux = 0, sum = 0;
  for (int k = 0; k < n; ++k) {
    if (m_bSectorIndex) aux = std::max(aux, (double)std::fabs(m_VolRatio[(size_t)k]));
    sum += m_VolRatio[(size_t)k];
  }
  r.auxMax = (aux == 0 ? 1.0 : aux) * 3.0;
  r.seriesPresent = std::fabs(sum) > 0.0001;
  double lmax = 0.01, lmin = -0.01;
  // For an arbitrage pair with data the start values are turned inside out, so the scale follows
  // the series itself and need not contain zero.
  if (m_bArbitrage && r.seriesPresent) {
    lmax = -999999.99;
    lmin = 999999.99;
  }
  for (int k = 0; k < n; ++k) {
    lmax = std::max(lmax, (double)m_VolRatio[(size_t)k]);
    lmin = std::min(lmin, (double)m_VolRatio[(size_t)k]);
  }
  // One sixteenth of the span is added at both ends: 1.58 and -0.01 give d = 0.1, hence 1.68 and
  // -0.11.
  const double d = (lmax - lmin + 0.01) * 0.0625;
  r.lowerMax = lmax + d;
  r.lowerMin = lmin - d;

  // 19. Buy-side and sell-side volumes.
  double count = 4;
  r.ratioMax = 0;
  for (int k = 0; k < n; ++k) {
    count = std::max({count, (double)m[k].dwBuyVol, (double)m[k].dwSellVol});
    // Minutes without sell volume are left out, which avoids a division by zero.
    if (m[k].dwSellVol > 0) r.ratioMax = std::max(r.ratioMax, (double)m[k].dwBuyVol / m[k].dwSellVol);
  }
  r.countMax = RoundUpFour(count);

  // 20, 21. Auxiliary series A: areas 10, 11 and 12.
  const int na = std::clamp(n, 0, (int)m_AuxA.size());
  double bidAsk = 4, place = 4, buyCancels = 0, sellCancels = 0;
  for (int k = 0; k < na; ++k) {
    const AuxSeriesRec& a = m_AuxA[(size_t)k];
    bidAsk = std::max({bidAsk, (double)a.dwBidTotal, (double)a.dwAskTotal});
    // The first minute's order additions do not count towards the scale, while its cancels do.
    if (k > 0) place = std::max({place, std::trunc((double)a.fBuyOrderAdd), std::trunc((double)a.fSellOrderAdd)});
    place = std::max({place, std::trunc((double)a.fBuyCancel), std::trunc((double)a.fSellCancel)});
    buyCancels += std::max(0.0f, +a.fBuyCancel);
    sellCancels += std::max(0.0f, +a.fSellCancel);
  }
  r.bidAskMax = RoundUpFour(bidAsk);
  // The last argument is the area number. m_Cancel gets two ranges this way, one symmetric about
  // zero for area 11 and one from zero for area 12.
  m_BidAsk.SetRange(r.bidAskMax, 0, 10);
  r.placeCancelMax = RoundUpFour(place);
  m_Cancel.SetRange(r.placeCancelMax, -r.placeCancelMax, 11);
  r.cancelSumMax = std::max({buyCancels, sellCancels, 4.0}) * 1.05;
  m_Cancel.SetRange(r.cancelSumMax, 0, 12);

  // 22, 23. The Level-2 series: areas 5 to 9.
  const int nl = std::clamp(n, 0, (int)m_L2.size());
  double a0 = 0, b0 = 0, a1 = 0, b1 = 0;
  // Starting at 0 keeps the zero line inside the drive and game ranges even when the flows have
  // one sign.
  double driveMax = 0, driveMin = 0, gameMax = 0, gameMin = 0, large = 0;
  for (int k = 0; k < nl; ++k) {
    const L2FlowStat* st = &m_L2[(size_t)k];
    double F[50];
    for (int c = 0; c < 50; ++c) F[c] = GetFundFlowValue(st, c);
    a0 = std::max(a0, F[0]);
    b0 = std::max(b0, F[1]);
    a1 = std::max(a1, F[12] + F[14]);
    b1 = std::max(b1, F[13] + F[15]);
    for (double v : {F[40] - F[41], F[42] + F[44] - F[43] - F[45], F[46] + F[48] - F[47] - F[49]}) {
      driveMax = std::max(driveMax, v);
      driveMin = std::min(driveMin, v);
    }
    for (double v : {F[42] - F[43], F[44] - F[45], F[46] - F[47], F[48] - F[49]}) {
      gameMax = std::max(gameMax, v);
      gameMin = std::min(gameMin, v);
    }
    large = std::max({large, F[30] + F[32], F[31] + F[33]});
  }
  // Adding 0.503 before the truncation rounds to the nearest whole number: 7.5 becomes 8.
  r.causeMax = RoundUpFour(std::max(std::trunc(a0 + 0.503), std::trunc(b0 + 0.503)));
  m_Cause.SetRange(r.causeMax, 0, 8);
  r.largeDiffMax = RoundUpFour(std::max(std::trunc(a1 + 0.503), std::trunc(b1 + 0.503)));
  m_Cause.SetRange(r.largeDiffMax, 0, 9);
  r.driveMax = driveMax * 1.05;
  r.driveMin = driveMin * 1.05;
  m_Fund.SetRange(r.driveMax, r.driveMin, 5);
  r.gameMax = gameMax * 1.05;
  r.gameMin = gameMin * 1.05;
  m_Fund.SetRange(r.gameMax, r.gameMin, 6);
  r.largeDirMax = std::max(large, 4.0) * 1.05;
  m_Fund.SetRange(r.largeDirMax, 0, 7);

  // 24. The auction strip.
  double auctionHalf = 0, auctionVol = 0;
  for (int k = 0; k < std::clamp<int>(m_nAuctionCount, 0, (int)m_Auction.size()); ++k) {
    const AuctionRec& a = m_Auction[(size_t)k];
    auctionHalf = std::max(auctionHalf, std::fabs(a.fPrice - centre));
    // The unmatched volume is signed, so its size is added to the matched volume.
    auctionVol = std::max(auctionVol, std::fabs((double)a.lUnmatched) + a.dwMatched);
  }
  r.auctionHalfRange = auctionHalf;
  // The limit is applied while the value is still a double, since converting one beyond int is
  // undefined.
  r.auctionVolMax = (int)std::min(1.2 * auctionVol, 2147483647.0);

  // 25, 26. Alert lines from the security's condition-alert item, and the chart-order group.
  m_fUpperBreak = m_fLowerBreak = -0.0001f;
  r.changeAlert = r.otherAlerts = 0;
  if (s) {
    const int at = FindWarnCondItem(g_Warn, s->nMarket, s->Code);
    if (at >= 0) {
      const WarnCondItem item = g_Warn.cond[(size_t)at];
      if (item.fUpPrice > 0.0001f) m_fUpperBreak = item.fUpPrice;
      if (item.fDownPrice > 0.0001f) m_fLowerBreak = item.fDownPrice;
      r.changeAlert = item.wDailyChange;
      r.otherAlerts = item.wEtfPremium + item.wTurnover;
    }
  }
  m_nOrderGroupIndex = s ? g_ChartOrderTable.IndexOf(s->nMarket, s->Code) : -1;

  // 27, 28. The two formula indicators.
  r.windowMax = 1.0;
  r.windowMin = -1.0;
  m_WindowIndex.GetRange(&r.windowMax, &r.windowMin, 0);
  if (m_bMainIndicator) {
    // The main indicator shares the price axis, so it starts from the price range. The half range
    // then grows to the farther side, which keeps the centre in the middle.
    r.mainMax = centre + half;
    r.mainMin = centre - half;
    m_MainIndex.GetRange(&r.mainMax, &r.mainMin, 0);
    r.halfRange = std::max({r.halfRange, r.mainMax - centre, centre - r.mainMin});
  }
}
