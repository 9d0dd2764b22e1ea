// The tree view, tab control, hot-key control, date-time picker, rich edit and tooltips: their
// items and states, the notifications they send, mouse and keys, and what they show.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QMouseEvent>
#include <QTextEdit>

#include <cstring>
#include <string>

#include "ctltestapp.h"
#include "platform/ctl/commonctl.h"
#include "platform/wnd/windc.h"

namespace {

// Drives each common control by program calls and simulated input, then checks both the control's
// state and what its parent window was told. The parent turns each WM_NOTIFY into a record, keeps
// WM_COMMAND codes separately, and can veto one chosen notification. The fixtures create that
// parent first and put the control on it. Tests clear the records just before the step they
// measure, so counts and positions refer to that step alone. Tooltip tests also replace real time
// with a test clock, so a delay passes when the test advances it.
struct Note {
  UINT code;
  UINT action;
  HTREEITEM oldItem;
  HTREEITEM newItem;
  CHARRANGE range;
  DWORD flags;
  SYSTEMTIME time;
};

class CParent : public CWnd {
public:
  // Kept in order of arrival; the tab test relies on this when it reads entries 0 and 1.
  std::vector<Note> notes;
  std::vector<UINT> commands;  // control notification codes through WM_COMMAND
  // Zero refuses nothing, since the notification codes used here are nonzero.
  UINT refuse = 0;             // a code whose notification is answered TRUE
  // Handed out by pointer, so the text has to stay valid after OnNotify returns; a string literal
  // does.
  const char* tipText = "from the parent";
  BOOL OnNotify(WPARAM w, LPARAM l, LRESULT* result) override {
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    // Fields a notification does not carry stay zero or null. The casts below work because each of
    // these structures begins with an NMHDR.
    Note n{hdr->code, 0, nullptr, nullptr, {0, 0}, 0, {}};
    switch (hdr->code) {
      // The tree's codes share NMTREEVIEW but fill different halves: a deletion names its item in
      // itemOld, an expansion in itemNew, a selection change uses both.
      case TVN_SELCHANGING: case TVN_SELCHANGED: case TVN_ITEMEXPANDING: case TVN_ITEMEXPANDED:
      case TVN_DELETEITEM: {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(l);
        n.action = nm->action;
        n.oldItem = nm->itemOld.hItem;
        n.newItem = nm->itemNew.hItem;
        break;
      }
      // The mouse message goes into action, so a test can tell the press on a link from the
      // release.
      case EN_LINK: n.range = reinterpret_cast<ENLINK*>(l)->chrg; n.action = reinterpret_cast<ENLINK*>(l)->msg; break;
      case DTN_DATETIMECHANGE:
        n.flags = reinterpret_cast<NMDATETIMECHANGE*>(l)->dwFlags;
        n.time = reinterpret_cast<NMDATETIMECHANGE*>(l)->st;
        break;
      case TTN_GETDISPINFO:
        reinterpret_cast<NMTTDISPINFO*>(l)->lpszText = const_cast<char*>(tipText);
        break;
      default: break;
    }
    // Recorded before the refusal is decided, so a vetoed request is still found in notes. Tests
    // that count afterwards clear the list or look for the follow-up code instead.
    notes.push_back(n);
    if (hdr->code == refuse) {
      *result = TRUE;
      // TRUE marks the message as handled, which lets *result travel back to the control as the
      // answer; TRUE there means "do not do it" for the ...ING codes.
      return TRUE;
    }
    return CWnd::OnNotify(w, l, result);
  }
  BOOL OnCommand(WPARAM w, LPARAM l) override {
    // For a control's notification lParam is the control's window handle and the high word of
    // wParam the code; menu and accelerator commands have a zero lParam and are left out.
    if (l) commands.push_back(HIWORD(w));
    return CWnd::OnCommand(w, l);
  }
  // Returns copies, so a result stays usable after notes is cleared.
  std::vector<Note> Of(UINT code) const {
    std::vector<Note> out;
    for (const Note& n : notes)
      if (n.code == code) out.push_back(n);
    return out;
  }
};

// The parent is a member of this base, so it outlives controls that derived fixtures hold as
// members, as well as those local to a test body.
class CommonCtlTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Has to precede CreateEx: a Qt widget cannot be made before the application object exists.
    EnsureQApp();
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                300, nullptr, nullptr));
  }
  void TearDown() override { parent.DestroyWindow(); }
  CParent parent;
};

// ---- Tree view.
class TreeTest : public CommonCtlTest {
protected:
  // The base runs first because the tree needs the parent's window. Each test then starts with A
  // holding A1 and A2, followed by B, all collapsed and nothing selected.
  void SetUp() override {
    CommonCtlTest::SetUp();
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                TVS_SHOWSELALWAYS,
                            CRect(0, 0, 200, 200), &parent, 601));
    a = tree.InsertItem("A");
    a1 = tree.InsertItem("A1", a);
    a2 = tree.InsertItem("A2", a);
    b = tree.InsertItem("B");
  }
  // With text TRUE the rectangle covers the label alone, with FALSE the whole row. The item must
  // be visible, so expand its parent first. EXPECT is used because ASSERT cannot leave a function
  // that returns a value.
  RECT Rect(HTREEITEM h, BOOL text = TRUE) {
    RECT r{};
    EXPECT_TRUE(tree.GetItemRect(h, &r, text));
    return r;
  }
  CTreeCtrl tree;
  HTREEITEM a = nullptr, a1 = nullptr, a2 = nullptr, b = nullptr;
};

