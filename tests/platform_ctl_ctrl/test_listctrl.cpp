// The list view in report view and its header: items, columns, states and their notifications,
// sorting, check boxes, mouse and keys, painting with selection, grid lines and custom draw.
#include <gtest/gtest.h>

#include <cstring>

#include "ctltestapp.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctlfactory.h"

namespace {

// Drives a real list control under a parent window and checks both its resulting state and the
// notifications it sent. Each fixture test starts with a three-column report list; Fill adds
// predictable rows, and input is then simulated or methods are called directly. The parent turns
// incoming notifications into Note records in arrival order, which Of filters by code. That log
// keeps growing during a test, so a test that counts records clears it first or includes the
// earlier ones. Row numbers and pixel positions in the checks follow from Fill and the column
// widths.
struct Note {
  UINT code;
  int item;
  int sub;
  UINT newState;
  UINT oldState;
  UINT changed;
};

// A parent that records its controls' notifications and can refuse changes.
class CParent : public CWnd {
public:
  std::vector<Note> notes;
  // The row whose LVN_ITEMCHANGING is answered with TRUE, which vetoes the change. The default -1
  // is no row's index.
  int refuseItem = -1;
  int paintRowBk = -1;  // custom draw: this row's text background becomes red
  // Copies what the checks need out of the notification, since the structure behind l belongs to
  // the sender. A refused change and custom draw return early and skip the base class; the rest
  // are recorded and passed on.
  BOOL OnNotify(WPARAM w, LPARAM l, LRESULT* result) override {
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    // Codes without a case below keep -1 as item and sub-item, so they can't be mistaken for row
    // 0.
    Note n{hdr->code, -1, -1, 0, 0, 0};
    switch (hdr->code) {
      case LVN_ITEMCHANGING:
      case LVN_ITEMCHANGED:
      case LVN_INSERTITEM:
      case LVN_DELETEITEM:
      case LVN_DELETEALLITEMS:
      case LVN_COLUMNCLICK: {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(l);
        n = Note{hdr->code, nm->iItem, nm->iSubItem, nm->uNewState, nm->uOldState, nm->uChanged};
        if (hdr->code == LVN_ITEMCHANGING && nm->iItem == refuseItem) {
          *result = TRUE;
          // Recorded here because the early return skips the common push_back; refused attempts
          // therefore show up in the log too.
          notes.push_back(n);
          return TRUE;
        }
        break;
      }
      case NM_CLICK:
      case NM_DBLCLK:
      case NM_RCLICK: {
        auto* nm = reinterpret_cast<NMITEMACTIVATE*>(l);
        n.item = nm->iItem;
        n.sub = nm->iSubItem;
        break;
      }
      case LVN_KEYDOWN:
        // The item field holds the virtual key code for this notification, not a row.
        n.item = reinterpret_cast<NMLVKEYDOWN*>(l)->wVKey;
        break;
      case NM_CUSTOMDRAW: {
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(l);
        // Item stages are sent only if the prepaint stage asks for them, so with paintRowBk at -1
        // the answer 0 leaves the painting to the control. These notifications are not logged,
        // which keeps repaints out of the records.
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) *result = paintRowBk >= 0 ? CDRF_NOTIFYITEMDRAW : 0;
        else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && static_cast<int>(cd->nmcd.dwItemSpec) == paintRowBk)
          cd->clrTextBk = RGB(255, 0, 0);
        return TRUE;
      }
      default:
        break;
    }
    notes.push_back(n);
    return CWnd::OnNotify(w, l, result);
  }
  // Returns copies in arrival order, so a result stays valid after notes is cleared or grows.
  std::vector<Note> Of(UINT code) const {
    std::vector<Note> out;
    for (const Note& n : notes)
      if (n.code == code) out.push_back(n);
    return out;
  }
};

class ListCtrlTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureQApp();
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                300, nullptr, nullptr));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 300, 200),
                            &parent, 1001));
    // The widths put the column edges at 0, 80, 180 and 250. The header, click and pixel checks
    // below use these positions, so changing a width means changing them as well.
    list.InsertColumn(0, "Code", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "Name", LVCFMT_LEFT, 100);
    list.InsertColumn(2, "Price", LVCFMT_RIGHT, 70);
  }
  // Destroying the parent window also destroys the list, its child, while both C++ objects still
  // exist.
  void TearDown() override { parent.DestroyWindow(); }
  // Row i gets a six-digit code, its parity, a falling price and i as item data. For i = 3 that is
  // "000003", "odd", "97.00" and 3. The data stays with the item when its index changes, so tests
  // can tell where a row went.
  void Fill(int n) {
    for (int i = 0; i < n; ++i) {
      char code[16], price[16];
      std::snprintf(code, sizeof code, "%06d", i);
      std::snprintf(price, sizeof price, "%d.00", 100 - i);
      int at = list.InsertItem(i, code);
      list.SetItemText(at, 1, i % 2 ? "odd" : "even");
      list.SetItemText(at, 2, price);
      list.SetItemData(at, static_cast<DWORD_PTR>(i));
    }
  }
  RECT ItemRect(int i, UINT code = LVIR_BOUNDS) {
    RECT r{};
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this method
    // returns a RECT.
    EXPECT_TRUE(list.GetItemRect(i, &r, code));
    return r;
  }
  // Declared before the list so that it is destroyed after it.
  CParent parent;
  CListCtrl list;
};

TEST_F(ListCtrlTest, ItemsHoldTextsDataAndStatesAndAreFound) {
  Fill(5);
  EXPECT_EQ(list.GetItemCount(), 5);
  EXPECT_STREQ(list.GetItemText(3, 0), "000003");
  EXPECT_STREQ(list.GetItemText(3, 1), "odd");
  EXPECT_STREQ(list.GetItemText(3, 2), "97.00");
  EXPECT_STREQ(list.GetItemText(3, 7), "");
  EXPECT_EQ(list.GetItemData(4), 4u);
  // Room for three characters and the terminator: "000000" is cut to "000" and the returned length
  // is 3.
  char small[4];
  EXPECT_EQ(list.GetItemText(0, 0, small, sizeof small), 3);
  EXPECT_STREQ(small, "000");

  // Inserting in the middle shifts the rest; the insert is announced with its index.
  EXPECT_EQ(list.InsertItem(1, "new"), 1);
  EXPECT_STREQ(list.GetItemText(2, 0), "000001");
  EXPECT_EQ(parent.Of(LVN_INSERTITEM).back().item, 1);

  LVFINDINFO fi{};
  fi.flags = LVFI_PARAM;
  fi.lParam = 3;
  // The item with data 3 was at index 3 until "new" went in at 1, so it is now at 4.
  EXPECT_EQ(list.FindItem(&fi), 4);
  fi.flags = LVFI_STRING;
  fi.psz = "NEW";
  EXPECT_EQ(list.FindItem(&fi), 1);  // without case
  fi.flags = LVFI_PARTIAL;
  fi.psz = "00000";
  // The search begins after the given index: row 2 holds "000001" and would match, but the answer
  // is 3.
  EXPECT_EQ(list.FindItem(&fi, 2), 3);
  fi.flags = LVFI_PARTIAL | LVFI_WRAP;
  // Row 5 is the last one, so only wrapping round can find a match, at row 0.
  EXPECT_EQ(list.FindItem(&fi, 5), 0);

  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(list.GetSelectedCount(), 2u);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
  // The start index is excluded, so passing the previous hit continues the walk, and -1 starts it
  // before row 0.
  EXPECT_EQ(list.GetNextItem(2, LVNI_SELECTED), 4);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 4);
  std::vector<int> selected;
  for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;) selected.push_back(list.GetNextSelectedItem(pos));
  EXPECT_EQ(selected, (std::vector<int>{2, 4}));
  // Focus belongs to one item: focusing another takes it from the first, with notifications.
  parent.notes.clear();
  list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
  EXPECT_EQ(list.GetItemState(4, LVIS_FOCUSED), 0u);
  auto changed = parent.Of(LVN_ITEMCHANGED);
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0].item, 4);
  EXPECT_EQ(changed[0].oldState & LVIS_FOCUSED, static_cast<UINT>(LVIS_FOCUSED));
  EXPECT_EQ(changed[1].item, 0);
  EXPECT_EQ(changed[1].changed, static_cast<UINT>(LVIF_STATE));

  // A change the parent refuses does not happen.
  parent.refuseItem = 1;
  EXPECT_FALSE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), 0u);
  parent.refuseItem = -1;

  // Deleting: one item, then all (one LVN_DELETEALLITEMS, then each item as the parent did not
  // ask to be spared them).
  parent.notes.clear();
  EXPECT_TRUE(list.DeleteItem(0));
  EXPECT_EQ(list.GetItemCount(), 5);
  EXPECT_EQ(parent.Of(LVN_DELETEITEM).size(), 1u);
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(parent.Of(LVN_DELETEALLITEMS).size(), 1u);
  // The log was not cleared between the two deletions: one record from DeleteItem plus five from
  // DeleteAllItems.
  EXPECT_EQ(parent.Of(LVN_DELETEITEM).size(), 6u);
}

