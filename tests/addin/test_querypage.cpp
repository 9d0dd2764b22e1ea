// The query page over a recording host: the function and dates each feature name asks with, the
// transfer journal's bank row, the code filter, the totals, the status filter and the errors.
#include <gtest/gtest.h>

#include <string>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/optionaddin.h"
#include "addin/core/requests.h"
#include "addin/pages/dlgcx.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "tests/addin/pagehost.h"

namespace {

// Fixture for tests that open a CDlgCX by feature name, feed it queued answers and read back its
// requests and items. RowActionTest derives from it, so a setting changed in SetUp reaches those
// tests too.
class QueryPageTest : public PageFixture<CDlgCX> {
 protected:
  void SetUp() override {
    // The base runs first, so the settings below are the last ones written before a test opens its
    // page. A test that needs another broker overwrites qsid before Open.
    PageFixture::SetUp();
    g_pGGQQData->qsid = 1;
    g_pGGQQData->QQLSCXSPAN = 7;
    g_pGGQQData->BZZLSSENDCX = 1;
  }
  void SetDate(CDlgCX* page, int id, WORD y, WORD m, WORD d) {
    SYSTEMTIME st = {};
    st.wYear = y, st.wMonth = m, st.wDay = d, st.wHour = 12;
    // A failed ASSERT here leaves only this helper: the calling test goes on with the picker's old
    // date and fails later on the field it compares.
    ASSERT_TRUE(static_cast<CDateTimeCtrl*>(page->GetDlgItem(id))->SetTime(&st));
  }
  // The item shows the GBK text (as the display shows it).
  std::string Says(CDlgCX* page, int id) {
    // A text longer than 255 bytes comes back cut. What returns is in the display's encoding, so
    // Chinese expectations have to go through QelGbToDisplay before the comparison.
    char b[256] = {};
    page->GetDlgItem(id)->GetWindowText(b, sizeof b);
    return b;
  }
  // Keeps the order and the repeats of the fields, so comparing with a list also checks that
  // nothing was added, dropped or moved.
  std::vector<int> Ids(FakeJob* job) {
    std::vector<int> ids;
    for (auto& f : job->fields) ids.push_back(f.first);
    return ids;
  }
};

// An unknown name is no error: it falls back to 1298 without dates, the same result as the first
// two names give.
TEST(QueryFeatures, NamesPickTheFunctionAndTheDates) {
  struct Case {
    const char* name;
    int function;
    QueryFeature::Dates dates;
  } cases[] = {
      {"Option.ZCZCX", 1298, QueryFeature::kNone},       {"Option.QQBGMXCX", 1298, QueryFeature::kNone},
      {"Option.Unknown", 1298, QueryFeature::kNone},     {"Option.KYHYCX", 1320, QueryFeature::kNone},
      {"Option.LSWTCX", 1314, QueryFeature::kRangeSpan}, {"Option.XQZPCX", 1326, QueryFeature::kRangeToday},
      {"Option.LSJGCX_WBP", 1328, QueryFeature::kOneDate}, {"Option.LSXQJGCX", 1350, QueryFeature::kRangeSpan},
      {"Option.ZZLSCX_WBP", 1336, QueryFeature::kOneDate}, {"Option.ZJLSCX", 1338, QueryFeature::kRangeToday},
  };
  for (const Case& c : cases) {
    // The checks are EXPECT and carry the name, so one wrong row does not hide the ones after it.
    QueryFeature q = QueryFeatureOf(c.name);
    EXPECT_EQ(q.function, c.function) << c.name;
    EXPECT_EQ(q.dates, c.dates) << c.name;
  }
}

TEST_F(QueryPageTest, DatesAreSentAsTheFeatureAsks) {
  // An uncompared name sends 1298 with the account only.
  CDlgCX* page = Open("Option.ZCZCX");
  ASSERT_NE(page, nullptr);
  page->QueryNow();
  ASSERT_EQ(Sent(1298).size(), 1u);
  // The whole list is compared, so any date field slipping into a query without dates fails here.
  EXPECT_EQ(Ids(Sent(1298)[0]), std::vector<int>{121});
  Close();

  page = Open("Option.LSWTCX");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Shown(page, 6058));
  EXPECT_EQ(Says(page, 4037), QelGbToDisplay("查询"));
  // 6059 is the start and goes out as field 126, 6058 is the end and goes out as 127. Both are set
  // explicitly, so the expected texts do not depend on the day of the run.
  SetDate(page, 6059, 2026, 12, 23);
  SetDate(page, 6058, 2026, 12, 30);
  page->QueryNow();
  ASSERT_EQ(Sent(1314).size(), 1u);
  EXPECT_EQ(Sent(1314)[0]->Field(126), "20261223");
  EXPECT_EQ(Sent(1314)[0]->Field(127), "20261230");
  Close();

