// The intraday chart painted on images and driven by keys and mouse: the layout of the areas, the
// size guard, the layout button's text, the grid interval and percentage labels, the volume bars
// of market 74, the title line's rules, the XOR cross-hair restoring the picture, the keyboard
// cursor's wrap, the day commands, the interval selection offline, the breakout-line drags, the
// line orders of the chart-order table and their placing, the zoom drag's menu, the hot spots'
// tips, the context menus and the menu resource, and a fixed day against a stored picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/configreaders.h"
#include "formula/alerts/warnbreak.h"
#include "intraday/chartunits.h"
#include "intraday/zstunit.h"
#include "panels/bulletlist.h"
#include "platform/ctl/menu.h"
#include "platform/sys/module.h"
#include "platform/sys/profile.h"
#include "platform/sys/resource.h"
#include "platform/wnd/wndimpl.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/golden.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"
#include "tests/intraday/zstpictures.h"
#include "tests/intraday/zsttest.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/resimagelists.h"
#include "trade/chartorders.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "units/chartshared.h"
#include "units/comview.h"
#include "units/frameservices.h"
#include "units/padlist.h"
#include "units/unitmsg.h"

namespace {

constexpr int kW = 640, kH = 400;

// The unit on a hand-made security, recording what it posts, shows and says.
class PaintUnit : public ZST_UNIT {
 public:
  PaintUnit(StockInfo* s, int area) : ZST_UNIT(TestUnitInfo(area, 0), false) {
    zt::PlaceSecurity(this, s);
    Place(0, 0, kW, kH);
  }
  void Place(int x, int y, int w, int h) { UnitProc(kUmSetRect, PackUnitPos(x, y), PackUnitSize(w, h)); }
  // n minutes from 09:31 at 10.00, 10.01, ... against a previous close of 10.
  void Fill(int n, float prevClose = 10.0f) {
    std::vector<ZstMinuteRec> m = zt::Minutes(n);
    std::copy(m.begin(), m.end(), m_Minutes.begin());
    m_nMinuteCount = m_nShownMinutes = n;
    m_Quote.fPrevClose = prevClose;
    m_Quote.fNow = m[(size_t)n - 1].fPrice;
    m_Quote.fHigh = m[(size_t)n - 1].fPrice;
    m_Quote.fLow = prevClose;
    CalcAxisCentre();
  }
  // A two-day chart with today's n minutes and an earlier day (01/04) flat at 10.10, average
  // 10.05, its extra series at `extra`, against a previous close of 10.
  void FillEarlierDay(int n, float extra = 0) {
    Fill(n);
    m_bMultiDay = 1;
    m_nPastDays = 1;
    AllocDayBuffers();
    std::vector<ZstMinuteRec> m = zt::Minutes(240, 10.1f);
    for (int i = 0; i < 240; ++i) {
      m[(size_t)i].nMinute = (SHORT)BarIndexToMinute(i, 1, m_SessionTable);
      m[(size_t)i].fPrice = 10.1f;
      m[(size_t)i].fAvgPrice = 10.05f;
      m[(size_t)i].fExtra = extra;
    }
    std::copy(m.begin(), m.end(), Day(0));
    m_fDayPrevClose[0] = 10.0f;
    m_lDayDate[0] = 20240104;
  }
  void PostFrameCommand(UINT c) override { frame.push_back(c); }
  void PostViewCommand(UINT c) override { view.push_back(c); }
  void PostFrameMessage(UINT m, WPARAM w, LPARAM l) override { frameMessages.push_back({m, w, l}); }
  struct Posted {
    UINT message;
    WPARAM w;
    LPARAM l;
    bool operator==(const Posted&) const = default;
  };
  std::vector<Posted> frameMessages;
  UINT ShowMenu(int menu, int sub, CPoint, BOOL toFrame) override {
    menus.push_back({menu, sub});
    menuForFrame.push_back(toFrame);
    return 0;
  }
  void ShowMessage(const char* text, UINT) override { messages.emplace_back(text); }
  void ShowAreaHelp(const char* section, const char* title) override {
    helps.emplace_back(std::string(section) + "|" + title);
  }
  std::vector<std::string> helps;
  std::vector<UINT> frame, view;
  std::vector<std::pair<int, int>> menus;
  std::vector<BOOL> menuForFrame;
  std::vector<std::string> messages;
};

class ZstPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestScheme();
    UserSettings.BoldZSTLine = 0;
    UserSettings.ZSTVolScale = 7;
    UserSettings.DenseZSTAxis = 0;
    UserSettings.ShowAverage = 1;
    UserSettings.DiffVolColor = 0;
    UserSettings.ZSTAxis = 0;
    g_DrawToolkit.CreateSchemeObjects();
    g_ZstShared = ZstSharedState{};
  }
  void TearDown() override {
    g_pfnChartTradeState = nullptr;
    qelwnd::NoteKeyEvent(VK_CONTROL, false);
  }
  StockInfo s_ = zt::Stock("600000", 1);
};

bool Has(const std::vector<std::string>& v, const char* text) {
  return std::find(v.begin(), v.end(), std::string(text)) != v.end();
}

TEST_F(ZstPaint, TheAreasLieWhereTheLayoutPutsThem) {
  // Plot top 20, the time band 18 and the axes 55 / 51 of a full chart; price half, volume a
  // quarter and the lower area under its 20-pixel band for area 3; the auction strip 90 pixels,
  // 45 in a composite view or the history-day dialog.
  UnitSlotTable table;
  struct Case {
    const char* what;
    int area;
    bool composite, dialog;
    int plotLeft, priceBottom, volumeBottom, lowerTop;
  } cases[] = {
      {"area 3", 3, false, false, 55, 20 + 181, 201 + 91, 292 + 20},
      {"auction strip", 4, false, false, 55 + 90, -1, -1, -1},
      {"auction strip in a composite view", 4, true, false, 55 + 45, -1, -1, -1},
      {"auction strip in the dialog", 4, false, true, 55 + 45, -1, -1, -1},
  };
  for (const Case& k : cases) {
    PaintUnit u(&s_, k.area);
    if (k.composite) {
      u.m_pSlots = &table;
      u.m_nLayoutFamily = 1;
    }
    u.m_bHistoryDialog = k.dialog;
    u.Fill(30);
    u.CalcAreaRanges();
    u.ComputeLayout(kW, kH);
    const ZstLayout& L = u.m_Layout;
    EXPECT_EQ(20, L.plotTop) << k.what;
    EXPECT_EQ(kH - 18, L.plotBottom) << k.what;
    EXPECT_EQ(55, L.stripLeft) << k.what;
    EXPECT_EQ(kW - 51, L.plotRight) << k.what;
    EXPECT_EQ(k.plotLeft, L.plotLeft) << k.what;
    if (k.priceBottom >= 0) {
      EXPECT_EQ(k.priceBottom, L.priceBottom) << k.what;   // 20 + 362 x 0.5 rounded
      EXPECT_EQ(k.volumeBottom, L.volumeBottom) << k.what;
      EXPECT_EQ(k.lowerTop, L.lowerTop) << k.what;
      EXPECT_EQ(20 + (201 - 20) / 2, L.centreLine) << k.what;
    }
    EXPECT_DOUBLE_EQ((kW - 51 - k.plotLeft) / 240.0, L.pixelsPerMinute) << k.what;
  }
}

TEST_F(ZstPaint, EveryAreaTypePaintsItsPriceLine) {
  // Every lower area, the small chart styles and an extended security: the price line stands
  // at the last minute's point, and the cross-hair goes on and off again cleanly.
  StockInfo hk = zt::Stock("00700", 31, 2);
  struct Case {
    StockInfo* s;
    int area;
  } cases[] = {{&s_, 0}, {&s_, 1}, {&s_, 2}, {&s_, 3}, {&s_, 4}, {&s_, 5}, {&s_, 6},
               {&s_, 7}, {&s_, 8}, {&s_, 9}, {&s_, 10}, {&s_, 11}, {&s_, 12}, {&s_, 50},
               {&s_, 51}, {&s_, 52}, {&s_, 63}, {&hk, 0}, {&hk, 3}};
  for (const Case& k : cases) {
    PaintUnit u(k.s, k.area);
    u.Fill(60);
    u.m_nL2Count = 60;
    u.m_nAuxCount = 60;
    u.m_nAuctionCount = 5;
    Canvas c(kW, kH);
    u.PaintPicture(&c.dc);
    const ZstLayout& L = u.m_Layout;
    const QImage before = c.img.copy();
    // The middle of the segment from minute 58 to 59, where nothing else is drawn over it.
    const int x0 = u.MinuteToPlotX(u.m_Minutes[58].nMinute, -1), x1 = u.MinuteToPlotX(u.m_Minutes[59].nMinute, -1);
    const int y0 = u.PriceToPlotY(u.m_Minutes[58].fPrice), y1 = u.PriceToPlotY(u.m_Minutes[59].fPrice);
    int found = 0;
    for (int dy = -1; dy <= 1; ++dy)
      found += c.At(x0, y0 + dy) == g_DrawToolkit.GetPenColor(10) || c.At(x1 - 1, y1 + dy) == g_DrawToolkit.GetPenColor(10);
    EXPECT_GT(found, 0) << k.area << " " << k.s->Code;
    u.DrawCrosshair(&c.dc, (L.plotLeft + L.plotRight) / 2, (L.plotTop + L.priceBottom) / 2, FALSE);
    u.HideCrosshair(&c.dc);
    if (k.area < 50) {
      EXPECT_EQ(before, c.img) << k.area << " " << k.s->Code;
    }
  }
}

TEST_F(ZstPaint, ASmallUnitPaintsOnlyItsLeftLine) {
  for (CSize size : {CSize(kW, 57), CSize(55 + 51 + 19, kH)}) {
    PaintUnit u(&s_, 0);
    u.Place(0, 0, size.cx, size.cy);
    u.Fill(30);
    Canvas c(size.cx, size.cy);
    u.PaintPicture(&c.dc);
    EXPECT_EQ(QRect(0, 0, 1, size.cy), c.Ink(kTestBack)) << size.cx << "x" << size.cy;
  }
}

TEST_F(ZstPaint, TheLayoutButtonReadsOperationsOnAHistoryChart) {
  // The text at the right of the time band, compared with the Part's text drawn there by itself.
  for (LONG day : {0L, 20240103L}) {
    PaintUnit u(&s_, 0);
    u.m_lShownDay = day;
    u.Fill(30);
    Canvas c(kW, kH);
    u.PaintPicture(&c.dc);
    const CRect b = u.m_HotSpots[kZstHotLayout];
    ASSERT_EQ(CRect(kW - 51 + 11, kH - 17, kW - 51 + 30, kH + 2), b);
    Canvas want(kW, kH);
    CFont* old = g_DrawToolkit.SelectFont(&want.dc, 1);
    want.dc.SetBkMode(TRANSPARENT);
    g_DrawToolkit.TextOutF(&want.dc, b.left, b.top, g_DrawToolkit.GetSchemeColor(9), "%s",
                           ToTradStr(day ? "操作" : "布局"));
    g_DrawToolkit.RestoreFont(&want.dc, old);
    int ink = 0, differ = 0;
    for (int y = b.top; y < kH; ++y)
      for (int x = b.left; x < b.right; ++x) {
        ink += want.At(x, y) != kTestBack;
        differ += want.At(x, y) != c.At(x, y);
      }
    EXPECT_GT(ink, 10) << day;
    EXPECT_EQ(0, differ) << day;
  }
}

