// CZstChart's services: the multi-security list, the ring of scrolling comments, the alignment
// and completion of overlaid lines, the minute bars handed to the formulas and the session span.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "intraday/zstchart.h"
#include "intraday/zstoverlaylist.h"
#include "intraday/zsttabstrip.h"
#include "units/seclistbar.h"
#include "panels/bulletlist.h"
#include "platform/sys/cstring.h"
#include "platform/win/winuser.h"

// Lets an intraday chart switch among a list of securities, brings overlaid securities onto the
// chart's own minutes and turns the shown minutes into bars for the formulas. Adding to or
// removing from the list builds a new array and passes it to SetStockList, which relabels the tabs
// and, through SelectStockListEntry, gives the chart its security. CompleteOverlayLines works on
// lines that are already aligned and sets their newest point from the quote. RecalcIndicators
// rebuilds the bars on each run before it hands the same array to the formulas of the window and
// of the price area.
const char* const kZstListFullText = "最多支持添加20只品种!";
const char* const kZstListLastText = "最少保留一只品种!";

// ---- Multi-security list.

BOOL CZstChart::SetStockList(const int* list, int count, int current, BOOL select) {
  // Without a tab strip or a list nothing changes and the result is FALSE. The count is cut to
  // kZstListMax, and a current entry outside the list becomes 0.
  if (!m_bListStrip || !list) return FALSE;
  m_bMultiSecurity = 1;
  count = std::clamp(count, 0, kZstListMax);
  m_nListCount = count;
  m_nListCurrent = current >= 0 && current < count ? current : 0;
  // memmove, because the caller may pass m_StockList itself as the list.
  std::memmove(m_StockList, list, sizeof(int) * (size_t)count);
  m_ListTabs = SecurityListLabels(m_StockList, count);
  FillSecurityStrip(m_pListStrip, m_ListTabs, m_nListCurrent, m_rcUnit, m_nSlot);
  // With an empty list the current entry is 0, which SelectStockListEntry rejects, so the chart
  // keeps its security.
  if (select) SelectStockListEntry(m_nListCurrent);
  return TRUE;
}

int CZstChart::GetStockListItem(int i) const {
  return i >= 0 && i < m_nListCount ? m_StockList[i] : -1;
}

// Goes from the stored index to the record, looks that record up again by market and code, and
// passes the index of the result to SetSecurity. If a lookup fails, found stays -1 and SetSecurity
// still runs with it.
void CZstChart::SelectStockListEntry(int entry) {
  if (entry < 0 || entry >= m_nListCount) return;
  m_nListCurrent = entry;
  int found = -1;
  if (g_pHqDataMgr) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(m_StockList[entry]);
    if (s) {
      const StockInfo* again = s->nMarket <= 1 ? g_pHqDataMgr->FindStockByCodeInMarket(s->Code, s->nMarket)
                                               : g_pHqDataMgr->FindExtStock(s->nMarket, s->Code);
      // Markets above 1 get a second try by code alone when the search in their own market finds
      // nothing.
      if (!again && s->nMarket > 1) again = g_pHqDataMgr->FindStockByCode(s->Code, TRUE);
      if (again) found = g_pHqDataMgr->GetIndexOf(again);
    }
  }
  SetSecurity(found);
  OnRequestData(0);
  Repaint();
}

