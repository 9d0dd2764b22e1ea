// The condition-alert dialogs: the refusals of OK in their order, the spin steps of the prices and
// percents at the security's decimals, the live update of the edited item, the pair's checks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formula/alerts/warncondlg.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctltest.h"
#include "store2_fixture.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_wnd/testapp.h"

namespace {

// Walks a table through WarnCondRefusal, then checks the price and percent helpers and the pair
// check by direct calls, with no dialog or store involved.
TEST(WarnCondChecks, RefusalsInOrderAndSteps) {
  struct Case {
    const char* what;
    // Filled by position: upper and lower price first, then the two values tied to the breaks, the
    // crossing, and the three percents. Omitted members become 0, which counts as not set, so
    // reordering WarnCondEdit would silently change what these rows test.
    WarnCondEdit f;
    bool need;
    // Null means that the fields are accepted.
    const char* refusal;
  } cases[] = {
      {"equal prices", {10, 10}, false, "上破价不能少于下破价!"},
      {"upper only", {10, 0}, false, nullptr},
      {"buy at the upper break without a price", {0, 9, 1, 0}, false, "请输入上破价!"},
      {"sell at the lower break without a price", {11, 0, 0, 2}, false, "请输入下破价!"},
      {"upper before lower refusal", {0, 0, 1, 2}, false, "请输入上破价!"},
      {"negative", {-1, 0}, false, "上破价或下破价必须不小于0!"},
      {"nothing while a condition is needed", {}, true, "请输入价量等条件(至少应输入一种条件)!"},
      {"nothing is fine from the settings page", {}, false, nullptr},
      {"crossing alone", {0, 0, 0, 0, 1}, true, nullptr},
      {"change above 300", {0, 0, 0, 0, 0, 301}, false, "涨跌幅必须在0到300之间!"},
      {"turnover negative", {0, 0, 0, 0, 0, 0, -1}, false, "换手必须在0到300之间!"},
      {"premium above 100", {0, 0, 0, 0, 0, 0, 0, 101}, false, "折/溢率必须在0到100之间!"},
  };
  for (const Case& c : cases) {
    const char* got = WarnCondRefusal(c.f, c.need);
    if (!c.refusal) EXPECT_EQ(nullptr, got) << c.what;
    else EXPECT_STREQ(c.refusal, got ? got : "(none)") << c.what;
  }
  // One step is one unit of the last decimal: 0.01 at two decimals, 0.001 at three.
  EXPECT_FLOAT_EQ(10.01f, StepBreakPrice(10.0f, 2, 1));
  EXPECT_FLOAT_EQ(10.001f, StepBreakPrice(10.0f, 3, 1));
  EXPECT_FLOAT_EQ(9.99f, StepBreakPrice(10.0f, 2, -1));
  // 0.005 - 0.01 would be negative, so the result stops at 0.
  EXPECT_FLOAT_EQ(0.0f, StepBreakPrice(0.005f, 2, -1));
  EXPECT_FLOAT_EQ(10.5f, BreakPriceOfPercent(5, 10.0f, 2));
  EXPECT_FLOAT_EQ(12.92f, BreakPriceOfPercent(5, 12.3f, 2));   // 12.915 rounded
  // The inverse of the call above: (10.5 - 10) / 10 is 5 percent. A zero price or a zero base
  // gives an empty text instead of a number.
  EXPECT_EQ("5.00", BreakPercentText(10.5f, 10));
  EXPECT_EQ("", BreakPercentText(0, 10));
  EXPECT_EQ("", BreakPercentText(10.5f, 0));

  // The zeroed pair fails first on its empty codes. With both codes set, a threshold of 0 still
  // counts as not filled in.
  WarnPairItem pair = {};
  EXPECT_STREQ("请选择套利的品种!", WarnPairRefusal(pair));
  std::strcpy(pair.Code1, "600000");
  std::strcpy(pair.Code2, "000001");
  EXPECT_STREQ("请填写数值!", WarnPairRefusal(pair));
  pair.fThreshold = 0.5f;
  EXPECT_EQ(nullptr, WarnPairRefusal(pair));
}

class WarnCondDlgTest : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    ASSERT_TRUE(UseTestResourceLibrary());
    LoadStore({Stock("000001", "平安银行", 0, 10)}, {Stock("600000", "浦发银行", 1, 12.3f)});
    SetWarnDefaults(g_Warn, false);
    g_Warn.cond.clear();
    WarnCondItem item = {};
    std::strcpy(item.Code, "600000");
    item.nMarket = 1;
    g_Warn.cond.push_back(item);
    // The index can be looked up only after LoadStore has put the security in the store.
    m_index = g_pHqDataMgr->GetIndexByMarketCode("600000", 1);
  }
  void TearDown() override {
    // g_Warn is global, so the item would otherwise stay for later tests.
    g_Warn.cond.clear();
    Store2Test::TearDown();
  }
  int m_index = -1;
};

