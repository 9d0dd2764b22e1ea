// The strength analysis: the figures of one security from its day bars (periods beyond the bars,
// the one-year and this-year references, 29 February), the base security's shift and its removal,
// the sort with the unvalued rows last, a cancelled run, and the periods dialog's bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/settings/usersettings.h"
#include "grid/report/strongrid.h"
#include "platform/ctl/commonctl.h"
#include "toolkit/securitypickdlg.h"
#include "platform/ctl/ctltest.h"
#include "tests/common/resourcelib.h"
#include "tests/grid/grid_fixture.h"

namespace {

std::vector<BarRecord> Bars(const std::vector<std::pair<LONG, float>>& dated) {
  std::vector<BarRecord> out;
  for (const auto& [date, close] : dated) {
    BarRecord b{};
    b.lDate = date;
    b.fOpen = close - 0.1f;
    b.fHigh = close + 0.2f;
    b.fLow = close - 0.3f;
    b.fClose = close;
    b.fAmount = close * 1000;
    out.push_back(b);
  }
  return out;
}

constexpr int kPeriods[kStrongPeriods] = {1, 2, 3, 4, 5};

TEST(StrongFigures, PeriodsAtOrBeyondTheBarCountHaveNoValue) {
  const auto bars = Bars({{20240102, 10}, {20240103, 11}, {20240104, 12}, {20240105, 15}});
  StrongStatRow r;
  ComputeStrongRow(bars.data(), 4, kPeriods, &r);
  EXPECT_NEAR(25.0, r.v[0], 1e-4);   // today against yesterday: 15 / 12
  EXPECT_NEAR(25.0, r.v[1], 1e-4);   // P = 1
  EXPECT_NEAR(100.0 * 4 / 11, r.v[2], 1e-4);
  EXPECT_NEAR(50.0, r.v[3], 1e-4);   // P = 3 < 4 bars
  EXPECT_TRUE(IsStrongNoValue(r.v[4]));   // P = 4 = bar count
  EXPECT_TRUE(IsStrongNoValue(r.v[5]));
  // Listed this year and less than a year ago: neither reference exists.
  EXPECT_TRUE(IsStrongNoValue(r.v[6]));
  EXPECT_TRUE(IsStrongNoValue(r.v[7]));
  EXPECT_FLOAT_EQ(14.9f, r.v[8]);
  EXPECT_FLOAT_EQ(15.0f, r.v[11]);
  EXPECT_FLOAT_EQ(15000.0f, r.v[12]);
  // One bar: no change figure; none at all: nothing has a value.
  ComputeStrongRow(bars.data(), 1, kPeriods, &r);
  EXPECT_TRUE(IsStrongNoValue(r.v[0]));
  EXPECT_FLOAT_EQ(10.0f, r.v[11]);
  ComputeStrongRow(bars.data(), 0, kPeriods, &r);
  for (float v : r.v) EXPECT_TRUE(IsStrongNoValue(v));
}

TEST(StrongFigures, TheYearReferencesAsPlainDateNumbers) {
  // Last bar 20240229: a year back is 20230229, so the first bar on or after it is 20230301 and
  // the reference is the close of 20230228. This year: the last close of 2023.
  const auto bars = Bars({{20230227, 8}, {20230228, 10}, {20230301, 12}, {20231229, 16},
                          {20240102, 18}, {20240229, 20}});
  StrongStatRow r;
  ComputeStrongRow(bars.data(), static_cast<int>(bars.size()), kPeriods, &r);
  EXPECT_NEAR(100.0, r.v[6], 1e-4);   // 20 / 10
  EXPECT_NEAR(25.0, r.v[7], 1e-4);    // 20 / 16
}

class StrongGridTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    InitDrawing(0);
    Load(MakeRows(0, 4), {});
    m_g = std::make_unique<CStrongAnalyGrid>();
    m_g->rowCount = 3;
    for (int i = 0; i < 3; ++i) m_g->listItems[i] = m_g->rows[i] = i;
    const float change[3][8] = {{5, 1, 2, 3, 4, 5, 6, 7}, {-2, 2, 2, 2, 2, 2, 2, 2},
                                {1, kStrongNoValue, 0, 0, 0, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
      SetStrongRowNoValue(&m_g->m_Rows[i]);
      for (int k = 0; k < 8; ++k) m_g->m_Rows[i].v[k] = change[i][k];
      m_g->m_Rows[i].v[11] = 10.0f + static_cast<float>(i);
    }
  }
  std::unique_ptr<CStrongAnalyGrid> m_g;
};

