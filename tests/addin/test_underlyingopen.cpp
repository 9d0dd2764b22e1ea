// The open page that starts from the underlying over a recording host: the buy and sell layouts,
// from an underlying through call/put to the order with its confirmation and reminders, the
// input checks, the amount row of the brokers that show it, a host-list row whose trading code
// two contracts share, and broker 16's contract lists.
#include <gtest/gtest.h>

#include <string>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/pages/dlgkcwt.h"
#include "addin/support/resstrings.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "tests/addin/pagehost.h"

namespace {

using Rows = std::vector<std::map<int, std::string>>;

// Two calls and a put of 510050; the put's trading code also stands under a second code.
Rows Contracts() {
  // The row order and values carry the counts the tests expect: four contracts, two expiries
  // (202603, 202606) and two strikes (2.800, 2.900). The rows at index 1 and 3 share the trading
  // code P2800 and differ in code and expiry, so a lookup by trading code alone cannot tell them
  // apart.
  return {{{140, "510050"}, {141, "50ETF"}, {333, "0"}, {510, "C2800"}, {391, "10009001"},
           {540, "202603"}, {145, "2.800"}},
          {{140, "510050"}, {141, "50ETF"}, {333, "1"}, {510, "P2800"}, {391, "10009002"},
           {540, "202603"}, {145, "2.800"}},
          {{140, "510050"}, {141, "50ETF"}, {333, "0"}, {510, "C2900"}, {391, "10009003"},
           {540, "202606"}, {145, "2.900"}},
          {{140, "510050"}, {141, "50ETF"}, {333, "1"}, {510, "P2800"}, {391, "10009012"},
           {540, "202606"}, {145, "2.800"}}};
}

Rows OrderInfo(const char* code, const char* trading, const char* type, const char* note = "") {
  // Field 201 packs six figures, and the pages read different ones: the buy page shows the third
  // (9), the sell page the first (4). Keep these two different and non-zero, or a page reading the
  // wrong place would still pass. Field 542 is the multiplier in the amount check.
  return {{{141, "50ETF"}, {510, trading}, {226, "0.0001"}, {145, "0.123"}, {125, "37"},
           {391, code}, {140, "510050"}, {511, "50ETF合约"}, {234, type}, {541, "3000.00"},
           {538, "2.800"}, {540, "202603"}, {542, "10000"}, {301, "50000.00"},
           {201, "4,0,9,0,0,0"}, {149, note}}};
}

// Plays the host towards one page: input goes in as control texts and window messages, requests
// are read back from the recording port, and answers are fed in by hand. Nothing is answered by
// itself, so a test decides when each step of the flow goes on.
class UnderlyingOpenTest : public PageFixture<CDlgKCWT> {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    // Set again before each test, so a broker number left by another test does not carry over.
    // Tests about brokers 16 and 32 overwrite it before they open the page.
    g_pGGQQData->qsid = 46;
    g_pGGQQData->EnableSZGGQQ = 0;
    g_pGGQQData->GGQQKCMESBOX = 0;
    g_pGGQQData->GGQQKCMESTEXT = 1;
    g_pGGQQData->GGQQKCMESSAGE = 0;
  }
  static std::string Text(CWnd* page, int id) { return DlgItemTextGb(page, id); }
  // A text as a control gives it back once shown.
  static std::string AsShown(const char* gb) { return ShownTextToGb(QelGbToDisplay(gb).c_str()); }
  // Sends no notification of its own: writing the text is enough to make the page react, as the
  // tests see when a typed code leads straight to a request.
  static void Type(CWnd* page, int id, const char* gb) { SetDlgItemTextGb(page, id, gb); }
  static void Click(CWnd* page, int id) {
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)page->GetDlgItem(id)->m_hWnd);
  }
  // The rows are moved into the port's queue and the page gets the handle in WPARAM. The tag goes
  // separately because one function can serve two purposes: 1300 brings both the order information
  // and, under kTagPutReminder, the put reminder.
  void Answer(CWnd* page, int function, Rows rows, int tag) {
    page->SendMessage(kMsgJobAnswer, port.QueueAnswer(function, std::move(rows)), tag);
  }
  // The underlying typed and its contracts answered.
  CDlgKCWT* Typed(const char* feature) {
    CDlgKCWT* page = Open(feature);
    // An ASSERT cannot be used in a function that returns a value, so a failed open comes back as
    // null and the caller asserts on it.
    if (!page) return nullptr;
    Type(page, 4001, "510050");
    Answer(page, 1322, Contracts(), 1322);
    return page;
  }
  static int Count(CWnd* page, int id) { return static_cast<CComboBox*>(page->GetDlgItem(id))->GetCount(); }
  static std::string Chosen(CWnd* page, int id) {
    CComboBox* box = static_cast<CComboBox*>(page->GetDlgItem(id));
    char t[128] = {};
    // With nothing selected the zeroed buffer stays as it is and the result is an empty string.
    if (box->GetCurSel() >= 0) box->GetLBText(box->GetCurSel(), t);
    return ShownTextToGb(t);
  }
};

