// The program's main road driven by real keys and pointer moves, as a user meets it: start on the
// live grid, a code typed on the grid and on a chart, F5, "01" (the tick list), Esc, a Page Down,
// typed Chinese, F10 and back (by Esc and by the tool bar's arrow), the option strategy layout's
// tooltips. Each step is checked on the screen afterwards: the view shows something and shows
// what was asked; the grid follows the quotes while the demo market trades.
#include <gtest/gtest.h>

#include <QHash>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/road/roadapp.h"

// Xlib last: its macros (None, Status, ...) would break the headers above.
#include <X11/Xlib.h>

namespace {

// The main window's areas (the program's layout at 1600 x 1000): the view between the menu and
// the status bar left of the tool bar, the grid's column titles, the quote panel's heading.
const QRect kView(4, 24, 1550, 930);
const QRect kGridHeading(4, 22, 1550, 22);
const QRect kPanelHeading(1362, 24, 194, 24);
// A click on the main tool bar's first button, the back arrow.
const char kBackArrow[] = "click:1574,30";

// Share of the pixels that differ from the view's background (its most common colour).
double Drawn(const QImage& img) {
  if (img.isNull()) return 0;
  QHash<QRgb, int> counts;
  for (int y = 0; y < img.height(); y += 2)
    for (int x = 0; x < img.width(); x += 2) ++counts[img.pixel(x, y)];
  int most = 0, all = 0;
  for (int n : counts) {
    most = std::max(most, n);
    all += n;
  }
  return all ? 1.0 - static_cast<double>(most) / all : 0;
}

class Road : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!RoadOnX()) return;
    // The live grid: its column titles mark it.
    s_app = StartRoadSuite([](RoadApp& a) { return Drawn(a.Grab(kView)) > 0.02; }, &s_error);
    if (!s_app) return;
    RoadSleep(2);
    s_gridHeading = s_app->Grab(kGridHeading);
  }
  static void TearDownTestSuite() { s_app.reset(); }
  void SetUp() override {
    if (!RoadOnX()) GTEST_SKIP() << "needs a real X server (scripts/ci/40-xvfb.sh)";
    ASSERT_TRUE(s_app) << s_error;
    app = s_app.get();
  }
  void TearDown() override { ShotAfterFailure(app); }
  // The view shows a picture (not an empty background) within the time. The waits are generous
// bounds (the machine may be loaded); each ends as soon as its picture shows.
  bool ShowsSomething(double seconds = 30) {
    return app->WaitUntil(seconds, [&] { return Drawn(app->Grab(kView)) > 0.02; });
  }
  bool OnGrid() { return app->Grab(kGridHeading) == s_gridHeading; }
  // Back to the quote grid: Esc until its column titles show.
  bool BackToGrid() {
    for (int i = 0; i < 4 && !OnGrid(); ++i) {
      app->Keys("Escape");
      app->WaitUntil(10, [&] { return OnGrid(); });
    }
    return OnGrid();
  }
  // From the grid, the chart of a code typed there, given two seconds to settle.
  bool OpenChart(const char* keys) {
    if (!BackToGrid()) return false;
    app->Keys(keys);
    if (!app->WaitUntil(30, [&] { return !OnGrid(); }) || !ShowsSomething()) return false;
    RoadSleep(2);
    return true;
  }

  RoadApp* app = nullptr;
  static std::unique_ptr<RoadApp> s_app;
  static std::string s_error;
  static QImage s_gridHeading;
};

std::unique_ptr<RoadApp> Road::s_app;
std::string Road::s_error;
QImage Road::s_gridHeading;

TEST_F(Road, StartsOnTheLiveGrid) {
  EXPECT_GT(Drawn(s_gridHeading), 0.02);
  EXPECT_TRUE(OnGrid());
  EXPECT_TRUE(app->Repaints(kView, 60)) << "the grid does not follow the quotes";
}

// A code typed on the grid opens its chart; one typed on the chart shows that security there (not
// a blank view); the same after F5 on the intraday chart. Esc goes back to the grid.
TEST_F(Road, ACodeTypedOnAChartShowsIt) {
  ASSERT_TRUE(OpenChart("6 0 0 0 0 0 Return"));
  const QImage first = app->Grab(kPanelHeading);
  app->Keys("0 0 0 0 0 2 Return");
  EXPECT_TRUE(app->WaitUntil(30, [&] { return app->Grab(kPanelHeading) != first; }))
      << "the chart stays on 600000";
  EXPECT_TRUE(ShowsSomething()) << "the chart is blank";
  const QImage second = app->Grab(kPanelHeading);
  app->Keys("F5");
  EXPECT_TRUE(ShowsSomething());
  app->Keys("6 0 0 0 0 0 Return");
  EXPECT_TRUE(app->WaitUntil(30, [&] { return app->Grab(kPanelHeading) != second; }));
  EXPECT_TRUE(app->WaitUntil(20, [&] { return app->Grab(kPanelHeading) == first; }))
      << "not 600000 again";
  EXPECT_TRUE(ShowsSomething());
  EXPECT_TRUE(BackToGrid()) << "Esc does not go back to the grid";
}

