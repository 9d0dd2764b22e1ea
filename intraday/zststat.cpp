// CZstIntervalStatDlg's figures: the days loaded from the tick cache or the host, the range rule
// of the interval, the accumulation of every tick, the natures of open-interest trades, the
// price buckets, the big orders and the texts of the statistics page.
#include "intraday/zststatdlg.h"
#include "info/views/mywebbrowser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/datacache.h"
#include "datastore/hisperiod.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dstables.h"
#include "datastore/tickcache.h"
#include "intraday/zstchart.h"
#include "intraday/zsthelpers.h"
#include "records/barrecord.h"
#include "units/relatedtabs.h"

// Collects the ticks of an interval that may span several trading days and derives its statistics.
// LoadDay starts at a slot and takes the day from the tick cache or asks the host; OnAnswer adds
// each page and calls LoadDay again for the next one, until an empty page ends the day and the
// next older slot follows. Both routes cut the ticks with RangeOf and feed the same running
// totals, so a tick must be added just once. UpdateStats then turns the totals into texts, the
// big-order list and the pie.
int g_nZstStatPage = 0;
BOOL g_bZstStatBigOnly = FALSE;

const UINT kZstStatTextIds[kStTextCount] = {1354, 1812, 1367, 1356, 1357, 1358, 1359, 1815, 1360,
                                            1284, 1362, 1363, 1810, 1811, 1366, 1287, 1288, 1289};

namespace {

std::string Display(const char* gb) { return ToTradStr(gb); }

bool IsExt(const StockInfo* s) { return s && s->nMarket >= 2; }

}  // namespace

// Brings the side to one form for the rest of the code, where 0 counts as buying and 1 as selling.
// Types 3 and 12 keep it in the ten-thousands, so 10023 gives 1; type 2 keeps it in the high byte,
// read as signed, so 0x0100 gives 1 and 0xFF00 gives -1. Without a security the result is 2, which
// counts for neither side.
int GetTickSide(const StockInfo* stock, const TickRec& tick) {
  if (!stock) return 2;
  if (stock->nType == 3 || stock->nType == 12) return tick.nSide / 10000;
  if (stock->nType == 2) return (signed char)((WORD)tick.nSide >> 8);
  return tick.nSide;
}

CZstIntervalStatDlg::CZstIntervalStatDlg() : CDialog(kZstStatTemplate) {}

CZstIntervalStatDlg::~CZstIntervalStatDlg() = default;

// A class outside the table uses the threshold of group 0.
int CZstIntervalStatDlg::Threshold() const {
  return UserSettings.BigVol[m_nBigClass >= 0 && m_nBigClass < kSecurityGroups ? m_nBigClass : 0];
}

// Fails just for a missing owner chart. An unknown security still returns TRUE, with two decimals
// and the index and open-interest flags off, so later code has to test m_pStock itself.
BOOL CZstIntervalStatDlg::Prepare() {
  if (!m_pOwner) return FALSE;
  m_pStock = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(m_nSecurity) : nullptr;
  m_nBigClass = GetBigOrderClass(m_nSecurity);
  m_bIndex = m_pStock && IsIndexStock(m_pStock);
  m_bOpenInterest = m_pStock && (m_pStock->nType == 3 || m_pStock->nType == 12);
  m_nDecimals = m_pStock ? GetPriceDecimals(m_pStock) : 2;
  // m_nBigClass must be set before this, because Threshold() reads it.
  SetThresholdText(std::to_string(Threshold()).c_str());
  return TRUE;
}

LONG CZstIntervalStatDlg::TodayDate() const { return ServerDate > 0 ? (LONG)ServerDate : GetTodayDate(); }

// The daily bars serve as a list of trading dates for stepping back from day to day. If the
// security has none in the cache, those of 999999 are used, then the local bars. m_pStock must not
// be null.
int CZstIntervalStatDlg::ReadCalendar(BarRecord* out, int max) const {
  const StockInfo* s = m_pStock;
  int n = ReadBarCache(s->Code, s->nMarket, out, max, hisperiod::kDay, 1, 0, (DWORD)ServerDate);
  if (n <= 0) n = ReadBarCache("999999", 1, out, max, hisperiod::kDay, 1, 0, (DWORD)ServerDate);
  if (n <= 0 && g_pHqDataMgr) n = g_pHqDataMgr->ReadLocalBars(s, out, max, hisperiod::kDay, 1);
  return n > 0 ? n : 0;
}

