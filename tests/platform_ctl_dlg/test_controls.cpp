// The standard controls in a live dialog: edits (typing, double-byte characters, limits, number,
// read-only, password, lines, undo, notifications), combo and list boxes, buttons, statics, scroll
// bars of controls and of windows, spin, slider and progress controls.
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/ctl/ctl.h"
#include "tests/platform_ctl_dlg/ctlfixture.h"

namespace {

struct Note {
  UINT msg;
  int id;
  int code;
  int pos;
};

// The sample dialog, modeless and shown, recording what its controls tell it.
class CLogDlg : public CDialog {
public:
  CLogDlg() : CDialog(9001u) {}
  std::vector<Note> notes;
  int refuseDelta = 0;
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    switch (msg) {
      case WM_COMMAND:
        if (l) notes.push_back({msg, LOWORD(w), HIWORD(w), 0});
        break;
      case WM_HSCROLL:
      case WM_VSCROLL:
        notes.push_back({msg, l ? ::GetDlgCtrlID(reinterpret_cast<HWND>(l)) : 0, LOWORD(w),
                         static_cast<short>(HIWORD(w))});
        break;
      case WM_NOTIFY: {
        NMHDR* h = reinterpret_cast<NMHDR*>(l);
        notes.push_back({msg, static_cast<int>(h->idFrom), static_cast<int>(h->code), 0});
        if (h->code == UDN_DELTAPOS && refuseDelta) return 1;
        break;
      }
      default: break;
    }
    return CDialog::WindowProc(msg, w, l);
  }
  int Count(UINT msg, int id, int code) const {
    return static_cast<int>(std::count_if(notes.begin(), notes.end(), [&](const Note& n) {
      return n.msg == msg && n.id == id && n.code == code;
    }));
  }
  std::vector<int> Codes(UINT msg, int id) const {
    std::vector<int> out;
    for (const Note& n : notes)
      if (n.msg == msg && n.id == id) out.push_back(n.code);
    return out;
  }
};

class ControlsTest : public CtlTest {
protected:
  void SetUp() override {
    CtlTest::SetUp();
    ASSERT_TRUE(dlg.Create(9001u, nullptr));
    dlg.ShowWindow(SW_SHOW);
    QelTest::Pump();
  }
  void TearDown() override {
    if (dlg.m_hWnd) dlg.DestroyWindow();
    CtlTest::TearDown();
  }
  HWND Item(int id) { return ::GetDlgItem(dlg.m_hWnd, id); }
  void Focus(int id) {
    ::SetFocus(Item(id));
    dlg.notes.clear();
  }
  CLogDlg dlg;
};

}  // namespace

TEST_F(ControlsTest, EditTypingNotificationsAndDoubleByteCharacters) {
  HWND e = Item(1001);
  ::SetFocus(e);
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1001, EN_SETFOCUS), 1);
  QelCtlTest::Type(&dlg, "ab");
  EXPECT_EQ(TextOf(e), "ab");
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1001, EN_CHANGE), 2);
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1001, EN_UPDATE), 2);
  // A character typed through an input method: its two code page 950 bytes as one character.
  QelTest::InputMethodCommit(e, reinterpret_cast<const char*>(u8"股"));
  EXPECT_EQ(TextOf(e), "ab" + B5(u8"股"));
  EXPECT_EQ(dlg.SendDlgItemMessage(1001, WM_GETTEXTLENGTH), 4);
  QelTest::KeyPress(e, VK_LEFT, Qt::ShiftModifier);
  DWORD a = 0, b = 0;
  ::SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 2u);  // the selection never splits a character
  EXPECT_EQ(b, 4u);
  QelTest::KeyPress(e, VK_RIGHT);
  QelTest::KeyPress(e, VK_BACK);
  EXPECT_EQ(TextOf(e), "ab");
  // One level of undo, and undo of the undo.
  EXPECT_TRUE(::SendMessage(e, EM_CANUNDO, 0, 0));
  ::SendMessage(e, EM_UNDO, 0, 0);
  EXPECT_EQ(TextOf(e), "ab" + B5(u8"股"));
  ::SendMessage(e, EM_UNDO, 0, 0);
  EXPECT_EQ(TextOf(e), "ab");
  // Home, shift+End, typing replaces the selection.
  QelTest::KeyPress(e, VK_HOME);
  QelTest::KeyPress(e, VK_END, Qt::ShiftModifier);
  QelCtlTest::Type(&dlg, "Z");
  EXPECT_EQ(TextOf(e), "Z");
  EXPECT_TRUE(::SendMessage(e, EM_GETMODIFY, 0, 0));
  // Text set by the program: a single-line edit reports it; the modified flag is cleared.
  dlg.notes.clear();
  ::SetWindowText(e, "xyz");
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1001, EN_CHANGE), 1);
  EXPECT_FALSE(::SendMessage(e, EM_GETMODIFY, 0, 0));
  ::SetFocus(Item(1002));
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1001, EN_KILLFOCUS), 1);
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1002, EN_SETFOCUS), 1);
}

