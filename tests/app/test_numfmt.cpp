// Number texts, the compact formatters at and around each threshold, and the sort comparators.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/util/numfmt.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"
#include "platform/sys/module.h"

namespace {

// Big5 bytes of a UTF-8 text: the units appear as 萬 and 億 on screen.
std::string B5(const char8_t* utf8) {
  // The cast changes only the pointer type: char8_t text is already UTF-8 bytes, and the converter
  // takes them as plain char.
  return QelFromUtf8(reinterpret_cast<const char*>(utf8), CP_BIG5);
}

// The float nearest 0.0001 is about 0.0000999999975 once widened, so it differs from the double
// literal 0.0001. The boundary cases use this exact value: FormatAmount7 still accepts -kTiny, and
// FormatYi already prints a text for kTiny.
const double kTiny = static_cast<double>(0.0001f);

// One row of a formatter table. The formatter is held as a callable, not as its result, because
// each returns a pointer to a buffer that its next call overwrites. Results taken while the table
// was being built would all show the last text.
struct Case {
  // Label printed with a failure, since the lambda cannot show which input it holds.
  const char* what;
  std::function<const char*()> format;
  std::string expected;
};

void RunCases(const std::vector<Case>& cases) {
  // The result is copied into a string before the next row runs. EXPECT rather than ASSERT lets
  // the remaining thresholds be checked after a mismatch.
  for (const Case& c : cases) EXPECT_EQ(std::string(c.format()), c.expected) << c.what;
}

}  // namespace

TEST(NumberText, GetModuleDirIsTheExecutableFolder) {
  char dir[MAX_PATH];
  EXPECT_EQ(GetModuleDir(dir, sizeof dir), dir);
  size_t n = std::strlen(dir);
  // An empty text must stop the test here, because n - 1 would wrap round and index outside the
  // array.
  ASSERT_GT(n, 0u);
  EXPECT_EQ(dir[n - 1], '\\');
  // The folder is turned into its OS form first, as the executable folder is compared in that
  // form.
  EXPECT_EQ(QelOsPath(dir), QelExecutableDir());
}

TEST(NumberText, SmallConversions) {
  EXPECT_EQ(ToHex2(0), "00");
  EXPECT_EQ(ToHex2(15), "0f");
  EXPECT_EQ(ToHex2(16), "10");
  EXPECT_EQ(ToHex2(171), "ab");
  EXPECT_EQ(ToHex2(255), "ff");

  // Widths 2, 3 and 4 pad with zeros, while 0 and 5 give the plain number. A number longer than
  // its width is not cut, and a minus sign counts towards the width, so -5 in 3 places is "-05".
  EXPECT_EQ(IntToStr(5, 2), "05");
  EXPECT_EQ(IntToStr(5, 3), "005");
  EXPECT_EQ(IntToStr(5, 4), "0005");
  EXPECT_EQ(IntToStr(5, 5), "5");
  EXPECT_EQ(IntToStr(5, 0), "5");
  EXPECT_EQ(IntToStr(123, 2), "123");
  EXPECT_EQ(IntToStr(-5, 3), "-05");

  // The number of decimals is held to the range 0 to 4: -1 acts as 0, and 7 or 9 acts as 4. The
  // last digit is rounded, so 1.75 without decimals is "2".
  EXPECT_EQ(FloatToStr(2.5f, 1), "2.5");
  EXPECT_EQ(FloatToStr(1.75f, 0), "2");
  EXPECT_EQ(FloatToStr(1.75f, -1), "2");
  EXPECT_EQ(FloatToStr(3.14159f, 3), "3.142");
  EXPECT_EQ(FloatToStr(3.14159f, 4), "3.1416");
  EXPECT_EQ(FloatToStr(3.14159f, 9), "3.1416");
  EXPECT_EQ(DoubleToStr(1.23456, 2), "1.23");
  EXPECT_EQ(DoubleToStr(1.23456, 7), "1.2346");
  EXPECT_EQ(DoubleToStr(-7.0, 0), "-7");
}

