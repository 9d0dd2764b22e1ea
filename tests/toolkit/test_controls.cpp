// The toolkit's other controls in windows: the skinned scroll bar reporting to its target, the
// skinned button's messages, latch and pictures, the owner tree's scroll notice and colours,
// the owner-drawn list box, the filtering edit, the coloured and link labels, the list control's
// sort state, the pie chart, the tooltip and the hover tip, and the drop-down box.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "controls_env.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/scrollbar.h"
#include "platform/sys/files.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/wnd/wndtest.h"
#include "toolkit/colorstatic.h"
#include "toolkit/drawmodule.h"
#include "toolkit/dropdownbox.h"
#include "toolkit/exportdlg.h"
#include "toolkit/flatcolorbutton.h"
#include "toolkit/hovertip.h"
#include "toolkit/linkstatic.h"
#include "toolkit/listctrlex.h"
#include "toolkit/numedit.h"
#include "toolkit/ownercombo.h"
#include "toolkit/ownerlistbox.h"
#include "toolkit/ownertree.h"
#include "toolkit/piechart.h"
#include "toolkit/skinbutton.h"
#include "toolkit/skinscrollbar.h"
#include "toolkit/tipctrl.h"

namespace {

// ---- Scroll bar ---------------------------------------------------------------------------------

TEST_F(ControlTest, TheScrollBarReportsTheUsersPositionsToItsTarget) {
  // The parent records just the messages listed here, so the comparisons below see nothing else.
  parent.watch = {kMsgScrollPos};
  CSkinScrollBar bar;
  ASSERT_TRUE(bar.Create("Vesk_ScrollBar", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 16, 216),
                         &parent, 192));
  // The last argument comes back in lParam of each report; the horizontal bar below passes 9 to
  // show it.
  bar.SetOwner(0, &parent, kMsgScrollPos, 0);
  bar.SetRange(0, 50);
  EXPECT_EQ(bar.SetPos(80), 50) << "clamped";
  EXPECT_EQ(bar.SetPos(-3), 0);
  EXPECT_TRUE(parent.got.empty()) << "the program's positions are not reported";
  QelTest::Click(bar.m_hWnd, 8, 210);            // the lower arrow
  QelTest::Click(bar.m_hWnd, 8, 150);            // the track below the thumb: a tenth
  QelTest::Click(bar.m_hWnd, 8, 5);              // the upper arrow
  // Drag the thumb to the far end.
  const CRect thumb = bar.GetThumbRect();
  QelTest::MouseDown(bar.m_hWnd, 8, thumb.top + 2);
  // The move goes to y 400, past the end of the 216-pixel bar, so the position has to stop at the
  // maximum. The button is passed along because a move counts as a drag only while it is held.
  QelTest::MouseMove(bar.m_hWnd, 8, 400, Qt::LeftButton);
  QelTest::MouseUp(bar.m_hWnd, 8, 400);
  QelTest::Click(bar.m_hWnd, 8, 210);            // at the end already: nothing to report
  // From 0 the lower arrow gives 1, the track adds a tenth of 50 and gives 6, the upper arrow goes
  // back to 5, and the drag ends at 50. The whole drag, its move and its release, makes one
  // report.
  const std::vector<Got> want = {
      {kMsgScrollPos, 1, 0}, {kMsgScrollPos, 6, 0}, {kMsgScrollPos, 5, 0}, {kMsgScrollPos, 50, 0}};
  EXPECT_EQ(parent.got, want);
  EXPECT_EQ(bar.GetPos(), 50);
  // A maximum below the minimum is raised to it. The range becomes 10 to 10 and pulls the position
  // down from 50.
  bar.SetRange(10, 5);
  int lo = 0, hi = 0;
  bar.GetRange(&lo, &hi);
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 10);
  EXPECT_EQ(bar.GetPos(), 10);
  // A horizontal bar takes the arrows at its ends.
  CSkinScrollBar hbar;
  ASSERT_TRUE(hbar.Create(nullptr, "", WS_VISIBLE, CRect(0, 250, 200, 266), &parent, 191));
  hbar.SetOwner(1, &parent, 2129, 9);
  // This bar reports with another message number, so the watch list is exchanged and the earlier
  // reports are dropped.
  parent.watch = {2129};
  parent.got.clear();
  hbar.SetRange(0, 3);
  QelTest::Click(hbar.m_hWnd, 195, 8);
  EXPECT_EQ(parent.got, (std::vector<Got>{{2129, 1, 9}}));
  // The shape decides over a flag read the other way (a "vertical flag" of 1).
  CSkinScrollBar tall;
  ASSERT_TRUE(tall.Create(nullptr, "", WS_VISIBLE, CRect(300, 0, 316, 200), &parent, 193));
  tall.SetOwner(1, &parent, 2129, 0);
  // The bar is 16 wide and 200 high, so it is vertical although SetOwner was given 1, as for the
  // horizontal one.
  EXPECT_FALSE(tall.IsHorizontal());
  EXPECT_TRUE(hbar.IsHorizontal());
}

// ---- Skinned button -----------------------------------------------------------------------------

