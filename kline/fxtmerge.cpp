// CFxtChart's live merge: the snapshot against the baselines of the last load or merge, either
// the newest bar updated or a new bar opened (second and minute periods by the bars of the day
// elapsed, the day by its date, longer periods by the running bar), then what depends on it.
#include <algorithm>
#include <cstring>

#include "app/settings/periodtable.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dshelpers.h"
#include "formula/condselectdlg.h"
#include "formula/datetool.h"
#include "kline/fxtchart.h"

namespace {

constexpr UINT kMsgReloadPeriod = 2248;

DWORD RawField(const CurrQuote& q, size_t offset) {
  DWORD v;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(&q) + offset, 4);
  return v;
}

float RawAsFloat(DWORD v) {
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

}  // namespace

SessionTable CFxtChart::Sessions() const {
  SessionTable t{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j) t.sTime[i][j] = static_cast<short>(m_Sessions[i][j]);
  return t;
}

int CFxtChart::CurBarCountInDay() const {
  const int market = m_pStock ? m_pStock->nMarket : 0;
  return GetCurBarCountInDay(m_nPeriod, Sessions(), market >= 2, m_pExtTime, market, &m_Quote,
                             GetPeriodMultiple(m_nPeriod));
}

void CFxtChart::RefreshAfterBarChange(int newBar, int recalc) {
  if (!m_pStock || m_nLoaded < 1 || !Bars()) return;
  // No recalculation while a stock-selection run is in progress.
  if (g_bSelectionRunning) return;
  ++m_nBarRefreshes;
  FillCalcRecords();
  CalcAllIndicators(recalc ? 1 : 0);
  const int N = m_nLoaded;
  if (m_nFirst + m_nShown + 1 < N) return;   // the newest bar is not on screen
  if (newBar) {
    // While every bar fits, the new one joins the view instead of pushing the oldest out.
    if (N <= m_nWanted - 3) {
      m_nLast = N - 1;
      CalcBarLayout(TRUE);
      return;
    }
    // ScrollBars recomputes the visible range and the ticks.
    if (ScrollBars(1)) return;
  }
  for (FxtIndicator* ind = m_pIndicators; ind; ind = ind->next) CalcIndicatorRange(ind, m_nFirst);
  for (int w = 0; w < m_nWindows; ++w) CalcWindowRange(w);
  CalcAllAxisTicks();
}

void CFxtChart::ResetMergeState() {
  m_nAppended = 0;
  m_nDayBars = CurBarCountInDay();
  m_dBaseVolume = GetPackedVolume(m_pStock ? m_pStock->nMarket >= 2 : FALSE, &m_Quote);
  m_dBaseAmount = m_Quote.fAmount;
}

void CFxtChart::MergeSnapshotBar(int force) {
  // The snapshot merges into the unconverted bars; the irregular bars are built again after it.
  const bool irregular = m_bIrregularBuilt;
  if (irregular) BuildIrregularPeriod(false);
  MergeSnapshotIntoBars(force);
  if (irregular && !m_bIrregularBuilt) {
    BuildIrregularPeriod(true);
    RefreshAfterBarChange(0, 1);
  }
}

