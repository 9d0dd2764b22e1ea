// CFxtChart's security, period and bars: pages of bars asked of the quote hosts newest first and
// taken into the front of the bars, local bars, the unadjusted copy and the price adjustment,
// then the engine's records and every indicator computed.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/wire/wireseries.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "kline/fxtchart.h"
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
  ResetBars();
  m_bLocalLoaded = 0;
}

void CFxtChart::ResetBars() {
  ResetWaveAnalysis();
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
  m_nWanted = 0;
  m_RawBars.clear();
  m_bDataReady = m_bNoMore = 0;
  m_bLocalLoaded = 0;
}

bool CFxtChart::UsesLocalHistory() const {
  if (CreationMode() != 0) return true;
  if (!IsServerOnline() || m_bLocalIndex || m_bLocalExtern) return true;
  if (g_bTrainingMode && m_pStock && IsDayPeriod(m_nPeriod)) {
    // Training keeps to the local day file, brought up to the trading date first.
    EnsureLocalDayData(m_pStock->nMarket, m_pStock->Code, g_lCodeTableDate > 0 ? g_lCodeTableDate : ServerDate);
    return true;
  }
  if (m_nGpIndex >= kExtIndexBase) return false;
  return IsDayPeriod(m_nPeriod) && UserSettings.LocalData != 0;
}

