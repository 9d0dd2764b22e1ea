// Locking and unlocking the covered underlying over a recording host: the list and operation of
// each feature and mode, the trade password only where it belongs, rows and typed codes, the
// input checks and the answers.
#include <gtest/gtest.h>

#include <string>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/pages/dlgbdq.h"
#include "platform/ctl/ctltest.h"
#include "tests/addin/pagehost.h"

namespace {

// Drives the lock and unlock page with the window messages a user's actions would cause, then
// reads back the jobs and message boxes that the recording port kept. A test opens a feature,
// refreshes it or types a code, hands in answers made with port.QueueAnswer and checks the fields
// of the next job. The broker number in g_pGGQQData->qsid is global and decides whether a password
// is asked for and sent, so a test that needs another broker sets it before Open.
class CoverLockTest : public PageFixture<CCoverLockPage> {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    g_pGGQQData->qsid = 12;
  }
  // The password is not a member of the fixture, so it has to be dropped here or one test's
  // password could still be there in the next.
  void TearDown() override {
    ClearTradePassword();
    PageFixture::TearDown();
  }
  static void Type(CWnd* page, int id, const char* gb) { SetDlgItemTextGb(page, id, gb); }
  // Broker 0 asks the ordinary account's password before a page opens: given here.
  void AnswerPassword(QelCtlTest::Scope& scope) {
    // The handler has to be registered before Open, because it runs while the password dialog is
    // up. An empty field 1213 in the 1306 answer means the password was accepted; text there would
    // be a refusal and leave the dialog open.
    scope.AnswerDialog(6090, [&](CWnd* d) {
      d->GetDlgItem(6068)->SetWindowText("trade-pw");
      QelCtlTest::Press(d, 4289);
      d->SendMessage(WM_USER + 5000, port.QueueAnswer(1306, {{{1213, ""}}}), 1306);
    });
  }
  // Sends the page the WM_COMMAND a pressed button sends its parent. Nothing here looks at whether
  // the button is enabled.
  static void Click(CWnd* page, int id) {
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)page->GetDlgItem(id)->m_hWnd);
  }
  // Every job of the page's requests so far.
  std::vector<FakeJob*> AllSent() {
    std::vector<FakeJob*> out;
    // The pointers are borrowed from port.jobs and dangle once that list is cleared.
    for (auto& j : port.jobs)
      if (j->tag != 0) out.push_back(j.get());
    return out;
  }
};

// Both features go through the same steps and differ in the list function and in field 113, which
// is "4" for locking and "5" for unlocking in the list row's request and in the order.
TEST_F(CoverLockTest, EachFeatureListsAndSendsItsOperation) {
  const struct {
    const char* name;
    int list;
    const char* op;
    UINT confirmButton;
    const char* confirmHead;
  } cases[] = {{"Option.BDQSD", 1304, "4", 4010, "操作类别:备兑券锁定"},
               {"Option.BDQJS", 1306, "5", 4010, "操作类别:备兑券解锁"}};
  for (auto& c : cases) {
    // The port lives on from one pass to the next, so its records are emptied to make the counts
    // below concern this feature only.
    port.jobs.clear();
    port.boxes.clear();
    CCoverLockPage* page = Open(c.name);
    ASSERT_NE(page, nullptr) << c.name;
    EXPECT_TRUE(Sent(c.list).empty());   // nothing before the refresh
    page->SendMessage(kMsgFeatureOpen, 1, 1);
    ASSERT_EQ(Sent(c.list).size(), 1u) << c.name;
    page->SendMessage(kMsgJobAnswer,
                      port.QueueAnswer(c.list, {{{140, "510050"}, {123, "A880001"}, {1227, "K1"}}}),
                      c.list);
    // The row arrives as text with a comma after the index. Without the comma it is refused with
    // -1 and sends nothing, which the count of exactly one 1300 request below confirms.
    EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "0"), -1);
    page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "0,");
    ASSERT_EQ(Sent(1300).size(), 1u) << c.name;
    FakeJob* info = Sent(1300)[0];
    EXPECT_EQ(info->Field(140), "510050");
    EXPECT_EQ(info->Field(113), c.op);
    EXPECT_EQ(info->Field(125), "37");
    EXPECT_EQ(info->Field(1227), "K1");
    page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1300, {{{141, "50ETF"}, {200, "30000"}, {1227, "K1"}}}), 1300);
    // The button copies the answer's field 200, here 30000, into the quantity edit.
    Click(page, 4009);   // all of it
    EXPECT_EQ(DlgItemTextGb(page, 4002), "30000");
    port.boxAnswer = IDOK;
    Click(page, c.confirmButton);
    ASSERT_FALSE(port.boxes.empty());
    // rfind with position 0 can match only at the start, so this tests that the box text begins
    // with the expected head.
    EXPECT_EQ(port.boxes.back().first.rfind(c.confirmHead, 0), 0u) << port.boxes.back().first;
    // The low bits 0x41 are MB_OKCANCEL and MB_ICONINFORMATION, so the box can be declined.
    EXPECT_EQ(port.boxes.back().second, 0x100041u);
    ASSERT_EQ(Sent(1294).size(), 1u) << c.name;
    FakeJob* lock = Sent(1294)[0];
    EXPECT_EQ(lock->Field(113), c.op);
    EXPECT_EQ(lock->Field(144), "30000");
    EXPECT_EQ(lock->Field(123), "A880001");
    EXPECT_EQ(lock->Field(1227), "K1");
    EXPECT_EQ(lock->FieldCount(1217), 0);   // broker 12: no trade password
    // The answer's message, then the form emptied and the list asked again.
    page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1294, {{{149, "备兑券锁定成功"}}}), 1294);
    EXPECT_EQ(port.boxes.back().first, "备兑券锁定成功");
    EXPECT_EQ(DlgItemTextGb(page, 4001), "");
    // One request came from the refresh and the second follows the successful order.
    EXPECT_EQ(Sent(c.list).size(), 2u);
    Close();
  }
}

