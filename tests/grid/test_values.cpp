// Column values and the local sort: the rows' order by a column as the figures give it, ties by
// security index, rows without a value last in both directions, names by their GB bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/editions.h"
#include "datastore/hqdatamgr.h"
#include "grid/columns/celldata.h"
#include "grid/columns/cellformat.h"
#include "tests/grid/grid_fixture.h"

namespace {

class GridValuesTest : public GridTest {};

TEST_F(GridValuesTest, RiseSortPutsRowsWithoutPreviousCloseLastBothWays) {
  Load({Stock("000001", "甲", 0), Stock("000002", "乙", 0), Stock("000003", "丙", 0),
        Stock("000004", "丁", 0), Stock("000005", "戊", 0), Stock("000006", "己", 0)},
       {});
  SetQuote(0, "000001", Quote(10, 11));      // +10 %
  SetQuote(0, "000002", Quote(10, 0));       // no trade: 0
  SetQuote(0, "000003", Quote(0, 5));        // no previous close: no value
  SetQuote(0, "000004", Quote(10, 9));       // -10 %
  CurrQuote auction = Quote(10, 0);
  auction.fBuyPrice[0] = auction.fSellPrice[0] = 10.5f;   // the opening auction's price: +5 %
  SetQuote(0, "000005", auction);
  SetQuote(0, "000006", Quote(10, 11));      // +10 %, a higher index than 000001
  const int a = IndexOf(0, "000001"), b = IndexOf(0, "000002"), c = IndexOf(0, "000003"),
            d = IndexOf(0, "000004"), e = IndexOf(0, "000005"), f = IndexOf(0, "000006");
  UseRows({c, f, e, d, b, a});
  SortBy(14, FALSE);
  EXPECT_EQ((std::vector<int>{d, b, e, a, f, c}), Rows());
  SortBy(14, TRUE);
  EXPECT_EQ((std::vector<int>{f, a, e, b, d, c}), Rows());
}

TEST_F(GridValuesTest, ValuesWithinOneStepKeepIndexOrderAndNoValueRowsKeepTheirs) {
  Load({Stock("000001", "甲", 0), Stock("000002", "乙", 0), Stock("000003", "丙", 0),
        Stock("000004", "丁", 0), Stock("000005", "戊", 0)},
       {});
  SetQuote(0, "000001", Quote(1, 1.00009f));
  SetQuote(0, "000002", Quote(1, 1.00004f));
  SetQuote(0, "000003", Quote(1, 0.9f));
  SetQuote(0, "000004", Quote(1, 0));   // no last price: no value
  SetQuote(0, "000005", Quote(1, 0));
  const int i1 = IndexOf(0, "000001"), i2 = IndexOf(0, "000002"), i3 = IndexOf(0, "000003"),
            i4 = IndexOf(0, "000004"), i5 = IndexOf(0, "000005");
  UseRows({i5, i4, i3, i2, i1});
  SortBy(6, FALSE);
  // 1.00009 and 1.00004 count as equal: the lower index first.
  EXPECT_EQ((std::vector<int>{i3, i1, i2, i4, i5}), Rows());
  SortBy(6, TRUE);
  EXPECT_EQ((std::vector<int>{i2, i1, i3, i5, i4}), Rows());
}

TEST_F(GridValuesTest, NamesSortByTheirGbBytes) {
  // GB: 平 C6BD, 万 CDF2, 中 D6D0 (the displayed forms order the other way: 中 A4A4, 平 A5AD).
  Load({Stock("000001", "中国", 0), Stock("000002", "平安", 0), Stock("000003", "万科", 0),
        Stock("000004", "", 0)},
       {});
  const int zh = IndexOf(0, "000001"), pa = IndexOf(0, "000002"), wk = IndexOf(0, "000003"),
            none = IndexOf(0, "000004");
  UseRows({zh, pa, wk, none});
  SortBy(1, FALSE);
  EXPECT_EQ((std::vector<int>{none, pa, wk, zh}), Rows());
  SortBy(1, TRUE);
  EXPECT_EQ((std::vector<int>{zh, wk, pa, none}), Rows());
}

TEST_F(GridValuesTest, FiguresOfSingleColumns) {
  StockInfo share = Stock("000001", "甲", 0);
  share.fLTAG = 1000;   // circulating shares in 10,000
  Load({share, Stock("399001", "深证成指", 0)}, {});
  CurrQuote q = Quote(10, 12, 11, 12.5f, 10.5f);
  SetQuote(0, "000001", q);
  SetQuote(0, "399001", Quote(1000, 1010));
  StockStatInfo* st = g_pHqDataMgr->GetStatInfoInMarket(0, IndexOf(0, "399001"));
  ASSERT_NE(nullptr, st);
  st->fIndexFig[1] = 5e8f;   // the index's circulating value
  const int share_i = IndexOf(0, "000001"), index_i = IndexOf(0, "399001");
  auto value = [&](int id, int idx) {
    m_grid->m_nSortColId = id;
    return m_grid->GetColumnValue(idx);
  };
  EXPECT_NEAR(20.0, value(14, share_i), 1e-4);
  EXPECT_NEAR(20.0, value(15, share_i), 1e-4);             // (12.5 - 10.5) / 10
  EXPECT_NEAR(100.0 / 11.0, value(285, share_i), 1e-4);   // (12 - 11) * 100 / 11
  EXPECT_NEAR((12 - 10.5) * 100 / 10.5, value(287, share_i), 1e-4);
  EXPECT_NEAR((12 - 12.5) * 100 / 12.5, value(286, share_i), 1e-4);
  // Circulating value, the share and the index on one scale: price x shares x 0.0001 and the
  // index's figure x 0.0001.
  EXPECT_NEAR(12 * 1000 * 0.0001, value(38, share_i), 1e-4);
  EXPECT_NEAR(5e8 * 0.0001, value(38, index_i), 1);
  // Not for indices.
  EXPECT_EQ(kNoValue, value(7, index_i));
  EXPECT_EQ(kNoValue, value(23, index_i));
  EXPECT_EQ(kNoValue, value(81, index_i));
  EXPECT_EQ(kNoValue, value(27, share_i));
  EXPECT_EQ(kNoValue, value(999, share_i));
  EXPECT_EQ(kNoValue, value(14, -1));
}

// Column 13 sorts by the industry code of the current classification, a Shenzhen or Shanghai
// first code without its letter.
TEST_F(GridValuesTest, IndustryColumnFollowsTheClassification) {
  Load({Stock("000001", "甲", 0)}, {});
  const int i = IndexOf(0, "000001");
  StockStatInfo* st = g_pHqDataMgr->GetStatInfoInMarket(0, i);
  ASSERT_NE(nullptr, st);
  std::strcpy(st->HyCode, "T0102");
  std::strcpy(st->HyCode2, "110200");
  m_grid->m_nSortColId = 13;
  EXPECT_EQ(102.0, m_grid->GetColumnValue(i));
  g_UseSWHY = 1;
  EXPECT_EQ(110200.0, m_grid->GetColumnValue(i));
  g_UseSWHY = 0;
}

TEST_F(GridValuesTest, TheAttackWaveSortFollowsTheFiguresShown) {
  Load({Stock("000001", "甲", 0), Stock("000002", "乙", 0), Stock("000003", "丙", 0)}, {});
  SetQuote(0, "000001", Quote(10, 10.2f, 10, 10.5f, 9.9f));   // 3.03 %
  SetQuote(0, "000002", Quote(10, 10.0f, 10, 10.5f, 9.5f));   // 5.26 %
  SetQuote(0, "000003", Quote(10, 10.3f, 10, 10.5f, 10.1f));  // 1.98 %
  UseRows({IndexOf(0, "000001"), IndexOf(0, "000002"), IndexOf(0, "000003")});
  SortBy(287, TRUE);
  std::vector<double> shown;
  for (int idx : Rows()) {
    CellData d;
    ASSERT_TRUE(LoadCellData(g_pHqDataMgr->GetStockByIndex(idx), false, &d));
    CellOut o;
    FormatGridCell(*m_grid, 287, d, nullptr, 2, &o);
    shown.push_back(std::atof(o.text));
  }
  ASSERT_EQ(3u, shown.size());
  EXPECT_NEAR(5.26, shown[0], 0.005);
  EXPECT_NEAR(3.03, shown[1], 0.005);
  EXPECT_NEAR(1.98, shown[2], 0.005);
}

// The amplitude column's text shows the figure it sorts by: without an open, no amplitude.
TEST_F(GridValuesTest, TheAmplitudeShownIsTheAmplitudeSorted) {
  Load({Stock("000001", "甲", 0), Stock("000002", "乙", 0)}, {});
  SetQuote(0, "000001", Quote(10, 10, 10, 10.5f, 9.5f));  // opened: 10 %
  SetQuote(0, "000002", Quote(10, 10, 0, 10.5f, 9.5f));   // no open
  m_grid->m_nSortColId = 15;
  for (auto [code, want] : {std::pair{"000001", 10.0}, std::pair{"000002", 0.0}}) {
    const int idx = IndexOf(0, code);
    CellData d;
    ASSERT_TRUE(LoadCellData(g_pHqDataMgr->GetStockByIndex(idx), false, &d));
    CellOut o;
    FormatGridCell(*m_grid, 15, d, nullptr, 2, &o);
    EXPECT_NEAR(want, m_grid->GetColumnValue(idx), 1e-4) << code;
    EXPECT_NEAR(want, std::atof(o.text), 0.005) << code << " " << o.text;
  }
}

}  // namespace
