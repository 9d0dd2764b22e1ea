// Property sheets: pages in the order added, made when first shown, the checks of every page made
// so far before any page's OK, the page that fails coming up, page changes refused by a check,
// Cancel, Apply, the start page, and keys.
#include <string>
#include <vector>

#include "platform/ctl/ctl.h"
#include "tests/platform_ctl_dlg/ctlfixture.h"

using QelCtlTest::Kind;
using QelCtlTest::Scope;

namespace {

// A page of template 910n holding a number (1..240) and a flag, and a log of its events.
class CNumberPage : public CPropertyPage {
public:
  CNumberPage(int n, std::vector<std::string>* log)
      : CPropertyPage(static_cast<UINT>(9100 + n)), m_n(n), m_log(log) {}
  int m_value = 10;
  int m_flag = 0;
  int m_n;
  std::vector<std::string>* m_log;

  void Note(const char* what) { m_log->push_back(std::to_string(m_n) + what); }
  BOOL OnInitDialog() override {
    Note(":init");
    return CPropertyPage::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1001 + m_n * 100, m_value);
    DDV_MinMaxInt(pDX, m_value, 1, 240);
    DDX_Check(pDX, 1002 + m_n * 100, m_flag);
  }
  BOOL OnSetActive() override {
    Note(":active");
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    Note(":kill");
    return CPropertyPage::OnKillActive();
  }
  void OnOK() override {
    Note(":ok");
    CPropertyPage::OnOK();
  }
  void OnCancel() override {
    Note(":cancel");
    CPropertyPage::OnCancel();
  }
  int Edit() const { return 1001 + m_n * 100; }
};

class PropSheetTest : public CtlTest {};

}  // namespace

