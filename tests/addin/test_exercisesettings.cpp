// The automatic-exercise settings page over a recording host: its five forms by broker, the
// settings each sends (the default strategy and "全部" as "!", broker 12's closing quantity, a
// delete without a value, the one "设置" of the exercise types), the indicator types from the
// server, a typed code filling the form from a stored setting, and rows chosen in its lists.
#include <gtest/gtest.h>

#include <string>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/pages/dlgzdxq.h"
#include "addin/support/resstrings.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "tests/addin/pagehost.h"

namespace {

using Rows = std::vector<std::map<int, std::string>>;

// One stored setting, used for filling the form. Fields 292 and 1227 hold the same number written
// differently, so a test can see that the form takes 1227.
Rows Settings() {
  return {{{333, "3"}, {140, "510050"}, {141, "50ETF"}, {391, "10009001"}, {511, "50ETF购"},
           {510, "C2800"}, {234, "1"}, {292, "0.5"}, {1227, "0.5000"}, {197, "3"},
           {1199, "20260325"}, {377, "XY01"}}};
}

// A call and a put on the same underlying: the underlying combo must show one entry for them and
// the contract combo two.
Rows ContractList() {
  return {{{391, "10009001"}, {511, "50ETF购"}, {510, "C2800"}, {140, "510050"}, {141, "50ETF"}, {333, "0"}},
          {{391, "10009002"}, {511, "50ETF沽"}, {510, "P2800"}, {140, "510050"}, {141, "50ETF"}, {333, "1"}}};
}

// Opens the settings page in the form its broker gets and works it with typed text, clicks and
// combo choices. Answers arrive either as messages through Answer or from the port's cache through
// Cache, which the page reads for itself.
class ExerciseSettingsTest : public PageFixture<CDlgZDXQ> {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    g_pGGQQData->qsid = 0;
    g_pGGQQData->BDDGTZDXQENABLE = 0;
  }
  // Both globals are set before Open because the page builds its form from them while opening.
  CDlgZDXQ* Page(long qsid, bool indicator = false) {
    g_pGGQQData->qsid = qsid;
    g_pGGQQData->BDDGTZDXQENABLE = indicator ? 1 : 0;
    return Open("Option.XQXYSET");
  }
  static void Type(CWnd* page, int id, const char* gb) { SetDlgItemTextGb(page, id, gb); }
  static void Click(CWnd* page, int id) {
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)page->GetDlgItem(id)->m_hWnd);
  }
  // Selecting an entry in code sends no notification, so CBN_SELCHANGE follows by hand; the page
  // reacts to that message.
  static void Choose(CWnd* page, int id, int index) {
    CComboBox* box = static_cast<CComboBox*>(page->GetDlgItem(id));
    box->SetCurSel(index);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)box->m_hWnd);
  }
  static int Count(CWnd* page, int id) { return static_cast<CComboBox*>(page->GetDlgItem(id))->GetCount(); }
  void Answer(CWnd* page, int function, Rows rows) {
    page->SendMessage(kMsgJobAnswer, port.QueueAnswer(function, std::move(rows)), function);
  }
  // Stores the answer under the function's request name without telling the page, which finds it
  // at its next refresh.
  void Cache(int function, Rows rows) {
    port.SetCachedResult(GetReqFuncName(function).c_str(), port.answerJobs[port.QueueAnswer(function, std::move(rows))].get(), 0);
  }
};