// The sort passes item data, not row numbers, so each value is first looked up as a row and then
// its price is read. This needs unique item data, which Fill provides, and a list that can be
// searched during the sort. atoi stops at the point, so "97.00" compares as 97 and lower prices
// come first.
int CALLBACK_ByTextOfColumn(LPARAM a, LPARAM b, LPARAM data) {
  auto* l = reinterpret_cast<CListCtrl*>(data);
  LVFINDINFO fi{};
  fi.flags = LVFI_PARAM;
  fi.lParam = a;
  CString ta = l->GetItemText(l->FindItem(&fi), 2);
  fi.lParam = b;
  CString tb = l->GetItemText(l->FindItem(&fi), 2);
  return std::atoi(ta) - std::atoi(tb);
}

// Even data sorts before odd, and equal parity gives 0, which leaves the order of those items to
// the sort.
int CALLBACK_ByParity(LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(a % 2) - static_cast<int>(b % 2); }

TEST_F(ListCtrlTest, SortItemsOrdersByTheCallbackKeepingStatesWithTheirItemsAndTies) {
  Fill(6);  // prices 100, 99, ... 95
  list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ASSERT_TRUE(list.SortItems(&CALLBACK_ByTextOfColumn, reinterpret_cast<DWORD_PTR>(&list)));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(list.GetItemData(i), static_cast<DWORD_PTR>(5 - i));
  // Item data 1 is now at position 4, still selected and focused.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 4);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 4);
  // A stable sort keeps the order of equal items.
  list.SortItems(&CALLBACK_ByParity, 0);
  std::vector<DWORD_PTR> order;
  for (int i = 0; i < 6; ++i) order.push_back(list.GetItemData(i));
  // The first sort left the data as 5, 4, 3, 2, 1, 0. Taking the even values and then the odd ones
  // without reordering either group gives 4, 2, 0, 5, 3, 1.
  EXPECT_EQ(order, (std::vector<DWORD_PTR>{4, 2, 0, 5, 3, 1}));
}

TEST_F(ListCtrlTest, CheckBoxesToggleByClickAndSpaceAndReportTheStateImage) {
  Fill(3);
  list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  EXPECT_FALSE(list.GetCheck(0));
  EXPECT_TRUE(list.GetImageList(LVSIL_STATE));
  list.SetCheck(2);
  EXPECT_TRUE(list.GetCheck(2));
  parent.notes.clear();
  RECT st{};
  // The check box is the part before the label.
  RECT label = ItemRect(0, LVIR_LABEL), bounds = ItemRect(0);
  st = RECT{bounds.left, bounds.top, label.left, bounds.bottom};
  // Makes sure there is a box to hit; with too narrow a strip the click in its middle would prove
  // nothing.
  ASSERT_GT(st.right - st.left, 10);
  QelTest::Click(list.m_hWnd, (st.left + st.right) / 2, (st.top + st.bottom) / 2);
  EXPECT_TRUE(list.GetCheck(0));
  EXPECT_EQ(list.GetSelectedCount(), 0u);  // the check box does not select
  auto changed = parent.Of(LVN_ITEMCHANGED);
  // One record means that only the check state changed; a selection or focus change would have
  // added more.
  ASSERT_EQ(changed.size(), 1u);
  // The check state is a one-based image index kept in the state bits: 1 is unchecked and 2 is
  // checked.
  EXPECT_EQ(changed[0].newState & LVIS_STATEIMAGEMASK, static_cast<UINT>(INDEXTOSTATEIMAGEMASK(2)));
  EXPECT_EQ(changed[0].oldState & LVIS_STATEIMAGEMASK, static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1)));
  // Row 1 gets the focus but no selection, so the space key is shown to act on the focused item.
  list.SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
  list.SetFocus();
  QelTest::KeyPress(list.m_hWnd, VK_SPACE, Qt::NoModifier, " ");
  EXPECT_TRUE(list.GetCheck(1));
}

