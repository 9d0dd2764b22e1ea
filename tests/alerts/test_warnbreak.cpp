// Break prices set in the condition-alert list: an item found by market and code, a new one put
// first and rounded to the decimals, and a full list refused with its message.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/util/appmsgbox.h"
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
