// The quick-order window over a recording host: the flash order of the quote display's security,
// the parametrised rows with their ticks and multipliers, the waiting for a quote, the inputs,
// the confirmation, the one order it sends and its answer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/pages/quickorder.h"
#include "platform/ctl/ctlimpl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "tests/addin/pagehost.h"

namespace {

// A text as the page reads it back from the display.
std::string Disp(const char* gb) { return ShownTextToGb(QelGbToDisplay(gb).c_str()); }

class QuickOrderTest : public PageFixture<CWnd> {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    QuickOrderList.clear();
    g_nQuickOrderConfirm = 0;
    port.shownCode = "10000001";
    port.quote[1] = 0.2f;    // bid 1
    port.quote[2] = 0.21f;   // ask 1
  }
  void TearDown() override {
    QuickOrderList.clear();
    PageFixture::TearDown();
  }
  static void AddRow(const char* code, const char* base) {
    KSXD_ITEM item = {};
    std::snprintf(item.hydm, sizeof item.hydm, "%s", code);
    std::snprintf(item.sljs, sizeof item.sljs, "%s", base);
    QuickOrderList.push_back(item);
  }
  static std::string Text(CWnd* d, int id) { return DlgItemTextGb(d, id); }
  static void Type(CWnd* d, int id, const char* gb) { SetDlgItemTextGb(d, id, gb); }
  static bool Enabled(CWnd* d, int id) { return d->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  static void Tick(CWnd* d) { d->SendMessage(WM_TIMER, CQuickOrderDlg::kTimerQuote, 0); }
  // Runs the window with a parameter; the answer acts on it while it is open.
  int Run(const char* param, QelCtlTest::DialogAnswer answer) {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(4017, std::move(answer));
    CQuickOrderDlg dlg(TheAddin(), nullptr);
    dlg.m_param = param;
    return dlg.DoModal();
  }
};


TEST_F(QuickOrderTest, FlashOrderTakesTheShownSecurityAndSendsOneOrder) {
  bool closed = false;
  int result = Run("0000", [&](CWnd* d) {
    auto* dlg = static_cast<CQuickOrderDlg*>(d);
    EXPECT_EQ(Text(d, 4174), Disp("闪电下单"));
    EXPECT_EQ(Text(d, 4166), "10000001");
    EXPECT_FALSE(Enabled(d, 4166));
    EXPECT_TRUE(Enabled(d, 4007));
    EXPECT_EQ(dlg->m_market, 37);   // market word 8
    EXPECT_TRUE(dlg->m_timerRunning);
    Tick(d);
    EXPECT_FALSE(dlg->m_timerRunning);
    EXPECT_EQ(Text(d, 4007), "0.210");   // buy open: ask 1
    // Sell open takes bid 1, without ticks.
    auto* combo = static_cast<CComboBox*>(d->GetDlgItem(4126));
    EXPECT_EQ(combo->GetCount(), 4);
    combo->SetCurSel(2);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(4126, CBN_SELCHANGE), (LPARAM)combo->m_hWnd);
    EXPECT_EQ(Text(d, 4007), "0.200");
    // A missing quantity is asked for before anything is sent.
    QelCtlTest::Press(d, IDOK);
    ASSERT_FALSE(port.boxes.empty());
    EXPECT_EQ(port.boxes.back().first, "请输入委托数量");
    EXPECT_TRUE(Sent(1294).empty());
    Type(d, 4015, "2");
    QelCtlTest::Press(d, IDOK);
    ASSERT_EQ(Sent(1294).size(), 1u);
    QelCtlTest::Press(d, IDOK);   // a second press while waiting sends nothing more
    EXPECT_EQ(Sent(1294).size(), 1u);
    FakeJob* job = Sent(1294)[0];
    EXPECT_EQ(job->Field(391), "10000001");
    EXPECT_EQ(job->Field(145), "0.200");
    EXPECT_EQ(job->Field(144), "2");
    EXPECT_EQ(job->Field(125), "37");
    EXPECT_EQ(job->FieldCount(113), 1);
    EXPECT_EQ(job->Field(113), "1");
    EXPECT_EQ(job->Field(130), "1");
    EXPECT_EQ(port.busy, 1);
    d->SendMessage(kMsgJobAnswer, port.QueueAnswer(1294, {{{146, "88"}}}), 1294);
    closed = qelctl::DialogEnded(d->m_hWnd);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(closed);
  EXPECT_EQ(port.boxes.back().first, "个股期权委托已提交，委托编号88");
  EXPECT_EQ(port.busy, 0);
}

TEST_F(QuickOrderTest, FlashOrderWithoutAShownSecurityAndAQuoteNotYetArrived) {
  port.shownCode.clear();
  Run("0000", [&](CWnd* d) {
    auto* dlg = static_cast<CQuickOrderDlg*>(d);
    EXPECT_EQ(Text(d, 4174), Disp("闪电下单"));
    EXPECT_EQ(static_cast<CComboBox*>(d->GetDlgItem(4126))->GetCount(), 4);
    EXPECT_TRUE(Enabled(d, 4166));
    EXPECT_EQ(Text(d, 4166), "");
    EXPECT_FALSE(dlg->m_timerRunning);
    QelCtlTest::Press(d, IDCANCEL);
  });
  // Ask and bid both zero: the timer keeps running and the price stays empty.
  port.shownCode = "10000001";
  port.quote[1] = port.quote[2] = 0;
  Run("0000", [&](CWnd* d) {
    auto* dlg = static_cast<CQuickOrderDlg*>(d);
    Tick(d);
    Tick(d);
    EXPECT_TRUE(dlg->m_timerRunning);
    EXPECT_EQ(Text(d, 4007), "");
    // Only bid 1: a buy takes the other side.
    port.quote[1] = 0.3f;
    Tick(d);
    EXPECT_FALSE(dlg->m_timerRunning);
    EXPECT_EQ(Text(d, 4007), "0.300");
    QelCtlTest::Press(d, IDCANCEL);
  });
}

TEST_F(QuickOrderTest, ParametrisedRowsTakeTheirContractTicksAndMultiplier) {
  AddRow("10000001", "10");
  AddRow("90000002", "5");
  port.client.user.shenzhen = {"90000002"};
  struct Case {
    const char* param;
    const char *code, *price, *quantity;
    bool priceOn, quantityOn;
    const char* market;
    const char *op, *side;
  } cases[] = {
      // selector 2 is the second row; three ticks up from ask 1, the Shenzhen contract's market.
      {"1230", "90000002", "0.213", "", false, true, "42", "1", "0"},
      // sell close: bid 1 one tick down; the multiplier 3 of the first row's base 10.
      {"2113", "10000001", "0.199", "30", false, false, "37", "2", "1"},
      // selector 0: the shown security, the price left editable though ticked, no multiplier.
      {"4023", "10000001", "0.212", "", true, true, "37", "2", "0"},
  };
  for (const Case& c : cases) {
    port.jobs.clear();
    Run(c.param, [&](CWnd* d) {
      EXPECT_EQ(Text(d, 4166), c.code) << c.param;
      EXPECT_FALSE(Enabled(d, 4166)) << c.param;
      EXPECT_FALSE(Enabled(d, 4126)) << c.param;
      EXPECT_EQ(Text(d, 4174), Disp(CQuickOrderDlg::DirectionText(c.param[0] - '0')));
      EXPECT_EQ(Enabled(d, 4007), c.priceOn) << c.param;
      EXPECT_EQ(Enabled(d, 4015), c.quantityOn) << c.param;
      EXPECT_EQ(Text(d, 4015), c.quantity) << c.param;
      Tick(d);
      EXPECT_EQ(Text(d, 4007), c.price) << c.param;
      if (c.quantityOn) Type(d, 4015, "1");
      QelCtlTest::Press(d, IDOK);
      ASSERT_EQ(Sent(1294).size(), 1u) << c.param;
      FakeJob* job = Sent(1294)[0];
      EXPECT_EQ(job->Field(125), c.market) << c.param;
      EXPECT_EQ(job->FieldCount(113), 1) << c.param;
      EXPECT_EQ(job->Field(113), c.op) << c.param;
      EXPECT_EQ(job->Field(130), c.side) << c.param;
      QelCtlTest::Press(d, IDCANCEL);
    });
  }
}

TEST_F(QuickOrderTest, ConfirmationAndAnswersOfTheOrder) {
  AddRow("10000001", "10");
  g_nQuickOrderConfirm = 1;
  port.confirmAnswer = 2;
  int result = Run("3111", [&](CWnd* d) {
    Tick(d);
    QelCtlTest::Press(d, IDOK);
    ASSERT_EQ(port.confirms.size(), 1u);
    EXPECT_EQ(port.confirms[0].first,
              "卖出开仓\r\n合约编码: 10000001\r\n委托价格: 0.199\r\n委托数量: 10\r\n\r\n您确定吗?");
    EXPECT_EQ(port.confirms[0].second, 0x200041u);
    EXPECT_TRUE(Sent(1294).empty());   // declined
    port.confirmAnswer = 1;
    QelCtlTest::Press(d, IDOK);
    ASSERT_EQ(Sent(1294).size(), 1u);
    // No answer job: the window stays open.
    d->SendMessage(kMsgJobAnswer, 999, 1294);
    EXPECT_EQ(port.boxes.back().first, "未能获得可用的工作句柄");
    EXPECT_FALSE(qelctl::DialogEnded(d->m_hWnd));
    WPARAM h = port.QueueAnswer(1294, {});
    port.answerJobs[h]->error = true;
    port.answerJobs[h]->errorText = "可用资金不足";
    d->SendMessage(kMsgJobAnswer, h, 1294);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(port.boxes.back().first, "可用资金不足");
  EXPECT_EQ(port.boxes.back().second, 0x20u);
}

}  // namespace
