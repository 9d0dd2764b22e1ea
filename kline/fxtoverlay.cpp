// CFxtChart's overlaid securities: their bars read from the store and aligned bar by bar to the
// main series, the user's overlay command, and the shared overlay set of overlap.dat.
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

#include "app/settings/periodtable.h"
#include "app/settings/smallfiles.h"
#include "datastore/classify/names.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel.h"
#include "kline/fxtchart.h"
#include "app/util/appmsgbox.h"
#include "toolkit/securitypickdlg.h"
#include "units/chartshared.h"

namespace {

// Tied to the layout below: three market words from 127 end at 132, just before the codes at 133,
// and three codes of 23 bytes end at 201. A larger limit would make the markets run into the
// codes.
constexpr int kMaxOverlays = 3;
constexpr UINT kCmdCoordType = 1148;
constexpr int kPercentAxis = 3;
// The shared set's fields within overlap.dat.
constexpr int kSetAxisAt = 1, kSetCountAt = 125, kSetMarketsAt = 127, kSetCodesAt = 133;
constexpr int kSetCodeSize = 23;

// Words are stored low byte first: bytes 0x2C, 0x01 read back as 0x012C, or 300.
WORD GetWord(int at) {
  return (WORD)(g_OverlapSettings.bytes[at] | g_OverlapSettings.bytes[at + 1] << 8);
}
// Only the low 16 bits are kept, so a negative value returns from GetWord as a large positive one
// unless the reader casts it to short.
void SetWord(int at, int v) {
  g_OverlapSettings.bytes[at] = (BYTE)(v & 0xFF);
  g_OverlapSettings.bytes[at + 1] = (BYTE)((v >> 8) & 0xFF);
}
bool SetSuspended() { return g_OverlapSettings.bytes[0] != 0; }

// The date that names a bar's bucket in the period; 0 for periods that never align.
LONG BucketKey(LONG date, int period) {
  switch (period) {
    case 4: return date;
    case 5: return GetFriday(date);
    case 6: return GetMonth1st(date);
    case 10: return GetSeason1st(date);
    case 11: return GetYear1st(date);
    default: return 0;
  }
}

// Periods built on days with a multiple of their own (N days).
bool IsNDayPeriod(int period) {
  // Period 4 itself is excluded because it has a bucket key and aligns by date.
  return IsPeriodOfBase(period, 4) && period != 4 && IsMultiplePeriod(period);
}

void Placeholder(BarRecord* b) { std::memset(b, 0x7A, sizeof *b); }

}  // namespace

bool CFxtChart::IsOverlayPeriod(int period) {
  return period == 4 || period == 5 || period == 6 || period == 10 || period == 11;
}

// Compares bucket keys, not dates, so two securities whose last trading day in a week or month
// differs still pair. A key of 0 never matches, not even another 0.
int CFxtChart::SamePeriodBucket(LONG mainDate, LONG otherDate, int period) {
  const LONG a = BucketKey(mainDate, period);
  return a > 0 && a == BucketKey(otherDate, period) ? 1 : 0;
}

void CFxtChart::LoadAllOverlayBars() {
  if (!m_pIndicators) return;
  // Starts after the list head, whose barCopy holds the main series.
  for (FxtIndicator* ind = m_pIndicators->next; ind; ind = ind->next)
    if (ind->kind == kFxtKLine) FillOverlayEntry(ind);
}

void CFxtChart::FillOverlayEntry(FxtIndicator* entry) {
  const int n = m_nLoaded;
  if (!entry || n <= 0 || !g_pHqDataMgr) return;
  const StockInfo* other = g_pHqDataMgr->GetStockByIndex(entry->security);
  if (!other) return;
  // The buffer only ever grows here. AlignOverlayBars writes m_nLoaded elements without checking
  // the size, so this must come before it.
  if ((int)entry->barCopy.size() < n) entry->barCopy.resize((size_t)n + 1);
  if (m_pStock && other->nMarket == m_pStock->nMarket &&
      strncasecmp(other->Code, m_pStock->Code, sizeof other->Code) == 0) {
    // The chart's own security overlaid shows nothing, not a second copy of its bars.
    for (int i = 0; i < n; ++i) Placeholder(&entry->barCopy[(size_t)i]);
    entry->filled = n;
    return;
  }
  AlignOverlayBars(entry);
}

