// The add-in's modal dialogs over a recording host: the base's host filter and waiting state, the
// password dialogs (what is captured, what is sent, when they end), the notice box (size, modes,
// the stored "do not show again" choice, links).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "addin/core/addinapp.h"
#include "addin/core/config.h"
#include "addin/core/ggqqdata.h"
#include "addin/core/modaldlg.h"
#include "addin/core/pwddlgs.h"
#include "addin/pages/noticedlg.h"
#include "addin/res/dialogs.h"
#include "platform/ctl/ctlimpl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "tests/addin/fakehost.h"
#include "tests/common/testfolders.h"
#include "tests/platform_wnd/testapp.h"

namespace {

using QelCtlTest::Scope;

// A host that may take messages itself.
class DialogPort : public FakePort {
 public:
  UINT filtered = 0;   // a message the host handles
  LRESULT filterResult = 0;
  // Returning 0 lets the dialog handle the message itself; 1 means it is taken and *result is the
  // reply. A filtered value of 0 switches the filter off, so message 0 can't be filtered.
  int FilterMessage(HWND, UINT m, WPARAM, LPARAM, LRESULT* result) override {
    if (!filtered || m != filtered) return 0;
    *result = filterResult;
    return 1;
  }
  // A 1306 answer whose field 1213 is the text given; its handle.
  WPARAM Answer1306(const char* f1213) { return QueueAnswer(1306, {{{1213, f1213}}}); }
};

// The literals are GBK, while the controls hold text in the display encoding, so the text is
// converted on the way in.
void SetEditText(CWnd* d, int id, const char* gb) {
  d->GetDlgItem(id)->SetWindowText(QelGbToDisplay(gb).c_str());
}

// Runs real modal dialogs against a DialogPort. DoModal blocks, so a test first registers a
// handler with Scope::AnswerDialog; the handler does the typing and pressing while the dialog is
// open and keeps in locals whatever can be read only then.
class DialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureQApp();
    TheApp().InitInstance();
  }
  void SetUp() override {
    TheAddin()->Initialize(&port);
    binding.Attach(&port);
  }
  // The global add-in must let go of the port here, before the fixture and its port member are
  // destroyed.
  void TearDown() override { TheAddin()->Initialize(nullptr); }
  // The jobs sent with function 1306.
  std::vector<FakeJob*> Sent1306() {
    std::vector<FakeJob*> out;
    for (auto& j : port.jobs)
      if (j->function == 1306) out.push_back(j.get());
    return out;
  }
  // Declared before binding, so it is destroyed after it and the binding never outlives the port
  // it is attached to.
  DialogPort port;
  CAddinPortRef binding;
};

TEST_F(DialogsTest, ModalBaseOffersMessagesToTheHostFirstAndSharesItsWait) {
  // Held by pointer so that the test can destroy the dialog after DoModal and look at the port's
  // busy state afterwards.
  auto dlg = std::make_unique<CAddinModalDlg>(kDlgNormalPwd, binding, nullptr);
  Scope scope;
  LRESULT got = 0;
  int busyDuring = -1;
  scope.AnswerDialog(kDlgNormalPwd, [&](CWnd* d) {
    // The filter is on for this single message only; otherwise the host could take others that the
    // dialog needs. The reply 1234 can then have come only from the host.
    port.filtered = WM_USER + 77;
    port.filterResult = 1234;
    got = d->SendMessage(WM_USER + 77, 0, 0);
    port.filtered = 0;
    auto* m = static_cast<CAddinModalDlg*>(d);
    // Two waits with no matching end: the port must be told once that it is busy, and nothing in
    // this handler gives that back before the dialog goes.
    m->BeginWait();
    m->BeginWait();
    busyDuring = port.busy;
    QelCtlTest::Press(d, IDCANCEL);
  });
  EXPECT_EQ(dlg->DoModal(), IDCANCEL);
  EXPECT_EQ(got, 1234);
  EXPECT_EQ(busyDuring, 1);
  EXPECT_EQ(port.busyCalls[1], 1);   // one busy call for two waits
  dlg.reset();   // a dialog that goes while waiting gives the busy state back
  EXPECT_EQ(port.busy, 0);
  EXPECT_EQ(port.busyCalls[0], 1);
}

