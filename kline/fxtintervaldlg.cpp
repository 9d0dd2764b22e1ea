/*
 * Sums up a range of K-line bars and runs the dialog that shows the result.
 * CIntervalStatDlg::Compute passes the range to ComputeIntervalStat, which turns the bars into
 * finished strings, and Show copies those strings to the controls. A change of a date picker
 * travels from OnNotify to OnDatesChanged, where SelectIntervalByDates turns the two dates into
 * bar indexes before Compute and Show run again. The ranking buttons only record which one was
 * pressed and end the dialog, leaving the next step to the caller. The runner pointers at the end
 * are shared by the whole program.
 */
#include "kline/fxtintervaldlg.h"

#include <cstdarg>
#include <algorithm>
#include <cstdio>

#include "app/settings/periodtable.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/hqdatamgr.h"
#include "kline/fxtshared.h"
#include "platform/ctl/commonctl.h"

namespace {

constexpr UINT kIdStartText = 1354, kIdEndText = 1355, kIdStartPick = 1237, kIdEndPick = 1238;
constexpr UINT kIdPrev = 1365, kIdOpen = 1356, kIdHigh = 1357, kIdLow = 1358, kIdClose = 1359;
constexpr UINT kIdVolume = 1360, kIdAmount = 1361, kIdAverage = 1416, kIdChange = 1362;
constexpr UINT kIdAmplitude = 1363, kIdTurnover = 1364, kIdCounters = 1367;
// The two ranking ids come from the header because m_nRankAsked hands them to the dialog's caller.
constexpr UINT kIdPeriodRank = kIdIntervalPeriodRank, kIdSectorRank = kIdIntervalSectorRank, kIdPattern = 41;

// The format attribute lets the compiler check the arguments against the format string. The buffer
// takes 63 characters, and longer text is cut there.
std::string Fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* f, ...) {
  char b[64];
  va_list args;
  va_start(args, f);
  std::vsnprintf(b, sizeof b, f, args);
  va_end(args);
  return b;
}

// Days since 1970-01-01 of a yyyymmdd date.
long DayNumber(LONG date) {
  int y = (int)(date / 10000), m = (int)(date / 100 % 100), d = (int)(date % 100);
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The yyyymmdd day of a bar of the period.
LONG DayKey(const BarRecord& b, int period) {
  if (IsMinutePeriod(period)) return UnpackBarDate(b.t.wDate);
  if (IsSecondPeriod(period)) return LongTimeToDateKey(b.lDate);
  return b.lDate;
}

// The width of 9 pads with blanks on the left: 12.5 with two decimals gives four blanks and
// "12.50". DiffText does the same to a width of 6.
std::string PriceText(double v, int decimals) {
  return Fmt(decimals >= 4 ? "%9.4f" : decimals == 3 ? "%9.3f" : "%9.2f", v);
}
std::string DiffText(double v, int decimals) {
  return Fmt(decimals >= 4 ? "%6.4f" : decimals == 3 ? "%6.3f" : "%6.2f", v);
}

std::string TimeText(const BarRecord& b, int period) {
  char t[64];
  if (IsDayPeriod(period)) {
    std::snprintf(t, sizeof t, "%02u/%02u/%02u", (unsigned)(b.lDate / 10000), (unsigned)(b.lDate / 100 % 100),
                  (unsigned)(b.lDate % 100));
  } else if (IsMinutePeriod(period)) {
    const LONG d = UnpackBarDate(b.t.wDate);
    // wMinutes counts from midnight: 570 prints as 09:30.
    std::snprintf(t, sizeof t, "%04u/%02u/%02u/%02u:%02u", (unsigned)(d / 10000), (unsigned)(d / 100 % 100),
                  (unsigned)(d % 100), (unsigned)(b.t.wMinutes / 60), (unsigned)(b.t.wMinutes % 60));
  } else {
    std::snprintf(t, sizeof t, "%s", FormatDayTime(b.lDate, FALSE));
  }
  return t;
}

// The circulating capital (10,000 shares) of the date, the security's own without base data.
float StoreCirculating(const StockInfo* s, LONG date) {
  // The security's own fLTAG is set first and stays the answer when there is no data manager or no
  // loader.
  float circulating = s ? s->fLTAG : 0, total = 0;
  if (CBaseDataLoader* base = g_pHqDataMgr && s ? g_pHqDataMgr->GetBaseDataLoader() : nullptr)
    base->GetCapitalAtDate(s, date, &circulating, &total, s->fLTAG, 0);
  return circulating;
}

}  // namespace