TEST_F(UnderlyingOpenTest, BuyPageHidesTheMarginRowAndMovesTheRowsBelowUp) {
  CDlgKCWT* sell = Open("Option.SellKC");
  ASSERT_NE(sell, nullptr);
  EXPECT_TRUE(Shown(sell, 4070));
  EXPECT_TRUE(Shown(sell, 4061));
  // Copied before Close() takes the sell page away; they are the reference the buy layout is
  // measured against.
  RECT sellType = DlgItemRect(sell, 4050), sellOrder = DlgItemRect(sell, 4011),
       sellCode = DlgItemRect(sell, 4019);
  EXPECT_EQ(Text(sell, 4011), AsShown("卖出开仓"));
  Close();
  CDlgKCWT* buy = Open("Option.BuyKC");
  ASSERT_NE(buy, nullptr);
  EXPECT_FALSE(Shown(buy, 4070));
  EXPECT_FALSE(Shown(buy, 4061));
  EXPECT_FALSE(Shown(buy, 4064));
  EXPECT_EQ(DlgItemRect(buy, 4050).top, sellType.top - CDlgKCWT::kMarginRowHeight);
  EXPECT_EQ(DlgItemRect(buy, 4011).top, sellOrder.top - CDlgKCWT::kMarginRowHeight);
  EXPECT_EQ(DlgItemRect(buy, 4019).top, sellCode.top);   // the rows above stay
  EXPECT_EQ(Text(buy, 4011), AsShown("买入开仓"));
  EXPECT_FALSE(Shown(buy, 4126));   // broker 12's combo only
}