class SkinButtonTest : public ControlTest {
 protected:
  // The library is loaded once for the suite. A failed load leaves the module null, which the
  // picture test asserts against before using it.
  static void SetUpTestSuite() { s_module = LoadLibraryA("ToolkitTestRes.dll"); }
  HMODULE Module() const { return s_module; }
  static HMODULE s_module;
};
HMODULE SkinButtonTest::s_module = nullptr;

// The parent's answer to the button's colour message.
class CBrushParent : public CRecorder {
 public:
  // A colour that appears in neither picture checked below, so a pixel showing it must have come
  // through from the parent.
  CBrush brush{RGB(10, 20, 200)};
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    // The brush is a member, so its handle stays valid after this returns and the button can paint
    // with it.
    if (m == WM_CTLCOLORBTN) return reinterpret_cast<LRESULT>(brush.GetSafeHandle());
    return CRecorder::WindowProc(m, w, l);
  }
};

TEST_F(SkinButtonTest, AClickPostsItsIdAndALatchTicksWhileChecked) {
  parent.watch = {kMsgSkinButtonClick, kMsgSkinButtonTick};
  CSkinButton push(9607, "", kSkinPush, 9, 0, RGB(0, 255, 0));
  ASSERT_TRUE(push.Create(WS_VISIBLE, CRect(10, 10, 26, 26), &parent, 9607));
  QelTest::Click(push.m_hWnd, 8, 8);
  // Pressed inside, released outside: no click.
  QelTest::MouseDown(push.m_hWnd, 8, 8);
  // (40, 40) lies outside the 16 by 16 button.
  QelTest::MouseUp(push.m_hWnd, 40, 40);
  // The click is posted, not sent, so it reaches the parent's record only when messages are
  // pumped.
  QelTest::Pump();
  EXPECT_EQ(parent.got, (std::vector<Got>{{kMsgSkinButtonClick, 0, 9607}}));
  EXPECT_EQ(push.GetCheck(), 0);

  // The test clock is switched on before the latch is pressed, so the latch's ticks follow Advance
  // and not real time.
  QelTestClock::Enable();
  parent.got.clear();
  CSkinButton latch(1003, "menu", kSkinLatch);
  ASSERT_TRUE(latch.Create(WS_VISIBLE, CRect(40, 10, 100, 30), &parent, 1003));
  QelTest::Click(latch.m_hWnd, 5, 5);
  QelTest::Pump();
  EXPECT_EQ(latch.GetCheck(), 1) << "a latch stays checked";
  QelTestClock::Advance(kSkinTickPeriod * 2);
  QelTest::Pump();
  latch.SetCheck(0);
  // Three more periods pass with the latch unchecked and must add no tick: the expected list holds
  // the click and the two ticks from before.
  QelTestClock::Advance(kSkinTickPeriod * 3);
  QelTest::Pump();
  QelTestClock::Disable();
  const std::vector<Got> want = {{kMsgSkinButtonClick, 0, 1003},
                                 {kMsgSkinButtonTick, 0, 1003},
                                 {kMsgSkinButtonTick, 0, 1003}};
  EXPECT_EQ(parent.got, want);
}

TEST_F(SkinButtonTest, PicturesByStateWithTheTransparentColourShowingTheParentsBrush) {
  ASSERT_NE(Module(), nullptr);
  CBrushParent p;
  ASSERT_TRUE(p.Make());
  CSkinButton close(9607, "", kSkinPush, 9, 0, RGB(0, 255, 0));
  ASSERT_TRUE(close.Create(WS_VISIBLE, CRect(0, 0, 16, 16), &p, 9607));
  // The module is set first because LoadBitmaps looks the names up in it.
  close.SetImageSource(Module());
  // There are nine places for pictures, and the result counts those that got one. The names in
  // places 2 and 5 are found, the one in place 8 is not, and null leaves a place empty.
  EXPECT_EQ(close.LoadBitmaps(nullptr, nullptr, "IDB_CONTROLBAR_CLOSEBT_N", nullptr, nullptr,
                              "IDB_CONTROLBAR_CLOSEBT_D", nullptr, nullptr, "NOT_THERE"),
            2);
  EXPECT_FALSE(close.HasPicture(8)) << "a name not found leaves the picture empty";
  QImage normal = QelTest::RenderWindow(close.m_hWnd);
  EXPECT_EQ(Px(normal, 0, 0), RGB(10, 20, 200)) << "the corner is transparent";
  EXPECT_EQ(Px(normal, 7, 7), RGB(96, 96, 96)) << "the cross of the normal picture";
  // Hover has no picture of its own: the normal one stands in; pressed shows its own.
  QelTest::MouseMove(close.m_hWnd, 7, 7);
  EXPECT_EQ(Px(QelTest::RenderWindow(close.m_hWnd), 7, 7), RGB(96, 96, 96));
  QelTest::MouseDown(close.m_hWnd, 7, 7);
  QImage pressed = QelTest::RenderWindow(close.m_hWnd);
  EXPECT_EQ(Px(pressed, 7, 7), RGB(255, 255, 255));
  EXPECT_EQ(Px(pressed, 2, 7), RGB(150, 150, 150));
  QelTest::MouseUp(close.m_hWnd, 7, 7);
  // The fixture's TearDown destroys its own parent window only, so this one is destroyed here.
  p.DestroyWindow();
}

