// The K-line unit's multi-security list in a custom layout: the strip above the chart, the three
// list commands with their refusals, the first security, the comments pulled into its ring and
// drawn over the chart.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../datastore/store2_fixture.h"
#include "../platform_ctl_ctrl/ctltestapp.h"
#include "../toolkit/toolkit_canvas.h"
#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "datastore/classify/relatedstocks.h"
#include "kline/fxtunit.h"
#include "panels/bulletfetch.h"
#include "panels/bulletlist.h"
#include "platform/ctl/ctltest.h"
#include "platform/wnd/msgbox.h"
#include "toolkit/drawtoolkit.h"
#include "units/comview.h"
#include "units/unitmsg.h"

namespace {

class ListUnit : public FXT_UNIT {
 public:
  ListUnit(const UnitCreateInfo* info) : FXT_UNIT(info, FALSE, TRUE, nullptr) {}
  int PickListSecurity(CWnd*) override { return pick; }
  int pick = -1;
};

std::vector<std::string> g_boxes;

class FxtStockListTest : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    UserSettings.FxtShowTab = 1;   // the indicator tabs: the select button beside the strip
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
    ASSERT_TRUE(view_.CreateEx(0, AfxRegisterWndClass(0), "view", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400,
                               nullptr, nullptr));
    LoadStore({Stock("000001", "平安银行", 0), Stock("000002", "万科A", 0)},
              {Stock("600000", "浦发银行", 1), Stock("600036", "招商银行", 1)});
    g_boxes.clear();
    QelSetMessageBoxHook([](HWND, LPCSTR text, LPCSTR, UINT) {
      g_boxes.emplace_back(text ? text : "");
      return IDOK;
    });
  }
  void TearDown() override {
    QelSetMessageBoxHook(nullptr);
    g_SupportPopScreen = 0;
    UserSettings.PopScreen_Show = 0;
    view_.DestroyWindow();
    QelTest::Pump();
    Store2Test::TearDown();
  }
  std::unique_ptr<ListUnit> Make() {
    UnitCreateInfo info;
    info.pView = &view_;
    info.nStyle = 121;
    info.nLayoutFamily = 1;
    auto u = std::make_unique<ListUnit>(&info);
    u->UnitProc(kUmSetRect, MAKELONG(10, 30), MAKELONG(400, 300));
    return u;
  }
  int Index(int market, const char* code) { return FindIndexByMarketCode(market, code); }
  CLogWnd view_;
};

TEST_F(FxtStockListTest, TheFirstSecurityStartsTheListAndTheCommandsEditIt) {
  auto u = Make();
  ASSERT_NE(nullptr, u->m_pListStrip);
  EXPECT_EQ(0, u->ListBandHeight());
  const int a = Index(0, "000001"), b = Index(0, "000002"), c = Index(1, "600000");
  u->UnitProc(kUmSetSecurity, (WPARAM)a, 0);
  ASSERT_EQ(1, u->GetStockListCount());
  EXPECT_EQ(a, u->GetStockListItem(0));
  EXPECT_EQ(18, u->ListBandHeight());
  EXPECT_GE(u->m_Rect.top, 18);   // the chart below the band
  // The strip sits in the band above the chart: (left + 16, top - 19 of the lowered top).
  CRect placed;
  u->m_ListBar.m_Strip.GetWindowRect(&placed);
  view_.ScreenToClient(&placed);
  EXPECT_EQ(CRect(26, 29, 411, 48), placed);

  // The last entry cannot go.
  EXPECT_STREQ("最少保留一只品种!", u->StockListCommand(35937, -1));
  ASSERT_EQ(1u, g_boxes.size());
  EXPECT_EQ(1, u->GetStockListCount());

  // Added entries become current and shown.
  EXPECT_EQ(nullptr, u->StockListCommand(35935, b));
  EXPECT_EQ(nullptr, u->StockListCommand(35935, c));
  ASSERT_EQ(3, u->GetStockListCount());
  EXPECT_EQ(2, u->GetStockListCurrent());
  EXPECT_EQ(c, u->m_nGpIndex);
  EXPECT_EQ(2, u->m_ListBar.m_Strip.GetCurSel());
  EXPECT_EQ(3, u->m_ListBar.m_Strip.GetItemCount());

  // A tab chosen on the strip (1182) switches to its entry.
  u->m_ListBar.m_Strip.SetCurSel(0);
  EXPECT_EQ(1, u->UnitProc(kUmChartCmd1182, 0, 0));
  EXPECT_EQ(0, u->GetStockListCurrent());
  EXPECT_EQ(a, u->m_nGpIndex);

  // Replace the current one; a later outside change leaves the list alone.
  u->pick = Index(1, "600036");
  EXPECT_EQ(nullptr, u->RunStockListCommand(35936, &view_));
  EXPECT_EQ(u->pick, u->GetStockListItem(0));
  EXPECT_EQ(u->pick, u->m_nGpIndex);
  u->UnitProc(kUmSetSecurity, (WPARAM)b, 0);
  EXPECT_EQ(u->pick, u->GetStockListItem(0));

  // Removing the last of three while current makes the new last one current.
  u->m_ListBar.m_Strip.SetCurSel(2);
  u->SwitchToListEntry();
  EXPECT_EQ(nullptr, u->StockListCommand(35937, -1));
  ASSERT_EQ(2, u->GetStockListCount());
  EXPECT_EQ(1, u->GetStockListCurrent());
  EXPECT_EQ(b, u->m_nGpIndex);
}