TEST_F(ZstPaint, GridIntervalAndPercentLabels) {
  struct Interval {
    int total;
    bool small;
    int want;
  } intervals[] = {{240, false, 30}, {479, false, 30}, {480, false, 60}, {959, false, 60},
                   {960, false, 120}, {240, true, 60}, {480, true, 120}, {2400, true, 240}};
  for (const Interval& k : intervals)
    EXPECT_EQ(k.want, ZstGridInterval(k.total, k.small)) << k.total << " " << k.small;
  struct Percent {
    double value;
    const char* text;
  } percents[] = {{9.99, "  9.99%"}, {-100.0, "100.00%"}, {100.25, " 100.2%"},
                  {999.94, " 999.9%"}, {1000.5, "  1000%"}, {-12345.6, " 12346%"}};
  for (const Percent& k : percents) EXPECT_EQ(k.text, FormatZstPercent(k.value)) << k.value;
}

TEST_F(ZstPaint, MapsFollowTheFlipAndTheSessions) {
  PaintUnit u(&s_, 0);
  u.Fill(30);
  u.CalcAreaRanges();
  u.ComputeLayout(kW, kH);
  const ZstLayout& L = u.m_Layout;
  // 09:30 lies at the plot's left (clamped to the first minute), 11:30 and 13:00 at the middle,
  // 15:00 at the right.
  const int w = L.plotRight - L.plotLeft;
  EXPECT_EQ(L.plotLeft + w * 1 / 240, u.MinuteToPlotX(570, -1));
  EXPECT_EQ(L.plotLeft + w * 120 / 240, u.MinuteToPlotX(690, -1));
  EXPECT_EQ(L.plotLeft + w * 120 / 240, u.MinuteToPlotX(780, -1));
  EXPECT_EQ(L.plotRight, u.MinuteToPlotX(900, -1));
  // x back to a clock minute counts one minute less than the position (13:00 is position 121).
  EXPECT_EQ(780, u.XToClockMinute(L.plotLeft + 121 * L.pixelsPerMinute));
  EXPECT_EQ(781, u.XToClockMinute(L.plotLeft + 122 * L.pixelsPerMinute));
  EXPECT_EQ(689, u.XToClockMinute(L.plotLeft + 120 * L.pixelsPerMinute));
  EXPECT_EQ(900, u.XToClockMinute(L.plotRight + 50));
  // The centre price on the centre line; higher prices higher, lower when flipped.
  EXPECT_EQ(L.centreLine, u.PriceToPlotY(u.m_dCentrePrice));
  const double up = u.m_dCentrePrice + u.m_Ranges.halfRange / 2;
  EXPECT_LT(u.PriceToPlotY(up), L.centreLine);
  g_ZstShared.bFlip = 1;
  EXPECT_GT(u.PriceToPlotY(up), L.centreLine);
  EXPECT_NEAR(up, u.PlotYToPrice(u.PriceToPlotY(up)), u.m_Ranges.halfRange / 50);
}

TEST_F(ZstPaint, Market74HasNoVolumeBarsForItsLastTwoMinutes) {
  StockInfo us = zt::Stock("AAPL", 74);
  for (int market : {1, 74}) {
    StockInfo* s = market == 74 ? &us : &s_;
    PaintUnit u(s, 0);
    u.m_bExtSecurity = 0;   // the home sessions, so both charts share their x
    u.m_nMarket = (short)market;
    u.m_nSessionMinutes = 240;
    u.Fill(240);
    Canvas c(kW, kH);
    u.PaintPicture(&c.dc);
    const ZstLayout& L = u.m_Layout;
    ASSERT_GT(L.volumeBottom, L.priceBottom);
    const COLORREF bar = g_DrawToolkit.GetPenColor(8);
    auto barAt = [&](int i) {
      int x = u.MinuteToPlotX(u.m_Minutes[i].nMinute, -1);
      if (i == 239) x = u.MinuteToPlotX(u.m_Minutes[i].nMinute, -1);
      return c.At(x, L.volumeBottom - 1) == bar;
    };
    EXPECT_TRUE(barAt(100)) << market;
    EXPECT_EQ(market != 74, barAt(238)) << market;
  }
}

TEST_F(ZstPaint, TitleItemsFollowTheRoomAndTheOrderCount) {
  // Items 6 to 12 need more than 200 pixels before the right axis.
  PaintUnit wide(&s_, 3);
  wide.Fill(30);
  Canvas c(kW, kH);
  wide.PaintPicture(&c.dc);
  EXPECT_TRUE(Has(wide.m_TitleItems, "分时"));
  EXPECT_TRUE(Has(wide.m_TitleItems, "均线"));
  EXPECT_TRUE(Has(wide.m_TitleItems, "买卖力道"));
  // The volume legend: 成交量 for a share, 成交额(千) once the unit base says amounts in thousands.
  EXPECT_TRUE(Has(wide.m_TitleItems, "成交量"));
  wide.m_bAmountThousands = 1;
  wide.PaintPicture(&c.dc);
  EXPECT_TRUE(Has(wide.m_TitleItems, "成交额(千)"));
  EXPECT_FALSE(Has(wide.m_TitleItems, "成交量"));
  PaintUnit narrow(&s_, 3);
  narrow.Place(0, 0, 300, kH);
  narrow.Fill(30);
  Canvas n(300, kH);
  narrow.PaintPicture(&n.dc);
  EXPECT_TRUE(Has(narrow.m_TitleItems, "分时"));
  EXPECT_FALSE(Has(narrow.m_TitleItems, "均线"));
  EXPECT_FALSE(Has(narrow.m_TitleItems, "买卖力道"));

  // 3000 order marks on a chart that trades: the note, and the order icons switched off; without
  // the trading module's chart state nothing is said.
  UserSettings.ShowBSToken = 1;
  PaintUnit t(&s_, 0);
  t.Fill(30);
  t.m_Orders.resize(3000);
  t.PaintPicture(&c.dc);
  EXPECT_FALSE(Has(t.m_TitleItems, kZstTooManyOrdersText));
  EXPECT_EQ(1, UserSettings.ShowBSToken);
  g_pfnChartTradeState = [](const StockInfo*) { return 1; };
  t.PaintPicture(&c.dc);
  EXPECT_TRUE(Has(t.m_TitleItems, kZstTooManyOrdersText));
  EXPECT_EQ(0, UserSettings.ShowBSToken);
  UserSettings.ShowBSToken = 1;
  t.m_Orders.resize(501);
  t.PaintPicture(&c.dc);
  EXPECT_TRUE(Has(t.m_TitleItems, kZstManyOrdersText));
  EXPECT_EQ(1, UserSettings.ShowBSToken);
}

TEST_F(ZstPaint, TitleButtonsAndTheSectorPage) {
  // A share has the statistics button; a click on it asks the main frame for command 919.
  PaintUnit u(&s_, 0);
  u.Fill(30);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  const CRect stat = u.m_HotSpots[kZstHotStat];
  ASSERT_EQ(CRect(kW - 51 - 16 - 35, 2, kW - 51 - 15, 18), stat);
  u.UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(stat.CenterPoint().x, stat.CenterPoint().y));
  EXPECT_EQ((std::vector<UINT>{919}), u.frame);
  // An index has none.
  StockInfo idx = zt::Stock("000300", 1);
  PaintUnit i(&idx, 0);
  i.Fill(30, 3000.0f);
  i.PaintPicture(&c.dc);
  EXPECT_TRUE(i.m_HotSpots[kZstHotStat].IsRectEmpty());
  // Nor has a share the unit base marks as having no intraday chart.
  PaintUnit none(&s_, 0);
  none.Fill(30);
  none.m_bNoIntraday = 1;
  none.PaintPicture(&c.dc);
  EXPECT_TRUE(none.m_HotSpots[kZstHotStat].IsRectEmpty());
  // Area 3's band: the display-mode switch toggles the ratio view here and program-wide; the
  // close button returns the chart to area 0.
  PaintUnit a(&s_, 3);
  a.Fill(30);
  a.PaintPicture(&c.dc);
  auto click = [&](const CRect& r) {
    ASSERT_FALSE(r.IsRectEmpty());
    a.UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
  };
  click(a.m_HotSpots[kZstHotDisplayMode]);
  EXPECT_EQ(1, a.m_bRatioMode);
  EXPECT_EQ(1, g_ZstShared.bRatioMode);
  click(a.m_HotSpots[kZstHotCloseLower]);
  EXPECT_EQ(0, a.AreaType());
  // The sector page's address carries the name percent-encoded in both of its places.
  EXPECT_EQ("http://calc/site/f11/zs_bkhy.html?name=A%26B%3DC%20%B0%E5&flag=1&ispc=1"
            "&qelmyietitle=A%26B%3DC%20%B0%E5&qelmyiewidth=1020&qelmyieheight=700",
            ZstSectorPageUrl("http://calc", "A&B=C \xB0\xE5"));
}

