// The extended panel's stock layouts: the Hong Kong variants (real-time, Stock Connect with five
// levels or one, delayed), the US stocks and the third board.
#include <cstdio>

#include "app/util/gbtext.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dshelpers.h"
#include "panels/hqextitems.h"
#include "panels/hqunit.h"

using namespace hqext;

namespace {

// Orders at a book level in the side record: buy levels at 64, sell levels at 74.
int OrderCount(const ExtQuoteInfo& e, bool sell, int level) { return U16At(e, (sell ? 74 : 64) + 2 * level); }

// Price x shares (units of 10,000) x 10,000; the previous close stands in for an absent last.
float MarketValue(const CurrQuote& q, float shares) {
  // For example, a last price of 50 and 2,000 units give 50 x 2,000 x 10,000 = 1,000,000,000. The
  // product is formed in double and narrowed once at the end. When both prices are 0 the result is
  // 0, which the callers still show because they pass present as true.
  const float price = q.fNow > kPresent ? q.fNow : q.fPrevClose;
  return static_cast<float>(static_cast<double>(price) * shares * 10000.0);
}

// Appends exactly two items, a price cell and a volume cell, so one level fills one row;
// DelayedItems finds its notice cells by relying on this. Level runs from 0, the best price, to 4
// and indexes the arrays unchecked.
void PushBook(std::vector<LabelValueItem>& it, const CurrQuote& q, const ExtQuoteInfo& e,
              bool sell, int level, bool withPrice) {
  const float price = sell ? q.fSellPrice[level] : q.fBuyPrice[level];
  const DWORD vol = sell ? q.dwSellVol[level] : q.dwBuyVol[level];
  const char* label = sell ? kSellLabels[level] : kBuyLabels[level];
  if (withPrice) {
    // The five 16-bit buy counts take bytes 64 to 73, so the sell counts start at 74 and sell
    // level 4 lies at 82. The count is set even when the price is absent.
    it.push_back(CountedPrice(label, 20, price > kPresent, price, OrderCount(e, sell, level)));
    it.push_back(BookVolume("", 4, vol, true));
  } else {   // a level the layout does not show: its label and dashes
    it.push_back(FloatItem(label, 20, 0, false, 0));
    it.push_back(BookVolume("", 4, 0, true));
  }
}

// The rows from "现价"|"今开" to "市值"|"量比" of the Stock Connect layouts.
void PushConnectQuoteRows(std::vector<LabelValueItem>& it, const ExtLayoutInput& in) {
  // Ten items alternate between columns 0 and 1 and so make five rows. The change values carry
  // their own present flags because zero or a negative number is valid there and a price test
  // would drop it. in.stock must not be null: the share count comes from its byte 156.
  const CurrQuote& q = in.quote;
  const ExtDerivedValues& v = in.values;
  it.push_back(FloatItem("现价", 1, 0, v.lastPresent, q.fNow));
  it.push_back(PriceItem("今开", 1, 1, q.fOpen));
  it.push_back(FloatItem("涨跌", 2, 0, v.changePresent, v.change));
  it.push_back(PriceItem("最高", 1, 1, q.fHigh));
  it.push_back(FloatItem("涨幅", 3, 0, v.changePctPresent, v.changePct));
  it.push_back(PriceItem("最低", 1, 1, q.fLow));
  it.push_back(FloatItem("总量", 31, 0, v.lastPresent, static_cast<float>(v.volume)));
  it.push_back(FloatItem("总额", 22, 1, q.fAmount > kPresent, q.fAmount));
  it.push_back(FloatItem("市值", 23, 0, true, MarketValue(q, FloatAt(*in.stock, 156))));
  it.push_back(FloatItem("量比", 33, 1, v.lastPresent, v.volumeRatio));
}

void PushOuterInner(std::vector<LabelValueItem>& it, const CurrQuote& q) {
  it.push_back(IntItem("外盘", 6, 0, q.lOutside != 0, q.lOutside));
  it.push_back(IntItem("内盘", 7, 1, q.lInside != 0, q.lInside));
}

void PushNominalAndUnit(std::vector<LabelValueItem>& it, const ExtLayoutInput& in) {
  it.push_back(PriceItem("按盘", 1, 0, in.quote.fPrice2));
  // The lot size starts at byte 93, not a multiple of four, so IntAt copies the bytes out. Zero or
  // less counts as absent.
  const LONG unit = IntAt(in.ext, 93);
  it.push_back(IntItem("每手", 18, 1, unit > 0, unit));
}

void RealTimeItems(const ExtLayoutInput& in, ExtPanelLayout* out) {
  const CurrQuote& q = in.quote;
  const ExtDerivedValues& v = in.values;
  auto& it = out->items;
  it.push_back(FloatItem("委比", 3, 0, v.ratioPresent, v.bookRatio));
  it.push_back(IntItem("委差", 18, 1, v.ratioPresent, v.bookDiff));
  it.push_back(Separator());
  // Sell levels run from 4 down to 0 and buy levels from 0 up to 4, so the best prices of both
  // sides meet at the separator.
  for (int level = 4; level >= 0; --level) PushBook(it, q, in.ext, true, level, true);
  it.push_back(Separator());
  for (int level = 0; level < 5; ++level) PushBook(it, q, in.ext, false, level, true);
  it.push_back(Separator());
  it.push_back(FloatItem("现价", 1, 0, v.lastPresent, q.fNow));
  it.push_back(PriceItem("按盘", 1, 1, q.fPrice2));
  it.push_back(FloatItem("涨跌", 2, 0, v.changePresent, v.change));
  it.push_back(PriceItem("今开", 1, 1, q.fOpen));
  it.push_back(FloatItem("涨幅", 3, 0, v.changePctPresent, v.changePct));
  it.push_back(PriceItem("最高", 1, 1, q.fHigh));
  it.push_back(FloatItem("总量", 31, 0, v.lastPresent, static_cast<float>(v.volume)));
  it.push_back(PriceItem("最低", 1, 1, q.fLow));
  it.push_back(FloatItem("市值", 23, 0, true, MarketValue(q, FloatAt(*in.stock, 156))));
  it.push_back(FloatItem("总额", 22, 1, v.lastPresent || q.fAmount > kPresent, q.fAmount));
  PushOuterInner(it, q);
  it.push_back(Separator());
  // The cast makes byte 52 signed, so 0xFF reaches GetCurrencyCode as -1 and not as 255.
  it.push_back(TextItem("币种", 0, GetCurrencyCode(static_cast<signed char>(in.ext.Head[52]))));
  const LONG unit = IntAt(in.ext, 93);
  it.push_back(IntItem("每手", 18, 1, unit > 0, unit));
  it.push_back(Separator());
  const int w = in.width;
  // The rectangles repeat the item order in pixels, with rows of 19 and separators of 5. The ratio
  // row and its separator take 24, five sell rows 95 and a separator 5, which puts the buys at 124
  // and the price row at 224. The array index is the level, so the top row goes to sellRows[4].
  // Adding or removing an item above means changing these offsets too.
  for (int i = 0; i < 5; ++i) out->sellRows[4 - i] = RowRect(w, in.top + 24 + 19 * i, 18);
  for (int i = 0; i < 5; ++i) out->buyRows[i] = RowRect(w, in.top + 124 + 19 * i, 18);
  out->price = RowRect(w, in.top + 224, 18);
}

void ConnectFiveItems(const ExtLayoutInput& in, ExtPanelLayout* out) {
  auto& it = out->items;
  for (int level = 4; level >= 0; --level) PushBook(it, in.quote, in.ext, true, level, true);
  it.push_back(Separator());
  for (int level = 0; level < 5; ++level) PushBook(it, in.quote, in.ext, false, level, true);
  it.push_back(Separator());
  PushConnectQuoteRows(it, in);
  it.push_back(Separator());
  PushNominalAndUnit(it, in);
  it.push_back(Separator());
  // Replaces the 5 that BuildHkLayout set before calling here; the rectangles below are computed
  // with 6.
  out->sepHeight = 6;
  // The rectangles lie on their rows (19 high, 6-px separators from the first row top).
  const int w = in.width, t = in.top;
  for (int i = 0; i < 5; ++i) out->sellRows[4 - i] = RowRect(w, t + 19 * i, 18);
  for (int i = 0; i < 5; ++i) out->buyRows[i] = RowRect(w, t + 95 + 6 + 19 * i, 18);
  out->price = RowRect(w, t + 2 * (95 + 6), 18);
  // A constant, unlike the rectangles: it does not follow in.top or the number of rows above.
  out->quotaY = 357;
  out->quotaCompact = 1;
}

void ConnectOneItems(const ExtLayoutInput& in, ExtPanelLayout* out) {
  const CurrQuote& q = in.quote;
  auto& it = out->items;
  auto dashRow = [&it] {
    it.push_back(FloatItem("", 20, 0, false, 0));
    it.push_back(BookVolume("", 4, 0, true));
  };
  it.push_back(FloatItem("委比", 3, 0, in.values.ratioPresent, in.values.bookRatio));
  it.push_back(IntItem("委差", 18, 1, in.values.ratioPresent, in.values.bookDiff));
  it.push_back(Separator());
  // Blank dash rows keep three rows on each side, with the one real level of each next to the
  // middle separator.
  dashRow();
  dashRow();
  PushBook(it, q, in.ext, true, 0, true);
  it.push_back(Separator());
  PushBook(it, q, in.ext, false, 0, true);
  dashRow();
  dashRow();
  it.push_back(Separator());
  PushConnectQuoteRows(it, in);
  PushOuterInner(it, q);
  it.push_back(Separator());
  PushNominalAndUnit(it, in);
  it.push_back(Separator());
  const int w = in.width, t = in.top;
  // The ratio row and separator take 24 and two dash rows 38, so the sell row starts at 62. It
  // ends at 81, the separator brings the buy row to 86, and two more dash rows and a separator
  // bring the price to 148. Rectangles of the other levels keep what the caller passed in.
  out->sellRows[0] = CRect(3, t + 62, w / 2 - 2, t + 81);
  out->buyRows[0] = CRect(3, t + 86, w / 2 - 2, t + 105);
  out->price = CRect(3, t + 148, w / 2 - 2, t + 166);
  out->quotaY = 321;
  out->quotaCompact = 0;
}

void DelayedItems(const ExtLayoutInput& in, bool canShowExtTrade, ExtPanelLayout* out) {
  const CurrQuote& q = in.quote;
  auto& it = out->items;
  it.push_back(FloatItem("委比", 3, 0, in.values.ratioPresent, in.values.bookRatio));
  it.push_back(IntItem("委差", 18, 1, in.values.ratioPresent, in.values.bookDiff));
  it.push_back(Separator());
  // Just level 0 shows its price and volume; the other four levels keep their labels with dashes.
  for (int level = 4; level >= 0; --level) PushBook(it, q, in.ext, true, level, level == 0);
  it.push_back(Separator());
  for (int level = 0; level < 5; ++level) PushBook(it, q, in.ext, false, level, level == 0);
  it.push_back(Separator());
  PushConnectQuoteRows(it, in);
  PushOuterInner(it, q);
  it.push_back(Separator());
  PushNominalAndUnit(it, in);
  it.push_back(Separator());
  // The notices in the right halves of the empty sell rows (item 4 is "卖五"'s volume).
  auto notice = [&it](int level, const char* text) {
    // Items 0 to 2 are the ratio pair and a separator, and each level adds two items, so level 4
    // maps to item 4, level 3 to 6 and level 2 to 8. The text goes into the empty label of the
    // volume cell. An item inserted before the sell rows would shift the notices onto wrong cells.
    LabelValueItem& r = it[4 + 2 * (4 - level)];
    CopyText(r.Label, sizeof r.Label, text);
  };
  // The refresh notice wins whatever the market. Without it, stocks of market 71 get no notice at
  // all.
  if (canShowExtTrade) {
    notice(4, "点击刷新");
    notice(3, "延时港股");
  } else if (in.stock->nMarket != 71) {
    notice(3, "港股行情");
    notice(2, "延时15分钟");
  }
  const int w = in.width, t = in.top;
  out->sellRows[0] = CRect(3, t + 100, w / 2 - 2, t + 119);
  out->buyRows[0] = CRect(3, t + 124, w / 2 - 2, t + 143);
  out->price = CRect(3, t + 224, w / 2 - 2, t + 242);
}

}  // namespace