  // One date, "查询日期:", field 126 alone.
  page = Open("Option.LSJGCX_WBP");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Says(page, 6062), QelGbToDisplay("查询日期:"));
  EXPECT_FALSE(Shown(page, 6058));
  SYSTEMTIME from = {}, to = {};
  static_cast<CDateTimeCtrl*>(page->GetDlgItem(6059))->GetTime(&from);
  // The end picker is hidden for this feature but still holds a date, which serves as the
  // reference for the start picker.
  static_cast<CDateTimeCtrl*>(page->GetDlgItem(6058))->GetTime(&to);
  EXPECT_EQ(from.wDay, to.wDay);   // today, as the end picker
  page->QueryNow();
  ASSERT_EQ(Sent(1328).size(), 1u);
  EXPECT_EQ(Sent(1328)[0]->FieldCount(126), 1);
  // Counting shows that 127 is left out altogether, which comparing its text with an empty one
  // would not prove.
  EXPECT_EQ(Sent(1328)[0]->FieldCount(127), 0);
}

// Opening sends the bank request, its answer fills the combo and releases the first 1336, and
// later queries take the bank and the serial from the page. The steps depend on this order.
TEST_F(QueryPageTest, TransferJournalAsksTheBanksThenQueriesWithTheChosenOne) {
  CDlgCX* page = Open("Option.ZZLSCX_WBP");
  ASSERT_NE(page, nullptr);
  auto banks = Sent(1300);
  ASSERT_EQ(banks.size(), 1u);
  // Function 1300 serves two purposes here, the bank list and the serial number. Their answers are
  // told apart by the tag, which is why both are delivered with a tag instead of 1300.
  EXPECT_EQ(banks[0]->tag, CDlgCX::kTagBanks);
  EXPECT_EQ(banks[0]->Field(113), "6");
  EXPECT_EQ(banks[0]->Field(333), "1");
  EXPECT_TRUE(Shown(page, 4284));
  // A refresh before the bank list sends nothing.
  page->SendMessage(kMsgFeatureOpen, 1, 0);
  EXPECT_TRUE(Sent(1336).empty());
  // 31 banks: 30 kept.
  std::vector<std::map<int, std::string>> rows;
  for (int i = 0; i < 31; ++i)
    rows.push_back({{1101, "B" + std::to_string(i)}, {1102, "bank" + std::to_string(i)}, {1103, "62220"}, {132, "0"}});
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1300, rows), CDlgCX::kTagBanks);
  // One row more than the page keeps: the stored count and the combo must both stop at 30, or an
  // index in the combo could point past the stored banks.
  EXPECT_EQ(page->m_banks.count, 30);
  EXPECT_EQ(((CComboBox*)page->GetDlgItem(4127))->GetCount(), 30);
  page->GetDlgItem(4284)->SetWindowText("77");
  auto sent = Sent(1336);
  // Still one query after the text was set, so typing a serial does not send a request by itself.
  ASSERT_EQ(sent.size(), 1u);
  // The serial typed after the bank list's query: a second query carries it.
  page->QueryNow();
  sent = Sent(1336);
  ASSERT_EQ(sent.size(), 2u);
  // 126 really is expected twice, before and after 127. A change that removes the repeat or
  // reorders the fields fails here.
  EXPECT_EQ(Ids(sent[1]), (std::vector<int>{121, 126, 127, 126, 1101, 169, 113}));
  // The test never picks a bank, so B0 shows that the first row is the one selected once the list
  // has arrived.
  EXPECT_EQ(sent[1]->Field(1101), "B0");
  EXPECT_EQ(sent[1]->Field(169), "77");
  EXPECT_EQ(sent[1]->Field(113), "1");
  // The serial-number answer fills the box; the latest transfer serial comes from the button.
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1300, {{{1106, "9001"}}}), CDlgCX::kTagSerial);
  EXPECT_EQ(DlgItemTextGb(page, 4284), "9001");
  LastTransferSerial = "9002";
  page->SendMessage(WM_COMMAND, MAKEWPARAM(4103, BN_CLICKED), (LPARAM)page->GetDlgItem(4103)->m_hWnd);
  EXPECT_EQ(DlgItemTextGb(page, 4284), "9002");
  // The serial is a global that outlives the page, so it is emptied to keep it out of later tests.
  LastTransferSerial.clear();
}

