// The frame's window procedure: the security a companion program names by number, and the outside
// close that counts only once the frame runs.
#include <gtest/gtest.h>

#include <string>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/settings/globalobjects.h"
#include "frame/framewndproc.h"
#include "frame/mainframe.h"
#include "tests/datastore/datastore_fixture.h"

namespace {

class FrameWndProcTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    RegisterProgramMessages(g_ProgramDir);
  }
  void TearDown() override {
    g_bMainFrameCreated = 0;
    g_bForceClose = 0;
    DataStoreTest::TearDown();
  }
};

TEST_F(FrameWndProcTest, AStockNumberNamesItsMarketByItsFirstDigit) {
  LoadStore(MakeRows(0, 5), MakeRows(1, 5));
  const CHqDataMgr* s = g_pHqDataMgr;
  struct Case {
    WPARAM number;
    const char* code;   // null: ignored
    int market;
  } cases[] = {{6000001, "000001", 0}, {7600000, "600000", 1}, {7600004, "600004", 1},
               {8000001, nullptr, 0},  {5999999, nullptr, 0},  {6600000, nullptr, 0},
               {7000001, nullptr, 0},  {6999999, nullptr, 0},  {8000000, nullptr, 0}};
  for (const Case& c : cases) {
    const int i = DecodeOutsideStock(c.number);
    if (!c.code) {
      EXPECT_EQ(-1, i) << c.number;
      continue;
    }
    const StockInfo* info = s->GetStockByIndex(i);
    ASSERT_NE(nullptr, info) << c.number;
    EXPECT_EQ(std::string(c.code), std::string(info->Code, 6)) << c.number;
    EXPECT_EQ(c.market, info->nMarket) << c.number;
  }
}

TEST_F(FrameWndProcTest, AnOutsideCloseBeforeTheFrameRunsIsIgnored) {
  ASSERT_NE(0u, g_uCloseClientMsg);
  CMainFrame frame;
  LRESULT result = 1;
  g_bMainFrameCreated = 0;
  EXPECT_TRUE(frame.HandleFrameMessage(g_uCloseClientMsg, 0, 0, &result));
  EXPECT_TRUE(frame.HandleFrameMessage(g_uCloseAllClientMsg, 0, 0, &result));
  EXPECT_EQ(0, g_bForceClose);
  EXPECT_EQ(0, result);
  // 6419 with 3 sets the intraday mode and ends there.
  EXPECT_TRUE(frame.HandleFrameMessage(6419, 3, 0, &result));
  EXPECT_EQ(0, g_nZstDisplayMode);
  EXPECT_TRUE(frame.HandleFrameMessage(6419, 4, 0, &result));
  EXPECT_EQ(2, g_nZstDisplayMode);
}

}  // namespace
