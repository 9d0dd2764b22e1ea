// The covered-call open page over a recording host: from an underlying through its calls to the
// order, the covered open's maximum, the input checks, a refused order keeping the form and the
// automatic-lock prompt sending the order once more.
#include <gtest/gtest.h>

#include <string>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/pages/dlgbdkcwt.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "tests/addin/pagehost.h"

namespace {

// Fixture for the page tests. A test opens the page, types into its controls and plays the host by
// sending answers as messages; requests, confirmations and message boxes are recorded by the port.
// Broker 12 is the plain case without automatic locking, and the test that needs locking switches
// to 32 before the page is opened.
class CoveredOpenTest : public PageFixture<CDlgBDKCWT> {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    g_pGGQQData->qsid = 12;
    g_pGGQQData->EnableSZGGQQ = 0;
  }
  static std::string Text(CWnd* page, int id) { return DlgItemTextGb(page, id); }
  static void Type(CWnd* page, int id, const char* gb) { SetDlgItemTextGb(page, id, gb); }
  static void Click(CWnd* page, int id) {
    // Sends the click notification straight to the page. This does not change the state of a check
    // box, so a test has to set that itself before the click.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)page->GetDlgItem(id)->m_hWnd);
  }
  // 510050 typed, its contracts (a put between two calls) and the first call's data answered.
  CDlgBDKCWT* Filled(const char* tick = "0.0001") {
    CDlgBDKCWT* page = Open("Option.BDKC");
    if (!page) return nullptr;
    Type(page, 4001, "510050");
    page->SendMessage(kMsgJobAnswer,
                      port.QueueAnswer(1322, {{{140, "510050"}, {141, "50ETF"}, {333, "0"}, {510, "C2800"},
                                               {391, "10009001"}, {540, "202603"}, {145, "2.800"}},
                                              {{140, "510050"}, {333, "1"}, {510, "P2800"},
                                               {391, "10009002"}, {540, "202603"}, {145, "2.800"}},
                                              {{140, "510050"}, {333, "0"}, {510, "C2900"},
                                               {391, "10009003"}, {540, "202603"}, {145, "2.900"}}}),
                      1322);
    page->SendMessage(kMsgJobAnswer,
                      port.QueueAnswer(1300, {{{141, "50ETF"}, {510, "C2800"}, {226, tick}, {145, "0.1"},
                                               {140, "510050"}, {125, "37"}, {391, "10009001"},
                                               {511, "50ETF购3月2800"}, {234, "0"}, {538, "2.800"},
                                               {540, "202603"}, {542, "10000"}, {201, "9,0,9,0,3,0"}}}),
                      1300);
    return page;
  }
};