TEST_F(TreeTest, ItemsFormATreeWithTextsDataSortingAndDeletion) {
  EXPECT_EQ(tree.GetCount(), 4u);
  EXPECT_EQ(tree.GetRootItem(), a);
  EXPECT_EQ(tree.GetNextSiblingItem(a), b);
  EXPECT_EQ(tree.GetChildItem(a), a1);
  EXPECT_EQ(tree.GetNextSiblingItem(a1), a2);
  EXPECT_EQ(tree.GetParentItem(a2), a);
  EXPECT_EQ(tree.GetParentItem(a), nullptr);
  EXPECT_TRUE(tree.ItemHasChildren(a));
  EXPECT_FALSE(tree.ItemHasChildren(b));
  EXPECT_STREQ(tree.GetItemText(a2), "A2");
  tree.SetItemData(a2, 42);
  EXPECT_EQ(tree.GetItemData(a2), 42u);
  tree.SetItemText(b, Big5(u8"乙").c_str());
  EXPECT_EQ(std::string(tree.GetItemText(b)), Big5(u8"乙"));

  // "A0" sorts before "A1" and "A2", so a sorted insert makes it the first child.
  HTREEITEM sorted = tree.InsertItem("A0", a, TVI_SORT);
  EXPECT_EQ(tree.GetChildItem(a), sorted);
  HTREEITEM first = tree.InsertItem("Z", a, TVI_FIRST);
  EXPECT_EQ(tree.GetChildItem(a), first);
  // Sorting turns Z, A0, A1, A2 into A0, A1, A2, Z; three steps on from A0 therefore reach Z.
  tree.SortChildren(a);
  EXPECT_EQ(tree.GetChildItem(a), sorted);
  EXPECT_EQ(tree.GetNextSiblingItem(tree.GetNextSiblingItem(tree.GetNextSiblingItem(sorted))), first);

  // Deleting a branch tells the parent of each item, children first; stale handles are refused.
  parent.notes.clear();
  EXPECT_TRUE(tree.DeleteItem(a));
  auto deleted = parent.Of(TVN_DELETEITEM);
  // A itself and its children A0, A1, A2 and Z make five; the branch's own item comes last.
  ASSERT_EQ(deleted.size(), 5u);
  EXPECT_EQ(deleted.back().oldItem, a);
  EXPECT_EQ(tree.GetCount(), 1u);
  // a1 went with its parent, so its handle is stale although it was not deleted by name.
  EXPECT_FALSE(tree.DeleteItem(a1));
  EXPECT_STREQ(tree.GetItemText(a1), "");
  EXPECT_TRUE(tree.DeleteAllItems());
  EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(TreeTest, ExpandingTellsTheParentAndMayBeRefusedCollapsingMovesTheCaret) {
  EXPECT_EQ(tree.GetNextVisibleItem(a), b);  // collapsed
  // The button left of the item toggles it as the user's action.
  RECT r = Rect(a, FALSE);
  RECT label = Rect(a);
  parent.refuse = TVN_ITEMEXPANDING;
  // The button lies in the indent before the label, so half an indent left of the label's edge
  // hits it. A root item has such a space because the tree was made with TVS_LINESATROOT.
  int button = label.left - static_cast<int>(tree.GetIndent()) / 2;
  QelTest::Click(tree.m_hWnd, button, (r.top + r.bottom) / 2);
  EXPECT_FALSE(tree.GetItemState(a, TVIS_EXPANDED));
  parent.refuse = 0;
  QelTest::Click(tree.m_hWnd, button, (r.top + r.bottom) / 2);
  EXPECT_TRUE(tree.GetItemState(a, TVIS_EXPANDED));
  EXPECT_EQ(tree.GetNextVisibleItem(a), a1);
  auto expanded = parent.Of(TVN_ITEMEXPANDED);
  // Two clicks but one entry: the refused click sent the request and no completion.
  ASSERT_EQ(expanded.size(), 1u);
  EXPECT_EQ(expanded[0].action, static_cast<UINT>(TVE_EXPAND));
  EXPECT_EQ(expanded[0].newItem, a);

  // A program's expand asks only the first time; collapse with the caret inside moves the caret
  // to the collapsed item.
  ASSERT_TRUE(tree.SelectItem(a2));
  // Clearing after SelectItem leaves its own TVN_SELCHANGED out, so the single one counted below
  // comes from the collapse. It also drops the earlier expand requests, which makes the later
  // empty check meaningful.
  parent.notes.clear();
  tree.Expand(a, TVE_COLLAPSE);
  EXPECT_EQ(tree.GetSelectedItem(), a);
  EXPECT_EQ(parent.Of(TVN_SELCHANGED).size(), 1u);
  tree.Expand(a, TVE_EXPAND);
  EXPECT_TRUE(parent.Of(TVN_ITEMEXPANDING).empty());
  EXPECT_FALSE(tree.Expand(b, TVE_EXPAND));  // nothing to expand
}

TEST_F(TreeTest, SelectionByMouseAndKeysGoesThroughTheParent) {
  tree.Expand(a, TVE_EXPAND);
  // Taken after the expand, because a child under a collapsed parent has no rectangle.
  RECT r = Rect(a2);
  QelTest::Click(tree.m_hWnd, r.left + 4, (r.top + r.bottom) / 2);
  EXPECT_EQ(tree.GetSelectedItem(), a2);
  auto changed = parent.Of(TVN_SELCHANGED);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].action, static_cast<UINT>(TVC_BYMOUSE));
  EXPECT_EQ(changed[0].newItem, a2);
  // Nothing was selected before the click, so there is no old item.
  EXPECT_EQ(changed[0].oldItem, nullptr);

  tree.SetFocus();
  // With A expanded the rows are A, A1, A2, B, so Down from A2 crosses to the next visible row, B,
  // although it is on another level.
  QelTest::KeyPress(tree.m_hWnd, VK_DOWN);
  EXPECT_EQ(tree.GetSelectedItem(), b);
  EXPECT_EQ(parent.Of(TVN_SELCHANGED).back().action, static_cast<UINT>(TVC_BYKEYBOARD));
  QelTest::KeyPress(tree.m_hWnd, VK_UP);
  QelTest::KeyPress(tree.m_hWnd, VK_LEFT);  // to the parent
  EXPECT_EQ(tree.GetSelectedItem(), a);
  QelTest::KeyPress(tree.m_hWnd, VK_LEFT);  // collapses it
  EXPECT_FALSE(tree.GetItemState(a, TVIS_EXPANDED));

  // The veto applies to a program's SelectItem too: the call reports failure and the caret stays
  // where it was.
  parent.refuse = TVN_SELCHANGING;
  EXPECT_FALSE(tree.SelectItem(b));
  EXPECT_EQ(tree.GetSelectedItem(), a);
  parent.refuse = 0;

  // The selected item is shown highlighted while the tree has the focus.
  QImage img = QelTest::RenderWindow(tree.m_hWnd);
  RECT sel = Rect(a);
  // A point near the label's corner is read, since a glyph's pixels would have the text colour.
  // The SetFocus further up is what makes the highlight colour apply.
  EXPECT_EQ(PixelAt(img, sel.right - 2, sel.top + 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(tree.HitTest(CPoint(sel.left + 2, sel.top + 2)), a);
}

TEST_F(TreeTest, CheckBoxesToggleOnTheirStateImage) {
  // A second tree beside the fixture's, because that one was created without TVS_CHECKBOXES.
  CTreeCtrl checks;
  ASSERT_TRUE(checks.Create(WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES, CRect(200, 0, 400, 200), &parent, 602));
  HTREEITEM x = checks.InsertItem("X");
  EXPECT_FALSE(checks.GetCheck(x));
  checks.SetCheck(x);
  EXPECT_TRUE(checks.GetCheck(x));
  RECT r{};
  checks.GetItemRect(x, &r, TRUE);
  UINT flags = 0;
  // Eight pixels left of the label falls on the check box; the hit test confirms the spot before
  // the click uses it.
  EXPECT_EQ(checks.HitTest(CPoint(r.left - 8, (r.top + r.bottom) / 2), &flags), x);
  EXPECT_TRUE(flags & TVHT_ONITEMSTATEICON);
  QelTest::Click(checks.m_hWnd, r.left - 8, (r.top + r.bottom) / 2);
  EXPECT_FALSE(checks.GetCheck(x));
  // The item height is the font's natural one until set; odd heights become even.
  SHORT natural = checks.GetItemHeight();
  checks.SetItemHeight(natural + 3);
  // An odd height grows by one: a natural 18 gives 21, stored as 22, while a natural 17 gives 20
  // and stays 20.
  EXPECT_EQ(checks.GetItemHeight(), (natural + 3) + ((natural + 3) & 1));
}

// ---- Tab control.
TEST_F(CommonCtlTest, TabsChangeThroughTheParentAndGiveTheirDisplayArea) {
  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1875));
  tabs.InsertItem(0, Big5(u8"系統狀態參數").c_str());
  // The mask names the fields that count, here text and the value 77; -1 means no image.
  tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 1, Big5(u8"系統更新日誌").c_str(), -1, 77);
  EXPECT_EQ(tabs.GetItemCount(), 2);
  // The first tab inserted becomes the current one without a SetCurSel.
  EXPECT_EQ(tabs.GetCurSel(), 0);
  TCITEM it{};
  it.mask = TCIF_PARAM;
  ASSERT_TRUE(tabs.GetItem(1, &it));
  EXPECT_EQ(it.lParam, 77);

  RECT r1{};
  ASSERT_TRUE(tabs.GetItemRect(1, &r1));
  // TRUE in answer to TCN_SELCHANGING keeps the current tab.
  parent.refuse = TCN_SELCHANGING;
  QelTest::Click(tabs.m_hWnd, (r1.left + r1.right) / 2, (r1.top + r1.bottom) / 2);
  EXPECT_EQ(tabs.GetCurSel(), 0);
  parent.refuse = 0;
  // Removes the refused request, so entries 0 and 1 below belong to the second click.
  parent.notes.clear();
  QelTest::Click(tabs.m_hWnd, (r1.left + r1.right) / 2, (r1.top + r1.bottom) / 2);
  EXPECT_EQ(tabs.GetCurSel(), 1);
  // At least two, as other notifications may come after the pair; what matters is that the request
  // precedes the change.
  ASSERT_GE(parent.notes.size(), 2u);
  EXPECT_EQ(parent.notes[0].code, static_cast<UINT>(TCN_SELCHANGING));
  EXPECT_EQ(parent.notes[1].code, static_cast<UINT>(TCN_SELCHANGE));
  // A program's change is silent; keys go through the parent.
  parent.notes.clear();
  // SetCurSel returns the index that was current before, here 1.
  EXPECT_EQ(tabs.SetCurSel(0), 1);
  EXPECT_TRUE(parent.Of(TCN_SELCHANGE).empty());
  tabs.SetFocus();
  QelTest::KeyPress(tabs.m_hWnd, VK_RIGHT);
  EXPECT_EQ(tabs.GetCurSel(), 1);
  EXPECT_EQ(parent.Of(TCN_SELCHANGE).size(), 1u);

  RECT area{0, 0, 300, 200};
  tabs.AdjustRect(FALSE, &area);
  EXPECT_GT(area.top, r1.bottom);
  EXPECT_EQ(area.left, 2);
  // The inverse of the call above, fed with its result: the display area must grow back to the
  // window rectangle it came from, top 0 and right 300.
  tabs.AdjustRect(TRUE, &area);
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.right, 300);
  TCHITTESTINFO hi{{r1.left + 3, r1.top + 3}, 0};
  EXPECT_EQ(tabs.HitTest(&hi), 1);
  // Deleting the current tab leaves none selected, even though tab 0 still exists.
  EXPECT_TRUE(tabs.DeleteItem(1));
  EXPECT_EQ(tabs.GetCurSel(), -1);
}

