// The close-position order page over a recording host: each feature's side in the position
// query and the order, the filter, the contract data's decimals and maximum, chosen rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "addin/core/ggqqdata.h"
#include "addin/core/requests.h"
#include "addin/pages/dlgpc.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "tests/addin/pagehost.h"

namespace {

class ClosePageTest : public PageFixture<CDlgPC> {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    g_pGGQQData->qsid = 0;
    g_pGGQQData->EnableSZGGQQ = 0;
  }
  void Type(CDlgPC* page, int id, const char* text) { page->GetDlgItem(id)->SetWindowText(text); }
  // Returns the raw window text without a code page conversion, cut at 255 bytes, so it suits the
  // plain ASCII values compared here.
  std::string Text(CDlgPC* page, int id) {
    char b[256] = {};
    page->GetDlgItem(id)->GetWindowText(b, sizeof b);
    return b;
  }
};

// Runs one page per feature and expects the same pair of fields 130 and 1217 in the filtered
// position query and in the order. The covered close differs from the others by an empty 130 with
// 1217 set to "1", and shares its confirmation style with the buy close.
TEST_F(ClosePageTest, EachFeatureClosesItsSide) {
  const struct {
    const char* name;
    const char* f130;
    const char* f1217;
    UINT style;
    const char* side;
  } cases[] = {{"Option.MRPC", "0", "0", 0x00100041, "买卖标志: 买"},
               {"Option.MCPC", "1", "0", 0x00200041, "买卖标志: 卖"},
               {"Option.BDPCEX", "", "1", 0x00100041, "买卖标志: 备兑"}};
  for (auto& c : cases) {
    // The host outlives each page, so its records are emptied to make the counts below belong to
    // this feature alone.
    port.jobs.clear();
    port.confirms.clear();
    CDlgPC* page = Open(c.name);
    ASSERT_NE(page, nullptr) << c.name;
    page->SendMessage(kMsgFeatureOpen, 1, 1);
    auto positions = Sent(1320);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0]->Field(130), c.f130);
    // For the covered close the value is empty, so the count is what shows the field was sent; the
    // unfiltered query below has none.
    EXPECT_EQ(positions[0]->FieldCount(130), 1);
    EXPECT_EQ(positions[0]->Field(1217), c.f1217);
    EXPECT_EQ(positions[0]->Field(113), "2");
    // Unfiltered, the query keeps only the user and 113.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(4233, 0), 0);
    positions = Sent(1320);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[1]->FieldCount(130), 0);
    EXPECT_EQ(positions[1]->FieldCount(1217), 0);
    EXPECT_EQ(positions[1]->Field(113), "2");
    // Setting the code is enough to make the page ask for the contract data. That request stays
    // unanswered here, so the price is typed by hand.
    Type(page, 4019, "10009001");
    ASSERT_EQ(Sent(1300).size(), 1u);
    EXPECT_EQ(Sent(1300)[0]->Field(113), "2");
    EXPECT_EQ(Sent(1300)[0]->Field(1217), c.f1217);
    Type(page, 4007, "0.3");
    Type(page, 4015, "1");
    page->OnOrder();
    ASSERT_EQ(port.confirms.size(), 1u);
    EXPECT_EQ(port.confirms[0].second, c.style) << c.name;
    EXPECT_NE(port.confirms[0].first.find(c.side), std::string::npos);
    auto orders = Sent(1294);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]->Field(130), c.f130);
    EXPECT_EQ(orders[0]->Field(1217), c.f1217);
    EXPECT_EQ(orders[0]->Field(113), "2");
    // The price goes out as typed, not padded to the page's decimals.
    EXPECT_EQ(orders[0]->Field(145), "0.3");
    Close();
  }
}

TEST_F(ClosePageTest, ContractDataSetsDecimalsAndTheClosableMaximum) {
  CDlgPC* page = Open("Option.MCPC");
  ASSERT_NE(page, nullptr);
  // The step 0.0001 in field 226 gives four decimals. The six maxima all differ, so a value taken
  // from the wrong slot would show: the sell close is the second, 2.
  WPARAM h = port.QueueAnswer(1300, {{{391, "10009001"}, {226, "0.0001"}, {145, "0.0392"},
                                      {201, "1,2,3,4,5,6"}, {510, "50ETFC02M02800"}}});
  page->SendMessage(kMsgJobAnswer, h, 1300);
  EXPECT_EQ(page->m_priceDecimals, 4);
  EXPECT_EQ(Text(page, 4007), "0.0392");
  EXPECT_EQ(Text(page, 4066), "2");   // sell close of the six maxima
  EXPECT_EQ(Text(page, 4192), "50ETFC02M02800");
  EXPECT_EQ(Text(page, 4019), "10009001");
  // The reset returns to three decimals; a positions error keeps the cached positions.
  page->SendMessage(WM_COMMAND, MAKEWPARAM(4010, BN_CLICKED), 0);
  EXPECT_EQ(page->m_priceDecimals, 3);
  EXPECT_EQ(Text(page, 4019), "");
  h = port.QueueAnswer(1320, {{{391, "10009001"}, {140, "510050"}, {125, "37"}}});
  page->SendMessage(kMsgJobAnswer, h, 1320);
  FakeJob* good = port.cache[GetReqFuncName(CDlgPC::kCachePositions)];
  ASSERT_NE(good, nullptr);
  h = port.QueueAnswer(1320, {});
  port.answerJobs[h]->error = true;
  port.answerJobs[h]->errorText = "查询失败";
  EXPECT_EQ(page->SendMessage(kMsgJobAnswer, h, 1320), -1);
  // Comparing the pointers proves the cached entry is still the same job, not an equal copy or the
  // error answer.
  EXPECT_EQ(port.cache[GetReqFuncName(CDlgPC::kCachePositions)], good);
  // A chosen position loads its contract.
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "0"), -1);
  // Earlier steps have already sent such requests, so only the increase is checked.
  size_t asked = Sent(1300).size();
  // The trailing comma is required: "0" was refused above, while "0," picks row 0. Its code comes
  // from the cached positions, which is why the error answer must not replace them.
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "0,"), 0);
  EXPECT_EQ(Text(page, 4019), "10009001");
  EXPECT_EQ(Sent(1300).size(), asked + 1);
}

TEST_F(ClosePageTest, AMarketTypeNeedsNoPriceAndSendsOnePointZero) {
  CDlgPC* page = Open("Option.MRPC");
  ASSERT_NE(page, nullptr);
  CComboBox* types = static_cast<CComboBox*>(page->GetDlgItem(4006));
  // Index 2 has to exist, or the selection below would leave the box with nothing chosen.
  ASSERT_GT(types->GetCount(), 2);
  types->SetCurSel(2);
  // SetCurSel sends no notification of its own, so the page learns of the new type only through
  // this message.
  page->SendMessage(WM_COMMAND, MAKEWPARAM(4006, CBN_SELCHANGE), (LPARAM)types->m_hWnd);
  EXPECT_FALSE(page->GetDlgItem(4007)->IsWindowEnabled());
  Type(page, 4019, "10009001");
  Type(page, 4015, "1");
  page->OnOrder();
  ASSERT_EQ(Sent(1294).size(), 1u);
  // Field 145 may occur more than once in the order, so the loop keeps the last value written.
  std::string last;
  for (auto& f : Sent(1294)[0]->fields)
    if (f.first == 145) last = f.second;
  EXPECT_EQ(last, "1.00");
  // Without a code nothing goes: the check comes first.
  Type(page, 4019, "");
  page->OnOrder();
  EXPECT_EQ(port.boxes.back().first, "请输入合约编码");
}

}  // namespace
