// The extended panel's contract layouts: options, the futures of markets 42, 23 to 26 and the
// others, the spot commodities, the combinations and the warrants of market 63.
#include <cstdio>
#include <cstring>

#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"
#include "extlibs/umbrel/umbrel.h"
#include "panels/hqextitems.h"
#include "panels/hqunit.h"

using namespace hqext;

namespace {

// Every builder calls this before it pushes anything, because it empties the item list that the
// rows are appended to. The shift moves only the first row down from in.top, so a builder that
// passes one adds the same offset to its own rectangles. The texts, rectangles and panel positions
// of out are left as they are; a builder fills those its layout uses.
void Begin(const ExtLayoutInput& in, ExtPanelLayout* out, int rowHeight, int sepHeight, int shift = 0) {
  out->items.clear();
  out->firstRow = in.top + shift;
  out->rowHeight = rowHeight;
  out->sepHeight = sepHeight;
}

LONG OpenInterest(const CurrQuote& q) { return static_cast<LONG>(q.dwOpenInterest); }
LONG PrevOpenInterest(const ExtQuoteInfo& e) { return IntAt(e, 12); }
// The trade count sits in dwStamp, despite the field's name. It fills the 笔数 row and is the
// divisor in AvgPerTrade.
LONG Trades(const CurrQuote& q) { return static_cast<LONG>(q.dwStamp); }
float PrevSettle(const ExtQuoteInfo& e) { return FloatAt(e, 4); }

// Buy and sell volumes of levels 1-5 (kind 20 | kind 4), sells from level 5; withPrice: a level
// shows its price only when its volume is nonzero.
void PushBook(std::vector<LabelValueItem>& it, const CurrQuote& q, bool priceNeedsVolume,
              int kind1 = 20, int volKind1 = 4) {
  // Index 4 is level 5, so the sells run down to level 1 just above the separator. Only index 0
  // takes kind1 and volKind1; the other four levels keep kinds 20 and 4 whatever the caller
  // passes.
  for (int level = 4; level >= 0; --level) {
    // With priceNeedsVolume set, a sell price of 3.5 with volume 0 is flagged as not shown. The
    // two items are pushed either way, so each level takes the same place in the list and the rows
    // stay in step with the rectangles from BookRects.
    const bool shown = q.fSellPrice[level] > kPresent && (!priceNeedsVolume || q.dwSellVol[level]);
    it.push_back(FloatItem(kSellLabels[level], level ? 20 : kind1, 0, shown, q.fSellPrice[level]));
    it.push_back(BookVolume("", level ? 4 : volKind1, q.dwSellVol[level], false));
  }
  it.push_back(Separator());
  for (int level = 0; level < 5; ++level) {
    const bool shown = q.fBuyPrice[level] > kPresent && (!priceNeedsVolume || q.dwBuyVol[level]);
    it.push_back(FloatItem(kBuyLabels[level], level ? 20 : kind1, 0, shown, q.fBuyPrice[level]));
    it.push_back(BookVolume("", level ? 4 : volKind1, q.dwBuyVol[level], false));
  }
}

// Both items hang on ratioPresent, so the ratio and the difference appear or stay blank together.
// The spot layouts pass in values whose flag SpotRatio has replaced.
void PushRatio(std::vector<LabelValueItem>& it, const ExtDerivedValues& v) {
  it.push_back(FloatItem("委比", 3, 0, v.ratioPresent, v.bookRatio));
  it.push_back(IntItem("委差", 18, 1, v.ratioPresent, v.bookDiff));
}

// The items alternate between column 0 and column 1, which makes three rows: price, change and
// percentage on the left, open, high and low on the right. Inserting a single item here would
// shift every later pair.
void PushLastOpen(std::vector<LabelValueItem>& it, const CurrQuote& q, const ExtDerivedValues& v) {
  it.push_back(FloatItem("现价", 1, 0, v.lastPresent, q.fNow));
  it.push_back(PriceItem("今开", 1, 1, q.fOpen));
  it.push_back(FloatItem("涨跌", 2, 0, v.changePresent, v.change));
  it.push_back(PriceItem("最高", 1, 1, q.fHigh));
  it.push_back(FloatItem("涨幅", 3, 0, v.changePctPresent, v.changePct));
  it.push_back(PriceItem("最低", 1, 1, q.fLow));
}

// Presence follows the last price and not the volume itself, so a volume of 0 is still passed as
// present. The cast to float is exact for whole numbers up to 16,777,216; larger volumes may be
// rounded.
LabelValueItem Volume(const char* label, int column, const ExtDerivedValues& v) {
  return FloatItem(label, 31, column, v.lastPresent, static_cast<float>(v.volume));
}
LabelValueItem Amount(int column, const CurrQuote& q) { return FloatItem("总额", 22, column, q.fAmount > kPresent, q.fAmount); }
// Zero counts as nothing to show, even when the caller passes present as true. Negative numbers
// stay visible, which the difference rows rely on: -120 is shown, 0 is not.
LabelValueItem Count(const char* label, int kind, int column, LONG n, bool present = true) {
  return IntItem(label, kind, column, present && n != 0, n);
}

// Opening and closing volumes, shown with the last price where the amount means something.
void PushOpenClose(std::vector<LabelValueItem>& it, const ExtLayoutInput& in) {
  const CurrQuote& q = in.quote;
  const bool shown = in.values.lastPresent && IsAmountMeaningful(in.stock, &q);
  // The opening and closing volumes together make volume times k. With k = 2, a volume of 1000 and
  // 1200 opened leave 2000 - 1200 = 800 closed; with k = 1, 600 opened leave 400.
  const double k = IsMarketKind80(in.stock->nMarket) ? 2 : 1;
  const LONG closing = static_cast<LONG>(in.values.volume * k - q.lOpenPosVol);
  it.push_back(Count("开仓", 8, 0, q.lOpenPosVol, shown));
  it.push_back(Count("平仓", 8, 1, closing, shown));
}
// The shown flag is an extra gate on top of the zero check in Count. The layouts that call without
// it show both sides whenever they are nonzero.
void PushOuterInner(std::vector<LabelValueItem>& it, const CurrQuote& q, bool shown = true) {
  it.push_back(Count("外盘", 6, 0, q.lOutside, shown));
  it.push_back(Count("内盘", 7, 1, q.lInside, shown));
}
void PushMarket(std::vector<LabelValueItem>& it, const StockInfo* s) {
  it.push_back(Item("市场", 36, 0));
  it.push_back(TextItem("", 1, GetMarketName(s)));
}
// Open interest now minus the previous figure: 5200 against 5000 gives 200, and 5000 against 5200
// gives -200. An unchanged figure gives 0, which Count hides, and without a last price the item is
// not present whatever the difference.
LabelValueItem OiDiff(const char* label, int column, const ExtLayoutInput& in) {
  return Count(label, 8, column, OpenInterest(in.quote) - PrevOpenInterest(in.ext), in.values.lastPresent);
}
LabelValueItem AvgPerTrade(int column, const ExtLayoutInput& in) {
  const LONG n = Trades(in.quote);
  // This test also guards the division below against a trade count of zero. The result is cut to a
  // whole number: 1000 over 300 trades gives 3, while 200 over 300 gives 0, which Count then
  // hides.
  const bool ok = in.values.volume > 0 && n > 0;
  return Count("均量", 6, column, ok ? static_cast<LONG>(in.values.volume / n) : 0, ok);
}

// Book rectangles of five levels from y: sells 5..1, a gap, buys 1..5, a gap, the price.
void BookRects(ExtPanelLayout* out, int width, int y, int step, int height, int gap) {
  // i counts rows from the top while the array is indexed by level, so the top row lands in
  // sellRows[4] and the lowest in sellRows[0]. The step and gap must equal the row and separator
  // heights given to Begin, or the rectangles drift away from the rows they cover.
  for (int i = 0; i < 5; ++i) out->sellRows[4 - i] = RowRect(width, y + step * i, height);
  y += 5 * step + gap;
  for (int i = 0; i < 5; ++i) out->buyRows[i] = RowRect(width, y + step * i, height);
  out->price = RowRect(width, y + 5 * step + gap, height);
}

// The spot layouts: the order-book ratio needs buy volume 1, 0 for an empty book.
ExtDerivedValues SpotRatio(const CurrQuote& q, ExtDerivedValues v) {
  long long total = 0;
  // The sum is kept in 64 bits because ten 32-bit volumes can exceed the 32-bit range.
  for (int i = 0; i < 5; ++i) total += static_cast<long long>(q.dwBuyVol[i]) + q.dwSellVol[i];
  // The flag looks at buy level 1 alone, so a book that holds only sells gets a ratio computed but
  // not shown.
  v.ratioPresent = q.dwBuyVol[0] > 0;
  // The ratio is the difference as a percentage of all ten volumes: a bookDiff of 200 in a total
  // of 1000 gives 20. The test on total keeps an empty book from dividing by zero.
  v.bookRatio = total > 0 ? static_cast<float>(v.bookDiff * 100.0 / static_cast<double>(total)) : 0.0f;
  // v was taken by value, so the caller's in.values keeps its own ratio and only the returned copy
  // carries this one.
  return v;
}

}  // namespace

