// The small dialogs from the resource library's templates and the progress window: texts in and
// out, the choice results, the date check, the disabled main window, the pump and cancelling.
#include <memory>
#include <string>

#include "app/util/tradstr.h"
#include "controls_env.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "toolkit/choice3dlg.h"
#include "toolkit/inputdlg.h"
#include "toolkit/programcursors.h"
#include "toolkit/progresswnd.h"
#include "toolkit/tradedatepickdlg.h"

namespace {

// Each dialog test scripts its user: a callback registered for a template id in a
// QelCtlTest::Scope runs while DoModal is open, reads and changes the controls, and presses a
// button. The test then checks the return value and the members that the dialog wrote back. The
// fixture points the resource handle at the program's library before each test and puts the
// earlier handle back afterwards. The progress window needs no scope, because GoModal returns and
// the test pumps the messages itself.
class DialogTest : public ControlTest {
 protected:
  static void SetUpTestSuite() {
    // Loaded once for the suite. A failed load leaves s_lib null, and SetUp then stops each test.
    s_lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  }
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_NE(s_lib, nullptr);
    m_previous = AfxGetResourceHandle();
    AfxSetResourceHandle(s_lib);
  }
  void TearDown() override {
    AfxSetResourceHandle(m_previous);
    ControlTest::TearDown();
  }
  // Works only while the dialog is open, so the callbacks call it and keep the returned copy for
  // checks after DoModal.
  static std::string Text(CWnd* w, int id) {
    CString s;
    w->GetDlgItemText(id, s);
    return s.GetString();
  }
  static std::string Caption(CWnd* w) {
    CString s;
    w->GetWindowText(s);
    return s.GetString();
  }
  static HMODULE s_lib;
  HINSTANCE m_previous = nullptr;
};
HMODULE DialogTest::s_lib = nullptr;