// The dialog sends the password, stays open for a refusal and ends with IDOK only when an answer
// has an empty field 1213.
TEST_F(DialogsTest, NormalPasswordEndsOnlyOnceTheServerTakesIt) {
  Scope scope;
  bool stayedAfterRefusal = false;
  scope.AnswerDialog(kDlgNormalPwd, [&](CWnd* d) {
    // Spaces alone count as no password, so this press must lead to a box and no request.
    SetEditText(d, 6068, "   ");
    QelCtlTest::Press(d, 4289);   // blank: asked again, nothing sent
    SetEditText(d, 6068, "secret-1");
    QelCtlTest::Press(d, 4289);
    d->SendMessage(kMsgJobAnswer, port.Answer1306("密码错误"), 1306);
    // This has to be read inside the handler; once DoModal has returned, the dialog has ended in
    // any case.
    stayedAfterRefusal = !qelctl::DialogEnded(d->m_hWnd);
    // The accepting answer is handed in without a second press, which is why just one request is
    // expected below.
    d->SendMessage(kMsgJobAnswer, port.Answer1306(""), 1306);
  });
  CNormalPwdDlg dlg(binding, nullptr);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(stayedAfterRefusal);
  EXPECT_EQ(dlg.m_success, 1);
  ASSERT_GE(scope.Log().size(), 3u);
  std::vector<std::string> boxes;
  // The log mixes different kinds of entry, so the message boxes are picked out before their order
  // is checked.
  for (auto& s : scope.Log())
    if (s.kind == QelCtlTest::Kind::MessageBox) boxes.push_back(s.text);
  ASSERT_EQ(boxes.size(), 3u);
  // The log holds UTF-8, so the expected text goes from GBK to the display encoding and from
  // there, read as Big5, to UTF-8.
  EXPECT_EQ(boxes[0], QelToUtf8(QelGbToDisplay("请输入资金密码"), CP_BIG5));
  EXPECT_EQ(boxes[1], QelToUtf8(QelGbToDisplay("密码错误"), CP_BIG5));
  EXPECT_EQ(boxes[2], QelToUtf8(QelGbToDisplay("普通账户密码提交成功!"), CP_BIG5));
  // One request, secret, for the user; the record holds the password only protected.
  auto sent = Sent1306();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->Field(121), "880001");
  EXPECT_EQ(sent[0]->Field(1217), "secret-1");
  EXPECT_EQ(sent[0]->secretIds, std::vector<int>{1217});
  EXPECT_EQ(sent[0]->tag, 1306);
  // The stored bytes must differ from the typed ones. This comparison has to come before
  // UnprotectSecret, which restores the plain text in place.
  EXPECT_EQ(std::memcmp(dlg.m_password.text, "secret-1", 8) == 0, false);
  port.UnprotectSecret(dlg.m_password.text, dlg.m_password.length);
  EXPECT_STREQ((const char*)dlg.m_password.text, "secret-1");
}

