// Related-security lookups over a small store: board indices, underlyings, sector indices and
// the category codes behind them, A shares of B shares, the Hong Kong links of linktable.txt,
// index members, the related-quotes lists and the fund lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/rightsrecord.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/basedata/financefields.h"
#include "datastore/classify/boardindex.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/relatedstocks.h"
#include "store2_fixture.h"

namespace {

using V = std::vector<std::string>;

std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

class RelatedTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    g_HKVersion = g_OnlyHK = g_UseSWHY = 0;
    UserSettings.SpecialUseHY = 0;
    UserSettings.UseQelL3HY = 0;
    LoadStore({Stock("000001", "平安银行", 0), Stock("002001", "瑞丰化工", 0),
               Stock("300001", "启明软件", 0), Stock("200011", "深B一", 0),
               Stock("399001", "深证成指", 0), Stock("399005", "中小100", 0),
               Stock("399006", "创业板指", 0), Stock("399106", "深证综指", 0),
               Stock("000011", "甲一", 0), Stock("000012", "甲二", 0), Stock("200012", "深B二", 0),
               Stock("000013", "甲三", 0)},
              {Stock("600000", "浦发银行", 1), Stock("600036", "招商银行", 1),
               Stock("999999", "上证指数", 1), Stock("000300", "沪深300", 1),
               Stock("510050", "50ETF", 1), Stock("880301", "石油", 1), Stock("880302", "开采", 1),
               Stock("880305", "种植", 1), Stock("880310", "上海", 1), Stock("880001", "统计", 1)});
    m_store = g_pHqDataMgr;
    g_HasHKMarket = 1;
    g_HasUSMarket = 1;
    g_UZMarketFlag = 1;
    WriteBytes(m_root + "incon.dat",
               "#QelNHY\r\nT01|能源\r\nT0101|石油\r\nT010101|石油开采\r\n######\r\n"
               "#SWHY\r\n110000|农林牧渔\r\n110100|种植业\r\n######\r\n"
               "#HKHY\r\n101000|资讯科技\r\n101001|科技硬件\r\n101002|软件服务\r\n######\r\n"
               "#MGHY\r\n5|零\r\n10|科技\r\n11|医疗\r\n######\r\n");
    WriteBytes(UserPath("hq_cache\\qelzs.cfg"),
               "银行|880311|1|0|0|12\r\n石油|880301|2|0|0|T0101\r\n开采|880302|2|0|0|T010101\r\n"
               "种植|880305|8|0|0|110100\r\n上海|880310|3|0|0|16\r\n概念|880304|4|0|0|含H股\r\n");
    WriteBytes(UserPath("hq_cache\\qeldszs.cfg"),
               "港股-软件服务|HK0102|30|0|0|软件服务\r\n美股-医疗|US0011|20|0|0|医疗\r\n");
    g_pBlockCfgData = new CBlockCfgData;
    g_pBlockCfgData->LoadCategoryFiles();
  }
  int Index(int market, const char* code) { return FindIndexByMarketCode(market, code); }
  StockInfo* At(int market, const char* code) { return m_store->GetStockByIndex(Index(market, code)); }
  std::string CodeOf(int index) {
    const StockInfo* s = m_store->GetStockByIndex(index);
    return s ? s->Code : "-";
  }
  V Codes(const int* list, int n) {
    V codes;
    for (int i = 0; i < n; ++i) codes.push_back(CodeOf(list[i]));
    return codes;
  }
  template <class F>
  V List(F f) {
    int out[64];
    int n = f(out, 64);
    return Codes(out, n);
  }
  void LoadExt() {
    LoadExtended({{0, 27, "HSI", "恒生指数"},     {0, 27, "HZ5014", "国企指数"},
                  {0, 27, "GEM", "创业板"},       {2, 31, "00700", "腾讯控股"},
                  {2, 31, "00005", "汇丰控股"},   {5, 32, "12345", "腾讯购A"},
                  {5, 32, "12346", "腾讯沽B"},    {5, 32, "13001", "恒指牛C"},
                  {5, 32, "13002", "中企熊D"},    {3, 30, "CUL9", "沪铜主连"},
                  {3, 30, "CU2601", "沪铜2601"},  {3, 30, "CU2602", "沪铜2602"},
                  {3, 30, "CUX601", "异"},        {3, 30, "CU26011", "长"},
                  {3, 30, "AL2601", "沪铝2601"},  {3, 28, "OIL9", "菜油"},
                  {3, 29, "PL9", "棕榈"},         {3, 42, "TT05", "组五"},
                  {3, 42, "TT13", "组十三"},      {0, 47, "IF300", "IF指数"},
                  {0, 47, "IH50", "IH指数"},      {0, 47, "IC500", "IC指数"},
                  {3, 47, "IF2601", "IF2601"},    {3, 47, "IH2601", "IH2601"},
                  {3, 47, "ic2601", "ic2601"},    {12, 8, "10000001", "50ETF购"},
                  {12, 8, "10000002", "无标的"},  {0, 70, "HK0102", "软件服务"},
                  {0, 70, "US0011", "医疗"}});
  }
  // The option 10000001 on 510050 of Shanghai; 10000002 naming itself.
  void SetOptionUnderlyings() {
    ExtStockInfo* opt = m_store->GetExtInfoByIndex(Index(8, "10000001"));
    ASSERT_NE(nullptr, opt);
    opt->nUnderMarket = 1;
    std::snprintf(opt->UnderCode, sizeof opt->UnderCode, "%s", "510050");
    ExtStockInfo* self = m_store->GetExtInfoByIndex(Index(8, "10000002"));
    ASSERT_NE(nullptr, self);
    self->nUnderMarket = 8;
    std::snprintf(self->UnderCode, sizeof self->UnderCode, "%s", "10000002");
  }
  CHqDataMgr* m_store = nullptr;
};

