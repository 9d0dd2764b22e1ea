// The strategy screening model (catalogue, templates, choices and their files), the evaluation
// engine against plain payoffs and the closed-form lognormal law, the exchange margin and the
// strategy generator over 510050 chains.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/gbfile.h"
#include "datastore/hqdatamgr.h"
#include "options/contracts/optionchain.h"
#include "options/contracts/qqdatafiles.h"
#include "options/screening/qqclchose.h"
#include "options/strategy/qqcleval.h"
#include "options/strategy/qqclgen.h"
#include "options_fixture.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"

namespace {

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty string,
// the same as an empty file.
std::string ReadAll(const std::string& path) {
  std::string out;
  if (FILE* f = GbFileOpen(path.c_str(), "rb")) {
    char b[512];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0) out.append(b, n);
    std::fclose(f);
  }
  return out;
}

// The ASSERT macros return without a value, which is why this helper must be void. With n of 0 it
// leaves an empty file behind, which the scheme test relies on.
void WriteAll(const std::string& path, const void* data, size_t n) {
  FILE* f = GbFileOpen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(data, 1, n, f);
  std::fclose(f);
}

class ScreeningModelTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadMarket({}));
    m_etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    // The choices are loaded once per run, so the flag is cleared to make each test's first
    // LoadQQClChose do its work again instead of keeping the previous test's choices.
    g_QQClChoseLoaded = FALSE;
    EnsureQQDataFolder();
  }
  int m_etf = -1;
};

}  // namespace

TEST_F(ScreeningModelTest, CatalogueTypesTemplatesAndNames) {
  // The counts add up to 28, and each type starts where the one before it ends: 0, 4, 16, 20, 24,
  // 26.
  const int counts[kQQClTypes] = {4, 12, 4, 4, 2, 2};
  int first = 0;
  for (int t = 0; t < kQQClTypes; ++t) {
    EXPECT_EQ(QQClTypeCount(t), counts[t]);
    EXPECT_EQ(QQClTypeFirst(t), first);
    first += counts[t];
  }
  // Type 1 starts at 4, so its position 10 is strategy 14. Its 12 positions run from 0 to 11,
  // which makes 12 the first invalid one.
  EXPECT_EQ(QQClStrategyNumber(1, 10), 14);
  EXPECT_EQ(QQClStrategyNumber(1, 12), -1);

  // This global picks the words used for calls and puts in the names, so it is fixed before the
  // names are compared and set back to 0 at the end.
  g_QHVersion = 0;
  std::vector<QQClTemplate> t = BuildQQClTemplates();
  ASSERT_EQ(t.size(), 28u);
  // Strategies 0 to 15 carry the kinds 103 to 118, and from 16 on the kind is 0. Strategy 14, for
  // example, has kind 117.
  for (int n = 0; n < 28; ++n) EXPECT_EQ(+t[n].record.kind, n <= 15 ? 103 + n : 0) << n;
  EXPECT_STREQ(t[14].record.name, "复式-逆转(多)");
  EXPECT_STREQ(t[24].record.name, "铁蝶-铁蝶突破");
  EXPECT_STREQ(t[16].record.name, "蝶式-认购突破");
  EXPECT_STREQ(t[23].record.name, "飞鹰-认沽盘整");
  EXPECT_STREQ(t[0].record.name, "单式-大涨");
  // Legs from the patterns: the butterfly's middle leg twice, sides and directions.
  EXPECT_EQ(+t[16].record.legNum, 3);
  // A butterfly has three legs, not four: the doubled middle strike is one leg of volume 2.
  EXPECT_EQ(+t[16].record.legs[1].volume, 2);
  EXPECT_EQ(t[16].record.legs[0].bs, 1);
  EXPECT_EQ(t[13].record.legs[0].cp, 1);
  EXPECT_EQ(t[13].record.legs[1].bs, 0);
  // 26 and 27 carry the legs of 24 and 25.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(t[26].record.legs[k].bs, t[24].record.legs[k].bs);
    EXPECT_EQ(t[27].record.legs[k].cp, t[25].record.legs[k].cp);
  }
  EXPECT_EQ(t[4].targetClass, kTargetBreakout);
  EXPECT_EQ(t[5].targetClass, kTargetRange);
  EXPECT_EQ(t[1].targetClass, kTargetFall);
  EXPECT_EQ(+t[0].record.index, 0);
  EXPECT_EQ(+t[0].record.legs[0].index, 0);

  // The side words follow the setting, in names and in the outlook box.
  g_QHVersion = 1;
  EXPECT_STREQ(BuildQQClTemplates()[16].record.name, "蝶式-看涨突破");
  EXPECT_EQ(QQClOutlookTexts(3)[1], "看跌突破");
  EXPECT_EQ(QQClOutlookTexts(5)[0], "铁鹰突破");
  g_QHVersion = 0;
}

