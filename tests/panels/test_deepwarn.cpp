// The main-force events: the two day-file formats, the load that keeps the list without both home
// files, the time order across the evening session, the kind filter and the value texts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "panels/deepwarn.h"
#include "panels/deepwarndlg.h"
#include "platform/win/winuser.h"
#include "records/stockrecs.h"
#include "tests/common/testfolders.h"
#include "platform/docview/view.h"
#include "units/viewmanager.h"

namespace {

// Follows main-force events from raw file bytes to the screen: decoding, time order, value texts,
// loading, filtering, list keys and hit tests, and the forwarding of typed codes. SwnRecord builds
// a 32-byte file record and Event an in-memory one; the DeepWarnLoad fixture writes such records
// to a temporary user folder and loads them into g_MainForceEvents. That list, the kind switches,
// the user folder and the view manager are globals, so the tests that touch them set them up
// first.
std::vector<BYTE> SwnRecord(short market, const char* code, short kind, LONG serial, BYTE hour, short minSec) {
  std::vector<BYTE> r(32, 0);
  std::memcpy(&r[0], &market, 2);
  // At most six code bytes are copied; a shorter code is padded by the zeros already there.
  std::memcpy(&r[2], code, std::min<size_t>(6, std::strlen(code)));
  r[8] = 0x55;   // not used
  // Kind at 9 and serial at 11 sit on odd offsets, so the fields are copied bytewise, not assigned
  // through a cast.
  std::memcpy(&r[9], &kind, 2);
  std::memcpy(&r[11], &serial, 4);
  r[15] = 1;
  const float v1 = 10.5f, v2 = 2000;
  std::memcpy(&r[16], &v1, 4);
  std::memcpy(&r[20], &v2, 4);
  r[29] = hour;
  std::memcpy(&r[30], &minSec, 2);
  return r;
}

DeepWarnEvent Event(short kind, BYTE hour, short minSec) {
  DeepWarnEvent e{};
  e.nMarket = 0;
  std::strcpy(e.Code, "000001");
  e.nKind = kind;
  e.byHour = hour;
  e.nMinSec = minSec;
  return e;
}

TEST(DeepWarnFiles, RecordsOfBothFormatsAndShortTails) {
  std::vector<BYTE> sz;
  for (int i = 0; i < 2; ++i) {
    auto r = SwnRecord(0, "000001", 3, 40 + i, 9, 3100 + i);
    sz.insert(sz.end(), r.begin(), r.end());
  }
  // 65 / 32 leaves two whole records and one stray byte, which must not become a third event.
  sz.push_back(7);   // 65 bytes
  const auto events = DecodeDaySwnFile(sz.data(), sz.size());
  ASSERT_EQ(2u, events.size());
  EXPECT_EQ(0, events[1].nMarket);
  EXPECT_STREQ("000001", events[1].Code);
  // Unary plus passes a temporary value; EXPECT_EQ takes references and would otherwise bind one
  // to the field itself.
  EXPECT_EQ(3, +events[1].nKind);
  EXPECT_EQ(41, +events[1].lSerial);
  EXPECT_EQ(1, events[1].byDirection);
  EXPECT_FLOAT_EQ(10.5f, events[1].fValue1);
  EXPECT_FLOAT_EQ(2000.f, events[1].fValue2);
  EXPECT_EQ(9, events[1].byHour);
  EXPECT_EQ(3101, events[1].nMinSec);
  std::vector<BYTE> futures(100, 0);
  futures[2] = 'I';
  futures[24] = 'x';   // the code is cut within its field
  EXPECT_EQ(2u, DecodeDeepWarnFile(futures.data(), futures.size()).size());
  // The code starts at byte 2, so the 'x' at byte 24 would land in Code[22], which has to come out
  // as the terminator.
  EXPECT_EQ(0, DecodeDeepWarnFile(futures.data(), futures.size())[0].Code[22]);
  // Only the last six digits of the date enter the name, and the market picks sz or sh. Market 3
  // has a fixed name without a date.
  EXPECT_EQ("yxhj/sz240105.swn", DeepWarnRemoteName(0, 20240105));
  EXPECT_EQ("yxhj/sh240105.swn", DeepWarnRemoteName(1, 20240105));
  EXPECT_EQ("data/yxhj/datawarn_qhqq.dat", DeepWarnRemoteName(3, 20240105));
}

TEST(DeepWarnOrder, TheDayRunsFrom1800) {
  // Counted from 18:00, hour 18 becomes 0, 21 becomes 3, 9 becomes 15 and 17 becomes 23, which
  // gives the order early, night, morning, late.
  const DeepWarnEvent night = Event(3, 21, 500), morning = Event(3, 9, 3100), late = Event(3, 17, 5900),
                      early = Event(3, 18, 0);
  EXPECT_EQ(-1, CompareDeepWarnTime(night, morning));
  EXPECT_EQ(1, CompareDeepWarnTime(late, morning));
  EXPECT_EQ(-1, CompareDeepWarnTime(early, night));
  EXPECT_EQ(0, CompareDeepWarnTime(morning, morning));
}

TEST(DeepWarnText, ValueTextsByKind) {
  StockInfo s{};
  s.nMarket = 0;
  // Volumes are shown in this unit: 50000 / 100 gives the 500 in the kind 3 text.
  s.fVolUnit = 100;
  DeepWarnEvent e = Event(1, 9, 3100);
  e.fValue1 = 10.5f;
  BYTE* p = reinterpret_cast<BYTE*>(&e);
  // Kind 1 shows a price range built from a count, a first value and a step: 1000 + (5 - 1) * 100
  // = 1400.
  p[36] = 5;
  const int32_t first = 1000, step = 100;
  std::memcpy(p + 37, &first, 4);
  std::memcpy(p + 41, &step, 4);
  struct Case {
    short kind;
    float v1, v2;
    const char* want;   // GB
  } cases[] = {
      {1, 10.5f, 0, "10.50/(1000-1400)×5"},
      {3, 12.34f, 50000, "12.34/500"},
      {11, 2.5f, 0.00005f, "2.5倍"},
      {11, 2.5f, 0.031f, "2.5倍3.10％"},
      {4, 0.0523f, 0, "5.23％"},
      {2, 0, 0, "0.00/0"},   // no division by zero
  };
  // In the kind 11 rows a second value of 0.00005 is too small to be shown, while 0.031 adds
  // 3.10％.
  for (const Case& c : cases) {
    DeepWarnEvent x = e;
    x.nKind = c.kind;
    x.fValue1 = c.v1;
    // For kind 1 the bytes written through p above are the input, so fValue2 is left alone.
    if (c.kind != 1) x.fValue2 = c.v2;
    const std::string want = ToTradStr(c.want);
    EXPECT_EQ(want, FormatDeepWarnEvent(&s, 2, &x)) << c.want;
  }
  EXPECT_EQ("", FormatDeepWarnEvent(nullptr, 2, &e));
  e.nKind = 2;
  e.byDirection = 5;
  EXPECT_STREQ("", DeepWarnLabel(e));
  e.nKind = 10;
  // The sign of the value picks the label here: a negative one gives the falling text.
  e.fValue1 = -0.01f;
  EXPECT_STREQ("单笔冲跌", DeepWarnLabel(e));
}

// Points g_UserDir at a fresh folder and empties the shared list before and after each test, so no
// event leaks into the next.
class DeepWarnLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(saved, g_UserDir, sizeof saved);
    root = MakeTestRoot("deepwarn", {"tmp"});
    std::snprintf(g_UserDir, sizeof g_UserDir, "%s/", root.c_str());
    ResetDeepWarnList();
    // Every kind starts switched on, so a filter result depends only on what the test turns off.
    for (BYTE& b : UserSettings.WarnCheck) b = 1;
  }
  void TearDown() override {
    ResetDeepWarnList();
    std::memcpy(g_UserDir, saved, sizeof saved);
  }
  void Write(const char* name, const std::vector<BYTE>& data) {
    // Truncating lets a test replace a file it wrote before, as the empty Shanghai file is below.
    std::ofstream(root + "/tmp/" + name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  char saved[sizeof g_UserDir];
  std::string root;
};

TEST_F(DeepWarnLoad, BothHomeFilesOrNothingAndTheListSortedByTime) {
  // The 14 o'clock record comes first in the file, so the order checked later can only come from
  // sorting.
  auto a = SwnRecord(0, "000001", 3, 7, 14, 100), b = SwnRecord(0, "000002", 3, 8, 9, 3100);
  std::vector<BYTE> sz(a);
  sz.insert(sz.end(), b.begin(), b.end());
  Write("szwarn.~swn", sz);
  // An empty file counts as a missing one: the good Shenzhen file alone must not be loaded.
  Write("shwarn.~swn", {});
  g_MainForceEvents.events.push_back(Event(4, 10, 0));
  EXPECT_FALSE(LoadDeepWarnFiles());
  EXPECT_EQ(1u, g_MainForceEvents.events.size());   // left as it was
  EXPECT_EQ(0, g_MainForceEvents.loaded);
  Write("shwarn.~swn", SwnRecord(1, "600000", 16, 3, 9, 3000));
  ASSERT_TRUE(LoadDeepWarnFiles());
  // Two Shenzhen events and one from Shanghai; the event pushed by hand has been replaced.
  ASSERT_EQ(3u, g_MainForceEvents.events.size());
  EXPECT_EQ(1, g_MainForceEvents.loaded);
  // One past the last serial of the market: 8 gives 9 and 3 gives 4, while a market without events
  // stays at -1.
  EXPECT_EQ(9, g_MainForceEvents.nextSerial[0]);
  EXPECT_EQ(4, g_MainForceEvents.nextSerial[1]);
  EXPECT_EQ(-1, g_MainForceEvents.nextSerial[2]);
  EXPECT_EQ(3000, g_MainForceEvents.events[0].nMinSec);
  EXPECT_EQ(14, g_MainForceEvents.events[2].byHour);
  // Kind 16 passes no filter; filter 3 without an active security is empty.
  std::vector<DeepWarnEvent> view;
  int current = 0;
  EXPECT_EQ(0, FilterDeepWarnEvents(&view, 3, &current));
  EXPECT_LT(current, 0);
  UserSettings.WarnCheck[3] = 0;   // kind 3 turned off
  EXPECT_EQ(0, FilterDeepWarnEvents(&view, 0, &current));
  UserSettings.WarnCheck[3] = 1;
  // Both kind 3 events return; the third loaded event is the kind 16 one.
  EXPECT_EQ(2, FilterDeepWarnEvents(&view, 0, &current));
}

TEST(DeepWarnListView, RowHeightsHitsAndKeys) {
  // The row height steps up just after widths 290 and 350.
  for (auto [w, h] : {std::pair{290, 15}, {291, 18}, {300, 18}, {350, 18}, {351, 22}})
    EXPECT_EQ(h, DeepWarnRowHeight(w)) << w;

  // 30 events, page 10, anchored at the newest: rows 20..29.
  DeepWarnListState s;
  s.page = 10;
  s.last = 29;
  s.first = 20;
  s.shown = 10;
  s.selected = 25;
  EXPECT_TRUE(DeepWarnListKey(&s, 30, VK_PRIOR));
  EXPECT_EQ(19, s.last);
  EXPECT_EQ(15, s.selected);
  // The braces begin with selected and end with last, with first in the middle. Page up takes 10
  // from both ends: last 19 to 9, selected 12 to 2.
  s = DeepWarnListState{12, 10, 10, 10, 19};
  EXPECT_TRUE(DeepWarnListKey(&s, 30, VK_PRIOR));
  EXPECT_EQ(9, s.last);
  EXPECT_EQ(2, s.selected);
  // Down on the last event does nothing but is consumed; an unseen selection jumps into view.
  s = DeepWarnListState{29, 10, 20, 10, 29};
  EXPECT_TRUE(DeepWarnListKey(&s, 30, VK_DOWN));
  EXPECT_EQ(29, s.selected);
  EXPECT_EQ(29, s.last);
  // Event 3 lies outside rows 20 to 29, so Up goes to 29 and not to 2.
  s = DeepWarnListState{3, 10, 20, 10, 29};
  EXPECT_TRUE(DeepWarnListKey(&s, 30, VK_UP));
  EXPECT_EQ(29, s.selected);
  // Moving up from the top row scrolls by one, so the window becomes 19 to 28.
  s = DeepWarnListState{20, 10, 20, 10, 29};
  EXPECT_TRUE(DeepWarnListKey(&s, 30, VK_UP));
  EXPECT_EQ(28, s.last);
  EXPECT_EQ(19, s.selected);
  EXPECT_FALSE(DeepWarnListKey(&s, 30, VK_LEFT));

  // Tabs 28 px apart; "当前" hidden answers -1; rows from y 22.
  const CRect r(0, 0, 300, 200);
  s = DeepWarnListState{-1, 10, 20, 10, 29};
  EXPECT_EQ(kHitAll, HitTestDeepWarnList(CPoint(10, 5), r, 30, s, 18, false, false));
  EXPECT_EQ(kHitCurrent, HitTestDeepWarnList(CPoint(90, 5), r, 30, s, 18, false, false));
  EXPECT_EQ(-1, HitTestDeepWarnList(CPoint(90, 5), r, 30, s, 18, true, false));
  EXPECT_EQ(kHitOverview, HitTestDeepWarnList(CPoint(180, 5), r, 30, s, 18, false, false));
  EXPECT_EQ(-1, HitTestDeepWarnList(CPoint(28, 5), r, 30, s, 18, false, false));   // on the border
  // (43 - 22) / 18 is row 1, hence event 20 + 1.
  EXPECT_EQ(21, HitTestDeepWarnList(CPoint(50, 22 + 18 + 3), r, 30, s, 18, false, false));
  EXPECT_EQ(20, HitTestDeepWarnList(CPoint(50, 3), r, 30, s, 18, false, true));   // no tabs
  EXPECT_EQ(-1, HitTestDeepWarnList(CPoint(50, 40), r, 0, s, 18, false, false));
}

TEST(DeepWarnListView, NamesCutOnCharacterBoundaries) {
  // Two-byte characters are never split.
  EXPECT_EQ("\xA4\xA4\xA4\xE5", CutDisplayText("\xA4\xA4\xA4\xE5\xA4\xA4", 5));
  // The literal is split because a C straight after \xA4 would be read as another hex digit.
  EXPECT_EQ("AB\xA4\xA4", CutDisplayText("AB\xA4\xA4" "C", 4));
  EXPECT_EQ("", CutDisplayText(nullptr, 4));
}

}  // namespace

