// The K-line chart's bar information: the record of a bar's figures, the texts it is made of, the
// moving-average line names with their parameters, and the cursor published for the panels.
#include "kline/fxtbarinfo.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "formula/datetool.h"
#include "kline/fxtchart.h"

namespace {

std::string Trimmed(const char* s) {
  std::string t(s);
  const size_t a = t.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  const size_t b = t.find_last_not_of(' ');
  return t.substr(a, b - a + 1);
}

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
  char buf[96];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

// Into a 50-byte text of the record, as shown.
void Put(FxtBarInfo* info, int field, const std::string& gb) {
  // The text is trimmed before the conversion, and snprintf then cuts it to 49 bytes and a zero,
  // so a long text cannot run into the next field.
  std::snprintf(info->text[field], kBarInfoText, "%s", ToTradStr(Trimmed(gb.c_str()).c_str()));
}
// A text already in the display code page (the compact number formatters give those).
void PutShown(FxtBarInfo* info, int field, const char* shown) {
  std::snprintf(info->text[field], kBarInfoText, "%s", Trimmed(shown ? shown : "").c_str());
}

bool IsFutures(int cls) { return cls == 3 || cls == 12; }

// Day-type periods other than the day itself carry volumes in hundreds.
bool IsMultiDay(int period) { return IsDayPeriod(period) && period != kPeriodDay; }

}  // namespace

// The tests compare the signed value, so a negative one stays in plain form whatever its size:
// 123456 gives 12.346万 and 250000000 gives 2.500亿, but -250000 gives -250000.000.
std::string FormatBarValue(double value) {
  if (value < 100000) return Trimmed(Printf("%9.3f", value).c_str());
  if (value >= 1e8) return Trimmed(Printf("%9.3f亿", value * 1e-8).c_str());
  return Trimmed(Printf("%9.3f万", value * 0.0001).c_str());
}

std::string FormatBarTime(const BarRecord& bar, int period) {
  if (IsMinutePeriod(period)) {
    // The low 11 bits hold month * 100 + day and the bits above them the years since 2004: 41275
    // is 20 * 2048 + 315, which prints as 2024/03/15. The minutes count from midnight, so 570
    // prints as 09:30.
    const int packed = bar.t.wDate;
    const int md = packed & 0x7FF;
    return Printf("%04d/%02d/%02d/%02d:%02d", packed / 2048 + 2004, md / 100, md % 100,
                  bar.t.wMinutes / 60, bar.t.wMinutes % 60);
  }
  if (IsSecondPeriod(period)) {
    // For second periods lDate is a packed time, split here into a yyyymmdd date and the second of
    // the day: 34205 prints as 09:30:05. The year is left out.
    LONG date = 0, second = 0;
    CDateTool::LongTimeToDate((DWORD)bar.lDate, &date, &second);
    return Printf("%02d/%02d/%02d:%02d:%02d", (int)(date / 100 % 100), (int)(date % 100),
                  (int)(second / 3600), (int)(second / 60 % 60), (int)(second % 60));
  }
  static const char* const kWeek[] = {"日", "一", "二", "三", "四", "五", "六"};
  const LONG d = bar.lDate;
  // ok() is tested before the weekday is worked out, as a date with month 0 has none; its digits
  // still print, with nothing after the last slash. 20240315 ends in 五.
  const std::chrono::year_month_day ymd{std::chrono::year((int)(d / 10000)),
                                        std::chrono::month((unsigned)(d / 100 % 100)),
                                        std::chrono::day((unsigned)(d % 100))};
  const char* week = ymd.ok() ? kWeek[std::chrono::weekday(std::chrono::sys_days(ymd)).c_encoding()] : "";
  return Printf("%04d/%02d/%02d/%s", (int)(d / 10000), (int)(d / 100 % 100), (int)(d % 100), week);
}

std::string FormatBarPrice(double value, int decimals) {
  // The places run from 1 to 4: 0 decimals still print one place and 5 print four. FormatBarInfo
  // follows the same rule for its price differences.
  const int places = decimals == 2 ? 2 : decimals == 3 ? 3 : decimals < 2 ? 1 : 4;
  return Trimmed(Printf("%9.*f", places, value).c_str());
}