// start is the number of ticks already held, so repeated requests continue where the last page
// ended. g_CurRequest.answerKind has to be set before the call, since OnAnswer chooses the decoder
// by the kind that comes back.
BOOL CZstIntervalStatDlg::SendTickRequest(BOOL today, LONG date, int start) {
  if (!g_pHqProtocol || !m_pStock) return FALSE;
  CHqProtocol& p = *g_pHqProtocol;
  if (today) {
    return IsExt(m_pStock) ? p.ReqDsTicks(m_pStock, start, kZstStatPage)
                           : p.ReqTicks(m_pStock, start, kZstStatPage, 1);
  }
  return IsExt(m_pStock) ? p.ReqDsTicksEx2(m_pStock, date, start, kZstStatPage)
                         : p.ReqHisTicks(m_pStock, date, start, kZstStatPage);
}

int CZstIntervalStatDlg::ReadTickPage(WORD answerKind, TickRec* out, int max) {
  if (!g_pHqProtocol || !m_pStock) return 0;
  CHqProtocol& p = *g_pHqProtocol;
  float ref = 0;
  if (answerKind == kZstStatKindPast) {
    // For home markets the decoders are given room for one page at most, whatever the size of the
    // buffer; the extended ones get all of it.
    return IsExt(m_pStock) ? p.GetDsTicksExAns(m_pStock, out, max, &ref, nullptr)
                           : p.GetHisTicksAns(m_pStock, out, std::min(max, kZstStatPage), &ref);
  }
  return IsExt(m_pStock) ? p.GetDsTicksAns(m_pStock, out, max)
                         : p.GetTicksAns(m_pStock, out, std::min(max, kZstStatPage), 1);
}

void CZstIntervalStatDlg::CurrentAnswer(int connection, WORD* requester, WORD* kind) const {
  const CurAnswer& a = g_CurAnswer[connection == 1 ? 1 : 0];
  *requester = a.requesterId;
  *kind = a.answerKind;
}

// ---- Loading ----------------------------------------------------------------------------------------

void CZstIntervalStatDlg::LoadDay(int slot) {
  // Call it again for the same slot to get the next page. A day that is already loaded returns at
  // once, so its ticks do not enter the totals a second time.
  if (slot < 0 || slot >= kZstStatSlots) return;
  // OnAnswer files its page under m_nCurSlot, so the slot is noted before any request goes out.
  m_nCurSlot = (BYTE)slot;
  if (!m_pStock || m_Slot[slot].loaded) return;
  std::vector<BarRecord> cal((size_t)KLinePageSize() + 50);
  const int n = ReadCalendar(cal.data(), (int)cal.size());
  LONG date = m_lDate;
  // Each step goes back one trading day, so slot 2 is the second trading day before m_lDate and
  // not two calendar days.
  for (int i = 0; i < slot; ++i) date = PrevTradeDate(cal.data(), n, date);
  // A fresh requester id on each call makes OnAnswer drop answers to earlier requests.
  NextRequesterId(kZstStatViewKind, &m_wRequester);
  DaySlot& d = m_Slot[slot];
  if (slot == 0 && m_lDate == TodayDate()) {
    // Today's list is kept under date 0 and never looked up in the cache.
    d.date = 0;
    g_CurRequest.answerKind = kZstStatKindToday;
    SendTickRequest(TRUE, 0, (int)d.ticks.size());
    return;
  }
  // Without a buffer the call gives the number of cached ticks; the second call then reads them
  // into a vector of that size.
  const int cached = ReadTickCache(m_pStock, date);
  if (cached > 0) {
    d.ticks.resize((size_t)cached);
    const int got = ReadTickCache(m_pStock, date, d.ticks.data(), cached);
    if (got == cached) {
      d.date = date;
      AggregateDay(slot);
      d.loaded = TRUE;
      // Days are loaded from the newest to the oldest, up to the day on which the interval starts.
      if (slot + 1 <= m_nStartBack) LoadDay(slot + 1);
      else UpdateStats();
      return;
    }
    d.ticks.clear();   // the file lost the day: the host gives it again
  }
  d.date = date;
  g_CurRequest.answerKind = kZstStatKindPast;
  SendTickRequest(FALSE, date, (int)d.ticks.size());
}

