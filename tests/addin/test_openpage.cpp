// The open-position order page over a recording host: the three features' request flags, the
// contract lookup and order-information query, its answer (decimals, warning), the order's checks,
// confirmation and fields, the selection panel's list filter per broker, chosen rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "addin/core/addinapp.h"
#include "addin/core/features.h"
#include "addin/core/ggqqdata.h"
#include "addin/core/requests.h"
#include "addin/pages/dlgkc.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "tests/addin/fakehost.h"
#include "tests/addin/pagehost.h"
#include "tests/platform_wnd/testapp.h"

namespace {

// Pages are compared in display form: the literals here are GB text, while a control holds what
// QelGbToDisplay made of it, so one of the two sides has to be converted before a comparison.
// Confirmations and message boxes reach the port as GB and are compared with the literals
// directly.
class OpenPageTest : public PageFixture<CDlgKC> {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    // These are globals that outlive a test. Both are put back to 0 before a page opens, or a
    // value left by an earlier test would decide how the next page behaves.
    g_pGGQQData->qsid = 0;
    g_pGGQQData->EnableSZGGQQ = 0;
  }
  // The contract list answer as the page caches it (function 1296, tag 1000).
  void ListContracts(CDlgKC* page) {
    // Two contracts on one underlying that differ in field 333, "0" for the call and "1" for the
    // put. Tests pick the second one so that a "1" in a query can only have come from this list.
    WPARAM h = port.QueueAnswer(1296, {{{391, "10009001"}, {140, "510050"}, {333, "0"}, {125, "37"}},
                                       {{391, "10009002"}, {140, "510050"}, {333, "1"}, {125, "37"}}});
    page->SendMessage(kMsgJobAnswer, h, 1000);
  }
  // An item's text as shown (in display form).
  std::string Text(CDlgKC* page, int id) {
    char b[512] = {};
    page->GetDlgItem(id)->GetWindowText(b, sizeof b);
    return b;
  }
  // Inside the fixture this name hides the free Shown(page, id), which is why a test has to write
  // ::Shown to ask whether a control is visible.
  static std::string Shown(const char* gb) { return QelGbToDisplay(gb); }
  // The page reacts to the text being set: the lookup test gets its query from this call alone,
  // with no notification sent by hand.
  void Type(CDlgKC* page, int id, const std::string& gb) {
    page->GetDlgItem(id)->SetWindowText(QelGbToDisplay(gb).c_str());
  }
};

TEST_F(OpenPageTest, EachFeatureSendsItsFlagsWithTheOrder) {
  // The confirmation flags share the low part 0x41 and differ above it: buying adds 0x100000,
  // while selling and covered opening both add 0x200000. The covered feature is told apart by
  // field 1217 instead of 130.
  const struct {
    const char* name;
    const char* f130;
    const char* f1217;
    const char* caption;
    const char* side;
    UINT flags;
  } cases[] = {{"Option.MRKC", "0", "", "买入开仓", "买卖标志: 买", 0x100041},
               {"Option.MCKC", "1", "", "卖出开仓", "买卖标志: 卖", 0x200041},
               {"Option.BDKCEX", "", "1", "备兑开仓", "买卖标志: 备兑", 0x200041}};
  for (auto& c : cases) {
    // The port lives through the whole loop, so the records of the previous feature go first;
    // otherwise the counts of one below would add up.
    port.jobs.clear();
    port.confirms.clear();
    CDlgKC* page = Open(c.name);
    ASSERT_NE(page, nullptr) << c.name;
    EXPECT_EQ(Text(page, 4011), Shown(c.caption));
    EXPECT_EQ(::Shown(page, 4008), std::strcmp(c.name, "Option.BDKCEX") == 0) << c.name;
    EXPECT_TRUE(port.Made("AddinTList", CDlgKC::kListId));
    EXPECT_TRUE(port.Made("AddinMiniQuote", CDlgKC::kMiniQuoteId));
    Type(page, 4019, "10009001");
    Type(page, 4007, "0.5");
    Type(page, 4015, "3");
    // The port's confirmation answer is left as it is by default, which lets the order through.
    page->OnOrder();
    ASSERT_EQ(port.confirms.size(), 1u) << c.name;
    EXPECT_NE(port.confirms[0].first.find(c.side), std::string::npos) << port.confirms[0].first;
    EXPECT_EQ(port.confirms[0].second, c.flags) << c.name;
    auto orders = Sent(1294);
    ASSERT_EQ(orders.size(), 1u) << c.name;
    EXPECT_EQ(orders[0]->Field(113), "1");
    EXPECT_EQ(orders[0]->Field(130), c.f130);
    EXPECT_EQ(orders[0]->Field(1217), c.f1217);
    EXPECT_EQ(orders[0]->Field(145), "0.5");
    EXPECT_EQ(orders[0]->Field(144), "3");
    EXPECT_EQ(orders[0]->Field(121), "880001");
    Close();
  }
}