TEST_F(PropSheetTest, OkChecksEveryMadePageBeforeAnyPageTakesItsValues) {
  std::vector<std::string> log;
  CNumberPage p1(1, &log), p2(2, &log), p3(3, &log);
  CPropertySheet sheet(B5(u8"系統設置").c_str());
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  sheet.AddPage(&p3);
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  Scope scope;
  scope.AnswerDialogCaption(u8"系統設置", [&](CWnd* w) {
    auto* s = static_cast<CPropertySheet*>(w);
    EXPECT_EQ(s->GetPageCount(), 3);
    EXPECT_EQ(s->GetActiveIndex(), 0);
    EXPECT_EQ(::GetDlgItem(s->m_hWnd, ID_APPLY_NOW), nullptr);  // no Apply button
    ASSERT_NE(::GetDlgItem(s->m_hWnd, IDOK), nullptr);
    // The first control of the start page has the focus.
    EXPECT_EQ(::GetFocus(), p1.GetDlgItem(p1.Edit())->m_hWnd);
    p1.SetDlgItemInt(p1.Edit(), 11);
    ASSERT_TRUE(s->SetActivePage(1));
    p2.SetDlgItemInt(p2.Edit(), 22);
    p2.CheckDlgButton(p2.Edit() + 1, BST_CHECKED);
    ASSERT_TRUE(s->SetActivePage(2));
    p3.SetDlgItemInt(p3.Edit(), 999);  // out of range
    EXPECT_FALSE(s->SetActivePage(0));  // leaving page 3 is refused by its check
    EXPECT_EQ(s->GetActiveIndex(), 2);
    EXPECT_EQ(scope.Count(Kind::MessageBox), 1);
    log.clear();
    // OK on the sheet: page 3's check fails, the sheet stays open on page 3, no page's OK ran.
    QelCtlTest::Press(s, IDOK);
    EXPECT_TRUE(::IsWindow(s->m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(s->m_hWnd));
    EXPECT_EQ(s->GetActiveIndex(), 2);
    EXPECT_EQ(scope.Count(Kind::MessageBox), 2);
    EXPECT_EQ(scope.Last(Kind::MessageBox)->text, U8(u8"請輸入介於 1 和 240 之間的整數。"));
    EXPECT_EQ(log, (std::vector<std::string>{"3:kill"}));
    EXPECT_EQ(::GetFocus(), p3.GetDlgItem(p3.Edit())->m_hWnd);
    // Corrected, Enter is the sheet's OK: every page is checked, then every page's OK in order.
    p3.SetDlgItemInt(p3.Edit(), 33);
    log.clear();
    QelCtlTest::Key(s, VK_RETURN);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(log, (std::vector<std::string>{"3:kill", "1:kill", "2:kill", "1:ok", "2:ok", "3:ok"}));
  EXPECT_EQ(p1.m_value, 11);
  EXPECT_EQ(p2.m_value, 22);
  EXPECT_EQ(p2.m_flag, 1);
  EXPECT_EQ(p3.m_value, 33);
  EXPECT_EQ(sheet.m_hWnd, nullptr);
  EXPECT_EQ(p1.m_hWnd, nullptr);
}

TEST_F(PropSheetTest, AFailingPageThatIsNotShownComesUpAsItIs) {
  std::vector<std::string> log;
  CNumberPage p1(1, &log), p2(2, &log);
  CPropertySheet sheet(B5(u8"設置").c_str());
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  Scope scope;
  scope.AnswerDialogCaption(u8"設置", [&](CWnd* w) {
    auto* s = static_cast<CPropertySheet*>(w);
    s->SetActivePage(1);
    s->SetActivePage(0);
    // Page 2's field becomes invalid behind its back (a page's own code may do this).
    p2.SetDlgItemText(p2.Edit(), "");
    log.clear();
    QelCtlTest::Press(s, IDOK);
    EXPECT_TRUE(::IsWindow(s->m_hWnd));
    EXPECT_EQ(s->GetActiveIndex(), 1);
    EXPECT_TRUE(p2.IsWindowVisible());
    EXPECT_FALSE(p1.IsWindowVisible());
    EXPECT_EQ(TextOf(p2.GetDlgItem(p2.Edit())->m_hWnd), "");  // not written back over
    EXPECT_EQ(scope.Last(Kind::MessageBox)->text, U8(u8"請輸入一個整數。"));
    EXPECT_EQ(log, (std::vector<std::string>{"1:kill", "2:kill"}));
    QelCtlTest::Press(s, IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // Cancel: no page's OK; each page made is reset.
  EXPECT_EQ(log, (std::vector<std::string>{"1:kill", "2:kill", "1:cancel", "2:cancel"}));
  EXPECT_EQ(p2.m_value, 10);
}

TEST_F(PropSheetTest, PagesNeverShownAreNeverMadeNorAsked) {
  std::vector<std::string> log;
  CNumberPage p1(1, &log), p2(2, &log), p3(3, &log);
  CPropertySheet sheet(B5(u8"設置").c_str(), nullptr, 1);
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  sheet.AddPage(&p3);
  Scope scope;
  scope.AnswerDialogCaption(u8"設置", [&](CWnd* w) {
    auto* s = static_cast<CPropertySheet*>(w);
    EXPECT_EQ(s->GetActiveIndex(), 1);
    EXPECT_EQ(p1.m_hWnd, nullptr);
    EXPECT_EQ(p3.m_hWnd, nullptr);
    // The tabs of the tab control are the templates' captions.
    CTabCtrl* tabs = s->GetTabControl();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetItemCount(), 3);
    char text[32] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(tabs->GetItem(2, &item));
    EXPECT_EQ(std::string(text), B5(u8"頁3"));
    EXPECT_EQ(tabs->GetCurSel(), 1);
    QelCtlTest::Press(s, IDOK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(log, (std::vector<std::string>{"2:init", "2:active", "2:kill", "2:ok"}));
  EXPECT_EQ(p1.m_value, 10);
}

TEST_F(PropSheetTest, ApplyModifiedPagesAndPageKeys) {
  std::vector<std::string> log;
  CNumberPage p1(1, &log), p2(2, &log);
  CPropertySheet sheet(B5(u8"設置").c_str());
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  Scope scope;
  scope.AnswerDialogCaption(u8"設置", [&](CWnd* w) {
    auto* s = static_cast<CPropertySheet*>(w);
    HWND apply = ::GetDlgItem(s->m_hWnd, ID_APPLY_NOW);
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(::IsWindowEnabled(apply));
    p1.SetModified(TRUE);
    EXPECT_TRUE(::IsWindowEnabled(apply));
    p1.SetDlgItemInt(p1.Edit(), 77);
    log.clear();
    QelCtlTest::Press(s, ID_APPLY_NOW);
    EXPECT_TRUE(::IsWindowVisible(s->m_hWnd));
    EXPECT_EQ(p1.m_value, 77);
    EXPECT_FALSE(::IsWindowEnabled(apply));
    EXPECT_EQ(log, (std::vector<std::string>{"1:kill", "1:ok"}));
    // Ctrl+Tab goes to the next page, Ctrl+Shift+Tab back.
    QelCtlTest::Key(s, VK_TAB, Qt::ControlModifier);
    EXPECT_EQ(s->GetActiveIndex(), 1);
    QelCtlTest::Key(s, VK_TAB, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(s->GetActiveIndex(), 0);
    // Escape is the sheet's Cancel.
    QelCtlTest::Key(s, VK_ESCAPE);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(p1.m_value, 77);  // applied before the sheet was cancelled
}

TEST_F(PropSheetTest, AClickOnATabAsksTheCurrentPageFirst) {
  std::vector<std::string> log;
  CNumberPage p1(1, &log), p2(2, &log);
  CPropertySheet sheet(B5(u8"設置").c_str());
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  Scope scope;
  scope.AnswerDialogCaption(u8"設置", [&](CWnd* w) {
    auto* s = static_cast<CPropertySheet*>(w);
    CTabCtrl* tabs = s->GetTabControl();
    ASSERT_NE(tabs, nullptr);
    RECT second{}, first{};
    ASSERT_TRUE(tabs->GetItemRect(1, &second));
    ASSERT_TRUE(tabs->GetItemRect(0, &first));
    QelTest::Click(tabs->m_hWnd, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
    EXPECT_EQ(s->GetActiveIndex(), 1);
    EXPECT_TRUE(p2.IsWindowVisible());
    // Page 2 refuses to be left: its tab stays chosen.
    p2.SetDlgItemInt(p2.Edit(), 999);
    QelTest::Click(tabs->m_hWnd, (first.left + first.right) / 2, (first.top + first.bottom) / 2);
    EXPECT_EQ(s->GetActiveIndex(), 1);
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_FALSE(p1.IsWindowVisible());
    p2.SetDlgItemInt(p2.Edit(), 20);
    QelTest::Click(tabs->m_hWnd, (first.left + first.right) / 2, (first.top + first.bottom) / 2);
    EXPECT_EQ(s->GetActiveIndex(), 0);
    EXPECT_EQ(tabs->GetCurSel(), 0);
    // A page removed takes its tab with it.
    s->RemovePage(1);
    EXPECT_EQ(tabs->GetItemCount(), 1);
    QelCtlTest::Press(s, IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}