int CFxtChart::LoadBars(BOOL takeAnswer) {
  if (m_bReplay || m_bSandbox || !m_pStock) return 0;
  const bool ext = m_pStock->nMarket >= 2;
  const bool local = UsesLocalHistory();
  const bool online = IsServerOnline() != 0;
  if (g_pHqDataMgr) g_pHqDataMgr->GetCurrQuote(m_pStock, &m_Quote, nullptr, &m_ExtQuote);
  LoadOverlayBars(FALSE);
  BuildIrregularPeriod(false);
  SendToView(kFxtMsgToView, 4, (LPARAM)m_nSlot);
  if ((online && !m_bDataReady) || local) {
    m_nLoaded = 0;
    m_nFirst = m_nLast = 0;
    m_bNoMore = 0;
    m_nTrimmed = 0;
    m_nCursorBar = -1;
  }
  if (m_bNoMore) return 0;
  // The announcement layer reloads through "ReReadGGBWMessage".
  ReReadGgbw();
  const int P = KLinePageSize();
  const int multiple = GetPeriodMultiple(m_nPeriod);
  std::vector<BarRecord> held(m_RawBars.begin(), m_RawBars.begin() + std::min<size_t>(m_nLoaded, m_RawBars.size()));
  bool stillLoading = false;

  if (takeAnswer && !local) {
    // Road A: the K-line answer being delivered. The decoders copy as many bars as the answer
    // says it was asked for (at most the wire's cap), which a host may set above the page asked:
    // the buffer holds the cap.
    std::vector<BarRecord> page((size_t)std::max<int>(P, wire::kMaxKLineBars));
    int n = 0;
    if (g_pHqProtocol)
      n = ext ? (int)(WORD)g_pHqProtocol->GetDsKLineAns(m_pStock, page.data(), m_nPeriod, m_nLoaded)
              : (int)(SHORT)g_pHqProtocol->GetKLineAns(m_pStock, page.data(), m_nPeriod, m_nLoaded);
    m_bLoading = 0;
    // An answer the decoder refused, or one of more bars than the page asked, brings nothing: it
    // ends the paging and the bars already held stay as they are.
    if (n < 0 || n > P) n = 0;
    if (n < P) m_bNoMore = 1;
    TakePage(page.data(), n, held);
    // The first page: the security's comments afresh and its mine titles asked.
    if (m_nLoaded <= P) {
      if (BulletCommentsShown()) {
        m_Bullets.Clear();
        PullBulletComments();
      }
      AskMineTitles();
    }
  } else if (takeAnswer || local) {
    // Road B: local history (or the owner window's bars).
    // Waits for the programmatic-trading monitor, which the frame's layer does not offer and nothing
    // here defines: the owner window's bars of creation mode 2.
    const int N = g_pHqDataMgr && CreationMode() != 2
                      ? g_pHqDataMgr->GetLocalBarCount(m_pStock, m_nPeriod, multiple) : 0;
    std::vector<BarRecord> bars((size_t)N + (size_t)m_nReserve);
    int n = 0;
    if (N > 0)
      n = g_pHqDataMgr->ReadBarsWithToday(m_pStock, bars.data(), N, m_nPeriod, &m_Quote, multiple);
    n = std::clamp(n, 0, N);
    if (g_FxtShared.lLockEnd > 0)
      while (n > 0 && GetBarTimeKey(bars[(size_t)n - 1], m_nPeriod) > g_FxtShared.lLockEnd) --n;
    if (UserSettings.OnlyTodayMinLine && !IsDayPeriod(m_nPeriod) && n > 0) {
      const LONG today = GetTodayDate();
      int kept = 0;
      for (int i = 0; i < n; ++i)
        if (UnpackBarDate(bars[(size_t)i].t.wDate) == today) bars[(size_t)kept++] = bars[(size_t)i];
      n = kept;
    }
    if (m_nLoaded == 0) RequestExtDayData();
    m_RawBars.assign(bars.begin(), bars.begin() + n);
    m_nLoaded = n;
    m_bDataReady = 1;
    m_bLocalLoaded = 1;
    while (m_nLoaded >= 1 && IsEmptyBar(m_RawBars[(size_t)m_nLoaded - 1])) {
      --m_nLoaded;
      ++m_nTrimmed;
    }
    m_RawBars.resize((size_t)m_nLoaded);
  } else {
    // Road C: ask the next page; nothing goes out while the host is offline.
    if (online && g_pHqProtocol) {
      m_nHomeEnd[0] = m_nHomeEnd[1] = 0;
      m_bLoading = 1;
      std::vector<BarRecord> page((size_t)std::max<int>(P, wire::kMaxKLineBars));
      SendToView(kUmGetCommId, 0, 0);
      // The compact and small charts, and a custom layout's chart below the day, ask the snapshot
      // first.
      if (m_nStyle == 101 || m_nStyle == 122 || m_nStyle == 120 ||
          (m_nLayoutFamily == 1 && !IsDayPeriod(m_nPeriod))) {
        g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, ext ? kFxtSubDsQuote : kFxtSubQuote);
        if (ext) g_pHqProtocol->ReqDsQuote(m_pStock);
        else g_pHqProtocol->ReqQuoteOne(m_pStock);
      }
      const int offset = m_nLoaded + m_nTrimmed;
      int n;
      if (ext) {
        g_CurRequest.answerKind =
            MakeUnitAnswerKind(m_nSlot, m_nLoaded ? kFxtSubDsNextPage : kFxtSubDsFirstPage);
        const int adjust = (g_nAdjustMode == 1 || g_nAdjustMode == 2) ? g_nAdjustMode : 0;
        n = g_pHqProtocol->ReqDsKLine(m_pStock, m_nPeriod, multiple, offset, P, page.data(), adjust);
      } else {
        g_CurRequest.answerKind =
            MakeUnitAnswerKind(m_nSlot, m_nLoaded ? kFxtSubNextPage : kFxtSubFirstPage);
        n = g_pHqProtocol->ReqKLine(m_pStock, offset, P, m_nPeriod, multiple, page.data());
        if (m_nLoaded == 0) RequestExtDayData();
      }
      if (n > 0) {
        n = std::min(n, P);
        if (n < P) m_bNoMore = 1;
        TakePage(page.data(), n, held);
        m_nWanted = m_nWanted != 0 ? m_nLoaded + 3 : m_nDefaultRequest + 2;
        m_bDataReady = 1;
        m_bLoading = 0;
      } else {
        if (n < 0) {
          m_bNoMore = 1;
          m_bLoading = 0;
        }
        stillLoading = n == 0;
      }
    }
  }
  LoadTail(stillLoading);
  return 1;
}

void CFxtChart::TakePage(const BarRecord* page, int n, const std::vector<BarRecord>& held) {
  // Pages arrive newest first: the new page goes in front of the bars held.
  std::vector<BarRecord> bars(page, page + std::max(n, 0));
  bars.insert(bars.end(), held.begin(), held.end());
  while (!bars.empty() && IsEmptyBar(bars.back())) {
    bars.pop_back();
    ++m_nTrimmed;
  }
  m_RawBars = std::move(bars);
  m_nLoaded = (int)m_RawBars.size();
}

void CFxtChart::SetBars(const BarRecord* bars, int count) {
  ResetWaveAnalysis();
  m_RawBars.assign(bars, bars + std::max(count, 0));
  m_nLoaded = (int)m_RawBars.size();
  m_bDataReady = 1;
  LoadTail(false);
}

