// The alert-formula dialog over the real formula engine: a free record takes the first formula,
// the period is the day after OK, a formula needing statistics data is refused without the
// fund-flow data, and a fixed formula keeps its list disabled while the parameters still change.
#include <gtest/gtest.h>

#include <iterator>
#include <cstring>
#include <string>

#include "app/settings/periodtable.h"
#include "formula/alerts/formulawarndlg.h"
#include "formula/formulaglue.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctltest.h"
#include "store2_fixture.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_wnd/testapp.h"

namespace {

class FormulaWarnDlgTest : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    ResetPeriodTable();
    ASSERT_TRUE(UseTestResourceLibrary());
    ASSERT_TRUE(m_engine.Init(QEL_PROGRAM_DIR, "", "", ""));
    m_saved = g_pCalcInterface;
    g_pCalcInterface = &m_engine;
    ASSERT_GT(m_engine.GetIndexNum(1), 1);
  }
  void TearDown() override {
    g_pCalcInterface = m_saved;
    Store2Test::TearDown();
  }
  // The first kind-1 formula with a parameter, -1 when there is none.
  int WithParams() {
    for (int i = 0; i < m_engine.GetIndexNum(1); ++i)
      if (m_engine.GetIndexInfo(1, i)->nParamNum > 0) return i;
    return -1;
  }
  CMainCalcInterface m_engine;
  CMainCalcInterface* m_saved = nullptr;
};

TEST_F(FormulaWarnDlgTest, AFreeRecordTakesTheFirstFormulaAndEndsOnTheDay) {
  QelCtlTest::Scope scope;
  scope.AnswerDialog(CFormulaWarnDlg::IDD, [](CWnd* w) {
    auto* box = static_cast<CComboBox*>(w->GetDlgItem(CFormulaWarnDlg::kFormula));
    EXPECT_EQ(0, box->GetCurSel());
    EXPECT_TRUE(box->IsWindowEnabled());
    QelCtlTest::Press(w, IDOK);
  });
  CFormulaWarnDlg dlg;
  dlg.m_item.nFormula = -1;
  dlg.m_item.nPeriod = kPeriodMin5;
  for (size_t i = 0; i < std::size(dlg.m_item.Params); ++i) dlg.m_item.Params[i] = 99;   // packed
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(0, dlg.m_item.nFormula);
  EXPECT_EQ(kPeriodDay, +dlg.m_item.nPeriod);
  const tag_INDEXINFO* info = m_engine.GetIndexInfo(1, 0);
  EXPECT_EQ(0, std::strncmp(info->acName, dlg.m_item.Name, sizeof info->acName));
  for (int i = info->nParamNum; i < 16; ++i) EXPECT_EQ(0.0f, +dlg.m_item.Params[i]) << i;
}

TEST_F(FormulaWarnDlgTest, StatisticsDataAreRefusedAndAFixedFormulaKeepsItsList) {
  const int number = WithParams();
  ASSERT_GE(number, 0);
  tag_INDEXINFO* info = m_engine.GetIndexInfo(1, number);
  const DWORD flags = info->dwFlags;
  info->dwFlags |= IOF_STATDATA;
  QelCtlTest::Scope scope;
  int presses = 0;
  scope.AnswerDialog(CFormulaWarnDlg::IDD, [&](CWnd* w) {
    EXPECT_FALSE(w->GetDlgItem(CFormulaWarnDlg::kFormula)->IsWindowEnabled());
    QelCtlTest::Press(w, IDOK);   // refused: the dialog stays
    ++presses;
    info->dwFlags = flags;
    QelCtlTest::Press(w, IDOK);
  });
  CFormulaWarnDlg dlg;
  dlg.m_item.nFormula = number;
  dlg.m_bFormulaFixed = 1;
  ASSERT_EQ(IDOK, dlg.DoModal());
  info->dwFlags = flags;
  EXPECT_EQ(1, presses);
  const QelCtlTest::Shown* box = scope.Last(QelCtlTest::Kind::MessageBox);
  ASSERT_NE(nullptr, box);
  EXPECT_NE(std::string::npos, box->text.find(reinterpret_cast<const char*>(u8"統計數據")));
  EXPECT_EQ(number, dlg.m_item.nFormula);
  // The parameters are the panel's, inside their ranges.
  EXPECT_GE(+dlg.m_item.Params[0], +info->aParam[0].fMin);
  EXPECT_LE(+dlg.m_item.Params[0], +info->aParam[0].fMax);
  EXPECT_NE(0.0f, +dlg.m_item.Params[0]);
}

}  // namespace
