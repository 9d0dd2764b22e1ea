// TICK_UNIT against a recording protocol: first pages of the tick page, the panel and a past day
// with their answer kinds, older pages merged in front and the end of the day, pushed changes,
// freezing at a cursor minute, the panel's paging keys, a lost answer, the export byte by byte
// (and of a day of 3,000 ticks, and to a file that cannot be made), the trade natures and the
// tick page's column groups.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/globalstate.h"
#include "app/rightsrecord.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/requester.h"
#include "datastore/marketclock.h"
#include "intraday/tickunit.h"
#include "tests/common/testfolders.h"
#include "tests/common/unitinfo.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {

struct Sent {
  int sub, start, count;
  WORD answerKind;
};

// The unit with its requests recorded and its answers scripted.
class RecTick : public TICK_UNIT {
 public:
  RecTick(int style, int slot) : TICK_UNIT(TestUnitInfo(style, slot)) {}
  std::vector<Sent> sent;
  std::deque<std::vector<TickRec>> answers;
  CurrQuote quote{};
  std::vector<std::string> errors;
  DWORD now = 1000;

 protected:
  BOOL SendTickRequest(int sub, int start, int count) override {
    TICK_UNIT::SendTickRequest(sub, start, count);   // the answer kind, no host
    sent.push_back({sub, start, count, g_CurRequest.answerKind});
    return TRUE;
  }
  int ReadTickAnswer(int, TickRec* out, int max, float* prevClose) override {
    if (prevClose) *prevClose = 9.8f;
    if (answers.empty()) return 0;
    std::vector<TickRec> a = answers.front();
    answers.pop_front();
    const int n = std::min<int>((int)a.size(), max);
    std::copy(a.begin(), a.begin() + n, out);
    return n;
  }
  void ReadSnapshot(CurrQuote* q) override { *q = quote; }
  void ShowExportError(const char* text) override { errors.push_back(text); }
  DWORD NowMs() const override { return now; }
  LRESULT SendToView(UINT, WPARAM, LPARAM) override { return 0; }
};

// n ticks from 09:30, one every 10 seconds' worth (6 a minute), price 10.00 + i cents.
std::vector<TickRec> MakeTicks(int n, int from = 0) {
  std::vector<TickRec> v((size_t)n);
  for (int i = 0; i < n; ++i) {
    TickRec& t = v[(size_t)i];
    t.nMinute = (SHORT)(570 + (from + i) / 6);
    t.lPrice = 10000 + (from + i) % 100 * 10;
    t.dwVolume = (DWORD)(100 + from + i);
    t.lExtra = 3;
    t.nSide = (SHORT)((from + i) % 3);
  }
  return v;
}

class TickUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
    g_bHostOnline[0] = 1;
    stock_ = StockInfo{};
    std::snprintf(stock_.Code, sizeof stock_.Code, "600000");
    std::snprintf(stock_.Name, sizeof stock_.Name, "%s", ToTradStr("浦发银行"));   // names as shown
    stock_.nMarket = 1;
    stock_.nDecimals = 2;
    stock_.fVolUnit = 100;
  }
  void TearDown() override { g_bHostOnline[0] = 0; }
  RecTick& Make(int style, long day = 0) {
    unit_ = std::make_unique<RecTick>(style, 4);
    unit_->m_pStock = &stock_;
    unit_->m_nGpIndex = 0;
    unit_->m_lShownDay = day;
    unit_->m_rcLocal = CRect(0, 0, 400, 300);
    unit_->m_nDecimals = 2;
    return *unit_;
  }
  // 5086 and the first page's answer.
  void Load(RecTick& u, std::vector<TickRec> page) {
    u.UnitProc(kUmRequestData, 0, 0);
    u.answers.push_back(std::move(page));
    u.UnitProc(kUmAnswer, kTickSubFirst, 0);
  }
  StockInfo stock_{};
  std::unique_ptr<RecTick> unit_;
};

