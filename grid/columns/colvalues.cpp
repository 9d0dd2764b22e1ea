// The sort value of every grid column (CHqGrid::GetColumnValue): the column's figure in the terms
// of its cell, or 7654321 for a figure that does not apply; and the records both read.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/editions.h"
#include "app/settings/columnfiles.h"
#include "app/settings/usersettings.h"
#include "comm/hostconnect.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/fundflow.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/sync/dstables.h"
#include "grid/columns/celldata.h"
#include "grid/engine/hqgrid.h"
#include "info/data/infomine.h"
#include "options/contracts/customvol.h"
#include "options/contracts/optionvalue.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/systemsectors.h"
#include "trade/handover.h"

// The switch in GetColumnValueOf is the counterpart of this list: a column that reads d.st there
// must be named here, or GetColumnValue leaves haveStat false for it. Column 17 then works from a
// null record, 38 has no figure for an index, 204 to 272 sort last and 312 and 313 give 0.
bool ColumnReadsStat(int id) {
  return id == 13 || id == 17 || id == 38 || id == 39 || id == 312 || id == 313 ||
         (id >= 204 && id <= 280);
}

// The same ids as the history case of GetColumnValueOf. The gaps are on purpose: 119, 120 and 123
// are worked out from the security record and need no history. A history column added to the
// switch but not here would sort as 0 on each row.
bool ColumnReadsHis(int id) { return (id >= 113 && id <= 118) || id == 121 || id == 122 || id == 124 || id == 125; }

namespace {

// The record's own fields and the side records; the snapshot is in place already.
void FillCellData(const StockInfo* s, bool withHis, bool withStat, CellData* d) {
  d->s = s;
  // The flags are cleared before any return because d may be a reused record. The bytes of d->st
  // and d->his can still belong to the row before, so readers must test the flags first.
  d->haveStat = d->haveHis = false;
  if (!s) return;
  d->cls = s->nType;
  d->market = s->nMarket;
  d->index = IsIndexStock(s) != 0;
  // Statistics and history are looked up for markets 0 and 1 only. Securities of other markets
  // keep both flags false and take their figures from the quote, the extended quote or the
  // security record.
  if (!g_pHqDataMgr || (s->nMarket != 0 && s->nMarket != 1)) return;
  if (withStat) {
    if (const StockStatInfo* st = g_pHqDataMgr->GetStatInfoInMarket(s->nMarket, s->nRow)) {
      d->st = *st;
      d->haveStat = true;
    }
  }
  if (withHis) {
    if (const HisStatRec* h = g_pHqDataMgr->GetHisStatInMarket(s->nMarket, s->nRow)) {
      d->his = *h;
      d->haveHis = true;
    }
  }
}

}  // namespace

// Clearing d->s first makes a failed load harmless to a caller that ignores the result:
// GetColumnValueOf tests d.s before it reads anything else and answers kNoValue.
bool LoadCellData(const StockInfo* s, bool withHis, CellData* d, bool withStat) {
  d->s = nullptr;
  if (!s || !g_pHqDataMgr) return false;
  g_pHqDataMgr->GetCurrQuote(s, &d->q, nullptr, &d->x);
  FillCellData(s, withHis, withStat, d);
  return true;
}

// For callers that already hold the snapshot: nothing is fetched from the store for the quote. A
// null quote or extended quote becomes zeros, so a reused record cannot show the prices of the
// security before. Side records are loaded as in LoadCellData.
void LoadCellDataWith(const StockInfo* s, const CurrQuote* q, const ExtQuoteInfo* x, bool withHis,
                      CellData* d, bool withStat) {
  if (q) d->q = *q;
  else std::memset(&d->q, 0, sizeof d->q);
  if (x) d->x = *x;
  else std::memset(&d->x, 0, sizeof d->x);
  FillCellData(s, withHis, withStat, d);
}

// Before the first trade of a call auction there is no last price, but equal first bid and ask
// prices show the matching price. With fNow 0 and both sides at 10.25 the result is 10.25; with
// 10.25 against 10.26 it stays fNow, that is 0. Prices are floats, so equality and zero are tested
// against 0.00009.
double AuctionPrice(const CellData& d) {
  const CurrQuote& q = d.q;
  const int m = d.market;
  if ((m == 0 || m == 1 || m == 8 || m == 9) && q.fNow < 0.00009f && q.fBuyPrice[0] > 0.00009f &&
      std::fabs(q.fBuyPrice[0] - q.fSellPrice[0]) < 0.00009f)
    return q.fBuyPrice[0];
  return q.fNow;
}

// Days since 1 January 1970 for a date written as yyyymmdd, negative before it. Traced for
// 19700101: January counts to 1969, so era is 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
// 135080 - 719468 is 0. The date is not checked, so month and day must be valid.
long CivilDays(long ymd) {
  int y = static_cast<int>(ymd / 10000), m = static_cast<int>(ymd / 100 % 100),
      dd = static_cast<int>(ymd % 100);
  // The year is made to start in March. The leap day then falls at its very end and needs no
  // special case in the day count below.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Day of the March-based year, from 0. The 153/5 step yields the uneven month lengths: April
  // gives (153 + 2) / 5 = 31 days before it, May (306 + 2) / 5 = 61.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<long>(era) * 146097 + doe - 719468;
}

// 0 is Sunday and 6 Saturday: day 0 of CivilDays was a Thursday, and 11 % 7 is 4. The remainder
// can be as low as -6 for dates before 1970; adding 11 keeps the sum positive, so the last % never
// yields a negative weekday.
int WeekdayOf(long ymd) { return static_cast<int>(((CivilDays(ymd) % 7) + 11) % 7); }

