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
#include "panels/bulletlist.h"
#include "platform/sys/cstring.h"
#include "platform/win/winuser.h"

const char* const kZstListFullText = "最多支持添加20只品种!";
const char* const kZstListLastText = "最少保留一只品种!";

namespace {

int32_t CommentId(const char* c) {
  int32_t id;
  std::memcpy(&id, c, sizeof id);
  return id;
}

// Cuts a last whole character pair "指数" (names are held as shown) off the name.
void DropIndexSuffix(char* name) {
  const std::string suffix = ToTradStr("指数");
  size_t at = 0, last = 0, before = 0;   // the starts of the last two characters
  for (size_t len = std::strlen(name); at < len; at += QelIsLeadByte((unsigned char)name[at]) ? 2 : 1) {
    before = last;
    last = at;
  }
  if (at != std::strlen(name) || last == before) return;
  if (std::strcmp(name + before, suffix.c_str()) == 0) name[before] = 0;
}

// Bullet lanes are 28 pixels apart below a 45-pixel head.
int LaneCount(int unitHeight) { return (unitHeight - 45) / 28; }

}  // namespace

// ---- Multi-security list.

BOOL CZstChart::SetStockList(const int* list, int count, int current, BOOL select) {
  if (!m_bListStrip || !list) return FALSE;
  m_bMultiSecurity = 1;
  count = std::clamp(count, 0, kZstListMax);
  m_nListCount = count;
  m_nListCurrent = current >= 0 && current < count ? current : 0;
  std::memmove(m_StockList, list, sizeof(int) * (size_t)count);
  m_ListTabs.clear();
  for (int i = 0; i < count; ++i) {
    char name[64] = {};
    GetStockNameByIndex(name, sizeof name, m_StockList[i]);
    // An extended-market index keeps its name unless it is longer than eight bytes.
    if (m_StockList[i] >= 20000 && std::strlen(name) > 8) DropIndexSuffix(name);
    m_ListTabs.emplace_back(name);
  }
  FillSecurityStrip(m_pListStrip, m_ListTabs, m_nListCurrent, m_rcUnit, m_nSlot);
  if (select) SelectStockListEntry(m_nListCurrent);
  return TRUE;
}

int CZstChart::GetStockListItem(int i) const {
  return i >= 0 && i < m_nListCount ? m_StockList[i] : -1;
}

void CZstChart::SelectStockListEntry(int entry) {
  if (entry < 0 || entry >= m_nListCount) return;
  m_nListCurrent = entry;
  int found = -1;
  if (g_pHqDataMgr) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(m_StockList[entry]);
    if (s) {
      const StockInfo* again = s->nMarket <= 1 ? g_pHqDataMgr->FindStockByCodeInMarket(s->Code, s->nMarket)
                                               : g_pHqDataMgr->FindExtStock(s->nMarket, s->Code);
      if (!again && s->nMarket > 1) again = g_pHqDataMgr->FindStockByCode(s->Code, TRUE);
      if (again) found = g_pHqDataMgr->GetIndexOf(again);
    }
  }
  SetSecurity(found);
  OnRequestData(0);
  Repaint();
}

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
        std::memcpy(list, m_StockList, sizeof(int) * (size_t)m_nListCount);
        list[m_nListCount] = picked;
        SetStockList(list, m_nListCount + 1, m_nListCount, TRUE);
      }
      break;
    case 35936:
      if (picked < 0 || m_nListCount <= 0 || m_StockList[m_nListCurrent] == picked) break;
      m_StockList[m_nListCurrent] = picked;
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
  if (!comment) return;
  BulletCommentItem* slot = nullptr;
  if (m_nBulletCount >= kZstBulletRing) {
    for (BulletCommentItem& b : m_Bullets)
      if (b.finished) {
        slot = &b;
        break;
      }
    if (!slot) {
      std::memmove(&m_Bullets[0], &m_Bullets[1], sizeof(BulletCommentItem) * (kZstBulletRing - 1));
      slot = &m_Bullets[kZstBulletRing - 1];
    }
  } else {
    slot = &m_Bullets[m_nBulletCount++];
  }
  std::memset(slot, 0, sizeof *slot);
  std::memcpy(slot->comment, comment, sizeof slot->comment);
  slot->comment[227] = 0;
  const BYTE speedHint = (BYTE)slot->comment[228], colourHint = (BYTE)slot->comment[229];
  slot->colour = colourHint >= 1 && colourHint <= 3 ? colourHint : (BYTE)(1 + std::rand() % 3);
  if (speedHint >= 1 && speedHint <= 9) slot->speed = speedHint;
  else slot->speed = std::strlen(slot->comment + 87) > 14 ? (BYTE)(1 + std::rand() % 6) : 9;
  slot->stepClass = (BYTE)(1 + std::rand() % 3);
  LayoutBulletComments();
}

