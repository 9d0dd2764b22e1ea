// The strategy legs grid over 510050 options: a kind-100 strategy with the underlying's own leg
// shows it bought with Delta 1 and no other greek, an empty book side leaves its volume cell
// empty, the change keeps two decimals, and the current security follows the selected row.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "datastore/hqdatamgr.h"
#include "toolkit/skinscrollbar.h"
#include "options/tquote/qqclgrpunit.h"
#include "options_fixture.h"
#include "tests/common/pictures.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "units/unitmsg.h"

namespace {

class LegsGridTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    EnsureQApp();
    UseTestDrawingSettings(1);
    ASSERT_NO_FATAL_FAILURE(LoadEtfContracts({{"10000001", 'C', 2.5f, 2606, 'M', 0.1005f, 0.1f}}));
    etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    SetQuote(etf, 2.55f, 2.5f, 1000);
    view = std::make_unique<CWnd>();
    ASSERT_TRUE(view->CreateEx(0, AfxRegisterWndClass(0), "legs", WS_POPUP | WS_VISIBLE, 0, 0, 900, 120, nullptr, nullptr));
    UnitCreateInfo info;
    info.pView = view.get();
    unit = std::make_unique<QQCLGRP_UNIT>(&info);
    ASSERT_TRUE(unit->Create(view.get()));
    unit->UnitProc(kUmSetRect, MAKELONG(0, 0), MAKELONG(900, 120));
  }
  void TearDown() override {
    unit.reset();
    view.reset();
    std::memset(&CurQQCl, 0, sizeof CurQQCl);
    OptionsTest::TearDown();
  }
  int etf = -1;
  std::unique_ptr<CWnd> view;
  std::unique_ptr<QQCLGRP_UNIT> unit;
};

}  // namespace

TEST_F(LegsGridTest, ACoveredCallShowsTheUnderlyingAsABoughtLegWithDeltaOne) {
  std::memset(&CurQQCl, 0, sizeof CurQQCl);
  CurQQCl.index = etf;
  CurQQCl.kind = 100;
  CurQQCl.legNum = 2;
  CurQQCl.legs[0] = {1, 0, 8, {}, Ext(8, "10000001"), 1};
  CurQQCl.legs[1] = {0, kLegUnderlying, 1, {}, etf, 10000};
  unit->UnitProc(5446, 0, 0);
  EXPECT_EQ(unit->rowCount, 2);
  EXPECT_EQ(unit->CellText(0, 0, nullptr), "卖出");
  EXPECT_EQ(unit->CellText(1, 0, nullptr), "买入");
  EXPECT_EQ(unit->CellText(1, 3, nullptr), "10000");
  EXPECT_EQ(unit->CellText(1, 10, nullptr), "1.000");
  for (int col : {11, 12, 13, 14}) EXPECT_EQ(unit->CellText(1, col, nullptr), "0.000") << col;
  EXPECT_EQ(unit->CellText(0, 7, nullptr), "");    // no bid volume
  EXPECT_EQ(unit->CellText(0, 5, nullptr), "0.50");   // 0.1005 against 0.1
  EXPECT_EQ(unit->CellText(1, 5, nullptr), "2.00");
  EXPECT_EQ(unit->GetCurrentSecurity(), Ext(8, "10000001"));
  unit->curRow = 1;
  EXPECT_EQ(unit->GetCurrentSecurity(), etf);
  unit->OnKey(VK_DOWN);   // the last row: nothing
  EXPECT_EQ(unit->curRow, 1);
  unit->DrawGrid(nullptr);
  const CRect area(0, 0, 600, 200);
  unit->Layout(view.get(), &area);
  ASSERT_TRUE(unit->vScrollBar && unit->vScrollBar->m_hWnd);
  CRect bar;
  unit->vScrollBar->GetWindowRect(&bar);
  EXPECT_EQ(0, bar.Width()) << "the legs grid has no vertical bar";
}
