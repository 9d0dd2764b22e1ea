// The second exercise-settings page and the agreement sign and cancel page over a recording
// host: the one "设置" button, list 101 by broker, the fields each request sends, a typed code
// filling the form, rows chosen in the lists, and the answers.
#include <gtest/gtest.h>

#include <string>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/pages/dlgzdxqkwendal.h"
#include "addin/pages/dlgzdxqwbp.h"
#include "addin/support/resstrings.h"
#include "platform/ctl/commonctl.h"
#include "platform/sys/codepage.h"
#include "tests/addin/pagehost.h"

namespace {

using Rows = std::vector<std::map<int, std::string>>;

// One stored setting that serves both pages. The settings form takes its value from 292 and its
// quantity from 197, while the sign and cancel page takes the agreement number from 1227.
Rows Settings() {
  return {{{391, "10009001"}, {511, "50ETF购"}, {234, "1"}, {292, "0.5"}, {1227, "XY01"}, {197, "3"},
           {1199, "20260325"}, {333, "1"}}};
}

// The two contracts differ in code and expiry, so the date picker shows which row a typed code was
// matched to. Their 125 value comes back in the sign and cancel request.
Rows ContractList() {
  return {{{391, "10009001"}, {511, "50ETF购"}, {125, "37"}, {540, "20260325"}},
          {{391, "10009002"}, {511, "50ETF沽"}, {125, "37"}, {540, "20260624"}}};
}

// The quantity 7 differs from the 3 of the stored setting, so a form filled from the wrong list
// would show.
Rows Positions() { return {{{391, "10009002"}, {511, "50ETF沽"}, {125, "37"}, {756, "7"}, {540, "20260624"}}}; }

// The base class depends on the template parameter, so inherited members such as port must be
// reached through this-> or the qualified base name.
template <typename Page>
class AgreementFixture : public PageFixture<Page> {
 protected:
  // Both switches are globals that outlive a test, and some tests change them, so each test starts
  // from the same pair. A test that needs other values sets them before Open.
  void SetUp() override {
    PageFixture<Page>::SetUp();
    g_pGGQQData->qsid = 0;
    g_pGGQQData->ZDXQSUPPORTCZLX = 1;
  }
  static void Type(CWnd* page, int id, const char* gb) { SetDlgItemTextGb(page, id, gb); }
  static void Click(CWnd* page, int id) {
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)page->GetDlgItem(id)->m_hWnd);
  }
  static int Selected(CWnd* page, int id) { return static_cast<CComboBox*>(page->GetDlgItem(id))->GetCurSel(); }
  // Packs the picker's date into one number, for example 2026 * 10000 + 3 * 100 + 25 = 20260325,
  // the same digits as the date fields of the answers.
  static long Date(CWnd* page) {
    SYSTEMTIME st = {};
    static_cast<CDateTimeCtrl*>(page->GetDlgItem(4264))->GetTime(&st);
    return st.wYear * 10000L + st.wMonth * 100 + st.wDay;
  }
  // Delivers an answer as the host would: the queued job's key goes in WPARAM and the function
  // number in LPARAM. SendMessage returns after the page has handled it, so the effects can be
  // checked at once.
  void Answer(CWnd* page, int function, Rows rows) {
    page->SendMessage(kMsgJobAnswer, this->port.QueueAnswer(function, std::move(rows)), function);
  }
  // Puts a result into the host's cache without sending the page a message. QueueAnswer is used
  // here just to build the job, which the port's answerJobs goes on owning; the cache call gets a
  // plain pointer.
  void Cache(const std::string& key, int function, Rows rows) {
    FakePort& p = this->port;
    p.SetCachedResult(key.c_str(), p.answerJobs[p.QueueAnswer(function, std::move(rows))].get(), 0);
  }
  // Keeps the order in which the page added the fields, so comparing the whole vector also catches
  // a moved, extra or missing field.
  std::vector<std::pair<int, std::string>> Fields(FakeJob* job) {
    std::vector<std::pair<int, std::string>> out(job->fields.begin(), job->fields.end());
    return out;
  }
};

using WbpTest = AgreementFixture<CDlgZDXQWBP>;
using KwendalTest = AgreementFixture<CDlgZDXQKwendal>;

