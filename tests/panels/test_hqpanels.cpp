// The quote panel's painters over a small store: the home-market values (matched auction price,
// volume ratio, hidden finance codes, earnings label) and the layout's rows and rectangles; the
// index panel's turnover by kind, turnover rate, market front and breadth bands; the large
// header's change decimals, the quota strip, the extended panel's generic layout, and the
// detail panel's limit prices, pivot levels and market statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <memory>

#include "app/settings/usersettings.h"
#include "app/editions.h"
#include "app/rightsrecord.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/sync/dstables.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/basedata/financefields.h"
#include "datastore/classify/sessions.h"
#include "datastore/marketclock.h"
#include "panels/detailunit.h"
#include "options/contracts/optionterms.h"
#include "panels/hqunit.h"
#include "app/settings/brokerpages.h"
#include "platform/ctl/ctlconst.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/wnd.h"
#include "toolkit/ctlcommon.h"
#include "units/frameservices.h"
#include "toolkit/drawtoolkit.h"
#include "tests/common/testfolders.h"
#include "tests/common/unitinfo.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "login/accountkinds.h"
#include "platform/wnd/winapi.h"
#include "tests/datastore/datastore_fixture.h"
#include "tests/datastore/store2_fixture.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "units/unitmsg.h"

namespace {

std::string T(const char* gb) { return ToTradStr(gb); }

void At0940(SYSTEMTIME* t) {
  *t = SYSTEMTIME{};
  t->wYear = 2024;
  t->wMonth = 1;
  t->wDay = 5;
  t->wDayOfWeek = 5;
  t->wHour = 9;
  t->wMinute = 40;
}

class PanelsTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    LoadStore({Stock("000001", "A1", 0), Stock("399001", "I1", 0), Stock("399002", "I2", 0),
               Stock("399003", "I3", 0), Stock("399300", "I4", 0), Stock("101001", "G1", 0)},
              {Stock("600000", "A2", 1), Stock("999999", "I5", 1), Stock("999998", "I6", 1),
               Stock("999997", "I7", 1), Stock("880005", "I8", 1), Stock("880301", "S1", 1), Stock("900901", "B1", 1), Stock("010107", "G2", 1)});
    SetLocalTimeSource(&At0940);
    saved = UserSettings;
    UserSettings.ShowJUNJ = 0;
    UserSettings.PillarBSChart = 0;
    UserSettings.BigHQ = 0;
    UserSettings.ForceUseCSIBond = 1;
    g_szHiddenFinanceCodes[0] = 0;
    closedDay = g_bClosedDay;
    g_bClosedDay = 0;
  }
  void TearDown() override {
    g_bClosedDay = closedDay;
    UserSettings = saved;
    g_szHiddenFinanceCodes[0] = 0;
    g_bHostOnline[0] = FALSE;
    SetLocalTimeSource(nullptr);
    DataStoreTest::TearDown();
  }
  StockInfo* S(const char* code, short market) {
    return g_pHqDataMgr->FindStockByCodeInMarket(code, market);
  }
  int IndexOf(const char* code, short market) {
    return g_pHqDataMgr->GetIndexByCode(S(code, market)->Code, FALSE);
  }
  template <class U, class... A>
  std::unique_ptr<U> UnitOf(const char* code, short market, int w, int h, A... args) {
    auto u = std::make_unique<U>(TestUnitInfo(0, 1), args...);
    u->UnitProc(kUmSetSecurity, (WPARAM)IndexOf(code, market), 0);
    u->UnitProc(kUmSetRect, 0, w | (h << 16));
    return u;
  }
  void Put(const char* code, short market, const CurrQuote& q) {
    g_pHqDataMgr->SetCurrQuote(market, S(code, market)->nRow, &q, nullptr);
  }
  UserSettingsRec saved;
  int closedDay = 0;
};

CurrQuote Traded(float prev, float now) {
  CurrQuote q{};
  q.fPrevClose = prev;
  q.fOpen = q.fHigh = q.fLow = q.fNow = now;
  q.dwVolume = 1000;
  q.fAmount = 1000 * 100 * now;
  for (int i = 0; i < 5; ++i) {
    q.fBuyPrice[i] = now - 0.01f * (i + 1);
    q.fSellPrice[i] = now + 0.01f * (i + 1);
    q.dwBuyVol[i] = 100;
    q.dwSellVol[i] = 50;
  }
  return q;
}

TEST_F(PanelsTest, HomeValuesMatchedAuctionAndVolumeRatio) {
  StockInfo* s = S("600000", 1);
  s->lVolBase = 50;
  auto p = UnitOf<HQ_UNIT>("600000", 1, 200, 500, FALSE);
  SessionTable t;
  GetSessionTable(&t, s);
  const int minute = MinuteToIndex(9 * 60 + 40, t);
  ASSERT_GT(minute, 0);
  // No last price, best bid equal to best ask: the matched price and its volume.
  CurrQuote q{};
  q.fPrevClose = 10.0f;
  q.fBuyPrice[0] = q.fSellPrice[0] = 10.2f;
  q.dwBuyVol[0] = 300;
  q.dwSellVol[0] = 200;
  q.dwVolume = 0;
  p->quote = q;
  p->CalcPanelValues();
  const StockPanelValues& v = p->values;
  EXPECT_FLOAT_EQ(10.2f, v.price);
  EXPECT_NEAR(0.2f, v.change, 1e-5);
  EXPECT_NEAR(2.0f, v.changePct, 1e-4);
  EXPECT_NEAR(300.0 / minute / 50, v.volumeRatio, 1e-6);
  EXPECT_FLOAT_EQ(20.0f, v.bidAskRatio);   // (300 - 200) x 100 / 500
  EXPECT_EQ(100, v.bidAskDiff);
  EXPECT_EQ(1, p->newSecurity);
  // With a last price the volume counts; a bid apart from the ask is no matched price either.
  q.fNow = 10.1f;
  q.dwVolume = 4000;
  p->quote = q;
  p->CalcPanelValues();
  EXPECT_FLOAT_EQ(10.1f, p->values.price);
  EXPECT_NEAR(4000.0 / minute / 50, p->values.volumeRatio, 1e-6);
  EXPECT_EQ(0, p->newSecurity);
  q.fNow = 0;
  q.fSellPrice[0] = 10.21f;
  p->quote = q;
  p->CalcPanelValues();
  EXPECT_FLOAT_EQ(0.0f, p->values.price);
  EXPECT_FLOAT_EQ(0.0f, p->values.change);
}

TEST_F(PanelsTest, HomeEarningsPeAndHiddenFinanceCodes) {
  StockInfo* s = S("600000", 1);
  s->fFinance[kFinZGB] = 10000;   // 10^4 shares
  s->fLTAG = 5000;
  s->fFinance[kFinJLY] = 1500;
  s->fReportMonths = 9;
  auto p = UnitOf<HQ_UNIT>("600000", 1, 200, 500, FALSE);
  p->quote = Traded(10.0f, 10.1f);
  struct Case {
    const char* list;
    bool hidden;
  } cases[] = {{"", false}, {"000001,600000", true}, {"60000,6000001", false}, {"600000", true}};
  for (const Case& k : cases) {
    std::snprintf(g_szHiddenFinanceCodes, sizeof g_szHiddenFinanceCodes, "%s", k.list);
    p->CalcPanelValues();
    PanelPicture pic;
    p->LayoutHomeMarketPanel(nullptr, &pic);
    // Annual earnings 1500 x 12 / 9 / 10000 = 0.2 a share: PE 10.1 / 0.2.
    EXPECT_NEAR(k.hidden ? 0.0 : 50.5, p->values.pe, 1e-3) << k.list;
    EXPECT_EQ(k.hidden ? "--  " : "50.5", pic.ValueOf(T("PE(动)"))) << k.list;
    EXPECT_EQ(k.hidden ? "" : "0.150", pic.ValueOf(T("收益㈢"))) << k.list;   // 1500 / 10000
    EXPECT_EQ(k.hidden ? "" : "0.20%", pic.ValueOf(T("换手"))) << k.list;    // 100 x 1000 / (5000 x 100)
  }
  const struct {
    float months;
    const char* label;
  } labels[] = {{3, "收益㈠"}, {6, "收益㈡"}, {12, "收益㈣"}, {5, "收益"}};
  for (const auto& k : labels) {
    s->fReportMonths = k.months;
    PanelPicture pic;
    p->LayoutHomeMarketPanel(nullptr, &pic);
    EXPECT_NE(nullptr, pic.Find(T(k.label))) << k.months;
  }
}

TEST_F(PanelsTest, HomeLayoutRowsAndRectangles) {
  auto p = UnitOf<HQ_UNIT>("600000", 1, 200, 500, FALSE);
  // Before the first quote only labels: no value right of any label.
  p->quote = CurrQuote{};
  p->quote.fPrevClose = 10.0f;
  p->CalcPanelValues();
  {
    PanelPicture pic;
    p->LayoutHomeMarketPanel(nullptr, &pic);
    EXPECT_EQ(1, p->noData);
    for (const char* l : {"现价", "卖一", "买五", "委比", "外盘"}) EXPECT_EQ("", pic.ValueOf(T(l))) << l;
  }
  p->quote = Traded(10.0f, 10.5f);
  p->quote.fHigh = 11.0f;   // at the limit (10 % of 10.00)
  p->CalcPanelValues();
  PanelPicture pic;
  p->LayoutHomeMarketPanel(nullptr, &pic);
  EXPECT_EQ(0, p->noData);
  // W = 200: value column 1 from 35, 63 wide; rows 19 apart.
  const struct {
    const char* label;
    int x, y;
  } rows[] = {{"委比", 3, 29},  {"委差", 103, 29}, {"卖五", 3, 50},  {"卖一", 3, 126},
              {"买一", 3, 147}, {"买五", 3, 223},  {"现价", 3, 244}, {"今开", 103, 244},
              {"涨幅", 3, 282}, {"总量", 3, 301},  {"外盘", 3, 320}, {"换手", 3, 342}};
  for (const auto& r : rows) {
    const PanelText* t = pic.Find(T(r.label));
    ASSERT_NE(nullptr, t) << r.label;
    EXPECT_EQ(r.x, t->x) << r.label;
    EXPECT_EQ(r.y, t->y) << r.label;
  }
  for (int y : {27, 47, 144, 241, 339, 499}) EXPECT_TRUE(pic.HasLineAt(y)) << y;
  EXPECT_EQ(CRect(3, 52, 98, 66), p->sellRowRects[4]);
  EXPECT_EQ(CRect(3, 128, 98, 142), p->sellRowRects[0]);
  EXPECT_EQ(CRect(3, 149, 98, 163), p->buyRowRects[0]);
  EXPECT_EQ(CRect(35, 244, 98, 260), p->priceRect);
  EXPECT_EQ("10.50", pic.ValueOf(T("现价")));
  EXPECT_EQ("5.00%", pic.ValueOf(T("涨幅")));
  EXPECT_EQ("10.51", pic.ValueOf(T("卖一")));
  ASSERT_EQ(1u, pic.boxes.size());   // the high at the limit-up price is boxed
  EXPECT_EQ(263, pic.boxes[0].top);

  // ShowJUNJ 1: no bid/ask ratio row, the book from y 31, the current volume row.
  UserSettings.ShowJUNJ = 1;
  PanelPicture junj;
  p->LayoutHomeMarketPanel(nullptr, &junj);
  EXPECT_EQ(nullptr, junj.Find(T("委比")));
  EXPECT_EQ(31, junj.Find(T("卖五"))->y);
  EXPECT_NE(nullptr, junj.Find(T("现量")));
  // The pillar book draws neither the ratio row nor the optional rows of ShowJUNJ 1 and 2, but
  // the row of ShowJUNJ 3.
  UserSettings.PillarBSChart = 1;
  for (int j : {1, 2, 3}) {
    UserSettings.ShowJUNJ = j;
    PanelPicture pillar;
    p->LayoutHomeMarketPanel(nullptr, &pillar);
    EXPECT_EQ(nullptr, pillar.Find(T("委比"))) << j;
    EXPECT_EQ(nullptr, pillar.Find(T("现量"))) << j;
    EXPECT_EQ(nullptr, pillar.Find(T("振幅"))) << j;
    EXPECT_EQ(j == 3, pillar.Find(T("资产")) != nullptr) << j;
    EXPECT_EQ(CRect(3, 37, 45, 51), p->sellRowRects[4]) << j;
  }
}

