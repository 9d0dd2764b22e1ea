// The broker-seat unit over a small store with one Hong Kong share: the grid's geometry and what
// does not fit, markers without hit rectangles, the double click's 6044 with the seat number, the
// colours of market-maker and tracked seats, names mode and the names/numbers button.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/settings/colorscheme.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/brokerseats.h"
#include "panels/seatunit.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/unitinfo.h"
#include "tests/datastore/store2_fixture.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {

constexpr UINT kMsgSeatTrack = 6044;

class SeatSink : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgSeatTrack) seats.push_back(static_cast<int>(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<int> seats;
};

class SeatUnitTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    LoadStore({Stock("000001", "A1", 0, 10)}, {Stock("600000", "B1", 1, 10)});
    LoadExtended({{2, 31, "00700", "TENCENT"}});
    const StockInfo* hk = g_pHqDataMgr->FindExtStock(31, "00700");
    ASSERT_NE(nullptr, hk);
    hkIndex = hk->nRow;
    g_BrokerSeats.clear();
    g_BrokerCompanies.clear();
    g_BrokerSeats[1001] = BrokerSeat{1, 7};
    std::snprintf(g_BrokerCompanies[7].shortName, sizeof g_BrokerCompanies[7].shortName, "%s", "GSA");
    std::snprintf(g_BrokerCompanies[7].fullName, sizeof g_BrokerCompanies[7].fullName, "%s", "GS Asia");
    g_bBrokerSeatsLoaded = 1;
    g_nTrackedSeat = 0;
    g_bSeatShowNames = 0;
    ASSERT_TRUE(main.CreateEx(0, RegisterToolkitClass("SeatTestMain"), "main", WS_OVERLAPPEDWINDOW,
                              CRect(0, 0, 400, 400), nullptr, 0));
    app_.m_pMainWnd = &main;
  }
  void TearDown() override {
    app_.m_pMainWnd = nullptr;
    main.DestroyWindow();
    g_BrokerSeats.clear();
    g_BrokerCompanies.clear();
    g_bBrokerSeatsLoaded = 0;
    g_nTrackedSeat = 0;
    g_bSeatShowNames = 0;
    Store2Test::TearDown();
  }
  std::unique_ptr<SEAT_UNIT> Unit(int w, int h) {
    auto u = std::make_unique<SEAT_UNIT>(TestUnitInfo(0, 3));
    u->UnitProc(kUmSetRect, PackUnitPos(10, 20), PackUnitSize(w, h));
    u->UnitProc(kUmSetSecurity, static_cast<WPARAM>(hkIndex), 0);
    return u;
  }
  static void Paint(SEAT_UNIT* u) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, u->GetLocalRect().Width(), u->GetLocalRect().Height());
    CBitmap* old = dc.SelectObject(&bmp);
    u->PaintTo(&dc);
    dc.SelectObject(old);
  }
  static LPARAM At(const RECT& r) { return MAKELPARAM(10 + (r.left + r.right) / 2, 20 + (r.top + r.bottom) / 2); }

  CWinApp app_;
  SeatSink main;
  int hkIndex = -1;
};

TEST(SeatGrid, RowsColumnsAndHalves) {
  struct Case {
    int w, h, rows, columns, columnWidth, mid, lowerFirst;
  } const cases[] = {
      {200, 300, 7, 3, 66, 162, 184},   // half 135
      {51, 300, 7, 1, 51, 162, 184},    // at least one column
      {260, 100, 1, 5, 52, 62, 84},     // half 35: one row
      {260, 60, 0, 5, 52, 42, 64},      // no row fits
  };
  for (const Case& c : cases) {
    const SeatGrid g = SeatGridOf(c.w, c.h);
    EXPECT_EQ(c.rows, g.rows) << c.w << "x" << c.h;
    EXPECT_EQ(c.columns, g.columns) << c.w << "x" << c.h;
    EXPECT_EQ(c.columnWidth, g.columnWidth) << c.w << "x" << c.h;
    EXPECT_EQ(c.mid, g.midLineY) << c.w << "x" << c.h;
    EXPECT_EQ(c.lowerFirst, g.lowerFirstBottom) << c.w << "x" << c.h;
  }
}