void CZstIntervalStatDlg::OnAnswer(int connection) {
  WORD requester = 0, kind = 0;
  CurrentAnswer(connection, &requester, &kind);
  // Answers to another requester are ignored, and so are those from the wrong connection:
  // connection 1 serves the extended markets, the others the home markets.
  if (!m_pStock || requester != m_wRequester || (connection == 1) != IsExt(m_pStock)) return;
  const int slot = m_nCurSlot;
  DaySlot& d = m_Slot[slot];
  std::vector<TickRec> page(d.ticks.size() + 1010);
  int n = 0;
  if (kind == kZstStatKindPast || kind == kZstStatKindToday)
    n = std::clamp(ReadTickPage(kind, page.data(), (int)page.size()), 0, (int)page.size());
  // An empty page means that the host has no earlier ticks, so the day is complete and can be
  // cached before the next older one is loaded.
  if (n == 0) {
    d.loaded = TRUE;
    WriteTickCache(m_pStock, d.date, d.ticks.data(), (int)d.ticks.size());
    if (m_nStartBack > slot) LoadDay(slot + 1);
    else UpdateStats();
    return;
  }
  int first = 0, last = -1;
  RangeOf(slot, page.data(), n, &first, &last);
  for (int i = first; i <= last; ++i) AddTick(page[(size_t)i], d.date);
  if (first <= last) {
    // Pages run backwards in time. The close is therefore taken once, from the first page with
    // ticks in range, while the open is overwritten by each older page and ends at the earliest
    // tick.
    if (m_lClose < 1) m_lClose = page[(size_t)last].lPrice;
    m_lOpen = page[(size_t)first].lPrice;
    AddPriceBuckets(page.data(), first, last);
  }
  // The older page goes in front, which keeps the day in time order; RangeOf and the test below on
  // the first tick rely on that.
  d.ticks.insert(d.ticks.begin(), page.begin(), page.begin() + n);
  UpdateStats();
  // On the starting day, a first tick earlier than the start minute means that older pages could
  // add nothing to the interval.
  if (slot == m_nStartBack && AdjustNightMinute(d.ticks.front().nMinute) < AdjustNightMinute(m_nStartMinute)) {
    // The interval is covered; the day is not complete and is not cached.
    if (CurrentPage() != 0) FillBigOrderList();
    return;
  }
  LoadDay(slot);
}

// Does for a complete day from the cache what OnAnswer does for one page, with the same rule for
// close and open. Days must come newest first here as well.
void CZstIntervalStatDlg::AggregateDay(int slot) {
  DaySlot& d = m_Slot[slot];
  int first = 0, last = -1;
  RangeOf(slot, d.ticks.data(), (int)d.ticks.size(), &first, &last);
  if (first > last) return;
  for (int i = first; i <= last; ++i) AddTick(d.ticks[(size_t)i], d.date);
  if (m_lClose < 1) m_lClose = d.ticks[(size_t)last].lPrice;
  m_lOpen = d.ticks[(size_t)first].lPrice;
  AddPriceBuckets(d.ticks.data(), first, last);
}

// Finds the first and last tick inside the interval; an empty result has first above last. The
// ticks must be in time order. For an interval from 600 to 660 within one day, ticks at 590, 600,
// 660 and 661 give 1 and 2, so both ends are included.
void CZstIntervalStatDlg::RangeOf(int slot, const TickRec* ticks, int count, int* first, int* last) const {
  *first = 0;
  *last = -1;
  if (count <= 0 || slot > m_nStartBack || slot < m_nEndBack) return;
  const int end = AdjustNightMinute(m_nEndMinute), start = AdjustNightMinute(m_nStartMinute);
  auto at = [&](int i) { return AdjustNightMinute(ticks[i].nMinute); };
  // A day between the first and the last one counts in full, whatever its minutes.
  if (slot != m_nStartBack && slot != m_nEndBack) {
    *last = count - 1;
    return;
  }
  // When the interval starts and ends on the same day, both cuts apply to it.
  int lo = 0;
  if (slot == m_nStartBack) {
    while (lo < count && at(lo) < start) ++lo;
  }
  int hi = count - 1;
  if (slot == m_nEndBack) {
    while (hi >= 0 && at(hi) > end) --hi;
  }
  *first = lo;
  *last = hi;
}