TEST_F(ZstPaint, PageButtonsShareOneSlot) {
  // The slot lies left of 统计 when that button is drawn, else left of the quote toggle; longer
  // labels move its left edge. plot right = 640 - 51 = 589, the toggle (573, 0, 589, 18).
  std::snprintf(g_LCF10Url, sizeof g_LCF10Url, "http://f10");
  std::snprintf(g_HKF11Url, sizeof g_HKF11Url, "http://hk");
  g_HKF10Url[0] = 0;
  g_HasQQMarket = 1;
  StockInfo board = zt::Stock("430001", 35), hk = zt::Stock("00700", 31, 2),
            option = zt::Stock("10000001", 8, 12), arb = zt::Stock("600000", 1);
  struct Case {
    StockInfo* s;
    int arbitrage;
    int spot;
    int wider;
    const char* tip;
    UINT frameCommand;   // 0: nothing posted
  } cases[] = {
      {&board, 0, kZstHotBasicData, 20, "点击查看基本资料", 622},
      {&hk, 0, kZstHotBasicData, 5, "点击查看基本资料", 622},
      {&option, 0, kZstHotOptionBoard, 26, "点击打开期权报价版面", 0},   // 6066 below
      {&arb, 1, kZstHotArbitrage, 0, "点击设置套利参数", 9062},
  };
  for (const Case& k : cases) {
    PaintUnit u(k.s, 0);
    u.m_bArbitrage = k.arbitrage;
    u.Fill(30);
    Canvas c(kW, kH);
    u.PaintPicture(&c.dc);
    const CRect stat = u.m_HotSpots[kZstHotStat];
    CRect slot = stat.IsRectEmpty() ? CRect(518, 2, 574, 18)
                                    : CRect(stat.left - 55, stat.top, stat.right - 35, stat.bottom);
    slot.left -= k.wider;
    EXPECT_EQ(slot, u.m_HotSpots[k.spot]) << k.s->Code;
    const CPoint p = u.m_HotSpots[k.spot].CenterPoint();
    u.UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(k.tip, u.m_TipText) << k.s->Code;
    u.UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(k.frameCommand ? std::vector<UINT>{k.frameCommand} : std::vector<UINT>{}, u.frame)
        << k.s->Code;
    if (k.spot == kZstHotOptionBoard) {
      // No layout "期权Ｔ型报价": the main window is asked for the board of this option.
      using Posted = PaintUnit::Posted;
      EXPECT_EQ((std::vector<Posted>{{6066, (WPARAM)u.m_nGpIndex, 0}}), u.frameMessages);
      // With a user layout of that name the main window's 9270 opens it.
      const std::vector<PadInfo> pads = PadList;
      const int sys = PadSysCount, cloud = PadCloudCount;
      PadSysCount = PadCloudCount = 0;
      PadInfo pad{};
      std::snprintf(pad.name, sizeof pad.name, "%s", "期权Ｔ型报价");
      PadList.assign(1, pad);
      u.UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
      EXPECT_EQ((std::vector<UINT>{9270}), u.frame);
      EXPECT_EQ(1u, u.frameMessages.size());
      PadList = pads;
      PadSysCount = sys;
      PadCloudCount = cloud;
    }
    // Not in the history dialog.
    u.m_bHistoryDialog = 1;
    u.PaintPicture(&c.dc);
    EXPECT_TRUE(u.m_HotSpots[k.spot].IsRectEmpty()) << k.s->Code;
  }
  // An arbitrage security with overlays: 删除叠加 in the slot, 套利设置 55 pixels left of it.
  PaintUnit u(&arb, 0);
  u.m_bArbitrage = 1;
  u.m_nOverlays = 1;
  u.Fill(30);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  const CRect del = u.m_HotSpots[kZstHotOverlays];
  ASSERT_FALSE(del.IsRectEmpty());
  EXPECT_EQ(del - CPoint(55, 0), u.m_HotSpots[kZstHotArbitrage]);
  // With the alternative page option a type-2 security's basic data is 647; others keep 622.
  g_ZstShared.bAltBasicPage = 1;
  for (auto [s, command] : {std::pair<StockInfo*, UINT>{&hk, 647}, {&board, 622}}) {
    PaintUnit b(s, 0);
    b.Fill(30);
    b.PaintPicture(&c.dc);
    const CPoint p = b.m_HotSpots[kZstHotBasicData].CenterPoint();
    b.UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(std::vector<UINT>{command}, b.frame) << s->Code;
  }
  g_ZstShared.bAltBasicPage = 0;
  // A graded fund with the graded-fund pages, and a security the unit base gives the warrant
  // analysis: their page buttons, tips and the warrant analysis opened through the frame.
  static std::vector<std::pair<int, int>> funcs;
  funcs.clear();
  SetFrameFuncHook([](int kind, int value) {
    funcs.push_back({kind, value});
    return 1;
  });
  StockInfo graded = zt::Stock("150008", 0);
  struct Page {
    StockInfo* s;
    int graded, warrant, option;
    const char* tip;
  } pages[] = {{&graded, 1, 0, 1, "点击进入分级基金分析界面"},
               {&graded, 1, 0, 0, nullptr},
               {&arb, 0, 1, 0, "点击进入港股权证分析界面(快捷键:QZ)"}};
  for (const Page& k : pages) {
    g_ZstShared.bGradedFundPages = k.option;
    PaintUnit b(k.s, 0);
    b.m_bGradedFund = k.graded;
    b.m_bWarrantAnalysis = k.warrant;
    b.Fill(30);
    b.PaintPicture(&c.dc);
    const CRect spot = b.m_HotSpots[kZstHotPage];
    EXPECT_EQ(k.tip == nullptr, spot.IsRectEmpty()) << k.s->Code;
    if (!k.tip) continue;
    const CPoint p = spot.CenterPoint();
    b.UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(k.tip, b.m_TipText);
    if (k.warrant) {
      b.UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
      EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1107}}), funcs);
    }
  }
  SetFrameFuncHook(nullptr);
  g_ZstShared.bGradedFundPages = 0;
  g_LCF10Url[0] = g_HKF11Url[0] = 0;
  g_HasQQMarket = 0;
}

TEST_F(ZstPaint, TheCrosshairIsDrawnAndErasedInXor) {
  PaintUnit u(&s_, 3);
  u.Fill(120);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  const QImage before = c.img.copy();
  const ZstLayout& L = u.m_Layout;
  u.DrawCrosshair(&c.dc, 200, 100, FALSE);
  const QImage first = c.img.copy();
  EXPECT_NE(before, first);
  // The line shows in the chart text colour where it crosses the background.
  EXPECT_EQ(kTestText, c.At(200, L.plotTop + 3));
  EXPECT_EQ(kTestText, c.At(L.plotLeft + 3, 100));
  // Moving on and back gives the first picture again; hiding it gives the picture without it.
  u.DrawCrosshair(&c.dc, 300, 150, FALSE);
  EXPECT_EQ(kTestText, c.At(300, L.plotTop + 3));
  EXPECT_NE(kTestText, c.At(200, L.plotTop + 3));
  u.DrawCrosshair(&c.dc, 200, 100, FALSE);
  EXPECT_EQ(first, c.img);
  u.HideCrosshair(&c.dc);
  EXPECT_EQ(before, c.img);
}

// The time axis of a home-market chart (area types 5 and 6) records whether it shows the
// crosshair where the data callback reads it once the chart units are installed; another area
// type leaves it.
TEST_F(ZstPaint, AHomeMarketTimeAxisRecordsTheCrosshairForTheDataCallback) {
  InstallChartUnits();
  const int* flag = GetChartSharedRefs().zstCursorOn;
  ASSERT_EQ(&g_ZstShared.bCursorOn, flag);
  for (int area : {5, 6, 3}) {
    SCOPED_TRACE(area);
    g_ZstShared.bCursorOn = 0;
    PaintUnit u(&s_, area);
    u.Fill(120);
    Canvas c(kW, kH);
    u.PaintPicture(&c.dc);
    u.m_bCursorOn = 1;
    u.DrawCrosshair(&c.dc, 200, 100, FALSE);
    EXPECT_EQ(area == 3 ? 0 : 1, *flag);
    u.HideCrosshair(&c.dc);
    EXPECT_EQ(0, *flag);
  }
  SetChartUnitMaker(nullptr);
}

// On the window, a move sends to the screen the two cross-hairs' strips, the readouts and the
// labels that went and came on the time and right axes, not the whole bands under the plot and
// beside it; and what the window shows is what painting the chart with the cursor there shows.
TEST_F(ZstPaint, ACrosshairMoveOnTheWindowShowsOnlyWhatChanged) {
  CWnd view;
  ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), "view", WS_POPUP | WS_VISIBLE, 0, 0, kW, kH,
                            nullptr, nullptr));
  PaintUnit u(&s_, 3);
  u.Fill(120);
  u.m_pView = &view;
  {
    CDC* dc = view.GetDC();
    u.PaintPicture(dc);
    view.ReleaseDC(dc);
  }
  const ZstLayout& L = u.m_Layout;
  const int y = (L.plotTop + L.priceBottom) / 2;
  u.m_bCursorOn = 1;
  u.DrawCrosshair(nullptr, 200, y, FALSE);
  QelTest::LogShownRegion(view.GetSafeHwnd());
  u.DrawCrosshair(nullptr, 260, y + 40, FALSE);
  const QRegion shown = QelTest::TakeShownRegion();
  QelTest::LogShownRegion(nullptr);
  ASSERT_FALSE(shown.isEmpty());
  const QRect timeBand(0, L.plotBottom + 1, kW - u.m_nRightAxis, 17);
  const QRect rightBand(L.plotRight + 1, 0, u.m_nRightAxis - 1, kH - 18);
  auto area = [](const QRegion& r) {
    long long a = 0;
    for (const QRect& q : r) a += (long long)q.width() * q.height();
    return a;
  };
  // The labels are a few dozen pixels wide; the bands are the chart's width and height.
  EXPECT_LT(area(shown & timeBand), area(QRegion(timeBand)) / 4);
  EXPECT_LT(area(shown & rightBand), area(QRegion(rightBand)) / 4);
  // The old time label's place is shown again, the new one is shown.
  EXPECT_TRUE(shown.contains(QPoint(198, L.plotBottom + 8)));
  EXPECT_TRUE(shown.contains(QPoint(258, L.plotBottom + 8)));

  Canvas c(kW, kH);
  PaintUnit ref(&s_, 3);
  ref.Fill(120);
  ref.PaintPicture(&c.dc);
  ref.m_bCursorOn = 1;
  ref.DrawCrosshair(&c.dc, 260, y + 40, FALSE);
  const QImage screen = QelTest::RenderWindow(view.GetSafeHwnd());
  EXPECT_EQ(c.img.copy(timeBand), screen.copy(timeBand));
  EXPECT_EQ(c.img.copy(rightBand), screen.copy(rightBand));
  u.HideCrosshair(nullptr);
  u.m_pView = nullptr;
  view.DestroyWindow();
}

TEST_F(ZstPaint, TheReadoutsFollowTheCursor) {
  // Area 0 has no band for a value line.
  PaintUnit plain(&s_, 0);
  plain.Fill(30);
  Canvas c(kW, kH);
  plain.PaintPicture(&c.dc);
  EXPECT_TRUE(plain.m_LowerTexts.empty());

  // Area 5: the minute's net inflow is written from the second minute on; the last minute's
  // values without a cursor.
  PaintUnit u(&s_, 5);
  u.Fill(30);
  for (int i = 0; i < 30; ++i) u.m_L2[(size_t)i] = L2FlowStat{};
  u.m_nL2Count = 30;
  u.PaintPicture(&c.dc);
  ASSERT_EQ(4u, u.m_LowerTexts.size());
  EXPECT_EQ(0u, u.m_LowerTexts[3].find("分钟内净流入:"));
  const ZstLayout& L = u.m_Layout;
  const int first = u.MinuteToPlotX(571, -1);
  u.DrawCrosshair(&c.dc, first, L.plotTop + 30, FALSE);
  ASSERT_EQ(3u, u.m_LowerTexts.size());
  EXPECT_EQ(0u, u.m_LowerTexts[0].find("累计净流入:"));
  u.DrawCrosshair(&c.dc, u.MinuteToPlotX(575, -1), L.plotTop + 30, FALSE);
  EXPECT_EQ(4u, u.m_LowerTexts.size());

  // The detail column at the cursor: the minute's time and price; a price of 100000 or more
  // shows no decimals.
  PaintUnit big(&s_, 0);
  big.Fill(30, 100000.0f);
  for (int i = 0; i < 30; ++i) big.m_Minutes[(size_t)i].fPrice = 123456.78f;
  big.PaintPicture(&c.dc);
  big.DrawCrosshair(&c.dc, big.MinuteToPlotX(600, -1), big.m_Layout.plotTop + 30, FALSE);
  ASSERT_GE(big.m_DetailRows.size(), 3u);
  EXPECT_EQ("时间 10:00", big.m_DetailRows[0]);   // the cursor on the x of 10:00's record
  EXPECT_EQ("价位 123457", big.m_DetailRows[1]);
}

// Without a left axis its paint only brings the value line up to date, in the band above the
// lower area.
TEST_F(ZstPaint, AChartWithoutLeftAxisRepaintsTheValueLine) {
  PaintUnit u(&s_, 3);
  u.Fill(30);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  ASSERT_FALSE(u.m_LowerTexts.empty());
  const std::vector<std::string> latest = u.m_LowerTexts;
  const ZstLayout& L = u.m_Layout;
  const int x = L.plotLeft + 1, y = L.volumeBottom + 10;
  c.dc.FillSolidRect(x, y, 1, 1, RGB(1, 2, 3));
  u.m_LowerTexts.clear();
  u.m_nLeftAxis = 0;
  u.PaintAxis(&c.dc, 0, 0, 1, FALSE, 0);
  EXPECT_EQ(latest, u.m_LowerTexts);
  EXPECT_NE(RGB(1, 2, 3), c.At(x, y)) << "the band is drawn again";
}