TEST_F(PanelsTest, BondRowsAndTheValuationSwitch) {
  struct Case {
    const char* code;
    short market;
    float extra;
    const char* accrued;
    const char* full;
    const char* yield;
  } cases[] = {
      {"101001", 0, 1.234f, "1.234", "101.734", "3.50"},   // Shenzhen: three decimals, the yield
      {"010107", 1, 1.234f, "1.234", "101.73", nullptr},    // Shanghai: two, no yield row
      {"101001", 0, 0.0f, "", "", ""},                      // no accrued interest: labels only
  };
  for (const Case& k : cases) {
    auto p = UnitOf<HQ_UNIT>(k.code, k.market, 200, 500, FALSE);
    CurrQuote q = Traded(100.0f, 100.5f);
    q.fAvgPrice = k.extra;
    q.wFlags = 350 << 2;
    p->quote = q;
    p->CalcPanelValues();
    PanelPicture pic;
    p->LayoutHomeMarketPanel(nullptr, &pic);
    EXPECT_EQ(k.accrued, pic.ValueOf(T("应计利息"))) << k.code;
    EXPECT_EQ(k.full, pic.ValueOf(T("结算价全价"))) << k.code;
    if (k.yield) EXPECT_EQ(k.yield, pic.ValueOf(T("到期收益率"))) << k.code;
    else EXPECT_EQ(nullptr, pic.Find(T("到期收益率"))) << k.code;
    EXPECT_EQ(std::string::npos, p->TipAt(CPoint(50, 350)).find("中证估值")) << k.code;
  }
  // With a valuation: the valuation view, its switch line in the tip, and the double click in the
  // disclaimer band toggling the view.
  auto p = UnitOf<HQ_UNIT>("101001", 0, 200, 500, FALSE);
  p->quote = Traded(100.0f, 100.5f);
  p->CalcPanelValues();
  p->values.valuationDate = 20240105;
  p->values.valuation = 100.1234f;
  p->values.interest = 1.5f;
  PanelPicture view;
  p->LayoutHomeMarketPanel(nullptr, &view);
  EXPECT_NE(nullptr, view.Find(T("01月05日中证估值100.1234")));
  EXPECT_EQ("1.5000", view.ValueOf(T("利息")));
  EXPECT_NE(std::string::npos, p->TipAt(CPoint(50, 350)).find("双击在交易所数据和中证估值数据间切换"));
  p->UnitProc(515, 0, 50 | (350 << 16));
  EXPECT_EQ(0, UserSettings.ForceUseCSIBond);
  PanelPicture exchange;
  p->LayoutHomeMarketPanel(nullptr, &exchange);
  EXPECT_NE(nullptr, exchange.Find(T("应计利息")));
  p->UnitProc(515, 0, 50 | (200 << 16));   // outside the band: no switch
  EXPECT_EQ(0, UserSettings.ForceUseCSIBond);
}

class IndexPanelTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    auto amount = [](float a, DWORD vol) {
      CurrQuote q{};
      q.fAmount = a;
      q.dwVolume = vol;
      return q;
    };
    CurrQuote sz = amount(0, 0), sh = amount(0, 0);
    sz.fBuyPrice[0] = 1e8f;   // fund
    sz.fBuyPrice[1] = 2e8f;   // bond
    sz.fBuyPrice[2] = 3e8f;   // government bond
    sz.fSellPrice[0] = 4e8f;  // warrant
    sh.fBuyPrice[0] = 10e8f;
    sh.fBuyPrice[2] = 30e8f;
    Put("399001", 0, sz);
    Put("999999", 1, sh);
    Put("399002", 0, amount(50e8f, 30));
    Put("399003", 0, amount(5e8f, 10));
    Put("999998", 1, amount(70e8f, 60));
    CurrQuote totals = amount(7e8f, 20);   // 999997: B shares of Shanghai and the book totals
    totals.fBuyPrice[3] = 500;             // Shenzhen bids of five levels, 10^4 yuan
    totals.fBuyPrice[4] = 400;
    totals.fBuyPrice[0] = 100;
    totals.fBuyPrice[1] = 80;
    totals.fSellPrice[3] = 900;            // Shanghai
    totals.fSellPrice[4] = 1000;
    Put("999997", 1, totals);
  }
};

TEST_F(IndexPanelTest, TurnoverByKindAndTurnoverRateByScope) {
  struct Case {
    const char* code;
    short market;
    float a, gov, fund;
    const char* label;
    const char* turnover;
  } cases[] = {
      {"399001", 0, 50e8f, 3e8f, 1e8f, "深证换手", "0.04%"},    // (30 + 10) / 1000
      {"999999", 1, 70e8f, 30e8f, 10e8f, "上证换手", "0.08%"},  // (60 + 20) / 1000
      {"399300", 0, 120e8f, 33e8f, 11e8f, "市场换手", "0.12%"}, // both exchanges
  };
  for (const Case& k : cases) {
    CurrQuote own{};
    own.fPrevClose = 1000;
    own.fNow = own.fOpen = own.fHigh = own.fLow = 1010;
    own.dwVolume = 5;
    auto p = UnitOf<HQ_UNIT>(k.code, k.market, 200, 600, FALSE);
    p->quote = own;
    p->marketTotals.totalFloatShares = 1000;
    p->CalcPanelValues();
    const IndexPanelValues& v = p->indexValues;
    EXPECT_FLOAT_EQ(k.a, v.amountA) << k.code;
    EXPECT_FLOAT_EQ(k.gov, v.amountGovBond) << k.code;
    EXPECT_FLOAT_EQ(k.fund, v.amountFund) << k.code;
    EXPECT_FLOAT_EQ(10.0f, v.change) << k.code;
    EXPECT_FLOAT_EQ(0.0f, v.amplitudePct) << k.code;
    PanelPicture pic;
    p->LayoutIndexPanel(nullptr, &pic);
    EXPECT_EQ(k.turnover, pic.ValueOf(T(k.label))) << k.code;
    EXPECT_EQ(nullptr, pic.Find(T("其它成交"))) << k.code;
  }
}

TEST_F(IndexPanelTest, TheLargeHeaderLayouts) {
  UserSettings.BigHQ = 1;
  CurrQuote own{};
  own.fPrevClose = 1000;
  own.fNow = own.fOpen = own.fHigh = own.fLow = 1010;
  auto index = UnitOf<HQ_UNIT>("999999", 1, 200, 600, FALSE);
  index->quote = own;
  index->marketTotals.abMarketValue = 2.5e12f;
  index->CalcPanelValues();
  PanelPicture pic;
  index->LayoutIndexPanel(nullptr, &pic);
  for (const char* gone : {"最新指数", "指数涨跌", "指数涨幅"}) EXPECT_EQ(nullptr, pic.Find(T(gone))) << gone;
  EXPECT_NE(nullptr, pic.Find(T("今日开盘")));
  ASSERT_NE(nullptr, pic.Find(T("沪总市值")));
  EXPECT_GE(pic.Find(T("沪总市值"))->y, 64);   // the body below the large header
  EXPECT_NE(nullptr, pic.Find("1010.00"));       // the big price
  // The home-market large layout: asks from y 57 in steps 18, 18, 18, 19, 19, then the bids.
  auto stock = UnitOf<HQ_UNIT>("600000", 1, 200, 600, FALSE);
  stock->quote = Traded(10.0f, 10.5f);
  stock->CalcPanelValues();
  PanelPicture big;
  stock->LayoutHomeMarketPanelLarge(nullptr, &big);
  EXPECT_EQ(57, big.Find(T("卖五"))->y);
  EXPECT_EQ(130, big.Find(T("卖一"))->y);
  EXPECT_EQ(152, big.Find(T("买一"))->y);   // the strip at 149, then 3 px
  EXPECT_EQ(nullptr, big.Find(T("现价")));   // the price is the header's
  EXPECT_NE(nullptr, big.Find("10.50"));
  EXPECT_EQ(CRect(1, 32, 1 + 5 * 7, 48), stock->priceRect);   // "10.50" at 7 px a byte
}

TEST_F(IndexPanelTest, MarketFrontBarsAndTheirDirections) {
  CurrQuote own{};
  own.fPrevClose = 1000;
  own.fNow = 1010;
  auto p = UnitOf<HQ_UNIT>("399001", 0, 200, 600, FALSE);
  p->quote = own;
  p->CalcPanelValues();
  EXPECT_FLOAT_EQ(500.0f, p->indexValues.buyDepthTotal);
  EXPECT_FLOAT_EQ(400.0f, p->indexValues.sellDepthTotal);
  EXPECT_EQ(0, p->depthMemory.buyDir[0]);   // not known yet
  PanelPicture pic;
  p->LayoutIndexPanel(nullptr, &pic);
  EXPECT_EQ(1, p->frontBarShown);
  // Shown: four turnover rows, no warrant row.
  EXPECT_NE(nullptr, pic.Find(T("基金成交")));
  EXPECT_EQ(nullptr, pic.Find(T("权证成交")));
  EXPECT_EQ(CRect(0, 40, 144, 66), p->frontBarRect);   // body at 31, W - 56
  // Its tip: the five-level text (the host grants no whole-book totals here), nothing appended
  // for a one-market index.
  const std::string tip = p->TipAt(CPoint(10, 50), nullptr);
  EXPECT_EQ(0u, tip.find("大盘多空阵线:\r\n绿线表示当前市场的挂五档卖盘总金额,"));
  EXPECT_EQ(std::string::npos, tip.find("跨市场"));
  EXPECT_NE(std::string::npos, FrontBarTipText(true, true).find("挂卖十档"));
  EXPECT_NE(std::string::npos, FrontBarTipText(true, true).find("对于沪深跨市场指数,统计的是沪深两个市场"));
  // Bars: N = min(200 - 59, 150) = 141 over M = 500; bids 141, asks 112 long from x 3.
  auto fillAt = [&](int top, int brush) -> const PanelFill* {
    for (const PanelFill& f : pic.fills)
      if (f.rect.top == top && f.brush == brush) return &f;
    return nullptr;
  };
  ASSERT_NE(nullptr, fillAt(55, 0));
  EXPECT_EQ(144, fillAt(55, 0)->rect.right);
  ASSERT_NE(nullptr, fillAt(40, 4));
  EXPECT_EQ(115, fillAt(40, 4)->rect.right);
  // Rising and falling totals set the directions; a change within 0.0001 keeps them.
  CurrQuote t{};
  g_pHqDataMgr->GetCurrQuote(S("999997", 1), &t, nullptr, nullptr);
  t.fBuyPrice[3] = 600;
  t.fBuyPrice[4] = 300;
  Put("999997", 1, t);
  p->CalcPanelValues();
  EXPECT_EQ(1, p->depthMemory.buyDir[0]);
  EXPECT_EQ(-1, p->depthMemory.sellDir[0]);
  t.fBuyPrice[3] = 600.00001f;
  Put("999997", 1, t);
  p->CalcPanelValues();
  EXPECT_EQ(1, p->depthMemory.buyDir[0]);
  // Without totals: no front and six turnover rows.
  CurrQuote none{};
  Put("999997", 1, none);
  p->CalcPanelValues();
  PanelPicture bare;
  p->LayoutIndexPanel(nullptr, &bare);
  EXPECT_EQ(0, p->frontBarShown);
  EXPECT_NE(nullptr, bare.Find(T("债券成交")));
}