HkLayoutKind ChooseHkLayout(bool realTime, const StockInfo* stock, const StockInfo* quota,
                            int fiveLevels, int mustTrade, bool tradeLoggedIn) {
  // The tests run from strongest to weakest: real time wins even with a null stock, then the
  // Connect conditions, then the number of levels. With fiveLevels and mustTrade set, a user who
  // is not logged in gets one level and a logged-in user five.
  if (realTime) return kHkRealTime;
  if (!stock || stock->nMarket != 71 || !quota || quota->cDetail < 0 || quota == stock)
    return kHkDelayed;
  if (!fiveLevels) return kHkConnectOne;
  if (mustTrade && !tradeLoggedIn) return kHkConnectOne;
  return kHkConnectFive;
}

void BuildHkLayout(HkLayoutKind kind, const ExtLayoutInput& in, bool canShowExtTrade,
                   ExtPanelLayout* out) {
  // The shared defaults must come before the switch, since ConnectFiveItems overrides sepHeight.
  // Items are cleared so that out can be reused, but the rectangles are not reset here.
  out->items.clear();
  out->firstRow = in.top;
  out->rowHeight = 19;
  out->sepHeight = 5;
  switch (kind) {
    case kHkRealTime: RealTimeItems(in, out); break;
    case kHkConnectFive: ConnectFiveItems(in, out); break;
    case kHkConnectOne: ConnectOneItems(in, out); break;
    case kHkDelayed: DelayedItems(in, canShowExtTrade, out); break;
  }
}