// ---- Owner tree ---------------------------------------------------------------------------------

TEST_F(ControlTest, TheOwnerTreeTellsItsParentWhenItScrollsAndDrawsInTheTreeColours) {
  parent.watch = {kMsgOwnerTreeScroll};
  // Both colours are set before the tree is created. They are unusual enough that a default colour
  // can't pass for them in the pixel checks.
  g_TreeColor.text = RGB(250, 250, 0);
  g_TreeColor.back = RGB(0, 0, 90);
  COwnerTree tree(0);
  ASSERT_TRUE(tree.Create(TVS_SHOWSELALWAYS, CRect(0, 0, 150, 100), &parent, 1600));
  // Forty rows are far more than fit into 100 pixels, so there is something to scroll.
  for (int i = 0; i < 40; ++i) tree.InsertItem("item");
  tree.SelectItem(tree.GetRootItem());
  QImage img = QelTest::RenderWindow(tree.m_hWnd);
  // The point lies to the right of the short item texts, where only the background shows.
  EXPECT_EQ(Px(img, 120, 60), RGB(0, 0, 90)) << "the tree background";
  RECT sel{};
  // TRUE asks for the rectangle of the text alone, not of the whole row.
  tree.GetItemRect(tree.GetRootItem(), &sel, TRUE);
  EXPECT_GT(CountColour(img, sel, RGB(250, 250, 0)), 10) << "the selection in the text colour";
  // Filling the tree, selecting and painting must not count as scrolling.
  EXPECT_TRUE(parent.got.empty());
  // The wheel and a program scroll both report.
  tree.SetFocus();
  // -120 is one wheel notch downwards. It gives a single notice, however many rows it moves.
  QelTest::Wheel(tree.m_hWnd, 20, 20, -120);
  EXPECT_EQ(parent.got.size(), 1u);
  tree.ScrollToRow(10);
  int lo = -1, hi = -1, pos = -1;
  tree.GetScrollState(&lo, &hi, &pos);
  EXPECT_EQ(pos, 10);
  EXPECT_EQ(lo, 0);
  EXPECT_GT(hi, 10);
  ASSERT_EQ(parent.got.size(), 2u);
  // The notice carries the tree's control id in wParam.
  EXPECT_EQ(parent.got[1], (Got{kMsgOwnerTreeScroll, 1600, 0}));
  tree.ScrollToRow(10);
  EXPECT_EQ(parent.got.size(), 2u) << "no move, no notice";
}

TEST_F(ControlTest, TreeColoursSkinsTheBarFromTheColourResource) {
  HMODULE lib = LoadLibraryA("ToolkitTestRes.dll");
  ASSERT_NE(lib, nullptr);
  HINSTANCE previous = AfxGetResourceHandle();
  // The resource handle is shared by the whole program. It points to the test library while
  // TreeColours looks up the bar's colours and is put back straight afterwards.
  AfxSetResourceHandle(lib);
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 1));
  CSkinScrollBar bar;
  ASSERT_TRUE(bar.Create(nullptr, "", WS_VISIBLE, CRect(100, 0, 115, 100), &parent, 2));
  g_TreeColor.text = RGB(1, 2, 3);
  g_TreeColor.back = RGB(4, 5, 6);
  TreeColours(&tree, &bar);
  AfxSetResourceHandle(previous);
  EXPECT_EQ(tree.GetBkColor(), RGB(4, 5, 6));
  EXPECT_EQ(tree.GetTextColor(), RGB(1, 2, 3));
  // The background colour of the bar is Tree_MyScrollBar_2 of the test resource.
  const COLORREF back = CDrawModule::GetSkinColor(lib, "IDR_COLOR", "Tree_MyScrollBar", 2);
  EXPECT_EQ(Px(QelTest::RenderWindow(bar.m_hWnd), 7, 50), back);
}

// ---- List box -----------------------------------------------------------------------------------

