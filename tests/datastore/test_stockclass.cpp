// Security classes by market and code, their mask bits, and the kind predicates.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockclass.h"

namespace {

// Builds a record with the other fields zero. snprintf cuts a long code or name to its field and
// still ends it with a zero.
StockInfo Rec(const char* code, int market, const char* name = "", int type = 0) {
  StockInfo s;
  std::memset(&s, 0, sizeof s);
  std::snprintf(s.Code, sizeof s.Code, "%s", code);
  std::snprintf(s.Name, sizeof s.Name, "%s", name);
  s.nMarket = static_cast<BYTE>(market);
  s.nType = static_cast<BYTE>(type);
  return s;
}

TEST(StockClass, DecisionTable) {
  struct Case {
    short market;
    const char* code;
    short cls;
  };
  // The market is decided before the code: "000001" is class 0 in market 0 but 19 in market 1.
  // Codes without a rule of their own end in 10 for market 0 and in 19 for market 1. The other
  // markets give 10 whatever the code, as "600000" in market 74 shows. The pair "000999" and
  // "001000" marks the edge between 19 and 13.
  const Case cases[] = {
      {0, "000001", 0},  {0, "002001", 8},  {0, "003001", 8},  {0, "004001", 8},
      {0, "005001", 0},  {0, "030001", 1},  {0, "080001", 1},  {0, "070001", 10},
      {0, "100001", 2},  {0, "110001", 3},  {0, "120001", 4},  {0, "130001", 5},
      {0, "140001", 10}, {0, "150001", 6},  {0, "160001", 6},  {0, "180001", 6},
      {0, "190001", 10}, {0, "200001", 7},  {0, "300001", 9},  {0, "399001", 10},
      {0, "400001", 21}, {0, "830001", 21}, {0, "500001", 10}, {0, "", 10},
      {1, "000001", 19}, {1, "000999", 19}, {1, "001000", 13}, {1, "010001", 13},
      {1, "120001", 14}, {1, "130001", 14}, {1, "110001", 15}, {1, "200001", 16},
      {1, "580001", 12}, {1, "510001", 17}, {1, "600000", 11}, {1, "750001", 13},
      {1, "770001", 13}, {1, "700001", 19}, {1, "900901", 18}, {1, "999999", 19},
      {1, "910001", 19}, {1, "800001", 19}, {2, "000001", 10}, {47, "IF1506", 10},
      {74, "600000", 10}};
  for (const Case& c : cases)
    EXPECT_EQ(GetStockClass(c.market, c.code), c.cls) << c.market << " " << c.code;
}

TEST(StockClass, MaskBits) {
  // Matching classes of the two home markets share a bit, such as 0 with 11 and 6 with 17, so one
  // mask selects both. 8, 9 and 21 have bits of their own. The classes 4, 5, 10, 15, 16 and 19
  // fall together on 0x40, so that bit cannot tell them apart.
  const struct {
    int cls;
    WORD bit;
  } cases[] = {{0, 0x1},  {11, 0x1},  {7, 0x2},   {18, 0x2},  {6, 0x4},  {17, 0x4},
               {2, 0x8},  {13, 0x8},  {3, 0x10},  {14, 0x10}, {1, 0x20}, {12, 0x20},
               {8, 0x80}, {21, 0x100}, {9, 0x400}, {4, 0x40},  {5, 0x40}, {10, 0x40},
               {15, 0x40}, {16, 0x40}, {19, 0x40}};
  for (const auto& c : cases) EXPECT_EQ(GetClassMaskBit(c.cls), c.bit) << c.cls;
}

TEST(StockClass, IndexAndBondPredicates) {
  // The market matters as much as the code: "000001" is an index in market 1 and a share in market
  // 0.
  EXPECT_TRUE(IsIndexCode("000001", 1));
  EXPECT_FALSE(IsIndexCode("000001", 0));
  EXPECT_TRUE(IsIndexCode("999999", 1));
  EXPECT_TRUE(IsIndexCode("880001", 1));
  EXPECT_FALSE(IsIndexCode("600000", 1));
  EXPECT_TRUE(IsIndexCode("399001", 0));
  EXPECT_FALSE(IsIndexCode("399001", 2));
  // These are class numbers from GetStockClass: 2 comes from "100001" in market 0, and 16 from
  // "200001" in market 1.
  EXPECT_TRUE(IsBondClass(2));
  EXPECT_TRUE(IsBondClass(16));
  EXPECT_FALSE(IsBondClass(6));
  EXPECT_FALSE(IsBondClass(10));   // Shenzhen 14 and 19 codes
  EXPECT_FALSE(IsPlainShareClass(1, "000001"));
  EXPECT_FALSE(IsPlainShareClass(0, "120001"));
  EXPECT_TRUE(IsPlainShareClass(0, "000001"));
  StockInfo idx = Rec("000300", 1);
  // Index number 0 is a valid answer, the one for "999999", so a caller has to compare with -1 to
  // learn that a record is no main index.
  EXPECT_TRUE(IsMainIndex(&idx));
  EXPECT_EQ(GetMainIndexNo(&idx), 13);
  StockInfo share = Rec("000300", 0);
  EXPECT_FALSE(IsMainIndex(&share));
  EXPECT_EQ(GetMainIndexNo(&share), -1);
  StockInfo sh = Rec("999999", 1);
  EXPECT_EQ(GetMainIndexNo(&sh), 0);
}

TEST(StockClass, CodePrefixPredicates) {
  const struct {
    const char* code;
    BOOL include8800;
    BOOL sector;
  } sectors[] = {{"880301", FALSE, TRUE},  {"880001", FALSE, FALSE}, {"880001", TRUE, TRUE},
                 {"881001", FALSE, FALSE}, {"881001", TRUE, FALSE},  {"888001", FALSE, TRUE},
                 {"889001", FALSE, TRUE},  {"898001", FALSE, TRUE},  {"899001", TRUE, FALSE}};
  // The flag adds the 8800 codes and nothing else here: "880301" passes without it, while "881001"
  // and "899001" stay out even with it.
  for (const auto& c : sectors)
    EXPECT_EQ(IsSectorIndexCode(c.code, c.include8800), c.sector) << c.code << c.include8800;

  // In market 1 the last digit decides between "510300" and "510301". "159915" in market 0 passes
  // with a final 5, so that digit test does not carry over.
  StockInfo etf = Rec("510300", 1), etf6 = Rec("510301", 1), szEtf = Rec("159915", 0);
  EXPECT_TRUE(IsEtfCode(&etf));
  EXPECT_FALSE(IsEtfCode(&etf6));
  EXPECT_TRUE(IsEtfCode(&szEtf));
  EXPECT_TRUE(IsFundCode(&etf));
  // "150001" is both a fund and a graded fund: these predicates overlap, and a record may satisfy
  // several.
  StockInfo lof = Rec("161005", 0), graded = Rec("150001", 0), gz = Rec("899001", 44);
  EXPECT_TRUE(IsListedFundCode(&lof));
  EXPECT_TRUE(IsFundCode(&graded));
  EXPECT_TRUE(IsGradedFund(&graded));
  EXPECT_TRUE(IsGzIndexCode(&gz));

  // The accepted form is two capital letters and four digits. The others break it: a fifth digit,
  // small letters with three digits, and "L9" in place of a month.
  StockInfo f6 = Rec("IF1506", 47), f7 = Rec("IF15060", 47), idx = Rec("if300", 47),
            main = Rec("IFL9", 42);
  EXPECT_TRUE(IsFuturesContractCode(&f6));
  EXPECT_FALSE(IsFuturesContractCode(&f7));
  EXPECT_FALSE(IsFuturesContractCode(&idx));
  EXPECT_FALSE(IsFuturesContractCode(&main));
  // The flag decides about codes such as "IFL9", which are no dated contract.
  EXPECT_TRUE(IsFuturesStock(&main, TRUE));
  EXPECT_FALSE(IsFuturesStock(&main, FALSE));
  EXPECT_EQ(GetOptionUnderlyingMarket(5), 29);
  EXPECT_EQ(GetOptionUnderlyingMarket(7), 47);
  // Two flags switch on separate groups of markets: 9 answers to the first, 26 to the second, and
  // the wrong flag does not help.
  EXPECT_TRUE(IsSpecialMarketKind(9, TRUE, FALSE));
  EXPECT_FALSE(IsSpecialMarketKind(9, FALSE, TRUE));
  EXPECT_TRUE(IsSpecialMarketKind(26, FALSE, TRUE));
  EXPECT_STREQ(GetMarketPrefix(0), "sz");
  EXPECT_STREQ(GetMarketPrefix(1), "sh");
  EXPECT_STREQ(GetMarketPrefix(47), "ds");
}

TEST(StockClass, GroupsWarrantsAndKeys) {
  // 17 and 18 are neighbours on either side of a limit, yet 49 is accepted again, so the rule is
  // not a single upper bound.
  EXPECT_TRUE(IsStockLikeMarket(17));
  EXPECT_FALSE(IsStockLikeMarket(18));
  EXPECT_TRUE(IsStockLikeMarket(49));
  EXPECT_FALSE(IsExtGroupInMenu(12));
  EXPECT_FALSE(IsExtGroupInMenu(44));
  EXPECT_TRUE(IsExtGroupInMenu(45));
  EXPECT_TRUE(IsExtGroupInMenu(150));
  // Names are held in Big5: a "P" is a character of its own, never the trail byte of one.
  const struct {
    // One literal in the table is split before "C" because a hex escape takes all hex digits that
    // follow, and C is one of them.
    const char* name;
    int direction;
  } warrants[] = {
      {"XYZP1", -1}, {"XYZC1", 1}, {"XP", 0}, {"XYZP", -1},
      {"XYZ\xA9\x50", 1},        // ends in "周", whose trail byte is 0x50
      {"AB\xA9\x50" "C", 1},     // "周" second to last
      {"\xA9\x50P", -1},         // "周" then a real "P"
      {"\xA9\x50P\xA4\x40", -1},
  };
  // The "P" counts as the last or second to last character, and -1 is returned for it, 1
  // otherwise. A scan by bytes would take the trail byte 0x50 for a "P". The length limit is in
  // bytes: "XP" with two gives 0, while "周P", two characters in three bytes, gives -1.
  for (const auto& w : warrants) {
    StockInfo r = Rec("580001", 1, w.name);
    EXPECT_EQ(GetWarrantDirection(&r), w.direction) << w.name;
  }
  // The key is one market byte, six code characters and a closing zero.
  char key[8] = {1, '6', '0', '0', '0', '0', '0', 0};
  EXPECT_TRUE(MatchMarketCodeKey(key, "600000", 1));
  EXPECT_FALSE(MatchMarketCodeKey(key, "600000", 0));
  // With market 47 the key's market byte, here 1, is not held against the record; between 0 and 1
  // it has to agree. MatchIndexMarket below treats its last argument in the same way.
  EXPECT_TRUE(MatchMarketCodeKey(key, "600000", 47));
  EXPECT_TRUE(MatchIndexMarket(5, 0, 5, 0));
  EXPECT_FALSE(MatchIndexMarket(5, 1, 5, 0));
  EXPECT_TRUE(MatchIndexMarket(5, 1, 5, 47));
}

TEST(StockClass, AmountAndVolume) {
  StockInfo sz = Rec("000001", 0), hk = Rec("00700", 31, "", 2), m14 = Rec("X", 14);
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  EXPECT_TRUE(IsAmountMeaningful(&sz, &q));
  EXPECT_FALSE(IsAmountMeaningful(&m14, &q));
  EXPECT_FALSE(IsAmountMeaningful(&hk, &q));   // no Hong Kong grant
  StockInfo other = Rec("X", 47);
  // Bit 13 of the flags makes the amount meaningless for market 47. Market 14 is refused even with
  // no flag set.
  q.wFlags = 1 << 13;
  EXPECT_FALSE(IsAmountMeaningful(&other, &q));
  q.wFlags = 0;
  EXPECT_TRUE(IsAmountMeaningful(&other, &q));

  q.dwVolume = 12;
  // The bits from 6 up to 12 carry the part of the volume below one unit, in hundredths: 12 and 34
  // make 12.34 in market 0. Market 47 ignores them until bit 13 is set, and then counts in the
  // small unit: 12 x 100 + 34 = 1234.
  q.wFlags = static_cast<WORD>(34 << 6);
  EXPECT_DOUBLE_EQ(GetVolumeEx(&sz, &q), 12.34);
  EXPECT_DOUBLE_EQ(GetVolumeEx(&other, &q), 12.0);
  q.wFlags = static_cast<WORD>((1 << 13) | (34 << 6));
  EXPECT_DOUBLE_EQ(GetVolumeEx(&other, &q), 1234.0);
  // Without a record the market is unknown, and the plain volume is returned.
  EXPECT_DOUBLE_EQ(GetVolumeEx(nullptr, &q), 12.0);
}

}  // namespace

// "888" codes are combination orders only with the switch on, and only in the home markets.
TEST(StockClass, ComboCodesFollowTheirSwitch) {
  const StockInfo sh = Rec("888001", 1), sz = Rec("888002", 0), ext = Rec("888003", 47), other = Rec("889001", 1);
  EXPECT_FALSE(Is888Code(&sh)) << "off by default";
  // The switch is a global, so it is set back at the end; the first expectation relies on its
  // default.
  g_bComboCodeOrders = 1;
  EXPECT_TRUE(Is888Code(&sh));
  EXPECT_TRUE(Is888Code(&sz));
  EXPECT_FALSE(Is888Code(&ext));
  EXPECT_FALSE(Is888Code(&other));
  EXPECT_FALSE(Is888Code(nullptr));
  g_bComboCodeOrders = 0;
}
