// The exercise order page over a recording host: the broker checks as a table, the chosen row's
// contract data, the put check, the confirmation and the order's fields.
#include <gtest/gtest.h>

#include <string>

#include "addin/core/ggqqdata.h"
#include "addin/core/requests.h"
#include "addin/pages/dlgxq.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "tests/addin/pagehost.h"

namespace {

// Checks the exercise page in two ways: the broker rules directly, through ExerciseShortfall and
// ExerciseOutOfMoney, and the whole path through the page. On that path a positions answer fills
// the list, a chosen row requests its contract data, the answer fills the form, and OnOrder
// checks, confirms and sends. Choose plays the steps up to the filled form, so a test only needs
// to open the page and set a quantity. The broker comes from the global qsid and is set before
// Open.
class ExercisePageTest : public PageFixture<CDlgXQ> {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    g_pGGQQData->qsid = 0;
  }
  // The positions answer (one call, one put) handed to the page, then row `row` chosen and its
  // contract data answered.
  void Choose(CDlgXQ* page, int row, const char* type, const char* strike, const char* underlying) {
    // Row 0 is the call and row 1 the put, told apart by field 333. The comma added to the row
    // number below is part of the message's format.
    WPARAM h = port.QueueAnswer(1320, {{{391, "10009001"}, {333, "0"}, {140, "510050"}, {510, "C1"}, {125, "37"}, {123, "A1"}},
                                       {{391, "10009002"}, {333, "1"}, {140, "510050"}, {510, "P1"}, {125, "37"}, {123, "A1"}}});
    page->SendMessage(kMsgJobAnswer, h, 1320);
    page->SendMessage(kMsgListRowChosen, 0, (LPARAM)(std::to_string(row) + ",").c_str());
    // Repeats the code of the chosen row and adds what the form needs: type in 234, strike in 538
    // and the underlying's price in 949, which may be empty.
    h = port.QueueAnswer(1300, {{{391, row ? "10009002" : "10009001"}, {510, row ? "P1" : "C1"},
                                 {511, "name"}, {201, "5"}, {234, type}, {538, strike},
                                 {949, underlying}, {125, "37"}}});
    page->SendMessage(kMsgJobAnswer, h, 1300);
  }
  // Returns the text in the display encoding, so Chinese expectations have to go through
  // QelGbToDisplay.
  std::string Text(CDlgXQ* page, int id) {
    char b[256] = {};
    page->GetDlgItem(id)->GetWindowText(b, sizeof b);
    return b;
  }
};

// The same input goes to every broker listed, so a difference in the result comes from the broker
// alone.
TEST_F(ExercisePageTest, OnlyTheirBrokersStopOrWarn) {
  for (long broker : {0L, 1L, 12L, 18L, 32L, 33L, 56L, 102L, 114L}) {
    ExerciseChecks c;
    c.broker = broker;
    c.checkMessage = "标的不足";
    c.requiredUnit = 1000;
    c.available = 500;
    // With 1000 per contract, 3 contracts need 3000 while 500 are available: a shortfall, though
    // only broker 114 acts on it. The call's underlying at 2.4 is below the strike of 2.500, which
    // only broker 56 among these warns about.
    c.quantity = 3;
    c.underlyingPrice = "2.4";
    c.strike = "2.500";
    c.optionType = 0;
    std::string shortfall = ExerciseShortfall(c);
    EXPECT_EQ(!shortfall.empty(), broker == 114) << broker;
    if (broker == 114) {
      EXPECT_NE(shortfall.find("可用于行权数量:500张,此次行权所需数量:3000张"), std::string::npos) << shortfall;
      // Being in the list lifts the stop even though the quantities still fall short.
      c.inList = 1;
      EXPECT_TRUE(ExerciseShortfall(c).empty());
    }
    EXPECT_EQ(ExerciseOutOfMoney(c), broker == 56) << broker;
  }
  ExerciseChecks put;
  // For a put the comparison turns round: 2.6 above the strike of 2.500 is out of the money, 2.4
  // is not. An empty price gives no warning.
  put.broker = 73;
  put.optionType = 1;
  put.underlyingPrice = "2.6";
  put.strike = "2.500";
  EXPECT_TRUE(ExerciseOutOfMoney(put));
  put.underlyingPrice = "2.4";
  EXPECT_FALSE(ExerciseOutOfMoney(put));
  put.underlyingPrice = "";
  EXPECT_FALSE(ExerciseOutOfMoney(put));
}