// text is written only when one of the cases below matches; otherwise it keeps what the caller put
// there, so the caller must initialise it.
void FormatIndicatorLineName(char* text, int size, const tag_INDEXINFO* info, int line, int set) {
  if (!text || size <= 0 || !info || info->nKind != 0 || line < 0) return;
  const int params = std::min<int>(info->nParamNum, VANDEL_MAX_PARAMS);
  const int column = std::clamp(set, 0, VANDEL_PERIODS - 1);
  auto param = [&](int i) { return info->aParam[i].afValue[column]; };
  const char* name = info->acName;
  int p = -1;
  if (std::strcmp(name, "MA") == 0 || std::strcmp(name, "MA2") == 0) {
    if (line < params) p = line;
  } else if (std::strcmp(name, "VOL") == 0) {
    if (line >= 1 && line <= params) p = line - 1;
  } else if (std::strcmp(name, "VOL-QEL") == 0 || std::strcmp(name, "AMO-QEL") == 0) {
    if (line >= 3 && line < params + 3) p = line - 3;
  } else if (line < info->nLineNum && std::strcmp(info->aLine[line].acName, "持仓量") == 0 && g_DZVersion) {
    std::snprintf(text, (size_t)size, "%s", g_DZVerType == 1 ? "库存量" : "订货量");
    return;
  }
  if (p >= 0) std::snprintf(text, (size_t)size, "MA%.0f", param(p));
}

void CFxtChart::FormatBarInfo(int b, FxtBarInfo* out) {
  const BarRecord* bars = Bars();
  if (!bars || m_nLoaded <= 0 || !m_pStock) return;
  FxtBarInfo* info = out ? out : &m_BarInfo;
  // A bar index outside the loaded bars takes the nearest one. The early return above ensures at
  // least one bar, without which the clamp's upper bound would lie below its lower one.
  b = std::clamp(b, 0, m_nLoaded - 1);
  // range is carried over the clearing, which empties all the texts; a field skipped below
  // therefore shows nothing rather than the previous bar's figure.
  const int32_t range = info->range;
  std::memset(info, 0, sizeof *info);
  info->range = range;
  const BarRecord& bar = bars[b];
  const StockInfo& s = *m_pStock;
  const int d = m_nDecimals;
  const int cls = m_nClassCode;
  const bool home = s.nMarket < 2;

  Put(info, kBiTime, g_FxtShared.bDatesHidden ? std::string("日期已隐藏") : FormatBarTime(bar, m_nPeriod));
  Put(info, kBiValue, FormatBarValue(m_fCursorValue));
  PutShown(info, kBiCode, Printf("%.*s", (int)sizeof s.Code, s.Code).c_str());
  PutShown(info, kBiName, s.Name);   // the store keeps names as shown
  Put(info, kBiOpen, FormatBarPrice(bar.fOpen, d));
  Put(info, kBiHigh, FormatBarPrice(bar.fHigh, d));
  Put(info, kBiLow, FormatBarPrice(bar.fLow, d));
  Put(info, kBiClose, FormatBarPrice(bar.fClose, d));

  if (IsFutures(cls)) {
    // For futures fAmount is the open interest, not a money amount. The change needs an earlier
    // bar, so it stays empty on bar 0.
    PutShown(info, kBiOpenInterest, FormatVolume7((uint32_t)std::max<double>(bar.fAmount, 0)));
    if (b > 0) PutShown(info, kBiOiChange, FormatSignedVolume7((int32_t)(bar.fAmount - bars[b - 1].fAmount)));
  } else if (s.fAmountFactor > 9e-7f) {
    PutShown(info, kBiAmount, FormatAmount6(bar.fAmount / s.fAmountFactor));
  }

  const double k = IsMultiDay(m_nPeriod) ? 100 : 1;
  const double lot = s.fVolUnit > 0 ? s.fVolUnit : 1;
  // The security's current circulating figure is the starting value; with a base loader the
  // capital is asked for the bar's own date, so that an old bar's turnover is not measured against
  // today's capital.
  float circulating = s.fLTAG, total = 0;
  if (CBaseDataLoader* base = g_pHqDataMgr ? g_pHqDataMgr->GetBaseDataLoader() : nullptr) {
    const LONG date = IsMinutePeriod(m_nPeriod) ? UnpackBarDate(bar.t.wDate) : bar.lDate;
    base->GetCapitalAtDate(&s, date, &circulating, &total, s.fLTAG, 0);
  }
  if (!home) {
    if (cls == 4 || cls == 5) {
      PutShown(info, kBiVolume, "--  ");
    } else {
      const double v = bar.dwVolume * k / lot;
      Put(info, kBiVolume, v > 1e8 ? Printf("%.1f万", v * 0.0001) : Printf("%.f", v));
    }
    if (cls == 2) {
      const double rateBase = bar.dwVolume / lot * (IsMultiDay(m_nPeriod) ? 100 : 1) * 100;
      if (circulating > 0.01f) Put(info, kBiTurnover, Printf("%6.2f%%", rateBase / (circulating * 10000.0)));
      PutShown(info, kBiSpare, FormatAmountSigned(bar.fExtra, 0));
    } else if (IsFutures(cls)) {
      Put(info, kBiSpare, FormatBarPrice(bar.fExtra, d));
    }
  } else if (m_bIndex) {
    Put(info, kBiVolume, IsDayPeriod(m_nPeriod) ? Printf("%.0f万", bar.dwVolume * k * 0.0001) : std::string("--  "));
  } else {
    // The store keeps home-market bar volumes in lots, as the quote panel and VOL show them; the
    // turnover is the lots' shares against the circulating shares (in 10,000s).
    PutShown(info, kBiVolume, FormatAmount7(bar.dwVolume));
    // 20000 lots of 100 are 2000000 shares; times 100 for the percentage, against a circulating
    // figure of 50000, they give 0.40%. The result is used only when circulating exceeds 1.
    const float rate = (float)(bar.dwVolume * lot * 100.0 / (circulating * 10000.0));
    if (circulating > 1) {
      Put(info, kBiTurnover, Printf("%6.2f%%", rate) + (g_nAdjustMode && UserSettings.HisViewTQ ? "(量复权)" : ""));
      PutShown(info, kBiCapital, FormatWan(circulating * 10000.0));
    }
  }

  // The reference price of the changes.
  double ref = 0;
  if (b > 0) {
    const BarRecord& prev = bars[b - 1];
    if (IsFutures(cls) && IsDayPeriod(m_nPeriod) && prev.fExtra > 0.0001f) ref = prev.fExtra;
    else if (prev.fClose > 0.0001f) ref = prev.fClose;
  } else if (IsDayPeriod(m_nPeriod) && bar.lDate == GetServerDate()) {
    // The first bar is today's: the security's previous close.
    ref = s.fPrevClose;
  }
  // Without a reference the change and amplitude texts stay empty, which also avoids a division by
  // zero. At two decimals, ref 10, open 10.2, high 10.8, low 10 and close 10.5 give 2.00%, 0.50,
  // 5.00%, 0.80 and 8.00%.
  if (ref > 0.0001) {
    const int places = d == 2 ? 2 : d < 2 ? 1 : d == 3 ? 3 : 4;
    Put(info, kBiOpenChange, Printf("%6.2f%%", (bar.fOpen - ref) * 100 / ref));
    Put(info, kBiChange, Printf("%6.*f", places, bar.fClose - ref));
    Put(info, kBiChangePercent, Printf("%6.2f%%", (bar.fClose - ref) * 100 / ref));
    Put(info, kBiAmplitude, Printf("%6.*f", places, bar.fHigh - bar.fLow));
    Put(info, kBiAmplitudePercent, Printf("%6.2f%%", (bar.fHigh - bar.fLow) * 100 / ref));
    Put(info, kBiReference, Printf("%9.3f", ref));
  }
}