// ---- Hot-key control.
TEST_F(CommonCtlTest, TheHotKeyControlTakesTheKeyWithItsModifiersAndItsRules) {
  CHotKeyCtrl hot;
  ASSERT_TRUE(hot.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 22), &parent, 900));
  hot.SetFocus();
  // "\x01" is the character Ctrl+A produces; the control has to take the key from the key code,
  // not from this text.
  QelTest::KeyPress(hot.m_hWnd, 'A', Qt::ControlModifier | Qt::ShiftModifier, "\x01");
  WORD vk = 0, mods = 0;
  hot.GetHotKey(vk, mods);
  EXPECT_EQ(vk, 'A');
  EXPECT_EQ(mods, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
  EXPECT_STREQ(hot.GetHotKeyName(), "Ctrl + Shift + A");
  EXPECT_FALSE(parent.commands.empty());
  // EN_CHANGE arrives as WM_COMMAND, so it is found in commands and not in notes.
  EXPECT_EQ(parent.commands.back(), static_cast<UINT>(EN_CHANGE));
  // Unmodified keys are refused by the rule and take Alt instead.
  hot.SetRules(HKCOMB_NONE, HOTKEYF_ALT);
  QelTest::KeyPress(hot.m_hWnd, VK_F5);
  // The key is in the low byte and the modifiers in the high byte, so plain F5 has become Alt+F5.
  EXPECT_EQ(hot.GetHotKey(), static_cast<DWORD>(MAKEWORD(VK_F5, HOTKEYF_ALT)));
  // Backspace empties the control; the rule for unmodified keys does not turn it into
  // Alt+Backspace.
  QelTest::KeyPress(hot.m_hWnd, VK_BACK);
  EXPECT_EQ(hot.GetHotKey(), 0u);
  // HOTKEYF_EXT separates the Delete key from the one on the numeric pad; without it the same code
  // is named "Num Del", as the last check shows.
  hot.SetHotKey(VK_DELETE, HOTKEYF_CONTROL | HOTKEYF_EXT);
  EXPECT_STREQ(hot.GetHotKeyName(), "Ctrl + Delete");
  EXPECT_STREQ(CHotKeyCtrl::GetKeyName(VK_DELETE, FALSE), "Num Del");
}

