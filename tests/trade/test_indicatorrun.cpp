// The indicator-trading opener of the strategy run windows: refused without a live main window,
// a known security or a name; an indicator's window takes a free slot, keeps the security and
// period, and a second opening of the same indicator reuses its window; the data callback reads
// a slot's strategy figures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "datastore/hqdatamgr.h"
#include "formula/hostcallbacks.h"
#include "platform/docview/winapp.h"
#include "store2_fixture.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_wnd/testapp.h"
#include "trade/strategyrunwnd.h"
#include "trade/strategystore.h"

namespace {

class IndicatorRun : public Store2Test {
 protected:
  static void SetUpTestSuite() { EnsureQApp(); }
  void SetUp() override {
    Store2Test::SetUp();
    ASSERT_TRUE(UseTestResourceLibrary());
    LoadStore({Stock("000001", "平安银行", 0, 10.0f)}, {Stock("600000", "浦发银行", 1, 10.0f)});
    ASSERT_TRUE(main_.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    SetStrategySlotOpener(&OpenStrategyRunWnd);
  }
  void TearDown() override {
    DestroyAllStrategyRunWnds();
    SetStrategySlotOpener(nullptr);
    main_.DestroyWindow();
    Store2Test::TearDown();
  }
  CWnd main_;
};

TEST_F(IndicatorRun, OpensTheIndicatorsWindowForTheSecurityAndPeriod) {
  const int sh = g_pHqDataMgr->GetIndexByMarketCode("600000", 1);
  const int sz = g_pHqDataMgr->GetIndexByMarketCode("000001", 0);
  ASSERT_GE(sh, 0);
  CWnd unmade;
  EXPECT_FALSE(OpenIndicatorRunWnd(nullptr, sh, 4, "KDJ"));
  EXPECT_FALSE(OpenIndicatorRunWnd(&unmade, sh, 4, "KDJ"));
  EXPECT_FALSE(OpenIndicatorRunWnd(&main_, 99999, 4, "KDJ"));
  EXPECT_FALSE(OpenIndicatorRunWnd(&main_, sh, 4, ""));
  EXPECT_FALSE(OpenIndicatorRunWnd(&main_, sh, 4, nullptr));
  for (int i = 0; i < kStrategySlots; ++i) EXPECT_EQ(nullptr, GetStrategyRunWnd(i));

  // A strategy holds slot 0: the indicator takes slot 1.
  ASSERT_TRUE(OpenStrategySlot("均线", 0));
  ASSERT_TRUE(OpenIndicatorRunWnd(&main_, sh, 4, "KDJ"));
  CStrategyRunWnd* w = GetStrategyRunWnd(1);
  ASSERT_NE(nullptr, w);
  EXPECT_EQ("KDJ", w->Name());
  EXPECT_EQ(sh, w->GpIndex());
  EXPECT_EQ(4, w->Period());
  EXPECT_TRUE(w->IsWindowVisible());
  EXPECT_EQ(-1, GetStrategyRunWnd(0)->GpIndex());
  // Again for another security and period: the same window trades them.
  ASSERT_TRUE(OpenIndicatorRunWnd(&main_, sz, 5, "KDJ"));
  EXPECT_EQ(w, GetStrategyRunWnd(1));
  EXPECT_EQ(sz, w->GpIndex());
  EXPECT_EQ(5, w->Period());
  // Every slot taken: refused.
  const char* names[] = {"a", "b", "c", "d", "e", "f"};
  for (const char* n : names) ASSERT_TRUE(OpenStrategySlot(n, 0));
  EXPECT_FALSE(OpenIndicatorRunWnd(&main_, sh, 4, "MACD"));
}

// The quote lists take the securities of the shown run windows, their own and second ones.
TEST_F(IndicatorRun, ShownWindowsGiveTheirSecuritiesToTheQuoteLists) {
  const int sh = g_pHqDataMgr->GetIndexByMarketCode("600000", 1);
  const int sz = g_pHqDataMgr->GetIndexByMarketCode("000001", 0);
  std::vector<const StockInfo*> home, ext;
  CollectRunWndSecurities(&home, &ext);
  EXPECT_TRUE(home.empty());
  ASSERT_TRUE(OpenStrategySlot("均线", 0));   // slot 0, opened hidden, no security of its own
  ASSERT_TRUE(OpenIndicatorRunWnd(&main_, sh, 4, "KDJ"));
  CStrategyRunWnd* w = GetStrategyRunWnd(0);
  ASSERT_NE(nullptr, w);
  w->SetSecondSecurity(sz);
  CollectRunWndSecurities(&home, &ext);
  ASSERT_EQ(1u, home.size());
  EXPECT_EQ(g_pHqDataMgr->GetStockByIndex(sh), home[0]);
  w->ShowWindow(SW_SHOW);
  home.clear();
  CollectRunWndSecurities(&home, &ext);
  ASSERT_EQ(2u, home.size());
  EXPECT_EQ(g_pHqDataMgr->GetStockByIndex(sz), home[0]);
  EXPECT_EQ(g_pHqDataMgr->GetStockByIndex(sh), home[1]);
  EXPECT_TRUE(ext.empty());
}

// Types 90 and 91 for slots 10000 to 10008: the figures of the slot's strategy at +52 of the
// 196-byte record; an empty slot, an unlisted strategy and type 91 answer 0.
TEST_F(IndicatorRun, TheCallbackReadsTheSlotsStrategyFigures) {
  const std::filesystem::path user = m_root + "user/";
  std::filesystem::create_directories(user);
  g_StrategyStore.SetUserDir(user.string().c_str());
  StrategyStoreEntry e{};
  std::strcpy(e.szName, "均线");
  for (int i = 0; i < 12; ++i) e.nFigures[i] = 100 + i;
  ASSERT_TRUE(g_StrategyStore.Put(e));
  ASSERT_TRUE(OpenStrategySlot("其它", 0));   // slot 0: not in the list
  ASSERT_TRUE(OpenStrategySlot("均线", 0));   // slot 1
  char code[] = "000001";
  unsigned char rec[196];
  auto call = [&](short type, DWORD_PTR slot) {
    std::memset(rec, 0x5A, sizeof rec);
    return CalcDataCallBack(code, 0, type, rec, 1, tag_NTime{}, tag_NTime{}, 0, slot);
  };
  EXPECT_EQ(1, call(90, 10001));
  for (int i = 0; i < 12; ++i) {
    int32_t v;
    std::memcpy(&v, rec + 52 + 4 * i, 4);
    EXPECT_EQ(100 + i, v) << i;
  }
  EXPECT_EQ(0, rec[0]);
  EXPECT_EQ(0, rec[100]);
  EXPECT_EQ(0, call(90, 10000));
  EXPECT_EQ(0, call(90, 10002));
  EXPECT_EQ(0, call(90, 10008));
  EXPECT_EQ(0, call(91, 10001));
  g_StrategyStore.SetUserDir("");
}

}  // namespace