TEST_F(SeatUnitTest, CellsThatDoNotFitAndMarkersGetNoHitRectangle) {
  auto u = Unit(200, 300);   // 21 cells a half
  for (int i = 0; i < 25; ++i) u->m_seatsB[i] = wire::MakeSeatEntry(std::to_string(2000 + i).c_str());
  u->m_seatsA[0] = wire::MakeSeatEntry("1001");
  u->m_seatsA[1] = wire::MakeSeatEntry("+1");
  u->m_seatsA[2] = wire::MakeSeatEntry("1002");
  Paint(u.get());
  // Upper half: column by column from y 45.
  EXPECT_EQ(28, u->m_cellRects[40].top);
  EXPECT_EQ(45, u->m_cellRects[40].bottom);
  EXPECT_EQ(66, u->m_cellRects[40 + 7].left);
  for (int i = 21; i < 25; ++i) EXPECT_EQ(0, u->m_cellRects[40 + i].right) << i;
  EXPECT_EQ(184, u->m_cellRects[0].bottom);
  EXPECT_EQ(0, u->m_cellRects[1].right);   // the marker
  EXPECT_EQ(220, u->m_cellRects[2].bottom);

  // A double click on a seat posts 6044 with its number; on the marker or beside nothing.
  u->UnitProc(0x0203, 0, At(u->m_cellRects[2]));
  const RECT marker{0, 185, 66, 202};
  u->UnitProc(0x0203, 0, At(marker));
  u->UnitProc(0x0203, 0, MAKELPARAM(10 + 199, 20 + 299));
  QelTest::Pump();
  EXPECT_EQ(std::vector<int>{1002}, main.seats);
  EXPECT_EQ(-1, u->CellAt(POINT{30, 190}));
  EXPECT_TRUE(u->TipText(1).empty());
  const std::string tip = u->TipText(0);
  EXPECT_EQ(0u, tip.find("1001\r\nGSA\r\nGS Asia\r\n"));
}

TEST_F(SeatUnitTest, ColoursNamesAndTheToggle) {
  auto u = Unit(200, 300);
  // The market-maker list of the extended information: from byte 22, each number followed by ",".
  char* info = reinterpret_cast<char*>(&u->m_extInfo);
  std::strcpy(info + 22, "1001,31002,");
  const wire::DsSeat maker = wire::MakeSeatEntry("1001"), other = wire::MakeSeatEntry("1002");
  const wire::DsSeat partial = wire::MakeSeatEntry("1002"), marker = wire::MakeSeatEntry("-1");
  g_nTrackedSeat = 1001;
  EXPECT_TRUE(u->IsMarketMaker(maker));
  EXPECT_FALSE(u->IsMarketMaker(partial));   // "1002," only inside "31002,"
  EXPECT_EQ(g_DrawToolkit.GetAccentColorA(), u->SeatColor(maker));   // maker before tracked
  g_nTrackedSeat = 1002;
  EXPECT_EQ(GetSchemeColor(kSlotVolume), u->SeatColor(other));
  g_nTrackedSeat = 0;
  EXPECT_EQ(GetSchemeColor(kSlotChartText), u->SeatColor(other));
  EXPECT_EQ(GetSchemeColor(kSlotUp), u->SeatColor(marker));

  // Names mode: a known seat shows its short name, an unknown one its number.
  bool isName = false;
  EXPECT_EQ("1001", u->ShownText(maker, &isName));
  g_bSeatShowNames = 1;
  EXPECT_EQ("GSA", u->ShownText(maker, &isName));
  EXPECT_TRUE(isName);
  EXPECT_EQ("1002", u->ShownText(other, &isName));
  EXPECT_FALSE(isName);

  // The button between the prices toggles the choice.
  Paint(u.get());
  ASSERT_GT(u->m_toggleRect.right, u->m_toggleRect.left);
  EXPECT_EQ(21, u->m_toggleRect.bottom);
  u->UnitProc(0x0201, 0, At(u->m_toggleRect));
  EXPECT_EQ(0, g_bSeatShowNames);
}

}  // namespace