TEST_F(ScreeningModelTest, DescriptionsReadFromTheProgramFolder) {
  const std::string file = std::string(g_ProgramDir) + "idesc.dat";
  // The stored number is larger than the catalogue, yet the result must still have 28 entries.
  // Keys count from 1, so bdyq28 lands in d[27], and a key that is absent gives an empty string.
  WritePrivateProfileStringA("QQCLBDYQ", "num", "40", file.c_str());
  WritePrivateProfileStringA("QQCLBDYQ", "bdyq1", "看好大涨", file.c_str());
  WritePrivateProfileStringA("QQCLBDYQ", "bdyq28", "末条", file.c_str());
  const std::vector<std::string> d = LoadQQClDescriptions();
  ASSERT_EQ(d.size(), 28u);
  EXPECT_EQ(d[0], "看好大涨");
  EXPECT_EQ(d[1], "");
  EXPECT_EQ(d[27], "末条");
}

TEST_F(ScreeningModelTest, FreshDefaultsAndAShortFileKeepTheTail) {
  LoadQQClChose();
  const QQClChoseRecord& r = g_QQClChose;
  // The unary plus passes a temporary copy. gtest's comparison macros bind references to their
  // arguments, and the fields of this record are not aligned (an int sits at offset 83, for
  // instance), so a reference to one must not be formed.
  EXPECT_EQ(+r.gpIndex, -1);
  EXPECT_EQ(+r.typeSel, 0);
  EXPECT_EQ(+r.outlookSel, 0);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(r.itmCheck[k] && r.atmCheck[k] && r.otmCheck[k]);
  EXPECT_FLOAT_EQ(r.lowerBound[0], 1);
  EXPECT_FLOAT_EQ(r.upperBound[1], 10);
  EXPECT_FLOAT_EQ(r.lowerBound[2], 5);
  EXPECT_FLOAT_EQ(r.upperBound[2], 5);
  EXPECT_EQ(+r.mode, 0);
  EXPECT_FLOAT_EQ(r.threshold, 60);
  EXPECT_EQ(+r.topN, 5);

  // 100 bytes: the underlying, type 1, outlook 2 and the first moneyness flags off.
  QQClChoseRecord w = DefaultQQClChose();
  // Market and code identify the underlying in the file. The index is looked up from them after
  // loading, which is why w.gpIndex is left at its default and m_etf is still expected.
  w.setcode = 1;
  std::snprintf(w.code, sizeof w.code, "510050");
  w.typeSel = 1;
  w.outlookSel = 2;
  w.itmCheck[0] = w.itmCheck[3] = 0;   // offsets 83 and 95
  w.atmCheck[1] = 0;                   // offset 103: past the file
  w.threshold = 80;
  // The four itmCheck flags fill offsets 83 to 98, so the cut at 100 falls inside atmCheck[0].
  // Everything beyond it, such as atmCheck[1] and the threshold of 80, must come out as the
  // defaults 1 and 60.
  WriteAll(QQDataPath("QQClChose.dat"), &w, 100);
  // Without clearing the flag the next call would return at once with the defaults loaded above.
  g_QQClChoseLoaded = FALSE;
  LoadQQClChose();
  EXPECT_EQ(+g_QQClChose.gpIndex, m_etf);
  EXPECT_EQ(+g_QQClChose.typeSel, 1);
  EXPECT_EQ(+g_QQClChose.outlookSel, 2);
  EXPECT_EQ(+g_QQClChose.itmCheck[3], 0);
  EXPECT_EQ(+g_QQClChose.atmCheck[1], 1);
  EXPECT_FLOAT_EQ(g_QQClChose.threshold, 60);
  // Loaded once a run.
  ::DeleteFileA(QQDataPath("QQClChose.dat").c_str());
  // The file is gone but the flag is set, so this call must change nothing. A second real load
  // would give the default type 0 instead of 1.
  LoadQQClChose();
  EXPECT_EQ(+g_QQClChose.typeSel, 1);
}

TEST_F(ScreeningModelTest, FieldsOutOfRangeTakeTheirDefaults) {
  QQClChoseRecord r = DefaultQQClChose();
  // Both texts are filled to the last byte with no terminator. The check has to put one in the
  // last byte, hence the expected length of one less than the array.
  std::memset(r.code, 'x', sizeof r.code);
  std::memset(r.clName, 'y', sizeof r.clName);
  // Types run from 0 to 5, so 6 is the first value out of range.
  r.typeSel = 6;
  r.itmCheck[1] = 7;
  r.riseOn = -1;
  r.unitSel[2] = 2;
  // Every ordered comparison with NaN is false, so a check that only asks whether a value is too
  // small or too large would let it through. Infinity covers the other value that is not finite.
  r.lowerBound[0] = std::nanf("");
  r.upperBound[1] = INFINITY;
  r.mode = 3;
  r.rankKind = -1;
  r.targetPrice = 20000;
  r.threshold = 150;   // mode 0: percent of a win probability
  r.topN = -4;
  // The code now consists of x's and names no known instrument, so the stored index is not kept
  // and becomes -1.
  r.gpIndex = 77;
  CheckQQClChose(&r);
  const QQClChoseRecord d = DefaultQQClChose();
  EXPECT_EQ(std::strlen(r.code), sizeof r.code - 1);
  EXPECT_EQ(std::strlen(r.clName), sizeof r.clName - 1);
  EXPECT_EQ(+r.typeSel, 0);
  EXPECT_EQ(+r.itmCheck[1], 1);
  EXPECT_EQ(+r.riseOn, 0);
  EXPECT_EQ(+r.unitSel[2], 0);
  EXPECT_FLOAT_EQ(r.lowerBound[0], d.lowerBound[0]);
  EXPECT_FLOAT_EQ(r.upperBound[1], d.upperBound[1]);
  EXPECT_EQ(+r.mode, 0);
  EXPECT_EQ(+r.rankKind, 0);
  EXPECT_FLOAT_EQ(r.targetPrice, 0);
  EXPECT_FLOAT_EQ(r.threshold, 60);
  EXPECT_EQ(+r.topN, 5);
  EXPECT_EQ(+r.gpIndex, -1);
  // An outlook beyond its type's count; a return threshold of mode 1 may pass 100.
  r.typeSel = 4;
  // Type 4 has two outlooks, 0 and 1, so 2 is just past the end and falls back to 0. The same
  // threshold of 150 that was replaced under mode 0 survives here because mode 1 is set.
  r.outlookSel = 2;
  r.mode = 1;
  r.threshold = 150;
  CheckQQClChose(&r);
  EXPECT_EQ(+r.outlookSel, 0);
  EXPECT_FLOAT_EQ(r.threshold, 150);
}