// Five characters leave all 3 rows counted. The sixth starts the filter, and "510050" then matches
// two of them. Only the text changes between the checks; no new answer is delivered.
TEST_F(QueryPageTest, ContractCodesFilterAtSixCharacters) {
  CDlgCX* page = Open("Option.QQDMCX");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Shown(page, 4001));
  page->QueryNow();
  page->SendMessage(kMsgJobAnswer,
                    port.QueueAnswer(1296, {{{140, "510050"}}, {{140, "510050"}}, {{140, "510300"}}}), 1296);
  EXPECT_EQ(Says(page, 4023), QelGbToDisplay("共3条"));
  page->GetDlgItem(4001)->SetWindowText("51005");
  EXPECT_EQ(Says(page, 4023), QelGbToDisplay("共3条"));
  page->GetDlgItem(4001)->SetWindowText("510050");
  EXPECT_EQ(Says(page, 4023), QelGbToDisplay("共2条"));
}

TEST_F(QueryPageTest, PositionTotalsSumTheCachedPositions) {
  CDlgCX* page = Open("Option.KYHYCX");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Shown(page, 4270));
  page->QueryNow();
  page->SendMessage(kMsgJobAnswer,
                    port.QueueAnswer(1320, {{{541, "100.5"}, {204, "-20"}, {232, "3.25"}},
                                            {{541, "50"}, {204, "30.5"}, {232, ""}}}),
                    1320);
  EXPECT_EQ(Says(page, 4023), QelGbToDisplay("共2条"));
  // The test never asks for 1302 itself: the page sends this funds request along with the position
  // query.
  ASSERT_EQ(Sent(1302).size(), 1u);
  page->SendMessage(kMsgJobAnswer,
                    port.QueueAnswer(1302, {{{300, "1000.00"}, {301, "800.00"}, {205, ""}, {700, "0.1234"}}}), 1302);
  EXPECT_EQ(DlgItemTextGb(page, 4268), "1000.00");
  EXPECT_EQ(DlgItemTextGb(page, 4065), "800.00");
  EXPECT_EQ(DlgItemTextGb(page, 4274), "0.00");
  EXPECT_EQ(DlgItemTextGb(page, 4243), "0.00");
  // The answer carries a fraction and the item shows a percentage: 0.1234 becomes 12.34%. An empty
  // 205 in the same row leaves no blank among the items above.
  EXPECT_EQ(DlgItemTextGb(page, 4244), "12.34%");
  // Sums over the two cached positions: 100.5 + 50 = 150.50 for field 541, -20 + 30.5 = 10.50 for
  // 204. The empty 232 of the second row adds nothing, which leaves 3.25.
  EXPECT_EQ(DlgItemTextGb(page, 4270), "150.50");
  EXPECT_EQ(DlgItemTextGb(page, 4272), "10.50");
  EXPECT_EQ(DlgItemTextGb(page, 4277), "3.25");
  // A funds error is shown with the server's text.
  WPARAM h = port.QueueAnswer(1302, {});
  // The error has to be set before the message goes out, because SendMessage returns only after
  // the page has handled the answer.
  port.answerJobs[h]->error = true;
  port.answerJobs[h]->errorText = "资金查询失败";
  page->SendMessage(kMsgJobAnswer, h, 1302);
  EXPECT_EQ(port.boxes.back().first, "资金查询失败");
}

