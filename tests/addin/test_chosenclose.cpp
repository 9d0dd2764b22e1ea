// The close page of a chosen position over a recording host: the "JUMPPC" take-over, the
// feature's side in its requests, the re-quote, the amount, the layouts per broker, the order and
// its answer, and rows picked in its own list.
#include <gtest/gtest.h>

#include <string>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/pages/dlgpcwt.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "tests/addin/pagehost.h"

namespace {

// A text as the page reads it back from the display.
std::string Disp(const char* gb) { return ShownTextToGb(QelGbToDisplay(gb).c_str()); }

class ChosenCloseTest : public PageFixture<CDlgPCWT> {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    g_pGGQQData->qsid = 12;
    g_pGGQQData->EnableSZGGQQ = 0;
  }
  static std::string Text(CDlgPCWT* page, int id) { return DlgItemTextGb(page, id); }
  static void Type(CDlgPCWT* page, int id, const char* gb) { SetDlgItemTextGb(page, id, gb); }
  // A click on a button of the page (which its host shows, so a press needs no visibility).
  static void Click(CDlgPCWT* page, int id) {
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)page->GetDlgItem(id)->m_hWnd);
  }
  void HandOver(const char* name) {
    port.param.name = name;
    port.param.fields = {{333, "0"}, {510, "510050C2403M02400"}, {391, "10000001"},
                         {502, "90000001"}, {140, "510050"}, {1227, "R-1"}};
  }
  // The contract data of the handed-over position.
  WPARAM ContractData() {
    return port.QueueAnswer(1300, {{{510, "510050C2403M02400"}, {511, "50ETF购3月2400"},
                                    {226, "0.001"}, {145, "0.123"}, {201, "0,7,0,9,0,0"},
                                    {125, "37"}, {391, "10000001"}, {542, "10000"},
                                    {541, "1500.00"}}});
  }
};

TEST_F(ChosenCloseTest, HandedOverPositionIsTakenOnceAndAnotherBlockLeftAlone) {
  HandOver("JUMPPC");
  CDlgPCWT* page = Open("Option.SellPC");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->SendMessage(kMsgFeatureOpen, 1, 1), 1);
  EXPECT_EQ(port.param.name, "");   // cleared
  ASSERT_EQ(Sent(1300).size(), 1u);
  FakeJob* data = Sent(1300)[0];
  EXPECT_EQ(data->Field(234), "0");
  EXPECT_EQ(data->Field(510), "510050C2403M02400");
  EXPECT_EQ(data->Field(391), "10000001");
  EXPECT_EQ(data->Field(140), "510050");
  EXPECT_EQ(data->Field(1227), "R-1");
  EXPECT_EQ(data->Field(113), "2");
  EXPECT_EQ(data->Field(130), "1");
  EXPECT_EQ(data->Field(1217), "0");
  ASSERT_EQ(Sent(1320).size(), 1u);
  EXPECT_EQ(Sent(1320)[0]->Field(130), "1");
  // Its answer fills the form: 3 decimals, the sell close maximum of six, the unit.
  page->SendMessage(kMsgJobAnswer, ContractData(), 1300);
  EXPECT_EQ(Text(page, 4013), "510050C2403M02400");
  EXPECT_EQ(Text(page, 4040), "10000001");
  EXPECT_EQ(Text(page, 4014), Disp("50ETF购3月2400"));
  EXPECT_EQ(Text(page, 4016), "7");
  EXPECT_EQ(Text(page, 4007), "0.123");
  EXPECT_EQ(Text(page, 4018), "10000");
  Type(page, 4015, "10");
  EXPECT_EQ(Text(page, 4008), "12300.000");
  // Again: a block of another name is neither read nor emptied.
  HandOver("JUMPPC2");
  EXPECT_EQ(page->SendMessage(kMsgFeatureOpen, 0, 0), 0);
  EXPECT_EQ(port.param.name, "JUMPPC2");
  EXPECT_EQ(Sent(1300).size(), 1u);
  EXPECT_EQ(Text(page, 4040), "");   // the form was reset
}