// The four cases cross the two switches. The operations switch alone decides the buttons 4104 and
// 4105 and the text of 4103; the broker number alone decides whether list 101 exists.
TEST_F(WbpTest, ButtonsFollowTheSwitchAndListTwoTheBroker) {
  const struct {
    long qsid, operations;
    bool modifyShown, positionsList;
    const char* addText;
  } cases[] = {{0, 1, true, true, "添加"}, {0, 0, false, true, "设置"}, {33, 1, true, false, "添加"},
               {33, 0, false, false, "设置"}};
  for (const auto& c : cases) {
    // Set before Open, because the checks below look at the page as its set-up left it.
    g_pGGQQData->qsid = c.qsid;
    g_pGGQQData->ZDXQSUPPORTCZLX = c.operations;
    CDlgZDXQWBP* page = Open("Option.XQXYSET_WBP");
    ASSERT_NE(page, nullptr) << c.qsid;
    EXPECT_EQ(Shown(page, 4105), c.modifyShown) << c.qsid;
    EXPECT_EQ(Shown(page, 4104), c.modifyShown) << c.qsid;
    EXPECT_TRUE(Shown(page, 4010));
    // For broker 33 the list is not created at all, so the pointer is tested; Shown would
    // dereference null here.
    EXPECT_EQ(page->GetDlgItem(101) != nullptr, c.positionsList) << c.qsid;
    // The expected text takes the same trip to display form and back as the control's text, so a
    // character changed by the conversion changes on both sides.
    EXPECT_EQ(DlgItemTextGb(page, 4103), ShownTextToGb(QelGbToDisplay(c.addText).c_str())) << c.qsid;
    EXPECT_EQ(static_cast<CComboBox*>(page->GetDlgItem(4126))->GetCount(), 2);
    EXPECT_EQ(static_cast<CComboBox*>(page->GetDlgItem(4127))->GetCount(), 2);
    Close();
    port.jobs.clear();
  }
}

TEST_F(WbpTest, SettingSendsTheFormInOrderAndRefusesEmptyFields) {
  g_pGGQQData->ZDXQSUPPORTCZLX = 0;
  CDlgZDXQWBP* page = Open("Option.XQXYSET_WBP");
  ASSERT_NE(page, nullptr);
  // The cached contract list must be there before a code is typed, since the expiry is looked up
  // in it at that moment.
  Cache(GetReqFuncName(1296), 1296, ContractList());
  const struct {
    const char *code, *value, *quantity;
    UINT refusal;
  } refused[] = {{"", "1", "1", 15834}, {"10009001", "", "1", 15835}, {"10009001", "1", "", 15836}};
  // Each row leaves one field empty and expects the message for that field. The code is typed
  // first because a code can itself fill the value and quantity boxes.
  for (const auto& r : refused) {
    Type(page, 4019, r.code);
    Type(page, 4219, r.value);
    Type(page, 4131, r.quantity);
    Click(page, 4103);
    ASSERT_FALSE(port.boxes.empty());
    EXPECT_EQ(port.boxes.back().first, GetResString(r.refusal));
  }
  EXPECT_TRUE(Sent(1330).empty());
  Type(page, 4019, "10009002");   // no stored setting: only the contract's expiry
  EXPECT_EQ(Date(page), 20260624L);
  Type(page, 4219, "1.25");
  Type(page, 4131, "4");
  static_cast<CComboBox*>(page->GetDlgItem(4127))->SetCurSel(1);
  Click(page, 4103);   // "设置"
  ASSERT_EQ(Sent(1330).size(), 1u);
  FakeJob* set = Sent(1330)[0];
  // The value 1.25 travels in 1227 and the quantity in 144, although a stored setting brings them
  // back in 292 and 197. The 1 in 333 is the index just selected in combo 4127.
  std::vector<std::pair<int, std::string>> expected = {
      {121, port.client.userId}, {234, "0"}, {391, "10009002"}, {1199, "20260624"}, {144, "4"},
      {113, "0"}, {1227, "1.25"}, {333, "1"}};
  EXPECT_EQ(Fields(set), expected);
  // A message in the answer leaves the form; none empties it and asks for the settings again.
  Answer(page, 1330, {{{149, "已存在"}}});
  EXPECT_EQ(port.boxes.back().first, "已存在");
  EXPECT_EQ(DlgItemTextGb(page, 4219), "1.25");
  // Counted just before the answer, so that the check below sees the one new query whatever was
  // asked earlier.
  size_t asked = Sent(1332).size();
  Answer(page, 1330, {{{149, ""}}});
  EXPECT_EQ(port.boxes.back().first, GetResString(15833));
  EXPECT_EQ(DlgItemTextGb(page, 4019), "");
  EXPECT_EQ(DlgItemTextGb(page, 4219), "");
  EXPECT_EQ(Sent(1332).size(), asked + 1);
}

TEST_F(WbpTest, StoredSettingFillsTheFormAndAPositionRowTakesItsQuantity) {
  CDlgZDXQWBP* page = Open("Option.XQXYSET_WBP");
  ASSERT_NE(page, nullptr);
  Cache(GetReqFuncName(1296), 1296, ContractList());
  Answer(page, 1332, Settings());
  // Seven characters match no contract and must leave the form empty; the eighth completes the
  // code and triggers the fill.
  Type(page, 4019, "1000900");
  EXPECT_EQ(DlgItemTextGb(page, 4219), "");
  Type(page, 4019, "10009001");
  // The stored 0.5 is shown with three decimals.
  EXPECT_EQ(DlgItemTextGb(page, 4219), "0.500");
  EXPECT_EQ(DlgItemTextGb(page, 4131), "3");
  EXPECT_EQ(Selected(page, 4126), 1);
  EXPECT_EQ(Date(page), 20260325L);
  // A row of the settings also takes the exercise type.
  Type(page, 4019, "");
  // LPARAM carries a string whose row number ends at a comma. Without the comma the message is
  // refused with -1; "0," and "0,x" both mean row 0.
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, CDlgZDXQWBP::kSettingsList, (LPARAM) "0"), -1);
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, CDlgZDXQWBP::kSettingsList, (LPARAM) "0,"), 0);
  EXPECT_EQ(DlgItemTextGb(page, 4019), "10009001");
  EXPECT_EQ(Selected(page, 4127), 1);
  // A position: the value emptied, the quantity from 756, the expiry from the contract list.
  Answer(page, 1320, Positions());
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, CDlgZDXQWBP::kPositionsList, (LPARAM) "0,x"), 0);
  EXPECT_EQ(DlgItemTextGb(page, 4019), "10009002");
  EXPECT_EQ(DlgItemTextGb(page, 4219), "");
  EXPECT_EQ(DlgItemTextGb(page, 4131), "7");
  EXPECT_EQ(Date(page), 20260624L);
}