// Follows the whole path in one go, from the typed underlying through both queries to the
// confirmed order, its acceptance and the cleared form.
TEST_F(CoveredOpenTest, UnderlyingToCallToCoveredOrder) {
  CDlgBDKCWT* page = Filled();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(Sent(1322).size(), 1u);
  EXPECT_EQ(Sent(1322)[0]->Field(140), "510050");
  EXPECT_EQ(Sent(1322)[0]->Field(1217), "1");
  // Only the calls are offered; the first is chosen and its data asked for.
  CComboBox* codes = static_cast<CComboBox*>(page->GetDlgItem(4091));
  // Three contracts were answered, and the put between the two calls is left out, so two remain.
  EXPECT_EQ(codes->GetCount(), 2);
  ASSERT_EQ(Sent(1300).size(), 1u);
  FakeJob* info = Sent(1300)[0];
  EXPECT_EQ(info->Field(391), "10009001");
  EXPECT_EQ(info->Field(234), "0");
  EXPECT_EQ(info->Field(113), "1");
  EXPECT_EQ(info->Field(1217), "1");
  // The covered open's figure of the six, four decimals from the tick, the amount with them.
  EXPECT_EQ(Text(page, 4041), "3");
  EXPECT_EQ(Text(page, 4007), "0.1000");
  EXPECT_EQ(Text(page, 4019), "10009001");
  // Copies the maximum into the quantity. The amount follows as 0.1 times 10000 units times 3
  // contracts, which is 3000, shown with the four decimals of the tick.
  Click(page, 4009);
  EXPECT_EQ(Text(page, 4015), "3");
  EXPECT_EQ(Text(page, 4008), "3000.0000");
  Click(page, 4011);
  ASSERT_EQ(port.confirms.size(), 1u);
  EXPECT_NE(port.confirms[0].first.find("10009001"), std::string::npos);
  EXPECT_EQ(port.confirms[0].second, 0x400041u);
  ASSERT_EQ(Sent(1294).size(), 1u);
  FakeJob* order = Sent(1294)[0];
  EXPECT_EQ(order->Field(391), "10009001");
  EXPECT_EQ(order->Field(145), "0.1000");
  EXPECT_EQ(order->Field(144), "3");
  EXPECT_EQ(order->Field(113), "1");
  EXPECT_EQ(order->Field(1217), "1");
  EXPECT_EQ(order->Field(130), "");
  EXPECT_EQ(order->FieldCount(333), 0);   // automatic locking only for its broker
  // An order number in field 146 with an empty field 149 is the accepted case; the number is shown
  // to the user before the form is emptied.
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1294, {{{146, "77"}, {149, ""}}}), 1);
  ASSERT_FALSE(port.boxes.empty());
  EXPECT_NE(port.boxes.back().first.find("77"), std::string::npos);
  EXPECT_EQ(Text(page, 4001), "");   // cleared once accepted
  EXPECT_EQ(Text(page, 4019), "");
  // ClearContract brought the three decimals back.
  EXPECT_EQ(page->m_priceDecimals, 3);
}

// Resizes the page so that its layout runs, then measures: the list starts 5 to the right of the
// quote, level with its top, and must still have some width left.
TEST_F(CoveredOpenTest, ListStandsBesideTheQuoteNotOverTheForm) {
  CDlgBDKCWT* page = Open("Option.BDKC");
  ASSERT_NE(page, nullptr);
  page->MoveWindow(0, 0, 1100, 450, TRUE);
  RECT quote = DlgItemRect(page, 4035), list = DlgItemRect(page, 100);
  EXPECT_EQ(list.left, quote.right + 5);
  EXPECT_EQ(list.top, quote.top);
  EXPECT_GT(list.right, list.left);
}

TEST_F(CoveredOpenTest, InputChecksStopBeforeAnyOrder) {
  // Each row has a single wrong field, so the message tells which check stopped the order. All
  // three fields are typed anew on each pass, so nothing from the row before can hide a failure.
  const struct {
    const char *code, *price, *quantity;
    int message;
  } cases[] = {
      {"", "0.1", "1", 15189}, {"51005", "0.1", "1", 15190},
      {"510050", "", "1", 15191}, {"510050", "0.1", "", 15192},
  };
  CDlgBDKCWT* page = Filled();
  ASSERT_NE(page, nullptr);
  for (const auto& c : cases) {
    port.boxes.clear();
    Type(page, 4001, c.code);
    Type(page, 4007, c.price);
    Type(page, 4015, c.quantity);
    Click(page, 4011);
    // Exactly one message: the checks stop at the first failure and do not go on to the next
    // field.
    ASSERT_EQ(port.boxes.size(), 1u) << c.message;
    EXPECT_EQ(port.boxes[0].first, GetResString(c.message));
  }
  EXPECT_TRUE(Sent(1294).empty());
  EXPECT_TRUE(port.confirms.empty());
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "3"), -1);   // no comma: ignored
}