TEST(NumberText, SmartFloatToStrDropsNeedlessDecimals) {
  // The decimals are kept or dropped as a group: 2.5 gives "2.50", not "2.5". What counts is the
  // value after rounding, so 2.004 at two decimals becomes 2.00 and prints "2", while 1.05 keeps
  // both. Four decimals act as three here, giving "-2.004". The 1e20 row keeps its ".00" although
  // the float is a whole number.
  struct { float value; int decimals; const char* expected; } cases[] = {
      {2.5f, 2, "2.50"},   {12.0f, 2, "12"},    {2.004f, 2, "2"},     {2.5f, 3, "2.500"},
      {1.234f, 3, "1.234"}, {1.234f, 2, "1.23"}, {1.001f, 2, "1"},    {1.05f, 2, "1.05"},
      {0.0f, 2, "0"},      {-3.0f, 2, "-3"},    {-2.5f, 2, "-2.50"},  {2.0f, 3, "2"},
      {1e20f, 2, "100000002004087734272.00"},
      // Three decimals: only a whole number of thousandths drops them.
      {2.004f, 3, "2.004"}, {10.003f, 3, "10.003"}, {1.999f, 3, "1.999"}, {1.9999f, 3, "2"},
      {-2.004f, 4, "-2.004"}, {1.999f, 2, "2"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SmartFloatToStr(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
}

// The input is already counted in 萬, so 10000 of them make 1億. The unit and the decimals are
// chosen from the unrounded magnitude, and rounding comes afterwards: 99999 is 9.9999億 and still
// has two decimals, printing 10.00, while 100000 moves to one decimal. INT_MIN is included because
// its magnitude does not fit an int.
TEST(CompactFormat, Wan6) {
  RunCases({
      {"0", [] { return FormatWan6(0); }, B5(u8"   0萬")},
      {"9999", [] { return FormatWan6(9999); }, B5(u8"9999萬")},
      {"-9999", [] { return FormatWan6(-9999); }, B5(u8"-9999萬")},
      {"10000", [] { return FormatWan6(10000); }, B5(u8"  1.00億")},
      {"-10000", [] { return FormatWan6(-10000); }, B5(u8" -1.00億")},
      {"99999", [] { return FormatWan6(99999); }, B5(u8" 10.00億")},
      {"100000", [] { return FormatWan6(100000); }, B5(u8"  10.0億")},
      {"999999", [] { return FormatWan6(999999); }, B5(u8" 100.0億")},
      {"1000000", [] { return FormatWan6(1000000); }, B5(u8"   100億")},
      {"INT_MIN", [] { return FormatWan6(INT_MIN); }, B5(u8"-214748億")},
  });
}

// The number is padded to seven places and the unit follows it. Most steps round, so 9999999 is
// 999.9999萬 and prints 1000.0, but the whole 萬 step cuts: 99999999 is 9999.9999萬 and prints 9999.
// The largest volume shown is 4290000000; one more gives the dashes.
TEST(CompactFormat, Volume7) {
  RunCases({
      {"0", [] { return FormatVolume7(0); }, "      0"},
      {"999999", [] { return FormatVolume7(999999); }, " 999999"},
      {"1000000", [] { return FormatVolume7(1000000); }, B5(u8"  100.0萬")},
      {"9999999", [] { return FormatVolume7(9999999); }, B5(u8" 1000.0萬")},
      {"10000000", [] { return FormatVolume7(10000000); }, B5(u8"   1000萬")},
      {"99999999", [] { return FormatVolume7(99999999); }, B5(u8"   9999萬")},
      {"100000000", [] { return FormatVolume7(100000000); }, B5(u8"  1.000億")},
      {"999999999", [] { return FormatVolume7(999999999); }, B5(u8" 10.000億")},
      {"1000000000", [] { return FormatVolume7(1000000000); }, B5(u8"  10.00億")},
      {"4290000000", [] { return FormatVolume7(4290000000u); }, B5(u8"  42.90億")},
      {"4290000001", [] { return FormatVolume7(4290000001u); }, "--  "},
      {"max", [] { return FormatVolume7(0xFFFFFFFFu); }, "--  "},
  });
}

// The two signs differ in the first 萬 step: 100000 prints 10.0萬 but -100000 prints -10萬 without a
// decimal. Unlike FormatVolume7, the whole 萬 step rounds, so 99999999 gives 10000萬. Beyond
// 2140000000 in either direction the dashes appear, which also covers INT_MIN.
TEST(CompactFormat, SignedVolume7) {
  RunCases({
      {"0", [] { return FormatSignedVolume7(0); }, "      0"},
      {"99999", [] { return FormatSignedVolume7(99999); }, "  99999"},
      {"-99999", [] { return FormatSignedVolume7(-99999); }, " -99999"},
      {"100000", [] { return FormatSignedVolume7(100000); }, B5(u8"   10.0萬")},
      {"-100000", [] { return FormatSignedVolume7(-100000); }, B5(u8"    -10萬")},
      {"500000", [] { return FormatSignedVolume7(500000); }, B5(u8"   50.0萬")},
      {"-500000", [] { return FormatSignedVolume7(-500000); }, B5(u8"    -50萬")},
      {"9999999", [] { return FormatSignedVolume7(9999999); }, B5(u8" 1000.0萬")},
      {"10000000", [] { return FormatSignedVolume7(10000000); }, B5(u8"   1000萬")},
      {"-10000000", [] { return FormatSignedVolume7(-10000000); }, B5(u8"  -1000萬")},
      {"99999999", [] { return FormatSignedVolume7(99999999); }, B5(u8"  10000萬")},
      {"100000000", [] { return FormatSignedVolume7(100000000); }, B5(u8"   1.00億")},
      {"2140000000", [] { return FormatSignedVolume7(2140000000); }, B5(u8"  21.40億")},
      {"-2140000000", [] { return FormatSignedVolume7(-2140000000); }, B5(u8" -21.40億")},
      {"2140000001", [] { return FormatSignedVolume7(2140000001); }, "--  "},
      {"-2140000001", [] { return FormatSignedVolume7(-2140000001); }, "--  "},
      {"INT_MIN", [] { return FormatSignedVolume7(INT_MIN); }, "--  "},
  });
}

// This formatter changes to 萬 at 100000, ten times sooner than FormatVolume7, and drops the
// decimal from 1000000 on. It shares the upper limit of 4290000000 but rounds 99999999 up to
// 10000萬.
TEST(CompactFormat, Volume7Short) {
  RunCases({
      {"99999", [] { return FormatVolume7Short(99999); }, "  99999"},
      {"100000", [] { return FormatVolume7Short(100000); }, B5(u8"   10.0萬")},
      {"999999", [] { return FormatVolume7Short(999999); }, B5(u8"  100.0萬")},
      {"1000000", [] { return FormatVolume7Short(1000000); }, B5(u8"    100萬")},
      {"99999999", [] { return FormatVolume7Short(99999999); }, B5(u8"  10000萬")},
      {"100000000", [] { return FormatVolume7Short(100000000); }, B5(u8"   1.00億")},
      {"4290000000", [] { return FormatVolume7Short(4290000000u); }, B5(u8"  42.90億")},
      {"4290000001", [] { return FormatVolume7Short(4290000001u); }, "--  "},
  });
}

// A negative amount down to -kTiny is taken as rounding noise and prints as "-0"; anything further
// below zero gives the dashes. The upper limit 1e17 is itself still shown. That row also proves
// that seven places are a minimum: 1000000000.0 is printed in full.
TEST(CompactFormat, Amount7) {
  RunCases({
      {"-0.00005", [] { return FormatAmount7(-0.00005); }, "     -0"},
      {"-tiny", [] { return FormatAmount7(-kTiny); }, "     -0"},
      {"-0.0002", [] { return FormatAmount7(-0.0002); }, "--  "},
      {"0", [] { return FormatAmount7(0); }, "      0"},
      {"999999", [] { return FormatAmount7(999999); }, " 999999"},
      {"1000000", [] { return FormatAmount7(1000000); }, B5(u8"  100.0萬")},
      {"9999999", [] { return FormatAmount7(9999999); }, B5(u8" 1000.0萬")},
      {"10000000", [] { return FormatAmount7(10000000); }, B5(u8"   1000萬")},
      {"99999999", [] { return FormatAmount7(99999999); }, B5(u8"  10000萬")},
      {"1e8", [] { return FormatAmount7(1e8); }, B5(u8"   1.00億")},
      {"9999999999", [] { return FormatAmount7(9999999999.0); }, B5(u8" 100.00億")},
      {"1e10", [] { return FormatAmount7(1e10); }, B5(u8"  100.0億")},
      {"1e17", [] { return FormatAmount7(1e17); }, B5(u8"1000000000.0億")},
      {"1.0000001e17", [] { return FormatAmount7(1.0000001e17); }, "--  "},
  });
}

// The narrower form starts its 萬 step at 10000 and keeps one decimal below it. Its 億 range loses
// decimals as it grows: two at 1e8, one at 1e9, none at 1e11. As the step is picked before
// rounding, 999999 is 99.9999萬 and prints 100.00萬. Noise below zero and the dashes behave as in
// FormatAmount7.
TEST(CompactFormat, Amount6) {
  RunCases({
      {"-0.00005", [] { return FormatAmount6(-0.00005); }, "  -0.0"},
      {"-0.0002", [] { return FormatAmount6(-0.0002); }, "--  "},
      {"0", [] { return FormatAmount6(0); }, "   0.0"},
      {"9999", [] { return FormatAmount6(9999); }, "9999.0"},
      {"10000", [] { return FormatAmount6(10000); }, B5(u8" 1.00萬")},
      {"999999", [] { return FormatAmount6(999999); }, B5(u8"100.00萬")},
      {"1000000", [] { return FormatAmount6(1000000); }, B5(u8"  100萬")},
      {"99999999", [] { return FormatAmount6(99999999); }, B5(u8"10000萬")},
      {"1e8", [] { return FormatAmount6(1e8); }, B5(u8"  1.00億")},
      {"1e9", [] { return FormatAmount6(1e9); }, B5(u8"  10.0億")},
      {"1e11", [] { return FormatAmount6(1e11); }, B5(u8"  1000億")},
      {"2e17", [] { return FormatAmount6(2e17); }, "--  "},
  });
}

// These two return no padding, and an empty text for zero. FormatYi also gives an empty text for
// negative amounts and for amounts below kTiny, yet kTiny itself prints 0.0000億. FormatWan keeps
// one decimal up to and including 1e8 and drops it just above, as 100000001 shows.
TEST(CompactFormat, YiAndWanAreTrimmed) {
  RunCases({
      {"yi 0", [] { return FormatYi(0); }, ""},
      {"yi 0.00005", [] { return FormatYi(0.00005); }, ""},
      {"yi -5", [] { return FormatYi(-5); }, ""},
      {"yi tiny", [] { return FormatYi(kTiny); }, B5(u8"0.0000億")},
      {"yi 123456789", [] { return FormatYi(123456789); }, B5(u8"1.2346億")},
      {"wan 0", [] { return FormatWan(0); }, ""},
      {"wan 12345", [] { return FormatWan(12345); }, B5(u8"1.2萬")},
      {"wan 1e8", [] { return FormatWan(1e8); }, B5(u8"10000.0萬")},
      {"wan 100000001", [] { return FormatWan(100000001); }, B5(u8"10000萬")},
  });
}

// A second argument of 1 removes the leading padding and changes nothing else. The step follows
// the magnitude, so both signs switch units at the same amounts. The width of seven is a minimum
// here too: -9999.99 takes eight places and is not cut.
TEST(CompactFormat, AmountSigned) {
  RunCases({
      {"9999.99", [] { return FormatAmountSigned(9999.99, 0); }, "9999.99"},
      {"-9999.99", [] { return FormatAmountSigned(-9999.99, 0); }, "-9999.99"},
      {"1.5", [] { return FormatAmountSigned(1.5, 0); }, "   1.50"},
      {"1.5 trim", [] { return FormatAmountSigned(1.5, 1); }, "1.50"},
      {"10000", [] { return FormatAmountSigned(10000, 0); }, B5(u8"    1.0萬")},
      {"10000 trim", [] { return FormatAmountSigned(10000, 1); }, B5(u8"1.0萬")},
      {"-10000", [] { return FormatAmountSigned(-10000, 0); }, B5(u8"   -1.0萬")},
      {"9999999", [] { return FormatAmountSigned(9999999, 0); }, B5(u8" 1000.0萬")},
      {"10000000", [] { return FormatAmountSigned(10000000, 0); }, B5(u8"   1000萬")},
      {"1e8", [] { return FormatAmountSigned(1e8, 0); }, B5(u8"   1.00億")},
      {"-1e8", [] { return FormatAmountSigned(-1e8, 0); }, B5(u8"  -1.00億")},
      {"1e10", [] { return FormatAmountSigned(1e10, 0); }, B5(u8"  100.0億")},
      {"-1e10 trim", [] { return FormatAmountSigned(-1e10, 1); }, B5(u8"-100.0億")},
  });
}

TEST(CompactFormat, HugeValuesStayInsideTheBuffers) {
  // No out-of-range text for these: the result is cut to the formatter's buffer.
  EXPECT_LT(std::strlen(FormatWan(1e300)), 160u);
  // In fixed notation 1e300 divided by 1e8 has 293 digits before the point, far more than the
  // bound allows, so the text has to be cut.
  EXPECT_LT(std::strlen(FormatYi(1e300)), 80u);
  // The negative value adds a sign and checks that the magnitude is bounded on that side as well.
  EXPECT_LT(std::strlen(FormatAmountSigned(-1e300, 0)), 100u);
  // FormatAmount7 needs no cutting, because 1e300 is beyond its 1e17 limit and takes the dashes.
  EXPECT_STREQ(FormatAmount7(1e300), "--  ");
}

// A caller may hold results of two different formatters at once, but not two results of the same
// one.
TEST(CompactFormat, EachFormatterKeepsItsOwnBuffer) {
  const char* a = FormatAmount7(1e8);
  const char* b = FormatVolume7(1000000);
  EXPECT_NE(a, b);
  EXPECT_EQ(std::string(a), B5(u8"   1.00億"));
  // The second call returns the same address, so the text seen through the older pointer changes
  // too. A caller that needs both texts must copy the first.
  const char* again = FormatAmount7(5);
  EXPECT_EQ(again, a);
  EXPECT_STREQ(a, "      5");
}

TEST(SortComparators, NumbersWithinTheToleranceOrderByIndex) {
  std::vector<NumSortRec> recs = {
      {1.0, 5, 0}, {1.00005, 2, 0}, {0.5, 9, 0}, {-3.0, 1, 0}, {1.0002, 0, 0}, {0.5, 3, 0}};
  std::qsort(recs.data(), recs.size(), sizeof(NumSortRec), CompareNumSortRec);
  std::vector<int> order;
  // Unary plus yields a temporary, so push_back binds its reference to that and not to the
  // record's own member, which a packed record would not allow.
  for (const auto& r : recs) order.push_back(+r.index);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 9, 2, 5, 0}));

  // With equal indexes nothing is left to break the tie: a difference of 0.00009 must give exactly
  // 0, while 0.0002 gives an order that reverses with the arguments.
  NumSortRec x{2.0, 7, 0}, y{2.0 + 0.00009, 7, 0}, z{2.0 + 0.0002, 7, 0};
  EXPECT_EQ(CompareNumSortRec(&x, &y), 0);
  EXPECT_LT(CompareNumSortRec(&x, &z), 0);
  EXPECT_GT(CompareNumSortRec(&z, &x), 0);
}