// The trading-day line is left out for day types. tradingDays counts changes of the bar's date,
// which for bars of a week or longer would be the number of bars and not of trading days.
std::string IntervalStatTexts::Counters(bool dayType) const {
  char t[512];
  if (dayType) {
    std::snprintf(t, sizeof t,
                  "周期数 %d个\r\n自然日 %d天\r\n\r\n阳线 %d个\r\n阴线 %d个\r\n平线 %d个\r\n\r\n上涨 %d个\r\n下跌 %d个\r\n平盘 %d个",
                  periods, naturalDays, yang, yin, flat, up, down, same);
  } else {
    std::snprintf(t, sizeof t,
                  "周期数 %d个\r\n交易日 %d天\r\n自然日 %d天\r\n\r\n阳线 %d个\r\n阴线 %d个\r\n平线 %d个\r\n\r\n上涨 %d个\r\n下跌 %d个\r\n平盘 %d个",
                  periods, tradingDays, naturalDays, yang, yin, flat, up, down, same);
  }
  return ToTradStr(t);
}

IntervalStatTexts ComputeIntervalStat(const StockInfo* stock, const BarRecord* bars, int count, int s, int e,
                                      int period, float (*circulating)(const StockInfo*, LONG)) {
  IntervalStatTexts t;
  if (!stock || !bars || count <= 0) return t;
  // Indexes outside the bars are pulled in, and e is never below s, so the range holds at least
  // one bar.
  s = std::clamp(s, 0, count - 1);
  e = std::clamp(e, s, count - 1);
  const int k = e - s + 1;
  const bool dayType = IsDayPeriod(period);
  const bool index = IsIndexStock(stock) != 0;
  const bool home = stock->nMarket <= 1;
  const bool noAmount = stock->nType == 3 || stock->nType == 5 || stock->nType == 12;
  const int decimals = stock->nDecimals;
  const double lot = stock->fVolUnit > 0 ? stock->fVolUnit : 100;
  // The change is measured from the close before the range. A range that starts at the first bar,
  // or follows a bar without a close, is measured from its own opening price.
  const double reference = s >= 1 && bars[s - 1].fClose >= 0.0001f ? bars[s - 1].fClose : bars[s].fOpen;
  // Long day-type ranges are summed in thousands. Each later use of volume multiplies by q again,
  // so q must stay in both places.
  const double q = k > 40 && dayType ? 1000 : 1;
  auto turnover = [&](const BarRecord& b) {
    if (index || !circulating) return 0.0;
    const float c = circulating(stock, DayKey(b, period));
    // Capital is in units of 10,000 shares. 50,000 lots of 100 shares against a capital of 10,000
    // (100 million shares) give 5 percent. A capital of 1 or less counts as unknown and adds
    // nothing.
    return c > 1 ? b.dwVolume * lot * 100.0 / (c * 10000.0) : 0.0;
  };
  // Two independent counts: yang, yin and flat compare the close with the bar's own open, the
  // others with the close before it. Open 10.00, close 10.20 after a close of 10.50 counts as yang
  // and as down. Differences within 0.0001 are equal, which absorbs float rounding.
  auto classify = [&](const BarRecord& b, double before) {
    if (b.fClose > b.fOpen + 0.0001) ++t.yang;
    else if (b.fClose < b.fOpen - 0.0001) ++t.yin;
    else ++t.flat;
    if (b.fClose > before + 0.0001) ++t.up;
    else if (b.fClose < before - 0.0001) ++t.down;
    else ++t.same;
  };
  double highest = bars[s].fHigh, lowest = bars[s].fLow, amount = bars[s].fAmount;
  double volume = bars[s].dwVolume / q, rate = turnover(bars[s]);
  // The first bar is handled outside the loop because its predecessor may not exist; reference
  // stands in for it.
  classify(bars[s], reference);
  t.tradingDays = 1;
  for (int i = s + 1; i <= e; ++i) {
    const BarRecord& b = bars[i];
    highest = std::max<double>(highest, b.fHigh);
    lowest = std::min<double>(lowest, b.fLow);
    amount += b.fAmount;
    volume += b.dwVolume / q;
    rate += turnover(b);
    classify(b, bars[i - 1].fClose);
    // Intraday bars of one day share a key, so a day is counted only where the key changes between
    // neighbours. This needs the bars in time order.
    if (DayKey(b, period) != DayKey(bars[i - 1], period)) ++t.tradingDays;
  }
  const double close = bars[e].fClose;
  t.periods = k;
  // Both end days count: 20240228 to 20240301 is a difference of 2 and gives 3 days.
  t.naturalDays = (int)(DayNumber(DayKey(bars[e], period)) - DayNumber(DayKey(bars[s], period))) + 1;
  t.start = TimeText(bars[s], period);
  t.end = TimeText(bars[e], period);
  t.open = PriceText(bars[s].fOpen, decimals);
  t.high = PriceText(highest, decimals);
  t.low = PriceText(lowest, decimals);
  t.close = PriceText(close, decimals);
  // Unlike reference, this has no fallback: the text stays empty when no earlier close exists.
  if (s >= 1 && bars[s - 1].fClose > 0) t.prevClose = PriceText(bars[s - 1].fClose, decimals);
  if (!noAmount) t.amount = FormatAmount6(amount);
  if (index) {
    if (dayType) {
      char v[32];
      // The index volume is shown in units of ten thousand with the fraction cut off, so
      // 123,456,789 prints as 12345. For intraday periods the text stays empty.
      std::snprintf(v, sizeof v, "%u万", (unsigned)(volume * 0.0001 * q));
      t.volume = ToTradStr(v);
    }
  } else {
    // The store keeps home-market volumes in lots.
    t.volume = Fmt("%.f", volume * q);
  }
  // The lower bound of 1 keeps the division below away from zero. For a home-market day chart, an
  // amount of 1,050,000 over 1,000 lots of 100 shares averages 10.500.
  if (!index && !noAmount && volume * q >= 1) {
    // Bars longer than a day keep their volumes in hundreds; home-market volumes are lots.
    double units = volume * q * (IsDayPeriod(period) && period != kPeriodDay ? 100 : 1);
    if (home) units *= lot;
    t.average = Fmt("%9.3f", amount / units);
  }
  // The rate is a sum of per-bar rates, each against the capital of its own date, so a capital
  // change inside the range is taken into account.
  if (!index) t.turnover = Fmt("%6.2f%%", rate);
  if (reference > 0.0001)
    t.change = DiffText(close - reference, decimals) + "(" + Fmt("%6.2f%%", (close - reference) * 100 / reference) + ")";
  // The amplitude is relative to the lowest price, not to reference: high 12 and low 10 give 20
  // percent.
  if (lowest > 0.0001)
    t.amplitude = DiffText(highest - lowest, decimals) + "(" + Fmt("%6.2f%%", (highest - lowest) * 100 / lowest) + ")";
  return t;
}

