// The mini intraday chart with its host replaced: the mode by the legs' directions, the legs asked
// in turn, the combined values, the scale of a flat line, the cursor's wrap, and the painting of
// a spread.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/settings/usersettings.h"
#include "comm/requester.h"
#include "datastore/marketclock.h"
#include "intraday/minizst.h"
#include "tests/common/unitinfo.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {

// Each leg draws a flat line: price[leg] serves as its previous close, its current price and its
// price at every minute. A combined value is therefore the same at each minute and can be worked
// out by hand.
class TestMini : public MINIZST_UNIT {
 public:
  TestMini() : MINIZST_UNIT(TestUnitInfo(0, 2)) {}
  StockInfo stocks[4] = {};
  float price[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  std::vector<int> asked;
  // ReadLegLine fills this many minutes and CurMinuteIndex reports the same number, so the line
  // never claims minutes that hold no data. 240 is the full length of the sessions set in Make.
  int minute = 240;

 protected:
  LRESULT SendToView(UINT, WPARAM, LPARAM) override { return 0; }
  // Only indexes 0 to 3 resolve; a null result is how a test presents an unknown security.
  const StockInfo* LookUp(int index) const override { return index >= 0 && index < 4 ? &stocks[index] : nullptr; }
  void ReadLegSnapshot(int leg) override {
    m_LegQuote[leg].fPrevClose = price[leg];
    m_LegQuote[leg].fNow = price[leg];
  }
  // Notes which leg was asked and reports success, but no answer follows: the test must send
  // kUmAnswer itself, which lets it check the state between two legs.
  BOOL SendLegRequest(int leg, int* count) override {
    asked.push_back(leg);
    if (count) *count = -1;
    return TRUE;
  }
  void ReadLegLine(int leg) override {
    for (int i = 0; i < minute; ++i) {
      m_LegMinutes[leg][(size_t)i].fPrice = price[leg];
      m_LegMinutes[leg][(size_t)i].fAvgPrice = price[leg];
    }
  }
  int CurMinuteIndex() override { return minute; }
};

// Leg i refers to security i, so its price is price[i]. With four securities in TestMini, at most
// four legs resolve.
QQClRecord Legs(std::vector<std::pair<int, int>> legs) {   // (direction, quantity)
  QQClRecord r{};
  r.legNum = (LONG)legs.size();
  for (size_t i = 0; i < legs.size(); ++i) {
    r.legs[i].bs = (BYTE)legs[i].first;
    r.legs[i].cp = 0;
    r.legs[i].index = (LONG)i;
    r.legs[i].volume = legs[i].second;
  }
  return r;
}

class MiniZst : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
    g_bHostOnline[0] = 1;
    // The settings are global and the scale test changes them, so TearDown puts this copy back for
    // the tests that follow.
    saved_ = UserSettings;
  }
  void TearDown() override {
    UserSettings = saved_;
    g_bHostOnline[0] = 0;
  }
  std::unique_ptr<TestMini> Make(const QQClRecord& legs) {
    auto u = std::make_unique<TestMini>();
    for (int i = 0; i < 4; ++i) {
      std::snprintf(u->stocks[i].Code, sizeof u->stocks[i].Code, "1000000%d", i);
      // Four decimals make one tick 0.0001, the unit in which the scale test counts.
      u->stocks[i].nDecimals = 4;
      u->stocks[i].nMarket = 1;
    }
    u->m_pStock = &u->stocks[0];
    u->m_nGpIndex = 0;
    u->m_rcLocal = CRect(0, 0, 400, 240);
    // Minutes of the day: 570 to 690 and 780 to 900 give 120 + 120 = 240 minutes. The last two
    // sessions start and end at 900, so they add nothing.
    static const WORD kHome[4][2] = {{570, 690}, {780, 900}, {900, 900}, {900, 900}};
    std::memcpy(u->m_Sessions, kHome, sizeof kHome);
    u->m_nSessionMinutes = 240;
    u->SetLegs(legs, FALSE);
    return u;
  }
  // 5086, then an answer for each leg in turn.
  void Load(TestMini& u) {
    u.UnitProc(kUmRequestData, 0, 0);
    // One answer per leg is needed because each answer makes the chart ask for the next leg; the
    // last one completes the set.
    for (int k = 0; k < u.m_nLegCount; ++k) u.UnitProc(kUmAnswer, 0, 0);
  }
  decltype(UserSettings) saved_ = UserSettings;
};

TEST_F(MiniZst, ModesByTheLegsDirections) {
  EXPECT_EQ(0, Make(Legs({{0, 1}}))->m_nMode);
  EXPECT_STREQ("价和图", Make(Legs({{0, 1}, {0, 2}}))->ModeTitle());
  EXPECT_STREQ("价差图", Make(Legs({{0, 1}, {1, 1}}))->ModeTitle());
  auto three = Make(Legs({{1, 1}, {1, 1}, {0, 3}}));
  EXPECT_EQ(2, three->m_nMode);
  EXPECT_EQ(5, three->m_nRightAxis);
  EXPECT_EQ(51, Make(Legs({{0, 1}}))->m_nRightAxis);
  // An empty leg within the count is not counted; an unknown security stops the legs.
  QQClRecord r = Legs({{0, 1}, {0, 1}});
  r.legs[1].cp = 0xFF;
  EXPECT_EQ(1, Make(r)->m_nLegCount);
  QQClRecord bad = Legs({{0, 1}, {0, 1}});
  bad.legs[1].index = 9;
  auto u = Make(Legs({{0, 1}}));
  // LookUp(9) yields null, so SetLegs returns 0.
  EXPECT_EQ(0, u->SetLegs(bad, FALSE));
}