// The home boards and the index futures are the names tests'; here the lookups that follow an
// underlying.
TEST_F(RelatedTest, BoardIndexFollowsTheUnderlyingWithOptions) {
  LoadExt();
  SetOptionUnderlyings();
  struct Case {
    int market;
    const char* code;
    BOOL options;
    int boardMarket;
    const char* board;
  } cases[] = {
      {47, "ic2601", FALSE, 47, "IC500"},      // the prefix in any case
      {8, "10000001", TRUE, 1, "510050"},      // the option's underlying
      {8, "10000002", TRUE, 1, "999999"},      // none: the composite
      {32, "13001", TRUE, 27, "HSI"},          // a warrant named 恒指
      {32, "12346", TRUE, 27, "HSI"},          // no underlying: the Hang Seng Index
  };
  for (const Case& c : cases) {
    int b = GetBoardIndexOfStock(Index(c.market, c.code), c.options);
    EXPECT_EQ(Index(c.boardMarket, c.board), b) << c.code;
    EXPECT_GE(b, 0) << c.code;
  }
  EXPECT_EQ(-1, GetBoardIndexOfStock(Index(32, "12346"), FALSE));
}

TEST_F(RelatedTest, UnderlyingsOfOptionsAndHongKongWarrants) {
  LoadExt();
  // An option naming itself as its underlying has none.
  SetOptionUnderlyings();
  EXPECT_EQ(Index(1, "510050"), GetUnderlyingIndex(At(8, "10000001")));
  EXPECT_EQ(-1, GetUnderlyingIndex(At(8, "10000002")));
  EXPECT_EQ(V{"510050"}, List([&](int* o, int m) { return GetRelatedList(Index(8, "10000001"), o, m); }));

  // A warrant by its name (held in display form), or by the underlying number of its extended
  // record; one with neither has none.
  ExtQuoteInfo ext;
  std::memset(&ext, 0, sizeof ext);
  SetExtUnderlyingNo(&ext, 700);
  m_store->SetExtQuote(At(32, "12345"), nullptr, nullptr, &ext);
  EXPECT_EQ(Index(27, "HSI"), GetHkRelatedIndex(At(32, "13001"), nullptr));
  EXPECT_EQ(Index(27, "HZ5014"), GetHkRelatedIndex(At(32, "13002"), nullptr));
  EXPECT_EQ(Index(31, "00700"), GetUnderlyingIndex(At(32, "12345")));
  EXPECT_EQ(Index(31, "00700"), GetBoardIndexOfStock(Index(32, "12345"), TRUE));
  EXPECT_EQ(-1, GetUnderlyingIndex(At(32, "12346")));
  EXPECT_EQ(-1, GetRelatedIndex(99, At(0, "000001")));
  EXPECT_EQ(Index(0, "399005"), GetRelatedIndex(2, At(0, "002001")));
}

