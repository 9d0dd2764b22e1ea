// CZstChart's data requests: the day shown with its lower-area series, the overlaid securities'
// lines and the earlier days of a multi-day chart, served from the local intraday cache where it
// is complete and asked of the quote hosts otherwise.
#include <algorithm>
#include <cstring>
#include <vector>

#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel.h"
#include "intraday/zstchart.h"
#include "records/barrecord.h"

// Fills the chart's minute arrays for the day or days on view and brings them into drawable form.
// RequestData is the entry: it clears the day, takes the history or the current-day branch, fills
// holes, scales index volumes, and ends with ratios, indicators and area ranges. Requests are
// stamped by PrepareRequest first, since g_CurRequest carries the slot and sub id that tie a later
// answer to its array. A minute line is either delivered at once into m_Minutes or arrives later
// through m_Incoming, after which RequestData runs with decode set. Past days sit in numbered
// slots of m_DayBuf, the newest in the highest slot in use.
void CZstChart::PrepareRequest(int sub) {
  SendToView(kUmGetCommId, 0, 0);
  g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, sub);
}

// Zeroes the records in place, so the arrays keep their size. A zero fPrice afterwards means
// "nothing known for this minute", which NormaliseToday relies on. m_Incoming is left alone
// because a decoded answer still has to be copied from it.
void CZstChart::ClearDayData() {
  m_Quote = CurrQuote{};
  m_ExtQuote = ExtQuoteInfo{};
  std::fill(m_Minutes.begin(), m_Minutes.end(), ZstMinuteRec{});
  std::fill(m_VolRatio.begin(), m_VolRatio.end(), 0.0f);
  std::fill(m_AuxA.begin(), m_AuxA.end(), AuxSeriesRec{});
  std::fill(m_L2.begin(), m_L2.end(), L2FlowStat{});
  std::fill(m_Auction.begin(), m_Auction.end(), AuctionRec{});
  m_nAuxCount = m_nL2Count = m_nAuctionCount = 0;
}

void CZstChart::RequestLowerArea() {
  const StockInfo* s = m_pStock;
  if (!s || m_bExtSecurity || !g_pHqProtocol) return;
  CHqProtocol& p = *g_pHqProtocol;
  // One series a call, the first that the area type asks for.
  const int area = m_nStyle;
  // The order decides: type 3 wins even when IsAuctionView would also hold.
  if (area == 3) {
    PrepareRequest(kZstSubSides);
    p.ReqZstAux1(s);
  } else if (IsAuctionView()) {
    PrepareRequest(kZstSubAuction);
    p.ReqZstAux5(s, nullptr, kMaxAuctionEntries);
  } else if (area == 10) {
    // From here on the area type itself is the sub id, so types that share one request, such as 11
    // and 12, still pass different ids to PrepareRequest.
    PrepareRequest(area);
    p.ReqZstAux3(s);
  } else if (area == 11 || area == 12) {
    PrepareRequest(area);
    p.ReqZstAux4(s);
  } else if (area == 8 || area == 9) {
    PrepareRequest(area);
    p.ReqZstAux6(s);
  } else if (area == 5 || area == 6) {
    PrepareRequest(area);
    p.ReqZstAux8(s);
  } else if (area == 7) {
    PrepareRequest(area);
    p.ReqZstAux7(s);
  }
}