// The single-session view of an extended market shows the session of its clock, also on a day
// the home markets are closed (their current session is then the last); the drawers' span is
// the session the axis shows.
TEST_F(ZstPaint, TheSingleSessionViewFollowsTheMarketsClock) {
  zt::SetClock(20240105, 10, 0);
  const int closed = g_bClosedDay;
  g_bClosedDay = 1;
  StockInfo hk = zt::Stock("00700", 31, 2);
  struct Case {
    StockInfo* s;
    int open, shown, before;
  } cases[] = {{&hk, 570, 150, 0}, {&s_, 780, 120, 120}};
  for (const Case& k : cases) {
    PaintUnit u(k.s, 3);
    const WORD sessions[4][2] = {{570, 720}, {780, 960}, {0, 0}, {0, 0}};
    if (k.s == &hk) {
      std::memcpy(u.m_Sessions, sessions, sizeof sessions);
      u.ResetForSecurity();
    }
    u.m_bWholeDay = 0;
    u.BuildAxisSessions();
    EXPECT_EQ(1, u.m_AxisSessions.count) << k.s->Code;
    EXPECT_EQ(k.open, u.m_AxisSessions.open[0]) << k.s->Code;
    int shown = -1, before = -1;
    u.GetSessionSpan(&shown, &before);
    EXPECT_EQ(k.shown, shown) << k.s->Code;
    EXPECT_EQ(k.before, before) << k.s->Code;
  }
  g_bClosedDay = closed;
  SetLocalTimeSource(nullptr);
}

TEST_F(ZstPaint, AMultiDayChartDrawsTheEarlierDayInItsSlot) {
  PaintUnit u(&s_, 3);
  u.FillEarlierDay(30);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  const ZstLayout& L = u.m_Layout;
  const int w = L.plotRight - L.plotLeft;
  // Today starts half way (D / (D + 1) of the width); the earlier day's flat line at 10.10 runs
  // through the left half in the price pen.
  EXPECT_EQ(L.plotLeft + w / 2 + w / 480, u.MinuteToPlotX(571, -1));
  const int y = u.PriceToPlotY(10.1);
  const COLORREF pen = g_DrawToolkit.GetPenColor(10);
  EXPECT_EQ(pen, c.At(L.plotLeft + w / 4, y));
  // Over the earlier day the value line says nothing and the detail column shows its date.
  u.DrawCrosshair(&c.dc, L.plotLeft + w / 4, y, FALSE);
  EXPECT_TRUE(u.m_LowerTexts.empty());
  ASSERT_FALSE(u.m_DetailRows.empty());
  EXPECT_EQ("日期 01/04", u.m_DetailRows[0]);
  EXPECT_EQ("价位 10.10", u.m_DetailRows[2]);
  // Over today the value line is back; an x past the plot's right clamps to the last minute.
  u.DrawCrosshair(&c.dc, L.plotRight + 400, L.plotTop + 30, FALSE);
  EXPECT_EQ(2u, u.m_LowerTexts.size());
}

// A fund's earlier day draws its IOPV line in pen 12 as today's does.
TEST_F(ZstPaint, AnEarlierDayDrawsItsIopvLine) {
  PaintUnit u(&s_, 3);
  u.m_bIopv = 1;
  u.FillEarlierDay(30, 10.2f);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  const ZstLayout& L = u.m_Layout;
  const int w = L.plotRight - L.plotLeft;
  EXPECT_EQ(g_DrawToolkit.GetPenColor(12), c.At(L.plotLeft + w / 4, u.PriceToPlotY(10.2)));
  // The detail column gives the minute's IOPV and the premium over it.
  u.DrawCrosshair(&c.dc, L.plotLeft + w / 4, u.PriceToPlotY(10.1), FALSE);
  const std::vector<std::string>& rows = u.m_DetailRows;
  for (const char* want : {"IOPV 10.20", "溢折价 -0.10", "溢折率 -0.98%"})
    EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), want)) << want;
  u.m_bIopv = 0;
  u.m_bNavSeries = 1;
  u.DrawCrosshair(&c.dc, L.plotLeft + w / 4, u.PriceToPlotY(10.1), FALSE);
  EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), "时净值 10.2000"));
  EXPECT_EQ(rows.end(), std::find(rows.begin(), rows.end(), "IOPV 10.20"));
  u.m_bIopv = 1;
  u.m_bNavSeries = 0;
  // Without the decoration the line is left off.
  u.m_bDecoration = 0;
  Canvas plain(kW, kH);
  u.PaintPicture(&plain.dc);
  EXPECT_NE(g_DrawToolkit.GetPenColor(12), plain.At(L.plotLeft + w / 4, u.PriceToPlotY(10.2)));
}

// The lower-area drawers of a multi-day chart get a slot for every minute of every day: the
// indicator window's records begin with the earlier days (from slot 0), a drawer of today's
// series alone starts at today's first slot. A one-day chart keeps the day's slots from 0.
TEST_F(ZstPaint, TheLowerDrawersOfAMultiDayChartTakeEveryDaysSlots) {
  const struct {
    int area;
    int pastDays;
    int slotCount, offset;
  } cases[] = {
      {5, 2, 720, 480},
      {10, 1, 480, 240},
      {5, 0, 240, 0},
  };
  for (const auto& k : cases) {
    PaintUnit u(&s_, k.area);
    u.Fill(30);
    if (k.pastDays > 0) {
      u.m_bMultiDay = 1;
      u.m_nPastDays = k.pastDays;
      u.AllocDayBuffers();
    }
    Canvas c(kW, kH);
    u.PaintPicture(&c.dc);
    const CZstOverlay& d = k.area == 5 ? static_cast<const CZstOverlay&>(u.m_Fund) : u.m_BidAsk;
    EXPECT_EQ(k.slotCount, d.m_nSlots) << k.area << " " << k.pastDays;
    EXPECT_EQ(k.offset, d.m_nSlotOffset) << k.area << " " << k.pastDays;
    EXPECT_EQ(0, d.m_nFirst);
  }
  CZstIndexOverlay index;
  PaintUnit u(&s_, 1);
  u.Fill(30);
  u.m_bMultiDay = 1;
  u.m_nPastDays = 2;
  u.AllocDayBuffers();
  u.PlaceDrawerSlots(index, true);
  EXPECT_EQ(720, index.m_nSlots);
  EXPECT_EQ(0, index.m_nSlotOffset);
}

TEST_F(ZstPaint, TheGradientLiesOnlyUnderThePriceLine) {
  UserSettings.ZstGradient = 1;
  PaintUnit u(&s_, 0);
  u.Fill(60);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  UserSettings.ZstGradient = 0;
  const ZstLayout& L = u.m_Layout;
  const int x = u.MinuteToPlotX(u.m_Minutes[40].nMinute, -1) + 1;
  const int y = u.PriceToPlotY(u.m_Minutes[40].fPrice);
  EXPECT_EQ(kTestBack, c.At(x, (L.plotTop + y) / 2));        // above the line: the background
  EXPECT_NE(kTestBack, c.At(x, y + 6));                      // under it: the gradient
  EXPECT_EQ(kTestBack, c.At(u.MinuteToPlotX(u.m_Minutes[59].nMinute, -1) + 20, y + 6));   // after the last minute
}

TEST_F(ZstPaint, TheKeyboardCursorWrapsAtBothEnds) {
  PaintUnit u(&s_, 0);
  u.Fill(30);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  u.MoveCursorByKey(2, 1);   // Home: the first minute
  EXPECT_EQ(1, u.m_nKeyPosition);
  u.MoveCursorByKey(0, 1);   // left from the first wraps to the last
  EXPECT_EQ(30, u.m_nKeyPosition);
  u.MoveCursorByKey(1, 1);   // right from the last wraps to the first
  EXPECT_EQ(1, u.m_nKeyPosition);
  u.MoveCursorByKey(1, 5);
  EXPECT_EQ(6, u.m_nKeyPosition);
  u.MoveCursorByKey(3, 1);   // End
  EXPECT_EQ(30, u.m_nKeyPosition);
}

TEST_F(ZstPaint, DayCommandsStayWithinOneToTenDays) {
  struct Case {
    UINT command;
    int days;
    BOOL multi;
    UINT want;
  } cases[] = {{1175, 1, FALSE, 4871}, {1175, 1, TRUE, 4872}, {1175, 3, TRUE, 4874},
               {1175, 9, TRUE, 4879}, {1175, 12, TRUE, 4879}, {1176, 1, FALSE, 4870},
               {1176, 1, TRUE, 4870}, {1176, 5, TRUE, 4874}, {1176, 0, FALSE, 4870},
               // One day shown with a larger count kept: fewer stays at one day, more shows two.
               {1176, 3, FALSE, 4870}, {1175, 3, FALSE, 4871}};
  for (const Case& k : cases)
    EXPECT_EQ(k.want, ZstDayCommand(k.command, k.days, k.multi)) << k.command << " " << k.days;
  // Ctrl+Down sends 1175, Ctrl+Up 1176: the view gets their day commands; without Ctrl the
  // arrows are the base's.
  PaintUnit u(&s_, 0);
  g_ZstShared.nPastDays = 3;
  g_ZstShared.bMultiDay = 1;
  qelwnd::NoteKeyEvent(VK_CONTROL, true);
  u.UnitProc(kUmKeyDown, VK_DOWN, 0);
  u.UnitProc(kUmKeyDown, VK_UP, 0);
  qelwnd::NoteKeyEvent(VK_CONTROL, false);
  u.UnitProc(kUmKeyDown, VK_DOWN, 0);
  EXPECT_EQ((std::vector<UINT>{4874, 4872}), u.view);
}

TEST_F(ZstPaint, SpaceTwiceOfflineAsksForTheHost) {
  g_bHostOnline[0] = g_bHostOnline[1] = FALSE;
  PaintUnit u(&s_, 0);
  u.Fill(30);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  u.DrawCrosshair(&c.dc, 200, 100, FALSE);
  // The start's dotted line (a dot every 4 pixels, colour 11) over the plot in the picture.
  const COLORREF dot = g_DrawToolkit.GetSchemeColor(11);
  auto dots = [&] {
    int n = 0;
    for (int y = u.m_Layout.plotTop; y <= u.m_Layout.plotBottom; ++y) n += c.At(200, y) == dot;
    return n;
  };
  const int before = dots();
  u.UnitProc(kUmKeyDown, VK_SPACE, 0);
  EXPECT_TRUE(u.messages.empty());
  EXPECT_EQ(200, u.m_nIntervalStart);
  u.PaintPicture(&c.dc);
  EXPECT_GE(dots() - before, (u.m_Layout.plotBottom - u.m_Layout.plotTop) / 4 - 2);
  u.UnitProc(kUmKeyDown, VK_SPACE, 0);
  EXPECT_EQ((std::vector<std::string>{kZstOfflineText}), u.messages);
  EXPECT_EQ(-1, u.m_nIntervalStart);   // cleared: the next press starts anew
  EXPECT_EQ(-1, u.m_nIntervalEnd);
}