// Z is 0x5A and a is 0x61, so "Z" comes first, and "ab" precedes "abc" as its prefix. The key
// starting with 0xB0 must come last; compared as signed char it would be negative and come first.
TEST(SortComparators, TextsByUnsignedBytesThenIndex) {
  std::vector<TextSortRec> recs(5);
  const char* keys[] = {"abc", "abc", "ab", "\xB0\xA1", "Z"};
  int indexes[] = {3, 1, 7, 0, 4};
  for (int i = 0; i < 5; ++i) {
    // Clearing the whole record gives the bytes behind a short key a defined value.
    std::memset(&recs[i], 0, sizeof recs[i]);
    std::strcpy(recs[i].key, keys[i]);
    recs[i].index = indexes[i];
  }
  std::qsort(recs.data(), recs.size(), sizeof(TextSortRec), CompareTextSortRec);
  std::vector<int> order;
  for (const auto& r : recs) order.push_back(+r.index);
  EXPECT_EQ(order, (std::vector<int>{4, 7, 1, 3, 0}));

  // A full 44-byte key next to the index bytes compares on the key alone.
  TextSortRec a{}, b{};
  // The key is filled to its last byte and has no terminator, so the comparison has to stop by
  // length.
  std::memset(a.key, 'k', 44);
  std::memset(b.key, 'k', 44);
  a.index = 1;
  b.index = 2;
  // The keys tie, so the index decides in both directions.
  EXPECT_LT(CompareTextSortRec(&a, &b), 0);
  EXPECT_GT(CompareTextSortRec(&b, &a), 0);
}