TEST_F(ControlsTest, EditLimitsNumberReadOnlyAndPassword) {
  HWND e = Item(1001);
  Focus(1001);
  ::SendMessage(e, EM_LIMITTEXT, 3, 0);
  QelCtlTest::Type(&dlg, "abcd");
  EXPECT_EQ(TextOf(e), "abc");
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1001, EN_MAXTEXT), 1);
  // A double-byte character that would pass the limit does not go in half.
  ::SendMessage(e, EM_LIMITTEXT, 4, 0);
  QelTest::InputMethodCommit(e, reinterpret_cast<const char*>(u8"股"));
  EXPECT_EQ(TextOf(e), "abc");
  // The limit does not hold text the program sets.
  ::SetWindowText(e, "abcdefg");
  EXPECT_EQ(TextOf(e), "abcdefg");

  Focus(1002);
  ::SetWindowText(Item(1002), "");
  QelCtlTest::Type(&dlg, "4a2");
  EXPECT_EQ(TextOf(Item(1002)), "42");

  HWND ro = Item(1019);
  ::SetFocus(ro);
  ::SendMessage(ro, EM_SETSEL, 0, -1);
  QelCtlTest::Type(&dlg, "x");
  EXPECT_EQ(TextOf(ro), B5(u8"唯讀"));
  ::SendMessage(ro, EM_SETREADONLY, FALSE, 0);
  EXPECT_FALSE(GetWindowLong(ro, GWL_STYLE) & ES_READONLY);
  QelCtlTest::Type(&dlg, "x");
  EXPECT_EQ(TextOf(ro), "x");

  HWND pw = Item(1004);
  ::SetFocus(pw);
  QelCtlTest::Type(&dlg, "pw1");
  EXPECT_EQ(TextOf(pw), "pw1");
  EXPECT_EQ(::SendMessage(pw, EM_GETPASSWORDCHAR, 0, 0), '*');
  // A password is never copied out.
  {
    ASSERT_TRUE(OpenClipboard(dlg.m_hWnd));
    EmptyClipboard();
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(GlobalLock(g), "keep", 5);
    GlobalUnlock(g);
    SetClipboardData(CF_TEXT, g);
    CloseClipboard();
  }
  ::SendMessage(pw, EM_SETSEL, 0, -1);
  ::SendMessage(pw, WM_COPY, 0, 0);
  ASSERT_TRUE(OpenClipboard(dlg.m_hWnd));
  HANDLE got = GetClipboardData(CF_TEXT);
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(got)), "keep");
  CloseClipboard();
  // Copy and paste through the clipboard in an ordinary edit.
  ::SetWindowText(e, B5(u8"平安").c_str());
  ::SendMessage(e, EM_SETSEL, 0, -1);
  ::SendMessage(e, WM_COPY, 0, 0);
  ::SetFocus(Item(1011));
  ::SendMessage(Item(1011), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  ::SendMessage(Item(1011), WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(Item(1011)), B5(u8"平安"));
}

