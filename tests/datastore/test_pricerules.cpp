// Price rules: decimals and the scale of local files, limit-up and limit-down prices of every
// rule (plain, ST, ChiNext, three-decimal funds, new listings, bonds, warrants, extended
// options), and the derived quote figures.
#include <gtest/gtest.h>

#include <cstring>

#include "app/settings/usersettings.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/basedata/financefields.h"
#include "datastore/basedata/pricerounding.h"
#include "datastore/classify/quotemath.h"
#include "datastore/marketclock.h"
#include "store2_fixture.h"

namespace {

// The store holds at least one security for each rule, told apart by market, code and name prefix,
// so a test picks a rule by picking a code. Only the listing-date case also needs a date set.
class PriceRuleTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    StockInfo listed = Stock("000004", "国华网安", 0, 10.0f);
    listed.lListDate = 20150619;
    LoadStore({Stock("000001", "平安银行", 0, 10.0f), Stock("000002", "*ST万科", 0, 10.0f),
               Stock("300001", "特锐德", 0, 10.0f), Stock("150001", "分级基金", 0, 1.234f),
               Stock("002001", "N新和成", 0, 10.0f), listed, Stock("101001", "国债", 0, 100.0f),
               Stock("131810", "回购", 0, 2.0f), Stock("031001", "权证", 0, 0.005f),
               Stock("399001", "深证成指", 0, 10000.0f)},
              {Stock("600000", "浦发银行", 1, 10.0f), Stock("700001", "配号", 1, 10.0f),
               Stock("900901", "B股", 1, 0.5f), Stock("000001", "上证指数", 1, 3000.0f)});
    // Equal to the lListDate given to 000004 above, which makes this its first trading day. With
    // another date here, 000004 would no longer stand for that case.
    g_lCodeTableDate = 20150619;
    m_store = g_pHqDataMgr;
  }
  // The market must be passed for Shanghai codes: 000001 is a bank share in market 0 and an index
  // in market 1.
  StockInfo* S(const char* code, int market = 0) {
    return m_store->FindStockByCodeInMarket(code, static_cast<short>(market));
  }
  float Up(const char* code, float ref, int market = 0) {
    return CalcPriceLimit(S(code, market), ref, TRUE);
  }
  float Down(const char* code, float ref, int market = 0) {
    return CalcPriceLimit(S(code, market), ref, FALSE);
  }
  // Set after LoadStore, since it is a copy of the global pointer to the loaded store.
  CHqDataMgr* m_store = nullptr;
};

TEST_F(PriceRuleTest, LimitsOfTheDomesticRules) {
  EXPECT_FLOAT_EQ(Up("000001", 10.0f), 11.0f);
  EXPECT_FLOAT_EQ(Down("000001", 10.0f), 9.0f);
  EXPECT_FLOAT_EQ(Up("600000", 10.0f, 1), 11.0f);
  EXPECT_FLOAT_EQ(Up("000002", 10.0f), 10.5f);   // ST
  EXPECT_FLOAT_EQ(Down("000002", 10.0f), 9.5f);
  // A tenth of 1.234 is 0.1234, or 0.123 at three decimals, so the limits are 1.234 + 0.123 =
  // 1.357 and 1.234 - 0.123 = 1.111.
  EXPECT_FLOAT_EQ(Up("150001", 1.234f), 1.357f); // three decimals: t = 123
  EXPECT_FLOAT_EQ(Down("150001", 1.234f), 1.111f);
  EXPECT_FLOAT_EQ(Up("002001", 10.0f), 0.0f);    // a new listing's first day
  EXPECT_FLOAT_EQ(Down("002001", 10.0f), 0.0f);
  EXPECT_FLOAT_EQ(Up("000004", 10.0f), 0.0f);    // the listing date is the trading date
  EXPECT_FLOAT_EQ(Up("101001", 100.0f), 0.0f);   // bonds and repos
  EXPECT_FLOAT_EQ(Up("131810", 2.0f), 0.0f);
  EXPECT_FLOAT_EQ(Up("700001", 10.0f, 1), 0.0f); // Shanghai codes beginning 7
  EXPECT_FLOAT_EQ(Up("000001", 3000.0f, 1), 0.0f);   // indices have no limit
  EXPECT_FLOAT_EQ(Down("000001", 3000.0f, 1), 0.0f);
  EXPECT_FLOAT_EQ(Up("399001", 10000.0f), 0.0f);
  // ChiNext: 0.1 without the configuration, the rule file's ratio with it, none at 0.
  EXPECT_FLOAT_EQ(Up("300001", 10.0f), 11.0f);
  // Created only here, because the ChiNext check just above needs the state without any
  // configuration.
  g_pBlockCfgData = new CBlockCfgData;
  WriteBytes(UserPath("hq_cache\\hqrule.dat"), "[RULE]\r\nCYBZDRatio=0.20\r\nSHGZ_XS3=1\r\n");
  g_pBlockCfgData->LoadRules();
  EXPECT_FLOAT_EQ(Up("300001", 10.0f), 12.0f);
  EXPECT_FLOAT_EQ(Down("300001", 10.0f), 8.0f);
  EXPECT_FLOAT_EQ(g_pBlockCfgData->GetSHGTDayMax(), 130.0f);
  // Rewriting the file changes nothing until LoadRules reads it again. A ratio of 0 means no
  // limit, so the result is 0 and not the reference price of 10.
  WriteBytes(UserPath("hq_cache\\hqrule.dat"), "[RULE]\r\nCYBZDRatio=0\r\n");
  g_pBlockCfgData->LoadRules();
  EXPECT_FLOAT_EQ(Up("300001", 10.0f), 0.0f);
  // Codes of the host's no-limit list.
  std::snprintf(g_szNoLimitCodes, sizeof g_szNoLimitCodes, "600001,000001");
  EXPECT_FLOAT_EQ(Up("000001", 10.0f), 0.0f);
  // The list is a global buffer; ending it at its first character empties it, so 000001 gets its
  // limit back.
  g_szNoLimitCodes[0] = 0;
  EXPECT_EQ(CalcPriceLimit(nullptr, 10.0f, TRUE), 0.0f);
}

