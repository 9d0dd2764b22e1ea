// The detail panel's contract pages of an option and a futures option: the page chosen by type
// and market, the terms' texts, the expiry with its days left, and the value figures and greeks
// equal to the option calculator's for the same quote.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datastore/basedata/financefields.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "options/contracts/optionvalue.h"
#include "options_fixture.h"
#include "panels/detailunit.h"

namespace {

// The option figures take their clock as a plain function pointer, so the time sits in a global
// that Clock() reads. No test here changes it, so it stays at 1000.
long long g_now = 1000;
long long Clock() { return g_now; }

// Holds one call on 510050 with its quote and its underlying's quote in place. Tests set
// ServerDate themselves before they build a page, and TearDown puts the old date back.
class DetailPageTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    // The security has to be loaded before Ext() can find its index, and the terms and quotes
    // below are set through that index.
    ASSERT_NO_FATAL_FAILURE(LoadMarket({{12, 8, "10000001", "购2400"}}));
    m_call = Ext(8, "10000001");
    const int etf = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket("510050", 1));
    SetTerms(m_call, EtfTerms('C', 2.4f, 2506));
    // With the underlying at 2.5 and a strike of 2.4 the call is worth 0.1 if exercised. Its price
    // of 0.15 leaves 0.05 of time value, which gives the implied volatility a positive solution.
    SetQuote(etf, 2.5f, 2.45f);
    SetQuote(m_call, 0.15f, 0.14f);
    savedDate = ServerDate;
    SetOptionFigureClock(&Clock);
  }
  void TearDown() override {
    // The clock hook and ServerDate are global, so both are put back here; otherwise later tests
    // would run on this fixture's time.
    SetOptionFigureClock(nullptr);
    ServerDate = savedDate;
    OptionsTest::TearDown();
  }
  // The value item after the label, or null.
  static const LabelValueItem* ValueOf(const OptionDetailPage& p, const char* label) {
    // A value is the item right after its label, so the scan stops one short of count and i + 1
    // stays inside the page. The first match wins, and the pointer leads into the page itself, so
    // building that page again changes what it shows.
    for (int i = 0; i + 1 < p.count; ++i)
      if (std::strcmp(p.items[i].Label, label) == 0) return &p.items[i + 1];
    return nullptr;
  }
  int m_call = -1;
  long savedDate = 0;
};

TEST_F(DetailPageTest, PageByTypeAndMarket) {
  // Only the type and the market are filled in, and neither decides alone: market 74 gives the
  // Hong Kong page for type 2 but the US page for type 0, and type 12 splits on market 5 or 8.
  StockInfo s{};
  struct Case {
    int type, market, page;
  } cases[] = {{2, 31, kDetailHongKongPage}, {2, 74, kDetailHongKongPage}, {0, 74, kDetailUsCompanyPage},
               {12, 5, kDetailFuturesOptionPage}, {12, 8, kDetailOptionPage}, {0, 1, kDetailHomePage},
               {3, 47, kDetailFuturesPage}};
  for (const Case& c : cases) {
    s.nType = static_cast<BYTE>(c.type);
    s.nMarket = static_cast<BYTE>(c.market);
    EXPECT_EQ(c.page, DetailPageOf(&s)) << c.type << "/" << c.market;
  }
}