bool BuildUsLayout(const ExtLayoutInput& in, ExtPanelLayout* out) {
  out->items.clear();
  // Without the extra record the caller gets false and an empty item list, while the row geometry
  // in out stays as it was.
  if (!in.info) return false;
  const CurrQuote& q = in.quote;
  const ExtQuoteInfo& e = in.ext;
  const ExtDerivedValues& v = in.values;
  const StockInfo& s = *in.stock;
  const ExtStockInfo& x = *in.info;
  out->firstRow = in.top;
  out->rowHeight = 20;
  out->sepHeight = 6;
  auto& it = out->items;
  it.push_back(PriceItem("卖一", 20, 0, q.fSellPrice[0]));
  it.push_back(IntItem("", 4, 1, q.dwSellVol[0] != 0, static_cast<LONG>(q.dwSellVol[0])));
  it.push_back(PriceItem("买一", 20, 0, q.fBuyPrice[0]));
  it.push_back(IntItem("", 4, 1, q.dwBuyVol[0] != 0, static_cast<LONG>(q.dwBuyVol[0])));
  it.push_back(Separator());
  it.push_back(FloatItem("现价", 1, 0, v.lastPresent, q.fNow));
  it.push_back(PriceItem("今开", 1, 1, q.fOpen));
  it.push_back(FloatItem("涨跌", 2, 0, v.changePresent, v.change));
  it.push_back(PriceItem("最高", 1, 1, q.fHigh));
  it.push_back(FloatItem("涨幅", 3, 0, v.changePctPresent, v.changePct));
  it.push_back(PriceItem("最低", 1, 1, q.fLow));
  it.push_back(FloatItem("振幅", 17, 0, v.amplitudePresent, v.amplitude));
  it.push_back(IntItem("现量", 4, 1, q.lNowVol != 0, q.lNowVol));
  it.push_back(FloatItem("总量", 31, 0, v.lastPresent, static_cast<float>(v.volume)));
  it.push_back(FloatItem("量比", 33, 1, v.lastPresent, v.volumeRatio));
  PushOuterInner(it, q);
  it.push_back(PriceItem("年高", 9, 0, FloatAt(e, 16)));
  it.push_back(PriceItem("年低", 9, 1, FloatAt(e, 20)));
  it.push_back(Separator());
  const float shares = FloatAt(s, 136);
  it.push_back(FloatItem("市值", 23, 0, true, MarketValue(q, shares)));
  // Scaled from units of 10,000 like the market value, so a stored 2,500 is shown as 25,000,000.
  // The items with a fixed true show zero and negative figures as well, whereas PriceItem hides
  // them.
  it.push_back(FloatItem("资产", 23, 1, true, FloatAt(s, 164) * 10000.0f));
  it.push_back(FloatItem("净资", 9, 0, true, FloatAt(s, 248)));
  it.push_back(FloatItem("股本", 32, 1, true, shares));
  it.push_back(FloatItem("收益", 9, 0, true, FloatAt(s, 160)));
  it.push_back(PriceItem("市盈", 10, 1, FloatAt(x, 58)));
  it.push_back(Separator());
  // Long labels take an item of their own in column 0, and the value follows in column 1 under an
  // empty label. Both must be pushed in this order to share a row.
  it.push_back(Item("贝塔系数", 36, 0));
  it.push_back(FloatItem("", 11, 1, true, FloatAt(x, 54)));
  static const char* const kHoldings[3] = {"内部持股%", "机构持股%", "沽空比例%"};
  for (int i = 0; i < 3; ++i) {
    it.push_back(Item(kHoldings[i], 36, 0));
    // Reads the floats at bytes 62, 66 and 70, in the order of the labels.
    it.push_back(PriceItem("", 11, 1, FloatAt(x, 62 + 4 * i)));
  }
  it.push_back(Separator());
  it.push_back(Item("市场", 36, 0));
  it.push_back(TextItem("", 1, GetMarketName(in.stock)));
  it.push_back(Separator());
  return true;
}

