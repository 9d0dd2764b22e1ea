// The transfer between the option and securities accounts over a recording host: the figure
// named for the direction, the refusals before anything is sent, the confirmation text, the
// request and what an accepted, a noted and a refused answer show; the transfer records page's
// query and its own cache key.
#include <gtest/gtest.h>

#include <string>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/pages/dlgzjhb.h"
#include "addin/pages/dlgzjhz.h"
#include "platform/sys/codepage.h"
#include "tests/addin/pagehost.h"

namespace {

class AccountTransferTest : public PageFixture<CDlgZJHB> {
 protected:
  static void Click(CWnd* page, int id) {
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)page->GetDlgItem(id)->m_hWnd);
  }
  static void Direction(CWnd* page, int index) {
    CComboBox* box = static_cast<CComboBox*>(page->GetDlgItem(4085));
    box->SetCurSel(index);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(4085, CBN_SELCHANGE), (LPARAM)box->m_hWnd);
  }
  static std::string AsShown(const char* gb) { return ShownTextToGb(QelGbToDisplay(gb).c_str()); }
};

TEST_F(AccountTransferTest, TheFigureFollowsTheDirection) {
  CDlgZJHB* page = Open("Option.ZJHB");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(Sent(1302).size(), 1u);   // asked at set-up
  EXPECT_EQ(DlgItemTextGb(page, 4285), AsShown("可用资金:"));
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1302, {{{301, "800.00"}, {302, "500.00"}}}), 1302);
  EXPECT_EQ(DlgItemTextGb(page, 4245), "800.00");
  Direction(page, 1);
  EXPECT_EQ(DlgItemTextGb(page, 4285), AsShown("可取资金:"));
  EXPECT_EQ(DlgItemTextGb(page, 4245), "");   // cleared until the answer
  ASSERT_EQ(Sent(1302).size(), 2u);
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1302, {{{301, "800.00"}, {302, "500.00"}}}), 1302);
  EXPECT_EQ(DlgItemTextGb(page, 4245), "500.00");
}

TEST_F(AccountTransferTest, ConfirmedTransferAndItsAnswers) {
  CDlgZJHB* page = Open("Option.ZJHB");
  ASSERT_NE(page, nullptr);
  Click(page, 4087);
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].first, "请输入划转金额!");
  SetDlgItemTextGb(page, 4086, "100.123");   // two places at most
  EXPECT_EQ(DlgItemTextGb(page, 4086).find("100.12"), 0u);
  SetDlgItemTextGb(page, 4086, "100");
  port.boxAnswer = IDCANCEL;
  Click(page, 4087);
  EXPECT_EQ(port.boxes.back().first, "你确定要转入资金100(元)吗?");
  EXPECT_EQ(port.boxes.back().second, 39u);
  EXPECT_TRUE(Sent(1294).empty());
  port.boxAnswer = IDOK;
  Click(page, 4087);
  ASSERT_EQ(Sent(1294).size(), 1u);
  FakeJob* move = Sent(1294)[0];
  EXPECT_EQ(move->Field(1108), "0");
  EXPECT_EQ(move->Field(1107), "100");
  EXPECT_EQ(move->Field(113), "7");
  EXPECT_EQ(move->fields.front().first, 121);
  // Accepted without a message: the fixed text, the amount cleared.
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1294, {{{149, ""}}}), 1294);
  EXPECT_EQ(port.boxes.back().first, "资金划转委托成功");
  EXPECT_EQ(port.boxes.back().second, 65u);
  EXPECT_EQ(DlgItemTextGb(page, 4086), "");
  // A message of the answer is shown instead; a refusal under the lead text.
  SetDlgItemTextGb(page, 4086, "5");
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1294, {{{149, "已受理"}}}), 1294);
  EXPECT_EQ(port.boxes.back().first, "已受理");
  EXPECT_EQ(DlgItemTextGb(page, 4086), "5");
  WPARAM refused = port.QueueAnswer(1294, {});
  port.answerJobs[refused]->error = true;
  port.answerJobs[refused]->errorText = "证券账户可用资金不足";
  page->SendMessage(kMsgJobAnswer, refused, 1294);
  EXPECT_EQ(port.boxes.back().first, "资金划转请求已提交，证券系统返回的原因:\r\n证券账户可用资金不足");
}

class TransferRecordsTest : public PageFixture<CDlgZJHZ> {};

TEST_F(TransferRecordsTest, RecordsOfTheDaysUnderTheirOwnKeyAndTheResetForm) {
  CDlgZJHZ* page = Open("Option.ZJHZ");
  ASSERT_NE(page, nullptr);
  SetDlgItemTextGb(page, 4201, "300");
  page->SendMessage(kMsgFeatureOpen, 0, 0);
  EXPECT_EQ(DlgItemTextGb(page, 4201), "");
  EXPECT_TRUE(Sent(1296).empty());
  ASSERT_EQ(Sent(1336).size(), 1u);
  FakeJob* q = Sent(1336)[0];
  EXPECT_EQ(q->fields.front().first, 121);
  EXPECT_EQ(q->Field(126).size(), 8u);
  EXPECT_EQ(q->Field(126), q->Field(127));   // both pickers start today
  // The contract list the order pages keep is not replaced by the records.
  port.SetCachedResult(GetReqFuncName(1296).c_str(), port.answerJobs[port.QueueAnswer(1296, {{{391, "10009001"}}})].get(), 0);
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1336, {{{1106, "1"}, {1108, "100.00"}}}), 1336);
  CClientHolder client(port.GetClient());
  CJobHolder contracts(port.GetCachedResult(client.get(), GetReqFuncName(1296).c_str(), 0));
  ASSERT_TRUE(contracts);
  contracts->MoveFirst();
  contracts->NextRow(0);
  EXPECT_EQ(JobField(contracts.get(), 391), "10009001");
  CJobHolder records(port.GetCachedResult(client.get(), CDlgZJHZ::RecordsKey().c_str(), 0));
  ASSERT_TRUE(records);
  EXPECT_EQ(records->GetRowCount(), 1);
  port.jobs.clear();
  page->SendMessage(kMsgAccountsChanged, 0, 0);   // an account change asks again
  EXPECT_EQ(Sent(1336).size(), 1u);
}

}  // namespace
