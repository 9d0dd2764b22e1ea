// Hong Kong and US sectors and industries: section members of hkblock.dat and mgblock.dat in the
// extended markets, the "?" prefix rule, and the sector codes 3500 to 4099.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/embui.h"
#include "app/rightsrecord.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/classify/categorylist.h"
#include "datastore/marketclock.h"
#include "app/util/tradstr.h"
#include "sectors/blocks/belongblocks.h"
#include "sectors/blocks/hkusblocks.h"
#include "sectors/blocks/systemsectors.h"
#include "store2_fixture.h"

namespace {

class HkUsBlockTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    LoadStore({Stock("000001", "平安银行", 0)}, {Stock("600000", "浦发银行", 1)});
    ASSERT_NO_FATAL_FAILURE(LoadExtended({{2, 71, "00700", "腾讯延时"},
                                          {2, 31, "00700", "腾讯"},
                                          {2, 31, "00005", "汇丰"},
                                          {2, 48, "08001", "创业一"},
                                          {2, 31, "12001", "权证甲"},
                                          {2, 32, "12002", "权证乙"},
                                          {3, 47, "12003", "期货"},
                                          {2, 74, "AAPL", "苹果"},
                                          {2, 74, "MSFT", "微软"}}));
    g_HasHKMarket = 1;
    g_HasUSMarket = 1;
    g_bHostOnline[1] = TRUE;
    g_UserRight.bHKRight = 0;
    WriteBytes(UserPath("hq_cache\\hkblock.dat"),
               "#蓝筹股\r\n 00700,腾讯,x \r\n09999\r\n#红筹股\r\n00005\r\n"
               "#蓝筹股\r\n08001\r\n12?\r\n");
    WriteBytes(UserPath("hq_cache\\mgblock.dat"), "#科技股\r\nAAPL,Apple\r\nNONE\r\nMSFT\r\n");
    WriteBytes(m_root + "incon.dat",
               "#HKHY\r\nHK01|资讯科技\r\nHK02|金融\r\n######\r\n"
               "#MGHY\r\n45|科技\r\n######\r\n");
    m_cfg = new CBlockCfgData;
    g_pBlockCfgData = m_cfg;
    m_cfg->LoadCategoryFiles();
    m_cfg->LoadHkUsBlocks();
    SetSystemSectorReader(&GetSystemSectorGp);
  }
  void TearDown() override {
    SetSystemSectorReader(nullptr);
    g_pBlockCfgData = nullptr;
    delete m_cfg;
    g_HasHKMarket = g_HasUSMarket = 0;
    g_bHostOnline[1] = FALSE;
    g_UserRight.bHKRight = 0;
    Store2Test::TearDown();
  }
  std::string Of(int index) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
    return s ? std::to_string(s->nMarket) + "#" + std::string(s->Code) : "?";
  }
  std::vector<std::string> List(const std::vector<int>& v) {
    std::vector<std::string> r;
    for (int i : v) r.push_back(Of(i));
    return r;
  }
  std::vector<std::string> Category(int code, int max = 32) {
    std::vector<int> out((size_t)max);
    out.resize((size_t)GetCategoryStocks(code, kListByCategory, 0, out.data(), max));
    return List(out);
  }
  void SetIndustry(int market, const char* code, const char* industry) {
    const StockInfo* s = g_pHqDataMgr->FindExtStock(market, code);
    ASSERT_NE(s, nullptr);
    ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(g_pHqDataMgr->GetIndexOf(s));
    ASSERT_NE(x, nullptr);
    std::strncpy(reinterpret_cast<char*>(x->Reserved43), industry, 10);
  }
  CBlockCfgData* m_cfg = nullptr;
};

using V = std::vector<std::string>;

