// The indicator-trading opener of the strategy run windows: refused without a live main window,
// a known security or a name; an indicator's window takes a free slot, keeps the security and
// period, and a second opening of the same indicator reuses its window.
#include <gtest/gtest.h>

#include <filesystem>

#include "datastore/hqdatamgr.h"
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

}  // namespace
