// CZstChart: construction, the layout kind, the small helpers and the live minute; the data
// requests are in zstrequest.cpp, the messages and answers in zstmessages.cpp.
#include "intraday/zstchart.h"

#include <cstring>

#include "comm/dsconnect.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dstables.h"
#include "options/contracts/optionvalue.h"

bool CZstChart::IsFutures() const {
  return m_pStock && m_pStock->nType == 3 && IsFuturesMarket(m_pStock->nMarket, FALSE);
}

bool CZstChart::IsOption() const { return m_pStock && m_pStock->nType == 12; }

bool CZstChart::IsUserInstrument() const { return m_bLocalIndex || m_bLocal397 || m_bLocalExtern; }

// A computed limit of practically zero means the security has none. Without a stock the answer is
// false, the same as for a limited one.
bool CZstChart::IsNoPriceLimit() const {
  return m_pStock && CalcPriceLimit(m_pStock, 10.0f, TRUE) < 0.0001f;
}

bool CZstChart::IsGlobalIndex() const { return m_pStock && IsHgOrGlobalIndex(m_pStock); }

bool CZstChart::IsBond() const { return m_pStock && IsBondClass(GetStockClass(m_pStock)); }

bool CZstChart::IsHongKong() const {
  return m_pStock && (m_pStock->nMarket == 62 || IsHkStock(m_pStock));
}

// Falls back to 240 when the session length is unset or larger than the minute buffers, so the
// result is always positive and callers may divide by it.
int CZstChart::MinutesPerDay() const {
  return m_nSessionMinutes > 0 && m_nSessionMinutes <= kZstMinutes ? m_nSessionMinutes : 240;
}

// Gives 0 when there is no window, which callers can't tell from a handler's own 0.
LRESULT CZstChart::SendToView(UINT msg, WPARAM wparam, LPARAM lparam) {
  return m_pView && m_pView->GetSafeHwnd() ? m_pView->SendMessage(msg, wparam, lparam) : 0;
}

CZstChart::CZstChart(const UnitCreateInfo* info, bool multiSecurity) : CUnitBase(info) {
  // The history-day dialog marks its units (the only creator that sets the first parameter).
  m_bHistoryDialog = m_nParam1 == 1 ? 1 : 0;
  // The series get their full length here, so later code can write to any minute below kZstMinutes
  // without resizing.
  m_Minutes.assign(kZstMinutes, ZstMinuteRec{});
  m_Incoming.assign(kZstMinutes, ZstMinuteRec{});
  m_VolRatio.assign(kZstMinutes, 0.0f);
  m_AuxA.assign(kZstMinutes, AuxSeriesRec{});
  m_L2.assign(kZstMinutes, L2FlowStat{});
  m_Auction.assign(kMaxAuctionEntries, AuctionRec{});
  for (int i = 0; i < kZstMaxOverlays; ++i) {
    m_OverlayAligned[i].assign(kZstMinutes, ZstMinuteRec{});
    m_OverlayRecv[i].assign(kZstMinutes, ZstMinuteRec{});
  }
  const int area = m_nStyle;
  // Style 50 in ratio mode starts with mode 1, which has no left axis.
  SetAreaMode(area == 50 && g_ZstShared.bRatioMode ? 1 : 0);
  if (area == 50) m_bAuctionRemembered = g_ZstShared.bAuctionRemembered;
  m_bDecoration = 1;
  m_nCentreMode = g_ZstShared.nCentreMode;
  m_bVolumeArea = 1;
  m_bRatioMode = g_ZstShared.bRatioMode;
  if (area <= 50) m_IndicatorBars.assign(kZstIndicatorBars, IndicatorBar{});
  std::memcpy(m_szZbName, g_ZstShared.names, sizeof m_szZbName);
  int group = m_bHistoryDialog ? kZstGroupMainHis : kZstGroupMain;
  // The shared names have to be copied before this test. A name of one character or none counts as
  // no indicator.
  m_bMainIndicator = std::strlen(m_szZbName[group][GetNameSetIndex()]) > 1;
  m_bMultiSecurity = multiSecurity ? 1 : 0;
  // -1 marks a free place, because 0 is a valid index.
  for (int& e : m_StockList) e = -1;
  if (m_bMultiSecurity) m_nListCount = 1;
  // The scrolling comments are kept by a chart of a view (not the history-day dialog) that is the
  // view's first unit, unless the comment option is off.
  m_bBulletComments = g_ZstShared.nBulletMode != 2 && m_nSlot == 0 && !m_bHistoryDialog ? 1 : 0;
}

