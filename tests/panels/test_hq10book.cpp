// The ten-level order book: building from the snapshot and levels 6-10, the history and its change
// marks, the trends of the side summaries, the average-price marks and the rows' geometry.
#include <gtest/gtest.h>

#include <cstring>

#include "panels/hq10book.h"

namespace {

// A book around 10.00: asks 10.01.., bids 10.00.. down, volumes 100 + level.
TenLevelBook Book(float bestBid = 10.00f, float bestAsk = 10.01f) {
  TenLevelBook b;
  std::memset(&b, 0, sizeof b);
  b.fPrevClose = 9.9f;
  for (int i = 0; i < 10; ++i) {
    b.fBuyPrice[i] = bestBid - 0.01f * i;
    b.fSellPrice[i] = bestAsk + 0.01f * i;
    b.dwBuyVol[i] = 100 + i;
    b.dwSellVol[i] = 200 + i;
  }
  return b;
}

void SetStat(BookLevels6to10* d, int i, float f) { std::memcpy(&d->dwStat[i], &f, 4); }

TEST(TenLevelBook, FiveLevelsAlwaysTenWithLevel2) {
  CurrQuote q = {};
  q.fPrevClose = 9.5f;
  q.fNow = 9.8f;
  for (int i = 0; i < 5; ++i) {
    q.fBuyPrice[i] = 9.8f - 0.01f * i;
    q.dwBuyVol[i] = 10 + i;
    q.fSellPrice[i] = 9.81f + 0.01f * i;
    q.dwSellVol[i] = 20 + i;
  }
  BookLevels6to10 d = {};
  for (int i = 0; i < 5; ++i) {
    d.fBuyPrice[i] = 9.75f - 0.01f * i;
    d.dwBuyVol[i] = 30 + i;
    d.fSellPrice[i] = 9.86f + 0.01f * i;
    d.dwSellVol[i] = 40 + i;
  }
  SetStat(&d, 0, 9.7f);
  SetStat(&d, 1, 9.9f);
  d.dwStat[2] = 5000;
  d.dwStat[3] = 6000;
  const TenLevelBook l1 = MakeTenLevelBook(q, d, false);
  EXPECT_EQ(9.5f, l1.fPrevClose);
  EXPECT_EQ(24u, l1.dwSellVol[4]);
  EXPECT_EQ(0.0f, l1.fBuyPrice[5]);
  EXPECT_EQ(0u, l1.dwTotalBuy);
  EXPECT_EQ(0.0f, l1.fAvgSell);
  const TenLevelBook l2 = MakeTenLevelBook(q, d, true);
  EXPECT_EQ(9.75f, l2.fBuyPrice[5]);
  EXPECT_EQ(44u, l2.dwSellVol[9]);
  EXPECT_EQ(9.7f, l2.fAvgBuy);
  EXPECT_EQ(9.9f, l2.fAvgSell);
  EXPECT_EQ(5000u, l2.dwTotalBuy);
  EXPECT_EQ(6000u, l2.dwTotalSell);
}

TEST(TenLevelHistory, ChangeMarksFollowTheLevelsPrices) {
  Hq10History h;
  h.Seed(Book());
  // Same book: no marks; a new security shows none either.
  EXPECT_EQ(0, ComputeChangeMark(h, true, 0, false).sign);
  TenLevelBook next = Book();
  next.dwSellVol[0] = 250;     // 10.01: 200 -> 250
  next.dwBuyVol[1] = 90;       // 9.99: 101 -> 90
  h.Advance(next);
  ChangeMark up = ComputeChangeMark(h, true, 0, false);
  char text[16];
  FormatChangeMark(up, text, sizeof text);
  EXPECT_STREQ("+50", text);
  FormatChangeMark(ComputeChangeMark(h, false, 1, false), text, sizeof text);
  EXPECT_STREQ("-11", text);
  EXPECT_EQ(0, ComputeChangeMark(h, false, 0, false).sign);   // unchanged volume
  EXPECT_EQ(0, ComputeChangeMark(h, true, 0, true).sign);     // first paint of a security

  // The whole book one tick up: 10.01 becomes the best bid, a price the bid side did not have.
  TenLevelBook moved = Book(10.01f, 10.02f);
  h.Advance(moved);
  ChangeMark fresh = ComputeChangeMark(h, false, 0, false);
  EXPECT_EQ(1, fresh.sign);
  EXPECT_EQ(100u, fresh.amount);   // its whole volume
  // The ask at 10.02 was the old second ask (201) and is now the best ask (200).
  FormatChangeMark(ComputeChangeMark(h, true, 0, false), text, sizeof text);
  EXPECT_STREQ("-1", text);
  // A book whose levels did not change does not move the history.
  h.Advance(moved);
  EXPECT_EQ(1, ComputeChangeMark(h, false, 0, false).sign);
}

TEST(TenLevelHistory, AuctionBooksSuppressTheMarks) {
  Hq10History h;
  TenLevelBook auction = Book(10.00f, 10.00f);
  h.Seed(auction);
  TenLevelBook open = Book(10.00f, 10.01f);
  open.dwBuyVol[0] = 500;
  h.Advance(open);
  EXPECT_TRUE(IsAuctionBook(h.previous));
  for (int level = 0; level < 10; ++level) {
    EXPECT_EQ(0, ComputeChangeMark(h, true, level, false).sign) << level;
    EXPECT_EQ(0, ComputeChangeMark(h, false, level, false).sign) << level;
  }
  // The current book an auction book: a level at a new price gets no mark either.
  Hq10History g;
  g.Seed(Book());
  g.Advance(Book(10.05f, 10.05f));
  EXPECT_EQ(0, ComputeChangeMark(g, false, 0, false).sign);
}

TEST(TenLevelHistory, BestPriceArrowsAndSummaryTrends) {
  Hq10History h;
  h.Seed(Book());
  EXPECT_EQ(0, BestPriceArrow(h, true));
  h.Advance(Book(10.01f, 10.02f));
  EXPECT_EQ(kIconRise, BestPriceArrow(h, true));
  EXPECT_EQ(kIconRise, BestPriceArrow(h, false));
  h.Advance(Book(9.98f, 9.99f));
  EXPECT_EQ(kIconFall, BestPriceArrow(h, false));

  Hq10History t;
  TenLevelBook a = Book();
  a.fAvgBuy = 9.9f;
  a.fAvgSell = 0;      // unknown before: the trend stays 2
  a.dwTotalBuy = 1000;
  a.dwTotalSell = 800;
  t.Seed(a);
  TenLevelBook b = a;
  b.fAvgBuy = 9.95f;
  b.fAvgSell = 10.2f;
  b.dwTotalBuy = 900;
  b.dwTotalSell = 800;
  t.UpdateTrends(b);
  EXPECT_EQ(0, t.trend[kTrendAvgBuy]);
  EXPECT_EQ(2, t.trend[kTrendAvgSell]);
  EXPECT_EQ(1, t.trend[kTrendTotalBuy]);
  EXPECT_EQ(2, t.trend[kTrendTotalSell]);
  b.fAvgBuy = 9.95004f;   // within the tolerance: the trend keeps its value
  t.UpdateTrends(b);
  EXPECT_EQ(0, t.trend[kTrendAvgBuy]);
  t.Seed(b);              // another security
  EXPECT_EQ(2, t.trend[kTrendTotalBuy]);
}

TEST(TenLevelGeometry, RowsLinesSummariesAndBars) {
  const int y0 = 29;
  const std::vector<Hq10Row> rows = LayoutBookRows(y0);
  ASSERT_EQ(20u, rows.size());
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(rows[i].ask);
    EXPECT_EQ(9 - i, rows[i].level);   // 卖十 at the top
    EXPECT_EQ(y0 + 18 * i, rows[i].y);
    EXPECT_FALSE(rows[10 + i].ask);
    EXPECT_EQ(i, rows[10 + i].level);  // 买一 first
    EXPECT_EQ(y0 + 181 + 18 * i, rows[10 + i].y);
  }
  EXPECT_EQ(y0 + 179, BookMidLineY(y0, false));
  EXPECT_EQ(y0 + 180, BookMidLineY(y0, true));
  EXPECT_EQ(y0 + 360, BookEndLineY(y0));
  EXPECT_EQ(y0 + 362, SellSummaryY(y0));
  EXPECT_EQ(y0 + 380, BuySummaryY(y0));

