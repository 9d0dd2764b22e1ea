// Option months and chains: month codes, the rows of one month (sides, tolerance, replacement,
// the full table), all months, the months of a series, calendar pairs, the listings and the
// underlying of a product.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "datastore/basedata/extralists.h"
#include "options/contracts/optionchain.h"
#include "options_fixture.h"

namespace {

struct Contract {
  const char* code;
  char cp;
  float strike;
  int yymm;
  char series;
};

// Contracts of 510050 in listing order (their indices ascend in this order).
const Contract kContracts[] = {
    // 2306: calls 2.0 and 2.1, puts 2.05 and 2.1, one contract that is not listed.
    {"10000001", 'C', 2.0f, 2306, 'M'}, {"10000002", 'P', 2.05f, 2306, 'M'},
    {"10000003", 'C', 2.1f, 2306, 'M'}, {"10000004", 'P', 2.1f, 2306, 'M'},
    {"10000005", 'C', 1.9f, 2306, 'M'},
    // 2307: 3.00000 and 3.00005 in one row; 2308: 3.0 and 3.0002 in two.
    {"10000011", 'C', 3.0f, 2307, 'M'}, {"10000012", 'P', 3.00005f, 2307, 'M'},
    {"10000021", 'C', 3.0f, 2308, 'M'}, {"10000022", 'C', 3.0002f, 2308, 'M'},
    // 2309: two calls of one strike.
    {"10000031", 'C', 2.5f, 2309, 'M'}, {"10000032", 'C', 2.5f, 2309, 'M'},
    // 2310: calls 1.0, 2.0, 3.0, then a put of 2.0 and a put of a new strike 0.5.
    {"10000041", 'C', 1.0f, 2310, 'M'}, {"10000042", 'C', 2.0f, 2310, 'M'},
    {"10000043", 'C', 3.0f, 2310, 'M'}, {"10000044", 'P', 2.0f, 2310, 'M'},
    {"10000045", 'P', 0.5f, 2310, 'M'},
    // Series A (adjusted): 2306A and 2307A.
    {"10000051", 'C', 2.2f, 2306, 'A'}, {"10000052", 'P', 2.3f, 2306, 'A'},
    {"10000061", 'C', 2.2f, 2307, 'A'}, {"10000062", 'C', 2.4f, 2307, 'A'},
};

class ChainTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    std::vector<ExtDef> defs;
    for (const Contract& c : kContracts) defs.push_back({12, 8, c.code, "opt"});
    defs.push_back({3, 8, "10009999", "not an option"});
    defs.push_back({3, 47, "IF300", "沪深300"});
    defs.push_back({3, 28, "ML9", "豆粕主连"});
    defs.push_back({3, 28, "M2109", "豆粕2109"});
    defs.push_back({2, 31, "00700", "腾讯"});
    ASSERT_NO_FATAL_FAILURE(LoadMarket(defs));
    for (const Contract& c : kContracts) {
      m_index[c.code] = Ext(8, c.code);
      ASSERT_NO_FATAL_FAILURE(SetTerms(m_index[c.code], EtfTerms(c.cp, c.strike, c.yymm, c.series)));
    }
    SetTerms(Ext(8, "10009999"), EtfTerms('C', 2.0f, 2306));   // right terms, wrong type
    Sec(m_index["10000005"])->cDetail = -1;                    // not listed
  }
  int I(const char* code) { return m_index[code]; }
  std::map<std::string, int> m_index;
};

struct Chain {
  std::vector<int> calls, puts;
};
Chain OneMonth(int month, int capacity = kChainCapacity) {
  std::vector<int> c(capacity), p(capacity);
  int n = BuildOptionChain(1, "510050", month, c.data(), p.data(), capacity);
  return {std::vector<int>(c.begin(), c.begin() + n), std::vector<int>(p.begin(), p.begin() + n)};
}

}  // namespace

TEST(OptionMonths, MonthCodeAndSeries) {
  EXPECT_EQ(12306, MakeOptionMonthCode(2306, 'A'));
  EXPECT_EQ(22306, MakeOptionMonthCode(2306, 'B'));
  EXPECT_EQ(2306, MakeOptionMonthCode(2306, 'M'));
  EXPECT_EQ(1, OptionMonthSeries(12306));
  EXPECT_EQ(0, OptionMonthSeries(2306));
}

