// The scheme records of outside units: the dark-background values of the trading-unit record, the
// information font size with BigFontGrid, and the big-data record's dark test on the grid colour.
#include <gtest/gtest.h>

#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "trade/modulehost.h"
#include "units/schemerecs.h"

namespace {

class SchemeRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_ChartColor;
    savedGrid_ = g_GridColor;
    g_ChartColor.color[kSlotBack] = RGB(0, 0, 0);
    g_ChartColor.color[kSlotChartText] = RGB(200, 200, 200);
  }
  void TearDown() override {
    g_ChartColor = saved_;
    g_GridColor = savedGrid_;
    UserSettings.BigFontGrid = 0;
  }
  ChartColorSet saved_;
  GridColorSet savedGrid_;
};

// The records the trading host's scheme entry was last given.
ModuleUnitColors g_pushedColors;
ModuleTradeScheme g_pushedTrade;
int g_pushes = 0;
void RecordPush(ModuleUnitColors colors, ModuleTradeScheme trade) {
  g_pushedColors = colors;
  g_pushedTrade = trade;
  ++g_pushes;
}

// The push hands the trading host the records of the current scheme, colour record first; with
// no entry loaded it does nothing.
TEST_F(SchemeRecords, TheTradingHostIsGivenTheCurrentRecords) {
  const auto saved = g_ModuleEntry.pJelkUnit_SetScheme;
  g_ModuleEntry.pJelkUnit_SetScheme = nullptr;
  g_pushes = 0;
  SendSchemeToTradeUnit();
  EXPECT_EQ(g_pushes, 0);
  g_GridColor.color[0] = RGB(1, 2, 3);
  g_ModuleEntry.pJelkUnit_SetScheme = RecordPush;
  SendSchemeToTradeUnit();
  g_ModuleEntry.pJelkUnit_SetScheme = saved;
  ASSERT_EQ(g_pushes, 1);
  EXPECT_EQ(RGB(1, 2, 3), SchemeRecordValue(g_pushedTrade.b, 0));
  EXPECT_EQ(RGB(200, 200, 200), SchemeRecordValue(g_pushedTrade.b, 8));
  EXPECT_EQ(RGB(200, 200, 200), SchemeRecordValue(g_pushedColors.b, 8));
  // No futures plug-in and no big-data module are loaded here: their pushes do nothing.
  SendSchemeToFuturesUnit();
  SendSchemeToBigDataUnit();
}

TEST_F(SchemeRecords, BlackBackgroundTradingRecord) {
  UnitColorRecord colors;
  TradeUnitScheme trade;
  FillTradeUnitScheme(&colors, &trade);
  for (int off : {4, 12, 290, 318, 350})
    EXPECT_EQ(RGB(48, 48, 48), SchemeRecordValue(trade.b, off)) << off;
  for (int off : {190, 330, 346}) EXPECT_EQ(RGB(255, 255, 255), SchemeRecordValue(trade.b, off));
  EXPECT_EQ(RGB(63, 62, 64), SchemeRecordValue(trade.b, 354));
  EXPECT_EQ(14, trade.b[96] | trade.b[97] << 8);
  EXPECT_EQ(0, trade.b[400]);
  // The unit colour record: slot 9 at 8, the fixed colour at 84, the first series colour at 116.
  EXPECT_EQ(RGB(200, 200, 200), SchemeRecordValue(colors.b, 8));
  EXPECT_EQ(RGB(0, 0, 128), SchemeRecordValue(colors.b, 84));
  EXPECT_EQ(RGB(230, 20, 20), SchemeRecordValue(colors.b, 116));
  EXPECT_EQ(RGB(0, 0, 255), SchemeRecordValue(colors.b, 156));
}

TEST_F(SchemeRecords, BigFontGridRaisesTheInformationFontTo16) {
  UnitFontRecord fonts;
  UserSettings.BigFontGrid = 1;
  for (auto [size, want] : {std::pair{12, 16}, {18, 18}}) {
    UserSettings.FONTSIZE[2] = size;
    FillUnitScheme(nullptr, &fonts, nullptr);
    EXPECT_EQ(want, fonts.b[124] | fonts.b[125] << 8);
  }
}

TEST_F(SchemeRecords, BigDataRecordTestsDarknessOnTheGridBackground) {
  g_GridColor.color[0] = RGB(0, 0, 120);   // blue is not below 100: light
  BigDataUnitScheme big;
  FillBigDataUnitScheme(&big);
  EXPECT_EQ(RGB(0, 0, 120), SchemeRecordValue(big.b, 0));
  EXPECT_EQ(RGB(0, 0, 120), SchemeRecordValue(big.b, 4));
  // The light-background contrast: slot 9 darkened, not lightened.
  EXPECT_LT(SchemeRecordValue(big.b, 36) & 0xFF, 200u);
  EXPECT_EQ(0u, SchemeRecordValue(big.b, 190));
}

}  // namespace