TEST_F(HkUsBlockTest, HongKongSectionsAcrossTheFileAndTheRightsRule) {
  ASSERT_EQ(GetHkBlockCount(), 3);  // a name met twice is listed twice by the store
  // Without the Hong Kong right the delayed market 71 wins; unknown codes are dropped; the second
  // "#蓝筹股" section continues the first; "12?" takes the type-2 codes beginning "12" only.
  EXPECT_EQ(Category(3500), (V{"71#00700", "48#08001", "31#12001", "32#12002"}));
  EXPECT_EQ(Category(3501), (V{"31#00005"}));
  EXPECT_EQ(Category(3500, 2), (V{"71#00700", "48#08001"}));  // stops at max
  // With the right (or the login's Hong Kong flag) the real-time markets come first.
  g_UserRight.bHKRight = 1;
  EXPECT_EQ(Category(3500, 1), (V{"31#00700"}));
  EXPECT_EQ(Category(3500 + GetHkBlockCount()), V{});  // past the names
}

TEST_F(HkUsBlockTest, UsSectionsAndIndustriesOfBothMarkets) {
  EXPECT_EQ(Category(3800), (V{"74#AAPL", "74#MSFT"}));
  // With the extended link down the code is looked up anywhere.
  g_bHostOnline[1] = FALSE;
  EXPECT_EQ(Category(3800), (V{"74#AAPL", "74#MSFT"}));
  g_bHostOnline[1] = TRUE;

  SetIndustry(31, "00700", "hk01");
  SetIndustry(71, "00700", "HK01");
  SetIndustry(31, "00005", "HK02");
  SetIndustry(74, "MSFT", "45");
  EXPECT_EQ(Category(3700), (V{"71#00700", "31#00700"}));  // case ignored, store order
  EXPECT_EQ(Category(3701), (V{"31#00005"}));
  EXPECT_EQ(Category(4000), (V{"74#MSFT"}));
  EXPECT_EQ(Category(3702), V{});  // no such industry
  EXPECT_EQ(Category(4001), V{});
}

// The sectors holding an extended-market security: its Hong Kong industry, then every Hong Kong
// sector holding it from the last to the first, all tagged 70; nothing without the market switch.
TEST_F(HkUsBlockTest, BelongingRowsOfAHongKongSecurity) {
  g_UserRight.bHKRight = 1;
  SetIndustry(31, "00700", "HK01");
  const int index = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindExtStock(31, "00700"));
  ASSERT_GE(index, kExtIndexBase);
  std::vector<GpListEntry> rows(64);
  auto extRows = [&] {
    const int n = GetGpBelongBlocks(index, rows.data(), (int)rows.size(), FALSE, FALSE);
    std::vector<std::string> r;
    for (int i = 0; i < n; ++i)
      if (rows[(size_t)i].nCode >= 3500 && rows[(size_t)i].nCode < 4100)
        r.push_back(std::to_string(rows[(size_t)i].nCode) + " " + rows[(size_t)i].Name + " " +
                    std::to_string(rows[(size_t)i].nCount) + " " +
                    std::to_string(rows[(size_t)i].nTag));
    return r;
  };
  const std::string blue = ToTradStr("蓝筹股"), tech = ToTradStr("资讯科技");
  // "蓝筹股" is listed twice by the store (its two sections read as one): both rows hold it.
  EXPECT_EQ(extRows(), (V{"3700 " + tech + " 1 70", "3502 " + blue + " 4 70",
                          "3500 " + blue + " 4 70"}));
  g_HasHKMarket = 0;
  EXPECT_EQ(extRows(), V{});
}

// The industry of an extended security: the code of its record, named from the Hong Kong list, or
// the US one for market 74.
TEST_F(HkUsBlockTest, IndustryNamesOfExtendedSecurities) {
  SetIndustry(31, "00700", "HK01");
  SetIndustry(74, "MSFT", "45");
  const StockInfo* hk = g_pHqDataMgr->FindExtStock(31, "00700");
  const StockInfo* us = g_pHqDataMgr->FindExtStock(74, "MSFT");
  const StockInfo* none = g_pHqDataMgr->FindExtStock(31, "00005");
  EXPECT_EQ(GetGpHyName(hk, TRUE), "HK01");
  EXPECT_EQ(GetGpHyName(hk, FALSE), "资讯科技");
  EXPECT_EQ(GetGpHyName(us, FALSE), "科技");
  EXPECT_EQ(GetGpHyName(none, FALSE), "");
}

}  // namespace