TEST_F(ChainTest, OneMonthRowsBySideStrikeAndTolerance) {
  Chain a = OneMonth(2306);
  EXPECT_EQ((std::vector<int>{I("10000001"), -1, I("10000003")}), a.calls);
  EXPECT_EQ((std::vector<int>{-1, I("10000002"), I("10000004")}), a.puts);
  Chain b = OneMonth(2307);   // 3.00000 and 3.00005: one row
  EXPECT_EQ((std::vector<int>{I("10000011")}), b.calls);
  EXPECT_EQ((std::vector<int>{I("10000012")}), b.puts);
  EXPECT_EQ(2u, OneMonth(2308).calls.size());   // 3.0 and 3.0002: two rows
  EXPECT_EQ((std::vector<int>{I("10000032")}), OneMonth(2309).calls);   // the later one remains
  // Series A lives under its own month code.
  EXPECT_EQ(2u, OneMonth(12306).calls.size());
  EXPECT_TRUE(OneMonth(2311).calls.empty());
}

// A month lists at most the capacity; the calendar pairs merge two such lists, so their rows can
// fill up: then a contract of a new strike finds no row, one of a strike there still takes its
// side of that row.
TEST_F(ChainTest, AFullTableStillFillsTheRowsItHas) {
  std::vector<int> c(4, 77), p(4, 77);
  ASSERT_EQ(2, BuildOptionChain(1, "510050", 2310, c.data(), p.data(), 2));
  EXPECT_EQ(I("10000041"), c[0]);
  EXPECT_EQ(I("10000042"), c[1]);
  EXPECT_EQ(77, c[2]);   // nothing written past the capacity
  Chain whole = OneMonth(2310);
  EXPECT_EQ((std::vector<int>{-1, I("10000041"), I("10000042"), I("10000043")}), whole.calls);
  EXPECT_EQ((std::vector<int>{I("10000045"), -1, I("10000044"), -1}), whole.puts);

  // 2308 fills both rows (3.0, 3.0002); the 3.0 call of 2307 joins its row, the 1.0 and 2.0
  // calls of 2310 find none.
  std::vector<int> a(2), b(2);
  std::vector<short> fa(2), fb(2);
  ASSERT_EQ(2, BuildCalendarPairs(1, "510050", 'C', 2308, 'C', 2307, a.data(), b.data(),
                                  fa.data(), fb.data(), 2));
  EXPECT_EQ((std::vector<int>{I("10000021"), I("10000022")}), a);
  EXPECT_EQ((std::vector<int>{I("10000011"), -1}), b);
  EXPECT_EQ((std::vector<short>{0, -1}), fb);
  ASSERT_EQ(2, BuildCalendarPairs(1, "510050", 'C', 2308, 'C', 2310, a.data(), b.data(),
                                  fa.data(), fb.data(), 2));
  EXPECT_EQ((std::vector<int>{-1, -1}), b);
}

TEST_F(ChainTest, ProductMonthsAllMonthsAndSeries) {
  ASSERT_EQ(1, CFuturesProducts::Build());
  ASSERT_EQ(1, GetFuturesProductCount());
  const FuturesProduct* p = GetFuturesProduct(0);
  ASSERT_EQ(7, +p->nCount);   // 2306..2310 and 12306, 12307

  std::vector<int> flags(kProductMonths, 0), c(64), q(64);
  int n = BuildAllMonthsChain(p, flags.data(), c.data(), q.data(), 64);
  ASSERT_EQ(7, n);
  EXPECT_EQ(-4, c[2]);
  EXPECT_EQ(-4, q[2]);
  flags[0] = 1;   // 2306 opened
  n = BuildAllMonthsChain(p, flags.data(), c.data(), q.data(), 64);
  ASSERT_EQ(10, n);
  EXPECT_EQ(-2, c[0]);
  EXPECT_EQ(I("10000001"), c[1]);
  EXPECT_EQ(I("10000004"), q[3]);
  EXPECT_EQ(-3, c[4]);
  EXPECT_EQ(3, BuildAllMonthsChain(p, flags.data(), c.data(), q.data(), 3));   // cut at capacity

  // Series 1: 12306 in buffer 0, 12307 in buffer 1, the strikes of both merged.
  std::vector<std::vector<int>> cb(kProductMonths, std::vector<int>(16)), pb = cb;
  std::vector<int*> cp(kProductMonths), pp(kProductMonths);
  for (int k = 0; k < kProductMonths; ++k) {
    cp[k] = cb[k].data();
    pp[k] = pb[k].data();
  }
  std::vector<float> strikes(16, 9);
  EXPECT_EQ(2, BuildSeriesChains(p, 1, cp.data(), pp.data(), strikes.data(), 16));
  EXPECT_EQ(I("10000051"), cb[0][0]);
  EXPECT_EQ(I("10000052"), pb[0][1]);
  EXPECT_EQ(I("10000062"), cb[1][1]);
  EXPECT_EQ(-1, cb[2][0]);
  EXPECT_FLOAT_EQ(2.2f, strikes[0]);
  EXPECT_FLOAT_EQ(2.3f, strikes[1]);
  EXPECT_FLOAT_EQ(2.4f, strikes[2]);
  EXPECT_EQ(0, strikes[3]);
}