// Each row gives a broker, the indicator switch, the number of strategy entries and which controls
// must be visible.
TEST_F(ExerciseSettingsTest, TheFormFollowsTheBroker) {
  const struct {
    long qsid;
    bool indicator;
    int strategies;   // entries of 4126 (the indicator types come later)
    bool add, method, exerciseType, agreementType, contractCombo, quantity;
  } cases[] = {
      {0, false, 5, true, false, false, false, false, true},     // plain
      {16, false, 5, true, false, false, false, false, true},
      {33, true, 0, true, true, false, false, true, false},      // indicator types
      {24, false, 3, false, true, true, false, true, true},      // exercise types
      {12, false, 5, true, false, false, true, false, true},     // agreement types
      {32, false, 5, true, false, false, false, true, true},     // default strategy
      {102, false, 5, true, false, false, false, false, true},
  };
  for (const auto& c : cases) {
    CDlgZDXQ* page = Page(c.qsid, c.indicator);
    ASSERT_NE(page, nullptr) << c.qsid;
    EXPECT_EQ(Count(page, 4126), c.strategies) << c.qsid;
    EXPECT_EQ(Shown(page, 4103), c.add) << c.qsid;
    EXPECT_EQ(Shown(page, 4129), c.method) << c.qsid;
    EXPECT_EQ(Shown(page, 4127), c.exerciseType) << c.qsid;
    EXPECT_EQ(Shown(page, 4128), c.agreementType) << c.qsid;
    EXPECT_EQ(Shown(page, 4280), c.contractCombo) << c.qsid;
    EXPECT_EQ(Shown(page, 4131), c.quantity) << c.qsid;
    // Only the indicator form asks the server for its types, which is also why its strategy combo
    // is still empty at this point.
    EXPECT_EQ(Sent(172).size(), c.indicator ? 1u : 0u) << c.qsid;
    Close();
    port.jobs.clear();
  }
}

TEST_F(ExerciseSettingsTest, DefaultStrategyAndAllAgreementsAreSentAsBang) {
  // Broker 32: "默认策略" in the contract combo.
  CDlgZDXQ* page = Page(32);
  ASSERT_NE(page, nullptr);
  // Entry 0 is the default strategy and stands for no particular contract, so "!" is sent in place
  // of a code.
  Choose(page, 4280, 0);
  Type(page, 4219, "1.5");
  Type(page, 4131, "2");
  Click(page, 4103);
  ASSERT_EQ(Sent(1330).size(), 1u);
  FakeJob* set = Sent(1330)[0];
  EXPECT_EQ(set->Field(391), "!");
  // Field 113 names the operation: "0" for adding here, "2" for a delete in the next test.
  EXPECT_EQ(set->Field(113), "0");
  EXPECT_EQ(set->Field(234), "0");
  EXPECT_EQ(set->Field(1227), "1.5");
  EXPECT_EQ(set->Field(144), "2");
  Close();
  port.jobs.clear();
  // Broker 12 with "全部": no code and no quantity asked; the quantity ends as 0.
  page = Page(12);
  ASSERT_NE(page, nullptr);
  Choose(page, 4128, 0);
  // With all agreements chosen there is no single contract to name, so the code edit is switched
  // off.
  EXPECT_FALSE(DlgItemEnabled(page, 4019));
  Type(page, 4219, "2");
  Click(page, 4103);
  ASSERT_EQ(Sent(1330).size(), 1u);
  set = Sent(1330)[0];
  EXPECT_EQ(set->Field(391), "!");
  ASSERT_FALSE(set->fields.empty());
  EXPECT_EQ(set->fields.back().first, 144);   // ends with the quantity 0
  EXPECT_EQ(set->fields.back().second, "0");
  // Neither the missing code nor the missing quantity may raise a message in this mode.
  EXPECT_TRUE(port.boxes.empty());
  // "单个" needs both.
  Choose(page, 4128, 1);
  Type(page, 4219, "2");
  Click(page, 4103);
  ASSERT_EQ(port.boxes.size(), 1u);
  // The code is checked before the quantity, so the first click reports the code and the next one,
  // with a code typed, the quantity.
  EXPECT_EQ(port.boxes[0].first, GetResString(15834));
  Type(page, 4019, "10009001");
  Click(page, 4103);
  ASSERT_EQ(port.boxes.size(), 2u);
  EXPECT_EQ(port.boxes[1].first, GetResString(15836));
  // Still the one request from before: both refused clicks sent nothing.
  EXPECT_EQ(Sent(1330).size(), 1u);
}

