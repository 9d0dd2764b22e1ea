// The trading road with real input: the program started with its login window against the demo
// market and the broker simulator, 行情+交易 with a broker account typed in; the frame comes up
// logged in to trading with the trading host's order page on the assistant bar, F12 hides the bar
// and a second F12 brings the page back. Runs under Xvfb (scripts/ci/40-xvfb.sh); skips on the
// offscreen platform.
#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>

#include "tests/road/roadapp.h"

namespace {

// The order list of the trading page (white, in the lower part of the assistant bar) and the grid
// above it, at 1600 x 1000.
const QRect kOrderList(40, 800, 1000, 120);

// The share of light pixels: the page's order list is white, the grid behind a hidden bar dark.
double LightShare(const QImage& img) { return ::LightShare(img, 4, 200); }

TEST(RoadTrade, TheTradeLoginShowsTheOrderPageAndF12HidesAndShowsIt) {
  if (!RoadOnX()) GTEST_SKIP() << "needs a real X server (scripts/ci/40-xvfb.sh)";
  RoadApp a;
  RoadSetup setup;
  // The start-up login window; debug mode asks no picture code.
  setup.appArgs = {};
  setup.otherKeys = "DebugMode=1\n";
  setup.waitForMain = false;
  setup.prepare = [](RoadApp& app, std::string* sections, std::string* error) {
    const std::string db = app.Root() + "/broker.db";
    if (!RoadAddBrokerAccount(app, db, error)) return false;
    return RoadStartBroker(app, db, sections, error);
  };
  std::string error;
  ASSERT_TRUE(a.Start({"--clock", "10:00", "--quiet"}, &error, setup)) << error;
  ShotOnFailure shot{&a};

  // The debug-mode question (OK keeps debug mode), then the login window.
  ASSERT_NO_FATAL_FAILURE(RoadTradeLogin(a));

  // The frame, with the order page that only a trading login brings (the caption's "交易已登錄"
  // is drawn, the window's own title is the program's).
  ASSERT_TRUE(a.WaitUntil(180, [&] { return a.window() != 0 && LightShare(a.Grab(kOrderList)) > 0.8; }))
      << "no order page\n" << a.ProgramLog();

  // F12 hides it, F12 brings it back.
  a.Keys("F12");
  EXPECT_TRUE(a.WaitUntil(30, [&] { return LightShare(a.Grab(kOrderList)) < 0.2; })) << "F12 left the page";
  a.Keys("F12");
  EXPECT_TRUE(a.WaitUntil(30, [&] { return LightShare(a.Grab(kOrderList)) > 0.8; })) << "F12 did not bring it back";
}

}  // namespace
