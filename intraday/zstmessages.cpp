// CZstChart's handling of the unit messages that keep its data current: the security and the
// lower area set, the answers of the quote hosts, pushed changes, replay and the view timers.
#include <algorithm>
#include <cstring>

#include "comm/hqprotocol.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "intraday/zstchart.h"
#include "intraday/zstoverlaylist.h"
#include "intraday/zsttabstrip.h"

namespace {

constexpr UINT kTimerMinute = 4369;   // every 5 s
constexpr UINT kTimerMineTitles = 17476;   // every 50 s

// An entry without a price takes the one before it.
void FillFlowGaps(L2FlowStat* recs, int count) {
  for (int i = 1; i < count; ++i)
    if (recs[i].fValue2 < 0.0001f) recs[i] = recs[i - 1];
}

}  // namespace

void CZstChart::SetSecurity(int securityIndex) {
  CUnitBase::SetSecurity(securityIndex);
  ResetForSecurity();
}

void CZstChart::ResetForSecurity() {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j) m_SessionTable.sTime[i][j] = static_cast<short>(m_Sessions[i][j]);
  m_nSelectedOrder = m_nSelectedTrade = m_nSelectedPending = -1;
  m_BulletRing.count = 0;
  m_nServerRatioCount = 0;
  m_bServerRatio = 0;
  m_nAuxCount = m_nL2Count = m_nAuctionCount = 0;
  m_nIndicatorBars = 0;
  // The empty series and formula output handed to the drawers.
  m_Fund.OnMessage((WPARAM)m_L2.data(), 0);
  m_Cause.OnMessage((WPARAM)m_L2.data(), 0);
  m_BidAsk.OnMessage((WPARAM)m_AuxA.data(), 0);
  m_Cancel.OnMessage((WPARAM)m_AuxA.data(), 0);
  m_WindowIndex.SetData(m_IndicatorBars.data(), 0, m_pStock);
  m_MainIndex.SetData(m_IndicatorBars.data(), 0, m_pStock);
  // The indicator names of the security's name set.
  const int set = GetNameSetIndex();
  const int group = m_bHistoryDialog ? kZstGroupMainHis : kZstGroupMain;
  m_WindowIndex.SetFormula(m_szZbName[kZstGroupWindow][set]);
  m_MainIndex.SetFormula(m_szZbName[group][set]);
  m_bMainIndicator = std::strlen(m_szZbName[group][set]) > 1;
  m_Ranges = ZstAreaRanges{};
  ApplyAutoAuction();
  if (m_bMultiSecurity && m_nListCurrent >= 0 && m_nListCurrent < 20) {
    m_StockList[m_nListCurrent] = m_nGpIndex;
    int list[20];
    std::copy(std::begin(m_StockList), std::end(m_StockList), list);
    SetStockList(list, m_nListCount, m_nListCurrent, FALSE);
  }
}

void CZstChart::OnRequestData(WPARAM first) {
  m_bMinuteLineArrived = 0;
  RequestData(false, first == 0);
  CalcAreaRanges();
}

void CZstChart::OnDataArrived() {
  if (m_lShownDay > 0 || !m_bMinuteLineArrived) return;
  ReadQuote(m_pStock, &m_Quote, &m_ExtQuote);
  m_nMinuteCount = GetCurMinute();
  if (m_Quote.fPrevClose < 0.0001f && m_Quote.fOpen > 0.0001f) m_Quote.fPrevClose = m_Quote.fOpen;
  CalcAxisCentre();
  for (int i = 0; i < m_nOverlays && i < kZstMaxOverlays; ++i) {
    ReadQuote(m_pOverlay[i], &m_OverlayQuote[i], nullptr);
    CurrQuote& q = m_OverlayQuote[i];
    if (q.fPrevClose < 0.0001f && q.fOpen > 0.0001f) q.fPrevClose = q.fOpen;
  }
  UpdateLastMinute();
  if (m_bReplay) return;
  m_nShownMinutes = m_nMinuteCount;
  RecalcIndicators(m_nShownMinutes);
  CalcAreaRanges();
  Repaint();
}

