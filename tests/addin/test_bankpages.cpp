// The bank transfer pages over a recording host: the amount check, the demanded passwords, the
// transfer's fields and answer, and the balance poll.
#include <gtest/gtest.h>

#include <string>

#include "addin/core/banktable.h"
#include "addin/core/ggqqdata.h"
#include "addin/pages/dlgyyzz.h"
#include "addin/res/dialogs.h"
#include "platform/ctl/ctlimpl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "tests/addin/pagehost.h"

namespace {

// The bound itself is refused: 0.0001 fails while 0.00011 passes, so the check has to be "at or
// below". An empty amount counts as refused too.
TEST(TransferAmount, RefusedUpToOneTenThousandth) {
  struct Case {
    const char* amount;
    bool refused;
  } cases[] = {{"", true}, {"0", true}, {"0.0001", true}, {"0.00011", false}, {"12.5", false}};
  for (const Case& c : cases) EXPECT_EQ(TransferAmountRefused(c.amount), c.refused) << c.amount;
}

class BankPageTest : public PageFixture<CDlgYYZZ> {
 protected:
  // LastTransferSerial lives outside the page and outlasts it, so it is emptied here; otherwise a
  // serial kept by an earlier test could satisfy the expectations. Both values are set before a
  // test opens its page.
  void SetUp() override {
    PageFixture::SetUp();
    g_pGGQQData->qsid = 1;
    LastTransferSerial.clear();
  }
  // Answers the bank query that opening the page sends, so the page has one bank to work with. Its
  // code 0102 and account 6222 come back in the later requests. Returns null when the page does
  // not open, so callers assert on the result first.
  CDlgYYZZ* OpenWithBank() {
    CDlgYYZZ* page = Open("Option.YYZZ");
    if (!page) return nullptr;
    auto banks = Sent(1300);
    EXPECT_EQ(banks.size(), 1u);
    // The empty check turns a missing request into a failed expectation instead of a read past the
    // end.
    EXPECT_EQ(banks.empty() ? 0 : banks[0]->tag, CDlgYYZZ::kTagBanks);
    page->SendMessage(kMsgJobAnswer,
                      port.QueueAnswer(1300, {{{1101, "0102"}, {1102, "模拟银行"}, {1103, "6222"}, {132, "0"}}}),
                      CDlgYYZZ::kTagBanks);
    return page;
  }
  void Press(CWnd* page, int id) {
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)page->GetDlgItem(id)->m_hWnd);
  }
  // Function 1300 carries the bank list, both demands and the balance, and 1336 both the records
  // and the poll, so only the tag tells them apart. Jobs pile up over a test, so the counts are
  // running totals.
  std::vector<FakeJob*> Tagged(int function, int tag) {
    std::vector<FakeJob*> out;
    for (FakeJob* j : Sent(function))
      if (j->tag == tag) out.push_back(j);
    return out;
  }
};