// Adds, replaces or removes an entry of the list. The result is the refusal text that was shown,
// or null; null also covers a pick below 0 and an unknown command, where nothing was done.
const char* CZstChart::StockListCommand(int command, int picked) {
  const char* refused = nullptr;
  switch (command) {
    case 35935:
      if (m_nListCount >= kZstListMax) {
        refused = kZstListFullText;
        AppMessageBox(nullptr, refused, MB_ICONINFORMATION);
        break;
      }
      if (picked < 0) break;
      {
        int list[kZstListMax];
        // The list is copied to a local array with room for one more, which the check against
        // kZstListMax above guarantees. The new entry goes to the end and becomes current.
        std::memcpy(list, m_StockList, sizeof(int) * (size_t)m_nListCount);
        list[m_nListCount] = picked;
        SetStockList(list, m_nListCount + 1, m_nListCount, TRUE);
      }
      break;
    case 35936:
      // Picking the security that the current tab already holds does nothing, so no new data is
      // requested.
      if (picked < 0 || m_nListCount <= 0 || m_StockList[m_nListCurrent] == picked) break;
      m_StockList[m_nListCurrent] = picked;
      // A replacement keeps the number of tabs, so just this label is changed instead of
      // rebuilding the strip through SetStockList.
      if ((size_t)m_nListCurrent < m_ListTabs.size()) {
        char name[64] = {};
        GetStockNameByIndex(name, sizeof name, picked);
        m_ListTabs[(size_t)m_nListCurrent] = name;
        if (m_pListStrip && m_pListStrip->m_hWnd) {
          m_pListStrip->SetItemText(m_nListCurrent, name, name);
          m_pListStrip->RedrawWindow();
        }
      }
      SetSecurity(picked);
      OnRequestData(0);
      Repaint();
      break;
    case 35937:
      // The last entry cannot be removed, so n is at least 1 below and n - 1 is a valid entry.
      if (m_nListCount <= 1) {
        refused = kZstListLastText;
        AppMessageBox(nullptr, refused, MB_ICONINFORMATION);
        break;
      }
      {
        int list[kZstListMax];
        int n = 0;
        for (int i = 0; i < m_nListCount; ++i)
          if (i != m_nListCurrent) list[n++] = m_StockList[i];
        // The entry after the removed one becomes current, or the new last one. With three entries
        // and current 2, n is 2 and entry 1 is chosen; with current 0, entry 0 is the former entry
        // 1.
        SetStockList(list, n, std::min(m_nListCurrent, n - 1), TRUE);
      }
      break;
    default: break;
  }
  return refused;
}

StockInfo* CZstChart::GetOverlayStock(int i) const {
  return i >= 0 && i < m_nOverlays && i < kZstMaxOverlays ? m_pOverlay[i] : nullptr;
}

// ---- Scrolling comments.

void CZstChart::AddBulletComment(const char* comment) {
  // The switch stops new comments from entering the ring; placing and stepping those already in it
  // do not depend on it.
  if (m_bBulletComments) m_BulletRing.Add(comment, m_nUnitHeight);
}

void CZstChart::PullBulletComments() {
  if (m_bBulletComments) m_BulletRing.Pull(g_BulletComments, m_nGpIndex, m_nUnitHeight);
}

int CZstChart::FindFreeBulletLane(int lanes) const { return m_BulletRing.FindFreeRow(lanes); }

void CZstChart::LayoutBulletComments() { m_BulletRing.PlaceRows(m_nUnitHeight); }

BOOL CZstChart::ScrollBulletComments(int plotRight) { return m_BulletRing.Step(plotRight, m_nUnitHeight); }

// ---- Overlaid lines.

int CZstChart::AlignOverlayMinutes(BOOL wholeDay, const StockInfo* overlay, ZstMinuteRec* received,
                                   ZstMinuteRec* aligned) {
  // Both buffers must hold kZstMinutes records and must not overlap. The result is 0 on each path,
  // so it does not tell whether a line was written.
  if (!overlay || !received || !aligned) return 0;
  int n = m_nMinuteCount;
  if (n <= 0) n = GetCurMinute();
  n = std::clamp(n, 0, kZstMinutes);
  SessionTable ot;
  GetSessionTable(&ot, overlay);
  int m = GetStockCurMinute(overlay, nullptr, FALSE);
  // A whole day takes the overlay's full session length instead of the minutes it has reached by
  // now.
  if (wholeDay) m = GetTotalTradeMinutes(ot);
  m = std::clamp(m, 0, kZstMinutes);
  StampOverlayLine(received, m, ot, 0.00009f);
  // Lines of the same sessions and the same quote delay are copied as they are.
  const int ownDelay = m_pStock ? GetExtMarketTimeOffset(m_pStock->nMarket) : 0;
  if (std::memcmp(&ot, &m_SessionTable, sizeof ot) == 0 && GetExtMarketTimeOffset(overlay->nMarket) == ownDelay) {
    std::memcpy(aligned, received, sizeof(ZstMinuteRec) * kZstMinutes);
    return 0;
  }
  std::memset(aligned, 0, sizeof(ZstMinuteRec) * kZstMinutes);
  for (int i = 0; i < n; ++i) {
    // Clock times are compared modulo 1440, so minute 1500 of a session that runs past midnight
    // matches minute 60. The first received record with that clock time wins.
    const int clock = BarIndexToMinute(i, 1, m_SessionTable) % 1440;
    for (int j = 0; j < m; ++j)
      if (received[j].nMinute % 1440 == clock) {
        aligned[i] = received[j];
        break;
      }
    // The first bar has no earlier one to copy from, so it falls back on the first received price.
    // Later gaps repeat the price before them, which keeps the line unbroken where the overlay's
    // market was closed.
    if (i == 0 && aligned[0].fPrice < 0.00009f) aligned[0].fPrice = received[0].fPrice;
    // The minute is written after the record is copied, so the aligned line carries this chart's
    // own minutes and not those of the overlay.
    aligned[i].nMinute = (SHORT)BarIndexToMinute(i, 1, m_SessionTable);
    if (i > 0 && aligned[i].fPrice < 0.00009f) aligned[i].fPrice = aligned[i - 1].fPrice;
  }
  if (IsOption()) UpdateLastMinute();
  return 0;
}

