// The extended panel's index, one-value-per-row, economic-figure, fund, wealth-product and
// net-value layouts.
#include <cstdio>

#include "datastore/hqdatamgr.h"
#include "datastore/sync/dshelpers.h"
#include "panels/hqextitems.h"
#include "panels/hqunit.h"
#include "app/util/tradstr.h"

using namespace hqext;

// A nonzero value makes BuildFundLayout stop after the date and value rows for markets 35, 36 and
// 59, in the branch that would otherwise add product type and risk level.
int g_bWealthSimpleDisplay = 0;

namespace {

// It has to run before the first row is added, since it clears the list.
void Begin(const ExtLayoutInput& in, ExtPanelLayout* out, int rowHeight, int sepHeight) {
  out->items.clear();
  out->firstRow = in.top;
  out->rowHeight = rowHeight;
  out->sepHeight = sepHeight;
}

// Rows of a label (kind 36) and its value in the right half.
struct Rows {
  // A reference to out->items, not a copy, so a Rows may be created before Begin clears the
  // vector, as BuildFundLayout does. It must not outlive the layout it writes to.
  std::vector<LabelValueItem>& it;
  // Taking the value by copy lets its column be set to 1, so a caller can pass an item built for
  // either side.
  void Add(const char* label, LabelValueItem value) {
    it.push_back(Item(label, 36, 0));
    value.nColumn = 1;
    it.push_back(value);
  }
  void Sep() { it.push_back(Separator()); }
};

void ChangeRows(Rows& r, const ExtLayoutInput& in, bool amplitude) {
  const CurrQuote& q = in.quote;
  const ExtDerivedValues& v = in.values;
  r.Add("现价", FloatItem("", 1, 1, v.lastPresent, q.fNow));
  r.Add("涨跌", FloatItem("", 2, 1, v.changePresent, v.change));
  r.Add("涨幅", FloatItem("", 3, 1, v.changePctPresent, v.changePct));
  if (amplitude) r.Add("振幅", FloatItem("", 3, 1, v.amplitudePresent, v.amplitude));
}
void DayRows(Rows& r, const CurrQuote& q) {
  // The previous close is flagged as present whatever its value.
  r.Add("昨收", FloatItem("", 1, 1, true, q.fPrevClose));
  r.Add("今开", PriceItem("", 1, 1, q.fOpen));
  r.Add("最高", PriceItem("", 1, 1, q.fHigh));
  r.Add("最低", PriceItem("", 1, 1, q.fLow));
}
// The separator is part of this row, so callers end their list with it and add none of their own
// afterwards.
void MarketRow(Rows& r, const StockInfo* s) {
  r.Add("市场", TextItem("", 1, GetMarketName(s)));
  r.Sep();
}
LabelValueItem DateItem(const ExtQuoteInfo& e) { return IntItem("", 24, 1, true, IntAt(e, 97)); }

}  // namespace

void BuildIndexLayout(const ExtLayoutInput& in, bool hkIndex, float northbound, PanelPicture* pic,
                      ExtPanelLayout* out) {
  // The Hong Kong index has lower rows but taller separators. Its 13 rows of 24 and 3 separators
  // of 10 take 342 px below in.top.
  Begin(in, out, hkIndex ? 24 : 26, hkIndex ? 10 : 8);
  const CurrQuote& q = in.quote;
  Rows r{out->items};
  ChangeRows(r, in, true);
  r.Sep();
  DayRows(r, q);
  r.Add("总量", FloatItem("", 31, 1, in.values.lastPresent, static_cast<float>(in.values.volume)));
  r.Add("成交额", FloatItem("", 22, 1, q.fAmount > kPresent, q.fAmount));
  r.Add("抛空额", FloatItem("", 22, 1, FloatAt(in.ext, 88) > kPresent, FloatAt(in.ext, 88)));
  // Buy and sell volume 1 of an index: its advancing and declining constituents.
  if (q.dwBuyVol[0] || q.dwSellVol[0]) {
    // Two 32-bit numbers of up to 10 digits, a slash and the terminator need 22 bytes, so 32 are
    // enough.
    char text[32];
    std::snprintf(text, sizeof text, "%u/%u", q.dwBuyVol[0], q.dwSellVol[0]);
    // The text moves into out because the local buffer ends with this block, while the item is
    // used after it.
    out->texts[0] = text;
    r.Add("涨跌数", TextItem("", 1, out->texts[0].c_str()));
  } else {
    // With both counts at zero the row is kept with a null text, so the rows below it don't move.
    r.Add("涨跌数", TextItem("", 1, nullptr));
  }
  r.Sep();
  MarketRow(r, in.stock);
  // The line below the rows is drawn straight into the picture at fixed heights and not as items.
  // Changing the rows or their heights above means moving 373 and 396 as well.
  if (hkIndex && pic) {
    const int w = in.width;
    pic->Label(3, 373, "北向剩余额度");
    char text[32];
    // The amount is scaled to units of 亿, or 100 million: 5,200,000,000 gives 52.0000亿.
    std::snprintf(text, sizeof text, "%.4f亿", northbound * 1e-8);
    pic->Value(w / 2 + 3, 373, w / 2 - 5, SlotColor(18), ToTradStr(text));
    pic->HLine(0, w, 396);
  }
}