// ---- Date-time picker.
SYSTEMTIME Day(int y, int m, int d) {
  // Everything but the date stays zero, the weekday included. The 2 read back for 5 March 2024 was
  // therefore worked out by the picker, counting from Sunday as 0.
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  return st;
}

TEST_F(CommonCtlTest, TheDatePickerKeepsToItsRangeAndTellsTheParentOfTheUsersChanges) {
  CDateTimeCtrl picker;
  ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | DTS_SHORTDATEFORMAT | DTS_SHOWNONE, CRect(0, 0, 150, 22),
                            &parent, 341));
  SYSTEMTIME lo = Day(2024, 1, 1), hi = Day(2024, 12, 31), st = Day(2024, 3, 5);
  ASSERT_TRUE(picker.SetRange(&lo, &hi));
  EXPECT_TRUE(picker.SetTime(&st));
  SYSTEMTIME out{};
  EXPECT_EQ(picker.GetTime(&out), static_cast<DWORD>(GDT_VALID));
  EXPECT_EQ(out.wMonth, 3);
  EXPECT_EQ(out.wDayOfWeek, 2);  // a Tuesday
  SYSTEMTIME late = Day(2025, 1, 2);
  EXPECT_FALSE(picker.SetTime(&late));
  // The month lies inside the range, so this refusal is about a day that does not exist.
  SYSTEMTIME bad = Day(2024, 2, 30);
  EXPECT_FALSE(picker.SetTime(&bad));
  SYSTEMTIME r[2];
  // Both bits are returned because both limits are set.
  EXPECT_EQ(picker.GetRange(&r[0], &r[1]), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
  EXPECT_EQ(r[1].wDay, 31);
  EXPECT_TRUE(parent.Of(DTN_DATETIMECHANGE).empty());  // a program's changes are silent

  // Parts in single quotes are literal text, here the dashes.
  picker.SetFormat("yyyy'-'MM'-'dd");
  char text[32];
  picker.GetWindowText(text, sizeof text);
  // Still 5 March: the two refused times changed nothing.
  EXPECT_STREQ(text, "2024-03-05");

  // A user's change (the day field stepped) reaches the parent.
  auto* edit = picker.QelWidget()->findChild<QDateTimeEdit*>();
  ASSERT_NE(edit, nullptr);
  // stepBy acts on the current section, so the day has to be chosen first; 5 then becomes 6.
  edit->setCurrentSection(QDateTimeEdit::DaySection);
  edit->stepBy(1);
  auto changes = parent.Of(DTN_DATETIMECHANGE);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].flags, static_cast<DWORD>(GDT_VALID));
  EXPECT_EQ(changes[0].time.wDay, 6);

  // The cast picks the SYSTEMTIME overload, which a bare nullptr would not settle. A null time
  // means "no date", which DTS_SHOWNONE permits.
  EXPECT_TRUE(picker.SetTime(static_cast<const SYSTEMTIME*>(nullptr)));
  EXPECT_EQ(picker.GetTime(&out), static_cast<DWORD>(GDT_NONE));
  // Narrowing the range moves a time outside it to the range's edge.
  picker.SetTime(&st);
  // 5 March now lies before the lower limit, so the picker moves to 1 June.
  SYSTEMTIME lo2 = Day(2024, 6, 1);
  picker.SetRange(&lo2, &hi);
  picker.GetTime(&out);
  EXPECT_EQ(out.wMonth, 6);
  EXPECT_EQ(out.wDay, 1);
}