TEST_F(ControlsTest, MultiLineEditLines) {
  HWND e = Item(1005);
  dlg.notes.clear();
  ::SetWindowText(e, "a\r\nbb\r\nccc");
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1005, EN_CHANGE), 0);  // not for a multi-line edit
  EXPECT_EQ(::SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(::SendMessage(e, EM_LINEINDEX, 2, 0), 7);
  EXPECT_EQ(::SendMessage(e, EM_LINELENGTH, 7, 0), 3);
  EXPECT_EQ(::SendMessage(e, EM_LINEFROMCHAR, 4, 0), 1);
  char buf[16] = {};
  *reinterpret_cast<WORD*>(buf) = sizeof buf;
  EXPECT_EQ(::SendMessage(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf)), 2);
  EXPECT_EQ(std::string(buf, 2), "bb");
  // Backspace at a line start takes the whole line break.
  ::SetFocus(e);
  ::SendMessage(e, EM_SETSEL, 3, 3);
  QelTest::KeyPress(e, VK_BACK);
  EXPECT_EQ(TextOf(e), "abb\r\nccc");
  // Down keeps the column as near as it can.
  ::SendMessage(e, EM_SETSEL, 2, 2);
  QelTest::KeyPress(e, VK_DOWN);
  DWORD a = 0;
  ::SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), 0);
  EXPECT_EQ(::SendMessage(e, EM_LINEFROMCHAR, a, 0), 1);
  // Long text wraps at the edit's width without a horizontal scroll style.
  std::string words;
  for (int i = 0; i < 30; ++i) words += "word ";
  ::SetWindowText(e, words.c_str());
  EXPECT_GT(::SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(ControlsTest, DropDownListSelectionDataHeightsAndWidth) {
  HWND c = Item(1010);
  CComboBox* box = static_cast<CComboBox*>(CWnd::FromHandle(c));
  for (const char* k : {"alpha", "beta", "gamma", "delta"}) box->SetItemData(box->AddString(k), 7);
  box->SetItemData(2, 0xBEEF);
  EXPECT_EQ(box->GetItemData(2), 0xBEEFu);
  EXPECT_EQ(box->GetCount(), 4);
  EXPECT_EQ(box->SelectString(-1, "GA"), 2);
  EXPECT_EQ(TextOf(c), "gamma");
  // Heights: the field's own, and the items'.
  RECT before, after;
  ::GetWindowRect(c, &before);
  EXPECT_EQ(box->SetItemHeight(-1, 30), CB_OKAY);
  ::GetWindowRect(c, &after);
  EXPECT_EQ(after.bottom - after.top, 36);
  EXPECT_EQ(box->GetItemHeight(-1), 30);
  box->SetItemHeight(0, 21);
  EXPECT_EQ(box->GetItemHeight(0), 21);
  // The dropped width is never below the box's.
  EXPECT_EQ(box->SetDroppedWidth(400), 400);
  EXPECT_EQ(box->GetDroppedWidth(), 400);
  box->SetDroppedWidth(5);
  EXPECT_EQ(box->GetDroppedWidth(), before.right - before.left);

  // Keys change the selection and tell the parent.
  Focus(1010);
  QelTest::KeyPress(c, VK_DOWN);
  EXPECT_EQ(box->GetCurSel(), 3);
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1010, CBN_SELCHANGE), 1);
  QelTest::KeyPress(c, VK_DOWN);  // at the end already
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1010, CBN_SELCHANGE), 1);
  QelCtlTest::Type(&dlg, "b");
  EXPECT_EQ(box->GetCurSel(), 1);

  // F4 drops the list; Escape closes it and gives back the selection it had.
  dlg.notes.clear();
  QelTest::KeyPress(c, VK_F4);
  EXPECT_TRUE(box->GetDroppedState());
  QelTest::KeyPress(c, VK_DOWN);
  EXPECT_EQ(box->GetCurSel(), 2);
  QelTest::KeyPress(c, VK_ESCAPE);
  EXPECT_FALSE(box->GetDroppedState());
  EXPECT_EQ(box->GetCurSel(), 1);
  EXPECT_EQ(dlg.Codes(WM_COMMAND, 1010),
            (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}));

  // A click on an item of the dropped list chooses it and closes the list.
  dlg.notes.clear();
  box->ShowDropDown(TRUE);
  HWND list = nullptr;
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        char cls[16];
        GetClassName(w, cls, sizeof cls);
        if (std::string(cls) == "ComboLBox" && IsWindowVisible(w)) {
          *reinterpret_cast<HWND*>(p) = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&list));
  ASSERT_NE(list, nullptr);
  RECT item;
  ::SendMessage(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item));
  QelTest::Click(list, item.left + 3, item.top + 3);
  EXPECT_FALSE(box->GetDroppedState());
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(box->GetCurSel(), 3);
  EXPECT_EQ(TextOf(c), "delta");
  EXPECT_EQ(dlg.Codes(WM_COMMAND, 1010),
            (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
}

TEST_F(ControlsTest, DropDownEditPartTypingAndLimit) {
  HWND c = Item(1011);
  CComboBox* box = static_cast<CComboBox*>(CWnd::FromHandle(c));
  for (const char* k : {"600000", "600036", "000001"}) box->AddString(k);
  HWND edit = ::GetDlgItem(c, 1001);
  ASSERT_NE(edit, nullptr);
  // The focus goes to the edit part; the box reports it as its own.
  dlg.notes.clear();
  ::SetFocus(c);
  EXPECT_EQ(::GetFocus(), edit);
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1011, CBN_SETFOCUS), 1);
  box->LimitText(4);
  QelCtlTest::Type(&dlg, "60003");
  EXPECT_EQ(TextOf(c), "6000");
  EXPECT_GE(dlg.Count(WM_COMMAND, 1011, CBN_EDITCHANGE), 4);
  // Text the program sets is no edit change; a selection fills the edit.
  dlg.notes.clear();
  box->SetCurSel(2);
  EXPECT_EQ(TextOf(edit), "000001");
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1011, CBN_EDITCHANGE), 0);
  // Up and Down in the edit choose items.
  QelTest::KeyPress(edit, VK_UP);
  EXPECT_EQ(box->GetCurSel(), 1);
  EXPECT_EQ(TextOf(c), "600036");
  ::SetFocus(Item(1001));
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1011, CBN_KILLFOCUS), 1);
}

