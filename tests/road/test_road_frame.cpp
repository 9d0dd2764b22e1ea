// The frame's roads with real input: Ctrl+Tab between the open views, and another program of the
// user naming a security over the local link ("Stock" and the "Command=ChangeCode" block), checked
// on the screen. Runs under Xvfb (scripts/ci/40-xvfb.sh); skips on the offscreen platform.
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <memory>
#include <string>

#include "platform/net/outsidewire.h"
#include "trade/orderquote.h"
#include "tests/road/roadapp.h"

namespace {

// The view between the menu and the status bar, the grid's column titles and the quote panel's
// heading (the program's layout at 1600 x 1000, side bars hidden).
const QRect kView(4, 24, 1550, 930);
const QRect kGridHeading(4, 22, 1550, 22);
const QRect kPanelHeading(1362, 24, 194, 24);

// Whether the picture holds more than its background: some row of it has two colours.
bool HasContent(const QImage& img) {
  for (int y = 0; y < img.height(); y += 3) {
    const QRgb first = img.pixel(0, y);
    for (int x = 1; x < img.width(); x += 3)
      if (img.pixel(x, y) != first) return true;
  }
  return false;
}

class RoadFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!RoadOnX()) return;
    s_app = StartRoadSuite([](RoadApp& a) { return HasContent(a.Grab(kGridHeading)); }, &s_error);
    if (!s_app) return;
    // The live grid follows the quotes once it has its data.
    s_app->Repaints(kView, 60);
    RoadSleep(2);
    s_grid = s_app->Grab(kGridHeading);
  }
  static void TearDownTestSuite() { s_app.reset(); }
  void SetUp() override {
    if (!RoadOnX()) GTEST_SKIP() << "needs a real X server (scripts/ci/40-xvfb.sh)";
    ASSERT_TRUE(s_app) << s_error;
    app = s_app.get();
  }
  void TearDown() override { ShotAfterFailure(app); }
  bool OnGrid() { return app->Grab(kGridHeading) == s_grid; }
  // A chart opened from the grid by a typed code; its panel heading.
  QImage ChartOf(const char* keys) {
    for (int i = 0; i < 4 && !OnGrid(); ++i) {
      app->Keys("Escape");
      app->WaitUntil(10, [&] { return OnGrid(); });
    }
    // The first keys after the start may come before the grid takes them: typed again then.
    for (int i = 0; i < 2 && OnGrid(); ++i) {
      app->Keys(keys);
      app->WaitUntil(20, [&] { return !OnGrid() && HasContent(app->Grab(kPanelHeading)); });
      if (OnGrid()) app->Keys("Escape");
    }
    RoadSleep(2);
    return app->Grab(kPanelHeading);
  }

  RoadApp* app = nullptr;
  static std::unique_ptr<RoadApp> s_app;
  static std::string s_error;
  static QImage s_grid;
};

std::unique_ptr<RoadApp> RoadFrame::s_app;
std::string RoadFrame::s_error;
QImage RoadFrame::s_grid;

// With the grid and a chart open, Ctrl+Tab goes to the view used before and back again.
TEST_F(RoadFrame, CtrlTabSwitchesBetweenTheOpenViews) {
  const QImage chart = ChartOf("6 0 0 0 0 0 Return");
  ASSERT_FALSE(OnGrid()) << "no chart opened";
  app->Keys("ctrl+Tab");
  EXPECT_TRUE(app->WaitUntil(30, [&] { return OnGrid(); })) << "Ctrl+Tab does not reach the grid";
  app->Keys("ctrl+Tab");
  EXPECT_TRUE(app->WaitUntil(30, [&] { return !OnGrid() && app->Grab(kPanelHeading) == chart; }))
      << "Ctrl+Tab does not come back to the chart";
}

// Another program's "Stock" 7600000 and a "Command=ChangeCode" block naming 600000 show 600000 in
// the chart that shows 000002; the program that asked with "Stock" gets 600000's quote back.
TEST_F(RoadFrame, AnotherProgramNamesTheSecurityTheChartShows) {
  const QImage first = ChartOf("6 0 0 0 0 0 Return");
  ASSERT_FALSE(OnGrid()) << "no chart opened";
  struct Way {
    const char* what;
    bool block;
  } ways[] = {{"Stock 7600000", false}, {"Command=ChangeCode", true}};
  for (const Way& w : ways) {
    app->Keys("0 0 0 0 0 2 Return");
    ASSERT_TRUE(app->WaitUntil(30, [&] { return app->Grab(kPanelHeading) != first; })) << w.what;
    RoadSleep(1);
    COutsideClient client;
    ASSERT_TRUE(client.Connect()) << "the program's local link does not answer";
    if (w.block) {
      const std::string block = "qelmsg Command=ChangeCode;CodeList=600000;                    ";
      ASSERT_TRUE(client.SendCopyData(0, block.data(), block.size()));
    } else {
      ASSERT_TRUE(client.PostMessage("Stock", 7600000, 0, true));
    }
    EXPECT_TRUE(app->WaitUntil(30, [&] { return app->Grab(kPanelHeading) == first; }))
        << w.what << " does not show 600000";
    if (w.block) continue;
    // The asking program gets the security's fresh quote as a data-copy block.
    OutsideFrame reply;
    bool quote = false;
    for (int i = 0; i < 30 && !quote; ++i)
      quote = client.WaitReply(&reply, 1000) && reply.kind == kOutsideReplyData;
    ASSERT_TRUE(quote) << "no quote came back";
    ASSERT_EQ(sizeof(OrderQuoteBlock), reply.data.size());
    OrderQuoteBlock b;
    std::memcpy(&b, reply.data.data(), sizeof b);
    EXPECT_STREQ("600000", b.code);
    EXPECT_EQ(1, b.market);
    EXPECT_GT(b.quote.fNow, 0.0f);
  }
  // A number of no market leaves the chart as it is.
  COutsideClient client;
  ASSERT_TRUE(client.Connect());
  ASSERT_TRUE(client.PostMessage("Stock", 8000001, 0));
  RoadSleep(3);
  EXPECT_EQ(app->Grab(kPanelHeading), first);
  EXPECT_TRUE(HasContent(app->Grab(kView)));
}

}  // namespace

namespace {

// Share of light pixels (a menu's background; the grid's is dark).
double LightShare(const QImage& img) { return ::LightShare(img, 2, 180); }

// The menu bar's "深度" opens its pop-up below it over the grid; Esc closes it.
TEST_F(RoadFrame, TheDeepMenuOpensFromTheMenuBar) {
  for (int i = 0; i < 4 && !OnGrid(); ++i) {
    app->Keys("Escape");
    app->WaitUntil(10, [&] { return OnGrid(); });
  }
  ASSERT_TRUE(OnGrid());
  const QRect below(145, 30, 80, 90);   // where the pop-up's items stand
  ASSERT_LT(LightShare(app->Grab(below)), 0.3);
  app->Keys("click:156,12");
  EXPECT_TRUE(app->WaitUntil(20, [&] { return LightShare(app->Grab(below)) > 0.5; }))
      << "no pop-up below the menu";
  app->Keys("Escape");
  app->Keys("Escape");
  EXPECT_TRUE(app->WaitUntil(20, [&] { return LightShare(app->Grab(below)) < 0.3; }))
      << "the pop-up stays";
}

}  // namespace