void BuildThirdBoardLayout(const ExtLayoutInput& in, ExtPanelLayout* out) {
  const CurrQuote& q = in.quote;
  const ExtQuoteInfo& e = in.ext;
  const ExtDerivedValues& v = in.values;
  const StockInfo& s = *in.stock;
  out->items.clear();
  out->firstRow = in.top;
  out->rowHeight = 18;
  out->sepHeight = 3;
  auto& it = out->items;
  for (int level = 4; level >= 0; --level) {
    it.push_back(PriceItem(kSellLabels[level], 20, 0, q.fSellPrice[level]));
    // With dashes off, a zero volume gets the no-value mark, not the dash mark of the Hong Kong
    // books.
    it.push_back(BookVolume("", 4, q.dwSellVol[level], false));
  }
  it.push_back(Separator());
  for (int level = 0; level < 5; ++level) {
    it.push_back(PriceItem(kBuyLabels[level], 20, 0, q.fBuyPrice[level]));
    it.push_back(BookVolume("", 4, q.dwBuyVol[level], false));
  }
  it.push_back(Separator());
  // Byte 61 of the side record: no previous close to compare with.
  const bool noPrev = e.Head[61] == 1;
  // The last price does not depend on noPrev; the previous close and both change figures do.
  it.push_back(FloatItem("现价", 1, 0, v.lastPresent, q.fNow));
  it.push_back(FloatItem("昨收", 1, 1, !noPrev && q.fPrevClose > kPresent, q.fPrevClose));
  it.push_back(FloatItem("涨跌", 2, 0, !noPrev && v.changePresent, v.change));
  it.push_back(PriceItem("今开", 1, 1, q.fOpen));
  it.push_back(FloatItem("涨幅", 3, 0, !noPrev && v.changePctPresent, v.changePct));
  it.push_back(PriceItem("最高", 1, 1, q.fHigh));
  it.push_back(FloatItem("总量", 31, 0, v.lastPresent, static_cast<float>(v.volume)));
  it.push_back(PriceItem("最低", 1, 1, q.fLow));
  it.push_back(PriceItem("涨停", 14, 0, FloatAt(e, 53)));
  it.push_back(PriceItem("跌停", 15, 1, FloatAt(e, 57)));
  PushOuterInner(it, q);
  const float circulating = s.fLTAG;
  // A percentage: shares traded x 100 over circulating x 10,000, shortened to one factor of 100.
  // With a unit of 100, volume 5,000 and circulating 2,000 this is 500,000 / 200,000 = 2.5. The
  // test avoids dividing by zero.
  const float turnover = circulating > kPresent
      ? static_cast<float>(s.fVolUnit * v.volume / (circulating * 100.0)) : 0.0f;
  it.push_back(FloatItem("换手", 17, 0, true, turnover));
  it.push_back(FloatItem("总额", 22, 1, q.fAmount > kPresent, q.fAmount));
  it.push_back(FloatItem("股本", 32, 0, true, FloatAt(s, 136)));
  it.push_back(FloatItem("流通", 32, 1, true, circulating));
  it.push_back(Separator());
  char kind[96], state[96];
  GetThirdBoardText(TRUE, in.info, kind, sizeof kind);
  GetThirdBoardText(FALSE, in.info, state, sizeof state);
  // The local buffers end with this call, so the texts are first stored in out and the items are
  // built from those strings. Both must be filled before the TextItem calls below.
  out->texts[0] = kind;
  out->texts[1] = state;
  it.push_back(Item("类型", 36, 0));
  it.push_back(TextItem("", 1, out->texts[0].c_str()));
  it.push_back(Item("状态", 36, 0));
  it.push_back(TextItem("", 1, out->texts[1].c_str()));
  it.push_back(Separator());
}