namespace {

class CDrawList : public CListBox {
public:
  std::vector<UINT> measured, drawn, deleted;
  void MeasureItem(LPMEASUREITEMSTRUCT m) override {
    measured.push_back(m->itemID);
    m->itemHeight = 10 + m->itemID * 5;
  }
  void DrawItem(LPDRAWITEMSTRUCT d) override { drawn.push_back(d->itemID); }
  void DeleteItem(LPDELETEITEMSTRUCT d) override { deleted.push_back(static_cast<UINT>(d->itemData)); }
};

}  // namespace

TEST_F(ControlsTest, ListBoxSortingSelectionFindingAndOwnerDrawing) {
  CListBox sorted;
  ASSERT_TRUE(sorted.Create(WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY | WS_VSCROLL, CRect(10, 10, 110, 60), &dlg, 2001));
  for (const char* s : {"pear", "Apple", "fig", "banana"}) sorted.AddString(s);
  CString t;
  std::vector<std::string> items;
  for (int i = 0; i < sorted.GetCount(); ++i) {
    sorted.GetText(i, t);
    items.push_back(t.GetString());
  }
  EXPECT_EQ(items, (std::vector<std::string>{"Apple", "banana", "fig", "pear"}));
  EXPECT_EQ(sorted.FindString(1, "a"), 0);       // after index 1, round to the start
  EXPECT_EQ(sorted.FindStringExact(-1, "FIG"), 2);
  EXPECT_EQ(sorted.FindString(-1, "x"), LB_ERR);
  EXPECT_EQ(sorted.SetCurSel(9), LB_ERR);
  // A click selects and tells the parent; a double click too.
  dlg.notes.clear();
  RECT r;
  sorted.GetItemRect(2, &r);
  QelTest::Click(sorted.m_hWnd, r.left + 2, r.top + 2);
  EXPECT_EQ(sorted.GetCurSel(), 2);
  EXPECT_EQ(dlg.Count(WM_COMMAND, 2001, LBN_SELCHANGE), 1);
  QelTest::DoubleClick(sorted.m_hWnd, r.left + 2, r.top + 2);
  EXPECT_EQ(dlg.Count(WM_COMMAND, 2001, LBN_DBLCLK), 1);
  // Deleting before the selection moves it.
  sorted.DeleteString(0);
  EXPECT_EQ(sorted.GetCurSel(), 1);

  // The template's box with WS_VSCROLL: the bar comes with more items than it shows, and goes.
  HWND tl = Item(1012);
  EXPECT_FALSE(GetWindowLong(tl, GWL_STYLE) & WS_VSCROLL);
  for (int i = 0; i < 20; ++i) ::SendMessage(tl, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
  EXPECT_TRUE(GetWindowLong(tl, GWL_STYLE) & WS_VSCROLL);
  ::SendMessage(tl, LB_SETTOPINDEX, 5, 0);
  EXPECT_EQ(GetScrollPos(tl, SB_VERT), 5);
  ::SendMessage(tl, LB_RESETCONTENT, 0, 0);
  EXPECT_FALSE(GetWindowLong(tl, GWL_STYLE) & WS_VSCROLL);

  // Extended selection with shift.
  CListBox multi;
  ASSERT_TRUE(multi.Create(WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL | LBS_NOTIFY, CRect(120, 10, 220, 90), &dlg, 2002));
  for (const char* s : {"1", "2", "3", "4", "5"}) multi.AddString(s);
  multi.GetItemRect(1, &r);
  QelTest::Click(multi.m_hWnd, 2, r.top + 2);
  multi.GetItemRect(3, &r);
  QelTest::Click(multi.m_hWnd, 2, r.top + 2, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(multi.GetSelCount(), 3);
  int sel[5] = {};
  EXPECT_EQ(multi.GetSelItems(5, sel), 3);
  EXPECT_EQ(sel[0], 1);
  EXPECT_EQ(sel[2], 3);
  EXPECT_EQ(multi.SetCurSel(1), LB_ERR);  // not for a multiple-selection box

  // Owner-drawn items of their own heights, drawn and deleted through the control's object.
  CDrawList drawn;
  ASSERT_TRUE(drawn.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWVARIABLE, CRect(10, 100, 110, 190), &dlg, 2003));
  drawn.AddString(reinterpret_cast<LPCSTR>(11));
  drawn.AddString(reinterpret_cast<LPCSTR>(12));
  EXPECT_EQ(drawn.measured, (std::vector<UINT>{0, 1}));
  EXPECT_EQ(drawn.GetItemHeight(1), 15);
  EXPECT_EQ(drawn.GetItemData(1), 12u);
  QelTest::RenderWindow(drawn.m_hWnd);
  EXPECT_EQ(drawn.drawn.size(), 2u);
  drawn.DeleteString(0);
  EXPECT_EQ(drawn.deleted, (std::vector<UINT>{11}));
  drawn.DestroyWindow();
  EXPECT_EQ(drawn.deleted, (std::vector<UINT>{11, 12}));
}

namespace {

class COwnerButton : public CButton {
public:
  std::vector<UINT> states;
  void DrawItem(LPDRAWITEMSTRUCT d) override { states.push_back(d->itemState); }
};

}  // namespace

TEST_F(ControlsTest, ButtonsRadiosThreeStateAndOwnerDrawn) {
  // Radio buttons of a group check one another off, whichever way they are clicked.
  RECT r;
  ::GetClientRect(Item(1009), &r);
  dlg.notes.clear();
  QelTest::Click(Item(1009), 3, r.bottom / 2);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1009), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(dlg.IsDlgButtonChecked(1007) + dlg.IsDlgButtonChecked(1008), 0u);
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1009, BN_CLICKED), 1);
  ::SendMessage(Item(1007), BM_CLICK, 0, 0);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1009), 0u);
  EXPECT_TRUE(GetWindowLong(Item(1007), GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(GetWindowLong(Item(1009), GWL_STYLE) & WS_TABSTOP);
  // A press released outside the button is no click.
  dlg.notes.clear();
  QelTest::MouseDown(Item(1006), 3, 3);
  QelTest::MouseMove(Item(1006), -50, -50, Qt::LeftButton);
  QelTest::MouseUp(Item(1006), -50, -50);
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1006, BN_CLICKED), 0);
  // Space clicks the focused button.
  ::SetFocus(Item(1006));
  QelTest::KeyPress(Item(1006), VK_SPACE);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1006), static_cast<UINT>(BST_CHECKED));
  // A disabled button takes no click.
  ::EnableWindow(Item(1018), FALSE);
  dlg.notes.clear();
  ::SendMessage(Item(1018), BM_CLICK, 0, 0);
  EXPECT_EQ(dlg.Count(WM_COMMAND, 1018, BN_CLICKED), 0);

  CButton tri;
  ASSERT_TRUE(tri.Create("3", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, CRect(0, 0, 60, 14), &dlg, 2010));
  std::vector<int> cycle;
  for (int i = 0; i < 3; ++i) {
    tri.SendMessage(BM_CLICK);
    cycle.push_back(tri.GetCheck());
  }
  EXPECT_EQ(cycle, (std::vector<int>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));

  COwnerButton owner;
  ASSERT_TRUE(owner.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 20, 60, 40), &dlg, 2011));
  QelTest::RenderWindow(owner.m_hWnd);
  ASSERT_FALSE(owner.states.empty());
  EXPECT_FALSE(owner.states.back() & ODS_SELECTED);
  QelTest::MouseDown(owner.m_hWnd, 5, 5);
  QelTest::RenderWindow(owner.m_hWnd);
  EXPECT_TRUE(owner.states.back() & ODS_SELECTED);
  EXPECT_TRUE(owner.states.back() & ODS_FOCUS);
  QelTest::MouseUp(owner.m_hWnd, 5, 5);
}

