// The trading entries of a security's context menu: order-book levels in the command ids for the
// lower and upper rows and the plain modes, the broker's own order program, the batch pair, the
// margin pair, and the rows past the book.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cstdio>

#include "app/editions.h"
#include "app/rightsrecord.h"
#include "app/util/tradstr.h"
#include "tests/platform_wnd/testapp.h"
#include "toolkit/newmenu.h"
#include "trade/modulehost.h"
#include "trade/trademenu.h"

namespace {

struct Entry {
  UINT id;
  std::string text;
};

// The menu's entries, top first, after the trading entries went in front of one own entry (99).
std::vector<Entry> Built(int rowLower, int rowUpper, int plain, BOOL compact, BOOL levelZero) {
  CNewMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenuItem(MF_STRING, 99, "own");
  MarketMenuHasTrade(&menu, rowLower, rowUpper, plain, compact, levelZero);
  std::vector<Entry> out;
  for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
    std::string text;
    menu.GetMenuItemText(i, &text, MF_BYPOSITION);
    out.push_back({menu.GetMenuItemID(static_cast<int>(i)), text});
  }
  return out;
}

std::vector<UINT> Ids(const std::vector<Entry>& entries) {
  std::vector<UINT> ids;
  for (const auto& e : entries) ids.push_back(e.id);
  return ids;
}

class TradeMenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQApp(); }
  void SetUp() override {
    g_QSWTVersion = 0;
    g_HasBatchZQ = 0;
    g_RelatedInfoMenu = 0;
    g_UserRight.bMarginAccount = 0;
    g_QSID[0] = 0;
  }
  void TearDown() override { SetUp(); }
};

TEST_F(TradeMenuTest, LevelsOfRowsAndPlainModes) {
  const struct {
    int lower, upper, plain;
    BOOL levelZero;
    std::vector<UINT> ids;
  } cases[] = {
      // lower half row 0: level 11
      {0, -1, -1, FALSE, {5091, 5121, 5291, 5321, 5333, 99}},
      // upper half row 0: level 1; a lower row wins over an upper one
      {-1, 0, -1, FALSE, {5081, 5111, 5281, 5311, 5333, 99}},
      {9, 4, -1, FALSE, {5100, 5130, 5300, 5330, 5333, 99}},
      // plain: the flash pair at 11 and 1, the ordinary pair at 0; with level zero all at 0
      {-1, -1, 0, FALSE, {5091, 5111, 5280, 5310, 5333, 99}},
      {-1, -1, 0, TRUE, {5080, 5110, 5280, 5310, 5333, 99}},
      // none: the leading entry only
      {-1, -1, -1, FALSE, {5333, 99}},
      // row 10 of the lower half would be level 21, inside the neighbouring ranges: no orders
      {10, -1, -1, FALSE, {5333, 99}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lower << "," << c.upper << "," << c.plain);
    EXPECT_EQ(Ids(Built(c.lower, c.upper, c.plain, FALSE, c.levelZero)), c.ids);
  }
  const auto entries = Built(0, -1, -1, FALSE, FALSE);
  EXPECT_EQ(entries[0].text, ToTradStr("闪电买入\t21"));
  EXPECT_EQ(entries[1].text, ToTradStr("闪电卖出\t23"));
  EXPECT_EQ(entries[2].text, ToTradStr("普通买入\t221"));
  EXPECT_EQ(entries[4].text, ToTradStr("撤单查询\t22"));
}

TEST_F(TradeMenuTest, BrokerOrderProgramAndBatchPair) {
  // With the broker's own order program neither ordinary entry nor the cancel query.
  g_QSWTVersion = 1;
  EXPECT_EQ(Ids(Built(-1, 2, -1, FALSE, FALSE)), (std::vector<UINT>{5083, 5113, 99}));
  EXPECT_EQ(Ids(Built(-1, -1, -1, FALSE, FALSE)), (std::vector<UINT>{99}));
  // The single-account batch pair, between the flash and the ordinary pairs, not when compact.
  g_QSWTVersion = 0;
  g_HasBatchZQ = 1;
  EXPECT_EQ(Ids(Built(-1, 2, -1, FALSE, FALSE)),
            (std::vector<UINT>{5083, 5113, 5423, 5453, 5283, 5313, 5333, 99}));
  EXPECT_EQ(Ids(Built(-1, 2, -1, TRUE, FALSE)),
            (std::vector<UINT>{5083, 5113, 5283, 5313, 5333, 99}));
}

