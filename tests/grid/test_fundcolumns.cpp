// The fund columns 175 to 183: the fund-table row named by a fund's region number, shown with
// the category names of the sector configuration and sorted by its figures.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/columnfiles.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/hqdatamgr.h"
#include "grid/columns/celldata.h"
#include "grid/engine/hqgrid.h"
#include "platform/gdi/dc.h"
#include "tests/datastore/store2_fixture.h"
#include "tests/grid/grid_fixture.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"

namespace {

// One 79-byte row of fundinfo.dat at the offsets the fund lists read.
std::string FundRow(const char* code, int inception, int accounts, const char* manager, float shares) {
  std::string r(79, '\0');
  std::memcpy(&r[0], code, std::strlen(code));
  std::memcpy(&r[7], "1", 1);        // fund type
  std::memcpy(&r[14], "2", 1);       // product type
  std::memcpy(&r[21], "3", 1);       // style
  std::memcpy(&r[28], "800002", 6);  // company
  std::memcpy(&r[42], &inception, 4);
  std::memcpy(&r[46], &accounts, 4);
  std::memcpy(&r[50], manager, std::strlen(manager));
  std::memcpy(&r[71], &shares, 4);
  return r;
}

class FundColumnsTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    LoadStore({Stock("000001", "甲银行", 0)}, {Stock("600000", "浦发银行", 1)});
    char key[64];
    GetFundDataKey(key, sizeof key);
    // Two rows: the second is the fund's (its region number 2); the other fund has none.
    WriteCipherRecords("fundinfo.dat",
                       FundRow("159901", 20040101, 1, "乙", 1.0f) +
                           FundRow("510050", 20050223, 5321, "张三", 1.25e8f),
                       key);
    g_HasFundMarket = 1;
    LoadExtended({{8, 33, "510050", "50ETF"}, {8, 33, "510300", "300ETF"}});
    WriteBytes(m_root + "incon.dat",
               "#FUND_LB\r\n1|股票型\r\n##\r\n#FUND_TZLB\r\n2|指数型\r\n##\r\n"
               "#FUND_TZStyle\r\n3|成长型\r\n##\r\n#FUND_Company\r\n800002|华夏基金\r\n##\r\n");
    g_pBlockCfgData = new CBlockCfgData;
    g_pBlockCfgData->LoadFundSections();   // as the store does once the fund table gave rows
    m_fund = g_pHqDataMgr->FindExtStock(33, "510050");
    m_bare = g_pHqDataMgr->FindExtStock(33, "510300");
    ASSERT_NE(nullptr, m_fund);
    ASSERT_NE(nullptr, m_bare);
    // The loader numbers only the funds it finds; the fund's row is its region number.
    m_fund->nRegion = 2;
    m_grid = std::make_unique<CHqGrid>();
  }
  void TearDown() override {
    m_grid.reset();
    delete g_pBlockCfgData;
    g_pBlockCfgData = nullptr;
    g_HasFundMarket = 0;
    Store2Test::TearDown();
  }
  double Value(int id, const StockInfo* s) {
    CellData d;
    LoadCellData(s, false, &d);
    return m_grid->GetColumnValueOf(id, d);
  }
  StockInfo* m_fund = nullptr;
  StockInfo* m_bare = nullptr;
  std::unique_ptr<CHqGrid> m_grid;
};

TEST_F(FundColumnsTest, TheRowOfTheRegionNumberIsReadFieldByField) {
  FundRowFields f;
  ASSERT_TRUE(ReadFundRowOf(m_fund, &f));
  EXPECT_STREQ("1", f.codes[kFundCodeType]);
  EXPECT_STREQ("800002", f.codes[kFundCodeCompany]);
  EXPECT_EQ(20050223, f.inception);
  EXPECT_EQ(5321, f.accounts);
  EXPECT_STREQ("张三", f.manager);
  EXPECT_FLOAT_EQ(1.25e8f, f.shares);
  EXPECT_EQ(-1, f.state);   // the rows carry no state
  EXPECT_EQ("华夏基金", FundCategoryName(f, kFundCodeCompany));
  // Region numbers 0 and past the table have no row.
  for (int region : {0, 3, -1}) {
    m_bare->nRegion = static_cast<short>(region);
    EXPECT_FALSE(ReadFundRowOf(m_bare, &f)) << region;
    EXPECT_EQ(0, f.accounts);
  }
}

// The user-data columns 162 to 165: the number of the series entry of the security keyed by the
// column's series, 0 for a text series, another series or another security.
TEST_F(FundColumnsTest, UserDataColumnsTakeTheNumberOfTheirSeriesEntry) {
  WriteBytes(UserPath("signals\\extern_user.txt"), "33|510050|7|文字|2.5\r\n33|510300|8|x|4\r\n");
  const UserDataColumn kept = g_UserDataColumns[1];
  g_UserDataColumns[1].dataId = 7;
  g_UserDataColumns[1].hasValue = 1;
  EXPECT_DOUBLE_EQ(2.5, Value(163, m_fund));
  EXPECT_DOUBLE_EQ(0, Value(163, m_bare));
  g_UserDataColumns[1].dataId = 8;
  EXPECT_DOUBLE_EQ(0, Value(163, m_fund));
  EXPECT_DOUBLE_EQ(4, Value(163, m_bare));
  g_UserDataColumns[1].hasValue = 0;
  EXPECT_DOUBLE_EQ(0, Value(163, m_bare));
  g_UserDataColumns[1] = kept;
}