TEST_F(ControlsTest, StaticsShowTheirPictureAndLine) {
  QImage img = QelTest::RenderWindow(Item(1016));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(qRed(img.pixel(2, 2)), 255);
  EXPECT_EQ(qBlue(img.pixel(12, 2)), 255);
  // Statics without SS_NOTIFY let clicks through to the dialog.
  RECT r;
  ::GetWindowRect(Item(1016), &r);
  POINT p{r.left + 2, r.top + 2};
  EXPECT_EQ(::SendMessage(Item(1016), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTTRANSPARENT);
  CStatic link;
  ASSERT_TRUE(link.Create("link", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 40, 12), &dlg, 2020));
  dlg.notes.clear();
  QelTest::Click(link.m_hWnd, 2, 2);
  EXPECT_EQ(dlg.Count(WM_COMMAND, 2020, STN_CLICKED), 1);
}

TEST_F(ControlsTest, ScrollBarControlRangePageAndDragging) {
  HWND sb = Item(1013);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 100, 20, 95, 0};
  EXPECT_EQ(SetScrollInfo(sb, SB_CTL, &si, TRUE), 81);  // the position stops a page short of the end
  SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(sb, SB_CTL, &got));
  EXPECT_EQ(got.nPos, 81);
  EXPECT_EQ(got.nPage, 20u);
  EXPECT_EQ(SetScrollPos(sb, SB_CTL, 10, TRUE), 81);
  RECT rc;
  ::GetClientRect(sb, &rc);
  dlg.notes.clear();
  QelTest::Click(sb, rc.right - 3, rc.bottom / 2);  // the right arrow
  EXPECT_EQ(dlg.Codes(WM_HSCROLL, 1013), (std::vector<int>{SB_LINERIGHT, SB_ENDSCROLL}));
  // Dragging the thumb reports its track positions, then where it was let go.
  SCROLLINFO now{sizeof now, SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(sb, SB_CTL, &now);
  int arrow = rc.bottom;
  int track = rc.right - 2 * arrow;
  int thumb = track * 20 / 101;
  int x0 = arrow + (track - thumb) * now.nPos / 81 + thumb / 2;
  dlg.notes.clear();
  QelTest::MouseDown(sb, x0, rc.bottom / 2);
  QelTest::MouseMove(sb, x0 + 30, rc.bottom / 2, Qt::LeftButton);
  QelTest::MouseUp(sb, x0 + 30, rc.bottom / 2);
  std::vector<int> codes = dlg.Codes(WM_HSCROLL, 1013);
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.front(), SB_THUMBTRACK);
  EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
  EXPECT_EQ(codes.back(), SB_ENDSCROLL);
  EXPECT_GT(dlg.notes[dlg.notes.size() - 2].pos, now.nPos);
}