TEST_F(DetailPageTest, OptionPageTakesTheCalculatorsFigures) {
  // The page and the direct calculator calls below run under the same date and clock; a change
  // between them could make the figures differ.
  ServerDate = 20250602;
  OptionDetailPage page;
  ASSERT_TRUE(BuildOptionDetailPage(Sec(m_call), FALSE, &page));
  EXPECT_EQ(39, page.count);
  CurrQuote q{};
  ExtQuoteInfo x{};
  // Reads back the stored quote, so that the calculator gets the same input as the page.
  g_pHqDataMgr->GetExtQuote(Sec(m_call), &q, nullptr, &x, nullptr);
  float price = 0, delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0, iv = 0;
  CalcQQGreeks(Sec(m_call), &q, &x, &price, &delta, &gamma, &theta, &vega, &rho, &iv);
  // Without these two checks, a calculation that failed on both sides could pass by comparing
  // zeros with zeros.
  ASSERT_GT(delta, 0.0f);
  ASSERT_GT(iv, 0.0f);
  EXPECT_FLOAT_EQ(delta, ValueOf(page, "Delta")->GetFloat());
  EXPECT_FLOAT_EQ(gamma, ValueOf(page, "Gamma")->GetFloat());
  EXPECT_FLOAT_EQ(theta, ValueOf(page, "Theta")->GetFloat());
  EXPECT_FLOAT_EQ(price, ValueOf(page, "理论价格")->GetFloat());
  // The calculator returns a fraction and the page shows a percentage, so 0.25 would appear as 25.
  EXPECT_FLOAT_EQ(iv * 100, ValueOf(page, "隐含波动率%")->GetFloat());
  float intrinsic = 0;
  CalcQQValueInfo(Sec(m_call), &q, &x, &intrinsic, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FLOAT_EQ(intrinsic, ValueOf(page, "内在价值")->GetFloat());
  EXPECT_STREQ("认购 欧式", ValueOf(page, "期权类别")->GetText());
  const ExtStockInfo* info = g_pHqDataMgr->GetExtInfoByIndex(Sec(m_call)->nRow);
  ASSERT_NE(nullptr, info);
  char want[16];
  // Splits a yyyymmdd number: 20250625 / 10000 is 2025, 20250625 / 100 % 100 is 6 and 20250625 %
  // 100 is 25, printed as 2025-06-25.
  std::snprintf(want, sizeof want, "%04d-%02d-%02d", static_cast<int>(info->lExpiryDate / 10000),
                static_cast<int>(info->lExpiryDate / 100 % 100), static_cast<int>(info->lExpiryDate % 100));
  EXPECT_STREQ(want, ValueOf(page, "到期日期")->GetText());
}

// The futures option page's rows over the same contract (the page, not the market, is tested).
TEST_F(DetailPageTest, FuturesOptionExpiryWithItsDaysLeft) {
  const ExtStockInfo* info = g_pHqDataMgr->GetExtInfoByIndex(Sec(m_call)->nRow);
  ASSERT_NE(nullptr, info);
  const LONG expiry = info->lExpiryDate;
  // The cases subtract days from this number, so it must be a real yyyymmdd date and not an unset
  // zero.
  ASSERT_GT(expiry, 20100101);
  // Subtracting from a yyyymmdd number counts days only within one month: 20250625 - 12 is
  // 20250613. The expiry's day must therefore be above 12.
  struct Case {
    long today;
    int kind;
    std::string tail;
  } cases[] = {{expiry - 2, 29, ",余2天"}, {expiry - 12, 19, ",余12天"}};
  for (const Case& c : cases) {
    ServerDate = c.today;
    OptionDetailPage page;
    ASSERT_TRUE(BuildOptionDetailPage(Sec(m_call), TRUE, &page));
    EXPECT_EQ(32, page.count);
    const LabelValueItem* e = ValueOf(page, "到期日期");
    ASSERT_NE(nullptr, e);
    // Unlike the option page, this one prints the date without dashes and adds the days left in
    // the same cell.
    EXPECT_EQ(std::to_string(expiry) + c.tail, e->GetText()) << c.today;
    EXPECT_EQ(c.kind, e->nKind);
  }
}

// The futures, Hong Kong and US company pages over securities of the store.
class ExtPageTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadMarket({{3, 47, "IF2506", "IF2506"}, {2, 31, "00700", "TENCENT"},
                                        {2, 32, "12345", "BULL"}, {2, 33, "08001", "GEM"}}));
  }
  static const LabelValueItem* ValueOf(const OptionDetailPage& p, const char* label) {
    for (int i = 0; i + 1 < p.count; ++i)
      if (std::strcmp(p.items[i].Label, label) == 0) return &p.items[i + 1];
    return nullptr;
  }
  // Compares the bits and not the float values, so the result does not depend on how the mark
  // behaves in a float comparison.
  static bool Missing(const LabelValueItem* v) {
    DWORD bits;
    const float f = v->GetFloat();
    std::memcpy(&bits, &f, sizeof bits);
    return bits == kNoValueMark;
  }
  // Fields are written by byte offset. Offsets such as 53 are not multiples of four, so the bytes
  // are copied and not assigned through a float pointer; the caller must keep the offset plus the
  // size inside the record.
  static void PutSide(ExtQuoteInfo* side, int at, float v) { std::memcpy(reinterpret_cast<BYTE*>(side) + at, &v, 4); }
  static void PutInfo(ExtStockInfo* x, int at, const void* v, size_t n) { std::memcpy(reinterpret_cast<BYTE*>(x) + at, v, n); }
};