TEST_F(DialogTest, TheInputDialogShowsItsTextsAndGivesTheAnswerUntrimmed) {
  // Held by pointer so that the scope can end in mid-test, before the next one is made.
  auto scope = std::make_unique<QelCtlTest::Scope>();
  CInputDlg dlg(&parent);
  dlg.m_strCaption = "保存方案";
  dlg.m_strPrompt = "请输入显示字串:";
  dlg.m_strText = "my1";
  std::string seen[3];
  scope->AnswerDialog(kInputDlgId, [&](CWnd* d) {
    seen[0] = Caption(d);
    seen[1] = Text(d, CInputDlg::kPromptId);
    seen[2] = Text(d, CInputDlg::kEditId);
    // Typed in the display form. The blanks at both ends would vanish if the dialog trimmed its
    // answer.
    d->SetDlgItemText(CInputDlg::kEditId, Disp(u8" 配色 2 ").c_str());
    QelCtlTest::Press(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(seen[0], Disp(u8"保存方案"));
  EXPECT_EQ(seen[1], Disp(u8"請輸入顯示字串:"));
  EXPECT_EQ(seen[2], "my1");
  EXPECT_STREQ(dlg.m_strText, " 配色 2 ") << "GB again, blanks kept";
  // Cancel leaves the text as it was.
  scope.reset();   // one scope at a time
  scope = std::make_unique<QelCtlTest::Scope>();
  scope->AnswerDialog(kInputDlgId, IDCANCEL);
  // The same object runs again, so m_strText still holds the first answer and a Cancel that wrote
  // it back would show.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_STREQ(dlg.m_strText, " 配色 2 ");
}

TEST_F(DialogTest, TheChoiceDialogGivesOneTwoOrNothing) {
  CChoice3Dlg dlg(&parent);
  dlg.m_strTitle = "备份自选股";
  dlg.m_strMessage = "您的自选股信息发生变动，请及时备份您的自选股信息。";
  dlg.m_strButton1 = "立即备份";
  dlg.m_strButton2 = "暂不备份";
  std::string first;
  // Each answer in a scope of its own (answers stay for every dialog of the scope).
  auto run = [&](QelCtlTest::DialogAnswer answer) {
    // The local scope ends with the call, so the next run can register another answer for the same
    // template.
    QelCtlTest::Scope scope;
    scope.AnswerDialog(kChoice3DlgId, std::move(answer));
    return dlg.DoModal();
  };
  EXPECT_EQ(run([&](CWnd* d) {
              first = Text(d, CChoice3Dlg::kFirstId);
              QelCtlTest::Press(d, CChoice3Dlg::kFirstId);
            }),
            1);
  EXPECT_EQ(first, Disp(u8"立即備份"));
  EXPECT_EQ(run([](CWnd* d) { QelCtlTest::Press(d, CChoice3Dlg::kSecondId); }), 2);
  // Enter presses the default button; Escape and the cancel button choose nothing.
  dlg.m_nDefault = 2;
  // The default was moved to the second button just above, so a 1 here would mean that m_nDefault
  // had no effect.
  EXPECT_EQ(run([](CWnd* d) { QelCtlTest::Key(d, VK_RETURN); }), 2);
  EXPECT_EQ(run([](CWnd* d) { QelCtlTest::Key(d, VK_ESCAPE); }), 0);
  EXPECT_EQ(run([](CWnd* d) { QelCtlTest::Press(d, IDCANCEL); }), 0)
      << "not IDCANCEL, which would read as the second choice";
}

// Sets a picker to a calendar day with a time of midnight. The id must belong to a date control,
// as the cast is not checked.
void SetPicker(CWnd* dlg, int id, WORD y, WORD m, WORD d) {
  SYSTEMTIME st{};
  st.wYear = y;
  st.wMonth = m;
  st.wDay = d;
  static_cast<CDateTimeCtrl*>(dlg->GetDlgItem(id))->SetTime(&st);
}

TEST_F(DialogTest, TheDatePickerRefusesDaysBefore1980OrAfterToday) {
  // Read once, so the cases agree on the day.
  const LONG today = CTradeDatePickDlg::Today();
  // Dates are numbers of the form yyyymmdd. today + 1 need not be a real day (20150131 + 1 is
  // 20150132), but it is still greater than today and so refused.
  const struct { LONG date; BOOL ok; } cases[] = {
      {19791231, FALSE}, {19800101, TRUE}, {today, TRUE}, {today + 1, FALSE}, {20991231, FALSE}};
  for (const auto& c : cases)
    EXPECT_EQ(CTradeDatePickDlg::IsAcceptedDate(c.date, today), c.ok) << c.date;

  auto scope = std::make_unique<QelCtlTest::Scope>();
  // Registered before DoModal, because the box comes up inside the dialog's callback when OK is
  // refused.
  scope->AnswerBox(u8"日期輸入不合理", IDOK);
  CTradeDatePickDlg dlg(&parent);
  dlg.m_strCaption = "请选择锁定显示的开始日期";
  dlg.m_lDate1 = 20000101;
  std::string caption, shown;
  bool secondHidden = false;
  scope->AnswerDialog(kTradeDatePickDlgId, [&](CWnd* d) {
    caption = Caption(d);
    SYSTEMTIME st{};
    static_cast<CDateTimeCtrl*>(d->GetDlgItem(CTradeDatePickDlg::kDate1Id))->GetTime(&st);
    // Packs the fields as m_lDate1 does: 2000 * 10000 + 1 * 100 + 1 = 20000101.
    shown = std::to_string(st.wYear * 10000 + st.wMonth * 100 + st.wDay);
    secondHidden = !d->GetDlgItem(CTradeDatePickDlg::kDate2Id)->IsWindowVisible();
    SetPicker(d, CTradeDatePickDlg::kDate1Id, 1979, 6, 1);
    QelCtlTest::Press(d, IDOK);   // refused: the dialog stays
    SetPicker(d, CTradeDatePickDlg::kDate1Id, 2015, 6, 19);
    QelCtlTest::Press(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(caption, Disp(u8"請選擇鎖定顯示的開始日期"));
  EXPECT_EQ(shown, "20000101");
  EXPECT_TRUE(secondHidden);
  EXPECT_EQ(dlg.m_lDate1, 20150619);
  // Two presses of OK but one box: 1979 is refused, 2015 is accepted.
  EXPECT_EQ(scope->Count(QelCtlTest::Kind::MessageBox), 1);

  // A range: both dates, the later one after today refused.
  scope.reset();   // one scope at a time
  scope = std::make_unique<QelCtlTest::Scope>();
  scope->AnswerBox(u8"日期輸入不合理", IDOK);
  CTradeDatePickDlg range(&parent);
  range.m_bSingleDay = FALSE;
  range.m_lDate1 = 20150601;
  range.m_lDate2 = 20150619;
  scope->AnswerDialog(kTradeDatePickDlgId, [&](CWnd* d) {
    // The first picker is left alone, so 20150601 must come back unchanged beside the new second
    // date.
    SetPicker(d, CTradeDatePickDlg::kDate2Id, 2099, 1, 1);
    QelCtlTest::Press(d, IDOK);
    SetPicker(d, CTradeDatePickDlg::kDate2Id, 2015, 7, 1);
    QelCtlTest::Press(d, IDOK);
  });
  EXPECT_EQ(range.DoModal(), IDOK);
  EXPECT_EQ(range.m_lDate1, 20150601);
  EXPECT_EQ(range.m_lDate2, 20150701);
  EXPECT_EQ(scope->Count(QelCtlTest::Kind::MessageBox), 1);
}

TEST_F(DialogTest, TheProgressWindowPumpsMessagesAndReportsTheCancel) {
  // The parent records this message in parent.got, which shows below whether the pump delivered
  // it.
  parent.watch = {WM_USER + 77};
  {
    CProgressWnd progress(&parent, "正在计算,请稍等...", 1);
    ASSERT_TRUE(progress.GoModal("Progress", 0));
    EXPECT_FALSE(parent.IsWindowEnabled()) << "the window behind waits";
    // Steps of 3 give 3, 6 and 9; the fourth would give 12 and is held at 10.
    progress.SetRange(0, 10, 3);
    progress.StepIt();
    progress.StepIt();
    progress.StepIt();
    progress.StepIt();
    EXPECT_EQ(progress.GetPos(), 10) << "held at the end";
    progress.SetTextF("%d/%d", 4, 10);
    // Posted, not sent, so it waits in the queue until PumpMessages runs.
    parent.PostMessage(WM_USER + 77, 1, 2);
    EXPECT_FALSE(progress.PumpMessages(1));
    EXPECT_EQ(parent.got, (std::vector<Got>{{WM_USER + 77, 1, 2}})) << "pending messages delivered";
    // Escape cancels.
    QelTest::KeyPress(progress.m_hWnd, VK_ESCAPE);
    EXPECT_TRUE(progress.PumpMessages(1));
  }
  EXPECT_TRUE(parent.IsWindowEnabled()) << "enabled again when it goes";
  // The cancel button.
  CProgressWnd progress(&parent, "loading", 1);
  // A new window, so the cancel by Escape above cannot be what the last check sees.
  ASSERT_TRUE(progress.GoModal("Progress", 0));
  ASSERT_NE(progress.GetCancelButton(), nullptr);
  QelTest::Click(progress.GetCancelButton()->m_hWnd, 5, 5);
  EXPECT_TRUE(progress.PumpMessages(1));
}

TEST_F(DialogTest, TheProgramCursorsComeFromTheResourceLibrary) {
  // Drops cursors that an earlier test may have loaded.
  ResetProgramCursors();
  // In the order of the ProgramCursor values, since the index is cast to the kind.
  const UINT ids[kProgramCursorNum] = {463, 470, 475, 476, 477, 322};
  for (int k = 0; k < kProgramCursorNum; ++k) {
    const auto kind = static_cast<ProgramCursor>(k);
    EXPECT_EQ(ProgramCursorId(kind), ids[k]);
    HCURSOR c = GetProgramCursor(kind);
    EXPECT_NE(c, nullptr) << ids[k];
    EXPECT_EQ(c, GetProgramCursor(kind)) << "loaded once";
    // The arrow would mean that the resource was not found and a system shape was given instead.
    EXPECT_NE(c, LoadCursor(nullptr, IDC_ARROW));
  }
  // Without the library the system's shapes stand in.
  ResetProgramCursors();
  // The reset above has to come first: cursors are kept once loaded, and the kept ones would hide
  // the missing library.
  AfxSetResourceHandle(nullptr);
  EXPECT_EQ(GetProgramCursor(kCursorLeftRight), LoadCursor(nullptr, IDC_SIZEWE));
  EXPECT_EQ(GetProgramCursor(kCursorHand), LoadCursor(nullptr, IDC_HAND));
  // Leaves no system shapes behind for later tests.
  ResetProgramCursors();
}

}  // namespace