TEST_F(UnderlyingOpenTest, UnderlyingToPutToOrder) {
  CDlgKCWT* page = Typed("Option.BuyKC");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(Sent(1322).size(), 1u);
  FakeJob* contracts = Sent(1322)[0];
  EXPECT_EQ(contracts->Field(140), "510050");
  EXPECT_EQ(contracts->Field(113), "1");
  // Field 130 tells the two pages apart: 0 from the buy page, 1 from the sell page.
  EXPECT_EQ(contracts->Field(130), "0");
  EXPECT_EQ(contracts->Field(1217), "0");
  EXPECT_EQ(Count(page, 4091), 4);
  EXPECT_EQ(Count(page, 4002), 2);
  EXPECT_EQ(Count(page, 4003), 2);
  EXPECT_EQ(Text(page, 4012), "50ETF");
  // Four contracts still match, so there is no single one to ask about yet.
  EXPECT_TRUE(Sent(1300).empty());
  // Puts of one expiry and strike: one left, chosen, its order information asked for.
  static_cast<CComboBox*>(page->GetDlgItem(4002))->SetCurSel(0);   // 202603 (sorted)
  // Click only sends the command and leaves the check marks alone, so both buttons of the pair are
  // set by hand first.
  page->CheckDlgButton(4005, BST_CHECKED);
  page->CheckDlgButton(4004, BST_UNCHECKED);
  Click(page, 4005);
  // Of the two puts only 10009002 expires in 202603; being the single one left, it is chosen and
  // asked for without a further click.
  EXPECT_EQ(Count(page, 4091), 1);
  ASSERT_EQ(Sent(1300).size(), 1u);
  FakeJob* info = Sent(1300)[0];
  EXPECT_EQ(info->Field(391), "10009002");
  EXPECT_EQ(info->Field(234), "1");
  EXPECT_EQ(info->Field(113), "1");
  EXPECT_EQ(info->Field(130), "0");
  Answer(page, 1300, OrderInfo("10009002", "P2800", "1", "请注意风险"), 1300);
  EXPECT_EQ(Text(page, 4019), "10009002");
  EXPECT_EQ(Text(page, 4013), "P2800");
  EXPECT_EQ(Text(page, 4007), "0.1230");
  EXPECT_EQ(Text(page, 4017), "9");      // the buy open's figure of the six
  EXPECT_EQ(Text(page, 4068), "50000.00");
  EXPECT_EQ(Text(page, 4279), AsShown("请注意风险"));
  EXPECT_EQ(page->m_reminder1, "请注意风险");
  // Button 4009 copies the figure of 4017 into the quantity. The 10 typed afterwards differs from
  // it, so the amount and the order below show that the typed value is used.
  Click(page, 4009);
  EXPECT_EQ(Text(page, 4015), "9");
  Type(page, 4015, "10");
  EXPECT_EQ(Text(page, 4008), "12300.0000");   // 10 x 10000 x 0.123
  port.confirms.clear();
  Click(page, 4011);
  ASSERT_EQ(port.confirms.size(), 1u);
  // The values stand in the order of the format's fields. The price type is read from the combo
  // instead of being written out, so the check follows whatever entry the page has selected.
  std::string expected = FillFormat(GetResString(15324), {"510050", "50ETF", "2.800", "P2800", "10009002",
                                                          "50ETF合约", Chosen(page, 4006), "0.1230", "10",
                                                          "请注意风险"});
  EXPECT_EQ(port.confirms[0].first, expected);
  EXPECT_EQ(port.confirms[0].second, 0x100041u);
  ASSERT_EQ(Sent(1294).size(), 1u);
  FakeJob* order = Sent(1294)[0];
  EXPECT_EQ(order->Field(391), "10009002");
  EXPECT_EQ(order->Field(145), "0.1230");
  EXPECT_EQ(order->Field(144), "10");
  EXPECT_EQ(order->Field(113), "1");
  EXPECT_EQ(order->Field(130), "0");
  EXPECT_EQ(order->Field(1217), "");
  // The order's answer comes under tag 1, unlike the list and information answers, whose tag is
  // their function number.
  Answer(page, 1294, {{{146, "88"}, {149, ""}}}, 1);
  EXPECT_NE(port.boxes.back().first.find("88"), std::string::npos);
  EXPECT_EQ(Text(page, 4001), "");   // cleared after the order
  EXPECT_EQ(Text(page, 4019), "");
  EXPECT_EQ(Count(page, 4091), 0);
}

TEST_F(UnderlyingOpenTest, TypedContractCodeAskedAgainLeavesOnlyItsTradingCode) {
  CDlgKCWT* page = Typed("Option.SellKC");
  ASSERT_NE(page, nullptr);
  Type(page, 4019, "10009003");
  ASSERT_EQ(Sent(1300).size(), 1u);
  EXPECT_EQ(Sent(1300)[0]->Field(130), "1");
  Answer(page, 1300, OrderInfo("10009003", "C2900", "0"), 1300);
  // C2900 occurs once among the four contracts, so the answer narrows the list to one.
  EXPECT_EQ(Count(page, 4091), 1);
  EXPECT_EQ(Text(page, 4017), "4");   // the sell open's figure
  EXPECT_EQ(Text(page, 4061), "3000.00");
  // An answer naming another code puts it in and asks once more for it.
  Answer(page, 1300, OrderInfo("10009001", "C2800", "0"), 1300);
  // Still counts the first request: the matching answer for 10009003 caused no new one, the answer
  // for 10009001 did.
  ASSERT_EQ(Sent(1300).size(), 2u);
  EXPECT_EQ(Sent(1300)[1]->Field(391), "10009001");
}

TEST_F(UnderlyingOpenTest, InputChecksStopBeforeAnyOrder) {
  // Each case spoils one input and keeps the other two good, so the message shown belongs to that
  // input alone.
  const struct {
    const char *code, *price, *quantity;
    int message;
  } cases[] = {
      {"", "0.1", "1", 15659}, {"51005", "0.1", "1", 15660},
      {"510050", "", "1", 15661}, {"510050", "0.1", "", 15662},
  };
  CDlgKCWT* page = Typed("Option.BuyKC");
  ASSERT_NE(page, nullptr);
  for (const auto& c : cases) {
    // The page is shared by the cases, so all three inputs are written each time to undo what the
    // previous case left.
    Type(page, 4001, c.code);
    Type(page, 4007, c.price);
    Type(page, 4015, c.quantity);
    port.boxes.clear();
    Click(page, 4011);
    ASSERT_EQ(port.boxes.size(), 1u) << c.message;
    EXPECT_EQ(port.boxes[0].first, GetResString(c.message));
  }
  EXPECT_TRUE(Sent(1294).empty());
  EXPECT_TRUE(port.confirms.empty());
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "3"), 0);   // no comma: nothing
}