void CZstChart::PullBulletComments() {
  BulletCommentList& list = g_BulletComments;
  std::lock_guard<std::mutex> hold(list.lock);
  if (list.security < 0 || list.security != m_nGpIndex) return;
  const int n = std::min(list.count, (int)(list.comments.size() / kBulletCommentSize));
  for (int i = n - 1; i >= 0; --i) {
    const char* c = list.comments.data() + (size_t)i * kBulletCommentSize;
    bool held = false;
    for (int j = 0; j < m_nBulletCount && !held; ++j) held = CommentId(m_Bullets[j].comment) == CommentId(c);
    if (!held) AddBulletComment(c);
  }
}

int CZstChart::FindFreeBulletLane(int lanes) const {
  for (int lane = 1; lane < lanes; ++lane) {
    bool used = false;
    for (int j = 0; j < m_nBulletCount && !used; ++j)
      used = !m_Bullets[j].finished && m_Bullets[j].lane == lane;
    if (!used) return lane;
  }
  return 0;
}

void CZstChart::LayoutBulletComments() {
  const int lanes = LaneCount(m_nUnitHeight);
  for (int j = 0; j < m_nBulletCount; ++j) {
    BulletCommentItem& b = m_Bullets[j];
    if (b.finished || (b.lane != 0 && b.lane <= lanes)) continue;
    b.lane = 0;
    b.lane = (BYTE)FindFreeBulletLane(lanes);
  }
}

BOOL CZstChart::ScrollBulletComments(int plotRight) {
  static unsigned tick = 0;
  tick = (tick + 1) % 300000000u;
  BOOL moved = FALSE, freed = FALSE;
  for (int j = 0; j < m_nBulletCount; ++j) {
    BulletCommentItem& b = m_Bullets[j];
    if (!b.lane || b.stepClass != (int)(tick % 3) + 1) continue;
    b.offset += b.speed * 3 + 5;
    moved = TRUE;
    if (b.width + plotRight - b.offset < 0) {
      b.lane = 0;
      b.finished = 1;
      freed = TRUE;
    }
  }
  if (freed) LayoutBulletComments();
  return moved;
}

// ---- Overlaid lines.

