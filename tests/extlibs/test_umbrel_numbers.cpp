// Tests of the Umbrel number routines: decimal rounding of floats and the quote number codec.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "extlibs/umbrel/umbrel.h"

TEST(UmbrelNumbers, FormatFloatRoundsHalfAwayFromZeroOnTheShownValue) {
  struct Case { float in; int decimals; float out; };
  const Case cases[] = {
      {1.005f, 2, 1.01f},       // stored as 1.00499..., rounded as the user reads it
      {2.675f, 2, 2.68f},
      {10.125f, 2, 10.13f},
      {-10.125f, 2, -10.13f},
      {9.996f, 2, 10.0f},
      {-9.996f, 2, -10.0f},
      {2.5f, 0, 3.0f},
      {12.3456f, 3, 12.346f},
      {12.3f, 4, 12.3f},
      {0.0f, 2, 0.0f},
      {99.99999f, 4, 100.0f},
  };
  for (const Case& c : cases) {
    float v = c.in;
    FormatFloat_XS(&v, c.decimals);
    EXPECT_EQ(v, c.out) << c.in << " to " << c.decimals;
  }
  float inf = std::numeric_limits<float>::infinity();
  FormatFloat_XS(&inf, 2);
  EXPECT_TRUE(std::isinf(inf));
  FormatFloat_XS(nullptr, 2);
}

TEST(UmbrelNumbers, CodecRoundTrip) {
  struct Case { double value; int decimals; int bytes; };
  const Case cases[] = {{0.0, 2, 1},         {10.25, 2, 2},     {-10.25, 2, 2},
                        {0.63, 2, 1},        {-0.64, 2, 1},     {0.64, 2, 2},
                        {3456.789, 3, 4},    {1e12, 0, 6},      {-123456789.0, 2, 5}};
  for (const Case& c : cases) {
    uint8_t buf[10];
    int n = DoubleToBuf(c.value, c.decimals, buf, sizeof buf);
    EXPECT_EQ(n, c.bytes) << c.value;
    double back = -1;
    EXPECT_EQ(BufToDouble(buf, n, &back, c.decimals), n);
    EXPECT_NEAR(back, c.value, 1e-9 * std::max(1.0, std::fabs(c.value))) << c.value;
  }
}

TEST(UmbrelNumbers, CodecReadsASequenceAndRejectsBrokenInput) {
  uint8_t buf[32];
  int a = DoubleToBuf(12.34, 2, buf, sizeof buf);
  int b = DoubleToBuf(-5.0, 2, buf + a, sizeof buf - a);
  double x = 0, y = 0;
  int used = BufToDouble(buf, a + b, &x, 2);
  EXPECT_EQ(used, a);
  EXPECT_EQ(BufToDouble(buf + used, a + b - used, &y, 2), b);
  EXPECT_DOUBLE_EQ(x, 12.34);
  EXPECT_DOUBLE_EQ(y, -5.0);

  // The encoding of 1234 (zigzag 2468 = 0xA4 0x13).
  ASSERT_EQ(DoubleToBuf(12.34, 2, buf, sizeof buf), 2);
  EXPECT_EQ(buf[0], 0xA4);
  EXPECT_EQ(buf[1], 0x13);

  double keep = 7;
  const uint8_t cut[] = {0xA4};   // ends inside the number
  EXPECT_EQ(BufToDouble(cut, 1, &keep, 2), 0);
  const uint8_t tooLong[11] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
  EXPECT_EQ(BufToDouble(tooLong, 11, &keep, 2), 0);
  const uint8_t overflow[10] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_EQ(BufToDouble(overflow, 10, &keep, 2), 0);
  EXPECT_EQ(keep, 7);
  EXPECT_EQ(BufToDouble(buf, 2, &keep, 10), 0);   // decimals out of range

  EXPECT_EQ(DoubleToBuf(12.34, 2, buf, 1), 0);   // buffer too small
  EXPECT_EQ(DoubleToBuf(std::nan(""), 2, buf, 10), 0);
  EXPECT_EQ(DoubleToBuf(1e300, 2, buf, 10), 0);
}