void CFxtChart::LoadTail(bool stillLoading) {
  ResizeIndicators(m_nLoaded + m_nReserve);
  if (m_pIndicators && m_nLoaded) {
    std::memcpy(m_pIndicators->barCopy.data(), m_RawBars.data(), (size_t)m_nLoaded * sizeof(BarRecord));
    // Adjustment always starts from the unadjusted copy, so a reload never adjusts twice.
    if (g_nAdjustMode != 0 && g_pHqDataMgr && m_pStock) {
      const int mode = g_nAdjustMode == 3 ? 3 + g_nAdjustDirection : g_nAdjustMode;
      // In training mode a forward adjustment of the day chart spans the whole local history.
      g_pHqDataMgr->AdjustBarsForRights(m_pStock, m_pIndicators->barCopy.data(), 0, m_nLoaded - 1,
                                        m_nLoaded, mode, m_nPeriod, g_bTrainingMode ? TRUE : FALSE);
    }
  }
  // The view goes to the newest bar, but not while a page asked by scrolling is awaited.
  if (!(m_bPageByScroll && stillLoading)) m_nLast = std::max(m_nLoaded - 1, 0);
  BuildIrregularPeriod(true);
  FillCalcRecords();
  ResetMergeState();
  BuildMineMarks();
  if (m_nCursorBar > m_nLoaded - 1) m_nCursorBar = std::max(m_nLoaded - 1, 0);
  // The cursor bar's figures and the data window refreshed for them.
  if (m_nCursorBar >= 0 && m_nLoaded > 0) {
    FormatBarInfo(m_nCursorBar, nullptr);
    UpdateDataWindow();
  }
  LoadAllOverlayBars();
  CalcAllIndicators(stillLoading ? 2 : 0);
  if (!m_bEverLoaded && m_nLoaded > 0) {
    m_bEverLoaded = 1;
    RunExpertAndColorK();
  }
  CalcBarLayout(TRUE);
  m_bNeedRecalc = 1;
}

void CFxtChart::RequestExtDayData() {
  if (!g_pHqProtocol || !m_pStock || !NeedsExtDayData()) return;
  SendToView(kUmGetCommId, 0, 0);
  g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, kFxtSubEdayCache);
  g_pHqProtocol->ReqEdayCache(m_pStock);
}

void CFxtChart::OnAnswer(int sub) {
  if (sub < 100) return;
  if (sub == kFxtSubQuote || sub == kFxtSubDsQuote || sub == kFxtSubEdayCache) {
    // The snapshots go into the store and the copy is read again; the day statistics become the
    // security's cache file, which the formulas read.
    if (sub == kFxtSubQuote && g_pHqProtocol && m_pStock)
      g_pHqProtocol->ReqQuotesAndRefresh(m_pStock, &m_Quote, nullptr);
    if (sub == kFxtSubDsQuote && g_pHqProtocol && m_pStock && g_pHqProtocol->GetDsQuotesAns(nullptr, 80) > 0 &&
        g_pHqDataMgr)
      g_pHqDataMgr->GetCurrQuote(m_pStock, &m_Quote, nullptr, &m_ExtQuote);
    if (sub == kFxtSubEdayCache && g_pHqProtocol && m_pStock && g_pHqProtocol->GetEdayCacheAns(m_pStock) > 0)
      CalcAllIndicators(0);
    CalcBarLayout(TRUE);
    m_bNeedRecalc = 1;
    return;
  }
  const bool first = !m_bDataReady;
  const bool unsolicited = !m_bLoading && m_bDataReady;
  if (unsolicited) {
    m_bLoading = 1;
    m_bNoMore = 0;
    m_bDataReady = 0;
    m_nWanted = 0;
  }
  const int oldLoaded = m_nLoaded;
  const int requested = m_nWanted;   // the laying out of the page may change it
  LoadBars(TRUE);
  m_bDataReady = 1;
  m_bLoading = 0;
  if (m_bPageByScroll && !first && !unsolicited) {
    KeepViewAfterOlderPage(m_nLoaded - oldLoaded, m_nScrollWanted, m_nScrollShown);
  } else {
    m_bPageByScroll = 0;
    m_nWanted = requested > 0 ? m_nLoaded + 3 : m_nDefaultRequest + 2;
    CalcBarLayout(TRUE);
  }
  // The first page: the snapshot (re-read by the load) merged into the newest bar.
  if (first && m_bDataReady && m_nLoaded > 0) MergeSnapshotBar(0);
}

void CFxtChart::KeepViewAfterOlderPage(int added, int wanted, int shown) {
  // The zoom stays; the view shows the bars just older than the ones it showed.
  m_bPageByScroll = 0;
  m_nWanted = wanted;
  const int S = std::max(shown, 1);
  m_nLast = std::clamp(added - 1 + S - 1, 0, std::max(m_nLoaded - 1, 0));
  CalcBarLayout(TRUE);
}
