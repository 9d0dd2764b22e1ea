// The unit base: the rectangle of message 5, the security of 5084 with its fallback and cached
// properties over a small store, the shown day of 5095, and the helpers of the base.
#include <gtest/gtest.h>

#include "../datastore/datastore_fixture.h"
#include "datastore/classify/categorylist.h"
#include "datastore/hqdatamgr.h"
#include "sectors/blocks/serverblocks.h"
#include "sectors/blocks/systemsectors.h"
#include "units/unitbase.h"
#include "units/unitmsg.h"

namespace {

// Drives CUnitBase with messages sent through UnitProc, then reads the outcome from its getters
// and public members. Tests that need securities call LoadSmallStore first, because Index resolves
// codes through g_pHqDataMgr and its result is what kUmSetSecurity takes. The sector test adds a
// sector file and process-wide lookups on top of that store and takes the lookups out again at its
// end.
class UnitBaseTest : public DataStoreTest {
 protected:
  // Twenty Shenzhen securities (index 14 exists) and a few Shanghai indices.
  void LoadSmallStore() {
    std::vector<StockInfo> sz = MakeRows(0, 20);
    std::vector<StockInfo> sh = {Stock("999999", "上证指数", 1), Stock("000300", "沪深300", 1),
                                 Stock("000016", "上证50", 1), Stock("600000", "浦发银行", 1)};
    LoadStore(sz, sh);
  }
  // Takes the market before the code, the reverse of the lookup it wraps. The result is a store
  // index, valid for the store loaded at that moment.
  int Index(int market, const char* code) {
    return g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket(code, market));
  }
  UnitCreateInfo info_;
};

TEST_F(UnitBaseTest, SetRectPacksPositionAndSizeAndAWidthOf0xFFFFGives19By19) {
  CUnitBase u(&info_);
  // The low words hold x and width, the high words y and height. A width of 0xFFFF overrides the
  // height of 40 as well: right is 10 + 19 = 29, bottom 20 + 19 = 39.
  EXPECT_EQ(1, u.UnitProc(kUmSetRect, 10 | (20 << 16), 0xFFFF | (40 << 16)));
  EXPECT_EQ(CRect(10, 20, 29, 39), u.GetRect());
  EXPECT_EQ(CRect(0, 0, 19, 19), u.GetLocalRect());
  u.UnitProc(kUmSetRect, PackUnitPos(3, 4), PackUnitSize(100, 50));
  EXPECT_EQ(CRect(3, 4, 103, 54), u.GetRect());
  EXPECT_EQ(0, u.UnitProc(9999, 0, 0));   // unhandled messages answer 0
}