TEST_F(ExtPageTest, FuturesPageWithLimitsExpiryRuleAndRefreshTime) {
  const int f = Ext(47, "IF2506");
  ASSERT_GE(f, 0);
  StockInfo* s = Sec(f);
  s->lDetail112 = 300;
  // Differs from fDetail[0] on purpose of the check below: 0.12 gives the expected 12 percent,
  // while 0.2 would give 20.
  s->fDetail116 = 0.2f;
  s->fDetail[0] = 0.12f;
  ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(f);
  ASSERT_NE(nullptr, x);
  std::snprintf(x->Unit, sizeof x->Unit, "%s", "点");
  x->lExpiryDate = 20250620;
  x->nExpiryRule = 100;
  x->nExpiryCount = 3;
  ExtQuoteInfo side{};
  // Against the previous close of 4000 passed to the page, 4400 is 10% up and 3600 is 10% down,
  // the percentages expected in the limit cells.
  PutSide(&side, 53, 4400.0f);
  PutSide(&side, 57, 3600.0f);
  const int32_t refresh = 34200;
  std::memcpy(reinterpret_cast<BYTE*>(&side) + 101, &refresh, 4);
  SetQuote(f, 4010, 4000, 10, &side);
  OptionDetailPage page;
  ASSERT_TRUE(BuildFuturesDetailPage(s, 4000, &page));
  EXPECT_EQ(19, page.count);
  EXPECT_EQ(300, ValueOf(page, "每手乘数")->GetInt());
  EXPECT_STREQ("点", ValueOf(page, "报价单位")->GetText());
  EXPECT_FLOAT_EQ(12.0f, ValueOf(page, "最低保证金(%)")->GetFloat());
  char up[32], down[32];
  // The decimals come from the security itself, so the expected texts follow its price format.
  const int d = GetPriceDecimals(s);
  std::snprintf(up, sizeof up, "%.*f (10%%)", d, 4400.0);
  std::snprintf(down, sizeof down, "%.*f (-10%%)", d, 3600.0);
  EXPECT_STREQ(up, ValueOf(page, "涨停价格")->GetText());
  EXPECT_STREQ(down, ValueOf(page, "跌停价格")->GetText());
  EXPECT_STREQ("20250620", ValueOf(page, "到期日期")->GetText());
  EXPECT_STREQ("合约月第3个周五", ValueOf(page, "到期描述")->GetText());
  EXPECT_EQ(34200, ValueOf(page, "行情刷新时间")->GetInt());
  // No previous close, or no limits: empty cells; an unknown rule and no expiry: empty texts.
  ASSERT_TRUE(BuildFuturesDetailPage(s, 0, &page));
  EXPECT_STREQ("", ValueOf(page, "涨停价格")->GetText());
  // A zeroed record replaces the stored one, so the limits are gone while the previous close of
  // 4000 is still passed.
  const ExtQuoteInfo noLimits{};
  SetQuote(f, 4010, 4000, 10, &noLimits);
  x->nExpiryRule = 107;
  x->lExpiryDate = 0;
  ASSERT_TRUE(BuildFuturesDetailPage(s, 4000, &page));
  EXPECT_STREQ("", ValueOf(page, "跌停价格")->GetText());
  EXPECT_STREQ("", ValueOf(page, "到期描述")->GetText());
  EXPECT_STREQ("", ValueOf(page, "到期日期")->GetText());
}

