// The cell formatter of the quote grids: text, colour, alignment and number of every column id.
#include "grid/columns/cellformat.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/marks.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/basedata/extralists.h"
#include "datastore/basedata/basedatarecs.h"
#include "datastore/classify/fundflow.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dshelpers.h"
#include "datastore/sync/dstables.h"
#include "grid/engine/hqgrid.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/storepaint.h"

// Turns a column id and a security's loaded data into the text, number, colour and alignment of
// one grid cell. FormatGridCell first fills the cell with the no-value text and default style,
// then a single branch overwrites it, so a branch that leaves before writing shows no value, which
// IsNoValue detects from the text. Figures come straight from the snapshot and record or from the
// grid's GetColumnValueOf, whose kNoValue result ends many branches early. Two id ranges are
// settled before the switch, and ids without a case fall through to the range tests after it.
bool CellOut::IsNoValue() const { return std::strcmp(text, kNoValueText) == 0; }

// The month count is cut to a whole number before the match. A null security or another month
// count gives an empty string, so callers can append the result without a test.
const char* ReportPeriodMark(const StockInfo* s) {
  switch (static_cast<int>(s ? s->fReportMonths : 0)) {
    case 3: return "㈠";
    case 6: return "㈡";
    case 9: return "㈢";
    case 12: return "㈣";
    default: return "";
  }
}

namespace {

COLORREF Slot(int slot) { return GetSchemeColor(slot); }
COLORREF PriceColor(double v, double ref, int decimals) {
  return GetPriceColor(static_cast<float>(v), static_cast<float>(ref), FALSE, decimals);
}
// Treats the figure as a price with 0 as its reference, so signed figures share the colour rule of
// prices.
COLORREF SignColor(double v) { return PriceColor(v, 0, 2); }

// Writes a formatted GB text as display text.
void Put(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Formats into a 159-character buffer and sends the result through ToTradStr only when it holds a
// byte of 0x80 or above; plain ASCII is copied as it is. The copy is cut to `size` - 1 bytes and
// always terminated, so `size` must be at least 1. Texts that are already display texts go through
// Copy instead, which would otherwise be converted twice.
void Put(char* out, size_t size, const char* format, ...) {
  char gb[160];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(gb, sizeof gb, format, ap);
  va_end(ap);
  bool ascii = true;
  for (const char* p = gb; *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) ascii = false;
  const char* shown = ascii ? gb : ToTradStr(gb);
  size_t len = std::min(std::strlen(shown), size - 1);
  std::memcpy(out, shown, len);
  out[len] = 0;
}

// Copies a display text (the formatters' results are display texts already).
void Copy(char* out, size_t size, const char* text) {
  if (!text) text = "";
  const size_t n = strnlen(text, size - 1);
  std::memcpy(out, text, n);
  out[n] = 0;
}

// Digits by magnitude: 0 at `big`, 1 at `big` / 10, else 2.
int MagnitudeDecimals(double v, double big) {
  // The sign plays no part. With `big` at 1000, -1234.5 gets 0 decimals, 250 gets 1 and 99.5 gets
  // 2.
  double m = std::fabs(v);
  return m >= big ? 0 : m >= big / 10 ? 1 : 2;
}

}  // namespace

// `d` must be loaded with the statistics the column reads, because the branches test haveStat and
// haveHis and do not load anything themselves. `other` is read by column 139 alone and may be
// null. `decimals` is the price precision of the security; columns with a precision of their own
// ignore it for the text.
void FormatGridCell(const CHqGrid& grid, int id, const CellData& d, const CellData* other,
                    int decimals, CellOut* o) {
  *o = CellOut();
  // The defaults are set before the id and the security are checked, so even a call with a bad id
  // or no security leaves a complete cell.
  o->style.color = Slot(kSlotChartText);
  o->style.decimals = decimals;
  Copy(o->text, sizeof o->text, kNoValueText);
  if (id < 0 || id >= kColumnIdCount || !d.s) return;
  const StockInfo* s = d.s;
  const CurrQuote& q = d.q;
  const ExtQuoteInfo& x = d.x;
  const double prev = q.fPrevClose;
  const double p = PriceP(q);
  const bool idx = d.index;
  // On market 44 a flag byte of 1 says there is no previous close, which blanks the previous close
  // itself and the two change columns, 12 and 14.
  const bool noPrev44 = d.market == 44 && ExtB(x, kExtNoPrevClose) == 1;
  char* t = o->text;
  const size_t n = sizeof o->text;
  // The stored number and the text are both made from the value narrowed to float, so they agree.
  // The value is stored unrounded: `dec` affects the text only.
  auto number = [&](double v, int dec) {
    o->number = static_cast<float>(v);
    Copy(t, n, FormatNumberEx(static_cast<float>(v), dec, 0));
  };
  // The formats of these two are the literals of the cases below, each for one double.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  auto text2 = [&](const char* format, double v) {
    std::snprintf(o->text2, sizeof o->text2, format, v);
  };
  // A width in the format stays in the text as leading blanks: "%14.2f" turns 12.5 into nine
  // blanks and 12.50. The text passes through Put, so a unit such as 亿 in the format is converted
  // for display.
  auto fixed = [&](const char* format, double v) {
    o->number = static_cast<float>(v);
    Put(t, n, format, v);
  };
#pragma GCC diagnostic pop
  auto color = [&](COLORREF c) { o->style.color = c; };

