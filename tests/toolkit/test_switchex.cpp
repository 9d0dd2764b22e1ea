// The switch bar, the tree bar's page tabs and the vertical tab bar: what a click sends, the
// selection rules, drop-down items and the pop-up hook, text cuts, the more-button, leading tabs
// while scrolling, and the looks of the styles drawn in the colours given.
#include <cstring>

#include "controls_env.h"
#include "platform/ctl/menutest.h"
#include "toolkit/myswitchbar2.h"
#include "toolkit/switchex.h"
#include "toolkit/tabbar.h"

namespace {

// Nine distinct look colours, in BarColor order.
const COLORREF kLook[kBarColorNum] = {RGB(10, 10, 10),   RGB(0, 0, 200),   RGB(40, 40, 40),
                                      RGB(0, 120, 0),    RGB(200, 200, 0), RGB(255, 255, 255),
                                      RGB(255, 0, 255),  RGB(0, 255, 255), RGB(255, 0, 0)};

// The bars are children of the fixture's parent window, which records the watched messages they
// send.
class SwitchTest : public ControlTest {
 protected:
  // The style is set before the window is created. The class name passed is deliberately not the
  // switch bar's own; the first test checks which class comes out.
  void Make(CSwitchEx& bar, int style, int w = 300, int h = 20) {
    bar.SetSwitchStyle(style);
    ASSERT_TRUE(bar.Create("SysHeader32", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, w, h), &parent,
                           9985));
  }
  // Clicks the middle of an item. GetItemRect fails for an item scrolled away or held by the
  // more-button, so only items in sight can be clicked this way.
  void ClickAt(CSwitchEx& bar, int pos) {
    CRect r;
    ASSERT_TRUE(bar.GetItemRect(pos, &r));
    QelTest::Click(bar.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
  }
};

// One call of the pop-up hook, with the four edges gathered into a rectangle.
struct HookCall {
  CSwitchEx* bar;
  CRect rect;
  UINT message, menuId;
  int menuCode, placement;
};
// Global because the hook is a free function with no argument for a test's own data. It keeps its
// entries between tests, so a test has to clear it first.
std::vector<HookCall> g_hooks;
void RecordHook(CSwitchEx* bar, CWnd*, int l, int t, int r, int b, UINT message, UINT menuId,
                int menuCode, int placement) {
  g_hooks.push_back(HookCall{bar, CRect(l, t, r, b), message, menuId, menuCode, placement});
}

TEST_F(SwitchTest, AClickSendsTheItemsMessageWithCommandAndValue) {
  // Only messages listed here are recorded, so the comparisons below are not disturbed by others.
  parent.watch = {WM_COMMAND, 2240, 1174};
  CSwitchEx bar(kSwitchNormal, &parent);
  Make(bar, kSwitchNormal);
  char cls[32] = {};
  ::GetClassName(bar.m_hWnd, cls, sizeof cls);
  EXPECT_STREQ(cls, kSwitchExClass) << "a switch bar whatever class the caller names";
  // No value is given, so 0 is sent with the command, as the first expected entry shows.
  bar.InsertItem(0, "A", WM_COMMAND, 19401);
  bar.InsertItem(1, "B", 2240, 305, 7);
  bar.InsertItemEx(2, "C", "tip", 1174, 1175, 3);
  for (int i = 0; i < 3; ++i) ClickAt(bar, i);
  const std::vector<Got> want = {{WM_COMMAND, 19401, 0}, {2240, 305, 7}, {1174, 1175, 3}};
  EXPECT_EQ(parent.got, want);
  EXPECT_EQ(bar.GetCurSel(), 2) << "a tab click selects it";

  // A notify window takes the messages instead of the owner; flat buttons keep the selection.
  CRecorder other;
  ASSERT_TRUE(other.Make());
  other.watch = {1174};
  // This constructor takes the notify window first and the owner second. Only the first one
  // watches for 1174 with an expected result here.
  CSwitchEx buttons(&other, &parent, kSwitchFlat);
  Make(buttons, kSwitchFlat);
  buttons.InsertItem(0, "+", 1174, 1175, 4);
  ClickAt(buttons, 0);
  EXPECT_EQ(other.got, (std::vector<Got>{{1174, 1175, 4}}));
  EXPECT_EQ(buttons.GetCurSel(), kSwitchNoSel);
  other.DestroyWindow();

  // A one-item button narrower than its padded label keeps the whole bar for it: no scroll
  // arrows, nothing to scroll to.
  CSwitchEx narrow(kSwitchFlat, &parent);
  Make(narrow, kSwitchFlat, 17, 18);
  narrow.InsertItem(0, "+", 1174, 1175, 0);
  CRect r;
  ASSERT_TRUE(narrow.GetItemRect(0, &r));
  EXPECT_EQ(CRect(0, 0, 17, 18), r);
  // Two items that do not fit still scroll: the arrows take the bar's room.
  narrow.InsertItem(1, "-", 1174, 1176, 0);
  // Two outcomes are right: the item is out of sight and has no rectangle, or it is shown in less
  // than the full 17 pixels.
  const BOOL placed = narrow.GetItemRect(0, &r);
  EXPECT_TRUE(!placed || r.Width() < 17);
}

TEST_F(SwitchTest, SelectionIsClampedExceptTheNoneValueAndKeptOnResize) {
  CSwitchEx bar(kSwitchNormal, &parent);
  Make(bar, kSwitchNormal);
  EXPECT_EQ(bar.SetCurSel(2), kSwitchNoSel);
  EXPECT_EQ(bar.GetCurSel(), kSwitchNoSel) << "no items: nothing to select";
  for (const char* t : {"one", "two", "three"}) bar.InsertItem(-1, t, WM_COMMAND, 1);
  // Each step starts from the selection the one before left. With three items 5 is cut to 2, and
  // -1 and -7 change nothing. After kSwitchNoSel, -1 leaves the bar without a selection, so it
  // means keep, not last.
  const struct { int arg, sel; } steps[] = {
      {1, 1}, {5, 2}, {-1, 2}, {-7, 2}, {kSwitchNoSel, kSwitchNoSel}, {-1, kSwitchNoSel}, {0, 0},
  };
  for (const auto& s : steps) {
    bar.SetCurSel(s.arg);
    EXPECT_EQ(bar.GetCurSel(), s.sel) << "SetCurSel(" << s.arg << ")";
  }
  bar.SetCurSel(2);
  // Deleting position 0 moves the selected item from 2 to 1, and the selection follows the item
  // rather than the number.
  bar.DeleteItem(0);
  EXPECT_EQ(bar.GetCurSel(), 1) << "the selected item moved down with the deletion";
  bar.InsertItem(-1, "four", WM_COMMAND, 1);
  bar.InsertItem(-1, "five", WM_COMMAND, 1);
  // The items are now two, three, four and five, so 3 is the last one and the first to be lost
  // when the bar gets narrow.
  bar.SetCurSel(3);
  // Narrow, then wide again: the selection stays and stays in sight.
  bar.SetWindowPos(0, 0, 60, 20, 0);
  EXPECT_EQ(bar.GetCurSel(), 3);
  CRect r;
  EXPECT_TRUE(bar.GetItemRect(3, &r)) << "scrolled into view";
  bar.SetWindowPos(0, 0, 400, 20, 0);
  bar.SetCurSel(-1);
  EXPECT_EQ(bar.GetCurSel(), 3);
  bar.DeleteAllItems();
  EXPECT_EQ(bar.GetCurSel(), kSwitchNoSel);
}

TEST_F(SwitchTest, DropDownItemsRunTheHookInsteadOfSending) {
  parent.watch = {WM_COMMAND};
  g_hooks.clear();
  CSwitchEx bar(kSwitchNormal, &parent);
  Make(bar, kSwitchNormal);
  bar.SetWindowPos(0, 280, 300, 20, 0);   // in the lower half of the 300-high parent
  bar.InsertItem(0, "plain", WM_COMMAND, 32851);
  // The arguments after the text are the message, the menu id and the menu code, and the TRUE
  // makes it a drop-down. The hook receives them unchanged.
  bar.InsertItem(1, "drop", WM_COMMAND, 455, -103, TRUE);
  bar.SetDrawHook(RecordHook);
  ClickAt(bar, 1);
  ASSERT_EQ(g_hooks.size(), 1u);
  CRect r;
  bar.GetItemRect(1, &r);
  EXPECT_EQ(g_hooks[0].bar, &bar);
  // The hook gets the item's rectangle in the same coordinates as GetItemRect gives.
  EXPECT_EQ(g_hooks[0].rect, r);
  EXPECT_EQ(g_hooks[0].message, UINT(WM_COMMAND));
  EXPECT_EQ(g_hooks[0].menuId, 455u);
  EXPECT_EQ(g_hooks[0].menuCode, -103);
  EXPECT_EQ(g_hooks[0].placement, 0) << "a bar at the bottom: the menu opens upwards";
  EXPECT_TRUE(parent.got.empty());
  EXPECT_EQ(bar.GetCurSel(), kSwitchNoSel) << "a drop-down does not take the selection";
  bar.SetWindowPos(0, 0, 300, 20, 0);
  ClickAt(bar, 1);
  // The same bar at the top of the parent: the other placement value, for a menu that opens
  // downwards.
  EXPECT_EQ(g_hooks.back().placement, 1);
  // Without a hook a drop-down item sends like any other.
  bar.SetDrawHook(nullptr);
  ClickAt(bar, 1);
  // The command is the item's 455 and the value is 0; the menu code -103 is not passed on.
  EXPECT_EQ(parent.got, (std::vector<Got>{{WM_COMMAND, 455, 0}}));
}

TEST_F(SwitchTest, TextsAreCutAtSixtyBytesOnWholeCharacters) {
  CSwitchEx bar;
  Make(bar, kSwitchNormal);
  // 59 ASCII bytes then a double-byte character: the character would end at byte 61.
  std::string label(59, 'a');
  // 59 + 2 = 61 bytes is one over the limit. Cutting at 60 would leave half a character, so the
  // whole character goes and 59 bytes stay.
  label += Disp(u8"漢");
  bar.InsertItemEx(0, label.c_str(), "tip", WM_COMMAND, 1);
  EXPECT_EQ(std::string(bar.GetItem(0)->label), std::string(59, 'a'));
  const std::string wide = Disp(u8"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一");
  // 31 characters of two bytes each. Here 60 falls between two characters, so exactly 30 of them
  // are kept.
  ASSERT_EQ(wide.size(), 62u);
  bar.SetItemText(0, wide.c_str(), "");
  EXPECT_EQ(std::string(bar.GetItem(0)->label), wide.substr(0, 60));
  EXPECT_STREQ(bar.GetItem(0)->tip, "tip") << "an empty text leaves the old one";
  // There is only item 0, so setting the text of item 4 is refused.
  EXPECT_FALSE(bar.SetItemText(4, "x"));
}

TEST_F(SwitchTest, TheMoreButtonHoldsTheItemsBeyondItsLimit) {
  parent.watch = {WM_COMMAND};
  CSwitchEx bar(kSwitchDark, &parent);
  Make(bar, kSwitchDark, 400);
  bar.SetMoreButton(3, Disp(u8"更多").c_str());
  // Each item has its own command, so the message received tells which item was clicked.
  for (int i = 0; i < 5; ++i) bar.InsertItem(-1, "item", WM_COMMAND, 4200 + i);
  CRect r;
  EXPECT_TRUE(bar.GetItemRect(2, &r));
  // An item held by the more-button has no rectangle in the bar.
  EXPECT_FALSE(bar.GetItemRect(3, &r));
  EXPECT_FALSE(bar.GetItemRect(4, &r));
  // The more-button's menu lists items 3 and 4 (as commands 4 and 5); choosing 5 clicks item 4.
  QelMenuTest::Reset();
  QelMenuTest::Answer(5);
  // Item 2 is the last one shown, so the more-button begins at its right edge and 8 pixels further
  // on lies inside it. The menu's answer is set before the click, because the click itself runs
  // the menu.
  bar.GetItemRect(2, &r);
  QelTest::Click(bar.m_hWnd, r.right + 8, 10);
  ASSERT_EQ(QelMenuTest::Records().size(), 1u);
  EXPECT_EQ(parent.got, (std::vector<Got>{{WM_COMMAND, 4204, 0}}));
  // An item chosen from the menu takes the selection just as a clicked tab does.
  EXPECT_EQ(bar.GetCurSel(), 4);
  QelMenuTest::Reset();
}

TEST_F(SwitchTest, LeadingTabsStayWhileTheOthersScroll) {
  CSwitchEx bar;
  Make(bar, kSwitchNormal, 150);
  // Two flags for two leading tabs, so item 2 is the first that can scroll.
  bar.SetLeadTabs(TRUE, TRUE);
  for (int i = 0; i < 10; ++i) bar.InsertItem(-1, "tab", WM_COMMAND, i);
  CRect lead0, lead1, first;
  bar.GetItemRect(0, &lead0);
  bar.GetItemRect(1, &lead1);
  // Remembers the first scrolling place, to compare after the scroll.
  ASSERT_TRUE(bar.GetItemRect(2, &first));
  EXPECT_GT(bar.RecalcLayout(), 150) << "the natural width passes the bar's";
  // The next arrow is the last 14 pixels.
  QelTest::Click(bar.m_hWnd, 150 - 7, 10);
  CRect r;
  EXPECT_FALSE(bar.GetItemRect(2, &r)) << "scrolled away";
  EXPECT_TRUE(bar.GetItemRect(3, &r));
  // One click scrolls by one item: item 3 now stands where item 2 stood, right after the leading
  // tabs.
  EXPECT_EQ(r.left, first.left);
  CRect now0, now1;
  bar.GetItemRect(0, &now0);
  bar.GetItemRect(1, &now1);
  EXPECT_EQ(now0, lead0);
  EXPECT_EQ(now1, lead1);
  bar.ResetScroll();
  EXPECT_TRUE(bar.GetItemRect(2, &r));
}

// Each style is drawn with nine different colours, so a pixel's colour tells which part of the
// look painted it.
TEST_F(SwitchTest, StylesDrawInTheLookColours) {
  struct Case { int style; const char* name; };
  for (const Case c : {Case{kSwitchNormal, "normal"}, Case{kSwitchBottom, "bottom"},
                       Case{kSwitchFlat, "flat"}, Case{kSwitchDark, "dark"},
                       Case{kSwitchVertical, "vertical"}}) {
    SCOPED_TRACE(c.name);
    const bool vertical = c.style == kSwitchVertical;
    CSwitchEx bar;
    // The vertical bar has its long side downwards, so width and height change places.
    Make(bar, c.style, vertical ? 20 : 300, vertical ? 200 : 20);
    // A face whose first stand-in is installed by the setup (DejaVu Sans): what "Arial" draws
    // depends on which Latin faces other packages bring, and some cover no pixel wholly here.
    bar.SetLook(kLook, -12, "Tahoma", 0);
    for (const char* t : {"AB", "CD", "EF"}) bar.InsertItem(-1, t, WM_COMMAND, 1);
    // The middle item is selected, which leaves item 0 as an unselected one to compare with.
    bar.SetCurSel(1);
    const QImage img = QelTest::RenderWindow(bar.m_hWnd);
    CRect r0, r1;
    bar.GetItemRect(0, &r0);
    bar.GetItemRect(1, &r1);
    if (vertical) {
      EXPECT_EQ(r1.top, r0.bottom) << "stacked downwards";
      // The look asks for 12-pixel characters; a height over 24 leaves room for two of them
      // stacked.
      EXPECT_GT(r0.Height(), 2 * 12) << "two characters one below another";
    } else {
      EXPECT_EQ(r1.left, r0.right);
    }
    // The last pixel along the bar, beyond the three short items, where only the bar's background
    // is drawn.
    EXPECT_EQ(Px(img, vertical ? 10 : 299, vertical ? 199 : 10), kLook[kBarBack]);
    // A few pixels in from the corner: past the frame and the mark at the edges, and before the
    // text.
    EXPECT_EQ(Px(img, r0.left + 3, r0.top + 4), kLook[kBarItemBack]);
    EXPECT_EQ(Px(img, r1.left + 3, r1.top + 4), kLook[kBarSelBack]);
    // Glyph edges are blended with the background, so only some pixels have the exact text colour;
    // more than three of them are enough.
    EXPECT_GT(CountColour(img, r0, kLook[kBarText]), 3) << "text of an item";
    EXPECT_GT(CountColour(img, r1, kLook[kBarSelText]), 3) << "text of the selected item";
    // The selected item's mark (the frame of a flat button) in the mark colour.
    if (c.style == kSwitchFlat) {
      EXPECT_EQ(Px(img, r1.left + 1, r1.CenterPoint().y), kLook[kBarSelMark]);
      EXPECT_EQ(Px(img, r0.left + 1, r0.CenterPoint().y), kLook[kBarFrame]);
    } else if (vertical) {
      EXPECT_EQ(Px(img, r1.left, r1.CenterPoint().y), kLook[kBarSelMark]);
    } else {
      // The normal style has its mark on the top edge, the bottom and dark styles on the bottom
      // edge. The rectangle's bottom is exclusive, hence the - 1. The opposite edge must be free
      // of it.
      const bool top = c.style == kSwitchNormal;
      EXPECT_EQ(Px(img, r1.CenterPoint().x, top ? r1.top : r1.bottom - 1), kLook[kBarSelMark]);
      EXPECT_NE(Px(img, r1.CenterPoint().x, top ? r1.bottom - 1 : r1.top), kLook[kBarSelMark]);
    }
  }
}

TEST_F(SwitchTest, TheDefaultLookFollowsTheSchemeAfterAChange) {
  CSwitchEx bar;
  Make(bar, kSwitchNormal);
  bar.InsertItem(-1, "A", WM_COMMAND, 1);
  // x = 290 lies well past the single short item, so this reads the bar's background. No look has
  // been set, so the colour comes from the scheme.
  EXPECT_EQ(Px(QelTest::RenderWindow(bar.m_hWnd), 290, 10), RGB(0, 0, 0));
  UseTestScheme(RGB(230, 230, 230));
  // The bar is only repainted, not told of the change, so it has to ask for the scheme's colours
  // when it draws.
  bar.Invalidate();
  EXPECT_EQ(Px(QelTest::RenderWindow(bar.m_hWnd), 290, 10), RGB(230, 230, 230));
}

// A plain TEST without the fixture, so it sets up the application, the scheme and the owner window
// by itself.
TEST(TreeBarTabs, TabsShareTheStripAndTellTheOwner) {
  EnsureWidgetApp();
  UseTestScheme();
  CRecorder owner;
  ASSERT_TRUE(owner.Make());
  owner.watch = {kMsgTreeBarTab};
  CMySwitchBar2 tabs(&owner);
  ASSERT_TRUE(tabs.CreateStrip(&owner));
  EXPECT_EQ(tabs.GetDlgCtrlID(), 616);
  tabs.SetWindowPos(0, 0, 200, 23, 0);
  auto width = [&](int i) {
    CRect r;
    tabs.GetItemRect(i, &r);
    return r.Width();
  };
  // The tabs share 200 pixels, with 120 as the most for one: a single tab gets 120, four get 50,
  // ten get 20, and eleven get 200 / 11 cut to 18. The counts must rise, as the loop only adds
  // tabs.
  const struct { int count, each; } cases[] = {{1, 120}, {4, 50}, {10, 20}, {11, 18}};
  for (const auto& c : cases) {
    while (tabs.GetItemCount() < c.count) tabs.AddTab("page");
    EXPECT_EQ(width(0), c.each) << c.count << " tabs";
  }
  while (tabs.GetItemCount() > 3) tabs.RemoveTab(0);
  CRect r;
  tabs.GetItemRect(2, &r);
  QelTest::Click(tabs.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
  // Eight of the eleven tabs were removed from the front, so the one clicked was number 10 when
  // added and now reports 2.
  EXPECT_EQ(owner.got, (std::vector<Got>{{kMsgTreeBarTab, 2, 0}})) << "renumbered after removal";
  EXPECT_EQ(tabs.GetSelectedTab(), 2);
  tabs.SelectTab(0);
  EXPECT_EQ(tabs.GetSelectedTab(), 0);
  EXPECT_EQ(owner.got.size(), 1u) << "selecting sends nothing";
  owner.DestroyWindow();
}

TEST_F(SwitchTest, TheVerticalTabBarSendsValuesAndSizesMarkedTabs) {
  parent.watch = {WM_COMMAND, 2241};
  CTabBar bar(&parent);
  ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(0, 0, 80, 280), &parent, 111));
  bar.SetMarks(80, 32);
  bar.AddTab(Disp(u8"设置版面").c_str(), nullptr, WM_COMMAND, 19400, CLR_NONE, TRUE);
  bar.AddTab("page", "second", 2241, 11);
  // The short form takes a text and a command and sends it as WM_COMMAND, as the last expected
  // entry shows.
  bar.AddTab("text", 19401);
  const TabBarTab* marked = bar.GetTab(0);
  EXPECT_EQ(marked->rect.Width(), 80);
  EXPECT_EQ(marked->rect.Height(), 32);
  // Rectangle bottoms are exclusive, so this asks that tab 2 starts at or below the end of tab 1,
  // without overlap.
  EXPECT_GT(bar.GetTab(2)->rect.top, bar.GetTab(1)->rect.bottom - 1);
  for (int i = 0; i < 3; ++i) {
    CPoint c = bar.GetTab(i)->rect.CenterPoint();
    QelTest::Click(bar.m_hWnd, c.x, c.y);
  }
  const std::vector<Got> want = {{WM_COMMAND, 19400, 0}, {2241, 11, 0}, {WM_COMMAND, 19401, 0}};
  EXPECT_EQ(parent.got, want);
  EXPECT_EQ(bar.GetCurTab(), 2);
  // Unlike the switch bar, which cuts a too large position to the last item, the tab bar drops its
  // selection: 7 with three tabs gives -1.
  bar.SetCurTab(7);
  EXPECT_EQ(bar.GetCurTab(), -1);
}

}  // namespace