TEST_F(ChainTest, CalendarPairsMarkTheSidesTheyHave) {
  std::vector<int> a(8), b(8);
  std::vector<short> fa(8), fb(8);
  int n = BuildCalendarPairs(1, "510050", 'C', 2306, 'C', 2310, a.data(), b.data(), fa.data(),
                             fb.data(), 8);
  ASSERT_EQ(4, n);   // strikes 1.0, 2.0, 2.1, 3.0
  EXPECT_EQ((std::vector<int>{-1, I("10000001"), I("10000003"), -1}), std::vector<int>(a.begin(), a.begin() + 4));
  EXPECT_EQ((std::vector<int>{I("10000041"), I("10000042"), -1, I("10000043")}), std::vector<int>(b.begin(), b.begin() + 4));
  EXPECT_EQ((std::vector<short>{-1, 0, 0, -1}), std::vector<short>(fa.begin(), fa.begin() + 4));
  EXPECT_EQ((std::vector<short>{0, 0, -1, 0}), std::vector<short>(fb.begin(), fb.begin() + 4));
}

TEST_F(ChainTest, ListingsAndUnderlyings) {
  std::vector<int> out(64);
  const int listed = (int)(sizeof kContracts / sizeof kContracts[0]) - 1;   // one not listed
  EXPECT_EQ(listed, ListOptionsOfUnderlying(0, 1, "510050", out.data(), 64));
  int calls = ListOptionsOfUnderlying(1, 1, "510050", out.data(), 64);
  int puts = ListOptionsOfUnderlying(2, 1, "510050", out.data(), 64);
  EXPECT_EQ(listed, calls + puts);
  EXPECT_EQ(6, puts);
  EXPECT_EQ(0, ListOptionsOfUnderlying(3, 1, "510050", out.data(), 64));
  EXPECT_EQ(3, ListOptionsOfUnderlying(0, 1, "510050", out.data(), 3));
  EXPECT_EQ(4, ListOptionsOfMonth(1, "510050", 2306, out.data(), 64));

  const int etf = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket("510050", 1));
  EXPECT_EQ(etf, FindOptionUnderlying(1, nullptr, "510050", 2306));
  // The underlying test: the fund has listed options, an option itself has none.
  EXPECT_EQ(1, IsOptionUnderlying(g_pHqDataMgr->GetStockByIndex(etf)));
  EXPECT_EQ(0, IsOptionUnderlying(g_pHqDataMgr->GetStockByIndex(I("10000001"))));
  EXPECT_EQ(0, IsOptionUnderlying(nullptr));
  EXPECT_EQ(Ext(47, "IF300"), FindOptionUnderlying(47, "", "IO", 0));
  EXPECT_EQ(-1, FindOptionUnderlying(47, "", "HO", 0));   // IH50 is not in this store
  EXPECT_EQ(Ext(28, "ML9"), FindOptionUnderlying(28, "M2109", "M", 0));
  EXPECT_EQ(Ext(28, "M2109"), FindOptionUnderlying(28, "M2109", "M", 2109));
  EXPECT_EQ(Ext(31, "00700"), FindOptionUnderlying(31, "00700", "TCH", 0));
  for (short m : {27, 31, 49}) EXPECT_EQ(-1, FindOptionUnderlying(m, "", "X", 0)) << m;
}
