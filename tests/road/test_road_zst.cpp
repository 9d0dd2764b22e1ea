// The intraday indicator window's menu with real input: the intraday chart of 600000, its lower
// area switched to the indicator window by the tab strip's "指标", a right click there and the
// menu's last item, the intraday indicator list's MACD (35401), picked in place of the KDJ that
// the user's settings gave the window. Runs under Xvfb (scripts/ci/40-xvfb.sh); skips on the
// offscreen platform.
#include <gtest/gtest.h>

#include <QImage>

#include <fstream>
#include <string>
#include <vector>

#include "tests/road/roadapp.h"

namespace {

// At 1600 x 1000: the intraday chart's lower area, the indicator's name in its title ("KDJ(9,3"
// or "MACD(1", left of the cross-hair and of the values that follow the quotes), the tab strip's
// "指标", a point inside the lower area.
const QRect kLowerArea(4, 615, 1090, 275);
const QRect kLowerTitle(56, 681, 70, 16);
const char kIndicatorTab[] = "click:68,920";
const QPoint kInLower(500, 780);

std::string Click(const char* kind, QPoint p) {
  return std::string(kind) + ":" + std::to_string(p.x()) + "," + std::to_string(p.y());
}

TEST(RoadZst, TheIndicatorWindowsMenuPicksAnIntradayIndicator) {
  if (!RoadOnX()) GTEST_SKIP() << "needs a real X server (scripts/ci/40-xvfb.sh)";
  RoadApp a;
  RoadSetup setup;
  // The user's settings give the intraday indicator window KDJ.
  setup.prepare = [](RoadApp& app, std::string*, std::string* error) {
    std::ofstream ini(app.ProgramDir() + "/K0002/user.ini", std::ios::binary);
    ini << "[Other]\r\nZstZb=KDJ\r\n";
    if (!ini) *error = "no user.ini";
    return static_cast<bool>(ini);
  };
  std::string error;
  ASSERT_TRUE(a.Start({"--clock", "10:00", "--quiet"}, &error, setup)) << error;
  ShotOnFailure shot{&a};
  const QRect view(4, 24, 1550, 930);
  ASSERT_TRUE(a.WaitUntil(90, [&] { return a.Repaints(view, 1); })) << "no grid";
  RoadSleep(3);
  // The chart of 600000 (the K-line first), F5 the intraday chart (its title line's start).
  ASSERT_NO_FATAL_FAILURE(RoadOpenIntraday600000(a));
  RoadSleep(3);
  const QImage volume = a.Grab(kLowerArea);
  a.Keys(kIndicatorTab);
  ASSERT_TRUE(a.WaitUntil(20, [&] { return a.Grab(kLowerArea) != volume; })) << "the tab does not switch";
  RoadSleep(2);
  const QImage kdjTitle = a.Grab(kLowerTitle);
  const QRect main = xdrive::WindowRect(a.display(), a.window());
  a.Keys(Click("move", kInLower));
  RoadSleep(1);
  a.Keys(Click("rclick", kInLower));
  std::vector<QRect> menus;
  ASSERT_TRUE(a.WaitUntil(10, [&] { return !(menus = RoadPopups(a)).empty(); })) << "no menu";
  RoadSleep(1);
  const QRect menu = menus.front();
  // The last item: the list's MACD.
  a.Keys(Click("click", QPoint(menu.left() + 30, menu.bottom() - 8) - main.topLeft()));
  EXPECT_TRUE(a.WaitUntil(10, [&] { return RoadPopups(a).empty(); })) << "the menu stays";
  EXPECT_TRUE(a.WaitUntil(20, [&] { return a.Grab(kLowerTitle) != kdjTitle; })) << "the indicator stays KDJ";
}

}  // namespace
