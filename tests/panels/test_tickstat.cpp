// The tick-statistics panel: its slices in the four modes, blanked when implausible; the table's
// figures; the modes carried to the next panel; the table from 190 px and the header from 160 px;
// one request a minute, across midnight, and none without the host's capability.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <memory>
#include <string>

#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/fundflow.h"
#include "datastore/marketclock.h"
#include "panels/tickstatunit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "tests/common/testfolders.h"
#include "tests/common/unitinfo.h"
#include "tests/datastore/datastore_fixture.h"
#include "units/unitmsg.h"

namespace {

L2FlowStat Flow() {
  L2FlowStat f = {};
  f.fValue2 = 2e6f;   // volume total
  f.fValue6 = 5000;   // trades
  f.fValue10 = 3e8f;  // amount
  for (int k = 0; k < 16; ++k) {
    f.wCountA[k] = static_cast<WORD>(1000 + 37 * k);
    f.wCountM[k] = static_cast<WORD>(2000 + 11 * k);
    f.wCountB[k] = static_cast<WORD>(3000 + 5 * k);
  }
  return f;
}

TEST(TickStatFigures, SlicesInEveryModeAndBlanking) {
  const L2FlowStat f = Flow();
  auto F = [&f](int k) { return GetFundFlowValue(&f, k); };
  struct Case {
    int volume, all;
    double want[6];
  } cases[] = {
      {1, 1, {F(31) + F(33), F(35), F(37), F(36), F(34), F(30) + F(32)}},
      {1, 0, {F(23) + F(25), F(27), F(29), F(28), F(26), F(22) + F(24)}},
      {0, 1, {F(13) + F(15), F(17), F(19), F(18), F(16), F(12) + F(14)}},
      {0, 0, {F(5) + F(7), F(9), F(11), F(10), F(8), F(4) + F(6)}},
  };
  for (const Case& c : cases) {
    TickStatModes m;
    m.bVolume = c.volume;
    m.bAll = c.all;
    double s[6], total = 0, sum = 0;
    TickStatSlices(f, m, s, &total);
    for (int k = 0; k < 6; ++k) {
      EXPECT_DOUBLE_EQ(c.want[k], s[k]) << c.volume << c.all << k;
      sum += c.want[k];
    }
    EXPECT_DOUBLE_EQ(sum, total);
    // The table's rows: big, medium, small buy, then big, medium, small sell.
    const int sliceOfRow[6] = {5, 4, 3, 0, 1, 2};
    for (int r = 0; r < 6; ++r) EXPECT_DOUBLE_EQ(c.want[sliceOfRow[r]], TickStatRowValue(f, m, r));
  }
  TickStatModes m;
  EXPECT_DOUBLE_EQ([&] { double s = 0; for (int k = 30; k <= 37; ++k) s += F(k); return s; }(),
                   TickStatGrandTotal(f, m));
  m.bAll = 0;
  EXPECT_DOUBLE_EQ(F(20) + F(21), TickStatGrandTotal(f, m));
  m.bVolume = 0;
  EXPECT_DOUBLE_EQ(F(2) + F(3), TickStatGrandTotal(f, m));
  // A negative total makes every slice implausible: all six and the total 0.
  L2FlowStat bad = f;
  bad.fValue2 = -1e6f;
  double s[6], total = 1;
  TickStatSlices(bad, TickStatModes{}, s, &total);
  EXPECT_EQ(0, total);
  for (double v : s) EXPECT_EQ(0, v);
}

TEST(TickStatFigures, FigureTextsAndButtons) {
  struct Case {
    BOOL volume;
    double v;
    const char* text;
  } cases[] = {{TRUE, 99999, "   99999手"},   {TRUE, 100000, "      10万手"},
               {FALSE, 99999, "99999单"},     {FALSE, 123456, "    12.3万单"}};
  for (const Case& c : cases) {
    char t[48];
    FormatTickStatFigure(t, sizeof t, c.volume, c.v);
    EXPECT_STREQ(c.text, t) << c.v;
  }
  EXPECT_EQ(1, TickStatButtonAt(1, 1));
  EXPECT_EQ(1, TickStatButtonAt(18, 18));
  EXPECT_EQ(0, TickStatButtonAt(19, 5));
  EXPECT_EQ(2, TickStatButtonAt(20, 5));
  EXPECT_EQ(3, TickStatButtonAt(75, 5));
  EXPECT_EQ(0, TickStatButtonAt(76, 5));
  EXPECT_EQ(0, TickStatButtonAt(5, 19));
  EXPECT_EQ(0, TickStatButtonAt(5, 0));
  EXPECT_EQ(59, SecondsOfDaySince(36000, 36059));
  EXPECT_EQ(60, SecondsOfDaySince(86370, 30));   // across midnight
}

long g_nowSeconds = 36000;
void Clock(SYSTEMTIME* t) {
  *t = SYSTEMTIME{};
  t->wYear = 2024;
  t->wMonth = 1;
  t->wDay = 5;
  t->wHour = static_cast<WORD>(g_nowSeconds / 3600);
  t->wMinute = static_cast<WORD>(g_nowSeconds / 60 % 60);
  t->wSecond = static_cast<WORD>(g_nowSeconds % 60);
}

class TickStatUnitTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    LoadStore({Stock("000001", "A1", 0, 10)}, {Stock("600000", "A2", 1, 10)});
    SetLocalTimeSource(&Clock);
    savedModes = g_TickStatModes;
    savedCapable = g_bTickStatCapable;
    g_bTickStatCapable = 1;
  }
  void TearDown() override {
    g_TickStatModes = savedModes;
    g_bTickStatCapable = savedCapable;
    g_bHostOnline[0] = FALSE;
    g_pHqProtocol = nullptr;
    SetLocalTimeSource(nullptr);
    DataStoreTest::TearDown();
  }
  std::unique_ptr<TICKSTAT_UNIT> Unit(int w, int h) {
    auto u = std::make_unique<TICKSTAT_UNIT>(TestUnitInfo(0, 2));
    u->UnitProc(kUmSetSecurity, 1, 0);   // 600000
    u->UnitProc(kUmSetRect, 0, w | (h << 16));
    return u;
  }
  // Paints the unit into a picture first filled with a colour no part of the panel takes.
  struct Picture {
    CDC dc;
    CBitmap bmp;
    CBitmap* old = nullptr;
  };
  static constexpr COLORREF kSentinel = RGB(1, 2, 3);
  std::unique_ptr<Picture> Paint(TICKSTAT_UNIT* u, int w, int h) {
    auto p = std::make_unique<Picture>();
    p->dc.CreateCompatibleDC(nullptr);
    p->bmp.CreateCompatibleBitmap(&p->dc, w, h);
    p->old = p->dc.SelectObject(&p->bmp);
    p->dc.FillSolidRect(0, 0, w, h, kSentinel);
    u->PaintTo(&p->dc);
    return p;
  }
  TickStatModes savedModes;
  int savedCapable = 0;
};

