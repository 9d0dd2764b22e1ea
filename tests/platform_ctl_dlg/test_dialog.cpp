// Dialogs from templates: the sample dialog with one control of each kind built headless, data
// exchange both ways with a range failure that keeps the dialog open, Enter and Escape, tab order,
// groups and mnemonics, colours from the dialog and from reflection, dialog units, the platform's
// dialog calls and the test answers themselves.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctl.h"
#include "tests/platform_ctl_dlg/ctlfixture.h"

using QelCtlTest::Kind;
using QelCtlTest::Scope;

namespace {

// The sample dialog (template 9001) with a field for each control.
class CSampleDlg : public CDialog {
public:
  CSampleDlg() : CDialog(9001u) {}
  CString m_name;
  // Inside the 1 to 240 that DoDataExchange enforces, so a test that presses OK without touching
  // the count gets past that check.
  int m_count = 5;
  CString m_password;
  CString m_notes;
  int m_grid = 0;
  // Position within the radio group that starts at 1007, not a control id: 1 is button 1008, and
  // choosing 1009 brings back 2.
  int m_period = 1;
  int m_kind = 2;
  CString m_code;
  int m_list = 1;
  int m_scroll = 30;
  int m_slider = 40;
  // Counts EN_CHANGE from the name field. Filling the controls at start must leave it at 0; a
  // later SetDlgItemText raises it to 1.
  int m_nameChanges = 0;
  int m_applies = 0;
  int m_inits = 0;
  // This and m_progress have no window until DDX_Control binds them during the first exchange, and
  // they lose it again when the dialog closes.
  CSpinButtonCtrl m_spin;
  CProgressCtrl m_progress;

  // The order matters. The base call runs the first data exchange, which selects list entries and
  // sets the scroll and slider positions, so entries and ranges must be there before it. m_spin
  // and m_progress are bound by that same exchange, so they can be used only after it.
  BOOL OnInitDialog() override {
    ++m_inits;
    CComboBox* kinds = static_cast<CComboBox*>(GetDlgItem(1010));
    for (const char8_t* k : {u8"股票", u8"基金", u8"債券"}) {
      int i = kinds->AddString(B5(k).c_str());
      // The item data differs from the index so that a test can tell the two apart: the third
      // entry has index 2 and data 102.
      kinds->SetItemData(i, 100 + static_cast<DWORD_PTR>(i));
    }
    CComboBox* codes = static_cast<CComboBox*>(GetDlgItem(1011));
    for (const char* c : {"600000", "600036", "000001"}) codes->AddString(c);
    CListBox* list = static_cast<CListBox*>(GetDlgItem(1012));
    for (const char* c : {"A", "B", "C", "D"}) list->AddString(c);
    static_cast<CScrollBar*>(GetDlgItem(1013))->SetScrollRange(0, 100);
    static_cast<CSliderCtrl*>(GetDlgItem(1014))->SetRange(0, 100);
    CDialog::OnInitDialog();
    m_spin.SetRange(0, 999);
    m_progress.SetPos(60);
    return TRUE;
  }
  // Runs in both directions: fields to controls at start, controls to fields on OK. The first
  // failure ends the save, so the order of the lines decides which message the user sees. Each DDV
  // line must directly follow the DDX line of its field, because a failed check returns the focus
  // to the control exchanged last.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, 1003, m_spin);
    DDX_Control(pDX, 1015, m_progress);
    DDX_Text(pDX, 1001, m_name);
    // When the fields are loaded this also sets the typing limit of the edit, which the first test
    // reads back as 10. On save it checks the length of the text.
    DDV_MaxChars(pDX, m_name, 10);
    DDX_Text(pDX, 1002, m_count);
    DDV_MinMaxInt(pDX, m_count, 1, 240);
    DDX_Text(pDX, 1004, m_password);
    DDX_Text(pDX, 1005, m_notes);
    DDX_Check(pDX, 1006, m_grid);
    DDX_Radio(pDX, 1007, m_period);
    // Exchanges the selected index, while the next line exchanges text: "600036" goes in as a
    // string and ends up selecting index 1.
    DDX_CBIndex(pDX, 1010, m_kind);
    DDX_CBString(pDX, 1011, m_code);
    DDX_LBIndex(pDX, 1012, m_list);
    DDX_Scroll(pDX, 1013, m_scroll);
    DDX_Slider(pDX, 1014, m_slider);
  }
  void OnNameChange() { ++m_nameChanges; }
  void OnApply() { ++m_applies; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSampleDlg, CDialog)
  ON_EN_CHANGE(1001, OnNameChange)
  ON_BN_CLICKED(1018, OnApply)
END_MESSAGE_MAP()

class DialogTest : public CtlTest {};

// Gives the id the template knows for a window, so focus checks can name a combo box even when its
// inner edit has the focus. No window gives 0.
int IdOf(HWND h) {
  if (!h) return 0;
  char cls[32];
  GetClassName(GetParent(h), cls, sizeof cls);
  // A combo box's edit stands for its combo box.
  if (std::string(cls) == "ComboBox") return GetDlgCtrlID(GetParent(h));
  return GetDlgCtrlID(h);
}

}  // namespace