// The new-share icons of a main index and their tip: today's counts of the calendar (a
// subscription needs its subscription code and a positive column 4), only the positive ones.
TEST_F(IndexPanelTest, NewShareNoticeAndItsTip) {
  const LONG tableDate = g_lCodeTableDate;
  g_lCodeTableDate = 20240105;
  WriteBytes(m_root + "incon.dat", "");
  WriteBytes(UserPath("hq_cache\\xgsg.cfg"),
             "1|A1|20240105|10|0|0|0||20240110|0|780001|0|20240108|0\r\n"
             "0|A2|20240105|10|0|0|0||20240105|0|300001|0|20240108|0\r\n"
             "0|A3|20240105|0|0|0|0||20240201|0|300002|0|20240108|0\r\n"   // column 4 is 0
             "1|A4|20240105|10|0|0|0||20240201|0|0|0|20240108|0\r\n");     // no subscription code
  CBlockCfgData cfg;
  g_pBlockCfgData = &cfg;
  cfg.LoadCategoryFiles();
  auto p = UnitOf<HQ_UNIT>("999999", 1, 200, 600, FALSE);
  p->quote = Traded(3000.0f, 3010.0f);
  p->CalcPanelValues();
  PanelPicture pic;
  p->LayoutIndexPanel(nullptr, &pic);
  EXPECT_EQ(CRect(152, 6, 200, 22), p->noticeRect);
  CRect hit;
  EXPECT_EQ("今日沪深市场有2只新股申购,1只新股上市,点击查看", p->TipAt(CPoint(160, 10), &hit));
  EXPECT_EQ(p->noticeRect, hit);
  EXPECT_EQ("今日港股市场有点击查看", NewShareNoticeText(true));   // no Hong Kong calendar
  g_pBlockCfgData = nullptr;
  g_lCodeTableDate = tableDate;
}

TEST_F(IndexPanelTest, BreadthBandsAndTheirBars) {
  CurrQuote q{};
  q.fPrevClose = 1000;
  q.fNow = 600;     // advancing
  q.fHigh = 1500;   // total count
  q.fAvgPrice = 700;  // declining
  const DWORD up[5] = {300, 150, 100, 40, 10}, down[5] = {400, 200, 70, 20, 10};
  for (int i = 0; i < 5; ++i) {
    q.dwBuyVol[i] = up[i];
    q.dwSellVol[i] = down[i];
  }
  Put("880005", 1, q);
  auto p = UnitOf<HQ_UNIT>("880005", 1, 200, 600, FALSE);
  p->quote = q;
  p->CalcPanelValues();
  PanelPicture pic;
  p->LayoutIndexPanel(nullptr, &pic);
  EXPECT_EQ("10", pic.ValueOf(T("其中 涨停")));
  EXPECT_EQ("300", pic.ValueOf(T("涨幅 0-3%")));   // the format text's "%" shows as "%"
  EXPECT_EQ("400", pic.ValueOf(T("跌幅 0-3%")));
  EXPECT_EQ("600", pic.ValueOf(T("上涨家数")));
  EXPECT_EQ("700", pic.ValueOf(T("下跌家数")));
  EXPECT_EQ("200", pic.ValueOf(T("平盘停牌")));
  EXPECT_EQ("", pic.ValueOf(T("板指类型")));   // no sector configuration loaded
  {
    // A statistic index names its kind by its code; a sector index by its definition's kind.
    WriteBytes(m_root + "incon.dat", "");   // the configuration is read only with it
    WriteBytes(UserPath("hq_cache\\qelzs.cfg"), "煤炭|880301|4|0|0|T0102\r\n");
    CBlockCfgData cfg;
    g_pBlockCfgData = &cfg;
    cfg.LoadCategoryFiles();
    PanelPicture kinds;
    p->LayoutIndexPanel(nullptr, &kinds);
    EXPECT_EQ(T("统计指数"), kinds.ValueOf(T("板指类型")));
    auto sector = UnitOf<HQ_UNIT>("880301", 1, 200, 600, FALSE);
    sector->quote = Traded(1000.0f, 1010.0f);
    sector->CalcPanelValues();
    PanelPicture other;
    sector->LayoutIndexPanel(nullptr, &other);
    EXPECT_EQ(T("概念"), other.ValueOf(T("板指类型")));
    EXPECT_EQ(nullptr, other.Find(T("上证换手")));
    g_pBlockCfgData = nullptr;
  }
  // Bars from x = 200/6 + 55 = 88, length count x 70 / 400.
  int longest = 0;
  for (const PanelFill& f : pic.fills)
    if (f.rect.left == 88) longest = std::max(longest, f.rect.Width());
  EXPECT_EQ(70, longest);
  // All counts 0: zero-length bars, no division by zero.
  CurrQuote zero{};
  zero.fPrevClose = 1000;
  zero.fNow = 1;
  p->quote = zero;
  p->CalcPanelValues();
  PanelPicture empty;
  p->LayoutIndexPanel(nullptr, &empty);
  for (const PanelFill& f : empty.fills)
    if (f.rect.left == 88) EXPECT_EQ(0, f.rect.Width());
  // Breadth indices show their change without decimals, indices beyond ±99 with one.
  EXPECT_EQ(0, LargeHeaderChangeDecimals(S("880005", 1), TRUE, 2, 12.0f));
  EXPECT_EQ(1, LargeHeaderChangeDecimals(S("999999", 1), TRUE, 2, 120.0f));
  EXPECT_EQ(1, LargeHeaderChangeDecimals(S("999999", 1), TRUE, 2, -99.5f));
  EXPECT_EQ(2, LargeHeaderChangeDecimals(S("999999", 1), TRUE, 2, 99.0f));
  EXPECT_EQ(2, LargeHeaderChangeDecimals(S("600000", 1), FALSE, 2, 120.0f));
}

TEST(ConnectQuota, NonTradingDayAndNoQuota) {
  CurrQuote channel{};
  ExtQuoteInfo ext{}, own{};
  auto bytes = [](ExtQuoteInfo& e) { return reinterpret_cast<BYTE*>(&e); };
  bytes(ext)[34] = '0';
  PanelPicture pic;
  EXPECT_EQ(77, LayoutConnectQuota(&pic, 200, 0, channel, ext, own, FALSE));
  EXPECT_EQ(T(" 非交易日"), pic.ValueOf(T("港股通")));
  EXPECT_EQ(nullptr, pic.Find(T("当前股")));
  EXPECT_EQ("", pic.ValueOf(T("初始额度")));   // no quota: labels only
  // A trading day with quota: the channel's states and the security's own.
  bytes(ext)[34] = '1';
  bytes(ext)[35] = '2';
  bytes(ext)[32] = '1';
  bytes(ext)[33] = '0';
  bytes(own)[32] = '1';
  bytes(own)[33] = '1';
  bytes(own)[35] = '0';
  const float initial = 420e8f, remaining = 105e8f;
  std::memcpy(reinterpret_cast<BYTE*>(&channel) + 76, &initial, 4);
  std::memcpy(reinterpret_cast<BYTE*>(&channel) + 116, &remaining, 4);
  PanelPicture day;
  EXPECT_EQ(77, LayoutConnectQuota(&day, 200, 0, channel, ext, own, FALSE));
  EXPECT_EQ(T(" 额度可用 可买限卖"), day.ValueOf(T("港股通")));
  EXPECT_EQ(T("420.0000亿"), day.ValueOf(T("初始额度")));
  EXPECT_EQ(T("105.0000亿(25%)"), day.ValueOf(T("剩余额度")));
  EXPECT_EQ(T("可买可卖 碎股限卖"), day.ValueOf(T("当前股")));
  PanelPicture small;
  LayoutConnectQuota(&small, 200, 0, channel, ext, own, TRUE);
  EXPECT_EQ(T("105.00亿(25%)/420.00亿"), small.ValueOf(T("额度")));
}

TEST(ExtPanel, DerivedValuesAndTheGenericLayout) {
  StockInfo s{};
  std::strcpy(s.Code, "X1");
  s.nMarket = 47;
  CurrQuote q{};
  ExtQuoteInfo e{};
  q.fPrevClose = 100;
  q.fNow = 0;
  q.fHigh = 102;
  q.fLow = 99;
  q.fAmount = 50000;
  q.dwVolume = 5;   // 50000 / 5 x 0.01 = 100: within the day
  ExtDerivedValues v = DeriveExtValues(&s, q, e);
  EXPECT_FALSE(v.lastPresent);
  EXPECT_FALSE(v.changePresent);
  EXPECT_FALSE(v.ratioPresent);
  EXPECT_FLOAT_EQ(100.0f, v.avgPrice);
  q.fAmount = 60000;   // 120: outside [low, high], the previous close
  q.fPrevClose = 101;
  EXPECT_FLOAT_EQ(101.0f, DeriveExtValues(&s, q, e).avgPrice);
  // Markets 8 and 9 before the first trade: change percent from the matched buy price 1.
  s.nMarket = 8;
  q.fBuyPrice[0] = q.fSellPrice[0] = 0.505f;
  q.fPrevClose = 0.5f;
  v = DeriveExtValues(&s, q, e);
  EXPECT_FALSE(v.changePresent);
  ASSERT_TRUE(v.changePctPresent);
  EXPECT_NEAR(1.0f, v.changePct, 1e-4);
  const std::vector<LabelValueItem> items = GenericExtItems(&s, q, v);
  ASSERT_EQ(39u, items.size());
  int separators = 0;
  for (const LabelValueItem& it : items) separators += it.nKind == 0;
  EXPECT_EQ(5, separators);
  EXPECT_STREQ("卖五", items[3].Label);
  EXPECT_STREQ("买一", items[14].Label);
  EXPECT_STREQ("现价", items[25].Label);
  EXPECT_EQ(kNoValueMark, (DWORD)items[25].GetInt());   // no last price: the label alone
}

class ExtTitleTest : public Store2Test {
 protected:
  // The unit on the security at w x h, its extended panel laid out.
  static void LayOut(HQ_UNIT& u, const StockInfo* s, int w, int h, PanelPicture* pic, ExtPanelLayout* layout) {
    u.UnitProc(kUmSetSecurity, (WPARAM)s->nRow, 0);
    u.UnitProc(kUmSetRect, 0, w | (h << 16));
    u.LayoutExtQuotePanel(nullptr, pic, layout);
  }
};

