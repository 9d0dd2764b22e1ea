// The lists of dual listings: the other listing of each row (A/H shares by relation, Hong Kong
// shares and their receipts by pair), its figures in the partner columns, the premiums in the
// currency of the row, and the partner opened from the grid.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "grid/columns/celldata.h"
#include "grid/engine/hqgrid.h"
#include "platform/sys/files.h"
#include "tests/datastore/store2_fixture.h"
#include "tests/grid/grid_fixture.h"

namespace {

CurrQuote Quote(float prev, float last) {
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  q.fPrevClose = prev;
  q.fNow = last;
  return q;
}

class DualGridTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    StockInfo a = Stock("000001", "甲银行", 0);
    a.fFinance[0] = 1000;   // total shares
    a.fFinance[5] = 200;    // H shares
    LoadStore({a, Stock("000002", "乙", 0)}, {Stock("600000", "浦发银行", 1)});
    g_HasHKMarket = g_HasUSMarket = 1;
    LoadExtended({{2, 71, "00700", "甲港通"}, {2, 31, "00700", "甲控股"},
                  {13, 74, "TCEHY", "甲美"}});
    WriteRelations({2}, {Relation(0, "000001", "A股"), Relation(31, "00700", "H股")});
    WriteBytes(UserPath("hq_cache\\qeladr.cfg"), "x|00700|TCEHY|5\r\n");
    WriteBytes(m_root + "incon.dat", "#QelNHY\r\n######\r\n");   // the configuration loads with it
    g_pBlockCfgData = new CBlockCfgData;
    g_pBlockCfgData->LoadCategoryFiles();
    UserSettings.HKD_RATE = 0.8f;
    UserSettings.USD_RATE = 6.4f;
    m_grid = std::make_unique<CHqGrid>();
    g_bHostOnline[1] = true;
  }
  void TearDown() override {
    g_bHostOnline[1] = false;
    m_grid.reset();
    Store2Test::TearDown();
  }
  StockInfo* Ext(int market, const char* code) { return g_pHqDataMgr->FindExtStock(market, code); }
  double Value(int id, const StockInfo* s) {
    CellData d;
    LoadCellData(s, false, &d);
    return m_grid->GetColumnValueOf(id, d);
  }
  std::unique_ptr<CHqGrid> m_grid;
};

TEST_F(DualGridTest, AhColumnsReadTheHShareAndThePremiumInYuan) {
  const StockInfo* a = g_pHqDataMgr->FindStockByCodeInMarket("000001", 0);
  ASSERT_NE(nullptr, a);
  const CurrQuote own = Quote(10, 12);
  g_pHqDataMgr->SetCurrQuote(0, a->nRow, &own, nullptr);
  const CurrQuote connect = Quote(10, 11), hk = Quote(10, 20);
  g_pHqDataMgr->SetExtQuote(Ext(71, "00700"), &connect, nullptr, nullptr);
  g_pHqDataMgr->SetExtQuote(Ext(31, "00700"), &hk, nullptr, nullptr);
  m_grid->m_bDualA = TRUE;
  EXPECT_EQ(Ext(71, "00700"), m_grid->FindPartner(a));   // the connect listing first
  EXPECT_DOUBLE_EQ(700, Value(130, a));
  EXPECT_FLOAT_EQ(11, static_cast<float>(Value(132, a)));
  EXPECT_NEAR(10, Value(133, a), 1e-4);
  // 12 yuan against 11 HKD at 0.8: 8.8 yuan.
  EXPECT_NEAR(12 - 8.8, Value(137, a), 1e-4);
  EXPECT_NEAR((12 - 8.8) * 100 / 8.8, Value(138, a), 1e-3);
  // (800 A shares at 12 + 200 H shares at 11) in units of 10,000 shares.
  EXPECT_NEAR((800 * 12 + 200 * 11) * 0.0001, Value(139, a), 1e-4);

  // A row without another listing, and the extended host offline: no partner figures.
  const StockInfo* b = g_pHqDataMgr->FindStockByCodeInMarket("000002", 0);
  EXPECT_EQ(nullptr, m_grid->FindPartner(b));
  EXPECT_EQ(0, Value(132, b));
  g_bHostOnline[1] = false;
  EXPECT_EQ(0, Value(132, a));
  EXPECT_EQ(0, Value(137, a));
  // Not a dual list: no partner at all.
  m_grid->m_bDualA = FALSE;
  EXPECT_EQ(nullptr, m_grid->FindPartner(a));
}