TEST_F(StrongGridTest, TheBaseRowReadsZeroAndCancellingRestoresTheFigures) {
  m_g->curRow = 0;
  m_g->SetBaseFromCursor(1);
  EXPECT_EQ(0, m_g->m_nBaseIndex);
  for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(0.0f, m_g->Figures(0).v[k]) << k;
  EXPECT_FLOAT_EQ(-7.0f, m_g->Figures(1).v[0]);    // -2 - 5 percentage points
  EXPECT_FLOAT_EQ(-4.0f, m_g->Figures(2).v[0]);
  EXPECT_TRUE(IsStrongNoValue(m_g->Figures(2).v[1]));   // no value stays without one
  EXPECT_FLOAT_EQ(11.0f, m_g->Figures(1).v[11]);   // prices never shift
  // Another base: the figures go back to absolute before the new shift.
  m_g->SetBase(1);
  EXPECT_EQ(0, m_g->m_nPrevBaseIndex);
  EXPECT_FLOAT_EQ(7.0f, m_g->Figures(0).v[0]);
  EXPECT_FLOAT_EQ(0.0f, m_g->Figures(1).v[0]);
  // "取消基準".
  m_g->SetBaseFromCursor(0);
  EXPECT_EQ(-1, m_g->m_nBaseIndex);
  EXPECT_FLOAT_EQ(5.0f, m_g->Figures(0).v[0]);
  EXPECT_FLOAT_EQ(-2.0f, m_g->Figures(1).v[0]);
  EXPECT_FLOAT_EQ(1.0f, m_g->Figures(0).v[1]);
}

// "選擇基準品種": the picker's first choice becomes the base; a cancelled pick keeps the base.
TEST_F(StrongGridTest, ThePickedSecurityBecomesTheBase) {
  ASSERT_TRUE(UseTestResourceLibrary());
  int picked = -1;
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(kSecurityPickDlgId, [&](CWnd* d) {
      auto* list = static_cast<CListBox*>(d->GetDlgItem(CSecurityPickDlg::kSingleListId));
      ASSERT_NE(nullptr, list);
      list->SetCurSel(2);
      picked = static_cast<int>(list->GetItemData(2));
      QelCtlTest::Press(d, IDOK);
    });
    EXPECT_TRUE(m_g->PickBase(nullptr));
  }
  ASSERT_GE(picked, 0);
  EXPECT_EQ(picked, m_g->m_nBaseIndex);
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(kSecurityPickDlgId, IDCANCEL);
    EXPECT_FALSE(m_g->PickBase(nullptr));
  }
  EXPECT_EQ(picked, m_g->m_nBaseIndex);
}

TEST_F(StrongGridTest, SortingKeepsRowsWithoutAValueLast) {
  m_g->sortColumn = 3;   // figure 2, the first period
  for (int desc : {1, 0}) {
    m_g->sortDescending = desc;
    m_g->Sort();
    EXPECT_EQ(desc ? 1 : 0, m_g->rows[0]);
    EXPECT_EQ(desc ? 0 : 1, m_g->rows[1]);
    EXPECT_EQ(2, m_g->rows[2]) << desc;
  }
}

TEST_F(StrongGridTest, ACancelledRunLeavesTheRestWithoutValues) {
  QelCtlTest::Scope scope;
  scope.AnswerBox(u8"計算被取消", IDOK);
  // The run is asked at every fifth position: seven rows, cancelled at the second question.
  m_g->rowCount = 7;
  for (int i = 0; i < 7; ++i) m_g->listItems[i] = i % 4;
  int asked = 0;
  const int reached = m_g->CalculateRows([&](int pos, const StockInfo*) {
    ++asked;
    return pos >= 5;
  });
  EXPECT_EQ(2, asked);
  EXPECT_EQ(5, reached);
  for (int row : {5, 6})
    for (int k = 0; k < kStrongFigures; ++k) EXPECT_TRUE(IsStrongNoValue(m_g->Figures(row).v[k]));
}

TEST_F(StrongGridTest, TheParamDialogBringsFieldsIntoOneToThreeHundred) {
  ASSERT_TRUE(UseTestResourceLibrary());
  QelCtlTest::Scope scope;
  // One answer for every opening: the first field typed (empty: left), or the defaults pressed.
  const char* typed = "";
  bool defaults = false;
  unsigned shown = 0;
  scope.AnswerDialog(CStrongParamDlg::IDD, [&](CWnd* w) {
    shown = w->GetDlgItemInt(1265, nullptr, FALSE);
    if (typed[0]) w->SetDlgItemText(1265, typed);
    if (defaults) QelCtlTest::Press(w, CStrongParamDlg::kDefaults);
    QelCtlTest::Press(w, IDOK);
  });
  struct Case {
    const char* typed;
    int stored;
  };
  const Case cases[] = {{"0", 1}, {"301", 300}, {"999", 300}, {"7", 7}};
  for (const Case& c : cases) {
    UserSettings.QRParam1 = 3;
    typed = c.typed;
    EXPECT_EQ(c.stored != 3, RunStrongParamDlg(nullptr) != FALSE) << c.typed;
    EXPECT_EQ(3u, shown);
    EXPECT_EQ(c.stored, UserSettings.QRParam1) << c.typed;
  }
  // The same values again: no change reported.
  typed = "";
  EXPECT_FALSE(RunStrongParamDlg(nullptr));
  // "缺省參數" brings the defaults back.
  UserSettings.QRParam5 = 100;
  defaults = true;
  EXPECT_TRUE(RunStrongParamDlg(nullptr));
  EXPECT_EQ(3, UserSettings.QRParam1);
  EXPECT_EQ(60, UserSettings.QRParam5);
}

}  // namespace