TEST_F(ExtTitleTest, TheTitleLineByMarketAndTheFirstRow) {
  LoadStore({Stock("000001", "A1", 0)}, {Stock("600000", "A2", 1)});
  LoadExtended({{3, 47, "IF2601", "F1"}, {0, 44, "430001", "T1"}});
  struct Case {
    int market;
    const char* code;
    int titleY, line, first;
  } cases[] = {{47, "IF2601", 6, 28, 31}, {44, "430001", 5, 25, 28}};   // market 44 1 px and 2 px higher
  for (const Case& k : cases) {
    const StockInfo* s = g_pHqDataMgr->FindExtStock(k.market, k.code);
    ASSERT_NE(nullptr, s) << k.code;
    HQ_UNIT u(TestUnitInfo(0, 1), FALSE);
    u.UnitProc(kUmSetSecurity, (WPARAM)s->nRow, 0);
    u.UnitProc(kUmSetRect, 0, 200 | (500 << 16));
    ASSERT_TRUE(u.m_bExtSecurity) << k.code;
    PanelPicture pic;
    ExtPanelLayout layout;
    u.LayoutExtQuotePanel(nullptr, &pic, &layout);
    EXPECT_FALSE(layout.items.empty()) << k.code;
    EXPECT_EQ(k.first, layout.firstRow) << k.code;
    EXPECT_TRUE(pic.HasLineAt(k.line)) << k.code;
    const PanelText* code = pic.Find(std::string(k.code) + " ");
    ASSERT_NE(nullptr, code) << k.code;
    EXPECT_EQ(20, code->x);
    EXPECT_EQ(k.titleY, code->y) << k.code;
    // A unit lower than 20 px draws nothing and keeps its rectangles.
    u.priceRect = CRect(1, 2, 3, 4);
    u.UnitProc(kUmSetRect, 0, 200 | (19 << 16));
    PanelPicture none;
    u.LayoutExtQuotePanel(nullptr, &none, &layout);
    EXPECT_TRUE(layout.items.empty());
    EXPECT_TRUE(none.texts.empty());
    EXPECT_EQ(CRect(1, 2, 3, 4), u.priceRect);
  }
}

// The Hong Kong, US and third-board layouts of the extended panel.
namespace {

const LabelValueItem* ItemLabelled(const ExtPanelLayout& l, const char* label) {
  for (const LabelValueItem& it : l.items)
    if (std::strcmp(it.Label, label) == 0) return &it;
  return nullptr;
}
bool NoValue(const LabelValueItem& it) {
  const bool text = it.nKind == 19;
  return text ? it.GetText() == nullptr : (DWORD)it.GetInt() == kNoValueMark ||
                                            std::memcmp(it.Value + 4, "\xF8\xF8\xF8\xF8", 4) == 0;
}
void SetU16(ExtQuoteInfo& e, int at, WORD v) { std::memcpy(reinterpret_cast<BYTE*>(&e) + at, &v, 2); }
void SetF(void* rec, int at, float v) { std::memcpy(static_cast<BYTE*>(rec) + at, &v, 4); }

}  // namespace

TEST(ExtStockLayouts, HongKongVariantByRightQuotaAndTradingLogin) {
  StockInfo hk{}, other{}, quota{}, leftOver{};
  hk.nMarket = 71;
  other.nMarket = 31;
  quota.nMarket = 71;
  leftOver.nMarket = 71;
  leftOver.cDetail = -1;
  struct Case {
    bool right;
    const StockInfo* stock;
    const StockInfo* quota;
    int five, must;
    bool logged;
    HkLayoutKind want;
  } cases[] = {
      {true, &other, nullptr, 0, 0, false, kHkRealTime},   // the right wins in any market
      {false, &other, &quota, 1, 0, false, kHkDelayed},    // not market 71
      {false, &hk, nullptr, 1, 0, false, kHkDelayed},      // no quota security
      {false, &hk, &leftOver, 1, 0, false, kHkDelayed},    // quota left over
      {false, &hk, &hk, 1, 0, false, kHkDelayed},          // the quota security itself
      {false, &hk, &quota, 0, 0, true, kHkConnectOne},
      {false, &hk, &quota, 1, 1, false, kHkConnectOne},    // five levels need a trading login
      {false, &hk, &quota, 1, 1, true, kHkConnectFive},
      {false, &hk, &quota, 1, 0, false, kHkConnectFive},
  };
  for (const Case& k : cases)
    EXPECT_EQ(k.want, ChooseHkLayout(k.right, k.stock, k.quota, k.five, k.must, k.logged))
        << k.right << k.five << k.must << k.logged;
}

TEST(ExtStockLayouts, HongKongRowsCountsDashesNoticesAndRectangles) {
  StockInfo s{};
  s.nMarket = 31;
  s.nType = 2;
  SetF(&s, 156, 200.0f);   // issued shares, 10,000s
  ExtLayoutInput in;
  in.stock = &s;
  in.width = 200;
  in.top = 31;
  in.quote.fPrevClose = 10;
  in.quote.fNow = 10.5f;
  in.quote.fSellPrice[0] = 10.6f;
  in.quote.dwSellVol[0] = 300;
  in.quote.fBuyPrice[0] = 10.5f;
  in.quote.dwBuyVol[0] = 0;
  SetU16(in.ext, 74, 7);   // orders at sell level 1
  in.ext.Head[52] = static_cast<BYTE>(-3);
  in.values = DeriveExtValues(&s, in.quote, in.ext);
  struct Case {
    HkLayoutKind kind;
    size_t items;
    int sell0Top, buy0Top, priceTop, quotaY;
  } cases[] = {{kHkRealTime, 41, 31 + 100, 31 + 124, 31 + 224, -1},
               {kHkConnectFive, 36, 31 + 76, 31 + 101, 31 + 202, 357},
               {kHkConnectOne, 33, 31 + 62, 31 + 86, 31 + 148, 321},
               {kHkDelayed, 41, 31 + 100, 31 + 124, 31 + 224, -1}};
  for (const Case& k : cases) {
    ExtPanelLayout l;
    BuildHkLayout(k.kind, in, false, &l);
    EXPECT_EQ(k.items, l.items.size()) << k.kind;
    EXPECT_EQ(19, l.rowHeight);
    EXPECT_EQ(k.sell0Top, l.sellRows[0].top) << k.kind;
    EXPECT_EQ(3, l.sellRows[0].left);
    EXPECT_EQ(98, l.sellRows[0].right);
    EXPECT_EQ(k.buy0Top, l.buyRows[0].top) << k.kind;
    EXPECT_EQ(k.priceTop, l.price.top) << k.kind;
    EXPECT_EQ(k.quotaY, l.quotaY) << k.kind;
    if (k.quotaY >= 0) EXPECT_EQ(k.kind == kHkConnectFive ? 1 : 0, l.quotaCompact);
    // Level 1 shows its price with the order count; a zero book volume shows dashes.
    const LabelValueItem* sell1 = ItemLabelled(l, "卖一");
    ASSERT_NE(nullptr, sell1) << k.kind;
    EXPECT_FLOAT_EQ(10.6f, sell1->GetFloat());
    EXPECT_EQ(7, sell1->GetInt());
    const LabelValueItem* buy1 = ItemLabelled(l, "买一");
    EXPECT_EQ(kDashValueMark, (DWORD)(buy1 + 1)->GetInt()) << k.kind;
    const LabelValueItem* value = ItemLabelled(l, "市值");
    ASSERT_NE(nullptr, value);
    EXPECT_FLOAT_EQ(10.5f * 200 * 10000, value->GetFloat());
  }
  // The real-time layout: a negative currency number gives an empty currency.
  ExtPanelLayout rt;
  BuildHkLayout(kHkRealTime, in, false, &rt);
  EXPECT_STREQ("", ItemLabelled(rt, "币种")->GetText());
  EXPECT_EQ(31 + 24, rt.sellRows[4].top);   // "卖五"
  // The delayed layout: levels 2-5 without prices; the notices by the trading display and market.
  in.quote.dwSellVol[1] = 11;
  in.quote.dwBuyVol[4] = 9;
  ExtPanelLayout d;
  BuildHkLayout(kHkDelayed, in, false, &d);
  EXPECT_TRUE(NoValue(*ItemLabelled(d, "卖二")));
  EXPECT_EQ(kDashValueMark, (DWORD)ItemLabelled(d, "卖二")[1].GetInt());   // its volume 11 not shown
  EXPECT_EQ(kDashValueMark, (DWORD)ItemLabelled(d, "买五")[1].GetInt());
  auto noticeOf = [](const ExtPanelLayout& l, const char* row) {
    return std::string(ItemLabelled(l, row)[1].Label);
  };
  EXPECT_EQ("港股行情", noticeOf(d, "卖四"));
  EXPECT_EQ("延时15分钟", noticeOf(d, "卖三"));
  EXPECT_EQ("", noticeOf(d, "卖五"));
  ExtPanelLayout trade;
  BuildHkLayout(kHkDelayed, in, true, &trade);
  EXPECT_EQ("点击刷新", noticeOf(trade, "卖五"));
  EXPECT_EQ("延时港股", noticeOf(trade, "卖四"));
  s.nMarket = 71;
  ExtPanelLayout connect;
  BuildHkLayout(kHkDelayed, in, false, &connect);
  EXPECT_EQ("", noticeOf(connect, "卖四"));
  EXPECT_EQ("", noticeOf(connect, "卖三"));
}

TEST(ExtStockLayouts, UsStockAndThirdBoard) {
  StockInfo s{};
  s.nMarket = 74;
  s.nType = 13;
  SetF(&s, 136, 1000.0f);   // total shares, 10,000s
  ExtLayoutInput in;
  in.stock = &s;
  in.width = 200;
  in.top = 31;
  in.quote.fPrevClose = 20;
  in.values = DeriveExtValues(&s, in.quote, in.ext);
  ExtPanelLayout none;
  EXPECT_FALSE(BuildUsLayout(in, &none));   // no extended information record
  EXPECT_TRUE(none.items.empty());
  ExtStockInfo info{};
  SetF(&info, 54, 1.25f);   // beta
  SetF(&info, 62, 0.0f);    // insider holding: absent
  in.info = &info;
  ExtPanelLayout us;
  ASSERT_TRUE(BuildUsLayout(in, &us));
  EXPECT_EQ(39u, us.items.size());
  EXPECT_EQ(20, us.rowHeight);
  EXPECT_FLOAT_EQ(1.25f, ItemLabelled(us, "贝塔系数")[1].GetFloat());
  EXPECT_TRUE(NoValue(ItemLabelled(us, "内部持股%")[1]));
  // No last price: the market value from the previous close and the total shares.
  EXPECT_FLOAT_EQ(20.0f * 1000 * 10000, ItemLabelled(us, "市值")->GetFloat());
  EXPECT_TRUE(us.price.IsRectEmpty());

  s.nMarket = 44;
  s.nType = 0;
  s.fVolUnit = 100;
  s.fLTAG = 50;   // circulating shares, 10,000s
  in.quote.fNow = 21;
  in.quote.dwVolume = 1000;
  in.values = DeriveExtValues(&s, in.quote, in.ext);
  ExtPanelLayout tb;
  BuildThirdBoardLayout(in, &tb);
  EXPECT_EQ(44u, tb.items.size());
  EXPECT_EQ(18, tb.rowHeight);
  EXPECT_EQ(3, tb.sepHeight);
  EXPECT_FALSE(NoValue(*ItemLabelled(tb, "昨收")));
  EXPECT_FALSE(NoValue(*ItemLabelled(tb, "涨跌")));
  EXPECT_NEAR(100.0 * in.values.volume / (50 * 100.0), ItemLabelled(tb, "换手")->GetFloat(), 1e-3);
  in.ext.Head[61] = 1;   // no previous close to compare with
  ExtPanelLayout flagged;
  BuildThirdBoardLayout(in, &flagged);
  for (const char* label : {"昨收", "涨跌", "涨幅"}) EXPECT_TRUE(NoValue(*ItemLabelled(flagged, label))) << label;
  EXPECT_FALSE(NoValue(*ItemLabelled(flagged, "现价")));
  s.fLTAG = 0;
  ExtPanelLayout noFloat;
  BuildThirdBoardLayout(in, &noFloat);
  EXPECT_FLOAT_EQ(0.0f, ItemLabelled(noFloat, "换手")->GetFloat());

  // "类型" and "状态" from the record's four status characters and its market makers.
  struct Case {
    const char* status;
    short makers;
    const char* kind;
    const char* state;
  } cases[] = {
      {"DTM0", 3, "挂牌 做市转让 个数3", "新增交易"},
      {"NBT0", 0, "退市 协议转让", "正常交易"},
      {"YOC0", 2, "期权 集合竞价转让", "首日交易"},   // makers only with the market-maker mode
      {"NT", 5, "", ""},                               // not four characters
  };
  for (const Case& c : cases) {
    ExtStockInfo tbInfo{};
    std::memcpy(reinterpret_cast<BYTE*>(&tbInfo) + 265, c.status, std::strlen(c.status));
    std::memcpy(reinterpret_cast<BYTE*>(&tbInfo) + 263, &c.makers, sizeof c.makers);
    in.info = &tbInfo;
    ExtPanelLayout texts;
    BuildThirdBoardLayout(in, &texts);
    EXPECT_STREQ(c.kind, ItemLabelled(texts, "类型")[1].GetText()) << c.status;
    EXPECT_STREQ(c.state, ItemLabelled(texts, "状态")[1].GetText()) << c.status;
  }
  in.info = nullptr;
  ExtPanelLayout noInfo;
  BuildThirdBoardLayout(in, &noInfo);
  EXPECT_STREQ("", ItemLabelled(noInfo, "类型")[1].GetText());
}