// With one bar or none the indexes and dates are left untouched. Otherwise the result has *s <=
// *e. With bars on the 3rd, 4th, 7th and 8th, picking the 5th to the 7th selects just the bar of
// the 7th, and the start picker keeps the 5th.
void SelectIntervalByDates(const BarRecord* bars, int count, LONG* startDate, LONG* endDate, int* s, int* e) {
  if (!bars || count <= 1) return;
  int start = -1;
  for (int i = 0; i < count && start < 0; ++i)
    if (bars[i].lDate >= *startDate) start = i;
  int end;
  if (start < 0) {
    // A start after every bar: the first bar, its date on the picker, and the last bar.
    start = 0;
    *startDate = bars[0].lDate;
    end = count - 1;
  } else {
    // Stays -1 when the end date lies before the start bar, which the check after this block
    // catches.
    end = -1;
    for (int i = start; i < count; ++i)
      if (bars[i].lDate <= *endDate) end = i;
    if (*endDate > bars[count - 1].lDate) {
      end = count - 1;
      *endDate = bars[end].lDate;
    }
  }
  if (end < start || *endDate < *startDate) {
    // The end bar: the last one on or before the end date (the start bar when there is none).
    int at = end;
    for (int i = 0; at < 0 && i < count; ++i)
      if (bars[i].lDate <= *endDate && (i + 1 == count || bars[i + 1].lDate > *endDate)) at = i;
    if (at < 0) at = start;
    *startDate = *endDate = bars[at].lDate;
    end = start;
  }
  *s = start;
  *e = end;
}