// The book comes first, so that BookRects can place its rectangles from in.top without knowing
// about the rows below it.
void BuildOptionLayout(const ExtLayoutInput& in, ExtPanelLayout* out) {
  Begin(in, out, 18, 6);
  const CurrQuote& q = in.quote;
  const ExtDerivedValues& v = in.values;
  const int m = in.stock->nMarket;
  auto& it = out->items;
  // A type-3 contract of market 47 shows level 1 in the small font.
  const bool small = in.stock->nType == 3 && m == 47;
  PushBook(it, q, true, small ? 21 : 20, small ? 5 : 4);
  it.push_back(Separator());
  PushLastOpen(it, q, v);
  it.push_back(PriceItem("结算", 1, 0, q.fSettle));
  it.push_back(PriceItem("昨结", 1, 1, PrevSettle(in.ext)));
  it.push_back(Volume("总量", 0, v));
  it.push_back(Amount(1, q));
  it.push_back(Count("持仓", 8, 0, OpenInterest(q)));
  it.push_back(OiDiff("仓差", 1, in));
  it.push_back(PriceItem("涨停", 14, 0, FloatAt(in.ext, 53)));
  it.push_back(PriceItem("跌停", 15, 1, FloatAt(in.ext, 57)));
  it.push_back(Separator());
  // Markets 8 and 9 go without these two rows and their separator, and they are the ones that can
  // get status lines. statusY is a fixed number, so adding rows above it means checking that they
  // still end before it.
  if (m != 8 && m != 9) {
    PushOpenClose(it, in);
    PushOuterInner(it, q);
    it.push_back(Separator());
  }
  // With a row of 18 and a gap of 6, the sells start at 0 from in.top, the buys at 5 * 18 + 6 = 96
  // and the price row at 96 + 90 + 6 = 192. The order panel position below uses the same 192 and
  // has to change with these numbers.
  BookRects(out, in.width, in.top, 18, 18, 6);
  out->orderPanelY = in.top + 192;
  // The option status lines below the rows in a unit taller than 361 px.
  if ((m == 8 || m == 9) && in.height > 361 && in.info) out->statusY = 355;
}