// ---- Rich edit.
class RichTest : public CommonCtlTest {
protected:
  // Besides the control, the fixture finds the QTextEdit inside its widget, which the tests use
  // for positions and simulated clicks.
  void SetUp() override {
    CommonCtlTest::SetUp();
    ASSERT_TRUE(rich.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, CRect(0, 0, 300, 120), &parent, 1996));
    edit = rich.QelWidget()->findChild<QTextEdit*>();
    ASSERT_NE(edit, nullptr);
  }
  // A click at a character's place in the editor.
  void ClickAt(int pos) {
    // A separate cursor on the document gives the position without moving the editor's own caret
    // or selection.
    QTextCursor c(edit->document());
    c.setPosition(pos);
    QRect r = edit->cursorRect(c);
    // cursorRect is the thin caret rectangle before the character; two pixels to the right lands
    // on the character itself.
    QPointF p(r.left() + 2, r.center().y());
    QMouseEvent down(QEvent::MouseButtonPress, p, edit->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    // Mouse input goes to the viewport, the child that receives it in a Qt scroll area. sendEvent
    // is synchronous, so notifications have arrived when ClickAt returns.
    QCoreApplication::sendEvent(edit->viewport(), &down);
    // On a release the button is named as the cause but is no longer among those held down.
    QMouseEvent up(QEvent::MouseButtonRelease, p, edit->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(edit->viewport(), &up);
  }
  CRichEditCtrl rich;
  QTextEdit* edit = nullptr;
};

TEST_F(RichTest, TextSelectionAndReplacingCountCharacters) {
  std::string text = Big5(u8"行情\r\n資訊");
  rich.SetWindowText(text.c_str());
  CString back;
  rich.GetWindowText(back);
  EXPECT_EQ(std::string(back), text);
  EXPECT_EQ(rich.GetLineCount(), 2);
  EXPECT_EQ(rich.LineIndex(1), 3);  // two characters and the paragraph end
  // Positions 3 to 5 are the second line's two characters, although each takes two bytes in the
  // text.
  rich.SetSel(3, 5);
  EXPECT_EQ(std::string(rich.GetSelText()), Big5(u8"資訊"));
  rich.ReplaceSel("ok");
  rich.GetWindowText(back);
  EXPECT_EQ(std::string(back), Big5(u8"行情\r\nok"));
  long a = 0, b = 0;
  // An end of -1 selects to the end of the text: two characters, one paragraph end and "ok" make
  // 5, while the string has 8 bytes.
  rich.SetSel(0, -1);
  rich.GetSel(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 5);
  CString range;
  rich.GetTextRange(0, 2, range);
  EXPECT_EQ(std::string(range), Big5(u8"行情"));

  EXPECT_TRUE(rich.SetReadOnly());
  EXPECT_TRUE(rich.GetStyle() & ES_READONLY);
  EXPECT_TRUE(edit->isReadOnly());
  // EN_CHANGE only with ENM_CHANGE in the event mask.
  parent.commands.clear();
  // Lifted so that the replacements below really change the text; otherwise a missing EN_CHANGE
  // would prove nothing.
  rich.SetReadOnly(FALSE);
  rich.SetSel(0, 0);
  rich.ReplaceSel("x");
  EXPECT_TRUE(std::find(parent.commands.begin(), parent.commands.end(), static_cast<UINT>(EN_CHANGE)) == parent.commands.end());
  rich.SetEventMask(ENM_CHANGE);
  rich.ReplaceSel("y");
  EXPECT_FALSE(std::find(parent.commands.begin(), parent.commands.end(), static_cast<UINT>(EN_CHANGE)) == parent.commands.end());
}

TEST_F(RichTest, TheDefaultColourAndBackgroundShowInThePicture) {
  // FALSE means the given colour is used rather than the system's window colour.
  rich.SetBackgroundColor(FALSE, RGB(0, 0, 0));
  CHARFORMAT cf{};
  cf.cbSize = sizeof cf;
  // The mask says which members are valid; without CFM_BOLD the bold effect would be ignored.
  cf.dwMask = CFM_COLOR | CFM_BOLD;
  cf.dwEffects = CFE_BOLD;
  cf.crTextColor = RGB(255, 255, 0);
  rich.SetDefaultCharFormat(cf);
  rich.SetWindowText("WWWWWWWW");
  CHARFORMAT got{};
  rich.GetDefaultCharFormat(got);
  EXPECT_EQ(got.crTextColor, RGB(255, 255, 0));
  EXPECT_TRUE(got.dwEffects & CFE_BOLD);
  QImage img = QelTest::RenderWindow(rich.m_hWnd);
  // Far from the single short line of text, so this pixel shows the background.
  EXPECT_EQ(PixelAt(img, 250, 100), RGB(0, 0, 0));
  int yellow = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) yellow += PixelAt(img, x, y) == RGB(255, 255, 0);
  // A lower bound rather than an exact count, because smoothed glyph edges are blends and not pure
  // yellow.
  EXPECT_GT(yellow, 20);
}

