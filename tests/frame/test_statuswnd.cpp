// The status window: the ticker slots and their entries, the pane rectangles, the number texts
// and colours, the breadth bars and trend marks, and, as a window over a store, the connection
// pane whose click reconnects and a picture of the tickers.
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <vector>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "comm/hostconnect.h"
#include "datastore/marketclock.h"
#include "frame/statuswnd.h"
#include "frametestapp.h"
#include "toolkit/ctlcommon.h"
#include "tests/datastore/datastore_fixture.h"

namespace {

// Tests the status window first through its free functions for layout, number texts, colours and
// marks, which need no window, and then as a real window over a small store. The window tests use
// a fixture that swaps in its own main window, settings and host connections and puts the old ones
// back. Painting comes before clicking, because the paint decides what the connection pane says
// and does. The helper here clears the whole ticker array and fills it in order; an empty string
// leaves its entry unused but still takes up a position.
void FillEntries(TickerEntry e[kTickerEntryNum], std::initializer_list<const char*> codes) {
  std::memset(e, 0, sizeof(TickerEntry) * kTickerEntryNum);
  int i = 0;
  for (const char* c : codes) {
    std::snprintf(e[i].code, sizeof e[i].code, "%s", c);
    ++i;
  }
}

TEST(StatusLayout, SlotWidthAndCount) {
  StatusLayoutInputs in;
  in.bigStatusBar = 1;
  // The wide slot needs more than 3 x 275 + 370 = 1195 pixels, so 1195 itself still gets 215.
  // Without bigStatusBar the width of the window makes no difference.
  EXPECT_EQ(275, ComputeTickerLayout(1200, in).slotWidth);
  EXPECT_EQ(215, ComputeTickerLayout(1195, in).slotWidth);
  in.bigStatusBar = 0;
  EXPECT_EQ(215, ComputeTickerLayout(1600, in).slotWidth);
  // Four used entries show at once only where 4 x 215 + 370 fits.
  in.usedTickers = 4;
  // The limit is strict: 4 x 215 + 370 = 1230 pixels give three slots and 1231 give four. With
  // three used entries, even 3000 pixels give no fourth slot.
  EXPECT_EQ(4, ComputeTickerLayout(4 * 215 + 371, in).slotCount);
  EXPECT_EQ(3, ComputeTickerLayout(4 * 215 + 370, in).slotCount);
  in.usedTickers = 3;
  EXPECT_EQ(3, ComputeTickerLayout(3000, in).slotCount);
}

TEST(StatusLayout, SlotsAlternateBetweenTheSetsOrShowAllUsedEntries) {
  TickerEntry e[kTickerEntryNum];
  // Slot 0: both sets; slot 1: the first only; slot 2: the second only.
  FillEntries(e, {"999999", "399001", "", "000300", "", "399006"});
  // Slot s draws on entry s from the first set and s + 3 from the second, chosen by the toggle. If
  // the chosen entry is empty the other one is taken: slot 2 shows entry 5 either way, as entry 2
  // is empty.
  EXPECT_EQ(0, TickerEntryForSlot(0, 3, FALSE, e));
  EXPECT_EQ(3, TickerEntryForSlot(0, 3, TRUE, e));
  EXPECT_EQ(1, TickerEntryForSlot(1, 3, FALSE, e));
  EXPECT_EQ(1, TickerEntryForSlot(1, 3, TRUE, e));
  EXPECT_EQ(5, TickerEntryForSlot(2, 3, FALSE, e));
  EXPECT_EQ(5, TickerEntryForSlot(2, 3, TRUE, e));
  EXPECT_EQ(4, CountUsedTickers(e));
  // Four slots: the used entries in order, whatever the toggle.
  EXPECT_EQ(0, TickerEntryForSlot(0, 4, TRUE, e));
  // Empty entries 2 and 4 are skipped, so slots 0 to 3 show entries 0, 1, 3 and 5. A fifth slot
  // finds nothing and gets -1.
  EXPECT_EQ(1, TickerEntryForSlot(1, 4, FALSE, e));
  EXPECT_EQ(3, TickerEntryForSlot(2, 4, TRUE, e));
  EXPECT_EQ(5, TickerEntryForSlot(3, 4, TRUE, e));
  EXPECT_EQ(-1, TickerEntryForSlot(4, 4, TRUE, e));
}

TEST(StatusLayout, PanesRunLeftToRightAndTheConnectionPaneNeverGoesNegative) {
  StatusLayoutInputs in;
  in.supportRoll = 1;
  in.rollButtonWidth = 16;
  const CRect client(0, 0, 1200, 17);
  const TickerLayout t = ComputeTickerLayout(client.Width(), in);
  EXPECT_EQ(3 * 215 + 16, StatusPaneRect(0, client, t, in).Width());
  EXPECT_EQ(108, StatusPaneRect(1, client, t, in).Width());
  // Pane 2 takes what the others leave: 1200 - 100 - 661 - 128 = 311 pixels.
  EXPECT_EQ(1200 - (5 * 18 + 10) - (3 * 215 + 16) - 128, StatusPaneRect(2, client, t, in).Width());
  // Neighbouring panes share an edge, so there is neither a gap nor an overlap between them.
  for (int p = 1; p < kStatusPaneNum; ++p)
    EXPECT_EQ(StatusPaneRect(p - 1, client, t, in).right, StatusPaneRect(p, client, t, in).left) << p;
  EXPECT_EQ(10, StatusPaneRect(9, client, t, in).Width());
  EXPECT_EQ(17, StatusPaneRect(9, client, t, in).Height());
  const CRect narrow(0, 0, 500, 17);
  // At 500 pixels the fixed panes leave nothing over, and the width is held at 0 instead of going
  // below it. A pane number past the last gives an empty rectangle.
  EXPECT_EQ(0, StatusPaneRect(2, narrow, ComputeTickerLayout(500, in), in).Width());
  EXPECT_TRUE(StatusPaneRect(10, client, t, in).IsRectEmpty());
}

TEST(StatusLayout, NumberTexts) {
  char out[64];
  struct Price {
    double v;
    int decimals;
    const char* text;
  };
  // Prices are padded to seven characters, and longer ones are not cut: 3245.678 keeps eight. From
  // 10000 on one decimal is left, and six decimals asked for come down to four. The 12.5 without
  // decimals is a tie and is expected as 12.
  for (const Price& p : {Price{12345.678, 3, "12345.7"}, Price{3245.678, 3, "3245.678"}, Price{12.5, 0, "     12"},
                         Price{9.876, 2, "   9.88"}, Price{-1.25, 2, "  -1.25"}, Price{1.23456, 6, " 1.2346"},
                         Price{10000, 1, "10000.0"}}) {
    FormatTickerPrice(p.v, p.decimals, out, sizeof out);
    EXPECT_STREQ(p.text, out) << p.v;
  }
  struct Text {
    double v;
    const char* text;
  };
  // 万 is 10^4 and 亿 is 10^8, so 2.5e10 is 250 亿. Decimals shrink as the number grows: 1.23, 250.0,
  // 1200.
  for (const Text& t : {Text{2.5e10, "250.0亿"}, Text{9999, "9999"}, Text{12, "  12"}, Text{1e4, "1万"},
                        Text{123456789, "1.23亿"}, Text{1.2e11, "1200亿"}}) {
    FormatTickerAmount(t.v, out, sizeof out);
    EXPECT_STREQ(t.text, out) << t.v;
  }
  for (const Text& t : {Text{9999, "9999"}, Text{123456, "  12万"}, Text{2.5e8, " 2.50亿"}, Text{3e11, "3000亿"}}) {
    FormatTickerVolume(t.v, out, sizeof out);
    EXPECT_STREQ(t.text, out) << t.v;
  }
  // Two decimals up to 100, one at 150.26, none at 1500.4; this keeps large percentages short.
  for (const Text& t : {Text{1.234, "1.23%"}, Text{-9.99, "-9.99%"}, Text{100, "100.00%"}, Text{150.26, "150.3%"},
                        Text{1500.4, "1500%"}}) {
    FormatTickerPercent(t.v, out, sizeof out);
    EXPECT_STREQ(t.text, out) << t.v;
  }
}

TEST(StatusLayout, ColoursBreadthAndTrend) {
  const StatusColours c = GetStatusColours(0);
  EXPECT_EQ(c.up, ValueColour(10.01, 10, c));
  EXPECT_EQ(c.flat, ValueColour(10, 10, c));
  EXPECT_EQ(c.down, ValueColour(-0.01, 0, c));
  // Percentages very close to zero count as unchanged: -0.000005 is flat, while -0.0001 already
  // has the down colour.
  EXPECT_EQ(c.flat, PercentColour(-0.000005, c));
  EXPECT_EQ(c.down, PercentColour(-0.0001, c));
  EXPECT_EQ(c.up, PercentColour(0.0001, c));
  EXPECT_EQ(0xDCDCDCu, GetStatusColours(1).text);
  // Half the members rising: half the left side; nothing without A-shares; never past the box.
  BreadthBar b = ComputeBreadthBar(500, 100, 300, 0, 1000);
  EXPECT_EQ(12, b.up);
  EXPECT_EQ(2, b.upMore);
  EXPECT_EQ(7, b.down);
  EXPECT_EQ(0, b.downMore);
  // A total of zero must give an empty bar rather than a division by zero.
  b = ComputeBreadthBar(500, 0, 0, 0, 0);
  EXPECT_EQ(0, b.up);
  // 5000 of 1000 would be 125 pixels. The first part is cut to 25, and no room remains for the
  // second.
  b = ComputeBreadthBar(5000, 5000, 0, 0, 1000);
  EXPECT_EQ(25, b.up);
  EXPECT_EQ(0, b.upMore);
  TrendMarks m;
  // New marks enter at the right and -1 means not yet filled. The first value has nothing to
  // compare with and counts as flat (4); a rise gives 0 and a fall 2.
  m.Push(3000);
  m.Push(3000.5f);
  m.Push(3000.5f);
  m.Push(2999);
  EXPECT_EQ((std::vector<int>{-1, -1, 4, 0, 4, 2}), std::vector<int>(m.marks, m.marks + 6));
  // Six pushes replace all the marks. The first one falls from 2999 to -1, the other five are
  // unchanged, and a value below zero adds 1 to the mark.
  for (int i = 0; i < 6; ++i) m.Push(-1);
  EXPECT_EQ(2 + 1, m.marks[0]);   // fell below zero: the second form
  EXPECT_EQ(4 + 1, m.marks[5]);
}

// A window that records the commands sent or posted to it.
class CRecordingWnd : public CWnd {
 public:
  std::vector<UINT> commands;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    // The low word is the command number; the high word can carry a notification code and is left
    // out.
    if (m == WM_COMMAND) commands.push_back(LOWORD(w));
    return CWnd::WindowProc(m, w, l);
  }
};

class StatusWndTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    FrameTestApp();
    saved = UserSettings;
    std::snprintf(UserSettings.StatusGP1_Code, 9, "999999");
    UserSettings.StatusGP1_SetCode = 1;
    std::snprintf(UserSettings.StatusGP1_Script, 9, "上证");
    std::snprintf(UserSettings.StatusGP2_Code, 9, "399001");
    UserSettings.StatusGP2_SetCode = 0;
    std::snprintf(UserSettings.StatusGP2_Script, 9, "深证");
    // A zero first byte empties a code, which leaves only the first two tickers in use.
    UserSettings.StatusGP3_Code[0] = UserSettings.StatusGP1_2_Code[0] = 0;
    UserSettings.StatusGP2_2_Code[0] = UserSettings.StatusGP3_2_Code[0] = 0;
    UserSettings.BigStatusBar = 0;
    UserSettings.StatusBarShowZCJ = 0;
    ASSERT_TRUE(main.CreateEx(0, RegisterToolkitClass("StatusTestMain"), "main", WS_OVERLAPPEDWINDOW,
                              CRect(0, 0, 1200, 60), nullptr, 0));
    // The recording window stands in as the application's main window, so the commands of the
    // status window arrive there.
    AfxGetApp()->m_pMainWnd = &main;
    for (int i = 0; i < kHostConnectNum; ++i) {
      saveConn[i] = g_pHostConnect[i];
      // Fresh connection objects keep reconnect states and host names from leaking between tests.
      // The old pointers are kept for TearDown.
      g_pHostConnect[i] = new CHostConnect(i == kExtHost);
    }
    ASSERT_TRUE(wnd.Create(CStatusWnd::kClassName, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 17), &main, 90));
    main.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    // The status window is destroyed before the main window and before the connections are
    // deleted, so nothing can paint from a deleted connection.
    wnd.DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
    main.DestroyWindow();
    for (int i = 0; i < kHostConnectNum; ++i) {
      delete g_pHostConnect[i];
      g_pHostConnect[i] = saveConn[i];
    }
    UserSettings = saved;
    // The connection test switches this on, and the saved settings do not cover it.
    g_HasDS = 0;
    DataStoreTest::TearDown();
  }
  void ClickConnection() {
    wnd.Invalidate(FALSE);
    QelTest::RenderWindow(wnd.GetSafeHwnd());   // painting decides the text and its action
    const CRect r = wnd.GetConnectTextRect();
    ASSERT_FALSE(r.IsRectEmpty());
    // Cleared just before the click, so that the list holds only what the click causes; the pump
    // then delivers a command that was posted.
    main.commands.clear();
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 2, r.top + 5));
    QelTest::Pump();
  }
  UserSettingsRec saved;
  CRecordingWnd main;
  CStatusWnd wnd;
  CHostConnect* saveConn[kHostConnectNum]{};
};

