// The grid's statistics rows: the five figures over every security of the list, the weighting
// by market value and by the traded rows, columns without values, and the room the rows take
// under the header in their fixed order; the weighting dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "grid/engine/gridstatdlg.h"
#include "grid/engine/hqgrid.h"
#include "platform/ctl/ctltest.h"
#include "tests/common/resourcelib.h"
#include "tests/grid/grid_fixture.h"

namespace {

class GridStatsTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    InitDrawing(0);
    UserSettings.GridHZType = 0;
  }
  void TearDown() override {
    UserSettings.GridHZType = 0;
    GridTest::TearDown();
  }
  // Shenzhen shares 000001.. with (previous close, last, open) and circulating shares.
  struct Row {
    float prev, last, open, shares;
  };
  void LoadRows(const std::vector<Row>& rows) {
    Load(MakeRows(0, static_cast<int>(rows.size())), {});
    std::vector<int> idx;
    for (size_t i = 0; i < rows.size(); ++i) {
      char code[8];
      std::snprintf(code, sizeof code, "%06d", static_cast<int>(i) + 1);
      SetQuote(0, code, Quote(rows[i].prev, rows[i].last, rows[i].open, rows[i].last, rows[i].last));
      const int index = IndexOf(0, code);
      g_pHqDataMgr->GetStockByIndex(index)->fLTAG = rows[i].shares;
      idx.push_back(index);
    }
    UseRows(idx);
  }
  // The switches on, one full paint, the column shown.
  void PaintWith(std::initializer_list<int> on) {
    for (int n : on) m_grid->ToggleStatRow(n);
    PaintPicture(2400, 400);
  }
  void ExpectShown(int id) {
    const int pos = m_grid->FindColumn(id);
    ASSERT_GE(pos, 0) << id;
    ASSERT_LT(pos, m_grid->m_nFixedCols + m_grid->m_nColsToPaint) << id;
  }
  float Deviation(int id) const {
    return std::sqrt(m_grid->m_StatDev[id] / m_grid->m_StatDevCount[id]);
  }
};

constexpr int kPrevClose = 2, kLast = 6;

TEST_F(GridStatsTest, EqualWeightsGiveMeanSumExtremesAndPopulationDeviation) {
  LoadRows({{1, 1, 1, 1}, {2, 2, 2, 1}, {3, 3, 3, 1}});
  PaintWith({0, 1, 2, 3, 4});
  ExpectShown(kLast);
  EXPECT_FLOAT_EQ(2.0f, m_grid->m_StatMean[kLast]);
  EXPECT_FLOAT_EQ(6.0f, m_grid->m_StatSum[kLast]);
  EXPECT_FLOAT_EQ(3.0f, m_grid->m_StatMax[kLast]);
  EXPECT_FLOAT_EQ(1.0f, m_grid->m_StatMin[kLast]);
  // sqrt(((1-2)² + 0 + (3-2)²) / 3)
  EXPECT_NEAR(0.8165, Deviation(kLast), 1e-4);
  // The code and name columns collect nothing.
  EXPECT_EQ(0, m_grid->m_StatDevCount[0]);
  EXPECT_EQ(0, m_grid->m_StatDevCount[1]);
}

TEST_F(GridStatsTest, MarketValueWeightsAndTheTradedRowsOnly) {
  // Weighting 1: price × circulating shares. Both at 10, one with twice the shares.
  LoadRows({{8, 10, 10, 2}, {11, 10, 10, 1}});
  UserSettings.GridHZType = 1;
  PaintWith({0, 1});
  ExpectShown(kPrevClose);
  EXPECT_FLOAT_EQ(9.0f, m_grid->m_StatMean[kPrevClose]);   // (8·20 + 11·10) / 30
  EXPECT_FLOAT_EQ(19.0f, m_grid->m_StatSum[kPrevClose]);   // the sum is not weighted

  // Equal weights with an untraded row: the last price's mean divides by the traded rows, the
  // previous close's by all rows.
  LoadRows({{9, 10, 10, 1}, {12, 0, 0, 1}});
  UserSettings.GridHZType = 0;
  PaintWith({0});
  ExpectShown(kLast);
  EXPECT_FLOAT_EQ(10.0f, m_grid->m_StatMean[kLast]);
  EXPECT_FLOAT_EQ(10.5f, m_grid->m_StatMean[kPrevClose]);
}