void CZstIntervalStatDlg::AddTick(const TickRec& t, LONG date) {
  // Copied to a local because std::max and std::min take references, which cannot bind to a packed
  // field.
  const LONG p = t.lPrice;
  const DWORD v = t.dwVolume;
  const int s = GetTickSide(m_pStock, t);
  ++m_nTicks;
  // A tick without a price still counts in the number of ticks and the volume, but stays out of
  // high, low and the average.
  if (p > 0) {
    m_lHigh = std::max(m_lHigh, p);
    // A low below 1 means that none is set yet; without this line the minimum would stay at 0.
    if (m_lLow < 1) m_lLow = p;
    m_lLow = std::min(m_lLow, p);
    m_dPriceVolume += (double)v * p;
  }
  m_dVolume += v;
  const int c = m_bOpenInterest ? ClassifyOpenInterest(t) : 0;
  // Indices get no split by side or nature. For other securities, a tick that is neither 0 nor 1
  // adds to the total volume alone and ends up in the last slice of the pie.
  if (!m_bIndex) {
    if (m_bOpenInterest) {
      m_fNatureVol[c] += (float)v;
      m_fNatureAmount[c] += IntToPrice(m_pStock, p) * (float)v;
    }
    if (s == 1) m_fSellVol += (float)v;
    if (s == 0) m_fBuyVol += (float)v;
  }
  AddBigOrder(t, date, c);
}

void CZstIntervalStatDlg::AddBigOrder(const TickRec& t, LONG date, int nature) {
  // A volume equal to the threshold counts as big. It is widened first, so that an unsigned volume
  // is not compared directly with an int.
  if (m_bIndex || (long long)t.dwVolume < Threshold()) return;
  const float v = (float)t.dwVolume;
  const int s = GetTickSide(m_pStock, t);
  if (m_bOpenInterest) m_fNatureBigVol[nature] += v;
  m_fBigCount += 1;
  m_fBigVol += v;
  if (s == 0) {
    m_fBigBuyCount += 1;
    m_fBigBuyVol += v;
  } else if (s == 1) {
    m_fBigSellCount += 1;
    m_fBigSellVol += v;
  }
  // Newest first: before the ticks of its day at the same minute or earlier, and older days.
  size_t at = 0;
  while (at < m_BigOrders.size() &&
         (m_BigDates[at] > date || (m_BigDates[at] == date && m_BigOrders[at].nMinute > t.nMinute)))
    ++at;
  // m_BigOrders and m_BigDates are parallel: an entry's date has the same position in the other
  // list, so both must change together.
  m_BigOrders.insert(m_BigOrders.begin() + (long)at, t);
  m_BigDates.insert(m_BigDates.begin() + (long)at, date);
}

// Sums volume and number of ticks per price, with shares for buying and selling. Two ticks at
// 12340, a buy of 5 and a sell of 3, give one bucket with volume 8, count 2 and shares of 5 and 3.
// Ticks without a price or volume are left out.
void CZstIntervalStatDlg::AddPriceBuckets(const TickRec* ticks, int first, int last) {
  for (int i = first; i <= last; ++i) {
    const TickRec& t = ticks[i];
    if (t.dwVolume < 1 || t.lPrice < 1) continue;
    const int s = GetTickSide(m_pStock, t);
    const LONG price = t.lPrice;   // a packed field: by value into the map
    // try_emplace creates a zeroed bucket at the first tick of a price and returns the existing
    // one afterwards.
    auto [it, made] = m_Buckets.try_emplace(price, IntervalPriceBucket{price, 0, 0, 0, 0, 0, 0});
    IntervalPriceBucket& b = it->second;
    b.dwVolume += t.dwVolume;
    ++b.wCount;
    if (s == 0) {
      b.dwBuyVolume += t.dwVolume;
      ++b.wBuyCount;
    } else if (s == 1) {
      b.dwSellVolume += t.dwVolume;
      ++b.wSellCount;
    }
  }
}