// Their cells: the entry's number with two decimals, or its text, nothing without an entry.
TEST_F(FundColumnsTest, UserDataCellsShowTheirSeriesEntry) {
  EnsureQApp();
  InitGridDrawing(0);
  WriteBytes(UserPath("signals\\extern_user.txt"), "33|510050|7|文字|2.5\r\n");
  const UserDataColumn kept = g_UserDataColumns[0];
  static int32_t ids[] = {0, 1, 41, 162};
  m_grid->m_pColIds = ids;
  m_grid->m_pColCountSrc = nullptr;
  m_grid->m_nColCount = 4;
  QImage img(400, 100, QImage::Format_RGB32);
  CDC dc;
  dc.QelAttachImage(&img, QRect());
  const std::string sink = m_root + "cells.txt";
  FILE* f = std::fopen(sink.c_str(), "w");
  ASSERT_NE(nullptr, f);
  m_grid->m_pExportFile = f;   // the export line takes what each cell shows
  auto shown = [&](const StockInfo* s, int dataId, int hasValue) {
    g_UserDataColumns[0].dataId = dataId;
    g_UserDataColumns[0].hasValue = static_cast<BYTE>(hasValue);
    g_UserDataColumns[0].bigFont = 1;
    m_grid->m_strExportLine.clear();
    CellData d;
    EXPECT_TRUE(LoadCellData(s, false, &d));
    m_grid->PaintCell(&dc, 0, 3, 2, s, &d.q, &d.x);
    return m_grid->m_strExportLine;
  };
  EXPECT_EQ("2.50\t", shown(m_fund, 7, 1));
  EXPECT_EQ(std::string("文字") + "\t", shown(m_fund, 7, 0));
  EXPECT_EQ("\t", shown(m_fund, 8, 1));   // another series
  EXPECT_EQ("\t", shown(m_bare, 7, 1));   // another security
  m_grid->m_pExportFile = nullptr;
  std::fclose(f);
  dc.QelDetachImage();
  g_UserDataColumns[0] = kept;
}

TEST(FundStateName, NamesTheStatesZeroToFourOnly) {
  FundRowFields row;
  EXPECT_STREQ("", GetFundStateName(row));   // a row without a state
  const struct {
    int state;
    const char* name;
  } cases[] = {{0, "未发行"}, {1, "认购期"}, {2, "暂停申赎"}, {3, "正常开放"},
               {4, "停止交易"}, {5, ""},      {-2, ""}};
  for (const auto& c : cases) {
    row.state = c.state;
    EXPECT_STREQ(c.name, GetFundStateName(row)) << c.state;
  }
}

TEST_F(FundColumnsTest, ValuesSortByTheRowsFiguresAndCodes) {
  const struct {
    int id;
    double want;
  } cases[] = {{175, 1.25e8}, {176, 5321}, {178, 1}, {179, 2}, {180, 3},
               {181, 20050223}, {182, 4 /* bytes of the GB name */}, {183, 800002}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(c.want, Value(c.id, m_fund)) << c.id;
    EXPECT_EQ(kNoValue, Value(c.id, m_bare)) << c.id;
  }
  // A share holding a region number is no fund.
  StockInfo* share = g_pHqDataMgr->FindStockByCodeInMarket("000001", 0);
  share->nRegion = 2;
  EXPECT_EQ(kNoValue, Value(176, share));
}

TEST_F(FundColumnsTest, CellsShowTheRowWithItsCategoryNames) {
  InitGridDrawing(0);
  UseGridTestSettings();
  m_grid = std::make_unique<CHqGrid>();
  const int rows[] = {g_pHqDataMgr->GetIndexOf(m_fund), g_pHqDataMgr->GetIndexOf(m_bare)};
  m_grid->m_nRowCount = 2;
  for (int i = 0; i < 2; ++i) m_grid->m_Rows[i] = m_grid->m_OrigRows[i] = rows[i];
  static int32_t ids[] = {0, 175, 176, 178, 179, 180, 181, 182, 183};
  m_grid->m_pColIds = ids;
  m_grid->m_pColCountSrc = nullptr;
  m_grid->m_nColCount = 9;
  m_grid->m_nFixedCols = 1;
  m_grid->m_nScrollColCount = 8;
  m_grid->SetRect(CRect(0, 0, 1400, 300));
  const std::string path = m_root + "funds.txt";
  ASSERT_TRUE(m_grid->ExportText(path.c_str(), 0));
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto line = [&](const char* code) {
    const size_t at = text.find(std::string(code) + "\t");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\r', at) - at);
  };
  // Each text converted for display on its own (the conversion's buffer is shared).
  std::string want = std::string("510050\t") + ToTradStr(FormatAmount6(1.25e8)) + "\t5321\t";
  for (const char* gb : {"股票型", "指数型", "成长型"}) want += std::string(ToTradStr(gb)) + "\t";
  want += "2005-02-23\t";
  for (const char* gb : {"张三", "华夏基金"}) want += std::string(ToTradStr(gb)) + "\t";
  EXPECT_EQ(want, line("510050")) << text;
  EXPECT_EQ("510300\t\t\t\t\t\t\t\t\t", line("510300")) << text;
}

}  // namespace