TEST_F(DialogsTest, PasswordsAreCutAtTwentySevenCharactersAndEnterDoesNotClose) {
  // Above the fixed limit on purpose: with 40 allowed by the setting and 30 characters typed, 27
  // must still be what is sent.
  g_pGGQQData->ZJPwdMaxLength = 40;
  const std::string typed(30, 'k');
  Scope scope;
  bool openAfterEnter = false;
  int limit = 0;
  scope.AnswerDialog(kDlgNormalPwd, [&](CWnd* d) {
    limit = (int)d->GetDlgItem(6068)->SendMessage(EM_GETLIMITTEXT, 0, 0);
    d->SendMessage(WM_COMMAND, IDOK, 0);   // Enter reaching the dialog as IDOK
    openAfterEnter = !qelctl::DialogEnded(d->m_hWnd);
    // In Win32 an edit's limit restricts typing and not SetWindowText, so the length of the
    // password sent is checked separately from the limit.
    SetEditText(d, 6068, typed.c_str());
    QelCtlTest::Press(d, 4289);
    // No answer was handed in, so the dialog is still waiting. Cancel ends it with m_success left
    // at 0.
    QelCtlTest::Press(d, IDCANCEL);
  });
  CNormalPwdDlg dlg(binding, nullptr);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(openAfterEnter);
  EXPECT_EQ(limit, 27);   // the edit takes no more than is captured
  EXPECT_EQ(dlg.m_success, 0);
  auto sent = Sent1306();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->Field(1217), std::string(27, 'k'));
}

// Each case states which of the two passwords is asked for. Only those are required, and Enter in
// an edit acts as OK here.
TEST_F(DialogsTest, TransferPasswordAsksOnlyForWhatIsNeeded) {
  struct Case {
    LONG fund, bank;
    const char* fundText;
    const char* bankText;
    // IDOK, or -1 when the input must be refused and the dialog has to stay open.
    int result;
    const char* box;   // the message shown, or null
  } cases[] = {
      {0, 1, "", "bank-9", IDOK, nullptr},        // only the bank password: 6068 is off
      {1, 1, "fund-1", "", -1, "请输入银行转账密码"},
      {1, 0, " ", "", -1, "请输入资金密码"},
      {1, 1, "fund-1", "bank-9", IDOK, nullptr},
  };
  for (const Case& c : cases) {
    Scope scope;
    bool fundEnabled = true;
    scope.AnswerDialog(kDlgTransferPwd, [&](CWnd* d) {
      fundEnabled = d->GetDlgItem(6068)->IsWindowEnabled();
      SetEditText(d, 6068, c.fundText);
      SetEditText(d, 6086, c.bankText);
      // Return goes to the control with the focus, so an edit that is asked for gets it: the bank
      // one if needed, otherwise the fund one.
      d->GetDlgItem(c.bank ? 6086 : 6068)->SetFocus();
      QelCtlTest::Key(d, VK_RETURN);
      // After refused input the dialog is still up, and DoModal would not return without this
      // Cancel. That is why those cases expect IDCANCEL.
      if (!qelctl::DialogEnded(d->m_hWnd)) QelCtlTest::Press(d, IDCANCEL);
    });
    CTransferPwdDlg dlg(binding, nullptr);
    // Both flags must be set before DoModal, since the handler already finds edit 6068 enabled or
    // disabled by them.
    dlg.m_fundAsked = c.fund;
    dlg.m_bankAsked = c.bank;
    INT_PTR r = dlg.DoModal();
    EXPECT_EQ(fundEnabled, c.fund != 0) << c.bankText;
    if (c.result == IDOK) {
      EXPECT_EQ(r, IDOK) << c.fund << c.bank;
      // Both records hold protected bytes and are turned back in place before they are compared; a
      // password that was not asked for must come out empty.
      port.UnprotectSecret(dlg.m_fundPwd.text, dlg.m_fundPwd.length);
      port.UnprotectSecret(dlg.m_bankPwd.text, dlg.m_bankPwd.length);
      EXPECT_STREQ((const char*)dlg.m_fundPwd.text, c.fund ? c.fundText : "");
      EXPECT_STREQ((const char*)dlg.m_bankPwd.text, c.bankText);
    } else {
      EXPECT_EQ(r, IDCANCEL);
    }
    const QelCtlTest::Shown* box = scope.Last(QelCtlTest::Kind::MessageBox);
    if (c.box) {
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text, QelToUtf8(QelGbToDisplay(c.box), CP_BIG5));
      EXPECT_EQ(box->type, (UINT)MB_ICONINFORMATION);
    } else {
      // Accepted input must go through without a message.
      EXPECT_EQ(box, nullptr);
    }
  }
}