TEST_F(RelatedTest, SectorIndexByTheCurrentIndustryClassification) {
  StockInfo* s = At(0, "000001");
  StockStatInfo* stat = m_store->GetStatInfoInMarket(0, s->nRow);
  ASSERT_NE(nullptr, stat);
  std::snprintf(stat->HyCode, sizeof stat->HyCode, "%s", "T010101");
  std::snprintf(stat->HyCode2, sizeof stat->HyCode2, "%s", "110123");
  EXPECT_EQ(Index(1, "880301"), FindSectorIndexOfStock(s));   // five-character industries
  UserSettings.UseQelL3HY = 1;
  EXPECT_EQ(Index(1, "880302"), FindSectorIndexOfStock(s));   // the second level
  g_UseSWHY = 1;
  EXPECT_EQ(Index(1, "880305"), GetRelatedIndex(3, s));       // the second classification
  g_UseSWHY = 0;
  std::snprintf(stat->HyCode, sizeof stat->HyCode, "%s", "T0102");
  EXPECT_EQ(-1, FindSectorIndexOfStock(s));

  // The entry filters of the three industry-index choices.
  const IndexDefEntry* five = g_pBlockCfgData->FindIndexDefByCode("880301");
  const IndexDefEntry* seven = g_pBlockCfgData->FindIndexDefByCode("880302");
  const IndexDefEntry* sw = g_pBlockCfgData->FindIndexDefByCode("880305");
  const BOOL expect[3][3] = {{TRUE, FALSE, FALSE}, {FALSE, TRUE, FALSE}, {FALSE, FALSE, TRUE}};
  for (int setting = 0; setting < 3; ++setting) {
    UserSettings.SpecialUseHY = static_cast<BYTE>(setting);
    EXPECT_EQ(expect[setting][0], IsHyIndexEntry(five)) << setting;
    EXPECT_EQ(expect[setting][1], IsHyIndexEntry(seven)) << setting;
    EXPECT_EQ(expect[setting][2], IsHyIndexEntry(sw)) << setting;
  }
  UserSettings.SpecialUseHY = 0;
}

TEST_F(RelatedTest, CategoryCodesNameTheSectorBehindTheIndex) {
  LoadExt();
  char name[64];
  struct Case {
    int market;
    const char* code;
    const char* sector;   // the name the category code must give
  } cases[] = {
      {1, "880301", "石油"}, {1, "880305", "种植业"}, {70, "HK0102", "软件服务"},
      {70, "US0011", "医疗"},
  };
  for (const Case& c : cases) {
    int category = GetBlockCodeOfSectorIndex(c.market, c.code);
    ASSERT_GE(category, 0) << c.code;
    EXPECT_STREQ(c.sector, GetCategoryName(name, sizeof name, -1, category)) << c.code;
  }
  EXPECT_EQ(12 + 499, GetBlockCodeOfSectorIndex(1, "880311"));   // industry number 12
  EXPECT_EQ(16 + 399, GetBlockCodeOfSectorIndex(1, "880310"));   // region number 16
  EXPECT_STREQ("上海板块", GetCategoryName(name, sizeof name, -1, 415));
  EXPECT_EQ(-1, GetBlockCodeOfSectorIndex(1, "880399"));
  int out[8];
  EXPECT_EQ(0, GetSectorIndexComponents(1, "880301", out, 8, name, sizeof name));
  EXPECT_STREQ("石油", name);

  EXPECT_TRUE(HasSectorBlockData("880301"));
  EXPECT_TRUE(HasSectorBlockData("880310"));
  EXPECT_FALSE(HasSectorBlockData("880302"));
  EXPECT_FALSE(HasSectorBlockData("880311"));
}