TEST_F(TickUnit, FirstPagesAndTheirAnswerKinds) {
  RecTick& page = Make(kTickPageStyle);
  page.UnitProc(kUmRequestData, 0, 0);
  ASSERT_EQ(1u, page.sent.size());
  EXPECT_EQ(0, page.sent[0].sub);
  EXPECT_EQ(0, page.sent[0].start);
  EXPECT_EQ(900, page.sent[0].count);
  EXPECT_EQ((4 + 1) * 256 + 0, page.sent[0].answerKind);
  RecTick& panel = Make(kTickPanelStyle);
  panel.UnitProc(kUmRequestData, 0, 0);
  ASSERT_EQ(1u, panel.sent.size());
  EXPECT_EQ(panel.GetScaledHeight(), panel.sent[0].count);
  RecTick& past = Make(kTickPageStyle, 20240305);
  past.UnitProc(kUmRequestData, 0, 0);
  ASSERT_EQ(1u, past.sent.size());
  EXPECT_EQ(60, past.sent[0].count);
  // 5086 with wparam 1 resets without asking; offline nothing is asked.
  RecTick& quiet = Make(kTickPageStyle);
  quiet.UnitProc(kUmRequestData, 1, 0);
  g_bHostOnline[0] = 0;
  quiet.UnitProc(kUmRequestData, 0, 0);
  EXPECT_TRUE(quiet.sent.empty());
  EXPECT_EQ(0, quiet.TickCount());
}

TEST_F(TickUnit, OlderPagesGoInFrontUntilTheHostHasNoMore) {
  RecTick& u = Make(kTickPageStyle);
  std::vector<TickRec> newest = MakeTicks(900, 900);
  newest[5].lPrice = 0;   // cannot be shown: dropped
  Load(u, newest);
  EXPECT_EQ(899, u.TickCount());
  EXPECT_EQ(898, u.m_nLastRow);
  // Paging back from the top asks the next older page, counted back from the newest tick.
  u.m_nFirstRow = 0;
  u.m_nPageRows = 40;
  u.UnitProc(256, 33, 0);
  ASSERT_EQ(2u, u.sent.size());
  EXPECT_EQ(1, u.sent[1].sub);
  EXPECT_EQ(899, u.sent[1].start);
  EXPECT_EQ(900, u.sent[1].count);
  EXPECT_EQ((4 + 1) * 256 + 1, u.sent[1].answerKind);
  // A second PageUp while it is outstanding sends nothing.
  u.UnitProc(256, 33, 0);
  EXPECT_EQ(2u, u.sent.size());
  u.answers.push_back(MakeTicks(900, 0));
  u.UnitProc(kUmAnswer, kTickSubOlderToday, 0);
  EXPECT_EQ(1799, u.TickCount());
  EXPECT_EQ(100u, +u.Ticks()[0].dwVolume);                    // the older page is first
  EXPECT_EQ(1000u, +u.Ticks()[900].dwVolume);                  // then the ticks held
  EXPECT_EQ(900, u.m_nFirstRow);
  EXPECT_EQ(899, u.m_nLastRow);   // the screen ends just above the rows shown before
  // An empty older page: no older ticks; paging up from the top does nothing more.
  u.m_nFirstRow = 0;
  u.UnitProc(256, 33, 0);
  u.UnitProc(kUmAnswer, kTickSubOlderToday, 0);
  EXPECT_EQ(1, u.m_bNoOlder);
  const size_t before = u.sent.size();
  u.UnitProc(256, 33, 0);
  EXPECT_EQ(before, u.sent.size());
}