// One page class serves both features, and the feature name it is opened under sets the mode:
// signing shows the positions list, cancelling shows the agreement number.
TEST_F(KwendalTest, TheFeatureFixesTheModeAndTheOperationSent) {
  const struct {
    const char* feature;
    const char* button;
    bool number, positions;
    const char* operation;
  } cases[] = {{"Option.ZDXQSIGN", "协议签署", false, true, "0"},
               {"Option.ZDXQCANCEL", "协议注销", true, false, "2"}};
  for (const auto& c : cases) {
    CDlgZDXQKwendal* page = Open(c.feature);
    ASSERT_NE(page, nullptr) << c.feature;
    Cache(GetReqFuncName(1296), 1296, ContractList());
    EXPECT_EQ(DlgItemTextGb(page, 4113), ShownTextToGb(QelGbToDisplay(c.button).c_str()));
    EXPECT_EQ(Shown(page, 4289), c.number) << c.feature;
    EXPECT_EQ(Shown(page, 101), c.positions) << c.feature;
    EXPECT_FALSE(DlgItemEnabled(page, 4126));
    // With no code entered the click must stop at the message box; the later count of exactly one
    // 1330 job would also reveal a request sent here.
    Click(page, 4113);
    ASSERT_FALSE(port.boxes.empty());
    EXPECT_EQ(port.boxes.back().first, "请输入合约编码!");
    Type(page, 4019, "1000900");
    EXPECT_EQ(DlgItemTextGb(page, 4288), "");
    Type(page, 4019, "10009001");
    EXPECT_EQ(DlgItemTextGb(page, 4288), ShownTextToGb(QelGbToDisplay("50ETF购").c_str()));
    Click(page, 4113);
    ASSERT_EQ(Sent(1330).size(), 1u) << c.feature;
    // No agreement has been chosen from the list, so 377 goes out empty in both modes. 125 is
    // copied from the matched contract, and 113 is the one field that differs between the modes.
    std::vector<std::pair<int, std::string>> expected = {
        {121, port.client.userId}, {234, "0"}, {391, "10009001"}, {113, c.operation}, {377, ""}, {125, "37"}};
    EXPECT_EQ(Fields(Sent(1330)[0]), expected) << c.feature;
    Close();
    // The port lives through the whole test, so its records are emptied for the next pass to count
    // from zero.
    port.jobs.clear();
    port.boxes.clear();
  }
}

TEST_F(KwendalTest, AChosenAgreementIsSentWithItsNumberAndTheFormEmptiesAfter) {
  CDlgZDXQKwendal* page = Open("Option.ZDXQCANCEL");
  ASSERT_NE(page, nullptr);
  Cache(GetReqFuncName(1296), 1296, ContractList());
  Answer(page, 1332, Settings());
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, CDlgZDXQKwendal::kAgreementsList, (LPARAM) "0,"), 0);
  EXPECT_EQ(DlgItemTextGb(page, 4289), "XY01");
  EXPECT_EQ(DlgItemTextGb(page, 4019), "10009001");
  // Enter in the code box runs the operation (the strategy combo is disabled).
  page->GetDlgItem(4019)->SetFocus();
  // The key message is built by hand and given straight to PreTranslateMessage, as no message loop
  // runs here. A true result means the page consumed the key.
  MSG enter = {page->GetDlgItem(4019)->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
  EXPECT_TRUE(page->PreTranslateMessage(&enter));
  ASSERT_EQ(Sent(1330).size(), 1u);
  EXPECT_EQ(Sent(1330)[0]->Field(377), "XY01");
  EXPECT_EQ(Sent(1330)[0]->Field(113), "2");
  size_t asked = Sent(1332).size();
  Answer(page, 1330, {{{149, ""}}});
  EXPECT_EQ(port.boxes.back().first, "委托成功返回:委托已提交");
  EXPECT_EQ(DlgItemTextGb(page, 4289), "");
  EXPECT_EQ(Sent(1332).size(), asked + 1);
  // 6026 while another page is the host's active one does nothing.
  port.active = nullptr;
  // Counts jobs of every function, so a request of any kind after the show message would fail the
  // check.
  size_t jobs = port.jobs.size();
  page->SendMessage(kMsgFeatureShow, 0, 0);
  EXPECT_EQ(port.jobs.size(), jobs);
}

}  // namespace