TEST_F(RelatedTest, AShareOfABShareHasItsTotalShares) {
  At(0, "200011")->fFinance[kFinZGB] = 100.0f;
  At(0, "000011")->fFinance[kFinZGB] = 50.0f;
  At(0, "000012")->fFinance[kFinZGB] = 100.4f;
  char code[7] = {};
  int market = -1;
  ASSERT_EQ(1, FindAShareOfBShare(code, &market, "200011", 0));
  EXPECT_STREQ("000012", code);
  EXPECT_EQ(0, market);
  // Neither the B share nor the A share has total shares: no pair.
  EXPECT_EQ(0, FindAShareOfBShare(code, &market, "200012", 0));
  EXPECT_EQ(0, FindAShareOfBShare(code, &market, "000012", 0));   // not a B share
}

TEST_F(RelatedTest, HongKongLinksOfLinkTable) {
  LoadExt();
  WriteBytes(UserPath("hq_cache\\linktable.txt"),
             "bad line\r\n00005\r\n5:abc\r\n700:12345,12346|99999\r\n");
  auto links = [&](int market, const char* code) {
    return List([&](int* o, int m) { return GetHkLinkStocks(Index(market, code), o, m); });
  };
  EXPECT_EQ((V{"12345", "12346"}), links(31, "00700"));
  EXPECT_EQ(V{}, links(31, "00005"));
  EXPECT_EQ(V{"00700"}, links(32, "12346"));
  EXPECT_FLOAT_EQ(static_cast<float>(Index(31, "00700")), At(32, "12346")->fFinance[kFinJLY]);
  EXPECT_EQ(V{"13001"}, links(27, "HSI"));
  EXPECT_EQ(V{"13002"}, links(27, "HZ5014"));
  WriteBytes(UserPath("hq_cache\\linktable.txt"), "");
  EXPECT_EQ(V{}, links(31, "00700"));
}

TEST_F(RelatedTest, IndexMembers) {
  EXPECT_EQ((V{"600000", "600036"}),
            List([&](int* o, int m) { return GetIndexComponents(At(1, "999999"), o, m); }));
  EXPECT_EQ((V{"000001", "002001", "300001", "000011", "000012", "000013"}),
            List([&](int* o, int m) { return GetIndexComponents(At(0, "399106"), o, m); }));
  EXPECT_EQ(V{}, List([&](int* o, int m) { return GetIndexComponents(At(0, "000001"), o, m); }));
}

// What the sectors answer through their lookups: index sectors by name for the main indices,
// the 沪深300 relation, and the concept sector behind a concept index.
TEST_F(RelatedTest, SectorLookupsOfTheIndices) {
  static int s_member = -1;
  s_member = Index(0, "000001");
  SectorLookups lookups;
  lookups.find = [](int kind, const char* name) {
    if (kind == 2 && std::strcmp(name, "深证成指") == 0) return 1;
    if (kind == 0 && std::strcmp(name, "含H股") == 0) return 3;
    return -1;
  };
  lookups.isFeatureMember = [](const char* list, int index) {
    return std::strcmp(list, "沪深300") == 0 && index == s_member ? 1 : 0;
  };
  SetSectorLookups(lookups);
  SetSystemSectorReader([](int type, int code, int* out, int max) {
    if (type != -1 || code != 1301 || max < 2) return 0;
    out[0] = FindIndexByMarketCode(0, "000001");
    out[1] = FindIndexByMarketCode(0, "002001");
    return 2;
  });
  EXPECT_EQ((V{"000001", "002001"}),
            List([&](int* o, int m) { return GetIndexComponents(At(0, "399001"), o, m); }));
  EXPECT_EQ(V{}, List([&](int* o, int m) { return GetIndexComponents(At(0, "399006"), o, m); }));
  StockInfo* s = At(0, "000001");
  std::snprintf(m_store->GetStatInfoInMarket(0, s->nRow)->HyCode, 10, "%s", "T0101");
  EXPECT_EQ((V{"000300", "880301"}),
            List([&](int* o, int m) { return GetRelatedList(Index(0, "000001"), o, m); }));
  EXPECT_EQ(703, GetBlockCodeOfSectorIndex(1, "880304"));
  SetSystemSectorReader(nullptr);
  SetSectorLookups(SectorLookups{});
  EXPECT_EQ(-1, GetBlockCodeOfSectorIndex(1, "880304"));
}

