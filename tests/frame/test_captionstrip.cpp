// The caption strip: the [VitalBtn] buttons as read (counts, cut labels, refused paths), the
// strip's geometry in the menu bar, the caption status text, and the strip of a shown main frame
// with its buttons, clicks and a picture.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/util/tradstr.h"
#include "frame/captionstrip.h"
#include "frame/mainframe.h"
#include "frametestapp.h"
#include "platform/sys/profile.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/testfolders.h"

namespace {

// Each call writes a new numbered file, so no two cases share a path. The stream is a temporary
// that closes at the end of its statement; the cache flush after it makes the next profile read go
// to the new file.
std::string WriteCfg(const std::string& body) {
  static const std::string root = MakeTestRoot("strip");
  static int n = 0;
  const std::string path = root + "/Connect" + std::to_string(++n) + ".cfg";
  std::ofstream(path) << body;
  QelFlushProfileCache();
  return path;
}

TEST(CaptionStrip, VitalButtonsAsRead) {
  // 20 is the largest count accepted. One more, a negative number or text gives 0 rather than
  // being clamped to the range.
  struct Case {
    const char* num;
    int count;
  } counts[] = {{"2", 2}, {"20", 20}, {"21", 0}, {"-1", 0}, {"x", 0}};
  for (const Case& c : counts)
    EXPECT_EQ(c.count, LoadVitalBtns(WriteCfg(std::string("[VitalBtn]\nBtnNum=") + c.num + "\n").c_str())) << c.num;

  std::string label;
  for (int i = 0; i < 30; ++i) label += "资";   // 60 bytes
  // 179 letters and the extension make 183 characters. Such a path is refused whole, not cut to
  // fit as a label is.
  const std::string longPath = std::string(179, 'a') + ".exe";
  const std::string cfg = "[VitalBtn]\nBtnNum=7\n"
                          "BtnStr01=" + label + "\nBtnType01=2\nBtnExecFile01=tools\\calc.exe\n"
                          "BtnStr02=Web\nBtnType02=0\nBtnExecFile02=HTTPS://example.com/a\n"
                          "BtnStr03=Up\nBtnExecFile03=..\\outside.exe\n"
                          "BtnStr04=Abs\nBtnExecFile04=/bin/sh\n"
                          "BtnStr05=Long\nBtnExecFile05=" + longPath + "\n"
                          "BtnStr06=Drive\nBtnExecFile06=C:\\x.exe\n"
                          "BtnStr07=Dots\nBtnExecFile07=a..b.exe\n";
  ASSERT_EQ(7, LoadVitalBtns(WriteCfg(cfg).c_str()));
  // The label is cut at 48 bytes, which falls between two characters, so no half character is left
  // at its end. BtnStr01 in the file is entry 0 of the array.
  EXPECT_EQ(label.substr(0, 48), g_VitalBtns[0].label);
  EXPECT_EQ(33029u, VitalBtnCommand(g_VitalBtns[0].type));
  EXPECT_STREQ("tools\\calc.exe", g_VitalBtns[0].execFile);
  // The scheme is matched without regard to case, and the address keeps the case it was written
  // in.
  EXPECT_STREQ("HTTPS://example.com/a", g_VitalBtns[1].execFile);
  EXPECT_TRUE(IsVitalBtnWebAddress(g_VitalBtns[1].execFile));
  // Parent folder, leading slash, overlong and drive letter paths leave execFile empty, but their
  // buttons still count towards the 7 returned above.
  for (int i : {2, 3, 4, 5}) EXPECT_STREQ("", g_VitalBtns[i].execFile) << i;
  // Two dots inside a file name are not a step to the parent folder, so this path is kept.
  EXPECT_STREQ("a..b.exe", g_VitalBtns[6].execFile);
  EXPECT_FALSE(IsVitalBtnWebAddress("httpx://a"));
  struct Type {
    int type;
    // Types 1 and 11 share a command. 0, 8 and 12 have none and give 0; type 2 is checked above.
    UINT command;
  } types[] = {{1, 605}, {11, 605}, {3, 622}, {4, 372}, {5, 33176}, {6, 33251}, {7, 611},
               {9, 33302}, {10, 645}, {0, 0}, {8, 0}, {12, 0}};
  for (const Type& t : types) EXPECT_EQ(t.command, VitalBtnCommand(t.type)) << t.type;
  // The button table is global and outlives the test, so the test ends by loading an empty file.
  LoadVitalBtns(WriteCfg("").c_str());
}

TEST(CaptionStrip, GeometryInTheMenuBar) {
  const RECT bar{0, 0, 1000, 40};
  MenuStrip s{};
  // A wrapped bar (the last item in its second row) and a full bar show nothing.
  EXPECT_FALSE(CalcMenuStrip(RECT{0, 20, 300, 39}, bar, 2, &s));
  // The strip starts 3 pixels after the last item: 939 + 3 = 942, which is also its right edge, so
  // no width is left.
  EXPECT_FALSE(CalcMenuStrip(RECT{0, 0, 939, 19}, bar, 2, &s));
  // A top of 15 still counts as the first row, while the 20 above is a second row.
  ASSERT_TRUE(CalcMenuStrip(RECT{0, 15, 300, 34}, bar, 2, &s));
  ASSERT_TRUE(CalcMenuStrip(RECT{200, 0, 300, 19}, bar, 2, &s));
  EXPECT_EQ(303, s.rc.left);
  EXPECT_EQ(942, s.rc.right);
  EXPECT_EQ(19, s.rc.bottom - s.rc.top);
  // The buttons are set against the right end: the width is 942 - 303 = 639, two buttons take 2 *
  // 60 and 2 pixels stay free, so the first starts at 820.
  EXPECT_EQ(303 + (639 - 120 - 2), s.firstButtonX);
  // The step is 60 and the width 57, which leaves a gap of 3: the buttons cover 820 to 877 and 880
  // to 937.
  for (int i = 0; i < 2; ++i) {
    const RECT r = StripButtonRect(s, kStripHitCaption + i);
    EXPECT_EQ(s.firstButtonX + 60 * i, r.left);
    EXPECT_EQ(57, r.right - r.left);
    EXPECT_EQ(17, r.bottom - r.top);
    EXPECT_EQ(1, r.top);
  }
  // An index past the last button gives an empty rectangle. The cast lets the address of the
  // returned temporary be taken; it lives until the call ends.
  EXPECT_TRUE(::IsRectEmpty(&(const RECT&)StripButtonRect(s, kStripHitCaption + 2)));
  struct Hit {
    POINT p;
    // 0 to 2 are the window buttons, 10 and up the caption buttons, and -1 is no hit. The point at
    // firstButtonX + 58 is 878, in the gap between the two buttons.
    int hit;
  } hits[] = {{{945, 5}, 0}, {{962, 5}, 1}, {{979, 5}, 2}, {{s.firstButtonX + 1, 2}, 10},
              {{s.firstButtonX + 61, 17}, 11}, {{s.firstButtonX + 58, 5}, -1}, {{400, 5}, -1}};
  for (const Hit& h : hits) EXPECT_EQ(h.hit, StripHitTest(s, h.p)) << h.p.x;
  // Counts outside 0..20 give no buttons; too many for the width start at the strip's left.
  for (int n : {21, -1}) {
    ASSERT_TRUE(CalcMenuStrip(RECT{200, 0, 300, 19}, bar, n, &s));
    EXPECT_EQ(0, s.buttons);
  }
  // Twenty buttons need 1200 pixels and only 639 are there, so the start is held at the left edge
  // instead of going negative.
  ASSERT_TRUE(CalcMenuStrip(RECT{200, 0, 300, 19}, bar, 20, &s));
  EXPECT_EQ(303, s.firstButtonX);
}

TEST(CaptionStrip, StatusText) {
  struct Case {
    bool builtIn;
    const char* specialInfo;
    // 0 is not logged in, 1 logged in, 3 locked and 9 logged in with the line reconnecting.
    int status;
    bool lightning, playing;
    // Only the trimmed text after the dash is shown. A title without a dash still leaves the two
    // separating spaces, while a null title adds nothing.
    const char* view;
    const char* want;
    int futures = -1;   // the futures plug-in's bits while its page is the last trade page
  } cases[] = {
      {true, "", 0, false, false, "QelW - 报价分析", "交易未登录  报价分析"},
      {true, "", 1, false, false, "QelW -  报价 ", "交易已登录  报价"},
      {true, "", 3, false, false, nullptr, "交易已锁定"},
      {true, "", 9, false, false, nullptr, "交易已登录(线路重连)"},
      {true, "", 1, true, false, nullptr, "闪电交易已登录"},
      {true, "演示版", 0, false, false, "A-B", "演示版"},
      {true, "", 0, false, true, "A-B", "交易未登录 版面播放中.."},
      {false, "演示版", 0, false, false, "A-B", "  B"},
      {false, "", -1, false, false, "NoDash", "  "},
      // The futures page's state takes the place of the trading host's.
      {true, "", 1, false, false, nullptr, "期权交易未登录", 0},
      {true, "", 0, true, false, "A-B", "期权交易已登录  B", 1},
      {true, "", 1, false, true, nullptr, "期权交易已锁定 版面播放中..", 3},
      {false, "", 1, false, false, nullptr, "", 1},
  };
  for (const Case& c : cases) {
    CaptionStatusInputs in;
    in.tradeBuiltIn = c.builtIn;
    in.specInfo = c.specialInfo;
    in.tradeStatus = c.status;
    in.lightningOrder = c.lightning;
    in.playing = c.playing;
    in.viewTitle = c.view;
    in.futuresStatus = c.futures;
    // The label is set for every row but shows only where futuresStatus is not -1.
    in.futuresLabel = "期权交易";
    EXPECT_EQ(c.want, CaptionStatusText(in)) << c.want;
  }
  // The playing notice takes the place of the view title, and either one brings its own leading
  // space.
  EXPECT_EQ(" 版面播放中..", StripStatusPart(true, "A-B"));
  EXPECT_EQ(" B", StripStatusPart(false, "A- B "));
  EXPECT_EQ("", StripStatusPart(false, "A"));
}

// The Hong Kong edition puts its notices before the trade state and drops the view title.
TEST(CaptionStrip, HongKongEditionNotices) {
  // The delay notice needs the edition, the host online and neither real-time flag. The source
  // notice needs the exact broker name, so one letter more loses it.
  struct Case {
    bool hk, online, accountRight, hostRealTime, hide;
    const char* broker;
    const char* want;
  } cases[] = {
      {true, true, false, false, false, "", "延时港股 交易已登录"},
      {true, false, false, false, false, "", "交易已登录"},
      {true, true, true, false, false, "", "交易已登录"},
      {true, true, false, true, false, "", "交易已登录"},
      {true, true, false, false, false, "Selmoth", "延时港股 资讯由Murdesk香港提供 交易已登录"},
      {true, false, false, false, true, "Selmoth", "交易已登录"},
      {true, false, false, false, false, "Selmothx", "交易已登录"},
      {false, true, false, false, false, "Selmoth", "交易已登录  B"},
  };
  for (const Case& c : cases) {
    CaptionStatusInputs in;
    in.tradeBuiltIn = true;
    in.tradeStatus = 1;
    // Every row has this title, but only the row outside the edition shows its "B".
    in.viewTitle = "A-B";
    in.hkEdition = c.hk;
    in.extHostOnline = c.online;
    in.hkRealRight = c.accountRight;
    in.hkHostRealTime = c.hostRealTime;
    in.hideInfoSource = c.hide;
    in.brokerName = c.broker;
    EXPECT_EQ(c.want, CaptionStatusText(in)) << c.want;
  }
  // The special information still takes the place of everything.
  CaptionStatusInputs in;
  in.tradeBuiltIn = in.hkEdition = in.extHostOnline = true;
  in.specInfo = "演示版";
  EXPECT_EQ("演示版", CaptionStatusText(in));
}

class StripFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = MakeShownMainFrame(app);
    ASSERT_NE(nullptr, frame);
    // The table is filled directly, without a file; clearing it first leaves execFile empty, so
    // both buttons act through their type.
    std::memset(g_VitalBtns, 0, sizeof g_VitalBtns);
    std::snprintf(g_VitalBtns[0].label, sizeof g_VitalBtns[0].label, "%s", "资讯");
    g_VitalBtns[0].type = 1;
    std::snprintf(g_VitalBtns[1].label, sizeof g_VitalBtns[1].label, "%s", "交易");
    g_VitalBtns[1].type = 2;
    g_nVitalBtnNum = 2;
    QelTest::Pump();
  }
  void TearDown() override {
    // The count is global too, so it goes back to 0 before the frame closes and later tests start
    // without buttons.
    g_nVitalBtnNum = 0;
    CloseMainFrame(app);
  }
  HWND Bar() { return ::GetDlgItem(frame->GetSafeHwnd(), 0xE8F0); }
  // Takes every waiting message off the queue without dispatching it and returns the commands and
  // closes in order. As WM_CLOSE is never delivered, the frame survives the click on its close
  // button.
  std::vector<std::pair<UINT, WPARAM>> Posted() {
    std::vector<std::pair<UINT, WPARAM>> out;
    MSG m;
    while (PeekMessage(&m, frame->GetSafeHwnd(), 0, 0, PM_REMOVE))
      if (m.message == WM_COMMAND || m.message == WM_CLOSE) out.emplace_back(m.message, m.wParam);
    return out;
  }
  CFrameTestApp& app = FrameTestApp();
  CMainFrame* frame = nullptr;
};