// Calendar days, not trading days; negative for a past date. A missing date gives 0 just as today
// does, so a caller that must tell them apart has to test the date itself.
int DaysFromToday(long date) {
  if (date <= 0) return 0;
  return static_cast<int>(CivilDays(date) - CivilDays(GetTodayDate()));
}

namespace {

constexpr double kNone = kNoValue;

bool NotIndex(const CellData& d) { return !d.index; }
bool IsDomestic(const CellData& d) { return d.market == 0 || d.market == 1; }

// Percent change, 11 against 10 being 10. There is no guard on prev: callers test it first, since
// a zero would give an infinite or undefined value to the sort.
double RiseOf(double price, double prev) { return (price - prev) * 100.0 / prev; }

// The numeric value of a text, as atof reads it.
double NumOf(const char* text) { return std::atof(text); }

// The position of a security in the code tables (Shanghai rows after all Shenzhen rows), or its
// index in its extended market.
double CodeOrder(const StockInfo* s, int index) {
  if (!g_pHqDataMgr) return -1;
  if (s->nMarket == 0 || s->nMarket == 1) {
    int i = g_pHqDataMgr->GetIndexByNumCode(s->nCode, s->nMarket);
    return i >= 0 ? i : -1;
  }
  const StockInfo* e = g_pHqDataMgr->IsExtLoaded() ? g_pHqDataMgr->FindExtStock(s->nMarket, s->Code)
                                                   : g_pHqDataMgr->FindStockByCode(s->Code, TRUE);
  // The lookup only proves that the code is still in the table. The position itself comes from
  // index, counted from kExtIndexBase.
  return e ? index - kExtIndexBase : -1;
}

// Option figures of classes 12 and market 32.
struct OptionFigures {
  float intrinsic = 0, timeValue = 0, premium = 0, leverage = 0, moneyness = 0, breakEven = 0,
        distance = 0, price = 0, delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0, iv = 0;
};
// Fills the whole set even when one figure is wanted, so a column that needs two of them, such as
// 301, makes one call. The members start at 0, which is what an output left unwritten would read
// as.
OptionFigures Options(const CellData& d) {
  OptionFigures f;
  CalcQQValueInfo(d.s, &d.q, &d.x, &f.intrinsic, &f.timeValue, &f.premium, &f.leverage,
                  &f.moneyness, &f.breakEven, &f.distance);
  CalcQQGreeks(d.s, &d.q, &d.x, &f.price, &f.delta, &f.gamma, &f.theta, &f.vega, &f.rho, &f.iv);
  return f;
}

// The user's volatility of the option's month (a fraction), 0 when none is set.
double UserVolatility(const CellData& d, const ExtStockInfo* info) {
  if (!info) return 0;
  char code[24] = {};
  std::memcpy(code, info->UnderCode, sizeof info->UnderCode);
  // The contract month is stored without its century: 2406 is asked for as 202406.
  double v = GetQQCustomVolatility(info->nUnderMarket, code, 200000 + info->lContractMonth);
  // The setting is in percent, so 25 becomes 0.25. An unset one comes back as kNone and is turned
  // into 0, which lets callers choose a fallback with a plain test for a positive value.
  return v == kNone ? 0 : v * 0.01;
}

// The first three bytes of a text as one number (first × 1000000 + second × 1000 + third).
double ThreeBytes(const char* text) {
  // Unsigned bytes matter here: as signed characters, bytes above 127 would count as negative and
  // break the order.
  const BYTE* b = reinterpret_cast<const BYTE*>(text);
  double v = 0;
  // A byte is at most 255, so steps of 1000 keep the three places apart and the numbers sort as
  // the bytes do. "ABC" gives 65066067. A shorter text stops at its terminator and sorts before
  // its longer extensions.
  for (int i = 0; i < 3 && b[i]; ++i) v += b[i] * (i == 0 ? 1000000.0 : i == 1 ? 1000.0 : 1.0);
  return v;
}

// Null for markets 0 and 1, without a data manager, or when the lookup finds nothing; the cases
// that read through the pointer test it first.
const ExtStockInfo* ExtInfo(const StockInfo* s, int index) {
  return g_pHqDataMgr && s->nMarket > 1 ? g_pHqDataMgr->GetExtInfoByIndex(index) : nullptr;
}

}  // namespace

// Outside the two dual-listing modes there is no partner to look for. m_bDualA tells the search
// which kind of pairing is meant.
const StockInfo* CHqGrid::FindPartner(const StockInfo* s) const {
  if (!s || !(m_bDualA || m_bDualB)) return nullptr;
  return FindDualListedStock(s, FALSE, m_bDualA, IsTradeLoggedIn());
}

// Column 137 is the difference in the share's currency, the other ids the percentage. With mine
// 10, theirs 8 and a rate of 0.9 the converted price is 7.2, so 137 gives 2.8 and the percentage
// is 38.9. A missing price on either side gives kNone, not a premium of -100 percent.
double CHqGrid::PairPremium(int id, double mine, const StockInfo* other, double theirs) const {
  if (mine <= 0.0001 || theirs <= 0.0001) return kNone;
  double converted = theirs * UserSettings.HKD_RATE;
  if (m_bDualB) {
    // The receipt's price in the share's currency, per share of the receipt's ratio.
    float ratio = g_pBlockCfgData && other ? g_pBlockCfgData->GetAdrRatio(other->Code) : 1.0f;
    // Written as a negated comparison so that a NaN ratio also falls back to 1, as zero and
    // negative ones do; the ratio is a divisor below.
    if (!(ratio > 0.0001f)) ratio = 1.0f;
    // This replaces the conversion above. Dividing the two rates cancels their common currency:
    // 7.2 / 0.9 makes 8, and a receipt at 20 with ratio 10 converts to 20 * 8 / 10 = 16. Both
    // rates must therefore be quoted in the same currency.
    converted = theirs * UserSettings.USD_RATE / UserSettings.HKD_RATE / ratio;
  }
  if (converted <= 0.0001) return kNone;
  return id == 137 ? mine - converted : (mine - converted) * 100.0 / converted;
}

