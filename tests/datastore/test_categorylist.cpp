// Category lists: the class lists of the list types, the extended groups and their code rules,
// multi-group selections, and the names of list types and category codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "datastore/basedata/blockcfg.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/classify/stockclass.h"
#include "datastore/marketclock.h"
#include "store2_fixture.h"

namespace {

class CategoryTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    StockInfo newShare = Stock("002005", "新股", 0, 10.0f);
    newShare.lListDate = 20150610;
    StockInfo oldShare = Stock("000001", "平安银行", 0, 10.0f);
    oldShare.lListDate = 19910403;
    StockInfo suspended = Stock("000003", "停牌", 0, 0.0f);
    suspended.lListDate = 19910403;
    LoadStore({oldShare, Stock("399001", "深证成指", 0, 1000), Stock("159900", "特别", 0, 1),
               Stock("159901", "深100ETF", 0, 1), Stock("300001", "特锐德", 0, 10),
               newShare, Stock("200011", "深B", 0, 5), Stock("101001", "国债", 0, 100), suspended},
              {Stock("600000", "浦发银行", 1, 10), Stock("000001", "上证指数", 1, 3000),
               Stock("510050", "50ETF", 1, 2), Stock("510051", "非ETF", 1, 2),
               Stock("999999", "上证指数", 1, 3000)});
    g_lCodeTableDate = 20150619;
    m_store = g_pHqDataMgr;
  }
  std::vector<int> List(int category, int type) {
    int out[256];
    int n = GetCategoryStocks(category, type, 0, out, 256);
    return std::vector<int>(out, out + n);
  }
  std::vector<std::string> Codes(const std::vector<int>& list) {
    std::vector<std::string> codes;
    for (int i : list) codes.push_back(m_store->GetStockByIndex(i)->Code);
    return codes;
  }
  std::vector<std::string> Group(int group, int part = 0) {
    int out[256];
    int n = GetExtGroupStocks(group, out, 256, part);
    return Codes(std::vector<int>(out, out + n));
  }
  std::string Name(int type, int category) {
    char text[64];
    return GetCategoryName(text, sizeof text, type, category);
  }
  CHqDataMgr* m_store = nullptr;
};

TEST_F(CategoryTest, ClassListsOfTheListTypes) {
  std::vector<int> all = List(-1, 10);
  EXPECT_EQ(all.size(), 11u);
  for (int i : all) EXPECT_FALSE(IsIndexStock(m_store->GetStockByIndex(i)));
  std::vector<int> indices = List(-1, 11);
  ASSERT_EQ(indices.size(), 3u);
  for (int i : indices) EXPECT_TRUE(IsIndexStock(m_store->GetStockByIndex(i)));
  using V = std::vector<std::string>;
  EXPECT_EQ(Codes(List(-1, 6)), (V{"000001", "300001", "002005", "000003", "600000"}));
  EXPECT_EQ(Codes(List(-1, 14)), (V{"300001"}));
  EXPECT_EQ(Codes(List(-1, 12)), (V{"002005"}));
  EXPECT_EQ(Codes(List(-1, 3)), (V{"200011"}));
  EXPECT_EQ(Codes(List(-1, 5)), (V{"101001"}));
  EXPECT_EQ(List(-1, 39).size(), 0u);    // not defined
  EXPECT_EQ(List(0, -1).size(), 0u);     // custom sectors come from the sector service
  int out[4];
  EXPECT_EQ(GetCategoryStocks(-1, 10, 0, out, 2), 2);
}

TEST_F(CategoryTest, CodeRuleGroups) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Group(31), (V{"159901", "510050"}));   // 159900 and the sixth-character rule
  EXPECT_TRUE(IsEtfCode(m_store->FindStockByCodeInMarket("159900", 0)));
  EXPECT_EQ(Group(18), (V{"101001"}));
  EXPECT_EQ(Group(36), (V{"000001", "000003"}));
  EXPECT_EQ(Group(35), (V{"000003"}));            // listed, no previous close
  // New issues: shares listed less than 30 days ago (or without a date), highest index first.
  EXPECT_EQ(Group(34), (V{"600000", "002005", "300001"}));
  EXPECT_EQ(Codes(List(3300 + 31, -1)), (V{"159901", "510050"}));
  EXPECT_EQ(List(3300 + 150, -1).size(), 0u);
}

TEST_F(CategoryTest, IndexFuturesGroupListsContractsOnly) {
  LoadExtended({{3, 47, "IF1506", "沪深"}, {3, 47, "IF300", "沪深"}, {3, 47, "IH50", "上证"},
                {3, 47, "ic500", "中证"}, {3, 47, "IH1506", "上证"}, {3, 47, "TF1506", "国债"}});
  // IF300, IH50 and IC500 are the index entries, not contracts, whatever their length.
  EXPECT_EQ(Group(49), (std::vector<std::string>{"IF1506", "IH1506"}));
}