TEST_F(RichTest, DetectedLinksAreReportedWithEnLinkWhenTheParentAsks) {
  rich.SetAutoURLDetect(TRUE);
  // "see " fills positions 0 to 3, so the first link starts at 4 and its 20 characters end at 24.
  // The full stop, a space and "and " follow, which puts the second link at 30.
  rich.SetWindowText("see http://example.com/a. and www.example.org too");
  rich.SetEventMask(ENM_LINK);
  ClickAt(8);
  auto links = parent.Of(EN_LINK);
  ASSERT_FALSE(links.empty());
  EXPECT_EQ(links.front().range.cpMin, 4);
  EXPECT_EQ(links.front().range.cpMax, 24);  // the trailing dot is not part of it
  // One click must report both halves, so the whole list is searched for the press and the
  // release.
  bool down = false, up = false;
  for (const Note& n : links) {
    down = down || n.action == WM_LBUTTONDOWN;
    up = up || n.action == WM_LBUTTONUP;
  }
  EXPECT_TRUE(down && up);
  parent.notes.clear();
  ClickAt(1);  // not on a link
  EXPECT_TRUE(parent.Of(EN_LINK).empty());
  // Position 32 lies inside the second link; the range reported still begins at the link's start,
  // 30.
  ClickAt(32);
  ASSERT_FALSE(parent.Of(EN_LINK).empty());
  EXPECT_EQ(parent.Of(EN_LINK).front().range.cpMin, 30);
  // Without ENM_LINK no EN_LINK, and without detection no links.
  rich.SetEventMask(0);
  // Needed for the empty check: the click at 32 has left EN_LINK entries behind.
  parent.notes.clear();
  ClickAt(8);
  EXPECT_TRUE(parent.Of(EN_LINK).empty());
}