// Follows a delete from its input checks to the answer, after which the form is emptied and the
// settings are requested again.
TEST_F(ExerciseSettingsTest, DeleteNeedsNoValueAndAnsweredSettingsAreAskedAgain) {
  CDlgZDXQ* page = Page(0);
  ASSERT_NE(page, nullptr);
  Type(page, 4019, "10009001");
  Click(page, 4104);   // a delete asks for the quantity, not the value
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].first, GetResString(15836));
  Type(page, 4131, "3");
  Click(page, 4104);
  ASSERT_EQ(Sent(1330).size(), 1u);
  EXPECT_EQ(Sent(1330)[0]->Field(113), "2");
  EXPECT_EQ(Sent(1330)[0]->Field(1227), "");
  Click(page, 4105);   // modify needs the value
  EXPECT_EQ(port.boxes.back().first, GetResString(15835));
  // The page may have asked for the settings already, so only the increase is checked.
  size_t settings = Sent(1332).size();
  // Field 149 is empty, so the page shows its own text from the resources.
  Answer(page, 1330, {{{149, ""}}});
  EXPECT_EQ(port.boxes.back().first, GetResString(15833));
  EXPECT_EQ(Sent(1332).size(), settings + 1);
  EXPECT_EQ(DlgItemTextGb(page, 4019), "");   // the form reset
  // A refusal shows the server's text.
  WPARAM refused = port.QueueAnswer(1330, {});
  // Marked as an error before the page receives it; the handler then returns -1 and shows
  // errorText.
  port.answerJobs[refused]->error = true;
  port.answerJobs[refused]->errorText = "该设置不存在";
  EXPECT_EQ(page->SendMessage(kMsgJobAnswer, refused, 1330), -1);
  EXPECT_EQ(port.boxes.back().first, "该设置不存在");
}

TEST_F(ExerciseSettingsTest, EightDigitsOfAStoredSettingFillTheFormSevenDoNothing) {
  CDlgZDXQ* page = Page(0);
  ASSERT_NE(page, nullptr);
  // The settings have to be there first, since a typed code is looked up among them.
  Answer(page, 1332, Settings());
  // One digit short of a full code, so no lookup may happen and the value stays empty.
  Type(page, 4019, "1000900");
  EXPECT_EQ(DlgItemTextGb(page, 4219), "");
  Type(page, 4019, "10009001");
  EXPECT_EQ(DlgItemTextGb(page, 4219), "0.5000");
  EXPECT_EQ(DlgItemTextGb(page, 4132), "XY01");
  EXPECT_EQ(DlgItemTextGb(page, 4131), "3");
  EXPECT_EQ(static_cast<CComboBox*>(page->GetDlgItem(4126))->GetCurSel(), 1);
  // An error answer of the settings leaves the kept ones.
  WPARAM refused = port.QueueAnswer(1332, {});
  port.answerJobs[refused]->error = true;
  EXPECT_EQ(page->SendMessage(kMsgJobAnswer, refused, 1332), -1);
  // Reads back what the port still keeps under the settings' name: it must be the earlier good
  // answer, not the failed one.
  CClientHolder client(port.GetClient());
  CJobHolder kept(port.GetCachedResult(client.get(), GetReqFuncName(1332).c_str(), 0));
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->HasError());
  // A row without a comma is ignored; a settings row fills the form.
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, CDlgZDXQ::kSettingsList, (LPARAM) "0"), -1);
  // Emptied first, so the code expected below can have come only from the chosen row.
  Type(page, 4019, "");
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, CDlgZDXQ::kSettingsList, (LPARAM) "0,"), 0);
  EXPECT_EQ(DlgItemTextGb(page, 4019), "10009001");
  EXPECT_EQ(DlgItemTextGb(page, 4131), "3");
}

