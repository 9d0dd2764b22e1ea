// The T-quote board's columns and figures: the layout by grid width, titles and pages, the cell
// figures with their missing-price texts and colours, the at-the-money strike and tints, the
// month text and the request lists of a page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datastore/hqdatamgr.h"
#include "options/columns/tgridcols.h"
#include "options_fixture.h"

namespace {

TEST(TGridLayout, WidthsGiveUnitsAndVisibleColumns) {
  struct Case {
    int width, unit, visible, first, strikeLeft;
  } cases[] = {
      {1290, 10, 17, 0, 595},   // 1280 pixels of columns
      {1100, 8, 17, 0, 510},    // all need 1024
      {300, 8, 3, 7, 110},      // a third step would end at 302
      {238, 8, 0, 0, 79},       // below three strike widths: nothing
      {5000, 10, 17, 0, 2450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const TGridColumnLayout l = LayoutTGridColumns(c.width);
    EXPECT_EQ(c.unit, l.unit);
    EXPECT_EQ(c.visible, l.visibleCols);
    EXPECT_EQ(c.first, l.firstCol);
    EXPECT_EQ(c.strikeLeft, l.strikeLeft);
    EXPECT_EQ(c.strikeLeft + 10 * c.unit, l.strikeRight);
  }
}

TEST(TGridLayout, ColumnsSitEdgeToEdgeAroundTheStrike) {
  const TGridColumnLayout l = LayoutTGridColumns(1290);
  int w = 0;
  EXPECT_EQ(595, TGridColumnX(l, 8, &w));
  EXPECT_EQ(100, w);
  EXPECT_EQ(525, TGridColumnX(l, 7, &w));   // id 1, factor 7
  EXPECT_EQ(695, TGridColumnX(l, 9, &w));   // id 10
  EXPECT_EQ(5, TGridColumnX(l, 0, &w));     // 595 - 590
  EXPECT_EQ(70, w);
  EXPECT_EQ(1215, TGridColumnX(l, 16, &w));
  EXPECT_EQ(1285, 1215 + w);
  for (int c = 0; c + 1 < kTGridColumns; ++c) {
    int wc = 0;
    const int x = TGridColumnX(l, c, &wc);
    EXPECT_EQ(x + wc, TGridColumnX(l, c + 1, nullptr)) << c;
  }
}

TEST(TGridTitles, PagesMirrorAroundTheStrikeAndCustomSlots) {
  TGridDiyList diy;
  diy.count = 2;
  diy.items[0] = 20;
  diy.items[1] = 9;
  struct Case {
    int id, page;
    BOOL code;
    const char* title;
  } cases[] = {
      {1, 0, 0, "现价"},      {10, 0, 0, "现价"},   {2, 0, 0, "涨幅%"},   {3, 1, 0, "内在价"},
      {15, 1, 0, "波动溢价%"}, {3, 2, 0, "隐波%"},  {4, 2, 0, "Theta"},   {17, 2, 0, "Delta"},
      {9, 3, 0, "行权价"},     {1, 3, 0, "杠杆"},   {11, 3, 0, "隐波%"},  {3, 3, 0, ""},
      {8, 1, 1, "合约代码"},   {17, 3, 1, "合约代码"}, {7, 0, 1, "持仓量"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.title, TGridColumnTitle(c.id, c.page, c.code, diy)) << c.id << "/" << c.page;
  EXPECT_EQ(-1, TGridFigureOf(9, 0, diy));
  EXPECT_EQ(-1, TGridFigureOf(12, 3, diy));   // slot 3 beyond a list of two
}

TEST(TGridTitles, TabCyclesThePages) {
  EXPECT_EQ(3308u, TGridNextPageCommand(0));
  EXPECT_EQ(3309u, TGridNextPageCommand(1));
  EXPECT_EQ(3310u, TGridNextPageCommand(2));
  EXPECT_EQ(3307u, TGridNextPageCommand(3));
}

TGridContract Call(float strike, float last, float prevClose, float s) {
  TGridContract c;
  c.side = 'C';
  c.terms.strike = strike;
  c.terms.ratio = 1;
  c.quote.fNow = last;
  c.quote.fPrevClose = prevClose;
  c.underlyingPrice = s;
  c.decimals = 4;
  return c;
}

TEST(TGridFigures, PricesChangesAndValueFigures) {
  TGridContract c = Call(2.6f, 0.2f, 0.25f, 2.55f);
  TGridCell cell = TGridFigureCell(1, c);
  EXPECT_EQ("-20.00", cell.text);
  EXPECT_EQ(TGridColour::Down, cell.colour);
  EXPECT_EQ(TGridColour::Down, TGridFigureCell(0, c).colour);
  EXPECT_EQ("0.2000", TGridFigureCell(0, c).text);
  // Out of the money: no intrinsic value; the time value is the whole price.
  EXPECT_EQ("--  ", TGridFigureCell(15, c).text);
  EXPECT_EQ("0.2000", TGridFigureCell(19, c).text);
  EXPECT_EQ(TGridColour::Up, TGridFigureCell(19, c).colour);
  // Premium ((0.2 + 2.6) / 2.55 - 1) * 100 = 9.80.
  EXPECT_EQ("9.80", TGridFigureCell(16, c).text);
  // The put of that strike is in the money by 0.05.
  c.side = 'P';
  EXPECT_EQ("0.0500", TGridFigureCell(15, c).text);
  EXPECT_EQ("0.1500", TGridFigureCell(19, c).text);
  // Leverage 2.55 / 0.25; without a last price the previous close stands in.
  c.quote.fNow = 0.25f;
  EXPECT_EQ("10.2", TGridFigureCell(20, c).text);
  c.quote.fNow = 0;
  c.quote.fPrevClose = 0.5f;
  EXPECT_EQ("5.1", TGridFigureCell(20, c).text);
  // Change of 1234.5%: one decimal.
  c = Call(2.6f, 1.2845f, 0.1f, 2.55f);
  EXPECT_EQ("1184.5", TGridFigureCell(1, c).text);
  EXPECT_EQ(TGridColour::Up, TGridFigureCell(1, c).colour);
}

TEST(TGridFigures, MissingFiguresShowDashesOrNothing) {
  TGridContract c = Call(2.6f, 0, 0.25f, 0);
  for (int item : {0, 1, 2, 4, 9}) EXPECT_EQ("--  ", TGridFigureCell(item, c).text) << item;
  // Without an underlying price the figures that need it stay empty; so does the volume of a
  // contract that has not opened.
  for (int item : {7, 15, 16, 19, 20}) EXPECT_TRUE(TGridFigureCell(item, c).empty) << item;
  // Volatility premium only with both volatilities.
  c.impliedVol = 0.3f;
  EXPECT_TRUE(TGridFigureCell(18, c).empty);
  c.volatility = 0.25f;
  EXPECT_EQ("20.00", TGridFigureCell(18, c).text);
  c.impliedVol = 0;
  EXPECT_TRUE(TGridFigureCell(18, c).empty);
  // Greeks by sign: zero in the chart-text colour.
  EXPECT_EQ(TGridColour::ChartText, TGridFigureCell(14, c).colour);
  c.delta = -0.4567f;
  EXPECT_EQ("-0.457", TGridFigureCell(14, c).text);
  EXPECT_EQ(TGridColour::Down, TGridFigureCell(14, c).colour);
}

TEST(TGridStrikes, AtTheMoneyAndTints) {
  EXPECT_FLOAT_EQ(2.5f, TGridAtMoneyStrike({2.4f, 2.5f, 2.6f, 2.7f}, 2.55f));
  EXPECT_FLOAT_EQ(2.6f, TGridAtMoneyStrike({0, 2.4f, 2.5f, 2.6f}, 2.58f));
  EXPECT_FLOAT_EQ(2.7f, TGridAtMoneyStrike({2.4f, 2.5f, 2.7f}, 3.0f));
  // No underlying price: no strike is at the money.
  EXPECT_EQ(0.0f, TGridAtMoneyStrike({2.4f, 2.5f}, 0));
  EXPECT_EQ(0.0f, TGridAtMoneyStrike({}, 2.5f));

  // 2.50 below 2.55: the call half in the money (up), the put half down; 2.60 the reverse.
  EXPECT_EQ(-1, TGridStrikeSide(2.5f, 2.55f));
  EXPECT_TRUE(TGridHalfTintUp(-1, 'C'));
  EXPECT_FALSE(TGridHalfTintUp(-1, 'P'));
  EXPECT_EQ(1, TGridStrikeSide(2.6f, 2.55f));
  EXPECT_FALSE(TGridHalfTintUp(1, 'C'));
  EXPECT_TRUE(TGridHalfTintUp(1, 'P'));
  EXPECT_EQ(0, TGridStrikeSide(2.55f, 2.55f));
  // Without an underlying every strike is above it.
  EXPECT_EQ(1, TGridStrikeSide(2.5f, 0));
}

TEST(TGridMonths, BandText) {
  EXPECT_EQ("2023年06月-A(12天)", TGridMonthText(12306, 20230628, 20230616));
  EXPECT_EQ("2026年03月(0天)", TGridMonthText(2603, 20260325, 20260325));
}

class TGridRequestTest : public OptionsTest {};

TEST_F(TGridRequestTest, UnderlyingFirstThenLeftBeforeRightUpTo80) {
  std::vector<ExtDef> defs;
  std::vector<std::string> codes;
  char code[16];
  for (int i = 0; i < 100; ++i) {
    std::snprintf(code, sizeof code, "1000%04d", i);
    codes.push_back(code);
  }
  for (const std::string& c : codes) defs.push_back({12, 8, c.c_str(), "opt"});
  defs.push_back({3, 47, "IF300", "沪深300"});
  ASSERT_NO_FATAL_FAILURE(LoadMarket(defs));
  std::vector<int> calls(50), puts(50);
  for (int r = 0; r < 50; ++r) {
    std::snprintf(code, sizeof code, "1000%04d", 2 * r);
    calls[r] = Ext(8, code);
    std::snprintf(code, sizeof code, "1000%04d", 2 * r + 1);
    puts[r] = Ext(8, code);
  }
  puts[3] = -1;   // a row without its put
  const int under = Ext(47, "IF300");
  TGridRequest r = CollectTGridRequest(under, calls.data(), puts.data(), 50, 0, 50);
  EXPECT_TRUE(r.quoteHost.empty());
  ASSERT_EQ(80u, r.extHost.size());
  EXPECT_EQ(under, r.extHost[0]);
  EXPECT_EQ(calls[0], r.extHost[1]);
  EXPECT_EQ(puts[0], r.extHost[2]);
  EXPECT_EQ(calls[3], r.extHost[7]);
  EXPECT_EQ(calls[4], r.extHost[8]);
  // The second page of 10 rows, with the Shanghai underlying on the quote host.
  const int etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
  r = CollectTGridRequest(etf, calls.data(), puts.data(), 50, 10, 10);
  EXPECT_EQ(std::vector<int>{etf}, r.quoteHost);
  ASSERT_EQ(20u, r.extHost.size());
  EXPECT_EQ(calls[10], r.extHost[0]);
  EXPECT_EQ(puts[19], r.extHost[19]);
  // Months side by side: month by month over the page's rows, cut at 80 inside the second.
  std::vector<int> calls2(calls.begin() + 25, calls.end()), puts2(puts.begin() + 25, puts.end());
  const int* lefts[] = {calls.data(), calls2.data()};
  const int* rights[] = {puts.data(), puts2.data()};
  r = CollectTGridMonthsRequest(under, lefts, rights, 2, 25, 0, 25);
  ASSERT_EQ(80u, r.extHost.size());
  EXPECT_EQ(puts[24], r.extHost[49]);     // 1 + 25 calls + 24 puts, one put missing
  EXPECT_EQ(calls2[0], r.extHost[50]);
  EXPECT_EQ(puts2[14], r.extHost[79]);
  // Band markers and empty entries name no security.
  int left[2] = {-2, -1}, right[2] = {-2, -1};
  r = CollectTGridRequest(-1, left, right, 2, 0, 0);
  EXPECT_TRUE(r.quoteHost.empty() && r.extHost.empty());
}

}  // namespace