// A margin account of the login answer, or broker 10, gets the margin pair in place of the batch
// pair, not when compact nor with the broker's own order program.
TEST_F(TradeMenuTest, MarginPairForAMarginAccountOrBrokerTen) {
  g_HasBatchZQ = 1;
  for (int margin : {0, 1}) {
    for (const char* broker : {"", "10", "4"}) {
      SCOPED_TRACE(testing::Message() << margin << " " << broker);
      g_UserRight.bMarginAccount = margin;
      std::snprintf(g_QSID, sizeof g_QSID, "%s", broker);
      const bool pair = margin == 1 || std::string(broker) == "10";
      const auto entries = Built(-1, 2, -1, FALSE, FALSE);
      EXPECT_EQ(Ids(entries), pair ? (std::vector<UINT>{5083, 5113, 5183, 5206, 5283, 5313, 5333, 99})
                                   : (std::vector<UINT>{5083, 5113, 5423, 5453, 5283, 5313, 5333, 99}));
      if (pair) {
        EXPECT_EQ(entries[2].text, ToTradStr("闪电融资买入\t211"));
        EXPECT_EQ(entries[3].text, ToTradStr("闪电融券卖出\t233"));
      }
      // Plain mode: the margin pair at level 0.
      if (pair) EXPECT_EQ(Ids(Built(-1, -1, 0, FALSE, FALSE))[2], 5180u);
      EXPECT_EQ(Ids(Built(-1, 2, -1, TRUE, FALSE)), (std::vector<UINT>{5083, 5113, 5283, 5313, 5333, 99}));
    }
  }
  g_UserRight.bMarginAccount = 1;
  g_QSWTVersion = 1;
  EXPECT_EQ(Ids(Built(-1, 2, -1, FALSE, FALSE)), (std::vector<UINT>{5083, 5113, 99}));
}

// The edition's related-information item goes in first, so it stays lowest of the trading items,
// with the broker's own order program too.
TEST_F(TradeMenuTest, RelatedInformationItemWithItsSwitch) {
  g_RelatedInfoMenu = 1;
  const auto entries = Built(-1, 2, -1, FALSE, FALSE);
  EXPECT_EQ(Ids(entries), (std::vector<UINT>{5083, 5113, 5283, 5313, 5333, 5402, 99}));
  EXPECT_EQ(entries[5].text, ToTradStr("相关资讯"));
  EXPECT_EQ(Ids(Built(-1, -1, -1, FALSE, FALSE)), (std::vector<UINT>{5333, 5402, 99}));
  g_QSWTVersion = 1;
  EXPECT_EQ(Ids(Built(-1, -1, -1, FALSE, FALSE)), (std::vector<UINT>{5402, 99}));
}

int CancelNothing(int, const char*) { return 0; }

TEST_F(TradeMenuTest, CancelAllWhenTheTradingHostOffersIt) {
  // Only in plain mode, not compact, and with the trading host's cancel-all entry.
  EXPECT_EQ(Ids(Built(-1, -1, 0, FALSE, FALSE)), (std::vector<UINT>{5091, 5111, 5280, 5310, 5333, 99}));
  g_ModuleEntry.pJelk_CancelAllOf = &CancelNothing;
  const auto plain = Built(-1, -1, 0, FALSE, FALSE);
  EXPECT_EQ(Ids(plain), (std::vector<UINT>{5091, 5111, 5335, 5280, 5310, 5333, 99}));
  EXPECT_EQ(plain[2].text, ToTradStr("一键全撤\t24"));
  EXPECT_EQ(Ids(Built(-1, -1, 0, TRUE, FALSE)), (std::vector<UINT>{5091, 5111, 5280, 5310, 5333, 99}));
  EXPECT_EQ(Ids(Built(0, -1, -1, FALSE, FALSE)), (std::vector<UINT>{5091, 5121, 5291, 5321, 5333, 99}));
  g_ModuleEntry.pJelk_CancelAllOf = nullptr;
}

TEST_F(TradeMenuTest, FlashOrderItemGoesOnTop) {
  CNewMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenuItem(MF_STRING, 99, "own");
  AddFlashOrderItem(&menu);
  AddFlashOrderItem2(&menu);
  ASSERT_EQ(3, menu.GetMenuItemCount());
  std::string text;
  menu.GetMenuItemText(0, &text, MF_BYPOSITION);
  EXPECT_EQ(text, ToTradStr("闪电下单"));
  menu.GetMenuItemText(1, &text, MF_BYPOSITION);
  EXPECT_EQ(text, ToTradStr("闪电下单\t28"));
  EXPECT_EQ(4835u, menu.GetMenuItemID(0));
  EXPECT_EQ(4835u, menu.GetMenuItemID(1));
}

}  // namespace