TEST_F(QueryPageTest, StatusFilterCountsTheChosenStateAndErrorsCountNone) {
  g_pGGQQData->qsid = 12;
  CDlgCX* page = Open("Option.DRCJCX");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Shown(page, 4126));
  page->QueryNow();
  page->SendMessage(kMsgJobAnswer,
                    port.QueueAnswer(1312, {{{234, "2"}}, {{234, "0"}}, {{234, "2"}}}), 1312);
  // With the choice the page opens with, only the "0" row of the three counts.
  EXPECT_EQ(Says(page, 4023), QelGbToDisplay("共1条"));
  ((CComboBox*)page->GetDlgItem(4126))->SetCurSel(2);
  // SetCurSel does not notify the parent, so the test sends the CBN_SELCHANGE a user's choice
  // would cause. The page answers it with a second query.
  page->SendMessage(WM_COMMAND, MAKEWPARAM(4126, CBN_SELCHANGE), (LPARAM)page->GetDlgItem(4126)->m_hWnd);
  ASSERT_EQ(Sent(1312).size(), 2u);
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1312, {{{234, "2"}}}), 1312);
  // The combo index is not the status value: index 2 counts rows whose 234 is "4", so a "2" gives
  // 0 and the next answer gives 1.
  EXPECT_EQ(Says(page, 4023), QelGbToDisplay("共0条"));
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1312, {{{234, "4"}}}), 1312);
  EXPECT_EQ(Says(page, 4023), QelGbToDisplay("共1条"));
  WPARAM h = port.QueueAnswer(1312, {});
  port.answerJobs[h]->error = true;
  page->SendMessage(kMsgJobAnswer, h, 1312);
  // The count was 1 before the error, so 0 shows that a failed answer does not leave the old
  // figure standing.
  EXPECT_EQ(Says(page, 4023), QelGbToDisplay("共0条"));
  // No answer job: the handle message.
  page->SendMessage(kMsgJobAnswer, 999, 1312);
  EXPECT_EQ(port.boxes.back().first, "未能获得可用的工作句柄");
}

TEST_F(QueryPageTest, PositionDetailsCarryTheTradePasswordOnlyForBrokerZero) {
  // Broker 0 asks the ordinary account's password before the page opens.
  QelCtlTest::Scope scope;
  // The answer runs while the password dialog is open: it types the password, presses the button
  // and delivers the 1306 reply the dialog waits for. The scope has to outlive the loop, since the
  // page opens inside it.
  scope.AnswerDialog(6090, [&](CWnd* d) {
    d->GetDlgItem(6068)->SetWindowText("135790");
    QelCtlTest::Press(d, 4289);
    d->SendMessage(WM_USER + 5000, port.QueueAnswer(1306, {{{1213, ""}}}), 1306);
  });
  for (long broker : {0L, 1L}) {
    // Set before Open, because the password is asked for while the page is opening.
    g_pGGQQData->qsid = broker;
    // Drops the requests of the previous turn, so that the single 1304 counted below belongs to
    // this broker.
    port.jobs.clear();
    CDlgCX* page = Open("Option.CCCX");
    ASSERT_NE(page, nullptr);
    page->QueryNow();
    ASSERT_EQ(Sent(1304).size(), 1u) << broker;
    FakeJob* job = Sent(1304)[0];
    EXPECT_EQ(job->FieldCount(1217), broker == 0 ? 1 : 0) << broker;
    EXPECT_EQ(job->Field(113), broker == 0 ? "4" : "") << broker;
    if (broker == 0) {
      // Besides being sent, the password field must be marked as secret in the job, and no other
      // field may be.
      EXPECT_EQ(job->secretIds, std::vector<int>{1217});
      EXPECT_EQ(job->Field(1217), "135790");
    }
    Close();
  }
  // Cleared only after the loop: broker 1 runs second, so its missing 1217 does not rest on a
  // clearing by the test.
  ClearTradePassword();
}

}  // namespace