TEST_F(ControlsTest, WindowScrollBarsComeAndGoWithTheRange) {
  CWnd pane;
  ASSERT_TRUE(pane.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &dlg, 3000));
  RECT before;
  pane.GetClientRect(&before);
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 5, 0};
  EXPECT_EQ(SetScrollInfo(pane.m_hWnd, SB_VERT, &si, TRUE), 5);
  EXPECT_TRUE(pane.GetStyle() & WS_VSCROLL);
  RECT with;
  pane.GetClientRect(&with);
  EXPECT_EQ(with.right, before.right - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(GetScrollPos(pane.m_hWnd, SB_VERT), 5);
  // The bar's arrow reports to the window with no control handle.
  QWidget* bar = nullptr;
  for (QObject* o : pane.QelWidget()->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible() && w->width() == GetSystemMetrics(SM_CXVSCROLL)) bar = w;
  ASSERT_NE(bar, nullptr);
  int downs = 0;
  QPointF at(bar->width() / 2.0, bar->height() - 3.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  dlg.notes.clear();
  // The pane passes nothing on, so watch the pane's own messages through a subclass procedure.
  static std::vector<std::pair<int, LPARAM>>* seen = nullptr;
  std::vector<std::pair<int, LPARAM>> log;
  seen = &log;
  static WNDPROC old = nullptr;
  old = reinterpret_cast<WNDPROC>(SetWindowLong(pane.m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(
      +[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_VSCROLL && seen) seen->emplace_back(LOWORD(w), l);
        return CallWindowProc(old, h, m, w, l);
      })));
  QCoreApplication::sendEvent(bar, &press);
  QCoreApplication::sendEvent(bar, &release);
  seen = nullptr;
  for (auto& [code, l] : log) {
    if (code == SB_LINEDOWN) ++downs;
    EXPECT_EQ(l, 0);
  }
  EXPECT_EQ(downs, 1);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().first, SB_ENDSCROLL);
  // A range that fits the page takes the bar away again.
  si.nMax = 5;
  SetScrollInfo(pane.m_hWnd, SB_VERT, &si, TRUE);
  EXPECT_FALSE(pane.GetStyle() & WS_VSCROLL);
  RECT after;
  pane.GetClientRect(&after);
  EXPECT_EQ(after.right, before.right);
  SetWindowLong(pane.m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(old));
}