// Sets the newest point of each overlay from its quote, in the received line at the overlay's own
// minute and in the aligned line at the chart's last minute. Lines without a first price or a
// previous close are skipped.
void CZstChart::CompleteOverlayLines() {
  for (int i = 0; i < m_nOverlays && i < kZstMaxOverlays; ++i) {
    StockInfo* ov = m_pOverlay[i];
    std::vector<ZstMinuteRec>& aligned = m_OverlayAligned[i];
    std::vector<ZstMinuteRec>& recv = m_OverlayRecv[i];
    const CurrQuote& q = m_OverlayQuote[i];
    if (!ov || aligned.empty() || aligned[0].fPrice < 0.00009f || q.fPrevClose < 0.00009f) continue;
    SessionTable ot;
    GetSessionTable(&ot, ov);
    const int d = std::clamp(GetStockCurMinute(ov, nullptr, FALSE), 0, kZstMinutes);
    float price = q.fNow;
    // Without a current price, the last received minute stands in, or the previous close while the
    // overlay is at its first minute or before it.
    if (price < 0.00009f) price = d > 1 ? recv[(size_t)d - 1].fPrice : q.fPrevClose;
    if (d > 0) {
      recv[(size_t)d - 1].nMinute = (SHORT)BarIndexToMinute(d - 1, 1, ot);
      recv[(size_t)d - 1].fPrice = price;
    }
    if (m_nMinuteCount > 0) {
      ZstMinuteRec& last = aligned[(size_t)m_nMinuteCount - 1];
      last.nMinute = m_Minutes[(size_t)m_nMinuteCount - 1].nMinute;
      last.fPrice = price;
    }
  }
  // Arbitrage securities: the auxiliary series holds the spread to the first overlay.
  if (m_bArbitrage && m_nOverlays > 0 && !m_OverlayAligned[0].empty()) {
    for (int k = 0; k < m_nMinuteCount && k < kZstMinutes; ++k) {
      const float p = m_Minutes[(size_t)k].fPrice, o = m_OverlayAligned[0][(size_t)k].fPrice;
      // With 105 here and 100 on the overlay the series holds 5, or 1.05 when TLGraphType is 1. In
      // the ratio case a minute whose overlay price is near zero keeps its old value.
      if (UserSettings.TL.TLGraphType != 1) m_VolRatio[(size_t)k] = p - o;
      else if (o > 0.00009f) m_VolRatio[(size_t)k] = p / o;
    }
  }
}

// True if this security or an overlay with a line is of type 3 and at least one overlay has a
// reference price. One unsuitable reference makes the whole result FALSE.
BOOL CZstChart::OverlaysComparable() const {
  const StockInfo* s = m_pStock;
  bool typeThree = s && s->nType == 3;
  bool anyReference = false;
  const double centre = m_dCentrePrice;
  for (int i = 0; i < m_nOverlays && i < kZstMaxOverlays; ++i) {
    const StockInfo* ov = m_pOverlay[i];
    if (!ov || m_OverlayAligned[i].empty() || m_OverlayAligned[i][0].fPrice <= 0.00009f) continue;
    if (ov->nType == 3) typeThree = true;
    const double ref = m_lShownDay > 0 ? m_OverlayQuote[i].fPrevClose
                       : g_pHqDataMgr                ? g_pHqDataMgr->GetPrevClose(ov)
                                                     : 0;
    if (ref < 0.0001) continue;
    anyReference = true;
    const double diff = std::fabs(ref - centre);
    // The reference must differ from the centre, but by no more than a tenth. With a centre of
    // 100, 105 passes, while 100 and 111 fail.
    if (diff < centre * 0.000001 || diff > centre * 0.1) return FALSE;
  }
  return typeThree && anyReference;
}

BOOL CZstChart::HasArbitrageChannel() const {
  return !InCompositeView() && !m_bHistoryDialog && m_bArbitrage && UserSettings.TL.HasTLLine &&
         m_Ranges.absoluteOverlay && m_nOverlays > 0;
}

// ---- Bars for the formulas.

