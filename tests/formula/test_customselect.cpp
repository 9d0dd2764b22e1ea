// The custom combined-condition selection without its window: figures, comparisons, the AND and
// OR short cuts, .cus files and a run against the test's own loop.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "datastore/basedata/financefields.h"
#include "formula/selection/customselect.h"
#include "tests/common/testfolders.h"

namespace {

// Checks the selection's condition tests, its plan files and its run over a list of securities,
// using hand-built records instead of a loaded store. Conditions come from Cond, records from
// Stock, and Security hands both records to the tested functions by pointer. Cond sets the
// comparison and value before formatting, since the text shows both, and sets the id last so that
// an id missing from the table still reaches the test. Expected results are worked out by hand or
// by a separate loop.
CustomCond Cond(int id, int compare, float value) {
  CustomCond c = {};
  c.nCompare = compare;
  c.fValue = value;
  const SelectDataItem* item = FindSelectDataItem(id);
  if (item) FormatCustomCond(&c, *item);
  c.wId = static_cast<uint16_t>(id);
  return c;
}

struct Security {
  StockInfo info = {};
  CurrQuote quote = {};
  // The result points into this object, so the Security must outlive it, and later changes to info
  // or quote show through it.
  CustomFigureInput Input() {
    CustomFigureInput in;
    in.info = &info;
    in.quote = &quote;
    return in;
  }
};

// The finance figures make round results: profit 200 over 2000 shares is 0.1 a share, and with a
// 12-month report a price of 10.2 gives a price-earnings figure of 102.
Security Stock(float prev, float now) {
  Security s;
  std::memcpy(s.info.Code, "600000", 6);
  s.info.nMarket = 1;
  s.info.fLTAG = 1000;
  s.info.fFinance[kFinZGB] = 2000;
  s.info.fFinance[kFinJLY] = 200;
  s.info.fReportMonths = 12;
  s.quote.fPrevClose = prev;
  s.quote.fNow = now;
  return s;
}

TEST(CustomSelect, FiguresAndComparisons) {
  Security s = Stock(10, 10.2f);
  const CustomFigureInput in = s.Input();
  EXPECT_EQ("涨幅 > 2.00%", std::string(Cond(47, 0, 2).szText));
  // nCompare is 0 for greater, 1 for equal and 2 for less. The change is about 2 %, so 2.00005
  // matches within the tolerance while 2.0002 is too far off.
  struct Case {
    const char* what;
    CustomCond cond;
    bool pass;
  } cases[] = {
      {"change above 1.99", Cond(47, 0, 1.99f), true},
      {"change equal within 0.0001", Cond(47, 1, 2.00005f), true},
      {"change equal outside", Cond(47, 1, 2.0002f), false},
      {"less than", Cond(47, 2, 2.1f), true},
      {"price-earnings 10.2 / 0.1", Cond(49, 1, 102.0f), true},
      {"id outside the table", Cond(38, 0, -1e9f), false},
      {"listing date missing", Cond(60, 0, -1), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.pass, TestCustomCond(in, c.cond)) << c.what;

  // Suspended today: the market value and the price-earnings take the previous close, "现价" fails.
  Security halted = Stock(10, 0);
  const CustomFigureInput h = halted.Input();
  // A price of 0 would pass "less than 1e9" if it counted as a figure, so the failure shows that
  // it counts as missing.
  EXPECT_FALSE(TestCustomCond(h, Cond(40, 2, 1e9f)));
  EXPECT_TRUE(TestCustomCond(h, Cond(8, 1, 10000)));   // 10 x 1000
  EXPECT_TRUE(TestCustomCond(h, Cond(49, 1, 100)));
  EXPECT_TRUE(TestCustomCond(h, Cond(47, 1, 0)));      // no last price: change 0

  // Per-share figures are 0 without shares, not failing.
  Security none = Stock(10, 10);
  // A total of 1 already counts as having no shares; dividing the profit by it would give 500
  // rather than 0.
  none.info.fFinance[kFinZGB] = 1;
  none.info.fFinance[kFinJLY] = 500;
  for (int id : {25, 26, 27}) EXPECT_TRUE(TestCustomCond(none.Input(), Cond(id, 1, 0))) << id;
  // No months of the report: no price-earnings figure.
  none.info.fFinance[kFinZGB] = 2000;
  none.info.fReportMonths = 0;
  EXPECT_FALSE(TestCustomCond(none.Input(), Cond(49, 2, 1e9f)));
}

TEST(CustomSelect, AndStopsAtTheFirstFailureOrAtTheFirstPass) {
  Security s = Stock(10, 10.2f);
  CustomFigureInput in = s.Input();
  // Counts indicator requests, which reveals whether the second condition was evaluated at all.
  int asked = 0;
  in.indicator = [&](const char* name, int line, float* v) {
    ++asked;
    EXPECT_STREQ("KDJ", name);
    EXPECT_EQ(2, line);
    *v = 50;
    return true;
  };
  // Mode 0 is AND, 1 is OR. The 2 % change passes "> 1" and fails "> 5", so the first condition
  // alone settles passFirst under OR and failFirst under AND.
  const std::vector<CustomCond> passFirst = {Cond(47, 0, 1), Cond(61, 0, 0)};
  const std::vector<CustomCond> failFirst = {Cond(47, 0, 5), Cond(61, 0, 0)};
  EXPECT_TRUE(TestCustomConds(in, passFirst, 1));
  EXPECT_EQ(0, asked);
  EXPECT_FALSE(TestCustomConds(in, failFirst, 0));
  EXPECT_EQ(0, asked);
  EXPECT_TRUE(TestCustomConds(in, passFirst, 0));
  EXPECT_EQ(1, asked);
  EXPECT_TRUE(TestCustomConds(in, failFirst, 1));
  // An empty list selects nothing, even though no condition failed.
  EXPECT_FALSE(TestCustomConds(in, {}, 0));
  // An indicator without a value fails its condition.
  in.indicator = [](const char*, int, float*) { return false; };
  EXPECT_FALSE(TestCustomCond(in, Cond(62, 2, 1e9f)));
}

TEST(CustomSelect, CusFilesKeepModeAndAtMostFiftyConditions) {
  const std::string root = MakeTestRoot("cus") + "/";
  CustomCondSet set;
  set.mode = 1;
  for (int i = 0; i < 60; ++i) set.conds.push_back(Cond(47, i % 3, static_cast<float>(i)));
  const std::string path = root + "plan.cus";
  std::string reason;
  ASSERT_TRUE(SaveCusFile(path.c_str(), set, &reason)) << reason;
  struct stat st;
  ASSERT_EQ(0, stat(path.c_str(), &st));
  // Two 4-byte header fields, then 50 records of 60 bytes: 3008 bytes, with the last ten
  // conditions dropped.
  EXPECT_EQ(8 + 50 * 60, st.st_size);
  CustomCondSet back;
  ASSERT_TRUE(LoadCusFile(path.c_str(), &back));
  EXPECT_EQ(1, back.mode);
  ASSERT_EQ(50u, back.conds.size());
  // Unary plus passes a copy, so EXPECT_EQ binds no reference to the record's field.
  EXPECT_EQ(49.0f, +back.conds[49].fValue);
  EXPECT_EQ(1, +back.conds[49].nCompare);
  EXPECT_STREQ(set.conds[49].szText, back.conds[49].szText);

  // A file declaring 60 conditions with 60 records, any mode other than 0 is OR, a negative count.
  auto Write = [&](int32_t mode, int32_t count, int records) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(&mode, 4, 1, f);
    std::fwrite(&count, 4, 1, f);
    // records must not exceed the 60 conditions in set.
    for (int i = 0; i < records; ++i) std::fwrite(&set.conds[static_cast<size_t>(i)], 60, 1, f);
    std::fclose(f);
  };
  Write(7, 60, 60);
  ASSERT_TRUE(LoadCusFile(path.c_str(), &back));
  EXPECT_EQ(1, back.mode);
  EXPECT_EQ(50u, back.conds.size());
  Write(0, -3, 2);
  // back still holds 50 conditions from the previous load, so this also shows that loading
  // replaces them.
  ASSERT_TRUE(LoadCusFile(path.c_str(), &back));
  EXPECT_EQ(0, back.mode);
  EXPECT_TRUE(back.conds.empty());
  Write(0, 10, 4);   // cut short: what is there
  ASSERT_TRUE(LoadCusFile(path.c_str(), &back));
  EXPECT_EQ(4u, back.conds.size());
  EXPECT_FALSE(LoadCusFile((root + "missing.cus").c_str(), &back));
  EXPECT_FALSE(SaveCusFile((root + "no/such/dir.cus").c_str(), set, &reason));
  EXPECT_FALSE(reason.empty());

  // The name is trimmed, lowercased and given its extension; blank names and the two with path
  // separators yield an empty string.
  EXPECT_EQ("my plan.cus", CusFileName("  My Plan \t"));
  EXPECT_EQ("", CusFileName("   "));
  EXPECT_EQ("", CusFileName("../x"));
  EXPECT_EQ("", CusFileName("a\\b"));
}

TEST(CustomSelect, RunEqualsItsOwnLoopAndAStopSavesNothing) {
  std::vector<Security> market;
  // Prices run from 9.5 to 11.3, changes from -5 % to +13 %, so both outcomes occur.
  for (int i = 0; i < 37; ++i) market.push_back(Stock(10, 9.5f + 0.05f * static_cast<float>(i)));
  std::vector<int> range;
  for (int i = 0; i < 38; ++i) range.push_back(i);   // 37 has no record
  CustomCondSet set;
  set.conds = {Cond(47, 0, 2)};
  auto input = [&](int index, CustomFigureInput* in) {
    if (index >= static_cast<int>(market.size())) return false;
    *in = market[static_cast<size_t>(index)].Input();
    return true;
  };
  std::vector<int> steps;
  const CustomRunResult r = RunCustomSelect(range, set, input, [&](int pos) {
    steps.push_back(pos);
    return true;
  });
  std::vector<int> expect;
  for (int i = 0; i < 37; ++i) {
    const CurrQuote& q = market[static_cast<size_t>(i)].quote;
    if ((q.fNow - q.fPrevClose) / q.fPrevClose * 100 > 2) expect.push_back(i);
  }
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(expect, r.selected);
  // Progress is reported at every fifth position in range, starting with 0.
  EXPECT_EQ((std::vector<int>{0, 5, 10, 15, 20, 25, 30, 35}), steps);

  // Stops at position 30, although earlier positions already match, such as 15 with 10.25 (+2.5
  // %); the partial selection is discarded.
  const CustomRunResult stopped = RunCustomSelect(range, set, input, [](int pos) { return pos < 30; });
  EXPECT_TRUE(stopped.stopped);
  EXPECT_TRUE(stopped.selected.empty());
}

}  // namespace