// The rectangle is in screen coordinates; callers convert it before comparing it with a client
// area.
RECT WindowRectOf(CWnd* w) {
  RECT r;
  w->GetWindowRect(&r);
  return r;
}

// Covers the mode with the "do not show again" box: layout, which controls are visible, and the
// choice going to the profile and back.
TEST_F(DialogsTest, NoticeTakesItsSizeAndModeSixKeepsTheChoice) {
  g_pGGQQData->GGQQBDTXPERDAY = 1;
  SaveUserProfile(&port, 1);
  // The profile holds 1 while memory holds 0, so a box checked at the start proves that the dialog
  // read the stored value.
  g_pGGQQData->GGQQBDTXPERDAY = 0;
  Scope scope;
  RECT outer = {}, client = {}, ok = {}, text = {};
  bool cancelShown = true, checkedAtStart = false, agreeShown = false;
  std::string caption;
  scope.AnswerDialog(kDlgNotice, [&](CWnd* d) {
    // The windows exist only while the dialog is open, so sizes, visibility and caption are copied
    // out here and checked after DoModal.
    outer = WindowRectOf(d);
    d->GetClientRect(&client);
    ok = WindowRectOf(d->GetDlgItem(3999));
    // Brought into client coordinates so that it can be compared with the client rectangle.
    d->ScreenToClient(&ok);
    text = WindowRectOf(d->GetDlgItem(4307));
    d->ScreenToClient(&text);
    cancelShown = d->GetDlgItem(4103)->IsWindowVisible();
    agreeShown = d->GetDlgItem(4313)->IsWindowVisible();
    checkedAtStart = d->IsDlgButtonChecked(4313) == BST_CHECKED;
    char c[64] = {};
    d->GetWindowText(c, sizeof c);
    caption = c;
    QelCtlTest::Press(d, 4313);   // clears the box
    QelCtlTest::Press(d, 3999);
  });
  CNoticeDlg dlg(binding, nullptr);
  dlg.m_mode = CNoticeDlg::kModeDontShowAgain;
  dlg.m_width = 450;
  dlg.m_height = 280;
  dlg.m_caption = "信息提示";
  dlg.m_text = "备兑开仓说明 https://example.com/notice";
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(outer.right - outer.left, 450);
  EXPECT_EQ(outer.bottom - outer.top, 280);
  EXPECT_EQ(caption, QelGbToDisplay("信息提示"));
  EXPECT_TRUE(checkedAtStart);
  EXPECT_TRUE(agreeShown);
  EXPECT_FALSE(cancelShown);
  // OK sits at the bottom right, the text fills the rest above it.
  EXPECT_GT(ok.right, client.right - 20);
  EXPECT_GT(ok.bottom, client.bottom - 20);
  EXPECT_GT(text.right, client.right - 5);
  EXPECT_LT(text.bottom, ok.top);
  // Together with the line above, this pins the lower edge of the text between 40 pixels from the
  // bottom and the top of OK.
  EXPECT_GT(text.bottom, client.bottom - 40);
  // The cleared box is stored in the user's profile.
  g_pGGQQData->GGQQBDTXPERDAY = 1;
  // Memory was set to 1 just before, so the 0 expected next can come only from the profile.
  LoadUserProfile(&port, 1);
  EXPECT_EQ(g_pGGQQData->GGQQBDTXPERDAY, 0);
}