// With decode set, m_Incoming already holds the answer and no minute line is asked. Without it,
// send tells whether the day's own minute line may be requested.
void CZstChart::RequestData(bool decode, bool send) {
  const StockInfo* s = m_pStock;
  ClearDayData();
  ReadQuote(s, &m_Quote, &m_ExtQuote);
  m_fEnteredPrice = m_Quote.fNow >= 0.0001f ? m_Quote.fNow : m_Quote.fPrevClose;
  // A decode pass keeps the past days: they are filled by their own reads and requests, and
  // clearing them here would lose them.
  if (!decode) {
    std::fill(std::begin(m_fDayPrevClose), std::end(m_fDayPrevClose), 0.0f);
    if (!m_DayBuf.empty()) std::fill(m_DayBuf.begin(), m_DayBuf.end(), ZstMinuteRec{});
  }
  UpdateOverlayList();

  const bool history = m_lShownDay > 0;
  m_nPastDays = history ? g_ZstShared.nHisPastDays : g_ZstShared.nPastDays;
  // At least 1 keeps the newest slot, m_nPastDays - 1, valid; the upper bound keeps the slots
  // within the past-day limit.
  m_nPastDays = std::clamp(m_nPastDays, 1, kZstMaxPastDays);
  const int multiFlag = history ? g_ZstShared.bHisMultiDay : g_ZstShared.bMultiDay;
  m_bMultiDay = multiFlag && m_nStyle <= 50 ? 1 : 0;
  if (m_bMultiDay) {
    m_bWholeDay = 1;
    // Multi-day mode overwrites area type 4 with 0, so the style tests further down see 0.
    if (m_nStyle == 4) m_nStyle = 0;
  }
  m_nMinuteCount = 0;
  m_dCentrePrice = 0;
  // Tells whether m_Minutes holds real records. The last-minute update and the volume sum below
  // depend on it.
  bool decoded = decode;
  CHqProtocol* p = g_pHqProtocol;

  if (history) {
    if (decode) {
      // A past day is complete, so it always gets the full minute count. Until its answer is
      // decoded the count stays 0.
      m_nMinuteCount = MinutesPerDay();
      // The answer was decoded when it arrived (OnAnswer): its minutes and previous close.
      std::copy(m_Incoming.begin(), m_Incoming.end(), m_Minutes.begin());
      m_Quote.fPrevClose = m_fIncomingPrevClose;
      m_dCentrePrice = m_fIncomingPrevClose;
    } else {
      if (send && s && p) {
        PrepareRequest(kZstSubMinutes);
        if (m_bExtSecurity)
          p->ReqDsHisMinuteLine(s, m_lShownDay);
        else
          p->ReqHisMinuteLine(s, m_lShownDay);
      }
      RequestOverlayPastDay();
      RequestMultiDayMinutes(m_lShownDay);
    }
  } else {
    ReadQuote(s, &m_Quote, &m_ExtQuote);
    const int current = GetCurMinute();
    m_nMinuteCount = current;
    // An extended-market security goes by the trade date in its quote when there is one, otherwise
    // by the local date.
    const LONG today =
        m_bExtSecurity && m_ExtQuote.lTradeDate > 0 ? m_ExtQuote.lTradeDate : TodayDate();
    if (decode) {
      std::copy(m_Incoming.begin(), m_Incoming.end(), m_Minutes.begin());
      m_nMinuteCount = current;
    } else if (s && (!IsServerOnline() || IsUserInstrument())) {
      // Offline, or for a user instrument, the day, the overlays and the past days are read from
      // the cache and no minute line is requested.
      LONG value = 0;
      if (ReadZstCache(s, s->nMarket, reinterpret_cast<BYTE*>(m_Minutes.data()), 0, &value, 0)) {
        m_nMinuteCount = current;
        decoded = true;
        FillOverlaysFromCache();
        LoadMultiDayFromCache(today);
      }
      ReReadGgbw(0);   // what "ReReadGGBWMessage" (0) to the unit does
      FetchOrderMarks();
    } else if (send && s && p) {
      if (m_bExtSecurity && (m_nStyle == 50 || m_nStyle == 52 || InCompositeView())) {
        PrepareRequest(kZstSubExtQuote);
        p->ReqDsQuote(s);
      }
      PrepareRequest(kZstSubMinutes);
      if (m_bExtSecurity) {
        // The chart holds no minute after the clearing above: the whole day is asked.
        int from = 0;
        p->ReqDsMinuteLine(s, &from, m_ExtQuote.lTradeDate);
      } else {
        // A result of 1 or more means records were delivered into m_Minutes at once. Otherwise the
        // count stays at the current minute over zero records, and NormaliseToday turns them into
        // a flat line at the previous close until the answer comes.
        int count = current;
        int got = p->ReqMinuteLine(s, &count, m_Minutes.data(), &m_SessionTable);
        if (got >= 1) {
          m_nMinuteCount = got;
          decoded = true;
          m_bMinuteLineArrived = 1;
        }
      }
      if (!m_bExtSecurity && (m_bSectorIndex || (m_bIndex && m_nStyle == 2)))
        RequestVolumeRatio();
      RequestLowerArea();
      RequestOverlayMinutes();
      RequestMultiDayMinutes(today);
      m_BulletRing.count = 0;
      if (g_ZstShared.nBulletMode == 0 || (g_ZstShared.nBulletMode == 1 && !m_bIndex)) PullBulletComments();
      AskMineTitles();
      ReReadGgbw(0);   // what "ReReadGGBWMessage" (0) to the unit does
      FetchOrderMarks();
    }
    // Minute numbers go in before NormaliseToday, which preserves them when it resets an empty
    // record.
    if (m_nMinuteCount > 0) {
      for (int i = 0; i < m_nMinuteCount; ++i)
        m_Minutes[i].nMinute = (SHORT)BarIndexToMinute(i, 1, m_SessionTable);
    }
    // Without a previous close the open stands in. This must precede NormaliseToday, which seeds
    // the first minute from it.
    if (m_Quote.fPrevClose < 0.0001f && m_Quote.fOpen > 0.0001f) m_Quote.fPrevClose = m_Quote.fOpen;
    CalcAxisCentre();
    if (m_nMinuteCount > 0) NormaliseToday();
  }

  if (m_bIndex) {
    for (int i = 0; i < m_nMinuteCount; ++i) {
      unsigned long long v = m_Minutes[i].dwVolume;
      // A volume above 2100000000 is replaced by the previous minute's. That one is already
      // divided, so it is multiplied back first: 500 becomes 50000 and ends as 500 again. In the
      // first minute it becomes 0.
      if (v >= 2100000001ull) v = i > 0 ? (unsigned long long)m_Minutes[i - 1].dwVolume * 100 : 0;
      m_Minutes[i].dwVolume = (DWORD)(v / 100);
    }
  }

  m_dVolumeBefore = 0;
  m_nTimerMinute = -1;
  m_lLastRefresh = -1;
  if (!history && decoded && m_nMinuteCount > 0 && m_Quote.fNow > 0.00009f) {
    UpdateLastMinute();
    CalcImpliedVolLine();
  }
  if (decoded) {
    double sum = 0;
    // Leaves out the last minute, which may still be running: volumes 10, 20 and 30 give 30.
    for (int i = 0; i + 1 < m_nMinuteCount; ++i) sum += m_Minutes[i].dwVolume;
    m_dVolumeBefore = sum;
    m_nTimerMinute = GetCurMinute();
  }
  m_nShownMinutes = m_nMinuteCount;
  ApplyVolumeRatio();
  RecalcIndicators(m_nShownMinutes);
  CalcAreaRanges();
}

