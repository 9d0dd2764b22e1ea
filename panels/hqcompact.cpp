// The compact extended panel of LOWHQ_UNIT: a short header and the rows of a Hong Kong stock, a
// Hong Kong warrant or a market-9 futures contract.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/util/numfmt.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dshelpers.h"
#include "extlibs/umbrel/umbrel.h"
#include "options/contracts/optionvalue.h"
#include "panels/hqextitems.h"
#include "panels/hqunit.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/storepaint.h"

using namespace hqext;

namespace {

// Sits three pixels below the header's rule at y 28. LayoutCompactPanel hands the same 31 to
// LayoutOrderPanel as a literal, so the two have to move together.
constexpr int kCompactTop = 31;

// Returns an empty text for an unlisted letter, not null, because BuildCompactLayout passes the
// result to a %s.
const char* WarrantKindName(char letter) {
  switch (letter) {
    case '1': return "牛证";
    case '2': return "熊证";
    case '3': return "股本-购";
    case '4': return "股本-沽";
    case 'C': return "认购";
    case 'P': return "认沽";
    default: return "";
  }
}

// Rows 1 to 8 of the stock and warrant layouts.
void PushQuoteRows(std::vector<LabelValueItem>& it, const ExtLayoutInput& in, bool last, float changePct,
                   bool changePctShown) {
  const CurrQuote& q = in.quote;
  // A price here needs a last price as well as its own value, so open, high and low stay blank
  // until the first trade even if the record already holds them.
  auto price = [last](const char* label, int column, float v) {
    return FloatItem(label, 1, column, last && v > kPresent, v);
  };
  it.push_back(price("现价", 0, q.fNow));
  it.push_back(PriceItem("按盘", 1, 1, q.fPrice2));
  // The change is reckoned from the real last price, while the percentage two items below comes
  // ready from the caller, which may have used the auction price.
  it.push_back(FloatItem("涨跌", 2, 0, last && q.fPrevClose > kPresent, q.fNow - q.fPrevClose));
  it.push_back(price("今开", 1, q.fOpen));
  it.push_back(FloatItem("涨幅", 3, 0, changePctShown, changePct));
  it.push_back(price("最高", 1, q.fHigh));
  // The item carries a float, so a volume above 16,777,216 may lose its last digits on the way.
  const float volume = static_cast<float>(in.values.volume);
  it.push_back(FloatItem("总量", 31, 0, volume > kPresent, volume));
  it.push_back(price("最低", 1, q.fLow));
}

// The lot size at offset 93 of the extended quote; a value below 1 counts as not given.
LabelValueItem UnitSize(const ExtQuoteInfo& e) {
  const LONG unit = IntAt(e, 93);
  return IntItem("每手", 18, 1, unit >= 1, unit);
}

}  // namespace