void BuildRowsLayoutA(const ExtLayoutInput& in, ExtPanelLayout* out) {
  Begin(in, out, 30, 8);
  const CurrQuote& q = in.quote;
  Rows r{out->items};
  ChangeRows(r, in, true);
  r.Sep();
  DayRows(r, q);
  r.Sep();
  // Only the first level is used, as prices without volumes.
  r.Add("卖出", PriceItem("", 1, 1, q.fSellPrice[0]));
  r.Add("买入", PriceItem("", 1, 1, q.fBuyPrice[0]));
  r.Sep();
  MarketRow(r, in.stock);
}

void BuildRowsLayoutB(const ExtLayoutInput& in, ExtPanelLayout* out) {
  Begin(in, out, 31, 8);
  const CurrQuote& q = in.quote;
  Rows r{out->items};
  ChangeRows(r, in, true);
  r.Sep();
  DayRows(r, q);
  r.Add("总量", FloatItem("", 31, 1, in.values.lastPresent, static_cast<float>(in.values.volume)));
  r.Add("成交额", FloatItem("", 22, 1, q.fAmount > kPresent, q.fAmount));
  r.Sep();
  MarketRow(r, in.stock);
}

void BuildEconomicLayout(const ExtLayoutInput& in, ExtPanelLayout* out) {
  Begin(in, out, 26, 8);
  const CurrQuote& q = in.quote;
  const ExtDerivedValues& v = in.values;
  Rows r{out->items};
  r.Add("最新日期", DateItem(in.ext));
  r.Add("最新数值", FloatItem("", 1, 1, v.lastPresent, q.fNow));
  r.Sep();
  r.Add("上期数值", PriceItem("", 9, 1, q.fPrevClose));
  r.Add("涨跌", FloatItem("", 2, 1, v.changePresent, v.change));
  r.Add("涨幅", FloatItem("", 3, 1, v.changePctPresent, v.changePct));
  r.Sep();
  MarketRow(r, in.stock);
}

void BuildNetValueLayout(const ExtLayoutInput& in, ExtPanelLayout* out) {
  Begin(in, out, 20, 6);
  const CurrQuote& q = in.quote;
  const ExtDerivedValues& v = in.values;
  // The upper part is laid out in two columns with direct pushes. The Rows at the end appends to
  // the same vector, so the net values follow as full-width rows.
  auto& it = out->items;
  it.push_back(FloatItem("委比", 3, 0, v.ratioPresent, v.bookRatio));
  it.push_back(IntItem("委差", 18, 1, v.ratioPresent, v.bookDiff));
  it.push_back(Separator());
  for (int level = 4; level >= 0; --level) {
    // The price is pushed without looking at the volume beside it.
    it.push_back(PriceItem(kSellLabels[level], 20, 0, q.fSellPrice[level]));
    it.push_back(BookVolume("", 4, q.dwSellVol[level], false));
  }
  it.push_back(Separator());
  for (int level = 0; level < 5; ++level) {
    it.push_back(PriceItem(kBuyLabels[level], 20, 0, q.fBuyPrice[level]));
    it.push_back(BookVolume("", 4, q.dwBuyVol[level], false));
  }
  it.push_back(Separator());
  it.push_back(FloatItem("现价", 1, 0, v.lastPresent, q.fNow));
  it.push_back(PriceItem("昨收", 1, 1, q.fPrevClose));
  it.push_back(FloatItem("涨跌", 2, 0, v.changePresent, v.change));
  it.push_back(PriceItem("最高", 1, 1, q.fHigh));
  it.push_back(FloatItem("涨幅", 3, 0, v.changePctPresent, v.changePct));
  it.push_back(PriceItem("最低", 1, 1, q.fLow));
  it.push_back(FloatItem("总量", 31, 0, v.lastPresent, static_cast<float>(v.volume)));
  it.push_back(PriceItem("今开", 1, 1, q.fOpen));
  it.push_back(Separator());
  Rows r{it};
  r.Add("最新净值", PriceItem("", 13, 1, FloatAt(q, 56)));   // 56 read as a float
  r.Add("累计净值", PriceItem("", 13, 1, q.fPrice2));
  r.Sep();
}