  // Record figures are handled as one range and are blank for indices. A magnitude below 0.0001
  // counts as missing, while a loss such as -0.35 still prints because the absolute value is
  // tested. Column 52 is tested by its plain value and must exceed 1.
  if (id >= 52 && id <= 80) {
    if (idx) return;
    double v = grid.GetColumnValueOf(id, d);
    if (id == 53 && (std::fabs(CashFlow(s)) < 0.0001f || TotalShares(s) <= 1)) return;
    if (id == 58 && (std::fabs(Revenue(s)) < 0.0001f || TotalShares(s) <= 1)) return;
    if (id == 52 ? v <= 1 : std::fabs(v) < 0.0001) return;
    fixed(id == 63 ? "%14.0f" : "%14.2f", v);
    return;
  }
  if ((id >= 27 && id <= 34) || (id >= 146 && id <= 161)) return;

  switch (id) {
    case 0: {
      char code[64];
      GetStockCodeText(code, sizeof code, s);
      // A code with an underscore as its second character is shown without the first two, so X_ABC
      // becomes ABC. The first test stops at an empty code before the second character is looked
      // at.
      Copy(t, n, code[0] && code[1] == '_' ? code + 2 : code);
      o->style.align = 0;
      color(Slot(kSlotGridName));
      return;
    }
    case 1: {
      char name[64];
      GetStockName(name, sizeof name, s);
      Copy(t, n, name);
      o->style.align = 0;
      color(GetGpBlockColor(s, Slot(kSlotGridName), grid.GetListType()));
      return;
    }
    case 2:
      if (noPrev44) return;
      number(prev, decimals);
      return;
    case 3: case 4: case 5: {
      double v = id == 3 ? q.fOpen : id == 4 ? q.fHigh : q.fLow;
      if (v <= 0.00009) return;
      number(v, decimals);
      color(PriceColor(v, prev, decimals));
      return;
    }
    case 6:
      number(q.fNow, decimals);
      // Without a last price the second text carries the previous close, and the cell keeps the
      // default colour because there is nothing to compare.
      if (q.fNow < 0.00009f) Copy(o->text2, sizeof o->text2, FormatNumberEx(q.fPrevClose, decimals, 0));
      if (q.fNow > 0.00009f) color(PriceColor(q.fNow, prev, decimals));
      return;
    case 7: case 25: case 8: case 26: {
      double v = id == 7 || id == 25 ? q.fBuyPrice[0] : q.fSellPrice[0];
      if (idx || d.cls == 5 || v <= 0.00009) return;
      number(v, decimals);
      color(PriceColor(v, prev, decimals));
      return;
    }
    case 9: {
      double v = GetVolumeEx(s, &q);
      o->number = static_cast<float>(v);
      Copy(t, n, FormatAmount7(v));
      // The second text holds the plain whole number beside the formatter's version in the main
      // text.
      text2("%.f", v);
      color(Slot(kSlotGridVolume));
      return;
    }
    case 10:
      if (prev <= 0.0001) return;
      o->number = q.fAmount;
      Copy(t, n, FormatAmount6(q.fAmount));
      text2("%.f", q.fAmount);
      color(Slot(kSlotGridOther));
      return;
    case 11:
      if (idx) return;
      o->number = static_cast<float>(q.lNowVol);
      // A negative volume is raised to 0 before the cast, since -1 would otherwise turn into
      // 4294967295. The stored number and the second text keep the signed value.
      Copy(t, n, FormatVolume7(static_cast<uint32_t>(std::max<LONG>(q.lNowVol, 0))));
      std::snprintf(o->text2, sizeof o->text2, "%d", static_cast<int>(q.lNowVol));
      // A big trade's accent colour takes precedence over the trade direction. Otherwise the low
      // two bits of the flags decide: 0 is the up colour, 1 the down colour, and 2 or 3 neutral.
      // With no volume yet the flags are not consulted.
      if (IsBigTrade(q.lNowVol, s, &q, q.fNow)) color(g_DrawToolkit.GetAccentColorA());
      else if (q.dwVolume) {
        int dir = q.wFlags & 3;
        color(dir == 0 ? Slot(kSlotGridUp) : dir == 1 ? Slot(kSlotGridDown) : Slot(kSlotChartText));
      }
      return;
    case 12: {
      if (noPrev44) return;
      // Taking the auction price lets the change appear during the opening auction, before there
      // is a last price. Column 14 does the same, so the two columns move together.
      double a = AuctionPrice(d);
      if (a <= 0.00009) return;
      number(a - prev, decimals);
      color(PriceColor(a - prev, 0, decimals));
      return;
    }
    case 14: {
      if (noPrev44) return;
      double a = AuctionPrice(d);
      if (prev <= 0.00009 || a <= 0.00009) return;
      // A previous close of 10 and a price of 10.5 give 5.00. The text drops to one decimal from
      // 100% and to none from 1000%, which keeps large moves short.
      double v = (a - prev) * 100.0 / prev;
      number(v, MagnitudeDecimals(v, 1000));
      color(SignColor(v));
      return;
    }
    case 15: {
      if (prev <= 0.00009) return;
      // As the sort value: no amplitude before the security has opened.
      double v = q.fOpen > 0.00009f && q.fHigh > 0.00009f && q.fLow > 0.00009f
                     ? (q.fHigh - q.fLow) * 100.0 / prev
                     : 0;
      // With a previous close of 10, a high of 10.8 and a low of 10.2 the amplitude is 6.00. The
      // result cannot be coloured by direction, so the default colour stays.
      number(v, MagnitudeDecimals(v, 10000));
      return;
    }
    case 16: {
      double v = GetAvgPrice(s, &q, nullptr);
      number(v, decimals);
      if (q.dwVolume) color(PriceColor(v, prev, decimals));
      return;
    }
    case 17: {
      double v = CalcPeRatio(s, d.haveStat ? &d.st : nullptr, &q);
      if (v == kNoValue) return;
      fixed(d.cls == 3 || d.cls == 12 ? "%9.0f" : "%9.2f", v);
      return;
    }
    case 18: {
      if (idx) return;
      double b = 0, a = 0;
      // Sums the five bid and five ask volumes in doubles, so large volumes cannot wrap. Bids of
      // 300 against asks of 100 give (300 - 100) * 100 / 400 = 50.00; the result lies between -100
      // and 100. An empty book on both sides is left blank, which also avoids a division by zero.
      for (int i = 0; i < 5; ++i) {
        b += q.dwBuyVol[i];
        a += q.dwSellVol[i];
      }
      if (b + a == 0) return;
      double v = (b - a) * 100.0 / (b + a);
      number(v, 2);
      color(SignColor(v));
      return;
    }
    case 19: case 20: {
      if (idx || !IsAmountMeaningful(s, &q)) return;
      LONG v = id == 19 ? q.lInside : q.lOutside;
      o->number = static_cast<float>(v);
      Copy(t, n, FormatVolume7(static_cast<uint32_t>(std::max<LONG>(v, 0))));
      std::snprintf(o->text2, sizeof o->text2, "%d", static_cast<int>(v));
      color(Slot(id == 19 ? kSlotGridDown : kSlotGridUp));
      return;
    }
    case 21: {
      // Both volumes must be nonzero: the outside volume is the divisor, and an inside volume of 0
      // is treated as no ratio.
      if (idx || !q.lInside || !q.lOutside || !IsAmountMeaningful(s, &q)) return;
      double v = static_cast<double>(q.lInside) / q.lOutside;
      fixed("%6.2f", v);
      // A ratio above 1 means more inside than outside volume and takes the down colour, so 1200
      // against 1000 shows 1.20 in that colour. Values within 0.0001 of 1 stay neutral.
      color(v > 1.0001 ? Slot(kSlotDown) : v >= 0.0001 && v < 0.9999 ? Slot(kSlotUp) : Slot(kSlotChartText));
      return;
    }
    case 22: {
      if (idx) return;
      double v = 0;
      // The bid is widened to double before the subtraction; in unsigned arithmetic 100 - 300
      // would wrap to a huge positive number.
      for (int i = 0; i < 5; ++i) v += static_cast<double>(q.dwBuyVol[i]) - q.dwSellVol[i];
      o->number = static_cast<float>(v);
      Copy(t, n, FormatSignedVolume7(static_cast<int32_t>(v)));
      std::snprintf(o->text2, sizeof o->text2, "%d", static_cast<int>(v));
      return;
    }
    case 23: case 24: {
      if (idx) return;
      DWORD v = id == 23 ? q.dwBuyVol[0] : q.dwSellVol[0];
      o->number = static_cast<float>(v);
      Copy(t, n, FormatVolume7(v));
      std::snprintf(o->text2, sizeof o->text2, "%u", static_cast<unsigned>(v));
      color(Slot(kSlotGridVolume));
      return;
    }
    case 35: {
      double v = grid.GetColumnValueOf(id, d);
      // A security that has traded shows a neutral 0.00 when the ratio cannot be worked out; one
      // without a last price keeps the no-value text. The number is left at its reset value in
      // both cases.
      if (v == kNoValue) {
        if (q.fNow > 0.0001f) {
          Copy(t, n, "0.00");
          color(Slot(kSlotChartText));
        }
        return;
      }
      fixed("%6.2f", v);
      color(GetRatioColor(static_cast<float>(v)));
      return;
    }
    case 36: {
      // The base the volume is divided by depends on the security: the open interest on market 51
      // in one program type, the second share figure for class 2, and otherwise fLTAG. In the last
      // case a volume of 50000, a volume unit of 100 and a base of 10000 give 5000000 / 1000000 =
      // 5.00. The class 2 branch does not multiply by the volume unit.
      double v;
      if (d.market == 51 && g_DZVerType == 1) {
        if (q.dwOpenInterest <= 1) return;
        v = GetVolumeEx(s, &q) * s->fVolUnit * 100.0 / q.dwOpenInterest;
      } else if (d.cls == 2 && SecondShares(s) > 0.01f) {
        v = GetVolumeEx(s, &q) / (SecondShares(s) * 100.0);
      } else {
        double circ = s->fLTAG;
        // A graded fund swaps the base for fAvgPrice * 100 only when that field and the net value
        // are both filled; otherwise fLTAG stays in use.
        if (IsGradedFund(s) && q.fAvgPrice > 0.0001f && GradedNetValue(q) > 0.0001f)
          circ = q.fAvgPrice * 100.0;
        // A base of 1 or less counts as missing, which also keeps 0 out of the divisor below.
        if (circ <= 1 || std::strcmp(s->Code, "399001") == 0) return;
        v = GetVolumeEx(s, &q) * s->fVolUnit / (circ * 100.0);
      }
      fixed("%14.2f", v);
      return;
    }
    case 37: {
      double c = (d.market == 31 || d.market == 48 || d.market == 71) ? SecondShares(s) : s->fLTAG;
      if (c <= 1) return;
      fixed("%14.2f", c);
      return;
    }
    case 38: {
      bool second = d.market == 31 || d.market == 48 || d.market == 71;
      // An index needs the statistics record with a filled figure, since it has no share count of
      // its own to rely on. For other securities fLTAG must be at least 1, except on the three
      // markets whose share count is the second figure.
      if (idx ? !(d.haveStat && d.st.fIndexFig[1] > 0.0001f) : (!second && s->fLTAG < 1)) return;
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      fixed("%14.2f亿", v);
      return;
    }
    case 39: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      fixed("%14.2f亿", v);
      return;
    }
    case 13: case 40: case 127: return;
    case 41: Copy(t, n, ""); return;
    case 42: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      fixed("%.0f", v);
      color(SignColor(v));
      return;
    }
    case 43: case 44: {
      double v = ExtF(x, id == 43 ? kExtShortVol : kExtShortAmount);
      if (!(d.cls == 2 || d.cls == 5) || v <= 0.0001) return;
      o->number = static_cast<float>(v);
      Copy(t, n, id == 43 ? FormatAmountSigned(v, 0) : FormatAmount6(v));
      text2("%.f", v);
      color(Slot(id == 43 ? kSlotGridVolume : kSlotGridOther));
      return;
    }
    case 45: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      fixed("%6.2f", v);
      color(SignColor(v));
      return;
    }
    case 46: {
      // The speed is read from the security record and not from the snapshot, so it is withheld
      // while the quote host is offline instead of showing the last one received.
      if (!g_bHostOnline[kQuoteHost].load() || q.fNow <= 0.00009f) return;
      double v = RiseSpeed(s);
      number(v, MagnitudeDecimals(v, 10000));
      // The limit sits just under 1.5, so a float stored slightly below 1.5 is still accented.
      if (std::fabs(v) > 1.499) color(g_DrawToolkit.GetAccentColorA());
      else color(GetPriceColor(static_cast<float>(v), 0, TRUE, 2));
      return;
    }
    case 47: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      fixed("%7.0f", v);
      return;
    }
    case 48: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      o->number = static_cast<float>(v);
      Copy(t, n, FormatAmount7(v));
      color(Slot(kSlotGridVolume));
      return;
    }
    case 49: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      fixed("%14.4f", v);
      return;
    }
    case 50:
      if (idx || s->lFinanceDate < 1) return;
      fixed("%.0f", s->lFinanceDate);
      return;
    case 51:
      if (idx || s->lListDate <= 0) return;
      fixed("%7.0f", s->lListDate);
      return;
    case 81: case 83: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      o->number = static_cast<float>(v);
      // The mark follows the figure directly: 0.35 with six report months reads 0.35㈡. Only the
      // text carries it; the number stays the bare figure.
      Put(t, n, id == 81 ? "%14.2f%s" : "%14.3f%s", v, ReportPeriodMark(s));
      return;
    }
    case 82: case 84: case 85: case 86: case 87: case 110: case 111: case 112: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      fixed("%14.2f", v);
      return;
    }
    case 88: return;   // the security record holds no minority interest
    case 89:
      if (!(d.cls == 3 || d.cls == 12) || q.fSettle <= 0.00009f) return;
      number(q.fSettle, decimals);
      color(PriceColor(q.fSettle, prev, decimals));
      return;
    case 90: {
      if (!(d.cls == 3 || d.cls == 12)) return;
      double v = ExtF(x, kExtPrevSettle);
      number(v, decimals);
      color(PriceColor(v, prev, decimals));
      return;
    }
    case 91: fixed("%.3f", q.fPrice2); return;
    case 92: fixed("%.0f", ExtI(x, kExtLot)); return;
    case 93: case 94: case 95: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      o->number = static_cast<float>(v);
      Copy(t, n, FormatAmountSigned(v, 0));
      if (id == 94) color(SignColor(v));
      return;
    }
    case 96: case 97: case 98: {
      double v = ExtF(x, id == 96 ? kExt52High : id == 97 ? kExt52Low : kExtRefPrice);
      // Column 98 is printed even at 0, while the two 52-week extremes need a positive value. A
      // low of 9999999 or more also counts as no value.
      if (id != 98 && v <= 0.0001) return;
      if (id == 97 && v >= 9999999) return;
      number(v, decimals);
      color(PriceColor(v, prev, decimals));
      return;
    }
    case 99: fixed("%.0f", ExtF(x, kExtRefVol)); color(Slot(kSlotGridVolume)); return;
    case 100: fixed("%14.2f", Dividend(s)); return;
    case 101:
      if (!q.dwBuyVol[0] && !q.dwSellVol[0]) return;
      o->number = static_cast<float>(grid.GetColumnValueOf(id, d));
      // The text shows both volumes, while the number is the single figure the grid computes for
      // this column.
      Put(t, n, "%u/%u", static_cast<unsigned>(q.dwBuyVol[0]), static_cast<unsigned>(q.dwSellVol[0]));
      return;
    case 102: case 103: case 104: case 105: {
      if (!(d.cls == 12 || d.market == 32)) return;
      // The extended information is found by the security's index, so a missing manager or entry
      // leaves all four columns at the no-value text.
      const ExtStockInfo* e = g_pHqDataMgr ? g_pHqDataMgr->GetExtInfoByIndex(g_pHqDataMgr->GetIndexOf(s)) : nullptr;
      if (!e) return;
      if (id == 102) {
        const char* name = d.market == 32 ? GetWarrantKindName(e->cCallPut)
                                          : GetOptionSideNameCP(e->cCallPut, d.market == 8 || d.market == 9);
        Copy(t, n, ToTradStr(name));
        color(Slot(e->cCallPut == 'C' ? kSlotUp : kSlotDownCandle));
      } else if (id == 103) {
        Copy(t, n, ToTradStr(GetExerciseStyleName(e->cExerciseStyle)));
      } else if (id == 104) {
        o->number = e->fExerciseRatio;
        Copy(t, n, SmartFloatToStr(e->fExerciseRatio, 3));
      } else {
        number(e->fStrike, decimals);
      }
      return;
    }
    case 106: case 199: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue || v < 1) return;
      fixed("%.0f", v);
      return;
    }
    case 107:
      if (!(d.cls == 3 || d.cls == 12)) return;
      number(grid.GetColumnValueOf(id, d), 0);
      return;
    case 108: case 109:
      if (idx || !IsAmountMeaningful(s, &q) || !(d.cls == 3 || d.cls == 12)) return;
      number(grid.GetColumnValueOf(id, d), 0);
      return;
    case 113: case 114: case 115: case 116: {
      // The history statistics are read only on request. Without this test the column would show
      // figures from a zeroed record as if they were real.
      if (!d.haveHis) return;
      double v = grid.GetColumnValueOf(id, d);
      number(v, 2);
      color(SignColor(v));
      return;
    }
    case 117: case 118:
      if (!d.haveHis) return;
      fixed("%.0f", grid.GetColumnValueOf(id, d));
      color(Slot(kSlotGridOther));
      return;
    case 119: {
      if (d.cls != 3) return;
      const ExtStockInfo* e = g_pHqDataMgr ? g_pHqDataMgr->GetExtInfoByIndex(g_pHqDataMgr->GetIndexOf(s)) : nullptr;
      char unit[16] = {}, cur[16] = {};
      if (e) {
        // The zero-filled buffers supply the terminator, so the Unit and Currency fields must stay
        // shorter than 16 bytes.
        std::memcpy(unit, e->Unit, sizeof e->Unit);
        std::memcpy(cur, e->Currency, sizeof e->Currency);
      }
      // A multiplier of 10 with the unit 吨 reads 10_吨/手; if either is missing the text falls back
      // to the unit and the currency. The number is the multiplier in both cases.
      if (Multiplier(s) && unit[0]) Put(t, n, "%14.0f_%s/手", static_cast<double>(Multiplier(s)), unit);
      else Put(t, n, "%s/%s", unit, cur);
      o->number = static_cast<float>(Multiplier(s));
      return;
    }
    case 120:
      if (d.cls != 12) return;
      fixed("%.0f", ContractUnit(s));
      return;
    case 121: case 122: {
      if (!d.haveHis) return;
      double v = grid.GetColumnValueOf(id, d);
      o->number = static_cast<float>(v);
      Copy(t, n, FormatAmountSigned(v, 0));
      color(SignColor(v));
      return;
    }
    case 123: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      fixed("%14.0f", v);
      return;
    }
    case 124: case 125:
      if (!d.haveHis) return;
      fixed("%.2f", grid.GetColumnValueOf(id, d));
      color(Slot(kSlotGridOther));
      return;
    case 126: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      o->number = static_cast<float>(v);
      // Only the text is scaled: 12345 is shown as 1.23万 while the number remains 12345.
      Put(t, n, "%.2f万", v * 0.0001);
      return;
    }
    case 128: case 129: case 140: case 141: case 145: {
      double v = grid.GetColumnValueOf(id, d);
      if (id == 140) {
        o->number = static_cast<float>(v);
        Copy(t, n, FormatSignedVolume7(static_cast<int32_t>(v)));
        return;
      }
      number(v, 2);
      if (id == 128) color(SignColor(v));
      if (id == 145) color(Slot(v < 0.9999 ? kSlotUp : v > 1.0001 ? kSlotDown : kSlotChartText));
      return;
    }
    case 130: case 131: case 132: case 133: case 134: case 135: case 136: case 139: case 198: {
      // The other listing's columns; the pair painter passes the other listing in d's place.
      if (id == 130 || id == 131) {
        char text[64];
        if (id == 130) Copy(text, sizeof text, s->Code);
        else GetStockName(text, sizeof text, s);
        Copy(t, n, text);
        o->style.align = 0;
        color(Slot(kSlotGridName));
        return;
      }
      if (id == 132) {
        number(q.fNow, 3);
        if (q.fNow > 0.0001f) color(PriceColor(q.fNow, prev, 3));
        return;
      }
      if (id == 133) {
        if (prev <= 0.0001) return;
        // `p` falls back to the previous close when the other listing has not traded, which makes
        // this change 0.00.
        double v = (p - prev) * 100.0 / prev;
        number(v, 2);
        color(SignColor(v));
        return;
      }
      if (id == 134) {
        double v = GetPackedVolume(TRUE, &q);
        o->number = static_cast<float>(v);
        Copy(t, n, FormatAmount7(v));
        text2("%.f", v);
        color(Slot(kSlotGridVolume));
        return;
      }
      if (id == 135) {
        fixed("%14.2f", SecondShares(s));
        return;
      }
      if (id == 136) {
        double v = SecondShares(s) > 0.01f
                       ? GetPackedVolume(TRUE, &q) * ExtI(x, kExtLot) / (SecondShares(s) * 100.0)
                       : 0;
        fixed("%14.2f", v);
        return;
      }
      if (id == 139) {
        // The roles are swapped here: `d` is the other listing and `other` the security's own row,
        // so without the own row there is nothing to add up.
        if (!other || !other->s) return;
        const StockInfo* own = other->s;
        double ownP = PriceP(other->q);
        // Values the second shares at the other listing's price and the rest at the own price.
        // With 100000 total and 20000 second shares, an own price of 10 and the other at 8, this
        // is (80000 * 10 + 20000 * 8) * 0.0001 = 96.00亿.
        double v = ((TotalShares(own) - SecondShares(own)) * ownP + p * SecondShares(own)) * 0.0001;
        fixed("%14.2f亿", v);
        return;
      }
      // 198: the receipt ratio of the other listing.
      fixed("%.2f", g_pBlockCfgData ? g_pBlockCfgData->GetAdrRatio(s->Code) : 1.0);
      return;
    }
    case 142: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      fixed("%.0f", v);
      return;
    }
    case 197: if (SecondShares(s) <= 0.0001f) return; fixed("%.2f", SecondShares(s)); return;
    case 200: return;
    case 201: case 202: case 203: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      if (id == 201) fixed("%7.0f", v);
      else if (id == 202) number(v, decimals);
      else {
        number(v, 2);
        color(SignColor(v));
      }
      return;
    }
    case 281: case 282: case 283: case 284: case 285: case 286: case 287: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      number(v, 2);
      color(SignColor(v));
      return;
    }
    case 288: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      // The value arrives as a fraction, so 0.0123 is shown as 1.23. The stored number is the
      // scaled one.
      number(v * 100.0, 2);
      return;
    }
    case 289:
      if (!(d.market == 31 || d.market == 48 || d.market == 71 || d.market == 74)) return;
      number(ExtF(x, kExtYtd) * 100.0, 2);
      color(SignColor(o->number));
      return;
    case 293: case 294: {
      double v = grid.GetColumnValueOf(id, d);
      if (v == kNoValue) return;
      number(v, 2);
      return;
    }
    case 295: case 296: case 297: case 298: case 299: {
      double v = grid.GetColumnValueOf(id, d);
      // Column 295 may be zero or negative and is printed as it is; the other four are blank
      // unless positive.
      if (v == kNoValue || (id != 295 && v <= 0.0001)) return;
      number(v, 2);
      return;
    }
    case 312: {
      double v = grid.GetColumnValueOf(id, d);
      number(v, 0);
      color(SignColor(v));
      return;
    }
    case 313: {
      double v = grid.GetColumnValueOf(id, d);
      number(v, 2);
      color(SignColor(v));
      return;
    }
    case 314: number(grid.GetColumnValueOf(id, d), 2); return;
    case 316: case 317: {
      DWORD v = id == 316 ? q.dwBuyVol[1] : q.dwSellVol[1];
      o->number = static_cast<float>(v);
      Copy(t, n, FormatVolume7(v));
      std::snprintf(o->text2, sizeof o->text2, "%u", static_cast<unsigned>(v));
      color(Slot(kSlotGridVolume));
      return;
    }
    case 335: case 336: {
      // The OTC products' entry: its product type and the underlying's code.
      if (d.market != 63 || !g_pHqDataMgr) return;
      const OtcNameEntry* e = g_pHqDataMgr->FindFundHold(s->Code);
      if (!e) return;
      if (id == 335) {
        // The field may fill its whole width without a terminating zero, so it is measured with a
        // limit and copied into a zeroed buffer one byte longer. The code field below is handled
        // the same way.
        char type[sizeof e->Text54 + 1] = {};
        std::memcpy(type, e->Text54, strnlen(e->Text54, sizeof e->Text54));
        Put(t, n, "%s", type);
        o->style.align = 0;
      } else {
        char code[sizeof e->Text103 + 1] = {};
        std::memcpy(code, e->Text103, strnlen(e->Text103, sizeof e->Text103));
        Put(t, n, "%s", code);
        color(Slot(kSlotGridName));
      }
      return;
    }
    case 318:
      if (prev <= 0.0001) return;
      number(q.fPrice2, decimals);
      // The text uses the security's precision, but the colour comparison is made at 2 decimals.
      color(PriceColor(q.fPrice2, prev, 2));
      return;
    case 319: {
      if (prev <= 0.0001) return;
      double v = ExtF(x, kExtYtd);
      number(v, decimals);
      color(PriceColor(v, prev, 2));
      return;
    }
    default: break;
  }
  // Ids in this range have no case in the switch and arrive here through its default. The tests
  // inside run in rising id order, and each relies on the smaller ids having already returned.
  if (id >= 204 && id <= 280) {
    // The fund-flow and large-order figures.
    if (id <= 207) {
      // These four columns show 0.00 when there is no statistics record, where the rest up to 272
      // stay blank.
      fixed("%14.2f", d.haveStat ? grid.GetColumnValueOf(id, d) : 0.0);
      return;
    }
    if (id <= 272 && !d.haveStat) return;
    if (id <= 210) {
      double v = grid.GetColumnValueOf(id, d);
      number(v, 2);
      color(SignColor(v));
      return;
    }
    // Before the first trade the day's figures are blank, but columns covering several days keep
    // theirs. Ids above 272 get no such exception.
    if (q.fNow < 0.0001f && (id > 272 || !IsMultiDayColumn(id))) return;
    double v = grid.GetColumnValueOf(id, d);
    o->number = static_cast<float>(v);
    Copy(t, n, FormatAmountSigned(v, 0));
    const bool in = id == 257 || id == 261 || id == 265 || id == 269;
    const bool out = id == 258 || id == 262 || id == 266 || id == 270;
    // Inflow and outflow columns have a fixed colour whatever their sign; the remaining ones are
    // coloured by sign.
    color(in ? Slot(kSlotGridUp) : out ? Slot(kSlotGridDown) : SignColor(v));
    // The integer division finds the first id of the group of four: for 242, (242 - 236) / 4 * 4
    // is 4, so columns 240 to 243 are compared. All four cells of a group therefore get the same
    // scale and their bars can be compared with each other.
    if (id >= 236 && id <= 255) {
      // The bar scale: the largest magnitude among the four order sizes of the period.
      const int first = 236 + (id - 236) / 4 * 4;
      double most = 0;
      for (int k = first; k < first + 4; ++k) most = std::max(most, std::fabs(grid.GetColumnValueOf(k, d)));
      o->number2 = static_cast<float>(most);
    }
    return;
  }
  // Columns 293 to 299 have already returned from the switch, so this range serves the ids around
  // them.
  if (id >= 290 && id <= 311) {
    double v = grid.GetColumnValueOf(id, d);
    if (v == kNoValue) return;
    bool sign = id == 291 || id == 292 || (id >= 302 && id <= 309);
    int dec = id == 290 || (id >= 305 && id <= 309) ? 3 : (id == 302 || id == 303 || id == 310) ? decimals : 2;
    if (id == 311) {
      // Outside market 63 the value is a fraction and becomes a percentage, 0.05 turning into
      // 5.00; on market 63 it is used unscaled. The blank test comes after the scaling and so
      // applies to the figure as shown.
      if (d.market != 63) v *= 100.0;
      if (v <= 0.00009) return;
    }
    number(v, dec);
    if (sign) color(SignColor(v));
    return;
  }
  if (id == 315) {
    double v = grid.GetColumnValueOf(id, d);
    // Only an exact zero is blank here, so small and negative values are still shown as
    // percentages.
    if (v == 0) return;
    number(v * 100.0, 2);
    color(SignColor(v));
    return;
  }
  if (id >= 320 && id <= 334) {
    // The new-issue columns read the category configuration's entry; its dates and codes are
    // drawn as they are given.
    double v = grid.GetColumnValueOf(id, d);
    // The value is a yyyymmdd number and only month and day are printed: one ending in 0315
    // becomes 03-15. Column 320 adds the weekday, whose index of 0 for Sunday matches the order of
    // kDays. A date below 1 means none is set, and today's date is highlighted.
    if (id == 320 || id == 327 || id == 332) {
      long date = static_cast<long>(v);
      if (date < 1) return;
      o->number = static_cast<float>(v);
      if (id == 320) {
        static const char* kDays[7] = {"日", "一", "二", "三", "四", "五", "六"};
        int wd = WeekdayOf(date);
        Put(t, n, "%02ld-%02ld 周%s", date / 100 % 100, date % 100, kDays[wd]);
      } else {
        Put(t, n, "%02ld-%02ld", date / 100 % 100, date % 100);
      }
      if (date == GetTodayDate()) color(Slot(kSlotVolume));
      return;
    }
    if (id == 328) {
      if (v < 1) return;
      // The code comes as a number and has lost its leading zeros; padding to six digits restores
      // them, so 730 reads 000730.
      fixed("%06.0f", v);
      return;
    }
    // This column must be handled before the positive test below, because its zero and negative
    // percentages are shown too.
    if (id == 325) {
      o->number = static_cast<float>(v);
      Put(t, n, "%.1f%%", v);
      color(SignColor(v));
      return;
    }
    if (v <= 0.0001) return;
    fixed(id == 330 ? "%.0f" : "%.2f", v);
    return;
  }
}