void CZstChart::SetLowerArea(int type, bool request) {
  m_nStyle = type;
  if (m_pBand && m_bTabStrip && type < m_nLowerTabs) m_pBand->m_Strip.SetCurSel(type);
  if (type == 4 && m_bMultiDay) {
    g_ZstShared.bMultiDay = 0;
    g_ZstShared.nPastDays = 1;
    m_bMultiDay = 0;
    m_nPastDays = 1;
    UnitProc(1153, 0, 0);   // the day count changed
  }
  if (!request) return;
  const StockInfo* s = m_pStock;
  if (s && IsServerOnline() && !m_bExtSecurity && g_pHqProtocol) {
    if (type == 2) {
      if (m_bIndex) RequestVolumeRatio();
    } else {
      RequestLowerArea();
    }
  }
  if (type == 1) RecalcIndicators(m_nShownMinutes);
  CalcAreaRanges();
  Repaint();
}

void CZstChart::CycleLowerArea(int back, int tab) {
  if ((!m_bMinuteLineArrived && IsServerOnline()) || m_bLineTool || m_nStyle >= 50) return;
  int type = m_nStyle;
  if (m_bTabStrip && m_nLowerTabs > 0) {
    // With the band the target is the strip's selected tab, or a tab given (1-based).
    const int count = m_nLowerTabs;
    int target = type;
    if (tab > 0) {
      target = std::min(tab - 1, count - 1);
    } else if (m_pBand) {
      const int sel = m_pBand->m_Strip.GetCurSel();
      if (sel >= 0 && sel < count) target = sel;
    }
    if (target != type || tab > 0)
      type = target;
    else if (back)
      type = (type - 1 + count) % count;
    else
      type = (type + 1) % count;
    if (IsOption()) {
      // An option's type 2 shows the implied volatility from its overlaid underlying.
      if (type == 2) {
        g_ZstShared.nAutoOverlay = 2;
        g_ZstOverlayLists.manual.clear();
        UnitProc(kUmRequestData, 0, 0);
      } else {
        UnitProc(1152, 0, 0);   // remove the overlays
      }
    }
  } else {
    int count = 5;
    if (m_bHistoryDialog || (InCompositeView() && m_bExtSecurity))
      count = m_bArbitrage ? 3 : 2;
    if (tab > 0)
      type = std::min(tab - 1, count - 1);
    else if (back)
      type = (type - 1 + count) % count;
    else
      type = (type + 1) % count;
  }
  if (type == 4) g_ZstShared.bAuctionChosen = 1;
  SetLowerArea(type, true);
}

BOOL CZstChart::OnSecurityChanged(int securityIndex) {
  const StockInfo* s = m_pStock;
  if (!s || !g_pHqDataMgr) return FALSE;
  int own = g_pHqDataMgr->GetIndexOf(s);
  short cls = GetStockClass(s);
  if (securityIndex == own || cls == kClassSzWarrant || cls == kClassShWarrant || m_nOverlays > 0) {
    OnDataArrived();
    return TRUE;
  }
  return FALSE;
}

BOOL CZstChart::SetReplay(BOOL on) {
  if (on) {
    if (m_nMinuteCount < 1) return FALSE;
    m_nShownMinutes = m_bMultiDay ? 1 - m_nPastDays * MinutesPerDay() : 1;
    m_bReplay = 1;
  } else {
    m_nShownMinutes = m_nMinuteCount;
    m_bReplay = 0;
  }
  RecalcIndicators(m_nShownMinutes);
  Repaint();
  return TRUE;
}

void CZstChart::ReplayStep(int step) {
  if (!m_bReplay && !SetReplay(TRUE)) return;
  const int perDay = MinutesPerDay() > 0 ? MinutesPerDay() : 1;
  auto daysBack = [perDay](int position) {
    return position >= 0 ? 0 : (-position + perDay - 1) / perDay;
  };
  auto dayDate = [this](int back) {
    const int slot = m_nPastDays - back;
    return back == 0 || slot < 0 || slot >= kZstDaySlots ? GetDayDate(-1) : m_lDayDate[slot];
  };
  const int first = m_bMultiDay ? 1 - m_nPastDays * perDay : 1;
  int last = m_nShownMinutes - 1;
  if (m_bMultiDay && ((last % perDay) + perDay) % perDay == 0)
    SendToView(kZstMsgReplayDay, 0, dayDate(daysBack(last)));
  int shown = m_nShownMinutes;
  switch (step) {
    case 0: shown = first; break;
    case 1: shown = std::max(first, shown - 10); break;
    case 2: shown = std::min(m_nMinuteCount, shown + 10); break;
    case 3: shown = m_nMinuteCount; break;
    case 4: shown = std::min(m_nMinuteCount, shown + 1); break;
    default: return;
  }
  int before = daysBack(m_nShownMinutes - 1);
  m_nShownMinutes = shown;
  RecalcIndicators(shown);
  Repaint();
  int now = daysBack(shown - 1);
  if (m_bMultiDay && now != before) SendToView(kZstMsgReplayDay, 0, dayDate(now));
  int back = 0, clock = 0;
  MinuteToClock(shown - 1, &back, &clock);
  SendToView(kZstMsgMinute, 2, clock);
}

