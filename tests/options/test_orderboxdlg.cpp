// The multi-leg order box in an offscreen window through its unit: a strategy handed over on
// 5446 loads into the box (legs' rows, sides, quantities from the volumes, prices from the
// book), leg 1's quantity scales the others, a market price type hides the leg's price box,
// closing turns the sides, and without a trading login "下单" sends nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <memory>
#include <string>

#include "app/util/tradstr.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "options/trading/qqmulwtunit.h"
#include "options/trading/qqorderboxdlg.h"
#include "options_fixture.h"
#include "platform/ctl/ctltest.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/pictures.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "toolkit/dropdownbox.h"
#include "toolkit/skinbutton.h"
#include "units/unitmsg.h"

namespace {

class OrderBoxDlgTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    EnsureQApp();
    UseTestDrawingSettings(1);
    ASSERT_NO_FATAL_FAILURE(LoadEtfContracts({{"10000001", 'C', 2.5f, 2606, 'M', 0.10f, 0.09f},
                                              {"10000002", 'P', 2.5f, 2606, 'M', 0.05f, 0.06f}}));
    etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    SetQuote(etf, 2.55f, 2.5f, 1000);
    for (short& t : g_QQOrderPriceType) t = 0;
    view = std::make_unique<CWnd>();
    ASSERT_TRUE(view->CreateEx(0, AfxRegisterWndClass(0), "box", WS_POPUP | WS_VISIBLE, 0, 0, 420, 200, nullptr, nullptr));
    UnitCreateInfo info;
    info.pView = view.get();
    unit = std::make_unique<QQMULWT_UNIT>(&info);
    ASSERT_TRUE(unit->CreateOrderBox());
    unit->UnitProc(kUmSetSecurity, static_cast<WPARAM>(etf), 0);
    unit->UnitProc(kUmSetRect, MAKELONG(0, 0), MAKELONG(420, 200));
  }
  void TearDown() override {
    unit.reset();
    view.reset();
    g_QQOrderPriceType[0] = 0;
    g_QQOrderPriceType[1] = g_QQOrderPriceType[2] = g_QQOrderPriceType[3] = 1;
    std::memset(&CurQQCl, 0, sizeof CurQQCl);
    OptionsTest::TearDown();
  }
  // A bought call of volume 2 and a sold put of volume 1 as the current strategy, handed over.
  void HandOver() {
    std::memset(&CurQQCl, 0, sizeof CurQQCl);
    CurQQCl.index = etf;
    CurQQCl.legNum = 2;
    CurQQCl.legs[0] = {0, 0, 8, {}, Ext(8, "10000001"), 2};
    CurQQCl.legs[1] = {1, 1, 8, {}, Ext(8, "10000002"), 1};
    unit->UnitProc(5446, 0, 0);
  }
  std::string Text(CDropDownBox* b) { return std::string(static_cast<const char*>(b->GetText())); }
  int etf = -1;
  std::unique_ptr<CWnd> view;
  std::unique_ptr<QQMULWT_UNIT> unit;
};

}  // namespace

TEST_F(OrderBoxDlgTest, AHandedOverStrategyFillsTheBoxAndItsControlsFollowTheUser) {
  CQQOrderBoxDlg* box = unit->Box();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->Box(kIdQuantityFirst + 1)->IsWindowVisible());   // no legs yet
  HandOver();
  EXPECT_EQ(+unit->Strategy().legNum, 2);
  ASSERT_TRUE(box->Box(kIdQuantityFirst + 1)->IsWindowVisible());
  EXPECT_EQ(Text(box->Box(kIdQuantityFirst)), "2");
  EXPECT_EQ(Text(box->Box(kIdQuantityFirst + 1)), "1");
  EXPECT_TRUE(box->Button(kIdBuyFirst)->GetCheck());
  EXPECT_TRUE(box->Button(kIdSellFirst + 1)->GetCheck());
  EXPECT_FALSE(box->Button(kIdSellFirst)->IsWindowEnabled());
  EXPECT_TRUE(box->Button(kIdPlace)->IsWindowVisible());   // with the stock trading host too

  // Leg 1's quantity typed: leg 2 follows (1 / 2 = 0 times 10).
  box->Box(kIdQuantityFirst)->SetEditText("10");
  box->OnBoxEdited(kIdQuantityFirst);
  EXPECT_EQ(Text(box->Box(kIdQuantityFirst + 1)), "0");

  // Mode 1 (market 8): "市价IOC" hides leg 1's price box.
  ASSERT_EQ(box->State().marketMode, 1);
  EXPECT_TRUE(box->Box(kIdPriceFirst)->IsWindowVisible());
  box->OnBoxChosen(kIdPriceTypeFirst, 1);
  EXPECT_FALSE(box->Box(kIdPriceFirst)->IsWindowVisible());
  EXPECT_EQ(g_QQOrderPriceType[0], 1);

  // Closing sells the bought call and buys the sold put.
  box->OnButton(kIdClose);
  EXPECT_TRUE(box->Button(kIdSellFirst)->GetCheck());
  EXPECT_TRUE(box->Button(kIdBuyFirst + 1)->GetCheck());
  EXPECT_FALSE(box->Button(kIdBuyFirst)->IsWindowEnabled());

  // Without a trading login nothing is asked or sent: the funds line says so.
  QelCtlTest::Scope scope;
  box->UpdateStatus();
  EXPECT_EQ(box->StatusText(), "未登录交易");
  box->OnButton(kIdPlace);
  EXPECT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 0);

  const QImage shot = QelTest::RenderWindow(view->GetSafeHwnd());
  EXPECT_FALSE(shot.isNull());
  shot.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../qqorderbox.png"));
}

TEST_F(OrderBoxDlgTest, PlacingWithoutLegsWarns) {
  QelCtlTest::Scope scope;
  unit->Box()->PlaceOrders();
  ASSERT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 1);
  EXPECT_NE(scope.Last(QelCtlTest::Kind::MessageBox)->text.find(reinterpret_cast<const char*>(u8"請在策略交易")), std::string::npos);
}