TEST_F(PriceRuleTest, CheapShenzhenWarrantGetsHalfAgainUp) {
  // The usual tenth would give only 0.0055, far enough from 0.008 for this tolerance to tell the
  // two rules apart.
  EXPECT_NEAR(Up("031001", 0.005f), 0.008f, 1e-6);   // 0.005 x 1.5, rounded to 3 decimals
  EXPECT_FLOAT_EQ(Down("031001", 0.005f), 0.0f);     // no underlying: no lower limit
}

TEST_F(PriceRuleTest, ExtendedLimitsFromTheSnapshotOrTheRatio) {
  LoadExtended({{12, 47, "IO1506C", "期权"}, {0, 74, "BABA", "阿里"}, {1, 44, "430002", "三板"}});
  StockInfo* option = m_store->FindExtStock(47, "IO1506C");
  ASSERT_NE(option, nullptr);
  EXPECT_FLOAT_EQ(CalcPriceLimit(option, 10.0f, TRUE), 0.0f);   // no exchange limit, no ratio
  // The field works as a ratio: 10 x (1 + 0.1) = 11 and 10 x (1 - 0.1) = 9.
  option->fDetail120 = 0.1f;
  EXPECT_FLOAT_EQ(CalcPriceLimit(option, 10.0f, TRUE), 11.0f);
  EXPECT_FLOAT_EQ(CalcPriceLimit(option, 10.0f, FALSE), 9.0f);
  ExtQuoteInfo ext;
  std::memset(&ext, 0, sizeof ext);
  float up = 12.5f;
  // The limit is found by byte offset in the record, so the float is copied in as raw bytes, with
  // no cast pointer to write through.
  std::memcpy(reinterpret_cast<BYTE*>(&ext) + kExtLimitUpOffset, &up, 4);
  m_store->SetExtQuote(option, nullptr, nullptr, &ext);
  // The ratio of 0.1 is still set and would give 11, so 12.5 shows that the exchange's own limit
  // goes first.
  EXPECT_FLOAT_EQ(CalcPriceLimit(option, 10.0f, TRUE), 12.5f);
  StockInfo* us = m_store->FindExtStock(74, "BABA");
  // Prices below 1 get four decimals. The boundary belongs to the upper side: exactly 1.0 already
  // uses the record's decimals.
  us->fPrevClose = 0.85f;
  EXPECT_EQ(GetPriceDecimals(us), 4);
  us->fPrevClose = 1.0f;
  EXPECT_EQ(GetPriceDecimals(us), 3);   // the record's own decimals
  EXPECT_FLOAT_EQ(CalcPriceLimit(us, 10.0f, TRUE), 0.0f);
}