TEST_F(ZstPaint, BreakoutLineDragsSetThePriceAndSwapWhenTheyCross) {
  PaintUnit u(&s_, 0);
  u.Place(10, 5, kW, kH);   // view coordinates are the unit's moved by (10, 5)
  u.Fill(30);
  // The break prices come from the security's condition-alert item.
  g_Warn.cond.clear();
  ASSERT_TRUE(SetWarnBreakPrice(g_Warn, nullptr, &s_, 2, 1, 10.20f));
  ASSERT_TRUE(SetWarnBreakPrice(g_Warn, nullptr, &s_, 2, 2, 10.05f));
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  auto drag = [&](const CRect& line, int toY) {
    const int x = line.CenterPoint().x + 10, y = line.CenterPoint().y + 5;
    u.UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
    u.UnitProc(WM_LBUTTONUP, 0, MAKELPARAM(x, toY + 5));
    u.PaintPicture(&c.dc);
  };
  ASSERT_FALSE(u.m_UpperLineRect.IsRectEmpty());
  const int upperY = u.m_UpperLineRect.CenterPoint().y;
  // Four pixels select the line and keep its price.
  drag(u.m_UpperLineRect, upperY + 4);
  EXPECT_FLOAT_EQ(10.20f, u.m_fUpperBreak);
  EXPECT_EQ(1, u.m_nSelectedAlert);
  // Upwards: the price at the mouse.
  const int to = upperY - 20;
  const double want = u.PlotYToPrice(to);
  drag(u.m_UpperLineRect, to);
  EXPECT_NEAR(want, u.m_fUpperBreak, 0.005);   // rounded to 2 decimals by the list
  EXPECT_FLOAT_EQ(10.05f, u.m_fLowerBreak);
  // The upper line dragged below the lower one: the two prices swap.
  const int below = u.PriceToPlotY(10.01);
  const double low = u.PlotYToPrice(below);
  drag(u.m_UpperLineRect, below);
  EXPECT_FLOAT_EQ(10.05f, u.m_fUpperBreak);
  EXPECT_NEAR(low, u.m_fLowerBreak, 0.005);
  // The list holds the swapped pair, rounded to the security's decimals; Delete on the selected
  // lower line clears its price there too.
  ASSERT_EQ(1u, g_Warn.cond.size());
  EXPECT_FLOAT_EQ(10.05f, g_Warn.cond[0].fUpPrice);
  EXPECT_FLOAT_EQ((float)(std::floor(low * 100 + 0.5) / 100), g_Warn.cond[0].fDownPrice);
  u.m_nSelectedAlert = 2;
  u.UnitProc(kUmKeyDown, VK_DELETE, 0);
  EXPECT_FLOAT_EQ(0.0f, g_Warn.cond[0].fDownPrice);
  u.PaintPicture(&c.dc);
  EXPECT_TRUE(u.m_LowerLineRect.IsRectEmpty());
  EXPECT_FLOAT_EQ(10.05f, u.m_fUpperBreak);
  g_Warn.cond.clear();
}

TEST_F(ZstPaint, BreakoutLinesArePlacedFromTheirCommands) {
  g_Warn.cond.clear();
  PaintUnit u(&s_, 0);
  u.Fill(30);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  // 33695: the upper line starts at the day's high; the mouse moves it and a click fixes it.
  u.UnitProc(kUmCommand, 33695, 0);
  EXPECT_EQ(1, u.m_nBreakoutPlacing);
  EXPECT_FLOAT_EQ(u.m_Quote.fHigh, u.m_fUpperBreak);
  const ZstLayout& L = u.m_Layout;
  const int y = L.plotTop + 40;
  u.UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(300, y));
  u.UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(300, y));
  EXPECT_EQ(0, u.m_nBreakoutPlacing);
  EXPECT_EQ(1, u.m_nSelectedAlert);
  ASSERT_EQ(1u, g_Warn.cond.size());
  EXPECT_NEAR(u.PlotYToPrice(y), g_Warn.cond[0].fUpPrice, 0.005);
  // A line order on a share does nothing but repaint; on a futures contract without the
  // futures trading login the unit says so.
  u.UnitProc(kUmCommand, 33697, 0);
  EXPECT_TRUE(u.messages.empty());
  StockInfo fut = zt::Stock("IF2401", 5);
  PaintUnit f(&fut, 0);
  std::snprintf(g_QHShortName, sizeof g_QHShortName, "%s", "期货交易");
  f.UnitProc(kUmCommand, 33698, 0);
  g_QHShortName[0] = 0;
  EXPECT_EQ((std::vector<std::string>{"期货交易未登录，请先登录交易，再进行相关操作！"}), f.messages);
  g_Warn.cond.clear();
}

// The chart-order table emptied of a security's orders when a test ends, and the orders the
// trading module heard of.
struct ChartOrders {
  explicit ChartOrders(std::vector<std::pair<int, const char*>> securities)
      : securities(std::move(securities)) {
    heard().clear();
    g_TradeCallbacks.chartOrder = [](int code, ChartOrderItem* item, int size, const void*) {
      if (code == kChartOrderPlaced && size == (int)sizeof *item)
        heard().push_back({item->dPrice, item->szPrice, item->cStatus});
      return 1;
    };
  }
  ~ChartOrders() {
    g_TradeCallbacks.chartOrder = nullptr;
    for (auto [market, code] : securities)
      while (g_ChartOrderTable.Remove(market, code, 0)) {}
  }
  struct Heard {
    double price;
    std::string text;
    BYTE status;
  };
  static std::vector<Heard>& heard() {
    static std::vector<Heard> items;
    return items;
  }
  std::vector<std::pair<int, const char*>> securities;
};

TEST_F(ZstPaint, LineOrdersAreDrawnOnTheirPricesAndDraggedToANewOne) {
  ChartOrders orders({{1, "600000"}});
  ASSERT_EQ(0, g_ChartOrderTable.Place(1, "600000", kChartOrderBuyOpen, 10.10, 2));
  ASSERT_EQ(1, g_ChartOrderTable.Place(1, "600000", kChartOrderClose, 30.0, 1));   // off the scale
  PaintUnit u(&s_, 0);
  u.Place(10, 5, kW, kH);   // view coordinates are the unit's moved by (10, 5)
  u.Fill(30);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  const ZstLayout& L = u.m_Layout;
  const int y = u.PriceToPlotY(10.10);
  EXPECT_EQ(CRect(L.plotLeft + 1, y - 3, L.plotRight, y + 3), u.m_OrderHits[0]);
  EXPECT_TRUE(u.m_OrderHits[1].IsRectEmpty());
  // Hovering the line shows the hand.
  const CPoint on = u.m_OrderHits[0].CenterPoint();
  u.UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(on.x + 10, on.y + 5));
  EXPECT_EQ(1, u.m_bHandCursor);
  auto drag = [&](int toY) {
    u.UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(on.x + 10, on.y + 5));
    u.UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(on.x + 10, toY + 5));
    u.UnitProc(WM_LBUTTONUP, 0, MAKELPARAM(on.x + 10, toY + 5));
    u.PaintPicture(&c.dc);
  };
  const ChartOrderGroup* g = g_ChartOrderTable.Find(1, "600000");
  ASSERT_NE(nullptr, g);
  // Four pixels select the order and keep its price; the module hears nothing.
  drag(y + 4);
  EXPECT_EQ(0, u.m_nOrderItem);
  EXPECT_DOUBLE_EQ(10.10, +g->items[0].dPrice);
  EXPECT_EQ(2u, ChartOrders::heard().size());
  // Further: the price at the mouse with the security's decimals, told to the module; the last
  // price 10.29 lies above it, so it counts as reached.
  const double want = u.PlotYToPrice(y - 30);
  drag(y - 30);
  EXPECT_NEAR(want, +g->items[0].dPrice, 1e-9);
  ASSERT_EQ(3u, ChartOrders::heard().size());
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", want);
  EXPECT_STREQ(text, g->items[0].szPrice);
  EXPECT_EQ(kChartOrderReached, +g->items[0].cStatus);
  const ChartOrders::Heard told = ChartOrders::heard().back();   // as the module heard it
  EXPECT_NEAR(want, told.price, 1e-9);
  EXPECT_EQ(text, told.text);
  EXPECT_EQ(kChartOrderReached, told.status);
  EXPECT_EQ(y - 30 - 3, u.m_OrderHits[0].top);   // repainted on the new price
  // A past day's chart shows no orders.
  u.m_lShownDay = 20240102;
  u.PaintPicture(&c.dc);
  EXPECT_TRUE(u.m_OrderHits[0].IsRectEmpty());
}

TEST_F(ZstPaint, AnOrderIsReachedWhenTheLastPriceComesWithinItsSlack) {
  PaintUnit u(&s_, 0);
  u.Fill(30);
  u.m_Quote.fNow = 10.0f;
  ChartOrderItem item{};
  const struct {
    double price;
    BYTE status;
  } cases[] = {{9.5, kChartOrderReached}, {10.0, kChartOrderReached}, {10.00008, kChartOrderReached},
               {10.0001, kChartOrderPending}, {10.5, kChartOrderPending}};
  for (const auto& k : cases) {
    item.dPrice = k.price;
    EXPECT_EQ(k.status, u.CheckOrderPrice(item)) << k.price;
  }
}

// The line-order commands with the futures plug-in logged in: the dialog's lots, then the line
// follows the mouse and the button's release places the order there.
class LineOrderUnit : public PaintUnit {
 public:
  using PaintUnit::PaintUnit;
  int RunLineOrderDialog(int kind) override {
    kinds.push_back(kind);
    return lots;
  }
  int lots = 3;
  std::vector<int> kinds;
};

TEST_F(ZstPaint, ALineOrderCommandPlacesTheOrderWhereTheMouseIsReleased) {
  namespace fs = std::filesystem;
  const std::string root = MakeTestRoot("lineorder", {"QHPlugins"});
  ASSERT_FALSE(root.empty());
  fs::copy_file(FUTURES_PLUGIN_PATH, fs::path(root) / "QHPlugins" / "Ebraxon.dll");
  SetModuleHostDirs((root + "/").c_str(), (root + "/").c_str());
  ASSERT_TRUE(StartOptModule(kOptFutures, 0));
  struct Unload {
    std::string root;
    ~Unload() {
      FreeOptModule(kOptFutures);
      SetModuleHostDirs(nullptr, nullptr);
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    }
  } unload{root};
  ChartOrders orders({{5, "IF2401"}});
  StockInfo fut = zt::Stock("IF2401", 5);
  LineOrderUnit u(&fut, 0);
  u.Fill(30);
  u.m_Quote.fNow = 5.0f;   // below every order placed
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  const ZstLayout& L = u.m_Layout;
  // Cancelled: nothing to place.
  u.lots = 0;
  u.UnitProc(kUmCommand, 33699, 0);
  EXPECT_EQ(0, u.m_bOrderPlacing);
  struct Case {
    UINT command;
    int dialogKind;
    BYTE kind;
  } cases[] = {{33697, 1, kChartOrderBuyOpen}, {33698, 2, kChartOrderSellOpen}, {33699, 3, kChartOrderClose}};
  u.lots = 3;
  int placed = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.command);
    u.UnitProc(kUmCommand, k.command, 0);
    EXPECT_EQ(k.dialogKind, u.kinds.back());
    EXPECT_EQ(1, u.m_bOrderPlacing);
    const int y = L.plotTop + 30 + 20 * placed;
    u.UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(300, y));
    u.UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(300, y));   // the press places nothing yet
    EXPECT_EQ(1, u.m_bOrderPlacing);
    u.UnitProc(WM_LBUTTONUP, 0, MAKELPARAM(300, y));
    EXPECT_EQ(0, u.m_bOrderPlacing);
    u.PaintPicture(&c.dc);
    const ChartOrderGroup* g = g_ChartOrderTable.Find(5, "IF2401");
    ASSERT_NE(nullptr, g);
    ASSERT_EQ(++placed, +g->nCount);
    const ChartOrderItem item = g->items[placed - 1];
    EXPECT_EQ(k.kind, item.cKind);
    EXPECT_EQ(3, +item.nQuantity);
    EXPECT_NEAR(u.PlotYToPrice(y), item.dPrice, 1e-9);
    // Above the last price: pending, and the module heard it so.
    EXPECT_EQ(kChartOrderPending, item.cStatus);
    ASSERT_EQ((size_t)placed, ChartOrders::heard().size());
    EXPECT_EQ(kChartOrderPending, ChartOrders::heard().back().status);
    EXPECT_EQ(std::string(item.szPrice), ChartOrders::heard().back().text);
    EXPECT_EQ(placed - 1, u.m_nOrderItem);
    EXPECT_FALSE(u.m_OrderHits[placed - 1].IsRectEmpty());   // drawn at once
  }
  EXPECT_EQ(3u, ChartOrders::heard().size());
  EXPECT_TRUE(u.messages.empty());
}