// Covers three replies to one order: an error, the lock prompt answered no, and the prompt
// answered yes. The form has to survive them all, and only the last may lead to a second order.
TEST_F(CoveredOpenTest, RefusalKeepsTheFormAndTheLockPromptSendsTheOrderOnceMore) {
  g_pGGQQData->qsid = 32;
  CDlgBDKCWT* page = Filled();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Shown(page, 4127));
  Type(page, 4015, "2");
  // CheckDlgButton sets the mark without notifying the page, so the click after it is needed for
  // the page to learn of the change.
  page->CheckDlgButton(4127, BST_CHECKED);
  Click(page, 4127);
  Click(page, 4011);
  ASSERT_EQ(Sent(1294).size(), 1u);
  EXPECT_EQ(Sent(1294)[0]->Field(333), "1");
  // The answer is queued first and turned into an error before it is delivered, since the page
  // reads it as soon as the message arrives.
  WPARAM refused = port.QueueAnswer(1294, {});
  port.answerJobs[refused]->error = true;
  port.answerJobs[refused]->errorText = "可用备兑券不足";
  page->SendMessage(kMsgJobAnswer, refused, 1);
  EXPECT_EQ(port.boxes.back().first, "可用备兑券不足");
  EXPECT_EQ(Text(page, 4015), "2");   // the form stays
  // The lock prompt answered no: nothing more; yes: the same order in 2 s, marked confirmed.
  port.boxAnswer = IDNO;
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1294, {{{1223, "2"}, {149, "备兑不足"}}}), 1);
  EXPECT_EQ(port.boxes.back().second, 0x129u);
  port.boxAnswer = IDYES;
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1294, {{{1223, "2"}, {149, "备兑不足"}}}), 1);
  EXPECT_EQ(Text(page, 4015), "2");
  // Saying yes does not send at once; the second order waits for the timer. The message sent below
  // takes the place of the two seconds.
  EXPECT_EQ(Sent(1294).size(), 1u);
  page->SendMessage(WM_TIMER, CDlgBDKCWT::kTimerResend, 0);
  ASSERT_EQ(Sent(1294).size(), 2u);
  FakeJob* again = Sent(1294)[1];
  EXPECT_EQ(again->Field(391), "10009001");
  EXPECT_EQ(again->Field(144), "2");
  EXPECT_EQ(again->Field(145), "0.1000");
  // This mark tells the server that the user has agreed. The contract, quantity and price must be
  // those of the first order.
  EXPECT_EQ(again->Field(1223), "1");
  page->SendMessage(WM_TIMER, CDlgBDKCWT::kTimerResend, 0);
  EXPECT_EQ(Sent(1294).size(), 2u);   // one-shot
}

// Walks the focus forward with Tab and back with the Up key through the same eight fields, then
// orders with Enter from the last one.
TEST_F(CoveredOpenTest, KeysWalkTheFormAndEnterInTheQuantityOrders) {
  CDlgBDKCWT* page = Filled();
  ASSERT_NE(page, nullptr);
  page->GetDlgItem(4001)->SetFocus();
  auto press = [&](WPARAM key) {
    MSG m = {CWnd::GetFocus()->m_hWnd, WM_KEYDOWN, key, 0};
    // The key goes directly to PreTranslateMessage, as no message loop runs here. A true result
    // means that the page has used the key up and the control does not see it.
    return static_cast<CWnd*>(page)->PreTranslateMessage(&m);
  };
  auto focused = [&] { return CWnd::GetFocus() ? ::GetDlgCtrlID(CWnd::GetFocus()->m_hWnd) : 0; };
  for (int id : {4002, 4003, 4091, 4019, 4006, 4007, 4015}) {
    EXPECT_TRUE(press(VK_TAB));
    EXPECT_EQ(focused(), id);
  }
  // The reverse of the list above, ending at 4001, where the walk began.
  for (int id : {4007, 4006, 4019, 4091, 4003, 4002, 4001}) {
    EXPECT_TRUE(press(VK_UP));
    EXPECT_EQ(focused(), id);
  }
  Type(page, 4015, "1");
  page->GetDlgItem(4015)->SetFocus();
  EXPECT_TRUE(press(VK_RETURN));
  EXPECT_EQ(Sent(1294).size(), 1u);
}

}  // namespace
