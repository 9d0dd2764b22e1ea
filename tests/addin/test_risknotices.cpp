// The risk-notice page over a recording host: its request, the notices numbered over the rows
// that have a text, and the text of an answer without any.
#include <gtest/gtest.h>

#include <string>

#include "addin/core/helpers.h"
#include "addin/pages/dlgfxtxcx.h"
#include "platform/sys/codepage.h"
#include "tests/addin/pagehost.h"

namespace {

class RiskNoticesTest : public PageFixture<CDlgFXTXCX> {
 protected:
  // A text as the control gives it back once shown.
  static std::string AsShown(const char* gb) { return ShownTextToGb(QelGbToDisplay(gb).c_str()); }
};

TEST_F(RiskNoticesTest, NoticesNumberedOverTheRowsWithText) {
  CDlgFXTXCX* page = Open("Option.QQFXTXCX");
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->GetDlgItem(4287), nullptr);
  page->SendMessage(kMsgFeatureOpen, 0, 0);
  ASSERT_EQ(Sent(322).size(), 1u);
  FakeJob* q = Sent(322)[0];
  EXPECT_EQ(q->fields.front().first, 121);
  EXPECT_EQ(q->Field(736), "1");
  EXPECT_EQ(q->Field(234), "10");
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(322, {{{149, "保证金不足"}}, {{149, ""}}, {{149, "合约即将到期"}}}), 322);
  std::string shown = DlgItemTextGb(page, 4287);
  EXPECT_NE(shown.find(AsShown("(1)保证金不足")), std::string::npos) << shown;
  EXPECT_NE(shown.find(AsShown("(2)合约即将到期")), std::string::npos) << shown;
  EXPECT_EQ(shown.find("(3)"), std::string::npos);
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(322, {{{149, ""}}}), 322);
  EXPECT_EQ(DlgItemTextGb(page, 4287), AsShown("没有相应的查询信息!"));
}

}  // namespace