// Compares the change d with the volume v. With v 10, d 10 gives 0 and d -10 gives 1, whatever the
// side. For d 0 a buy gives 2 and a sell 3, for d 4 they give 4 and 5, for d -4 they give 6 and 7.
// A side other than buy or sell gives 0 in those cases. The result indexes the m_fNature arrays.
int CZstIntervalStatDlg::ClassifyOpenInterest(const TickRec& t) const {
  // Signed 64-bit values, because dwVolume is unsigned and -v has to be negative below.
  long long v = t.dwVolume, d = t.lExtra;
  if (m_pStock && IsMarketKind80(m_pStock->nMarket)) {
    v *= 2;
    d *= 2;
  }
  const int s = t.nSide / 10000;
  if (d == v) return 0;
  if (d == -v) return 1;
  if (d == 0) return s == 0 ? 2 : s == 1 ? 3 : 0;
  if (d > 0) return s == 0 ? 4 : s == 1 ? 5 : 0;
  return s == 0 ? 6 : s == 1 ? 7 : 0;
}

// Moves the minutes after midnight behind the evening they belong to. If the trading day starts at
// 1260 and ends past 1440, minute 60 becomes 1500 and sorts after 1320. Both sides of a comparison
// must go through here. Home markets keep their minutes.
int CZstIntervalStatDlg::AdjustNightMinute(int minute) const {
  if (!m_pStock || m_pStock->nMarket <= 1 || !g_pHqDataMgr) return minute;
  const StockTimeInfo* t = g_pHqDataMgr->GetExtTimeTable((short)m_pStock->wTimeSlot);
  if (t && t->wDayEnd > 1440 && minute < t->wDayStart) return minute + 1440;
  return minute;
}

// Rebuilds just the big-order figures and list from the ticks in memory, using the present
// Threshold(). Prices, volumes and buckets do not depend on the threshold and stay as they are.
void CZstIntervalStatDlg::RecountBigOrders() {
  m_fBigCount = m_fBigVol = m_fBigBuyCount = m_fBigBuyVol = m_fBigSellCount = m_fBigSellVol = 0;
  std::fill(std::begin(m_fNatureBigVol), std::end(m_fNatureBigVol), 0.f);
  m_BigOrders.clear();
  m_BigDates.clear();
  for (int slot = m_nStartBack; slot >= m_nEndBack; --slot) {
    const DaySlot& d = m_Slot[slot];
    int first = 0, last = -1;
    RangeOf(slot, d.ticks.data(), (int)d.ticks.size(), &first, &last);
    for (int i = first; i <= last; ++i) {
      const TickRec& t = d.ticks[(size_t)i];
      AddBigOrder(t, d.date, m_bOpenInterest ? ClassifyOpenInterest(t) : 0);
    }
  }
}

// ---- Dates, clocks and minutes -----------------------------------------------------------------

LONG CZstIntervalStatDlg::GetSlotDate(int daysBack) const {
  if (daysBack == 0 || !m_pOwner) return m_lDate;
  return m_pOwner->GetDayDate(m_nPastDays - daysBack);
}

namespace {
// Limits a minute to the span from the first opening to the last close; the table ends at the
// first session of zero length. With sessions 570 to 690 and 780 to 900, 560 becomes 570 and 905
// becomes 900, but 700 in the break stays. Without a usable session the minute is returned
// unchanged.
int ClampClock(const SessionTable& t, int minute) {
  const int open = t.sTime[0][0];
  int close = open;
  for (int i = 0; i < 4 && t.sTime[i][0] != t.sTime[i][1]; ++i) close = t.sTime[i][1];
  if (close <= open) return minute;
  return std::clamp(minute, open, close);
}
}  // namespace

std::string CZstIntervalStatDlg::FormatClock(int minute) const {
  if (m_pOwner) minute = ClampClock(m_pOwner->m_SessionTable, minute);
  return MinuteToHHMM(minute);
}

std::string CZstIntervalStatDlg::FormatClockHms(int minute) const {
  if (m_pOwner) minute = ClampClock(m_pOwner->m_SessionTable, minute);
  char buf[16];
  // The hour wraps at 24, so minute 1500 gives 010000; the seconds are fixed at 00.
  std::snprintf(buf, sizeof buf, "%02d%02d00", minute / 60 % 24, minute % 60);
  return buf;
}