TEST_F(OpenPageTest, TheEighthCharacterLooksTheContractUpAndQueries) {
  CDlgKC* page = Open("Option.MRKC");
  ASSERT_NE(page, nullptr);
  // The list has to be there before the code is typed, because the query takes the underlying and
  // option type from it.
  ListContracts(page);
  // Seven characters send nothing; the query goes out when the eighth completes the code.
  Type(page, 4019, "1000900");
  EXPECT_TRUE(Sent(1300).empty());
  Type(page, 4019, "10009002");
  auto sent = Sent(1300);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->tag, 1300);
  EXPECT_EQ(sent[0]->Field(391), "10009002");
  // Found in the list the page cached itself: its underlying and option type go along.
  EXPECT_EQ(sent[0]->Field(140), "510050");
  EXPECT_EQ(sent[0]->Field(234), "1");
  // No answer has been delivered yet, so the host still counts one request as busy.
  EXPECT_EQ(port.busy, 1);
}

TEST_F(OpenPageTest, TheOrderInformationSetsDecimalsFieldsAndTheWarning) {
  CDlgKC* page = Open("Option.MRKC");
  ASSERT_NE(page, nullptr);
  // Underlying 10 and strike 11 put a call 1 / 10 = 10 % out of the money: above the threshold 5,
  // so the warning line is put before the note, but not above 10. With strike 9 the distance is
  // -10 %, which is not above 0 either.
  const struct {
    const char* tick;
    const char* underlying;
    const char* strike;
    LONG threshold;
    int decimals;
    const char* label;
  } cases[] = {{"0.0001", "10", "11", 5, 4, "严重价外期权\r\nnote"},
               {"0.5", "10", "11", 5, 4, "严重价外期权\r\nnote"},   // another tick keeps 4
               {"0.001", "10", "11", 10, 3, "note"},                // 10 % is not above 10
               {"0.001", "0", "11", 0, 3, "note"},                  // no underlying price
               {"0.001", "10", "9", 0, 3, "note"}};                 // in the money
  // One page serves all the cases, so their order matters: the second, whose tick is neither
  // 0.0001 nor 0.001, runs after the first has set 4 decimals.
  for (auto& c : cases) {
    // The threshold is set before the answer arrives, since the warning is worked out while the
    // answer is handled.
    g_pGGQQData->GGQQJWTXRATIO = c.threshold;
    WPARAM h = port.QueueAnswer(1300, {{{391, "10009001"}, {234, "0"}, {226, c.tick},
                                        {201, "12"}, {145, "0.1234"}, {301, "5000.00"},
                                        {542, "10000"}, {510, "510050C2401M02500"},
                                        {511, "50ETF购1月2500"}, {949, c.underlying},
                                        {538, c.strike}, {149, "note"}}});
    page->SendMessage(kMsgJobAnswer, h, 1300);
    EXPECT_EQ(page->m_priceDecimals, c.decimals) << c.tick;
    EXPECT_EQ(Text(page, 4279), Shown(c.label)) << c.underlying << " " << c.strike;
    EXPECT_EQ(Text(page, 4069), "12");
    EXPECT_EQ(Text(page, 4018), "10000");
    EXPECT_EQ(Text(page, 4207), Shown("50ETF购1月2500"));
    // The price edit follows the decimals just set: 0.1234 stays whole with 4 and becomes 0.123
    // with 3.
    EXPECT_EQ(Text(page, 4007), c.decimals == 4 ? "0.1234" : "0.123");
  }
  // The order window's six maxima: the buy-open page shows the third.
  WPARAM h = port.QueueAnswer(1300, {{{391, "10009001"}, {201, "10,20,30,40,50,60"}}});
  page->SendMessage(kMsgJobAnswer, h, 1300);
  EXPECT_EQ(Text(page, 4069), "30");
}