TEST_F(UnderlyingOpenTest, ConfirmationNamesTheRemindersOfThePage) {
  // Broker 32 asks for the put reminder of a bought put; the confirmation names what is there.
  const struct {
    const char* feature;
    const char* note;
    bool putNote;
    UINT text, flags;
  } cases[] = {
      {"Option.BuyKC", "", false, 15319, 0x100041}, {"Option.BuyKC", "注意", false, 15324, 0x100041},
      {"Option.BuyKC", "注意", true, 15331, 0x100041}, {"Option.BuyKC", "", true, 15332, 0x100041},
      {"Option.SellKC", "", false, 15320, 0x200041}, {"Option.SellKC", "注意", false, 15325, 0x200041},
  };
  for (const auto& c : cases) {
    g_pGGQQData->qsid = 32;
    CDlgKCWT* page = Open(c.feature);
    ASSERT_NE(page, nullptr);
    // No underlying is typed in this test, so the contract list is put in the cache before the
    // code is entered.
    port.SetCachedResult(GetReqFuncName(1296).c_str(), port.answerJobs[port.QueueAnswer(1296, Contracts())].get(), 0);
    Type(page, 4019, "10009002");
    Answer(page, 1300, OrderInfo("10009002", "P2800", "1", c.note), 1300);
    Type(page, 4015, "2");
    page->SendMessage(WM_COMMAND, MAKEWPARAM(4015, EN_KILLFOCUS), (LPARAM)page->GetDlgItem(4015)->m_hWnd);
    size_t asked = 0;
    // The information request for the typed code is also a 1300; the tag keeps it out of the
    // count. The sell page must not ask for the reminder at all.
    for (auto* j : Sent(1300)) asked += j->tag == CDlgKCWT::kTagPutReminder;
    EXPECT_EQ(asked, std::string(c.feature) == "Option.BuyKC" ? 1u : 0u) << c.text;
    if (c.putNote) Answer(page, 1300, {{{149, "行权资金不足"}}}, CDlgKCWT::kTagPutReminder);
    port.confirms.clear();
    port.confirmAnswer = 0;   // declined: nothing sent
    Click(page, 4011);
    ASSERT_EQ(port.confirms.size(), 1u) << c.text;
    const std::string& text = port.confirms[0].first;
    std::string head = GetResString(c.text);
    // Only the start is compared, because the resource is a format and the confirmation has its
    // fields filled in. The two searches below check which reminders are named.
    EXPECT_EQ(text.substr(0, 20), head.substr(0, 20)) << c.text;
    EXPECT_EQ(text.find("提醒信息") != std::string::npos, *c.note || c.putNote) << c.text;
    EXPECT_EQ(text.find("行权资金不足") != std::string::npos, c.putNote) << c.text;
    EXPECT_EQ(port.confirms[0].second, c.flags);
    EXPECT_TRUE(Sent(1294).empty());
    port.confirmAnswer = 1;
    Close();
    // The port outlives the page, so the recorded jobs are dropped here; otherwise the next case
    // would count this one's requests too.
    port.jobs.clear();
  }
}

