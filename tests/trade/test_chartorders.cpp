// The chart-order table at its byte offsets with the trading module's numbering, its limits of
// 100 securities and 50 orders, the reached marks, the position table from position entries, and
// the account text masked for the charts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "extlibs/jelk/jelkrecords.h"
#include "trade/chartorders.h"
#include "trade/handover.h"

namespace {

template <typename T>
T At(const void* p, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(p) + offset, sizeof v);
  return v;
}

int g_next = 0;
int g_calls = 0;
int Number(int code, ChartOrderItem* item, int size, const void*) {
  ++g_calls;
  if (code != kChartOrderPlaced || size != 93) return 0;
  if (item->nNumber == 0) item->nNumber = ++g_next;
  return 1;
}

TEST(ChartOrderTable, OrdersAreNumberedByTheTradingModuleAndLaidOutByteForByte) {
  CChartOrderTable t;
  g_TradeCallbacks.chartOrder = &Number;
  g_next = g_calls = 0;
  ASSERT_EQ(t.Place(1, "600000", kChartOrderSellOpen, 10.5, 300), 0);
  ASSERT_EQ(t.Place(1, "600000", kChartOrderBuyOpen, 9.8, 100), 1);
  EXPECT_EQ(t.Place(1, "600000", kChartOrderBuyOpen, 9.8, 0), -1);
  EXPECT_EQ(t.Place(1, "600000", 1, 9.8, 100), -1);   // not a kind
  const ChartOrderGroup* g = t.Find(1, "600000");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(t.Find(0, "600000"), nullptr);
  EXPECT_EQ(At<int16_t>(g, 0), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(g) + 2, "600000");
  EXPECT_EQ(At<int16_t>(g, 25), 2);
  const char* first = reinterpret_cast<const char*>(g) + 27;
  EXPECT_EQ(first[0], kChartOrderPending);
  EXPECT_EQ(first[1], kChartOrderSellOpen);
  EXPECT_DOUBLE_EQ(At<double>(first, 2), 10.5);
  EXPECT_EQ(At<int32_t>(first, 10), 300);
  EXPECT_EQ(At<int32_t>(first, 14), 1);
  EXPECT_EQ(At<int32_t>(first + 93, 14), 2);
  // A move keeps the number and tells the module again.
  ASSERT_TRUE(t.Move(1, "600000", 0, 10.8));
  EXPECT_EQ(g_calls, 3);
  EXPECT_EQ(At<int32_t>(first, 14), 1);
  EXPECT_FALSE(t.Move(1, "600000", 2, 10.8));
  // Removing the first moves the second up.
  ASSERT_TRUE(t.Remove(1, "600000", 0));
  EXPECT_EQ(At<int16_t>(g, 25), 1);
  EXPECT_EQ(At<int32_t>(first, 14), 2);
  g_TradeCallbacks.chartOrder = nullptr;
}

TEST(ChartOrderTable, FiftyOrdersASecurityAndAHundredSecurities) {
  CChartOrderTable t;
  for (int i = 0; i < 50; ++i) ASSERT_EQ(t.Place(0, "000001", 0, 1.0 + i, 1), i);
  EXPECT_EQ(t.Place(0, "000001", 0, 99.0, 1), -1);
  EXPECT_EQ(At<int32_t>(t.Find(0, "000001"), 27 + 14), 0);   // no module: no number
  for (int i = 1; i < 100; ++i)
    ASSERT_NE(t.Take(0, std::to_string(100000 + i).c_str()), nullptr);
  EXPECT_EQ(t.GroupCount(), 100);
  EXPECT_EQ(t.Take(0, "999999"), nullptr);
  EXPECT_EQ(t.Place(0, "999999", 0, 1.0, 1), -1);
  EXPECT_NE(t.Take(0, "000001"), nullptr);   // one it holds is still found
}

TEST(PositionTable, PositionsOfASecurityAreKeptTogetherWithTheirKinds) {
  JelkPositionRecord e[3] = {};
  std::strcpy(e[0].code, "10009001");
  e[0].market = 8;
  e[0].quantity = 2;
  e[0].cost = 0.0512;
  e[1] = e[0];
  e[1].side = 1;
  e[1].quantity = 5;
  std::strcpy(e[2].code, "10009002");
  e[2].market = 8;
  e[2].quantity = 1;
  CPositionTable t;
  t.Fill(e, 3);
  EXPECT_EQ(t.Count(), 2);
  const PositionTableRecord* r = t.Find(8, "10009001");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(At<int16_t>(r, 25), 2);
  EXPECT_EQ(At<BYTE>(r, 27), kChartOrderBuyOpen);
  EXPECT_DOUBLE_EQ(At<double>(r, 28), 0.0512);
  EXPECT_EQ(At<int32_t>(r, 36), 2);
  EXPECT_EQ(At<BYTE>(r, 40), kChartOrderSellOpen);
  EXPECT_EQ(At<int32_t>(r, 49), 5);
  EXPECT_EQ(t.Find(9, "10009001"), nullptr);
}

TEST(MaskAccountText, AllButTheLastFourCharactersBecomeOneStarEach) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"880001", "**0001"},
      {"12345", "*2345"},
      {"0001", "0001"},
      {"01", "01"},
      {"", ""},
      {"\xD5\xCA\xBA\xC5" "1234", "**1234"},           // two double-byte characters
      {"1\x81\x40" "\xB0\xA1" "23", "*\x81\x40\xB0\xA1" "23"},   // lead bytes 0x81 and 0xB0 kept whole
  };
  for (const Case& k : cases) {
    char text[32];
    std::snprintf(text, sizeof text, "%s", k.in);
    MaskAccountText(text);
    EXPECT_STREQ(k.out, text) << k.in;
  }
  MaskAccountText(nullptr);
}

}  // namespace