TEST_F(OpenPageTest, TheOrderChecksItsInputAndSendsOnlyWhenConfirmed) {
  CDlgKC* page = Open("Option.MRKC");
  ASSERT_NE(page, nullptr);
  // Each of the three attempts gets one field further. The checks run in the order code, price,
  // quantity, and the first that fails ends the attempt with a single box.
  page->OnOrder();
  Type(page, 4019, "10009001");
  page->OnOrder();
  Type(page, 4007, "0.2");
  page->OnOrder();
  ASSERT_EQ(port.boxes.size(), 3u);
  EXPECT_EQ(port.boxes[0].first, "请输入合约编码");
  EXPECT_EQ(port.boxes[1].first, "请输入委托价格");
  EXPECT_EQ(port.boxes[2].first, "请输入委托数量");
  EXPECT_EQ(port.boxes[2].second, 0x40u);
  Type(page, 4015, "2");
  // An answer of 2 stands for a refusal; the order goes out on 1.
  port.confirmAnswer = 2;
  page->OnOrder();
  EXPECT_TRUE(Sent(1294).empty());
  // Near expiry and out of the money ask again in the confirmation.
  page->m_nearExpiry = page->m_outOfMoney = 1;
  port.confirmAnswer = 1;
  page->OnOrder();
  ASSERT_EQ(port.confirms.size(), 2u);
  // Entry 0 is the prompt refused above, asked before the two marks were set, so the warnings are
  // looked for in entry 1.
  const std::string& text = port.confirms[1].first;
  EXPECT_NE(text.find("合约即将到期"), std::string::npos);
  EXPECT_GT(text.find("价外期权"), text.find("合约即将到期"));
  ASSERT_EQ(Sent(1294).size(), 1u);
  // The order answer: the server's message, else the order number.
  WPARAM h = port.QueueAnswer(1294, {{{146, "77"}}});
  page->SendMessage(kMsgJobAnswer, h, 1);
  EXPECT_EQ(port.boxes.back().first, "个股期权委托已提交，委托编号77");
  h = port.QueueAnswer(1294, {{{146, "78"}, {149, "委托已成交"}}});
  page->SendMessage(kMsgJobAnswer, h, 1);
  EXPECT_EQ(port.boxes.back().first, "委托已成交");
  // A failed answer is put together by hand because QueueAnswer is given just a function and rows.
  // The message carries the job's index in answerJobs, so the job has to be the last one pushed
  // when size() - 1 is taken.
  port.answerJobs.push_back(std::make_unique<FakeJob>(&port, &port.client.user));
  port.answerJobs.back()->function = 1294;
  port.answerJobs.back()->error = true;
  port.answerJobs.back()->errorText = "可用资金不足";
  page->SendMessage(kMsgJobAnswer, port.answerJobs.size() - 1, 1);
  EXPECT_EQ(port.boxes.back().first, "可用资金不足");
  EXPECT_EQ(port.boxes.back().second, 0x20u);
  EXPECT_EQ(port.busy, 0);
}

TEST_F(OpenPageTest, AMarketPriceTypeNeedsNoPriceAndSendsOnePointZero) {
  CDlgKC* page = Open("Option.MCKC");
  ASSERT_NE(page, nullptr);
  CComboBox* types = static_cast<CComboBox*>(page->GetDlgItem(4006));
  ASSERT_GT(types->GetCount(), 2);
  types->SetCurSel(2);
  // CB_SETCURSEL raises no CBN_SELCHANGE by itself, so the page is told of the choice explicitly.
  page->SendMessage(WM_COMMAND, MAKEWPARAM(4006, CBN_SELCHANGE), (LPARAM)types->m_hWnd);
  EXPECT_FALSE(page->GetDlgItem(4007)->IsWindowEnabled());
  EXPECT_EQ(Text(page, 4007), Shown("市价"));
  Type(page, 4019, "10009001");
  Type(page, 4015, "1");
  page->OnOrder();
  auto orders = Sent(1294);
  ASSERT_EQ(orders.size(), 1u);
  // The order carries field 145 twice, and the value that counts here is the last one. The loop
  // keeps overwriting until it holds that.
  EXPECT_EQ(orders[0]->FieldCount(145), 2);
  std::string last145;
  for (auto& f : orders[0]->fields)
    if (f.first == 145) last145 = f.second;
  EXPECT_EQ(last145, "1.00");
  // The price type sent in 166 is the item data of the chosen entry, not its index or text.
  EXPECT_EQ(orders[0]->Field(166), std::to_string(types->GetItemData(2)));
}

