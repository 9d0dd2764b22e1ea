// The order queue panel: the marks of a side against the queue shown before (head filled, head
// partly filled, leavers, newcomers, resets), the grid's columns and the order-count text, the
// painter's blocks, colours and "....", the layouts by double click and the request every second.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cstring>
#include <memory>
#include <vector>

#include "app/predicates.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "panels/queueunit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "tests/common/testfolders.h"
#include "tests/common/unitinfo.h"
#include "tests/datastore/datastore_fixture.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {

// A queue record with one side filled (the other side empty).
BestOrderQueue Side(int side, float price, const std::vector<int>& volumes, int count = -1) {
  BestOrderQueue q;
  std::memset(&q, 0, sizeof q);
  WORD v[kQueueListed] = {};
  for (size_t k = 0; k < volumes.size() && k < (size_t)kQueueListed; ++k) v[k] = (WORD)volumes[k];
  const WORD n = (WORD)(count >= 0 ? count : (int)volumes.size());
  if (side == 0) {
    q.fBuyPrice = price;
    q.wBuyOrders = n;
    std::memcpy(q.wBuyQueue, v, sizeof v);
  } else {
    q.fSellPrice = price;
    q.wSellOrders = n;
    std::memcpy(q.wSellQueue, v, sizeof v);
  }
  return q;
}

struct Entry {
  int volume, state;
  bool operator==(const Entry& o) const { return volume == o.volume && state == o.state; }
};
std::vector<Entry> Entries(const QueueShownSide& s) {
  std::vector<Entry> out;
  for (int i = 0; i < s.count; ++i) out.push_back({s.volume[i], s.state[i]});
  return out;
}
std::string Show(const std::vector<Entry>& v) {
  std::string t;
  for (const Entry& e : v) t += std::to_string(e.volume) + "/" + std::to_string(e.state) + " ";
  return t;
}

TEST(QueueMarks, PairsOfQueues) {
  struct Case {
    const char* what;
    std::vector<int> prev, cur;
    std::vector<Entry> want;
    float curPrice = 10.0f;
  } cases[] = {
      {"head filled", {10, 20, 30, 40}, {20, 30, 40}, {{10, 1}, {20, 0}, {30, 0}, {40, 0}}},
      {"head partly filled", {10, 20, 30, 40}, {15, 30, 40, 50},
       {{10, 1}, {15, 2}, {30, 0}, {40, 0}, {50, 5}}},
      {"a leaver", {10, 20, 30, 40, 50}, {10, 20, 40, 50},
       {{10, 0}, {20, 0}, {30, 4}, {40, 0}, {50, 0}}},
      {"newcomers", {10, 20}, {10, 20, 30, 40}, {{10, 0}, {20, 0}, {30, 5}, {40, 5}}},
      // No predecessor of the second order's place holds the head: the nearest earlier one does.
      {"head found further up", {50, 3, 20, 30}, {40, 20, 30},
       {{40, 2}, {3, 4}, {20, 0}, {30, 0}}},
      {"one order partly filled", {100}, {60, 5, 7}, {{60, 2}, {5, 5}, {7, 5}}},
      {"one order untouched", {100}, {100, 8}, {{100, 0}, {8, 5}}},
      // Resets: every current order unchanged.
      {"one order grown", {50}, {60, 5}, {{60, 0}, {5, 0}}},
      {"nothing matches", {10, 20, 30}, {5, 99}, {{5, 0}, {99, 0}}},
      {"price moved", {10, 20, 30}, {20, 30}, {{20, 0}, {30, 0}}, 10.01f},
      {"previous empty", {}, {7, 8}, {{7, 0}, {8, 0}}},
  };
  for (int side : {0, 1}) {
    for (const Case& c : cases) {
      const BestOrderQueue prev = Side(side, 10.0f, c.prev), cur = Side(side, c.curPrice, c.cur);
      QueueShownSide shown;
      ClassifyQueueSide(cur, prev, side, TRUE, &shown);
      EXPECT_EQ(Show(c.want), Show(Entries(shown))) << c.what << " side " << side;
      EXPECT_FLOAT_EQ(c.curPrice, shown.price) << c.what;
    }
  }
}

