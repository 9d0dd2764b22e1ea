// The chart-order confirmation (1056) and the outside order program dialog (737) from the
// resource library: their texts, the quantity and the refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "app/util/tradstr.h"
#include "datastore/stockrecs.h"
#include "platform/ctl/ctltest.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_wnd/testapp.h"
#include "trade/lineorderdlg.h"

namespace {

using QelCtlTest::Press;
using QelCtlTest::Scope;

class TradeDlgTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQApp(); }
  void SetUp() override { ASSERT_TRUE(UseTestResourceLibrary()) << QelLastModuleError(); }
};

TEST_F(TradeDlgTest, LineOrderTakesAWholePositiveNumberOfLots) {
  StockInfo sec{};
  std::strcpy(sec.Code, "IF2601");
  std::strcpy(sec.Name, "沪深2601");
  EXPECT_STREQ(CLineOrderDlg::Describe(&sec, 2), "沪深2601(IF2601) 卖出开仓");
  EXPECT_STREQ(CLineOrderDlg::Describe(&sec, 9), "沪深2601(IF2601) ");
  Scope scope;
  scope.AnswerBox(u8"请输入正确的下单数量", IDOK);
  scope.AnswerDialog(CLineOrderDlg::IDD, [&](CWnd* w) {
    CString text;
    w->GetWindowText(text);
    EXPECT_STREQ(text, ToTradStr("画线下单确认"));
    w->GetDlgItemText(CLineOrderDlg::kText, text);
    EXPECT_STREQ(text, ToTradStr("沪深2601(IF2601) 买入开仓"));
    for (const char* bad : {"0", "", "-3", "1000000"}) {
      w->SetDlgItemText(CLineOrderDlg::kLots, bad);
      Press(w, IDOK);
      EXPECT_TRUE(w->IsWindowVisible()) << bad;   // refused, still open
    }
    w->SetDlgItemText(CLineOrderDlg::kLots, "12");
    Press(w, IDOK);
  });
  CLineOrderDlg dlg(nullptr, &sec, 1);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_nLots, 12);
  EXPECT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 4);
}

TEST_F(TradeDlgTest, ExternItemNeedsBothFields) {
  Scope scope;
  scope.AnswerBox(u8"请填写完整", IDOK);
  scope.AnswerDialog(CExternItemDlg::IDD, [&](CWnd* w) {
    CString text;
    w->GetWindowText(text);
    EXPECT_STREQ(text, ToTradStr("修改委托"));
    w->GetDlgItemText(CExternItemDlg::kDesc, text);
    EXPECT_STREQ(text, ToTradStr("旧程序"));
    w->SetDlgItemText(CExternItemDlg::kPath, "");
    Press(w, IDOK);
    w->SetDlgItemText(CExternItemDlg::kDesc, ToTradStr("新程序"));
    w->SetDlgItemText(CExternItemDlg::kPath, "/opt/wt/order.exe");
    Press(w, IDOK);
  });
  CExternItemDlg dlg;
  dlg.m_strCaption = "修改委托";
  dlg.m_strDesc = "旧程序";
  dlg.m_strPath = "/old.exe";
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(dlg.m_strDesc, "新程序");
  EXPECT_STREQ(dlg.m_strPath, "/opt/wt/order.exe");
  EXPECT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 1);
}

}  // namespace