// Fills barCopy so that element i belongs to main bar i, with a placeholder wherever the overlay
// has no counterpart. Returns entry only if at least as many overlay bars as main bars were read;
// a null after a shorter read still leaves the aligned bars in place.
FxtIndicator* CFxtChart::AlignOverlayBars(FxtIndicator* entry) {
  const int main = m_nLoaded;
  const BarRecord* own = Bars();
  const StockInfo* other = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(entry->security) : nullptr;
  if (!other || !own || main <= 0) return nullptr;
  const int multiple = GetPeriodMultiple(m_nPeriod);
  const int n = std::max(g_pHqDataMgr->GetLocalBarCount(other, m_nPeriod, multiple), 0);
  std::vector<BarRecord> work((size_t)n + 1);
  CurrQuote quote{};
  g_pHqDataMgr->GetCurrQuote(other, &quote, nullptr, nullptr);
  int read = n > 0 ? g_pHqDataMgr->ReadBarsWithToday(other, work.data(), n, m_nPeriod, &quote, multiple) : 0;
  read = std::clamp(read, 0, n);
  // Every slot starts as a placeholder, because the loops below write only the slots that find a
  // partner.
  for (int i = 0; i < main; ++i) Placeholder(&entry->barCopy[(size_t)i]);
  // Bars past the lock end are dropped from the newest side, before the adjustment, so that it and
  // the alignment see only the bars that remain. A lock end of 0 or less cuts nothing.
  if (g_FxtShared.lLockEnd > 0)
    while (read > 0 && GetBarTimeKey(work[(size_t)read - 1], m_nPeriod) > g_FxtShared.lLockEnd) --read;
  if (g_nAdjustMode != 0 && read > 1) {
    // Mode 3 is combined with the direction, so direction 1 gives 4; other modes pass through
    // unchanged.
    const int mode = g_nAdjustMode == 3 ? 3 + g_nAdjustDirection : g_nAdjustMode;
    // In training mode a forward adjustment of the day chart spans the whole local history.
    g_pHqDataMgr->AdjustBarsForRights(other, work.data(), 0, read - 1, read, mode, m_nPeriod, g_bTrainingMode ? TRUE : FALSE);
  }
  if (IsNDayPeriod(m_nPeriod)) {
    // N-day bars have no calendar bucket: they pair by their distance from the newest bar.
    for (int i = main - 1, k = read - 1; i >= 0 && k >= 0; --i, --k)
      entry->barCopy[(size_t)i] = work[(size_t)k];
  } else {
    // Both series are walked once from newest to oldest. With main days 3, 4, 5 and overlay days
    // 3, 5, 6: 6 is skipped, 5 pairs with 5, main day 4 keeps its placeholder because 3 is older,
    // and then 3 pairs with 3.
    int k = read - 1;
    for (int i = main - 1; i >= 0 && k >= 0; --i) {
      const LONG mainKey = BucketKey(own[i].lDate, m_nPeriod);
      if (mainKey <= 0) break;   // minute periods never align
      // Overlay bars newer than this main bar have no main bar to go with.
      while (k >= 0 && BucketKey(work[(size_t)k].lDate, m_nPeriod) > mainKey) --k;
      if (k >= 0 && SamePeriodBucket(own[i].lDate, work[(size_t)k].lDate, m_nPeriod)) {
        entry->barCopy[(size_t)i] = work[(size_t)k];
        // A used bar is stepped over, so no overlay bar appears under two main bars.
        --k;
      }
    }
  }
  // Counts the bars read, capped at the main series, not the slots that found a match.
  entry->filled = std::min(read, main);
  return read < main ? nullptr : entry;
}