TEST_F(ControlTest, TheOwnerDrawnListBoxColoursItemsByTheirData) {
  // Data 1 to 5 have colours of their own; 0 and the values beyond 5 give black.
  const struct { DWORD_PTR data; COLORREF colour; } cases[] = {
      {0, RGB(0, 0, 0)},   {1, RGB(64, 0, 128)}, {2, RGB(255, 0, 0)}, {3, RGB(0, 0, 255)},
      {4, RGB(0, 0, 128)}, {5, RGB(128, 0, 0)},  {6, RGB(0, 0, 0)},   {99, RGB(0, 0, 0)}};
  for (const auto& c : cases) EXPECT_EQ(OwnerDrawListBox::TextColorOf(c.data), c.colour);
  OwnerDrawListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 100), &parent, 1));
  // The items get data 2, 3 and 4: red, blue and dark blue. Item 1 is the selected one, so its
  // blue gives way to the selection's yellow.
  for (int i = 0; i < 3; ++i) list.SetItemData(list.AddString("MMMM"), static_cast<DWORD_PTR>(2 + i));
  list.SetCurSel(1);
  EXPECT_EQ(list.GetItemHeight(0), kOwnerListItemHeight);
  QImage img = QelTest::RenderWindow(list.m_hWnd);
  CRect r0, r1, r2;
  list.GetItemRect(0, &r0);
  list.GetItemRect(1, &r1);
  list.GetItemRect(2, &r2);
  EXPECT_GT(CountNear(img, r0, RGB(255, 0, 0)), 5);
  // The sample point keeps to the right edge and the top row, clear of the text.
  EXPECT_EQ(Px(img, r1.right - 5, r1.top + 1), RGB(0, 0, 128)) << "the selection's background";
  EXPECT_GT(CountNear(img, r1, RGB(255, 255, 0)), 5) << "yellow text when selected";
  EXPECT_GT(CountNear(img, r2, RGB(0, 0, 128)), 5);
}

TEST_F(ControlTest, TheLineComboDrawsTheLineOfEachItemsData) {
  // Data from 0 to 4 choose a pen style at width 1. From 5 on the line is solid and its width is
  // the data less 4: 5 gives 1, 14 gives 10, and 15 is refused.
  const struct { DWORD_PTR data; BOOL ok; int style, width; } cases[] = {
      {0, TRUE, PS_SOLID, 1}, {4, TRUE, PS_DASHDOTDOT, 1}, {5, TRUE, PS_SOLID, 1},
      {14, TRUE, PS_SOLID, 10}, {15, FALSE, 0, 0}};
  for (const auto& c : cases) {
    // The values start at -1, which no case expects, so an output left unset fails the comparison.
    int style = -1, width = -1;
    EXPECT_EQ(COwnerCombo::LineOf(c.data, &style, &width), c.ok) << c.data;
    if (c.ok) {
      EXPECT_EQ(style, c.style) << c.data;
      EXPECT_EQ(width, c.width) << c.data;
    }
  }
  COwnerCombo combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 200), &parent, 1500));
  combo.SetItemData(combo.AddString(""), 9);   // a line 5 pixels wide
  combo.SetCurSel(0);
  QImage img = QelTest::RenderWindow(combo.m_hWnd);
  // Inside the field's edge, the column through the line.
  int dark = 0;
  // Three pixels are skipped at the top and the bottom to keep the field's edge out. Only exact
  // matches count, so data 9 must give 9 - 4 = 5 dark pixels.
  for (int y = 3; y < img.height() - 3; ++y) dark += Px(img, 40, y) == GetSysColor(COLOR_WINDOWTEXT);
  EXPECT_EQ(dark, 5) << "the item's line, five pixels high";
}

TEST_F(ControlTest, TheFlatButtonTakesItsColoursAndTheHotColourUnderTheMouse) {
  CFlatColorButton button;
  ASSERT_TRUE(button.Create("OK", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 22), &parent, 1016));
  button.SetTextColor(RGB(255, 255, 255));
  button.SetBkColor(RGB(0, 0, 100));
  button.SetHotColor(RGB(100, 0, 0));
  EXPECT_EQ(Px(QelTest::RenderWindow(button.m_hWnd), 3, 3), RGB(0, 0, 100));
  EXPECT_EQ(Px(QelTest::RenderWindow(button.m_hWnd), 0, 0), RGB(255, 255, 255)) << "the frame";
  QelTest::MouseMove(button.m_hWnd, 10, 10);
  EXPECT_TRUE(button.IsHot());
  EXPECT_EQ(Px(QelTest::RenderWindow(button.m_hWnd), 3, 3), RGB(100, 0, 0));
  // The pointer still rests on the button, so without the frame the corner shows the hot colour
  // and not the normal background.
  button.SetStyle(kFlatPlain);
  EXPECT_EQ(Px(QelTest::RenderWindow(button.m_hWnd), 0, 0), RGB(100, 0, 0)) << "no frame";
}

// ---- Edits and labels ---------------------------------------------------------------------------

TEST_F(ControlTest, TheFileNameEditDropsAndCutsTheRefusedCharacters) {
  CNumEdit edit(kEditFileName);
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 150, 20), &parent, 1803));
  edit.SetFocus();
  // Nine refused characters stand between ten letters. When typed they are dropped one by one and
  // the text after them goes on; text that is set is cut instead, as tested below.
  QelTest::InputMethodCommit(edit.m_hWnd, "a\\b/c:d*e?f\"g<h>i|j");
  CString text;
  edit.GetWindowText(text);
  EXPECT_STREQ(text, "abcdefghij");
  // A double-byte character whose second byte is "\" ("許" in Big5: B3 5C) goes in whole.
  edit.SetWindowText("");
  QelTest::InputMethodCommit(edit.m_hWnd, reinterpret_cast<const char*>(u8"許"));
  edit.GetWindowText(text);
  // The commit takes UTF-8 while the window holds code page 950 text, so the expected value is
  // converted. A filter working on single bytes would take the 5C for a backslash and break the
  // character.
  EXPECT_EQ(std::string(text.GetString()), Disp(u8"許"));
  // Text set or pasted is cut at the first refused character.
  edit.SetWindowText("name:rest");
  edit.GetWindowText(text);
  EXPECT_STREQ(text, "name");
  // KeptLength returns how many leading characters are acceptable. "-12.5.3" keeps 5, up to the
  // second point; "1-2" keeps 1, because a minus sign may only come first.
  const struct { int mode; const char* in; size_t kept; } cases[] = {
      {kEditDigits, "123a4", 3}, {kEditDecimal, "-12.5.3", 5}, {kEditDecimal, "1-2", 1},
      {kEditAny, "a:b", 3},      {kEditFileName, "ok", 2},     {kEditDigits, "", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CNumEdit::KeptLength(c.mode, c.in), c.kept) << c.mode << " " << c.in;
}