// List 18: the "880" sector indices by the kind of their block-index entry.
TEST_F(RelatedTest, SectorIndexListByKind) {
  auto kind = [&](int k) {
    return List([&](int* o, int m) { return GetCategoryStocks(0, 18, 0, o, m, 0, k); });
  };
  EXPECT_EQ(V{"880301"}, kind(1));   // the five-character industry of the current classification
  EXPECT_EQ(V{"880310"}, kind(4));
  EXPECT_EQ(V{"880001"}, kind(5));   // "8800"
  EXPECT_EQ((V{"880301", "880310"}), kind(0));
  EXPECT_EQ(V{}, kind(2));            // the concept entry has no security here
  SetBlockIndexKind(4);
  EXPECT_EQ(V{"880310"}, kind(-1));   // the kind last chosen
  SetBlockIndexKind(0);
  g_UseSWHY = 1;
  EXPECT_EQ(V{"880305"}, kind(1));
}

TEST_F(RelatedTest, RelatedQuoteLists) {
  LoadExt();
  auto related = [&](int market, const char* code) {
    return List([&](int* o, int m) { return GetRelatedList(Index(market, code), o, m); });
  };
  EXPECT_EQ((V{"999999", "399001", "399005", "399006", "000300", "880301", "880310"}),
            related(0, "399001"));
  EXPECT_EQ((V{"880301", "880310"}), related(1, "880001"));   // 8800: no main indices
  // A share: its industry index and its region index.
  StockInfo* s = At(0, "000001");
  std::snprintf(m_store->GetStatInfoInMarket(0, s->nRow)->HyCode, 10, "%s", "T0101");
  s->nRegion = 16;
  EXPECT_EQ((V{"880301", "880310"}), related(0, "000001"));
  // Futures: the monthly contracts of a main contract; the related-contract table of market 42.
  EXPECT_EQ((V{"CU2601", "CU2602"}), related(30, "CUL9"));
  EXPECT_EQ((V{"OIL9", "PL9"}), related(42, "TT05"));
  EXPECT_EQ(V{}, related(42, "TT13"));
  // The list stops at its capacity.
  int out[2];
  EXPECT_EQ(2, GetRelatedList(Index(0, "399001"), out, 2));
}

TEST_F(RelatedTest, FundListsOfCompanyPeriodAndHoldings) {
  g_HasFundMarket = 1;
  const char* key = "KOLBEN85173649_RXWMT";
  struct Fund {
    const char* code;
    const char* company;
    LONG date;
  } funds[] = {{"510050", "华夏", 20150101}, {"510300", "华夏", 20150301},
               {"159901", "易方达", 20150302}, {"160001", "华夏", 20150303}};
  std::string info;
  for (const Fund& f : funds) {
    FundInfoRecord r;
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.Code, sizeof r.Code, "%s", f.code);
    std::snprintf(r.Company, sizeof r.Company, "%s", f.company);
    r.lDate = f.date;
    info += Bytes(&r, sizeof r);
  }
  WriteCipherRecords("fundinfo.dat", info, key);
  FundHoldRecord hold;
  std::memset(&hold, 0, sizeof hold);
  std::snprintf(hold.Code, sizeof hold.Code, "%s", "510050");
  hold.nHoldings = 2;
  std::snprintf(hold.Holding[0].Code, sizeof hold.Holding[0].Code, "%s", "600036");
  std::snprintf(hold.Holding[1].Code, sizeof hold.Holding[1].Code, "%s", "000001");
  WriteCipherRecords("fundhold.dat", Bytes(&hold, sizeof hold), key);
  FundDivRecord div;
  std::memset(&div, 0, sizeof div);
  std::snprintf(div.Code, sizeof div.Code, "%s", "510300");
  WriteCipherRecords("funddiv.dat", Bytes(&div, sizeof div), key);
  LoadExtended({{8, 33, "510050", "50ETF"}, {8, 33, "510300", "300ETF"},
                {8, 33, "159901", "深100"}, {9, 33, "160001", "LOF"}});
  const StockInfo* fund = m_store->FindExtStock(33, "510050");
  ASSERT_NE(nullptr, fund);
  EXPECT_EQ((V{"510050", "510300", "160001"}),
            List([&](int* o, int m) { return GetSameCompanyFunds(fund, o, m); }));
  // Within 60 days: 59 and 60 days later, not 61.
  EXPECT_EQ((V{"510050", "510300", "159901"}),
            List([&](int* o, int m) { return GetSamePeriodFunds(fund, o, m); }));
  EXPECT_EQ((V{"600036", "000001"}),
            List([&](int* o, int m) { return GetFundHoldingStocks(fund, o, m); }));
  EXPECT_EQ(0, GetFundHoldingStocks(At(1, "600000"), nullptr, 0));   // not a fund
}