TEST_F(ChosenCloseTest, EachFeatureSendsItsSideInTheOrderAndTheRequote) {
  const struct {
    const char* name;
    const char *order130, *order1217;
    int requote1217;   // -1: none
    UINT style;
    const char* confirmHead;
  } cases[] = {
      {"Option.BuyPC", "0", "", 2, 0x00100041, "当前操作:买入平仓"},
      {"Option.SellPC", "1", "", -1, 0x00200041, "当前操作:卖出平仓"},
      {"Option.BDPC", "0", "1", 1, 0x00400041, "当前操作:备兑平仓"},
  };
  for (auto& c : cases) {
    port.jobs.clear();
    port.confirms.clear();
    HandOver("JUMPPC");
    CDlgPCWT* page = Open(c.name);
    ASSERT_NE(page, nullptr) << c.name;
    page->SendMessage(kMsgFeatureOpen, 1, 1);
    page->SendMessage(kMsgJobAnswer, ContractData(), 1300);
    // A new price type re-quotes the trading code found in the cached positions.
    page->SendMessage(kMsgJobAnswer,
                      port.QueueAnswer(1320, {{{510, "510050C2403M02400"}, {140, "510050"},
                                               {333, "0"}, {391, "10000001"}}}),
                      1320);
    auto* types = static_cast<CComboBox*>(page->GetDlgItem(4006));
    types->SetCurSel(1);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(4006, CBN_SELCHANGE), (LPARAM)types->m_hWnd);
    ASSERT_EQ(Sent(1300).size(), 2u) << c.name;
    FakeJob* requote = Sent(1300)[1];
    EXPECT_EQ(requote->tag, CDlgPCWT::kTagRequote);
    EXPECT_EQ(requote->Field(391), "10000001");
    EXPECT_EQ(requote->Field(140), "510050");
    EXPECT_EQ(requote->FieldCount(1217), c.requote1217 < 0 ? 0 : 1) << c.name;
    if (c.requote1217 >= 0) EXPECT_EQ(requote->Field(1217), std::to_string(c.requote1217));
    page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1300, {{{201, "0,5,0,6,0,8"}, {145, "0.125"}}}),
                      CDlgPCWT::kTagRequote);
    EXPECT_EQ(Text(page, 4007), "0.125");
    Type(page, 4015, "2");
    port.confirmAnswer = 1;
    Click(page, 4036);
    ASSERT_EQ(port.confirms.size(), 1u);
    EXPECT_EQ(port.confirms[0].second, c.style) << c.name;
    EXPECT_EQ(port.confirms[0].first.rfind(c.confirmHead, 0), 0u) << port.confirms[0].first;
    ASSERT_EQ(Sent(1294).size(), 1u) << c.name;
    FakeJob* order = Sent(1294)[0];
    EXPECT_EQ(order->Field(130), c.order130) << c.name;
    EXPECT_EQ(order->Field(1217), c.order1217) << c.name;
    EXPECT_EQ(order->Field(113), "2");
    EXPECT_EQ(order->Field(144), "2");
    EXPECT_EQ(order->Field(145), "0.125");
    // The answer's number, and the form is reset.
    page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1294, {{{146, "31"}}}), 1);
    EXPECT_EQ(port.boxes.back().first, "个股期权委托已提交，委托编号31");
    EXPECT_EQ(Text(page, 4040), "");
    Close();
  }
}

TEST_F(ChosenCloseTest, InputChecksAndErrorAnswers) {
  CDlgPCWT* page = Open("Option.BuyPC");
  ASSERT_NE(page, nullptr);
  Click(page, 4036);
  EXPECT_EQ(port.boxes.back().first, "请选择交易代码");
  HandOver("JUMPPC");
  page->SendMessage(kMsgFeatureOpen, 1, 1);
  page->SendMessage(kMsgJobAnswer, ContractData(), 1300);
  Type(page, 4007, "");
  Click(page, 4036);
  EXPECT_EQ(port.boxes.back().first, "请输入委托价格");
  Type(page, 4007, "0.1");
  Click(page, 4036);
  EXPECT_EQ(port.boxes.back().first, "请输入委托数量");
  // A declined confirmation sends nothing.
  Type(page, 4015, "1");
  port.confirmAnswer = 2;
  Click(page, 4036);
  EXPECT_TRUE(Sent(1294).empty());
  // An error answer of the positions never replaces the good ones cached.
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1320, {{{510, "A"}}}), 1320);
  FakeJob* good = port.cache[OwnPositionsKey(102)];
  ASSERT_NE(good, nullptr);
  // The page's side-filtered list is its own: the query page's positions stay under theirs.
  EXPECT_EQ(port.cache.count(GetReqFuncName(1320)), 0u);
  WPARAM h = port.QueueAnswer(1320, {});
  port.answerJobs[h]->error = true;
  port.answerJobs[h]->errorText = "查询失败";
  EXPECT_EQ(page->SendMessage(kMsgJobAnswer, h, 1320), -1);
  EXPECT_EQ(port.cache[OwnPositionsKey(102)], good);
  // A refused order shows the broker's text and keeps the form.
  port.confirmAnswer = 1;
  Click(page, 4036);
  ASSERT_EQ(Sent(1294).size(), 1u);
  h = port.QueueAnswer(1294, {});
  port.answerJobs[h]->error = true;
  port.answerJobs[h]->errorText = "可平仓数量不足";
  EXPECT_EQ(page->SendMessage(kMsgJobAnswer, h, 1), -1);
  EXPECT_EQ(port.boxes.back().first, "可平仓数量不足");
  EXPECT_EQ(Text(page, 4040), "10000001");
}