// Broker 0 opens the password dialog from within Open, yet on this page the password must not
// travel with the list, data or order requests.
TEST_F(CoverLockTest, ModePageSwitchesListAndOperationAndSendsNoPassword) {
  g_pGGQQData->qsid = 0;
  QelCtlTest::Scope scope;
  AnswerPassword(scope);
  CCoverLockPage* page = Open("Option.BDQSDJS");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(Sent(1306).size(), 1u);   // the first mode, unlock, asks at once
  EXPECT_EQ(Sent(1306)[0]->Field(113), "5");
  auto* mode = static_cast<CComboBox*>(page->GetDlgItem(4126));
  // SetCurSel does not notify the parent, so the selection change is sent by hand on the next
  // line.
  mode->SetCurSel(1);
  page->SendMessage(WM_COMMAND, MAKEWPARAM(4126, CBN_SELCHANGE), (LPARAM)mode->m_hWnd);
  ASSERT_EQ(Sent(1304).size(), 1u);
  EXPECT_EQ(Sent(1304)[0]->Field(113), "4");
  EXPECT_EQ(ShownTextToGb(QelGbToDisplay("锁定").c_str()), DlgItemTextGb(page, 4104));
  // A typed code: no row, so 123 and 1227 go empty.
  Type(page, 4001, "510050");
  // Setting the complete code is enough to request its data; no click is needed.
  ASSERT_EQ(Sent(1300).size(), 1u);
  Type(page, 4002, "100");
  port.boxAnswer = IDOK;
  Click(page, 4104);
  ASSERT_EQ(Sent(1294).size(), 1u);
  EXPECT_EQ(Sent(1294)[0]->Field(123), "");
  EXPECT_EQ(Sent(1294)[0]->Field(1227), "");
  EXPECT_EQ(Sent(1294)[0]->Field(113), "4");
  // Function 1306 serves two purposes here: the unlock list, which carries field 113, and the
  // password dialog's own request, which does not. Only the latter may hold field 1217, so it is
  // the one left out of the check.
  for (FakeJob* job : AllSent())
    if (job->function != 1306 || job->FieldCount(113)) EXPECT_EQ(job->FieldCount(1217), 0) << job->function;
}

TEST_F(CoverLockTest, BrokerZeroSendsThePasswordAndInputIsChecked) {
  g_pGGQQData->qsid = 0;
  QelCtlTest::Scope scope;
  AnswerPassword(scope);
  CCoverLockPage* page = Open("Option.BDQSD");
  ASSERT_NE(page, nullptr);
  page->SendMessage(kMsgFeatureOpen, 1, 1);
  ASSERT_EQ(Sent(1304).size(), 1u);
  EXPECT_EQ(Sent(1304)[0]->Field(1217), "trade-pw");
  // The password must be listed as a secret field and not just be present with the right value.
  EXPECT_EQ(Sent(1304)[0]->secretIds, std::vector<int>{1217});
  // The checks run in the order code missing, code incomplete, quantity missing, and each click
  // reports just the first that fails.
  Click(page, 4010);
  EXPECT_EQ(port.boxes.back().first, "请输入证券代码");
  Type(page, 4001, "51005");
  Click(page, 4010);
  EXPECT_EQ(port.boxes.back().first, "请输入完整的证券代码");
  Type(page, 4001, "510050");
  Click(page, 4010);
  EXPECT_EQ(port.boxes.back().first, "请输入可锁定数");
  Type(page, 4002, "10");
  // Declining leaves the form filled, so the next click can send the same order without anything
  // being typed again.
  port.boxAnswer = IDCANCEL;
  Click(page, 4010);
  EXPECT_TRUE(Sent(1294).empty());   // declined
  port.boxAnswer = IDOK;
  Click(page, 4010);
  ASSERT_EQ(Sent(1294).size(), 1u);
  EXPECT_EQ(Sent(1294)[0]->Field(1217), "trade-pw");
  // QueueAnswer returns the handle under which the answer is kept, so it can be turned into a
  // refusal before the page receives it.
  WPARAM h = port.QueueAnswer(1294, {});
  port.answerJobs[h]->error = true;
  port.answerJobs[h]->errorText = "可锁定数量不足";
  EXPECT_EQ(page->SendMessage(kMsgJobAnswer, h, 1294), -1);
  EXPECT_EQ(port.boxes.back().first, "可锁定数量不足");
  EXPECT_EQ(DlgItemTextGb(page, 4001), "510050");   // kept after a refusal
}

}  // namespace