int CZstChart::AlignOverlayMinutes(BOOL wholeDay, const StockInfo* overlay, ZstMinuteRec* received,
                                   ZstMinuteRec* aligned) {
  if (!overlay || !received || !aligned) return 0;
  int n = m_nMinuteCount;
  if (n <= 0) n = GetCurMinute();
  n = std::clamp(n, 0, kZstMinutes);
  SessionTable ot;
  GetSessionTable(&ot, overlay);
  int m = GetStockCurMinute(overlay, nullptr, FALSE);
  if (wholeDay) m = GetTotalTradeMinutes(ot);
  m = std::clamp(m, 0, kZstMinutes);
  StampOverlayLine(received, m, ot, 0.00009f);
  // Waits for the markets' quote delays: lines of the same sessions are copied as they are.
  if (std::memcmp(&ot, &m_SessionTable, sizeof ot) == 0) {
    std::memcpy(aligned, received, sizeof(ZstMinuteRec) * kZstMinutes);
    return 0;
  }
  std::memset(aligned, 0, sizeof(ZstMinuteRec) * kZstMinutes);
  for (int i = 0; i < n; ++i) {
    const int clock = BarIndexToMinute(i, 1, m_SessionTable) % 1440;
    for (int j = 0; j < m; ++j)
      if (received[j].nMinute % 1440 == clock) {
        aligned[i] = received[j];
        break;
      }
    if (i == 0 && aligned[0].fPrice < 0.00009f) aligned[0].fPrice = received[0].fPrice;
    aligned[i].nMinute = (SHORT)BarIndexToMinute(i, 1, m_SessionTable);
    if (i > 0 && aligned[i].fPrice < 0.00009f) aligned[i].fPrice = aligned[i - 1].fPrice;
  }
  if (IsOption()) UpdateLastMinute();
  return 0;
}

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
      if (UserSettings.TL.TLGraphType != 1) m_VolRatio[(size_t)k] = p - o;
      else if (o > 0.00009f) m_VolRatio[(size_t)k] = p / o;
    }
  }
}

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
  if (m_IndicatorBars.empty()) return;
  m_nIndicatorBars = 0;
  std::fill(m_IndicatorBars.begin(), m_IndicatorBars.end(), IndicatorBar{});
  const StockInfo* s = m_pStock;
  const bool homeStock = s && s->nMarket <= 1 && !m_bIndex;
  const double unit = !s || s->nMarket > 1 ? 1.0 : (s->fVolUnit > 0 ? s->fVolUnit : 1.0);
  auto add = [&](const ZstMinuteRec& r, LONG date) {
    if (m_nIndicatorBars >= (int)m_IndicatorBars.size()) return;
    IndicatorBar& b = m_IndicatorBars[(size_t)m_nIndicatorBars++];
    b.time.year = (WORD)(date / 10000);
    b.time.month = (BYTE)(date / 100 % 100);
    b.time.day = (BYTE)(date % 100);
    b.time.hour = (BYTE)(r.nMinute / 60);
    b.time.minute = (BYTE)(r.nMinute % 60);
    b.fOpen = b.fHigh = b.fLow = b.fClose = r.fPrice;
    b.fAmount = (float)((double)r.dwVolume * (homeStock ? r.fAvgPrice : r.fPrice));
    b.fVolume = (float)((double)r.dwVolume * unit);
  };
  if (m_bMultiDay && !m_DayBuf.empty()) {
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

void CZstChart::RecalcIndicators(int shown) {
  if (m_nStyle != 1 && !m_bMainIndicator) return;
  BuildIndicatorBars();
  const int earlier = m_bMultiDay && !m_DayBuf.empty()
                          ? std::min(m_nPastDays, kZstDaySlots) * std::min(MinutesPerDay(), kZstMinutes)
                          : 0;
  const int n = std::clamp(earlier + shown, 0, m_nIndicatorBars);
  if (m_nStyle == 1) m_WindowIndex.SetData(m_IndicatorBars.data(), n, m_pStock);
  if (m_bMainIndicator) m_MainIndex.SetData(m_IndicatorBars.data(), n, m_pStock);
}

void CZstChart::GetSessionSpan(int* shown, int* before) const {
  if (m_bWholeDay || !shown || !before) return;
  // The current session of the chart's sessions (the server-corrected clock of extended
  // markets waits for the paint cycle's session choice).
  const SessionTable& t = m_SessionTable;
  const int now = GetCurMinute();
  int sum = 0;
  for (int i = 0; i < 4; ++i) {
    const int len = t.sTime[i][1] - t.sTime[i][0];
    if (len <= 0) continue;
    if (now <= sum + len || i == 3 || t.sTime[i + 1][1] - t.sTime[i + 1][0] <= 0) {
      *shown = len;
      *before = sum;
      return;
    }
    sum += len;
  }
}