TEST_F(ControlTest, TheEditPromptShowsOnlyWhileEmptyAndUnfocused) {
  CNumEdit edit(kEditAny);
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 22), &parent, 1555));
  edit.SetColors(RGB(255, 255, 255), RGB(0, 0, 0));
  edit.SetPrompt("say");
  const CRect all(0, 0, 150, 22);
  // The prompt is antialiased text, so near matches are counted here. The checks for its absence
  // look for the exact colour.
  EXPECT_GT(CountNear(QelTest::RenderWindow(edit.m_hWnd), all, kEditPromptColor), 3);
  edit.SetFocus();
  EXPECT_EQ(CountColour(QelTest::RenderWindow(edit.m_hWnd), all, kEditPromptColor), 0);
  // The focus leaves the edit first. Otherwise the prompt would be missing because of the focus,
  // and the text would prove nothing.
  parent.SetFocus();
  edit.SetWindowText("typed");
  QImage img = QelTest::RenderWindow(edit.m_hWnd);
  EXPECT_EQ(CountColour(img, all, kEditPromptColor), 0);
  EXPECT_GT(CountNear(img, all, RGB(255, 255, 255)), 3) << "the text colour set";
}

TEST_F(ControlTest, LabelsTakeTheirColoursAndTheLinkSendsOnAClick) {
  CColorStatic label;
  ASSERT_TRUE(label.Create("MMMM", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 10));
  label.SetTextColor(RGB(0, 200, 0));
  label.SetBkColor(RGB(30, 30, 30));
  QImage img = QelTest::RenderWindow(label.m_hWnd);
  EXPECT_EQ(Px(img, 95, 10), RGB(30, 30, 30));
  EXPECT_GT(CountNear(img, CRect(0, 0, 100, 20), RGB(0, 200, 0)), 5);
  // The label is already painted, so this shows that a later colour change reaches the next
  // picture.
  label.SetTextColor(RGB(200, 0, 0));
  EXPECT_GT(CountNear(QelTest::RenderWindow(label.m_hWnd), CRect(0, 0, 100, 20), RGB(200, 0, 0)),
            5) << "repainted in the new colour";

  parent.watch = {6467};
  CLinkStatic link;
  ASSERT_TRUE(link.Create("www", WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 50), &parent, 1241));
  // The first colour is the normal one, the second is used while the pointer is over the link.
  link.SetColors(RGB(0, 0, 255), RGB(255, 0, 0));
  link.SetLinkTarget(&parent, 6467);
  QelTest::MouseMove(link.m_hWnd, 10, 10);
  EXPECT_TRUE(link.IsHover());
  QImage hover = QelTest::RenderWindow(link.m_hWnd);
  EXPECT_GT(CountNear(hover, CRect(0, 0, 100, 20), RGB(255, 0, 0)), 5);
  QelTest::Click(link.m_hWnd, 10, 10);
  // The target gets the message number it was registered with, and the link's control id in
  // wParam.
  EXPECT_EQ(parent.got, (std::vector<Got>{{6467, 1241, 0}}));
  // A nonzero answer to WM_SETCURSOR says that the cursor has been set and ends further
  // processing, so the link keeps its own cursor.
  EXPECT_TRUE(link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(link.m_hWnd),
                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
}

// ---- List control, pie chart --------------------------------------------------------------------

TEST_F(ControlTest, AHeaderClickSortsByTheColumnAndTurnsTheDirection) {
  CListCtrlEx list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 100), &parent, 1856));
  list.InsertColumn(0, "a", LVCFMT_LEFT, 60);
  list.InsertColumn(1, "b", LVCFMT_LEFT, 60);
  // The list has columns 0 and 1 only. Starting from 4 makes the first click a change of column,
  // whichever header it hits.
  list.SetSort(4, TRUE);
  // The notification is sent to the parent, as the control does itself, and MFC reflects it back
  // to the list. That tests the real route without needing the header's pixel positions.
  auto clickColumn = [&](int col) {
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = list.m_hWnd;
    nm.hdr.idFrom = 1856;
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iItem = -1;
    nm.iSubItem = col;
    parent.SendMessage(WM_NOTIFY, 1856, reinterpret_cast<LPARAM>(&nm));
  };
  // A new column starts ascending, the same column again turns to descending, and moving to column
  // 0 starts ascending once more.
  clickColumn(1);
  EXPECT_EQ(list.GetSortColumn(), 1);
  EXPECT_TRUE(list.IsAscending());
  clickColumn(1);
  EXPECT_FALSE(list.IsAscending());
  clickColumn(0);
  EXPECT_EQ(list.GetSortColumn(), 0);
  EXPECT_TRUE(list.IsAscending());
}