TEST_F(ScreeningModelTest, ChoicesAndSchemesNeedAKnownUnderlying) {
  const std::string dat = QQDataPath("QQClChose.dat");
  const std::string scheme = std::string(g_UserDir) + "mine.qes";
  LoadQQClChose();
  // With gpIndex at -1 both writers must refuse and must not even create the file; an empty file
  // left behind would count as a failure.
  EXPECT_FALSE(SaveQQClChose());
  EXPECT_FALSE(QelFileExists(dat.c_str()));
  EXPECT_FALSE(WriteQQClScheme(scheme.c_str()));
  EXPECT_FALSE(QelFileExists(scheme.c_str()));

  g_QQClChose.gpIndex = m_etf;
  g_QQClChose.typeSel = 2;
  ASSERT_TRUE(SaveQQClChose());
  const std::string bytes = ReadAll(dat);
  // The whole record is written as it lies in memory: the market in the first two bytes, low byte
  // first, then the code. The explicit length 7 keeps the terminating zero in the comparison,
  // which a plain literal would drop.
  ASSERT_EQ(bytes.size(), 189u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes.substr(2, 7), std::string("510050\0", 7));
  ASSERT_TRUE(WriteQQClScheme(scheme.c_str()));
  EXPECT_EQ(ReadAll(scheme), bytes);

  // A scheme read back over other choices; an empty one changes nothing but the index.
  g_QQClChose.typeSel = 0;
  g_QQClChose.gpIndex = -1;
  ASSERT_TRUE(ReadQQClScheme(scheme.c_str()));
  EXPECT_EQ(+g_QQClChose.typeSel, 2);
  EXPECT_EQ(+g_QQClChose.gpIndex, m_etf);
  // An empty scheme reads successfully and supplies no bytes, so type 3 stays. The index is still
  // worked out again from the market and code in memory, which turns the wrong 5 back into m_etf.
  WriteAll(scheme, "", 0);
  g_QQClChose.typeSel = 3;
  g_QQClChose.gpIndex = 5;
  ASSERT_TRUE(ReadQQClScheme(scheme.c_str()));
  EXPECT_EQ(+g_QQClChose.typeSel, 3);
  EXPECT_EQ(+g_QQClChose.gpIndex, m_etf);
  EXPECT_FALSE(ReadQQClScheme((std::string(g_UserDir) + "none.qes").c_str()));

  // Only a dot in the last path component starts an extension. "a.b.txt" loses just ".txt", while
  // the dot in the folder "d.x" is left alone and the extension is appended to "plan".
  struct {
    const char* chosen;
    const char* path;
  } const names[] = {{"a.b.txt", "a.b.qes"}, {"plan", "plan.qes"}, {"d.x\\plan", "d.x\\plan.qes"},
                     {"plan.qes", "plan.qes"}};
  for (const auto& n : names) EXPECT_EQ(QQClSchemePath(n.chosen), n.path) << n.chosen;
}

// ---- The engine, on evaluation records filled by hand -------------------------------------------