// The contract layouts of the extended panel.
class ExtContractLayouts : public ::testing::Test {
 protected:
  void SetUp() override {
    s.nType = 3;
    s.nMarket = 47;
    in.stock = &s;
    in.width = 200;
    in.top = 31;
    in.quote.fPrevClose = 100;
    in.quote.fNow = 101;
    for (int i = 0; i < 5; ++i) {
      in.quote.fSellPrice[i] = 101.5f + i;
      in.quote.dwSellVol[i] = 10 + i;
      in.quote.fBuyPrice[i] = 100.5f - i;
      in.quote.dwBuyVol[i] = 20 + i;
    }
    in.quote.dwVolume = 100;
  }
  void Derive() { in.values = DeriveExtValues(&s, in.quote, in.ext); }
  StockInfo s{};
  ExtLayoutInput in;
};

TEST_F(ExtContractLayouts, OptionRowsByMarketAndEmptyLevels) {
  in.quote.dwSellVol[2] = 0;   // "卖三": no volume, no price
  Derive();
  ExtPanelLayout l;
  BuildOptionLayout(in, &l);
  EXPECT_EQ(42u, l.items.size());
  EXPECT_TRUE(NoValue(*ItemLabelled(l, "卖三")));
  EXPECT_FALSE(NoValue(*ItemLabelled(l, "卖二")));
  EXPECT_EQ(21, ItemLabelled(l, "卖一")->nKind);   // type 3 of market 47: level 1 small
  EXPECT_EQ(5, ItemLabelled(l, "卖一")[1].nKind);
  EXPECT_EQ(20, ItemLabelled(l, "卖二")->nKind);
  EXPECT_EQ(31, l.sellRows[4].top);
  EXPECT_EQ(31 + 4 * 18, l.sellRows[0].top);
  EXPECT_EQ(31 + 5 * 18 + 6, l.buyRows[0].top);
  EXPECT_EQ(31 + 10 * 18 + 12, l.price.top);
  EXPECT_EQ(31 + 192, l.orderPanelY);
  // Markets 8 and 9 end after the limit prices; type 12 keeps the normal font.
  s.nType = 12;
  s.nMarket = 8;
  Derive();
  BuildOptionLayout(in, &l);
  EXPECT_EQ(37u, l.items.size());
  EXPECT_EQ(nullptr, ItemLabelled(l, "开仓"));
  EXPECT_EQ(nullptr, ItemLabelled(l, "外盘"));
  EXPECT_EQ(20, ItemLabelled(l, "卖一")->nKind);
}

// The status lines of a market-8/9 option: only in a unit taller than 361 px and with the
// information record; the phase and the notice, the warnings in the accent colour.
TEST_F(ExtContractLayouts, OptionStatusLinesBelowTheRows) {
  s.nType = 12;
  ExtStockInfo info{};
  OptionContractTerms t;
  GetOptionContractTerms(info, &t);
  t.contractUnit = 10000;
  t.nearExpiry = 1;
  t.expiryDate = 0;
  SetOptionContractTerms(&info, t);
  struct Case {
    int market, height;
    bool withInfo;
    int y;
  } cases[] = {{8, 362, true, 355}, {9, 500, true, 355}, {8, 361, true, -1}, {8, 500, false, -1}, {47, 500, true, -1}};
  for (const Case& c : cases) {
    s.nMarket = static_cast<short>(c.market);
    in.height = c.height;
    in.info = c.withInfo ? &info : nullptr;
    Derive();
    ExtPanelLayout l;
    BuildOptionLayout(in, &l);
    EXPECT_EQ(c.y, l.statusY) << c.market << " " << c.height;
  }
  ExtQuoteInfo q{};
  OptionQuoteFields f;
  GetOptionQuoteFields(q, &f);
  f.phase = 'T';
  f.restriction = '0';
  SetOptionQuoteFields(&q, f);
  UseTestScheme();
  g_DrawToolkit.CreateSchemeObjects();
  PanelPicture pic;
  EXPECT_EQ(355 + 39, LayoutStatusLines(&pic, 200, 355, 8, q, info));
  const PanelText* phase = pic.Find(ToTradStr("连续交易 单位10000"));
  ASSERT_NE(nullptr, phase);
  EXPECT_EQ(355, phase->y);
  EXPECT_NE(g_DrawToolkit.GetAccentColorA(), phase->color);
  const PanelText* notice = pic.Find(ToTradStr(" 到期不足5日"));
  ASSERT_NE(nullptr, notice);
  EXPECT_EQ(355 + 19, notice->y);
  EXPECT_EQ(g_DrawToolkit.GetAccentColorA(), notice->color);
  ASSERT_NE(nullptr, pic.Find(ToTradStr("状态 ")));
  ASSERT_NE(nullptr, pic.Find(ToTradStr("提示 ")));
  EXPECT_TRUE(pic.HasLineAt(355 + 39));
}

TEST_F(ExtContractLayouts, FuturesLayoutsAndTheUnitText) {
  s.nMarket = 42;
  Derive();
  ExtPanelLayout rows;
  BuildFuturesRowsLayout(in, &rows);
  EXPECT_EQ(27u, rows.items.size());
  EXPECT_EQ(28, rows.rowHeight);
  s.nMarket = 24;
  Derive();
  ExtPanelLayout f;
  BuildFutures2326Layout(in, &f);
  EXPECT_EQ(41u, f.items.size());
  EXPECT_EQ(31 + 25, f.sellRows[4].top);
  EXPECT_EQ(19, f.sellRows[4].Height());

  s.nMarket = 30;
  s.lDetail112 = 10;
  ExtStockInfo info{};
  std::memcpy(info.Unit, "吨", std::strlen("吨"));
  std::memcpy(info.Currency, "元", std::strlen("元"));
  info.lExpiryDate = 20240115;
  EXPECT_EQ("每手10吨  剩余10天", FuturesUnitText(10, &info, 20240105));
  EXPECT_EQ("每手10吨  剩余0天", FuturesUnitText(10, &info, 20240115));
  EXPECT_EQ("每手10吨", FuturesUnitText(10, &info, 20240116));   // past the expiry
  EXPECT_EQ("元/吨", FuturesUnitText(0, &info, 20240105).substr(0, std::strlen("元/吨")));
  info.lExpiryDate = 20100101;
  EXPECT_EQ("每手10吨", FuturesUnitText(10, &info, 20090101));
  ExtStockInfo bare{};
  EXPECT_EQ("/", FuturesUnitText(5, &bare, 20240105));
  in.info = &info;
  in.quote.lOpenPosVol = 30;
  Derive();
  ExtPanelLayout o;
  BuildOtherFuturesLayout(in, 20240105, &o);
  EXPECT_EQ(37u, o.items.size());
  EXPECT_EQ(31 + 5, o.firstRow);
  EXPECT_STREQ("每手10吨", ItemLabelled(o, "单位")[1].GetText());
  EXPECT_EQ(CRect(3, 36, 98, 57), o.sellRows[0]);
  EXPECT_EQ(CRect(3, 36 + 47, 98, 36 + 68), o.price);
  EXPECT_EQ(36 + 177, o.orderPanelY);
  EXPECT_EQ(30, ItemLabelled(o, "开仓")->GetInt());
  EXPECT_EQ(100 - 30, ItemLabelled(o, "平仓")->GetInt());   // k = 1 outside the kind-80 markets
}

TEST_F(ExtContractLayouts, SpotRatioNeedsBuyVolumeOne) {
  s.nMarket = 52;
  in.quote.dwBuyVol[0] = 0;
  Derive();
  for (int ver : {1, 2, 0}) {
    ExtPanelLayout l;
    BuildSpotLayout(in, ver, &l);
    EXPECT_EQ(40u, l.items.size()) << ver;
    EXPECT_TRUE(NoValue(*ItemLabelled(l, "委比"))) << ver;
    EXPECT_TRUE(NoValue(*ItemLabelled(l, "委差"))) << ver;
  }
  ExtPanelLayout two;
  BuildSpotLayout(in, 2, &two);
  ASSERT_NE(nullptr, ItemLabelled(two, "前订货"));
  in.quote.dwBuyVol[0] = 5;
  s.nMarket = 50;
  Derive();
  ExtPanelLayout l50;
  BuildSpotLayout(in, 1, &l50);
  EXPECT_EQ(33u, l50.items.size());
  EXPECT_EQ(31 + 5, l50.firstRow);
  EXPECT_FALSE(NoValue(*ItemLabelled(l50, "委比")));
  EXPECT_TRUE(l50.sellRows[0].IsRectEmpty());
}

TEST_F(ExtContractLayouts, CombinationLegsAndWarrant) {
  s.nMarket = 61;
  Derive();
  ExtPanelLayout none;
  BuildCombinationLayout(in, nullptr, nullptr, &none);
  EXPECT_EQ(35u, none.items.size());
  EXPECT_TRUE(none.spreadOpen.IsRectEmpty());
  for (const LabelValueItem& it : none.items)
    if (it.nKind == 30) EXPECT_EQ(nullptr, it.GetText());
  VarietyEntry e{};
  std::memcpy(e.Text75, "A2401", 5);
  e.byValue84 = 1;
  std::memcpy(e.Text89, "A2405", 5);
  e.byValue98 = 2;
  const char* names[2] = {"豆一2401", nullptr};   // leg 2 not found: its code
  ExtPanelLayout legs;
  BuildCombinationLayout(in, &e, names, &legs);
  std::vector<std::string> texts;
  for (const LabelValueItem& it : legs.items)
    if (it.nKind == 30) texts.push_back(it.GetText());
  EXPECT_EQ((std::vector<std::string>{"买入品种 豆一2401", "卖出品种 A2405"}), texts);
  EXPECT_EQ(CRect(100, 36, 200, 56), legs.spreadOpen);
  EXPECT_EQ(CRect(100, 58, 200, 78), legs.spreadClose);

  s.nType = 0;
  s.nMarket = 63;
  in.quote.fBuyPrice[1] = 6.5f;    // leverage
  in.quote.fSellPrice[1] = 33.f;   // implied volatility
  Derive();
  ExtPanelLayout w;
  BuildWarrantLayout(in, "CALL", 400, &w);
  EXPECT_EQ(39u, w.items.size());
  EXPECT_FLOAT_EQ(6.5f, ItemLabelled(w, "杠杆")->GetFloat());
  EXPECT_FLOAT_EQ(33.f, ItemLabelled(w, "隐波%")->GetFloat());
  EXPECT_EQ(36, ItemLabelled(w, "卖二")->nKind);   // levels 2-5 never shown
  EXPECT_EQ(36, ItemLabelled(w, "买五")->nKind);
  EXPECT_EQ(CRect(3, 375, 103, 400), w.flashOrder);
  EXPECT_STREQ("CALL", w.items[w.items.size() - 2].GetText());
}