namespace {

// Covered "1" gives BDPC whatever the kind. Otherwise kind "0" sells and "1" buys, and an empty or
// unknown kind falls back to BDPC. An empty covered flag with kind "0" counts as not covered.
TEST(RowActions, CloseFeatureOfPositionKindAndCover) {
  struct Case {
    const char *kind, *covered, *feature;
  } cases[] = {
      {"0", "0", "Option.SellPC"}, {"1", "0", "Option.BuyPC"}, {"1", "1", "Option.BDPC"},
      {"0", "1", "Option.BDPC"},   {"", "0", "Option.BDPC"},   {"0", "", "Option.SellPC"},
      {"2", "0", "Option.BDPC"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(ChooseCloseFeature(c.kind, c.covered), c.feature) << c.kind << "/" << c.covered;
}

class RowActionTest : public QueryPageTest {
 protected:
  // The host shows securities itself (host mode 0), so its quote records each one.
  void SetUp() override {
    QueryPageTest::SetUp();
    // Has to follow the base SetUp and precede Open, so that the page works in this mode from the
    // start.
    g_nHostMode = 0;
  }
  void TearDown() override {
    // A fixed 1 is written back, not the value found before, so whatever runs next in this process
    // starts in host mode 1.
    g_nHostMode = 1;
    QueryPageTest::TearDown();
  }
  // The page's list answer as the host caches it.
  CDlgCX* Listed(const char* feature, int function, std::vector<std::map<int, std::string>> rows) {
    CDlgCX* page = Open(feature);
    if (!page) return nullptr;
    // The answer is delivered without QueryNow, with the function number as its tag. A page that
    // did not open gives nullptr, which callers must check before picking.
    page->SendMessage(kMsgJobAnswer, port.QueueAnswer(function, std::move(rows)), function);
    return page;
  }
  LRESULT Pick(CDlgCX* page, const char* row) {
    // The row travels as a pointer to text of the form "index,rest", with the index counted from
    // 0. SendMessage is synchronous, so the text only has to live for the call, and the page's
    // result comes straight back.
    return page->SendMessage(kMsgListRowChosen, 0, (LPARAM)row);
  }
};

TEST_F(RowActionTest, PositionOpensItsClosePageWithTheRowHandedOver) {
  g_pGGQQData->qsid = 12;
  CDlgCX* page = Listed("Option.KYHYCX", 1320,
                        {{{391, "10000001"}, {660, "0"}, {662, "0"}},
                         {{391, "10000002"}, {660, "1"}, {662, "1"}}});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Pick(page, "1"), -1);   // no ","
  EXPECT_TRUE(port.opened.empty());
  EXPECT_EQ(Pick(page, "1,x"), 0);
  ASSERT_EQ(port.opened.size(), 1u);
  // Index 1 is the second row, with 660 and 662 both "1", the "1"/"1" case of the table above.
  // What follows the comma does not matter.
  EXPECT_EQ(port.opened[0], "Option.BDPC");
  EXPECT_EQ(port.param.name, "JUMPPC");
  EXPECT_EQ(port.param.GetField(391), std::string("10000002"));
  // A row past the answer's rows has no kind: nothing opens.
  EXPECT_EQ(Pick(page, "7,"), 0);
  EXPECT_EQ(port.opened.size(), 1u);
  Close();

  // Broker 1 shows the contract only; broker 33 does nothing.
  for (long broker : {1L, 33L}) {
    // The lists of opened pages and quoted contracts keep growing across picks, so they are
    // emptied for each broker to make the counts its own.
    g_pGGQQData->qsid = broker;
    port.opened.clear();
    port.quoted.clear();
    page = Listed("Option.KYHYCX", 1320, {{{391, "10000001"}, {660, "0"}, {662, "0"}}});
    ASSERT_NE(page, nullptr);
    // The result tells the two apart: 1 when the contract was shown, 0 when nothing happened.
    EXPECT_EQ(Pick(page, "0,"), broker == 1 ? 1 : 0);
    EXPECT_TRUE(port.opened.empty()) << broker;
    EXPECT_EQ(port.quoted.size(), broker == 1 ? 1u : 0u) << broker;
    Close();
  }
}

TEST_F(RowActionTest, TodaysOrderIsCancelledAfterTheConfirmation) {
  g_pGGQQData->qsid = 12;
  CDlgCX* page = Listed("Option.DRWTCX", 1308,
                        {{{146, "A77"}, {391, "10000003"}, {1227, "R-9"}, {511, "50ETF购3月"}}});
  ASSERT_NE(page, nullptr);
  port.boxAnswer = IDCANCEL;
  // Declining gives -1, and the missing 1294 proves that the confirmation comes before the
  // request.
  EXPECT_EQ(Pick(page, "0,"), -1);
  EXPECT_TRUE(Sent(1294).empty());
  ASSERT_FALSE(port.boxes.empty());
  EXPECT_EQ(port.boxes.back().first,
            "当前操作: 撤单\r\n合约编码: 10000003 50ETF购3月\r\n合同编号: A77\r\n请确认是否撤单?");
  EXPECT_EQ(port.boxes.back().second, 65u);
  port.boxAnswer = IDOK;
  EXPECT_EQ(Pick(page, "0,"), 0);
  ASSERT_EQ(Sent(1294).size(), 1u);
  FakeJob* cancel = Sent(1294)[0];
  // The order number 146 and field 1227 are copied from the picked row. The account in 121 is not
  // in the row.
  EXPECT_EQ(cancel->Field(146), "A77");
  EXPECT_EQ(cancel->Field(130), "67");
  EXPECT_EQ(cancel->Field(1227), "R-9");
  EXPECT_EQ(cancel->Field(121), "880001");
  // The answer: the server's message, or the done text when it has none; an error its text.
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1294, {{}}), 1294);
  EXPECT_EQ(port.boxes.back().first, "撤单操作已提交");
  EXPECT_EQ(port.boxes.back().second, 64u);
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1294, {{{149, "已撤"}}}), 1294);
  EXPECT_EQ(port.boxes.back().first, "已撤");
  WPARAM h = port.QueueAnswer(1294, {});
  port.answerJobs[h]->error = true;
  port.answerJobs[h]->errorText = "委托已成交";
  // A refused cancel returns -1 and its box has 32 as second value, where the two accepted answers
  // above had 64.
  EXPECT_EQ(page->SendMessage(kMsgJobAnswer, h, 1294), -1);
  EXPECT_EQ(port.boxes.back().first, "委托已成交");
  EXPECT_EQ(port.boxes.back().second, 32u);
  Close();

  // Broker 1: picking an order does nothing.
  g_pGGQQData->qsid = 1;
  // Remembered because the host keeps the boxes of the first half: an unchanged count means no
  // confirmation was shown.
  size_t boxes = port.boxes.size();
  page = Listed("Option.DRWTCX", 1308, {{{146, "A78"}, {391, "10000003"}}});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Pick(page, "0,"), 0);
  EXPECT_EQ(port.boxes.size(), boxes);
}

TEST_F(RowActionTest, TradesShowTheContractAndAnUnlistedPageDoesNothing) {
  CDlgCX* page = Listed("Option.DRCJCX", 1312, {{{391, "10000004"}}});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Pick(page, "0,"), 1);
  ASSERT_EQ(port.quoted.size(), 1u);
  EXPECT_EQ(port.quoted[0], "10000004");
  Close();
  // Without a cached answer the pick does nothing.
  page = Open("Option.LSCJCX");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Pick(page, "0,"), 0);
  // Still the one contract from the first page, so the pick without rows added no second one.
  EXPECT_EQ(port.quoted.size(), 1u);
}

}  // namespace