TEST(OpenPageFilter, FieldsFollowTheBroker) {
  // Two things vary. Broker 1 names expiry and strike 251 and 252; broker 32 keeps 540 for the
  // expiry but sends the strike as 538; the others listed use 540 and 145.
  const struct {
    long broker;
    const char* expiryAndStrike;   // a call with expiry 20240124 and strike 2.5
    const char* strikeOnly;
  } cases[] = {{0, "140=510050|333=0|540=20240124|145=2.5", "140=510050|333=0|145=2.5"},
               {1, "140=510050|333=0|251=20240124|252=2.5", "140=510050|333=0|252=2.5"},
               {12, "140=510050|333=0|540=20240124|145=2.5", "140=510050|333=0|145=2.5"},
               {18, "140=510050|333=0|540=20240124|145=2.5", "140=510050|333=0|145=2.5"},
               {32, "140=510050|333=0|540=20240124|538=2.5", "140=510050|333=0|538=2.5"},
               {33, "140=510050|333=0|540=20240124|145=2.5", "140=510050|333=0|145=2.5"},
               {56, "140=510050|333=0|540=20240124|145=2.5", "140=510050|333=0|145=2.5"},
               {102, "140=510050|333=0|540=20240124|145=2.5", "140=510050|333=0|145=2.5"},
               {114, "140=510050|333=0|540=20240124|145=2.5", "140=510050|333=0|145=2.5"}};
  for (auto& c : cases) {
    EXPECT_EQ(ContractListFilter("510050", "20240124", "2.5", true, false, c.broker), c.expiryAndStrike)
        << c.broker;
    // An empty expiry drops its field altogether and leaves the strike in place.
    EXPECT_EQ(ContractListFilter("510050", "", "2.5", true, false, c.broker), c.strikeOnly) << c.broker;
  }
  // The two flags choose calls and puts. Both set means no 333 at all, puts alone give 333=1, and
  // neither gives 333=10, after which the expiry and strike are left out even though they were
  // passed.
  EXPECT_EQ(ContractListFilter("510050", "", "", true, true, 0), "140=510050");
  EXPECT_EQ(ContractListFilter("510050", "", "", false, true, 0), "140=510050|333=1");
  EXPECT_EQ(ContractListFilter("510050", "20240124", "2.5", false, false, 0), "140=510050|333=10");
}

TEST(OpenPageFilter, OutOfTheMoneyDistance) {
  // For a call the distance is (strike - underlying) / underlying, for a put the reverse: (10 - 9)
  // / 10 = 10 %. A negative result means in the money. An underlying price of zero or next to it
  // gives 0 instead of a division by it.
  EXPECT_NEAR(OutOfMoneyPercent(10, 11, 0), 10, 1e-9);
  EXPECT_NEAR(OutOfMoneyPercent(10, 9, 1), 10, 1e-9);
  EXPECT_NEAR(OutOfMoneyPercent(10, 9, 0), -10, 1e-9);
  EXPECT_EQ(OutOfMoneyPercent(0, 11, 0), 0);
  EXPECT_EQ(OutOfMoneyPercent(0.000001, 11, 1), 0);
}

TEST_F(OpenPageTest, AChosenRowLoadsItsContractAndATextWithoutCommaIsIgnored) {
  CDlgKC* page = Open("Option.MRKC");
  ASSERT_NE(page, nullptr);
  ListContracts(page);
  // The text has the form "row,code". Without a comma there is no code to take, so the message
  // returns -1 and nothing is queried.
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "1"), -1);
  EXPECT_TRUE(Sent(1300).empty());
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "1,10009002"), 0);
  EXPECT_EQ(Text(page, 4019), "10009002");
  auto sent = Sent(1300);
  // The code is written into the edit and loaded, yet this must result in one query, not two.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->Field(234), "1");
  // The underlying combo holds each underlying of the list once.
  CComboBox* u = static_cast<CComboBox*>(page->GetDlgItem(4013));
  EXPECT_EQ(u->GetCount(), 1);
}

}  // namespace