TEST_F(StatusWndTest, ConnectionPaneReconnectsTheHostThatIsDown) {
  LoadStore({Stock("399001", "深证成指", 0, 10000)}, {Stock("999999", "上证指数", 1, 3000)});
  char text[200];
  int action = -1;
  g_bHostOnline[kQuoteHost] = FALSE;
  CStatusWnd::ConnectionText(text, sizeof text, &action);
  EXPECT_STREQ("已断开,点击此处连接行情主站", text);
  EXPECT_EQ(1, action);
  ClickConnection();
  EXPECT_EQ((std::vector<UINT>{33297}), main.commands);
  // Reconnecting on its own: nothing to click.
  g_pHostConnect[kQuoteHost]->m_nAutoReconnectState = 1;
  CStatusWnd::ConnectionText(text, sizeof text, &action);
  EXPECT_STREQ("行情正在自动重连...", text);
  EXPECT_EQ(0, action);
  // Connected, the extended host down: its click connects that host.
  g_pHostConnect[kQuoteHost]->m_nAutoReconnectState = 0;
  g_bHostOnline[kQuoteHost] = TRUE;
  std::snprintf(g_pHostConnect[kQuoteHost]->m_szHostName, 51, "主站一");
  CStatusWnd::ConnectionText(text, sizeof text, &action);
  EXPECT_STREQ("主站一", text);
  EXPECT_EQ(0, action);
  // Before this the pane shows the quote host's name with action 0. Once g_HasDS is set, the
  // extended host counts too, and state 2 does not stop the click from sending its command.
  g_HasDS = 1;
  g_pHostConnect[kExtHost]->m_nAutoReconnectState = 2;
  ClickConnection();
  EXPECT_EQ((std::vector<UINT>{34384}), main.commands);
  // The online flags are global and the fixture does not restore them, so the test sets this one
  // back.
  g_bHostOnline[kQuoteHost] = FALSE;
}