// Stream callback over a std::string whose address is the cookie. Each call hands out at most cb
// bytes and erases them, so the next call continues there; an empty string gives a count of 0,
// which ends the stream. The string is used up by reading and must outlive StreamIn. A return of 0
// means no error.
DWORD CALLBACK_ReadString(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* got) {
  auto* src = reinterpret_cast<std::string*>(cookie);
  LONG n = std::min<LONG>(cb, static_cast<LONG>(src->size()));
  std::memcpy(buf, src->data(), static_cast<size_t>(n));
  src->erase(0, static_cast<size_t>(n));
  *got = n;
  return 0;
}

TEST_F(RichTest, StreamingInTakesPlainTextAndTheTextOfRtf) {
  std::string plain = "one\r\ntwo";
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&plain), 0, &CALLBACK_ReadString};
  // Eight bytes go in and 7 is returned: three letters, one paragraph end for "\r\n", three
  // letters.
  EXPECT_EQ(rich.StreamIn(SF_TEXT, es), 7);
  EXPECT_EQ(rich.GetLineCount(), 2);
  // The font and colour tables are not text, and a space right after a control word only ends that
  // word. The \' escapes give raw bytes in hexadecimal, which come back unchanged in the text
  // below.
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0 Hello\\par \\'b5\\'b2 end}";
  es = EDITSTREAM{reinterpret_cast<DWORD_PTR>(&rtf), 0, &CALLBACK_ReadString};
  rich.StreamIn(SF_RTF, es);
  CString text;
  rich.GetWindowText(text);
  // The whole text is compared, so the earlier "one" and "two" must have been replaced.
  EXPECT_EQ(std::string(text), "Hello\r\n\xb5\xb2 end");
}

// ---- Tooltips.
// A tool window that gives the texts of its callback tools itself.
class CToolWnd : public CWnd {
public:
  BOOL OnNotify(WPARAM w, LPARAM l, LRESULT* result) override {
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    if (hdr->code == TTN_GETDISPINFO) {
      // Writes into the structure's own 80-character buffer, cutting longer text, so no string has
      // to be kept alive. idFrom is the tool's id, which gives "tool 2" for id 2.
      std::snprintf(reinterpret_cast<NMTTDISPINFO*>(l)->szText, 80, "tool %u", static_cast<unsigned>(hdr->idFrom));
      return TRUE;
    }
    return CWnd::OnNotify(w, l, result);
  }
};

// The clock is switched before the tip window exists, so its delays follow Advance, and switched
// back in TearDown so that later tests run in real time. The tool covers 100 x 50 pixels of the
// parent, starting at (10, 10).
class TipTest : public CommonCtlTest {
protected:
  void SetUp() override {
    CommonCtlTest::SetUp();
    QelTestClock::Enable();
    ASSERT_TRUE(tool.Create(AfxRegisterWndClass(0), "tool", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &parent, 5));
    ASSERT_TRUE(tips.Create(&parent));
  }
  void TearDown() override {
    QelTestClock::Disable();
    CommonCtlTest::TearDown();
  }
  // Moves the real cursor as well as relaying the message: the tip window reads the cursor itself,
  // for instance to notice that it has left the tool. The coordinates are the tool's client ones;
  // the message also carries the screen position.
  void MoveTo(CWnd& w, int x, int y) {
    POINT s{x, y};
    w.ClientToScreen(&s);
    SetCursorPos(s.x, s.y);
    MSG m{w.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y), 0, s};
    tips.RelayEvent(&m);
  }
  bool Shown() { return tips.IsWindowVisible() != FALSE; }
  CToolWnd tool;
  CToolTipCtrl tips;
};

TEST_F(TipTest, ATipShowsAfterTheDelayWithItsTextAndGoesOnAClick) {
  ASSERT_TRUE(tips.AddTool(&tool, "Hello"));
  EXPECT_EQ(tips.GetToolCount(), 1);
  MoveTo(tool, 20, 20);
  // Not yet shown after 400 ms but shown after 550 in all, which places the initial delay between
  // the two.
  QelTestClock::Advance(400);
  EXPECT_FALSE(Shown());
  QelTestClock::Advance(150);
  ASSERT_TRUE(Shown());
  CString text;
  tips.GetText(text, &tool);
  EXPECT_STREQ(text, "Hello");
  RECT wr{};
  tips.GetWindowRect(&wr);
  POINT cur{};
  GetCursorPos(&cur);
  EXPECT_GT(wr.top, cur.y);  // below the pointer
  // Its picture: the tip colour behind the text.
  QImage img = QelTest::RenderWindow(tips.m_hWnd);
  EXPECT_EQ(PixelAt(img, 1, 1), GetSysColor(COLOR_INFOBK));
  // A new text while shown; a click takes the tip away until the pointer comes again.
  int before = wr.right - wr.left;
  // The tip is resized while visible, so the longer text must widen its window at once.
  tips.UpdateTipText("A much longer text than before", &tool);
  tips.GetWindowRect(&wr);
  EXPECT_GT(wr.right - wr.left, before);
  MSG click{tool.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20), 0, cur};
  tips.RelayEvent(&click);
  EXPECT_FALSE(Shown());
  // Moving on inside the same tool does not bring the tip back, even after a full second.
  MoveTo(tool, 21, 20);
  QelTestClock::Advance(1000);
  EXPECT_FALSE(Shown());
}