void CZstChart::BuildIndicatorBars() {
  // The vector's size is the capacity and m_nIndicatorBars the number in use; bars beyond the
  // capacity are dropped.
  if (m_IndicatorBars.empty()) return;
  m_nIndicatorBars = 0;
  std::fill(m_IndicatorBars.begin(), m_IndicatorBars.end(), IndicatorBar{});
  const StockInfo* s = m_pStock;
  const bool homeStock = s && s->nMarket <= 1 && !m_bIndex;
  const double unit = !s || s->nMarket > 1 ? 1.0 : (s->fVolUnit > 0 ? s->fVolUnit : 1.0);
  auto add = [&](const ZstMinuteRec& r, LONG date) {
    if (m_nIndicatorBars >= (int)m_IndicatorBars.size()) return;
    IndicatorBar& b = m_IndicatorBars[(size_t)m_nIndicatorBars++];
    // The date is split as year, month, day: 20240315 gives 2024, 3 and 15. Minute 570 becomes
    // 9:30.
    b.time.year = (WORD)(date / 10000);
    b.time.month = (BYTE)(date / 100 % 100);
    b.time.day = (BYTE)(date % 100);
    b.time.hour = (BYTE)(r.nMinute / 60);
    b.time.minute = (BYTE)(r.nMinute % 60);
    // A minute record has a single price, so all four prices of the bar are equal.
    b.fOpen = b.fHigh = b.fLow = b.fClose = r.fPrice;
    b.fAmount = (float)((double)r.dwVolume * (homeStock ? r.fAvgPrice : r.fPrice));
    b.fVolume = (float)((double)r.dwVolume * unit);
  };
  if (m_bMultiDay && !m_DayBuf.empty()) {
    // Slots run from the oldest day down to slot 0 and today follows, so the bars are in time
    // order.
    for (int slot = std::min(m_nPastDays, kZstDaySlots) - 1; slot >= 0; --slot) {
      const ZstMinuteRec* day = Day(slot);
      for (int k = 0; k < MinutesPerDay() && k < kZstMinutes; ++k) add(day[k], m_lDayDate[slot]);
    }
  }
  const LONG today = m_lShownDay > 0 ? m_lShownDay
                     : m_bExtSecurity && m_ExtQuote.lTradeDate > 0 ? m_ExtQuote.lTradeDate
                                                                   : GetDayDate(-1);
  for (int k = 0; k < m_nMinuteCount && k < kZstMinutes; ++k) add(m_Minutes[(size_t)k], today);
}

int CZstChart::EarlierDays() const {
  return m_bMultiDay && !m_DayBuf.empty() ? std::clamp(m_nPastDays, 0, kZstDaySlots) : 0;
}

void CZstChart::RecalcIndicators(int shown) {
  if (m_nStyle != 1 && !m_bMainIndicator) return;
  BuildIndicatorBars();
  const int earlier = EarlierDays() * std::min(MinutesPerDay(), kZstMinutes);
  // The formulas see the earlier days in full and today up to shown. With 2 earlier days of 240
  // minutes and 60 shown, n is 540. The clamp keeps n within the bars really built.
  const int n = std::clamp(earlier + shown, 0, m_nIndicatorBars);
  if (m_nStyle == 1) m_WindowIndex.SetData(m_IndicatorBars.data(), n, m_pStock);
  if (m_bMainIndicator) m_MainIndex.SetData(m_IndicatorBars.data(), n, m_pStock);
}

// The result is 0 even when the table has no session, so check the session count before using it
// as an index.
int CZstChart::ShownSession() const {
  const SessionTable& t = m_SessionTable;
  const int count = GetSessionCount(t);
  const int session = m_bExtSecurity ? GetSessionOfMinute(GetNowMinute(FALSE), t) : GetCurSessionNo(t);
  return std::clamp(session, 0, std::max(0, count - 1));
}

// Gives the length of the shown session and the minutes of the sessions before it. For sessions
// 570 to 690 and 780 to 900, the second gives 120 and 120. With the whole day on view, or no
// sessions, the outputs are left untouched, so the caller must set them first.
void CZstChart::GetSessionSpan(int* shown, int* before) const {
  if (m_bWholeDay || !shown || !before) return;
  const SessionTable& t = m_SessionTable;
  if (GetSessionCount(t) == 0) return;
  const int session = ShownSession();
  int sum = 0;
  for (int i = 0; i < session; ++i) sum += std::max(0, t.sTime[i][1] - t.sTime[i][0]);
  *shown = std::max(0, t.sTime[session][1] - t.sTime[session][0]);
  *before = sum;
}