// Closes gaps in one pass from left to right, so a run of empty minutes takes the last known
// price: 10.0, 0, 0, 10.2 becomes 10.0, 10.0, 10.0, 10.2. The first minute has no predecessor and
// starts from the previous close. Needs at least one minute.
void CZstChart::NormaliseToday() {
  const int type = TypeByte();
  ZstMinuteRec& first = m_Minutes[0];
  const float prevClose = m_Quote.fPrevClose;
  if (first.fPrice < 0.00009f) {
    SHORT minute = first.nMinute;
    first = ZstMinuteRec{};
    first.nMinute = minute;
    first.fPrice = first.fAvgPrice = prevClose;
  } else if (first.fAvgPrice < 0.00009f) {
    first.fAvgPrice = prevClose;
  }
  if (m_bSectorIndex && g_ZstShared.bStatIndexAverage) RecalcAveragePrice();
  if ((type == 3 || type == 12) && first.fExtra < 0.0001f)
    first.fExtra = (float)m_Quote.dwOpenInterest;
  // The starting value is tried in order: fPrice2 / 100, then, under the conditions below, the
  // previous close of a related code, then the security's own previous close.
  if (m_bIopv && first.fExtra < 0.0001f) {
    first.fExtra = m_Quote.fPrice2 * 0.01f;
    if (first.fExtra < 0.0001f && m_bIopvVsNav && m_nMarket == 1 && m_pStock &&
        g_pHqDataMgr) {
      char code[sizeof m_pStock->Code];
      std::memcpy(code, m_pStock->Code, sizeof code);
      // Only the sixth character changes, so 510050 would look up 510051. The copy keeps the
      // shared StockInfo intact.
      code[5] = '1';
      CurrQuote nav = {};
      if (g_pHqDataMgr->GetCurrQuoteByCode(&nav, code, -1, nullptr, nullptr))
        first.fExtra = nav.fPrevClose;
    }
    if (first.fExtra < 0.0001f) first.fExtra = prevClose;
  }
  for (int i = 1; i < m_nMinuteCount; ++i) {
    ZstMinuteRec& r = m_Minutes[i];
    const ZstMinuteRec& prev = m_Minutes[i - 1];
    if (r.fPrice < 0.00009f) {
      SHORT minute = r.nMinute;
      r = ZstMinuteRec{};
      r.nMinute = minute;
      r.fPrice = prev.fPrice;
      r.fAvgPrice = prev.fAvgPrice;
      continue;
    }
    if (r.fAvgPrice < 0.00009f) r.fAvgPrice = prev.fAvgPrice;
    if ((type == 3 || type == 12) && r.fExtra < 0.0001f) r.fExtra = prev.fExtra;
    if (m_bIopv && r.fExtra < 0.0001f) r.fExtra = prev.fExtra;
  }
}

