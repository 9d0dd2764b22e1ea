// The fixed view's function codes: the screen code of each function from the stored choices, the
// index securities of 101..120 and the intraday sub-styles they set.
#include <gtest/gtest.h>

#include <cstring>

#include "units/comswitch.h"

namespace {

TEST(FixedViewSwitching, ScreenCodesOfTheFunctions) {
  FunctionModeInputs intraday;   // intraday screen, side choice 1, lower 1, PinAssistPad on
  FunctionModeInputs kline = intraday;
  kline.kindField = 0x20000;
  FunctionModeInputs unpinned = intraday;
  unpinned.pinAssistPad = FALSE;
  FunctionModeInputs kind9 = kline;
  kind9.kindField = 0x90000;
  const struct { const FunctionModeInputs* in; int function; int code; } rows[] = {
      {&intraday, 101, 0x10101}, {&unpinned, 119, 0x10101},
      {&intraday, 300, 0x20101}, {&unpinned, 300, 0x20501},
      {&kline, 501, 0x10101},    {&unpinned, 508, 0x10101},
      {&intraday, 502, 0x30000}, {&intraday, 503, 0x40000}, {&intraday, 504, 0x50000},
      {&intraday, 900, 0x70000},
      {&kind9, 305, 0x90101},    {&kline, 305, 0x20101},
      {&intraday, 902, 0x10B01}, {&kline, 901, 0x20A01},
      {&intraday, 903, 0x10C01},
      {&intraday, 400, 0},       {&intraday, 1, 0},
  };
  for (const auto& r : rows)
    EXPECT_EQ(r.code, ScreenCodeForFunction(*r.in, r.function).code) << std::hex << r.function;
}

TEST(FixedViewSwitching, TogglesAndSideChoiceAdjustments) {
  FunctionModeInputs in;
  // 902 twice: the big-order list, then the tick list again.
  in.sideField = 0x100;
  EXPECT_EQ(0x10B01, ScreenCodeForFunction(in, 902).code);
  in.sideField = 0xB00;
  EXPECT_EQ(0x10101, ScreenCodeForFunction(in, 902).code);
  // 901 in the K-line screen with the cost distribution shown goes back (0x400 unpinned).
  in.kindField = 0x20000;
  in.sideField = 0xA00;
  EXPECT_EQ(0x20101, ScreenCodeForFunction(in, 901).code);
  in.pinAssistPad = FALSE;
  EXPECT_EQ(0x20501, ScreenCodeForFunction(in, 901).code);
  // 300 from side choice 11: 3 for a level-2 security with Tick2Priority, else 1.
  FunctionModeInputs k;
  k.sideField = 0xB00;
  EXPECT_EQ(0x20101, ScreenCodeForFunction(k, 300).code);
  k.level2 = k.tick2Priority = TRUE;
  EXPECT_EQ(0x20301, ScreenCodeForFunction(k, 300).code);
  // 501 from the K-line side choice 10 becomes 1; the intraday choice 11 last picked comes back.
  FunctionModeInputs i;
  i.kindField = 0x20000;
  i.sideField = 0xA00;
  EXPECT_EQ(0x10101, ScreenCodeForFunction(i, 501).code);
  i.lastIntradaySide = 0xB00;
  EXPECT_EQ(0x10B01, ScreenCodeForFunction(i, 501).code);
  // Zero fields: side 1 (3 for level-2 non-Hong Kong with Tick2Priority), lower 1.
  FunctionModeInputs z;
  z.sideField = 0;
  z.lowerField = 0;
  EXPECT_EQ(0x10101, ScreenCodeForFunction(z, 501).code);
  z.level2 = z.tick2Priority = TRUE;
  const FunctionModeResult r = ScreenCodeForFunction(z, 501);
  EXPECT_EQ(0x10301, r.code);
  EXPECT_EQ(0x300, r.sideField);
  EXPECT_EQ(1, r.lowerField);
}

TEST(FixedViewSwitching, PeriodsIndicatorsAndIndexSecurities) {
  FunctionModeInputs in;
  in.commonIndicatorCount = 5;
  in.defaultPeriod = 4;
  in.lastPeriod = 7;
  EXPECT_EQ(4, ScreenCodeForFunction(in, 300).pendingPeriod);
  in.lastUsePeriod = TRUE;
  EXPECT_EQ(7, ScreenCodeForFunction(in, 300).pendingPeriod);
  EXPECT_EQ(305, ScreenCodeForFunction(in, 305).pendingIndicator);
  EXPECT_EQ(-1, ScreenCodeForFunction(in, 306).pendingIndicator);   // beyond the list
  const char* code = nullptr;
  int market = -1;
  ASSERT_TRUE(IndexSecurityOfFunction(119, &code, &market));
  EXPECT_STREQ("000300", code);   // not "399300"
  EXPECT_EQ(1, market);
  ASSERT_TRUE(IndexSecurityOfFunction(116, &code, &market));
  EXPECT_STREQ("399006", code);
  EXPECT_EQ(0, market);
  EXPECT_FALSE(IndexSecurityOfFunction(121, &code, &market));
  EXPECT_EQ(3, IntradayStyleOfFunction(105));
  EXPECT_EQ(2, IntradayStyleOfFunction(113));
  EXPECT_EQ(-1, IntradayStyleOfFunction(101));
}

}  // namespace
