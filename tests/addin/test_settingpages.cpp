// The option reminders' settings page over a recording host: the threshold row by broker, the
// values shown from the data block, Apply storing them (and code 2 or a high code storing none).
#include <gtest/gtest.h>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/pages/setoptionggqq.h"
#include "addin/pages/setoptionksxd.h"
#include "platform/ctl/controls.h"
#include "tests/addin/pagehost.h"

namespace {

// Opens settings pages through their feature entries and compares three places: the global
// settings, the controls on the page and the globals again after Apply. The fixture keeps the
// ISettingPage for Apply and Destroy, while the tests reach the controls through the window object
// behind its handle. The data block and the quick-order list are global and outlive a page, so a
// test fills them before it opens one. User input is imitated by setting a control and then
// sending its notification.
class SettingPagesTest : public PageFixture<CSetOptionGGQQ> {
 protected:
  void TearDown() override {
    if (page) page->Destroy();
    page = nullptr;
    PageFixture::TearDown();
  }
  template <typename T = CSetOptionGGQQ>
  T* OpenSettings(long qsid, const char* name = "SysSubSet_GGQQ") {
    g_pGGQQData->qsid = qsid;
    IFeatureEntry* entries[80];
    int n = TheAddin()->GetFeatures(entries, 80);
    for (int i = 0; i < n; ++i)
      if (std::string(entries[i]->GetName()) == name) {
        void* out = nullptr;
        if (!entries[i]->Create(frame.GetSafeHwnd(), nullptr, &out)) return nullptr;
        page = static_cast<ISettingPage*>(out);
        // FromHandlePermanent gives the object already attached to the handle, or null, and never
        // a temporary wrapper. The downcast is unchecked, so T must be the page class that belongs
        // to name.
        return static_cast<T*>(CWnd::FromHandlePermanent(page->GetHwnd()));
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
    // The value is filled in for each qsid, also for 16 and 0, where the row is hidden.
    EXPECT_EQ(DlgItemTextGb(p, 4286), "35");
    EXPECT_TRUE(Checked(p, 4127));
    EXPECT_FALSE(Checked(p, 4128));
    EXPECT_TRUE(Checked(p, 4129));
    page->Destroy();
    // Cleared so that TearDown doesn't destroy the same page a second time if a later pass fails.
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
  // SetCheck changes the box without raising BN_CLICKED, so the click is sent by hand.
  p->SendMessage(WM_COMMAND, MAKEWPARAM(4128, BN_CLICKED), (LPARAM)p->GetDlgItem(4128)->m_hWnd);
  // Both codes report 1 yet store nothing. The edits stay on the page, so Apply(0) below can still
  // store 50 and 1.
  for (int code : {2, (int)0x10000000}) {
    EXPECT_EQ(page->Apply(code), 1) << code;
    EXPECT_EQ(+g_pGGQQData->GGQQJWTXRATIO, 35) << code;
    EXPECT_EQ(+g_pGGQQData->GGQQKCMESBOX, 0) << code;
  }
  EXPECT_EQ(page->Apply(0), 1);
  EXPECT_EQ(+g_pGGQQData->GGQQJWTXRATIO, 50);
  EXPECT_EQ(+g_pGGQQData->GGQQKCMESBOX, 1);
}

KSXD_ITEM Item(const char* text, const char* code, const char* base) {
  KSXD_ITEM i = {};
  std::snprintf(i.hydmxl, sizeof i.hydmxl, "%s", text);
  std::snprintf(i.hydm, sizeof i.hydm, "%s", code);
  std::snprintf(i.sljs, sizeof i.sljs, "%s", base);
  return i;
}

TEST_F(SettingPagesTest, QuickOrderRowsFilledByPositionAndStoredOnApply) {
  // Row 1 matches its label; the stored "合约3" fills row 3 only at the third place.
  QuickOrderList = {Item("合约1", "10009002", "5"), Item("合约3", "10009001", "7"), Item("合约3", "10009001", "4")};
  CSetOptionKSXD* p = OpenSettings<CSetOptionKSXD>(0, "SysSubSet_KSXD");
  ASSERT_NE(p, nullptr);
  ASSERT_FALSE(Sent(1296).empty());
  // The order of the answer rows sets the combo indexes: 10009001 is 0 and 10009002 is 1. That is
  // why the first row, stored with 10009002, selects 1.
  p->SendMessage(kMsgJobAnswer, port.QueueAnswer(1296, {{{391, "10009001"}}, {{391, "10009002"}}}), 1296);
  auto combo = [&](int row) { return static_cast<CComboBox*>(p->GetDlgItem(CSetOptionKSXD::kRowIds[row].combo)); };
  auto edit = [&](int row) { return DlgItemTextGb(p, CSetOptionKSXD::kRowIds[row].edit); };
  EXPECT_EQ(combo(0)->GetCount(), 2);
  EXPECT_EQ(combo(0)->GetCurSel(), 1);
  EXPECT_EQ(edit(0), "5");
  EXPECT_EQ(edit(1), "");   // "合约3" at the second place
  EXPECT_EQ(combo(2)->GetCurSel(), 0);
  EXPECT_EQ(edit(2), "4");
  // Row 2 changed to a code other than the stored one: its base becomes 1; the stored one again
  // leaves it.
  SetDlgItemTextGb(p, CSetOptionKSXD::kRowIds[1].edit, "9");
  // Index 0 is 10009001, the code of the second stored item, so the typed 9 stays. Index 1 is
  // 10009002 and resets the base to 1. SetCurSel raises no CBN_SELCHANGE, so each change is
  // followed by a sent one.
  combo(1)->SetCurSel(0);
  p->SendMessage(WM_COMMAND, MAKEWPARAM(CSetOptionKSXD::kRowIds[1].combo, CBN_SELCHANGE), (LPARAM)combo(1)->m_hWnd);
  EXPECT_EQ(edit(1), "9");
  combo(1)->SetCurSel(1);
  p->SendMessage(WM_COMMAND, MAKEWPARAM(CSetOptionKSXD::kRowIds[1].combo, CBN_SELCHANGE), (LPARAM)combo(1)->m_hWnd);
  EXPECT_EQ(edit(1), "1");
  EXPECT_EQ(page->Apply(2), 1);
  EXPECT_EQ(QuickOrderList.size(), 3u);
  EXPECT_EQ(page->Apply(0), 1);
  // Apply(0) replaces the three items with nine, so rows left empty are stored too.
  ASSERT_EQ(QuickOrderList.size(), 9u);
  auto it = QuickOrderList.begin();
  EXPECT_STREQ(it->hydm, "10009002");
  EXPECT_STREQ(it->sljs, "5");
  ++it;
  EXPECT_STREQ(it->sljs, "1");
  // The iterator stands on the second item, so two steps lead to the fourth, whose label is
  // checked below.
  std::advance(it, 2);
  EXPECT_STREQ(it->sljs, "0");   // an empty base is stored as 0
  EXPECT_EQ(ShownTextToGb(QelGbToDisplay(it->hydmxl).c_str()), ShownTextToGb(QelGbToDisplay("合约4").c_str()));
  QuickOrderList.clear();
}

}  // namespace