TEST_F(ExtContractLayouts, IndexRowsAndTheNorthboundLine) {
  s.nType = 5;
  s.nMarket = 27;
  in.quote.dwBuyVol[0] = in.quote.dwSellVol[0] = 0;   // no advancing, no declining
  Derive();
  PanelPicture hk, other;
  ExtPanelLayout a, b;
  BuildIndexLayout(in, true, 1.5e9f, &hk, &a);
  BuildIndexLayout(in, false, 0, &other, &b);
  EXPECT_EQ(29u, a.items.size());
  EXPECT_EQ(24, a.rowHeight);
  EXPECT_EQ(10, a.sepHeight);
  EXPECT_EQ(26, b.rowHeight);
  EXPECT_EQ(8, b.sepHeight);
  EXPECT_EQ(nullptr, ItemLabelled(a, "涨跌数")[1].GetText());
  const PanelText* label = hk.Find(T("北向剩余额度"));
  ASSERT_NE(nullptr, label);
  EXPECT_EQ(373, label->y);
  EXPECT_EQ(T("15.0000亿"), hk.ValueOf(T("北向剩余额度")));
  EXPECT_TRUE(hk.HasLineAt(396));
  EXPECT_TRUE(other.texts.empty());
  in.quote.dwBuyVol[0] = 12;
  BuildIndexLayout(in, false, 0, nullptr, &b);
  EXPECT_STREQ("12/0", ItemLabelled(b, "涨跌数")[1].GetText());
  // The one-value-per-row layouts and the economic figures.
  struct Case {
    void (*build)(const ExtLayoutInput&, ExtPanelLayout*);
    size_t items;
    int rowHeight;
  } cases[] = {{BuildRowsLayoutA, 26, 30}, {BuildRowsLayoutB, 25, 31}, {BuildEconomicLayout, 15, 26},
               {BuildNetValueLayout, 39, 20}};
  for (const Case& k : cases) {
    ExtPanelLayout l;
    k.build(in, &l);
    EXPECT_EQ(k.items, l.items.size()) << k.items;
    EXPECT_EQ(k.rowHeight, l.rowHeight) << k.items;
  }
  ExtPanelLayout nv;
  float netValue = 1.2345f;
  std::memcpy(reinterpret_cast<BYTE*>(&in.quote) + 56, &netValue, 4);
  BuildNetValueLayout(in, &nv);
  EXPECT_EQ(13, ItemLabelled(nv, "最新净值")[1].nKind);
  EXPECT_FLOAT_EQ(1.2345f, ItemLabelled(nv, "最新净值")[1].GetFloat());
  EXPECT_TRUE(NoValue(ItemLabelled(nv, "累计净值")[1]));
}

TEST_F(ExtContractLayouts, FundAndWealthProductLayouts) {
  FundTexts none;   // a fund-list row of 0 or beyond the list: empty texts
  struct Case {
    int type, market;
    bool lcMatch;
    int simple;
    size_t items;
  } cases[] = {{8, 35, false, 0, 17}, {8, 59, false, 1, 12}, {8, 56, false, 0, 12},
               {8, 57, true, 0, 19},  {8, 30, false, 0, 31}, {9, 36, false, 0, 17},
               {9, 58, false, 0, 12}, {9, 36, false, 1, 12}, {9, 30, false, 0, 32}};
  const int saved = g_bWealthSimpleDisplay;
  for (const Case& k : cases) {
    s.nType = k.type;
    s.nMarket = k.market;
    g_bWealthSimpleDisplay = k.simple;
    Derive();
    ExtPanelLayout l;
    BuildFundLayout(in, none, k.lcMatch, &l);
    EXPECT_EQ(k.items, l.items.size()) << k.type << " " << k.market;
    EXPECT_EQ(k.type == 9, ItemLabelled(l, "万份收益") != nullptr) << k.market;
  }
  g_bWealthSimpleDisplay = saved;
  s.nType = 8;
  s.nMarket = 30;
  ExtPanelLayout l;
  BuildFundLayout(in, none, false, &l);
  for (const char* label : {"基金类型", "基金风格", "基金状态", "基金公司"})
    EXPECT_STREQ("", ItemLabelled(l, label)[1].GetText()) << label;
  EXPECT_EQ(28, ItemLabelled(l, "基金风格")[1].nKind);
}

TEST_F(ExtContractLayouts, CompactStockWarrantAndFuturesRows) {
  CompactWarrantFigures g;
  // A Hong Kong stock without a last price: volume, amount, currency, unit and shares only.
  s.nType = 2;
  s.nMarket = 71;
  SetF(&s, 156, 500.0f);
  in.quote.fNow = 0;
  in.quote.fAmount = 12345;
  in.quote.lOutside = in.quote.lInside = 0;
  in.ext.Head[52] = 24;
  const LONG unit = 100;
  std::memcpy(reinterpret_cast<BYTE*>(&in.ext) + 93, &unit, 4);
  Derive();
  ExtPanelLayout l;
  BuildCompactLayout(in, g, 20240105, &l);
  ASSERT_EQ(22u, l.items.size());
  EXPECT_EQ(31, l.firstRow);
  EXPECT_EQ(5, l.sepHeight);
  for (const char* label : {"现价", "涨跌", "今开", "涨幅", "最高", "最低", "均价", "量比"})
    EXPECT_TRUE(NoValue(*ItemLabelled(l, label))) << label;
  for (const char* label : {"总量", "总额", "每手", "股本", "市值"})
    EXPECT_FALSE(NoValue(*ItemLabelled(l, label))) << label;
  EXPECT_STREQ("HKD", ItemLabelled(l, "币种")->GetText());
  EXPECT_FLOAT_EQ(100.0f * 500 * 10000, ItemLabelled(l, "市值")->GetFloat());   // the previous close

  // A warrant: its kind, strike and ratio; no days left to an expiry of 20100101.
  s.nMarket = 32;
  in.quote.fNow = 0.25f;
  ExtStockInfo info{};
  info.Reserved251 = 'C';
  info.fStrike = 12.5f;
  info.fExerciseRatio = 0.1f;
  info.lExpiryDate = 20100101;
  in.info = &info;
  g.delta = 0.5f;
  g.leverage = 8;
  g.impliedVol = 0.35f;
  Derive();
  BuildCompactLayout(in, g, 20240105, &l);
  ASSERT_EQ(23u, l.items.size());
  EXPECT_EQ(3, l.sepHeight);
  EXPECT_STREQ("认购  12.500/0.100", ItemLabelled(l, "权证")[1].GetText());
  EXPECT_FLOAT_EQ(4.0f, ItemLabelled(l, "实杠杆")->GetFloat());
  EXPECT_FLOAT_EQ(35.0f, ItemLabelled(l, "引伸波幅%")[1].GetFloat());
  EXPECT_TRUE(NoValue(*ItemLabelled(l, "余日数")));
  info.lExpiryDate = 20240115;
  BuildCompactLayout(in, g, 20240105, &l);
  EXPECT_EQ(10, ItemLabelled(l, "余日数")->GetInt());

  // Market 9: the change from the matched buy price 1 before the first trade; class 3 of
  // market 8 has no rows.
  in.info = nullptr;
  s.nType = 3;
  s.nMarket = 9;
  in.quote.fNow = 0;
  in.quote.fBuyPrice[0] = in.quote.fSellPrice[0] = 101;
  Derive();
  BuildCompactLayout(in, g, 20240105, &l);
  ASSERT_EQ(17u, l.items.size());
  EXPECT_FLOAT_EQ(1.0f, ItemLabelled(l, "涨跌")->GetFloat());
  EXPECT_FLOAT_EQ(1.0f, ItemLabelled(l, "涨幅")->GetFloat());
  EXPECT_TRUE(NoValue(*ItemLabelled(l, "现价")));
  s.nMarket = 8;
  BuildCompactLayout(in, g, 20240105, &l);
  EXPECT_TRUE(l.items.empty());
}

// The warrant layout of market 63 draws the flash-order button (image 2 of the 60 x 18 button
// list) where its rectangle takes the click; a layout without the button draws no image.
TEST_F(ExtTitleTest, TheFlashOrderButtonIsDrawnOnItsRectangle) {
  LoadStore({Stock("000001", "A1", 0)}, {Stock("600000", "A2", 1)});
  LoadExtended({{0, 63, "10001", "W1"}, {3, 47, "IF2601", "F1"}});
  const StockInfo* w = g_pHqDataMgr->FindExtStock(63, "10001");
  ASSERT_NE(nullptr, w);
  HQ_UNIT u(TestUnitInfo(0, 1), FALSE);
  u.UnitProc(kUmSetSecurity, (WPARAM)w->nRow, 0);
  u.UnitProc(kUmSetRect, 0, 200 | (400 << 16));
  PanelPicture pic;
  ExtPanelLayout layout;
  u.LayoutExtQuotePanel(nullptr, &pic, &layout);
  ASSERT_EQ(CRect(3, 400 - 25, 103, 400), u.flashOrderRect);
  EXPECT_EQ((std::vector<PanelImage>{{272, 2, CPoint(3, 400 - 25)}}), pic.images);

  const StockInfo* f = g_pHqDataMgr->FindExtStock(47, "IF2601");
  ASSERT_NE(nullptr, f);
  u.UnitProc(kUmSetSecurity, (WPARAM)f->nRow, 0);
  PanelPicture other;
  u.LayoutExtQuotePanel(nullptr, &other, &layout);
  EXPECT_TRUE(u.flashOrderRect.IsRectEmpty());
  EXPECT_TRUE(other.images.empty());
}

