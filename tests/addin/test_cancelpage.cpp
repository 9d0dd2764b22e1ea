// The order cancel page over a recording host: its list query per feature, the confirmation of
// a marked batch, the cancels sent for rows the cached list holds, and the end of the batch.
#include <gtest/gtest.h>

#include <string>

#include "addin/core/addinapp.h"
#include "addin/core/features.h"
#include "addin/core/ggqqdata.h"
#include "addin/core/requests.h"
#include "addin/pages/dlgcd.h"
#include "platform/ctl/ctltest.h"
#include "tests/addin/fakehost.h"
#include "tests/addin/pagehost.h"
#include "tests/platform_wnd/testapp.h"

namespace {

class CancelPageTest : public PageFixture<CDlgCD> {
 protected:
  // The list answer of eight orders, numbered 500 to 507, handed to the page.
  void LoadList(CDlgCD* page, int function) {
    std::vector<std::map<int, std::string>> rows;
    for (int i = 0; i < 8; ++i) rows.push_back({{146, std::to_string(500 + i)}, {606, "x"}, {1227, ""}});
    page->SendMessage(kMsgJobAnswer, port.QueueAnswer(function, rows), function);
  }
  WPARAM CancelAnswer(bool error, const char* text) {
    WPARAM h = port.QueueAnswer(1294, {{{149, error ? "" : text}}});
    port.answerJobs[h]->error = error;
    port.answerJobs[h]->errorText = error ? text : "";
    return h;
  }
};

TEST_F(CancelPageTest, AMarkedBatchIsConfirmedAndSentWithItsKind) {
  for (const char* name : {"Option.CD", "Option.CDEX"}) {
    port.jobs.clear();
    port.boxes.clear();
    bool ex = std::string(name) == "Option.CDEX";
    int function = ex ? 1324 : 1310;
    CDlgCD* page = Open(name);
    ASSERT_NE(page, nullptr);
    page->SendMessage(kMsgFeatureOpen, 1, 1);
    auto lists = Sent(function);
    ASSERT_EQ(lists.size(), 1u) << name;
    EXPECT_EQ(lists[0]->Field(113), ex ? "1" : "");
    LoadList(page, function);
    EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) ""), -1);
    EXPECT_EQ(port.boxes.back().first, "请选择你要撤消的交易单!\r\n");
    port.boxAnswer = IDCANCEL;
    EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "3,"), -1);
    EXPECT_EQ(port.boxes.back().first, "请确认是否撤单?");
    port.boxAnswer = IDOK;
    EXPECT_EQ(page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "3,7,"), 0);
    EXPECT_EQ(port.boxes.back().first, "请确认是否撤销2笔委托单");
    EXPECT_EQ(port.boxes.back().second, (UINT)(MB_OKCANCEL | MB_ICONINFORMATION));
    auto cancels = Sent(1294);
    ASSERT_EQ(cancels.size(), 2u);
    EXPECT_EQ(cancels[0]->Field(146), "503");
    EXPECT_EQ(cancels[1]->Field(146), "507");
    EXPECT_EQ(cancels[0]->tag, 2);
    EXPECT_EQ(cancels[0]->Field(130), "67");
    EXPECT_EQ(cancels[0]->FieldCount(130), ex ? 2 : 1);
    EXPECT_EQ(port.busy, 1);
    Close();
  }
}

TEST_F(CancelPageTest, EveryErrorOfTheBatchIsToldAndTheWaitEnds) {
  CDlgCD* page = Open("Option.CD");
  ASSERT_NE(page, nullptr);
  LoadList(page, 1310);
  port.boxAnswer = IDOK;
  page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "1,2,");
  size_t boxes = port.boxes.size();
  size_t lists = Sent(1310).size();
  page->SendMessage(kMsgJobAnswer, CancelAnswer(true, "该委托不可撤销"), 2);
  EXPECT_EQ(port.boxes.size(), boxes);   // nothing until the batch ends
  EXPECT_EQ(port.busy, 1);
  page->SendMessage(kMsgJobAnswer, CancelAnswer(false, "撤单操作已提交"), 2);
  ASSERT_EQ(port.boxes.size(), boxes + 1);
  EXPECT_EQ(port.boxes.back().first, "该委托不可撤销\r\n撤单操作已提交");
  EXPECT_EQ(Sent(1310).size(), lists + 1);   // reloaded, the page waiting for the list only
  LoadList(page, 1310);
  EXPECT_EQ(port.busy, 0);
}

TEST_F(CancelPageTest, RowsTheListLacksAreSkippedAndTheBatchCountsTheRest) {
  CDlgCD* page = Open("Option.CD");
  ASSERT_NE(page, nullptr);
  LoadList(page, 1310);
  port.boxAnswer = IDOK;
  page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "2,40,");
  auto cancels = Sent(1294);
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_EQ(cancels[0]->tag, 1);
  page->SendMessage(kMsgJobAnswer, CancelAnswer(false, ""), 1);
  EXPECT_EQ(port.boxes.back().first, "撤单操作已提交");
  LoadList(page, 1310);
  EXPECT_EQ(port.busy, 0);
  // None held at all: nothing is sent and the page does not wait.
  page->SendMessage(kMsgListRowChosen, 0, (LPARAM) "41,");
  EXPECT_EQ(Sent(1294).size(), 1u);
}

}  // namespace