void CZstChart::OnDisplayOptionsChanged() {
  CalcAxisCentre();
  RecalcIndicators(m_nShownMinutes);
  CalcAreaRanges();
  Repaint();
}

void CZstChart::DecodePastDayAnswer(int slot) {
  ZstMinuteRec* day = Day(slot);
  const StockInfo* s = m_pStock;
  if (!day || !s || !g_pHqProtocol || slot < 0 || slot >= kZstDaySlots) return;
  float prevClose = 0;
  int n = m_bExtSecurity
              ? g_pHqProtocol->GetDsHisMinuteLineAns(s, m_Incoming.data(), &prevClose, m_lDayDate[slot])
              : g_pHqProtocol->GetHisMinuteLineAns(s, m_Incoming.data(), &prevClose, m_lDayDate[slot]);
  if (n < 0) return;   // refused or another day's line: the slot keeps what it held
  std::copy(m_Incoming.begin(), m_Incoming.end(), day);
  m_fDayPrevClose[slot] = prevClose;
  NormalisePastDay(day);
  RecalcIndicators(m_nShownMinutes);
}

void CZstChart::OnAnswer(int sub) {
  if (sub < 0 || sub >= 100) return;
  const StockInfo* s = m_pStock;
  CHqProtocol* p = g_pHqProtocol;
  if (!s || !p) return;
  const int held = std::clamp(m_nMinuteCount, 0, kZstMinutes);
  if (sub == kZstSubMinutes) {
    // The line is decoded first: an answer the decoder refuses leaves the chart as it was.
    float prevClose = 0;
    int n;
    if (m_lShownDay > 0)
      n = m_bExtSecurity
              ? p->GetDsHisMinuteLineAns(s, m_Incoming.data(), &prevClose, m_lShownDay)
              : p->GetHisMinuteLineAns(s, m_Incoming.data(), &prevClose, m_lShownDay);
    else
      n = m_bExtSecurity ? p->GetDsMinuteLineAns(s, m_Incoming.data(), 0)
                          : p->GetMinuteLineAns(s, m_Incoming.data());
    if (n < 0) return;
    m_fIncomingPrevClose = prevClose;
    m_bMinuteLineArrived = 1;
    RequestData(true, true);
  } else if (sub == kZstSubRatio) {
    if (m_bIndex) {
      int n = p->GetZstAux2Ans(s, m_VolRatio.data(), held);
      if (n > 0) {
        m_nServerRatioCount = (SHORT)n;
        m_bServerRatio = 1;
      }
    }
  } else if (sub == kZstSubSides) {
    p->GetZstAux1Ans(s, m_Minutes.data(), held);
  } else if (sub == kZstSubAuction) {
    int n = p->GetZstAux5Ans(s, m_Auction.data(), kMaxAuctionEntries);
    if (n > 0) m_nAuctionCount = (SHORT)std::clamp(n, 0, kMaxAuctionEntries);
  } else if (sub >= 5 && sub <= 9) {
    int n = sub <= 6   ? p->GetZstAux8Ans(s, m_L2.data(), kZstMinutes)
            : sub == 7 ? p->GetZstAux7Ans(s, m_L2.data(), kZstMinutes)
                       : p->GetZstAux6Ans(s, m_L2.data(), kZstMinutes);
    if (n > 0) {
      if (sub <= 7) FillFlowGaps(m_L2.data(), n);
      m_nL2Count = (SHORT)n;
    }
    if (sub <= 7) m_Fund.OnMessage((WPARAM)m_L2.data(), m_nL2Count);
    else m_Cause.OnMessage((WPARAM)m_L2.data(), m_nL2Count);
  } else if (sub >= 10 && sub <= 12) {
    int n = sub == 10 ? p->GetZstAux3Ans(s, m_AuxA.data(), kZstMinutes)
                      : p->GetZstAux4Ans(s, m_AuxA.data(), kZstMinutes);
    if (n > 0) m_nAuxCount = (SHORT)n;
    if (sub == 10) m_BidAsk.OnMessage((WPARAM)m_AuxA.data(), m_nAuxCount);
    else m_Cancel.OnMessage((WPARAM)m_AuxA.data(), m_nAuxCount);
  } else if ((sub >= kZstSubOverlay && sub < kZstSubOverlay + kZstMaxOverlays) ||
             (sub >= kZstSubOverlayHis && sub < kZstSubOverlayHis + kZstMaxOverlays) ||
             (sub >= kZstSubOverlayExt && sub < kZstSubOverlayExt + kZstMaxOverlays)) {
    const int i = (sub - kZstSubOverlay) % 5;
    StockInfo* o = i < m_nOverlays ? m_pOverlay[i] : nullptr;
    if (!o) return;
    float prevClose = 0;
    int n = sub >= kZstSubOverlayExt ? p->GetDsMinuteLineAns(o, m_Incoming.data(), 0)
            : sub >= kZstSubOverlayHis
                ? p->GetHisMinuteLineAns(o, m_Incoming.data(), &prevClose, m_lShownDay)
                : p->GetMinuteLineAns(o, m_Incoming.data());
    if (n < 0) return;
    std::copy(m_Incoming.begin(), m_Incoming.end(), m_OverlayRecv[i].begin());
    if (sub >= kZstSubOverlayHis && sub < kZstSubOverlayExt)
      m_OverlayQuote[i].fPrevClose = prevClose > 0.0001f ? prevClose : 1.0f;
    const bool history = sub >= kZstSubOverlayHis && sub < kZstSubOverlayExt;
    AlignOverlayMinutes(history ? TRUE : FALSE, o, m_OverlayRecv[i].data(),
                        m_OverlayAligned[i].data());
    if (!history) CalcImpliedVolLine();
  } else if (sub >= kZstSubPastDay && sub < kZstSubPastDay + kZstDaySlots) {
    DecodePastDayAnswer(sub - kZstSubPastDay);
  } else if (sub == kZstSubQuote) {
    p->ReqQuotesAndRefresh(s, &m_Quote, nullptr);
    return;
  } else if (sub == kZstSubExtQuote) {
    p->GetDsQuotesAns(nullptr, 0);
    return;
  }
  CalcAreaRanges();
  Repaint();
}