TEST_F(GridStatsTest, ExtremesBeyondTheOldBoundsAndTheDeviationLabel) {
  // Both values exceed 99,999.99: the minimum is the smaller value, not a start bound.
  LoadRows({{120000, 120000, 120000, 1}, {150000, 150000, 150000, 1}});
  PaintWith({2, 3});
  ExpectShown(kLast);
  EXPECT_FLOAT_EQ(150000.0f, m_grid->m_StatMax[kLast]);
  EXPECT_FLOAT_EQ(120000.0f, m_grid->m_StatMin[kLast]);
  EXPECT_STREQ("标准差", CHqGrid::GetStatLabel(4));
}

TEST_F(GridStatsTest, AColumnWithoutValuesShowsZeroExtremes) {
  LoadRows({{10, 0, 0, 1}, {11, 0, 0, 1}});
  PaintWith({2, 3});
  ExpectShown(kLast);
  EXPECT_FLOAT_EQ(0.0f, m_grid->m_StatMax[kLast]);
  EXPECT_FLOAT_EQ(0.0f, m_grid->m_StatMin[kLast]);
  EXPECT_FLOAT_EQ(0.0f, m_grid->m_StatMean[kLast]);
}

TEST_F(GridStatsTest, RowsTakeTheirRoomUnderTheHeaderInTheirOrder) {
  LoadRows({{10, 10.5f, 10, 1}, {10, 9.5f, 10, 1}});
  // Deviation switched on before the mean: two rows, mean first.
  EXPECT_TRUE(m_grid->ToggleStatRow(4));
  EXPECT_TRUE(m_grid->ToggleStatRow(0));
  const QImage shot = PaintPicture(900, 400);
  const int header = m_grid->GetHeaderH(), row = m_grid->GetRowH();
  EXPECT_EQ(header + 2 * row, m_grid->GetBodyTop());
  // The labels sit in the name column of the two rows under the header; the row below is empty.
  int w = 0;
  const int x = m_grid->GetColumnX(1, &w);
  auto inked = [&](int slot) {
    const int top = m_grid->GetBandH() + header + slot * row;
    int n = 0;
    for (int y = top + 1; y < top + row - 1; ++y)
      for (int px = x + 1; px < x + w - 1; ++px) n += shot.pixel(px, y) != shot.pixel(x + w - 2, top + 1);
    return n;
  };
  EXPECT_GT(inked(0), 0);
  EXPECT_GT(inked(1), 0);
  shot.save(QStringLiteral(QEL_PROGRAM_DIR "/../grid-stats.png"));
  // Switching one off is no growth; nothing on again restores the body top.
  EXPECT_FALSE(m_grid->ToggleStatRow(4));
  EXPECT_FALSE(m_grid->ToggleStatRow(0));
  PaintPicture(900, 400);
  EXPECT_EQ(header, m_grid->GetBodyTop());
  EXPECT_FALSE(m_grid->ToggleStatRow(5));   // not a row of the menu
}

TEST_F(GridStatsTest, TheWeightingDialogTellsWhenTheChoiceChanged) {
  ASSERT_TRUE(UseTestResourceLibrary());   // the dialog template
  QelCtlTest::Scope scope;
  int checked = -1, choose = -1;   // the radio to check before OK, -1 none
  scope.AnswerDialog(CGridStatDlg::IDD, [&](CWnd* w) {
    checked = -1;
    for (int id = 1853; id <= 1855; ++id)
      if (w->IsDlgButtonChecked(id)) checked = id - 1853;
    if (choose >= 0) w->CheckRadioButton(1853, 1855, 1853 + choose);
    QelCtlTest::Press(w, IDOK);
  });
  auto answer = [&](int c) { choose = c; };
  // OK on the shown choice: no change, no repaint.
  UserSettings.GridHZType = 2;
  answer(-1);
  EXPECT_FALSE(RunGridStatDlg(nullptr));
  EXPECT_EQ(2, checked);
  EXPECT_EQ(2, UserSettings.GridHZType);
  // Another choice: stored, and the grid repaints.
  answer(1);
  EXPECT_TRUE(RunGridStatDlg(nullptr));
  EXPECT_EQ(1, UserSettings.GridHZType);
  // A stored value outside 0..2 checks nothing; OK keeps it rather than storing -1.
  UserSettings.GridHZType = 7;
  answer(-1);
  EXPECT_FALSE(RunGridStatDlg(nullptr));
  EXPECT_EQ(-1, checked);
  EXPECT_EQ(7, UserSettings.GridHZType);
}

}  // namespace