CIntervalStatDlg::CIntervalStatDlg() : CDialog(kIntervalStatTemplate) {}

// Can run again at any time after the public members change. The stored dates are refreshed only
// for day types, the only periods whose lDate is used as a plain date here.
void CIntervalStatDlg::Compute() {
  m_Texts = ComputeIntervalStat(m_pStock, m_pBars, m_nCount, m_nStart, m_nEnd, m_nPeriod, StoreCirculating);
  if (m_pBars && m_nCount > 0 && IsDayPeriod(m_nPeriod)) {
    m_lStartDate = m_pBars[std::clamp(m_nStart, 0, m_nCount - 1)].lDate;
    m_lEndDate = m_pBars[std::clamp(m_nEnd, 0, m_nCount - 1)].lDate;
  }
}

void CIntervalStatDlg::OnDatesChanged(LONG startDate, LONG endDate) {
  if (!m_pStock || m_nCount <= 1) return;
  SelectIntervalByDates(m_pBars, m_nCount, &startDate, &endDate, &m_nStart, &m_nEnd);
  Compute();
  // Compute has just set both members to the dates of the range's bars. The picker dates must
  // therefore be written after it, and before Show puts them on the controls.
  m_lStartDate = startDate;
  m_lEndDate = endDate;
  Show();
}

namespace {
void PutDate(CWnd* dlg, UINT id, LONG date) {
  auto* pick = static_cast<CDateTimeCtrl*>(dlg->GetDlgItem(id));
  // Dates of zero or below, such as the 0 GetDate returns for a missing value, leave the picker as
  // it is.
  if (!pick || date <= 0) return;
  SYSTEMTIME st = {};
  st.wYear = (WORD)(date / 10000);
  st.wMonth = (WORD)(date / 100 % 100);
  st.wDay = (WORD)(date % 100);
  pick->SetTime(&st);
}
LONG GetDate(CWnd* dlg, UINT id) {
  auto* pick = static_cast<CDateTimeCtrl*>(dlg->GetDlgItem(id));
  SYSTEMTIME st = {};
  if (!pick || pick->GetTime(&st) != GDT_VALID) return 0;
  return st.wYear * 10000L + st.wMonth * 100 + st.wDay;
}
}  // namespace