std::string CZstIntervalStatDlg::FormatSlotDate(int daysBack) const {
  const LONG d = GetSlotDate(daysBack);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d", (int)(d / 100 % 100), (int)(d % 100));
  return buf;
}

std::string CZstIntervalStatDlg::FormatSlotDateYmd(int daysBack) const {
  const LONG d = GetSlotDate(daysBack);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", (int)(d / 10000 % 10000), (int)(d / 100 % 100), (int)(d % 100));
  return buf;
}

int CZstIntervalStatDlg::CountMinutes() const {
  if (!m_pOwner) return 0;
  const SessionTable& t = m_pOwner->m_SessionTable;
  const int e = MinuteToIndex(ClampClock(t, m_nEndMinute), t);
  const int s = MinuteToIndex(ClampClock(t, m_nStartMinute), t);
  const int perDay = m_pOwner->MinutesPerDay();
  // Both ends count, and each day between them adds a full day. From index 200 one day back to
  // index 50 with 240 minutes a day: 50 - 200 + 1 + 240 = 91, which is 40 minutes of the first day
  // and 51 of the second.
  if (m_nStartBack >= m_nEndBack) return e - s + 1 + (m_nStartBack - m_nEndBack) * perDay;
  return e - s + 1 - perDay;
}

// ---- Texts --------------------------------------------------------------------------------------------

int CZstIntervalStatDlg::Precision() const {
  return m_nDecimals >= 4 ? 4 : m_nDecimals == 3 ? 3 : m_nDecimals == 2 ? 2 : 1;
}

double CZstIntervalStatDlg::Scale() const {
  // Prices are whole numbers in thousandths, so 12340 is 12.34. Type 4 and securities with more
  // than three decimals use their own number of decimals as the power of ten.
  if ((m_pStock && m_pStock->nType == 4) || m_nDecimals > 3) return std::pow(10.0, m_nDecimals);
  return 1000.0;
}

std::string CZstIntervalStatDlg::PriceText(LONG price) const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%9.*f", Precision(), price / Scale());
  return buf;
}

// Runs after each page as well as at the end, so the figures grow while the days load. The texts
// and the caption are also set when the window does not exist yet.
void CZstIntervalStatDlg::UpdateStats() {
  char name[64] = {};
  if (m_pStock) GetStockName(name, sizeof name, m_pStock);
  m_strCaption = std::string(name) + Display(IsExt(m_pStock) ? " 分时区间统计" : " 分时区间统计(基于分时成交明细统计)");
  m_Text[kStStart] = FormatSlotDate(m_nStartBack) + " " + FormatClock(m_nStartMinute);
  m_Text[kStEnd] = FormatSlotDate(m_nEndBack) + " " + FormatClock(m_nEndMinute);
  if (GetSafeHwnd()) SetWindowText(m_strCaption.c_str());
  FillBigOrderList();
  const int page = CurrentPage();
  // Off page 0 the statistics texts and the pie are not refreshed; the big-order list above is.
  if (page != 0) {
    LoadControls();
    if (GetSafeHwnd()) Invalidate(FALSE);
    return;
  }
  if (m_bOpenInterest && GetSafeHwnd()) InvalidateRect(&m_rcPie, FALSE);
  ShowWidePage();
  WriteStatTexts();
  WritePie();
  LoadControls();
}