TEST_F(ControlTest, ThePieDrawsItsSlicesAndPullsOutTheHighlight) {
  CPieChartCtrl pie;
  ASSERT_TRUE(pie.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 140), &parent, 572));
  pie.SetTitle("title");
  // The two values, 90 and 270, add up to 360, so each slice covers exactly its own number of
  // degrees.
  pie.AddSlice(RGB(255, 0, 0), 90, "a");
  pie.AddSlice(RGB(0, 255, 0), RGB(0, 80, 0), 270, "b");
  const CRect box = pie.GetPieRect();
  const CPoint c = box.CenterPoint();
  // A point a quarter of the width away from the centre in both directions is at about 0.71 of the
  // radius, well inside a slice and away from its edges.
  const int q = box.Width() / 4;
  QImage img = QelTest::RenderWindow(pie.m_hWnd);
  // The first 90 degrees counter-clockwise from three o'clock: the upper right quarter.
  EXPECT_EQ(Px(img, c.x + q, c.y - q), RGB(255, 0, 0));
  EXPECT_EQ(Px(img, c.x - q, c.y + q), RGB(0, 255, 0));
  EXPECT_GT(CountColour(img, CRect(box.right, 0, 240, 140), RGB(255, 0, 0)), 20) << "legend";
  pie.SetHighlight(0);
  QImage pulled = QelTest::RenderWindow(pie.m_hWnd);
  int moved = 0;
  // A slice pulled out uncovers what was under its tip, so the diagonal from the centre into the
  // upper right is compared with the earlier picture. One changed pixel out of seven is enough.
  for (int d = 1; d < 8; ++d) moved += Px(pulled, c.x + d, c.y - d) != Px(img, c.x + d, c.y - d);
  EXPECT_GT(moved, 0) << "the highlighted slice stands out";
  // There are two slices, so 5 is no valid index and clears the highlight.
  pie.SetHighlight(5);
  EXPECT_EQ(pie.GetHighlight(), -1);
}

// ---- Tips ---------------------------------------------------------------------------------------

TEST_F(ControlTest, TheTooltipActivatesWithItsTextsAndRefusesDeadWindows) {
  CTipCtrl tip;
  ASSERT_TRUE(tip.CreateFor(&parent, 1));
  EXPECT_EQ(tip.GetMaxTipWidth(), kTipMaxWidth);
  EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), static_cast<int>(kTipDelay));
  EXPECT_FALSE(tip.IsActive());
  tip.UpdateText(&parent, "price");
  EXPECT_TRUE(tip.IsActive());
  CString text;
  tip.GetText(text, &parent, 0);
  EXPECT_STREQ(text, "price");
  // An empty text switches the tip off, just as a text switched it on.
  tip.UpdateText(&parent, "");
  EXPECT_FALSE(tip.IsActive());
  // This object has no window behind it, so adding a tool for it must fail.
  CWnd dead;
  EXPECT_FALSE(tip.AddWindowTool(&dead, "x", nullptr, 5));
  // Counted after the refused call, as the base for the tools added and removed below.
  const int tools = tip.GetToolCount();
  const CRect area(0, 0, 50, 20);
  EXPECT_TRUE(tip.AddWindowTool(&parent, "mark", &area, 7));
  EXPECT_TRUE(tip.IsActive());
  EXPECT_EQ(tip.GetToolCount(), tools + 1);
  // Removing the area's tool also switches the tip off, because the whole-window tool was left
  // with an empty text above.
  tip.RemoveWindowTool(&parent);
  EXPECT_EQ(tip.GetToolCount(), tools) << "the whole-window tool stays";
  EXPECT_FALSE(tip.IsActive());
}