void CFxtChart::PublishCursor(int bar, int x) {
  FxtCursorState& c = g_FxtCursor;
  // The state is cleared first, so the return below leaves no earlier cursor position behind; in
  // that case just the bars, the period and the limits of window 0 are published.
  c = FxtCursorState{};
  c.bars = m_nLoaded;
  c.barData = Bars();
  c.period = m_nPeriod;
  if (m_nWindows > 0) {
    c.yMax = ValueToY(0, m_Win[0].maximum, 0);
    c.yMin = ValueToY(0, m_Win[0].minimum, 0);
  }
  const BarRecord* bars = Bars();
  // Without a cursor the last visible bar stands for it.
  const bool cursor = m_bCross || m_bKeyCursor;
  const bool shown = (cursor || bar == m_nLast) && bars && bar >= 0 && bar < m_nLoaded;
  if (!shown) return;
  c.bar = bar;
  c.x = x;
  c.closeY = ValueToY(0, bars[bar].fClose, 0);
  // The keyboard cursor takes precedence over the cross; with neither, the height of the close is
  // used.
  c.cursorY = !cursor ? c.closeY : m_bKeyCursor ? m_ptKey.y : m_ptCross.y;
  c.cursorPrice = m_nWindows > 0 ? (float)YToValue(0, c.cursorY) : 0.f;
  c.security = m_nGpIndex;
  // Without overlays, or in axis mode 3, the scale of window 0 is published; otherwise the
  // extremes of the chart's own visible bars.
  if (m_nOverlays <= 0 || m_nAxisMode == 3) {
    c.high = m_Win[0].maximum;
    c.low = m_Win[0].minimum;
  } else {
    double hi = 0, lo = 1e30;
    for (int i = std::max(m_nFirst, 0); i <= m_nLast && i < m_nLoaded; ++i) {
      hi = std::max(hi, (double)bars[i].fHigh);
      lo = std::min(lo, (double)bars[i].fLow);
    }
    c.high = hi;
    c.low = lo < 1e30 ? lo : 0;
  }
}