// Works from its arguments alone and needs in.stock to be non-null. The type decides before the
// market: type 2 in market 32 gets the warrant rows, other type 2 securities the stock rows, then
// market 9 the futures rows. Anything else leaves the items empty although firstRow is set, which
// is why LayoutCompactPanel tests the items before it adds status lines.
void BuildCompactLayout(const ExtLayoutInput& in, const CompactWarrantFigures& g, LONG today,
                        ExtPanelLayout* out) {
  out->items.clear();
  out->firstRow = kCompactTop;
  out->rowHeight = 20;
  out->sepHeight = 5;
  const StockInfo& s = *in.stock;
  const CurrQuote& q = in.quote;
  const ExtQuoteInfo& e = in.ext;
  const int m = s.nMarket;
  auto& it = out->items;
  // Gates the amount and the outside and inside volumes: when the amount means nothing for this
  // security, those rows go blank together.
  const bool meaningful = IsAmountMeaningful(&s, &q) != 0;
  // Markets 8 and 9: the matched auction price stands in for an absent last.
  float working = q.fNow;
  // Equal best bid and ask mark the matched price. With no last price, both at 7200 and a previous
  // close of 7000, working is 7200 and pct becomes 200 * 100 / 7000 = 2.86. DeriveExtValues
  // applies the same rule to refLast, so a change here belongs there too.
  if ((m == 8 || m == 9) && working <= kPresent && q.fBuyPrice[0] > kPresent &&
      std::fabs(q.fBuyPrice[0] - q.fSellPrice[0]) < kPresent)
    working = q.fBuyPrice[0];
  // Tests the real last price and not working, so the last-price row stays blank during the
  // auction while the futures change and percentage already show.
  const bool last = q.fNow > kPresent;
  // The previous close must be present before it serves as the divisor below.
  const bool pctShown = working > kPresent && q.fPrevClose > kPresent;
  const float pct = pctShown ? (working - q.fPrevClose) * 100.0f / q.fPrevClose : 0.0f;
  const float amount = meaningful ? q.fAmount : 0.0f;
  auto sides = [&it, &q, meaningful] {
    it.push_back(IntItem("外盘", 6, 0, q.lOutside > 0 && meaningful, q.lOutside));
    it.push_back(IntItem("内盘", 7, 1, q.lInside > 0 && meaningful, q.lInside));
  };
  // Has to be tested before the general type 2 branch, which would otherwise take the warrants and
  // give them stock rows.
  if (s.nType == 2 && m == 32) {
    out->sepHeight = 3;
    PushQuoteRows(it, in, last, pct, pctShown);
    it.push_back(FloatItem("总额", 22, 0, amount > kPresent, amount));
    it.push_back(UnitSize(e));
    it.push_back(Separator());
    // A heading takes an item of its own in column 0, and its value follows as an unlabelled item
    // in column 1.
    it.push_back(Item("权证", 36, 0));
    if (in.info) {
      const ExtStockInfo& x = *in.info;
      const CString ratio = SmartFloatToStr(x.fExerciseRatio, 3);
      // A letter of 'C' and a strike of 50.5 give "认购  50.500/" followed by the ratio text.
      char text[96];
      std::snprintf(text, sizeof text, "%s  %.3f/%s", WarrantKindName(static_cast<char>(x.Reserved251)),
                    static_cast<double>(x.fStrike), static_cast<const char*>(ratio));
      // The text is kept in the layout, which outlives the local buffer, and the item is built
      // from that copy.
      out->texts[0] = text;
      it.push_back(TextItem("", 1, out->texts[0].c_str()));
    } else {
      // Without the extended record the item is still pushed, so the rows below keep their places.
      it.push_back(TextItem("", 1, nullptr));
    }
    it.push_back(FloatItem("对冲值", 2, 0, true, g.delta));
    it.push_back(FloatItem("溢价%", 2, 1, true, g.premiumPct));
    // Effective leverage is the plain leverage scaled by delta: 10 times at a delta of 0.4 shows
    // 4.
    it.push_back(FloatItem("实杠杆", 11, 0, true, g.leverage * g.delta));
    const LONG expiry = in.info ? in.info->lExpiryDate : 0;
    // Dates are yyyymmdd numbers. A missing record gives 0, which hides the row and also keeps
    // SubLongTime from being called with no date.
    it.push_back(IntItem("余日数", 18, 1, expiry > 20100101, expiry > 20100101 ? SubLongTime(expiry, today) : 0));
    it.push_back(Separator());
    it.push_back(Item("价内/价外%", 36, 0));
    it.push_back(FloatItem("", 2, 1, true, g.moneynessPct));
    it.push_back(Item("引伸波幅%", 36, 0));
    // The volatility arrives as a fraction, so 0.35 is shown as 35.
    it.push_back(FloatItem("", 11, 1, true, g.impliedVol * 100.0f));
    it.push_back(Separator());
  } else if (s.nType == 2) {
    PushQuoteRows(it, in, last, pct, pctShown);
    it.push_back(FloatItem("总额", 22, 0, amount > kPresent, amount));
    // Takes the host's average directly, without the fallbacks of DeriveExtValues; if the host
    // sends none, the row is blank.
    const float avg = FloatAt(e, 0);
    it.push_back(FloatItem("均价", 1, 1, last && avg > kPresent, avg));
    const float shares = FloatAt(s, 156);
    // Shares count in units of ten thousand: 1000 of them at a price of 50 make 50 * 1000 * 10000
    // = 500,000,000. Before the first trade the previous close stands in for the price.
    const float value = static_cast<float>((last ? q.fNow : q.fPrevClose) * static_cast<double>(shares) * 10000.0);
    it.push_back(FloatItem("市值", 23, 0, value > kPresent, value));
    it.push_back(FloatItem("量比", 33, 1, last, in.values.volumeRatio));
    sides();
    it.push_back(Separator());
    it.push_back(TextItem("币种", 0, GetCurrencyCode(static_cast<signed char>(e.Head[52]))));
    it.push_back(UnitSize(e));
    // With shares in ten thousands, dividing by shares * 100 gives a percentage at once: a volume
    // of 2,000,000 over 1000 units is 2,000,000 / 100,000 = 20. The guard avoids dividing by a
    // missing share count.
    const float turnover = shares > 0.01f ? static_cast<float>(in.values.volume / (shares * 100.0)) : 0.0f;
    it.push_back(FloatItem("换手", 17, 0, turnover > kPresent, turnover));
    it.push_back(FloatItem("股本", 32, 1, shares > 0.01f, shares));
    const float net = FloatAt(s, 248);
    it.push_back(FloatItem("净资", 9, 0, net > kPresent, net));
    it.push_back(FloatItem("股息", 9, 1, true, FloatAt(s, 244)));
    it.push_back(Separator());
  } else if (m == 9) {
    it.push_back(FloatItem("现价", 1, 0, last, q.fNow));
    it.push_back(PriceItem("今开", 1, 1, q.fOpen));
    // Uses working, so it agrees with the percentage row in the auction, unlike the change in
    // PushQuoteRows.
    it.push_back(FloatItem("涨跌", 2, 0, working > kPresent && q.fPrevClose > kPresent, working - q.fPrevClose));
    it.push_back(PriceItem("最高", 1, 1, q.fHigh));
    it.push_back(FloatItem("涨幅", 3, 0, pctShown, pct));
    it.push_back(PriceItem("最低", 1, 1, q.fLow));
    it.push_back(PriceItem("结算", 1, 0, q.fSettle));
    it.push_back(PriceItem("昨结", 1, 1, FloatAt(e, 4)));
    it.push_back(FloatItem("总量", 31, 0, in.values.volume > 0, static_cast<float>(in.values.volume)));
    it.push_back(FloatItem("总额", 22, 1, amount > kPresent, amount));
    const LONG oi = static_cast<LONG>(q.dwOpenInterest);
    it.push_back(IntItem("持仓", 8, 0, q.fPrevClose > kPresent, oi));
    // Today's open interest less the earlier figure at offset 12: 120000 against 118500 shows
    // 1500. It may be negative, so it is shown unconditionally.
    it.push_back(IntItem("仓差", 8, 1, true, oi - IntAt(e, 12)));
    it.push_back(PriceItem("涨停", 14, 0, FloatAt(e, 53)));
    it.push_back(PriceItem("跌停", 15, 1, FloatAt(e, 57)));
    sides();
    it.push_back(Separator());
  }
}