TEST_F(ZstPaint, AZoomDragOverTenPixelsShowsTheIntervalMenu) {
  for (int dx : {10, 11, -11}) {
    PaintUnit u(&s_, 0);
    u.Fill(30);
    u.UnitProc(WM_RBUTTONDOWN, 0, MAKELPARAM(300, 100));
    u.UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(300 + dx, 140));
    u.UnitProc(WM_RBUTTONUP, 0, MAKELPARAM(300 + dx, 140));
    // Ten pixels or less: the chart's ordinary menu instead.
    const bool zoom = dx > 10 || dx < -10;
    ASSERT_EQ(1u, u.menus.size()) << dx;
    EXPECT_EQ(zoom ? std::make_pair(472, 3) : std::make_pair(455, 7), u.menus[0]) << dx;
    EXPECT_EQ(zoom ? FALSE : TRUE, u.menuForFrame[0]) << dx;
  }
}

TEST_F(ZstPaint, HotSpotsShowTheirTipsAndTheHandCursor) {
  g_Warn.cond.clear();
  ASSERT_TRUE(SetWarnBreakPrice(g_Warn, nullptr, &s_, 2, 1, 10.20f));
  ASSERT_TRUE(SetWarnBreakPrice(g_Warn, nullptr, &s_, 2, 2, 10.05f));
  PaintUnit u(&s_, 3);
  u.Fill(30);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  const ZstLayout& L = u.m_Layout;
  auto hover = [&](CPoint p) {
    u.UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    return u.m_TipText;
  };
  struct Case {
    CPoint at;
    const char* tip;
    int hand;
  } cases[] = {
      {u.m_HotSpots[kZstHotStat].CenterPoint(), "点击进行分时区间统计(Ctrl+W)", 1},
      {u.m_HotSpots[kZstHotCloseLower].CenterPoint(), "关闭子窗口", 1},
      {u.m_HotSpots[kZstHotDisplayMode].CenterPoint(), "切换显示方式,普通方式/比值方式", 1},
      {u.m_HotSpots[kZstHotLayout].CenterPoint(), "点击进行界面操作", 1},
      {u.m_HotSpots[kZstHotAlert].CenterPoint(),
       "Test 条件预警\r\n下破价:10.050 上破价:10.200 涨跌幅预警:0.00%\r\n\r\n点击重新设置该品种的预警条件", 1},
      {CPoint(L.plotRight + 20, L.plotTop + 40), "双击此处可进入分析图", 0},
      {CPoint(L.plotLeft + 30, L.volumeBottom - 5), "", 0},
      {u.m_UpperLineRect.CenterPoint(), "", 1},   // an alert line can be dragged
  };
  for (const Case& k : cases) {
    ASSERT_FALSE(k.at == CPoint(0, 0)) << k.tip;
    EXPECT_EQ(k.tip, hover(k.at)) << k.at.x << "," << k.at.y;
    EXPECT_EQ(k.hand, u.m_bHandCursor) << k.tip;
  }
  // In the history dialog the right of the plot has no note.
  u.m_bHistoryDialog = 1;
  EXPECT_EQ("", hover(CPoint(L.plotRight + 21, L.plotTop + 40)));
  g_Warn.cond.clear();
}

// Tool-bar spots laid over the statistics button are tested before it: a click posts their
// command, hovering shows the hand without a tip; outside them the button acts again.
TEST_F(ZstPaint, TheTitleToolBarSpotsPostTheirCommandsBeforeTheButtons) {
  PaintUnit u(&s_, 3);
  u.Fill(30);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  const CRect stat = u.m_HotSpots[kZstHotStat];
  ASSERT_FALSE(stat.IsRectEmpty());
  const CRect left(stat.left, stat.top, stat.left + 6, stat.bottom);
  const CRect right(stat.right - 6, stat.top, stat.right, stat.bottom);
  struct Case {
    int spot;   // -1: the extra spot
    UINT command;
  } cases[] = {{0, 2301}, {19, 2320}, {-1, 2300}};
  const CPoint q = right.CenterPoint();
  u.UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(q.x, q.y));
  int x = left.left + 1;
  for (const Case& k : cases) {
    for (CRect& r : u.m_ToolBarSpots) r.SetRectEmpty();
    u.m_ToolBarExtra.SetRectEmpty();
    (k.spot < 0 ? u.m_ToolBarExtra : u.m_ToolBarSpots[k.spot]) = left;
    u.frame.clear();
    const CPoint p(x++, left.CenterPoint().y);   // a new point each time: a repeated one is ignored
    u.UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ("", u.m_TipText) << k.command;
    EXPECT_EQ(1, u.m_bHandCursor) << k.command;
    u.UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(std::vector<UINT>{k.command}, u.frame);
  }
  u.frame.clear();
  u.UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(q.x, q.y));
  EXPECT_EQ("点击进行分时区间统计(Ctrl+W)", u.m_TipText);
  u.UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(q.x, q.y));
  EXPECT_EQ(std::vector<UINT>{919}, u.frame);
}

// Ten titles at 10:00 and one at 10:30 make two marks; the first shows eight titles and the
// "more" line, the second its one title; nothing below the icons or with the marks switched off.
TEST_F(ZstPaint, AMineMarkShowsItsTitlesAtMostEight) {
  PaintUnit u(&s_, 3);
  u.Fill(30);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  auto title = [](int hhmmss, const std::string& text) {
    std::vector<BYTE> r(156, 0);
    std::memcpy(r.data() + 14, &hhmmss, 4);
    std::memcpy(r.data() + 18, text.data(), text.size());
    return r;
  };
  u.m_MineTitles.clear();
  std::string first = "实时信息地雷(双击标记进入查看)\n";
  for (int i = 0; i < 10; ++i) {
    const std::string t = "T" + std::to_string(i);
    const auto r = title(100000 + i, t);
    u.m_MineTitles.insert(u.m_MineTitles.end(), r.begin(), r.end());
    if (i < 8) first += (i ? "\r\n" : "") + t;
  }
  first += "\r\n........";
  const auto late = title(103000, std::string(90, 'x'));   // fills its text field to the kind
  u.m_MineTitles.insert(u.m_MineTitles.end(), late.begin(), late.end());
  u.m_nMineTitles = 11;
  u.BuildMineMarks();
  ASSERT_EQ(2, u.m_nMarks);
  const ZstLayout& L = u.m_Layout;
  const BYTE saved = UserSettings.IsTokenShow[1];
  UserSettings.IsTokenShow[1] = 1;
  const int x10 = u.MinuteToPlotX(600, -1), x1030 = u.MinuteToPlotX(630, -1);
  EXPECT_EQ(first, u.MineTipAt(CPoint(x10 + 3, L.plotTop + 10)));
  EXPECT_EQ("实时信息地雷(双击标记进入查看)\n" + std::string(90, 'x'), u.MineTipAt(CPoint(x1030, L.plotTop + 2)));
  EXPECT_EQ("", u.MineTipAt(CPoint(x10 + 3, L.plotTop + 21))) << "below the icon";
  u.UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(x10 + 4, L.plotTop + 11));
  EXPECT_EQ(first, u.m_MarkTipText) << "the hover shows it in the marks' tooltip";
  EXPECT_EQ("", u.m_TipText);
  // The icons lie in the rectangles the tips answer in: two squares for the ten items, one for one.
  const COLORREF icon = RGB(255, 160, 0);
  Canvas shown(kW, kH);
  u.PaintPicture(&shown.dc);
  EXPECT_EQ(icon, shown.At(x10 + 4, L.plotTop + 6));
  EXPECT_EQ(icon, shown.At(x10 + 12, L.plotTop + 14));
  EXPECT_EQ(icon, shown.At(x1030 + 4, L.plotTop + 6));
  EXPECT_NE(icon, shown.At(x1030 + 12, L.plotTop + 14));
  // The stacking option moves a mark of kind 25 down 18 pixels; kind 10 stays.
  u.m_Marks[1].kind = 25;
  u.m_Marks[0].kind = 10;
  g_ZstShared.bStackMines = 1;
  EXPECT_EQ("", u.MineTipAt(CPoint(x1030, L.plotTop + 2)));
  EXPECT_EQ("实时信息地雷(双击标记进入查看)\n" + std::string(90, 'x'), u.MineTipAt(CPoint(x1030, L.plotTop + 2 + 18)));
  EXPECT_EQ(first, u.MineTipAt(CPoint(x10 + 3, L.plotTop + 10)));
  g_ZstShared.bStackMines = 0;
  UserSettings.IsTokenShow[1] = 0;
  Canvas hidden(kW, kH);
  u.PaintPicture(&hidden.dc);
  EXPECT_NE(icon, hidden.At(x10 + 4, L.plotTop + 6));
  EXPECT_EQ("", u.MineTipAt(CPoint(x10 + 3, L.plotTop + 10))) << "marks switched off";
  UserSettings.IsTokenShow[1] = saved;
}

// The quote-information toggle follows its host view's right panel: one square split by a line
// while the panel shows, two overlapping squares while it is hidden (and without a host view).
TEST_F(ZstPaint, TheQuoteInformationToggleFollowsTheHostsPanel) {
  struct HostedUnit : PaintUnit {
    HostedUnit(StockInfo* s, CWnd* host) : PaintUnit(s, 0) { m_pView = host; }
  };
  CComView host;
  const auto draw = [&](CWnd* view, int shown) {
    host.m_bPanelShown = shown;
    HostedUnit u(&s_, view);
    u.Fill(30);
    Canvas c(kW, kH);
    u.PaintPicture(&c.dc);
    const int r = u.m_Layout.plotRight;
    EXPECT_EQ(CRect(r - 16, 0, r + 0, 18), u.m_HotSpots[kZstHotQuoteInfo]);
    // The split line's middle, and the top left corner of the one square.
    const COLORREF line = g_ColorScheme[0].color[1];
    return std::make_pair(c.At(r - 6, 7) == line, c.At(r - 12, 4) == line);
  };
  EXPECT_EQ(std::make_pair(true, true), draw(&host, 1));
  EXPECT_EQ(std::make_pair(false, false), draw(&host, 0));
  EXPECT_EQ(std::make_pair(false, false), draw(nullptr, 1));
}