TEST_F(TipTest, RectangleToolsCallbackTextsTheAutoPopAndLeaving) {
  // Two halves of the tool's client area. A rectangle's right edge is outside it, so x = 50
  // belongs to the second half alone.
  CRect left(0, 0, 50, 50), right(50, 0, 100, 50);
  tips.AddTool(&tool, "Left", &left, 1);
  tips.AddTool(&tool, LPSTR_TEXTCALLBACK, &right, 2);
  MoveTo(tool, 70, 20);
  QelTestClock::Advance(600);
  ASSERT_TRUE(Shown());
  CString text;
  tips.GetText(text, &tool, 2);
  EXPECT_STREQ(text, "tool 2");  // asked of the tool's window
  // Moving to the other rectangle hides the tip and starts it again.
  MoveTo(tool, 20, 20);
  EXPECT_FALSE(Shown());
  // 200 ms is enough here, though 400 was too short for a first tip: going from one tool to the
  // next uses a shorter delay.
  QelTestClock::Advance(200);
  EXPECT_TRUE(Shown());
  QelTestClock::Advance(5000);
  EXPECT_FALSE(Shown());  // the pop delay
  // Leaving the tool (no relayed message) is noticed.
  MoveTo(tool, 70, 20);
  QelTestClock::Advance(600);
  ASSERT_TRUE(Shown());
  POINT far{300, 280};
  parent.ClientToScreen(&far);
  // The cursor moves with no message relayed, so the tip must find out by checking the position
  // itself.
  SetCursorPos(far.x, far.y);
  QelTestClock::Advance(200);
  EXPECT_FALSE(Shown());
  tips.Activate(FALSE);
  MoveTo(tool, 70, 20);
  QelTestClock::Advance(1000);
  EXPECT_FALSE(Shown());
}

// A window's whole-window tool stays behind the rectangles it holds.
TEST_F(TipTest, ARectangleToolComesBeforeItsWindowsWholeTool) {
  // The tool is identified by its window handle, as TTF_IDISHWND says, while hwnd names the window
  // that owns it. It is added first, so the rectangle added later has to win by rule and not by
  // order.
  TOOLINFO whole{};
  whole.cbSize = sizeof whole;
  whole.uFlags = TTF_IDISHWND;
  whole.hwnd = parent.m_hWnd;
  whole.uId = reinterpret_cast<UINT_PTR>(tool.m_hWnd);
  whole.lpszText = const_cast<char*>("Whole");
  ASSERT_TRUE(tips.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&whole)));
  CRect corner(0, 0, 30, 30);
  ASSERT_TRUE(tips.AddTool(&tool, "Corner", &corner, 9));
  // Asks the tip for its current tool and returns that tool's text, or "-" when there is none.
  auto shownText = [&] {
    char text[80] = {};
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.lpszText = text;
    if (!tips.SendMessage(TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&ti))) return std::string("-");
    return std::string(text);
  };
  struct Case {
    int x, y;
    const char* text;
  };
  // (29, 29) is the last point inside the 30 x 30 corner. The order corner, whole, corner changes
  // tool in both directions.
  for (const Case c : {Case{10, 10, "Corner"}, Case{70, 30, "Whole"}, Case{29, 29, "Corner"}}) {
    MoveTo(tool, c.x, c.y);
    QelTestClock::Advance(600);
    EXPECT_EQ(shownText(), c.text) << c.x << "," << c.y;
    // The hit test is given a point of its own, so it checks the choice of tool separately from
    // what is on show.
    TTHITTESTINFOA hit{};
    hit.hwnd = tool.m_hWnd;
    hit.pt = POINT{c.x, c.y};
    char text[80] = {};
    hit.ti.cbSize = sizeof hit.ti;
    hit.ti.lpszText = text;
    ASSERT_TRUE(tips.SendMessage(TTM_HITTESTA, 0, reinterpret_cast<LPARAM>(&hit)));
    EXPECT_STREQ(text, c.text);
  }
}

TEST_F(TipTest, ASubclassingToolSeesTheMouseWithoutRelaying) {
  TOOLINFO ti{};
  ti.cbSize = sizeof ti;
  // TTF_SUBCLASS lets the tip watch the tool's messages itself, which is why the mouse move below
  // goes straight to the tool without RelayEvent.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = parent.m_hWnd;
  ti.uId = reinterpret_cast<UINT_PTR>(tool.m_hWnd);
  ti.lpszText = const_cast<char*>("Sub");
  tips.SetToolInfo(&ti);
  ASSERT_TRUE(tips.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
  QelTest::MouseMove(tool.m_hWnd, 30, 30);
  QelTestClock::Advance(600);
  EXPECT_TRUE(Shown());
  // Removing the tool whose tip is on show must also hide the tip, not just lower the count.
  tips.DelTool(&tool);
  EXPECT_EQ(tips.GetToolCount(), 0);
  EXPECT_FALSE(Shown());
}

}  // namespace