void BuildFuturesRowsLayout(const ExtLayoutInput& in, ExtPanelLayout* out) {
  Begin(in, out, 28, 8);
  const CurrQuote& q = in.quote;
  const ExtDerivedValues& v = in.values;
  auto& it = out->items;
  // Each call makes one full row: a label of kind 36 on the left and the value on the right. The
  // value arrives as a copy, so its column can be forced to 1 here even if a helper built it for
  // column 0.
  auto row = [&it](const char* label, LabelValueItem value) {
    it.push_back(Item(label, 36, 0));
    value.nColumn = 1;
    it.push_back(value);
  };
  row("现价", FloatItem("", 1, 1, v.lastPresent, q.fNow));
  row("涨跌", FloatItem("", 2, 1, v.changePresent, v.change));
  row("涨幅", FloatItem("", 3, 1, v.changePctPresent, v.changePct));
  row("振幅", FloatItem("", 3, 1, v.amplitudePresent, v.amplitude));
  it.push_back(Separator());
  // The previous close is flagged as present whatever its value, while the amount further down
  // must exceed kPresent.
  row("昨收", FloatItem("", 1, 1, true, q.fPrevClose));
  row("今开", PriceItem("", 1, 1, q.fOpen));
  row("最高", PriceItem("", 1, 1, q.fHigh));
  row("最低", PriceItem("", 1, 1, q.fLow));
  row("总量", Volume("", 1, v));
  row("持仓量", Count("", 8, 1, OpenInterest(q)));
  row("成交额", FloatItem("", 22, 1, q.fAmount > kPresent, q.fAmount));
  it.push_back(Separator());
  PushMarket(it, in.stock);
  it.push_back(Separator());
}