BOOL CIntervalStatDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  Compute();
  const bool dayType = IsDayPeriod(m_nPeriod);
  // Day types let the user change the range through the pickers; other periods show fixed texts,
  // which also carry the time.
  for (UINT id : {kIdStartPick, kIdEndPick})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(dayType ? SW_SHOW : SW_HIDE);
  for (UINT id : {kIdStartText, kIdEndText})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(dayType ? SW_HIDE : SW_SHOW);
  if (CWnd* w = GetDlgItem(kIdPeriodRank)) w->ShowWindow(dayType ? SW_SHOW : SW_HIDE);
  if (CWnd* w = GetDlgItem(kIdSectorRank))
    w->ShowWindow(dayType && m_pStock && m_pStock->nMarket <= 1 ? SW_SHOW : SW_HIDE);
  // The deep-data module that matches patterns is absent: no "形態匹配".
  if (CWnd* w = GetDlgItem(kIdPattern)) w->ShowWindow(SW_HIDE);
  Show();
  return TRUE;
}

void CIntervalStatDlg::Show() {
  // Without a window there is nothing to fill, so OnDatesChanged also works before the dialog is
  // created.
  if (!GetSafeHwnd()) return;
  char name[64] = {};
  if (m_pStock) GetStockName(name, sizeof name, m_pStock);
  std::string caption = std::string(name) + ToTradStr(" 区间统计");
  if (g_nAdjustMode && m_pStock && !IsIndexStock(m_pStock)) caption += ToTradStr("(复权)");
  SetWindowText(caption.c_str());
  const IntervalStatTexts& t = m_Texts;
  SetDlgItemText(kIdStartText, t.start.c_str());
  SetDlgItemText(kIdEndText, t.end.c_str());
  SetDlgItemText(kIdPrev, t.prevClose.c_str());
  SetDlgItemText(kIdOpen, t.open.c_str());
  SetDlgItemText(kIdHigh, t.high.c_str());
  SetDlgItemText(kIdLow, t.low.c_str());
  SetDlgItemText(kIdClose, t.close.c_str());
  SetDlgItemText(kIdVolume, t.volume.c_str());
  SetDlgItemText(kIdAmount, t.amount.c_str());
  SetDlgItemText(kIdAverage, t.average.c_str());
  SetDlgItemText(kIdChange, t.change.c_str());
  SetDlgItemText(kIdAmplitude, t.amplitude.c_str());
  SetDlgItemText(kIdTurnover, t.turnover.c_str());
  SetDlgItemText(kIdCounters, t.Counters(IsDayPeriod(m_nPeriod)).c_str());
  if (IsDayPeriod(m_nPeriod)) {
    PutDate(this, kIdStartPick, m_lStartDate);
    PutDate(this, kIdEndPick, m_lEndDate);
  }
}

BOOL CIntervalStatDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* nm = reinterpret_cast<const NMHDR*>(lParam);
  if (nm && nm->code == DTN_DATETIMECHANGE && (nm->idFrom == kIdStartPick || nm->idFrom == kIdEndPick)) {
    // The range depends on both dates, so both pickers are read whichever one changed.
    OnDatesChanged(GetDate(this, kIdStartPick), GetDate(this, kIdEndPick));
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CIntervalStatDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kIdPeriodRank:
      // The chart opens the ranking over StartDate and EndDate once the dialog has ended.
      m_nRankAsked = kIdPeriodRank;
      // The id is also the dialog's result, so the caller can tell the button from it or from
      // m_nRankAsked.
      EndDialog(kIdPeriodRank);
      return TRUE;
    case kIdSectorRank:
      // The chart opens the sector ranking over StartDate and EndDate once the dialog has ended.
      m_nRankAsked = kIdSectorRank;
      EndDialog(kIdSectorRank);
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

namespace {
// Both runners are null until their setter is called, so users of the getters must check them
// first.
IntervalRankRunner g_pfnIntervalRank = nullptr;
SectorRankRunner g_pfnSectorRank = nullptr;
}  // namespace

void SetSectorRankRunner(SectorRankRunner runner) { g_pfnSectorRank = runner; }
SectorRankRunner GetSectorRankRunner() { return g_pfnSectorRank; }

void SetIntervalRankRunner(IntervalRankRunner runner) { g_pfnIntervalRank = runner; }
IntervalRankRunner GetIntervalRankRunner() { return g_pfnIntervalRank; }