double CHqGrid::GetColumnValue(int index) const {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) return kNone;
  // The scratch records of the sort: read over, never cleared, so a sort allocates and zeroes
  // nothing per row.
  CellData& d = m_ValueData;
  // Loads just what the sort column needs. History also requires m_bAnaMode2; without it the
  // history columns give 0 on each row.
  LoadCellData(s, m_bAnaMode2 && ColumnReadsHis(m_nSortColId), &d, ColumnReadsStat(m_nSortColId));
  return GetColumnValueOf(m_nSortColId, d);
}

// Expects a record filled by one of the loaders, with the side records that the id needs. Id
// ranges are settled first, then the switch, then the ranges that fall out of it. The choice
// between kNone and 0 sets the order: kNone goes last, while 0 is sorted among the real figures.
double CHqGrid::GetColumnValueOf(int id, const CellData& d) const {
  const StockInfo* s = d.s;
  if (!s) return kNone;
  const int index = g_pHqDataMgr ? g_pHqDataMgr->GetIndexOf(s) : -1;
  const CurrQuote& q = d.q;
  const ExtQuoteInfo& x = d.x;
  const double prev = q.fPrevClose;
  const double p = PriceP(q);
  // A price of 0 means no price yet and is sent to the end. Columns 171 and 173 return the same
  // fields raw, so there 0 stays a figure.
  auto price = [](double v) { return v >= 0.00009 ? v : kNone; };
  auto notIndex = [&](double v) { return NotIndex(d) ? v : kNone; };
  // A share count of 1 or less is taken as not known, which also guards the division.
  auto perShare = [&](double v) {
    return NotIndex(d) && TotalShares(s) > 1 ? v / TotalShares(s) : kNone;
  };
  auto needCls12 = [&] { return d.cls == 12 || d.market == 32; };

  // The three excluded ids are inside the range but are worked out from several fields in the
  // switch below.
  if (id >= 52 && id <= 80 && id != 53 && id != 58 && id != 65) return Fin(s, id);
  if ((id >= 27 && id <= 34) || (id >= 146 && id <= 161)) return kNone;
  switch (id) {
    case 0: return CodeOrder(s, index);
    case 1: case 127: return NumOf(s->Code);
    case 2: return price(prev);
    case 173: return prev;
    case 3: return price(q.fOpen);
    case 4: return price(q.fHigh);
    case 5: return price(q.fLow);
    case 6: return price(q.fNow);
    case 171: return q.fNow;
    case 7: case 25: return price(q.fBuyPrice[0]);
    case 8: case 26: return price(q.fSellPrice[0]);
    // An opened security without volume keeps its 0; only one with neither an opening price nor
    // volume has no figure. The amount column uses the same rule.
    case 9: return q.fOpen >= 0.0001f || q.dwVolume ? GetVolumeEx(s, &q) : kNone;
    case 10: return q.fOpen >= 0.0001f || q.fAmount >= 0.0001f ? q.fAmount : kNone;
    case 11: return notIndex(q.lNowVol);
    case 12: {
      double a = AuctionPrice(d);
      // Without a price the change is 0; subtracting prev from 0 would show a fall of the whole
      // price.
      return a < 0.0001 ? 0 : a - prev;
    }
    case 13: {
      const std::string text = GetGpHyName(s, TRUE);
      const char* code = text.c_str();
      // Skips the first character of a domestic code unless g_UseSWHY is set, since atof gives 0
      // for a text that starts with a letter. The test of code[0] keeps the pointer from moving
      // past the terminator of an empty text.
      if (IsDomestic(d) && code[0] && !g_UseSWHY) ++code;
      return NumOf(code);
    }
    case 14: {
      if (prev <= 0.00009) return kNone;
      double a = AuctionPrice(d);
      return a >= 0.00009 ? RiseOf(a, prev) : 0;
    }
    case 15:
      if (prev <= 0.00009) return kNone;
      return q.fOpen > 0.00009f && q.fHigh > 0.00009f && q.fLow > 0.00009f
                 ? (q.fHigh - q.fLow) * 100.0 / prev
                 : 0;
    case 16: return GetAvgPrice(s, &q, nullptr);
    case 17: return CalcPeRatio(s, d.haveStat ? &d.st : nullptr, &q);
    case 18: {
      if (d.index) return kNone;
      // Balance of the five price levels, from -100 to 100: bids of 300 against asks of 100 give
      // 200 * 100 / 400 = 50. Summing in double keeps a surplus of asks negative.
      double b = 0, a = 0;
      for (int i = 0; i < 5; ++i) {
        b += q.dwBuyVol[i];
        a += q.dwSellVol[i];
      }
      return b + a != 0 ? (b - a) * 100.0 / (b + a) : kNone;
    }
    case 19: return NotIndex(d) && IsAmountMeaningful(s, &q) ? q.lInside : kNone;
    case 20: return NotIndex(d) && IsAmountMeaningful(s, &q) ? q.lOutside : kNone;
    case 21:
      return NotIndex(d) && q.lInside && q.lOutside && IsAmountMeaningful(s, &q)
                 ? static_cast<double>(q.lInside) / q.lOutside
                 : kNone;
    case 22: {
      if (d.index) return kNone;
      double v = 0;
      // The cast comes before the subtraction because the volumes are unsigned: 100 - 300 would
      // otherwise wrap to a huge positive number.
      for (int i = 0; i < 5; ++i) v += static_cast<double>(q.dwBuyVol[i]) - q.dwSellVol[i];
      return v;
    }
    case 23: return notIndex(q.dwBuyVol[0]);
    case 24: return notIndex(q.dwSellVol[0]);
    case 35: {
      // Volume per minute today over the usual volume per minute: 12000 in 60 minutes against an
      // average of 100 gives 2. Both minutes and average are divisors, so a market that has not
      // started has no figure.
      int minutes = GetStockCurMinute(s, &x, FALSE);
      double avg = IsDomestic(d) ? s->lVolBase : ExtF(x, kExtAvgVolMin);
      if (minutes <= 0 || avg <= 0.0001) return kNone;
      double vol = GetVolumeEx(s, &q);
      // Before the first trade, with bid and ask at one price, the first bid volume stands in for
      // the traded volume, so the ratio is already usable during the auction.
      if (IsDomestic(d) && !d.index && prev > 0.0001 && std::fabs(q.fNow - 0.0001f) > 0.00001f &&
          q.fNow < 0.0001f && q.fBuyPrice[0] > 0.0001f &&
          std::fabs(q.fBuyPrice[0] - q.fSellPrice[0]) < 0.0003f)
        vol = q.dwBuyVol[0];
      return vol / minutes / avg;
    }
    case 36: {
      if (d.cls == 2 && SecondShares(s) > 0.01f) return GetVolumeEx(s, &q) / (SecondShares(s) * 100.0);
      double circ = s->fLTAG;
      // For graded funds with both figures present, the share count comes from the quote's
      // fAvgPrice field and not from the security record.
      if (IsGradedFund(s) && q.fAvgPrice > 0.0001f && GradedNetValue(q) > 0.0001f)
        circ = q.fAvgPrice * 100.0;
      if (circ <= 1 || q.fOpen <= 0.0001f || std::strcmp(s->Code, "399001") == 0) return kNone;
      // fLTAG counts in units of 10000 shares, so * 10000 for shares and / 100 for percent leave *
      // 100 in the divisor. 50000 lots of 100 against fLTAG 10000 (100 million shares) give 5
      // percent.
      return GetVolumeEx(s, &q) * s->fVolUnit / (circ * 100.0);
    }
    case 37: {
      double c = (d.market == 31 || d.market == 48 || d.market == 71) ? SecondShares(s) : s->fLTAG;
      return c > 1 ? c : kNone;
    }
    case 135: case 197: return SecondShares(s);
    case 38: {
      if (d.index) {
        // An index has no shares of its own, so its value is read ready-made from the statistics
        // record.
        double v = d.haveStat ? d.st.fIndexFig[1] : 0;
        return v > 0.0001 ? v * 0.0001 : kNone;
      }
      double c = (d.market == 31 || d.market == 48 || d.market == 71) ? SecondShares(s) : s->fLTAG;
      // Shares in units of 10000 times price, scaled by 0.0001, give units of 100 million: 10 *
      // 50000 * 0.0001 is 50.
      return p * c * 0.0001;
    }
    case 39: {
      if (IsDomestic(d) && !d.index && TotalShares(s) > 1) {
        short klass = GetStockClass(s);
        if (klass == kClassSzBShare || klass == kClassShBShare) return kNone;
        // The shares of the other listing are left out: 100000 in total with 20000 there, at 5,
        // gives 80000 * 5 * 0.0001 = 40. Column 139 adds that part back at the partner's price.
        return (TotalShares(s) - SecondShares(s)) * p * 0.0001;
      }
      double tv = d.haveStat ? d.st.fIndexFig[0] : 0;
      if (tv > 0.0001) return tv * 0.0001;
      if (!IsDomestic(d)) return p * TotalShares(s) * 0.0001;
      return kNone;
    }
    case 40: return s->nRegion;
    // The spacer column sorts by the row's marks, packed in one number. A user mark comes first:
    // nMark 2 gives 100002. Otherwise the sector is the main key and the information mark orders
    // rows within it: sector 3 with mark 2 gives 30002. Without a sector the information mark
    // alone counts.
    case 41: {
      if (index < 0 || index > 19899) return 0;
      if (s->nMark >= 1) return 100000 + s->nMark;
      const int sector = GetGpColorBlockNo(s);
      const int mark = InfoMarkOf(index);
      if (sector >= 0) return sector * 10000.0 + (mark > 0 ? mark : 0);
      return mark;
    }
    case 42:
      // The unmatched volume has a meaning only during the auction: no last price, no opening
      // price, and bid and ask at one price.
      if (IsDomestic(d) && !d.index && q.fNow < 0.0001f && q.fOpen < 0.0001f &&
          q.fBuyPrice[0] > 0.0001f && std::fabs(q.fBuyPrice[0] - q.fSellPrice[0]) < 0.0001f)
        return q.fUnmatched;
      return kNone;
    case 43: case 44: {
      double v = ExtF(x, id == 43 ? kExtShortVol : kExtShortAmount);
      return (d.cls == 2 || d.cls == 5) && v > 0.0001 ? v : kNone;
    }
    case 45: {
      if (prev <= 0.0001) return kNone;
      double chg = q.fNow >= 0.0001f ? q.fNow - prev : 0;
      double ref = d.market == 0 ? m_fIdxChgSZ : m_fIdxChgSH;
      // Strength against the market: 10 rising to 10.3 with the index up by 0.01 gives (0.03 -
      // 0.01) * 100 = 2. The index change must be a fraction, not a percentage. An untraded
      // security counts as unchanged.
      return (chg / prev - ref) * 100.0;
    }
    case 46: return g_bHostOnline[kQuoteHost].load() ? RiseSpeed(s) : kNone;
    case 47:
      // A domestic security whose activity count is 0 goes on to the next test and may still show
      // its trade count.
      if (IsDomestic(d) && !d.index && ActivityCount(s)) return ActivityCount(s);
      if ((d.cls >= 1 && d.cls <= 3) || d.cls == 12 || d.cls == 13) return TradeCount(q);
      return kNone;
    case 48: {
      if (d.index || !TradeCount(q)) return kNone;
      if (!IsDomestic(d) && !(d.cls == 2 || d.cls == 3 || d.cls == 12 || d.cls == 13)) return kNone;
      return GetVolumeEx(s, &q) / TradeCount(q);
    }
    case 49:
      if (d.index || !TradeCount(q) || s->fLTAG <= 1) return kNone;
      return GetVolumeEx(s, &q) * s->fVolUnit / (s->fLTAG * 100.0) / TradeCount(q);
    case 50: return s->lFinanceDate;
    case 51: return s->lListDate;
    case 53:
      // fabs guards the division only; a negative cash flow keeps its sign and gives a negative
      // ratio. Missing input gives 0 here, so such rows sort among the figures and not last.
      // Column 58 does the same.
      return std::fabs(CashFlow(s)) < 0.0001f || TotalShares(s) <= 1
                 ? 0
                 : TotalShares(s) * p / CashFlow(s);
    case 58:
      return std::fabs(Revenue(s)) < 0.0001f || TotalShares(s) <= 1
                 ? 0
                 : TotalShares(s) * p / Revenue(s);
    case 65:
      // The security record holds no minority interest: it counts as 0.
      return TotalAssets(s) > 0.0001f ? (TotalAssets(s) - NetAssets(s)) * 100.0 / TotalAssets(s) : 0;
    case 81: return NotIndex(d) && NetAssets(s) > 1 ? NetProfit(s) * 100.0 / NetAssets(s) : kNone;
    case 82: return perShare(Undistributed(s));
    case 83:
      if (d.index) return kNone;
      // The stored figure wins, also when negative; only a value near 0 counts as missing and is
      // derived from profit and shares. Columns 85 and 110 choose their net value per share in the
      // same way.
      if (std::fabs(StoredEps(s)) >= 0.0001f) return StoredEps(s);
      return perShare(NetProfit(s));
    case 84: return perShare(Reserve(s));
    case 85:
      if (d.index) return kNone;
      if (IsGradedFund(s)) return GradedNetValue(q);
      if (std::fabs(AdjNetPerShare(s)) >= 0.0001f) return AdjNetPerShare(s);
      return perShare(NetAssets(s));
    case 86: return NotIndex(d) && TotalAssets(s) > 1 ? NetAssets(s) * 100.0 / TotalAssets(s) : kNone;
    case 87: return NotIndex(d) && Revenue(s) > 1 ? NetProfit(s) * 100.0 / Revenue(s) : kNone;
    case 88: return kNone;
    case 89: return q.fSettle;
    case 90: return ExtF(x, kExtPrevSettle);
    case 91: case 169: case 170: case 318: return q.fPrice2;
    case 92: return ExtI(x, kExtLot);
    case 93:
      return d.cls == 3 ? Multiplier(s) * ContractUnit(s) * static_cast<double>(q.dwOpenInterest) * p
                        : kNone;
    case 94:
      if (d.cls == 3 && q.dwVolume)
        return (q.dwOpenInterest * p - ExtF(x, kExtPrevOI) * prev) * Multiplier(s) * ContractUnit(s);
      if (d.cls == 2 && q.dwVolume) return (static_cast<double>(q.lOutside) - q.lInside) * p;
      return kNone;
    case 95:
      return (d.cls == 3 || d.cls == 12) && q.dwOpenInterest
                 ? GetVolumeEx(s, &q) / q.dwOpenInterest
                 : kNone;
    case 96: return ExtF(x, kExt52High) > 0.0001f ? ExtF(x, kExt52High) : kNone;
    case 97: {
      double v = ExtF(x, kExt52Low);
      return v > 0.0001 && v < 9999999 ? v : kNone;
    }
    case 98: return ExtF(x, kExtRefPrice);
    case 99: return ExtF(x, kExtRefVol);
    case 100: return Dividend(s);
    case 101: {
      double sum = static_cast<double>(q.dwBuyVol[0]) + q.dwSellVol[0];
      return sum == 0 ? 0 : q.dwBuyVol[0] / sum;
    }
    case 143: case 144:
      // The store's extended information keeps no exercise period.
      return kNone;
    case 102: case 103: case 104: case 105: {
      if (!needCls12()) return kNone;
      const ExtStockInfo* e = ExtInfo(s, index);
      if (!e) return kNone;
      switch (id) {
        case 102: return e->cCallPut;
        case 103: return e->cExerciseStyle;
        case 104: return e->fExerciseRatio;
        default: return e->fStrike;
      }
    }
    case 106: {
      if (!(d.cls == 3 || d.cls == 12 || d.market == 32 || d.market == 63)) return kNone;
      const ExtStockInfo* e = ExtInfo(s, index);
      return e ? e->lExpiryDate : kNone;
    }
    // The cast keeps a fall in open interest negative; the field is unsigned.
    case 107: return static_cast<double>(q.dwOpenInterest) - ExtF(x, kExtPrevOI);
    case 108:
      return q.dwVolume && IsAmountMeaningful(s, &q) ? q.lOpenPosVol : 0;
    case 109:
      return q.dwVolume && IsAmountMeaningful(s, &q)
                 ? GetVolumeEx(s, &q) * (IsMarketKind80(d.market) ? 2 : 1) - q.lOpenPosVol
                 : 0;
    case 110: {
      double nps = std::fabs(AdjNetPerShare(s)) >= 0.0001f ? AdjNetPerShare(s)
                   : TotalShares(s) > 1                   ? NetAssets(s) / TotalShares(s)
                                                          : 0;
      if (std::fabs(nps) < 0.0001) return kNone;
      return q.fNow >= 0.0001f || prev >= 0.0001 ? p / nps : 0;
    }
    case 111:
      return NotIndex(d) && Revenue(s) > 1 && Cost(s) > 1
                 ? (Revenue(s) - Cost(s)) * 100.0 / Revenue(s)
                 : kNone;
    case 112: return NotIndex(d) && Revenue(s) > 1 ? OperatingProfit(s) * 100.0 / Revenue(s) : kNone;
    case 113: case 114: case 115: case 116: case 117: case 118: case 121: case 122: case 124:
    case 125: {
      // No history gives 0, not kNone, so these rows stay among the figures.
      if (!d.haveHis) return 0;
      // Fields are copied out by byte offset, which avoids a misaligned read or a cast between
      // types. The offsets below follow the layout of HisStatRec and must change with it.
      auto f = [&](int off) {
        float v;
        std::memcpy(&v, reinterpret_cast<const BYTE*>(&d.his) + off, 4);
        return static_cast<double>(v);
      };
      auto i16 = [&](int off) {
        short v;
        std::memcpy(&v, reinterpret_cast<const BYTE*>(&d.his) + off, 2);
        return static_cast<double>(v);
      };
      switch (id) {
        case 113: return f(20);
        case 115: return f(24);
        case 114: return f(36);
        case 116: return f(40);
        case 117: return i16(48);
        case 118: return i16(50);
        case 121: return f(68);
        case 122: return f(72);
        case 124: return f(84);
        default: return f(88);
      }
    }
    case 119: return d.cls == 3 ? Multiplier(s) : kNone;
    case 120: return d.cls == 12 ? ContractUnit(s) : kNone;
    case 123:
      // Average shares per holder; the factor 10000 turns fLTAG into shares. fLTAG 5000 with 10000
      // holders gives 5000 shares. Counts of 1000 holders or fewer are treated as no figure.
      return Holders(s) > 1000 && s->fLTAG > 1 ? s->fLTAG * 10000.0 / Holders(s) : kNone;
    case 126:
      return Holders(s) > 1000 && s->fLTAG > 1 ? p * s->fLTAG * 10000.0 / Holders(s) : kNone;
    case 128: case 129: case 140: case 141: case 145:
      return GetDepthColumnValue(s, &q, id);
    case 130: case 131: case 132: case 133: case 134: case 136: case 137: case 138: case 139: {
      const StockInfo* o = g_bHostOnline[kExtHost].load() ? FindPartner(s) : nullptr;
      // The partner gets a record of its own: d may be m_ValueData, and loading over it would
      // destroy the row being valued.
      CellData od;
      if (o) LoadCellData(o, false, &od, false);
      // Handled before the test for a partner because it has a value without one: the other
      // listing then adds 0. Total 100000, other 20000, prices 5 and 6 give (400000 + 120000) *
      // 0.0001 = 52.
      if (id == 139) {
        if (!IsDomestic(d) || TotalShares(s) <= 1) return kNone;
        const double theirs = o ? PriceP(od.q) : 0;
        return ((TotalShares(s) - SecondShares(s)) * p + theirs * SecondShares(s)) * 0.0001;
      }
      if (!o) return 0;
      const CurrQuote& oq = od.q;
      switch (id) {
        case 130:
          if (!m_bDualB) return NumOf(o->Code);
          // Receipt codes may be letters, for which atof would give 0; the first three bytes give
          // them an order.
          return ThreeBytes(o->Code);
        case 131: return ThreeBytes(o->Name);
        case 132: return oq.fNow;
        case 133: {
          if (oq.fPrevClose < 0.0001f) return 0;
          // Without a last price the previous close stands in, which gives 0 and not a fall of 100
          // percent.
          return RiseOf(oq.fNow >= 0.0001f ? oq.fNow : oq.fPrevClose, oq.fPrevClose);
        }
        case 134: return GetPackedVolume(TRUE, &oq);
        case 136:
          return SecondShares(s) > 0.01f
                     ? GetPackedVolume(TRUE, &oq) * ExtI(od.x, kExtLot) / (SecondShares(s) * 100.0)
                     : 0;
        default: {
          const double v = PairPremium(id, p, o, PriceP(oq));
          // The missing premium becomes 0 here, so these rows sort together with those that have
          // no partner.
          return v == kNone ? 0 : v;
        }
      }
    }
    case 142: {
      if (!(d.cls == 3 || d.cls == 12 || d.market == 32)) return kNone;
      const ExtStockInfo* e = ExtInfo(s, index);
      int days = e ? DaysFromToday(e->lExpiryDate) : 0;
      // Contracts that expire today or have expired have no days left and go last.
      return days > 0 ? days : kNone;
    }
    case 162: case 163: case 164: case 165: {
      // The number of the column's external series entry for the security (its key column holds
      // the series number), when the series carries numbers.
      const UserDataColumn& u = g_UserDataColumns[id - 162];
      DWORD raw = 0;
      if (!u.hasValue || !g_pBlockCfgData || !g_pBlockCfgData->FindExternSignal(s, FALSE, u.dataId, &raw, nullptr, 0))
        return 0;
      float v;
      // raw carries the bit pattern of a float, so it is copied; a numeric conversion would give a
      // different value.
      std::memcpy(&v, &raw, 4);
      return v;
    }
    case 166: case 196:
      // Waits for the decision engine: the strategy signals and the decision data.
      return id == 196 ? kNone : 0;
    case 167: return ExtF(x, kExtPremium);
    case 168: case 172: return d.market == 45 ? static_cast<double>(q.dwOpenInterest) : q.fNow;
    case 174: return ExtI(x, kExtLatestDate);
    case 175: case 176: case 177: case 178: case 179: case 180: case 181: case 182: case 183: {
      if (d.cls != 8 && d.cls != 9) return kNone;
      // Broker fund markets keep this code in another table. The BYTE cast stops codes above 127
      // from turning negative.
      if (id == 179 && IsBrokerFundMarket(d.market)) {
        QsFundEntry qs{};
        return g_pHqDataMgr->FindQsFund(s, &qs) ? static_cast<double>(static_cast<BYTE>(qs.cValue7)) : kNone;
      }
      FundRowFields f;
      if (!ReadFundRowOf(s, &f)) return kNone;
      switch (id) {
        case 175: return f.shares;
        case 176: return f.accounts;
        case 177: return f.state >= 0 ? f.state : kNone;
        case 178: return NumOf(f.codes[kFundCodeType]);
        case 179: return NumOf(f.codes[kFundCodeProduct]);
        case 180: return NumOf(f.codes[kFundCodeStyle]);
        case 181: return f.inception;
        // The manager is sorted by the length of the name in bytes, not by the name.
        case 182: return static_cast<double>(std::strlen(f.manager));
        default: return NumOf(f.codes[kFundCodeCompany]);
      }
    }
    case 189: {
      DzCodeEntry e;
      if ((d.market == 51 || d.market == 53) && g_pHqDataMgr->FindDzCode(s, &e)) {
        LONG day;
        // The date starts at byte 9, which is not aligned for a LONG, hence the copy.
        std::memcpy(&day, reinterpret_cast<const BYTE*>(&e) + 9, 4);
        return day;
      }
      return kNone;
    }
    case 190: case 191: case 192: case 193: case 194: case 195:
      // Waits for the category configuration's sample statistics, which nothing here defines
      // (FindSampleStat).
      return kNone;
    case 198: {
      // The receipt ratio of the other listing; 1 without one.
      const StockInfo* o = g_bHostOnline[kExtHost].load() ? FindPartner(s) : nullptr;
      return o && g_pBlockCfgData ? g_pBlockCfgData->GetAdrRatio(o->Code) : 1;
    }
    case 199: {
      const ExtStockInfo* e = ExtInfo(s, index);
      return e ? e->lExpiryDate : kNone;
    }
    case 200:
      // The store's extended information keeps no call price.
      return kNone;
    case 201: case 202: case 203: {
      MyStockExtra* m = FindKeyedName80(s->nMarket, s->Code);
      if (!m || m->fPrice <= 0.0001f) return kNone;
      if (id == 201) return m->lDate;
      if (id == 202) return m->fPrice;
      if (p <= 0.0001) return kNone;
      LONG cachedDate;
      float cachedPrice, cachedGain;
      std::memcpy(&cachedDate, m->Rest, 4);
      std::memcpy(&cachedPrice, m->Rest + 4, 4);
      std::memcpy(&cachedGain, m->Rest + 8, 4);
      // Rest holds the last result: date at 0, price at 4, gain at 8. It stays valid while record
      // date and price are unchanged, so a sort need not repeat the rights adjustment. Exact
      // comparison works because the stored price went through the same cast to float.
      if (cachedDate == m->lDate && cachedPrice == static_cast<float>(p)) return cachedGain;
      // Today's price is restated on the basis of the recorded day, so a rights issue in between
      // does not look like a loss. Recorded at 10 and restated to 12, the gain is 20 percent. If
      // the restating fails, the plain price is used.
      float base = g_pHqDataMgr->ToPreRightsPrice(s, GetTodayDate(), static_cast<float>(p), m->lDate);
      if (base < 0.0001f) base = static_cast<float>(p);
      float gain = static_cast<float>((base - m->fPrice) * 100.0 / m->fPrice);
      cachedDate = m->lDate;
      cachedPrice = static_cast<float>(p);
      std::memcpy(m->Rest, &cachedDate, 4);
      std::memcpy(m->Rest + 4, &cachedPrice, 4);
      std::memcpy(m->Rest + 8, &gain, 4);
      return gain;
    }
    case 281: case 282: case 283: {
      double v = id == 281 ? q.fOpen : id == 282 ? q.fHigh : q.fLow;
      return v > 0.0001 && prev > 0.0001 && q.dwVolume ? RiseOf(v, prev) : kNone;
    }
    case 284: {
      double avg = GetAvgPrice(s, &q, nullptr);
      return avg > 0.0001 && prev > 0.0001 && q.dwVolume ? RiseOf(avg, prev) : kNone;
    }
    case 285:
      return q.fNow > 0.0001f && q.fOpen > 0.0001f && q.dwVolume ? RiseOf(q.fNow, q.fOpen) : kNone;
    case 286:
      return q.fNow > 0.0001f && q.fHigh > 0.0003f && q.dwVolume ? RiseOf(q.fNow, q.fHigh) : kNone;
    case 287:
      return q.fNow > 0.0001f && q.fLow > 0.0003f && q.dwVolume ? RiseOf(q.fNow, q.fLow) : kNone;
    case 288: {
      const ExtStockInfo* e = ExtInfo(s, index);
      if (!e) return kNone;
      double u = UserVolatility(d, e);
      // The user's own volatility goes before the historical one of the quote.
      return u > 0 ? u : ExtF(x, kExtHisVol);
    }
    case 289:
      return d.market == 31 || d.market == 48 || d.market == 71 || d.market == 74 ? ExtF(x, kExtYtd)
                                                                                  : kNone;
    case 319: return ExtF(x, kExtYtd);
    case 293: return d.market == 32 ? WarrantOutstanding(s) : kNone;
    case 294:
      return d.market == 32 && SecondShares(s) > 0.01f ? WarrantOutstanding(s) * 100.0 / SecondShares(s)
                                                      : kNone;
    case 295: case 296: case 297: case 298: case 299: {
      // Beta, insider and institutional holdings, short ratio and static P/E.
      static const size_t kAt[5] = {54, 62, 66, 70, 58};
      const ExtStockInfo* e = ExtInfo(s, index);
      if (!e) return kNone;
      float v;
      std::memcpy(&v, reinterpret_cast<const char*>(e) + kAt[id - 295], sizeof v);
      return v;
    }
    case 312: {
      if (!d.haveStat || prev <= 0) return 0;
      int n = d.st.lIndexExtra;
      // The record ends on an earlier day, so today's move is added to the run. A run of 3 becomes
      // 4 on a rise and -1 on a fall; an unchanged price gives 0. A record that already covers
      // today is returned as it is.
      if (d.st.lIndexDate < GetTodayDate() && q.fNow > 0.0001f) {
        if (q.fNow > prev + 0.0001) return n >= 0 ? n + 1 : 1;
        if (q.fNow < prev - 0.0001) return n <= 0 ? n - 1 : -1;
        return 0;
      }
      return n;
    }
    case 313: {
      if (!d.haveStat || prev <= 0) return 0;
      const float* r = d.st.fIndexExtra;
      if (d.st.lIndexDate < GetTodayDate() && q.fNow > 0.0001f)
        return r[1] + r[2] + RiseOf(q.fNow, prev);
      return r[0] + r[1] + r[2];
    }
    case 314:
      return (d.market == 31 || d.market == 48 || d.market == 71 || d.market == 74) && p > 0.00009
                 ? Dividend(s) * 100.0 / p
                 : 0;
    case 315: {
      const ExtStockInfo* e = ExtInfo(s, index);
      OptionFigures f = Options(d);
      double ref = UserVolatility(d, e);
      if (ref <= 0) ref = ExtF(x, kExtHisVol);
      // Implied volatility relative to the reference: 0.30 against 0.25 gives 0.2. Both must be
      // fractions, which is why UserVolatility scales its percentage.
      return f.iv > 0.00009f && ref > 0.00009 ? f.iv / ref - 1 : 0;
    }
    case 316: return q.dwBuyVol[1];
    case 317: return q.dwSellVol[1];
    case 320: case 321: case 322: case 323: case 324: case 325: case 326: case 327: case 328:
    case 329: case 330: case 331: case 332: case 333: case 334: {
      const NewIssueEntry* e = g_pBlockCfgData ? g_pBlockCfgData->FindNewIssue(s->nMarket, s) : nullptr;
      if (!e) return 0;
      // Reads by byte offset from the new-issue entry; f and i32 must match the type stored at
      // each offset.
      auto f = [&](int off) {
        float v;
        std::memcpy(&v, reinterpret_cast<const BYTE*>(e) + off, 4);
        return static_cast<double>(v);
      };
      auto i32 = [&](int off) {
        LONG v;
        std::memcpy(&v, reinterpret_cast<const BYTE*>(e) + off, 4);
        return static_cast<double>(v);
      };
      const double issue = f(27), rate = f(47), cap = f(55);
      switch (id) {
        case 320: return i32(23);
        case 321: return issue;
        case 322: return f(31);
        case 323: return f(35);
        case 324: return f(39);
        case 325: return issue > 0.0001 && p > 0.0001 ? (p - issue) * 100.0 / issue : 0;
        case 326: return rate;
        case 327: return i32(43);
        case 328: return i32(51);
        case 329: return cap * 10;
        case 330: return cap * 10000;
        case 331: return cap * issue;
        case 332: return i32(59);
        // The numerator depends on the market: issue price 20 and rate 0.05 give 5 / 0.05 * 20 =
        // 2000 in market 0 and 4000 elsewhere.
        case 333: return rate > 0 ? (d.market == 0 ? 5 : 10) / rate * issue : 0;
        default: return f(63);
      }
    }
    case 335: case 336:
      // Texts only: drawn from the OTC entry, no figure to sort by.
      return 0;
    default: break;
  }
  // Ids 293 to 299 have returned in the switch already, so 290 to 292 and 300 to 311 arrive here.
  if ((id >= 290 && id <= 311)) {
    // Market 63 carries these two figures in the second level of its quote, so they are taken
    // before the option calculation is run.
    if (d.market == 63 && id == 300) return q.fBuyPrice[1];
    if (d.market == 63 && id == 311) return q.fSellPrice[1] * 0.01;
    OptionFigures f = Options(d);
    switch (id) {
      case 290: return f.breakEven;
      case 291: return f.moneyness;
      case 292: return f.distance;
      case 300: return f.leverage;
      // Leverage weighted by delta: 10 with a delta of 0.5 gives 5.
      case 301: return f.leverage * f.delta;
      case 302: return f.intrinsic;
      case 303: return f.timeValue;
      case 304: return f.premium;
      case 305: return f.delta;
      case 306: return f.gamma;
      case 307: return f.rho;
      case 308: return f.theta;
      case 309: return f.vega;
      case 310: return f.price;
      case 311: return f.iv;
      default: return kNone;
    }
  }
  // These figures need the statistics record; a security without one goes last.
  if (id >= 204 && id <= 272) return d.haveStat ? GetExtHqColumnValue(s, &d.st, nullptr, &q, id) : kNone;
  if (id >= 273 && id <= 280) return GetL2ColumnValue(s, &q, id);
  return kNone;
}