TEST_F(ListCtrlTest, ClicksSelectAndReportItemsAndAHeaderClickIsAColumnClick) {
  Fill(6);
  RECT r1 = ItemRect(1), r4 = ItemRect(4);
  QelTest::Click(list.m_hWnd, 20, (r1.top + r1.bottom) / 2);
  EXPECT_EQ(list.GetSelectedCount(), 1u);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
  ASSERT_FALSE(parent.Of(NM_CLICK).empty());
  EXPECT_EQ(parent.Of(NM_CLICK).back().item, 1);
  // Shift extends from the selection mark; Ctrl toggles one item.
  QelTest::Click(list.m_hWnd, 20, (r4.top + r4.bottom) / 2, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(list.GetSelectedCount(), 4u);
  // Subtracting one row height from the middle of row 4 gives the middle of row 3.
  QelTest::Click(list.m_hWnd, 20, (r4.top + r4.bottom) / 2 - ItemRect(0).bottom + ItemRect(0).top,
                 Qt::LeftButton, Qt::ControlModifier);  // item 3
  EXPECT_EQ(list.GetSelectedCount(), 3u);
  EXPECT_EQ(list.GetItemState(3, LVIS_SELECTED), 0u);
  // Without full-row selection a click on a sub-item is not on the item.
  QelTest::Click(list.m_hWnd, 150, (r1.top + r1.bottom) / 2);
  EXPECT_EQ(list.GetSelectedCount(), 0u);
  EXPECT_EQ(parent.Of(NM_CLICK).back().item, -1);
  QelTest::DoubleClick(list.m_hWnd, 20, (r1.top + r1.bottom) / 2);
  ASSERT_FALSE(parent.Of(NM_DBLCLK).empty());
  EXPECT_EQ(parent.Of(NM_DBLCLK).back().item, 1);
  QelTest::Click(list.m_hWnd, 20, (r4.top + r4.bottom) / 2, Qt::RightButton);
  ASSERT_FALSE(parent.Of(NM_RCLICK).empty());
  EXPECT_EQ(parent.Of(NM_RCLICK).back().item, 4);

  // The header: a click on the third column's button.
  CHeaderCtrl* header = list.GetHeaderCtrl();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetItemCount(), 3);
  RECT hr{};
  ASSERT_TRUE(header->GetItemRect(2, &hr));
  // The first two columns are 80 and 100 wide, so the third starts at 180. This is read before the
  // drag below, which moves it.
  EXPECT_EQ(hr.left, 180);
  QelTest::Click(header->m_hWnd, (hr.left + hr.right) / 2, (hr.top + hr.bottom) / 2);
  ASSERT_EQ(parent.Of(LVN_COLUMNCLICK).size(), 1u);
  EXPECT_EQ(parent.Of(LVN_COLUMNCLICK)[0].sub, 2);
  EXPECT_EQ(parent.Of(LVN_COLUMNCLICK)[0].item, -1);
  // Dragging the first divider sets the first column's width.
  QelTest::MouseDown(header->m_hWnd, 80, 5);
  QelTest::MouseMove(header->m_hWnd, 120, 5, Qt::LeftButton);
  QelTest::MouseUp(header->m_hWnd, 120, 5);
  EXPECT_EQ(list.GetColumnWidth(0), 120);
}

TEST_F(ListCtrlTest, KeysMoveTheSelectionAfterTellingTheParent) {
  Fill(5);
  list.SetFocus();
  list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  QelTest::KeyPress(list.m_hWnd, VK_DOWN);
  QelTest::KeyPress(list.m_hWnd, VK_DOWN);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
  EXPECT_EQ(list.GetSelectedCount(), 1u);
  QelTest::KeyPress(list.m_hWnd, VK_END);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 4);
  // Taken before the letter is typed, so it holds just the two Down keys and End.
  auto keys = parent.Of(LVN_KEYDOWN);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].item, VK_DOWN);
  // Typing a letter goes to the next item starting with it.
  list.SetItemText(1, 0, "Xylo");
  // The focus is on row 4, the last one, so the search has to wrap round to reach row 1.
  QelTest::KeyPress(list.m_hWnd, 'X', Qt::NoModifier, "x");
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
}