TEST_F(ZstPaint, TheQuoteBoxStandsOnTheRightAxisUntilADoubleClickClosesIt) {
  PaintUnit u(&s_, 0);
  u.Fill(30);
  Canvas off(kW, kH), on(kW, kH);
  UserSettings.IsTokenShow[13] = 0;
  u.PaintPicture(&off.dc);
  EXPECT_TRUE(u.m_HotSpots[kZstHotQuoteBox].IsRectEmpty());
  UserSettings.IsTokenShow[13] = 1;
  u.PaintPicture(&on.dc);
  const ZstLayout& L = u.m_Layout;
  const CRect box = u.m_HotSpots[kZstHotQuoteBox];
  EXPECT_EQ(CRect(L.plotRight, L.plotTop, kW, L.plotTop + 8 * 16 + 14), box);
  // The box changes pixels on the right axis only, from the top down to its bottom line.
  int inside = 0, outside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (off.At(x, y) != on.At(x, y)) ++(x > L.plotRight && y <= box.bottom ? inside : outside);
  EXPECT_GT(inside, 0);
  EXPECT_EQ(0, outside);
  // Its tip, then a double-click closes it program-wide without leaving the chart.
  const CPoint p = box.CenterPoint();
  u.UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
  EXPECT_EQ("双击此处关闭买卖盘行情", u.m_TipText);
  u.UnitProc(WM_LBUTTONDBLCLK, 0, MAKELPARAM(p.x, p.y));
  EXPECT_EQ(0, UserSettings.IsTokenShow[13]);
  EXPECT_TRUE(u.frame.empty());
  u.PaintPicture(&on.dc);
  EXPECT_TRUE(u.m_HotSpots[kZstHotQuoteBox].IsRectEmpty());
  // An index has no box.
  UserSettings.IsTokenShow[13] = 1;
  StockInfo idx = zt::Stock("000300", 1);
  PaintUnit i(&idx, 0);
  i.Fill(30, 3000.0f);
  i.PaintPicture(&on.dc);
  EXPECT_TRUE(i.m_HotSpots[kZstHotQuoteBox].IsRectEmpty());
  UserSettings.IsTokenShow[13] = 0;
}

TEST_F(ZstPaint, RightClicksAndTheLayoutCornerShowTheirMenus) {
  struct Case {
    int area;
    long day;
    int where;   // 0 in the plot, 1 right of the plot, 2 the indicator window, 3 the layout button
    std::pair<int, int> menu;   // (0, 0): none
    BOOL forFrame;
  } cases[] = {
      {0, 0, 0, {455, 7}, TRUE},   {0, 0, 1, {455, 31}, TRUE}, {1, 0, 2, {455, 30}, FALSE},
      {1, 0, 0, {455, 7}, TRUE},   {50, 0, 0, {455, 21}, TRUE}, {0, 20240105, 0, {0, 0}, FALSE},
      {0, 0, 3, {455, 22}, TRUE},  {0, 20240105, 3, {455, 23}, FALSE},
  };
  for (const Case& k : cases) {
    PaintUnit u(&s_, k.area);
    u.m_lShownDay = k.day;
    u.Fill(30);
    Canvas c(kW, kH);
    u.PaintPicture(&c.dc);
    const ZstLayout& L = u.m_Layout;
    CPoint p(L.plotLeft + 40, L.plotTop + 30);
    if (k.where == 1) p = CPoint(L.plotRight + 20, L.plotTop + 30);
    if (k.where == 2) p = CPoint(L.plotLeft + 40, (L.volumeBottom + L.plotBottom) / 2);
    if (k.where == 3) {
      p = u.m_HotSpots[kZstHotLayout].CenterPoint();
      u.UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
    } else {
      u.UnitProc(WM_RBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
      u.UnitProc(WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
    const char* what = k.where == 3 ? "corner" : "right click";
    if (k.menu.first == 0) {
      EXPECT_TRUE(u.menus.empty()) << k.area << " " << k.day << " " << what;
      continue;
    }
    ASSERT_EQ(1u, u.menus.size()) << k.area << " " << k.day << " " << what;
    EXPECT_EQ(k.menu, u.menus[0]) << k.area << " " << k.day << " " << what;
    EXPECT_EQ(k.forFrame, u.menuForFrame[0]) << k.area << " " << k.day << " " << what;
  }
}

TEST_F(ZstPaint, TheLowerAreaHelpOpensItsSection) {
  for (auto [area, expected] : {std::pair<int, const char*>{5, "ZstZjPower|资金驱动力"},
                                {12, "CancelSum|撤单总计"}}) {
    PaintUnit u(&s_, area);
    u.Fill(30);
    Canvas c(kW, kH);
    u.PaintPicture(&c.dc);
    const CPoint p = u.m_HotSpots[kZstHotLowerHelp].CenterPoint();
    ASSERT_FALSE(u.m_HotSpots[kZstHotLowerHelp].IsRectEmpty()) << area;
    u.UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ((std::vector<std::string>{expected}), u.helps) << area;
  }
}

// The close buttons of the auction strip and of the lower area's band, the band's help button and
// the title's axis-centre switch and alert icon are pictures of the toolkit's image lists, each
// inside the hot spot that answers for it.
TEST_F(ZstPaint, TheButtonsAndTitleIconsArePicturesInTheirHotSpots) {
  HINSTANCE previous = AfxGetResourceHandle();
  ASSERT_TRUE(UseTestResourceLibrary());
  FreeToolkitImageLists();
  auto inside = [](const CRect& picture, const CRect& hot) {
    CRect both;
    return !picture.IsRectEmpty() && both.IntersectRect(picture, hot) && both == picture;
  };
  // The auction strip's close button.
  PaintUnit strip(&s_, 4);
  strip.Fill(30);
  Canvas c(kW, kH);
  strip.PaintPicture(&c.dc);
  const ZstLayout& S = strip.m_Layout;
  ASSERT_TRUE(S.stripShown);
  EXPECT_TRUE(inside(ToolkitPictureAt(c, 3, 15, S.plotLeft - 17, S.plotTop + 2),
                     strip.m_HotSpots[kZstHotCloseLower]));
  // A share without a daily limit, with breakout prices, and area 5 under its band.
  StockInfo n = zt::Stock("600001", 1);
  std::snprintf(n.Name, sizeof n.Name, "NABC");
  g_Warn.cond.clear();
  ASSERT_TRUE(SetWarnBreakPrice(g_Warn, nullptr, &n, 2, 1, 10.20f));
  for (int warn : {0, 1}) {
    UserSettings.TjWarnSwitch = warn;
    PaintUnit u(&n, 5);
    u.Fill(30);
    Canvas p(kW, kH);
    u.PaintPicture(&p.dc);
    const ZstLayout& L = u.m_Layout;
    const int bw = L.plotRight - L.plotLeft;
    const CRect centre = u.m_HotSpots[kZstHotCentre], alert = u.m_HotSpots[kZstHotAlert];
    ASSERT_FALSE(centre.IsRectEmpty());
    ASSERT_FALSE(alert.IsRectEmpty());
    EXPECT_TRUE(inside(ToolkitPictureAt(p, 10, 2, centre.left + 4, 4), centre)) << warn;
    EXPECT_TRUE(inside(ToolkitPictureAt(p, 10, warn ? 1 : 3, alert.left + 4, 4), alert)) << warn;
    EXPECT_TRUE(ToolkitPictureAt(p, 10, warn ? 3 : 1, alert.left + 4, 4).IsRectEmpty()) << warn;
    // The band is copied one pixel right of and below the plot's corner.
    const int bx = L.plotLeft + 1, by = L.volumeBottom + 1;
    EXPECT_TRUE(inside(ToolkitPictureAt(p, 3, 15, bx + bw - 17, by + 2), u.m_HotSpots[kZstHotCloseLower])) << warn;
    EXPECT_TRUE(inside(ToolkitPictureAt(p, 5, 3, bx + bw - 49, by + 2), u.m_HotSpots[kZstHotLowerHelp])) << warn;
  }
  UserSettings.TjWarnSwitch = 0;
  g_Warn.cond.clear();
  FreeToolkitImageLists();
  AfxSetResourceHandle(previous);
}

// The ids of a loaded menu's items in order, a pop-up's items after its own 0.
std::vector<UINT> MenuIds(CMenu* m) {
  std::vector<UINT> ids;
  for (UINT i = 0; i < m->GetMenuItemCount(); ++i) {
    if (CMenu* sub = m->GetSubMenu((int)i)) {
      ids.push_back(0);
      for (UINT id : MenuIds(sub)) ids.push_back(id);
    } else if (UINT id = m->GetMenuItemID((int)i); id != 0) {
      ids.push_back(id);
    }
  }
  return ids;
}

TEST_F(ZstPaint, TheChartMenusHoldTheirItems) {
  static HMODULE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  ASSERT_NE(nullptr, lib);
  HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(lib);
  CMenu m;
  ASSERT_TRUE(m.LoadMenu(455));
  EXPECT_EQ((std::vector<UINT>{33195, 33196, 33197, 33234, 33185}), MenuIds(m.GetSubMenu(31)));
  EXPECT_EQ((std::vector<UINT>{4024, 4023, 4026}), MenuIds(m.GetSubMenu(22)));
  const std::vector<UINT> chart = MenuIds(m.GetSubMenu(7));
  const std::vector<UINT> days{0, 4870, 4871, 4872, 4873, 4874, 4875, 4876, 4877, 4878, 4879};
  EXPECT_NE(chart.end(), std::search(chart.begin(), chart.end(), days.begin(), days.end()));
  EXPECT_EQ(4439u, chart[1]);
  EXPECT_EQ(32794u, chart.back());
  const std::vector<UINT> composite = MenuIds(m.GetSubMenu(11));
  EXPECT_EQ(33187u, composite[0]);
  EXPECT_EQ(composite.end(), std::find(composite.begin(), composite.end(), 917u));
  EXPECT_EQ(33275u, MenuIds(m.GetSubMenu(21))[0]);
  EXPECT_EQ(33233u, MenuIds(m.GetSubMenu(23)).back());
  // The lightning chart's menu: reset, the intraday chart, the days, then the security commands.
  const std::vector<UINT> lightning = MenuIds(m.GetSubMenu(27));
  ASSERT_GE(lightning.size(), 4u);
  EXPECT_EQ((std::vector<UINT>{34501, 34502, 0, 34503}),
            std::vector<UINT>(lightning.begin(), lightning.begin() + 4));
  const std::vector<UINT> security{34512, 559, 34067, 34103, 0, 33788};
  EXPECT_NE(lightning.end(), std::search(lightning.begin(), lightning.end(), security.begin(), security.end()));
  EXPECT_EQ((std::vector<UINT>{5350, 32793, 32792, 32794}),
            std::vector<UINT>(lightning.end() - 4, lightning.end()));
  EXPECT_EQ((std::vector<UINT>{34503, 34504, 34505, 34506, 34507, 34508, 34509, 34510, 34511, 34512}),
            MenuIds(m.GetSubMenu(27)->GetSubMenu(2)));
  // The indicator window's menu gains the three indicator items after its first one, outside the
  // history dialog only.
  for (int dialog : {0, 1}) {
    CMenu fresh;
    ASSERT_TRUE(fresh.LoadMenu(455));
    PaintUnit u(&s_, 1);
    u.m_bHistoryDialog = dialog;
    u.PrepareMenu(455, 30, fresh.GetSubMenu(30));
    const std::vector<UINT> expected =
        dialog ? std::vector<UINT>{35400} : std::vector<UINT>{35400, 33062, 33043, 33255};
    EXPECT_EQ(expected, MenuIds(fresh.GetSubMenu(30))) << dialog;
  }
  // A history date's menu starts with the market review only with the review option.
  for (int review : {0, 1}) {
    CMenu fresh;
    ASSERT_TRUE(fresh.LoadMenu(455));
    PaintUnit u(&s_, 0);
    g_ZstShared.bMarketReview = review;
    const std::vector<UINT> before = MenuIds(fresh.GetSubMenu(23));
    u.PrepareMenu(455, 23, fresh.GetSubMenu(23));
    const std::vector<UINT> after = MenuIds(fresh.GetSubMenu(23));
    EXPECT_EQ(before.size() + (size_t)review, after.size()) << review;
    EXPECT_EQ(review != 0, !after.empty() && after.front() == 9277u) << review;
  }
  g_ZstShared.bMarketReview = 0;
  AfxSetResourceHandle(previous);
}

TEST_F(ZstPaint, AFixedDayMatchesItsPicture) {
  PaintUnit u(&s_, 3);
  u.Fill(180);
  for (int i = 0; i < 180; ++i) {
    ZstMinuteRec& r = u.m_Minutes[(size_t)i];
    r.fPrice = 10.0f + 0.3f * (float)std::sin(i / 17.0) + 0.001f * (float)i;
    r.fAvgPrice = 10.0f + 0.1f * (float)std::sin(i / 40.0);
    r.dwVolume = 100 + (DWORD)((i * 37) % 400);
    r.dwBuyVol = 50 + (DWORD)(i % 90);
    r.dwSellVol = 60 + (DWORD)(i % 70);
  }
  u.m_Quote.fHigh = 10.35f;
  u.m_Quote.fLow = 9.70f;
  u.CalcAxisCentre();
  g_Warn.cond.clear();
  SetWarnBreakPrice(g_Warn, nullptr, &s_, 2, 1, 10.25f);
  Canvas c(kW, kH);
  u.PaintPicture(&c.dc);
  g_Warn.cond.clear();
  EXPECT_TRUE(MatchesGolden(c.img, "intraday/zst_fixed_day.png"));
}

}  // namespace

// Custom web pages outside the vertical bar put their buttons on the left axis: stacked upwards
// from the plot's bottom, as many as fit under the price area, in the style's colours; a click
// posts 2301 + the page's position. Inside the vertical bar, or for a sector index, none.
TEST_F(ZstPaint, CustomPageButtonsStackOnTheLeftAxis) {
  const int savedLinks = g_nWebLinks;
  const int savedColor = UserSettings.CusWebPagShowColor, savedBar = UserSettings.CusWebPageShowInVBar;
  for (int i = 0; i < kMaxWebLinks; ++i) {
    std::snprintf(g_WebLinks[i].name, sizeof g_WebLinks[i].name, "页%d", i);
    std::snprintf(g_WebLinks[i].url, sizeof g_WebLinks[i].url, "http://example.invalid/%d", i);
  }
  UserSettings.CusWebPagShowColor = 2;
  UserSettings.CusWebPageShowInVBar = 0;
  {
    g_nWebLinks = 2;
    PaintUnit u(&s_, 3);
    u.Fill(30);
    Canvas c(kW, kH);
    u.PaintPicture(&c.dc);
    const int bottom = u.m_Layout.plotBottom - 3;
    EXPECT_EQ(CRect(2, bottom - 21, 53, bottom), u.m_ToolBarSpots[0]);
    EXPECT_EQ(CRect(2, bottom - 43, 53, bottom - 22), u.m_ToolBarSpots[1]);
    EXPECT_TRUE(u.m_ToolBarSpots[2].IsRectEmpty());
    EXPECT_EQ(RGB(220, 240, 250), c.At(3, bottom - 20));   // even row
    EXPECT_EQ(RGB(180, 255, 255), c.At(3, bottom - 42));   // odd row
    const CPoint p = u.m_ToolBarSpots[1].CenterPoint();
    u.UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    u.UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(p.x + 1, p.y));
    EXPECT_EQ(1, u.m_bHandCursor);
    u.frame.clear();
    u.UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x + 1, p.y));
    EXPECT_EQ(std::vector<UINT>{2302}, u.frame);
  }
  {
    g_nWebLinks = kMaxWebLinks;   // more than fit
    PaintUnit u(&s_, 3);
    u.Fill(30);
    Canvas c(kW, kH);
    u.PaintPicture(&c.dc);
    const int fit = (u.m_Layout.plotBottom - u.m_Layout.priceBottom) / 22;
    ASSERT_LT(fit, kMaxWebLinks);
    int shown = 0;
    for (const CRect& r : u.m_ToolBarSpots) shown += r.IsRectEmpty() ? 0 : 1;
    EXPECT_EQ(fit, shown);
  }
  StockInfo sector = zt::Stock("880301", 1);
  for (int inBar : {1, 0}) {
    UserSettings.CusWebPageShowInVBar = inBar;
    PaintUnit u(inBar ? &s_ : &sector, 3);
    u.Fill(30);
    Canvas c(kW, kH);
    u.PaintPicture(&c.dc);
    EXPECT_TRUE(u.m_ToolBarSpots[0].IsRectEmpty()) << inBar;
  }
  g_nWebLinks = savedLinks;
  UserSettings.CusWebPagShowColor = savedColor;
  UserSettings.CusWebPageShowInVBar = savedBar;
}