TEST_F(MiniZst, LegsAskedInTurnAndCombined) {
  auto u = Make(Legs({{0, 2}, {1, 3}}));   // 2 x 0.1 - 3 x 0.2
  u->UnitProc(kUmRequestData, 0, 0);
  EXPECT_EQ(std::vector<int>({0}), u->asked);
  EXPECT_EQ(0, u->m_bAllAnswered);
  u->UnitProc(kUmAnswer, 0, 0);
  EXPECT_EQ(std::vector<int>({0, 1}), u->asked);
  u->UnitProc(kUmAnswer, 0, 0);
  EXPECT_EQ(1, u->m_bAllAnswered);
  // 0.2 - 0.6 = -0.4: a combined value may be negative. The tolerance covers the float prices.
  EXPECT_NEAR(2 * 0.1 - 3 * 0.2, u->GetCombinedValue(10), 1e-6);
  EXPECT_EQ(240, u->m_nShown);
  auto sum = Make(Legs({{1, 1}, {1, 2}}));
  Load(*sum);
  // Two legs of the same direction add up even when both are direction 1: 0.1 + 0.4 = 0.5.
  EXPECT_NEAR(0.1 + 2 * 0.2, sum->GetCombinedValue(0), 1e-6);
  // Answers of 100 or more are not the legs'.
  auto one = Make(Legs({{0, 1}}));
  one->UnitProc(kUmRequestData, 0, 0);
  one->UnitProc(kUmAnswer, 100, 0);
  EXPECT_EQ(0, one->m_bAllAnswered);
}

TEST_F(MiniZst, AFlatLineKeepsTenTicks) {
  UserSettings.ZSTAxis = 1;
  auto u = Make(Legs({{0, 1}}));
  Load(*u);
  EXPECT_NEAR(0.1, u->m_dCentre, 1e-6);
  EXPECT_NEAR(10 * 0.0001, u->m_dHalf, 1e-9);
  UserSettings.ZSTAxis = 0;
  UserSettings.ZSTVolScale = 1;
  UserSettings.DenseZSTAxis = 0;
  // The scale is worked out again by hand, since changing a setting does not itself touch m_dHalf.
  u->CalcScale();
  EXPECT_EQ(10, u->m_nMinTicks);
  EXPECT_NEAR(10 * 0.0001, u->m_dHalf, 1e-9);
  UserSettings.DenseZSTAxis = 1;
  u->CalcScale();
  // The dense axis widens the half range of the same flat line from 10 ticks to 13, that is
  // 0.0013.
  EXPECT_NEAR(13 * 0.0001, u->m_dHalf, 1e-9);
}

TEST_F(MiniZst, CursorKeysWrap) {
  auto u = Make(Legs({{0, 1}}));
  Load(*u);
  Canvas c(400, 240);
  u->Draw(&c.dc);
  // Home: position 1 with the crosshair on; Left from 1 wraps to the last minute, Right back.
  u->MoveCursor(2, 1);
  EXPECT_EQ(1, u->m_bCursorMode);
  EXPECT_EQ(1, u->m_bCrossShown);
  EXPECT_EQ(1, u->m_nKeyPos);
  u->MoveCursor(0, 1);
  EXPECT_EQ(240, u->m_nKeyPos);
  u->MoveCursor(1, 1);
  EXPECT_EQ(1, u->m_nKeyPos);
  // The second argument is the number of positions to move: 1 + 5 = 6, inside the line, so nothing
  // wraps.
  u->MoveCursor(1, 5);
  EXPECT_EQ(6, u->m_nKeyPos);
  // Esc turns the crosshair off once.
  EXPECT_EQ(1, u->UnitProc(kUmKeyDown, 27, 0));
  // With the crosshair already off, the key is not taken and the result is 0.
  EXPECT_EQ(0, u->UnitProc(kUmKeyDown, 27, 0));
}

TEST_F(MiniZst, ASpreadIsPaintedAndASmallUnitOnlyItsLeftLine) {
  auto u = Make(Legs({{0, 1}, {1, 1}}));
  Load(*u);
  Canvas c(400, 240);
  u->Draw(&c.dc);
  EXPECT_EQ(1, u->m_bBigEnough);
  EXPECT_EQ(400 - 5, u->m_nRight);
  EXPECT_FALSE(c.Ink(kTestBack).isEmpty());
  // Only the width shrinks, the height stays 240, so the width alone makes the unit too small.
  u->m_rcLocal = CRect(0, 0, 125, 240);
  Canvas small(125, 240);
  g_DrawToolkit.SelectPen(&small.dc, 0);   // as the paint message selects it
  u->Draw(&small.dc);
  EXPECT_EQ(0, u->m_bBigEnough);
  EXPECT_EQ(0, small.Ink(kTestBack).right());
}

}  // namespace