// Adds one overlay to window 0 and returns null, with nothing created, when the limit is reached,
// the chart has no indicators or windows, or the security is unknown. Duplicates are not checked
// here; callers do that first.
FxtIndicator* CFxtChart::AddOverlay(int security) {
  if (m_nOverlays >= kMaxOverlays || !m_pIndicators || m_nWindows <= 0) return nullptr;
  if (!g_pHqDataMgr || !g_pHqDataMgr->GetStockByIndex(security)) return nullptr;
  // The flag is raised only around CreateIndicator and lowered before the result is tested, so a
  // failed creation does not leave it set.
  m_bOverlayActive = 1;
  const int before = m_nOverlays;
  FxtIndicator* ind = CreateIndicator(kFxtKLine, 0, security);
  m_bOverlayActive = 0;
  if (!ind) return nullptr;
  // The count is raised only if CreateIndicator left it unchanged, so one overlay is never counted
  // twice.
  if (m_nOverlays == before) ++m_nOverlays;
  PlaceIndicator(0, m_Win[0].count, ind);
  m_bNeedLayout = 1;
  AllocIndicatorBuffers(ind, m_nLoaded + m_nReserve);
  // The bars must be aligned before the two calculations below, which work on this indicator.
  FillOverlayEntry(ind);
  CalcIndicator(ind, 0);
  CalcIndicatorRange(ind, m_nFirst);
  m_bOverlayInWindow0 = 1;
  m_bNeedRecalc = 1;
  return ind;
}

int CFxtChart::PickOverlaySecurity() { return CSecurityPickDlg::PickOne(m_pView, m_pStock); }

void CFxtChart::AddOverlayStock() {
  const HWND owner = m_pView ? m_pView->GetSafeHwnd() : nullptr;
  if (m_nUntimedMode > 0) {
    AppMessageBox(owner, "不定周期下不支持叠加!", MB_ICONWARNING);
    return;
  }
  if (!IsOverlayPeriod(m_nPeriod)) {
    AppMessageBox(owner, "当前周期不支持叠加!", MB_ICONWARNING);
    return;
  }
  const int security = PickOverlaySecurity();
  const StockInfo* other = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(security) : nullptr;
  // A pick that yields no known security ends the command without a message.
  if (!other) return;
  // Slot 0 stands for the chart's own series, so it is also compared through m_nGpIndex.
  for (int i = 0; i < m_Win[0].count; ++i)
    if (m_Win[0].ind[i] && m_Win[0].ind[i]->kind == kFxtKLine &&
        (m_Win[0].ind[i]->security == security || (i == 0 && security == m_nGpIndex))) {
      AppMessageBox(owner, "当前品种已经存在该品种!", MB_ICONWARNING);
      return;
    }
  // The warning when the local day data are not current and fewer than 2 bars are held.
  char code[sizeof other->Code + 1] = {};
  // The extra zeroed byte terminates the code even when it fills the whole field.
  std::memcpy(code, other->Code, sizeof other->Code);
  const LONG today = g_lCodeTableDate > 0 ? g_lCodeTableDate : static_cast<LONG>(ServerDate);
  if (!EnsureLocalDayData(other->nMarket, code, today) &&
      g_pHqDataMgr->GetLocalBarCount(other, m_nPeriod, GetPeriodMultiple(m_nPeriod)) < 2)
    AppMessageBox(owner, "本地数据不全,若需要完整的叠加信息,请先用[数据下载]功能补充日线数据",
                  MB_ICONWARNING);
  bool percent = false;
  // The question is skipped when the axis is already in percent.
  if (m_nAxisMode != kPercentAxis)
    percent = AppMessageBox(owner, "叠加时,是否换成百分比坐标?", MB_YESNO | MB_ICONQUESTION) == IDYES;
  AddOverlay(security);
  if (percent) UnitProc(kCmdCoordType, kPercentAxis, 0);
  else UnitProc(15, 0, 0);
  // Saves the overlays together with the axis mode in force at this point, hence after the axis
  // command.
  CollectOverlayCodes();
}

// Turns the stored market and code pairs into security indexes and returns how many were found.
// Unknown codes are skipped without a gap: if the second of three is unknown, out holds the first
// and third and the result is 2. When the set is suspended, its stored count is also reset to 0.
int CFxtChart::ParseOverlayCode(int* out, int limit) const {
  if (SetSuspended()) {
    SetWord(kSetCountAt, 0);
    return 0;
  }
  if (!g_pHqDataMgr) return 0;
  // The stored count is capped so that a larger value in the file cannot drive reads past the
  // third code.
  const int count = std::min<int>(GetWord(kSetCountAt), kMaxOverlays);
  int found = 0;
  for (int i = 0; i < count && found < limit; ++i) {
    const short market = (short)GetWord(kSetMarketsAt + 2 * i);
    char code[kSetCodeSize + 1] = {};
    std::memcpy(code, &g_OverlapSettings.bytes[kSetCodesAt + kSetCodeSize * i], kSetCodeSize);
    const int index = g_pHqDataMgr->GetIndexByMarketCode(code, market);
    if (index >= 0) out[found++] = index;
  }
  return found;
}