TEST_F(TickUnit, APushedChangeIsOneTick) {
  RecTick& u = Make(kTickPageStyle);
  u.quote.fPrevClose = 9.9f;
  u.quote.fNow = 10.0f;
  u.quote.dwVolume = 5000;
  Load(u, MakeTicks(10));
  ASSERT_EQ(10, u.TickCount());
  // More volume: one tick of the increase.
  u.quote.dwVolume = 5300;
  u.quote.fNow = 10.05f;
  u.UnitProc(kUmQuoteChanged, 0, 0);
  ASSERT_EQ(11, u.TickCount());
  EXPECT_EQ(300u, +u.Ticks()[10].dwVolume);
  EXPECT_EQ(10050, +u.Ticks()[10].lPrice);
  EXPECT_EQ(10, u.m_nLastRow);   // the list follows the newest tick
  // The price alone changed: a tick of volume 0.
  u.quote.fNow = 10.02f;
  u.UnitProc(kUmQuoteChanged, 0, 0);
  ASSERT_EQ(12, u.TickCount());
  EXPECT_EQ(0u, +u.Ticks()[11].dwVolume);
  // Nothing changed, or another security: nothing appended.
  u.UnitProc(kUmQuoteChanged, 0, 0);
  u.UnitProc(kUmQuoteChanged, 7, 0);
  EXPECT_EQ(12, u.TickCount());
  // Frozen: appended, the view stays.
  u.UnitProc(kUmReplayOnOff, 1, 0);
  const int shown = u.m_nShownCount;
  u.quote.dwVolume = 5400;
  u.UnitProc(kUmQuoteChanged, 0, 0);
  EXPECT_EQ(13, u.TickCount());
  EXPECT_EQ(shown, u.m_nShownCount);
  EXPECT_EQ(1, u.UnitProc(kUmReplayQuery, 0, 0));
  u.UnitProc(kUmReplayOnOff, 0, 0);
  EXPECT_EQ(13, u.m_nShownCount);
  EXPECT_EQ(12, u.m_nLastRow);
}

TEST_F(TickUnit, FrozenAtACursorMinuteAndThePanelsKeys) {
  RecTick& u = Make(kTickPanelStyle);
  Load(u, MakeTicks(60));   // minutes 570 to 579
  u.UnitProc(5105, 572, 0);
  EXPECT_EQ(1, u.m_bFrozen);
  EXPECT_EQ(18, u.m_nShownCount);
  EXPECT_EQ(17, u.m_nLastRow);
  // Before the first tick: exactly one row.
  u.UnitProc(5105, 500, 0);
  EXPECT_EQ(1, u.m_nShownCount);
  u.UnitProc(kUmReplayOnOff, 0, 0);
  // In the panel PageUp and PageDown do nothing; Up and Down page.
  u.m_nPageRows = 10;
  u.m_nFirstRow = 50;
  u.m_nLastRow = 59;
  u.UnitProc(256, 33, 0);
  EXPECT_EQ(59, u.m_nLastRow);
  u.UnitProc(256, 38, 0);
  EXPECT_EQ(49, u.m_nLastRow);
  u.UnitProc(256, 34, 0);
  EXPECT_EQ(49, u.m_nLastRow);
  u.UnitProc(256, 40, 0);
  EXPECT_EQ(59, u.m_nLastRow);
  // Esc is the host's in the panel.
  EXPECT_EQ(0, u.UnitProc(256, 27, 0));
  // Show a minute: the first tick of that minute ends up in view.
  u.m_nPageRows = 5;
  u.UnitProc(5104, 575, 0);
  EXPECT_EQ(30 + 4, u.m_nLastRow);
  EXPECT_EQ(-1, u.m_nPendingMinute);
}