// A firstRow of 0 is the sign for "nothing to draw", so it is set before the early return and
// raised only once there is a layout.
void HQ_UNIT::LayoutCompactPanel(CDC* dc, PanelPicture* pic, ExtPanelLayout* layout) {
  layout->items.clear();
  layout->firstRow = 0;
  layout->statusY = -1;
  if (m_rcLocal.Height() < 20 || !m_pStock) return;
  ExtStockInfo info{};
  // Besides info, this refreshes the unit's own quote, bookExt and extQuote, which the steps below
  // read, so it has to come first.
  const bool hasInfo = g_pHqDataMgr && g_pHqDataMgr->GetExtQuote(m_pStock, &quote, &bookExt, &extQuote, &info);
  LayoutExtTitle(dc, pic, 6, true);
  pic->HLine(0, m_rcLocal.Width(), 28);
  LayoutOrderPanel(31, FALSE);
  ExtLayoutInput in;
  in.stock = m_pStock;
  in.quote = quote;
  in.ext = extQuote;
  // Points at the local record, so the input must not be kept beyond this call.
  in.info = hasInfo ? &info : nullptr;
  in.values = DeriveExtValues(m_pStock, quote, extQuote);
  in.width = m_rcLocal.Width();
  in.top = kCompactTop;
  CompactWarrantFigures g;
  // The pricing runs for warrants alone, since no other layout reads g; outputs the panel has no
  // row for go into throwaway variables or null.
  if (m_pStock->nType == 2 && m_pStock->nMarket == 32) {
    float price = 0, gamma = 0, theta = 0, vega = 0, rho = 0;
    CalcQQGreeks(m_pStock, &quote, &extQuote, &price, &g.delta, &gamma, &theta, &vega, &rho, &g.impliedVol);
    CalcQQValueInfo(m_pStock, &quote, &extQuote, nullptr, nullptr, &g.premiumPct, &g.leverage,
                    &g.moneynessPct, nullptr, nullptr);
  }
  BuildCompactLayout(in, g, GetServerDate(), layout);
  layout->firstRow = kCompactTop;
  // The market-9 futures rows are followed by the status lines.
  if (m_pStock->nMarket == 9 && !layout->items.empty() && hasInfo) {
    // The futures layout has sixteen items in two columns, so eight rows of 20 and a separator of
    // 5 below 31 end at 196. Another row there means moving this 198.
    layout->statusY = 198;
    LayoutStatusLines(pic, m_rcLocal.Width(), 198, 9, extQuote, info);
  }
}

void HQ_UNIT::DrawCompactPanel(CDC* dc) {
  PanelPicture pic;
  ExtPanelLayout layout;
  LayoutCompactPanel(dc, &pic, &layout);
  // Also protects the lines below, which use m_pStock unchecked: without a security the layout
  // returns with firstRow 0.
  if (!layout.firstRow) return;
  DrawPanelPicture(dc, pic);
  if (pic.markAt.x >= 0) DrawGpMark(dc, m_pStock, pic.markAt.x, pic.markAt.y, 0, 0, m_pView);
  // The security's own number of decimals wins; 0 means it has none and the unit's applies.
  const int decimals = m_pStock->nExtDecimals ? m_pStock->nExtDecimals : m_nDecimals;
  DrawLabelValueList(dc, m_rcLocal.Width() - 1, m_rcLocal.Height(), layout.firstRow,
                     static_cast<int>(layout.items.size()), layout.items.data(), decimals,
                     quote.fPrevClose, layout.rowHeight, layout.sepHeight, FALSE);
}