// Rewrites the shared set from window 0. A chart without overlays leaves the stored set as it is;
// emptying it is left to ClearOverlaySet.
void CFxtChart::CollectOverlayCodes() {
  if (SetSuspended() || m_nOverlays <= 0 || !g_pHqDataMgr) return;
  SetWord(kSetAxisAt, m_nAxisMode);
  int n = 0;
  for (int i = 1; i < m_Win[0].count && n < kMaxOverlays; ++i) {
    const FxtIndicator* ind = m_Win[0].ind[i];
    const StockInfo* s = ind && ind->kind == kFxtKLine ? g_pHqDataMgr->GetStockByIndex(ind->security) : nullptr;
    if (!s) continue;
    SetWord(kSetMarketsAt + 2 * n, s->nMarket);
    BYTE* code = &g_OverlapSettings.bytes[kSetCodesAt + kSetCodeSize * n];
    std::memset(code, 0, kSetCodeSize);
    // At most 22 bytes are copied into the zeroed field, so the stored code always ends in a zero.
    std::memcpy(code, s->Code, std::min<size_t>(strnlen(s->Code, sizeof s->Code), kSetCodeSize - 1));
    // Advances only after a pair is written, which keeps the stored entries contiguous.
    ++n;
  }
  SetWord(kSetCountAt, n);
}

void CFxtChart::ClearOverlaySet() {
  if (!SetSuspended()) SetWord(kSetCountAt, 0);
}