TEST_F(CategoryTest, ExtendedGroupsByPart) {
  LoadExtended({{1, 27, "HSI", "恒生指数"}, {1, 12, "C12", "日经"}, {1, 12, "C11", "道指"},
                {3, 28, "TAL9", "PTA"}, {3, 29, "JL9", "焦炭"}, {3, 47, "IF1506", "沪深"},
                {3, 47, "IF300", "沪深"}, {3, 47, "TF1506", "国债"}, {1, 44, "430002", "三板"}});
  using V = std::vector<std::string>;
  EXPECT_EQ(Group(2, 1), (V{"999999", "HSI", "C12"}));
  EXPECT_EQ(Group(2, 2), (V{"C11"}));
  EXPECT_EQ(Group(2, 0), (V{"999999", "HSI", "C12", "C11"}));
  EXPECT_EQ(Group(16), (V{"JL9", "TAL9"}));       // no market 30 at this host
  EXPECT_EQ(Group(49), (V{"IF1506"}));
  EXPECT_EQ(Group(15), (V{"C11"}));
  // Market lists and multi-group selections.
  std::vector<int> m47 = List(0, 50 + 47);
  EXPECT_EQ(m47.size(), 3u);
  GroupRecord groups[3];
  std::memset(groups, 0, sizeof groups);
  groups[0].nKind = 0;
  groups[0].nNumber = 6;
  groups[1].nKind = 0;
  groups[1].nNumber = 10;
  groups[2].nKind = 8;
  groups[2].nNumber = 47;
  int out[64];
  BOOL hasExt = FALSE;
  int n = CollectStocksOfGroups(groups, 3, out, 64, FALSE, &hasExt);
  EXPECT_EQ(n, 11);   // the A shares once, then the rest of list 10, no extended members
  EXPECT_TRUE(hasExt);
  EXPECT_EQ(std::count(out, out + n, out[0]), 1);
  n = CollectStocksOfGroups(groups, 3, out, 64, TRUE, &hasExt);
  EXPECT_EQ(n, 14);
  EXPECT_EQ(CollectStocksOfGroups(groups, 3, out, 3, TRUE, &hasExt), 3);
  GroupRecord unknown;
  std::memset(&unknown, 0, sizeof unknown);
  unknown.nKind = 14;
  EXPECT_EQ(GetGroupStocks(unknown, out, 64), 0);
}

// Lists 33 and 36 to 38: Hong Kong and US codes of market 70, and the block-index codes as
// market-74 securities.
TEST_F(CategoryTest, ExtendedCodeLists) {
  LoadExtended({{1, 70, "HK0102", "港股软件"}, {1, 70, "US0011", "美股医疗"},
                {1, 70, "XX0001", "其它"}, {1, 74, "880301", "石油"}});
  WriteBytes(UserPath("hq_cache\\qelzs.cfg"), "石油|880301|2|0|0|T0101\r\n无|880399|2|0|0|T02\r\n");
  WriteBytes(m_root + "incon.dat", "");
  CBlockCfgData cfg;
  g_pBlockCfgData = &cfg;
  cfg.LoadCategoryFiles();
  using V = std::vector<std::string>;
  EXPECT_EQ(Codes(List(0, 36)), V{"HK0102"});
  EXPECT_EQ(Codes(List(0, 37)), V{"US0011"});
  g_bHostOnline[1] = TRUE;
  EXPECT_EQ(Codes(List(0, 38)), V{"880301"});   // 880399 is no security
  g_bHostOnline[1] = FALSE;
  EXPECT_EQ(Codes(List(0, 33)), V{"HK0102"});   // kind 0 until another is chosen
  SetExtListKind(1);
  EXPECT_EQ(Codes(List(0, 33)), V{"US0011"});
  SetExtListKind(0);
  g_pBlockCfgData = nullptr;
}

// List 21: the position cache's securities through the reader the program installs.
TEST_F(CategoryTest, PositionCacheList) {
  EXPECT_TRUE(List(0, 21).empty());
  SetPositionCacheReader([](BYTE* entries, int maxCount) {
    const char* codes[] = {"600000", "999888", "300001"};
    int n = std::min(3, maxCount);
    for (int i = 0; i < n; ++i) std::memcpy(entries + 96 * i, codes[i], 7);
    return n;
  });
  EXPECT_EQ(Codes(List(0, 21)), (std::vector<std::string>{"600000", "300001"}));
  SetPositionCacheReader(nullptr);
}

TEST_F(CategoryTest, NamesOfListsAndCategories) {
  EXPECT_EQ(Name(10, -1), "所有沪深品种");
  EXPECT_EQ(Name(11, -1), "所有沪深指数");
  EXPECT_EQ(Name(38, -1), "中股联动");
  EXPECT_EQ(Name(40, -1), "");
  EXPECT_EQ(Name(-1, 400), "黑龙江");
  EXPECT_EQ(Name(-1, 431), "内蒙板块");
  EXPECT_EQ(Name(-1, 432), "");
  EXPECT_EQ(Name(-1, 3300 + 150), "N/A");
  EXPECT_EQ(Name(-1, 3300 + 100), "");
  EXPECT_EQ(Name(-1, 3300 + 50), "T+0货币基金");
  EXPECT_EQ(Name(-1, 4400), "国债");
  EXPECT_EQ(Name(-1, 4415), "私募债");
  EXPECT_EQ(Name(-1, 4416), "");
  EXPECT_EQ(Name(-1, 4505), "其他市场");
  EXPECT_EQ(Name(-1, 4506), "");
  EXPECT_EQ(Name(-1, -5), "");
}

}  // namespace

// The Hong Kong warrant groups and the Hong Kong link lists wait for the extended markets' sector
// data through the installed wait; the other groups do not.
TEST_F(CategoryTest, HongKongWarrantListsWaitForTheSectorData) {
  static int s_waits = 0;
  SetExtSectorDataWait([](HWND) { return ++s_waits; });
  struct Case {
    int group, waits;
  } cases[] = {{10, 1}, {13, 1}, {2, 0}, {31, 0}};
  for (const Case& c : cases) {
    s_waits = 0;
    Group(c.group);
    EXPECT_EQ(s_waits, c.waits) << c.group;
  }
  s_waits = 0;
  int out[8];
  GetHkLinkStocks(0, out, 8);
  EXPECT_EQ(s_waits, 1);
  SetExtSectorDataWait(nullptr);
  s_waits = 0;
  Group(10);
  EXPECT_EQ(s_waits, 0);
}