// The paired listing: by the relation groups of relation.dat (A and H shares, the connect listing
// unless the Hong Kong right is held or trading is logged in) and by the receipt pairs of
// qeladr.cfg.
TEST_F(RelatedTest, DualListingsByRelationAndByReceiptPair) {
  LoadExtended({{2, 71, "00700", "腾讯港通"}, {2, 31, "00700", "腾讯控股"},
                {2, 48, "08001", "创业一"},   {2, 31, "00005", "汇丰控股"},
                {13, 74, "TCEHY", "腾讯美"}});
  WriteRelations({2, 2, 2}, {Relation(0, "000001", "A股"), Relation(31, "00700", "H股"),
                             Relation(1, "600036", "A股"), Relation(48, "08001", "H股"),
                             Relation(1, "600000", "A股"), Relation(31, "09999", "H股")});
  WriteBytes(UserPath("hq_cache\\qeladr.cfg"), "x|00700|TCEHY|5\r\n");
  g_pBlockCfgData->LoadCategoryFiles();
  struct Case {
    int market;
    const char* code;
    BOOL reverse, byRelation, hkRight, tradeLogin;
    int pairMarket;   // -1: none
    const char* pair;
  } cases[] = {
      {0, "000001", FALSE, TRUE, FALSE, FALSE, 71, "00700"},    // the connect listing first
      {0, "000001", FALSE, TRUE, FALSE, TRUE, 31, "00700"},     // trading logged in
      {0, "000001", FALSE, TRUE, TRUE, FALSE, 31, "00700"},     // the Hong Kong right
      {1, "600036", FALSE, TRUE, FALSE, FALSE, 48, "08001"},    // neither 71 nor 31 holds it
      {1, "600000", FALSE, TRUE, FALSE, FALSE, -1, ""},         // its H share is not loaded
      {31, "00700", TRUE, TRUE, FALSE, FALSE, 0, "000001"},     // back to the A share
      {31, "00700", FALSE, FALSE, FALSE, FALSE, 74, "TCEHY"},   // the receipt of the pair
      {74, "TCEHY", TRUE, FALSE, FALSE, FALSE, 71, "00700"},    // the share of the receipt
      {31, "00005", FALSE, FALSE, FALSE, FALSE, -1, ""},        // no pair
      {0, "000001", FALSE, FALSE, FALSE, FALSE, -1, ""},        // no pair without relation
  };
  for (const Case& c : cases) {
    g_UserRight.bHKRight = c.hkRight;
    const StockInfo* pair = FindDualListedStock(At(c.market, c.code), c.reverse, c.byRelation,
                                                c.tradeLogin);
    if (c.pairMarket < 0) {
      EXPECT_EQ(nullptr, pair) << c.code;
    } else {
      EXPECT_EQ(At(c.pairMarket, c.pair), pair) << c.code << " reverse " << c.reverse;
      EXPECT_NE(nullptr, pair) << c.code;
    }
  }
  g_UserRight.bHKRight = 0;
  EXPECT_EQ(nullptr, FindDualListedStock(nullptr, FALSE, TRUE, FALSE));
  // The related security of kind 1 is that pairing, by relation, with the trading login the
  // trading side reports.
  EXPECT_EQ(Index(71, "00700"), GetRelatedIndex(1, At(0, "000001")));
  SetTradeLoginState([]() -> BOOL { return TRUE; });
  EXPECT_EQ(Index(31, "00700"), GetRelatedIndex(1, At(0, "000001")));
  SetTradeLoginState(nullptr);
  EXPECT_EQ(-1, GetRelatedIndex(1, At(31, "00005")));
  EXPECT_EQ(-1, GetRelatedIndex(1, nullptr));
}

}  // namespace