TEST(QueueMarks, SameQueueKeepsMarksAndAnotherSecurityResets) {
  const BestOrderQueue a = Side(0, 10.0f, {10, 20, 30, 40}), b = Side(0, 10.0f, {15, 30, 40, 50});
  QueueShownSide shown;
  ClassifyQueueSide(b, a, 0, TRUE, &shown);
  const std::vector<Entry> marked = Entries(shown);
  ASSERT_EQ(5u, marked.size());
  ClassifyQueueSide(b, b, 0, TRUE, &shown);   // the same queue again
  EXPECT_EQ(Show(marked), Show(Entries(shown)));
  ClassifyQueueSide(b, a, 0, FALSE, &shown);   // first classification of a security
  EXPECT_EQ(Show({{15, 0}, {30, 0}, {40, 0}, {50, 0}}), Show(Entries(shown)));
  // Fifty orders of a longer queue, all new behind a matched head: at most 101 entries shown.
  std::vector<int> p(50), q(50);
  for (int i = 0; i < 50; ++i) p[(size_t)i] = 1000 + i, q[(size_t)i] = i ? 2000 + i : 1000;
  q[1] = 1001;
  ClassifyQueueSide(Side(0, 10.0f, q, 400), Side(0, 10.0f, p, 400), 0, TRUE, &shown);
  EXPECT_LE(shown.count, kQueueShownMax);
  EXPECT_EQ(50 + 48, shown.count);
}

TEST(QueueMarks, ColumnsAndOrderCount) {
  struct Col {
    int w, columns;
  } cols[] = {{40, 5}, {209, 5}, {252, 6}, {839, 19}, {840, 20}, {2000, 20}};
  for (const Col& c : cols) EXPECT_EQ(c.columns, QueueGridColumns(c.w)) << c.w;
  char t[32];
  FormatQueueCount(t, sizeof t, 999);
  EXPECT_STREQ("999笔", t);
  FormatQueueCount(t, sizeof t, 1000);
  EXPECT_STREQ("1000", t);
  FormatQueueCount(t, sizeof t, 0);
  EXPECT_STREQ("0笔", t);
}

class QueueUnitTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    LoadStore({Stock("000001", "A1", 0, 10)}, {Stock("600000", "A2", 1, 10)});
    // The dark built-in scheme: every state's colour its own.
    savedScheme = g_CurrentScheme;
    GetBuiltinScheme(2, &g_CurrentScheme);
    CopyCurrentSchemeToLive();
    savedSettings = UserSettings;
  }
  void TearDown() override {
    UserSettings = savedSettings;
    g_CurrentScheme = savedScheme;
    CopyCurrentSchemeToLive();
    g_bHostOnline[0] = FALSE;
    g_pHqProtocol = nullptr;
    g_bL2Server = 0;
    g_PredInputs.bShL2Right = 0;
    DataStoreTest::TearDown();
  }
  std::unique_ptr<QUEUE_UNIT> Unit(int w, int h, bool level2 = true) {
    auto u = std::make_unique<QUEUE_UNIT>(TestUnitInfo(0, 3));
    u->UnitProc(kUmSetSecurity, 1, 0);   // 600000
    u->UnitProc(kUmSetRect, 0, w | (h << 16));
    u->m_bL2[0] = level2 ? 1 : 0;
    return u;
  }
  struct Picture {
    CDC dc;
    CBitmap bmp;
    CBitmap* old = nullptr;
    int w = 0, h = 0;
    // Pixels of the rectangle [l, r) x [t, b) other than the sentinel, or of the colour.
    int Count(int l, int t, int r, int b, COLORREF color = CLR_NONE) {
      int n = 0;
      for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
          const COLORREF c = dc.GetPixel(x, y);
          n += color == CLR_NONE ? c != kSentinel : c == color;
        }
      return n;
    }
  };
  static constexpr COLORREF kSentinel = RGB(1, 2, 3);
  ColorScheme savedScheme = {};
  UserSettingsRec savedSettings;
  std::unique_ptr<Picture> Paint(QUEUE_UNIT* u, int w, int h) {
    auto p = std::make_unique<Picture>();
    p->w = w, p->h = h;
    p->dc.CreateCompatibleDC(nullptr);
    p->bmp.CreateCompatibleBitmap(&p->dc, w, h);
    p->old = p->dc.SelectObject(&p->bmp);
    p->dc.FillSolidRect(0, 0, w, h, kSentinel);
    CFont* old = g_DrawToolkit.SelectFont(&p->dc, 3);
    u->PaintTo(&p->dc);
    g_DrawToolkit.RestoreFont(&p->dc, old);
    return p;
  }
};