TEST(ZstAxisButtons, ColoursOfTheStyles) {
  struct Case {
    int row, count, style;
    COLORREF c1, c2, text;
  } cases[] = {
      {0, 4, 3, RGB(200, 100, 0), RGB(200, 100, 0), RGB(255, 255, 255)},
      {1, 4, 3, RGB(150, 100, 0), RGB(150, 100, 0), RGB(255, 255, 255)},
      {1, 4, 4, RGB(244, 199, 151), RGB(244, 227, 207), RGB(96, 58, 13)},
      {2, 4, 4, RGB(192, 192, 192), RGB(244, 227, 207), RGB(150, 15, 14)},   // lower half
      {3, 6, 5, RGB(187, 210, 226), RGB(228, 241, 255), RGB(0, 0, 0)},
      {4, 6, 5, RGB(255, 250, 242), RGB(255, 240, 222), RGB(0, 0, 0)},
  };
  for (const Case& k : cases) {
    const AxisButtonColours c = GetAxisButtonColours(k.row, k.count, k.style);
    EXPECT_EQ(k.c1, c.c1) << k.style << " " << k.row;
    EXPECT_EQ(k.c2, c.c2) << k.style << " " << k.row;
    EXPECT_EQ(k.text, c.text) << k.style << " " << k.row;
  }
}

namespace {

// The indicator area's rows: the formula's reference lines inside its range, else the zero line
// with rows above and below it; the axis labels follow them.
TEST_F(ZstPaint, IndicatorAreaRowsFollowTheReferenceLines) {
  PaintUnit u(&s_, 1);
  u.Fill(30);
  const COLORREF dot = g_DrawToolkit.GetSchemeColor(1);
  auto rowY = [&](double v) {
    const ZstLayout& L = u.m_Layout;
    const double mx = u.m_Ranges.windowMax, mn = u.m_Ranges.windowMin;
    return L.plotBottom - (int)((L.plotBottom - L.lowerTop) * (v - mn) / (mx - mn));
  };
  auto dots = [&](const Canvas& c, int y) {
    int n = 0;
    for (int x = u.m_Layout.plotLeft + 1; x < u.m_Layout.plotRight - 1; ++x) n += c.At(x, y) == dot;
    return n;
  };
  Canvas plain(kW, kH);
  u.PaintPicture(&plain.dc);
  ASSERT_LT(u.m_Layout.lowerTop, u.m_Layout.plotBottom);
  ASSERT_DOUBLE_EQ(1.0, u.m_Ranges.windowMax);
  ASSERT_DOUBLE_EQ(-1.0, u.m_Ranges.windowMin);
  const int width = u.m_Layout.plotRight - u.m_Layout.plotLeft;
  EXPECT_GT(dots(plain, rowY(0)), width / 4);
  EXPECT_LT(dots(plain, rowY(0.3)), width / 10);
  // Two reference lines, one outside the range.
  u.m_WindowIndex.m_Info.nRefLineNum = 2;
  u.m_WindowIndex.m_Info.afRefLine[0] = 0.3f;
  u.m_WindowIndex.m_Info.afRefLine[1] = 5.0f;
  Canvas refs(kW, kH);
  u.PaintPicture(&refs.dc);
  EXPECT_GT(dots(refs, rowY(0.3)), width / 4);
  EXPECT_LT(dots(refs, rowY(0)), width / 10);
  // Its label on the left axis, at the line.
  const QRect label(0, rowY(0.3) - 9, u.m_Layout.plotLeft - 1, 12);
  int ink = 0, inkPlain = 0;
  const COLORREF back = g_DrawToolkit.GetSchemeColor(0);
  for (int y = label.top(); y <= label.bottom(); ++y)
    for (int x = label.left(); x <= label.right(); ++x) {
      ink += refs.At(x, y) != back;
      inkPlain += plain.At(x, y) != back;
    }
  EXPECT_GT(ink, inkPlain + 5);
}

}  // namespace

namespace {

// The user.ini options of the intraday charts, and the scrolling comments they govern: kept by the
// first unit of a view unless the option is 2.
TEST_F(ZstPaint, UserIniOptionsAndTheScrollingComments) {
  const ZstSharedState saved = g_ZstShared;
  const UserSettingsRec savedSettings = UserSettings;
  const std::string root = MakeTestRoot("zstoptions", {"K0002"});
  ASSERT_FALSE(root.empty());
  SetTestFolders(root);
  const std::string ini = std::string(g_UserDir) + "user.ini";
  ReadUserIni();
  LoadZstSharedState();
  EXPECT_EQ(0, g_ZstShared.nBulletMode);
  EXPECT_EQ(0, g_ZstShared.bAltBasicPage + g_ZstShared.bStackMines + g_ZstShared.bMarketReview);
  WritePrivateProfileString("Other", "ZstBulletMode", "2", ini.c_str());
  WritePrivateProfileString("Other", "ZstAltBasicPage", "1", ini.c_str());
  WritePrivateProfileString("Other", "ZstStackMines", "1", ini.c_str());
  WritePrivateProfileString("Other", "ZstMarketReview", "1", ini.c_str());
  WritePrivateProfileString("Other", "ZstGradedFundPages", "1", ini.c_str());
  ReadUserIni();
  LoadZstSharedState();
  EXPECT_EQ(2, g_ZstShared.nBulletMode);
  EXPECT_EQ(1, g_ZstShared.bAltBasicPage);
  EXPECT_EQ(1, g_ZstShared.bStackMines);
  EXPECT_EQ(1, g_ZstShared.bMarketReview);
  EXPECT_EQ(1, g_ZstShared.bGradedFundPages);
  WritePrivateProfileString("Other", "ZstBulletMode", "7", ini.c_str());   // out of range: 0
  ReadUserIni();
  LoadZstSharedState();
  EXPECT_EQ(0, g_ZstShared.nBulletMode);

  auto ring = [&](int mode, int slot) {
    g_ZstShared.nBulletMode = mode;   // read when the unit is made
    UnitCreateInfo info = *TestUnitInfo(0, slot);
    ZST_UNIT unit(&info, false);
    zt::PlaceSecurity(&unit, &s_);
    {
      std::lock_guard<std::mutex> hold(g_BulletComments.lock);
      g_BulletComments.security = unit.m_nGpIndex;
      g_BulletComments.comments.assign(kBulletCommentSize, 0);
      const int id = 7;
      std::memcpy(g_BulletComments.comments.data(), &id, 4);
      std::snprintf(g_BulletComments.comments.data() + 87, 20, "%s", "hello");
      g_BulletComments.count = 1;
    }
    unit.UnitProc(2851, 0, 0);
    return unit.m_BulletRing.count;
  };
  EXPECT_EQ(1, ring(0, 0));
  EXPECT_EQ(1, ring(1, 0));
  EXPECT_EQ(0, ring(2, 0));
  EXPECT_EQ(0, ring(0, 1));
  {
    std::lock_guard<std::mutex> hold(g_BulletComments.lock);
    g_BulletComments.security = -1;
    g_BulletComments.comments.clear();
    g_BulletComments.count = 0;
  }
  g_ZstShared = saved;
  UserSettings = savedSettings;
  std::filesystem::remove_all(root);
}

}  // namespace