namespace {
struct BareView : CView {
  void OnDraw(CDC*) override {}
};
}  // namespace

// A code typed over the event window goes to the active view (the keyboard wizard opens there);
// list keys, function keys and a program without an active view keep the message as it was.
TEST(DeepWarnListView, CodeKeysGoToTheActiveView) {
  // Made-up handle values that are only compared; no window stands behind them.
  const HWND self = reinterpret_cast<HWND>(0x51), view = reinterpret_cast<HWND>(0x52);
  BareView active;
  active.m_hWnd = view;
  const int created = g_bMainFrameCreated;
  struct Case {
    WPARAM vk;
    bool withView, moved;
    WPARAM sent;
  };
  // Both edges are covered: 0x60 and 0x7A move, 0x5F and 0x7B do not. Numpad 0 is also rewritten
  // to '0', while 0x61 keeps its value.
  const Case cases[] = {
      {'6', true, true, '6'},          {'Z', true, true, 'Z'},
      {VK_NUMPAD0, true, true, '0'},   {0x61, true, true, 0x61},
      {0x7A, true, true, 0x7A},        {0x2E, true, true, 0x2E},
      {0x3F, true, true, 0x3F},        {0x7B, true, false, 0x7B},
      {0x60 - 1, true, false, 0x5F},   {'@', true, false, '@'},
      {VK_SPACE, true, false, VK_SPACE}, {'6', false, false, '6'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "vk " << c.vk << (c.withView ? " with view" : ""));
    // The view stays registered in both cases, so the main frame flag alone decides.
    g_bMainFrameCreated = c.withView ? 1 : 0;
    g_ViewManager.m_views.assign(1, &active);
    g_ViewManager.m_pActiveView = &active;
    MSG m{};
    m.hwnd = self;
    m.message = WM_KEYDOWN;
    m.wParam = c.vk;
    EXPECT_EQ(c.moved ? TRUE : FALSE, ReaddressCodeKey(&m));
    EXPECT_EQ(c.moved ? view : self, m.hwnd);
    EXPECT_EQ(c.sent, m.wParam);
  }
  MSG ch{};
  ch.hwnd = self;
  ch.message = WM_CHAR;
  ch.wParam = '6';
  g_bMainFrameCreated = 1;
  EXPECT_FALSE(ReaddressCodeKey(&ch)) << "only key-downs";
  // The manager points at a local view, so it must let go before the test returns.
  g_ViewManager.m_pActiveView = nullptr;
  g_ViewManager.m_views.clear();
  g_bMainFrameCreated = created;
  active.m_hWnd = nullptr;
}