// The southbound marks right of the name (short selling only in the Hong Kong edition with the
// information record's 'Y'), in both panel forms, and their tips.
TEST_F(ExtTitleTest, SouthboundMarksBesideTheName) {
  LoadStore({Stock("000001", "A1", 0)}, {Stock("600000", "A2", 1)});
  LoadExtended({{2, 31, "00700", "H1"}});
  const int hk = g_HKVersion;
  const StockInfo* s = g_pHqDataMgr->FindExtStock(31, "00700");
  ASSERT_NE(nullptr, s);
  g_pHqDataMgr->GetExtInfoByIndex(s->nRow)->cLinkFlag1 = 'Y';
  // Byte 3 of the flag record is the Hong Kong-connect membership; byte 2 marks an option's
  // underlying and shows nothing here.
  struct Case {
    BYTE southbound, underlying;
    int hkVersion;
    bool margin, constituent;
  } cases[] = {{1, 0, 1, true, true}, {1, 0, 0, false, true}, {0, 0, 1, false, false},
               {0, 1, 1, false, false}};
  for (const Case& c : cases) {
    g_pHqDataMgr->GetTfzByIndex(s->nRow)->Flag[3] = c.southbound;
    g_pHqDataMgr->GetTfzByIndex(s->nRow)->Flag[2] = c.underlying;
    g_HKVersion = c.hkVersion;
    for (BOOL compact : {FALSE, TRUE}) {
      HQ_UNIT u(TestUnitInfo(0, 1), compact);
      u.UnitProc(kUmSetSecurity, (WPARAM)s->nRow, 0);
      u.UnitProc(kUmSetRect, 0, 200 | (500 << 16));
      u.marginRect = u.constituentRect = CRect(0, 0, 5, 5);   // left from before
      PanelPicture pic;
      ExtPanelLayout layout;
      if (compact) u.LayoutCompactPanel(nullptr, &pic, &layout);
      else u.LayoutExtQuotePanel(nullptr, &pic, &layout);
      const int x = pic.markAt.x + 1;
      EXPECT_EQ(c.margin ? CRect(x, 1, x + 16, 11) : CRect(), u.marginRect) << c.hkVersion << compact;
      EXPECT_EQ(c.constituent ? CRect(x, 11, x + 16, 21) : CRect(), u.constituentRect) << +c.southbound;
      if (c.margin) EXPECT_EQ("此品种可做空", u.TipAt(CPoint(x + 2, 5), nullptr));
      if (c.constituent) EXPECT_EQ("此品种为港股通品种", u.TipAt(CPoint(x + 2, 15), nullptr));
    }
  }
  g_HKVersion = hk;
}

// HSI's panel shows today's Hong Kong new-share counts when wider than 180 px; a click opens the
// broker's page when the configuration has web pages.
TEST_F(ExtTitleTest, HongKongNewShareNoticeOnHsi) {
  LoadStore({Stock("000001", "A1", 0)}, {Stock("600000", "A2", 1)});
  LoadExtended({{5, 27, "HSI", "HS"}, {2, 31, "00700", "H1"}});
  const int hk = g_HKVersion;
  const int pages = g_WebPageMenu[0].count;
  g_HKVersion = 1;
  SetLocalTimeSource([](SYSTEMTIME* t) {
    *t = SYSTEMTIME{};
    t->wYear = 2024;
    t->wMonth = 1;
    t->wDay = 5;
  });
  WriteBytes(m_root + "incon.dat", "");
  WriteBytes(UserPath("hq_cache\\hkxgsg.cfg"),
             "1|A1|x|20240103|20240108|20240120\r\n"     // in subscription
             "2|A2|x|20240105|0|20240120\r\n"            // subscription starts today
             "3|A3|x|20231201|20231205|20240105\r\n");   // lists today
  CBlockCfgData cfg;
  g_pBlockCfgData = &cfg;
  cfg.LoadCategoryFiles();
  ASSERT_EQ(2, cfg.GetHkSubscribeCount());
  ASSERT_EQ(1, cfg.GetHkListCount());
  const StockInfo* hsi = g_pHqDataMgr->FindExtStock(27, "HSI");
  const StockInfo* other = g_pHqDataMgr->FindExtStock(31, "00700");
  ASSERT_TRUE(hsi && other);
  struct Case {
    const StockInfo* s;
    int width;
    bool shown;
  } cases[] = {{hsi, 200, true}, {hsi, 181, true}, {hsi, 180, false}, {other, 200, false}};
  for (const Case& c : cases) {
    HQ_UNIT u(TestUnitInfo(0, 1), FALSE);
    PanelPicture pic;
    ExtPanelLayout layout;
    LayOut(u, c.s, c.width, 500, &pic, &layout);
    EXPECT_EQ(c.shown ? CRect(c.width - 48, 6, c.width, 22) : CRect(), u.noticeRect) << c.width;
    if (!c.shown) continue;
    auto count = [&](const char* text) -> const PanelText* {
      for (const PanelText& t : pic.texts)
        if (t.y == 7 && t.x >= c.width - 48 && t.text == text) return &t;
      return nullptr;
    };
    const PanelText* subscribed = count("2");
    const PanelText* listed = count("1");
    ASSERT_TRUE(subscribed && listed);
    EXPECT_EQ(CPoint(c.width - 48 + 15, 7), CPoint(subscribed->x, subscribed->y));
    EXPECT_GT(listed->x, subscribed->x + 15);   // the listing icon after the first count
    EXPECT_EQ("今日港股市场有2只新股申购,1只新股上市,点击查看", u.TipAt(CPoint(c.width - 40, 10), nullptr));
  }
  // The click: the broker's page through the link opener only with web pages configured.
  static std::vector<std::string> opened;
  opened.clear();
  SetLinkOpenerHook([](HWND, const char* url, int mode, int, int) {
    opened.push_back(std::string(url) + "|" + std::to_string(mode));
    return TRUE;
  });
  CWinApp app;
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, RegisterToolkitClass("HkNoticeMain"), "main", WS_OVERLAPPEDWINDOW,
                            CRect(0, 0, 600, 400), nullptr, 0));
  app.m_pMainWnd = &main;
  HQ_UNIT u(TestUnitInfo(0, 1), FALSE);
  PanelPicture pic;
  ExtPanelLayout layout;
  LayOut(u, hsi, 200, 500, &pic, &layout);
  g_WebPageMenu[0].count = 0;
  u.UnitProc(513, 0, 160 | (10 << 16));
  EXPECT_TRUE(opened.empty());
  g_WebPageMenu[0].count = 1;
  u.UnitProc(513, 0, 160 | (10 << 16));
  ASSERT_EQ(1u, opened.size());
  EXPECT_EQ("http://www.treeid/inhttp://##qelcloudaddress_tp##/site/hkstock/ipoyl.htm?ispc=1|1", opened[0]);
  SetLinkOpenerHook(nullptr);
  app.m_pMainWnd = nullptr;
  main.DestroyWindow();
  g_WebPageMenu[0].count = pages;
  g_pBlockCfgData = nullptr;
  g_HKVersion = hk;
  SetLocalTimeSource(nullptr);
}

// A market-63 warrant's flash-order button: its 60 x 18 picture at (3, h - 25) inside the click
// rectangle; another security's layout leaves neither.
TEST_F(ExtTitleTest, FlashOrderButtonDrawnWhereItTakesTheClick) {
  LoadStore({Stock("000001", "A1", 0)}, {Stock("600000", "A2", 1)});
  LoadExtended({{0, 47, "W0001", "W1"}, {3, 47, "IF2601", "F1"}});
  const StockInfo* f = g_pHqDataMgr->FindExtStock(47, "IF2601");
  const StockInfo* found = g_pHqDataMgr->FindExtStock(47, "W0001");
  ASSERT_TRUE(found && f);
  // The fixture's market table has no market 63: the record is moved there in memory.
  StockInfo* w = g_pHqDataMgr->GetExtStockInternal(found->nRow);
  ASSERT_EQ(found, w);
  w->nMarket = 63;
  HQ_UNIT u(TestUnitInfo(0, 1), FALSE);
  PanelPicture pic;
  ExtPanelLayout layout;
  LayOut(u, w, 200, 400, &pic, &layout);
  EXPECT_EQ(CRect(3, 375, 103, 400), u.flashOrderRect);
  const PanelImage button{272, 2, CPoint(3, 375)};
  EXPECT_NE(pic.images.end(), std::find(pic.images.begin(), pic.images.end(), button));
  PanelPicture other;
  LayOut(u, f, 200, 400, &other, &layout);
  EXPECT_TRUE(u.flashOrderRect.IsRectEmpty());
  EXPECT_EQ(other.images.end(), std::find(other.images.begin(), other.images.end(), button));
}

TEST_F(ExtTitleTest, AConnectStockTakesItsLayoutAndTheQuotaStrip) {
  LoadStore({Stock("000001", "A1", 0)}, {Stock("600000", "A2", 1)});
  LoadExtended({{2, 71, "00700", "H1"}, {2, 71, "SHGGT", "Q1"}, {13, 74, "AAPL", "U1"}});
  const int five = g_HGT5MMP, must = g_HGT5MMPMustJY;
  const std::string letters = g_szRightLetters;
  g_szRightLetters[0] = 0;
  g_UserRight.bHKRight = 0;
  g_HGT5MMP = 0;
  const StockInfo* s = g_pHqDataMgr->FindExtStock(71, "00700");
  ASSERT_NE(nullptr, s);
  HQ_UNIT u(TestUnitInfo(0, 1), FALSE);
  PanelPicture pic;
  ExtPanelLayout layout;
  LayOut(u, s, 200, 500, &pic, &layout);
  EXPECT_EQ(33u, layout.items.size());
  const PanelText* strip = pic.Find(T("港股通"));
  ASSERT_NE(nullptr, strip);
  EXPECT_EQ(321, strip->y);
  EXPECT_EQ(CRect(3, 31 + 62, 98, 31 + 81), u.sellRowRects[0]);
  // Order buttons of another security's layout do not outlive it.
  u.spreadOpenRect = u.flashOrderRect = CRect(0, 0, 100, 100);
  u.LayoutExtQuotePanel(nullptr, &pic, &layout);
  EXPECT_TRUE(u.spreadOpenRect.IsRectEmpty());
  EXPECT_TRUE(u.flashOrderRect.IsRectEmpty());
  EXPECT_TRUE(u.sellRowRects[1].IsRectEmpty());
  // The real-time right: ten book rows, no strip; the extended host's real-time flag grants it too.
  for (int byLetter : {1, 0}) {
    SCOPED_TRACE(byLetter);
    std::strcpy(g_szRightLetters, byLetter ? "H" : "");
    g_byDsHKGrant = byLetter ? 0 : 1;
    PanelPicture rt;
    u.LayoutExtQuotePanel(nullptr, &rt, &layout);
    EXPECT_EQ(41u, layout.items.size());
    EXPECT_EQ(nullptr, rt.Find(T("港股通")));
    EXPECT_FALSE(u.sellRowRects[4].IsRectEmpty());
  }
  g_byDsHKGrant = 0;
  std::strcpy(g_szRightLetters, "H");
  // The compact form: the header's line at 28 and the rows from 31.
  HQ_UNIT low(TestUnitInfo(0, 1), TRUE);
  low.UnitProc(kUmSetSecurity, (WPARAM)s->nRow, 0);
  low.UnitProc(kUmSetRect, 0, 200 | (300 << 16));
  PanelPicture small;
  ExtPanelLayout compactRows;
  low.LayoutCompactPanel(nullptr, &small, &compactRows);
  EXPECT_TRUE(small.HasLineAt(28));
  EXPECT_EQ(31, compactRows.firstRow);
  EXPECT_EQ(22u, compactRows.items.size());
  std::strcpy(g_szRightLetters, letters.c_str());
  g_HGT5MMP = five;
  g_HGT5MMPMustJY = must;
}