// The default mode must leave a stored choice alone: 1 is saved first, memory is then set to 0,
// and loading has to bring the 1 back.
TEST_F(DialogsTest, PlainNoticeShowsOnlyOkAndStoresNothing) {
  g_pGGQQData->GGQQBDTXPERDAY = 1;
  SaveUserProfile(&port, 1);
  Scope scope;
  bool agreeShown = true, cancelShown = true;
  RECT ok = {}, cancelPlace = {};
  scope.AnswerDialog(kDlgNotice, [&](CWnd* d) {
    agreeShown = d->GetDlgItem(4313)->IsWindowVisible();
    cancelShown = d->GetDlgItem(4103)->IsWindowVisible();
    ok = WindowRectOf(d->GetDlgItem(3999));
    cancelPlace = WindowRectOf(d->GetDlgItem(4103));
    QelCtlTest::Press(d, 3999);
  });
  CNoticeDlg dlg(binding, nullptr);
  dlg.m_text = "plain";
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(agreeShown);
  EXPECT_FALSE(cancelShown);
  // With Cancel hidden, OK takes over its place, so the two rectangles are identical.
  EXPECT_TRUE(::EqualRect(&ok, &cancelPlace));
  g_pGGQQData->GGQQBDTXPERDAY = 0;
  LoadUserProfile(&port, 1);
  EXPECT_EQ(g_pGGQQData->GGQQBDTXPERDAY, 1);
}

// The scheme is matched without regard to case, something must follow it, and an address with no
// scheme does not count.
TEST(NoticeLinks, OnlyWebAddressesOpen) {
  const struct {
    const char* text;
    bool open;
  } cases[] = {{"http://a.example/x", true}, {"HTTPS://a.example", true}, {"https://", false},
               {"file:///etc/passwd", false}, {"mailto:a@b", false}, {"www.a.example", false},
               {"javascript:alert(1)", false}, {"", false}};
  for (auto& c : cases) EXPECT_EQ(IsWebAddress(c.text), c.open) << c.text;
}

TEST_F(DialogsTest, ALeftClickOnANoticeLinkOpensItInTheDesktopsBrowser) {
  // A stand-in for the desktop's opener records what it was asked to open.
  const std::string root = MakeTestRoot("noticelink");
  const std::string bin = root + "/bin", opened = root + "/opened.txt";
  std::filesystem::create_directories(bin);
  {
    // The script appends its first argument as one line, so the file shows both how often it ran
    // and with what.
    std::ofstream f(bin + "/xdg-open");
    f << "#!/bin/sh\necho \"$1\" >> '" << opened << "'\n";
  }
  // Without the execute permission the script could not be started through PATH.
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The test folder goes in front so that its script is found before an installed one.
  setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  Scope scope;
  const std::string url = "https://example.com/n";
  scope.AnswerDialog(kDlgNotice, [&](CWnd* d) {
    ENLINK link = {};
    link.nmhdr.hwndFrom = d->GetDlgItem(4307)->m_hWnd;
    link.nmhdr.idFrom = 4307;
    link.nmhdr.code = EN_LINK;
    // The range counts characters in the notice text: "see " takes 0 to 3, so the link starts at
    // 4, and the end is exclusive.
    link.chrg = {4, (LONG)(4 + url.size())};
    link.msg = WM_RBUTTONUP;   // a right click opens nothing
    d->SendMessage(WM_NOTIFY, 4307, (LPARAM)&link);
    link.msg = WM_LBUTTONUP;
    d->SendMessage(WM_NOTIFY, 4307, (LPARAM)&link);
    QelCtlTest::Press(d, 3999);
  });
  CNoticeDlg dlg(binding, nullptr);
  dlg.m_text = "see " + url + " now";
  dlg.DoModal();
  // Restored before the checks so that later tests in this process see the usual PATH even if one
  // fails.
  setenv("PATH", oldPath.c_str(), 1);
  std::vector<std::string> lines;
  // The opener is a separate process and may write late, so the file is polled up to 1000 times
  // with 10 ms pauses, about 10 seconds, and the loop stops at the first line found.
  for (int i = 0; i < 1000 && lines.empty(); ++i) {
    std::ifstream in(opened);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    if (lines.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The single line must be the address alone, without the words around it.
  EXPECT_EQ(lines, std::vector<std::string>{url});
}

}  // namespace