// The ratio is the average volume per minute so far over lVolBase: with a base of 100, volumes 200
// and 100 give 2.0 and 1.5. A base below 1 is refused, as it is the divisor. Indexes are skipped,
// which keeps what RequestVolumeRatio stored for them in the same array.
void CZstChart::ApplyVolumeRatio() {
  const StockInfo* s = m_pStock;
  if (!s || m_bArbitrage || IsOption() || m_bIndex) return;
  if (s->lVolBase < 1) return;
  double sum = 0;
  for (int i = 0; i < m_nMinuteCount; ++i) {
    sum += m_Minutes[i].dwVolume;
    m_VolRatio[i] = (float)(sum / (i + 1) / s->lVolBase);
  }
}

void CZstChart::RequestOverlayMinutes() {
  if (m_nOverlays <= 0 || m_nStyle >= 50 || !g_pHqProtocol) return;
  for (int i = 0; i < kZstMaxOverlays && i < m_nOverlays; ++i) {
    StockInfo* o = m_pOverlay[i];
    if (!o) continue;
    // A zero first price means this overlay's line has not been received. One that has is only
    // aligned again.
    if (m_OverlayRecv[i][0].fPrice < 0.0001f) {
      SessionTable t;
      GetSessionTable(&t, o);
      int count = o->nMarket <= 1 ? GetCurMinuteIndex(t, nullptr) : GetStockCurMinute(o, nullptr, FALSE);
      if (o->nMarket >= 2 && IsExtStockLoaded(o)) {
        PrepareRequest(kZstSubOverlayExt + i);
        int from = 0;
        g_pHqProtocol->ReqDsMinuteLine(o, &from, 0);
      } else {
        PrepareRequest(kZstSubOverlay + i);
        g_pHqProtocol->ReqMinuteLine(o, &count, m_OverlayRecv[i].data(), &t);
      }
    }
    // The answer may have come from the protocol object's cache at once.
    AlignOverlayMinutes(FALSE, o, m_OverlayRecv[i].data(), m_OverlayAligned[i].data());
  }
}

void CZstChart::RequestOverlayPastDay() {
  if (!g_pHqProtocol) return;
  for (int i = 0; i < kZstMaxOverlays && i < m_nOverlays; ++i) {
    if (!m_pOverlay[i]) continue;
    PrepareRequest(kZstSubOverlayHis + i);
    g_pHqProtocol->ReqHisMinuteLine(m_pOverlay[i], m_lShownDay);
  }
}

void CZstChart::AllocDayBuffers() {
  // One block serves all day slots; it is allocated on first use and then kept.
  if (m_DayBuf.empty()) m_DayBuf.assign((size_t)kZstDaySlots * kZstMinutes, ZstMinuteRec{});
}