TEST_F(ChosenCloseTest, BrokerLayoutsAndCodeField) {
  // Broker 32: the contract-unit row shown, the amount row hidden for a market type.
  g_pGGQQData->qsid = 32;
  CDlgPCWT* page = Open("Option.BuyPC");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Shown(page, 4018));
  EXPECT_TRUE(Shown(page, 4061));
  EXPECT_EQ(Text(page, 4192), Disp("合约代码:"));
  int typeTop32 = DlgItemRect(page, 4006).top, priceTop32 = DlgItemRect(page, 4057).top;
  auto* types = static_cast<CComboBox*>(page->GetDlgItem(4006));
  ASSERT_GT(types->GetCount(), 2);
  types->SetCurSel(2);
  page->SendMessage(WM_COMMAND, MAKEWPARAM(4006, CBN_SELCHANGE), (LPARAM)types->m_hWnd);
  EXPECT_FALSE(Shown(page, 4008));
  EXPECT_EQ(Text(page, 4007), Disp("市价"));
  types->SetCurSel(0);
  page->SendMessage(WM_COMMAND, MAKEWPARAM(4006, CBN_SELCHANGE), (LPARAM)types->m_hWnd);
  EXPECT_TRUE(Shown(page, 4008));
  Close();
  // Another broker: the unit-margin row hidden and the form moved up by 20 pixels.
  g_pGGQQData->qsid = 12;
  page = Open("Option.BuyPC");
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(Shown(page, 4061));
  EXPECT_FALSE(Shown(page, 4018));
  // Broker 32 moved the price rows down by 20 and kept the type row; here both went up by 20.
  EXPECT_EQ(DlgItemRect(page, 4006).top, typeTop32 - 20);
  EXPECT_EQ(DlgItemRect(page, 4057).top, priceTop32 - 40);
  Close();
  // Broker 102 takes the code of field 502; broker 1 has no amount row.
  g_pGGQQData->qsid = 102;
  HandOver("JUMPPC");
  page = Open("Option.SellPC");
  ASSERT_NE(page, nullptr);
  page->SendMessage(kMsgFeatureOpen, 1, 1);
  ASSERT_FALSE(Sent(1300).empty());
  EXPECT_EQ(Sent(1300).back()->Field(391), "90000001");
  Close();
  g_pGGQQData->qsid = 1;
  page = Open("Option.SellPC");
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(Shown(page, 4008));
}

TEST_F(ChosenCloseTest, RowPickedInItsListAsksForThatContract) {
  CDlgPCWT* page = Open("Option.BuyPC");
  ASSERT_NE(page, nullptr);
  page->SendMessage(kMsgJobAnswer,
                    port.QueueAnswer(1320, {{{391, "10000001"}, {510, "T1"}},
                                            {{391, "10000002"}, {510, "T2"}, {140, "510050"},
                                             {333, "1"}, {1227, "R-2"}}}),
                    1320);
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "1"), -1);
  EXPECT_TRUE(Sent(1300).empty());
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "1,"), 0);
  ASSERT_EQ(Sent(1300).size(), 1u);
  EXPECT_EQ(Sent(1300)[0]->Field(391), "10000002");
  EXPECT_EQ(Sent(1300)[0]->Field(510), "T2");
  EXPECT_EQ(Sent(1300)[0]->Field(234), "1");
  EXPECT_EQ(Sent(1300)[0]->Field(1227), "R-2");
}

TEST(ChosenCloseAmount, UnitTimesQuantityTimesPrice) {
  EXPECT_EQ(CDlgPCWT::Amount("10000", "10", "0.123", "%.3f"), "12300.000");
  EXPECT_EQ(CDlgPCWT::Amount("10000", "3", "0.0123", "%.4f"), "369.0000");
  EXPECT_EQ(CDlgPCWT::Amount("", "3", "0.5", "%.3f"), "0.000");
}

}  // namespace