// The select button and the strip above the chart: beside each other with the indicator tabs,
// the strip alone over the full width without them; hidden before the list is on and while the
// chart is lower than 19 pixels.
TEST_F(FxtStockListTest, TheSelectButtonAndTheStripFollowTheIndicatorTabs) {
  const int keep = UserSettings.FxtShowTab;
  auto placed = [&](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    view_.ScreenToClient(&r);
    return r;
  };
  const struct {
    int tabs;
    bool select;
    CRect selectRect, stripRect;
  } cases[] = {{1, true, CRect(9, 29, 27, 48), CRect(26, 29, 411, 48)},
               {0, false, CRect(), CRect(9, 29, 411, 48)}};
  for (const auto& c : cases) {
    UserSettings.FxtShowTab = c.tabs;
    auto u = Make();
    ASSERT_EQ(&u->m_ListBar.m_Select, u->m_pListSelect);
    EXPECT_EQ(1, u->m_ListBar.m_Select.GetItemCount());   // "·"
    EXPECT_FALSE(u->m_ListBar.m_Select.IsWindowVisible()) << c.tabs;
    u->UnitProc(kUmSetSecurity, (WPARAM)Index(0, "000001"), 0);
    EXPECT_EQ(c.select, u->m_ListBar.m_Select.IsWindowVisible() != FALSE) << c.tabs;
    if (c.select) EXPECT_EQ(c.selectRect, placed(u->m_ListBar.m_Select));
    EXPECT_TRUE(u->m_ListBar.m_Strip.IsWindowVisible()) << c.tabs;
    EXPECT_EQ(c.stripRect, placed(u->m_ListBar.m_Strip)) << c.tabs;
    u->UnitProc(kUmSetRect, MAKELONG(10, 30), MAKELONG(400, 30));
    EXPECT_FALSE(u->m_ListBar.m_Select.IsWindowVisible()) << c.tabs;
    EXPECT_FALSE(u->m_ListBar.m_Strip.IsWindowVisible()) << c.tabs;
  }
  UserSettings.FxtShowTab = keep;
}

TEST_F(FxtStockListTest, ATwentyFirstEntryIsRefused) {
  auto u = Make();
  std::vector<int> twenty(20, Index(0, "000001"));
  u->SetStockList(twenty.data(), 20, 19, FALSE);
  u->pick = Index(1, "600000");
  EXPECT_STREQ("最多支持添加20只品种!", u->RunStockListCommand(35935, &view_));
  EXPECT_EQ(20, u->GetStockListCount());
  EXPECT_EQ(1u, g_boxes.size());
  // More than 20 given are cut, a current entry outside the list becomes the first.
  std::vector<int> many(25, Index(0, "000002"));
  u->SetStockList(many.data(), 25, 30, FALSE);
  EXPECT_EQ(20, u->GetStockListCount());
  EXPECT_EQ(0, u->GetStockListCurrent());
}