TEST_F(ExerciseSettingsTest, ExerciseTypesSendOperationZeroByUnderlyingOrContract) {
  CDlgZDXQ* page = Page(7);
  ASSERT_NE(page, nullptr);
  // Must come before the refresh, which builds the underlying and contract combos from the cached
  // list.
  Cache(1296, ContractList());
  page->SendMessage(kMsgFeatureOpen, 0, 0);
  EXPECT_EQ(Count(page, 4008), 1);
  EXPECT_EQ(Count(page, 4280), 2);
  // This form has a single button for saving, so 4105 carries another caption and sends operation
  // "0".
  EXPECT_EQ(DlgItemTextGb(page, 4105), ShownTextToGb(QelGbToDisplay(GetResString(15832)).c_str()));
  // By underlying (entry 0, method 1): the underlying is asked for first.
  Type(page, 4219, "5");
  Click(page, 4105);
  EXPECT_EQ(port.boxes.back().first, GetResString(15838));
  Choose(page, 4008, 0);
  Type(page, 4219, "5");
  Choose(page, 4127, 1);
  Click(page, 4105);
  ASSERT_EQ(Sent(1330).size(), 1u);
  FakeJob* set = Sent(1330)[0];
  EXPECT_EQ(set->Field(113), "0");
  EXPECT_EQ(set->Field(333), "1");
  // Field 1228 is two above the entry index of 4129: entry 0, by underlying, sends "2" and entry
  // 1, by contract, sends "3".
  EXPECT_EQ(set->Field(1228), "2");
  EXPECT_EQ(set->Field(140), "510050");
  EXPECT_EQ(set->FieldCount(125), 1);
  // By contract (entry 1, method 2): the chosen contract's code.
  Choose(page, 4129, 1);
  Type(page, 4219, "5");
  Click(page, 4105);
  EXPECT_EQ(port.boxes.back().first, GetResString(15839));
  Choose(page, 4280, 1);
  Type(page, 4219, "5");
  Click(page, 4105);
  ASSERT_EQ(Sent(1330).size(), 2u);
  EXPECT_EQ(Sent(1330)[1]->Field(1228), "3");
  // Entry 1 of the contract combo is the second contract of the list, so its code is sent.
  EXPECT_EQ(Sent(1330)[1]->Field(391), "10009002");
  EXPECT_EQ(Sent(1330)[1]->Field(113), "0");
}

// The strategy combo starts empty and is filled by the 172 answer, where 1229 is the text shown
// and 1227 the value to send.
TEST_F(ExerciseSettingsTest, IndicatorTypesComeFromTheServer) {
  CDlgZDXQ* page = Page(33, true);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(Sent(172).size(), 1u);
  EXPECT_EQ(Sent(172)[0]->Field(1228), "SOP_ZDXQZB");
  Answer(page, 172, {{{1229, "实值金额(元)"}, {1227, "1"}}, {{1229, "实值比例(%)"}, {1227, "7"}}});
  EXPECT_EQ(Count(page, 4126), 2);
  // Entry 1 has the value "7", so the request below shows that the server's value is sent and not
  // the index.
  Choose(page, 4126, 1);
  Type(page, 4219, "0.1");
  Click(page, 4103);   // by account
  ASSERT_EQ(Sent(1330).size(), 1u);
  FakeJob* set = Sent(1330)[0];
  EXPECT_EQ(set->Field(234), "7");
  EXPECT_EQ(set->Field(1228), "1");
  // A setting for the whole account names no contract type and no underlying, so these fields must
  // be absent, not merely empty.
  EXPECT_EQ(set->FieldCount(333), 0);
  EXPECT_EQ(set->FieldCount(140), 0);
  // Modify and delete wait for a stored setting's row.
  EXPECT_FALSE(DlgItemEnabled(page, 4105));
  Answer(page, 1332, Settings());
  // Choosing a stored setting turns the buttons round: modifying becomes possible and adding is
  // switched off.
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, CDlgZDXQ::kSettingsList, (LPARAM) "0,"), 0);
  EXPECT_TRUE(DlgItemEnabled(page, 4105));
  EXPECT_FALSE(DlgItemEnabled(page, 4103));
  EXPECT_EQ(static_cast<CComboBox*>(page->GetDlgItem(4129))->GetCurSel(), 2);
}

}  // namespace