  const Hq10Columns c = BookColumns(200, false);
  EXPECT_EQ(32, c.priceX);
  EXPECT_EQ(63, c.priceW);
  EXPECT_EQ(133, c.volX);
  EXPECT_EQ(63, c.volW);
  EXPECT_EQ(91, c.shiftedVolX);
  EXPECT_EQ(99, BookColumns(200, true).shiftedVolX);

  // Bars scale by the largest volume; from 100000 on the room narrows by 18 px.
  EXPECT_EQ(86, BookBarRoom(200, 99999));
  EXPECT_EQ(68, BookBarRoom(200, 100000));
  EXPECT_EQ(136, BookBarEnd(200, 99999, 99999));
  EXPECT_EQ(118, BookBarEnd(200, 100000, 100000));
  EXPECT_EQ(50, BookBarEnd(200, 1, 4000000000u));   // no overflow of room x volume
  EXPECT_EQ(68 + 50, BookBarEnd(200, 4000000000u, 4000000000u));
  TenLevelBook b = Book();
  b.dwBuyVol[7] = 123456;
  EXPECT_EQ(123456u, LargestVolume(b));
}

TEST(TenLevelMarks, AveragePriceIcons) {
  TenLevelBook b = Book();   // bids 10.00 .. 9.91, asks 10.01 .. 10.10
  b.fAvgBuy = 9.97f;
  b.fAvgSell = 10.05f;
  EXPECT_EQ(kIconAvgAt, AveragePriceIcon(b, false, 3, b.fBuyPrice[3]));
  EXPECT_EQ(9115, AveragePriceIcon(b, true, 4, b.fSellPrice[4]));
  EXPECT_EQ(0, AveragePriceIcon(b, false, 9, b.fBuyPrice[9]));
  // Beyond level 10: within one book depth (2 x bid10 - bid1 = 9.82) or farther.
  b.fAvgBuy = 9.85f;
  EXPECT_EQ(9113, AveragePriceIcon(b, false, 9, b.fBuyPrice[9]));
  b.fAvgBuy = 9.5f;
  EXPECT_EQ(9114, AveragePriceIcon(b, false, 9, b.fBuyPrice[9]));
  EXPECT_EQ(0, AveragePriceIcon(b, false, 8, b.fBuyPrice[8]));
  b.fAvgSell = 10.15f;   // 2 x ask10 - ask1 = 10.19
  EXPECT_EQ(9116, AveragePriceIcon(b, true, 9, b.fSellPrice[9]));
  b.fAvgSell = 10.5f;
  EXPECT_EQ(9117, AveragePriceIcon(b, true, 9, b.fSellPrice[9]));
  // Without side summaries (no level-2 book) the zero averages mark nothing.
  TenLevelBook plain = Book();
  EXPECT_EQ(0, AveragePriceIcon(plain, false, 9, plain.fBuyPrice[9]));
  EXPECT_EQ(0, AveragePriceIcon(plain, true, 9, plain.fSellPrice[9]));
}