TEST_F(ExercisePageTest, AChosenRowIsExercisedWithThreeDecimals) {
  CDlgXQ* page = Open("Option.XQ");
  ASSERT_NE(page, nullptr);
  page->SendMessage(kMsgFeatureOpen, 1, 1);
  ASSERT_EQ(Sent(1320).size(), 1u);
  EXPECT_EQ(Sent(1320)[0]->Field(113), "3");
  // The strike arrives as "2.5" and must appear as "2.500" in the form, the confirmation and the
  // order.
  Choose(page, 1, "1", "2.5", "");
  auto data = Sent(1300);
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0]->Field(391), "10009002");
  EXPECT_EQ(data[0]->Field(234), "1");
  EXPECT_EQ(data[0]->Field(125), "37");
  EXPECT_EQ(data[0]->Field(123), "A1");
  EXPECT_EQ(Text(page, 4001), QelGbToDisplay("认沽合约"));
  EXPECT_EQ(Text(page, 4003), "2.500");
  EXPECT_EQ(Text(page, 4015), "5");
  // The first call comes with the quantity still empty and must only ask for it; the single order
  // counted below belongs to the second call.
  page->OnOrder();
  EXPECT_EQ(port.boxes.back().first, "请输入行权委托数量");
  page->GetDlgItem(4017)->SetWindowText("2");
  port.boxAnswer = IDOK;
  page->OnOrder();
  EXPECT_EQ(port.boxes.back().second, 0x00100041u);
  EXPECT_NE(port.boxes.back().first.find("行权价格:2.500"), std::string::npos);
  auto orders = Sent(1294);
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0]->Field(145), "2.500");
  EXPECT_EQ(orders[0]->Field(113), "3");
  EXPECT_EQ(orders[0]->Field(144), "2");
  EXPECT_EQ(orders[0]->Field(234), "1");
}

// Runs two brokers one after the other: for 56 the user may decline the warning, for 114 the order
// is stopped.
TEST_F(ExercisePageTest, Broker56WarnsOutOfTheMoneyAndBroker114StopsAShortPut) {
  g_pGGQQData->qsid = 56;
  CDlgXQ* page = Open("Option.XQ");
  ASSERT_NE(page, nullptr);
  Choose(page, 0, "0", "2.5", "2.4");
  EXPECT_EQ(Text(page, 4001), QelGbToDisplay("认购合约"));
  page->GetDlgItem(4017)->SetWindowText("1");
  port.boxAnswer = IDCANCEL;
  page->OnOrder();
  EXPECT_NE(port.boxes.back().first.find("此合约为虚值合约"), std::string::npos);
  EXPECT_TRUE(Sent(1294).empty());
  Close();

  g_pGGQQData->qsid = 114;
  // Drops the first page's jobs so that the counts below concern only the second page.
  port.jobs.clear();
  page = Open("Option.XQ");
  ASSERT_NE(page, nullptr);
  Choose(page, 1, "1", "2.5", "");
  page->GetDlgItem(4017)->SetWindowText("3");
  // SetWindowText moves no focus, so leaving the quantity edit is signalled by hand; that is what
  // starts the put check.
  page->SendMessage(WM_COMMAND, MAKEWPARAM(4017, EN_KILLFOCUS), (LPARAM)page->GetDlgItem(4017)->m_hWnd);
  std::vector<FakeJob*> checks;
  // The chosen row's contract data uses function 1300 too, so the put check has to be told apart
  // by its tag.
  for (auto& j : port.jobs)
    if (j->function == 1300 && j->tag == CDlgXQ::kTagPutCheck) checks.push_back(j.get());
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0]->Field(144), "3");
  // Field 542 is the amount per contract and 201 the amount available: 3 contracts need 3000
  // against 500.
  WPARAM h = port.QueueAnswer(1300, {{{149, "标的证券可用数量不足"}, {542, "1000"}, {201, "500"}}});
  page->SendMessage(kMsgJobAnswer, h, CDlgXQ::kTagPutCheck);
  ASSERT_EQ(Sent(1332).size(), 1u);
  // The list names another contract than the chosen 10009002, so the exception for listed
  // contracts does not apply and the stop stays.
  h = port.QueueAnswer(1332, {{{391, "10009009"}}});
  page->SendMessage(kMsgJobAnswer, h, 1332);
  page->OnOrder();
  EXPECT_NE(port.boxes.back().first.find("此次行权所需数量:3000张"), std::string::npos);
  EXPECT_TRUE(Sent(1294).empty());
}

}  // namespace