TEST_F(ControlsTest, SpinBuddyRangeNotificationAndAlignment) {
  HWND spin = Item(1003), buddy = Item(1002);
  // Aligned at the buddy's right edge, taking its room from the buddy.
  RECT sr, br;
  ::GetWindowRect(spin, &sr);
  ::GetWindowRect(buddy, &br);
  EXPECT_EQ(sr.left, br.right);
  EXPECT_EQ(sr.top, br.top);
  EXPECT_EQ(sr.bottom, br.bottom);
  EXPECT_EQ(reinterpret_cast<HWND>(::SendMessage(spin, UDM_GETBUDDY, 0, 0)), buddy);
  // The platform's default range runs from 100 down to 0.
  EXPECT_EQ(::SendMessage(spin, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
  ::SendMessage(spin, UDM_SETRANGE32, 0, 2000);
  ::SetWindowText(buddy, "5");
  RECT rc;
  ::GetClientRect(spin, &rc);
  dlg.notes.clear();
  QelTest::Click(spin, rc.right / 2, 2);  // the upper arrow
  EXPECT_EQ(TextOf(buddy), "6");
  EXPECT_EQ(LOWORD(::SendMessage(spin, UDM_GETPOS, 0, 0)), 6);
  EXPECT_EQ(dlg.Count(WM_NOTIFY, 1003, static_cast<int>(UDN_DELTAPOS)), 1);
  EXPECT_EQ(dlg.Codes(WM_VSCROLL, 1003), (std::vector<int>{SB_THUMBPOSITION, SB_ENDSCROLL}));
  // The arrow keys in the buddy step it too.
  ::SetFocus(buddy);
  QelTest::KeyPress(buddy, VK_DOWN);
  EXPECT_EQ(TextOf(buddy), "5");
  // The parent may refuse a step.
  dlg.refuseDelta = 1;
  QelTest::Click(spin, rc.right / 2, rc.bottom - 2);
  EXPECT_EQ(TextOf(buddy), "5");
  dlg.refuseDelta = 0;
  // A number the user typed is where the next step starts; one out of range is reported.
  ::SetWindowText(buddy, "1999");
  QelTest::Click(spin, rc.right / 2, 2);
  QelTest::Click(spin, rc.right / 2, 2);
  EXPECT_EQ(TextOf(buddy), "2000");
  ::SetWindowText(buddy, "x");
  EXPECT_EQ(HIWORD(::SendMessage(spin, UDM_GETPOS, 0, 0)), 1);

  // Without UDS_NOTHOUSANDS the buddy's number is grouped.
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 14), &dlg, 2030));
  CSpinButtonCtrl grouped;
  ASSERT_TRUE(grouped.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, CRect(0, 0, 12, 14), &dlg, 2031));
  grouped.SetBuddy(&edit);
  grouped.SetRange32(0, 100000);
  grouped.SetPos32(12345);
  EXPECT_EQ(TextOf(edit.m_hWnd), "12,345");
  EXPECT_EQ(grouped.GetPos32(), 12345);
}