TEST_F(UnderlyingOpenTest, AmountRowFollowsThePriceTypeAndTheLabelPushesTheButtons) {
  g_pGGQQData->qsid = 32;
  CDlgKCWT* page = Typed("Option.SellKC");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Shown(page, 4177));
  EXPECT_TRUE(Shown(page, 4067));
  EXPECT_FALSE(Shown(page, 4091));   // the trading code as a label
  EXPECT_TRUE(Shown(page, 4013));
  EXPECT_FALSE(Shown(page, 4279));
  // Taken while the reminder label is hidden: the order button must move down by exactly the
  // label's height when a note arrives, and return here when the next answer has none.
  RECT order = DlgItemRect(page, 4011);
  Type(page, 4019, "10009001");
  Answer(page, 1300, OrderInfo("10009001", "C2800", "0", "风险提醒"), 1300);
  EXPECT_TRUE(Shown(page, 4279));
  RECT label = DlgItemRect(page, 4279);
  EXPECT_EQ(DlgItemRect(page, 4011).top, order.top + (label.bottom - label.top));
  Answer(page, 1300, OrderInfo("10009001", "C2800", "0"), 1300);
  EXPECT_FALSE(Shown(page, 4279));
  EXPECT_EQ(DlgItemRect(page, 4011).top, order.top);
  CComboBox* types = static_cast<CComboBox*>(page->GetDlgItem(4006));
  ASSERT_GE(types->GetCount(), 3);
  types->SetCurSel(2);
  // SetCurSel does not notify the parent, so the change is sent by hand.
  page->SendMessage(WM_COMMAND, MAKEWPARAM(4006, CBN_SELCHANGE), (LPARAM)types->m_hWnd);
  EXPECT_FALSE(Shown(page, 4177));
  EXPECT_FALSE(Shown(page, 4008));
  EXPECT_EQ(Text(page, 4007), AsShown("市价"));
  types->SetCurSel(0);
  page->SendMessage(WM_COMMAND, MAKEWPARAM(4006, CBN_SELCHANGE), (LPARAM)types->m_hWnd);
  EXPECT_TRUE(Shown(page, 4177));
  // Going back to the first price type leaves the price box empty and does not bring an earlier
  // price back.
  EXPECT_EQ(Text(page, 4007), "");
}

TEST_F(UnderlyingOpenTest, ChosenRowSelectsTheContractWithItsCodeAmongSharedTradingCodes) {
  CDlgKCWT* page = Open("Option.BuyKC");
  ASSERT_NE(page, nullptr);
  page->SendMessage(kMsgFeatureOpen, 0, 0);
  ASSERT_EQ(Sent(1296).size(), 1u);
  Answer(page, 1296, Contracts(), 1296);
  // Row 3 is the second P2800 (10009012).
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "3,"), 0);
  EXPECT_EQ(Text(page, 4001), "510050");
  ASSERT_EQ(Sent(1322).size(), 1u);
  Answer(page, 1322, Contracts(), 1322);
  ASSERT_EQ(Sent(1300).size(), 1u);
  // Taking the first P2800 would give 10009002; the code of the chosen row has to be remembered
  // until the 1322 answer fills the list.
  EXPECT_EQ(Sent(1300)[0]->Field(391), "10009012");
}

TEST_F(UnderlyingOpenTest, Broker16ListsPositionsAndKeepsTheContractsForLookUps) {
  g_pGGQQData->qsid = 16;
  CDlgKCWT* page = Open("Option.BuyKC");
  ASSERT_NE(page, nullptr);
  // Drops whatever opening the page has sent, so the counts below belong to the feature message
  // alone.
  port.jobs.clear();
  page->SendMessage(kMsgFeatureOpen, 0, 0);
  ASSERT_EQ(Sent(1296).size(), 1u);   // nothing cached yet: the contracts first
  ASSERT_EQ(Sent(1320).size(), 1u);
  WPARAM refused = port.QueueAnswer(1296, {});
  port.answerJobs[refused]->error = true;
  port.answerJobs[refused]->errorText = "失败";
  // A refused contract list returns -1 and shows no box; a good answer that comes later is still
  // accepted and cached.
  EXPECT_EQ(page->SendMessage(kMsgJobAnswer, refused, 1296), -1);
  EXPECT_TRUE(port.boxes.empty());
  Answer(page, 1296, Contracts(), 1296);
  CClientHolder client(port.GetClient());
  CJobHolder cached(port.GetCachedResult(client.get(), GetReqFuncName(1296).c_str(), 0));
  EXPECT_TRUE(cached);
  // A typed code is looked up under the contract list's key.
  Type(page, 4019, "10009002");
  ASSERT_EQ(Sent(1300).size(), 1u);
  // Only the contract code was typed, so the underlying here and the call/put kind below come from
  // that contract's row in the cached list.
  EXPECT_EQ(Sent(1300)[0]->Field(140), "510050");
  EXPECT_EQ(Sent(1300)[0]->Field(234), "1");
  port.jobs.clear();
  page->SendMessage(kMsgFeatureOpen, 0, 0);
  EXPECT_TRUE(Sent(1296).empty());   // cached: only the position list again
  EXPECT_EQ(Sent(1320).size(), 1u);
}

}  // namespace