TEST_F(TickStatUnitTest, TableFrom190AndHeaderFrom160) {
  struct Case {
    int w, h;
    bool small, header;
  } cases[] = {{200, 189, true, true}, {200, 190, false, true}, {159, 300, false, false},
               {160, 300, false, true}};
  for (const Case& c : cases) {
    auto u = Unit(c.w, c.h);
    u->stat = Flow();
    auto pic = Paint(u.get(), c.w, c.h);
    EXPECT_EQ(c.small ? 1 : 0, u->bSmall) << c.h;
    // The big-buy swatch of the table's first row, and the header bar across the top.
    const COLORREF swatch = pic->dc.GetPixel(47, c.h - 114 + 2 + 8);
    EXPECT_EQ(!c.small, swatch == RGB(255, 80, 80)) << c.w << "x" << c.h;
    int painted = 0;
    for (int x = 0; x < c.w; ++x) painted += pic->dc.GetPixel(x, 10) != kSentinel;
    EXPECT_EQ(c.header, painted > c.w / 4) << c.w << "x" << c.h << " " << painted;
  }
  {
    // A picture of the panel in both chart modes, kept with the test's files.
    for (int bars : {0, 1}) {
      auto u = Unit(240, 360);
      u->stat = Flow();
      u->modes.bBars = bars;
      auto pic = Paint(u.get(), 240, 360);
      if (QImage* img = pic->dc.QelTargetImage())
        img->save(QString::fromStdString(TestTempBase() + (bars ? "/tickstat_bars.png" : "/tickstat_pie.png")));
    }
  }
  // Without the host's capability nothing is drawn.
  g_bTickStatCapable = 0;
  auto u = Unit(200, 300);
  u->stat = Flow();
  auto pic = Paint(u.get(), 200, 300);
  EXPECT_EQ(kSentinel, pic->dc.GetPixel(47, 300 - 114 + 10));
  EXPECT_EQ(kSentinel, pic->dc.GetPixel(100, 100));
}

