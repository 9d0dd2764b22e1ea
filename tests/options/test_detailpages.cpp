// The detail panel's contract pages of an option and a futures option: the page chosen by type
// and market, the terms' texts, the expiry with its days left, and the value figures and greeks
// equal to the option calculator's for the same quote.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datastore/marketclock.h"
#include "options/contracts/optionvalue.h"
#include "options_fixture.h"
#include "panels/detailunit.h"

namespace {

long long g_now = 1000;
long long Clock() { return g_now; }

class DetailPageTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadMarket({{12, 8, "10000001", "购2400"}}));
    m_call = Ext(8, "10000001");
    const int etf = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket("510050", 1));
    SetTerms(m_call, EtfTerms('C', 2.4f, 2506));
    SetQuote(etf, 2.5f, 2.45f);
    SetQuote(m_call, 0.15f, 0.14f);
    savedDate = ServerDate;
    SetOptionFigureClock(&Clock);
  }
  void TearDown() override {
    SetOptionFigureClock(nullptr);
    ServerDate = savedDate;
    OptionsTest::TearDown();
  }
  // The value item after the label, or null.
  static const LabelValueItem* ValueOf(const OptionDetailPage& p, const char* label) {
    for (int i = 0; i + 1 < p.count; ++i)
      if (std::strcmp(p.items[i].Label, label) == 0) return &p.items[i + 1];
    return nullptr;
  }
  int m_call = -1;
  long savedDate = 0;
};

TEST_F(DetailPageTest, PageByTypeAndMarket) {
  StockInfo s{};
  struct Case {
    int type, market, page;
  } cases[] = {{2, 31, kDetailHongKongPage}, {2, 74, kDetailHongKongPage}, {0, 74, kDetailUsCompanyPage},
               {12, 5, kDetailFuturesOptionPage}, {12, 8, kDetailOptionPage}, {0, 1, kDetailHomePage}};
  for (const Case& c : cases) {
    s.nType = static_cast<BYTE>(c.type);
    s.nMarket = static_cast<BYTE>(c.market);
    EXPECT_EQ(c.page, DetailPageOf(&s)) << c.type << "/" << c.market;
  }
}

TEST_F(DetailPageTest, OptionPageTakesTheCalculatorsFigures) {
  ServerDate = 20250602;
  OptionDetailPage page;
  ASSERT_TRUE(BuildOptionDetailPage(Sec(m_call), FALSE, &page));
  EXPECT_EQ(39, page.count);
  CurrQuote q{};
  ExtQuoteInfo x{};
  g_pHqDataMgr->GetExtQuote(Sec(m_call), &q, nullptr, &x, nullptr);
  float price = 0, delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0, iv = 0;
  CalcQQGreeks(Sec(m_call), &q, &x, &price, &delta, &gamma, &theta, &vega, &rho, &iv);
  ASSERT_GT(delta, 0.0f);
  ASSERT_GT(iv, 0.0f);
  EXPECT_FLOAT_EQ(delta, ValueOf(page, "Delta")->GetFloat());
  EXPECT_FLOAT_EQ(gamma, ValueOf(page, "Gamma")->GetFloat());
  EXPECT_FLOAT_EQ(theta, ValueOf(page, "Theta")->GetFloat());
  EXPECT_FLOAT_EQ(price, ValueOf(page, "理论价格")->GetFloat());
  EXPECT_FLOAT_EQ(iv * 100, ValueOf(page, "隐含波动率%")->GetFloat());
  float intrinsic = 0;
  CalcQQValueInfo(Sec(m_call), &q, &x, &intrinsic, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FLOAT_EQ(intrinsic, ValueOf(page, "内在价值")->GetFloat());
  EXPECT_STREQ("认购 欧式", ValueOf(page, "期权类别")->GetText());
  const ExtStockInfo* info = g_pHqDataMgr->GetExtInfoByIndex(Sec(m_call)->nRow);
  ASSERT_NE(nullptr, info);
  char want[16];
  std::snprintf(want, sizeof want, "%04d-%02d-%02d", static_cast<int>(info->lExpiryDate / 10000),
                static_cast<int>(info->lExpiryDate / 100 % 100), static_cast<int>(info->lExpiryDate % 100));
  EXPECT_STREQ(want, ValueOf(page, "到期日期")->GetText());
}

// The futures option page's rows over the same contract (the page, not the market, is tested).
TEST_F(DetailPageTest, FuturesOptionExpiryWithItsDaysLeft) {
  const ExtStockInfo* info = g_pHqDataMgr->GetExtInfoByIndex(Sec(m_call)->nRow);
  ASSERT_NE(nullptr, info);
  const LONG expiry = info->lExpiryDate;
  ASSERT_GT(expiry, 20100101);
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
    EXPECT_EQ(std::to_string(expiry) + c.tail, e->GetText()) << c.today;
    EXPECT_EQ(c.kind, e->nKind);
  }
}

}  // namespace