TEST_F(BankPageTest, ATransferAsksOnlyTheDemandedPasswordAndKeepsTheSerial) {
  CDlgYYZZ* page = OpenWithBank();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->m_banks.count, 1);
  // Nothing typed: refused before any confirmation.
  Press(page, 6074);
  ASSERT_FALSE(port.boxes.empty());
  EXPECT_EQ(port.boxes.back().first, "请输入转账金额!");
  page->GetDlgItem(6069)->SetWindowText("100");
  // A cancelled confirmation sends nothing.
  port.boxAnswer = IDCANCEL;
  Press(page, 6074);
  EXPECT_NE(port.boxes.back().first.find("你确定要转入资金100元"), std::string::npos) << port.boxes.back().first;
  EXPECT_TRUE(Tagged(1300, CDlgYYZZ::kTagTransferDemand).empty());
  port.boxAnswer = IDOK;
  Press(page, 6074);
  // Confirming sends only the demand query; the transfer itself waits for that answer.
  auto demand = Tagged(1300, CDlgYYZZ::kTagTransferDemand);
  ASSERT_EQ(demand.size(), 1u);
  EXPECT_EQ(demand[0]->Field(333), "3");
  EXPECT_EQ(demand[0]->Field(1101), "0102");
  // Demand 2: the bank password alone.
  QelCtlTest::Scope scope;
  // Starts as true so that a dialog that never opens fails the check below.
  bool fundAsked = true;
  // Must be registered before the demand answer is delivered, because the dialog opens while that
  // message is being handled.
  scope.AnswerDialog(kDlgTransferPwd, [&](CWnd* d) {
    fundAsked = d->GetDlgItem(6068)->IsWindowEnabled();
    d->GetDlgItem(6086)->SetWindowText("bank-9");
    d->GetDlgItem(6086)->SetFocus();
    QelCtlTest::Key(d, VK_RETURN);
    // If Return did not end the dialog, Cancel does, so a failure shows in the expectations rather
    // than as a dialog left open.
    if (!qelctl::DialogEnded(d->m_hWnd)) QelCtlTest::Press(d, IDCANCEL);
  });
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1300, {{{1120, "2"}, {1121, "1"}}}),
                    CDlgYYZZ::kTagTransferDemand);
  EXPECT_FALSE(fundAsked);
  auto transfers = Sent(1294);
  ASSERT_EQ(transfers.size(), 1u);
  FakeJob* t = transfers[0];
  EXPECT_EQ(t->Field(113), "6");
  EXPECT_EQ(t->Field(1108), "0");
  EXPECT_EQ(t->Field(1107), "100");
  EXPECT_EQ(t->Field(1103), "6222");
  EXPECT_EQ(t->Field(1104), "bank-9");
  // The count proves the unasked password is still sent as a field; an empty value alone would not
  // show that.
  EXPECT_EQ(t->FieldCount(135), 1);
  EXPECT_EQ(t->Field(135), "");
  // Both password fields are marked secret, even the one sent empty.
  EXPECT_EQ(t->secretIds, (std::vector<int>{135, 1104}));
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1294, {{{1106, "77"}, {149, ""}}}), 1294);
  EXPECT_EQ(port.boxes.back().first, "转账请求已提交，请在转账查询中查看转账结果!流水号:77");
  // 65 is MB_OKCANCEL (1) plus MB_ICONINFORMATION (64).
  EXPECT_EQ(port.boxes.back().second, 65u);
  EXPECT_EQ(LastTransferSerial, "77");
  // The record query: today, the transfer's bank and the page's last serial.
  Press(page, 4104);
  auto records = Tagged(1336, CDlgYYZZ::kTagRecords);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->Field(169), "77");
  EXPECT_EQ(records[0]->Field(1101), "0102");
  // Only the length is checked, since the date depends on the day the test runs.
  EXPECT_EQ(records[0]->Field(126).size(), 8u);
  // An error answer is reported with the server's reason.
  WPARAM h = port.QueueAnswer(1294, {});
  port.answerJobs[h]->error = true;
  port.answerJobs[h]->errorText = "银行余额不足";
  page->SendMessage(kMsgJobAnswer, h, 1294);
  EXPECT_EQ(port.boxes.back().first, "转账请求已提交，证券系统返回的原因:\r\n银行余额不足");
}

TEST_F(BankPageTest, TheBalancePollRunsAtMostThreeTimes) {
  CDlgYYZZ* page = OpenWithBank();
  ASSERT_NE(page, nullptr);
  Press(page, 6087);
  auto demand = Tagged(1300, CDlgYYZZ::kTagBalanceDemand);
  ASSERT_EQ(demand.size(), 1u);
  // Field 333 separates the two demands: "5" for the balance, "3" for a transfer.
  EXPECT_EQ(demand[0]->Field(333), "5");
  // No demand: no dialog, the balance asked at once.
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1300, {{{1123, "0"}}}), CDlgYYZZ::kTagBalanceDemand);
  ASSERT_EQ(Tagged(1300, CDlgYYZZ::kTagBalance).size(), 1u);
  port.boxAnswer = IDOK;
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1300, {{{1106, "81"}, {1109, ""}, {250, "余额查询已受理"}}}),
                    CDlgYYZZ::kTagBalance);
  EXPECT_EQ(port.boxes.back().first, "余额查询已受理");
  EXPECT_EQ(LastTransferSerial, "81");
  for (int poll = 1; poll <= 3; ++poll) {
    // The timer message is sent by hand, so the test waits for no real timer.
    page->SendMessage(WM_TIMER, CDlgYYZZ::kTimerPoll, 0);
    auto polls = Tagged(1336, CDlgYYZZ::kTagPoll);
    ASSERT_EQ(polls.size(), (size_t)poll);
    EXPECT_EQ(polls.back()->Field(169), "81");
    page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1336, {{{300, ""}}}), CDlgYYZZ::kTagPoll);
    // With field 300 empty in each answer the counter reads 1, 2 and then 0: the third poll ends
    // the round and resets it.
    EXPECT_EQ(page->m_polls, poll == 3 ? 0 : poll);
  }
}

}  // namespace