TEST_F(QueueUnitTest, BlocksRowsAndTheDotsOfALongQueue) {
  // 420 px: ten columns of 41 px; the ask side whole (layout 1) has (300 - 13) / 15 = 19 rows.
  const int w = 420, h = 300;
  auto cellHas = [&](auto* pic, int e) {
    const int x = (e % 10) * (w - 2) / 10 + 1, y = 16 + (e / 10) * 15;
    return pic->Count(x, y, x + 41, y + 15);
  };
  std::vector<int> fifty(50, 1234);
  for (int count : {50, 51}) {
    auto u = Unit(w, h);
    u->layout = 1;
    u->queue = Side(1, 10.5f, fifty, count);
    auto pic = Paint(u.get(), w, h);
    EXPECT_GT(cellHas(pic.get(), 49), 0) << count;
    // The dots follow the fiftieth entry only when more orders wait.
    EXPECT_EQ(count > 50, cellHas(pic.get(), 50) > 0) << count;
    EXPECT_EQ(0, cellHas(pic.get(), 51)) << count;
    // The dotted line under the head line: every third pixel.
    const COLORREF axis = g_DrawToolkit.GetSchemeColor(kSlotAxis);
    EXPECT_EQ(axis, pic->dc.GetPixel(0, 16));
    EXPECT_EQ(axis, pic->dc.GetPixel(3, 16));
    EXPECT_NE(axis, pic->dc.GetPixel(1, 16));
  }
  {
    // Both sides: the ask block on top, the line at h / 2, the bid block from h / 2 + 2.
    auto u = Unit(w, h);
    u->queue = Side(0, 10.4f, {500, 600});
    auto pic = Paint(u.get(), w, h);
    EXPECT_EQ(0, pic->Count(1, 16 + 1, w, 16 + 15));                  // no asks
    EXPECT_GT(pic->Count(1, h / 2 + 2 + 17, w, h / 2 + 2 + 31), 0);   // the bids' first row
    if (QImage* img = pic->dc.QelTargetImage())
      img->save(QString::fromStdString(TestTempBase() + "/queue_both.png"));
  }
  // Too low: nothing below 20 px; a side block below 30 px draws nothing.
  for (int low : {19, 58}) {
    auto u = Unit(w, low);
    u->queue = Side(0, 10.4f, {500, 600});
    auto pic = Paint(u.get(), w, low);
    EXPECT_EQ(low == 58 ? w : 0, pic->Count(0, 0, w, low)) << low;   // only the line across
  }
  // Without the level-2 flag: nothing.
  auto u = Unit(w, h, false);
  u->queue = Side(0, 10.4f, {500, 600});
  auto pic = Paint(u.get(), w, h);
  EXPECT_EQ(0, pic->Count(0, 0, w, h));
}