// Pumps messages until the condition holds or a second (ten times the tip's delay) has gone.
bool PumpFor(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  // The condition is tested before the time, so one that already holds returns at once without
  // pumping.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QelTest::Pump();
    // The tip's delay runs in real time. The short sleep lets it pass without keeping the
    // processor busy.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The view makes its tip and sets the text (or adds an area's tool) on the first mouse move,
// which the tip never saw: a pointer that stops there must still get the tip, and one outside
// the window (or the area) must not.
TEST_F(ControlTest, ATipSwitchedOnUnderAStillPointerShowsWithoutAnotherMove) {
  const CRect area(80, 80, 160, 120);
  for (const bool byArea : {false, true}) {
    for (const bool inside : {true, false}) {
      // A new tip for each of the four cases, destroyed at the end of the pass, so one that was
      // shown can't carry over into the next.
      CTipCtrl tip;
      ASSERT_TRUE(tip.CreateFor(&parent, 1));
      // x 100 is inside both the area (80 to 160) and the window, which is 400 wide. 200 is in the
      // window but past the area, and 500 is past the window.
      POINT p{inside ? 100 : (byArea ? 200 : 500), 100};
      ClientToScreen(parent.m_hWnd, &p);
      // The pointer is placed before the tip gets its text or tool, and it doesn't move again. The
      // tip has to find it by itself.
      ASSERT_TRUE(SetCursorPos(p.x, p.y));
      if (byArea) ASSERT_TRUE(tip.AddWindowTool(&parent, "mark", &area, 7));
      else tip.UpdateText(&parent, "price");
      const std::string what = std::string(byArea ? "area tool, " : "window text, ") +
                               (inside ? "pointer inside" : "pointer outside");
      // When the pointer is outside this takes the full second, since only waiting can show that
      // no tip appears.
      const bool shown = PumpFor([&] { return ::IsWindowVisible(tip.m_hWnd) != FALSE; });
      EXPECT_EQ(shown, inside) << what;
      char text[80] = {};
      TOOLINFOA ti{};
      ti.cbSize = sizeof ti;
      // TTM_GETCURRENTTOOLA copies the tool's text into the caller's buffer, so one must be
      // supplied.
      ti.lpszText = text;
      EXPECT_EQ(tip.SendMessage(TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&ti)) != 0, inside) << what;
      if (inside) EXPECT_STREQ(text, byArea ? "mark" : "price") << what;
    }
  }
}

// Stands in for the source of security texts. It only compares the pointer with null and never
// reads through it, which lets the test below pass an address that is no StockInfo.
BOOL MarkText(const StockInfo* info, std::string* out) {
  *out = info ? "marked" : "";
  return info != nullptr;
}

TEST_F(ControlTest, TheHoverTipShowsTheTextOfTheRegionUnderThePointer) {
  CHoverTip hover(&parent);
  ASSERT_TRUE(hover.Start());
  hover.AddTool(&parent);
  hover.AddRegion(&parent, CRect(0, 0, 50, 20), "first");
  const StockInfo* security = reinterpret_cast<const StockInfo*>(&hover);   // opaque here
  hover.AddSecurityRegion(&parent, CRect(0, 40, 50, 60), security);
  // The source is shared by the whole class and not held by one tip, so the end of the test sets
  // it back to null.
  CHoverTip::SetSecurityTextSource(MarkText);
  hover.OnMouseMove(10, 10, &parent);
  EXPECT_TRUE(hover.IsShown());
  EXPECT_EQ(hover.GetShownText(), "first");
  // (10, 50) is in the region from y 40 to 60. Its text is not stored with the region but comes
  // from MarkText.
  hover.OnMouseMove(10, 50, &parent);
  EXPECT_EQ(hover.GetShownText(), "marked");
  // y 30 falls in the gap between the regions, which end at 20 and begin at 40, and AddTool was
  // given no text to fall back on.
  hover.OnMouseMove(10, 30, &parent);
  EXPECT_FALSE(hover.IsShown()) << "no region, no tool text";
  // Relayed messages: a move shows, a press hides.
  MSG msg{parent.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)};
  hover.RelayEvent(&msg);
  EXPECT_TRUE(hover.IsShown());
  msg.message = WM_LBUTTONDOWN;
  hover.RelayEvent(&msg);
  EXPECT_FALSE(hover.IsShown());
  EXPECT_EQ(hover.GetRegionCount(&parent), 2);
  hover.RemoveRegions(&parent);
  EXPECT_EQ(hover.GetRegionCount(&parent), 0);
  // The same point showed "first" at the start, so it is the removal that leaves nothing to show.
  hover.OnMouseMove(10, 10, &parent);
  EXPECT_FALSE(hover.IsShown());
  CHoverTip::SetSecurityTextSource(nullptr);
}

// ---- Picture export ------------------------------------------------------------------------------

int g_barHides = 0;

// The lower assist bar is hidden before the picture is taken; the picture is a PNG file.
TEST_F(ControlTest, APictureExportHidesTheLowerAssistBarFirst) {
  // mkdtemp overwrites the six X characters with the name it chose, so this must be a writable
  // array and not a pointer to a literal.
  char folder[] = "/tmp/qel-picture-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(folder));
  const std::string os = std::string(folder) + "/window.png";
  g_barHides = 0;
  SetExportBarHider([] { ++g_barHides; });
  // The export takes the converted path while the picture is read back by the host's own path;
  // both name the same file.
  EXPECT_TRUE(ExportWindowPicture(QelSystemPath(os).c_str(), &parent));
  // The hider is a global hook, so it is taken out again before another test can export a picture.
  SetExportBarHider(nullptr);
  EXPECT_EQ(1, g_barHides);
  QImage shot(QString::fromStdString(os));
  // An image that can't be read or decoded is null, so this also shows that the file was written.
  EXPECT_FALSE(shot.isNull());
  std::filesystem::remove_all(folder);
}

// ---- Drop-down box ------------------------------------------------------------------------------