void CFxtChart::LoadOverlayBars(BOOL ask) {
  if (m_nUntimedMode > 0 || CreationMode() != 0) return;
  // A link's second security joins once, unless it is the chart's own.
  if (PendingOverlayStock.set) {
    // Cleared before the lookup, so the request is tried once even if the code is unknown or the
    // period unsuitable.
    PendingOverlayStock.set = 0;
    const int other = g_pHqDataMgr ? g_pHqDataMgr->GetIndexByMarketCode(PendingOverlayStock.code,
                                                                         PendingOverlayStock.market)
                                   : -1;
    bool held = other < 0 || other == m_nGpIndex || !IsOverlayPeriod(m_nPeriod);
    for (int s = 1; s < m_Win[0].count && !held; ++s)
      held = m_Win[0].ind[s] && m_Win[0].ind[s]->kind == kFxtKLine && m_Win[0].ind[s]->security == other;
    if (!held) AddOverlay(other);
  }
  const HWND owner = m_pView ? m_pView->GetSafeHwnd() : nullptr;
  if (ask && !IsOverlayPeriod(m_nPeriod)) {
    AppMessageBox(owner, "当前周期不支持叠加!", MB_ICONWARNING);
    return;
  }
  if (IsSecondPeriod(m_nPeriod) && m_nAxisMode == kPercentAxis) m_nAxisMode = 0;
  int found[kMaxOverlays];
  const int n = ParseOverlayCode(found, kMaxOverlays);
  if (n <= m_nOverlays) return;
  // The axis mode to apply once the loop is done, or -1 for no change. After the user agrees to
  // percent, the remaining securities are added without asking again.
  int pending = -1;
  for (int i = 0; i < n; ++i) {
    bool held = false;
    for (int s = 1; s < m_Win[0].count; ++s)
      if (m_Win[0].ind[s] && m_Win[0].ind[s]->kind == kFxtKLine && m_Win[0].ind[s]->security == found[i])
        held = true;
    if (held) continue;
    if (ask && m_nAxisMode != kPercentAxis && pending != kPercentAxis) {
      if (AppMessageBox(owner, "叠加时,是否换成百分比坐标?", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        if (AddOverlay(found[i])) pending = kPercentAxis;
        continue;
      }
    }
    AddOverlay(found[i]);
    const int setAxis = (int)GetWord(kSetAxisAt);
    if (pending < 0 && setAxis != m_nAxisMode) pending = setAxis;
  }
  if (pending >= 0) {
    m_nAxisMode = pending;
    m_bNeedRecalc = 1;
  }
  if (!SetSuspended()) SetWord(kSetAxisAt, m_nAxisMode);
  if (m_nOverlays == 0) UnitProc(kCmdCoordType, 0, 0);
}

// Merges bars while the close keeps its direction and starts a new one when it reverses. Closes
// 10, 11, 12, 11, 11, 13 give three bars closing at 12, 11 and 13. An equal close joins the
// current bar and leaves the direction alone. out needs room for n bars, since every close may
// reverse.
int CFxtChart::MergeIrregularBars(const BarRecord* in, int n, BarRecord* out) {
  if (!in || !out || n <= 0) return 0;
  int j = 0, d = 0;
  for (int i = 0; i < n; ++i) {
    const int step = i == 0 ? 0 : in[i].fClose > in[i - 1].fClose ? 1 : in[i].fClose < in[i - 1].fClose ? -1 : 0;
    if (i == 0 || (step != 0 && d == -step)) {
      out[j++] = in[i];
    } else {
      BarRecord& o = out[j - 1];
      o.lDate = in[i].lDate;
      o.fHigh = std::max(o.fHigh, in[i].fHigh);
      o.fLow = std::min(o.fLow, in[i].fLow);
      o.fClose = in[i].fClose;
      o.dwVolume += in[i].dwVolume;
      o.fAmount += in[i].fAmount;
    }
    if (step != 0) d = step;
  }
  return j;
}

// Switches the main series between its loaded bars and the merged ones; build false restores the
// saved copy. m_bIrregularBuilt tells which form barCopy holds.
void CFxtChart::BuildIrregularPeriod(bool build) {
  if (m_nUntimedMode <= 0 || !m_pIndicators) return;
  // A replay showing fewer bars than held keeps them as they are; one that caught up shows every
  // bar, so both counts follow the conversion.
  if (m_bReplay && m_nLoaded < m_nHeld) return;
  std::vector<BarRecord>& main = m_pIndicators->barCopy;
  if (!build) {
    if (!m_bIrregularBuilt || m_IrregularSaved.empty()) return;
    const int n = std::min((int)m_IrregularSaved.size(), (int)main.size());
    std::fill(main.begin(), main.end(), BarRecord{});
    std::copy_n(m_IrregularSaved.begin(), n, main.begin());
    m_nLoaded = n;
    if (m_bReplay) m_nHeld = n;
    // Each form keeps its own view position: the swap brings back the one last used with these
    // bars and stores the other.
    std::swap(m_nFirst, m_nIrregularFirst);
    std::swap(m_nLast, m_nIrregularLast);
    m_bIrregularBuilt = false;
    return;
  }
  // Built bars are never converted again.
  if (m_bIrregularBuilt || m_nLoaded <= 0) return;
  const int n = std::min(m_nLoaded, (int)main.size());
  // The copy is taken before main is cleared, as it is both the source of the merge and what a
  // later restore uses.
  m_IrregularSaved.assign(main.begin(), main.begin() + n);
  std::fill(main.begin(), main.end(), BarRecord{});
  std::swap(m_nFirst, m_nIrregularFirst);
  std::swap(m_nLast, m_nIrregularLast);
  const int j = MergeIrregularBars(m_IrregularSaved.data(), n, main.data());
  m_nLoaded = j;
  if (m_bReplay) m_nHeld = j;
  // A view not yet placed on these bars (or past their end) goes to the newest.
  if (m_nLast < 1 || m_nLast > j - 1) m_nLast = std::max(j - 1, 0);
  // With 40 merged bars and a first bar of 50, the first becomes 39 and a shown count of 20
  // shrinks to 1, so the view stays within the series.
  if (m_nFirst > std::max(j - 1, 0)) m_nFirst = std::max(j - 1, 0);
  if (m_nFirst + m_nShown > j) m_nShown = std::max(j - m_nFirst, 0);
  m_bIrregularBuilt = true;
}