TEST_F(QueueUnitTest, EntriesInTheColoursOfTheirStates) {
  // Filled, partly filled (bid: up colour), left, new, unchanged in the volume colour or, for a
  // big order (45 lots and more here), the accent colour.
  UserSettings.HligtType = 0;
  UserSettings.HligtNowVol = 45;
  const int w = 210, h = 200;
  auto u = Unit(w, h);
  u->layout = 2;
  u->queue = Side(0, 10.0f, {10, 20, 30, 40, 50});
  Paint(u.get(), w, h);
  u->queue = Side(0, 10.0f, {15, 30, 50, 60, 70});
  auto pic = Paint(u.get(), w, h);
  ASSERT_EQ(Show({{10, 1}, {15, 2}, {30, 0}, {40, 4}, {50, 0}, {60, 5}, {70, 5}}),
            Show(Entries(u->shown[0])));
  for (int a : {kSlotUp, kSlotVolume, kSlotLevel}) {
    EXPECT_NE(kSentinel, g_DrawToolkit.GetSchemeColor(a));
    for (int b : {kSlotUp, kSlotVolume, kSlotLevel})
      if (a != b) EXPECT_NE(g_DrawToolkit.GetSchemeColor(a), g_DrawToolkit.GetSchemeColor(b));
  }
  const COLORREF want[] = {RGB(96, 96, 96), g_DrawToolkit.GetSchemeColor(kSlotUp),
                           g_DrawToolkit.GetSchemeColor(kSlotVolume), RGB(64, 64, 64),
                           g_DrawToolkit.GetAccentColorA(),
                           g_DrawToolkit.GetSchemeColor(kSlotLevel),
                           g_DrawToolkit.GetSchemeColor(kSlotLevel)};
  for (int e = 0; e < 7; ++e) {
    const int x = (e % 5) * (w - 2) / 5 + 1, y = 16 + (e / 5) * 15;
    EXPECT_GT(pic->Count(x, y, x + (w - 2) / 5, y + 15, want[e]), 0) << e;
  }
  if (QImage* img = pic->dc.QelTargetImage())
    img->save(QString::fromStdString(TestTempBase() + "/queue_marks.png"));
}

TEST_F(QueueUnitTest, DoubleClickSwitchesLayouts) {
  auto u = Unit(300, 200);
  auto click = [&](int y) { u->UnitProc(515, 0, 5 | (y << 16)); };
  click(99);
  EXPECT_EQ(1, u->layout);   // upper half: the asks
  click(150);
  EXPECT_EQ(0, u->layout);
  click(100);
  EXPECT_EQ(2, u->layout);   // lower half: the bids
  click(10);
  EXPECT_EQ(0, u->layout);
}

TEST_F(QueueUnitTest, RequestsEverySecondWithLevel2AndTheHost) {
  CHqProtocol proto;
  g_pHqProtocol = &proto;
  g_bHostOnline[0] = TRUE;
  auto u = Unit(300, 200);
  const WORD mine = MakeUnitAnswerKind(3, 0);
  auto requested = [&](UINT msg, WPARAM wp) {
    g_CurRequest.answerKind = 0x7777;
    u->UnitProc(msg, wp, 0);
    return g_CurRequest.answerKind == mine;
  };
  EXPECT_TRUE(requested(kUmTimer, 4372));
  EXPECT_FALSE(requested(kUmTimer, 4371));
  EXPECT_TRUE(requested(kUmRequestData, 0));
  EXPECT_FALSE(requested(kUmRequestData, 1));   // a refresh from the store only
  EXPECT_EQ(0, u->bAnswered);
  u->m_bL2[0] = 0;
  EXPECT_FALSE(requested(kUmTimer, 4372));
  u->m_bL2[0] = 1;
  g_bHostOnline[0] = FALSE;
  EXPECT_FALSE(requested(kUmTimer, 4372));
  // Offline the panel shows the store's last queue.
  BestOrderQueue q = Side(0, 10.0f, {7, 8, 9});
  g_pHqDataMgr->SetOrderQueue(1, 0, &q);
  u->UnitProc(kUmRequestData, 0, 0);
  EXPECT_EQ(3, +u->queue.wBuyOrders);
}

}  // namespace