void CFxtChart::MergeSnapshotIntoBars(int force) {
  // The merge works on every bar held; a replay shows fewer of them.
  int& total = m_bReplay ? m_nHeld : m_nLoaded;
  if (total < 1 || !m_pStock || !Bars()) return;
  const bool ext = m_bExtSecurity || m_pStock->nMarket >= 2;
  const double tau = ext ? 0.00009 : 0.0003;
  const CurrQuote& S = m_Quote;
  if (S.fPrevClose < tau) return;
  if (ext && IsExtQuoteStale(m_pStock->nMarket, &m_ExtQuote, m_pExtTime)) return;
  if (m_bGlobalIndex || m_bSandbox) return;
  // No merge while the display end date is locked (the frame sets it).
  if (g_FxtShared.lLockEnd) return;
  if (ext && S.fNow < 0.0001f) return;

  const bool connected = IsServerOnline() != 0;
  const int type = m_pStock->nType;
  const bool backward = g_nAdjustMode == 2 || (g_nAdjustMode == 3 && g_nAdjustDirection == 1);
  const bool skip = backward && (type == 2 || (!ext && !m_bIndex));
  // The quote hosts send bars in the snapshot's units; local day files hold shares for the
  // share classes and long periods in hundreds of them.
  const bool inUnits = m_bLocalLoaded && m_bPlainShare && !ext;
  const double longScale = m_bLocalLoaded ? 0.01 : 1.0;
  const bool futures = type == 3 || type == 12;
  const double M = GetPackedVolume(ext, &S);
  const double E = S.fNow >= tau ? +S.fNow : +S.fPrevClose;
  const int F = CurBarCountInDay();
  if (ext && F < m_nDayBars &&
      m_nDayBars == GetBarsPerDay(m_nPeriod, Sessions(), GetPeriodMultiple(m_nPeriod))) {
    // Yesterday's session was complete and a new one started.
    m_nDayBars = F - 1;
    m_dBaseVolume = m_dBaseAmount = 0;
  }
  if (F == 1 && m_nDayBars == 1 && m_dBaseVolume < 0.0001 && M > 0.0001) m_nDayBars = 0;
  LONG D = ServerDate > 0 ? ServerDate : GetTodayDate();
  if (ext && m_ExtQuote.lTradeDate > 0) D = m_ExtQuote.lTradeDate;

  BarRecord* bars = m_pIndicators->barCopy.data();
  const int room = (int)m_pIndicators->barCopy.size();
  const double amountDelta = std::max((S.fAmount - m_dBaseAmount) * m_pStock->fAmountFactor, 0.0);
  bool changed = false;
  bool opened = false;
  // A new bar after the last, zeroed; false when the buffers hold no more (the reload below
  // follows, as the spare room is then used up).
  auto append = [&]() {
    if (total >= room || total >= (int)m_BarX.size()) return false;
    ++m_nAppended;
    ++total;   // the shown count too, unless a replay runs
    std::memset(&bars[total - 1], 0, sizeof(BarRecord));
    return true;
  };
  // A replay behind the bars held, or a merge pending since it was, shows the newest bar as a new
  // one; false when neither applies.
  auto replayRefresh = [&]() {
    if (!(m_bReplay && m_nLoaded < total) && !m_bReplayPending) return false;
    RefreshAfterBarChange(1, 1);
    if (!m_bReplayPending) changed = true;
    m_bReplayPending = m_bReplay && m_nLoaded < total;
    return true;
  };
  auto keepRaw = [&]() {
    const size_t i = (size_t)total - 1;
    if (m_RawBars.size() <= i) m_RawBars.resize(i + 1);
    m_RawBars[i] = bars[i];
  };

  if ((IsSecondPeriod(m_nPeriod) || IsMinutePeriod(m_nPeriod)) && connected && !skip &&
      !(type == 2 && reinterpret_cast<const BYTE*>(&S)[142] == 'D')) {
    const bool second = IsSecondPeriod(m_nPeriod);
    const bool isIndex = m_bIndex != 0;
    const double volumeDelta =
        isIndex ? std::max((S.fAmount - m_dBaseAmount) * (second ? 0.01 : 0.0001), 0.0)
                : std::max((M - m_dBaseVolume) * (inUnits ? m_pStock->fVolUnit : 1.0), 0.0);
    auto addAmount = [&](BarRecord& b, bool fresh) {
      if (ext && futures)
        b.fAmount = RawAsFloat(RawField(S, 56));
      else
        b.fAmount = (float)((fresh ? 0.0 : b.fAmount) + amountDelta);
    };
    if (F > m_nDayBars) {
      const bool reuse = second && bars[total - 1].dwVolume == 0;
      bool ok = reuse;
      if (reuse)
        std::memset(&bars[total - 1], 0, sizeof(BarRecord));
      else
        ok = append();
      if (ok) {
        BarRecord& b = bars[total - 1];
        const int multiple = GetPeriodMultiple(m_nPeriod);
        if (second) {
          b.lDate = (LONG)CDateTool::DateToLongTime(
              D, (DWORD)BarIndexToSecond(F - 1, 5 * multiple, Sessions()));
        } else {
          // 5, 15, 30 and 60 minutes; the one, N-minute and user minute periods by multiple.
          const int perBar = m_nPeriod <= 3 ? GetPeriodMinutes(m_nPeriod) : std::max(multiple, 1);
          b.t.wDate = PackBarDate(D);
          b.t.wMinutes = (WORD)BarIndexToMinute(F - 1, perBar, Sessions());
        }
        b.fOpen = b.fHigh = b.fLow = b.fClose = (float)E;
        b.dwVolume = ClampToDword(volumeDelta);
        if (isIndex) {
          b.wCount[0] = (WORD)S.dwBuyVol[0];
          b.wCount[1] = (WORD)S.dwSellVol[0];
        }
        addAmount(b, true);
        keepRaw();
        // The count follows the clock, so a minute without a snapshot never opens two bars of
        // the same time.
        m_nDayBars = F;
        opened = changed = true;
        RefreshAfterBarChange(1, 1);
      }
    } else if (F == m_nDayBars) {
      BarRecord& b = bars[total - 1];
      if (S.fNow > tau) {
        b.fHigh = std::max(b.fHigh, S.fNow);
        b.fLow = b.fLow > 0 ? std::min(b.fLow, S.fNow) : S.fNow;
        b.fClose = S.fNow;
      }
      const DWORD before = b.dwVolume;
      b.dwVolume = ClampToDword(b.dwVolume + volumeDelta);
      if (isIndex) {
        b.wCount[0] = (WORD)S.dwBuyVol[0];
        b.wCount[1] = (WORD)S.dwSellVol[0];
      }
      addAmount(b, false);
      keepRaw();
      if (!replayRefresh() && b.dwVolume != before) {
        changed = true;
        RefreshAfterBarChange(0, 1);
      }
    }
  } else if (IsDayPeriod(m_nPeriod) && !skip) {
    if (m_nPeriod == kPeriodDay && bars[total - 1].lDate != D && D > 0) {
      // Without room for today's bar the chart reloads; yesterday's bar is never overwritten.
      if (!append()) {
        UnitProc(kMsgReloadPeriod, 0, 0);
        return;
      }
      bars[total - 1].lDate = D;
      opened = true;
    }
    BarRecord& b = bars[total - 1];
    // A snapshot that has not traded yet (no open, no last) never overwrites a bar that has.
    const bool untraded = S.fNow < tau && S.fOpen < tau;
    if (m_nPeriod == kPeriodDay && untraded && !opened && b.dwVolume > 0) {
      m_dBaseVolume = M;
      m_dBaseAmount = S.fAmount;
      return;
    }
    const bool all = S.fNow > tau && S.fOpen > tau && S.fHigh > tau && S.fLow > tau;
    if (m_nPeriod == kPeriodDay && !all) {
      const double fill = S.fOpen > tau ? +S.fOpen : E;
      b.fOpen = (float)(S.fOpen >= tau ? S.fOpen : E);
      b.fClose = (float)(S.fNow >= tau ? S.fNow : fill);
      b.fHigh = (float)(S.fHigh >= tau ? S.fHigh : fill);
      b.fLow = (float)(S.fLow >= tau ? S.fLow : fill);
      b.fHigh = std::max({b.fHigh, b.fOpen, b.fClose});
      b.fLow = std::min({b.fLow, b.fOpen, b.fClose});
    } else if (all) {
      if (m_nPeriod == kPeriodDay) {
        b.fOpen = S.fOpen;
        b.fHigh = S.fHigh;
        b.fLow = S.fLow;
      } else {
        b.fHigh = std::max(b.fHigh, S.fHigh);
        b.fLow = b.fLow > 0 ? std::min(b.fLow, S.fLow) : S.fLow;
      }
      b.fClose = S.fNow;
      b.fHigh = std::max(b.fHigh, b.fClose);
      b.fLow = std::min(b.fLow, b.fClose);
    }
    const DWORD before = b.dwVolume;
    if (m_nPeriod == kPeriodDay) {
      SetBarVolumeAmount(m_pStock, &b, &S, &m_ExtQuote, M, inUnits ? 1 : 0, m_bIndex);
    } else {
      const double delta = m_bIndex ? (S.fAmount - m_dBaseAmount) * 0.0001
                                    : (M - m_dBaseVolume) * (inUnits ? m_pStock->fVolUnit : 1.0) *
                                          longScale;
      b.dwVolume = ClampToDword(b.dwVolume + std::max(delta, 0.0));
      b.fAmount = futures ? RawAsFloat(RawField(S, 56)) : (float)(b.fAmount + amountDelta);
    }
    // The unadjusted copy keeps its bars here; an opened day only grows it to the bar count.
    if ((int)m_RawBars.size() < total) m_RawBars.push_back(b);
    if (!replayRefresh() && (force || opened || b.dwVolume != before)) {
      changed = true;
      RefreshAfterBarChange(opened ? 1 : 0, 1);
    }
  }

  // A bar opened with the newest bar in view: the key cursor moves one bar on with it.
  if (m_bKeyCursor && opened && m_nCursorBar >= 0 && m_nLast >= m_nLoaded - 1 &&
      m_nCursorBar < m_nLoaded - 1)
    ++m_nCursorBar;
  // The cursor bar's figures formatted again.
  if (m_nCursorBar >= 0 && m_nCursorBar < m_nLoaded) {
    FormatBarInfo(m_nCursorBar, nullptr);
    UpdateDataWindow();
  }
  if (m_nAppended >= m_nReserve) {
    UnitProc(kMsgReloadPeriod, 0, 0);
  } else {
    m_dBaseVolume = M;
    m_dBaseAmount = S.fAmount;
  }
  // Waits for the programmatic-trading monitor, which the frame's layer does not offer and nothing
  // here defines: a small chart's signals reported to its owner.
  (void)changed;
}