TEST(TenLevelMarks, OwnOrdersAtAPrice) {
  const OwnOrder orders[] = {
      {1, "600000", 0, 10.00f, 500, 100},   // 4 lots open
      {1, "600000", 0, 10.00f, 300, 300},   // filled
      {1, "600000", 1, 10.00f, 200, 0},     // 2 lots to sell
      {1, "600000", 0, 10.01f, 900, 0},     // another price
      {0, "600000", 0, 10.00f, 900, 0},     // another market
      {1, "600000", 0, 10.00f, 100, -5},    // a broken fill count
  };
  double buy = 0, sell = 0;
  SumOwnOrders(orders, 6, 1, "600000", 10.00f, 100, &buy, &sell);
  EXPECT_DOUBLE_EQ(4.0, buy);
  EXPECT_DOUBLE_EQ(2.0, sell);
}

// The trading host's 140-byte record read at its offsets; codes compare whole, so two option
// contracts sharing their first six characters stay apart.
TEST(TenLevelMarks, OwnOrdersFromTheHostRecords) {
  auto record = [](int16_t market, const char* code, int16_t side, float price, int32_t filled,
                   int32_t ordered) {
    JelkOrderRecord r;
    std::memset(&r, 0, sizeof r);
    unsigned char* b = reinterpret_cast<unsigned char*>(&r);
    std::memcpy(b + 99, &market, 2);
    std::memcpy(b + 101, code, std::strlen(code));
    std::memcpy(b + 110, &side, 2);
    std::memcpy(b + 124, &price, 4);
    std::memcpy(b + 132, &filled, 4);
    std::memcpy(b + 136, &ordered, 4);
    return r;
  };
  const JelkOrderRecord host[] = {
      record(8, "10009001", 1, 0.25f, 3, 13),
      record(8, "10009002", 1, 0.25f, 0, 40),
      record(8, "10009001", 0, 0.25f, 0, 1),
  };
  OwnOrder orders[3];
  for (int i = 0; i < 3; ++i) orders[i] = OwnOrderOf(host[i]);
  EXPECT_EQ(8, orders[0].market);
  EXPECT_STREQ("10009001", orders[0].code);
  EXPECT_EQ(1, orders[0].side);
  double buy = 0, sell = 0;
  SumOwnOrders(orders, 3, 8, "10009001", 0.25f, 1, &buy, &sell);
  EXPECT_DOUBLE_EQ(1.0, buy);
  EXPECT_DOUBLE_EQ(10.0, sell);
}

