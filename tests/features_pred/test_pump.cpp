// The message pump of long loops (dispatching, the closing flag, the message handed to the
// thread's own pump) and the drawing of a mark symbol.
#include <gtest/gtest.h>

#include <vector>

#include "app/marks.h"
#include "datastore/classify/stockmarks.h"
#include "toolkit/hovertip.h"
#include "toolkit/storepaint.h"
#include "platform/docview/winapp.h"
#include "store2_fixture.h"
#include "tests/platform_wnd/testapp.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"

namespace {

constexpr UINT kMsgA = WM_USER + 101, kMsgB = WM_USER + 102;

class Pump : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    EnsureQApp();
    g_bViewsClosing = 0;
    ASSERT_TRUE(m_wnd.CreateEx(0, "AfxWnd42", "w", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr,
                               nullptr));
    QelTest::Pump();
    m_log.clear();
  }
  void TearDown() override {
    g_bViewsClosing = 0;
    m_wnd.DestroyWindow();
    QelTest::Pump();
    Store2Test::TearDown();
  }
  int Count(UINT msg) const {
    int n = 0;
    for (const auto& m : m_log) n += m.msg == msg;
    return n;
  }
  std::vector<LoggedMsg> m_log;
  CLogWnd m_wnd{&m_log};
};

TEST_F(Pump, DispatchesQueuedMessagesUntilEmpty) {
  PostMessage(m_wnd.m_hWnd, kMsgA, 1, 0);
  PostMessage(m_wnd.m_hWnd, kMsgB, 2, 0);
  EXPECT_EQ(PumpMessages(0), 1);
  EXPECT_EQ(Count(kMsgA), 1);
  EXPECT_EQ(Count(kMsgB), 1);
}

TEST_F(Pump, StopsWhileTheViewsClose) {
  PostMessage(m_wnd.m_hWnd, kMsgA, 1, 0);
  g_bViewsClosing = 1;
  EXPECT_EQ(PumpMessages(0), 0);
  EXPECT_EQ(Count(kMsgA), 0);
  g_bViewsClosing = 0;
  EXPECT_EQ(PumpMessages(0), 1);   // the message waited in the queue
  EXPECT_EQ(Count(kMsgA), 1);
}

TEST_F(Pump, GivenMessageGoesThroughTheThreadsPump) {
  CWinApp app;
  PostMessage(m_wnd.m_hWnd, kMsgA, 1, 0);
  PostMessage(m_wnd.m_hWnd, kMsgB, 2, 0);
  EXPECT_EQ(PumpMessages(kMsgA), 1);
  EXPECT_EQ(Count(kMsgA), 1);   // delivered once, by the thread's pump
  EXPECT_EQ(Count(kMsgB), 1);
}

TEST_F(Pump, QuitIsLeftForTheThread) {
  PostQuitMessage(3);
  EXPECT_EQ(PumpMessages(0), 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(Pump, MarkSymbolIsDrawnInItsColour) {
  UseTestScheme();
  g_DrawToolkit.CreateSchemeObjects();
  StockInfo s = Stock("600000", "浦发银行", 1);
  Canvas c(60, 30);
  c.dc.SetBkMode(TRANSPARENT);
  EXPECT_EQ(DrawGpMark(&c.dc, &s, 5, 5, 0, 0, nullptr), CSize(0, 0));   // no mark
  EXPECT_EQ(DrawGpMark(&c.dc, nullptr, 5, 5, 0, 0, nullptr), CSize(0, 0));
  EXPECT_TRUE(c.Ink(kTestBack).isEmpty());
  for (int type : {1, 7, 12}) {
    Canvas m(60, 30);
    m.dc.SetBkMode(TRANSPARENT);
    s.nMark = static_cast<char>(type);
    CSize size = DrawGpMark(&m.dc, &s, 5, 5, 0, 0, nullptr);
    EXPECT_GE(size.cx, 12) << type;
    EXPECT_GT(size.cy, 0) << type;
    bool found = false;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x) found |= m.At(x, y) == GetMarkColor(type);
    EXPECT_TRUE(found) << type;
    // Text marks and the letters above 10 start 3 pixels further right.
    EXPECT_EQ(m.Ink(kTestBack).left() >= 8, type == 7 || type > 10) << type;
  }
}

// A text mark registers the rectangle around it, moved by the origin, with the hover tip once
// however often it is painted; hovering there shows its note.
TEST_F(Pump, ATextMarkShowsItsNoteWhileHovered) {
  UseTestScheme();
  g_DrawToolkit.CreateSchemeObjects();
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                             200, nullptr, nullptr));
  CHoverTip hover(&owner);
  ASSERT_TRUE(hover.Start());
  g_pHoverTip = &hover;
  CHoverTip::SetSecurityTextSource(&GpMarkHoverText);
  StockInfo noted = Stock("600000", "浦发银行", 1);
  SetGpMarkText(&noted, "note of the mark");
  StockInfo flagged = Stock("600004", "白云机场", 1);
  flagged.nMark = 1;
  Canvas c(300, 200);
  for (int i = 0; i < 2; ++i) DrawGpMark(&c.dc, &noted, 20, 5, 100, 50, &owner);
  DrawGpMark(&c.dc, &flagged, 20, 40, 100, 50, &owner);
  DrawGpMark(&c.dc, &noted, 20, 80, 0, 0, nullptr);   // no owner: nothing to hover
  EXPECT_EQ(1, hover.GetRegionCount(&owner));
  hover.OnMouseMove(120, 56, &owner);
  EXPECT_TRUE(hover.IsShown());
  EXPECT_EQ("note of the mark", hover.GetShownText());
  hover.OnMouseMove(20, 6, &owner);   // where it was drawn, not where it lies in the window
  EXPECT_FALSE(hover.IsShown());
  g_pHoverTip = nullptr;
  CHoverTip::SetSecurityTextSource(nullptr);
  owner.DestroyWindow();
}

}  // namespace