namespace {

// bs is 0 for bought and 1 for sold, cp is 0 for a call and 1 for a put. yearsLeft is the time the
// leg still has at the valuation date, so the default 0 means that it expires there and is worth
// its intrinsic value.
struct HandLeg {
  int bs, cp;
  float strike, premium;
  int volume = 1;
  float yearsLeft = 0;
};

// The two halves belong together: entry i of the arrays in info describes leg i of s.
struct Hand {
  QQClEvalInfo info;
  QQClRecord s;
};

Hand Make(std::initializer_list<HandLeg> legs, int kind = 0) {
  Hand h;
  // Only the plain record is cleared bytewise. QQClEvalInfo holds the container cumDist and must
  // be left to its own initialisers.
  std::memset(&h.s, 0, sizeof h.s);
  h.s.kind = kind;
  // Four decimals make a tick of 0.0001, the step on which the break-even and range tests build
  // their expected numbers.
  h.info.decimals = 4;
  h.info.ratio = 1;
  h.info.american = 0;
  h.info.volatility = 0.25f;
  for (const HandLeg& l : legs) {
    // legNum serves as both the next free slot and the count, which keeps the legs and the info
    // arrays in step.
    const int i = h.s.legNum++;
    h.s.legs[i].bs = (BYTE)l.bs;
    h.s.legs[i].cp = (BYTE)l.cp;
    h.s.legs[i].volume = l.volume;
    h.info.strike[i] = l.strike;
    h.info.premium[i] = l.premium;
    h.info.unit[i] = 10000;
    h.info.yearsLeft[i] = l.yearsLeft;
  }
  return h;
}

// The plain payoff of options that all expire at the price.
double Payoff(const Hand& h, double S) {
  double sum = 0;
  for (int i = 0; i < h.s.legNum; ++i) {
    const QQClLeg& l = h.s.legs[i];
    const double K = h.info.strike[i], c = h.info.premium[i];
    const double intrinsic = l.cp == 0 ? std::max(S - K, 0.0) : std::max(K - S, 0.0);
    // A sold leg is the bought one with its sign reversed. A bought call at 2.5 with premium 0.1
    // gives (0.2 - 0.1) * 10000 = 1000 at a price of 2.7. Volume 0 counts as one contract, as the
    // engine does. yearsLeft is ignored, so this must not be used for calendar spreads.
    sum += (l.bs == 0 ? intrinsic - c : c - intrinsic) * 10000 * std::max(1, (int)l.volume);
  }
  return sum;
}

// The standard normal distribution function. Using erfc instead of 1 + erf keeps the small values
// of the lower tail accurate.
double Phi(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

}  // namespace

TEST(QQClEngine, PayoffsMatchPlainSumsAndVolumeZeroCountsOne) {
  Hand call = Make({{0, 0, 2.5f, 0.1f}});
  EXPECT_NEAR(GetQQClProfit(call.info, call.s, 2.7f), 1000, 0.05);
  EXPECT_NEAR(GetQQClProfit(call.info, call.s, 2.5f), -1000, 0.05);
  EXPECT_NEAR(GetQQClProfit(call.info, call.s, 1.0f), -1000, 0.05);
  // Three different volumes, among them 0, check that each leg is weighted by its own.
  Hand mix = Make({{1, 1, 2.4f, 0.05f, 0}, {0, 0, 2.6f, 0.03f, 3}, {1, 0, 2.8f, 0.01f, 2}});
  for (float S : {1.9f, 2.4f, 2.55f, 2.7f, 3.1f})
    EXPECT_NEAR(GetQQClProfit(mix.info, mix.s, S), Payoff(mix, S), 0.2) << S;
  // A leg that holds the underlying adds nothing here.
  mix.s.legs[0].cp = kLegUnderlying;
  // Payoff treats a cp other than 0 as a put, so it still counts the changed leg as the sold 2.4
  // put. Subtracting that put alone leaves the sum of the other two legs, which is what the engine
  // should return.
  EXPECT_NEAR(GetQQClProfit(mix.info, mix.s, 2.0f), Payoff(mix, 2.0f) - Payoff(Make({{1, 1, 2.4f, 0.05f}}), 2.0f), 0.2);
}

TEST(QQClEngine, BreakEvensAndExtremesOfPlainStrategies) {
  // be lists the break-evens in rising order. below says whether the interval under the first one
  // is profitable, and above[j] whether the one just over be[j] is, so above has as many entries
  // as be.
  struct Case {
    const char* what;
    Hand h;
    std::vector<float> be;
    int below;
    std::vector<int> above;
    float maxProfit, maxLoss;
  };
  // The spread costs 0.1 - 0.04 = 0.06 net, so it breaks even at 2.56, loses at most 600 and earns
  // at most (0.2 - 0.06) * 10000 = 1400. Where the loss grows towards a price of zero, the lowest
  // price taken is one tick, 0.0001, which explains that term in the short put and the synthetic
  // long.
  const Case cases[] = {
      {"long call", Make({{0, 0, 2.5f, 0.1f}}), {2.6f}, 0, {1}, kQQClUnlimited, -1000},
      {"short put", Make({{1, 1, 2.5f, 0.1f}}), {2.4f}, 0, {1}, 1000, -(2.5f - 0.0001f - 0.1f) * 10000},
      {"short call", Make({{1, 0, 2.5f, 0.1f}}), {2.6f}, 1, {0}, 1000, -kQQClUnlimited},
      {"bull call spread", Make({{0, 0, 2.5f, 0.1f}, {1, 0, 2.7f, 0.04f}}), {2.56f}, 0, {1}, 1400, -600},
      {"long straddle", Make({{0, 0, 2.5f, 0.1f}, {0, 1, 2.5f, 0.1f}}), {2.3f, 2.7f}, 1, {0, 1},
       kQQClUnlimited, -2000},
      // Zero exactly at a strike: that strike twice, the zero-width interval not profitable and
      // the interval above it profitable.
      {"synthetic long", Make({{0, 0, 2.5f, 0}, {1, 1, 2.5f, 0}}), {2.5f, 2.5f}, 0, {0, 1},
       kQQClUnlimited, -(2.5f - 0.0001f) * 10000},
  };
  for (const Case& c : cases) {
    // The engine writes its results into info, so it works on a copy of the constant case.
    QQClEvalInfo info = c.h.info;
    CalcQQClProfitStat(&info, c.h.s);
    // This has to stop the test on a mismatch, since the loop below indexes the result by the
    // expected count.
    ASSERT_EQ(info.breakEvenNum, (int)c.be.size()) << c.what;
    EXPECT_EQ(info.hasBreakEven, 1) << c.what;
    for (size_t j = 0; j < c.be.size(); ++j) {
      EXPECT_NEAR(info.breakEven[j], c.be[j], 1e-4) << c.what << j;
      EXPECT_EQ(info.profitAbove[j], c.above[j]) << c.what << j;
    }
    EXPECT_EQ(info.profitBelow, c.below) << c.what;
    // The tolerance grows with the figure, so that one check serves 600, 24000 and the huge value
    // that stands for unlimited.
    EXPECT_NEAR(info.maxProfit, c.maxProfit, std::fabs(c.maxProfit) * 1e-5 + 0.2) << c.what;
    EXPECT_NEAR(info.maxLoss, c.maxLoss, std::fabs(c.maxLoss) * 1e-5 + 0.2) << c.what;
  }
  // No legs: nothing at all. Profitable everywhere: no break-even, profitable below.
  Hand none = Make({});
  CalcQQClProfitStat(&none.info, none.s);
  EXPECT_EQ(none.info.breakEvenNum, 0);
  EXPECT_EQ(none.info.profitBelow, 0);
  // A negative premium is money received for buying, so the payoff is never below +1000. With no
  // crossing there is only one interval, and profitBelow speaks for the whole price range.
  Hand gift = Make({{0, 0, 2.5f, -0.1f}});
  CalcQQClProfitStat(&gift.info, gift.s);
  EXPECT_EQ(gift.info.hasBreakEven, 0);
  EXPECT_EQ(gift.info.profitBelow, 1);
}

TEST(QQClEngine, CalendarSpreadWalksToItsBreakEvensAndUsesThePremiumExtremes) {
  // The far leg is not yet expired at the valuation date and needs a theoretical value, so the
  // global rate and model setting are fixed before the engine runs.
  UserSettings.NORISK_RATE = 0.03f;
  UserSettings.CalcGreeksType = 0;
  // Sell the near call, buy the far one (kind 113): the far leg keeps 0.25 years.
  Hand h = Make({{1, 0, 2.5f, 0.06f}, {0, 0, 2.5f, 0.12f, 1, 0.25f}}, 113);
  CalcQQClProfitStat(&h.info, h.s);
  ASSERT_EQ(h.info.breakEvenNum, 2);
  for (int j = 0; j < 2; ++j) {
    // The break-even is the upper tick of the pair between which the sign changes. The first check
    // finds the change between be and the tick below; the second finds none one tick lower, so the
    // walk did not overshoot.
    const float be = h.info.breakEven[j];
    // The first tick of the other sign.
    EXPECT_LE(GetQQClProfit(h.info, h.s, be) * GetQQClProfit(h.info, h.s, be - 0.0001f), 0.0f) << be;
    EXPECT_GT(GetQQClProfit(h.info, h.s, be - 0.0001f) * GetQQClProfit(h.info, h.s, be - 0.0002f), 0.0f) << be;
  }
  EXPECT_LT(h.info.breakEven[0], 2.5f);
  EXPECT_GT(h.info.breakEven[1], 2.5f);
  // The position earns only around the strike, where the far leg keeps the most time value over
  // the near one. Both outer intervals therefore lose and the middle one gains.
  EXPECT_EQ(h.info.profitBelow, 0);
  EXPECT_EQ(h.info.profitAbove[0], 1);
  EXPECT_EQ(h.info.profitAbove[1], 0);
  EXPECT_NEAR(h.info.maxProfit, 10000 * 0.12f - 10000 * 0.06f, 0.01);
  EXPECT_NEAR(h.info.maxLoss, GetQQClProfit(h.info, h.s, 2.5f), 0.01);
  // The far leg at the near expiry is worth more than its intrinsic value.
  EXPECT_GT(GetQQClTimeValue(h.info, 0, 2.5f, 2.5f, 0.25f), 0.01f);
  // Side 2 is neither a call nor a put and is worth exactly 0.
  EXPECT_EQ(GetQQClTimeValue(h.info, 2, 2.5f, 2.5f, 0.25f), 0.0f);
}

TEST(QQClEngine, BreakEvenWalkOverAWideIntervalEnds) {
  // Six decimals over strikes far apart: more ticks than the walk takes, found by bisection.
  Hand h = Make({{1, 0, 200.0f, 3.0f}, {0, 0, 200.0f, 6.0f, 1, 0.5f}}, 113);
  // At six decimals a price range of just 1 already holds a million ticks.
  h.info.decimals = 6;
  CalcQQClProfitStat(&h.info, h.s);
  ASSERT_GE(h.info.breakEvenNum, 1);
  const float be = h.info.breakEven[0];
  // The sign change is checked over 0.01 and not over one tick: near 200 neighbouring float values
  // lie about 0.000015 apart, so prices one tick of 0.000001 apart may be the same number.
  EXPECT_LE(GetQQClProfit(h.info, h.s, be) * GetQQClProfit(h.info, h.s, be - 0.01f), 0.0f);
}

TEST(QQClEngine, DistributionFollowsTheLognormalLaw) {
  UserSettings.NORISK_RATE = 0.03f;
  StockInfo under{};
  QQClEvalInfo info;
  info.underlyingPrice = 2.5f;
  info.volatility = 0.3f;
  info.years = 0.2f;
  CalcQQClDistribution(&info, &under);
  // The logarithm of the price drifts by the rate less half the variance: ln 2.5 + (0.03 - 0.045)
  // * 0.2 is about 0.9133, and the spread is 0.3 * sqrt(0.2), about 0.1342.
  const double mu = std::log(2.5) + (0.03 - 0.5 * 0.09) * 0.2, sd = 0.3 * std::sqrt(0.2);
  EXPECT_NEAR(info.mu, mu, 1e-6);
  EXPECT_NEAR(info.sigma, sd, 1e-6);
  ASSERT_FALSE(info.cumDist.empty());
  // The closed form over the window mu -/+ 3 sigma.
  const double lo = Phi(-3), span = Phi(3) - Phi(-3);
  for (double z : {-2.5, -1.0, -0.2, 0.0, 0.7, 1.9, 2.9}) {
    const float price = static_cast<float>(std::exp(mu + z * sd));
    // The engine reads the probability from the accumulated values in cumDist, so it agrees with
    // the closed form only to within a small tolerance.
    EXPECT_NEAR(GetQQClBelowProb(info, price), (Phi(z) - lo) / span, 0.012) << z;
  }
  // Outside the window the answers are exactly 0 and 1, hence the comparison without tolerance.
  EXPECT_EQ(GetQQClBelowProb(info, static_cast<float>(std::exp(mu - 3.2 * sd))), 0.0f);
  EXPECT_EQ(GetQQClBelowProb(info, static_cast<float>(std::exp(mu + 3.2 * sd))), 1.0f);
  // Both lookups signal a miss by a special value, not by clamping to the nearest entry: INT_MIN
  // for a logarithm below the table, kQQClUnlimited for a negative index. A caller has to test for
  // them.
  EXPECT_EQ(GetQQClDistIndex(info, info.lnLow - 0.01f), INT_MIN);
  EXPECT_EQ(GetQQClDistValue(info, -1), kQQClUnlimited);
  // No spread: the point law at e^mu. No underlying: nothing.
  QQClEvalInfo flat;
  // Volatility and time are left at their defaults, so all the probability sits at 2.5: nothing
  // lies below 2.49 and everything lies below 2.51. No table is built, and GetQQClBelowProb has to
  // cope with the empty cumDist.
  flat.underlyingPrice = 2.5f;
  CalcQQClDistribution(&flat, &under);
  EXPECT_TRUE(flat.cumDist.empty());
  EXPECT_EQ(GetQQClBelowProb(flat, 2.49f), 0.0f);
  EXPECT_EQ(GetQQClBelowProb(flat, 2.51f), 1.0f);
  QQClEvalInfo untouched;
  // An arbitrary mark: it must survive the call with a null underlying, which returns before
  // writing anything.
  untouched.mu = 7;
  CalcQQClDistribution(&untouched, nullptr);
  EXPECT_EQ(untouched.mu, 7.0f);
}

TEST(QQClEngine, RangeStatisticsCountProfitableTicks) {
  Hand call = Make({{0, 0, 2.5f, 0.1f}});
  // This fills the break-evens and the profit flags in the same info that the range statistics are
  // then given.
  CalcQQClProfitStat(&call.info, call.s);
  struct {
    float low, high;
    int ticks, profit;
  } const cases[] = {{2.4f, 2.8f, 4000, 2000}, {2.7f, 2.9f, 2000, 2000}, {2.0f, 2.5f, 5000, 0}};
  for (const auto& c : cases) {
    int ticks = 0, profit = 0;
    float hi = 0, lo = 0;
    CalcQQClRangeStat(call.info, call.s, c.low, c.high, &ticks, &profit, &hi, &lo);
    // One tick of slack allows for range ends that a float cannot hold exactly.
    EXPECT_NEAR(ticks, c.ticks, 1) << c.low;
    EXPECT_NEAR(profit, c.profit, 1) << c.low;
    // The payoff of a bought call never falls as the price rises, so its extremes are at the two
    // ends of the range.
    EXPECT_NEAR(hi, Payoff(call, c.high), 0.2);
    EXPECT_NEAR(lo, Payoff(call, c.low), 0.2);
  }
  // The strike inside the range sets the lowest profit of a straddle.
  Hand straddle = Make({{0, 0, 2.5f, 0.1f}, {0, 1, 2.5f, 0.1f}});
  CalcQQClProfitStat(&straddle.info, straddle.s);
  int ticks = 0, profit = 0;
  float hi = 0, lo = 0;
  CalcQQClRangeStat(straddle.info, straddle.s, 2.2f, 2.8f, &ticks, &profit, &hi, &lo);
  // Both premiums are lost at the strike, (0.1 + 0.1) * 10000 = 2000, although neither end of the
  // range shows it. With break-evens at 2.3 and 2.7, the stretches 2.2 to 2.3 and 2.7 to 2.8 earn,
  // 1000 ticks each.
  EXPECT_NEAR(lo, -2000, 0.2);
  EXPECT_NEAR(profit, 2000, 2);
  // A reversed range counts nothing.
  ticks = profit = 9;
  CalcQQClRangeStat(straddle.info, straddle.s, 2.6f, 2.5f, &ticks, &profit, &hi, &lo);
  EXPECT_EQ(ticks, 9);
}

TEST(QQClEngine, ExchangeMarginOfSoldOptions) {
  // A fund: 12 % and 7 %; the put capped at its strike.
  EXPECT_NEAR(QQExchangeMargin(true, 1, 2.5, 0.05, 2.4) * 10000, 2500, 1e-6);
  // This call is out of the money by 0.2, which leaves 0.3 - 0.2 = 0.1 of the 12 %. The floor of 7
  // % of the price, 0.175, is higher and is used.
  EXPECT_NEAR(QQExchangeMargin(true, 0, 2.5, 0.05, 2.7) * 10000, (0.05 + 0.175) * 10000, 1e-6);
  // Premium plus floor would be 0.5 + 0.021, more than the put can ever cost its seller, so the
  // strike 0.3 is the margin.
  EXPECT_NEAR(QQExchangeMargin(true, 1, 2.5, 0.5, 0.3), 0.3, 1e-9);
  // A stock: 21 % (call) or 19 % (put) and 10 %.
  EXPECT_NEAR(QQExchangeMargin(false, 0, 8.0, 0.3, 8.0), 0.3 + 8.0 * 0.21, 1e-9);
  EXPECT_NEAR(QQExchangeMargin(false, 1, 8.0, 0.3, 8.0), 0.3 + 8.0 * 0.19, 1e-9);
  // The call is out of the money by 4, far more than 21 % of 8, so the 10 % floor applies: 0.8 on
  // top of the premium.
  EXPECT_NEAR(QQExchangeMargin(false, 0, 8.0, 0.3, 12.0), 0.3 + 0.8, 1e-9);
  EXPECT_TRUE(IsQQFundUnderlying("510050"));
  EXPECT_TRUE(IsQQFundUnderlying("159919"));
  EXPECT_FALSE(IsQQFundUnderlying("600000"));
}

// ---- The generator over 510050 chains -------------------------------------------------------------

namespace {

// Builds chains whose strikes rise evenly by 0.1, so that a generated strategy can be checked by
// the row numbers of its strikes instead of by prices.
class GeneratorTest : public OptionsTest {
 protected:
  // Month 2606 with strikes 2.0, 2.1, ...; each with a call and (unless listed) a put.
  void Load(int strikes, std::vector<int> noPut = {}, int months = 1) {
    std::vector<EtfContract> c;
    // The contracts hold bare pointers into these strings. They are static to outlive this
    // function, and the space reserved exceeds the 240 codes of the largest chain here, so no
    // string moves.
    static std::vector<std::string> codes;
    codes.clear();
    codes.reserve(400);
    for (int m = 0; m < months; ++m)
      for (int k = 0; k < strikes; ++k)
        for (char cp : {'C', 'P'}) {
          if (cp == 'P' && std::find(noPut.begin(), noPut.end(), k) != noPut.end()) continue;
          char code[16];
          std::snprintf(code, sizeof code, "1%02d%02d%c", m, k, cp);
          codes.push_back(code);
        }
    // The second pass repeats the loops and the noPut test of the first exactly. If the two
    // differed, the running position would give contracts the codes of others.
    size_t at = 0;
    for (int m = 0; m < months; ++m)
      for (int k = 0; k < strikes; ++k)
        for (char cp : {'C', 'P'}) {
          if (cp == 'P' && std::find(noPut.begin(), noPut.end(), k) != noPut.end()) continue;
          c.push_back({codes[at++].c_str(), cp, 2.0f + 0.1f * k, 2606 + m, 'M', 0.1f, 0.1f});
        }
    ASSERT_NO_FATAL_FAILURE(LoadEtfContracts(c));
    std::memset(&product, 0, sizeof product);
    std::snprintf(product.Code, sizeof product.Code, "510050");
    product.nMarket = 1;
    product.nCount = months;
    for (int m = 0; m < months; ++m) product.lMonthKey[m] = MakeOptionMonthCode(2606 + m, 'M');
    etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
  }
  // The strike of a leg, in tenths above 2.0.
  int Row(const QQClLeg& l) const {
    // A strike of 2.3 gives 2.3 * 10 - 20 = 3; rounding removes the float error. A leg without a
    // contract gives -20, which matches no row.
    return static_cast<int>(std::lround((g_pHqDataMgr->GetExtInfoByIndex(l.index) ? Strike(l.index) : 0) * 10 - 20));
  }
  float Strike(int index) const {
    OptionContractTerms t{};
    GetOptionContractTerms(*g_pHqDataMgr->GetExtInfoByIndex(index), &t);
    return t.strike;
  }
  std::vector<int> Rows(const QQClRecord& r) const {
    std::vector<int> out;
    for (int k = 0; k < r.legNum; ++k) out.push_back(Row(r.legs[k]));
    return out;
  }
  FuturesProduct product{};
  int etf = -1;
};

}  // namespace

TEST_F(GeneratorTest, ButterfliesAndCondorsOfFewStrikes) {
  ASSERT_NO_FATAL_FAILURE(Load(3));
  // The texts are passed to every call, and the generator puts the one at position kind into the
  // strategy's name.
  const std::vector<std::string> texts = QQClDirectionTexts();
  for (int kind = 0; kind < 4; ++kind) {
    const std::vector<QQClRecord> r = GenerateQQClStrategies(&product, etf, kind, texts);
    ASSERT_EQ(r.size(), 1u) << kind;
    EXPECT_EQ(Rows(r[0]), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(+r[0].legs[1].volume, 2);
    EXPECT_EQ(+r[0].index, etf);
    EXPECT_EQ(r[0].code[0], 0);
    // Odd kinds are built from puts, and kinds 0 and 1 sell the outer strikes while 2 and 3 buy
    // them.
    EXPECT_EQ(r[0].legs[0].cp, kind % 2);
    EXPECT_EQ(r[0].legs[0].bs, kind < 2 ? 1 : 0);
    EXPECT_EQ(std::string(r[0].name), "蝶式-" + texts[(size_t)kind]);
  }
  for (int kind = 4; kind < 12; ++kind) {
    if (kind == 8 || kind == 9) continue;   // iron butterflies fit in three strikes
    EXPECT_TRUE(GenerateQQClStrategies(&product, etf, kind, texts).empty()) << kind;
  }
  // Kinds run from 0 to 11. One past the end, like a null product, gives an empty list and no
  // failure.
  EXPECT_TRUE(GenerateQQClStrategies(&product, etf, 12, texts).empty());
  EXPECT_TRUE(GenerateQQClStrategies(nullptr, etf, 0, texts).empty());

  // Only the put of row 0 is left out, so kinds made of calls alone still find all five strikes.
  ASSERT_NO_FATAL_FAILURE(Load(5, {0}));
  std::vector<QQClRecord> b = GenerateQQClStrategies(&product, etf, 0, texts);
  ASSERT_EQ(b.size(), 4u);   // (0,1,2) (1,2,3) (2,3,4) (0,2,4)
  // The list is ordered by the lowest strike first and the width second, so the wide (0,2,4) comes
  // before (1,2,3).
  EXPECT_EQ(Rows(b[1]), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(GenerateQQClStrategies(&product, etf, 4, texts).size(), 2u);
  // The iron condors of five strikes; the missing put of row 0 drops the first.
  std::vector<QQClRecord> ic = GenerateQQClStrategies(&product, etf, 10, texts);
  ASSERT_EQ(ic.size(), 1u);
  EXPECT_EQ(Rows(ic[0]), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_STREQ(ic[0].name, "铁鹰-铁鹰突破");
  EXPECT_EQ(ic[0].legs[2].cp, 0);
  // Iron butterflies: none starts at the missing put of row 0.
  const std::vector<QQClRecord> ib = GenerateQQClStrategies(&product, etf, 8, texts);
  // The two that start at row 0, (0,1,1,2) and (0,2,2,4), fall away with the missing put.
  EXPECT_EQ(ib.size(), 2u);   // (1,2,2,3) (2,3,3,4)
  for (const QQClRecord& r : ib) EXPECT_NE(Rows(r)[0], 0);
}

TEST_F(GeneratorTest, ManyMonthsFillTheListTo500FromTheFirstMonths) {
  ASSERT_NO_FATAL_FAILURE(Load(40, {}, 3));
  const std::vector<QQClRecord> r = GenerateQQClStrategies(&product, etf, 2, QQClDirectionTexts());
  // Each width w from 1 to 19 fits 40 - 2w times, 380 in all. The cap of 500 leaves 120 for the
  // second month and none for the third.
  ASSERT_EQ(r.size(), 500u);
  // 40 strikes give 380 butterflies a month: the second month fills the rest.
  int first = 0;
  for (const QQClRecord& s : r) {
    OptionContractTerms t{};
    GetOptionContractTerms(*g_pHqDataMgr->GetExtInfoByIndex(s.legs[0].index), &t);
    // The comparison adds 1 for each strategy of the first month.
    first += t.expiryMonth == 2606;
    EXPECT_NE(t.expiryMonth, 2608);
  }
  EXPECT_EQ(first, 380);
}