TEST_F(FxtStockListTest, AUnitWithoutAStripKeepsNoList) {
  UnitCreateInfo info;
  info.nStyle = 0;
  FXT_UNIT plain(&info, FALSE, FALSE, nullptr);
  const int one = Index(0, "000001");
  EXPECT_EQ(0, plain.SetStockList(&one, 1, 0, TRUE));
  EXPECT_EQ(0, plain.GetStockListCount());
  EXPECT_EQ(nullptr, plain.StockListCommand(35937, -1));
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(FxtStockListTest, CommentsOfTheSecurityArePulledAndScrolled) {
  g_SupportPopScreen = 1;
  UserSettings.PopScreen_Show = 1;
  auto u = Make();
  const int a = Index(1, "600000");
  u->UnitProc(kUmSetSecurity, (WPARAM)a, 0);
  {
    std::lock_guard<std::mutex> hold(g_BulletComments.lock);
    g_BulletComments.security = a;
    g_BulletComments.comments.assign(2 * kBulletCommentSize, 0);
    for (int i = 0; i < 2; ++i) {
      char* r = g_BulletComments.comments.data() + i * kBulletCommentSize;
      const int32_t id = 40 + i;
      std::memcpy(r, &id, 4);
      std::snprintf(r + 87, 140, "comment %d", i);
    }
    g_BulletComments.count = 2;
  }
  u->UnitProc(2851, 0, 0);
  ASSERT_EQ(2, u->m_Bullets.count);
  u->UnitProc(2851, 0, 0);
  EXPECT_EQ(2, u->m_Bullets.count);   // a pull adds only new ids
  EXPECT_GT(u->m_Bullets.items[0].row, 0);
  // Three ticks of timer 17478 move each comment once.
  for (int t = 0; t < 3; ++t) u->UnitProc(kUmTimer, 17478, 0);
  EXPECT_GT(+u->m_Bullets.items[0].offset, 0);
  EXPECT_GT(+u->m_Bullets.items[1].offset, 0);
  // Switched off: no step.
  UserSettings.PopScreen_Show = 0;
  const int before = u->m_Bullets.items[0].offset;
  for (int t = 0; t < 3; ++t) u->UnitProc(kUmTimer, 17478, 0);
  EXPECT_EQ(before, +u->m_Bullets.items[0].offset);
  // On, but set to show on the intraday chart only: none move on the K-line.
  UserSettings.PopScreen_Show = 1;
  g_BulletSettings.onlyZst = 1;
  for (int t = 0; t < 3; ++t) u->UnitProc(kUmTimer, 17478, 0);
  EXPECT_EQ(before, +u->m_Bullets.items[0].offset);
  g_BulletSettings.onlyZst = 0;
  // One's own comment just sent shows at once.
  std::vector<char> own(kBulletCommentSize, 0);
  const int32_t ownId = 99;
  std::memcpy(own.data(), &ownId, 4);
  std::snprintf(own.data() + 87, 140, "mine");
  u->UnitProc(kUmOwnComment, 0, reinterpret_cast<LPARAM>(own.data()));
  ASSERT_EQ(3, u->m_Bullets.count);
  EXPECT_STREQ("mine", u->m_Bullets.items[2].comment + 87);
  // A new security empties the ring.
  u->UnitProc(kUmSetSecurity, (WPARAM)Index(1, "600036"), 0);
  EXPECT_EQ(0, u->m_Bullets.count);
  std::lock_guard<std::mutex> hold(g_BulletComments.lock);
  g_BulletComments.security = -1;
  g_BulletComments.count = 0;
}

}  // namespace