TEST_F(ExtPageTest, HongKongPagesByMarketAndRight) {
  const int hk = Ext(31, "00700");
  ASSERT_GE(hk, 0);
  StockInfo* s = Sec(hk);
  s->fFinance[kFinZYSY] = 1.0f;      // revenue of exactly 1 (10^4): no profit margin
  // The expected ratios follow from these inputs: 50 / 500 is 10%, 500 / 1000 is 50% and 0.5 / 2
  // is 25%.
  s->fFinance[kFinJLY] = 50.0f;
  s->fFinance[kFinJZC] = 500.0f;
  s->fFinance[kFinZZC] = 1000.0f;
  s->fFinance[kFinZGG] = 2.0f;       // earnings per share
  s->fFinance[kFinWFPLY] = 0.5f;     // dividend per share
  ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(hk);
  ASSERT_NE(nullptr, x);
  // Eight bytes take in the terminating NUL; the two flags below are single characters and are
  // copied without one.
  PutInfo(x, 22, "0700 MM", 8);
  PutInfo(x, 74, "YN", 2);
  CurrQuote q{};
  q.fBuyPrice[0] = 377.4f;
  q.fBuyPrice[1] = 377.2f;
  q.fSellPrice[0] = 377.6f;
  OptionDetailPage page;
  ASSERT_TRUE(BuildHongKongDetailPage(s, q, false, &page));
  EXPECT_EQ(26, page.count);
  EXPECT_STREQ("财务日期", page.items[0].Label);
  EXPECT_TRUE(Missing(ValueOf(page, "净利润率")));
  EXPECT_FLOAT_EQ(10.0f, ValueOf(page, "净益率")->GetFloat());
  EXPECT_FLOAT_EQ(50.0f, ValueOf(page, "权益比")->GetFloat());
  EXPECT_FLOAT_EQ(25.0f, ValueOf(page, "派息比例")->GetFloat());
  ASSERT_TRUE(BuildHongKongDetailPage(s, q, true, &page));
  EXPECT_EQ(44, page.count);
  EXPECT_STREQ("买卖差价", page.items[0].Label);
  EXPECT_STREQ("0.200/0.000", ValueOf(page, "买卖差价")->GetText());   // one ask level: step 0.0001
  EXPECT_STREQ("0700 MM", ValueOf(page, "做市商经纪")->GetText());
  EXPECT_STREQ("可做空 无印花税", ValueOf(page, "交易特征")->GetText());
  // Another Hong Kong market: the quote and trading rows only.
  ASSERT_TRUE(BuildHongKongDetailPage(Sec(Ext(33, "08001")), q, true, &page));
  EXPECT_EQ(15, page.count);
  EXPECT_EQ(nullptr, ValueOf(page, "财务日期"));
}

TEST_F(ExtPageTest, WarrantPageAndUsCompanyPage) {
  const int w = Ext(32, "12345");
  ASSERT_GE(w, 0);
  StockInfo* s = Sec(w);
  // The issue size is shown as missing and the rate that would divide by it as 0, while the
  // outstanding amount of 3 still appears.
  s->fFinance[kFinHG] = 0.005f;      // issue size (10^4) too small
  s->fFinance[kFinSNSYTZ] = 3.0f;
  s->lListDate = 0;
  ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(w);
  ASSERT_NE(nullptr, x);
  const char kind = '1';
  PutInfo(x, 251, &kind, 1);
  x->cExerciseStyle = 'E';
  x->fStrike = 300;
  x->fExerciseRatio = 10;
  CurrQuote q{};
  OptionDetailPage page;
  ASSERT_TRUE(BuildHongKongDetailPage(s, q, false, &page));
  EXPECT_EQ(60, page.count);
  EXPECT_STREQ("牛证", ValueOf(page, "权证类别")->GetText());
  EXPECT_STREQ("欧式", ValueOf(page, "行权方式")->GetText());
  EXPECT_STREQ("300.000/10", ValueOf(page, "行权价")->GetText());
  EXPECT_STREQ("--  ", ValueOf(page, "上市日期")->GetText());
  EXPECT_TRUE(Missing(ValueOf(page, "发行量(万)")));
  EXPECT_FLOAT_EQ(0.0f, ValueOf(page, "街货率")->GetFloat());
  EXPECT_FLOAT_EQ(3.0f, ValueOf(page, "街货量(万)")->GetFloat());

  StockInfo us{};
  us.nMarket = 74;
  us.fFinance[kFinZGB] = 1200.0f;
  us.fFinance[kFinZGG] = 0.0f;       // no earnings: payout 0
  us.fFinance[kFinWFPLY] = 1.0f;
  // The page object still held the 60 warrant items. The count drops to 27 and ValueOf looks no
  // further, so old items cannot be found.
  ASSERT_TRUE(BuildUsCompanyDetailPage(&us, &page));
  EXPECT_EQ(27, page.count);
  EXPECT_FLOAT_EQ(1200.0f, ValueOf(page, "总股本(万)")->GetFloat());
  EXPECT_EQ(nullptr, ValueOf(page, "H股股本(万)"));
  EXPECT_FLOAT_EQ(0.0f, ValueOf(page, "派息比例")->GetFloat());
  EXPECT_EQ(0, page.items[26].nKind);   // the separator closes the page
}

}  // namespace