// Leaves the centre mode for the next chart to pick up in its constructor. The auction flag is
// written only by a chart in slot 0 that isn't style 50; style 50 charts read it when they are
// created.
CZstChart::~CZstChart() {
  g_ZstShared.nCentreMode = m_nCentreMode;
  if (m_nStyle != 50 && m_nSlot == 0)
    g_ZstShared.bAuctionRemembered = m_nStyle == 4;
}

// Types out of range fall back to 0. The history dialog, and extended securities in a composite
// view, have only types 0 and 1.
void CZstChart::SetSubChartType(int type) {
  int count = m_bHistoryDialog || (InCompositeView() && m_bExtSecurity) ? 2 : 5;
  m_nStyle = type >= 0 && type < count ? type : 0;
}

// Modes outside 1 to 5 act as mode 0, the one mode that leaves the volume area as it was. Modes 1
// to 3 drop the left axis, the right one or both; 4 and 5 keep both without the decoration.
void CZstChart::SetAreaMode(int mode) {
  struct Mode {
    int left, right, decoration, volume;   // volume -1: unchanged
  };
  static const Mode kModes[6] = {
      {kZstLeftAxis, kZstRightAxis, 1, -1}, {0, kZstRightAxis, 1, 1}, {kZstLeftAxis, 0, 1, 1},
      {0, 0, 1, 1}, {kZstLeftAxis, kZstRightAxis, 0, 1}, {kZstLeftAxis, kZstRightAxis, 0, 0}};
  const Mode& m = kModes[mode >= 1 && mode <= 5 ? mode : 0];
  m_nLeftAxis = m.left;
  m_nRightAxis = m.right;
  m_bDecoration = m.decoration;
  if (m.volume >= 0) m_bVolumeArea = m.volume;
}

bool CZstChart::IsAuctionView() const {
  return m_nStyle == 4 || (m_nStyle == 50 && !m_bExtSecurity && m_bAuctionRemembered);
}

int CZstChart::GetNameSetIndex() const {
  // Futures are tested first, so they take set 2 even if the index flag is set.
  if (IsFutures()) return 2;
  return m_bIndex ? 1 : 0;
}

int CZstChart::GetRemainingWidth(int x, int unitWidth) const {
  int w = unitWidth - m_nRightAxis - x;
  return w > 0 ? w : 0;
}

LONG CZstChart::TodayDate() const {
  return ServerDate > 0 ? (LONG)ServerDate : GetTodayDate();
}

// The first date that is set wins: the day slot, the single day shown, the extended quote's trade
// date, then today. A slot such as -1 skips the first step.
LONG CZstChart::GetDayDate(int slot) const {
  if (m_bMultiDay && slot >= 0 && slot < kZstDaySlots && m_lDayDate[slot] > 0)
    return m_lDayDate[slot];
  if (m_lShownDay > 0) return m_lShownDay;
  if (m_bExtSecurity && m_ExtQuote.lTradeDate > 0) return m_ExtQuote.lTradeDate;
  return TodayDate();
}

void CZstChart::MinuteToClock(int position, int* daysBack, int* clockMinute) const {
  const int perDay = MinutesPerDay();
  int back = 0, minute = position, clock = 0;
  if (m_bMultiDay && position < 0 && perDay > 0) {
    // Positions of the earlier days count back from today's first minute.
    back = (-position + perDay - 1) / perDay;
    // With 240 minutes a day, position -1 is minute 239 one day back, -240 is minute 0 of that
    // same day, and -241 is minute 239 two days back.
    minute = position + back * perDay;
    // The newest past day has the highest slot. Each slot takes kZstMinutes records in the buffer,
    // whatever the day's real length.
    int slot = m_nPastDays - back;
    const ZstMinuteRec* day =
        m_DayBuf.empty() || slot < 0 ? nullptr : m_DayBuf.data() + (size_t)slot * kZstMinutes;
    clock = day ? day[minute].nMinute : BarIndexToMinute(minute, 1, m_SessionTable);
  } else {
    if (minute < 0) minute = 0;
    if (minute >= kZstMinutes) minute = kZstMinutes - 1;
    // Several-day charts use the minute stored in the record when there is one; otherwise the
    // clock is worked out from the session table.
    clock = m_bMultiDay && m_Minutes[minute].nMinute > 0
                ? m_Minutes[minute].nMinute
                : BarIndexToMinute(minute, 1, m_SessionTable);
  }
  if (minute == 0) clock -= 30;   // the call auction before the first minute
  if (daysBack) *daysBack = back;
  if (clockMinute) *clockMinute = clock;
}