TEST_F(ControlsTest, SliderKeysAndRange) {
  HWND s = Item(1014);
  CSliderCtrl* slider = static_cast<CSliderCtrl*>(CWnd::FromHandle(s));
  slider->SetRange(0, 100);
  slider->SetPos(50);
  EXPECT_EQ(slider->GetPageSize(), 20);
  ::SetFocus(s);
  dlg.notes.clear();
  QelTest::KeyPress(s, VK_RIGHT);
  EXPECT_EQ(slider->GetPos(), 51);
  QelTest::KeyPress(s, VK_NEXT);
  EXPECT_EQ(slider->GetPos(), 71);
  QelTest::KeyPress(s, VK_HOME);
  EXPECT_EQ(slider->GetPos(), 0);
  EXPECT_EQ(dlg.Codes(WM_HSCROLL, 1014),
            (std::vector<int>{TB_LINEDOWN, TB_ENDTRACK, TB_PAGEDOWN, TB_ENDTRACK, TB_TOP, TB_ENDTRACK}));
  slider->SetPos(90);
  slider->SetRangeMax(60, TRUE);
  EXPECT_EQ(slider->GetPos(), 60);
  EXPECT_TRUE(slider->SetTic(30));
  EXPECT_FALSE(slider->SetTic(90));
  EXPECT_EQ(slider->GetTic(0), 30);
}

TEST_F(ControlsTest, ProgressRangeStepAndWrap) {
  CProgressCtrl* p = static_cast<CProgressCtrl*>(CWnd::FromHandle(Item(1015)));
  EXPECT_EQ(::SendMessage(Item(1015), PBM_SETRANGE, 0, MAKELPARAM(0, 200)), MAKELONG(0, 100));
  int lo = -1, hi = -1;
  p->GetRange(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 200);
  EXPECT_EQ(p->SetPos(195), 0);
  p->SetStep(10);
  EXPECT_EQ(p->StepIt(), 195);
  EXPECT_EQ(p->GetPos(), 5);  // past the end it starts again from the beginning
  EXPECT_EQ(p->OffsetPos(-50), 5);
  EXPECT_EQ(p->GetPos(), 0);
}

TEST_F(ControlsTest, SimpleComboBoxListAlwaysShown) {
  CComboBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_SIMPLE | WS_VSCROLL, CRect(10, 10, 110, 120), &dlg, 2040));
  for (const char* s : {"one", "two", "three"}) box.AddString(s);
  HWND list = ::GetDlgItem(box.m_hWnd, 1000);
  HWND edit = ::GetDlgItem(box.m_hWnd, 1001);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(::IsWindowVisible(list));
  RECT r;
  box.GetWindowRect(&r);
  EXPECT_EQ(r.bottom - r.top, 110);  // a simple box keeps the height it was given
  dlg.notes.clear();
  RECT item;
  ::SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  QelTest::Click(list, item.left + 2, item.top + 2);
  EXPECT_EQ(box.GetCurSel(), 1);
  EXPECT_EQ(TextOf(edit), "two");
  EXPECT_EQ(dlg.Codes(WM_COMMAND, 2040), (std::vector<int>{CBN_SELENDOK, CBN_SELCHANGE}));
}