TEST_F(PriceRuleTest, DecimalsAndTheScaleOfLocalFiles) {
  const struct {
    const char* code;
    int market, decimals;
  } cases[] = {{"000001", 0, 2}, {"150001", 0, 3}, {"131810", 0, 3}, {"600000", 1, 2},
               {"900901", 1, 3}, {"700001", 1, 2}};
  for (const auto& c : cases) EXPECT_EQ(GetPriceDecimals(S(c.code, c.market)), c.decimals) << c.code;
  EXPECT_EQ(GetPriceDecimals(nullptr), 0);
  // 10.2345 x 1000 is 10234.5, which is rounded to 10235, not cut to 10234.
  EXPECT_EQ(PriceToInt(S("150001"), 10.2345f), 10235);
  EXPECT_FLOAT_EQ(IntToPrice(S("150001"), 10235), 10.235f);
  EXPECT_EQ(PriceToInt(S("000001"), 10.2345f), 10235);   // the local files keep three decimals
  // The first number is the display mode, the second the decimals that mode 3 imposes: {3, 1}
  // turns a three-decimal price into one decimal. Mode 0 keeps the security's own decimals.
  PriceViewSettings fixed{3, 1}, own{1, 0}, more{2, 0}, auto3{0, 0};
  EXPECT_EQ(GetShowDecimals(3, &auto3), 3);
  EXPECT_EQ(GetShowDecimals(2, &auto3), 2);
  EXPECT_EQ(GetShowDecimals(4, &more), 4);
  EXPECT_EQ(GetShowDecimals(-1, &own), 0);
  EXPECT_STREQ(GetPriceFormat(3, &fixed), "%-.1f");
  EXPECT_STREQ(GetPriceFormat(3, nullptr), "%-.2f");
  EXPECT_STREQ(GetWidthPriceFormat(7), "%9.2f");
}

TEST_F(PriceRuleTest, DerivedQuoteFigures) {
  StockInfo* s = S("000001");
  s->fFinance[kFinZGB] = 100;
  s->fFinance[kFinJLY] = 50;
  // Earnings per share are 50 / 100 = 0.5 for six months, so 1.0 for a year, and a price of 10
  // gives a ratio of 10.
  s->fReportMonths = 6;   // a half year's profit, annualised by 2
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  q.fPrevClose = 9.0f;
  q.fNow = 10.0f;
  q.dwVolume = 100;
  q.fAmount = 100000;
  // The odd shares sit above the low six bits. 50 of them in a lot of 100 make the 0.5 in 100.5
  // lots, and the average price divides by 10050 shares.
  q.wFlags = static_cast<WORD>(50 << 6);   // half a lot more
  EXPECT_FLOAT_EQ(CalcPeRatio(s, nullptr, &q), 10.0f);
  // With no trade yet the previous close of 9 stands in for the price. This zero also stays in
  // force for the average-price checks below, which is why the repo's last price is 0.
  q.fNow = 0;
  EXPECT_FLOAT_EQ(CalcPeRatio(s, nullptr, &q), 9.0f);
  EXPECT_FLOAT_EQ(CalcPeRatio(s, nullptr, nullptr), 7654321.0f);
  EXPECT_DOUBLE_EQ(GetVolumeEx(s, &q), 100.5);
  EXPECT_FLOAT_EQ(GetAvgPrice(s, &q, nullptr), 100000.0f / (100 * 100 + 50));
  EXPECT_FLOAT_EQ(GetAvgPrice(S("131810"), &q, nullptr), 0.0f);   // repos: the last price
  // The last argument changes the multiplier of the volume: 4 counts 100 per unit and gives 0.2, 5
  // counts 10000 and gives 20.
  EXPECT_FLOAT_EQ(CalcTurnoverRate(s, 1000, 50, 4), 1000 * 100 / (50 * 10000.0f));
  EXPECT_FLOAT_EQ(CalcTurnoverRate(s, 1000, 50, 5), 1000 * 10000 / (50 * 10000.0f));
  EXPECT_TRUE(IsBigTrade(500, s, &q, 10.0f));
  EXPECT_FALSE(IsBigTrade(499, s, &q, 10.0f));
  // Switches the test from a count of lots to an amount, so the lot checks must come before it.
  // 1000 x 100 shares x 10 is 1,000,000, or 100 units of 10,000; 999 lots fall just short.
  UserSettings.HligtType = 1;
  UserSettings.HligtAmount = 100;
  EXPECT_TRUE(IsBigTrade(1000, s, &q, 10.0f));   // 1000 lots at 10: 100 (10 000 yuan)
  EXPECT_FALSE(IsBigTrade(999, s, &q, 10.0f));
  BarRecord tick;
  std::memset(&tick, 0, sizeof tick);
  tick.dwVolume = 7;
  // With 195 in this byte, byExtra[2] is a multiplier: 7 x 3 = 21. Passing TRUE returns the stored
  // 7 unscaled.
  tick.byExtra[3] = 195;
  tick.byExtra[2] = 3;
  EXPECT_DOUBLE_EQ(GetTickVolume(tick, FALSE), 21);
  EXPECT_DOUBLE_EQ(GetTickVolume(tick, TRUE), 7);
}

