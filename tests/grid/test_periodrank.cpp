// The period-ranking dialog: the dates it takes, the lists of its sources, and what OK hands to
// the report view.
#include <gtest/gtest.h>

#include "toolkit/colorstatic.h"

#include "app/reportstate.h"
#include "app/settings/usersettings.h"
#include "grid/report/periodrankdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctltest.h"
#include "tests/common/resourcelib.h"
#include "tests/grid/grid_fixture.h"

namespace {

TEST(PeriodRankDates, YearsFrom1980NoneInTheFutureAndInOrder) {
  struct Case {
    long start, end;
    bool ok;
  };
  const long today = 20240315;
  const Case cases[] = {{20240101, 20240315, true}, {20240315, 20240315, true},
                        {19800101, 19800101, true}, {19791231, 20240101, false},
                        {20240101, 20240316, false}, {20240316, 20240316, false},
                        {20240201, 20240101, false}};
  for (const Case& c : cases)
    EXPECT_EQ(c.ok, PeriodRankAcceptsRange(c.start, c.end, today) != FALSE) << c.start << "-" << c.end;
}

class PeriodRankTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    InitDrawing(0);
    Load(MakeRows(0, 3), {});
  }
};

void SetDate(CWnd* w, int id, long date) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(date / 10000);
  st.wMonth = static_cast<WORD>(date / 100 % 100);
  st.wDay = static_cast<WORD>(date % 100);
  static_cast<CDateTimeCtrl*>(w->GetDlgItem(id))->SetTime(&st);
}

TEST_F(PeriodRankTest, ABadStartIsRefusedAndAnEqualRangeOpensTheIntervalGrid) {
  ASSERT_TRUE(UseTestResourceLibrary());
  QelCtlTest::Scope scope;
  int warned = 0;
  scope.AnswerBox(u8"日期輸入不合理", IDOK);
  g_nQjEndDate = 0;
  QjBgnDate() = 0;
  int listed = 0, afterSwitch = 0, selected = -1;
  scope.AnswerDialog(CPeriodRankDlg::IDD, [&](CWnd* w) {
    auto* dlg = static_cast<CPeriodRankDlg*>(w);
    auto* list = static_cast<CComboBox*>(w->GetDlgItem(CPeriodRankDlg::kList));
    listed = list->GetCount();
    auto* note = dynamic_cast<CColorStatic*>(w->GetDlgItem(CPeriodRankDlg::kNote));
    ASSERT_NE(nullptr, note);
    EXPECT_EQ(RGB(240, 0, 0), note->GetTextColor());
    selected = list->GetCurSel();
    // The sectors, then the categories again: "沪深Ａ股" is selected anew.
    QelCtlTest::Press(w, CPeriodRankDlg::kSourceFirst + 1);
    QelCtlTest::Press(w, CPeriodRankDlg::kSourceFirst);
    afterSwitch = list->GetCurSel();
    // A start before 1980: refused, the dialog stays.
    SetDate(w, CPeriodRankDlg::kBgnDate, 19790105);
    QelCtlTest::Press(w, IDOK);
    warned = w->IsWindowVisible() ? 1 : 0;
    // Start and end on one day: accepted.
    SetDate(w, CPeriodRankDlg::kBgnDate, 20200106);
    SetDate(w, CPeriodRankDlg::kEndDate, 20200106);
    w->CheckRadioButton(CPeriodRankDlg::kKindFirst, CPeriodRankDlg::kKindFirst + 3,
                        CPeriodRankDlg::kKindFirst + 2);
    (void)dlg;
    QelCtlTest::Press(w, IDOK);
  });
  EXPECT_TRUE(RunPeriodRankDlg(nullptr));
  EXPECT_EQ(19, listed);
  EXPECT_EQ(6, selected);
  EXPECT_EQ(6, afterSwitch);
  EXPECT_EQ(1, warned);
  EXPECT_EQ(20200106, QjBgnDate());
  EXPECT_EQ(20200106, g_nQjEndDate);
  EXPECT_EQ(3, g_nReportKind);
  EXPECT_EQ(2, g_nQjKind);
  EXPECT_EQ(6, g_nReportCategory);
  EXPECT_EQ(6, UserSettings.FirstHisGPType);
  EXPECT_EQ(-1, UserSettings.FirstHisBlockFlag);
}

}  // namespace
