// Break prices set in the condition-alert list: an item found by market and code, a new one put
// first and rounded to the decimals, and a full list refused with its message.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/util/appmsgbox.h"
#include "datastore/basedata/baseloaders.h"
#include "formula/alerts/warnbreak.h"
#include "platform/wnd/msgbox.h"

namespace {

StockInfo Security(const char* code, int market) {
  StockInfo s{};
  std::snprintf(s.Code, sizeof s.Code, "%s", code);
  s.nMarket = (BYTE)market;
  return s;
}

std::vector<std::string> g_boxes;
int Record(HWND, const char* text, const char*, UINT) {
  g_boxes.emplace_back(text);
  return IDOK;
}

TEST(WarnBreak, PricesGoToTheSecuritysItem) {
  WarnRecords w;
  StockInfo a = Security("600000", 1), b = Security("600000", 0);
  ASSERT_TRUE(SetWarnBreakPrice(w, nullptr, &a, 2, 1, 10.126f));
  ASSERT_TRUE(SetWarnBreakPrice(w, nullptr, &b, 3, 2, 9.87654f));   // same code, other market
  ASSERT_TRUE(SetWarnBreakPrice(w, nullptr, &a, 2, 2, 9.994f));
  ASSERT_EQ(2u, w.cond.size());
  EXPECT_EQ(0, FindWarnCondItem(w, 0, "600000"));   // the newest item first
  EXPECT_EQ(1, FindWarnCondItem(w, 1, "600000"));
  EXPECT_EQ(-1, FindWarnCondItem(w, 1, "600001"));
  EXPECT_FLOAT_EQ(10.13f, w.cond[1].fUpPrice);
  EXPECT_FLOAT_EQ(9.99f, w.cond[1].fDownPrice);
  EXPECT_FLOAT_EQ(9.877f, w.cond[0].fDownPrice);
  EXPECT_FLOAT_EQ(0.0f, w.cond[0].fUpPrice);
  EXPECT_FALSE(SetWarnBreakPrice(w, nullptr, &a, 2, 3, 1.0f));
}

TEST(WarnBreak, AFullListTakesNoNewSecurity) {
  WarnRecords w;
  w.cond.resize(kMaxWarnCond);
  for (int i = 0; i < kMaxWarnCond; ++i) {
    std::snprintf(w.cond[(size_t)i].Code, sizeof w.cond[(size_t)i].Code, "%06d", i);
    w.cond[(size_t)i].nMarket = 0;
  }
  g_boxes.clear();
  QelSetMessageBoxHook(&Record);
  StockInfo fresh = Security("600000", 1), held = Security("000007", 0);
  EXPECT_FALSE(SetWarnBreakPrice(w, nullptr, &fresh, 2, 1, 10.0f));
  EXPECT_EQ((size_t)kMaxWarnCond, w.cond.size());
  ASSERT_EQ(1u, g_boxes.size());
  EXPECT_TRUE(SetWarnBreakPrice(w, nullptr, &held, 2, 1, 10.0f));   // a held security still can
  EXPECT_FLOAT_EQ(10.0f, w.cond[7].fUpPrice);
  QelSetMessageBoxHook(nullptr);
}

}  // namespace

// The program's list hands its marked securities to the store's flag byte: a price limit or a
// condition marks, an entry whose limits were cleared does not; other lists are not published.
TEST(WarnBreak, TheProgramsListMarksItsSecuritiesForTheStore) {
  WarnRecords saved = g_Warn;
  g_Warn.cond.clear();
  StockInfo a = Security("600000", 1), b = Security("000001", 0), c = Security("000002", 0),
            other = Security("600000", 0);
  ASSERT_TRUE(SetWarnBreakPrice(g_Warn, nullptr, &a, 2, 1, 10.0f));
  WarnCondItem cond{};
  std::snprintf(cond.Code, sizeof cond.Code, "%s", "000001");
  cond.wTurnover = 500;
  ASSERT_TRUE(InsertWarnCondItem(g_Warn, cond));
  ASSERT_TRUE(SetWarnBreakPrice(g_Warn, nullptr, &c, 2, 2, 0.00001f));   // rounds to 0: no limit
  EXPECT_EQ(1, AlertMarkByte(&a));
  EXPECT_EQ(1, AlertMarkByte(&b));
  EXPECT_EQ(0, AlertMarkByte(&c));
  EXPECT_EQ(0, AlertMarkByte(&other));   // same code, other market
  EXPECT_EQ(0, AlertMarkByte(nullptr));

  g_Warn.cond[(size_t)FindWarnCondItem(g_Warn, 1, "600000")].fUpPrice = 0;
  PublishWarnMarks(g_Warn);
  EXPECT_EQ(0, AlertMarkByte(&a));

  WarnRecords mine;
  ASSERT_TRUE(SetWarnBreakPrice(mine, nullptr, &other, 2, 1, 5.0f));
  EXPECT_EQ(0, AlertMarkByte(&other));
  g_Warn = saved;
  PublishWarnMarks(g_Warn);
}