void BuildFutures2326Layout(const ExtLayoutInput& in, ExtPanelLayout* out) {
  Begin(in, out, 19, 6);
  const CurrQuote& q = in.quote;
  const ExtDerivedValues& v = in.values;
  auto& it = out->items;
  PushRatio(it, v);
  it.push_back(Separator());
  // Passing false lets a level show its price even when its volume is zero, unlike the option
  // layout.
  PushBook(it, q, false);
  it.push_back(Separator());
  PushLastOpen(it, q, v);
  it.push_back(Count("现量", 4, 0, q.lNowVol));
  it.push_back(FloatItem("振幅", 17, 1, v.amplitudePresent, v.amplitude));
  it.push_back(Volume("总量", 0, v));
  it.push_back(Amount(1, q));
  it.push_back(Count("持仓", 8, 0, OpenInterest(q)));
  it.push_back(OiDiff("仓差", 1, in));
  it.push_back(Separator());
  // The gate is worked out here because PushOuterInner sees only the quote and can't judge whether
  // the amount means anything for this stock.
  PushOuterInner(it, q, v.lastPresent && IsAmountMeaningful(in.stock, &q));
  it.push_back(Separator());
  // The book starts one row and one separator below the top, after the ratio row: 19 + 6 = 25.
  BookRects(out, in.width, in.top + 25, 19, 19, 6);
}

std::string FuturesUnitText(LONG multiplier, const ExtStockInfo* info, LONG today) {
  // Each buffer is one byte longer than its field and starts zeroed, so a field filled to its last
  // byte still ends in a terminator after the copy. sizeof doesn't evaluate its operand, so a null
  // info is fine on this line.
  char unit[sizeof info->Unit + 1] = {}, quoteUnit[sizeof info->Currency + 1] = {};
  if (info) {
    std::memcpy(unit, info->Unit, sizeof info->Unit);
    std::memcpy(quoteUnit, info->Currency, sizeof info->Currency);
  }
  char text[96];
  // A multiplier of 10 with the unit 吨 gives 每手10吨. If the multiplier is not positive or the unit
  // is empty, the text is the pair of fields instead, such as 元/吨; with a null info both are empty
  // and only the slash remains.
  if (multiplier > 0 && unit[0]) std::snprintf(text, sizeof text, "每手%d%s", static_cast<int>(multiplier), unit);
  else std::snprintf(text, sizeof text, "%s/%s", quoteUnit, unit);
  // The text must be copied out here, because the same buffer is reused for the days below.
  std::string s = text;
  // A null info gives 0, which fails the date test below, so no days are added.
  const LONG expiry = info ? info->lExpiryDate : 0;
  // A contract past its expiry has no days left to show.
  if (expiry > 20100101 && SubLongTime(expiry, today) >= 0) {
    // On the expiry day itself the difference is 0, which passes the test above and prints 剩余0天.
    std::snprintf(text, sizeof text, "  剩余%d天", static_cast<int>(SubLongTime(expiry, today)));
    s += text;
  }
  return s;
}