TEST_F(WarnCondDlgTest, PercentStepSetsThePriceAndTheItemFollows) {
  QelCtlTest::Scope scope;
  std::string refusal;
  // Only registered here; the lambda runs while DoModal below has the dialog open, so the edits
  // come after the members set on dlg.
  scope.AnswerDialog(CWarnCondDlg::IDD, [&](CWnd* w) {
    auto* d = static_cast<CWarnCondDlg*>(w);
    d->SetDlgItemText(CWarnCondDlg::kUpPercent, "4");
    // The typed 4 steps to 5, and 12.3 x 1.05 = 12.915 becomes 12.92. The percent is then worked
    // out again from that rounded price: 0.62 / 12.3 is 5.04.
    d->Spin(CWarnCondDlg::kUpPercentSpin, 1);
    CString price, pct;
    d->GetDlgItemText(CWarnCondDlg::kUpPrice, price);
    d->GetDlgItemText(CWarnCondDlg::kUpPercent, pct);
    EXPECT_STREQ("12.92", static_cast<const char*>(price));   // 1.05 x 12.3 at two decimals
    EXPECT_STREQ("5.04", static_cast<const char*>(pct));   // the price's own percent
    EXPECT_FLOAT_EQ(12.92f, g_Warn.cond[0].fUpPrice);        // the edited item follows at once
    d->Spin(CWarnCondDlg::kUpSpin, 1);
    EXPECT_FLOAT_EQ(12.93f, g_Warn.cond[0].fUpPrice);
    // The lower price equal to the upper is refused; a lower one is taken.
    d->SetDlgItemText(CWarnCondDlg::kDownPrice, "12.93");
    // Refused, so the dialog stays open and the second OK below can still end it.
    d->SendMessage(WM_COMMAND, IDOK, 0);
    d->SetDlgItemText(CWarnCondDlg::kDownPrice, "11.5");
    d->SendMessage(WM_COMMAND, IDOK, 0);
  });
  CWarnCondDlg dlg(nullptr);
  dlg.m_nSecurity = m_index;
  dlg.m_nItemPos = 0;
  dlg.m_bNeedCondition = 1;
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_FLOAT_EQ(12.93f, dlg.m_fields.upPrice);
  EXPECT_FLOAT_EQ(11.5f, dlg.m_fields.downPrice);
  EXPECT_FLOAT_EQ(11.5f, g_Warn.cond[0].fDownPrice);
  int boxes = 0;
  for (const QelCtlTest::Shown& s : scope.Log())
    if (s.kind == QelCtlTest::Kind::MessageBox) {
      ++boxes;
      // The box shows traditional characters while WarnCondRefusal returns simplified ones, hence
      // the different literal. The u8 prefix fixes its bytes as UTF-8.
      EXPECT_NE(std::string::npos, s.text.find(reinterpret_cast<const char*>(u8"上破價不能少於下破價")));
    }
  // Exactly one box: the first OK was refused, the second passed silently.
  EXPECT_EQ(1, boxes);
}

}  // namespace