TEST_F(PanelsTest, DetailPageLimitsPivotsAndStatistics) {
  g_bHostOnline[0] = TRUE;
  StockInfo* s = S("600000", 1);
  s->fPrevClose = 10.0f;
  s->fDetail[0] = 10.2f;   // CDP, NH, NL, AH, AL
  s->fDetail[1] = 10.6f;
  s->fDetail[2] = 9.9f;
  s->fDetail[3] = 11.0f;
  s->fDetail[4] = 9.4f;
  const short flag = 0;
  std::memcpy(reinterpret_cast<BYTE*>(s) + offsetof(StockInfo, cDetail), &flag, 2);
  const float balance = 10.1f;
  std::memcpy(&s->lDetail112, &balance, 4);
  s->fDetail116 = 10.6f;   // stop
  s->fDetail120 = 9.4f;    // target
  Put("600000", 1, Traded(10.0f, 10.3f));
  struct Case {
    int h;
    bool down, pivots;
  } cases[] = {{19, false, false}, {20, false, false}, {61, false, false}, {62, true, false},
               {400, true, true}};
  for (const Case& k : cases) {
    auto u = UnitOf<CDP_UNIT>("600000", 1, 200, k.h);
    u->UnitProc(kUmRequestData, 1, 0);
    EXPECT_FLOAT_EQ(11.0f, u->upLimitPrice);
    EXPECT_FLOAT_EQ(9.0f, u->downLimitPrice);
    PanelPicture pic;
    u->LayoutHomePage(&pic);
    EXPECT_EQ(k.h >= 20 ? "11.00" : "", pic.ValueOf(T("涨停价"))) << k.h;
    EXPECT_EQ(k.down ? "9.00" : "", pic.ValueOf(T("跌停价"))) << k.h;
    EXPECT_EQ(k.pivots ? "10.20" : "", pic.ValueOf(T("ＣＤＰ"))) << k.h;
    if (!k.pivots) continue;
    EXPECT_EQ("11.00", pic.ValueOf(T("ＡＨ")));
    EXPECT_EQ("10.10", pic.ValueOf(T("多空平衡")));
    EXPECT_EQ("9.40", pic.ValueOf(T("空头回补")));   // the short side: its target
    EXPECT_EQ("10.60", pic.ValueOf(T("空头止损")));
    EXPECT_NE(nullptr, pic.Find(T("AB股总市值 ")));
  }
  // The detail request (1322) goes out on 5086 only while AH is at most 0.0001; its answer kind
  // names the unit. (No connection here: the request is made, not delivered.)
  CHqProtocol proto;
  g_pHqProtocol = &proto;
  auto u = UnitOf<CDP_UNIT>("600000", 1, 200, 400);
  const WORD mine = MakeUnitAnswerKind(1, 0);
  for (float ah : {11.0f, 0.0001f, 0.0f}) {
    s->fDetail[3] = ah;
    g_CurRequest.answerKind = 0x7777;
    u->UnitProc(kUmRequestData, 0, 0);
    EXPECT_EQ(ah > 0.0001f ? 0x7777 : mine, g_CurRequest.answerKind) << ah;
  }
  g_CurRequest.answerKind = 0x7777;
  u->UnitProc(kUmRequestData, 1, 0);   // a refresh without requests
  EXPECT_EQ(0x7777, g_CurRequest.answerKind);
  g_pHqProtocol = nullptr;
  // A pushed change of any security re-reads the snapshot (5088): the panel follows the store.
  CurrQuote moved = Traded(10.0f, 10.4f);
  Put("600000", 1, moved);
  EXPECT_EQ(1, u->UnitProc(kUmQuoteChanged, (WPARAM)IndexOf("000001", 0), 0));
  EXPECT_FLOAT_EQ(10.4f, u->quote.fNow);
  // No detail answer yet (AH 0): the labels without values.
  PanelPicture none;
  u->LayoutHomePage(&none);
  EXPECT_EQ("", none.ValueOf(T("ＣＤＰ")));
  EXPECT_NE(nullptr, none.Find(T("ＮＬ")));
  // The industry row names the security's industry code from incon.dat; none when not listed.
  WriteBytes(m_root + "incon.dat", "#QelNHY\r\nT01|能源\r\nT0102|煤炭\r\n######\r\n");
  CBlockCfgData cfg;
  g_pBlockCfgData = &cfg;
  cfg.LoadCategoryFiles();
  StockStatInfo* st = g_pHqDataMgr->GetStatInfoInMarket(1, s->nRow);
  for (const char* code : {"T0102", "T09"}) {
    std::strcpy(st->HyCode, code);
    PanelPicture hy;
    u->LayoutHomePage(&hy);
    EXPECT_NE(nullptr, hy.Find(T("细分行业 ")));
    EXPECT_EQ(std::string(code) == "T0102" ? T("煤炭") : "", hy.ValueOf(T("细分行业 "))) << code;
  }
  g_pBlockCfgData = nullptr;
  // A B share has no AB-share value row; an index has no limit and titles its statistics by
  // its scope.
  auto b = UnitOf<CDP_UNIT>("900901", 1, 200, 400);
  PanelPicture bp;
  b->LayoutHomePage(&bp);
  EXPECT_EQ(nullptr, bp.Find(T("AB股总市值 ")));
  EXPECT_NE(nullptr, bp.Find(T("流通市值 ")));
  const struct {
    const char* code;
    short market;
    const char* title;
  } indices[] = {{"399001", 0, "深圳市场统计 含B股,除H股:"}, {"999999", 1, "上海市场统计 含B股,除H股:"},
                 {"399300", 0, "沪深市场统计 含B股,除H股:"}};
  for (const auto& k : indices) {
    Put(k.code, k.market, Traded(1000.0f, 1010.0f));
    auto i = UnitOf<CDP_UNIT>(k.code, k.market, 200, 400);
    i->UnitProc(kUmRequestData, 1, 0);
    EXPECT_FLOAT_EQ(0.0f, i->upLimitPrice) << k.code;
    PanelPicture ip;
    i->LayoutHomePage(&ip);
    EXPECT_NE(nullptr, ip.Find(T(k.title))) << k.code;
    EXPECT_EQ(nullptr, ip.Find(T("涨停价"))) << k.code;
  }
}

// The market front of an index panel measures the whole book only with level-2 data and the
// deep totals the login information grants.
TEST_F(PanelsTest, IndexFrontTakesTheDeepTotalsOnlyWhenGranted) {
  Put("399001", 0, Traded(1000.0f, 1010.0f));
  const int server = g_bL2Server, grant = g_bDeepBookGrant;
  for (int l2 : {0, 1})
    for (int granted : {0, 1}) {
      g_bL2Server = l2;
      g_bDeepBookGrant = granted;
      auto i = UnitOf<HQ_UNIT>("399001", 0, 200, 500, FALSE);
      i->UnitProc(kUmRequestData, 1, 0);
      EXPECT_EQ(l2 && granted ? 1 : 0, i->deepTotals) << l2 << granted;
    }
  g_bL2Server = server;
  g_bDeepBookGrant = grant;
}

// The futures plug-in's order panel: made hidden on the first request for a security it trades,
// placed below the board when shown (again after a size change), given a clicked book row's
// price, shown when the user works in it, and gone with a security it does not trade.
TEST_F(PanelsTest, TheFuturesOrderPanelBelowTheBoard) {
  const std::filesystem::path root = MakeTestRoot("hqorderpanel", {"QHPlugins"});
  ASSERT_FALSE(root.empty());
  std::filesystem::copy_file(EBRAXON_PATH, root / "QHPlugins" / "Ebraxon.dll");
  const std::string dir = root.string() + "/";
  SetModuleHostDirs(dir.c_str(), dir.c_str());
  ASSERT_TRUE(StartOptModule(kOptFutures, 0));
  ASSERT_TRUE(IsOptModulePresent(kOptFutures));
  const int savedCtp = g_CTPWTVersion, savedShown = g_bHqOrderPanelShown;
  const BYTE savedMode = g_byCtpMode;
  g_CTPWTVersion = 1;
  g_byCtpMode = 0;
  g_bHqOrderPanelShown = 0;
  StockInfo* s = S("000001", 0);
  s->nMarket = 5;   // a market the futures plug-in trades
  CWnd view;
  ASSERT_TRUE(view.CreateEx(0, RegisterToolkitClass("HqOrderPanelView"), "view", WS_POPUP,
                            CRect(0, 0, 500, 700), nullptr, 0));
  UnitCreateInfo info = *TestUnitInfo(0, 1);
  info.pView = &view;
  auto u = std::make_unique<HQ_UNIT>(&info, FALSE);
  u->UnitProc(kUmSetSecurity, (WPARAM)g_pHqDataMgr->GetIndexByCode(s->Code, FALSE), 0);
  u->UnitProc(kUmSetRect, 10 | (20 << 16), 200 | (500 << 16));
  u->UnitProc(kUmRequestData, 1, 0);
  ASSERT_EQ(1, u->orderPanelKind);
  const HWND panel = u->orderPanel;
  ASSERT_NE(nullptr, panel);
  auto placed = [&] {
    CRect r;
    ::GetWindowRect(panel, &r);
    view.ScreenToClient(&r);
    return r;
  };
  EXPECT_EQ(0, placed().Height());   // not shown: no rows for it
  EXPECT_EQ(1, u->UnitProc(2262, 0, 0));
  EXPECT_EQ(1, g_bHqOrderPanelShown);
  const int top = u->orderPanelTop;
  ASSERT_GT(top, 0);
  EXPECT_EQ(CRect(10, 20 + top, 210, 520), placed());
  u->UnitProc(kUmSetRect, 10 | (20 << 16), 300 | (600 << 16));   // placed again after the size change
  EXPECT_EQ(CRect(10, 20 + top, 310, 620), placed());
  // Fresh data places the panel again: the keys go back to the view, unless the user is typing
  // in the panel.
  view.ShowWindow(SW_SHOW);
  const HWND edit = ::GetDlgItem(panel, 1403);
  ::SetFocus(edit);
  ASSERT_EQ(edit, ::GetFocus());
  u->UnitProc(kUmRequestData, 1, 0);
  EXPECT_EQ(edit, ::GetFocus());
  ::SetFocus(nullptr);
  u->UnitProc(kUmRequestData, 1, 0);
  EXPECT_EQ(view.GetSafeHwnd(), ::GetFocus());
  // A click on sell row 1 hands the row's price to the panel.
  ASSERT_FALSE(u->sellRowRects[1].IsRectEmpty());
  u->quote.fSellPrice[1] = 12.34f;
  const CPoint c = u->sellRowRects[1].CenterPoint();
  u->UnitProc(513, 0, (c.x + 10) | ((c.y + 20) << 16));
  char price[32] = {}, want[32] = {};
  ::GetDlgItemText(panel, 1403, price, sizeof price);
  std::snprintf(want, sizeof want, "%.*f", s->nDecimals, 12.34);
  EXPECT_STREQ(want, price);
  // Hidden again, the panel shows itself when the user works in it.
  u->UnitProc(2262, 0, 0);
  EXPECT_EQ(0, g_bHqOrderPanelShown);
  EXPECT_EQ(0, placed().Height());
  ::SendMessage(panel, WM_COMMAND, MAKEWPARAM(1411, BN_CLICKED), 0);
  EXPECT_EQ(1, u->orderPanelShown);
  EXPECT_EQ(1, g_bHqOrderPanelShown);
  EXPECT_EQ(CRect(10, 20 + top, 310, 620), placed());
  // A security the plug-in does not trade: the panel goes.
  u->UnitProc(kUmSetSecurity, (WPARAM)g_pHqDataMgr->GetIndexByCode(S("600000", 1)->Code, FALSE), 0);
  u->UnitProc(kUmRequestData, 1, 0);
  EXPECT_EQ(nullptr, u->orderPanel);
  EXPECT_FALSE(::IsWindow(panel));
  u.reset();
  view.DestroyWindow();
  s->nMarket = 0;
  g_CTPWTVersion = savedCtp;
  g_byCtpMode = savedMode;
  g_bHqOrderPanelShown = savedShown;
  FreeOptModule(kOptFutures);
  std::filesystem::remove_all(root);
}

}  // namespace
