// Column values and the local sort: the rows' order by a column as the figures give it, ties by
// security index, rows without a value last in both directions, names by their GB bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/editions.h"
#include "app/settings/colorscheme.h"
#include "app/util/numfmt.h"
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

// The fund-flow and large-order columns show the figures they sort by; without a last price only
// the multi-day flows show, inflows and outflows take their colours, and the order-size bars are
// scaled by the largest of the four sizes of the period.
TEST_F(GridValuesTest, FundFlowColumnsShowTheirFigures) {
  StockInfo share = Stock("600000", "甲", 1);
  share.fLTAG = 5000;
  share.fVolUnit = 100;
  Load({Stock("000001", "乙", 0)}, {share});
  CurrQuote q = Quote(10, 10.5f, 10, 10.6f, 9.9f);
  q.dwVolume = 20000;
  q.fAmount = 2e7f;
  SetQuote(1, "600000", q);
  const int i = IndexOf(1, "600000");
  StockStatInfo* st = g_pHqDataMgr->GetStatInfoInMarket(1, g_pHqDataMgr->GetStockByIndex(i)->nRow);
  ASSERT_NE(nullptr, st);
  StatFlowPart part = {};
  part.fBase = 1e7f;
  for (int g = 0; g < 4; ++g) {
    part.today.wShare[g][0] = static_cast<WORD>(5000 + 700 * g);
    part.today.wShare[g][1] = static_cast<WORD>(6000 - 300 * g);
  }
  std::memcpy(st->dwL2Snap, &part, sizeof part);
  FlowPeriodItem items[3] = {};
  for (FlowPeriodItem& it : items) {
    it.fAmount = 1e8f;
    it.wShare[0][2] = 3000;
  }
  std::memcpy(st->StatBlock, items, sizeof items);
  L2FlowStat flow = {};
  flow.fValue2 = 20000;
  flow.fValue6 = 800;
  flow.fValue10 = 2e7f;
  for (int k = 0; k < 16; ++k) flow.wCountA[k] = flow.wCountM[k] = static_cast<WORD>(1000 + 100 * k);
  g_pHqDataMgr->SetL2Stat(1, g_pHqDataMgr->GetStockByIndex(i)->nRow, nullptr, &flow);
  auto cell = [&](int id) {
    CellData d;
    EXPECT_TRUE(LoadCellData(g_pHqDataMgr->GetStockByIndex(i), false, &d));
    CellOut o;
    FormatGridCell(*m_grid, id, d, nullptr, 2, &o);
    return o;
  };
  for (int id : {211, 221, 236, 257, 258, 273, 274}) {
    m_grid->m_nSortColId = id;
    const double v = m_grid->GetColumnValue(i);
    EXPECT_NE(0, v) << id;
    const CellOut o = cell(id);
    EXPECT_FLOAT_EQ(static_cast<float>(v), o.number) << id;
    EXPECT_STREQ(FormatAmountSigned(v, 0), o.text) << id;
  }
  EXPECT_EQ(GetSchemeColor(kSlotGridUp), cell(257).style.color);
  EXPECT_EQ(GetSchemeColor(kSlotGridDown), cell(258).style.color);
  // The bar scale of 236: the largest magnitude of 236 to 239.
  double most = 0;
  for (int id = 236; id <= 239; ++id) {
    m_grid->m_nSortColId = id;
    most = std::max(most, std::fabs(m_grid->GetColumnValue(i)));
  }
  EXPECT_FLOAT_EQ(static_cast<float>(most), cell(236).number2);
  // No last price: today's flows and the level-2 figures are not shown, the multi-day flows are.
  q.fNow = 0;
  SetQuote(1, "600000", q);
  EXPECT_TRUE(cell(211).IsNoValue());
  EXPECT_TRUE(cell(273).IsNoValue());
  EXPECT_FALSE(cell(221).IsNoValue());
}

}  // namespace