TEST_F(TickStatUnitTest, ModesToggleAndCarryToTheNextPanel) {
  g_TickStatModes = TickStatModes{};
  {
    auto u = Unit(200, 300);
    EXPECT_EQ(0, u->modes.bBars);
    EXPECT_EQ(1, u->modes.bVolume);
    EXPECT_EQ(1, u->modes.bAll);
    u->UnitProc(513, 0, 5 | (5 << 16));     // columns
    u->UnitProc(513, 0, 50 | (5 << 16));    // active trades
    EXPECT_EQ(1, u->modes.bBars);
    EXPECT_EQ(0, u->modes.bAll);
  }
  auto next = Unit(200, 300);
  EXPECT_EQ(1, next->modes.bBars);
  EXPECT_EQ(1, next->modes.bVolume);
  EXPECT_EQ(0, next->modes.bAll);
}

TEST_F(TickStatUnitTest, OneRequestAMinuteAcrossMidnight) {
  CHqProtocol proto;
  g_pHqProtocol = &proto;
  g_bHostOnline[0] = TRUE;
  auto u = Unit(200, 300);
  const WORD mine = MakeUnitAnswerKind(2, 0);
  auto requested = [&](UINT msg) {
    g_CurRequest.answerKind = 0x7777;
    u->UnitProc(msg, 0, 0);
    return g_CurRequest.answerKind == mine;
  };
  // Before the first request the timer asks nothing.
  EXPECT_FALSE(requested(kUmTimer));
  g_nowSeconds = 86370;   // 23:59:30
  EXPECT_TRUE(requested(kUmRequestData));
  EXPECT_EQ(86370, u->lastRequest);
  g_nowSeconds = 29;      // 59 s later, past midnight
  EXPECT_FALSE(requested(kUmTimer));
  g_nowSeconds = 30;
  EXPECT_TRUE(requested(kUmTimer));
  EXPECT_EQ(30, u->lastRequest);
  // Without the capability, or offline, no request.
  g_nowSeconds = 200;
  g_bTickStatCapable = 0;
  EXPECT_FALSE(requested(kUmTimer));
  EXPECT_FALSE(requested(kUmRequestData));
  g_bTickStatCapable = 1;
  g_bHostOnline[0] = FALSE;
  EXPECT_FALSE(requested(kUmRequestData));
  // A new security does not keep the last one's figures.
  u->stat = Flow();
  u->UnitProc(kUmSetSecurity, 0, 0);
  u->UnitProc(kUmRequestData, 0, 0);
  EXPECT_EQ(0, +u->stat.fValue2);   // a packed field, by value
}

}  // namespace