// Rebuilds the whole average line as a running volume-weighted price: 100 at 10 and then 300 at 12
// give 11.5. Minutes before the first trade take the previous close.
void CZstChart::RecalcAveragePrice() {
  double volume = 0, value = 0;
  for (int i = 0; i < m_nMinuteCount && i < kZstMinutes; ++i) {
    ZstMinuteRec& r = m_Minutes[i];
    volume += r.dwVolume;
    value += (double)r.dwVolume * r.fPrice;
    r.fAvgPrice = volume > 0.0001 ? (float)(value / volume) : m_Quote.fPrevClose;
  }
}

// The result is held between 0 and kZstMinutes, so it can serve as a count of records. It is a
// count and may equal the buffer's length, so it isn't always a valid index.
int CZstChart::GetCurMinute() const {
  const StockInfo* s = m_pStock;
  if (!s) return 0;
  int n = s->nMarket <= 1 ? GetCurMinuteIndex(m_SessionTable, &m_Quote)
                          : GetStockCurMinute(s, &m_ExtQuote, FALSE);
  return n < 0 ? 0 : n > kZstMinutes ? kZstMinutes : n;
}

// Rewrites the newest record from the current quote. The minute's volume comes from the day's
// total less the earlier minutes, so repeated calls within one minute don't add up twice.
void CZstChart::UpdateLastMinute() {
  const int at = m_nMinuteCount - 1;
  if (at < 0 || at >= kZstMinutes) return;
  ZstMinuteRec& r = m_Minutes[at];
  const ZstMinuteRec* prev = at > 0 ? &m_Minutes[at - 1] : nullptr;
  r.nMinute = (SHORT)BarIndexToMinute(at, 1, m_SessionTable);
  // A suspended Hong Kong security keeps the previous price.
  r.fPrice = m_Quote.fNow;
  if (r.fPrice < 0.0001f || (TypeByte() == 2 && m_cQuoteStatus == 'D'))
    r.fPrice = prev ? prev->fPrice : m_Quote.fPrevClose;
  CompleteOverlayLines();   // the overlaid lines up to this minute, the arbitrage spread
  const int type = TypeByte();
  if (type == 3 || type == 12) {
    float oi = (float)m_Quote.dwOpenInterest;
    // A quote without open interest keeps the figure of the minute before, which spares the line a
    // drop to zero.
    r.fExtra = oi < 0.0001f && prev ? prev->fExtra : oi;
  } else if (m_bIopv) {
    r.fExtra = m_Quote.fPrice2 > 0.0001f ? m_Quote.fPrice2 : prev ? prev->fExtra : 0;
  } else {
    r.fExtra = 0;
  }
  if (!m_bExtSecurity) {
    if (m_bIndex) {
      r.dwBuyVol = m_Quote.dwBuyVol[0];
      r.dwSellVol = m_Quote.dwSellVol[0];
    } else {
      DWORD buy = 0, sell = 0;
      for (int k = 0; k < 5; ++k) {
        buy += m_Quote.dwBuyVol[k];
        sell += m_Quote.dwSellVol[k];
      }
      r.dwBuyVol = buy;
      r.dwSellVol = sell;
    }
    float avg = GetAvgPrice(m_pStock, &m_Quote, nullptr);
    if (m_bIndex) {
      float ref = m_Quote.fSellPrice[2];   // the index's reference value
      // Brings the average onto the index's own scale: with a reference of 1000, a previous close
      // of 3000 and an average of 1010 it becomes 3030.
      if (ref > 0.0001f) avg = avg * m_Quote.fPrevClose / ref;
      if (avg < 0.1f && prev) avg = prev->fAvgPrice;
    }
    r.fAvgPrice = avg;
    // This replaces the average just stored, and those of all earlier minutes too.
    if (m_bSectorIndex && g_ZstShared.bStatIndexAverage) RecalcAveragePrice();
  } else if (g_fDsHostVersion > 2.179f && m_Quote.fAvgPrice > 0.0001f) {
    r.fAvgPrice = m_Quote.fAvgPrice;
  } else {
    double volume = 0, value = 0;
    for (int i = 0; i <= at; ++i) {
      volume += m_Minutes[i].dwVolume;
      value += (double)m_Minutes[i].dwVolume * m_Minutes[i].fPrice;
    }
    // With no volume so far the average is the price itself.
    r.fAvgPrice = volume > 0.0001 ? (float)(value / volume) : r.fPrice;
  }
  // For an index the series holds the amount divided by 10000 in place of volume.
  double day = m_bIndex ? m_Quote.fAmount * 0.0001 : GetPackedVolume(m_bExtSecurity, &m_Quote);
  double before = m_dVolumeBefore;
  if (before <= 0.0001) {
    before = 0;
    for (int i = 0; i < at; ++i) before += m_Minutes[i].dwVolume;
  }
  // A day total of 5200 after 5000 in the earlier minutes gives 200. A total below the earlier sum
  // is stored as 0, since a negative value can't go into the unsigned field.
  double minute = day - before;
  r.dwVolume = minute > 0 ? (DWORD)minute : 0;
  // The ratio is today's mean volume per minute over the base: 24000 in 60 minutes against a base
  // of 200 gives 2.0. The count is at least 1 here because of the check at the top.
  if (!m_bArbitrage && !IsOption() && m_pStock && m_pStock->lVolBase > 0 &&
      !(m_bIndex && m_bServerRatio))
    m_VolRatio[at] = (float)(day / m_nMinuteCount / m_pStock->lVolBase);
  // An index with the host's ratio series takes the snapshot's ratio.
  if (m_bIndex && m_bServerRatio) {
    // A missing ratio leaves the stored value alone, though the count still moves on to this
    // minute.
    if (m_fQuoteVolRatio > 0) m_VolRatio[at] = m_fQuoteVolRatio;
    m_nServerRatioCount = (SHORT)m_nMinuteCount;
  }
}