TEST(PriceRounding, MatchesTheUtilityLibrary) {
  // A fixed seed makes every run test the same prices, so a mismatch can be repeated. The unsigned
  // product wraps by definition.
  unsigned seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Thousandths from 0 to 9999.999 plus a small remainder of at most 0.0000255, which puts
    // values on and just beside the rounding boundaries.
    float v = static_cast<float>((seed >> 8) % 10000000) / 1000.0f + (seed & 0xFF) * 1e-7f;
    for (int d : {2, 3, 4}) {
      float a = v, b = v;
      RoundPrice(&a, d);
      FormatFloat_XS(&b, d);
      // Exact equality is meant, as both functions must yield the same float. The assertion ends
      // the test at the first difference instead of reporting thousands.
      ASSERT_EQ(a, b) << v << " " << d;
    }
  }
  // Of these halves only 0.125 is exact in binary; the others lie slightly off the tie, where two
  // ways of rounding most easily part.
  for (float half : {1.005f, 2.675f, 9.745f, 0.125f, 1234.565f}) {
    float a = half, b = half;
    RoundPrice(&a, 2);
    FormatFloat_XS(&b, 2);
    EXPECT_EQ(a, b) << half;
  }
}

}  // namespace

// A day bar's volume, amount and last word from a snapshot, worked out by hand.
TEST(DayBarFromSnapshot, VolumeAmountAndLastWord) {
  StockInfo s{};
  s.fVolUnit = 100;
  s.fAmountFactor = 1;
  CurrQuote q{};
  q.fAmount = 2.5e6f;
  q.dwBuyVol[0] = 0x10123;   // the low 16 bits carry the rising count
  q.dwSellVol[0] = 456;
  q.dwOpenInterest = 0x01020304;
  q.dwExtra1 = 0x0A0B0C0D;
  struct Case {
    const char* what;
    BYTE type;
    double volume;
    int inUnits, isIndex;
    // 5e7 lots x 100 is 5e9, beyond a DWORD, so lots are kept and the extra word is marked: its
    // top bytes 0xC3 and 0x64 are 195 and 100, the marker and multiplier pair of the tick volume
    // test. An index is clamped instead, its extra word holding 456 above and 0x0123 below.
    DWORD volumeOut, extraOut;
  } cases[] = {
      {"shares from lots", 0, 1234, 1, 0, 123400, 0},
      {"above 4.29e9 shares: units kept, marked", 0, 5e7, 1, 0, 50000000, 0xC3640000u},
      {"an index above 4.29e9 is clamped", 0, 5e7, 1, 1, 0xFFFFFFFFu, (456u << 16) | 0x0123u},
      {"not in units", 0, 777.9, 0, 0, 777, 0},
      {"a negative volume", 0, -5, 0, 0, 0, 0},
      {"futures: the settlement field", 3, 10, 1, 0, 1000, 0x0A0B0C0Du},
  };
  for (const Case& c : cases) {
    s.nType = c.type;
    BarRecord b{};
    // Filled with ones so that an expected 0 proves the call wrote the word.
    b.dwExtra = 0xFFFFFFFFu;
    SetBarVolumeAmount(&s, &b, &q, nullptr, c.volume, c.inUnits, c.isIndex);
    EXPECT_EQ(c.volumeOut, b.dwVolume) << c.what;
    EXPECT_EQ(c.extraOut, b.dwExtra) << c.what;
    DWORD amount;
    // For type 3 the four bytes of fAmount hold the integer open interest, so they are copied out
    // and compared as bits, not as a float.
    std::memcpy(&amount, &b.fAmount, 4);
    if (c.type == 3)
      EXPECT_EQ(0x01020304u, amount) << c.what;
    else
      EXPECT_FLOAT_EQ(2.5e6f, b.fAmount) << c.what;
  }
  // Type 2 takes the extended record's field at 84.
  ExtQuoteInfo ext{};
  // Differs from every value in the snapshot, so finding it in dwExtra proves that it came from
  // the extended record.
  const DWORD shortVol = 4321;
  std::memcpy(reinterpret_cast<BYTE*>(&ext) + 84, &shortVol, 4);
  s.nType = 2;
  BarRecord b{};
  SetBarVolumeAmount(&s, &b, &q, &ext, 10, 1, 0);
  EXPECT_EQ(4321u, b.dwExtra);
}
