// The option reminders' settings page over a recording host: the threshold row by broker, the
// values shown from the data block, Apply storing them (and code 2 or a high code storing none).
#include <gtest/gtest.h>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/pages/setoptionggqq.h"
#include "platform/ctl/controls.h"
#include "tests/addin/pagehost.h"

namespace {

class SettingPagesTest : public PageFixture<CSetOptionGGQQ> {
 protected:
  void TearDown() override {
    if (page) page->Destroy();
    page = nullptr;
    PageFixture::TearDown();
  }
  CSetOptionGGQQ* OpenSettings(long qsid) {
    g_pGGQQData->qsid = qsid;
    IFeatureEntry* entries[80];
    int n = TheAddin()->GetFeatures(entries, 80);
    for (int i = 0; i < n; ++i)
      if (std::string(entries[i]->GetName()) == "SysSubSet_GGQQ") {
        void* out = nullptr;
        if (!entries[i]->Create(frame.GetSafeHwnd(), nullptr, &out)) return nullptr;
        page = static_cast<ISettingPage*>(out);
        return static_cast<CSetOptionGGQQ*>(CWnd::FromHandlePermanent(page->GetHwnd()));
      }
    return nullptr;
  }
  static bool Checked(CWnd* p, int id) { return static_cast<CButton*>(p->GetDlgItem(id))->GetCheck() == BST_CHECKED; }
  ISettingPage* page = nullptr;
};

TEST_F(SettingPagesTest, ThresholdRowForGroupABrokersAndValuesFromTheDataBlock) {
  const struct {
    long qsid;
    bool threshold;
  } cases[] = {{46, true}, {12, true}, {83, true}, {16, false}, {0, false}};
  g_pGGQQData->GGQQJWTXRATIO = 35;
  g_pGGQQData->GGQQKCMESSAGE = 1;
  g_pGGQQData->GGQQKCMESBOX = 0;
  g_pGGQQData->GGQQKCMESTEXT = 1;
  for (const auto& c : cases) {
    CSetOptionGGQQ* p = OpenSettings(c.qsid);
    ASSERT_NE(p, nullptr) << c.qsid;
    for (int id : {4309, 4310, 4311, 4286, 4077}) EXPECT_EQ(Shown(p, id), c.threshold) << c.qsid << " " << id;
    EXPECT_EQ(DlgItemTextGb(p, 4286), "35");
    EXPECT_TRUE(Checked(p, 4127));
    EXPECT_FALSE(Checked(p, 4128));
    EXPECT_TRUE(Checked(p, 4129));
    page->Destroy();
    page = nullptr;
  }
}

TEST_F(SettingPagesTest, ApplyStoresTheValuesExceptForCodeTwoOrAHighCode) {
  g_pGGQQData->GGQQJWTXRATIO = 35;
  g_pGGQQData->GGQQKCMESBOX = 0;
  CSetOptionGGQQ* p = OpenSettings(46);
  ASSERT_NE(p, nullptr);
  SetDlgItemTextGb(p, 4286, "50");
  static_cast<CButton*>(p->GetDlgItem(4128))->SetCheck(BST_CHECKED);
  p->SendMessage(WM_COMMAND, MAKEWPARAM(4128, BN_CLICKED), (LPARAM)p->GetDlgItem(4128)->m_hWnd);
  for (int code : {2, (int)0x10000000}) {
    EXPECT_EQ(page->Apply(code), 1) << code;
    EXPECT_EQ(+g_pGGQQData->GGQQJWTXRATIO, 35) << code;
    EXPECT_EQ(+g_pGGQQData->GGQQKCMESBOX, 0) << code;
  }
  EXPECT_EQ(page->Apply(0), 1);
  EXPECT_EQ(+g_pGGQQData->GGQQJWTXRATIO, 50);
  EXPECT_EQ(+g_pGGQQData->GGQQKCMESBOX, 1);
}

}  // namespace
