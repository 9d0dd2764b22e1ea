// The columns of the extended information: beta, insider and institutional holdings, the short
// ratio and the static P/E read from the security's extended record, sorted by their figures and
// shown with two decimals.
#include <gtest/gtest.h>

#include <cstring>

#include "datastore/hqdatamgr.h"
#include "grid/columns/celldata.h"
#include "grid/columns/cellformat.h"
#include "grid/engine/hqgrid.h"
#include "tests/datastore/store2_fixture.h"
#include "tests/grid/grid_fixture.h"

namespace {

class ExtColumnsTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    UseGridTestSettings();
    LoadStore({Stock("000001", "甲", 0)}, {Stock("600000", "乙", 1)});
    LoadExtended({{2, 74, "AAPL", "苹果"}, {2, 74, "MSFT", "微软"}});
  }
  static void Put(int index, size_t at, float v) {
    ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(index);
    ASSERT_NE(nullptr, x);
    std::memcpy(reinterpret_cast<char*>(x) + at, &v, sizeof v);
  }
  std::string Shown(int id, const StockInfo* s, double* value) {
    CellData d;
    EXPECT_TRUE(LoadCellData(s, false, &d));
    *value = m_grid.GetColumnValueOf(id, d);
    CellOut o;
    FormatGridCell(m_grid, id, d, nullptr, 2, &o);
    std::string t = o.text;
    size_t a = t.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : t.substr(a);
  }
  CHqGrid m_grid;
};

TEST_F(ExtColumnsTest, FiguresOfTheExtendedRecord) {
  const StockInfo* aapl = g_pHqDataMgr->FindExtStock(74, "AAPL");
  const StockInfo* msft = g_pHqDataMgr->FindExtStock(74, "MSFT");
  ASSERT_TRUE(aapl && msft);
  const int a = g_pHqDataMgr->GetIndexOf(aapl);
  Put(a, 54, 1.25f);    // beta
  Put(a, 58, 28.5f);    // static P/E
  Put(a, 62, 0.07f);    // insider holdings
  Put(a, 66, 61.3f);    // institutional holdings
  Put(a, 70, 0.72f);    // short ratio
  struct Case {
    int id;
    double value;
    const char* text;
  } cases[] = {{295, 1.25, "1.25"}, {296, 0.07, "0.07"}, {297, 61.3, "61.30"},
               {298, 0.72, "0.72"}, {299, 28.5, "28.50"}};
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(c.text, Shown(c.id, aapl, &v)) << c.id;
    EXPECT_NEAR(c.value, v, 1e-5) << c.id;
  }
  // Zero figures: beta shows its zero, the others no value.
  double v = -1;
  EXPECT_EQ("0.00", Shown(295, msft, &v));
  EXPECT_EQ(0.0, v);
  for (int id : {296, 297, 298, 299}) EXPECT_EQ(kNoValueText, Shown(id, msft, &v)) << id;
  // A domestic security has no extended record.
  const StockInfo* home = g_pHqDataMgr->FindStockByCodeInMarket("000001", 0);
  for (int id : {295, 299}) {
    EXPECT_EQ(kNoValueText, Shown(id, home, &v)) << id;
    EXPECT_EQ(kNoValue, v) << id;
  }
}

}  // namespace
