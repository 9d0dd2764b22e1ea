// The sort-indicator dialog over the formula engine: the list of technical indicators, the slot
// and options written on OK (a parameter typed with a fraction taken whole), the range of the
// bar count, and an engine without indicators.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "extlibs/vandel/vandel.h"
#include "formula/formulaglue.h"
#include "formula/sortindexdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_wnd/testapp.h"

namespace {

class SortIndexDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    ASSERT_TRUE(UseTestResourceLibrary());
    ASSERT_TRUE(engine_.Init(QEL_PROGRAM_DIR, "", "", ""));
    saved_ = g_pCalcInterface;
    g_pCalcInterface = &engine_;
  }
  void TearDown() override { g_pCalcInterface = saved_; }
  CMainCalcInterface engine_;
  CMainCalcInterface* saved_ = nullptr;
};

// The first parameter edit of the parameter form (child 0x5800).
CWnd* FirstParamEdit(CWnd* d) {
  CWnd* form = d->GetDlgItem(0x5800);
  return form ? form->GetDlgItem(1397) : nullptr;
}

TEST_F(SortIndexDlgTest, OkStoresTheChosenIndicatorItsWholeParametersAndTheOptions) {
  const int macd = engine_.GetIndexNo(VANDEL_KIND_TECH, "MACD");
  ASSERT_GE(macd, 0);
  int slot[18] = {};
  int bars = 0, onlyNamed = 0, colour = 0;
  int rows = 0, boxes = 0;
  bool edited = false;
  QelCtlTest::Scope scope;
  scope.AnswerDialog(CSortIndexDlg::IDD, [&](CWnd* d) {
    auto* list = static_cast<CListCtrl*>(d->GetDlgItem(CSortIndexDlg::kList));
    rows = list->GetItemCount();
    list->SetItemState(macd, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (CWnd* e = FirstParamEdit(d)) {
      e->SetWindowText("13.7");
      edited = true;
    }
    d->SetDlgItemText(CSortIndexDlg::kDataNum, "30001");
    QelCtlTest::Press(d, IDOK);   // refused: the dialog stays
    boxes = scope.Count(QelCtlTest::Kind::MessageBox);
    d->SetDlgItemText(CSortIndexDlg::kDataNum, "250");
    d->CheckDlgButton(CSortIndexDlg::kOnlyNamed, BST_CHECKED);
    QelCtlTest::Press(d, IDOK);
  });
  CSortIndexDlg dlg(nullptr, &engine_, slot, &bars, &onlyNamed, &colour);
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(engine_.GetIndexNum(VANDEL_KIND_TECH), rows);
  EXPECT_EQ(1, boxes);
  EXPECT_EQ(macd, slot[0]);
  EXPECT_EQ(4, slot[1]);
  EXPECT_EQ(250, bars);
  EXPECT_EQ(1, onlyNamed);
  EXPECT_EQ(0, colour);
  ASSERT_TRUE(edited);
  EXPECT_EQ(13, slot[2]);
  EXPECT_FLOAT_EQ(13.0f, VandelGetParamValue(engine_.GetIndexInfo(VANDEL_KIND_TECH, macd), 0, 4));
}

TEST(SortIndexDlgEmpty, AnEngineWithoutIndicatorsStoresNothing) {
  EnsureQApp();
  ASSERT_TRUE(UseTestResourceLibrary());
  int slot[18] = {-5};
  int bars = 7, onlyNamed = 0, colour = 0, rows = -1;
  QelCtlTest::Scope scope;
  scope.AnswerDialog(CSortIndexDlg::IDD, [&](CWnd* d) {
    rows = static_cast<CListCtrl*>(d->GetDlgItem(CSortIndexDlg::kList))->GetItemCount();
    d->SetDlgItemText(CSortIndexDlg::kDataNum, "100");
    QelCtlTest::Press(d, IDOK);
  });
  CSortIndexDlg dlg(nullptr, nullptr, slot, &bars, &onlyNamed, &colour);
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(0, rows);
  EXPECT_EQ(-5, slot[0]);
  EXPECT_EQ(7, bars);
}

}  // namespace