void CZstChart::OnTimer(UINT id) {
  if (id == kTimerMineTitles) {
    // Today's chart asks again once its minute line is there (a full layout, the information
    // library connected: AskMineTitles checks those).
    if (m_lShownDay <= 0 && m_bMinuteLineArrived) AskMineTitles();
    return;
  }
  if (id != kTimerMinute) {
    // 17478 (the scrolling comments) is the unit's. Waits for the information panel's blink
    // option: no setting lays out the program-wide option under which 17477 flips the unit's
    // information-panel toggle and repaints, nor the broadcast mode of the title button that reads it.
    return;
  }
  if (m_nTimerMinute == -1) return;
  int current = GetCurMinute();
  if (current == m_nTimerMinute) {
    LONG now = GetNowHHMMSS();
    if (!IsAuctionView() || (m_lLastRefresh >= 0 && now - m_lLastRefresh < 16)) return;
    m_lLastRefresh = now;
  } else {
    m_nTimerMinute = current;
    m_dVolumeBefore = m_bIndex ? m_Quote.fAmount * 0.0001
                                   : GetPackedVolume(m_bExtSecurity, &m_Quote);
  }
  OnDataArrived();
  SendToView(kUmGetCommId, 0, 0);
  if (g_bHostOnline[0] && !m_bExtSecurity && m_nStyle != 3) {
    RequestLowerArea();
    CalcImpliedVolLine();
  }
}