// Texts whose condition fails, such as the average without volume or the change without an open,
// keep what they held before.
void CZstIntervalStatDlg::WriteStatTexts() {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d%s", CountMinutes(), Display("个").c_str());
  m_Text[kStMinutes] = buf;
  m_Text[kStHigh] = PriceText(m_lHigh);
  m_Text[kStOpen] = PriceText(m_lOpen);
  m_Text[kStLow] = PriceText(m_lLow);
  m_Text[kStClose] = PriceText(m_lClose);
  const double scale = Scale();
  if (m_dPriceVolume > 0.0001 && !m_bIndex && m_dVolume > 0)
    m_Text[kStAverage] = PriceText((LONG)std::lround(m_dPriceVolume / m_dVolume));
  m_Text[kStVolume] = FormatAmount7(m_bIndex ? m_dVolume * 10000 : m_dVolume);
  if (m_lOpen > 1) {
    // With open 10000, close 10250, two decimals and a scale of 1000 this gives 0.25(2.50%). The
    // scale cancels out in the percentage, which is taken from the raw prices.
    std::snprintf(buf, sizeof buf, "%.*f(%.2f%%)", Precision(), (m_lClose - m_lOpen) / scale, (m_lClose - m_lOpen) * 100.0 / m_lOpen);
    m_Text[kStChange] = buf;
  }
  if (m_lLow > 1) {
    std::snprintf(buf, sizeof buf, "%.2f", (m_lHigh - m_lLow) * 100.0 / m_lLow);
    m_Text[kStRange] = buf;
  }
  if (m_nTicks > 0) {
    // The cast drops the fraction: 1000 in 3 ticks gives 333.
    std::snprintf(buf, sizeof buf, "%lld", (long long)(m_dVolume / m_nTicks));
    m_Text[kStPerTrade] = buf;
  }
  if (!m_bIndex) {
    m_Text[kStSellVol] = FormatAmount7(m_fSellVol);
    m_Text[kStBuyVol] = FormatAmount7(m_fBuyVol);
  }
  std::snprintf(buf, sizeof buf, "%d%s", m_nTicks, Display("个").c_str());
  m_Text[kStTicks] = buf;
  if (!m_bIndex) {
    auto big = [&](float vol, float count) {
      return std::string(FormatAmount7(vol)) + "[" + std::to_string((long long)count) + Display("个") + "]";
    };
    m_Text[kStBig] = big(m_fBigVol, m_fBigCount);
    m_Text[kStBigBuy] = big(m_fBigBuyVol, m_fBigBuyCount);
    m_Text[kStBigSell] = big(m_fBigSellVol, m_fBigSellCount);
  }
}

void CZstIntervalStatDlg::WritePie() {
  m_Pie.clear();
  m_bPieShown = !m_bIndex && !m_bOpenInterest && m_dVolume > 0.0001;
  if (m_bPieShown) {
    // The division needs the volume test in m_bPieShown. Degrees are cut to whole numbers, and a
    // negative share becomes 0.
    auto deg = [&](double v) { return std::max(0, (int)(v * 360.0 / m_dVolume)); };
    const int a[4] = {deg(m_fBigBuyVol), deg(m_fBuyVol - m_fBigBuyVol), deg(m_fBigSellVol),
                      deg(m_fSellVol - m_fBigSellVol)};
    // The last slice takes the trades without a side plus what rounding down lost. For a volume of
    // 1000 with buys of 500, 200 of them big, and sells of 300, 100 of them big, the slices are
    // 72, 108, 36 and 72 degrees, which leaves 72.
    const int rest = std::max(0, 360 - a[0] - a[1] - a[2] - a[3]);
    static const char* const kLabels[5] = {"主买大单:", "主买小单:", "主卖大单:", "主卖小单:", "不明成交:"};
    static const COLORREF kColors[5] = {RGB(200, 0, 0), RGB(120, 0, 0), RGB(0, 190, 0), RGB(0, 110, 0),
                                        RGB(64, 64, 64)};
    const int angles[5] = {a[0], a[1], a[2], a[3], rest};
    for (int i = 0; i < 5; ++i) {
      char label[64];
      // The factor is 100 / 360, so 72 degrees are labelled 20%.
      std::snprintf(label, sizeof label, "%2.0f%%", angles[i] * 0.2777777777777778);
      m_Pie.push_back(PieSlice{kColors[i], RGB(255, 255, 255), (double)angles[i], Display(kLabels[i]) + label});
    }
  }
  // m_Pie is filled even without the control; once the control exists, its slices are replaced
  // from that list as a whole.
  if (!m_PieCtrl.GetSafeHwnd()) return;
  m_PieCtrl.RemoveAllSlices();
  for (const PieSlice& s : m_Pie) m_PieCtrl.AddSlice(s.color, s.shade, s.degrees, s.label.c_str());
  m_PieCtrl.ShowWindow(m_bPieShown ? SW_SHOW : SW_HIDE);
  m_PieCtrl.Invalidate(FALSE);
}