TEST_F(DualGridTest, ReceiptPremiumTakesTheRatesAndTheReceiptRatio) {
  StockInfo* hk = Ext(31, "00700");
  const CurrQuote share = Quote(300, 310), receipt = Quote(0, 200);
  g_pHqDataMgr->SetExtQuote(hk, &share, nullptr, nullptr);
  g_pHqDataMgr->SetExtQuote(Ext(74, "TCEHY"), &receipt, nullptr, nullptr);
  m_grid->m_bDualB = TRUE;
  EXPECT_EQ(Ext(74, "TCEHY"), m_grid->FindPartner(hk));
  // 200 USD per receipt of 5 shares: 200 × 6.4 / 0.8 / 5 = 320 HKD a share.
  EXPECT_NEAR(310 - 320, Value(137, hk), 1e-3);
  EXPECT_NEAR(-10 * 100.0 / 320, Value(138, hk), 1e-4);
  EXPECT_DOUBLE_EQ('T' * 1000000.0 + 'C' * 1000.0 + 'E', Value(130, hk));   // the first letters
  EXPECT_EQ(0, Value(133, hk));   // the receipt has no previous close
  EXPECT_FLOAT_EQ(5, static_cast<float>(Value(198, hk)));   // the receipt's ratio
  EXPECT_EQ(1, Value(198, g_pHqDataMgr->FindStockByCodeInMarket("000002", 0)));   // no pair
  const CurrQuote untraded = Quote(0, 0);
  g_pHqDataMgr->SetExtQuote(Ext(74, "TCEHY"), &untraded, nullptr, nullptr);
  EXPECT_EQ(0, Value(137, hk));   // no price of the receipt
}

// The paint of an A/H list (here its text export) puts the H share's figures beside each row
// that has one.
TEST_F(DualGridTest, TheAhListPaintsTheHShareBesideItsRow) {
  InitGridDrawing(0);
  UseGridTestSettings();
  m_grid = std::make_unique<CHqGrid>();
  const StockInfo* a = g_pHqDataMgr->FindStockByCodeInMarket("000001", 0);
  const StockInfo* b = g_pHqDataMgr->FindStockByCodeInMarket("000002", 0);
  const CurrQuote own = Quote(10, 12), connect = Quote(10, 11.5f);
  g_pHqDataMgr->SetCurrQuote(0, a->nRow, &own, nullptr);
  g_pHqDataMgr->SetCurrQuote(0, b->nRow, &own, nullptr);
  g_pHqDataMgr->SetExtQuote(Ext(71, "00700"), &connect, nullptr, nullptr);
  m_grid->m_bDualA = TRUE;
  const int rows[] = {g_pHqDataMgr->GetIndexOf(a), g_pHqDataMgr->GetIndexOf(b)};
  m_grid->m_nRowCount = 2;
  for (int i = 0; i < 2; ++i) m_grid->m_Rows[i] = m_grid->m_OrigRows[i] = rows[i];
  static int32_t ids[] = {0, 1, 41, 130, 132};
  m_grid->m_pColIds = ids;
  m_grid->m_pColCountSrc = nullptr;
  m_grid->m_nColCount = 5;
  m_grid->m_nFixedCols = 2;
  m_grid->m_nScrollColCount = 3;
  m_grid->SetRect(CRect(0, 0, 900, 300));
  const std::string path = m_root + "dual.txt";
  ASSERT_TRUE(m_grid->ExportText(path.c_str(), 0));
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t first = text.find("000001"), second = text.find("000002");
  ASSERT_NE(std::string::npos, first);
  ASSERT_NE(std::string::npos, second);
  const std::string lineA = text.substr(first, text.find('\n', first) - first);
  const std::string lineB = text.substr(second, text.find('\n', second) - second);
  EXPECT_NE(std::string::npos, lineA.find("00700")) << text;
  EXPECT_NE(std::string::npos, lineA.find("11.5")) << lineA;
  EXPECT_EQ(std::string::npos, lineB.find("00700")) << lineB;
}

}  // namespace