void BuildOtherFuturesLayout(const ExtLayoutInput& in, LONG today, ExtPanelLayout* out) {
  // t equals the firstRow that Begin computes from the shift of 5, so the rectangles at the end
  // line up with the rows.
  const int t = in.top + 5;
  Begin(in, out, 21, 5, 5);
  const CurrQuote& q = in.quote;
  const ExtDerivedValues& v = in.values;
  auto& it = out->items;
  // The string is stored in out, which outlives this call, before its c_str() is handed to a
  // TextItem further down. Changing texts[0] after that point could leave the pointer stale.
  out->texts[0] = FuturesUnitText(in.stock->lDetail112, in.info, today);
  it.push_back(PriceItem("卖出", 21, 0, q.fSellPrice[0]));
  it.push_back(Count("", 5, 1, static_cast<LONG>(q.dwSellVol[0])));
  it.push_back(PriceItem("买入", 21, 0, q.fBuyPrice[0]));
  it.push_back(Count("", 5, 1, static_cast<LONG>(q.dwBuyVol[0])));
  it.push_back(Separator());
  PushLastOpen(it, q, v);
  it.push_back(PriceItem("结算", 1, 0, q.fSettle));
  it.push_back(PriceItem("昨结", 1, 1, PrevSettle(in.ext)));
  it.push_back(Volume("总量", 0, v));
  it.push_back(Amount(1, q));
  it.push_back(FloatItem("振幅", 17, 0, v.amplitudePresent, v.amplitude));
  it.push_back(PriceItem("均价", 1, 1, v.avgPrice));
  it.push_back(Separator());
  it.push_back(Count("持仓", 8, 0, OpenInterest(q)));
  it.push_back(OiDiff("仓差", 1, in));
  it.push_back(Count("现量", 4, 0, q.lNowVol));
  it.push_back(Count("增仓", 8, 1, IntAt(q, 52)));
  it.push_back(Count("笔数", 6, 0, Trades(q)));
  it.push_back(AvgPerTrade(1, in));
  it.push_back(PriceItem("涨停", 1, 0, FloatAt(in.ext, 53)));
  it.push_back(PriceItem("跌停", 1, 1, FloatAt(in.ext, 57)));
  it.push_back(Separator());
  PushOpenClose(it, in);
  PushOuterInner(it, q);
  it.push_back(Separator());
  it.push_back(Item("单位", 36, 0));
  it.push_back(TextItem("", 1, out->texts[0].c_str()));
  PushMarket(it, in.stock);
  it.push_back(Separator());
  const int w = in.width;
  // Sell and buy cover the first two rows of 21, and after the separator of 5 the price starts at
  // 42 + 5 = 47. The rectangles stop 2 px before the middle, so they cover the price column and
  // not the volumes.
  out->sellRows[0] = CRect(3, t, w / 2 - 2, t + 21);
  out->buyRows[0] = CRect(3, t + 21, w / 2 - 2, t + 42);
  out->price = CRect(3, t + 47, w / 2 - 2, t + 68);
  // Six rows of 21 follow the first separator, so the second one spans 47 + 126 = 173 to 178. The
  // order panel is placed at 177, inside that separator; a row added above it moves the target.
  out->orderPanelY = t + 177;
}