// The implied volatility, as a percentage, goes into the volume ratio series, which
// UpdateLastMinute doesn't compute for options. It needs exactly one overlay, whose aligned price
// is paired with the option's own price of the same minute.
void CZstChart::CalcImpliedVolLine() {
  if (!IsOption() || m_nOverlays != 1 || g_ZstShared.nAutoOverlay != 2) return;
  for (int i = 0; i < m_nMinuteCount && i < kZstMinutes; ++i)
    m_VolRatio[i] = 100.0f * CalcQQImpliedVol(m_pStock, &m_ExtQuote, m_OverlayAligned[0][i].fPrice,
                                              m_Minutes[i].fPrice);
}

void CZstChart::ResetLineDrawing() {
  m_bLineTool = 0;
  m_bLineDrag = 0;
  m_nCurrentTool = m_bPlacing = m_nPlacedCount = 0;
  m_bRubberShown = m_bThirdShown = 0;
  m_NewLine = SELFLINE{};
  m_nSelectState = 0;
  // -1 means no line is selected, as 0 would be the first one.
  m_nSelectedLine = -1;
  m_nGrabbedPart = 0;
  m_bDragStarted = 0;
}

// Clears the overlays' data but not their count or their securities. The buffers keep their
// length, so indexing them by minute stays valid.
void CZstChart::ClearOverlays() {
  for (int i = 0; i < kZstMaxOverlays; ++i) {
    m_OverlayQuote[i] = CurrQuote{};
    std::fill(m_OverlayAligned[i].begin(), m_OverlayAligned[i].end(), ZstMinuteRec{});
    std::fill(m_OverlayRecv[i].begin(), m_OverlayRecv[i].end(), ZstMinuteRec{});
  }
}

// Overlays that have no index are skipped and the rest closed up, so a place in the output need
// not match the overlay's slot. The return value is the number written, never more than max.
int CZstChart::GetOverlaySecurities(int* out, int max) const {
  int n = 0;
  for (int i = 0; i < m_nOverlays && i < kZstMaxOverlays && n < max; ++i) {
    const int index = m_pOverlay[i] && g_pHqDataMgr ? g_pHqDataMgr->GetIndexOf(m_pOverlay[i]) : -1;
    if (index >= 0) out[n++] = index;
  }
  return n;
}

// The outputs are reset before the lookup, so values from an earlier read don't survive a missing
// stock or data manager. The extended quote may be null, but the quote itself may not.
bool CZstChart::ReadQuote(const StockInfo* info, CurrQuote* quote, ExtQuoteInfo* ext) const {
  *quote = CurrQuote{};
  if (ext) *ext = ExtQuoteInfo{};
  return info && g_pHqDataMgr && g_pHqDataMgr->GetCurrQuote(info, quote, nullptr, ext);
}