TEST_F(UnitBaseTest, SecurityWithoutRecordFallsBackTo14AndMinusOneClearsEverything) {
  LoadSmallStore();
  CUnitBase u(&info_);
  u.UnitProc(kUmSetSecurity, 19000, 0);   // a home index with no record
  // The fallback needs at least 15 rows; index 14 is the fifteenth Shenzhen row, code 000015.
  EXPECT_EQ(14, u.UnitProc(kUmGetSecurity, 0, 0));
  ASSERT_NE(nullptr, u.GetStock());
  EXPECT_STREQ("000015", u.GetStock()->Code);
  u.UnitProc(kUmSetSecurity, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(-1, u.UnitProc(kUmGetSecurity, 0, 0));
  EXPECT_EQ(nullptr, u.GetStock());
  // Cleared does not mean zero: without a security the unit holds 2 decimals and class code 18.
  EXPECT_EQ(2, u.m_nDecimals);
  EXPECT_EQ(18, u.m_nClassCode);
}

TEST_F(UnitBaseTest, IndexPropertiesByCode) {
  LoadSmallStore();
  struct Case {
    const char* code;
    int fiveIndex, is999999, family;
  } cases[] = {{"999999", 0, 1, 0}, {"000300", 1, 0, 3}, {"000016", 0, 0, 6}};
  for (const Case& c : cases) {
    // A new unit for each case, so no property cached for the previous code can satisfy the
    // checks.
    CUnitBase u(&info_);
    u.UnitProc(kUmSetSecurity, Index(1, c.code), 0);
    SCOPED_TRACE(c.code);
    EXPECT_EQ(1, u.m_bIndex);
    EXPECT_EQ(c.fiveIndex, u.m_bFiveIndex);
    EXPECT_EQ(c.is999999, u.m_b999999);
    EXPECT_EQ(c.family, u.m_nIndexFamily);
    EXPECT_EQ(0, u.m_bNonIndex);
  }
  CUnitBase share(&info_);
  share.UnitProc(kUmSetSecurity, Index(1, "600000"), 0);
  EXPECT_EQ(0, share.m_bIndex);
  EXPECT_EQ(1, share.m_bNonIndex);
  // No family is -1, since 0 is the family expected of 999999.
  EXPECT_EQ(-1, share.m_nIndexFamily);
  EXPECT_EQ(1, share.m_bAShareClass);
  EXPECT_EQ(1, share.m_nMarket);
  // Both home markets: 09:30-11:30 and 13:00-15:00, 240 minutes.
  EXPECT_EQ(570, share.m_Sessions[0][0]);
  // Session bounds are minutes of the day: 9 * 60 + 30 = 570 and 15 * 60 = 900.
  EXPECT_EQ(900, share.m_Sessions[1][1]);
  EXPECT_EQ(240, share.m_nSessionMinutes);
}

TEST_F(UnitBaseTest, ShownDayOfTodayReadsBackAsZero) {
  LoadSmallStore();
  CUnitBase u(&info_);
  u.UnitProc(kUmSetSecurity, Index(1, "600000"), 0);
  u.UnitProc(kUmSetShownDay, g_lCodeTableDate, 0);
  EXPECT_EQ(0, u.UnitProc(kUmGetShownDay, 0, 0));
  u.UnitProc(kUmSetShownDay, 20150101, 0);
  EXPECT_EQ(20150101, u.UnitProc(kUmGetShownDay, 0, 0));
}

// The member marks of the sectors' cached lists, read through the lookups the sectors install.
TEST_F(UnitBaseTest, SectorListMarksOfTheSecurity) {
  LoadSmallStore();
  // A # line names a sector; each line below it is a market digit and a six-digit code, so 1600000
  // is 600000 in market 1.
  WriteBytes(UserPath("hq_cache\\spblock.dat"),
             "#融资融券\r\n1600000\r\n0000003\r\n#沪港通SH\r\n1600000\r\n#合格投资者债券\r\n0000003\r\n");
  // Sectors and lookups must be in place before a unit is given its security.
  LoadServerSectors();
  InstallSystemSectorLists();
  struct Case {
    int market;
    const char* code;
    int rzrq, hgt, hgBond;
  } cases[] = {{1, "600000", 1, 1, 0}, {0, "000003", 1, 0, 1}, {0, "000004", 0, 0, 0}};
  for (const Case& c : cases) {
    CUnitBase u(&info_);
    u.UnitProc(kUmSetSecurity, Index(c.market, c.code), 0);
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.rzrq, u.m_bRzrq);
    EXPECT_EQ(c.hgt, u.m_bHgt);
    EXPECT_EQ(c.hgBond, u.m_bHgBond);
    EXPECT_EQ(0, u.m_bHs300);   // no index sector file
  }
  // The lookups outlive this test's store, so they are removed for the tests that follow.
  SetSectorLookups(SectorLookups{});
  SetSectorNameReader(nullptr);
  SetSystemSectorReader(nullptr);
}

TEST(UnitHelpers, UnitKindPredicates) {
  for (int t : {17, 52, 53, 54, 56, 57, 58}) EXPECT_EQ(1, IsWebUnitType(t)) << t;
  // 55 is a gap inside the web kinds.
  for (int t : {0, 16, 55, 59}) EXPECT_EQ(0, IsWebUnitType(t)) << t;
  for (int t : {24, 25, 28, 49, 59, 61, 62, 70, 100, 139}) EXPECT_EQ(1, IsHostedUnitType(t)) << t;
  // 99 and 140 lie just outside the hosted range of 100 to 139.
  for (int t : {0, 58, 60, 99, 140}) EXPECT_EQ(0, IsHostedUnitType(t)) << t;
}

}  // namespace
