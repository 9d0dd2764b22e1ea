// The asset page over a recording host: the position filter's requests, the order of the funds
// and position queries, the funds shown with their empty defaults, and the reference profit
// summed from the positions' comma lists.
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

}  // namespace