void BuildFundLayout(const ExtLayoutInput& in, const FundTexts& t, bool lcMatch, ExtPanelLayout* out) {
  const CurrQuote& q = in.quote;
  const ExtDerivedValues& v = in.values;
  const int m = in.stock->nMarket;
  // Type 9 swaps the meaning of two quote fields: fNow is the annual yield and fPrice2 the income
  // per 10,000 units, where other funds carry the net value and the accumulated net value.
  const bool money = in.stock->nType == 9;
  Rows r{out->items};
  out->texts[0] = GetFundTypeName(t.productChar);
  // This only defines the shared top rows. Each branch calls Begin first and then head(), because
  // the other order would wipe these rows.
  auto head = [&] {
    r.Add("最新日期", DateItem(in.ext));
    if (money) r.Add("万份收益", PriceItem("", 9, 1, q.fPrice2));
    else r.Add("最新净值", FloatItem("", 1, 1, v.lastPresent, q.fNow));
    r.Sep();
    if (money) r.Add("年化收益率%", FloatItem("", 1, 1, v.lastPresent, q.fNow));
    else r.Add("累计净值", PriceItem("", 9, 1, q.fPrice2));
    r.Add("涨跌", FloatItem("", 2, 1, v.changePresent, v.change));
    r.Add("涨幅", FloatItem("", 3, 1, v.changePctPresent, v.changePct));
    r.Sep();
  };
  // The type and the market decide together. A type-9 fund on market 35 fits neither flag nor the
  // branch for 56 and 57, so it gets the general layout at the end.
  const bool broker = !money && (m == 35 || m == 59);
  const bool moneyShort = money && (m == 36 || m == 58);
  if (broker || moneyShort) {
    Begin(in, out, 23, 8);
    head();
    // head() has already closed its last group with a separator, so the list is complete at this
    // point.
    if ((moneyShort && m == 58) || g_bWealthSimpleDisplay) return;
    r.Add("产品类型", TextItem("", 1, out->texts[0].c_str()));
    r.Add("风险等级", TextItem("", 1, t.risk.c_str()));
    r.Sep();
    return;
  }
  if (!money && (m == 56 || m == 57)) {
    Begin(in, out, 23, 8);
    head();
    // Without a match the product rows are left out and the layout ends after the values.
    if (!lcMatch) return;
    r.Add("产品状态", TextItem("", 1, t.state.c_str()));
    r.Add("产品类型", TextItem("", 1, t.product.c_str()));
    r.Add("投资经理", TextItem("", 1, t.manager.c_str(), 25));
    r.Sep();
    return;
  }
  Begin(in, out, 24, 8);
  head();
  r.Add("基金类型", TextItem("", 1, t.type.c_str()));
  r.Add("产品类型", TextItem("", 1, t.product.c_str()));
  r.Add("基金风格", TextItem("", 1, t.style.c_str(), 28));
  r.Add("基金状态", TextItem("", 1, t.state.c_str()));
  // Type 9 gets a separator here, between the descriptive rows and the figures; for other funds
  // the rows run on.
  if (money) r.Sep();
  // The share count is shown only above kPresent, while the accounts and the inception date below
  // are flagged as present even at zero.
  r.Add("最近份额", FloatItem("", 22, 1, t.shares > kPresent, t.shares));
  r.Add("认购户数", IntItem("", 8, 1, true, t.accounts));
  r.Add("成立日期", IntItem("", 24, 1, true, t.inception));
  r.Add("基金经理", TextItem("", 1, t.manager.c_str(), 25));
  r.Add("基金公司", TextItem("", 1, t.company.c_str()));
  r.Sep();
}