TEST(TenLevelMarks, OwnOrderTextsAboveHalfALot) {
  struct Case {
    double buy, sell;
    bool shown;
    const char* buyText;
    const char* sellText;
  } cases[] = {
      {0.5, 0.503, false, "", ""},   // neither above 0.503 lots
      {0.504, 0, true, "(1)", ""},
      {0, 2.4, true, "", "(2)"},
      {0.3, 7, true, "", "(7)"},     // each side by its own sum: no "(0)"
      {3, 0.5, true, "(3)", ""},
  };
  for (const Case& c : cases) {
    char b[16], s[16];
    EXPECT_EQ(c.shown, OwnOrderTexts(c.buy, c.sell, b, s, sizeof b)) << c.buy << " " << c.sell;
    EXPECT_STREQ(c.buyText, b);
    EXPECT_STREQ(c.sellText, s);
  }
}

}  // namespace

#include "panels/hq10unit.h"

namespace {

TEST(TenLevelMarks, DoubleClickCommandsByLevel) {
  RECT sell[10], buy[10];
  for (int k = 0; k < 10; ++k) {
    const int ySell = 29 + 18 * (9 - k), yBuy = 29 + 181 + 18 * k;   // the rows' price cells
    sell[k] = {3, ySell + 2, 96, ySell + 16};
    buy[k] = {3, yBuy + 2, 96, yBuy + 16};
  }
  // Buy at the ask of 卖k (order level 10 + k), sell at the bid of 买k (level k).
  EXPECT_EQ(5091, BookCommandAt({10, 29 + 162 + 5}, sell, buy));   // 卖一
  EXPECT_EQ(5100, BookCommandAt({10, 29 + 5}, sell, buy));         // 卖十
  EXPECT_EQ(5111, BookCommandAt({10, 29 + 181 + 5}, sell, buy));   // 买一
  EXPECT_EQ(5114, BookCommandAt({95, 29 + 181 + 54 + 15}, sell, buy));
  EXPECT_EQ(0, BookCommandAt({96, 29 + 181 + 5}, sell, buy));      // right of the price cell
  EXPECT_EQ(0, BookCommandAt({10, 29 + 179}, sell, buy));          // the line between the sides
}

}  // namespace

namespace {

TEST(TenLevelHongKong, ListItemsCountsAndRatio) {
  TenLevelBook b = Book();   // bids 100..109, asks 200..209
  b.fNow = 10.0f;
  b.fSellPrice[9] = 0;       // an empty level: no price
  b.dwBuyVol[9] = 0;         // and no volume
  ExtQuoteInfo ext;
  std::memset(&ext, 0, sizeof ext);
  const uint16_t bid1 = 7, ask10 = 9;
  std::memcpy(reinterpret_cast<BYTE*>(&ext) + 64, &bid1, 2);
  std::memcpy(reinterpret_cast<BYTE*>(&ext) + 123 + 8, &ask10, 2);
  LabelValueItem items[kHkBookItems];
  ASSERT_EQ(44, BuildHkBookItems(b, ext, items));
  EXPECT_STREQ("卖十", items[0].Label);
  EXPECT_EQ(20, items[0].nKind);
  EXPECT_EQ(9, items[0].GetInt());                        // its order count
  DWORD bits;
  float f = items[0].GetFloat();
  std::memcpy(&bits, &f, 4);
  EXPECT_EQ(kNoValueMark, bits);                          // no price at that level
  EXPECT_STREQ("卖一", items[18].Label);
  EXPECT_EQ(0, items[20].nKind);                          // the line between the sides
  EXPECT_STREQ("买一", items[21].Label);
  EXPECT_EQ(7, items[21].GetInt());
  EXPECT_EQ(100, items[22].GetInt());
  EXPECT_EQ(static_cast<LONG>(kDashValueMark), items[40].GetInt());   // 买十 without volume
  EXPECT_EQ(0, items[41].nKind);
  EXPECT_STREQ("委比", items[42].Label);
  // Bids 100..108 (936), asks 200..209 (2045): (936 - 2045) / 2981.
  EXPECT_NEAR(100.0 * -1109 / 2981, items[42].GetFloat(), 1e-4);
  EXPECT_EQ(-1109, items[43].GetInt());
  b.fNow = 0;   // no last price: the ratio rows are left out
  EXPECT_EQ(42, BuildHkBookItems(b, ext, items));
}

}  // namespace