TEST_F(ListCtrlTest, PaintingShowsTheFullRowSelectionGridLinesImagesAndCustomColours) {
  Fill(4);
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1));
  QImage green(16, 16, QImage::Format_ARGB32);
  green.fill(QColor(0, 200, 0));
  QelImageListAdd(images, green);
  list.SetImageList(&images, LVSIL_SMALL);
  // The mask names only the image, so the null text and zero state are ignored and the row's text
  // stays.
  for (int i = 0; i < 4; ++i) list.SetItem(i, 0, LVIF_IMAGE, nullptr, 0, 0, 0, 0);
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  list.SetFocus();
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  parent.paintRowBk = 2;
  QImage img = QelTest::RenderWindow(list.m_hWnd);
  RECT r1 = ItemRect(1), r2 = ItemRect(2), icon = ItemRect(0, LVIR_ICON);
  // The selected row is highlighted in every column; a gap in the text shows the colour.
  EXPECT_EQ(PixelAt(img, 190, (r1.top + r1.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(PixelAt(img, 90, (r1.top + r1.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT));
  // The custom-drawn row's text background.
  EXPECT_EQ(PixelAt(img, 150 + 60, r2.top + 2), RGB(255, 0, 0));
  // Grid lines under each row and at each column's right edge.
  EXPECT_EQ(PixelAt(img, 240, r2.bottom - 1), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(PixelAt(img, 79, ItemRect(3).top + 3), GetSysColor(COLOR_BTNFACE));
  // The item's image.
  EXPECT_EQ(PixelAt(img, icon.left + 8, (icon.top + icon.bottom) / 2), RGB(0, 200, 0));
  // Below the items: the background.
  EXPECT_EQ(PixelAt(img, 120, 195), GetSysColor(COLOR_WINDOW));
  // The image list is local and is destroyed before the fixture's list, so it is detached first.
  list.SetImageList(nullptr, LVSIL_SMALL);
}

TEST_F(ListCtrlTest, ScrollingKeepsRowsAndEnsureVisibleBringsAnItemIntoView) {
  Fill(50);
  int per = list.GetCountPerPage();
  EXPECT_GT(per, 3);
  EXPECT_LT(per, 50);
  EXPECT_EQ(list.GetTopIndex(), 0);
  list.EnsureVisible(40, FALSE);
  // Scrolling goes just far enough to make row 40 the last full row: with 10 rows per page, the
  // top would be 31.
  EXPECT_EQ(list.GetTopIndex(), 40 - per + 1);
  RECT r = ItemRect(40);
  RECT client{};
  list.GetClientRect(&client);
  EXPECT_LE(r.bottom, client.bottom);
  UINT flags = 0;
  EXPECT_EQ(list.HitTest(CPoint(10, (r.top + r.bottom) / 2), &flags), 40);
  EXPECT_TRUE(flags & LVHT_ONITEMLABEL);
  // Far more than the distance to the top; the position stops at row 0, which the wheel check then
  // starts from.
  list.Scroll(CSize(0, -1000));
  EXPECT_EQ(list.GetTopIndex(), 0);
  list.SetFocus();  // the wheel goes to the focus window
  QelTest::Wheel(list.m_hWnd, 10, 50, -WHEEL_DELTA);
  // One wheel notch towards the user moves three rows.
  EXPECT_EQ(list.GetTopIndex(), 3);
}

// The factory matches the window class name without regard to case. The caller owns the returned
// object and deletes it here without ever creating a window for it.
TEST(ListCtrlFactoryTest, TemplatesMakeListAndHeaderObjectsByClassName) {
  EnsureQApp();
  CWnd* w = QelCreateControlObject("SysListView32");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->IsKindOf(RUNTIME_CLASS(CListCtrl)));
  delete w;
  w = QelCreateControlObject("syslistview32");
  ASSERT_NE(w, nullptr);
  delete w;
}

}  // namespace
