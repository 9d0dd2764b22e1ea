// The asset pages over a recording host: the position filter's requests, the order of the funds
// and position queries, the funds shown with their empty defaults, the reference profit summed
// from the positions' comma lists; the one-broker layout's nine values, count and hand-over.
#include <gtest/gtest.h>

#include <string>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/pages/dlgzccx.h"
#include "platform/sys/codepage.h"
#include "tests/addin/pagehost.h"

namespace {

class AssetPageTest : public PageFixture<CDlgZCCX> {
 protected:
  static void Click(CWnd* page, int id) {
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)page->GetDlgItem(id)->m_hWnd);
  }
  std::vector<int> Functions() {
    std::vector<int> out;
    for (auto& j : port.jobs)
      if (j->tag) out.push_back(j->function);
    return out;
  }
};

TEST_F(AssetPageTest, FilterAsksForItsPositions) {
  CDlgZCCX* page = Open("Option.ZCCX");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Functions().empty());   // nothing before the host's refresh
  const struct {
    int radio;
    const char *f130, *f1217;
  } cases[] = {{4250, "1", "0"}, {4251, "0", "0"}, {4252, nullptr, "1"}, {4249, nullptr, nullptr}};
  for (const auto& c : cases) {
    port.jobs.clear();
    Click(page, c.radio);
    ASSERT_EQ(Sent(1320).size(), 1u) << c.radio;
    FakeJob* q = Sent(1320)[0];
    EXPECT_EQ(q->Field(113), "2");
    EXPECT_EQ(q->FieldCount(130), c.f130 ? 1 : 0) << c.radio;
    if (c.f130) EXPECT_EQ(q->Field(130), c.f130);
    EXPECT_EQ(q->FieldCount(1217), c.f1217 ? 1 : 0) << c.radio;
    if (c.f1217) EXPECT_EQ(q->Field(1217), c.f1217);
    EXPECT_EQ(q->fields.front().first, 121);
  }
  // A refresh asks for the funds first; the host showing the page for the positions first.
  port.jobs.clear();
  page->SendMessage(kMsgFeatureOpen, 0, 0);
  EXPECT_EQ(Functions(), (std::vector<int>{1302, 1320}));
  port.jobs.clear();
  page->SendMessage(kMsgFeatureShow, 0, 0);
  EXPECT_EQ(Functions(), (std::vector<int>{1320, 1302}));
  // After the accounts changed, the showing refreshes.
  port.jobs.clear();
  page->SendMessage(kMsgAccountsChanged, 0, 0);
  page->SendMessage(kMsgFeatureShow, 0, 0);
  EXPECT_EQ(Functions(), (std::vector<int>{1302, 1320}));
}

TEST_F(AssetPageTest, FundsAndTheReferenceProfitOfThePositions) {
  CDlgZCCX* page = Open("Option.ZCCX");
  ASSERT_NE(page, nullptr);
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1302, {{{251, "1000.00"}, {301, "800.00"}, {1174, "200.00"},
                                                           {350, "1100.00"}, {252, "100.00"}}}), 1302);
  EXPECT_EQ(DlgItemTextGb(page, 4238), "1000.00");
  EXPECT_EQ(DlgItemTextGb(page, 4239), "200.00");
  EXPECT_EQ(DlgItemTextGb(page, 4243), "1100.00");
  EXPECT_EQ(DlgItemTextGb(page, 4245), "0.00");   // empty fields
  EXPECT_EQ(DlgItemTextGb(page, 4247), "0");
  // Rows with fewer than four items add nothing.
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1320, {{{1227, "0.1,2,2.8,10.5"}}, {{1227, "1,2,3,-2.25"}},
                                                           {{1227, "1,2"}}, {}}), 1320);
  EXPECT_EQ(DlgItemTextGb(page, 4241), "8.25");
  CClientHolder client(port.GetClient());
  {
    CJobHolder kept(port.GetCachedResult(client.get(), PositionsKey(1320).c_str(), 0));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetRowCount(), 4);
  }
  // An error answer leaves the kept positions; a funds error shows the server's text.
  WPARAM refused = port.QueueAnswer(1320, {});
  port.answerJobs[refused]->error = true;
  EXPECT_EQ(page->SendMessage(kMsgJobAnswer, refused, 1320), -1);
  {
    CJobHolder kept(port.GetCachedResult(client.get(), PositionsKey(1320).c_str(), 0));
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->HasError());
  }
  refused = port.QueueAnswer(1302, {});
  port.answerJobs[refused]->error = true;
  port.answerJobs[refused]->errorText = "查询失败";
  EXPECT_EQ(page->SendMessage(kMsgJobAnswer, refused, 1302), -1);
  ASSERT_FALSE(port.boxes.empty());
  EXPECT_EQ(port.boxes.back().first, "查询失败");
}

class AssetLayoutTest : public PageFixture<CDlgZCCX_Rosvel> {};

TEST_F(AssetLayoutTest, NineValuesTheCountAndAPositionHandedToItsClosePage) {
  CDlgZCCX_Rosvel* page = Open("Option.KYHYCX_Rosvel");
  ASSERT_NE(page, nullptr);
  page->SendMessage(kMsgFeatureOpen, 0, 0);
  ASSERT_EQ(Sent(1320).size(), 1u);
  ASSERT_EQ(Sent(1302).size(), 1u);
  EXPECT_EQ(Sent(1302)[0]->FieldCount(121), 0);   // the funds ask with no fields
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1302, {{{532, "1100.00"}, {531, "1000.00"}, {301, "700.00"},
                                                           {530, "300.00"}, {700, "27.27"}, {654, "100.00"}}}), 1302);
  const struct {
    int id;
    const char* text;
  } shown[] = {{4300, "1100.00"}, {4301, "1000.00"}, {4065, "700.00"}, {4245, "0.00"}, {4302, "300.00"},
               {4244, "27.27"}, {4306, "0.00"}, {4308, "0.00"}, {4310, "100.00"}};
  for (const auto& v : shown) EXPECT_EQ(DlgItemTextGb(page, v.id), v.text) << v.id;
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1320, {{{391, "10009001"}, {660, "1"}, {662, "0"}},
                                                           {{391, "10009002"}, {660, ""}, {662, ""}}}), 1320);
  EXPECT_EQ(DlgItemTextGb(page, 4023), ShownTextToGb(QelGbToDisplay("共2条").c_str()));
  // A short position opens the buy-close page with the row; a row without its flags nothing.
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "1,"), 0);
  EXPECT_TRUE(port.opened.empty());
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "0,"), 0);
  ASSERT_EQ(port.opened.size(), 1u);
  EXPECT_EQ(port.opened[0], "Option.BuyPC");
  EXPECT_EQ(port.param.name, "JUMPPC");
  EXPECT_EQ(port.param.fields[391], "10009001");
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "0"), -1);
  WPARAM refused = port.QueueAnswer(1320, {});
  port.answerJobs[refused]->error = true;
  EXPECT_EQ(page->SendMessage(kMsgJobAnswer, refused, 1320), -1);
  EXPECT_EQ(DlgItemTextGb(page, 4023), ShownTextToGb(QelGbToDisplay("共0条").c_str()));
}

}  // namespace