// The callback given to AnswerDialog runs while DoModal is in progress and plays the user. What it
// sees is the loaded controls; what the test checks after DoModal is the saved fields.
TEST_F(DialogTest, SampleExchangesEveryControlAndARangeFailureKeepsItOpen) {
  CSampleDlg dlg;
  dlg.m_name = B5(u8"平安銀行").c_str();
  dlg.m_password = "secret";
  dlg.m_notes = "line1\r\nline2";
  dlg.m_code = "600036";
  Scope scope;
  // Shows that the callback was run. Without it, the checks inside could be skipped unnoticed.
  bool ran = false;
  scope.AnswerDialog(9001, [&](CWnd* w) {
    ran = true;
    auto* d = static_cast<CSampleDlg*>(w);
    // The fields went into the controls, and the dialog's handlers heard nothing of it.
    EXPECT_EQ(TextOf(d->GetDlgItem(1001)->m_hWnd), B5(u8"平安銀行"));
    EXPECT_EQ(d->GetDlgItemInt(1002), 5u);
    EXPECT_EQ(TextOf(d->GetDlgItem(1004)->m_hWnd), "secret");
    EXPECT_EQ(static_cast<CEdit*>(d->GetDlgItem(1005))->GetLineCount(), 2);
    EXPECT_EQ(d->IsDlgButtonChecked(1006), 0u);
    // m_period is 1, so the second button of the group is the checked one.
    EXPECT_EQ(d->IsDlgButtonChecked(1008), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(d->SendDlgItemMessage(1010, CB_GETCURSEL), 2);
    EXPECT_EQ(d->SendDlgItemMessage(1010, CB_GETITEMDATA, 2), 102);
    EXPECT_EQ(TextOf(d->GetDlgItem(1011)->m_hWnd), "600036");
    EXPECT_EQ(d->SendDlgItemMessage(1011, CB_GETCURSEL), 1);
    EXPECT_EQ(d->SendDlgItemMessage(1012, LB_GETCURSEL), 1);
    EXPECT_EQ(GetScrollPos(d->GetDlgItem(1013)->m_hWnd, SB_CTL), 30);
    EXPECT_EQ(d->SendDlgItemMessage(1014, TBM_GETPOS), 40);
    EXPECT_EQ(d->m_progress.GetPos(), 60);
    // The spin control must have found the count field as its buddy; the program sets none itself.
    EXPECT_EQ(d->m_spin.GetBuddy()->m_hWnd, d->GetDlgItem(1002)->m_hWnd);
    EXPECT_EQ(d->m_nameChanges, 0);
    EXPECT_EQ(d->SendDlgItemMessage(1001, EM_GETLIMITTEXT), 10);

    // The user's values, one control at a time.
    d->SetDlgItemText(1001, "abc");
    EXPECT_EQ(d->m_nameChanges, 1);
    // Above the limit of 240, so the first OK below has to fail. The other values set here are
    // valid and must survive that failure.
    d->SetDlgItemInt(1002, 300);
    d->CheckDlgButton(1006, BST_CHECKED);
    QelCtlTest::Press(d, 1009);
    d->SendDlgItemMessage(1010, CB_SETCURSEL, 0);
    d->SetDlgItemText(1011, "000001");
    d->SendDlgItemMessage(1012, LB_SETCURSEL, 3);
    SetScrollPos(d->GetDlgItem(1013)->m_hWnd, SB_CTL, 75, TRUE);
    d->SendDlgItemMessage(1014, TBM_SETPOS, TRUE, 15);

    // 300 is out of range: the class library's message, the dialog stays, the focus goes back.
    QelCtlTest::Press(d, IDOK);
    EXPECT_TRUE(::IsWindow(d->m_hWnd));
    const QelCtlTest::Shown* box = scope.Last(Kind::MessageBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, U8(u8"請輸入介於 1 和 240 之間的整數。"));
    EXPECT_EQ(box->type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(::GetFocus(), d->GetDlgItem(1002)->m_hWnd);
    DWORD a = 0, b = 0;
    // The selection from 0 to 3 covers all of "300", so that typing replaces the refused value.
    d->SendDlgItemMessage(1002, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 3u);

    // With the count back in range the same OK now saves every field and ends the dialog.
    d->SetDlgItemInt(1002, 42);
    QelCtlTest::Press(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(ran);
  EXPECT_EQ(dlg.m_inits, 1);
  EXPECT_EQ(dlg.m_name, "abc");
  EXPECT_EQ(dlg.m_count, 42);
  EXPECT_EQ(dlg.m_grid, 1);
  EXPECT_EQ(dlg.m_period, 2);
  EXPECT_EQ(dlg.m_kind, 0);
  EXPECT_EQ(dlg.m_code, "000001");
  EXPECT_EQ(dlg.m_list, 3);
  EXPECT_EQ(dlg.m_scroll, 75);
  EXPECT_EQ(dlg.m_slider, 15);
  // Closing must detach the dialog object and the bound control objects from their windows,
  // although the C++ objects live on.
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(dlg.m_spin.m_hWnd, nullptr);
  ASSERT_EQ(scope.Count(Kind::Dialog), 1);
  // The dialog is the first log entry although the message box closed before it: entries stand in
  // the order of opening, and the result is filled in later.
  EXPECT_EQ(scope.Log().front().id, 9001u);
  EXPECT_EQ(scope.Log().front().caption, U8(u8"樣本對話框"));
  EXPECT_EQ(scope.Log().front().result, IDOK);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 1);
}

namespace {

// The sample with the common controls bound to members of the program's.
class CCommonSampleDlg : public CSampleDlg {
public:
  // Hides the int m_list of the base class. The base exchange still uses its own int for list box
  // 1012, while this object is bound to control 1020.
  CListCtrl m_list;
  CTabCtrl m_tabs;
  int m_tab = 1;
  // The base exchange comes first, then the two bindings, since the tab calls below need m_tabs to
  // have its window.
  void DoDataExchange(CDataExchange* pDX) override {
    CSampleDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1020, m_list);
    DDX_Control(pDX, 1022, m_tabs);
    // Tabs are added on loading and only while there are none, so a repeated load does not add
    // them twice. They must exist before SetCurSel can select m_tab.
    if (!pDX->m_bSaveAndValidate && m_tabs.GetItemCount() == 0) {
      m_tabs.InsertItem(0, "A");
      m_tabs.InsertItem(1, "B");
    }
    if (pDX->m_bSaveAndValidate) m_tab = m_tabs.GetCurSel();
    else m_tabs.SetCurSel(m_tab);
  }
};

}  // namespace

TEST_F(DialogTest, SampleHoldsTheCommonControlsMadeThroughTheFactory) {
  CCommonSampleDlg dlg;
  Scope scope;
  scope.AnswerDialog(9001, [&](CWnd* w) {
    // The cast holds because the dialog handed to the callback is the program's own object, not a
    // temporary wrapper.
    auto* d = static_cast<CCommonSampleDlg*>(w);
    // Each control is the object its class's wrapper is, whoever made it.
    EXPECT_NE(dynamic_cast<CTreeCtrl*>(d->GetDlgItem(1021)), nullptr);
    EXPECT_NE(dynamic_cast<CDateTimeCtrl*>(d->GetDlgItem(1023)), nullptr);
    EXPECT_NE(dynamic_cast<CHotKeyCtrl*>(d->GetDlgItem(1024)), nullptr);
    EXPECT_NE(dynamic_cast<CRichEditCtrl*>(d->GetDlgItem(1025)), nullptr);
    EXPECT_NE(dynamic_cast<CEdit*>(d->GetDlgItem(1001)), nullptr);
    EXPECT_NE(dynamic_cast<CComboBox*>(d->GetDlgItem(1010)), nullptr);
    EXPECT_EQ(d->GetDlgItem(1020), &d->m_list);  // the program's object took the window
    EXPECT_EQ(d->m_tabs.GetCurSel(), 1);
    d->m_list.InsertColumn(0, "c", LVCFMT_LEFT, 50);
    EXPECT_EQ(d->m_list.InsertItem(0, "row"), 0);
    EXPECT_EQ(d->m_list.GetItemText(0, 0), "row");
    auto* hot = static_cast<CHotKeyCtrl*>(d->GetDlgItem(1024));
    hot->SetHotKey('A', HOTKEYF_CONTROL | HOTKEYF_ALT);
    // The key is in the low byte and the modifiers in the high byte: 'A' is 0x41 and Ctrl with Alt
    // is 6, which makes 0x0641.
    EXPECT_EQ(hot->GetHotKey(), static_cast<DWORD>(MAKEWORD('A', HOTKEYF_CONTROL | HOTKEYF_ALT)));
    d->m_tabs.SetCurSel(0);
    QelCtlTest::Press(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // Went in as 1, was changed to 0 by the callback, and came back through the save branch of
  // DoDataExchange.
  EXPECT_EQ(dlg.m_tab, 0);
  EXPECT_EQ(dlg.m_list.m_hWnd, nullptr);
}

TEST_F(DialogTest, ParseFailuresAndTooLongTextAreRefused) {
  CSampleDlg dlg;
  Scope scope;
  scope.AnswerDialog(9001, [&](CWnd* w) {
    auto* d = static_cast<CSampleDlg*>(w);
    struct Case { const char* count; const char8_t* message; };
    // The first two texts are no integers and fail in parsing. The last two parse but lie one step
    // outside either end of 1 to 240, so they fail in the range check with a different message.
    const Case cases[] = {
        {"", u8"請輸入一個整數。"},
        {"12x", u8"請輸入一個整數。"},
        {"0", u8"請輸入介於 1 和 240 之間的整數。"},
        {"241", u8"請輸入介於 1 和 240 之間的整數。"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.count);
      d->SetDlgItemText(1002, c.count);
      QelCtlTest::Press(d, IDOK);
      // The loop goes on using the same dialog, so a value that wrongly closed it must stop the
      // callback here.
      ASSERT_TRUE(::IsWindow(d->m_hWnd));
      EXPECT_EQ(scope.Last(Kind::MessageBox)->text, U8(c.message));
    }
    // Eleven characters where ten are allowed (the limit does not hold text set by the program).
    d->SetDlgItemText(1002, " 7 ");
    d->SetDlgItemText(1001, "abcdefghijk");
    QelCtlTest::Press(d, IDOK);
    ASSERT_TRUE(::IsWindow(d->m_hWnd));
    EXPECT_EQ(scope.Last(Kind::MessageBox)->text, U8(u8"請輸入不超過 10 個字元。"));
    EXPECT_EQ(::GetFocus(), d->GetDlgItem(1001)->m_hWnd);
    d->SetDlgItemText(1001, "abc");
    QelCtlTest::Press(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_count, 7);
  // Four refused counts and one name that is too long; the final OK shows no box.
  EXPECT_EQ(scope.Count(Kind::MessageBox), 5);
}

TEST_F(DialogTest, RealNumbersAndUnsignedFields) {
  // Derives from CDialog directly, so just two controls take part in the exchange and the lists of
  // the sample stay unfilled.
  struct CRealDlg : CDialog {
    CRealDlg() : CDialog(9001u) {}
    double m_rate = 0.01;
    UINT m_count = 3;
    void DoDataExchange(CDataExchange* pDX) override {
      // The rate is exchanged before the count, so a bad count is reported only once the rate is
      // accepted.
      DDX_Text(pDX, 1001, m_rate);
      DDV_MinMaxDouble(pDX, m_rate, 0.0, 1.5);
      DDX_Text(pDX, 1002, m_count);
    }
  } dlg;
  Scope scope;
  scope.AnswerDialog(9001, [&](CWnd* w) {
    // The number is shown in its short form, with no trailing zeros or rounding noise.
    EXPECT_EQ(TextOf(w->GetDlgItem(1001)->m_hWnd), "0.01");
    w->SetDlgItemText(1001, "2.5");
    QelCtlTest::Press(w, IDOK);
    EXPECT_EQ(scope.Last(Kind::MessageBox)->text, U8(u8"請輸入介於 0 和 1.5 之間的數字。"));
    w->SetDlgItemText(1001, "abc");
    QelCtlTest::Press(w, IDOK);
    EXPECT_EQ(scope.Last(Kind::MessageBox)->text, U8(u8"請輸入一個數字。"));
    // Valid despite the blanks, so the failure that follows comes from the "-4" in the unsigned
    // field.
    w->SetDlgItemText(1001, " 1.25 ");
    w->SetDlgItemText(1002, "-4");
    QelCtlTest::Press(w, IDOK);
    EXPECT_EQ(scope.Last(Kind::MessageBox)->text, U8(u8"請輸入一個正整數。"));
    // Above 2147483647 but within 32 unsigned bits, so a parser that went through a signed int
    // would not bring it back.
    w->SetDlgItemText(1002, "4000000000");
    QelCtlTest::Press(w, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_DOUBLE_EQ(dlg.m_rate, 1.25);
  EXPECT_EQ(dlg.m_count, 4000000000u);
}

TEST_F(DialogTest, EnterAndEscapeAsThePlatformTreatsThem) {
  struct Case {
    const char* what;
    // Pressed in order. Cases whose first key must leave the dialog open add Escape to end it, and
    // so expect IDCANCEL.
    std::vector<UINT> keys;
    int focusId;
    INT_PTR result;
    // Expected clicks on button 1018. It tells Enter on that button, which counts 1, from Enter
    // that reached something else.
    int applies;
  };
  const Case cases[] = {
      {"Enter in an edit presses the default button", {VK_RETURN}, 1001, IDOK, 0},
      {"Escape cancels", {VK_ESCAPE}, 1001, IDCANCEL, 0},
      {"Enter on another push button presses that one", {VK_RETURN, VK_ESCAPE}, 1018, IDCANCEL, 1},
      {"Enter in a multi-line edit that wants it is a new line", {VK_RETURN, VK_ESCAPE}, 1005, IDCANCEL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSampleDlg dlg;
    Scope scope;
    std::string notes;
    scope.AnswerDialog(9001, [&](CWnd* w) {
      auto* d = static_cast<CSampleDlg*>(w);
      d->GotoDlgCtrl(d->GetDlgItem(c.focusId));
      ASSERT_EQ(::GetFocus(), d->GetDlgItem(c.focusId)->m_hWnd);
      // Selects all of the notes, so a new line typed there replaces whatever they hold and the
      // text becomes exactly "\r\n".
      d->SendDlgItemMessage(1005, EM_SETSEL, 0, -1);
      for (UINT vk : c.keys) {
        // Read before Escape is sent, because that key closes the dialog.
        if (vk == VK_ESCAPE) notes = TextOf(d->GetDlgItem(1005)->m_hWnd);
        // An ended dialog is hidden before its window is destroyed, so a hidden window means that
        // an earlier key has already closed it.
        if (::IsWindow(d->m_hWnd) && !::IsWindowVisible(d->m_hWnd)) break;
        QelCtlTest::Key(d, vk);
      }
    });
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(dlg.m_applies, c.applies);
    if (c.focusId == 1005) {
      EXPECT_EQ(notes, "\r\n");
    }
  }

  // The close box asks for Cancel.
  CSampleDlg dlg;
  Scope scope;
  scope.AnswerDialog(9001, [&](CWnd* w) {
    w->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    QelTest::Pump();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // IDCANCEL alone proves little, since a dialog that nobody answers ends with it too. This shows
  // that the close command itself ended the dialog.
  EXPECT_FALSE(scope.Log().front().leftOpen);
}

TEST_F(DialogTest, TabArrowsAndMnemonicsFollowTheTemplate) {
  CSampleDlg dlg;
  Scope scope;
  std::vector<int> order, back;
  scope.AnswerDialog(9001, [&](CWnd* w) {
    auto* d = static_cast<CSampleDlg*>(w);
    // The first tab stop has the focus, its text selected.
    EXPECT_EQ(IdOf(::GetFocus()), 1001);
    // Thirteen steps from 1001 reach the last stop, the Cancel button with id 2. One more would
    // start the round again.
    for (int i = 0; i < 13; ++i) {
      QelCtlTest::Key(d, VK_TAB);
      order.push_back(IdOf(::GetFocus()));
    }
    // Starts from Cancel, where the forward walk ended, so the first step back reaches OK.
    for (int i = 0; i < 3; ++i) {
      QelCtlTest::Key(d, VK_TAB, Qt::ShiftModifier);
      back.push_back(IdOf(::GetFocus()));
    }
    // A disabled control is passed over.
    d->GetDlgItem(1004)->EnableWindow(FALSE);
    // From 1002 the next stop would be 1004; with that one disabled the focus must land on 1005.
    d->GotoDlgCtrl(d->GetDlgItem(1002));
    QelCtlTest::Key(d, VK_TAB);
    EXPECT_EQ(IdOf(::GetFocus()), 1005);
    // Arrows move within the radio group and check the button they reach, round the group.
    d->GotoDlgCtrl(d->GetDlgItem(1008));
    QelCtlTest::Key(d, VK_RIGHT);
    EXPECT_EQ(IdOf(::GetFocus()), 1009);
    EXPECT_EQ(d->IsDlgButtonChecked(1009), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(d->IsDlgButtonChecked(1008), 0u);
    // 1009 is the last button of the group, so the arrow wraps to 1007 and checks it. The next
    // check relies on that: Tab from 1006 must enter the group at 1007.
    QelCtlTest::Key(d, VK_RIGHT);
    EXPECT_EQ(IdOf(::GetFocus()), 1007);
    // Tab into the group goes to its checked button only.
    d->GotoDlgCtrl(d->GetDlgItem(1006));
    QelCtlTest::Key(d, VK_TAB);
    EXPECT_EQ(IdOf(::GetFocus()), 1007);
    // Alt+letter: a check box is clicked; a label gives the focus to the control after it.
    QelCtlTest::Key(d, 'G', Qt::AltModifier);
    EXPECT_EQ(d->IsDlgButtonChecked(1006), static_cast<UINT>(BST_CHECKED));
    QelCtlTest::Key(d, 'N', Qt::AltModifier);
    EXPECT_EQ(IdOf(::GetFocus()), 1001);
    QelCtlTest::Press(d, IDCANCEL);
  });
  dlg.DoModal();
  // The spin, scroll bar, progress bar, picture, line and group box are no tab stops; the radio
  // group is entered at its checked button; the drop-down combo box through its edit.
  EXPECT_EQ(order, (std::vector<int>{1002, 1004, 1005, 1019, 1006, 1008, 1010, 1011, 1012, 1014, 1018, 1, 2}));
  EXPECT_EQ(back, (std::vector<int>{1, 1018, 1014}));
}

namespace {

// Bound to control 1019 by CColourDlg. It answers the colour request about itself when the
// dialog's handler passes the request on.
class CColourLabel : public CEdit {
public:
  int m_calls = 0;
  // Starts at a value that is no CTLCOLOR kind, so the test cannot pass unless CtlColor has really
  // been called.
  UINT m_kind = 99;
  // Owned by the control object and lent out by CtlColor at each request. It must live as long as
  // the control can be painted, so a local brush would not do.
  CBrush m_brush{RGB(0, 128, 0)};
  HBRUSH CtlColor(CDC* dc, UINT kind) {
    ++m_calls;
    m_kind = kind;
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkMode(TRANSPARENT);
    return m_brush;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CColourLabel, CEdit)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CColourDlg : public CSampleDlg {
public:
  // One pair of control id and CTLCOLOR kind for each request, kept in the dialog object so that
  // it can be examined after the dialog has closed.
  std::vector<std::pair<int, UINT>> m_asked;
  CBrush m_back{RGB(200, 0, 0)};
  CColourLabel m_label;
  void DoDataExchange(CDataExchange* pDX) override {
    CSampleDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1019, m_label);
  }
  // Gets the requests first. It colours 1001 itself and hands the others to the base class, which
  // offers them to the control; without the base call the label's CtlColor would not be reached.
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    m_asked.emplace_back(wnd->GetDlgCtrlID(), kind);
    if (wnd->GetDlgCtrlID() == 1001) {
      // The brush fills the field, while this colour goes behind the characters. Both must match,
      // or the text would stand on patches of another colour.
      dc->SetBkColor(RGB(200, 0, 0));
      return m_back;
    }
    return CDialog::OnCtlColor(dc, wnd, kind);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CColourDlg, CSampleDlg)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

QRgb PixelAt(HWND dlg, HWND ctl, int dx, int dy) {
  QImage img = QelTest::RenderWindow(dlg);
  RECT r;
  GetWindowRect(ctl, &r);
  POINT p{r.left, r.top};
  ScreenToClient(dlg, &p);
  return img.pixel(p.x + dx, p.y + dy);
}

}  // namespace

TEST_F(DialogTest, ColoursComeFromTheDialogThenFromTheControlItself) {
  CColourDlg dlg;
  Scope scope;
  scope.AnswerDialog(9001, [&](CWnd* w) {
    auto* d = static_cast<CColourDlg*>(w);
    QelTest::Pump();
    // Four pixels in from the corner gets past the border and onto the background.
    QRgb edit = PixelAt(d->m_hWnd, d->GetDlgItem(1001)->m_hWnd, 4, 4);
    EXPECT_EQ(qRed(edit), 200);
    EXPECT_EQ(qGreen(edit), 0);
    QRgb label = PixelAt(d->m_hWnd, d->GetDlgItem(1019)->m_hWnd, 4, 4);
    EXPECT_EQ(qGreen(label), 128);
    EXPECT_GT(d->m_label.m_calls, 0);
    EXPECT_EQ(d->m_label.m_kind, static_cast<UINT>(CTLCOLOR_STATIC));  // a read-only edit
    QelCtlTest::Press(d, IDCANCEL);
  });
  dlg.DoModal();
  bool editAsked = false, checkAsked = false, dialogAsked = false;
  for (auto [id, kind] : dlg.m_asked) {
    editAsked |= id == 1001 && kind == CTLCOLOR_EDIT;
    // A check box asks with the static kind, not the button kind.
    checkAsked |= id == 1006 && kind == CTLCOLOR_STATIC;
    dialogAsked |= kind == CTLCOLOR_DLG;
  }
  EXPECT_TRUE(editAsked);
  EXPECT_TRUE(checkAsked);
  EXPECT_TRUE(dialogAsked);
}

TEST_F(DialogTest, TemplateUnitsFollowTheTemplateFont) {
  DWORD size = 0;
  // The byte size comes back along with the template, and the parser needs it to know where the
  // data ends.
  LPCDLGTEMPLATE tpl = QelLoadDialogTemplate(AfxGetResourceHandle(), MAKEINTRESOURCE(9001), &size);
  ASSERT_NE(tpl, nullptr);
  QelDlgTemplateInfo t;
  ASSERT_TRUE(QelParseDialogTemplate(tpl, size, &t));
  EXPECT_EQ(t.caption, B5(u8"樣本對話框"));
  EXPECT_EQ(t.face, B5(u8"新細明體"));
  EXPECT_EQ(t.pointSize, 9);
  EXPECT_TRUE(t.style & DS_SETFONT);
  ASSERT_EQ(t.items.size(), 31u);
  EXPECT_EQ(t.items[25].className, "SysListView32");
  EXPECT_EQ(t.items[1].className, "Edit");
  EXPECT_EQ(t.items[1].id, 1001u);
  // Compares just the named bits, so other style bits may be set without failing the test.
  EXPECT_EQ(t.items[1].style & (WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL),
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL);
  EXPECT_EQ(t.items[4].className, "msctls_updown32");
  // The 16-bit form of -1, the usual id of a label that the program does not address.
  EXPECT_EQ(t.items[0].id, 0xFFFFu);
  EXPECT_EQ(t.items[0].text, B5(u8"名稱(&N):"));
  // A picture is named by its resource number.
  EXPECT_EQ(t.items[19].text, "#120");
  // A malformed template is refused, not read past its end.
  EXPECT_FALSE(QelParseDialogTemplate(tpl, 30, &t));

  // Says whether the font was made for the caller. It is deleted only then, and after the
  // measuring, which still needs it.
  bool owned = false;
  HFONT font = QelDialogFont(t, &owned);
  SIZE base = QelDialogBaseUnits(font);
  if (owned) DeleteObject(font);
  EXPECT_GT(base.cx, 3);
  EXPECT_GT(base.cy, 10);

  CSampleDlg dlg;
  ASSERT_TRUE(dlg.Create(9001u, nullptr));
  EXPECT_EQ(dlg.m_inits, 1);
  EXPECT_FALSE(dlg.IsWindowVisible());  // the template does not show it
  // The place of control 1001 in dialog units: 100 wide and 12 high.
  RECT want{50, 7, 150, 19};
  dlg.MapDialogRect(&want);
  // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
  // height, rounded to the nearest pixel. With a base of 6 by 12, 50 becomes 75 and 19 becomes 29
  // (28.5 rounded up).
  EXPECT_EQ(want.left, MulDiv(50, base.cx, 4));
  EXPECT_EQ(want.bottom, MulDiv(19, base.cy, 8));
  RECT got;
  dlg.GetDlgItem(1001)->GetWindowRect(&got);
  dlg.ScreenToClient(&got);
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.right, want.right);
  EXPECT_EQ(got.bottom, want.bottom);
  RECT client;
  dlg.GetClientRect(&client);
  // The template's 420 by 200 units are the client area; caption and frame come on top of that.
  EXPECT_EQ(client.right, MulDiv(420, base.cx, 4));
  EXPECT_EQ(client.bottom, MulDiv(200, base.cy, 8));
  // A drop-down box is as high as its field; its template height is that of the list down.
  RECT combo, dropped;
  dlg.GetDlgItem(1010)->GetWindowRect(&combo);
  dlg.GetDlgItem(1010)->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_LT(combo.bottom - combo.top, MulDiv(20, base.cy, 8));
  EXPECT_EQ(dropped.bottom - dropped.top, MulDiv(80, base.cy, 8));
  // The picture static took its bitmap's size.
  RECT pic;
  dlg.GetDlgItem(1016)->GetWindowRect(&pic);
  EXPECT_EQ(pic.right - pic.left, 16);
  EXPECT_EQ(pic.bottom - pic.top, 8);
  // Made with Create, not DoModal, so nothing else closes this dialog and the test has to.
  EXPECT_TRUE(dlg.DestroyWindow());
}

namespace {
// A bare dialog procedure without a CDialog. The last argument of DialogBoxParamA arrives as l
// with WM_INITDIALOG and is used as the text for 1001. FALSE leaves a message to the default
// handling.
INT_PTR CALLBACK_RawProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_INITDIALOG) {
    SetDlgItemText(h, 1001, reinterpret_cast<LPCSTR>(l));
    return TRUE;
  }
  if (msg == WM_COMMAND && LOWORD(w) == IDOK) {
    // Ends with 7 instead of IDOK, so the caller can tell that the value really came from here.
    EndDialog(h, 7);
    return TRUE;
  }
  return FALSE;
}
// A box on the screen (no test hook) names its buttons in the program's language, not Qt's
// English; the button pressed gives its code.
TEST(MessageBoxOnScreen, ButtonsSpeakTheProgramsLanguage) {
  EnsureQApp();
  struct Case {
    UINT type;
    std::vector<std::u8string> texts;
  } cases[] = {
      {MB_OK, {u8"確定"}},
      {MB_OKCANCEL, {u8"確定", u8"取消"}},
      {MB_YESNOCANCEL, {u8"是(&Y)", u8"否(&N)", u8"取消"}},
      {MB_ABORTRETRYIGNORE, {u8"中止(&A)", u8"重試(&R)", u8"略過(&I)"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    // MessageBoxA blocks until the box closes, so the work is queued first and runs inside the
    // box's own event loop.
    QTimer::singleShot(0, [&] {
      // A box without an owner is not modal to the other windows: found among the top levels.
      QMessageBox* box = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
      ASSERT_NE(nullptr, box);
      QAbstractButton* last = nullptr;
      for (QAbstractButton* b : box->buttons()) {
        seen.push_back(b->text().toStdString());
        last = b;
      }
      // Any button will do to end the box. Which one is last depends on the button layout, so the
      // test just requires a result other than 0.
      if (last) last->click();
    });
    const int r = MessageBoxA(nullptr, "x", "t", c.type);
    std::vector<std::string> want;
    for (const auto& t : c.texts) want.emplace_back(reinterpret_cast<const char*>(t.c_str()));
    // Both lists are sorted because the order of the buttons varies with the platform's layout;
    // only the wording is compared.
    std::sort(seen.begin(), seen.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, seen) << c.type;
    EXPECT_NE(0, r);
  }
}

}  // namespace

TEST_F(DialogTest, PlatformDialogCallsWithADialogProcedure) {
  Scope scope;
  std::string seen;
  scope.AnswerDialog(9001, [&](CWnd* w) {
    seen = TextOf(::GetDlgItem(w->m_hWnd, 1001));
    EXPECT_EQ(GetDlgItemInt(w->m_hWnd, 1002, nullptr, TRUE), 0u);
    // The value travels as UINT, and the TRUE makes it be written with its sign, as "-12".
    SetDlgItemInt(w->m_hWnd, 1002, static_cast<UINT>(-12), TRUE);
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(w->m_hWnd, 1002, &ok, TRUE)), -12);
    EXPECT_TRUE(ok);
    // Read as unsigned, the "-12" still in the field is no number, so the success flag must turn
    // FALSE.
    GetDlgItemInt(w->m_hWnd, 1002, &ok, FALSE);
    EXPECT_FALSE(ok);
    // Enter presses the default button, which sends IDOK to the procedure and makes the call
    // return 7.
    QelCtlTest::Key(w, VK_RETURN);
  });
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCE(9001), nullptr, &CALLBACK_RawProc,
                            reinterpret_cast<LPARAM>("hello")),
            7);
  EXPECT_EQ(seen, "hello");
  // No template has this number, so the call fails with -1 and no dialog opens.
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCE(4242), nullptr, &CALLBACK_RawProc, 0), -1);
}

TEST_F(DialogTest, UnansweredDialogsAndBoxesGetTheirDefaults) {
  Scope scope;
  CSampleDlg dlg;
  // With no answer registered the dialog still starts, as m_inits shows, and is then cancelled.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_inits, 1);
  EXPECT_FALSE(scope.Log().front().answered);
  // The default for a box is its default button, here the second one, No.
  EXPECT_EQ(MessageBoxA(nullptr, B5(u8"確定嗎?").c_str(), "t", MB_YESNO | MB_DEFBUTTON2), IDNO);
  // Matches boxes whose text contains the given words and is good for one use, so the third box
  // falls back to No.
  scope.AnswerBox(u8"確定", IDYES, 1);
  EXPECT_EQ(MessageBoxA(nullptr, B5(u8"確定嗎?").c_str(), "t", MB_YESNO | MB_DEFBUTTON2), IDYES);
  EXPECT_EQ(MessageBoxA(nullptr, B5(u8"確定嗎?").c_str(), "t", MB_YESNO | MB_DEFBUTTON2), IDNO);
  scope.AnswerNextBox(IDRETRY);
  EXPECT_EQ(MessageBoxA(nullptr, "x", "t", MB_RETRYCANCEL), IDRETRY);
  ASSERT_EQ(scope.Count(Kind::MessageBox), 4);
  // Entry 0 is the dialog, so the boxes begin at 1, and entry 2 is the one that was answered with
  // Yes.
  EXPECT_EQ(scope.Log()[1].text, U8(u8"確定嗎?"));
  EXPECT_EQ(scope.Log()[2].result, IDYES);
  EXPECT_TRUE(scope.Log()[2].answered);

  // A dialog that ends itself while it starts never reaches the test's answer.
  struct CQuits : CSampleDlg {
    BOOL OnInitDialog() override {
      CSampleDlg::OnInitDialog();
      // Ends the dialog before its message loop has begun; DoModal must still return this value.
      EndDialog(55);
      return TRUE;
    }
  } quits;
  bool asked = false;
  scope.AnswerDialog(9001, [&](CWnd*) { asked = true; });
  EXPECT_EQ(quits.DoModal(), 55);
  EXPECT_FALSE(asked);
}

// A template made in code reads back as written (items on their boundaries), and its text dialog
// shows the texts given and hands back what OK found; Cancel leaves them.
TEST_F(DialogTest, TemplatesMadeInCodeAndTheirTextDialog) {
  // Each row gives style, position and size in dialog units, id, window class number and text.
  // Class 0x80 is a button, 0x81 an edit and 0x82 a static, as the class names read back below
  // confirm.
  const std::vector<unsigned char> tpl =
      QelMakeDialogTemplate(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 120, 60, u"樣本", u"宋體", 9,
                            {{0, 4, 4, 40, 10, 0xFFFF, 0x82, u"帳號"},
                             {WS_BORDER | ES_AUTOHSCROLL, 50, 4, 60, 12, 1001, 0x81, u""},
                             {WS_BORDER | ES_PASSWORD, 50, 20, 60, 12, 1002, 0x81, u"x"},
                             {BS_DEFPUSHBUTTON, 10, 40, 40, 14, IDOK, 0x80, u"確定"}});
  QelDlgTemplateInfo t;
  ASSERT_TRUE(QelParseDialogTemplate(tpl.data(), tpl.size(), &t));
  EXPECT_EQ(t.caption, B5(u8"樣本"));
  EXPECT_EQ(t.face, B5(u8"宋體"));
  // The flag was not among the styles given; naming a font adds it. In the same way the button
  // below has WS_CHILD without asking for it.
  EXPECT_TRUE(t.style & DS_SETFONT);
  ASSERT_EQ(4u, t.items.size());
  EXPECT_EQ("Static", t.items[0].className);
  EXPECT_EQ(B5(u8"帳號"), t.items[0].text);
  EXPECT_EQ(1002u, t.items[2].id);
  EXPECT_EQ("x", t.items[2].text);
  EXPECT_TRUE(t.items[2].style & ES_PASSWORD);
  EXPECT_TRUE(t.items[3].style & WS_CHILD);
  EXPECT_EQ(120, t.cx);

  for (int button : {IDOK, IDCANCEL}) {
    Scope scope;
    std::string shown;
    // Found by caption, because a template held in memory has no resource number to register an
    // answer under.
    scope.AnswerDialogCaption(u8"樣本", [&](CWnd* w) {
      shown = TextOf(::GetDlgItem(w->m_hWnd, 1001));
      ::SetDlgItemText(w->m_hWnd, 1001, "typed");
      ::SetDlgItemText(w->m_hWnd, 1002, "secret");
      // Sent as a command instead of a click, since the template has no Cancel button to press.
      w->SendMessage(WM_COMMAND, button, 0);
    });
    std::string login = "given", password;
    // The strings are both input and output, so they must outlive the call: "given" is shown
    // first, and OK writes the typed texts back through the pointers.
    EXPECT_EQ(button, QelRunTextDialog(tpl, nullptr, {{1001, &login}, {1002, &password}}));
    EXPECT_EQ("given", shown);
    EXPECT_EQ(button == IDOK ? "typed" : "given", login);
    EXPECT_EQ(button == IDOK ? "secret" : "", password);
  }
}