TEST_F(StatusWndTest, TickersPaintTheStoreSnapshotInUpAndDownColours) {
  CHqDataMgr* store = LoadStore({Stock("399001", "深证成指", 0, 10000)}, {Stock("999999", "上证指数", 1, 3000)});
  ASSERT_NE(nullptr, store);
  // The first index rises from 3000 to 3030 and the second falls from 10000 to 9900, one percent
  // each way, so the two slots must show opposite colours.
  CurrQuote q{};
  q.fPrevClose = 3000;
  q.fNow = 3030;
  q.fAmount = 2.5e10f;
  store->SetCurrQuote(1, 0, &q, nullptr);
  q.fPrevClose = 10000;
  q.fNow = 9900;
  q.fAmount = 3e10f;
  store->SetCurrQuote(0, 0, &q, nullptr);
  g_bHostOnline[kQuoteHost] = TRUE;
  wnd.Invalidate(FALSE);
  const QImage pic = QelTest::RenderWindow(wnd.GetSafeHwnd());
  pic.save(QStringLiteral(QEL_PROGRAM_DIR "/../status-window.png"));
  // Text is smoothed: a colour counts by its dominant channel.
  auto countColour = [&pic](int x0, int x1, bool wantRed) {
    int n = 0;
    for (int y = 0; y < pic.height(); ++y)
      for (int x = x0; x < x1 && x < pic.width(); ++x) {
        const QColor c = pic.pixelColor(x, y);
        n += wantRed ? (c.red() > 180 && c.green() < 80 && c.blue() < 80)
                     : (c.green() > 90 && c.red() < 60 && c.blue() < 60);
      }
    return n;
  };
  const bool red = true, green = false;
  // Slot 0 (Shanghai, up) has red figures and no green; slot 1 (Shenzhen, down) the reverse.
  EXPECT_GT(countColour(25, 215, red), 0);
  EXPECT_EQ(0, countColour(25, 215, green));
  EXPECT_GT(countColour(215 + 25, 430, green), 0);
  EXPECT_EQ(0, countColour(215 + 25, 430, red));
  // Each paint appends a trend mark; an unchanged index value gives the flat one.
  wnd.Invalidate(FALSE);
  QelTest::RenderWindow(wnd.GetSafeHwnd());
  // Index 5 is the newest mark. MarksOf belongs to the class and not to one window, so earlier
  // marks may come from other paints and are not checked.
  EXPECT_EQ(4, CStatusWnd::MarksOf(0).marks[5]);
  EXPECT_EQ(4, CStatusWnd::MarksOf(1).marks[5]);
}

}  // namespace
