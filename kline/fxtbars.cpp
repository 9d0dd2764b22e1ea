// CFxtChart's security, period and bars: pages of bars asked of the quote hosts newest first and
// taken into the front of the bars, then the engine's records and every indicator computed.
#include <algorithm>
#include <cstring>
#include <vector>

#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/wire/wireseries.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "kline/fxtchart.h"
#include "app/settings/periodtable.h"
#include "units/unitmsg.h"

namespace {

bool IsEmptyBar(const BarRecord& b) { return b.fOpen + b.fHigh + b.fLow + b.fClose < 0.0001f; }

}  // namespace

void CFxtChart::SetSecurity(int securityIndex) {
  const int previous = m_nGpIndex;
  CUnitBase::SetSecurity(securityIndex);
  if (!m_pStock) m_nGpIndex = -1;
  // Indicators bound to the previous security follow the chart to the new one.
  for (FxtIndicator* ind = m_pIndicators; ind; ind = ind->next)
    if (ind->security == previous && std::strcmp(ind->name, "OVERLAPK") != 0)
      ind->security = m_nGpIndex;
  if (m_pIndicators) m_pIndicators->security = m_nGpIndex;
  m_nLoaded = 0;
  m_RawBars.clear();
  m_bDataReady = m_bLoading = m_bNoMore = 0;
  m_nTrimmed = 0;
  m_nFirst = m_nLast = 0;
  m_nCursorBar = -1;
}

void CFxtChart::SetPeriod(int period) {
  if (FindPeriodIndex(period, FALSE) < 0) return;
  m_nPeriod = period;
  m_nPeriodIndex = FindPeriodIndex(period, FALSE);
  m_byBasePeriod = (BYTE)period;
  m_nLoaded = 0;
  m_RawBars.clear();
  m_bDataReady = m_bNoMore = 0;
}

int CFxtChart::LoadBars(BOOL takeAnswer) {
  if (m_bReplay || !m_pStock) return 0;
  // Waits for the K-line chart core: the overlaid securities' bars, the irregular period, the
  // local history and owner-window roads, the price adjustment of the unadjusted bars, the marks
  // and the data window; only the quote hosts' pages are taken here.
  const bool ext = m_pStock->nMarket >= 2;
  const bool online = g_bHostOnline[ext ? 1 : 0] != 0;
  if (online && !m_bDataReady && !takeAnswer) {
    m_nLoaded = 0;
    m_RawBars.clear();
    m_nFirst = m_nLast = 0;
    m_bNoMore = 0;
    m_nTrimmed = 0;
    m_nCursorBar = -1;
  }
  if (m_bNoMore) return 0;
  const int P = KLinePageSize();
  const int multiple = GetPeriodMultiple(m_nPeriod);
  // The decoders copy as many bars as the answer says it was asked for (at most the wire's cap),
  // which a host may set above the page asked: the buffer holds the cap.
  std::vector<BarRecord> page((size_t)std::max<int>(P, wire::kMaxKLineBars));
  int n = 0;
  if (takeAnswer) {
    n = ext ? (int)(WORD)g_pHqProtocol->GetDsKLineAns(m_pStock, page.data(), m_nPeriod, m_nLoaded)
            : (int)(SHORT)g_pHqProtocol->GetKLineAns(m_pStock, page.data(), m_nPeriod, m_nLoaded);
    m_bLoading = 0;
    // An answer the decoder refused, one for another security, or one of more bars than the page
    // asked brings nothing: the bars already held stay as they are.
    if (n <= 0 || n > P) {
      m_bNoMore = 1;
      return 0;
    }
  } else {
    if (!online || !g_pHqProtocol) return 0;
    m_bLoading = 1;
    SendToView(kUmGetCommId, 0, 0);
    const int offset = m_nLoaded + m_nTrimmed;
    if (ext) {
      g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, m_nLoaded ? kFxtSubDsNextPage : kFxtSubDsFirstPage);
      int adjust = g_nAdjustMode == 1 || g_nAdjustMode == 2 ? g_nAdjustMode : 0;
      n = g_pHqProtocol->ReqDsKLine(m_pStock, m_nPeriod, multiple, offset, P, page.data(), adjust);
    } else {
      g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, m_nLoaded ? kFxtSubNextPage : kFxtSubFirstPage);
      n = g_pHqProtocol->ReqKLine(m_pStock, offset, P, m_nPeriod, multiple, page.data());
    }
    if (n < 0) m_bNoMore = 1;
    if (n <= 0) return 0;   // the answer comes as 4045
    m_bLoading = 0;
  }
  if (n < P) m_bNoMore = 1;
  // The new page goes in front of the bars held (pages arrive newest first).
  std::vector<BarRecord> bars(page.begin(), page.begin() + n);
  bars.insert(bars.end(), m_RawBars.begin(), m_RawBars.begin() + m_nLoaded);
  while (!bars.empty() && IsEmptyBar(bars.back())) {
    bars.pop_back();
    ++m_nTrimmed;
  }
  SetBars(bars.data(), (int)bars.size());
  return 1;
}

void CFxtChart::SetBars(const BarRecord* bars, int count) {
  m_RawBars.assign(bars, bars + std::max(count, 0));
  m_nLoaded = (int)m_RawBars.size();
  m_bDataReady = 1;
  ResizeIndicators(m_nLoaded + m_nReserve);
  if (m_pIndicators && m_nLoaded)
    std::memcpy(m_pIndicators->barCopy.data(), m_RawBars.data(), (size_t)m_nLoaded * sizeof(BarRecord));
  m_nLast = std::max(m_nLoaded - 1, 0);
  FillCalcRecords();
  CalcAllIndicators(0);
  if (!m_bEverLoaded) {
    m_bEverLoaded = 1;
    RunExpertAndColorK();
  }
  CalcBarLayout(TRUE);
}

void CFxtChart::OnAnswer(int sub) {
  if (sub == kFxtSubFirstPage || sub == kFxtSubNextPage || sub == kFxtSubDsFirstPage ||
      sub == kFxtSubDsNextPage)
    LoadBars(TRUE);
}