// "01" on a chart opens the tick list (whose unit the program does not have yet: an empty
// screen); Esc brings the chart back.
TEST_F(Road, EscFromTheTickListGoesBackToTheChart) {
  ASSERT_TRUE(OpenChart("6 0 0 0 0 0 Return"));
  const QImage heading = app->Grab(kPanelHeading);
  const QImage chart = app->Grab(kView);
  app->Keys("0 1 Return");
  EXPECT_TRUE(app->WaitUntil(30, [&] { return app->Grab(kView) != chart; }));
  app->Keys("Escape");
  EXPECT_TRUE(app->WaitUntil(30, [&] { return app->Grab(kPanelHeading) == heading; }))
      << "Esc does not bring the chart back";
  EXPECT_FALSE(OnGrid());
  EXPECT_TRUE(ShowsSomething());
}

// Page Down on the grid shows the next page of rows, Page Up the first again (their numbers, codes
// and names).
TEST_F(Road, PageDownOnTheGridShowsTheNextRows) {
  ASSERT_TRUE(BackToGrid());
  const QRect firstRows(4, 44, 200, 200);
  const QImage before = app->Grab(firstRows);
  app->Keys("Page_Down");
  EXPECT_TRUE(app->WaitUntil(20, [&] { return app->Grab(firstRows) != before; }));
  EXPECT_TRUE(OnGrid());
  app->Keys("Page_Up");
  EXPECT_TRUE(app->WaitUntil(20, [&] { return app->Grab(firstRows) == before; }));
}

// A Chinese character typed on the grid reaches the wizard as the program's text: 浦 finds
// 600000 and Enter opens its chart.
TEST_F(Road, ChineseTypedOnTheGridFindsTheSecurity) {
  ASSERT_TRUE(BackToGrid());
  app->Keys(reinterpret_cast<const char*>(u8"浦"));  // the keys are UTF-8
  RoadSleep(3);  // the wizard opens on the input method's timer
  app->Keys("Return");
  EXPECT_TRUE(app->WaitUntil(30, [&] { return !OnGrid(); })) << "nothing found";
  EXPECT_TRUE(ShowsSomething());
}

// F10 on a chart shows the company page; after a click into the page (it has the keyboard then)
// Esc still goes back to the chart.
TEST_F(Road, EscGoesBackFromTheCompanyPage) {
  ASSERT_TRUE(OpenChart("6 0 0 0 0 0 Return"));
  const QImage heading = app->Grab(kPanelHeading);
  app->Keys("F10");
  ASSERT_TRUE(app->WaitUntil(20, [&] { return app->Grab(kPanelHeading) != heading; }));
  RoadSleep(5);  // the page loads
  app->Keys("click:700,600");
  RoadSleep(1);
  app->Keys("Escape");
  EXPECT_TRUE(app->WaitUntil(30, [&] { return app->Grab(kPanelHeading) == heading; }))
      << "Esc does not leave the page";
  EXPECT_TRUE(ShowsSomething());
}

// The tool bar's back arrow (its first button) goes back from a chart to the grid, and from the
// company page to the chart.
TEST_F(Road, TheToolBarsBackArrowGoesBack) {
  ASSERT_TRUE(OpenChart("6 0 0 0 0 0 Return"));
  const QImage heading = app->Grab(kPanelHeading);
  app->Keys("F10");
  ASSERT_TRUE(app->WaitUntil(20, [&] { return app->Grab(kPanelHeading) != heading; }));
  RoadSleep(5);  // the page loads
  app->Keys("click:700,600");
  app->Keys(kBackArrow);
  EXPECT_TRUE(app->WaitUntil(30, [&] { return app->Grab(kPanelHeading) == heading; }))
      << "the arrow does not leave the page";
  app->Keys(kBackArrow);
  EXPECT_TRUE(app->WaitUntil(30, [&] { return OnGrid(); })) << "the arrow does not leave the chart";
}

// "工具" → "期權策略分析" opens the strategy layout; the pointer stopping on a strategy button of
// its strip shows the tip window (two lines of text) below the pointer, and leaving the strip
// takes it away.
TEST_F(Road, AStrategyButtonShowsItsTipWhenThePointerStops) {
  ASSERT_TRUE(BackToGrid());
  app->Keys("click:110,6");
  RoadSleep(1);
  app->Keys("click:155,255");
  ASSERT_TRUE(app->WaitUntil(30, [&] { return !OnGrid(); })) << "the layout did not open";
  ASSERT_TRUE(ShowsSomething());
  RoadSleep(3);   // the layout settles
  const QRect main = xdrive::WindowRect(app->display(), app->window());
  const QPoint pointer = main.topLeft() + QPoint(666, 35);
  auto tip = [&] {
    for (const QRect& r : RoadPopups(*app))
      if (r.top() > pointer.y() && r.top() - pointer.y() < 64 && std::abs(r.left() - pointer.x()) < 8 &&
          r.height() > 20)
        return r;
    return QRect();
  };
  app->Keys("move:666,35");
  ASSERT_TRUE(app->WaitUntil(10, [&] { return !tip().isNull(); })) << "no tip window";
  EXPECT_GT(Drawn(xdrive::GrabScreen(app->display(), tip())), 0.02) << "the tip shows no text";
  app->Keys("move:666,500");
  EXPECT_TRUE(app->WaitUntil(10, [&] { return tip().isNull(); })) << "the tip stays";
  EXPECT_TRUE(BackToGrid());
}

}  // namespace