void BuildWarrantLayout(const ExtLayoutInput& in, const char* fundText, int height, ExtPanelLayout* out) {
  Begin(in, out, 20, 6);
  const CurrQuote& q = in.quote;
  const ExtDerivedValues& v = in.values;
  auto& it = out->items;
  // A null fundText becomes an empty string, since assigning a null pointer to a std::string is
  // undefined.
  out->texts[0] = fundText ? fundText : "";
  // Levels 5 to 2 get a label and an empty cell, so the book keeps its ten rows. Their quote slots
  // must not be printed as prices, because slot 1 holds the leverage and implied volatility shown
  // further down.
  for (int level = 4; level >= 1; --level) {
    it.push_back(Item(kSellLabels[level], 36, 0));
    it.push_back(Item("", 36, 1));
  }
  it.push_back(PriceItem("卖一", 20, 0, q.fSellPrice[0]));
  it.push_back(Count("", 4, 1, static_cast<LONG>(q.dwSellVol[0])));
  it.push_back(Separator());
  it.push_back(PriceItem("买一", 20, 0, q.fBuyPrice[0]));
  it.push_back(Count("", 4, 1, static_cast<LONG>(q.dwBuyVol[0])));
  for (int level = 1; level < 5; ++level) {
    it.push_back(Item(kBuyLabels[level], 36, 0));
    it.push_back(Item("", 36, 1));
  }
  it.push_back(Separator());
  it.push_back(FloatItem("现价", 1, 0, v.lastPresent, q.fNow));
  it.push_back(PriceItem("昨收", 1, 1, q.fPrevClose));
  it.push_back(FloatItem("涨跌", 2, 0, v.changePresent, v.change));
  it.push_back(PriceItem("最高", 1, 1, q.fHigh));
  it.push_back(FloatItem("涨幅", 3, 0, v.changePctPresent, v.changePct));
  it.push_back(PriceItem("最低", 1, 1, q.fLow));
  it.push_back(FloatItem("振幅", 17, 0, v.amplitudePresent, v.amplitude));
  it.push_back(PriceItem("今开", 1, 1, q.fOpen));
  it.push_back(Volume("总量", 0, v));
  it.push_back(Count("现量", 4, 1, q.lNowVol));
  it.push_back(Separator());
  // Level 2 of the quote carries the leverage (buy) and the implied volatility (sell).
  it.push_back(FloatItem("杠杆", 11, 0, true, q.fBuyPrice[1]));
  it.push_back(FloatItem("隐波%", 11, 1, true, q.fSellPrice[1]));
  it.push_back(Separator());
  it.push_back(Item("", 36, 0));
  it.push_back(TextItem("", 1, out->texts[0].c_str()));
  it.push_back(Separator());
  // The button area is 100 wide and 25 high and ends at the height argument, not at in.height: a
  // height of 600 gives y from 575 to 600.
  out->flashOrder = CRect(3, height - 25, 103, height);
}