TEST_F(TickUnit, ALostAnswerDoesNotBlockPaging) {
  RecTick& u = Make(kTickPageStyle);
  Load(u, MakeTicks(100));
  u.m_nFirstRow = 0;
  u.UnitProc(256, 33, 0);
  ASSERT_EQ(2u, u.sent.size());
  u.UnitProc(256, 33, 0);
  EXPECT_EQ(2u, u.sent.size());
  u.now += 31000;   // no answer for 31 seconds
  u.UnitProc(256, 33, 0);
  EXPECT_EQ(3u, u.sent.size());
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST_F(TickUnit, ExportOfAPastDayByteForByte) {
  const std::string root = MakeTestRoot("tickexport", {});
  RecTick& u = Make(kTickPageStyle, 20240305);
  std::vector<TickRec> ticks = MakeTicks(3);
  ticks[0].nSide = 0;
  ticks[1].nSide = 1;
  ticks[2].nSide = 2;
  Load(u, ticks);
  const std::string path = root + "/ticks.txt";
  u.ExportTicks(path.c_str(), 0);
  ASSERT_EQ(2u, u.sent.size());   // an older page first
  u.UnitProc(kUmAnswer, kTickSubOlderPast, 0);   // empty: the whole day is held
  EXPECT_EQ(0, u.m_bExportPending);
  // Each ToTradStr text copied at once: the conversion buffer is shared.
  std::string want = "                  20240305 ";
  want += ToTradStr("浦发银行");
  want += " (600000)\r\n ";
  want += ToTradStr("时间");
  want += "\t    ";
  want += ToTradStr("价格");
  want += "\t    ";
  want += ToTradStr("现量");
  want += "\t";
  want += ToTradStr("笔数");
  want += "\t\r\n"
          "09:30\t   10.00\t     100\t3\tB\t\r\n"
          "09:30\t   10.01\t     101\t3\tS\t\r\n"
          "09:30\t   10.02\t     102\t3\t\r\n";
  want += ToTradStr("数据来源:QelW行情");
  want += "\r\n";
  EXPECT_EQ(want, ReadFile(path));
}

TEST_F(TickUnit, ExportOfThreeThousandTicksAndAFileThatCannotBeMade) {
  const std::string root = MakeTestRoot("tickexport3000", {});
  RecTick& u = Make(kTickPageStyle);
  std::vector<TickRec> all = MakeTicks(3000);
  Load(u, std::vector<TickRec>(all.end() - 900, all.end()));
  const std::string path = root + "/day.txt";
  u.ExportTicks(path.c_str(), 7);
  // Pages of 900, 900, 300, then an empty one: four older-page requests before writing.
  const std::vector<std::vector<TickRec>> older = {
      std::vector<TickRec>(all.begin() + 1200, all.begin() + 2100),
      std::vector<TickRec>(all.begin() + 300, all.begin() + 1200),
      std::vector<TickRec>(all.begin(), all.begin() + 300), {}};
  for (const auto& p : older) {
    ASSERT_EQ(1, u.m_bExportPending);
    u.answers.push_back(p);
    u.UnitProc(kUmAnswer, kTickSubOlderToday, 0);
  }
  EXPECT_EQ(1u + 4u, u.sent.size());
  EXPECT_EQ(3000, u.TickCount());
  const std::string text = ReadFile(path);
  EXPECT_EQ(3000 + 3, (int)std::count(text.begin(), text.end(), '\n'));
  for (int i = 1; i < 3000; ++i) ASSERT_LE(+u.Ticks()[i - 1].dwVolume, +u.Ticks()[i].dwVolume);

  // A file that cannot be made: the error and its reason; the export state cleared.
  RecTick& bad = Make(kTickPageStyle, 20240305);
  Load(bad, MakeTicks(2));
  bad.m_bNoOlder = 1;
  bad.ExportTicks((root + "/no/such/folder/x.txt").c_str(), 0);
  ASSERT_EQ(1u, bad.errors.size());
  EXPECT_EQ(0u, bad.errors[0].find("文件创建错误!\n"));
  EXPECT_GT(bad.errors[0].size(), std::strlen("文件创建错误!\n"));
  EXPECT_EQ(0, bad.m_bExportPending);
}

TEST(TradeNature, TheRulesInTheirOrder) {
  struct Case {
    BOOL both;
    DWORD v;
    LONG d;
    SHORT side;
    const char* text;
  } cases[] = {
      {FALSE, 0, 0, 0, "双开"},    {FALSE, 5, 5, 10000, "双开"}, {FALSE, 5, -5, 0, "双平"},
      {FALSE, 5, 0, 0, "多换"},    {FALSE, 5, 0, 10000, "空换"}, {FALSE, 5, 0, 20000, "换手"},
      {FALSE, 5, 2, 0, "多开"},    {FALSE, 5, 2, 10030, "空开"}, {FALSE, 5, 2, 20000, "开仓"},
      {FALSE, 5, -2, 0, "空平"},   {FALSE, 5, -2, 10000, "多平"}, {FALSE, 5, -2, 20000, "平仓"},
      {TRUE, 5, 3, 0, "多开"},     {TRUE, 4, -4, 0, "双平"},
  };
  for (const Case& c : cases) {
    TickRec t{};
    t.dwVolume = c.v;
    t.lExtra = c.d;
    t.nSide = c.side;
    const std::string want = ToTradStr(c.text);
    EXPECT_EQ(want, std::string(GetTradeNature(c.both, t))) << c.v << " " << c.d << " " << c.side;
  }
}

TEST_F(TickUnit, TheTickPagesColumnGroups) {
  UserSettings.FixedWidth = 200;
  RecTick& u = Make(kTickPageStyle);
  Load(u, MakeTicks(500));
  u.m_rcLocal = CRect(0, 0, 1000, 400);
  Canvas img(1000, 400);
  img.dc.SetBkMode(TRANSPARENT);
  u.Draw(&img.dc);
  // 1000 / (200 + 9) = 4 groups of 249 pixels, (400 - 52) / 18 = 19 rows each.
  EXPECT_EQ(4 * 19, u.m_nPageRows);
  EXPECT_EQ(500 - 76, u.m_nFirstRow);
  EXPECT_EQ(500 - 76, u.m_nFirstPainted);
  EXPECT_EQ(kTestBack, img.At(249 * 4 + 1, 100));
  EXPECT_NE(kTestBack, img.At(249, 100));   // the group's line
  // A unit 19 pixels high paints nothing.
  u.m_rcLocal = CRect(0, 0, 1000, 19);
  Canvas low(1000, 19);
  u.m_rcHkIcon = RECT{1, 2, 3, 4};
  u.Draw(&low.dc);
  EXPECT_TRUE(low.Ink(kTestBack).isEmpty());
  EXPECT_EQ(1, u.m_rcHkIcon.left);
}

TEST_F(TickUnit, AHongKongTicksSeatNearThePanelsRightEdge) {
  RecTick& u = Make(kTickPanelStyle);
  std::vector<TickRec> ticks = MakeTicks(3);
  ticks[1].lExtra = (7 << 16) | 1234;   // seller's seat 7, buyer's seat 1234
  ticks[1].nSide = (SHORT)(1 << 8);      // side byte 1: an active buy
  ticks[2].lExtra = (7 << 16) | 1234;
  ticks[2].nSide = (SHORT)(2 << 8);      // neither side: no seat
  Load(u, ticks);
  u.m_bHkStock = 1;
  u.m_nFirstPainted = 0;
  u.m_nLastRow = 2;
  std::snprintf(g_szRightLetters, sizeof g_szRightLetters, "%s", "AH");
  std::string want = ToTradStr("供参考交易席位:\r\n1234[1234]买入");
  EXPECT_EQ(want, u.TipTextAt(POINT{390, 18 + 5}));
  // Painted: the icon's place at the first row, the passive seat in the count column.
  Canvas img(400, 300);
  img.dc.SetBkMode(TRANSPARENT);
  u.Draw(&img.dc);
  EXPECT_EQ(35, u.m_rcHkIcon.left);
  EXPECT_EQ(1, u.m_rcHkIcon.top);
  EXPECT_EQ(53, u.m_rcHkIcon.right);
  EXPECT_EQ(0, u.m_nFirstPainted);
  EXPECT_EQ("", u.TipTextAt(POINT{300, 18 + 5}));   // not near the right edge
  EXPECT_EQ("", u.TipTextAt(POINT{390, 36 + 5}));
  // With the program's pictures loaded the mark (image 21 of the small list) fills the place.
  ASSERT_EQ(1, InitGlobalData());
  Canvas marked(400, 300);
  marked.dc.SetBkMode(TRANSPARENT);
  u.Draw(&marked.dc);
  FreeGlobalData();
  int changed = 0, outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 400; ++x)
      if (marked.At(x, y) != img.At(x, y))
        ++(x >= 35 && x < 51 && y >= 1 && y < 17 ? changed : outside);
  EXPECT_GT(changed, 20);
  EXPECT_EQ(0, outside);
  g_szRightLetters[0] = 0;
  EXPECT_EQ("", u.TipTextAt(POINT{390, 18 + 5}));
  // The fund-flow note over its summary.
  u.m_rcFundFlow = RECT{0, 1, 400, 77};
  EXPECT_EQ(0u, u.TipTextAt(POINT{10, 10}).find(ToTradStr("资金流向:")));
}

}  // namespace