// Divides index volumes in place, so it must run just once per loaded day.
void CZstChart::NormalisePastDay(ZstMinuteRec* day) {
  for (int i = 0; i < MinutesPerDay() && i < kZstMinutes; ++i) {
    if (m_bIndex) day[i].dwVolume /= 100;
    if (i > 0 && day[i].fAvgPrice < 0.0001f) day[i].fAvgPrice = day[i - 1].fAvgPrice;
  }
}

bool CZstChart::ReadPastDayFromCache(int slot, LONG date) {
  const StockInfo* s = m_pStock;
  ZstMinuteRec* day = Day(slot);
  LONG prevClose = 0;
  if (!s || !day || !ReadZstCache(s, s->nMarket, reinterpret_cast<BYTE*>(day), date, &prevClose, 0))
    return false;
  // The cache hands the previous close back as the bit pattern of a float inside a LONG:
  // 0x41200000 stands for 10.0. A numeric conversion would give a huge wrong price.
  std::memcpy(&m_fDayPrevClose[slot], &prevClose, sizeof(float));
  NormalisePastDay(day);
  return true;
}

// Needs a live protocol object, which RequestData has checked. The server-ratio flag is set here
// only when values are delivered at once.
void CZstChart::RequestVolumeRatio() {
  PrepareRequest(kZstSubRatio);
  int count = m_nMinuteCount;
  int got = g_pHqProtocol->ReqZstAux2(m_pStock, m_bSectorIndex, &count, m_VolRatio.data());
  if (got > 0) {
    m_nServerRatioCount = (SHORT)got;
    m_bServerRatio = 1;
  }
}

void CZstChart::RequestMultiDayMinutes(LONG newestDate) {
  const StockInfo* s = m_pStock;
  if (!m_bMultiDay || m_nPastDays <= 0 || !s || newestDate <= 0) return;
  AllocDayBuffers();
  // The trading calendar: the security's cached day bars, else those of the Shanghai composite,
  // else the local history.
  const int want = KLinePageSize() + 50;
  std::vector<BarRecord> cal((size_t)want);
  int n = ReadBarCache(s->Code, s->nMarket, cal.data(), want, hisperiod::kDay, 1, 0, (DWORD)ServerDate);
  if (n <= 0) n = ReadBarCache("999999", 1, cal.data(), want, hisperiod::kDay, 1, 0, (DWORD)ServerDate);
  if (n <= 0 && g_pHqDataMgr) n = g_pHqDataMgr->ReadLocalBars(s, cal.data(), want, hisperiod::kDay, 1);
  if (n < 0) n = 0;
  // Takes the bar before the matching one, hence the start at 1. A date that is missing, or is the
  // first bar, falls back to GetBackDate.
  auto prevTradeDate = [&](LONG date) {
    for (int i = 1; i < n; ++i)
      if (cal[(size_t)i].lDate == date) return cal[(size_t)i - 1].lDate;
    return GetBackDate(date, 1);
  };
  LONG date = prevTradeDate(newestDate);
  // Walks back from the newest day: with three past days, slot 2 is the trading day before
  // newestDate and slot 0 the oldest. Only days the cache cannot supply are requested, with the
  // slot number in the sub id.
  for (int slot = m_nPastDays - 1; slot >= 0; --slot) {
    if (!ReadPastDayFromCache(slot, date) && g_pHqProtocol) {
      PrepareRequest(kZstSubPastDay + slot);
      if (m_bExtSecurity)
        g_pHqProtocol->ReqDsHisMinuteLine(s, date);
      else
        g_pHqProtocol->ReqHisMinuteLine(s, date);
    }
    m_lDayDate[slot] = date;
    date = prevTradeDate(date);
  }
}

// The cache-only counterpart of RequestMultiDayMinutes, stepping by GetBackDate alone. A day that
// is not cached still gets its date recorded.
void CZstChart::LoadMultiDayFromCache(LONG newestDate) {
  const StockInfo* s = m_pStock;
  if (!m_bMultiDay || m_nPastDays <= 0 || !s) return;
  AllocDayBuffers();
  LONG date = GetBackDate(newestDate, 1);
  for (int slot = m_nPastDays - 1; slot >= 0; --slot) {
    ReadPastDayFromCache(slot, date);
    m_lDayDate[slot] = date;
    date = GetBackDate(date, 1);
  }
}