// The strip of a shown frame: two buttons left of its own window buttons; a press and release
// on a button posts its command, a release elsewhere nothing; a narrow frame whose bar wraps has
// no strip and its clicks do nothing.
TEST_F(StripFrame, ButtonsClicksAndAWrappedBar) {
  HWND bar = Bar();
  ASSERT_NE(nullptr, bar);
  ::InvalidateRect(bar, nullptr, FALSE);
  QImage picture = QelTest::RenderWindow(bar);
  ASSERT_TRUE(frame->IsStripShown());
  const MenuStrip& s = frame->GetMenuStrip();
  EXPECT_EQ(2, s.buttons);
  picture.save(QStringLiteral(QEL_PROGRAM_DIR "/../caption-strip.png"));
  // Red title pixels left of the buttons.
  bool red = false;
  // The mask drops the alpha byte, and the search ends at the first pure red pixel.
  for (int y = 0; y < picture.height() && !red; ++y)
    for (int x = s.rc.left; x < s.firstButtonX && !red; ++x) red = (picture.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
  EXPECT_TRUE(red);

  // Empties the queue, so that messages left from showing the frame are not counted as results of
  // the clicks.
  Posted();
  // Takes points in the bar's client coordinates and converts copies of them, since the non-client
  // mouse messages carry screen coordinates. SendMessage returns only after the frame has handled
  // each step, so the posted results are in the queue when click ends.
  auto click = [&](POINT down, POINT up) {
    POINT a = down, b = up;
    ::ClientToScreen(bar, &a);
    ::ClientToScreen(bar, &b);
    frame->SendMessage(WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(a.x, a.y));
    frame->SendMessage(WM_NCMOUSEMOVE, HTMENU, MAKELPARAM(b.x, b.y));
    frame->SendMessage(WM_NCLBUTTONUP, HTMENU, MAKELPARAM(b.x, b.y));
  };
  // These are copies, so the last click below still aims at the button's old place after the frame
  // has been narrowed.
  const RECT b0 = StripButtonRect(s, kStripHitCaption), b1 = StripButtonRect(s, kStripHitCaption + 1);
  const RECT close = StripButtonRect(s, 2), minimise = StripButtonRect(s, 0);
  // Press and release differ by 2 pixels but stay on one button, which still counts as a click.
  click({b0.left + 3, b0.top + 3}, {b0.left + 5, b0.top + 5});
  click({b1.left + 3, b1.top + 3}, {b1.left + 3, b1.top + 3});
  // The buttons are 3 pixels apart, so 20 to the left lands on the first button: a release on
  // another button posts neither command.
  click({b1.left + 3, b1.top + 3}, {b1.left - 20, b1.top + 3});   // released off the button
  click({minimise.left + 2, minimise.top + 2}, {minimise.left + 2, minimise.top + 2});
  click({close.left + 2, close.top + 2}, {close.left + 2, close.top + 2});
  // Five clicks give four messages: types 1 and 2, then minimise and close.
  const std::vector<std::pair<UINT, WPARAM>> want = {
      {WM_COMMAND, 605}, {WM_COMMAND, 33029}, {WM_COMMAND, 33063}, {WM_CLOSE, 0}};
  EXPECT_EQ(want, Posted());

  // At 260 pixels the menu items no longer fit in one row, the wrapped case that CalcMenuStrip
  // refuses.
  frame->MoveWindow(0, 0, 260, 500);
  QelTest::Pump();
  ::InvalidateRect(Bar(), nullptr, FALSE);
  QelTest::RenderWindow(Bar());
  EXPECT_FALSE(frame->IsStripShown());
  // The comparison above drained the queue, so anything found now would have come after it.
  click({b0.left + 3, b0.top + 3}, {b0.left + 3, b0.top + 3});
  EXPECT_TRUE(Posted().empty());
}

}  // namespace