TEST_F(ControlTest, TheDropDownBoxTellsItsParentOfButtonsChoicesEditsAndFocus) {
  parent.watch = {kMsgDropBoxButton, kMsgDropBoxChosen, kMsgDropBoxChanged, kMsgDropBoxFocus};
  CDropDownBox box(1230, kDropSpin);
  ASSERT_TRUE(box.Create(WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 110, 30), &parent));
  box.SetEditOption(kEditDecimal);
  EXPECT_TRUE(box.GetListButtonRect().IsRectEmpty()) << "no items: no list button";
  box.SetEditText("12.5");
  CRect up = box.GetStepRect(kDropStepUp), down = box.GetStepRect(kDropStepDown);
  QelTest::Click(box.m_hWnd, up.CenterPoint().x, up.CenterPoint().y);
  QelTest::Click(box.m_hWnd, down.CenterPoint().x, down.CenterPoint().y);
  box.SetReadOnly(TRUE);
  // While the box is read-only, a click on a step button must add nothing to the record.
  QelTest::Click(box.m_hWnd, up.CenterPoint().x, up.CenterPoint().y);
  box.SetReadOnly(FALSE);
  // Setting the text reports the change. The first click brings the focus, reported before the
  // button; the second finds the focus already there, so only its button follows.
  std::vector<Got> want = {{kMsgDropBoxChanged, 1230, 0},
                           {kMsgDropBoxFocus, 1230, 0},
                           {kMsgDropBoxButton, 1230, kDropStepUp},
                           {kMsgDropBoxButton, 1230, kDropStepDown}};
  EXPECT_EQ(parent.got, want);
  // The step buttons leave the number alone. They only tell the parent, and changing the value is
  // up to it.
  EXPECT_STREQ(box.GetText(), "12.5");

  // An editable box with a list: the button's release asks the owner to open it.
  parent.got.clear();
  CDropDownBox list(1000, kDropEdit);
  ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(10, 40, 200, 65), &parent));
  for (const char* t : {"HSI", "HZ5014", "700"}) list.AddItem(t);
  list.SetItemData(1, 27);
  EXPECT_EQ(list.GetItemData(1), 27u);
  // Three items were added, so index 3 is one past the end and gives the value for no data.
  EXPECT_EQ(list.GetItemData(3), kDropNoData);
  const CRect button = list.GetListButtonRect();
  QelTest::Click(list.m_hWnd, button.CenterPoint().x, button.CenterPoint().y);
  // The box doesn't open the list by itself. It sends this one message and leaves the opening to
  // its owner.
  ASSERT_EQ(parent.got.size(), 1u);
  EXPECT_EQ(parent.got[0], (Got{kMsgDropBoxButton, 1000, kDropListButton}));
  // The owner opens the list under the box; a click on the second row chooses it.
  CRect r;
  list.GetWindowRect(&r);
  // ShowList takes screen coordinates, as GetWindowRect gives them. The list starts one pixel
  // below the box and is as wide as the box, 200 - 10 = 190.
  ASSERT_TRUE(list.ShowList(r.left, r.bottom + 1, 190));
  EXPECT_TRUE(list.IsListShown());
  HWND popup = list.GetListWindow()->GetSafeHwnd();
  // y is 1 + 18 + 9 = 28: past a one-pixel edge and the first 18-pixel row, to the middle of the
  // second.
  QelTest::Click(popup, 20, 1 + 18 + 9);
  EXPECT_FALSE(list.IsListShown());
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_STREQ(list.GetText(), "HZ5014");
  // The record was not cleared, so the button's message is still first. A choice reports the
  // changed text before the chosen row, whose index is in lParam.
  const std::vector<Got> chosen = {{kMsgDropBoxButton, 1000, kDropListButton},
                                   {kMsgDropBoxChanged, 1000, 0},
                                   {kMsgDropBoxChosen, 1000, 1}};
  EXPECT_EQ(parent.got, chosen);
  // A press outside an open list closes it without a choice.
  list.ShowList(r.left, r.bottom + 1, 190);
  // The position is relative to the list's window, so negative values lie outside it.
  QelTest::Click(popup, -50, -50);
  EXPECT_FALSE(list.IsListShown());
  // Still three messages: closing the list this way reports neither a change nor a choice.
  EXPECT_EQ(parent.got.size(), 3u);

  // Display only: the text is the box's own; a click anywhere is the list button.
  CDropDownBox display(1001, kDropDisplay);
  ASSERT_TRUE(display.Create(WS_VISIBLE, CRect(10, 80, 100, 100), &parent));
  display.AddItem("one");
  display.SelectItem(0);
  EXPECT_STREQ(display.GetText(), "one");
  // Cleared after the selection, so that only what the click causes is compared.
  parent.got.clear();
  // x 10 is near the left end of the 90-pixel box, far from where a button on the right would be.
  QelTest::Click(display.m_hWnd, 10, 10);
  EXPECT_EQ(parent.got, (std::vector<Got>{{kMsgDropBoxButton, 1001, kDropListButton}}));
}

}  // namespace