void BuildSpotLayout(const ExtLayoutInput& in, int dzVerType, ExtPanelLayout* out) {
  const CurrQuote& q = in.quote;
  // From here on v is the copy with the spot ratio; using in.values in PushRatio instead would
  // bring back the general ratio and its flag.
  const ExtDerivedValues v = SpotRatio(q, in.values);
  const bool sides = v.lastPresent && IsAmountMeaningful(in.stock, &q);
  auto& it = out->items;
  // Market 50 shows one book level and returns from its own branch, so dzVerType has no effect on
  // it.
  if (in.stock->nMarket == 50) {
    Begin(in, out, 24, 5, 5);
    PushRatio(it, v);
    it.push_back(Separator());
    it.push_back(PriceItem("卖出", 20, 0, q.fSellPrice[0]));
    it.push_back(Count("", 4, 1, static_cast<LONG>(q.dwSellVol[0])));
    it.push_back(PriceItem("买入", 20, 0, q.fBuyPrice[0]));
    it.push_back(Count("", 4, 1, static_cast<LONG>(q.dwBuyVol[0])));
    it.push_back(Separator());
    PushLastOpen(it, q, v);
    it.push_back(FloatItem("振幅", 17, 0, v.amplitudePresent, v.amplitude));
    it.push_back(PriceItem("均价", 1, 1, v.avgPrice));
    it.push_back(PriceItem("结算", 1, 0, q.fSettle));
    it.push_back(PriceItem("昨结", 1, 1, PrevSettle(in.ext)));
    it.push_back(Volume("总量", 0, v));
    it.push_back(Amount(1, q));
    it.push_back(Count("订货", 8, 0, OpenInterest(q)));
    it.push_back(OiDiff("仓差", 1, in));
    it.push_back(Count("现量", 4, 0, q.lNowVol));
    it.push_back(Count("增仓", 8, 1, IntAt(q, 52)));
    it.push_back(Separator());
    it.push_back(Count("笔数", 6, 0, Trades(q)));
    it.push_back(AvgPerTrade(1, in));
    PushOuterInner(it, q, sides);
    it.push_back(Separator());
    PushMarket(it, in.stock);
    it.push_back(Separator());
    return;
  }
  Begin(in, out, 19, 7);
  PushRatio(it, v);
  it.push_back(Separator());
  PushBook(it, q, false);
  it.push_back(Separator());
  const LONG oi = OpenInterest(q);
  // dzVerType picks only the block below the book: 1 adds volume ratio and turnover, 2 adds the
  // previous order figure, and other values show settlement prices. Each branch leaves out the
  // last separator, which is pushed once after the chain.
  if (dzVerType == 1) {
    PushLastOpen(it, q, v);
    it.push_back(Volume("总量", 0, v));
    it.push_back(Amount(1, q));
    it.push_back(Count("现量", 4, 0, q.lNowVol));
    it.push_back(FloatItem("量比", 33, 1, v.lastPresent, v.volumeRatio));
    // Turnover is the traded quantity as a percentage of the stock: with a unit of 1, a volume of
    // 500 against 20000 gives 2.5. An oi of 1 or less gives 0, which also avoids dividing by zero,
    // and the item is still flagged as present.
    const float turnover = oi > 1 ? static_cast<float>(in.stock->fVolUnit * v.volume * 100.0 / oi) : 0.0f;
    it.push_back(FloatItem("换手", 17, 0, true, turnover));
    it.push_back(Count("库存", 8, 1, oi));
    PushOuterInner(it, q, sides);
  } else if (dzVerType == 2) {
    it.push_back(FloatItem("现价", 1, 0, v.lastPresent, q.fNow));
    it.push_back(Count("现量", 4, 1, q.lNowVol));
    it.push_back(FloatItem("涨跌", 2, 0, v.changePresent, v.change));
    it.push_back(PriceItem("最高", 1, 1, q.fHigh));
    it.push_back(FloatItem("涨幅", 3, 0, v.changePctPresent, v.changePct));
    it.push_back(PriceItem("最低", 1, 1, q.fLow));
    // In this branch the average price is taken from fSettle, while the market 50 branch uses the
    // derived v.avgPrice.
    it.push_back(PriceItem("均价", 1, 0, q.fSettle));
    it.push_back(PriceItem("今开", 1, 1, q.fOpen));
    it.push_back(FloatItem("振幅", 17, 0, v.amplitudePresent, v.amplitude));
    it.push_back(Amount(1, q));
    it.push_back(Volume("成交量", 0, v));
    it.push_back(Count("订货量", 8, 1, oi));
    it.push_back(Count("前订货", 8, 0, PrevOpenInterest(in.ext)));
    it.push_back(OiDiff("订货差", 1, in));
  } else {
    PushLastOpen(it, q, v);
    it.push_back(Count("现量", 4, 0, q.lNowVol));
    it.push_back(FloatItem("振幅", 17, 1, v.amplitudePresent, v.amplitude));
    it.push_back(PriceItem("结算", 1, 0, q.fSettle));
    it.push_back(PriceItem("昨结", 1, 1, PrevSettle(in.ext)));
    it.push_back(Volume("总量", 0, v));
    it.push_back(Amount(1, q));
    it.push_back(Count("订货量", 8, 0, oi));
    it.push_back(OiDiff("订货差", 1, in));
  }
  it.push_back(Separator());
}

void BuildCombinationLayout(const ExtLayoutInput& in, const VarietyEntry* entry,
                            const char* const legNames[2], ExtPanelLayout* out) {
  Begin(in, out, 22, 6, 5);
  const CurrQuote& q = in.quote;
  const ExtDerivedValues& v = in.values;
  auto& it = out->items;
  // Without an entry the leg texts are not written, the leg rows further down get a null text, and
  // the two spread rectangles are not set.
  if (entry) {
    const BYTE dir[2] = {entry->byValue84, entry->byValue98};
    const char* codes[2] = {entry->Text75, entry->Text89};
    for (int leg = 0; leg < 2; ++leg) {
      char code[10] = {};
      // At most 9 bytes are copied into a zeroed buffer of 10, so the code is terminated even if
      // the field is full.
      std::memcpy(code, codes[leg], 9);
      // Either the whole legNames array or one of its names may be null; the leg then falls back
      // to its code.
      const char* name = legNames && legNames[leg] ? legNames[leg] : code;
      char text[96];
      // A direction of 1 reads as buy and any other value as sell: direction 1 with the name A1
      // gives 买入品种 A1.
      std::snprintf(text, sizeof text, "%s %s", dir[leg] == 1 ? "买入品种" : "卖出品种", name);
      out->texts[leg] = text;
    }
  }
  // Index 0 of the quote is the combination's own book. Indexes 1 and 2 are shown below the texts
  // of the first and second leg, so here they are not deeper levels of one book.
  auto book = [&it, &q](int level, const char* sell, const char* buy) {
    it.push_back(PriceItem(sell, 21, 0, q.fSellPrice[level]));
    it.push_back(Count("", 5, 1, static_cast<LONG>(q.dwSellVol[level])));
    it.push_back(PriceItem(buy, 21, 0, q.fBuyPrice[level]));
    it.push_back(Count("", 5, 1, static_cast<LONG>(q.dwBuyVol[level])));
  };
  book(0, "卖出", "买入");
  it.push_back(Separator());
  PushLastOpen(it, q, v);
  it.push_back(FloatItem("振幅", 17, 0, v.amplitudePresent, v.amplitude));
  it.push_back(PriceItem("均价", 1, 1, v.avgPrice));
  it.push_back(Volume("总量", 0, v));
  it.push_back(Count("现量", 4, 1, q.lNowVol));
  it.push_back(Count("笔数", 6, 0, Trades(q)));
  it.push_back(AvgPerTrade(1, in));
  it.push_back(Separator());
  // The texts were filled at the top of the function, which has to happen before this takes their
  // c_str().
  auto legText = [&it, entry, out](int leg, bool emptyLeft) {
    if (emptyLeft) it.push_back(TextItem("", 0, ""));
    else it.push_back(Item("", 36, 0));
    it.push_back(TextItem("", 1, entry ? out->texts[leg].c_str() : nullptr, 30));
  };
  legText(0, false);
  book(1, "卖价", "买价");
  it.push_back(Separator());
  legText(1, true);
  book(2, "卖价", "买价");
  it.push_back(Separator());
  PushMarket(it, in.stock);
  it.push_back(Separator());
  if (entry) {
    // Both rectangles are 100 wide at the right edge. The second starts 22 lower, which is the row
    // height, so each one sits on its own row of the first book.
    const int t = out->firstRow, w = in.width;
    out->spreadOpen = CRect(w - 100, t, w, t + 20);
    out->spreadClose = CRect(w - 100, t + 22, w, t + 42);
  }
}
